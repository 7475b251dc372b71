// CRC-32 checksum of a byte range, used to recognise identical files.
// Polynomial 0x04C11DB7, most significant bit first, initial value 0 and no
// final XOR; this is not the reflected CRC of ZIP or PNG, so stored values
// only compare with each other.
#pragma once

#include "WinTypes.h"

#include <cstddef>

DWORD CalculateCRC32(const BYTE* data, int count);
// Continues a checksum over more bytes; CalculateCRC32 is UpdateCRC32(0, ...).
DWORD UpdateCRC32(DWORD crc, const BYTE* data, size_t count);
