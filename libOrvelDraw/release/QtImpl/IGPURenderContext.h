// The GPU render context in which an outside 3D engine renders 3D objects
// and over which the page draws their decorations. This program has no
// such engine, so no context exists unless a test sets one.
#pragma once

#include <boost/shared_ptr.hpp>

class IObject3D;
class SDGraphicsContext;
class SDImage;

class IGPURenderContext
{
public:
    virtual ~IGPURenderContext() {}
    virtual bool IsReady() = 0;
    // Nothing is drawn or measured while the context is blocked.
    virtual bool IsBlocked() = 0;
    virtual bool IsHandleDrawingSuppressed() = 0;
    // The 2D context drawn over the 3D rendering.
    virtual boost::shared_ptr<SDGraphicsContext> GetOverlayContext(int layer) = 0;
    virtual void Render(IObject3D* object) = 0;
    virtual float GetZoom() = 0;
    virtual bool RenderToImage(IObject3D* object, boost::shared_ptr<SDImage>& snapshot) = 0;
};
