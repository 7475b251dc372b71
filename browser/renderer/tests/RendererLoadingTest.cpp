// The renderer's page: the addresses it loads, the load events it reports,
// its error page, its JavaScript dialogs (answered by the plug-in) and
// where requests for new windows go.
#include "BrowserNetworkManager.h"
#include "BrowserWebPage.h"
#include "ChannelTesting.h"
#include "InProcessPlugIn.h"
#include "PageRenderer.h"
#include "RendererMessages.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QWebFrame>

#include <memory>

namespace {

using Frame = InProcessPlugIn::Frame;

// A loopback port that nothing listens on.
quint16 refusedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

Message::LoadUrl loadOf(const QString& url)
{
    Message::LoadUrl load;
    load.url = url;
    // No proxy.
    load.proxyType = QNetworkProxy::NoProxy;
    return load;
}

std::vector<QString> urlsChanged(const InProcessPlugIn& plugIn)
{
    std::vector<QString> urls;
    for (const Frame& frame : plugIn.framesWithId(Message::UrlChangedID))
        urls.push_back(decoded<Message::UrlChanged>(frame.payload).url);
    return urls;
}

// Starts a load and waits for its end.
bool loadAfter(InProcessPlugIn& plugIn, const std::function<void()>& start)
{
    QWebFrame* frame = plugIn.renderer()->page()->mainFrame();
    bool loaded = false;
    const QMetaObject::Connection watch =
        QObject::connect(frame, &QWebFrame::loadFinished, [&loaded](bool) { loaded = true; });
    start();
    const bool done = ChannelTesting::waitFor([&loaded] { return loaded; });
    QObject::disconnect(watch);
    plugIn.serve(100);
    return done;
}

bool load(InProcessPlugIn& plugIn, const Message::LoadUrl& message)
{
    return loadAfter(plugIn, [&plugIn, &message] { plugIn.send(message); });
}

TEST(RendererLoadingTest, AnAddressWithoutASchemeIsAWebAddressAndOthersLoadAsTheyAre)
{
    const QString port = QString::number(refusedPort());
    struct Case
    {
        QString sent, loaded;
    };
    const Case cases[] = {
        {"127.0.0.1:" + port + "/page", "http://127.0.0.1:" + port + "/page"},
        {"https://127.0.0.1:" + port + "/secure", "https://127.0.0.1:" + port + "/secure"},
        {"ftp://127.0.0.1:" + port + "/files", "ftp://127.0.0.1:" + port + "/files"},
    };
    InProcessPlugIn plugIn;
    ASSERT_TRUE(plugIn.ready());
    const QString file = plugIn.pageUrl("missing.html").toString();
    for (const Case& c : {cases[0], cases[1], cases[2], Case{file, file}}) {
        SCOPED_TRACE(c.sent.toStdString());
        plugIn.forgetFrames();
        ASSERT_TRUE(load(plugIn, loadOf(c.sent)));
        EXPECT_EQ(std::vector<QString>{c.loaded}, urlsChanged(plugIn));
    }
}

TEST(RendererLoadingTest, TheProxyComesWithTheAddress)
{
    InProcessPlugIn plugIn;
    ASSERT_TRUE(plugIn.ready());
    const quint16 port = refusedPort();
    Message::LoadUrl withProxy = loadOf(plugIn.pageUrl("missing.html").toString());
    withProxy.proxyType = QNetworkProxy::HttpProxy;
    withProxy.proxyHostName = "127.0.0.1";
    // Taken as a 16-bit port.
    withProxy.proxyPort = port + 65536;
    withProxy.proxyUser = "teacher";
    withProxy.proxyPassword = "secret";
    ASSERT_TRUE(load(plugIn, withProxy));
    const QNetworkProxy proxy = plugIn.renderer()->page()->networkAccessManager()->proxy();
    EXPECT_EQ(QNetworkProxy::HttpProxy, proxy.type());
    EXPECT_EQ("127.0.0.1", proxy.hostName());
    EXPECT_EQ(port, proxy.port());
    EXPECT_EQ("teacher", proxy.user());
    EXPECT_EQ("secret", proxy.password());
}

TEST(RendererLoadingTest, ALoadReportsItsStartProgressEndAndAddressAndPaintsTheWholePage)
{
    InProcessPlugIn plugIn;
    ASSERT_TRUE(plugIn.ready());
    Message::ResizeView resize;
    resize.width = 300;
    resize.height = 200;
    plugIn.send(resize);
    ASSERT_TRUE(plugIn.loadPage("<html><body>first</body></html>"));

    ASSERT_TRUE(load(plugIn, loadOf(plugIn.pageUrl("second.html").toString())));
    const std::vector<Frame>& frames = plugIn.frames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(Message::LoadStartedID, frames.front().id);
    EXPECT_EQ(std::vector<QString>{plugIn.pageUrl("second.html").toString()}, urlsChanged(plugIn));
    // The page's end, then the main frame's, which paints the whole widget.
    const std::vector<Frame> finished = plugIn.framesWithId(Message::LoadFinishedID);
    ASSERT_GE(finished.size(), 2u);
    EXPECT_TRUE(decoded<Message::LoadFinished>(finished.back().payload).ok);
    Message::UpdateView whole;
    ASSERT_TRUE(plugIn.waitFor(whole));
    EXPECT_EQ(plugIn.renderer()->rect(), QRect(whole.x, whole.y, whole.width, whole.height));
}

TEST(RendererLoadingTest, TheSameProgressTwiceMeansTheLoadHasFinished)
{
    InProcessPlugIn plugIn;
    ASSERT_TRUE(plugIn.ready());
    PageRenderer* renderer = plugIn.renderer();
    renderer->loadStarted();
    for (const int progress : {10, 50, 50, 0})
        renderer->loadProgress(progress);
    // A new load starts again from 0.
    renderer->loadStarted();
    renderer->loadProgress(0);
    emit renderer->page()->loadFinished(false);
    plugIn.serve(200);

    std::vector<std::pair<qint32, int>> sent;
    for (const Frame& frame : plugIn.frames()) {
        if (frame.id == Message::LoadProgressID)
            sent.push_back({frame.id, decoded<Message::LoadProgress>(frame.payload).percent});
        else if (frame.id == Message::LoadFinishedID)
            sent.push_back({frame.id, decoded<Message::LoadFinished>(frame.payload).ok});
        else if (frame.id == Message::LoadStartedID)
            sent.push_back({frame.id, 0});
    }
    const std::vector<std::pair<qint32, int>> expected = {
        {Message::LoadStartedID, 0},  {Message::LoadProgressID, 10}, {Message::LoadProgressID, 50},
        {Message::LoadFinishedID, 1}, {Message::LoadProgressID, 0},  {Message::LoadStartedID, 0},
        {Message::LoadFinishedID, 1}, {Message::LoadFinishedID, 0},
    };
    EXPECT_EQ(expected, sent);
}

TEST(RendererLoadingTest, ANetworkErrorShowsTheErrorPageWithTheMainProgramsTranslation)
{
    InProcessPlugIn plugIn;
    ASSERT_TRUE(plugIn.ready());
    QString asked;
    plugIn.setResponder([&asked](InProcessPlugIn& p, const Frame& request) {
        if (request.id != Message::TranslateStringID)
            return answerPlainly(p, request);
        asked = decoded<Message::TranslateString>(request.payload).text;
        Message::TranslateStringResponse translated;
        translated.translatedText = "Hoppla, Seite nicht gefunden";
        p.reply(translated);
    });
    const QString url = QString("http://127.0.0.1:%1/lesson").arg(refusedPort());
    ASSERT_TRUE(load(plugIn, loadOf(url)));
    EXPECT_EQ("Oops, the requested page wasn't found. Check the page's address and your Internet connection.",
              asked);
    EXPECT_EQ("Oops", plugIn.evaluate("document.title").toString());
    EXPECT_EQ("Hoppla, Seite nicht gefunden", plugIn.evaluate("document.querySelector('#oops span').textContent"));
    // Its picture comes from the program's resources.
    ASSERT_TRUE(ChannelTesting::waitFor([&plugIn] {
        return plugIn.evaluate("document.querySelector('#oops img').naturalWidth").toInt() > 0;
    }));
    // The page's address is still the one asked for; the error page's own is
    // never reported.
    for (const QString& changed : urlsChanged(plugIn))
        EXPECT_FALSE(changed.startsWith("qrc")) << changed.toStdString();
    EXPECT_EQ(std::vector<QString>{url}, urlsChanged(plugIn));
    plugIn.renderer()->urlChanged(QUrl("qrc:///images/"));
    plugIn.serve(100);
    EXPECT_EQ(1u, urlsChanged(plugIn).size());
}

// A port the engine itself refuses to use is its own error: no error page.
TEST(RendererLoadingTest, AnErrorOfTheEngineItselfShowsNoErrorPage)
{
    InProcessPlugIn plugIn;
    ASSERT_TRUE(plugIn.ready());
    ASSERT_TRUE(load(plugIn, loadOf("http://127.0.0.1:1/")));
    EXPECT_TRUE(plugIn.framesWithId(Message::TranslateStringID).empty());
    EXPECT_NE("Oops", plugIn.evaluate("document.title").toString());
}

TEST(RendererLoadingTest, JavaScriptDialogsAreAnsweredByThePlugIn)
{
    struct Case
    {
        const char* script;
        qint32 requestId;
        std::function<void(InProcessPlugIn&)> answer;
        QString expectedResult;
    };
    const auto confirmWith = [](bool yes) {
        return [yes](InProcessPlugIn& p) {
            Message::JavaScriptConfirmResponse response;
            response.yes = yes;
            p.reply(response);
        };
    };
    const auto promptWith = [](const QString& text, bool ok) {
        return [text, ok](InProcessPlugIn& p) {
            Message::JavaScriptPromptResponse response;
            response.text = text;
            response.ok = ok;
            p.reply(response);
        };
    };
    const Case cases[] = {
        {"alert('Hello class'); 'after'", Message::JavaScriptAlertID,
         [](InProcessPlugIn& p) { p.reply(Message::JavaScriptAlertResponse()); }, "after"},
        {"String(confirm('Hello class'))", Message::JavaScriptConfirmID, confirmWith(true), "true"},
        {"String(confirm('Hello class'))", Message::JavaScriptConfirmID, confirmWith(false), "false"},
        {"String(prompt('Hello class', 'suggested'))", Message::JavaScriptPromptID, promptWith("typed", true),
         "typed"},
        {"String(prompt('Hello class', 'suggested'))", Message::JavaScriptPromptID, promptWith("typed", false),
         "null"},
    };
    InProcessPlugIn plugIn;
    ASSERT_TRUE(plugIn.ready());
    ASSERT_TRUE(plugIn.loadPage("<html><body></body></html>"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::vector<Frame> requests;
        plugIn.setResponder([&c, &requests](InProcessPlugIn& p, const Frame& request) {
            requests.push_back(request);
            c.answer(p);
        });
        EXPECT_EQ(c.expectedResult, plugIn.evaluate(c.script).toString());
        ASSERT_EQ(1u, requests.size());
        EXPECT_EQ(c.requestId, requests[0].id);
        const QString message = decoded<Message::JavaScriptAlert>(requests[0].payload).message;
        EXPECT_EQ("Hello class", message);
        if (c.requestId == Message::JavaScriptPromptID) {
            EXPECT_EQ("suggested", decoded<Message::JavaScriptPrompt>(requests[0].payload).defaultValue);
        }
    }
}

// Nobody confirmed anything: a plug-in that went away is no answer.
TEST(RendererLoadingTest, ADialogWhosePlugInWentAwayIsNotConfirmed)
{
    const char* scripts[][2] = {
        {"String(confirm('Delete the page?'))", "false"},
        {"String(prompt('Name?', 'suggested'))", "null"},
    };
    for (const auto& script : scripts) {
        SCOPED_TRACE(script[0]);
        InProcessPlugIn plugIn;
        ASSERT_TRUE(plugIn.ready());
        ASSERT_TRUE(plugIn.loadPage("<html><body></body></html>"));
        plugIn.setResponder([](InProcessPlugIn& p, const Frame&) { p.closeConnection(); });
        EXPECT_EQ(script[1], plugIn.evaluate(script[0]).toString());
    }
}

// Records what would be opened on the desktop.
class DesktopRecorder : public QObject
{
    Q_OBJECT

public:
    DesktopRecorder()
    {
        for (const char* scheme : kSchemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~DesktopRecorder() override
    {
        for (const char* scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    std::vector<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.push_back(url); }

private:
    static constexpr const char* kSchemes[] = {"http", "https", "file", "ftp", "mailto", "folioset-test"};
};

void click(InProcessPlugIn& plugIn, const char* id)
{
    const QVariantList r = plugIn.evaluate(QString("(function(){var r=document.getElementById('%1')"
                                                   ".getBoundingClientRect();return [r.left+r.width/2,"
                                                   "r.top+r.height/2]})()")
                                               .arg(id))
                               .toList();
    Message::MouseDown down;
    down.x = r.value(0).toFloat();
    down.y = r.value(1).toFloat();
    plugIn.send(down);
    Message::MouseUp up;
    up.x = down.x;
    up.y = down.y;
    plugIn.send(up);
    plugIn.serve(300);
}

TEST(RendererLoadingTest, ANewWindowsAddressGoesToTheDesktopOnlyWhenItIsAWebAddress)
{
    DesktopRecorder desktop;
    const QString target = QString("http://127.0.0.1:%1/elsewhere").arg(refusedPort());
    InProcessPlugIn plugIn;
    ASSERT_TRUE(plugIn.ready());
    const QString html = QString(
                             "<html><body><p id='marker'>lesson</p>"
                             "<button id='web' onclick=\"window.open('%1')\">web</button>"
                             "<a id='blank' href='%1/link' target='_blank'>link</a>"
                             "<button id='file' onclick=\"window.open('file:///etc/hostname')\">file</button>"
                             "<button id='custom' onclick=\"window.open('folioset-test:run')\">custom</button>"
                             "</body></html>")
                             .arg(target);
    ASSERT_TRUE(plugIn.loadPage(html));

    click(plugIn, "web");
    click(plugIn, "blank");
    click(plugIn, "file");
    click(plugIn, "custom");
    EXPECT_EQ((std::vector<QUrl>{QUrl(target), QUrl(target + "/link")}), desktop.opened);
    // The page stayed where it was.
    EXPECT_EQ("lesson", plugIn.evaluate("document.getElementById('marker').textContent").toString());
    EXPECT_TRUE(urlsChanged(plugIn).empty());

    // The refused ones used up their window: the page navigates again.
    const QUrl next = plugIn.writePage("<html><body>next</body></html>");
    ASSERT_TRUE(loadAfter(plugIn, [&plugIn, &next] {
        plugIn.evaluate(QString("location.href = '%1'").arg(next.toString()));
    }));
    EXPECT_EQ(std::vector<QString>{next.toString()}, urlsChanged(plugIn));
    EXPECT_EQ(2u, desktop.opened.size());
}

// A self-signed certificate for 127.0.0.1, made for this test alone.
const char kTestCertificate[] =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBfzCCASWgAwIBAgIUKBqQpPJANCBiGxrkZjWMFRsaAD0wCgYIKoZIzj0EAwIw\n"
    "FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxOTE3MjI0NloYDzIxMjYxMTI1\n"
    "MTcyMjQ2WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO\n"
    "PQMBBwNCAAStyLS5+xuV0u3p2g2SIjp4t4n2sSNLlFilmELG8O9l30ODPl86e8By\n"
    "VeYeUIAGPnv2ugjfO9PPWHid94SOXd5Qo1MwUTAdBgNVHQ4EFgQUp38txjD7lTy9\n"
    "k8yqxnmWiHbjJXwwHwYDVR0jBBgwFoAUp38txjD7lTy9k8yqxnmWiHbjJXwwDwYD\n"
    "VR0TAQH/BAUwAwEB/zAKBggqhkjOPQQDAgNIADBFAiA8O+1UVc3kUgMJO90AmrBw\n"
    "7DZgS+AD5cx0BMzxrIFnCAIhALfSSqmhoa434CtMny8VpgLnZ5/HnMZ6fr7TBwyP\n"
    "0PFA\n"
    "-----END CERTIFICATE-----\n";
const char kTestKey[] =
    "-----BEGIN PRIVATE KEY-----\n"
    "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgLVOiKMfkRQWPa2xw\n"
    "/wmbbq27HbWQebq3NKz2m5WB5AShRANCAAStyLS5+xuV0u3p2g2SIjp4t4n2sSNL\n"
    "lFilmELG8O9l30ODPl86e8ByVeYeUIAGPnv2ugjfO9PPWHid94SOXd5Q\n"
    "-----END PRIVATE KEY-----\n";

// Serves TLS with that certificate on the loopback interface; counts the
// requests that got through.
class SelfSignedServer : public QTcpServer
{
public:
    int requests = 0;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        socket->setLocalCertificate(QSslCertificate(QByteArray(kTestCertificate)));
        socket->setPrivateKey(QSslKey(QByteArray(kTestKey), QSsl::Ec));
        QObject::connect(socket, &QSslSocket::readyRead, [this, socket] {
            socket->readAll();
            ++requests;
        });
        socket->startServerEncryption();
    }
};

TEST(RendererLoadingTest, ACertificateThatFailsItsCheckShowsTheErrorPage)
{
    ASSERT_TRUE(QSslSocket::supportsSsl());
    // A handshake that fails on the server's side would prove nothing.
    ASSERT_FALSE(QSslCertificate(QByteArray(kTestCertificate)).isNull());
    ASSERT_FALSE(QSslKey(QByteArray(kTestKey), QSsl::Ec).isNull());
    SelfSignedServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    InProcessPlugIn plugIn;
    ASSERT_TRUE(plugIn.ready());
    ASSERT_TRUE(load(plugIn, loadOf(QString("https://127.0.0.1:%1/").arg(server.serverPort()))));
    EXPECT_EQ(1u, plugIn.framesWithId(Message::TranslateStringID).size());
    EXPECT_EQ("Oops", plugIn.evaluate("document.title").toString());
    EXPECT_EQ(0, server.requests);
}

TEST(RendererLoadingTest, ThePagesRequestsMayBePipelined)
{
    InProcessPlugIn plugIn;
    ASSERT_TRUE(plugIn.ready());
    QNetworkAccessManager* network = plugIn.renderer()->page()->networkAccessManager();
    ASSERT_TRUE(qobject_cast<BrowserNetworkManager*>(network));
    const std::unique_ptr<QNetworkReply> reply(
        network->get(QNetworkRequest(QUrl(QString("http://127.0.0.1:%1/").arg(refusedPort())))));
    EXPECT_TRUE(reply->request().attribute(QNetworkRequest::HttpPipeliningAllowedAttribute).toBool());
}

} // namespace

#include "RendererLoadingTest.moc"
