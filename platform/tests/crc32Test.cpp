/*
 * Checks the checksum against known values and against a slow bitwise model of the same
 * polynomial. The one-shot call starts from 0, while the updating call takes the running value, so
 * that input can arrive in pieces.
 */
#include "crc32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct CrcCase
{
    const char* bytes;
    int count;
    DWORD crc;
};

TEST(Crc32, KnownValuesOfTheNonReflectedChecksum)
{
    const CrcCase cases[] = {
        {"", 0, 0},
        {"123456789", 9, 0x89A1897Fu},
        {"abc", 3, 0x2C17398Cu},
        {"abc", -3, 0},
        // A lone zero byte keeps the initial value 0.
        {"\0", 1, 0},
        {"\xFF", 1, 0xB1F740B4u},
    };
    for (const CrcCase& c : cases)
        EXPECT_EQ(CalculateCRC32(reinterpret_cast<const BYTE*>(c.bytes), c.count), c.crc) << c.bytes;
    // Null data and a negative count both give 0, the same as empty input.
    EXPECT_EQ(CalculateCRC32(nullptr, 5), 0u);
}

TEST(Crc32, ChecksumOfLongInputDependsOnEveryByte)
{
    unsigned char data[4096];
    for (size_t i = 0; i < sizeof data; ++i)
        data[i] = static_cast<unsigned char>(i * 31);
    const DWORD whole = CalculateCRC32(data, sizeof data);
    // One flipped bit near the end must show, so the tail of the input has to be read.
    data[4000] ^= 0x01;
    EXPECT_NE(CalculateCRC32(data, sizeof data), whole);
}

// Bit by bit, as the checksum is defined.
DWORD BitwiseCrc(DWORD crc, const unsigned char* data, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        // The byte enters at the top because bits leave from the top, highest first.
        crc ^= DWORD(data[i]) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : (crc << 1);
    }
    return crc;
}

// The checksum steps through several bytes at once: every length, start
// alignment and split of the input between two calls must agree with the
// definition.
TEST(Crc32, AgreesWithTheBitwiseDefinitionForEveryLengthAlignmentAndSplit)
{
    std::vector<unsigned char> data(80);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i * 151 + 7);
    for (size_t start = 0; start < 8; ++start) {
        for (size_t length = 0; start + length <= data.size(); ++length) {
            const unsigned char* bytes = data.data() + start;
            const DWORD expected = BitwiseCrc(0, bytes, length);
            EXPECT_EQ(UpdateCRC32(0, bytes, length), expected) << start << " " << length;
            // The first result is the start value of the second call. This works because the
            // checksum has no closing inversion.
            for (size_t split = 1; split < length; split += 5)
                EXPECT_EQ(UpdateCRC32(UpdateCRC32(0, bytes, split), bytes + split, length - split), expected)
                    << start << " " << length << " " << split;
        }
    }
    // Null data leaves the running value as it was, whatever the count.
    EXPECT_EQ(UpdateCRC32(0x12345678u, nullptr, 4), 0x12345678u);
}

} // namespace
