#include "FakeIPCChannel.h"
#include "IPCChannel.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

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
    EXPECT_EQ(1u, row(L"foliosetwndclass"));
    EXPECT_EQ(1u, row(L"NoSuchWndClass"));
    EXPECT_EQ(1u, row(nullptr));
}

TEST(IPCChannelTest, RegisteredMessageNumbers)
{
    EXPECT_EQ(0u, RegisterIPCMessage(nullptr));
    EXPECT_EQ(0xC000u, RegisterIPCMessage(L""));
    EXPECT_EQ(0xC041u, RegisterIPCMessage(L"A"));
    EXPECT_EQ(0xC0C5u, RegisterIPCMessage(L"AB"));
    EXPECT_EQ(0xC24Eu, RegisterIPCMessage(L"abc"));
    EXPECT_EQ(0xF840u, RegisterIPCMessage(L"UM_CAPTURE_FINISHED"));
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
            first = data[0];
            count = n;
        }
    } receiver;

    // Without a transport the endpoint reaches nobody.
    CIPCServer unopened(FindWindow(L"PointerWndClass"), &receiver);
    EXPECT_EQ(&receiver, unopened.target());

    FakeIPCChannel channel;
    EXPECT_FALSE(channel.deliver(FindWindow(L"PointerWndClass"), 273, {}));
    CIPCServer server(FindWindow(L"PointerWndClass"), &receiver);
    EXPECT_TRUE(channel.deliver(FindWindow(L"PointerWndClass"), 273, {}));
    EXPECT_EQ(273u, receiver.plain);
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
    EXPECT_FALSE(channel.deliver(FindWindow(L"SnapperWndClass"), 1, {}));
}
