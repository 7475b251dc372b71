// The capture tool's reading of files that may be stored as one zlib
// stream: the inflated copy goes to a temporary "FSKTemp" file.
#pragma once

#include "DecompressedFileWrapper.h"

namespace capture
{

// True when the source is a zlib stream whose inflated bytes were written
// to the destination; false, with nothing written, for an empty source,
// one that is not such a stream, or one that inflates beyond the
// platform's cap on inflated files.
bool decompressFile(const COrvelFilePath& source, const COrvelFilePath& destination);

// The inflated copy, or the source itself when it is not compressed; the
// copy goes with the wrapper.
class CDecompressedFileWrapper : public ::CDecompressedFileWrapper
{
public:
    explicit CDecompressedFileWrapper(const COrvelFilePath& source);
};

} // namespace capture
