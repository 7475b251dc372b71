// Tallix::StringBuffer: the strict UTF-16 string of the Tallix runtime, an
// ICU UnicodeString that is always NUL-terminated in a buffer of its own,
// plus the small helpers that work on raw UTF-16 pointers.
#pragma once

#include <unicode/uchar.h>
#include <unicode/unistr.h>

class CAtlString;
class CAtlStringA;

namespace Tallix {

// The runtime passes UTF-16 text as `unsigned short`; ICU and Xerces-C use
// char16_t. These casts are the only bridge between the two.
inline const UChar* AsUChar(const unsigned short* text)
{
    return reinterpret_cast<const UChar*>(text);
}
inline UChar* AsUChar(unsigned short* text)
{
    return reinterpret_cast<UChar*>(text);
}
inline const unsigned short* AsUnits(const UChar* text)
{
    return reinterpret_cast<const unsigned short*>(text);
}
inline unsigned short* AsUnits(UChar* text)
{
    return reinterpret_cast<unsigned short*>(text);
}
// A UTF-16 literal (u"...") as a runtime text pointer.
inline const unsigned short* U16(const char16_t* literal)
{
    return reinterpret_cast<const unsigned short*>(literal);
}

class StringBuffer : public icu::UnicodeString
{
public:
    StringBuffer();
    StringBuffer(const char* utf8);
    StringBuffer(const CAtlStringA& utf8);
    StringBuffer(const CAtlString& text);
    StringBuffer(const unsigned short* text);
    StringBuffer(const unsigned short* text, int length);
    StringBuffer(const unsigned short* text, int start, int length);
    StringBuffer(const icu::UnicodeString& other);
    StringBuffer(const StringBuffer& other);
    StringBuffer(StringBuffer&& other) noexcept;
    ~StringBuffer() override;

    StringBuffer& operator=(const StringBuffer& other) = default;
    StringBuffer& operator=(StringBuffer&& other) = default;

    // Null for a bogus string; otherwise valid until the next change.
    operator const unsigned short*() const;
    CAtlString CreateCAtlString() const;
    operator CAtlString() const;

    explicit operator bool() const { return length() > 0; }
    bool operator!() const { return length() == 0; }

    bool operator<(const StringBuffer& other) const;

    using icu::UnicodeString::operator==;
    using icu::UnicodeString::operator!=;
    bool operator==(const unsigned short* text) const;
    bool operator!=(const unsigned short* text) const { return !(*this == text); }
    bool operator==(const StringBuffer& other) const
    {
        return icu::UnicodeString::operator==(other);
    }
    bool operator!=(const StringBuffer& other) const { return !(*this == other); }

    StringBuffer operator+(const StringBuffer& other) const;

private:
    void Terminate();
    void AssignUTF8(const char* utf8, int length);
};

// The process-wide empty string; a null text pointer stands for it.
extern const StringBuffer EmptyString;

StringBuffer UTF8to16(const char* bytes, int offset, int length);
StringBuffer UTF8to16(const unsigned char* bytes, int offset, int length);

bool IsEmptyString(const unsigned short* text);
bool IsEmptyString(const StringBuffer& text);
int StringLength(const unsigned short* text);
bool CompareStringLiterals(const unsigned short* a, const unsigned short* b, bool ignoreCase);
const unsigned short* SafeStringLiteral(const unsigned short* text);

// Orders string keys without regard to case (full case folding), so that
// keys differing only in case are one key.
struct UnicodeStringTraitsI {
    bool operator()(const icu::UnicodeString& a, const icu::UnicodeString& b) const
    {
        return a.caseCompare(b, U_FOLD_CASE_DEFAULT) < 0;
    }
};

} // namespace Tallix
