// The 3D graphics service that supplies the overlay picture of hotspot
// pages and the rotation handles of 3D objects. Nothing in this program
// provides one.
#pragma once

#include <boost/shared_ptr.hpp>

class SDImage;

class IGraphics3DUtil
{
public:
    virtual ~IGraphics3DUtil() {}
    virtual boost::shared_ptr<SDImage> GetOverlayImage() = 0;
    // The handle of rotation axis 0, 1 or 2; empty when there is none.
    virtual boost::shared_ptr<SDImage> GetHandleImage(int /*axis*/) { return boost::shared_ptr<SDImage>(); }
};
