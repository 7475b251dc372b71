/*
 * Steers pointer, wheel, cursor and key input to the web page objects on a page and hands the rest
 * to the next layer. A batch of contacts is hit-tested at its first contact, copied to the
 * browser, and then the primary pointer's contacts run through the single-contact handlers; what
 * they answer with S_OK leaves the batch. The browser pressed last is kept as the active one, and
 * the focus flag decides whether keys go to it. A drag out of a web page sets a flag that diverts
 * moves until the primary pointer's release clears it.
 */
#include "BrowserLayer.h"

#include <cmath>

#include "AnnProp.h"
#include "AnnotationArray.h"
#include "AutoUndoCommand.h"
#include "DragDropLayer.h"
#include "IAnnotationBrowserDelegate.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IPlatformServices.h"
#include "IToolManager.h"
#include "IWhiteboardPageLayerHost.h"
#include "annotationhelper.h"

using WhiteboardPage::Contact;
using WhiteboardPage::ContactList;

namespace {

// Hit-test masks: the low word in the low 32 bits, the high word above.
constexpr unsigned long long Mask(unsigned low, unsigned high)
{
    // Widened before the shift, because shifting a 32-bit value by 32 is undefined. Mask(0x260,
    // 0x6C00) gives 0x6C0000000260.
    return (static_cast<unsigned long long>(high) << 32) | low;
}

const unsigned long long kDownMask = Mask(0x260, 0x6C00);
// Differs from the press mask by the address field (0x1000), which is acted on at the release.
const unsigned long long kUpMask = Mask(0x260, 0x7C00);
const unsigned long long kMoveMask = Mask(0x200, 0);
const unsigned long long kHoverMask = Mask(0x202, 0);
const unsigned long long kRoutingMask = Mask(0x204, 0);
const unsigned long long kWheelMask = Mask(0x200, 0x6C00);
const unsigned long long kDoubleClickMask = Mask(0x200, 0x7C00);
const unsigned long long kCursorMask = Mask(0x202, 0x7C00);
const unsigned long long kGestureMask = Mask(0x202, 0);

// Low word.
const DWORD kNothing = 0x1;
const DWORD kBody = 0x2;
const DWORD kHandleOrMenu = 0x60; // rotation handle, context-menu button
const DWORD kBrowsingArea = 0x200;
// High word.
const DWORD kKeyboardButton = 0x400;
const DWORD kAddressField = 0x1000;
const DWORD kOtherButton = 0x2000;
// 0x400, 0x800, 0x2000 and 0x4000 together. The address field is kept out, since releases and the
// cursor treat it differently; the next constant adds it.
const DWORD kControls = 0x6C00;
const DWORD kControlsOrAddress = 0x7C00;

const TOOL kSelectionTool = TOOL(0);
const int kSetHomeAnswer = 3;
const tagUNDOREDOTYPE kSetHomeUndoType = tagUNDOREDOTYPE(118);
const PROPERTYID kHomeAddressProperty = PROPERTYID(157);
const PROPERTYID kShownAddressProperty = PROPERTYID(158);

const PFCURSOR kArrowCursor = 0;
const PFCURSOR kHandCursor = 4;
const PFCURSOR kMoveCursor = 14;

const int kFilterDistance = 6;           // page units, |dx| + |dy|
const unsigned long kFilterAgeMs = 1000; // since the pointer's last point

PointF At(Contact const& contact)
{
    return PointF(contact.x, contact.y);
}

PointF At(tagPOINT point)
{
    return PointF(static_cast<float>(point.x), static_cast<float>(point.y));
}

} // namespace

// -1 stands for "no pointer". The last contact gets defined values because the drag code reads it
// without checking that a contact has arrived.
CBrowserLayer::CBrowserLayer(boost::shared_ptr<IToolManager> const& tools, IDocumentUIState* uiState,
                             IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next)
    : CPageLayer(L"CBrowserLayer", host, next), m_documentUIState(uiState), m_focus(false), m_toolManager(tools),
      m_dragOut(false), m_primaryPointer(-1)
{
    m_lastContact.x = 0.0f;
    m_lastContact.y = 0.0f;
    m_lastContact.pointerId = -1;
}

CBrowserLayer::~CBrowserLayer() = default;

// --- Helpers ----------------------------------------------------------------

CComPtr<IAnnotation4Base> CBrowserLayer::HitTest(PointF point, unsigned long long mask, HITTEST& hit, float zoom)
{
    // Reset first, so that without a page model the caller reads a default result next to the null
    // object, not the flags of an earlier test.
    hit = HITTEST();
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    if (!model)
        return CComPtr<IAnnotation4Base>();
    return model->GetForegroundAnnotationByPoint(point, zoom, mask, &hit, nullptr);
}

CComPtr<IAnnotation4Base> CBrowserLayer::HitTest(PointF point, unsigned long long mask, HITTEST& hit)
{
    return HitTest(point, mask, hit, m_host ? m_host->GetRawZoom() : 1.0f);
}

bool CBrowserLayer::PageHoldsWebPages()
{
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    return model && (model->HoldsObjectOfKind(ANNOTATION_URL) || model->HoldsObjectOfKind(ANNOTATION_WIDGET));
}

bool CBrowserLayer::IsSelectionTool(POINTER_ID pointer)
{
    return m_toolManager && m_toolManager->GetCurrentTool(pointer) == kSelectionTool;
}

// Looks the pointer up without adding an entry. A pointer never seen counts as untracked, just
// like one whose entry was set to false at its release.
bool CBrowserLayer::IsTracked(POINTER_ID pointer) const
{
    std::map<POINTER_ID, bool>::const_iterator found = m_trackedPointers.find(pointer);
    return found != m_trackedPointers.end() && found->second;
}

HRESULT CBrowserLayer::PassOn(const Context& context, ContactList& contacts)
{
    if (!m_nextLayer)
        return E_NOTIMPL;
    return m_nextLayer->OnMultiPointContact(context, contacts);
}

boost::shared_ptr<IAnnotationBrowserDelegate> CBrowserLayer::GetActiveBrowserDelegate()
{
    if (!m_activeBrowser)
        return boost::shared_ptr<IAnnotationBrowserDelegate>();
    return CAnnotationManipulator::GetBrowserDelegate(m_activeBrowser);
}

// Does nothing at all without a delegate, not even to m_focus. Code that drops the active browser
// must therefore call this first, or clear the flag itself.
void CBrowserLayer::SetFocus(bool focus)
{
    boost::shared_ptr<IAnnotationBrowserDelegate> delegate = GetActiveBrowserDelegate();
    if (!delegate)
        return;
    m_focus = focus;
    delegate->SetFocus(focus);
}

// --- The move-point filter --------------------------------------------------------

int CBrowserLayer::EstimateDistanceMoved(POINTER_ID pointer, PointF point)
{
    const PointF& last = m_lastPoints[pointer];
    // Each axis is cut to whole units before adding: a move of 5.9 by 0.9 counts as 5 + 0 = 5 and
    // still falls under the limit of 6.
    return static_cast<int>(std::fabs(point.X - last.X)) + static_cast<int>(std::fabs(point.Y - last.Y));
}

bool CBrowserLayer::ShouldFilterByDistance(POINTER_ID pointer, PointF point)
{
    return EstimateDistanceMoved(pointer, point) < kFilterDistance;
}

bool CBrowserLayer::ShouldFilterByAge(POINTER_ID pointer, unsigned long time)
{
    // Subtracting in 32 bits survives a wrap of the time counter: from 0xFFFFFF00 to 0x100 gives
    // 0x200, that is 512 ms.
    const uint32_t elapsed = static_cast<uint32_t>(time) - static_cast<uint32_t>(m_lastTimes[pointer]);
    return elapsed < kFilterAgeMs;
}

// A move is dropped only when it is both near and recent. A shift of 2 units 20 ms after the last
// point is dropped, but the same shift after 1000 ms gets through.
bool CBrowserLayer::ShouldFilterPoint(Contact const& contact)
{
    return ShouldFilterByAge(contact.pointerId, contact.time) &&
           ShouldFilterByDistance(contact.pointerId, At(contact));
}

// Called for presses and for moves that got through, not for dropped ones. Small steps thus add
// up: at 2 units each, the first two are dropped and the third, 6 units from the stored point,
// passes.
void CBrowserLayer::UpdateLastPoint(Contact const& contact)
{
    m_lastPoints[contact.pointerId] = At(contact);
    m_lastTimes[contact.pointerId] = contact.time;
}

// --- All pointer input -------------------------------------------------------------

void CBrowserLayer::DeliverToBrowser(IAnnotation4Base* object, AnnotationContactList const& contacts)
{
    // The object is the one under the batch's first contact, which need not be the active browser.
    // Without a host for it the contacts are not delivered.
    CComPtr<IAnnotationBrowserHost> host = CAnnotationManipulator::MakeBrowserHost(object);
    if (!host)
        return;
    if (!m_dragOut) {
        host->OnMultiPointContact(contacts);
        return;
    }
    // While objects are dragged out of the page, the browser only hears
    // that its press has ended.
    AnnotationContact up;
    up.state = WhiteboardPage::ContactUp;
    up.pointerId = m_lastContact.pointerId;
    up.x = m_lastContact.x;
    up.y = m_lastContact.y;
    host->OnMultiPointContact(AnnotationContactList(1, up));
}

HRESULT CBrowserLayer::OnMultiPointContact(const Context& context, ContactList& contacts)
{
    if (contacts.GetCount() == 0)
        return S_OK;
    // The first contact alone decides the route of the whole batch, including the object that all
    // its contacts are delivered to.
    const Contact first = contacts.GetAt(0);
    // Without web pages on the page no object need be asked: on a full
    // page that would cost every move of the pen.
    if (!IsTracked(first.pointerId) && !PageHoldsWebPages()) {
        // Only a press elsewhere takes the focus from the browser; moves and releases outside it
        // leave the focus alone.
        if (first.state == WhiteboardPage::ContactDown)
            SetFocus(false);
        return PassOn(context, contacts);
    }
    HITTEST hit;
    CComPtr<IAnnotation4Base> object = HitTest(At(first), kRoutingMask, hit);

    // A tracked pointer stays on this route after leaving the browser, so that its release still
    // gets here and ends the tracking.
    if (!CAnnotationManipulator::IsBrowserAnnotation(object) && !IsTracked(first.pointerId)) {
        if (first.state == WhiteboardPage::ContactDown)
            SetFocus(false);
        return PassOn(context, contacts);
    }
    // With another tool the batch goes on even over a browser, and here the focus is dropped on
    // any contact, not just a press.
    if (!m_toolManager || m_toolManager->GetCurrentTool() != kSelectionTool) {
        SetFocus(false);
        return PassOn(context, contacts);
    }

    AnnotationContactList forBrowser;
    // This first pass runs over all contacts before any handler does: it sets the tracking and the
    // primary pointer that the second pass relies on. The index stands still after a deletion,
    // because the next contact moves into the freed place.
    for (int i = 0; i < contacts.GetCount();) {
        const Contact contact = contacts.GetAt(i);
        if (contact.state == WhiteboardPage::ContactDown) {
            m_trackedPointers[contact.pointerId] = true;
            m_activeBrowser = object;
            // The first press becomes primary and stays so until its own release. Pointers pressed
            // meanwhile reach the browser's list but not the single-contact handlers.
            if (m_primaryPointer == -1)
                m_primaryPointer = contact.pointerId;
            UpdateLastPoint(contact);
        } else if (contact.state == WhiteboardPage::ContactMove) {
            // While objects are dragged out the browser hears no moves, and
            // the drag must get every one of them.
            if (!m_dragOut && ShouldFilterPoint(contact)) {
                // The move leaves the batch itself, so the single-contact handlers and the next
                // layer do not get it either.
                contacts.Delete(i); // consumed: the browser never sees it
                continue;
            }
            UpdateLastPoint(contact);
        }
        // The browser always sees the primary pointer as pointer 0.
        AnnotationContact entry;
        entry.state = contact.state;
        // The two ids are swapped, so that no two pointers share one. With pointer 3 as primary, 3
        // becomes 0, 0 becomes 3, and 5 stays 5.
        if (contact.pointerId == m_primaryPointer)
            entry.pointerId = 0;
        else if (contact.pointerId == 0 && m_primaryPointer != -1)
            entry.pointerId = m_primaryPointer;
        else
            entry.pointerId = contact.pointerId;
        entry.x = contact.x;
        entry.y = contact.y;
        forBrowser.push_back(entry);
        ++i;
    }

    const bool inBrowsingArea = (hit.low & kBrowsingArea) && !(hit.high & kOtherButton);
    // A tracked pointer is delivered outside the browsing area too; otherwise a press that slides
    // off would have no end for the browser.
    if (inBrowsingArea || IsTracked(first.pointerId))
        DeliverToBrowser(object, forBrowser);

    for (int i = 0; i < contacts.GetCount();) {
        const Contact contact = contacts.GetAt(i);
        // Stands unless a handler takes the contact. Contacts of other pointers keep it, and so go
        // on to the next layer although the browser may have had a copy.
        HRESULT result = E_NOTIMPL;
        if (m_primaryPointer != -1 && contact.pointerId == m_primaryPointer) {
            if (contact.state == WhiteboardPage::ContactDown) {
                result = OnSingleContactDown(context, contact);
            } else if (contact.state == WhiteboardPage::ContactMove) {
                if (IsTracked(contact.pointerId))
                    result = OnSingleContactMove(context, contact);
            } else if (contact.state == WhiteboardPage::ContactUp) {
                if (IsTracked(contact.pointerId))
                    result = OnSingleContactUp(context, contact);
                // Done whether or not the handler took the release, and only after the tracking
                // test above. Freeing the primary pointer lets the next press claim it and hovers
                // be handled again.
                m_trackedPointers[contact.pointerId] = false;
                m_primaryPointer = -1;
            }
        } else if (contact.state == WhiteboardPage::ContactHover && m_primaryPointer == -1) {
            result = OnSingleContactHover(context, contact);
        }
        if (result == S_OK)
            contacts.Delete(i);
        else
            ++i;
    }

    if (contacts.GetCount() > 0)
        return PassOn(context, contacts);
    return S_OK;
}

// --- Single contacts ---------------------------------------------------------------

HRESULT CBrowserLayer::OnSingleContactDown(const Context& context, Contact const& contact)
{
    m_lastContact = contact;
    HITTEST hit;
    CComPtr<IAnnotation4Base> object = HitTest(At(contact), kDownMask, hit);
    const bool onControl = (hit.high & kControls) != 0;
    // A control takes the press whatever tool the pointer holds. The rotation handle and the menu
    // button are left to the base class even when they belong to a browser.
    if ((!IsSelectionTool(contact.pointerId) && !onControl) || (hit.low & kHandleOrMenu))
        return CPageLayer::OnSingleContactDown(context, contact);

    CComPtr<IAnnotationBrowserHost> host = CAnnotationManipulator::MakeBrowserHost(object);
    if (host && (onControl || (hit.low & kBrowsingArea))) {
        // A press on a control acts on its release.
        if (hit.low & (kBrowsingArea | kBody)) {
            // Set before SetFocus, which works on the delegate of the active browser.
            m_activeBrowser = object;
            host->OnMouseDown(At(contact), contact.flags);
            host->OnMouseMove(At(contact), contact.flags);
            SetFocus(true);
        }
        // S_OK also for a press on a bare control that is not forwarded: the contact then leaves
        // the batch and lower layers do not see the press.
        return S_OK;
    }

    // A press outside every browser.
    if (m_focus && GetActiveBrowserDelegate())
        SetFocus(false);
    if (m_activeBrowser && (hit.low & kNothing)) {
        // A click on the empty page reaches the browser that had the focus.
        CComPtr<IAnnotationBrowserHost> active = CAnnotationManipulator::MakeBrowserHost(m_activeBrowser);
        if (active) {
            active->OnMouseDown(At(contact), contact.flags);
            active->OnMouseUp(At(contact), contact.flags);
        }
    }
    if (hit.high & kAddressField) {
        m_activeBrowser = object;
        SetFocus(true);
    } else {
        // Released only now, because taking the focus away and the click above still needed it.
        // The flag is cleared directly, since SetFocus does nothing without an active browser.
        m_activeBrowser.Release();
        m_focus = false;
    }
    return CPageLayer::OnSingleContactDown(context, contact);
}

HRESULT CBrowserLayer::OnSingleContactMove(const Context& context, Contact const& contact)
{
    m_lastContact = contact;
    // With another tool, or while objects are dragged out, the move is not offered to a web page.
    if (!IsSelectionTool(contact.pointerId) || m_dragOut)
        return OnMouseMove(contact.pointerId, context, contact.flags, At(contact));
    HITTEST hit;
    CComPtr<IAnnotation4Base> object = HitTest(At(contact), kMoveMask, hit);
    // The move goes to the browser under the pointer; the active browser only has to exist, as a
    // sign that a press began in one.
    if (object && (hit.low & kBrowsingArea) && m_activeBrowser) {
        CComPtr<IAnnotationBrowserHost> host = CAnnotationManipulator::MakeBrowserHost(object);
        if (host)
            host->OnMouseMove(At(contact), contact.flags);
        return S_OK;
    }
    return OnMouseMove(contact.pointerId, context, contact.flags, At(contact));
}

HRESULT CBrowserLayer::OnSingleContactUp(const Context& context, Contact const& contact)
{
    HITTEST hit;
    CComPtr<IAnnotation4Base> object = HitTest(At(contact), kUpMask, hit);
    const PointF point = At(contact);

    if (m_dragOut || (!IsSelectionTool(contact.pointerId) && !(hit.high & kControls))) {
        // The drag ends here: the active browser gets its mouse-up, the flag is cleared, and the
        // release still goes on to the base class.
        if (m_dragOut) {
            CComPtr<IAnnotationBrowserHost> active = CAnnotationManipulator::MakeBrowserHost(m_activeBrowser);
            if (active)
                active->OnMouseUp(point, contact.flags);
            m_dragOut = false;
        }
        return CPageLayer::OnSingleContactUp(context, contact);
    }

    CComPtr<IAnnotationBrowserHost> host = CAnnotationManipulator::MakeBrowserHost(object);
    // Released off the browser parts that count (0x260 is browsing area, handle and menu button).
    // The active browser is still told, so that its press does not stay open.
    if (!host || (!(hit.high & kControlsOrAddress) && !(hit.low & 0x260))) {
        CComPtr<IAnnotationBrowserHost> active = CAnnotationManipulator::MakeBrowserHost(m_activeBrowser);
        if (active)
            active->OnMouseUp(point, contact.flags);
        m_focus = false;
        return CPageLayer::OnSingleContactUp(context, contact);
    }

    // A browser object without a delegate swallows the release, except on the handle or menu
    // button.
    if (!CAnnotationManipulator::GetBrowserDelegate(object))
        return (hit.low & kHandleOrMenu) ? CPageLayer::OnSingleContactUp(context, contact) : S_OK;

    // The keyboard button goes on to the host's mouse-up further down as well, whereas the address
    // field returns from its own branch.
    if (hit.high & kKeyboardButton) {
        if (m_host)
            m_host->InvokeOnScreenKeyboard();
    } else if (hit.high & kAddressField) {
        // The address field is edited in place: a double click at the
        // release point opens its editor.
        if (m_host) {
            const PointF window = m_host->ConvertFromThisPageDocToWindowCoords(point);
            tagPOINT at;
            at.x = static_cast<LONG>(window.X);
            at.y = static_cast<LONG>(window.Y);
            // The double click starts at the top of the layer stack, in window coordinates, and
            // not at this layer.
            boost::shared_ptr<CPageLayer> top = m_host->GetTopPageLayer();
            if (top)
                top->OnDoubleClick(at);
        }
        // With the focus gone, the key handlers pass typing on instead of sending it to the web
        // page.
        SetFocus(false);
        return S_OK;
    } else if (hit.low & (kBrowsingArea | kBody)) {
        // Without an active browser there is no press for this release to complete, so it is
        // passed on.
        if (!m_activeBrowser)
            return CPageLayer::OnSingleContactUp(context, contact);
    }
    if (host->OnMouseUp(point, contact.flags) == kSetHomeAnswer)
        SaveShownAddressAsHome(object);
    return (hit.low & kHandleOrMenu) ? CPageLayer::OnSingleContactUp(context, contact) : S_OK;
}

// Copies the shown address into the home address property. The write goes through the page
// controller rather than straight to the object.
void CBrowserLayer::SaveShownAddressAsHome(IAnnotation4Base* object)
{
    if (!m_host)
        return;
    CStringProp shown(kShownAddressProperty);
    object->GetProperty(&shown);
    CLongProp id(PROPID_ANNOTATIONID);
    // Preset because the result of the read is not checked; a failed read is meant to leave -1.
    id.m_value = -1;
    object->GetProperty(&id);
    boost::shared_ptr<IFoliosetDocument> document = m_host->GetDocument();
    boost::shared_ptr<INotePageController> controller = m_host->GetNotePageController();
    if (!controller)
        return;
    // Lives to the end of the function, so the property write below falls within this undo
    // command.
    CAutoUndoCommand command(document.get(), kSetHomeUndoType, POINTER_ID(-1), 0);
    CStringProp home(kHomeAddressProperty, shown.m_value);
    CAtlArray<CAnnProp*> properties;
    // The array holds a pointer to the local property, which must stay alive until the controller
    // call returns.
    properties.Add(&home);
    controller->PutAnnotationProperties(id.m_value, properties, nullptr, POINTER_ID(-1));
}

HRESULT CBrowserLayer::OnSingleContactHover(const Context& context, Contact const& contact)
{
    m_lastContact = contact;
    if (!IsSelectionTool(contact.pointerId) || m_dragOut)
        return OnMouseMove(contact.pointerId, context, contact.flags, At(contact));
    HITTEST hit;
    CComPtr<IAnnotation4Base> object = HitTest(At(contact), kHoverMask, hit);
    // Leaves the hover in the batch, so that OnMultiPointContact passes it on.
    if (!object)
        return E_NOTIMPL;
    CComPtr<IAnnotationBrowserHost> host = CAnnotationManipulator::MakeBrowserHost(object);
    if (host)
        host->OnMouseMove(At(contact), contact.flags);
    return S_OK;
}

// --- Wheel, double click, cursor, gestures ---------------------------------------

HRESULT CBrowserLayer::OnWheelMouse(const Context& context, int delta, unsigned keys, CPoint point)
{
    HITTEST hit;
    CComPtr<IAnnotation4Base> object = HitTest(At(point), kWheelMask, hit);
    CComPtr<IAnnotationBrowserHost> host = CAnnotationManipulator::MakeBrowserHost(object);
    // Controls count here as well as the browsing area. A wheel turn the browser takes is answered
    // with 1, not S_OK; otherwise the base class's answer is returned.
    if (host && ((hit.high & kControls) || (hit.low & kBrowsingArea))) {
        host->OnMouseWheel(At(point), delta, keys);
        return 1;
    }
    return CPageLayer::OnWheelMouse(context, delta, keys, point);
}

HRESULT CBrowserLayer::OnDoubleClick(tagPOINT point)
{
    HITTEST hit;
    CComPtr<IAnnotation4Base> object = HitTest(At(point), kDoubleClickMask, hit);
    CComPtr<IAnnotationBrowserHost> host = CAnnotationManipulator::MakeBrowserHost(object);
    if (host && (hit.low & kBrowsingArea)) {
        // The host above only shows that a browser was hit. The double click goes to the active
        // browser's delegate, closed by a mouse-up, and is consumed even if there is none.
        boost::shared_ptr<IAnnotationBrowserDelegate> delegate = GetActiveBrowserDelegate();
        if (delegate) {
            delegate->OnDoubleClick(At(point), 0);
            delegate->OnMouseUp(At(point), 0);
        }
        return S_OK;
    }
    return CPageLayer::OnDoubleClick(point);
}

HRESULT CBrowserLayer::SetCursor(POINTER_ID pointer, const boost::shared_ptr<IPlatformServices>& services,
                                 tagPOINT point)
{
    // Checked before the hit test, which a page without web pages can be spared on each cursor
    // request.
    if (m_dragOut || !PageHoldsWebPages())
        return CPageLayer::SetCursor(pointer, services, point);
    HITTEST hit;
    // Uses the render zoom, unlike the other hit tests here, which take the raw zoom.
    CComPtr<IAnnotation4Base> object =
        HitTest(At(point), kCursorMask, hit, m_host ? m_host->GetRenderZoom() : 1.0f);
    CComPtr<IAnnotationBrowserHost> host = CAnnotationManipulator::MakeBrowserHost(object);
    if (!host)
        return CPageLayer::SetCursor(pointer, services, point);

    bool choose = true;
    PFCURSOR cursor = kArrowCursor;
    // The order ranks overlapping hits: high 0x400 with low 0x200 gives the hand, not the web
    // page's own cursor.
    if (hit.high & kControls) {
        cursor = kHandCursor;
    } else if (hit.high & kAddressField) {
        cursor = kArrowCursor;
    } else if (hit.low & kBrowsingArea) {
        boost::shared_ptr<IAnnotationBrowserDelegate> delegate = GetActiveBrowserDelegate();
        // Without a delegate no cursor is known for the web page, so the present one is left as it
        // is, though S_OK is still returned.
        choose = bool(delegate);
        if (delegate)
            cursor = delegate->CurrentCursor();
    } else if (hit.low & kBody) {
        cursor = kMoveCursor;
    }
    if (choose && services)
        services->SetCursor(cursor);
    return S_OK;
}

bool CBrowserLayer::WantGesture(Contact contact, POINTER_ID pointer)
{
    HITTEST hit;
    CComPtr<IAnnotation4Base> object = HitTest(At(contact), kGestureMask, hit);
    // Refuses gestures over the browsing area only; over the body of a browser object the base
    // class decides.
    if (CAnnotationManipulator::MakeBrowserHost(object) && (hit.low & kBrowsingArea))
        return false;
    return CPageLayer::WantGesture(contact, pointer);
}

// --- Keyboard ----------------------------------------------------------------------

HRESULT CBrowserLayer::OnChar(unsigned character, unsigned flags)
{
    // Keys need both the focus flag and a live delegate, here and in the two handlers below. Once
    // delivered they count as handled, whatever the delegate does with them.
    boost::shared_ptr<IAnnotationBrowserDelegate> delegate = m_focus ? GetActiveBrowserDelegate() : nullptr;
    if (!delegate)
        return CPageLayer::OnChar(character, flags);
    delegate->OnChar(character, flags);
    return S_OK;
}

HRESULT CBrowserLayer::OnKeyDown(unsigned key, unsigned repeat, unsigned flags, unsigned modifiers)
{
    boost::shared_ptr<IAnnotationBrowserDelegate> delegate = m_focus ? GetActiveBrowserDelegate() : nullptr;
    if (!delegate)
        return CPageLayer::OnKeyDown(key, repeat, flags, modifiers);
    delegate->OnKeyDown(key, repeat, flags, modifiers);
    return S_OK;
}

HRESULT CBrowserLayer::OnKeyUp(unsigned key, unsigned flags)
{
    boost::shared_ptr<IAnnotationBrowserDelegate> delegate = m_focus ? GetActiveBrowserDelegate() : nullptr;
    if (!delegate)
        return CPageLayer::OnKeyUp(key, flags);
    delegate->OnKeyUp(key, flags);
    return S_OK;
}

HRESULT CBrowserLayer::CreateFromChar(tagPOINT point, unsigned character, unsigned flags)
{
    // While a browser has the focus the character is swallowed, so that typing into a web page
    // does not also reach the base class's creation code.
    if (m_focus)
        return S_OK;
    return CPageLayer::CreateFromChar(point, character, flags);
}

// --- Drags out of a web page -------------------------------------------------------

void CBrowserLayer::StartDragAndDrop(CAnnotationArray& objects, CPoint)
{
    // Set before anything else, so that from here on moves are neither filtered nor sent to the
    // browser.
    m_dragOut = true;
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        IAnnotation4Base* object = objects[i];
        if (!object)
            continue;
        float left = 0, top = 0, right = 0, bottom = 0;
        object->get_RawPosition(&left, &top, &right, &bottom);
        // Half the size is taken off, so the old left and top remain as the centre's offset from
        // the pointer. With the pointer at x = 100, an object from 0 to 40 lands at 80 to 120, and
        // one from 10 to 50 at 90 to 130.
        const float dx = m_lastContact.x - (right - left) / 2;
        const float dy = m_lastContact.y - (bottom - top) / 2;
        object->put_RawPosition(left + dx, top + dy, right + dx, bottom + dy, true);
    }
    boost::shared_ptr<CDragDropLayer> dragDrop = m_host ? m_host->DragDropLayer() : nullptr;
    // No drawing context reaches this method, so a default one is passed; the drag starts from the
    // last contact noted by the press, move or hover handlers.
    if (dragDrop)
        dragDrop->StartDragWithNewAnnotations(Context(), m_lastContact, objects);
}
