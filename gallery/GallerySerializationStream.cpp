/*
 * Wraps one COM stream over a file, and most calls go straight to it. An object is created closed,
 * gets its stream from Open, and gives it up in Close or DeleteInstance. Without a stream,
 * transfers of at least one byte and seeks fail, while position and length read as 0. The
 * Serialize overloads build on each other: the text form computes a byte count, the data form
 * patches an offset word and appends, and the word form does the patching.
 */
#include "GallerySerializationStream.h"

#include "DirectoryManipulator.h"
#include "StreamFactory.h"
#include "orvelfileutils.h"

#include <cwchar>
#include <new>
#include <vector>

static_assert(sizeof(wchar_t) == 4, "texts are written as 4-byte code units");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "words are written in the machine's byte order");

HRESULT CGallerySerializationStream::CreateInstance(CGallerySerializationStream** out)
{
    // The caller's pointer must be null on entry, so that an existing object is not overwritten
    // and leaked.
    if (!out || *out)
        return E_INVALIDARG;
    *out = new (std::nothrow) CGallerySerializationStream;
    return *out ? S_OK : E_OUTOFMEMORY;
}

void CGallerySerializationStream::DeleteInstance(CGallerySerializationStream** stream)
{
    if (!stream || !*stream)
        return;
    (*stream)->Close();
    // The result of Close is dropped here, so a caller that must know whether the commit worked
    // calls Close first.
    delete *stream;
    *stream = nullptr;
}

HRESULT CGallerySerializationStream::Open(const COrvelFilePath& path, bool write)
{
    // Reopening commits and releases the earlier stream. It also resets m_writing, so the S_FALSE
    // return leaves the object plainly closed.
    Close();
    if (write) {
        if (!CDirectoryManipulator::CreateDirectory(path.GetDirectoryPath()))
            return E_FAIL;
        m_stream = CStreamFactory::CreateWritableFileStream(path);
    } else {
        if (!path.FileExists())
            return S_FALSE;
        m_stream = CStreamFactory::CreateReadableStreamOnFile(path);
    }
    m_writing = write;
    return m_stream ? S_OK : E_FAIL;
}

HRESULT CGallerySerializationStream::Close()
{
    HRESULT result = S_OK;
    if (m_stream && m_writing)
        result = m_stream->Commit(0);
    m_stream.Release();
    m_writing = false;
    return result;
}

uint32_t CGallerySerializationStream::GetPosition()
{
    if (!m_stream)
        return 0;
    LARGE_INTEGER none;
    none.QuadPart = 0;
    ULARGE_INTEGER position;
    position.QuadPart = 0;
    if (FAILED(m_stream->Seek(none, STREAM_SEEK_CUR, &position)))
        return 0;
    return static_cast<uint32_t>(position.QuadPart);
}

HRESULT CGallerySerializationStream::Seek(uint32_t position)
{
    if (!m_stream)
        return E_FAIL;
    LARGE_INTEGER to;
    to.QuadPart = position;
    return m_stream->Seek(to, STREAM_SEEK_SET, nullptr);
}

uint32_t CGallerySerializationStream::GetLength()
{
    if (!m_stream)
        return 0;
    STATSTG record = {};
    // STATFLAG_NONAME leaves out the name string, which would otherwise have to be freed here.
    if (FAILED(m_stream->Stat(&record, STATFLAG_NONAME)))
        return 0;
    return static_cast<uint32_t>(record.cbSize.QuadPart);
}

HRESULT CGallerySerializationStream::Write(const void* data, uint32_t length)
{
    // Tested before the pointer, so an empty block may come with null data.
    if (length == 0)
        return S_OK;
    if (!data)
        return E_INVALIDARG;
    if (!m_stream)
        return E_FAIL;
    ULONG written = 0;
    return m_stream->Write(data, length, &written);
}

HRESULT CGallerySerializationStream::Write(uint32_t value)
{
    return Write(&value, sizeof value);
}

HRESULT CGallerySerializationStream::Serialize(uint32_t base, uint32_t offset, uint32_t value)
{
    const uint32_t position = GetPosition();
    HRESULT result = Seek(base + offset);
    if (SUCCEEDED(result))
        result = Write(value);
    // Goes back even when the write failed, so that later data is still appended at the end. The
    // first error is the one returned.
    const HRESULT back = Seek(position);
    return FAILED(result) ? result : back;
}

HRESULT CGallerySerializationStream::Serialize(uint32_t base, uint32_t offset, const void* data, uint32_t length)
{
    // The position is taken before the patch moves the stream. With base 100, offset 8 and the end
    // at 240, the word at 108 receives 240 and the data starts at 240.
    const HRESULT patched = Serialize(base, offset, GetPosition());
    return FAILED(patched) ? patched : Write(data, length);
}

HRESULT CGallerySerializationStream::Serialize(uint32_t base, uint32_t offset, const wchar_t* text)
{
    const wchar_t* t = text ? text : L"";
    const size_t units = std::wcslen(t) + 1;
    // Keeps the byte count within 32 bits. The text "ab" has 3 units with its zero, thus 12 bytes.
    if (units > UINT32_MAX / sizeof(wchar_t))
        return E_INVALIDARG;
    return Serialize(base, offset, t, static_cast<uint32_t>(units * sizeof(wchar_t)));
}

HRESULT CGallerySerializationStream::Read(void* data, uint32_t length, uint32_t* got, bool exact)
{
    if (!got)
        return E_INVALIDARG;
    *got = 0;
    if (length == 0)
        return S_OK;
    if (!data)
        return E_INVALIDARG;
    if (!m_stream)
        return E_FAIL;
    ULONG read = 0;
    const HRESULT result = m_stream->Read(data, length, &read);
    *got = read;
    if (FAILED(result))
        return result;
    // With 8 bytes asked and 4 left, got is 4 either way; exact decides between E_FAIL and S_OK.
    if (exact && read < length)
        return E_FAIL;
    return S_OK;
}
