// The narrow (8-bit) copy-on-write string.
#include "AtlString.h"
#include "AtlStringBuffer.h"

#include <QByteArray>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <strings.h>
#include <vector>

using namespace atlstring_detail;

// Implements the narrow string as a thin layer over AtlStringBuffer. A string holds one pointer,
// m_pchData, to characters that sit right behind a header with the reference count, length and
// capacity. Copies share that block, and the changing methods go through B, which unshares it
// before writing. The methods here mostly turn null pointers into empty text and wide text into
// bytes, through encodeUtf8 or lowBytes depending on the method. Formatting builds its text in a
// scratch buffer before the string is touched. Code that changes the text through GetBuffer has to
// call ReleaseBuffer afterwards, so that the stored length fits the characters.
typedef NarrowBuffer B;

// Header {-1, 0, 0} and a terminator (padded to a whole int).
int32_t _afxInitDataA[4] = {-1, 0, 0, 0};
// Skips the three header values and points at the zero behind them, so it reads as an empty C
// string.
const char* const _afxPchANil = reinterpret_cast<const char*>(_afxInitDataA + 3);

namespace {

// Formats into a growing scratch buffer; false on a format error or when the
// buffer cannot be grown.
bool formatNarrow(const char* format, va_list args, std::vector<char>& text)
{
    // The buffer starts at 256 bytes and doubles until the text fits. The text is handed over only
    // on success, so a false result leaves the caller's vector as it was.
    size_t capacity = 256;
    for (;;) {
        char* scratch = static_cast<char*>(malloc(capacity));
        if (!scratch)
            return false;
        // vsnprintf uses up the list it is given, and the loop may run more than once, so each
        // attempt works on its own copy of args.
        va_list attempt;
        va_copy(attempt, args);
        int written = vsnprintf(scratch, capacity, format ? format : "", attempt);
        va_end(attempt);
        if (written < 0) {
            // An encoding error does not go away with a larger buffer.
            free(scratch);
            return false;
        }
        // The returned length leaves out the terminator, so it must be strictly smaller than the
        // capacity: 255 characters fit in 256 bytes, while 256 characters need the next round with
        // 512.
        if (static_cast<size_t>(written) < capacity) {
            text.assign(scratch, scratch + written);
            free(scratch);
            return true;
        }
        free(scratch);
        // Checked before doubling, so the capacity can reach kMaxFormatBuffer but never pass it.
        if (capacity * 2 > static_cast<size_t>(kMaxFormatBuffer))
            return false;
        capacity *= 2;
    }
}

// isspace accepts only EOF and values of unsigned char. Without the cast, a byte of 0x80 or more
// could arrive as a negative number, which is undefined behaviour.
bool isSpace(char c) { return isspace(static_cast<unsigned char>(c)) != 0; }

// The terminator ends the set, so a zero byte in the string never counts as a member.
bool inSet(const char* set, char ch)
{
    for (; *set; ++set)
        if (*set == ch)
            return true;
    return false;
}

} // namespace

// Construction

CAtlStringA::CAtlStringA() { B::init(m_pchData); }

CAtlStringA::CAtlStringA(const CAtlStringA& other) { B::copyConstruct(m_pchData, other.m_pchData); }

CAtlStringA::CAtlStringA(char ch, int repeat)
{
    B::init(m_pchData);
    // A repeat of 0 or less leaves the empty string set just above. Otherwise alloc has already
    // set the length and the terminator, so only the characters remain to be filled.
    if (repeat > 0) {
        m_pchData = B::chars(B::alloc(repeat));
        memset(m_pchData, ch, static_cast<size_t>(repeat));
    }
}

CAtlStringA::CAtlStringA(wchar_t ch, int repeat) : CAtlStringA(static_cast<char>(ch), repeat) {}

CAtlStringA::CAtlStringA(const char* text) { m_pchData = B::makeCopy(text, cLength(text)); }

CAtlStringA::CAtlStringA(const char* text, int length)
{
    // A null text forces the length to 0, and makeCopy then reads nothing from it. With a real
    // pointer the length is taken as given, so zero bytes inside the range are kept.
    m_pchData = B::makeCopy(text, text ? length : 0);
}

CAtlStringA::CAtlStringA(const wchar_t* text)
{
    // One wide character can become several bytes here: U+00E9 is stored as the two bytes C3 A9,
    // and GetLength counts both.
    std::string utf8 = encodeUtf8(text);
    m_pchData = B::makeCopy(utf8.data(), static_cast<int>(utf8.size()));
}

CAtlStringA::CAtlStringA(const wchar_t* text, int length)
{
    // Unlike the constructor without a length, this one stores one byte per wide character and
    // drops the high bits: U+0141 becomes 0x41.
    std::string bytes = lowBytes(text, text ? length : 0);
    m_pchData = B::makeCopy(bytes.data(), static_cast<int>(bytes.size()));
}

CAtlStringA::CAtlStringA(const CAtlString& text)
{
    std::string bytes = lowBytes(text.GetString(), text.GetLength());
    m_pchData = B::makeCopy(bytes.data(), static_cast<int>(bytes.size()));
}

CAtlStringA::CAtlStringA(const QString& text)
{
    QByteArray utf8 = text.toUtf8();
    m_pchData = B::makeCopy(utf8.constData(), utf8.size());
}

// Gives up one reference; the block is freed with its last holder, and the static empty buffer is
// left alone.
CAtlStringA::~CAtlStringA() { B::release(B::header(m_pchData)); }

// Overwrites the pointer without releasing what it held, so it is meant for storage that owns no
// buffer yet.
void CAtlStringA::Init() { B::init(m_pchData); }

// Assignment

CAtlStringA& CAtlStringA::operator=(const CAtlStringA& other)
{
    B::assign(m_pchData, other.m_pchData);
    return *this;
}

CAtlStringA& CAtlStringA::operator=(const char* text)
{
    // The text may be part of this same string, as in s = s.GetString() + 2, because assignCopy
    // copes with overlapping ranges. Null empties the string.
    B::assignCopy(m_pchData, cLength(text), text);
    return *this;
}

CAtlStringA& CAtlStringA::operator=(char ch)
{
    B::assignCopy(m_pchData, 1, &ch);
    return *this;
}

CAtlStringA& CAtlStringA::operator=(const wchar_t* text)
{
    std::string bytes = lowBytes(text);
    B::assignCopy(m_pchData, static_cast<int>(bytes.size()), bytes.data());
    return *this;
}

CAtlStringA& CAtlStringA::operator=(const CAtlString& text)
{
    std::string bytes = lowBytes(text.GetString(), text.GetLength());
    B::assignCopy(m_pchData, static_cast<int>(bytes.size()), bytes.data());
    return *this;
}

CAtlStringA& CAtlStringA::operator=(wchar_t ch) { return *this = static_cast<char>(ch); }

CAtlStringA& CAtlStringA::operator=(const QString& text)
{
    // An empty QString empties the string like every other assignment.
    QByteArray utf8 = text.toUtf8();
    B::assignCopy(m_pchData, utf8.size(), utf8.constData());
    return *this;
}

void CAtlStringA::AssignCopy(int length, const char* text)
{
    B::assignCopy(m_pchData, text ? length : 0, text);
}

// Reading

int CAtlStringA::GetLength() const { return B::header(m_pchData)->nDataLength; }
// Capacity in characters, not counting the terminator.
int CAtlStringA::GetAllocLength() const { return B::header(m_pchData)->nAllocLength; }
bool CAtlStringA::IsEmpty() const { return GetLength() == 0; }
CAtlStringAData* CAtlStringA::GetData() const { return B::header(m_pchData); }
const char* CAtlStringA::GetString() const { return m_pchData; }
CAtlStringA::operator const char*() const { return m_pchData; }
// Does not unshare, unlike the overload that takes a length, so the characters may belong to
// several strings at once.
char* CAtlStringA::GetBuffer() const { return m_pchData; }
// The index is not checked. An index equal to the length is still valid and gives the terminator.
char CAtlStringA::GetAt(int index) const { return m_pchData[index]; }
char CAtlStringA::operator[](int index) const { return m_pchData[index]; }
// Reads each byte as one Latin-1 character and stops at the first zero byte, even if the stored
// length goes further.
CAtlStringA::operator QString() const { return QString::fromLatin1(m_pchData); }
CAtlStringA::operator CAtlString() const { return CAtlString(*this); }

// Comparison

int CAtlStringA::Compare(const char* text) const { return strcmp(m_pchData, text ? text : ""); }
// The comparison works on C strings, so bytes behind an embedded zero play no part in it.
int CAtlStringA::Compare(const CAtlStringA& other) const { return Compare(other.m_pchData); }
int CAtlStringA::Compare(const wchar_t* text) const { return Compare(encodeUtf8(text).c_str()); }

int CAtlStringA::CompareNoCase(const char* text) const
{
    return strcasecmp(m_pchData, text ? text : "");
}

int CAtlStringA::CompareNoCase(const CAtlStringA& other) const { return CompareNoCase(other.m_pchData); }

int CAtlStringA::CompareNoCase(const wchar_t* text) const
{
    return CompareNoCase(encodeUtf8(text).c_str());
}

int CAtlStringA::Collate(const char* text, bool caseSensitive) const
{
    // Orders by byte value through strcmp or strcasecmp; the locale's collation rules (strcoll)
    // are not used.
    return caseSensitive ? Compare(text) : CompareNoCase(text);
}

int CAtlStringA::CollateNoCase(const char* text) const { return CompareNoCase(text); }

// Search

int CAtlStringA::Find(char ch, int start) const { return B::find(m_pchData, ch, start); }

int CAtlStringA::Find(const char* text, int start) const
{
    // A null text is searched for as an empty one, which is found at start itself when start lies
    // inside the string, and gives -1 otherwise.
    return B::find(m_pchData, B::View(text ? text : ""), start);
}

int CAtlStringA::ReverseFind(char ch) const { return B::reverseFind(m_pchData, ch); }

int CAtlStringA::FindOneOf(const char* set) const
{
    return set ? B::findOneOf(m_pchData, B::View(set)) : -1;
}

// Changing the content

CAtlStringA& CAtlStringA::TrimLeft()
{
    B::trimLeftWhile(m_pchData, isSpace);
    return *this;
}

CAtlStringA& CAtlStringA::TrimRight()
{
    B::trimRightWhile(m_pchData, isSpace);
    return *this;
}

CAtlStringA& CAtlStringA::Trim()
{
    // The result is the same in either order, but trimming the right end first leaves less to
    // move: for two spaces, "ab" and two spaces, TrimLeft then shifts 2 characters instead of 4.
    TrimRight();
    return TrimLeft();
}

CAtlStringA& CAtlStringA::TrimLeft(char ch)
{
    B::trimLeftWhile(m_pchData, [ch](char c) { return c == ch; });
    return *this;
}

CAtlStringA& CAtlStringA::TrimRight(char ch)
{
    B::trimRightWhile(m_pchData, [ch](char c) { return c == ch; });
    return *this;
}

CAtlStringA& CAtlStringA::TrimLeft(const char* set)
{
    if (set && *set)
        B::trimLeftWhile(m_pchData, [set](char c) { return inSet(set, c); });
    return *this;
}

CAtlStringA& CAtlStringA::TrimRight(const char* set)
{
    if (set && *set)
        B::trimRightWhile(m_pchData, [set](char c) { return inSet(set, c); });
    return *this;
}

int CAtlStringA::Remove(char ch) { return B::removeChar(m_pchData, ch); }
int CAtlStringA::Replace(char oldCh, char newCh) { return B::replaceChar(m_pchData, oldCh, newCh); }

int CAtlStringA::Replace(const char* oldText, const char* newText)
{
    // A view cannot be built from a null pointer, so null is dealt with first: no old text means
    // nothing to replace, and a null new text deletes the matches.
    if (!oldText)
        return 0;
    return B::replaceText(m_pchData, B::View(oldText), B::View(newText ? newText : ""));
}

int CAtlStringA::Insert(int index, const char* text)
{
    // Returns the length after the insertion; for null text that is the unchanged length.
    return B::insert(m_pchData, index, cLength(text), text);
}

int CAtlStringA::Insert(int index, char ch) { return B::insert(m_pchData, index, 1, &ch); }
int CAtlStringA::Delete(int index, int count) { return B::erase(m_pchData, index, count); }

void CAtlStringA::SetAt(int index, char ch)
{
    // Must come before the write, or the change would show up in every string that shares the
    // buffer. The index itself is not checked.
    B::copyBeforeWrite(m_pchData);
    m_pchData[index] = ch;
}

CAtlStringA& CAtlStringA::MakeUpper()
{
    // Maps single bytes in the current C locale, so a character stored as several UTF-8 bytes is
    // not converted as a unit. The cast keeps the argument in the range toupper accepts.
    B::mapChars(m_pchData, [](char c) { return static_cast<char>(toupper(static_cast<unsigned char>(c))); });
    return *this;
}

CAtlStringA& CAtlStringA::MakeLower()
{
    B::mapChars(m_pchData, [](char c) { return static_cast<char>(tolower(static_cast<unsigned char>(c))); });
    return *this;
}

CAtlStringA& CAtlStringA::MakeReverse()
{
    B::reverse(m_pchData);
    return *this;
}

void CAtlStringA::Empty() { B::empty(m_pchData); }

// Concatenation

void CAtlStringA::Append(const CAtlStringA& other) { ConcatInPlace(other.GetLength(), other.m_pchData); }
void CAtlStringA::Append(const char* text) { ConcatInPlace(cLength(text), text); }
void CAtlStringA::Append(const char* text, int length) { ConcatInPlace(text ? length : 0, text); }
void CAtlStringA::Append(char ch) { ConcatInPlace(1, &ch); }

void CAtlStringA::Append(const wchar_t* text)
{
    std::string bytes = lowBytes(text);
    ConcatInPlace(static_cast<int>(bytes.size()), bytes.data());
}

void CAtlStringA::Append(const CAtlString& text)
{
    std::string bytes = lowBytes(text.GetString(), text.GetLength());
    ConcatInPlace(static_cast<int>(bytes.size()), bytes.data());
}

void CAtlStringA::Append(wchar_t ch) { Append(static_cast<char>(ch)); }

// Appending a string to itself works, because concatInPlace reads the old characters before it
// releases their buffer.
void CAtlStringA::ConcatInPlace(int length, const char* text) { B::concatInPlace(m_pchData, length, text); }

CAtlStringA& CAtlStringA::operator+=(const CAtlStringA& other) { Append(other); return *this; }
CAtlStringA& CAtlStringA::operator+=(const char* text) { Append(text); return *this; }
CAtlStringA& CAtlStringA::operator+=(char ch) { Append(ch); return *this; }
CAtlStringA& CAtlStringA::operator+=(const wchar_t* text) { Append(text); return *this; }
CAtlStringA& CAtlStringA::operator+=(const CAtlString& text) { Append(text); return *this; }
CAtlStringA& CAtlStringA::operator+=(wchar_t ch) { Append(ch); return *this; }

// Extraction

CAtlStringA CAtlStringA::Left(int count) const { return B::left(*this, m_pchData, count); }
CAtlStringA CAtlStringA::Right(int count) const { return B::right(*this, m_pchData, count); }
CAtlStringA CAtlStringA::Mid(int first, int count) const { return B::mid(*this, m_pchData, first, count); }
// For an index past the end the count turns negative, and B::mid makes that an empty string. For
// -2 on a length of 5 the count is 7, which is cut back to 5 once the index has been raised to 0.
CAtlStringA CAtlStringA::Mid(int first) const { return Mid(first, GetLength() - first); }

CAtlStringA CAtlStringA::SpanIncluding(const char* set) const
{
    // strspn gives the length of the leading run made up of set characters. A null set accepts
    // nothing, so the result is empty.
    return Left(static_cast<int>(strspn(m_pchData, set ? set : "")));
}

CAtlStringA CAtlStringA::SpanExcluding(const char* set) const
{
    // The opposite case: a null set stops at nothing, so the whole string comes back.
    return Left(static_cast<int>(strcspn(m_pchData, set ? set : "")));
}

CAtlStringA CAtlStringA::Tokenize(const char* delims, int& pos) const
{
    return B::tokenize(*this, delims ? delims : "", pos);
}

CAtlStringA CAtlStringA::Tokenize(const wchar_t* delims, int& pos) const
{
    // The temporary UTF-8 string lives until the end of the full expression, so its pointer stays
    // valid during the inner call.
    return Tokenize(encodeUtf8(delims).c_str(), pos);
}

// Buffer access

char* CAtlStringA::GetBuffer(int minLength) { return B::getBuffer(m_pchData, minLength); }
char* CAtlStringA::GetBufferSetLength(int length) { return B::getBufferSetLength(m_pchData, length); }
// Sets the length after the caller has written into the buffer; -1 measures it by looking for the
// terminator.
void CAtlStringA::ReleaseBuffer(int newLength) { B::releaseBuffer(m_pchData, newLength); }
// While locked, the buffer is not shared: copies of this string get their own characters until
// UnlockBuffer is called.
char* CAtlStringA::LockBuffer() { return B::lockBuffer(m_pchData); }
void CAtlStringA::UnlockBuffer() { B::unlockBuffer(m_pchData); }
void CAtlStringA::FreeExtra() { B::freeExtra(m_pchData); }

// Formatting

void CAtlStringA::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CAtlStringA::AppendFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    AppendFormatV(format, args);
    va_end(args);
}

void CAtlStringA::FormatV(const char* format, va_list args)
{
    std::vector<char> text;
    // The text is complete before the string changes, so an argument may point into this very
    // string, as in s.Format("%s!", s.GetString()). If formatting fails, the old content stays.
    if (formatNarrow(format, args, text))
        B::assignCopy(m_pchData, static_cast<int>(text.size()), text.data());
}

void CAtlStringA::AppendFormatV(const char* format, va_list args)
{
    std::vector<char> text;
    if (formatNarrow(format, args, text))
        B::concatInPlace(m_pchData, static_cast<int>(text.size()), text.data());
}

// Free functions

const CAtlStringA& AfxGetEmptyStringA()
{
    // Created on the first call, so other static objects can use it during their own
    // initialisation.
    static const CAtlStringA empty;
    return empty;
}

void ConstructElements(CAtlStringA* elements, int count)
{
    // Placement new: the storage must be raw, since any string already there would be overwritten
    // without releasing its buffer.
    for (int i = 0; i < count; ++i)
        new (elements + i) CAtlStringA;
}

void DestructElements(CAtlStringA* elements, int count)
{
    // Ends the lifetime of the strings but does not free the array memory, which remains the
    // caller's job.
    for (int i = 0; i < count; ++i)
        elements[i].~CAtlStringA();
}

void CopyElements(CAtlStringA* dest, const CAtlStringA* src, int count)
{
    // Uses assignment, so the target elements must already be constructed.
    for (int i = 0; i < count; ++i)
        dest[i] = src[i];
}

namespace {

// A new buffer of exactly the total length.
CAtlStringA concat(int n1, const char* a, int n2, const char* b)
{
    CAtlStringA result;
    // The buffer is sized once and both parts are written straight into it. For a total of 0 it
    // stays the shared empty buffer, and the checks below keep memcpy away from it and from null
    // operands.
    char* out = result.GetBufferSetLength(n1 + n2);
    if (n1 > 0)
        memcpy(out, a, static_cast<size_t>(n1));
    if (n2 > 0)
        memcpy(out + n1, b, static_cast<size_t>(n2));
    return result;
}

CAtlStringA concat(const CAtlStringA& a, const std::string& b)
{
    return concat(a.GetLength(), a.GetString(), static_cast<int>(b.size()), b.data());
}

CAtlStringA concat(const std::string& a, const CAtlStringA& b)
{
    return concat(static_cast<int>(a.size()), a.data(), b.GetLength(), b.GetString());
}

} // namespace

CAtlStringA operator+(const CAtlStringA& a, const CAtlStringA& b)
{
    return concat(a.GetLength(), a.GetString(), b.GetLength(), b.GetString());
}

CAtlStringA operator+(const CAtlStringA& a, const char* b)
{
    return concat(a.GetLength(), a.GetString(), cLength(b), b);
}

CAtlStringA operator+(const char* a, const CAtlStringA& b)
{
    return concat(cLength(a), a, b.GetLength(), b.GetString());
}

CAtlStringA operator+(const CAtlStringA& a, char b) { return concat(a.GetLength(), a.GetString(), 1, &b); }
CAtlStringA operator+(char a, const CAtlStringA& b) { return concat(1, &a, b.GetLength(), b.GetString()); }

CAtlStringA operator+(const CAtlStringA& a, const CAtlString& b)
{
    return concat(a, lowBytes(b.GetString(), b.GetLength()));
}

CAtlStringA operator+(const CAtlString& a, const CAtlStringA& b)
{
    return concat(lowBytes(a.GetString(), a.GetLength()), b);
}

CAtlStringA operator+(const CAtlStringA& a, const wchar_t* b) { return concat(a, lowBytes(b)); }
CAtlStringA operator+(const wchar_t* a, const CAtlStringA& b) { return concat(lowBytes(a), b); }

// When the narrow string is the right operand, strcmp is called directly with the left operand
// first, so the sign of the result still suits < and >.
ATLSTRING_DEFINE_OPS(const CAtlStringA&, const CAtlStringA&, a.Compare(b))
ATLSTRING_DEFINE_OPS(const CAtlStringA&, const char*, a.Compare(b))
ATLSTRING_DEFINE_OPS(const char*, const CAtlStringA&, strcmp(a ? a : "", b.GetString()))
ATLSTRING_DEFINE_OPS(const CAtlStringA&, const wchar_t*, a.Compare(b))
ATLSTRING_DEFINE_OPS(const wchar_t*, const CAtlStringA&, strcmp(encodeUtf8(a).c_str(), b.GetString()))
