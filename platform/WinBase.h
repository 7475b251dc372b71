// Windows-shaped file, handle, temp-folder, error and event functions on
// POSIX. Path arguments are wide C strings handed to the system as UTF-8.
#pragma once

#include "WinTypes.h"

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

struct IStorage;

// Handle-based file access.
HANDLE CreateFile(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                  DWORD creation, DWORD attributes, HANDLE templateFile);
BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD count, DWORD* read, LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD count, DWORD* written, LPOVERLAPPED overlapped);
DWORD SetFilePointer(HANDLE handle, LONG offset, LONG* high, DWORD method);
DWORD GetFileSize(HANDLE handle, DWORD* high);
BOOL CloseHandle(HANDLE handle);
long filelength(int fd);

// Whole-file operations.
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
DWORD GetLastError();
void SetLastError(DWORD code);
HRESULT GetLastErrorAsHRESULT();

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
