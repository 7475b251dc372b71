#include "PagePointBudget.h"

#include "AnnotationArray.h"
#include "AnnotationInkBased.h"
#include "INotePageModel.h"
#include "PageObjectProperties.h"
#include "PageShapeCheck.h"
#include "annotationhelper.h"

#include <algorithm>

// ERROR_BUFFER_OVERFLOW.
const HRESULT CPagePointBudget::kPageFull = static_cast<HRESULT>(0x8007006FL);

size_t CPagePointBudget::StrokePointsOf(IAnnotation4Base* object, size_t& longest)
{
    if (object == nullptr)
        return 0;
    // Every freehand kind writes each of its points into its "points".
    if (auto* ink = dynamic_cast<CAnnotationInkbased*>(object)) {
        const size_t points = static_cast<size_t>(std::max(0, ink->GetNumberOfPoints()));
        longest = std::max(longest, points);
        return points;
    }
    if (!CAnnotationManipulator::IsCollectionAnnotation(object))
        return 0;
    size_t points = 0;
    CComPtr<IAnnotation4List> members = PageObjects::ListOf(object);
    for (unsigned i = 0; members != nullptr && i < members->GetCount(); ++i)
        points += StrokePointsOf(members->GetSubAnnotationByIndex(i), longest);
    return points;
}

size_t CPagePointBudget::StrokePointsOn(INotePageModel& page)
{
    CAnnotationArray objects;
    page.GetAnnotationArray(objects);
    size_t points = 0;
    size_t longest = 0;
    for (size_t i = 0; i < objects.GetCount(); ++i)
        points += StrokePointsOf(objects[i], longest);
    return points;
}

bool CPagePointBudget::TakeRoomFor(IAnnotation4Base* object, INotePageModel& page)
{
    size_t longest = 0;
    const size_t adding = StrokePointsOf(object, longest);
    if (adding == 0)
        return true;
    const PageShapeLimits limits;
    if (longest > limits.mostPointsPerStroke)
        return false;
    // The first look takes what the page's objects brought, which is never
    // less than they hold: only a page that seems full is counted.
    if (!m_bCounted && page.EnteredStrokePoints() != SIZE_MAX) {
        m_nPoints = page.EnteredStrokePoints();
        m_bCounted = true;
    }
    if (!m_bCounted || m_nPoints + adding > limits.mostPointsPerPage) {
        m_nPoints = StrokePointsOn(page);
        m_bCounted = true;
    }
    if (m_nPoints + adding > limits.mostPointsPerPage)
        return false;
    m_nPoints += adding;
    return true;
}
