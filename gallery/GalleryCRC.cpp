/*
 * Keeps a running CRC-32 and leaves the arithmetic to zlib; the stream overload feeds the byte
 * overload chunk by chunk.
 */
#include "GalleryCRC.h"

#include "GallerySerializationStream.h"

#include <zlib.h>

#include <new>
#include <vector>

namespace {

const uint32_t kChunk = 4096;

} // namespace

HRESULT CGalleryCRC::CreateInstance(CGalleryCRC** out)
{
    if (!out || *out)
        return E_INVALIDARG;
    *out = new (std::nothrow) CGalleryCRC;
    return *out ? (*out)->Initialize() : E_OUTOFMEMORY;
}

void CGalleryCRC::DeleteInstance(CGalleryCRC** crc)
{
    if (!crc || !*crc)
        return;
    (*crc)->Finalize();
    delete *crc;
    *crc = nullptr;
}

HRESULT CGalleryCRC::Initialize()
{
    m_value = 0xFFFFFFFFu;
    return S_OK;
}

// After Initialize the value 0xFFFFFFFF inverts to 0, zlib's own start value; adding bytes in
// pieces gives the same checksum as adding them at once.
void CGalleryCRC::Add(const unsigned char* bytes, uint32_t length)
{
    if (!bytes || length == 0)
        return;
    // zlib keeps the checksum finished (inverted); the running value is not.
    m_value = ~static_cast<uint32_t>(::crc32(static_cast<uLong>(static_cast<uint32_t>(~m_value)), bytes, length));
}

HRESULT CGalleryCRC::Add(CGallerySerializationStream* stream)
{
    if (!stream)
        return E_INVALIDARG;
    std::vector<unsigned char> chunk;
    try {
        chunk.resize(kChunk);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    const uint32_t start = stream->GetPosition();
    HRESULT result = S_OK;
    for (;;) {
        uint32_t got = 0;
        result = stream->Read(chunk.data(), kChunk, &got, false);
        if (FAILED(result) || got == 0)
            break;
        Add(chunk.data(), got);
    }
    // Done after a failed read too, so the position is put back either way; the read's error takes
    // precedence over the seek's.
    const HRESULT back = stream->Seek(start);
    return FAILED(result) ? result : back;
}
