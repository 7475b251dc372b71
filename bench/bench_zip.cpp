// ZIP packing and extraction against Info-ZIP's zip and unzip programs, on
// a lesson-like folder: compressible page XML, thumbnails that do not
// compress, and a few larger media files. The programs run as processes, so
// their figures include starting them (a millisecond or so).
#include "BenchHarness.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>

#include "orvelfileutils.h"
#include "ziphelper.h"

namespace {

// Replaces an existing file and reports no failure; a file that could not be written comes to
// light only when something reads it.
void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// A file that cannot be opened reads as an empty string. The files MakeLesson writes all have
// content, so one missing after extraction still differs from its source.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Pages, thumbnails and media; about 25 MB. Returns the relative names.
std::vector<std::string> MakeLesson(const std::string& root)
{
    std::vector<std::string> names;
    // The fixed seed gives the same byte stream on each run, so that results from different runs
    // can be compared.
    std::mt19937 random(27);
    mkdir(root.c_str(), 0755);
    for (const char* sub : {"/pages", "/thumbnails", "/media"})
        mkdir((root + sub).c_str(), 0755);
    for (int page = 0; page < 120; ++page) {
        std::string xml = "<?xml version=\"1.0\"?><page>";
        for (int i = 0; i < 400; ++i)
            xml += "<polyline fill=\"none\" points=\"" + std::to_string(random() % 1000) + ".500000," +
                   std::to_string(random() % 800) + ".250000 \" stroke-width=\"3\"/>";
        xml += "</page>";
        names.push_back("pages/page" + std::to_string(page) + ".xml");
        WriteFile(root + "/" + names.back(), xml);
        // 40,000 random bytes with no image structure, which deflate cannot shrink. Over 120 pages
        // that makes 4.8 MB.
        std::string png(40000, '\0');
        for (char& c : png)
            c = char(random());
        names.push_back("thumbnails/page" + std::to_string(page) + ".png");
        WriteFile(root + "/" + names.back(), png);
    }
    for (int m = 0; m < 4; ++m) {
        std::string media(4u << 20, '\0');
        // Every seventh byte is random and the others repeat the number of their 4096-byte block,
        // cut to one byte, so the data compresses in part. Bytes 1 to 6 are 0, byte 4097 is 1, and
        // the block values start over after 1 MiB.
        for (size_t i = 0; i < media.size(); ++i)
            media[i] = char(i % 7 == 0 ? random() : i / 4096);
        names.push_back("media/clip" + std::to_string(m) + ".bin");
        WriteFile(root + "/" + names.back(), media);
    }
    return names;
}

// Looks only at the listed names, so extra files in either folder go unnoticed. It stops at the
// first difference.
bool SameTree(const std::string& a, const std::string& b, const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        if (ReadFile(a + "/" + name) != ReadFile(b + "/" + name))
            return false;
    return true;
}

// Gives the status from std::system, which callers compare only with 0 for success. The commands
// put paths in single quotes, so a folder name may contain spaces but no single quote.
int Run(const std::string& command)
{
    return std::system(command.c_str());
}

std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = Bench::Rounds(argc, argv, 5);
    // This folder is deleted with all its contents at the start and again at the end, so the
    // argument must name one that holds nothing else. It should be an absolute path, since the zip
    // command changes directory before it uses the archive path. Only its last level is created
    // here.
    const std::string folder = argc > 2 ? argv[2] : "/tmp/folioset-bench-zip";
    Run("rm -rf '" + folder + "'");
    mkdir(folder.c_str(), 0755);
    const std::string source = folder + "/lesson";
    const std::vector<std::string> names = MakeLesson(source);
    const std::string oursZip = folder + "/ours.zip", theirsZip = folder + "/theirs.zip";

    // Both archives exist even when only the extraction is run.
    CZipHelper::ZipFolderToFile(COrvelDirectoryPath(Wide(source).c_str()), COrvelFilePath(Wide(oursZip).c_str()));
    // Changing into the lesson first makes zip store names relative to it, such as
    // pages/page0.xml, which is what the later comparison looks for after extraction.
    Run("cd '" + source + "' && zip -q -r -6 '" + theirsZip + "' .");
    Bench::CompareTimed(
        "zip pack, 25 MB lesson folder", rounds,
        [&] {
            // Removed outside the measured call, so that each round creates its archive anew and
            // the deletion is not counted.
            std::remove(oursZip.c_str());
            bool ok = false;
            const double s = Bench::Seconds([&] {
                ok = CZipHelper::ZipFolderToFile(COrvelDirectoryPath(Wide(source).c_str()),
                                                 COrvelFilePath(Wide(oursZip).c_str()));
            });
            Bench::Verify(ok, "our packing succeeds");
            return s;
        },
        [&] {
            // Given an existing archive, zip would update it instead of building a new one, which
            // is different work.
            std::remove(theirsZip.c_str());
            int status = -1;
            const double s =
                Bench::Seconds([&] { status = Run("cd '" + source + "' && zip -q -r -6 '" + theirsZip + "' ."); });
            Bench::Verify(status == 0, "zip succeeds");
            return s;
        });
    // The -t option makes unzip read each entry and check its CRC without writing files.
    Bench::Check(Run("unzip -tqq '" + oursZip + "'") == 0, "our archive tests clean with unzip");

    const std::string oursOut = folder + "/ours-out", theirsOut = folder + "/theirs-out";
    Bench::CompareTimed(
        "zip extract, 25 MB lesson archive", rounds,
        [&] {
            // Each round extracts into an empty folder, and clearing it stays outside the measured
            // time.
            Run("rm -rf '" + oursOut + "'");
            mkdir(oursOut.c_str(), 0755);
            bool ok = false;
            const double s = Bench::Seconds([&] {
                // Both sides extract the archive made by zip, so they decompress the same input.
                ok = CZipHelper::UnzipToFolder(COrvelFilePath(Wide(theirsZip).c_str()),
                                               COrvelDirectoryPath(Wide(oursOut + "/").c_str()));
            });
            Bench::Verify(ok, "our extraction succeeds");
            return s;
        },
        [&] {
            Run("rm -rf '" + theirsOut + "'");
            int status = -1;
            // With -o unzip overwrites without asking, so it cannot stop to wait for an answer.
            const double s = Bench::Seconds(
                [&] { status = Run("unzip -qq -o '" + theirsZip + "' -d '" + theirsOut + "'"); });
            Bench::Verify(status == 0, "unzip succeeds");
            return s;
        });
    // Compares what the last round left on disk, outside the timing.
    Bench::Check(SameTree(source, oursOut, names), "we extract every file as it was");
    Bench::Check(SameTree(source, theirsOut, names), "unzip extracts every file as it was");

    // Our archive read back by unzip holds the same files too.
    Run("rm -rf '" + theirsOut + "'");
    // The folder had to be emptied first, or files left from the other archive could pass for
    // ours.
    Run("unzip -qq -o '" + oursZip + "' -d '" + theirsOut + "'");
    Bench::Check(SameTree(source, theirsOut, names), "unzip reads our archive back whole");
    Run("rm -rf '" + folder + "'");
    return Bench::Finish();
}
