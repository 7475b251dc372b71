// The capture tool's document-camera object (type 18, "documentscanner"):
// the camera's live picture with a caption strip along the top and a bar
// of camera buttons along the bottom. The tool's camera is the stand-in
// that reports none, so the object asks for a camera to be connected.
#pragma once

#include <boost/shared_ptr.hpp>

#include "CaptureAnnotationBase.h"
#include "CaptureAnnotationRasterImage.h"

class SDImage;

namespace capture {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
class CAnnotationDocumentScanner : public CoAnnotationRasterImage
{
public:
    // Camera buttons: tested with this mask bit, answered when no capture
    // button answers.
    static const HITTEST HITTEST_CAMERA_BAR = 0x20000;
    static const HITTEST HITTEST_CAPTURE_NEW_PAGE = 0x40000;
    static const HITTEST HITTEST_CAPTURE_AND_CLOSE = 0x80000;
    // The page's width in page units.
    static constexpr float kPageWidth = 800.0f;

    CAnnotationDocumentScanner();

    ANNOTATION_TYPE GetAnnotationType() override { return ANNOTATION_DOCUMENTSCANNER; }

    // The control bar at its own pixel size, centred on the bottom edge,
    // and its full-width background; a zoom below 0 counts as 1.
    void RecalculateUIRects(float zoom);
    // The caption strip along the top, 24 screen pixels high, never above 0.
    RectF CalculateMoveRect(float zoom);
    // True when the strip's top middle and top corners all lie left of or
    // above the page, or all right of it or above it.
    bool IsTitlebarOutOfPageScope(RectF strip);
    HRESULT DrawFlashTitle(const boost::shared_ptr<SDGraphicsContext>& gc, float zoom, RectF strip);
    // Nothing while the move lock is set on a non-cloner.
    HRESULT DrawMoveRect(const boost::shared_ptr<SDGraphicsContext>& gc, float zoom, bool active);
    // The base selection drawing without the move and context buttons.
    HRESULT DrawAnnotationSelectionStuff(const boost::shared_ptr<SDGraphicsContext>& gc, float zoom, DWORD mask,
                                         bool highlighted);
    // Strip 2; with 0x20000 the camera buttons (commands sent, pressed
    // picture shown) and 0x20000 unless a capture button answers; the body
    // 0x400, 2 (link) or 1.
    HITTEST HitTestBody(PointF point, float zoom, DWORD mask) override;
    // The camera's frame, or the connect-a-camera notice, strip and bar.
    HRESULT DrawAnnotation(const boost::shared_ptr<SDGraphicsContext>& gc, RectF clip, bool outline,
                           float zoom) override;
    using ::CoAnnotationRasterImage::DrawAnnotation;
    // The base attributes, then "x", "y", "width", "height", all required.
    HRESULT LoadFromXML(TiXmlElement* element) override;
    // Property 38: the live picture saved as a temporary PNG, its path.
    HRESULT GetProperty(CAnnProp* property) override;
    HRESULT PositionHandle(HITTEST hit, float zoom, int x, int y, bool proportional, float* distance) override;

    RectF Bounds() const { return m_boundingRect; }
    RectF BarRect() const { return m_barRect; }
    RectF BarBackgroundRect() const { return m_barBackgroundRect; }
    bool IsPaused() const { return m_bPaused; }
    const boost::shared_ptr<SDImage>& ControlBarImage() const { return m_controlBar; }
    const boost::shared_ptr<SDImage>& LivePicture() const { return m_livePicture; }
    // The bar pictures, where the resource services lend none.
    void SetBarImages(const boost::shared_ptr<SDImage>& released, const boost::shared_ptr<SDImage>& background);
    // Counts drawings for all camera objects: a pressed button shows until
    // the next restart.
    static int FrameCounter() { return s_frameCounter; }
    static void ResetFrameCounter() { s_frameCounter = 1; }

protected:
    // Property 7 "pause" / "unpause" stops and restarts the frames.
    HRESULT StoreProperty(const CAnnProp& property) override;

private:
    // The released picture is restored every sixth drawing.
    static int s_frameCounter;

    void Press(const wchar_t* image);
    void FillGradient(const boost::shared_ptr<SDGraphicsContext>& gc, RectF rect, uint32_t top, uint32_t bottom);

    boost::shared_ptr<SDImage> m_controlBar;
    boost::shared_ptr<SDImage> m_releasedBar;
    boost::shared_ptr<SDImage> m_barBackground;
    boost::shared_ptr<SDImage> m_livePicture;
    bool m_bPaused;
    RectF m_barRect;
    RectF m_barBackgroundRect;
};
#pragma GCC diagnostic pop

} // namespace capture
