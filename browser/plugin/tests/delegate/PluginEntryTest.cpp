// The plug-in library as the main program loads it: one manager for every
// call of its one export, nothing else exported, delegates that work from
// inside the loaded copy; and the manager's deferred deletion and idle call.
#include "DelegateTestSupport.h"

#include "ChannelTesting.h"
#include "IBrowserManager.h"

#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <dlfcn.h>

using ChannelTesting::waitFor;

TEST(PluginEntryTest, TheLoadedLibraryHandsOutOneManagerWhoseDelegatesWork)
{
    PluginTesting::RendererLog log;
    void* library = dlopen(WEBHOST_PLUGIN, RTLD_LAZY | RTLD_LOCAL);
    ASSERT_NE(nullptr, library) << dlerror();
    auto create = reinterpret_cast<CreatePluginInstanceFunction>(dlsym(library, "create_plugin_instance"));
    ASSERT_NE(nullptr, create);
    IBrowserManager* manager = create();
    ASSERT_NE(nullptr, manager);
    EXPECT_EQ(manager, create());
    manager->InitializePlugin();
    {
        boost::shared_ptr<IAnnotationBrowserDelegate> first = manager->CreateBrowserDelegate();
        boost::shared_ptr<IAnnotationBrowserDelegate> second = manager->CreateBrowserDelegate();
        ASSERT_TRUE(first && second);
        EXPECT_NE(first, second);
        // The library's own copy of the channel and platform code runs
        // beside this program's.
        ASSERT_TRUE(first->Initialize());
        first->SetPosition(RectF(0, 0, 20, 10));
        first->NavigateTo("http://pages.example/");
        EXPECT_TRUE(log.waitFor("ResizeView '' 20 10"));
        EXPECT_TRUE(log.waitFor("LoadUrl 'http://pages.example/' 0 '' 0"));
    }
    EXPECT_TRUE(log.waitFor("closed"));
    delete manager;
    dlclose(library);
}

TEST(PluginEntryTest, AManagerTheProgramHasDeletedIsNeverHandedOutAgain)
{
    QtBrowserManager* first = QtBrowserManager::pluginInstance();
    EXPECT_EQ(first, QtBrowserManager::pluginInstance());
    delete first;
    // Takes the freed place, so that a new manager cannot land there.
    auto* blocker = new QtBrowserManager;
    QtBrowserManager* second = QtBrowserManager::pluginInstance();
    EXPECT_NE(static_cast<void*>(first), static_cast<void*>(second));
    delete second;
    delete blocker;
}

TEST(PluginEntryTest, OnlyTheEntryFunctionIsExported)
{
    QProcess nm;
    nm.start("nm", {"-D", "--defined-only", WEBHOST_PLUGIN});
    if (!nm.waitForStarted(5000))
        GTEST_SKIP() << "nm is not available";
    ASSERT_TRUE(nm.waitForFinished(10000));
    QStringList names;
    for (const QString& line : QString::fromLocal8Bit(nm.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
        names << line.section(' ', 2);
    EXPECT_EQ(QStringList{"create_plugin_instance"}, names);
}

TEST(PluginEntryTest, TheManagerLetsAnObjectGoThroughTheEventLoopAfter750Milliseconds)
{
    QtBrowserManager manager;
    QPointer<QObject> object = new QObject;
    manager.deleteObject(object);
    PluginTesting::RendererLog::settle(700);
    EXPECT_FALSE(object.isNull());
    EXPECT_TRUE(waitFor([&] { return object.isNull(); }, 3000));
}

TEST(PluginEntryTest, IdleServesThePendingEventsOnce)
{
    QtBrowserManager manager;
    bool ran = false;
    QTimer::singleShot(0, [&ran] { ran = true; });
    EXPECT_EQ(0, manager.OnIdle());
    EXPECT_TRUE(ran);
}
