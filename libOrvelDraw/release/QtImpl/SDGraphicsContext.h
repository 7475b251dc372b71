// The drawing surface every page, object, thumbnail and custom-drawn widget is
// painted through: a GDI+-shaped wrapper around one QPainter, possibly shared.
#pragma once

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "SDTypes.h"

class QPainter;
class QPaintDevice;
class QRect;
class QRectF;
class SDImageAttributes;
class SDGraphicsPath;
class SDMatrix;
class SDMetaFile;
struct HWND__;

// All drawing state (pen, brush, font, world transform, clip, hints) lives in
// the painter, so contexts on one shared painter see each other's changes.
class SDGraphicsContext
{
public:
    explicit SDGraphicsContext(QPaintDevice* device);
    explicit SDGraphicsContext(boost::shared_ptr<QPainter> const& painter);
    explicit SDGraphicsContext(boost::shared_ptr<SDImage> const& image);
    // Neither form gets a painter; their operations answer E_FAIL.
    explicit SDGraphicsContext(HWND__* window);
    explicit SDGraphicsContext(SDMetaFile* metafile);
    SDGraphicsContext(SDGraphicsContext const&) = delete;
    SDGraphicsContext& operator=(SDGraphicsContext const&) = delete;

    static boost::shared_ptr<SDGraphicsContext> FromHDC(QPaintDevice* device);
    // An empty pointer for an empty image pointer.
    static boost::shared_ptr<SDGraphicsContext> FromImage(
        boost::shared_ptr<SDImage> const& image);
    // The shared context that draws nothing, for input handling outside painting.
    static boost::shared_ptr<SDGraphicsContext> GetNullObject();

    virtual bool IsPDF() const;
    virtual bool IsPrint() const;
    virtual bool IsTransparent() const;
    virtual bool IsInit() const;
    // Only stored: highlighter strokes read it to choose a plain translucent pen.
    virtual HRESULT SetUseNonROP2Highlighter(bool use);
    virtual bool GetUseNonROP2Highlighter() const;
    // Dropping the last reference to an owned painter ends painting.
    virtual ~SDGraphicsContext();

    // Images: source rectangles are in the image's pixels; units and image
    // attributes are accepted and not used. Forms that scale smoothly switch
    // the painter's smooth-pixmap hint on and leave it off afterwards.
    virtual HRESULT DrawImage(boost::shared_ptr<SDImage> const& image, RectF const& dst,
                              float srcX, float srcY, float srcWidth, float srcHeight,
                              eSDUnit unit, SDImageAttributes* attributes);
    virtual HRESULT DrawImage(boost::shared_ptr<SDImage> const& image, RectF dst, int srcX,
                              int srcY, int srcWidth, int srcHeight, eSDUnit unit,
                              SDImageAttributes* attributes);
    virtual HRESULT DrawImage(boost::shared_ptr<SDImage> const& image, RectF const& dst);
    virtual HRESULT DrawImage(boost::shared_ptr<SDImage> const& image, int x, int y,
                              int width, int height);
    virtual HRESULT DrawImage(boost::shared_ptr<SDImage> const& image, float x, float y,
                              float width, float height);
    // Unscaled; under a clip only the visible part of the pixmap is handed to Qt.
    virtual HRESULT DrawImage(boost::shared_ptr<SDImage> const& image, PointF point);
    virtual HRESULT DrawImage(boost::shared_ptr<SDImage> const& image, int x, int y);
    virtual HRESULT DrawImage(boost::shared_ptr<SDImage> const& image, int x, int y,
                              int srcX, int srcY, int srcWidth, int srcHeight,
                              eSDUnit unit);

    // World transform; new translations, scales and rotations act on points
    // before the existing transform.
    virtual HRESULT GetTransform(boost::shared_ptr<SDMatrix> const& matrix) const;
    virtual HRESULT MultiplyTransform(boost::shared_ptr<SDMatrix const> const& matrix);
    virtual HRESULT SetTransform(boost::shared_ptr<SDMatrix const> const& matrix);
    virtual HRESULT TranslateTransform(float dx, float dy);
    virtual HRESULT ScaleTransform(float sx, float sy);
    virtual HRESULT RotateTransform(float degrees);
    virtual HRESULT ResetTransform();

    // Refused values are still stored, so the getters report them.
    virtual HRESULT SetSmoothingMode(eSDSmoothingMode mode);
    virtual eSDSmoothingMode GetSmoothingMode() const;
    // Image smoothing is chosen per image operation; accepted and ignored.
    virtual HRESULT SetInterpolationMode(eSDInterpolationMode mode);
    virtual eSDTextRenderingHint GetTextRenderingHint() const;
    virtual HRESULT SetTextRenderingHint(eSDTextRenderingHint hint);

    virtual QPaintDevice* GetHDC();
    virtual HRESULT ReleaseHDC(QPaintDevice* device);

    // With no clip set this first clips to the whole viewport, so clipping is
    // on afterwards.
    virtual HRESULT GetVisibleClipBounds(RectF* out) const;
    // The combine mode is not used: the clip is always replaced.
    virtual HRESULT SetClip(RectF const& rect);
    virtual HRESULT SetClip(RectF const& rect, SDCombineMode mode);
    virtual HRESULT SetClip(boost::shared_ptr<SDGraphicsPath> const& path);
    virtual HRESULT SetClip(SDGraphicsPath const& path, SDCombineMode mode);
    virtual HRESULT ResetClip();

    // Push and pop the painter's whole state; the caller keeps them balanced.
    virtual HRESULT SaveContext();
    virtual HRESULT RestoreContext();
    virtual bool NeedHandleFlip() const;
    // Both leave antialiasing and text antialiasing on.
    virtual HRESULT ConfigureForBestQualityDrawing(int unused);
    virtual HRESULT ConfigureForDefaultQualityDrawing();

    bool IsMirrorDC() const;
    void* GetGPURenderContext();

protected:
    // For the null context: no painter.
    SDGraphicsContext();

    QPainter* Painter() const { return m_painter.get(); }
    // Whether a clip is in force; if so, `bounds` receives the integer
    // bounding rectangle of the clip region in logical coordinates.
    bool ClipBounds(QRect* bounds) const;

private:
    void ReadStartingHints();

    bool m_useNonROP2Highlighter;
    uint32_t m_smoothingMode;
    uint32_t m_textRenderingHint;
    boost::shared_ptr<QPainter> m_painter;
};
