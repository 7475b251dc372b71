// The capture tool's forms of the composite operations (groups, questions,
// tables, metafiles): children are asked with 32-bit masks at whole-number
// points, the fraction dropped towards zero.
#pragma once

#include <cmath>

#include "AnnotationTypes.h"
#include "CaptureAnnotationBase.h"
#include "ComPtr.h"
#include "IAnnotation4Base.h"
#include "compoundannotationbase.h"

namespace capture {

const HITTEST HITTEST_INSIDE = 0x8;

// A child's full hit test at the point with the fraction dropped: the
// capture form for the capture tool's objects, the common one otherwise.
HITTEST HitTestChild(IAnnotation4Base* child, PointF point, float zoom, DWORD flags, CAtlString& text);

// The search for a child of one kind, as nested groups of the capture tool
// answer it.
class ICompoundSearch
{
public:
    virtual ~ICompoundSearch() {}
    virtual CComPtr<IAnnotation4Base> GetSubAnnotationByPoint(PointF& point, float zoom, DWORD flags, HITTEST* code,
                                                              ANNOTATION_TYPE type) = 0;
};

// The topmost of the children (bottom first) that answers body, link,
// sound or learning object; else, when the flags ask for it, the lowest
// that answered inside. Nothing found gives HITTEST_NOTHING and no child.
HRESULT FindChildUnderPoint(const CAnnotationArray& children, PointF point, float zoom, DWORD flags, HITTEST* code,
                            IAnnotation4Base** child, CAtlString& text);

// The topmost descendant of the kind whose hit test answers anything but
// nothing; groups of another kind are searched in turn.
CComPtr<IAnnotation4Base> FindChildOfTypeUnderPoint(const CAnnotationArray& children, PointF point, float zoom,
                                                    DWORD flags, HITTEST* code, ANNOTATION_TYPE type);

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
// A composite kind of the main library with the capture tool's forms.
template <class Kind>
class CCompoundAnnotation : public Kind, public ICompoundSearch
{
public:
    explicit CCompoundAnnotation(ITempFileManager* manager) : Kind(manager) {}

    HRESULT GetSubAnnotationByPoint(PointF point, float zoom, DWORD flags, HITTEST* code, IAnnotation4Base** child,
                                    CAtlString& text)
    {
        return FindChildUnderPoint(this->m_annotations, point, zoom, flags, code, child, text);
    }
    HRESULT GetSubAnnotationByPoint(PointF point, float zoom, DWORD flags, HITTEST* code, IAnnotation4Base** child)
    {
        CAtlString scratch;
        return GetSubAnnotationByPoint(point, zoom, flags, code, child, scratch);
    }
    // A page point, turned back by the composite's rotation first.
    HRESULT GetSubAnnotationByPoint(tagPOINT point, float zoom, DWORD flags, HITTEST* code, IAnnotation4Base** child)
    {
        PointF inFrame(float(point.x), float(point.y));
        this->UntransformAroundPoint(inFrame, this->GetCenter());
        return GetSubAnnotationByPoint(inFrame, zoom, flags, code, child);
    }
    // The point is turned back by the rotation in the caller's variable.
    CComPtr<IAnnotation4Base> GetSubAnnotationByPoint(PointF& point, float zoom, DWORD flags, HITTEST* code,
                                                      ANNOTATION_TYPE type) override
    {
        this->UntransformAroundPoint(point, this->GetCenter());
        return FindChildOfTypeUnderPoint(this->m_annotations, point, zoom, flags, code, type);
    }

    // The union of the children; (0, 0, 0, 0) without children. The
    // capture tool has no graphs, whose drawers the main form adds.
    void RecalculateBoundingRect() { Kind::RecalculateBoundingRect(false); }

    // Children are mapped from the old rectangle into the new one (a
    // rectangle under 0.001 wide or high gives the factor 0) and lines keep
    // their corner-to-corner direction; S_OK.
    HRESULT put_RawPosition(float left, float top, float right, float bottom)
    {
        Kind::put_RawPosition(left, top, right, bottom, false);
        return S_OK;
    }
};
#pragma GCC diagnostic pop

} // namespace capture
