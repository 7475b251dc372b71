// The mouse, wheel and keys as the view hands them to the page (pointer 0,
// input 0) and to the tool manager, and the keys the view runs itself.
#include "WhiteBoardView.h"

#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QWheelEvent>

#include "DrawingTool.h"
#include "IAnnotation4Base.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "INotePageSelection.h"
#include "IWhiteBoardViewServices.h"
#include "IWhiteboardPage3.h"
#include "NotePageSelection.h"
#include "SDGraphicsContext.h"
#include "RectTracker.h"
#include "RichEditToolBar.h"
#include "TextToolWidget.h"
#include "ToolManager.h"

namespace {

// Single bits that are combined into the flags the page receives: keyFlags gives the key bits and
// the mouse handlers add the button. A left press with Shift and Control is 4 | 8 | 1 = 13.
const unsigned kLeft = 1;
const unsigned kRight = 2;
const unsigned kShift = 4;
const unsigned kControl = 8;
const TOOL kEraserTool = static_cast<TOOL>(11);

// Left with right, or left with middle, is no gesture of the view.
bool IsIgnoredCombination(Qt::MouseButtons buttons)
{
    // The whole set of held buttons is compared, so right with middle, or all three at once, is
    // not ignored.
    return buttons == (Qt::LeftButton | Qt::RightButton) || buttons == (Qt::LeftButton | Qt::MiddleButton);
}

PointF ToPointF(const QPoint& point)
{
    return PointF(static_cast<float>(point.x()), static_cast<float>(point.y()));
}

// Counts through the list of ids and gives 0 for an empty pointer.
unsigned SelectionCount(const boost::shared_ptr<INotePageSelection>& selection)
{
    if (!selection)
        return 0;
    CAtlArray<ANNOTATION_ID> ids;
    selection->GetSelection(ids);
    return static_cast<unsigned>(ids.GetCount());
}

bool IsTableSelection(const boost::shared_ptr<INotePageSelection>& selection)
{
    boost::shared_ptr<CNotePageSelection> concrete = boost::dynamic_pointer_cast<CNotePageSelection>(selection);
    return concrete && concrete->IsTableSelection();
}

// Borrowed from the global owner and possibly null, so each use tests it and none may delete it.
CToolManager* Tools()
{
    return pGlobalToolManager_G.get();
}

// The text toolbar's own shortcuts (alignment) while a text is edited.
void sendToTextToolBar(CTextToolWidget* window, QKeyEvent* e)
{
    // sendEvent delivers at once and does not take ownership, so the event Qt lent to the key
    // handler can be passed on. A posted event would have to be a new one.
    if (window && window->toolBar())
        QCoreApplication::sendEvent(window->toolBar(), e);
}

} // namespace

unsigned CWhiteBoardView::keyFlags(Qt::KeyboardModifiers modifiers) const
{
    unsigned flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= kShift;
    if (modifiers & Qt::ControlModifier)
        flags |= kControl;
    return flags;
}

// --- Mouse ------------------------------------------------------------------------

void CWhiteBoardView::mousePressEvent(QMouseEvent* e)
{
    // buttons() already includes the button that was just pressed, so pressing the right button
    // while the left is held drops the second press before it changes any state.
    if (IsIgnoredCombination(e->buttons()))
        return;
    const unsigned flags = keyFlags(e->modifiers());
    const QPoint position = e->pos();
    // Must run before pointer 0 is marked as down. The check starts by asking whether any pointer
    // is down, and would otherwise count this very press. Marking the pointer up here is what lets
    // mouseReleaseEvent recognise and drop the matching release.
    if (DoubleSelectionCheck(CPoint(position.x(), position.y()))) {
        m_buttonsDown.SetButtonDownStatusByPointerID(0, false);
        return;
    }
    m_buttonsDown.SetButtonDownStatusByPointerID(0, true);
    boost::shared_ptr<IWhiteboardPage3> page = currentPage();
    if (e->buttons() == Qt::LeftButton) {
        // A left press ends the links shown, their marks with them.
        StopAnimateLinks();
        m_services->StopShowAllLinksTimer();
        if (page)
            page->Animate();
    }
    const CPoint paste = ConvertFromDeviceToDocumentCoordinates(CPoint(position.x(), position.y()));
    // Kept in document coordinates for a paste made while the button is down, such as the middle
    // button's below. Moving or releasing the mouse sets it back to (0, 0).
    m_pastePoint = QPoint(paste.x, paste.y);
    if (m_services->IsAutoHideOn() && !IsFullScreen())
        m_services->AutoHideSideTab(2);

    // Raised while the press is handled, so that a page change falling in this time can be left
    // pending and carried out at the end.
    m_pageChangesBlocked = true;
    if (e->button() == Qt::MiddleButton) {
        // The X11 selection lands where the middle button was pressed.
        if (const QMimeData* data = m_services->SelectionClipboardData()) {
            // An open text takes the data at its own cursor; otherwise the page gets it at the
            // paste point stored above.
            if (QTextEdit* edit = editedTextControl()) {
                if (data->hasHtml())
                    edit->insertHtml(data->html());
                else if (data->hasText())
                    edit->insertPlainText(data->text());
            } else {
                addMimeDataToCurrentPage(data);
            }
        }
    } else {
        // Kept in view coordinates. DoubleSelectionCheck compares a second press with this point,
        // and typed characters are inserted at it. A middle press leaves it alone.
        m_doubleSelectionPoint = CPoint(position.x(), position.y());
        if (CToolManager* tools = Tools()) {
            tools->SetPointerContactState(0, OBSDK_CONTACT_DOWN);
            // A tool waiting in the buffer goes to pointer 0 on this press. The buffer is emptied
            // after the copy, so the next press does not take the same tool again.
            if (tools->GetOneBufferedTool() != NULL_DRAWING_TOOL) {
                tools->CopyToolToOtherPointer(tools->GetOneBufferedTool(), 0);
                tools->PutOneBufferedTool(NULL_DRAWING_TOOL);
            }
            tools->UpdatePointerInputID(0, 0, true);
        }
        if (m_tracker)
            m_tracker->mousePressEvent(e);
        // Asked for again after the side tab, tool and tracker calls, instead of trusting the
        // pointer taken at the start.
        page = currentPage();
        if (page && e->button() == Qt::LeftButton)
            page->OnLButtonDown(SDGraphicsContext::GetNullObject(), ToPointF(position), flags | kLeft);
        else if (page && e->button() == Qt::RightButton)
            page->OnRButtonDown(0, flags | kRight, ToPointF(position));
    }
    // The block is lifted before the pending change is run, so that the change is not held back a
    // second time.
    m_pageChangesBlocked = false;
    if (m_pageChangePending)
        SlotCurrentPageChanged();
}

void CWhiteBoardView::mouseMoveEvent(QMouseEvent* e)
{
    // An open text box follows the mouse first. The overlay is raised and the viewport repainted
    // at once, so that the frame keeps up with the drag.
    if (m_tracker) {
        m_tracker->mouseMoveEvent(e);
        m_overlay->raise();
        m_viewport->repaint();
    }
    const QPoint position = e->pos();
    // Any movement gives up the stored point, so a later paste does not land where an earlier
    // press happened to be.
    m_pastePoint = QPoint(0, 0);
    m_contactPositions.SetAt(0, CPoint(position.x(), position.y()));
    boost::shared_ptr<IWhiteboardPage3> page = currentPage();
    if (!page)
        return;
    tagPOINT point = {position.x(), position.y()};
    page->SetCursor(0, point);
    // The page tells hovering from dragging by its own contact state.
    page->OnMouseMove(SDGraphicsContext::GetNullObject(), ToPointF(position), 0, keyFlags(e->modifiers()) | kLeft);
}

void CWhiteBoardView::mouseReleaseEvent(QMouseEvent* e)
{
    m_pastePoint = QPoint(0, 0);
    if (m_tracker)
        m_tracker->mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton) {
        m_desktopDragActive = false;
        boost::shared_ptr<IWhiteboardPage3> page = currentPage();
        if (!page)
            return;
        if (CToolManager* tools = Tools())
            tools->SetPointerContactState(0, OBSDK_CONTACT_UP);
        // Only an entry that is marked as up stops the release. If the pointer has no entry, the
        // release goes on to the page.
        boost::shared_ptr<COBDStatus> entry = m_buttonsDown.Find(0);
        // The matching press was swallowed.
        if (entry && !entry->down)
            return;
        m_buttonsDown.SetButtonDownStatusByPointerID(0, false);
        // The page gets a point brought back to its edge, so a stroke let go outside does not end
        // far off the page.
        const QPoint q = controlDrawingBeyondPage(e->pos());
        // Scripts asked for by the release run once the page has taken it.
        LockScriptExecution();
        // The lock and unlock calls around this are a pair; a return added between them would
        // leave script execution locked.
        page->OnLButtonUp(SDGraphicsContext::GetNullObject(), ToPointF(q), keyFlags(e->modifiers()) | kLeft);
        UnlockScriptExecution();
    }
    // With the eraser the release may have removed objects, so the state of the menu commands is
    // worked out again.
    if (Tools() && Tools()->GetCurrentTool() == kEraserTool)
        m_services->RefreshMenuActions();
}

void CWhiteBoardView::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (QTextEdit* edit = editedTextControl()) {
        const QRect frame = edit->frameGeometry();
        // The edit's frame is in viewport coordinates and the event's point is global, so both
        // corners are mapped before the comparison. A double click inside the text is left to the
        // text; one outside ends the editing and goes on as a click on the page.
        const QRect global(m_viewport->mapToGlobal(frame.topLeft()), m_viewport->mapToGlobal(frame.bottomRight()));
        if (global.contains(e->globalPos()))
            return;
        FinishEditing();
    }
    if (IsIgnoredCombination(e->buttons()))
        return;
    m_hyperlinkTimer->stop();
    unsigned flags = keyFlags(e->modifiers());
    // The right button is given the left flag too, because a double click that the page does not
    // take is handed on as a left press.
    if (e->button() == Qt::LeftButton || e->button() == Qt::RightButton)
        flags |= kLeft;
    boost::shared_ptr<IWhiteboardPage3> page = currentPage();
    if (!page)
        return;
    tagPOINT point = {e->pos().x(), e->pos().y()};
    const HRESULT result = page->OnDoubleClick(point);
    // Both results mean that the page has not used the double click. Qt sends it in place of the
    // second press: the first press marked the pointer down, its release marked it up, so without
    // marking it down again the second release would be dropped as swallowed.
    if (result == E_NOTIMPL || result == 1) {
        // A press like any other, so that its release reaches the page.
        m_buttonsDown.SetButtonDownStatusByPointerID(0, true);
        page->OnLButtonDown(SDGraphicsContext::GetNullObject(), ToPointF(e->pos()), flags);
    }
}

void CWhiteBoardView::wheelEvent(QWheelEvent* e)
{
    boost::shared_ptr<IWhiteboardPage3> page = currentPage();
    if (!page)
        return;
    // The event is not passed to the scroll area, so the page alone decides what the wheel does.
    // The position is rounded to whole pixels.
    const QPoint position = e->position().toPoint();
    page->OnWheelMouse(SDGraphicsContext::GetNullObject(), e->angleDelta().y(), 0,
                       CPoint(position.x(), position.y()));
}

// Tells whether a press should be dropped because another pointer is already at work on the same
// objects. With no pointer down the answer is false at once, so ordinary single presses skip the
// hit tests.
bool CWhiteBoardView::DoubleSelectionCheck(CPoint point)
{
    if (!m_buttonsDown.IsAnyPointerDown())
        return false;
    if (!m_context || !m_context->m_pPageController)
        return false;
    // While a table selection exists, a second press is dropped wherever it falls.
    boost::shared_ptr<INotePageSelection> all = m_context->m_pPageController->GetAllUsersPageSelection();
    if (IsTableSelection(all))
        return true;
    boost::shared_ptr<IWhiteboardPage3> page = currentPage();
    if (!page || !m_context->m_pPageModel)
        return false;
    const float zoom = page->GetRawZoom();
    const PointF at(static_cast<float>(point.x), static_cast<float>(point.y));
    const PointF selectionPoint(static_cast<float>(m_doubleSelectionPoint.x),
                                static_cast<float>(m_doubleSelectionPoint.y));
    HITTEST hit;
    // Finds the object under the earlier press and tests it at the new point. One shared bit with
    // the mask is enough: a result of 0x0800 drops the press, while 0x0002 does not and is left to
    // the loop below.
    CComPtr<IAnnotation4Base> under =
        m_context->m_pPageModel->GetForegroundAnnotationByPoint(selectionPoint, zoom, 0x7800, &hit, nullptr);
    CAtlString text;
    if (under && (under->HitTestAnnotationAgainstPoint(at, zoom, ~0ULL, text).Bits() & 0x7800))
        return true;
    if (!all)
        return false;
    CAtlArray<ANNOTATION_ID> ids;
    all->GetSelection(ids);
    // The selected objects are tested with a different bit, and the first one hit there drops the
    // press. If none is hit, the press goes ahead.
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = m_context->m_pPageModel->FindInMasterList(ids[i]);
        if (object && (object->HitTestAnnotationAgainstPoint(at, zoom, ~0ULL, text).Bits() & 0x2))
            return true;
    }
    return false;
}

// Brings a release point back to the page and the viewport. The result is in view coordinates,
// like the point passed in.
QPoint CWhiteBoardView::controlDrawingBeyondPage(QPoint p)
{
    const int w = m_viewport->width();
    const int h = m_viewport->height();
    QPoint r = p;
    CPoint document = ConvertFromDeviceToDocumentCoordinates(CPoint(p.x(), p.y()));
    // The page's width is measured in document units, 0 to 800, so the test works at any zoom. An
    // x of 830 becomes 800 and an x of -5 becomes 1; the value is then converted back for the
    // view.
    if (document.x < 0 || document.x > 800) {
        document.x = document.x < 0 ? 1 : 800;
        const CPoint device = ConvertFromDocumentToDeviceCoordinates(document);
        r = QPoint(device.x, p.y());
    }
    const bool fullScreen = IsFullScreen();
    // In full screen only the height is limited here: below the viewport gives h, above it gives
    // 2.
    if (fullScreen) {
        if (p.y() > h)
            r = QPoint(p.x(), h);
        else if (p.y() < 0)
            r = QPoint(p.x(), 2);
    }
    const bool outside = p.x() < 0 || p.y() < 0 || p.x() > w - 1 || p.y() > h - 1;
    if (outside && !fullScreen) {
        if (p.y() > h)
            r = QPoint(p.x(), h);
        if (p.y() < 0)
            r = QPoint(p.x(), 0);
        const float zoom = static_cast<float>(GetRawZoomForCurrentPage());
        // At these two zooms the x position is not tied to the viewport's edges. Both values are
        // exact in binary, so comparing floats for equality works here.
        if (zoom != 0.5f && zoom != 0.75f) {
            if (p.x() > w)
                r.setX(w);
            if (p.x() < 0)
                r.setX(0);
        }
    }
    return r;
}

CPoint CWhiteBoardView::getVisibleMousePos()
{
    const QPoint local = mapFromGlobal(QCursor::pos());
    const CPoint document = ConvertFromDeviceToDocumentCoordinates(CPoint(local.x(), local.y()));
    // When the mouse is outside the visible part, the corner of that part is given instead, so the
    // caller gets a point that belongs to the view in either case.
    if (visiblePart().PtInRect(document))
        return document;
    return GetVisibleOrigin();
}

void CWhiteBoardView::setCursorForPage()
{
    boost::shared_ptr<IWhiteboardPage3> page = currentPage();
    if (!page)
        return;
    // The position is read from the global cursor because the callers have none to pass. As in
    // mouseMoveEvent, the cursor is set for pointer 0.
    const QPoint local = mapFromGlobal(QCursor::pos());
    tagPOINT point = {local.x(), local.y()};
    page->SetCursor(0, point);
}

// --- Focus, enter, leave ----------------------------------------------------------

void CWhiteBoardView::focusInEvent(QFocusEvent*)
{
    updateSelectionFrames();
}

void CWhiteBoardView::focusOutEvent(QFocusEvent*)
{
    updateSelectionFrames();
}

void CWhiteBoardView::updateSelectionFrames()
{
    // The frames are all the page draws otherwise with the keys than
    // without. Repainting the whole page instead would hold the window for a
    // long while on a full page, each time a note or the window takes the
    // keys, and the next stroke and its note would wait for it.
    boost::shared_ptr<IWhiteboardPage3> page = currentPage();
    boost::shared_ptr<INotePageSelection> everyone =
        m_context && m_context->m_pPageController ? m_context->m_pPageController->GetAllUsersPageSelection() : nullptr;
    if (!page || !everyone || !m_context->m_pPageModel)
        return;
    CAtlArray<ANNOTATION_ID> ids;
    everyone->GetSelection(ids);
    // Only the redraw area of each selected object is refreshed, taken at the zoom the page is
    // drawn with. An id without an object is skipped.
    for (size_t i = 0; i < ids.GetCount(); ++i)
        if (CComPtr<IAnnotation4Base> object = m_context->m_pPageModel->FindInMasterList(ids[i]))
            OnPageCallbackRefreshScreen(PAGE_ID(), object->get_RedrawRect(true, page->GetRenderZoom()));
}

void CWhiteBoardView::enterEvent(QEvent*)
{
    setCursorForPage();
}

void CWhiteBoardView::leaveEvent(QEvent*)
{
    unsetCursor();
}

bool CWhiteBoardView::event(QEvent* e)
{
    // QWidget's event handling uses Tab to move the focus before keyPressEvent is called, so it
    // has to be caught here. Returning true keeps the focus on the view while table cells are
    // selected.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Tab && m_context &&
        m_context->m_pPageController && IsTableSelection(m_context->m_pPageController->GetAllUsersPageSelection()))
        return true;
    // The event still goes on to the base class, which calls focusOutEvent and so has the
    // selection frames redrawn.
    if (e->type() == QEvent::FocusOut && m_services->IsContextualToolbarShowing())
        m_services->HideContextualToolbar();
    return QScrollArea::event(e);
}

// --- Keys -------------------------------------------------------------------------

namespace {

// The level 30 equals kLockInPlace in the edit commands. A missing selection, or one of another
// class, counts as not locked.
bool IsLocked(const boost::shared_ptr<INotePageSelection>& selection, bool exact)
{
    boost::shared_ptr<CNotePageSelection> concrete = boost::dynamic_pointer_cast<CNotePageSelection>(selection);
    return concrete && concrete->IsLockedSelection(30, exact);
}

bool HasFlashOrVideo(const boost::shared_ptr<INotePageSelection>& selection)
{
    boost::shared_ptr<CNotePageSelection> concrete = boost::dynamic_pointer_cast<CNotePageSelection>(selection);
    return concrete && concrete->HasFlashOrVideoAnnotations();
}

} // namespace

// Looks at the last pointer's own selection, or at everyone's when that is empty.
bool CWhiteBoardView::isLocked(bool exact)
{
    return IsLocked(GetSelectionPtrForSender(m_context ? m_context->m_pPageController : nullptr), exact);
}

// A key passes three stages: the page, if it has something to give it to; then the view's own key
// table; then, if it carries text, the open text box or the page as a typed character. Each stage
// can end the way.
void CWhiteBoardView::keyPressEvent(QKeyEvent* e)
{
    boost::shared_ptr<INotePageController> controller = m_context ? m_context->m_pPageController : nullptr;
    boost::shared_ptr<INotePageSelection> sender = GetSelectionPtrForSender(controller);
    boost::shared_ptr<IWhiteboardPage3> page = currentPage();
    const unsigned character = e->text().isEmpty() ? 0 : e->text().at(0).unicode();
    unsigned native = 0;
    // The page is asked first when pointer 0 has a selection or an interactive object has the
    // focus. A result of 0 means that it used the key, and no shortcut runs.
    if (page && ((controller && SelectionCount(controller->GetPageSelection(0)) > 0) ||
                 page->InteractiveAnnotationHasFocus())) {
        // Packs the native modifiers above the low 16 bits of the scan code: modifiers 4 and scan
        // code 38 give 4 * 65536 + 38 = 262182. If the page was not asked, the value stays 0.
        native = (e->nativeModifiers() << 16) | (e->nativeScanCode() & 0xFFFF);
        if (page->OnKeyDown(e->key(), native, static_cast<unsigned>(e->modifiers()), character) == 0)
            return;
    }
    bool stop = false;
    runKeyTable(e, native, stop);
    if (stop)
        return;
    // Qt gives Control combinations a text too, often a control character, which must not be typed
    // onto the page.
    if (e->text().isEmpty() || (e->modifiers() & Qt::ControlModifier))
        return;
    // While a text box is open its widget gets the character, and the page gets none.
    if (m_tracker) {
        if (m_textToolWidget)
            QCoreApplication::sendEvent(m_textToolWidget, e);
        return;
    }
    page = currentPage();
    if (page) {
        tagPOINT point = {m_doubleSelectionPoint.x, m_doubleSelectionPoint.y};
        page->OnInsertChar(point, character, native);
    }
}

// Only Escape and Delete set stop, and nothing here clears it, so the caller must pass it in as
// false. After the other keys the caller still looks at the event's text.
void CWhiteBoardView::runKeyTable(QKeyEvent* e, unsigned native, bool& stop)
{
    const Qt::KeyboardModifiers modifiers = e->modifiers();
    // An exact comparison: Ctrl+Shift+C is not a copy. The keys that test withControl accept
    // further modifiers.
    const bool controlAlone = modifiers == Qt::ControlModifier;
    const bool withControl = modifiers & Qt::ControlModifier;
    const bool withShift = modifiers & Qt::ShiftModifier;
    switch (e->key()) {
    case Qt::Key_A:
        if (controlAlone)
            SlotOnSelectAll();
        break;
    case Qt::Key_C:
        // Copy, cut and clone are refused for a locked selection. Select all and paste have no
        // such test, as they do not act on what is selected.
        if (controlAlone && !isLocked(true))
            SlotOnCopy();
        break;
    case Qt::Key_X:
        if (controlAlone && !isLocked(true))
            SlotOnCut();
        break;
    case Qt::Key_D:
        if (controlAlone && !isLocked(true))
            SlotOnClone();
        break;
    case Qt::Key_V:
        if (controlAlone)
            SlotOnPaste();
        break;
    case Qt::Key_E:
    case Qt::Key_R:
        // These reach the text toolbar only while a text box is open; otherwise they do nothing
        // here.
        if (withControl && m_tracker)
            sendToTextToolBar(m_textToolWidget, e);
        break;
    case Qt::Key_L:
        // The same key clears the page when no text is edited and is a toolbar shortcut when one
        // is. The tracker test keeps it from clearing the page under someone who is typing.
        if (controlAlone && !m_tracker)
            SlotOnClearPage();
        else if (controlAlone)
            sendToTextToolBar(m_textToolWidget, e);
        break;
    case Qt::Key_Escape:
        FinishEditing();
        if (IsFullScreen())
            emit fullScreenFinished();
        stop = true;
        break;
    case Qt::Key_Return:
        if (modifiers == Qt::AltModifier && IsFullScreen())
            emit fullScreenFinished();
        break;
    case Qt::Key_Delete: {
        boost::shared_ptr<INotePageSelection> all =
            m_context && m_context->m_pPageController ? m_context->m_pPageController->GetAllUsersPageSelection() : nullptr;
        // Flash and video objects are looked for in everyone's selection, the lock in the
        // sender's. The key stops here even when nothing is deleted, since Delete carries a text
        // that would otherwise be typed.
        if (!HasFlashOrVideo(all) && !isLocked(false))
            SlotOnDelete();
        stop = true;
        break;
    }
    case Qt::Key_Home:
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
        break;
    case Qt::Key_End:
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        break;
    case Qt::Key_PageUp:
        // Plain PageUp turns the page. With Control it moves the selection one step forward, with
        // Shift added to the front; with nothing selected, or a locked selection, it does nothing.
        if (!withControl)
            SlotPreviousPage();
        else if (AreThereAnnotationsSelected() && !isLocked(true)) {
            if (withShift)
                SlotOnOrderBringAnnotationToFront();
            else
                SlotOnOrderBringForward();
        }
        break;
    case Qt::Key_PageDown:
        // The counterpart of PageUp: next page, one step backward, or to the back.
        if (!withControl)
            SlotNextPage();
        else if (AreThereAnnotationsSelected() && !isLocked(true)) {
            if (withShift)
                SlotOnOrderSendAnnotationToBack();
            else
                SlotOnOrderSendBackward();
        }
        break;
    default: {
        boost::shared_ptr<IWhiteboardPage3> page = currentPage();
        boost::shared_ptr<INotePageSelection> sender =
            GetSelectionPtrForSender(m_context ? m_context->m_pPageController : nullptr);
        // Without a selection the key goes to the scroll area, which scrolls with the arrow keys.
        if (page && SelectionCount(sender) > 0) {
            const unsigned character = e->text().isEmpty() ? 0 : e->text().at(0).unicode();
            page->OnKeyDown(e->key(), native, native, character);
        } else {
            QAbstractScrollArea::keyPressEvent(e);
        }
        break;
    }
    }
}

void CWhiteBoardView::keyReleaseEvent(QKeyEvent* e)
{
    boost::shared_ptr<IWhiteboardPage3> page = currentPage();
    // An open text box or a locked selection keeps the release from the page. The base class
    // ignores the event, so Qt offers it to the parent widget.
    if (!page || m_tracker || isLocked(true)) {
        QWidget::keyReleaseEvent(e);
        return;
    }
    // As with key presses, 0 means that the page used the key; any other result passes it on.
    if (page->OnKeyUp(e->key(), 0) != 0)
        QWidget::keyReleaseEvent(e);
}
