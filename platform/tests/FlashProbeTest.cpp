/*
 * Builds small Flash movies byte by byte and checks the size and background colour that the probe
 * functions read from them. movieBody lays out the frame rectangle with BitWriter, and plainMovie
 * or compressedMovie puts the eight header bytes in front. The probe looks at the first 32 bytes
 * of the unpacked movie only, so many cases depend on the exact offset at which a field or tag
 * lands. Unreadable input gives size 0 by 0 and white, 0xFFFFFF.
 */
#include "calculatesizeofflashmovie.h"

#include "ZipTestFiles.h"

#include <zlib.h>

using ziptest::TempDir;
using ziptest::writeFile;

namespace {

// Packs values most significant bit first.
class BitWriter {
public:
    void put(unsigned value, int bits)
    {
        for (int i = bits - 1; i >= 0; --i) {
            // A new zero byte starts whenever the bit count reaches a multiple of 8, so unused low
            // bits of the last byte stay 0 as padding. For example, put(15, 5) on an empty writer
            // leaves 01111000.
            if (m_used % 8 == 0)
                m_bytes.push_back(0);
            if ((value >> i) & 1)
                m_bytes.back() |= static_cast<char>(0x80 >> (m_used % 8));
            ++m_used;
        }
    }
    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
    int m_used = 0;
};

std::string littleEndian32(uint32_t value)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return bytes;
}

// Everything after the 8 header bytes: frame rectangle, rate, count, tags.
std::string movieBody(int bits, unsigned xMax, unsigned yMax, const std::string& tags)
{
    // Five bits give the field width, then four fields of that width follow. With width 15 this is
    // 5 + 60 = 65 bits, padded to 9 bytes, so the tags begin at file offset 8 + 9 + 4 = 21.
    BitWriter rect;
    rect.put(static_cast<unsigned>(bits), 5);
    rect.put(0, bits);
    rect.put(xMax, bits);
    rect.put(0, bits);
    rect.put(yMax, bits);
    return rect.bytes() + std::string("\x00\x18\x01\x00", 4) + tags + std::string(40, '\0');
}

// A length of 0 means the true one, header included; other values let a test claim a false length.
std::string plainMovie(const std::string& body, uint32_t length = 0)
{
    return "FWS" + std::string(1, '\x0A') + littleEndian32(length ? length : 8 + body.size()) + body;
}

std::string compressedMovie(const std::string& body, uint32_t length = 0)
{
    // compressBound gives the worst case for the buffer; compress then overwrites size with the
    // real length, to which the string is cut. The eight header bytes stay uncompressed.
    uLongf size = compressBound(body.size());
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(&packed[0]), &size, reinterpret_cast<const Bytef*>(body.data()),
             body.size());
    packed.resize(size);
    return "CWS" + std::string(1, '\x0A') + littleEndian32(length ? length : 8 + body.size()) + packed;
}

const std::string kRedGreenBlue("\x43\x02\x12\x34\x56", 5);

COrvelFilePath path(const std::string& utf8)
{
    return COrvelFilePath(CAtlString(utf8.c_str()));
}

} // namespace

TEST(FlashProbe, SizeAndColourOfPlainAndCompressedMovies)
{
    TempDir dir;
    // The rectangle is in twips, 20 to the pixel: 11000 / 20 = 550 and 8000 / 20 = 400.
    std::string body = movieBody(15, 11000, 8000, kRedGreenBlue);
    writeFile(dir / "plain.swf", plainMovie(body));
    writeFile(dir / "packed.swf", compressedMovie(body));
    // A compressed movie claiming 4 GiB is probed without that memory.
    writeFile(dir / "huge.swf", compressedMovie(body, 0xFFFFFFFFu));
    for (const char* name : {"plain.swf", "packed.swf", "huge.swf"}) {
        CSize size = CalculateSizeOfFlashMovie(path(dir / name));
        EXPECT_EQ(550, size.cx) << name;
        EXPECT_EQ(400, size.cy) << name;
        EXPECT_EQ(0x123456u, findBKColorOfFlashMovie(path(dir / name))) << name;
    }
}

TEST(FlashProbe, SizeIsTruncatedTwipsAndAnyFieldWidthWorks)
{
    TempDir dir;
    // Division by 20 drops the fraction: 8019 / 20 = 400.95 gives 400, and 19 / 20 gives 0. Width
    // 31 is the largest that five bits can hold; width 0 leaves fields without bits, which read as
    // 0.
    struct Case {
        int bits;
        unsigned xMax, yMax;
        int width, height;
    } cases[] = {{15, 8010, 8019, 400, 400}, {16, 32767, 20, 1638, 1}, {31, 0x7FFFFFFF, 40, 107374182, 2},
                 {0, 0, 0, 0, 0}, {5, 31, 19, 1, 0}};
    for (const Case& c : cases) {
        writeFile(dir / "m.swf", plainMovie(movieBody(c.bits, c.xMax, c.yMax, "")));
        CSize size = CalculateSizeOfFlashMovie(path(dir / "m.swf"));
        EXPECT_EQ(c.width, size.cx) << c.bits << " " << c.xMax;
        EXPECT_EQ(c.height, size.cy) << c.bits << " " << c.yMax;
    }
}

TEST(FlashProbe, BackgroundTagOnlyInsideTheHeader)
{
    TempDir dir;
    // Ten filler bytes push the tag from offset 21 to 31, so only its first byte falls within the
    // 32 read.
    writeFile(dir / "none.swf", plainMovie(movieBody(15, 20, 20, std::string(10, '\x11') + kRedGreenBlue)));
    EXPECT_EQ(0xFFFFFFu, findBKColorOfFlashMovie(path(dir / "none.swf")));

    // Tag at offset 28: its blue byte lies past the header and reads as 0.
    std::string at28 = std::string(28, 'x') + "\x43\x02\xAA\xBB" + "\xCC";
    writeFile(dir / "at28.swf", at28);
    EXPECT_EQ(0xAABB00u, findBKColorOfFlashMovie(path(dir / "at28.swf")));
    // A first match at offset 29 or later gives white, however the rest looks.
    std::string at29 = std::string(29, 'x') + "\x43\x02\xAA";
    writeFile(dir / "at29.swf", at29);
    EXPECT_EQ(0xFFFFFFu, findBKColorOfFlashMovie(path(dir / "at29.swf")));
}

TEST(FlashProbe, UnreadableFilesGiveTheFallbacks)
{
    TempDir dir;
    std::string body = movieBody(15, 11000, 8000, kRedGreenBlue);
    // Keeps the eight header bytes and just six bytes of the zlib stream.
    std::string truncated = compressedMovie(body).substr(0, 14);
    writeFile(dir / "truncated.swf", truncated);
    std::string corrupt = compressedMovie(body);
    corrupt[8] = '\x00'; // not a zlib stream header any more
    writeFile(dir / "corrupt.swf", corrupt);
    for (const char* name : {"missing.swf", "truncated.swf", "corrupt.swf"}) {
        CSize size = CalculateSizeOfFlashMovie(path(dir / name));
        EXPECT_EQ(0, size.cx) << name;
        EXPECT_EQ(0, size.cy) << name;
        EXPECT_EQ(0xFFFFFFu, findBKColorOfFlashMovie(path(dir / name))) << name;
    }
    // The missing file shows the reader's own failure result, on which the fallbacks above rest.
    BYTE header[kFlashHeaderSize];
    EXPECT_FALSE(ReadFlashFileHeader(CAtlString((dir / "missing.swf").c_str()).GetString(), header));
}

TEST(FlashProbe, AnyFileIsReadAsAMovieHeader)
{
    TempDir dir;
    // 'T' (0x54) >> 3 = 10 bits per field, read from whatever follows.
    writeFile(dir / "notes.txt", "01234567This is plain text, not a movie at all.");
    CSize size = CalculateSizeOfFlashMovie(path(dir / "notes.txt"));
    BYTE header[kFlashHeaderSize];
    ASSERT_TRUE(ReadFlashFileHeader(CAtlString((dir / "notes.txt").c_str()).GetString(), header));
    // Bit positions count from 1, so bit 6 of byte 8 is the first after the five width bits. In
    // "This is" the second field comes out as 0011010010 = 210 and the fourth as 13, which gives a
    // size of 10 by 0.
    int bitIndex = 6, byteIndex = 8;
    unsigned fields[4] = {};
    for (unsigned& field : fields)
        for (int i = 0; i < 10; ++i)
            field = (field << 1) | GetNextBit(header, bitIndex, byteIndex);
    EXPECT_EQ(static_cast<int>(fields[1] / 20), size.cx);
    EXPECT_EQ(static_cast<int>(fields[3] / 20), size.cy);
    // A short file reads fine; what it lacks is zero.
    writeFile(dir / "short.swf", "FWS");
    EXPECT_TRUE(ReadFlashFileHeader(CAtlString((dir / "short.swf").c_str()).GetString(), header));
    EXPECT_EQ(0, header[8]);
}

TEST(FlashProbe, VideoHasAFixedSizeAndBitsAreReadInOrder)
{
    // The path does not exist, so the size cannot come from the file.
    CSize size = CalculateSizeOfFLV(path("/no/such/video.flv"));
    EXPECT_EQ(300, size.cx);
    EXPECT_EQ(225, size.cy);

    const BYTE bytes[] = {0xA0, 0x01};
    // GetNextBit advances both indexes itself. After bit 8 it returns to bit 1 of the next byte,
    // so 16 bits end at bit 1 of byte 2, one past the array.
    int bitIndex = 1, byteIndex = 0;
    std::string bits;
    for (int i = 0; i < 16; ++i)
        bits += GetNextBit(bytes, bitIndex, byteIndex) ? '1' : '0';
    EXPECT_EQ("1010000000000001", bits);
    EXPECT_EQ(1, bitIndex);
    EXPECT_EQ(2, byteIndex);
}
