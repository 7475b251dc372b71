// Stage size and background colour of Flash movies, read from the file
// header before any player runs (the header of a compressed movie is
// inflated), and the fixed size given to Flash video files.
#pragma once

#include "AtlGeometry.h"
#include "WinBase.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

// The probes work on the first 32 bytes of the (inflated) movie.
const int kFlashHeaderSize = 32;

// Fills header (kFlashHeaderSize bytes; what the file does not supply is 0).
bool ReadFlashFileHeader(LPCWSTR path, BYTE* header);
// Fills the header of a compressed movie: 8 stored bytes, then the first 24
// inflated ones. Only those bytes are inflated, whatever length the file claims.
HRESULT uncompressSWFFile(HANDLE* file, BYTE* header);

// Pixels of the movie's frame rectangle; (0, 0) when the header cannot be read.
CSize CalculateSizeOfFlashMovie(const COrvelFilePath& path);
// 0x00RRGGBB of the movie's background tag; 0xFFFFFF when absent or unreadable.
DWORD findBKColorOfFlashMovie(const COrvelFilePath& path);
// Flash video gets a fixed size; the file is not opened.
CSize CalculateSizeOfFLV(const COrvelFilePath& path);

// The bit at byteIndex, bitIndex (1 to 8 from the most significant bit),
// then moves on by one bit.
bool GetNextBit(const BYTE* bytes, int& bitIndex, int& byteIndex);
