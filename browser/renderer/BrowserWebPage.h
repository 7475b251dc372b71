// The renderer's one web page. A request for a new browser window sends the
// next navigation to the user's desktop browser instead; JavaScript dialogs
// and the text of the error page shown for network and HTTP errors are
// answered by the main program, through the renderer's connection.
#pragma once

#include <QUrl>
#include <QWebPage>

class Connection;
class PageRenderer;

// The error page, with "%1" for its message.
extern const QString connection_oops_html;

class BrowserWebPage : public QWebPage
{
    Q_OBJECT

public:
    BrowserWebPage(PageRenderer* renderer, QObject* parent);
    ~BrowserWebPage() override;

    bool extension(Extension extension, const ExtensionOption* option = nullptr,
                   ExtensionReturn* output = nullptr) override;
    bool supportsExtension(Extension extension) const override;

protected:
    QWebPage* createWindow(WebWindowType type) override;
    bool acceptNavigationRequest(QWebFrame* frame, const QNetworkRequest& request, NavigationType type) override;
    void javaScriptAlert(QWebFrame* frame, const QString& msg) override;
    // No answer (the plug-in went away) is no.
    bool javaScriptConfirm(QWebFrame* frame, const QString& msg) override;
    // No answer is a cancelled prompt with an empty text.
    bool javaScriptPrompt(QWebFrame* frame, const QString& msg, const QString& defaultValue,
                          QString* result) override;
    QString userAgentForUrl(const QUrl& url) const override;

private:
    // Sends the request and waits for its reply; false when no reply came.
    template <class T, class R>
    bool ask(const T& request, R& response) const;

    QUrl m_newWindowUrl;
    bool m_newWindowRequested = false;
    PageRenderer* m_renderer;
};
