/*
 * Hands out a read stream on a file and hides whether that file is compressed. A wrapper names the
 * file to read, and an ordinary readable stream opened on it does the work: Read, Seek, CopyTo and
 * Stat are passed on to it, while Clone builds a whole new object from the stored path and offset.
 * The factory returns null instead of a stream that isn't ready.
 */
#include "readablecompressedstreamonfile.h"

#include "DecompressedFileWrapper.h"
#include "StreamFactory.h"

namespace {

LARGE_INTEGER Offset(LONGLONG value)
{
    LARGE_INTEGER offset;
    offset.QuadPart = value;
    return offset;
}

} // namespace

CComPtr<ICompressedStream> CStreamFactory::CreateReadableCompressedStreamOnFile(
    const COrvelFilePath& path)
{
    // A missing file ends here with a null pointer, before a wrapper is built for it.
    if (!path.FileExists())
        return CComPtr<ICompressedStream>();
    return CreateReadableCompressedStreamOnFile(path, Offset(0));
}

CComPtr<ICompressedStream> CStreamFactory::CreateReadableCompressedStreamOnFile(
    const COrvelFilePath& path, LARGE_INTEGER offset)
{
    CComPtr<ICompressedStream> result;
    // The new object already counts one reference, set in InitializeStream. Attach takes that one
    // over without adding another; Release gives it up when the object isn't ready.
    CReadableCompressedStreamOnFile* stream = new CReadableCompressedStreamOnFile(path, offset);
    if (stream->IsReady())
        result.Attach(stream);
    else
        stream->Release();
    return result;
}

CReadableCompressedStreamOnFile::CReadableCompressedStreamOnFile(const COrvelFilePath& path)
{
    InitializeStream(path, Offset(0));
}

CReadableCompressedStreamOnFile::CReadableCompressedStreamOnFile(const COrvelFilePath& path,
                                                                 LARGE_INTEGER offset)
{
    InitializeStream(path, offset);
}

CReadableCompressedStreamOnFile::~CReadableCompressedStreamOnFile()
{
    m_stream.Release();
    m_wrapper.reset();
}

void CReadableCompressedStreamOnFile::InitializeStream(const COrvelFilePath& path,
                                                       LARGE_INTEGER offset)
{
    m_refCount = 1;
    m_offset = offset;
    m_path = path;
    m_compressed = false;
    m_wrapper = std::make_shared<CDecompressedFileWrapper>(path);
    m_compressed = m_wrapper->IsCompressed();
    // The offset counts bytes of the file the wrapper names, so for a compressed file it is a
    // place in the inflated data.
    m_stream = CStreamFactory::CreateReadableStreamOnFile(
        COrvelFilePath(m_wrapper->GetFileName()), offset);
    m_ready = m_stream != nullptr;
}

HRESULT CReadableCompressedStreamOnFile::Read(void* buffer, ULONG count, ULONG* read)
{
    return m_stream ? m_stream->Read(buffer, count, read) : E_INVALIDARG;
}

HRESULT CReadableCompressedStreamOnFile::Seek(LARGE_INTEGER move, DWORD origin,
                                              ULARGE_INTEGER* newPosition)
{
    return m_stream ? m_stream->Seek(move, origin, newPosition) : E_INVALIDARG;
}

HRESULT CReadableCompressedStreamOnFile::CopyTo(IStream* target, ULARGE_INTEGER count,
                                                ULARGE_INTEGER* read, ULARGE_INTEGER* written)
{
    return m_stream ? m_stream->CopyTo(target, count, read, written) : E_INVALIDARG;
}

HRESULT CReadableCompressedStreamOnFile::Stat(STATSTG* record, DWORD flags)
{
    return m_stream ? m_stream->Stat(record, flags) : E_INVALIDARG;
}

HRESULT CReadableCompressedStreamOnFile::Clone(IStream** out)
{
    if (!out)
        return E_POINTER;
    *out = new CReadableCompressedStreamOnFile(m_path, m_offset);
    return S_OK;
}
