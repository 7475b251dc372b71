// A read-only stream on a file that may be stored as one zlib stream: a
// compressed file is inflated into a temporary copy once, at construction,
// and the copy is read; any other file is read as it is.
#pragma once

#include "IStream.h"
#include "orvelfileutils.h"

#include <memory>

class CDecompressedFileWrapper;

class CReadableCompressedStreamOnFile : public CStreamUnknown<ICompressedStream>
{
public:
    explicit CReadableCompressedStreamOnFile(const COrvelFilePath& path);
    CReadableCompressedStreamOnFile(const COrvelFilePath& path, LARGE_INTEGER offset);
    ~CReadableCompressedStreamOnFile() override;

    bool IsReady() const { return m_ready; }

    HRESULT Read(void* buffer, ULONG count, ULONG* read) override;
    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override;
    HRESULT CopyTo(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read,
                   ULARGE_INTEGER* written) override;
    HRESULT Stat(STATSTG* record, DWORD flags) override;
    // A new stream on the same file from the start offset, with its own copy.
    HRESULT Clone(IStream** out) override;
    bool IsCompressedFile() override { return m_compressed; }

private:
    void InitializeStream(const COrvelFilePath& path, LARGE_INTEGER offset);

    LARGE_INTEGER m_offset;
    bool m_compressed = false;
    COrvelFilePath m_path;
    // Declared after the wrapper so that it is released first: the file it
    // reads must be closed before the wrapper deletes the temporary copy.
    std::shared_ptr<CDecompressedFileWrapper> m_wrapper;
    CComPtr<IStream> m_stream;
    bool m_ready = false;
};
