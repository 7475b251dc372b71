/*
 * Lets gesture recognition work on one page object, by answering for its bounds and its hits. A
 * hit goes from window pixels through the page host to document units, and then to the object with
 * a mask of the parts that count. The object and the page host are set separately, and until both
 * are there the hit tests answer false.
 */
#include "AnnotationGestureObject.h"

#include "AnnProp.h"
#include "IGesturePageHost.h"
#include "INotePageSelection.h"

#include <cstring>

namespace {

ANNOTATION_ID IdOf(IAnnotation4Base* annotation)
{
    CLongProp property(PROPID_ANNOTATIONID);
    if (FAILED(annotation->GetProperty(&property)))
        return -1;
    return property.m_value;
}

} // namespace

void CAnnotationGestureObject::OnGestureRecognizerEvent(const IGestureOutputStream&)
{
}

// Each pointer is cast to the named interface before it becomes a void*, so the caller must cast
// it back to exactly that type.
void* CAnnotationGestureObject::queryInterface(const char* name)
{
    if (!name)
        return nullptr;
    if (std::strcmp(name, "IGestureObject") == 0)
        return static_cast<IGestureObject*>(this);
    if (std::strcmp(name, "IWhiteboardGestureObject") == 0)
        return static_cast<IWhiteboardGestureObject*>(this);
    if (std::strcmp(name, "IAnnotationGestureObject") == 0)
        return static_cast<IAnnotationGestureObject*>(this);
    return nullptr;
}

void CAnnotationGestureObject::OnGestureGetBounds(GSPoint2& topLeft, GSPoint2& bottomRight, GSPoint2& centre)
{
    // Without an object the three outputs keep what the caller put in them.
    if (!m_annotation)
        return;
    const RectF r = m_annotation->get_RedrawRectF(true);
    topLeft.x = r.X;
    topLeft.y = r.Y;
    bottomRight.x = r.X + r.Width;
    bottomRight.y = r.Y + r.Height;
    centre.x = r.X + r.Width * 0.5f;
    centre.y = r.Y + r.Height * 0.5f;
}

void CAnnotationGestureObject::OnGestureTransformPointToLocalSpace(const GSPoint2& in, GSPoint2& out)
{
    out = in;
}

// Uses both pointers unchecked; the two public hit tests check them first.
HITTEST CAnnotationGestureObject::HitTest(const GSPoint2& point, unsigned long long mask)
{
    // Truncated toward zero, as window pixels are.
    const CPoint window(static_cast<int>(point.x), static_cast<int>(point.y));
    const PointF document = m_pageUtilities->ConvertFromWindowToDocumentCoordinates(window);
    CAtlString text;
    return m_annotation->HitTestAnnotationAgainstPoint(document, m_pageUtilities->GetRenderZoom(), mask, text);
}

bool CAnnotationGestureObject::OnGestureHitTestObjectBounds(const GSPoint2& point)
{
    if (!m_annotation || !m_pageUtilities)
        return false;
    const HITTEST hit = HitTest(point, kBoundsMask);
    // The mask asks for labels too (high 0x20), so that a label hit shows up and can be turned
    // down: low 0x2 with high 0x20 gives false.
    return (hit.low & static_cast<DWORD>(kBoundsMask)) != 0 && (hit.high & kLabelsHigh) == 0;
}

bool CAnnotationGestureObject::OnGestureHitTestObjectContent(const GSPoint2& point)
{
    if (!m_annotation || !m_pageUtilities)
        return false;
    boost::shared_ptr<INotePageSelection> selection = m_pageUtilities->GetAllUsersSelPtr();
    if (selection && selection->IsSelected(IdOf(m_annotation)))
        return true;
    return !HitTest(point, kContentMask).IsNothing();
}

void CAnnotationGestureObject::SetWhiteboardPageUtilities(IGesturePageHost* page)
{
    // A plain pointer, not owned: the page host must outlive its use here or be replaced with
    // null.
    m_pageUtilities = page;
}

void CAnnotationGestureObject::SetAnnotation(IAnnotation4Base* annotation)
{
    m_annotation = annotation;
}

IAnnotation4Base* CAnnotationGestureObject::GetAnnotation()
{
    return m_annotation;
}
