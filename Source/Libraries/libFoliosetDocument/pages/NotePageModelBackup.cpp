// The page model's backup of its object lists and the three ways back to it,
// which the page recorder uses to record and replay a page. The backup
// holds the same objects as the page, never copies.
#include "NotePageModel.h"

#include <algorithm>
#include <set>

#include "AnnotationTypes.h"
#include "FoliosetNotifier.h"
#include "IFlashAnnotation.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "IPageListController.h"
#include "PageObjectProperties.h"
#include "annotationhelper.h"

using namespace PageObjects;

namespace {

const POINTER_ID kAllPointers = static_cast<POINTER_ID>(-1);

template <class Map>
void CopyMap(const Map& from, Map& to)
{
    to.RemoveAll();
    POSITION pos = from.GetStartPosition();
    while (pos != nullptr) {
        const typename Map::CPair* pair = from.GetNext(pos);
        to.SetAt(pair->m_key, pair->m_value);
    }
}

bool Contains(const CAtlArray<ANNOTATION_ID>& ids, ANNOTATION_ID id)
{
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        if (ids[i] == id)
            return true;
    }
    return false;
}

// Objects whose own state a delta restore must not swap back: their current
// instance stays and is announced again instead.
bool KeepsCurrentInstance(IAnnotation4Base* object)
{
    const ANNOTATION_TYPE type = object->GetAnnotationType();
    return type == ANNOTATION_FLASH || type == ANNOTATION_VIDEO || type == ANNOTATION_FLASHPANEL ||
           CAnnotationManipulator::IsTableAnnotation(object) ||
           CAnnotationManipulator::IsGraphTableAnnotation(object) ||
           CAnnotationManipulator::Is2DGraphAnnotation(object) ||
           CAnnotationManipulator::IsEquationAnnotation(object) ||
           CAnnotationManipulator::IsCollectionAnnotation(object) ||
           CAnnotationManipulator::IsChoiceOrSelectionAnnotation(object) ||
           CAnnotationManipulator::IsQuestionTextAnnotation(object);
}

}  // namespace

bool CNotePageModel::FindGuidOfId(const CGuidMap& map, ANNOTATION_ID id, CAtlString& guid)
{
    POSITION pos = map.GetStartPosition();
    while (pos != nullptr) {
        const CGuidMap::CPair* pair = map.GetNext(pos);
        if (pair->m_value == id) {
            guid = pair->m_key;
            return true;
        }
    }
    return false;
}

void CNotePageModel::BackupModel()
{
    CMasterList previousObjects;
    CGuidMap previousIds;
    CopyMap(m_BackupMasterList, previousObjects);
    CopyMap(m_BackupGuidMap, previousIds);
    m_BackupMasterList.RemoveAll();
    m_BackupGuidMap.RemoveAll();
    m_BackupForegroundList.RemoveAll();
    m_nBackupLowerLayerCount = 0;

    POSITION pos = m_MasterList.GetStartPosition();
    while (pos != nullptr) {
        const POSITION here = pos;
        const CMasterList::CPair* pair = m_MasterList.GetNext(pos);
        const ANNOTATION_ID id = static_cast<ANNOTATION_ID>(pair->m_key);
        CComPtr<IAnnotation4Base> current = pair->m_value;
        if (!CAnnotationManipulator::IsFlashOrVideoAnnotation(current)) {
            m_BackupMasterList.SetAt(pair->m_key, current);
            continue;
        }
        // A movie keeps the instance of the previous backup, so that a
        // replay does not restart it.
        CAtlString guid;
        ANNOTATION_ID oldId = -1;
        CComPtr<IAnnotation4Base> old;
        if (!FindGuidOfId(m_GuidMap.Entries(), id, guid) || !previousIds.Lookup(guid, oldId) ||
            !previousObjects.Lookup(static_cast<ULONG>(oldId), old) || old == nullptr) {
            m_BackupMasterList.SetAt(pair->m_key, current);
            continue;
        }
        RectF position;
        current->get_RawPosition(&position);
        CComPtr<IFlashAnnotation> flash = Query<IFlashAnnotation>(current, UUID_IFlashAnnotation);
        if (flash != nullptr)
            flash->UnhookControls();
        PutId(old, id);
        old->put_RawPosition(position);
        m_BackupMasterList.SetAt(pair->m_key, old);
        boost::shared_ptr<INotePageSelection> selection = AllUsersSelection();
        if (selection != nullptr && selection->IsSelected(id)) {
            selection->RemoveSelection(id, -1);
            m_MasterList.SetValueAt(here, old);
            selection->AddSelection(old, -1);
        }
    }
    CopyMap(m_GuidMap.Entries(), m_BackupGuidMap);
    m_BackupForegroundList.Copy(m_ForegroundList);
    m_nBackupLowerLayerCount = m_nLowerLayerCount;
}

HRESULT CNotePageModel::RestoreModel()
{
    if (!MayChangePage())
        return kKeptAsStored;
    // The page as backed up, with the protected layers it has now, must be
    // one a page may hold: the backed up objects may have grown since.
    size_t longest = 0;
    size_t points = CPagePointBudget::StrokePointsOf(m_pProtectedNonRepeatingPattern, longest) +
                    CPagePointBudget::StrokePointsOf(m_pProtectedRepeatingPattern, longest);
    for (size_t i = 0; i < m_BackupForegroundList.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object;
        if (m_BackupMasterList.Lookup(static_cast<ULONG>(m_BackupForegroundList[i]), object))
            points += CPagePointBudget::StrokePointsOf(object, longest);
    }
    CPagePointBudget restored;
    restored.StartAt(0);
    const HRESULT room = restored.Take(points, 0, longest, *this);
    if (FAILED(room)) {
        Refused(room);
        return room;
    }
    // The backup lists the objects that have left the page too, and one that
    // comes back goes to the side of the tool boundary it left from.
    for (size_t i = 0; i < m_ForegroundList.GetCount(); ++i)
        NoteSideLeft(m_ForegroundList[i], static_cast<int>(i) < m_nLowerLayerCount);
    std::set<ANNOTATION_ID> leftFromAbove;
    leftFromAbove.swap(m_LeftFromAbove);
    EmptyModel();
    m_LeftFromAbove.swap(leftFromAbove);
    m_MasterList.Assign(m_BackupMasterList);
    m_GuidMap.Assign(m_BackupGuidMap);
    m_ForegroundList.Copy(m_BackupForegroundList);
    m_nLowerLayerCount = m_nBackupLowerLayerCount;
    // The backup holds the objects themselves: a group that took a member
    // since comes back holding it, and the page must hear that one too.
    for (size_t i = 0; i < m_ForegroundList.GetCount(); ++i)
        RelistMembers(FindInMasterList(m_ForegroundList[i]));
    ForgetBottoms();
    m_PointBudget = restored;
    m_Changes.Note(CPageChanges::Kind::All);
    return S_OK;
}

HRESULT CNotePageModel::RestoreDelta()
{
    if (!MayChangePage())
        return kKeptAsStored;
    CFoliosetNotifier* notifier = Notifier();
    const PAGE_ID page = GetUniquePageID();
    for (size_t i = 0; i < m_BackupForegroundList.GetCount(); ++i) {
        const ANNOTATION_ID id = m_BackupForegroundList[i];
        CComPtr<IAnnotation4Base> object;
        CAtlString guid;
        if (!m_BackupMasterList.Lookup(static_cast<ULONG>(id), object) || object == nullptr ||
            !FindGuidOfId(m_BackupGuidMap, id, guid))
            continue;
        ANNOTATION_ID currentId = -1;
        if (m_GuidMap.Lookup(guid, currentId)) {
            if (!KeepsCurrentInstance(object)) {
                PutId(object, currentId);
                m_MasterList.SetAt(static_cast<ULONG>(currentId), object);
                continue;
            }
            CComPtr<IAnnotation4Base> current = FindInMasterList(currentId);
            if (current != nullptr) {
                RectF position;
                object->get_RawPosition(&position);
                current->put_RawPosition(position);
            }
            if (notifier != nullptr)
                notifier->AnnotationAdded(page, currentId, 0, false, kAllPointers, true);
            continue;
        }
        // The object left the page after the backup: bring it back. A group
        // takes the place of its members that stand on the page by themselves.
        CAtlArray<ANNOTATION_ID> members;
        if (CAnnotationManipulator::IsCollectionAnnotation(object)) {
            CComPtr<IAnnotation4List> list = ListOf(object);
            for (unsigned m = 0; list != nullptr && m < list->GetCount(); ++m) {
                CComPtr<IAnnotation4Base> member = list->GetSubAnnotationByIndex(m);
                ANNOTATION_ID memberId = IdOf(member);
                const bool placed = memberId != -1 && IsInForegroundList(memberId);
                const CComPtr<IAnnotation4Base> listed = placed ? FindInMasterList(memberId) : nullptr;
                // A place the member's id keeps that names nothing now (an
                // order given back after the page was emptied) goes first,
                // lest the member stand there too once it is listed again.
                if (placed && listed == nullptr)
                    TakeOffForeground(memberId);
                // The member itself, or one standing for it under its GUID;
                // a stroke has no GUID.
                else if (placed && listed == member)
                    members.Add(memberId);
                else if (m_GuidMap.Lookup(StringOf(member, PROPID_GUID), memberId))
                    members.Add(memberId);
            }
        }
        const ANNOTATION_ID restored = AddToMasterList(object, false);
        RelistMembers(object);
        if (!Contains(m_BackupForegroundList, restored)) {
            for (size_t m = 0; m < members.GetCount(); ++m)
                RemoveFromForeground(members[m]);
            continue;
        }
        // As one change: a page without room for the group (told) keeps its
        // members where they stand.
        if (SUCCEEDED(ExchangeInForeground(members, {{restored, kAtToolBoundary}})) && notifier != nullptr)
            notifier->AnnotationAdded(page, restored, 0, false, kAllPointers, true);
    }
    return S_OK;
}

void CNotePageModel::AddAnnotationsToBackupList()
{
    for (size_t i = 0; i < m_ForegroundList.GetCount(); ++i) {
        const ANNOTATION_ID id = m_ForegroundList[i];
        if (id == -1)
            continue;
        CComPtr<IAnnotation4Base> object = FindInMasterList(id);
        CAtlString guid;
        ANNOTATION_ID backedUp = -1;
        if (object == nullptr || !FindGuidOfId(m_GuidMap.Entries(), id, guid) ||
            m_BackupGuidMap.Lookup(guid, backedUp))
            continue;
        AddToBackupForeground(AddToBackupMasterList(object));
    }
}

ANNOTATION_ID CNotePageModel::AddToBackupMasterList(CComPtr<IAnnotation4Base> object)
{
    const ANNOTATION_ID id = IdOf(object);
    m_BackupMasterList.SetAt(static_cast<ULONG>(id), object);
    CAtlString guid;
    if (ReadString(object, PROPID_GUID, guid))
        m_BackupGuidMap.SetAt(guid, id);
    const bool holdsMembers = CAnnotationManipulator::IsCollectionAnnotation(object) ||
                              CAnnotationManipulator::IsChoiceOrSelectionAnnotation(object) ||
                              CAnnotationManipulator::IsQuestionTextAnnotation(object) ||
                              CAnnotationManipulator::IsTableAnnotation(object);
    if (!holdsMembers)
        return id;
    // Every member goes in under its own id, as a backup taken whole holds
    // it, so that restoring finds the members again.
    CComPtr<IAnnotation4List> members;
    if (CAnnotationManipulator::IsTableAnnotation(object))
        CAnnotationManipulator::GetSubAnnotationInTable(object, members);
    else
        members = ListOf(object);
    for (unsigned i = 0; members != nullptr && i < members->GetCount(); ++i) {
        CComPtr<IAnnotation4Base> member = members->GetSubAnnotationByIndex(i);
        if (member != nullptr)
            AddToBackupMasterList(member);
    }
    return id;
}

HRESULT CNotePageModel::AddToBackupForeground(ANNOTATION_ID id)
{
    if (id == -1)
        return E_INVALIDARG;
    CComPtr<IAnnotation4Base> object;
    if (!m_BackupMasterList.Lookup(static_cast<ULONG>(id), object) || object == nullptr ||
        Contains(m_BackupForegroundList, id))
        return E_FAIL;
    const size_t at = std::min(static_cast<size_t>(m_nBackupLowerLayerCount), m_BackupForegroundList.GetCount());
    m_BackupForegroundList.InsertAt(at, id);
    ++m_nBackupLowerLayerCount;
    bool cloner = false;
    if (ReadBool(object, PROPID_CLONER, cloner) && cloner) {
        object->PutProperty(CBoolProp(PROPID_CLONER, false));
        object->PutProperty(CLongProp(PROPID_LOCKFLAGS, 0));
    }
    return S_OK;
}
