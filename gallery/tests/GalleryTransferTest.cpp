// The gallery's HTTP transfers against a loopback server of the test's own:
// what counts as a fetched file, redirects, progress, stopping a slow body,
// the outcome report and the proxy login.
#include "GalleryTestSupport.h"
#include "LoopbackHttpServer.h"

#include "GalleryInstallation.h"
#include "QtDownloader.h"
#include "QtGalleryDownload.h"
#include "proxydialogimpl.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QTimer>

#include <atomic>
#include <thread>

namespace {

// Records the byte progress; stops the transfer once stopAfterBytes arrived.
class ProgressRecorder : public CGalleryInstallationMetaObserver
{
public:
    // Each report is appended as a (done, total) pair, and the latest done count goes to received,
    // which ShouldStopTransfer reads. The third number and the text are ignored.
    HRESULT OnProgress(unsigned long done, unsigned long total, unsigned long, const wchar_t*) override
    {
        calls.push_back({done, total});
        received = done;
        return S_OK;
    }
    // A limit of 0 means no limit, so a recorder left as it is never asks for a stop. With
    // stopAfterBytes = 1 the answer turns true at the first report of at least one byte.
    bool ShouldStopTransfer() override { return stopAfterBytes > 0 && received >= stopAfterBytes; }

    std::vector<std::pair<unsigned long, unsigned long>> calls;
    // Atomic, so a report and a stop check may come from different threads. The calls list has no
    // such protection; the tests read it after fetch has returned.
    std::atomic<unsigned long> received{0};
    unsigned long stopAfterBytes = 0;
};

// Serves "/file" plainly and "/r/N" as a chain of N redirects of every
// followed kind ending in "final".
LoopbackReply Scripted(const LoopbackRequest& request)
{
    const QByteArray path = request.target;
    if (path.startsWith("/r/")) {
        // mid(3) cuts off "/r/", so "/r/10" gives 10. Text that is no number gives 0 and is
        // therefore answered with "final".
        const int left = path.mid(3).toInt();
        static const int kinds[] = {301, 302, 303, 307};
        if (left == 0)
            return LoopbackReply::Make(200, "final");
        // The status follows from the number left: "/r/3" answers 307 to "/r/2", then 303, then
        // 302 to "/r/0", which is the 200. A chain of four or more passes through all four kinds.
        return LoopbackReply::Redirect(kinds[left % 4], "/r/" + QByteArray::number(left - 1), "redirect body");
    }
    if (path == "/file")
        return LoopbackReply::Make(200, "lesson content");
    if (path == "/nocontent")
        return LoopbackReply::Make(204, QByteArray());
    if (path == "/empty")
        return LoopbackReply::Make(200, QByteArray());
    if (path == "/missing")
        return LoopbackReply::Make(404, "not here");
    if (path == "/nolocation")
        return LoopbackReply::Redirect(302, QByteArray());
    // The header is written out by hand, so that Location is present with a blank value.
    if (path == "/emptylocation")
        return LoopbackReply::Make(302, "x", "Location: \r\n");
    if (path == "/truncated") {
        LoopbackReply reply;
        // The header promises 100 bytes, but 10 follow ("only ten b"). A raw reply is needed
        // because length and body must disagree.
        reply.raw = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\nonly ten b";
        return reply;
    }
    // A path that no branch knows gets an error status, so a mistyped address cannot pass for a
    // fetched file.
    return LoopbackReply::Make(500, "unscripted");
}

// googletest builds a new fixture object for each test, so every test gets its own temporary
// folder and starts with no target file in it.
class GalleryTransferTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGuiApplication();
        // A fatal failure in SetUp keeps the test body from running, so no test works with a path
        // in a folder that was not made.
        ASSERT_TRUE(folder.isValid());
        target = folder.filePath("target.bin");
    }

    // Downloads url to target and returns the transfer's result. The address is read as Latin-1;
    // the observer is optional, and most callers pass none.
    HRESULT fetch(const QByteArray& url, CGalleryInstallationMetaObserver* observer = nullptr)
    {
        return QtGalleryDownload(CAtlString(QString::fromLatin1(url)), CAtlString(target), observer);
    }

    QTemporaryDir folder;
    QString target;
};

} // namespace

// The last two rows pin the redirect limit: "/r/10" needs ten redirects to reach "/r/0" and
// succeeds, "/r/11" needs one more and fails. The 204 row shows that a success status without a
// body is not enough.
TEST_F(GalleryTransferTest, OnlyAWholeNonEmptyBodyOfA200IsAFetchedFile)
{
    LoopbackHttpServer server(Scripted);
    struct Case {
        const char* path;
        bool fetched;
        const char* content;
    } cases[] = {
        {"/file", true, "lesson content"},
        {"/nocontent", false, ""},
        {"/empty", false, ""},
        {"/missing", false, ""},
        {"/nolocation", false, ""},
        {"/emptylocation", false, ""},
        {"/truncated", false, ""},
        {"/r/10", true, "final"},
        {"/r/11", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A file of an earlier attempt never survives a failed one.
        QFile old(target);
        // The old file has to exist before the fetch. Otherwise its absence after a failed case
        // would prove nothing about removal.
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier attempt");
        old.close();
        const HRESULT result = fetch(server.url(c.path));
        EXPECT_EQ(result, c.fetched ? S_OK : E_FAIL);
        EXPECT_EQ(QFile::exists(target), c.fetched);
        if (c.fetched) {
            EXPECT_EQ(ReadBytes(target), c.content);
        }
        // Nothing but the target is left in the folder.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), c.fetched ? 1 : 0);
    }
}

TEST_F(GalleryTransferTest, ARedirectTheObserverRefusesFailsTheTransfer)
{
    LoopbackHttpServer server(Scripted);
    struct Refusing : ProgressRecorder {
        bool MayFollowRedirect(const CAtlString& url) override
        {
            // The address is stored before the count is tested, so the first redirect sees a size
            // of 1 and is allowed, the second sees 2 and is refused.
            asked.push_back(QString::fromWCharArray(url.GetString()).toStdString());
            return asked.size() < 2;
        }
        std::vector<std::string> asked;
    } refusing;
    EXPECT_EQ(fetch(server.url("/r/3"), &refusing), E_FAIL);
    EXPECT_FALSE(QFile::exists(target));
    ASSERT_EQ(2u, refusing.asked.size());
    EXPECT_EQ(server.url("/r/1").toStdString(), refusing.asked[1]);
    // The server saw "/r/3" and "/r/2". The address "/r/1" was put to the observer but never
    // requested, so the question comes before the request.
    EXPECT_EQ(2u, server.requests().size());
}

TEST_F(GalleryTransferTest, ARefusedConnectionFailsAndLeavesNoFile)
{
    quint16 closed = 0;
    {
        LoopbackHttpServer gone(Scripted);
        // The port is read while the server lives, and the inner block ends that life before the
        // fetch. This gives a port number that was just in use and now has no listener of the
        // test's own.
        closed = gone.port();
    }
    EXPECT_EQ(fetch("http://127.0.0.1:" + QByteArray::number(closed) + "/file"), E_FAIL);
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(GalleryTransferTest, ProgressCountsBytesOfTheBodyThatIsKept)
{
    const QByteArray body(70000, 'b');
    LoopbackHttpServer server([&](const LoopbackRequest& request) {
        // The two bodies differ in size, 5000 bytes for the redirect and 70000 for the file, so a
        // report that included the redirect would show in the totals below.
        if (request.target == "/moved")
            return LoopbackReply::Redirect(302, "/body", QByteArray(5000, 'r'));
        return LoopbackReply::Make(200, body);
    });
    ProgressRecorder recorder;
    ASSERT_EQ(fetch(server.url("/moved"), &recorder), S_OK);
    EXPECT_EQ(ReadBytes(target), body.toStdString());
    // Calling back() on an empty vector is undefined, so an empty list has to end the test here.
    ASSERT_FALSE(recorder.calls.empty());
    EXPECT_EQ(recorder.calls.back(), std::make_pair(70000ul, 70000ul));
    for (const auto& call : recorder.calls)
        EXPECT_EQ(call.second, 70000ul) << "a redirect's own body is not reported";
}

TEST_F(GalleryTransferTest, AStopEndsASlowBodyAtOnceAndLeavesNoFile)
{
    // The body's tail would follow only after a long wait: a download that
    // waited for it would end as a success.
    LoopbackHttpServer server([](const LoopbackRequest&) {
        LoopbackReply reply;
        // The length of 20 covers both halves: "first part" is 10 bytes and slowTail adds the
        // other 10. The transfer is therefore incomplete until the tail arrives.
        reply.raw = "HTTP/1.1 200 OK\r\nContent-Length: 20\r\nConnection: close\r\n\r\nfirst part";
        reply.slowTail = "second hal";
        return reply;
    });
    ProgressRecorder recorder;
    recorder.stopAfterBytes = 1;
    EXPECT_EQ(fetch(server.url("/slow"), &recorder), E_FAIL);
    EXPECT_FALSE(QFile::exists(target));
    // Stopped within the first part, however the network split it.
    EXPECT_GT(recorder.received.load(), 0ul);
    EXPECT_LE(recorder.received.load(), 10ul);
    EXPECT_EQ(0, server.tailsSent());
}

TEST_F(GalleryTransferTest, TheOutcomeReportIsAnEmptyPostWithTheNumbersInItsContentType)
{
    LoopbackHttpServer server([](const LoopbackRequest& request) {
        return LoopbackReply::Make(request.target == "/fail" ? 500 : 200, "ok");
    });
    // Neither the query "?item=7" nor the fragment "#top" reaches the server, as the target check
    // below shows. The two numbers come out as r=1 and l=42 in the content type.
    EXPECT_EQ(QtGalleryDownloadHttpPost(CAtlString(QString::fromLatin1(server.url("/report?item=7#top"))), 1, 42),
              S_OK);
    // The status 500 makes the report fail although the request was delivered, which is why two
    // requests are expected below.
    EXPECT_EQ(CGalleryInstallation::GalleryDownloadHttpPost(CAtlString(QString::fromLatin1(server.url("/fail"))),
                                                            2, 0),
              E_FAIL);
    const std::vector<LoopbackRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/report");
    EXPECT_EQ(requests[0].headers.value("content-type"), "application/x-www-form-urlencoded; r=1&l=42");
    EXPECT_EQ(requests[0].headers.value("content-length"), "0");
    EXPECT_EQ(requests[0].headers.value("host"), "127.0.0.1:" + QByteArray::number(server.port()));
    EXPECT_TRUE(requests[0].body.isEmpty());
    EXPECT_EQ(requests[1].headers.value("content-type"), "application/x-www-form-urlencoded; r=2&l=0");

    quint16 closed = 0;
    {
        LoopbackHttpServer gone(Scripted);
        closed = gone.port();
    }
    EXPECT_EQ(QtGalleryDownloadHttpPost(CAtlString(QString("http://127.0.0.1:%1/r").arg(closed)), 0, 0), E_FAIL);
}

// --- Proxy login ---------------------------------------------------------------------------

namespace {

// A proxy on loopback that lets through only the user "teacher" with the
// password "right" and answers every address it is asked for itself.
LoopbackReply Proxy(const LoopbackRequest& request)
{
    // A request without the header yields an empty value here, which also differs from the
    // expected login, so both a missing and a wrong login get the 407.
    if (request.headers.value("proxy-authorization") != "Basic " + QByteArray("teacher:right").toBase64())
        return LoopbackReply::Make(407, "login", "Proxy-Authenticate: Basic realm=\"school\"\r\n");
    return LoopbackReply::Make(200, "through the proxy");
}

// The application proxy belongs to the whole process, so TearDown has to reset it or later tests
// would send their requests to a server that is gone. The delete call also runs for tests that
// never called CreateQtDownloaderSignalProxy.
class GalleryProxyLoginTest : public GalleryTransferTest
{
protected:
    void TearDown() override
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy());
        CGallery::DeleteQtDownloaderSignalProxy();
    }

    void useProxy(quint16 port, const QString& user, const QString& password)
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", port, user, password));
    }

    // Runs the fetch on a thread of its own, as the gallery's workers do,
    // while this thread answers every login dialog with the given pair.
    HRESULT fetchOnWorker(const QByteArray& url, const QString& user, const QString& password)
    {
        std::atomic<bool> done{false};
        // This start value equals neither S_OK nor E_FAIL, the results the tests expect.
        HRESULT result = E_UNEXPECTED;
        // The lambda holds references to url, result and done, all of which live on this stack, so
        // the function must not return before the join.
        std::thread worker([&] {
            result = fetch(url);
            done = true;
        });
        QTimer answer;
        answerDialogs(answer, user, password);
        // This thread has to keep handling events, because the login dialog is shown on it and the
        // timer fires through its event loop. Each pass is limited to about 20 ms, after which
        // done is looked at again.
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        worker.join();
        return result;
    }

    // Fills and accepts every login dialog this thread shows while the timer lives.
    void answerDialogs(QTimer& answer, const QString& user, const QString& password)
    {
        QObject::connect(&answer, &QTimer::timeout, [this, user, password] {
            // With no modal widget, or with one of another type, the cast gives null and the tick
            // does nothing.
            auto* dialog = qobject_cast<OVProxyDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            ++prompts;
            dialog->findChild<QLineEdit*>("UsernameLineEdit")->setText(user);
            dialog->findChild<QLineEdit*>("PasswordLineEdit")->setText(password);
            // Accepting hides the dialog and ends its modal state, so the next tick, 10 ms later,
            // does not count the same one again.
            dialog->accept();
        });
        answer.start(10);
    }

    // Counts over the whole test, so a second fetchOnWorker in the same test adds to it.
    int prompts = 0;
};

} // namespace

TEST_F(GalleryProxyLoginTest, CredentialsOfTheProxySettingsLogInWithoutAsking)
{
    LoopbackHttpServer proxy(Proxy);
    CGallery::CreateQtDownloaderSignalProxy();
    useProxy(proxy.port(), "teacher", "right");
    EXPECT_EQ(fetchOnWorker("http://gallery.test/item.png", "", ""), S_OK);
    EXPECT_EQ(ReadBytes(target), "through the proxy");
    EXPECT_EQ(prompts, 0);
    ASSERT_FALSE(proxy.requests().empty());
    // A client asks an HTTP proxy for the full address, not just the path. The last request is
    // taken because earlier ones may have been answered with 407.
    EXPECT_EQ(proxy.requests().back().target, "http://gallery.test/item.png");
}

TEST_F(GalleryProxyLoginTest, RefusedCredentialsAreDroppedAndTheUserIsAskedOnceForAll)
{
    LoopbackHttpServer proxy(Proxy);
    CGallery::CreateQtDownloaderSignalProxy();
    useProxy(proxy.port(), "teacher", "wrong");
    EXPECT_EQ(fetchOnWorker("http://gallery.test/a.png", "teacher", "right"), S_OK);
    EXPECT_EQ(prompts, 1);
    // The login typed into the dialog replaces the refused one in the application proxy, where the
    // next download finds it.
    EXPECT_EQ(QNetworkProxy::applicationProxy().password(), "right");
    // A second download finds the entered login and does not ask again.
    EXPECT_EQ(fetchOnWorker("http://gallery.test/b.png", "nobody", "nothing"), S_OK);
    // Had a dialog appeared, it would have been filled with "nobody" and "nothing", which the
    // proxy refuses, so the S_OK above also depends on the kept login.
    EXPECT_EQ(prompts, 1);
}

TEST_F(GalleryProxyLoginTest, WithNobodyToAskARefusedLoginFailsAndIsNotKept)
{
    LoopbackHttpServer proxy(Proxy);
    // CreateQtDownloaderSignalProxy is left out on purpose of the case: without it no dialog can
    // be asked for, and the count below stays 0.
    useProxy(proxy.port(), "teacher", "wrong");
    EXPECT_EQ(fetchOnWorker("http://gallery.test/a.png", "", ""), E_FAIL);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(prompts, 0);
    EXPECT_TRUE(QNetworkProxy::applicationProxy().password().isEmpty());
    EXPECT_EQ(QNetworkProxy::applicationProxy().port(), proxy.port()) << "the proxy itself stays";
}

TEST_F(GalleryProxyLoginTest, ADismissedDialogFailsTheDownload)
{
    LoopbackHttpServer proxy(Proxy);
    CGallery::CreateQtDownloaderSignalProxy();
    useProxy(proxy.port(), "", "");
    EXPECT_EQ(fetchOnWorker("http://gallery.test/a.png", "", ""), E_FAIL);
    // The dialog is accepted with both fields empty and the proxy refuses that login as well. How
    // many times it is shown is left open.
    EXPECT_GE(prompts, 1);
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(GalleryProxyLoginTest, ALoginAskedForOnTheGuiThreadItselfDoesNotHang)
{
    // The dialog's own thread cannot wait for itself through a queued call.
    LoopbackHttpServer proxy(Proxy);
    CGallery::CreateQtDownloaderSignalProxy();
    useProxy(proxy.port(), "", "");
    QTimer answer;
    // The timer must run before fetch, since fetch blocks this thread. Its ticks then come from
    // the event loops that run inside the call.
    answerDialogs(answer, "teacher", "right");
    EXPECT_EQ(fetch("http://gallery.test/here.png"), S_OK);
    EXPECT_EQ(prompts, 1);
}

TEST(GalleryProxyDialog, AsksInTheGallerysWordsAndHidesThePassword)
{
    // Widgets need an application object, and this test has no fixture whose SetUp would create
    // one.
    EnsureGuiApplication();
    OVProxyDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Password Required");
    // The object names matter as much as the words: findChild gives null for an unknown name, and
    // the lambda dereferences the result at once.
    const auto label = [&](const char* name) { return dialog.findChild<QLabel*>(name)->text(); };
    EXPECT_EQ(label("MessageLabel"), "Your network settings require a username and password to access the Internet.");
    EXPECT_EQ(label("UsernameLabel"), "Username:");
    EXPECT_EQ(label("PasswordLabel"), "Password:");
    auto* password = dialog.findChild<QLineEdit*>("PasswordLineEdit");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    dialog.findChild<QLineEdit*>("UsernameLineEdit")->setText("teacher");
    password->setText("secret");
    EXPECT_EQ(dialog.username(), "teacher");
    EXPECT_EQ(dialog.password(), "secret");
}
