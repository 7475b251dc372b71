// What the controller needs of the views of a layout: the panel views of a
// layout view, which it shows, hides, counts and clears.
#pragma once

#include "AtlContainers.h"
#include "PanelView.h"

class CLayoutView
{
public:
    virtual ~CLayoutView() {}
    // Not owned here: the window deletes its views.
    CAtlArray<CPanelView*> panelViews;
};
