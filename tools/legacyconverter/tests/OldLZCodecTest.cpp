/*
 * Runs generated input through the coder and decoder and checks result codes, lengths and round
 * trips. The helpers size the buffers, call the codec once and trim the output to the length it
 * reports. The codec keeps its state in globals of the oldlz namespace, so a check on them must
 * come right after the call it is about. PreviousCall reads 1 after coding, 2 after decoding and 0
 * after input that was stored or refused.
 */
#include "OldLZCodec.h"

#include "MemoryStorage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

typedef std::vector<unsigned char> Bytes;

// The 16 bytes are the signature, the decoded length with its high byte first, and eight zeros. A
// length of 500 is stored as 00 00 01 F4.
Bytes Header(uint32_t decodedLength)
{
    Bytes bytes = {0x02, 0x53, 0x50, 0xA8};
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<unsigned char>(decodedLength >> shift));
    bytes.resize(16, 0);
    return bytes;
}

Bytes Compress(const Bytes& input, int* result = nullptr)
{
    // The 64 spare bytes leave room for the header, which would not fit beside a very short input.
    Bytes out(input.size() + 64);
    unsigned long length = 0, leftover = 0;
    const int r = compression(&length, &leftover, out.data(), out.size(), input.data(),
                              input.size(), 0);
    if (result)
        *result = r;
    out.resize(length);
    return out;
}

Bytes Decompress(const Bytes& coded, unsigned long cap, int* result)
{
    Bytes out(cap);
    unsigned long length = 0;
    *result = decompression(&length, out.data(), cap, coded.data(), coded.size(), 0);
    // Keeps the vector within the bytes really provided, should the decoder report a length above
    // the capacity.
    out.resize(std::min<unsigned long>(length, cap));
    return out;
}

TEST(CompoundFileOldLZCodec, ShortOrUnsignedInputIsStored)
{
    // Has the signature but is one byte short of a full header, so it is handed back unchanged
    // like the unsigned bytes.
    Bytes fifteen = Header(5);
    fifteen.resize(15);
    Bytes plain(40, 'q');
    for (const Bytes& input : {fifteen, plain}) {
        int result = -1;
        EXPECT_EQ(Decompress(input, 100, &result), input);
        EXPECT_EQ(result, 0);
    }
    int result = -1;
    Decompress(plain, 39, &result);
    EXPECT_EQ(result, 1);
}

TEST(CompoundFileOldLZCodec, HeaderCasesOfTheDecoder)
{
    Bytes empty = Header(0);
    empty.resize(20, 0);
    int result = -1;
    EXPECT_TRUE(Decompress(empty, 10, &result).empty());
    EXPECT_EQ(result, 0);

    // The header asks for 500 bytes and the buffer holds 8. The call must fail before it writes
    // anything, which the first guard byte shows.
    Bytes big = Header(500);
    big.resize(24, 0);
    unsigned char guard[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    unsigned long length = 0;
    EXPECT_EQ(decompression(&length, guard, 8, big.data(), big.size(), 0), 1);
    EXPECT_EQ(guard[0], 1);

    Bytes refused = {0xA8, 0x50, 0x4D, 0xA8};
    refused.resize(20, 0);
    EXPECT_EQ(decompression(&length, guard, 8, refused.data(), refused.size(), 0), 16);
    EXPECT_EQ(oldlz::PreviousCall, 0);
}

TEST(CompoundFileOldLZCodec, ARunOfOneByteCodesTo96BytesAndBack)
{
    const Bytes run(2000, 0x41);
    int result = -1;
    const Bytes coded = Compress(run, &result);
    EXPECT_EQ(result, 0);
    // The header takes 16 bytes and leaves 80, or 20 words of 32 bits. That is 47 to 49 codes of
    // 13 bits for 2000 bytes.
    EXPECT_EQ(coded.size(), 96u);
    EXPECT_EQ(oldlz::PreviousCall, 1);
    EXPECT_EQ(Decompress(coded, 2000, &result), run);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(oldlz::PreviousCall, 2);
}

TEST(CompoundFileOldLZCodec, AFullDictionaryIsRecycledInStepOnBothSides)
{
    // The seed is fixed and the generator's output is set by the C++ standard, so the dictionary
    // fills the same way on every run.
    std::mt19937 random(178);
    Bytes text(60000);
    for (auto& byte : text) // few letters: codes well, still fills the dictionary
        byte = static_cast<unsigned char>('a' + random() % 4);
    int result = -1;
    const Bytes coded = Compress(text, &result);
    ASSERT_EQ(result, 0);
    EXPECT_LT(coded.size(), text.size());
    // 8191 is the highest number a 13-bit code can hold. Both values are read before Decompress,
    // which uses the same global state.
    EXPECT_EQ(oldlz::DictionarySize, 8191);
    EXPECT_NE(oldlz::BigPlace, 256);
    EXPECT_EQ(Decompress(coded, text.size(), &result), text);
    EXPECT_EQ(result, 0);
}

TEST(CompoundFileOldLZCodec, RandomBytesDoNotCodeWithinTheirSize)
{
    std::mt19937 random(1780);
    Bytes noise(60000);
    for (auto& byte : noise)
        byte = static_cast<unsigned char>(random());
    Bytes out(noise.size() * 2);
    EXPECT_EQ(compressLZW(reinterpret_cast<char*>(out.data()), out.size(),
                          reinterpret_cast<const char*>(noise.data()), noise.size()),
              0u);
    unsigned long length = 0, leftover = 0;
    // The coder runs out of room near the input's size and stores it raw,
    // which the decoder hands back as it is.
    EXPECT_EQ(compression(&length, &leftover, out.data(), out.size(), noise.data(), noise.size(),
                          0),
              2);
    EXPECT_EQ(length, noise.size());
    // Stored data carries no mark of its own. The decoder knows it by the missing signature, so
    // the round trip below relies on the noise not starting with one.
    EXPECT_EQ(oldlz::PreviousCall, 0);
    out.resize(length);
    int result = -1;
    EXPECT_EQ(Decompress(out, noise.size(), &result), noise);
}

// A return of 0 means that nothing was coded. The limit is tested from both sides, with 1023 and
// 1024 equal bytes that would code well.
TEST(CompoundFileOldLZCodec, WrapperCodesOnlyInputsOfAtLeast1024Bytes)
{
    Bytes out(4096);
    const Bytes small(1023, 7), enough(1024, 7);
    EXPECT_EQ(compressLZW(reinterpret_cast<char*>(out.data()), out.size(),
                          reinterpret_cast<const char*>(small.data()), small.size()),
              0u);
    const unsigned long coded =
        compressLZW(reinterpret_cast<char*>(out.data()), out.size(),
                    reinterpret_cast<const char*>(enough.data()), enough.size());
    ASSERT_GT(coded, 0u);
    Bytes back(1024);
    EXPECT_EQ(decompressLZW(reinterpret_cast<char*>(back.data()), back.size(),
                            reinterpret_cast<const char*>(out.data()), coded),
              1024u);
    EXPECT_EQ(back, enough);
}

TEST(CompoundFileOldLZCodec, CapacityCasesOfTheCoder)
{
    const Bytes input(100, 'z');
    Bytes out(200);
    unsigned long length = 0, leftover = 0;
    // With room for 20 of 100 bytes, length and leftover add up to the input: 20 + 80. With 3
    // bytes of input the length is 16, the size of a header, and all 3 are left over.
    EXPECT_EQ(compression(&length, &leftover, out.data(), 20, input.data(), input.size(), 0), 1);
    EXPECT_EQ(length, 20u);
    EXPECT_EQ(leftover, 80u);
    EXPECT_EQ(oldlz::PreviousCall, 0);
    EXPECT_EQ(compression(&length, &leftover, out.data(), 200, input.data(), 3, 0), 1);
    EXPECT_EQ(length, 16u);
    EXPECT_EQ(leftover, 3u);
    // Too short to gain anything: stored raw.
    EXPECT_EQ(compression(&length, &leftover, out.data(), 200, input.data(), 10, 0), 2);
    EXPECT_EQ(length, 10u);
}

TEST(CompoundFileOldLZCodec, KeepingTheDictionaryNeedsAPreviousCallInTheSameDirection)
{
    const Bytes run(2000, 0x41);
    const Bytes coded = Compress(run);
    ASSERT_EQ(oldlz::PreviousCall, 1);
    // Coded with a fresh dictionary: bit 0 must not keep the coder's one.
    Bytes out(2000);
    unsigned long length = 0;
    // The last argument asks to keep the dictionary. The call before was a coding one, so the
    // decoder must start afresh all the same, or the output would not match the run.
    EXPECT_EQ(decompression(&length, out.data(), out.size(), coded.data(), coded.size(), 1), 0);
    EXPECT_EQ(out, run);
}

TEST(CompoundFileOldLZCodec, CodesPackedAcrossWordBoundariesDecode)
{
    // 32 codes of the root node 0x41 ('A') fill exactly 13 words; the
    // zero word follows. 7 codes end inside their third word.
    const Bytes coded = memstg::CodedRootRun(0x41, 32);
    ASSERT_EQ(coded.size(), 16u + 14 * 4);
    EXPECT_EQ(Bytes(coded.end() - 4, coded.end()), Bytes(4, 0));
    int decoded = -1;
    // 7 codes are 91 bits: two full words and 27 bits of the third, whose last 5 bits are filler.
    EXPECT_EQ(Decompress(memstg::CodedRootRun(0x41, 7), 7, &decoded), Bytes(7, 0x41));
    EXPECT_EQ(decoded, 0);
    const Bytes back = Decompress(coded, 32, &decoded);
    EXPECT_EQ(decoded, 0);
    EXPECT_EQ(back, Bytes(32, 0x41));
}

TEST(CompoundFileOldLZCodec, TheCoderWritesTheZeroWordAfterACodeOnAWordBoundary)
{
    // Find a run length whose code count is a multiple of 32: try runs of
    // one byte and check the rule wherever the code bits end on a boundary.
    bool seen = false;
    for (int n = 1024; n < 4096 && !seen; ++n) {
        const Bytes run(static_cast<std::size_t>(n), 0x33);
        Bytes out(run.size() + 64);
        unsigned long length = 0, leftover = 0;
        if (compression(&length, &leftover, out.data(), out.size(), run.data(), run.size(), 0) != 0)
            continue;
        const unsigned long words = (length - 16) / 4;
        // The coded words hold 13-bit codes; a stream whose last word is
        // zero and whose bits before it are a multiple of 13 ends on a boundary.
        const bool lastZero = out[length - 1] == 0 && out[length - 2] == 0 &&
                              out[length - 3] == 0 && out[length - 4] == 0;
        // The last word is left out of the count. With 14 words, the 13 before it hold 416 bits,
        // which is exactly 32 codes.
        if (lastZero && ((words - 1) * 32) % 13 == 0) {
            seen = true;
            int result = -1;
            Bytes coded(out.begin(), out.begin() + static_cast<long>(length));
            EXPECT_EQ(Decompress(coded, run.size(), &result), run);
        }
    }
    // Without this the test would pass without checking anything if no run length in the range
    // ended on a boundary.
    EXPECT_TRUE(seen);
}

TEST(CompoundFileOldLZCodec, TruncatedCodedInputNeverReadsPastItsEnd)
{
    const Bytes run(2000, 0x41);
    const Bytes coded = Compress(run);
    for (std::size_t cut : {16u, 17u, 19u, 20u, 23u, 50u, 95u}) {
        // Exactly cut bytes on the heap, so a read past them is caught by
        // the sanitizers.
        std::unique_ptr<unsigned char[]> input(new unsigned char[cut]);
        std::memcpy(input.get(), coded.data(), cut);
        Bytes out(2000);
        unsigned long length = 0;
        // Every cut keeps the full header, and the decoder reports success and the header's 2000
        // bytes even when the codes run out early. The content is not compared, since the missing
        // codes cannot be recovered.
        EXPECT_EQ(decompression(&length, out.data(), out.size(), input.get(), cut, 0), 0);
        EXPECT_EQ(length, 2000u);
    }
}

} // namespace
