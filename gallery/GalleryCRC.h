// The checksum of a gallery cache file: the common CRC-32 (reflected
// polynomial 0xEDB88320, as in zip, gzip and PNG), kept as a running value
// over bytes or over what a stream holds from its position to its end.
#pragma once

#include <cstdint>

#include "WinTypes.h"

class CGallerySerializationStream;

class CGalleryCRC
{
public:
    static HRESULT CreateInstance(CGalleryCRC** out);
    static void DeleteInstance(CGalleryCRC** crc);

    // Starts the running value again.
    HRESULT Initialize();
    void Finalize() {}

    void Add(const unsigned char* bytes, uint32_t length);
    // Adds what the stream holds from its position to its end, read in
    // chunks of 4096 bytes, and returns to that position.
    HRESULT Add(CGallerySerializationStream* stream);
    // The checksum so far; the running value is left as it is.
    uint32_t GetChecksum() const { return m_value ^ 0xFFFFFFFFu; }

private:
    CGalleryCRC() = default;

    uint32_t m_value = 0xFFFFFFFFu;
};
