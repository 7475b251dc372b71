#include "crc32.h"

namespace {

const DWORD kPolynomial = 0x04C11DB7u;

// Eight tables for stepping through eight bytes at a time ("slicing by
// eight"): entries[k][b] is the checksum of byte b followed by k zero bytes.
// Checksums of whole pictures are taken when a document opens, and a table
// step per byte made that a visible part of the wait.
struct Crc32Table
{
    DWORD entries[8][256];

    Crc32Table()
    {
        for (DWORD i = 0; i < 256; ++i) {
            DWORD value = i << 24;
            for (int bit = 0; bit < 8; ++bit)
                value = (value & 0x80000000u) ? (value << 1) ^ kPolynomial : (value << 1);
            entries[0][i] = value;
        }
        for (int k = 1; k < 8; ++k) {
            for (DWORD i = 0; i < 256; ++i) {
                const DWORD previous = entries[k - 1][i];
                entries[k][i] = entries[0][previous >> 24] ^ (previous << 8);
            }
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
    const DWORD(&t)[8][256] = table().entries;
    // The checksum runs most significant bit first: the first four bytes of
    // each group of eight meet the checksum's high bytes.
    while (count >= 8) {
        const DWORD high = crc ^ ((DWORD(data[0]) << 24) | (DWORD(data[1]) << 16) | (DWORD(data[2]) << 8) | data[3]);
        crc = t[7][high >> 24] ^ t[6][(high >> 16) & 0xFF] ^ t[5][(high >> 8) & 0xFF] ^ t[4][high & 0xFF] ^
              t[3][data[4]] ^ t[2][data[5]] ^ t[1][data[6]] ^ t[0][data[7]];
        data += 8;
        count -= 8;
    }
    for (size_t i = 0; i < count; ++i)
        crc = t[0][((crc >> 24) ^ data[i]) & 0xFF] ^ (crc << 8);
    return crc;
}

DWORD CalculateCRC32(const BYTE* data, int count)
{
    if (!data || count <= 0)
        return 0;
    return UpdateCRC32(0, data, static_cast<size_t>(count));
}
