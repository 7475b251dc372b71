#include "PagePointBudget.h"

#include "AnnotationArray.h"
#include "AnnotationInkBased.h"
#include "IAnnotationChangeListener.h"
#include "IAnnotation4Table.h"
#include "INotePageModel.h"
#include "PageObjectProperties.h"
#include "PageShapeCheck.h"
#include "TemplateInfo.h"

#include <algorithm>

// ERROR_BUFFER_OVERFLOW.
const HRESULT CPagePointBudget::kPageFull = static_cast<HRESULT>(0x8007006FL);
// What the objects answer for it too.
const HRESULT CPagePointBudget::kStrokeTooLong = IAnnotationChangeListener::kStrokeTooLong;

namespace {

size_t ProtectedPoints(IAnnotation4Base* nonRepeating, IAnnotation4Base* repeating, size_t& longest)
{
    return CPagePointBudget::StrokePointsOf(nonRepeating, longest) +
           CPagePointBudget::StrokePointsOf(repeating, longest);
}

} // namespace

size_t CPagePointBudget::ProtectedPointsOf(IAnnotation4Base* nonRepeating, IAnnotation4Base* repeating, size_t& longest)
{
    return ProtectedPoints(nonRepeating, repeating, longest);
}

size_t CPagePointBudget::StrokePointsOf(IAnnotation4Base* object)
{
    size_t unused = 0;
    return StrokePointsOf(object, unused);
}

size_t CPagePointBudget::StrokePointsOf(IAnnotation4Base* object, size_t& longest)
{
    if (object == nullptr)
        return 0;
    // Every freehand kind writes each of its points into its "points".
    if (auto* ink = dynamic_cast<CAnnotationInkbased*>(object)) {
        const size_t points = static_cast<size_t>(std::max(0, ink->GetNumberOfWrittenPoints()));
        longest = std::max(longest, points);
        return points;
    }
    size_t points = 0;
    // A table writes the contents of its cells; a group, a question and an
    // answer their members. A graph's children stand on the page by
    // themselves, and a graph answers no list.
    CComPtr<IAnnotation4Table> table = PageObjects::Query<IAnnotation4Table>(object, UUID_IAnnotation4Table);
    if (table != nullptr) {
        for (int i = 0; i < table->GetCellCount(); ++i) {
            IAnnotation4Base* content = nullptr;
            if (table->GetCellContent(i, &content))
                points += StrokePointsOf(content, longest);
        }
        return points;
    }
    CComPtr<IAnnotation4List> members = PageObjects::ListOf(object);
    for (unsigned i = 0; members != nullptr && i < members->GetCount(); ++i)
        points += StrokePointsOf(members->GetSubAnnotationByIndex(i), longest);
    return points;
}

size_t CPagePointBudget::StrokePointsOn(INotePageModel& page)
{
    CAnnotationArray objects;
    page.GetAnnotationArray(objects);
    // Objects held aside while dragged come back: they keep their room.
    page.GetHeldAsideAnnotations(objects);
    size_t longest = 0;
    size_t points = ProtectedPoints(page.GetProtectedNonRepeatingPattern(), page.GetProtectedRepeatingPattern(),
                                    longest);
    for (size_t i = 0; i < objects.GetCount(); ++i)
        points += StrokePointsOf(objects[i], longest);
    return points;
}

size_t CPagePointBudget::StrokePointsOf(const CTemplateInfo& form, size_t& longest)
{
    size_t points = ProtectedPoints(form.m_pProtectedNonRepeatingPattern, form.m_pProtectedRepeatingPattern, longest);
    for (size_t i = 0; i < form.m_Annotations.GetCount(); ++i)
        points += StrokePointsOf(form.m_Annotations[i], longest);
    return points;
}

bool CPagePointBudget::TakeRoomFor(IAnnotation4Base* object, INotePageModel& page)
{
    size_t longest = 0;
    const size_t adding = StrokePointsOf(object, longest);
    return adding == 0 || SUCCEEDED(Take(adding, 0, longest, page));
}

bool CPagePointBudget::TakeRoomForForm(const CTemplateInfo& form, INotePageModel& page)
{
    size_t longest = 0;
    const size_t adding = StrokePointsOf(form, longest);
    size_t unused = 0;
    const size_t leaving =
        ProtectedPoints(page.GetProtectedNonRepeatingPattern(), page.GetProtectedRepeatingPattern(), unused);
    return SUCCEEDED(Take(adding, leaving, longest, page));
}

void CPagePointBudget::StartAt(size_t points)
{
    // A page just read holds at most what its file's text was counted to
    // hold; that saves walking a large page at its first stroke.
    m_bCounted = points != SIZE_MAX;
    m_nPoints = m_bCounted ? points : 0;
}

void CPagePointBudget::GiveBack(IAnnotation4Base* object)
{
    size_t longest = 0;
    if (m_bCounted)
        m_nPoints -= std::min(m_nPoints, StrokePointsOf(object, longest));
}

HRESULT CPagePointBudget::Fits(size_t adding, size_t leaving, size_t longest, INotePageModel& page)
{
    const PageShapeLimits limits;
    // Neither room nor a new page lets such a stroke in: its own cause.
    if (longest > limits.mostPointsPerStroke)
        return kStrokeTooLong;
    // What leaves is still counted until what comes has its room.
    const auto fits = [&] { return m_nPoints - std::min(m_nPoints, leaving) + adding <= limits.mostPointsPerPage; };
    if (!m_bCounted || !fits()) {
        m_nPoints = StrokePointsOn(page);
        m_bCounted = true;
    }
    return fits() ? S_OK : kPageFull;
}

HRESULT CPagePointBudget::Take(size_t adding, size_t leaving, size_t longest, INotePageModel& page)
{
    const HRESULT room = Fits(adding, leaving, longest, page);
    if (SUCCEEDED(room))
        m_nPoints = m_nPoints - std::min(m_nPoints, leaving) + adding;
    return room;
}
