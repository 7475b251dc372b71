#include "BoardPayloadCheck.h"
#include "BoardSettingsMessage.h"
#include "BufMessage.h"
#include "EdgeOrientPtsMessage.h"
#include "EmptyMessage.h"
#include "FloatArrayMessage.h"
#include "IntMessage.h"
#include "MulitPointContactMessage.h"
#include "OrientDataMessage.h"
#include "StringMessage.h"
#include "VariableIntMessage.h"

#include "MessagingTestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <functional>
#include <string>

using MessagingTest::BufferOf;
using MessagingTest::Bytes;
using MessagingTest::BytesOf;
using MessagingTest::Hex;
using MessagingTest::HexOf;

namespace {

Bytes Serialized(MessageIntf* message)
{
    CSmartPointer<MessageBufferIntf> buffer;
    message->Serialize(&buffer);
    return BytesOf(buffer);
}

std::string HexOfMessage(MessageIntf* message)
{
    return HexOf(Serialized(message));
}

// The big-endian int at an offset of a serialized message.
int32_t IntAt(const Bytes& bytes, size_t offset)
{
    return int32_t((uint32_t(bytes[offset]) << 24) | (uint32_t(bytes[offset + 1]) << 16) |
                   (uint32_t(bytes[offset + 2]) << 8) | uint32_t(bytes[offset + 3]));
}

// The locale's multibyte encoding for the length of a test.
class Utf8Locale
{
public:
    Utf8Locale() : m_old(setlocale(LC_CTYPE, nullptr)) { setlocale(LC_CTYPE, "C.UTF-8"); }
    ~Utf8Locale() { setlocale(LC_CTYPE, m_old.c_str()); }

private:
    std::string m_old;
};

CSmartPointer<MessageIntf> Made(const std::function<void(CSmartPointer<MessageIntf>*)>& create)
{
    CSmartPointer<MessageIntf> message;
    create(&message);
    return message;
}

tagOBSDK_BOARD_SETTINGS Record(int board)
{
    tagOBSDK_BOARD_SETTINGS record{};
    record.boardNumber = board;
    record.modelNumber = 139;
    record.status = static_cast<OB_BOARD_STATUS>(11);
    return record;
}

} // namespace

TEST(BoardPayloadMessage, EachAsyncAndResponseClassWritesItsFieldsInOrder)
{
    const float floats[] = {1.0f, -1.0f};
    const unsigned char three[] = {0xAA, 0xBB, 0xCC};
    const unsigned char one[] = {0xAA};
    CEdgeOrientPoints points;
    float row[] = {1.0f, 2.0f};
    float* rows[] = {row};
    points.matrices[0] = {rows, 1, 2};
    points.values[0] = 0.5f;
    COBSDKContactList noContacts;

    struct Case {
        const char* name;
        CSmartPointer<MessageIntf> message;
        const char* hex;
    };
    const Case cases[] = {
        {"empty", Made([](auto* m) { CEmptyMessage::Create(m, 7); }), "00000007 01"},
        {"int", Made([](auto* m) { CIntMessage::Create(m, 9, -2); }), "00000009 01 FFFFFFFE"},
        {"long", Made([](auto* m) { CLongMessage::Create(m, 5, -1L); }), "00000005 01 FFFFFFFF"},
        {"boolean", Made([](auto* m) { CBooleanMessage::Create(m, 5, true); }), "00000005 01 01"},
        {"2 ints", Made([](auto* m) { C2IntMessage::Create(m, 12, 1, -1); }), "0000000C 01 00000001 FFFFFFFF"},
        {"3 ints", Made([](auto* m) { C3IntMessage::Create(m, 58, 1, 2, 3); }),
         "0000003A 01 00000001 00000002 00000003"},
        {"3 bytes", Made([](auto* m) { C3UCMessage::Create(m, 5, 1, 2, 255); }), "00000005 01 01 02 FF"},
        {"int and flag", Made([](auto* m) { C1i1bMessage::Create(m, 129, 7, false); }), "00000081 01 00000007 00"},
        {"5 doubles", Made([](auto* m) { C5DMessage::Create(m, 59, 1.5, -2.0, 0.0, 0.25, 1.0); }),
         "0000003B 01 3FF8000000000000 C000000000000000 0000000000000000 3FD0000000000000 3FF0000000000000"},
        {"5 ints and a window", Made([](auto* m) { C5i1uiMessage::Create(m, 5, 1, 2, 3, 4, 5, 0xFFFFFFF0ul); }),
         "00000005 01 00000001 00000002 00000003 00000004 00000005 FFFFFFF0"},
        {"tool", Made([](auto* m) { CToolMessage::Create(m, 11, 1, 2, 0x00FF0000ul, 0.5f, 0xFFul, 1.0f, 3); }),
         "0000000B 01 00000001 00000002 00FF0000 3F000000 000000FF 3F800000 00000003"},
        {"text", Made([](auto* m) { CStringMessage::CreateW(m, 20, L"\u00e9"); }), "00000014 01 0002 C3A9"},
        {"no text", Made([](auto* m) { CStringMessage::CreateW(m, 20, nullptr); }), "00000014 01 0000"},
        {"int and text", Made([](auto* m) { C1i1StringMessage::CreateW(m, 25, 7, L"ab"); }),
         "00000019 01 00000007 0002 6162"},
        {"2 ints and text", Made([](auto* m) { C2i1StringMessage::CreateW(m, 5, 1, 2, L"x"); }),
         "00000005 01 00000001 00000002 0001 78"},
        {"3 ints, flag and text", Made([](auto* m) { C2i1bStringMessage::CreateW(m, 81, 1, 2, 3, true, L"x"); }),
         "00000051 01 00000001 00000002 00000003 01 0001 78"},
        {"floats", Made([&](auto* m) { CFloatArrayMessage::Create(m, 5, floats, 2); }),
         "00000005 01 00000002 3F800000 BF800000"},
        {"no floats", Made([](auto* m) { CFloatArrayMessage::Create(m, 5, nullptr, 3); }), "00000005 01 00000000"},
        {"ints without a count", Made([](auto* m) { CVariableIntMessage::Create(m, 10, 5, 1, 2, 3, 4, 5); }),
         "0000000A 01 00000001 00000002 00000003 00000004 00000005"},
        {"2 ints and a block", Made([&](auto* m) { C2IBufMessage::Create(m, 162, 1, 2, three, 3); }),
         "000000A2 01 00000001 00000002 00000003 AABBCC 00000003"},
        {"empty block", Made([](auto* m) { C2IBufMessage::Create(m, 162, 1, 2, nullptr, 5); }),
         "000000A2 01 00000001 00000002 00000000 00000000"},
        {"block and 2 bytes", Made([&](auto* m) { CBuf2UCMessage::Create(m, 69, one, 1, 7, 8); }),
         "00000045 01 00000001 AA 00000001 07 08"},
        {"no contacts", Made([&](auto* m) { CMulitPointContactMessage::Create(m, 285, noContacts); }),
         "0000011D 01 00000000 00000038"},
        {"edge points", Made([&](auto* m) { CEdgeOrientPtsMessage::Create(m, 228, 2, &points); }),
         "000000E4 01 00000002 00000001 00000002 3F800000 40000000 00000000 00000000 00000000 00000000 "
         "00000000 00000000 3F000000 00000000 00000000 00000000"},
        {"no edge points", Made([](auto* m) { CEdgeOrientPtsMessage::Create(m, 228, -1, nullptr); }),
         "000000E4 01 FFFFFFFF 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 "
         "00000000 00000000 00000000 00000000"},
        {"no settings", Made([](auto* m) { CBoardSettingsMessage::Create(m, 15, nullptr); }), "0000000F 01 00000000"},
        {"empty answer", Made([](auto* m) { CEmptyResponseMessage::Create(m, 9, 0x01020304u); }),
         "00000009 03 01020304"},
        {"ints answer", Made([](auto* m) { CVariableIntResponseMessage::Create(m, 7, 5u, 2, 10, 20); }),
         "00000007 03 00000005 0000000A 00000014"},
        {"text answer", Made([](auto* m) { CStringResponseMessage::CreateW(m, 157, 10u, L"b"); }),
         "0000009D 03 0000000A 0001 62"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexOf(Hex(c.hex)), HexOfMessage(c.message)) << c.name;
}

TEST(BoardPayloadMessage, RequestsCarryTheirOwnBlockingIdBeforeTheContent)
{
    CSmartPointer<CEmptyRequestMessage> empty;
    CEmptyRequestMessage::Create(&empty, 6, 7);
    CSmartPointer<CStringRequestMessage> text;
    CStringRequestMessage::CreateA(&text, 205, 206, "COM3");
    CSmartPointer<CVariableIntRequestMessage> ints;
    CVariableIntRequestMessage::Create(&ints, 145, 146, 1, 3);
    CSmartPointer<CVariableIntRequestMessage> listed;
    CVariableIntRequestMessage::CreateFromList(&listed, 276, 277, {4, -5});
    auto withId = [](const char* head, uint32_t blockingId, const char* content) {
        char id[16];
        snprintf(id, sizeof id, "%08X", blockingId);
        return HexOf(Hex(std::string(head) + id + content));
    };
    EXPECT_EQ(withId("00000006 02", empty->GetBlockingID(), ""), HexOfMessage(empty));
    EXPECT_EQ(withId("000000CD 02", text->GetBlockingID(), "0004 434F4D33"), HexOfMessage(text));
    EXPECT_EQ(withId("00000091 02", ints->GetBlockingID(), "00000003"), HexOfMessage(ints));
    EXPECT_EQ(withId("00000114 02", listed->GetBlockingID(), "00000004 FFFFFFFB"), HexOfMessage(listed));
    EXPECT_EQ(146, ints->GetResponseID());
}

TEST(BoardPayloadMessage, EachClassReadsBackWhatItWrote)
{
    CSmartPointer<MessageIntf> tool;
    CToolMessage::Create(&tool, 11, 3, 2, 0xFFFFFF00ul, 0.25f, 7ul, 0.75f, 9);
    CSmartPointer<CToolMessage> readTool;
    CToolMessage::Create(&readTool, 11, 0, 0, 0ul, 0.0f, 0ul, 0.0f, 0);
    ASSERT_TRUE(readTool->Deserialize(BufferOf(Serialized(tool))));
    int board = 0, type = 0, width = 0;
    unsigned long colour = 0, fill = 0;
    float opacity = 0, fillOpacity = 0;
    readTool->GetToolData(&board, &type, &colour, &opacity, &fill, &fillOpacity, &width);
    EXPECT_EQ(3, board);
    EXPECT_EQ(2, type);
    EXPECT_EQ(0xFFFFFF00ul, colour);
    EXPECT_FLOAT_EQ(0.25f, opacity);
    EXPECT_EQ(7ul, fill);
    EXPECT_FLOAT_EQ(0.75f, fillOpacity);
    EXPECT_EQ(9, width);

    CSmartPointer<MessageIntf> doubles;
    C5DMessage::Create(&doubles, 59, 1.0, 2.0, 3.0, 4.0, -5.5);
    CSmartPointer<C5DMessage> readDoubles;
    C5DMessage::Create(&readDoubles, 59, 0.0, 0.0, 0.0, 0.0, 0.0);
    ASSERT_TRUE(readDoubles->Deserialize(BufferOf(Serialized(doubles))));
    double d[5] = {};
    readDoubles->Get5DData(&d[0], &d[1], &d[2], &d[3], &d[4]);
    EXPECT_DOUBLE_EQ(-5.5, d[4]);

    CSmartPointer<MessageIntf> flagged;
    C1i1bMessage::Create(&flagged, 129, -4, true);
    CSmartPointer<C1i1bMessage> readFlagged;
    C1i1bMessage::Create(&readFlagged, 129, 0, false);
    ASSERT_TRUE(readFlagged->Deserialize(BufferOf(Serialized(flagged))));
    int value = 0;
    bool flag = false;
    readFlagged->Get1i1bData(&value, &flag);
    EXPECT_EQ(-4, value);
    EXPECT_TRUE(flag);

    // Any non-zero byte reads as true.
    CSmartPointer<CBooleanMessage> boolean;
    CBooleanMessage::Create(&boolean, 63, false);
    ASSERT_TRUE(boolean->Deserialize(BufferOf(Hex("0000003F 01 7F"))));
    EXPECT_TRUE(boolean->GetBoolean());

    const float floats[] = {0.5f, 1.5f, 2.5f};
    CSmartPointer<MessageIntf> array;
    CFloatArrayMessage::Create(&array, 5, floats, 3);
    CSmartPointer<CFloatArrayMessage> readArray;
    CFloatArrayMessage::Create(&readArray, 5, nullptr, 0);
    ASSERT_TRUE(readArray->Deserialize(BufferOf(Serialized(array))));
    ASSERT_EQ(3, readArray->GetSize());
    float got[3] = {9, 9, 9};
    readArray->GetFloatArray(got, 2);
    EXPECT_FLOAT_EQ(9, got[0]) << "a buffer too small gets nothing";
    readArray->GetFloatArray(got, 3);
    EXPECT_FLOAT_EQ(2.5f, got[2]);
}

TEST(BoardPayloadMessage, TextsReadBackWideAndNarrowAndAnEmptyCountIsNoText)
{
    Utf8Locale utf8;
    CSmartPointer<CStringMessage> text;
    CStringMessage::CreateW(&text, 20, nullptr);
    ASSERT_TRUE(text->Deserialize(BufferOf(Hex("00000014 01 0002 C3A9"))));
    ASSERT_NE(nullptr, text->GetStringW());
    EXPECT_EQ(std::wstring(L"\u00e9"), text->GetStringW());
    const char* narrow = text->GetStringA();
    ASSERT_NE(nullptr, narrow);
    EXPECT_STREQ("\xc3\xa9", narrow);
    EXPECT_EQ(narrow, text->GetStringA()) << "the narrow copy is made once";

    ASSERT_TRUE(text->Deserialize(BufferOf(Hex("00000014 01 0000"))));
    EXPECT_EQ(nullptr, text->GetStringW());
    EXPECT_EQ(nullptr, text->GetStringA());

    // A narrow text converts to the wide one it travels as.
    CSmartPointer<MessageIntf> fromNarrow;
    C1i1StringMessage::CreateA(&fromNarrow, 25, 3, "\xc3\xa9t\xc3\xa9");
    CSmartPointer<C1i1StringMessage> read;
    C1i1StringMessage::CreateW(&read, 25, 0, nullptr);
    ASSERT_TRUE(read->Deserialize(BufferOf(Serialized(fromNarrow))));
    EXPECT_EQ(3, read->GetInt1());
    EXPECT_EQ(std::wstring(L"\u00e9t\u00e9"), read->GetStringW());

    // Text that the locale cannot hold gives a message without text.
    CSmartPointer<CStringMessage> invalid;
    CStringMessage::CreateA(&invalid, 20, "\xff\xfe");
    EXPECT_EQ(nullptr, invalid->GetStringW());
}

TEST(BoardPayloadMessage, TheTextOfThreeIntsAndAFlagIsCutToTheCallersBuffer)
{
    CSmartPointer<C2i1bStringMessage> message;
    C2i1bStringMessage::CreateW(&message, 81, 1, 2, 3, true, L"abcdef");
    int a = 0, b = 0, c = 0;
    bool flag = false;
    char narrow[8];
    memset(narrow, 'x', sizeof narrow);
    message->Get2i1bStringDataA(&a, &b, &c, &flag, narrow, 4);
    EXPECT_STREQ("abc", narrow);
    EXPECT_EQ(3, c);
    EXPECT_TRUE(flag);
    wchar_t wide[8];
    message->Get2i1bStringDataW(&a, &b, &c, &flag, wide, 8);
    EXPECT_EQ(std::wstring(L"abcdef"), wide);
    message->Get2i1bStringDataW(&a, &b, &c, &flag, wide, 1);
    EXPECT_EQ(std::wstring(), wide);

    // A missing output writes nothing at all.
    int kept = 42;
    wide[0] = L'k';
    message->Get2i1bStringDataW(&kept, &b, nullptr, &flag, wide, 8);
    EXPECT_EQ(42, kept);
    EXPECT_EQ(L'k', wide[0]);

    CSmartPointer<C2i1bStringMessage> none;
    C2i1bStringMessage::CreateW(&none, 81, 0, 0, 0, false, nullptr);
    narrow[0] = 'x';
    none->Get2i1bStringDataA(&a, &b, &c, &flag, narrow, 4);
    EXPECT_STREQ("", narrow);
}

TEST(BoardPayloadMessage, VariableIntsAreReadOnlyWithTheirOwnCount)
{
    CSmartPointer<CVariableIntMessage> three;
    CVariableIntMessage::Create(&three, 83, 3, 7, 8, 9);
    int a = -1, b = -1, c = -1;
    EXPECT_FALSE(three->GetVariableIntData(2, &a, &b));
    EXPECT_EQ(-1, a);
    EXPECT_EQ(-1, b);
    EXPECT_TRUE(three->GetVariableIntData(3, &a, &b, &c));
    EXPECT_EQ(9, c);

    // The receiver's count decides how much is read; fewer bytes fail.
    CSmartPointer<CVariableIntMessage> placeholder;
    CVariableIntMessage::Create(&placeholder, 83, 3, 0, 0, 0);
    EXPECT_TRUE(placeholder->Deserialize(BufferOf(Serialized(three))));
    EXPECT_FALSE(placeholder->Deserialize(BufferOf(Hex("00000053 01 00000001 00000002"))));
    CSmartPointer<CVariableIntMessage> none;
    CVariableIntMessage::Create(&none, 83, 0);
    EXPECT_FALSE(none->GetVariableIntData(0));
}

TEST(BoardPayloadMessage, BlocksReadOnlyWhenBothLengthsAgree)
{
    const unsigned char three[] = {0xAA, 0xBB, 0xCC};
    CSmartPointer<MessageIntf> written;
    C2IBufMessage::Create(&written, 162, 4, 5, three, 3);
    Bytes bytes = Serialized(written);
    CSmartPointer<C2IBufMessage> read;
    C2IBufMessage::Create(&read, 162, 0, 0, nullptr, 0);
    ASSERT_TRUE(read->Deserialize(BufferOf(bytes)));
    bytes.back() = 4;
    EXPECT_FALSE(read->Deserialize(BufferOf(bytes)));

    CSmartPointer<C2IBufMessage> message;
    C2IBufMessage::Create(&message, 162, 4, 5, three, 3);
    int first = 0, second = 0;
    unsigned char dst[10];
    memset(dst, 0, sizeof dst);
    int size = 0;
    message->Get2IBufData(&first, &second, dst, &size);
    EXPECT_EQ(3, size);
    EXPECT_EQ(0, dst[0]) << "asking for the length copies nothing";
    EXPECT_EQ(4, first);
    size = 2;
    message->Get2IBufData(nullptr, nullptr, dst, &size);
    EXPECT_EQ(0, dst[0]);
    size = 10;
    message->Get2IBufData(nullptr, &second, dst, &size);
    EXPECT_EQ(10, size);
    EXPECT_EQ(0xCC, dst[2]);
    EXPECT_EQ(5, second);

    CSmartPointer<CBuf2UCMessage> view;
    CBuf2UCMessage::Create(&view, 69, three, 3, 7, 8);
    unsigned char c1 = 0, c2 = 0;
    size = 0;
    view->GetBuf2UCData(dst, &size, &c1, &c2);
    EXPECT_EQ(3, size);
    EXPECT_EQ(0, c1) << "asking for the length writes nothing else";
    memset(dst, 0, sizeof dst);
    size = 3;
    view->GetBuf2UCData(dst, &size, &c1, nullptr);
    EXPECT_EQ(0xAA, dst[0]);
    EXPECT_EQ(0, c1) << "both bytes or neither";
    view->GetBuf2UCData(dst, &size, &c1, &c2);
    EXPECT_EQ(7, c1);
    EXPECT_EQ(8, c2);

    CSmartPointer<MessageIntf> viewWritten;
    CBuf2UCMessage::Create(&viewWritten, 69, three, 3, 7, 8);
    bytes = Serialized(viewWritten);
    CSmartPointer<CBuf2UCMessage> viewRead;
    CBuf2UCMessage::Create(&viewRead, 69, nullptr, 0, 0, 0);
    ASSERT_TRUE(viewRead->Deserialize(BufferOf(bytes)));
    bytes[5 + 4 + 3 + 3] = 2;
    EXPECT_FALSE(viewRead->Deserialize(BufferOf(bytes)));
}

TEST(BoardPayloadMessage, ContactRecordsOfAnotherSizeAreReadInTheirKnownPart)
{
    COBSDKContactList contacts;
    contacts.Add(COBSDKContact(COBSDKWnd(0x11), OBSDK_CONTACT_DOWN, 100, 0x0102, 1.5f, 2.5f, 3, 4, 5, 6, 7, 8, 9,
                               10));
    contacts.Add(COBSDKContact(COBSDKWnd(0x22), OBSDK_CONTACT_UP, 200, 0x0203, -1.0f, -2.0f));
    CSmartPointer<CMulitPointContactMessage> message;
    CMulitPointContactMessage::Create(&message, 285, contacts);
    EXPECT_EQ(8 + 112, message->GetContentSize());
    const Bytes written = Serialized(message);
    EXPECT_EQ(HexOf(Hex("00000011 00000001 00000064 00000102 3FC00000")),
              HexOf(Bytes(written.begin() + 13, written.begin() + 33)));

    // A newer peer's record of 60 bytes: four more after each record.
    Bytes longer(written.begin(), written.begin() + 13);
    longer[12] = 60;
    for (int record = 0; record < 2; ++record) {
        const auto start = written.begin() + 13 + 56 * record;
        longer.insert(longer.end(), start, start + 56);
        for (uint8_t extra : {0xDE, 0xAD, 0xBE, 0xEF})
            longer.push_back(extra);
    }
    CSmartPointer<CMulitPointContactMessage> read;
    CMulitPointContactMessage::Create(&read, 285, COBSDKContactList());
    ASSERT_TRUE(read->Deserialize(BufferOf(longer)));
    COBSDKContactList got;
    read->GetMulitPointContact(got);
    ASSERT_EQ(2, got.GetCount());
    COBSDKContact second;
    ASSERT_TRUE(got.GetAt(1, second));
    COBSDKWnd window;
    OBSDK_CONTACT_STATE state;
    unsigned long value = 0;
    int pointer = 0;
    float r[10];
    second.GetContactData(window, state, value, pointer, r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9]);
    EXPECT_EQ(0x22u, window.GetWindow());
    EXPECT_EQ(200ul, value);
    EXPECT_FLOAT_EQ(-2.0f, r[1]);

    // An older peer's record of 8 bytes: window and state only.
    ASSERT_TRUE(read->Deserialize(BufferOf(Hex("0000011D 01 00000002 00000008 00000011 00000001 00000022 00000003"))));
    read->GetMulitPointContact(got);
    ASSERT_EQ(2, got.GetCount());
    ASSERT_TRUE(got.GetAt(1, second));
    second.GetContactData(window, state, value, pointer, r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9]);
    EXPECT_EQ(0x22u, window.GetWindow());
    EXPECT_EQ(OBSDK_CONTACT_UP, state);
    EXPECT_EQ(0ul, value);
    EXPECT_EQ(0, pointer);
    EXPECT_FLOAT_EQ(0.0f, r[0]);
}

TEST(BoardPayloadMessage, SettingsListsWriteTheSecondPassAfterTheFirstPassOfEveryRecord)
{
    tagOBSDK_BOARD_SETTINGS first = Record(1);
    first.isMouseAssistOn = true;
    first.doubleClickZoneSize = 7;
    tagOBSDK_BOARD_SETTINGS second = Record(2);
    second.gestureRecognition = true;
    const OBSDKBoardSettingsList list = {first, second};
    CSmartPointer<CBoardSettingsMessage> message;
    CBoardSettingsMessage::Create(&message, 15, &list);
    const Bytes bytes = Serialized(message);
    // Header 5, count 4; a first pass without points and name is 112 bytes.
    const size_t content = 5;
    EXPECT_EQ(2, IntAt(bytes, content));
    EXPECT_EQ(1, IntAt(bytes, content + 4 + 4));
    EXPECT_EQ(2, IntAt(bytes, content + 4 + 112 + 4)) << "the second record's first pass follows the first's";
    EXPECT_EQ(1, bytes[content + 4 + 224]) << "then the first record's mouse assist";
    EXPECT_EQ(7, IntAt(bytes, content + 4 + 224 + 1 + 4));
    EXPECT_EQ(0, bytes[content + 4 + 224 + 21]) << "the second pass ends with gesture recognition";
    EXPECT_EQ(1, bytes[content + 4 + 224 + 22 + 21]);
    // Counted with 80 points and 134 fixed bytes each.
    EXPECT_EQ(4 + 2 * (1280 + 132 + 2), message->GetContentSize());

    CSmartPointer<CBoardSettingsMessage> read;
    CBoardSettingsMessage::Create(&read, 15, nullptr);
    ASSERT_TRUE(read->Deserialize(BufferOf(bytes)));
    const OBSDKBoardSettingsList got = read->GetData();
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ(139, got.front().modelNumber);
    EXPECT_EQ(11, got.front().status);
    EXPECT_EQ(7, got.front().doubleClickZoneSize);
    EXPECT_TRUE(got.back().gestureRecognition);
    EXPECT_FALSE(got.back().isMouseAssistOn);
}

TEST(BoardPayloadMessage, SettingsRecordsWriteOnlyThePointsInUseAndNamesOf31Characters)
{
    tagOBSDK_BOARD_SETTINGS full = Record(1);
    full.orientCountA = 10;
    full.orientCountB = 10;
    for (int point = 0; point < OBSDK_MAX_ORIENT_POINTS; ++point)
        full.orientPoints[point].values[0] = point + 1;
    full.displayRect[0] = 11;
    tagOBSDK_BOARD_SETTINGS none = Record(2);
    none.orientCountA = 0;
    none.orientCountB = 5;
    none.displayRect[0] = 22;
    const wchar_t* longName = L"abcdefghijklmnopqrstuvwxyz0123456789";
    wcsncpy(none.displayName, longName, OBSDK_DISPLAY_NAME_LENGTH - 1);

    for (const tagOBSDK_BOARD_SETTINGS& record : {full, none}) {
        const OBSDKBoardSettingsList list = {record};
        CSmartPointer<CBoardSettingsMessage> message;
        CBoardSettingsMessage::Create(&message, 15, &list);
        const Bytes bytes = Serialized(message);
        const size_t points = 5 + 4 + 22;
        const size_t written = record.orientCountA == 10 ? 80 : 0;
        EXPECT_EQ(record.displayRect[0], IntAt(bytes, points + 16 * written)) << record.boardNumber;
        if (written) {
            EXPECT_EQ(80, IntAt(bytes, points + 16 * 79));
        }
    }

    // A name of 36 characters from a peer keeps its first 31.
    const OBSDKBoardSettingsList one = {Record(3)};
    CSmartPointer<CBoardSettingsMessage> written;
    CBoardSettingsMessage::Create(&written, 15, &one);
    Bytes bytes = Serialized(written);
    const size_t name = 5 + 4 + 22 + 16;
    bytes.erase(bytes.begin() + long(name), bytes.begin() + long(name) + 2);
    bytes.insert(bytes.begin() + long(name), {0x00, 0x24});
    bytes.insert(bytes.begin() + long(name) + 2, longName, longName + 36);
    CSmartPointer<CBoardSettingsMessage> read;
    CBoardSettingsMessage::Create(&read, 15, nullptr);
    ASSERT_TRUE(read->Deserialize(BufferOf(bytes)));
    EXPECT_EQ(std::wstring(longName).substr(0, 31), read->GetData().front().displayName);
}

TEST(BoardPayloadMessage, OrientationRecordsWriteTheSecondDimensionFirst)
{
    tagOBSDK_ORIENT_PTS points[6] = {};
    for (int point = 0; point < 6; ++point)
        points[point].values[3] = 100 + point;
    int v[6] = {1, 2, 3, 4, 5, 6};
    int a = 2, b = 3;
    const OBSDK_DISPLAY_INFO_W record(v[0], v[1], v[2], v[3], v[4], v[5], L"Display", a, b, points);
    CSmartPointer<COrientDataMessage> message;
    COrientDataMessage::Create(&message, 221, record);
    const Bytes bytes = Serialized(message);
    EXPECT_EQ(5u + 9 + 32 + 1280, bytes.size()) << "counted with 80 points";
    EXPECT_EQ(6, IntAt(bytes, 5 + 20));
    EXPECT_EQ(3, IntAt(bytes, 5 + 24 + 9));
    EXPECT_EQ(2, IntAt(bytes, 5 + 24 + 9 + 4));
    EXPECT_EQ(105, IntAt(bytes, 5 + 24 + 9 + 8 + 5 * 16 + 12));
    EXPECT_EQ(0, IntAt(bytes, 5 + 24 + 9 + 8 + 6 * 16)) << "filler behind the points";

    CSmartPointer<COrientDataMessage> read;
    COrientDataMessage::Create(&read, 221, OBSDK_DISPLAY_INFO_W());
    ASSERT_TRUE(read->Deserialize(BufferOf(bytes)));
    const OBSDK_DISPLAY_INFO_W got = read->GetOrientDataW();
    EXPECT_EQ(2, got.dimensionA);
    EXPECT_EQ(3, got.dimensionB);
    EXPECT_EQ(std::wstring(L"Display"), got.displayName);
    EXPECT_EQ(105, got.points[5].values[3]);
    EXPECT_EQ(4, got.values[3]);
}

TEST(BoardPayloadMessage, EdgePointsReadIntoArraysOfTheirOwn)
{
    float row0[] = {1, 2, 3};
    float row1[] = {4, 5, 6};
    float* rows[] = {row0, row1};
    CEdgeOrientPoints points;
    points.matrices[2] = {rows, 2, 3};
    points.values[3] = 8;
    CSmartPointer<MessageIntf> written;
    CEdgeOrientPtsMessage::Create(&written, 228, 4, &points);
    CSmartPointer<CEdgeOrientPtsMessage> read;
    CEdgeOrientPtsMessage::Create(&read, 228, 0, nullptr);
    ASSERT_TRUE(read->Deserialize(BufferOf(Serialized(written))));
    int board = 0;
    CEdgeOrientPoints got;
    read->GetEdgeOrientData(&board, &got);
    EXPECT_EQ(4, board);
    ASSERT_EQ(2, got.matrices[2].rowCount);
    ASSERT_EQ(3, got.matrices[2].columnCount);
    EXPECT_FLOAT_EQ(6, got.matrices[2].rows[1][2]);
    EXPECT_NE(row1, got.matrices[2].rows[1]);
    EXPECT_FLOAT_EQ(8, got.values[3]);
    EXPECT_TRUE(got.ownsArrays);
    // A second read replaces the first.
    ASSERT_TRUE(read->Deserialize(BufferOf(Hex("000000E4 01 00000009" + std::string(16 * 8 + 32, '0')))));
    read->GetEdgeOrientData(&board, &got);
    EXPECT_EQ(9, board);
    EXPECT_EQ(nullptr, got.matrices[2].rows);
}

TEST(BoardPayloadMessage, CountsAndSizesFromThePeerThatTheBytesCannotHoldFailTheRead)
{
    CSmartPointer<CFloatArrayMessage> floats;
    CFloatArrayMessage::Create(&floats, 5, nullptr, 0);
    CSmartPointer<CMulitPointContactMessage> contacts;
    CMulitPointContactMessage::Create(&contacts, 285, COBSDKContactList());
    CSmartPointer<CEdgeOrientPtsMessage> edges;
    CEdgeOrientPtsMessage::Create(&edges, 228, 0, nullptr);
    CSmartPointer<CBoardSettingsMessage> settings;
    CBoardSettingsMessage::Create(&settings, 15, nullptr);
    CSmartPointer<CStringMessage> text;
    CStringMessage::CreateW(&text, 20, nullptr);
    CSmartPointer<C2IBufMessage> block;
    C2IBufMessage::Create(&block, 162, 0, 0, nullptr, 0);
    CSmartPointer<COrientDataMessage> orient;
    COrientDataMessage::Create(&orient, 221, OBSDK_DISPLAY_INFO_W());

    struct Case {
        const char* name;
        MessageIntf* message;
        const char* hex;
        bool reads;
    };
    const Case cases[] = {
        {"float count past the bytes", floats, "00000005 01 7FFFFFFF 3F800000", false},
        {"negative float count", floats, "00000005 01 FFFFFFFF", true},
        {"contact count past the bytes", contacts, "0000011D 01 7FFFFFFF 00000038 00000001", false},
        {"record size 0", contacts, "0000011D 01 00000001 00000000", false},
        {"negative contact count", contacts, "0000011D 01 80000000 00000038", true},
        {"matrix past the bytes", edges, "000000E4 01 00000001 00010000 00010000", false},
        {"matrix whose size overflows", edges, "000000E4 01 00000001 591722B8 6B38E82C 00000000", false},
        {"settings count past the bytes", settings, "0000000F 01 7FFFFFFF 00000000", false},
        {"negative settings count", settings, "0000000F 01 FFFFFFFF", true},
        {"text past the bytes", text, "00000014 01 0005 6162", false},
        {"block past the bytes", block, "000000A2 01 00000001 00000002 7FFFFFFF AA", false},
        {"points cut", orient, "000000DD 01 " "00000000 00000000 00000000 00000000 00000000 00000000 0000 "
                               "00000001 00000001 00000001", false},
        {"another id", floats, "00000006 01 00000000", false},
        {"another kind", floats, "00000005 03 00000000", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.reads, c.message->Deserialize(BufferOf(Hex(c.hex)))) << c.name;
    EXPECT_EQ(0, floats->GetSize());
    COBSDKContactList none;
    contacts->GetMulitPointContact(none);
    EXPECT_EQ(0, none.GetCount());
    EXPECT_TRUE(settings->GetData().empty());
}

TEST(BoardPayloadMessage, RandomContentBehindEveryHeaderIsReadSafelyAndReadsBackTheSame)
{
    Utf8Locale utf8;
    uint32_t state = 0x12345678;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return uint8_t(state >> 24);
    };
    for (int round = 0; round < 4000; ++round) {
        const uint8_t type = uint8_t(1 + round % 3);
        // Now and then the largest id, whose successor does not fit.
        Bytes bytes = Hex(round % 40 == 0 ? "7fffffff" : "00000005");
        bytes.push_back(type);
        if (type != 1)
            for (int i = 0; i < 4; ++i)
                bytes.push_back(next());
        // Small counts and lengths now and then, so that some reads go deep.
        const size_t length = next() % 96;
        for (size_t i = 0; i < length; ++i)
            bytes.push_back(i % 4 == 0 && next() % 2 ? 0 : next());
        const std::string broken = CheckEveryBoardPayload(BufferOf(bytes), 1 + round % 8);
        ASSERT_EQ("", broken) << HexOf(bytes);
    }
}
