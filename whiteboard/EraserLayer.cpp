/*
 * Erases along the strokes of pointers that hold the eraser tool. A press stores a context for the
 * pointer, moves feed it, and each segment it completes goes through EraseBetweenPoints to the
 * page controller and the notifier. The lift adds the last piece, settles the tap region and has
 * the controller clean up. The tap region outlives its contact: one lift stores a loop, and the
 * next lift that has a context uses, replaces or drops it. Host, document and controller are
 * fetched again at each use and may be absent.
 */
#include "EraserLayer.h"

#include <cmath>
#include <memory>

#include "AnnProp.h"
#include "AutoUndoCommand.h"
#include "FoliosetNotifier.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "IToolManager.h"
#include "IWhiteboardPageLayerHost.h"
#include "NotePageController.h"
#include "SDGraphicsContext.h"
#include "SDGraphicsPath.h"
#include "SDPen.h"

namespace {

const HRESULT PASS_ON = E_NOTIMPL;
const TOOL ERASER_TOOL = TOOL(11);
const tagUNDOREDOTYPE ERASING_UNDO = tagUNDOREDOTYPE(18);
const tagUNDOREDOTYPE NO_UNDO = tagUNDOREDOTYPE(0);
const PROPERTYID WIDTH_PROPERTY = 3;
// A tap uses the loop only this soon after it was drawn.
const DWORD TAP_WINDOW = 1000;
// A stroke needs this many trail positions to count as a loop.
const size_t LOOP_POSITIONS = 9;

bool Same(PointF a, PointF b)
{
    return std::fabs(a.X - b.X) < 0.0001f && std::fabs(a.Y - b.Y) < 0.0001f;
}

CRect SquareAround(PointF centre, float margin)
{
    return CRect(static_cast<int>(centre.X - margin), static_cast<int>(centre.Y - margin),
                 static_cast<int>(centre.X + margin), static_cast<int>(centre.Y + margin));
}

} // namespace

CEraserLayer::CEraserLayer(boost::shared_ptr<IToolManager> const& tools, IDocumentUIState* uiState,
                           IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next)
    : CPageLayer(L"CEraserLayer", host, next), m_toolManager(tools), m_documentUIState(uiState),
      m_tapRegionTime(0), m_erasing(false), m_undoType(NO_UNDO), m_secondEraser(false)
{
}

CEraserLayer::~CEraserLayer() = default;

boost::shared_ptr<CEraserContext> CEraserLayer::GetEraserContext(POINTER_ID pointer)
{
    boost::shared_ptr<CEraserContext> context;
    m_contexts.Lookup(pointer, context);
    return context;
}

// --- Small services -------------------------------------------------------------

CNotePageController* CEraserLayer::Controller()
{
    // The result is not owned: the local shared pointer ends with this method, so callers use the
    // raw pointer at once and fetch it again next time.
    boost::shared_ptr<INotePageController> controller = m_host ? m_host->GetNotePageController() : nullptr;
    // The erasing operations belong to the editing controller alone.
    return dynamic_cast<CNotePageController*>(controller.get());
}

PAGE_ID CEraserLayer::PageId()
{
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    return model ? model->GetUniquePageID() : PAGE_ID();
}

void CEraserLayer::Invalidate(const CRect& area)
{
    boost::shared_ptr<IFoliosetDocument> document = m_host ? m_host->GetDocument() : nullptr;
    CFoliosetNotifier* notifier = document ? document->GetNotifier() : nullptr;
    if (!notifier)
        return;
    CRect changed(area);
    notifier->RefreshScreen(PageId(), changed);
    notifier->PageRectInvalidated(PageId(), &changed);
}

void CEraserLayer::InvalidateOutline(PointF point, float width)
{
    // A width of 10 gives a square reaching 25 units each way. The extra 20 leave room for an
    // outline centred on the last segment's end, which can lag behind the given point.
    const int x = static_cast<int>(point.X), y = static_cast<int>(point.Y);
    const int half = static_cast<int>(width * 0.5f);
    Invalidate(CRect(x - half - 20, y - half - 20, x + half + 20, y + half + 20));
}

// --- Contacts --------------------------------------------------------------------

HRESULT CEraserLayer::OnLButtonDown(POINTER_ID pointer, const Context& /*context*/, unsigned flags, PointF point,
                                    CURSORACTION& action)
{
    // A previous contact of this pointer that never came up.
    boost::shared_ptr<CEraserContext> stale = GetEraserContext(pointer);
    if (stale) {
        m_contexts.RemoveKey(pointer);
        InvalidateOutline(point, stale->GetWidth());
    }
    if (!m_toolManager || m_toolManager->GetCurrentTool(pointer) != ERASER_TOOL)
        return PASS_ON;
    if (m_erasing)
        m_secondEraser = true;
    else if (!m_secondEraser)
        m_undoType = ERASING_UNDO;
    m_erasing = true;

    // A new context for each press reads the thresholds again and starts with an empty trail.
    boost::shared_ptr<CEraserContext> context(new CEraserContext());
    m_contexts.SetAt(pointer, context);
    CLongProp width(WIDTH_PROPERTY);
    m_toolManager->GetCurrentToolProperty(pointer, &width);
    context->StartEraserPoint(width.m_value, flags, point);
    action = 1;
    return S_OK;
}

HRESULT CEraserLayer::OnMouseMove(POINTER_ID pointer, const Context& /*context*/, unsigned flags, PointF point)
{
    if (!m_toolManager || m_toolManager->GetCurrentTool(pointer) != ERASER_TOOL)
        return PASS_ON;
    boost::shared_ptr<CEraserContext> context = GetEraserContext(pointer);
    PointF from, to;
    if (context && context->AddEraserPoint(point, flags, from, to)) {
        PointF start;
        context->GetStartPoint(start);
        // Each segment erases a circle at its end, so the next one starts where a circle was
        // already erased. The segment leaving the down point has no such predecessor and needs a
        // circle at its start too.
        EraseBetweenPoints(from, to, context->GetWidth() * 0.5f, Same(from, start));
    }
    return S_OK;
}

HRESULT CEraserLayer::OnLButtonUp(POINTER_ID pointer, const Context& /*context*/, unsigned flags, PointF point)
{
    boost::shared_ptr<CEraserContext> context = GetEraserContext(pointer);
    if (context) {
        const float radius = context->GetWidth() * 0.5f;
        PointF from, to;
        // The lift position may complete a last segment and join the trail, so this must come
        // before IsTap and the trail count.
        if (context->AddEraserPoint(point, flags, from, to))
            EraseBetweenPoints(from, to, radius, false);
        if (context->IsTap(point)) {
            const bool fresh = HasTapRegion() && CEraserContext::Now() - m_tapRegionTime < TAP_WINDOW;
            if (fresh && !m_tapRegion.IsEmpty(Context()) && m_tapRegion.IsVisible(point)) {
                // The region closes straight from the loop's last position to its first, but the
                // stroke may have left a gap there. This erases along that closing edge before the
                // inside goes.
                EraseBetweenPoints(m_loopStart, m_loopEnd, radius, false);
                if (CNotePageController* controller = Controller())
                    controller->DoEraseRegionInForegroundList(m_tapRegion);
            }
            // A tap uses up the loop even when it comes too late or lands outside it.
            DeleteCircleAndTapRegion();
        } else if (context->GetTrail().GetCount() < LOOP_POSITIONS) {
            DeleteCircleAndTapRegion();
        } else {
            // Trails of 12 or more positions always come here. Those of 9 to 11 do so only when
            // they end at least 5 units from the down point; otherwise they were taps.
            CreateCircleAndTapRegion(context, static_cast<unsigned>(context->GetTrail().GetCount()));
        }
        m_contexts.RemoveKey(pointer);
        InvalidateOutline(point, context->GetWidth());
    }
    // NO_UNDO means that no eraser press has armed the clean-up since construction or the last
    // disarming.
    if (m_undoType == NO_UNDO)
        return PASS_ON;

    boost::shared_ptr<IFoliosetDocument> document = m_host ? m_host->GetDocument() : nullptr;
    HRESULT result = S_OK;
    {
        // One record for the pieces that replace every object the eraser cut.
        std::unique_ptr<CAutoUndoCommand> command;
        // Must be created before the clean-up and lives to the end of the block, so
        // CleanupEraserMess runs within its lifetime.
        if (document)
            command.reset(new CAutoUndoCommand(document.get(), ERASING_UNDO, POINTER_ID(-1), 0));
        // A controller can only come from a host, so m_host needs no test of its own here.
        if (CNotePageController* controller = Controller())
            controller->CleanupEraserMess(m_host->GetRawZoom());
        if (m_secondEraser)
            m_secondEraser = false;
        else
            m_erasing = false;
        // A contact that ends after a tool change disarms the clean-up and
        // goes on down the chain.
        if (!m_toolManager || m_toolManager->GetCurrentTool(pointer) != ERASER_TOOL) {
            m_undoType = NO_UNDO;
            result = PASS_ON;
        }
    }
    return result;
}

// --- Erasing ----------------------------------------------------------------------

void CEraserLayer::EraseBetweenPoints(PointF from, PointF to, float radius, bool withStartCircle)
{
    CNotePageController* controller = Controller();
    if (controller) {
        if (withStartCircle)
            controller->DoEraseCircleInForegroundList(from, radius);
        const float dx = to.X - from.X, dy = to.Y - from.Y;
        // Ends closer than the radius are left to the circles, without a band: at radius 10 a
        // segment of 6 units gives 36, below 100.
        if (dx * dx + dy * dy >= radius * radius) {
            PointF corners[4];
            FindAreaToErase(from, to, radius, corners);
            controller->DoErasePolygonInForegroundList(corners);
        }
        controller->DoEraseCircleInForegroundList(to, radius);
    }
    boost::shared_ptr<IFoliosetDocument> document = m_host ? m_host->GetDocument() : nullptr;
    CFoliosetNotifier* notifier = document ? document->GetNotifier() : nullptr;
    if (!notifier)
        return;
    const CRect a = SquareAround(from, radius + 5.0f);
    const CRect b = SquareAround(to, radius + 5.0f);
    notifier->RefreshScreen(PageId(), a);
    notifier->RefreshScreen(PageId(), b);
    CRect both;
    both.UnionRect(&a, &b);
    notifier->PageRectInvalidated(PageId(), &both);
}

void CEraserLayer::FindAreaToErase(PointF from, PointF to, float radius, PointF* corners)
{
    // From (0, 0) to (10, 0) with radius 5, d is 10, dx 0 and dy -5, giving (0, 5), (0, -5), (10,
    // -5) and (10, 5). The order runs round the band so that its edges do not cross. The d > 0
    // guard matters when radius and distance are both 0, since the caller's test 0 >= 0 still
    // passes.
    const float d = std::hypot(from.X - to.X, from.Y - to.Y);
    const float dx = d > 0.0f ? radius * (from.Y - to.Y) / d : 0.0f;
    const float dy = d > 0.0f ? radius * (from.X - to.X) / d : 0.0f;
    corners[0] = PointF(from.X + dx, from.Y - dy);
    corners[1] = PointF(from.X - dx, from.Y + dy);
    corners[2] = PointF(to.X - dx, to.Y + dy);
    corners[3] = PointF(to.X + dx, to.Y - dy);
}

void CEraserLayer::CreateCircleAndTapRegion(const boost::shared_ptr<CEraserContext>& context, unsigned count)
{
    // The old loop goes first, so a call with nothing to store still leaves no region behind.
    DeleteCircleAndTapRegion();
    CAtlArray<PointF>& trail = context->GetTrail();
    if (count > trail.GetCount())
        count = static_cast<unsigned>(trail.GetCount());
    if (count == 0)
        return;
    CAtlArray<PointF> loop;
    for (unsigned i = 0; i < count; ++i)
        loop.Add(trail[i]);
    m_loopStart = loop[0];
    m_loopEnd = loop[count - 1];
    SDGraphicsPath path;
    path.AddPolygon(loop.GetData(), static_cast<int>(count));
    m_tapRegion.MakeRegionFromPath(&path);
    m_tapRegionTime = CEraserContext::Now();
    trail.RemoveAll();
}

void CEraserLayer::DeleteCircleAndTapRegion()
{
    // Time 0 is the mark for no region that HasTapRegion tests, so time and region are reset
    // together.
    m_tapRegionTime = 0;
    m_tapRegion.MakeEmpty();
}

// --- Drawing ------------------------------------------------------------------------

void CEraserLayer::RefreshBackingStore(const Context& context, const tagRECT& rect)
{
    CPageLayer::RefreshBackingStore(context, rect);
    if (!context)
        return;
    const SDPen halo(Color(0xFFFFFFFFu), 3.0f);
    const SDPen outline(Color(0xFF000000u), 1.0f);
    for (POSITION at = m_contexts.GetStartPosition(); at;) {
        boost::shared_ptr<CEraserContext> eraser = m_contexts.GetNextValue(at);
        if (!eraser)
            continue;
        const PointF centre = eraser->GetLastPoint();
        const float r = eraser->GetWidth() * 0.5f;
        // The white halo goes down first, in a box 1 unit smaller on each side (18 across for a
        // width of 20), so the black outline stays on top at the eraser's full width.
        context->DrawEllipse(&halo, centre.X - r + 1.0f, centre.Y - r + 1.0f, 2.0f * r - 2.0f, 2.0f * r - 2.0f);
        context->DrawEllipse(&outline, centre.X - r, centre.Y - r, 2.0f * r, 2.0f * r);
    }
}
