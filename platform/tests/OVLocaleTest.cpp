#include "LanguageTestSupport.h"
#include "LinuxBoardSettingCache.h"
#include "OVLocale.h"
#include "Preference.h"
#include "QStringsTranslator.h"
#include "ResourceManagerFactory.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

namespace
{

class OVLocaleTest : public ::testing::Test
{
protected:
    OVLocaleTest()
    {
        EnsureApplication();
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }
    ~OVLocaleTest() override
    {
        OVLocale::OverrideLocale(QString());
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        CResourceManagerFactory::FreeResourceManager();
    }

    QString Tr(const char* text) { return QCoreApplication::translate("OVLocaleTest", text); }
    QString Languages() const { return sandbox.LanguagesDir() + QLatin1Char('/'); }

    LanguageSandbox sandbox;
    ScopedEnv noKde{"KDE_FULL_SESSION", nullptr};
};

} // namespace

TEST(OVLocaleText, AdjustString4RTL)
{
    QString page = QStringLiteral("Page (2)");
    EXPECT_TRUE(OVLocale::AdjustString4RTL(page));
    EXPECT_EQ(QStringLiteral("Page (2)\u200E"), page);
    for (const char* unchanged : {"Page", "", "(2) Page"})
    {
        QString text = QString::fromLatin1(unchanged);
        EXPECT_FALSE(OVLocale::AdjustString4RTL(text));
        EXPECT_EQ(QString::fromLatin1(unchanged), text);
    }
}

TEST_F(OVLocaleTest, InstallsTranslatorAndLayoutDirection)
{
    ASSERT_TRUE(sandbox.WriteStrings(QStringLiteral("ar_SA"), QStringLiteral("Folioset"),
                                     QStringLiteral("\"Open\" = \"\u0641\u062A\u062D\";")));
    OVLocale::OverrideLocale(QStringLiteral("ar_SA"));
    EXPECT_TRUE(OVLocale::LoadExplicitTranslator(QStringLiteral("Folioset"), Languages(), qApp, true));
    EXPECT_EQ(Qt::RightToLeft, QGuiApplication::layoutDirection());
    EXPECT_EQ(QStringLiteral("\u0641\u062A\u062D"), Tr("Open"));
    EXPECT_EQ(QStringLiteral("Not translated"), Tr("Not translated"));

    // A listed language without RightToLeft="1" turns the layout back.
    ASSERT_TRUE(QDir().mkpath(sandbox.LanguagesDir() + QStringLiteral("/fr_FR")));
    OVLocale::OverrideLocale(QStringLiteral("fr_FR"));
    EXPECT_TRUE(OVLocale::LoadExplicitTranslator(QStringLiteral("Folioset"), Languages(), qApp, true));
    EXPECT_EQ(Qt::LeftToRight, QGuiApplication::layoutDirection());
    // The folder holds no .strings file: texts stay as they are.
    EXPECT_EQ(QStringLiteral("Open"), Tr("Open"));
}

TEST_F(OVLocaleTest, MissingLanguageFolder)
{
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    OVLocale::OverrideLocale(QStringLiteral("en_GB"));
    EXPECT_TRUE(OVLocale::LoadExplicitTranslator(QStringLiteral("Folioset"), Languages(), qApp, true));
    EXPECT_EQ(Qt::LeftToRight, QGuiApplication::layoutDirection());

    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    OVLocale::OverrideLocale(QStringLiteral("de_DE"));
    EXPECT_FALSE(OVLocale::LoadExplicitTranslator(QStringLiteral("Folioset"), Languages(), qApp, true));
    EXPECT_EQ(Qt::RightToLeft, QGuiApplication::layoutDirection());
}

TEST_F(OVLocaleTest, StoredChoiceOfDudorivoVevir)
{
    sandbox.SetDudorivo(sandbox.DudorivoUserFile(), QStringLiteral("Folioset/LanguageID"), QStringLiteral("407"));
    CORVELLanguageSettingsCache::GetInstance(L"Folioset")->RefreshCurrentUILanguageCache();
    EXPECT_EQ(QStringLiteral("de_DE"), OVLocale::GetCurrentLocaleDirName(true));
    OVLocale::OverrideLocale(QStringLiteral("fr_CA"));
    EXPECT_EQ(QStringLiteral("fr_CA"), OVLocale::GetCurrentLocaleDirName(true));
    EXPECT_EQ(QStringLiteral("fr_CA"), OVLocale::GetCurrentLocaleDirName(false));
    OVLocale::OverrideLocale(QString());

    ASSERT_TRUE(sandbox.WriteStrings(QStringLiteral("de_DE"), QStringLiteral("Folioset"), QStringLiteral("Open = \u00d6ffnen")));
    EXPECT_TRUE(OVLocale::LoadExplicitTranslator(QStringLiteral("Folioset"), Languages(), qApp, true));
    EXPECT_EQ(QStringLiteral("\u00d6ffnen"), Tr("Open"));
}

// At start-up nothing points the readers at the languages folder, so the
// stored id has no code yet: its "%.4X" text goes to the translator, which
// reads it as the id once the languages.xml of that folder is in reach.
TEST_F(OVLocaleTest, AStoredChoiceGetsItsTranslatorWhenOnlyTheLanguagesFolderListsIt)
{
    struct Case
    {
        const char* stored;
        const char* text;
        const char* code;
        const char* translation;
    } cases[] = {
        {"40C", "040C", "fr_FR", "Ouvrir"},
        {"407", "0407", "de_DE", "\u00d6ffnen"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        CLanguageTools::ResetOverrideLanguagesXMLPath();
        OVLocale::ResetOverrideLanguagesXMLPath();
        sandbox.SetDudorivo(sandbox.DudorivoUserFile(), QStringLiteral("Folioset/LanguageID"),
                            QString::fromLatin1(c.stored));
        CORVELLanguageSettingsCache::GetInstance(L"Folioset")->RefreshCurrentUILanguageCache();
        ASSERT_EQ(QString::fromLatin1(c.text), OVLocale::GetCurrentLocaleDirName(true));
        ASSERT_TRUE(sandbox.WriteStrings(QString::fromLatin1(c.code), QStringLiteral("Folioset"),
                                         QStringLiteral("\"Open\" = \"%1\";").arg(QString::fromUtf8(c.translation))));
        EXPECT_TRUE(OVLocale::LoadExplicitTranslator(QStringLiteral("Folioset"), Languages(), qApp, true));
        EXPECT_EQ(QString::fromUtf8(c.translation), Tr("Open"));
    }
}

TEST_F(OVLocaleTest, PerApplicationChoiceComesFromTheUserPreferences)
{
    ASSERT_TRUE(sandbox.WriteStrings(QStringLiteral("fr_FR"), QStringLiteral("Other"), QStringLiteral("\"Open\" = \"Ouvrir\"")));
    ASSERT_TRUE(sandbox.WriteStrings(QStringLiteral("fr_FR"), QStringLiteral("Folioset"), QStringLiteral("\"Open\" = \"Ouvre\"")));
    ASSERT_EQ(0u, WritePreferenceInt(1, L"Software\\Orvel Technologies\\Dudorivo Vevir\\Folioset", L"LanguageID", 1036));

    // A settings file named after the registry hive in the working folder
    // must not be consulted.
    const QString saved = QDir::currentPath();
    const QString cwd = sandbox.Root() + QStringLiteral("/cwd");
    ASSERT_TRUE(WriteBytes(cwd + QStringLiteral("/HKEY_CURRENT_USER\\Software\\Orvel Technologies\\Dudorivo Vevir\\Folioset"),
                           "[General]\nLanguageID=1031\n"));
    ASSERT_TRUE(QDir::setCurrent(cwd));

    QString locale;
    OVLocale::GetLocaleNameForApp(locale, QStringLiteral("Software\\Orvel Technologies\\Dudorivo Vevir\\Folioset"),
                                  QStringLiteral("LanguageID"));
    EXPECT_EQ(QStringLiteral("fr_FR"), locale);

    EXPECT_TRUE(OVLocale::LoadExplicitTranslator(QStringLiteral("Folioset"), Languages(), qApp, "Other"));
    EXPECT_EQ(QStringLiteral("Ouvrir"), Tr("Open"));
    EXPECT_TRUE(OVLocale::LoadExplicitTranslator(QStringLiteral("Folioset"), Languages(), qApp, static_cast<const char*>(nullptr)));
    EXPECT_EQ(QStringLiteral("Ouvre"), Tr("Open"));
    QDir::setCurrent(saved);

    // An id that languages.xml does not list gives no code.
    ASSERT_EQ(0u, WritePreferenceInt(1, L"Software\\Orvel Technologies\\Dudorivo Vevir\\Folioset", L"LanguageID", 9999));
    OVLocale::GetLocaleNameForApp(locale, QStringLiteral("Software\\Orvel Technologies\\Dudorivo Vevir\\Folioset"),
                                  QStringLiteral("LanguageID"));
    EXPECT_EQ(QString(), locale);
}

TEST_F(OVLocaleTest, InstallFoldersFromTheMachinePreferences)
{
    QString path;
    EXPECT_FALSE(OVLocale::GetPathForApp(path, QStringLiteral("Software\\Orvel Technologies\\Folioset Software\\Install Information"),
                                         QStringLiteral("FoliosetExePath")));
    EXPECT_FALSE(OVLocale::LoadTranslator(QStringLiteral("Telmaro"), qApp));
    EXPECT_FALSE(OVLocale::LoadTranslator(eFoliosetToolApps, qApp));
    EXPECT_FALSE(OVLocale::LoadTranslator(static_cast<eOrvelAppGroup>(2), qApp));

    ASSERT_EQ(0u, WritePreferenceString(0, L"Software\\Orvel Technologies\\Folioset Software\\Install Information",
                                        L"FoliosetExePath", CAtlString(sandbox.InstallDir())));
    ASSERT_EQ(0u, WritePreferenceString(0, L"Software\\Orvel Technologies\\Orvel Board Drivers\\Install Information",
                                        L"Drivers Directory", CAtlString(sandbox.InstallDir())));
    EXPECT_TRUE(OVLocale::GetPathForApp(path, QStringLiteral("Software\\Orvel Technologies\\Folioset Software\\Install Information"),
                                        QStringLiteral("FoliosetExePath")));
    EXPECT_EQ(sandbox.InstallDir(), path);

    ASSERT_TRUE(sandbox.WriteStrings(QStringLiteral("de_DE"), QStringLiteral("FoliosetTools"), QStringLiteral("Open = Tools")));
    ASSERT_TRUE(sandbox.WriteStrings(QStringLiteral("de_DE"), QStringLiteral("Telmaro"), QStringLiteral("Open = Board")));
    OVLocale::OverrideLocale(QStringLiteral("de_DE"));
    EXPECT_TRUE(OVLocale::LoadTranslator(eFoliosetToolApps, qApp));
    EXPECT_EQ(QStringLiteral("Tools"), Tr("Open"));
    EXPECT_TRUE(OVLocale::LoadTranslator(eOrvelBoardApps, qApp));
    EXPECT_EQ(QStringLiteral("Board"), Tr("Open"));
}

TEST_F(OVLocaleTest, TranslatorFindsTheLanguagesSubfolder)
{
    // A folder whose name lacks "Languages" is searched for that subfolder.
    ASSERT_TRUE(CopyInto(sandbox.LanguagesDir() + QStringLiteral("/languages.xml"),
                         sandbox.InstallDir() + QStringLiteral("/languages.xml")));
    ASSERT_TRUE(sandbox.WriteStrings(QStringLiteral("de_DE"), QStringLiteral("Folioset"), QStringLiteral("Open = Auf")));
    QStringsTranslator translator;
    EXPECT_FALSE(translator.isEmpty());
    EXPECT_TRUE(translator.load(QStringLiteral("de_DE"), QStringLiteral("Folioset"), sandbox.InstallDir(), QString(), QString()));
    EXPECT_EQ(QStringLiteral("Auf"), translator.translate("any", "Open"));
    EXPECT_EQ(QStringLiteral("Close"), translator.translate("any", "Close"));
    // An unlisted locale has no folder.
    EXPECT_FALSE(translator.load(QStringLiteral("xx_YY"), QStringLiteral("Folioset"), sandbox.InstallDir(), QString(), QString()));
}

TEST_F(OVLocaleTest, QmTranslatorNeedsAPlainLocale)
{
    QTranslator translator;
    EXPECT_FALSE(OVLocale::LoadQmTranslator(translator, QStringLiteral("qt"), sandbox.InstallDir(), QStringLiteral("de_DE")));
    ASSERT_TRUE(WriteBytes(sandbox.Root() + QStringLiteral("/qt_x.qm"), "not a translation"));
    EXPECT_FALSE(OVLocale::LoadQmTranslator(translator, QStringLiteral("qt"), sandbox.InstallDir(), QStringLiteral("../../x")));
}
