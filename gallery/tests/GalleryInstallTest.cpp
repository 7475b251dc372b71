// Installing collections into a target package and removing them again:
// records, merging by identifier, content files and their names.
#include "GalleryTestSupport.h"

#include "GalleryI18N.h"
#include "GalleryInstalledManifest.h"

#include "orvelfileutils.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <string>

namespace {

std::wstring Wide(const QString& text)
{
    return text.toStdWString();
}

// The record name worked out independently of the code under test.
QString RecordName(const std::wstring& identifier)
{
    // Unsigned 32-bit arithmetic wraps on overflow, which is part of the result. For the
    // one-letter text "a" it gives 5381 * 33 + 97 = 177670, or 2b606 in hex.
    auto hash = [](const std::wstring& text) {
        uint32_t h = 5381;
        for (wchar_t c : text)
            h = h * 33u + static_cast<uint32_t>(c);
        return h;
    };
    const std::wstring reversed(identifier.rbegin(), identifier.rend());
    // Both hashes are printed in lower-case hex without padding, so the name varies in length. The
    // identifier "a" reads the same reversed and gives imsmanifest2b6062b606.xml.
    return QString::asprintf("imsmanifest%x%x.xml", hash(identifier), hash(reversed));
}

// Sets up a target package and, beside it, a folder from which collections are installed. Tests
// act on the target's manifest and then look at both the tree and the files on disk.
class Install : public ::testing::Test
{
protected:
    Install()
    {
        QDir().mkpath(Path("target"));
        QDir().mkpath(Path("pack"));
        PutFile(Path("target/imsmanifest.xml"), "<manifest/>");
        // Created in the body and not as a plain member because its path depends on the temporary
        // folder and the file written just above.
        target.reset(new TestTree(Wide(Path("target/imsmanifest.xml")).c_str()));
    }

    QString Path(const QString& relative) const { return root.path() + "/" + relative; }

    // A collection "pack" with one organization, one folder and its files,
    // each file's content written beside its description.
    TestTree* MakeCollection(const wchar_t* organizationId = L"org-science",
                             std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> files = {
                                 {L"coll-photo", L"photo.png"}})
    {
        // Every call rewrites this file and the content files, so a test that wants other bytes
        // has to write them after calling MakeCollection.
        PutFile(Path("pack/imsmanifest.xml"), "<manifest id='pack'/>");
        auto* tree = new TestTree(Wide(Path("pack/imsmanifest.xml")).c_str());
        Describe(tree->manifest, L"http://example.org/pack", L"Pack");
        CGalleryOrganization* organization = tree->AddOrganization(organizationId, L"Science");
        CGalleryActivity* folder = tree->AddFolder(organization, nullptr, L"folder-animals", L"Animals");
        // All files share one title, which lets a test see whether a title came from the
        // collection or was in the target before.
        for (const auto& file : files) {
            tree->AddFile(folder, file.first, L"Collection's", file.second);
            // An href that is empty or starts with "." or "/" gets no content file. The tests of
            // refused hrefs use such names, and writing them here would put files outside the pack
            // folder.
            if (file.second[0] && file.second[0] != L'.' && file.second[0] != L'/')
                PutFile(Path("pack/") + QString::fromWCharArray(file.second), "collection bytes");
        }
        // The fixture owns the tree from here on and keeps it until the test ends. The returned
        // pointer stays valid when more collections are added, since the vector moves only the
        // owning pointers.
        collections.emplace_back(tree);
        return tree;
    }

    std::wstring Tree() const { return DescribeTree(target->manifest); }

    // Declared before the trees and therefore destroyed after them, so the folder outlives the
    // objects whose paths lead into it.
    QTemporaryDir root;
    std::unique_ptr<TestTree> target;
    std::vector<std::unique_ptr<TestTree>> collections;
};

TEST_F(Install, AWholeInstallKeepsARecordAndAReinstallAnswersFour)
{
    TestTree* first = MakeCollection();
    CGalleryActivity* shown = nullptr;
    // Install takes the address of the manifest pointer and sets it to null on success: the
    // collection has been taken over and must not be used through that pointer again.
    EXPECT_EQ(S_OK, target->manifest->Install(&first->manifest, &shown, nullptr));
    EXPECT_EQ(nullptr, first->manifest);
    const QString record = Path("target/Uninstall/") + RecordName(L"http://example.org/pack");
    // The record holds the same text as the collection's own imsmanifest.xml and is found under a
    // name derived from its identifier.
    EXPECT_EQ("<manifest id='pack'/>", ReadBytes(record));
    ASSERT_NE(nullptr, shown);
    EXPECT_EQ(L"folder-animals", WideOf(shown->GetIdentifier()));
    EXPECT_EQ("collection bytes", ReadBytes(Path("target/photo.png")));
    ASSERT_EQ(1u, target->manifest->GetOrganizations()->GetCount());
    // The organization came from the collection, so its link to the owning manifest has to be
    // changed to the target.
    EXPECT_EQ(target->manifest, target->manifest->GetOrganizations()->GetAt(0)->GetManifest());

    // The same collection again: its own earlier file is replaced, not
    // given a second name.
    TestTree* second = MakeCollection();
    // Must come after MakeCollection, which has just put the old bytes back.
    PutFile(Path("pack/photo.png"), "newer bytes");
    // The answer 4 marks a reinstall. It is positive, so SUCCEEDED accepts it, but a comparison
    // with S_OK does not.
    EXPECT_EQ(4, target->manifest->Install(&second->manifest, nullptr, nullptr));
    EXPECT_EQ("newer bytes", ReadBytes(Path("target/photo.png")));
    EXPECT_FALSE(QFileInfo::exists(Path("target/photo_1.png")));
    const CGalleryActivity* folder = target->manifest->GetOrganizations()->GetAt(0)->GetActivities()->GetAt(0);
    // The item is matched by identifier, so a second install updates it and does not add a twin.
    EXPECT_EQ(1u, folder->GetFiles()->GetCount());
}

TEST_F(Install, BelowAFolderNothingIsRecorded)
{
    CGalleryOrganization* mine = target->AddOrganization(L"org-mine", L"Mine");
    CGalleryActivity* into = target->AddFolder(mine, nullptr, L"folder-into", L"Into");
    TestTree* pack = MakeCollection();
    // With a destination folder given, the collection's folder is hung below it. The collection's
    // organization is not added, and no record is written.
    EXPECT_EQ(S_OK, target->manifest->Install(&pack->manifest, nullptr, into));
    EXPECT_FALSE(QFileInfo::exists(Path("target/Uninstall/") + RecordName(L"http://example.org/pack")));
    ASSERT_EQ(1u, target->manifest->GetOrganizations()->GetCount());
    ASSERT_EQ(1u, into->GetActivities()->GetCount());
    CGalleryActivity* moved = into->GetActivities()->GetAt(0);
    // Both back pointers must be set anew on the moved folder; otherwise it would still name the
    // parent and organization it had in the collection.
    EXPECT_EQ(into, moved->GetParent());
    EXPECT_EQ(mine, moved->GetOrganization());
}

TEST_F(Install, NullArgumentsAreRefused)
{
    // Install and Uninstall take the address of a pointer, so there are two ways to pass nothing:
    // no address, or the address of a null pointer. Merge and UnMerge take the manifest itself and
    // have only the first.
    CGalleryManifest* none = nullptr;
    EXPECT_EQ(E_INVALIDARG, target->manifest->Install(nullptr, nullptr, nullptr));
    EXPECT_EQ(E_INVALIDARG, target->manifest->Install(&none, nullptr, nullptr));
    EXPECT_EQ(E_INVALIDARG, target->manifest->Merge(nullptr, nullptr, nullptr));
    EXPECT_EQ(E_INVALIDARG, target->manifest->Uninstall(nullptr));
    EXPECT_EQ(E_INVALIDARG, target->manifest->Uninstall(&none));
    EXPECT_EQ(E_INVALIDARG, target->manifest->UnMerge(nullptr));
}

TEST_F(Install, AnExistingOrganizationIsMergedFolderByFolderAndFileByFile)
{
    // The same identifiers as in the collection but different titles, so every match can be
    // recognised by a changed title.
    CGalleryOrganization* science = target->AddOrganization(L"org-science", L"Old science");
    CGalleryActivity* animals = target->AddFolder(science, nullptr, L"folder-animals", L"Old animals");
    CGalleryFile* cat = target->AddFile(animals, L"file-cat", L"Old cat", L"cat.png");
    PutFile(Path("target/cat.png"), "old cat");

    // One file that the target already has, under a new href, and one that it lacks.
    TestTree* pack = MakeCollection(L"org-science", {{L"file-cat", L"cat2.png"}, {L"file-dog", L"dog.png"}});
    CGalleryActivity* packAnimals = pack->manifest->GetOrganizations()->GetAt(0)->GetActivities()->GetAt(0);
    CGalleryFile* packCat = packAnimals->GetFiles()->GetAt(0);
    packCat->GetMetadata()->SetFormat(L"image/png");
    packCat->GetMetadata()->SetSortOverride(L"0007");
    EXPECT_EQ(S_OK, packCat->GetMetadata()->GetKeywords()->Add(L"en", L"pet"));
    // A folder unknown to the target, nested in one it knows, so the merge has to go down a level
    // before it finds something to move.
    CGalleryActivity* birds = pack->AddFolder(pack->manifest->GetOrganizations()->GetAt(0), packAnimals,
                                              L"folder-birds", L"Birds");

    // Merge takes the manifest by plain pointer and leaves it with the caller, which is why the
    // collection can still be examined at the end.
    ASSERT_EQ(S_OK, target->manifest->Merge(pack->manifest, nullptr, nullptr));
    // The checks use the pointers obtained before the merge: matched objects are updated in place
    // and not exchanged.
    EXPECT_EQ(L"Science", WideOf(science->GetTitle()));
    EXPECT_EQ(L"Animals", WideOf(animals->GetTitle()));
    EXPECT_EQ(L"cat2.png", WideOf(cat->GetHref()));
    EXPECT_EQ(L"Collection's", WideOf(cat->GetTitle()));
    EXPECT_EQ(L"image/png", WideOf(cat->GetMetadata()->GetFormat()));
    EXPECT_EQ(L"0007", WideOf(cat->GetMetadata()->GetSortOverride()));
    EXPECT_EQ(L"pet", WideOf(cat->GetMetadata()->GetKeywords()->GetString(L"en")));
    // The cat that was already there plus the dog moved in from the collection.
    ASSERT_EQ(2u, animals->GetFiles()->GetCount());
    EXPECT_EQ(animals, animals->GetFiles()->GetAt(1)->GetParent());
    ASSERT_EQ(1u, animals->GetActivities()->GetCount());
    // Compares addresses: the unmatched folder itself changes owner, it is not copied.
    EXPECT_EQ(birds, animals->GetActivities()->GetAt(0));
    EXPECT_EQ(animals, birds->GetParent());
    EXPECT_EQ(science, birds->GetOrganization());
    // What stayed in the collection is the matched part only.
    EXPECT_EQ(1u, packAnimals->GetFiles()->GetCount());
    // The folder was moved out, so the collection no longer holds it and the two trees do not
    // share it.
    EXPECT_EQ(0u, packAnimals->GetActivities()->GetCount());
}

TEST_F(Install, AUsersFileOfTheSameNameIsKeptAndTheCollectionsGoesUnderAFreeName)
{
    CGalleryOrganization* mine = target->AddOrganization(L"org-mine", L"Mine");
    CGalleryActivity* folder = target->AddFolder(mine, nullptr, L"folder-mine", L"Mine");
    // The user's item has a different identifier but the same content file name as the
    // collection's, so this is a clash of names and not a match.
    target->AddFile(folder, L"user-photo", L"My photo", L"photo.png");
    PutFile(Path("target/photo.png"), "the user's photo");
    // No item refers to this file, yet it takes up the first counted name. The search for a free
    // name has to look at the disk, so photo_1.png is passed over and photo_2.png is used.
    PutFile(Path("target/photo_1.png"), "a stray file");

    TestTree* pack = MakeCollection();
    ASSERT_EQ(S_OK, target->manifest->Install(&pack->manifest, nullptr, nullptr));
    EXPECT_EQ("the user's photo", ReadBytes(Path("target/photo.png")));
    EXPECT_EQ("a stray file", ReadBytes(Path("target/photo_1.png")));
    // The user's organization is at position 0 and the installed one follows at 1.
    const CGalleryFile* installed =
        target->manifest->GetOrganizations()->GetAt(1)->GetActivities()->GetAt(0)->GetFiles()->GetAt(0);
    EXPECT_EQ(L"photo_2.png", WideOf(installed->GetHref()));
    EXPECT_EQ("collection bytes", ReadBytes(Path("target/photo_2.png")));

    // Installed again, the collection's item keeps the name it was given.
    TestTree* again = MakeCollection();
    // New content shows where the second install writes: it must reach photo_2.png, while the
    // collection itself still says photo.png.
    PutFile(Path("pack/photo.png"), "newer bytes");
    ASSERT_EQ(4, target->manifest->Install(&again->manifest, nullptr, nullptr));
    // Read through the pointer from the first install, so the item is the same object and kept its
    // given name.
    EXPECT_EQ(L"photo_2.png", WideOf(installed->GetHref()));
    EXPECT_EQ("newer bytes", ReadBytes(Path("target/photo_2.png")));
    EXPECT_EQ("the user's photo", ReadBytes(Path("target/photo.png")));
    EXPECT_FALSE(QFileInfo::exists(Path("target/photo_3.png")));
}

TEST_F(Install, HrefsLeadingOutOfTheCollectionAreRefused)
{
    // Lies in the folder above the pack, so "../secret.txt" leads to a file that exists. The
    // refusal is then due to where the href points and not to a missing file.
    PutFile(Path("secret.txt"), "outside");
    for (const wchar_t* href : {L"../secret.txt", L"/etc/hostname", L""}) {
        SCOPED_TRACE(QString::fromWCharArray(href).toStdString());
        TestTree* pack = MakeCollection(L"org-science", {{L"file-bad", href}});
        CGalleryManifest* collection = pack->manifest;
        EXPECT_EQ(E_FAIL, target->manifest->Install(&pack->manifest, nullptr, nullptr));
        // On failure the pointer is left as it was and the collection still belongs to the caller.
        EXPECT_EQ(collection, pack->manifest);
        // Checked in each round: a refused collection leaves no part of its tree in the target.
        EXPECT_EQ(0u, target->manifest->GetOrganizations()->GetCount());
    }
    // Nothing was copied before the refusal either; the target's own description is the only file
    // in its folder.
    EXPECT_EQ(QStringList({"imsmanifest.xml"}), QDir(Path("target")).entryList(QDir::Files));
}

// The removal of an installed collection from a target that also holds the
// user's own items and another item naming the same content file.
TEST_F(Install, RemovingTakesOnlyWhatTheRecordNamesAndKeepsFilesStillInUse)
{
    TestTree* pack = MakeCollection(L"org-science", {{L"coll-photo", L"photo.png"}, {L"coll-map", L"map.png"}});
    ASSERT_EQ(S_OK, target->manifest->Install(&pack->manifest, nullptr, nullptr));
    CGalleryOrganization* science = target->manifest->GetOrganizations()->GetAt(0);
    CGalleryActivity* animals = science->GetActivities()->GetAt(0);
    // Put by the user into the collection's own folder, so that folder cannot simply be removed
    // with the collection.
    target->AddFile(animals, L"user-note", L"My note", L"note.png");
    PutFile(Path("target/note.png"), "note");
    CGalleryOrganization* other = target->AddOrganization(L"org-other", L"Other");
    CGalleryActivity* maps = target->AddFolder(other, nullptr, L"folder-maps", L"Maps");
    // An item in another organization that names the collection's map.png. It is what keeps that
    // file on disk when coll-map is removed.
    target->AddFile(maps, L"other-map", L"Same map", L"map.png");

    // The record as it would be read back: the same tree.
    TestTree* record = MakeCollection(L"org-science", {{L"coll-photo", L"photo.png"}, {L"coll-map", L"map.png"}});
    // Uninstall deletes the file the record was read from, and accepts it only in the target's
    // Uninstall folder. MakeCollection points the tree at the pack folder, so the path has to be
    // changed first.
    ASSERT_EQ(S_OK, record->manifest->SetXmlPath(Wide(Path("target/Uninstall/") +
                                                      RecordName(L"http://example.org/pack")).c_str()));
    ASSERT_EQ(S_OK, target->manifest->Uninstall(&record->manifest));
    // As with Install, success takes over the manifest and clears the caller's pointer.
    EXPECT_EQ(nullptr, record->manifest);
    EXPECT_FALSE(QFileInfo::exists(Path("target/Uninstall/") + RecordName(L"http://example.org/pack")));
    // No remaining item names photo.png, so the file goes; map.png and note.png are still named by
    // items and stay.
    EXPECT_FALSE(QFileInfo::exists(Path("target/photo.png")));
    EXPECT_TRUE(QFileInfo::exists(Path("target/map.png")));
    EXPECT_TRUE(QFileInfo::exists(Path("target/note.png")));
    // The collection's organization remains because its folder still holds the user's note.
    ASSERT_EQ(2u, target->manifest->GetOrganizations()->GetCount());
    ASSERT_EQ(1u, animals->GetFiles()->GetCount());
    EXPECT_EQ(L"user-note", WideOf(animals->GetFiles()->GetAt(0)->GetIdentifier()));
}

TEST_F(Install, FoldersAndOrganizationsLeftEmptyGoWithTheLastFile)
{
    TestTree* pack = MakeCollection();
    ASSERT_EQ(S_OK, target->manifest->Install(&pack->manifest, nullptr, nullptr));
    TestTree* record = MakeCollection();
    // UnMerge only needs the tree to compare with. It takes a plain pointer and works here
    // although this record's path is not in the Uninstall folder.
    ASSERT_EQ(S_OK, target->manifest->UnMerge(record->manifest));
    // The removal works upwards: without its only file the folder is empty and goes, and without
    // its only folder so does the organization.
    EXPECT_EQ(0u, target->manifest->GetOrganizations()->GetCount());
    EXPECT_FALSE(QFileInfo::exists(Path("target/photo.png")));
}

TEST_F(Install, ARecordOutsideTheRecordFolderIsNotDeleted)
{
    TestTree* pack = MakeCollection();
    ASSERT_EQ(S_OK, target->manifest->Install(&pack->manifest, nullptr, nullptr));
    // Its path is the collection's own description in the pack folder, not a file below
    // target/Uninstall.
    TestTree* record = MakeCollection();
    CGalleryManifest* kept = record->manifest;
    EXPECT_EQ(E_FAIL, target->manifest->Uninstall(&record->manifest));
    // The caller keeps the manifest after the refusal, and the file it was read from must still be
    // there.
    EXPECT_EQ(kept, record->manifest);
    EXPECT_TRUE(QFileInfo::exists(Path("pack/imsmanifest.xml")));
}

TEST(InstallRecords, TheRecordPathIsMadeOfBothHashesAndItsFolderIsCreated)
{
    // The Uninstall folder does not exist yet; asking for a path is enough to create it, as the
    // last check shows.
    QTemporaryDir root;
    const COrvelDirectoryPath folder(Wide(root.path()).c_str());
    // The identifiers include one with accented letters, which must be hashed by character and not
    // by the bytes of some encoding.
    for (const wchar_t* identifier : {L"http://example.org/pack", L"", L"\u00e9t\u00e9-1"}) {
        const COrvelFilePath path = CGalleryManifest::GetUninstallFilePath(identifier, folder);
        EXPECT_EQ((root.path() + "/Uninstall/" + RecordName(identifier)).toStdWString(),
                  std::wstring(path.GetFilePathString().GetString()));
    }
    EXPECT_TRUE(QFileInfo(root.path() + "/Uninstall").isDir());
}

} // namespace

namespace {

// A collection saved as a real package, so that its install record reads
// back as a manifest.
class Repair : public Install
{
protected:
    TestTree* SavedCollection()
    {
        // Two content files, so that a test can delete one of them and see its item disappear
        // while the other stays.
        TestTree* pack = MakeCollection(L"org-science", {{L"coll-photo", L"photo.png"}, {L"coll-map", L"map.png"}});
        // Replaces the short placeholder that MakeCollection wrote. The install copies this file
        // as its record, and Repair has to open that copy as a full manifest.
        EXPECT_EQ(S_OK, pack->manifest->SaveAs(Wide(Path("pack/imsmanifest.xml")).c_str(), false));
        return pack;
    }
};

TEST_F(Repair, AReinstallRebuildsTheRecordsButKeepsTheUsersOwnContent)
{
    // Added before the install, so the user's organization is at position 0 and the collection's
    // at 1.
    CGalleryOrganization* mine = target->AddOrganization(L"org-mine", L"Mine");
    target->AddFile(target->AddFolder(mine, nullptr, L"folder-mine", L"Mine"), L"user-note", L"Note", L"note.png");
    PutFile(Path("target/note.png"), "note");
    PutFile(Path("target/stray.txt"), "not the gallery's");

    TestTree* first = SavedCollection();
    ASSERT_EQ(S_OK, target->manifest->Install(&first->manifest, nullptr, nullptr));
    CGalleryActivity* animals = target->manifest->GetOrganizations()->GetAt(1)->GetActivities()->GetAt(0);
    // A user's item inside the collection's folder. It is in no record, so rebuilding from records
    // alone would lose it.
    target->AddFile(animals, L"user-extra", L"Mine too", L"extra.png");
    PutFile(Path("target/extra.png"), "extra");

    TestTree* second = SavedCollection();
    ASSERT_EQ(4, target->manifest->Install(&second->manifest, nullptr, nullptr));
    // The record still lists coll-map, but its content is gone. This is the item the repair is
    // expected to drop.
    QFile::remove(Path("target/map.png"));
    RecordingObserver observer;
    // Registered only around Repair, so notifications from the two installs are not counted.
    CGallery::RegisterObserver(&observer);
    const HRESULT repaired = target->manifest->Repair();
    // Must come before the ASSERT below. A failing ASSERT leaves the test at once, and the gallery
    // would keep a pointer to an observer that no longer exists.
    CGallery::UnregisterObserver(&observer);
    ASSERT_EQ(S_OK, repaired);
    // The whole repair is announced once, for the manifest, and not once for each rebuilt item.
    ASSERT_EQ(1u, observer.calls.size());
    EXPECT_EQ(GN_Changed, observer.calls[0].first);
    EXPECT_EQ(std::vector<CGalleryObject*>({target->manifest}), observer.calls[0].second);

    CGalleryOrganizationCollection* organizations = target->manifest->GetOrganizations();
    ASSERT_EQ(2u, organizations->GetCount());
    // Everything is fetched again by identifier after the repair. The pointer to the folder from
    // before is not used any more, and no position is assumed.
    const CGalleryOrganization* science = organizations->GetByIdentifier(L"org-science");
    const CGalleryOrganization* own = organizations->GetByIdentifier(L"org-mine");
    ASSERT_NE(nullptr, science);
    ASSERT_NE(nullptr, own);
    EXPECT_EQ(target->manifest, science->GetManifest());
    EXPECT_EQ(target->manifest, own->GetManifest());
    const CGalleryActivity* rebuilt = science->GetActivities()->GetAt(0);
    ASSERT_NE(nullptr, rebuilt);
    std::vector<std::wstring> items;
    for (uint32_t i = 0; i < rebuilt->GetFiles()->GetCount(); ++i)
        items.push_back(WideOf(rebuilt->GetFiles()->GetAt(i)->GetIdentifier()));
    // coll-photo comes from the record and user-extra is carried over behind it. coll-map is
    // missing because its file was deleted.
    EXPECT_EQ(std::vector<std::wstring>({L"coll-photo", L"user-extra"}), items);
    EXPECT_EQ(1u, own->GetActivities()->GetAt(0)->GetFiles()->GetCount());
    // The list includes a stray file that no item names: the repair does not clear the folder of
    // files it does not know.
    for (const char* kept : {"photo.png", "note.png", "extra.png", "stray.txt", "imsmanifest.xml"})
        EXPECT_TRUE(QFileInfo::exists(Path("target/") + kept)) << kept;
    EXPECT_TRUE(QFileInfo::exists(Path("target/Uninstall/") + RecordName(L"http://example.org/pack")));

    // What was saved reads back the same.
    TestTree reread(Wide(Path("target/imsmanifest.xml")).c_str());
    // A separate tree reads the file from disk, so this checks what Repair saved and not what is
    // in memory.
    ASSERT_EQ(S_OK, reread.manifest->Open(Wide(Path("target/imsmanifest.xml")).c_str(), nullptr, false));
    EXPECT_EQ(2u, reread.manifest->GetOrganizations()->GetCount());
}

// What the installation does with an item's language packs: each pack is
// applied to every install record, a record it changed is saved, and the
// repair that follows carries the translations into the package.
TEST_F(Repair, ALanguagePackAppliedToTheRecordsReachesThePackage)
{
    TestTree* pack = SavedCollection();
    ASSERT_EQ(S_OK, target->manifest->Install(&pack->manifest, nullptr, nullptr));
    // The keyword is written as UTF-8 bytes. The escape \xaa ends where it should because the next
    // letter, "t", is not a hex digit; a following "a" to "f" would be swallowed.
    PutFile(Path("i18n.xml"), "<i18n2 language=\"fr\"><manifest id=\"http://example.org/pack\" "
                              "languagestringversion=\"2\"><item id=\"folder-animals\"><title>Animaux</title>"
                              "<keyword>b\xc3\xaate</keyword></item></manifest></i18n2>");
    CGalleryI18N language;
    ASSERT_EQ(S_OK, language.Read(PathOf(Path("i18n.xml"))));

    CGalleryInstalledManifestMap records;
    // Fills the map from the record files in the Uninstall folder, keyed by the identifier of the
    // installed collection.
    ASSERT_EQ(S_OK, target->manifest->GetInstalledManifests(records));
    ASSERT_EQ(1u, records.GetCount());
    // GetNextValue returns the entry and moves the position on in one step; the position becomes
    // null after the last entry and ends the loop.
    for (POSITION at = records.GetStartPosition(); at;) {
        // Copied into a string of its own because the path is needed twice, for opening and for
        // saving back to the same place.
        const CAtlString path = records.GetNextValue(at).GetFilePath().GetFilePathString();
        Manifest record;
        ASSERT_EQ(S_OK, record->Open(path, nullptr, false));
        // S_OK means the pack changed this record. A record the pack does not name would answer
        // S_FALSE and need no saving.
        ASSERT_EQ(S_OK, language.Update(record.p));
        ASSERT_EQ(S_OK, record->SaveAs(path, false));
    }
    // A second map, since the first was filled before the records were saved and still describes
    // the old state.
    CGalleryInstalledManifestMap reread;
    ASSERT_EQ(S_OK, target->manifest->GetInstalledManifests(reread));
    // Lookup answers null for an unknown key, so the pointer is checked before its value is used.
    // The same goes for the version below.
    auto* updated = reread.Lookup(CAtlString(L"http://example.org/pack"));
    ASSERT_NE(nullptr, updated);
    const auto* version = updated->m_value.GetStringVersions().Lookup(CAtlString(L"fr"));
    ASSERT_NE(nullptr, version);
    EXPECT_EQ(CAtlString(L"2"), version->m_value);

    // Up to here only the record has the French texts. Repair rebuilds the package from the
    // records and so brings them in.
    ASSERT_EQ(S_OK, target->manifest->Repair());
    const CGalleryActivity* animals =
        target->manifest->GetOrganizations()->GetByIdentifier(L"org-science")->GetActivities()->GetAt(0);
    ASSERT_NE(nullptr, animals);
    EXPECT_EQ(L"Animaux", WideOf(animals->GetMetadata()->GetTitle()->GetString(L"fr")));
    // The English title must survive beside the new French one: a pack adds a language and does
    // not replace the item's texts.
    EXPECT_EQ(L"Animals", WideOf(animals->GetMetadata()->GetTitle()->GetString(L"en")));
}

TEST_F(Repair, AFailedSaveIsAnswered)
{
    TestTree* pack = SavedCollection();
    ASSERT_EQ(S_OK, target->manifest->Install(&pack->manifest, nullptr, nullptr));
    // The description cannot be written where a folder stands.
    QFile::remove(Path("target/imsmanifest.xml"));
    // The nested folders keep the directory from being empty, so it cannot be exchanged for a file
    // by a rename or removed by a plain rmdir.
    QDir().mkpath(Path("target/imsmanifest.xml/imsmanifest.xml/blocked"));
    // Any failure code is accepted, because which one comes back depends on how the write fails.
    EXPECT_TRUE(FAILED(target->manifest->Repair()));
    // The failed save must not cost the package its content files.
    EXPECT_TRUE(QFileInfo::exists(Path("target/photo.png")));
}

} // namespace

namespace {

TEST(NewFileName, IsUpperCaseAndNeverATakenName)
{
    // Two separate folders, so the source picture never counts as a taken name in the destination.
    QTemporaryDir source, destination;
    PutFile(source.path() + "/pic.png", "picture");
    const COrvelDirectoryPath from(source.path().toStdWString().c_str());
    const COrvelDirectoryPath to(destination.path().toStdWString().c_str());
    const CAtlString first = CGalleryManifest::GenerateNewFileName(L"My picture", L"pic.png", from, to);
    const QString name = QString::fromWCharArray(first.GetString());
    // Converting to upper case changes nothing, so the name is upper case throughout, including
    // the extension taken from pic.png.
    EXPECT_EQ(name.toUpper(), name);
    EXPECT_TRUE(name.endsWith(".PNG")) << name.toStdString();
    // The same file again while the first name is taken (any case the
    // file system keeps), then while the first counted one is taken too.
    PutFile(destination.path() + "/" + name, "taken");
    // Title, source file and folders are the same as before, so the same base name comes out and
    // now meets the file just written. The counter is what makes the difference.
    const QString second =
        QString::fromWCharArray(CGalleryManifest::GenerateNewFileName(L"My picture", L"pic.png", from, to).GetString());
    EXPECT_NE(name, second);
    EXPECT_TRUE(second.endsWith("_001.PNG")) << second.toStdString();
    EXPECT_EQ(second.toUpper(), second);
    // The function only proposes a name and creates nothing, so the test has to occupy this one
    // itself before _002 can be expected.
    PutFile(destination.path() + "/" + second, "taken");
    const QString third =
        QString::fromWCharArray(CGalleryManifest::GenerateNewFileName(L"My picture", L"pic.png", from, to).GetString());
    EXPECT_TRUE(third.endsWith("_002.PNG")) << third.toStdString();
    // Confirms that the proposed name is free and that asking for it left no file behind.
    EXPECT_FALSE(QFileInfo::exists(destination.path() + "/" + third));
}

} // namespace
