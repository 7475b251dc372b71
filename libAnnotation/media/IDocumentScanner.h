// The document camera as page objects reach it: a driver sits behind
// g_pGlobalDocumentScanner. The program itself carries no driver, only the
// stand-in that reports that no camera is there.
#pragma once

#include <cstdint>

#include <boost/shared_ptr.hpp>

class SDImage;

// The camera model; -1 while it is not known.
typedef int32_t ORVEL_DOCCAM_ID;
const ORVEL_DOCCAM_ID ORVEL_DOCCAM_UNKNOWN = -1;

enum ORVEL_DOCCAM_IMG_MODE : int32_t { ORVEL_DOCCAM_IMG_NORMAL = 0 };

class IDocCameraEventListener
{
public:
    virtual ~IDocCameraEventListener() {}
    // The camera's own capture button was pressed.
    virtual void OnCaptureButton() = 0;
};

class IDocumentScanner
{
public:
    // The live camera, null when none is attached.
    virtual IDocumentScanner* GetInstance() = 0;
    virtual bool IsCameraAttached() = 0;
    virtual bool IsCameraResponsive() = 0;
    // Stores the newest frame in the argument; false when none came.
    virtual bool GrabImage(boost::shared_ptr<SDImage>& frame) = 0;
    virtual int ZoomIn() = 0;
    virtual int ZoomOut() = 0;
    virtual int FocusIn() = 0;
    virtual int FocusOut() = 0;
    virtual int AutoFocus() = 0;
    virtual int BrightnessUp() = 0;
    virtual int BrightnessDown() = 0;
    virtual ORVEL_DOCCAM_ID GetDocCamIdentifier() = 0;
    virtual int Rotate(bool turned) = 0;
    virtual int SetBWColor(bool blackAndWhite) = 0;
    virtual int SetSlowShutter(bool slow) = 0;
    virtual int SetImageMode(ORVEL_DOCCAM_IMG_MODE mode) = 0;
    virtual int SetMicroscopeMode(bool on) = 0;
    virtual int InvertColors(bool inverted) = 0;
    virtual bool GetIsInvertedColor() = 0;
    virtual int SetCaptureButtonEvent(IDocCameraEventListener* listener) = 0;
    virtual ~IDocumentScanner() {}
};

// The process's camera. Set to the stand-in at start-up unless a driver
// took the slot first; never freed by the objects that use it.
extern IDocumentScanner* g_pGlobalDocumentScanner;
