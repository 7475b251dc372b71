/*
 * Passes Qt input, paint and drag events on to the root view, and carries the views' own requests
 * back to Qt. Without a root view, input and paint events do nothing. A drag leaves as XML text
 * under a private MIME type and is turned back into a model on enter and again on drop. The board
 * client lives as long as the widget: made in the constructor, attached at the first show, and
 * detached and deleted in the destructor. Its notices cross to the GUI thread through a signal
 * before any data is processed.
 */
#include "OvlQtWidget.h"

#include "OvlDndDropEvent.h"
#include "OvlEvent.h"
#include "OvlMouseEvent.h"
#include "OvlObjectModel.h"
#include "OvlToolbarView.h"
#include "OvlTrigger.h"
#include "OvlCommonStrings.h"
#include "OvlWidgetModel.h"

#include "SDGraphicsContext.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <boost/make_shared.hpp>

#include <cmath>

const char* const OvlQtWidget::OVL_MIME_TYPE = "xml/ORVEL-OVL";

namespace {

// Returns a reference to a static built on first use, so SetBoardClientFactory can replace it in
// place. Hosts that already exist keep the client they were given.
OvlQtWidget::BoardClientFactory& boardClientFactory()
{
    static OvlQtWidget::BoardClientFactory factory = [] { return new COBSDK2(true); };
    return factory;
}

// Compares the whole set of buttons, not single flags: left and right held together match no case
// and give OVL_MOUSE_BUTTON_NONE.
OVL_MOUSE_BUTTON fromQt(Qt::MouseButtons buttons)
{
    if (buttons == Qt::LeftButton)
        return OVL_MOUSE_BUTTON_LEFT;
    if (buttons == Qt::MiddleButton)
        return OVL_MOUSE_BUTTON_MIDDLE;
    if (buttons == Qt::RightButton)
        return OVL_MOUSE_BUTTON_RIGHT;
    return OVL_MOUSE_BUTTON_NONE;
}

// The caller chooses the buttons. Press and release pass the one button that changed, since a
// released button is no longer in event->buttons(); a move passes the set still held.
boost::shared_ptr<OvlMouseEvent> mouseEvent(const QMouseEvent* event, Qt::MouseButtons buttons)
{
    return boost::make_shared<OvlMouseEvent>(float(event->localPos().x()), float(event->localPos().y()),
                                             fromQt(buttons));
}

// The model the dragged data describes, or none.
boost::shared_ptr<OvlObjectModel> draggedModel(const QMimeData* data)
{
    if (!data || !data->hasFormat(OvlQtWidget::OVL_MIME_TYPE))
        return boost::shared_ptr<OvlObjectModel>();
    const QByteArray bytes = data->data(OvlQtWidget::OVL_MIME_TYPE);
    // The length is passed along, so the text does not end early at a zero byte search.
    return OvlObjectModel::CreateOvlObject(CAtlStringA(bytes.constData(), bytes.size()));
}

// Accepts the drop as a copy whatever was proposed. If the source proposed a move, the action is
// changed before accepting, so the source is not told that its element was moved away.
void acceptAsCopy(QDropEvent* event)
{
    if (event->proposedAction() == Qt::CopyAction) {
        event->acceptProposedAction();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

} // namespace

void OvlQtWidget::SetBoardClientFactory(const BoardClientFactory& factory)
{
    boardClientFactory() = factory;
}

OvlQtWidget::OvlQtWidget(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_boardClient(nullptr), m_attachPending(true)
{
    // Without tracking, Qt reports moves only while a button is held, and the views would get no
    // plain hover moves.
    setMouseTracking(true);
    setAcceptDrops(true);
    // An empty std::function throws when called, so it is tested first. A factory that returns
    // null is also fine, as every use of the client checks the pointer.
    if (boardClientFactory())
        m_boardClient = boardClientFactory()();
    // Queued when emitted on the messaging thread.
    connect(this, &OvlQtWidget::OBSDKProcessDataSignal, this, &OvlQtWidget::OBSDKProcessDataSlot,
            Qt::AutoConnection);
    if (m_boardClient)
        m_boardClient->SetEventHandler(this);
}

OvlQtWidget::~OvlQtWidget()
{
    // The service forgets the window before it goes.
    // By the id it was given: a window being torn down is not asked again.
    if (m_boardClient && m_attachedWindow) {
        COBSDKWnd window(m_attachedWindow);
        m_boardClient->OBSDKDetachWnd(window);
    }
    // Joins the messaging thread: no notice reaches this host after it.
    delete m_boardClient;
    m_boardClient = nullptr;
    m_rootView.reset();
}

void OvlQtWidget::Initialize(const boost::shared_ptr<OvlWidgetView>& rootView)
{
    m_rootView = rootView;
}

boost::shared_ptr<OvlWidgetView> OvlQtWidget::GetRootView() const
{
    return m_rootView;
}

COBSDK2* OvlQtWidget::GetBoardClient() const
{
    return m_boardClient;
}

bool OvlQtWidget::IsAttachPending() const
{
    return m_attachPending;
}

void OvlQtWidget::Invalidate(const RectF& rect)
{
    // Rounds outwards so that partly covered pixels are repainted too. For X 1.5 and Width 2.2,
    // left is 1 and right is ceil(3.7) = 4, which gives a rectangle 3 pixels wide.
    const int left = int(std::floor(rect.X));
    const int top = int(std::floor(rect.Y));
    const int right = int(std::ceil(rect.X + rect.Width));
    const int bottom = int(std::ceil(rect.Y + rect.Height));
    repaint(QRect(left, top, right - left, bottom - top));
}

void OvlQtWidget::OnInternalTrigger(OvlWidgetView* sender, const boost::shared_ptr<OvlTrigger>& trigger,
                                    const boost::shared_ptr<OvlEvent>& event)
{
    if (!trigger || !sender)
        return;
    // Either the trigger's type or its command is enough to start a drag, so a trigger of another
    // type can start one through csStartDnd.
    if (trigger->GetType() == TRIGGER_DND_DRAG || trigger->GetCommand().Compare(OvlCommand::csStartDnd) == 0) {
        const boost::shared_ptr<OvlWidgetModel> model = sender->GetWidgetModel();
        // A sender without a model still starts a drag, with empty data.
        const CAtlStringA xml = model ? model->GetXmlElementString() : CAtlStringA();
        const QByteArray bytes(static_cast<const char*>(xml));
        QMimeData* data = new QMimeData;
        data->setText(QString::fromUtf8(bytes));
        data->setData(OVL_MIME_TYPE, bytes);
        ExecDrag(data);
        return;
    }
    if (trigger->GetType() == TRIGGER_DND_DROP) {
        const auto drop = boost::dynamic_pointer_cast<OvlDndDropEvent>(event);
        // Both casts must succeed: a drop fired by a view that is not a toolbar, or with another
        // kind of event, inserts nothing.
        if (auto toolbar = dynamic_cast<OvlToolbarView*>(sender); toolbar && drop)
            toolbar->InsertModelAt(drop->GetX(), drop->GetY(), drop->DropSourcePtr());
    }
}

void OvlQtWidget::ExecDrag(QMimeData* data)
{
    // The QDrag takes ownership of the data, so neither is deleted here. exec returns only when
    // the drag has ended, and events go on being handled meanwhile, so views can be called before
    // it returns.
    QDrag* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction | Qt::MoveAction);
}

void OvlQtWidget::OnXYDown(int, int, int, int) {}

bool OvlQtWidget::OnOBSDK2MessageReceived()
{
    emit OBSDKProcessDataSignal();
    return true;
}

void OvlQtWidget::OBSDKProcessDataSlot()
{
    if (m_boardClient)
        m_boardClient->OBSDKProcessData();
}

void OvlQtWidget::mousePressEvent(QMouseEvent* event)
{
    if (m_rootView)
        m_rootView->OnMouseDown(mouseEvent(event, event->button()));
}

void OvlQtWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_rootView)
        m_rootView->OnMouseUp(mouseEvent(event, event->button()));
}

void OvlQtWidget::mouseMoveEvent(QMouseEvent* event)
{
    // With tracking on, this also runs with no button held; the event then carries
    // OVL_MOUSE_BUTTON_NONE.
    if (m_rootView)
        m_rootView->OnMouseMove(mouseEvent(event, event->buttons()));
}

void OvlQtWidget::paintEvent(QPaintEvent* event)
{
    if (!m_rootView)
        return;
    const QRect area = event->rect();
    // The painter must be finished before paintEvent returns. It is shared with the context, so
    // nothing may keep the context beyond this call.
    const boost::shared_ptr<QPainter> painter(new QPainter(this));
    painter->setClipRect(area, Qt::ReplaceClip);
    const boost::shared_ptr<SDGraphicsContext> context(new SDGraphicsContext(painter));
    context->SetSmoothingMode(SDSmoothingModeHighQuality);
    // QRect::right() is left + width - 1, hence the + 1. An area with left 10 and width 20 has
    // right 29, and 29 - 10 + 1 gives 20 again.
    const RectF invalid(float(area.left()), float(area.top()), float(area.right() - area.left() + 1),
                        float(area.bottom() - area.top() + 1));
    m_rootView->RenderInto(context, &invalid);
}

void OvlQtWidget::resizeEvent(QResizeEvent* event)
{
    if (m_rootView)
        m_rootView->SetSize(float(event->size().width()), float(event->size().height()));
}

void OvlQtWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (!m_rootView)
        return;
    const boost::shared_ptr<OvlObjectModel> model = draggedModel(event->mimeData());
    // Returning without accepting refuses the drag, so data of a foreign format never reaches the
    // views.
    if (!model)
        return;
    acceptAsCopy(event);
    m_rootView->OnDragEnter(float(event->pos().x()), float(event->pos().y()), model);
}

void OvlQtWidget::dragMoveEvent(QDragMoveEvent* event)
{
    // Moves carry the position and an empty model; the data is not parsed again for each move.
    if (m_rootView)
        m_rootView->OnDragMove(float(event->pos().x()), float(event->pos().y()),
                               boost::shared_ptr<OvlObjectModel>());
}

void OvlQtWidget::dragLeaveEvent(QDragLeaveEvent*)
{
    if (m_rootView)
        m_rootView->OnDragLeave();
}

void OvlQtWidget::dropEvent(QDropEvent* event)
{
    if (!m_rootView)
        return;
    const boost::shared_ptr<OvlObjectModel> model = draggedModel(event->mimeData());
    if (!model)
        return;
    acceptAsCopy(event);
    const float x = float(event->pos().x());
    const float y = float(event->pos().y());
    // The drop is delivered first and the finish notice after it, so views are still in their drag
    // state while they handle the drop.
    m_rootView->OnDrop(boost::make_shared<OvlDndDropEvent>(x, y, model));
    m_rootView->OnDndFinish(boost::make_shared<OvlEvent>());
}

void OvlQtWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A widget can be shown many times; the flag limits registration to the first.
    if (m_attachPending)
        RegisterWithBoard();
}

void OvlQtWidget::RegisterWithBoard()
{
    // Cleared even when there is no client, so IsAttachPending turns false at the first show in
    // either case.
    m_attachPending = false;
    if (!m_boardClient)
        return;
    // The window handle makes the widget native.
    COBSDKWnd window;
    // Kept for the destructor, which detaches by this id.
    m_attachedWindow = static_cast<unsigned long>(winId());
    window.SetWindow(m_attachedWindow);
    m_boardClient->OBSDKSendXMLToolChanges(true);
    m_boardClient->OBSDKAttach(window, false);
    m_boardClient->OBSDKSendMouseEvents(window, OBSDK_MOUSE_EVENTS_ON, -1);
}
