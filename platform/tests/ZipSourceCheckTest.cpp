#include "ZipSourceCheck.h"

#include "ZipTestFiles.h"

#include <functional>

#include <unistd.h>

using namespace ziptest;

// The source libzip reads while it writes the archive: it gives the file
// only as it was stamped. A file found otherwise fails the write and is
// named; one left alone goes in whole.
TEST(ZipSourceCheck, AFileReadAsTheArchiveIsWrittenMustBeAsItWasStamped)
{
    TempDir dir;
    const struct {
        const char* what;
        std::function<void(const std::string&)> act;
        bool refused;
    } cases[] = {
        {"left alone", [](const std::string&) {}, false},
        {"grown in place", [](const std::string& file) { std::ofstream(file, std::ios::app) << "more"; }, true},
        {"cut short", [](const std::string& file) { ASSERT_EQ(0, ::truncate(file.c_str(), 10)); }, true},
        {"replaced by another of the same length",
         [](const std::string& file) {
             writeFile(file + ".new", std::string(4000, 'n'));
             ASSERT_EQ(0, ::rename((file + ".new").c_str(), file.c_str()));
         },
         true},
        {"removed", [](const std::string& file) { ASSERT_EQ(0, ::unlink(file.c_str())); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = dir / "page0.svg";
        writeFile(file, std::string(4000, 'p'));
        struct stat info;
        ASSERT_EQ(0, ::stat(file.c_str(), &info));
        auto check = std::make_shared<CZipSourceCheck>();
        int error = 0;
        zip_t* archive = zip_open((dir / "a.zip").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(nullptr, archive);
        zip_source_t* source = CZipSourceCheck::FileSource(archive, file, info, check);
        ASSERT_NE(nullptr, source);
        ASSERT_GE(zip_file_add(archive, "page0.svg", source, 0), 0);
        c.act(file);
        const bool written = zip_close(archive) == 0;
        if (!written)
            zip_discard(archive);
        EXPECT_EQ(!c.refused, written);
        EXPECT_EQ(c.refused ? std::vector<std::string>{file} : std::vector<std::string>(), check->Changed());
        if (written) {
            EXPECT_EQ(std::string(4000, 'p'), entryData(dir / "a.zip", "page0.svg"));
        }
        ::unlink((dir / "a.zip").c_str());
    }
}
