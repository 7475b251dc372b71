/*
 * Checks how CFileServerHelper puts a file into a reply: the content type picked from the
 * extension, the bytes, the 404 for what can't be served, and that StaticFileCache gives out
 * nothing stale. The cache is one object for the process, so the fixture empties it before and
 * after its tests and gives them a temporary folder for their files. Requests are built messages
 * passed straight to ReadFileIntoMessage; no server runs.
 */
#include "FileServerHelper.h"
#include "StaticFileCache.h"

#include "RouteTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

namespace {

std::string ReplyHeader(const boost::shared_ptr<Tallix::Message>& message, const char16_t* name)
{
    std::string value;
    const Tallix::Header::Collection& headers = message->Response->Headers;
    headers[Tallix::U16(name)].toUTF8String(value);
    return value;
}

class FileServing : public ::testing::Test
{
protected:
    void SetUp() override { StaticFileCache::Instance().Clear(); }
    void TearDown() override
    {
        // The settle time is static, and a test below changes it, so it is set to 2 here; left at
        // -3600 it would carry over into later tests.
        StaticFileCache::SetSettleSeconds(2);
        StaticFileCache::Instance().Clear();
    }
    // Folds the outcome into one text, the body for a 200 and otherwise the code, as in <404>, so
    // a table can expect either.
    std::string Served(const COrvelFilePath& path)
    {
        auto message = MakeRequest(Tallix::Methods::GET, "/x");
        CFileServerHelper::ReadFileIntoMessage(message, path);
        return message->StatusCode == 200 ? ReplyBody(message) : "<" + std::to_string(message->StatusCode) + ">";
    }
    std::string Native(const std::string& name) const { return folder.path().toStdString() + "/" + name; }
    COrvelFilePath Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = folder.path().toStdString() + "/" + name;
        // The stream is a temporary and closes at the end of this statement, so the bytes are
        // written out before the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return COrvelFilePath(CAtlString(CAtlStringA(path.c_str())));
    }
    COrvelFilePath Path(const std::string& name) const
    {
        return COrvelFilePath(CAtlString(CAtlStringA((folder.path().toStdString() + "/" + name).c_str())));
    }
    QTemporaryDir folder;
};

} // namespace

TEST(FileContentTypes, ChosenByExtensionWithoutRegardToCase)
{
    // Only the last extension counts, so page.html.bak is plain text. Extensions without a type of
    // their own, json among them, are text/plain as well.
    const struct {
        const wchar_t* path;
        const char* type;
    } cases[] = {
        {L"/a/page.HTML", "text/html"},   {L"/a/page.htm", "text/html"},   {L"/a/style.Css", "text/css"},
        {L"/a/api.js", "text/javascript"}, {L"/a/photo.JPEG", "image/jpeg"}, {L"/a/photo.jpg", "image/jpeg"},
        {L"/a/anim.gif", "image/gif"},    {L"/a/icon.PNG", "image/png"},   {L"/a/data.json", "text/plain"},
        {L"/a/README", "text/plain"},     {L"/a/page.html.bak", "text/plain"},
    };
    for (const auto& c : cases) {
        const CAtlStringA type(CFileServerHelper::GetContentTypeForFile(COrvelFilePath(c.path)));
        EXPECT_STREQ(c.type, type.GetString()) << CAtlStringA(CAtlString(c.path)).GetString();
    }
}

TEST_F(FileServing, ARegularFileIsServedWithItsTypeAndBytes)
{
    // The length is given because of the zero byte in the middle; without it the string would end
    // after the 4 characters <p>a instead of holding 10 bytes.
    const std::string bytes("<p>a\0b</p>", 10);
    auto message = MakeRequest(Tallix::Methods::GET, "/widget/x/index.HTML");
    message->Response->Headers[Tallix::U16(u"Access-Control-Allow-Origin")] = Tallix::StringBuffer("http://127.0.0.1:8");
    CFileServerHelper::ReadFileIntoMessage(message, Write("index.HTML", bytes));
    EXPECT_EQ(200, message->StatusCode);
    EXPECT_EQ("text/html", ReplyHeader(message, u"Content-Type"));
    EXPECT_EQ(bytes, ReplyBody(message));
    // The caller's own-origin answer is kept, never widened to every site.
    EXPECT_EQ("http://127.0.0.1:8", ReplyHeader(message, u"Access-Control-Allow-Origin"));
}

TEST_F(FileServing, AnExistingContentTypeIsReplacedNotDoubled)
{
    auto message = MakeRequest(Tallix::Methods::GET, "/a.png");
    message->Response->Headers[Tallix::U16(u"Content-Type")] = Tallix::StringBuffer("text/plain");
    CFileServerHelper::ReadFileIntoMessage(message, Write("a.png", "PNG"));
    EXPECT_EQ("image/png", ReplyHeader(message, u"Content-Type"));
    int count = 0;
    // Looking the header up by name would show one value even if there were two entries, so the
    // entries are gone through by index.
    for (int i = 0; i < message->Response->Headers.Count; ++i) {
        std::string name;
        message->Response->Headers(i).Name.toUTF8String(name);
        count += name == "Content-Type";
    }
    EXPECT_EQ(1, count);
}

TEST_F(FileServing, NothingToServeAnswers404AndLeavesTheReplyAlone)
{
    Write("empty.html", "");
    ASSERT_TRUE(QDir(folder.path()).mkdir("sub"));
    const char* names[] = {"empty.html", "missing.html", "sub", ".", ".."};
    for (const char* name : names) {
        auto message = MakeRequest(Tallix::Methods::GET, "/x");
        // A body set beforehand shows that a 404 touches neither content nor headers. A file of
        // zero bytes falls under this too, not only missing names and folders.
        message->Response->Content.reset(new Tallix::Content(reinterpret_cast<const unsigned char*>("kept"), 4));
        const int headersBefore = message->Response->Headers.Count;
        CFileServerHelper::ReadFileIntoMessage(message, Path(name));
        EXPECT_EQ(404, message->StatusCode) << name;
        EXPECT_EQ("kept", ReplyBody(message)) << name;
        EXPECT_EQ(headersBefore, message->Response->Headers.Count) << name;
    }
}

TEST_F(FileServing, AFileChangedOrGoneSinceItWasServedIsNotServedFromBefore)
{
    // Every file's times trusted at once, so that what was served is kept.
    StaticFileCache::SetSettleSeconds(-3600);
    struct Change {
        const char* what;
        std::function<void(const std::string&)> apply;
        const char* after;
    };
    // The texts first, other and fresh all have five bytes, so in those rounds the size can't
    // reveal the change; the time or the file's identity has to.
    const Change changes[] = {
        {"grown", [this](const std::string&) { Write("page.html", "first page!"); }, "first page!"},
        {"same size, other time",
         [this](const std::string& path) {
             Write("page.html", "other");
             const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
             utimensat(AT_FDCWD, path.c_str(), times, 0);
         },
         "other"},
        {"replaced by a rename",
         [this](const std::string& path) {
             Write("new.html", "fresh");
             std::rename(Native("new.html").c_str(), path.c_str());
         },
         "fresh"},
        {"removed", [](const std::string& path) { std::remove(path.c_str()); }, "<404>"},
        {"a folder now", [](const std::string& path) { std::remove(path.c_str()); mkdir(path.c_str(), 0700); },
         "<404>"},
    };
    for (const Change& change : changes) {
        const std::string path = Native("page.html");
        // A folder left under this name would block the write. On a file or a missing path the
        // call fails and changes nothing.
        rmdir(path.c_str());
        const COrvelFilePath file = Write("page.html", "first");
        ASSERT_EQ("first", Served(file)) << change.what;
        // The second read can come from the cache, so the change below is made against a page that
        // has been kept.
        ASSERT_EQ("first", Served(file)) << change.what;
        change.apply(path);
        EXPECT_EQ(change.after, Served(file)) << change.what;
    }
}
