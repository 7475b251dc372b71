// The web view that renders one browser object (a web page or an HTML
// widget on a page); the browser plug-in makes it through the application's
// browser factory. Every address is UTF-8. The object draws the picture that
// Render answers and listens to the four navigation events; input arrives in
// page coordinates with the object's rotation taken out.
#pragma once

#include <string>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include "IAnnotationBrowserHost.h"
#include "IAnnotationResource.h"
#include "SDTypes.h"

class QPixmap;
class IOVRequestRedraw;
class IAppWindowInformation;

class IAnnotationBrowserDelegate
{
public:
    typedef boost::signals2::signal<void(const std::string&)> UrlChangeEvent;
    typedef boost::signals2::signal<void()> NavigateStartedEvent;
    typedef boost::signals2::signal<void(bool)> NavigateCompleteEvent;
    typedef boost::signals2::signal<void(int)> NavigateProgressEvent;

    virtual ~IAnnotationBrowserDelegate() {}

    // False when the view cannot work; its object then leaves it unwired.
    virtual bool Initialize() { return true; }
    virtual void Terminate() {}
    // Lays the page out at the rectangle's size.
    virtual void SetPosition(RectF const& /*page*/) {}
    // The page's current picture, or empty while none is ready.
    virtual boost::shared_ptr<QPixmap> Render(RectF const& /*page*/, bool /*flag*/, float /*zoom*/,
                                              bool /*flag2*/)
    {
        return boost::shared_ptr<QPixmap>();
    }
    // "back", "forward", "debug", "load", "stop" or "refresh".
    virtual void Action(std::string const& /*action*/) {}
    // Starts loading the address in the view.
    virtual void NavigateTo(const std::string& address) = 0;
    // The address the view shows now; empty before the first load.
    virtual std::string CurrentUrl() { return std::string(); }

    // The view raises these as the page changes: the new address, a load
    // started, a load ended (true when it succeeded), the load's percent.
    virtual UrlChangeEvent& OnUrlChange() { return m_urlChange; }
    virtual NavigateStartedEvent& OnNavigateStarted() { return m_navigateStarted; }
    virtual NavigateCompleteEvent& OnNavigateComplete() { return m_navigateComplete; }
    virtual NavigateProgressEvent& OnNavigateProgress() { return m_navigateProgress; }

    // Keyboard, focus, double clicks and the cursor of the page layer that
    // routes input into the view; a view that does not take them ignores them.
    virtual void OnKeyDown(unsigned /*key*/, unsigned /*repeat*/, unsigned /*flags*/, unsigned /*modifiers*/) {}
    virtual void OnKeyUp(unsigned /*key*/, unsigned /*flags*/) {}
    virtual void OnChar(unsigned /*character*/, unsigned /*flags*/) {}
    // Where the view asks for repaints; null withdraws it.
    virtual void RegisterAppRequest(IOVRequestRedraw* /*sink*/) {}
    virtual void SetFocus(bool /*focus*/) {}
    // Whether the view has keyboard focus.
    virtual bool GetFocus() { return false; }
    virtual void SetWindowInformation(IAppWindowInformation* /*window*/) {}
    virtual void OnMultiPointContact(AnnotationContactList const& /*contacts*/) {}
    // The cursor code the view wants over its page; the arrow by default.
    virtual PFCURSOR CurrentCursor() { return 0; }
    virtual int OnMouseDown(PointF const& /*point*/, unsigned /*flags*/) { return 0; }
    virtual void OnMouseMove(PointF const& /*point*/, unsigned /*flags*/) {}
    virtual int OnMouseUp(PointF const& /*point*/, unsigned /*flags*/) { return 0; }
    virtual void OnMouseWheel(PointF const& /*point*/, int /*delta*/, unsigned /*flags*/) {}
    // True while the page cannot be shown: the object draws its error screen.
    virtual bool ShouldShowOopsScreen() const { return false; }
    virtual void OnDoubleClick(PointF const& /*point*/, unsigned /*flags*/) {}
    virtual void SetZoomFactor(float /*factor*/) {}

protected:
    UrlChangeEvent m_urlChange;
    NavigateStartedEvent m_navigateStarted;
    NavigateCompleteEvent m_navigateComplete;
    NavigateProgressEvent m_navigateProgress;
};
