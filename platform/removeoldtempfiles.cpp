/*
 * Sweeps temp folders by age: a finder lists the entries that match a pattern, and each one that
 * is old enough is deleted. Files and folders have separate routines, and the last function
 * applies them to a fixed set of folders with a limit of one day.
 */
#include "removeoldtempfiles.h"

#include "DirectoryManipulator.h"
#include "FileManipulator.h"
#include "FoliosetEditionHelper.h"

#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string utf8(const COrvelDirectoryPath& folder)
{
    return std::string(CAtlStringA(folder.GetDirectoryPathString().GetString()).GetString());
}

bool isSymbolicLink(const std::string& path)
{
    // lstat looks at the link itself; stat would follow it and report the target.
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

} // namespace

void RemoveOldTempFiles(const COrvelDirectoryPath& folder, const CAtlString& pattern, int days)
{
    COrvelFilePathArray files;
    folder.FindFilesInDirectory(pattern, files);
    for (size_t i = 0; i < files.GetCount(); ++i) {
        // The limit is inclusive: with days at 1, a file one day old goes and one of 0 days stays.
        if (files[i].GetNumberOfDaysOld() >= days)
            CFileManipulator::DeleteFile(files[i]);
    }
}

void RemoveOldTempFolders(const COrvelDirectoryPath& folder, const CAtlString& pattern, int days)
{
    COrvelDirectoryPathArray folders;
    // Only direct subfolders are listed. The age of the subfolder alone decides, whatever the age
    // of its contents.
    folder.ListSubDirectories(pattern, folders, false);
    for (size_t i = 0; i < folders.GetCount(); ++i) {
        if (folders[i].GetNumberOfDaysOld() < days)
            continue;
        std::string path = utf8(folders[i]);
        // A link goes itself; what it points to is not ours to empty.
        if (isSymbolicLink(path)) {
            ::unlink(path.c_str());
            continue;
        }
        CDirectoryManipulator::RemoveAllFilesAndSubDirectories(folders[i]);
        CDirectoryManipulator::RemoveDirectory(folders[i]);
    }
}

void RemoveOldFoliosetAndMarkerTempFiles()
{
    // The edition now running picks the folder, so the other edition's leftovers are left alone.
    CAtlString product =
        CFoliosetEditionHelper::IsFoliosetStudentMode() ? L"Orvel Folioset SE" : L"Orvel Folioset";
    COrvelDirectoryPath productTemp = COrvelDirectoryPath::GetApplicationTempFileDirectoryPath(product);
    RemoveOldTempFiles(productTemp, L"*.*", 1);
    RemoveOldTempFolders(productTemp, L"*.*", 1);

    RemoveOldTempFiles(COrvelDirectoryPath::GetApplicationTempFileDirectoryPath(L"Vovoze"), L"*.*", 1);

    // Only exists where the marker tool ran on Windows.
    COrvelDirectoryPath windowsTemp(L"c:\\windows\\temp\\");
    RemoveOldTempFiles(windowsTemp, L"AAA*.emf", 1);
    RemoveOldTempFiles(windowsTemp, L"AAA*.grp", 1);

    // In this folder only gallery items are touched, and no subfolders.
    RemoveOldTempFiles(COrvelDirectoryPath::GetTempDirectoryPath(), L"*.galleryitem", 1);
}
