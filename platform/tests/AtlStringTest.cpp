// Behaviour of CAtlString and CAtlStringA: buffer sharing and locking, exact
// sizing, cutting and searching, conversions between the two classes and
// QString, and formatting.
#include "AtlString.h"
#include "utf8utils.h"

#include <gtest/gtest.h>

#include <QString>

#include <clocale>
#include <string>
#include <thread>
#include <vector>

namespace {

// Holds the character locale at "C" for one test. Creating a QApplication
// (other tests do) switches the process to the environment's locale, and
// what can be encoded depends on it.
class CCharacterLocale
{
public:
    // The member initializer reads the current locale name before the body changes it. The name is
    // copied into a std::string because a later setlocale call may overwrite the text it returned.
    CCharacterLocale() : m_saved(std::setlocale(LC_CTYPE, nullptr)) { std::setlocale(LC_CTYPE, "C"); }
    // The destructor restores the locale even when a failed ASSERT leaves the test early.
    ~CCharacterLocale() { std::setlocale(LC_CTYPE, m_saved.c_str()); }

private:
    std::string m_saved;
};

// Builds a string of either class from ASCII text.
template <class S>
struct Text;

template <>
struct Text<CAtlString> {
    typedef wchar_t Char;
    // Each byte becomes one character without decoding, which is right for ASCII only.
    static std::wstring of(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }
};

template <>
struct Text<CAtlStringA> {
    typedef char Char;
    static std::string of(const std::string& ascii) { return ascii; }
};

template <class S>
S make(const std::string& ascii)
{
    auto t = Text<S>::of(ascii);
    // The explicit length keeps embedded zeros, and the matching character type means that no
    // conversion between wide and narrow takes place.
    return S(t.c_str(), static_cast<int>(t.size()));
}

template <class S>
std::string ascii(const S& s)
{
    std::string out;
    // Characters are narrowed one by one, so the result is meaningful only for strings that hold
    // ASCII.
    for (int i = 0; i < s.GetLength(); ++i)
        out += static_cast<char>(s[i]);
    return out;
}

template <class S>
int refs(const S& s)
{
    // Reads the count from the header: 1 is a sole owner, larger numbers are sharers, and -1 marks
    // a locked buffer or the common empty one.
    return s.GetData()->nRefs;
}

// Only declared here, with a definition for each of the two classes, so a use with another type
// fails to link.
template <class S>
const void* nilHeader();
template <>
const void* nilHeader<CAtlString>() { return _afxInitData; }
template <>
const void* nilHeader<CAtlStringA>() { return _afxInitDataA; }

template <class S>
bool isSharedEmpty(const S& s)
{
    // Compares addresses rather than lengths, so a string that is empty but has a buffer of its
    // own does not pass.
    return static_cast<const void*>(s.GetData()) == nilHeader<S>();
}

template <class S>
class BothStrings : public ::testing::Test {
protected:
    typedef typename Text<S>::Char Char;
    // Returns an owning string, not a pointer. A caller that needs the characters beyond one
    // statement must keep that object.
    static auto lit(const std::string& a) { return Text<S>::of(a); }
};

typedef ::testing::Types<CAtlString, CAtlStringA> StringTypes;
TYPED_TEST_SUITE(BothStrings, StringTypes);

TYPED_TEST(BothStrings, EmptyBufferIsSharedAndNeverCounted)
{
    typedef TypeParam S;
    {
        S empty;
        // Fifty copies would show in the count if the empty buffer were counted; it has to stay at
        // -1.
        std::vector<S> copies(50, empty);
        S assigned;
        assigned = copies[10];
        S fromNull(static_cast<const typename TestFixture::Char*>(nullptr));
        EXPECT_TRUE(isSharedEmpty(copies.back()));
        EXPECT_TRUE(isSharedEmpty(assigned));
        EXPECT_TRUE(isSharedEmpty(fromNull));
        EXPECT_EQ(-1, refs(empty));
    }
    // Operations on empty strings leave the shared buffer as it was.
    S s;
    s.TrimLeft();
    s.MakeUpper();
    s.MakeReverse();
    s.Empty();
    s.GetBuffer(0);
    s.ReleaseBuffer(0);
    s.LockBuffer();
    s.UnlockBuffer();
    s.FreeExtra();
    s += S();
    S joined = s + S();
    EXPECT_TRUE(isSharedEmpty(s));
    EXPECT_TRUE(isSharedEmpty(joined));
    // The header is read as three 32-bit words. The first is the count, and the characters start
    // right after the third.
    const int32_t* header = static_cast<const int32_t*>(nilHeader<S>());
    EXPECT_EQ(-1, header[0]);
    EXPECT_EQ(0, header[1]);
    EXPECT_EQ(0, header[2]);
    EXPECT_EQ(0, s.GetString()[0]);
}

TYPED_TEST(BothStrings, EmptyStringAccessorsPointAtSharedBuffer)
{
    EXPECT_EQ(static_cast<const void*>(AfxGetEmptyString().GetString()), _afxPchNil);
    EXPECT_EQ(static_cast<const void*>(AfxGetEmptyStringA().GetString()), _afxPchANil);
    EXPECT_EQ(static_cast<const void*>(_afxPchNil), static_cast<const void*>(_afxInitData + 3));
    EXPECT_EQ(static_cast<const void*>(_afxPchANil), static_cast<const void*>(_afxInitDataA + 3));
}

TYPED_TEST(BothStrings, CopiesShareUntilOneChanges)
{
    typedef TypeParam S;
    S original = make<S>("hello");
    S copy(original);
    S assigned;
    assigned = original;
    EXPECT_EQ(original.GetString(), copy.GetString());
    EXPECT_EQ(original.GetString(), assigned.GetString());
    // The original, the copy and the assigned string all point at one buffer.
    EXPECT_EQ(3, refs(original));

    copy.SetAt(0, 'j');
    assigned += make<S>("!");
    EXPECT_EQ("hello", ascii(original));
    EXPECT_EQ("jello", ascii(copy));
    EXPECT_EQ("hello!", ascii(assigned));
    // Each string that changed took its own buffer and gave up its share, so the original is a
    // sole owner again.
    EXPECT_EQ(1, refs(original));
    EXPECT_EQ(1, refs(copy));

    // Every changing operation unshares first.
    S shared = original;
    shared.MakeUpper();
    EXPECT_EQ("hello", ascii(original));
    shared = original;
    shared.Replace(make<S>("l").GetString(), make<S>("L").GetString());
    shared.Delete(0);
    EXPECT_EQ("hello", ascii(original));
    EXPECT_EQ("eLLo", ascii(shared));
    shared = original;
    // Asking for 2 characters must not cut the text: the copy made on unsharing still holds all 5,
    // as "yello" shows.
    shared.GetBuffer(2)[0] = 'y';
    shared.ReleaseBuffer();
    EXPECT_EQ("hello", ascii(original));
    EXPECT_EQ("yello", ascii(shared));
}

TYPED_TEST(BothStrings, LockedBufferIsNeverShared)
{
    typedef TypeParam S;
    S locked = make<S>("abc");
    auto* chars = locked.LockBuffer();
    EXPECT_EQ(-1, refs(locked));

    // A locked buffer may be written through the pointer from LockBuffer, so a copy needs its own
    // characters; otherwise such writes would show in the copy.
    S copy(locked);
    EXPECT_NE(copy.GetString(), locked.GetString());
    copy.SetAt(0, 'x');
    EXPECT_EQ("abc", ascii(locked));
    EXPECT_EQ("xbc", ascii(copy));

    S other = make<S>("q");
    other = locked;
    EXPECT_NE(other.GetString(), locked.GetString());

    // Assigning into a locked buffer copies the characters into it.
    locked = make<S>("zz");
    // Replacing the buffer here would leave the pointer that LockBuffer handed out dangling.
    EXPECT_EQ(chars, locked.GetString());
    EXPECT_EQ("zz", ascii(locked));
    EXPECT_EQ(-1, refs(locked));

    // Emptying a locked string keeps its buffer.
    locked.Empty();
    EXPECT_EQ(chars, locked.GetString());
    EXPECT_EQ(0, locked.GetLength());

    locked.UnlockBuffer();
    EXPECT_EQ(1, refs(locked));
    locked = make<S>("abc");
    // After unlocking the count is an ordinary 1, and copies share again.
    S shared(locked);
    EXPECT_EQ(shared.GetString(), locked.GetString());
}

TYPED_TEST(BothStrings, BuffersAreSizedExactly)
{
    typedef TypeParam S;
    S s;
    for (int i = 1; i <= 5; ++i) {
        s += make<S>("ab");
        EXPECT_EQ(2 * i, s.GetLength());
        // Appending reserves nothing extra, so each += in this loop has to allocate again. Code
        // that appends often should reserve with GetBuffer first.
        EXPECT_EQ(2 * i, s.GetAllocLength());
    }
    S joined = s + make<S>("xyz");
    EXPECT_EQ(13, joined.GetAllocLength());

    // Reserving room lets appends happen in place.
    S r = make<S>("a");
    // The pointer is kept to show that the two appends did not move the text.
    auto* reserved = r.GetBuffer(10);
    r.ReleaseBuffer();
    EXPECT_EQ(10, r.GetAllocLength());
    r += make<S>("bcd");
    r.Append(make<S>("e"));
    EXPECT_EQ(reserved, r.GetString());
    EXPECT_EQ("abcde", ascii(r));
    // FreeExtra drops the capacity from 10 to the 5 characters in use.
    r.FreeExtra();
    EXPECT_EQ(5, r.GetAllocLength());
    EXPECT_EQ("abcde", ascii(r));
}

TYPED_TEST(BothStrings, ReleaseBufferFindsTheTerminator)
{
    typedef TypeParam S;
    S s = make<S>("a longer text");
    auto* p = s.GetBuffer(10);
    p[0] = 'x';
    p[1] = 'y';
    p[2] = 'z';
    p[3] = 0;
    // -1 asks for a scan, which stops at p[3]. The rest of the old text still lies behind that
    // zero and must not count.
    s.ReleaseBuffer(-1);
    EXPECT_EQ(3, s.GetLength());
    EXPECT_EQ("xyz", ascii(s));

    S t;
    // The length is 8 at once, before the characters are written; ReleaseBuffer then cuts it back
    // to the terminator at index 5.
    p = t.GetBufferSetLength(8);
    EXPECT_EQ(8, t.GetLength());
    for (int i = 0; i < 5; ++i)
        p[i] = static_cast<typename TestFixture::Char>('a' + i);
    p[5] = 0;
    t.ReleaseBuffer();
    EXPECT_EQ(5, t.GetLength());
    EXPECT_EQ("abcde", ascii(t));

    // Without a terminator the length stops at the capacity.
    S u;
    p = u.GetBuffer(4);
    for (int i = 0; i < 4; ++i)
        p[i] = 'k';
    u.ReleaseBuffer();
    EXPECT_EQ(4, u.GetLength());

    // An explicit length wins over the terminator.
    p = u.GetBuffer(4);
    p[1] = 0;
    // With a given length there is no scan, so the zero at index 1 stays inside the string.
    u.ReleaseBuffer(3);
    EXPECT_EQ(3, u.GetLength());
}

TYPED_TEST(BothStrings, MidLeftRight)
{
    typedef TypeParam S;
    S s = make<S>("abcdef");
    struct Case {
        int first, count;
        const char* expected;
    };
    // A negative start becomes 0 without shortening the count, so (-1, 3) gives "abc", not "ab". A
    // negative count or a start at or past the end gives an empty string.
    const Case cases[] = {{-1, 3, "abc"}, {4, 10, "ef"}, {10, 2, ""}, {2, -1, ""},
                          {0, 6, "abcdef"}, {6, 1, ""}, {1, 4, "bcde"}};
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ascii(s.Mid(c.first, c.count))) << c.first << "," << c.count;
    EXPECT_EQ("cdef", ascii(s.Mid(2)));
    // When the whole string is asked for, the buffer is shared instead of copied, which the equal
    // pointers prove.
    EXPECT_EQ(s.GetString(), s.Mid(0).GetString());
    EXPECT_EQ(s.GetString(), s.Mid(-3, 100).GetString());

    EXPECT_EQ("", ascii(s.Left(-2)));
    EXPECT_EQ("ab", ascii(s.Left(2)));
    EXPECT_EQ(s.GetString(), s.Left(6).GetString());
    EXPECT_EQ("ef", ascii(s.Right(2)));
    EXPECT_EQ("", ascii(s.Right(-1)));
    EXPECT_EQ(s.GetString(), s.Right(99).GetString());
}

TYPED_TEST(BothStrings, Searching)
{
    typedef TypeParam S;
    S s = make<S>("abcabc");
    auto bc = this->lit("bc");
    auto xz = this->lit("xz");
    EXPECT_EQ(1, s.Find(bc.c_str()));
    EXPECT_EQ(4, s.Find(bc.c_str(), 2));
    EXPECT_EQ(-1, s.Find(bc.c_str(), 5));
    EXPECT_EQ(-1, s.Find(bc.c_str(), 6));
    // Find does not move a negative start to 0, unlike Mid; it finds nothing.
    EXPECT_EQ(-1, s.Find(bc.c_str(), -1));
    EXPECT_EQ(2, s.Find(typename TestFixture::Char('c')));
    EXPECT_EQ(5, s.Find(typename TestFixture::Char('c'), 3));
    EXPECT_EQ(-1, s.Find(typename TestFixture::Char('c'), 9));
    EXPECT_EQ(5, s.ReverseFind(typename TestFixture::Char('c')));
    EXPECT_EQ(-1, s.ReverseFind(typename TestFixture::Char('z')));
    // The result is the lowest position holding one of the characters, whatever their order in the
    // set.
    EXPECT_EQ(2, s.FindOneOf(this->lit("zc").c_str()));
    EXPECT_EQ(-1, s.FindOneOf(xz.c_str()));
    EXPECT_EQ(-1, S().Find(bc.c_str()));
}

TYPED_TEST(BothStrings, EmptySearchTextDiffersBetweenClasses)
{
    typedef TypeParam S;
    S s = make<S>("abc");
    auto empty = this->lit("");
    // The wide class finds no empty text, while the narrow one returns the start position. Code
    // moved from one class to the other must allow for this.
    int expected = std::is_same<S, CAtlString>::value ? -1 : 2;
    EXPECT_EQ(expected, s.Find(empty.c_str(), 2));
}

TYPED_TEST(BothStrings, ReplaceRemoveInsertDelete)
{
    typedef TypeParam S;
    S s = make<S>("aaaa");
    // Replacing empty text, or text by itself, returns 0 and keeps the buffer, even though "a"
    // occurs four times.
    EXPECT_EQ(0, s.Replace(this->lit("").c_str(), this->lit("x").c_str()));
    EXPECT_EQ(0, s.Replace(this->lit("a").c_str(), this->lit("a").c_str()));
    EXPECT_EQ("aaaa", ascii(s));
    EXPECT_EQ(1, refs(s));

    S shared = s;
    EXPECT_EQ(0, shared.Replace(typename TestFixture::Char('a'), typename TestFixture::Char('a')));
    EXPECT_EQ(2, refs(s)); // equal characters do not unshare

    EXPECT_EQ(2, shared.Replace(this->lit("aa").c_str(), this->lit("b").c_str()));
    EXPECT_EQ("bb", ascii(shared));
    S t = make<S>("aaa");
    // Matches do not overlap and the search goes on after the replacement: "aaa" has one "aa" at
    // 0, and the last a is left.
    EXPECT_EQ(1, t.Replace(this->lit("aa").c_str(), this->lit("xyz").c_str()));
    EXPECT_EQ("xyza", ascii(t));
    EXPECT_EQ(1, t.Replace(typename TestFixture::Char('a'), typename TestFixture::Char('y')));
    EXPECT_EQ("xyzy", ascii(t));

    S r = make<S>("a-b-c-");
    EXPECT_EQ(3, r.Remove(typename TestFixture::Char('-')));
    EXPECT_EQ("abc", ascii(r));
    EXPECT_EQ(0, r.Remove(typename TestFixture::Char('-')));

    S ab = make<S>("ab");
    S i1 = ab, i2 = ab, i3 = ab;
    // The result is the new length. An index past the end inserts at the end, and a negative one
    // at the front.
    EXPECT_EQ(3, i1.Insert(99, this->lit("x").c_str()));
    EXPECT_EQ(3, i2.Insert(-3, this->lit("x").c_str()));
    EXPECT_EQ(3, i3.Insert(1, typename TestFixture::Char('x')));
    EXPECT_EQ("abx", ascii(i1));
    EXPECT_EQ("xab", ascii(i2));
    EXPECT_EQ("axb", ascii(i3));
    EXPECT_EQ("ab", ascii(ab));
    // Inserting null or empty text changes nothing and returns the present length, still 3.
    EXPECT_EQ(3, i1.Insert(0, static_cast<const typename TestFixture::Char*>(nullptr)));
    EXPECT_EQ(3, i1.Insert(0, this->lit("").c_str()));

    S d = make<S>("abcdef");
    // As in Mid, the negative start becomes 0 and the count stays 2. Counts past the end are cut,
    // and a start at the end deletes nothing.
    EXPECT_EQ(4, d.Delete(-1, 2));
    EXPECT_EQ("cdef", ascii(d));
    EXPECT_EQ(2, d.Delete(2, 100));
    EXPECT_EQ("cd", ascii(d));
    EXPECT_EQ(2, d.Delete(2, 1));
    EXPECT_EQ(2, d.Delete(0, 0));
    EXPECT_EQ("cd", ascii(d));
}

TYPED_TEST(BothStrings, InsertOwnText)
{
    typedef TypeParam S;
    S s = make<S>("abc");
    // With room for 20 characters the insertion can happen in place, where shifting the tail also
    // shifts the text being inserted. Reading the source after that shift would give wrong
    // characters.
    s.GetBuffer(20);
    s.ReleaseBuffer();
    s.Insert(1, s.GetString());
    EXPECT_EQ("aabcbc", ascii(s));
    s.Append(s);
    EXPECT_EQ("aabcbcaabcbc", ascii(s));
    // The source lies inside the string's own buffer, so it has to be read before the buffer is
    // overwritten or given up.
    s = s.GetString() + 6;
    EXPECT_EQ("aabcbc", ascii(s));
}

TYPED_TEST(BothStrings, Trimming)
{
    typedef TypeParam S;
    S s = make<S>(" \t ab c \n");
    S copy = s;
    EXPECT_EQ("ab c", ascii(copy.Trim()));
    EXPECT_EQ(" \t ab c \n", ascii(s));
    S l = s;
    EXPECT_EQ("ab c \n", ascii(l.TrimLeft()));
    S r = s;
    EXPECT_EQ(" \t ab c", ascii(r.TrimRight()));

    S x = make<S>("xxaxx");
    S x1 = x, x2 = x;
    EXPECT_EQ("axx", ascii(x1.TrimLeft(typename TestFixture::Char('x'))));
    EXPECT_EQ("xxa", ascii(x2.TrimRight(typename TestFixture::Char('x'))));

    S set = make<S>("-+a+b-+");
    S s1 = set, s2 = set, s3 = set;
    EXPECT_EQ("a+b-+", ascii(s1.TrimLeft(this->lit("+-").c_str())));
    EXPECT_EQ("-+a+b", ascii(s2.TrimRight(this->lit("+-").c_str())));
    // An empty set matches no character, so nothing is trimmed.
    EXPECT_EQ("-+a+b-+", ascii(s3.TrimLeft(this->lit("").c_str())));
    S all = make<S>("----");
    EXPECT_TRUE(all.TrimLeft(this->lit("-").c_str()).IsEmpty());
}

TYPED_TEST(BothStrings, CaseAndReverse)
{
    typedef TypeParam S;
    S s = make<S>("Hello World 1");
    // All three share the buffer of s, so a change made without unsharing would show in the last
    // check.
    S u = s, l = s, r = s;
    EXPECT_EQ("HELLO WORLD 1", ascii(u.MakeUpper()));
    EXPECT_EQ("hello world 1", ascii(l.MakeLower()));
    EXPECT_EQ("1 dlroW olleH", ascii(r.MakeReverse()));
    EXPECT_EQ("Hello World 1", ascii(s));
}

TYPED_TEST(BothStrings, TokenizeWalksTokens)
{
    typedef TypeParam S;
    S s = make<S>("  a b  ");
    auto delims = this->lit(" ");
    int pos = 0;
    S t = s.Tokenize(delims.c_str(), pos);
    EXPECT_EQ("a", ascii(t));
    // a stands at index 2 and its delimiter at 3, so the next search starts at 4.
    EXPECT_EQ(4, pos);
    t = s.Tokenize(delims.c_str(), pos);
    EXPECT_EQ("b", ascii(t));
    // Only spaces follow b, and the position is -1 already although a token was returned.
    EXPECT_EQ(-1, pos);
    t = s.Tokenize(delims.c_str(), pos);
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_EQ(-1, pos);

    // Several delimiters, and a last token reaching the end.
    S csv = make<S>("x,;y;z");
    auto seps = this->lit(",;");
    std::vector<std::string> tokens;
    pos = 0;
    for (;;) {
        S token = csv.Tokenize(seps.c_str(), pos);
        if (token.IsEmpty())
            break;
        // The token is stored before the position is tested, because the last one arrives together
        // with -1. Testing first would lose "z".
        tokens.push_back(ascii(token));
        if (pos == -1)
            break;
    }
    EXPECT_EQ((std::vector<std::string>{"x", "y", "z"}), tokens);

    S onlyDelims = make<S>("   ");
    pos = 0;
    EXPECT_TRUE(onlyDelims.Tokenize(delims.c_str(), pos).IsEmpty());
    EXPECT_EQ(-1, pos);
}

TYPED_TEST(BothStrings, Comparisons)
{
    typedef TypeParam S;
    S a = make<S>("apple"), b = make<S>("banana"), A = make<S>("APPLE");
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(a <= b);
    EXPECT_TRUE(b > a);
    EXPECT_TRUE(b >= a);
    EXPECT_TRUE(a != A);
    EXPECT_TRUE(a == make<S>("apple"));
    EXPECT_EQ(0, a.CompareNoCase(A));
    // The second argument switches case sensitivity; without it, the next line finds the same two
    // strings different.
    EXPECT_EQ(0, a.Collate(A.GetString(), false));
    EXPECT_NE(0, a.Collate(A.GetString()));
    EXPECT_EQ(0, a.CollateNoCase(A.GetString()));
    // Compare goes by character value, so lower-case a (97) ranks after upper-case A (65).
    EXPECT_GT(a.Compare(A), 0);
    auto lit = this->lit("apple");
    EXPECT_TRUE(a == lit.c_str());
    EXPECT_TRUE(lit.c_str() == a);
    EXPECT_TRUE(lit.c_str() < b);
    EXPECT_TRUE(b > lit.c_str());
    EXPECT_TRUE(S() < a);
}

TYPED_TEST(BothStrings, ConstructFromRepeatedCharacter)
{
    typedef TypeParam S;
    EXPECT_EQ("zzz", ascii(S(typename TestFixture::Char('z'), 3)));
    EXPECT_TRUE(isSharedEmpty(S(typename TestFixture::Char('z'), 0)));
    // A count of zero or less gives the common empty buffer.
    EXPECT_TRUE(isSharedEmpty(S(typename TestFixture::Char('z'), -4)));
    S s;
    s = typename TestFixture::Char('q');
    EXPECT_EQ("q", ascii(s));
}

TYPED_TEST(BothStrings, ConcatenationOperators)
{
    typedef TypeParam S;
    typedef typename TestFixture::Char C;
    S a = make<S>("ab");
    auto cd = this->lit("cd");
    EXPECT_EQ("abcd", ascii(a + cd.c_str()));
    EXPECT_EQ("cdab", ascii(cd.c_str() + a));
    EXPECT_EQ("abx", ascii(a + C('x')));
    EXPECT_EQ("xab", ascii(C('x') + a));
    EXPECT_EQ("abab", ascii(a + a));
    S appended = a;
    appended.Append(cd.c_str(), 1);
    appended += C('!');
    // The cast picks the pointer overload, and a null pointer appends nothing.
    appended.Append(static_cast<const C*>(nullptr));
    EXPECT_EQ("abc!", ascii(appended));
    EXPECT_EQ("ab", ascii(a));
}

TYPED_TEST(BothStrings, ArrayHelpers)
{
    typedef TypeParam S;
    // Raw aligned bytes hold no constructed strings, so ConstructElements has to run before the
    // copy assigns to them, and DestructElements has to be called by hand.
    alignas(S) unsigned char raw[3 * sizeof(S)];
    S* items = reinterpret_cast<S*>(raw);
    ConstructElements(items, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(isSharedEmpty(items[i]));
    S src[3] = {make<S>("x"), make<S>("y"), make<S>("z")};
    CopyElements(items, src, 3);
    EXPECT_EQ("y", ascii(items[1]));
    // The copied element shares the buffer of src[1]; destroying it brings the count back to 1.
    EXPECT_EQ(2, refs(src[1]));
    DestructElements(items, 3);
    EXPECT_EQ(1, refs(src[1]));
}

// Wide-only behaviour

struct Utf8Case {
    std::string bytes;
    std::wstring expected;
};

TEST(CAtlStringTest, NarrowTextIsDecodedAsUtf8)
{
    // Decoding stops at the first bad sequence and keeps what came before it, so "abc\xFF" gives
    // "abc". The three bytes ED A0 80 are accepted and give the lone surrogate D800.
    const Utf8Case cases[] = {
        {"\xC3\xA9", L"\u00E9"},
        {"\xE9", L""},
        {"abc\xFF", L"abc"},
        {"ab\xE2\x82", L"ab"},               // cut off at the end
        {"a\xC0\x80z", L"a"},                // overlong form
        {"\xF0\x9F\x98\x80!", L"\U0001F600!"}, // outside the BMP
        {"\xED\xA0\x80", std::wstring(1, wchar_t(0xD800))},
        {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
    };
    // Three routes must agree: the counted constructor, conversion from the narrow class, and
    // Append. The byte counts are passed along so that the zero in the last row survives.
    for (const Utf8Case& c : cases) {
        CAtlString fromCount(c.bytes.data(), static_cast<int>(c.bytes.size()));
        EXPECT_EQ(c.expected, std::wstring(fromCount.GetString(), fromCount.GetLength()));
        CAtlString fromNarrow(CAtlStringA(c.bytes.data(), static_cast<int>(c.bytes.size())));
        EXPECT_EQ(c.expected, std::wstring(fromNarrow.GetString(), fromNarrow.GetLength()));
        CAtlString appended(L"<");
        appended.Append(c.bytes.data(), static_cast<int>(c.bytes.size()));
        EXPECT_EQ(L"<" + c.expected, std::wstring(appended.GetString(), appended.GetLength()));
    }
    CAtlString s("\xC3\xA9");
    EXPECT_EQ(1, s.GetLength());
    // Room is taken for the one decoded character, not for the two bytes it came from.
    EXPECT_EQ(1, s.GetAllocLength());
    s = "\xE9";
    EXPECT_TRUE(s.IsEmpty());
    s = "caf\xC3\xA9";
    EXPECT_EQ(L"caf\u00E9", std::wstring(s.GetString()));
    EXPECT_EQ(L"caf\u00E9!", std::wstring((s + "!").GetString()));
    EXPECT_EQ(3, s.Find("\xC3\xA9"));
    // The lone byte decodes to empty text, which the wide class does not find.
    EXPECT_EQ(-1, s.Find("\xE9"));
    EXPECT_EQ(3, s.FindOneOf("\xC3\xA9"));
    EXPECT_TRUE(s == "caf\xC3\xA9");
    CAtlString trimmed(L"xx\u00E9ab\u00E9");
    trimmed.TrimRight("\xC3\xA9" "b");
    trimmed.TrimLeft('x');
    EXPECT_EQ(L"\u00E9a", std::wstring(trimmed.GetString()));
}

TEST(CAtlStringTest, CharactersWidenWithSign)
{
    CAtlString s(static_cast<char>(0xE9), 2);
    // A single char is widened as a number, not decoded as UTF-8. The same casts on the expected
    // side make the check hold whether char is signed or not.
    EXPECT_EQ(static_cast<wchar_t>(static_cast<char>(0xE9)), s[0]);
    EXPECT_EQ(2, s.GetLength());
    EXPECT_EQ(1, CAtlString(L"abc").Find('b'));
    EXPECT_STREQ(L"abc", (CAtlString(L"ab") + 'c').GetString());
    EXPECT_STREQ(L"xy", ('x' + CAtlString(L"y")).GetString());
}

TEST(CAtlStringTest, QStringRoundTrip)
{
    QString q = QString::fromUtf8("a\xC3\xA9\xF0\x9F\x98\x80z");
    ASSERT_EQ(5, q.size()); // the emoji is a surrogate pair
    CAtlString w(q);
    // Two UTF-16 units become one wide character here, so the lengths differ: 5 units in the
    // QString, 4 characters in the string.
    ASSERT_EQ(4, w.GetLength());
    EXPECT_EQ(static_cast<wchar_t>(0x1F600), w[2]);
    EXPECT_EQ(q, static_cast<QString>(w));

    CAtlString assigned(L"old");
    assigned = QString();
    EXPECT_TRUE(assigned.IsEmpty());
    assigned = q;
    EXPECT_EQ(4, assigned.GetLength());

    // The QString form ends at the first terminator.
    CAtlString withNul(L"ab\0cd", 5);
    EXPECT_EQ(5, withNul.GetLength());
    EXPECT_EQ(QString("ab"), static_cast<QString>(withNul));
    // A counted QString keeps its embedded zero on the way in, while the conversion above stops at
    // it on the way out.
    CAtlString fromNul(QString::fromUtf16(u"x\0y", 3));
    EXPECT_EQ(3, fromNul.GetLength());
}

TEST(CAtlStringTest, QStringKeepsEveryCharacter)
{
    // Byte-order marks are characters here, wherever they stand.
    const std::u16string cases[] = {u"\uFEFFab", u"\uFEFF\uFEFFa", u"\uFEFF", u"a\uFEFF", u"\uFFFEab"};
    for (const std::u16string& text : cases) {
        // Built from QChar data because QString::fromUtf16 would take a leading byte-order mark as
        // a marker and drop it.
        const QString q = QString(reinterpret_cast<const QChar*>(text.data()), static_cast<int>(text.size()));
        const CAtlString w(q);
        ASSERT_EQ(static_cast<int>(text.size()), w.GetLength());
        const QString back = w;
        EXPECT_EQ(q, back) << back.size();
        EXPECT_EQ(q.toUtf8(), CAtlStringA(back).GetString());
    }
    // Values that are no characters still come out as one unit each.
    const wchar_t odd[] = {0xFEFF, 0x1F600, 0x110000, L'z', 0};
    const QString q = CAtlString(odd);
    EXPECT_EQ(QString(QChar(0xFEFF)) + QString::fromUtf8("\xF0\x9F\x98\x80\xEF\xBF\xBDz"), q);
}

TEST(CAtlStringTest, FormatRewritesPercentS)
{
    CAtlString s;
    // In standard C a plain %s in a wide format takes a narrow string. Format rewrites it so that
    // it takes a wide one, as here.
    s.Format(L"%s=%d", L"w\u00E9", 42);
    EXPECT_STREQ(L"w\u00E9=42", s.GetString());

    // The s after %% is ordinary text and must stay. The next format has a real %s right after an
    // escaped percent, so percent signs have to be read in pairs.
    s.Format(L"100%%s and %s", L"x");
    EXPECT_STREQ(L"100%s and x", s.GetString());
    s.Format(L"%%%s%%", L"y");
    EXPECT_STREQ(L"%y%", s.GetString());

    // A conversion with a width keeps its narrow-argument meaning.
    s.Format(L"[%5s][%hs]", "ab", "cd");
    EXPECT_STREQ(L"[   ab][cd]", s.GetString());

    s.AppendFormat(L"+%d", 7);
    EXPECT_STREQ(L"[   ab][cd]+7", s.GetString());
}

TEST(CAtlStringTest, FormatGrowsPastTheFirstBuffer)
{
    std::wstring longText(1000, L'x');
    CAtlString s;
    s.Format(L"<%s>%0600d", longText.c_str(), 5);
    // 1 + 1000 + 1 + 600 = 1602: the > stands at 1001 and the 5 is the last of the 600 padded
    // digits.
    ASSERT_EQ(1602, s.GetLength());
    EXPECT_EQ(L'<', s[0]);
    EXPECT_EQ(L'>', s[1001]);
    EXPECT_EQ(L'5', s[1601]);
    // The larger working buffer is cut to the exact length once the text fits.
    EXPECT_EQ(1602, s.GetAllocLength());
}

TEST(CAtlStringTest, FormatThatCannotSucceedLeavesTheString)
{
    // In the C locale a narrow argument holding a non-ASCII byte cannot be
    // widened; the wide C library reports that like a too small buffer.
    CCharacterLocale cLocale;
    CAtlString s(L"kept");
    // Since both failures look alike, growing has to stop at some limit, and the old text may be
    // replaced only after success. AppendFormat keeps to the same rule.
    s.Format(L"%5s", "\xE9");
    EXPECT_STREQ(L"kept", s.GetString());
    s.AppendFormat(L"%5s", "\xE9");
    EXPECT_STREQ(L"kept", s.GetString());
}

TEST(CAtlStringTest, TruncateAndLocking)
{
    CAtlString s(L"abcdef");
    CAtlString copy = s;
    s.Truncate(3);
    EXPECT_STREQ(L"abc", s.GetString());
    EXPECT_STREQ(L"abcdef", copy.GetString());
}

// Narrow-only behaviour

TEST(CAtlStringATest, WideTextEntersAsUtf8OrLowBytes)
{
    // Building from a wide pointer encodes UTF-8, while assigning one below keeps just the low
    // byte of each character: C3 A9 against E9.
    CAtlStringA fromC(L"\u00E9");
    EXPECT_EQ(std::string("\xC3\xA9"), std::string(fromC.GetString()));
    CAtlStringA fromEmoji(L"\U0001F600");
    EXPECT_EQ(std::string("\xF0\x9F\x98\x80"), std::string(fromEmoji.GetString()));

    CAtlStringA assigned;
    assigned = L"\u00E9";
    EXPECT_EQ(std::string("\xE9"), std::string(assigned.GetString()));

    CAtlString wide(L"\u00E9\u0141");
    // Building from a wide string object keeps low bytes too: U+0141 becomes 0x41, the letter A.
    CAtlStringA fromWide(wide);
    EXPECT_EQ(std::string("\xE9\x41"), std::string(fromWide.GetString()));
    assigned = wide;
    EXPECT_EQ(std::string("\xE9\x41"), std::string(assigned.GetString()));
    assigned = L'\u0142';
    EXPECT_EQ(std::string("\x42"), std::string(assigned.GetString()));

    // With a length given, even the pointer constructor takes low bytes instead of encoding UTF-8.
    CAtlStringA counted(L"\u00E9x", 2);
    EXPECT_EQ(std::string("\xE9x"), std::string(counted.GetString()));

    const wchar_t surrogate[] = {L'a', static_cast<wchar_t>(0xD800), 0};
    // One character that cannot be encoded empties the whole result, including the a before it.
    EXPECT_TRUE(CAtlStringA(surrogate).IsEmpty());

    CAtlStringA joined = CAtlStringA("a") + CAtlString(L"\u00E9");
    EXPECT_EQ(std::string("a\xE9"), std::string(joined.GetString()));
    joined = CAtlString(L"\u0100") + CAtlStringA("b");
    // The low byte of U+0100 is 0, so the string starts with an embedded zero and has to be
    // compared by length.
    EXPECT_EQ(std::string("\x00", 1) + "b", std::string(joined.GetString(), joined.GetLength()));
    joined = CAtlStringA("c") + L"\u00E9";
    EXPECT_EQ(std::string("c\xE9"), std::string(joined.GetString()));
    joined = L"\u00E9" + CAtlStringA("d");
    EXPECT_EQ(std::string("\xE9" "d"), std::string(joined.GetString()));
    // The pointer, the single character and the string object all append the low byte E9.
    joined += L"\u00E9";
    joined.Append(L'\u00E9');
    joined += CAtlString(L"\u00E9");
    EXPECT_EQ(std::string("\xE9" "d\xE9\xE9\xE9"), std::string(joined.GetString()));
}

TEST(CAtlStringATest, ComparesWideTextAsUtf8)
{
    CAtlStringA utf8("caf\xC3\xA9");
    // Comparison encodes the wide text as UTF-8, so a string filled by assigning the same wide
    // text would hold E9 and not compare equal.
    EXPECT_EQ(0, utf8.Compare(L"caf\u00E9"));
    EXPECT_TRUE(utf8 == L"caf\u00E9");
    EXPECT_TRUE(L"caf\u00E9" == utf8);
    EXPECT_EQ(0, CAtlStringA("ABC").CompareNoCase(L"abc"));
}

TEST(CAtlStringATest, QStringConversions)
{
    QString q = QString::fromUtf8("\xC3\xA9\xF0\x9F\x98\x80");
    CAtlStringA a(q);
    EXPECT_EQ(std::string("\xC3\xA9\xF0\x9F\x98\x80"), std::string(a.GetString()));
    // Back to QString the bytes are read as Latin-1.
    QString back = a;
    EXPECT_EQ(6, back.size());
    EXPECT_EQ(QChar(0xC3), back[0]);

    CAtlStringA b("old");
    b = QString::fromUtf8("n\xC3\xA9w");
    EXPECT_EQ(std::string("n\xC3\xA9w"), std::string(b.GetString()));
    b = QString();
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_TRUE(CAtlStringA(QString()).IsEmpty());
}

TEST(CAtlStringATest, ConvertsToWideAsUtf8)
{
    CAtlStringA a("\xC3\xA9t\xC3\xA9");
    CAtlString w = static_cast<CAtlString>(a);
    // Toward the wide class the bytes are decoded as UTF-8, unlike the Latin-1 reading used for
    // QString.
    EXPECT_STREQ(L"\u00E9t\u00E9", w.GetString());
    CAtlString implicitly = a;
    EXPECT_STREQ(L"\u00E9t\u00E9", implicitly.GetString());
}

TEST(CAtlStringATest, FormatGrowsAndKeepsOnError)
{
    CAtlStringA s;
    s.Format("%s-%d", "x", 3);
    EXPECT_STREQ("x-3", s.GetString());
    std::string longText(700, 'y');
    s.AppendFormat("%s", longText.c_str());
    // 3 characters from Format and 700 appended; the capacity matches the length exactly again.
    EXPECT_EQ(703, s.GetLength());
    EXPECT_EQ(703, s.GetAllocLength());

    // A wide argument that the C locale cannot encode is an error, not a
    // reason to grow the buffer forever.
    CCharacterLocale cLocale;
    CAtlStringA kept("kept");
    kept.Format("%ls", L"\u00E9");
    EXPECT_STREQ("kept", kept.GetString());
}

TEST(CAtlStringATest, SpansAndWideDelimiters)
{
    CAtlStringA s("123abc456");
    // Both span functions take characters from the start only, so the digits after abc are not
    // returned.
    EXPECT_STREQ("123", s.SpanIncluding("0123456789").GetString());
    EXPECT_STREQ("123", s.SpanExcluding("abc").GetString());
    EXPECT_TRUE(s.SpanIncluding("xyz").IsEmpty());

    CAtlStringA t("a\xC3\xA9" "b");
    int pos = 0;
    // The wide delimiter turns into its two UTF-8 bytes, and each acts as a delimiter. The second
    // is skipped as a leading delimiter by the next call, which returns b.
    EXPECT_STREQ("a", t.Tokenize(L"\u00E9", pos).GetString());
    EXPECT_STREQ("b", t.Tokenize(L"\u00E9", pos).GetString());
    EXPECT_EQ(-1, pos);
}

TEST(CAtlStringToAsciiTest, KeepsLowBytesInOneBuffer)
{
    // The temporary string is gone after this statement while first is still read below, so the
    // result must not point into it.
    const char* first = CAtlStringToAscii(CAtlString(L"A\u00E9\u0142"));
    EXPECT_STREQ("A\xE9\x42", first);
    const char* second = CAtlStringToAscii(L"xyz");
    EXPECT_STREQ("xyz", second);
    EXPECT_STREQ("A\xE9\x42", first); // the other form has its own buffer
}

TEST(Utf8UtilsTest, RoundTripsAndRejectsIllFormedText)
{
    const std::wstring texts[] = {L"", L"plain", L"caf\u00E9 \u20AC", L"\U0001F600\U0010FFFF"};
    for (const std::wstring& t : texts) {
        CAtlStringA utf8 = MakeUTF8StringFromUnicodeString(CAtlString(t.c_str()));
        EXPECT_EQ(t, std::wstring(MakeWideStringFromUTF8String(utf8).GetString()));
    }
    EXPECT_STREQ("\xE2\x82\xAC", MakeUTF8StringFromUnicodeString(CAtlString(L"\u20AC")).GetString());

    // A lone surrogate, or a value above 0x10FFFF, empties the whole result instead of being left
    // out.
    const wchar_t surrogate[] = {L'a', static_cast<wchar_t>(0xDC00), 0};
    EXPECT_TRUE(MakeUTF8StringFromUnicodeString(CAtlString(surrogate)).IsEmpty());
    const wchar_t tooLarge[] = {L'a', static_cast<wchar_t>(0x110000), 0};
    EXPECT_TRUE(MakeUTF8StringFromUnicodeString(CAtlString(tooLarge)).IsEmpty());

    struct Case {
        const char* bytes;
        const wchar_t* expected;
    };
    // As in the string class, the part before the bad bytes is kept. The encoded surrogate ED A0
    // 80 ends the text here, though the CAtlString constructor accepts it.
    const Case cases[] = {{"ab\xFF" "cd", L"ab"},
                          {"ok\xED\xA0\x80" "x", L"ok"},
                          {"\xC3", L""},
                          {"a\xC0\xAF", L"a"}};
    for (const Case& c : cases)
        EXPECT_STREQ(c.expected, MakeWideStringFromUTF8String(CAtlStringA(c.bytes)).GetString()) << c.bytes;
    // Despite its name the function decodes UTF-8: two bytes give one character.
    EXPECT_STREQ(L"\u00E9", MakeWideStringFromASCIIString(CAtlStringA("\xC3\xA9")).GetString());
}

} // namespace

// Copies of one string made and dropped on several threads leave its count
// where it was: a lost update frees the buffer under the other sharers.
TEST(CAtlStringTest, CopiesOnSeveralThreadsKeepTheShareCountWhole)
{
    const CAtlString shared(L"a path that every thread copies");
    CAtlStringA sharedA("a narrow one too");
    std::vector<std::thread> threads;
    // Capturing by reference is possible because both strings outlive the threads, which are
    // joined before the function ends.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            // Each round adds and drops two wide shares and one narrow share. Eight threads with
            // 20000 rounds give a lost update many chances to occur.
            for (int i = 0; i < 20000; ++i) {
                CAtlString copy(shared);
                CAtlString other;
                other = copy;
                CAtlStringA copyA(sharedA);
                // ASSERT returns from the lambda only, so a failure ends this thread's loop and
                // not the test.
                ASSERT_EQ(shared.GetLength(), other.GetLength());
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    // Read after the joins, when no other thread can hold a share, so just the original owner
    // remains.
    EXPECT_EQ(1, shared.GetData()->nRefs.load());
    EXPECT_EQ(1, sharedA.GetData()->nRefs.load());
}
