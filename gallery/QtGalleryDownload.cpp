#include "QtGalleryDownload.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QUrl>

#include "QtDownloader.h"
#include "QtHttpPostHandler.h"

HRESULT QtGalleryDownload(const CAtlString& url, const CAtlString& path, CGalleryInstallationMetaObserver* observer)
{
    QtDownloader downloader;
    return downloader.Download(url, path, observer);
}

HRESULT QtGalleryDownloadHttpPost(const CAtlString& url, unsigned long r, unsigned long l)
{
    QUrl address = QUrl(QString(url));
    if (address.scheme() != QLatin1String("https"))
        address.setScheme(QStringLiteral("http"));
    address.setQuery(QString());
    address.setFragment(QString());
    if (address.host().isEmpty())
        return E_FAIL;
    QNetworkRequest header(address);
    header.setHeader(QNetworkRequest::ContentTypeHeader,
                     QStringLiteral("application/x-www-form-urlencoded; r=%1&l=%2").arg(r).arg(l));
    header.setHeader(QNetworkRequest::ContentLengthHeader, 0);
    QNetworkAccessManager http;
    QtHttpPostHandler handler(&http, header, nullptr);
    handler.processRequest();
    return handler.hasError() ? E_FAIL : S_OK;
}
