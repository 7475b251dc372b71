// Base64 as the object readers (platform decode64, decode64ToFile's sizing)
// and the Tallix runtime (Decode64 of attribute text) meet it. The text sits
// in a block of exactly its length so that any read past it is caught; the
// encoders' output must decode back to the bytes given.
#include "FuzzSupport.h"

#include "base64helper.h"
#include "codecs.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

void PlatformDecode(const uint8_t* data, size_t size)
{
    std::unique_ptr<char[]> text(new char[size ? size : 1]);
    if (size)
        memcpy(text.get(), data, size);
    const unsigned length = static_cast<unsigned>(size);
    // As large as the decoder documents, not a byte more.
    const size_t capacity = 3 * (length / 4);
    std::unique_ptr<unsigned char[]> out(new unsigned char[capacity ? capacity : 1]);
    unsigned written = 0;
    if (decode64(text.get(), length, out.get(), &written))
        FuzzSupport::Check(written <= capacity, "decode64 reported more bytes than its output may hold");
}

void PlatformRoundTrip(const uint8_t* data, size_t size)
{
    const unsigned count = static_cast<unsigned>(size);
    unsigned needed = 0;
    encode64(data, count, nullptr, 0, &needed);
    std::unique_ptr<char[]> text(new char[needed ? needed : 1]);
    unsigned length = 0;
    FuzzSupport::Check(encode64(data, count, text.get(), needed, &length) == 1 && length == needed,
                       "encode64 refused the room it asked for");
    std::vector<unsigned char> back(3 * (length / 4) + 1);
    unsigned decoded = 0;
    if (count == 0)
        return;
    FuzzSupport::Check(decode64(text.get(), length, back.data(), &decoded) == 1, "decode64 refused encode64's text");
    // A text made by the encoder that starts "+ " cannot occur: the space is
    // not in the alphabet.
    FuzzSupport::Check(decoded == count && memcmp(back.data(), data, count) == 0,
                       "encode64 and decode64 do not round-trip");

    const CAtlStringA prefixed = ConvertRawBytesIntoBase64String(data, count, "data:;base64,");
    FuzzSupport::Check(prefixed.GetLength() == static_cast<int>(13 + length), "prefixed text has the wrong length");
}

void TallixDecode(const uint8_t* data, size_t size)
{
    // Units of the runtime's UTF-16 text, terminated.
    std::vector<unsigned short> units(size / 2 + 1, 0);
    for (size_t i = 0; i + 1 < size; i += 2)
        units[i / 2] = static_cast<unsigned short>(data[i] | (data[i + 1] << 8));
    Tallix::Decode64(units.data());

    Tallix::ByteBuffer bytes(data, 0, static_cast<int>(size));
    const int lineLength = size ? data[0] % 80 : 0;
    const Tallix::StringBuffer text = Tallix::Encode64(bytes, 0, -1, lineLength);
    // Line breaks stop the decoder, so only unbroken text goes back.
    if (lineLength != 0)
        return;
    const Tallix::ByteBuffer back = Tallix::Decode64(text);
    FuzzSupport::Check(back.Length == static_cast<int>(size) &&
                           (size == 0 || memcmp(static_cast<const unsigned char*>(back), data, size) == 0),
                       "Encode64 and Decode64 do not round-trip");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PlatformDecode(data, size);
    PlatformRoundTrip(data, size);
    TallixDecode(data, size);
    return 0;
}
