/*
 * Checks how the plug-in host finds, starts and unloads a Flash player library, with fake players
 * installed below a temporary home folder. Tests reach the host either through the shared
 * Instance(), where a call adds a user that UnloadPlugin() takes away again, or as a local
 * NSPluginHostCtrlImpl. Both try to load while they are created, so the player has to be installed
 * first. The fake player logs the calls it gets, and the tests read that log to check what was
 * called and in which order.
 */
#include "NSPluginHostCtrl.h"

#include <gtest/gtest.h>

#include "FakeFlashPlayerTestSupport.h"
#include "NPScriptPage.h"
#include "NSPluginHostCtrlImpl.h"

namespace {

class NSPluginHostCtrlTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Users a test left behind are released one by one, so the library is unloaded before the
        // object goes. The null check covers tests that never called Instance().
        while (NSPluginHostCtrl::pInstance && NSPluginHostCtrl::GetCount() > 0)
            NSPluginHostCtrl::pInstance->UnloadPlugin();
        delete NSPluginHostCtrl::pInstance;
    }

    ScopedFakeFlashHome home;
};

TEST_F(NSPluginHostCtrlTest, ThePlugInBelowTheHomeFolderComesFirst)
{
    QStringList paths = NSPluginHostCtrlImpl::pluginSearchPaths("/h");
    ASSERT_EQ(23, paths.size());
    EXPECT_EQ("/h/.mozilla/plugins/libflashplayer.so", paths[0]);
    EXPECT_EQ("/h/.netscape/plugins/libflashplayer.so", paths[1]);
    EXPECT_LT(paths.indexOf("/usr/lib/browser/plugins/libflashplayer.so"),
              paths.indexOf("/usr/lib/mozilla/plugins/libflashplayer.so"));
    EXPECT_EQ("/usr/lib/browser-plugins/libflashplayer.so", paths.last());

    // Nothing is installed in the fake home yet, so a path found here belongs to a player from
    // elsewhere and the steps below would prove nothing.
    if (!NSPluginHostCtrlImpl::flashPluginDirectoryPath().isNull())
        GTEST_SKIP() << "a Flash player is installed on this machine";
    // The lower-ranked folder is filled first. Installing into .mozilla afterwards must then
    // change the answer, because its path is at index 0 and this one at index 1.
    QString netscape = home.Install("player", ".netscape/plugins");
    EXPECT_EQ(netscape, NSPluginHostCtrlImpl::flashPluginDirectoryPath());
    QString mozilla = home.Install("player", ".mozilla/plugins");
    EXPECT_EQ(mozilla, NSPluginHostCtrlImpl::flashPluginDirectoryPath());
}

TEST_F(NSPluginHostCtrlTest, AStartedPlugInGetsTheBrowserTableAfterItsToolkit)
{
    home.Install("player");
    NSPluginHostCtrl* host = NSPluginHostCtrl::Instance();
    EXPECT_TRUE(host->IsPluginLoaded());
    EXPECT_EQ(9, host->InstalledFlashVersion());
    EXPECT_STREQ("application/x-shockwave-flash", host->GetMimeType());
    NPPluginFuncs funcs = host->GetNPPluginFuncs();
    EXPECT_EQ(sizeof(NPPluginFuncs), funcs.size);
    EXPECT_NE(nullptr, funcs.newp);
    EXPECT_NE(nullptr, funcs.destroy);
    EXPECT_NE(nullptr, funcs.setwindow);
    EXPECT_EQ(nullptr, funcs.asfile) << "what the player leaves empty stays empty";

    // The toolkit line has to come first, and the whole log is compared, so an extra call fails
    // too. The sizes come from sizeof because they differ between 32-bit and 64-bit builds.
    QStringList expected{"gtk_init null null",
                         QString("NP_Initialize browser-size=%1 version=19 plugin-size=%2")
                             .arg(sizeof(NPNetscapeFuncs))
                             .arg(sizeof(NPPluginFuncs))};
    EXPECT_EQ(expected, home.Log());

    ASSERT_NE(nullptr, host->GetGlobalContext());
    ASSERT_NE(nullptr, host->GetGlobalObject());
    CNPScriptPage* page = CNPScriptPage::FromContext(host->GetGlobalContext());
    ASSERT_NE(nullptr, page);
    EXPECT_EQ("test.html", page->GetLocation());
}

TEST_F(NSPluginHostCtrlTest, APlugInThatCannotStartReportsNoPlayer)
{
    struct Case {
        const char* variant;
        NPError result;
    } cases[] = {{"failing", NPERR_MODULE_LOAD_FAILED_ERROR},
                 {"noinit", NPERR_INCOMPATIBLE_VERSION_ERROR},
                 {"garbage", NPERR_INCOMPATIBLE_VERSION_ERROR}};
    for (const Case& c : cases) {
        // A home of its own each: a library still mapped is found again by
        // its path.
        ScopedFakeFlashHome own;
        // This file exists at a searched path but cannot be loaded. That gives a different error
        // from having no file, which is NPERR_INVALID_PLUGIN_ERROR.
        if (QString(c.variant) == "garbage")
            own.InstallBytes("not a library");
        else
            own.Install(c.variant);
        // A local object gives each case a fresh load attempt. It is declared after its home and
        // so is destroyed before it.
        NSPluginHostCtrlImpl impl;
        EXPECT_FALSE(impl.IsPluginLoaded()) << c.variant;
        EXPECT_EQ(0, impl.InstalledFlashVersion()) << c.variant;
        EXPECT_EQ(nullptr, impl.GetMimeType()) << c.variant;
        // Nothing the failed plug-in put in its table may be called.
        EXPECT_EQ(nullptr, impl.PluginFuncs().destroy) << c.variant;
        // The constructor has no return value, so the reason for the failure is read from a
        // further attempt, which has to fail in the same way.
        EXPECT_EQ(c.result, impl.LoadPlugin()) << c.variant;
    }
}

TEST_F(NSPluginHostCtrlTest, WithoutAPlugInFileThereIsNoVersion)
{
    if (!NSPluginHostCtrlImpl::flashPluginDirectoryPath().isNull())
        GTEST_SKIP() << "a Flash player is installed on this machine";
    NSPluginHostCtrlImpl impl;
    EXPECT_FALSE(impl.IsPluginLoaded());
    EXPECT_EQ(0, impl.InstalledFlashVersion());
    EXPECT_EQ(NPERR_INVALID_PLUGIN_ERROR, impl.LoadPlugin());
}

TEST_F(NSPluginHostCtrlTest, APlugInWithoutInstancesStillLoads)
{
    home.Install("nonew");
    NSPluginHostCtrlImpl impl;
    // A missing newp does not stop the library from loading. The failure shows only when a window
    // creates an instance, which returns NPERR_INVALID_FUNCTABLE_ERROR.
    EXPECT_TRUE(impl.IsPluginLoaded());
    EXPECT_EQ(9, impl.InstalledFlashVersion());
    EXPECT_EQ(nullptr, impl.PluginFuncs().newp);
}

TEST_F(NSPluginHostCtrlTest, TheLastUserUnloadsAndALaterOneLoadsAgain)
{
    home.Install("player");
    NSPluginHostCtrl* host = NSPluginHostCtrl::Instance();
    EXPECT_EQ(host, NSPluginHostCtrl::Instance());
    EXPECT_EQ(2, NSPluginHostCtrl::GetCount());

    // Two Instance() calls made two users. The first unload only lowers the count from 2 to 1, and
    // the player must not see NP_Shutdown until the count reaches 0.
    EXPECT_EQ(0, host->UnloadPlugin());
    EXPECT_EQ(1, NSPluginHostCtrl::GetCount());
    EXPECT_TRUE(host->IsPluginLoaded());
    EXPECT_FALSE(home.Log().contains("NP_Shutdown"));

    host->UnloadPlugin();
    EXPECT_EQ(0, NSPluginHostCtrl::GetCount());
    EXPECT_FALSE(host->IsPluginLoaded());
    // The host object outlives the library, so its table has to be emptied; a pointer kept here
    // would lead into unmapped code.
    EXPECT_EQ(nullptr, host->GetNPPluginFuncs().newp);
    EXPECT_EQ("NP_Shutdown", home.Log().last());

    // Reaching zero users does not delete the object. Deleting it clears pInstance, which lets the
    // next Instance() build a new host and load again.
    delete host;
    EXPECT_EQ(nullptr, NSPluginHostCtrl::pInstance);
    NSPluginHostCtrl* again = NSPluginHostCtrl::Instance();
    EXPECT_TRUE(again->IsPluginLoaded());
    // The log covers both loads, so one start before the shutdown and one after it make two lines.
    EXPECT_EQ(2, home.Log().filter("NP_Initialize").size());
}

} // namespace
