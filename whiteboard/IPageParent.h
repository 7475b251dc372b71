// The whiteboard view as its page sees it: the page's parent, which serves
// it dialogs, menus, the editor, scroll bars and the gesture controllers.
// Its further operations join as the page's parts that call them arrive.
#pragma once

#include <memory>

#include <boost/shared_ptr.hpp>

#include "IPerformOnMainThread.h"
#include "WinTypes.h"

class IGestureController;
class SDImage;
struct PreparedGraphicsContext;

// The parent is also the channel that runs work on the GUI thread for the
// page's layers.
class IPageParent : public IPerformOnMainThread
{
public:
    virtual ~IPageParent() {}

    // The view's gesture controller of that index (the gesture library
    // shares its controllers through the standard shared pointer).
    virtual std::shared_ptr<IGestureController> GetGestureController(int index) = 0;

    // --- Added for the whiteboard view (scroll bars, painting help, focus) ---
    // The page reports its size and visible part (document units) whenever
    // its zoom or scroll position changes; horizontal asks for a horizontal
    // scroll bar.
    virtual void OnPageCallbackSetScrollbarsEtc(tagRECT /*page*/, tagRECT /*visible*/, bool /*horizontal*/) {}
    virtual bool HasFocus() { return false; }
    virtual void SetFocus() {}
    virtual void OnSelectedAnnotationsChanged() {}
    virtual boost::shared_ptr<SDImage> GetCircularCloseButtonImage() { return {}; }
    virtual boost::shared_ptr<SDImage> GetScreenCurtainCloseButtonImage() { return {}; }
    virtual void prepareGraphicsContext(PreparedGraphicsContext& /*out*/) {}
    virtual bool IsInDualPageMode() { return false; }
    virtual void UpdateDualPageDisplay() {}
    virtual void InvokeOnScreenKeyboard() {}
    virtual void ExitApplication() {}
    virtual int InvokeShapeDivisionDialog() { return 0; }
    virtual int FinishAnyEquationEditing() { return 0; }
    virtual float GetDualViewScrollbarValue(int /*bar*/) { return 0.0f; }
    virtual void RemoveDualViewScrollbars() {}
    virtual void DoSpellingSuggestions() {}
    virtual void DoToggleContinuousSpellChecking() {}
    virtual void ShowUnableToOpenLearningObjectDialog() {}
    virtual void ShowUnableToRecognizeInkDialog() {}
    // --- End of the view's additions ---
};
