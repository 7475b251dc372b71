/*
 * Finds the child of a composite under a point, through three searches that share HitTestChild.
 * Each walks the array from its end, where the topmost child lies, and passes over null entries.
 * They differ in what stops them: a code from a fixed set, one exact button, or a hit on a child
 * of one type, the last also going down into groups.
 */
#include "CaptureCompoundAnnotation.h"

#include "IAnnotation4List.h"

namespace capture {

namespace {

bool EndsTheSearch(HITTEST code)
{
    return code == HITTEST_BODY || code == HITTEST_LINK || code == HITTEST_SOUND || code == HITTEST_LEARNING_OBJECT;
}

} // namespace

HITTEST HitTestChild(IAnnotation4Base* child, PointF point, float zoom, DWORD flags, CAtlString& text)
{
    // The cast to long cuts towards zero, not down: (10.9, -0.5) is tested as (10, 0).
    tagPOINT whole;
    whole.x = long(point.X);
    whole.y = long(point.Y);
    // Capture kinds route the common form to their own.
    return child->HitTestAnnotationAgainstPoint(PointF(float(whole.x), float(whole.y)), zoom, flags, text).low;
}

HRESULT FindChildUnderPoint(const CAnnotationArray& children, PointF point, float zoom, DWORD flags, HITTEST* code,
                            IAnnotation4Base** child, CAtlString& text)
{
    IAnnotation4Base* found = nullptr;
    IAnnotation4Base* inside = nullptr;
    HITTEST result = HITTEST_NOTHING;
    for (size_t i = children.GetCount(); i-- > 0;) {
        IAnnotation4Base* current = children[i];
        if (current == nullptr)
            continue;
        const HITTEST answer = HitTestChild(current, point, zoom, flags, text);
        if (EndsTheSearch(answer)) {
            found = current;
            result = answer;
            break;
        }
        // Overwritten on the way down, so the lowest child wins: if children 2 and 0 both answer
        // inside, child 0 is kept.
        if (answer == HITTEST_INSIDE)
            inside = current;
    }
    if (found == nullptr && (flags & HITTEST_INSIDE) != 0 && inside != nullptr) {
        found = inside;
        result = HITTEST_INSIDE;
    }
    if (code != nullptr)
        *code = result;
    // The caller's pointer is written even when nothing was found; a found child carries a
    // reference that the caller must release.
    if (child != nullptr) {
        *child = found;
        if (found != nullptr)
            found->AddRef();
    }
    return S_OK;
}

HITTEST FindChildButton(const CAnnotationArray& children, HITTEST button, PointF point, float zoom, DWORD flags,
                        CAtlString& text)
{
    for (size_t i = children.GetCount(); i-- > 0;) {
        IAnnotation4Base* child = children[i];
        if (child != nullptr && HitTestChild(child, point, zoom, flags, text) == button)
            return button;
    }
    return HITTEST_NOTHING;
}

CComPtr<IAnnotation4Base> FindChildOfTypeUnderPoint(const CAnnotationArray& children, PointF point, float zoom,
                                                    DWORD flags, HITTEST* code, ANNOTATION_TYPE type)
{
    for (size_t i = children.GetCount(); i-- > 0;) {
        IAnnotation4Base* child = children[i];
        if (child == nullptr)
            continue;
        if (child->GetAnnotationType() == type) {
            CAtlString scratch;
            const HITTEST answer = HitTestChild(child, point, zoom, flags, scratch);
            // A miss is written to code too, so the returned pointer, not code, tells whether
            // something was hit.
            if (code != nullptr)
                *code = answer;
            if (answer != HITTEST_NOTHING)
                return CComPtr<IAnnotation4Base>(child);
            // A group that is itself of the wanted type is not searched inside, even when it was
            // missed.
            continue;
        }
        if (child->GetAnnotationType() != ANNOTATION_COLLECTION)
            continue;
        CComPtr<IAnnotation4Base> nested;
        // The capture groups' search turns the point in the variable it is given. Without a fresh
        // copy for each group, the siblings below would be tested at a point already turned by
        // this one.
        PointF inner = point;
        if (auto* own = dynamic_cast<ICompoundSearch*>(child)) {
            nested = own->GetSubAnnotationByPoint(inner, zoom, flags, code, type);
        } else {
            CComQIPtr<IAnnotation4List, &UUID_IAnnotation4List> list(child);
            if (list) {
                ::HITTEST wide;
                nested = list->GetSubAnnotationByPoint(inner, zoom, flags, &wide, type);
                if (code != nullptr && nested)
                    *code = wide.low;
            }
        }
        if (nested)
            return nested;
    }
    return CComPtr<IAnnotation4Base>();
}

} // namespace capture
