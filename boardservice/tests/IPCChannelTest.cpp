/*
 * Pins the fixed values that separate programs must agree on to talk over the channel: window
 * handles, message numbers, handshakes and bytes on the wire. The endpoint tests swap in a fake
 * transport, whose deliver call stands in for an arriving message and tells whether an endpoint
 * took it. The rest call the conversion functions directly and compare with literal results. A
 * changed literal here means that programs built before and after the change no longer understand
 * each other.
 */
#include "FakeIPCChannel.h"
#include "IPCChannel.h"
#include "IPCMessage.h"

#include "MessageUtils.h"
#include "../messaging/tests/MessagingTestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>

namespace {

// The handle is a small row number cast to a pointer type, so it is compared as an integer and
// must not be dereferenced.
std::uintptr_t row(const wchar_t* name)
{
    return reinterpret_cast<std::uintptr_t>(FindWindow(name));
}

} // namespace

TEST(IPCChannelTest, PseudoHandlesAreRowsOfTheSharedTable)
{
    EXPECT_EQ(2u, row(L"FoliosetWndClass"));
    EXPECT_EQ(3u, row(L"SnapperWndClass"));
    EXPECT_EQ(19u, row(L"PointerWndClass"));
    EXPECT_EQ(35u, row(L"GreeterWndClass"));
    // Unknown, differently cased and missing names, and the repeated row,
    // all give the first row.
    EXPECT_EQ(1u, row(L"QWidget"));
    // The names are matched by case. A failed lookup gives 1 and not null, so a handle that is not
    // null is no proof that the name was found.
    EXPECT_EQ(1u, row(L"foliosetwndclass"));
    EXPECT_EQ(1u, row(L"NoSuchWndClass"));
    EXPECT_EQ(1u, row(nullptr));
}

TEST(IPCChannelTest, RegisteredMessageNumbers)
{
    // Null gives 0, which lies outside the range that starts at 0xC000, while an empty name gives
    // the bottom of that range.
    EXPECT_EQ(0u, RegisterIPCMessage(nullptr));
    EXPECT_EQ(0xC000u, RegisterIPCMessage(L""));
    EXPECT_EQ(0xC041u, RegisterIPCMessage(L"A"));
    // Each character code counts times its position, starting at one: 65*1 + 66*2 = 197 = 0xC5,
    // added to 0xC000. The order of letters therefore matters.
    EXPECT_EQ(0xC0C5u, RegisterIPCMessage(L"AB"));
    EXPECT_EQ(0xC24Eu, RegisterIPCMessage(L"abc"));
    EXPECT_EQ(0xF840u, RegisterIPCMessage(L"UM_CAPTURE_FINISHED"));
    // The weighted sum here is 18159, past the end of the range. The expected number is 0xC000 +
    // 18159 - 16383, which keeps it within 16 bits.
    EXPECT_EQ(0xC6F0u, RegisterIPCMessage(L"UM_RURUD_MARKER_PASTE"));
}

TEST(IPCChannelTest, EndpointsReachTheTransportThatIsSet)
{
    struct Receiver : IIPCEventInterface
    {
        unsigned int plain = 0;
        unsigned int withValues = 0;
        int first = 0;
        int count = 0;
        void OnIPCMessageReceived(unsigned int message) override { plain = message; }
        void OnIPCMessageReceived(unsigned int message, int* data, int n) override
        {
            withValues = message;
            // Reads the first value without a check, so this receiver may only be given the values
            // form with at least one value.
            first = data[0];
            count = n;
        }
    } receiver;

    // Without a starter the endpoint is the loopback one.
    CIPCServer unopened(FindWindow(L"PointerWndClass"), &receiver);
    EXPECT_EQ(&receiver, unopened.target());

    FakeIPCChannel channel;
    // The first endpoint has this same handle but was made before the fake channel, so the channel
    // does not know it and delivers nothing.
    EXPECT_FALSE(channel.deliver(FindWindow(L"PointerWndClass"), 273, {}));
    CIPCServer server(FindWindow(L"PointerWndClass"), &receiver);
    EXPECT_TRUE(channel.deliver(FindWindow(L"PointerWndClass"), 273, {}));
    EXPECT_EQ(273u, receiver.plain);
    // Without values the one-argument form was called; with three values the other form gets the
    // array and its length.
    EXPECT_TRUE(channel.deliver(FindWindow(L"PointerWndClass"), 274, {7, 8, 9}));
    EXPECT_EQ(274u, receiver.withValues);
    EXPECT_EQ(7, receiver.first);
    EXPECT_EQ(3, receiver.count);
}

TEST(IPCChannelTest, DestroyedEndpointReceivesNothing)
{
    struct Receiver : IIPCEventInterface
    {
    } receiver;
    FakeIPCChannel channel;
    {
        CIPCServer server(FindWindow(L"SnapperWndClass"), &receiver);
        EXPECT_EQ(&receiver, channel.endpoint(FindWindow(L"SnapperWndClass")));
    }
    // The endpoint's destructor has to take it off the channel, or this would call through a
    // pointer to a destroyed object.
    EXPECT_FALSE(channel.deliver(FindWindow(L"SnapperWndClass"), 1, {}));
}

TEST(IPCChannelTest, MessagesTravelInTheirWireForm)
{
    using MessagingTest::Bytes;
    using MessagingTest::HexOf;
    // The expected text starts with the length of what follows, not counting its own four bytes:
    // 0x15 = 21 is 9 bytes of header and number, 4 of count and 2*4 of values.
    auto frame = [](MessageIntf* message) {
        const std::string bytes = CMessageUtils::EncodeFrame(message);
        return HexOf(Bytes(bytes.begin(), bytes.end()));
    };
    int values[] = {1, 2};
    CSmartPointer<MessageIntf> posted = new CIPCMessage(273, values, 2);
    EXPECT_EQ("00 00 00 15 00 00 04 00 01 00 00 01 11 00 00 00 02 00 00 00 01 00 00 00 02", frame(posted));
    CSmartPointer<MessageIntf> finished = new CIPCMessage(RegisterIPCMessage(L"UM_CAPTURE_FINISHED"), nullptr, 0);
    EXPECT_EQ("00 00 00 0D 00 00 04 00 01 00 00 F8 40 00 00 00 00", frame(finished));
    // A negative count is written as it is, -3 as FF FF FF FD, and no values follow although an
    // array was passed.
    CSmartPointer<MessageIntf> negative = new CIPCMessage(5, values, -3);
    EXPECT_EQ("00 00 00 0D 00 00 04 00 01 00 00 00 05 FF FF FF FD", frame(negative));
    CSmartPointer<MessageIntf> answer = new CIPCACKResponseMessage(0x01020304);
    EXPECT_EQ("00 00 00 0D 00 00 04 02 03 01 02 03 04 49 50 43 41", frame(answer));
}

TEST(IPCChannelTest, AReceivedCountMustFitTheBytesThatFollow)
{
    using MessagingTest::BufferOf;
    using MessagingTest::Hex;
    // The bytes start after the length prefix, since Deserialize takes the body of a frame. A
    // count of 0x7FFFFFFF is in the table because multiplying it by four would overflow 32 bits.
    struct Case {
        const char* name;
        const char* bytes;
        bool read;
        int count;
        std::vector<int> values;
    } cases[] = {
        {"two values", "00 00 04 00 01 00 00 01 11 00 00 00 02 00 00 00 07 FF FF FF FF", true, 2, {7, -1}},
        {"none", "00 00 04 00 01 00 00 01 11 00 00 00 00", true, 0, {}},
        {"negative count", "00 00 04 00 01 00 00 01 11 FF FF FF FF", true, -1, {}},
        {"one value short", "00 00 04 00 01 00 00 01 11 00 00 00 02 00 00 00 07", false, 0, {}},
        {"a huge count", "00 00 04 00 01 00 00 01 11 7F FF FF FF 00 00 00 07", false, 0, {}},
        {"no count", "00 00 04 00 01 00 00 01 11", false, 0, {}},
        {"a sent message", "00 00 04 01 02 00 00 00 09 00 00 01 11 00 00 00 00", false, 0, {}},
    };
    for (const Case& c : cases) {
        CSmartPointer<CIPCMessage> message = new CIPCMessage;
        EXPECT_EQ(c.read, message->Deserialize(BufferOf(Hex(c.bytes)))) << c.name;
        if (!c.read)
            continue;
        CIPCMessageContent& content = message->Content();
        EXPECT_EQ(273u, content.GetMessageNumber()) << c.name;
        EXPECT_EQ(c.count, content.GetCount()) << c.name;
        // May be null when there are no values. The comparison takes its length from the expected
        // list, as a count of -1 cannot serve as one.
        const int* got = content.GetValues();
        EXPECT_EQ(c.values, got ? std::vector<int>(got, got + c.values.size()) : std::vector<int>()) << c.name;
    }
}

TEST(IPCChannelTest, EveryHandleHasAHandshakeOfItsOwnOfFifteenLettersAndDigits)
{
    std::set<std::string> seen;
    for (std::uintptr_t handle = 1; handle <= 35; ++handle) {
        unsigned char handshake[16];
        // Filled with a byte that is neither zero nor alphanumeric, so that a position left
        // unwritten, the final zero included, fails the checks below.
        memset(handshake, 0xAA, sizeof handshake);
        ConvertHWNDToHandshake(reinterpret_cast<HWND>(handle), handshake);
        EXPECT_EQ(0, handshake[15]);
        for (int i = 0; i < 15; ++i)
            EXPECT_TRUE(isalnum(handshake[i])) << handle << " at " << i;
        seen.insert(std::string(reinterpret_cast<char*>(handshake), 15));
    }
    EXPECT_EQ(35u, seen.size());
    unsigned char main[16];
    ConvertHWNDToHandshake(FindWindow(L"FoliosetWndClass"), main);
    EXPECT_EQ("FoliosetIPC0002", std::string(reinterpret_cast<char*>(main)));
}
