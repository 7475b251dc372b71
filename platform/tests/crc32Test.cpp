#include "crc32.h"

#include <gtest/gtest.h>

#include <cstring>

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
    EXPECT_EQ(CalculateCRC32(nullptr, 5), 0u);
}

TEST(Crc32, ChecksumOfLongInputDependsOnEveryByte)
{
    unsigned char data[4096];
    for (size_t i = 0; i < sizeof data; ++i)
        data[i] = static_cast<unsigned char>(i * 31);
    const DWORD whole = CalculateCRC32(data, sizeof data);
    data[4000] ^= 0x01;
    EXPECT_NE(CalculateCRC32(data, sizeof data), whole);
}

} // namespace
