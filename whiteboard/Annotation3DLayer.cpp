/*
 * Routes pen contacts, handle drags, rotations of several models and label drops to the 3D models
 * of a page. The hit tests and handle operations are static and work on the host and context
 * passed in; the drag-and-drop overrides use the layer's own host. For a rotation, On3DActionBegin
 * caches the starting matrix, Process3DRotationForMultiSelection turns the other selected models
 * along, and the input-up pass over the selection caches the end matrix and records the undo step.
 * A drop that no label takes goes to CPageLayer.
 */
#include "Annotation3DLayer.h"

#include "AutoUndoCommand.h"
#include "FoliosetNotifier.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "INotePageSelection.h"
#include "IWhiteboardPageLayerHost.h"
#include "PageObjectProperties.h"
#include "SDGraphicsContext.h"
#include "annotationhelper.h"

using WhiteboardPage::Contact;
using WhiteboardPageLayers::DraggingInfo;

CAnnotation3DLayer* CAnnotation3DLayer::pSelfPtr_G = nullptr;
IMixedRealityActivation* CAnnotation3DLayer::_pMixedRealityActivation = nullptr;

namespace {

const ANNOTATION_TYPE kModelType = ANNOTATION_TYPE(39);
const tagUNDOREDOTYPE kUndo3DRotate = tagUNDOREDOTYPE(117);
const PROPERTYID kPropRotationBefore = 165;
const PROPERTYID kPropRotationAfter = 166;
const int kOnLabel = 4;

// Null counts as no model, so the result of a hit test or lookup can be passed in unchecked.
bool IsModel(IAnnotation4Base* object)
{
    return object && object->GetAnnotationType() == kModelType;
}

// The type number and the interface are separate questions: the result can be null even after
// IsModel said yes, so callers test it.
CComPtr<IAnnotation3D> AsModel(IAnnotation4Base* object)
{
    return PageObjects::Query<IAnnotation3D>(object, UUID_IAnnotation3D);
}

// A context whose GPU side exists; this platform's never does.
bool HasGpu(const CPageLayer::Context& context)
{
    return context && context->GetGPURenderContext() != nullptr;
}

// Event 0 over the whole page area.
void RepaintPage(IWhiteboardPageLayerHost* host)
{
    // Without a page model the event still goes out, carrying a default PAGE_ID.
    boost::shared_ptr<IFoliosetDocument> document = host ? host->GetDocument() : nullptr;
    boost::shared_ptr<INotePageModel> model = host ? host->GetNotePageModel() : nullptr;
    if (document && document->GetNotifier())
        document->GetNotifier()->RefreshScreen(model ? model->GetUniquePageID() : PAGE_ID(), CRect(0, 0, 800, 6000));
}

} // namespace

CAnnotation3DLayer::CAnnotation3DLayer(IWhiteboardPageLayerHost* host, const boost::shared_ptr<CPageLayer>& next)
    : CPageLayer(L"Annotation3DLayer", host, next), m_took3DInput(false)
{
    pSelfPtr_G = this;
}

CAnnotation3DLayer::~CAnnotation3DLayer()
{
    pSelfPtr_G = nullptr;
}

CAnnotation3DLayer* CAnnotation3DLayer::Get()
{
    return pSelfPtr_G;
}

void CAnnotation3DLayer::AttachMixedRealityActivationToAnnotation3DLayer(IMixedRealityActivation* activation)
{
    // The pointer is borrowed: nothing here deletes it, so the activation must outlive its use or
    // be replaced by attaching null.
    _pMixedRealityActivation = activation;
}

CComPtr<IAnnotation4Base> CAnnotation3DLayer::OnSingleContactEvent(const Context& context,
                                                                   IWhiteboardPageLayerHost* host,
                                                                   const PointF& point, unsigned long long flags,
                                                                   IAnnotation3D::InputState state, HITTEST* hit)
{
    boost::shared_ptr<INotePageModel> model = host ? host->GetNotePageModel() : nullptr;
    if (!model)
        return CComPtr<IAnnotation4Base>();
    const float zoom = host->GetRenderZoom();
    HITTEST found;
    // Without a GPU side the caller's flags go to the page model unchanged and no model receives
    // the input.
    if (!HasGpu(context)) {
        CComPtr<IAnnotation4Base> object = model->GetForegroundAnnotationByPoint(point, zoom, flags, &found, nullptr);
        if (hit)
            *hit = found;
        return object;
    }

    CComPtr<IAnnotation4Base> object =
        model->GetForegroundAnnotationByPoint(point, zoom, flags | (0x8ULL << 32), &found, nullptr);
    if (hit)
        *hit = found;
    // A model counts as hit when one of the bits 0x182 (low) or 0x10 (high) is set: low 0x080
    // passes, while low 0x001 with high 0 answers null. The hit code has already been handed out
    // by then, so a caller can see a code without an object.
    if (IsModel(object) && (found.low & 0x182) == 0 && (found.high & 0x10) == 0)
        return CComPtr<IAnnotation4Base>();
    if (CComPtr<IAnnotation3D> model3D = AsModel(object)) {
        bool redraw = false;
        // The object is returned whatever the model does with the input; redraw decides only about
        // the repaint.
        model3D->On2DInput(state, point, redraw);
        if (redraw)
            RepaintPage(host);
    }
    return object;
}

void CAnnotation3DLayer::OnSingleContactEvent(const Context& context, IWhiteboardPageLayerHost* host,
                                              IAnnotation3D::InputState state, const PointF& point,
                                              boost::shared_ptr<INotePageSelection>& selection)
{
    if (!selection || !HasGpu(context))
        return;
    boost::shared_ptr<IFoliosetDocument> document = host ? host->GetDocument() : nullptr;
    boost::shared_ptr<INotePageModel> model = host ? host->GetNotePageModel() : nullptr;
    bool redraw = false;
    for (unsigned i = 0; i < selection->GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = selection->GetAt(i);
        CComPtr<IAnnotation3D> model3D = AsModel(object);
        if (!model3D)
            continue;
        // This stands ahead of On2DInput so that IsRotating is asked before the model hears of the
        // input-up.
        if (state == IAnnotation3D::InputUp && model3D->IsRotating()) {
            model3D->CacheEndMatrix();
            CAtlString before;
            CAtlString after;
            // Both rotation strings must be readable, or no undo step is recorded; the model still
            // gets the input-up below.
            if (document && PageObjects::ReadString(object, kPropRotationBefore, before) &&
                PageObjects::ReadString(object, kPropRotationAfter, after)) {
                // The command lives to the end of this block, so the rotate event is sent while it
                // is open.
                CAutoUndoCommand command(document.get(), kUndo3DRotate, POINTER_ID(-1), 0);
                if (CFoliosetNotifier* notifier = document->GetNotifier())
                    notifier->Annotation3DRotate(model ? model->GetUniquePageID() : PAGE_ID(),
                                                 PageObjects::IdOf(object), CAtlStringA(before),
                                                 CAtlStringA(after), POINTER_ID(-1));
            }
        }
        bool wants = false;
        model3D->On2DInput(state, point, wants);
        // Collects the wishes of all models, so the page is repainted once after the loop and not
        // once per model.
        redraw = redraw || wants;
        // Set for a selected model that was given the contact, even if it asked for no redraw;
        // with no instance there is nowhere to note it.
        if (pSelfPtr_G)
            pSelfPtr_G->m_took3DInput = true;
    }
    if (redraw)
        RepaintPage(host);
}

bool CAnnotation3DLayer::CheckForDisguiseAction(CComPtr<IAnnotation4Base>& object, IWhiteboardPageLayerHost* host)
{
    if (!host || !object)
        return false;
    object->SetDisguised(!object->IsDisguised());
    RepaintPage(host);
    return true;
}

bool CAnnotation3DLayer::CheckFor3DActionBegin(Action3DType type, CAtlArray<ANNOTATION_ID>& selected,
                                               CComPtr<IAnnotation4Base>& object, const PointF& point,
                                               IWhiteboardPageLayerHost* host)
{
    if (!host || !IsModel(object))
        return false;
    const float zoom = host->GetRawZoom();
    // The grabbed object serves as its own handle object; the others below are given it as theirs,
    // so they start from the same handle.
    bool began = On3DActionBegin(type, object, object, point, zoom);
    // A scale stays with the grabbed object; a rotation also begins on the rest of the selection.
    if (type == Action3DRotate) {
        boost::shared_ptr<INotePageModel> model = host->GetNotePageModel();
        for (size_t i = 0; model && i < selected.GetCount(); ++i) {
            CComPtr<IAnnotation4Base> other = model->FindInMasterList(selected[i]);
            // The call stands before "|| began" because the other order would skip it once one
            // model had begun. The grabbed object may be in the list too and is left out, or its
            // rotation would begin twice; ids not found in the master list are passed over.
            if (other && other.p != object.p)
                began = On3DActionBegin(Action3DRotate, other, object, point, zoom) || began;
        }
    }
    if (began)
        RepaintPage(host);
    // True means the object is a model, not that a drag began; began only decides about the
    // repaint.
    return true;
}

bool CAnnotation3DLayer::On3DActionBegin(Action3DType type, CComPtr<IAnnotation4Base>& object,
                                         CComPtr<IAnnotation4Base>& handleObject, const PointF& point, float zoom)
{
    // Needed although the caller checked the grabbed object: the other selected objects arrive
    // here unchecked and may be of any type.
    if (!IsModel(object))
        return false;
    CComPtr<IAnnotation3D> model3D = AsModel(object);
    if (!model3D)
        return false;
    if (type == Action3DScale)
        return model3D->OnScaleHandleBegin(point, zoom, handleObject);
    // Cached before the handle begins, so the stored start is the pose ahead of the turn. A scale
    // returns above and caches none.
    model3D->CacheBeginingMatrix();
    return model3D->OnRotationHandleBegin(point, zoom, handleObject);
}

void CAnnotation3DLayer::Process3DRotationForMultiSelection(CComPtr<IAnnotation4Base>& object,
                                                            boost::shared_ptr<INotePageSelection>& selection)
{
    if (!selection || !IsModel(object))
        return;
    for (unsigned i = 0; i < selection->GetCount(); ++i) {
        CComPtr<IAnnotation4Base> other = selection->GetAt(i);
        // The object itself is the source of the turn and is skipped, or it would be turned by its
        // own rotation.
        if (!other || other.p == object.p || !IsModel(other))
            continue;
        if (CComPtr<IAnnotation3D> model3D = AsModel(other))
            model3D->OnMultiSelectionRotation(object);
    }
}

// Walks the foreground from index 0 and stops at the first model whose label is hit. Each model
// asked may write label, so its value counts only when the result is not null.
CComPtr<IAnnotation3D> CAnnotation3DLayer::LabelAt(float x, float y, int& label)
{
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    for (unsigned i = 0; model && i < model->GetForegroundAnnotationCount(); ++i) {
        CComPtr<IAnnotation4Base> object = model->GetForegroundAnnotationByIndex(i);
        if (!IsModel(object))
            continue;
        CComPtr<IAnnotation3D> model3D = AsModel(object);
        if (model3D && model3D->OnHitTestLabel(x, y, label) == kOnLabel)
            return model3D;
    }
    return CComPtr<IAnnotation3D>();
}

HRESULT CAnnotation3DLayer::OnAnnotationsDragOver(Contact const& contact, DraggingInfo const& info)
{
    int label = -1;
    // Answering here keeps the drag from the base class, and so from its handling further down the
    // chain.
    if (LabelAt(contact.x, contact.y, label))
        return S_OK;
    return CPageLayer::OnAnnotationsDragOver(contact, info);
}

HRESULT CAnnotation3DLayer::OnAnnotationsDragDropped(Contact const& contact, DraggingInfo const& info,
                                                     DRAGANDDROPACTION& action)
{
    // With no object or with several, dragged stays null, which makes plain false and sends the
    // drop to the base class.
    IAnnotation4Base* dragged = info.annotations.GetCount() == 1 ? info.annotations[0].p : nullptr;
    const ANNOTATION_TYPE type = dragged ? dragged->GetAnnotationType() : ANNOTATION_TYPE(0);
    // Models are among the excluded types, so one model cannot become the label content of
    // another.
    const bool plain = dragged && type != 8 && type != 11 && type != 12 && type != 15 && type != kModelType;
    boost::shared_ptr<IFoliosetDocument> document = m_host ? m_host->GetDocument() : nullptr;
    boost::shared_ptr<INotePageController> controller = m_host ? m_host->GetNotePageController() : nullptr;
    int label = -1;
    CComPtr<IAnnotation3D> model3D;
    // The labels are searched only when every other condition holds; a model found therefore also
    // guarantees the dragged object, document and controller used below.
    if (_pMixedRealityActivation && _pMixedRealityActivation->IsActive() && plain && document && controller)
        model3D = LabelAt(contact.x, contact.y, label);
    if (!model3D)
        return CPageLayer::OnAnnotationsDragDropped(contact, info, action);

    // Cloned before anything on the page changes, so after a failed clone the base class can still
    // handle the drop with the original in place.
    CComPtr<IAnnotation4Base> copy = CAnnotationManipulator::CloneAnnotation(dragged, document->GetTempFileManager());
    if (!copy)
        return CPageLayer::OnAnnotationsDragDropped(contact, info, action);
    const ANNOTATION_ID id = PageObjects::IdOf(dragged);
    auto start = info.startRects.find(id);
    // The move is reported before the original is removed, while its id still names an object in
    // the foreground; an object without a recorded start rectangle gets no move event.
    if (start != info.startRects.end()) {
        RectF now;
        dragged->get_RawPosition(&now);
        if (CFoliosetNotifier* notifier = document->GetNotifier())
            notifier->AnnotationMoved(controller->GetUniquePageID(), id, start->second, now, POINTER_ID(-1));
    }
    controller->RemoveFromForeground(id, POINTER_ID(-1));
    // The copy joins the master list before the label receives it; it is not put into the
    // foreground here.
    controller->AddToMasterList(copy, true);
    model3D->SetLabelContent(copy, label);
    return S_OK;
}
