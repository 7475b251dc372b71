// What the controller needs of the views of a layout: the panel views of a
// layout view, which it shows, hides, counts and clears.
#pragma once

#include "AtlContainers.h"

class CPanelView
{
public:
    virtual ~CPanelView() {}
    // Show and hide codes of the window-message vocabulary: 5 and 0.
    virtual void ShowWindow(int) {}
    virtual void ShowToolViews(int) {}
    virtual int ButtonCount() { return 0; }
    virtual void ClearToolSelections() {}
};

class CLayoutView
{
public:
    virtual ~CLayoutView() {}
    // Not owned here: the window deletes its views.
    CAtlArray<CPanelView*> panelViews;
};
