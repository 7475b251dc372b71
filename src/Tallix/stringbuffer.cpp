#include "stringbuffer.h"

#include "AtlString.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <utility>
#include <vector>

namespace Tallix {

namespace {
// Constant-initialised, so it is usable even during static start-up.
const unsigned short kNoText[1] = {0};
} // namespace

const StringBuffer EmptyString;

StringBuffer::StringBuffer()
{
    Terminate();
}

StringBuffer::StringBuffer(const char* utf8)
{
    AssignUTF8(utf8, -1);
    Terminate();
}

StringBuffer::StringBuffer(const CAtlStringA& utf8)
{
    AssignUTF8(utf8.GetString(), utf8.GetLength());
    Terminate();
}

// UTF-32 code points; a value that is no Unicode scalar value empties all.
StringBuffer::StringBuffer(const CAtlString& text)
{
    const UChar32* points = reinterpret_cast<const UChar32*>(text.GetString());
    const int32_t count = text.GetLength();
    UErrorCode status = U_ZERO_ERROR;
    int32_t needed = 0;
    if (count > 0)
        u_strFromUTF32(nullptr, 0, &needed, points, count, &status);
    if (count > 0 && (status == U_BUFFER_OVERFLOW_ERROR || U_SUCCESS(status)) && needed > 0) {
        UChar* buffer = getBuffer(needed + 1);
        if (buffer) {
            status = U_ZERO_ERROR;
            int32_t written = 0;
            u_strFromUTF32(buffer, needed + 1, &written, points, count, &status);
            if (U_FAILURE(status)) {
                releaseBuffer(0);
            } else {
                buffer[written] = 0;
                releaseBuffer(written);
            }
        }
    }
    Terminate();
}

StringBuffer::StringBuffer(const unsigned short* text)
    : icu::UnicodeString(text ? AsUChar(text) : AsUChar(kNoText), -1)
{
    Terminate();
}

StringBuffer::StringBuffer(const unsigned short* text, int length)
    : icu::UnicodeString(text ? AsUChar(text) : AsUChar(kNoText), text ? length : 0)
{
    Terminate();
}

StringBuffer::StringBuffer(const unsigned short* text, int start, int length)
    : icu::UnicodeString(text ? AsUChar(text) + start : AsUChar(kNoText), text ? length : 0)
{
    Terminate();
}

StringBuffer::StringBuffer(const icu::UnicodeString& other)
    : icu::UnicodeString(other)
{
    Terminate();
}

StringBuffer::StringBuffer(const StringBuffer& other)
    : icu::UnicodeString(other)
{
    Terminate();
}

StringBuffer::StringBuffer(StringBuffer&& other) noexcept
    : icu::UnicodeString(std::move(other))
{
    Terminate();
}

StringBuffer::~StringBuffer() = default;

void StringBuffer::Terminate()
{
    // Writes the terminator in place, or copies a shared or full buffer first.
    if (!isBogus())
        getTerminatedBuffer();
}

// Two passes: measure, then convert. Ill-formed input leaves the string empty.
void StringBuffer::AssignUTF8(const char* utf8, int length)
{
    remove();
    if (!utf8)
        return;
    UErrorCode status = U_ZERO_ERROR;
    int32_t needed = 0;
    u_strFromUTF8(nullptr, 0, &needed, utf8, length, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return;
    if (needed <= 0)
        return;
    UChar* buffer = getBuffer(needed + 1);
    if (!buffer)
        return;
    status = U_ZERO_ERROR;
    int32_t written = 0;
    u_strFromUTF8(buffer, needed + 1, &written, utf8, length, &status);
    if (U_FAILURE(status)) {
        releaseBuffer(0);
        return;
    }
    buffer[written] = 0;
    releaseBuffer(written);
}

StringBuffer::operator const unsigned short*() const
{
    if (isBogus())
        return nullptr;
    return AsUnits(const_cast<StringBuffer*>(this)->getTerminatedBuffer());
}

CAtlString StringBuffer::CreateCAtlString() const
{
    if (isBogus() || length() == 0)
        return CAtlString();
    UErrorCode status = U_ZERO_ERROR;
    int32_t needed = 0;
    u_strToUTF32(nullptr, 0, &needed, getBuffer(), length(), &status);
    if ((status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) || needed <= 0)
        return CAtlString();
    std::vector<UChar32> points(needed + 1, 0);
    status = U_ZERO_ERROR;
    int32_t written = 0;
    u_strToUTF32(points.data(), needed + 1, &written, getBuffer(), length(), &status);
    if (U_FAILURE(status))
        return CAtlString();
    return CAtlString(reinterpret_cast<const wchar_t*>(points.data()), written);
}

StringBuffer::operator CAtlString() const
{
    return CreateCAtlString();
}

bool StringBuffer::operator<(const StringBuffer& other) const
{
    return compare(other) < 0;
}

bool StringBuffer::operator==(const unsigned short* text) const
{
    const UChar* units = AsUChar(SafeStringLiteral(text));
    int32_t n = u_strlen(units);
    return length() == n && compare(units, n) == 0;
}

StringBuffer StringBuffer::operator+(const StringBuffer& other) const
{
    StringBuffer result(*this);
    result.append(other);
    result.Terminate();
    return result;
}

StringBuffer UTF8to16(const char* bytes, int offset, int length)
{
    StringBuffer result;
    if (!bytes || length == 0 || length < -1)
        return result;
    const char* start = bytes + offset;
    UErrorCode status = U_ZERO_ERROR;
    int32_t needed = 0;
    u_strFromUTF8(nullptr, 0, &needed, start, length, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return result;
    if (needed <= 0)
        return result;
    UChar* buffer = result.getBuffer(needed + 1);
    if (!buffer)
        return result;
    status = U_ZERO_ERROR;
    int32_t written = 0;
    u_strFromUTF8(buffer, needed + 1, &written, start, length, &status);
    if (U_FAILURE(status)) {
        result.releaseBuffer(0);
        return result;
    }
    buffer[written] = 0;
    // A zero byte inside the range ends the text there.
    result.releaseBuffer(u_strlen(buffer));
    return result;
}

StringBuffer UTF8to16(const unsigned char* bytes, int offset, int length)
{
    return UTF8to16(reinterpret_cast<const char*>(bytes), offset, length);
}

bool IsEmptyString(const unsigned short* text)
{
    return !text || text[0] == 0;
}

bool IsEmptyString(const StringBuffer& text)
{
    return text.length() == 0;
}

int StringLength(const unsigned short* text)
{
    return text ? u_strlen(AsUChar(text)) : 0;
}

bool CompareStringLiterals(const unsigned short* a, const unsigned short* b, bool ignoreCase)
{
    const UChar* left = AsUChar(SafeStringLiteral(a));
    const UChar* right = AsUChar(SafeStringLiteral(b));
    if (ignoreCase)
        return u_strcasecmp(left, right, U_FOLD_CASE_DEFAULT) == 0;
    return u_strcmp(left, right) == 0;
}

const unsigned short* SafeStringLiteral(const unsigned short* text)
{
    return text ? text : kNoText;
}

} // namespace Tallix
