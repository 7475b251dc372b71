// A read-only stream on a file that never holds the file open between
// calls: every read, seek and copy opens the file, works and closes it.
#pragma once

#include "IStream.h"
#include "orvelfileutils.h"

class CReadableStreamOnFile : public CStreamUnknown<IStream>
{
public:
    CReadableStreamOnFile(const COrvelFilePath& path, LONGLONG offset);

    bool IsUsable() const { return m_usable; }

    HRESULT Read(void* buffer, ULONG count, ULONG* read) override;
    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override;
    HRESULT CopyTo(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read,
                   ULARGE_INTEGER* written) override;
    HRESULT Stat(STATSTG* record, DWORD flags) override;
    HRESULT Clone(IStream** out) override;

private:
    // The file opened and placed at the current position, or null.
    FILE* openAtPosition() const;

    LONGLONG m_size = 0;
    LONGLONG m_position = 0;
    COrvelFilePath m_path;
    bool m_usable = false;
};
