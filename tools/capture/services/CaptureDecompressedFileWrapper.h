// The capture tool's reading of files that may be stored as one zlib
// stream: the inflated copy goes to a temporary "FSKTemp" file.
#pragma once

#include "AtlString.h"
#include "orvelfileutils.h"

namespace capture
{

// True when the source is a zlib stream whose inflated bytes were written
// to the destination; false, with nothing written, for an empty source,
// one that is not such a stream, or one that inflates beyond the
// platform's cap on inflated files.
bool decompressFile(const COrvelFilePath& source, const COrvelFilePath& destination);

class CDecompressedFileWrapper
{
public:
    explicit CDecompressedFileWrapper(const COrvelFilePath& source);
    ~CDecompressedFileWrapper();

    CDecompressedFileWrapper(const CDecompressedFileWrapper&) = delete;
    CDecompressedFileWrapper& operator=(const CDecompressedFileWrapper&) = delete;

    // The file to read: the inflated copy, or the source itself.
    CAtlString GetFileName() const;
    bool IsCompressed() const { return m_compressed; }

private:
    COrvelFilePath m_readablePath;
    bool m_compressed = false;
};

} // namespace capture
