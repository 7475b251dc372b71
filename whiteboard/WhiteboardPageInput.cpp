// Input routing: mouse events and board contact lists become contact lists
// for the head of the layer chain; keys and characters fall back to page
// navigation when no layer takes them.
#include "WhiteboardPage.h"

#include "AtlTime.h"
#include "FoliosetNotifier.h"
#include "IAnnotation4Base.h"
#include "IDocumentUIState.h"
#include "INotePageModel.h"
#include "MatrixRestore.h"
#include "PageLayer.h"

namespace {

using WhiteboardPage::Contact;
using WhiteboardPage::ContactList;
using WhiteboardPage::ContactState;

const unsigned kKeyLeft = 0x01000012;
const unsigned kKeyUp = 0x01000013;
const unsigned kKeyRight = 0x01000014;
const unsigned kKeyDown = 0x01000015;
const unsigned kSpace = 0x20;
const unsigned kBackspace = 0x08;

const ANNOTATION_TYPE kShortAnswer = ANNOTATION_TYPE(26);
const ANNOTATION_TYPE kShortAnswerNumeric = ANNOTATION_TYPE(27);
// The kinds of hit a release on a short-answer object is looked for with.
const unsigned long long kShortAnswerHitMask = 0x0000001000000586ULL;

} // namespace

HRESULT CWhiteboardPage::OnLButtonDown(const Context& context, PointF point, unsigned flags)
{
    return HandleMouseContact(context, point, WhiteboardPage::ContactDown, flags);
}

HRESULT CWhiteboardPage::OnMouseMove(const Context& context, PointF point, unsigned long, unsigned flags)
{
    return HandleMouseContact(context, point,
                              m_leftButtonDown ? WhiteboardPage::ContactMove : WhiteboardPage::ContactHover, flags);
}

HRESULT CWhiteboardPage::OnLButtonUp(const Context& context, PointF point, unsigned flags)
{
    return HandleMouseContact(context, point, WhiteboardPage::ContactUp, flags);
}

HRESULT CWhiteboardPage::HandleMouseContact(const Context& context, PointF point, ContactState state,
                                            unsigned int flags)
{
    if (m_leftButtonDown && state == WhiteboardPage::ContactUp)
        m_leftButtonDown = false;
    else if (!m_leftButtonDown && state == WhiteboardPage::ContactDown)
        m_leftButtonDown = true;

    ContactList contacts;
    Contact contact(point.X, point.Y, 0, flags, uint32_t(GetTickCount()), state, nullptr, 0);
    switch (state) {
    case WhiteboardPage::ContactMove:
        HandleContactMove(contact);
        break;
    case WhiteboardPage::ContactUp:
        HandleContactUp(contact);
        break;
    case WhiteboardPage::ContactDown:
        HandleContactDown(contact);
        break;
    default:
        break;
    }
    contacts.Add(contact);
    return OnMultiPointContact(context, contacts);
}

void CWhiteboardPage::TrackPointer(POINTER_ID pointer)
{
    if (pointer != -1)
        m_mostRecentPointer = pointer;
}

int CWhiteboardPage::HandleContactDown(Contact const& contact)
{
    TrackPointer(contact.pointerId);
    return 0;
}

int CWhiteboardPage::HandleContactMove(Contact& contact)
{
    TrackPointer(contact.pointerId);
    return 0;
}

int CWhiteboardPage::HandleContactUp(Contact const& contact)
{
    TrackPointer(contact.pointerId);
    // Only a short answer box answers a lift; a page without one need not
    // ask each of its objects.
    if (!m_pageModel || (!m_pageModel->HoldsObjectOfKind(kShortAnswer) &&
                         !m_pageModel->HoldsObjectOfKind(kShortAnswerNumeric)))
        return 0;
    const CPoint window(int(contact.x), int(contact.y));
    const PointF document = ConvertFromWindowToDocumentCoordinates(window);
    HITTEST hit = 0;
    CComPtr<IAnnotation4Base> object = m_pageModel->GetForegroundAnnotationByPoint(
        document, GetRawZoom(), kShortAnswerHitMask, &hit, static_cast<const CAtlArray<ANNOTATION_ID>*>(nullptr));
    if (!object)
        return 0;
    const ANNOTATION_TYPE type = object->GetAnnotationType();
    if (type != kShortAnswer && type != kShortAnswerNumeric)
        return 0;
    OnDoubleClick(window);
    return 1;
}

HRESULT CWhiteboardPage::OnMultiPointContact(const Context& context, ContactList& contacts)
{
    CFoliosetNotifier::CAutoBatchSelectionChangedEvents batch(Notifier());
    return PipeMultiPointContactToLayers(context, contacts);
}

// Mouse contacts (pointer 0) reset the count of board contacts; each board
// contact adds one while it touches and takes one away as it lifts.
void CWhiteboardPage::RecountActiveContacts(const ContactList& contacts)
{
    m_activeContactCount = 0;
    for (int i = 0; i < contacts.GetCount(); ++i) {
        const Contact contact = contacts.GetAt(i);
        if (contact.pointerId == 0) {
            m_activeContactCount = 0;
            return;
        }
        m_activeContactCount += contact.state == WhiteboardPage::ContactUp ? -1 : 1;
    }
}

HRESULT CWhiteboardPage::PipeMultiPointContactToLayers(const Context& context, ContactList& contacts)
{
    if (IDocumentUIState* state = UIState()) {
        bool foundDown = false;
        int x = 0;
        int y = 0;
        for (int i = 0; i < contacts.GetCount() && !foundDown; ++i) {
            const Contact contact = contacts.GetAt(i);
            if (contact.state == WhiteboardPage::ContactDown) {
                foundDown = true;
                x = int(contact.x);
                y = int(contact.y);
            }
        }
        RecountActiveContacts(contacts);
        // The contextual toolbar takes a touch that lands on it.
        if (foundDown && state->OnWhiteboardActivated(x, y))
            return S_OK;
    }
    if (!m_topLayer)
        return E_FAIL;
    CMatrixRestore restore(context);
    PrepareGraphicsForDrawingOfAnnotations(context);
    return m_topLayer->OnMultiPointContact(context, contacts);
}

HRESULT CWhiteboardPage::OnWheelMouse(const Context& context, int delta, unsigned flags, CPoint point)
{
    return m_topLayer ? m_topLayer->OnWheelMouse(context, delta, flags, point) : E_FAIL;
}

HRESULT CWhiteboardPage::OnDoubleClick(tagPOINT point)
{
    return m_topLayer ? m_topLayer->OnDoubleClick(point) : E_FAIL;
}

HRESULT CWhiteboardPage::OnRButtonDown(POINTER_ID pointer, unsigned flags, PointF point)
{
    return m_topLayer ? m_topLayer->OnRButtonDown(pointer, flags, point) : E_FAIL;
}

HRESULT CWhiteboardPage::OnSwipeGestureOverPoint(const Context& context, PointF point, float dx, float dy)
{
    return m_topLayer ? m_topLayer->OnSwipeGestureOverPoint(context, point, dx, dy) : E_FAIL;
}

HRESULT CWhiteboardPage::OnScaleGestureOverPoint(const Context& context, PointF point, float scale)
{
    return m_topLayer ? m_topLayer->OnScaleGestureOverPoint(context, point, scale) : E_FAIL;
}

HRESULT CWhiteboardPage::OnRotateGestureOverPoint(const Context& context, PointF point, float angle)
{
    return m_topLayer ? m_topLayer->OnRotateGestureOverPoint(context, point, angle) : E_FAIL;
}

HRESULT CWhiteboardPage::OnGestureBegin(const Context& context, WhiteBoardGestureType type)
{
    return m_topLayer ? m_topLayer->OnGestureBegin(context, type) : E_FAIL;
}

HRESULT CWhiteboardPage::OnGestureEnd(const Context& context, WhiteBoardGestureType type)
{
    return m_topLayer ? m_topLayer->OnGestureEnd(context, type) : E_FAIL;
}

HRESULT CWhiteboardPage::OnKeyDown(unsigned key, unsigned repeat, unsigned flags, unsigned modifiers)
{
    return m_topLayer ? m_topLayer->OnKeyDown(key, repeat, flags, modifiers) : E_FAIL;
}

HRESULT CWhiteboardPage::OnChar(unsigned character, unsigned flags)
{
    return m_topLayer ? m_topLayer->OnChar(character, flags) : E_FAIL;
}

HRESULT CWhiteboardPage::OnKeyUp(unsigned key, unsigned flags)
{
    if (key == 0)
        return S_OK;
    if (!m_topLayer)
        return E_FAIL;
    const HRESULT result = m_topLayer->OnKeyUp(key, flags);
    if (result == S_OK || IsCurrentlyTextEditing())
        return result;
    IDocumentUIState* state = UIState();
    if (!state)
        return result;
    if (key == kKeyLeft || key == kKeyUp)
        state->ViewPreviousPage();
    else if (key == kKeyRight || key == kKeyDown)
        state->ViewNextPage();
    return result;
}

HRESULT CWhiteboardPage::OnInsertChar(tagPOINT point, unsigned character, unsigned flags)
{
    if (m_topLayer && m_topLayer->CreateFromChar(point, character, flags) >= 0)
        return S_OK;
    IDocumentUIState* state = UIState();
    if (character == kSpace) {
        if (state)
            state->ViewNextPage();
        return E_FAIL;
    }
    if (character == kBackspace) {
        if (state)
            state->ViewPreviousPage();
        return E_FAIL;
    }
    return S_OK;
}

void CWhiteboardPage::OnCurrentToolChanged(TOOL tool, POINTER_ID pointer)
{
    TrackPointer(pointer);
    if (pointer == -1)
        pointer = GetMostRecentPointerID();
    if (m_topLayer)
        m_topLayer->OnCurrentToolChanged(tool, pointer);
}
