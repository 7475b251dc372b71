// The wide copy-on-write string.
#include "AtlString.h"
#include "AtlStringBuffer.h"
#include "UTFUtils.h"

#include <cstdlib>
#include <cwctype>
#include <vector>

using namespace atlstring_detail;

typedef WideBuffer B;

// Header {-1, 0, 0} and a 32-bit terminator.
int32_t _afxInitData[4] = {-1, 0, 0, 0};
const wchar_t* const _afxPchNil = reinterpret_cast<const wchar_t*>(_afxInitData + 3);

namespace atlstring_detail {

std::wstring decodeUtf8(const char* text, int n)
{
    if (!text || n <= 0)
        return std::wstring();
    std::wstring out(static_cast<size_t>(n), L'\0');
    int count = CAtoWCA32(text, &out[0], n);
    out.resize(static_cast<size_t>(count));
    return out;
}

std::string lowBytes(const wchar_t* text, int n)
{
    std::string out;
    if (!text || n <= 0)
        return out;
    out.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        out[static_cast<size_t>(i)] = static_cast<char>(text[i]);
    return out;
}

std::string encodeUtf8(const wchar_t* text)
{
    int length = MultiByteLength(text);
    if (length <= 0)
        return std::string();
    std::string out(static_cast<size_t>(length), '\0');
    if (WCA32toCA(text, &out[0], length) != length)
        return std::string();
    return out;
}

} // namespace atlstring_detail

namespace {

// "%s" takes a wide string here; an escaped percent sign stays as it is.
std::wstring widenStringConversions(const wchar_t* format)
{
    std::wstring out;
    for (const wchar_t* f = format; *f; ++f) {
        if (f[0] == L'%' && (f[1] == L'%' || f[1] == L's')) {
            out += f[1] == L's' ? L"%ls" : L"%%";
            ++f;
        } else {
            out += *f;
        }
    }
    return out;
}

// Formats into a growing scratch buffer; false when it cannot be grown.
bool formatWide(const wchar_t* format, va_list args, std::vector<wchar_t>& text)
{
    std::wstring fmt = widenStringConversions(format ? format : L"");
    size_t capacity = 256;
    for (;;) {
        wchar_t* scratch = static_cast<wchar_t*>(malloc(capacity * sizeof(wchar_t)));
        if (!scratch)
            return false;
        va_list attempt;
        va_copy(attempt, args);
        int written = vswprintf(scratch, capacity, fmt.c_str(), attempt);
        va_end(attempt);
        if (written >= 0 && static_cast<size_t>(written) < capacity) {
            text.assign(scratch, scratch + wcslen(scratch));
            free(scratch);
            return true;
        }
        free(scratch);
        if (capacity * 2 > static_cast<size_t>(kMaxFormatBuffer))
            return false;
        capacity *= 2;
    }
}

bool inSet(const wchar_t* set, wchar_t ch)
{
    for (; *set; ++set)
        if (*set == ch)
            return true;
    return false;
}

} // namespace

// Construction

CAtlString::CAtlString() { B::init(m_pchData); }

CAtlString::CAtlString(const CAtlString& other) { B::copyConstruct(m_pchData, other.m_pchData); }

CAtlString::CAtlString(wchar_t ch, int repeat)
{
    B::init(m_pchData);
    if (repeat > 0) {
        m_pchData = B::chars(B::alloc(repeat));
        for (int i = 0; i < repeat; ++i)
            m_pchData[i] = ch;
    }
}

CAtlString::CAtlString(char ch, int repeat) : CAtlString(static_cast<wchar_t>(ch), repeat) {}

CAtlString::CAtlString(const wchar_t* text)
{
    m_pchData = B::makeCopy(text, cLength(text));
}

CAtlString::CAtlString(const wchar_t* text, int length)
{
    m_pchData = B::makeCopy(text, text ? length : 0);
}

CAtlString::CAtlString(const char* utf8)
{
    std::wstring w = decodeUtf8(utf8);
    m_pchData = B::makeCopy(w.data(), static_cast<int>(w.size()));
}

CAtlString::CAtlString(const char* utf8, int length)
{
    std::wstring w = decodeUtf8(utf8, length);
    m_pchData = B::makeCopy(w.data(), static_cast<int>(w.size()));
}

CAtlString::CAtlString(const CAtlStringA& utf8)
{
    std::wstring w = decodeUtf8(utf8.GetString(), utf8.GetLength());
    m_pchData = B::makeCopy(w.data(), static_cast<int>(w.size()));
}

CAtlString::CAtlString(const QString& text)
{
    B::init(m_pchData);
    *this = text;
}

CAtlString::~CAtlString() { B::release(B::header(m_pchData)); }

void CAtlString::Init() { B::init(m_pchData); }

// Assignment

CAtlString& CAtlString::operator=(const CAtlString& other)
{
    B::assign(m_pchData, other.m_pchData);
    return *this;
}

CAtlString& CAtlString::operator=(const wchar_t* text)
{
    B::assignCopy(m_pchData, cLength(text), text);
    return *this;
}

CAtlString& CAtlString::operator=(const char* utf8)
{
    std::wstring w = decodeUtf8(utf8);
    B::assignCopy(m_pchData, static_cast<int>(w.size()), w.data());
    return *this;
}

CAtlString& CAtlString::operator=(const CAtlStringA& utf8)
{
    std::wstring w = decodeUtf8(utf8.GetString(), utf8.GetLength());
    B::assignCopy(m_pchData, static_cast<int>(w.size()), w.data());
    return *this;
}

CAtlString& CAtlString::operator=(wchar_t ch)
{
    B::assignCopy(m_pchData, 1, &ch);
    return *this;
}

CAtlString& CAtlString::operator=(const QString& text)
{
    // A surrogate pair becomes one character, so the UTF-16 length is enough.
    std::vector<wchar_t> w(static_cast<size_t>(text.size()) + 1);
    int count = text.toWCharArray(w.data());
    B::assignCopy(m_pchData, count, w.data());
    return *this;
}

void CAtlString::AssignCopy(int length, const wchar_t* text)
{
    B::assignCopy(m_pchData, text ? length : 0, text);
}

// Reading

int CAtlString::GetLength() const { return B::header(m_pchData)->nDataLength; }
int CAtlString::GetAllocLength() const { return B::header(m_pchData)->nAllocLength; }
bool CAtlString::IsEmpty() const { return GetLength() == 0; }
CAtlStringData* CAtlString::GetData() const { return B::header(m_pchData); }
const wchar_t* CAtlString::GetString() const { return m_pchData; }
CAtlString::operator const wchar_t*() const { return m_pchData; }
wchar_t* CAtlString::GetBuffer() const { return m_pchData; }
wchar_t CAtlString::GetAt(int index) const { return m_pchData[index]; }
wchar_t CAtlString::operator[](int index) const { return m_pchData[index]; }

CAtlString::operator QString() const
{
    // Built unit by unit: Qt's UTF-32 decoding would drop a leading U+FEFF
    // as a byte-order mark.
    const int length = static_cast<int>(wcslen(m_pchData));
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i) {
        const uint c = static_cast<uint>(m_pchData[i]);
        if (c > 0x10FFFF) {
            text += QChar(QChar::ReplacementCharacter);
        } else if (QChar::requiresSurrogates(c)) {
            text += QChar(QChar::highSurrogate(c));
            text += QChar(QChar::lowSurrogate(c));
        } else {
            text += QChar(static_cast<ushort>(c));
        }
    }
    return text;
}

// Comparison

int CAtlString::Compare(const wchar_t* text) const { return wcscmp(m_pchData, text ? text : L""); }
int CAtlString::Compare(const CAtlString& other) const { return Compare(other.m_pchData); }

int CAtlString::CompareNoCase(const wchar_t* text) const
{
    return wcscasecmp(m_pchData, text ? text : L"");
}

int CAtlString::CompareNoCase(const CAtlString& other) const
{
    return CompareNoCase(other.m_pchData);
}

int CAtlString::Collate(const wchar_t* text, bool caseSensitive) const
{
    return caseSensitive ? Compare(text) : CompareNoCase(text);
}

int CAtlString::CollateNoCase(const wchar_t* text) const { return CompareNoCase(text); }

// Search

int CAtlString::Find(wchar_t ch, int start) const { return B::find(m_pchData, ch, start); }
int CAtlString::Find(char ch, int start) const { return Find(static_cast<wchar_t>(ch), start); }

int CAtlString::Find(const wchar_t* text, int start) const
{
    if (!text || !*text)
        return -1;
    return B::find(m_pchData, B::View(text), start);
}

int CAtlString::Find(const char* utf8, int start) const
{
    std::wstring w = decodeUtf8(utf8);
    if (w.empty())
        return -1;
    return B::find(m_pchData, B::View(w), start);
}

int CAtlString::ReverseFind(wchar_t ch) const { return B::reverseFind(m_pchData, ch); }

int CAtlString::FindOneOf(const wchar_t* set) const
{
    return set ? B::findOneOf(m_pchData, B::View(set)) : -1;
}

int CAtlString::FindOneOf(const char* utf8Set) const
{
    return B::findOneOf(m_pchData, B::View(decodeUtf8(utf8Set)));
}

// Changing the content

CAtlString& CAtlString::TrimLeft()
{
    B::trimLeftWhile(m_pchData, [](wchar_t c) { return iswspace(static_cast<wint_t>(c)) != 0; });
    return *this;
}

CAtlString& CAtlString::TrimRight()
{
    B::trimRightWhile(m_pchData, [](wchar_t c) { return iswspace(static_cast<wint_t>(c)) != 0; });
    return *this;
}

CAtlString& CAtlString::Trim()
{
    TrimRight();
    return TrimLeft();
}

CAtlString& CAtlString::TrimLeft(wchar_t ch)
{
    B::trimLeftWhile(m_pchData, [ch](wchar_t c) { return c == ch; });
    return *this;
}

CAtlString& CAtlString::TrimRight(wchar_t ch)
{
    B::trimRightWhile(m_pchData, [ch](wchar_t c) { return c == ch; });
    return *this;
}

// A byte decoded as UTF-8 on its own: only ASCII gives a character.
CAtlString& CAtlString::TrimLeft(char ch)
{
    std::wstring w = decodeUtf8(&ch, 1);
    return w.empty() ? *this : TrimLeft(w[0]);
}

CAtlString& CAtlString::TrimRight(char ch)
{
    std::wstring w = decodeUtf8(&ch, 1);
    return w.empty() ? *this : TrimRight(w[0]);
}

CAtlString& CAtlString::TrimLeft(const wchar_t* set)
{
    if (set && *set)
        B::trimLeftWhile(m_pchData, [set](wchar_t c) { return inSet(set, c); });
    return *this;
}

CAtlString& CAtlString::TrimRight(const wchar_t* set)
{
    if (set && *set)
        B::trimRightWhile(m_pchData, [set](wchar_t c) { return inSet(set, c); });
    return *this;
}

CAtlString& CAtlString::TrimLeft(const char* utf8Set)
{
    return TrimLeft(decodeUtf8(utf8Set).c_str());
}

CAtlString& CAtlString::TrimRight(const char* utf8Set)
{
    return TrimRight(decodeUtf8(utf8Set).c_str());
}

int CAtlString::Remove(wchar_t ch) { return B::removeChar(m_pchData, ch); }
int CAtlString::Replace(wchar_t oldCh, wchar_t newCh) { return B::replaceChar(m_pchData, oldCh, newCh); }

int CAtlString::Replace(const wchar_t* oldText, const wchar_t* newText)
{
    if (!oldText)
        return 0;
    return B::replaceText(m_pchData, B::View(oldText), B::View(newText ? newText : L""));
}

int CAtlString::Insert(int index, const wchar_t* text)
{
    return B::insert(m_pchData, index, cLength(text), text);
}

int CAtlString::Insert(int index, wchar_t ch) { return B::insert(m_pchData, index, 1, &ch); }
int CAtlString::Delete(int index, int count) { return B::erase(m_pchData, index, count); }

void CAtlString::SetAt(int index, wchar_t ch)
{
    B::copyBeforeWrite(m_pchData);
    m_pchData[index] = ch;
}

CAtlString& CAtlString::MakeUpper()
{
    B::mapChars(m_pchData, [](wchar_t c) { return static_cast<wchar_t>(towupper(static_cast<wint_t>(c))); });
    return *this;
}

CAtlString& CAtlString::MakeLower()
{
    B::mapChars(m_pchData, [](wchar_t c) { return static_cast<wchar_t>(towlower(static_cast<wint_t>(c))); });
    return *this;
}

CAtlString& CAtlString::MakeReverse()
{
    B::reverse(m_pchData);
    return *this;
}

void CAtlString::Empty() { B::empty(m_pchData); }

// Concatenation

void CAtlString::Append(const CAtlString& other) { ConcatInPlace(other.GetLength(), other.m_pchData); }
void CAtlString::Append(const wchar_t* text) { ConcatInPlace(cLength(text), text); }
void CAtlString::Append(const wchar_t* text, int length) { ConcatInPlace(text ? length : 0, text); }
void CAtlString::Append(wchar_t ch) { ConcatInPlace(1, &ch); }
void CAtlString::Append(const char* utf8) { ConcatInPlace(cLength(utf8), utf8); }
void CAtlString::Append(const char* utf8, int length) { ConcatInPlace(utf8 ? length : 0, utf8); }
void CAtlString::Append(const CAtlStringA& utf8) { ConcatInPlace(utf8.GetLength(), utf8.GetString()); }

void CAtlString::ConcatInPlace(int length, const wchar_t* text) { B::concatInPlace(m_pchData, length, text); }

void CAtlString::ConcatInPlace(int length, const char* utf8)
{
    std::wstring w = decodeUtf8(utf8, length);
    B::concatInPlace(m_pchData, static_cast<int>(w.size()), w.data());
}

CAtlString& CAtlString::operator+=(const CAtlString& other) { Append(other); return *this; }
CAtlString& CAtlString::operator+=(const wchar_t* text) { Append(text); return *this; }
CAtlString& CAtlString::operator+=(wchar_t ch) { Append(ch); return *this; }
CAtlString& CAtlString::operator+=(const char* utf8) { Append(utf8); return *this; }
CAtlString& CAtlString::operator+=(const CAtlStringA& utf8) { Append(utf8); return *this; }

// Extraction

CAtlString CAtlString::Left(int count) const { return B::left(*this, m_pchData, count); }
CAtlString CAtlString::Right(int count) const { return B::right(*this, m_pchData, count); }
CAtlString CAtlString::Mid(int first, int count) const { return B::mid(*this, m_pchData, first, count); }
CAtlString CAtlString::Mid(int first) const { return Mid(first, GetLength() - first); }

CAtlString CAtlString::Tokenize(const wchar_t* delims, int& pos) const
{
    return B::tokenize(*this, delims ? delims : L"", pos);
}

// Buffer access

wchar_t* CAtlString::GetBuffer(int minLength) { return B::getBuffer(m_pchData, minLength); }
wchar_t* CAtlString::GetBufferSetLength(int length) { return B::getBufferSetLength(m_pchData, length); }
void CAtlString::ReleaseBuffer(int newLength) { B::releaseBuffer(m_pchData, newLength); }
wchar_t* CAtlString::LockBuffer() { return B::lockBuffer(m_pchData); }
void CAtlString::UnlockBuffer() { B::unlockBuffer(m_pchData); }
void CAtlString::FreeExtra() { B::freeExtra(m_pchData); }

void CAtlString::Truncate(int length)
{
    GetBuffer(length);
    ReleaseBuffer(length);
}

// Formatting

void CAtlString::Format(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CAtlString::AppendFormat(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    AppendFormatV(format, args);
    va_end(args);
}

void CAtlString::FormatV(const wchar_t* format, va_list args)
{
    std::vector<wchar_t> text;
    if (formatWide(format, args, text))
        B::assignCopy(m_pchData, static_cast<int>(text.size()), text.data());
}

void CAtlString::AppendFormatV(const wchar_t* format, va_list args)
{
    std::vector<wchar_t> text;
    if (formatWide(format, args, text))
        B::concatInPlace(m_pchData, static_cast<int>(text.size()), text.data());
}

// Free functions

const CAtlString& AfxGetEmptyString()
{
    static const CAtlString empty;
    return empty;
}

const char* CAtlStringToAscii(const CAtlString& text)
{
    static CAtlStringA* held = new CAtlStringA;
    *held = text;
    return held->GetString();
}

const char* CAtlStringToAscii(const wchar_t* text)
{
    static CAtlStringA* held = new CAtlStringA;
    *held = text;
    return held->GetString();
}

void ConstructElements(CAtlString* elements, int count)
{
    for (int i = 0; i < count; ++i)
        new (elements + i) CAtlString;
}

void DestructElements(CAtlString* elements, int count)
{
    for (int i = 0; i < count; ++i)
        elements[i].~CAtlString();
}

void CopyElements(CAtlString* dest, const CAtlString* src, int count)
{
    for (int i = 0; i < count; ++i)
        dest[i] = src[i];
}

namespace {

// A new buffer of exactly the total length.
CAtlString concat(int n1, const wchar_t* a, int n2, const wchar_t* b)
{
    CAtlString result;
    wchar_t* out = result.GetBufferSetLength(n1 + n2);
    if (n1 > 0)
        wmemcpy(out, a, static_cast<size_t>(n1));
    if (n2 > 0)
        wmemcpy(out + n1, b, static_cast<size_t>(n2));
    return result;
}

} // namespace

CAtlString operator+(const CAtlString& a, const CAtlString& b)
{
    return concat(a.GetLength(), a.GetString(), b.GetLength(), b.GetString());
}

CAtlString operator+(const CAtlString& a, const wchar_t* b)
{
    return concat(a.GetLength(), a.GetString(), cLength(b), b);
}

CAtlString operator+(const wchar_t* a, const CAtlString& b)
{
    return concat(cLength(a), a, b.GetLength(), b.GetString());
}

CAtlString operator+(const CAtlString& a, wchar_t b) { return concat(a.GetLength(), a.GetString(), 1, &b); }
CAtlString operator+(wchar_t a, const CAtlString& b) { return concat(1, &a, b.GetLength(), b.GetString()); }
CAtlString operator+(const CAtlString& a, char b) { return a + static_cast<wchar_t>(b); }
CAtlString operator+(char a, const CAtlString& b) { return static_cast<wchar_t>(a) + b; }

CAtlString operator+(const CAtlString& a, const char* utf8)
{
    std::wstring w = decodeUtf8(utf8);
    return concat(a.GetLength(), a.GetString(), static_cast<int>(w.size()), w.data());
}

CAtlString operator+(const char* utf8, const CAtlString& b)
{
    std::wstring w = decodeUtf8(utf8);
    return concat(static_cast<int>(w.size()), w.data(), b.GetLength(), b.GetString());
}

ATLSTRING_DEFINE_OPS(const CAtlString&, const CAtlString&, a.Compare(b))
ATLSTRING_DEFINE_OPS(const CAtlString&, const wchar_t*, a.Compare(b))
ATLSTRING_DEFINE_OPS(const wchar_t*, const CAtlString&, wcscmp(a ? a : L"", b.GetString()))
ATLSTRING_DEFINE_OPS(const CAtlString&, const char*, a.Compare(CAtlString(b)))
ATLSTRING_DEFINE_OPS(const char*, const CAtlString&, CAtlString(a).Compare(b))
