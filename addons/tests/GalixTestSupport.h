// The content add-on's routes under test: a host with restricted access, an
// open document whose polling buffer collects the add-on events, and (for
// the content routes) a real gallery started in a home folder of the test's
// own, with My Content and a stock collection of one folder, a sub-folder
// and one item.
#pragma once

#include "AddonTestApplication.h"
#include "AddonTestSupport.h"
#include "RouteTestSupport.h"

#include "Events.h"
#include "FSSDKSettings.h"

#include "Gallery.h"
#include "GalleryInitializeThread.h"
#include "GalleryState.h"
#include "GalleryTestSupport.h"
#include "LoopbackHttpServer.h"
#include "Preference.h"
#include "SettingsSandbox.h"
#include "TallixTestText.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>
#include <string>

// The content add-on with restricted access, and one with add-on access.
class GalixHosts : public FakeAddonRegistry
{
public:
    GalixHosts() { levels = {{"com.example.content", 0x8000000}, {"com.example.plain", 0x8000}}; }
};

// One handler of the content add-on reached as the restricted host would.
class GalixRoutes
{
public:
    GalixRoutes()
    {
        server->SetAddonRegistry(hosts);
        app.OpenDocument();
        events.reset(new v1_0_0::Events(server));
        document = v1_0_0::Events::getDocumentId(app.document.get());
        events->registerPollingWidget(Tallix::StringBuffer("annotation.poller"), document);
    }

    // The reply to a request of the named host ("" for nobody).
    boost::shared_ptr<Tallix::Message> Send(CAPIHandler& handler, Tallix::Methods::Enumeration method,
                                            const std::string& path, const std::string& body = "",
                                            const std::string& host = "com.example.content")
    {
        const std::string key = host.empty() ? std::string() : server->IssueHostKey(host);
        boost::shared_ptr<Tallix::Message> message = MakeRequest(method, path, body, "", key);
        CRect dirty(0, 0, 0, 0);
        EXPECT_TRUE(handler.doRouteForMessage(message, dirty)) << path;
        return message;
    }
    json::jobject Json(CAPIHandler& handler, const std::string& path, const std::string& body = "{}",
                       Tallix::Methods::Enumeration method = Tallix::Methods::POST)
    {
        boost::shared_ptr<Tallix::Message> reply = Send(handler, method, path, body);
        EXPECT_EQ(200, reply->StatusCode) << path << ": " << ReplyBody(reply);
        return json::parse(ReplyBody(reply));
    }

    // The add-on events delivered since the last call, as a JSON array.
    json::jobject TakeEvents()
    {
        return json::parse(TallixTest::Utf8(events->takePendingEvents(Tallix::StringBuffer("annotation.poller"),
                                                                       document)));
    }
    // Spins the GUI thread's events until `done` holds or the time is up.
    static bool WaitFor(const std::function<bool()>& done, int milliseconds = 10000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > milliseconds)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

    CTestApplication app;
    boost::shared_ptr<CAPIServer> server{new CAPIServer(0)};
    boost::shared_ptr<GalixHosts> hosts{new GalixHosts};
    boost::shared_ptr<v1_0_0::Events> events;
    Tallix::StringBuffer document;
};

inline std::string Utf8Of(const QString& text)
{
    return text.toStdString();
}

// A gallery of the test's own, started and stopped with the fixture.
class GalixGallery
{
public:
    GalixGallery() : home(root.path())
    {
        EnsureWidgetApplication();
        store.reset(new LoopbackHttpServer([](const LoopbackRequest&) { return LoopbackReply::Make(404, "none"); }));
        WritePreferenceString(PREFERENCE_SCOPE_USER, CGallery::PreferencesPath, L"StoreHost",
                              CAtlString(store->url("").constData()), CGallery::PreferenceFile);
        WriteStock();
        WritePreferenceString(PREFERENCE_SCOPE_USER, CGallery::PreferencesPath, L"MostrelleManifest",
                              StockXml().toStdWString().c_str(), CGallery::PreferenceFile);
    }
    ~GalixGallery()
    {
        while (g_iInitCount > 0)
            CGallery::Uninitialize();
    }

    // Starts the gallery and waits for its loading to end.
    void Start()
    {
        ASSERT_EQ(S_OK, CGallery::Initialize(true));
        ASSERT_NE(nullptr, CGallery::InitializeThread);
        CGallery::InitializeThread->Join();
        ASSERT_TRUE(CGallery::InitializeThread->IsFinished());
        ASSERT_NE(nullptr, CGallery::GetMyContent());
        ASSERT_NE(nullptr, CGallery::GetStockManifest());
    }

    QString StockXml() const { return root.path() + "/stock/imsmanifest.xml"; }
    std::string MyContentXml() const
    {
        return Utf8Of(QString::fromWCharArray(CGallery::GetMyContentManifest()->GetXmlPath()));
    }
    // A new gallery item file of the test's own, under this name.
    std::string ItemFile(const QString& name)
    {
        const COrvelFilePath made = MakeItemFile(scratch, "<lom:lom/>");
        const QString path = root.path() + "/" + name;
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(QString::fromWCharArray(made.GetFilePathString().GetString()), path));
        return Utf8Of(path);
    }

    QTemporaryDir root;
    QTemporaryDir scratch;
    ScopedHome home;
    SettingsSandbox sandbox;
    std::unique_ptr<LoopbackHttpServer> store;

private:
    void WriteStock()
    {
        const QString folder = root.path() + "/stock";
        QDir().mkpath(folder);
        PutFile(StockXml(), "<manifest/>");
        const COrvelFilePath item = MakeItemFile(scratch, "<lom:lom/>");
        QFile::copy(QString::fromWCharArray(item.GetFilePathString().GetString()), folder + "/volcano.galleryitem");
        TestTree tree(StockXml().toStdWString().c_str());
        Describe(tree.manifest, L"http://example.org/stock", L"Stock");
        CGalleryOrganization* organization = tree.AddOrganization(L"org-stock", L"Stock");
        CGalleryActivity* top = tree.AddFolder(organization, nullptr, L"folder-stock", L"Stock");
        CGalleryActivity* sub = tree.AddFolder(organization, top, L"folder-stock-sub", L"Rocks");
        tree.AddFile(sub, L"file-stock-volcano", L"Volcano", L"volcano.galleryitem");
        ASSERT_EQ(S_OK, tree.manifest->SaveChanges());
    }
};
