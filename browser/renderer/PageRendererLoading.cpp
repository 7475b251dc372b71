// The renderer's navigation: addresses the plug-in sends are loaded, and
// the page's load start, progress, end and address changes are reported.
#include "PageRenderer.h"

#include "BrowserWebPage.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QWebFrame>

void PageRenderer::handleLoadUrl(const Message::LoadUrl& message)
{
    QUrl url(message.url);
    // A bare host name is a web address.
    if (url.scheme().isEmpty())
        url = QUrl(QString("%1%2").arg(QString("http://"), message.url));
    const QNetworkProxy proxy(QNetworkProxy::ProxyType(message.proxyType), message.proxyHostName,
                              quint16(message.proxyPort), message.proxyUser, message.proxyPassword);
    m_page->networkAccessManager()->setProxy(proxy);
    m_page->mainFrame()->load(url);
}

void PageRenderer::loadStarted()
{
    m_lastProgress = 0;
    send(Message::LoadStarted());
}

// The same value twice means the page has come to rest.
void PageRenderer::loadProgress(int progress)
{
    if (progress == m_lastProgress) {
        Message::LoadFinished finished;
        finished.ok = true;
        send(finished);
    } else {
        Message::LoadProgress reported;
        reported.percent = progress;
        send(reported);
    }
    m_lastProgress = progress;
}

void PageRenderer::loadFinished(bool ok)
{
    Message::LoadFinished finished;
    finished.ok = ok;
    send(finished);
}

// The main frame's end: the whole page is painted in its final state.
void PageRenderer::loadFinished()
{
    Message::LoadFinished finished;
    finished.ok = true;
    send(finished);
    update();
}

// The error page's own address (qrc) is not the page's.
void PageRenderer::urlChanged(const QUrl& url)
{
    if (url.scheme() == "qrc")
        return;
    Message::UrlChanged changed;
    changed.url = url.toString();
    send(changed);
}
