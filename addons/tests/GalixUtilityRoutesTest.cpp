// The content add-on's small handlers: file utilities, files of the
// temporary folder, locale and usage tracking, and gallery notifications
// turned into events.
#include "GalixTestSupport.h"

#include "FileUtils.h"
#include "FoliosetTempFolderHandler.h"
#include "GalixGalleryObserver.h"
#include "GalixUtils.h"

#include "GalleryFile.h"
#include "GalleryObject.h"
#include "GalleryMetadata.h"
#include "GalleryLanguageStringCollection.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <thread>

namespace {

std::vector<std::string> Names(const json::jobject& entries)
{
    std::vector<std::string> names;
    for (int i = 0; i < entries.length(); ++i)
        names.push_back(entries[i]["Name"].stringValue());
    std::sort(names.begin(), names.end());
    return names;
}

class GalixFileUtils : public ::testing::Test
{
protected:
    std::pair<int, json::jobject> Post(const std::string& route, const std::string& body)
    {
        boost::shared_ptr<Tallix::Message> reply =
            routes.Send(handler, Tallix::Methods::POST, "/1.0.0/FileUtils/" + route, body);
        const std::string text = ReplyBody(reply);
        return {reply->StatusCode, reply->StatusCode == 200 ? json::parse(text) : json::jobject(text)};
    }
    std::string PathBody(const QString& path) { return "{\"Path\":\"" + path.toStdString() + "\"}"; }
    void Touch(const QString& name, const char* bytes = "x") { PutFile(folder.path() + "/" + name, bytes); }

    GalixRoutes routes;
    v1_0_0::Galix::FileUtils handler{routes.server};
    QTemporaryDir folder;
};

TEST_F(GalixFileUtils, ListingsTakeEveryNameButHiddenOnes)
{
    Touch("notes.txt", "hello");
    Touch("README");
    Touch(".hidden");
    QDir(folder.path()).mkdir("pictures");
    QDir(folder.path()).mkdir("v1.2");
    QDir(folder.path()).mkdir(".cache");

    const std::pair<int, json::jobject> files = Post("ListFiles", PathBody(folder.path()));
    ASSERT_EQ(200, files.first);
    EXPECT_EQ(200, files.second["Result"].intValue());
    EXPECT_EQ((std::vector<std::string>{"README", "notes.txt"}), Names(files.second["Files"]));
    for (int i = 0; i < files.second["Files"].length(); ++i) {
        const json::jobject entry = files.second["Files"][i];
        if (entry["Name"].stringValue() != "notes.txt")
            continue;
        EXPECT_EQ((folder.path() + "/notes.txt").toStdString(), entry["Path"].stringValue());
        EXPECT_EQ(5, entry["Size"].intValue());
        EXPECT_EQ(25u, entry["MTime"].stringValue().size());
        EXPECT_EQ('\n', entry["MTime"].stringValue().back());
    }

    const std::pair<int, json::jobject> folders = Post("ListDirectories", PathBody(folder.path()));
    ASSERT_EQ(200, folders.first);
    EXPECT_EQ((std::vector<std::string>{"pictures", "v1.2"}), Names(folders.second["Directories"]));

    QTemporaryDir empty;
    const std::pair<int, json::jobject> none = Post("ListFiles", PathBody(empty.path()));
    EXPECT_EQ("{\"Files\":[],\"Result\":200}", none.second.toString());
}

TEST_F(GalixFileUtils, AFileThatCannotBeOpenedIsListedWithSizeMinusOne)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser opens every file";
    Touch("locked.txt");
    ::chmod((folder.path() + "/locked.txt").toUtf8().constData(), 0);
    const json::jobject files = Post("ListFiles", PathBody(folder.path())).second["Files"];
    ASSERT_EQ(1, files.length());
    EXPECT_EQ(-1, files[0]["Size"].intValue());
}

TEST_F(GalixFileUtils, AFileGoneBeforeItIsDescribedHasSizeMinusOneAndNoTime)
{
    json::jobject entry;
    v1_0_0::Galix::FileUtils::BuildFileFromFilePath(
        COrvelFilePath(CAtlString((folder.path() + "/gone.txt").toStdWString().c_str())), entry);
    EXPECT_EQ("gone.txt", entry["Name"].stringValue());
    EXPECT_EQ(-1, entry["Size"].intValue());
    EXPECT_EQ("", entry["MTime"].stringValue());
}

TEST_F(GalixFileUtils, ExistenceAndRefusals)
{
    Touch("here.txt");
    struct Case {
        const char* route;
        std::string body;
        int status;
        std::string answer;
    } cases[] = {
        {"FileExists", PathBody(folder.path() + "/here.txt"), 200, "{\"Result\":true}"},
        {"FileExists", PathBody(folder.path()), 200, "{\"Result\":true}"},
        {"FileExists", PathBody(folder.path() + "/gone.txt"), 200, "{\"Result\":false}"},
        {"FileExists", "{}", 400, "\"Path\" not specified"},
        {"ListFiles", "{\"Path\":null}", 400, "\"Path\" not specified"},
        {"ListFiles", PathBody(folder.path() + "/gone"), 404, "Directory not found"},
        {"GetSpecialDirectory", "{}", 400, "\"PathId\" not specified"},
    };
    for (const Case& c : cases) {
        const std::pair<int, json::jobject> answer = Post(c.route, c.body);
        EXPECT_EQ(c.status, answer.first) << c.route << " " << c.body;
        EXPECT_EQ(c.answer, c.status == 200 ? answer.second.toString() : answer.second.stringValue())
            << c.route << " " << c.body;
    }
}

TEST_F(GalixFileUtils, ApplicationDataIsTheDataFolderAndEveryOtherLocationTheTemporaryOne)
{
    EXPECT_EQ(26, v1_0_0::Galix::FileUtils::SpecialDirectoryId("APPDATA"));
    EXPECT_EQ(0, v1_0_0::Galix::FileUtils::SpecialDirectoryId("appdata"));
    EXPECT_EQ(38, v1_0_0::Galix::FileUtils::SpecialDirectoryId("PROGRAM_FILES"));
    const std::string expected =
        QString::fromWCharArray(
            COrvelDirectoryPath::GetApplicationTempFileDirectoryPath(CAtlString()).GetDirectoryPathString().GetString())
            .toStdString();
    // The application data outlives a reboot: the user's data folder.
    const char* before = std::getenv("XDG_DATA_HOME");
    const std::string saved = before ? before : "";
    ::setenv("XDG_DATA_HOME", "/home/teacher/.data", 1);
    const std::pair<int, json::jobject> appData = Post("GetSpecialDirectory", "{\"PathId\":\"APPDATA\"}");
    if (before)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(200, appData.first);
    EXPECT_EQ("/home/teacher/.data", appData.second["Path"].stringValue());
    for (const char* name : {"appdata", "PERSONAL", "anything"}) {
        const std::pair<int, json::jobject> answer =
            Post("GetSpecialDirectory", std::string("{\"PathId\":\"") + name + "\"}");
        EXPECT_EQ(200, answer.first);
        EXPECT_EQ(expected, answer.second["Path"].stringValue()) << name;
        EXPECT_EQ(200, answer.second["Result"].intValue());
    }
}

TEST_F(GalixFileUtils, TheUnroutedDeleteAndCopy)
{
    Touch("from.txt", "copy me");
    QDir(folder.path()).mkdir("into");
    const std::string from = (folder.path() + "/from.txt").toStdString();
    boost::shared_ptr<Tallix::Message> none;
    RouteData data(none, json::jobject(), boost::shared_ptr<CAutoUndoCommandForSDK>(), 0);
    data.body = json::parse("{\"FromPath\":\"" + from + "\",\"ToPath\":\"" + (folder.path() + "/into").toStdString() +
                            "\"}");
    EXPECT_EQ(200, v1_0_0::Galix::FileUtils::CopyFile(json::jobject(), data).code);
    EXPECT_EQ(200, data.result["Result"].intValue());
    EXPECT_EQ("copy me", ReadBytes(folder.path() + "/into/from.txt"));
    data.body = json::parse("{\"FromPath\":\"" + from + "\"}");
    EXPECT_EQ(CAtlString(L"\"ToPath\" not specified"), v1_0_0::Galix::FileUtils::CopyFile(json::jobject(), data).text);
    data.body = json::parse("{\"Path\":\"" + from + "\"}");
    EXPECT_EQ(200, v1_0_0::Galix::FileUtils::DeleteFile(json::jobject(), data).code);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(from)));
    EXPECT_EQ(404, v1_0_0::Galix::FileUtils::DeleteFile(json::jobject(), data).code);
}

TEST(GalixTempFolder, FilesDirectlyInTheFolderAreServedAndNothingElse)
{
    GalixRoutes routes;
    v1_0_0::Galix::FoliosetTempFolderHandler handler(routes.server);
    const QString temp = QString::fromWCharArray(
        COrvelDirectoryPath::GetTempFileDirectoryPath().GetDirectoryPathString().GetString());
    QDir().mkpath(temp);
    PutFile(temp + "/galix test.txt", "served");
    PutFile(temp + "/galix-empty.txt", "");
    QDir(temp).mkdir("galix-folder");
    struct Case {
        const char* name;
        int status;
        const char* body;
    } cases[] = {
        {"galix%20test.txt", 200, "served"}, // as the route parameters give it
        {"galix-empty.txt", 200, ""},
        {"galix-missing.txt", 500, "File Not Found"},
        {"galix-folder", 500, "File Not Found"},
        {"..", 500, "File Not Found"},
        {".", 500, "File Not Found"},
    };
    for (const Case& c : cases) {
        boost::shared_ptr<Tallix::Message> reply =
            routes.Send(handler, Tallix::Methods::GET, std::string("/1.0.0/foliosettemp/") + c.name);
        EXPECT_EQ(c.status, reply->StatusCode) << c.name;
        EXPECT_EQ(c.body, ReplyBody(reply)) << c.name;
    }
    PutFile(temp + "/galix-plain.txt", "served");
    boost::shared_ptr<Tallix::Message> reply =
        routes.Send(handler, Tallix::Methods::GET, "/1.0.0/foliosettemp/galix-plain.txt");
    EXPECT_EQ(200, reply->StatusCode);
    EXPECT_EQ("served", ReplyBody(reply));
    boost::shared_ptr<Tallix::Message> refused =
        routes.Send(handler, Tallix::Methods::GET, "/1.0.0/foliosettemp/galix-plain.txt", "", "com.example.plain");
    EXPECT_EQ("Cannot access API", ReplyBody(refused));
    for (const char* name : {"galix test.txt", "galix-empty.txt", "galix-plain.txt"})
        QFile::remove(temp + "/" + name);
    QDir(temp).rmdir("galix-folder");
}

TEST(GalixLocaleAndUsage, OnlyAcknowledged)
{
    GalixRoutes routes;
    v1_0_0::Galix::Utils locale(routes.server);
    v1_0_0::Galix::GalixUsageTracking usage(routes.server);
    struct Case {
        CAPIHandler* handler;
        const char* path;
        const char* body;
        int status;
        const char* answer;
    } cases[] = {
        {&locale, "/1.0.0/GalixUtils/SetLocale", "{\"locale\":\"\"}", 200, "null"},
        {&locale, "/1.0.0/GalixUtils/SetLocale", "{\"locale\":\"fr-FR\"}", 200, "null"},
        {&locale, "/1.0.0/GalixUtils/SetLocale", "{\"locale\":null}", 500, "\"locale\" not found"},
        {&locale, "/1.0.0/GalixUtils/SetLocale", "{}", 500, "\"locale\" not found"},
        {&usage, "/1.0.0/usagetracking/3/1", "", 200, "null"},
        {&usage, "/1.0.0/usagetracking/x/y", "{\"params\":[[1,\"s\",\"a\"]]}", 200, "null"},
        {&usage, "/1.0.0/usagetracking/3/1", "{\"params\":7}", 200, "null"},
    };
    for (const Case& c : cases) {
        boost::shared_ptr<Tallix::Message> reply = routes.Send(*c.handler, Tallix::Methods::POST, c.path, c.body);
        EXPECT_EQ(c.status, reply->StatusCode) << c.path << " " << c.body;
        EXPECT_EQ(c.answer, ReplyBody(reply)) << c.path << " " << c.body;
    }
    // An entry of another type is passed over and the later ones still read.
    EXPECT_EQ(3, v1_0_0::Galix::GalixUsageTracking::CountParameters(json::parse(
                     "{\"params\":[[1,\"s\",\"a\"],[2,\"x\",1],[3,\"i\",4],[4,\"[s\",[\"a\",\"b\"]]]}")));
}

class GalixObserver : public ::testing::Test
{
protected:
    GalixObserver()
    {
        EXPECT_EQ(S_OK, CGalleryFile::CreateInstance(&file));
        object = file;
        Describe(object, L"http://example.org/item", L"\u00c9t\u00e9");
    }
    ~GalixObserver() override { CGalleryFile::DeleteInstance(&file); }

    void Switch(const char* which)
    {
        routes.Json(handler, std::string("/1.0.0/galleryobserver/") + which);
    }
    void Notify(eGalleryNotificationType type, bool withObject = true)
    {
        CAtlArray<CGalleryObject*> objects;
        if (withObject)
            objects.Add(object);
        CGallery::NotifyObservers(type, objects);
    }

    GalixRoutes routes;
    v1_0_0::Galix::GalleryObserver handler{routes.server};
    CGalleryFile* file = nullptr;
    CGalleryObject* object = nullptr;
};

TEST_F(GalixObserver, NotificationsBecomeEventsWhileRegistered)
{
    Notify(GN_Added);
    EXPECT_EQ(0, routes.TakeEvents().length());
    Switch("register");
    Switch("register");
    Notify(GN_Added);
    Notify(GN_Removed, false);
    Notify(GN_BrowseFinished);
    Notify(static_cast<eGalleryNotificationType>(14), false);
    const json::jobject events = routes.TakeEvents();
    ASSERT_EQ(3, events.length());
    EXPECT_EQ("{\"eventName\":\"Galix.GalleryNotification\",\"eventType\":\"Added\",\"results\":[{\"URI\":"
              "\"http://example.org/item\",\"name\":\"\xc3\x89t\xc3\xa9\"}]}",
              events[0].toString());
    EXPECT_EQ("{\"eventName\":\"Galix.GalleryNotification\",\"eventType\":\"Removed\",\"results\":[]}",
              events[1].toString());
    EXPECT_EQ("{\"eventName\":\"Galix.GalleryNotification\",\"results\":[]}", events[2].toString());

    // Two registrations are one: a single unregister ends them.
    Switch("unregister");
    Notify(GN_Changed);
    EXPECT_EQ(0, routes.TakeEvents().length());
    // An unmatched unregister does not stop the next register.
    Switch("unregister");
    Switch("register");
    Notify(GN_Changed);
    EXPECT_EQ(1, routes.TakeEvents().length());
}

TEST_F(GalixObserver, NotificationsOfWorkerThreadsAreDeliveredOnTheGuiThread)
{
    Switch("register");
    std::thread worker([this] { Notify(GN_SearchFinished); });
    worker.join();
    json::jobject events;
    EXPECT_TRUE(GalixRoutes::WaitFor([&] {
        events = routes.TakeEvents();
        return events.length() > 0;
    }));
    ASSERT_EQ(1, events.length());
    EXPECT_EQ("SearchFinished", events[0]["eventType"].stringValue());
}

TEST_F(GalixObserver, EveryTypeHasItsText)
{
    const char* texts[] = {"None", "Added", "Removed", "Changed", "Initialized", "LanguageChange",
                           "SearchHistoryChange", "SearchFinished", "SearchStarted", nullptr,
                           "OnlineResourcesFinished", "UpdateAndPreserveCursor", "MarketplaceFinished",
                           "MarketplaceItemAdded"};
    CAtlArray<CGalleryObject*> none;
    for (int type = 0; type < 14; ++type) {
        const std::string text =
            v1_0_0::Galix::GalleryObserver::BuildEventText(static_cast<eGalleryNotificationType>(type), none);
        if (!texts[type]) {
            EXPECT_EQ("", text);
            continue;
        }
        EXPECT_EQ(texts[type], json::parse(text)["eventType"].stringValue()) << type;
    }
}

} // namespace
