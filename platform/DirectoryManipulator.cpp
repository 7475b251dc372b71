#include "DirectoryManipulator.h"

#include "FileManipulator.h"
#include "utf8utils.h"
#include "WinBase.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string utf8Folder(const COrvelDirectoryPath& folder)
{
    return std::string(static_cast<const char*>(
        MakeUTF8StringFromUnicodeString(folder.GetDirectoryPathString())));
}

bool isSymbolicLink(const COrvelDirectoryPath& folder)
{
    struct stat info;
    return ::lstat(utf8Folder(folder).c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

} // namespace

bool CDirectoryManipulator::CreateDirectory(const COrvelDirectoryPath& folder)
{
    if (folder.DirectoryExists())
        return true;
    COrvelDirectoryPath parent(folder);
    if (parent.RemoveLastSubdirectoryFromPath())
        CreateDirectory(parent);
    return ::CreateDirectory(folder.GetDirectoryPathString(), nullptr) != FALSE;
}

bool CDirectoryManipulator::RemoveDirectory(const COrvelDirectoryPath& folder)
{
    if (!folder.DirectoryExists())
        return true;
    return ::RemoveDirectory(folder.GetDirectoryPathString()) != FALSE;
}

bool CDirectoryManipulator::RemoveFilesFromDirectory(const COrvelDirectoryPath& folder,
                                                     const CAtlString& pattern)
{
    COrvelFilePathArray files;
    folder.FindFilesInDirectory(pattern, files);
    bool ok = true;
    for (size_t i = 0; i < files.GetCount(); ++i) {
        if (!CFileManipulator::DeleteFile(files[i]))
            ok = false;
    }
    return ok;
}

bool CDirectoryManipulator::RemoveAllFilesAndSubDirectories(const COrvelDirectoryPath& folder)
{
    COrvelDirectoryPathArray subfolders;
    folder.ListSubDirectories(CAtlString(L"*"), subfolders, false);
    bool ok = true;
    for (size_t i = 0; i < subfolders.GetCount(); ++i) {
        const COrvelDirectoryPath& sub = subfolders[i];
        // A link to a folder goes itself; what it points to is not ours.
        if (isSymbolicLink(sub)) {
            if (::unlink(utf8Folder(sub).c_str()) != 0)
                ok = false;
            continue;
        }
        if (!RemoveAllFilesAndSubDirectories(sub))
            ok = false;
        if (!RemoveDirectory(sub))
            ok = false;
    }
    if (!RemoveFilesFromDirectory(folder, CAtlString(L"*")))
        ok = false;
    return ok;
}

bool CDirectoryManipulator::RemoveDirectoryAndContents(const COrvelDirectoryPath& folder)
{
    RemoveAllFilesAndSubDirectories(folder);
    return RemoveDirectory(folder);
}

HRESULT CDirectoryManipulator::RecursivelyCopyDirectory(const COrvelDirectoryPath& from,
                                                        const COrvelDirectoryPath& to, bool move)
{
    if (!from.DirectoryExists())
        return E_FAIL;
    CreateDirectory(to);

    COrvelFilePathArray files;
    from.FindFilesInDirectory(CAtlString(L"*"), files);
    for (size_t i = 0; i < files.GetCount(); ++i) {
        COrvelFilePath target = to.CreateFilePath(files[i].GetFileName());
        if (move)
            CFileManipulator::MoveFileTo(files[i], target);
        else
            CFileManipulator::CopyFileTo(files[i], target, false);
    }

    COrvelDirectoryPathArray subfolders;
    from.ListSubDirectories(CAtlString(L"*"), subfolders, false);
    for (size_t i = 0; i < subfolders.GetCount(); ++i) {
        COrvelDirectoryPath target(to);
        target.AddDirectoryToPath(subfolders[i].GetLastDirectoryName());
        CreateDirectory(target);
        HRESULT hr = RecursivelyCopyDirectory(subfolders[i], target, move);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}
