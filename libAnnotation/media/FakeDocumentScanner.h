// The camera of a machine without one: no instance, no frames, no model;
// every command does nothing.
#pragma once

#include "IDocumentScanner.h"

// Answers each camera call at once with a fixed value and stores nothing, so code can call through
// a scanner pointer with no camera present. GetInstance gives null rather than this object, so a
// caller must test its result before using it.
class FakeDocumentScanner : public IDocumentScanner
{
public:
    IDocumentScanner* GetInstance() override { return nullptr; }
    bool IsCameraAttached() override { return false; }
    bool IsCameraResponsive() override { return false; }
    // The argument is left as it was, so the result alone tells that no frame came.
    bool GrabImage(boost::shared_ptr<SDImage>&) override { return false; }
    int ZoomIn() override { return 0; }
    int ZoomOut() override { return 0; }
    int FocusIn() override { return 0; }
    int FocusOut() override { return 0; }
    int AutoFocus() override { return 0; }
    int BrightnessUp() override { return 0; }
    int BrightnessDown() override { return 0; }
    ORVEL_DOCCAM_ID GetDocCamIdentifier() override { return ORVEL_DOCCAM_UNKNOWN; }
    int Rotate(bool) override { return 0; }
    int SetBWColor(bool) override { return 0; }
    int SetSlowShutter(bool) override { return 0; }
    int SetImageMode(ORVEL_DOCCAM_IMG_MODE) override { return 0; }
    int SetMicroscopeMode(bool) override { return 0; }
    int InvertColors(bool) override { return 0; }
    bool GetIsInvertedColor() override { return false; }
    // The listener is not kept, so OnCaptureButton is never called from here.
    int SetCaptureButtonEvent(IDocCameraEventListener*) override { return 0; }
};

extern FakeDocumentScanner g_pGlobalFakeDocumentScanner;
