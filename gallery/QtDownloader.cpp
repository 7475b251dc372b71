#include "QtDownloader.h"

#include <QAuthenticator>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>

#include "AtomicFileReplace.h"
#include "Gallery.h"
#include "GalleryInstallation.h"
#include "proxydialogimpl.h"

QMutex QtDownloader::global_mutex;

namespace {

const int kMostRedirects = 10;
// How often a waiting transfer asks its observer whether to stop.
const int kStopPollMilliseconds = 50;

bool HasCredentials(const QNetworkProxy& proxy)
{
    return !proxy.user().isEmpty() && !proxy.password().isEmpty();
}

} // namespace

// --- The signal proxy ------------------------------------------------------------------

QtDownloaderSignalProxy* CGallery::GallerySignalProxy = nullptr;

QtDownloaderSignalProxy* CGallery::GetQtGallerySignalProxy()
{
    return GallerySignalProxy;
}

void QtDownloaderSignalProxy::slotPromptForProxyAuthentication(QAuthenticator* authenticator)
{
    OVProxyDialog* dialog = new OVProxyDialog(nullptr);
    dialog->exec();
    authenticator->setUser(dialog->username());
    authenticator->setPassword(dialog->password());
    emit finishedProxyAuthentication();
    delete dialog;
}

// --- The downloader ----------------------------------------------------------------------

QtDownloader::QtDownloader() : loop(new QEventLoop(this))
{
    connect(&http, &QNetworkAccessManager::proxyAuthenticationRequired, this,
            &QtDownloader::proxyAuthenticationNeeded);
    if (QtDownloaderSignalProxy* proxy = CGallery::GallerySignalProxy)
        connect(this, &QtDownloader::promptForAuthentication, proxy,
                &QtDownloaderSignalProxy::slotPromptForProxyAuthentication, Qt::BlockingQueuedConnection);
    m_stopPoll.setInterval(kStopPollMilliseconds);
    connect(&m_stopPoll, &QTimer::timeout, this, &QtDownloader::checkStop);
}

QtDownloader::~QtDownloader()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

HRESULT QtDownloader::Download(CAtlString url, CAtlString targetPath, CGalleryInstallationMetaObserver* observer)
{
    this->observer = observer;
    file.setFileName(QString(targetPath));
    redirects = 0;
    const QNetworkProxy application = QNetworkProxy::applicationProxy();
    http.setProxy(application != QNetworkProxy() ? application : QNetworkProxy(QNetworkProxy::NoProxy));
    m_url = QUrl(QString(url));
    // An earlier attempt's file goes before the new request starts, so
    // that a failure never leaves an old file looking like this one.
    if (file.exists())
        file.remove();
    const std::string target = QFile::encodeName(file.fileName()).toStdString();
    const AtomicFileReplace::Result outcome =
        AtomicFileReplace::ReplaceWith(target, [this](FILE* out) { return Transfer(out); });
    return outcome == AtomicFileReplace::Result::Done ? S_OK : E_FAIL;
}

// Runs the whole transfer into the file beside the target; true when it
// holds a complete body of a 200 response.
bool QtDownloader::Transfer(FILE* out)
{
    m_out = out;
    m_written = 0;
    m_failed = false;
    if (observer && observer->ShouldStopTransfer())
        return false;
    Get(m_url);
    m_stopPoll.start();
    loop->exec();
    m_stopPoll.stop();
    m_out = nullptr;
    if (m_failed || m_stopped || status != 200 || m_written == 0)
        return false;
    return std::fflush(out) == 0;
}

void QtDownloader::Get(const QUrl& url)
{
    if (file.exists())
        file.remove();
    // Every address is fetched over HTTP, or HTTPS for "https" exactly;
    // other schemes (a local file among them) are never opened.
    QUrl address(url);
    if (address.scheme() != QLatin1String("https"))
        address.setScheme(QStringLiteral("http"));
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    m_reply = http.get(request);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &QtDownloader::httpResponseHeaderReceived);
    connect(m_reply, &QNetworkReply::readyRead, this, &QtDownloader::bodyReceived);
    connect(m_reply, &QNetworkReply::finished, this, &QtDownloader::httpRequestFinished);
}

bool QtDownloader::FollowsRedirect(QNetworkReply* reply) const
{
    if (!reply || redirects >= kMostRedirects)
        return false;
    const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (code != 301 && code != 302 && code != 303 && code != 307)
        return false;
    return !reply->rawHeader("Location").isEmpty();
}

void QtDownloader::httpResponseHeaderReceived()
{
    // The outcome is judged once the response is over (httpRequestFinished).
}

// A followed redirect's body never reaches the file.
void QtDownloader::bodyReceived()
{
    if (!m_reply || FollowsRedirect(m_reply))
        return;
    const QByteArray chunk = m_reply->readAll();
    if (chunk.isEmpty() || m_failed)
        return;
    if (!m_out || std::fwrite(chunk.constData(), 1, size_t(chunk.size()), m_out) != size_t(chunk.size())) {
        m_failed = true;
        Stop();
        return;
    }
    m_written += chunk.size();
    // Counted here rather than from the reply's progress signal, which Qt
    // holds back for a while: a stop asked for on the first bytes must see them.
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    httpDataReadProgress(m_written, length.isValid() ? length.toLongLong() : -1);
}

void QtDownloader::httpDataReadProgress(qint64 done, qint64 total)
{
    OnDataReadProgress(static_cast<unsigned long>(done), total < 0 ? 0ul : static_cast<unsigned long>(total));
}

void QtDownloader::OnDataReadProgress(unsigned long done, unsigned long total)
{
    if (!observer)
        return;
    if (FAILED(observer->OnProgress(done, total, 0, L"")))
        Stop();
}

void QtDownloader::httpRequestFinished()
{
    QNetworkReply* reply = m_reply;
    if (!reply)
        return;
    if (m_stopped) {
        m_reply = nullptr;
        reply->deleteLater();
        finished(true);
        return;
    }
    if (FollowsRedirect(reply)) {
        ++redirects;
        const QUrl next = reply->url().resolved(QUrl::fromEncoded(reply->rawHeader("Location")));
        m_reply = nullptr;
        reply->deleteLater();
        if (observer && !observer->MayFollowRedirect(CAtlString(next.toString(QUrl::FullyEncoded)))) {
            m_failed = true;
            finished(true);
            return;
        }
        Get(next);
        return;
    }
    bodyReceived();
    m_reply = nullptr;
    reply->deleteLater();
    status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A dropped connection or a body shorter (or longer) than announced is
    // a failed transfer, whatever the status said.
    if (reply->error() != QNetworkReply::NoError)
        m_failed = true;
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() != m_written)
        m_failed = true;
    finished(m_failed);
}

void QtDownloader::finished(bool)
{
    loop->quit();
}

void QtDownloader::checkStop()
{
    if (observer && observer->ShouldStopTransfer())
        Stop();
}

void QtDownloader::Stop()
{
    m_stopped = true;
    if (m_reply)
        m_reply->abort(); // finishes the reply at once: httpRequestFinished quits the loop
    else
        loop->quit();
}

void QtDownloader::proxyAuthenticationNeeded(const QNetworkProxy& proxy, QAuthenticator* authenticator)
{
    QMutexLocker hold(&global_mutex);
    // The authenticator holds what this transfer offered last; being asked
    // again means the proxy refused it, so it is never offered once more.
    const QString refusedUser = authenticator->user();
    const QString refusedPassword = authenticator->password();
    const auto usable = [&](const QNetworkProxy& candidate) {
        return HasCredentials(candidate) &&
               !(candidate.user() == refusedUser && candidate.password() == refusedPassword);
    };
    QNetworkProxy application = QNetworkProxy::applicationProxy();
    QString user, password;
    if (usable(proxy)) {
        user = proxy.user();
        password = proxy.password();
    } else if (usable(application)) {
        user = application.user();
        password = application.password();
    } else {
        if (HasCredentials(application)) {
            // Refused credentials leave the application's proxy, so that no
            // later transfer tries them again.
            application.setUser(QString());
            application.setPassword(QString());
            QNetworkProxy::setApplicationProxy(application);
        }
        QtDownloaderSignalProxy* prompt = CGallery::GallerySignalProxy;
        if (prompt && prompt->thread() == QThread::currentThread())
            prompt->slotPromptForProxyAuthentication(authenticator); // a blocking call to itself would hang
        else
            emit promptForAuthentication(authenticator);
        user = authenticator->user();
        password = authenticator->password();
    }
    authenticator->setUser(user);
    authenticator->setPassword(password);
    if (!user.isEmpty() && user == refusedUser && password == refusedPassword)
        return; // nothing new was given: the refused pair is not kept
    QNetworkProxy updated(proxy);
    updated.setUser(user);
    updated.setPassword(password);
    QNetworkProxy::setApplicationProxy(updated);
}
