#include "writablefilestream.h"

#include "FileManipulator.h"
#include "StreamFactory.h"
#include "WinBase.h"

#include <cerrno>

CComPtr<IStream> CStreamFactory::CreateWritableFileStream(const COrvelFilePath& path)
{
    LARGE_INTEGER start;
    start.QuadPart = 0;
    return CreateWritableFileStream(path, start);
}

CComPtr<IStream> CStreamFactory::CreateWritableFileStream(const COrvelFilePath& path,
                                                          LARGE_INTEGER offset)
{
    CComPtr<IStream> result;
    if (path.IsEmptyPath())
        return result;
    CWritableFileStream* stream = new CWritableFileStream(path, offset.QuadPart);
    if (stream->IsUsable())
        result.Attach(stream);
    else
        stream->Release();
    return result;
}

CWritableFileStream::CWritableFileStream(const COrvelFilePath& path, LONGLONG offset)
    : m_path(path), m_position(offset)
{
    // The offset is only recorded: writing starts at the beginning.
    m_file = CFileManipulator::OpenFile(m_path, "w+b");
    m_usable = m_file != nullptr;
    // Page files are written in many small pieces and a few large ones: a
    // larger buffer than the default page makes far fewer system calls.
    if (m_file) {
        const size_t size = 64 * 1024;
        m_buffer.reset(new char[size]);
        setvbuf(m_file, m_buffer.get(), _IOFBF, size);
    }
}

CWritableFileStream::~CWritableFileStream()
{
    if (m_file)
        fclose(m_file);
}

HRESULT CWritableFileStream::Write(const void* bytes, ULONG count, ULONG* written)
{
    if (!m_file)
        return E_FAIL;
    errno = 0;
    size_t put = fwrite(bytes, 1, count, m_file);
    if (written)
        *written = static_cast<ULONG>(put);
    if (put == count)
        return S_OK;
    if (m_error == 0)
        m_error = errno;
    return WriteErrorAsHRESULT(m_error);
}

HRESULT CWritableFileStream::Commit(DWORD)
{
    if (!m_file)
        return E_FAIL;
    // Buffered bytes reach the disk only now: a full disk or a size limit
    // shows here, and after an earlier failed write the error flag is set.
    // The result tells a full disk from other failures.
    errno = 0;
    bool ok = fflush(m_file) == 0 && !ferror(m_file);
    if (!ok && m_error == 0)
        m_error = errno;
    if (fclose(m_file) != 0) {
        if (m_error == 0)
            m_error = errno;
        ok = false;
    }
    m_file = nullptr;
    return ok ? S_OK : WriteErrorAsHRESULT(m_error);
}

HRESULT CWritableFileStream::Read(void* buffer, ULONG count, ULONG* read)
{
    if (!buffer || !read || !m_file)
        return E_FAIL;
    size_t got = fread(buffer, 1, count, m_file);
    *read = static_cast<ULONG>(got);
    m_position += static_cast<LONGLONG>(got);
    return got > 0 ? S_OK : S_FALSE;
}

HRESULT CWritableFileStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition)
{
    if (!m_file)
        return E_FAIL;
    int whence = SEEK_SET;
    if (origin == STREAM_SEEK_CUR)
        whence = SEEK_CUR;
    else if (origin == STREAM_SEEK_END)
        whence = SEEK_END;
    if (fseeko(m_file, static_cast<off_t>(move.QuadPart), whence) != 0)
        return E_FAIL;
    if (newPosition) {
        newPosition->QuadPart = 0;
        newPosition->QuadPart = static_cast<ULONGLONG>(ftello(m_file));
    }
    return S_OK;
}
