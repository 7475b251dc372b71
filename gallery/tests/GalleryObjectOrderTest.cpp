// What every gallery object answers whatever its kind: its display title,
// its permitted actions, its manifest and containers, and its place in the
// gallery's one listing order, with duplicates removed and a cancel flag.
#include "GalleryDisplayResources.h"
#include "GalleryState.h"
#include "GalleryTestSupport.h"
#include "GalleryWebSite.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace {

// Checks the behaviour that all gallery objects share through CGalleryObject: display titles,
// permitted actions, ancestry and the one listing order. The tests build a tree with TestTree, add
// objects of other kinds where needed, and compare answers from tables of cases. CompareObjects is
// tested pair by pair first; SortRemoveDuplicates is then measured against it on mixed lists, on
// cancelled runs and on long lists sorted with little stack. Some answers depend on globals, such
// as the language, the display strings and the personal collection, so tests set these and clear
// them again.
std::wstring Shown(const CGalleryObject* object)
{
    return std::wstring(object->GetDisplayTitle().GetString());
}

std::vector<CGalleryObject*> ListOf(const CAtlArray<CGalleryObject*>& objects)
{
    std::vector<CGalleryObject*> list;
    for (size_t i = 0; i < objects.GetCount(); ++i)
        list.push_back(objects[i]);
    return list;
}

// Empties the array first and returns it, so that one array can be refilled inside the call that
// sorts it and looked at afterwards.
CAtlArray<CGalleryObject*>& Fill(CAtlArray<CGalleryObject*>& objects, const std::vector<CGalleryObject*>& list)
{
    objects.RemoveAll();
    for (CGalleryObject* object : list)
        objects.Add(object);
    return objects;
}

// The personal collection for one test: its organization and top folder.
struct MyContent
{
    explicit MyContent(TestTree& tree)
    {
        organization = tree.AddOrganization(MYCONTENT_ORGANIZATION_IDENTIFIER);
        folder = tree.AddFolder(organization, nullptr, MYCONTENT_ACTIVITY_IDENTIFIER, L"Mine");
        // The personal collection is recognised through these two globals, not through a mark on
        // the records.
        g_pgoMyContentOrganization = organization;
        g_pgaMyContentActivity = folder;
    }
    // Clears the globals before the records go. This relies on the object being declared after its
    // tree, so that it is destroyed first.
    ~MyContent()
    {
        g_pgoMyContentOrganization = nullptr;
        g_pgaMyContentActivity = nullptr;
    }
    CGalleryOrganization* organization = nullptr;
    CGalleryActivity* folder = nullptr;
};

// --- Display titles --------------------------------------------------------

TEST(GalleryDisplayTitles, EachKindShowsItsOwnTitle)
{
    // The manifest gets no title of its own; it is shown under the name of the folder holding its
    // file, here Science.
    TestTree tree(L"/x/Science/imsmanifest.xml");
    MyContent mine(tree);
    CGalleryOrganization* organization = tree.AddOrganization(L"o");
    CGalleryOrganization* unnamed = tree.AddOrganization(L"u");
    CGalleryActivity* maps = tree.AddFolder(organization, nullptr, L"maps", L"Maps");
    // The title E is there to be ignored: for this identifier a fixed name is shown. The personal
    // top folder likewise shows My Content instead of Mine.
    CGalleryActivity* essentials = tree.AddFolder(organization, nullptr, ESSENTIALS_ACTIVITY_IDENTIFIER, L"E");
    CGalleryActivity* untitled = tree.AddFolder(organization, nullptr, L"none");
    // A title of U+FEFF alone counts as none, so this folder is shown like the one without a
    // title.
    CGalleryActivity* blank = tree.AddFolder(organization, nullptr, L"blank", L"\uFEFF");
    CGalleryActivity* disconnected = tree.AddFolder(organization, nullptr, L"gone");
    disconnected->SetType(GOT_DisconnectedActivity);
    CGalleryActivity* nestedInMine = tree.AddFolder(mine.organization, mine.folder, L"n", L"Nested");
    CGalleryFile* sun = tree.AddFile(maps, L"sun", L"Sun");
    // A file without a title shows empty text, where a folder or an organization shows Untitled.
    CGalleryFile* nameless = tree.AddFile(maps, L"nameless");
    CGalleryWebSite site(CAtlString(L"Atlas"), 1);
    CGalleryObject* themes = nullptr;
    ASSERT_EQ(S_OK, CGalleryObject::CreateInstance(GOT_ThemeVirtualFolder, nullptr, &themes));
    CGalleryObject* resources = nullptr;
    ASSERT_EQ(S_OK, CGalleryObject::CreateInstance(GOT_OnlineResources, nullptr, &resources));

    const struct {
        const CGalleryObject* object;
        const wchar_t* shown;
    } cases[] = {
        {mine.folder, L"My Content"},     {nestedInMine, L"Nested"},  {essentials, L"Galvessa"},
        {maps, L"Maps"},                  {untitled, L"Untitled"},    {blank, L"Untitled"},
        {disconnected, L""},              {sun, L"Sun"},              {nameless, L""},
        {organization, L"Untitled"},      {unnamed, L"Untitled"},     {tree.manifest, L"Science"},
        {themes, L"Backgrounds and Themes"}, {&site, L"Atlas"},       {resources, L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(c.shown), Shown(c.object)) << c.shown;

    // A disconnected manifest keeps its name, whereas the disconnected folder above shows nothing.
    tree.manifest->SetType(GOT_DisconnectedManifest);
    EXPECT_EQ(std::wstring(L"Science"), Shown(tree.manifest));
    CGalleryObject::DeleteInstance(&themes);
    CGalleryObject::DeleteInstance(&resources);
}

TEST(GalleryDisplayTitles, TitlesFollowTheLanguageAndTheDisplayStrings)
{
    TestTree tree;
    CGalleryOrganization* organization = tree.AddOrganization(L"o");
    CGalleryActivity* folder = tree.AddFolder(organization, nullptr, L"f");
    CGalleryFile* sun = tree.AddFile(folder, L"sun", L"Sun");
    sun->GetMetadata()->GetTitle()->Add(L"de", L"Sonne");
    // Replaces a single display string and leaves the rest to the base class.
    struct German : CGalleryDisplayResources {
        CAtlString GetString(eGalleryString id) override
        {
            return id == GS_UNTITLED ? CAtlString(L"Unbenannt") : CGalleryDisplayResources::GetString(id);
        }
    };
    // DisplayResources takes ownership of the object, and the reset further down deletes it and
    // brings the default strings back.
    CGallery::DisplayResources.reset(new German);
    // No title exists for de-AT, so the one for de has to be found. The folder without a title
    // takes its text from the display strings instead.
    ASSERT_EQ(S_OK, CGallery::SetCurrentLanguage(L"de-AT", false));
    EXPECT_EQ(std::wstring(L"Sonne"), Shown(sun));
    EXPECT_EQ(std::wstring(L"Unbenannt"), Shown(folder));
    CGallery::SetCurrentLanguage(nullptr, false);
    CGallery::DisplayResources.reset();
    EXPECT_EQ(std::wstring(L"Sun"), Shown(sun));
}

// --- Actions ---------------------------------------------------------------

TEST(GalleryActions, EachObjectHasTheSetOfItsKindAndStanding)
{
    TestTree tree;
    MyContent mine(tree);
    CGalleryOrganization* writable = tree.AddOrganization(L"w");
    CGalleryOrganization* locked = tree.AddOrganization(L"l");
    locked->SetReadOnly(true);
    CGalleryActivity* open = tree.AddFolder(writable, nullptr, L"open");
    CGalleryActivity* shut = tree.AddFolder(locked, nullptr, L"shut");
    CGalleryActivity* nestedInMine = tree.AddFolder(mine.organization, mine.folder, L"n");
    // This folder and the next file stay outside the tree, so the test has to free them itself at
    // the end.
    CGalleryActivity* loose = nullptr;
    ASSERT_EQ(S_OK, CGalleryActivity::CreateInstance(&loose));
    CGalleryFile* orphan = nullptr;
    ASSERT_EQ(S_OK, CGalleryFile::CreateInstance(&orphan));
    CGalleryObject* results = nullptr;
    ASSERT_EQ(S_OK, CGalleryObject::CreateInstance(GOT_SearchResults, nullptr, &results));

    const struct {
        const char* what;
        const CGalleryObject* object;
        // The exact set of action bits. For files it is written as a reading part and a changing
        // part: 0x1209 | 0x6122 gives 0x732B, and a read-only organization leaves 0x1209. Inside
        // the personal collection the bit 0x0200 is missing from the reading part.
        uint32_t actions;
    } cases[] = {
        {"file", tree.AddFile(open, L"f"), 0x1209 | 0x6122},
        {"read-only file", tree.AddFile(shut, L"g"), 0x1209},
        {"My Content file", tree.AddFile(nestedInMine, L"h"), 0x1009 | 0x6122},
        {"file without a folder", orphan, 0x1209 | 0x6122},
        {"My Content", mine.folder, 0x3644},
        {"folder in My Content", nestedInMine, 0x774E},
        {"folder", open, 0x774E},
        {"read-only folder", shut, 0x1240},
        {"folder without organization", loose, 0x774E},
        {"My Content organization", mine.organization, 0x3444},
        {"organization", writable, 0x754E},
        {"read-only organization", locked, 0x1040},
        {"manifest with a read-only organization", tree.manifest, 0x1040},
        {"search results", results, 0x1240},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actions, c.object->GetActions()) << c.what;

    // One read-only organization is enough to hold the manifest at 0x1040. With the lock lifted it
    // gains 0x4008 and reaches 0x5048.
    locked->SetReadOnly(false);
    EXPECT_EQ(0x5048u, tree.manifest->GetActions());
    // Disconnected folders have no actions, even though the organization can be written to again.
    shut->SetType(GOT_DisconnectedActivity);
    EXPECT_EQ(0u, shut->GetActions());
    loose->Dispose();
    CGalleryActivity::DeleteInstance(&loose);
    CGalleryFile::DeleteInstance(&orphan);
    CGalleryObject::DeleteInstance(&results);
}

TEST(GalleryActions, AFolderGrantsItsActionsOnlyWhileItsManifestFileExists)
{
    QTemporaryDir place;
    const QString xml = place.path() + QStringLiteral("/imsmanifest.xml");
    // The file stays empty: its existence is what counts here, not its content.
    QFile file(xml);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const CAtlString xmlPath(xml);
    TestTree tree(xmlPath);
    CGalleryOrganization* organization = tree.AddOrganization(L"o");
    CGalleryActivity* folder = tree.AddFolder(organization, nullptr, L"f");
    CGalleryFile* item = tree.AddFile(folder, L"i");

    EXPECT_TRUE(folder->GetAction(GA_AddContent));
    // Several flags can be asked for in one call.
    EXPECT_TRUE(folder->GetAction(static_cast<eGalleryAction>(GA_AddContent | GA_Edit)));
    EXPECT_FALSE(item->GetAction(GA_AddContent));
    ASSERT_TRUE(QFile::remove(xml));
    EXPECT_FALSE(folder->GetAction(GA_AddContent));
    // Asking for no action at all is granted even when the manifest file is gone.
    EXPECT_TRUE(folder->GetAction(GA_None));
    // Files, organizations and manifests keep their sets.
    EXPECT_TRUE(item->GetAction(GA_Edit));
    EXPECT_TRUE(organization->GetAction(GA_AddContent));
    EXPECT_TRUE(tree.manifest->GetAction(GA_Edit));

    // Without an organization the folder has no way to its manifest, so there is no file whose
    // existence could grant anything.
    folder->SetOrganization(nullptr);
    EXPECT_FALSE(folder->GetAction(GA_AddContent));
    EXPECT_TRUE(folder->GetAction(GA_None));
    CGalleryWebSite site(CAtlString(L"s"), 0);
    EXPECT_FALSE(site.GetAction(GA_Edit));
    EXPECT_TRUE(site.GetAction(GA_None));
    // Restores the link before the tree is destroyed.
    folder->SetOrganization(organization);
}

// --- Manifest and ancestry -------------------------------------------------

TEST(GalleryAncestry, ContainersAreListedNearestFirst)
{
    TestTree tree;
    CGalleryOrganization* organization = tree.AddOrganization(L"o");
    CGalleryActivity* outer = tree.AddFolder(organization, nullptr, L"outer");
    CGalleryActivity* inner = tree.AddFolder(organization, outer, L"inner");
    CGalleryFile* file = tree.AddFile(inner, L"file");

    CAtlArray<CGalleryObject*> chain;
    // The object itself is not part of its ancestry, which starts with the folder holding the file
    // and ends at the manifest.
    CGalleryObject::GetAncestry(file, chain);
    EXPECT_EQ((std::vector<CGalleryObject*>{inner, outer, organization, tree.manifest}), ListOf(chain));
    // The list is appended to.
    CGalleryObject::GetAncestry(organization, chain);
    // Four entries from the first call and the manifest from the second make five.
    EXPECT_EQ(5u, chain.GetCount());
    EXPECT_EQ(tree.manifest, chain[4]);

    chain.RemoveAll();
    // A manifest has no container, so this call adds nothing, and neither does the one for the
    // disconnected folder.
    CGalleryObject::GetAncestry(tree.manifest, chain);
    inner->SetType(GOT_DisconnectedActivity);
    CGalleryObject::GetAncestry(inner, chain);
    EXPECT_TRUE(chain.IsEmpty());
    // The walk lists the disconnected folder as the nearest container and stops there, so the
    // organization and the manifest are missing.
    CGalleryObject::GetAncestry(file, chain);
    EXPECT_EQ((std::vector<CGalleryObject*>{inner}), ListOf(chain));
    inner->SetType(GOT_Activity);

    for (const CGalleryObject* object : std::vector<const CGalleryObject*>{file, inner, organization, tree.manifest})
        EXPECT_EQ(tree.manifest, object->GetManifest());
    // Without a parent a file has neither containers nor a manifest.
    file->SetParent(nullptr);
    chain.RemoveAll();
    CGalleryObject::GetAncestry(file, chain);
    EXPECT_TRUE(chain.IsEmpty());
    EXPECT_EQ(nullptr, file->GetManifest());
    CGalleryWebSite site(CAtlString(L"s"), 0);
    EXPECT_EQ(nullptr, site.GetManifest());
    file->SetParent(inner);
}

// --- Order -----------------------------------------------------------------

class GalleryOrder : public ::testing::Test
{
protected:
    // Adds a file to the common folder. Identifiers may repeat, as the tests need twins; the
    // creation time is 0 unless given, so that it decides nothing.
    CGalleryFile* File(const wchar_t* identifier, const wchar_t* title, uint32_t created = 0)
    {
        CGalleryFile* file = tree.AddFile(folder, identifier, title);
        file->GetMetadata()->SetCreationDateTime(created);
        return file;
    }

    TestTree tree;
    // Initialized from the tree, so it has to stay below it: members are set up in the order they
    // are declared.
    CGalleryActivity* folder = tree.AddFolder(tree.AddOrganization(L"o"), nullptr, L"f");
};

TEST_F(GalleryOrder, CompareObjectsIsTheListingOrder)
{
    CGalleryFile* apple = File(L"1", L"apple");
    CGalleryFile* banana = File(L"2", L"Banana");
    CGalleryFile* lower = File(L"3", L"a");
    CGalleryFile* upper = File(L"4", L"A");
    // The older file has the larger identifier, z against a, so the case fails if identifiers are
    // compared before dates.
    CGalleryFile* older = File(L"z", L"same", 100);
    CGalleryFile* newer = File(L"a", L"same", 200);
    // Title and date are equal in this pair, which leaves the identifier to decide.
    CGalleryFile* smallerId = File(L"a", L"twin", 5);
    CGalleryFile* largerId = File(L"b", L"twin", 5);
    CGalleryFile* zebra = File(L"5", L"Zebra");
    // The override replaces the title as sort key, and 0 comes before apple although Zebra would
    // not.
    zebra->GetMetadata()->SetSortOverride(L"0");
    CGalleryMetadata* metadata = nullptr;
    CGalleryMetadata::CreateInstance(&metadata);
    // By its title aaa this object would come before apple. Its kind is weighed first, so it must
    // come after.
    metadata->GetTitle()->Add(L"en", L"aaa");
    CGalleryObject* results = nullptr;
    ASSERT_EQ(S_OK, CGalleryObject::CreateInstance(GOT_SearchResults, metadata, &results));
    CGalleryWebSite first(CAtlString(L"a"), 0);
    CGalleryWebSite second(CAtlString(L"b"), 0);

    const struct {
        const char* what;
        const CGalleryObject* a;
        const CGalleryObject* b;
        int order;
    } cases[] = {
        {"null and null", nullptr, nullptr, 0},
        {"null last", nullptr, apple, 1},
        {"before null", apple, nullptr, -1},
        {"itself", apple, apple, 0},
        {"case-blind titles", apple, banana, -1},
        {"exact tie-break", lower, upper, 1},
        {"earlier creation first", older, newer, -1},
        {"smaller identifier first", smallerId, largerId, -1},
        {"sort override", zebra, apple, -1},
        {"search results after files", results, apple, 1},
        {"without metadata after", &first, apple, 1},
        {"two without metadata", &first, &second, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.order, CGalleryObject::CompareObjects(c.a, c.b)) << c.what;
        // Swapping the arguments must turn the sign round, or a sort based on this order could not
        // be relied on.
        EXPECT_EQ(-c.order, CGalleryObject::CompareObjects(c.b, c.a)) << c.what;
    }
    CGalleryObject::DeleteInstance(&results);
}

TEST_F(GalleryOrder, SortRemoveDuplicatesKeepsOneOfEachNeighbouringIdentifier)
{
    CGalleryFile* x = File(L"x", L"x");
    CGalleryFile* c = File(L"c", L"cherry");
    CGalleryFile* a = File(L"a", L"apple");
    // Agrees with x in identifier, title and date, so the two are neighbours after sorting. The
    // next file shares the identifier a, but its title puts it at the far end.
    CGalleryFile* twin = File(L"x", L"x");
    CGalleryFile* apart = File(L"a", L"zebra");
    CAtlArray<CGalleryObject*> objects;

    // The null is dropped and the same pointer given twice leaves one entry.
    EXPECT_EQ(S_OK, CGalleryObject::SortRemoveDuplicates(Fill(objects, {x, nullptr, x}), nullptr));
    EXPECT_EQ((std::vector<CGalleryObject*>{x}), ListOf(objects));
    // With nothing left after the nulls are removed the answer is S_FALSE, just as for a list that
    // was empty from the start.
    EXPECT_EQ(S_FALSE, CGalleryObject::SortRemoveDuplicates(Fill(objects, {nullptr}), nullptr));
    EXPECT_TRUE(objects.IsEmpty());
    EXPECT_EQ(S_FALSE, CGalleryObject::SortRemoveDuplicates(Fill(objects, {}), nullptr));

    // Equal identifiers, keys and dates are neighbours; a same identifier
    // elsewhere in the order stays.
    EXPECT_EQ(S_OK, CGalleryObject::SortRemoveDuplicates(Fill(objects, {apart, twin, c, x, a}), nullptr));
    ASSERT_EQ(4u, objects.GetCount());
    EXPECT_EQ(a, objects[0]);
    EXPECT_EQ(c, objects[1]);
    // Five objects become four. Either twin may survive, as the order does not tell them apart.
    EXPECT_TRUE(objects[2] == x || objects[2] == twin);
    EXPECT_EQ(apart, objects[3]);

    std::atomic<bool> cancel{true};
    // A flag set beforehand stops the call with E_ABORT, and all three entries, the repeated one
    // included, are still there.
    EXPECT_EQ(E_ABORT, CGalleryObject::SortRemoveDuplicates(Fill(objects, {x, x, c}), &cancel));
    EXPECT_EQ(3u, objects.GetCount());
    cancel = false;
    EXPECT_EQ(S_OK, CGalleryObject::SortRemoveDuplicates(Fill(objects, {c, a}), &cancel));
    EXPECT_EQ((std::vector<CGalleryObject*>{a, c}), ListOf(objects));
}

// The sort reads each object's sort key once; the order must still be the
// listing order of CompareObjects whatever order the objects come in.
TEST_F(GalleryOrder, SortRemoveDuplicatesSortsByCompareObjects)
{
    // The titles differ in case, accents, digits, blanks, dates or identifiers, so that every
    // level of the comparison has something to decide.
    std::vector<CGalleryObject*> objects = {
        File(L"1", L"apple"), File(L"2", L"Banana"), File(L"3", L"a"), File(L"4", L"A"),
        File(L"s2", L"same", 100), File(L"s1", L"same", 200), File(L"t1", L"twin", 5), File(L"t2", L"twin", 5),
        File(L"6", L""), File(L"7", L"\uFEFF"), File(L"8", L"apple 10"), File(L"9", L"apple 9"),
        File(L"10", L"APPLE"), File(L"11", L"\u00c9clair"), File(L"12", L"eclair"),
    };
    CGalleryFile* zebra = File(L"5", L"Zebra");
    zebra->GetMetadata()->SetSortOverride(L"0");
    objects.push_back(zebra);
    CGalleryFile* blankOverride = File(L"13", L"Mango");
    blankOverride->GetMetadata()->SetSortOverride(L"\uFEFF");
    objects.push_back(blankOverride);
    // The title in the current language is its key, not the first one.
    CGalleryFile* french = File(L"14", L"zzz");
    french->GetMetadata()->GetTitle()->RemoveAll();
    french->GetMetadata()->GetTitle()->Add(L"fr", L"aaa");
    french->GetMetadata()->GetTitle()->Add(L"en", L"mmm");
    objects.push_back(french);
    CGalleryWebSite site(CAtlString(L"a"), 0);
    objects.push_back(&site);
    // Added a second time to each input. It is the one duplicate, so the sorted list must have the
    // size of objects again.
    CGalleryObject* repeated = objects[0];

    for (int shift = 0; shift < 4; ++shift) {
        std::vector<CGalleryObject*> input(objects);
        // The 19 objects are rotated by 0, 5, 10 and 15 places, and the odd rounds are reversed as
        // well, so the result cannot lean on the order of the input.
        std::rotate(input.begin(), input.begin() + shift * 5, input.end());
        if (shift % 2)
            std::reverse(input.begin(), input.end());
        input.push_back(repeated);
        CAtlArray<CGalleryObject*> list;
        EXPECT_EQ(S_OK, CGalleryObject::SortRemoveDuplicates(Fill(list, input), nullptr));
        const std::vector<CGalleryObject*> sorted = ListOf(list);
        ASSERT_EQ(objects.size(), sorted.size()) << shift;
        // Neighbours must be strictly smaller, which rules out ties and leftover duplicates along
        // with a wrong order.
        for (size_t i = 1; i < sorted.size(); ++i)
            EXPECT_LT(CGalleryObject::CompareObjects(sorted[i - 1], sorted[i]), 0) << shift << " at " << i;
        // The web site has no metadata and therefore comes after all the files, despite its title
        // a.
        EXPECT_EQ(&site, sorted.back());
    }
}

// Sorts on a thread with a small stack, so that a sort whose recursion
// grows with the list runs out of it.
struct SmallStackSort
{
    // Static because pthread_create takes a plain function; the object itself arrives as the
    // argument.
    static void* Run(void* self)
    {
        auto* job = static_cast<SmallStackSort*>(self);
        job->answer = CGalleryObject::SortRemoveDuplicates(*job->objects, nullptr);
        return nullptr;
    }
    HRESULT operator()(CAtlArray<CGalleryObject*>& list)
    {
        objects = &list;
        pthread_attr_t attributes;
        pthread_attr_init(&attributes);
        pthread_attr_setstacksize(&attributes, 128 * 1024);
        pthread_t thread;
        EXPECT_EQ(0, pthread_create(&thread, &attributes, &Run, this));
        // The thread works on this object and on the caller's list, so both must stay alive until
        // it ends. The answer is read only after the join.
        pthread_join(thread, nullptr);
        pthread_attr_destroy(&attributes);
        return answer;
    }
    CAtlArray<CGalleryObject*>* objects = nullptr;
    // Starts as a failure, so that S_OK can come only from a sort that has finished.
    HRESULT answer = E_FAIL;
};

TEST_F(GalleryOrder, ListsInOrderAlreadyOrBackwardsSortShallowly)
{
    std::vector<CGalleryObject*> ascending;
    for (int i = 0; i < 6000; ++i) {
        CAtlString id;
        // Five digits with leading zeros make the order of the texts that of the numbers: 00009
        // comes before 00010.
        id.Format(L"%05d", i);
        ascending.push_back(File(id, id));
    }
    std::vector<CGalleryObject*> descending(ascending.rbegin(), ascending.rend());
    for (const std::vector<CGalleryObject*>* input : {&ascending, &descending}) {
        CAtlArray<CGalleryObject*> objects;
        Fill(objects, *input);
        // A recursion 6000 levels deep would have about 21 bytes a level in 128 KB, far too little
        // for a call. Lists in order or reversed are the inputs on which a simple quicksort goes
        // that deep.
        EXPECT_EQ(S_OK, SmallStackSort()(objects));
        EXPECT_EQ(ascending, ListOf(objects));
    }
}

} // namespace
