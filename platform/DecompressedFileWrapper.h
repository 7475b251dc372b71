// Files stored as one zlib stream: whole-file compression and inflation, and
// a wrapper that lets a reader open a file that may or may not be compressed.
#pragma once

#include "AtlString.h"
#include "orvelfileutils.h"

#include <zlib.h>

// Inflated files beyond this size are refused: a small page file could
// otherwise fill the disk (a zip bomb).
const unsigned long long kMaxDecompressedFileSize = 1024ull * 1024 * 1024;

int zlib1_compress(Bytef* out, uLongf* outLength, const Bytef* in, uLong inLength);
int zlib1_uncompress(Bytef* out, uLongf* outLength, const Bytef* in, uLong inLength);

// 0 on success. The target is replaced only once its new content is complete.
int compressFile(const COrvelFilePath& source, const COrvelFilePath& target, int level);
// Compresses bytes into target, replacing it only on success; 0 on success.
int compressBytesToFile(const unsigned char* bytes, unsigned long count,
                        const COrvelFilePath& target, int level);
// True when target is missing or a regular file (a link is followed): the
// only targets that may be replaced. Devices, pipes and sockets are not.
bool isReplaceableFile(const COrvelFilePath& target);
// Replaces target by the given bytes through a temporary file beside it;
// false, leaving everything as it was, when target may not be replaced.
bool replaceFileContents(const COrvelFilePath& target, const unsigned char* bytes,
                         unsigned long count);

// Inflates a whole-file zlib stream into target; size gets the source's byte
// count. False (and nothing written) when the source is not such a stream
// or inflates beyond maxSize.
bool decompressFile(const COrvelFilePath& source, const COrvelFilePath& target,
                    unsigned long& size,
                    unsigned long long maxSize = kMaxDecompressedFileSize);

class CDecompressedFileWrapper
{
public:
    // The inflated copy is a temporary file named after tempBaseName (the
    // temporary-file folder's own default when empty).
    explicit CDecompressedFileWrapper(const COrvelFilePath& source, const CAtlString& tempBaseName = CAtlString());
    ~CDecompressedFileWrapper();

    CDecompressedFileWrapper(const CDecompressedFileWrapper&) = delete;
    CDecompressedFileWrapper& operator=(const CDecompressedFileWrapper&) = delete;

    // The file to read: the inflated copy, or the source itself.
    CAtlString GetFileName() const;
    bool IsCompressed() const { return m_compressed; }

private:
    COrvelFilePath m_readablePath;
    unsigned long m_size = 0;
    bool m_compressed = false;
};
