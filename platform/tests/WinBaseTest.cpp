/*
 * Checks Windows-style file, folder, temporary path, user name, error code and event calls. Most
 * file tests prepare entries in a scratch folder with POSIX calls or streams, make the call with a
 * wide path, and then look at the disk independently through stat, lstat or a stream. Expected
 * modes of newly made entries are reduced by the process umask. Several tests change process-wide
 * state, namely the umask, TMPDIR, LOGNAME and the last error, so they must not run side by side
 * in threads of one process. The test that limits the file size does so in a forked child.
 */
#include "WinBase.h"
#include "ScratchFolder.h"

#include <QString>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

mode_t currentUmask()
{
    // The umask can be read only by setting it, so it is put back at once. Between the two calls
    // it is 0, and a file made by another thread at that moment would get too wide a mode.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

mode_t modeOf(const std::string& path)
{
    struct stat info;
    // The mask drops the file type and keeps the permission bits with setuid, setgid and sticky. A
    // failed stat gives a value with all bits set, which equals no expected mode.
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : static_cast<mode_t>(-1);
}

void writeText(const std::string& path, const std::string& text)
{
    // Replaces what the file held. The stream closes on return, so the text is in the file before
    // the tested call opens it.
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string readText(const std::string& path)
{
    // A missing file reads as an empty string, so an empty result alone doesn't show that the file
    // exists.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool exists(const std::string& path)
{
    struct stat info;
    // Uses lstat, so a link counts as existing even when its target is gone.
    return ::lstat(path.c_str(), &info) == 0;
}

class WinBaseTest : public ::testing::Test
{
protected:
    ScratchFolder folder;
};

struct AccessCase
{
    DWORD access;
    mode_t permissions;
};

TEST_F(WinBaseTest, CreateFileMakesMissingFileWithPermissionsOfAccessValue)
{
    // The access value decides the permissions of a new file, before the umask is applied: with a
    // umask of 022, value 12 gives 0644 and value 20 gives 0200.
    const AccessCase cases[] = {{8, 0444}, {19, 0444}, {20, 0222}, {12, 0666}, {99, 0666}};
    for (const AccessCase& c : cases) {
        const std::string name = "file" + std::to_string(c.access);
        HANDLE h = CreateFile(folder.wide(name).c_str(), c.access, 0, nullptr, 0, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << c.access;
        EXPECT_TRUE(CloseHandle(h));
        EXPECT_EQ(modeOf(folder.path(name)), c.permissions & ~currentUmask()) << c.access;
    }
}

TEST_F(WinBaseTest, CreateFileKeepsModeOfExistingFile)
{
    const std::string path = folder.path("kept");
    writeText(path, "data");
    ::chmod(path.c_str(), 0600);
    // Neither creation value may touch a file that is already there: its mode stays 0600 and its
    // content stays whole.
    for (DWORD creation : {0u, 2u}) {
        HANDLE h = CreateFile(folder.wide("kept").c_str(), FILE_ACCESS_READ, 0, nullptr, creation, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        CloseHandle(h);
        EXPECT_EQ(modeOf(path), 0600u);
        EXPECT_EQ(readText(path), "data");
    }
}

TEST_F(WinBaseTest, CreateFileCreationRules)
{
    const std::wstring missing = folder.wide("missing");
    EXPECT_EQ(CreateFile(missing.c_str(), FILE_ACCESS_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    // A refused open must not leave an empty file behind.
    EXPECT_FALSE(exists(folder.path("missing")));

    writeText(folder.path("there"), "0123456789");
    const std::wstring there = folder.wide("there");
    EXPECT_EQ(CreateFile(there.c_str(), FILE_ACCESS_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr),
              INVALID_HANDLE_VALUE);

    HANDLE h = CreateFile(there.c_str(), 12, 0, nullptr, TRUNCATE_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // The size comes from the handle just opened, so the ten bytes are gone by the time CreateFile
    // returns.
    EXPECT_EQ(GetFileSize(h, nullptr), 0u);
    CloseHandle(h);
}

TEST_F(WinBaseTest, NormalAttributeOpensForReadingAndWriting)
{
    writeText(folder.path("rw"), "abc");
    // Only read access is asked for, yet the write below succeeds: FILE_ATTRIBUTE_NORMAL opens the
    // file both ways.
    HANDLE h = CreateFile(folder.wide("rw").c_str(), FILE_ACCESS_READ, 0, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(h, "xy", 2, &written, nullptr));
    EXPECT_EQ(written, 2u);
    CloseHandle(h);
    // Opening didn't truncate and writing began at offset 0, so two bytes replace "ab" and the "c"
    // stays.
    EXPECT_EQ(readText(folder.path("rw")), "xyc");
}

TEST_F(WinBaseTest, ReadFileStopsAtEndAndReportsFailedTransfers)
{
    writeText(folder.path("ten"), "0123456789");
    HANDLE h = CreateFile(folder.wide("ten").c_str(), FILE_ACCESS_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    char buffer[100];
    // Starts with a value no read here can give, so the check proves that the count was stored.
    DWORD read = 12345;
    EXPECT_TRUE(ReadFile(h, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(read, 10u);
    EXPECT_EQ(std::string(buffer, read), "0123456789");
    // At the end of the file a read succeeds with a count of 0. A loop must therefore stop on the
    // count, not on the result.
    EXPECT_TRUE(ReadFile(h, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(read, 0u);

    // Writing through a handle opened for reading fails and says so.
    DWORD written = 99;
    EXPECT_FALSE(WriteFile(h, "x", 1, &written, nullptr));
    EXPECT_EQ(written, 0u);
    CloseHandle(h);

    HANDLE writeOnly = CreateFile(folder.wide("ten").c_str(), FILE_ACCESS_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                                  nullptr);
    ASSERT_NE(writeOnly, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(ReadFile(writeOnly, buffer, 4, &read, nullptr));
    EXPECT_EQ(read, 0u);
    CloseHandle(writeOnly);
}

TEST_F(WinBaseTest, InvalidHandlesAreRefused)
{
    char buffer[4];
    DWORD count = 0;
    for (HANDLE h : {static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE}) {
        EXPECT_FALSE(ReadFile(h, buffer, 4, &count, nullptr));
        EXPECT_FALSE(WriteFile(h, buffer, 4, &count, nullptr));
        EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
        // The size of a bad handle is 0, the same as that of an empty file, so callers can't
        // detect the error from it.
        EXPECT_EQ(GetFileSize(h, nullptr), 0u);
        EXPECT_FALSE(CloseHandle(h));
    }
}

TEST_F(WinBaseTest, SetFilePointerSeeksByMethod)
{
    writeText(folder.path("seek"), "0123456789");
    HANDLE h = CreateFile(folder.wide("seek").c_str(), FILE_ACCESS_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileSize(h, nullptr), 10u);
    // The position moves from 4 to 4 + 2 = 6, and then to 10 - 3 = 7, counted back from the end.
    EXPECT_EQ(SetFilePointer(h, 4, nullptr, FILE_BEGIN), 4u);
    EXPECT_EQ(SetFilePointer(h, 2, nullptr, FILE_CURRENT), 6u);
    EXPECT_EQ(SetFilePointer(h, -3, nullptr, FILE_END), 7u);
    // An unknown method gives 0, while a seek to before the start gives INVALID_SET_FILE_POINTER.
    // Neither moves the position: each digit in the file equals its own offset, and the next read
    // still returns '7'.
    EXPECT_EQ(SetFilePointer(h, 1, nullptr, 7), 0u);
    EXPECT_EQ(SetFilePointer(h, -20, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    char c = 0;
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(h, &c, 1, &read, nullptr));
    EXPECT_EQ(c, '7');
    CloseHandle(h);

    const int fd = ::open(folder.path("seek").c_str(), O_RDONLY);
    EXPECT_EQ(filelength(fd), 10);
    ::close(fd);
}

TEST_F(WinBaseTest, NonAsciiPathsReachTheSystemAsUtf8)
{
    // The name holds a two-byte and a three-byte UTF-8 character. The file is created through the
    // wide path and looked up through these bytes, so any other encoding would miss it.
    const std::string name = "caf\xC3\xA9 \xE2\x82\xAC.txt";
    const std::wstring wide = folder.wide(name);
    HANDLE h = CreateFile(wide.c_str(), FILE_ACCESS_WRITE, 0, nullptr, 0, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    EXPECT_TRUE(exists(folder.path(name)));
    EXPECT_TRUE(PathFileExists(wide.c_str()));
    // Returns 0 for success, the reverse of the BOOL calls around it.
    EXPECT_EQ(_waccess(wide.c_str(), F_OK), 0);
    FILE* f = _tfopen(wide.c_str(), L"rb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
}

// Paths reach the system whole at every length, below and above what a
// call converts in place, with multi-byte characters across the bounds.
TEST_F(WinBaseTest, LongPathsReachTheSystemWhole)
{
    std::string path = folder.path("");
    // This part is 60 + 2 + 40 = 102 bytes. With a slash and a digit each level adds 104, so five
    // levels add 520 bytes, while every single name stays within the usual limit of 255.
    const std::string part = std::string(60, 'a') + "\xC3\xA9" + std::string(40, 'b');
    for (int depth = 0; depth < 5; ++depth) {
        path += "/" + part + std::to_string(depth);
        const std::wstring wide = QString::fromStdString(path).toStdWString();
        ASSERT_TRUE(CreateDirectory(wide.c_str(), nullptr)) << path.size();
        EXPECT_TRUE(PathIsDirectory(wide.c_str())) << path.size();
        EXPECT_TRUE(exists(path)) << path.size();
        // Only the last character differs: a cut path would find the folder.
        const std::wstring sibling = QString::fromStdString(path + "x").toStdWString();
        EXPECT_FALSE(PathFileExists(sibling.c_str())) << path.size();
    }
    // Guards the test itself: with shorter names or fewer levels the loop might never get past 512
    // bytes.
    EXPECT_GT(path.size(), 512u);
}

TEST_F(WinBaseTest, CopyFileCopiesContentAndMode)
{
    // The term i * 7 alone repeats every 256 bytes; adding i / 256 shifts each block by one. Byte
    // 0 is 0 and byte 256 is 1, so a block copied twice in a row would show.
    std::string big(300000, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7 + i / 256);
    writeText(folder.path("source"), big);
    ::chmod(folder.path("source").c_str(), 0640);
    writeText(folder.path("target"), "old and longer than nothing");

    // With FALSE as the last argument an existing target is replaced. With TRUE, as in the next
    // call, the target must not exist yet.
    EXPECT_TRUE(CopyFile(folder.wide("source").c_str(), folder.wide("target").c_str(), FALSE));
    EXPECT_EQ(readText(folder.path("target")), big);

    EXPECT_TRUE(CopyFile(folder.wide("source").c_str(), folder.wide("fresh").c_str(), TRUE));
    EXPECT_EQ(readText(folder.path("fresh")), big);
    EXPECT_EQ(modeOf(folder.path("fresh")), 0640u);
}

TEST_F(WinBaseTest, CopyFileRefusals)
{
    writeText(folder.path("source"), "source");
    writeText(folder.path("target"), "target");
    EXPECT_FALSE(CopyFile(folder.wide("source").c_str(), folder.wide("target").c_str(), TRUE));
    EXPECT_EQ(readText(folder.path("target")), "target");
    EXPECT_FALSE(CopyFile(folder.wide("source").c_str(), folder.wide("source").c_str(), FALSE));
    EXPECT_FALSE(CopyFile(folder.wide("none").c_str(), folder.wide("other").c_str(), FALSE));
    // A missing source must be noticed before the target is created.
    EXPECT_FALSE(exists(folder.path("other")));
    EXPECT_EQ(readText(folder.path("source")), "source");
}

// A copy that cannot be written whole (here a file-size limit, as a full
// disk) leaves no target cut short, also in place of an older file, and
// says it failed for another cause than a full disk.
TEST_F(WinBaseTest, ACopyCutShortLeavesNoTarget)
{
    writeText(folder.path("source"), std::string(300000, 's'));
    writeText(folder.path("older"), "older");
    // The size limit would hamper every later test, and an ordinary user can't raise a lowered
    // hard limit again. It therefore lives and dies with a child process.
    const pid_t child = ::fork();
    if (child == 0) {
        // By default this signal kills a process that writes past its limit. Ignored, it lets the
        // write fail with an error, which CopyFile can then handle.
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Failed checks inside the child wouldn't reach the parent's test result, so they are
        // counted and passed on as the exit status. Leaving through _exit skips destructors, so
        // the fixture is torn down by the parent alone.
        int failures = 0;
        for (const char* target : {"fresh", "older"}) {
            // Cleared in each round, or the error left by the first target could satisfy the check
            // for the second.
            SetLastError(0);
            const bool copied = CopyFile(folder.wide("source").c_str(), folder.wide(target).c_str(), FALSE);
            // Adds 0 only if the copy failed, the target is gone and the error is
            // ERROR_WRITE_FAULT. A status of 2 would mean that both targets broke the rule.
            failures += !copied && !exists(folder.path(target)) && GetLastError() == ERROR_WRITE_FAULT ? 0 : 1;
        }
        ::_exit(failures);
    }
    int status = -1;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a copy cut short was left, or told as a full disk";

    // A device, which cannot be emptied, is never removed.
    if (exists("/dev/full")) {
        EXPECT_FALSE(CopyFile(folder.wide("source").c_str(), L"/dev/full", FALSE));
        EXPECT_TRUE(exists("/dev/full"));
    }
}

TEST_F(WinBaseTest, CopyOntoItselfUnderAnotherNameLeavesSourceWhole)
{
    writeText(folder.path("source"), "precious");
    ::symlink(folder.path("source").c_str(), folder.path("link").c_str());
    ::link(folder.path("source").c_str(), folder.path("hard").c_str());
    const std::wstring source = folder.wide("source");
    // The same file by symbolic link, by hard link and by two other spellings of its path.
    // Comparing path texts would miss all four, and truncating the target would then empty the
    // source. Both directions are tried, since the alias can be on either side.
    const std::wstring others[] = {folder.wide("link"), folder.wide("hard"), folder.wide() + L"/./source",
                                   folder.wide() + L"//source"};
    for (const std::wstring& other : others) {
        EXPECT_FALSE(CopyFile(source.c_str(), other.c_str(), FALSE));
        EXPECT_FALSE(CopyFile(other.c_str(), source.c_str(), FALSE));
        EXPECT_EQ(readText(folder.path("source")), "precious");
    }
}

TEST_F(WinBaseTest, MoveFileRenamesAndKeepsSamePath)
{
    writeText(folder.path("a"), "content");
    // Moving a file onto itself succeeds and changes nothing, whereas CopyFile refuses the same
    // pair.
    EXPECT_TRUE(MoveFile(folder.wide("a").c_str(), folder.wide("a").c_str()));
    EXPECT_EQ(readText(folder.path("a")), "content");
    EXPECT_TRUE(MoveFile(folder.wide("a").c_str(), folder.wide("b").c_str()));
    EXPECT_FALSE(exists(folder.path("a")));
    EXPECT_EQ(readText(folder.path("b")), "content");
    EXPECT_FALSE(MoveFile(folder.wide("a").c_str(), folder.wide("c").c_str()));
}

TEST_F(WinBaseTest, DirectoryAndDeleteFunctions)
{
    const std::wstring sub = folder.wide("sub");
    EXPECT_TRUE(CreateDirectory(sub.c_str(), nullptr));
    // An existing folder makes the call fail, so callers that just want the folder to be there
    // must check for it separately.
    EXPECT_FALSE(CreateDirectory(sub.c_str(), nullptr));
    EXPECT_TRUE(PathIsDirectory(sub.c_str()));
    EXPECT_EQ(modeOf(folder.path("sub")), 0777u & ~currentUmask());
    EXPECT_TRUE(RemoveDirectory(sub.c_str()));
    EXPECT_FALSE(PathFileExists(sub.c_str()));

    writeText(folder.path("f"), "x");
    EXPECT_FALSE(PathIsDirectory(folder.wide("f").c_str()));
    EXPECT_TRUE(DeleteFile(folder.wide("f").c_str()));
    EXPECT_FALSE(DeleteFile(folder.wide("f").c_str()));
}

TEST_F(WinBaseTest, PathIsExeLooksAtOwnerExecuteBit)
{
    writeText(folder.path("tool"), "#!/bin/sh\n");
    ::chmod(folder.path("tool").c_str(), 0644);
    // Content plays no part: the script line is there in both checks, and only the change from
    // 0644 to 0744 turns the answer.
    EXPECT_FALSE(PathIsExe(folder.wide("tool").c_str()));
    ::chmod(folder.path("tool").c_str(), 0744);
    EXPECT_TRUE(PathIsExe(folder.wide("tool").c_str()));
    EXPECT_FALSE(PathIsExe(folder.wide("none").c_str()));
}

struct AttributeCase
{
    bool directory;
    mode_t mode;
    DWORD attributes;
};

TEST_F(WinBaseTest, GetFileAttributesFromTypeAndWriteBits)
{
    // A file is read-only only when no write bit is set at all: 0404 | 0020 lets just the group
    // write and still counts as normal. A folder never gets the normal flag, and at 0555 it
    // carries the read-only flag as well.
    const AttributeCase cases[] = {
        {false, 0644, FILE_ATTRIBUTE_NORMAL}, {false, 0444, FILE_ATTRIBUTE_READONLY},
        {false, 0400, FILE_ATTRIBUTE_READONLY}, {false, 0404 | 0020, FILE_ATTRIBUTE_NORMAL},
        {true, 0755, FILE_ATTRIBUTE_DIRECTORY}, {true, 0555, FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY},
    };
    int n = 0;
    // The mode is set after creation, so the umask has no say in it. Each entry goes back to 0700
    // after its check, so none stays read-only.
    for (const AttributeCase& c : cases) {
        const std::string name = "entry" + std::to_string(n++);
        if (c.directory)
            ::mkdir(folder.path(name).c_str(), 0700);
        else
            writeText(folder.path(name), "x");
        ::chmod(folder.path(name).c_str(), c.mode);
        EXPECT_EQ(GetFileAttributes(folder.wide(name).c_str()), c.attributes) << name;
        ::chmod(folder.path(name).c_str(), 0700);
    }
    EXPECT_EQ(GetFileAttributes(folder.wide("missing").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(WinBaseTest, SetFileAttributesOnlyNormalGivesWriteBack)
{
    const std::string path = folder.path("f");
    const std::wstring wide = folder.wide("f");
    writeText(path, "x");
    ::chmod(path.c_str(), 0664);

    // With both flags given, read-only wins, and all write bits go: 0664 becomes 0444.
    EXPECT_TRUE(SetFileAttributes(wide.c_str(), FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(modeOf(path), 0444u);
    // Clearing the read-only bit by any other value changes nothing.
    EXPECT_TRUE(SetFileAttributes(wide.c_str(), 0));
    EXPECT_EQ(modeOf(path), 0444u);
    // Write permission returns to owner and group but not to others, so 0444 becomes 0664. A
    // second call finds nothing left to add.
    EXPECT_TRUE(SetFileAttributes(wide.c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(modeOf(path), 0664u);
    EXPECT_TRUE(SetFileAttributes(wide.c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(modeOf(path), 0664u);
    EXPECT_FALSE(SetFileAttributes(folder.wide("missing").c_str(), FILE_ATTRIBUTE_NORMAL));
}

std::string loginName()
{
    // The record belongs to the C library and may be overwritten by a later lookup, so the name is
    // returned as a copy. A user without an entry gives an empty name.
    struct passwd* entry = ::getpwuid(::getuid());
    return entry ? entry->pw_name : "";
}

std::string temporaryBase()
{
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. Trailing slashes are cut, so "/var/tmp//" becomes
    // "/var/tmp", but a lone "/" stays because the loop stops at one character.
    std::string path = base && *base ? base : "/tmp";
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::wstring expectedTempPath()
{
    return ScratchFolder::widen(temporaryBase() + "/" + loginName() + "/");
}

// Sets TMPDIR for one test and puts the old value back.
class TemporaryPathOverride
{
public:
    explicit TemporaryPathOverride(const std::string& value)
    {
        // The old text is copied before setenv runs, since changing the variable can invalidate
        // the pointer from getenv.
        const char* old = std::getenv("TMPDIR");
        m_had = old != nullptr;
        if (old)
            m_old = old;
        ::setenv("TMPDIR", value.c_str(), 1);
    }
    ~TemporaryPathOverride()
    {
        if (m_had)
            ::setenv("TMPDIR", m_old.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

private:
    // Tells a variable that was unset from one that was empty; the first must be removed again,
    // the second set back to an empty text.
    bool m_had = false;
    std::string m_old;
};

TEST(WinBaseTempPath, WritesNothingWhenBufferTooSmall)
{
    const std::wstring expected = expectedTempPath();
    wchar_t buffer[MAX_PATH];
    std::wmemset(buffer, L'#', MAX_PATH);
    const DWORD length = static_cast<DWORD>(expected.size());
    // A buffer of exactly this length has no room for the terminator, so nothing is written and
    // the first '#' survives. The length returned is the same as on success, so callers must
    // compare it with their buffer size.
    EXPECT_EQ(GetTempPath(length, buffer), length);
    EXPECT_EQ(buffer[0], L'#');
    // A size of 0 with no buffer is a valid way to ask for the length.
    EXPECT_EQ(GetTempPath(0, nullptr), length);
}

TEST(WinBaseTempPath, GivesPrivateFolderOfTheUser)
{
    const std::wstring expected = expectedTempPath();
    wchar_t buffer[MAX_PATH];
    ASSERT_EQ(GetTempPath(MAX_PATH, buffer), expected.size());
    EXPECT_EQ(std::wstring(buffer), expected);
    struct stat info;
    // Uses lstat, so a link in the folder's place would fail the directory check even if it led to
    // a real folder.
    ASSERT_EQ(::lstat((temporaryBase() + "/" + loginName()).c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_uid, ::geteuid());
}

TEST_F(WinBaseTest, TempFolderFollowsTheTemporaryPathOfTheEnvironment)
{
    // A trailing slash in TMPDIR gives no doubled one in the folder's name.
    for (const std::string suffix : {"", "/"}) {
        // Lives for one round of the loop, so the second value is set only after the first has
        // been undone. The second round also finds the folder already made by the first.
        TemporaryPathOverride tmpdir(folder.path() + suffix);
        wchar_t buffer[MAX_PATH];
        const std::wstring expected = folder.wide(loginName()) + L"/";
        ASSERT_EQ(GetTempPath(MAX_PATH, buffer), expected.size()) << suffix;
        EXPECT_EQ(std::wstring(buffer), expected);
        EXPECT_EQ(modeOf(folder.path(loginName())), 0700u & ~currentUmask());
    }
}

TEST_F(WinBaseTest, TempFolderUnderTheTemporaryPathKeepsRefusingImpostors)
{
    TemporaryPathOverride tmpdir(folder.path());
    // The link leads to a real folder, so a check that followed links would accept it. The refusal
    // has to come from looking at the entry itself, and it shows as a length of 0.
    ASSERT_EQ(::symlink(folder.path().c_str(), folder.path(loginName()).c_str()), 0);
    wchar_t buffer[MAX_PATH];
    EXPECT_EQ(GetTempPath(MAX_PATH, buffer), 0u);
}

TEST_F(WinBaseTest, PrivateTempFolderIsCreatedOwnerOnlyAndImpostorsRefused)
{
    const std::string fresh = folder.path("fresh");
    EXPECT_TRUE(EnsurePrivateTempFolder(fresh.c_str()));
    EXPECT_EQ(modeOf(fresh), 0700u & ~currentUmask());
    // Calling again on a folder that already exists and belongs to the user succeeds, so no prior
    // check is needed.
    EXPECT_TRUE(EnsurePrivateTempFolder(fresh.c_str()));

    const std::string elsewhere = folder.path("elsewhere");
    ::mkdir(elsewhere.c_str(), 0700);
    const std::string link = folder.path("link");
    ::symlink(elsewhere.c_str(), link.c_str());
    // The folder behind the link would be accepted under its own name, so the link is the only
    // reason for this refusal.
    EXPECT_FALSE(EnsurePrivateTempFolder(link.c_str()));

    writeText(folder.path("plain"), "x");
    EXPECT_FALSE(EnsurePrivateTempFolder(folder.path("plain").c_str()));
    // Only the last level is created; missing parents make the call fail.
    EXPECT_FALSE(EnsurePrivateTempFolder(folder.path("no/such/parent").c_str()));

    // Giving a folder to another user needs root, so the case of a foreign owner is checked only
    // then.
    if (::geteuid() == 0) {
        const std::string foreign = folder.path("foreign");
        ::mkdir(foreign.c_str(), 0700);
        ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
        EXPECT_FALSE(EnsurePrivateTempFolder(foreign.c_str()));
    }
}

TEST_F(WinBaseTest, GetTempFileNameTakesFirstFreeNumberAndCreatesIt)
{
    writeText(folder.path("tmp1"), "");
    writeText(folder.path("tmp2"), "");
    wchar_t name[MAX_PATH];
    // Only the first three characters of the prefix are used. The search starts at 1, passes the
    // two names already taken and returns the number it settled on, 3.
    EXPECT_EQ(GetTempFileName(folder.wide().c_str(), L"tmpfile", 1, name), 3u);
    EXPECT_EQ(std::wstring(name), folder.wide("tmp3"));
    EXPECT_TRUE(exists(folder.path("tmp3")));
    EXPECT_EQ(modeOf(folder.path("tmp3")), 0600u & ~currentUmask());

    // A folder given with its slash gets no second one; no prefix is allowed.
    EXPECT_EQ(GetTempFileName((folder.wide() + L"/").c_str(), nullptr, 7, name), 7u);
    EXPECT_EQ(std::wstring(name), folder.wide("7"));
    // The previous call created the file "7", so the same start number now gives 8. Creating the
    // file is what keeps two calls from getting one name.
    EXPECT_EQ(GetTempFileName(folder.wide().c_str(), nullptr, 7, name), 8u);
}

TEST(WinBaseProcess, GetUserNameReadsLogname)
{
    const char* saved = std::getenv("LOGNAME");
    // Copied before setenv changes the variable; after that, the old pointer serves only to tell
    // whether there was a value.
    const std::string restore = saved ? saved : "";
    ::setenv("LOGNAME", "j\xC3\xBCrgen", 1);
    wchar_t buffer[16];
    DWORD size = 16;
    EXPECT_TRUE(GetUserName(buffer, &size));
    EXPECT_EQ(std::wstring(buffer), L"j\u00FCrgen");
    // The size goes in as capacity and comes out as length with the terminator: six characters
    // plus the null make 7. A capacity of 6 is therefore refused below.
    EXPECT_EQ(size, 7u);
    size = 6;
    EXPECT_FALSE(GetUserName(buffer, &size));
    if (saved)
        ::setenv("LOGNAME", restore.c_str(), 1);
    else
        ::unsetenv("LOGNAME");
}

TEST(WinBaseProcess, ResultCodesAndLastError)
{
    EXPECT_EQ(HRESULT_FROM_WIN32(5), static_cast<HRESULT>(0x80070005u));
    EXPECT_EQ(HRESULT_FROM_WIN32(0), 0);
    // Only the low 16 bits of the code are kept, so 0x12345 becomes 0x2345 under the 0x8007
    // prefix. Zero is passed through as success, without the prefix.
    EXPECT_EQ(HRESULT_FROM_WIN32(0x12345), static_cast<HRESULT>(0x80072345u));

    SetLastError(0);
    EXPECT_FALSE(DeleteFile(L"/nonexistent/folder/file"));
    // A failed DeleteFile leaves the last error as it was, so a value of 0 doesn't mean that the
    // call succeeded.
    EXPECT_EQ(GetLastError(), 0u);
    SetLastError(2);
    EXPECT_EQ(GetLastErrorAsHRESULT(), static_cast<HRESULT>(0x80070002u));
    SetLastError(0);

    IStorage* storage = nullptr;
    EXPECT_EQ(StgCreateDocfile(L"x", 0, 0, &storage), E_NOTIMPL);
    EXPECT_EQ(StgOpenStorage(L"x", nullptr, 0, nullptr, 0, &storage), E_NOTIMPL);
    // Both storage calls leave the pointer as it was, so callers must go by the result code before
    // using it.
    EXPECT_EQ(storage, nullptr);
    EXPECT_EQ(GlobalAlloc(0, 16), nullptr);
}

TEST(WinBaseEvents, AutoResetEventIsConsumedByOneWait)
{
    // The second argument chooses manual reset and the third the starting state: this event starts
    // signalled and resets itself.
    HANDLE event = CreateEvent(nullptr, FALSE, TRUE, nullptr);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(SetEvent(event));
    // Signals don't add up: after two calls to SetEvent one wait succeeds and the next times out.
    EXPECT_TRUE(SetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 10), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(CloseHandle(event));
}

TEST(WinBaseEvents, ManualResetEventStaysSignalledUntilReset)
{
    HANDLE event = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(SetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    // A wait doesn't use up the signal of a manual-reset event, so it succeeds until ResetEvent is
    // called.
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ResetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(CloseHandle(event));
    // A null handle gives its own result, so a caller can tell a bad handle from a timeout.
    EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
}

} // namespace
