/*
 * Takes an old file through the rewriting steps it needs to become a .qvk lesson, then has it
 * converted to a folder or a packed file. Each step leaves its result in a private working file
 * and points source at it, so the next test sees the new extension. Collections branch off: they
 * are split into items, converted one by one and exported together. The tree walk uses the same
 * single-file entry point as the command line, which also prints the line reporting a failure.
 */
#include "LegacyConversionDriver.h"

#include "CConversionFailure.h"
#include "CFSKdoc.h"
#include "CGalleryUtility.h"
#include "CPrivateTempFolder.h"
#include "CVersion95Utility.h"
#include "DirectoryManipulator.h"
#include "FileManipulator.h"
#include "Gallery.h"
#include "UnixWinEmul.h"

#include <cstdio>
#include <cwchar>

#include <sys/stat.h>

namespace {

const HRESULT kInvalidArgument = E_INVALIDARG;

// Declared early because Convert calls it ahead of its definition.
int ConvertFile(COrvelFilePath& source, const CAtlString& destination);

void PrintLine(const wchar_t* text)
{
    std::wprintf(L"%ls\n", text);
    std::fflush(stdout);
}

// The extension is given with its dot; case does not matter, so "A.QVK" counts as .qvk.
bool HasExtension(const COrvelFilePath& file, const wchar_t* extension)
{
    return file.GetFileExtension().CompareNoCase(extension) == 0;
}

bool IsLinkedFolder(const COrvelDirectoryPath& folder)
{
    const CAtlStringA path = folder.GetDirectoryPathStringA();
    struct stat info;
    // lstat looks at the link itself where stat would follow it. A path that cannot be examined
    // counts as not linked.
    return ::lstat(path.GetString(), &info) == 0 && S_ISLNK(info.st_mode);
}

// lessons, items and kinds run in parallel: entry i of each describes one lesson, its output file
// and its kind. The first item that fails ends the run before anything is exported.
int ConvertCollection(const COrvelFilePath& source, const COrvelFilePath& destination)
{
    ATLTRACE("Importing .qvc collection...");
    COrvelFilePathArray lessons;
    COrvelFilePathArray items;
    CAtlArray<eLegacyFileType> kinds;
    const bool rewritten = CGalleryUtility::CreateQVKFromQVC(source, lessons, items, kinds);
    // The folder of the items (the rewrite's working folder) is this run's
    // to remove, also when the rewrite failed after writing some of them.
    struct FolderRemover
    {
        // Empty when the rewrite listed no items; then nothing is removed.
        COrvelDirectoryPath folder;
        ~FolderRemover()
        {
            if (!folder.IsEmptyPath())
                CDirectoryManipulator::RemoveDirectoryAndContents(folder);
        }
    } remover{items.IsEmpty() ? COrvelDirectoryPath() : items[0].GetDirectoryPath()};
    if (!rewritten)
        return 1;
    // A collection without items has nothing to export and no folder of
    // items to clear: it is a failed rewrite, not an empty success.
    if (items.IsEmpty() || lessons.GetCount() != items.GetCount() ||
        kinds.GetCount() != items.GetCount()) {
        CConversionFailure::Note("the collection holds nothing to convert");
        return 1;
    }
    for (size_t i = 0; i < items.GetCount(); ++i) {
        const HRESULT hr = CVersion95Utility::Load9XQVKFile(lessons[i], items[i], kinds[i]);
        if (hr != S_OK)
            return hr;
    }
    const COrvelDirectoryPath itemFolder = items[0].GetDirectoryPath();
    // The export needs the item files, which the remover deletes only when this function returns.
    // Success codes other than S_OK become 0.
    const HRESULT exported = CGallery::ExportFilePathsAsCollection(itemFolder, items, destination);
    return FAILED(exported) ? exported : 0;
}

// target goes one level down with each call, while topTarget stays the root of the output, so that
// a source folder containing it is recognised at any depth.
void ConvertTree(const COrvelDirectoryPath& source, const COrvelDirectoryPath& target,
                 const COrvelDirectoryPath& topTarget)
{
    CDirectoryManipulator::CreateDirectory(target);

    static const wchar_t* const kPatterns[] = {L"*.qvi", L"*.qvt", L"*.qvc", L"*.qvk", L"*.fsk"};
    COrvelFilePathArray files;
    for (const wchar_t* pattern : kPatterns)
        source.FindFilesInDirectory(CAtlString(pattern), files);
    for (size_t i = 0; i < files.GetCount(); ++i) {
        // A copy, because Convert may point its source at a working file.
        COrvelFilePath file = files[i];
        // Covers .qvk and .fsk, so "a.fsk" becomes "a.folioset", while "a.qvt" becomes
        // "a.galleryitem".
        const wchar_t* extension = L".folioset";
        if (HasExtension(file, L".qvi") || HasExtension(file, L".qvt"))
            extension = L".galleryitem";
        else if (HasExtension(file, L".qvc"))
            extension = L".gallery";
        CAtlString output = target.GetDirectoryPathString();
        output += L"/";
        output += file.GetBaseFileName();
        output += extension;
        Convert(file, output);
    }

    COrvelDirectoryPathArray folders;
    source.ListSubDirectories(CAtlString(L"*"), folders, false);
    for (size_t i = 0; i < folders.GetCount(); ++i) {
        // A linked folder may lead back up the tree, and the output tree
        // may lie inside the source: entering either would never end.
        if (IsLinkedFolder(folders[i]) || topTarget.IsSubdirectoryOf(folders[i]))
            continue;
        COrvelDirectoryPath child = target;
        child.AddDirectoryToPath(folders[i].GetLastDirectoryName());
        ConvertTree(folders[i], child, topTarget);
    }
}

} // namespace

int Convert(COrvelFilePath& source, const CAtlString& destination)
{
    // The name as given, not that of a working copy made on the way.
    const CAtlString named = source.GetFilePathString();
    // Discards a reason left by an earlier file, so it cannot be printed for this one.
    CConversionFailure::Take();
    const int result = ConvertFile(source, destination);
    const std::string reason = CConversionFailure::Take();
    if (result != 0) {
        CAtlString line;
        line.Format(L"%ls: %ls.  Unable to continue.", named.GetString(),
                    CAtlString(reason.empty() ? "the file cannot be converted" : reason.c_str()).GetString());
        PrintLine(line.GetString());
    }
    return result;
}

namespace {

// The UTF-16 test comes first, because the lesson reader expects UTF-8. After a rewrite source
// names temporaryqvk.qvk, whose extension leads to the shared conversion at the end.
int ConvertFile(COrvelFilePath& source, const CAtlString& destination)
{
    const COrvelFilePath target(destination);
    // "out/new/" names a folder and is created whole; for "out/a.folioset" only "out" is.
    const bool intoFolder = !destination.IsEmpty() && destination[destination.GetLength() - 1] == L'/';
    const COrvelDirectoryPath outputFolder =
        intoFolder ? COrvelDirectoryPath(destination) : target.GetDirectoryPath();
    if (!outputFolder.IsEmptyPath())
        CDirectoryManipulator::CreateDirectory(outputFolder);

    // The working lesson lives in a folder of this run's own.
    CPrivateTempFolder work("legacyconverter");
    const COrvelFilePath working = work.CreateFilePath(CAtlString(L"temporaryqvk.qvk"));
    if (CVersion95Utility::IsUTF16File(source)) {
        ATLTRACE("Converting UTF-16 qvk file...");
        if (!work.IsValid())
            return E_FAIL;
        COrvelFilePath converted = working;
        CVersion95Utility::ConvertUnicodeXMLFileToUTF8(source, converted);
        source = working;
    }

    eLegacyFileType kind = eLegacyLesson;
    // Returns at once: a collection is not a single lesson, and its items are converted one at a
    // time.
    if (HasExtension(source, L".qvc")) {
        return ConvertCollection(source, target);
    } else if (HasExtension(source, L".qvt")) {
        ATLTRACE("Converting qvt file...");
        if (!work.IsValid() || !CGalleryUtility::CreateQVKFromQVT(source, working))
            return 1;
        // work, which holds this file's folder, lives until the function returns, so the
        // conversion below can still read it.
        source = working;
        kind = eLegacyTemplate;
    } else if (HasExtension(source, L".qvi")) {
        ATLTRACE("Converting qvi file...");
        if (!work.IsValid() || !CGalleryUtility::CreateQVKFromQVI(source, working))
            return 1;
        source = working;
        kind = eLegacyGalleryItem;
    } else if (CFSKdoc::IsFSK(source)) {
        // Here the CFSKdoc check decides, not the extension.
        ATLTRACE("Converting fsk file...");
        if (!work.IsValid())
            return E_FAIL;
        CFSKdoc reader;
        const HRESULT hr = reader.ConvertFSKToQVK(source, working);
        if (hr != S_OK)
            return hr;
        source = working;
    }

    int result = 0;
    if (HasExtension(source, L".qvk")) {
        // The form of the output follows the destination: "out/lesson" becomes an unpacked folder,
        // "out/lesson.folioset" a packed file.
        if (target.GetFileExtension().IsEmpty())
            result = CVersion95Utility::Fill9XFolder(source, COrvelDirectoryPath(destination), kind);
        else
            result = CVersion95Utility::Load9XQVKFile(source, target, kind);
    }
    return result;
}

} // namespace

void ConvertRecursive(const COrvelDirectoryPath& sourceFolder,
                      COrvelDirectoryPath destinationFolder)
{
    ConvertTree(sourceFolder, destinationFolder, destinationFolder);
}

int DoConversion(int argc, char** argv)
{
    // argc counts the program name, so 4 means "-r source destination" and 3 a single file. A tree
    // run returns 0 whatever its files did, since ConvertTree drops their results.
    if (argc == 4) {
        if (CAtlString(argv[1]).CompareNoCase(L"-r") != 0) {
            PrintLine(L"expecting -r sourcefolder destinationfolder");
            return kInvalidArgument;
        }
        const COrvelDirectoryPath source{CAtlString(argv[2])};
        const COrvelDirectoryPath destination{CAtlString(argv[3])};
        if (!source.DirectoryExists()) {
            PrintLine(L"expecting source destination directory parameter. Unable to continue.");
            return kInvalidArgument;
        }
        CDirectoryManipulator::CreateDirectory(destination);
        if (!destination.DirectoryExists())
            PrintLine(L"Unable to create destination folder.");
        ConvertRecursive(source, destination);
        return 0;
    }
    if (argc == 3) {
        COrvelFilePath source{CAtlString(argv[1])};
        if (!source.FileExists()) {
            PrintLine(L"Source file doesn't exist.  Unable to continue.");
            return kInvalidArgument;
        }
        return Convert(source, CAtlString(argv[2]));
    }
    PrintLine(L"expecting source and destination file name parameters. Unable to continue.");
    return kInvalidArgument;
}
