/*
 * Checks what the application reports about itself: names and build texts, install folders,
 * compiled-in resources, stored preferences, languages and the codecs its encoders offer. The code
 * under test keeps answers in static caches and in QSettings, both of which outlive a test, so the
 * fixture clears them and points the application path at a temporary install folder. Tests then
 * write settings, folders or small scripts and compare what is read back. Several change something
 * after the first call, to pin down which answers are kept and which are looked up again.
 */
#include "AppTestEnvironment.h"
#include "BuildInfo.h"
#include "OVAppInfo.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTextStream>

#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace {

// Fixture whose install folder starts out with an empty tools folder, so an encoder or a screen
// snapper exists only where a test writes one.
class OVAppInfoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTestEnvironment::clearSettings();
        // The reset also drops the path set for testing, so the path must be set after it. Tests
        // that reset again in the middle repeat both calls.
        OVAppInfo::resetCachesForTesting();
        OVAppInfo::setApplicationPathForTesting(AppTestEnvironment::installFolder());
        info = OVAppInfo::applicationInfo();
        // With theme mode on, the screen snapper cannot be launched, so each test starts with it
        // off.
        info->inThemeMode = false;
    }

    // Undoes what single tests change: files in the install folder, the shortened probe timeout
    // and the two environment variables. The tools folder is made again because writeScript does
    // not create folders.
    void TearDown() override
    {
        QDir(AppTestEnvironment::installFolder()).removeRecursively();
        QDir().mkpath(AppTestEnvironment::installFolder() + "/tools");
        OVAppInfo::setProbeTimeoutForTesting(30000);
        unsetenv("BROWSER");
        unsetenv("KDE_FULL_SESSION");
    }

    // Writes an executable shell script and returns its path. The checks here are EXPECT because
    // ASSERT cannot be used in a function that returns a value. The file is closed first, so its
    // text is on disk before anything runs it.
    static QString writeScript(const QString& path, const QString& body)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("#!/bin/sh\n" + body + "\n").toUtf8());
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        return path;
    }

    static QString tools() { return AppTestEnvironment::installFolder() + "/tools"; }

    OVAppInfo* info = nullptr;
};

// The media encoder's answer to its codec probe: 0 with an encoder, 1004
// without (the shell keeps the low byte).
const char* const kAnswersYes = "[ \"$1\" = -c ] && [ \"$2\" = 0 ] && exit 0\nexit 3";
// The caller sees 1004 - 3 * 256 = 236, so a probe has to take any code other than 0 as a no, not
// compare with 1004.
const char* const kAnswersNo = "echo 'Encorda: no encoder found'\nexit 1004";

} // namespace

TEST_F(OVAppInfoTest, NamesAndBuildTexts)
{
    EXPECT_EQ("Orvel Folioset", OVAppInfo::applicationName());
    // QSettings objects made without arguments use these two names to choose their store, so a
    // change here would lose sight of saved preferences.
    EXPECT_EQ("Orvel Technologies", QCoreApplication::organizationName());
    EXPECT_EQ("Orvel Folioset", QCoreApplication::applicationName());
    EXPECT_EQ(std::string("[:built ") + buildDate() + ":]", buildString());
    EXPECT_EQ(QString("Orvel Technologies ") + buildVersionNumber(), OVAppInfo::buildVersion());
    EXPECT_EQ(QString::fromLatin1(applicationVersion()), OVAppInfo::applicationVersion());
    EXPECT_STREQ(BUILD_ID, buildVersion());
    EXPECT_STREQ(BUILD_ID_NUM, buildVersionNumber());
}

TEST_F(OVAppInfoTest, InstallFoldersHangOffTheProgramsFolder)
{
    const QString root = AppTestEnvironment::installFolder();
    EXPECT_EQ(root, info->applicationPath());
    EXPECT_EQ(root + "/tools", info->applicationToolsPath());
    EXPECT_EQ(root + "/plugins", info->applicationPluginsPath());
    EXPECT_EQ(root + "/documentation", info->applicationDocumentationPath());
    EXPECT_EQ(root + "/resources", info->applicationResourcesPath());
    EXPECT_EQ(root + "/supportlibs", info->applicationLibraryPath());
    // libraryPath is a different value from applicationLibraryPath above and is empty here.
    EXPECT_TRUE(info->libraryPath().isEmpty());
    EXPECT_EQ(QString::fromLocal8Bit(qgetenv("HOME")) + "/Desktop", OVAppInfo::desktopPath());

    // Without the hook the running program's own folder is found.
    OVAppInfo::resetCachesForTesting();
    EXPECT_EQ(QCoreApplication::applicationDirPath(), info->applicationPath());
}

TEST_F(OVAppInfoTest, CompiledInResourcesByName)
{
    // An empty path means the resource was not found; the checks here ask only whether there is a
    // path, not what it looks like.
    EXPECT_FALSE(OVAppInfo::pathForResource("splash.png", QString()).isEmpty());
    EXPECT_FALSE(OVAppInfo::pathForResource("folioseticon.png", QString()).isEmpty());
    // Complete suffix "b.png", an image format in capitals, no image at all,
    // a name that is not compiled in.
    for (const char* name : {"a.b.png", "splash.PNG", "notes.txt", "missing.png", "missing.wav", "missing.html"})
        EXPECT_TRUE(OVAppInfo::pathForResource(name, QString()).isEmpty()) << name;

    // The same name lookup serves several types, and a name that is not found gives a null object
    // instead of an error.
    EXPECT_FALSE(OVAppInfo::getResource<QPixmap>("splash.png").isNull());
    EXPECT_FALSE(OVAppInfo::getResource<QIcon>("folioseticon.png").isNull());
    EXPECT_TRUE(OVAppInfo::getResource<QPixmap>("missing.png").isNull());
    const QCursor cursor = OVAppInfo::getResource<QCursor>("folioseticon.png");
    EXPECT_EQ(QPoint(32, 32), cursor.hotSpot());
}

TEST_F(OVAppInfoTest, RecentDirectoryList)
{
    // With no list stored, the home folder stands in as the only entry.
    EXPECT_EQ(QStringList{QDir::homePath()}, OVAppInfo::getRecentDirectoryList());
    EXPECT_EQ(QDir::homePath(), OVAppInfo::getLastBrowsedDirectory());
    {
        // The block ends the settings object before the list is read, so the value has been
        // written out by then.
        QSettings settings;
        settings.setValue("MainWindow/RecentDirectoryList", QStringList());
    }
    // A stored empty list is not the same as no list: it stays empty and the home folder is not
    // put in.
    EXPECT_TRUE(OVAppInfo::getRecentDirectoryList().isEmpty());

    {
        QSettings settings;
        settings.setValue("MainWindow/RecentDirectoryList", QStringList{"/a", "/b", "/c"});
    }
    // A folder already in the list moves to the front and is not entered twice: /a, /b, /c becomes
    // /b, /a, /c.
    OVAppInfo::updateLastBrowsedDirectory("/b");
    EXPECT_EQ((QStringList{"/b", "/a", "/c"}), OVAppInfo::getRecentDirectoryList());
    EXPECT_EQ("/b", OVAppInfo::getLastBrowsedDirectory());

    {
        QSettings settings;
        settings.setValue("MainWindow/RecentDirectoryList", QStringList{"/1", "/2", "/3", "/4", "/5"});
    }
    // A new folder in a list of five pushes out the last one, /5.
    OVAppInfo::updateLastBrowsedDirectory("/new");
    EXPECT_EQ((QStringList{"/new", "/1", "/2", "/3", "/4"}), OVAppInfo::getRecentDirectoryList());

    // One entry is dropped per call, whatever the length.
    {
        QSettings settings;
        settings.setValue("MainWindow/RecentDirectoryList",
                          QStringList{"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"});
    }
    // Eight entries plus /new less one makes eight again; the list is not cut back to five.
    OVAppInfo::updateLastBrowsedDirectory("/new");
    EXPECT_EQ(8, OVAppInfo::getRecentDirectoryList().size());
    EXPECT_EQ("/new", OVAppInfo::getRecentDirectoryList().first());
}

// The order of choice is a stored path that is not empty, then BROWSER, then a search of the
// system.
TEST_F(OVAppInfoTest, BrowserPath)
{
    setenv("BROWSER", "mybrowser", 1);
    EXPECT_EQ("mybrowser", info->browserPath());
    EXPECT_EQ("mybrowser", info->browserPath());
    // A browser taken from the environment is not saved, so it stops counting once the variable is
    // gone.
    EXPECT_FALSE(QSettings().contains("BrowserPath"));
    unsetenv("BROWSER");

    // A stored empty result is searched again.
    QSettings().setValue("BrowserPath", QString());
    // The search depends on the machine, so an exact path is checked only where that file exists.
    // The result is stored in either case.
    const QString found = info->browserPath();
    if (QFile::exists("/usr/bin/sensible-browser")) {
        EXPECT_EQ("/usr/bin/sensible-browser", found);
    }
    EXPECT_TRUE(QSettings().contains("BrowserPath"));
    EXPECT_EQ(found, QSettings().value("BrowserPath").toString());

    info->setBrowserPath("stored-browser");
    setenv("BROWSER", "ignored", 1);
    EXPECT_EQ("stored-browser", info->browserPath());
}

TEST_F(OVAppInfoTest, BoardPreferencesAndWelcomeProgram)
{
    // With nothing stored, the board folder is empty and the welcome program is launched.
    EXPECT_TRUE(info->orvelboardInstallLocation().isEmpty());
    EXPECT_TRUE(info->shouldLaunchWelcomeCenter());
    {
        // The empty application name selects the settings shared by the whole organisation, not
        // those of this program.
        QSettings organisation(OVAppInfo::DefaultOrganizationName, QString());
        organisation.setValue("Software/Orvel Technologies/Orvel Board Drivers/Install Information/Drivers Directory",
                              "/opt/board");
    }
    EXPECT_EQ("/opt/board", info->orvelboardInstallLocation());

    struct Case
    {
        const char* stored;
        bool launch;
    };
    // The stored text is read as a number and only values above 0 launch the program. "yes" is no
    // number and counts as 0.
    for (const Case& c : {Case{"0", false}, Case{"-1", false}, Case{"yes", false}, Case{"1", true}, Case{"2", true}}) {
        {
            QSettings organisation(OVAppInfo::DefaultOrganizationName, QString());
            organisation.setValue("Software/Orvel Technologies/Folioset Software/StartWelcomeCenterOnStart", c.stored);
        }
        EXPECT_EQ(c.launch, info->shouldLaunchWelcomeCenter()) << c.stored;
    }
}

TEST_F(OVAppInfoTest, DesktopTests)
{
    // The variable must have a value: set but empty does not count as KDE.
    setenv("KDE_FULL_SESSION", "", 1);
    EXPECT_FALSE(OVAppInfo::isRunningUnderKDE());
    setenv("KDE_FULL_SESSION", "true", 1);
    EXPECT_TRUE(OVAppInfo::isRunningUnderKDE());
}

TEST_F(OVAppInfoTest, ScreenSnapperIsSoughtOnceAndBlockedInThemeMode)
{
    EXPECT_FALSE(info->canLaunchScreenSnapper());
    EXPECT_TRUE(info->getScreenSnapperPath().isEmpty());

    // The search ran: a tool installed afterwards is not seen.
    writeScript(tools() + "/Screen Snapper", "exit 0");
    EXPECT_FALSE(info->canLaunchScreenSnapper());

    // Dropping the caches is what allows a second search. The info pointer stays usable across the
    // reset.
    OVAppInfo::resetCachesForTesting();
    OVAppInfo::setApplicationPathForTesting(AppTestEnvironment::installFolder());
    EXPECT_TRUE(info->canLaunchScreenSnapper());
    EXPECT_EQ(tools() + "/Screen Snapper", info->getScreenSnapperPath());
    // Theme mode only blocks launching and does not forget the path. Once it is off the answer is
    // yes again, although the file has been removed, because a successful search is kept as well.
    info->inThemeMode = true;
    EXPECT_FALSE(info->canLaunchScreenSnapper());
    QFile::remove(tools() + "/Screen Snapper");
    info->inThemeMode = false;
    EXPECT_TRUE(info->canLaunchScreenSnapper());
}

TEST_F(OVAppInfoTest, LocalizationsFromBothFoldersOnce)
{
    // Only en and fr qualify: en is in both folders but listed once, .hidden.lproj is hidden,
    // Languages lacks the suffix, and de.lproj below is a file, not a folder.
    const QString root = AppTestEnvironment::installFolder();
    for (const char* folder : {"documentation/en.lproj", "resources/en.lproj", "resources/fr.lproj",
                               "resources/.hidden.lproj", "resources/Languages"})
        QDir().mkpath(root + "/" + folder);
    QFile file(root + "/resources/de.lproj");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ((QStringList{"en", "fr"}), info->localizations());
}

TEST_F(OVAppInfoTest, LanguageFolderFromTheLanguageSetup)
{
    const QString root = AppTestEnvironment::root();
    QDir().mkpath(root + "/lang1");
    {
        QSettings setup(QSettings::SystemScope, OVAppInfo::DefaultOrganizationName, "Dudorivo Vevir");
        // This folder does not exist, so the search has to go on to the next key, the one ending
        // in 1.
        setup.setValue("Folioset/LanguagesFolder", root + "/missing");
        setup.setValue("Folioset/LanguagesFolder1", root + "/lang1");
    }
    EXPECT_EQ(root + "/lang1", OVAppInfo::applicationLanguagePath("Folioset"));
    // Kept once found.
    {
        QSettings setup(QSettings::SystemScope, OVAppInfo::DefaultOrganizationName, "Dudorivo Vevir");
        setup.setValue("Folioset/LanguagesFolder1", root + "/other");
    }
    EXPECT_EQ(root + "/lang1", OVAppInfo::applicationLanguagePath("Folioset"));

    // Nothing recorded: the installation's own language folder.
    AppTestEnvironment::clearSettings();
    // Without the reset the folder found above would be returned again, whatever the settings say.
    OVAppInfo::resetCachesForTesting();
    OVAppInfo::setApplicationPathForTesting(AppTestEnvironment::installFolder());
    QDir().mkpath(AppTestEnvironment::installFolder() + "/resources/Languages");
    // The fallback ends in a slash, while a folder taken from the settings is returned as it was
    // recorded.
    EXPECT_EQ(AppTestEnvironment::installFolder() + "/resources/Languages/",
              OVAppInfo::applicationLanguagePath("Folioset"));
}

TEST_F(OVAppInfoTest, EncoderProbes)
{
    writeScript(tools() + "/videoencoder", kAnswersYes);
    writeScript(tools() + "/soundencoder", kAnswersNo);
    // The script says yes only to the arguments -c 0, so codec 1 gets exit code 3 and fails. A
    // program that does not exist is also a no.
    EXPECT_TRUE(info->DoesConverterSupportCodec(tools() + "/videoencoder", 0));
    EXPECT_FALSE(info->DoesConverterSupportCodec(tools() + "/videoencoder", 1));
    EXPECT_FALSE(info->DoesConverterSupportCodec(tools() + "/soundencoder", 0));
    EXPECT_FALSE(info->DoesConverterSupportCodec(tools() + "/absent", 0));

    info->UpdateVideoCapabilities();
    info->UpdateSoundCapabilities();
    // The value has six neighbouring bits set, 22 to 27. The script accepts codec 0 alone, so that
    // one yes is enough for the whole group; sound below uses bits 16 to 18 in the same way.
    EXPECT_EQ(0xfc00000u, info->GetVideoCapabilities());
    EXPECT_EQ(0u, info->GetSoundCapabilities());

    writeScript(tools() + "/soundencoder", kAnswersYes);
    info->UpdateSoundCapabilities();
    EXPECT_EQ(0x70000u, info->GetSoundCapabilities());

    QFile::remove(tools() + "/videoencoder");
    // An update replaces the earlier value instead of adding to it: with the encoder gone, the
    // bits set before are cleared.
    info->UpdateVideoCapabilities();
    EXPECT_EQ(0u, info->GetVideoCapabilities());
}

TEST_F(OVAppInfoTest, ProbeThatHangsIsEnded)
{
    const QString pidFile = AppTestEnvironment::root() + "/probe.pid";
    // The script notes its process number and then exec turns that same process into sleep. Ending
    // the probe therefore ends the sleep too, and the noted number stays the right one to check.
    writeScript(tools() + "/videoencoder", "echo $$ > '" + pidFile + "'\nexec sleep 30");
    // One second is well below the 30 seconds of sleep, so only the timeout can end the probe.
    OVAppInfo::setProbeTimeoutForTesting(1000);
    EXPECT_FALSE(info->DoesConverterSupportCodec(tools() + "/videoencoder", 0));

    QFile file(pidFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const pid_t pid = QString::fromLatin1(file.readAll()).trimmed().toInt();
    // A number that cannot be read becomes 0, and kill with 0 would address the test's own process
    // group.
    ASSERT_GT(pid, 0);
    errno = 0;
    // Signal 0 sends nothing and only asks whether the process exists. ESRCH means it is gone and
    // has been waited for, as a zombie would still be found.
    EXPECT_EQ(-1, ::kill(pid, 0));
    EXPECT_EQ(ESRCH, errno);
}
