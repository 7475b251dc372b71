#include "AnnotationsOrderedBit.h"

#include <algorithm>
#include <set>
#include <vector>

#include "FoliosetDocument.h"
#include "IAnnotation4List.h"
#include "INotePageController.h"
#include "INotePageSelection.h"
#include "NotePageModel.h"
#include "PageObjectProperties.h"
#include "annotationhelper.h"

namespace {

const SELECTION_ID kAllSelections = -1;
const tagUNDOREDOTYPE kGroup = tagUNDOREDOTYPE(27);

bool Holds(const CAtlArray<ANNOTATION_ID>& ids, ANNOTATION_ID id)
{
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        if (ids[i] == id)
            return true;
    }
    return false;
}

// Fits the order to be given back to what the page lists now: a page
// script may have emptied the page or given back an older copy of it, and
// an object no page lists any more is not brought back. The objects the
// step would take off in exchange for one (those of `replaced` the order
// leaves out) then stay where they stand.
void KeepListed(CNotePageModel* page, CAtlArray<ANNOTATION_ID>& order, CAtlArray<ANNOTATION_ID>& replaced)
{
    if (!page)
        return;
    CAtlArray<ANNOTATION_ID> listed;
    std::vector<ANNOTATION_ID> gone;
    for (size_t i = 0; i < order.GetCount(); ++i) {
        if (page->FindInMasterList(order[i]) != nullptr)
            listed.Add(order[i]);
        else
            gone.push_back(order[i]);
    }
    if (gone.empty())
        return;
    const std::set<ANNOTATION_ID> given(replaced.GetData(), replaced.GetData() + replaced.GetCount());
    if (std::all_of(gone.begin(), gone.end(), [&](ANNOTATION_ID id) { return given.count(id) != 0; })) {
        order.Copy(listed);
        return;
    }
    const std::set<ANNOTATION_ID> named(order.GetData(), order.GetData() + order.GetCount());
    CAtlArray<ANNOTATION_ID> staying;
    for (size_t i = 0; i < replaced.GetCount(); ++i)
        if (named.count(replaced[i]) != 0)
            staying.Add(replaced[i]);
    order.Copy(listed);
    replaced.Copy(staying);
}

} // namespace

CAnnotationsOrderedBit::CAnnotationsOrderedBit(CFoliosetDocument* document,
                                               const boost::shared_ptr<INotePageController>& page,
                                               const CAtlArray<ANNOTATION_ID>& before,
                                               const CAtlArray<ANNOTATION_ID>& after,
                                               const CAtlArray<ANNOTATION_ID>& concerned, tagUNDOREDOTYPE type,
                                               int belowBefore, int belowAfter)
    : CUndoBitOnOnePage(page, concerned), m_nBelowBefore(belowBefore), m_nBelowAfter(belowAfter)
{
    m_Before.Copy(before);
    m_After.Copy(after);
    if (type == kGroup && document)
        FindNewGroup(document, concerned);
}

void CAnnotationsOrderedBit::FindNewGroup(CFoliosetDocument* document, const CAtlArray<ANNOTATION_ID>& concerned)
{
    if (m_Before.GetCount() == m_After.GetCount())
        return;
    const CAtlArray<ANNOTATION_ID>& shorter = m_Before.GetCount() < m_After.GetCount() ? m_Before : m_After;
    for (size_t i = 0; i < shorter.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = document->FindAnnotation(shorter[i]);
        if (!object || !CAnnotationManipulator::IsCollectionAnnotation(object))
            continue;
        CComPtr<IAnnotation4List> children = PageObjects::Query<IAnnotation4List>(object, UUID_IAnnotation4List);
        if (!children || children->GetCount() == 0 || concerned.IsEmpty())
            continue;
        // The group made by this command starts with one of the objects it joined.
        if (Holds(concerned, PageObjects::IdOf(children->GetSubAnnotationByIndex(0)))) {
            m_GroupAnnIds.insert(static_cast<uint32_t>(shorter[i]));
            break;
        }
    }
    m_AnnIds.insert(m_GroupAnnIds.begin(), m_GroupAnnIds.end());
}

// Lays the page out as 'to', fitted to the page as it is now, each of its
// objects on the side of the tool boundary it stood on in 'to' (the first
// 'below' under it) and those that came since on the side they are on,
// then deselects what of 'from' left it; false when the page refuses the
// order (the user is told), which leaves the page and its selection as they
// were.
bool CAnnotationsOrderedBit::Restore(const CAtlArray<ANNOTATION_ID>& from, const CAtlArray<ANNOTATION_ID>& to,
                                     int below)
{
    CAtlArray<ANNOTATION_ID> order, replaced;
    order.Copy(to);
    replaced.Copy(from);
    KeepListed(PageModel().get(), order, replaced);
    m_pPageController->MergeForegroundAnnotations(replaced, order);
    const HRESULT put = below < 0 ? m_pPageController->PutAnnotationOrder(order)
                                  : m_pPageController->PutAnnotationOrder(order, to, below);
    if (FAILED(put))
        return false;
    boost::shared_ptr<INotePageSelection> all = m_pPageController->GetAllUsersPageSelection();
    const std::set<ANNOTATION_ID> placed(order.GetData(), order.GetData() + order.GetCount());
    for (size_t i = 0; i < from.GetCount(); ++i) {
        if (all && placed.count(from[i]) == 0)
            all->RemoveSelection(from[i], kAllSelections);
    }
    return true;
}

bool CAnnotationsOrderedBit::Undo()
{
    if (!m_pPageController)
        return false;
    return Restore(m_After, m_Before, m_nBelowBefore);
}

bool CAnnotationsOrderedBit::Redo()
{
    if (m_Before.IsEmpty() || !m_pPageController)
        return true;
    return Restore(m_Before, m_After, m_nBelowAfter);
}

CAnnotationsErasedBit::CAnnotationsErasedBit(const boost::shared_ptr<INotePageController>& page,
                                             const CAtlArray<ANNOTATION_ID>& before,
                                             const CAtlArray<ANNOTATION_ID>& after,
                                             const CAtlArray<tagErasedAnnotationInfo>& geometryBefore,
                                             const CAtlArray<tagErasedAnnotationInfo>& geometryAfter,
                                             const CAtlArray<ANNOTATION_ID>& pageAfter,
                                             const CAtlArray<ANNOTATION_ID>& pageBefore)
    : CUndoBitOnOnePage(page, before)
{
    m_Before.Copy(before);
    m_After.Copy(after);
    m_GeometryBefore.Copy(geometryBefore);
    m_GeometryAfter.Copy(geometryAfter);
    m_PageBefore.Copy(pageBefore);
    m_PageAfter.Copy(pageAfter);
    if (m_After.IsEmpty() && m_pPageController) {
        boost::shared_ptr<INotePageSelection> all = m_pPageController->GetAllUsersPageSelection();
        for (size_t i = 0; all && i < m_Before.GetCount(); ++i)
            all->RemoveSelection(m_Before[i], kAllSelections);
    }
}

bool CAnnotationsErasedBit::Restore(const CAtlArray<ANNOTATION_ID>& from, const CAtlArray<ANNOTATION_ID>& to,
                                    const CAtlArray<ANNOTATION_ID>& replaced,
                                    const CAtlArray<tagErasedAnnotationInfo>& geometry)
{
    if (!m_pPageController)
        return true;
    CAtlArray<ANNOTATION_ID> order, leaving;
    order.Copy(to);
    leaving.Copy(replaced);
    KeepListed(PageModel().get(), order, leaving);
    boost::shared_ptr<INotePageSelection> selection =
        from.IsEmpty() ? nullptr : m_pPageController->GetPageSelectionForAnnotation(from[0]);
    m_pPageController->MergeForegroundAnnotations(leaving, order);
    // A refused order (told) leaves the page and its selection as they were.
    if (FAILED(m_pPageController->PutAnnotationsErased(order, geometry)))
        return false;
    if (selection)
        selection->UnselectAll(true);
    return true;
}

bool CAnnotationsErasedBit::GiveBack(const CAtlArray<ANNOTATION_ID>& from, const CAtlArray<ANNOTATION_ID>& brought,
                                     const CAtlArray<ANNOTATION_ID>& page,
                                     const CAtlArray<tagErasedAnnotationInfo>& geometry)
{
    if (page.IsEmpty())
        return Restore(from, brought, from, geometry);
    // The page as the erase found or left it, in one change: what comes
    // back stands in its own place and what it replaced leaves; an object
    // the erase left alone that has left the page since stays off, one that
    // came since keeps its place.
    const std::set<ANNOTATION_ID> back(brought.GetData(), brought.GetData() + brought.GetCount());
    CAtlArray<ANNOTATION_ID> replaced;
    replaced.Copy(from);
    for (size_t i = 0; i < page.GetCount(); ++i)
        if (back.count(page[i]) == 0)
            replaced.Add(page[i]);
    return Restore(from, page, replaced, geometry);
}

bool CAnnotationsErasedBit::Undo()
{
    return GiveBack(m_After, m_Before, m_PageBefore, m_GeometryBefore);
}

bool CAnnotationsErasedBit::Redo()
{
    return GiveBack(m_Before, m_After, m_PageAfter, m_GeometryAfter);
}
