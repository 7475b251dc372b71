// What the tool manager tells its observer (the whiteboard view): that a
// pointer's tool changed, and which tool to report to the board service.
#pragma once

#include "AtlString.h"
#include "ToolTypes.h"

class ICurrentToolChangedNotifier
{
public:
    virtual ~ICurrentToolChangedNotifier() {}

    // The view refreshes the tool buttons, menus and cursor of the kind.
    virtual void OnNotifyCurrentToolChanged(TOOL kind, POINTER_ID pointer) = 0;
    // True when the report reached at least one board; false without a
    // board connection or for a tool XML shorter than 5 characters.
    virtual bool sendToolChangeToOBSDK(POINTER_ID pointer, INPUT_ID input, const CAtlStringA& toolXml,
                                       bool flag) = 0;
};
