// The UTF-8/16/32 converters under the string classes, the code-page
// converters and the Tallix runtime's UTF-8 edge. The same bytes are read as
// UTF-8, as UTF-16 units and as UTF-32 values, each in a block of exactly
// their length. What one converter accepts, its counterpart must give back
// unchanged.
#include "FuzzSupport.h"

#include "AtlString.h"
#include "UTFUtils.h"
#include "bytebuffer.h"
#include "stringbuffer.h"
#include "utf8utils.h"

#include <QString>

#include <clocale>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Allocates exactly count elements, uninitialised, so that a memory checker such as
// AddressSanitizer can notice a converter that touches even one element past the end. A count of
// zero still gives one element, and the callers then pass an end pointer equal to the start.
template <typename T> std::unique_ptr<T[]> Exact(size_t count)
{
    return std::unique_ptr<T[]>(new T[count ? count : 1]);
}

// Each block below makes its own target from the one copy in text, so a failed conversion leaves
// nothing behind for the next. The results are compared with data, not with the copy.
void FromUtf8(const uint8_t* data, size_t size)
{
    std::unique_ptr<UTF8[]> text = Exact<UTF8>(size);
    // An empty input may come with a null data pointer, which memcpy must not be given even for
    // zero bytes.
    if (size)
        memcpy(text.get(), data, size);
    const UTF8* end = text.get() + size;

    // To UTF-32 and back.
    {
        // One value per byte is the most UTF-8 can yield: three ASCII bytes make three values, a
        // three-byte sequence makes one.
        std::unique_ptr<UTF32[]> wide = Exact<UTF32>(size);
        const UTF8* source = text.get();
        UTF32* target = wide.get();
        // The converter moves both cursors through their addresses, so afterwards they show how
        // far it read and wrote, whatever result it returned.
        const ConversionResult there = ConvertUTF8toUTF32(&source, end, &target, wide.get() + size);
        FuzzSupport::Check(source <= end && target <= wide.get() + size, "UTF-8 to UTF-32 cursors out of range");
        if (there == conversionOK) {
            const size_t count = static_cast<size_t>(target - wide.get());
            // A code point takes at most four bytes, so two values get eight. A refusal on the way
            // back is let pass; only a conversion that reports success has to match the input.
            std::unique_ptr<UTF8[]> back = Exact<UTF8>(4 * count);
            const UTF32* from = wide.get();
            UTF8* to = back.get();
            if (ConvertUTF32toUTF8(&from, wide.get() + count, &to, back.get() + 4 * count) == conversionOK)
                FuzzSupport::Check(static_cast<size_t>(to - back.get()) == size && memcmp(back.get(), data, size) == 0,
                                   "UTF-8 through UTF-32 does not come back");
        }
    }
    // To UTF-16 and back.
    {
        // UTF-16 never needs more units than UTF-8 has bytes: a four-byte sequence becomes two
        // units, a three-byte one a single unit.
        std::unique_ptr<UTF16[]> units = Exact<UTF16>(size);
        const UTF8* source = text.get();
        UTF16* target = units.get();
        const ConversionResult there = ConvertUTF8toUTF16(&source, end, &target, units.get() + size);
        FuzzSupport::Check(source <= end && target <= units.get() + size, "UTF-8 to UTF-16 cursors out of range");
        if (there == conversionOK) {
            const size_t count = static_cast<size_t>(target - units.get());
            // Three bytes per unit suffice, since a surrogate pair has room for six and needs
            // four.
            std::unique_ptr<UTF8[]> back = Exact<UTF8>(3 * count);
            const UTF16* from = units.get();
            UTF8* to = back.get();
            if (ConvertUTF16toUTF8(&from, units.get() + count, &to, back.get() + 3 * count) == conversionOK)
                FuzzSupport::Check(static_cast<size_t>(to - back.get()) == size && memcmp(back.get(), data, size) == 0,
                                   "UTF-8 through UTF-16 does not come back");
        }
    }
    // Starts at every byte, also in the middle of a sequence or just before the end, where a lead
    // byte promises more than is left. The answer is not used.
    for (size_t i = 0; i < size; ++i)
        isLegalUTF8Sequence(text.get() + i, end);

    const char* chars = reinterpret_cast<const char*>(text.get());
    const int n = static_cast<int>(size);
    {
        std::unique_ptr<wchar_t[]> wide = Exact<wchar_t>(size);
        const int written = CAtoWCA32(chars, wide.get(), n);
        FuzzSupport::Check(written >= 0 && written <= n, "CAtoWCA32 wrote outside its target");
    }
    {
        std::unique_ptr<wchar_t[]> wide = Exact<wchar_t>(size);
        // A null target of size zero only asks for the length; the second call converts. A result
        // of 0, which is how this function reports failure, passes the check.
        const int needed = MultiByteToWideChar(CP_UTF8, 0, chars, n, nullptr, 0);
        const int written = MultiByteToWideChar(CP_UTF8, 0, chars, n, wide.get(), n);
        FuzzSupport::Check(written <= n && needed >= 0, "MultiByteToWideChar wrote outside its target");
    }
    CAtlString counted(chars, n);
    (void)QString(counted);

    // The terminated forms.
    const std::string terminated(chars, size);
    // c_str() ends at the first zero byte here, so "ab", zero, "cd" is converted as "ab".
    const CAtlString wide = MakeWideStringFromUTF8String(CAtlStringA(terminated.c_str()));
    MakeUTF8StringFromUnicodeString(wide);
    if (wchar_t* made = makeWCA32fromCA(terminated.c_str()))
        free(made);
    {
        // The room stays at eight characters however long the text is, so longer inputs try the
        // helper's limit.
        std::unique_ptr<wchar_t[]> small = Exact<wchar_t>(8);
        AtlA2WHelper(small.get(), terminated.c_str(), 8);
    }

    // The runtime's edge: bytes to UTF-16 and back again when well formed.
    const Tallix::ByteBuffer bytes(text.get(), 0, n);
    const Tallix::StringBuffer units = Tallix::UTF8to16(bytes);
    Tallix::UTF8to16(text.get(), 0, n);
    // Input with a zero byte inside is left out of the comparison: for "a", zero, "b" strnlen
    // gives 1 and size is 3.
    if (!units.isBogus() && units.length() > 0 && strnlen(chars, size) == size) {
        const Tallix::ByteBuffer back = Tallix::UTF16to8(units);
        if (back.Length > 0)
            FuzzSupport::Check(back.Length == n && memcmp(static_cast<const unsigned char*>(back), data, size) == 0,
                               "the runtime's UTF-8 does not come back");
    }
}

// Reads byte pairs, low byte first, so 3D D8 becomes 0xD83D. An odd last byte is dropped, and
// unpaired surrogates are passed on as they come.
void FromUtf16(const uint8_t* data, size_t size)
{
    const size_t count = size / 2;
    std::unique_ptr<UTF16[]> units = Exact<UTF16>(count);
    for (size_t i = 0; i < count; ++i)
        units[i] = static_cast<UTF16>(data[2 * i] | (data[2 * i + 1] << 8));
    const UTF16* end = units.get() + count;
    {
        std::unique_ptr<UTF32[]> wide = Exact<UTF32>(count);
        const UTF16* source = units.get();
        UTF32* target = wide.get();
        if (ConvertUTF16toUTF32(&source, end, &target, wide.get() + count) == conversionOK) {
            const size_t made = static_cast<size_t>(target - wide.get());
            // A value above 0xFFFF goes back to two units, hence twice the number of values made.
            std::unique_ptr<UTF16[]> back = Exact<UTF16>(2 * made);
            const UTF32* from = wide.get();
            UTF16* to = back.get();
            if (ConvertUTF32toUTF16(&from, wide.get() + made, &to, back.get() + 2 * made) == conversionOK)
                FuzzSupport::Check(static_cast<size_t>(to - back.get()) == count &&
                                       memcmp(back.get(), units.get(), 2 * count) == 0,
                                   "UTF-16 through UTF-32 does not come back");
        }
    }
    {
        std::unique_ptr<UTF8[]> bytes = Exact<UTF8>(3 * count);
        const UTF16* source = units.get();
        UTF8* target = bytes.get();
        ConvertUTF16toUTF8(&source, end, &target, bytes.get() + 3 * count);
        // Half the room: the converter must stop at the end of its target.
        std::unique_ptr<UTF8[]> half = Exact<UTF8>(count);
        // The call before has moved source, so it must go back to the start or this run would see
        // only what was left.
        source = units.get();
        target = half.get();
        ConvertUTF16toUTF8(&source, end, &target, half.get() + count);
    }
    std::vector<unsigned short> terminated(units.get(), units.get() + count);
    // Only a pointer is handed over next, so the text needs a terminator of its own.
    terminated.push_back(0);
    const Tallix::ByteBuffer bytes = Tallix::UTF16to8(terminated.data());
    Tallix::UTF8to16(bytes);
}

// Four bytes make one value, low byte first: 78 56 34 12 gives 0x12345678. Up to three left-over
// bytes are dropped. Nothing filters the values, so surrogates and numbers beyond 0x10FFFF reach
// the converters too.
void FromUtf32(const uint8_t* data, size_t size)
{
    const size_t count = size / 4;
    std::unique_ptr<UTF32[]> values = Exact<UTF32>(count);
    for (size_t i = 0; i < count; ++i)
        values[i] = static_cast<UTF32>(data[4 * i]) | (static_cast<UTF32>(data[4 * i + 1]) << 8) |
                    (static_cast<UTF32>(data[4 * i + 2]) << 16) | (static_cast<UTF32>(data[4 * i + 3]) << 24);
    const UTF32* end = values.get() + count;
    // Runs both converters once with flag value 0 and once with 1, on fresh targets sized for the
    // longest encoding: four bytes or two units per value.
    for (int flags = 0; flags < 2; ++flags) {
        std::unique_ptr<UTF8[]> bytes = Exact<UTF8>(4 * count);
        const UTF32* source = values.get();
        UTF8* target = bytes.get();
        ConvertUTF32toUTF8(&source, end, &target, bytes.get() + 4 * count, static_cast<ConversionFlags>(flags));
        std::unique_ptr<UTF16[]> units = Exact<UTF16>(2 * count);
        source = values.get();
        UTF16* to = units.get();
        ConvertUTF32toUTF16(&source, end, &to, units.get() + 2 * count, static_cast<ConversionFlags>(flags));
    }

    // The wide string classes: terminated at the first zero value.
    std::vector<wchar_t> wide(values.get(), values.get() + count);
    wide.push_back(0);
    const int length = MultiByteLength(wide.data());
    if (char* made = makeCAfromWCA32(wide.data())) {
        // Text that does not encode whole gives the empty string.
        FuzzSupport::Check(length < 0 || strlen(made) == static_cast<size_t>(length) || made[0] == '\0',
                           "MultiByteLength differs from the encoded length");
        free(made);
    }
    {
        // Four bytes per value leave no extra place for a terminator: two four-byte characters
        // fill all eight.
        const int room = static_cast<int>(4 * count);
        std::unique_ptr<char[]> bytes = Exact<char>(static_cast<size_t>(room));
        const int written = WCA32toCA(wide.data(), bytes.get(), room);
        FuzzSupport::Check(written >= 0 && written <= room, "WCA32toCA wrote outside its target");
        // A length of -1 makes the call run to the terminator and count it, so the conversion
        // after it can need one byte more than room and fail. Neither result is checked.
        const int needed = WideCharToMultiByte(CP_UTF8, 0, wide.data(), -1, nullptr, 0, nullptr, nullptr);
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), -1, bytes.get(), room, nullptr, nullptr);
        (void)needed;
    }
    {
        std::unique_ptr<char[]> small = Exact<char>(8);
        AtlW2AHelper(small.get(), wide.data(), 8);
    }
    const CAtlString text(wide.data());
    const CAtlStringA narrow(text);
    (void)QString(text);
    MakeUTF8StringFromUnicodeString(text);
}

} // namespace

// libFuzzer calls this once, before the first input, so the locale is in place for every run.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The suite runs in a UTF-8 locale.
    setlocale(LC_ALL, "C.UTF-8");
    return 0;
}

// The three readings are independent and each copies the input for itself. A broken expectation is
// reported through Check, not through the return value.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FromUtf8(data, size);
    FromUtf16(data, size);
    FromUtf32(data, size);
    return 0;
}
