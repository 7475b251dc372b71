#include "ZipSourceCheck.h"

#include "ZipTestFiles.h"

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ziptest;

// What the source gives when libzip reads it whole: true when it ended
// well, false when it failed; act runs once the first bytes are read.
bool ReadWhole(zip_source_t* source, const std::function<void()>& act)
{
    if (zip_source_open(source) != 0)
        return false;
    char buffer[1000];
    bool first = true;
    zip_int64_t got;
    while ((got = zip_source_read(source, buffer, sizeof buffer)) > 0) {
        if (first)
            act();
        first = false;
    }
    zip_source_close(source);
    return got == 0;
}

// The source libzip reads while it writes the archive: it gives the file
// only as it was stamped. A file found otherwise, before or while it is
// read, fails the write and is named; one left alone goes in whole.
TEST(ZipSourceCheck, AFileReadAsTheArchiveIsWrittenMustBeAsItWasStamped)
{
    TempDir dir;
    // The stamp's time: a rewrite within the same second differs from it
    // in the nanoseconds only.
    const struct timespec stamped[2] = {{1000, 100}, {1000, 100}};
    const struct timespec rewritten[2] = {{1000, 200}, {1000, 200}};
    const struct {
        const char* what;
        std::function<void(const std::string&)> act;
        bool refused;
        bool whileRead;
    } cases[] = {
        {"left alone", [](const std::string&) {}, false, false},
        {"grown in place", [](const std::string& file) { std::ofstream(file, std::ios::app) << "more"; }, true, false},
        {"cut short", [](const std::string& file) { ASSERT_EQ(0, ::truncate(file.c_str(), 10)); }, true, false},
        {"cut short while it is read", [](const std::string& file) { ASSERT_EQ(0, ::truncate(file.c_str(), 10)); },
         true, true},
        {"rewritten in place as long, within the same second",
         [&rewritten](const std::string& file) {
             std::fstream(file, std::ios::in | std::ios::out | std::ios::binary) << std::string(4000, 'r');
             ASSERT_EQ(0, ::utimensat(AT_FDCWD, file.c_str(), rewritten, 0));
         },
         true, false},
        {"replaced by another of the same length",
         [](const std::string& file) {
             writeFile(file + ".new", std::string(4000, 'n'));
             ASSERT_EQ(0, ::rename((file + ".new").c_str(), file.c_str()));
         },
         true, false},
        {"removed", [](const std::string& file) { ASSERT_EQ(0, ::unlink(file.c_str())); }, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = dir / "page0.svg";
        writeFile(file, std::string(4000, 'p'));
        ASSERT_EQ(0, ::utimensat(AT_FDCWD, file.c_str(), stamped, 0));
        struct stat info;
        ASSERT_EQ(0, ::stat(file.c_str(), &info));
        auto check = std::make_shared<CZipSourceCheck>();
        int error = 0;
        zip_t* archive = zip_open((dir / "a.zip").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(nullptr, archive);
        zip_source_t* source = CZipSourceCheck::FileSource(archive, file, info, check);
        ASSERT_NE(nullptr, source);
        bool written;
        if (c.whileRead) {
            // As libzip reads it while writing the archive.
            written = ReadWhole(source, [&] { c.act(file); });
            zip_source_free(source);
            zip_discard(archive);
        } else {
            ASSERT_GE(zip_file_add(archive, "page0.svg", source, 0), 0);
            c.act(file);
            written = zip_close(archive) == 0;
            if (!written)
                zip_discard(archive);
        }
        EXPECT_EQ(!c.refused, written);
        EXPECT_EQ(c.refused ? std::vector<std::string>{file} : std::vector<std::string>(), check->Changed());
        if (written && !c.whileRead) {
            EXPECT_EQ(std::string(4000, 'p'), entryData(dir / "a.zip", "page0.svg"));
        }
        ::unlink((dir / "a.zip").c_str());
    }
}
