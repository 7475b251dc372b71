/*
 * Checks AtomicFileReplace on real files: new content goes to a sibling beside the target and is
 * renamed over it, so a failure leaves the old file whole and no sibling behind. The tests build
 * their state in a ScratchFolder, call one operation, then compare the target's content with
 * Contents and the folder's entries with Names. Inode numbers tell a moved file from a copied one.
 * Cases that lower a limit or change the user id run through InChild, which brings back nothing
 * but an exit code.
 */
#include "AtomicFileReplace.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using AtomicFileReplace::Result;

// A file that cannot be opened also reads as an empty string, so an expected "" does not prove
// that the file exists; the test with an empty replacement checks Names as well.
std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Put(const std::string& path, const std::string& text)
{
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the caller goes on. Existing content is truncated.
    std::ofstream(path, std::ios::binary) << text;
}

// A folder that cannot be opened gives an empty set, the same answer as an empty folder.
std::set<std::string> Names(const std::string& folder)
{
    std::set<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    // With a null dir the loop ends at once, so readdir is not called on a folder that failed to
    // open.
    while (dirent* entry = dir ? ::readdir(dir) : nullptr) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.insert(name);
    }
    if (dir)
        ::closedir(dir);
    return names;
}

// Runs work in a child process (for limits and identities that must not
// touch the test process) and answers its exit code.
int InChild(const std::function<int()>& work)
{
    // The child leaves through _exit, so it runs no exit handlers and flushes no buffered output
    // copied from the test process. Test expectations that fail in the child would not reach the
    // parent; work has to report through its return value.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(work());
    int status = 0;
    // A child killed by a signal counts as a failure too. The answer -1 cannot be mistaken for an
    // exit code, as those lie between 0 and 255.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

struct ReplaceCase {
    const char* name;
    const char* oldContent; // null: no file before
    std::string newContent;
};

TEST(AtomicFileReplaceTest, WritesNewAndReplacesOldFilesLeavingNothingBeside)
{
    // The second case goes from 22 characters to 3, so a tail of the old text would show if the
    // file were overwritten without being cut.
    const ReplaceCase cases[] = {
        {"new file", nullptr, "fresh"},
        {"replaced file", "old and longer content", "new"},
        {"replaced by nothing", "old", ""},
        {"large content", "old", std::string(300000, 'x')},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps the files of earlier cases out of the Names check.
        ScratchFolder folder;
        const std::string target = folder.path("notes.xml");
        if (c.oldContent)
            Put(target, c.oldContent);
        ASSERT_TRUE(AtomicFileReplace::WriteFile(target, c.newContent.data(), c.newContent.size()));
        EXPECT_EQ(c.newContent, Contents(target));
        EXPECT_EQ(std::set<std::string>{"notes.xml"}, Names(folder.path()));
    }
}

TEST(AtomicFileReplaceTest, TheNewContentIsWrittenExclusivelyBesideTheTargetWithTheGivenModeAndSuffix)
{
    ScratchFolder folder;
    const std::string target = folder.path("lesson.bin");
    Put(target, "old");
    // The mode 0600 has no group or other bits, so a usual umask such as 022 takes nothing from it
    // and the exact comparison below holds.
    AtomicFileReplace::Options options;
    options.mode = 0600;
    options.siblingSuffix = ".~part";
    std::set<std::string> during;
    struct stat written = {};
    // Runs while the sibling is open, which is the one moment when both files can be seen. The
    // inode recorded here is compared with the target's after the rename.
    const auto write = [&](FILE* file) {
        during = Names(folder.path());
        ::fstat(::fileno(file), &written);
        // The target is the old file until the new one is complete.
        EXPECT_EQ("old", Contents(target));
        // The returned value decides the outcome: true lets the replacement go on, false ends it
        // with WriteFailed.
        return std::fputs("new", file) >= 0;
    };
    ASSERT_EQ(Result::Done, AtomicFileReplace::ReplaceWith(target, write, options));
    // Two names are the target and its sibling. This must hold before begin() is dereferenced
    // below, since an empty set has no first element.
    ASSERT_EQ(2u, during.size());
    during.erase("lesson.bin");
    const std::string sibling = *during.begin();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(0u, sibling.rfind("lesson.bin.", 0)) << sibling;
    // The suffix has six characters, so its last occurrence must begin six before the end.
    EXPECT_EQ(sibling.size() - 6, sibling.rfind(".~part")) << sibling;
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(0600u, written.st_mode & 07777);

    struct stat after = {};
    ASSERT_EQ(0, ::stat(target.c_str(), &after));
    // An equal inode means that the file the writer filled became the target itself, by rename and
    // not by a second copy.
    EXPECT_EQ(written.st_ino, after.st_ino);
    EXPECT_EQ("new", Contents(target));
}

TEST(AtomicFileReplaceTest, FailuresLeaveTheOldFileAndNoSibling)
{
    struct FailureCase {
        const char* name;
        Result expected;
        int expectedErrno; // 0: not checked
        // Answers an int and not a Result because two of the cases get their outcome back as a
        // child's exit code.
        std::function<int(const std::string& target)> replace;
    };
    // 256 KiB is 64 times the 4096-byte limit set below, so the write is cut off partway.
    const std::string big(256 * 1024, 'n');
    const FailureCase cases[] = {
        {"the writer gives up", Result::WriteFailed, 0,
         [](const std::string& target) {
             // Refuses after some text has gone out, so there is a partly written sibling to clean
             // up.
             const auto half = [](FILE* file) {
                 std::fputs("half", file);
                 return false;
             };
             return static_cast<int>(AtomicFileReplace::ReplaceWith(target, half));
         }},
        {"the disk takes only part of the content", Result::WriteFailed, EFBIG,
         [&big](const std::string& target) {
             return InChild([&] {
                 // By default this signal would kill the child at the limit and InChild would
                 // answer -1. Ignored, it lets the write fail with EFBIG.
                 std::signal(SIGXFSZ, SIG_IGN);
                 // Lowering the hard limit cannot be undone by an ordinary process, which is why
                 // this happens in a child.
                 const rlimit limit = {4096, 4096};
                 ::setrlimit(RLIMIT_FSIZE, &limit);
                 const bool done = AtomicFileReplace::WriteFile(target, big.data(), big.size());
                 // 100 stands for an unexpected success and 101 for a failure with another errno,
                 // so a failed expectation shows which of them happened.
                 return done ? 100 : errno == EFBIG ? static_cast<int>(Result::WriteFailed) : 101;
             });
         }},
        {"the folder cannot take a new file", Result::WriteFailed, EACCES,
         [&big](const std::string& target) {
             return InChild([&] {
                 // Root is not held back by the folder's permission bits, so a child running as
                 // root first takes another user id. 102 reports that this did not work.
                 if (::geteuid() == 0 && ::setuid(65534) != 0)
                     return 102;
                 const bool done = AtomicFileReplace::WriteFile(target, big.data(), big.size());
                 return done ? 100 : errno == EACCES ? static_cast<int>(Result::WriteFailed) : 101;
             });
         }},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The child may run under another user id and must still be able to pass through the
        // scratch folder to reach the target.
        ScratchFolder scratch;
        ::chmod(scratch.path().c_str(), 0755);
        const std::string folder = scratch.path("box");
        ASSERT_EQ(0, ::mkdir(folder.c_str(), 0755));
        const std::string target = folder + "/settings.xml";
        Put(target, "old content");
        ::chmod(target.c_str(), 0644);
        // The errno is compared inside the child, where it is set. Here the expected value picks
        // the one case that needs a folder without write permission.
        if (c.expectedErrno == EACCES)
            ::chmod(folder.c_str(), 0555);
        // Write permission returns right after the call, because entries cannot be removed from a
        // folder that lacks it.
        EXPECT_EQ(static_cast<int>(c.expected), c.replace(target));
        ::chmod(folder.c_str(), 0755);
        EXPECT_EQ("old content", Contents(target));
        EXPECT_EQ(std::set<std::string>{"settings.xml"}, Names(folder));
    }
}

TEST(AtomicFileReplaceTest, AFailedRenameRemovesTheCompleteSibling)
{
    ScratchFolder folder;
    // A folder that is not empty cannot be replaced by a file.
    const std::string target = folder.path("taken");
    ASSERT_EQ(0, ::mkdir(target.c_str(), 0755));
    Put(target + "/inside", "kept");
    // Cleared so that the value read below must come from this call.
    errno = 0;
    EXPECT_FALSE(AtomicFileReplace::WriteFile(target, "new", 3));
    // Renaming a file onto a directory gives EISDIR. The value must also survive the removal of
    // the sibling, which happens after the failed rename.
    EXPECT_EQ(EISDIR, errno);
    const auto write = [](FILE* file) { return std::fputs("new", file) >= 0; };
    // The content was written in full here, so the result names the rename and not the writing.
    EXPECT_EQ(Result::RenameFailed, AtomicFileReplace::ReplaceWith(target, write));
    EXPECT_EQ(std::set<std::string>{"taken"}, Names(folder.path()));
    EXPECT_EQ("kept", Contents(target + "/inside"));
}

TEST(AtomicFileReplaceTest, MoveOverTakesOnlyAStagedFileFromTheTargetsFolder)
{
    ScratchFolder folder;
    ASSERT_EQ(0, ::mkdir(folder.path("other").c_str(), 0755));
    const std::string target = folder.path("imsmanifest.xml");
    Put(target, "old");

    Put(folder.path("other/staged"), "elsewhere");
    errno = 0;
    // Both folders lie in the same scratch folder, yet a staged file from a folder other than the
    // target's is refused with EXDEV.
    EXPECT_FALSE(AtomicFileReplace::MoveOver(folder.path("other/staged"), target));
    EXPECT_EQ(EXDEV, errno);
    EXPECT_EQ("old", Contents(target));
    // The refusal still uses up the staged file: it is gone from its folder.
    EXPECT_TRUE(Names(folder.path("other")).empty());

    EXPECT_FALSE(AtomicFileReplace::MoveOver(folder.path("missing"), target));
    EXPECT_EQ("old", Contents(target));

    // A link in the staged file's place is not followed to another file.
    Put(folder.path("elsewhere"), "not mine");
    // A relative link text is resolved from the folder that holds the link, so this one leads to
    // the file just written.
    ASSERT_EQ(0, ::symlink("elsewhere", folder.path("linked").c_str()));
    EXPECT_FALSE(AtomicFileReplace::MoveOver(folder.path("linked"), target));
    EXPECT_EQ("old", Contents(target));
    EXPECT_EQ("not mine", Contents(folder.path("elsewhere")));
    ::unlink(folder.path("elsewhere").c_str());

    Put(folder.path("imsmanifest.xml.new"), "new");
    EXPECT_TRUE(AtomicFileReplace::MoveOver(folder.path("imsmanifest.xml.new"), target));
    EXPECT_EQ("new", Contents(target));
    // The name "linked" is missing from the set, so the refused call removed the link and left the
    // file behind it alone. The outer parentheses keep the macro from splitting its arguments at
    // the comma in the braces.
    EXPECT_EQ((std::set<std::string>{"imsmanifest.xml", "other"}), Names(folder.path()));
}

// A finished file from another folder of the file system is moved in,
// not copied: new and replaced targets, the mode less the umask, nothing
// left beside; where it cannot be moved nothing changes, and a failed
// rename over the target leaves the target.
TEST(AtomicFileReplaceTest, MoveInTakesAFinishedFileFromElsewhereOnTheFileSystem)
{
    ScratchFolder folder;
    ASSERT_EQ(0, ::mkdir(folder.path("work").c_str(), 0755));
    ASSERT_EQ(0, ::mkdir(folder.path("lessons").c_str(), 0755));
    AtomicFileReplace::Options options;
    options.mode = 0640;
    options.siblingSuffix = ".~part";
    // The umask can only be read by setting it, so it is changed for a moment and put back at
    // once.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    // The first round finds no target, the second replaces one. The cast gives both elements of
    // the list the same type.
    for (const char* old : {static_cast<const char*>(nullptr), "old"}) {
        const std::string target = folder.path("lessons/lesson.bin");
        if (old)
            Put(target, old);
        Put(folder.path("work/finished"), "new");
        struct stat before = {};
        ASSERT_EQ(0, ::stat(folder.path("work/finished").c_str(), &before));
        // Starts with a value other than the expected one, so Done must have been stored by the
        // call.
        Result outcome = Result::WriteFailed;
        ASSERT_TRUE(AtomicFileReplace::MoveIn(folder.path("work/finished"), target, outcome, options));
        EXPECT_EQ(Result::Done, outcome);
        EXPECT_EQ("new", Contents(target));
        struct stat after = {};
        ASSERT_EQ(0, ::stat(target.c_str(), &after));
        EXPECT_EQ(before.st_ino, after.st_ino);
        // With a umask of 022 the mode stays 0640; with 077 it becomes 0600.
        EXPECT_EQ(0640u & ~mask, after.st_mode & 07777u);
        EXPECT_EQ(std::set<std::string>{"lesson.bin"}, Names(folder.path("lessons")));
        EXPECT_TRUE(Names(folder.path("work")).empty());
    }

    // Nothing to move, or no way into the folder: nothing changes.
    Result outcome = Result::Done;
    // Only the return value is checked after a refusal. True means that the file was taken, and
    // then the outcome tells how the rename over the target went.
    EXPECT_FALSE(AtomicFileReplace::MoveIn(folder.path("work/missing"), folder.path("lessons/lesson.bin"), outcome));
    Put(folder.path("work/finished"), "newer");
    EXPECT_FALSE(AtomicFileReplace::MoveIn(folder.path("work/finished"), folder.path("nowhere/lesson.bin"), outcome));
    // Unlike MoveOver, a refused MoveIn leaves the source in place. The last step of this test
    // moves this same file.
    EXPECT_EQ("newer", Contents(folder.path("work/finished")));
    EXPECT_EQ("new", Contents(folder.path("lessons/lesson.bin")));

    // Another file system: left for a copy.
    struct stat here = {}, shm = {};
    char pattern[] = "/dev/shm/folioset-movein-XXXXXX";
    // Both stat calls must succeed before the device numbers are compared. Where shared memory is
    // absent or on the same device, -1 skips the check.
    const int other = ::stat("/dev/shm", &shm) == 0 && ::stat(folder.path().c_str(), &here) == 0 &&
                              shm.st_dev != here.st_dev
                          ? ::mkstemp(pattern)
                          : -1;
    if (other >= 0) {
        ::close(other);
        errno = 0;
        // mkstemp has put the real file name into the pattern, so it serves as the source path
        // from here on.
        EXPECT_FALSE(AtomicFileReplace::MoveIn(pattern, folder.path("lessons/lesson.bin"), outcome));
        EXPECT_EQ(EXDEV, errno);
        // A successful unlink also shows that the refused file was still there.
        EXPECT_EQ(0, ::unlink(pattern));
        EXPECT_EQ("new", Contents(folder.path("lessons/lesson.bin")));
    }

    // A target that cannot be replaced: the moved file goes, the target stays.
    ASSERT_EQ(0, ::mkdir(folder.path("lessons/taken").c_str(), 0755));
    Put(folder.path("lessons/taken/inside"), "kept");
    // Answers true although the target is not replaced: the source has left its folder, and the
    // outcome carries the failure.
    ASSERT_TRUE(AtomicFileReplace::MoveIn(folder.path("work/finished"), folder.path("lessons/taken"), outcome));
    EXPECT_EQ(Result::RenameFailed, outcome);
    EXPECT_EQ("kept", Contents(folder.path("lessons/taken/inside")));
    EXPECT_EQ((std::set<std::string>{"lesson.bin", "taken"}), Names(folder.path("lessons")));
    EXPECT_TRUE(Names(folder.path("work")).empty());
}

TEST(AtomicFileReplaceTest, FollowLinkLeadsThroughLinksThatLeadSomewhere)
{
    ScratchFolder folder;
    Put(folder.path("real.xml"), "real");
    ASSERT_EQ(0, ::symlink("real.xml", folder.path("link.xml").c_str()));
    ASSERT_EQ(0, ::symlink("nowhere.xml", folder.path("dangling.xml").c_str()));
    char real[PATH_MAX];
    // The expected path for a link is the fully resolved one, since the scratch folder may itself
    // lie behind a link. The other rows expect their path back unchanged.
    ASSERT_NE(nullptr, ::realpath(folder.path("real.xml").c_str(), real));
    const struct {
        std::string path, expected;
    } cases[] = {
        {folder.path("link.xml"), real},
        {folder.path("real.xml"), folder.path("real.xml")},
        {folder.path("dangling.xml"), folder.path("dangling.xml")},
        {folder.path("absent.xml"), folder.path("absent.xml")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, AtomicFileReplace::FollowLink(c.path)) << c.path;

    // Replacing through the followed link keeps the link.
    ASSERT_TRUE(AtomicFileReplace::WriteFile(AtomicFileReplace::FollowLink(folder.path("link.xml")), "new", 3));
    struct stat info;
    // Looks at the link itself; stat would describe the file it leads to, and the link check could
    // not hold.
    ASSERT_EQ(0, ::lstat(folder.path("link.xml").c_str(), &info));
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ("new", Contents(folder.path("link.xml")));
}

} // namespace

TEST(AtomicFileReplaceTest, LeftoversAreTheCompleteSiblingsOfProgramsThatAreGone)
{
    ScratchFolder folder;
    const std::string target = folder.path("lesson.folioset");
    Put(target, "whole");
    // The child exits at once and is waited for, because an ended child keeps its process id until
    // then. Afterwards the id belongs to no process unless the system hands it out again.
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone), own = std::to_string(::getpid());
    // The names are built as target, process id, a number and the suffix. A sibling with the
    // caller's own id is expected among the leftovers too.
    const std::string older = target + "." + dead + ".0.~fsksav", newer = target + "." + own + ".3.~fsksav";
    Put(older, "older");
    Put(newer, "newer");
    // The second element is the modification time. Setting it to 1000 seconds after the epoch
    // makes this file the older one without any waiting.
    struct timespec times[2] = {{1000, 0}, {1000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, older.c_str(), times, 0), 0);
    // A running program's save in progress, names that only look alike, and
    // another lesson's leftover are no leftovers of this one.
    for (const std::string& other :
         {target + ".1.0.~fsksav", target + "." + dead + ".x.~fsksav", target + "." + dead + ".0.~new",
          target + ".." + dead + ".0.~fsksav", folder.path("other.folioset." + dead + ".0.~fsksav"),
          folder.path("lesson." + dead + ".0.~fsksav")})
        Put(other, "not ours");
    // A folder with a fitting name is no saved file and must stay out of the result.
    ASSERT_EQ(::mkdir((target + "." + dead + ".7.~fsksav").c_str(), 0700), 0);

    const std::vector<std::string> found = AtomicFileReplace::Leftovers(target, ".~fsksav");
    // The order is part of the check: the file with the earlier modification time comes first.
    EXPECT_EQ(found, (std::vector<std::string>{older, newer}));
    // Through a link, the leftovers beside the file it leads to.
    const std::string link = folder.path("link.folioset");
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    // The paths must be the same as before, so they are built on the file that the link leads to
    // and not on the link's own name.
    EXPECT_EQ(AtomicFileReplace::Leftovers(link, ".~fsksav"), found);
    EXPECT_TRUE(AtomicFileReplace::Leftovers(folder.path("missing/lesson.folioset"), ".~fsksav").empty());
}
