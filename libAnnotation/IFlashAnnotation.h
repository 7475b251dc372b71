// The interface of Flash and video objects (UUID_IFlashAnnotation).
#pragma once

#include <boost/shared_ptr.hpp>

#include "ComPtr.h"
#include "SDTypes.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

class SDGraphicsContext;

class IFlashAnnotation : public IUnknown
{
public:
    // The movie file in the working folder.
    virtual COrvelFilePath GetTempFilePath() = 0;
    // Draws the object's gallery picture; E_INVALIDARG for an empty context.
    virtual HRESULT DrawGalleryThumbnail(const boost::shared_ptr<SDGraphicsContext>& gc) = 0;
    // Detaches the object from its player window and controls before its
    // page lets it go.
    virtual void UnhookControls() {}
    // Starts or stops the object's player; a selection stops it when the
    // object leaves the selection.
    virtual void OnActivate(bool /*active*/, PointF /*point*/, float /*zoom*/) {}
};
