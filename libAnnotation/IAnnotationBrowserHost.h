// The interface of web-page and widget objects (UUID_IAnnotationBrowserHost):
// the web view that renders the object can be attached and detached.
#pragma once

#include <boost/shared_ptr.hpp>

#include "ComPtr.h"
#include "SDTypes.h"

class IAnnotationBrowserDelegate;

class IAppWindowInformation;

class IAnnotationBrowserHost : public IUnknown
{
public:
    // An empty pointer detaches the current view.
    virtual void SetBrowserDelegate(const boost::shared_ptr<IAnnotationBrowserDelegate>& delegate) = 0;
    virtual boost::shared_ptr<IAnnotationBrowserDelegate> GetDelegate() = 0;
    // The rectangle of the object\'s address field (page units); empty when
    // the object shows none.
    virtual RectF AddressUrlRect() { return RectF(); }
    // Attaches the browser to the window the page is shown in.
    virtual void HookUpControls(IAppWindowInformation* /*window*/) {}
};
