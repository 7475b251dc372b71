// The capture tool's translator loading: install folder and language read
// from the shared settings files (both scopes in a temporary folder), the
// ".strings" file required, exact look-ups, and hexadecimal language ids.
#include "CaptureStringsTranslator.h"
#include "CaptureTranslatorLoader.h"

#include "LanguageTestSupport.h"
#include "Preference.h"
#include "ResourceManagerFactory.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>

namespace
{

// GoogleTest builds a fresh fixture for each test, so settings and files start out empty apart
// from what the constructor writes. A test then sets an install path, stores a language, writes a
// ".strings" file and only afterwards calls the loader, since the loader is judged by what it
// finds at that moment.
class CaptureTranslatorTest : public ::testing::Test
{
protected:
    CaptureTranslatorTest()
    {
        // Must come first: App() casts the application instance without checking it, and both
        // translation and layout direction need one.
        EnsureApplication();
        // The languages list that every reader finds through the language
        // set-up's "Path".
        CopyInto(LocalisationTestData() + QStringLiteral("/Languages/languages.xml"),
                 ToolDir() + QStringLiteral("/Languages/languages.xml"));
        QSettings tool(QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("Orvel Technologies"),
                       QStringLiteral("Dudorivo Vevir"));
        tool.setValue(QStringLiteral("Path"), ToolDir());
        // The resource manager's own reader of the list looks in the
        // preference tree.
        WritePreferenceString(PREFERENCE_SCOPE_SYSTEM, L"Software\\Orvel Technologies\\Dudorivo Vevir", L"Path",
                              CAtlString(ToolDir()));
    }
    ~CaptureTranslatorTest() override
    {
        // The locale override, the layout direction and the resource manager outlive the fixture
        // object, so they are put back here; otherwise the override to "ar_SA" in one test would
        // decide the language of the next. The body runs before the members are destroyed, so the
        // sandbox still exists at this point.
        OVLocale::OverrideLocale(QString());
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        CResourceManagerFactory::FreeResourceManager();
    }

    QString ToolDir() const { return sandbox.Root() + QStringLiteral("/languagetool"); }
    QString InstallDir() const { return sandbox.Root() + QStringLiteral("/install"); }
    QApplication& App() { return *static_cast<QApplication*>(QCoreApplication::instance()); }
    // Translates through the application as a program would. When no installed translator knows
    // the text, Qt hands back the source text, so a miss shows up as the unchanged English.
    QString Tr(const char* text) { return QCoreApplication::translate("CaptureTranslatorTest", text); }

    // Stores the folder for all users under "Software/<key>". The application name is null, which
    // makes QSettings use the organisation's own file rather than one for a program. The store is
    // a local, so its destructor writes the value out before the test goes on.
    void SetInstallPath(const char* key, const QString& folder)
    {
        QSettings store(QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("Orvel Technologies"),
                        QString());
        store.setValue(QStringLiteral("Software/") + QLatin1String(key), folder);
    }
    // Stores the choice per user as "<productKey>/LanguageId". The id is text holding hexadecimal
    // digits, so French is "040c" and not the number 1036.
    void SetLanguage(const QString& productKey, const QString& id)
    {
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Orvel Technologies"),
                        QStringLiteral("Dudorivo Vevir"));
        store.setValue(productKey + QStringLiteral("/LanguageId"), id);
    }
    // Writes <folder>/<code>/<product>.strings as little-endian UTF-16 with a byte order mark.
    // Callers assert the result, so a file that could not be written stops the test at its set-up
    // instead of looking like a loader that found nothing.
    bool WriteStrings(const QString& folder, const QString& code, const QString& product, const QString& text)
    {
        return WriteBytes(folder + QLatin1Char('/') + code + QLatin1Char('/') + product + QStringLiteral(".strings"),
                          EncodeUtf16(text, Utf16Form::LittleEndianMark));
    }

    // Declared ahead of the environment guard, so it is built first and destroyed last; the
    // constructor body already relies on it through ToolDir().
    SettingsSandbox sandbox;
    ScopedEnv noKde{"KDE_FULL_SESSION", nullptr};
};

} // namespace

TEST_F(CaptureTranslatorTest, ToolsTranslationsComeFromTheInstallFoldersLanguages)
{
    SetInstallPath(capture::kFoliosetInstallKey, InstallDir());
    // The main product's choice counts, whatever the product name.
    SetLanguage(QStringLiteral("Folioset"), QStringLiteral("040c"));
    SetLanguage(QStringLiteral("Orvel Board"), QStringLiteral("0407"));
    const QString languages = InstallDir() + QStringLiteral("/Languages");
    ASSERT_TRUE(WriteStrings(languages, QStringLiteral("fr_FR"), QStringLiteral("FoliosetTools"),
                             QStringLiteral("\"Open\" = \"Ouvrir\";\n\"<b>\" = \"<gras>\";")));
    ASSERT_TRUE(WriteStrings(languages, QStringLiteral("de_DE"), QStringLiteral("FoliosetTools"),
                             QStringLiteral("\"Open\" = \"\u00d6ffnen\";")));

    EXPECT_EQ(1, capture::LoadTranslator(eFoliosetToolApps, App(), L"FoliosetTools"));
    EXPECT_EQ(QStringLiteral("Ouvrir"), Tr("Open"));
    // A text without an entry comes back unchanged, even though a translator is installed.
    EXPECT_EQ(QStringLiteral("Not listed"), Tr("Not listed"));
    // Only the text as given is looked up, not its unescaped form.
    EXPECT_EQ(QStringLiteral("<gras>"), Tr("<b>"));
    EXPECT_EQ(QStringLiteral("&lt;b&gt;"), Tr("&lt;b&gt;"));
}

TEST_F(CaptureTranslatorTest, AnEmptyProductIsTheMainProductInItsResourcesFolder)
{
    SetInstallPath(capture::kFoliosetInstallKey, InstallDir());
    SetLanguage(QStringLiteral("Folioset"), QStringLiteral("0407"));
    // A decoy in the folder that named products use. With an empty product name it must not be
    // picked up, so the first load returns 0.
    ASSERT_TRUE(WriteStrings(InstallDir() + QStringLiteral("/Languages"), QStringLiteral("de_DE"),
                             QStringLiteral("Folioset"), QStringLiteral("\"Open\" = \"Falsch\";")));
    EXPECT_EQ(0, capture::LoadTranslator(eFoliosetToolApps, App(), CAtlString()));

    ASSERT_TRUE(WriteStrings(InstallDir() + QStringLiteral("/bin/Folioset/resources/Languages"),
                             QStringLiteral("de_DE"), QStringLiteral("Folioset"),
                             QStringLiteral("\"Open\" = \"\u00d6ffnen\";")));
    EXPECT_EQ(1, capture::LoadTranslator(eFoliosetToolApps, App(), CAtlString()));
    EXPECT_EQ(QStringLiteral("\u00d6ffnen"), Tr("Open"));
}

TEST_F(CaptureTranslatorTest, BoardSoftwareGroupAndUnknownGroups)
{
    // The two groups have separate install folders. Both get a file of the same product name and
    // language, differing only in the text, so the translation tells which install key was
    // followed.
    const QString drivers = sandbox.Root() + QStringLiteral("/drivers");
    SetInstallPath(capture::kBoardDriversInstallKey, drivers);
    SetInstallPath(capture::kFoliosetInstallKey, InstallDir());
    SetLanguage(QStringLiteral("Orvel Board"), QStringLiteral("0407"));
    SetLanguage(QStringLiteral("Folioset"), QStringLiteral("0407"));
    ASSERT_TRUE(WriteStrings(drivers + QStringLiteral("/Languages"), QStringLiteral("de_DE"),
                             QString::fromLatin1(capture::kBoardSoftwareProduct), QStringLiteral("Open = Brett")));
    ASSERT_TRUE(WriteStrings(InstallDir() + QStringLiteral("/Languages"), QStringLiteral("de_DE"),
                             QString::fromLatin1(capture::kBoardSoftwareProduct), QStringLiteral("Open = Falsch")));

    EXPECT_EQ(1, capture::LoadTranslator(eOrvelBoardApps, App(), CAtlString()));
    EXPECT_EQ(QStringLiteral("Brett"), Tr("Open"));
    // Everything a load needs is present here, including a full product name, so the 0 can only
    // come from the group value.
    for (int group : {2, -1})
        EXPECT_EQ(0, capture::LoadTranslator(static_cast<eOrvelAppGroup>(group), App(),
                                             CAtlString(capture::kBoardSoftwareProduct)));
}

TEST_F(CaptureTranslatorTest, TheStringsFileMustExistAndHoldSomething)
{
    // Install folder and language are valid from the start, which leaves the ".strings" file as
    // the only thing that can make the first two loads fail.
    SetInstallPath(capture::kFoliosetInstallKey, InstallDir());
    SetLanguage(QStringLiteral("Folioset"), QStringLiteral("040c"));
    const QString folder = InstallDir() + QStringLiteral("/Languages/fr_FR");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The language's folder alone is not enough.
    EXPECT_EQ(0, capture::LoadTranslator(eFoliosetToolApps, App(), L"FoliosetTools"));
    // The file now exists but has no bytes, and that counts as nothing to load, just like a
    // missing file.
    ASSERT_TRUE(WriteBytes(folder + QStringLiteral("/FoliosetTools.strings"), QByteArray()));
    EXPECT_EQ(0, capture::LoadTranslator(eFoliosetToolApps, App(), L"FoliosetTools"));
    // No install folder at all: nothing to find.
    SetInstallPath(capture::kFoliosetInstallKey, QString());
    EXPECT_EQ(0, capture::LoadTranslator(eFoliosetToolApps, App(), L"FoliosetTools"));
}

TEST_F(CaptureTranslatorTest, OverrideAndSystemLocaleStandInForTheChosenLanguage)
{
    SetInstallPath(capture::kFoliosetInstallKey, InstallDir());
    const QString languages = InstallDir() + QStringLiteral("/Languages");
    ASSERT_TRUE(WriteStrings(languages, QStringLiteral("fr_FR"), QStringLiteral("FoliosetTools"), QStringLiteral("Open = Ouvrir")));
    ASSERT_TRUE(WriteStrings(languages, QStringLiteral("ar_SA"), QStringLiteral("FoliosetTools"), QStringLiteral("Open = Iftah")));

    // The override wins over a chosen language.
    SetLanguage(QStringLiteral("Folioset"), QStringLiteral("040c"));
    // The stored choice is still French and its file exists, so "Iftah" can only come from the
    // override.
    OVLocale::OverrideLocale(QStringLiteral("ar_SA"));
    EXPECT_EQ(1, capture::LoadTranslator(eFoliosetToolApps, App(), L"FoliosetTools"));
    EXPECT_EQ(QStringLiteral("Iftah"), Tr("Open"));
    // Cleared before the next part, because an override would hide the stored choice and the
    // system locale alike.
    OVLocale::OverrideLocale(QString());

    // No choice, a choice of 0 or an unreadable one: the system locale.
    QString system;
    // The system locale depends on the machine running the test, so its file is written under
    // whatever code is reported. If that is "fr_FR", the French file from above is simply
    // replaced, which does no harm as French is no longer chosen.
    ASSERT_TRUE(OVLocale::GetSystemLocale(system));
    ASSERT_FALSE(system.isEmpty());
    ASSERT_TRUE(WriteStrings(languages, system, QStringLiteral("FoliosetTools"), QStringLiteral("Open = System")));
    // None of these texts yields a usable id: the hexadecimal reading gives 0 for the empty text,
    // for "0" and for "zz".
    for (const char* id : {"", "0", "zz"})
    {
        SetLanguage(QStringLiteral("Folioset"), QString::fromLatin1(id));
        // Dropped in every round, so that no round leans on a resource manager set up under the
        // previous choice.
        CResourceManagerFactory::FreeResourceManager();
        const int installed = capture::LoadTranslator(eFoliosetToolApps, App(), L"FoliosetTools");
        // A system locale that the list does not carry has no id to load by.
        if (capture::GetLangId(CAtlString(system)) == 0)
            EXPECT_EQ(0, installed) << id;
        else
            EXPECT_EQ(QStringLiteral("System"), Tr("Open")) << id;
    }
}

TEST_F(CaptureTranslatorTest, LanguageIdsOfCodesAndHexadecimalText)
{
    // The ids come from the languages list that the constructor copied into place; 0 is the answer
    // for a code without one.
    EXPECT_EQ(0x040c, capture::GetLangId(L"fr_FR"));
    EXPECT_EQ(0x0804, capture::GetLangId(L"zh_Hans_CN"));
    EXPECT_EQ(0, capture::GetLangId(L"xx_XX"));
    // An entry without an id.
    EXPECT_EQ(0, capture::GetLangId(L"nl_NL"));

    struct Case
    {
        const wchar_t* text;
        int id;
    };
    // Digits are read up to the first character that is not hexadecimal, in either case. "0409"
    // gives 4 * 256 + 9 = 1033, "04g9" stops at the "g" and gives 4, "fF" gives 15 * 16 + 15 =
    // 255, and "zz" has no leading digit and gives 0.
    const Case cases[] = {{L"0409", 1033}, {L"04g9", 4}, {L"zz", 0}, {L"", 0}, {L"0C0c", 0x0c0c}, {L"fF", 255}};
    for (const Case& c : cases)
        EXPECT_EQ(c.id, capture::AsciiHexToLangID(c.text)) << QString::fromWCharArray(c.text).toStdString();
    EXPECT_EQ(0, capture::AsciiHexToLangID(nullptr));
}

TEST_F(CaptureTranslatorTest, CarriedLocaleOperations)
{
    QString system;
    // Read before the override is set, to have the plain system value for comparison.
    OVLocale::GetSystemLocale(system);
    OVLocale::OverrideLocale(QStringLiteral("ar_SA"));
    // The OVLocale inside the capture namespace is separate from the global one: it answers with
    // the system locale, heeding neither the override just set nor its argument.
    EXPECT_EQ(system, capture::OVLocale::GetCurrentLocaleDirName(QStringLiteral("ignored")));

    const QString key = QStringLiteral("Software\\Orvel Technologies\\Folioset");
    // Without a "LanguagesFolder" nothing is loaded.
    EXPECT_EQ(0, capture::OVLocale::LoadExplicitTranslator(key, QString(), QStringLiteral("Folioset"), App()));

    // The per-user value stands in for a missing machine-wide one.
    const QString languages = InstallDir() + QStringLiteral("/Languages/");
    // Written in the user scope only, so the look-up below has to go past the machine-wide scope
    // to succeed. A return of 0 means the value was stored.
    ASSERT_EQ(0u, WritePreferenceString(PREFERENCE_SCOPE_USER, CAtlString(key), L"LanguagesFolder", CAtlString(languages)));
    QString folder;
    EXPECT_TRUE(capture::OVLocale::GetPathForApp(folder, key, QStringLiteral("LanguagesFolder")));
    EXPECT_EQ(languages, folder);
}

TEST_F(CaptureTranslatorTest, AFolderThatIsNotALanguagesFolderIsLookedInForOne)
{
    const QString install = InstallDir() + QStringLiteral("/tools/");
    ASSERT_TRUE(WriteStrings(install + QStringLiteral("Languages"), QStringLiteral("fr_FR"), QStringLiteral("Tools"),
                             QStringLiteral("Open = Ouvrir")));
    // The translator is used directly, without being installed in the application. The same object
    // is loaded twice, and the second load must replace the entries of the first.
    capture::QStringsTranslator translator;
    EXPECT_TRUE(translator.load(QStringLiteral("fr_FR"), QStringLiteral("Tools"), install, QString(), QString()));
    // The context is arbitrary: entries in a ".strings" file carry none, so only the source text
    // decides.
    EXPECT_EQ(QStringLiteral("Ouvrir"), translator.translate("ctx", "Open"));
    // A folder named "languages" in any case is taken as it is.
    ASSERT_TRUE(WriteStrings(InstallDir() + QStringLiteral("/LANGUAGES"), QStringLiteral("fr_FR"),
                             QStringLiteral("Tools"), QStringLiteral("Open = Direct")));
    // There is no "Languages" folder below this one, so the load succeeds only if the folder
    // itself is accepted.
    EXPECT_TRUE(translator.load(QStringLiteral("fr_FR"), QStringLiteral("Tools"), InstallDir() + QStringLiteral("/LANGUAGES/"),
                                QString(), QString()));
    EXPECT_EQ(QStringLiteral("Direct"), translator.translate("ctx", "Open"));
    // A code the list does not carry has no language to load.
    EXPECT_FALSE(translator.load(QStringLiteral("xx_XX"), QStringLiteral("Tools"), install, QString(), QString()));
}
