// Groupable writing: strokes that one pointer writes quickly, close to each
// other and with the same pen become one group object on the page.
#include "NotePageController.h"

#include <algorithm>
#include <cstdlib>

#include "AnnProp.h"
#include "AnnotationBase.h"
#include "AnnotationFactory.h"
#include "AnnotationFancyPen.h"
#include "AtlTime.h"
#include "AutoUndoCommand.h"
#include "createorvelxmlwriter.h"
#include "FoliosetNotifier.h"
#include "IAnnotationChangeListener.h"
#include "IFoliosetDocument.h"
#include "NotePageModel.h"
#include "UndoRedoManager.h"

namespace {

const DWORD kIdleLimit = 3000;
const int kMinimumSideReach = 40;
const int kGroupVerticalReach = 10;
const int kStrokeSideReach = 20;
const int kStrokeVerticalReach = 10;
const unsigned kRenewalPeriod = 10;
const tagUNDOREDOTYPE kUndoWriting = static_cast<tagUNDOREDOTYPE>(19);

// What the object writes of itself, its own GUID left out; empty when it
// cannot write itself.
CAtlStringA WrittenWithoutGuid(IAnnotation4Base* object)
{
    CComPtr<IORVELXMLWriter> writer;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    if (!writer || FAILED(object->SaveToXML(XSAVE(0), writer, 0)))
        return CAtlStringA();
    CAtlStringA written = writer->get_output();
    if (FAILED(writer->Close()))
        return CAtlStringA();
    CStringProp guid(PROPID_GUID);
    if (object->GetProperty(&guid) == S_OK && !guid.m_value.IsEmpty())
        written.Replace(CAtlStringA(guid.m_value.GetString()).GetString(), "");
    return written;
}

// Whether two objects draw the same on the page: each writes itself the
// same but for its GUID, and what no file holds (whether it shows, a
// disguise, the information mark, an add-on's decorators) is alike.
bool DrawnAlike(IAnnotation4Base* one, IAnnotation4Base* other)
{
    const CAnnotationBase* oneBase = dynamic_cast<const CAnnotationBase*>(one);
    const CAnnotationBase* otherBase = dynamic_cast<const CAnnotationBase*>(other);
    if (!oneBase || !otherBase || oneBase->HasDecorators() || otherBase->HasDecorators())
        return false;
    if (one->IsVisible() != other->IsVisible() || one->IsDisguised() != other->IsDisguised())
        return false;
    CBoolProp oneMark(PROPID_THEMETEXT, false), otherMark(PROPID_THEMETEXT, false);
    if (one->GetProperty(&oneMark) != other->GetProperty(&otherMark) || oneMark.m_value != otherMark.m_value)
        return false;
    const CAtlStringA written = WrittenWithoutGuid(one);
    return !written.IsEmpty() && written == WrittenWithoutGuid(other);
}

CNotePageController::TickSource g_ticks = nullptr;

DWORD Now()
{
    return g_ticks ? g_ticks() : GetTickCount();
}

// The look of a stroke or a group, read with the same starting values.
struct Look {
    ULONG colour;
    LONG width;
    LONG transparency;
};

Look LookOf(IAnnotation4Base* object)
{
    CColorProp colour(PROPID_LINECOLOR, 0xFFFFFFFEu);
    CLongProp width(PROPID_LINETHICKNESS, 0);
    CLongProp transparency(PROPID_TRANSPARENCY, 0);
    object->GetProperty(&colour);
    object->GetProperty(&width);
    object->GetProperty(&transparency);
    return Look{colour.m_value, width.m_value, transparency.m_value};
}

bool SameStamp(IAnnotation4Base* group, IAnnotation4Base* stroke)
{
    CStringProp ours(PROPID_INKTEMPLATE);
    CStringProp theirs(PROPID_INKTEMPLATE);
    if (group->GetProperty(&ours) != S_OK || stroke->GetProperty(&theirs) != S_OK)
        return true;
    return ours.m_value == theirs.m_value;
}

struct Box {
    int left, top, right, bottom;
};

Box BoxOf(IAnnotation4Base* object)
{
    float left = 0, top = 0, right = 0, bottom = 0;
    object->get_RawPosition(&left, &top, &right, &bottom);
    return Box{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)};
}

// The four bounds as read: a move or resize of less than a unit is one.
struct Bounds {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Bounds& other) const
    {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
};

Bounds BoundsOf(IAnnotation4Base* object)
{
    Bounds bounds;
    object->get_RawPosition(&bounds.left, &bounds.top, &bounds.right, &bounds.bottom);
    return bounds;
}

// The group reaches sideways by the stroke's width (at least 40, or half a
// tall stroke's height) and 10 up and down; the stroke by 20 and 10.
bool IsNear(const Box& group, const Box& stroke)
{
    const int width = stroke.right - stroke.left;
    const int height = stroke.bottom - stroke.top;
    const int wider = std::max(width, kMinimumSideReach);
    const int half = static_cast<int>(height / 2.0);
    const int reach = half > wider ? half : wider;
    const Box g{group.left - reach, group.top - kGroupVerticalReach, group.right + reach,
                group.bottom + kGroupVerticalReach};
    const Box s{stroke.left - kStrokeSideReach, stroke.top - kStrokeVerticalReach, stroke.right + kStrokeSideReach,
                stroke.bottom + kStrokeVerticalReach};
    const long long across = std::min(g.right, s.right) - std::max(g.left, s.left);
    const long long down = std::min(g.bottom, s.bottom) - std::max(g.top, s.top);
    return across > 0 && down > 0 && across * down > 1;
}

CComPtr<IAnnotation4Base> AsObject(IAnnotation4List* list)
{
    CComPtr<IAnnotation4Base> object;
    if (list != nullptr)
        list->QueryInterface(UUID_IAnnotation4Base, reinterpret_cast<void**>(&object.p));
    return object;
}

} // namespace

void CNotePageController::SetTickSource(TickSource source)
{
    g_ticks = source;
}

void CNotePageController::ClearAllAutoGroups()
{
    m_AutoGroups.clear();
}

void CNotePageController::ForceGroupableWritingFinish(POINTER_ID)
{
    ClearAllAutoGroups();
}

HRESULT CNotePageController::AddGroupableWritingToPage(ANNOTATION_ID stroke, POINTER_ID pointer)
{
    m_bDirty = true;
    if (!m_pModel)
        return E_FAIL;
    CComPtr<IAnnotation4Base> object = m_pModel->FindInMasterList(stroke);
    if (object == nullptr)
        return E_FAIL;

    for (auto record = m_AutoGroups.begin(); record != m_AutoGroups.end();) {
        // Unsigned differences stay right when the tick count wraps.
        if (static_cast<DWORD>(Now() - record->second.lastUse) > kIdleLimit)
            record = m_AutoGroups.erase(record);
        else
            ++record;
    }

    const INPUT_ID input = GetInputId(pointer);
    auto found = FindGroupToJoin(object, pointer, input);
    if (found != m_AutoGroups.end())
        return JoinGroup(found->second, stroke, object, pointer);
    return StartGroup(stroke, object, pointer, input);
}

std::map<int32_t, CNotePageController::AutoGroup>::iterator
CNotePageController::FindGroupToJoin(IAnnotation4Base* stroke, POINTER_ID pointer, INPUT_ID input)
{
    const ANNOTATION_TYPE type = stroke->GetAnnotationType();
    const Look look = LookOf(stroke);
    const int32_t pointerByte = static_cast<int32_t>(static_cast<uint32_t>(pointer) & 0xFFu);
    boost::shared_ptr<INotePageSelection> everyone = GetAllUsersPageSelection();

    for (auto record = m_AutoGroups.rbegin(); record != m_AutoGroups.rend(); ++record) {
        AutoGroup& candidate = record->second;
        if (candidate.pointerByte != pointerByte || candidate.input != input || candidate.group == nullptr)
            continue;
        CComPtr<IAnnotation4Base> group = AsObject(candidate.group);
        const unsigned count = candidate.group->GetCount();
        CComPtr<IAnnotation4Base> first = candidate.group->GetSubAnnotationByIndex(0);
        CComPtr<IAnnotation4Base> onPage = count == 1 ? first : group;
        if (group == nullptr || onPage == nullptr || AnnotationIsBeingManipulated(onPage))
            continue;
        if (everyone && everyone->IsSelected(GetAnnotationIDForAnn(onPage)))
            continue;
        if (group->GetAnnotationType() != ANNOTATION_COLLECTION)
            continue;
        if (count < 1 || first == nullptr || first->GetAnnotationType() != type)
            continue;
        if (count == 1 && m_pModel->GetForegroundAnnotationIndex(first.p) == -1)
            continue;
        const Look groupLook = LookOf(group);
        if (groupLook.colour != look.colour || groupLook.width != look.width ||
            groupLook.transparency != look.transparency)
            continue;
        if (!SameStamp(group, stroke))
            continue;
        // A first stroke that was moved or resized since it was written.
        if (count == 1) {
            const Bounds before = BoundsOf(group);
            candidate.group->RecalculateBoundingRect(true);
            if (!(before == BoundsOf(group)))
                continue;
        }
        if (!IsNear(BoxOf(group), BoxOf(stroke)))
            continue;
        return std::next(record).base();
    }
    return m_AutoGroups.end();
}

HRESULT CNotePageController::JoinGroup(AutoGroup& record, ANNOTATION_ID stroke, IAnnotation4Base* object,
                                       POINTER_ID pointer)
{
    CComPtr<IAnnotation4Base> group = AsObject(record.group);
    // A stroke the page has no room for stays off it, and the user is told.
    const HRESULT room = m_pModel->CheckRoomFor(object);
    if (FAILED(room))
        return room;
    if (record.group->GetCount() == 1) {
        CComPtr<IAnnotation4Base> first = record.group->GetSubAnnotationByIndex(0);
        const ANNOTATION_ID firstId = GetAnnotationIDForAnn(first);
        const ANNOTATION_ID groupId = AddToMasterList(group, true);
        // The group takes the first stroke's place, which the page weighs as
        // one change.
        CAtlArray<ANNOTATION_ID> off;
        off.Add(firstId);
        const HRESULT exchange = m_pModel->CheckExchange(off, {{groupId, CNotePageModel::kAtToolBoundary}});
        if (FAILED(exchange))
            return exchange;
        RemoveFromForeground(firstId, pointer);
        const HRESULT promoted = AddToForeground(groupId, CNotePageModel::kAtToolBoundary, nullptr, pointer);
        if (FAILED(promoted)) {
            // Never for room: the stroke goes back rather than vanish.
            if (SUCCEEDED(AddToForeground(firstId, CNotePageModel::kAtToolBoundary, nullptr, pointer)))
                RedrawAnnotation(firstId);
            return promoted;
        }
    }
    // The group on the page takes the stroke's room as it takes the stroke.
    const HRESULT joined = record.group->InsertAnnotation(object, -1);
    if (IAnnotationChangeListener::IsRefusal(joined))
        return joined;
    // A stroke the group refuses stays on the page by itself rather than
    // vanish from it.
    if (joined != S_OK) {
        const HRESULT alone = AddToForeground(stroke, CNotePageModel::kAtToolBoundary, nullptr, pointer);
        if (FAILED(alone))
            return alone;
        RedrawAnnotation(stroke);
        m_pDocument->GetNotifier()->UserAnnotationCreated(GetUniquePageID(), stroke);
        return S_OK;
    }
    m_pModel->NoteGeometryChanged(GetAnnotationIDForAnn(group));
    RedrawAnnotation(stroke);
    CFoliosetNotifier* notifier = m_pDocument->GetNotifier();
    notifier->UserAnnotationCreated(GetUniquePageID(), -1);
    notifier->UserAnnotationCreated(GetUniquePageID(), stroke);
    record.lastUse = Now();

    // The stroke is on the page: a renewal the page refuses leaves the old
    // group holding it.
    if (record.group->GetCount() % kRenewalPeriod != 0)
        return S_OK;
    CAutoUndoCommand command(m_pDocument, kUndoWriting, pointer, 0);
    CComPtr<IAnnotation4List> renewed = CreateCollectionObject(m_pDocument->GetTempFileManager());
    if (renewed == nullptr)
        return S_OK;
    for (unsigned i = 0; i < record.group->GetCount(); ++i)
        renewed->InsertAnnotation(record.group->GetSubAnnotationByIndex(i), -1);
    const ANNOTATION_ID groupId = GetAnnotationIDForAnn(group);
    const ANNOTATION_ID renewedId = AddToMasterList(AsObject(renewed), true);
    // The renewed group takes the old one's place, weighed as one change:
    // should the page refuse it, the old one keeps the strokes.
    CAtlArray<ANNOTATION_ID> off;
    off.Add(groupId);
    if (FAILED(m_pModel->CheckExchange(off, {{renewedId, CNotePageModel::kAtToolBoundary}})))
        return S_OK;
    // Renewed in the old one's place and drawn alike, the group shows what
    // the screen shows already: its area, as large as the writing, is not
    // repainted from everything beneath it.
    const int place = m_pModel->GetForegroundAnnotationIndex(groupId);
    const bool alike = DrawnAlike(group, AsObject(renewed));
    TakeOffForeground(groupId, pointer, false);
    if (FAILED(PutInForeground(CAtlArray<ANNOTATION_ID>(), renewedId, CNotePageModel::kAtToolBoundary, nullptr,
                               pointer, false))) {
        // Back or not, its area shows what the page holds.
        const HRESULT back = AddToForeground(groupId, CNotePageModel::kAtToolBoundary, nullptr, pointer);
        if (FAILED(back))
            RedrawAnnotation(groupId);
        return S_OK;
    }
    if (!alike || m_pModel->GetForegroundAnnotationIndex(renewedId) != place) {
        RedrawAnnotation(groupId);
        RedrawAnnotation(renewedId);
    }
    record.group = renewed;
    return S_OK;
}

HRESULT CNotePageController::StartGroup(ANNOTATION_ID stroke, IAnnotation4Base* object, POINTER_ID pointer,
                                        INPUT_ID input)
{
    CUndoRedoManager* undo = m_pDocument->GetUndoRedoManager();
    const int command = undo ? undo->StartCommand(kUndoWriting, pointer, 0, CAtlString()) : 0;

    CComPtr<IAnnotation4List> holder = CreateCollectionObject(m_pDocument->GetTempFileManager());
    if (holder != nullptr)
        holder->InsertAnnotation(object, -1);
    int32_t slot = static_cast<int32_t>(m_AutoGroups.size());
    while (m_AutoGroups.count(slot) != 0)
        ++slot;
    AutoGroup& record = m_AutoGroups[slot];
    record.lastUse = Now();
    record.pointerByte = static_cast<int32_t>(static_cast<uint32_t>(pointer) & 0xFFu);
    record.input = input;
    record.group = holder;

    // A stroke the page refuses (the user is told) starts no group, and is
    // announced as made nowhere.
    const HRESULT added = AddToForeground(stroke, CNotePageModel::kAtToolBoundary, nullptr, pointer);
    if (SUCCEEDED(added)) {
        RedrawAnnotation(stroke);
        m_pDocument->GetNotifier()->UserAnnotationCreated(GetUniquePageID(), stroke);
    } else {
        m_AutoGroups.erase(slot);
    }
    if (undo)
        undo->FinishCommand(command, pointer);
    return added;
}
