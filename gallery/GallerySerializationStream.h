// The byte stream the gallery writes its cache images to and reads them
// from: 32-bit little-endian words and texts of 4-byte code units, with the
// write-then-patch calls that fill a record's offset fields once the
// position of what they refer to is known.
#pragma once

#include <cstdint>

#include "ComPtr.h"
#include "IStream.h"
#include "WinTypes.h"

class COrvelFilePath;

class CGallerySerializationStream
{
public:
    static HRESULT CreateInstance(CGallerySerializationStream** out);
    // Closes the stream, frees the object and clears the pointer.
    static void DeleteInstance(CGallerySerializationStream** stream);

    // For writing the file's folder is made and the file emptied; for
    // reading a missing file answers S_FALSE without a stream.
    HRESULT Open(const COrvelFilePath& path, bool write);
    // Closes the stream; a written file's last bytes reach the disk here.
    HRESULT Close();

    // 0 when the position cannot be had.
    uint32_t GetPosition();
    HRESULT Seek(uint32_t position);
    // 0 when the stream reports no size (a stream being written).
    uint32_t GetLength();

    HRESULT Write(const void* data, uint32_t length);
    // The 4 bytes of the value, least significant first.
    HRESULT Write(uint32_t value);
    // Writes value into the word at base + offset of what was written and
    // comes back to the current position.
    HRESULT Serialize(uint32_t base, uint32_t offset, uint32_t value);
    // Stores the current position in the word at base + offset, then
    // appends the data there.
    HRESULT Serialize(uint32_t base, uint32_t offset, const void* data, uint32_t length);
    // The same for a text with its zero unit (null: the empty text).
    HRESULT Serialize(uint32_t base, uint32_t offset, const wchar_t* text);

    // got is set to what was read; with exact, fewer bytes than asked fail.
    HRESULT Read(void* data, uint32_t length, uint32_t* got, bool exact);

private:
    CGallerySerializationStream() = default;

    CComPtr<IStream> m_stream;
    bool m_writing = false;
};
