/*
 * Delivers messages through a fake IPC channel to the controller registered for the Folioset
 * window and watches its onMarkerScreenSnapper signal. The tests cover which messages are passed
 * on, how the signal crosses to the GUI thread, and that destroying the controller ends its
 * registration. The channel is built before the controller in each test.
 */
#include "AppController.h"
#include "FakeIPCChannel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>

namespace {

HWND foliosetWindow()
{
    return FindWindow(L"FoliosetWndClass");
}

} // namespace

TEST(AppControllerTest, OnlyThePasteRequestWithZeroOrOneIsPassedOn)
{
    const unsigned int paste = RegisterIPCMessage(L"UM_RURUD_MARKER_PASTE");
    struct Case
    {
        unsigned int message;
        std::vector<int> values;
        int emitted;  // -1: nothing
    } cases[] = {
        {paste, {1}, 1},
        {paste, {0}, 0},
        {paste, {2}, -1},
        {paste, {-1}, -1},
        {paste, {1, 0}, -1},
        {paste, {}, -1},
        {RegisterIPCMessage(L"UM_CAPTURE_FINISHED"), {1}, -1},
    };
    FakeIPCChannel channel;
    CAppController controller;
    ASSERT_EQ(&controller, channel.endpoint(foliosetWindow()));
    std::vector<int> emitted;
    // The direct connection runs the lambda on the emitting thread, so emitted can be checked
    // without running an event loop.
    QObject::connect(&controller, &CAppController::onMarkerScreenSnapper, &controller,
                     [&](int value) { emitted.push_back(value); }, Qt::DirectConnection);
    for (const Case& c : cases) {
        emitted.clear();
        // Delivery succeeds for the ignored cases too: {paste, {2}} reaches the controller, which
        // then emits nothing.
        ASSERT_TRUE(channel.deliver(foliosetWindow(), c.message, c.values));
        if (c.emitted < 0)
            EXPECT_TRUE(emitted.empty()) << c.message << " with " << c.values.size() << " values";
        else
            EXPECT_EQ(std::vector<int>{c.emitted}, emitted);
    }
}

TEST(AppControllerTest, RequestReachesTheGuiThreadQueued)
{
    FakeIPCChannel channel;
    CAppController controller;
    QObject receiver;
    std::vector<int> received;
    // With receiver as context and the default connection type, a signal emitted on another thread
    // is queued for receiver's thread, so received stays empty until processEvents.
    QObject::connect(&controller, &CAppController::onMarkerScreenSnapper, &receiver,
                     [&](int value) { received.push_back(value); });
    ASSERT_TRUE(channel.deliver(foliosetWindow(), RegisterIPCMessage(L"UM_RURUD_MARKER_PASTE"), {1}));
    // Sent from the channel's thread: it waits for the GUI thread's loop.
    EXPECT_TRUE(received.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(std::vector<int>{1}, received);
}

TEST(AppControllerTest, GoneControllerIsNoLongerReachable)
{
    FakeIPCChannel channel;
    auto controller = std::make_unique<CAppController>();
    controller.reset();
    EXPECT_EQ(nullptr, channel.endpoint(foliosetWindow()));
    EXPECT_FALSE(channel.deliver(foliosetWindow(), RegisterIPCMessage(L"UM_RURUD_MARKER_PASTE"), {0}));
}
