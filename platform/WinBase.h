// Windows-shaped file, handle, temp-folder, error and event functions on
// POSIX. Path arguments are wide C strings handed to the system as UTF-8.
#pragma once

#include "WinTypes.h"
#include "ComPtr.h"

#include <cstdio>
#include <cstring>
#include <cstdint>

typedef void* HANDLE;
typedef void* HGLOBAL;

#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)))
#define INVALID_SET_FILE_POINTER (static_cast<DWORD>(0xFFFFFFFFu))
#define INVALID_FILE_ATTRIBUTES (static_cast<DWORD>(0xFFFFFFFFu))

#ifndef MAX_PATH
#define MAX_PATH 260
#endif

// File attributes as this layer reports them.
#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u

// Access values of CreateFile: the numbers callers pass for reading and
// for writing.
#define FILE_ACCESS_READ 19u
#define FILE_ACCESS_WRITE 20u

// Creation values of CreateFile.
#define OPEN_OR_CREATE_FILE 0u
#define CREATE_NEW 1u
#define OPEN_ALWAYS 2u
#define OPEN_EXISTING 3u
#define TRUNCATE_EXISTING 4u

// Seek methods of SetFilePointer.
#define FILE_BEGIN 0u
#define FILE_CURRENT 1u
#define FILE_END 2u

// Results of WaitForSingleObject.
#define WAIT_OBJECT_0 0u
#define WAIT_TIMEOUT 258u
#define WAIT_FAILED 0xFFFFFFFFu
#define INFINITE 0xFFFFFFFFu

struct SECURITY_ATTRIBUTES
{
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

struct OVERLAPPED;
typedef OVERLAPPED* LPOVERLAPPED;

class IStream;
struct tagSTATSTG;
struct _FILETIME;
class IEnumSTATSTG;
typedef WCHAR** SNB;

// A compound-file storage: named streams and sub-storages. No class of the
// platform implements it; the storage functions below answer E_NOTIMPL.
class IStorage : public IUnknown
{
public:
    virtual ~IStorage() {}
    virtual HRESULT CreateStream(const OLECHAR* name, DWORD mode, DWORD reserved1,
                                 DWORD reserved2, IStream** out) = 0;
    virtual HRESULT OpenStream(const OLECHAR* name, void* reserved1, DWORD mode,
                               DWORD reserved2, IStream** out) = 0;
    virtual HRESULT CreateStorage(const OLECHAR* name, DWORD mode, DWORD reserved1,
                                  DWORD reserved2, IStorage** out) = 0;
    virtual HRESULT OpenStorage(const OLECHAR* name, IStorage* priority, DWORD mode,
                                SNB exclude, DWORD reserved, IStorage** out) = 0;
    virtual HRESULT CopyTo(DWORD excludedIidCount, const IID* excludedIids, SNB excludedNames,
                           IStorage* target) = 0;
    virtual HRESULT MoveElementTo(const OLECHAR* name, IStorage* target, const OLECHAR* newName,
                                  DWORD flags) = 0;
    virtual HRESULT Commit(DWORD flags) = 0;
    virtual HRESULT Revert() = 0;
    virtual HRESULT EnumElements(DWORD reserved1, void* reserved2, DWORD reserved3,
                                 IEnumSTATSTG** out) = 0;
    virtual HRESULT DestroyElement(const OLECHAR* name) = 0;
    virtual HRESULT RenameElement(const OLECHAR* oldName, const OLECHAR* newName) = 0;
    virtual HRESULT SetElementTimes(const OLECHAR* name, const _FILETIME* created,
                                    const _FILETIME* accessed, const _FILETIME* modified) = 0;
    virtual HRESULT SetClass(REFIID clsid) = 0;
    virtual HRESULT SetStateBits(DWORD bits, DWORD mask) = 0;
    virtual HRESULT Stat(tagSTATSTG* record, DWORD flags) = 0;
};

// Open modes and results of the storage functions.
#define STGM_READ 0x00000000u
#define STGM_READWRITE 0x00000002u
#define STGM_SHARE_DENY_NONE 0x00000040u
#define STGM_SHARE_DENY_WRITE 0x00000020u
#define STGM_SHARE_EXCLUSIVE 0x00000010u
#define STGM_CREATE 0x00001000u
#define STGM_DIRECT_SWMR 0x00400000u
#define STGM_DELETEONRELEASE 0x04000000u
#define STG_E_FILENOTFOUND static_cast<HRESULT>(0x80030002u)
#define STG_E_ACCESSDENIED static_cast<HRESULT>(0x80030005u)
#define STG_E_WRITEFAULT static_cast<HRESULT>(0x8003001Du)
#define STG_E_READFAULT static_cast<HRESULT>(0x8003001Eu)
#define STG_E_LOCKVIOLATION static_cast<HRESULT>(0x80030021u)
#define STG_E_MEDIUMFULL static_cast<HRESULT>(0x80030070u)
#define REGDB_E_CLASSNOTREG static_cast<HRESULT>(0x80040154u)

// Handle-based file access.
HANDLE CreateFile(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                  DWORD creation, DWORD attributes, HANDLE templateFile);
BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD count, DWORD* read, LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD count, DWORD* written, LPOVERLAPPED overlapped);
DWORD SetFilePointer(HANDLE handle, LONG offset, LONG* high, DWORD method);
DWORD GetFileSize(HANDLE handle, DWORD* high);
BOOL CloseHandle(HANDLE handle);
long filelength(int fd);

// Whole-file operations. A failed copy leaves no target cut short, and
// GetLastError tells why it failed (ERROR_DISK_FULL for a full disk).
BOOL CopyFile(LPCWSTR source, LPCWSTR target, BOOL failIfExists);
BOOL MoveFile(LPCWSTR source, LPCWSTR target);
BOOL DeleteFile(LPCWSTR path);
BOOL CreateDirectory(LPCWSTR path, LPSECURITY_ATTRIBUTES security);
BOOL RemoveDirectory(LPCWSTR path);
DWORD GetFileAttributes(LPCWSTR path);
BOOL SetFileAttributes(LPCWSTR path, DWORD attributes);
BOOL PathFileExists(LPCWSTR path);
BOOL PathIsDirectory(LPCWSTR path);
BOOL PathIsExe(LPCWSTR path);
FILE* _tfopen(LPCWSTR path, LPCWSTR mode);
int _waccess(LPCWSTR path, int mode);

// The per-user temp folder "<temporary path>/<login>/" (TMPDIR, else /tmp) and exclusively created temp files.
DWORD GetTempPath(DWORD size, LPWSTR buffer);
UINT GetTempFileName(LPCWSTR folder, LPCWSTR prefix, UINT unique, LPWSTR name);
// Makes sure a private temp folder exists: created 0700 when missing;
// refused when it is a symlink, not a folder or owned by another user.
BOOL EnsurePrivateTempFolder(const char* utf8Path);

// Process and error state.
BOOL GetUserName(LPWSTR buffer, DWORD* size);
extern DWORD g_dwLastErrCode;
// The Windows codes GetLastError answers after a failed CopyFile.
const DWORD ERROR_FILE_NOT_FOUND = 2;
const DWORD ERROR_ACCESS_DENIED = 5;
const DWORD ERROR_WRITE_FAULT = 29;
const DWORD ERROR_DISK_FULL = 112;
DWORD GetLastError();
void SetLastError(DWORD code);
HRESULT GetLastErrorAsHRESULT();
// A failed write's errno as the result that tells its cause: STG_E_MEDIUMFULL
// for a full disk (or quota), STG_E_WRITEFAULT for any other.
HRESULT WriteErrorAsHRESULT(int error);
// Whether a failed write's result says that the disk had no room.
bool IsNoRoomResult(HRESULT result);

// Memory and storage stubs.
void* CoTaskMemAlloc(size_t size);
void* CoTaskMemRealloc(void* block, size_t size);
void CoTaskMemFree(void* block);
inline void ZeroMemory(void* block, size_t size)
{
    std::memset(block, 0, size);
}
HRESULT StgCreateDocfile(LPCWSTR name, DWORD mode, DWORD reserved, IStorage** storage);
HRESULT StgOpenStorage(LPCWSTR name, IStorage* priority, DWORD mode, WCHAR** exclude,
                       DWORD reserved, IStorage** storage);
HRESULT StgIsStorageFile(LPCWSTR name);
HGLOBAL GlobalAlloc(UINT flags, size_t size);
LPVOID GlobalLock(HGLOBAL memory);
BOOL GlobalUnlock(HGLOBAL memory);
HGLOBAL GlobalFree(HGLOBAL memory);
size_t GlobalSize(HGLOBAL memory);
UINT GlobalFlags(HGLOBAL memory);

// Pipe-based events.
HANDLE CreateEvent(LPSECURITY_ATTRIBUTES security, BOOL manualReset, BOOL initialState, LPCWSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
