/*
 * Holds file and folder paths as normalised text and answers questions about them, partly from the
 * text alone and partly from the disk. The constructors turn backslashes into '/' and drop a
 * trailing one, and the other methods rely on that form when they search for the last '/'. File
 * and folder paths convert into each other through GetDirectoryPath and CreateFilePath. Temp-file
 * names start from a process-wide folder guarded by a mutex, with the system temp folder as
 * fallback. Methods that build temp or unique paths return names and create nothing on disk.
 */
#include "orvelfileutils.h"
#include "AtlTime.h"
#include "FoliosetEditionHelper.h"
#include "UnixWinEmul.h"
#include "WinBase.h"
#include "crc32.h"
#include "utf8utils.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A name may hold no colon at all, whereas the path list below leaves it out because a drive
// letter needs one; the path functions check colons separately.
const wchar_t kIllegalNameCharacters[] = L"|><?*\":";
const wchar_t kIllegalPathCharacters[] = L"|><?*\"";
const wchar_t kRemovedByMakeNameLegal[] = L"<>:\"/\\|?*";
const wchar_t* const kReservedDeviceNames[] = {
    L"CON",  L"PRN",  L"AUX",  L"NUL",  L"COM1", L"COM2", L"COM3", L"COM4", L"COM5", L"COM6", L"COM7",
    L"COM8", L"COM9", L"LPT1", L"LPT2", L"LPT3", L"LPT4", L"LPT5", L"LPT6", L"LPT7", L"LPT8", L"LPT9",
};

const wchar_t kMakerFolder[] = L"Orvel Technologies";
const wchar_t kProductFolder[] = L"Orvel Folioset";
const wchar_t kStudentProductFolder[] = L"Orvel Folioset SE";

// The process-wide temp-file folder. Kept as a plain wide string and copied
// into a fresh string on every read, so that no string buffer is ever
// shared between threads.
std::mutex g_tempFileFolderLock;
// Empty means that no folder has been set, and GetTempFileDirectoryPath then falls back to the
// system temp folder.
std::wstring g_tempFileFolder;

CAtlStringA utf8(const CAtlString& text)
{
    return MakeUTF8StringFromUnicodeString(text);
}

void removeCharacters(CAtlString& text, const wchar_t* characters)
{
    for (const wchar_t* c = characters; *c; ++c)
        text.Remove(*c);
}

bool statPath(const CAtlString& path, struct stat* info)
{
    return !path.IsEmpty() && ::stat(utf8(path), info) == 0;
}

const char* modificationTimeText(const CAtlString& path)
{
    // The caller gets a pointer into this per-thread buffer, so the next call on the same thread
    // overwrites the text. A caller that needs two times must copy the first. On failure the text
    // is empty; otherwise it ends with the newline that ctime_r writes.
    thread_local char text[32];
    struct stat info;
    text[0] = 0;
    if (statPath(path, &info) && !::ctime_r(&info.st_mtime, text))
        text[0] = 0;
    return text;
}

int daysSinceLastAccess(const CAtlString& path)
{
    struct stat info;
    if (!statPath(path, &info))
        return 0;
    // Whole days since the last access, not since creation: 200000 seconds give 2. A path that
    // cannot be read also gives 0, the same as one accessed today.
    return static_cast<int>((std::time(nullptr) - info.st_atime) / 86400);
}

int freshRandomNumber()
{
    // One generator per thread, seeded on first use, so that no lock is needed.
    thread_local std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, INT_MAX)(generator);
}

bool anythingAt(const CAtlString& path)
{
    return PathFileExists(path) != FALSE;
}

// Appends the non-empty '/'-separated parts of text to parts.
void splitComponents(const std::string& text, std::vector<std::string>& parts)
{
    // Empty parts are skipped, so "/a//b/" gives "a" and "b", and the root gives no parts.
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('/', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            parts.emplace_back(text, start, end - start);
        start = end + 1;
    }
}

// The components of a path with every existing part resolved through the
// file system (symbolic links, ".", ".."); parts that do not exist yet are
// taken as written.
std::vector<std::string> resolvedComponents(const CAtlString& path)
{
    std::string text(utf8(path));
    // A relative path is taken from the current folder, so the result depends on the process's
    // working directory at the time of the call.
    if (text.empty() || text[0] != '/') {
        char cwd[PATH_MAX];
        if (::getcwd(cwd, sizeof cwd))
            text = std::string(cwd) + "/" + text;
    }
    std::vector<std::string> resolved;
    // When the whole path exists, resolving it at once gives what resolving
    // it part by part gives: every step then names an existing folder, so
    // ".." after a resolved part is its real parent. Paths that do not
    // exist (or pass through a file) take the walk below.
    {
        char real[PATH_MAX];
        if (::realpath(text.c_str(), real)) {
            splitComponents(real, resolved);
            return resolved;
        }
    }
    std::vector<std::string> parts;
    splitComponents(text, parts);

    // Turns false at the first part that does not resolve; from then on parts are handled as text.
    // If "/tmp" exists and "new" does not, "/tmp/new/../x" goes through tmp, then tmp and new,
    // back to tmp, and ends as tmp and x.
    bool onDisk = true;
    for (const std::string& part : parts) {
        if (part == ".")
            continue;
        if (part == "..") {
            if (!resolved.empty())
                resolved.pop_back();
            continue;
        }
        resolved.push_back(part);
        if (!onDisk)
            continue;
        std::string joined;
        for (const std::string& p : resolved)
            joined += "/" + p;
        char real[PATH_MAX];
        if (::realpath(joined.c_str(), real)) {
            // The whole list is replaced, not just its last part, because a link can lead
            // elsewhere: if "/a/link" points to "/b/c", the list becomes b and c, and a following
            // ".." then removes c.
            resolved.clear();
            splitComponents(real, resolved);
        } else {
            onDisk = false;
        }
    }
    return resolved;
}

CAtlString lastComponent(const CAtlString& path)
{
    return CAtlString(PathFindFileName(path.GetString()));
}

} // namespace

CAtlString FixFolderPathForPlatform(const CAtlString& text)
{
    CAtlString result(text);
    result.Replace(L'\\', L'/');
    const int length = result.GetLength();
    // One trailing slash is dropped, so "a\b\" becomes "a/b". Later code can then append "/" and a
    // name, or take the text after the last '/', without meeting an empty last part.
    if (length > 0 && result[length - 1] == L'/')
        result.Delete(length - 1, 1);
    return result;
}

CAtlString FixFilePathForPlatform(const CAtlString& text)
{
    return FixFolderPathForPlatform(text);
}

bool FileNameIsValidForAllPlatforms(const CAtlString& name)
{
    return name.FindOneOf(kIllegalNameCharacters) < 0;
}

void FixFileNameInvalidCharacters(CAtlString& name)
{
    removeCharacters(name, kIllegalNameCharacters);
}

bool FilePathIsValidForAllPlatforms(const CAtlString& path)
{
    if (path.FindOneOf(kIllegalPathCharacters) >= 0)
        return false;
    if (path.Find(L':') < 0)
        return true;
    // The one colon allowed is a drive's, at index 1 and followed by a backslash. The second
    // search starts at index 2 to pass over it: "C:\dir" is accepted, "ab:\dir" and "C:\a:b" are
    // not.
    return path.Find(L":\\") == 1 && path.Find(L':', 2) < 0;
}

void FixFilePathInvalidCharacters(CAtlString& path)
{
    // This must come before the drive test, since a removed character can shift the colon: "?C:\a"
    // becomes "C:\a" and keeps its drive.
    removeCharacters(path, kIllegalPathCharacters);
    if (path.Find(L":\\") != 1) {
        path.Remove(L':');
        return;
    }
    // Going backwards keeps the indexes still to be visited correct after a deletion. Stopping at
    // 2 spares the drive colon.
    for (int i = path.GetLength() - 1; i >= 2; --i)
        if (path[i] == L':')
            path.Delete(i, 1);
}

void CleanupPathNameBecauseWindowsHasBugs(CAtlString& path)
{
    const int colon = path.ReverseFind(L':');
    // Keeps the text from the last drive letter on when something stands before it: in
    // "/tmp/C:\docs" the colon is at 6, so the result starts at 5 and is "C:\docs". A plain
    // "C:\docs" has its colon at 1 and is left alone.
    if (colon > 3 && path[colon + 1] == L'\\')
        path = path.Mid(colon - 1);
}

// ---------------------------------------------------------------------------
// COrvelFilePath

COrvelFilePath::COrvelFilePath() {}

COrvelFilePath::COrvelFilePath(const CAtlString& text) : m_path(FixFilePathForPlatform(text)) {}

COrvelFilePath::COrvelFilePath(const wchar_t* text) : m_path(FixFilePathForPlatform(CAtlString(text))) {}

bool COrvelFilePath::createFromFileURL(const CAtlString& url)
{
    const int scheme = url.Find(L"file:");
    if (scheme < 0)
        return false;
    m_path = FixFilePathForPlatform(url.Mid(scheme + 7));
    return true;
}

CAtlString COrvelFilePath::GetFilePathString() const
{
    return m_path;
}

CAtlStringA COrvelFilePath::GetFilePathStringA_UTF8() const
{
    return utf8(m_path);
}

CAtlStringA COrvelFilePath::GetFilePathStringA() const
{
    return utf8(m_path);
}

CAtlStringA COrvelFilePath::GetFileNameA() const
{
    return utf8(GetFileName());
}

bool COrvelFilePath::IsEmptyPath() const
{
    return m_path.IsEmpty();
}

void COrvelFilePath::Empty()
{
    m_path.Empty();
}

bool COrvelFilePath::IsEqualPath(const COrvelFilePath& other) const
{
    // Compares the text without regard to case and without asking the disk, so two routes to the
    // same file through a link count as different. IsSubdirectoryOf, by contrast, resolves links.
    return m_path.CompareNoCase(other.m_path) == 0;
}

CAtlString COrvelFilePath::GetFileName() const
{
    // Without a '/' the search gives -1, and the copy then starts at 0 and takes the whole text.
    return m_path.Mid(m_path.ReverseFind(L'/') + 1);
}

CAtlString COrvelFilePath::GetBaseFileName() const
{
    const CAtlString name = GetFileName();
    const int dot = name.ReverseFind(L'.');
    // Cuts at the last dot: "a.tar.gz" gives "a.tar", and ".profile" gives an empty string, a case
    // IsValidWindowsFileName handles.
    return dot < 0 ? name : name.Left(dot);
}

CAtlString COrvelFilePath::GetFileExtension() const
{
    const int dot = m_path.ReverseFind(L'.');
    // A dot counts only after the last slash. In "/a.b/c" the dot is at 2 and the slash at 4, so
    // there is no extension; with neither present, -1 > -1 is false as well. The result includes
    // the dot.
    return dot > m_path.ReverseFind(L'/') ? m_path.Mid(dot) : CAtlString();
}

void COrvelFilePath::RenameFileExtension(const CAtlString& extension)
{
    const int dot = m_path.ReverseFind(L'.');
    // The new extension must bring its own dot. The slash test keeps a dotted folder intact:
    // "/a.b/c" with ".txt" becomes "/a.b/c.txt".
    if (dot > m_path.ReverseFind(L'/'))
        m_path = m_path.Left(dot) + extension;
    else
        m_path += extension;
}

COrvelDirectoryPath COrvelFilePath::GetDirectoryPath() const
{
    const int slash = m_path.ReverseFind(L'/');
    return COrvelDirectoryPath(slash < 0 ? CAtlString() : m_path.Left(slash));
}

bool COrvelFilePath::IsShortCut() const
{
    return GetFileExtension().CompareNoCase(L".lnk") == 0;
}

bool COrvelFilePath::IsURLShortCut() const
{
    return GetFileExtension().CompareNoCase(L".url") == 0;
}

bool COrvelFilePath::FileExists() const
{
    return !m_path.IsEmpty() && anythingAt(m_path);
}

bool COrvelFilePath::IsDirectory() const
{
    return PathIsDirectory(m_path) != FALSE;
}

bool COrvelFilePath::IsExecutable() const
{
    return !PathIsDirectory(m_path) && PathIsExe(m_path);
}

bool COrvelFilePath::CanFileBeWrittenTo() const
{
    // A path with nothing there counts as writable, because there is no read-only mark in the way;
    // the folder's own permissions are not looked at.
    if (!FileExists())
        return true;
    const DWORD attributes = GetFileAttributes(m_path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_READONLY);
}

bool COrvelFilePath::SetFileReadOnly() const
{
    if (!FileExists())
        return true;
    // The current attributes are read first so that the others are kept. A missing file has
    // nothing to mark and reports success.
    return SetFileAttributes(m_path, GetFileAttributes(m_path) | FILE_ATTRIBUTE_READONLY) != FALSE;
}

bool COrvelFilePath::ClearFileReadOnly() const
{
    if (!FileExists())
        return true;
    return SetFileAttributes(m_path, GetFileAttributes(m_path) & ~FILE_ATTRIBUTE_READONLY) != FALSE;
}

DWORD COrvelFilePath::GetFileSize() const
{
    const DWORD kUnknown = 0xFFFFFFFFu;
    if (m_path.IsEmpty() || PathIsDirectory(m_path))
        return kUnknown;
    FILE* file = _tfopen(m_path, L"rb");
    if (!file)
        return kUnknown;
    off_t size = -1;
    if (::fseeko(file, 0, SEEK_END) == 0)
        size = ::ftello(file);
    std::fclose(file);
    // The sentinel is also the upper limit: a size that does not fit below it is reported as
    // unknown. Without this check a file of 5 GiB would be cut to 32 bits and appear as 1 GiB.
    if (size < 0 || size >= static_cast<off_t>(kUnknown))
        return kUnknown;
    return static_cast<DWORD>(size);
}

const char* COrvelFilePath::GetLastModificationTime() const
{
    return modificationTimeText(m_path);
}

const char* COrvelFilePath::GetCreationTime() const
{
    ATLTRACE("File creation times are not available on this platform\n");
    return "";
}

int COrvelFilePath::GetNumberOfDaysOld() const
{
    return daysSinceLastAccess(m_path);
}

DWORD COrvelFilePath::GetFileChecksum() const
{
    // Zero stands for an empty path, a file that cannot be opened or read, an empty file and
    // anything that is not a regular file, so callers cannot tell these apart by the result.
    if (m_path.IsEmpty())
        return 0;
    return GetFileChecksum(utf8(m_path));
}

DWORD COrvelFilePath::GetFileChecksum(const char* utf8Path)
{
    const int fd = ::open(utf8Path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    DWORD checksum = 0;
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        // Read in pieces rather than mapped: unmapping in a process with
        // several threads stops them all, and checksums are taken on
        // several threads at once.
        std::vector<BYTE> buffer(256 * 1024);
        // The size seen at the start bounds the loop, so bytes appended meanwhile are ignored; if
        // the file shrinks, read returns 0 and the loop ends. A 600 KiB file takes at least three
        // reads, the last of them limited to what is left.
        off_t left = info.st_size;
        while (left > 0) {
            const ssize_t got = ::read(fd, buffer.data(), std::min<off_t>(left, static_cast<off_t>(buffer.size())));
            // A signal interrupted the read before any data came; the same piece is asked for
            // again, and the checksum so far stays valid.
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                checksum = 0; // unreadable, as a file that cannot be opened
            if (got <= 0)
                break;
            // The running value goes back in with each piece, so pieces must be fed in file order.
            // Only the bytes actually read count, as a read may return fewer than asked for.
            checksum = UpdateCRC32(checksum, buffer.data(), static_cast<size_t>(got));
            left -= got;
        }
    }
    ::close(fd);
    return checksum;
}

COrvelFilePath COrvelFilePath::CreateTempFileName(const CAtlString& extension, const CAtlString& baseName)
{
    CAtlString base(baseName);
    // Process id and tick count make clashes between processes and calls unlikely; the call below
    // still tests the name against the folder.
    if (base.IsEmpty())
        base.Format(L"FSK-%d-%x", static_cast<int>(::getpid()), static_cast<unsigned>(GetTickCount()));
    return COrvelDirectoryPath::GetTempFileDirectoryPath().CreateTempFileNameInDirectory(base, extension);
}

CAtlString COrvelFilePath::MakeNameLegal(const CAtlString& name)
{
    CAtlString legal(name);
    removeCharacters(legal, kRemovedByMakeNameLegal);
    return legal;
}

bool COrvelFilePath::IsValidForCrossPlatform() const
{
    return FileNameIsValidForAllPlatforms(GetFileName());
}

bool COrvelFilePath::IsValidWindowsFileName() const
{
    if (!IsValidForCrossPlatform())
        return false;
    CAtlString base = GetBaseFileName();
    // A name such as ".profile" has an empty base, so the full name is tested instead and its
    // leading dot is found.
    if (base.IsEmpty())
        base = GetFileName();
    if (!base.IsEmpty() && base[0] == L'.')
        return false;
    // The extension is already gone, and case is ignored, so "con.txt" is refused like "CON".
    for (const wchar_t* reserved : kReservedDeviceNames)
        if (base.CompareNoCase(reserved) == 0)
            return false;
    return true;
}

void COrvelFilePath::MakeValidForCrossPlatform(const CAtlString& defaultName)
{
    const int slash = m_path.ReverseFind(L'/');
    CAtlString name = m_path.Mid(slash + 1);
    FixFileNameInvalidCharacters(name);
    if (name.IsEmpty())
        name = defaultName;
    else if (name[0] == L'.')
        name = defaultName + name;
    // A bare name stays relative instead of gaining a leading '/'.
    m_path = slash < 0 ? name : m_path.Left(slash) + L"/" + name;
}

// ---------------------------------------------------------------------------
// COrvelDirectoryPath

COrvelDirectoryPath::COrvelDirectoryPath() {}

COrvelDirectoryPath::COrvelDirectoryPath(const CAtlString& text) : m_path(FixFolderPathForPlatform(text)) {}

COrvelDirectoryPath::COrvelDirectoryPath(const wchar_t* text) : m_path(FixFolderPathForPlatform(CAtlString(text))) {}

COrvelDirectoryPath COrvelDirectoryPath::CreateDirectoryPath(const CAtlString& text)
{
    return COrvelDirectoryPath(text);
}

CAtlString COrvelDirectoryPath::GetDirectoryPathString() const
{
    return m_path;
}

CAtlStringA COrvelDirectoryPath::GetDirectoryPathStringA() const
{
    return utf8(m_path);
}

bool COrvelDirectoryPath::IsEmptyPath() const
{
    return m_path.IsEmpty();
}

void COrvelDirectoryPath::Empty()
{
    m_path.Empty();
}

bool COrvelDirectoryPath::IsEqualPath(const COrvelDirectoryPath& other) const
{
    return m_path.CompareNoCase(other.m_path) == 0;
}

CAtlString COrvelDirectoryPath::GetLastDirectoryName() const
{
    return lastComponent(m_path);
}

bool COrvelDirectoryPath::RemoveLastSubdirectoryFromPath()
{
    // "/a/b" shrinks to "/a" and then to an empty path, both reported as true; the next call finds
    // no slash and returns false, which can end a loop walking upwards.
    const int slash = m_path.ReverseFind(L'/');
    if (slash < 0)
        return false;
    m_path = m_path.Left(slash);
    return true;
}

void COrvelDirectoryPath::AddDirectoryToPath(const CAtlString& name)
{
    if (name.IsEmpty())
        return;
    // The separator is added even to an empty path, so "x" added to nothing gives "/x" at the
    // root. Callers that may hold an empty folder have to test for that first. Backslashes in the
    // name become separators.
    m_path = FixFolderPathForPlatform(m_path + L"/" + name);
}

COrvelFilePath COrvelDirectoryPath::CreateFilePath(const CAtlString& name) const
{
    return COrvelFilePath(m_path + L"/" + name);
}

bool COrvelDirectoryPath::HoldsFile(const COrvelFilePath& file) const
{
    if (file.IsEmptyPath() || m_path.IsEmpty())
        return false;
    const COrvelDirectoryPath asFolder(file.GetFilePathString());
    // IsSubdirectoryOf is also true for equal paths, so the second test rules out the folder
    // itself. The file need not exist, since parts that are not on disk are compared as written.
    return asFolder.IsSubdirectoryOf(*this) && !IsSubdirectoryOf(asFolder);
}

bool COrvelDirectoryPath::IsSubdirectoryOf(const COrvelDirectoryPath& other) const
{
    if (m_path.IsEmpty() || other.m_path.IsEmpty())
        return false;
    const std::vector<std::string> mine = resolvedComponents(m_path);
    const std::vector<std::string> theirs = resolvedComponents(other.m_path);
    // Compares whole parts, so "/a/bc" is not inside "/a/b", while a folder is inside itself. The
    // size test must stay first: it keeps std::equal from reading past the end of the shorter
    // list.
    return mine.size() >= theirs.size() && std::equal(theirs.begin(), theirs.end(), mine.begin());
}

void COrvelDirectoryPath::SortPaths(COrvelDirectoryPathArray& paths)
{
    const size_t count = paths.GetCount();
    if (count < 2)
        return;
    // Each last name is extracted once and carried along as the sort key, instead of at every
    // comparison. The stable sort keeps folders with equal names in the order they came.
    std::vector<std::pair<CAtlString, COrvelDirectoryPath>> keyed;
    keyed.reserve(count);
    for (size_t i = 0; i < count; ++i)
        keyed.emplace_back(paths[i].GetLastDirectoryName(), paths[i]);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first.Compare(b.first) < 0; });
    for (size_t i = 0; i < count; ++i)
        paths[i] = keyed[i].second;
}

bool COrvelDirectoryPath::DirectoryExists() const
{
    return !m_path.IsEmpty() && anythingAt(m_path);
}

bool COrvelDirectoryPath::CanDirectoryBeWrittenTo() const
{
    return !m_path.IsEmpty() && _waccess(m_path, W_OK) == 0;
}

const char* COrvelDirectoryPath::GetCreationTime() const
{
    ATLTRACE("Folder creation times are not available on this platform\n");
    return "";
}

int COrvelDirectoryPath::GetNumberOfDaysOld() const
{
    return daysSinceLastAccess(m_path);
}

namespace {

// Calls visit(name, entryPath, info, isLink) for every entry of the folder
// that does not start with '.' and can be stat'ed.
template <typename Visit>
void forEachEntry(const CAtlString& folder, Visit visit)
{
    const CAtlStringA folderText = MakeUTF8StringFromUnicodeString(folder);
    DIR* directory = ::opendir(folderText);
    if (!directory)
        return;
    std::string prefix(folderText);
    if (prefix.empty() || prefix.back() != '/')
        prefix += '/';
    while (struct dirent* entry = ::readdir(directory)) {
        // Besides hidden entries this drops "." and "..", which would otherwise send the recursive
        // listing round in circles.
        if (entry->d_name[0] == '.')
            continue;
        const std::string entryPath = prefix + entry->d_name;
        struct stat info;
        // stat follows links: a link to a folder is reported as a folder, and a link whose target
        // is gone is skipped. The lstat below is what reveals the link itself.
        if (::stat(entryPath.c_str(), &info) != 0)
            continue;
        struct stat linkInfo;
        const bool isLink = ::lstat(entryPath.c_str(), &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode);
        // The name belongs to the directory stream and may be overwritten by the next readdir, so
        // a visitor has to copy what it keeps.
        visit(entry->d_name, info, isLink);
    }
    ::closedir(directory);
}

} // namespace

void COrvelDirectoryPath::FindFilesInDirectory(const CAtlString& pattern, COrvelFilePathArray& files) const
{
    if (!DirectoryExists())
        return;
    const CAtlStringA patternText = MakeUTF8StringFromUnicodeString(pattern);
    forEachEntry(m_path, [&](const char* name, const struct stat& info, bool) {
        // Matching is case-sensitive and covers the name alone. Hits are appended in the order the
        // folder yields them, without sorting and without clearing the caller's array.
        if (!S_ISDIR(info.st_mode) && ::fnmatch(patternText, name, 0) == 0)
            files.Add(CreateFilePath(CAtlString(name)));
    });
}

void COrvelDirectoryPath::ListSubDirectories(const CAtlString& pattern, COrvelDirectoryPathArray& folders,
                                             bool recursive) const
{
    if (!DirectoryExists())
        return;
    // The recursion lives in a separate method so that sorting happens once, over the full result.
    // The order is by last folder name across all levels, and entries already in the array are
    // sorted along.
    listSubDirectories(pattern, folders, recursive);
    SortPaths(folders);
}

void COrvelDirectoryPath::listSubDirectories(const CAtlString& pattern, COrvelDirectoryPathArray& folders,
                                             bool recursive) const
{
    const CAtlStringA patternText = MakeUTF8StringFromUnicodeString(pattern);
    forEachEntry(m_path, [&](const char* name, const struct stat& info, bool isLink) {
        if (!S_ISDIR(info.st_mode))
            return;
        COrvelDirectoryPath child(*this);
        child.AddDirectoryToPath(CAtlString(name));
        // The pattern decides what is listed, not where the search goes: folders that do not match
        // are still searched for matching ones below.
        if (::fnmatch(patternText, name, 0) == 0)
            folders.Add(child);
        // A linked folder may lead out of the tree or back into it.
        if (recursive && !isLink)
            child.listSubDirectories(pattern, folders, recursive);
    });
}

COrvelDirectoryPath COrvelDirectoryPath::GetTempDirectoryPath()
{
    wchar_t buffer[MAX_PATH];
    const DWORD length = GetTempPath(MAX_PATH, buffer);
    // Zero signals failure, and a length of MAX_PATH or more means the text did not fit, so the
    // buffer must not be used in either case.
    if (length == 0 || length >= MAX_PATH)
        return COrvelDirectoryPath();
    return COrvelDirectoryPath(buffer);
}

COrvelDirectoryPath COrvelDirectoryPath::GetTempDirectoryPath(COrvelDirectoryPath* path)
{
    COrvelDirectoryPath folder = GetTempDirectoryPath();
    if (path)
        *path = folder;
    return folder;
}

COrvelDirectoryPath COrvelDirectoryPath::GetORVELDirectoryPath()
{
    COrvelDirectoryPath folder = GetTempDirectoryPath();
    // An empty base must stay empty: adding a name to it would give a folder directly under the
    // root. The methods built on this one repeat the test for the same reason.
    if (!folder.IsEmptyPath())
        folder.AddDirectoryToPath(kMakerFolder);
    return folder;
}

COrvelDirectoryPath COrvelDirectoryPath::GetFoliosetTempDirectoryPath()
{
    COrvelDirectoryPath folder = GetORVELDirectoryPath();
    if (!folder.IsEmptyPath())
        folder.AddDirectoryToPath(CFoliosetEditionHelper::IsFoliosetStudentMode() ? kStudentProductFolder
                                                                                 : kProductFolder);
    return folder;
}

COrvelDirectoryPath COrvelDirectoryPath::GetApplicationTempFileDirectoryPath(const CAtlString& application)
{
    COrvelDirectoryPath folder = GetORVELDirectoryPath();
    if (folder.IsEmptyPath())
        return folder;
    CAtlString name(application);
    // In student mode the product's regular folder name is swapped for the student one, so this
    // path lies under the same folder as GetFoliosetTempDirectoryPath. Other application names
    // pass unchanged.
    if (CFoliosetEditionHelper::IsFoliosetStudentMode() && name.CompareNoCase(kProductFolder) == 0)
        name = kStudentProductFolder;
    folder.AddDirectoryToPath(name);
    folder.AddDirectoryToPath(L"TempFiles");
    return folder;
}

void COrvelDirectoryPath::SetTempFileDirectoryPath(const COrvelDirectoryPath& folder)
{
    const CAtlString text = folder.GetDirectoryPathString();
    std::lock_guard<std::mutex> guard(g_tempFileFolderLock);
    // Copies the characters rather than sharing the string's buffer. Passing an empty folder
    // restores the fallback to the system temp folder.
    g_tempFileFolder.assign(text.GetString(), static_cast<size_t>(text.GetLength()));
}

COrvelDirectoryPath COrvelDirectoryPath::GetTempFileDirectoryPath()
{
    std::wstring folder;
    {
        // The lock covers just the copy; the path is built afterwards from this thread's own
        // string.
        std::lock_guard<std::mutex> guard(g_tempFileFolderLock);
        folder = g_tempFileFolder;
    }
    if (folder.empty())
        return GetTempDirectoryPath();
    return COrvelDirectoryPath(CAtlString(folder.c_str(), static_cast<int>(folder.size())));
}

COrvelFilePath COrvelDirectoryPath::CreateTempFileNameInDirectory(const CAtlString& baseName,
                                                                  const CAtlString& extension) const
{
    CAtlString candidate;
    candidate.Format(L"%s%c%s%s", m_path.GetString(), L'/', baseName.GetString(), extension.GetString());
    // The plain name is tried first, then random numbers until a free one turns up: "report.tmp",
    // then for example "report(51723).tmp". The extension is used as given and must include its
    // dot.
    while (anythingAt(candidate))
        candidate.Format(L"%s%c%s(%d)%s", m_path.GetString(), L'/', baseName.GetString(), freshRandomNumber(),
                         extension.GetString());
    return COrvelFilePath(candidate);
}

COrvelFilePath COrvelDirectoryPath::CreateTempFileNameInDirectory(const COrvelDirectoryPath& folder,
                                                                  const CAtlString& baseName,
                                                                  const CAtlString& extension)
{
    return folder.CreateTempFileNameInDirectory(baseName, extension);
}

COrvelFilePath COrvelDirectoryPath::CreateUniqueFilePath(const COrvelDirectoryPath& folder, const CAtlString& name,
                                                         const CAtlString& extension)
{
    CAtlString ext(extension);
    if (!ext.IsEmpty() && ext[0] != L'.')
        ext.Insert(0, L'.');
    // A folder that does not exist yet holds nothing, so the first
    // candidate is free; the result stays inside that folder.
    COrvelFilePath candidate = folder.CreateFilePath(name + ext);
    // The unnumbered name counts as the first, so a taken "Page.txt" is followed by "Page 2.txt"
    // and "Page 3.txt". The extension may come with or without its dot.
    for (int number = 2; candidate.FileExists(); ++number) {
        CAtlString numbered;
        numbered.Format(L"%s %d%s", name.GetString(), number, ext.GetString());
        candidate = folder.CreateFilePath(numbered);
    }
    return candidate;
}

COrvelDirectoryPath COrvelDirectoryPath::CreateUniqueSubDirectoryPath(const COrvelDirectoryPath& folder,
                                                                      const CAtlString& name)
{
    COrvelDirectoryPath candidate(folder);
    candidate.AddDirectoryToPath(name);
    // Numbers start at 1 here and follow without a space: "Page", "Page1", "Page2". A plain file
    // of that name also counts as taken.
    for (int number = 1; candidate.DirectoryExists(); ++number) {
        CAtlString numbered;
        numbered.Format(L"%s%d", name.GetString(), number);
        // Starts again from the parent each time; otherwise every attempt would nest inside the
        // previous candidate.
        candidate = folder;
        candidate.AddDirectoryToPath(numbered);
    }
    return candidate;
}

COrvelDirectoryPath COrvelDirectoryPath::CreateUniqueSubDirectoryPath(const CAtlString& name) const
{
    return CreateUniqueSubDirectoryPath(*this, name);
}

bool COrvelDirectoryPath::IsValidForCrossPlatform() const
{
    return FilePathIsValidForAllPlatforms(m_path);
}

void COrvelDirectoryPath::MakeValidForCrossPlatform()
{
    FixFilePathInvalidCharacters(m_path);
}
