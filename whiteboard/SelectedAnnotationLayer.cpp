#include "SelectedAnnotationLayer.h"

#include <boost/bind/bind.hpp>

#include "FoliosetNotifier.h"
#include "GenPtr.h"
#include "IDragAndDropHostComponent.h"
#include "IFlashAnnotation.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "IToolManager.h"
#include "IWhiteboardPageLayerHost.h"
#include "IWindowControlHostComponent.h"
#include "NotePageController.h"
#include "NotePageSelection.h"
#include "PageObjectProperties.h"
#include "RectangleSelectionLayer.h"
#include "annotationhelper.h"

using namespace boost::placeholders;

namespace {

// The order in which the window-control listeners are registered and kept.
enum WindowListener { kResizeStart, kResizeStop, kClose, kDragStart, kDragStop, kProtected, kWindowListeners };

IWindowControlHostComponent* WindowControls()
{
    return CGenPtr<IWindowControlHostComponent>(CAtlString(WINDOW_CONTROL_HOST_GUID)).get();
}

IDragAndDropHostComponent* DragAndDrop()
{
    return CGenPtr<IDragAndDropHostComponent>(CAtlString(DRAG_AND_DROP_HOST_GUID)).get();
}

int TypeOfInput(INPUT_ID input)
{
    return (static_cast<uint32_t>(input) >> 8) & 0xFFu;
}

} // namespace

CSelectedAnnotationLayer::CSelectedAnnotationLayer(
    boost::shared_ptr<CRectangleSelectionLayer> const& rectangleSelection, boost::shared_ptr<IToolManager> const& tools,
    IDocumentUIState* uiState, IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next,
    bool studentMode)
    : CPageLayer(L"CSelectedAnnotationLayer", host, next), m_rectangleSelectionLayer(rectangleSelection),
      m_savedLineEndDirection(0), m_documentUIState(uiState), m_toolManager(tools), m_dragDropLayer(nullptr),
      m_manipulationStartPoint(0.0f, 0.0f), m_resizeAspectRatio(-1.0f), m_resizeMovedFar(false),
      m_keepAspectRatio(false), m_widgetResizing(false), m_flashDownPoint{0, 0}, m_widgetDragTarget(-1),
      m_widgetDragging(false), m_lastDownPoint(0.0f, 0.0f), m_dndListenerId(-99), m_alignmentSnapped(false),
      m_rightClickHitTest(false), m_alignmentClipRect(0, 0, 0, 0), m_alignmentGuidesShown(false),
      m_studentMode(studentMode), m_currentPointerID(-1), m_lastUpPointerID(-1), m_listenerCount(0)
{
    // The mouse starts with nothing hit.
    m_hitTestByPointer.SetAt(0, HITTEST_NOTHING);
    m_flashInputContact.pointerId = -1;
    // -1 marks a listener that was never registered: id 0 is a real id of
    // the bridge, which must not be removed for a listener we never added.
    for (int& id : m_windowControlListenerIds)
        id = -1;
}

CSelectedAnnotationLayer::~CSelectedAnnotationLayer()
{
    removeWindowControlListeners();
    if (m_dndListenerId >= 0) {
        if (IDragAndDropHostComponent* service = DragAndDrop())
            service->removeDoDragDropListener(m_dndListenerId);
    }
}

void CSelectedAnnotationLayer::SetDragDropLayer(CDragDropLayer* layer)
{
    m_dragDropLayer = layer;
}

// --- The Flash bridge ---------------------------------------------------------

void CSelectedAnnotationLayer::addWindowControlListeners()
{
    ++m_listenerCount;
    if (!WindowControls())
        return;
    // The service is looked up afresh for each listener, as it may go.
    if (IWindowControlHostComponent* service = WindowControls())
        m_windowControlListenerIds[kResizeStart] = service->addonDragResizeStartListener(
            boost::bind(&CSelectedAnnotationLayer::OnWndDragResizeStart, this, _1));
    if (IWindowControlHostComponent* service = WindowControls())
        m_windowControlListenerIds[kResizeStop] = service->addonDragResizeStopListener(
            boost::bind(&CSelectedAnnotationLayer::OnWndDragResizeStop, this, _1));
    if (IWindowControlHostComponent* service = WindowControls())
        m_windowControlListenerIds[kClose] = service->addonCloseListener(
            boost::bind(&CSelectedAnnotationLayer::OnWndClose, this, _1));
    if (IWindowControlHostComponent* service = WindowControls())
        m_windowControlListenerIds[kDragStart] = service->addonDragStartListener(
            boost::bind(&CSelectedAnnotationLayer::OnWndDragStart, this, _1));
    if (IWindowControlHostComponent* service = WindowControls())
        m_windowControlListenerIds[kDragStop] = service->addonDragStopListener(
            boost::bind(&CSelectedAnnotationLayer::OnWndDragStop, this, _1));
    if (IWindowControlHostComponent* service = WindowControls())
        m_windowControlListenerIds[kProtected] = service->addonProtectedListener(
            boost::bind(&CSelectedAnnotationLayer::OnWndProtected, this, _1, _2, _3, _4, _5, _6));
}

void CSelectedAnnotationLayer::addDndListeners()
{
    ++m_listenerCount;
    if (IDragAndDropHostComponent* service = DragAndDrop())
        m_dndListenerId = service->addDoDragDropListener(
            boost::bind(&CSelectedAnnotationLayer::doDragDrop, this, _1, _2, _3));
}

void CSelectedAnnotationLayer::removeWindowControlListeners()
{
    IWindowControlHostComponent* service = WindowControls();
    if (!service)
        return;
    const int* ids = m_windowControlListenerIds;
    if (ids[kResizeStart] >= 0)
        service->removeonDragResizeStartListener(ids[kResizeStart]);
    if (ids[kResizeStop] >= 0)
        service->removeonDragResizeStopListener(ids[kResizeStop]);
    if (ids[kClose] >= 0)
        service->removeonCloseListener(ids[kClose]);
    if (ids[kDragStart] >= 0)
        service->removeonDragStartListener(ids[kDragStart]);
    if (ids[kDragStop] >= 0)
        service->removeonDragStopListener(ids[kDragStop]);
    if (ids[kProtected] >= 0)
        service->removeonProtectedListener(ids[kProtected]);
}

// --- Small helpers --------------------------------------------------------------

CNotePageController* CSelectedAnnotationLayer::Editing() const
{
    boost::shared_ptr<INotePageController> controller = m_host ? m_host->GetNotePageController() : nullptr;
    return dynamic_cast<CNotePageController*>(controller.get());
}

CFoliosetNotifier* CSelectedAnnotationLayer::Notifier() const
{
    boost::shared_ptr<IFoliosetDocument> document = m_host ? m_host->GetDocument() : nullptr;
    return document ? document->GetNotifier() : nullptr;
}

PAGE_ID CSelectedAnnotationLayer::PageId() const
{
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    return model ? model->GetUniquePageID() : PAGE_ID();
}

boost::shared_ptr<INotePageSelection> CSelectedAnnotationLayer::SetOf(SELECTION_ID set) const
{
    if (!m_host)
        return boost::shared_ptr<INotePageSelection>();
    // Set -1 is the selection of all users.
    return set == -1 ? m_host->GetAllUsersSelPtr() : m_host->GetSelPtrForSet(set);
}

// --- Selections -------------------------------------------------------------------

boost::shared_ptr<INotePageSelection> CSelectedAnnotationLayer::GetSelPtr()
{
    boost::shared_ptr<INotePageController> controller = m_host ? m_host->GetNotePageController() : nullptr;
    return controller ? controller->GetPageSelection(m_currentPointerID) : boost::shared_ptr<INotePageSelection>();
}

SELECTION_ID CSelectedAnnotationLayer::GetSelectionID(POINTER_ID pointer) const
{
    auto entry = m_selectionIdByPointer.find(pointer);
    return entry == m_selectionIdByPointer.end() ? -1 : entry->second;
}

void CSelectedAnnotationLayer::AddSelection(IAnnotation4Base* object, POINTER_ID pointer)
{
    boost::shared_ptr<INotePageSelection> selection = m_host ? m_host->GetSelPtr(pointer) : nullptr;
    if (selection)
        selection->AddSelection(object, -1);
}

void CSelectedAnnotationLayer::UnselectAllSelections(POINTER_ID pointer)
{
    if (!m_host)
        return;
    boost::shared_ptr<INotePageSelection> selection =
        pointer == -1 ? m_host->GetAllUsersSelPtr() : m_host->GetSelPtr(pointer);
    if (selection)
        selection->UnselectAll(true);
}

void CSelectedAnnotationLayer::RecordManipulatingSelectionSet(SELECTION_ID set, POINTER_ID pointer)
{
    if (set == -1 || pointer == -1)
        return;
    if (CNotePageController* controller = Editing())
        controller->SetSelectionBeingManipulated(set, pointer);
}

void CSelectedAnnotationLayer::ClearManipulatingSelectionSet(SELECTION_ID set)
{
    if (set == -1)
        return;
    if (CNotePageController* controller = Editing())
        controller->ClearSelectionBeingManipulated(set);
}

void CSelectedAnnotationLayer::CleanUpMapsForPointerID(POINTER_ID pointer)
{
    m_tapPendingByPointer.RemoveKey(pointer);
    m_cloneIdsByPointer.erase(pointer);
    m_hitTestByPointer.RemoveKey(pointer);
    if (CNotePageController* controller = Editing())
        controller->ClearAnnotationBeingManipulated(pointer);
    m_startBoundsByPointer.RemoveKey(pointer);
    m_startRotationByPointer.RemoveKey(pointer);
    m_selectionRotationsByPointer.RemoveKey(pointer);
    m_selectionPositionsByPointer.RemoveKey(pointer);
    m_dragPendingByPointer.RemoveKey(pointer);
    m_pressPointByPointer.RemoveKey(pointer);
    m_interactionTypeByPointer.RemoveKey(pointer);
    m_savedPropertyByPointer.erase(pointer);
    m_savedSecondPropertyByPointer.erase(pointer);
    m_selectionIdByPointer.erase(pointer);
    m_rotationIdsByPointer.erase(pointer);
}

uint32_t CSelectedAnnotationLayer::GetSelectionBoxColor(INPUT_ID input, const selectionSetIndex& index, bool single)
{
    if (single)
        return 0xFF0000FFu;
    static const uint32_t mouse[3] = {0xFFCD41F0u, 0xFFD74BF0u, 0xFFFF55EBu};
    static const uint32_t finger[3] = {0xFF233CE1u, 0xFF0064FFu, 0xFF0096FFu};
    static const uint32_t pen[3] = {0xFF006937u, 0xFF00AA46u, 0xFF00DC00u};
    static const uint32_t other[3] = {0xFFC35500u, 0xFFDC6400u, 0xFFFF9B00u};
    const uint32_t* shades = other;
    uint32_t counter = index.counters[3];
    switch (TypeOfInput(input)) {
    case 0:
        shades = mouse;
        counter = index.counters[2];
        break;
    case 1:
        shades = finger;
        counter = index.counters[0];
        break;
    case 2:
        shades = pen;
        counter = index.counters[1];
        break;
    default:
        break;
    }
    return shades[counter < 2 ? counter : 2];
}

bool CSelectedAnnotationLayer::SelectionContainsQuestionAnnotations()
{
    boost::shared_ptr<INotePageSelection> set = SetOf(GetSelectionID(m_currentPointerID));
    if (!set)
        return false;
    for (unsigned i = 0; i < set->GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = set->GetAt(i);
        if (!object)
            continue;
        if (CAnnotationManipulator::IsTeacherEditableDecoratedTextAnnotation(object) ||
            CAnnotationManipulator::IsAnnotationStudentsUseToRespond(object) ||
            object->GetAnnotationType() == ANNOTATION_FLASHPANEL)
            return true;
    }
    return false;
}

// --- The chain ----------------------------------------------------------------------

void CSelectedAnnotationLayer::OnCurrentToolChanged(TOOL tool, POINTER_ID pointer)
{
    CPageLayer::OnCurrentToolChanged(tool, pointer);
    if (tool == TOOL_ERASER || tool == TOOL_FILL)
        UnselectAllSelections(pointer);
}

bool CSelectedAnnotationLayer::OnOverrideUndo()
{
    return m_nextLayer ? m_nextLayer->OnOverrideUndo() : false;
}

bool CSelectedAnnotationLayer::OnOverrideRedo()
{
    return m_nextLayer ? m_nextLayer->OnOverrideRedo() : false;
}

// --- State ------------------------------------------------------------------------------

unsigned long long CSelectedAnnotationLayer::GetHitTest(POINTER_ID pointer) const
{
    unsigned long long hit = HITTEST_NOTHING;
    m_hitTestByPointer.Lookup(pointer, hit);
    return hit;
}

bool CSelectedAnnotationLayer::IsDragPending(POINTER_ID pointer) const
{
    bool pending = false;
    m_dragPendingByPointer.Lookup(pointer, pending);
    return pending;
}

bool CSelectedAnnotationLayer::IsTapPending(POINTER_ID pointer) const
{
    bool pending = false;
    m_tapPendingByPointer.Lookup(pointer, pending);
    return pending;
}

tagINTERACTION_TYPE CSelectedAnnotationLayer::GetInteractionType(POINTER_ID pointer) const
{
    tagINTERACTION_TYPE type = INTERACTION_TYPE_NONE;
    m_interactionTypeByPointer.Lookup(pointer, type);
    return type;
}

// --- Selection search helpers --------------------------------------------------------

bool FindAnnotationInSelectionSetMeetingCriteria(const AnnotationCriterion& criterion,
                                                 const boost::shared_ptr<INotePageSelection>& selection,
                                                 CComPtr<IAnnotation4Base>& object)
{
    if (!selection)
        return false;
    for (unsigned i = 0; i < selection->GetCount(); ++i) {
        object = selection->GetAt(i);
        if (criterion(object))
            return true;
    }
    return false;
}

bool FindSelectionMeetingAnnotationCriteria(const AnnotationCriterion& criterion, INotePageController* controller,
                                            boost::shared_ptr<INotePageSelection>& selection,
                                            CComPtr<IAnnotation4Base>& object)
{
    CNotePageController* editing = dynamic_cast<CNotePageController*>(controller);
    if (editing) {
        POINTER_ID pointer = -1;
        INPUT_ID input = -1;
        if (pGlobalToolManager)
            pGlobalToolManager->GetLastMouseEventInfo(pointer, input);
        if (input != -1) {
            for (SELECTION_ID set : editing->FindSelectionSets(input)) {
                boost::shared_ptr<INotePageSelection> candidate = editing->GetPageSelectionForSet(set);
                if (candidate && FindAnnotationInSelectionSetMeetingCriteria(criterion, candidate, object)) {
                    selection = candidate;
                    return true;
                }
            }
        }
    }
    if (controller) {
        boost::shared_ptr<INotePageSelection> everyone = controller->GetAllUsersPageSelection();
        if (everyone && FindAnnotationInSelectionSetMeetingCriteria(criterion, everyone, object)) {
            selection = everyone;
            return true;
        }
    }
    selection.reset();
    object.Release();
    return false;
}

bool IsFileBasedAnnotation(IAnnotation4Base* object)
{
    return PageObjects::Query<IUnknown>(object, UUID_IFileBasedAnnotation) != nullptr;
}
