/*
 * Lays a grey curtain over the page and lets pointers pull its edges, close it or spread it over
 * the whole page. The page model holds the rectangle and the mask of draggable edges;
 * PointHitShade reads them and tells which part lies under a point. A press notes that part for
 * its pointer, moves run through SetDragState and DragEdge and are written back by the controller,
 * and the release of a drag becomes an undo command. The working rectangle, last point and edge
 * mask are shared by all pointers, so a press must load them before a move uses them.
 */
#include "ScreenCurtainLayer.h"

#include <algorithm>
#include <cstdlib>

#include "FoliosetNotifier.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IPlatformServices.h"
#include "IWhiteboardPageLayerHost.h"
#include "MathUtilities.h"
#include "SDGraphicsContext.h"
#include "SDLinearGradientBrush.h"
#include "SDPen.h"
#include "SDSolidBrush.h"
#include "UndoRedoManager.h"

using WhiteboardPage::Contact;

namespace {

// These are the values of E_NOTIMPL and E_FAIL. The contact handlers answer kPassOn when the
// curtain does not take the input, and the mouse handlers turn that into kNotImplemented.
const HRESULT kNotImplemented = static_cast<HRESULT>(0x80004001);
const HRESULT kPassOn = static_cast<HRESULT>(0x80004005);
// The curtain's grey.
const uint32_t clrBG = 0xFFA4A4A4u;
// The width is fixed, in page units, while the height is asked from the page model.
const int kPageWidth = 800;
// A body press becomes an edge drag after this much motion.
const int kDragThreshold = 10;

const tagUNDOREDOTYPE kUndoCurtainMove = static_cast<tagUNDOREDOTYPE>(58);
const tagUNDOREDOTYPE kUndoCurtainClose = static_cast<tagUNDOREDOTYPE>(60);
const tagUNDOREDOTYPE kUndoCurtainMaximize = static_cast<tagUNDOREDOTYPE>(89);

// Cursors of the platform services.
const PFCURSOR kArrowCursor = 0;
const PFCURSOR kUpDownCursor = 1;
const PFCURSOR kLeftRightCursor = 5;
const PFCURSOR kCurtainCursor = 6;

tagPOINT Truncated(float x, float y)
{
    // Fractions are cut towards zero: 12.9 becomes 12 and -0.5 becomes 0.
    tagPOINT point;
    point.x = static_cast<LONG>(x);
    point.y = static_cast<LONG>(y);
    return point;
}

} // namespace

CScreenCurtainLayer::CScreenCurtainLayer(boost::shared_ptr<IToolManager> const& tools, IDocumentUIState* uiState,
                                         IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next)
    : CPageLayer(L"CScreenCurtainLayer", host, next), m_rect(0, 0, 0, 0), m_toolManager(tools),
      m_documentUIState(uiState)
{
}

CScreenCurtainLayer::~CScreenCurtainLayer()
{
    m_pointerHits.clear();
    m_toolManager.reset();
}

int CScreenCurtainLayer::GetPointerHit(POINTER_ID pointer) const
{
    auto found = m_pointerHits.find(pointer);
    // -1 means that no press of this pointer is on record, which differs from a recorded press
    // that missed the curtain. WantGesture depends on the difference.
    return found == m_pointerHits.end() ? -1 : static_cast<int>(found->second);
}

boost::shared_ptr<INotePageModel> CScreenCurtainLayer::Model() const
{
    return m_host ? m_host->GetNotePageModel() : boost::shared_ptr<INotePageModel>();
}

int CScreenCurtainLayer::PageHeight() const
{
    boost::shared_ptr<INotePageModel> model = Model();
    return model ? model->GetPageHeight() : 0;
}

// Returns the mask of draggable edges. Callers take 0 as no curtain, which is also the answer when
// there is no page model.
ULONG CScreenCurtainLayer::ReadCurtain(CRect& rect) const
{
    boost::shared_ptr<INotePageModel> model = Model();
    if (!model) {
        rect = CRect(0, 0, 0, 0);
        return 0;
    }
    return model->GetScreenCurtain(rect);
}

// --- Geometry -----------------------------------------------------------------------

CRect CScreenCurtainLayer::GetCloseButtonRect(CRect rect)
{
    // Dividing by the zoom counters the page's scaling. At zoom 1 a curtain ending at 800 with its
    // top at 0 has the button at (781,3)-(797,19).
    const float zoom = m_host ? m_host->GetRenderZoom() : 1.0f;
    const int size = CMathUtilities::Round(16.0f / zoom);
    const int inset = CMathUtilities::Round(3.0f / zoom);
    CRect button(rect.right - size, rect.top, rect.right, rect.top + size);
    button.OffsetRect(-inset, inset);
    return button;
}

CRect CScreenCurtainLayer::CalculateHandleRect(CRect rect, ULONG edge) const
{
    const float zoom = m_host ? m_host->GetRawZoom() : 1.0f;
    float cx = (rect.left + rect.right) * 0.5f;
    float cy = (rect.top + rect.bottom) * 0.5f;
    switch (edge) {
    case EdgeBottom:
        // The handle sits 30 units inside its edge but never crosses the curtain's centre. At zoom
        // 1, a curtain from 0 to 400 puts it at 370; one from 0 to 40 would give 10, so the centre
        // at 20 is used.
        cy = std::max(cy, rect.bottom - 30.0f / zoom);
        break;
    case EdgeTop:
        cy = std::min(cy, rect.top + 30.0f / zoom);
        break;
    case EdgeRight:
        cx = std::max(cx, rect.right - 30.0f / zoom);
        break;
    case EdgeLeft:
        cx = std::min(cx, rect.left + 30.0f / zoom);
        break;
    default:
        cx = 0.0f;
        cy = 0.0f;
        break;
    }
    // The touch area reaches 20 units to each side of the handle point, more than the 10 unit dot
    // that is drawn.
    const float half = 20.0f / zoom;
    return CRect(static_cast<int>(cx - half), static_cast<int>(cy - half), static_cast<int>(cx + half),
                 static_cast<int>(cy + half));
}

uint32_t CScreenCurtainLayer::PointHitShade(tagPOINT point)
{
    CRect rect;
    // Reloading the mask is a side effect that later drag steps build on, and it happens on each
    // call, also when only a cursor is wanted.
    m_edges = ReadCurtain(rect);
    if (m_edges == 0 || !rect.PtInRect(point))
        return HitNothing;
    // Tested before the handles, which may cover the same spot on a small curtain or be the whole
    // curtain.
    if (GetCloseButtonRect(rect).PtInRect(point))
        return HitCloseButton;
    // With a single draggable edge the whole curtain is that edge's handle.
    struct EdgeHit {
        ULONG edge;
        uint32_t hit;
    };
    // The order decides where handles overlap: top and bottom win over left and right.
    static const EdgeHit kOrder[] = {
        {EdgeTop, HitTopHandle}, {EdgeBottom, HitBottomHandle}, {EdgeLeft, HitLeftHandle}, {EdgeRight, HitRightHandle}};
    for (const EdgeHit& candidate : kOrder) {
        if ((m_edges & candidate.edge) == 0)
            continue;
        if (m_edges == candidate.edge || CalculateHandleRect(rect, candidate.edge).PtInRect(point))
            return candidate.hit;
    }
    return HitBody;
}

// Tells whether DragEdge may run now, and settles which edge a press on the body pulls. False
// means that the pointer has not moved far enough yet.
bool CScreenCurtainLayer::SetDragState(POINTER_ID pointer, tagPOINT point)
{
    auto found = m_pointerHits.find(pointer);
    if (found == m_pointerHits.end()) {
        m_pointerHits[pointer] = HitNothing;
        return true;
    }
    // A reference into the map: once a handle is written to it, the pointer's next moves take the
    // handle cases below.
    uint32_t& entry = found->second;
    switch (entry) {
    case HitTopHandle:
        // Pulling one edge takes the opposite one out of the mask. DragEdge gives it back once the
        // pulled edge is at the page border again.
        m_edges &= ~ULONG(EdgeBottom);
        return true;
    case HitBottomHandle:
        m_edges &= ~ULONG(EdgeTop);
        return true;
    case HitLeftHandle:
        m_edges &= ~ULONG(EdgeRight);
        return true;
    case HitRightHandle:
        m_edges &= ~ULONG(EdgeLeft);
        return true;
    case HitBody:
        break;
    default:
        return true;
    }
    // Measured from the press, because m_last stays put while this method returns false; slow
    // motion adds up until it is enough.
    const int dx = std::abs(m_last.x - point.x);
    const int dy = std::abs(m_last.y - point.y);
    // Only the larger direction counts: 3 across and 9 down still waits, 12 across and 4 down
    // starts a sideways drag. Equal distances count as vertical.
    if ((dx > dy && dx < kDragThreshold) || (dx <= dy && dy < kDragThreshold))
        return false;
    if (dx <= dy) {
        const bool top = (m_edges & EdgeTop) != 0;
        const bool bottom = (m_edges & EdgeBottom) != 0;
        // With just one of the two edges draggable, that one is pulled whichever way the pointer
        // went.
        if (!top) {
            entry = HitBottomHandle;
        } else if (!bottom) {
            entry = HitTopHandle;
        } else if (m_last.y < point.y) {
            // Moving down opens the curtain from the top.
            entry = HitTopHandle;
            m_edges &= ~ULONG(EdgeBottom);
        } else {
            entry = HitBottomHandle;
            m_edges &= ~ULONG(EdgeTop);
        }
    } else {
        const bool left = (m_edges & EdgeLeft) != 0;
        const bool right = (m_edges & EdgeRight) != 0;
        if (!(left && right)) {
            entry = left ? HitLeftHandle : HitRightHandle;
        } else if (m_last.x < point.x) {
            // With both edges free, moving right opens the curtain from the left, and moving left
            // opens it from the right.
            entry = HitLeftHandle;
            m_edges &= ~ULONG(EdgeRight);
        } else {
            entry = HitRightHandle;
            m_edges &= ~ULONG(EdgeLeft);
        }
    }
    return true;
}

void CScreenCurtainLayer::DragEdge(POINTER_ID pointer, tagPOINT point)
{
    // The first step after the threshold covers the whole way from the press, so the edge catches
    // up with the pointer.
    const int dx = point.x - m_last.x;
    const int dy = point.y - m_last.y;
    m_last = CPoint(point.x, point.y);
    // The curtain stays wide enough for its close button: at zoom 1 the button is 16 wide and the
    // minimum is 22.
    const int minimum = GetCloseButtonRect(m_rect).Width() + 6;
    const int height = PageHeight();
    auto found = m_pointerHits.find(pointer);
    const uint32_t entry = found == m_pointerHits.end() ? HitNothing : found->second;
    switch (entry) {
    case HitTopHandle: {
        // The top is held between the page's upper border and a strip of the minimum height. With
        // the bottom and the page height at 600 and a minimum of 22, it stops at 578.
        int top = std::max(0, static_cast<int>(m_rect.top) + dy);
        if (top >= height - minimum)
            top = height - minimum;
        top = std::min(top, static_cast<int>(m_rect.bottom) - minimum);
        m_rect.top = top;
        // Back at the page border, the curtain can be pulled from the bottom again.
        if (top == 0)
            m_edges |= EdgeBottom;
        break;
    }
    case HitBottomHandle: {
        int bottom = static_cast<int>(m_rect.bottom) + dy;
        if (bottom > height)
            bottom = height;
        // Applied after the page height, so on a page lower than the minimum the minimum wins.
        bottom = std::max(minimum, bottom);
        m_rect.bottom = bottom;
        if (bottom == height)
            m_edges |= EdgeTop;
        break;
    }
    case HitLeftHandle: {
        int left = std::max(0, static_cast<int>(m_rect.left) + dx);
        // With a minimum of 22 the left edge stops at 800 - 22 = 778.
        if (left >= kPageWidth - minimum)
            left = kPageWidth - minimum;
        m_rect.left = left;
        if (left == 0)
            m_edges |= EdgeRight;
        break;
    }
    case HitRightHandle: {
        // The mirror of the left edge: never past the page width, never under the minimum, and at
        // 800 the left edge becomes draggable again.
        int right = std::min(kPageWidth, static_cast<int>(m_rect.right) + dx);
        right = std::max(minimum, right);
        m_rect.right = right;
        if (right == kPageWidth)
            m_edges |= EdgeLeft;
        break;
    }
    // Entries that are not handles, such as the close button, leave the rectangle alone; only the
    // last point has moved on.
    default:
        break;
    }
}

RectF CScreenCurtainLayer::CRect2RectF(CRect rect)
{
    return RectF(float(rect.left), float(rect.top), float(rect.Width()), float(rect.Height()));
}

// --- Drawing ------------------------------------------------------------------------

void CScreenCurtainLayer::FillBGRect(const Context& context, CRect rect)
{
    SDSolidBrush brush{Color(clrBG)};
    context->FillRectangle(&brush, CRect2RectF(rect));
}

void CScreenCurtainLayer::DrawHandle(const Context& context, CRect rect)
{
    const float zoom = m_host ? m_host->GetRawZoom() : 1.0f;
    // The dot starts at the handle point, so it lies right of and below it.
    RectF dot(float((rect.left + rect.right) / 2), float((rect.top + rect.bottom) / 2), 10.0f / zoom,
                    10.0f / zoom);
    SDLinearGradientBrush fill(dot, Color(0xFF3C3C3Cu), Color(0xFFE6E6E6u), SDLinearGradientModeForwardDiagonal);
    context->FillEllipse(&fill, dot);
}

void CScreenCurtainLayer::DrawHandles(ULONG edges, CRect rect, const Context& context)
{
    // The mask alone decides which dots appear, so the edge opposite a pulled one loses its dot.
    static const ULONG kOrder[] = {EdgeLeft, EdgeRight, EdgeTop, EdgeBottom};
    for (ULONG edge : kOrder) {
        if (edges & edge)
            DrawHandle(context, CalculateHandleRect(rect, edge));
    }
}

void CScreenCurtainLayer::DrawCloseButton(const Context& context, CRect rect)
{
    RectF place = CRect2RectF(GetCloseButtonRect(rect));
    // The host's picture is used when there is one; otherwise a red disc with a black cross is
    // drawn in the same place.
    if (boost::shared_ptr<SDImage> image = m_host ? m_host->GetScreenCurtainCloseButtonImage() : nullptr) {
        context->DrawImage(image, place);
        return;
    }
    const float zoom = m_host ? m_host->GetRawZoom() : 1.0f;
    SDLinearGradientBrush fill(place, Color(0xFFF08080u), Color(0xFF501E1Eu), SDLinearGradientModeForwardDiagonal);
    context->FillEllipse(&fill, place);
    SDPen cross(Color(0xFF000000u), 2.0f / zoom);
    // Keeps the ends of the cross away from the corners of the button's square, which lie outside
    // the disc.
    const float inset = 4.0f / zoom;
    const float right = place.X + place.Width;
    const float bottom = place.Y + place.Height;
    context->DrawLine(&cross, PointF(place.X + inset, place.Y + inset), PointF(right - inset, bottom - inset));
    context->DrawLine(&cross, PointF(right - inset, place.Y + inset), PointF(place.X + inset, bottom - inset));
}

// The curtain lies over everything the layers below painted.
void CScreenCurtainLayer::RefreshBackingStore(const Context& context, const tagRECT& invalid)
{
    CPageLayer::RefreshBackingStore(context, invalid);
    CRect rect;
    // Whether a curtain is shown always follows the page's mask; only the rectangle may come from
    // the layer.
    const ULONG edges = ReadCurtain(rect);
    // While a pointer drags, the layer's own rectangle is the one to show.
    for (const auto& entry : m_pointerHits) {
        if (entry.second != HitNothing) {
            rect = m_rect;
            break;
        }
    }
    // Checked after the layers below have painted, so a page without a curtain still appears.
    if (edges == 0 || !context)
        return;
    // The fill comes first because it would hide the handles, and the button comes last so that it
    // stays on top of a handle in its corner.
    FillBGRect(context, rect);
    DrawHandles(edges, rect, context);
    DrawCloseButton(context, rect);
}

// --- Input ----------------------------------------------------------------------------

void CScreenCurtainLayer::SetCurtain(CRect rect, ULONG edges, bool endOfDrag)
{
    boost::shared_ptr<INotePageController> controller =
        m_host ? m_host->GetNotePageController() : boost::shared_ptr<INotePageController>();
    // A page kept as stored keeps its shade; the user is told.
    if (controller)
        static_cast<void>(controller->SetScreenCurtain(rect, edges, endOfDrag));
}

// Wraps the change in a single undo command, with the status from StartCommand handed back to
// FinishCommand. Without an undo manager the curtain still changes.
void CScreenCurtainLayer::SetCurtainAsCommand(tagUNDOREDOTYPE type, CRect rect, ULONG edges)
{
    boost::shared_ptr<IFoliosetDocument> document =
        m_host ? m_host->GetDocument() : boost::shared_ptr<IFoliosetDocument>();
    CUndoRedoManager* undo = document ? document->GetUndoRedoManager() : nullptr;
    const int status = undo ? undo->StartCommand(type, POINTER_ID(-1), 0, CAtlString()) : 0;
    SetCurtain(rect, edges, true);
    if (undo)
        undo->FinishCommand(status, POINTER_ID(-1));
}

HRESULT CScreenCurtainLayer::OnSingleContactDown(const Context&, Contact const& contact)
{
    const tagPOINT point = Truncated(contact.x, contact.y);
    const uint32_t hit = PointHitShade(point);
    // A miss is recorded too: the pointer's later moves are then passed on, even when they cross
    // the curtain.
    m_pointerHits[contact.pointerId] = hit;
    if (hit == HitNothing)
        return kPassOn;
    if (m_host) {
        // Open text and equation edits are finished before the curtain reacts.
        m_host->FinishAnyTextEditing();
        m_host->FinishAnyEquationEditing();
    }
    // DragEdge works on this copy, so it must be loaded from the page before the first move.
    ReadCurtain(m_rect);
    m_last = CPoint(point.x, point.y);
    return S_OK;
}

HRESULT CScreenCurtainLayer::OnSingleContactMove(const Context&, Contact const& contact)
{
    const int entry = GetPointerHit(contact.pointerId);
    // Covers pointers without a record, whose entry is -1.
    if (entry <= 0)
        return kPassOn;
    const tagPOINT point = Truncated(contact.x, contact.y);
    // Motion below the threshold is taken but changes nothing, so it does not reach the handlers
    // as refused input.
    if (!SetDragState(contact.pointerId, point))
        return S_OK;
    DragEdge(contact.pointerId, point);
    // Each step shows on the page; only the release is recorded for undo.
    SetCurtain(m_rect, m_edges, false);
    // A step can uncover as well as cover, so the full page width is repainted down to a fixed
    // 6000 units and not just the curtain's rectangle.
    boost::shared_ptr<INotePageModel> model = Model();
    boost::shared_ptr<IFoliosetDocument> document =
        m_host ? m_host->GetDocument() : boost::shared_ptr<IFoliosetDocument>();
    if (CFoliosetNotifier* notifier = document ? document->GetNotifier() : nullptr)
        notifier->RefreshScreen(model ? model->GetUniquePageID() : PAGE_ID(), CRect(0, 0, kPageWidth, 6000));
    return S_OK;
}

HRESULT CScreenCurtainLayer::OnSingleContactUp(const Context&, Contact const& contact)
{
    auto found = m_pointerHits.find(contact.pointerId);
    if (found == m_pointerHits.end())
        return kPassOn;
    // Copied out first, since erasing makes the iterator invalid.
    const uint32_t entry = found->second;
    m_pointerHits.erase(found);
    if (entry == HitNothing)
        return kPassOn;
    // A press on the body that never became a drag leaves no trace, not even an undo command.
    if (entry == HitBody)
        return S_OK;
    const tagPOINT point = Truncated(contact.x, contact.y);
    // The button closes the curtain only if the pointer is still on it at the release. The call
    // also reloads the mask that the last step works with.
    const uint32_t hit = PointHitShade(point);
    if (entry == HitCloseButton && hit == HitCloseButton) {
        // Marks the pointer as off the curtain, so repainting takes the page's rectangle and not
        // the layer's old one.
        m_pointerHits[contact.pointerId] = HitNothing;
        // An empty rectangle with no edges is how a closed curtain is stored.
        SetCurtainAsCommand(kUndoCurtainClose, CRect(0, 0, 0, 0), 0);
        return S_OK;
    }
    // The edge the pointer dragged takes the last bit of motion too.
    m_pointerHits[contact.pointerId] = entry;
    DragEdge(contact.pointerId, point);
    // DragEdge needed the entry put back for a moment. It goes before the command, so that a
    // repaint from then on shows the rectangle the page has stored.
    m_pointerHits.erase(contact.pointerId);
    SetCurtainAsCommand(kUndoCurtainMove, m_rect, m_edges);
    return S_OK;
}

HRESULT CScreenCurtainLayer::OnLButtonDown(POINTER_ID pointer, const Context& context, unsigned flags, PointF point,
                                           CURSORACTION& action)
{
    const Contact contact(point.X, point.Y, pointer, flags, 0, WhiteboardPage::ContactDown);
    // Any answer other than S_OK is turned into kNotImplemented, so mouse callers do not see
    // kPassOn.
    if (OnSingleContactDown(context, contact) != S_OK)
        return kNotImplemented;
    // On the close button the caller's action stays as it was.
    if (GetPointerHit(pointer) != HitCloseButton)
        action = 1;
    return S_OK;
}

HRESULT CScreenCurtainLayer::OnMouseMove(POINTER_ID pointer, const Context& context, unsigned flags, PointF point)
{
    const Contact contact(point.X, point.Y, pointer, flags, 0, WhiteboardPage::ContactMove);
    return OnSingleContactMove(context, contact) == S_OK ? S_OK : kNotImplemented;
}

HRESULT CScreenCurtainLayer::OnLButtonUp(POINTER_ID pointer, const Context& context, unsigned flags, PointF point)
{
    const Contact contact(point.X, point.Y, pointer, flags, 0, WhiteboardPage::ContactUp);
    return OnSingleContactUp(context, contact) == S_OK ? S_OK : kNotImplemented;
}

HRESULT CScreenCurtainLayer::OnDoubleClick(tagPOINT point)
{
    if (PointHitShade(point) == HitNothing)
        return CPageLayer::OnDoubleClick(point);
    boost::shared_ptr<IFoliosetDocument> document =
        m_host ? m_host->GetDocument() : boost::shared_ptr<IFoliosetDocument>();
    CUndoRedoManager* undo = document ? document->GetUndoRedoManager() : nullptr;
    const int status = undo ? undo->StartCommand(kUndoCurtainMaximize, POINTER_ID(-1), 0, CAtlString()) : 0;
    // Covers the full page and makes all four edges draggable, wherever on the curtain the double
    // click fell.
    SetCurtain(CRect(0, 0, kPageWidth, PageHeight()), AllEdges, true);
    // Forgets the presses of all pointers, so the release that still follows a double click does
    // not move the new curtain.
    m_pointerHits.clear();
    if (undo)
        undo->FinishCommand(status, POINTER_ID(-1));
    return S_OK;
}

HRESULT CScreenCurtainLayer::OnRButtonDown(POINTER_ID pointer, unsigned flags, PointF point)
{
    // No context menu over the curtain.
    if (PointHitShade(Truncated(point.X, point.Y)) != HitNothing)
        return S_OK;
    return CPageLayer::OnRButtonDown(pointer, flags, point);
}

bool CScreenCurtainLayer::WantDragStart(tagPOINT point, POINTER_ID pointer)
{
    // -1 stands for the pointer the host saw last.
    if (pointer == -1 && m_host)
        pointer = m_host->GetMostRecentPointerID();
    if (PointHitShade(point) != HitNothing)
        return false;
    return CPageLayer::WantDragStart(point, pointer);
}

bool CScreenCurtainLayer::WantGesture(Contact contact, POINTER_ID pointer)
{
    if (pointer == -1 && m_host)
        pointer = m_host->GetMostRecentPointerID();
    const int entry = GetPointerHit(pointer);
    // A recorded press outranks the position: a gesture begun beside the curtain may go on across
    // it, and one begun on it stays refused. Only a pointer without a record is judged by the
    // contact's place.
    const uint32_t hit = entry >= 0 ? static_cast<uint32_t>(entry) : PointHitShade(Truncated(contact.x, contact.y));
    if (hit != HitNothing)
        return false;
    return CPageLayer::WantGesture(contact, pointer);
}

HRESULT CScreenCurtainLayer::SetCursor(POINTER_ID pointer, const boost::shared_ptr<IPlatformServices>& services,
                                       tagPOINT point)
{
    PFCURSOR cursor = kArrowCursor;
    // With a single draggable edge the hit test reports that edge's handle everywhere but on the
    // button, so the resize cursor shows over the whole curtain.
    switch (PointHitShade(point)) {
    case HitNothing:
        return CPageLayer::SetCursor(pointer, services, point);
    case HitTopHandle:
    case HitBottomHandle:
        cursor = kUpDownCursor;
        break;
    case HitLeftHandle:
    case HitRightHandle:
        cursor = kLeftRightCursor;
        break;
    case HitBody:
        cursor = kCurtainCursor;
        break;
    // The close button ends up here and gets the plain arrow.
    default:
        cursor = kArrowCursor;
        break;
    }
    if (services)
        services->SetCursor(cursor);
    return S_OK;
}
