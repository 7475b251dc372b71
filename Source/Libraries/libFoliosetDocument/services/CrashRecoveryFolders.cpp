#include "CrashRecoveryFolders.h"

#include "BinderPreviewDocument.h"
#include "DirectoryManipulator.h"
#include "ICrashRecovery.h"
#include "IFoliosetDocument.h"
#include "RecoveryFolderClaim.h"

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <utility>
#include <vector>

const wchar_t kUnchangedMarkName[] = L"unchanged.mark";
const wchar_t kReadOnlyCopyMarkName[] = L"readonly.mark";

namespace {

CrashRecoveryDocumentOpener& opener()
{
    static CrashRecoveryDocumentOpener current = &LoadCrashRecoveryDocument;
    return current;
}

bool holdsRecoverableDocument(const COrvelDirectoryPath& folder)
{
    if (!folder.CreateFilePath(L"imsmanifest.xml").FileExists())
        return false;
    // Saved and not changed since: the lesson's file holds all of it.
    if (folder.CreateFilePath(kUnchangedMarkName).FileExists())
        return false;
    // One page is a whole document: a one-page lesson is recovered too.
    COrvelFilePathArray pages;
    folder.FindFilesInDirectory(L"*.svg", pages);
    return pages.GetCount() > 0;
}

// When the folder was last written to: its newest plain file.
timespec LastWritten(const COrvelDirectoryPath& folder)
{
    timespec newest = {0, 0};
    const std::string path = folder.GetDirectoryPathStringA().GetString();
    DIR* listing = ::opendir(path.c_str());
    if (!listing)
        return newest;
    while (const struct dirent* entry = ::readdir(listing)) {
        struct stat info;
        if (::fstatat(::dirfd(listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
            continue;
        const timespec& at = info.st_mtim;
        if (at.tv_sec > newest.tv_sec || (at.tv_sec == newest.tv_sec && at.tv_nsec > newest.tv_nsec))
            newest = at;
    }
    ::closedir(listing);
    return newest;
}

bool IsLink(const COrvelDirectoryPath& folder)
{
    struct stat info;
    return ::lstat(folder.GetDirectoryPathStringA().GetString(), &info) == 0 && S_ISLNK(info.st_mode);
}

int RemoveEntry(const char* path, const struct stat*, int kind, struct FTW* where)
{
    if (where->level == 0)
        return 0;
    // Depth first and physical: a folder comes after what it holds, and a
    // link (to a folder or not) is an entry of its own.
    // What cannot be removed stays, and the walk goes on.
    if (kind == FTW_DP)
        ::rmdir(path);
    else
        ::unlink(path);
    return 0;
}

// Removes what the open folder holds, depth first, by descriptor: no path is
// looked up again and no entry is stat'ed that the listing already typed.
// Links go themselves, never followed; a folder on another file system and
// what cannot be removed stay. Takes the descriptor.
void RemoveContents(int folder, dev_t device)
{
    DIR* listing = ::fdopendir(folder);
    if (!listing) {
        ::close(folder);
        return;
    }
    const int at = ::dirfd(listing);
    std::vector<std::pair<std::string, bool>> entries;
    while (const struct dirent* entry = ::readdir(listing)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat info;
            if (::fstatat(at, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            isFolder = S_ISDIR(info.st_mode);
        }
        entries.emplace_back(entry->d_name, isFolder);
    }
    for (const auto& entry : entries) {
        const char* name = entry.first.c_str();
        if (!entry.second) {
            ::unlinkat(at, name, 0);
            continue;
        }
        // Most of a document's folders are empty by now; a mount point
        // refuses this, and any folder that does is walked as before.
        if (::unlinkat(at, name, AT_REMOVEDIR) == 0)
            continue;
        const int sub = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub < 0)
            continue;
        struct stat info;
        if (::fstat(sub, &info) != 0 || info.st_dev != device) {
            ::close(sub);
            continue;
        }
        RemoveContents(sub, device);
        ::unlinkat(at, name, AT_REMOVEDIR);
    }
    ::closedir(listing);
}

bool IsEmptyFolder(const std::string& path)
{
    DIR* listing = ::opendir(path.c_str());
    if (!listing)
        return false;
    bool empty = true;
    while (const struct dirent* entry = ::readdir(listing)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            empty = false;
            break;
        }
    }
    ::closedir(listing);
    return empty;
}

bool CopyPlainFile(const std::string& from, const std::string& to)
{
    FILE* in = std::fopen(from.c_str(), "rb");
    if (!in)
        return false;
    FILE* out = std::fopen(to.c_str(), "wb");
    if (!out) {
        std::fclose(in);
        return false;
    }
    char buffer[65536];
    bool ok = true;
    size_t read;
    while ((read = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        ok = std::fwrite(buffer, 1, read, out) == read && ok;
    ok = !std::ferror(in) && ok;
    std::fclose(in);
    return std::fclose(out) == 0 && ok;
}

// The plain files directly in the folder; sub-folders and links stay.
void RemovePlainFiles(const COrvelDirectoryPath& folder)
{
    const std::string path = folder.GetDirectoryPathStringA().GetString();
    DIR* listing = ::opendir(path.c_str());
    if (!listing)
        return;
    while (const struct dirent* entry = ::readdir(listing)) {
        const std::string file = path + "/" + entry->d_name;
        struct stat info;
        if (::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            ::unlink(file.c_str());
    }
    ::closedir(listing);
}

} // namespace

bool EmptyRecoveryFolder(const COrvelDirectoryPath& folder)
{
    if (folder.IsEmptyPath() || IsLink(folder) || !folder.DirectoryExists())
        return false;
    const std::string path = folder.GetDirectoryPathStringA().GetString();
    const int top = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info;
    if (top >= 0 && ::fstat(top, &info) == 0)
        RemoveContents(top, info.st_dev);
    else if (top >= 0)
        ::close(top);
    if (IsEmptyFolder(path))
        return true;
    // A tree deeper than the descriptors allow: the walk that reopens its
    // folders by path.
    ::nftw(path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS | FTW_MOUNT);
    return IsEmptyFolder(path);
}

void FindCrashRecoveryFolders(const COrvelDirectoryPath& base, CAtlArray<COrvelDirectoryPath>& list)
{
    COrvelDirectoryPathArray found;
    base.ListSubDirectories(L"Folioset*", found, false);
    struct Kept {
        bool readOnlyCopy;
        timespec written;
        COrvelDirectoryPath folder;
    };
    std::vector<Kept> kept;
    for (size_t i = 0; i < found.GetCount(); ++i) {
        const COrvelDirectoryPath& folder = found[i];
        if (IsLink(folder)) {
            ::unlink(folder.GetDirectoryPathStringA().GetString());
            continue;
        }
        // Held while the folder is judged, so that a program starting now
        // cannot claim a folder that is being deleted.
        CRecoveryFolderClaim claim(folder);
        if (!claim.IsHeld())
            continue;
        if (holdsRecoverableDocument(folder)) {
            kept.push_back({folder.CreateFilePath(kReadOnlyCopyMarkName).FileExists(), LastWritten(folder), folder});
            continue;
        }
        EmptyRecoveryFolder(folder);
        claim.Release();
        ::rmdir(folder.GetDirectoryPathStringA().GetString());
    }
    // The lesson worked on last by a program that could save it is the one
    // offered: a read-only copy beside it (two programs on one lesson that
    // ended together) waits for a later start. Equal times keep the name
    // order.
    std::stable_sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) {
        if (a.readOnlyCopy != b.readOnlyCopy)
            return b.readOnlyCopy;
        const timespec& x = a.written;
        const timespec& y = b.written;
        return x.tv_sec != y.tv_sec ? x.tv_sec > y.tv_sec : x.tv_nsec > y.tv_nsec;
    });
    for (const Kept& folder : kept)
        list.Add(folder.folder);
}

void MoveRecoveryFolders(const COrvelDirectoryPath& from, const COrvelDirectoryPath& to)
{
    if (from.IsEmptyPath() || !from.DirectoryExists() || IsLink(from))
        return;
    COrvelDirectoryPathArray found;
    from.ListSubDirectories(L"Folioset*", found, false);
    for (size_t i = 0; i < found.GetCount(); ++i) {
        const COrvelDirectoryPath& folder = found[i];
        if (IsLink(folder))
            continue;
        CRecoveryFolderClaim claim(folder);
        if (!claim.IsHeld())
            continue;
        const COrvelDirectoryPath target = CreateUniqueWorkingFolder(to, L"Folioset");
        if (target.IsEmptyPath())
            return;
        const std::string source = folder.GetDirectoryPathStringA().GetString();
        // Over the new, empty folder in one step when both are on one file
        // system; else copied, and the old one goes only once the copy is
        // whole.
        if (::rename(source.c_str(), target.GetDirectoryPathStringA().GetString()) == 0)
            continue;
        if (SUCCEEDED(CDirectoryManipulator::RecursivelyCopyDirectory(folder, target, false))) {
            EmptyRecoveryFolder(folder);
            claim.Release();
            ::rmdir(source.c_str());
        } else {
            EmptyRecoveryFolder(target);
            ::rmdir(target.GetDirectoryPathStringA().GetString());
        }
    }
}

bool CopyRecoveryFiles(const COrvelDirectoryPath& folder, const COrvelDirectoryPath& target)
{
    if (IsLink(folder) || !folder.DirectoryExists() || !CDirectoryManipulator::CreateDirectory(target))
        return false;
    const std::string from = folder.GetDirectoryPathStringA().GetString();
    const std::string to = target.GetDirectoryPathStringA().GetString();
    DIR* listing = ::opendir(from.c_str());
    if (!listing)
        return false;
    bool all = true;
    while (const struct dirent* entry = ::readdir(listing)) {
        const std::string source = from + "/" + entry->d_name;
        struct stat info;
        if (::lstat(source.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        all = CopyPlainFile(source, to + "/" + entry->d_name) && all;
    }
    ::closedir(listing);
    return all;
}

COrvelDirectoryPath SetAsideRecoveryFolder(const COrvelDirectoryPath& folder, bool keepOriginal,
                                           const COrvelDirectoryPath& asFound)
{
    if (folder.IsEmptyPath() || IsLink(folder) || !folder.DirectoryExists())
        return COrvelDirectoryPath();
    COrvelDirectoryPath aside = folder;
    const CAtlString name = aside.GetLastDirectoryName();
    if (name.IsEmpty() || !aside.RemoveLastSubdirectoryFromPath())
        return COrvelDirectoryPath();
    const CAtlString baseName = aside.GetLastDirectoryName();
    if (!aside.RemoveLastSubdirectoryFromPath())
        return COrvelDirectoryPath();
    aside.AddDirectoryToPath(baseName + L" set aside");
    CDirectoryManipulator::CreateDirectory(aside);
    const COrvelDirectoryPath target = aside.CreateUniqueSubDirectoryPath(name);
    if (keepOriginal) {
        if (FAILED(CDirectoryManipulator::RecursivelyCopyDirectory(folder, target, false)) ||
            !target.DirectoryExists())
            return COrvelDirectoryPath();
    } else if (::rename(folder.GetDirectoryPathStringA().GetString(),
                        target.GetDirectoryPathStringA().GetString()) != 0) {
        return COrvelDirectoryPath();
    }
    if (!asFound.IsEmptyPath() && asFound.DirectoryExists()) {
        RemovePlainFiles(target);
        CopyRecoveryFiles(asFound, target);
    }
    return target;
}

boost::shared_ptr<IFoliosetDocument> OpenCrashRecoveryDocument(const COrvelDirectoryPath& folder,
                                                               const CAtlString& name, IDocumentParent* parent,
                                                               const COrvelDirectoryPath& extraFolder,
                                                               const COrvelFilePath& videoPlayer,
                                                               const COrvelFilePath& videoPlayerSkin)
{
    const CrashRecoveryDocumentOpener open = opener();
    if (!open)
        return boost::shared_ptr<IFoliosetDocument>();
    return open(folder, name, parent, extraFolder, videoPlayer, videoPlayerSkin);
}

void SetCrashRecoveryDocumentOpener(CrashRecoveryDocumentOpener newOpener)
{
    opener() = std::move(newOpener);
}
