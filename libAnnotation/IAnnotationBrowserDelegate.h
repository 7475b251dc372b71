// The web view that renders one browser object (a web page or an HTML
// widget on a page); the browser plug-in makes it through the application's
// browser factory.
#pragma once

#include <string>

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
};
