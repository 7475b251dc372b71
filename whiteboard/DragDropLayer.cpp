/*
 * Moves groups of objects with a pointer, can snap them to other objects and the page centre, and
 * draws the pictures and guides that go with a drag. Each pointer has a DraggingInfo in
 * m_dragContexts, made on first request, and an empty id list there means that no drag is running
 * for it. StartDragAndDrop fills the record, OnSingleContactMove feeds later points to dragToPoint
 * or gives the drag to the system, and CancelDragAndDrop undoes it. Groups made for a drag are
 * also drawn into a picture, and their non-Flash objects are held aside meanwhile.
 */
#include "DragDropLayer.h"

#include "Alignment.h"
#include "AnnProp.h"
#include "FoliosetNotifier.h"
#include "IDocumentUIState.h"
#include "IFlashAnnotation.h"
#include "IFoliosetAssessmentXml.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "INotePageSelection.h"
#include "IWhiteboardPageLayerHost.h"
#include "PageObjectProperties.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"
#include "SDImage.h"
#include "annotationhelper.h"

namespace {

const float kPageCentreX = 400.0f;
// Objects that the model places with index -1 go on top of the ordinary
// objects.
const unsigned kOnTopOfPage = 0xFFFFFFFFu;

bool IsFlash(IAnnotation4Base* object)
{
    return PageObjects::Query<IFlashAnnotation>(object, UUID_IFlashAnnotation) != nullptr;
}

} // namespace

CDragDropLayer::CDragDropLayer(boost::shared_ptr<IToolManager> const& tools, IDocumentUIState* uiState,
                               IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next,
                               bool layerFlag)
    : CPageLayer(L"CDragDropLayer", host, next), m_toolManager(tools), m_uiState(uiState), m_layerFlag(layerFlag),
      m_feedbackImagePos(0, 0), m_osDragPointer(-1)
{
}

CDragDropLayer::~CDragDropLayer() = default;

// --- Helpers ------------------------------------------------------------------

CFoliosetNotifier* CDragDropLayer::Notifier() const
{
    boost::shared_ptr<IFoliosetDocument> document = m_host ? m_host->GetDocument() : nullptr;
    return document ? document->GetNotifier() : nullptr;
}

PAGE_ID CDragDropLayer::PageId() const
{
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    return model ? model->GetUniquePageID() : PAGE_ID();
}

float CDragDropLayer::PageCentreY() const
{
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    return model ? model->GetPageHeight() * 0.5f : 0.0f;
}

bool CDragDropLayer::Snapping() const
{
    return m_uiState && m_uiState->Snap();
}

bool CDragDropLayer::Guides() const
{
    return m_uiState && m_uiState->ShowGuides();
}

void CDragDropLayer::FireRefresh(const CRect& area)
{
    if (CFoliosetNotifier* notifier = Notifier())
        notifier->RefreshScreen(PageId(), area);
}

void CDragDropLayer::FirePageChanged()
{
    if (CFoliosetNotifier* notifier = Notifier())
        notifier->PageRectInvalidated(PageId(), nullptr);
}

// Needs a non-null m_host, which dragToPoint checks first. For a connected object that is
// selected, the area grows to cover its connections too, so that they are repainted along with the
// object.
CRect CDragDropLayer::DragRedrawArea(IAnnotation4Base* object, ANNOTATION_ID id)
{
    const float zoom = m_host->GetRawZoom();
    CRect area = object->get_RedrawRect(true, zoom);
    if (!CAnnotationManipulator::IsConnected(object))
        return area;
    boost::shared_ptr<INotePageSelection> everyone = m_host->GetAllUsersSelPtr();
    if (!everyone || !everyone->IsSelected(id))
        return area;
    CAnnotationArray connections;
    CAnnotationManipulator::GetConnections(object, connections);
    for (size_t i = 0; i < connections.GetCount(); ++i)
        if (connections[i]) {
            const CRect more = connections[i]->get_RedrawRect(true, zoom);
            area.UnionRect(&area, &more);
        }
    return area;
}

// --- Starting and cancelling drags ------------------------------------------

void CDragDropLayer::StartDragAndDrop(POINTER_ID pointer, CAtlArray<ANNOTATION_ID>& ids, CPoint point, bool,
                                      bool createdForDrag)
{
    // The record may still hold an earlier drag of this pointer, so it is cleared before anything
    // is filled in.
    DraggingInfo& info = GetDragContext(pointer);
    info.Clear();
    info.guidesActive = false;
    info.guideAreaValid = false;
    info.startPoint = point;
    info.currentPoint = point;
    info.reportEvents = true;
    info.createdForDrag = createdForDrag;

    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    for (size_t i = 0; model && i < ids.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = model->FindInMasterList(ids[i]);
        // An id the model does not know is left out of both lists, so annotations and ids keep
        // matching positions.
        if (!object)
            continue;
        info.annotations.Add(object);
        info.ids.Add(ids[i]);
        RectF raw;
        object->get_RawPosition(&raw);
        info.startRects[ids[i]] = raw;
    }

    // Two grab points are kept. hotSpot is measured from the integer bounding rectangle and places
    // the drag picture; grabOffset is measured from the tight float rectangle and places the
    // objects. A press at (150, 120) on a group whose tight corner is (100, 100) gives a
    // grabOffset of (50, 20).
    const CRect bounds = info.annotations.GetArrayBoundingRect();
    info.hotSpot = CSize(point.x - bounds.left, point.y - bounds.top);
    info.groupRect = info.annotations.GetTightArrayBoundingRectF();
    info.grabOffset = PointF(point.x - info.groupRect.X, point.y - info.groupRect.Y);
    info.groupPosition = PointF(info.groupRect.X, info.groupRect.Y);

    // The foreground objects that are not dragged become the targets that dragToPoint snaps to.
    // The list is built here, at the start of the drag, and not on each move.
    const unsigned count = model ? model->GetForegroundAnnotationCount() : 0;
    for (unsigned i = 0; i < count; ++i) {
        CComPtr<IAnnotation4Base> object = model->GetForegroundAnnotationByIndex(i);
        if (!object)
            continue;
        bool dragged = false;
        for (size_t d = 0; d < info.annotations.GetCount() && !dragged; ++d)
            dragged = info.annotations[d] == object;
        if (!dragged)
            info.targets.Add(object);
    }

    if (CFoliosetNotifier* notifier = Notifier())
        notifier->DndStart(PageId(), info.pointerId, info.currentPoint, info.ids);
}

void CDragDropLayer::StartDragAndDrop(CAtlArray<ANNOTATION_ID>& ids, CPoint point)
{
    StartDragAndDrop(0, ids, point, false, false);
}

bool CDragDropLayer::StartDrag(const Context&, Contact const& contact, CAtlArray<ANNOTATION_ID>& ids,
                               bool createdForDrag)
{
    StartDragAndDrop(contact.pointerId, ids, CPoint(int(contact.x), int(contact.y)), true, createdForDrag);
    return true;
}

HRESULT CDragDropLayer::StartDragWithNewAnnotations(const Context& context, Contact const& contact,
                                                    CAnnotationArray& objects)
{
    CAtlArray<ANNOTATION_ID> ids;
    boost::shared_ptr<INotePageController> controller = m_host ? m_host->GetNotePageController() : nullptr;
    for (size_t i = 0; controller && i < objects.GetCount(); ++i) {
        // The master list comes first, since the foreground call takes the id it returns and
        // StartDragAndDrop looks the objects up there.
        const ANNOTATION_ID id = controller->AddToMasterList(objects[i], true);
        // What the page refuses (told) is not dragged.
        if (SUCCEEDED(controller->AddToForeground(id, kOnTopOfPage, nullptr, contact.pointerId)))
            ids.Add(id);
    }
    StartDrag(context, contact, ids, true);
    // This has to follow StartDrag, which fills the record whose ids and objects are drawn and
    // held aside.
    MakeDraggingAnnotationsTransparent(GetDragContext(contact.pointerId));
    return S_OK;
}

HRESULT CDragDropLayer::StartDragWithStandIns(const Context& context, Contact const& contact, CAnnotationArray& objects)
{
    CAtlArray<ANNOTATION_ID> ids;
    boost::shared_ptr<INotePageController> controller = m_host ? m_host->GetNotePageController() : nullptr;
    for (size_t i = 0; controller && i < objects.GetCount(); ++i)
        ids.Add(controller->AddToMasterList(objects[i], true));
    StartDrag(context, contact, ids, true);
    DraggingInfo& info = GetDragContext(contact.pointerId);
    // Set after StartDrag because that clears the record; the flag later keeps
    // RestoreDraggingAnnotationsTransparency from putting these objects on the page.
    info.standsIn = true;
    MakeDraggingAnnotationsTransparent(info);
    return S_OK;
}

CDragDropLayer::Contact CDragDropLayer::AtPress(Contact const& move, PointF press)
{
    Contact contact = move;
    contact.x = press.X;
    contact.y = press.Y;
    return contact;
}

void CDragDropLayer::FollowFirstMove(const Context& context, Contact const& move)
{
    // The layer that started the drag took the move: later ones come here
    // down the chain, this one only by hand.
    OnSingleContactMove(context, move);
}

void CDragDropLayer::CancelDragAndDrop(Contact const& contact)
{
    DraggingInfo& info = GetDragContext(contact.pointerId);
    for (size_t i = 0; m_host && i < info.annotations.GetCount(); ++i)
        m_host->InvalidateAnnotation(info.annotations[i]);
    // Objects made for the drag have no earlier place to return to, so they are taken off the page
    // and, where the document has XML, deleted from that too.
    if (info.createdForDrag) {
        boost::shared_ptr<INotePageController> controller = m_host ? m_host->GetNotePageController() : nullptr;
        boost::shared_ptr<IFoliosetDocument> document = m_host ? m_host->GetDocument() : nullptr;
        boost::shared_ptr<IFoliosetAssessmentXml> xml = document ? document->GetXml() : nullptr;
        for (size_t i = 0; controller && i < info.ids.GetCount(); ++i) {
            controller->RemoveFromForeground(info.ids[i], POINTER_ID(-1));
            if (xml)
                xml->deleteAnnotation(info.ids[i], m_host->GetNotePageModel(), document.get());
        }
    } else if (!info.ids.IsEmpty()) {
        // The page's own objects go back where they were, silently, as a
        // refused drop leaves them: nothing else records the in-place moves.
        info.reportEvents = false;
        dragToPoint(info, info.currentPoint, info.startPoint);
        info.currentPoint = info.startPoint;
        // The move back can itself leave guides on screen, so their area is repainted before the
        // flags are dropped.
        if (info.guideAreaValid)
            FireRefresh(info.guideArea);
        info.guidesActive = false;
        info.guideAreaValid = false;
    }
    info.Clear();
    info.createdForDrag = false;
}

// --- Queries ------------------------------------------------------------------

CDragDropLayer::DraggingInfo& CDragDropLayer::GetDragContext(POINTER_ID pointer)
{
    auto found = m_dragContexts.find(pointer);
    if (found != m_dragContexts.end())
        return found->second;
    // Indexing adds the record, so even a question about a pointer leaves an empty one behind, as
    // IsMouseDragInProgress does for the mouse.
    DraggingInfo& info = m_dragContexts[pointer];
    info.pointerId = pointer;
    return info;
}

bool CDragDropLayer::IsMouseDragInProgress()
{
    return !GetDragContext(0).annotations.IsEmpty();
}

CAtlArray<ANNOTATION_ID>* CDragDropLayer::GetIDsOfDraggedAnnotations()
{
    // The mouse comes first, then whichever other pointer with a drag is met first. With no drag
    // at all the answer is the mouse's empty list, not null.
    DraggingInfo& mouse = GetDragContext(0);
    if (!mouse.ids.IsEmpty())
        return &mouse.ids;
    for (auto& entry : m_dragContexts)
        if (!entry.second.ids.IsEmpty())
            return &entry.second.ids;
    return &mouse.ids;
}

bool CDragDropLayer::IsClonerAnnotation(ANNOTATION_ID id)
{
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    if (!model)
        return false;
    const int index = model->GetForegroundAnnotationIndex(id);
    if (index < 0)
        return false;
    bool cloner = false;
    return PageObjects::ReadBool(model->GetForegroundAnnotationByIndex(unsigned(index)), PROPID_CLONER, cloner) &&
           cloner;
}

// --- Moving the group ---------------------------------------------------------

void CDragDropLayer::dragToPoint(DraggingInfo& info, CPoint from, tagPOINT to)
{
    if (from == to || !m_host)
        return;
    const float w = info.groupRect.Width, h = info.groupRect.Height;
    // The free position is worked out afresh from the pointer and compared with groupPosition,
    // which holds the snapped one, so snapping does not build up an error. With a grabOffset of
    // (50, 20) and the group at (100, 100), a pointer at (170, 130) gives (120, 110). If snapping
    // adds -2 to x, the objects move by (18, 10); at (171, 130) without snapping they then move by
    // 3, to 121.
    const float left = to.x - info.grabOffset.X, top = to.y - info.grabOffset.Y;
    float sdx = 0.0f, sdy = 0.0f;
    SnapToAnnotations(info.partners, info.targets, false, true, true, true, info.guidesActive, left, top, left + w,
                      top + h, left + w / 2, top + h / 2, sdx, sdy, Snapping(), Guides(), Guides(), kPageCentreX,
                      PageCentreY());
    const float dx = left + sdx - info.groupPosition.X, dy = top + sdy - info.groupPosition.Y;
    // While snapping holds the group in place nothing is repainted and no event is sent, although
    // the pointer moved.
    if (dx == 0.0f && dy == 0.0f)
        return;
    info.groupPosition.X += dx;
    info.groupPosition.Y += dy;

    // The old guide area is repainted before the next step overwrites it, or stale guides could
    // stay on screen.
    if (info.guideAreaValid)
        FireRefresh(info.guideArea);
    if (info.guidesActive) {
        RectF group(info.groupPosition.X, info.groupPosition.Y, w, h);
        GetAlignmentClippingRect(info.partners, group, Guides(), Guides(), kPageCentreX, PageCentreY(),
                                 info.guideArea);
        FireRefresh(info.guideArea);
        info.guideAreaValid = true;
    } else {
        info.guideAreaValid = false;
    }

    boost::shared_ptr<INotePageModel> model = m_host->GetNotePageModel();
    CFoliosetNotifier* notifier = Notifier();
    const PAGE_ID page = PageId();
    for (size_t i = 0; model && i < info.ids.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = model->FindInMasterList(info.ids[i]);
        if (!object)
            continue;
        // Repainted on both sides of the shift: first where the object was, then where it is.
        FireRefresh(DragRedrawArea(object, info.ids[i]));
        object->OffsetBoundingRect(dx, dy);
        FireRefresh(DragRedrawArea(object, info.ids[i]));
        if (info.reportEvents && notifier) {
            notifier->PageRectInvalidated(page, nullptr);
            float l = 0, t = 0, r = 0, b = 0;
            object->get_RawPosition(&l, &t, &r, &b);
            notifier->AnnotationMoving(page, info.ids[i], l, t);
        }
    }
    // One event for the whole group; it carries the pointer's point, not the snapped position.
    if (info.reportEvents && notifier)
        notifier->DndDrag(page, info.pointerId, CPoint(to), info.ids);
}

// --- Contact moves ------------------------------------------------------------

HRESULT CDragDropLayer::OnSingleContactMove(const Context&, Contact const& contact)
{
    boost::shared_ptr<CPageLayer> top = m_host ? m_host->GetTopPageLayer() : nullptr;
    if (!top)
        return S_OK;
    const POINTER_ID pointer = contact.pointerId;
    DraggingInfo& info = GetDragContext(pointer);
    if (info.ids.IsEmpty())
        return E_FAIL;
    const CPoint p(int(contact.x), int(contact.y));
    if ((contact.options & 1u) == 0 && m_host->PageWantsDragForPointer(PageId(), pointer, p, &info.ids)) {
        // Before the system drag begins the objects are dragged back to the start point, so the
        // in-page move does not remain. If the host will not start one, the objects stay put and
        // the top layer is merely told of the move.
        if (m_host->CanInitiateDragAndDrop(pointer, info.startPoint)) {
            dragToPoint(info, info.currentPoint, info.startPoint);
            info.guidesActive = false;
            info.currentPoint = info.startPoint;
            HandToSystemDrag(info, pointer);
            return S_OK;
        }
        top->OnAnnotationsDragOver(contact, info);
        return S_OK;
    }
    // dragToPoint needs the previous point, so currentPoint is updated after it; the top layer is
    // told last and finds both the objects and the record up to date.
    dragToPoint(info, info.currentPoint, p);
    info.movedInPage = true;
    info.currentPoint = p;
    top->OnAnnotationsDragOver(contact, info);
    return S_OK;
}

// --- Objects made for a drag ------------------------------------------------

void CDragDropLayer::MakeDraggingAnnotationsTransparent(DraggingInfo& info)
{
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    if (!model || info.annotations.IsEmpty())
        return;
    // The picture is as large as the group's bounds, and drawing is shifted by their corner.
    // Bounds from (100, 50) to (180, 90) give an 80 by 40 picture, with the point (100, 50) drawn
    // at (0, 0).
    const CRect bounds = info.annotations.GetArrayBoundingRect();
    boost::shared_ptr<SDBitmap> picture(new SDBitmap(bounds.Width(), bounds.Height()));
    boost::shared_ptr<SDGraphicsContext> context = SDGraphicsContext::FromImage(picture);
    if (context) {
        context->SetUseNonROP2Highlighter(true);
        context->ConfigureForBestQualityDrawing(30);
        context->TranslateTransform(float(-bounds.left), float(-bounds.top));
    }
    for (size_t i = 0; i < info.ids.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = model->FindInMasterList(info.ids[i]);
        if (!object)
            continue;
        if (context)
            object->DrawAnnotation(context, RectF(0, 0, 10000, 10000), false, 1.0f);
        // Flash objects keep playing where they are. The others are held
        // aside: their room stays theirs while they are dragged.
        if (!IsFlash(object))
            model->HoldAside(info.ids[i]);
    }
    context.reset();
    // A set dragImage also tells RestoreDraggingAnnotationsTransparency that this step has run.
    info.dragImage = picture;
}

void CDragDropLayer::RestoreDraggingAnnotationsTransparency(DraggingInfo& info)
{
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    // Stand-ins were never on the page: the drop puts them where it puts them.
    if (!model || !info.dragImage || info.standsIn)
        return;
    for (size_t i = 0; i < info.ids.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = model->FindInMasterList(info.ids[i]);
        // Never refused: the page kept their room.
        if (object && !IsFlash(object))
            static_cast<void>(model->PutBackHeld(info.ids[i], kOnTopOfPage));
    }
}

// --- Drawing ------------------------------------------------------------------

void CDragDropLayer::RefreshBackingStore(const Context& context, const tagRECT& rect)
{
    // Nothing of a drag is drawn here; that is left to RefreshDragDropBackingStore, so the call
    // goes straight down the chain.
    if (m_nextLayer)
        m_nextLayer->RefreshBackingStore(context, rect);
}

void CDragDropLayer::RefreshDragDropBackingStore(const Context& context, const tagRECT&)
{
    for (auto& entry : m_dragContexts) {
        DraggingInfo& info = entry.second;
        // For the mouse, the feedback image replaces the drag picture and guides until the drag
        // has moved objects inside the page, and also whenever the record holds no objects.
        if (entry.first == 0 && m_feedbackImage && (!info.movedInPage || info.annotations.IsEmpty())) {
            const CRect r = GetFeedbackImageRect(info);
            DrawTransparentImage(context, m_feedbackImage, 128, RectF(r.left, r.top, r.Width(), r.Height()));
            continue;
        }
        if (info.dragImage) {
            // The picture follows the pointer itself: with the pointer at (170, 130) and a hotSpot
            // of (50, 20) its corner is at (120, 110). The guides below use the snapped
            // groupPosition instead.
            const CPoint corner = info.currentPoint - info.hotSpot;
            DrawTransparentImage(context, info.dragImage, 128,
                                 RectF(corner.x, corner.y, info.dragImage->GetWidth(), info.dragImage->GetHeight()));
        }
        if (info.guidesActive) {
            RectF group(info.groupPosition.X, info.groupPosition.Y, info.groupRect.Width, info.groupRect.Height);
            DrawAlignmentFeedback(context, info.partners, m_host ? m_host->GetRawZoom() : 1.0f, group, Guides(),
                                  Guides(), kPageCentreX, PageCentreY(), m_uiState ? m_uiState->GuideColor() : 0);
        }
    }
}

// Records are kept when this is called; the pointer's next drag clears and reuses its own.
void CDragDropLayer::CleanUpMapsForPointerID(POINTER_ID)
{
}
