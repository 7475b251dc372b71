// The view of one tool as the controller sees it: the tool model it shows
// and the controller that receives its events. Every tool view is part of
// a button; the button makes SetDown and OnButtonToggle act on itself.
#pragma once

class CBaseController;
class CToolModel;

class CToolView
{
public:
    CToolView() : controller(nullptr), model(nullptr) {}
    virtual ~CToolView() {}

    // Keeps the previous controller when given none.
    bool SetBaseController(CBaseController* baseController)
    {
        if (!baseController)
            return false;
        controller = baseController;
        return true;
    }
    CBaseController* GetBaseController() const { return controller; }

    // Hooks for views that follow the board's tool changes.
    virtual void SelectTool(int) {}
    virtual void UnselectTool() {}
    virtual void ControlShowWindow(int) {}
    virtual void RedrawWindow() {}

    // Shows the button pressed or released.
    virtual void SetDown(bool) {}
    // A state button's reaction to being switched on or off.
    virtual void OnButtonToggle(bool) {}

    CBaseController* controller;
    CToolModel* model;
};
