// CAtlString (UTF-32 wchar_t) and CAtlStringA (8-bit) — the copy-on-write
// value strings passed almost everywhere in the suite.
//
// Each object holds exactly one pointer, to its first character. The
// characters follow a header of three int32 fields (reference count, length,
// capacity) in one heap block, sized exactly (no growth factor). Count -1
// marks a locked buffer or the shared empty buffer. The count is a plain
// int: a string and its copies belong to one thread at a time.
//
// Narrow text entering a wide string is decoded as UTF-8. A narrow string
// made from a wide C string holds UTF-8; one made from a CAtlString, or
// assigned wide text, keeps only the low 8 bits of each character.
//
// Never pass a string object itself to Format or any printf-style call: pass
// GetString() (or a cast to the C string type).
#pragma once

#include "WinTypes.h"

#include <QString>

#include <atomic>
#include <cstdarg>
#include <cstdint>

class CAtlString;
class CAtlStringA;

// Header before the characters of a wide string buffer.
struct CAtlStringData {
    // Sharers; -1 locked or the shared empty buffer. Atomic because copies
    // of one string are made and dropped on several threads at once.
    std::atomic<int32_t> nRefs;
    int32_t nDataLength;  // characters, terminator not counted
    int32_t nAllocLength; // room, terminator not counted
    wchar_t* data() { return reinterpret_cast<wchar_t*>(this + 1); }
};

// Header before the characters of a narrow string buffer.
struct CAtlStringAData {
    std::atomic<int32_t> nRefs;
    int32_t nDataLength;
    int32_t nAllocLength;
    char* data() { return reinterpret_cast<char*>(this + 1); }
};

static_assert(sizeof(CAtlStringData) == 12 && std::atomic<int32_t>::is_always_lock_free,
              "a buffer header is three 32-bit fields");

// The shared empty buffers: header {-1, 0, 0} and a terminator. Never freed.
extern int32_t _afxInitData[4];
extern int32_t _afxInitDataA[4];
// Their first characters.
extern const wchar_t* const _afxPchNil;
extern const char* const _afxPchANil;

class CAtlString {
public:
    CAtlString();
    CAtlString(const CAtlString& other);
    CAtlString(wchar_t ch, int repeat = 1);
    CAtlString(char ch, int repeat = 1); // widened by value, with its sign
    CAtlString(const wchar_t* text);
    CAtlString(const wchar_t* text, int length);
    CAtlString(const char* utf8);
    CAtlString(const char* utf8, int length);
    CAtlString(const CAtlStringA& utf8);
    CAtlString(const QString& text);
    ~CAtlString();

    void Init();

    // Assignment
    CAtlString& operator=(const CAtlString& other);
    CAtlString& operator=(const wchar_t* text);
    CAtlString& operator=(const char* utf8);
    CAtlString& operator=(const CAtlStringA& utf8);
    CAtlString& operator=(wchar_t ch);
    CAtlString& operator=(const QString& text);
    void AssignCopy(int length, const wchar_t* text);

    // Reading
    int GetLength() const;
    int GetAllocLength() const;
    bool IsEmpty() const;
    CAtlStringData* GetData() const;
    const wchar_t* GetString() const;
    operator const wchar_t*() const;
    wchar_t* GetBuffer() const; // the characters, no copy made
    wchar_t GetAt(int index) const;
    wchar_t operator[](int index) const;
    operator QString() const;

    // Comparison
    int Compare(const wchar_t* text) const;
    int Compare(const CAtlString& other) const;
    int CompareNoCase(const wchar_t* text) const;
    int CompareNoCase(const CAtlString& other) const;
    int Collate(const wchar_t* text, bool caseSensitive = true) const;
    int CollateNoCase(const wchar_t* text) const;

    // Search; -1 when nothing is found
    int Find(wchar_t ch, int start = 0) const;
    int Find(char ch, int start = 0) const;
    int Find(const wchar_t* text, int start = 0) const;
    int Find(const char* utf8, int start = 0) const;
    int ReverseFind(wchar_t ch) const;
    int FindOneOf(const wchar_t* set) const;
    int FindOneOf(const char* utf8Set) const;

    // Changing the content
    CAtlString& TrimLeft();
    CAtlString& TrimRight();
    CAtlString& Trim();
    CAtlString& TrimLeft(wchar_t ch);
    CAtlString& TrimRight(wchar_t ch);
    CAtlString& TrimLeft(char ch);
    CAtlString& TrimRight(char ch);
    CAtlString& TrimLeft(const wchar_t* set);
    CAtlString& TrimRight(const wchar_t* set);
    CAtlString& TrimLeft(const char* utf8Set);
    CAtlString& TrimRight(const char* utf8Set);
    int Remove(wchar_t ch);
    int Replace(wchar_t oldCh, wchar_t newCh);
    int Replace(const wchar_t* oldText, const wchar_t* newText);
    int Insert(int index, const wchar_t* text);
    int Insert(int index, wchar_t ch);
    int Delete(int index, int count = 1);
    void SetAt(int index, wchar_t ch);
    CAtlString& MakeUpper();
    CAtlString& MakeLower();
    CAtlString& MakeReverse();
    void Empty();

    // Concatenation
    void Append(const CAtlString& other);
    void Append(const wchar_t* text);
    void Append(const wchar_t* text, int length);
    void Append(wchar_t ch);
    void Append(const char* utf8);
    void Append(const char* utf8, int length);
    void Append(const CAtlStringA& utf8);
    void ConcatInPlace(int length, const wchar_t* text);
    void ConcatInPlace(int length, const char* utf8);
    CAtlString& operator+=(const CAtlString& other);
    CAtlString& operator+=(const wchar_t* text);
    CAtlString& operator+=(wchar_t ch);
    CAtlString& operator+=(const char* utf8);
    CAtlString& operator+=(const CAtlStringA& utf8);

    // Extraction
    CAtlString Left(int count) const;
    CAtlString Right(int count) const;
    CAtlString Mid(int first, int count) const;
    CAtlString Mid(int first) const;
    CAtlString Tokenize(const wchar_t* delims, int& pos) const;

    // Buffer access
    wchar_t* GetBuffer(int minLength);
    wchar_t* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);
    wchar_t* LockBuffer();
    void UnlockBuffer();
    void FreeExtra();
    void Truncate(int length);

    // printf-style; "%s" takes a wide string, "%hs" a narrow one
    void Format(const wchar_t* format, ...);
    void AppendFormat(const wchar_t* format, ...);
    void FormatV(const wchar_t* format, va_list args);
    void AppendFormatV(const wchar_t* format, va_list args);

private:
    wchar_t* m_pchData;
};

class CAtlStringA {
public:
    CAtlStringA();
    CAtlStringA(const CAtlStringA& other);
    CAtlStringA(char ch, int repeat = 1);
    CAtlStringA(wchar_t ch, int repeat = 1); // low 8 bits
    CAtlStringA(const char* text);
    CAtlStringA(const char* text, int length);
    CAtlStringA(const wchar_t* text);            // UTF-8
    CAtlStringA(const wchar_t* text, int length); // low 8 bits
    CAtlStringA(const CAtlString& text);          // low 8 bits
    CAtlStringA(const QString& text);             // UTF-8
    ~CAtlStringA();

    void Init();

    // Assignment (wide text keeps the low 8 bits of each character)
    CAtlStringA& operator=(const CAtlStringA& other);
    CAtlStringA& operator=(const char* text);
    CAtlStringA& operator=(char ch);
    CAtlStringA& operator=(const wchar_t* text);
    CAtlStringA& operator=(const CAtlString& text);
    CAtlStringA& operator=(wchar_t ch);
    CAtlStringA& operator=(const QString& text); // UTF-8
    void AssignCopy(int length, const char* text);

    // Reading
    int GetLength() const;
    int GetAllocLength() const;
    bool IsEmpty() const;
    CAtlStringAData* GetData() const;
    const char* GetString() const;
    operator const char*() const;
    char* GetBuffer() const; // the characters, no copy made
    char GetAt(int index) const;
    char operator[](int index) const;
    operator QString() const; // bytes read as Latin-1
    explicit operator CAtlString() const; // bytes decoded as UTF-8

    // Comparison (wide text is first encoded as UTF-8)
    int Compare(const char* text) const;
    int Compare(const CAtlStringA& other) const;
    int Compare(const wchar_t* text) const;
    int CompareNoCase(const char* text) const;
    int CompareNoCase(const CAtlStringA& other) const;
    int CompareNoCase(const wchar_t* text) const;
    int Collate(const char* text, bool caseSensitive = true) const;
    int CollateNoCase(const char* text) const;

    // Search; -1 when nothing is found
    int Find(char ch, int start = 0) const;
    int Find(const char* text, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* set) const;

    // Changing the content
    CAtlStringA& TrimLeft();
    CAtlStringA& TrimRight();
    CAtlStringA& Trim();
    CAtlStringA& TrimLeft(char ch);
    CAtlStringA& TrimRight(char ch);
    CAtlStringA& TrimLeft(const char* set);
    CAtlStringA& TrimRight(const char* set);
    int Remove(char ch);
    int Replace(char oldCh, char newCh);
    int Replace(const char* oldText, const char* newText);
    int Insert(int index, const char* text);
    int Insert(int index, char ch);
    int Delete(int index, int count = 1);
    void SetAt(int index, char ch);
    CAtlStringA& MakeUpper();
    CAtlStringA& MakeLower();
    CAtlStringA& MakeReverse();
    void Empty();

    // Concatenation (wide text: low 8 bits of each character)
    void Append(const CAtlStringA& other);
    void Append(const char* text);
    void Append(const char* text, int length);
    void Append(char ch);
    void Append(const wchar_t* text);
    void Append(const CAtlString& text);
    void Append(wchar_t ch);
    void ConcatInPlace(int length, const char* text);
    CAtlStringA& operator+=(const CAtlStringA& other);
    CAtlStringA& operator+=(const char* text);
    CAtlStringA& operator+=(char ch);
    CAtlStringA& operator+=(const wchar_t* text);
    CAtlStringA& operator+=(const CAtlString& text);
    CAtlStringA& operator+=(wchar_t ch);

    // Extraction
    CAtlStringA Left(int count) const;
    CAtlStringA Right(int count) const;
    CAtlStringA Mid(int first, int count) const;
    CAtlStringA Mid(int first) const;
    CAtlStringA SpanIncluding(const char* set) const;
    CAtlStringA SpanExcluding(const char* set) const;
    CAtlStringA Tokenize(const char* delims, int& pos) const;
    CAtlStringA Tokenize(const wchar_t* delims, int& pos) const;

    // Buffer access
    char* GetBuffer(int minLength);
    char* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);
    char* LockBuffer();
    void UnlockBuffer();
    void FreeExtra();

    // printf-style (vsnprintf)
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, va_list args);
    void AppendFormatV(const char* format, va_list args);

private:
    char* m_pchData;
};

// Empty strings pointing at the shared empty buffers.
const CAtlString& AfxGetEmptyString();
const CAtlStringA& AfxGetEmptyStringA();

// Low 8 bits of each character in a function-private narrow string that
// lives until the process ends; valid until the next call of the same form.
const char* CAtlStringToAscii(const CAtlString& text);
const char* CAtlStringToAscii(const wchar_t* text);

// Array helpers used by the containers.
void ConstructElements(CAtlString* elements, int count);
void DestructElements(CAtlString* elements, int count);
void CopyElements(CAtlString* dest, const CAtlString* src, int count);
void ConstructElements(CAtlStringA* elements, int count);
void DestructElements(CAtlStringA* elements, int count);
void CopyElements(CAtlStringA* dest, const CAtlStringA* src, int count);

// Concatenation: always a new buffer of exactly the total length.
CAtlString operator+(const CAtlString& a, const CAtlString& b);
CAtlString operator+(const CAtlString& a, const wchar_t* b);
CAtlString operator+(const wchar_t* a, const CAtlString& b);
CAtlString operator+(const CAtlString& a, wchar_t b);
CAtlString operator+(wchar_t a, const CAtlString& b);
CAtlString operator+(const CAtlString& a, char b); // widened with its sign
CAtlString operator+(char a, const CAtlString& b);
CAtlString operator+(const CAtlString& a, const char* utf8);
CAtlString operator+(const char* utf8, const CAtlString& b);

CAtlStringA operator+(const CAtlStringA& a, const CAtlStringA& b);
CAtlStringA operator+(const CAtlStringA& a, const char* b);
CAtlStringA operator+(const char* a, const CAtlStringA& b);
CAtlStringA operator+(const CAtlStringA& a, char b);
CAtlStringA operator+(char a, const CAtlStringA& b);
// The wide side is reduced to the low 8 bits of each character.
CAtlStringA operator+(const CAtlStringA& a, const CAtlString& b);
CAtlStringA operator+(const CAtlString& a, const CAtlStringA& b);
CAtlStringA operator+(const CAtlStringA& a, const wchar_t* b);
CAtlStringA operator+(const wchar_t* a, const CAtlStringA& b);

// Comparison operators: the sign of Compare in the order written.
#define ATLSTRING_DECLARE_COMPARISONS(S, P)                                   \
    bool operator==(const S& a, const S& b);                                  \
    bool operator!=(const S& a, const S& b);                                  \
    bool operator<(const S& a, const S& b);                                   \
    bool operator<=(const S& a, const S& b);                                  \
    bool operator>(const S& a, const S& b);                                   \
    bool operator>=(const S& a, const S& b);                                  \
    bool operator==(const S& a, P b);                                         \
    bool operator!=(const S& a, P b);                                         \
    bool operator<(const S& a, P b);                                          \
    bool operator<=(const S& a, P b);                                         \
    bool operator>(const S& a, P b);                                          \
    bool operator>=(const S& a, P b);                                         \
    bool operator==(P a, const S& b);                                         \
    bool operator!=(P a, const S& b);                                         \
    bool operator<(P a, const S& b);                                          \
    bool operator<=(P a, const S& b);                                         \
    bool operator>(P a, const S& b);                                          \
    bool operator>=(P a, const S& b);

ATLSTRING_DECLARE_COMPARISONS(CAtlString, const wchar_t*)
ATLSTRING_DECLARE_COMPARISONS(CAtlStringA, const char*)

// Mixed forms that would otherwise be ambiguous: narrow text compared with a
// wide string is decoded as UTF-8, wide text compared with a narrow string
// is encoded as UTF-8.
#define ATLSTRING_DECLARE_MIXED(S, P)                                         \
    bool operator==(const S& a, P b);                                         \
    bool operator!=(const S& a, P b);                                         \
    bool operator<(const S& a, P b);                                          \
    bool operator<=(const S& a, P b);                                         \
    bool operator>(const S& a, P b);                                          \
    bool operator>=(const S& a, P b);                                         \
    bool operator==(P a, const S& b);                                         \
    bool operator!=(P a, const S& b);                                         \
    bool operator<(P a, const S& b);                                          \
    bool operator<=(P a, const S& b);                                         \
    bool operator>(P a, const S& b);                                          \
    bool operator>=(P a, const S& b);

ATLSTRING_DECLARE_MIXED(CAtlString, const char*)
ATLSTRING_DECLARE_MIXED(CAtlStringA, const wchar_t*)

#undef ATLSTRING_DECLARE_COMPARISONS
#undef ATLSTRING_DECLARE_MIXED
