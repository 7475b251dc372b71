/*
 * Carries Windows-shaped file, event, temporary-folder and error calls out through POSIX
 * descriptors. CreateFile and CreateEvent hand out a heap HandleRecord as the handle; the other
 * handle calls turn it back, check its kind and work on its descriptors, until CloseHandle closes
 * these and deletes the record. Wide paths pass through Utf8Text on their way to a system call.
 * CopyFile, and MoveFile between file systems, share fastCopy, which reports its failure in errno.
 * Events are pipes, signalled while they hold a byte.
 */
#include "WinBase.h"
#include "RegularFile.h"
#include "UTFUtils.h"

#include <QDir>
#include <QtGlobal>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cwchar>
#include <mutex>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

// One value for the whole process, shared by its threads. Of the file calls here only CopyFile
// stores into it; after the others it still holds an older code.
DWORD g_dwLastErrCode = 0;

namespace {

enum HandleKind : int32_t { KindEvent = 0, KindFile = 3 };

// What a HANDLE points to. An event uses the two pipe ends and manualReset, a file uses fd alone.
// The lock keeps calls on one handle from mixing.
struct HandleRecord
{
    int32_t kind = KindFile;
    int readFd = -1;
    int writeFd = -1;
    bool manualReset = false;
    int count = 0;
    int fd = -1;
    std::mutex lock;
};

// A wide path converted to UTF-8 for one system call, as makeCAfromWCA32
// converts it (a text that does not encode whole gives an empty one); a
// usual path is held in place, as a file call is often made per file.
class Utf8Text
{
public:
    // Leaves the object invalid for a null text or when the heap gives no memory. A text that does
    // not encode is valid but empty.
    explicit Utf8Text(LPCWSTR text)
    {
        if (!text)
            return;
        int length = MultiByteLength(text);
        if (length < 0)
            length = 0;
        char* target = m_inPlace;
        // The terminator needs a byte too: 255 bytes still fit in place, 256 go to the heap.
        if (static_cast<size_t>(length) >= sizeof m_inPlace) {
            m_onHeap = static_cast<char*>(std::malloc(static_cast<size_t>(length) + 1));
            if (!m_onHeap)
                return;
            target = m_onHeap;
        }
        int written = length > 0 ? WCA32toCA(text, target, length) : 0;
        if (written != length)
            written = 0;
        target[written] = '\0';
        m_text = target;
    }
    ~Utf8Text() { std::free(m_onHeap); }
    // Not copyable: m_text may point into the object's own m_inPlace, and m_onHeap is freed by the
    // destructor.
    Utf8Text(const Utf8Text&) = delete;
    Utf8Text& operator=(const Utf8Text&) = delete;
    bool valid() const { return m_text != nullptr; }
    // Never null, so a call made without asking valid() gets an empty path, which the system
    // refuses.
    const char* c_str() const { return m_text ? m_text : ""; }

private:
    char* m_text = nullptr;
    char* m_onHeap = nullptr;
    char m_inPlace[256];
};

// Screens out both failure values, the null of CreateEvent and the INVALID_HANDLE_VALUE of
// CreateFile. Any other value is taken for a live record, so a handle must not be used after
// CloseHandle.
HandleRecord* recordOf(HANDLE handle)
{
    if (!handle || handle == INVALID_HANDLE_VALUE)
        return nullptr;
    return static_cast<HandleRecord*>(handle);
}

HandleRecord* fileRecordOf(HANDLE handle)
{
    HandleRecord* record = recordOf(handle);
    return record && record->kind == KindFile ? record : nullptr;
}

struct OpenMode
{
    int flags;
    mode_t permissions;
};

// The normal attribute decides before the access is looked at and opens for reading and writing.
// The permissions matter only when open() creates the file, and the process umask still takes bits
// away.
OpenMode openModeFor(DWORD access, DWORD attributes)
{
    if (attributes & FILE_ATTRIBUTE_NORMAL)
        return {O_RDWR, 0666};
    if (access == 8 || access == FILE_ACCESS_READ)
        return {O_RDONLY, 0444};
    if (access == FILE_ACCESS_WRITE)
        return {O_WRONLY, 0222};
    return {O_RDWR, 0666};
}

// O_EXCL makes CREATE_NEW fail on an existing file. A value not listed adds no flag, so the file
// must already exist.
int creationFlagsFor(DWORD creation)
{
    switch (creation) {
    case OPEN_OR_CREATE_FILE:
    case OPEN_ALWAYS:
        return O_CREAT;
    case CREATE_NEW:
        return O_CREAT | O_EXCL;
    case TRUNCATE_EXISTING:
        return O_TRUNC;
    default:
        return 0;
    }
}

// write() may take fewer bytes than asked, so the rest is offered again: of 1000 bytes, 600 may go
// first and 400 next. *written is set on failure too, and errno then still holds the cause.
bool writeAll(int fd, const char* data, size_t count, size_t* written)
{
    size_t done = 0;
    while (done < count) {
        ssize_t n = ::write(fd, data + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *written = done;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    *written = done;
    return true;
}

// Reads and writes in small blocks, for descriptors sendfile cannot serve.
off_t slowCopy(int source, int target, off_t size)
{
    char block[1024];
    off_t total = 0;
    while (total < size) {
        ssize_t n = ::read(source, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        size_t written = 0;
        bool ok = writeAll(target, block, static_cast<size_t>(n), &written);
        // Bytes that got out before a failed write count as well; the caller compares the total
        // with the size it expects.
        total += static_cast<off_t>(written);
        if (!ok)
            break;
    }
    return total;
}

// Copies the whole of source onto target. A target that is the source
// under another name (a link, "./x") is refused before anything is
// truncated. A copy that fails once the target is emptied removes it: a
// file cut short (a full disk) must not pass for the whole one. errno
// tells why a copy failed.
bool fastCopy(const char* source, const char* target)
{
    if (std::strcmp(source, target) == 0)
        return false;
    // Only a regular file is copied: the open of a pipe named as the source
    // would wait for a writer, and what it gave would be no copy of a file.
    struct stat sourceInfo;
    int in = RegularFile::OpenForReading(source, &sourceInfo);
    if (in < 0)
        return false;
    // Opened without O_TRUNC, since the target may turn out to be the source itself. The source's
    // permissions apply only to a newly made target.
    int out = ::open(target, O_WRONLY | O_CREAT | O_CLOEXEC, sourceInfo.st_mode & 07777);
    if (out < 0) {
        ::close(in);
        return false;
    }
    struct stat targetInfo;
    // The order matters: device and inode numbers are compared first, and only a different file is
    // emptied.
    bool ok = ::fstat(out, &targetInfo) == 0
              && !(targetInfo.st_dev == sourceInfo.st_dev && targetInfo.st_ino == sourceInfo.st_ino)
              && ::ftruncate(out, 0) == 0;
    // Remembers that the old content is gone; a failure before this point must leave the target in
    // place.
    const bool emptied = ok;
    int error = ok ? 0 : errno;
    if (ok) {
        const off_t size = sourceInfo.st_size;
        off_t total = 0;
        // Cleared so that a source ending early, which sets no error, can be told from a real
        // failure below and becomes EIO.
        errno = 0;
        while (total < size) {
            // One call may send less than asked, so the loop asks for the remainder. With a null
            // offset the source descriptor's own position moves along.
            ssize_t n = ::sendfile(out, in, nullptr, static_cast<size_t>(size - total));
            if (n < 0 && errno == EINTR)
                continue;
            // Falling back is right only while nothing has been sent, as slowCopy counts from
            // zero.
            if (n < 0 && errno == EINVAL && total == 0) {
                total = slowCopy(in, out, size);
                break;
            }
            if (n <= 0)
                break;
            total += n;
        }
        ok = total == size;
        // The source ending early sets no errno.
        error = ok ? 0 : (errno != 0 ? errno : EIO);
    }
    ::close(in);
    // Some file systems report a failed write only at close, so a failing close spoils an
    // otherwise complete copy.
    if (::close(out) != 0 && ok) {
        error = errno;
        ok = false;
    }
    if (!ok && emptied)
        ::unlink(target);
    // Restored last, because close() and unlink() may have changed it and CopyFile reads it.
    errno = error;
    return ok;
}

// The Windows error of a failed copy, from its errno.
DWORD copyErrorOf(int error)
{
    // A spent quota counts as a full disk. Causes not listed, such as the EIO of a source that
    // ended early, become a write fault.
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
        return ERROR_ACCESS_DENIED;
    default:
        return ERROR_WRITE_FAULT;
    }
}

// Builds the user's folder name with a closing slash, without creating it: "/tmp" and login
// "user1" give "/tmp/user1/". Empty when the user has no entry or name.
std::wstring userTempFolder()
{
    struct passwd entry;
    struct passwd* found = nullptr;
    // The name in the entry points into this buffer, so it must live until the name has been
    // decoded.
    char scratch[4096];
    if (::getpwuid_r(::getuid(), &entry, scratch, sizeof scratch, &found) != 0 || !found
        || !found->pw_name || !*found->pw_name)
        return std::wstring();
    wchar_t* name = makeWCA32fromCA(found->pw_name);
    // Under the user's own temporary path (TMPDIR), as Unix programs keep theirs.
    std::wstring path = QDir::cleanPath(QDir::tempPath()).toStdWString();
    // cleanPath drops a closing slash except for the root, which must not get a second one.
    if (path.empty() || path.back() != L'/')
        path += L'/';
    if (name)
        path += name;
    std::free(name);
    return path + L"/";
}

} // namespace

// Failure gives INVALID_HANDLE_VALUE, not null. The caller owns the handle and ends it with
// CloseHandle. O_CLOEXEC keeps the descriptor out of programs started later.
HANDLE CreateFile(LPCWSTR path, DWORD access, DWORD /*share*/, LPSECURITY_ATTRIBUTES /*security*/,
                  DWORD creation, DWORD attributes, HANDLE /*templateFile*/)
{
    Utf8Text name(path);
    if (!name.valid())
        return INVALID_HANDLE_VALUE;
    const OpenMode mode = openModeFor(access, attributes);
    // The permissions go to open() itself, so an existing file keeps its own.
    int fd = ::open(name.c_str(), mode.flags | creationFlagsFor(creation) | O_CLOEXEC, mode.permissions);
    if (fd < 0)
        return INVALID_HANDLE_VALUE;
    HandleRecord* record = new HandleRecord;
    record->kind = KindFile;
    record->fd = fd;
    return record;
}

// Reads on until count bytes have come or the file ends. The end is no failure: the call returns
// TRUE with *read below count, or 0. After an error *read still tells what arrived before it.
BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD count, DWORD* read, LPOVERLAPPED /*overlapped*/)
{
    HandleRecord* record = fileRecordOf(handle);
    if (!record)
        return FALSE;
    // Held over the whole loop, so another thread's read, write or seek on this handle cannot move
    // the position midway.
    std::lock_guard<std::mutex> guard(record->lock);
    char* target = static_cast<char*>(buffer);
    DWORD total = 0;
    bool failed = false;
    while (total < count) {
        ssize_t n = ::read(record->fd, target + total, count - total);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            failed = true;
        if (n <= 0)
            break;
        total += static_cast<DWORD>(n);
    }
    if (read)
        *read = total;
    return failed ? FALSE : TRUE;
}

// Returns TRUE only when every byte was written; otherwise *written tells how many were.
BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD count, DWORD* written, LPOVERLAPPED /*overlapped*/)
{
    HandleRecord* record = fileRecordOf(handle);
    if (!record)
        return FALSE;
    std::lock_guard<std::mutex> guard(record->lock);
    size_t done = 0;
    bool ok = writeAll(record->fd, static_cast<const char*>(buffer), count, &done);
    if (written)
        *written = static_cast<DWORD>(done);
    return ok ? TRUE : FALSE;
}

DWORD SetFilePointer(HANDLE handle, LONG offset, LONG* /*high*/, DWORD method)
{
    HandleRecord* record = fileRecordOf(handle);
    if (!record)
        return INVALID_SET_FILE_POINTER;
    int whence;
    switch (method) {
    case FILE_BEGIN: whence = SEEK_SET; break;
    case FILE_CURRENT: whence = SEEK_CUR; break;
    case FILE_END: whence = SEEK_END; break;
    default: return 0;
    }
    // The position belongs to the descriptor, so the seek waits for a read or write in progress on
    // this handle.
    std::lock_guard<std::mutex> guard(record->lock);
    off_t position = ::lseek(record->fd, offset, whence);
    return position < 0 ? INVALID_SET_FILE_POINTER : static_cast<DWORD>(position);
}

// 0 stands alike for an empty file, a handle that is no file and a failed fstat().
DWORD GetFileSize(HANDLE handle, DWORD* /*high*/)
{
    HandleRecord* record = fileRecordOf(handle);
    if (!record)
        return 0;
    std::lock_guard<std::mutex> guard(record->lock);
    struct stat info;
    if (::fstat(record->fd, &info) != 0)
        return 0;
    return static_cast<DWORD>(info.st_size);
}

// Call it once for each handle, when no other thread uses it any more. The record goes even if
// close() reports a failure.
BOOL CloseHandle(HANDLE handle)
{
    HandleRecord* record = recordOf(handle);
    if (!record)
        return FALSE;
    // The inner block releases the lock before the record is deleted; a mutex must not be
    // destroyed while held.
    bool ok = true;
    {
        std::lock_guard<std::mutex> guard(record->lock);
        if (record->kind == KindEvent) {
            ::close(record->readFd);
            ::close(record->writeFd);
        } else if (record->kind == KindFile) {
            ok = ::close(record->fd) == 0;
        }
    }
    delete record;
    return ok ? TRUE : FALSE;
}

// Takes a plain descriptor, not a HANDLE, and gives -1 on failure.
long filelength(int fd)
{
    struct stat info;
    if (::fstat(fd, &info) != 0)
        return -1;
    return static_cast<long>(info.st_size);
}

// Only a copy that was tried and failed sets the last error; the refusals before it leave the old
// code standing.
BOOL CopyFile(LPCWSTR source, LPCWSTR target, BOOL failIfExists)
{
    if (!source || !target || std::wcscmp(source, target) == 0)
        return FALSE;
    if (failIfExists && PathFileExists(target))
        return FALSE;
    Utf8Text from(source), to(target);
    if (fastCopy(from.c_str(), to.c_str()))
        return TRUE;
    SetLastError(copyErrorOf(errno));
    return FALSE;
}

// rename() replaces an existing target in one step. It cannot cross file systems and then reports
// EXDEV, the one error that leads to copying instead. That path serves regular files only, as
// fastCopy does.
BOOL MoveFile(LPCWSTR source, LPCWSTR target)
{
    if (!source || !target)
        return FALSE;
    if (std::wcscmp(source, target) == 0)
        return TRUE;
    Utf8Text from(source), to(target);
    if (::rename(from.c_str(), to.c_str()) == 0)
        return TRUE;
    if (errno != EXDEV)
        return FALSE;
    // The source is removed only after a complete copy, so a failure leaves it where it was.
    if (!fastCopy(from.c_str(), to.c_str()))
        return FALSE;
    ::unlink(from.c_str());
    return TRUE;
}

// Removes a symbolic link itself, not the file it points to.
BOOL DeleteFile(LPCWSTR path)
{
    Utf8Text name(path);
    return name.valid() && ::unlink(name.c_str()) == 0 ? TRUE : FALSE;
}

// Makes one level only: the parent must exist, and a folder already there gives FALSE.
BOOL CreateDirectory(LPCWSTR path, LPSECURITY_ATTRIBUTES /*security*/)
{
    Utf8Text name(path);
    return name.valid() && ::mkdir(name.c_str(), 0777) == 0 ? TRUE : FALSE;
}

// The folder must be empty, or rmdir() fails.
BOOL RemoveDirectory(LPCWSTR path)
{
    Utf8Text name(path);
    return name.valid() && ::rmdir(name.c_str()) == 0 ? TRUE : FALSE;
}

DWORD GetFileAttributes(LPCWSTR path)
{
    Utf8Text name(path);
    struct stat info;
    if (!name.valid() || ::stat(name.c_str(), &info) != 0)
        return INVALID_FILE_ATTRIBUTES;
    const bool directory = S_ISDIR(info.st_mode);
    // Read-only means that owner, group and others all lack write permission: 0444 is read-only,
    // 0644 is normal.
    if (info.st_mode & 0222)
        return directory ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    return directory ? (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY) : FILE_ATTRIBUTE_READONLY;
}

// Only the normal attribute gives write permission back; the read-only bit
// takes all of it away. Everything else is left as it is.
BOOL SetFileAttributes(LPCWSTR path, DWORD attributes)
{
    Utf8Text name(path);
    struct stat info;
    if (!name.valid() || ::stat(name.c_str(), &info) != 0)
        return FALSE;
    // Mode 0444 with the normal attribute becomes 0664, and 0644 with the read-only bit becomes
    // 0444. A file already in the wanted state returns TRUE without a chmod().
    const mode_t mode = info.st_mode & 07777;
    const bool writable = (mode & 0222) != 0;
    mode_t wanted;
    if (attributes == FILE_ATTRIBUTE_NORMAL && !writable)
        wanted = mode | 0220;
    else if ((attributes & FILE_ATTRIBUTE_READONLY) && writable)
        wanted = mode & ~static_cast<mode_t>(0222);
    else
        return TRUE;
    return ::chmod(name.c_str(), wanted) == 0 ? TRUE : FALSE;
}

// Links are followed, so a link whose target is gone counts as not existing.
BOOL PathFileExists(LPCWSTR path)
{
    Utf8Text name(path);
    return name.valid() && ::access(name.c_str(), F_OK) == 0 ? TRUE : FALSE;
}

BOOL PathIsDirectory(LPCWSTR path)
{
    Utf8Text name(path);
    struct stat info;
    return name.valid() && ::stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? TRUE : FALSE;
}

// Looks at the owner's execute bit, not at whether this process may run the file.
BOOL PathIsExe(LPCWSTR path)
{
    Utf8Text name(path);
    struct stat info;
    return name.valid() && ::stat(name.c_str(), &info) == 0 && (info.st_mode & S_IXUSR) ? TRUE : FALSE;
}

FILE* _tfopen(LPCWSTR path, LPCWSTR mode)
{
    Utf8Text name(path), how(mode);
    if (!name.valid() || !how.valid())
        return nullptr;
    return std::fopen(name.c_str(), how.c_str());
}

// Returns 0 or -1 as access() does; a null path becomes an empty one and gives -1.
int _waccess(LPCWSTR path, int mode)
{
    Utf8Text name(path);
    return ::access(name.c_str(), mode);
}

// Creates the folder for its owner alone, or accepts one that is already there if it is a real
// folder of this user. Trying mkdir() first leaves no gap between looking and creating.
BOOL EnsurePrivateTempFolder(const char* utf8Path)
{
    if (!utf8Path || !*utf8Path)
        return FALSE;
    if (::mkdir(utf8Path, 0700) == 0)
        return TRUE;
    // Kept because lstat() may overwrite errno before the warning uses it.
    const int error = errno;
    struct stat info;
    if (error != EEXIST || ::lstat(utf8Path, &info) != 0) {
        qWarning("Cannot create the temporary folder %s: %s", utf8Path, std::strerror(error));
        return FALSE;
    }
    if (S_ISLNK(info.st_mode)) {
        qWarning("Refusing the temporary folder %s: it is a symbolic link", utf8Path);
        return FALSE;
    }
    if (!S_ISDIR(info.st_mode)) {
        qWarning("Refusing the temporary folder %s: it is not a folder", utf8Path);
        return FALSE;
    }
    // The parent may be shared by several users, so somebody else may have made a folder of this
    // name first.
    if (info.st_uid != ::geteuid()) {
        qWarning("Refusing the temporary folder %s: it belongs to another user", utf8Path);
        return FALSE;
    }
    return TRUE;
}

// Returns the length without the terminator, or 0 on failure. "/tmp/user1/" has 11 characters: a
// size of 11 gives 11 and writes nothing, a size of 12 is filled. The folder is created or checked
// only when the buffer is large enough.
DWORD GetTempPath(DWORD size, LPWSTR buffer)
{
    const std::wstring path = userTempFolder();
    if (path.empty())
        return 0;
    const DWORD length = static_cast<DWORD>(path.size());
    if (size <= length || !buffer)
        return length;
    // Without its closing slash: lstat() of "link/" would follow the link.
    Utf8Text name(path.substr(0, path.size() - 1).c_str());
    if (!EnsurePrivateTempFolder(name.c_str()))
        return 0;
    std::wmemcpy(buffer, path.c_str(), path.size() + 1);
    return length;
}

// Joins folder, up to three characters of the prefix and a decimal number, counting up from unique
// while names are taken. "/tmp", "abcd" and 7 try "/tmp/abc7", then "/tmp/abc8". The empty file
// made for the name stays, and the caller must remove it.
UINT GetTempFileName(LPCWSTR folder, LPCWSTR prefix, UINT unique, LPWSTR name)
{
    if (!folder || !name)
        return 0;
    std::wstring stem = folder;
    if (stem.empty() || stem.back() != L'/')
        stem += L'/';
    if (prefix)
        stem.append(prefix, std::min<size_t>(std::wcslen(prefix), 3));
    // The name is taken by creating the file exclusively, so no other
    // process can slip in between choosing a name and using it.
    const UINT kMaxTries = 65536;
    for (UINT tries = 0; tries < kMaxTries; ++tries, ++unique) {
        wchar_t candidate[MAX_PATH];
        // %ls is the standard form for wide text. A path that does not fit in MAX_PATH gives a
        // negative result, so name needs at most MAX_PATH characters.
        int written = std::swprintf(candidate, MAX_PATH, L"%ls%u", stem.c_str(), unique);
        if (written < 0)
            return 0;
        Utf8Text path(candidate);
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            std::wmemcpy(name, candidate, static_cast<size_t>(written) + 1);
            return unique;
        }
        // Only a taken name is worth another number; a missing folder or lacking permission would
        // fail for each one.
        if (errno != EEXIST)
            return 0;
    }
    return 0;
}

// On entry *size is the room in characters, on success the length with the terminator: "user1"
// needs 6 and sets 6. A short buffer gives FALSE and leaves *size alone. Without LOGNAME the name
// is empty and the call still succeeds.
BOOL GetUserName(LPWSTR buffer, DWORD* size)
{
    if (!size)
        return FALSE;
    const char* login = std::getenv("LOGNAME");
    wchar_t* decoded = makeWCA32fromCA(login ? login : "");
    const size_t length = decoded ? std::wcslen(decoded) : 0;
    BOOL ok = FALSE;
    if (length < *size && buffer) {
        std::wmemcpy(buffer, decoded ? decoded : L"", length + 1);
        *size = static_cast<DWORD>(length + 1);
        ok = TRUE;
    }
    std::free(decoded);
    return ok;
}

DWORD GetLastError()
{
    return g_dwLastErrCode;
}

void SetLastError(DWORD code)
{
    g_dwLastErrCode = code;
}

HRESULT GetLastErrorAsHRESULT()
{
    return HRESULT_FROM_WIN32(static_cast<LONG>(GetLastError()));
}

// Turns an errno into a storage result, treating a full disk and a spent quota alike, as
// copyErrorOf does.
HRESULT WriteErrorAsHRESULT(int error)
{
    return error == ENOSPC || error == EDQUOT ? STG_E_MEDIUMFULL : STG_E_WRITEFAULT;
}

// Recognises the value WriteErrorAsHRESULT gives when room runs out.
bool IsNoRoomResult(HRESULT result)
{
    return result == STG_E_MEDIUMFULL;
}

// This group uses the C heap, so its blocks and those of malloc() may be released by either side's
// free call.
void* CoTaskMemAlloc(size_t size)
{
    return std::malloc(size);
}

// When there is no memory for the new size the result is null and the old block stays valid, still
// owned by the caller.
void* CoTaskMemRealloc(void* block, size_t size)
{
    return std::realloc(block, size);
}

void CoTaskMemFree(void* block)
{
    std::free(block);
}

// The out pointer is not written, so a caller must look at the result before using it. The same
// holds for StgOpenStorage.
HRESULT StgCreateDocfile(LPCWSTR, DWORD, DWORD, IStorage**)
{
    return E_NOTIMPL;
}

HRESULT StgOpenStorage(LPCWSTR, IStorage*, DWORD, WCHAR**, DWORD, IStorage**)
{
    return E_NOTIMPL;
}

HRESULT StgIsStorageFile(LPCWSTR)
{
    return E_NOTIMPL;
}

HGLOBAL GlobalAlloc(UINT, size_t)
{
    return nullptr;
}

LPVOID GlobalLock(HGLOBAL)
{
    return nullptr;
}

BOOL GlobalUnlock(HGLOBAL)
{
    return FALSE;
}

HGLOBAL GlobalFree(HGLOBAL)
{
    return nullptr;
}

size_t GlobalSize(HGLOBAL)
{
    return 0;
}

UINT GlobalFlags(HGLOBAL)
{
    return 0;
}

// Failure gives null, unlike CreateFile. The name is ignored, so two events of one name are
// separate.
HANDLE CreateEvent(LPSECURITY_ATTRIBUTES /*security*/, BOOL manualReset, BOOL initialState, LPCWSTR /*name*/)
{
    int ends[2];
    // Both ends are non-blocking: a signalled event whose pipe is full
    // stays signalled instead of blocking the setter.
    if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0)
        return nullptr;
    HandleRecord* record = new HandleRecord;
    record->kind = KindEvent;
    record->readFd = ends[0];
    record->writeFd = ends[1];
    record->manualReset = manualReset != FALSE;
    // SetEvent takes the record's lock itself, so it must not be held here.
    if (initialState)
        SetEvent(record);
    return record;
}

// Puts one byte into the pipe. A full pipe reports EAGAIN, which counts as success because the
// event is signalled already.
BOOL SetEvent(HANDLE event)
{
    HandleRecord* record = recordOf(event);
    if (!record || record->kind != KindEvent)
        return FALSE;
    std::lock_guard<std::mutex> guard(record->lock);
    ssize_t n;
    do {
        n = ::write(record->writeFd, "1", 1);
    } while (n < 0 && errno == EINTR);
    return n == 1 || (n < 0 && errno == EAGAIN) ? TRUE : FALSE;
}

namespace {

// Ends when an empty pipe reports EAGAIN, so it relies on the read end being non-blocking;
// otherwise it would hang here.
void drainPipe(int fd)
{
    char scratch[256];
    for (;;) {
        ssize_t n = ::read(fd, scratch, sizeof scratch);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
    }
}

} // namespace

// Removes all waiting bytes, since several SetEvent calls may have left more than one.
BOOL ResetEvent(HANDLE event)
{
    HandleRecord* record = recordOf(event);
    if (!record || record->kind != KindEvent)
        return FALSE;
    std::lock_guard<std::mutex> guard(record->lock);
    drainPipe(record->readFd);
    return TRUE;
}

// Waits for events only; a file handle gives WAIT_FAILED.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    HandleRecord* record = recordOf(handle);
    if (!record || record->kind != KindEvent)
        return WAIT_FAILED;
    // poll() takes an int with -1 for no limit, so larger values are held at INT_MAX instead of
    // turning negative.
    const int timeout = milliseconds == INFINITE ? -1
                        : milliseconds > static_cast<DWORD>(INT_MAX) ? INT_MAX
                                                                      : static_cast<int>(milliseconds);
    for (;;) {
        struct pollfd entry = {record->readFd, POLLIN, 0};
        // Polled without the record's lock: SetEvent needs that lock to write the byte this call
        // is waiting for.
        int ready = ::poll(&entry, 1, timeout);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return WAIT_FAILED;
        if (ready == 0)
            return WAIT_TIMEOUT;
        // The byte stays in the pipe, so every waiter gets through until ResetEvent empties it.
        if (record->manualReset)
            return WAIT_OBJECT_0;
        // Several waiters may wake for one signal. The lock lets one of them take the byte and
        // drain the rest, so signals set before that count as one; the others find the pipe empty
        // and poll again.
        std::lock_guard<std::mutex> guard(record->lock);
        char byte;
        if (::read(record->readFd, &byte, 1) == 1) {
            drainPipe(record->readFd);
            return WAIT_OBJECT_0;
        }
    }
}
