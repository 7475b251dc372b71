#include "InterchangeConverterProgram.h"

#include "DirectoryManipulator.h"
#include "ICrashRecovery.h"
#include "ParseFSFile.h"
#include "ParseIWBFile.h"
#include "globals.h"
#include "orvelfileutils.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

// The runtime guard of the run; it lives from init to cleanup.
std::unique_ptr<Tallix::Globals> ap;

void PrintLine(const char* text)
{
    std::fputs(text, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

bool HasExtension(const COrvelFilePath& file, const wchar_t* extension)
{
    return file.GetFileExtension().CompareNoCase(extension) == 0;
}

// The destination's folder: the text before its last '/', with '\' read as
// '/' and one trailing '/' dropped.
CAtlString FolderOfDestination(CAtlString destination)
{
    destination.Replace(L'\\', L'/');
    if (!destination.IsEmpty() && destination[destination.GetLength() - 1] == L'/')
        destination.Truncate(destination.GetLength() - 1);
    const int slash = destination.ReverseFind(L'/');
    return slash < 0 ? CAtlString() : destination.Left(slash);
}

} // namespace

CAtlString ImportDestination(const CAtlString& destination)
{
    // The save builds the lesson beside it, in the folder its path names:
    // a bare file name names none, nor does one at the root, whose one '/'
    // leads ("/lesson.folioset"). Each has its folder named: the working
    // folder, the root.
    const CAtlString path = COrvelFilePath(destination).GetFilePathString();
    if (path.IsEmpty() || path.ReverseFind(L'/') > 0)
        return destination;
    return (path[0] == L'/' ? CAtlString(L"/.") : CAtlString(L"./")) + path;
}

int initInterchangeconverter()
{
    ap.reset(new Tallix::Globals);
    return 1;
}

int cleaupInterchangeconverter()
{
    if (!ap)
        return 0;
    ap.reset();
    return 1;
}

HRESULT ConvertBectaFile(const CAtlString& source, const CAtlString& destination)
{
    const COrvelFilePath sourceFile(source);
    if (!sourceFile.FileExists()) {
        PrintLine("Source file doesn't exist.  Unable to continue.");
        return INTERCHANGE_E_SOURCE_MISSING;
    }
    const CAtlString folder = FolderOfDestination(destination);
    if (!folder.IsEmpty())
        CDirectoryManipulator::CreateDirectory(COrvelDirectoryPath(folder));

    if (HasExtension(sourceFile, L".iwb")) {
        CParseIWBFile importer(sourceFile, COrvelFilePath(ImportDestination(destination)));
        const HRESULT result =
            CParseIWBFile::IsPackage(sourceFile) ? importer.ParseZipFile() : importer.Parse(sourceFile);
        if (result != 0 && !importer.GetFailureReason().empty())
            PrintLine((std::string(sourceFile.GetFilePathStringA_UTF8().GetString()) + ": " +
                       importer.GetFailureReason() + ".  Unable to continue.")
                          .c_str());
        // The lesson was made without what its pages refused: said, a line each.
        for (const std::string& line : importer.GetLeftOut())
            PrintLine(("Left out on " + line + ".").c_str());
        return result;
    }
    if (HasExtension(sourceFile, L".folioset")) {
        std::unique_ptr<ParseFSFile> exporter(new ParseFSFile);
        return exporter->Process(source, destination);
    }
    return E_INVALIDARG;
}

int ConvertBectaFile(char* source, char* destination)
{
    return ConvertBectaFile(CAtlString(static_cast<const char*>(source)), CAtlString(static_cast<const char*>(destination)));
}

int ConvertBectaFile(wchar_t* source, wchar_t* destination)
{
    return ConvertBectaFile(CAtlString(static_cast<const wchar_t*>(source)), CAtlString(static_cast<const wchar_t*>(destination)));
}

HRESULT RunInterchangeConverter(int argc, char** argv)
{
    if (argc != 3) {
        PrintLine("expecting source and destination file name parameters. Unable to continue.");
        return E_INVALIDARG;
    }
    // The lessons this program reads and makes are scratch: their working
    // folders go in a folder of this run's below the temporary folder,
    // removed at the end, never where lessons are kept for recovery.
    const COrvelDirectoryPath documents =
        CreateUniqueWorkingFolder(COrvelDirectoryPath::GetTempDirectoryPath(), L"interchangeconverter lessons");
    if (documents.IsEmptyPath())
        return E_FAIL;
    SetCrashRecoveryBasePath(documents);
    initInterchangeconverter();
    const HRESULT result = ConvertBectaFile(argv[1], argv[2]);
    cleaupInterchangeconverter();
    SetCrashRecoveryBasePath(COrvelDirectoryPath());
    CDirectoryManipulator::RemoveDirectoryAndContents(documents);
    return result;
}
