// A stream on a file created (or emptied) when the stream is made and kept
// open until the last reference is released.
#pragma once

#include "IStream.h"
#include "orvelfileutils.h"

#include <cstdio>

class CWritableFileStream : public CStreamUnknown<IStream>
{
public:
    CWritableFileStream(const COrvelFilePath& path, LONGLONG offset);
    ~CWritableFileStream() override;

    bool IsUsable() const { return m_usable; }

    HRESULT Read(void* buffer, ULONG count, ULONG* read) override;
    HRESULT Write(const void* bytes, ULONG count, ULONG* written) override;
    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override;
    HRESULT SetSize(ULARGE_INTEGER size) override;
    HRESULT CopyTo(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read,
                   ULARGE_INTEGER* written) override;
    HRESULT Commit(DWORD flags) override;
    HRESULT Revert() override;
    HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD type) override;
    HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD type) override;
    HRESULT Stat(STATSTG* record, DWORD flags) override;
    HRESULT Clone(IStream** out) override;

private:
    FILE* m_file = nullptr;
    COrvelFilePath m_path;
    LONGLONG m_position = 0;
    bool m_usable = false;
};
