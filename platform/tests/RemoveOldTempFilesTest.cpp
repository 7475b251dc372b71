/*
 * Plants files and folders, sets some of their access times back by whole days, runs the cleanup
 * functions and checks what is left. The first two tests work in a TempDir of their own and pass
 * the pattern and the age limit themselves. The last one calls the cleanup that takes no
 * arguments, so it has to plant its files in the real temporary folders. There it tags each name
 * with the process id and removes the survivors itself.
 */
#include "removeoldtempfiles.h"

#include "ZipTestFiles.h"

#include <ctime>

#include <fcntl.h>
#include <unistd.h>

using ziptest::exists;
using ziptest::TempDir;
using ziptest::writeFile;

namespace {

// Ages a file or folder by its last access time, which is what counts.
void makeOld(const std::string& path, int days)
{
    // The first entry is the access time and the second the modification time, which UTIME_OMIT
    // leaves as it is. The extra 60 seconds put the age just past the limit: 3 days give 259,200 +
    // 60 seconds.
    timespec times[2];
    times[0].tv_sec = std::time(nullptr) - days * 86400L - 60;
    times[0].tv_nsec = 0;
    times[1].tv_sec = 0;
    times[1].tv_nsec = UTIME_OMIT;
    // A failed assertion leaves only this helper; the calling test is marked as failed but runs
    // on.
    ASSERT_EQ(0, ::utimensat(AT_FDCWD, path.c_str(), times, 0)) << path;
}

COrvelDirectoryPath folderPath(const std::string& utf8)
{
    return COrvelDirectoryPath(CAtlString(utf8.c_str()));
}

std::string utf8(const COrvelDirectoryPath& folder)
{
    return CAtlStringA(folder.GetDirectoryPathString().GetString()).GetString();
}

} // namespace

TEST(RemoveOldTempFiles, OnlyFilesOfThePatternAndAgeGo)
{
    TempDir dir;
    for (const char* name : {"old.tmp", "new.tmp", "old.keep", "old", ".old.tmp"})
        writeFile(dir / name, "x");
    // A folder whose own name matches the pattern. It and its file are both aged, so the file's
    // survival shows that the file cleanup does not reach into folders.
    writeFile(dir / "sub.tmp/inner.tmp", "x");
    for (const char* name : {"old.tmp", "old.keep", "old", ".old.tmp", "sub.tmp", "sub.tmp/inner.tmp"})
        makeOld(dir / name, 3);

    // The aged files are 3 days and a minute old: a limit of 3 takes them, the limit of 4 below
    // spares them and the limit of 1 takes them again.
    RemoveOldTempFiles(folderPath(dir.path()), L"*.tmp", 3);
    EXPECT_FALSE(exists(dir / "old.tmp"));
    EXPECT_TRUE(exists(dir / "new.tmp"));
    EXPECT_TRUE(exists(dir / "old.keep"));
    // The name ends in .tmp and the file is old enough, yet a leading dot keeps it.
    EXPECT_TRUE(exists(dir / ".old.tmp"));
    EXPECT_TRUE(exists(dir / "sub.tmp/inner.tmp"));
    RemoveOldTempFiles(folderPath(dir.path()), L"*.*", 4);
    EXPECT_TRUE(exists(dir / "old.keep"));
    RemoveOldTempFiles(folderPath(dir.path()), L"*.*", 1);
    EXPECT_FALSE(exists(dir / "old.keep"));
    EXPECT_TRUE(exists(dir / "old")); // "*.*" wants a dot
}

TEST(RemoveOldTempFiles, OldFoldersGoWithTheirContentsButLinkedFoldersAreSpared)
{
    TempDir dir;
    writeFile(dir / "temp/old.d/a/b.txt", "x");
    writeFile(dir / "temp/old.d/c.txt", "x");
    writeFile(dir / "temp/new.d/c.txt", "x");
    writeFile(dir / "precious/keep.txt", "x");
    ASSERT_EQ(0, ::symlink((dir / "precious").c_str(), (dir / "temp/link.d").c_str()));
    // Only the folder itself is aged. The files in it are new, so its own access time decides for
    // the whole tree.
    makeOld(dir / "temp/old.d", 2);
    makeOld(dir / "precious", 2);

    RemoveOldTempFolders(folderPath(dir / "temp"), L"*.d", 1);
    EXPECT_FALSE(exists(dir / "temp/old.d"));
    EXPECT_TRUE(exists(dir / "temp/new.d/c.txt"));
    // The target still exists, so this can only mean that the link itself was removed.
    EXPECT_FALSE(exists(dir / "temp/link.d"));
    EXPECT_TRUE(exists(dir / "precious/keep.txt"));
}

TEST(RemoveOldTempFiles, TheSuitesOwnTempFolders)
{
    std::string product = utf8(COrvelDirectoryPath::GetApplicationTempFileDirectoryPath(L"Orvel Folioset"));
    std::string marker = utf8(COrvelDirectoryPath::GetApplicationTempFileDirectoryPath(L"Vovoze"));
    std::string temp = utf8(COrvelDirectoryPath::GetTempDirectoryPath());
    // With an empty folder the names below would start at the root of the file system.
    ASSERT_FALSE(product.empty());
    std::string tag = "cleanup-test-" + std::to_string(::getpid());
    // The ending .old goes from the product and marker folders, but the same ending stays in the
    // shared temporary folder, where .galleryitem goes.
    const std::string oldFiles[] = {product + "/" + tag + ".old", marker + "/" + tag + ".old",
                                    temp + "/" + tag + ".galleryitem"};
    const std::string keptFiles[] = {product + "/" + tag + ".new", temp + "/" + tag + ".old"};
    for (const std::string& path : oldFiles) {
        writeFile(path, "x");
        makeOld(path, 2);
    }
    for (const std::string& path : keptFiles) {
        writeFile(path, "x");
        if (path.find(".old") != std::string::npos)
            makeOld(path, 2);
    }
    writeFile(product + "/" + tag + ".folder/inside.txt", "x");
    makeOld(product + "/" + tag + ".folder", 2);

    RemoveOldFoliosetAndMarkerTempFiles();
    for (const std::string& path : oldFiles)
        EXPECT_FALSE(exists(path)) << path;
    for (const std::string& path : keptFiles) {
        // Survivors are deleted here, since these folders outlive the test.
        EXPECT_TRUE(exists(path)) << path;
        ::unlink(path.c_str());
    }
    EXPECT_FALSE(exists(product + "/" + tag + ".folder"));
}
