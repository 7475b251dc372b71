/*
 * Drives the upload, information and add routes of v1_0_0::File, mostly by handing built messages
 * to the route object and once over a real socket. An upload puts bytes in the document's staging
 * folder and enters a token for the calling host; the json and add routes later find the file
 * through that host and token. Uploads come as multipart forms or as JSON naming a url or a widget
 * path, and both are checked for what they refuse as well as for what they store. The fixture sets
 * up two hosts with folders of their own.
 */
#include "HostFolderSupport.h"
#include "ObjectRoutesFixture.h"

#include "File.h"
#include "UndoManager.h"

#include "LoopbackHttpServer.h"
#include "TallixTestPeer.h"

#include "ITempFileManager.h"
#include "headers.h"
#include "part.h"

#include <QBuffer>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

const char kTool[] = "com.example.tool";

// One field of a multipart form: its disposition and, unless absent, its
// bytes.
struct Field {
    // In the initializers bytes means the parameter, not the member. A null pointer therefore
    // marks the field as having no content, while an empty literal makes it present with zero
    // bytes; the route answers the two differently.
    Field(std::string disposition, const char* bytes) : disposition(disposition), present(bytes), bytes(bytes ? bytes : "") {}
    // Binary data comes in here, because the length travels with the string; the pointer form
    // above would stop at the first zero byte, and a PNG holds some.
    Field(std::string disposition, std::string bytes) : disposition(disposition), present(true), bytes(bytes) {}
    std::string disposition;
    bool present;
    std::string bytes;
};

std::string Png(int width, int height)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes.toStdString();
}

// The file routes of the object routes' test document, with add-on hosts
// whose folders live in a private tree.
class FileRoutes : public ObjectRoutes
{
protected:
    void SetUp() override
    {
        // The base goes first, since the server used below comes from it. The hosts are in the
        // registry before the server gets it, and the second host is there to ask for what the
        // first one owns.
        ObjectRoutes::SetUp();
        AddHost(*registry, temp, kTool);
        AddHost(*registry, temp, "com.example.other");
        server->SetAddonRegistry(registry);
        files.reset(new v1_0_0::File(server));
    }

    // Builds the form's parts directly, past the reader that would split a request body, and
    // returns the message with its reply filled in. The calling host is told by the key the server
    // issues for it.
    boost::shared_ptr<Tallix::Message> Upload(const std::vector<Field>& fields, const std::string& host = kTool)
    {
        boost::shared_ptr<Tallix::Message> message =
            MakeRequest(Tallix::Methods::POST, "/1.0.0/file/upload/", std::string(), std::string(),
                        server->IssueHostKey(host));
        for (const Field& field : fields) {
            boost::shared_ptr<Tallix::Part> part(new Tallix::Part());
            part->Headers[Tallix::Header::ContentDisposition] = Tallix::StringBuffer(field.disposition.c_str());
            // Content stays null for a field without bytes, which the route reports as No Content;
            // zero bytes get a Content of size 0 and are stored as an empty file.
            if (field.present)
                part->Content.reset(new Tallix::Content(reinterpret_cast<const unsigned char*>(field.bytes.data()),
                                                        static_cast<int>(field.bytes.size())));
            message->Request->Parts.Add(part);
        }
        CRect dirty(0, 0, 0, 0);
        // True means that a route took the message, not that it worked: refused forms come through
        // here as well and carry their 500 in the message.
        EXPECT_TRUE(files->doRouteForMessage(message, dirty));
        return message;
    }

    boost::shared_ptr<Tallix::Message> Ask(Tallix::Methods::Enumeration method, const std::string& path,
                                           const std::string& body = std::string(), const std::string& host = kTool)
    {
        return SendAsHost(*files, *server, host, method, "/1.0.0/file/" + path, body);
    }

    boost::shared_ptr<Tallix::Message> UploadJson(const std::string& body, const std::string& host = kTool)
    {
        return Ask(Tallix::Methods::POST, "upload/", body, host);
    }

    json::jobject Info(const std::string& token, const std::string& host = kTool)
    {
        boost::shared_ptr<Tallix::Message> reply = Ask(Tallix::Methods::GET, token + "/json", "", host);
        // Failures answer with plain text, so only a 200 body is parsed; otherwise the caller gets
        // a default object.
        return reply->StatusCode == 200 ? json::parse(ReplyBody(reply)) : json::jobject();
    }

    std::string Staging()
    {
        return Utf8(CAtlString(app.document->GetTempFileManager()->GetStagingAreaPath()));
    }

    std::string Install(const std::string& host = kTool) { return registry->hosts[host].install; }

    static std::string Form(const char* name, const char* file = nullptr)
    {
        // Nothing is escaped here, so a case that wants a backslash or quote in the header writes
        // the escape itself. A null file leaves the filename out, while an empty one sends
        // filename with nothing in the quotes.
        std::string text = std::string("form-data; name=\"") + name + "\"";
        if (file)
            text += std::string("; filename=\"") + file + "\"";
        return text;
    }

    static std::string Utf8(const CAtlString& text) { return CAtlStringA(text).GetString(); }

    // Declared first and so destroyed last among these members, after the registry and the routes
    // that work on the folders.
    QTemporaryDir temp;
    boost::shared_ptr<CFolderRegistry> registry{new CFolderRegistry()};
    boost::shared_ptr<v1_0_0::File> files;
};

TEST_F(FileRoutes, MultipartFormsStoreTheirFilesUnderTheToken)
{
    // The cases run against one staging folder and one File, so each stored file has its own name.
    // Several failing cases share the token t9, which must still be unknown at the end.
    struct Case {
        const char* what;
        std::vector<Field> fields;
        int code;
        const char* reply;
        // Checked for failures too: the form without a token answers 500, yet its i.txt is
        // expected in the staging folder. A file there is thus no sign that a token was entered.
        std::map<std::string, std::string> staged; // name -> bytes
        const char* named;                          // the file the token names
    } cases[] = {
        {"token first", {{Form("token"), "t1"}, {Form("file", "a.png"), "AAA"}}, 200, "\"t1\"", {{"a.png", "AAA"}}, "a.png"},
        {"token last", {{Form("file", "b.png"), "BB"}, {Form("token"), "t2"}}, 200, "\"t2\"", {{"b.png", "BB"}}, "b.png"},
        {"a later token wins", {{Form("token"), "old"}, {Form("file", "w.txt"), "w"}, {Form("token"), "t3"}}, 200,
         "\"t3\"", {{"w.txt", "w"}}, "w.txt"},
        {"two files", {{Form("token"), "t4"}, {Form("file", "one.txt"), "1"}, {Form("file", "two.txt"), "2"}}, 200,
         "\"t4\"", {{"one.txt", "1"}, {"two.txt", "2"}}, "two.txt"},
        {"folders dropped", {{Form("token"), "t5"}, {Form("file", "pictures/2/c.png"), "C"}}, 200, "\"t5\"",
         {{"c.png", "C"}}, "c.png"},
        {"backslashes too", {{Form("token"), "t6"}, {Form("file", "..\\\\up\\\\d.png"), "D"}}, 200, "\"t6\"",
         {{"d.png", "D"}}, "d.png"},
        {"names beginning so count", {{Form("tokens"), "t7"}, {Form("file2", "e.txt"), "E"}}, 200, "\"t7\"",
         {{"e.txt", "E"}}, "e.txt"},
        {"zero bytes", {{Form("token"), "t8"}, {Form("file", "empty.txt"), ""}}, 200, "\"t8\"", {{"empty.txt", ""}},
         "empty.txt"},
        {"characters kept", {{Form("token"), "ü \\\"x"}, {Form("file", "f.txt"), "F"}}, 200, "\"ü \\\"x\"",
         {{"f.txt", "F"}}, nullptr},
        {"empty name", {{Form("token"), "t9"}, {Form("file", ""), "bytes"}}, 500, "File is empty", {}, nullptr},
        {"dot dot", {{Form("token"), "t9"}, {Form("file", ".."), "bytes"}}, 500, "File is empty", {}, nullptr},
        {"no filename", {{Form("token"), "t9"}, {Form("file"), "bytes"}}, 500, "File is empty", {}, nullptr},
        {"no content", {{Form("token"), "t9"}, {Form("file", "g.txt"), nullptr}}, 500, "No Content", {}, nullptr},
        {"token without content", {{Form("token"), nullptr}, {Form("file", "h.txt"), "H"}}, 500, "No Content", {},
         nullptr},
        {"no token", {{Form("file", "i.txt"), "I"}}, 500, "Missing 'token' data", {{"i.txt", "I"}}, nullptr},
        {"no file", {{Form("token"), "t10"}, {Form("other", "j.txt"), "J"}}, 500, "No file to upload", {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boost::shared_ptr<Tallix::Message> reply = Upload(c.fields);
        EXPECT_EQ(c.code, reply->StatusCode);
        EXPECT_EQ(c.reply, ReplyBody(reply));
        for (const auto& file : c.staged)
            EXPECT_EQ(file.second, ReadBytes(Staging() + "/" + file.first)) << file.first;
        if (c.named) {
            const std::string token = c.reply;
            // The reply is the token in quotes, so one character is cut at both ends: the four
            // characters of "t1" give t1.
            EXPECT_EQ(c.named, Info(token.substr(1, token.size() - 2))["name"].stringValue());
        }
    }
    // Nothing climbed out of the staging area.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Staging() + "/../up")));
    // A failed form entered nothing.
    EXPECT_EQ(500, Ask(Tallix::Methods::GET, "t9/json")->StatusCode);
}

TEST_F(FileRoutes, InformationIsNameExtensionAndSizeAllAsText)
{
    const std::string png = Png(4, 3);
    Upload({{Form("token"), "map"}, {Form("file", "map.png"), png}});
    Upload({{Form("token"), "bare"}, {Form("file", "README"), ""}});
    boost::shared_ptr<Tallix::Message> reply = Ask(Tallix::Methods::GET, "map/json");
    EXPECT_EQ(200, reply->StatusCode);
    EXPECT_EQ("{\"name\":\"map.png\",\"extension\":\".png\",\"size\":\"" + std::to_string(png.size()) + "\"}",
              ReplyBody(reply));
    // A name without a dot has an empty extension, and a file of zero bytes is still a file, with
    // size 0.
    EXPECT_EQ("{\"name\":\"README\",\"extension\":\"\",\"size\":\"0\"}", ReplyBody(Ask(Tallix::Methods::GET, "bare/json")));

    boost::shared_ptr<Tallix::Message> unknown = Ask(Tallix::Methods::GET, "never/json");
    EXPECT_EQ(500, unknown->StatusCode);
    EXPECT_EQ("File does not exist", ReplyBody(unknown));
}

TEST_F(FileRoutes, AHostNamesOnlyItsOwnUploads)
{
    Upload({{Form("token"), "shared"}, {Form("file", "mine.txt"), "mine"}});
    // The other host has not uploaded yet, so the token must look unknown to it, with the same
    // answer as a token nobody used.
    boost::shared_ptr<Tallix::Message> info = Ask(Tallix::Methods::GET, "shared/json", "", "com.example.other");
    EXPECT_EQ(500, info->StatusCode);
    EXPECT_EQ("File does not exist", ReplyBody(info));
    EXPECT_EQ(500, Ask(Tallix::Methods::POST, "add/shared", "", "com.example.other")->StatusCode);
    // The other host's upload under the same token takes nothing from the first.
    Upload({{Form("token"), "shared"}, {Form("file", "theirs.txt"), "theirs"}}, "com.example.other");
    EXPECT_EQ("mine.txt", Info("shared")["name"].stringValue());
    EXPECT_EQ("theirs.txt", Info("shared", "com.example.other")["name"].stringValue());
}

TEST_F(FileRoutes, AJsonUploadNeedsATokenAndASource)
{
    // A null counts as missing, for the token as for the sources, while an empty text passes that
    // check and fails the next one.
    struct Case {
        const char* body;
        const char* reply;
    } cases[] = {
        {"{\"url\":\"http://127.0.0.1:1/a.png\"}", "Missing 'token' data"},
        {"{\"token\":null,\"path\":\"widget:com.example.tool/a.png\"}", "Missing 'token' data"},
        {"{\"token\":\"t\"}", "Must have 'url' or 'path'"},
        {"{\"token\":\"t\",\"url\":null,\"path\":null}", "Must have 'url' or 'path'"},
        {"{\"token\":\"\",\"url\":\"http://127.0.0.1:1/a.png\"}", "Empty token or url"},
        {"{\"token\":\"t\",\"url\":\"\"}", "Empty token or url"},
    };
    for (const Case& c : cases) {
        boost::shared_ptr<Tallix::Message> reply = UploadJson(c.body);
        EXPECT_EQ(500, reply->StatusCode) << c.body;
        EXPECT_EQ(c.reply, ReplyBody(reply)) << c.body;
    }
    // An empty body holds neither parts nor JSON, and gets the same answer as a form without a
    // file.
    boost::shared_ptr<Tallix::Message> nothing = UploadJson("");
    EXPECT_EQ(500, nothing->StatusCode);
    EXPECT_EQ("No file to upload", ReplyBody(nothing));
}

TEST_F(FileRoutes, APathUploadCopiesOnlyFromTheCallersOwnFolder)
{
    ASSERT_TRUE(WriteBytes(Install() + "/images/a.png", "own picture"));
    ASSERT_TRUE(WriteBytes(Install("com.example.other") + "/b.png", "their picture"));
    ASSERT_TRUE(WriteBytes(temp.path().toStdString() + "/secret.txt", "secret"));
    // The link lies inside the host's folder and only its target is outside, so comparing the
    // path's text alone would let it through.
    ASSERT_EQ(0, symlink((temp.path().toStdString() + "/secret.txt").c_str(), (Install() + "/link.txt").c_str()));

    boost::shared_ptr<Tallix::Message> own =
        UploadJson("{\"token\":\"own\",\"path\":\"widget:com.example.tool/images/a.png\"}");
    EXPECT_EQ(200, own->StatusCode);
    // A JSON upload answers with an empty body, where a form upload answers with the token.
    EXPECT_EQ("", ReplyBody(own));
    EXPECT_EQ("own picture", ReadBytes(Staging() + "/a.png"));
    EXPECT_EQ("a.png", Info("own")["name"].stringValue());
    // The path form takes an empty token like any other.
    EXPECT_EQ(200, UploadJson("{\"token\":\"\",\"path\":\"widget:com.example.tool/images/a.png\"}")->StatusCode);

    // All of them get the same words, so a host can't tell a missing file from one it may not
    // read.
    const std::string refused[] = {
        "widget:com.example.other/b.png",                       // another host's folder
        "widget:com.example.tool/../secret.txt",                // climbing out
        "widget:com.example.tool/images/../../secret.txt",
        "widget:com.example.tool/link.txt",                     // a link out
        "widget:com.example.tool/missing.png",
        "widget:com.example.tool/images",                       // a folder
        "widget:com.example.tool",
        temp.path().toStdString() + "/secret.txt",              // a plain path
        "widget:annotation.0/secret.txt",
    };
    for (const std::string& path : refused) {
        boost::shared_ptr<Tallix::Message> reply = UploadJson("{\"token\":\"no\",\"path\":\"" + path + "\"}");
        EXPECT_EQ(500, reply->StatusCode) << path;
        EXPECT_EQ("Unable to upload the file", ReplyBody(reply)) << path;
    }
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Staging() + "/secret.txt")));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Staging() + "/b.png")));
    EXPECT_EQ(500, Ask(Tallix::Methods::GET, "no/json")->StatusCode);
}

TEST_F(FileRoutes, AUrlUploadFetchesOverHttpIntoTheLastSegmentsName)
{
    LoopbackHttpServer web([](const LoopbackRequest& request) {
        if (request.target.startsWith("/dir/picture.png"))
            return LoopbackReply::Make(200, "fetched bytes");
        if (request.target == "/big.bin")
            return LoopbackReply::Make(200, QByteArray(4096, 'x'));
        if (request.target == "/slow.bin") {
            LoopbackReply slow = LoopbackReply::Make(200, "");
            // The header announces 8 bytes, but raw carries four and slowTail the other four, so
            // the download is not complete when raw has been sent.
            slow.raw = "HTTP/1.1 200 X\r\nContent-Length: 8\r\nConnection: close\r\n\r\nabcd";
            slow.slowTail = "efgh";
            return slow;
        }
        return LoopbackReply::Make(404, "none");
    });
    const std::string base = web.url("").toStdString();

    boost::shared_ptr<Tallix::Message> fetched =
        UploadJson("{\"token\":\"web\",\"url\":\"" + base + "/dir/picture.png?size=2\"}");
    EXPECT_EQ(200, fetched->StatusCode);
    EXPECT_EQ("", ReplyBody(fetched));
    // The query belongs to the stored name: what follows the last slash is kept as it stands, here
    // picture.png?size=2.
    EXPECT_EQ("fetched bytes", ReadBytes(Staging() + "/picture.png?size=2"));
    EXPECT_EQ("picture.png?size=2", Info("web")["name"].stringValue());

    // The 4096 bytes of big.bin exceed the first limit of 1000, and slow.bin runs into the second
    // one. The good fetch is done before the limits are set.
    files->SetDownloadLimits(1000, 2);
    const std::string refused[] = {
        base + "/missing.png",        // not there
        base + "/big.bin",            // more than the limit
        base + "/slow.bin",           // longer than the limit
        base + "/dir/..",             // no usable name
        "file:///etc/hostname",       // not the web
        "ftp://127.0.0.1/a.png",
    };
    for (const std::string& url : refused) {
        boost::shared_ptr<Tallix::Message> reply = UploadJson("{\"token\":\"bad\",\"url\":\"" + url + "\"}");
        EXPECT_EQ(500, reply->StatusCode) << url;
        EXPECT_EQ("Unable to download the file", ReplyBody(reply)) << url;
    }
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Staging() + "/big.bin")));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Staging() + "/slow.bin")));
    EXPECT_EQ(500, Ask(Tallix::Methods::GET, "bad/json")->StatusCode);
}

TEST_F(FileRoutes, AnAddedFileBecomesAnObjectOnTheCurrentPageMovedByTheOffsets)
{
    // Both uploads share one picture, so any difference between the two objects' positions comes
    // from the offsets.
    const std::string png = Png(40, 30);
    Upload({{Form("token"), "plain"}, {Form("file", "plain.png"), png}});
    Upload({{Form("token"), "moved"}, {Form("file", "moved.png"), png}});

    boost::shared_ptr<Tallix::Message> first = Ask(Tallix::Methods::POST, "add/plain");
    ASSERT_EQ(200, first->StatusCode) << ReplyBody(first);
    boost::shared_ptr<Tallix::Message> second = Ask(Tallix::Methods::POST, "add/moved?x=10&y=-5");
    ASSERT_EQ(200, second->StatusCode) << ReplyBody(second);
    const std::string plainGuid = json::parse(ReplyBody(first)).stringValue();
    const std::string movedGuid = json::parse(ReplyBody(second)).stringValue();
    EXPECT_NE(plainGuid, movedGuid);
    CComPtr<IAnnotation4Base> plain = Model(0)->AnnotationForGUID(CAtlString(plainGuid.c_str()));
    CComPtr<IAnnotation4Base> moved = Model(0)->AnnotationForGUID(CAtlString(movedGuid.c_str()));
    ASSERT_TRUE(plain);
    ASSERT_TRUE(moved);
    RectF a;
    RectF b;
    plain->get_RawPosition(&a);
    moved->get_RawPosition(&b);
    // Only the difference is checked, which leaves the default spot free: x=10 gives an X larger
    // by 10 and y=-5 a Y smaller by 5, with the size unchanged.
    EXPECT_FLOAT_EQ(a.X + 10.0f, b.X);
    EXPECT_FLOAT_EQ(a.Y - 5.0f, b.Y);
    EXPECT_FLOAT_EQ(a.Width, b.Width);
    EXPECT_FLOAT_EQ(a.Height, b.Height);
    EXPECT_FALSE(Model(1)->AnnotationForGUID(CAtlString(movedGuid.c_str())));

    boost::shared_ptr<Tallix::Message> unknown = Ask(Tallix::Methods::POST, "add/never");
    EXPECT_EQ(500, unknown->StatusCode);
    EXPECT_EQ("File does not exist", ReplyBody(unknown));
    // A lesson file makes no object on a page.
    Upload({{Form("token"), "lesson"}, {Form("file", "other.folioset"), "bytes of a lesson"}});
    boost::shared_ptr<Tallix::Message> lesson = Ask(Tallix::Methods::POST, "add/lesson");
    EXPECT_EQ(500, lesson->StatusCode);
    EXPECT_EQ("Couldn't add annotation", ReplyBody(lesson));
}

// The placed file is no change of the host's: a host that records, adds a
// file and undoes its record keeps the file on the page.
TEST_F(FileRoutes, AnAddedFileIsNotTakenBackWithTheCallersRecord)
{
    v1_0_0::UndoManager undo(server);
    auto record = [&](const char* route, const char* body) {
        boost::shared_ptr<Tallix::Message> reply = SendAsHost(undo, *server, kTool, Tallix::Methods::POST,
                                                              std::string("/1.0.0/undomanager/") + route + "/", body);
        EXPECT_EQ(200, reply->StatusCode) << route << ": " << ReplyBody(reply);
    };
    Upload({{Form("token"), "kept"}, {Form("file", "kept.png"), Png(40, 30)}});
    record("startrecord", "{\"enum\":25}");
    // Added between start and stop, so the undo below would take the object away if it had been
    // counted into the record.
    boost::shared_ptr<Tallix::Message> added = Ask(Tallix::Methods::POST, "add/kept");
    ASSERT_EQ(200, added->StatusCode) << ReplyBody(added);
    record("stoprecord", "{}");
    record("undo", "{}");
    const std::string guid = json::parse(ReplyBody(added)).stringValue();
    CComPtr<IAnnotation4Base> object = Model(0)->AnnotationForGUID(CAtlString(guid.c_str()));
    ASSERT_TRUE(object);
    CLongProp id(PROPID_ANNOTATIONID);
    ASSERT_EQ(S_OK, object->GetProperty(&id));
    // Finding the object by GUID is not taken as enough; its id must also be in the page's
    // foreground list.
    EXPECT_TRUE(Model(0)->IsInForegroundList(id.m_value));
    CAutoUndoCommandForSDK::setAutoUndoCommand(CAtlString(kTool), true);
}

TEST_F(FileRoutes, WithoutADocumentNothingIsPlacedNowhere)
{
    Upload({{Form("token"), "t"}, {Form("file", "kept.txt"), "kept"}});
    const std::string staged = Staging() + "/kept.txt";
    // AddFile is called without going through the routing, so the token and the host are put into
    // the parameters by hand. They match the upload above, which leaves the missing page as the
    // reason to fail.
    boost::shared_ptr<Tallix::Message> message = MakeRequest(Tallix::Methods::POST, "/1.0.0/file/add/t");
    json::jobject params;
    params["id"] = json::jobject("t");
    params["_HOSTGUID"] = json::jobject(kTool);
    // Holds the document alive while the application has none, and is put back before the checks
    // so that teardown finds it again.
    boost::shared_ptr<CFoliosetDocument> keep = app.document;
    app.CloseDocument();
    RouteData data(message, params, boost::shared_ptr<CAutoUndoCommandForSDK>(), kRouteJson);
    const RouteStatus status = files->AddFile(params, data);
    app.document = keep;
    EXPECT_EQ(500, status.code);
    EXPECT_EQ(CAtlString(L"Unable to get the current page"), status.text);
}

TEST(FileNames, OnlyThePlainLastSegmentIsKept)
{
    // Both kinds of slash separate, and what follows the last one is kept, which for dir/ is
    // nothing. Only the exact names . and .. are turned into nothing, so ..hidden stays, and the
    // control characters 0x01 and 0x7f are dropped to give badname.
    struct Case {
        const char* given;
        const char* kept;
    } cases[] = {{"a.png", "a.png"},         {"x/y/z.txt", "z.txt"},      {"x\\y.txt", "y.txt"},
                 {"picture.png?size=2", "picture.png?size=2"},          {"..", ""},
                 {"a/..", ""},               {".", ""},                    {"dir/", ""},
                 {"bad\x01na\x7fme", "badname"}, {"..hidden", "..hidden"}};
    for (const Case& c : cases)
        EXPECT_EQ(c.kept, v1_0_0::File::PlainFileName(c.given)) << c.given;
}

// The whole road: a multipart form sent to the real server, whose reader
// splits it into the parts the route reads.
TEST_F(FileRoutes, AFormSentToTheServerIsStagedAndDescribed)
{
    ASSERT_TRUE(server->Start());
    const std::string key = server->IssueHostKey(kTool);
    // Each part starts with the boundary after two dashes, and two more dashes close the form. The
    // line break before a boundary belongs to the boundary, so the file holds just the 18 bytes of
    // its text.
    const std::string form = "--XyZ\r\nContent-Disposition: form-data; name=\"token\"\r\n\r\nnet\r\n"
                             "--XyZ\r\nContent-Disposition: form-data; name=\"file\"; filename=\"sent.txt\"\r\n"
                             "Content-Type: text/plain\r\n\r\nsent over the wire\r\n--XyZ--\r\n";
    // Only this flag is read while the client runs. The two strings are written by the client and
    // read after join, so they need no lock.
    std::atomic<bool> done{false};
    std::string upload;
    std::string info;
    std::thread client([&] {
        int peer = TallixTest::RawConnect(server->GetPort());
        TallixTest::SendText(peer, "POST /1.0.0/file/upload/ HTTP/1.1\r\nX-Host-Key: " + key +
                                       "\r\nContent-Type: multipart/form-data; boundary=XyZ\r\nContent-Length: " +
                                       std::to_string(form.size()) + "\r\n\r\n" + form);
        upload = TallixTest::ReadUntil(peer, "\"net\"", 10);
        close(peer);
        // A new connection asks about the token, so the upload must be remembered beyond the
        // connection that sent it.
        peer = TallixTest::RawConnect(server->GetPort());
        TallixTest::SendText(peer, "GET /1.0.0/file/net/json HTTP/1.1\r\nX-Host-Key: " + key +
                                       "\r\nContent-Length: 0\r\n\r\n");
        info = TallixTest::ReadUntil(peer, "}", 10);
        close(peer);
        done = true;
    });
    // The client blocks on its sockets while this thread keeps Qt's events going, in up to 2000
    // slices of 10 ms, about 20 seconds. Waiting in join alone would stop the events of this
    // thread.
    for (int i = 0; i < 2000 && !done; ++i) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    client.join();
    server->Stop();
    EXPECT_EQ(0u, upload.find("HTTP/1.1 200")) << upload;
    EXPECT_NE(std::string::npos, upload.find("\"net\""));
    EXPECT_EQ("sent over the wire", ReadBytes(Staging() + "/sent.txt"));
    EXPECT_NE(std::string::npos, info.find("{\"name\":\"sent.txt\",\"extension\":\".txt\",\"size\":\"18\"}")) << info;
}

} // namespace
