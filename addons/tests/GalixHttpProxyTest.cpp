// The HTTP proxy routes against a loopback server of the test's own: the
// download's life through its routes and events, what may be fetched, the
// size cap, and the helpers for headers and file extensions.
#include "GalixTestSupport.h"

#include "FoliosetTempFolderHandler.h"
#include "HttpProxy.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

using v1_0_0::Galix::HttpProxy;

// Members are built in the order they stand, so both folders exist before the constructor body
// takes their paths, and routes exists before handler borrows its server. The destructor body runs
// before any member goes, so the global paths are reset while the folders are still there.
class GalixHttpProxy : public ::testing::Test
{
protected:
    GalixHttpProxy()
    {
        EnsureWidgetApplication();
        // Loopback addresses are refused by default, as the test of refused addresses shows.
        // Without this setting no download from the test's own server would start.
        FSSDK::Settings::SetSetting(CAtlString(HttpProxy::AllowLocalSetting), CAtlString(L"true"));
        // A folder of its own: any other program or test that stops its
        // gallery empties the shared download folder, files in flight too.
        CGalleryDownload::DownloadDirectoryPath = COrvelDirectoryPath(CAtlString(downloads.path()));
        // The proxy's files go to the temporary-file folder: one of the
        // test's own, since tests running beside it pick the same names.
        COrvelDirectoryPath::SetTempFileDirectoryPath(COrvelDirectoryPath(CAtlString(temporaries.path())));
    }
    ~GalixHttpProxy() override
    {
        COrvelDirectoryPath::SetTempFileDirectoryPath(COrvelDirectoryPath());
        CGalleryDownload::DownloadDirectoryPath = COrvelDirectoryPath();
        // Drops the local-address setting and any size cap a test has set, so neither reaches the
        // next test in the same process.
        FSSDK::Settings::ClearForTesting();
    }

    // Goes through Send rather than Json, so a 500 is a result to compare and not a failure by
    // itself. Status and text come back as a pair so that one expectation covers both.
    std::pair<int, std::string> Get(const std::string& path)
    {
        boost::shared_ptr<Tallix::Message> reply = routes.Send(handler, Tallix::Methods::GET, "/1.0.0" + path);
        return {reply->StatusCode, ReplyBody(reply)};
    }
    // Json already expects status 200, so this is only for downloads that should start. The
    // reply's "id" names the transfer in the later routes, and its "path" is the file the transfer
    // will write.
    json::jobject Start(const std::string& body)
    {
        return routes.Json(handler, "/1.0.0/httpproxy/async/get", body);
    }
    // Every event of the download up to and with its final one.
    std::vector<json::jobject> EventsUntilFinal()
    {
        // Each TakeEvents call hands over only what came since the last one, so the batches are
        // gathered here. The final event is known by its "succeeded" property, looked for in the
        // newest event only. After ten seconds the expectation fails and the list so far, perhaps
        // empty, is returned. With two transfers running it would stop at whichever ends first.
        std::vector<json::jobject> seen;
        EXPECT_TRUE(GalixRoutes::WaitFor([&] {
            const json::jobject events = routes.TakeEvents();
            for (int i = 0; i < events.length(); ++i)
                seen.push_back(events[i]);
            return !seen.empty() && seen.back().hasProperty("succeeded");
        }));
        return seen;
    }
    static std::string Id(const json::jobject& started) { return std::to_string(started["id"].intValue()); }

    QTemporaryDir downloads;
    QTemporaryDir temporaries;
    GalixRoutes routes;
    HttpProxy handler{routes.server};
};

TEST_F(GalixHttpProxy, ADownloadIsFollowedReadBackAndReleased)
{
    const QByteArray body(100000, 'z');
    // The reply function holds body by reference, so body has to be declared before the server and
    // outlive it.
    LoopbackHttpServer server([&](const LoopbackRequest&) { return LoopbackReply::Make(200, body); });
    const json::jobject started =
        Start("{\"url\":\"" + server.url("/files/pic.png?v=2").toStdString() + "\",\"headers\":{\"Accept\":\"x/y\"}}");
    const std::string path = started["path"].stringValue();
    // The query is not part of the extension: "/files/pic.png?v=2" gives ".png". QFileInfo::suffix
    // leaves the dot out, so it is put back for the comparison.
    EXPECT_EQ(".png", QFileInfo(QString::fromStdString(path)).suffix().prepend('.').toStdString());
    const std::vector<json::jobject> events = EventsUntilFinal();
    ASSERT_FALSE(events.empty());
    for (const json::jobject& event : events) {
        EXPECT_EQ("Galix.HTTPProxy.Progress", event["eventName"].stringValue());
        EXPECT_EQ(started["id"].intValue(), event["id"].intValue());
        EXPECT_EQ(100000, event["total"].intValue());
        // Compares two truth values: "data" must be there when current has reached 100000 and must
        // be absent before. An event at 40000 of 100000 would give false on both sides.
        EXPECT_EQ(event["current"].intValue() == 100000, event.hasProperty("data"));
    }
    const json::jobject final = events.back();
    EXPECT_EQ(100000, final["current"].intValue());
    EXPECT_EQ(path, final["data"].stringValue());
    EXPECT_TRUE(final["succeeded"].boolValue());
    EXPECT_EQ(body.toStdString(), ReadBytes(QString::fromStdString(path)));

    // The temp-folder route serves it under its name.
    v1_0_0::Galix::FoliosetTempFolderHandler files(routes.server);
    boost::shared_ptr<Tallix::Message> served = routes.Send(
        files, Tallix::Methods::GET, "/1.0.0/foliosettemp/" + QFileInfo(QString::fromStdString(path)).fileName().toStdString());
    EXPECT_EQ(200, served->StatusCode);
    EXPECT_EQ(100000u, ReplyBody(served).size());

    const std::string id = Id(started);
    // Once the final event is out the id no longer counts as a running download, so asking for its
    // status and cancelling it are both errors.
    for (const char* route : {"/httpproxy/async/getstatus/", "/httpproxy/async/cancel/"})
        EXPECT_EQ((std::pair<int, std::string>{500, "Invalid download ID"}), Get(route + id)) << route;
    // Cleaning up is forgiving where the two routes above are not: the first call, a repeated one
    // and one with an id that is no number all answer 200.
    EXPECT_EQ(200, Get("/httpproxy/async/cleanup/" + id).first);
    EXPECT_EQ(200, Get("/httpproxy/async/cleanup/" + id).first);
    EXPECT_EQ(200, Get("/httpproxy/async/cleanup/nonsense").first);
    // The file stays for the add-on.
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(path)));
    QFile::remove(QString::fromStdString(path));
}

TEST_F(GalixHttpProxy, ReturnDataPutsTheContentInTheFinalEvent)
{
    LoopbackHttpServer server([](const LoopbackRequest&) { return LoopbackReply::Make(200, "hello"); });
    // The flag is sent as the text "true", not as a JSON boolean.
    const json::jobject started = Start("{\"url\":\"" + server.url("/a").toStdString() + "\",\"returnData\":\"true\"}");
    const json::jobject final = EventsUntilFinal().back();
    // With returnData the final event carries the bytes in Base64 instead of the path: the 5 bytes
    // of "hello" become 8 characters, the last one padding.
    EXPECT_EQ("aGVsbG8=", final["data"].stringValue());
    EXPECT_TRUE(final["succeeded"].boolValue());
    Get("/httpproxy/async/cleanup/" + Id(started));
    QFile::remove(QString::fromStdString(started["path"].stringValue()));
}

TEST_F(GalixHttpProxy, TransfersStartedTogetherGetFilesOfTheirOwn)
{
    // Each reply holds its tail back, so both transfers are under way (and
    // neither file exists yet) when the second one is given its name.
    LoopbackHttpServer server([](const LoopbackRequest& request) {
        LoopbackReply reply;
        const QByteArray body = request.target.endsWith("first.png") ? QByteArray(4000, '1') : QByteArray(3000, '2');
        // The header announces the full length but only 10 bytes go out with it. For first.png the
        // remaining 3990 of 4000 follow as the slow tail, for second.png 2990 of 3000.
        reply.raw = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) +
                    "\r\nConnection: close\r\n\r\n" + body.left(10);
        reply.slowTail = body.mid(10);
        reply.holdMilliseconds = 200;
        return reply;
    });
    const json::jobject first = Start("{\"url\":\"" + server.url("/first.png").toStdString() + "\"}");
    const json::jobject second = Start("{\"url\":\"" + server.url("/second.png").toStdString() + "\"}");
    const std::string firstPath = first["path"].stringValue(), secondPath = second["path"].stringValue();
    EXPECT_NE(firstPath, secondPath);
    // Waits on the download register rather than on events, since EventsUntilFinal would return at
    // the first final event while the other transfer might still be writing.
    EXPECT_TRUE(GalixRoutes::WaitFor([&] {
        return !CGalleryDownload::IsDownloadInProgress(first["id"].intValue()) &&
               !CGalleryDownload::IsDownloadInProgress(second["id"].intValue());
    }));
    // Digit and length both differ between the two bodies, so swapped, mixed or cut-off files
    // would show.
    EXPECT_EQ(std::string(4000, '1'), ReadBytes(QString::fromStdString(firstPath)));
    EXPECT_EQ(std::string(3000, '2'), ReadBytes(QString::fromStdString(secondPath)));
    for (const json::jobject* started : {&first, &second})
        Get("/httpproxy/async/cleanup/" + Id(*started));
}

TEST_F(GalixHttpProxy, AnUnannouncedSizeGivesOnlyAFinalEventOfZeroes)
{
    LoopbackHttpServer server([](const LoopbackRequest&) {
        LoopbackReply reply;
        // Without a Content-Length the body ends where the connection closes, so the total is not
        // known beforehand.
        reply.raw = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nsome bytes";
        reply.holdMilliseconds = 0;
        return reply;
    });
    const json::jobject started = Start("{\"url\":\"" + server.url("/noext").toStdString() + "\"}");
    const std::vector<json::jobject> events = EventsUntilFinal();
    ASSERT_EQ(1u, events.size());
    // Ten bytes do arrive, yet current and total both stay 0. An add-on can't tell the size from
    // this event, but "data" still gives it the path.
    EXPECT_EQ(0, events[0]["current"].intValue());
    EXPECT_EQ(0, events[0]["total"].intValue());
    EXPECT_EQ(started["path"].stringValue(), events[0]["data"].stringValue());
    Get("/httpproxy/async/cleanup/" + Id(started));
    QFile::remove(QString::fromStdString(started["path"].stringValue()));
}

TEST_F(GalixHttpProxy, ACancelledOrOversizedTransferEndsAsAFailureWithoutItsFile)
{
    LoopbackHttpServer server([](const LoopbackRequest& request) {
        if (request.target.startsWith("/big"))
            return LoopbackReply::Make(200, QByteArray(5000, 'b'));
        LoopbackReply reply;
        reply.raw = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\nConnection: close\r\n\r\n" + QByteArray(40000, 's');
        reply.slowTail = QByteArray(60000, 's');
        // The tail is held for 20 seconds, longer than the 10 seconds WaitFor allows, so the slow
        // transfer can't end by itself before the test cancels it.
        reply.holdMilliseconds = 20000;
        return reply;
    });
    const json::jobject slow = Start("{\"url\":\"" + server.url("/slow").toStdString() + "\"}");
    const std::string id = Id(slow);
    // 40000 of 100000 bytes are sent at once, so a status text with "40" in it shows that the
    // first part has been counted and the transfer is truly under way. Each poll that fails lets
    // the event loop run, which moves the download on.
    ASSERT_TRUE(GalixRoutes::WaitFor([&] { return Get("/httpproxy/async/getstatus/" + id).second.find("40") !=
                                                  std::string::npos; }));
    // The order for an add-on is cancel, wait for the final event, then clean up. Cleaning up a
    // running transfer is refused and leaves it running, as the successful cancel below shows.
    EXPECT_EQ((std::pair<int, std::string>{500, "Tried to clean up an active download"}),
              Get("/httpproxy/async/cleanup/" + id));
    EXPECT_EQ(200, Get("/httpproxy/async/cancel/" + id).first);
    // The cancel route only answers 200; the end of the transfer is reported by the same kind of
    // final event as a success, with "succeeded" false.
    const json::jobject cancelled = EventsUntilFinal().back();
    EXPECT_FALSE(cancelled["succeeded"].boolValue());
    EXPECT_EQ(200, Get("/httpproxy/async/cleanup/" + id).first);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(slow["path"].stringValue())));

    // The cap has to be in place before the transfer starts. At 1000 bytes the 5000-byte body of
    // "/big.bin" is over it.
    FSSDK::Settings::SetSetting(CAtlString(HttpProxy::MaxBytesSetting), CAtlString(L"1000"));
    const json::jobject big = Start("{\"url\":\"" + server.url("/big.bin").toStdString() + "\"}");
    EXPECT_FALSE(EventsUntilFinal().back()["succeeded"].boolValue());
    // The start reply named a path even for this transfer, so a path alone does not promise a
    // file. Only a final event with "succeeded" true does.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(big["path"].stringValue())));
    Get("/httpproxy/async/cleanup/" + Id(big));
}

TEST_F(GalixHttpProxy, WithNoDocumentOpenTheTransferStillEnds)
{
    LoopbackHttpServer server([](const LoopbackRequest&) {
        LoopbackReply reply;
        reply.raw = "HTTP/1.1 200 OK\r\nContent-Length: 70000\r\nConnection: close\r\n\r\n" + QByteArray(35000, 'n');
        // Half of the 70000 bytes comes 300 milliseconds late, which leaves time to close the
        // document while the transfer is still running.
        reply.slowTail = QByteArray(35000, 'n');
        reply.holdMilliseconds = 300;
        return reply;
    });
    const json::jobject started = Start("{\"url\":\"" + server.url("/doc.txt").toStdString() + "\"}");
    const long id = started["id"].intValue();
    // Its events go through the application while no document is open.
    routes.app.CloseDocument();
    // Events can't be the signal here, because the polling buffer was registered for the document
    // that has just been closed. The download register does not depend on a document.
    EXPECT_TRUE(GalixRoutes::WaitFor([&] { return !CGalleryDownload::IsDownloadInProgress(id); }));
    routes.app.OpenDocument();
    EXPECT_EQ(200, Get("/httpproxy/async/cleanup/" + Id(started)).first);
    // All 70000 bytes prove that the half arriving after the document was closed was written too.
    EXPECT_EQ(70000, ReadBytes(QString::fromStdString(started["path"].stringValue())).size());
    QFile::remove(QString::fromStdString(started["path"].stringValue()));
}

TEST_F(GalixHttpProxy, OnlyOutsideWebAddressesAreFetched)
{
    // Takes back the local-address setting made by the fixture, so the default rules are the ones
    // tested.
    FSSDK::Settings::ClearForTesting();
    const char* refused[] = {"file:///etc/passwd", "qrc:/icons/x.png", "data:text/plain,hello", "ftp://example.org/a",
                             "", "http://127.0.0.1:8/a", "http://localhost/a", "http://10.1.2.3/a",
                             "http://192.168.0.1/a", "http://172.20.0.1/a", "http://169.254.1.1/a", "http://[::1]/a",
                             "http://[::ffff:127.0.0.1]/a", "http://0.0.0.0/a", "https://[fd00::1]/a"};
    // CheckUrl returns the reason for a refusal, so an empty text means the URL may be fetched.
    for (const char* url : refused)
        EXPECT_FALSE(HttpProxy::CheckUrl(url).IsEmpty()) << url;
    // The accepted URLs use numeric addresses, so the result does not hang on a name lookup. The
    // second shows that the scheme's case does not matter.
    EXPECT_TRUE(HttpProxy::CheckUrl("http://93.184.216.34/a.png").IsEmpty());
    EXPECT_TRUE(HttpProxy::CheckUrl("HTTPS://93.184.216.34/").IsEmpty());

    // Equal counts before and after show that a refused request leaves no download behind in the
    // register.
    CAtlArray<CGalleryDownload*> before;
    CGalleryDownload::GetAllDownloads(before);
    boost::shared_ptr<Tallix::Message> reply =
        routes.Send(handler, Tallix::Methods::POST, "/1.0.0/httpproxy/async/get", "{\"url\":\"file:///etc/passwd\"}");
    EXPECT_EQ(500, reply->StatusCode);
    EXPECT_EQ("Only http and https URLs can be fetched", ReplyBody(reply));
    CAtlArray<CGalleryDownload*> after;
    CGalleryDownload::GetAllDownloads(after);
    EXPECT_EQ(before.GetCount(), after.GetCount());

    // Nor do redirects lead there.
    v1_0_0::Galix::HPGalleryDownload download(CAtlString(L"http://93.184.216.34/a"), false, 1000);
    // Each redirect target is judged by itself: starting from an allowed address does not open the
    // way to a local one, while a move from http to https at an outside address is fine.
    EXPECT_FALSE(download.MayFollowRedirect(CAtlString(L"http://127.0.0.1:8/secret")));
    EXPECT_FALSE(download.MayFollowRedirect(CAtlString(L"file:///etc/passwd")));
    EXPECT_TRUE(download.MayFollowRedirect(CAtlString(L"https://93.184.216.34/b")));

    reply = routes.Send(handler, Tallix::Methods::POST, "/1.0.0/httpproxy/sync/get", "{\"url\":\"http://a/\"}");
    EXPECT_EQ(500, reply->StatusCode);
    EXPECT_EQ("Not implemented on this platform", ReplyBody(reply));
}

TEST(GalixHttpProxyHelpers, ExtensionsComeFromTheLastDotOfTheWholeUrl)
{
    const std::pair<const char*, const wchar_t*> cases[] = {
        {"http://example.org/pic.png?v=2", L".png"}, {"http://example.org/path", L".org"},
        {"http://localhost/x", L""},                 {"http://h/a.tar.gz", L".gz"},
        {"http://h/a?x=1.5b-c", L".5b"},             {"http://h/end.", L"."}};
    for (const auto& c : cases)
        EXPECT_EQ(CAtlString(c.second), HttpProxy::GetExtension(c.first)) << c.first;
}

TEST(GalixHttpProxyHelpers, HeadersPairEachNameWithItsValue)
{
    CAtlArray<CAtlString> lines;
    // Four pairs go in and three lines come out, because the one with an empty name is dropped.
    // Name and value are joined by a colon without a space, and numbers and booleans are written
    // as text.
    HttpProxy::ConvertJSONToHeaders(json::parse("{\"Accept\":\"text/html\",\"N\":5,\"\":\"x\",\"B\":true}"), lines);
    ASSERT_EQ(3u, lines.GetCount());
    EXPECT_EQ(CAtlString(L"Accept:text/html"), lines[0]);
    EXPECT_EQ(CAtlString(L"N:5"), lines[1]);
    EXPECT_EQ(CAtlString(L"B:true"), lines[2]);
    CAtlArray<CAtlString> none;
    // Input that is not an object with pairs, here a plain string and an empty value, adds no
    // lines and is no error.
    HttpProxy::ConvertJSONToHeaders(json::parse("\"text\""), none);
    HttpProxy::ConvertJSONToHeaders(json::jobject(), none);
    EXPECT_EQ(0u, none.GetCount());
    // The target has to be an array already; each line is added to it in Base64. "N:5" is 3 bytes
    // and becomes "Tjo1", while the 16 bytes of "Accept:text/html" need two padding signs.
    json::jobject encoded = json::parse("[]");
    HttpProxy::ConvertHeadersToJSON(encoded, lines);
    EXPECT_EQ("[\"QWNjZXB0OnRleHQvaHRtbA==\",\"Tjo1\",\"Qjp0cnVl\"]", encoded.toString());
}

} // namespace
