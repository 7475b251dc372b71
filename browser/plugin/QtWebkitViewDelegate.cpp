#include "QtWebkitViewDelegate.h"

#include "BrowserMainProcess.h"
#include "IAppWindowInformation.h"
#include "MessageHandler.h"
#include "WebPageProxy.h"
#include "WebkitViewDelegate.h"

#include <QComboBox>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QUrl>

#include <cmath>

namespace {

constexpr float kDegenerate = 0.0001f;

QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), int(text.size()));
}

} // namespace

CQtWebkitViewDelegate::CQtWebkitViewDelegate(QtBrowserManager* manager) : m_manager(manager)
{
}

CQtWebkitViewDelegate::~CQtWebkitViewDelegate()
{
    Terminate();
    // The proxy's handlers stay in the process's tables until it goes
    // right after; nothing is dispatched in between.
    m_page.reset();
    m_process.reset();
    m_image.reset();
}

void CQtWebkitViewDelegate::release(CQtWebkitViewDelegate* delegate)
{
    BrowserMainProcess* process = delegate->m_process.get();
    if (!process || !process->isDispatching()) {
        delete delegate;
        return;
    }
    // A handler of this page is still running, on top of the connection's
    // read loop: the object side lets go now, the rest after the handler.
    delegate->Terminate();
    process->whenIdle([delegate] { delete delegate; });
}

bool CQtWebkitViewDelegate::Initialize()
{
    m_redrawTarget = nullptr;
    m_process.reset(new BrowserMainProcess(m_manager));
    m_process->startServer();
    // A renderer that does not start shows as the error screen.
    m_process->launchPageRenderer();
    m_page.reset(new WebPageProxy(m_process.get()));
    registerHandlers();
    delete m_slots;
    m_slots = new WebkitViewDelegate(this);
    QObject::connect(m_process.get(), qOverload<const QRect&>(&BrowserMainProcess::requestUpdate), m_slots,
                     qOverload<const QRect&>(&WebkitViewDelegate::paintRequested));
    QObject::connect(m_process.get(), qOverload<>(&BrowserMainProcess::requestUpdate), m_slots,
                     qOverload<>(&WebkitViewDelegate::paintRequested));
    QObject::connect(m_process.get(), &BrowserMainProcess::connectionEstablished, m_slots,
                     &WebkitViewDelegate::updateSize);
    return true;
}

void CQtWebkitViewDelegate::registerHandlers()
{
    BrowserMainProcess* process = m_process.get();
    process->addHandler(Message::LoadStartedID,
                        Message::makeHandler(Message::LoadStarted(), this, &CQtWebkitViewDelegate::handleLoadStarted));
    process->addHandler(Message::LoadFinishedID, Message::makeHandler(Message::LoadFinished(), this,
                                                                      &CQtWebkitViewDelegate::handleLoadFinished));
    process->addHandler(Message::LoadProgressID, Message::makeHandler(Message::LoadProgress(), this,
                                                                      &CQtWebkitViewDelegate::handleLoadProgress));
    process->addHandler(Message::StartDragAndDropID,
                        Message::makeHandler(Message::StartDragAndDrop(), this,
                                             &CQtWebkitViewDelegate::handleStartDragAndDrop));
    process->addHandler(Message::CursorChangeID,
                        Message::makeHandler(Message::CursorChange(), this,
                                             &CQtWebkitViewDelegate::handleCursorChangeMessage));
    process->addSyncHandler(Message::RequestComboBoxPositionID,
                            Message::makeSyncHandler(Message::RequestComboBoxPosition(), this,
                                                     &CQtWebkitViewDelegate::handleRequestComboBoxPosition));
    process->addSyncHandler(Message::JavaScriptAlertID,
                            Message::makeSyncHandler(Message::JavaScriptAlert(), this,
                                                     &CQtWebkitViewDelegate::handleJavaScriptAlertMessage));
    process->addSyncHandler(Message::JavaScriptConfirmID,
                            Message::makeSyncHandler(Message::JavaScriptConfirm(), this,
                                                     &CQtWebkitViewDelegate::handleJavaScriptConfirmMessage));
    process->addSyncHandler(Message::JavaScriptPromptID,
                            Message::makeSyncHandler(Message::JavaScriptPrompt(), this,
                                                     &CQtWebkitViewDelegate::handleJavaScriptPromptMessage));
    process->addSyncHandler(Message::TranslateStringID,
                            Message::makeSyncHandler(Message::TranslateString(), this,
                                                     &CQtWebkitViewDelegate::handleTranslateStringMessage));
}

void CQtWebkitViewDelegate::Terminate()
{
    m_windowInformation = nullptr;
    m_urlChange.disconnect_all_slots();
    m_navigateStarted.disconnect_all_slots();
    m_navigateComplete.disconnect_all_slots();
    m_navigateProgress.disconnect_all_slots();
    m_image.reset();
    m_redrawTarget = nullptr;
    delete m_slots;
    m_slots = nullptr;
}

// ---- Geometry and painting -------------------------------------------------

void CQtWebkitViewDelegate::SetPosition(RectF const& rect)
{
    if (std::fabs(rect.Width) < kDegenerate || std::fabs(rect.Height) < kDegenerate)
        return;
    const bool resized = std::fabs(rect.Width - m_position.Width) >= kDegenerate ||
                         std::fabs(rect.Height - m_position.Height) >= kDegenerate;
    m_position = rect;
    // A move alone costs the renderer nothing.
    if (resized)
        Reinitialize();
}

void CQtWebkitViewDelegate::Reinitialize()
{
    const int width = int(std::ceil(m_position.Width));
    const int height = int(std::ceil(m_position.Height));
    if ((width == 0 && height == 0) || !m_page)
        return;
    m_page->setSize(width, height);
}

PointF CQtWebkitViewDelegate::AdjustPoint(PointF point)
{
    return PointF(point.X - m_position.X, point.Y - m_position.Y);
}

void CQtWebkitViewDelegate::Paint(RectF const&)
{
    m_image = m_page ? m_page->getImage() : boost::shared_ptr<QPixmap>();
}

boost::shared_ptr<QPixmap> CQtWebkitViewDelegate::Render(RectF const&, bool, float, bool)
{
    Paint(RectF(0, 0, m_position.Width, m_position.Height));
    return m_image;
}

void CQtWebkitViewDelegate::RegisterAppRequest(IOVRequestRedraw* target)
{
    m_redrawTarget = target;
}

void CQtWebkitViewDelegate::SetWindowInformation(IAppWindowInformation* information)
{
    m_windowInformation = information;
}

bool CQtWebkitViewDelegate::ShouldShowOopsScreen() const
{
    return !m_process || m_process->shouldShowOopsScreen();
}

// ---- Navigation and page ---------------------------------------------------

void CQtWebkitViewDelegate::NavigateTo(std::string const& url)
{
    const QString text = fromUtf8(url);
    QUrl address(text);
    if (address.scheme().isEmpty())
        address = QUrl(QString("%1%2").arg("http://", text));
    const QList<QNetworkProxy> proxies =
        QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(address, QNetworkProxyQuery::UrlRequest));
    for (QNetworkProxy proxy : proxies) {
        if (proxy.hostName().isEmpty())
            break;
        if (getProxySettings(url, proxy)) {
            if (m_page)
                m_page->navigateTo(text, proxy);
            return;
        }
    }
    // The page gets the text as the object gave it; the renderer adds a
    // missing scheme itself.
    if (m_page)
        m_page->navigateTo(text, QNetworkProxy());
}

bool CQtWebkitViewDelegate::getProxySettings(std::string const&, QNetworkProxy&)
{
    return false;
}

std::string CQtWebkitViewDelegate::CurrentUrl()
{
    return m_page ? m_page->currentUrl() : std::string();
}

void CQtWebkitViewDelegate::Action(std::string const& action)
{
    if (m_page)
        m_page->setAction(fromUtf8(action));
}

void CQtWebkitViewDelegate::SetZoomFactor(float factor)
{
    if (m_page)
        m_page->setZoomFactor(factor);
}

// ---- Input -----------------------------------------------------------------

int CQtWebkitViewDelegate::OnMouseDown(PointF const& point, unsigned modifiers)
{
    // A press on the object closes an open list, which ends its wait.
    if (m_dropDownOpen) {
        if (m_dropDown)
            m_dropDown->hidePopup();
        m_dropDownOpen = false;
    }
    if (m_page)
        m_page->mouseDown(AdjustPoint(point), modifiers);
    return 0;
}

void CQtWebkitViewDelegate::OnMouseMove(PointF const& point, unsigned modifiers)
{
    if (m_page)
        m_page->mouseMove(AdjustPoint(point), modifiers);
}

int CQtWebkitViewDelegate::OnMouseUp(PointF const& point, unsigned modifiers)
{
    if (m_page)
        m_page->mouseUp(AdjustPoint(point), modifiers);
    return 0;
}

void CQtWebkitViewDelegate::OnDoubleClick(PointF const& point, unsigned modifiers)
{
    if (m_page)
        m_page->doubleClick(AdjustPoint(point), modifiers);
}

void CQtWebkitViewDelegate::OnMouseWheel(PointF const& point, int delta, unsigned modifiers)
{
    if (m_page)
        m_page->mouseWheel(AdjustPoint(point), delta, modifiers);
}

void CQtWebkitViewDelegate::OnKeyDown(unsigned key, unsigned, unsigned modifiers, unsigned character)
{
    m_lastKey = key;
    // The Control key alone says nothing to the page; the character that
    // follows carries it as its key.
    if (key == unsigned(Qt::Key_Control) || !m_page)
        return;
    m_page->keyDown(character, modifiers, key);
}

void CQtWebkitViewDelegate::OnKeyUp(unsigned key, unsigned modifiers)
{
    if (m_page)
        m_page->keyUp(key, modifiers, key);
}

void CQtWebkitViewDelegate::OnChar(unsigned character, unsigned modifiers)
{
    if (m_page)
        m_page->keyDown(character, modifiers, m_lastKey);
}

void CQtWebkitViewDelegate::OnMultiPointContact(AnnotationContactList const& contacts)
{
    AnnotationContactList copy(contacts);
    for (AnnotationContact& contact : copy) {
        const PointF document(contact.x, contact.y);
        const PointF page = AdjustPoint(document);
        contact.x = page.X;
        contact.y = page.Y;
        if (m_windowInformation) {
            const PointF screen = m_windowInformation->ConvertFromDocumentToScreenCoordinates(document);
            contact.screenX = screen.X;
            contact.screenY = screen.Y;
        }
    }
    if (m_page)
        m_page->multiPointContact(copy);
}

void CQtWebkitViewDelegate::SetFocus(bool focused)
{
    if (m_page)
        m_page->setFocus(focused);
}

bool CQtWebkitViewDelegate::GetFocus()
{
    return m_page && m_page->getFocus();
}

// ---- Cursor and load events ------------------------------------------------

void CQtWebkitViewDelegate::handleCursorChangeMessage(const Message::CursorChange& message)
{
    m_cursor = message.cursorShape;
}

PFCURSOR CQtWebkitViewDelegate::CurrentCursor()
{
    // Qt's cross, I-beam and pointing hand as the program's cursor numbers.
    switch (m_cursor) {
    case Qt::CrossCursor:
        return 14;
    case Qt::IBeamCursor:
        return 13;
    case Qt::PointingHandCursor:
        return 4;
    default:
        return 0;
    }
}

void CQtWebkitViewDelegate::handleLoadStarted(const Message::LoadStarted&)
{
    m_navigateStarted();
}

void CQtWebkitViewDelegate::handleLoadFinished(const Message::LoadFinished& message)
{
    m_navigateComplete(message.ok);
    m_navigateProgress(0);
}

void CQtWebkitViewDelegate::handleLoadProgress(const Message::LoadProgress& message)
{
    m_navigateProgress(message.percent);
}
