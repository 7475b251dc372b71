/*
 * A text edit that can show its document enlarged and can take board contacts as mouse events. The
 * layout stays in unscaled document units: paintEvent scales the painter, while mouse, drag and
 * drop positions are divided by the scale before the base class sees them. The scroll bars are
 * held at zero, because the drawing knows no scroll offset. showEvent attaches the window to the
 * board through a facade from the shared factory, which must be set by then, and the destructor
 * detaches it. The frame regions tell where a grab resizes or moves the editor.
 */
#include "FoliosetRichEditCtrl.h"

#include <QAbstractScrollArea>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include "IBoardServiceFacades.h"
#include "InlineResourceTextDocument.h"
#include "OBSDKContact.h"

namespace {

// Both the thickness of the frame band and the diameter of a resize handle.
const int kBand = 15;
// Half of the band, rounded down, centres a handle on an edge: with a width of 200 it starts at
// 200 / 2 - 7 = 93 and covers 93 to 107.
const int kHalfHandle = 7;
// Board contacts on the editor become mouse events.
const int kMouseEventFlag = 3;
const int kEveryPointer = -1;

CFoliosetRichEditCtrl::BoardFacadeFactory& Factory()
{
    // One factory for all editors, made on first use, so it exists whenever the setter is called.
    static CFoliosetRichEditCtrl::BoardFacadeFactory factory;
    return factory;
}

QWidget* ViewportOf(QWidget* view)
{
    QAbstractScrollArea* area = qobject_cast<QAbstractScrollArea*>(view);
    // The contents of a scroll area live on its viewport, so the editor has to be a child of that.
    // Any other widget, or null, is used as the parent unchanged.
    return area ? area->viewport() : view;
}

} // namespace

CFoliosetRichEditCtrl::CFoliosetRichEditCtrl(QWidget* view, QObject*)
    : QTextEdit(ViewportOf(view))
{
    setFrameShape(QFrame::StyledPanel);
    setLineWidth(20);
    setGeometry(150, 150, 200, 200);
    setFocus(Qt::OtherFocusReason);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Pasted and dropped HTML is laid out here: only inline images load.
    CInlineResourceTextDocument::InstallOn(this);
    // Has to follow setGeometry, which makes the width 200, and InstallOn, so that the size goes
    // to the document then in place. The huge height keeps the text on one page.
    document()->setPageSize(QSizeF(width(), 2147483647.0));
}

CFoliosetRichEditCtrl::~CFoliosetRichEditCtrl()
{
    // There is no facade if the editor was never attached or the factory gave none.
    if (!m_boardFacade)
        return;
    // This object is itself the registered handler, so it is taken out before its parts are
    // destroyed.
    m_boardFacade->SetEventHandlers(nullptr, nullptr, nullptr, nullptr);
    // The service forgets the window before it goes, by the id it was given
    // (a window being torn down is not asked for its id again).
    if (!m_attachedWindow)
        return;
    COBSDKWnd registration(m_attachedWindow);
    m_boardFacade->OBSDKDetachWnd(registration);
}

void CFoliosetRichEditCtrl::setBoardFacadeFactory(BoardFacadeFactory factory)
{
    // Read when an editor attaches; those already attached keep the facade they have.
    Factory() = std::move(factory);
}

void CFoliosetRichEditCtrl::moveCursorToStart()
{
    moveCursor(QTextCursor::Start);
}

// --- Shown scale -----------------------------------------------------------------

void CFoliosetRichEditCtrl::setShownScale(qreal scale)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative scales.
    if (!(scale > 0) || scale == m_shownScale)
        return;
    m_shownScale = scale;
    // Each change of scale comes through here again; the unique connections keep the slots from
    // running twice per signal.
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()})
        connect(bar, &QScrollBar::rangeChanged, this, &CFoliosetRichEditCtrl::keepUnscrolled, Qt::UniqueConnection);
    connect(this, &QTextEdit::cursorPositionChanged, this, &CFoliosetRichEditCtrl::restartBlinking,
            Qt::UniqueConnection);
    connect(this, &QTextEdit::textChanged, this, &CFoliosetRichEditCtrl::restartBlinking, Qt::UniqueConnection);
    // The bars may already have a range, for which no signal would come.
    keepUnscrolled();
    restartBlinking();
}

void CFoliosetRichEditCtrl::restartBlinking()
{
    // The connections outlive a return to the unscaled state, so the slot has to test for it
    // itself.
    if (!scaled())
        return;
    // Typing or moving the caret starts with a visible phase, so the caret doesn't vanish while in
    // use.
    m_caretShown = true;
    // The flash time covers one shown and one hidden phase: 1000 ms toggles the caret every 500
    // ms. Zero or less means no blinking, and the caret stays shown.
    const int flash = QApplication::cursorFlashTime();
    if (flash > 0)
        m_blink.start(flash / 2, this);
    else
        m_blink.stop();
    viewport()->update();
}

void CFoliosetRichEditCtrl::timerEvent(QTimerEvent* event)
{
    // The base class has timers of its own, such as the one for scrolling during a selection, and
    // they must still reach it.
    if (event->timerId() != m_blink.timerId()) {
        QTextEdit::timerEvent(event);
        return;
    }
    m_caretShown = !m_caretShown;
    viewport()->update();
}

QSizeF CFoliosetRichEditCtrl::shownDocumentSize() const
{
    // A document of 100 by 40 units at scale 1.5 takes 150 by 60 pixels.
    return document()->documentLayout()->documentSize() * m_shownScale;
}

void CFoliosetRichEditCtrl::keepUnscrolled()
{
    if (!scaled())
        return;
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) {
        // setRange emits rangeChanged, which enters this slot again; the nested call leaves a bar
        // already at 0 to 0 alone. A scrolled bar would shift clicks against the drawn text.
        if (bar->maximum() != 0 || bar->minimum() != 0)
            bar->setRange(0, 0);
    }
}

// Drawn as the text edit draws itself, at the shown scale.
void CFoliosetRichEditCtrl::paintEvent(QPaintEvent* event)
{
    if (!scaled()) {
        QTextEdit::paintEvent(event);
        return;
    }
    // The text edit asks for the parts it changed in document units: the
    // whole text area is drawn again.
    if (event->rect() != viewport()->rect())
        viewport()->update();
    QPainter painter(viewport());
    painter.scale(m_shownScale, m_shownScale);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    // The clip is in document units because the painter is scaled: a viewport 300 pixels wide at
    // scale 1.5 shows 200 units.
    context.clip = QRectF(QPointF(0, 0), QSizeF(viewport()->size()) / m_shownScale);
    // Otherwise the context keeps its default position of -1, which draws no caret.
    if (hasFocus() && !isReadOnly() && m_caretShown)
        context.cursorPosition = textCursor().position();
    for (const ExtraSelection& extra : extraSelections()) {
        QAbstractTextDocumentLayout::Selection selection;
        selection.cursor = extra.cursor;
        selection.format = extra.format;
        context.selections.append(selection);
    }
    // Added after the extra selections, so the user's own selection lies on top where they
    // overlap. Its colours show whether the editor has the focus.
    if (textCursor().hasSelection()) {
        const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
        QAbstractTextDocumentLayout::Selection selection;
        selection.cursor = textCursor();
        selection.format.setBackground(palette().brush(group, QPalette::Highlight));
        selection.format.setForeground(palette().brush(group, QPalette::HighlightedText));
        context.selections.append(selection);
    }
    document()->documentLayout()->draw(&painter, context);
}

QMouseEvent CFoliosetRichEditCtrl::unscaled(const QMouseEvent& event) const
{
    // Only the local position is divided: a click at 150 with scale 1.5 becomes 100. Window and
    // screen positions describe the real screen and stay as they are.
    QMouseEvent mapped(event.type(), event.localPos() / m_shownScale, event.windowPos(), event.screenPos(),
                       event.button(), event.buttons(), event.modifiers(), event.source());
    // The constructor takes no timestamp, so it is carried over separately.
    mapped.setTimestamp(event.timestamp());
    return mapped;
}

void CFoliosetRichEditCtrl::mousePressEvent(QMouseEvent* event)
{
    QMouseEvent mapped = unscaled(*event);
    QTextEdit::mousePressEvent(&mapped);
    // The base class accepts or ignores the copy. Qt looks at the original to decide whether the
    // parent gets the event, so the answer is copied back; the other mouse handlers do the same.
    event->setAccepted(mapped.isAccepted());
}

void CFoliosetRichEditCtrl::mouseMoveEvent(QMouseEvent* event)
{
    QMouseEvent mapped = unscaled(*event);
    QTextEdit::mouseMoveEvent(&mapped);
    event->setAccepted(mapped.isAccepted());
}

void CFoliosetRichEditCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    QMouseEvent mapped = unscaled(*event);
    QTextEdit::mouseReleaseEvent(&mapped);
    event->setAccepted(mapped.isAccepted());
}

void CFoliosetRichEditCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    QMouseEvent mapped = unscaled(*event);
    QTextEdit::mouseDoubleClickEvent(&mapped);
    event->setAccepted(mapped.isAccepted());
}

void CFoliosetRichEditCtrl::dragMoveEvent(QDragMoveEvent* event)
{
    if (!scaled()) {
        QTextEdit::dragMoveEvent(event);
        return;
    }
    // This event takes whole pixels, so the position is rounded: 101 at scale 1.5 becomes 67.
    QDragMoveEvent unscaled(QPointF(event->posF() / m_shownScale).toPoint(), event->possibleActions(),
                            event->mimeData(), event->mouseButtons(), event->keyboardModifiers());
    unscaled.setAccepted(event->isAccepted());
    QTextEdit::dragMoveEvent(&unscaled);
    // The drag source learns the chosen action from the original event, not from the copy.
    event->setDropAction(unscaled.dropAction());
    event->setAccepted(unscaled.isAccepted());
}

void CFoliosetRichEditCtrl::dropEvent(QDropEvent* event)
{
    if (!scaled()) {
        QTextEdit::dropEvent(event);
        return;
    }
    QDropEvent unscaled(event->posF() / m_shownScale, event->possibleActions(), event->mimeData(),
                        event->mouseButtons(), event->keyboardModifiers());
    // A new drop event starts with a default action of its own; without this line a chosen move
    // could arrive as a copy.
    unscaled.setDropAction(event->dropAction());
    QTextEdit::dropEvent(&unscaled);
    event->setDropAction(unscaled.dropAction());
    event->setAccepted(unscaled.isAccepted());
}

QVariant CFoliosetRichEditCtrl::inputMethodQuery(Qt::InputMethodQuery query) const
{
    QVariant answer = QTextEdit::inputMethodQuery(query);
    // Only the two rectangles are positions on the screen; other answers, such as the surrounding
    // text, need no scaling.
    if (!scaled() || (query != Qt::ImCursorRectangle && query != Qt::ImAnchorRectangle))
        return answer;
    // The text edit answers in the document's units from the text area's
    // corner.
    const QPointF corner = viewport()->pos();
    // Only the part inside the text area is scaled. With the corner at (5, 5), scale 2 and a caret
    // at (25, 15), the offset (20, 10) becomes (40, 20) and the answer (45, 25).
    const QRectF shown = answer.toRectF().translated(-corner);
    return QRectF(corner + shown.topLeft() * m_shownScale, shown.size() * m_shownScale);
}

// --- Frame regions -------------------------------------------------------------

QRegion CFoliosetRichEditCtrl::handleAt(int x, int y) const
{
    return QRegion(x, y, kBand, kBand, QRegion::Ellipse);
}

QRegion CFoliosetRichEditCtrl::leftTop() const
{
    // frameGeometry is in the parent's coordinates, so points tested against these regions must be
    // too.
    const QPoint p = frameGeometry().topLeft();
    return handleAt(p.x(), p.y());
}

QRegion CFoliosetRichEditCtrl::leftMiddle() const
{
    const QPoint p = frameGeometry().topLeft();
    return handleAt(p.x(), p.y() + frameSize().height() / 2 - kHalfHandle);
}

QRegion CFoliosetRichEditCtrl::leftBottom() const
{
    const QPoint p = frameGeometry().topLeft();
    // Taking off the whole band makes the handle end at the frame's edge: at a height of 200 it
    // covers 185 to 199.
    return handleAt(p.x(), p.y() + frameSize().height() - kBand);
}

QRegion CFoliosetRichEditCtrl::rightTop() const
{
    const QPoint p = frameGeometry().topLeft();
    return handleAt(p.x() + frameSize().width() - kBand, p.y());
}

QRegion CFoliosetRichEditCtrl::rightMiddle() const
{
    const QPoint p = frameGeometry().topLeft();
    return handleAt(p.x() + frameSize().width() - kBand, p.y() + frameSize().height() / 2 - kHalfHandle);
}

QRegion CFoliosetRichEditCtrl::rightBottom() const
{
    const QPoint p = frameGeometry().topLeft();
    return handleAt(p.x() + frameSize().width() - kBand, p.y() + frameSize().height() - kBand);
}

QRegion CFoliosetRichEditCtrl::topMiddle() const
{
    const QPoint p = frameGeometry().topLeft();
    return handleAt(p.x() + frameSize().width() / 2 - kHalfHandle, p.y());
}

QRegion CFoliosetRichEditCtrl::bottomMiddle() const
{
    const QPoint p = frameGeometry().topLeft();
    return handleAt(p.x() + frameSize().width() / 2 - kHalfHandle, p.y() + frameSize().height() - kBand);
}

QRegion CFoliosetRichEditCtrl::getResizeRegion() const
{
    return leftTop() + leftMiddle() + leftBottom() + rightTop() + rightMiddle() + rightBottom() + topMiddle() +
           bottomMiddle();
}

QRegion CFoliosetRichEditCtrl::getFrameRegion() const
{
    const QRect frame(frameGeometry().topLeft(), frameSize());
    // A frame of 200 by 200 leaves an inner area of 170 by 170. If a side is 30 or less the inner
    // area is empty, and the whole frame counts as band.
    const QRect inner(frame.left() + kBand, frame.top() + kBand, frame.width() - 2 * kBand,
                      frame.height() - 2 * kBand);
    return QRegion(frame) - QRegion(inner);
}

QRegion CFoliosetRichEditCtrl::getMoveRegion() const
{
    // The handles are cut out, so no point can both move and resize.
    return getFrameRegion() - getResizeRegion();
}

// --- Events ----------------------------------------------------------------------

void CFoliosetRichEditCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    // The caller owns the menu; exec returns once it is closed, and the pointer then deletes it.
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    menu->exec(event->globalPos());
}

void CFoliosetRichEditCtrl::showEvent(QShowEvent* event)
{
    QTextEdit::showEvent(event);
    if (m_attachPending)
        attachToBoard();
}

void CFoliosetRichEditCtrl::attachToBoard()
{
    // Cleared first, so a later show doesn't attach again, even if there was no factory or facade.
    m_attachPending = false;
    if (Factory())
        m_boardFacade = Factory()();
    if (!m_boardFacade)
        return;
    connect(this, &CFoliosetRichEditCtrl::OBSDKProcessDataSignal, this, &CFoliosetRichEditCtrl::OBSDKProcessDataSlot);
    // Set before the attach, so that events coming with it already find their handler.
    m_boardFacade->SetEventHandlers(nullptr, nullptr, this, this);
    // winId creates the native window if there is none yet. The id is kept for the destructor.
    m_attachedWindow = static_cast<unsigned long>(winId());
    COBSDKWnd registration(m_attachedWindow);
    m_boardFacade->OBSDKAttach(registration);
    m_boardFacade->OBSDKSendMouseEvents(registration, kMouseEventFlag, kEveryPointer);
}

void CFoliosetRichEditCtrl::OnMessageReceived()
{
    // The signal moves the work to the editor's thread: called from another thread, Qt queues the
    // slot; from the same thread it runs at once.
    emit OBSDKProcessDataSignal();
}

void CFoliosetRichEditCtrl::OBSDKProcessDataSlot()
{
    // The data is taken from the version-3 core, where this editor is registered as handler.
    if (m_boardFacade)
        m_boardFacade->OBSDKProcessData3(-1);
}
