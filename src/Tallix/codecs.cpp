#include "codecs.h"

#include "format.h"

#include <openssl/evp.h>
#include <unicode/regex.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <sys/stat.h>

namespace Tallix {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const int kTwoGiB = 0x7FFFFFFF;

int SextetOf(unsigned short c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

void ReportParseError(const UParseError& error)
{
    icu::Formattable args[] = {icu::Formattable(static_cast<int32_t>(error.line)),
                               icu::Formattable(static_cast<int32_t>(error.offset)),
                               icu::Formattable(icu::UnicodeString(error.preContext)),
                               icu::Formattable(icu::UnicodeString(error.postContext))};
    StringBuffer message = MessageFormat(
        U16(u"Regular expression parse error at line {0} position {1}: \"{2}\": {3}"), args, 4);
    ByteBuffer bytes = UTF16to8(message);
    const char* text = bytes;
    std::cerr << (text ? text : "") << '\n';
    std::cerr.flush();
}

// Compiles first: ICU's one-call RegexPattern::matches crashes on a pattern
// that does not compile.
bool MatchWhole(const StringBuffer& text, const StringBuffer& pattern, StringList* groups)
{
    UParseError error;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(pattern, 0, error, status));
    if (U_FAILURE(status) || !compiled) {
        ReportParseError(error);
        return false;
    }
    std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(text, status));
    if (U_FAILURE(status) || !matcher)
        return false;
    if (!matcher->matches(status) || U_FAILURE(status))
        return false;
    for (int32_t group = 0; groups && group <= matcher->groupCount(); ++group) {
        UErrorCode groupStatus = U_ZERO_ERROR;
        groups->Add(StringBuffer(matcher->group(group, groupStatus)));
    }
    return true;
}

} // namespace

StringBuffer Encode64(const ByteBuffer& bytes, int offset, int length, int lineLength)
{
    // Never read outside the buffer, whatever range the caller names.
    if (offset < 0)
        offset = 0;
    const int available = bytes.Length > offset ? bytes.Length - offset : 0;
    if (length < 0 || length > available)
        length = available;
    const unsigned char* in = static_cast<const unsigned char*>(bytes);

    const long long characters = (static_cast<long long>(length) * 8 + 23) / 24 * 4;
    long long reserve = characters;
    if (lineLength > 0)
        reserve += 2 * ((characters + lineLength - 1) / lineLength);

    icu::UnicodeString out;
    out.getBuffer(static_cast<int32_t>(reserve + 1));
    out.releaseBuffer(0);
    int written = 0;
    for (int i = 0; i < length; i += 3) {
        if (lineLength > 0 && written % lineLength == 0) {
            out.append(static_cast<UChar>('\r')).append(static_cast<UChar>('\n'));
            written += 2;
        }
        const int n = length - i < 3 ? length - i : 3;
        const unsigned b0 = in[offset + i];
        const unsigned b1 = n > 1 ? in[offset + i + 1] : 0;
        const unsigned b2 = n > 2 ? in[offset + i + 2] : 0;
        const unsigned group = (b0 << 16) | (b1 << 8) | b2;
        out.append(static_cast<UChar>(kAlphabet[(group >> 18) & 63]));
        out.append(static_cast<UChar>(kAlphabet[(group >> 12) & 63]));
        out.append(static_cast<UChar>(n > 1 ? kAlphabet[(group >> 6) & 63] : '='));
        out.append(static_cast<UChar>(n > 2 ? kAlphabet[group & 63] : '='));
        written += 4;
    }
    return StringBuffer(out);
}

ByteBuffer Decode64(const unsigned short* text)
{
    const int units = StringLength(text);
    ByteBuffer out(static_cast<int>((static_cast<long long>(units) * 3 + 2) / 4));
    int produced = 0;
    unsigned bits = 0;
    int waiting = 0;
    for (int i = 0; i < units; ++i) {
        const int sextet = SextetOf(text[i]);
        if (sextet < 0)
            break;
        bits = (bits << 6) | static_cast<unsigned>(sextet);
        waiting += 6;
        if (waiting >= 8) {
            waiting -= 8;
            out[produced++] = static_cast<unsigned char>((bits >> waiting) & 0xFF);
        }
    }
    out.Resize(produced);
    return out;
}

namespace {

// The digest's length, or 0 when it cannot be made.
unsigned int Digest(const EVP_MD* kind, const unsigned char* bytes, int offset, int length,
                    unsigned char (&digest)[EVP_MAX_MD_SIZE])
{
    unsigned int size = 0;
    const unsigned char* start = bytes ? bytes + offset : nullptr;
    const size_t count = start && length > 0 ? static_cast<size_t>(length) : 0;
    if (!EVP_Digest(count ? start : reinterpret_cast<const unsigned char*>(""), count, digest, &size, kind, nullptr))
        return 0;
    return size;
}

} // namespace

ByteBuffer SHA1(const unsigned char* bytes, int offset, int length)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    const unsigned int size = Digest(EVP_sha1(), bytes, offset, length, digest);
    return size ? ByteBuffer(digest, 0, static_cast<int>(size)) : ByteBuffer();
}

StringBuffer MD5(const unsigned char* bytes, int offset, int length)
{
    static const char kHex[] = "0123456789abcdef";
    unsigned char digest[EVP_MAX_MD_SIZE];
    const unsigned int size = Digest(EVP_md5(), bytes, offset, length, digest);
    if (!size)
        return StringBuffer();
    icu::UnicodeString hex;
    for (unsigned int i = 0; i < size; ++i) {
        hex.append(static_cast<UChar>(kHex[digest[i] >> 4]));
        hex.append(static_cast<UChar>(kHex[digest[i] & 15]));
    }
    return StringBuffer(hex);
}

bool Regex(const unsigned short* text, const unsigned short* pattern, StringList& groups)
{
    return MatchWhole(StringBuffer(text), StringBuffer(pattern), &groups);
}

bool Regex(StringBuffer text, StringBuffer pattern)
{
    return MatchWhole(text, pattern, nullptr);
}

StringBuffer StringFromFile(const unsigned short* path)
{
    ByteBuffer name = UTF16to8(path);
    const char* file = name;
    struct stat info;
    if (!file || stat(file, &info) != 0 || info.st_size <= 0 || info.st_size >= kTwoGiB)
        return StringBuffer();
    const int size = static_cast<int>(info.st_size);
    ByteBuffer content(size);
    FILE* stream = fopen(file, "rbe");
    if (!stream)
        return StringBuffer();
    const size_t got = fread(static_cast<unsigned char*>(content), 1, size, stream);
    if (got < static_cast<size_t>(size))
        perror(file);
    fclose(stream);
    StringBuffer text = UTF8to16(content);
    if (text.length() > 0 && text.charAt(0) == 0xFEFF)
        text.remove(0, 1);
    return StringBuffer(text);
}

} // namespace Tallix
