/*
 * Checks the file and folder path classes, first as pure text and then against a real scratch
 * folder. The text tests cover the normal form, splitting, joining and the repair of characters
 * that other platforms refuse. The disk tests cover file state, listing, containment through
 * links, and the making of free names. The temporary folder setting and the edition flags are
 * process-wide, so whatever a test changes must be put back before the next one runs.
 */
#include "orvelfileutils.h"
#include "crc32.h"
#include "FoliosetEditionHelper.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <QRegExp>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The q overloads bring wide text and both path types to QString, so that one kind of comparison
// serves all the tests.
QString q(const CAtlString& text)
{
    return QString(text);
}

QString q(const COrvelFilePath& path)
{
    return QString(path.GetFilePathString());
}

QString q(const COrvelDirectoryPath& path)
{
    return QString(path.GetDirectoryPathString());
}

CAtlString w(const std::string& utf8)
{
    return CAtlString(utf8.c_str());
}

// An existing file is replaced, and the stream closes on return, so the data can be read back at
// once. The parent folder must already exist.
void writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A failed stat gives all bits set, which the 07777 mask keeps apart from every real mode. Links
// are followed.
mode_t modeOf(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : static_cast<mode_t>(-1);
}

struct TextCase
{
    const wchar_t* input;
    const wchar_t* expected;
};

// Only one trailing slash goes: "/tmp/x//" keeps one, and "/" becomes the empty path. Dots and
// doubled slashes inside the path stay, since this is text work and resolves nothing.
TEST(OrvelPath, NormalFormDropsOneTrailingSlashAndTurnsBackslashes)
{
    const TextCase cases[] = {
        {L"C:\\Docs\\a.txt", L"C:/Docs/a.txt"}, {L"/tmp/x/", L"/tmp/x"}, {L"/tmp/x//", L"/tmp/x/"},
        {L"/", L""},                           {L"", L""},               {L"a\\", L"a"},
        {L"./x/../y", L"./x/../y"},            {L"//srv//share", L"//srv//share"},
    };
    for (const TextCase& c : cases) {
        // The four ways into the normal form must agree, or paths built differently would not
        // compare equal.
        EXPECT_EQ(q(COrvelFilePath(c.input)), QString::fromWCharArray(c.expected));
        EXPECT_EQ(q(COrvelDirectoryPath(CAtlString(c.input))), QString::fromWCharArray(c.expected));
        EXPECT_EQ(q(FixFolderPathForPlatform(c.input)), QString::fromWCharArray(c.expected));
        EXPECT_EQ(q(COrvelDirectoryPath::CreateDirectoryPath(c.input)), QString::fromWCharArray(c.expected));
    }
}

// The split is at the last dot of the last component. "c.tar.gz" gives "c.tar" and ".gz", the dot
// in "/a.b/c" does not count, and ".hidden" is all extension with an empty base. The folder of
// "/top" is empty, just like that of a bare name.
TEST(OrvelPath, PartsOfAFilePath)
{
    struct Case
    {
        const wchar_t* path;
        const wchar_t* name;
        const wchar_t* base;
        const wchar_t* extension;
        const wchar_t* folder;
    };
    const Case cases[] = {
        {L"/a/c.tar.gz", L"c.tar.gz", L"c.tar", L".gz", L"/a"},
        {L"/a.b/c", L"c", L"c", L"", L"/a.b"},
        {L"/a/.hidden", L".hidden", L"", L".hidden", L"/a"},
        {L"name.txt", L"name.txt", L"name", L".txt", L""},
        {L"/top", L"top", L"top", L"", L""},
        {L"", L"", L"", L"", L""},
    };
    for (const Case& c : cases) {
        const COrvelFilePath path(c.path);
        EXPECT_EQ(q(path.GetFileName()), QString::fromWCharArray(c.name)) << QString::fromWCharArray(c.path).toStdString();
        EXPECT_EQ(q(path.GetBaseFileName()), QString::fromWCharArray(c.base));
        EXPECT_EQ(q(path.GetFileExtension()), QString::fromWCharArray(c.extension));
        EXPECT_EQ(q(path.GetDirectoryPath()), QString::fromWCharArray(c.folder));
    }
}

// The new extension brings its own dot. Only the last extension is replaced, so "b.tar.gz" becomes
// "b.tar.xml", and a name without one gets it appended.
TEST(OrvelPath, RenameFileExtensionReplacesOrAppends)
{
    const TextCase cases[] = {
        {L"/a/b", L"/a/b.xml"}, {L"/a/b.svg", L"/a/b.xml"}, {L"/a.b/c", L"/a.b/c.xml"}, {L"/a/b.tar.gz", L"/a/b.tar.xml"}};
    for (const TextCase& c : cases) {
        COrvelFilePath path(c.input);
        path.RenameFileExtension(L".xml");
        EXPECT_EQ(q(path), QString::fromWCharArray(c.expected));
    }
}

TEST(OrvelPath, ShortcutsEqualityAndEmptiness)
{
    // The extension decides, whatever its case, and the two kinds of shortcut exclude each other.
    EXPECT_TRUE(COrvelFilePath(L"/d/Link.LNK").IsShortCut());
    EXPECT_FALSE(COrvelFilePath(L"/d/Link.LNK").IsURLShortCut());
    EXPECT_TRUE(COrvelFilePath(L"/d/site.Url").IsURLShortCut());
    EXPECT_FALSE(COrvelFilePath(L"/d.lnk/file").IsShortCut());

    // Equality ignores case and the kind of slash, so two names that differ only in case are equal
    // here even where the disk keeps them as separate files. IsSubdirectoryOf, by contrast,
    // respects case.
    EXPECT_TRUE(COrvelFilePath(L"/Tmp/A.txt").IsEqualPath(COrvelFilePath(L"\\tmp\\a.TXT")));
    EXPECT_FALSE(COrvelFilePath(L"/tmp/a").IsEqualPath(COrvelFilePath(L"/tmp/b")));
    EXPECT_TRUE(COrvelDirectoryPath(L"/Tmp/X/").IsEqualPath(COrvelDirectoryPath(L"/tmp/x")));

    COrvelFilePath path(L"/x");
    EXPECT_FALSE(path.IsEmptyPath());
    path.Empty();
    EXPECT_TRUE(path.IsEmptyPath());
    EXPECT_FALSE(path.FileExists());
}

TEST(OrvelPath, CreateFromFileUrl)
{
    COrvelFilePath path(L"/keep");
    // A refused URL leaves the path as it was, so the caller keeps its old value.
    EXPECT_FALSE(path.createFromFileURL(L"http://host/x.svg"));
    EXPECT_EQ(q(path), QString("/keep"));
    EXPECT_TRUE(path.createFromFileURL(L"file:///home/u/x.svg"));
    EXPECT_EQ(q(path), QString("/home/u/x.svg"));
    // The scheme may stand anywhere in the text, and what comes before it is dropped. Percent
    // escapes are kept as written, and the trailing slash goes as in any normal form.
    EXPECT_TRUE(path.createFromFileURL(L"see file:///a%20b/"));
    EXPECT_EQ(q(path), QString("/a%20b"));
}

TEST(OrvelPath, NarrowTextIsUtf8)
{
    // The accented letter takes two bytes and the currency sign three, so a getter that went
    // through a single-byte code page would not give these bytes back.
    const COrvelFilePath path(w("/d/caf\xC3\xA9/\xE2\x82\xAC.txt"));
    EXPECT_STREQ(static_cast<const char*>(path.GetFilePathStringA_UTF8()), "/d/caf\xC3\xA9/\xE2\x82\xAC.txt");
    EXPECT_STREQ(static_cast<const char*>(path.GetFilePathStringA()), "/d/caf\xC3\xA9/\xE2\x82\xAC.txt");
    EXPECT_STREQ(static_cast<const char*>(path.GetFileNameA()), "\xE2\x82\xAC.txt");
    EXPECT_STREQ(static_cast<const char*>(path.GetDirectoryPath().GetDirectoryPathStringA()), "/d/caf\xC3\xA9");
}

TEST(OrvelFolder, BuildingFolderPaths)
{
    COrvelDirectoryPath folder;
    // Adding nothing to an empty path must not produce a lone slash.
    folder.AddDirectoryToPath(L"");
    EXPECT_TRUE(folder.IsEmptyPath());
    // Joining always puts a slash in front, so a name added to an empty path comes out absolute.
    folder.AddDirectoryToPath(L"name");
    EXPECT_EQ(q(folder), QString("/name"));
    // One piece may hold several levels; its backslashes turn and its trailing one is dropped.
    folder.AddDirectoryToPath(L"sub\\deeper\\");
    EXPECT_EQ(q(folder), QString("/name/sub/deeper"));
    EXPECT_EQ(q(folder.GetLastDirectoryName()), QString("deeper"));
    EXPECT_EQ(q(folder.CreateFilePath(L"f.txt")), QString("/name/sub/deeper/f.txt"));

    EXPECT_TRUE(folder.RemoveLastSubdirectoryFromPath());
    EXPECT_EQ(q(folder), QString("/name/sub"));
    COrvelDirectoryPath top(L"/top");
    // Removing the last level of an absolute path succeeds and leaves it empty, not "/".
    EXPECT_TRUE(top.RemoveLastSubdirectoryFromPath());
    EXPECT_TRUE(top.IsEmptyPath());
    COrvelDirectoryPath relative(L"abc");
    // Without a slash there is nothing to cut: the answer is false and the path stays. A loop that
    // climbs upwards has to stop on this as well as on an empty path.
    EXPECT_FALSE(relative.RemoveLastSubdirectoryFromPath());
    EXPECT_EQ(q(relative), QString("abc"));
}

TEST(OrvelFolder, SortPathsByLastNameCaseSensitive)
{
    COrvelDirectoryPathArray paths;
    for (const wchar_t* p : {L"/z/b", L"/a/x", L"/q/B", L"/a/b/y", L"/c/a"})
        paths.Add(COrvelDirectoryPath(p));
    // The key is the last component alone, compared by character value: B, a, b, x, y. So "/z/b"
    // comes before "/a/x", and capitals come before small letters.
    COrvelDirectoryPath::SortPaths(paths);
    QStringList order;
    for (size_t i = 0; i < paths.GetCount(); ++i)
        order << q(paths[i]);
    EXPECT_EQ(order, (QStringList{"/q/B", "/c/a", "/z/b", "/a/x", "/a/b/y"}));
}

// A colon is accepted only as the second character with a backslash after it. "C:\a" passes,
// "C:/a" loses its colon, and so does any later colon, as in "x:\:\y". Slashes of both kinds are
// separators here and survive the repair.
TEST(OrvelValidity, PathsAcrossPlatforms)
{
    struct Case
    {
        const wchar_t* path;
        bool valid;
        const wchar_t* fixed;
    };
    const Case cases[] = {
        {L"C:\\a\\b", true, L"C:\\a\\b"},   {L"/a/b", true, L"/a/b"},
        {L"C:/a/b", false, L"C/a/b"},       {L"a:b", false, L"ab"},
        {L"C:\\a:b", false, L"C:\\ab"},     {L"/a|b<c>d?e*f\"g", false, L"/abcdefg"},
        {L"x:\\:\\y", false, L"x:\\\\y"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FilePathIsValidForAllPlatforms(c.path), c.valid) << QString::fromWCharArray(c.path).toStdString();
        CAtlString fixed(c.path);
        FixFilePathInvalidCharacters(fixed);
        EXPECT_EQ(q(fixed), QString::fromWCharArray(c.fixed));
    }
    // A path in normal form has no backslash, so its drive colon goes too.
    COrvelDirectoryPath folder(L"C:\\Users\\x");
    EXPECT_FALSE(folder.IsValidForCrossPlatform());
    folder.MakeValidForCrossPlatform();
    EXPECT_EQ(q(folder), QString("C/Users/x"));
}

// A bare name has no drive, so here every colon is refused.
TEST(OrvelValidity, NamesAcrossPlatforms)
{
    EXPECT_TRUE(FileNameIsValidForAllPlatforms(L"report 1.txt"));
    for (const wchar_t* bad : {L"a|b", L"a>b", L"a<b", L"a?b", L"a*b", L"a\"b", L"a:b"}) {
        EXPECT_FALSE(FileNameIsValidForAllPlatforms(bad));
        CAtlString fixed(bad);
        FixFileNameInvalidCharacters(fixed);
        EXPECT_EQ(q(fixed), QString("ab"));
    }
    // This one also drops both kinds of slash, since a single name cannot hold a separator.
    EXPECT_EQ(q(COrvelFilePath::MakeNameLegal(L"a<b>c:d\"e/f\\g|h?i*j")), QString("abcdefghij"));

    struct Case
    {
        const wchar_t* path;
        bool valid;
    };
    // Device names are matched without the extension and without regard to case, and only as whole
    // names: "CON.txt" and "con" fail, "CONSOLE" and "COM10" pass. A leading dot is refused too.
    const Case windowsNames[] = {
        {L"/d/CON.txt", false}, {L"/d/.profile", false}, {L"/d/CONSOLE", true}, {L"/d/con", false},
        {L"/d/Lpt9.doc", false}, {L"/d/a?b", false},     {L"/d/report.txt", true}, {L"/d/COM10", true},
    };
    for (const Case& c : windowsNames)
        EXPECT_EQ(COrvelFilePath(c.path).IsValidWindowsFileName(), c.valid)
            << QString::fromWCharArray(c.path).toStdString();
    // Only the last component is judged, so the colon in the folder "d:x" does not count.
    EXPECT_FALSE(COrvelFilePath(L"/d:x/a:b").IsValidForCrossPlatform());
    EXPECT_TRUE(COrvelFilePath(L"/d:x/ab").IsValidForCrossPlatform());
}

TEST(OrvelValidity, MakeValidForCrossPlatformRepairsTheName)
{
    const TextCase cases[] = {
        {L"/d/a:b?.txt", L"/d/ab.txt"}, {L"/d/???", L"/d/Untitled"},  {L"/d/.x", L"/d/Untitled.x"},
        {L"/d:x/ok", L"/d:x/ok"},       {L"bare*name", L"barename"},
    };
    for (const TextCase& c : cases) {
        COrvelFilePath path(c.input);
        path.MakeValidForCrossPlatform(L"Untitled");
        EXPECT_EQ(q(path), QString::fromWCharArray(c.expected)) << QString::fromWCharArray(c.input).toStdString();
    }
}

// The text is cut to start at the last drive letter that is followed by a colon and a backslash. A
// colon at index 3 ("abc:\x") is left, while at index 4 ("abcd:\x") the cut keeps "d:\x". In
// "/a/b:c" no backslash follows, so nothing happens.
TEST(OrvelValidity, CleanupKeepsLastDriveQualifiedPath)
{
    const TextCase cases[] = {
        {L"C:\\dir\\D:\\file", L"D:\\file"}, {L"C:\\file", L"C:\\file"}, {L"abc:\\x", L"abc:\\x"},
        {L"abcd:\\x", L"d:\\x"},              {L"/a/b:c", L"/a/b:c"},
    };
    for (const TextCase& c : cases) {
        CAtlString path(c.input);
        CleanupPathNameBecauseWindowsHasBugs(path);
        EXPECT_EQ(q(path), QString::fromWCharArray(c.expected));
    }
}

// A new fixture object is made for each test, so each starts with its own scratch folder, and
// names used in one test cannot clash with those of another.
class OrvelFileSystemTest : public ::testing::Test
{
protected:
    // This runs after a failed assertion too, so a test that stops halfway still leaves no
    // temporary folder or edition flag behind. An empty path means the default temporary folder.
    void TearDown() override
    {
        COrvelDirectoryPath::SetTempFileDirectoryPath(COrvelDirectoryPath());
        CFoliosetEditionHelper::SetFoliosetStudentMode(false);
    }
    COrvelFilePath file(const std::string& name) const { return COrvelFilePath(w(scratch.path(name))); }
    COrvelDirectoryPath folder(const std::string& name = std::string()) const
    {
        return COrvelDirectoryPath(w(name.empty() ? scratch.path() : scratch.path(name)));
    }
    // The result is not checked and parents are not made, so "a" must be created before "a/b".
    void makeFolder(const std::string& name) const { ::mkdir(scratch.path(name).c_str(), 0755); }

    ScratchFolder scratch;
};

TEST_F(OrvelFileSystemTest, ExistenceTypeAndExecutable)
{
    writeText(scratch.path("f"), "x");
    makeFolder("d");
    EXPECT_TRUE(file("f").FileExists());
    EXPECT_FALSE(file("f").IsDirectory());
    EXPECT_TRUE(file("d").IsDirectory());
    EXPECT_TRUE(folder("d").DirectoryExists());
    // The folder test does not look at the type.
    EXPECT_TRUE(folder("f").DirectoryExists());
    EXPECT_FALSE(file("none").FileExists());
    EXPECT_FALSE(COrvelDirectoryPath().DirectoryExists());

    ::chmod(scratch.path("f").c_str(), 0744);
    // 0744 gives only the owner the execute bit, and that is enough.
    EXPECT_TRUE(file("f").IsExecutable());
    ::chmod(scratch.path("f").c_str(), 0644);
    EXPECT_FALSE(file("f").IsExecutable());
    // A folder carries execute bits as well, where they mean search permission, so folders are
    // excluded by type.
    EXPECT_FALSE(file("d").IsExecutable());
}

TEST_F(OrvelFileSystemTest, ReadOnlyMarksAreAsymmetric)
{
    const std::string path = scratch.path("f");
    writeText(path, "x");
    ::chmod(path.c_str(), 0664);
    EXPECT_TRUE(file("f").CanFileBeWrittenTo());
    // A missing file counts as writable, since nothing marks it read-only.
    EXPECT_TRUE(file("none").CanFileBeWrittenTo());

    EXPECT_TRUE(file("f").SetFileReadOnly());
    // The write bits of owner and group both go, not just the owner's.
    EXPECT_EQ(modeOf(path), 0444u);
    EXPECT_FALSE(file("f").CanFileBeWrittenTo());
    // Clearing the mark answers true yet gives no write permission back.
    EXPECT_TRUE(file("f").ClearFileReadOnly());
    EXPECT_EQ(modeOf(path), 0444u);
    // With no file there is nothing to change, and both calls still answer true. The result does
    // not show that a file exists.
    EXPECT_TRUE(file("none").SetFileReadOnly());
    EXPECT_TRUE(file("none").ClearFileReadOnly());
}

TEST_F(OrvelFileSystemTest, SizeChecksumAndTimes)
{
    writeText(scratch.path("empty"), "");
    writeText(scratch.path("digits"), "123456789");
    makeFolder("d");
    // All bits set means that no size could be had, for a missing path and for a folder alike. An
    // empty file gives 0, so the two can be told apart.
    EXPECT_EQ(file("none").GetFileSize(), 0xFFFFFFFFu);
    EXPECT_EQ(file("d").GetFileSize(), 0xFFFFFFFFu);
    EXPECT_EQ(file("empty").GetFileSize(), 0u);
    EXPECT_EQ(file("digits").GetFileSize(), 9u);

    // Here 0 stands for missing, for empty and for a folder, so a checksum of 0 does not prove
    // that a file was read.
    EXPECT_EQ(file("none").GetFileChecksum(), 0u);
    EXPECT_EQ(file("empty").GetFileChecksum(), 0u);
    EXPECT_EQ(file("d").GetFileChecksum(), 0u);
    EXPECT_EQ(file("digits").GetFileChecksum(), 0x89A1897Fu);

    struct timespec times[2];
    // The two times differ on purpose: last access is three days and a minute ago, last
    // modification many years. The expected age of 3 shows that days are counted from the access
    // time, and the extra minute keeps it clear of the day boundary.
    times[0].tv_sec = std::time(nullptr) - 3 * 86400 - 60;
    times[0].tv_nsec = 0;
    times[1].tv_sec = 1000000000;
    times[1].tv_nsec = 0;
    ASSERT_EQ(::utimensat(AT_FDCWD, scratch.path("digits").c_str(), times, 0), 0);
    EXPECT_EQ(file("digits").GetNumberOfDaysOld(), 3);
    EXPECT_EQ(file("none").GetNumberOfDaysOld(), 0);
    const time_t modified = 1000000000;
    EXPECT_STREQ(file("digits").GetLastModificationTime(), std::ctime(&modified));
    // The text is in the ctime form, 24 characters and a closing newline, which a caller that
    // displays it has to expect.
    EXPECT_EQ(std::strlen(file("digits").GetLastModificationTime()), 25u);
    EXPECT_STREQ(file("none").GetLastModificationTime(), "");
    // Creation time is empty text even for a file or folder that exists.
    EXPECT_STREQ(file("digits").GetCreationTime(), "");
    EXPECT_STREQ(folder().GetCreationTime(), "");
}

TEST_F(OrvelFileSystemTest, ChecksumOfLargerFileCoversEveryByte)
{
    // Larger than the pieces the file is read in.
    std::string data(600000, 'a');
    for (size_t i = 0; i < data.size(); i += 7)
        data[i] = static_cast<char>(i * 13);
    writeText(scratch.path("big"), data);
    const DWORD first = file("big").GetFileChecksum();
    // Reading in pieces must give the same value as one call over the whole data.
    EXPECT_EQ(first, CalculateCRC32(reinterpret_cast<const BYTE*>(data.data()), static_cast<int>(data.size())));
    EXPECT_EQ(COrvelFilePath::GetFileChecksum(scratch.path("big").c_str()), first);
    // Index 599999 is no multiple of 7, so it still held 'a' and this is a real change. It is also
    // the last byte, so a final short piece left unread would show.
    data[599999] = 'b';
    writeText(scratch.path("big"), data);
    EXPECT_NE(file("big").GetFileChecksum(), first);
    // Since 0 is also the answer for an unreadable file, equal checksums alone would not prove
    // that anything was read.
    EXPECT_NE(first, 0u);
}

TEST_F(OrvelFileSystemTest, FindFilesSkipsFoldersAndHiddenNames)
{
    writeText(scratch.path("a.txt"), "");
    writeText(scratch.path("b.png"), "");
    writeText(scratch.path(".hidden"), "");
    writeText(scratch.path("caf\xC3\xA9.txt"), "");
    makeFolder("sub");
    makeFolder("dir.txt");
    ::symlink("/nonexistent/target", scratch.path("dangling.txt").c_str());

    COrvelFilePathArray files;
    // Results are added behind what the array already holds, which is why the loop below starts at
    // 1.
    files.Add(COrvelFilePath(L"/kept/first"));
    folder().FindFilesInDirectory(L"*.txt", files);
    QStringList names;
    for (size_t i = 1; i < files.GetCount(); ++i)
        names << q(files[i].GetFileName());
    // A folder gives its entries in no fixed order.
    names.sort();
    EXPECT_EQ(q(files[0]), QString("/kept/first"));
    EXPECT_EQ(names, (QStringList{"a.txt", QString::fromUtf8("caf\xC3\xA9.txt")}));

    COrvelFilePathArray all;
    folder().FindFilesInDirectory(L"*", all);
    // Three remain: the two text files and the picture. The hidden file, both folders and the link
    // without a target are left out even though "*" would match them.
    EXPECT_EQ(all.GetCount(), 3u);
    for (size_t i = 0; i < all.GetCount(); ++i)
        EXPECT_TRUE(all[i].GetDirectoryPath().IsEqualPath(folder()));

    COrvelFilePathArray none;
    folder("missing").FindFilesInDirectory(L"*", none);
    EXPECT_EQ(none.GetCount(), 0u);
}

TEST_F(OrvelFileSystemTest, ListSubDirectoriesSortedByLastName)
{
    makeFolder("a");
    makeFolder("a/x");
    makeFolder("a/b");
    makeFolder("a/b/y");
    makeFolder("a/.git");
    writeText(scratch.path("a/file"), "");

    COrvelDirectoryPathArray recursive;
    folder("a").ListSubDirectories(L"*", recursive, true);
    QStringList found;
    for (size_t i = 0; i < recursive.GetCount(); ++i)
        found << q(recursive[i]).mid(static_cast<int>(scratch.path().size()) + 1);
    // The whole result is ordered by last name and not by depth, so b and x come before the nested
    // y. The hidden folder is missing.
    EXPECT_EQ(found, (QStringList{"a/b", "a/x", "a/b/y"}));

    COrvelDirectoryPathArray flat;
    folder("a").ListSubDirectories(L"*", flat, false);
    EXPECT_EQ(flat.GetCount(), 2u);

    // Subfolders of unmatched folders are still searched.
    COrvelDirectoryPathArray matched;
    folder("a").ListSubDirectories(L"y", matched, true);
    ASSERT_EQ(matched.GetCount(), 1u);
    EXPECT_EQ(q(matched[0].GetLastDirectoryName()), QString("y"));
}

// One link leads back to the tree itself, so following it would list the same folders again and
// again; the other leads out of it. Links to folders are listed by name but not entered, so
// "secret" does not appear.
TEST_F(OrvelFileSystemTest, RecursiveListingNeverEntersLinkedFolders)
{
    makeFolder("tree");
    makeFolder("tree/inner");
    makeFolder("outside");
    makeFolder("outside/secret");
    ::symlink(scratch.path("tree").c_str(), scratch.path("tree/inner/loop").c_str());
    ::symlink(scratch.path("outside").c_str(), scratch.path("tree/out").c_str());

    COrvelDirectoryPathArray folders;
    folder("tree").ListSubDirectories(L"*", folders, true);
    QStringList names;
    for (size_t i = 0; i < folders.GetCount(); ++i)
        names << q(folders[i].GetLastDirectoryName());
    EXPECT_EQ(names, (QStringList{"inner", "loop", "out"}));
}

TEST_F(OrvelFileSystemTest, IsSubdirectoryOfComparesResolvedComponents)
{
    makeFolder("a");
    makeFolder("a/b");
    makeFolder("ab");
    makeFolder("real");
    ::symlink(scratch.path("real").c_str(), scratch.path("link").c_str());

    EXPECT_TRUE(folder("a/b").IsSubdirectoryOf(folder("a")));
    // A folder counts as below itself; HoldsFile is the strict form.
    EXPECT_TRUE(folder("a").IsSubdirectoryOf(folder("a")));
    // The path need not exist yet: what is there is resolved, and the rest is added to it. This
    // lets a target be checked before it is created.
    EXPECT_TRUE(folder("a/b/not/yet").IsSubdirectoryOf(folder("a")));
    EXPECT_TRUE(folder("link/new").IsSubdirectoryOf(folder("real")));
    EXPECT_TRUE(folder("a/../ab").IsSubdirectoryOf(folder("ab")));
    EXPECT_TRUE(COrvelDirectoryPath(w(scratch.path() + "//a/./b")).IsSubdirectoryOf(folder("a")));

    // "ab" begins with the text "a" but is another component, so a plain prefix test would get
    // this wrong.
    EXPECT_FALSE(folder("ab").IsSubdirectoryOf(folder("a")));
    EXPECT_FALSE(folder("a").IsSubdirectoryOf(folder("a/b")));
    EXPECT_FALSE(folder("a/../ab").IsSubdirectoryOf(folder("a")));
    EXPECT_FALSE(folder("A/b").IsSubdirectoryOf(folder("a")));
    // An empty path on either side gives false and is not read as the current folder or the root.
    EXPECT_FALSE(COrvelDirectoryPath().IsSubdirectoryOf(folder("a")));
    EXPECT_FALSE(folder("a").IsSubdirectoryOf(COrvelDirectoryPath()));
}

// Each ".." is taken from where a link leads, not from the text before it. "box/up/out" looks as
// if it were inside box, but "up" leads to the parent of box, so the path ends in the sibling
// "out". Links are resolved in the base as well: "out" lies below "box/escape", which points to
// it.
TEST_F(OrvelFileSystemTest, IsSubdirectoryOfSeesPathsThatEscapeThroughLinksAndParents)
{
    makeFolder("box");
    makeFolder("box/inside");
    makeFolder("out");
    writeText(scratch.path("box/file"), "x");
    ::symlink("../out", scratch.path("box/escape").c_str());
    ::symlink("inside", scratch.path("box/self").c_str());
    ::symlink("..", scratch.path("box/up").c_str());
    ::symlink("file", scratch.path("box/filelink").c_str());

    const struct {
        const char* path;
        const char* base;
        // This and the next field differ only where the path resolves to the base itself, as
        // "box/self/.." does to box.
        bool below;
        // HoldsFile: strictly below, the folder itself being no file of it.
        bool holds;
    } cases[] = {
        {"box/escape", "box", false, false},
        {"box/escape", "out", true, false},
        {"box/escape/not/yet", "box", false, false},
        {"box/escape/not/yet", "out", true, true},
        {"box/inside/../../out", "box", false, false},
        {"box/inside/../..", "box", false, false},
        {"box/self", "box", true, true},
        {"box/self/..", "box", true, false},
        {"box/self/../..", "box", false, false},
        {"box/up/box/inside", "box", true, true},
        {"box/up/out", "box", false, false},
        {"box/up", "box", false, false},
        {"box/file", "box", true, true},
        {"box/file/../../out", "box", false, false},
        {"box/filelink/..", "box", true, false},
        {"box/filelink/../../out", "out", true, false},
        {"box/inside", "box/self", true, false},
        {"box/inside", "box/escape", false, false},
        {"out", "box/escape", true, false},
        {"out/new", "box/escape", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(folder(c.path).IsSubdirectoryOf(folder(c.base)), c.below) << c.path << " under " << c.base;
        // The roles turn round: here the base is the object and the path is the argument.
        EXPECT_EQ(folder(c.base).HoldsFile(COrvelFilePath(w(scratch.path(c.path)))), c.holds)
            << c.base << " holding " << c.path;
    }
    EXPECT_FALSE(folder("box").HoldsFile(COrvelFilePath()));
    EXPECT_FALSE(COrvelDirectoryPath().HoldsFile(COrvelFilePath(w(scratch.path("box/file")))));
}

TEST_F(OrvelFileSystemTest, CanDirectoryBeWrittenTo)
{
    EXPECT_TRUE(folder().CanDirectoryBeWrittenTo());
    // A missing folder is not writable, unlike a missing file, because nothing could be put into
    // it.
    EXPECT_FALSE(folder("missing").CanDirectoryBeWrittenTo());
}

TEST_F(OrvelFileSystemTest, TempFileNamesInFolder)
{
    const COrvelFilePath first = folder().CreateTempFileNameInDirectory(L"base", L".xml");
    EXPECT_EQ(q(first), q(folder()) + "/base.xml");
    // Only a name is made, no file. It is free at the time of the call, and the caller has to
    // create the file.
    EXPECT_FALSE(first.FileExists());

    writeText(scratch.path("base.xml"), "");
    const COrvelFilePath second = COrvelDirectoryPath::CreateTempFileNameInDirectory(folder(), L"base", L".xml");
    EXPECT_FALSE(second.FileExists());
    // A taken name gets a number in brackets. Its value is not promised, so only the form is
    // checked.
    EXPECT_TRUE(q(second.GetFileName()).contains(QRegExp("^base\\(\\d+\\)\\.xml$"))) << q(second).toStdString();
}

TEST_F(OrvelFileSystemTest, TempFileNameUsesTheTempFileFolder)
{
    COrvelDirectoryPath::SetTempFileDirectoryPath(folder());
    EXPECT_TRUE(COrvelDirectoryPath::GetTempFileDirectoryPath().IsEqualPath(folder()));

    const COrvelFilePath named = COrvelFilePath::CreateTempFileName(L".png", L"preview");
    EXPECT_EQ(q(named), q(folder()) + "/preview.png");

    const COrvelFilePath generated = COrvelFilePath::CreateTempFileName(L".xml");
    // The process id in the generated name keeps two running programs apart in a shared folder.
    const QString pattern = QString("^FSK-%1-[0-9a-f]+\\.xml$").arg(::getpid());
    EXPECT_TRUE(q(generated.GetFileName()).contains(QRegExp(pattern))) << q(generated).toStdString();
    EXPECT_TRUE(generated.GetDirectoryPath().IsEqualPath(folder()));
    EXPECT_FALSE(generated.FileExists());

    // An empty path takes the setting back, and the default folder applies again.
    COrvelDirectoryPath::SetTempFileDirectoryPath(COrvelDirectoryPath());
    EXPECT_TRUE(COrvelDirectoryPath::GetTempFileDirectoryPath().IsEqualPath(COrvelDirectoryPath::GetTempDirectoryPath()));
}

TEST_F(OrvelFileSystemTest, UniqueFileAndFolderNames)
{
    // The extension may come with or without its dot, and an empty one adds no dot.
    COrvelFilePath page = COrvelDirectoryPath::CreateUniqueFilePath(folder(), L"Page", L"svg");
    EXPECT_EQ(q(page.GetFileName()), QString("Page.svg"));
    writeText(scratch.path("Page.svg"), "");
    page = COrvelDirectoryPath::CreateUniqueFilePath(folder(), L"Page", L".svg");
    // Numbering of files starts at 2, after a space, and goes up until a name is free.
    EXPECT_EQ(q(page.GetFileName()), QString("Page 2.svg"));
    writeText(scratch.path("Page 2.svg"), "");
    EXPECT_EQ(q(COrvelDirectoryPath::CreateUniqueFilePath(folder(), L"Page", L"svg").GetFileName()),
              QString("Page 3.svg"));
    EXPECT_EQ(q(COrvelDirectoryPath::CreateUniqueFilePath(folder(), L"Plain", L"").GetFileName()), QString("Plain"));

    // A missing folder is kept: the name still lands inside it.
    const COrvelFilePath later = COrvelDirectoryPath::CreateUniqueFilePath(folder("later"), L"Page", L"svg");
    EXPECT_EQ(q(later), q(folder("later")) + "/Page.svg");

    COrvelDirectoryPath copy = COrvelDirectoryPath::CreateUniqueSubDirectoryPath(folder(), L"Copy");
    EXPECT_EQ(q(copy.GetLastDirectoryName()), QString("Copy"));
    makeFolder("Copy");
    // Folders are numbered differently: from 1 and without a space.
    EXPECT_EQ(q(folder().CreateUniqueSubDirectoryPath(L"Copy").GetLastDirectoryName()), QString("Copy1"));
    makeFolder("Copy1");
    copy = COrvelDirectoryPath::CreateUniqueSubDirectoryPath(folder(), L"Copy");
    EXPECT_EQ(q(copy.GetLastDirectoryName()), QString("Copy2"));
    EXPECT_FALSE(copy.DirectoryExists());
}

TEST_F(OrvelFileSystemTest, TempFoldersOfUserMakerAndProduct)
{
    struct passwd* entry = ::getpwuid(::getuid());
    // The entry's name is read below, so a missing entry must stop the test here.
    ASSERT_NE(entry, nullptr);
    // The base is the run's own temporary folder: TMPDIR when it is set.
    const char* tmpdir = std::getenv("TMPDIR");
    QString base = QString::fromLocal8Bit(tmpdir && *tmpdir ? tmpdir : "/tmp");
    // Trailing slashes go, or the expected text would hold a double one; a lone "/" is kept.
    while (base.size() > 1 && base.endsWith('/'))
        base.chop(1);
    const QString user = base + "/" + QString::fromUtf8(entry->pw_name);
    EXPECT_EQ(q(COrvelDirectoryPath::GetTempDirectoryPath()), user);
    COrvelDirectoryPath out;
    // The optional argument receives the same path that is returned.
    EXPECT_EQ(q(COrvelDirectoryPath::GetTempDirectoryPath(&out)), user);
    EXPECT_EQ(q(out), user);
    EXPECT_EQ(q(COrvelDirectoryPath::GetORVELDirectoryPath()), user + "/Orvel Technologies");
    EXPECT_EQ(q(COrvelDirectoryPath::GetFoliosetTempDirectoryPath()), user + "/Orvel Technologies/Orvel Folioset");
    EXPECT_EQ(q(COrvelDirectoryPath::GetApplicationTempFileDirectoryPath(L"Orvel Folioset")),
              user + "/Orvel Technologies/Orvel Folioset/TempFiles");

    CFoliosetEditionHelper::SetFoliosetStudentMode(true);
    EXPECT_EQ(q(COrvelDirectoryPath::GetFoliosetTempDirectoryPath()), user + "/Orvel Technologies/Orvel Folioset SE");
    // In student mode the main product's name is matched without regard to case and led to the
    // student folder. Other names, as in the next check, keep their own folder.
    EXPECT_EQ(q(COrvelDirectoryPath::GetApplicationTempFileDirectoryPath(L"orvel folioset")),
              user + "/Orvel Technologies/Orvel Folioset SE/TempFiles");
    EXPECT_EQ(q(COrvelDirectoryPath::GetApplicationTempFileDirectoryPath(L"Vovoze")),
              user + "/Orvel Technologies/Vovoze/TempFiles");
}

TEST(FoliosetEditionHelper, FlagsStartOffAndAreStored)
{
    // These first checks hold only if no earlier test has left a flag set.
    EXPECT_FALSE(CFoliosetEditionHelper::IsFoliosetStudentMode());
    EXPECT_FALSE(CFoliosetEditionHelper::IsFoliosetStudentUSBMode());
    EXPECT_TRUE(CFoliosetEditionHelper::GetFoliosetStudentUSBInstallDirectory().IsEmptyPath());
    CFoliosetEditionHelper::SetFoliosetStudentUSBMode(true);
    CFoliosetEditionHelper::SetFoliosetStudentUSBInstallDirectory(COrvelDirectoryPath(L"/media/stick/"));
    EXPECT_TRUE(CFoliosetEditionHelper::IsFoliosetStudentUSBMode());
    EXPECT_EQ(q(CFoliosetEditionHelper::GetFoliosetStudentUSBInstallDirectory()), QString("/media/stick"));
    // This test has no fixture to clean up after it, so it puts the flag and the folder back
    // itself.
    CFoliosetEditionHelper::SetFoliosetStudentUSBMode(false);
    CFoliosetEditionHelper::SetFoliosetStudentUSBInstallDirectory(COrvelDirectoryPath());
}

} // namespace
