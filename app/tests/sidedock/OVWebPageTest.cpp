// The side dock's page of online content: new windows go to the desktop
// browser (web addresses only), content that needs a download is inserted
// from the store's own addresses only, and a proxy change reloads the page.
#include "AppTestEnvironment.h"
#include "Gallery.h"
#include "OVWebPage.h"
#include "Preference.h"
#include "orvelfileutils.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QWebFrame>

namespace {

// Notes the addresses the desktop is asked to open.
class DesktopRecorder : public QObject
{
    Q_OBJECT
public:
    // Qt keeps these handlers for the whole process. While the recorder lives, an address given to
    // QDesktopServices under one of the five schemes reaches open() and starts no program.
    DesktopRecorder()
    {
        for (const char* scheme : {"http", "https", "file", "ftp", "mailto"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    // Takes the same five schemes off again, so that no handler points at a recorder that is gone.
    ~DesktopRecorder() override
    {
        for (const char* scheme : {"http", "https", "file", "ftp", "mailto"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    QStringList opened;

public slots:
    // Qt calls this by the name given in setUrlHandler, so it must stay a slot called open that
    // takes one QUrl.
    void open(const QUrl& url) { opened << url.toString(); }
};

// Opens the page's overrides to the test and keeps the files it would
// insert, with their contents at that moment.
class TestPage : public OVWebPage
{
public:
    TestPage() : OVWebPage(nullptr) {}
    using OVWebPage::acceptNavigationRequest;
    using OVWebPage::createWindow;
    QStringList inserted;
    QStringList contents;

protected:
    // Stands in for the real insertion and reports success. The file is read here because it no
    // longer exists once the navigation call has returned.
    bool insertFile(const QString& path) override
    {
        inserted << path;
        QFile file(path);
        contents << (file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString("<unreadable>"));
        return true;
    }
};

// Asks the page's decision function directly, without starting a load. The answer true means that
// the page would load the address itself. The default type is the one the tests use for
// navigations started by a script.
bool navigate(TestPage& page, const QString& url, QWebPage::NavigationType type = QWebPage::NavigationTypeOther)
{
    return page.acceptNavigationRequest(page.mainFrame(), QNetworkRequest(QUrl(url)), type);
}

class OVWebPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTestEnvironment::clearSettings();
        // A window closed by an earlier test takes its temporary folder along.
        QDir().mkpath(QString(COrvelDirectoryPath::GetTempFileDirectoryPath().GetDirectoryPathString()));
        // Comes after clearSettings, so that the address is there when the test runs. The store
        // cases below depend on its scheme, host and port.
        WritePreferenceString(PREFERENCE_SCOPE_USER, CGallery::PreferencesPath, L"StoreHost",
                              L"https://store.example", CGallery::PreferenceFile);
    }
    void TearDown() override
    {
        WritePreferenceString(PREFERENCE_SCOPE_USER, CGallery::PreferencesPath, L"StoreHost", L"",
                              CGallery::PreferenceFile);
    }
    // As a member it exists before SetUp and until after TearDown, so the handlers are in place
    // for the whole test.
    DesktopRecorder desktop;
};

} // namespace

TEST_F(OVWebPageTest, ABrowserWindowIsThisPageAndADialogIsNone)
{
    TestPage page;
    // The dialog is asked for first, while no request is pending, so the next check shows that a
    // refused window leaves the flag unset.
    EXPECT_EQ(nullptr, page.createWindow(QWebPage::WebModalDialog));
    EXPECT_FALSE(page.newWindowRequested());
    // By returning itself the page gets the new window's first navigation in its own
    // acceptNavigationRequest, where the address can be diverted.
    EXPECT_EQ(&page, page.createWindow(QWebPage::WebBrowserWindow));
    EXPECT_TRUE(page.newWindowRequested());
}

TEST_F(OVWebPageTest, ANewWindowsFirstAddressGoesToTheDesktopOnlyWhenItIsAWebAddress)
{
    const struct {
        const char* address;
        bool opened;
    } cases[] = {
        {"https://example.org/lesson", true},
        {"http://example.org/a?b=c", true},
        {"file:///etc/passwd", false},
        {"ftp://example.org/x", false},
        {"mailto:someone@example.org", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        // Each case needs a page with no request left over, while the recorder is shared and has
        // to be emptied by hand.
        TestPage page;
        desktop.opened.clear();
        page.createWindow(QWebPage::WebBrowserWindow);
        // False in all five cases: a web address has gone to the desktop and the others are
        // dropped, but none loads here.
        EXPECT_FALSE(navigate(page, c.address));
        // A refused address uses up the request just as an opened one does, and pendingUrl holds
        // the address in both cases.
        EXPECT_FALSE(page.newWindowRequested());
        EXPECT_EQ(QUrl(c.address), page.pendingUrl());
        EXPECT_EQ(c.opened ? QStringList{QUrl(c.address).toString()} : QStringList(), desktop.opened);
        // The page itself stays where it was.
        EXPECT_TRUE(page.mainFrame()->url().isEmpty());
    }
}

TEST_F(OVWebPageTest, AnEmptyFirstAddressKeepsTheRequestForTheNextScriptedNavigation)
{
    TestPage page;
    page.createWindow(QWebPage::WebBrowserWindow);
    // The empty address is refused without using up the request, so the flag is still set for the
    // navigations that follow.
    EXPECT_FALSE(navigate(page, ""));
    EXPECT_TRUE(page.newWindowRequested());
    EXPECT_TRUE(desktop.opened.isEmpty());
    // A navigation of another kind loads in the page and keeps the request.
    EXPECT_TRUE(navigate(page, "https://example.org/clicked", QWebPage::NavigationTypeLinkClicked));
    EXPECT_TRUE(page.newWindowRequested());
    // This is the first scripted navigation with a real address since createWindow, so it is the
    // one that goes to the desktop and ends the request.
    EXPECT_FALSE(navigate(page, "https://example.org/second"));
    EXPECT_EQ(QStringList{"https://example.org/second"}, desktop.opened);
    EXPECT_FALSE(page.newWindowRequested());
}

TEST_F(OVWebPageTest, StoreContentIsInsertedThroughAShortcutThatIsGoneAfterwardsAndOtherContentIsNot)
{
    const QString storeLink = "https://store.example/insertinfolioset?c=https://store.example/item.zip";
    // A null origin is a page that has loaded nothing, and it may insert. The address must match
    // the store in scheme, host and port, so http and port 8443 are refused although the host is
    // right. A page with another origin is refused even for a correct store link. Upper case in
    // the origin's host makes no difference.
    const struct {
        const char* origin;
        QString address;
        bool inserted;
    } cases[] = {
        {nullptr, storeLink, true},
        {"https://store.example/catalogue.html", storeLink, true},
        {"https://STORE.example/", storeLink, true},
        {nullptr, "https://elsewhere.example/insertinfolioset?c=https://store.example/item.zip", false},
        {nullptr, "http://store.example/insertinfolioset?c=x", false},
        {nullptr, "https://store.example:8443/insertinfolioset?c=x", false},
        {"https://elsewhere.example/page.html", storeLink, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.address + " from " + (c.origin ? c.origin : "nowhere")).toStdString());
        TestPage page;
        // The base address gives the frame its origin without any network access.
        if (c.origin)
            page.mainFrame()->setHtml("<p>page</p>", QUrl(c.origin));
        // Insertion addresses are never loaded in the page, whether the content is taken or not.
        EXPECT_FALSE(navigate(page, c.address));
        // Has to stop the test on a mismatch, because the first entry is read below.
        ASSERT_EQ(c.inserted ? 1 : 0, page.inserted.size());
        if (!c.inserted)
            continue;
        EXPECT_TRUE(QFileInfo(page.inserted[0]).fileName().startsWith("Gallery"));
        EXPECT_TRUE(page.inserted[0].endsWith(".url"));
        EXPECT_TRUE(page.contents[0].contains(c.address)) << page.contents[0].toStdString();
        // Checked after navigate has returned: the shortcut lives only as long as the insertFile
        // call needs it.
        EXPECT_FALSE(QFile::exists(page.inserted[0]));
    }
}

TEST_F(OVWebPageTest, AnOrdinaryScriptedNavigationLoadsInThePage)
{
    TestPage page;
    EXPECT_TRUE(navigate(page, "https://example.org/page.html"));
    EXPECT_TRUE(page.inserted.isEmpty());
    EXPECT_TRUE(desktop.opened.isEmpty());
}

TEST_F(OVWebPageTest, AProxyChangeTakesTheApplicationProxyAndReloadsTheShownPage)
{
    TestPage page;
    // Set up before the first load, so that it counts both that load and the later reload.
    QSignalSpy finished(&page, &QWebPage::loadFinished);
    // A data address needs no network, so the reload can finish whatever the proxy is.
    const QUrl shown("data:text/html,<p>shown</p>");
    page.mainFrame()->load(shown);
    ASSERT_TRUE(finished.wait(10000));
    // The application proxy is shared by the whole process, so it is put back as soon as the
    // page's own copy has been read.
    const QNetworkProxy before = QNetworkProxy::applicationProxy();
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", 3128));
    // Created after the first load has finished, so a count above zero can come only from the
    // reload.
    QSignalSpy started(page.mainFrame(), &QWebFrame::loadStarted);
    page.updateProxyInformation();
    const QNetworkProxy taken = page.networkAccessManager()->proxy();
    QNetworkProxy::setApplicationProxy(before);
    EXPECT_EQ(QNetworkProxy::HttpProxy, taken.type());
    EXPECT_EQ(3128, taken.port());
    // The reload may start inside updateProxyInformation or later. The count is looked at first
    // because wait() sees only signals that are still to come.
    EXPECT_TRUE(started.count() > 0 || started.wait(10000));
    EXPECT_TRUE(finished.count() >= 2 || finished.wait(10000));
    EXPECT_EQ(shown, page.mainFrame()->url());
}

#include "OVWebPageTest.moc"
