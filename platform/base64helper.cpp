/*
 * Converts between bytes and base64 text, in memory and to or from files. Encoding works on groups
 * of three bytes and pads the last one; both decoders share skipPlusSpace and decodeGroup, so they
 * accept the same characters. The two int functions return 1 for success and 0 for failure, while
 * the file functions return an HRESULT. encode64 writes no terminating 0, so
 * ConvertRawBytesIntoBase64String supplies it, and ConvertBinaryFileToBase64String builds on that.
 */
#include "base64helper.h"

#include "FileManipulator.h"
#include "orvelfileutils.h"

#include <cstdio>
#include <vector>

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of one alphabet character, or -1.
int valueOf(unsigned char c)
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

// Decodes one group of four characters into out; the number of bytes made,
// or -1 when the group holds a character that does not belong there.
int decodeGroup(const char* group, unsigned char* out)
{
    int a = valueOf(group[0]);
    int b = valueOf(group[1]);
    if (a < 0 || b < 0)
        return -1;
    int c = valueOf(group[2]);
    int d = valueOf(group[3]);
    // valueOf gives -1 for '=' too, so padding is told apart from a foreign character here. It may
    // stand only in the last two places of a group.
    if ((c < 0 && group[2] != '=') || (d < 0 && group[3] != '='))
        return -1;
    out[0] = static_cast<unsigned char>((a << 2) | (b >> 4));
    // Padding in the third place leaves one byte: "TQ==" has the values 19 and 16, and (19 << 2) |
    // (16 >> 4) is 77, the letter M.
    if (group[2] == '=')
        return 1;
    out[1] = static_cast<unsigned char>(((b & 0x0F) << 4) | (c >> 2));
    if (group[3] == '=')
        return 2;
    out[2] = static_cast<unsigned char>(((c & 0x03) << 6) | d);
    return 3;
}

// A leading "+ " is skipped; the group count still comes from the whole length.
const char* skipPlusSpace(const char* text, unsigned length)
{
    if (length >= 2 && text[0] == '+' && text[1] == ' ')
        return text + 2;
    return text;
}

} // namespace

int encode64(const unsigned char* bytes, unsigned count, char* out, unsigned capacity,
             unsigned* outLength)
{
    // Rounds up to whole groups: 4 bytes need 4 * (6 / 3) = 8 characters. The length is stored
    // before the capacity check, so a caller whose buffer was too small learns the size to
    // provide.
    unsigned needed = 4 * ((count + 2) / 3);
    if (outLength)
        *outLength = needed;
    if (capacity < needed)
        return 0;
    unsigned i = 0;
    for (; i + 3 <= count; i += 3) {
        // Three bytes form one 24-bit number, cut into four 6-bit indexes: "Man" gives 19, 22, 5
        // and 46, written as "TWFu".
        unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        *out++ = kAlphabet[(v >> 18) & 63];
        *out++ = kAlphabet[(v >> 12) & 63];
        *out++ = kAlphabet[(v >> 6) & 63];
        *out++ = kAlphabet[v & 63];
    }
    unsigned rest = count - i;
    if (rest == 1) {
        unsigned v = bytes[i] << 16;
        *out++ = kAlphabet[(v >> 18) & 63];
        *out++ = kAlphabet[(v >> 12) & 63];
        *out++ = '=';
        *out++ = '=';
    } else if (rest == 2) {
        unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8);
        *out++ = kAlphabet[(v >> 18) & 63];
        *out++ = kAlphabet[(v >> 12) & 63];
        *out++ = kAlphabet[(v >> 6) & 63];
        *out++ = '=';
    }
    return 1;
}

int decode64(const char* text, unsigned length, unsigned char* out, unsigned* outLength)
{
    const char* end = text + length;
    const char* p = skipPlusSpace(text, length);
    // Nothing left counts like a terminator: the text is not read past its length.
    if (p == end || *p == '\0')
        return 0;
    // Text too short for one group succeeds with no bytes, provided it is not empty.
    if (length < 4) {
        if (outLength)
            *outLength = 0;
        return 1;
    }
    unsigned written = 0;
    for (unsigned g = 0; g < length / 4; ++g, p += 4) {
        // The group count includes the two skipped characters. "+ " before 4 characters has length
        // 6 and gives one group, which fits; before 6 characters it has length 8 and gives two,
        // and the second would run past the end.
        if (p + 4 > end)
            return 0;
        int n = decodeGroup(p, out + written);
        if (n < 0)
            return 0;
        written += n;
    }
    if (outLength)
        *outLength = written;
    return 1;
}

HRESULT decode64ToFile(const COrvelFilePath& path, const char* text, unsigned length)
{
    FILE* file = CFileManipulator::OpenFile(path, "wb");
    if (!file)
        return E_INVALIDARG;

    const char* end = text + length;
    const char* p = skipPlusSpace(text, length);
    // The file is already created or emptied by now, so short text leaves an empty file and counts
    // as success.
    if (length < 4) {
        fclose(file);
        return S_OK;
    }

    const unsigned kBufferSize = 4000;
    unsigned char buffer[kBufferSize];
    unsigned filled = 0;
    bool ok = true;
    for (unsigned g = 0; ok && g < length / 4; ++g, p += 4) {
        int n = (p + 4 > end) ? -1 : decodeGroup(p, buffer + filled);
        if (n < 0) {
            ok = false;
            break;
        }
        filled += n;
        // A group adds at most 3 bytes and this check follows each one, so filled is at most 3990
        // before a group and 3993 after it, within the 4000 of the buffer.
        if (filled > kBufferSize - 10) {
            ok = fwrite(buffer, 1, filled, file) == filled;
            filled = 0;
        }
    }
    if (ok && filled > 0)
        ok = fwrite(buffer, 1, filled, file) == filled;
    // Buffered bytes may reach the disk only on closing, so a failure here counts as a failed
    // write. The file is closed before it is deleted.
    if (fclose(file) != 0)
        ok = false;
    if (!ok) {
        CFileManipulator::DeleteFile(path);
        return E_FAIL;
    }
    return S_OK;
}

CAtlStringA ConvertRawBytesIntoBase64String(const unsigned char* bytes, unsigned count,
                                            const char* prefix)
{
    CAtlStringA text(prefix ? prefix : "");
    if (count == 0)
        return text;
    unsigned length = 4 * ((count + 2) / 3);
    // The extra zero byte ends the text for the append below.
    std::vector<char> scratch(length + 1, '\0');
    encode64(bytes, count, scratch.data(), length, &length);
    text += scratch.data();
    return text;
}

HRESULT ConvertBinaryFileToBase64String(const COrvelFilePath& path, CAtlStringA& text,
                                        const char* prefix)
{
    if (!path.FileExists())
        return E_INVALIDARG;
    // The buffer belongs to this function after the call. Starting from null keeps the delete[]
    // valid if nothing is allocated.
    unsigned char* contents = nullptr;
    unsigned long size = CFileManipulator::ReadFileIntoBuffer(path, contents);
    text = ConvertRawBytesIntoBase64String(contents, static_cast<unsigned>(size), prefix);
    delete[] contents;
    return S_OK;
}
