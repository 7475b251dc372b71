/*
 * Exercises CDirectoryManipulator on real files below a temporary folder: creating, removing,
 * emptying, copying and moving trees. A test builds a small tree, makes the call through folder(),
 * then checks with exists or read both what changed and what had to stay. Steps within a test
 * build on each other, because later checks work on what earlier calls left on disk.
 */
#include "DirectoryManipulator.h"

#include "XmlStreamsTestSupport.h"

#include <QFile>

using namespace xmlstreams_test;

class DirectoryManipulatorTest : public TempFolderTest {};

TEST_F(DirectoryManipulatorTest, CreatesWithParentsAndRemovesOnlyEmptyFolders)
{
    EXPECT_TRUE(CDirectoryManipulator::CreateDirectory(folder("a/b/c")));
    EXPECT_TRUE(folder("a/b/c").DirectoryExists());
    // A folder that is already there counts as success, so callers need not look first.
    EXPECT_TRUE(CDirectoryManipulator::CreateDirectory(folder("a/b/c")));

    // a/b still holds c, so it is refused; only the empty a/b/c can go.
    EXPECT_FALSE(CDirectoryManipulator::RemoveDirectory(folder("a/b")));
    EXPECT_TRUE(CDirectoryManipulator::RemoveDirectory(folder("a/b/c")));
    EXPECT_FALSE(exists("a/b/c"));
    // True means that the folder is gone, not that this call removed it.
    EXPECT_TRUE(CDirectoryManipulator::RemoveDirectory(folder("missing")));
}

TEST_F(DirectoryManipulatorTest, RemovesFilesByPattern)
{
    write("x.txt", "");
    write("y.txt", "");
    write("z.svg", "");
    EXPECT_TRUE(CDirectoryManipulator::RemoveFilesFromDirectory(root(), L"*.txt"));
    EXPECT_FALSE(exists("x.txt"));
    EXPECT_FALSE(exists("y.txt"));
    EXPECT_TRUE(exists("z.svg"));
}

TEST_F(DirectoryManipulatorTest, EmptiesATree)
{
    mkdir("box/a/b");
    write("box/a/b/c.txt", "c");
    write("box/d.txt", "d");
    EXPECT_TRUE(CDirectoryManipulator::RemoveAllFilesAndSubDirectories(folder("box")));
    EXPECT_TRUE(exists("box"));
    // Without NoDotAndDotDot the listing would hold "." and ".." and could not be empty.
    EXPECT_TRUE(QDir(native("box")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(DirectoryManipulatorTest, HiddenEntriesStayAndMakeEmptyingFail)
{
    mkdir("box/a");
    write("box/a/.hidden", "h");
    write("box/a/seen.txt", "s");
    // Failure is not all or nothing: seen.txt is deleted although .hidden makes the call return
    // false and keeps box/a alive.
    EXPECT_FALSE(CDirectoryManipulator::RemoveAllFilesAndSubDirectories(folder("box")));
    EXPECT_TRUE(exists("box/a/.hidden"));
    EXPECT_FALSE(exists("box/a/seen.txt"));
    EXPECT_FALSE(CDirectoryManipulator::RemoveDirectoryAndContents(folder("box")));
    EXPECT_TRUE(exists("box/a"));
}

TEST_F(DirectoryManipulatorTest, LinkedFolderIsUnlinkedNotEmptied)
{
    mkdir("outside");
    write("outside/precious.txt", "keep me");
    mkdir("box");
    ASSERT_TRUE(QFile::link(native("outside"), native("box/link")));
    EXPECT_TRUE(CDirectoryManipulator::RemoveDirectoryAndContents(folder("box")));
    EXPECT_FALSE(exists("box"));
    // Following the link while emptying box would have deleted this file; only the link itself may
    // go.
    EXPECT_EQ(read("outside/precious.txt"), "keep me");
}

TEST_F(DirectoryManipulatorTest, CopiesTreeWithEmptyFoldersButNoHiddenEntries)
{
    // Must run before "from" and "to" are set up, since it covers a source that does not exist.
    EXPECT_EQ(CDirectoryManipulator::RecursivelyCopyDirectory(folder("none"), folder("to"), false),
              E_FAIL);
    mkdir("from/sub/empty");
    write("from/top.txt", "top");
    write("from/sub/inner.txt", "inner");
    write("from/.hidden", "h");
    mkdir("to");
    write("to/top.txt", "replaced");

    EXPECT_EQ(CDirectoryManipulator::RecursivelyCopyDirectory(folder("from"), folder("to"), false),
              S_OK);
    EXPECT_EQ(read("to/top.txt"), "top");
    EXPECT_EQ(read("to/sub/inner.txt"), "inner");
    EXPECT_TRUE(folder("to/sub/empty").DirectoryExists());
    EXPECT_FALSE(exists("to/.hidden"));
    EXPECT_TRUE(exists("from/top.txt"));
}

TEST_F(DirectoryManipulatorTest, MovingLeavesEmptiedSourceFolders)
{
    mkdir("from/sub");
    write("from/top.txt", "top");
    write("from/sub/inner.txt", "inner");
    // Neither dest nor dest/x exists, so the call has to make both levels. The last argument,
    // true, turns the copy into a move.
    EXPECT_EQ(CDirectoryManipulator::RecursivelyCopyDirectory(folder("from"), folder("dest/x"), true),
              S_OK);
    EXPECT_EQ(read("dest/x/sub/inner.txt"), "inner");
    EXPECT_FALSE(exists("from/top.txt"));
    EXPECT_FALSE(exists("from/sub/inner.txt"));
    EXPECT_TRUE(exists("from/sub"));
}

TEST_F(DirectoryManipulatorTest, CopyLeavesOutLinksThatLeadOutOfTheTree)
{
    mkdir("outside");
    mkdir("from/sub");
    write("outside/secret.txt", "secret");
    write("from/sub/inner.txt", "inner");
    ASSERT_TRUE(QFile::link(native("outside/secret.txt"), native("from/secret-link.txt")));
    ASSERT_TRUE(QFile::link(native("outside"), native("from/outside-link")));
    ASSERT_TRUE(QFile::link(native("from/sub/inner.txt"), native("from/inner-link.txt")));
    // This link leads back to an ancestor of itself; a copy that followed it would descend without
    // end. inner-link.txt stays inside the tree and arrives with its content.
    ASSERT_TRUE(QFile::link(native("from"), native("from/sub/loop")));

    EXPECT_EQ(CDirectoryManipulator::RecursivelyCopyDirectory(folder("from"), folder("to"), false), S_OK);
    EXPECT_EQ(read("to/sub/inner.txt"), "inner");
    EXPECT_EQ(read("to/inner-link.txt"), "inner");
    EXPECT_FALSE(exists("to/secret-link.txt"));
    EXPECT_FALSE(exists("to/outside-link"));
    EXPECT_FALSE(exists("to/sub/loop"));
}
