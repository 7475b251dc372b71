/*
 * Overrides the points where the web engine would need a window, a dialog or an error page of its
 * own. Dialogs and the error text become synchronous requests that pass through ask(), which fails
 * when there is no connection. New windows take two steps: createWindow() sets a flag and returns
 * this same page, and acceptNavigationRequest() then catches the navigation that follows and
 * cancels it here.
 */
#include "BrowserWebPage.h"

#include "BrowserNetworkManager.h"
#include "Connection.h"
#include "PageRenderer.h"

#include <QDesktopServices>
#include <QNetworkRequest>

// The error page's picture lives in the program's resources.
static void initRendererResources()
{
    // This macro declares a function in the scope where it is expanded, so it has to stay in a
    // function outside any namespace; inside one it would not link. Calling it again for another
    // page does no harm.
    Q_INIT_RESOURCE(renderer);
}

// The extern declaration in the header is what gives this const object external linkage.
// QString::arg() fills the lowest-numbered marker, so text or CSS added here must not put a digit
// straight after a percent sign.
const QString connection_oops_html = QStringLiteral(
    "<html>\n"
    "<head>\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n"
    "<title>Oops</title>\n"
    // The engine shows the page under the failed address, whatever base
    // address it is given: the picture is found through this one.
    "<base href=\"qrc:///images/\">\n"
    "<style type=\"text/css\" media=\"screen\">\n"
    "body { margin: 0px; padding: 0px; text-align: center; -webkit-user-select: none;"
    " overflow-x: hidden; overflow-y: auto; cursor: default;"
    " background: -webkit-gradient(linear, left top, left bottom, from(#AAA), to(#555)); }\n"
    "#oops { position: absolute; top: 100px; left: 30px; font-family: Arial; font-size: 36px;"
    " color: #FFF; text-shadow: 1px 1px 1px #000; vertical-align: middle; }\n"
    "#oops img { vertical-align: middle; }\n"
    "</style>\n"
    "</head>\n"
    "<body><div id=\"oops\"><img src=\"oops-face.png\"><span>%1</span></div></body>\n"
    "</html>\n");

namespace {

const char kErrorText[] =
    "Oops, the requested page wasn't found. Check the page's address and your Internet connection.";

// Only web addresses may leave for the desktop: any other scheme would let
// a page open local files or other programs there.
bool isWebAddress(const QUrl& url)
{
    // QUrl keeps schemes in lower case, so an address typed with HTTPS passes too. An address
    // without a scheme is refused.
    return url.scheme() == "http" || url.scheme() == "https";
}

} // namespace

BrowserWebPage::BrowserWebPage(PageRenderer* renderer, QObject* parent) : QWebPage(parent), m_renderer(renderer)
{
    initRendererResources();
    // Parented to the page, so it is destroyed along with it.
    setNetworkAccessManager(new BrowserNetworkManager(this));
}

BrowserWebPage::~BrowserWebPage() = default;

// The renderer has no connection before realInitialize() or once its thread is being stopped; the
// request then fails at once instead of waiting. The template can be defined here because its
// callers are all in this file.
template <class T, class R>
bool BrowserWebPage::ask(const T& request, R& response) const
{
    Connection* connection = m_renderer ? m_renderer->connection() : nullptr;
    return connection && connection->sendSyncRequest(request, response);
}

QWebPage* BrowserWebPage::createWindow(WebWindowType type)
{
    if (type != WebBrowserWindow)
        return QWebPage::createWindow(type);
    // Returning this page makes the engine load the new window's address into it, which brings the
    // address to acceptNavigationRequest(). No second page is created.
    m_newWindowRequested = true;
    return this;
}

bool BrowserWebPage::acceptNavigationRequest(QWebFrame* frame, const QNetworkRequest& request, NavigationType type)
{
    // A clicked link or submitted form is handled as usual even while the flag is set; the flag
    // then waits for the next navigation of type Other.
    if (type != NavigationTypeOther || !m_newWindowRequested)
        return QWebPage::acceptNavigationRequest(frame, request, type);
    m_newWindowUrl = request.url();
    // An empty address is refused but leaves the flag set, so the real address that follows is
    // still diverted. For example, a window opened empty and then sent to an https address reaches
    // the desktop browser on the second navigation.
    if (m_newWindowUrl.isEmpty())
        return false;
    m_newWindowRequested = false;
    if (isWebAddress(m_newWindowUrl))
        QDesktopServices::openUrl(m_newWindowUrl);
    else
        qWarning("A page asked to open a window on %s; only web addresses are opened",
                 qPrintable(m_newWindowUrl.scheme()));
    // Refused in both cases, so the current document stays in place.
    return false;
}

void BrowserWebPage::javaScriptAlert(QWebFrame*, const QString& msg)
{
    Message::JavaScriptAlert request;
    request.message = msg;
    Message::JavaScriptAlertResponse response;
    // The result is ignored because an alert returns nothing; the call still holds up the page's
    // script until it ends.
    ask(request, response);
}

bool BrowserWebPage::javaScriptConfirm(QWebFrame*, const QString& msg)
{
    Message::JavaScriptConfirm request;
    request.message = msg;
    Message::JavaScriptConfirmResponse response;
    return ask(request, response) && response.yes;
}

bool BrowserWebPage::javaScriptPrompt(QWebFrame*, const QString& msg, const QString& defaultValue, QString* result)
{
    Message::JavaScriptPrompt request;
    request.message = msg;
    request.defaultValue = defaultValue;
    Message::JavaScriptPromptResponse response;
    const bool answered = ask(request, response);
    // The text is stored even when the prompt was cancelled; the return value tells the two apart.
    if (result)
        *result = answered ? response.text : QString("");
    return answered && response.ok;
}

QString BrowserWebPage::userAgentForUrl(const QUrl& url) const
{
    return QWebPage::userAgentForUrl(url);
}

bool BrowserWebPage::supportsExtension(Extension extension) const
{
    // The engine asks this before it calls extension(), so without it the error page would never
    // be requested.
    return extension == ErrorPageExtension || QWebPage::supportsExtension(extension);
}

// Network and HTTP errors show the error page with the main program's
// translation of its message; the engine's own errors show nothing special.
bool BrowserWebPage::extension(Extension extension, const ExtensionOption* option, ExtensionReturn* output)
{
    if (extension != ErrorPageExtension || !option || !output)
        return QWebPage::extension(extension, option, output);
    const auto* error = static_cast<const ErrorPageExtensionOption*>(option);
    if (error->domain == QWebPage::WebKit)
        return false;
    Message::TranslateString request;
    request.text = kErrorText;
    Message::TranslateStringResponse translated;
    // The result is not checked: the error page is shown even when no translation came back.
    ask(request, translated);
    auto* page = static_cast<ErrorPageExtensionReturn*>(output);
    page->baseUrl = QUrl("qrc:///images/");
    // UTF-8 matches the charset declared in the page's meta tag.
    page->content = connection_oops_html.arg(translated.translatedText).toUtf8();
    return true;
}
