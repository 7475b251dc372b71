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
    // Only a regular file is ever replaced; opening a pipe would also wait
    // for a reader.
    if (!m_targetPath.CanFileBeWrittenTo() || !isReplaceableFile(m_targetPath))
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
    if (m_usable && !m_committed)
        storeCompressed();
    m_inner.Release();
    CFileManipulator::DeleteFile(m_tempPath);
}

bool CWritableCompressedFileStream::storeCompressed()
{
    // Closes the temporary file; bytes still buffered may fail to get there.
    HRESULT closed = m_inner ? m_inner->Commit(0) : E_FAIL;
    m_inner.Release();
    if (FAILED(closed) || m_failed || !m_targetPath.CanFileBeWrittenTo())
        return false;

    unsigned char* contents = nullptr;
    unsigned long count = 0;
    if (m_written) {
        count = CFileManipulator::ReadFileIntoBuffer(m_tempPath, contents);
        // Bytes lost on their way to the temporary file: keep the old target.
        if (count != m_byteCount) {
            delete[] contents;
            return false;
        }
    }
    std::unique_ptr<unsigned char[]> owner(contents);
    if (compressBytesToFile(contents, count, m_targetPath, 6) == 0)
        return true;
    return replaceFileContents(m_targetPath, contents, count);
}

HRESULT CWritableCompressedFileStream::Write(const void* bytes, ULONG count, ULONG* written)
{
    if (!m_inner)
        return E_INVALIDARG;
    ULONG put = 0;
    HRESULT hr = m_inner->Write(bytes, count, &put);
    if (written)
        *written = put;
    if (FAILED(hr) || put != count) {
        m_failed = true;
        return E_INVALIDARG;
    }
    m_written = true;
    m_byteCount += count;
    return hr;
}

HRESULT CWritableCompressedFileStream::Commit(DWORD)
{
    if (!m_usable)
        return E_FAIL;
    if (!m_committed) {
        m_committed = true;
        m_stored = storeCompressed();
        CFileManipulator::DeleteFile(m_tempPath);
    }
    return m_stored ? S_OK : E_FAIL;
}
