// A stream on a file created (or emptied) when the stream is made and kept
// open until Commit or the release of the last reference. Commit flushes
// and closes the file and reports whether every byte reached it; the
// stream is finished afterwards.
#pragma once

#include "IStream.h"
#include "orvelfileutils.h"

#include <cstdio>
#include <memory>

class CWritableFileStream : public CStreamUnknown<IStream>
{
public:
    CWritableFileStream(const COrvelFilePath& path, LONGLONG offset);
    ~CWritableFileStream() override;

    bool IsUsable() const { return m_usable; }

    HRESULT Read(void* buffer, ULONG count, ULONG* read) override;
    HRESULT Write(const void* bytes, ULONG count, ULONG* written) override;
    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override;
    HRESULT Commit(DWORD flags) override;

private:
    // The file's buffer; it outlives the file, which is closed first.
    // Left unfilled: most files written through it are small.
    std::unique_ptr<char[]> m_buffer;
    FILE* m_file = nullptr;
    COrvelFilePath m_path;
    LONGLONG m_position = 0;
    bool m_usable = false;
    int m_error = 0; // of the first write that failed
};
