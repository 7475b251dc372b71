// The capture tool's launcher entries: which program each starts from the
// board drivers' folder with which arguments, and the look-ups that answer
// what the channel answers for no class name.
#include "CaptureBoardToolsLauncher.h"

#include "IPCChannel.h"
#include "Preference.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace
{

struct Start
{
    std::string program;
    std::vector<std::string> arguments;
};

std::string Utf8(const CAtlString& text)
{
    return CAtlStringA(text.GetString()).GetString();
}

class CaptureBoardToolsLauncherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        {
            QSettings::setPath(format, QSettings::SystemScope, root.path() + "/system");
            QSettings::setPath(format, QSettings::UserScope, root.path() + "/user");
        }
        ASSERT_EQ(0u, WritePreferenceString(0, L"Software\\Orvel Technologies\\Orvel Board Drivers\\Install Information",
                                            L"Drivers Directory", CAtlString(Path("drivers/").toUtf8().constData())));
        ASSERT_EQ(0u, WritePreferenceString(0, L"Software\\Orvel Technologies\\Folioset Software\\Install Information",
                                            L"FoliosetExePath", CAtlString(Path("program").toUtf8().constData())));
        ASSERT_TRUE(QDir().mkpath(Path("drivers/bin")));
        ASSERT_TRUE(QDir().mkpath(Path("program/bin")));
        ::CBoardToolsLauncher::SetStarter([this](const CAtlString& program, const std::vector<CAtlString>& arguments) {
            Start start{Utf8(program), {}};
            for (const CAtlString& argument : arguments)
                start.arguments.push_back(Utf8(argument));
            std::lock_guard<std::mutex> lock(mutex);
            starts.push_back(start);
            return true;
        });
    }
    void TearDown() override { ::CBoardToolsLauncher::SetStarter(::CBoardToolsLauncher::Starter()); }

    QString Path(const QString& relative) const { return root.path() + "/" + relative; }

    QTemporaryDir root;
    std::mutex mutex;
    std::vector<Start> starts;
    capture::CBoardToolsLauncher launcher;
};

} // namespace

TEST_F(CaptureBoardToolsLauncherTest, EntriesStartTheBoardServicesProgramsFromTheDriversFolder)
{
    struct Case
    {
        std::function<int(capture::CBoardToolsLauncher&)> entry;
        const char* program;
        std::vector<std::string> arguments;
    };
    const std::vector<Case> cases = {
        {[](capture::CBoardToolsLauncher& l) { return l.StartTaviGui(L"-a \"b c\"", false); }, "TaviGui", {"-a", "b c"}},
        {[](capture::CBoardToolsLauncher& l) { return l.StartTaviGui(true); }, "TaviGui", {}},
        {[](capture::CBoardToolsLauncher& l) { return l.UninstallTaviService(false); }, "TaviService", {"-uninstall"}},
        {[](capture::CBoardToolsLauncher& l) { return l.InstallTaviService(false); }, "TaviService", {"-install"}},
        {[](capture::CBoardToolsLauncher& l) { return l.StopTaviService(false); }, "TaviService", {"-terminate"}},
        {[](capture::CBoardToolsLauncher& l) { return l.StartTaviService(true); }, "TaviService", {"-start"}},
        {[](capture::CBoardToolsLauncher& l) { return l.StartVistrel(false); }, "Vistrel", {}},
    };
    for (const Case& c : cases)
    {
        starts.clear();
        EXPECT_EQ(0, c.entry(launcher)) << c.program;
        ASSERT_EQ(1u, starts.size()) << c.program;
        EXPECT_EQ(Path("drivers/bin/").toStdString() + c.program, starts[0].program);
        EXPECT_EQ(c.arguments, starts[0].arguments) << c.program;
    }
}

TEST_F(CaptureBoardToolsLauncherTest, TheTableOrientationToolIsNotPartOfThisBuild)
{
    EXPECT_EQ(-1, launcher.StartTableOrient(false));
    EXPECT_EQ(nullptr, launcher.FindTableOrientWindow());
    EXPECT_TRUE(starts.empty());
}

TEST_F(CaptureBoardToolsLauncherTest, LookUpsGoByClassNameOnly)
{
    // Without a class name the channel answers its first row, whatever the title.
    const HWND none = ::FindWindow(nullptr, nullptr);
    ASSERT_NE(nullptr, none);
    EXPECT_EQ(none, launcher.FindTaviGuiWindow());
    EXPECT_EQ(none, launcher.FindTaviServiceWindow());
    // Stopping the program only looks its window up.
    EXPECT_EQ(none, launcher.StopTaviGui());
    EXPECT_TRUE(starts.empty());
}

TEST_F(CaptureBoardToolsLauncherTest, ScreenCurtainIsLookedForInTheMainProductsFolder)
{
    EXPECT_FALSE(launcher.IsScreenCurtainInstalled());
    QFile drivers(Path("drivers/bin/ScreenCurtain"));
    ASSERT_TRUE(drivers.open(QIODevice::WriteOnly));
    drivers.close();
    EXPECT_FALSE(launcher.IsScreenCurtainInstalled());
    QFile program(Path("program/bin/ScreenCurtain"));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.close();
    EXPECT_TRUE(launcher.IsScreenCurtainInstalled());
}
