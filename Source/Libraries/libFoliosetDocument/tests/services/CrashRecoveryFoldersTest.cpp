/*
 * Checks how a scan of the crash recovery base folder sorts what it finds into folders to offer,
 * folders to delete and folders to leave alone, and how such folders are emptied or set aside.
 * Each test builds real folders, claims and symbolic links on disk, runs the scan or one of the
 * folder functions, then looks at both the returned names and what is left on disk. The scan
 * itself deletes, so the disk has to be fully prepared before it runs, and a second scan sees what
 * the first one left.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include "CrashRecoveryFolders.h"
#include "DocumentFixtures.h"
#include "HoldingChildTestSupport.h"
#include "ICrashRecovery.h"
#include "RecoveryFolderClaim.h"

namespace {

class CrashRecoveryFoldersTest : public TempRootFixture
{
protected:
    // Reads the path from the same call that Found() scans, so the folders a test makes are the
    // ones the scan meets.
    CrashRecoveryFoldersTest() { base = QString::fromStdWString(GetCrashRecoveryBasePath().GetDirectoryPathString().GetString()); }

    // A folder below the base with the named (empty) files, all written at
    // one moment: folders written at the same time are listed by name.
    QString Folder(const char* name, std::initializer_list<const char*> files)
    {
        const QString folder = base + "/" + name;
        QDir().mkpath(folder);
        for (const char* file : files) {
            // The temporary QFile creates the file and closes it at the end of this statement, so
            // the time set below is not overwritten by a later close.
            QFile(folder + "/" + file).open(QIODevice::WriteOnly);
            const struct timeval written[2] = {{1700000000, 0}, {1700000000, 0}};
            ::utimes(QFile::encodeName(folder + "/" + file).constData(), written);
        }
        return folder;
    }

    // Scans the base and returns the last path part of each offered folder, in the order offered.
    // Calling it also removes unusable folders, so some tests call it for that effect alone.
    std::vector<std::string> Found()
    {
        CAtlArray<COrvelDirectoryPath> list;
        FindCrashRecoveryFolders(GetCrashRecoveryBasePath(), list);
        std::vector<std::string> names;
        for (size_t i = 0; i < list.GetCount(); ++i)
            names.push_back(QString::fromStdWString(list[i].GetLastDirectoryName().GetString()).toStdString());
        return names;
    }

    QString base;
};

TEST_F(CrashRecoveryFoldersTest, FoldersWithAManifestAndAPageAreOfferedTheOthersDeleted)
{
    Folder("Folioset", {"imsmanifest.xml", "page0.svg", "page1.svg"});
    Folder("Folioset1", {"imsmanifest.xml", "page0.svg"});
    Folder("Folioset2", {"imsmanifest.xml"});
    // Between them the cases lack one thing at a time: Folioset2 has no page, Folioset3 no
    // manifest, Folioset4 neither. FoliosetPreview shows that the name needs no number at its end
    // and that the page need not be page0.
    Folder("Folioset3", {"page0.svg", "page1.svg"});
    Folder("Folioset4", {});
    Folder("FoliosetPreview", {"imsmanifest.xml", "page3.svg"});
    // Holds a page and no manifest, just as Folioset3 does, so only its name can spare it from
    // deletion.
    Folder("Other", {"page0.svg"});
    EXPECT_EQ(Found(), (std::vector<std::string>{"Folioset", "Folioset1", "FoliosetPreview"}))
        << "a one-page lesson is a lesson too";
    for (const char* gone : {"Folioset2", "Folioset3", "Folioset4"})
        EXPECT_FALSE(QDir(base + "/" + gone).exists()) << gone;
    EXPECT_TRUE(QFile::exists(base + "/Other/page0.svg")) << "not a folder of documents";
    EXPECT_TRUE(QFile::exists(base + "/Folioset1/page0.svg")) << "offered folders stay as they are";
}

// Two programs on one lesson ended together: the one that could save it
// comes first, though the read-only copy beside it was written later.
TEST_F(CrashRecoveryFoldersTest, AReadOnlyCopysFolderComesAfterTheWritersWrittenEarlier)
{
    Folder("Folioset", {"imsmanifest.xml", "page0.svg"});
    const QString copy = Folder("Folioset1", {"imsmanifest.xml", "page0.svg"});
    Folder("Folioset2", {"imsmanifest.xml", "page0.svg"});
    QFile(copy + "/readonly.mark").open(QIODevice::WriteOnly);
    // 100 seconds after the time Folder() sets. By age alone Folioset1 would come first; the mark
    // has to outweigh that. The other two share one time and so fall back to name order.
    const struct timeval later[2] = {{1700000100, 0}, {1700000100, 0}};
    for (const char* file : {"imsmanifest.xml", "page0.svg", "readonly.mark"})
        ::utimes(QFile::encodeName(copy + "/" + file).constData(), later);
    EXPECT_EQ(Found(), (std::vector<std::string>{"Folioset", "Folioset2", "Folioset1"}));
}

TEST_F(CrashRecoveryFoldersTest, AFolderAnotherRunningProgramUsesIsLeftAlone)
{
    const QString busy = Folder("Folioset5", {"page0.tmp"});
    // The claim is made with new and never deleted, so it outlives the lambda and is still held
    // while the scan below runs.
    CHoldingChild other([busy] { return (new CRecoveryFolderClaim(COrvelDirectoryPath(W(busy))))->IsHeld(); });
    ASSERT_TRUE(other.Taken());
    EXPECT_TRUE(Found().empty());
    EXPECT_TRUE(QFile::exists(busy + "/page0.tmp")) << "a living document is no crashed one";
    other.Release();
    // The folder has no manifest, so it is offered neither before nor after the release. What
    // changes is whether the scan may delete it.
    EXPECT_TRUE(Found().empty());
    EXPECT_FALSE(QDir(busy).exists()) << "once the program ended the unusable folder goes";

    // A second claim of the same program is refused as well.
    const QString mine = Folder("Folioset6", {});
    CRecoveryFolderClaim claim(COrvelDirectoryPath(W(mine)));
    ASSERT_TRUE(claim.IsHeld());
    EXPECT_FALSE(CRecoveryFolderClaim(COrvelDirectoryPath(W(mine))).IsHeld());
    // Folioset6 is empty, which gets an unclaimed folder deleted. That it survives shows the first
    // claim still holds, even after the refused temporary claim above was destroyed.
    Found();
    EXPECT_TRUE(QDir(mine).exists());
}

TEST_F(CrashRecoveryFoldersTest, DeletingNeverFollowsALink)
{
    const QString outside = root.path() + "/outside";
    QDir().mkpath(outside + "/deep");
    QFile(outside + "/keep.txt").open(QIODevice::WriteOnly);
    QFile(outside + "/deep/keep.svg").open(QIODevice::WriteOnly);
    QFile keep(outside + "/keep.txt");
    // Read-only, so that a deletion which makes files writable before removing them would show up
    // in the mode checked at the end.
    keep.setPermissions(QFile::ReadOwner);

    // A folder that is itself a link, and an unusable folder holding links.
    ASSERT_EQ(symlink(outside.toUtf8().constData(), (base + "/Folioset8").toUtf8().constData()), 0);
    const QString unusable = Folder("Folioset9", {"page0.svg"});
    ASSERT_EQ(symlink(outside.toUtf8().constData(), (unusable + "/folder").toUtf8().constData()), 0);
    ASSERT_EQ(symlink((outside + "/keep.txt").toUtf8().constData(), (unusable + "/file").toUtf8().constData()), 0);
    // The target never exists. An existence check follows the link and answers no, so a deletion
    // relying on one would leave the link behind and could not remove the folder.
    ASSERT_EQ(symlink((outside + "/gone").toUtf8().constData(), (unusable + "/dangling").toUtf8().constData()), 0);

    EXPECT_TRUE(Found().empty());
    // isSymLink() looks at the link itself, whereas exists() would answer for the target.
    EXPECT_FALSE(QFileInfo(base + "/Folioset8").isSymLink()) << "the link in a folder's place goes";
    EXPECT_FALSE(QDir(unusable).exists()) << "links and all";
    EXPECT_TRUE(QFile::exists(outside + "/keep.txt"));
    EXPECT_TRUE(QFile::exists(outside + "/deep/keep.svg"));
    EXPECT_EQ(QFile(outside + "/keep.txt").permissions() & QFile::WriteOwner, 0) << "not even its mode changed";
}

TEST_F(CrashRecoveryFoldersTest, EmptyingRemovesANestedTreeDeeperThanTheOpenFileLimitAndNoLinkedFile)
{
    const QString outside = root.path() + "/outside";
    QDir().mkpath(outside + "/deep");
    QFile(outside + "/deep/keep.svg").open(QIODevice::WriteOnly);
    const QString folder = Folder("Folioset5", {"imsmanifest.xml", "page0.svg"});
    QDir().mkpath(folder + "/images/a/b");
    QDir().mkpath(folder + "/sounds");
    QFile(folder + "/images/a/b/picture.png").open(QIODevice::WriteOnly);
    ASSERT_EQ(symlink(outside.toUtf8().constData(), (folder + "/images/a/out").toUtf8().constData()), 0);
    ASSERT_EQ(symlink((outside + "/gone").toUtf8().constData(), (folder + "/images/dangling").toUtf8().constData()),
              0);
    // Deeper than the descriptors the walk may hold at once.
    QString deep = folder + "/scratch";
    // 150 nested folders against the limit of 100 set below: a walk that keeps one descriptor open
    // per level runs out before it reaches the bottom.
    for (int level = 0; level < 150; ++level)
        deep += "/d";
    ASSERT_TRUE(QDir().mkpath(deep));
    QFile(deep + "/bottom.svg").open(QIODevice::WriteOnly);

    struct rlimit was;
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &was), 0);
    struct rlimit few = was;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be put back
    // without special rights.
    few.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &few), 0);
    // The result is kept and checked only after the limit is restored, so the checks and later
    // tests in this process do not run short of descriptors.
    const bool empty = EmptyRecoveryFolder(COrvelDirectoryPath(folder.toStdWString().c_str()));
    setrlimit(RLIMIT_NOFILE, &was);

    EXPECT_TRUE(empty);
    EXPECT_TRUE(QDir(folder).exists()) << "the folder itself stays";
    // Hidden and System are needed for a full listing: without them dot files and broken links
    // would be left out and the folder could look empty.
    EXPECT_TRUE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden).isEmpty());
    EXPECT_TRUE(QFile::exists(outside + "/deep/keep.svg")) << "a linked folder is not emptied";
}

TEST_F(CrashRecoveryFoldersTest, ASetAsideFolderLeavesTheScanWithWhatItHeldAsFound)
{
    const QString damaged = Folder("Folioset", {"imsmanifest.xml", "page0.svg"});
    QDir().mkpath(damaged + "/images");
    QFile picture(damaged + "/images/a.png");
    picture.open(QIODevice::WriteOnly);
    picture.write("picture");
    picture.close();
    // The files as they were before opening rewrote them.
    const QString asFound = root.path() + "/as found";
    // Has to come before page0.svg is rewritten and preview.png added, since this copy is what
    // decides which plain files the set-aside folder ends up with.
    ASSERT_TRUE(CopyRecoveryFiles(COrvelDirectoryPath(W(damaged)), COrvelDirectoryPath(W(asFound))));
    EXPECT_TRUE(QFile::exists(asFound + "/page0.svg"));
    EXPECT_FALSE(QDir(asFound + "/images").exists()) << "only the plain files";
    QFile rewritten(damaged + "/page0.svg");
    rewritten.open(QIODevice::WriteOnly);
    rewritten.write("rewritten");
    rewritten.close();
    QFile(damaged + "/preview.png").open(QIODevice::WriteOnly);

    // With false the folder is moved; with true, further down, it is copied and the original
    // stays. The third path supplies the plain files as found, while subfolders such as images
    // come from the damaged folder itself.
    const COrvelDirectoryPath kept =
        SetAsideRecoveryFolder(COrvelDirectoryPath(W(damaged)), false, COrvelDirectoryPath(W(asFound)));
    // A sibling of the base, not a folder inside it, which is why the scan no longer meets what
    // was set aside.
    const QString aside = base + " set aside/Folioset";
    EXPECT_EQ(QDir(QString::fromStdWString(kept.GetDirectoryPathString().GetString())).absolutePath(), aside);
    EXPECT_FALSE(QDir(damaged).exists()) << "moved, not copied";
    // Folder() made the page empty, so size 0 means the as-found copy won over the 9 bytes of
    // "rewritten".
    EXPECT_EQ(QFileInfo(aside + "/page0.svg").size(), 0) << "the page as found";
    EXPECT_FALSE(QFile::exists(aside + "/preview.png")) << "not there when found";
    EXPECT_TRUE(QFile::exists(aside + "/images/a.png"));
    EXPECT_TRUE(Found().empty());

    // A second one of the same name keeps the first; kept originals stay.
    const QString again = Folder("Folioset", {"imsmanifest.xml", "page0.svg"});
    // No as-found copy is given here. The name Folioset is already taken in the set-aside place,
    // so this one becomes Folioset1.
    const COrvelDirectoryPath copy = SetAsideRecoveryFolder(COrvelDirectoryPath(W(again)), true);
    EXPECT_EQ(QDir(QString::fromStdWString(copy.GetDirectoryPathString().GetString())).absolutePath(),
              aside + "1");
    EXPECT_TRUE(QFile::exists(aside + "1/page0.svg"));
    EXPECT_TRUE(QFile::exists(again + "/page0.svg")) << "the document goes on in the original";
    EXPECT_TRUE(QFile::exists(aside + "/images/a.png"));

    // A link in a folder's place is never followed.
    const QString outside = root.path() + "/outside";
    QDir().mkpath(outside);
    ASSERT_EQ(symlink(outside.toUtf8().constData(), (base + "/Folioset2").toUtf8().constData()), 0);
    // An empty path is the answer when nothing was set aside.
    EXPECT_TRUE(SetAsideRecoveryFolder(COrvelDirectoryPath(W(base + "/Folioset2")), false).IsEmptyPath());
    EXPECT_TRUE(QDir(outside).exists());
}

} // namespace
