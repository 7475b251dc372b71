/*
 * Checks the two readers of languages.xml, CLanguageTools and OVLocale, together with the
 * supported-locale fallback, on a temporary install. Tests write XML, preferences or settings
 * files first and then query static functions, so the results depend on what is on disk and on
 * process-wide overrides at that moment. The sandbox points both readers at its own file; tests of
 * the search for that file reset the override first. The readers differ on purpose in the
 * expectations, above all on duplicates, misses and override folders without a file.
 */
#include "LanguageTestSupport.h"
#include "LinuxLanguageTools.h"
#include "OVLocale.h"
#include "Preference.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTimer>
#include <QWidget>

#include <tinyxml.h>

#include <functional>

namespace
{

QString Q(const CAtlString& text)
{
    return text;
}

class LanguageToolsTest : public ::testing::Test
{
protected:
    LanguageSandbox sandbox;
    // Hides a KDE session of the machine running the tests, whose own language setting could
    // otherwise decide the system language. The KDE test sets the variable again in a narrower
    // scope.
    ScopedEnv noKde{"KDE_FULL_SESSION", nullptr};
};

} // namespace

TEST_F(LanguageToolsTest, LooksUpIdsCodesAndNames)
{
    EXPECT_EQ(QStringLiteral("en_US"), Q(CLanguageTools::GetLocaleName(1033)));
    // An unlisted id comes back as four upper-case hexadecimal digits: 1234 is 0x04D2.
    EXPECT_EQ(QStringLiteral("04D2"), Q(CLanguageTools::GetLocaleName(1234)));
    // "040c" in the file matches the upper-case "040C" of the lookup.
    EXPECT_EQ(QStringLiteral("fr_FR"), Q(CLanguageTools::GetLocaleName(1036)));
    // The flag chooses the native name when true and the English name when false.
    EXPECT_EQ(QStringLiteral("Deutsch"), Q(CLanguageTools::GetLangDescription(1031, true)));
    EXPECT_EQ(QStringLiteral("German"), Q(CLanguageTools::GetLangDescription(1031, false)));
    EXPECT_EQ(QStringLiteral("0C04"), Q(CLanguageTools::GetLangDescription(3076, true)));
    // Codes are compared without regard to case, and the ID is returned as the file spells it,
    // here in lower case.
    EXPECT_EQ(QStringLiteral("040c"), Q(CLanguageTools::GetLangCode(L"FR_fr")));
    EXPECT_EQ(QStringLiteral("zz_ZZ"), Q(CLanguageTools::GetLangCode(L"zz_ZZ")));

    EXPECT_EQ(1033u, CLanguageTools::GetLangId(L"en_US"));
    EXPECT_EQ(1036u, CLanguageTools::GetLangId(L"fr_FR"));
    // Zero means not found: the code is neither listed nor readable as hexadecimal.
    EXPECT_EQ(0u, CLanguageTools::GetLangId(L"xx_YY"));
    // An unlisted code that reads as hexadecimal is read as its number.
    EXPECT_EQ(0xDEu, CLanguageTools::GetLangId(L"de"));
    EXPECT_EQ(1036u, CLanguageTools::GetLangId(L"040C"));
}

TEST_F(LanguageToolsTest, TheTwoReadersDifferInWhichDuplicateWins)
{
    // The file lists de_AT twice. CLanguageTools takes the last entry and OVLocale the first, so
    // swapping one reader for the other can change results.
    EXPECT_EQ(QStringLiteral("German (Austria) second"),
              Q(CLanguageTools::GetAttributeFromLanguagesXML(L"de_AT", L"Code", L"EnglishName")));
    EXPECT_EQ(QStringLiteral("German (Austria) first"),
              OVLocale::GetAttributeFromLanguagesXML(QStringLiteral("de_AT"), QStringLiteral("Code"),
                                                     QStringLiteral("EnglishName")));
    // No match: the key itself, resp. the empty text.
    EXPECT_EQ(QStringLiteral("xx_YY"), Q(CLanguageTools::GetAttributeFromLanguagesXML(L"xx_YY", L"Code", L"ID")));
    EXPECT_EQ(QString(), OVLocale::GetAttributeFromLanguagesXML(QStringLiteral("xx_YY"), QStringLiteral("Code"),
                                                                QStringLiteral("ID")));
    // The numeric overload looks the language up by its ID attribute; 1025 is 0x0401, Arabic.
    EXPECT_EQ(QStringLiteral("1"), OVLocale::GetAttributeFromLanguagesXML(1025, QStringLiteral("RightToLeft")));
}

TEST_F(LanguageToolsTest, UnreadableFileGivesTheKey)
{
    // An empty file, a tag that is cut off, and a declaration without a root element.
    for (const char* content : {"", "<LanguagePacks><Language ID=", "<?xml version=\"1.0\"?>"})
    {
        ASSERT_TRUE(WriteBytes(sandbox.LanguagesDir() + QStringLiteral("/languages.xml"), content));
        EXPECT_EQ(QStringLiteral("0409"), Q(CLanguageTools::GetLocaleName(1033))) << content;
        // OVLocale returns the key when the file cannot be read, though it returns empty text when
        // a readable file has no match.
        EXPECT_EQ(QStringLiteral("en_US"), OVLocale::GetAttributeFromLanguagesXML(
                                               QStringLiteral("en_US"), QStringLiteral("Code"), QStringLiteral("ID")))
            << content;
    }
}

TEST_F(LanguageToolsTest, LanguagesXmlInTheWorkingFolderIsNeverRead)
{
    // With both overrides gone the readers have to search for the file on their own, which is the
    // situation under test.
    CLanguageTools::ResetOverrideLanguagesXMLPath();
    OVLocale::ResetOverrideLanguagesXMLPath();
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(CopyInto(LocalisationTestData() + QStringLiteral("/Languages/languages.xml"),
                         sandbox.Root() + QStringLiteral("/cwd/languages.xml")));
    ASSERT_TRUE(QDir::setCurrent(sandbox.Root() + QStringLiteral("/cwd")));
    // If the copy in the working folder had been read, the result would be en_US instead of the
    // hexadecimal fallback.
    EXPECT_EQ(QStringLiteral("0409"), Q(CLanguageTools::GetLocaleName(1033)));
    EXPECT_EQ(QStringLiteral("0409"),
              OVLocale::GetAttributeFromLanguagesXML(QStringLiteral("0409"), QStringLiteral("ID"), QStringLiteral("Code")));
    // The working folder belongs to the whole process, so later tests would inherit it if it were
    // not put back.
    QDir::setCurrent(saved);
}

TEST_F(LanguageToolsTest, MasterFileComesFromTheInstallPreferences)
{
    CLanguageTools::ResetOverrideLanguagesXMLPath();
    // With no override and no preference written, no file is found and the path is empty.
    EXPECT_EQ(QString(), Q(CLanguageTools::GetMasterLanguagesXMLFile()));

    // The first preference names a folder without the file: the second wins.
    ASSERT_EQ(0u, WritePreferenceString(0, L"Software\\Orvel Technologies\\Dudorivo Vevir", L"Path",
                                        CAtlString(sandbox.Root())));
    ASSERT_EQ(0u, WritePreferenceString(0, L"Software\\Orvel Technologies\\Folioset Software\\Install Information",
                                        L"FoliosetExePath", CAtlString(sandbox.InstallDir())));
    // The preference holds the install folder; the reader adds Languages/languages.xml to it.
    EXPECT_EQ(sandbox.LanguagesDir() + QStringLiteral("/languages.xml"), Q(CLanguageTools::GetMasterLanguagesXMLFile()));
    EXPECT_EQ(QStringLiteral("en_GB"), Q(CLanguageTools::GetLocaleName(2057)));

    // The override is taken without checking that the file exists.
    CLanguageTools::OverrideLanguagesXMLPath(L"/nowhere");
    EXPECT_EQ(QStringLiteral("/nowhere/languages.xml"), Q(CLanguageTools::GetMasterLanguagesXMLFile()));
}

TEST_F(LanguageToolsTest, LocaleUnitFindsTheFileThroughDudorivoVevir)
{
    OVLocale::ResetOverrideLanguagesXMLPath();
    EXPECT_EQ(QString(), OVLocale::GetMasterLanguagesXMLFile());

    // This key names the folder that directly holds languages.xml, unlike Path further down, which
    // names the folder above Languages.
    sandbox.SetDudorivo(sandbox.DudorivoSystemFile(), QStringLiteral("Orvel Board/LanguagesFolder"), sandbox.LanguagesDir());
    EXPECT_EQ(sandbox.LanguagesDir() + QStringLiteral("/languages.xml"), OVLocale::GetMasterLanguagesXMLFile());

    const QString other = sandbox.Root() + QStringLiteral("/other");
    ASSERT_TRUE(CopyInto(sandbox.LanguagesDir() + QStringLiteral("/languages.xml"),
                         other + QStringLiteral("/Languages/languages.xml")));
    // Both keys are set from here on and each leads to an existing file, so the result shows that
    // Path is tried first.
    sandbox.SetDudorivo(sandbox.DudorivoSystemFile(), QStringLiteral("Path"), other);
    EXPECT_EQ(other + QStringLiteral("/Languages/languages.xml"), OVLocale::GetMasterLanguagesXMLFile());

    // An override folder without the file is passed over.
    OVLocale::OverrideLanguagesXMLPath(CAtlString(sandbox.Root()));
    // CLanguageTools would have returned the override path unchecked; OVLocale goes on to the
    // settings.
    EXPECT_EQ(other + QStringLiteral("/Languages/languages.xml"), OVLocale::GetMasterLanguagesXMLFile());
}

TEST(LanguageToolsStatic, AsciiHexToLangID)
{
    struct Case
    {
        // Zero is the answer for any text that is not entirely hexadecimal digits, including a
        // "0x" prefix or an inner space. Leading zeros are optional, so "0409" and "409" both give
        // 1033.
        const wchar_t* text;
        DWORD id;
    } cases[] = {{L"0409", 1033}, {L"409", 1033}, {L"040c", 1036}, {L"0C0C", 3084},
                 {L"04 09", 0},   {L"", 0},       {L"0x409", 0},   {L"40g", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.id, CLanguageTools::AsciiHexToLangID(c.text)) << Q(CAtlString(c.text)).toStdString();
}

TEST_F(LanguageToolsTest, ICULocales)
{
    EXPECT_EQ(QStringLiteral("hr_HR"), Q(CLanguageTools::GetLocaleID4ICU(1050)));
    // From here no file can be read, so the table shows the answers that do not depend on it. 1050
    // drops from hr_HR to its hexadecimal text 041A, while 26, Croatian without a region, still
    // gives hr_HR.
    CLanguageTools::OverrideLanguagesXMLPath(L"/nowhere");
    const struct
    {
        DWORD id;
        const char* locale;
    } cases[] = {{2052, "zh_Hans_CN"}, {4105, "en_US"}, {9, "en_US"},   {2057, "en_GB"}, {62, "ms"},
                 {16442, "ca_ES"},    {26, "hr_HR"},   {1050, "041A"}, {3076, "0C04"}};
    for (const auto& c : cases)
        EXPECT_EQ(QString::fromLatin1(c.locale), Q(CLanguageTools::GetLocaleID4ICU(c.id))) << c.id;
}

TEST_F(LanguageToolsTest, SystemLanguageFromTheStoredChoice)
{
    // The stored text is read as hexadecimal, so "40C" is 1036. Text that is no number, zero and a
    // negative value all give the default 4105.
    struct Case
    {
        const char* stored;
        DWORD id;
    } cases[] = {{"40C", 1036}, {"407", 1031}, {"xyz", 4105}, {"0", 4105}, {"-5", 4105}};
    for (const Case& c : cases)
    {
        sandbox.SetDudorivo(sandbox.DudorivoUserFile(), QStringLiteral("Folioset/LanguageId"), QString::fromLatin1(c.stored));
        EXPECT_EQ(c.id, CLanguageTools::GetSystemLanguageID()) << c.stored;
    }
    // The application's own names are put back afterwards.
    EXPECT_EQ(QStringLiteral("Orvel Folioset"), QCoreApplication::applicationName());
    EXPECT_EQ(QStringLiteral("Orvel Technologies"), QCoreApplication::organizationName());
}

TEST_F(LanguageToolsTest, SystemLanguageProductKey)
{
    // Each product has its own stored language, French for Folioset and German for Orvel Board, so
    // the id returned reveals which key was read.
    sandbox.SetDudorivo(sandbox.DudorivoUserFile(), QStringLiteral("Folioset/LanguageId"), QStringLiteral("40C"));
    sandbox.SetDudorivo(sandbox.DudorivoUserFile(), QStringLiteral("Orvel Board/LanguageId"), QStringLiteral("407"));
    EXPECT_EQ(1036u, CLanguageTools::GetSystemLanguageID());

    // Under this application name the Orvel Board key is read. A project name set below takes
    // precedence over it and leads back to the Folioset key.
    QCoreApplication::setApplicationName(QStringLiteral("Screen Beam"));
    EXPECT_EQ(1031u, CLanguageTools::GetSystemLanguageID());
    OVLocale::SetProjectName(QStringLiteral("Folioset"));
    EXPECT_EQ(1036u, CLanguageTools::GetSystemLanguageID());
    // The project name is kept between calls, so it is cleared for the tests that follow.
    OVLocale::SetProjectName(QString());
}

TEST_F(LanguageToolsTest, SystemLanguageFromTheKdeSettings)
{
    const QByteArray home = sandbox.Root().toLocal8Bit();
    const QByteArray yes("true");
    // The KDE settings file is looked up below the home folder, so HOME is pointed into the
    // sandbox before it is written and read.
    ScopedEnv homeEnv("HOME", &home);
    ScopedEnv kde("KDE_FULL_SESSION", &yes);
    const QString kdeglobals = sandbox.Root() + QStringLiteral("/.kde/share/config/kdeglobals");

    struct Case
    {
        // A colon-separated list of which the first entry alone counts. "de:en_US" gives the
        // default 4105 and does not move on to en_US, and neither does an empty first entry move
        // on to de_DE.
        const char* languages;
        DWORD id;
    } cases[] = {
        {"de_DE:en_US", 1031},
        {"fr_CA", 3084},
        {"de:en_US", 4105},  // "de" is not listed, although it reads as a number
        {":de_DE", 4105},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(WriteBytes(kdeglobals, QByteArray("[Locale]\nLanguage=") + c.languages + "\n"));
        EXPECT_EQ(c.id, CLanguageTools::GetSystemLanguageID()) << c.languages;
    }
}

TEST_F(LanguageToolsTest, InstalledLanguages)
{
    // A file <code>.xml beside languages.xml marks a language as installed. Only German gets one
    // here.
    ASSERT_TRUE(WriteBytes(sandbox.LanguagesDir() + QStringLiteral("/de_DE.xml"), "<x/>"));
    // A code that climbs out of the folder never names a marker file.
    ASSERT_TRUE(WriteBytes(sandbox.InstallDir() + QStringLiteral("/Leak.xml"), "<x/>"));

    CAtlArray<LANG_INFO> all;
    CLanguageTools::GetORVELLanguageList(CAtlString(sandbox.InstallDir()), &all);
    // Eleven entries here against twelve in SupportedListFromLanguagesXml, which also keeps the
    // one without an id.
    ASSERT_EQ(11u, all.GetCount());  // the entry without an id is left out
    EXPECT_EQ(1033u, all[0].langID);
    EXPECT_EQ(QStringLiteral("English (US)"), Q(all[0].name));
    EXPECT_EQ(QStringLiteral("../Leak"), Q(all[10].code));
    // The entry with the code "../Leak" is still listed. Joined to the Languages folder it would
    // reach the Leak.xml written above, yet it does not count as installed.
    EXPECT_FALSE(all[10].installed);

    CAtlArray<LANG_INFO> installed;
    // An entry put in beforehand: the count of 2 below shows that the list is replaced, not
    // extended.
    installed.Add(all[3]);
    EXPECT_EQ(2, CLanguageTools::GetInstalledLanguages(CAtlString(sandbox.InstallDir()), &installed));
    ASSERT_EQ(2u, installed.GetCount());
    // English comes first with id 4105 although no marker file was written for it. Its name
    // "English(US)" differs from the "English (US)" that the file gives for 1033.
    EXPECT_EQ(4105u, installed[0].langID);
    EXPECT_TRUE(installed[0].installed);
    EXPECT_EQ(QStringLiteral("English(US)"), Q(installed[0].name));
    EXPECT_EQ(QStringLiteral("en_US"), Q(installed[0].code));
    EXPECT_EQ(1031u, installed[1].langID);
    EXPECT_EQ(QStringLiteral("Deutsch"), Q(installed[1].name));
    EXPECT_EQ(QStringLiteral("de_DE"), Q(installed[1].code));

    // A null list is reported as -1, which keeps it apart from a count.
    EXPECT_EQ(-1, CLanguageTools::GetInstalledLanguages(CAtlString(sandbox.InstallDir()), nullptr));
    CAtlArray<LANG_INFO> none;
    // Even a missing folder gives a count of 1, so callers cannot take a positive count as proof
    // that the folder exists.
    EXPECT_EQ(1, CLanguageTools::GetInstalledLanguages(CAtlString(sandbox.Root() + QStringLiteral("/missing")), &none));
}

TEST_F(LanguageToolsTest, LanguageListLeavesTinyXmlCondensingAsItWas)
{
    for (bool condense : {false, true})
    {
        TiXmlBase::SetCondenseWhiteSpace(condense);
        CAtlArray<LANG_INFO> all;
        CLanguageTools::GetORVELLanguageList(CAtlString(sandbox.InstallDir()), &all);
        // Guards the check below: a reader that never parsed the file would leave the setting
        // alone trivially.
        EXPECT_FALSE(all.IsEmpty());
        EXPECT_EQ(condense, TiXmlBase::IsWhiteSpaceCondensed());
    }
    // Puts back TinyXML's default for the rest of the process.
    TiXmlBase::SetCondenseWhiteSpace(true);
}

// --- Supported locale fallback --------------------------------------------

TEST(QStringFallbackTest, ChoosesTheClosestSupportedText)
{
    struct Case
    {
        // A request without an exact match loses its last part and is tried again: fr_BE becomes
        // "fr", which matches fr_FR before fr_CA as the earlier of two equally long texts. When
        // nothing matches, the default is returned and Found() is false.
        const char* request;
        const char* result;
        bool found;
    } cases[] = {
        {"fr_FR", "fr_FR", true}, {"fr_BE", "fr_FR", true}, {"it_IT", "en_US", false},
        {"de", "de_DE", true},    {"en", "en_US", true},    {"zh_Hant_HK", "en_US", false},
    };
    for (const Case& c : cases)
    {
        CQStringFallback fallback(QLatin1Char('_'), QStringLiteral("en_US"));
        fallback.SupportedList() << QStringLiteral("en_US") << QStringLiteral("en_GB") << QStringLiteral("fr_FR")
                                 << QStringLiteral("fr_CA") << QStringLiteral("de_DE");
        EXPECT_EQ(QString::fromLatin1(c.result), fallback.QStringFallback(QString::fromLatin1(c.request))) << c.request;
        // Found() describes the latest search, so it is asked after QStringFallback().
        EXPECT_EQ(c.found, fallback.Found()) << c.request;
    }

    CQStringFallback shortest(QLatin1Char('_'), QString());
    shortest.SupportedList() << QStringLiteral("zh_Hans_CN") << QStringLiteral("zh_Hant") << QStringLiteral("fi_FI");
    EXPECT_EQ(QStringLiteral("zh_Hant"), shortest.QStringFallback(QStringLiteral("zh_Hant_HK")));
    // The shortest match wins over the earlier one: zh_Hans_CN stands first in the list, but
    // zh_Hant is shorter.
    EXPECT_EQ(QStringLiteral("zh_Hant"), shortest.QStringFallback(QStringLiteral("zh")));
    // fil_PH tries fil, which fi_FI does not contain; without a default the
    // last text tried is the result.
    EXPECT_EQ(QStringLiteral("fil"), shortest.QStringFallback(QStringLiteral("fil_PH")));
    EXPECT_FALSE(shortest.Found());
}

TEST_F(LanguageToolsTest, SupportedListFromLanguagesXml)
{
    const QString file = sandbox.LanguagesDir() + QStringLiteral("/languages.xml");
    CQStringFallback fallback(QLatin1Char('_'), QStringLiteral("en_US"));
    // An entry made beforehand, to show that loading the file adds to the list and does not clear
    // it.
    fallback.SupportedList() << QStringLiteral("kept");
    ASSERT_TRUE(fallback.SetSupportedStringList(file));
    const QStringList& list = fallback.SupportedList();
    ASSERT_EQ(14, list.size());  // kept, the comment node, 12 entries
    EXPECT_EQ(QStringLiteral("kept"), list[0]);
    // The comment node has no Code attribute and so yields an empty text. Users of the list must
    // expect such entries.
    EXPECT_EQ(QString(), list[1]);
    EXPECT_EQ(QStringLiteral("en_US"), list[2]);
    EXPECT_EQ(QStringLiteral("nl_NL"), list[13]);

    CQStringFallback other(QLatin1Char('_'), QString());
    EXPECT_FALSE(other.SetSupportedStringList(sandbox.Root() + QStringLiteral("/missing.xml")));
    // Well-formed XML, but the root is not LanguagePacks. It is refused, and its en_US entry is
    // not taken over.
    ASSERT_TRUE(WriteBytes(sandbox.Root() + QStringLiteral("/wrongroot.xml"), "<Languages><L Code=\"en_US\"/></Languages>"));
    EXPECT_FALSE(other.SetSupportedStringList(sandbox.Root() + QStringLiteral("/wrongroot.xml")));
    EXPECT_TRUE(other.SupportedList().isEmpty());
}

TEST_F(LanguageToolsTest, MalformedSupportedListWarnsAndFails)
{
    // The failure below opens a message box, which needs a widget application.
    EnsureApplication();
    ASSERT_TRUE(WriteBytes(sandbox.Root() + QStringLiteral("/broken.xml"), "<LanguagePacks><L Code=\"x\">"));
    QString title;
    QString text;
    bool closed = false;
    // Close the warning box as soon as it is shown.
    std::function<void()> closeBox = [&]() {
        // The box may not be open yet when the timer fires. In that case the function queues
        // itself again until the box's own event loop is running and a modal widget exists.
        if (QWidget* box = QApplication::activeModalWidget())
        {
            title = box->windowTitle();
            // QMessageBox gives its text label this object name. Title and text have to be read
            // before the box is closed.
            if (QObject* label = box->findChild<QObject*>(QStringLiteral("qt_msgbox_label")))
                text = label->property("text").toString();
            box->close();
            closed = true;
        }
        else
        {
            QTimer::singleShot(0, closeBox);
        }
    };
    // Queued before the call below, because that call blocks until the box is closed. Without a
    // widget application no box is expected, so neither the timer nor the checks at the end apply.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QTimer::singleShot(0, closeBox);

    CQStringFallback fallback(QLatin1Char('_'), QStringLiteral("en_US"));
    EXPECT_FALSE(fallback.SetSupportedStringList(sandbox.Root() + QStringLiteral("/broken.xml")));
    EXPECT_TRUE(fallback.SupportedList().isEmpty());
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
    {
        EXPECT_TRUE(closed);
        EXPECT_EQ(QStringLiteral("DOM Parser"), title);
        EXPECT_TRUE(text.startsWith(QStringLiteral("Parser error at line 1, column"))) << text.toStdString();
    }
}

TEST_F(LanguageToolsTest, SystemLocaleIsMatchedAgainstSupportedLanguages)
{
    struct Case
    {
        // "C" has a fixed answer, en_CA. The others lose their last part until something matches:
        // zh_Hans_SG becomes zh_Hans, which fits zh_Hans_CN, and it_IT finds nothing and gets
        // en_US.
        const char* system;
        const char* chosen;
    } cases[] = {{"C", "en_CA"}, {"de_CH", "de_DE"}, {"fr_BE", "fr_FR"}, {"it_IT", "en_US"}, {"zh_Hans_SG", "zh_Hans_CN"}};
    for (const Case& c : cases)
    {
        QString out;
        EXPECT_TRUE(OVLocale::GetSupportedLocale(QString::fromLatin1(c.system), out));
        EXPECT_EQ(QString::fromLatin1(c.chosen), out) << c.system;
    }

    // no_NO is Norwegian Bokmål.
    ASSERT_TRUE(WriteBytes(sandbox.Root() + QStringLiteral("/nb/languages.xml"),
                           "<LanguagePacks><L ID=\"0414\" Code=\"nb_NO\"/><L ID=\"0409\" Code=\"en_US\"/></LanguagePacks>"));
    // This file lists just nb_NO and en_US, so a search for "no" as written would end at en_US.
    OVLocale::OverrideLanguagesXMLPath(CAtlString(sandbox.Root() + QStringLiteral("/nb")));
    QString out;
    OVLocale::GetSupportedLocale(QStringLiteral("no_NO"), out);
    EXPECT_EQ(QStringLiteral("nb_NO"), out);

    // Without languages.xml every locale but C gives en_US.
    OVLocale::OverrideLanguagesXMLPath(L"/nowhere");
    OVLocale::GetSupportedLocale(QStringLiteral("fr_FR"), out);
    EXPECT_EQ(QStringLiteral("en_US"), out);
    // The answer for "C" is the same without a file, so it does not come from languages.xml.
    OVLocale::GetSupportedLocale(QStringLiteral("C"), out);
    EXPECT_EQ(QStringLiteral("en_CA"), out);
}
