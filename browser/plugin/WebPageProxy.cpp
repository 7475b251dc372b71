#include "WebPageProxy.h"

#include "BrowserMainProcess.h"
#include "MemoryMappedFile.h"
#include "MessageHandler.h"

#include <QNetworkProxy>
#include <QPixmap>
#include <QSystemSemaphore>

namespace {

// QWebPage::WebAction values.
enum WebAction
{
    NoAction = 0,
    Back = 8,
    Forward = 9,
    Stop = 10,
    Reload = 11
};

// Touch point states as the renderer reads them, and the primary-point bit
// for the first contact of each phase.
constexpr qint32 kPressed = 1;
constexpr qint32 kMoved = 2;
constexpr qint32 kReleased = 8;
constexpr qint32 kPrimary = 0x10;

// QEvent touch types.
constexpr qint32 kTouchBegin = 194;
constexpr qint32 kTouchUpdate = 195;
constexpr qint32 kTouchEnd = 196;

template <class T>
T pointerMessage(const PointF& point, unsigned modifiers)
{
    T message;
    message.x = point.X;
    message.y = point.Y;
    message.modifiers = qint32(modifiers);
    return message;
}

template <class T>
T keyMessage(unsigned character, unsigned modifiers, unsigned key)
{
    T message;
    message.character = qint32(character);
    message.modifiers = qint32(modifiers);
    message.key = qint32(key);
    return message;
}

Message::TouchPoint touchPoint(const AnnotationContact& contact, qint32 state, bool first)
{
    Message::TouchPoint point;
    point.state = state | (first ? kPrimary : 0);
    point.id = contact.pointerId;
    point.screenX = contact.screenX;
    point.screenY = contact.screenY;
    point.x = contact.x;
    point.y = contact.y;
    point.pressure = 1.0f;
    return point;
}

Message::TouchEvent touchEvent(qint32 type, const std::vector<Message::TouchPoint>& points)
{
    Message::TouchEvent event;
    event.eventType = type;
    event.points = points;
    return event;
}

} // namespace

WebPageProxy::WebPageProxy(BrowserMainProcess* process) : m_process(process)
{
    if (m_process) {
        m_process->addHandler(Message::UpdateViewID,
                              Message::makeHandler(Message::UpdateView(), this, &WebPageProxy::handleUpdateViewMessage));
        m_process->addHandler(Message::UpdateBackingStoreID,
                              Message::makeHandler(Message::UpdateBackingStore(), this,
                                                   &WebPageProxy::handleUpdateBackingStoreMessage));
        m_process->addHandler(Message::UrlChangedID,
                              Message::makeHandler(Message::UrlChanged(), this, &WebPageProxy::handleUrlChanged));
    }
    m_semaphore = new QSystemSemaphore(m_process ? m_process->serverName() : QString(), 1, QSystemSemaphore::Create);
}

WebPageProxy::~WebPageProxy()
{
    delete m_buffer;
    m_buffer = nullptr;
    delete m_semaphore;
    m_semaphore = nullptr;
}

bool WebPageProxy::canSend() const
{
    return m_process && m_process->connection() && m_process->connection()->isConnected();
}

template <class T>
void WebPageProxy::send(const T& message)
{
    if (canSend())
        m_process->connection()->send(message);
}

void WebPageProxy::setSize(int width, int height)
{
    Message::ResizeView message;
    if (m_buffer)
        message.bufferName = m_buffer->name();
    message.width = width;
    message.height = height;
    send(message);
}

void WebPageProxy::navigateTo(const QString& url, const QNetworkProxy& proxy)
{
    m_url = url.toStdString();
    Message::LoadUrl message;
    message.url = url;
    message.proxyType = qint32(proxy.type());
    message.proxyHostName = proxy.hostName();
    message.proxyPort = qint32(proxy.port());
    message.proxyUser = proxy.user();
    message.proxyPassword = proxy.password();
    send(message);
}

void WebPageProxy::mouseDown(const PointF& point, unsigned modifiers)
{
    send(pointerMessage<Message::MouseDown>(point, modifiers));
}

void WebPageProxy::mouseUp(const PointF& point, unsigned modifiers)
{
    send(pointerMessage<Message::MouseUp>(point, modifiers));
}

void WebPageProxy::mouseMove(const PointF& point, unsigned modifiers)
{
    send(pointerMessage<Message::MouseMove>(point, modifiers));
}

void WebPageProxy::doubleClick(const PointF& point, unsigned)
{
    Message::DoubleClick message;
    message.x = point.X;
    message.y = point.Y;
    send(message);
}

void WebPageProxy::mouseWheel(const PointF& point, int delta, unsigned modifiers)
{
    Message::MouseWheel message;
    message.x = point.X;
    message.y = point.Y;
    message.delta = delta;
    message.modifiers = qint32(modifiers);
    send(message);
}

void WebPageProxy::keyDown(unsigned character, unsigned modifiers, unsigned key)
{
    send(keyMessage<Message::KeyDown>(character, modifiers, key));
}

void WebPageProxy::keyUp(unsigned character, unsigned modifiers, unsigned key)
{
    send(keyMessage<Message::KeyUp>(character, modifiers, key));
}

void WebPageProxy::setFocus(bool focused)
{
    m_focus = focused;
    Message::Focus message;
    message.focused = focused;
    send(message);
}

void WebPageProxy::setZoomFactor(float factor)
{
    Message::ZoomFactor message;
    message.factor = factor;
    send(message);
}

void WebPageProxy::setAction(const QString& action)
{
    qint32 webAction = NoAction;
    if (action == "back") {
        webAction = Back;
    } else if (action == "forward") {
        webAction = Forward;
    } else if (action == "refresh") {
        if (m_process && !m_process->isProcessRunning()) {
            // The renderer has gone: a new one gets size and address once
            // it connects.
            m_process->launchPageRenderer();
            return;
        }
        webAction = Reload;
    } else if (action == "debug") {
        send(Message::OpenWebInspector());
        return;
    } else if (action == "load") {
        webAction = Reload;
    } else if (action == "stop") {
        webAction = Stop;
    }
    Message::PerformWebAction message;
    message.action = webAction;
    send(message);
}

void WebPageProxy::multiPointContact(const AnnotationContactList& contacts)
{
    if (!canSend())
        return;
    std::vector<Message::TouchPoint> down;
    std::vector<Message::TouchPoint> moved;
    std::vector<Message::TouchPoint> up;
    for (const AnnotationContact& contact : contacts) {
        if (contact.state == 1)
            down.push_back(touchPoint(contact, kPressed, down.empty()));
        else if (contact.state == 2)
            moved.push_back(touchPoint(contact, kMoved, moved.empty()));
        else if (contact.state == 3)
            up.push_back(touchPoint(contact, kReleased, up.empty()));
    }
    if (!down.empty()) {
        send(touchEvent(kTouchBegin, down));
        setFocus(true);
    }
    if (!moved.empty())
        send(touchEvent(kTouchUpdate, moved));
    if (!up.empty())
        send(touchEvent(down.empty() && moved.empty() ? kTouchEnd : kTouchUpdate, up));
}

boost::shared_ptr<QPixmap> WebPageProxy::getImage()
{
    // A copy taken under the semaphore; the conversion needs no lock.
    const QImage image = m_buffer ? m_buffer->readImage(*m_semaphore) : QImage();
    if (image.isNull()) {
        m_image.reset();
        return m_image;
    }
    m_image.reset(new QPixmap(QPixmap::fromImage(image)));
    return m_image;
}

void WebPageProxy::handleUpdateViewMessage(const Message::UpdateView& message)
{
    if (m_process)
        m_process->updateRequest(QRect(message.x, message.y, message.width, message.height));
}

void WebPageProxy::handleUpdateBackingStoreMessage(const Message::UpdateBackingStore& message)
{
    if (!m_buffer || m_buffer->name() != message.bufferName) {
        delete m_buffer;
        m_buffer = MemoryMappedFile::mapMemory(
            message.bufferName, MemoryMappedFile::mappedSizeFor(message.capacityWidth, message.capacityHeight));
    }
    if (m_process)
        m_process->updateRequest();
}

void WebPageProxy::handleUrlChanged(const Message::UrlChanged& message)
{
    m_url = message.url.toUtf8().toStdString();
}
