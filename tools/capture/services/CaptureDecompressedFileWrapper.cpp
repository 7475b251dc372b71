// Inflation through the platform's streaming inflater, which stops at its
// cap, so that a small bomb cannot exhaust memory or disk.
#include "CaptureDecompressedFileWrapper.h"

namespace capture
{

bool decompressFile(const COrvelFilePath& source, const COrvelFilePath& destination)
{
    unsigned long sourceSize = 0;
    return ::decompressFile(source, destination, sourceSize, kMaxDecompressedFileSize);
}

CDecompressedFileWrapper::CDecompressedFileWrapper(const COrvelFilePath& source)
    : ::CDecompressedFileWrapper(source, CAtlString(L"FSKTemp"))
{
}

} // namespace capture
