// The renderer's input: the plug-in's mouse, wheel, key, touch and focus
// messages become engine events for the page; zoom, web actions and the
// web inspector are served; and the application's events are watched for
// the page's drop-down lists, cursor changes, closing windows and drags.
#include "PageRenderer.h"

#include "BrowserWebPage.h"
#include "Connection.h"
#include "DummyView.h"
#include "QStyleWrapper.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDrag>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QWebFrame>
#include <QWebInspector>
#include <QWebSettings>
#include <QWheelEvent>

namespace {

const char kTakenDrag[] = "folioset-taken-drag";
const char kDragLooks[] = "folioset-drag-looks";
// Queued looks at a drag that has no data yet, before it is left alone.
constexpr int kMostDragLooks = 10;
// Posted to the renderer ahead of everything waiting: a look at the
// engine's drags.
const QEvent::Type kLookForDrags = QEvent::Type(QEvent::registerEventType());

QPoint pointOf(float x, float y)
{
    return QPoint(Message::wholePixels(x), Message::wholePixels(y));
}

} // namespace

void PageRenderer::deliver(QEvent& event)
{
    if (m_page)
        m_page->event(&event);
}

// Every button message holds the left button down, a move included.
template <class T>
void PageRenderer::deliverMouse(QEvent::Type type, const T& message, Qt::KeyboardModifiers modifiers)
{
    // While the engine's drag runs the pointer is the plug-in's: the drag is
    // taken over and moves and releases are dropped, or the engine would
    // start a second drag inside the first. A press starts afresh.
    if (m_engineDragPending)
        takeOverEngineDrags();
    if (type == QEvent::MouseButtonPress)
        m_engineDrag = nullptr;
    if (m_engineDrag)
        return;
    QMouseEvent event(type, pointOf(message.x, message.y), Qt::LeftButton, Qt::LeftButton, modifiers);
    deliver(event);
}

void PageRenderer::handleMouseDown(const Message::MouseDown& message)
{
    deliverMouse(QEvent::MouseButtonPress, message, Qt::KeyboardModifiers(message.modifiers));
}

void PageRenderer::handleMouseUp(const Message::MouseUp& message)
{
    deliverMouse(QEvent::MouseButtonRelease, message, Qt::KeyboardModifiers(message.modifiers));
}

void PageRenderer::handleMouseMove(const Message::MouseMove& message)
{
    deliverMouse(QEvent::MouseMove, message, Qt::KeyboardModifiers(message.modifiers));
}

void PageRenderer::handleDoubleClick(const Message::DoubleClick& message)
{
    deliverMouse(QEvent::MouseButtonDblClick, message, Qt::NoModifier);
}

// With Alt the wheel zooms the page instead of scrolling it.
void PageRenderer::handleMouseWheel(const Message::MouseWheel& message)
{
    const Qt::KeyboardModifiers modifiers(message.modifiers);
    if (modifiers & Qt::AltModifier) {
        QWebFrame* frame = m_page->mainFrame();
        frame->setZoomFactor(frame->zoomFactor() * (message.delta > 0 ? 1.1 : 0.9));
        return;
    }
    const QPoint point = pointOf(message.x, message.y);
    QWheelEvent event(point, point, QPoint(), QPoint(0, message.delta), Qt::NoButton, modifiers, Qt::NoScrollPhase,
                      false);
    deliver(event);
}

void PageRenderer::handleKeyDown(const Message::KeyDown& message)
{
    Qt::KeyboardModifiers modifiers(message.modifiers);
    QString text;
    // A keypad key goes without its text and without the keypad bit.
    if (modifiers & Qt::KeypadModifier)
        modifiers &= ~Qt::KeypadModifier;
    else
        text = QChar(ushort(message.character & 0xFFFF));
    QKeyEvent event(QEvent::KeyPress, message.key, modifiers, text, false, 1);
    deliver(event);
    if (!event.isAccepted())
        handleCutCopyPaste(&event);
}

void PageRenderer::handleKeyUp(const Message::KeyUp& message)
{
    QKeyEvent event(QEvent::KeyRelease, message.key, Qt::KeyboardModifiers(message.modifiers),
                    QString(QChar(ushort(message.character & 0xFFFF))), false, 1);
    deliver(event);
}

void PageRenderer::handleCutCopyPaste(QKeyEvent* event)
{
    if (!m_page)
        return;
    if (event->matches(QKeySequence::Copy))
        m_page->triggerAction(QWebPage::Copy, false);
    else if (event->matches(QKeySequence::Cut))
        m_page->triggerAction(QWebPage::Cut, false);
    else if (event->matches(QKeySequence::Paste))
        m_page->triggerAction(QWebPage::Paste, false);
}

// The message holds only touch-screen events of Qt's touch types.
void PageRenderer::handleTouchEvent(const Message::TouchEvent& message)
{
    if (message.event)
        deliver(*message.event);
}

void PageRenderer::handleZoomFactor(const Message::ZoomFactor& message)
{
    m_page->mainFrame()->setZoomFactor(message.factor);
}

void PageRenderer::handlePerformWebAction(const Message::PerformWebAction& message)
{
    m_page->triggerAction(QWebPage::WebAction(message.action), false);
}

// The same window, shown and hidden in turn.
void PageRenderer::handleOpenWebInspector(const Message::OpenWebInspector&)
{
    m_page->settings()->setAttribute(QWebSettings::DeveloperExtrasEnabled, true);
    if (!m_inspector) {
        m_inspector = new QWebInspector;
        m_inspector->setPage(m_page);
    }
    m_inspector->setVisible(!m_inspector->isVisible());
}

// The page is drawn anew in its new focus state.
void PageRenderer::handleFocus(const Message::Focus& message)
{
    QFocusEvent event(message.focused ? QEvent::FocusIn : QEvent::FocusOut, Qt::MouseFocusReason);
    deliver(event);
    if (m_styleWrapper)
        m_styleWrapper->setActive(message.focused);
    update();
}

bool PageRenderer::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // The engine opens a form's list by pressing on its box in the view.
        if (auto* box = qobject_cast<QComboBox*>(watched)) {
            if (box->parent() && box->parent()->objectName() == kViewName) {
                repositionComboBox(box);
                return true;
            }
        }
        break;
    case QEvent::CursorChange:
        if (m_view) {
            Message::CursorChange changed;
            changed.cursorShape = m_view->cursor().shape();
            send(changed);
        }
        break;
    case QEvent::Show:
        lowerWindow();
        if (auto* widget = qobject_cast<QWidget*>(watched)) {
            if (!widget->isModal() && (widget->windowFlags() & Qt::Window) && widget == m_inspector)
                m_watchedWindow = widget;
        }
        break;
    case QEvent::Close:
        if (m_watchedWindow && watched == m_watchedWindow) {
            letFoliosetRetakeFocus();
            m_watchedWindow = nullptr;
        }
        break;
    case QEvent::ChildAdded:
        // Widgets (the page's lists) are no drags.
        if (m_view && watched == m_view && !static_cast<QChildEvent*>(event)->child()->isWidgetType())
            watchForEngineDrag();
        break;
    default:
        if (event->type() == kLookForDrags && watched == this) {
            takeOverEngineDrags();
            return true;
        }
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void PageRenderer::repositionComboBox(QComboBox* box)
{
    Message::RequestComboBoxPosition request;
    request.x = box->x();
    request.y = box->y();
    request.width = box->width();
    request.height = box->height();
    request.currentIndex = box->currentIndex();
    for (int i = 0; i < box->count(); ++i)
        request.items.append(box->itemText(i));
    // Item 0 when the connection ends first.
    Message::ComboBoxPosition chosen;
    const QPointer<QComboBox> alive(box);
    if (m_connection)
        m_connection->sendSyncRequest(request, chosen);
    // Other messages ran meanwhile: the page may have dropped its list.
    if (!alive)
        return;
    emit box->activated(chosen.selectedIndex);
    closeEngineList(box);
}

// The engine's box closes its selection only when a list it has shown
// itself hides, so its list is shown where nobody sees it and hidden again.
void PageRenderer::closeEngineList(QComboBox* box)
{
    if (QWidget* list = box->view() ? box->view()->window() : nullptr)
        list->setAttribute(Qt::WA_DontShowOnScreen);
    box->showPopup();
    box->hidePopup();
}

void PageRenderer::letFoliosetRetakeFocus()
{
    Message::ActivateApplication activate;
    activate.activate = true;
    send(activate);
}

void PageRenderer::startDragAndDrop(QMimeData* mime, Qt::DropActions actions)
{
    if (m_dragInProgress)
        return;
    Message::StartDragAndDrop drag;
    drag.mimeData = mime;
    drag.dropActions = qint32(actions);
    drag.formatCount = mime ? mime->formats().size() : 0;
    send(drag);
    // Also when nothing could be sent.
    m_dragInProgress = true;
}

void PageRenderer::handleFinishDragAndDrop(const Message::FinishDragAndDrop&)
{
    m_dragInProgress = false;
}

// The engine starts a drag as a QDrag of the view and runs it at once; by
// the time a posted event is served (inside the drag's own loop) the drag
// is whole. It goes before the plug-in's messages still waiting, which
// would otherwise reach the engine in the middle of its drag.
void PageRenderer::watchForEngineDrag()
{
    m_engineDragPending = true;
    QCoreApplication::postEvent(this, new QEvent(kLookForDrags), Qt::HighEventPriority);
}

// Such a drag would grab the user's pointer from a window nobody sees: it
// goes to the plug-in through the view, and the engine's own is cancelled.
void PageRenderer::takeOverEngineDrags()
{
    m_engineDragPending = false;
    if (!m_view)
        return;
    const QList<QDrag*> drags = m_view->findChildren<QDrag*>(QString(), Qt::FindDirectChildrenOnly);
    for (QDrag* drag : drags) {
        if (drag->property(kTakenDrag).toBool())
            continue;
        if (!drag->mimeData()) {
            const int looks = drag->property(kDragLooks).toInt() + 1;
            drag->setProperty(kDragLooks, looks);
            if (looks < kMostDragLooks)
                watchForEngineDrag();
            continue;
        }
        drag->setProperty(kTakenDrag, true);
        // Until its loop has ended and it is gone.
        m_engineDrag = drag;
        static_cast<IWebKitInterface*>(m_view)->startDragAndDrop(drag->mimeData(), drag->supportedActions());
        QDrag::cancel();
    }
}
