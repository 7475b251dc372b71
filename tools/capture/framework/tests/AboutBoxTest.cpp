// The about box over a temporary documentation folder, the online-help
// address and the link labels, offscreen.
#include "AboutBoxDialog.h"
#include "AboutBoxUtil.h"
#include "AboutTabWidget.h"
#include "ClickableUrl.h"

#include "BuildVersion.h"
#include "LinuxBoardSettingCache.h"
#include "LanguageTestSupport.h"
#include "UrlCatcher.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace
{

bool WriteText(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

} // namespace

TEST(AboutBox, TheLicenceTabShowsTheEnglishFileWhenNoOtherIsThere)
{
    EnsureApplication();
    QTemporaryDir folder;
    ASSERT_TRUE(WriteText(folder.filePath(QStringLiteral("en_US/License.txt")), "The licence \xc3\xa4."));
    CAboutBoxDialog dialog(nullptr, QStringLiteral("About"), QStringLiteral("Screen Snapper"),
                           QStringLiteral("Captures the screen."), folder.path());
    QTextEdit* licence = dialog.licensePage()->textView();
    ASSERT_TRUE(licence);
    EXPECT_EQ(QString::fromUtf8("The licence \xc3\xa4."), licence->toPlainText());
    EXPECT_TRUE(licence->isReadOnly());
    // Nothing there for the intellectual property: the view stays empty.
    EXPECT_TRUE(dialog.intellectPage()->textView()->toPlainText().isEmpty());
    EXPECT_EQ(QStringLiteral("Captures the screen."), dialog.descriptionPage()->subtitleLabel()->text());
    QString support = dialog.technicalPage()->subtitleLabel()->text();
    EXPECT_TRUE(support.startsWith(QStringLiteral("Version ") + QString::fromLatin1(buildVersionNumber()) +
                                   QStringLiteral("   ")));
    EXPECT_TRUE(support.endsWith(QString::fromLatin1(buildDate())));
}

TEST(AboutBox, AFrenchUserGetsTheFrenchLicenceOrElseTheEnglishOne)
{
    EnsureApplication();
    LanguageSandbox sandbox;
    {
        QSettings languages(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Orvel Technologies"),
                            QStringLiteral("Dudorivo Vevir"));
        languages.setValue(QStringLiteral("SnapperAboutTest/LanguageID"), QStringLiteral("40c"));
    }
    CORVELLanguageSettingsCache* cache = CORVELLanguageSettingsCache::GetInstance(L"SnapperAboutTest");
    ASSERT_EQ(CAtlString(L"fr_FR"), cache->GetCurrentUserLanguageLocaleCode());

    QTemporaryDir folder;
    ASSERT_TRUE(WriteText(folder.filePath(QStringLiteral("en_US/License.txt")), "English licence"));
    AboutTabWidget english(QString(), nullptr);
    english.setAppInstallPath(folder.path());
    english.licenseSetup(QStringLiteral("About"));
    EXPECT_EQ(QStringLiteral("English licence"), english.textView()->toPlainText());

    ASSERT_TRUE(WriteText(folder.filePath(QStringLiteral("fr_FR/License.txt")), "Licence fran\xc3\xa7" "aise"));
    AboutTabWidget french(QString(), nullptr);
    french.setAppInstallPath(folder.path());
    french.licenseSetup(QStringLiteral("About"));
    EXPECT_EQ(QString::fromUtf8("Licence fran\xc3\xa7" "aise"), french.textView()->toPlainText());
    // Later pages of this process go back to the main product's language.
    CORVELLanguageSettingsCache::GetInstance(L"Folioset");
}

TEST(AboutBox, TheMainProductsFolderHasItsOwnNotices)
{
    EnsureApplication();
    QTemporaryDir root;
    const struct {
        const char* folder;
        const char* expected;
    } cases[] = {{"Folioset/documentation", "product notices"}, {"Drivers/documentation", "driver notices"}};
    for (const auto& c : cases) {
        QString path = root.filePath(QString::fromLatin1(c.folder));
        ASSERT_TRUE(WriteText(path + QStringLiteral("/en_US/IntellectualProperty.txt"), "product notices"));
        ASSERT_TRUE(WriteText(path + QStringLiteral("/en_US/DriversIntellectualProperty.txt"), "driver notices"));
        CAboutBoxDialog dialog(nullptr, QStringLiteral("About"), QStringLiteral("Screen Snapper"), QString(), path);
        EXPECT_EQ(QString::fromLatin1(c.expected), dialog.intellectPage()->textView()->toPlainText()) << c.folder;
    }
}

TEST(AboutBox, AHiddenTabComesBackAtItsPlace)
{
    EnsureApplication();
    CAboutBoxDialog dialog(nullptr, QStringLiteral("About"), QStringLiteral("Screen Snapper"), QString(), QString());
    QTabWidget* tabs = dialog.tabWidget();
    ASSERT_EQ(4, tabs->count());
    dialog.setLicenseTabVisible(false);
    EXPECT_EQ(3, tabs->count());
    EXPECT_EQ(-1, tabs->indexOf(dialog.licensePage()));
    dialog.setLicenseTabVisible(true);
    dialog.setLicenseTabVisible(true);
    EXPECT_EQ(4, tabs->count());
    EXPECT_EQ(1, tabs->indexOf(dialog.licensePage()));
    EXPECT_EQ(QStringLiteral("License"), tabs->tabText(1));
}

TEST(AboutBox, ClosingWithOkIsNotAnAcceptance)
{
    QCoreApplication* application = EnsureApplication();
    QTimer::singleShot(0, application, [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (CAboutBoxDialog* dialog = qobject_cast<CAboutBoxDialog*>(widget))
                if (dialog->isVisible())
                    dialog->okButton()->click();
    });
    EXPECT_FALSE(CAboutBoxQt::LaunchAboutBox(nullptr, QStringLiteral("About"), QStringLiteral("Screen Snapper"),
                                             QString(), QString()));
}

TEST(OnlineHelp, TheAddressNamesTheLanguageVersionAndTopic)
{
    EnsureApplication();
    UrlCatcher catcher;
    EXPECT_TRUE(DisplayHelp(CAtlString(), 0, 0, CAtlString()));
    EXPECT_TRUE(DisplayHelp(L"capture", 0, 0, CAtlString()));
    ASSERT_EQ(2, catcher.opened.size());
    EXPECT_EQ(QStringLiteral("http://help.orveltech.com/english/linux/help/folioset/11_0_0/index.htm"),
              catcher.opened[0].toString());
    EXPECT_TRUE(catcher.opened[1].toString().endsWith(QStringLiteral("index.htm#capture")));
    EXPECT_TRUE(DisplayFoliosetTutorial(0, 0));
}

TEST(LinkLabel, AddressesWithoutTheirSchemeGetIt)
{
    EnsureApplication();
    const struct {
        const char* text;
        const char* web;
        const char* mail;
    } cases[] = {
        {"www.orveltech.com", "http://www.orveltech.com", "mailto:www.orveltech.com"},
        {"HTTP://x.org", "HTTP://x.org", "mailto:HTTP://x.org"},
        {"mailto:help@x.org", "http://mailto:help@x.org", "mailto:help@x.org"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QString::fromLatin1(c.web), QClickableUrl::WebAddress(QString::fromLatin1(c.text))) << c.text;
        EXPECT_EQ(QString::fromLatin1(c.mail), QClickableUrl::MailAddress(QString::fromLatin1(c.text))) << c.text;
    }
    UrlCatcher catcher;
    QClickableUrl label;
    label.setText(QStringLiteral("help@x.org"));
    label.emailLinkClicked();
    label.setText(QString());
    label.weblinkclicked();
    ASSERT_EQ(1, catcher.opened.size());
    EXPECT_EQ(QStringLiteral("mailto:help@x.org"), catcher.opened[0].toString());
}

#include "AboutBoxTest.moc"
