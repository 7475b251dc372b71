// The drawing surface every page, object, thumbnail and custom-drawn widget is
// painted through: a GDI+-shaped wrapper around one QPainter, possibly shared.
#pragma once

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "AtlString.h"
#include "SDTypes.h"

class IGPURenderContext;
class QPainter;
class QPaintDevice;
class QRect;
class QRectF;
class SDFont;
class SDImageAttributes;
class SDPen;
class SDPolylineSource;
class SDGraphicsPath;
class SDMatrix;
class SDMetaFile;
class SDRegion;
class SDStringFormat;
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

    // Outlines. Each sets the painter's pen from the given pen (after an
    // anchor cap the painter is left without a pen) and leaves the brush
    // alone: the painter holds no brush between operations, since Qt fills
    // closed outlines with whatever brush it holds. A null pen is E_INVALIDARG.
    virtual HRESULT DrawPolygon(SDPen const* pen, PointF const* points, int count);
    virtual HRESULT DrawEllipse(SDPen const* pen, int x, int y, int width, int height);
    virtual HRESULT DrawEllipse(SDPen const* pen, float x, float y, float width, float height);
    virtual HRESULT DrawEllipse(SDPen const* pen, RectF const& rect);
    virtual HRESULT DrawLine(SDPen const* pen, float x1, float y1, float x2, float y2);
    virtual HRESULT DrawLine(SDPen const* pen, int x1, int y1, int x2, int y2);
    virtual HRESULT DrawLine(SDPen const* pen, PointF const& p1, PointF const& p2);
    // Under a clip the polyline is cut to the visible window before Qt
    // strokes it, keeping dash patterns in phase and anchor caps that still
    // reach into view. Fewer than two points: E_FAIL.
    virtual HRESULT DrawLines(SDPen const* pen, PointF const* points, int count);
    // The same for points handed out one at a time; stretches that the
    // source knows to lie outside the clip window are passed over.
    virtual HRESULT DrawLines(SDPen const* pen, SDPolylineSource const& source);
    // Draws in the clip what the whole polyline drawn without one shows
    // there (within a level of smoothing), with less work for a long
    // polyline under a small clip: a solid pen whose outline reach its width
    // gives (round or bevel joins) has only the stretches that can reach the
    // clip handed to Qt, cut a couple of device pixels beyond that reach and
    // as one path, so a translucent pen does not blend twice where
    // stretches cross. Other pens go to DrawLines. Points that stay within
    // a tenth of a device pixel of the one before them are handed over as
    // one, the last of them, so a line of far more points than pixels costs
    // what its pixels do.
    virtual HRESULT StrokeLines(SDPen const* pen, SDPolylineSource const& source);
    // How many points StrokeLines has handed to Qt in this process: the
    // drawing work of a repaint, for the tests.
    static unsigned long long StrokedPoints();
    // Under a clip the outline is a polyline from the top-left corner round
    // and back, so anchor caps show there.
    virtual HRESULT DrawRectangle(SDPen const* pen, RectF const& rect);
    virtual HRESULT DrawRectangle(SDPen const* pen, float x, float y, float width, float height);
    virtual HRESULT DrawRectangle(SDPen const* pen, int x, int y, int width, int height);
    // Closes the path's current figure: the caller's path changes.
    virtual HRESULT DrawPath(SDPen const* pen, SDGraphicsPath const* path);
    // Angles in degrees from three o'clock, clockwise. The caps sit as if the
    // arc were a half ellipse ending on the rectangle's middle line.
    virtual HRESULT DrawArc(SDPen const* pen, float x, float y, float width, float height,
                            float startAngle, float sweepAngle);
    // Not available: E_FAIL.
    virtual HRESULT DrawPie(SDPen const* pen, RectF const& rect, float startAngle,
                            float sweepAngle);
    // Caps are drawn with the lines; these do nothing.
    virtual HRESULT SDDrawStartCap(SDPen const* pen, PointF from, PointF to);
    virtual HRESULT SDDrawEndCap(SDPen const* pen, PointF from, PointF to);

    // Fills. Ellipses, pies and polygons leave the painter without a pen or
    // brush; rectangles change neither. A null brush is E_INVALIDARG.
    virtual HRESULT FillEllipse(SDBrush const* brush, int x, int y, int width, int height);
    virtual HRESULT FillEllipse(SDBrush const* brush, float x, float y, float width,
                                float height);
    virtual HRESULT FillEllipse(SDBrush const* brush, RectF const& rect);
    // A texture brush tiles from the filled area's top-left corner.
    virtual HRESULT FillRectangle(SDBrush const* brush, RectF const& rect);
    virtual HRESULT FillRectangle(SDBrush const* brush, float x, float y, float width,
                                  float height);
    virtual HRESULT FillRectangle(SDBrush const* brush, int x, int y, int width, int height);
    // Mode 1 fills by winding, every other mode odd-even.
    virtual HRESULT FillPolygon(SDBrush const* brush, PointF const* points, int count,
                                eSDFillMode mode = SDFillModeAlternate);
    // Closes the path's current figure: the caller's path changes.
    virtual HRESULT FillPath(SDBrush const* brush, SDGraphicsPath const* path);
    virtual HRESULT FillPie(SDBrush const* brush, RectF const& rect, float startAngle,
                            float sweepAngle);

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

    // Text. The length arguments are not used: the whole string is measured or
    // drawn. Measuring leaves the font set in the painter.
    virtual HRESULT MeasureCharacterRanges(CAtlString const& text, int length,
                                           SDFont const* font, RectF const& rect,
                                           SDStringFormat const* format, int count,
                                           SDRegion* regions) const;
    virtual HRESULT MeasureString(CAtlString const& text, int length, SDFont const* font,
                                  RectF const& rect, SDStringFormat const* format,
                                  RectF* out) const;
    virtual HRESULT MeasureString(CAtlString const& text, int length, SDFont const* font,
                                  PointF const& origin, SDStringFormat const* format,
                                  RectF* out) const;
    virtual HRESULT MeasureString(CAtlString const& text, int length, SDFont const* font,
                                  PointF const& origin, RectF* out) const;
    // Text keeps the size it has on the screen in a context's own units,
    // whatever the device's resolution. For text meant at a size on the
    // device itself (a caption on paper): the point size to give its font.
    static float PointSizeOnDevice(float points, QPaintDevice const& device);
    // Text is painted with the brush; afterwards the painter has no brush and
    // no pen.
    // Near alignment puts the text's left edge at the point, far its right
    // edge; vertically the text is laid out in the two lines below the point.
    virtual HRESULT DrawString(CAtlString const& text, int length, SDFont const* font,
                               PointF const& origin, SDStringFormat const* format,
                               SDBrush const* brush);
    // One line whose top-left corner is at the point.
    virtual HRESULT DrawString(CAtlString const& text, int length, SDFont const* font,
                               PointF const& origin, SDBrush const* brush);
    // Laid out in the rectangle by the format; with an ellipsis trimming, text
    // that needs more lines than fit is shortened and ends in "...".
    virtual HRESULT DrawString(CAtlString const& text, int length, SDFont const* font,
                               RectF const& rect, SDStringFormat const* format,
                               SDBrush const* brush);
    // The remaining text operations are not supported: E_FAIL, nothing drawn.
    virtual HRESULT GetStringBoundingBox(CAtlString const& text, SDFont const* font, float x,
                                         float y, RectF* out);
    virtual HRESULT DrawString(CAtlString const& text, int length, SDFont const* font,
                               RectF const& rect, SDBrush const* brush, int flags);
    virtual HRESULT DrawString(CAtlString const& text, int length, SDFont const* font,
                               RectF const& rect, SDStringFormat const* format,
                               SDBrush const* brush, int flags);
    virtual HRESULT DrawGlyphs(unsigned int const* glyphs, int count, PointF const* positions,
                               SDFont const& font, SDBrush const& brush,
                               SDMatrix const* matrix, bool flag);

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
    // The clip becomes what it shares with the rectangle (the rectangle
    // itself when nothing is clipped); S_FALSE when nothing is left of it.
    virtual HRESULT IntersectClip(RectF const& rect);
    virtual HRESULT ResetClip();

    // Draws nothing.
    virtual HRESULT DrawHighlighterForSinglePoint(SDPen const* pen, RectF rect);

    // Push and pop the painter's whole state; the caller keeps them balanced.
    virtual HRESULT SaveContext();
    virtual HRESULT RestoreContext();
    virtual bool NeedHandleFlip() const;
    // Both leave antialiasing and text antialiasing on.
    virtual HRESULT ConfigureForBestQualityDrawing(int unused);
    virtual HRESULT ConfigureForDefaultQualityDrawing();

    bool IsMirrorDC() const;
    // The process's GPU render context for 3D objects; none in this
    // program, where no 3D engine is present.
    IGPURenderContext* GetGPURenderContext();
    static IGPURenderContext* GetSharedGPURenderContext();
    // Test hook: the context every graphics context answers (null: none).
    static void SetGPURenderContextForTesting(IGPURenderContext* context);

protected:
    // For the null context: no painter.
    SDGraphicsContext();

    QPainter* Painter() const { return m_painter.get(); }
    // Whether a clip is in force; if so, `bounds` receives the integer
    // bounding rectangle of the clip region in logical coordinates.
    bool ClipBounds(QRect* bounds) const;
    // The polyline's end caps, where they can be seen in the clip bounds.
    void DrawCapsInView(SDPen const* pen, SDPolylineSource const& source, QRect const& bounds,
                        bool startVisible, bool endVisible);

private:
    // Reads the font of the painter for its line height.
    friend class SDFont;
    // Switches the painter's composition mode to clear the store.
    friend class SDBackingStore;
    // Lays its picture on in device pixels.
    friend class SDDrawingCache;
    // Reads and lays back the target's pixels.
    friend class SDKeptPixels;

    void ReadStartingHints();

    bool m_useNonROP2Highlighter;
    uint32_t m_smoothingMode;
    uint32_t m_textRenderingHint;
    boost::shared_ptr<QPainter> m_painter;
};
