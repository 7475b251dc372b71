#include "AnnotationArray.h"

#include <algorithm>

#include "AnnProp.h"
#include "MathUtilities.h"

#include <climits>

namespace {

// Far enough outside any page that every real rectangle widens it.
const int kSeedLow = 10000;
const int kSeedHigh = -10000;

void Widen(CRect& bounds, const CRect& other)
{
    bounds.left = std::min(bounds.left, other.left);
    bounds.top = std::min(bounds.top, other.top);
    bounds.right = std::max(bounds.right, other.right);
    bounds.bottom = std::max(bounds.bottom, other.bottom);
}

} // namespace

CRect CAnnotationArray::GetAnnotationBounds(IAnnotation4Base* object, AnnotationsBoundsEnum kind, float zoom)
{
    if (object == nullptr)
        return CRect(0, 0, 0, 0);
    switch (kind) {
    case ANNOTATIONS_BOUNDS_REDRAW_WITH_HANDLES:
        return object->get_RedrawRect(true, zoom);
    case ANNOTATIONS_BOUNDS_REDRAW:
        return object->get_RedrawRect(false, zoom);
    case ANNOTATIONS_BOUNDS_RAW: {
        float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
        object->get_RawPosition(&left, &top, &right, &bottom);
        // Truncated toward zero, like every float-to-integer step here; a
        // position beyond the int range (a damaged file) stops at its end.
        CRect rect(CMathUtilities::Truncate(left), CMathUtilities::Truncate(top), CMathUtilities::Truncate(right),
                   CMathUtilities::Truncate(bottom));
        if (rect.right == rect.left) {
            if (rect.left == INT_MAX)
                --rect.left;
            rect.right = rect.left + 1;
        }
        if (rect.bottom == rect.top) {
            if (rect.top == INT_MAX)
                --rect.top;
            rect.bottom = rect.top + 1;
        }
        return rect;
    }
    default:
        return CRect(0, 0, 0, 0);
    }
}

CRect CAnnotationArray::GetArrayBoundingRect(AnnotationsBoundsEnum kind, float zoom) const
{
    CRect bounds(0, 0, 0, 0);
    bool first = true;
    for (size_t i = 0; i < GetCount(); ++i) {
        IAnnotation4Base* object = GetAt(i);
        if (object == nullptr)
            continue;
        CRect rect = GetAnnotationBounds(object, kind, zoom);
        if (first)
            bounds = rect;
        else
            Widen(bounds, rect);
        first = false;
    }
    return bounds;
}

CRect CAnnotationArray::GetArrayBoundingRect(float zoom) const
{
    if (IsEmpty())
        return CRect(0, 0, 0, 0);
    CRect bounds(kSeedLow, kSeedLow, kSeedHigh, kSeedHigh);
    for (size_t i = 0; i < GetCount(); ++i) {
        IAnnotation4Base* object = GetAt(i);
        if (object != nullptr)
            Widen(bounds, object->get_RedrawRect(true, zoom));
    }
    return bounds;
}

CRect CAnnotationArray::GetArrayBoundingRect() const
{
    return GetArrayBoundingRect(1.0f);
}

CRect CAnnotationArray::GetTightArrayBoundingRect() const
{
    return GetArrayBoundingRect(ANNOTATIONS_BOUNDS_REDRAW, 1.0f);
}

RectF CAnnotationArray::GetTightArrayBoundingRectF() const
{
    if (IsEmpty())
        return RectF(0.0f, 0.0f, 0.0f, 0.0f);
    float left = float(kSeedLow), top = float(kSeedLow);
    float right = float(kSeedHigh), bottom = float(kSeedHigh);
    for (size_t i = 0; i < GetCount(); ++i) {
        IAnnotation4Base* object = GetAt(i);
        if (object == nullptr)
            continue;
        RectF r = object->get_RedrawRectF(true);
        left = std::min(left, r.X);
        top = std::min(top, r.Y);
        right = std::max(right, r.X + r.Width);
        bottom = std::max(bottom, r.Y + r.Height);
    }
    return RectF(left, top, right - left, bottom - top);
}

void DeleteAnnPropArray(CAtlArray<CAnnProp*>& properties)
{
    for (size_t i = 0; i < properties.GetCount(); ++i) {
        delete properties[i];
        properties[i] = nullptr;
    }
    properties.RemoveAll();
}
