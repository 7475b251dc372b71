// The browser plug-in loader: OVLibrary over the dynamic loader, and the
// browser factory that loads the plug-in on first demand and retries while
// it is missing. Two fake plug-ins stand in: one exporting
// create_plugin_instance and one without it.
#include "AppTestEnvironment.h"
#include "IAnnotationBrowserDelegate.h"
#include "MainWindow.h"
#include "OVAppInfo.h"
#include "OVLibrary.h"
#include "QtBrowserFactory.h"
#include "annotationhelper.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Each test installs into a folder of its own: the loader keeps a library
// open by its path, so a path is never reused for another file.
class BrowserPluginLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(install.isValid());
        OVAppInfo::setApplicationPathForTesting(install.path());
    }

    void TearDown() override { OVAppInfo::setApplicationPathForTesting(AppTestEnvironment::installFolder()); }

    QString pluginPath() const { return install.path() + "/supportlibs/libWebHostPlugin.so"; }

    void installPlugin(const char* built)
    {
        QDir().mkpath(install.path() + "/supportlibs");
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(built), pluginPath()));
    }

    static std::string initializedBefore(const boost::shared_ptr<IAnnotationBrowserDelegate>& delegate)
    {
        return delegate ? delegate->CurrentUrl() : std::string("none");
    }

    QTemporaryDir install;
};

} // namespace

TEST_F(BrowserPluginLoaderTest, LibraryLoadsOnFirstResolveAndReportsMissingFilesAndSymbols)
{
    installPlugin(FAKE_WEBHOST_PLUGIN);
    OVLibrary library{COrvelFilePath(CAtlString(pluginPath()))};
    EXPECT_FALSE(library.isLoaded());
    EXPECT_EQ(pluginPath(), QString(library.filePath()));
    EXPECT_NE(nullptr, library.resolve("create_plugin_instance"));
    EXPECT_TRUE(library.isLoaded());
    EXPECT_EQ(nullptr, library.resolve("no_such_function"));

    OVLibrary missing{COrvelFilePath(CAtlString(install.path() + "/nothing.so"))};
    EXPECT_FALSE(missing.load());
    EXPECT_FALSE(missing.isLoaded());
    EXPECT_EQ(nullptr, missing.resolve("create_plugin_instance"));
}

TEST_F(BrowserPluginLoaderTest, MissingPluginIsTriedAgainOnEveryRequestUntilItIsInstalled)
{
    CQtBrowserFactory factory;
    // Nothing is opened before the first request.
    EXPECT_EQ(nullptr, factory.library());
    EXPECT_EQ(0, factory.OnIdle());

    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(factory.CreateBrowserDelegate());
        ASSERT_NE(nullptr, factory.library());
        EXPECT_FALSE(factory.library()->isLoaded());
        EXPECT_EQ(pluginPath(), QString(factory.library()->filePath()));
        EXPECT_FALSE(factory.hasManager());
    }

    installPlugin(FAKE_WEBHOST_PLUGIN);
    {
        // The manager is initialised once per loading, before its first
        // delegate; later requests go straight to it.
        boost::shared_ptr<IAnnotationBrowserDelegate> first = factory.CreateBrowserDelegate();
        boost::shared_ptr<IAnnotationBrowserDelegate> second = factory.CreateBrowserDelegate();
        EXPECT_EQ("fake:initialized=1", initializedBefore(first));
        EXPECT_EQ("fake:initialized=1", initializedBefore(second));
        EXPECT_NE(first, second);
        EXPECT_TRUE(factory.hasManager());
        EXPECT_EQ(7, factory.OnIdle());
    }
}

TEST_F(BrowserPluginLoaderTest, PluginWithoutEntryGivesNoDelegatesAndKeepsNoManager)
{
    installPlugin(FAKE_WEBHOST_PLUGIN_NOSYMBOL);
    CQtBrowserFactory factory;
    EXPECT_FALSE(factory.CreateBrowserDelegate());
    EXPECT_FALSE(factory.CreateBrowserDelegate());
    ASSERT_NE(nullptr, factory.library());
    EXPECT_TRUE(factory.library()->isLoaded());
    EXPECT_FALSE(factory.hasManager());
    EXPECT_EQ(0, factory.OnIdle());
}

TEST_F(BrowserPluginLoaderTest, TheBuiltPluginLoadsIntoTheProgramAndMakesItsDelegates)
{
    // The plug-in carries its own copy of the platform code; loaded into
    // the program, neither copy may stand in for the other.
    installPlugin(WEBHOST_PLUGIN);
    CQtBrowserFactory factory;
    boost::shared_ptr<IAnnotationBrowserDelegate> first = factory.CreateBrowserDelegate();
    boost::shared_ptr<IAnnotationBrowserDelegate> second = factory.CreateBrowserDelegate();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_TRUE(factory.hasManager());
    // Not yet started: no page, and the error screen until a renderer runs.
    EXPECT_EQ("", first->CurrentUrl());
    EXPECT_TRUE(first->ShouldShowOopsScreen());
    EXPECT_FALSE(first->Render(RectF(0, 0, 10, 10), false, 1, false));
    EXPECT_EQ(0, factory.OnIdle());
}

TEST_F(BrowserPluginLoaderTest, MainWindowRegistersTheFactoryThatItsWebViewsLoadThePluginThrough)
{
    installPlugin(FAKE_WEBHOST_PLUGIN);
    AppTestEnvironment::resetForNewWindow();
    const OVCommandArgs args = AppTestEnvironment::quietStartArguments();
    {
        std::unique_ptr<CMainWindow> window(new CMainWindow(nullptr, args));
        ASSERT_NE(nullptr, window->browserFactory());
        // No web view of the new window has an address yet, so none has
        // asked for a browser: the plug-in is not loaded at start.
        EXPECT_EQ(nullptr, window->browserFactory()->library());
        // A web view's request reaches the window's factory through the
        // object library, which loads the plug-in then, once.
        boost::shared_ptr<IAnnotationBrowserDelegate> delegate = CAnnotationManipulator::CreateBrowserDelegate();
        EXPECT_NE(nullptr, window->browserFactory()->library());
        EXPECT_EQ("fake:initialized=1", initializedBefore(delegate));
        EXPECT_TRUE(window->browserFactory()->hasManager());
        const OVLibrary* loaded = window->browserFactory()->library();
        CAnnotationManipulator::CreateBrowserDelegate();
        EXPECT_EQ(loaded, window->browserFactory()->library());
    }
    // The object library keeps the factory until the process ends; the next
    // window registers its own.
    CAnnotationManipulator::SetBrowserFactory(boost::shared_ptr<IAnnotationBrowserFactory>());
}
