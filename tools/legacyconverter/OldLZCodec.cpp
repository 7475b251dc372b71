/*
 * Codes and decodes bytes with a trie held in parallel arrays, where a node's number is the 13-bit
 * code of the string spelled from its root down to it. The coder follows the trie as far as the
 * input matches, emits that node, and then UpdateDictionary hangs the start of this string below
 * the previous one. The decoder makes the same update after each code but the last, so both sides
 * number their nodes alike without the trie being stored. PreviousCall tells whether the arrays
 * may be carried into the next call.
 */
#include "OldLZCodec.h"

#include <cstring>

namespace oldlz {

// One entry per node in each array: its byte, first child, parent, and right and left siblings,
// with -1 for no link. Nodes 0 to 255 are the roots, one for each byte value.
unsigned char CtrField[kNodeCount];
int LcField[kNodeCount];
int ParentField[kNodeCount];
int RSibField[kNodeCount];
int LSibField[kNodeCount];
int DictionarySize = 256;
int BigPlace = 256;
// 1 after coding, 2 after decoding, 0 when the dictionary must not be continued.
int PreviousCall = 0;

namespace {

// Node 8191 is never handed out, though a 13-bit code can name it, so the arrays have an entry for
// it too.
constexpr int kLastNode = 8190;
constexpr unsigned kMaxString = 101;

uint32_t BigEndian32(const unsigned char* bytes)
{
    // The casts come before the shifts because a byte of 128 or more shifted by 24 would overflow
    // an int.
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) |
           bytes[3];
}

void PutBigEndian32(unsigned char* bytes, uint32_t value)
{
    bytes[0] = static_cast<unsigned char>(value >> 24);
    bytes[1] = static_cast<unsigned char>(value >> 16);
    bytes[2] = static_cast<unsigned char>(value >> 8);
    bytes[3] = static_cast<unsigned char>(value);
}

// A childless node to reuse once the dictionary is full.
int RecycleNode(int last)
{
    // The search goes on from where the last one ended and wraps to 256, so the single-byte roots
    // are never recycled.
    int c = BigPlace;
    for (;;) {
        // The node about to be extended may be childless itself; reusing it would make it its own
        // parent.
        while (c == last)
            ++c;
        int next = c + 1;
        if (c > kLastNode) {
            c = 256;
            next = 257;
        }
        if (LcField[c] == -1) {
            delete_leaf(c);
            BigPlace = next;
            return c;
        }
        c = next;
    }
}

// The string of a node, at most 101 bytes; answers its length.
unsigned NodeString(int node, unsigned char* out)
{
    unsigned char reversed[kMaxString];
    unsigned length = 0;
    // The length bound protects the caller's 101-byte buffer.
    while (node >= 0 && node < kNodeCount && length < kMaxString) {
        reversed[length++] = CtrField[node];
        node = ParentField[node];
    }
    // The walk to the root yields the last byte first, so the string is turned round here.
    for (unsigned i = 0; i < length; ++i)
        out[i] = reversed[length - 1 - i];
    return length;
}

} // namespace

void InitializeDictionary()
{
    for (int i = 0; i < kNodeCount; ++i) {
        // A node not yet made has the byte 0xFF and no parent, so a code that names it still
        // decodes to one byte.
        CtrField[i] = i < 256 ? static_cast<unsigned char>(i) : 0xFF;
        LcField[i] = ParentField[i] = RSibField[i] = LSibField[i] = -1;
    }
    DictionarySize = 256;
    BigPlace = 256;
}

int child(int node, unsigned char byte)
{
    for (int c = LcField[node]; c != -1; c = RSibField[c])
        if (CtrField[c] == byte)
            return c;
    return -1;
}

// Puts the node at the head of its parent's children. It does not look for a sibling with the same
// byte; UpdateDictionary does that with child() first.
void add_leaf(int node, int parent, unsigned char byte)
{
    if (parent == -1)
        return;
    CtrField[node] = byte;
    ParentField[node] = parent;
    LcField[node] = -1;
    LSibField[node] = -1;
    RSibField[node] = LcField[parent];
    if (LcField[parent] != -1)
        LSibField[LcField[parent]] = node;
    LcField[parent] = node;
}

// Only unlinks the node from its siblings and parent. Its byte and parent stay until add_leaf
// overwrites them, and it must have no children, as they would keep pointing to it.
void delete_leaf(int node)
{
    if (LSibField[node] != -1)
        RSibField[LSibField[node]] = RSibField[node];
    else if (ParentField[node] != -1)
        LcField[ParentField[node]] = RSibField[node];
    if (RSibField[node] != -1)
        LSibField[RSibField[node]] = LSibField[node];
    LSibField[node] = RSibField[node] = -1;
}

// Adds up to four nodes below last, one byte deeper each. With last "ab" and s "cdefg" these are
// "abc", "abcd", "abcde" and "abcdef"; if "abc" exists already, only the other three are made.
void UpdateDictionary(int last, const unsigned char* s, unsigned n, unsigned prevLen)
{
    if (last == -1)
        return;
    if (n > 4)
        n = 4;
    // New strings end at 100 bytes: a previous length of 98 leaves room for two more.
    const unsigned room = 100u - prevLen;
    if (n > room)
        n = room;
    bool created = false;
    for (unsigned i = 0; i < n; ++i) {
        const unsigned char c = s[i];
        // Once a node has been created nothing can hang below it yet, so the remaining bytes need
        // no lookup.
        if (!created) {
            const int existing = child(last, c);
            if (existing != -1) {
                last = existing;
                continue;
            }
        }
        created = true;
        int node;
        if (DictionarySize <= kLastNode)
            node = DictionarySize++;
        else
            node = RecycleNode(last);
        add_leaf(node, last, c);
        last = node;
    }
}

} // namespace oldlz

using namespace oldlz;

int decompression(unsigned long* outLen, unsigned char* dst, unsigned long cap,
                  const unsigned char* src, unsigned long srcLen, unsigned short flags)
{
    if (!((flags & 1) && PreviousCall == 2))
        InitializeDictionary();
    PreviousCall = 2;
    const bool compressed = srcLen > 15 && BigEndian32(src) == kSignature;
    // A refused or raw input clears PreviousCall, so that a following call starts with a fresh
    // dictionary even if it asks to continue.
    if (srcLen > 15 && BigEndian32(src) == kRefusedSignature) {
        PreviousCall = 0;
        return 16;
    }
    if (!compressed) {
        *outLen = srcLen;
        PreviousCall = 0;
        if (srcLen > cap)
            return 1;
        if (srcLen > 0)
            std::memcpy(dst, src, srcLen);
        return 0;
    }
    // The 16-byte header holds the signature and the decoded length; its last eight bytes are not
    // read. The length is reported before the check against cap, so a caller can learn the size it
    // needs.
    const unsigned long total = BigEndian32(src + 4);
    *outLen = total;
    if (total > cap)
        return 1;
    if (total == 0)
        return 0;

    // Words past the end of the input read as zero bits.
    unsigned long position = 16;
    auto nextWord = [&]() {
        unsigned char bytes[4] = {0, 0, 0, 0};
        for (int i = 0; i < 4 && position + i < srcLen; ++i)
            bytes[i] = src[position + i];
        position += 4;
        return BigEndian32(bytes);
    };
    uint32_t word = nextWord();
    unsigned available = 32;
    unsigned long done = 0;
    int previous = -1;
    unsigned previousLength = 0;
    unsigned char string[101];
    for (;;) {
        const unsigned n = available < 13 ? available : 13;
        unsigned code = n == 0 ? 0 : word >> (32 - n);
        word = n == 32 ? 0 : word << n;
        available -= n;
        // A code may straddle two words: after two codes 6 bits are left, so the third takes those
        // and 7 from the next word, which keeps 25.
        if (n < 13 && position + 4 <= srcLen) {
            word = nextWord();
            const unsigned need = 13 - n;
            code = (code << need) | (word >> (32 - need));
            word <<= need;
            available = 32 - need;
        }
        const unsigned length = NodeString(static_cast<int>(code), string);
        const unsigned long missing = total - done;
        // The last string is cut at the promised length, so dst is not overrun.
        const unsigned count = length < missing ? length : static_cast<unsigned>(missing);
        std::memcpy(dst + done, string, count);
        done += count;
        // Returns before the update, just as the coder ends without one; a continued dictionary
        // would otherwise differ.
        if (done == total)
            return 0;
        UpdateDictionary(previous, dst + done - count, count, previousLength);
        previous = static_cast<int>(code);
        previousLength = count;
    }
}

namespace {

// The bit writer of the coder: 13-bit codes into big-endian words.
struct CodeWriter
{
    unsigned char* dst;
    unsigned long limit;
    unsigned long size = 16;
    uint32_t buffer = 0;
    unsigned bits = 0;
    // Source bytes read when the last whole word was stored; compression works out the leftover
    // from it.
    unsigned long readAtLastWord = 0;

    bool WriteWord(uint32_t word, unsigned long read)
    {
        // The first test keeps limit - 4 from wrapping round below zero.
        if (limit < 4 || size > limit - 4)
            return false;
        PutBigEndian32(dst + size, word);
        size += 4;
        readAtLastWord = read;
        return true;
    }

    bool Emit(int node, unsigned long read)
    {
        for (int bit = 12; bit >= 0; --bit) {
            buffer = (buffer << 1) | ((static_cast<unsigned>(node) >> bit) & 1u);
            if (++bits == 32) {
                if (!WriteWord(buffer, read))
                    return false;
                buffer = 0;
                bits = 0;
            }
        }
        return true;
    }
};

int StoreRaw(unsigned long* outLen, unsigned long* leftover, unsigned char* dst,
             unsigned long cap, const unsigned char* src, unsigned long srcLen)
{
    const unsigned long count = srcLen < cap ? srcLen : cap;
    if (count > 0)
        std::memcpy(dst, src, count);
    *outLen = count;
    *leftover = srcLen - count;
    return count == srcLen ? 0 : 1;
}

} // namespace

int compression(unsigned long* outLen, unsigned long* leftover, unsigned char* dst,
                unsigned long cap, const unsigned char* src, unsigned long srcLen,
                unsigned short flags)
{
    if (cap <= 20) {
        PreviousCall = 0;
        return StoreRaw(outLen, leftover, dst, cap, src, srcLen);
    }
    if (!((flags & 1) && PreviousCall == 1))
        InitializeDictionary();
    PreviousCall = 1;
    if (srcLen <= 3) {
        *outLen = 16;
        *leftover = srcLen;
        return 1;
    }
    // The coded form may not grow beyond the source, even if the buffer is larger.
    CodeWriter writer{dst, cap >= srcLen ? srcLen : cap};
    bool coded = writer.limit >= 16;
    if (coded) {
        PutBigEndian32(dst, kSignature);
        PutBigEndian32(dst + 4, static_cast<uint32_t>(srcLen));
        PutBigEndian32(dst + 8, 0);
        PutBigEndian32(dst + 12, 0);
        unsigned long read = 1;
        int current = src[0];
        unsigned currentLength = 1;
        int previous = -1;
        unsigned previousLength = 0;
        while (coded) {
            if (read == srcLen) {
                coded = writer.Emit(current, read);
                // The remaining bits are moved to the top of a last word: 20 bits are shifted by
                // 12. With no bits left a zero word is written, as a shift by 32 would be
                // undefined.
                if (coded)
                    coded = writer.WriteWord(writer.bits ? writer.buffer << (32 - writer.bits) : 0,
                                             read);
                if (coded) {
                    *outLen = writer.size;
                    *leftover = 0;
                    return 0;
                }
                break;
            }
            const unsigned char next = src[read++];
            const int extended = child(current, next);
            if (extended != -1 && currentLength <= 100) {
                current = extended;
                ++currentLength;
                continue;
            }
            // Emitting comes before the update because the decoder must know a code's string
            // before it can extend the trie. Input beginning "abababc" gives 97, 98, 256, 256:
            // node 256 is "ab", made after the second code.
            coded = writer.Emit(current, read);
            if (!coded)
                break;
            // read is already one past next, so the current string begins currentLength + 1 bytes
            // before it.
            UpdateDictionary(previous, src + read - 1 - currentLength, currentLength,
                             previousLength);
            previous = current;
            previousLength = currentLength;
            current = next;
            currentLength = 1;
        }
    }
    // With cap at least srcLen, running out of room means coding saves nothing, and the source
    // goes out raw below. This branch is for a smaller buffer that filled up while source
    // remained.
    if (srcLen > writer.size + 3) {
        *outLen = writer.size;
        *leftover = srcLen - writer.readAtLastWord;
        return 1;
    }
    PreviousCall = 0;
    return StoreRaw(outLen, leftover, dst, cap, src, srcLen) == 0 ? 2 : 3;
}

unsigned long decompressLZW(char* dst, unsigned long cap, const char* src, unsigned long srcLen)
{
    unsigned long length = 0;
    const int result = decompression(&length, reinterpret_cast<unsigned char*>(dst), cap,
                                     reinterpret_cast<const unsigned char*>(src), srcLen, 0);
    // A failure and an empty result both answer 0.
    return result == 0 ? length : 0;
}

unsigned long compressLZW(char* dst, unsigned long cap, const char* src, unsigned long srcLen)
{
    if (srcLen <= 1023)
        return 0;
    unsigned long length = 0;
    unsigned long leftover = 0;
    const int result = compression(&length, &leftover, reinterpret_cast<unsigned char*>(dst), cap,
                                   reinterpret_cast<const unsigned char*>(src), srcLen, 0);
    // 0 means not coded, but dst may have been written all the same.
    return result == 0 ? length : 0;
}
