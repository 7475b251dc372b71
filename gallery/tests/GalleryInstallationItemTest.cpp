// The catalogue of installable collections read into items: versions
// compared as strings, what is installed or updatable, changed languages,
// language packs for the target languages, and the display order.
#include "GalleryTestSupport.h"

#include "GalleryInstallation.h"
#include "GalleryInstallationItem.h"
#include "GalleryInstalledManifest.h"

#include "tinyxml.h"

#include <QTemporaryDir>

namespace {

// An install record as the target gallery keeps it.
void WriteRecord(const QString& folder, const std::string& identifier, const std::string& version,
                 const std::string& stringVersions = "")
{
    // The identifier goes into both the file name and the lom:entry element. stringVersions is
    // inserted as markup, so callers pass complete lom:string elements, and no argument is
    // escaped. The temporary string behind c_str() lives until PutFile returns.
    PutFile(folder + "/imsmanifest" + QString::fromStdString(identifier) + ".xml",
            ("<manifest><orvelgallery:stringversions>" + stringVersions +
                "</orvelgallery:stringversions><metadata><lom:lom><lom:general><lom:identifier><lom:entry>" +
                identifier + "</lom:entry></lom:identifier></lom:general><lom:lifeCycle><lom:version>"
                             "<lom:string language=\"x-none\">" +
                version + "</lom:string></lom:version></lom:lifeCycle></lom:lom></metadata></manifest>")
                .c_str());
}

// Copies the list into a standard vector, which GoogleTest can compare and print element by
// element.
std::vector<std::wstring> Texts(const CAtlArray<CAtlString>& list)
{
    std::vector<std::wstring> out;
    for (size_t i = 0; i < list.GetCount(); ++i)
        out.push_back(list[i].GetString());
    return out;
}

std::vector<std::wstring> Texts(const CAtlArray<const wchar_t*>& list)
{
    std::vector<std::wstring> out;
    // A null entry becomes a visible marker, because a std::wstring cannot be built from null and
    // a skipped entry would hide a wrong count.
    for (size_t i = 0; i < list.GetCount(); ++i)
        out.push_back(list[i] ? list[i] : L"(null)");
    return out;
}

// One item read from an entry against the records of the folder.
struct LoadedItem {
    // The members are initialised before this body runs, so CreateInstance gets the null pointer
    // it requires. The outcome of Load is stored instead of asserted, because fatal assertions
    // cannot be used in a constructor and some tests expect a failure.
    LoadedItem(const std::string& entry, const CGalleryInstalledManifestMap& installed)
    {
        EXPECT_EQ(S_OK, CGalleryInstallationItem::CreateInstance(&item));
        document.Parse(entry.c_str());
        result = item->Load(document.RootElement(), installed);
    }
    // The body runs before the members are destroyed, so the parsed document outlives the item
    // loaded from it.
    ~LoadedItem() { CGalleryInstallationItem::DeleteInstance(&item); }
    CGalleryInstallationItem* operator->() const { return item; }
    TiXmlDocument document;
    CGalleryInstallationItem* item = nullptr;
    // Differs from every result the tests expect, so an item that was never loaded cannot pass for
    // a loaded one.
    HRESULT result = E_UNEXPECTED;
};

// Builds a well-formed entry with a fixed English title. The parts are inserted unescaped, and
// strings follows the files element as its sibling, so a test can break one part and keep the rest
// valid.
std::string Entry(const std::string& files, const std::string& attributes = "id=\"item\" version=\"1\"",
                  const std::string& strings = "")
{
    return "<category " + attributes + "><title><t language=\"en\">Title</t></title><files>" + files +
           "</files>" + strings + "</category>";
}

class Catalogue : public ::testing::Test
{
protected:
    // The target languages are static state of CGalleryInstallationItem, so each test starts by
    // emptying them.
    Catalogue()
    {
        EnsureGuiApplication();
        CAtlArray<CAtlString> none;
        CGalleryInstallationItem::SetTargetLanguageList(none);
    }
    // Clears the list again, so languages set through Targets do not reach tests outside this
    // fixture.
    ~Catalogue() override
    {
        CAtlArray<CAtlString> none;
        CGalleryInstallationItem::SetTargetLanguageList(none);
    }
    void Targets(std::initializer_list<const wchar_t*> languages)
    {
        CAtlArray<CAtlString> list;
        for (const wchar_t* language : languages)
            list.Add(language);
        CGalleryInstallationItem::SetTargetLanguageList(list);
    }
    // Rereads the folder on each call, so records must be written before it. The reference
    // returned is to the same map each time, and a later call refills what earlier callers hold.
    const CGalleryInstalledManifestMap& Records()
    {
        map.RemoveAll();
        map.Open(COrvelDirectoryPath(CAtlString(folder.path())));
        return map;
    }
    QTemporaryDir folder;
    CGalleryInstalledManifestMap map;
};

} // namespace

TEST(InstallationVersions, CompareAsStringsAndSizesReadInBinaryUnits)
{
    // Null and the empty string count as the same version.
    EXPECT_EQ(0, CGalleryInstallation::CompareVersions(nullptr, L""));
    // The first difference is the third character, where '1' sorts before '9', so 1.10 counts as
    // older than 1.9.
    EXPECT_LT(CGalleryInstallation::CompareVersions(L"1.10", L"1.9"), 0);
    EXPECT_LT(CGalleryInstallation::CompareVersions(L"10.0", L"9.0"), 0);
    EXPECT_GT(CGalleryInstallation::CompareVersions(L"2", nullptr), 0);

    struct Case {
        unsigned bytes;
        const wchar_t* text;
    };
    // Below 10 units one decimal is shown, rounded: 10239 / 1024 = 9.999 gives 10.0 KB. From 10
    // units on the decimal is dropped and the fraction cut off: 1048575 / 1024 = 1023.999 gives
    // 1023 KB, not 1024. The last row is the largest 32-bit value, 3.9999... GB, which rounds to
    // 4.0.
    const Case cases[] = {
        {0, L"0 bytes"},         {1023, L"1023 bytes"},     {1024, L"1.0 KB"},       {1536, L"1.5 KB"},
        {10239, L"10.0 KB"},     {10240, L"10 KB"},         {1048575, L"1023 KB"},   {1048576, L"1.0 MB"},
        {10485760, L"10 MB"},    {1073741823, L"1023 MB"}, {1073741824, L"1.0 GB"}, {4294967295u, L"4.0 GB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::wstring(c.text), std::wstring(CGalleryInstallation::GetSizeString(c.bytes).GetString()))
            << c.bytes;
}

TEST_F(Catalogue, EntriesAgainstInstalledRecords)
{
    // Three records for the cases below: coll-a with English strings at 1, coll-b without string
    // versions, and coll-c with English strings at 3, newer than the 2 offered later.
    WriteRecord(folder.path(), "coll-a", "9.0", "<lom:string language=\"en\">1</lom:string>");
    WriteRecord(folder.path(), "coll-b", "1.9");
    WriteRecord(folder.path(), "coll-c", "2.0", "<lom:string language=\"en\">3</lom:string>");
    const CGalleryInstalledManifestMap& installed = Records();

    struct Case {
        const char* files;
        bool installed;
        bool update;
        const wchar_t* installedVersion;
        std::vector<std::wstring> updatedLanguages;
        const char* why;
    };
    // An item counts as installed as soon as one of its files has a record, and as updatable when
    // a file is missing or sorts after its record. Newer strings alone list the language but do
    // not make an update: en:2 against the recorded 1 gives en with update false. A language
    // absent from the record, such as fr, is not listed. With two files the higher string wins, so
    // 9.0 is shown and not 1.9.
    const Case cases[] = {
        {"<f id=\"coll-a\" version=\"10.0\">a.gallery</f>", true, false, L"9.0", {}, "10.0 sorts before 9.0"},
        {"<f id=\"coll-b\" version=\"1.10\">b.gallery</f>", true, false, L"1.9", {}, "1.10 sorts before 1.9"},
        {"<f id=\"coll-b\" version=\"2.0\">b.gallery</f>", true, true, L"1.9", {}, "a newer version"},
        {"<f id=\"coll-new\" version=\"1\">n.gallery</f>", false, true, L"", {}, "not installed"},
        {"<f id=\"coll-a\" version=\"9.0\" strings=\"en:2\">a.gallery</f>", true, false, L"9.0", {L"en"},
         "current, newer English strings"},
        {"<f id=\"coll-c\" version=\"2.0\" strings=\"en:2;fr:1\">c.gallery</f>", true, false, L"2.0", {},
         "older strings offered, French never installed"},
        {"<f id=\"coll-a\" version=\"9.0\">a.gallery</f><f id=\"coll-b\" version=\"1.9\">b.gallery</f>", true,
         false, L"9.0", {}, "the highest installed version of two"},
        {"<f id=\"coll-b\" version=\"1.9\">b.gallery</f><f id=\"coll-new\" version=\"1\">n.gallery</f>", true, true,
         L"1.9", {}, "one of two files missing"},
    };
    for (const Case& c : cases) {
        LoadedItem item(Entry(c.files), installed);
        // Stops the test at an entry that failed to load, since the getters below would then say
        // nothing useful.
        ASSERT_EQ(S_OK, item.result) << c.why;
        EXPECT_EQ(c.installed, item->GetIsInstalled()) << c.why;
        EXPECT_EQ(c.update, item->GetIsUpdateAvailable()) << c.why;
        EXPECT_EQ(std::wstring(c.installedVersion), std::wstring(item->GetInstalledVersion())) << c.why;
        CAtlArray<CAtlString> languages;
        // The fixture has set no target languages, yet en is expected in one case, so with false
        // the list is not cut down to the targets.
        item->GetUpdatedLanguageList(languages, false);
        EXPECT_EQ(c.updatedLanguages, Texts(languages)) << c.why;
    }
}

TEST_F(Catalogue, UpdateOnlyFileNamesAndInstalledRecordPaths)
{
    // coll-a is recorded at the offered version, coll-b at an older one, and coll-c has no record
    // at all.
    WriteRecord(folder.path(), "coll-a", "2");
    WriteRecord(folder.path(), "coll-b", "1");
    LoadedItem item(Entry("<f id=\"coll-a\" version=\"2\">a.gallery</f><f id=\"coll-b\" version=\"2\">b.gallery</f>"
                          "<f id=\"coll-c\" version=\"1\">c b.gallery</f>"),
                    Records());
    ASSERT_EQ(S_OK, item.result);
    CAtlArray<const wchar_t*> all, updates;
    item->GetFileNames(all, false);
    // With true only files that need fetching remain: b.gallery because 1 sorts before 2, and c
    // b.gallery because it is not installed. Both lists keep the order of the entry.
    item->GetFileNames(updates, true);
    EXPECT_EQ((std::vector<std::wstring>{L"a.gallery", L"b.gallery", L"c b.gallery"}), Texts(all));
    EXPECT_EQ((std::vector<std::wstring>{L"b.gallery", L"c b.gallery"}), Texts(updates));
    CAtlArray<COrvelFilePath> paths;
    // Gives the paths of the installed records, not of the .gallery files. coll-c has no record
    // and adds no path, hence two paths for three files.
    item->GetFilePaths(paths);
    ASSERT_EQ(2u, paths.GetCount());
    EXPECT_EQ(CAtlString(folder.path() + "/imsmanifestcoll-a.xml"), paths[0].GetFilePathString());
    EXPECT_EQ(3u, item->GetFileCount());
    // An index equal to the count gives null, so callers can test the pointer instead of the
    // range.
    EXPECT_EQ(nullptr, item->GetFile(3));
    EXPECT_EQ(CAtlString(L"coll-c"), item->GetFile(2)->GetIdentifier());
}

TEST_F(Catalogue, LanguagePacksFollowTheTargetLanguages)
{
    // French appears twice on purpose, to show which of two entries for one language is used.
    const std::string strings = "<strings><s language=\"en\">en.zip</s><s language=\"fr\">fr.zip</s>"
                                "<s language=\"fr\">fr2.zip</s></strings>";
    LoadedItem item(Entry("<f id=\"x\" version=\"1\" strings=\"en:1;en_GB:1\">x.gallery</f>", "id=\"i\" version=\"1\"",
                          strings),
                    Records());
    ASSERT_EQ(S_OK, item.result);

    CAtlArray<CAtlString> updated;
    item->GetLanguageList(updated, true);
    EXPECT_EQ(std::vector<std::wstring>{L"en"}, Texts(updated)); // en_GB folds into en

    CAtlArray<const wchar_t*> packs;
    item->GetLanguagePacks(packs, false);
    EXPECT_TRUE(Texts(packs).empty()) << "no target languages: no packs";

    // The targets are set after the item was loaded and still take effect, so they are consulted
    // when the packs are asked for. en.zip is left out because English is not a target.
    Targets({L"fr"});
    item->GetLanguagePacks(packs, false);
    EXPECT_EQ(std::vector<std::wstring>{L"fr2.zip"}, Texts(packs)); // the later entry of a language wins
}

TEST(CatalogueLanguages, StripToTargetKeepsOnlyMatchingLanguages)
{
    CAtlArray<CAtlString> target, languages;
    for (const wchar_t* l : {L"en", L"fr-CA", L"de", L"es"})
        languages.Add(l);
    // An empty target list removes everything; it does not mean that no filter applies.
    CGalleryInstallationItem::StripToTarget(target, languages);
    EXPECT_EQ(0u, languages.GetCount());
    // Filled again because the call above emptied the list in place.
    for (const wchar_t* l : {L"en", L"fr-CA", L"de", L"es"})
        languages.Add(l);
    target.Add(L"fr");
    target.Add(L"de");
    // The target fr also keeps the regional fr-CA, and de matches exactly. en and es go, and the
    // rest stay in their order.
    CGalleryInstallationItem::StripToTarget(target, languages);
    EXPECT_EQ((std::vector<std::wstring>{L"fr-CA", L"de"}), Texts(languages));
}

TEST_F(Catalogue, FaultyEntriesFailAndNumbersReadLeniently)
{
    struct Case {
        std::string entry;
        HRESULT result;
        const char* why;
    };
    const std::string file = "<f id=\"x\" version=\"1\">x.gallery</f>";
    // The two error codes follow a pattern: a missing attribute gives E_INVALIDARG, while an
    // attribute that is present but empty, or a missing title or files element, gives E_FAIL.
    // Malformed numbers are no error.
    const Case cases[] = {
        {Entry(file, "version=\"1\""), E_INVALIDARG, "no id"},
        {Entry(file, "id=\"\" version=\"1\""), E_FAIL, "empty id"},
        {Entry(file, "id=\"i\""), E_INVALIDARG, "no version"},
        {"<category id=\"i\" version=\"1\"><files>" + file + "</files></category>", E_FAIL, "no title"},
        {"<category id=\"i\" version=\"1\"><title><t language=\"en\">T</t></title></category>", E_FAIL, "no files"},
        {"<category id=\"i\" version=\"1\"><title><t>T</t></title><files/></category>", E_INVALIDARG,
         "a title without language"},
        {Entry("<f version=\"1\">x.gallery</f>"), E_INVALIDARG, "a file without id"},
        {Entry("<f id=\"x\" version=\"\">x.gallery</f>"), E_FAIL, "a file with an empty version"},
        {Entry(file, "id=\"i\" version=\"1\"", "<strings><s>en.zip</s></strings>"), E_INVALIDARG,
         "a pack without language"},
        {Entry(file, "id=\"i\" version=\"1\" size=\"12abc\" count=\"abc\" disksize=\"7\""), S_OK, "numbers"},
    };
    for (const Case& c : cases) {
        LoadedItem item(c.entry, Records());
        EXPECT_EQ(c.result, item.result) << c.why;
    }
    // Picks the "numbers" row by its position, so a row inserted before it must move this index as
    // well.
    LoadedItem numbers(cases[9].entry, Records());
    // Leading digits are read and the rest ignored, so 12abc gives 12, and abc, without a leading
    // digit, gives 0.
    EXPECT_EQ(12, numbers->GetDownloadSize());
    EXPECT_EQ(0, numbers->GetItemCount());
    EXPECT_EQ(7, numbers->GetInstalledSize());
    // A freshly loaded item reports S_FALSE and not finished, although its Load returned S_OK.
    EXPECT_EQ(S_FALSE, numbers->GetStatus());
    EXPECT_FALSE(numbers->GetFinished());

    // Starts as null because CreateInstance needs an empty pointer, but holds a real item from the
    // next line on. The null under test is the element passed to Load.
    CGalleryInstallationItem* null = nullptr;
    ASSERT_EQ(S_OK, CGalleryInstallationItem::CreateInstance(&null));
    EXPECT_EQ(E_INVALIDARG, null->Load(nullptr, Records()));
    // A second pointer to the same item. CreateInstance must refuse a pointer already in use, as
    // overwriting it would lose the item.
    CGalleryInstallationItem* occupied = null;
    EXPECT_EQ(E_INVALIDARG, CGalleryInstallationItem::CreateInstance(&occupied));
    // Deletes the item once; occupied is only another name for it and must not be deleted too.
    CGalleryInstallationItem::DeleteInstance(&null);
}

TEST_F(Catalogue, UpdatableInstalledItemsSortFirstThenByTitle)
{
    WriteRecord(folder.path(), "old", "1");
    WriteRecord(folder.path(), "cur", "1");
    const CGalleryInstalledManifestMap& installed = Records();
    // The id serves both the item and its single file, so it selects the record, and the version
    // decides whether an update is available. The root is named c here and category elsewhere, so
    // loading does not depend on that name.
    auto entry = [](const char* title, const char* id, const char* version) {
        return std::string("<c id=\"") + id + "\" version=\"1\"><title><t language=\"en\">" + title +
               "</t></title><files><f id=\"" + id + "\" version=\"" + version + "\">f</f></files></c>";
    };
    LoadedItem zebra(entry("Zebra", "old", "2"), installed);  // installed, update available
    LoadedItem apple(entry("Apple", "cur", "1"), installed);  // installed, current
    LoadedItem mango(entry("Mango", "cur", "1"), installed);  // installed, current
    CAtlArray<CGalleryInstallationItem*> items;
    // Added in the reverse of the expected order, so a sort that did nothing would fail.
    items.Add(mango.item);
    items.Add(apple.item);
    items.Add(zebra.item);
    // Reorders the pointers in the array; the items still belong to the three LoadedItem objects.
    // Zebra comes first despite its title because version 2 is offered against the recorded 1.
    // Apple and Mango are both current, so their titles decide.
    CGalleryInstallationItem::Sort(items);
    EXPECT_EQ(zebra.item, items[0]);
    EXPECT_EQ(apple.item, items[1]);
    EXPECT_EQ(mango.item, items[2]);
}
