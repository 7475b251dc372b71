// Inflation through the platform's streaming inflater, which stops at its
// cap, so that a small bomb cannot exhaust memory or disk.
#include "CaptureDecompressedFileWrapper.h"

#include "DecompressedFileWrapper.h"
#include "FileManipulator.h"

namespace capture
{

bool decompressFile(const COrvelFilePath& source, const COrvelFilePath& destination)
{
    unsigned long sourceSize = 0;
    return ::decompressFile(source, destination, sourceSize, kMaxDecompressedFileSize);
}

CDecompressedFileWrapper::CDecompressedFileWrapper(const COrvelFilePath& source)
{
    const COrvelFilePath expanded = COrvelFilePath::CreateTempFileName(CAtlString(L".expand"), CAtlString(L"FSKTemp"));
    if (decompressFile(source, expanded))
    {
        m_compressed = true;
        m_readablePath = expanded;
    }
    else
    {
        m_readablePath = source;
    }
}

CDecompressedFileWrapper::~CDecompressedFileWrapper()
{
    if (m_compressed)
        CFileManipulator::DeleteFile(m_readablePath);
}

CAtlString CDecompressedFileWrapper::GetFileName() const
{
    return m_readablePath.GetFilePathString();
}

} // namespace capture
