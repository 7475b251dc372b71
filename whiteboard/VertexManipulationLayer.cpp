#include "VertexManipulationLayer.h"

#include "Alignment.h"
#include "AutoUndoCommand.h"
#include "FoliosetNotifier.h"
#include "IAnnotation4Parent.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IWhiteboardPageLayerHost.h"
#include "PageObjectProperties.h"

namespace {

const HRESULT PASS_ON = E_NOTIMPL;
const unsigned long long VERTEX_HANDLE = 0x100000;
const tagUNDOREDOTYPE MOVE_VERTEX_UNDO = tagUNDOREDOTYPE(100);

CComPtr<IAnnotation4Parent> ParentOf(IAnnotation4Base* object)
{
    return PageObjects::Query<IAnnotation4Parent>(object->GetAnnotationParent(), UUID_IAnnotation4Parent);
}

CComPtr<IAnnotation4Base> BaseOf(IAnnotation4Parent* parent)
{
    return PageObjects::Query<IAnnotation4Base>(parent, UUID_IAnnotation4Base);
}

} // namespace

CVertexManipulationLayer::PerPointerInfo::PerPointerInfo() = default;

CVertexManipulationLayer::PerPointerInfo::~PerPointerInfo() = default;

CVertexManipulationLayer::CVertexManipulationLayer(IDocumentUIState* uiState, IWhiteboardPageLayerHost* host,
                                                   boost::shared_ptr<CPageLayer> const& next)
    : CPageLayer(L"CVertexManipulationLayer", host, next), m_uiState(uiState)
{
}

CVertexManipulationLayer::~CVertexManipulationLayer() = default;

boost::shared_ptr<CVertexManipulationLayer::PerPointerInfo>
CVertexManipulationLayer::pointerInfoOf(POINTER_ID pointer, PointerInfoOfCreationFlag flag)
{
    auto found = m_pointerInfos.find(pointer);
    if (found != m_pointerInfos.end())
        return found->second;
    if (flag != PointerInfoLookupOrCreate)
        return boost::shared_ptr<PerPointerInfo>();
    boost::shared_ptr<PerPointerInfo> made(new PerPointerInfo());
    m_pointerInfos[pointer] = made;
    return made;
}

// --- Small services -------------------------------------------------------------

void CVertexManipulationLayer::Refresh(const CRect& area, bool contentChanged)
{
    boost::shared_ptr<IFoliosetDocument> document = m_host ? m_host->GetDocument() : nullptr;
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    CFoliosetNotifier* notifier = document ? document->GetNotifier() : nullptr;
    if (!notifier)
        return;
    const PAGE_ID page = model ? model->GetUniquePageID() : PAGE_ID();
    CRect changed(area);
    notifier->RefreshScreen(page, changed);
    if (contentChanged)
        notifier->PageRectInvalidated(page, &changed);
}

void CVertexManipulationLayer::InvalidateAnnotation(IAnnotation4Base* object)
{
    if (object && m_host)
        Refresh(object->get_RedrawRect(true, m_host->GetRenderZoom()), true);
}

CComPtr<IAnnotation4Base> CVertexManipulationLayer::VertexHandleAt(PointF point)
{
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    if (!model)
        return CComPtr<IAnnotation4Base>();
    HITTEST hit(1);
    CComPtr<IAnnotation4Base> object =
        model->GetForegroundAnnotationByPoint(point, m_host->GetRawZoom(), VERTEX_HANDLE, &hit, nullptr);
    if (object && hit.Bits() == VERTEX_HANDLE && object->IsVertexDisplayEnabled())
        return object;
    return CComPtr<IAnnotation4Base>();
}

// --- Gestures ---------------------------------------------------------------------------

bool CVertexManipulationLayer::WantGesture(WhiteboardPage::Contact contact, POINTER_ID pointer)
{
    if (VertexHandleAt(PointF(contact.x, contact.y)))
        return false;
    return m_nextLayer ? m_nextLayer->WantGesture(contact, pointer) : true;
}

// --- Contacts ---------------------------------------------------------------------------

HRESULT CVertexManipulationLayer::OnLButtonDown(POINTER_ID pointer, const Context& /*context*/, unsigned /*flags*/,
                                                PointF point, CURSORACTION& action)
{
    // A record left by a contact that never came up closes its command.
    m_pointerInfos.erase(pointer);
    // The hit test also picks the vertex that the moves will drag.
    CComPtr<IAnnotation4Base> object = VertexHandleAt(point);
    if (!object)
        return PASS_ON;
    boost::shared_ptr<PerPointerInfo> info = pointerInfoOf(pointer, PointerInfoLookupOrCreate);
    info->m_annotation = object;
    boost::shared_ptr<IFoliosetDocument> document = m_host->GetDocument();
    if (document)
        info->m_undoCommand.reset(new CAutoUndoCommand(document.get(), MOVE_VERTEX_UNDO, pointer, 0));
    action = 1;
    // Consumed, so the layers after this one do not move the shape itself.
    return S_OK;
}

HRESULT CVertexManipulationLayer::OnMouseMove(POINTER_ID pointer, const Context& /*context*/, unsigned /*flags*/,
                                              PointF point)
{
    boost::shared_ptr<PerPointerInfo> info = pointerInfoOf(pointer, PointerInfoLookup);
    if (!info)
        return PASS_ON;
    OnVertexMove(info, point, false);
    return S_OK;
}

HRESULT CVertexManipulationLayer::OnLButtonUp(POINTER_ID pointer, const Context& /*context*/, unsigned /*flags*/,
                                              PointF point)
{
    boost::shared_ptr<PerPointerInfo> info = pointerInfoOf(pointer, PointerInfoLookup);
    if (!info)
        return PASS_ON;
    m_pointerInfos.erase(pointer);
    OnVertexMove(info, point, true);
    IAnnotation4Base* object = info->m_annotation;
    if (object && object->HasAnnotationParent()) {
        CComPtr<IAnnotation4Parent> parent = ParentOf(object);
        if (parent) {
            parent->highlightSnapLine(false);
            InvalidateAnnotation(object);
            InvalidateAnnotation(BaseOf(parent));
            if (!parent->EnclosesAnnotation(object))
                parent->RemoveAnnotation(object);
        }
    }
    info->m_undoCommand.reset();

    boost::shared_ptr<INotePageController> controller = m_host ? m_host->GetNotePageController() : nullptr;
    if (object && controller) {
        CAtlArray<ANNOTATION_ID> ids;
        ids.Add(PageObjects::IdOf(object));
        if (controller->PositionObjectsAtEndOfMove(point, ids))
            ScrollToGrownPage(m_uiState);
    }
    return S_OK;
}


// --- Moving the vertex -------------------------------------------------------------------

void CVertexManipulationLayer::SnapAnnotation(CComPtr<IAnnotation4Parent> const& parent, float& dx, float& dy,
                                              PointF const& point)
{
    dx = dy = 0.0f;
    CAtlArray<PointF> points;
    parent->GetSnapPointsForPoint(point, points, false);
    SnapPointToPoints(point, points, dx, dy, false);
}

void CVertexManipulationLayer::OnVertexMove(boost::shared_ptr<PerPointerInfo> const& info, PointF point, bool final)
{
    IAnnotation4Base* object = info ? info->m_annotation.p : nullptr;
    if (!object || !m_host)
        return;
    const float zoom = m_host->GetRawZoom();
    Refresh(object->get_RedrawRect(true, zoom), false);
    if (object->HasAnnotationParent()) {
        // A parent that cannot snap or no longer holds the object keeps the vertex still.
        CComPtr<IAnnotation4Parent> parent = ParentOf(object);
        if (parent && parent->SupportsSnapTo() && parent->EnclosesAnnotation(object)) {
            float dx = 0.0f, dy = 0.0f;
            SnapAnnotation(parent, dx, dy, point);
            if (dx != 0.0f || dy != 0.0f) {
                const PointF snapped(point.X + dx, point.Y + dy);
                parent->highlightSnapLine(true);
                parent->setHighlightSnapPoint(snapped);
                object->MoveVertex(snapped, final);
            } else {
                parent->highlightSnapLine(false);
                object->MoveVertex(point, final);
            }
            InvalidateAnnotation(BaseOf(parent));
        }
    } else {
        object->MoveVertex(point, final);
    }
    Refresh(object->get_RedrawRect(true, zoom), true);
}
