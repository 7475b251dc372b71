#include "FoliosetRichEditCtrl.h"

#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTextCursor>
#include <QTextDocument>

#include "IBoardServiceFacades.h"
#include "InlineResourceTextDocument.h"
#include "OBSDKContact.h"

namespace {

const int kBand = 15;
const int kHalfHandle = 7;
// Board contacts on the editor become mouse events.
const int kMouseEventFlag = 3;
const int kEveryPointer = -1;

CFoliosetRichEditCtrl::BoardFacadeFactory& Factory()
{
    static CFoliosetRichEditCtrl::BoardFacadeFactory factory;
    return factory;
}

QWidget* ViewportOf(QWidget* view)
{
    QAbstractScrollArea* area = qobject_cast<QAbstractScrollArea*>(view);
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
    document()->setPageSize(QSizeF(width(), 2147483647.0));
}

CFoliosetRichEditCtrl::~CFoliosetRichEditCtrl()
{
    if (!m_boardFacade)
        return;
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
    Factory() = std::move(factory);
}

void CFoliosetRichEditCtrl::moveCursorToStart()
{
    moveCursor(QTextCursor::Start);
}

// --- Frame regions -------------------------------------------------------------

QRegion CFoliosetRichEditCtrl::handleAt(int x, int y) const
{
    return QRegion(x, y, kBand, kBand, QRegion::Ellipse);
}

QRegion CFoliosetRichEditCtrl::leftTop() const
{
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
    const QRect inner(frame.left() + kBand, frame.top() + kBand, frame.width() - 2 * kBand,
                      frame.height() - 2 * kBand);
    return QRegion(frame) - QRegion(inner);
}

QRegion CFoliosetRichEditCtrl::getMoveRegion() const
{
    return getFrameRegion() - getResizeRegion();
}

// --- Events ----------------------------------------------------------------------

void CFoliosetRichEditCtrl::contextMenuEvent(QContextMenuEvent* event)
{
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
    m_attachPending = false;
    if (Factory())
        m_boardFacade = Factory()();
    if (!m_boardFacade)
        return;
    connect(this, &CFoliosetRichEditCtrl::OBSDKProcessDataSignal, this, &CFoliosetRichEditCtrl::OBSDKProcessDataSlot);
    m_boardFacade->SetEventHandlers(nullptr, nullptr, this, this);
    m_attachedWindow = static_cast<unsigned long>(winId());
    COBSDKWnd registration(m_attachedWindow);
    m_boardFacade->OBSDKAttach(registration);
    m_boardFacade->OBSDKSendMouseEvents(registration, kMouseEventFlag, kEveryPointer);
}

void CFoliosetRichEditCtrl::OnMessageReceived()
{
    emit OBSDKProcessDataSignal();
}

void CFoliosetRichEditCtrl::OBSDKProcessDataSlot()
{
    if (m_boardFacade)
        m_boardFacade->OBSDKProcessData3(-1);
}
