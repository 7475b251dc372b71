/*
 * Checks the stored byte layouts of the serializers and the vote table against literal bytes.
 * StreamFixture puts an in-memory stream over a shared byte vector, so a test can supply the bytes
 * to read or inspect the bytes written. In streams a 32-bit number is stored high word first with
 * each word low byte first, whereas the buffer helpers are plainly big-endian. The table tests
 * load such bytes, or save a table and load it into a second one. Failures arrive as thrown
 * exception pointers, which the tests turn into result codes with TakeExceptionCode.
 */
#include "CException.h"
#include "CSerializer.h"
#include "CVoteTable.h"

#include "MemoryStorage.h"

#include <gtest/gtest.h>

#include <string>

using memstg::Bytes;
using memstg::CMemoryStream;

namespace {

// A stream over the bytes, and the bytes written through it.
struct StreamFixture
{
    explicit StreamFixture(const Bytes& bytes = Bytes())
        : shared(std::make_shared<Bytes>(bytes)), stream(new CMemoryStream(shared))
    {
    }
    // The stream is reference counted, so the reference obtained from new is given back with
    // Release instead of delete.
    ~StreamFixture() { stream->Release(); }
    // Must stay declared before the stream: members are initialised in this order, and the stream
    // is built from this pointer.
    std::shared_ptr<Bytes> shared;
    CMemoryStream* stream;
};

TEST(CompoundFileSerializer, FieldsAreStoredInTheirFileOrder)
{
    StreamFixture out;
    {
        fsk::CIStreamSerializer serializer(out.stream);
        EXPECT_EQ(serializer.PutWord(0x1234), 2);
        EXPECT_EQ(serializer.PutDWord(0x3A3F85E0u), 4);
        EXPECT_EQ(serializer.PutColor(0x00336699u), 4);
        EXPECT_EQ(serializer.PutFloat(2.5f), 4);
        EXPECT_EQ(serializer.PutFloat(-1.5f), 4);
        EXPECT_EQ(serializer.PutRect(tagRECT{-1, 0, 10, 20}), 8);
    }
    // 0x3A3F85E0 becomes 3F 3A E0 85, but a colour is stored low byte first throughout. A float is
    // a signed whole word and a signed fraction word in which 0.5 is 16000: 2.5 gives 2 and
    // 0x3E80, -1.5 gives -1 and 0xC180. A rectangle is four signed words.
    const Bytes expected = {0x34, 0x12, 0x3F, 0x3A, 0xE0, 0x85, 0x99, 0x66, 0x33, 0x00,
                            0x02, 0x00, 0x80, 0x3E, 0xFF, 0xFF, 0x80, 0xC1, 0xFF, 0xFF,
                            0x00, 0x00, 0x0A, 0x00, 0x14, 0x00};
    EXPECT_EQ(*out.shared, expected);
}

TEST(CompoundFileSerializer, ReadsBackWhatTheFileHolds)
{
    // The colour's top byte is 0x7F here and must be dropped on reading. The calls below have to
    // follow the order of the fields, since nothing in the bytes marks their types.
    StreamFixture in({0x34, 0x12, 0x3F, 0x3A, 0xE0, 0x85, 0x99, 0x66, 0x33, 0x7F, 0xFF, 0xFF,
                      0x80, 0xC1, 0xFF, 0xFF, 0x00, 0x00, 0x0A, 0x00, 0x14, 0x00, 0xFE, 0xFF,
                      0x05, 0x00});
    fsk::CIStreamSerializer serializer(in.stream);
    EXPECT_EQ(serializer.GetWord(), 0x1234);
    EXPECT_EQ(serializer.GetDWord(), 0x3A3F85E0u);
    EXPECT_EQ(serializer.GetColor(), 0x00336699u);
    EXPECT_FLOAT_EQ(serializer.GetFloat(), -1.5f);
    const tagRECT rect = serializer.GetRect();
    EXPECT_EQ(rect.left, -1);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 10);
    EXPECT_EQ(rect.bottom, 20);
    const tagPOINT point = serializer.GetPoint();
    EXPECT_EQ(point.x, -2);
    EXPECT_EQ(point.y, 5);
}

TEST(CompoundFileSerializer, StringsAreNarrowOrWideAfterAByteOrderMark)
{
    // A word gives the length in bytes. The narrow text, read as UTF-8, ends at the first zero; if
    // FF FE follows, the UTF-16 text behind it is used instead. So the nine bytes of the second
    // case give "CD", while the fourth has no mark and gives "A".
    struct Case
    {
        Bytes bytes;
        std::wstring text;
    } cases[] = {
        {{0x00, 0x00}, L""},
        {{0x09, 0x00, 0x41, 0x42, 0x00, 0xFF, 0xFE, 0x43, 0x00, 0x44, 0x00}, L"CD"},
        {{0x02, 0x00, 0x41, 0x42}, L"AB"},
        {{0x05, 0x00, 0x41, 0x00, 0x42, 0x43, 0x44}, L"A"},
        {{0x03, 0x00, 0xC3, 0xA9, 0x74}, L"\u00e9t"},
        {{0x07, 0x00, 0x00, 0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}, L"\U0001F600"},
    };
    for (const Case& c : cases) {
        StreamFixture in(c.bytes);
        fsk::CIStreamSerializer serializer(in.stream);
        CAtlString text;
        serializer.GetString(text);
        EXPECT_EQ(std::wstring(text.GetString()), c.text);
    }
}

TEST(CompoundFileSerializer, ALongStringIsCutAtTheLargestLength)
{
    StreamFixture out;
    fsk::CIStreamSerializer serializer(out.stream);
    const std::string text(70000, 'x');
    // 70000 characters are cut to 65535, the most a length word can hold, and the two length bytes
    // make 65537.
    EXPECT_EQ(serializer.PutString(text.c_str()), 65537);
    EXPECT_EQ(out.shared->size(), 65537u);
    EXPECT_EQ((*out.shared)[0], 0xFF);
    EXPECT_EQ((*out.shared)[1], 0xFF);
    // A null string is written as a bare length word. It comes last because its two bytes would
    // change the size checked above.
    EXPECT_EQ(serializer.PutString(nullptr), 2);
}

TEST(CompoundFileSerializer, AShortReadFailsInsteadOfLeavingHalfAValue)
{
    StreamFixture in({0x01, 0x02, 0x03});
    fsk::CIStreamSerializer serializer(in.stream);
    // Starts as S_OK so that the test fails if nothing is thrown.
    HRESULT code = S_OK;
    try {
        serializer.GetDWord();
    } catch (CException* exception) {
        code = TakeExceptionCode(exception);
    }
    EXPECT_EQ(code, STG_E_READFAULT);
}

TEST(CompoundFileSerializer, BufferFormRoundTripsAndRefusesToPassItsEnd)
{
    fsk::CBufferSerializer writer(8);
    writer.PutDWord(0xCAFEF00Du);
    writer.PutWord(0xBEEF);
    HRESULT code = S_OK;
    try {
        // Six of the eight bytes are used, so four more do not fit and the call throws.
        writer.PutDWord(1);
    } catch (CException* exception) {
        code = TakeExceptionCode(exception);
    }
    EXPECT_EQ(code, STG_E_WRITEFAULT);
    // From here the test owns the buffer and frees it with delete[]; the reader merely works on
    // it.
    unsigned char* buffer = writer.TakeBuffer();
    fsk::CBufferSerializer reader(buffer, 8);
    EXPECT_EQ(reader.GetDWord(), 0xCAFEF00Du);
    EXPECT_EQ(reader.GetWord(), 0xBEEF);
    EXPECT_EQ(reader.IsA(), 1);
    delete[] buffer;
}

TEST(CompoundFileSerializer, BigEndianBufferHelpers)
{
    unsigned char buffer[16] = {};
    EXPECT_EQ(fsk::PutDWord_ToBuffer(buffer, 0x01020304u), 4);
    EXPECT_EQ(fsk::PutWord_ToBuffer(buffer + 4, 0x0506), 2);
    // The length word 0, 2 and the two letters make four bytes; no ending zero is written.
    EXPECT_EQ(fsk::PutString_ToBuffer(buffer + 6, "ab"), 4);
    const unsigned char expected[] = {1, 2, 3, 4, 5, 6, 0, 2, 'a', 'b'};
    EXPECT_EQ(0, std::memcmp(buffer, expected, sizeof(expected)));
    EXPECT_EQ(fsk::PutString_ToBuffer(buffer, nullptr), 2);
}

// Fills the caller's table and returns the same pointer. The stream is released on return.
CVoteTable* LoadTable(const Bytes& bytes, CVoteTable* table)
{
    StreamFixture in(bytes);
    EXPECT_EQ(table->Load(in.stream), S_OK);
    return table;
}

TEST(CompoundFileVoteTable, LoadsStoredEntries)
{
    struct Case
    {
        const char* what;
        Bytes bytes;
        int key;
        LONG value;
        int count;
    } cases[] = {
        {"one entry", {0x01, 0x00, 0x00, 0x00, 0x07, 0x00, 0x01, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x2A, 0x00}, 7, 42, 1},
        {"unknown field skipped", {0x01, 0x00, 0x00, 0x00, 0x07, 0x00, 0x02, 0x00, 0x05, 0x00, 0x03, 0x00, 0xAA, 0xBB, 0xCC, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x09, 0x00}, 7, 9, 1},
        {"no fields", {0x01, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00}, 7, 0, 1},
        {"repeated key", {0x02, 0x00, 0x00, 0x00, 0x07, 0x00, 0x01, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x07, 0x00, 0x01, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x02, 0x00}, 7, 2, 1},
    };
    for (const Case& c : cases) {
        CVoteTable table;
        LoadTable(c.bytes, &table);
        CVoteItem item;
        EXPECT_TRUE(table.Lookup(c.key, item)) << c.what;
        EXPECT_EQ(item.m_value, c.value) << c.what;
        EXPECT_EQ(table.GetCount(), c.count) << c.what;
    }
}

TEST(CompoundFileVoteTable, AnEmptyStoredTableLeavesTheEntries)
{
    CVoteTable table;
    table[3].m_value = 5;
    LoadTable({0x00, 0x00}, &table);
    // Counted before the lookup below, because the index operator adds an entry when the key is
    // missing.
    EXPECT_EQ(table.GetCount(), 1);
    EXPECT_EQ(table[3].m_value, 5);
}

TEST(CompoundFileVoteTable, SavesEveryEntryAndReloadsThem)
{
    CVoteTable table;
    table[1].m_value = 10;
    table[17].m_value = -4;
    ULARGE_INTEGER max, exact;
    table.GetSizeMax(&max);
    table.GetSizeExact(&exact);
    // Two bytes of count and 14 for each entry: key 4, field count 2, id 2, size 2, value 4. That
    // gives 2 + 2 * 14 = 30.
    EXPECT_EQ(max.QuadPart, 30u);
    EXPECT_EQ(exact.QuadPart, 30u);
    StreamFixture out;
    table.Save(out.stream, true);
    ASSERT_EQ(out.shared->size(), 30u);

    CVoteTable again;
    LoadTable(*out.shared, &again);
    EXPECT_EQ(again.GetCount(), 2);
    EXPECT_EQ(again[1].m_value, 10);
    EXPECT_EQ(again[17].m_value, -4);
}

TEST(CompoundFileVoteTable, WalksBucketsInOrderAndNewestFirstWithinOne)
{
    CVoteTable table;
    // 0x10 and 0x120 share bucket 1 ((k >> 4) % 17); 0x20 is in bucket 2.
    table[0x20].m_value = 3;
    table[0x10].m_value = 1;
    table[0x120].m_value = 2;
    // The bare index expression is there for its effect of adding the entry.
    for (int i = 0; i < 25; ++i) // past two blocks of entries, all in bucket 3
        table[(3 + 17 * i) << 4];
    std::vector<int> keys;
    CVoteTable::POSITION position = table.GetStartPosition();
    // GetNextAssoc moves the position on and makes it zero after the last entry, which ends the
    // loop.
    while (position) {
        int key = 0;
        CVoteItem item;
        table.GetNextAssoc(position, key, item);
        keys.push_back(key);
    }
    ASSERT_EQ(keys.size(), 28u);
    EXPECT_EQ(keys[0], 0x120);
    EXPECT_EQ(keys[1], 0x10);
    EXPECT_EQ(keys[2], 0x20);
}

TEST(CompoundFileVoteTable, AFailingStreamKeepsTheEntriesReadSoFar)
{
    CVoteTable table;
    // The count promises two entries. The first, key 7 without fields, is complete; the second has
    // only two bytes of its four-byte key.
    StreamFixture in({0x02, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00});
    HRESULT code = S_OK;
    try {
        table.Load(in.stream);
    } catch (CException* exception) {
        code = TakeExceptionCode(exception);
    }
    EXPECT_EQ(code, STG_E_READFAULT);
    EXPECT_EQ(table.GetCount(), 1);
}

} // namespace
