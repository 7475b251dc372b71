/*
 * Checks that a file lock keeps other holders out, is refused at once when already taken, and can
 * tell whether a path still names the file it holds. Contention comes from real processes:
 * CLockingChild keeps a lock while its object lives, and ChildCanLock forks a brief prober that
 * answers through its exit code. The fixture writes its files under the temporary root, so the
 * tests share none. The last test reaches the lock through a document instead of using it
 * directly.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "DocumentFixtures.h"
#include "HoldingChildTestSupport.h"
#include "LinuxFileLock.h"

namespace {

COrvelFilePath FileOf(const QString& path)
{
    return COrvelFilePath(W(path));
}

// Another program holding the lock on a file until the holder goes.
class CLockingChild : public CHoldingChild
{
public:
    // The lock object is deliberately not deleted: it has to outlive the callback and last as long
    // as the process that ran it.
    explicit CLockingChild(const QString& path)
        : CHoldingChild([path] { return (new CLinuxFileLock())->Open(FileOf(path), 32); })
    {
    }
};

// Whether a child process can take the lock now.
bool ChildCanLock(const QString& path)
{
    const pid_t child = fork();
    // The child leaves by _exit, so it runs neither the remaining tests nor the destructors of the
    // fixture it was forked with. Its end also drops any lock it took.
    if (child == 0)
        _exit(CreateFileLock()->Open(FileOf(path), 32) ? 0 : 1);
    int status = 0;
    // Waiting for the child's end means the probe's own lock is gone before the caller goes on.
    waitpid(child, &status, 0);
    // A child that died of a signal counts as unable to lock.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class LinuxFileLockTest : public TempRootFixture
{
protected:
    // Replaces any earlier content. The QFile closes on return, so the bytes are on the file
    // before a caller locks or measures it.
    QString Put(const char* name, const QByteArray& bytes)
    {
        const QString path = root.path() + "/" + name;
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
};

TEST_F(LinuxFileLockTest, ALockAnotherProgramHoldsIsRefusedWithoutWaiting)
{
    const QString lesson = Put("lesson.folioset", "PK lesson");
    {
        // The block bounds the holder's life: the checks after it rely on the child having gone.
        CLockingChild other(lesson);
        ASSERT_TRUE(other.Taken());
        boost::shared_ptr<IFileLock> lock = CreateFileLock();
        // Waiting for the lock would hang here until the child lets go.
        EXPECT_FALSE(lock->Open(FileOf(lesson), 32));
        EXPECT_FALSE(lock->IsOpen());
    }
    boost::shared_ptr<IFileLock> lock = CreateFileLock();
    EXPECT_TRUE(lock->Open(FileOf(lesson), 32)) << "the other program has ended";
    EXPECT_FALSE(ChildCanLock(lesson));
    lock->Close();
    EXPECT_TRUE(ChildCanLock(lesson)) << "Close gives the lock up";
    EXPECT_TRUE(lock->Open(FileOf(lesson), 32)) << "a closed lock opens again";
}

TEST_F(LinuxFileLockTest, AskingWhetherAnotherHolderHasAFileTakesNoLock)
{
    const QString lesson = Put("lesson.folioset", "PK lesson");
    EXPECT_FALSE(IsFileLockedByAnother(FileOf(lesson)));
    EXPECT_TRUE(ChildCanLock(lesson)) << "asking took no lock";
    {
        CLockingChild other(lesson);
        ASSERT_TRUE(other.Taken());
        EXPECT_TRUE(IsFileLockedByAnother(FileOf(lesson)));
    }
    // The holder need not be another process: a second lock object in this one counts as another
    // too.
    boost::shared_ptr<IFileLock> own = CreateFileLock();
    ASSERT_TRUE(own->Open(FileOf(lesson), 32));
    EXPECT_TRUE(IsFileLockedByAnother(FileOf(lesson))) << "another lock object of this program";
    own->Close();

    // Nothing there to hold, or nothing a lock is taken on.
    QDir().mkpath(root.path() + "/folder");
    for (const QString& path : {root.path() + "/absent.folioset", root.path() + "/folder"})
        EXPECT_FALSE(IsFileLockedByAnother(FileOf(path))) << path.toStdString();
    // Asking must not create the file it asks about.
    EXPECT_FALSE(QFile::exists(root.path() + "/absent.folioset"));
}

TEST_F(LinuxFileLockTest, FilesThatCannotBeOpenedForWritingAreRefused)
{
    QDir().mkpath(root.path() + "/folder");
    std::vector<QString> refused = {root.path() + "/absent.folioset", root.path() + "/folder"};
    // The owner's write bit does not stop the superuser.
    if (geteuid() != 0) {
        const QString readOnly = Put("readonly.folioset", "PK");
        // Leaves the owner reading only, so opening for writing fails for an ordinary user.
        QFile::setPermissions(readOnly, QFile::ReadOwner);
        refused.push_back(readOnly);
    }
    for (const QString& path : refused) {
        boost::shared_ptr<IFileLock> lock = CreateFileLock();
        EXPECT_FALSE(lock->Open(FileOf(path), 32)) << path.toStdString();
        EXPECT_FALSE(lock->IsOpen());
    }
    EXPECT_FALSE(QFile::exists(root.path() + "/absent.folioset")) << "no file is made";
}

TEST_F(LinuxFileLockTest, LengthIsTheFileSizeOnceAFileIsNamed)
{
    const QString lesson = Put("lesson.folioset", QByteArray(1234, 'x'));
    boost::shared_ptr<IFileLock> lock = CreateFileLock();
    // With no file named yet the length is 0, not an error.
    EXPECT_EQ(lock->GetLength(), 0);
    lock->Close(); // nothing to close
    EXPECT_FALSE(lock->IsOpen());
    ASSERT_TRUE(lock->Open(FileOf(lesson), 32));
    EXPECT_EQ(lock->GetLength(), 1234);
    QFile grow(lesson);
    grow.open(QIODevice::Append);
    grow.write("more");
    // Closing flushes QFile's buffer; before that the four bytes might not show in the file's
    // size.
    grow.close();
    // 1234 + 4 = 1238: the length is read afresh, not remembered from Open.
    EXPECT_EQ(lock->GetLength(), 1238);
    EXPECT_EQ(CreateFileLock()->GetLength(), 0);
}

TEST_F(LinuxFileLockTest, TheLockTellsWhetherThePathStillNamesTheFileItHoldsAsItWasLocked)
{
    // The two expectations are independent: locksFile is about which file the name leads to,
    // written about changes to the content of the file held. A replaced file gives false and
    // false, one overwritten in place true and true.
    struct Case {
        const char* what;
        std::function<void(const QString& locked, const QString& root)> act;
        const char* asked; // the name asked about, beside the locked one
        bool locksFile;
        bool written;
    } cases[] = {
        {"left alone", [](const QString&, const QString&) {}, "lesson.folioset", true, false},
        {"asked under a second name of the same file",
         [](const QString& locked, const QString& root) {
             // A hard link is a second name for the same file, so the answer must rest on the
             // file's identity, not on its path. Adding a name does not count as writing.
             ASSERT_EQ(link(locked.toUtf8().constData(), (root + "/second.folioset").toUtf8().constData()), 0);
         },
         "second.folioset", true, false},
        {"another file put in its place",
         [](const QString& locked, const QString& root) {
             QFile other(root + "/other.folioset");
             ASSERT_TRUE(other.open(QIODevice::WriteOnly));
             other.write("PK lesson"); // the same bytes
             other.close();
             // The rename swaps the name over to a different file with equal bytes, so comparing
             // content would not notice. The locked file itself stays unwritten.
             ASSERT_EQ(rename((root + "/other.folioset").toUtf8().constData(), locked.toUtf8().constData()), 0);
         },
         "lesson.folioset", false, false},
        {"deleted", [](const QString& locked, const QString&) { ASSERT_TRUE(QFile::remove(locked)); },
         "lesson.folioset", false, false},
        {"written over where it lies, keeping its size",
         [](const QString& locked, const QString&) {
             // A moment later than the lock, so the time of writing differs too.
             usleep(20000);
             // ReadWrite does not truncate, and both texts are 9 bytes long, so the size cannot
             // give the change away; the time of writing has to.
             QFile same(locked);
             ASSERT_TRUE(same.open(QIODevice::ReadWrite));
             same.write("PK other!");
         },
         "lesson.folioset", true, true},
        {"grown where it lies",
         [](const QString& locked, const QString&) {
             // Here the size alone tells: 9 + 4 = 13 bytes.
             QFile same(locked);
             ASSERT_TRUE(same.open(QIODevice::Append));
             same.write("more");
         },
         "lesson.folioset", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier cases leave second names, replaced or missing files behind, so each case starts
        // from an empty folder.
        QDir(root.path()).removeRecursively();
        QDir().mkpath(root.path());
        const QString lesson = Put("lesson.folioset", "PK lesson");
        boost::shared_ptr<IFileLock> lock = CreateFileLock();
        ASSERT_TRUE(lock->Open(FileOf(lesson), 32));
        c.act(lesson, root.path());
        const COrvelFilePath asked = FileOf(root.path() + "/" + c.asked);
        EXPECT_EQ(lock->LocksFileAt(asked), c.locksFile);
        EXPECT_EQ(lock->WrittenSinceLocked(), c.written);
        lock->Close();
        // Closing resets both answers, also in the cases where they were true a moment ago.
        EXPECT_FALSE(lock->LocksFileAt(asked)) << "a closed lock holds nothing";
        EXPECT_FALSE(lock->WrittenSinceLocked());
    }
    // The last case left a file at this path, so the false comes from the lock never having been
    // opened.
    EXPECT_FALSE(CreateFileLock()->LocksFileAt(FileOf(root.path() + "/lesson.folioset")));
}

TEST_F(LinuxFileLockTest, AnOpenDocumentHoldsItsFileUntilItLetsGo)
{
    const QString lesson = Put("lesson.folioset", "PK");
    boost::shared_ptr<CFoliosetDocument> document = CreateFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
    ASSERT_TRUE(document->CreateWriteLockOnFile(FileOf(lesson)));
    EXPECT_TRUE(document->FileInUse());
    EXPECT_FALSE(ChildCanLock(lesson));
    document->ReleaseWriteLockOnFile();
    EXPECT_TRUE(ChildCanLock(lesson));

    // Locked again so that destroying the document has a lock to release.
    ASSERT_TRUE(document->CreateWriteLockOnFile(FileOf(lesson)));
    document.reset();
    EXPECT_TRUE(ChildCanLock(lesson)) << "closing the document releases its lock";
}

} // namespace
