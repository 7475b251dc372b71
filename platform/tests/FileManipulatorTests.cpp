/*
 * Checks CFileManipulator on real files in a temporary folder, then its extension tests and the
 * folders it and CUserFolders derive from environment variables. File tests write known bytes,
 * make a call and compare the result code as well as what is on disk, because several calls report
 * success without changing anything. Folder tests need no files: ScopedVariable sets HOME and the
 * XDG variables for one scope and puts them back, so the expected paths do not depend on who runs
 * the tests.
 */
#include "FileManipulator.h"
#include "UserFolders.h"

#include "XmlStreamsTestSupport.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>

using namespace xmlstreams_test;

class FileManipulatorTest : public TempFolderTest {};

TEST_F(FileManipulatorTest, WritesAndReadsWholeFiles)
{
    write("keep.txt", "old");
    // A length of 0 is rejected before the file is touched: "old" is still there afterwards.
    EXPECT_EQ(CFileManipulator::WriteAsciiStringToFile(file("keep.txt"), "x", 0), E_INVALIDARG);
    EXPECT_EQ(read("keep.txt"), "old");
    EXPECT_EQ(CFileManipulator::WriteAsciiStringToFile(COrvelFilePath(), "x", 1), E_INVALIDARG);
    // A missing parent folder is not created on the way; it counts as a bad argument.
    EXPECT_EQ(CFileManipulator::WriteAsciiStringToFile(file("no/such.txt"), "x", 1),
              E_INVALIDARG);
    EXPECT_EQ(CFileManipulator::WriteAsciiStringToFile(file("keep.txt"), "new!", 4), S_OK);
    EXPECT_EQ(read("keep.txt"), "new!");
}

TEST_F(FileManipulatorTest, AsciiTextEndsAtFirstNulAndTakesPrefix)
{
    // The explicit length 5 keeps the NUL and "cd" in the file; built from the bare literal the
    // string would end at "ab".
    write("nul.txt", std::string("ab\0cd", 5));
    CAtlStringA text("earlier");
    EXPECT_EQ(CFileManipulator::ReadAsciiFileIntoAsciiString(file("nul.txt"), text, nullptr), S_OK);
    EXPECT_EQ(narrow(text), "ab");
    // The prefix goes before the file's text, and the old value of text is replaced: "x" + "ab"
    // gives "xab", not "abxab".
    EXPECT_EQ(CFileManipulator::ReadAsciiFileIntoAsciiString(file("nul.txt"), text, "x"), S_OK);
    EXPECT_EQ(narrow(text), "xab");
    EXPECT_EQ(CFileManipulator::ReadAsciiFileIntoAsciiString(file("none.txt"), text, nullptr),
              E_INVALIDARG);
}

TEST_F(FileManipulatorTest, ReadsFileIntoBuffer)
{
    write("bytes.bin", std::string("\x01\x00\x02", 3));
    // Starts as a non-null junk address, so the checks below show that the call itself sets the
    // pointer.
    unsigned char* buffer = reinterpret_cast<unsigned char*>(1);
    EXPECT_EQ(CFileManipulator::ReadFileIntoBuffer(file("bytes.bin"), buffer), 3u);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(buffer[2], 2);
    // The caller owns the buffer and releases it with delete[]. The pointer keeps its stale
    // address here, so the null check after the empty file proves that the call resets it.
    delete[] buffer;

    write("empty.bin", "");
    EXPECT_EQ(CFileManipulator::ReadFileIntoBuffer(file("empty.bin"), buffer), 0u);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(CFileManipulator::ReadFileIntoBuffer(file("none.bin"), buffer), 0u);
    EXPECT_EQ(buffer, nullptr);
}

TEST_F(FileManipulatorTest, DeletesReadOnlyAndMissingFiles)
{
    write("ro.txt", "x");
    ASSERT_EQ(chmod(native("ro.txt").toUtf8().constData(), 0444), 0);
    EXPECT_TRUE(CFileManipulator::DeleteFile(file("ro.txt")));
    EXPECT_FALSE(exists("ro.txt"));
    // As with folders, deleting what is not there succeeds.
    EXPECT_TRUE(CFileManipulator::DeleteFile(file("none.txt")));

    write("kept.txt", "x");
    // Either flag alone makes the call return false and leave the file; with both false the same
    // file is deleted.
    EXPECT_FALSE(CFileManipulator::DeleteFile(file("kept.txt"), true, false));
    EXPECT_FALSE(CFileManipulator::DeleteFile(file("kept.txt"), false, true));
    EXPECT_TRUE(exists("kept.txt"));
    EXPECT_TRUE(CFileManipulator::DeleteFile(file("kept.txt"), false, false));
    EXPECT_FALSE(exists("kept.txt"));
}

TEST_F(FileManipulatorTest, CopiesAndMoves)
{
    write("a.txt", "alpha");
    // Copying a file onto itself is refused. A copy that opened its target for writing first would
    // empty the source.
    EXPECT_FALSE(CFileManipulator::CopyFileTo(file("a.txt"), file("a.txt"), false));
    EXPECT_EQ(read("a.txt"), "alpha");

    write("b.txt", "beta");
    // With true an existing target is left alone, so b.txt stays "beta"; with false it is
    // overwritten.
    EXPECT_FALSE(CFileManipulator::CopyFileTo(file("a.txt"), file("b.txt"), true));
    EXPECT_EQ(read("b.txt"), "beta");
    EXPECT_TRUE(CFileManipulator::CopyFileTo(file("a.txt"), file("b.txt"), false));
    EXPECT_EQ(read("b.txt"), "alpha");

    mkdir("sub");
    // When the target is a folder, the copy keeps the source's name inside it: sub/a.txt.
    EXPECT_TRUE(CFileManipulator::CopyFileTo(file("a.txt"), folder("sub"), false));
    EXPECT_EQ(read("sub/a.txt"), "alpha");

    EXPECT_FALSE(CFileManipulator::CopyFile(file("none.txt"), file("c.txt"), false));
    // With true this returns false although c.txt has not been written yet; the same call with
    // false makes the copy.
    EXPECT_FALSE(CFileManipulator::CopyFile(file("a.txt"), file("c.txt"), true));
    EXPECT_TRUE(CFileManipulator::CopyFile(file("a.txt"), file("c.txt"), false));

    EXPECT_TRUE(CFileManipulator::MoveFileTo(file("c.txt"), file("d.txt")));
    EXPECT_FALSE(exists("c.txt"));
    EXPECT_EQ(read("d.txt"), "alpha");
}

TEST_F(FileManipulatorTest, ShortcutHoldsOnlyTheTargetPath)
{
    COrvelFilePath target(L"/home/user/Documents/Pr\u00e9sentation.pdf");
    EXPECT_EQ(CFileManipulator::CreateShortcut(file("link.lnk"), target), S_OK);
    // The file holds the bare path in UTF-8, with no header and no line end: U+00E9 becomes the
    // two bytes C3 A9.
    EXPECT_EQ(read("link.lnk"), "/home/user/Documents/Pr\xc3\xa9sentation.pdf");
    EXPECT_TRUE(CFileManipulator::ResolveShortcut(file("link.lnk")).IsEqualPath(target));

    // Backslashes in a stored path come back as forward slashes, while the drive letter is kept.
    write("win.lnk", "C:\\work\\a.pdf");
    EXPECT_EQ(utf8(CFileManipulator::ResolveShortcut(file("win.lnk")).GetFilePathString()),
              "C:/work/a.pdf");
    EXPECT_TRUE(CFileManipulator::ResolveShortcut(file("none.lnk")).IsEmptyPath());
    EXPECT_EQ(CFileManipulator::CreateShortcut(file("empty.lnk"), COrvelFilePath()), E_INVALIDARG);
}

TEST_F(FileManipulatorTest, URLShortcutIsRepairedAndNeverOverwritten)
{
    EXPECT_EQ(CFileManipulator::CreateURLShortcut(L" www.example.org ", file("site.url")), S_OK);
    EXPECT_EQ(read("site.url"), "[InternetShortcut]\nURL=http://www.example.org\n");
    EXPECT_EQ(utf8(CFileManipulator::ResolveURLShortcut(file("site.url"))),
              "http://www.example.org");

    // S_OK does not mean that the file was written: an existing shortcut stays as it is and the
    // new address is dropped.
    EXPECT_EQ(CFileManipulator::CreateURLShortcut(L"http://other.org", file("site.url")), S_OK);
    EXPECT_EQ(read("site.url"), "[InternetShortcut]\nURL=http://www.example.org\n");

    // A folder in the way gives E_INVALIDARG, as does an empty path, whereas a missing parent
    // folder gives E_FAIL.
    mkdir("folder.url");
    EXPECT_EQ(CFileManipulator::CreateURLShortcut(L"http://x.org", file("folder.url")),
              E_INVALIDARG);
    EXPECT_EQ(CFileManipulator::CreateURLShortcut(L"http://x.org", COrvelFilePath()),
              E_INVALIDARG);
    EXPECT_EQ(CFileManipulator::CreateURLShortcut(L"http://x.org", file("no/x.url")), E_FAIL);
}

TEST_F(FileManipulatorTest, ResolvesURLShortcutVariants)
{
    // The cases cover a last line without a line end, a CRLF whose carriage return must not end up
    // in the address, a URL under another section, and a section name in lower case, which is not
    // recognised. No match gives an empty string.
    struct { const char* content; const char* url; } cases[] = {
        {"[InternetShortcut]\nURL=http://a.org", "http://a.org"},
        {"[InternetShortcut]\r\nURL=http://b.org\r\nIconIndex=0\r\n", "http://b.org"},
        {"[Other]\nURL=http://c.org\n", ""},
        {"[internetshortcut]\nURL=http://d.org\n", ""},
    };
    for (const auto& c : cases) {
        write("v.url", c.content);
        EXPECT_EQ(utf8(CFileManipulator::ResolveURLShortcut(file("v.url"))), c.url) << c.content;
    }
    EXPECT_EQ(utf8(CFileManipulator::ResolveURLShortcut(file("none.url"))), "");
}

TEST_F(FileManipulatorTest, StatsNonAsciiPaths)
{
    write("caf\xc3\xa9.txt", "abc");
    struct stat info;
    // Follows the convention of stat: 0 on success, -1 on failure.
    ASSERT_EQ(CFileManipulator::StatFile(file("caf\xc3\xa9.txt"), info), 0);
    EXPECT_EQ(info.st_size, 3);
    EXPECT_EQ(CFileManipulator::StatFile(file("none.txt"), info), -1);
}

TEST(FileManipulatorNames, Recognises3DModelExtensions)
{
    // Case is ignored and the leading dot is optional, but the whole string must be the extension,
    // so "x.obj" fails.
    EXPECT_TRUE(CFileManipulator::Is3DFileExtension(L".OBJ"));
    EXPECT_TRUE(CFileManipulator::Is3DFileExtension(L"dae"));
    EXPECT_FALSE(CFileManipulator::Is3DFileExtension(L".stl"));
    EXPECT_FALSE(CFileManipulator::Is3DFileExtension(L"x.obj"));
    // With false the extension text may stand anywhere, and "robject.png" contains "obj". With
    // true that name is refused, as it ends in png.
    EXPECT_TRUE(CFileManipulator::Has3DFileExtString(L"robject.png", false));
    EXPECT_FALSE(CFileManipulator::Has3DFileExtString(L"robject.png", true));
    EXPECT_TRUE(CFileManipulator::Has3DFileExtString(L"Model.FBX", true));
}

namespace {

// Sets (or, with null, unsets) an environment variable for one scope.
class ScopedVariable
{
public:
    // Keeps the name pointer without copying it, so the name must outlive the object; string
    // literals do. The environment belongs to the whole process, so the change is seen outside
    // this scope too.
    ScopedVariable(const char* name, const char* value) : m_name(name)
    {
        const char* before = std::getenv(name);
        m_had = before != nullptr;
        // The old value is copied before setenv runs, because a later change to the environment
        // may invalidate the pointer from getenv.
        if (m_had)
            m_before = before;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedVariable()
    {
        if (m_had)
            ::setenv(m_name, m_before.c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    // Tells a variable that was unset from one that was set but empty, so that each is restored as
    // it was.
    bool m_had = false;
    std::string m_before;
};

std::string Text(const COrvelDirectoryPath& folder)
{
    return folder.GetDirectoryPathStringA().GetString();
}

} // namespace

TEST(FileManipulatorFolders, ApplicationDataOutlivesARebootWhileOtherKindsStayTemporary)
{
    ScopedVariable home("HOME", "/home/teacher");
    // Kinds 26, 28 and 35 share one folder, and a trailing slash on the variable does not double
    // the separator.
    const struct {
        const char* data;
        int kind;
        const char* expected;
    } cases[] = {
        {"/srv/data/", 26, "/srv/data/Orvel Technologies"},
        {"/srv/data", 28, "/srv/data/Orvel Technologies"},
        {"/srv/data", 35, "/srv/data/Orvel Technologies"},
        // Unset or relative: the default below the home folder.
        {nullptr, 26, "/home/teacher/.local/share/Orvel Technologies"},
        {"data", 26, "/home/teacher/.local/share/Orvel Technologies"},
    };
    for (const auto& c : cases) {
        // Declared inside the loop, so each round restores the variable before the next one sets
        // it.
        ScopedVariable data("XDG_DATA_HOME", c.data);
        EXPECT_EQ(Text(CFileManipulator::GetSpecialDirectory(c.kind, L"Orvel Technologies")), c.expected)
            << (c.data ? c.data : "unset") << " " << c.kind;
    }
    ScopedVariable data("XDG_DATA_HOME", "/srv/data");
    // An empty name adds no subfolder.
    EXPECT_EQ(Text(CFileManipulator::GetSpecialDirectory(26, CAtlString())), "/srv/data");
    // Kind 5 ignores XDG_DATA_HOME and lands in the application's temporary folder.
    EXPECT_EQ(Text(CFileManipulator::GetSpecialDirectory(5, L"Orvel Technologies")),
              Text(COrvelDirectoryPath::GetApplicationTempFileDirectoryPath(L"Orvel Technologies")));
}

TEST(FileManipulatorFolders, TheStateFolderFollowsItsVariableOrTheHomeFolder)
{
    ScopedVariable home("HOME", "/home/teacher");
    {
        ScopedVariable state("XDG_STATE_HOME", "/srv/state");
        EXPECT_EQ(Text(CUserFolders::StateHome()), "/srv/state");
    }
    // Unset, empty and relative values all fall back to the home folder. The cast is needed
    // because the elements of a braced list in a range-for must share one type, and nullptr alone
    // is not a const char*.
    for (const char* value : {static_cast<const char*>(nullptr), "", "state"}) {
        ScopedVariable state("XDG_STATE_HOME", value);
        EXPECT_EQ(Text(CUserFolders::StateHome()), "/home/teacher/.local/state") << (value ? value : "unset");
    }
}
