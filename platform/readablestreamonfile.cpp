/*
 * Reads a file through a remembered position instead of an open handle. The path, the position and
 * a size taken once at construction are the whole state; Read and CopyTo reopen the file at that
 * position, and Read then moves it on. Seek checks its target against the stored size, and Stat
 * reports that same size. The factory returns null when the first trial opening fails.
 */
#include "readablestreamonfile.h"

#include "FileManipulator.h"
#include "StreamFactory.h"
#include "WinBase.h"

#include <cstdio>
#include <cstring>
#include <vector>

CComPtr<IStream> CStreamFactory::CreateReadableStreamOnFile(const COrvelFilePath& path)
{
    LARGE_INTEGER start;
    start.QuadPart = 0;
    return CreateReadableStreamOnFile(path, start);
}

CComPtr<IStream> CStreamFactory::CreateReadableStreamOnFile(const COrvelFilePath& path,
                                                            LARGE_INTEGER offset)
{
    CComPtr<IStream> result;
    CReadableStreamOnFile* stream = new CReadableStreamOnFile(path, offset.QuadPart);
    if (stream->IsUsable())
        result.Attach(stream);
    else
        stream->Release();
    return result;
}

CReadableStreamOnFile::CReadableStreamOnFile(const COrvelFilePath& path, LONGLONG offset)
    : m_position(offset), m_path(path)
{
    // Opening the file here only proves that it can be read and lets the size be taken; the handle
    // is closed again at once.
    FILE* file = CFileManipulator::OpenFile(m_path, "rb");
    if (file) {
        m_usable = true;
        m_size = static_cast<LONGLONG>(m_path.GetFileSize());
        fclose(file);
    }
}

FILE* CReadableStreamOnFile::openAtPosition() const
{
    FILE* file = CFileManipulator::OpenFile(m_path, "rb");
    // A position beyond the end passes fseeko, and reading there simply yields zero bytes. Seek
    // relies on this after a refused move.
    if (file && fseeko(file, static_cast<off_t>(m_position), SEEK_SET) != 0) {
        fclose(file);
        return nullptr;
    }
    return file;
}

HRESULT CReadableStreamOnFile::Read(void* buffer, ULONG count, ULONG* read)
{
    if (!buffer || !read)
        return E_FAIL;
    *read = 0;
    FILE* file = openAtPosition();
    if (!file)
        return E_FAIL;
    size_t got = fread(buffer, 1, count, file);
    fclose(file);
    *read = static_cast<ULONG>(got);
    // A short read still counts as success. In a 10-byte file at position 8, asking for 5 bytes
    // gives 2 with S_OK and moves to 10; the next call gives 0 with S_FALSE.
    m_position += static_cast<LONGLONG>(got);
    return got > 0 ? S_OK : S_FALSE;
}

HRESULT CReadableStreamOnFile::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition)
{
    LONGLONG base = 0;
    switch (origin) {
    case STREAM_SEEK_SET: base = 0; break;
    case STREAM_SEEK_CUR: base = m_position; break;
    case STREAM_SEEK_END: base = m_size; break;
    default: return STG_E_INVALIDFUNCTION;
    }
    LONGLONG position = 0;
    // The checked addition keeps a huge move from wrapping into a valid-looking position. The end
    // itself is allowed: with a size of 10, a move of -4 from the end lands on 6, and a move of 0
    // lands on 10.
    if (__builtin_add_overflow(base, move.QuadPart, &position) || position < 0 ||
        position > m_size) {
        // Later reads give nothing.
        m_position = m_size + 1;
        return STG_E_INVALIDFUNCTION;
    }
    m_position = position;
    if (newPosition)
        newPosition->QuadPart = static_cast<ULONGLONG>(m_position);

    FILE* file = CFileManipulator::OpenFile(m_path, "rb");
    if (!file)
        return E_UNEXPECTED;
    HRESULT hr = S_OK;
    if (fseeko(file, static_cast<off_t>(m_position), SEEK_SET) != 0)
        hr = E_INVALIDARG;
    else if (newPosition)
        newPosition->QuadPart = static_cast<ULONGLONG>(ftello(file));
    fclose(file);
    return hr;
}

HRESULT CReadableStreamOnFile::CopyTo(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER*,
                                      ULARGE_INTEGER* written)
{
    FILE* file = openAtPosition();
    if (!file)
        return E_FAIL;

    const size_t kChunk = 20000;
    std::vector<unsigned char> buffer(kChunk);
    ULONGLONG remaining = count.QuadPart;
    ULONGLONG total = 0;
    HRESULT hr = S_OK;
    while (remaining != 0) {
        // A count of 50000 is copied in pieces of 20000, 20000 and 10000.
        size_t want = remaining < kChunk ? static_cast<size_t>(remaining) : kChunk;
        size_t got = fread(buffer.data(), 1, want, file);
        if (got == 0) {
            fclose(file);
            return E_FAIL;
        }
        ULONG put = 0;
        hr = target->Write(buffer.data(), static_cast<ULONG>(got), &put);
        total += put;
        // A target that cannot take the bytes must not look like a full copy.
        if (FAILED(hr))
            break;
        // Other success codes of the target, such as S_FALSE, are turned into plain S_OK.
        hr = S_OK;
        remaining -= got;
    }
    fclose(file);
    if (written)
        written->QuadPart = total;
    return hr;
}

HRESULT CReadableStreamOnFile::Stat(STATSTG* record, DWORD flags)
{
    if (!record)
        return E_POINTER;
    memset(record, 0, sizeof(*record));
    record->type = STGTY_STREAM;
    record->cbSize.QuadPart = static_cast<ULONGLONG>(m_size);
    if (!(flags & STATFLAG_NONAME)) {
        // The name is an empty string in COM task memory, which the caller has to free with
        // CoTaskMemFree.
        record->pwcsName = static_cast<LPWSTR>(CoTaskMemAlloc(sizeof(wchar_t)));
        if (record->pwcsName)
            record->pwcsName[0] = L'\0';
    }
    return S_OK;
}

HRESULT CReadableStreamOnFile::Clone(IStream** out)
{
    if (!out)
        return E_POINTER;
    *out = new CReadableStreamOnFile(m_path, m_position);
    return S_OK;
}
