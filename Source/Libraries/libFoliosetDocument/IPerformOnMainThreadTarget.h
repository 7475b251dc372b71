// Marks objects for which work may be queued on the GUI thread: the view
// state and the page layers name themselves as the target of such work.
#pragma once

class IPerformOnMainThreadTarget
{
public:
    virtual ~IPerformOnMainThreadTarget() {}
};
