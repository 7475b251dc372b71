// The box for text typed into a shape: a rectangle grown from the middle of
// the shape while its corners and edge midpoints stay inside.
#include "annotationhelper.h"

#include "AnnProp.h"

namespace {

const unsigned long long kHitInsideHollow = 8;
// Nothing, the body and the inside of an outline.
const unsigned long long kInsideTestMask = 11;
// The copy of the shape is laid out on a box of this size.
const float kTestSize = 100.0f;
const int kPasses = 45;
const float kSmallestFraction = 0.3f;
// The fill kind of a shape, and the kind of a fill without paint.
const PROPERTYID kFillKind = 172;
const LONG kNoPaint = 4;

} // namespace

bool CAnnotationManipulator::FitsInside(IAnnotation4Base* shape, RectF r)
{
    if (shape == nullptr)
        return false;
    const float right = r.X + r.Width, bottom = r.Y + r.Height;
    const float midX = r.X + r.Width / 2.0f, midY = r.Y + r.Height / 2.0f;
    const PointF probes[8] = {PointF(r.X, r.Y),   PointF(right, r.Y),  PointF(r.X, bottom), PointF(right, bottom),
                              PointF(midX, r.Y),  PointF(midX, bottom), PointF(r.X, midY),  PointF(right, midY)};
    for (const PointF& probe : probes) {
        CAtlString text;
        if (shape->HitTestAnnotationAgainstPoint(probe, 1.0f, kInsideTestMask, text).Bits() != kHitInsideHollow)
            return false;
    }
    return true;
}

RectF CAnnotationManipulator::FindBestTextEditRect(IAnnotation4Base* shape)
{
    const RectF whole(0.0f, 0.0f, 1.0f, 1.0f);
    CComPtr<IAnnotation4Base> copy = CloneAnnotation(shape, nullptr);
    if (!copy)
        return whole;
    copy->put_RawPosition(0.0f, 0.0f, kTestSize, kTestSize, true);
    copy->PutProperty(CColorProp(PROPID_FILLCOLOR, 0xFFFFFFFF));
    // Only the inside of an unpainted outline answers as inside, so the
    // copy's paint is taken away.
    copy->PutProperty(CLongProp(kFillKind, kNoPaint));

    float x = 49.0f, y = 49.0f, width = 2.0f, height = 2.0f;
    if (!FitsInside(copy, RectF(x, y, width, height)))
        return whole;
    bool left = true, right = true, up = true, down = true;
    for (int pass = 0; pass < kPasses; ++pass) {
        if (left) {
            x -= 1.0f;
            if (FitsInside(copy, RectF(x, y, width, height))) {
                width += 1.0f;
            } else {
                x += 1.0f;
                left = false;
            }
        }
        if (right) {
            width += 1.0f;
            if (!FitsInside(copy, RectF(x, y, width, height))) {
                width -= 1.0f;
                right = false;
            }
        }
        if (up) {
            y -= 1.0f;
            if (FitsInside(copy, RectF(x, y, width, height))) {
                height += 1.0f;
            } else {
                y += 1.0f;
                up = false;
            }
        }
        if (down) {
            height += 1.0f;
            if (!FitsInside(copy, RectF(x, y, width, height))) {
                height -= 1.0f;
                down = false;
            }
        }
    }
    if (width / kTestSize < kSmallestFraction || height / kTestSize < kSmallestFraction)
        return whole;
    return RectF(x / kTestSize, y / kTestSize, width / kTestSize, height / kTestSize);
}
