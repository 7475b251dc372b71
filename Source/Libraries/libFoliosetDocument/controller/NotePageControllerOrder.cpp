// The stacking order of the page's foreground objects, and grouping and
// ungrouping; every change is announced as one reshuffle of the list.
#include "NotePageController.h"

#include <algorithm>
#include <unordered_set>

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "FoliosetDocument.h"
#include "FoliosetNotifier.h"
#include "IAnnotation4List.h"
#include "IToolManager.h"
#include "NotePageModel.h"
#include "PageObjectProperties.h"
#include "annotationhelper.h"

using namespace PageObjects;

namespace {

const tagRECT kWholePage = {0, 0, 800, 6000};
// Past the end of any group: the member is appended.
const int kAppendMember = 629145;

POINTER_ID LastReceivedPointer()
{
    return pGlobalToolManager ? pGlobalToolManager->GetLastReceivedPointerID() : POINTER_ID(-1);
}

}  // namespace

void CNotePageController::AnnounceShuffle(const CAtlArray<ANNOTATION_ID>& before, int below,
                                          const CAtlArray<ANNOTATION_ID>& given, const POINTER_ID& pointer)
{
    CAtlArray<ANNOTATION_ID> after, removed, added;
    m_pModel->GetAnnotationIDArray(after);
    ListRemovedAndAddedIDs(m_pModel.get(), before, after, removed, added);
    FireShuffled(before, below, after, removed, added, given, pointer);
}

// The undo history keeps, with the two orders, the side of the tool
// boundary each object stood on, which the lists alone do not tell.
void CNotePageController::FireShuffled(const CAtlArray<ANNOTATION_ID>& before, int below,
                                       const CAtlArray<ANNOTATION_ID>& after, const CAtlArray<ANNOTATION_ID>& removed,
                                       const CAtlArray<ANNOTATION_ID>& added, const CAtlArray<ANNOTATION_ID>& given,
                                       const POINTER_ID& pointer)
{
    const std::pair<int, int> boundaries(below, m_pModel->GetToolBoundary());
    const std::pair<int, int>* outer = m_pShuffleBoundaries;
    m_pShuffleBoundaries = &boundaries;
    m_pDocument->GetNotifier()->AnnotationsShuffled(GetUniquePageID(), before, after, removed, added, given, pointer);
    m_pShuffleBoundaries = outer;
}

bool CNotePageController::GetToolBoundariesOfShuffle(int& before, int& after)
{
    if (m_pShuffleBoundaries == nullptr)
        return false;
    before = m_pShuffleBoundaries->first;
    after = m_pShuffleBoundaries->second;
    return true;
}

HRESULT CNotePageController::DoMoveToFront(CAtlArray<ANNOTATION_ID>& ids)
{
    m_bDirty = true;
    if (!m_pModel)
        return S_OK;
    CAtlArray<ANNOTATION_ID> before;
    m_pModel->GetAnnotationIDArray(before);
    const int below = m_pModel->GetToolBoundary();
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        if (!m_pModel->IsInForegroundList(ids[i]))
            continue;
        const HRESULT moved = m_pModel->MoveInForeground(ids[i], CNotePageModel::kAtToolBoundary);
        if (FAILED(moved))
            return moved;
        RedrawAnnotation(ids[i]);
    }
    AnnounceShuffle(before, below, ids, LastReceivedPointer());
    return S_OK;
}

HRESULT CNotePageController::DoMoveToBack(CAtlArray<ANNOTATION_ID>& ids)
{
    m_bDirty = true;
    if (!m_pModel)
        return S_OK;
    CAtlArray<ANNOTATION_ID> before;
    m_pModel->GetAnnotationIDArray(before);
    const int below = m_pModel->GetToolBoundary();
    for (size_t i = ids.GetCount(); i-- > 0;) {
        if (m_pModel->GetForegroundAnnotationIndex(ids[i]) <= 0)
            continue;
        const HRESULT moved = m_pModel->MoveInForeground(ids[i], 0);
        if (FAILED(moved))
            return moved;
        RedrawAnnotation(ids[i]);
    }
    AnnounceShuffle(before, below, ids, LastReceivedPointer());
    return S_OK;
}

HRESULT CNotePageController::DoMoveForward(CAtlArray<ANNOTATION_ID>& ids, int start)
{
    if (!m_pModel)
        return S_OK;
    CAtlArray<ANNOTATION_ID> before;
    m_pModel->GetAnnotationIDArray(before);
    const int below = m_pModel->GetToolBoundary();
    for (int i = std::min(start, static_cast<int>(ids.GetCount()) - 1); i >= 0; --i) {
        const int index = m_pModel->GetForegroundAnnotationIndex(ids[i]);
        if (index < 0)
            continue;
        const HRESULT moved = m_pModel->MoveInForeground(ids[i], static_cast<unsigned int>(index + 1));
        if (FAILED(moved))
            return moved;
        RedrawAnnotation(ids[i]);
    }
    AnnounceShuffle(before, below, ids, LastReceivedPointer());
    return S_OK;
}

HRESULT CNotePageController::DoMoveBackward(CAtlArray<ANNOTATION_ID>& ids, int start)
{
    if (start < 0 || !m_pModel)
        return S_OK;
    CAtlArray<ANNOTATION_ID> before;
    m_pModel->GetAnnotationIDArray(before);
    const int below = m_pModel->GetToolBoundary();
    for (size_t i = static_cast<size_t>(start); i < ids.GetCount(); ++i) {
        const int index = m_pModel->GetForegroundAnnotationIndex(ids[i]);
        if (index <= 0)
            continue;
        const HRESULT moved = m_pModel->MoveInForeground(ids[i], static_cast<unsigned int>(index - 1));
        if (FAILED(moved))
            return moved;
        RedrawAnnotation(ids[i]);
    }
    AnnounceShuffle(before, below, ids, LastReceivedPointer());
    return S_OK;
}

HRESULT CNotePageController::ShuffleAnnotations(const CAtlArray<ANNOTATION_ID>& order,
                                                CAtlArray<ANNOTATION_ID>& before, CAtlArray<ANNOTATION_ID>& after,
                                                CAtlArray<ANNOTATION_ID>& added, CAtlArray<ANNOTATION_ID>& removed,
                                                bool keepSides, const CAtlArray<ANNOTATION_ID>& stood, int below)
{
    if (!m_pModel)
        return E_FAIL;
    m_pModel->GetAnnotationIDArray(before);
    const HRESULT applied = keepSides ? m_pModel->ApplyAnnotationIDArrayKeepingSides(order, stood, below)
                                      : m_pModel->ApplyAnnotationIDArray(order);
    if (FAILED(applied))
        return applied;
    m_pModel->GetAnnotationIDArray(after);
    ListRemovedAndAddedIDs(m_pModel.get(), before, after, removed, added);
    return S_OK;
}

HRESULT CNotePageController::PutAnnotationOrder(const CAtlArray<ANNOTATION_ID>& order,
                                                const CAtlArray<ANNOTATION_ID>& stood, int below)
{
    m_bDirty = true;
    if (!m_pModel)
        return E_FAIL;
    // An order put back (an undo, a redo, a script) keeps each object on its
    // side of the tool boundary, wherever the order lists it; an undo or a
    // redo gives each the side it stood on as the step found or left it.
    const int belowBefore = m_pModel->GetToolBoundary();
    CAtlArray<ANNOTATION_ID> before, after, added, removed;
    const HRESULT shuffled = ShuffleAnnotations(order, before, after, added, removed, true, stood, below);
    if (FAILED(shuffled))
        return shuffled;
    FireShuffled(before, belowBefore, after, removed, added, order, LastReceivedPointer());
    FireRefresh(kWholePage);
    return S_OK;
}

// Nothing groupable enters no group: an empty group object would stand on
// the page, invisible and unselectable.
HRESULT CNotePageController::DoGroup(CAtlArray<ANNOTATION_ID>& ids, CAtlArray<ANNOTATION_ID>& notGrouped,
                                     const POINTER_ID& pointer, ANNOTATION_ID& groupId)
{
    m_bDirty = true;
    groupId = -1;
    if (!m_pModel)
        return E_FAIL;
    CComPtr<IAnnotation4List> group = CreateCollectionObject(m_pDocument->GetTempFileManager());
    if (group == nullptr)
        return E_FAIL;
    const int position = ids.IsEmpty() ? -1 : m_pModel->GetForegroundAnnotationIndex(ids[0]);
    CAtlArray<ANNOTATION_ID> members;
    std::unordered_set<ANNOTATION_ID> listed;
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        // An object listed twice is one member: held twice, it would stand
        // twice on the page once ungrouped.
        if (!listed.insert(ids[i]).second)
            continue;
        CComPtr<IAnnotation4Base> object = m_pModel->FindInMasterList(ids[i]);
        if (object == nullptr)
            continue;
        if (CAnnotationManipulator::CanGroupAnnotation(object)) {
            group->InsertAnnotation(object, kAppendMember);
            members.Add(ids[i]);
        } else {
            notGrouped.Add(ids[i]);
        }
    }
    if (members.IsEmpty())
        return E_INVALIDARG;
    CComPtr<IAnnotation4Base> groupObject = Query<IAnnotation4Base>(group, UUID_IAnnotation4Base);
    const ANNOTATION_ID made = AddToMasterList(groupObject, true);
    CAtlArray<ANNOTATION_ID> before;
    m_pModel->GetAnnotationIDArray(before);
    const int below = m_pModel->GetToolBoundary();
    // The group comes on where its first member stood as its members go:
    // the page holds what it held.
    const HRESULT exchanged = m_pModel->ExchangeInForeground(members, {{made, static_cast<unsigned int>(position)}});
    if (FAILED(exchanged))
        return exchanged;
    for (size_t i = 0; i < members.GetCount(); ++i)
        RedrawAnnotation(members[i]);
    AnnounceShuffle(before, below, ids, pointer);
    groupId = made;
    return S_OK;
}

// An id the master list does not hold is no group: the model's S_FALSE for
// it is a failure here, so nothing is announced for a change never made.
HRESULT CNotePageController::UngroupForegroundAnnotation(ANNOTATION_ID group, CAtlArray<ANNOTATION_ID>& members,
                                                         const POINTER_ID& pointer)
{
    m_bDirty = true;
    if (!m_pModel || m_pModel->FindInMasterList(group) == nullptr)
        return E_INVALIDARG;
    CAtlArray<ANNOTATION_ID> before;
    m_pModel->GetAnnotationIDArray(before);
    const int below = m_pModel->GetToolBoundary();
    const HRESULT result = m_pModel->UngroupForegroundAnnotation(group, members, pointer);
    if (FAILED(result))
        return result;
    CAtlArray<ANNOTATION_ID> after, removed, added;
    m_pModel->GetAnnotationIDArray(after);
    ListRemovedAndAddedIDs(m_pModel.get(), before, after, removed, added);
    CFoliosetNotifier* notifier = m_pDocument->GetNotifier();
    FireRefresh(kWholePage);
    FireShuffled(before, below, after, removed, added, members, pointer);
    notifier->AnnotationsRemoved(GetUniquePageID(), removed);
    FireRefresh(kWholePage);
    return S_OK;
}
