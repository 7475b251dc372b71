// Adding files and collections to gallery folders, new folders, copying and
// moving, deleting with content files, and exporting collections.
#include "GalleryTestSupport.h"

#include "../../platform/tests/SettingsSandbox.h"
#include "GallerySearchResults.h"
#include "GalleryState.h"
#include "GalleryWebSite.h"
#include "Preference.h"
#include "orvelfileutils.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/time.h>

#include <memory>
#include <string>

namespace {

std::wstring Wide(const QString& text)
{
    return text.toStdWString();
}

// Null text becomes an empty string, so unset and empty attributes compare alike.
QString Q(const wchar_t* text)
{
    return QString::fromWCharArray(text ? text : L"");
}

class ContentOperations : public ::testing::Test
{
protected:
    // The temporary directory serves as the home directory, so whatever the gallery stores there
    // goes away with the test.
    ContentOperations() : home(root.path())
    {
        EnsureGuiApplication();
        CGallery::RegisterObserver(&observer);
    }
    // The observer is taken off the list while it still exists, since members are destroyed after
    // this body. The pointers led into packages or results local to a test, which are gone by now.
    ~ContentOperations() override
    {
        CGallery::UnregisterObserver(&observer);
        g_pgmPersonalManifest = nullptr;
        g_pgoMyContentOrganization = nullptr;
        g_pgaMyContentActivity = nullptr;
        g_pgsrSearchResults = nullptr;
    }
    QString Path(const QString& relative) const { return root.path() + "/" + relative; }

    // The package becomes the personal collection, its top folder My Content.
    void MakePersonal(SavedPackage& package)
    {
        // The three globals are set together, all from one package. It has to outlive every call
        // that uses My Content, as nothing here takes ownership.
        g_pgmPersonalManifest = package.manifest();
        g_pgoMyContentOrganization = package.organization;
        g_pgaMyContentActivity = package.top;
    }

    // The file is made in a directory of its own and then copied to the wanted name. QFile::copy
    // does not overwrite, so an older file of that name is removed first and a name can be used
    // again.
    COrvelFilePath Item(const QString& name, const char* metadataXml = "<lom:lom/>")
    {
        const COrvelFilePath made = MakeItemFile(place, metadataXml);
        const QString path = Path(name);
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(Q(made.GetFilePathString()), path));
        return PathOf(path);
    }

    // Declared before home, which is built from its path. The observer comes last and is therefore
    // the first member to be destroyed.
    QTemporaryDir root;
    QTemporaryDir place;
    ScopedHome home;
    SettingsSandbox sandbox;
    RecordingObserver observer;
};

TEST_F(ContentOperations, AnItemIsCopiedUnderAFreeNameAndTitledAfterItsFile)
{
    SavedPackage mine(Path("mine"), L"Mine");
    // The package already has a photo.galleryitem, so the file added below cannot keep its name.
    mine.AddItem(mine.top, L"file-users", L"Users photo", L"photo.galleryitem");
    mine.Save();
    // Kept to show afterwards that the existing file was not overwritten.
    const std::string users = ReadBytes(mine.Content(L"photo.galleryitem"));

    CAtlArray<COrvelFilePath> paths;
    paths.Add(Item("photo.galleryitem"));
    CAtlArray<COrvelFilePath> failed;
    ASSERT_EQ(S_OK, CGallery::AddFilePathsToGallery(mine.top, paths, failed, true));
    EXPECT_EQ(0u, failed.GetCount());

    ASSERT_EQ(2u, mine.top->GetFiles()->GetCount());
    // New items go to the end, behind the one that was there.
    CGalleryFile* added = mine.top->GetFiles()->GetAt(1);
    const QString href = Q(added->GetHref());
    // The whole name must match, a number in brackets before the extension, such as
    // photo(2).galleryitem. The number itself is left open.
    EXPECT_TRUE(QRegExp("photo\\(\\d+\\)\\.galleryitem").exactMatch(href)) << href.toStdString();
    EXPECT_TRUE(QFileInfo::exists(mine.folder + "/" + href));
    EXPECT_EQ(users, ReadBytes(mine.Content(L"photo.galleryitem")));
    EXPECT_EQ(mine.top, added->GetParent());
    // No title in any language: the copied file's base name.
    EXPECT_EQ(Wide(QFileInfo(href).completeBaseName()), WideOf(added->GetTitle()));
    // The new identifier is built on the folder's own, followed by a slash and a further part.
    EXPECT_TRUE(QString::fromWCharArray(added->GetIdentifier()).startsWith(Q(mine.top->GetIdentifier()) + "/"));
    EXPECT_NE(0u, added->GetMetadata()->GetCreationDateTime());

    ASSERT_EQ(1u, observer.calls.size());
    EXPECT_EQ(GN_Added, observer.calls[0].first);
    EXPECT_EQ(std::vector<CGalleryObject*>({added}), observer.calls[0].second);
    // The item's new description went into the copy and the package was saved.
    Metadata reread;
    EXPECT_EQ(S_OK, reread->Load(PathOf(mine.folder + "/" + href)));
    EXPECT_EQ(WideOf(added->GetIdentifier()), WideOf(reread->GetIdentifier()));
    Manifest saved;
    // Read back from disk without the object in memory, so an unsaved change would be missed here.
    ASSERT_EQ(S_OK, saved->Open(Wide(mine.folder + "/imsmanifest.xml").c_str(), nullptr, false));
    EXPECT_EQ(2u, saved->GetOrganizations()->GetAt(0)->GetActivities()->GetAt(0)->GetFiles()->GetCount());
}

TEST_F(ContentOperations, PathsThatCannotBeAddedAreReturnedAndFailTheCall)
{
    SavedPackage mine(Path("mine"), L"Mine");
    mine.Save();
    PutFile(Path("notes.txt"), "notes");
    // One row gives the paths, whether the failed list already has an entry, and what is expected:
    // the answer, the length of that list afterwards and the number of files added.
    struct Case {
        const char* name;
        QStringList paths;
        bool failedBefore;
        HRESULT answer;
        size_t failedAfter;
        size_t added;
    } cases[] = {
        {"plain text", {"notes.txt"}, false, E_FAIL, 1, 0},
        // A copy that fails adds no item without a file.
        {"missing item", {"gone.galleryitem"}, false, E_FAIL, 1, 0},
        {"missing lesson", {"gone.folioset"}, false, E_FAIL, 1, 0},
        {"nothing", {}, false, S_FALSE, 0, 0},
        {"failed before", {"photo.galleryitem"}, true, E_FAIL, 1, 1},
        {"one good one bad", {"photo.galleryitem", "notes.txt"}, false, E_FAIL, 1, 1},
    };
    // One source file is enough for both rows that add it, as each copy gets a free name in the
    // package.
    Item("photo.galleryitem");
    const QString xml = mine.folder + "/imsmanifest.xml";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The package is shared by all rows and keeps growing, so each row counts from where the
        // last one ended.
        const uint32_t before = mine.top->GetFiles()->GetCount();
        CAtlArray<COrvelFilePath> paths;
        for (const QString& p : c.paths)
            paths.Add(PathOf(Path(p)));
        CAtlArray<COrvelFilePath> failed;
        // The answer follows from the failed list as a whole. In this row the photo is added
        // without trouble, yet the entry from before makes the call E_FAIL.
        if (c.failedBefore)
            failed.Add(PathOf(Path("earlier.galleryitem")));
        // Written long ago, so that the save shows.
        struct timeval earlier[2] = {{1500000000, 0}, {1500000000, 0}};
        // Moving the time back does not count as a change by someone else, for the calls below
        // still go through. A later time does, as the next test shows.
        ASSERT_EQ(0, ::utimes(xml.toUtf8().constData(), earlier));
        EXPECT_EQ(c.answer, CGallery::AddFilePathsToGallery(mine.top, paths, failed, false));
        EXPECT_EQ(c.failedAfter, failed.GetCount());
        EXPECT_EQ(before + c.added, mine.top->GetFiles()->GetCount());
        // Even an empty list saves the target's package.
        EXPECT_GT(QFileInfo(xml).lastModified().toSecsSinceEpoch(), 1500000000);
    }
    // Files were added in two rows, but the last argument was false, so no one is told.
    EXPECT_TRUE(observer.calls.empty());
}

TEST_F(ContentOperations, AChangedPackageOnDiskRefusesEveryChange)
{
    SavedPackage mine(Path("mine"), L"Mine");
    mine.AddItem(mine.top, L"file-a", L"A", L"a.galleryitem");
    mine.Save();
    // Another process wrote the package meanwhile.
    const QString xml = mine.folder + "/imsmanifest.xml";
    // A time far ahead of the one the save left, so the file on disk looks newer than the manifest
    // in memory.
    struct timeval later[2] = {{2000000000, 0}, {2000000000, 0}};
    ASSERT_EQ(0, ::utimes(xml.toUtf8().constData(), later));
    const std::string before = ReadBytes(xml);

    CAtlArray<COrvelFilePath> paths;
    paths.Add(Item("photo.galleryitem"));
    CAtlArray<COrvelFilePath> failed;
    EXPECT_EQ(E_ABORT, CGallery::AddFilePathsToGallery(mine.top, paths, failed, true));
    // Starts as a value that is not null, to show that the output is cleared even when the call is
    // refused.
    CGalleryActivity* created = reinterpret_cast<CGalleryActivity*>(1);
    EXPECT_EQ(E_ABORT, CGallery::AddNewActivityToGallery(mine.top, &created));
    EXPECT_EQ(nullptr, created);
    // Deleting is refused as a whole: the item stays in the folder, its content file stays on disk
    // and the description keeps its bytes.
    CAtlArray<CGalleryObject*> objects;
    objects.Add(mine.top->GetFiles()->GetAt(0));
    EXPECT_EQ(E_ABORT, CGallery::DeleteObjectsFromGallery(objects));
    EXPECT_EQ(1u, mine.top->GetFiles()->GetCount());
    EXPECT_TRUE(QFileInfo::exists(mine.Content(L"a.galleryitem")));
    EXPECT_EQ(before, ReadBytes(xml));
    EXPECT_TRUE(observer.calls.empty());
}

TEST_F(ContentOperations, ANewFolderIsUntitledAndSaved)
{
    SavedPackage mine(Path("mine"), L"Mine");
    mine.Save();
    // Both kinds of parent: inside a folder, and directly under the organization, where the new
    // folder has no parent folder.
    for (CGalleryObject* parent : {static_cast<CGalleryObject*>(mine.top), static_cast<CGalleryObject*>(mine.organization)}) {
        observer.calls.clear();
        CGalleryActivity* created = nullptr;
        ASSERT_EQ(S_OK, CGallery::AddNewActivityToGallery(parent, &created));
        ASSERT_NE(nullptr, created);
        EXPECT_EQ(mine.organization, created->GetOrganization());
        EXPECT_EQ(parent == mine.top ? mine.top : nullptr, created->GetParent());
        EXPECT_TRUE(CGallery::IsEmptyString(created->GetTitle()));
        EXPECT_TRUE(Q(created->GetIdentifier()).startsWith(Q(parent->GetIdentifier()) + "/"));
        ASSERT_EQ(1u, observer.calls.size());
        EXPECT_EQ(GN_Added, observer.calls[0].first);
        EXPECT_EQ(std::vector<CGalleryObject*>({created}), observer.calls[0].second);
    }
    Manifest saved;
    ASSERT_EQ(S_OK, saved->Open(Wide(mine.folder + "/imsmanifest.xml").c_str(), nullptr, false));
    // Top and the folder made under the organization make two; the one made inside Top is counted
    // on the next line.
    EXPECT_EQ(2u, saved->GetOrganizations()->GetAt(0)->GetActivities()->GetCount());
    EXPECT_EQ(1u, saved->GetOrganizations()->GetAt(0)->GetActivities()->GetAt(0)->GetActivities()->GetCount());
}

TEST_F(ContentOperations, WhereAnObjectMayGo)
{
    // Nothing is saved, as the answer comes from the tree alone. The chain is top, child,
    // grandchild, with the file in child and other beside top.
    SavedPackage mine(Path("mine"), L"Mine");
    CGalleryActivity* child = mine.tree->AddFolder(mine.organization, mine.top, L"child", L"Child");
    CGalleryActivity* grandchild = mine.tree->AddFolder(mine.organization, child, L"grandchild", L"Grandchild");
    CGalleryActivity* other = mine.tree->AddFolder(mine.organization, nullptr, L"other", L"Other");
    CGalleryFile* file = mine.tree->AddFile(child, L"file", L"File", L"f.galleryitem");
    struct Case {
        const char* name;
        CGalleryObject* object;
        CGalleryActivity* target;
        bool allowed;
    } cases[] = {
        {"into itself", mine.top, mine.top, false},
        {"into its child", mine.top, child, false},
        {"into its grandchild", mine.top, grandchild, false},
        {"where it is", child, mine.top, false},
        {"a file where it is", file, child, false},
        {"a file elsewhere", file, other, true},
        {"into a sibling", child, other, true},
        {"up to an ancestor above its parent", grandchild, mine.top, true},
        {"nothing", nullptr, other, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.allowed, CGallery::WillCopyOrMoveObjectWithinGallery(c.object, c.target)) << c.name;
}

TEST_F(ContentOperations, AFolderIsNeverMovedIntoItsOwnDescendant)
{
    SavedPackage mine(Path("mine"), L"Mine");
    CGalleryActivity* child = mine.tree->AddFolder(mine.organization, mine.top, L"child", L"Child");
    CGalleryActivity* other = mine.tree->AddFolder(mine.organization, nullptr, L"other", L"Other");
    mine.Save();
    const std::wstring before = DescribeTree(mine.manifest());
    CAtlArray<CGalleryObject*> objects;
    // Moving other into child would be allowed, and it stands first. The unchanged tree shows that
    // all objects are checked before the first one is moved.
    objects.Add(other);
    objects.Add(mine.top);
    EXPECT_EQ(E_INVALIDARG, CGallery::CopyOrMoveObjectsWithinGallery(objects, child));
    EXPECT_EQ(before, DescribeTree(mine.manifest()));
    EXPECT_TRUE(observer.calls.empty());
}

TEST_F(ContentOperations, AMoveKeepsTheFileAndACopyToAnotherCollectionMakesANewOne)
{
    SavedPackage mine(Path("mine"), L"Mine");
    CGalleryActivity* other = mine.tree->AddFolder(mine.organization, nullptr, L"other", L"Other");
    CGalleryFile* moved = mine.AddItem(mine.top, L"file-moved", L"Moved", L"moved.galleryitem");
    // The team's package below has a file of this name as well, which forces a new name on the
    // copy.
    CGalleryFile* source = mine.AddItem(mine.top, L"file-copied", L"Copied", L"copied.galleryitem");
    CGalleryActivity* sub = mine.tree->AddFolder(mine.organization, mine.top, L"sub", L"Sub");
    mine.AddItem(sub, L"file-inner", L"Inner", L"inner.galleryitem");
    mine.Save();
    SavedPackage team(Path("team"), L"Team");
    team.AddItem(team.top, L"file-team", L"Team's", L"copied.galleryitem");
    team.Save();
    const std::string teams = ReadBytes(team.Content(L"copied.galleryitem"));

    CAtlArray<CGalleryObject*> objects;
    objects.Add(moved);
    // Both folders belong to one package, so this is a move: the same object gets a new parent and
    // keeps its identifier, its href and its file. Between packages the same call copies.
    ASSERT_EQ(S_OK, CGallery::CopyOrMoveObjectsWithinGallery(objects, other));
    EXPECT_EQ(other, moved->GetParent());
    EXPECT_EQ(std::wstring(L"file-moved"), WideOf(moved->GetIdentifier()));
    EXPECT_EQ(std::wstring(L"moved.galleryitem"), WideOf(moved->GetHref()));
    EXPECT_EQ(1u, mine.top->GetFiles()->GetCount());
    EXPECT_TRUE(QFileInfo::exists(mine.Content(L"moved.galleryitem")));

    // Drops the notification of the move, so the one checked at the end belongs to the copy.
    observer.calls.clear();
    objects.RemoveAll();
    objects.Add(source);
    objects.Add(sub);
    ASSERT_EQ(S_OK, CGallery::CopyOrMoveObjectsWithinGallery(objects, team.top));
    // The source stays as it was.
    EXPECT_EQ(mine.top, source->GetParent());
    EXPECT_EQ(std::wstring(L"file-copied"), WideOf(source->GetIdentifier()));
    EXPECT_EQ(mine.top, sub->GetParent());
    ASSERT_EQ(2u, team.top->GetFiles()->GetCount());
    CGalleryFile* copy = team.top->GetFiles()->GetAt(1);
    EXPECT_EQ(std::wstring(L"Copied"), WideOf(copy->GetTitle()));
    // Only the title is taken over. The href and the identifier are new, so the copy stands on its
    // own.
    EXPECT_NE(std::wstring(L"copied.galleryitem"), WideOf(copy->GetHref()));
    EXPECT_NE(WideOf(source->GetIdentifier()), WideOf(copy->GetIdentifier()));
    // The copy went under a free name: the team's own file is untouched.
    EXPECT_EQ(teams, ReadBytes(team.Content(L"copied.galleryitem")));
    Metadata written;
    // The new identifier must also be in the copied file, or the item and its file would disagree.
    ASSERT_EQ(S_OK, written->Load(PathOf(team.Content(copy->GetHref()))));
    EXPECT_EQ(WideOf(copy->GetIdentifier()), WideOf(written->GetIdentifier()));
    EXPECT_EQ(std::wstring(L"file-copied"), WideOf(source->GetIdentifier()));
    // A copied folder reports itself and everything copied below it.
    ASSERT_EQ(1u, team.top->GetActivities()->GetCount());
    CGalleryActivity* subCopy = team.top->GetActivities()->GetAt(0);
    EXPECT_EQ(team.organization, subCopy->GetOrganization());
    ASSERT_EQ(1u, subCopy->GetFiles()->GetCount());
    ASSERT_EQ(1u, observer.calls.size());
    EXPECT_EQ(GN_Added, observer.calls[0].first);
    // One call for the whole copy, in the order of the selection, and a folder comes before what
    // it holds.
    EXPECT_EQ(std::vector<CGalleryObject*>({copy, subCopy, subCopy->GetFiles()->GetAt(0)}),
              observer.calls[0].second);
}

TEST_F(ContentOperations, ACopyNeverReadsOutsideTheSourcePackage)
{
    SavedPackage mine(Path("mine"), L"Mine");
    PutFile(Path("secret.txt"), "secret");
    // The href climbs out of the package to the file beside it. AddFile records an entry and makes
    // no file, unlike AddItem.
    CGalleryFile* escaping = mine.tree->AddFile(mine.top, L"file-out", L"Out", L"../secret.txt");
    mine.Save();
    SavedPackage team(Path("team"), L"Team");
    team.Save();
    CAtlArray<CGalleryObject*> objects;
    objects.Add(escaping);
    // The call does not count as failed, but nothing was copied: no item, and no file under the
    // old name or a similar one, which the pattern would also catch.
    EXPECT_EQ(S_FALSE, CGallery::CopyOrMoveObjectsWithinGallery(objects, team.top));
    EXPECT_EQ(0u, team.top->GetFiles()->GetCount());
    EXPECT_TRUE(QDir(team.folder).entryList(QStringList("secret*")).isEmpty());
}

TEST_F(ContentOperations, AContentFileGoesWithTheLastItemThatNamesIt)
{
    SavedPackage mine(Path("mine"), L"Mine");
    CGalleryFile* first = mine.AddItem(mine.top, L"file-1", L"One", L"shared.galleryitem");
    // A second entry for the same href; no second file is made.
    CGalleryFile* second = mine.tree->AddFile(mine.top, L"file-2", L"Two", L"shared.galleryitem");
    mine.Save();

    CAtlArray<CGalleryObject*> objects;
    objects.Add(first);
    // The item goes, but the file stays because file-2 still names it. Deleting on the first
    // removal would leave file-2 without content.
    ASSERT_EQ(S_OK, CGallery::DeleteObjectsFromGallery(objects));
    EXPECT_TRUE(QFileInfo::exists(mine.Content(L"shared.galleryitem")));
    ASSERT_EQ(1u, observer.calls.size());
    EXPECT_EQ(GN_Removed, observer.calls[0].first);
    EXPECT_EQ(1u, mine.top->GetFiles()->GetCount());

    objects.RemoveAll();
    objects.Add(second);
    ASSERT_EQ(S_OK, CGallery::DeleteObjectsFromGallery(objects));
    // With the second item the last reference is gone, so the file goes too.
    EXPECT_FALSE(QFileInfo::exists(mine.Content(L"shared.galleryitem")));
    Manifest saved;
    ASSERT_EQ(S_OK, saved->Open(Wide(mine.folder + "/imsmanifest.xml").c_str(), nullptr, false));
    EXPECT_EQ(0u, saved->GetOrganizations()->GetAt(0)->GetActivities()->GetAt(0)->GetFiles()->GetCount());
}

TEST_F(ContentOperations, DeletingAFolderTakesItsFilesButNothingOutsideThePackage)
{
    SavedPackage mine(Path("mine"), L"Mine");
    // Items on two levels, so the content files have to be collected from the whole branch and not
    // just from the folder that was picked.
    CGalleryActivity* sub = mine.tree->AddFolder(mine.organization, mine.top, L"sub", L"Sub");
    mine.AddItem(sub, L"file-in", L"In", L"in.galleryitem");
    CGalleryActivity* deeper = mine.tree->AddFolder(mine.organization, sub, L"deeper", L"Deeper");
    mine.AddItem(deeper, L"file-deep", L"Deep", L"deep.galleryitem");
    PutFile(Path("outside.txt"), "keep");
    // An entry whose href leads out of the package. It is removed with its folder, while the file
    // it names must keep its content.
    mine.tree->AddFile(deeper, L"file-out", L"Out", L"../outside.txt");
    mine.Save();

    CAtlArray<CGalleryObject*> objects;
    objects.Add(sub);
    ASSERT_EQ(S_OK, CGallery::DeleteObjectsFromGallery(objects));
    EXPECT_EQ(0u, mine.top->GetActivities()->GetCount());
    EXPECT_FALSE(QFileInfo::exists(mine.Content(L"in.galleryitem")));
    EXPECT_FALSE(QFileInfo::exists(mine.Content(L"deep.galleryitem")));
    EXPECT_EQ("keep", ReadBytes(Path("outside.txt")));
}

TEST_F(ContentOperations, AnObjectNamedTwiceIsDeletedOnce)
{
    SavedPackage mine(Path("mine"), L"Mine");
    CGalleryFile* file = mine.AddItem(mine.top, L"file-a", L"A", L"a.galleryitem");
    CGalleryActivity* sub = mine.tree->AddFolder(mine.organization, mine.top, L"sub", L"Sub");
    mine.Save();
    CAtlArray<CGalleryObject*> objects;
    // The repeats are not next to each other, so comparing neighbours would not find them. After
    // the first pass the objects are out of the tree and must not be handled again.
    objects.Add(file);
    objects.Add(sub);
    objects.Add(file);
    objects.Add(sub);
    ASSERT_EQ(S_OK, CGallery::DeleteObjectsFromGallery(objects));
    EXPECT_EQ(0u, mine.top->GetFiles()->GetCount());
    EXPECT_EQ(0u, mine.top->GetActivities()->GetCount());
    EXPECT_FALSE(QFileInfo::exists(mine.Content(L"a.galleryitem")));
}

TEST_F(ContentOperations, AWebSiteInTheListIsTheOnlyThingDeleted)
{
    SavedPackage mine(Path("mine"), L"Mine");
    CGalleryFile* file = mine.AddItem(mine.top, L"file-a", L"A", L"a.galleryitem");
    mine.Save();
    // Made with new and handed to the collection; the test does not delete it. After the call
    // below the pointer is compared but not followed.
    CGalleryWebSite* site = new CGalleryWebSite(L"Example", 1);
    CGalleryWebSiteCollection::instance()->push_back(site);
    observer.calls.clear(); // the site's arrival

    CAtlArray<CGalleryObject*> objects;
    objects.Add(file);
    objects.Add(site);
    // S_OK although the file in the same list was left in place, so the answer does not say that
    // every object was deleted.
    EXPECT_EQ(S_OK, CGallery::DeleteObjectsFromGallery(objects));
    EXPECT_EQ(1u, mine.top->GetFiles()->GetCount());
    EXPECT_TRUE(QFileInfo::exists(mine.Content(L"a.galleryitem")));
    ASSERT_EQ(1u, observer.calls.size());
    EXPECT_EQ(GN_Removed, observer.calls[0].first);
    EXPECT_EQ(std::vector<CGalleryObject*>({site}), observer.calls[0].second);
    for (auto it = CGalleryWebSiteCollection::instance()->begin(); it != CGalleryWebSiteCollection::instance()->end();
         ++it)
        EXPECT_NE(static_cast<CGalleryObject*>(site), *it);
}

TEST_F(ContentOperations, DeletingAFolderThatHoldsASearchResultClearsTheSearch)
{
    SavedPackage mine(Path("mine"), L"Mine");
    CGalleryActivity* sub = mine.tree->AddFolder(mine.organization, mine.top, L"sub", L"Sub");
    mine.AddItem(sub, L"file-rose", L"Rose", L"rose.galleryitem");
    mine.Save();
    MakePersonal(mine);
    CGallerySearchResults results;
    g_pgsrSearchResults = &results;
    // The results are there as soon as the call returns, which the next line makes sure of.
    // Without a hit the deletion would have no reason to touch the search.
    ASSERT_EQ(S_OK, results.SetSearchText(L"rose", true));
    ASSERT_GE(results.GetList().GetCount(), 1u);
    observer.calls.clear();

    CAtlArray<CGalleryObject*> objects;
    // The hit is a file inside this folder, not the folder itself, so the check has to look below
    // the deleted objects.
    objects.Add(sub);
    ASSERT_EQ(S_OK, CGallery::DeleteObjectsFromGallery(objects));
    EXPECT_TRUE(CGallery::IsEmptyString(results.GetSearchText()));
    ASSERT_EQ(1u, observer.calls.size());
    EXPECT_EQ(GN_Removed, observer.calls[0].first);
    // The search comes first in the notice and is followed by the folder. It is not added to the
    // caller's list, which keeps its one entry.
    EXPECT_EQ(std::vector<CGalleryObject*>({&results, sub}), observer.calls[0].second);
    EXPECT_EQ(1u, objects.GetCount());
}

TEST_F(ContentOperations, ACollectionIsCopiedIntoMyContent)
{
    SavedPackage mine(Path("mine"), L"Mine");
    mine.AddItem(mine.top, L"file-users", L"Users", L"photo.galleryitem");
    mine.Save();
    MakePersonal(mine);
    SavedPackage pack(Path("pack"), L"Pack");
    // Same file name as in the user's package, so the copy needs a new one, and the user's bytes
    // are compared further down.
    pack.AddItem(pack.top, L"file-pack", L"Packed", L"photo.galleryitem");
    CGalleryActivity* inner = pack.tree->AddFolder(pack.organization, pack.top, L"inner", L"Inner");
    pack.AddItem(inner, L"file-inner", L"Inner item", L"inner.galleryitem");
    pack.Save();
    ASSERT_EQ(S_OK, pack.manifest()->SaveAs(Wide(Path("pack.gallery")).c_str(), false));
    const std::string users = ReadBytes(mine.Content(L"photo.galleryitem"));

    CAtlArray<COrvelFilePath> paths;
    paths.Add(PathOf(Path("pack.gallery")));
    CAtlArray<COrvelFilePath> failed;
    // A collection alone gives S_FALSE with no failed paths. So S_FALSE is no sign of trouble
    // here; the failed list and E_FAIL are.
    ASSERT_EQ(S_FALSE, CGallery::AddFilePathsToGallery(mine.top, paths, failed, true));
    EXPECT_EQ(0u, failed.GetCount());
    ASSERT_EQ(1u, mine.top->GetActivities()->GetCount());
    CGalleryActivity* copied = mine.top->GetActivities()->GetAt(0);
    EXPECT_EQ(std::wstring(L"Pack"), WideOf(copied->GetTitle()));
    ASSERT_EQ(1u, copied->GetFiles()->GetCount());
    EXPECT_EQ(users, ReadBytes(mine.Content(L"photo.galleryitem")));
    EXPECT_NE(std::wstring(L"photo.galleryitem"), WideOf(copied->GetFiles()->GetAt(0)->GetHref()));
    EXPECT_TRUE(QFileInfo::exists(mine.Content(copied->GetFiles()->GetAt(0)->GetHref())));
    ASSERT_EQ(1u, copied->GetActivities()->GetCount());
    ASSERT_EQ(1u, observer.calls.size());
    EXPECT_EQ(GN_Added, observer.calls[0].first);
    // Four objects: the new folder, its photo, the inner folder and the item in it.
    EXPECT_EQ(4u, observer.calls[0].second.size());
    EXPECT_EQ(copied, observer.calls[0].second[0]);

    // Silently: the first copied object is remembered instead.
    observer.calls.clear();
    // Adding the same collection again makes a second folder beside the first; the two are not
    // merged.
    ASSERT_EQ(S_FALSE, CGallery::AddFilePathsToGallery(mine.top, paths, failed, false));
    EXPECT_TRUE(observer.calls.empty());
    ASSERT_EQ(2u, mine.top->GetActivities()->GetCount());
    EXPECT_EQ(mine.top->GetActivities()->GetAt(1), CGallery::GetLastInstalledObject());
    // Points into a package of this test, so it is cleared before the package goes.
    g_pLastInstalledObject = nullptr;

    PutFile(Path("broken.gallery"), "not a zip");
    paths.RemoveAll();
    paths.Add(PathOf(Path("broken.gallery")));
    // The file cannot be opened as a collection, so its path is handed back and the call fails.
    EXPECT_EQ(E_FAIL, CGallery::AddFilePathsToGallery(mine.top, paths, failed, true));
    EXPECT_EQ(1u, failed.GetCount());
}

TEST_F(ContentOperations, ACollectionOfASchoolsDomainIsInstalledIntoItsTeamContent)
{
    SavedPackage mine(Path("mine"), L"Mine");
    mine.Save();
    MakePersonal(mine);
    SavedPackage team(Path("team"), L"Team");
    // The domain is part of the identifier. Here it is written with a capital S and in the pack
    // below without one, so this also shows that case does not matter when they are matched.
    Describe(team.manifest(), L"http://School.example.org/team", nullptr);
    team.Save();
    // The school's team content is registered for its domain.
    WritePreferenceString(PREFERENCE_SCOPE_SYSTEM, CAtlString(CGallery::PreferencesPath) + L"\\TeamContent\\School.example.org",
                          L"ImsManifestXml", CAtlString(team.folder + "/imsmanifest.xml"), CGallery::PreferenceFile);
    CGalleryManifestCollection* shared = nullptr;
    ASSERT_EQ(S_OK, CGalleryManifestCollection::CreateInstance(&shared));
    // The team's manifest is made known in two places: its path in the settings under the domain,
    // and the open manifest in this collection. The install goes into that open object, as the
    // counts below show.
    shared->Add(team.manifest());
    g_pgmcCollections = shared;
    SavedPackage pack(Path("pack"), L"Pack");
    Describe(pack.manifest(), L"http://school.example.org/pack", L"Pack");
    pack.AddItem(pack.top, L"file-pack", L"Packed", L"photo.galleryitem");
    pack.Save();
    ASSERT_EQ(S_OK, pack.manifest()->SaveAs(Wide(Path("school.gallery")).c_str(), false));
    SavedPackage other(Path("other"), L"Other");
    Describe(other.manifest(), L"http://elsewhere.example.org/other", L"Other");
    other.Save();
    ASSERT_EQ(S_OK, other.manifest()->SaveAs(Wide(Path("other.gallery")).c_str(), false));

    CAtlArray<COrvelFilePath> paths;
    paths.Add(PathOf(Path("school.gallery")));
    CAtlArray<COrvelFilePath> failed;
    // The folder passed in is My Content, but the domain decides: nothing is added to it.
    EXPECT_EQ(S_FALSE, CGallery::AddFilePathsToGallery(mine.top, paths, failed, true));
    // The global is cleared before the collection it points to is deleted. The team's manifest is
    // still used afterwards.
    g_pgmcCollections = nullptr;
    CGalleryManifestCollection::DeleteInstance(&shared);
    // Installed whole, with its record, into the team's package.
    EXPECT_EQ(2u, team.manifest()->GetOrganizations()->GetCount());
    EXPECT_TRUE(QFileInfo::exists(team.folder + "/photo.galleryitem"));
    EXPECT_FALSE(QDir(team.folder + "/Uninstall").entryList(QDir::Files).isEmpty());
    EXPECT_EQ(0u, mine.top->GetActivities()->GetCount());
    ASSERT_EQ(1u, observer.calls.size());
    // The whole manifest is reported as changed, and not its new objects as added, unlike a copy
    // into a folder.
    EXPECT_EQ(GN_Changed, observer.calls[0].first);
    EXPECT_EQ(std::vector<CGalleryObject*>({team.manifest()}), observer.calls[0].second);

    // Another domain goes into My Content.
    paths.RemoveAll();
    paths.Add(PathOf(Path("other.gallery")));
    EXPECT_EQ(S_FALSE, CGallery::AddFilePathsToGallery(mine.top, paths, failed, true));
    EXPECT_EQ(1u, mine.top->GetActivities()->GetCount());
    EXPECT_EQ(0u, failed.GetCount());
}

TEST_F(ContentOperations, AnIndexOfTheEarlierCollectionImportsFromItsFixedPlace)
{
    SavedPackage mine(Path("mine"), L"Mine");
    mine.Save();
    MakePersonal(mine);
    // The file named only asks for the import; its own content is not read.
    PutFile(Path("GalleryIndex.XML"), "<content><items><record name='x' file='x'/></items></content>");
    CAtlArray<COrvelFilePath> paths;
    paths.Add(PathOf(Path("GalleryIndex.XML")));
    CAtlArray<COrvelFilePath> failed;
    // There is nothing to import in this test. The call still succeeds, adds no file and sends one
    // notice that names the target folder.
    EXPECT_EQ(S_OK, CGallery::AddFilePathsToGallery(mine.top, paths, failed, true));
    EXPECT_EQ(0u, failed.GetCount());
    EXPECT_EQ(0u, mine.top->GetFiles()->GetCount());
    ASSERT_EQ(1u, observer.calls.size());
    EXPECT_EQ(std::vector<CGalleryObject*>({mine.top}), observer.calls[0].second);
}

TEST_F(ContentOperations, ExportedSelectionsBecomeCollections)
{
    SavedPackage mine(Path("mine"), L"Mine");
    CGalleryFile* a = mine.AddItem(mine.top, L"file-a", L"A", L"a.galleryitem");
    CGalleryFile* b = mine.AddItem(mine.top, L"file-b", L"B", L"b.galleryitem");
    mine.Save();
    const std::wstring before = DescribeTree(mine.manifest());

    CAtlArray<CGalleryObject*> objects;
    // An empty selection is an error, not an empty collection.
    EXPECT_EQ(E_FAIL, CGallery::ExportObjectsAsCollection(objects, PathOf(Path("none.gallery"))));

    objects.Add(mine.manifest());
    // A whole collection keeps its own identifier. A target without the .gallery extension becomes
    // a folder with an imsmanifest.xml in it.
    ASSERT_EQ(S_OK, CGallery::ExportObjectsAsCollection(objects, PathOf(Path("whole"))));
    Manifest whole;
    ASSERT_EQ(S_OK, whole->Open(Wide(Path("whole/imsmanifest.xml")).c_str(), nullptr, false));
    EXPECT_EQ(std::wstring(L"http://example.org/Mine"), WideOf(whole->GetIdentifier()));

    objects.RemoveAll();
    objects.Add(a);
    objects.Add(b);
    // Loose files bring no folder or organization along, so they are put into one of each, both
    // without a title. Their order and identifiers stay.
    ASSERT_EQ(S_OK, CGallery::ExportObjectsAsCollection(objects, PathOf(Path("two"))));
    Manifest two;
    ASSERT_EQ(S_OK, two->Open(Wide(Path("two/imsmanifest.xml")).c_str(), nullptr, false));
    ASSERT_EQ(1u, two->GetOrganizations()->GetCount());
    CGalleryOrganization* organization = two->GetOrganizations()->GetAt(0);
    EXPECT_TRUE(CGallery::IsEmptyString(organization->GetTitle()));
    ASSERT_EQ(1u, organization->GetActivities()->GetCount());
    CGalleryActivity* activity = organization->GetActivities()->GetAt(0);
    EXPECT_TRUE(CGallery::IsEmptyString(activity->GetTitle()));
    ASSERT_EQ(2u, activity->GetFiles()->GetCount());
    EXPECT_EQ(std::wstring(L"file-a"), WideOf(activity->GetFiles()->GetAt(0)->GetIdentifier()));
    EXPECT_TRUE(QFileInfo::exists(Path("two/") + Q(activity->GetFiles()->GetAt(1)->GetHref())));
    // The selection was only lent.
    EXPECT_EQ(before, DescribeTree(mine.manifest()));
    EXPECT_EQ(mine.top, a->GetParent());
}

TEST_F(ContentOperations, FilesOfAFolderExportAsACollectionNamedAfterTheTarget)
{
    const QString folder = Path("loose");
    QDir().mkpath(folder);
    for (const char* name : {"one", "two"}) {
        // Each item carries its own identifier and title, such as item-one and one, to be found
        // again in the exported collection.
        const std::string xml = std::string("<lom:lom><lom:general><lom:identifier><lom:entry>item-") + name +
                                "</lom:entry></lom:identifier><lom:title><lom:string language=\"en\">" + name +
                                "</lom:string></lom:title></lom:general></lom:lom>";
        QFile::copy(Q(Item(QString(name) + ".galleryitem", xml.c_str()).GetFilePathString()),
                    folder + "/" + name + ".galleryitem");
    }
    CAtlArray<COrvelFilePath> files;
    files.Add(PathOf(folder + "/one.galleryitem"));
    files.Add(PathOf(folder + "/two.galleryitem"));
    ASSERT_EQ(S_OK, CGallery::ExportFilePathsAsCollection(COrvelDirectoryPath(CAtlString(folder)), files,
                                                          PathOf(Path("Animals.gallery"))));
    Manifest made;
    ASSERT_EQ(S_OK, made->Open(Wide(Path("Animals.gallery")).c_str(), nullptr, false));
    // The target's file name without its extension becomes the title of the collection and of its
    // organization.
    EXPECT_EQ(std::wstring(L"Animals"), WideOf(made->GetTitle()));
    CGalleryOrganization* organization = made->GetOrganizations()->GetAt(0);
    ASSERT_NE(nullptr, organization);
    EXPECT_EQ(std::wstring(L"Animals"), WideOf(organization->GetTitle()));
    // Both identifiers are derived from the collection's own, ending in /organization and
    // /activity.
    EXPECT_EQ(WideOf(made->GetIdentifier()) + L"/organization", WideOf(organization->GetIdentifier()));
    CGalleryActivity* activity = organization->GetActivities()->GetAt(0);
    ASSERT_NE(nullptr, activity);
    EXPECT_EQ(WideOf(made->GetIdentifier()) + L"/activity", WideOf(activity->GetIdentifier()));
    ASSERT_EQ(2u, activity->GetFiles()->GetCount());
    // The files keep the order of the list, and each href is the bare file name, relative to the
    // folder passed in.
    EXPECT_EQ(std::wstring(L"two.galleryitem"), WideOf(activity->GetFiles()->GetAt(1)->GetHref()));
    EXPECT_EQ(std::wstring(L"item-two"), WideOf(activity->GetFiles()->GetAt(1)->GetIdentifier()));

    // A listed file that is not there stops before anything is written.
    files.Add(PathOf(folder + "/missing.galleryitem"));
    EXPECT_TRUE(FAILED(CGallery::ExportFilePathsAsCollection(COrvelDirectoryPath(CAtlString(folder)), files,
                                                             PathOf(Path("Broken.gallery")))));
    EXPECT_FALSE(QFileInfo::exists(Path("Broken.gallery")));
}

} // namespace
