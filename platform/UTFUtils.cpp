// UTF converters in the style of the published Unicode reference code, plus
// the Windows-shaped helpers built on them.
#include "UTFUtils.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>

namespace {

const UTF32 kReplacementChar = 0x0000FFFD;
const UTF32 kMaxBmp = 0x0000FFFF;
const UTF32 kMaxUtf16 = 0x0010FFFF;
const UTF32 kSurHighStart = 0xD800;
const UTF32 kSurHighEnd = 0xDBFF;
const UTF32 kSurLowStart = 0xDC00;
const UTF32 kSurLowEnd = 0xDFFF;
// A surrogate pair carries 20 bits, ten in each half. kHalfBase is taken off before splitting, so
// that 0x10000 to 0x10FFFF fits in those 20 bits, and is put back on joining.
const int kHalfShift = 10;
const UTF32 kHalfBase = 0x0010000;
const UTF32 kHalfMask = 0x3FF;

// Trailing bytes for each lead byte.
int trailingBytes(UTF8 lead)
{
    // A continuation byte (0x80 to 0xBF) also gives 0 here, and 0xF8 and above give 4 or 5. The
    // count alone therefore proves nothing about the lead byte; isLegalUTF8 turns both kinds down
    // afterwards.
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    if (lead < 0xF8)
        return 3;
    if (lead < 0xFC)
        return 4;
    return 5;
}

// Subtracted after summing a sequence of 1 to 6 bytes.
const UTF32 kOffsetsFromUTF8[6] = {0x00000000, 0x00003080, 0x000E2080,
                                   0x03C82080, 0xFA082080, 0x82082080};

// First-byte marks by sequence length.
const UTF8 kFirstByteMark[7] = {0x00, 0x00, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};

// One range test is enough because the low surrogates start right after the last high one (0xDBFF,
// then 0xDC00).
bool isSurrogate(UTF32 ch) { return ch >= kSurHighStart && ch <= kSurLowEnd; }

// Reads one character, joining a surrogate pair; on failure the source is
// left where it was.
ConversionResult readUtf16(const UTF16*& source, const UTF16* sourceEnd, ConversionFlags flags,
                           UTF32& ch)
{
    // Kept so that each failure below can undo the increment; callers rely on the source still
    // standing at the character that failed.
    const UTF16* start = source;
    ch = *source++;
    if (ch >= kSurHighStart && ch <= kSurHighEnd) {
        // A high surrogate as the last unit is reported as exhausted in both modes, not as
        // illegal: its partner may come with the next block of input.
        if (source >= sourceEnd) {
            source = start;
            return sourceExhausted;
        }
        UTF32 ch2 = *source;
        if (ch2 >= kSurLowStart && ch2 <= kSurLowEnd) {
            // For 0xD83D 0xDE00: 0x3D << 10 is 0xF400, plus 0x200 is 0xF600, plus 0x10000 is
            // 0x1F600.
            ch = ((ch - kSurHighStart) << kHalfShift) + (ch2 - kSurLowStart) + kHalfBase;
            ++source;
        } else if (flags == strictConversion) {
            source = start;
            return sourceIllegal;
        }
    } else if (flags == strictConversion && ch >= kSurLowStart && ch <= kSurLowEnd) {
        // A low surrogate with no high one before it. Outside strict mode, either kind of lone
        // surrogate goes through as its own value, with the unit after it left for the next call.
        source = start;
        return sourceIllegal;
    }
    return conversionOK;
}

int utf8Length(UTF32 ch)
{
    // One to four bytes hold 7, 11, 16 and 21 bits of the character. Surrogate values are not
    // singled out and count as three bytes.
    if (ch < 0x80)
        return 1;
    if (ch < 0x800)
        return 2;
    if (ch < 0x10000)
        return 3;
    return 4;
}

// Writes ch as UTF-8 of the given length (1 to 4) at target.
void writeUtf8(UTF32 ch, int bytes, UTF8* target)
{
    // OR with the mark sets the top bit, and AND with 0xBF clears the next one, which leaves the
    // 10xxxxxx form around the low six bits.
    const UTF32 byteMask = 0xBF;
    const UTF32 byteMark = 0x80;
    // Filled from the last byte back to the first, since the low bits are the ones at hand. For
    // 0x20AC in three bytes: 0xAC is written, then 0x82, then 0x02 | 0xE0 = 0xE2.
    UTF8* p = target + bytes;
    switch (bytes) {
    case 4: *--p = static_cast<UTF8>((ch | byteMark) & byteMask); ch >>= 6; [[fallthrough]];
    case 3: *--p = static_cast<UTF8>((ch | byteMark) & byteMask); ch >>= 6; [[fallthrough]];
    case 2: *--p = static_cast<UTF8>((ch | byteMark) & byteMask); ch >>= 6; [[fallthrough]];
    // What is left of ch fits below the length mark only if bytes matches utf8Length(ch). For a
    // single byte the mark is zero and ch goes out unchanged.
    case 1: *--p = static_cast<UTF8>(ch | kFirstByteMark[bytes]);
    }
}

// Reads one legal sequence of extra + 1 bytes.
UTF32 readUtf8(const UTF8* source, int extra)
{
    // The bytes are summed with their tag bits still in, and one subtraction takes all the tags
    // out. For 0xC3 0xA9: (0xC3 << 6) + 0xA9 = 0x3169, minus 0x3080 is 0xE9. The sequence must
    // have passed isLegalUTF8 first, or the offset does not match the tags.
    UTF32 ch = 0;
    for (int i = 0; i <= extra; ++i) {
        if (i > 0)
            ch <<= 6;
        ch += source[i];
    }
    return ch - kOffsetsFromUTF8[extra];
}

} // namespace

bool isLegalUTF8(const UTF8* source, int length)
{
    // The 5 and 6 byte forms that trailingBytes can still announce end here.
    if (length < 1 || length > 4)
        return false;
    if (length >= 4 && (source[3] < 0x80 || source[3] > 0xBF))
        return false;
    if (length >= 3 && (source[2] < 0x80 || source[2] > 0xBF))
        return false;
    if (length >= 2) {
        // The second byte has a narrower range after some lead bytes. After 0xE0 and 0xF0 a low
        // value would spell a character that fits a shorter form (0xE0 0x80 0x80 would be zero),
        // and after 0xF4 anything above 0x8F would pass 0x10FFFF.
        UTF8 a = source[1];
        if (a > 0xBF)
            return false;
        switch (source[0]) {
        case 0xE0: if (a < 0xA0) return false; break;
        case 0xF0: if (a < 0x90) return false; break;
        case 0xF4: if (a < 0x80 || a > 0x8F) return false; break;
        default: if (a < 0x80) return false;
        }
    }
    // Turns down continuation bytes standing first, and 0xC0 and 0xC1, which could only begin
    // overlong forms of ASCII.
    if (source[0] >= 0x80 && source[0] < 0xC2)
        return false;
    return source[0] <= 0xF4;
}

bool isLegalUTF8Sequence(const UTF8* source, const UTF8* sourceEnd)
{
    // Reads the first byte before any length check, so source must be below sourceEnd.
    int length = trailingBytes(*source) + 1;
    if (length > sourceEnd - source)
        return false;
    return isLegalUTF8(source, length);
}

ConversionResult ConvertUTF8toUTF32(const UTF8** sourceStart, const UTF8* sourceEnd,
                                    UTF32** targetStart, UTF32* targetEnd,
                                    ConversionFlags)
{
    ConversionResult result = conversionOK;
    const UTF8* source = *sourceStart;
    UTF32* target = *targetStart;
    while (source < sourceEnd) {
        int extra = trailingBytes(*source);
        // The whole sequence needs extra + 1 bytes. With a lead of 0xE2 and one byte left, 2 >= 1
        // stops the loop. This has to come before isLegalUTF8, which reads the trailing bytes
        // without knowing where the source ends.
        if (extra >= sourceEnd - source) {
            result = sourceExhausted;
            break;
        }
        if (!isLegalUTF8(source, extra + 1)) {
            result = sourceIllegal;
            break;
        }
        // Tested after legality, so a bad sequence is reported as illegal even when the target is
        // already full.
        if (target >= targetEnd) {
            result = targetExhausted;
            break;
        }
        *target++ = readUtf8(source, extra);
        // The source moves only once the character is written. On an early stop both pointers
        // handed back therefore mark the first character not converted, and a caller can go on
        // from there.
        source += extra + 1;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

ConversionResult ConvertUTF32toUTF8(const UTF32** sourceStart, const UTF32* sourceEnd,
                                    UTF8** targetStart, UTF8* targetEnd,
                                    ConversionFlags flags)
{
    ConversionResult result = conversionOK;
    const UTF32* source = *sourceStart;
    UTF8* target = *targetStart;
    while (source < sourceEnd) {
        UTF32 ch = *source;
        // Most text is ASCII: a byte of its own.
        if (ch < 0x80) {
            if (target >= targetEnd) {
                result = targetExhausted;
                break;
            }
            *target++ = static_cast<UTF8>(ch);
            ++source;
            continue;
        }
        // Without strict mode a surrogate value is not replaced but written as its own three-byte
        // sequence.
        if (flags == strictConversion && isSurrogate(ch)) {
            result = sourceIllegal;
            break;
        }
        // Beyond the 4-byte pattern nothing can be written.
        if (ch >= 0x200000) {
            result = sourceIllegal;
            break;
        }
        int bytes = utf8Length(ch);
        // Compares against the room left, so a character is written whole or not at all.
        if (bytes > targetEnd - target) {
            result = targetExhausted;
            break;
        }
        writeUtf8(ch, bytes, target);
        target += bytes;
        ++source;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

ConversionResult ConvertUTF16toUTF32(const UTF16** sourceStart, const UTF16* sourceEnd,
                                     UTF32** targetStart, UTF32* targetEnd,
                                     ConversionFlags flags)
{
    ConversionResult result = conversionOK;
    const UTF16* source = *sourceStart;
    UTF32* target = *targetStart;
    while (source < sourceEnd) {
        // readUtf16 moves past one or two units before the room in the target is known; this is
        // the way back if there is none.
        const UTF16* oldSource = source;
        UTF32 ch = 0;
        result = readUtf16(source, sourceEnd, flags, ch);
        // No rewind is needed here, because readUtf16 restores the source itself when it fails.
        if (result != conversionOK)
            break;
        if (target >= targetEnd) {
            source = oldSource;
            result = targetExhausted;
            break;
        }
        *target++ = ch;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

ConversionResult ConvertUTF32toUTF16(const UTF32** sourceStart, const UTF32* sourceEnd,
                                     UTF16** targetStart, UTF16* targetEnd,
                                     ConversionFlags flags)
{
    ConversionResult result = conversionOK;
    const UTF32* source = *sourceStart;
    UTF16* target = *targetStart;
    while (source < sourceEnd) {
        // Secures room for one unit only; a character that needs a pair checks for the second unit
        // further down.
        if (target >= targetEnd) {
            result = targetExhausted;
            break;
        }
        UTF32 ch = *source++;
        if (ch <= kMaxBmp) {
            if (isSurrogate(ch)) {
                if (flags == strictConversion) {
                    // The character was already stepped over when it was read, so each early stop
                    // steps back to leave the source on it.
                    --source;
                    result = sourceIllegal;
                    break;
                }
                *target++ = static_cast<UTF16>(kReplacementChar);
            } else {
                *target++ = static_cast<UTF16>(ch);
            }
        } else if (ch > kMaxUtf16) {
            // Values above 0x10FFFF have no surrogate pair: strict mode stops at them, otherwise
            // one replacement character stands in.
            if (flags == strictConversion) {
                --source;
                result = sourceIllegal;
                break;
            }
            *target++ = static_cast<UTF16>(kReplacementChar);
        } else {
            // Both halves must fit, so a pair is never split between two target buffers.
            if (target + 1 >= targetEnd) {
                --source;
                result = targetExhausted;
                break;
            }
            // The reverse of the joining in readUtf16. For 0x1F600: 0xF600 is left, its upper ten
            // bits 0x3D give 0xD83D and its lower ten bits 0x200 give 0xDE00.
            ch -= kHalfBase;
            *target++ = static_cast<UTF16>((ch >> kHalfShift) + kSurHighStart);
            *target++ = static_cast<UTF16>((ch & kHalfMask) + kSurLowStart);
        }
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

ConversionResult ConvertUTF16toUTF8(const UTF16** sourceStart, const UTF16* sourceEnd,
                                    UTF8** targetStart, UTF8* targetEnd,
                                    ConversionFlags flags)
{
    ConversionResult result = conversionOK;
    const UTF16* source = *sourceStart;
    UTF8* target = *targetStart;
    while (source < sourceEnd) {
        const UTF16* oldSource = source;
        UTF32 ch = 0;
        result = readUtf16(source, sourceEnd, flags, ch);
        if (result != conversionOK)
            break;
        int bytes = utf8Length(ch);
        if (bytes > targetEnd - target) {
            // Goes back over both units of a pair, so that the next call reads it whole again.
            source = oldSource;
            result = targetExhausted;
            break;
        }
        writeUtf8(ch, bytes, target);
        target += bytes;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

ConversionResult ConvertUTF8toUTF16(const UTF8** sourceStart, const UTF8* sourceEnd,
                                    UTF16** targetStart, UTF16* targetEnd,
                                    ConversionFlags flags)
{
    ConversionResult result = conversionOK;
    const UTF8* source = *sourceStart;
    UTF16* target = *targetStart;
    while (source < sourceEnd) {
        int extra = trailingBytes(*source);
        if (extra >= sourceEnd - source) {
            result = sourceExhausted;
            break;
        }
        if (!isLegalUTF8(source, extra + 1)) {
            result = sourceIllegal;
            break;
        }
        if (target >= targetEnd) {
            result = targetExhausted;
            break;
        }
        UTF32 ch = readUtf8(source, extra);
        if (ch <= kMaxBmp) {
            // isLegalUTF8 accepts the three-byte forms of surrogates (0xED followed by 0xA0 or
            // more), so they have to be sorted out here.
            if (isSurrogate(ch)) {
                if (flags == strictConversion) {
                    result = sourceIllegal;
                    break;
                }
                *target++ = static_cast<UTF16>(kReplacementChar);
            } else {
                *target++ = static_cast<UTF16>(ch);
            }
        } else {
            // The source has not moved yet in this loop, so stopping here needs no step back.
            if (target + 1 >= targetEnd) {
                result = targetExhausted;
                break;
            }
            ch -= kHalfBase;
            *target++ = static_cast<UTF16>((ch >> kHalfShift) + kSurHighStart);
            *target++ = static_cast<UTF16>((ch & kHalfMask) + kSurLowStart);
        }
        source += extra + 1;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

// Takes exactly n bytes of text and returns the characters written, without adding a terminator;
// the callers in this file add their own. Works on wchar_t as a 32-bit unit.
int CAtoWCA32(const char* text, wchar_t* target, int n)
{
    if (n <= 0 || !text || !target)
        return 0;
    const UTF8* source = reinterpret_cast<const UTF8*>(text);
    UTF32* out = reinterpret_cast<UTF32*>(target);
    // n bounds both sides: each character takes at least one byte, so n bytes never give more than
    // n characters. Conversion ends at the first illegal or cut sequence, and what came before it
    // is kept.
    ConvertUTF8toUTF32(&source, source + n, &out, out + n);
    return static_cast<int>(out - reinterpret_cast<UTF32*>(target));
}

// Here n is the room in the target in bytes, while the text is read up to its terminator. No
// terminator is written.
int WCA32toCA(const wchar_t* text, char* target, int n)
{
    if (n <= 0 || !text || !target)
        return 0;
    const UTF32* source = reinterpret_cast<const UTF32*>(text);
    UTF8* out = reinterpret_cast<UTF8*>(target);
    // The conversion result is not passed on, so a caller learns of an early stop only by
    // comparing the returned count with the length it expected.
    ConvertUTF32toUTF8(&source, source + wcslen(text), &out, out + n, strictConversion);
    return static_cast<int>(out - reinterpret_cast<UTF8*>(target));
}

wchar_t* makeWCA32fromCA(const char* text)
{
    if (!text)
        text = "";
    size_t n = strlen(text);
    // One wide character for each byte is the most the text can need, plus the terminator. The
    // block comes from malloc and belongs to the caller.
    wchar_t* result = static_cast<wchar_t*>(malloc((n + 1) * sizeof(wchar_t)));
    if (!result)
        return nullptr;
    int count = CAtoWCA32(text, result, static_cast<int>(n));
    result[count] = L'\0';
    return result;
}

// Bytes needed without the terminator; a null text counts as empty. For the characters 0x61, 0xE9
// and 0x20AC the total is 1 + 2 + 3 = 6.
int MultiByteLength(const wchar_t* text)
{
    if (!text)
        return 0;
    int total = 0;
    for (; *text; ++text) {
        UTF32 ch = static_cast<UTF32>(*text);
        if (ch < 0x80) {
            ++total;
            continue;
        }
        // The strict conversion in WCA32toCA would stop at a surrogate, so no length could be met.
        if (isSurrogate(ch))
            return -1;
        total += utf8Length(ch);
    }
    return total;
}

char* makeCAfromWCA32(const wchar_t* text)
{
    int length = MultiByteLength(text);
    // A text that cannot be encoded still gets a block, holding just the terminator; null is
    // returned only when memory runs out.
    if (length < 0)
        length = 0;
    char* result = static_cast<char*>(malloc(static_cast<size_t>(length) + 1));
    if (!result)
        return nullptr;
    // The length is exact, so a complete conversion fills it to the last byte and leaves the extra
    // one for the terminator.
    int written = length > 0 ? WCA32toCA(text, result, length) : 0;
    // A text that does not encode whole gives an empty C string.
    if (written != length)
        written = 0;
    result[written] = '\0';
    return result;
}

char* AtlW2AHelper(char* target, const wchar_t* text, int n)
{
    if (!target)
        return nullptr;
    // Set first, so that the early return below still leaves a terminated string.
    target[0] = '\0';
    if (n <= 1)
        return target;
    // n counts the terminator, hence one byte less for the text. A text that is too long is cut
    // between characters, and a null one writes nothing.
    int written = WCA32toCA(text, target, n - 1);
    target[written] = '\0';
    return target;
}

wchar_t* AtlA2WHelper(wchar_t* target, const char* text, int n)
{
    if (!target)
        return nullptr;
    target[0] = L'\0';
    if (n <= 1 || !text)
        return target;
    // Read no further than the text's terminator.
    int bytes = static_cast<int>(strnlen(text, static_cast<size_t>(n - 1)));
    // The same number limits bytes read and characters written, so at most n - 1 characters come
    // out and the terminator has its place. A sequence cut by that limit is left out whole.
    int written = CAtoWCA32(text, target, bytes);
    target[written] = L'\0';
    return target;
}

namespace {

// Decodes at most `bytes` bytes of text in the process locale, stopping after
// a terminator (written when it fits). Without a target only counts. At most
// `limit` characters are written. The characters decoded, or -1 when the bytes
// hold an invalid sequence or end inside one.
int decodeLocaleBytes(const char* text, size_t bytes, wchar_t* target, size_t limit)
{
    // An all-zero state is the initial one. It is local, so no half-read character carries over
    // between calls.
    mbstate_t state;
    memset(&state, 0, sizeof state);
    size_t count = 0;
    size_t at = 0;
    while (at < bytes) {
        // Tested before decoding, so bytes after the last character that fits are not looked at,
        // nor reported if invalid.
        if (target && count == limit)
            break;
        wchar_t c = 0;
        // Given only the bytes that remain, so a sequence running past the end comes back as
        // incomplete instead of being read further.
        size_t used = mbrtowc(&c, text + at, bytes - at, &state);
        if (used == static_cast<size_t>(-1) || used == static_cast<size_t>(-2))
            return -1;
        // Zero means the null character was decoded. It ends the text and is not counted.
        if (used == 0) {
            if (target)
                target[count] = L'\0';
            break;
        }
        if (target)
            target[count] = c;
        ++count;
        at += used;
    }
    return static_cast<int>(count);
}

} // namespace

int MultiByteToWideChar(UINT, DWORD, LPCSTR text, int length, LPWSTR target, int capacity)
{
    if (!text || length < -1 || length == 0)
        return 0;
    // A terminated text is read up to and with its terminator; otherwise
    // exactly the bytes given, never beyond.
    size_t bytes = static_cast<size_t>(length);
    if (length == -1) {
        length = static_cast<int>(strlen(text));
        bytes = static_cast<size_t>(length) + 1;
    }
    if (length == 0)
        return 0;
    // A size query: the answer has one added for the terminator, and text that does not decode
    // gives 0.
    if (capacity == 0 || !target) {
        int count = decodeLocaleBytes(text, bytes, nullptr, 0);
        return count < 0 ? 0 : count + 1;
    }
    size_t limit = static_cast<size_t>(length < capacity ? length : capacity);
    return decodeLocaleBytes(text, bytes, target, limit);
}

int WideCharToMultiByte(UINT, DWORD, LPCWSTR text, int length, LPSTR target, int capacity,
                        LPCSTR defaultChar, BOOL* usedDefaultChar)
{
    if (defaultChar && usedDefaultChar)
        *usedDefaultChar = FALSE;
    if (length == 0 || !text || length < -1 || (length == -1 && *text == L'\0'))
        return 0;
    // A fresh conversion state for each call, as in decodeLocaleBytes.
    mbstate_t state;
    memset(&state, 0, sizeof state);
    // wcsrtombs takes the address of the pointer and may move it, so it gets a copy.
    const wchar_t* source = text;
    if (capacity == 0 || !target) {
        // Without a target wcsrtombs only counts the bytes, leaving out the terminator; the one
        // added makes room for it.
        size_t count = wcsrtombs(nullptr, &source, 0, &state);
        return count == static_cast<size_t>(-1) ? 0 : static_cast<int>(count) + 1;
    }
    // The terminator is written only if it fits, and is not in the count. A result equal to
    // capacity means the target has none.
    size_t count = wcsrtombs(target, &source, static_cast<size_t>(capacity), &state);
    if (count == static_cast<size_t>(-1))
        return -1;
    return static_cast<int>(count);
}

wchar_t* _itow(int value, wchar_t* buffer, int radix)
{
    if (!buffer)
        return nullptr;
    const wchar_t* format = nullptr;
    // The octal and hexadecimal formats show the bits as unsigned, so -1 in radix 16 gives
    // ffffffff; only radix 10 writes a sign. With another radix the buffer stays untouched.
    switch (radix) {
    case 8: format = L"%o"; break;
    case 10: format = L"%d"; break;
    case 16: format = L"%x"; break;
    default: return nullptr;
    }
    // Room for the longest text: 11 octal digits, or sign and 10 digits.
    swprintf(buffer, 13, format, value);
    return buffer;
}

int _wtoi(const wchar_t* text)
{
    if (!text)
        return 0;
    // Base 0 lets the prefix choose the base: 0x10 gives 16, 010 gives 8 and 10 gives 10. Text
    // without a leading number gives 0.
    return static_cast<int>(wcstol(text, nullptr, 0));
}

float _wcstof(const wchar_t* text)
{
    if (!text)
        return 0.0f;
    // The decimal point is that of the current locale, and text after the number is ignored.
    return wcstof(text, nullptr);
}

namespace {

// The byte length sits directly before the characters. Allocating, freeing and measuring must all
// use this same distance.
const size_t kBstrHeader = sizeof(uint32_t);

// The pointer returned is to the characters, not to the start of the block, so it must go to
// SysFreeString and never straight to free.
BSTR allocBstrBytes(const void* bytes, UINT byteLength)
{
    // Header, characters, and a whole wide terminator after them.
    size_t size = kBstrHeader + byteLength + sizeof(OLECHAR);
    char* block = static_cast<char*>(malloc(size));
    if (!block)
        return nullptr;
    uint32_t stored = byteLength;
    memcpy(block, &stored, kBstrHeader);
    char* chars = block + kBstrHeader;
    // With no source the characters are zeroed, which gives a string of the asked length for the
    // caller to fill.
    if (bytes)
        memcpy(chars, bytes, byteLength);
    else
        memset(chars, 0, byteLength);
    // Cleared bytewise because byteLength need not be a multiple of the character size, so the
    // terminator may lie at an unaligned address.
    memset(chars + byteLength, 0, sizeof(OLECHAR));
    return reinterpret_cast<BSTR>(chars);
}

} // namespace

BSTR SysAllocStringLen(const OLECHAR* text, UINT length)
{
    // The length is in characters and the stored one in bytes. Null characters inside the text are
    // copied like others, as nothing here looks for a terminator.
    return allocBstrBytes(text, length * static_cast<UINT>(sizeof(OLECHAR)));
}

BSTR SysAllocString(const OLECHAR* text)
{
    // A null text gives a null BSTR, while an empty text gives an allocated one of length zero.
    if (!text)
        return nullptr;
    return SysAllocStringLen(text, static_cast<UINT>(wcslen(text)));
}

BSTR SysAllocStringByteLen(LPCSTR bytes, UINT byteLength)
{
    // The bytes are copied as they are, with no widening, and their number may be odd.
    return allocBstrBytes(bytes, byteLength);
}

void SysFreeString(BSTR bstr)
{
    // Steps back over the header to the address malloc returned.
    if (bstr)
        free(reinterpret_cast<char*>(bstr) - kBstrHeader);
}

INT SysReAllocStringLen(BSTR* bstr, const OLECHAR* text, UINT length)
{
    if (!bstr)
        return FALSE;
    // The new string is made before the old one is freed. The text may therefore point into the
    // old string, and if memory runs out the old one stays in place.
    BSTR fresh = SysAllocStringLen(text, length);
    if (!fresh)
        return FALSE;
    SysFreeString(*bstr);
    *bstr = fresh;
    return TRUE;
}

INT SysReAllocString(BSTR* bstr, const OLECHAR* text)
{
    // A null text leaves an empty string in place of the old one, not a null BSTR.
    return SysReAllocStringLen(bstr, text, text ? static_cast<UINT>(wcslen(text)) : 0);
}

UINT SysStringByteLen(BSTR bstr)
{
    // A null BSTR has no header to read and counts as empty.
    if (!bstr)
        return 0;
    uint32_t stored;
    memcpy(&stored, reinterpret_cast<char*>(bstr) - kBstrHeader, kBstrHeader);
    return stored;
}

UINT SysStringLen(BSTR bstr)
{
    // Rounds down, so a partial character at the end, possible after SysAllocStringByteLen, is not
    // counted.
    return SysStringByteLen(bstr) / static_cast<UINT>(sizeof(OLECHAR));
}
