#include "OVWebPage.h"

#include "DocumentGalleryDownload.h"
#include "FileManipulator.h"
#include "GalleryDownload.h"
#include "GalleryOnlineResources.h"
#include "WhiteBoardView.h"
#include "orvelfileutils.h"

#include <QDesktopServices>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QWebFrame>

namespace {

// The desktop opens whatever it is handed; a page may only hand it web
// addresses, never a local file or another program's scheme.
bool isWebAddress(const QUrl& url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

} // namespace

OVWebPage::OVWebPage(QWidget* parent) : QWebPage(parent) {}

QWebPage* OVWebPage::createWindow(QWebPage::WebWindowType type)
{
    if (type != QWebPage::WebBrowserWindow)
        return QWebPage::createWindow(type);
    // The new window's first navigation arrives here.
    m_newWindowRequested = true;
    return this;
}

bool OVWebPage::acceptNavigationRequest(QWebFrame* frame, const QNetworkRequest& request,
                                        QWebPage::NavigationType type)
{
    if (type != QWebPage::NavigationTypeOther)
        return QWebPage::acceptNavigationRequest(frame, request, type);
    if (m_newWindowRequested) {
        m_pendingUrl = request.url();
        if (!m_pendingUrl.isEmpty()) {
            m_newWindowRequested = false;
            if (isWebAddress(m_pendingUrl))
                QDesktopServices::openUrl(m_pendingUrl);
        }
        return false;
    }
    if (!CGalleryDownload::IsDownloadRequired(CAtlString(request.url().toString())))
        return QWebPage::acceptNavigationRequest(frame, request, type);
    // A page chooses what it inserts into the lesson: only a store address
    // asked for by no web page or by one of the store's own pages may.
    const CAtlString store = CUrlResources::GetStoreHost();
    const QUrl origin = frame ? frame->url() : QUrl();
    if (CDocumentGalleryDownloads::IsStoreAddress(CAtlString(request.url().toString()), store) &&
        (!isWebAddress(origin) || CDocumentGalleryDownloads::IsStoreAddress(CAtlString(origin.toString()), store)))
        insertDownload(request.url());
    return false;
}

void OVWebPage::insertDownload(const QUrl& address)
{
    const COrvelFilePath shortcut = COrvelFilePath::CreateTempFileName(L".url", L"Gallery");
    if (FAILED(CFileManipulator::CreateURLShortcut(CAtlString(address.toString()), shortcut)))
        return;
    insertFile(QString(shortcut.GetFilePathString()));
    CFileManipulator::DeleteFile(shortcut);
}

bool OVWebPage::insertFile(const QString& path)
{
    CWhiteBoardView* view = CWhiteBoardView::instance();
    return view && view->insertFiles(QStringList{path});
}

void OVWebPage::updateProxyInformation()
{
    networkAccessManager()->setProxy(QNetworkProxy::applicationProxy());
    mainFrame()->load(mainFrame()->url());
}
