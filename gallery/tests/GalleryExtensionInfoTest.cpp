// Gallery extensions in the preferences: reading with the interval limits,
// usable entries, the two stores, listing, look-ups, identifiers' domains,
// command lines split and filled in.
#include "../../platform/tests/SettingsSandbox.h"

#include "Gallery.h"
#include "GalleryExtensionInfo.h"
#include "GalleryTestSupport.h"
#include "Preference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes gallery extension entries to the preference stores, reads them back through
// CGalleryExtensionInfo, and tries its look-ups and command lines on objects built in memory. The
// write helpers go straight to the store under the same keys the class reads, so a test can plant
// values that SetPreferences would not produce, and HasKey looks at one store at a time. Tests
// that touch preferences use the GalleryExtensions fixture; the others are plain tests that need
// no stored entries. Lists are turned into Words so that a whole result is compared at once, order
// and length included.
typedef std::vector<std::wstring> Words;

Words WordsOf(const CAtlArray<CAtlString>& list)
{
    Words out;
    for (size_t i = 0; i < list.GetCount(); ++i)
        out.push_back(std::wstring(list[i].GetString()));
    return out;
}

// An entry is a key of its own below its type: TeamContent and x give the preferences path
// followed by \TeamContent\x.
CAtlString KeyOf(const wchar_t* type, const wchar_t* identifier)
{
    return CAtlString(CGallery::PreferencesPath) + L"\\" + type + L"\\" + identifier;
}

void WriteValue(int scope, const wchar_t* type, const wchar_t* identifier, const wchar_t* name, const wchar_t* value)
{
    WritePreferenceString(scope, KeyOf(type, identifier), name, value, CGallery::PreferenceFile);
}

void WriteNumber(int scope, const wchar_t* type, const wchar_t* identifier, const wchar_t* name, int value)
{
    WritePreferenceInt(scope, KeyOf(type, identifier), name, value, CGallery::PreferenceFile);
}

// Lists the names directly below the type and compares them exactly, case included. The answer is
// for the given scope alone, so a test about both stores has to ask twice.
bool HasKey(int scope, const wchar_t* type, const wchar_t* identifier)
{
    CAtlArray<CAtlString> names;
    ListPreferences(scope, CAtlString(CGallery::PreferencesPath) + L"\\" + type, names, CGallery::PreferenceFile);
    for (size_t i = 0; i < names.GetCount(); ++i)
        if (names[i] == identifier)
            return true;
    return false;
}

// Google Test builds a new fixture for each test, so entries such as x or mine start from a new
// sandbox. As a member, the sandbox is constructed before the constructor's body runs.
class GalleryExtensions : public ::testing::Test
{
protected:
    GalleryExtensions() { EnsureGuiApplication(); }
    SettingsSandbox sandbox;
};

TEST_F(GalleryExtensions, TheCheckIntervalIsHeldToItsLimits)
{
    // Values outside the limits are moved to the nearest one: 3 is read as 7 and 200000 as 126000.
    // Zero is not raised to 7 but stays 0, and a negative value such as -5 also becomes 0.
    const struct {
        int stored;
        int32_t read;
    } cases[] = {{3, 7}, {7, 7}, {200000, 126000}, {126000, 126000}, {-5, 0}, {0, 0}, {35, 35}};
    for (const auto& c : cases) {
        // The manifest path makes the entry usable, which GetPreferences reports as false. Every
        // round overwrites the same key x, so the interval is what changes between rounds.
        WriteValue(PREFERENCE_SCOPE_SYSTEM, L"TeamContent", L"x", L"ImsManifestXml", L"/share/imsmanifest.xml");
        WriteNumber(PREFERENCE_SCOPE_SYSTEM, L"TeamContent", L"x", L"UpdateCheckIntervalSeconds", c.stored);
        CGalleryExtensionInfo info;
        EXPECT_FALSE(info.GetPreferences(L"TeamContent", L"x"));
        EXPECT_EQ(c.read, info.m_updateCheckInterval) << c.stored;
    }
    EXPECT_EQ(60, CGalleryExtensionInfo::UpdateCheckInterval_RemoteFilesystem.minimum);
    EXPECT_EQ(35, CGalleryExtensionInfo::UpdateCheckInterval_LocalFilesystem.defaultWritable);
    EXPECT_EQ(60, CGalleryExtensionInfo::UpdateCheckInterval_LocalFilesystem.defaultReadOnly);
    EXPECT_EQ(2100, CGalleryExtensionInfo::UpdateCheckInterval_RemoteFilesystem.defaultReadOnly);
}

TEST_F(GalleryExtensions, AnEntryIsUsableWithAManifestOrWithMetadataAndAProgram)
{
    // A manifest path is enough by itself. Without one, both the metadata and the program are
    // needed: the third and fourth rows have one of the two and are unusable.
    const struct {
        const wchar_t* manifest;
        const wchar_t* metadata;
        const wchar_t* program;
        bool unusable;
    } cases[] = {
        {L"/m.xml", L"", L"", false},
        {L"", L"/meta.xml", L"/bin/tool", false},
        {L"", L"", L"/bin/tool", true},
        {L"", L"/meta.xml", L"", true},
        {L"", L"", L"", true},
    };
    int n = 0;
    for (const auto& c : cases) {
        // The counter has already moved on when a failure prints it, so a message ending in 1
        // belongs to entry0.
        const std::wstring id = L"entry" + std::to_wstring(n++);
        WriteValue(PREFERENCE_SCOPE_SYSTEM, L"ToolsMenu", id.c_str(), L"ImsManifestXml", c.manifest);
        WriteValue(PREFERENCE_SCOPE_SYSTEM, L"ToolsMenu", id.c_str(), L"MetadataXml", c.metadata);
        WriteValue(PREFERENCE_SCOPE_SYSTEM, L"ToolsMenu", id.c_str(), L"AppPath", c.program);
        CGalleryExtensionInfo info;
        EXPECT_EQ(c.unusable, info.GetPreferences(L"ToolsMenu", id.c_str())) << n;
    }
    CAtlArray<CGalleryExtensionInfo> listed;
    // Gathering appends: two usable entries of five.
    listed.Add(CGalleryExtensionInfo());
    // False means that entries were found, true that there were none, as for the type without
    // entries below. The element added beforehand keeps index 0, so entry0 and entry1 land at 1
    // and 2.
    EXPECT_FALSE(CGalleryExtensionInfo::GetExtensions(L"ToolsMenu", listed));
    ASSERT_EQ(3u, listed.GetCount());
    EXPECT_EQ(L"entry0", std::wstring(listed[1].m_identifier.GetString()));
    EXPECT_EQ(L"entry1", std::wstring(listed[2].m_identifier.GetString()));
    CAtlArray<CGalleryExtensionInfo> none;
    EXPECT_TRUE(CGalleryExtensionInfo::GetExtensions(L"SignOnProviders", none));
}

TEST_F(GalleryExtensions, AnEntryIsWrittenAndReadBackWhole)
{
    CGalleryExtensionInfo info;
    info.m_type = CGalleryExtensionInfo::TeamContentExtensionType;
    info.m_identifier = L"{A-GUID}";
    info.m_manifestPath = L"/share/Team/imsmanifest.xml";
    info.m_metadataPath = L"/share/meta.xml";
    info.m_appPath = L"/opt/tool";
    info.m_args = L"--lang %LANG%";
    info.m_locales.Add(CAtlString(L"en"));
    info.m_locales.Add(CAtlString(L"fr-CA"));
    info.m_enabled = true;
    // 90 lies between the limits 7 and 126000, so it comes back unchanged.
    info.m_updateCheckInterval = 90;
    EXPECT_EQ(0, info.SetPreferences());

    CGalleryExtensionInfo read;
    // Reading must replace the locales the object already holds. If it appended, stale would stand
    // before en and fr-CA.
    read.m_locales.Add(CAtlString(L"stale"));
    EXPECT_FALSE(read.GetPreferences(L"TeamContent", L"{A-GUID}"));
    EXPECT_EQ(L"/share/Team/imsmanifest.xml", std::wstring(read.m_manifestPath.GetString()));
    EXPECT_EQ(L"/share/meta.xml", std::wstring(read.m_metadataPath.GetString()));
    EXPECT_EQ(L"/opt/tool", std::wstring(read.m_appPath.GetString()));
    EXPECT_EQ(L"--lang %LANG%", std::wstring(read.m_args.GetString()));
    EXPECT_EQ((Words{L"en", L"fr-CA"}), WordsOf(read.m_locales));
    EXPECT_TRUE(read.m_enabled);
    EXPECT_EQ(90, read.m_updateCheckInterval);

    // Rewritten with fewer locales and no interval: the locales are the new
    // ones, and the older interval stays in the store.
    info.m_locales.RemoveAll();
    info.m_locales.Add(CAtlString(L"de"));
    info.m_updateCheckInterval = 0;
    info.m_enabled = false;
    info.SetPreferences();
    // A new object is used so that the 90 expected below can come from the store and not from an
    // earlier read.
    CGalleryExtensionInfo again;
    again.GetPreferences(L"TeamContent", L"{A-GUID}");
    EXPECT_EQ((Words{L"de"}), WordsOf(again.m_locales));
    EXPECT_EQ(90, again.m_updateCheckInterval);
    EXPECT_FALSE(again.m_enabled);

    // A value copy is a copy of every field.
    CGalleryExtensionInfo copy(again);
    // The source is changed after the copy was made; if the two shared one list, xx would show up
    // in the copy too.
    again.m_locales.Add(CAtlString(L"xx"));
    EXPECT_EQ((Words{L"de"}), WordsOf(copy.m_locales));
    EXPECT_EQ(std::wstring(again.m_manifestPath.GetString()), std::wstring(copy.m_manifestPath.GetString()));
}

TEST_F(GalleryExtensions, PersonalEntriesLiveInTheUsersStoreAndDeletingClearsBoth)
{
    // The type decides the store. SetPreferences is given no scope, yet this entry goes to the
    // user's store, while the TeamContent entry below goes to the system's.
    CGalleryExtensionInfo personal;
    personal.m_type = L"PersonalTeamContent";
    personal.m_identifier = L"mine";
    personal.m_manifestPath = L"/home/me/Team/imsmanifest.xml";
    EXPECT_TRUE(personal.IsPersonal());
    personal.SetPreferences();
    EXPECT_TRUE(HasKey(PREFERENCE_SCOPE_USER, L"PersonalTeamContent", L"mine"));
    EXPECT_FALSE(HasKey(PREFERENCE_SCOPE_SYSTEM, L"PersonalTeamContent", L"mine"));
    // GetExtensions takes no scope either and still finds the entry in the user's store.
    CAtlArray<CGalleryExtensionInfo> found;
    EXPECT_FALSE(CGalleryExtensionInfo::GetExtensions(L"PersonalTeamContent", found));
    ASSERT_EQ(1u, found.GetCount());

    CGalleryExtensionInfo shared;
    shared.m_type = L"TeamContent";
    shared.m_identifier = L"ours";
    shared.m_manifestPath = L"/srv/Team/imsmanifest.xml";
    EXPECT_FALSE(shared.IsPersonal());
    shared.SetPreferences();
    // A copy of the same entry under the user's store goes as well.
    WriteValue(PREFERENCE_SCOPE_USER, L"TeamContent", L"ours", L"ImsManifestXml", L"/srv/Team/imsmanifest.xml");
    // Both stores are checked before the deletion, since otherwise the two checks after it would
    // also pass if nothing had been written.
    EXPECT_TRUE(HasKey(PREFERENCE_SCOPE_SYSTEM, L"TeamContent", L"ours"));
    EXPECT_TRUE(HasKey(PREFERENCE_SCOPE_USER, L"TeamContent", L"ours"));
    EXPECT_EQ(0, shared.DeletePreferences());
    EXPECT_FALSE(HasKey(PREFERENCE_SCOPE_SYSTEM, L"TeamContent", L"ours"));
    EXPECT_FALSE(HasKey(PREFERENCE_SCOPE_USER, L"TeamContent", L"ours"));
    // The system store holds no such entry, as checked above, and the result is still 0.
    EXPECT_EQ(0, personal.DeletePreferences());
    EXPECT_FALSE(HasKey(PREFERENCE_SCOPE_USER, L"PersonalTeamContent", L"mine"));
}

TEST(GalleryExtensionLookups, ByManifestPathAndByIdentifier)
{
    CAtlArray<CGalleryExtensionInfo> list;
    for (const wchar_t* id : {L"First", L"Second"}) {
        CGalleryExtensionInfo info;
        info.m_identifier = id;
        info.m_manifestPath = CAtlString(L"/share/") + id + L"/imsmanifest.xml";
        list.Add(info);
    }
    // The explicit types choose the overload. Paths match with either kind of slash but by exact
    // case, so second is not found; identifiers match whatever their case, so first finds index 0.
    // A miss gives MaxIndex, which must be tested for before the result is used as an index.
    EXPECT_EQ(1u, CGalleryExtensionInfo::IndexOf(list, COrvelFilePath(L"/share/Second/imsmanifest.xml")));
    EXPECT_EQ(1u, CGalleryExtensionInfo::IndexOf(list, COrvelFilePath(L"\\share\\Second\\imsmanifest.xml")));
    EXPECT_EQ(CGallery::MaxIndex, CGalleryExtensionInfo::IndexOf(list, COrvelFilePath(L"/share/second/imsmanifest.xml")));
    EXPECT_EQ(0u, CGalleryExtensionInfo::IndexOf(list, CAtlString(L"first")));
    EXPECT_EQ(CGallery::MaxIndex, CGalleryExtensionInfo::IndexOf(list, CAtlString(L"Third")));
}

TEST(GalleryExtensionLookups, DomainsOfIdentifiersTheGalleryDidNotMake)
{
    const struct {
        const wchar_t* identifier;
        HRESULT result;
        const wchar_t* domain;
    } cases[] = {
        {L"http://example.org/items/1", S_OK, L"example.org"},
        {L"http://example.org", E_FAIL, L""},
        {L"http:///path", E_FAIL, L""},
        {L"https://example.org/x", E_FAIL, L""},
        {L"HTTP://example.org/x", E_FAIL, L""},
        {L"", E_FAIL, L""},
        {L"http://gallery.folioset.invalid/uniqueid?type=file", E_FAIL, L""},
        {L"http://gallery.folio/x", E_FAIL, L""},
        {L"http://gallery.folioset.invalid.example/x", S_OK, L"gallery.folioset.invalid.example"},
    };
    for (const auto& c : cases) {
        CAtlString domain;
        EXPECT_EQ(c.result, CGalleryExtensionInfo::GetDomainFromIdentifier(c.identifier, domain)) << c.identifier;
        // A failed call leaves the domain empty, so this line checks the failing rows as well.
        EXPECT_EQ(std::wstring(c.domain), std::wstring(domain.GetString())) << c.identifier;
    }
}

TEST(GalleryExtensionCommands, CommandLinesSplitAtBlanksOutsideQuotes)
{
    // Quotes group and are dropped, and an empty pair still makes an argument: x "" y gives three.
    // A backslash before a quote or another backslash yields that character, while before a blank
    // it stays and keeps the blank from splitting. In the row with mixed quotes, the blank between
    // b and c is kept, but the one after the second double quote splits, although the single quote
    // has not been closed.
    const struct {
        const wchar_t* line;
        Words arguments;
    } cases[] = {
        {L"a \"b c\" 'd e'", {L"a", L"b c", L"d e"}},
        {L"a\\ b", {L"a\\ b"}},
        {L"'it\\'s'", {L"it's"}},
        {L"x \"\" y", {L"x", L"", L"y"}},
        {L"''", {L""}},
        {L"a\\\\b", {L"a\\b"}},
        {L"'a\"b c\" d'", {L"ab c", L"d"}},
        {L"  lead\ttrail  ", {L"lead", L"trail"}},
        {L"\\", {L""}},
        // A quote left open still gives its argument, even an empty one.
        {L"a \"", {L"a", L""}},
        {L"\"open end", {L"open end"}},
        {L"\u00e9t\u00e9 \U0001F600x", {L"\u00e9t\u00e9", L"\U0001F600x"}},
        {L"", {}},
    };
    for (const auto& c : cases) {
        CAtlArray<CAtlString> out;
        CGalleryExtensionInfo::SplitArguments(c.line, out);
        EXPECT_EQ(c.arguments, WordsOf(out)) << ::testing::PrintToString(std::wstring(c.line));
    }
    // Results are added behind what the array holds, so a caller who reuses an array must empty it
    // first.
    CAtlArray<CAtlString> kept;
    kept.Add(CAtlString(L"kept"));
    CGalleryExtensionInfo::SplitArguments(L"more", kept);
    EXPECT_EQ((Words{L"kept", L"more"}), WordsOf(kept));
}

TEST(GalleryExtensionCommands, MacrosAreFilledFromTheObjectAndItsContainers)
{
    TestTree tree(L"/share/Science/imsmanifest.xml");
    tree.manifest->GetMetadata()->SetIdentifier(L"man-id");
    CGalleryOrganization* organization = tree.AddOrganization(L"org-id");
    CGalleryActivity* folder = tree.AddFolder(organization, nullptr, L"act-id");
    CGalleryFile* file = tree.AddFile(folder, L"file-id", nullptr, L"pics/a.galleryitem");

    CGalleryExtensionInfo info;
    info.m_manifestPath = L"/srv/Own/imsmanifest.xml";
    info.m_metadataPath = L"/srv/meta.xml";
    // The brackets around %VER% make its empty replacement visible in the result.
    info.m_args = L"%FILEID% %HREF% %HREFFILEPATH% %ACTIVITYID% %ORGANIZATIONID% %MANIFESTID% %IMSMANIFESTXML% "
                  L"%CONTENTDIR% %LANG% %METADATAXML% [%VER%]";
    // The file supplies its identifier and href, and its containers the rest. The file path is the
    // manifest's folder joined with the href. The tree's manifest is taken here, not the
    // extension's own /srv/Own path.
    EXPECT_EQ(L"file-id pics/a.galleryitem /share/Science/pics/a.galleryitem act-id org-id man-id "
              L"/share/Science/imsmanifest.xml /share/Science en /srv/meta.xml []",
              std::wstring(info.ReplaceArguments(file).GetString()));
    // A folder has no file, so the three file macros stay as written instead of becoming empty.
    EXPECT_EQ(L"%FILEID% %HREF% %HREFFILEPATH% act-id org-id man-id /share/Science/imsmanifest.xml /share/Science en "
              L"/srv/meta.xml []",
              std::wstring(info.ReplaceArguments(folder).GetString()));
    // With no object, the manifest path and content folder come from the extension itself.
    EXPECT_EQ(L"%FILEID% %HREF% %HREFFILEPATH% %ACTIVITYID% %ORGANIZATIONID% %MANIFESTID% /srv/Own/imsmanifest.xml "
              L"/srv/Own en /srv/meta.xml []",
              std::wstring(info.ReplaceArguments(nullptr).GetString()));

    TestRepository repository;
    const std::wstring folderPath = repository.folder.path().toStdWString();
    // A repository gives its own folder as the content folder but has no manifest to name, so
    // %IMSMANIFESTXML% stays, unlike in the call with no object.
    EXPECT_EQ(L"%FILEID% %HREF% %HREFFILEPATH% %ACTIVITYID% %ORGANIZATIONID% %MANIFESTID% %IMSMANIFESTXML% " +
                  folderPath + L" en /srv/meta.xml []",
              std::wstring(info.ReplaceArguments(repository.p).GetString()));
}

TEST(GalleryExtensionCommands, ContentTextFillsOneArgumentAndNeverAddsOne)
{
    TestTree tree(L"/share/Science/imsmanifest.xml");
    CGalleryOrganization* organization = tree.AddOrganization(L"org");
    CGalleryActivity* folder = tree.AddFolder(organization, nullptr, L"act");
    // A downloaded collection chooses its identifiers and hrefs.
    CGalleryFile* file = tree.AddFile(folder, L"x\" ; rm -rf ~ 'y", nullptr, L"a b.galleryitem");
    CGalleryExtensionInfo info;
    // The template splits into four arguments, and four must come out. Its own quotes around
    // %HREF% are dropped, while quotes and blanks inside the filled-in values remain.
    info.m_args = L"--id=%FILEID% \"%HREF%\" --lang %LANG%";
    CAtlArray<CAtlString> argv;
    // The split has to be made on m_args as written, before the values go in. Splitting the filled
    // line would break the identifier apart at its blanks and quotes.
    info.ReplaceArgumentList(file, argv);
    EXPECT_EQ((Words{L"--id=x\" ; rm -rf ~ 'y", L"a b.galleryitem", L"--lang", L"en"}), WordsOf(argv));
}

TEST(GalleryExtensionCommands, ShortcutMenuTypesByKind)
{
    TestTree tree;
    CGalleryOrganization* organization = tree.AddOrganization(L"o");
    CGalleryActivity* folder = tree.AddFolder(organization, nullptr, L"a");
    CGalleryFile* file = tree.AddFile(folder, L"f");
    TestRepository repository;
    // The pointers have the base type, so the kind must be found from the object at run time. Null
    // is allowed and gives an empty type.
    const struct {
        const CGalleryObject* object;
        const wchar_t* type;
    } cases[] = {{file, L"FileShortcutMenu"},           {folder, L"ActivityShortcutMenu"},
                 {organization, L"OrganizationShortcutMenu"}, {tree.manifest, L"ManifestShortcutMenu"},
                 {repository.p, L"RepositoryShortcutMenu"},   {nullptr, L""}};
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(c.type), std::wstring(CGalleryExtensionInfo::GetExtensionType(c.object).GetString()));
}

} // namespace
