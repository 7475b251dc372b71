// Contact moves on selected objects: the first move of a contact on a body
// hands the selection (or fresh copies of a cloner) to the drag-and-drop
// layer; handles resize and rotate; interactive and Flash objects get the
// move themselves.
#include "SelectedAnnotationLayer.h"

#include "AnnotationArray.h"
#include "DragDropLayer.h"
#include "IAnnotation4ActiveContent.h"
#include "IAnnotation4Table.h"
#include "IFlashAnnotation.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "UndoRedoManager.h"
#include "IWhiteboardPageLayerHost.h"
#include "NotePageController.h"
#include "PageObjectProperties.h"
#include "annotationhelper.h"

using WhiteboardPage::Contact;

namespace {

const unsigned long long kNothing = 0x1;
const unsigned long long kBody = 0x2;
const unsigned long long kResize = 0x10;
const unsigned long long kRotate = 0x20;
const unsigned long long kLink = 0x80;
const unsigned long long kInteractive = 0x200;
const unsigned long long kFlash = 0x400;
const unsigned long long kSelectedCells = 0x4000;
const unsigned long long kClonerDrag = 0x400000;
const unsigned long long kTableParts = 0x4042;

const unsigned kShift = 0x4;
const unsigned kCopyFlag = 0x100;
const tagUNDOREDOTYPE kUndoDragAndDrop = tagUNDOREDOTYPE(38);
// What StartCommand answers when it opened a new record for the pointer.
const int kNewRecord = 5;

CComPtr<IAnnotation4ActiveContent> ActiveContentOf(IUnknown* object)
{
    return PageObjects::Query<IAnnotation4ActiveContent>(object, UUID_IAnnotation4ActiveContent);
}

} // namespace

HRESULT CSelectedAnnotationLayer::OnSingleContactMove(const Context& context, Contact const& contact)
{
    if (!m_host)
        return E_FAIL;
    const POINTER_ID p = contact.pointerId;
    const PointF point(contact.x, contact.y);
    // A contact that moved is a drag, not a tap.
    m_tapPendingByPointer.SetAt(p, false);

    // A protractor that took the contact stays selected only while the
    // contact has not moved.
    auto protractor = m_protractorStateByPointer.find(p);
    if (protractor != m_protractorStateByPointer.end()) {
        const boost::shared_ptr<stAnnState> state = protractor->second;
        if (!state || point.X != state->point.X || point.Y != state->point.Y) {
            if (state) {
                if (boost::shared_ptr<INotePageSelection> set = m_host->GetSelPtrForAnnotation(state->id))
                    set->RemoveSelection(state->id, -1);
            }
            m_protractorStateByPointer.erase(protractor);
        }
    }

    CNotePageController* controller = Editing();
    CComPtr<IAnnotation4Base> object = controller ? controller->PointerIDIsManipulating(p) : nullptr;
    unsigned long long hit = kNothing;
    if (!m_hitTestByPointer.Lookup(p, hit)) {
        hit = kNothing;
        m_hitTestByPointer.SetAt(p, hit);
    }

    switch (hit) {
    case kBody:
    case kLink:
    case kClonerDrag:
        return StartSelectionDrag(context, contact, object);
    case kResize:
        OnResizeMouseMove(point, (contact.flags & kShift) != 0, p);
        return S_OK;
    case kRotate:
        if (!object)
            return E_FAIL;
        OnRotateMouseMove(point, p);
        return S_OK;
    case kInteractive:
        if (!object)
            return E_FAIL;
        if (CComPtr<IAnnotation4ActiveContent> active = ActiveContentOf(object))
            active->OnMouseMove(contact.flags, point, m_host->GetRawZoom());
        return S_OK;
    case kFlash:
        MoveFlashInput(context, contact, point);
        return S_OK;
    default:
        return E_FAIL;
    }
}

void CSelectedAnnotationLayer::MoveFlashInput(const Context& context, Contact const& contact, PointF point)
{
    const POINTER_ID p = contact.pointerId;
    if (m_widgetResizing)
        OnResizeMouseMove(point, (contact.flags & kShift) != 0, p);
    if (m_widgetDragging) {
        // The drag starts at the press; this move carries the set on.
        if (DoFlashDragDrop(p, point) && m_dragDropLayer)
            m_dragDropLayer->FollowFirstMove(context, contact);
        m_widgetDragging = false;
    }
    if (m_flashInputTarget && p == m_flashInputContact.pointerId) {
        if (CComPtr<IAnnotation4ActiveContent> active = ActiveContentOf(m_flashInputTarget))
            active->OnMouseMove(contact.flags, point, m_host->GetRawZoom());
    }
}

HRESULT CSelectedAnnotationLayer::StartSelectionDrag(const Context& context, Contact const& contact,
                                                     CComPtr<IAnnotation4Base> const& object)
{
    const POINTER_ID p = contact.pointerId;
    // Only the first move of a contact starts a drag; the drag-and-drop
    // layer carries the objects from then on.
    bool pending = false;
    if (!m_dragPendingByPointer.Lookup(p, pending) || !pending)
        return E_FAIL;
    m_dragPendingByPointer.SetAt(p, false);

    CAtlArray<ANNOTATION_ID> ids;
    const ANNOTATION_ID id = PageObjects::IdOf(object);
    if (id != -1)
        m_host->GetSelSet(id, ids);
    // The drag picks the objects up where the contact went down, and this
    // first move carries them on: the way to it is the drag's too.
    PointF pressPoint(contact.x, contact.y);
    m_pressPointByPointer.Lookup(p, pressPoint);
    const Contact press = CDragDropLayer::AtPress(contact, pressPoint);

    if (!CAnnotationManipulator::IsClonerAnnotation(object) && (contact.flags & kCopyFlag) == 0) {
        if (boost::shared_ptr<CDragDropLayer> dragDrop = m_host->DragDropLayer()) {
            dragDrop->StartDrag(context, press, ids, false);
            dragDrop->FollowFirstMove(context, contact);
        }
        return S_OK;
    }

    // A copy drag: fresh copies, neither cloners nor locked, are dragged.
    boost::shared_ptr<IFoliosetDocument> document = m_host->GetDocument();
    IUndoRedoManager* undo = document ? document->GetUndoRedoManager() : nullptr;
    const int status = undo ? undo->StartCommand(kUndoDragAndDrop, ids, p, 0) : 0;
    const bool opened = status == kNewRecord;
    boost::shared_ptr<INotePageModel> model = m_host->GetNotePageModel();
    CAnnotationArray copies;
    for (size_t i = 0; model && i < ids.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> original = model->FindInMasterList(ids[i]);
        if (!original)
            continue;
        CComPtr<IAnnotation4Base> copy =
            CAnnotationManipulator::CloneAnnotation(original, document ? document->GetTempFileManager() : nullptr);
        if (!copy)
            continue;
        copy->PutProperty(CBoolProp(PROPID_CLONER, false));
        copy->PutProperty(CLongProp(PROPID_LOCKFLAGS, 0));
        copies.Add(copy);
    }
    HRESULT result = S_OK;
    if (m_dragDropLayer) {
        // The drop closes the record this drag opened.
        if (opened)
            m_dragDropLayer->SetFinishUndoOnDrop(true, p);
        result = m_dragDropLayer->StartDragWithNewAnnotations(context, press, copies);
        m_dragDropLayer->FollowFirstMove(context, contact);
    } else if (opened) {
        undo->FinishCommand(status, p);
    }
    std::vector<ANNOTATION_ID>& made = m_cloneIdsByPointer[p];
    for (size_t i = 0; i < copies.GetCount(); ++i) {
        const ANNOTATION_ID copyId = PageObjects::IdOf(copies[i]);
        if (copyId != -1)
            made.push_back(copyId);
    }
    return result;
}

bool CSelectedAnnotationLayer::DragAndDropSelfSelectedTable(tagPOINT point, POINTER_ID)
{
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    if (!model || !m_dragDropLayer)
        return false;
    HITTEST hit;
    CComPtr<IAnnotation4Base> object = model->GetForegroundAnnotationByPoint(
        PointF(float(point.x), float(point.y)), m_host->GetRawZoom(), kTableParts, &hit, nullptr);
    CComPtr<IAnnotation4Table> table = PageObjects::Query<IAnnotation4Table>(object, UUID_IAnnotation4Table);
    if (!table)
        return false;
    const ANNOTATION_ID id = PageObjects::IdOf(object);
    bool drag = false;
    if (hit.Bits() == kSelectedCells) {
        drag = table->IsAllCellSelected();
    } else if (hit.Bits() == kBody) {
        boost::shared_ptr<INotePageSelection> everyone = m_host->GetAllUsersSelPtr();
        drag = everyone && everyone->IsSelected(id);
    }
    if (!drag)
        return false;
    CAtlArray<ANNOTATION_ID> ids;
    ids.Add(id);
    m_dragDropLayer->StartDragAndDrop(ids, CPoint(point.x, point.y));
    return true;
}

const std::vector<ANNOTATION_ID>& CSelectedAnnotationLayer::GetCloneIds(POINTER_ID pointer)
{
    return m_cloneIdsByPointer[pointer];
}
