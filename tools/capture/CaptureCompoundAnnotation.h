// The capture tool's forms of the composite operations (groups, questions,
// tables, metafiles): children are asked with 32-bit masks at whole-number
// points, the fraction dropped towards zero.
#pragma once

#include <cmath>
#include <utility>

#include "AnnotationTypes.h"
#include "CaptureAnnotationBase.h"
#include "ComPtr.h"
#include "IAnnotation4Base.h"
#include "compoundannotationbase.h"

namespace capture {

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

// The button (link, sound or learning object) when the topmost child to
// answer exactly it does so; else HITTEST_NOTHING. Body hits of children do
// not end the search.
HITTEST FindChildButton(const CAnnotationArray& children, HITTEST button, PointF point, float zoom, DWORD flags,
                        CAtlString& text);

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
// A composite kind of the main library with the capture tool's forms.
template <class Kind>
class CCompoundAnnotation : public CAnnotationForms<Kind>, public ICompoundSearch
{
public:
    template <class... Args>
    explicit CCompoundAnnotation(Args&&... args) : CAnnotationForms<Kind>(std::forward<Args>(args)...)
    {
    }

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

    // The composite's own button first; then, at the point mirrored with
    // the composite, the topmost child that answers exactly that button.
    HITTEST HitTestLearningObjectButton(DWORD mask, PointF point, float zoom, CAtlString& text) override
    {
        const HITTEST own = CAnnotationForms<Kind>::HitTestLearningObjectButton(mask, point, zoom, text);
        return own == HITTEST_LEARNING_OBJECT ? own : ChildButton(HITTEST_LEARNING_OBJECT, mask, point, zoom, text);
    }
    HITTEST HitTestSoundButton(DWORD mask, PointF point, float zoom, CAtlString& text) override
    {
        const HITTEST own = CAnnotationForms<Kind>::HitTestSoundButton(mask, point, zoom, text);
        return own == HITTEST_SOUND ? own : ChildButton(HITTEST_SOUND, mask, point, zoom, text);
    }
    HITTEST HitTestShortcutButton(DWORD mask, PointF point, float zoom, CAtlString& text) override
    {
        const HITTEST own = CAnnotationForms<Kind>::HitTestShortcutButton(mask, point, zoom, text);
        return own == HITTEST_LINK ? own : ChildButton(HITTEST_LINK, mask, point, zoom, text);
    }

    // The children's reach is measured again first. A resize of a composite
    // without width or height is refused (S_OK, nothing changed); otherwise
    // the children are scaled from the old rectangle into the dragged one.
    HRESULT PositionHandle(HITTEST hit, float zoom, int x, int y, bool proportional, float* distance) override
    {
        this->m_fLineThicknessInflation = this->GetLineThicknessInflation();
        if (hit != HITTEST_RESIZE)
            return CAnnotationForms<Kind>::PositionHandle(hit, zoom, x, y, proportional, distance);
        const RectF& now = this->m_boundingRect;
        if (std::fabs(now.Width) < 0.0001f || std::fabs(now.Height) < 0.0001f)
            return S_OK;
        RectF dragged;
        if (this->DraggedRectangle(zoom, x, y, proportional, distance, dragged))
            this->ScaleToNewBoundingRect(dragged);
        return S_OK;
    }
    using CAnnotationForms<Kind>::PositionHandle;

    // The union of the children; (0, 0, 0, 0) without children. The
    // capture tool has no graphs, whose drawers the main form adds.
    void RecalculateBoundingRect() { Kind::RecalculateBoundingRect(false); }

    // Children are mapped from the old rectangle into the new one (a
    // rectangle under 0.001 wide or high gives the factor 0) and lines keep
    // their corner-to-corner direction; S_OK.
    HRESULT put_RawPosition(float left, float top, float right, float bottom) override
    {
        Kind::put_RawPosition(left, top, right, bottom, false);
        return S_OK;
    }

private:
    HITTEST ChildButton(HITTEST button, DWORD mask, PointF& point, float zoom, CAtlString& text)
    {
        this->MirrorPointIfNeeded(point);
        return FindChildButton(this->m_annotations, button, point, zoom, mask, text);
    }
};
#pragma GCC diagnostic pop

} // namespace capture
