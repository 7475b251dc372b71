// Importing the earlier program's personal content: its folders become
// folders of the target, its indexed items are converted where possible.
#include "GalleryTestSupport.h"

#include "GalleryState.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <set>
#include <string>

namespace {

// Asks for a stop at the first notification and counts the calls, so a test can tell an import
// that was stopped from one that never notified.
struct StoppingObserver : IGalleryManifestOpenObserver {
    HRESULT NotifyOpenProgress(float) override
    {
        ++calls;
        return E_ABORT;
    }
    int calls = 0;
};

// The target is a folder in a tree of its own, and its identifier is the stem for those of the
// imported folders. The earlier content lies under "old" and the item files under "items"; each
// test creates just the parts it needs.
class LegacyImport : public ::testing::Test
{
protected:
    LegacyImport()
    {
        QDir().mkpath(Path("package"));
        tree.reset(new TestTree((Path("package/imsmanifest.xml")).toStdWString().c_str()));
        CGalleryOrganization* organization = tree->AddOrganization(L"org", L"Mine");
        target = tree->AddFolder(organization, nullptr, L"http://example.org/mine", L"Mine");
    }
    QString Path(const QString& relative) const { return root.path() + "/" + relative; }
    COrvelFilePath Index() const { return PathOf(Path("old/galleryindex.xml")); }
    COrvelDirectoryPath Items() const { return COrvelDirectoryPath(CAtlString(Path("items").toStdWString().c_str())); }

    // Declared before the tree, so the directory is removed only after the tree that refers to a
    // path in it has been destroyed.
    QTemporaryDir root;
    std::unique_ptr<TestTree> tree;
    CGalleryActivity* target = nullptr;
};

TEST_F(LegacyImport, FoldersBecomeFoldersWithDistinctTimesAndUnconvertibleItemsAreSkipped)
{
    QDir().mkpath(Path("old/Animals/Cats"));
    // A name made of blanks alone gives no usable title; this folder is the one that arrives as
    // "Untitled".
    QDir().mkpath(Path("old/   "));
    QDir().mkpath(Path("items"));
    // The only item file that exists. The index below names it, then a record without a file, then
    // a file that is missing; none of the three makes the import fail.
    PutFile(Path("items/cat.xbk"), "old item");
    // Conversion of the older format is not available: each record is
    // skipped and only the folders come in.
    PutFile(Path("old/galleryindex.xml"),
            "<content><items><record name='Cat' file='cat.xbk'/><record name='No file'/>"
            "<record name='Missing' file='gone.xbk'/></items></content>");
    // An empty index in a subfolder does not end the import: Animals still comes in, and so does
    // Cats below it.
    PutFile(Path("old/Animals/galleryindex.xml"), "");

    const uint32_t before = CGalleryMetadata::NowDateTime();
    ASSERT_EQ(S_OK, OpenOldStyleManifest(target, Index(), Items(), nullptr));
    EXPECT_EQ(0u, target->GetFiles()->GetCount());
    ASSERT_EQ(2u, target->GetActivities()->GetCount());
    std::set<std::wstring> titles;
    std::set<uint32_t> times;
    CGalleryActivity* animals = nullptr;
    // Titles and times are collected in sets because the order in which the folders are found is
    // not fixed.
    for (uint32_t i = 0; i < 2; ++i) {
        CGalleryActivity* folder = target->GetActivities()->GetAt(i);
        titles.insert(WideOf(folder->GetMetadata()->GetTitle()->GetString(L"en")));
        times.insert(folder->GetMetadata()->GetCreationDateTime());
        EXPECT_EQ(target, folder->GetParent());
        EXPECT_EQ(target->GetOrganization(), folder->GetOrganization());
        // Position 0 means that the identifier starts with the target's own identifier and a
        // slash.
        EXPECT_EQ(0, QString::fromWCharArray(folder->GetIdentifier()).indexOf("http://example.org/mine/"));
        if (WideOf(folder->GetTitle()) == L"Animals")
            animals = folder;
    }
    EXPECT_EQ((std::set<std::wstring>{L"Animals", L"Untitled"}), titles);
    ASSERT_NE(nullptr, animals);
    ASSERT_EQ(1u, animals->GetActivities()->GetCount());
    CGalleryActivity* cats = animals->GetActivities()->GetAt(0);
    EXPECT_EQ(std::wstring(L"Cats"), WideOf(cats->GetTitle()));
    EXPECT_EQ(animals, cats->GetParent());
    times.insert(cats->GetMetadata()->GetCreationDateTime());
    // Consecutive values from the time of the import on.
    ASSERT_EQ(3u, times.size());
    EXPECT_GE(*times.begin(), before);
    // Three different whole numbers whose largest is the smallest plus 2 can only be t, t + 1 and
    // t + 2. Folders made in the same moment therefore still get distinct times.
    EXPECT_EQ(*times.begin() + 2, *times.rbegin());
    // Parent and child carry the same version, and it is not empty.
    EXPECT_EQ(WideOf(animals->GetMetadata()->GetVersion()), WideOf(cats->GetMetadata()->GetVersion()));
    EXPECT_FALSE(CGallery::IsEmptyString(cats->GetMetadata()->GetVersion()));
}

TEST_F(LegacyImport, AnUnreadableIndexOrAStoppingObserverEndsTheImport)
{
    QDir().mkpath(Path("old/Sub"));
    // The text breaks off inside an open element. Sub exists, yet it is not added, so an index
    // that cannot be read ends the import before any folder is made.
    PutFile(Path("old/galleryindex.xml"), "<content><items>");
    EXPECT_TRUE(FAILED(OpenOldStyleManifest(target, Index(), Items(), nullptr)));
    EXPECT_EQ(0u, target->GetActivities()->GetCount());

    PutFile(Path("old/galleryindex.xml"), "<content><items/></content>");
    StoppingObserver observer;
    // The observer's own code comes back as the result, after a single call and again with no
    // folder added.
    EXPECT_EQ(E_ABORT, OpenOldStyleManifest(target, Index(), Items(), &observer));
    EXPECT_EQ(1, observer.calls);
    EXPECT_EQ(0u, target->GetActivities()->GetCount());

    // No index at all: the folders still come in.
    QFile::remove(Path("old/galleryindex.xml"));
    EXPECT_EQ(S_OK, OpenOldStyleManifest(target, Index(), Items(), &observer));
    // Still 1 from the run before: without an index the observer is not asked, so it cannot stop
    // the folders from coming in.
    EXPECT_EQ(1, observer.calls);
    EXPECT_EQ(1u, target->GetActivities()->GetCount());
}

TEST_F(LegacyImport, TheFixedEarlierPlaceOnThisSystemHoldsNothing)
{
    COrvelDirectoryPath old = CGallery::GetOldMyContentFolderPath();
    // Finding nothing at the earlier place is a success with nothing added, whereas a null target
    // is refused.
    EXPECT_EQ(S_OK, OpenOldStyleManifest(target, old.CreateFilePath(DEFAULT_GALLERYINDEX_FILENAME),
                                         CGallery::GetOldMyContentCachePath(), nullptr));
    EXPECT_EQ(0u, target->GetActivities()->GetCount());
    EXPECT_EQ(E_INVALIDARG, OpenOldStyleManifest(nullptr, Index(), Items(), nullptr));
}

} // namespace
