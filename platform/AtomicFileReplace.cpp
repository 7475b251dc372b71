#include "AtomicFileReplace.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <stdio.h>
#include <string>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

namespace AtomicFileReplace {

namespace {

std::string folderOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::mutex scratchLock;
std::string scratchFolder; // with a trailing '/'; empty: none

// False for a file below the scratch folder, which is not forced to the disk.
bool mustReachDisk(const std::string& path)
{
    std::lock_guard<std::mutex> hold(scratchLock);
    return scratchFolder.empty() || path.compare(0, scratchFolder.size(), scratchFolder) != 0;
}

bool forceToDisk(int fd, const std::string& path)
{
    return !mustReachDisk(path) || ::fsync(fd) == 0;
}

// A failed rename or fsync must not leave the new file beside the target;
// the errno of the failure is kept for the caller.
void removeKeepingErrno(const std::string& path)
{
    const int saved = errno;
    ::unlink(path.c_str());
    errno = saved;
}

// The folder's entry for the renamed file reaches the disk only with the
// folder itself. The content is in place already, so a failure here is
// not reported: the target is the new file either way.
void syncFolderOf(const std::string& path)
{
    if (!mustReachDisk(path))
        return;
    const int saved = errno;
    const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    errno = saved;
}

std::atomic<unsigned> siblingCounter{0};

std::string siblingName(const std::string& target, const Options& options)
{
    return target + "." + std::to_string(::getpid()) + "." + std::to_string(siblingCounter++) +
           options.siblingSuffix;
}

// The process's umask, read without changing it (umask() would, for a
// moment, for every thread).
mode_t currentUmask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 6, "Umask:") == 0)
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
    return 022;
}

// Created exclusively in target's own folder, so a stale or hostile file
// of the same name is never written through and rename stays on one file
// system.
FILE* openSibling(const std::string& target, const Options& options, std::string& sibling)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        sibling = siblingName(target, options);
        const int fd = ::open(sibling.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, options.mode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return nullptr;
        }
        FILE* file = ::fdopen(fd, "wb");
        if (!file) {
            ::close(fd);
            removeKeepingErrno(sibling);
        }
        return file;
    }
    return nullptr;
}

bool renameAndSync(const std::string& from, const std::string& target)
{
    if (::rename(from.c_str(), target.c_str()) != 0)
        return false;
    syncFolderOf(target);
    return true;
}

} // namespace

void SetScratchFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> hold(scratchLock);
    scratchFolder = folder;
    if (!scratchFolder.empty() && scratchFolder.back() != '/')
        scratchFolder += '/';
}

Result ReplaceWith(const std::string& target, const std::function<bool(FILE*)>& write,
                   const Options& options)
{
    std::string sibling;
    FILE* file = openSibling(target, options, sibling);
    if (!file)
        return Result::WriteFailed;
    bool ok = write(file) && !std::ferror(file);
    ok = ok && std::fflush(file) == 0 && forceToDisk(::fileno(file), target);
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        removeKeepingErrno(sibling);
        return Result::WriteFailed;
    }
    if (!renameAndSync(sibling, target)) {
        removeKeepingErrno(sibling);
        return Result::RenameFailed;
    }
    return Result::Done;
}

bool WriteFile(const std::string& target, const void* bytes, size_t count, const Options& options)
{
    const auto writeBytes = [bytes, count](FILE* file) {
        return count == 0 || std::fwrite(bytes, 1, count, file) == count;
    };
    return ReplaceWith(target, writeBytes, options) == Result::Done;
}

bool MoveOver(const std::string& staged, const std::string& target)
{
    // Only a rename inside one folder is a single step on the disk.
    if (folderOf(staged) != folderOf(target)) {
        ::unlink(staged.c_str());
        errno = EXDEV;
        return false;
    }
    const int fd = ::open(staged.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    bool ok = fd >= 0 && forceToDisk(fd, target);
    if (fd >= 0 && ::close(fd) != 0)
        ok = false;
    ok = ok && renameAndSync(staged, target);
    if (!ok)
        removeKeepingErrno(staged);
    return ok;
}

bool MoveIn(const std::string& finished, const std::string& target, Result& outcome, const Options& options)
{
    // Never over a file already there: a stale or hostile one keeps its name.
    std::string sibling;
    bool moved = false;
    for (int attempt = 0; attempt < 100 && !moved; ++attempt) {
        sibling = siblingName(target, options);
        moved = ::renameat2(AT_FDCWD, finished.c_str(), AT_FDCWD, sibling.c_str(), RENAME_NOREPLACE) == 0;
        if (!moved && errno != EEXIST)
            return false;
    }
    if (!moved)
        return false;
    const int fd = ::open(sibling.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    bool ok = fd >= 0 && ::fchmod(fd, options.mode & ~currentUmask()) == 0 && forceToDisk(fd, target);
    if (fd >= 0 && ::close(fd) != 0)
        ok = false;
    if (!ok) {
        removeKeepingErrno(sibling);
        outcome = Result::WriteFailed;
    } else if (!renameAndSync(sibling, target)) {
        removeKeepingErrno(sibling);
        outcome = Result::RenameFailed;
    } else {
        outcome = Result::Done;
    }
    return true;
}

std::string FollowLink(const std::string& path)
{
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    char real[PATH_MAX];
    return ::realpath(path.c_str(), real) ? std::string(real) : path;
}

namespace {

bool allDigits(const std::string& text)
{
    return !text.empty() && text.size() < 12 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A process of that number still runs (ours counts as gone: none of our
// replacements of this target is under way while the caller asks).
bool processRuns(long pid)
{
    if (pid == static_cast<long>(::getpid()))
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

namespace {

// The temporary file a writer makes beside the file it builds: '.' and six
// letters or digits after the file's name.
bool isTemporaryTail(const std::string& tail)
{
    return tail.size() == 7 && tail[0] == '.' &&
           std::all_of(tail.begin() + 1, tail.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// The leftovers beside target, named target + "." + pid + "." + N + suffix
// and, with tails, followed by a temporary file's tail.
std::vector<std::string> leftoversNamed(const std::string& target, const std::string& suffix, bool tails)
{
    const std::string real = FollowLink(target);
    const std::string folder = folderOf(real);
    const std::string stem = real.substr(real.rfind('/') == std::string::npos ? 0 : real.rfind('/') + 1) + ".";
    std::vector<std::pair<time_t, std::string>> found;
    DIR* listing = ::opendir(folder.c_str());
    if (!listing)
        return {};
    while (const dirent* entry = ::readdir(listing)) {
        std::string name = entry->d_name;
        if (tails) {
            if (name.size() < 7 || !isTemporaryTail(name.substr(name.size() - 7)))
                continue;
            name.erase(name.size() - 7);
        }
        if (name.size() <= stem.size() + suffix.size() || name.compare(0, stem.size(), stem) != 0 ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string middle = name.substr(stem.size(), name.size() - stem.size() - suffix.size());
        const std::string::size_type dot = middle.find('.');
        if (dot == std::string::npos || !allDigits(middle.substr(0, dot)) || !allDigits(middle.substr(dot + 1)))
            continue;
        if (processRuns(std::stol(middle.substr(0, dot))))
            continue;
        const std::string path = folder + "/" + entry->d_name;
        struct stat info;
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        found.emplace_back(info.st_mtime, path);
    }
    ::closedir(listing);
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (const auto& item : found)
        paths.push_back(item.second);
    return paths;
}

} // namespace

std::vector<std::string> Leftovers(const std::string& target, const std::string& suffix)
{
    return leftoversNamed(target, suffix, false);
}

std::vector<std::string> BuildingLeftovers(const std::string& target, const std::string& suffix)
{
    return leftoversNamed(target, suffix, true);
}

} // namespace AtomicFileReplace
