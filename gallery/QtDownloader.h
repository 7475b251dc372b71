// Fetches one address into one file with GET for the gallery's downloads and
// installations: redirects followed (at most 10), byte progress passed to an
// installation observer, and a proxy login taken from the proxy settings or
// asked for on the GUI thread. The caller's thread waits in a local event
// loop, so Download is a plain blocking call.
#pragma once

#include <QEventLoop>
#include <QFile>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <cstdio>

#include "AtlString.h"
#include "WinTypes.h"

class CGalleryInstallationMetaObserver;
class QAuthenticator;
class QNetworkReply;

class QtDownloader : public QObject
{
    Q_OBJECT
public:
    // Made, used once and destroyed on the thread that downloads.
    QtDownloader();
    ~QtDownloader() override;

    // S_OK when a 200 response delivered its whole, non-empty body into the
    // file; E_FAIL otherwise, with no file left at the path. The file is
    // written beside the target and put in its place only when complete.
    HRESULT Download(CAtlString url, CAtlString targetPath, CGalleryInstallationMetaObserver* observer);
    // Issues one GET; the body goes to the file unless the response is a
    // redirect that is followed.
    void Get(const QUrl& url);

    // Makes proxy logins one at a time in the whole process.
    static QMutex global_mutex;

signals:
    void promptForAuthentication(QAuthenticator* authenticator);

protected slots:
    void httpRequestFinished();
    void httpResponseHeaderReceived();
    void httpDataReadProgress(qint64 done, qint64 total);
    void finished(bool error);
    void proxyAuthenticationNeeded(const QNetworkProxy& proxy, QAuthenticator* authenticator);

private slots:
    void bodyReceived();
    void checkStop();

private:
    void OnDataReadProgress(unsigned long done, unsigned long total);
    bool FollowsRedirect(QNetworkReply* reply) const;
    void Stop();
    bool Transfer(FILE* out);

    CGalleryInstallationMetaObserver* observer = nullptr;
    QNetworkAccessManager http;
    int status = 0;
    QFile file;
    int redirects = 0;
    QEventLoop* loop;

    QPointer<QNetworkReply> m_reply;
    QUrl m_url;
    FILE* m_out = nullptr;
    qint64 m_written = 0;
    bool m_failed = false;
    bool m_stopped = false;
    QTimer m_stopPoll;
};

// The one object per process, living on the GUI thread, that shows the proxy
// login dialog for downloads on other threads.
class QtDownloaderSignalProxy : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

public slots:
    // Runs the login dialog modally and hands what its fields hold to the
    // authenticator, whichever button closed it.
    void slotPromptForProxyAuthentication(QAuthenticator* authenticator);

signals:
    void finishedProxyAuthentication();
};
