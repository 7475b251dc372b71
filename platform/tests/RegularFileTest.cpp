// Readers of a file a user named: a pipe found in its place is refused and
// never opened, so that nothing waits on it; a folder and a missing file
// fail with their own errors; a regular file reads as before.
#include "FileManipulator.h"
#include "PipeWatch.h"
#include "RegularFile.h"
#include "WinBase.h"
#include "ZipArchive.h"
#include "ziphelper.h"

#include "XmlStreamsTestSupport.h"

#include <cerrno>
#include <functional>
#include <string>
#include <unistd.h>

using namespace xmlstreams_test;

namespace {

// The folder, write, file and exists helpers come from TempFolderTest. path adds the plain string
// form of a name, which RegularFile, PipeWatch and the system calls below take.
class RegularFileTest : public TempFolderTest
{
protected:
    std::string path(const std::string& name) const { return native(name).toStdString(); }
};

TEST_F(RegularFileTest, OnlyARegularFileIsOpenedAndOtherKindsSayWhatTheyAre)
{
    write("plain.txt", "plain");
    QDir(native("")).mkpath("folder");
    PipeWatch pipe(path("pipe.txt"));
    ASSERT_TRUE(pipe.Made());

    // OpenForReading fills this through its optional second argument. The size of 5 for "plain"
    // shows that it describes the opened file.
    struct stat info;
    const int fd = RegularFile::OpenForReading(path("plain.txt"), &info);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(info.st_size, 5);
    // The buffer holds more than the five bytes written, so a count of exactly 5 shows that the
    // read stopped at the end of the file and not at the end of the buffer.
    char bytes[8] = {};
    EXPECT_EQ(::read(fd, bytes, sizeof bytes), 5) << "an ordinary descriptor, read to its end";
    ::close(fd);
    EXPECT_TRUE(RegularFile::Is(path("plain.txt")));

    struct Case {
        const char* name;
        int error;
    } cases[] = {{"pipe.txt", EINVAL}, {"folder", EISDIR}, {"missing.txt", ENOENT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each row, so that an error left by the row before cannot pass for this one.
        errno = 0;
        EXPECT_EQ(RegularFile::OpenForReading(path(c.name)), -1);
        EXPECT_EQ(errno, c.error);
        EXPECT_FALSE(RegularFile::Is(path(c.name)));
    }
    // Checked after the loop, when both OpenForReading and Is have met the pipe.
    EXPECT_FALSE(pipe.OpenedToRead());
}

// Each reader of a named file, given a pipe: it fails at once, and the pipe
// was never opened to be read.
TEST_F(RegularFileTest, NoReaderOfANamedFileWaitsOnAPipe)
{
    const std::string name = path("named.folioset");
    const COrvelFilePath named = file("named.folioset");
    // A copy of the wide text, kept for the whole test because the copy case below takes a pointer
    // into it.
    const std::wstring wide = named.GetFilePathString().GetString();
    struct Case {
        const char* what;
        std::function<bool()> fails;
    };
    // Each entry returns true when its reader refused the file, whether the reader reports that by
    // null, false, a failed HRESULT, an empty string or an exception. The lambdas capture by
    // reference, so the names above must outlive the list.
    const std::vector<Case> cases = {
        {"a stdio open to read",
         [&] {
             FILE* opened = CFileManipulator::OpenFile(named, "rb");
             if (opened)
                 fclose(opened);
             return opened == nullptr;
         }},
        {"a whole read",
         [&] {
             std::string bytes;
             return !CFileManipulator::ReadRegularFile(name, bytes);
         }},
        {"a text read",
         [&] {
             CAtlStringA text;
             return FAILED(CFileManipulator::ReadAsciiFileIntoAsciiString(named, text, nullptr));
         }},
        {"a web shortcut", [&] { return CFileManipulator::ResolveURLShortcut(named).IsEmpty(); }},
        {"a copy",
         [&] { return !::CopyFile(wide.c_str(), file("copy.folioset").GetFilePathString().GetString(), FALSE); }},
        {"an archive read",
         [&] {
             CZipArchive archive;
             // The archive reports a failed open by throwing. Reaching the last return means that
             // the pipe was accepted.
             try {
                 archive.Open(name, CZipArchive::zipOpenReadOnly);
             } catch (const CZipException&) {
                 return true;
             }
             return false;
         }},
        {"an archive changed",
         [&] {
             CZipArchive archive;
             try {
                 archive.Open(name, CZipArchive::zipOpen);
             } catch (const CZipException&) {
                 return true;
             }
             return false;
         }},
        {"an unpack", [&] { return !CZipHelper::UnzipToFolder(named, folder("unpacked")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new watch for each case ties OpenedToRead to that reader alone. The unlink at the end
        // of the loop frees the name for the next pipe.
        PipeWatch pipe(name);
        ASSERT_TRUE(pipe.Made());
        EXPECT_TRUE(c.fails());
        EXPECT_FALSE(pipe.OpenedToRead());
        EXPECT_FALSE(exists("copy.folioset")) << "a copy of a pipe leaves no empty file";
        ::unlink(name.c_str());
    }
}

} // namespace
