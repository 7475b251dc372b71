// The shared context that draws nothing: handed to code that needs a context
// outside painting (pointer and mouse input handling).
#pragma once

#include "SDGraphicsContext.h"

// A context whose overrides do nothing, for use through an SDGraphicsContext pointer. It adds no
// data members, so callers sharing the one instance cannot affect each other through these
// overrides. What is not overridden keeps the behaviour of SDGraphicsContext:
// GetStringBoundingBox, for example, still answers E_FAIL rather than S_OK. An operation added to
// the base therefore needs an override here if it is to succeed without effect.
class SDGraphicsNullObject : public SDGraphicsContext
{
public:
    SDGraphicsNullObject();

    // The one instance, made on first request by SDGraphicsContext::GetNullObject.
    static boost::shared_ptr<SDGraphicsContext> nilObject;

    // The override keyword matters in this list: if a parameter or a const changes in
    // SDGraphicsContext, the build stops here instead of quietly leaving the base's version in
    // use.
    HRESULT DrawPolygon(SDPen const* pen, PointF const* points, int count) override;
    // The int and float forms differ only in the type of their numbers, so a call must not mix
    // them: DrawEllipse(pen, 0, 0, 1.5f, 2) matches neither form better and does not compile. The
    // same holds for lines, rectangles and ellipse fills.
    HRESULT DrawEllipse(SDPen const* pen, int x, int y, int width, int height) override;
    HRESULT DrawEllipse(SDPen const* pen, float x, float y, float width, float height) override;
    HRESULT DrawEllipse(SDPen const* pen, RectF const& rect) override;
    HRESULT DrawLine(SDPen const* pen, float x1, float y1, float x2, float y2) override;
    HRESULT DrawLine(SDPen const* pen, int x1, int y1, int x2, int y2) override;
    HRESULT DrawLine(SDPen const* pen, PointF const& p1, PointF const& p2) override;
    HRESULT DrawLines(SDPen const* pen, PointF const* points, int count) override;
    HRESULT DrawLines(SDPen const* pen, SDPolylineSource const& source) override;
    HRESULT StrokeLines(SDPen const* pen, SDPolylineSource const& source) override;
    HRESULT DrawRectangle(SDPen const* pen, RectF const& rect) override;
    HRESULT DrawRectangle(SDPen const* pen, float x, float y, float width,
                          float height) override;
    HRESULT DrawRectangle(SDPen const* pen, int x, int y, int width, int height) override;
    HRESULT DrawPath(SDPen const* pen, SDGraphicsPath const* path) override;
    HRESULT DrawArc(SDPen const* pen, float x, float y, float width, float height,
                    float startAngle, float sweepAngle) override;
    HRESULT FillEllipse(SDBrush const* brush, int x, int y, int width, int height) override;
    HRESULT FillEllipse(SDBrush const* brush, float x, float y, float width,
                        float height) override;
    HRESULT FillEllipse(SDBrush const* brush, RectF const& rect) override;
    HRESULT FillRectangle(SDBrush const* brush, RectF const& rect) override;
    HRESULT FillRectangle(SDBrush const* brush, float x, float y, float width,
                          float height) override;
    HRESULT FillRectangle(SDBrush const* brush, int x, int y, int width, int height) override;
    HRESULT FillPolygon(SDBrush const* brush, PointF const* points, int count,
                        eSDFillMode mode) override;
    HRESULT FillPath(SDBrush const* brush, SDGraphicsPath const* path) override;
    HRESULT FillPie(SDBrush const* brush, RectF const& rect, float startAngle,
                    float sweepAngle) override;

    // This form and the next are told apart by the type of the four source values alone, so those
    // should be all float or all int.
    HRESULT DrawImage(boost::shared_ptr<SDImage> const& image, RectF const& dst, float srcX,
                      float srcY, float srcWidth, float srcHeight, eSDUnit unit,
                      SDImageAttributes* attributes) override;
    HRESULT DrawImage(boost::shared_ptr<SDImage> const& image, RectF dst, int srcX, int srcY,
                      int srcWidth, int srcHeight, eSDUnit unit,
                      SDImageAttributes* attributes) override;
    HRESULT DrawImage(boost::shared_ptr<SDImage> const& image, RectF const& dst) override;
    HRESULT DrawImage(boost::shared_ptr<SDImage> const& image, int x, int y, int width,
                      int height) override;
    HRESULT DrawImage(boost::shared_ptr<SDImage> const& image, float x, float y, float width,
                      float height) override;
    HRESULT DrawImage(boost::shared_ptr<SDImage> const& image, PointF point) override;
    HRESULT DrawImage(boost::shared_ptr<SDImage> const& image, int x, int y) override;
    // The two numbers after x and y are the corner of the source area here, not a width and height
    // as in the five-argument forms.
    HRESULT DrawImage(boost::shared_ptr<SDImage> const& image, int x, int y, int srcX,
                      int srcY, int srcWidth, int srcHeight, eSDUnit unit) override;

    // The shared pointer is const but the matrix behind it is not, which is how a context can
    // return its transform through this parameter. This class leaves the matrix alone.
    HRESULT GetTransform(boost::shared_ptr<SDMatrix> const& matrix) const override;
    HRESULT MultiplyTransform(boost::shared_ptr<SDMatrix const> const& matrix) override;
    HRESULT SetTransform(boost::shared_ptr<SDMatrix const> const& matrix) override;
    HRESULT TranslateTransform(float dx, float dy) override;
    HRESULT ScaleTransform(float sx, float sy) override;
    HRESULT RotateTransform(float degrees) override;
    HRESULT ResetTransform() override;

    HRESULT SetSmoothingMode(eSDSmoothingMode mode) override;
    // Returns the mode itself rather than an HRESULT, so a caller has no way to learn that the
    // value is only a placeholder.
    eSDSmoothingMode GetSmoothingMode() const override;
    HRESULT SetInterpolationMode(eSDInterpolationMode mode) override;
    eSDTextRenderingHint GetTextRenderingHint() const override;
    HRESULT SetTextRenderingHint(eSDTextRenderingHint hint) override;

    HRESULT MeasureCharacterRanges(CAtlString const& text, int length, SDFont const* font,
                                   RectF const& rect, SDStringFormat const* format, int count,
                                   SDRegion* regions) const override;
    // The length is read neither here nor by SDGraphicsContext, which measures the whole string; a
    // caller wanting part of a text has to pass just that part.
    HRESULT MeasureString(CAtlString const& text, int length, SDFont const* font,
                          RectF const& rect, SDStringFormat const* format,
                          RectF* out) const override;
    HRESULT MeasureString(CAtlString const& text, int length, SDFont const* font,
                          PointF const& origin, SDStringFormat const* format,
                          RectF* out) const override;
    HRESULT MeasureString(CAtlString const& text, int length, SDFont const* font,
                          PointF const& origin, RectF* out) const override;
    // Declaring DrawString here hides the base overloads that end in an extra int when the call is
    // made through this type. Through an SDGraphicsContext pointer they can still be chosen, and
    // they answer E_FAIL.
    HRESULT DrawString(CAtlString const& text, int length, SDFont const* font,
                       PointF const& origin, SDStringFormat const* format,
                       SDBrush const* brush) override;
    HRESULT DrawString(CAtlString const& text, int length, SDFont const* font,
                       PointF const& origin, SDBrush const* brush) override;
    HRESULT DrawString(CAtlString const& text, int length, SDFont const* font,
                       RectF const& rect, SDStringFormat const* format,
                       SDBrush const* brush) override;

    // Always null, and ReleaseHDC accepts that null back, so paired calls need no special case as
    // long as the device is not used in between.
    QPaintDevice* GetHDC() override;
    HRESULT ReleaseHDC(QPaintDevice* device) override;

    HRESULT GetVisibleClipBounds(RectF* out) const override;
    // The SetClip forms do not limit anything later, and GetVisibleClipBounds does not reflect
    // them.
    HRESULT SetClip(RectF const& rect) override;
    HRESULT SetClip(RectF const& rect, SDCombineMode mode) override;
    HRESULT SetClip(boost::shared_ptr<SDGraphicsPath> const& path) override;
    HRESULT IntersectClip(RectF const& rect) override;
    HRESULT ResetClip() override;

    HRESULT SaveContext() override;
    HRESULT RestoreContext() override;
};
