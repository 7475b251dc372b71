// Minimal streams over a platform file handle: one that only reads, one
// that only writes. Every other stream call answers S_OK and does nothing.
#pragma once

#include "IStream.h"
#include "WinBase.h"

class CFileStreamBase : public IStream
{
public:
    HRESULT QueryInterface(const _GUID&, void** out) override
    {
        if (out)
            *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return static_cast<ULONG>(++m_refCount); }
    ULONG Release() override
    {
        const LONG count = --m_refCount;
        if (count == 0)
            delete this;
        return static_cast<ULONG>(count);
    }
    HRESULT Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override { return S_OK; }
    HRESULT SetSize(ULARGE_INTEGER) override { return S_OK; }
    HRESULT CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override
    {
        return S_OK;
    }
    HRESULT Commit(DWORD) override { return S_OK; }
    HRESULT Revert() override { return S_OK; }
    HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return S_OK; }
    HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return S_OK; }
    HRESULT Stat(STATSTG*, DWORD) override { return S_OK; }
    HRESULT Clone(IStream**) override { return S_OK; }

    // Whether the file opened; a stream whose file did not open reads and
    // writes nothing.
    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr; }

protected:
    ~CFileStreamBase() override
    {
        if (IsOpen())
            CloseHandle(m_handle);
    }

    LONG m_refCount = 1;
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};

class CReadFileStream : public CFileStreamBase
{
public:
    // The file must exist.
    explicit CReadFileStream(const wchar_t* path);
    // S_FALSE for a short read; E_FAIL when the file did not open.
    HRESULT Read(void* buffer, ULONG count, ULONG* read) override;
    HRESULT Write(const void*, ULONG, ULONG*) override { return S_OK; }
};

class CWriteFileStream : public CFileStreamBase
{
public:
    // The file is created when missing.
    explicit CWriteFileStream(const wchar_t* path);
    HRESULT Read(void*, ULONG, ULONG*) override { return S_OK; }
    // E_FAIL when the file did not open.
    HRESULT Write(const void* bytes, ULONG count, ULONG* written) override;
};
