#include "DirectoryManipulator.h"

#include "FileManipulator.h"
#include "utf8utils.h"
#include "WinBase.h"

#include <cstdlib>
#include <string>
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

bool isSymbolicLink(const COrvelFilePath& file)
{
    struct stat info;
    const CAtlStringA path = MakeUTF8StringFromUnicodeString(file.GetFilePathString());
    return ::lstat(path, &info) == 0 && S_ISLNK(info.st_mode);
}

std::string canonical(const std::string& path)
{
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return std::string();
    std::string result(resolved);
    ::free(resolved);
    return result;
}

// Whether a linked file leads to a place inside the tree being copied.
bool staysInside(const COrvelFilePath& link, const std::string& root)
{
    const std::string target =
        canonical(std::string(static_cast<const char*>(MakeUTF8StringFromUnicodeString(link.GetFilePathString()))));
    return !root.empty() && target.size() > root.size() && target.compare(0, root.size(), root) == 0 &&
           target[root.size()] == '/';
}

// A copied tree may come from outside (a drop): links out of it would copy
// files the tree only points at, and linked folders may lead out or loop
// back, so those are left out.
HRESULT copyTree(const COrvelDirectoryPath& from, const COrvelDirectoryPath& to, bool move, const std::string& root)
{
    if (!from.DirectoryExists())
        return E_FAIL;
    CDirectoryManipulator::CreateDirectory(to);

    COrvelFilePathArray files;
    from.FindFilesInDirectory(CAtlString(L"*"), files);
    for (size_t i = 0; i < files.GetCount(); ++i) {
        if (isSymbolicLink(files[i]) && !staysInside(files[i], root))
            continue;
        COrvelFilePath target = to.CreateFilePath(files[i].GetFileName());
        if (move)
            CFileManipulator::MoveFileTo(files[i], target);
        else
            CFileManipulator::CopyFileTo(files[i], target, false);
    }

    COrvelDirectoryPathArray subfolders;
    from.ListSubDirectories(CAtlString(L"*"), subfolders, false);
    for (size_t i = 0; i < subfolders.GetCount(); ++i) {
        if (isSymbolicLink(subfolders[i]))
            continue;
        COrvelDirectoryPath target(to);
        target.AddDirectoryToPath(subfolders[i].GetLastDirectoryName());
        CDirectoryManipulator::CreateDirectory(target);
        HRESULT hr = copyTree(subfolders[i], target, move, root);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

} // namespace

bool CDirectoryManipulator::CreateDirectory(const COrvelDirectoryPath& folder)
{
    // Most folders made are new ones in a folder that is there: one call.
    if (::CreateDirectory(folder.GetDirectoryPathString(), nullptr))
        return true;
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
    return copyTree(from, to, move, canonical(utf8Folder(from)));
}
