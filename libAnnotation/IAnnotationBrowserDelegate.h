// The web view that renders one browser object (a web page or an HTML
// widget on a page); the browser plug-in makes it through the application's
// browser factory.
#pragma once

#include <string>

#include "IAnnotationResource.h"
#include "SDTypes.h"

class IAnnotationBrowserDelegate
{
public:
    virtual ~IAnnotationBrowserDelegate() {}

    // Starts loading the UTF-8 address in the view.
    virtual void NavigateTo(const std::string& address) = 0;
    // Whether the view has keyboard focus.
    virtual bool GetFocus() { return false; }
    // The UTF-8 address the view shows now; empty before the first load.
    virtual std::string CurrentUrl() { return std::string(); }

    // Keyboard, focus, double clicks and the cursor of the page layer that
    // routes input into the view; a view that does not take them ignores them.
    virtual void OnKeyDown(unsigned /*key*/, unsigned /*repeat*/, unsigned /*flags*/, unsigned /*modifiers*/) {}
    virtual void OnKeyUp(unsigned /*key*/, unsigned /*flags*/) {}
    virtual void OnChar(unsigned /*character*/, unsigned /*flags*/) {}
    virtual void SetFocus(bool /*focus*/) {}
    // The cursor code the view wants over its page; the arrow by default.
    virtual PFCURSOR CurrentCursor() { return 0; }
    virtual void OnMouseUp(PointF const& /*point*/, unsigned /*flags*/) {}
    virtual void OnDoubleClick(PointF const& /*point*/, unsigned /*flags*/) {}
};
