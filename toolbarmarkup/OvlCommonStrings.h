// Command texts that the framework's own triggers carry and that views and
// controllers compare with a trigger's command.
#pragma once

#include "AtlString.h"

class OvlCommonStrings
{
public:
    static const CAtlString csDialogDone;
};

class OvlCommand
{
public:
    static const CAtlString csDialogClose;
    static const CAtlString csOpenOverflowMenu;
    static const CAtlString csRemoveTool;
    static const CAtlString csSetToolTipRect;
    static const CAtlString csStartDnd;
    static const CAtlString csStopCustomization;
    static const CAtlString csTooltipCancel;
    static const CAtlString csTooltipStart;
    static const CAtlString csCloseToolbar;
};
