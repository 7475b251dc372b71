// The page of the side dock's web view of online content: pages the site
// opens in a new window go to the desktop's browser, gallery content that
// needs a download is inserted into the lesson page, and the page follows
// the program's proxy settings.
#pragma once

#include <QUrl>
#include <QWebPage>

class OVWebPage : public QWebPage
{
    Q_OBJECT
public:
    explicit OVWebPage(QWidget* parent);

    // Whether the page agreed to be a new window's target and waits for
    // that window's first address.
    bool newWindowRequested() const { return m_newWindowRequested; }
    const QUrl& pendingUrl() const { return m_pendingUrl; }

public slots:
    // Takes the application's proxy and loads the shown page again.
    void updateProxyInformation();

protected:
    QWebPage* createWindow(QWebPage::WebWindowType type) override;
    bool acceptNavigationRequest(QWebFrame* frame, const QNetworkRequest& request,
                                 QWebPage::NavigationType type) override;
    // Puts the internet-shortcut file on the current lesson page like a
    // dropped file, which starts the content's download.
    virtual bool insertFile(const QString& path);

private:
    void insertDownload(const QUrl& address);

    QUrl m_pendingUrl;
    bool m_newWindowRequested = false;
};
