/*
 * Supplies the behaviour a layer has when its class overrides nothing. Calls travel down the
 * m_nextLayer links until an override answers, and past the last link a fixed fallback is
 * returned. Contact lists take another route: OnMultiPointContact offers each contact to this
 * layer's single-contact handlers, these call the button handlers, and what is left in the list
 * goes to the next layer. An override that neither calls the base version nor the next layer cuts
 * off the layers below it.
 */
#include "PageLayer.h"

#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "IWhiteboardPageLayerHost.h"

using WhiteboardPage::Contact;
using WhiteboardPage::ContactList;
using WhiteboardPageLayers::DraggingInfo;

// The extern declaration in the header gives this const object external linkage; without that
// include it would be private to this file. Being empty, it fails the m_nextLayer test and so ends
// the chain.
const boost::shared_ptr<CPageLayer> NULL_PAGE_LAYER;

namespace {
// A failure code, so it can never equal the S_OK that removes a contact from the list in
// OnMultiPointContact.
const HRESULT kNotImplemented = E_NOTIMPL;
// Or-ed into a contact's flags: flags 4 reach the button handler as 5, and flags 5 stay 5.
const uint32_t kLeftButton = 1;
} // namespace

// Passes the call on unchanged, or answers the end-of-chain value.
#define FORWARD_OR(fallback, call)                                                                                \
    do {                                                                                                          \
        if (m_nextLayer)                                                                                          \
            return m_nextLayer->call;                                                                             \
        return fallback;                                                                                          \
    } while (0)

// The do/while(0) turns the macro into a single statement that takes its own semicolon. At the end
// of the chain the call simply does nothing.
#define FORWARD_VOID(call)                                                                                        \
    do {                                                                                                          \
        if (m_nextLayer)                                                                                          \
            m_nextLayer->call;                                                                                    \
    } while (0)

// The layer shares ownership of the next layer, but the host is a plain pointer that is not kept
// alive from here. The host must outlive any call that uses it.
CPageLayer::CPageLayer(const CAtlString& layerName, IWhiteboardPageLayerHost* host,
                       const boost::shared_ptr<CPageLayer>& next)
    : m_nextLayer(next), m_host(host), m_layerName(layerName)
{
}

CPageLayer::~CPageLayer()
{
    // If this was the last reference, the next layer's destructor runs nested inside this one, and
    // so on down the chain. A layer still held elsewhere survives together with everything below
    // it.
    m_nextLayer.reset();
}

boost::shared_ptr<IPerformOnMainThreadTarget> CPageLayer::getPerformOnMainThreadTarget()
{
    // This cannot work from a constructor, because no shared pointer owns the layer yet at that
    // point.
    return shared_from_this();
}

bool CPageLayer::WantDragStart(tagPOINT point, POINTER_ID pointer)
{
    // False means no layer asked for the drag. The first override that answers without forwarding
    // decides for all layers below it.
    FORWARD_OR(false, WantDragStart(point, pointer));
}

HRESULT CPageLayer::OnLButtonDragStart(POINTER_ID pointer, const Context& context, unsigned flags, tagPOINT point)
{
    FORWARD_OR(kNotImplemented, OnLButtonDragStart(pointer, context, flags, point));
}

void CPageLayer::RefreshBackingStore(const Context& context, const tagRECT& rect)
{
    // The place where an override calls this base version sets the painting order: called first,
    // the deeper layers paint before the override does; called last, they paint over it.
    FORWARD_VOID(RefreshBackingStore(context, rect));
}

void CPageLayer::RefreshOverlay(SDBackingStore& store, const Context& context, const Context& overlay, double time)
{
    // The same time value goes down the whole chain, so layers that animate in one pass work from
    // one clock reading.
    FORWARD_VOID(RefreshOverlay(store, context, overlay, time));
}

int CPageLayer::GetAnimationCount()
{
    // The base adds nothing of its own. A layer with 2 animations above one with 3 yields 5 only
    // if its override adds the forwarded result to its own count.
    FORWARD_OR(0, GetAnimationCount());
}

int CPageLayer::GetVisibleCount()
{
    FORWARD_OR(0, GetVisibleCount());
}

// Forwarding from here would offer a contact to the next layer twice when it is declined: once
// through this call, and again when OnMultiPointContact hands the remaining list down.
HRESULT CPageLayer::OnLButtonDown(POINTER_ID, const Context&, unsigned, PointF, CURSORACTION&)
{
    return kNotImplemented;
}

HRESULT CPageLayer::OnMouseMove(POINTER_ID, const Context&, unsigned, PointF)
{
    return kNotImplemented;
}

HRESULT CPageLayer::OnLButtonUp(POINTER_ID, const Context&, unsigned, PointF)
{
    return kNotImplemented;
}

HRESULT CPageLayer::OnWheelMouse(const Context& context, int delta, unsigned flags, CPoint point)
{
    // Unlike the other handlers, an unhandled wheel turn ends as S_OK, so the caller cannot tell
    // from the result whether a layer acted on it.
    FORWARD_OR(S_OK, OnWheelMouse(context, delta, flags, point));
}

HRESULT CPageLayer::OnSingleContactDown(const Context& context, Contact const& contact)
{
    // The cursor action a button handler picks is dropped on the contact route; only its HRESULT
    // travels back.
    CURSORACTION ignored = 0;
    // The call is virtual, so a derived layer that overrides just OnLButtonDown already receives
    // contacts. What it returns decides whether the contact leaves the list.
    return OnLButtonDown(contact.pointerId, context, contact.flags | kLeftButton, PointF(contact.x, contact.y),
                         ignored);
}

HRESULT CPageLayer::OnSingleContactMove(const Context& context, Contact const& contact)
{
    return OnMouseMove(contact.pointerId, context, contact.flags | kLeftButton, PointF(contact.x, contact.y));
}

HRESULT CPageLayer::OnSingleContactUp(const Context& context, Contact const& contact)
{
    // The left-button bit is set for the release too, so OnLButtonUp cannot use it to tell a held
    // button from a released one.
    return OnLButtonUp(contact.pointerId, context, contact.flags | kLeftButton, PointF(contact.x, contact.y));
}

HRESULT CPageLayer::OnSingleContactHover(const Context&, Contact const&)
{
    // The failure code keeps a hovering contact in the list, which is how layers further down get
    // to see it.
    return kNotImplemented;
}

// Only exactly S_OK consumes a contact; S_FALSE, although a success code, leaves it for the next
// layer. A handler sees one contact at a time and never the list, so removal happens solely here.
HRESULT CPageLayer::OnMultiPointContact(const Context& context, ContactList& contacts)
{
    // The count is read again on each round because it shrinks. With contacts A, B, C and A
    // consumed, C moves into slot 0 and is offered next, then B: every contact is offered once,
    // but the order is not kept.
    for (int i = 0; i < contacts.GetCount();) {
        // A copy, so the handler's argument does not depend on the list slot.
        const Contact contact = contacts.GetAt(i);
        HRESULT result = kNotImplemented;
        switch (contact.state) {
        case WhiteboardPage::ContactHover:
            result = OnSingleContactHover(context, contact);
            break;
        case WhiteboardPage::ContactDown:
            result = OnSingleContactDown(context, contact);
            break;
        case WhiteboardPage::ContactMove:
            result = OnSingleContactMove(context, contact);
            break;
        case WhiteboardPage::ContactUp:
            result = OnSingleContactUp(context, contact);
            break;
        default:
            break; // not a contact state: skipped, stays in the list
        }
        // A consumed contact leaves; the one moved into its place is offered
        // at the same index.
        if (result == S_OK)
            contacts.Delete(i);
        else
            ++i;
    }
    // The list goes down by reference. When the call returns, the caller's list holds just the
    // contacts that no layer consumed.
    if (contacts.GetCount() > 0 && m_nextLayer)
        return m_nextLayer->OnMultiPointContact(context, contacts);
    // Reached with an empty list, but also when contacts are left and there is no next layer. A
    // caller who needs to know the difference has to look at the list's count.
    return S_OK;
}

void CPageLayer::OnCurrentToolChanged(TOOL tool, POINTER_ID pointer)
{
    // An override has to pass this on as well, or the layers below keep working with the previous
    // tool.
    FORWARD_VOID(OnCurrentToolChanged(tool, pointer));
}

HRESULT CPageLayer::OnDoubleClick(tagPOINT point)
{
    FORWARD_OR(kNotImplemented, OnDoubleClick(point));
}

HRESULT CPageLayer::SetCursor(POINTER_ID pointer, const boost::shared_ptr<IPlatformServices>& services,
                              tagPOINT point)
{
    // The fallback tells the caller that no layer chose a cursor.
    FORWARD_OR(kNotImplemented, SetCursor(pointer, services, point));
}

HRESULT CPageLayer::OnRButtonDown(POINTER_ID pointer, unsigned flags, PointF point)
{
    // The right button is not part of the contact dispatch, so unlike the left-button handlers
    // this one has to forward by itself.
    FORWARD_OR(kNotImplemented, OnRButtonDown(pointer, flags, point));
}

HRESULT CPageLayer::RightClickHitTest(tagPOINT point, bool* hit)
{
    // At the end of the chain hit is not written. The caller should set it beforehand and check
    // the result before reading it.
    FORWARD_OR(kNotImplemented, RightClickHitTest(point, hit));
}

void CPageLayer::OnDragEnter(FSK_DRAG_TYPE type, const boost::shared_ptr<SDImage>& image, bool flag,
                             tagPOINT point, bool flag2)
{
    FORWARD_VOID(OnDragEnter(type, image, flag, point, flag2));
}

HRESULT CPageLayer::HandleDropOnContainer(FSK_DRAG_TYPE type, tagPOINT point, COrvelFilePathArray const& files,
                                          bool flag, POINTER_ID pointer)
{
    FORWARD_OR(kNotImplemented, HandleDropOnContainer(type, point, files, flag, pointer));
}

bool CPageLayer::IsDropOnContainer(FSK_DRAG_TYPE type, tagPOINT point)
{
    FORWARD_OR(false, IsDropOnContainer(type, point));
}

CPoint CPageLayer::RemoveDragDropFeedback(tagPOINT point)
{
    // The inner parentheses keep the comma of CPoint(0, 0) from splitting the macro argument. The
    // fallback looks the same as a layer that really answers the origin.
    FORWARD_OR(CPoint(0, 0), RemoveDragDropFeedback(point));
}

bool CPageLayer::OnDropMoveMyAnnotations(tagPOINT point)
{
    FORWARD_OR(false, OnDropMoveMyAnnotations(point));
}

void CPageLayer::OnDragLeave(bool flag)
{
    // There is no return value, so no layer can report the call as handled; it ends only at a
    // layer that does not forward it.
    FORWARD_VOID(OnDragLeave(flag));
}

bool CPageLayer::OnDragOver(FSK_DRAG_TYPE type, bool flag, tagPOINT point)
{
    FORWARD_OR(false, OnDragOver(type, flag, point));
}

bool CPageLayer::IsLockedSelection(int mask, bool exact)
{
    FORWARD_OR(false, IsLockedSelection(mask, exact));
}

bool CPageLayer::IsClonerSelection()
{
    FORWARD_OR(false, IsClonerSelection());
}

bool CPageLayer::DidFlashOriginateDragAndDrop()
{
    FORWARD_OR(false, DidFlashOriginateDragAndDrop());
}

HRESULT CPageLayer::OnDelete()
{
    FORWARD_OR(kNotImplemented, OnDelete());
}

HRESULT CPageLayer::OnChar(unsigned character, unsigned flags)
{
    FORWARD_OR(kNotImplemented, OnChar(character, flags));
}

HRESULT CPageLayer::OnKeyDown(unsigned key, unsigned repeat, unsigned flags, unsigned modifiers)
{
    FORWARD_OR(kNotImplemented, OnKeyDown(key, repeat, flags, modifiers));
}

HRESULT CPageLayer::OnKeyUp(unsigned key, unsigned flags)
{
    FORWARD_OR(kNotImplemented, OnKeyUp(key, flags));
}

HRESULT CPageLayer::OnAppActive(bool active)
{
    FORWARD_OR(kNotImplemented, OnAppActive(active));
}

HRESULT CPageLayer::CreateFromChar(tagPOINT point, unsigned character, unsigned flags)
{
    FORWARD_OR(kNotImplemented, CreateFromChar(point, character, flags));
}

bool CPageLayer::OnOverrideUndo()
{
    // The undo, redo and both "can" queries travel the chain separately. A layer that overrides
    // the action but not its query leaves the query to be answered by a deeper layer or by the
    // false at the end.
    FORWARD_OR(false, OnOverrideUndo());
}

bool CPageLayer::OnOverrideRedo()
{
    FORWARD_OR(false, OnOverrideRedo());
}

bool CPageLayer::OnOverrideCanUndo()
{
    FORWARD_OR(false, OnOverrideCanUndo());
}

bool CPageLayer::OnOverrideCanRedo()
{
    FORWARD_OR(false, OnOverrideCanRedo());
}

HRESULT CPageLayer::OnTableAction(CMD_TABLE command)
{
    FORWARD_OR(kNotImplemented, OnTableAction(command));
}

HRESULT CPageLayer::OnDocCamAction(CMD_DOCCAM command)
{
    FORWARD_OR(kNotImplemented, OnDocCamAction(command));
}

HRESULT CPageLayer::OnSwipeGestureOverPoint(const Context& context, PointF point, float dx, float dy)
{
    // Gestures over a point and gestures over an annotation are separate calls, and neither falls
    // back to the other. A layer that wants both has to override both.
    FORWARD_OR(kNotImplemented, OnSwipeGestureOverPoint(context, point, dx, dy));
}

HRESULT CPageLayer::OnScaleGestureOverPoint(const Context& context, PointF point, float scale)
{
    FORWARD_OR(kNotImplemented, OnScaleGestureOverPoint(context, point, scale));
}

HRESULT CPageLayer::OnRotateGestureOverPoint(const Context& context, PointF point, float angle)
{
    FORWARD_OR(kNotImplemented, OnRotateGestureOverPoint(context, point, angle));
}

HRESULT CPageLayer::OnPanGestureOverPoint(const Context& context, tagPOINT point, float dx, float dy)
{
    FORWARD_OR(kNotImplemented, OnPanGestureOverPoint(context, point, dx, dy));
}

HRESULT CPageLayer::OnRotateGestureOverAnnotation(const Context& context, IAnnotation4Base* object, PointF a,
                                                  PointF b, PointF c, float angle, bool flag)
{
    // No reference is taken on object while it is passed along. A layer that keeps it after the
    // call has to hold its own.
    FORWARD_OR(kNotImplemented, OnRotateGestureOverAnnotation(context, object, a, b, c, angle, flag));
}

HRESULT CPageLayer::OnScaleGestureOverAnnotation(const Context& context, IAnnotation4Base* object, PointF a,
                                                 PointF b, PointF c, float scale)
{
    FORWARD_OR(kNotImplemented, OnScaleGestureOverAnnotation(context, object, a, b, c, scale));
}

HRESULT CPageLayer::OnPanGestureOverAnnotation(const Context& context, IAnnotation4Base* object, PointF a,
                                               PointF b, PointF c, float dx, float dy)
{
    FORWARD_OR(kNotImplemented, OnPanGestureOverAnnotation(context, object, a, b, c, dx, dy));
}

HRESULT CPageLayer::OnGestureBegin(const Context& context, WhiteBoardGestureType type)
{
    FORWARD_OR(kNotImplemented, OnGestureBegin(context, type));
}

HRESULT CPageLayer::OnGestureBeginWithPoints(const Context& context, WhiteBoardGestureType type, PointF a,
                                             PointF b, PointF c)
{
    // Independent of OnGestureBegin: neither base version calls the other, so overriding one does
    // not catch the other.
    FORWARD_OR(kNotImplemented, OnGestureBeginWithPoints(context, type, a, b, c));
}

HRESULT CPageLayer::OnGestureEnd(const Context& context, WhiteBoardGestureType type)
{
    FORWARD_OR(kNotImplemented, OnGestureEnd(context, type));
}

HRESULT CPageLayer::OnAnnotationGestureBegin(const Context& context, WhiteBoardGestureType type,
                                             IAnnotation4Base* object, PointF a, PointF b, PointF c)
{
    FORWARD_OR(kNotImplemented, OnAnnotationGestureBegin(context, type, object, a, b, c));
}

HRESULT CPageLayer::OnAnnotationGestureEnd(const Context& context, WhiteBoardGestureType type,
                                           IAnnotation4Base* object, PointF a, PointF b, PointF c, bool flag)
{
    FORWARD_OR(kNotImplemented, OnAnnotationGestureEnd(context, type, object, a, b, c, flag));
}

HRESULT CPageLayer::OnAnnotationsDragStart(Contact const& contact, DraggingInfo const& info)
{
    FORWARD_OR(kNotImplemented, OnAnnotationsDragStart(contact, info));
}

HRESULT CPageLayer::OnAnnotationsDragOver(Contact const& contact, DraggingInfo const& info)
{
    FORWARD_OR(kNotImplemented, OnAnnotationsDragOver(contact, info));
}

HRESULT CPageLayer::OnAnnotationsDragDropped(Contact const& contact, DraggingInfo const& info,
                                             DRAGANDDROPACTION& action)
{
    // With no layer handling the drop, action keeps whatever value the caller put in it.
    FORWARD_OR(kNotImplemented, OnAnnotationsDragDropped(contact, info, action));
}

HRESULT CPageLayer::OnAnnotationsDragEnded(Contact const& contact, DraggingInfo const& info)
{
    FORWARD_OR(kNotImplemented, OnAnnotationsDragEnded(contact, info));
}

bool CPageLayer::WantGesture(Contact contact, POINTER_ID pointer)
{
    // True is the default here, so a layer that wants to block a gesture must answer false itself
    // and not forward.
    FORWARD_OR(true, WantGesture(contact, pointer));
}

bool CPageLayer::WantPanGesture(Contact first, Contact second, POINTER_ID pointer)
{
    // The reverse of WantGesture: panning happens only when some layer answers true.
    FORWARD_OR(false, WantPanGesture(first, second, pointer));
}

HRESULT CPageLayer::OnDocCamImageReady(const boost::shared_ptr<SDImage>& image)
{
    // The image is passed by reference to the shared pointer; a layer that needs it later has to
    // copy that pointer.
    FORWARD_OR(kNotImplemented, OnDocCamImageReady(image));
}

HRESULT CPageLayer::OnSwipeGestureLeft(PointF from, PointF to)
{
    FORWARD_OR(kNotImplemented, OnSwipeGestureLeft(from, to));
}

HRESULT CPageLayer::OnSwipeGestureRight(PointF from, PointF to)
{
    FORWARD_OR(kNotImplemented, OnSwipeGestureRight(from, to));
}

// Only ever moves the view downwards. Without a UI state or a page model it does nothing.
void CPageLayer::ScrollToGrownPage(IDocumentUIState* uiState) const
{
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    boost::shared_ptr<IFoliosetDocument> document = m_host ? m_host->GetDocument() : nullptr;
    // When the document or its state is missing, the background counts as not transparent and the
    // scroll still happens.
    boost::shared_ptr<IDocumentUIState> documentState = document ? document->GetDocUIState() : nullptr;
    if (!uiState || !model)
        return;
    CRect visible = uiState->GetVisiblePartOfDocument();
    const int height = model->GetPageHeight();
    // Strictly greater: a page that ends exactly at the visible bottom leaves the view where it
    // is.
    if (height > visible.bottom && !(documentState && documentState->IsTransparentBackground())) {
        // Shifts the rectangle without resizing it. A view from 0 to 600 on a page now 900 high
        // moves by 300 and shows 300 to 900.
        visible.OffsetRect(0, height - visible.bottom);
        uiState->SetVisiblePartOfDocument(visible);
    }
}
