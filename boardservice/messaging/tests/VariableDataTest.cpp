#include "ExceptionBase.h"
#include "MessageUtils.h"
#include "VariableData.h"
#include "VariableDataMessages.h"

#include "MessagingTestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>

namespace {

using MessagingTest::BufferOf;
using MessagingTest::Bytes;
using MessagingTest::BytesOf;
using MessagingTest::Hex;
using MessagingTest::HexOf;

Bytes Serialized(const CVariableData& list)
{
    Bytes bytes(static_cast<size_t>(list.GetSerializedSize()));
    char* cursor = reinterpret_cast<char*>(bytes.data());
    list.Serialize(&cursor);
    EXPECT_EQ(static_cast<ptrdiff_t>(bytes.size()), cursor - reinterpret_cast<char*>(bytes.data()));
    return bytes;
}

// The list read back from exactly these bytes (on the heap, so that a read
// past them shows); throws as Deserialize does.
CVariableData Parsed(const Bytes& bytes)
{
    std::unique_ptr<char[]> data(new char[bytes.size() + 1]);
    if (!bytes.empty())
        memcpy(data.get(), bytes.data(), bytes.size());
    char* cursor = data.get();
    CVariableData list;
    list.Deserialize(&cursor, data.get() + bytes.size());
    return list;
}

// The locale of the suite's programs, for the narrow texts.
class VariableDataInUtf8Locale : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previous = setlocale(LC_ALL, nullptr);
        ASSERT_NE(nullptr, setlocale(LC_ALL, "C.UTF-8"));
    }
    void TearDown() override { setlocale(LC_ALL, previous.c_str()); }
    std::string previous;
};

TEST(VariableData, AnIdAndAFlagSerializeToNineteenBytesAndReadBack)
{
    const CVariableData list = CVariableData::Make(1234, true);
    const Bytes bytes = Serialized(list);
    EXPECT_EQ(HexOf(Hex("00 00 00 02  00 00 00 05 05 00 00 04 D2  00 00 00 02 02 01")), HexOf(bytes));

    CVariableData received = Parsed(bytes);
    int32_t id = 0;
    bool flag = false;
    EXPECT_TRUE(received.GetData(&id, &flag));
    EXPECT_EQ(1234, id);
    EXPECT_TRUE(flag);
}

TEST_F(VariableDataInUtf8Locale, EachTypeIsStoredAsItsCodeAndValue)
{
    const wchar_t wideHigh = static_cast<wchar_t>(0x1F600);
    struct Case {
        const char* what;
        CVariableData list;
        const char* argument;
    } cases[] = {
        {"byte", CVariableData::Make(static_cast<unsigned char>(0xFE)), "01 FE"},
        {"boolean", CVariableData::Make(false), "02 00"},
        {"narrow character", CVariableData::Make('A'), "03 00 41"},
        {"int16", CVariableData::Make(static_cast<int16_t>(-2)), "04 FF FE"},
        {"uint16", CVariableData::Make(static_cast<uint16_t>(0x1234)), "04 12 34"},
        {"int32", CVariableData::Make(-2), "05 FF FF FF FE"},
        {"uint32", CVariableData::Make(0xFFFFFFFFu), "05 FF FF FF FF"},
        {"float 1.5", CVariableData::Make(1.5f), "06 3F C0 00 00"},
        {"double 1.0", CVariableData::Make(1.0), "07 3F F0 00 00 00 00 00 00"},
        {"narrow text", CVariableData::Make("\xC3\xA9"), "08 00 02 C3 A9"},
        {"null narrow text", CVariableData::Make(static_cast<const char*>(nullptr)), "08 00 00"},
        {"narrow text the locale cannot read", CVariableData::Make("\xFF"), "08 00 00"},
        {"block", CVariableData::Make(CVariableData::MemoryBuffer{"ab", 2}), "09 00 00 00 02 61 62"},
        {"null block of length 10", CVariableData::Make(CVariableData::MemoryBuffer{nullptr, 10}), "09 00 00 00 00"},
        {"wide text", CVariableData::Make(L"\u20ac"), "0A 00 03 E2 82 AC"},
        {"wide character above U+FFFF", CVariableData::Make(wideHigh), "0B F6 00"},
    };
    for (const Case& c : cases) {
        const Bytes argument = Hex(c.argument);
        Bytes expected = Hex("00 00 00 01");
        const uint32_t length = static_cast<uint32_t>(argument.size());
        expected.insert(expected.end(), {0, 0, 0, static_cast<uint8_t>(length)});
        expected.insert(expected.end(), argument.begin(), argument.end());
        EXPECT_EQ(HexOf(expected), HexOf(Serialized(c.list))) << c.what;
    }
}

TEST_F(VariableDataInUtf8Locale, ValuesComeBackThroughTheirOutPointersAndTextsAsNewArrays)
{
    CVariableData list = Parsed(Serialized(CVariableData::Make(
        static_cast<unsigned char>(7), 'z', static_cast<int16_t>(-300), 2.5f, -0.25, "caf\xC3\xA9",
        CVariableData::MemoryBuffer{"\0\1\2", 3}, L"\u00e9t\u00e9", L'\u20ac', CVariableData::MemoryBuffer{nullptr, 10},
        static_cast<const wchar_t*>(nullptr))));
    ASSERT_EQ(11, list.GetNumberOfArguments());
    unsigned char byte = 0;
    char character = 0;
    uint16_t shortValue = 0;
    float single = 0;
    double twice = 0;
    char* narrow = nullptr;
    char* block = nullptr;
    int32_t blockLength = 0;
    wchar_t* wide = nullptr;
    wchar_t wideCharacter = 0;
    char* noBlock = reinterpret_cast<char*>(1);
    int32_t noBlockLength = -1;
    wchar_t* noText = reinterpret_cast<wchar_t*>(1);
    ASSERT_TRUE(list.GetData(&byte, &character, &shortValue, &single, &twice, &narrow,
                             CVariableData::MemoryBufferOut{&block, &blockLength}, &wide, &wideCharacter,
                             CVariableData::MemoryBufferOut{&noBlock, &noBlockLength}, &noText));
    std::unique_ptr<char[]> narrowOwner(narrow), blockOwner(block);
    std::unique_ptr<wchar_t[]> wideOwner(wide);
    EXPECT_EQ(7, byte);
    EXPECT_EQ('z', character);
    EXPECT_EQ(static_cast<uint16_t>(-300), shortValue);
    EXPECT_EQ(2.5f, single);
    EXPECT_EQ(-0.25, twice);
    EXPECT_STREQ("caf\xC3\xA9", narrow);
    ASSERT_EQ(3, blockLength);
    EXPECT_EQ(std::string("\0\1\2", 3), std::string(block, 3));
    EXPECT_EQ(std::wstring(L"\u00e9t\u00e9"), wide);
    EXPECT_EQ(L'\u20ac', wideCharacter);
    EXPECT_EQ(nullptr, noBlock);
    EXPECT_EQ(0, noBlockLength);
    EXPECT_EQ(nullptr, noText);
}

TEST_F(VariableDataInUtf8Locale, EitherCodeOfAPairReadsTheOtherAndOtherMismatchesStopTheRead)
{
    CVariableData list = CVariableData::Make(L"\u00e9", 'A', static_cast<wchar_t>(0x1E9), 5);
    char* narrow = nullptr;
    wchar_t asWide = 0;
    char asNarrow = 0;
    ASSERT_TRUE(list.GetData(&narrow, &asWide, &asNarrow));
    std::unique_ptr<char[]> owner(narrow);
    EXPECT_STREQ("\xC3\xA9", narrow);
    EXPECT_EQ(L'A', asWide);
    EXPECT_EQ('\xE9', asNarrow);

    // Code 5 read as a double: false, after the earlier outputs were written.
    wchar_t* text = nullptr;
    char first = 0, second = 0;
    double wrong = 0;
    EXPECT_FALSE(list.GetData(&text, &first, &second, &wrong));
    std::unique_ptr<wchar_t[]> textOwner(text);
    ASSERT_NE(nullptr, text);
    EXPECT_EQ('A', first);
    EXPECT_EQ(0.0, wrong);
}

TEST(VariableData, ReadsOnlyTheArgumentsAskedForAndNoneWhenMoreAreAsked)
{
    CVariableData list = CVariableData::Make(1, 2);
    int32_t a = -1, b = -1, c = -1;
    EXPECT_FALSE(list.GetData(&a, &b, &c));
    EXPECT_EQ(-1, a);
    EXPECT_TRUE(list.GetData(&a));
    EXPECT_EQ(1, a);

    CVariableData empty;
    EXPECT_FALSE(empty.GetData(&a));
    EXPECT_EQ(HexOf(Hex("00 00 00 00")), HexOf(Serialized(empty)));
}

TEST(VariableData, MalformedListsFailInsteadOfReadingPastTheirBytes)
{
    struct Case {
        const char* what;
        const char* hex;
    } cases[] = {
        {"negative count", "FF FF FF FF"},
        {"count larger than the bytes could hold", "7F FF FF FF 00 00 00 00"},
        {"count cut", "00 00 00"},
        {"argument past the end", "00 00 00 01 00 00 00 05 05 00 00"},
        {"negative argument length", "00 00 00 01 80 00 00 00 05"},
        {"second argument missing", "00 00 00 02 00 00 00 02 02 01"},
    };
    for (const Case& c : cases)
        EXPECT_THROW(Parsed(Hex(c.hex)), CMalformedDataException) << c.what;

    // Arguments that parse but hold too little for what they claim.
    struct Short {
        const char* what;
        const char* hex;
    } shorts[] = {
        {"no bytes at all", "00 00 00 01 00 00 00 00"},
        {"an int32 of two bytes", "00 00 00 01 00 00 00 03 05 00 01"},
        {"an unknown code", "00 00 00 01 00 00 00 05 0C 00 00 00 01"},
        {"code 0", "00 00 00 01 00 00 00 05 00 00 00 00 01"},
    };
    for (const Short& s : shorts) {
        CVariableData list = Parsed(Hex(s.hex));
        ASSERT_EQ(1, list.GetNumberOfArguments()) << s.what;
        int32_t value = -1;
        EXPECT_FALSE(list.GetData(&value)) << s.what;
        EXPECT_EQ(-1, value) << s.what;
    }
    wchar_t* text = nullptr;
    EXPECT_FALSE(Parsed(Hex("00 00 00 01 00 00 00 04 0A 00 05 61")).GetData(&text));
    EXPECT_EQ(nullptr, text);
    char* block = nullptr;
    int32_t length = 0;
    EXPECT_FALSE(Parsed(Hex("00 00 00 01 00 00 00 06 09 00 00 00 09 61"))
                     .GetData(CVariableData::MemoryBufferOut{&block, &length}));
    EXPECT_EQ(nullptr, block);
}

TEST(VariableData, CopiesOwnTheirBuffersAndEmptySlotsTravelAsEmptyArguments)
{
    CVariableData original = CVariableData::Make(7);
    CVariableData copy(original);
    original.Add(8);
    CVariableData assigned;
    assigned = original;
    original.ClearParameterArray();
    EXPECT_EQ(0, original.GetNumberOfArguments());
    EXPECT_EQ(1, copy.GetNumberOfArguments());
    int32_t first = 0, second = 0;
    ASSERT_TRUE(assigned.GetData(&first, &second));
    EXPECT_EQ(7, first);
    EXPECT_EQ(8, second);

    CVariableData slots;
    slots.CreateParameterArray(2);
    EXPECT_EQ(HexOf(Hex("00 00 00 02 00 00 00 00 00 00 00 00")), HexOf(Serialized(slots)));
    EXPECT_FALSE(slots.GetData(&first));
    slots.CreateParameterArray(-1);
    EXPECT_EQ(0, slots.GetNumberOfArguments());
}

TEST(VariableDataMessages, CarryACopyOfTheirListInEachKindOfMessage)
{
    const int32_t id = 130;
    CVariableData list = CVariableData::Make(42, L"x");

    CSmartPointer<MessageIntf> async;
    CVariableDataAsyncMessage::Create(&async, id, &list);
    list.ClearParameterArray();
    CSmartPointer<MessageBufferIntf> buffer;
    async->Serialize(&buffer);
    EXPECT_EQ(HexOf(Hex("00 00 00 82 01  00 00 00 02  00 00 00 05 05 00 00 00 2A  00 00 00 04 0A 00 01 78")),
              HexOf(BytesOf(buffer)));

    CSmartPointer<CVariableDataAsyncMessage> received;
    CVariableDataAsyncMessage::Create(&received, id, nullptr);
    EXPECT_EQ(0, received->GetVariableData()->GetNumberOfArguments());
    ASSERT_TRUE(received->Deserialize(buffer));
    int32_t value = 0;
    EXPECT_TRUE(received->GetVariableData()->GetData(&value));
    EXPECT_EQ(42, value);
    // Reading again replaces the list.
    CSmartPointer<MessageIntf> other;
    CVariableData one = CVariableData::Make(true);
    CVariableDataAsyncMessage::Create(&other, id, &one);
    other->Serialize(&buffer);
    ASSERT_TRUE(received->Deserialize(buffer));
    EXPECT_EQ(1, received->GetVariableData()->GetNumberOfArguments());
    // A cut list fails the whole message.
    EXPECT_FALSE(received->Deserialize(BufferOf(Hex("00 00 00 82 01 00 00 00 01 00 00"))));

    CSmartPointer<CVariableDataRequestMessage> request;
    CVariableDataRequestMessage::Create(&request, id, id + 1, &one);
    request->Serialize(&buffer);
    EXPECT_EQ(2, CMessageUtils::DecodeMessageType(buffer));
    EXPECT_EQ(id + 1, request->GetResponseID());

    CSmartPointer<MessageIntf> response;
    CVariableDataResponseMessage::Create(&response, id + 1, 0xA1B2C3D4u, nullptr);
    response->Serialize(&buffer);
    EXPECT_EQ(HexOf(Hex("00 00 00 83 03 A1 B2 C3 D4 00 00 00 00")), HexOf(BytesOf(buffer)));
    EXPECT_EQ(0xA1B2C3D4u, CMessageUtils::DecodeBlockingID(buffer));
}

} // namespace
