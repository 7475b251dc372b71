#include "FakeBoardService.h"
#include "OBSDK2.h"
#include "OBSDKInternal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using std::chrono::milliseconds;
const milliseconds kWait(5000);

class RecordingHandler : public COBSDK2EventHandler
{
public:
    explicit RecordingHandler(bool keep) : keep(keep) {}
    bool OnOBSDK2MessageReceived() override
    {
        std::lock_guard<std::mutex> lock(mutex);
        threads.push_back(std::this_thread::get_id());
        changed.notify_all();
        return keep;
    }
    bool waitFor(size_t count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, kWait, [&] { return threads.size() >= count; });
    }

    const bool keep;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::thread::id> threads;
};

} // namespace

TEST(OBSDK2, WithoutAServiceRequestsAnswerNotConnectedAndAttachingStillWorks)
{
    COBSDK2 client(true);
    EXPECT_FALSE(client.Core()->IsConnected());
    EXPECT_EQ(-3, client.OBSDKSendXMLToolChanges(true));
    COBSDKWnd window;
    window.SetWindow(77);
    EXPECT_EQ(0, client.OBSDKAttach(window, false));
    EXPECT_EQ(77u, client.Core()->GetPrimaryWindow().GetWindow());
    EXPECT_EQ(-3, client.OBSDKSendMouseEvents(window, OBSDK_MOUSE_EVENTS_ON, -1));
    EXPECT_EQ(0, client.OBSDKProcessData());
}

TEST(OBSDK2, RegistersAndSendsToolChangesWindowAndMouseSettingsInWireForm)
{
    FakeBoardService service;
    COBSDK2 client(true);
    ASSERT_TRUE(client.Core()->IsConnected());
    COBSDKWnd window;
    window.SetWindow(0x01020304);
    EXPECT_EQ(0, client.OBSDKSendXMLToolChanges(true));
    EXPECT_EQ(0, client.OBSDKAttach(window, false));
    EXPECT_EQ(0, client.OBSDKSendMouseEvents(window, OBSDK_MOUSE_EVENTS_ON, -1));
    EXPECT_EQ(0, client.OBSDKSendMouseEvents(window, OBSDK_MOUSE_EVENTS_AND_XY, 300));

    const auto messages = service.WaitForMessages(6, kWait);
    ASSERT_EQ(6u, messages.size());
    // Registration: id 1, the registration id 2.
    EXPECT_EQ(1, messages[0].id);
    EXPECT_EQ(1, messages[0].type);
    EXPECT_EQ(2, messages[0].Int32At(0));
    // Tool changes as XML: type 1.
    EXPECT_EQ(27, messages[1].id);
    EXPECT_EQ(1, messages[1].Int32At(0));
    // The first attachment asks for the boards first.
    EXPECT_EQ(16, messages[2].id);
    EXPECT_EQ(2, messages[2].type);
    // Projected window: a list of an int32 handle and a boolean flag.
    EXPECT_EQ(14, messages[3].id);
    const std::vector<char> window14 = {0, 0, 0, 2, 0, 0, 0, 5, 5, 1, 2, 3, 4, 0, 0, 0, 2, 2, 0};
    EXPECT_EQ(window14, messages[3].content);
    // Mouse settings: handle, flag, board (-1 kept, others their low 8 bits).
    EXPECT_EQ(21, messages[4].id);
    EXPECT_EQ(0x01020304, messages[4].Int32At(0));
    EXPECT_EQ(1, messages[4].Int32At(4));
    EXPECT_EQ(-1, messages[4].Int32At(8));
    EXPECT_EQ(2, messages[5].Int32At(4));
    EXPECT_EQ(44, messages[5].Int32At(8));
}

TEST(OBSDK2, MessageNoticeComesOnTheMessagingThreadAndAHandlerThatKeepsThemProcessesLater)
{
    FakeBoardService service;
    RecordingHandler handler(true);
    COBSDK2 client(true);
    client.SetEventHandler(&handler);
    COBSDKWnd window;
    window.SetWindow(5);
    client.OBSDKAttach(window, false);
    ASSERT_TRUE(service.WaitForClient(kWait));
    // The attach is the last message before the service may answer.
    ASSERT_EQ(3u, service.WaitForMessages(3, kWait).size());
    ASSERT_TRUE(service.Send(10, {0, 0, 0, 1}));
    ASSERT_TRUE(service.Send(10, {0, 0, 0, 2}));
    ASSERT_TRUE(handler.waitFor(2));
    EXPECT_NE(handler.threads[0], std::this_thread::get_id());
    EXPECT_EQ(2, client.Core()->QueuedMessageCount());
    EXPECT_EQ(0, client.OBSDKProcessData());
    EXPECT_EQ(0, client.Core()->QueuedMessageCount());
}

TEST(OBSDK2, AHandlerThatDeclinesHasTheMessagesProcessedAtOnceOnTheMessagingThread)
{
    FakeBoardService service;
    RecordingHandler handler(false);
    COBSDK2 client(true);
    client.SetEventHandler(&handler);
    COBSDKWnd window;
    window.SetWindow(6);
    client.OBSDKAttach(window, false);
    ASSERT_EQ(3u, service.WaitForMessages(3, kWait).size());
    ASSERT_TRUE(service.Send(10, {}));
    ASSERT_TRUE(service.Send(10, {}));
    ASSERT_TRUE(handler.waitFor(2));
    // The thread took the first message before it read the second.
    EXPECT_LE(client.Core()->QueuedMessageCount(), 1);
}

TEST(OBSDK2, TheSharedCoreLivesWhileItHasHoldersAndACoreGoesWhileConnected)
{
    auto first = std::make_unique<COBSDK2>(false);
    auto second = std::make_unique<COBSDK2>(false);
    EXPECT_EQ(first->Core(), second->Core());
    first.reset();
    COBSDK2 third(false);
    EXPECT_EQ(second->Core(), third.Core());

    FakeBoardService service;
    // Its messaging thread is blocked in a read: going must not hang.
    auto connected = std::make_unique<COBSDK2>(true);
    ASSERT_TRUE(connected->Core()->IsConnected());
    connected.reset();
}

TEST(OBSDK2, DetachingDeregistersOneRegistrationAndIgnoresAnEmptyRecord)
{
    FakeBoardService service;
    COBSDK2 client(true);
    ASSERT_TRUE(client.Core()->IsConnected());
    COBSDKWnd empty;
    EXPECT_EQ(0, client.OBSDKDetachWnd(empty));
    COBSDKWnd window;
    window.SetWindow(0x0A0B0C0D);
    client.OBSDKAttach(window, false);
    EXPECT_EQ(0x0A0B0C0Du, client.Core()->GetPrimaryWindow().GetWindow());
    EXPECT_EQ(0, client.OBSDKDetachWnd(window));
    EXPECT_TRUE(client.Core()->GetPrimaryWindow().IsEmpty());

    // Registration, board question, window registration, deregistration:
    // nothing for the empty record.
    const auto messages = service.WaitForMessages(4, kWait);
    ASSERT_EQ(4u, messages.size());
    EXPECT_EQ(16, messages[1].id);
    EXPECT_EQ(14, messages[2].id);
    EXPECT_EQ(26, messages[3].id);
    EXPECT_EQ(4u, messages[3].content.size());
    EXPECT_EQ(0x0A0B0C0D, messages[3].Int32At(0));
}

TEST(OBSDK2, AHandlerThatOverridesNothingIgnoresEveryEvent)
{
    COBSDK2EventHandler handler;
    wchar_t wide[] = L"<a/>";
    char narrow[] = "<a/>";
    handler.OnXYDown(1, 2, 3, 4);
    handler.OnXYHover(1, 2, 3, 4);
    handler.OnXYNonProjectedUp(1, 2, 3, 4);
    handler.OnXMLAnnotW(wide);
    handler.OnXMLToolChangeA(1, narrow);
    handler.OnPen(1);
    handler.OnClear(0);
    handler.OnOBSDKBoardStatusChange();
    EXPECT_FALSE(handler.OnOBSDK2MessageReceived());
}
