// COM-style byte-stream interfaces (ISequentialStream, IStream and the
// memory stream's IStreamOnBuffer) with the records their calls use.
#pragma once

#include "WinTypes.h"
#include "AtlString.h"
#include "AtlTime.h"
#include "ComPtr.h"

#include <boost/shared_array.hpp>

// Two views of the same storage: setting QuadPart sets both halves, and a caller that fills the
// halves must fill both. With the low half first, as on a little-endian machine, a QuadPart of
// 4294967296 reads as LowPart 0 and HighPart 1. HighPart is signed here because it carries the
// sign, so a Seek can move backwards.
typedef union _LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
} LARGE_INTEGER;

typedef union _ULARGE_INTEGER {
    struct {
        DWORD LowPart;
        DWORD HighPart;
    } u;
    ULONGLONG QuadPart;
} ULARGE_INTEGER;

typedef struct tagSTATSTG {
    LPWSTR pwcsName;
    DWORD type;
    ULARGE_INTEGER cbSize;
    _FILETIME mtime;
    _FILETIME ctime;
    _FILETIME atime;
    DWORD grfMode;
    DWORD grfLocksSupported;
    _GUID clsid;
    DWORD grfStateBits;
    DWORD reserved;
} STATSTG;

enum tagSTGTY { STGTY_STORAGE = 1, STGTY_STREAM = 2, STGTY_LOCKBYTES = 3, STGTY_PROPERTY = 4 };
enum tagSTATFLAG { STATFLAG_DEFAULT = 0, STATFLAG_NONAME = 1, STATFLAG_NOOPEN = 2 };
enum tagSTREAM_SEEK { STREAM_SEEK_SET = 0, STREAM_SEEK_CUR = 1, STREAM_SEEK_END = 2 };

extern const _GUID IID_IStream;

class ISequentialStream : public IUnknown
{
public:
    virtual ~ISequentialStream() {}
    virtual HRESULT Read(void* buffer, ULONG count, ULONG* read) = 0;
    virtual HRESULT Write(const void* bytes, ULONG count, ULONG* written) = 0;
};

class IStream : public ISequentialStream
{
public:
    virtual ~IStream() {}
    virtual HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) = 0;
    virtual HRESULT SetSize(ULARGE_INTEGER size) = 0;
    virtual HRESULT CopyTo(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read,
                           ULARGE_INTEGER* written) = 0;
    virtual HRESULT Commit(DWORD flags) = 0;
    virtual HRESULT Revert() = 0;
    virtual HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD type) = 0;
    virtual HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD type) = 0;
    virtual HRESULT Stat(STATSTG* record, DWORD flags) = 0;
    virtual HRESULT Clone(IStream** out) = 0;
};

class IStreamOnBuffer : public IStream
{
public:
    virtual ~IStreamOnBuffer() {}
    virtual LONG GetSize() = 0;
    // The result is a shared array, so the bytes live as long as some holder keeps a copy of it,
    // and nobody frees them by hand.
    virtual boost::shared_array<unsigned char> DetachBufferPointer() = 0;
    virtual CAtlStringA DetachBufferAsString() = 0;
};

// A read-only stream on a file that may be stored as one zlib stream; it
// can tell which case applied.
class ICompressedStream : public IStream
{
public:
    virtual ~ICompressedStream() {}
    virtual bool IsCompressedFile() = 0;
};

// Reference counting and interface queries shared by the streams here:
// a plain count starting at 1; answers IID_IUnknown and IID_IStream only.
// Every stream call a stream does not support answers E_NOTIMPL, so each
// stream overrides only the calls it implements.
template <class Interface>
class CStreamUnknown : public Interface
{
public:
    // These default answers leave their output parameters untouched, so a caller must check the
    // HRESULT before it reads a count, position or record.
    HRESULT Read(void*, ULONG, ULONG*) override { return E_NOTIMPL; }
    HRESULT Write(const void*, ULONG, ULONG*) override { return E_NOTIMPL; }
    HRESULT Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override { return E_NOTIMPL; }
    HRESULT SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
    HRESULT CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override
    {
        return E_NOTIMPL;
    }
    HRESULT Commit(DWORD) override { return E_NOTIMPL; }
    HRESULT Revert() override { return E_NOTIMPL; }
    HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }
    HRESULT Clone(IStream**) override { return E_NOTIMPL; }

    // Success hands the caller a reference of its own, which it must give back with Release. An
    // unknown id clears the output pointer, and a null output pointer is refused before anything
    // is written through it.
    HRESULT QueryInterface(const _GUID& iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        // Both ids get the same IStream pointer, so a stream has one identity whichever of the two
        // is asked for.
        if (iid == IID_IUnknown || iid == IID_IStream) {
            *out = static_cast<IStream*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return static_cast<ULONG>(++m_refCount); }
    // The object deletes itself when the last reference goes, so streams must be created with new
    // and must not be touched after the final Release. The count has no lock or atomic step:
    // references to one stream must not be taken and dropped from several threads at once.
    ULONG Release() override
    {
        // Copied to a local first, because m_refCount no longer exists once the object is deleted
        // and the result is still to be returned.
        LONG count = --m_refCount;
        if (count == 0)
            delete this;
        return static_cast<ULONG>(count);
    }

protected:
    // The initial 1 belongs to whoever creates the stream. A creator that passes it on must not
    // add another reference for itself without also releasing this one.
    LONG m_refCount = 1;
};
