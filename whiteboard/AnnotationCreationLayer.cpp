/*
 * Turns a contact into a new page object, a stroke along a measurement tool's edge, or a fill of
 * an existing object. OnLButtonDown chooses by the pointer's current tool; StartDrawing and
 * StartConstrainedStroke then store the object in m_inProgress under its pointer, where the cursor
 * code and GetLocalAnnotationCreation find it. Measurement tools can take over a pen contact or
 * replace its object before it is stored. Apart from contacts, a listener held for the layer's
 * lifetime sorts the page's repaint events into ink and other changes for m_backdrop.
 */
#include "AnnotationCreationLayer.h"

#include <cmath>

#include "Alignment.h"
#include "AnnProp.h"
#include "AutoUndoCommand.h"
#include "BrushProperties.h"
#include "DrawingTool.h"
#include "FadeAnnotationItem.h"
#include "FoliosetNotifier.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "INotePageSelection.h"
#include "IPlatformServices.h"
#include "IToolManager.h"
#include "IWhiteboardPageLayerHost.h"
#include "LiveInkRefresh.h"
#include "SDDrawingCache.h"
#include "SpotLayer.h"
#include "UndoRedoManager.h"
#include "ZoomLayer.h"
#include "AnnotationShape.h"
#include "annotationhelper.h"
#include "gesture.h"
#include "AnnotationCreationLayerSupport.h"

using namespace AnnotationCreation;

namespace {

// A failure code, so a caller can tell a contact that was declined from one taken with S_OK, even
// when S_OK made no object.
const HRESULT PASS_ON = E_NOTIMPL;
// The measurement tools' hit codes: the drawing edge and the tool's own area.
const unsigned long long HIT_CONSTRAINABLE = 0x200000;
const unsigned long long HIT_TOOL_INTERACTION = 0x400000;
// Asks for the drawing edge, 0x200000, and for bit 33 as well; StartConstrainedStroke goes on only
// with the edge.
const unsigned long long CONSTRAINED_STROKE_MASK = (0x2ull << 32) | 0x200000;
const unsigned long long FILL_MASK = (0x10ull << 32) | 0x58D;
// The two hit codes above together: 0x200000 | 0x400000.
const unsigned long long PEN_OVERRIDE_MASK = 0x600000;
const PFCURSOR CURSOR_DRAWING = 17;

CComPtr<IAnnotation4Constraining> ConstrainingOf(IAnnotation4Base* object)
{
    CComPtr<IAnnotation4Constraining> tool;
    void* raw = nullptr;
    // QueryInterface has already added a reference; Attach takes it over, where an assignment
    // would add a second one that nobody releases.
    if (object && SUCCEEDED(object->QueryInterface(UUID_IAnnotation4Constraining, &raw)) && raw)
        tool.Attach(static_cast<IAnnotation4Constraining*>(raw));
    return tool;
}

} // namespace

CAnnotationCreationLayer::CAnnotationCreationLayer(boost::shared_ptr<IToolManager> const& tools,
                                                   IDocumentUIState* uiState, IWhiteboardPageLayerHost* host,
                                                   boost::shared_ptr<CPageLayer> const& next, CSpotLayer* spotLayer,
                                                   CZoomLayer* zoomLayer)
    : CPageLayer(L"CAnnotationCreationLayer", host, next), m_toolManager(tools), m_documentUIState(uiState),
      m_spotLayer(spotLayer), m_zoomLayer(zoomLayer), m_dragDropLayer(nullptr)
{
    Subscribe();
}

CAnnotationCreationLayer::~CAnnotationCreationLayer()
{
    // Uses the document that was subscribed to, not the one the host has now. It is held weakly,
    // so it may be gone already, and then there is nothing to remove.
    boost::shared_ptr<IFoliosetDocument> document = m_listenedDocument.lock();
    CFoliosetNotifier* notifier = document ? document->GetNotifier() : nullptr;
    if (notifier && m_refreshListener >= 0)
        notifier->RefreshScreen.removeEventListener(m_refreshListener);
}

void CAnnotationCreationLayer::Subscribe()
{
    boost::shared_ptr<IFoliosetDocument> document = m_host ? m_host->GetDocument() : nullptr;
    CFoliosetNotifier* notifier = document ? document->GetNotifier() : nullptr;
    if (!notifier)
        return;
    m_listenedDocument = document;
    // The handler captures this, so the destructor must remove it before the layer's memory goes.
    m_refreshListener = notifier->RefreshScreen.addEventListener(
        [this](PAGE_ID page, tagRECT rect) {
            // PageId is asked anew at each event, so the test follows the host when it shows
            // another page.
            if (page != PageId())
                return;
            // Tells ink from other changes by whether the live-ink mark is raised at the moment
            // the event arrives.
            if (CLiveInkRefresh::IsRaised())
                m_backdrop.NoteInk(rect);
            else
                m_backdrop.NoteOther(rect);
        },
        ListenerPriority::Normal);
}

void CAnnotationCreationLayer::SetDragDropLayer(CDragDropLayer* layer)
{
    m_dragDropLayer = layer;
}

CComPtr<IAnnotation4Base> CAnnotationCreationLayer::GetLocalAnnotationCreation(POINTER_ID pointer)
{
    // Stays null when the pointer has nothing in progress, which callers use as the test for
    // drawing.
    CComPtr<IAnnotation4Base> object;
    m_inProgress.Lookup(pointer, object);
    return object;
}

void CAnnotationCreationLayer::SetDrawingCorners(float startX, float startY, float currentX, float currentY)
{
    m_startX = startX;
    m_startY = startY;
    m_currentX = currentX;
    m_currentY = currentY;
}

// --- Small services ----------------------------------------------------------

IFoliosetDocument* CAnnotationCreationLayer::Document()
{
    // A borrowed pointer for use within a call; callers test it for null and do not keep it.
    return m_host ? m_host->GetDocument().get() : nullptr;
}

PAGE_ID CAnnotationCreationLayer::PageId()
{
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    return model ? model->GetUniquePageID() : PAGE_ID();
}

float CAnnotationCreationLayer::RawZoom()
{
    return m_host ? m_host->GetRawZoom() : 1.0f;
}

float CAnnotationCreationLayer::PageCentreY()
{
    // Half the page height, so a page 1000 units high gives 500; without a model it is 0.
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    return model ? model->GetPageHeight() * 0.5f : 0.0f;
}

boost::shared_ptr<ITempFileManager> CAnnotationCreationLayer::WorkingFolder()
{
    IFoliosetDocument* document = Document();
    ITempFileManager* folder = document ? document->GetTempFileManager() : nullptr;
    // The document owns its working folder; the tools only borrow it.
    return folder ? boost::shared_ptr<ITempFileManager>(folder, [](ITempFileManager*) {})
                  : boost::shared_ptr<ITempFileManager>();
}

void CAnnotationCreationLayer::Invalidate(const CRect& area)
{
    IFoliosetDocument* document = Document();
    if (document && document->GetNotifier())
        document->GetNotifier()->RefreshScreen(PageId(), area);
}

// --- Answers to the page -----------------------------------------------------

bool CAnnotationCreationLayer::WantDragStart(tagPOINT point, POINTER_ID pointer)
{
    // -1 names no particular pointer, so the most recent one stands in for it before the tool is
    // looked up.
    if (pointer == -1 && m_host)
        pointer = m_host->GetMostRecentPointerID();
    // A drag may start only with tool 0; with another tool the same movement has to draw.
    if (m_toolManager && m_toolManager->GetCurrentTool(pointer) != 0)
        return false;
    return m_nextLayer ? m_nextLayer->WantDragStart(point, pointer) : false;
}

HRESULT CAnnotationCreationLayer::SetCursor(POINTER_ID pointer, const boost::shared_ptr<IPlatformServices>& services,
                                            tagPOINT point)
{
    if (!m_toolManager)
        return E_FAIL;
    // Only the low byte of the pointer is judged, and 0 and 255 are shut out: 0x101 gives 1 and
    // gets the drawing cursor, while -1 gives 255 and goes to the next layer even with an object
    // in progress.
    const unsigned lowByte = static_cast<uint32_t>(pointer) & 0xFFu;
    if (GetLocalAnnotationCreation(pointer) && lowByte >= 1 && lowByte <= 254) {
        if (!services)
            return E_FAIL;
        services->SetCursor(CURSOR_DRAWING);
        return S_OK;
    }
    return m_nextLayer ? m_nextLayer->SetCursor(pointer, services, point) : PASS_ON;
}

void CAnnotationCreationLayer::OnDragEnter(FSK_DRAG_TYPE type, const boost::shared_ptr<SDImage>& image, bool flag,
                                           tagPOINT point, bool flag2)
{
    boost::shared_ptr<INotePageController> controller = m_host ? m_host->GetNotePageController() : nullptr;
    // Done before the base call, so that writing still being grouped is closed before the drag
    // goes further.
    if (controller)
        controller->ForceGroupableWritingFinish(-1);
    CPageLayer::OnDragEnter(type, image, flag, point, flag2);
}

HRESULT CAnnotationCreationLayer::CreateFromChar(tagPOINT point, unsigned character, unsigned flags)
{
    boost::shared_ptr<INotePageController> controller = m_host ? m_host->GetNotePageController() : nullptr;
    // As for a drag: the writing is closed before the typed character can create an object.
    if (controller)
        controller->ForceGroupableWritingFinish(-1);
    return CPageLayer::CreateFromChar(point, character, flags);
}

// --- Contact down --------------------------------------------------------------

HRESULT CAnnotationCreationLayer::OnLButtonDown(POINTER_ID pointer, const Context& context, unsigned flags,
                                                PointF point, CURSORACTION& action)
{
    boost::shared_ptr<CDrawingTool> tool = m_toolManager ? m_toolManager->GetCurrentToolPtr(pointer) : nullptr;
    const TOOL kind = tool ? tool->GetCurrentToolType() : TOOL(0);
    // A missing tool manager, a missing tool and tool type 0 all end here, so the code below can
    // rely on tool and m_toolManager.
    if (kind == 0)
        return StartConstrainedStroke(pointer, context, flags, point, action);
    switch (static_cast<int>(kind)) {
    case 5:
    case 11:
        return PASS_ON;
    case 12:
        return Fill(tool, flags, point);
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
    case 7:
    case 8:
    case 9:
    case 13:
    case 14:
        return StartDrawing(pointer, kind, flags, point, action);
    default:
        // The irregular polygon belongs to the layer before this one; the
        // equation and measurement tools make nothing by drawing.
        return S_OK;
    }
}

HRESULT CAnnotationCreationLayer::StartDrawing(POINTER_ID pointer, TOOL kind, unsigned flags, PointF point,
                                               CURSORACTION& action)
{
    boost::shared_ptr<INotePageController> controller = m_host ? m_host->GetNotePageController() : nullptr;
    // The pointer's selection goes before the object is made, and it stays gone even if no object
    // results.
    if (controller)
        controller->RemoveSelectionByInputType(pointer);
    // A fresh object from the tool's current settings at every down.
    CComPtr<IAnnotation4Base> object = m_toolManager->CreateToolPrototype(pointer, WorkingFolder());
    if (!object)
        return S_OK;
    // The object gets its own GUID before it is stored or handed to a measurement tool.
    object->GenerateGUID();
    action = 1;
    // Must come before the object is stored, because the call may replace it with a measurement
    // tool's stroke. When it answers true the new object is dropped and m_inProgress is untouched.
    if ((kind == 1 || kind == 2) && ShouldOverridePenTool(pointer, object, point, action))
        return PASS_ON;
    m_inProgress.SetAt(pointer, object);
    object->OnCreateButtonDown(Context(), point.X, point.Y, flags, RawZoom());
    if (kind == 6 || kind == 8 || kind == 9) {
        m_lastX = point.X;
        m_lastY = point.Y;
        // The corners start one unit apart, so the rectangle is not empty before the first move: a
        // down at (100, 50) gives (100, 50) to (101, 51).
        SetDrawingCorners(point.X, point.Y, point.X + 1.0f, point.Y + 1.0f);
        // Emptied first, or candidates from an earlier drawing would stay in the list. It is a
        // snapshot taken at the down: the new object is only in m_inProgress and so does not
        // become its own snap target.
        m_snapCandidates.RemoveAll();
        boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
        const unsigned count = model ? model->GetForegroundAnnotationCount() : 0;
        for (unsigned i = 0; i < count; ++i) {
            CComPtr<IAnnotation4Base> candidate = model->GetForegroundAnnotationByIndex(i);
            if (candidate)
                m_snapCandidates.Add(candidate);
        }
    }
    return S_OK;
}

void CAnnotationCreationLayer::RememberConstrainingTool(POINTER_ID pointer, IAnnotation4Base* hit,
                                                        IAnnotation4Constraining* tool)
{
    // Relies on m_interactionType as CreateAnnotation has just left it, so this must be called
    // after that; for other interactions the saved rotation keeps its old value.
    if (m_interactionType == INTERACTION_TYPE_ROTATE)
        m_savedRotation = hit->get_Rotation();
    m_constrainingTools[pointer] = tool;
}

HRESULT CAnnotationCreationLayer::StartConstrainedStroke(POINTER_ID pointer, const Context& context, unsigned flags,
                                                         PointF point, CURSORACTION& action)
{
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    if (!model)
        return PASS_ON;
    HITTEST hit;
    CComPtr<IAnnotation4Base> object =
        model->GetForegroundAnnotationByPoint(point, RawZoom(), CONSTRAINED_STROKE_MASK, &hit, nullptr);
    // The code must be exactly the edge: a hit that carries bit 33, alone or together with
    // 0x200000, is declined.
    if (!object || hit.Bits() != HIT_CONSTRAINABLE)
        return PASS_ON;
    CComPtr<IAnnotation4Constraining> tool = ConstrainingOf(object);
    if (!tool)
        return PASS_ON;
    // There is no drawing tool here, so null goes in as the prototype and the measurement tool
    // makes the stroke by itself.
    CComPtr<IAnnotation4Base> stroke = tool->CreateAnnotation(point, nullptr, m_interactionType, action);
    if (!stroke)
        return PASS_ON;
    RectF raw;
    stroke->get_RawPosition(&raw);
    // A stroke of zero width is declined before anything is remembered, so neither map holds an
    // entry from this contact.
    if (raw.Width == 0.0f)
        return PASS_ON;
    RememberConstrainingTool(pointer, object, tool);
    m_inProgress.SetAt(pointer, stroke);
    stroke->OnCreateButtonDown(context, point.X, point.Y, flags, RawZoom());
    return S_OK;
}

// True means the contact belongs to the measurement tool and the pen must not draw. False lets the
// pen draw, with prototype possibly replaced by a stroke bound to the tool's edge.
bool CAnnotationCreationLayer::ShouldOverridePenTool(POINTER_ID pointer, CComPtr<IAnnotation4Base>& prototype,
                                                     PointF& point, CURSORACTION& action)
{
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    if (!model)
        return false;
    // Only a measurement tool takes the pen over; a page without one need
    // not ask each of its objects.
    bool tools = false;
    for (ANNOTATION_TYPE kind : {ANNOTATION_RULER, ANNOTATION_PROTRACTOR, ANNOTATION_COMPASS, ANNOTATION_GEODREIECK})
        tools = tools || model->HoldsObjectOfKind(kind);
    if (!tools)
        return false;
    HITTEST hit;
    CComPtr<IAnnotation4Base> object =
        model->GetForegroundAnnotationByPoint(point, RawZoom(), PEN_OVERRIDE_MASK, &hit, nullptr);
    if (!object)
        return false;
    // On the tool's own area the contact is for the tool, whatever its selection state.
    if (hit.Bits() == HIT_TOOL_INTERACTION)
        return true;
    if (hit.Bits() != HIT_CONSTRAINABLE)
        return false;
    CComPtr<IAnnotation4Constraining> tool = ConstrainingOf(object);
    if (!tool)
        return false;
    boost::shared_ptr<INotePageSelection> selection = m_host->GetSelPtr(pointer);
    // A selected tool is tested again with 0x50, which is 0x10 | 0x40; a hit on either takes
    // precedence over drawing along the edge.
    if (selection && selection->IsSelected(IdOf(object))) {
        CAtlString text;
        const unsigned long long onTool = object->HitTestAnnotationAgainstPoint(point, RawZoom(), 0x50, text).Bits();
        if (onTool == 0x10 || onTool == 0x40)
            return true;
    }
    CComPtr<IAnnotation4Base> stroke = tool->CreateAnnotation(point, prototype, m_interactionType, action);
    if (stroke) {
        RectF raw;
        stroke->get_RawPosition(&raw);
        // Here zero width gives the contact to the tool, whereas no stroke at all falls through to
        // the point constraint below.
        if (raw.Width == 0.0f)
            return true;
        // The caller's object is replaced through the reference, so StartDrawing stores and starts
        // this stroke instead of the one it made.
        prototype = stroke;
        RememberConstrainingTool(pointer, object, tool);
        return false;
    }
    // Without a stroke of its own the tool may still constrain the pen: the caller's object stays,
    // and the tool is remembered for the pointer without saving a rotation.
    if (tool->StartConstrainPoint(point))
        m_constrainingTools[pointer] = tool;
    return false;
}

HRESULT CAnnotationCreationLayer::Fill(const boost::shared_ptr<CDrawingTool>& tool, unsigned flags, PointF point)
{
    CColorProp colour(PROPID_FILLCOLOR);
    colour.m_value = static_cast<ULONG>(-2);
    CLongProp transparency(PROPID_TRANSPARENCY);
    transparency.m_value = 255;
    CBrushProperties brush(PROPID_SHAPE_BRUSH);
    const HRESULT first = tool->GetProperty(&colour);
    const HRESULT second = tool->GetProperty(&transparency);
    const HRESULT third = tool->GetProperty(&brush);
    if (FAILED(first) || FAILED(second) || FAILED(third))
        return first;
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    boost::shared_ptr<INotePageController> controller = m_host ? m_host->GetNotePageController() : nullptr;
    if (!model || !controller)
        return S_OK;
    HITTEST hit;
    CComPtr<IAnnotation4Base> object = model->GetForegroundAnnotationByPoint(point, RawZoom(), FILL_MASK, &hit, nullptr);
    // Only object types 3 and 15 can be filled; a contact on anything else, or on nothing, is
    // still taken and changes nothing.
    if (!object || (object->GetAnnotationType() != 3 && object->GetAnnotationType() != 15))
        return S_OK;
    // Holds pointers to the local properties above, which therefore have to live until
    // PutAnnotationProperties returns.
    CAtlArray<CAnnProp*> properties;
    properties.Add(&colour);
    properties.Add(&brush);
    // With bit 0x8 in flags the tool's transparency is left out, so just the colour and brush are
    // passed on.
    if (!(flags & 0x8))
        properties.Add(&transparency);
    // Opened before the change and closed on return, so the property change falls within one undo
    // command.
    CAutoUndoCommand undo(Document(), tagUNDOREDOTYPE(2), POINTER_ID(-1), 0);
    controller->PutAnnotationProperties(IdOf(object), properties, nullptr, -1);
    return S_OK;
}
