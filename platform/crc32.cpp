#include "crc32.h"

namespace {

const DWORD kPolynomial = 0x04C11DB7u;

struct Crc32Table
{
    DWORD entries[256];

    Crc32Table()
    {
        for (DWORD i = 0; i < 256; ++i) {
            DWORD value = i << 24;
            for (int bit = 0; bit < 8; ++bit)
                value = (value & 0x80000000u) ? (value << 1) ^ kPolynomial : (value << 1);
            entries[i] = value;
        }
    }
};

// A function-local static is filled exactly once, even when the first
// callers race on different threads.
const Crc32Table& table()
{
    static const Crc32Table instance;
    return instance;
}

} // namespace

DWORD UpdateCRC32(DWORD crc, const BYTE* data, size_t count)
{
    if (!data)
        return crc;
    const DWORD* entries = table().entries;
    for (size_t i = 0; i < count; ++i)
        crc = entries[((crc >> 24) ^ data[i]) & 0xFF] ^ (crc << 8);
    return crc;
}

DWORD CalculateCRC32(const BYTE* data, int count)
{
    if (!data || count <= 0)
        return 0;
    return UpdateCRC32(0, data, static_cast<size_t>(count));
}
