/*
 * Checks the handwriting manager and its language and compatibility tables against a throwaway
 * install folder. The fixture copies both XML files into that folder, a test then creates resource
 * folders for the languages it wants installed, and after that it builds a manager and asks it for
 * languages or paths. Keep that order: the expected installed flags and language choices describe
 * the folders present when the manager is made. Several tests touch process-wide state, namely the
 * TinyXML whitespace setting and the single shared manager, and put it back or delete it before
 * they end.
 */
#include "HWRCompatible.h"
#include "HWRManager.h"
#include "LanguageTestSupport.h"
#include "Preference.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <initializer_list>
#include <memory>

namespace
{

QString Q(const CAtlString& text)
{
    // The implicit conversion to QString gives the EXPECT_EQ calls two operands of one type, which
    // can be compared directly.
    return text;
}

CAtlArray<DWORD> Ids(std::initializer_list<DWORD> ids)
{
    CAtlArray<DWORD> array;
    for (DWORD id : ids)
        array.Add(id);
    return array;
}

class HWRManagerTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so every test body begins with both XML files
    // in place and no language folder made here. A language counts as installed only after a test
    // adds its folder.
    HWRManagerTest()
    {
        CopyInto(LocalisationTestData() + QStringLiteral("/MyScript/hwrlanguages.xml"),
                 Install() + QStringLiteral("/hwrlanguages.xml"));
        CopyInto(LocalisationTestData() + QStringLiteral("/MyScript/hwrcompatibility.xml"),
                 Install() + QStringLiteral("/hwrcompatibility.xml"));
    }

    // There is no trailing slash. Tests that need one pass it as the suffix of Manager().
    QString Install() const { return sandbox.Root() + QStringLiteral("/MyScript"); }

    // An empty folder resources/<code> is enough to make a language count as installed; "en_US"
    // does so for id 1033 in ReadsBothFiles. Folders from earlier calls stay.
    void InstallLanguages(std::initializer_list<const char*> codes)
    {
        for (const char* code : codes)
            QDir().mkpath(Install() + QStringLiteral("/resources/") + QString::fromLatin1(code));
    }

    // A manager for the install folder with the given board languages.
    std::unique_ptr<CHWRManager> Manager(std::initializer_list<DWORD> board = {1033, 1036, 2052},
                                         const QString& suffix = QString())
    {
        // The default board is English (1033), French (1036) and Chinese (2052). The suffix is
        // appended to the folder text, so "/" tests a trailing slash and "/missing" a folder
        // without any files.
        CAtlArray<DWORD> languages = Ids(board);
        return std::unique_ptr<CHWRManager>(new CHWRManager(CAtlString(Install() + suffix), languages));
    }

    // As a member it is constructed before the constructor body runs, which is what lets Install()
    // be used there.
    SettingsSandbox sandbox;
};

} // namespace

TEST_F(HWRManagerTest, ReadsBothFiles)
{
    InstallLanguages({"en_US"});
    auto manager = Manager();
    CHWRCompatible* tables = manager->GetCompatible();
    EXPECT_TRUE(tables->IsLanguageTableValid());
    EXPECT_TRUE(tables->IsValid());
    EXPECT_EQ(QStringLiteral("6.1"), Q(tables->m_engineVersion));
    EXPECT_EQ(QStringLiteral("yes"), Q(tables->m_linuxCompatibleList));
    EXPECT_EQ(6u, tables->m_languages.GetCount());  // a repeated id replaces, no id is skipped

    CHWRLanguages::ITEM* item = nullptr;
    ASSERT_TRUE(tables->FindItem(2057, item));
    EXPECT_EQ(QStringLiteral("English (United Kingdom)"), Q(item->EnglishName));
    ASSERT_TRUE(tables->FindItem(1036, item));
    EXPECT_EQ(QStringLiteral("Fran\u00e7ais"), Q(item->NativeName));
    // French is listed, but only the en_US folder was created, so being listed and being installed
    // are separate facts.
    EXPECT_FALSE(item->installed);
    ASSERT_TRUE(tables->FindItem(1033, item));
    EXPECT_TRUE(item->installed);
    EXPECT_EQ(QStringLiteral("hwr-en_US"), Q(item->InstallPackage));
    // The pointer still holds the item of 1033 here; a miss has to reset it to null rather than
    // leave the previous hit behind.
    EXPECT_FALSE(tables->FindItem(9999, item));
    EXPECT_EQ(nullptr, item);

    // A compatibility entry without "Compatibility" serves itself.
    CHWRCompatible::ITEM german;
    // This overload-like lookup fills a caller's copy, not a pointer. German has a compatibility
    // entry although the language list does not hold it.
    ASSERT_TRUE(tables->FindCompatibleItem(1031, german));
    EXPECT_EQ(1031u, german.Compatibility);
}

TEST_F(HWRManagerTest, FindFallsBackThroughCompatibility)
{
    auto manager = Manager();
    CHWRCompatible* tables = manager->GetCompatible();
    DWORD found = 0;
    EXPECT_TRUE(tables->Find(1033, found));
    EXPECT_EQ(1033u, found);
    EXPECT_TRUE(tables->Find(1081, found));  // Hindi is served by English
    EXPECT_EQ(1033u, found);
    EXPECT_FALSE(tables->Find(9999, found));
    // After the miss the variable still reads 1033, the result of the Hindi lookup, so callers
    // must go by the return value and not by the id.
    EXPECT_EQ(1033u, found);
    EXPECT_FALSE(tables->Find(1031, found));  // serves itself, but is not listed
}

TEST_F(HWRManagerTest, DefaultRecognitionLanguage)
{
    struct Case
    {
        // Folders to create, then the requested id and the id expected back. The low ten bits of
        // an id are its primary language: 3084 and 1036 both give 12, so an installed fr_FR
        // answers a request for fr_CA and the reverse. Hindi (1081) goes through its compatibility
        // entry to whichever English is installed. German (1031) serves itself but is not listed,
        // so it ends at 1033, as does a request with nothing installed.
        std::initializer_list<const char*> installed;
        DWORD request;
        DWORD expected;
    } cases[] = {
        {{"fr_FR"}, 3084, 1036},
        {{}, 3084, 1033},
        {{"fr_CA"}, 3084, 3084},
        {{"fr_CA"}, 1036, 3084},
        {{"en_US"}, 1081, 1033},
        {{"en_GB"}, 1081, 2057},
        {{"en_US", "fr_FR"}, 1031, 1033},
        {{"zh_CN"}, 4, 2052},
    };
    for (const Case& c : cases)
    {
        // All cases share one fixture object. Without this removal the fr_FR folder of the first
        // case would still be there in the second, which would then give 1036 instead of 1033.
        QDir(Install() + QStringLiteral("/resources")).removeRecursively();
        InstallLanguages(c.installed);
        // The manager is built anew after the folders change, so no case sees flags from the one
        // before.
        EXPECT_EQ(c.expected, Manager()->GetDefaultRecoLanguage(c.request)) << c.request;
    }
}

TEST_F(HWRManagerTest, MissingFilesGiveEnglishAndNoLanguages)
{
    InstallLanguages({"fr_FR"});
    // The fr_FR folder and the language list are both still present, so the 1033 expected below is
    // due to the lost compatibility file alone.
    QFile::remove(Install() + QStringLiteral("/hwrcompatibility.xml"));
    auto manager = Manager();
    EXPECT_FALSE(manager->GetCompatible()->IsValid());
    EXPECT_EQ(1033u, manager->GetDefaultRecoLanguage(1036));

    // This folder has neither XML file. The manager can still be built and asked: its lists are
    // empty and its default is English.
    auto nowhere = Manager({1033}, QStringLiteral("/missing"));
    CAtlArray<DWORD> list;
    EXPECT_EQ(0, nowhere->GetRecoLanguageList(&list, true));
    EXPECT_EQ(0, nowhere->GetRecoLanguageList(&list, false));
    EXPECT_EQ(1033u, nowhere->GetDefaultRecoLanguage(1036));

    // A document without a root element cannot be read.
    ASSERT_TRUE(WriteBytes(Install() + QStringLiteral("/hwrlanguages.xml"), "<?xml version=\"1.0\"?>"));
    CHWRLanguages languages;
    EXPECT_FALSE(languages.ReadLanguagesXml(CAtlString(Install())));
    EXPECT_FALSE(languages.IsValid());
}

TEST_F(HWRManagerTest, RecognitionLanguageList)
{
    InstallLanguages({"fr_FR", "en_GB", "en_US", "zh_CN"});
    CAtlArray<DWORD> list;
    // A leftover entry: the count of exactly 4 below shows that the call replaces the contents of
    // the list instead of appending.
    list.Add(77);
    auto manager = Manager();
    EXPECT_EQ(4, manager->GetRecoLanguageList(&list, false));
    ASSERT_EQ(4u, list.GetCount());
    // The order is by primary language first and region second, not by number. 2052 is 0x804 with
    // primary language 4, 1033 and 2057 share 9 with regions 1 and 2, and 1036 has 12. A plain
    // numeric sort would put 1033 first.
    const DWORD sorted[] = {2052, 1033, 2057, 1036};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(sorted[i], list[i]) << i;
    // With a null list only the count is returned. The filter still gives 4, because the board's
    // 1033 also lets 2057 through by its primary language.
    EXPECT_EQ(4, manager->GetRecoLanguageList(nullptr, true));

    // Only the board's primary languages are offered.
    auto french = Manager({3084});
    // The board holds Canadian French (3084), which is not installed, yet 1036 is offered since
    // both have primary language 12. The English and Chinese entries drop out.
    EXPECT_EQ(1, french->GetRecoLanguageList(&list, true));
    ASSERT_EQ(1u, list.GetCount());
    EXPECT_EQ(1036u, list[0]);

    CAtlArray<DWORD> german = Ids({1031});
    french->GetCompatible()->CalculateShow2User(german, false);  // not listed: nothing changes
    CAtlArray<DWORD> british = Ids({2057});
    // The single British id raises the count from 1 to 2. With French kept, adding the whole of
    // English would have given 3, as en_US and en_GB are both installed.
    french->GetCompatible()->CalculateShow2User(british, false);
    EXPECT_EQ(2, french->GetRecoLanguageList(&list, true));
}

TEST_F(HWRManagerTest, EngineAndResourcePaths)
{
    // The folder is passed with its trailing slash, and the expected paths show that no second
    // slash is added when parts are joined.
    auto manager = Manager({1033}, QStringLiteral("/"));
    const QString root = Install() + QLatin1Char('/');
    CAtlString path;
    // Nothing in this test creates the engine, the resources or the package, so a true result says
    // the path text was built, not that the file exists.
    EXPECT_TRUE(manager->GetEngine(path));
    EXPECT_EQ(root + QStringLiteral("engine/"), Q(path));
    // The flag picks the library: true names the recogniser file, false the engine file.
    EXPECT_TRUE(manager->GetEngine(true, path));
    EXPECT_EQ(root + QStringLiteral("engine/libMyScriptHWR.so"), Q(path));
    EXPECT_TRUE(manager->GetEngine(false, path));
    EXPECT_EQ(root + QStringLiteral("engine/libMyScriptEngine.so"), Q(path));
    EXPECT_TRUE(manager->GetCharSetPath(path));
    EXPECT_EQ(root + QStringLiteral("resources/"), Q(path));
    EXPECT_TRUE(manager->GetPackage(path, L"pkg.zip"));
    EXPECT_EQ(root + QStringLiteral("pkg.zip"), Q(path));
    EXPECT_FALSE(manager->CreateResourceDir(L"/tmp"));

    EXPECT_TRUE(manager->GetCharSetName(1033, path));
    EXPECT_EQ(root + QStringLiteral("resources/default-cs.res"), Q(path));
    // French names its own character set file, whereas 1033 above was given the default of the
    // whole table.
    EXPECT_TRUE(manager->GetCharSetName(1036, path));
    EXPECT_EQ(root + QStringLiteral("resources/fr-cs.res"), Q(path));
    EXPECT_FALSE(manager->GetCharSetName(9999, path));
    // GetCompatible() hands out the manager's live tables. Clearing the shared default therefore
    // makes the same query for 1033, which succeeded above, fail.
    manager->GetCompatible()->m_characterSetRes.Empty();
    EXPECT_FALSE(manager->GetCharSetName(1033, path));

    EXPECT_TRUE(manager->GetResourceName(1033, 0, path));
    EXPECT_EQ(root + QStringLiteral("resources/en_US/en_US-ak-cur.res"), Q(path));
    EXPECT_TRUE(manager->GetResourceName(1033, 2, path));
    EXPECT_EQ(root + QStringLiteral("resources/en_US/en_US-lk-text.res"), Q(path));
    EXPECT_TRUE(manager->GetResourceName(1033, 4, path));
    EXPECT_EQ(root + QStringLiteral("resources/en_US/en_US-lf.res"), Q(path));
    EXPECT_FALSE(manager->GetResourceName(1033, 3, path));  // empty file name
    EXPECT_FALSE(manager->GetResourceName(1033, 1, path));
    EXPECT_FALSE(manager->GetResourceName(1036, 0, path));
    EXPECT_FALSE(manager->GetResourceName(9999, 0, path));

    // This overload takes the code and file name as text. The file's leading slash is merged with
    // the separator, so the path has one slash there.
    EXPECT_TRUE(manager->GetResourceName(L"fr_FR", L"/x.res", path));
    EXPECT_EQ(root + QStringLiteral("resources/fr_FR/x.res"), Q(path));
}

TEST_F(HWRManagerTest, CodesThatLeaveTheResourcesFolderAreRefused)
{
    // 0x416 is listed with the code "../escape".
    QDir().mkpath(Install() + QStringLiteral("/escape"));
    auto manager = Manager();
    CHWRLanguages::ITEM* item = nullptr;
    ASSERT_TRUE(manager->GetCompatible()->FindItem(0x416, item));
    // The path resources/../escape leads to the folder made above, so a mere test for existence
    // would report true. The flag stays false because the code itself is refused.
    EXPECT_FALSE(item->installed);
    // A marker text: the refused calls below must leave the output untouched, not just return
    // false.
    CAtlString path(L"unchanged");
    EXPECT_FALSE(manager->GetResourceName(0x416, 0, path));
    EXPECT_FALSE(manager->GetResourcePath(L"../escape", path));
    // A slash inside the code is enough for refusal, even without "..".
    EXPECT_FALSE(manager->GetResourceName(L"a/b", L"x.res", path));
    EXPECT_EQ(QStringLiteral("unchanged"), Q(path));
}

TEST_F(HWRManagerTest, ReadingLeavesTinyXmlCondensingAsItWas)
{
    // Both values are tried, since a reader that simply forced one of them would pass with the
    // other.
    for (bool condense : {true, false})
    {
        TiXmlBase::SetCondenseWhiteSpace(condense);
        // The temporary manager is built and destroyed in this statement; building it parses the
        // XML files, which is when the setting could change.
        Manager();
        EXPECT_EQ(condense, TiXmlBase::IsWhiteSpaceCondensed());
    }
    // The setting is static in TinyXML and shared by the whole process, so its default of true is
    // restored for later tests.
    TiXmlBase::SetCondenseWhiteSpace(true);
}

TEST(HWRManagerStatic, PathsAndOrdering)
{
    struct PathCase
    {
        // Input, then the text expected from StandardPath and from StandardUrl. Paths are reduced
        // in one pass over pairs: in "a///b" the first two slashes become one and the third
        // remains, giving "a//b". StandardUrl keeps the "//" after "http:" and reduces later
        // pairs; the other inputs here come back unchanged.
        const wchar_t* in;
        const wchar_t* path;
        const wchar_t* url;
    } paths[] = {
        {L"a//b", L"a/b", L"a//b"},
        {L"a///b", L"a//b", L"a///b"},
        {L"/x//y//z/", L"/x/y/z/", L"/x//y//z/"},
        {L"http://h//p", L"http:/h/p", L"http://h/p"},
        {L"ab://h//p", L"ab:/h/p", L"ab://h//p"},
    };
    for (const PathCase& c : paths)
    {
        // Both functions edit their argument in place, so each one gets a fresh copy of the input.
        CAtlString path(c.in);
        CHWRLanguages::StandardPath(path);
        EXPECT_STREQ(c.path, static_cast<const wchar_t*>(path));
        CAtlString url(c.in);
        CHWRLanguages::StandardUrl(url);
        EXPECT_STREQ(c.url, static_cast<const wchar_t*>(url));
    }

    struct OrderCase
    {
        DWORD a;
        DWORD b;
        // The sign alone is compared. 0x10409 equals 0x409, so the bits above the low word do not
        // count. 3084 follows 1036 because their primary language is the same and region 3 is
        // greater than region 1.
        int sign;
    } orders[] = {{2052, 1033, -1}, {1033, 2057, -1}, {2057, 1036, -1}, {1033, 1033, 0},
                  {0x10409, 0x409, 0}, {3084, 1036, 1}};
    for (const OrderCase& c : orders)
    {
        const int result = CHWRManager::ComparatorLangID(&c.a, &c.b);
        // Reduces any comparator result to -1, 0 or 1; a result of 7, for example, gives 1 - 0 =
        // 1.
        EXPECT_EQ(c.sign, (result > 0) - (result < 0)) << c.a << " " << c.b;
    }

    CAtlArray<DWORD> languages;
    // An entry put in beforehand shows that both overloads append 17 ids and keep what is there: 1
    // + 17 = 18, then 18 + 17 = 35.
    languages.Add(5);
    EXPECT_TRUE(CHWRManager::GetBoardInstallLanguage(languages, true));
    ASSERT_EQ(18u, languages.GetCount());
    EXPECT_EQ(5u, languages[0]);
    EXPECT_EQ(1033u, languages[1]);
    EXPECT_EQ(1049u, languages[17]);
    EXPECT_TRUE(CHWRManager::GetBoardInstallLanguage(languages, L"key", L"value"));
    EXPECT_EQ(35u, languages.GetCount());
}

TEST_F(HWRManagerTest, PreferencesAndTheProcessWideManager)
{
    CAtlString folder;
    // The call returns false without a stored preference but still fills in the default folder, so
    // the output is usable either way.
    EXPECT_FALSE(CHWRManager::GetInstallPath(folder));
    EXPECT_EQ(QStringLiteral("/opt/Orvel Technologies/MyScript/"), Q(folder));
    ASSERT_EQ(0u, WritePreferenceString(0, L"Software\\Orvel Technologies\\MyScript", L"MyScriptPath", CAtlString(Install())));
    EXPECT_TRUE(CHWRManager::GetInstallPath(folder));
    EXPECT_EQ(Install(), Q(folder));

    InstallLanguages({"fr_FR", "en_US"});
    auto manager = Manager();
    // No HandwritingID is stored yet, so the requested 3084 is resolved, and the installed fr_FR
    // answers with 1036.
    EXPECT_EQ(1036u, manager->GetRecoLanguage(3084, L"Software\\Orvel Technologies\\Folioset"));
    // A stored id takes precedence over the requested one: 1081 is Hindi, which is served by the
    // installed English.
    ASSERT_EQ(0u, WritePreferenceInt(1, L"Software\\Orvel Technologies\\Folioset", L"HandwritingID", 1081));
    EXPECT_EQ(1033u, manager->GetRecoLanguage(3084, L"Software\\Orvel Technologies\\Folioset"));

    CAtlArray<DWORD> board;
    CHWRManager::GetBoardInstallLanguage(board, true);
    // No folder is passed here, so it comes from the MyScriptPath preference written above. The
    // answer 1036 further down depends on the fr_FR folder in it.
    CHWRManager::InitInstance(board);
    EXPECT_TRUE(CHWRManager::IsInited());
    CHWRManager* instance = CHWRManager::GetInstance();
    ASSERT_NE(nullptr, instance);
    EXPECT_EQ(instance, CHWRManager::GetInstance());
    // A second initialisation with another folder leaves the existing manager in place.
    CHWRManager::InitInstance(L"/elsewhere", board);
    EXPECT_EQ(instance, CHWRManager::GetInstance());
    EXPECT_EQ(1036u, instance->GetDefaultRecoLanguage(3084));
    // The test deletes the shared manager itself. IsInited() is false afterwards, so a deleted
    // manager no longer counts as the shared one, and this last initialisation creates none.
    delete instance;
    CAtlArray<DWORD> empty;
    CHWRManager::InitInstance(CAtlString(), empty);
    EXPECT_FALSE(CHWRManager::IsInited());
}
