#include "writablecompressedfilestream.h"

#include "DecompressedFileWrapper.h"
#include "FileManipulator.h"
#include "StreamFactory.h"

#include <memory>

CComPtr<IStream> CStreamFactory::CreateWritableCompressedFileStream(const COrvelFilePath& path)
{
    LARGE_INTEGER start;
    start.QuadPart = 0;
    return CreateWritableCompressedFileStream(path, start);
}

CComPtr<IStream> CStreamFactory::CreateWritableCompressedFileStream(const COrvelFilePath& path,
                                                                    LARGE_INTEGER offset)
{
    CComPtr<IStream> result;
    if (path.IsEmptyPath())
        return result;
    CWritableCompressedFileStream* stream = new CWritableCompressedFileStream(path, offset.QuadPart);
    if (stream->IsUsable())
        result.Attach(stream);
    else
        stream->Release();
    return result;
}

CWritableCompressedFileStream::CWritableCompressedFileStream(const COrvelFilePath& target,
                                                             LONGLONG offset)
    : m_offset(offset), m_targetPath(target)
{
    m_tempPath = COrvelFilePath::CreateTempFileName(CAtlString(L".rawstream"), CAtlString());
    if (!m_targetPath.CanFileBeWrittenTo())
        return;
    // Make sure the target can be created, without emptying what it holds now.
    FILE* probe = CFileManipulator::OpenFile(m_targetPath, "ab");
    if (!probe)
        return;
    fclose(probe);
    LARGE_INTEGER start;
    start.QuadPart = m_offset;
    CComPtr<IStream> inner = CStreamFactory::CreateWritableFileStream(m_tempPath, start);
    m_inner = inner;
    m_usable = m_inner.p != nullptr;
}

CWritableCompressedFileStream::~CWritableCompressedFileStream()
{
    if (m_usable)
        storeCompressed();
    m_inner.Release();
    CFileManipulator::DeleteFile(m_tempPath);
}

void CWritableCompressedFileStream::storeCompressed()
{
    // Closes the temporary file.
    m_inner.Release();
    if (m_failed || !m_targetPath.CanFileBeWrittenTo())
        return;

    unsigned char* contents = nullptr;
    unsigned long count = 0;
    if (m_written) {
        count = CFileManipulator::ReadFileIntoBuffer(m_tempPath, contents);
        // Bytes lost on their way to the temporary file: keep the old target.
        if (count != m_byteCount) {
            delete[] contents;
            return;
        }
    }
    std::unique_ptr<unsigned char[]> owner(contents);
    if (compressBytesToFile(contents, count, m_targetPath, 6) != 0)
        replaceFileContents(m_targetPath, contents, count);
}

HRESULT CWritableCompressedFileStream::Write(const void* bytes, ULONG count, ULONG* written)
{
    if (!m_inner)
        return E_INVALIDARG;
    HRESULT hr = m_inner->Write(bytes, count, written);
    if (FAILED(hr)) {
        m_failed = true;
        return E_INVALIDARG;
    }
    m_written = true;
    m_byteCount += count;
    return hr;
}
