/*
 * Answers drawing, state and text calls without touching a painter, so code written against
 * SDGraphicsContext can run where nothing is to be painted. The operations ignore their arguments,
 * null pointers included, and report S_OK; the getters that return a value give a fixed one.
 * Nothing is stored between calls, so their order is free and a setter never changes what a getter
 * answers. Output parameters are not written, so a caller must give them a usable value beforehand
 * and cannot conclude from S_OK that they were filled.
 */
#include "SDGraphicsNullObject.h"

// Starts empty, so a direct reader must be ready for a null pointer until an instance has been
// assigned. From then on this pointer keeps the instance alive even when no caller holds one.
boost::shared_ptr<SDGraphicsContext> SDGraphicsNullObject::nilObject;

SDGraphicsNullObject::SDGraphicsNullObject() = default;

// Neither the array nor the count is looked at: a null array or a negative count succeeds here,
// while SDGraphicsPath::AddPolygon refuses both with E_INVALIDARG.
HRESULT SDGraphicsNullObject::DrawPolygon(SDPen const*, PointF const*, int)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::DrawEllipse(SDPen const*, int, int, int, int)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::DrawEllipse(SDPen const*, float, float, float, float)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::DrawEllipse(SDPen const*, RectF const&)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::DrawLine(SDPen const*, float, float, float, float)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::DrawLine(SDPen const*, int, int, int, int)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::DrawLine(SDPen const*, PointF const&, PointF const&)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::DrawLines(SDPen const*, PointF const*, int)
{
    return S_OK;
}

// The source is never asked for its points, so anything it would do while producing them does not
// happen.
HRESULT SDGraphicsNullObject::DrawLines(SDPen const*, SDPolylineSource const&)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::StrokeLines(SDPen const*, SDPolylineSource const&)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::DrawRectangle(SDPen const*, RectF const&)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::DrawRectangle(SDPen const*, float, float, float, float)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::DrawRectangle(SDPen const*, int, int, int, int)
{
    return S_OK;
}

// The path stays exactly as it was: figures left open in it are not closed, as they can be when a
// path is really drawn.
HRESULT SDGraphicsNullObject::DrawPath(SDPen const*, SDGraphicsPath const*)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::DrawArc(SDPen const*, float, float, float, float, float, float)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::FillEllipse(SDBrush const*, int, int, int, int)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::FillEllipse(SDBrush const*, float, float, float, float)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::FillEllipse(SDBrush const*, RectF const&)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::FillRectangle(SDBrush const*, RectF const&)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::FillRectangle(SDBrush const*, float, float, float, float)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::FillRectangle(SDBrush const*, int, int, int, int)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::FillPolygon(SDBrush const*, PointF const*, int, eSDFillMode)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::FillPath(SDBrush const*, SDGraphicsPath const*)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::FillPie(SDBrush const*, RectF const&, float, float)
{
    return S_OK;
}

// The image pointer is not dereferenced, so an empty one is accepted. It comes by reference and is
// not copied, so its use count does not change either.
HRESULT SDGraphicsNullObject::DrawImage(boost::shared_ptr<SDImage> const&, RectF const&, float,
                                        float, float, float, eSDUnit, SDImageAttributes*)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::DrawImage(boost::shared_ptr<SDImage> const&, RectF, int, int, int,
                                        int, eSDUnit, SDImageAttributes*)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::DrawImage(boost::shared_ptr<SDImage> const&, RectF const&)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::DrawImage(boost::shared_ptr<SDImage> const&, int, int, int, int)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::DrawImage(boost::shared_ptr<SDImage> const&, float, float, float,
                                        float)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::DrawImage(boost::shared_ptr<SDImage> const&, PointF)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::DrawImage(boost::shared_ptr<SDImage> const&, int, int)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::DrawImage(boost::shared_ptr<SDImage> const&, int, int, int, int,
                                        int, int, eSDUnit)
{
    return S_OK;
}

// The matrix keeps the values the caller gave it. One passed in as identity reads as "no
// transform" afterwards, whatever was set or multiplied before.
HRESULT SDGraphicsNullObject::GetTransform(boost::shared_ptr<SDMatrix> const&) const
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::MultiplyTransform(boost::shared_ptr<SDMatrix const> const&)
{
    return S_OK;
}

// No reference to the matrix is kept, so the caller may change or drop it at once.
HRESULT SDGraphicsNullObject::SetTransform(boost::shared_ptr<SDMatrix const> const&)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::TranslateTransform(float, float)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::ScaleTransform(float, float)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::RotateTransform(float)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::ResetTransform()
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::SetSmoothingMode(eSDSmoothingMode)
{
    return S_OK;
}

// Zero converted to the enumeration, whatever mode was set before. Code that saves the mode and
// restores it later therefore hands back this value, which SetSmoothingMode ignores.
eSDSmoothingMode SDGraphicsNullObject::GetSmoothingMode() const
{
    return eSDSmoothingMode(0);
}

HRESULT SDGraphicsNullObject::SetInterpolationMode(eSDInterpolationMode)
{
    return S_OK;
}

eSDTextRenderingHint SDGraphicsNullObject::GetTextRenderingHint() const
{
    return eSDTextRenderingHint(0);
}

HRESULT SDGraphicsNullObject::SetTextRenderingHint(eSDTextRenderingHint)
{
    return S_OK;
}

// There is no device behind this context. A caller has to test the result before opening a painter
// on it or asking for its size.
QPaintDevice* SDGraphicsNullObject::GetHDC()
{
    return nullptr;
}

HRESULT SDGraphicsNullObject::ReleaseHDC(QPaintDevice*)
{
    return S_OK;
}

// The rectangle is not filled in. A caller that skips work outside the visible area decides by
// whatever it put there itself.
HRESULT SDGraphicsNullObject::GetVisibleClipBounds(RectF*) const
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::SetClip(RectF const&)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::SetClip(RectF const&, SDCombineMode)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::SetClip(boost::shared_ptr<SDGraphicsPath> const&)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::IntersectClip(RectF const&)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::ResetClip()
{
    return S_OK;
}

// No state is pushed, so there is no depth to keep balanced: a RestoreContext without a matching
// save also succeeds.
HRESULT SDGraphicsNullObject::SaveContext()
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::RestoreContext()
{
    return S_OK;
}

// A null font passes here, where SDGraphicsContext answers E_INVALIDARG.
HRESULT SDGraphicsNullObject::MeasureCharacterRanges(CAtlString const&, int, SDFont const*,
                                                     RectF const&, SDStringFormat const*, int,
                                                     SDRegion*) const
{
    return S_OK;
}

// Needs no painter, whereas SDGraphicsContext answers E_FAIL without one. A result rectangle
// passed in as 0, 0, 0, 0 is still that afterwards, so the text seems to have no size; layout that
// divides by a measured width must allow for this.
HRESULT SDGraphicsNullObject::MeasureString(CAtlString const&, int, SDFont const*, RectF const&,
                                            SDStringFormat const*, RectF*) const
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::MeasureString(CAtlString const&, int, SDFont const*,
                                            PointF const&, SDStringFormat const*, RectF*) const
{
    return S_OK;
}

// The origin is not copied into the result either, though SDGraphicsContext returns it as the
// corner of the measured box.
HRESULT SDGraphicsNullObject::MeasureString(CAtlString const&, int, SDFont const*,
                                            PointF const&, RectF*) const
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::DrawString(CAtlString const&, int, SDFont const*, PointF const&,
                                         SDStringFormat const*, SDBrush const*)
{
    return S_OK;
}

HRESULT SDGraphicsNullObject::DrawString(CAtlString const&, int, SDFont const*, PointF const&,
                                         SDBrush const*)
{
    return S_OK;
}

// The text is not trimmed to the rectangle, and no font, pen or brush is set or cleared on the
// way.
HRESULT SDGraphicsNullObject::DrawString(CAtlString const&, int, SDFont const*, RectF const&,
                                         SDStringFormat const*, SDBrush const*)
{
    return S_OK;
}
