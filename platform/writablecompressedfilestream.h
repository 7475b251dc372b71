// A write-only stream whose file is stored as one zlib stream: the bytes
// collect in a temporary file and are compressed into the target by Commit,
// which reports the outcome, or else when the last reference is released.
// The target is replaced only when every write succeeded, so a failed save
// leaves the previous file in place, and only when it is a regular file or
// missing: the factory refuses any other target.
#pragma once

#include "IStream.h"
#include "orvelfileutils.h"

class CWritableCompressedFileStream : public CStreamUnknown<IStream>
{
public:
    CWritableCompressedFileStream(const COrvelFilePath& target, LONGLONG offset);
    ~CWritableCompressedFileStream() override;

    bool IsUsable() const { return m_usable; }

    HRESULT Write(const void* bytes, ULONG count, ULONG* written) override;
    HRESULT Commit(DWORD flags) override;

private:
    // True when the target now holds the compressed bytes.
    bool storeCompressed();

    bool m_written = false;
    bool m_failed = false;
    ULONGLONG m_byteCount = 0;
    LONGLONG m_offset = 0;
    COrvelFilePath m_targetPath;
    COrvelFilePath m_tempPath;
    CComPtr<IStream> m_inner;
    bool m_usable = false;
    bool m_committed = false;
    bool m_stored = false;
};
