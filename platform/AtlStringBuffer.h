// Buffer management shared by CAtlString and CAtlStringA: allocation of
// header-plus-characters blocks, reference counting, copy-before-write and
// the exact-size reallocation rules. Internal to the string classes.
#pragma once

#include "AtlString.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <new>
#include <string>
#include <string_view>

// Implements the storage of both string classes as static functions that work on the string's
// character pointer. A block is a header followed by the characters, and the header is found by
// stepping back from the pointer. A count of 1 or more is the number of strings sharing the block;
// a negative count marks a locked block or the static empty one, and neither is shared by
// counting. A changing function either edits an unshared block in place or fills a new one,
// releases the old one and replaces the pointer, in that order, because the source text may lie in
// the old block. setLength keeps the stored length and the terminator in step.
template <class T, class Data>
struct AtlStringBuffer {
    typedef std::basic_string_view<T> View;

    static Data* nil();

    static Data* header(const T* chars)
    {
        // Valid only for a pointer to the first character of a block; a pointer into the middle of
        // the text would give a wrong header.
        return reinterpret_cast<Data*>(const_cast<T*>(chars)) - 1;
    }
    static T* chars(Data* data) { return reinterpret_cast<T*>(data + 1); }
    static bool isNil(const T* p) { return header(p) == nil(); }
    static int length(const T* p) { return header(p)->nDataLength; }
    // Covers the stored length rather than stopping at a zero, so searches also see characters
    // behind an embedded zero.
    static View view(const T* p) { return View(p, static_cast<size_t>(length(p))); }

    // A buffer for n characters: count 1, length n, capacity n, terminator
    // at n; for n of 0 or less, the shared empty buffer.
    static Data* alloc(int n)
    {
        if (n <= 0)
            return nil();
        // The extra character is for the terminator, which nAllocLength does not count.
        char* block = new char[sizeof(Data) + (static_cast<size_t>(n) + 1) * sizeof(T)];
        Data* data = reinterpret_cast<Data*>(block);
        data->nRefs = 1;
        data->nDataLength = n;
        data->nAllocLength = n;
        chars(data)[n] = T(0);
        return data;
    }

    static void release(Data* data)
    {
        // The empty buffer is static memory, so it must be neither counted nor deleted.
        if (data == nil())
            return;
        // A shared block loses one holder. A locked block goes from -1 to -2 and is deleted as
        // well, since it has just one owner.
        if (--data->nRefs <= 0)
            delete[] reinterpret_cast<char*>(data);
    }

    static void release(T*& p)
    {
        release(header(p));
        p = chars(nil());
    }

    static void init(T*& p) { p = chars(nil()); }

    // A fresh buffer holding n characters copied from text.
    static T* makeCopy(const T* text, int n)
    {
        Data* data = alloc(n);
        // With n of 0 or less text is not read, so it may be null, and the result is the shared
        // empty buffer.
        if (n > 0)
            std::memcpy(chars(data), text, static_cast<size_t>(n) * sizeof(T));
        return chars(data);
    }

    static void setLength(T* p, int n)
    {
        // Writing here would change static memory that all empty strings of this type point to.
        if (isNil(p))
            return; // the shared empty buffer keeps its zero length
        header(p)->nDataLength = n;
        p[n] = T(0);
    }

    // Copy constructor: share, unless the source is locked or the empty buffer.
    static void copyConstruct(T*& p, const T* source)
    {
        Data* data = header(source);
        // A negative count means locked or empty. For the empty buffer the copy below has length
        // 0, so it ends up at the same static buffer without any counting.
        if (data->nRefs >= 0) {
            ++data->nRefs;
            p = const_cast<T*>(source);
        } else {
            p = makeCopy(source, data->nDataLength);
        }
    }

    // Replaces the content with n characters of text (which may lie inside
    // this very buffer): reuses an unshared buffer that is large enough.
    static void assignCopy(T*& p, int n, const T* text)
    {
        if (n < 0)
            n = 0;
        Data* data = header(p);
        // The empty buffer has capacity 0, so any real text takes this path. The copy is made
        // before the release because text may point into the old block.
        if (data->nRefs > 1 || n > data->nAllocLength) {
            T* fresh = makeCopy(text, n);
            release(data);
            p = fresh;
            return;
        }
        // memmove rather than memcpy, since text may overlap the target: assigning the tail "cd"
        // of "abcd" moves two characters to the front of the same block.
        if (n > 0)
            std::memmove(p, text, static_cast<size_t>(n) * sizeof(T));
        setLength(p, n);
    }

    static void assign(T*& p, const T* source)
    {
        // Also covers two empty strings and two strings that already share a block.
        if (p == source)
            return;
        Data* mine = header(p);
        Data* theirs = header(source);
        // The empty buffer has a negative count too, so it has to be ruled out before the count
        // can be read as a lock.
        bool mineLocked = mine->nRefs < 0 && mine != nil();
        // A locked source must not be shared, and a locked target keeps its own block as long as
        // the text fits. An empty source comes here as well and simply sets the length to 0.
        if (theirs->nRefs < 0 || mineLocked) {
            assignCopy(p, theirs->nDataLength, source);
            return;
        }
        // The pointers differ, so these are two separate blocks and releasing the first cannot
        // free the second.
        release(mine);
        ++theirs->nRefs;
        p = const_cast<T*>(source);
    }

    // Unshares a buffer whose count is 2 or more.
    static void copyBeforeWrite(T*& p)
    {
        Data* data = header(p);
        if (data->nRefs > 1) {
            // The new block is exactly as long as the text, so spare capacity is not carried over.
            // Pointers taken before this call still refer to the old block, so callers must read p
            // again.
            T* fresh = makeCopy(p, data->nDataLength);
            release(data);
            p = fresh;
        }
    }

    // Appends n characters (possibly from this buffer) with exact sizing.
    static void concatInPlace(T*& p, int n, const T* text)
    {
        if (n <= 0)
            return;
        Data* data = header(p);
        int oldLength = data->nDataLength;
        int total = oldLength + n;
        // Growth has no reserve: appending 2 characters to a full block of 3 allocates exactly 5,
        // and the next append allocates again.
        if (data->nRefs > 1 || total > data->nAllocLength) {
            Data* fresh = alloc(total);
            std::memcpy(chars(fresh), p, static_cast<size_t>(oldLength) * sizeof(T));
            std::memcpy(chars(fresh) + oldLength, text, static_cast<size_t>(n) * sizeof(T));
            // Released only now, because both copies above may read from the old block.
            release(data);
            p = chars(fresh);
            return;
        }
        std::memmove(p + oldLength, text, static_cast<size_t>(n) * sizeof(T));
        setLength(p, total);
    }

    static T* getBuffer(T*& p, int minLength)
    {
        Data* data = header(p);
        if (data->nRefs > 1 || minLength > data->nAllocLength) {
            int oldLength = data->nDataLength;
            // Takes the larger of the two, so a small minLength cannot cut off the text: a shared
            // string of 5 characters asked for 0 gets a private block of 5.
            Data* fresh = alloc(std::max(minLength, oldLength));
            T* freshChars = chars(fresh);
            if (fresh != nil()) {
                std::memcpy(freshChars, p, static_cast<size_t>(oldLength) * sizeof(T));
                // alloc set the length to the full capacity, so it is put back. With 3 characters
                // and a minLength of 10 the block has capacity 10, length 3 and a terminator at 3.
                fresh->nDataLength = oldLength;
                freshChars[oldLength] = T(0);
            }
            release(data);
            p = freshChars;
        }
        return p;
    }

    static T* getBufferSetLength(T*& p, int n)
    {
        getBuffer(p, n);
        // Characters between the old length and n are not initialised in a new block; the caller
        // has to fill them.
        setLength(p, n);
        return p;
    }

    static void releaseBuffer(T*& p, int n)
    {
        // Does nothing if the buffer came from getBuffer, and otherwise keeps the new length out
        // of other strings.
        copyBeforeWrite(p);
        if (n == -1) {
            // Up to the first terminator, never past the capacity.
            int capacity = header(p)->nAllocLength;
            n = 0;
            while (n < capacity && p[n] != T(0))
                ++n;
        }
        // A length passed in by the caller must not exceed the capacity, since it is not checked
        // here.
        setLength(p, n);
    }

    static T* lockBuffer(T*& p)
    {
        // Asking for 0 characters serves only to unshare the block, because the count is about to
        // be overwritten.
        getBuffer(p, 0);
        // The empty buffer belongs to many strings and cannot be locked for one of them.
        if (!isNil(p))
            header(p)->nRefs = -1;
        return p;
    }

    static void unlockBuffer(T* p)
    {
        // The empty buffer must keep its negative count, or copies would start counting references
        // in static memory.
        if (!isNil(p))
            header(p)->nRefs = 1;
    }

    static void freeExtra(T*& p)
    {
        Data* data = header(p);
        if (data->nAllocLength > data->nDataLength) {
            // The copy has a capacity equal to its length; for a length of 0 this is the shared
            // empty buffer.
            T* fresh = makeCopy(p, data->nDataLength);
            release(data);
            p = fresh;
        }
    }

    static void empty(T*& p)
    {
        Data* data = header(p);
        if (data->nDataLength == 0)
            return;
        // A locked block stays in place, so a pointer handed out by lockBuffer remains usable.
        if (data->nRefs < 0) {
            setLength(p, 0);
            return;
        }
        release(p);
    }

    static int insert(T*& p, int index, int n, const T* text)
    {
        int oldLength = length(p);
        if (n <= 0)
            return oldLength;
        // An index outside the string is moved to the nearest end instead of being rejected.
        index = std::clamp(index, 0, oldLength);
        int total = oldLength + n;
        Data* data = header(p);
        if (data->nRefs > 1 || total > data->nAllocLength) {
            Data* fresh = alloc(total);
            T* out = chars(fresh);
            // Copies the head, the new text and the tail: inserting "XY" at 2 into "abcd" joins
            // "ab", "XY" and "cd". alloc has already placed the terminator.
            std::memcpy(out, p, static_cast<size_t>(index) * sizeof(T));
            std::memcpy(out + index, text, static_cast<size_t>(n) * sizeof(T));
            std::memcpy(out + index + n, p + index,
                        static_cast<size_t>(oldLength - index) * sizeof(T));
            release(data);
            p = out;
            return total;
        }
        // The text may lie inside this buffer: copy it before moving.
        std::basic_string<T> copy(text, static_cast<size_t>(n));
        // Opens a gap of n characters by moving the tail first; the ranges overlap, hence memmove.
        std::memmove(p + index + n, p + index, static_cast<size_t>(oldLength - index) * sizeof(T));
        std::memcpy(p + index, copy.data(), static_cast<size_t>(n) * sizeof(T));
        setLength(p, total);
        return total;
    }

    static int erase(T*& p, int index, int count)
    {
        int oldLength = length(p);
        if (index < 0)
            index = 0;
        if (count <= 0 || index >= oldLength)
            return oldLength;
        // Compares with what is left after index, so a huge count simply deletes to the end
        // without the sum of index and count overflowing.
        count = std::min(count, oldLength - index);
        copyBeforeWrite(p);
        // Closes the gap with the tail: deleting 3 characters at 2 from "abcdef" moves the single
        // "f" and leaves "abf".
        std::memmove(p + index, p + index + count,
                     static_cast<size_t>(oldLength - index - count) * sizeof(T));
        setLength(p, oldLength - count);
        return oldLength - count;
    }

    static int removeChar(T*& p, T ch)
    {
        // Looks before unsharing, so a string without ch keeps its shared block.
        if (view(p).find(ch) == View::npos)
            return 0;
        copyBeforeWrite(p);
        int oldLength = length(p);
        int out = 0;
        // Compacts in place. The write position never passes the read position, so no character is
        // lost: "banana" without 'a' becomes "bnn" and the result is 3.
        for (int i = 0; i < oldLength; ++i)
            if (p[i] != ch)
                p[out++] = p[i];
        setLength(p, out);
        return oldLength - out;
    }

    static int replaceChar(T*& p, T oldCh, T newCh)
    {
        if (oldCh == newCh || view(p).find(oldCh) == View::npos)
            return 0;
        copyBeforeWrite(p);
        int count = 0;
        int n = length(p);
        for (int i = 0; i < n; ++i) {
            if (p[i] == oldCh) {
                p[i] = newCh;
                ++count;
            }
        }
        return count;
    }

    // Both texts are non-null; returns the number of replacements.
    static int replaceText(T*& p, View oldText, View newText)
    {
        // An empty old text would match at every position without moving forward, and the loop
        // below would not end.
        if (oldText.empty() || oldText == newText)
            return 0;
        View text = view(p);
        std::basic_string<T> result;
        int count = 0;
        size_t from = 0;
        for (size_t at = text.find(oldText); at != View::npos; at = text.find(oldText, from)) {
            result.append(text.substr(from, at - from));
            result.append(newText);
            // Continues behind the match, so matches do not overlap and inserted text is not
            // searched: replacing "aa" by "b" in "aaa" gives "ba" and a count of 1.
            from = at + oldText.size();
            ++count;
        }
        if (count == 0)
            return 0;
        result.append(text.substr(from));
        // The string changes only now, so both views may point into its own block during the
        // search.
        assignCopy(p, static_cast<int>(result.size()), result.data());
        return count;
    }

    static void reverse(T*& p)
    {
        copyBeforeWrite(p);
        std::reverse(p, p + length(p));
    }

    static void trimLeftCount(T*& p, int count)
    {
        if (count <= 0)
            return;
        // count comes from trimLeftWhile and is at most the length, so remaining is never
        // negative.
        copyBeforeWrite(p);
        int remaining = length(p) - count;
        std::memmove(p, p + count, static_cast<size_t>(remaining) * sizeof(T));
        setLength(p, remaining);
    }

    static void trimRightTo(T*& p, int newLength)
    {
        // With nothing to cut off, the block stays shared.
        if (newLength >= length(p))
            return;
        copyBeforeWrite(p);
        setLength(p, newLength);
    }

    template <class Pred>
    static void trimLeftWhile(T*& p, Pred inRun)
    {
        int n = length(p);
        int i = 0;
        while (i < n && inRun(p[i]))
            ++i;
        trimLeftCount(p, i);
    }

    template <class Pred>
    static void trimRightWhile(T*& p, Pred inRun)
    {
        int n = length(p);
        while (n > 0 && inRun(p[n - 1]))
            --n;
        trimRightTo(p, n);
    }

    template <class Fn>
    static void mapChars(T*& p, Fn fn)
    {
        // Unshares first even if fn turns out to change nothing.
        copyBeforeWrite(p);
        int n = length(p);
        for (int i = 0; i < n; ++i)
            p[i] = fn(p[i]);
    }

    static int find(const T* p, T ch, int start)
    {
        int n = length(p);
        // The end position itself is rejected, so any search in an empty string gives -1, even one
        // for empty text.
        if (start < 0 || start >= n)
            return -1;
        size_t at = view(p).find(ch, static_cast<size_t>(start));
        return at == View::npos ? -1 : static_cast<int>(at);
    }

    static int find(const T* p, View text, int start)
    {
        int n = length(p);
        if (start < 0 || start >= n)
            return -1;
        size_t at = view(p).find(text, static_cast<size_t>(start));
        return at == View::npos ? -1 : static_cast<int>(at);
    }

    static int reverseFind(const T* p, T ch)
    {
        size_t at = view(p).rfind(ch);
        return at == View::npos ? -1 : static_cast<int>(at);
    }

    static int findOneOf(const T* p, View set)
    {
        if (set.empty())
            return -1;
        size_t at = view(p).find_first_of(set);
        return at == View::npos ? -1 : static_cast<int>(at);
    }

    // Mid as both classes define it: the whole string is shared when asked for.
    template <class S>
    static S mid(const S& s, const T* p, int first, int count)
    {
        int n = length(p);
        if (first < 0)
            first = 0;
        if (count < 0)
            count = 0;
        // Tested before the subtraction below, so n - first cannot be negative. For length 5,
        // first 3 and count 10 the count becomes 2.
        if (first > n)
            return S();
        if (count > n - first)
            count = n - first;
        if (first == 0 && count == n)
            return s;
        return S(p + first, count);
    }

    template <class S>
    static S left(const S& s, const T* p, int count)
    {
        int n = length(p);
        if (count < 0)
            count = 0;
        if (count >= n)
            return s;
        return S(p, count);
    }

    template <class S>
    static S right(const S& s, const T* p, int count)
    {
        int n = length(p);
        if (count < 0)
            count = 0;
        if (count >= n)
            return s;
        return S(p + n - count, count);
    }

    // Splits off the next token as both classes define it.
    template <class S>
    static S tokenize(const S& s, const T* delims, int& pos)
    {
        // Signals the end with pos at -1 and an empty result; calling again with that pos gives
        // the same answer.
        if (pos < 0 || pos >= s.GetLength()) {
            pos = -1;
            return S();
        }
        S rest = s.Mid(pos);
        int l1 = rest.GetLength();
        rest.TrimLeft(delims);
        int l2 = rest.GetLength();
        int d = rest.FindOneOf(delims);
        // This is the last token and pos is already -1 when it is returned, so a caller must use
        // the result before testing pos. A rest made up only of delimiters also ends here, with an
        // empty result.
        if (d == -1) {
            pos = -1;
            return rest;
        }
        // Moves pos over the skipped leading delimiters and the token. For "a,,b" with "," and pos
        // 0, d is 1 and pos becomes 1.
        pos += d + (l1 - l2);
        S tail = rest.Mid(d);
        int l3 = tail.GetLength();
        tail.TrimLeft(delims);
        int l4 = tail.GetLength();
        // Skips the whole run of delimiters behind the token, so no empty tokens appear between
        // them. In the example ",,b" shrinks from 3 to 1 and pos becomes 3, the index of "b"; if
        // nothing follows, this was the last token.
        if (l4 == 0)
            pos = -1;
        else
            pos += l3 - l4;
        return rest.Mid(0, d);
    }
};

typedef AtlStringBuffer<wchar_t, CAtlStringData> WideBuffer;
typedef AtlStringBuffer<char, CAtlStringAData> NarrowBuffer;

// Each character type has its own static empty block. A full specialization is not implicitly
// inline, so the keyword is needed for a header included by several source files.
template <>
inline CAtlStringData* WideBuffer::nil()
{
    return reinterpret_cast<CAtlStringData*>(_afxInitData);
}

template <>
inline CAtlStringAData* NarrowBuffer::nil()
{
    return reinterpret_cast<CAtlStringAData*>(_afxInitDataA);
}

namespace atlstring_detail {

// UTF-8 bytes decoded as the wide classes read narrow text: decoding stops
// at the first illegal or cut-off sequence.
std::wstring decodeUtf8(const char* text, int n);
inline std::wstring decodeUtf8(const char* text)
{
    return text ? decodeUtf8(text, static_cast<int>(std::strlen(text))) : std::wstring();
}

// The low 8 bits of each wide character.
std::string lowBytes(const wchar_t* text, int n);
inline std::string lowBytes(const wchar_t* text)
{
    return text ? lowBytes(text, static_cast<int>(std::wcslen(text))) : std::string();
}

// UTF-8 of a wide C string; empty when it holds a surrogate value.
std::string encodeUtf8(const wchar_t* text);

// Counting null as length 0 is what lets callers pass null text on to the buffer functions, which
// read nothing for that length.
inline int cLength(const wchar_t* text) { return text ? static_cast<int>(std::wcslen(text)) : 0; }
inline int cLength(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

// Largest scratch buffer Format tries before giving up: the wide C library
// reports an encoding error and a too small buffer alike.
const int kMaxFormatBuffer = 1 << 26;

} // namespace atlstring_detail

// Defines the six comparison operators for one pair of operand types.
#define ATLSTRING_DEFINE_OPS(L, R, CMP)                                       \
    bool operator==(L a, R b) { return (CMP) == 0; }                          \
    bool operator!=(L a, R b) { return (CMP) != 0; }                          \
    bool operator<(L a, R b) { return (CMP) < 0; }                            \
    bool operator<=(L a, R b) { return (CMP) <= 0; }                          \
    bool operator>(L a, R b) { return (CMP) > 0; }                            \
    bool operator>=(L a, R b) { return (CMP) >= 0; }
