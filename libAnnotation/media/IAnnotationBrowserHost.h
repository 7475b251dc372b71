// The interface of web-page and widget objects (UUID_IAnnotationBrowserHost):
// the web view that renders the object can be attached and detached.
#pragma once

#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "ComPtr.h"
#include "SDTypes.h"

class IAnnotationBrowserDelegate;

class IAppWindowInformation;

// One pointer's contact as a browser object receives it: the state (0 hover,
// 1 down, 2 move, 3 up), the pointer as the browser sees it, the point in
// page units, and its place on the screen (a delegate may fill it itself).
struct AnnotationContact {
    int32_t state = 0;
    int32_t pointerId = 0;
    float x = 0.0f;
    float y = 0.0f;
    float screenX = 0.0f;
    float screenY = 0.0f;
};
typedef std::vector<AnnotationContact> AnnotationContactList;

class IAnnotationBrowserHost : public IUnknown
{
public:
    // An empty pointer detaches the current view; false when the view is
    // refused (one is attached already) or cannot work.
    virtual bool SetBrowserDelegate(const boost::shared_ptr<IAnnotationBrowserDelegate>& delegate) = 0;
    virtual boost::shared_ptr<IAnnotationBrowserDelegate> GetDelegate() = 0;
    // The rectangle of the object's address field (page units); empty when
    // the object shows none.
    virtual RectF AddressUrlRect() { return RectF(); }
    // Attaches the browser to the window the page is shown in.
    virtual void HookUpControls(IAppWindowInformation* /*window*/) {}

    // Pointer input in page units, from the page layer that routes input
    // into browser objects.
    virtual int OnMouseDown(PointF const& /*point*/, unsigned /*flags*/) { return 0; }
    virtual void OnMouseMove(PointF const& /*point*/, unsigned /*flags*/) {}
    // 3 when the release completed a press on the set-home button, 4 on the
    // go button.
    virtual int OnMouseUp(PointF const& /*point*/, unsigned /*flags*/) { return 0; }
    virtual void OnMouseWheel(PointF const& /*point*/, int /*delta*/, unsigned /*keys*/) {}
    virtual void OnMultiPointContact(AnnotationContactList const& /*contacts*/) {}
};
