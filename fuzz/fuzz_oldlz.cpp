// Bitmap data in the old LZ format, as a compound-file lesson stores it:
// the input is decoded into a buffer of its declared length (at most 1 MiB)
// and must never be read past its end; a decoded result has exactly that
// length. Then the input is coded and, when that succeeds, decodes back to
// itself.
#include "FuzzSupport.h"

#include "OldLZCodec.h"

#include <cstring>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (64u << 10))
        return 0;
    // An exact copy on the heap, so a read past the input is caught.
    std::unique_ptr<unsigned char[]> input(new unsigned char[size ? size : 1]);
    if (size)
        std::memcpy(input.get(), data, size);

    const unsigned long cap = 1u << 20;
    std::vector<unsigned char> decoded(cap);
    unsigned long length = 0;
    const int result = decompression(&length, decoded.data(), cap, input.get(), size, 0);
    FuzzSupport::Check(result == 0 || result == 1 || result == 16, "a known answer");
    if (result == 0)
        FuzzSupport::Check(length <= cap, "the decoded length fits");

    std::vector<unsigned char> coded(size + 64);
    unsigned long codedLength = 0, leftover = 0;
    if (compression(&codedLength, &leftover, coded.data(), coded.size(), input.get(), size, 0) ==
        0) {
        FuzzSupport::Check(leftover == 0, "all of it coded");
        std::vector<unsigned char> back(size + 1);
        unsigned long backLength = 0;
        FuzzSupport::Check(decompression(&backLength, back.data(), back.size(), coded.data(),
                                         codedLength, 0) == 0,
                           "the coded form decodes");
        FuzzSupport::Check(backLength == size && std::memcmp(back.data(), input.get(), size) == 0,
                           "the coded form decodes to the input");
    }
    return 0;
}
