// The ZIP layer as a lesson or gallery item meets it: the bytes are an
// archive file in a fresh temporary folder, unzipped whole into a folder
// beside it, and each entry read into memory and by its start. Nothing may
// appear outside the temporary folder, nothing outside the target folder
// but the archive itself, and nothing may be opened outside the folder.
#include "FuzzSupport.h"

#include "ZipArchive.h"
#include "ziphelper.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Small enough for the file system of a fuzzing run, large enough for every
// seed archive.
const unsigned long long kCeiling = 16ull << 20;

std::string Parent;

void ReadEntries(const std::string& archivePath)
{
    try {
        CZipArchive archive;
        archive.Open(archivePath, CZipArchive::zipOpenReadOnly);
        archive.SetExtractionLimit(kCeiling);
        for (WORD i = 0, count = archive.GetCount(); i < count && i < 64; ++i) {
            archive.GetEntryName(i);
            archive.IsDirectory(i);
            try {
                unsigned char start[64];
                archive.ExtractFileStart(i, start, sizeof start);
                archive.TestFile(i, 4096);
                void* block = nullptr;
                size_t size = 0;
                archive.ExtractFileToMemory(i, block, size);
                free(block);
            } catch (const CZipException&) {
            }
        }
        archive.Close();
    } catch (const CZipException&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Every run's folder lives below this one, which must stay as it was.
    Parent = FuzzSupport::MakeTempFolder("fuzz-zip");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string root = Parent + "/run";
    FuzzSupport::RemoveTree(root);
    FuzzSupport::Check(mkdir(root.c_str(), 0700) == 0, "cannot make the run folder");
    const std::string archivePath = root + "/lesson.zip";
    const std::string target = root + "/out";
    FuzzSupport::Check(FuzzSupport::WriteFile(archivePath, data, size), "cannot write the archive");
    {
        FuzzSupport::OutsideAccessWatch watch({root + "/"});
        CZipEntryFailures failures;
        CZipHelper::UnzipToFolder(COrvelFilePath(CAtlString(archivePath.c_str())),
                                  COrvelDirectoryPath(CAtlString(target.c_str())), &failures, kCeiling);
        ReadEntries(archivePath);
        BYTE* block = nullptr;
        DWORD length = 0;
        if (CZipHelper::UnzipToMemory(COrvelFilePath(CAtlString(archivePath.c_str())), CAtlString(L"page1.svg"),
                                      block, length))
            free(block);
    }
    // Only the archive, the target folder and what lies below it.
    for (const std::string& path : FuzzSupport::ListTree(root)) {
        const bool inside = path == "lesson.zip" || path.compare(0, 4, "out/") == 0;
        if (!inside)
            fprintf(stderr, "written outside the target folder: %s\n", path.c_str());
        FuzzSupport::Check(inside, "the archive wrote outside its target folder");
    }
    const std::vector<std::string> parent = FuzzSupport::ListTree(Parent);
    for (const std::string& path : parent) {
        const bool inside = path.compare(0, 4, "run/") == 0;
        if (!inside)
            fprintf(stderr, "written outside the run folder: %s\n", path.c_str());
        FuzzSupport::Check(inside, "the archive wrote outside the run folder");
    }
    FuzzSupport::RemoveTree(root);
    return 0;
}
