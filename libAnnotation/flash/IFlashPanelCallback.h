// The page's call-back for response panels, implemented by the whiteboard
// view: a panel's movie sent a command, or changed one of its variables.
#pragma once

#include "AnnotationTypes.h"
#include "AtlString.h"

class IFlashPanelCallback
{
public:
    virtual ~IFlashPanelCallback() {}
    virtual void OnPanelCommand(ANNOTATION_ID panel, CAtlString const& command) = 0;
    virtual void OnPanelVariableChanged(ANNOTATION_ID panel, CAtlString const& name, CAtlString const& oldValue,
                                        CAtlString const& newValue) = 0;
};
