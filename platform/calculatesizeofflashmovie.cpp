/*
 * Reads the first 32 bytes of a movie, inflating them when the file is compressed, and finds the
 * stage size and background colour in them. ReadFlashFileHeader opens and closes the file and
 * hands compressed ones to uncompressSWFFile, which borrows the handle. Both probes read the file
 * again on each call and fall back to a fixed answer when that fails.
 */
#include "calculatesizeofflashmovie.h"

#include <cstring>

#include <zlib.h>

namespace {

const int kStoredBytes = 8;
const int kInflatedBytes = kFlashHeaderSize - kStoredBytes;
const DWORD kChunk = 4096;
const DWORD kWhite = 0xFFFFFF;

HRESULT lastErrorResult()
{
    return HRESULT_FROM_WIN32(GetLastError());
}

// Ends the inflater however inflating ends.
struct Inflater {
    z_stream stream;
    bool ready = false;
    Inflater()
    {
        // Zeroed fields make zlib use its own allocator and start with no input, which is why the
        // loop in uncompressSWFFile reads a chunk first.
        std::memset(&stream, 0, sizeof stream);
        ready = inflateInit(&stream) == Z_OK;
    }
    ~Inflater()
    {
        if (ready)
            inflateEnd(&stream);
    }
};

} // namespace

HRESULT uncompressSWFFile(HANDLE* file, BYTE* header)
{
    DWORD got = 0;
    SetFilePointer(*file, 0, nullptr, FILE_BEGIN);
    if (!ReadFile(*file, header, kStoredBytes, &got, nullptr))
        return lastErrorResult();
    if (SetFilePointer(*file, kStoredBytes, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
        return lastErrorResult();

    Inflater inflater;
    if (!inflater.ready)
        return E_UNEXPECTED;
    z_stream& stream = inflater.stream;
    stream.next_out = header + kStoredBytes;
    stream.avail_out = kInflatedBytes;
    BYTE input[kChunk];
    while (stream.avail_out > 0) {
        if (stream.avail_in == 0) {
            DWORD read = 0;
            if (!ReadFile(*file, input, kChunk, &read, nullptr) || read == 0)
                return E_UNEXPECTED; // the stream ends before its data does
            stream.next_in = input;
            stream.avail_in = read;
        }
        int result = inflate(&stream, Z_NO_FLUSH);
        // A stream that ends early is not an error; the rest of the header keeps the zeros
        // ReadFlashFileHeader put there.
        if (result == Z_STREAM_END)
            break;
        if (result != Z_OK)
            return E_UNEXPECTED;
    }
    return S_OK;
}

bool ReadFlashFileHeader(LPCWSTR path, BYTE* header)
{
    std::memset(header, 0, kFlashHeaderSize);
    HANDLE file = CreateFile(path, FILE_ACCESS_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD got = 0;
    bool good = false;
    if (ReadFile(file, header, 3, &got, nullptr)) {
        SetFilePointer(file, kStoredBytes, nullptr, FILE_BEGIN);
        if (got == 3 && std::memcmp(header, "CWS", 3) == 0) {
            good = SUCCEEDED(uncompressSWFFile(&file, header));
        } else {
            SetFilePointer(file, 0, nullptr, FILE_BEGIN);
            // A short file also succeeds here, with the missing bytes left at 0.
            good = ReadFile(file, header, kFlashHeaderSize, &got, nullptr) != FALSE;
        }
    }
    CloseHandle(file);
    return good;
}

bool GetNextBit(const BYTE* bytes, int& bitIndex, int& byteIndex)
{
    // Index 1 shifts by 7 and takes the highest bit; index 8 shifts by 0 and takes the lowest.
    bool bit = (bytes[byteIndex] >> (8 - bitIndex)) & 1;
    if (++bitIndex > 8) {
        bitIndex = 1;
        ++byteIndex;
    }
    return bit;
}

CSize CalculateSizeOfFlashMovie(const COrvelFilePath& path)
{
    BYTE header[kFlashHeaderSize];
    if (!ReadFlashFileHeader(path.GetFilePathString().GetString(), header))
        return CSize(0, 0);
    // The rectangle starts at byte 8 with a 5-bit width for its four values, so reading goes on at
    // bit 6. The largest width, 31, takes 5 + 4 * 31 = 129 bits and ends in byte 24, inside the
    // header.
    int bits = header[8] >> 3;
    int bitIndex = 6;
    int byteIndex = 8;
    unsigned values[4] = {0, 0, 0, 0}; // Xmin, Xmax, Ymin, Ymax in twips
    for (unsigned& value : values) {
        for (int i = 0; i < bits; ++i)
            value = (value << 1) | (GetNextBit(header, bitIndex, byteIndex) ? 1u : 0u);
    }
    // A pixel is 20 twips, so 11000 becomes 550.
    return CSize(static_cast<int>(values[1] / 20), static_cast<int>(values[3] / 20));
}

DWORD findBKColorOfFlashMovie(const COrvelFilePath& path)
{
    // One byte past the header, read as 0, for a tag that starts at offset 28.
    BYTE header[kFlashHeaderSize + 1] = {};
    if (!ReadFlashFileHeader(path.GetFilePathString().GetString(), header))
        return kWhite;
    for (int i = 0; i < kFlashHeaderSize; ++i) {
        if (header[i] == 0x43 && header[i + 1] == 0x02) {
            // The colour takes the bytes up to i + 4. From 29 on that would be index 33 or more,
            // past the 33 bytes of the array.
            if (i >= 29)
                return kWhite;
            // Red comes first: the bytes FF 80 00 give 0xFF8000.
            return header[i + 2] * 65536u + header[i + 3] * 256u + header[i + 4];
        }
    }
    return kWhite;
}

CSize CalculateSizeOfFLV(const COrvelFilePath&)
{
    return CSize(300, 225);
}
