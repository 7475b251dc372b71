#include "AppTestEnvironment.h"
#include "FSSDKAddons.h"
#include "FoliosetSettings.h"
#include "MainWindow.h"
#include "OVAddonsPanel.h"
#include "OVSidePageDockWidget.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace {

const char kId[] = "com.example.tool";

// One unsigned add-on folder in the folder the settings name, and the
// developer mode as asked.
class AddonsPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTestEnvironment::resetForNewWindow();
        const QString tool = addons.path() + "/tool";
        QDir().mkpath(tool);
        write(tool + "/manifest.xml", QString("<?xml version=\"1.0\"?>\n<manifest><id>%1</id><version>1.0.0</version>"
                                              "<minimum-version>1.0.0</minimum-version><access-level>addon"
                                              "</access-level><content></content></manifest>")
                                          .arg(kId)
                                          .toUtf8());
        write(tool + "/index.html", "<p>tool</p>");
        QSettings().setValue("Software/Orvel Technologies/Folioset Software/Orvel Folioset/Settings/PathAddons",
                             addons.path());
    }

    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    std::unique_ptr<CMainWindow> window(bool developerMode)
    {
        QSettings().setValue(FoliosetSettings::ExtensionDeveloperModeKey, developerMode ? "true" : "false");
        return std::unique_ptr<CMainWindow>(new CMainWindow(nullptr, AppTestEnvironment::quietStartArguments()));
    }

    static QStringList listed(CMainWindow& w)
    {
        QStringList names;
        QListWidget* list = w.sideDock()->addonsPanel()->list();
        for (int row = 0; row < list->count(); ++row)
            names << list->item(row)->text();
        return names;
    }

    QTemporaryDir addons;
};

} // namespace

TEST_F(AddonsPanelTest, InDeveloperModeTheFirstDocumentLoadsTheUnsignedAddonAndTheTabListsIt)
{
    auto w = window(true);
    EXPECT_EQ(QStringList{kId}, listed(*w));
    EXPECT_EQ(0, w->sideDock()->addonsPanel()->list()->currentRow());
    // Served for this document, with the key that names it as the caller.
    CAtlString url;
    ASSERT_TRUE(FSSDK::Addons::GetAddonUrl(CAtlString(kId), url));
    EXPECT_TRUE(QString(url).contains(QString("/addon/%1/index.html?hostkey=").arg(kId))) << QString(url).toStdString();
}

TEST_F(AddonsPanelTest, OutsideDeveloperModeTheUnsignedAddonIsNeitherLoadedNorListed)
{
    auto w = window(false);
    EXPECT_TRUE(listed(*w).isEmpty());
    CAtlString url;
    EXPECT_FALSE(FSSDK::Addons::GetAddonUrl(CAtlString(kId), url));
}
