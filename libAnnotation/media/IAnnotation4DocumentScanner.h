// The document-camera object's own operations for its host: the drawer's
// clicks and hover, the menu positions, the frozen picture, the time-lapse
// display and the mode-change animation.
#pragma once

#include <cstdint>

#include "AtlGeometry.h"
#include "DocCamCommand.h"
#include "IAnnotation4Base.h"
#include "SDTypes.h"

// The host's time-lapse capture as the object shows it.
struct tagTIMELAPSE_CAPTURE_INFO {
    int32_t totalCaptures;
    int32_t capturesDone;
    uint32_t nextCaptureTime; // tick count in milliseconds; 0: none due
    int32_t interval;         // seconds between two pictures
};

class IAnnotation4DocumentScanner : public IUnknown
{
public:
    virtual CPoint GetSettingsMenuPosition() = 0;
    virtual CPoint GetTimeLapseMenuPosition() = 0;
    virtual void UpdateMenuButtonState() = 0;
    virtual CMD_DOCCAM HitTestInteractiveContent(const PointF& point, float zoom, bool pressed) = 0;
    virtual void UpdateMouseHover(const PointF& point, float zoom) = 0;
    virtual void RotateImage(bool turned) = 0;
    virtual RectF GetImagePosition() = 0;
    virtual void SetTimeLapseCaptureInfo(const tagTIMELAPSE_CAPTURE_INFO& info) = 0;
    virtual void PauseRendering() = 0;
    virtual void ResumeRendering() = 0;
    virtual void DoAnimation(bool opening) = 0;
    virtual void CancelAnimation() = 0;
    virtual void SetMixedRealityActivation(bool active) = 0;
};
