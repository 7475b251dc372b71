// The gallery's tree records: collections and their growth, enumerators,
// lookups, counting and searching, sanity checks, the records' release
// rules, the path of an item's file, and the tree written into and read
// back from a cache image.
#include "GalleryImage.h"
#include "GalleryMemory.h"
#include "GalleryState.h"
#include "GalleryStringCollection.h"
#include "GalleryTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Exercises the records of the gallery tree (manifests, organizations, folders and files) and the
// collections that link them. Most tests build a small tree with TestTree, change or query it
// through the public methods and compare elements by address. The image tests serialize such a
// tree to bytes, patch or cut the bytes where needed, and read them back through a CTreeReader and
// the collection's Fixup. Tests that bend a link or a global setting put it back before the tree
// is destroyed, since the tree's records and the current language are shared state.
std::wstring TextOf(const COrvelFilePath& path)
{
    return std::wstring(path.GetFilePathString().GetString());
}

// The placeholder path that GetHrefFilePath gives for an href it does not accept. It is built
// through the same path classes, so both sides of a comparison have the same spelling.
std::wstring NotFound()
{
    return TextOf(COrvelDirectoryPath::GetFoliosetTempDirectoryPath().CreateFilePath(L"filenotfound.galleryitem"));
}

// Hands the pointer back unchanged. Being noinline, it hides from the optimizer at the call site
// where the pointer came from.
template <class T>
__attribute__((noinline)) T* Opaque(T* pointer)
{
    return pointer;
}

// Flattens a collection into base class pointers, so that folder and file collections can both be
// compared with a plain list. Equality then means the same addresses in the same order, repeats
// included.
template <class Collection>
std::vector<const CGalleryObject*> Elements(const Collection* collection)
{
    std::vector<const CGalleryObject*> list;
    for (uint32_t i = 0; i < collection->GetCount(); ++i)
        list.push_back(collection->GetAt(i));
    return list;
}

// --- Collections -----------------------------------------------------------

TEST(GalleryCollections, IndexesOutsideTheCountChangeNothing)
{
    TestTree tree;
    CGalleryOrganization* organization = tree.AddOrganization(L"o");
    CGalleryActivity* a = tree.AddFolder(organization, nullptr, L"a");
    CGalleryActivity* b = tree.AddFolder(organization, nullptr, L"b");
    CGalleryActivityCollection* folders = organization->GetActivities();

    // With two folders, index 2 equals the count and is the first one outside. Reading and
    // replacing answer null there, while removing answers S_FALSE rather than an error.
    EXPECT_EQ(nullptr, folders->GetAt(2));
    EXPECT_EQ(S_FALSE, folders->RemoveAt(2));
    EXPECT_EQ(nullptr, folders->SetAt(2, a));
    EXPECT_EQ(nullptr, folders->SetAt(0, nullptr));
    EXPECT_EQ(E_INVALIDARG, folders->Add(nullptr));
    EXPECT_EQ((std::vector<const CGalleryObject*>{a, b}), Elements(folders));

    // SetAt returns the element it replaced and does not look for repeats, so b now stands in both
    // slots.
    EXPECT_EQ(a, folders->SetAt(0, b));
    EXPECT_EQ((std::vector<const CGalleryObject*>{b, b}), Elements(folders));
    // Puts a back, so that the tree holds each folder once before it is used further and
    // destroyed.
    folders->SetAt(0, a);

    CGalleryFile* file = tree.AddFile(a, L"f");
    EXPECT_EQ(nullptr, a->GetFiles()->GetAt(1));
    EXPECT_EQ(S_FALSE, a->GetFiles()->RemoveAt(1));
    EXPECT_EQ(file, a->GetFiles()->GetAt(0));
}

TEST(GalleryCollections, FileArraysGrowInStepsAndStartAgainAfterTheLastRemoval)
{
    TestTree tree;
    CGalleryActivity* folder = tree.AddFolder(tree.AddOrganization(L"o"), nullptr, L"f");
    CGalleryFile* file = tree.AddFile(folder, L"item");
    CGalleryFileCollection* files = nullptr;
    ASSERT_EQ(S_OK, CGalleryFileCollection::CreateInstance(&files));

    // The same file over and over: only the array is under test.
    const struct {
        uint32_t count;
        // The capacity expected once count elements are in. The 17th element finds 16 slots full
        // and brings 64, the 65th brings 256, the 257th 4096 and the 4097th 16384. The 16385th
        // adds 4096 slots: 16384 + 4096 = 20480.
        uint32_t capacity;
    } steps[] = {{1, 16}, {16, 16}, {17, 64}, {65, 256}, {257, 4096}, {4097, 16384}, {16385, 20480}};
    for (const auto& step : steps) {
        // Continues from the previous step's count, so each step crosses its boundary by adding to
        // the same array.
        while (files->GetCount() < step.count)
            ASSERT_EQ(S_OK, files->Add(file));
        EXPECT_EQ(step.capacity, files->GetCapacity()) << step.count;
    }
    // Removing does not shrink the array.
    ASSERT_EQ(S_OK, files->RemoveAt(files->GetCount() - 1));
    EXPECT_EQ(20480u, files->GetCapacity());

    // RemoveAll gives the large array up as well: with two elements added afterwards and one
    // removed, the capacity is 16 and not 20480.
    files->RemoveAll();
    ASSERT_EQ(S_OK, files->Add(file));
    ASSERT_EQ(S_OK, files->Add(file));
    ASSERT_EQ(S_OK, files->RemoveAt(0));
    EXPECT_EQ(16u, files->GetCapacity());
    // Taking out the last element drops the array to no slots, unlike the removals before it, and
    // the next Add starts again at 16.
    ASSERT_EQ(S_OK, files->RemoveAt(0));
    EXPECT_EQ(0u, files->GetCapacity());
    ASSERT_EQ(S_OK, files->Add(file));
    EXPECT_EQ(16u, files->GetCapacity());
    // The collection still lists the file here, but the file belongs to the tree. Therefore the
    // collection is deleted without Dispose, which would reach for its elements.
    CGalleryFileCollection::DeleteInstance(&files);
    EXPECT_EQ(nullptr, files);
}

TEST(GalleryCollections, ActivityArraysGrowOneSlotAtATimeAndInsertUpToTheCount)
{
    TestTree tree;
    CGalleryOrganization* organization = tree.AddOrganization(L"o");
    CGalleryActivity* a = tree.AddFolder(organization, nullptr, L"a");
    CGalleryActivity* b = tree.AddFolder(organization, nullptr, L"b");
    CGalleryActivity* c = tree.AddFolder(organization, nullptr, L"c");
    CGalleryActivityCollection* list = nullptr;
    ASSERT_EQ(S_OK, CGalleryActivityCollection::CreateInstance(&list));

    // MaxIndex asks for the end of the list, which in an empty list is slot 0.
    EXPECT_EQ(S_OK, list->Insert(CGallery::MaxIndex, a));
    EXPECT_EQ(1u, list->GetCapacity());
    // Inserting at 0 moves a up and gives b, a. Index 2 then equals the count and is accepted as
    // appending, so the list becomes b, a, c with exactly three slots.
    EXPECT_EQ(S_OK, list->Insert(0, b));
    EXPECT_EQ(S_OK, list->Insert(2, c));
    EXPECT_EQ(3u, list->GetCapacity());
    EXPECT_EQ((std::vector<const CGalleryObject*>{b, a, c}), Elements(list));
    // Inserting in the middle shifts the rest up by one: b, a, c becomes b, c, a, c. A folder may
    // be listed twice.
    EXPECT_EQ(S_OK, list->Insert(1, c));
    EXPECT_EQ((std::vector<const CGalleryObject*>{b, c, a, c}), Elements(list));

    // The count is 4, so 4 would append and 5 is the first index refused. A refused insert must
    // leave the array as it was, which the capacity of 4 shows.
    EXPECT_EQ(E_INVALIDARG, list->Insert(5, a));
    EXPECT_EQ(E_INVALIDARG, list->Insert(0, nullptr));
    EXPECT_EQ(4u, list->GetCount());
    EXPECT_EQ(4u, list->GetCapacity());
    CGalleryActivityCollection::DeleteInstance(&list);
}

TEST(GalleryCollections, AddRangeAppendsInOrderAndNeedsSomethingToCopy)
{
    TestTree tree;
    CGalleryOrganization* organization = tree.AddOrganization(L"o");
    CGalleryActivity* a = tree.AddFolder(organization, nullptr, L"a");
    CGalleryActivity* b = tree.AddFolder(organization, nullptr, L"b");
    CGalleryActivityCollection* copy = nullptr;
    CGalleryActivityCollection* empty = nullptr;
    ASSERT_EQ(S_OK, CGalleryActivityCollection::CreateInstance(&copy));
    ASSERT_EQ(S_OK, CGalleryActivityCollection::CreateInstance(&empty));

    // A null source is an error, while an empty one is S_FALSE, a success code meaning that
    // nothing was copied.
    EXPECT_EQ(E_INVALIDARG, copy->AddRange(nullptr));
    EXPECT_EQ(S_FALSE, copy->AddRange(empty));
    EXPECT_EQ(S_OK, copy->AddRange(organization->GetActivities()));
    // Appending a list to itself has to stop at the count it had at the start. Here a, b becomes
    // a, b, a, b; a loop that read the growing count would not end.
    EXPECT_EQ(S_OK, copy->AddRange(copy));
    EXPECT_EQ((std::vector<const CGalleryObject*>{a, b, a, b}), Elements(copy));

    CGalleryFileCollection* files = nullptr;
    ASSERT_EQ(S_OK, CGalleryFileCollection::CreateInstance(&files));
    // File collections answer null with E_FAIL where activity collections answer E_INVALIDARG, so
    // callers cannot test both for one code.
    EXPECT_EQ(E_FAIL, files->AddRange(nullptr));
    EXPECT_EQ(S_FALSE, files->AddRange(a->GetFiles()));

    CGalleryActivityCollection::DeleteInstance(&copy);
    CGalleryActivityCollection::DeleteInstance(&empty);
    CGalleryFileCollection::DeleteInstance(&files);
}

TEST(GalleryCollections, EnumeratorsStandBeforeTheFirstAndStayFinished)
{
    TestTree tree;
    CGalleryOrganization* organization = tree.AddOrganization(L"o");
    // An enumerator over an empty list has no current element before or after the first MoveNext.
    CGalleryActivityEnumerator none = organization->GetActivities()->GetEnumerator();
    EXPECT_EQ(nullptr, none.GetCurrent());
    EXPECT_FALSE(none.MoveNext());
    EXPECT_EQ(nullptr, none.GetCurrent());

    CGalleryActivity* a = tree.AddFolder(organization, nullptr, L"a");
    CGalleryActivity* b = tree.AddFolder(organization, nullptr, L"b");
    CGalleryActivityEnumerator walk = organization->GetActivities()->GetEnumerator();
    // The second round repeats the checks after Reset, which must bring back the state before the
    // first element and not the first element itself.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(nullptr, walk.GetCurrent());
        ASSERT_TRUE(walk.MoveNext());
        EXPECT_EQ(a, walk.GetCurrent());
        ASSERT_TRUE(walk.MoveNext());
        EXPECT_EQ(b, walk.GetCurrent());
        EXPECT_FALSE(walk.MoveNext());
        EXPECT_EQ(nullptr, walk.GetCurrent());
        // A further MoveNext past the end stays false and does not start over.
        EXPECT_FALSE(walk.MoveNext());
        walk.Reset();
    }

    // The static form accepts a null collection and gives an enumerator that ends at once.
    CGalleryFileEnumerator nothing = CGalleryFileCollection::GetEnumerator(nullptr);
    EXPECT_FALSE(nothing.MoveNext());
    EXPECT_EQ(nullptr, nothing.GetCurrent());
}

TEST(GalleryCollections, LookupsByIdentifierTakeEveryEmptyTextAsOneButFindActivityIsExact)
{
    TestTree tree;
    CGalleryOrganization* organization = tree.AddOrganization(L"o");
    // The identifier consists of U+FEFF alone, which is one character long but counts as empty
    // text in the collection lookups.
    CGalleryActivity* marked = tree.AddFolder(organization, nullptr, L"\uFEFF");
    CGalleryActivity* b = tree.AddFolder(organization, nullptr, L"b");
    CGalleryActivityCollection* folders = organization->GetActivities();

    EXPECT_EQ(0u, folders->IndexOf(L""));
    EXPECT_EQ(marked, folders->GetByIdentifier(L""));
    // Null is not taken as empty text: it finds nothing, although the empty string found the
    // marked folder. The cast picks the text overload from the one for activities.
    EXPECT_EQ(CGallery::MaxIndex, folders->IndexOf(static_cast<const wchar_t*>(nullptr)));
    EXPECT_FALSE(folders->Contains(static_cast<const wchar_t*>(nullptr)));
    EXPECT_EQ(b, folders->GetByIdentifier(L"b"));
    // Case-blind collation ties, the exact comparison then differs.
    EXPECT_EQ(nullptr, folders->GetByIdentifier(L"B"));
    EXPECT_EQ(CGallery::MaxIndex, folders->IndexOf(static_cast<const CGalleryActivity*>(nullptr)));
    EXPECT_EQ(1u, folders->IndexOf(b));

    // FindActivity compares character by character, so the empty string does not match U+FEFF
    // here, while the same character does.
    EXPECT_EQ(nullptr, marked->FindActivity(L""));
    EXPECT_EQ(marked, marked->FindActivity(L"\uFEFF"));
    EXPECT_EQ(nullptr, b->FindActivity(nullptr));
}

TEST(GalleryCollections, FilesSortByTheirTitleInTheCurrentLanguage)
{
    TestTree tree;
    CGalleryActivity* folder = tree.AddFolder(tree.AddOrganization(L"o"), nullptr, L"f");
    // Identifiers run against the titles: banana has 1 and Apple has 2, so an order by identifier
    // or by insertion would not pass.
    CGalleryFile* banana = tree.AddFile(folder, L"1", L"banana");
    CGalleryFile* apple = tree.AddFile(folder, L"2", L"Apple");
    CGalleryFile* untitled = tree.AddFile(folder, L"3");
    CGalleryFile* zebra = tree.AddFile(folder, L"4", L"Zebra");
    // Gives this file alone a German title, so that its place depends on the current language.
    zebra->GetMetadata()->GetTitle()->Add(L"de", L"Affe");

    // Case is ignored: by character codes Zebra would come before banana. The file without a title
    // goes last.
    folder->GetFiles()->Sort();
    EXPECT_EQ((std::vector<const CGalleryObject*>{apple, banana, zebra, untitled}), Elements(folder->GetFiles()));

    // Under de the zebra file sorts as Affe and moves to the front, ahead of Apple. The others
    // have no German title and keep their order by the title they have.
    ASSERT_EQ(S_OK, CGallery::SetCurrentLanguage(L"de", false));
    folder->GetFiles()->Sort();
    // The current language is global, so it is reset before the check, whose outcome no longer
    // depends on it.
    CGallery::SetCurrentLanguage(nullptr, false);
    EXPECT_EQ((std::vector<const CGalleryObject*>{zebra, apple, banana, untitled}), Elements(folder->GetFiles()));
}

// --- The tree --------------------------------------------------------------

TEST(GalleryTree, CountsAndSearchesWalkTheWholeSubtreeDepthFirst)
{
    TestTree tree;
    CGalleryOrganization* organization = tree.AddOrganization(L"o");
    // The shape is a holding file a1, folder b and folder d; b holds folder c with files c1 and
    // c2. Both c and d carry the identifier twin.
    CGalleryActivity* a = tree.AddFolder(organization, nullptr, L"a");
    tree.AddFile(a, L"a1");
    CGalleryActivity* b = tree.AddFolder(organization, a, L"b");
    CGalleryActivity* c = tree.AddFolder(organization, b, L"twin");
    tree.AddFile(c, L"c1");
    tree.AddFile(c, L"c2");
    CGalleryActivity* d = tree.AddFolder(organization, a, L"twin");

    // The folder itself is not counted: below a are b, c and d. The files are a1, c1 and c2, which
    // makes three as well.
    EXPECT_EQ(3u, a->GetTotalActivitiesCount());
    EXPECT_EQ(3u, a->GetTotalFilesCount());
    EXPECT_EQ(0u, c->GetTotalActivitiesCount());
    EXPECT_FALSE(a->IsEmpty());
    // A folder without files of its own is not empty as long as it holds another folder.
    EXPECT_FALSE(b->IsEmpty());
    EXPECT_TRUE(d->IsEmpty());
    // Depth first: b's subtree comes before d.
    EXPECT_EQ(c, a->FindActivity(L"twin"));
    EXPECT_EQ(a, a->FindActivity(L"a"));
    // The search covers the folder and what is below it, not its parents.
    EXPECT_EQ(nullptr, b->FindActivity(L"a"));

    EXPECT_EQ(tree.manifest, c->GetManifest());
    EXPECT_FALSE(c->GetOrganizationReadOnly());
    organization->SetReadOnly(true);
    EXPECT_TRUE(c->GetOrganizationReadOnly());

    // Clearing the organization from a downwards reaches c two levels below. The manifest and the
    // read-only state are found through the organization, so d loses its manifest and no longer
    // reads as read-only.
    CGalleryActivity::RecursiveSetOrganization(a, nullptr);
    EXPECT_EQ(nullptr, c->GetOrganization());
    EXPECT_EQ(nullptr, d->GetManifest());
    EXPECT_FALSE(d->GetOrganizationReadOnly());
    CGalleryActivity::RecursiveSetOrganization(a, organization);
    EXPECT_EQ(organization, c->GetOrganization());
}

TEST(GalleryTree, SanityChecksFollowTheLinksAndOnlyAnswer)
{
    TestTree tree;
    CGalleryOrganization* organization = tree.AddOrganization(L"o");
    CGalleryOrganization* other = tree.AddOrganization(L"p");
    CGalleryActivity* top = tree.AddFolder(organization, nullptr, L"top");
    CGalleryActivity* nested = tree.AddFolder(organization, top, L"nested");
    CGalleryFile* file = tree.AddFile(nested, L"file");
    // True also checks the links between records; with false the cases below show broken links
    // passing.
    EXPECT_TRUE(tree.manifest->PerformSanityChecks(true));

    // The folder now names another organization than its parent does. Each record is sound alone,
    // so the check with false passes.
    nested->SetOrganization(other);
    EXPECT_FALSE(nested->PerformSanityChecks(true));
    EXPECT_TRUE(nested->PerformSanityChecks(false));
    // The check started at the manifest goes down the tree and finds the nested fault.
    EXPECT_FALSE(tree.manifest->PerformSanityChecks(true));
    // The wrong link is still there, so a failed check has not repaired anything.
    EXPECT_EQ(other, nested->GetOrganization());
    nested->SetOrganization(organization);

    file->SetParent(nullptr);
    EXPECT_FALSE(file->PerformSanityChecks(true));
    EXPECT_TRUE(file->PerformSanityChecks(false));
    file->SetParent(nested);

    top->SetOrganization(nullptr);
    EXPECT_FALSE(top->PerformSanityChecks(true));
    top->SetOrganization(organization);

    organization->SetManifest(nullptr);
    EXPECT_FALSE(organization->PerformSanityChecks(true));
    organization->SetManifest(tree.manifest);

    // A kind that does not belong in this place fails even without the link checks.
    nested->SetType(GOT_DisconnectedActivity);
    EXPECT_FALSE(nested->PerformSanityChecks(false));
    nested->SetType(GOT_Activity);
    EXPECT_TRUE(tree.manifest->PerformSanityChecks(true));
}

TEST(GalleryTree, RecordsInsideALoadedImageAreNeverFreed)
{
    CGalleryMemory* block = nullptr;
    ASSERT_EQ(S_OK, CGalleryMemory::CreateInstance(256, &block));
    // Zeroed records in the block stand for records a cache image holds
    // (taken through a call the compiler does not see into, as it would
    // warn of freeing them, which is what must not happen).
    unsigned char* base = block->GetBase();
    // The offsets 16, 96 and 160 place three separate records within the 256 bytes of the block.
    CGalleryActivity* activity = Opaque(reinterpret_cast<CGalleryActivity*>(base + 16));
    CGalleryFile* file = Opaque(reinterpret_cast<CGalleryFile*>(base + 96));
    CGalleryOrganization* organization = Opaque(reinterpret_cast<CGalleryOrganization*>(base + 160));
    // DeleteInstance clears the caller's pointer in each case, but may not hand these addresses to
    // the allocator, because they point into the middle of the block.
    CGalleryActivity::DeleteInstance(&activity);
    CGalleryFile::DeleteInstance(&file);
    CGalleryOrganization::DeleteInstance(&organization);
    EXPECT_EQ(nullptr, activity);
    EXPECT_EQ(nullptr, file);
    EXPECT_EQ(nullptr, organization);
    // The block is given back as one piece, after the three pointers into it have been dropped.
    CGalleryMemory::DeleteInstance(&block);
}

TEST(GalleryTree, BareObjectsOwnTheirMetadataAndKnowTheModelKinds)
{
    CGalleryObject* object = nullptr;
    EXPECT_EQ(E_INVALIDARG, CGalleryObject::CreateInstance(nullptr));
    ASSERT_EQ(S_OK, CGalleryObject::CreateInstance(&object));
    EXPECT_EQ(GOT_None, object->GetType());
    // EXPECT_EQ compares two pointers here, so the getter has to return the shared EmptyString
    // itself and not just some empty text.
    EXPECT_EQ(CGallery::EmptyString, object->GetIdentifier());
    EXPECT_EQ(CGallery::EmptyString, object->GetTitle());
    // The out pointer must be null on entry. A pointer still in use is refused and not
    // overwritten, so the object can be deleted by the next line.
    EXPECT_EQ(E_INVALIDARG, CGalleryObject::CreateInstance(&object));
    CGalleryObject::DeleteInstance(&object);

    CGalleryMetadata* metadata = nullptr;
    ASSERT_EQ(S_OK, CGalleryMetadata::CreateInstance(&metadata));
    metadata->SetIdentifier(L"id");
    // The object takes the metadata over: the test does not delete it separately, and the
    // identifier is read through it.
    ASSERT_EQ(S_OK, CGalleryObject::CreateInstance(GOT_ThemeVirtualFolder, metadata, &object));
    EXPECT_EQ(metadata, object->GetMetadata());
    EXPECT_EQ(std::wstring(L"id"), WideOf(object->GetIdentifier()));

    // Indexed by the numeric value of the kind: 1 to 4, 10 and 11 are model kinds, the other ten
    // are not.
    const bool modelKinds[16] = {false, true, true, true, true, false, false, false,
                                 false, false, true, true, false, false, false, false};
    for (int kind = 0; kind < 16; ++kind) {
        object->SetType(static_cast<eGalleryObjectType>(kind));
        EXPECT_EQ(modelKinds[kind], object->IsManifestObjectModelType()) << kind;
    }
    CGalleryObject::DeleteInstance(&object);
    EXPECT_EQ(nullptr, object);
}

// --- The path of an item's file ---------------------------------------------

class GalleryFileHref : public ::testing::Test
{
protected:
    // Creates real folders, as symbolic links can be followed only on disk. The manifest file
    // itself is not created; its path is enough to tell the content folder.
    void SetUp() override
    {
        ASSERT_TRUE(place.isValid());
        content = place.path() + QStringLiteral("/Content");
        ASSERT_TRUE(QDir().mkpath(content + QStringLiteral("/pictures")));
        ASSERT_TRUE(QDir().mkpath(place.path() + QStringLiteral("/outside")));
        const CAtlString xml(content + QStringLiteral("/imsmanifest.xml"));
        tree.reset(new TestTree(xml));
        folder = tree->AddFolder(tree->AddOrganization(L"o"), nullptr, L"f");
        file = tree->AddFile(folder, L"item");
    }

    // Reuses the one file record, so each call replaces the href of the call before.
    std::wstring PathFor(const wchar_t* href)
    {
        file->SetHref(href);
        return TextOf(file->GetHrefFilePath());
    }
    // Joins the texts without resolving anything, so an expected path keeps its dot segments.
    std::wstring Inside(const QString& relative) { return CAtlString(content + "/" + relative).GetString(); }

    QTemporaryDir place;
    QString content;
    // Held by pointer because the manifest path is known only in SetUp. Declared after the
    // temporary folder, it is destroyed before it.
    std::unique_ptr<TestTree> tree;
    CGalleryActivity* folder = nullptr;
    CGalleryFile* file = nullptr;
};

TEST_F(GalleryFileHref, AnHrefIsJoinedToTheContentFolderWhetherOrNotTheFileExists)
{
    EXPECT_EQ(Inside("pictures/sun.galleryitem"), PathFor(L"pictures/sun.galleryitem"));
    // Going up from pictures ends in the content folder, so the href is accepted, and the dot
    // segments stay in the result.
    EXPECT_EQ(Inside("pictures/../moon.galleryitem"), PathFor(L"pictures/../moon.galleryitem"));
    // Backslashes separate folders too and come out as slashes.
    EXPECT_EQ(Inside("pictures/star.galleryitem"), PathFor(L"pictures\\star.galleryitem"));
}

TEST_F(GalleryFileHref, AnHrefThatNamesNothingInsideTheContentFolderGivesThePlaceholder)
{
    // The href escape/stolen.galleryitem looks like a path inside the content folder, and only
    // following this link shows that it leads to the folder beside it.
    ASSERT_TRUE(QFile::link(place.path() + "/outside", content + "/escape"));
    QFile real(content + "/real.galleryitem");
    ASSERT_TRUE(real.open(QIODevice::WriteOnly));
    real.close();
    // Four groups must fail: empty texts, paths from the root, paths that climb out with either
    // kind of slash, and those that name the content folder itself, such as pictures/.. or a
    // single dot.
    for (const wchar_t* href : {L"", L"\uFEFF", L"../secret.galleryitem", L"pictures/../../secret.galleryitem",
                                L"/etc/passwd", L"\\etc\\passwd", L"..\\secret.galleryitem", L"..", L".",
                                L"pictures/..", L"escape/stolen.galleryitem"}) {
        EXPECT_EQ(NotFound(), PathFor(href)) << std::wstring(href);
    }
}

TEST_F(GalleryFileHref, AFileWithoutAManifestGivesThePlaceholder)
{
    file->SetHref(L"real.galleryitem");
    // The manifest is reached through the parent folder, so without a parent there is no content
    // folder to join the href to.
    file->SetParent(nullptr);
    EXPECT_EQ(NotFound(), TextOf(file->GetHrefFilePath()));
    file->SetParent(folder);
    // With the links whole again, an empty manifest path has the same effect.
    tree->manifest->SetXmlPath(L"");
    EXPECT_EQ(NotFound(), TextOf(file->GetHrefFilePath()));
}

// --- The tree in a cache image ---------------------------------------------

// Reads the organization collection record at offset of the image.
HRESULT ReadOrganizations(const std::string& image, uint32_t offset, CGalleryManifest* manifest,
                          CGalleryOrganizationCollection* into)
{
    GalleryImage::CTreeReader reader(Bytes(image), static_cast<uint32_t>(image.size()));
    return into->Fixup(reader, offset, manifest);
}

// Passes null for both owners, matching the zeros with which the folder images of these tests are
// written.
HRESULT ReadActivities(const std::string& image, uint32_t offset, CGalleryActivityCollection* into)
{
    GalleryImage::CTreeReader reader(Bytes(image), static_cast<uint32_t>(image.size()));
    return into->Fixup(reader, offset, nullptr, nullptr);
}

TEST(GalleryTreeImage, OrganizationsReadBackWithTheirWholeTreeAndLinks)
{
    QTemporaryDir folder;
    TestTree tree;
    CGalleryOrganization* organization = tree.AddOrganization(L"org", L"Science");
    organization->SetReadOnly(true);
    organization->GetLanguages()->Add(L"en", false);
    organization->GetLanguages()->Add(L"fr-CA", false);
    CGalleryActivity* plants = tree.AddFolder(organization, nullptr, L"plants", L"Plants");
    tree.AddFile(plants, L"rose", L"Rose", L"plants/rose.galleryitem");
    tree.AddFile(plants, L"tulip", L"Tulip", L"plants/tulip.galleryitem");
    CGalleryActivity* trees = tree.AddFolder(organization, plants, L"trees", L"Trees");
    tree.AddFile(trees, L"oak", L"Oak");
    tree.AddFolder(organization, nullptr, L"animals");
    tree.AddOrganization(L"second");

    // The 68 is the image offset passed for the owning manifest. No manifest record is written
    // here, so the number just has to come back unchanged in each organization.
    const std::string image = WriteImage(folder, [&](CGallerySerializationStream* stream) {
        return tree.manifest->GetOrganizations()->Serialize(stream, 68);
    });
    // The first organization record: kind, read-only flag and manifest.
    const uint32_t first = WordAt(image, WordAt(image, 8));
    EXPECT_EQ(3u, WordAt(image, first + 4));
    // The flag takes one byte, so the mask drops the other three bytes of the word.
    EXPECT_EQ(1u, WordAt(image, first + 12) & 0xFF);
    EXPECT_EQ(68u, WordAt(image, first + 16));

    TestTree copy;
    CGalleryOrganizationCollection* read = copy.manifest->GetOrganizations();
    // Links are set to the manifest passed in, not to the 68 stored in the image, so the records
    // belong to the new tree.
    ASSERT_EQ(S_OK, ReadOrganizations(image, 8, copy.manifest, read));
    ASSERT_EQ(2u, read->GetCount());
    CGalleryOrganization* science = read->GetAt(0);
    EXPECT_EQ(copy.manifest, science->GetManifest());
    EXPECT_TRUE(science->GetReadOnly());
    EXPECT_FALSE(read->GetAt(1)->GetReadOnly());
    ASSERT_EQ(2u, science->GetLanguages()->GetCount());
    EXPECT_EQ(std::wstring(L"fr-CA"), WideOf(science->GetLanguages()->GetAt(1)));
    EXPECT_EQ(std::wstring(L"Science"), WideOf(science->GetTitle()));

    ASSERT_EQ(2u, science->GetActivities()->GetCount());
    CGalleryActivity* readPlants = science->GetActivities()->GetAt(0);
    EXPECT_EQ(std::wstring(L"plants"), WideOf(readPlants->GetIdentifier()));
    EXPECT_EQ(nullptr, readPlants->GetParent());
    EXPECT_EQ(science, readPlants->GetOrganization());
    ASSERT_EQ(2u, readPlants->GetFiles()->GetCount());
    // The capacity is taken from the image and equals the count, instead of the 16 slots that a
    // first Add would bring.
    EXPECT_EQ(2u, readPlants->GetFiles()->GetCapacity());
    CGalleryFile* rose = readPlants->GetFiles()->GetAt(0);
    EXPECT_EQ(std::wstring(L"plants/rose.galleryitem"), WideOf(rose->GetHref()));
    EXPECT_EQ(std::wstring(L"Rose"), WideOf(rose->GetTitle()));
    EXPECT_EQ(readPlants, rose->GetParent());
    CGalleryActivity* readTrees = readPlants->GetActivities()->GetAt(0);
    ASSERT_NE(nullptr, readTrees);
    EXPECT_EQ(readPlants, readTrees->GetParent());
    EXPECT_EQ(science, readTrees->GetOrganization());
    EXPECT_EQ(readTrees, readTrees->GetFiles()->GetAt(0)->GetParent());
    EXPECT_EQ(std::wstring(L"animals"), WideOf(science->GetActivities()->GetAt(1)->GetIdentifier()));
    // Rose and Tulip lie in the folder itself and Oak in the folder below, which makes three files
    // in one subfolder.
    EXPECT_EQ(3u, readPlants->GetTotalFilesCount());
    EXPECT_EQ(1u, readPlants->GetTotalActivitiesCount());
    EXPECT_TRUE(copy.manifest->PerformSanityChecks(true));
}

TEST(GalleryTreeImage, AFileCollectionReadBackFullAtFiveGrowsTo4101)
{
    QTemporaryDir folder;
    TestTree tree;
    CGalleryActivity* source = tree.AddFolder(tree.AddOrganization(L"o"), nullptr, L"f");
    for (const wchar_t* id : {L"1", L"2", L"3", L"4", L"5"})
        tree.AddFile(source, id);
    const std::string image = WriteImage(folder, [&](CGallerySerializationStream* stream) {
        return source->GetFiles()->Serialize(stream, 0);
    });
    // The collection record starts at 8, and its second and third words both hold 5, as the array
    // is written without spare slots.
    EXPECT_EQ(5u, WordAt(image, 8 + 4));
    EXPECT_EQ(5u, WordAt(image, 8 + 8));

    CGalleryFileCollection* files = nullptr;
    ASSERT_EQ(S_OK, CGalleryFileCollection::CreateInstance(&files));
    GalleryImage::CTreeReader reader(Bytes(image), static_cast<uint32_t>(image.size()));
    ASSERT_EQ(S_OK, files->Fixup(reader, 8, source));
    EXPECT_EQ(5u, files->GetCapacity());
    CGalleryFile* extra = files->GetAt(0);
    ASSERT_EQ(S_OK, files->Add(extra));
    // Five is not one of the usual sizes, so the full array grows by 4096: 5 + 4096 = 4101.
    EXPECT_EQ(4101u, files->GetCapacity());
    // The extra entry at index 5 repeats the file in slot 0. It has to go before Dispose, or the
    // same file would be disposed of twice.
    files->RemoveAt(5);
    files->Dispose();
    CGalleryFileCollection::DeleteInstance(&files);
}

// Two top-level folders, the first holding a folder that holds a file.
std::string TwoFolderImage(const QTemporaryDir& folder)
{
    // The tree lives only inside this function. What is returned is a string of bytes, so it does
    // not depend on the tree.
    TestTree tree;
    CGalleryOrganization* organization = tree.AddOrganization(L"o");
    CGalleryActivity* a = tree.AddFolder(organization, nullptr, L"a");
    tree.AddFile(tree.AddFolder(organization, a, L"a1"), L"file");
    tree.AddFolder(organization, nullptr, L"b");
    return WriteImage(folder, [&](CGallerySerializationStream* stream) {
        return organization->GetActivities()->Serialize(stream, 0, 0);
    });
}

TEST(GalleryTreeImage, DamagedTreesAreRefusedWhole)
{
    QTemporaryDir folder;
    const std::string good = TwoFolderImage(folder);
    // Where things are, found through the image's own references.
    const uint32_t array = WordAt(good, 8);
    // An activity record holds its metadata at 0, its kind at 4, its parent at 8, its files at 16
    // and its subfolders at 20. A file record has its kind at 4 and its href at 12.
    const uint32_t a = WordAt(good, array);
    const uint32_t b = WordAt(good, array + 4);
    const uint32_t aChildren = WordAt(good, a + 20);
    const uint32_t a1 = WordAt(good, WordAt(good, aChildren));
    const uint32_t a1Files = WordAt(good, a1 + 16);
    const uint32_t file = WordAt(good, WordAt(good, a1Files));
    const uint32_t length = static_cast<uint32_t>(good.size());

    CGalleryActivityCollection* read = nullptr;
    ASSERT_EQ(S_OK, CGalleryActivityCollection::CreateInstance(&read));
    // The undamaged image must read first; otherwise the refusals below would not be due to the
    // damage. It also leaves two folders in the list, which the first failed read has to clear.
    ASSERT_EQ(S_OK, ReadActivities(good, 8, read));
    EXPECT_EQ(2u, read->GetCount());

    const struct {
        const char* what;
        uint32_t at;
        // The word written at that offset. The slot number 0x40000000 is chosen for its size: at
        // four bytes a slot it makes 2 to the power of 32, which wraps to 0 in 32 bits. A folder
        // that holds itself would send a plain recursion round without end.
        uint32_t value;
    } damage[] = {
        {"an activity of the manifest kind", a + 4, 4},
        {"a file of the activity kind", file + 4, 2},
        {"metadata at the image's end", b, length},
        {"no metadata", b, 0},
        {"no file collection", a1 + 16, 0},
        {"a parent past the end", a1 + 8, length},
        {"an array at the image's end", 8, length},
        {"more slots than the image holds", 12, 0x40000000},
        {"a folder holding itself", WordAt(good, aChildren), a},
        {"one folder in two slots", array + 4, a},
        {"a file at the image's end", WordAt(good, a1Files), length},
        {"an href past the end", file + 12, length},
    };
    for (const auto& change : damage) {
        // A fresh copy for each case, so every refusal comes from a single changed word.
        std::string image = good;
        SetWordAt(image, change.at, change.value);
        EXPECT_EQ(E_POINTER, ReadActivities(image, 8, read)) << change.what;
        EXPECT_EQ(0u, read->GetCount()) << change.what;
    }
    // Cuts the last word, the inside of the file record and the inside of the first folder record.
    // A reference that was good in the whole image now leads past the end.
    for (uint32_t cut : {length - 4, file + 8, a + 12}) {
        EXPECT_EQ(E_POINTER, ReadActivities(good.substr(0, cut), 8, read)) << cut;
        EXPECT_EQ(0u, read->GetCount());
    }
    // An offset equal to the length is already outside, even for the collection record itself.
    EXPECT_EQ(E_POINTER, ReadActivities(good, length, read));
    CGalleryActivityCollection::DeleteInstance(&read);
}

TEST(GalleryTreeImage, FoldersNestedTooDeeplyAreRefused)
{
    QTemporaryDir folder;
    // Tries one level below the limit and one above it; the limit itself is not tried.
    for (uint32_t depth : {GalleryImage::CTreeReader::kMostNesting - 1, GalleryImage::CTreeReader::kMostNesting + 1}) {
        TestTree tree;
        CGalleryOrganization* organization = tree.AddOrganization(L"o");
        // Null makes the first folder a top one. Each later folder goes into the one before, which
        // gives a single chain.
        CGalleryActivity* parent = nullptr;
        for (uint32_t level = 0; level < depth; ++level)
            parent = tree.AddFolder(organization, parent, L"level");
        const std::string image = WriteImage(folder, [&](CGallerySerializationStream* stream) {
            return organization->GetActivities()->Serialize(stream, 0, 0);
        });
        CGalleryActivityCollection* read = nullptr;
        ASSERT_EQ(S_OK, CGalleryActivityCollection::CreateInstance(&read));
        const HRESULT answer = ReadActivities(image, 8, read);
        EXPECT_EQ(depth < GalleryImage::CTreeReader::kMostNesting ? S_OK : E_POINTER, answer) << depth;
        if (SUCCEEDED(answer)) {
            // The chain has depth folders and the count leaves out the top one, hence depth - 1.
            EXPECT_EQ(depth - 1, read->GetAt(0)->GetTotalActivitiesCount());
        }
        // Runs after both outcomes, and frees the folders that a successful read has created.
        read->Dispose();
        CGalleryActivityCollection::DeleteInstance(&read);
    }
}

} // namespace
