#include "BoardServiceTestSupport.h"
#include "FakeBoardService.h"
#include "OBSDKInternal.h"

#include <gtest/gtest.h>

#include <memory>

using namespace BoardServiceTest;

namespace {

std::vector<int32_t> IdsAfter(const std::vector<FakeBoardService::Message>& messages, size_t first)
{
    std::vector<int32_t> ids;
    for (size_t index = first; index < messages.size(); ++index)
        ids.push_back(messages[index].id);
    return ids;
}

// A core connected to the fake, whose boards it has already asked for.
class Registrations : public ::testing::Test
{
protected:
    void SetUp() override
    {
        core.reset(new COBSDKInternal(2));
        ASSERT_TRUE(core->IsConnected());
        core->CheckForFirstUpdate();
        ASSERT_EQ(2u, service.WaitForMessages(2, kWait).size());
        Clear();
    }
    void TearDown() override { core.reset(); }

    // Sends a message the core answers at once, and waits for it: whatever
    // the core sent before has arrived.
    std::vector<FakeBoardService::Message> Settle()
    {
        core->SendToolChanges(0);
        service.WaitForMessagesOfId(27, ++m_markers, kWait);
        std::vector<FakeBoardService::Message> messages;
        for (const FakeBoardService::Message& message : service.Messages())
            if (message.id != 27)
                messages.push_back(message);
        return messages;
    }
    std::vector<int32_t> Ids() { return IdsAfter(Settle(), 0); }
    // Forgets what has arrived so far, once it has.
    void Clear()
    {
        Settle();
        service.ClearMessages();
        m_markers = 0;
    }
    // Sends the registrations again on this connection.
    void Replay()
    {
        QueueReregistration(*core);
        core->ProcessData(-1);
    }

    FakeBoardService service;
    std::unique_ptr<COBSDKInternal> core;

private:
    size_t m_markers = 0;
};

} // namespace

TEST_F(Registrations, AnEmptyWindowIsNeitherRecordedNorSentAndLeavesThePrimaryWindowEmpty)
{
    COBSDKWnd empty;
    EXPECT_EQ(0, core->AttachHWND(empty, true));
    EXPECT_TRUE(core->GetPrimaryWindow().IsEmpty());
    EXPECT_EQ(0, core->DetachWnd(empty));
    Replay();
    EXPECT_EQ((std::vector<int32_t>{16}), Ids());
}

TEST_F(Registrations, TheFirstWindowAttachedIsThePrimaryUntilItIsDetached)
{
    COBSDKWnd a(0xA), b(0xB), c(0xC);
    core->AttachHWND(a, false);
    core->AttachHWND(b, true);
    EXPECT_EQ(a, core->GetPrimaryWindow());
    core->DetachWnd(a);
    EXPECT_TRUE(core->GetPrimaryWindow().IsEmpty());
    core->AttachHWND(c, false);
    EXPECT_EQ(c, core->GetPrimaryWindow());
    const auto messages = Settle();
    EXPECT_EQ((std::vector<int32_t>{14, 14, 26, 14}), IdsAfter(messages, 0));
    // The window id and the flag, as a list of an int32 and a boolean.
    EXPECT_EQ(Concat({Ints({2, 5}), {5}, Ints({0xB, 2}), {2, 1}}), messages[1].content);
    EXPECT_EQ(Ints({0xA}), messages[2].content);
}

TEST_F(Registrations, DetachingAWindowNeverAttachedSendsTheDeregistrationAndChangesNothingElse)
{
    COBSDKWnd kept(0x10), stranger(0x20);
    core->AttachHWND(kept, false);
    core->DetachWnd(stranger);
    EXPECT_EQ(kept, core->GetPrimaryWindow());
    Replay();
    EXPECT_EQ((std::vector<int32_t>{14, 26, 16, 14}), Ids());
}

TEST_F(Registrations, AWindowAttachedTwiceIsRegisteredTwiceUntilDetachedTwice)
{
    COBSDKWnd window(0x30);
    core->AttachHWND(window, false);
    core->AttachHWND(window, true);
    core->DetachWnd(window);
    Clear();
    Replay();
    const auto messages = Settle();
    EXPECT_EQ((std::vector<int32_t>{16, 14}), IdsAfter(messages, 0));
    EXPECT_EQ(1, messages[1].content.back()) << "the second registration stays";
}

TEST_F(Registrations, ProcessesAreRegisteredAndDetachingZeroOnlyEmptiesThePrimaryWindow)
{
    COBSDKWnd window(0x40);
    core->AttachHWND(window, false);
    EXPECT_EQ(0, core->AttachProcess(4321, true));
    EXPECT_EQ(0, core->DetachProcess(0, true));
    EXPECT_TRUE(core->GetPrimaryWindow().IsEmpty());
    auto messages = Settle();
    EXPECT_EQ((std::vector<int32_t>{14, 283}), IdsAfter(messages, 0));
    EXPECT_EQ(Concat({Ints({2, 5}), {5}, Ints({4321, 2}), {2, 1}}), messages[1].content);

    Clear();
    EXPECT_EQ(0, core->DetachProcess(4321, false));
    Replay();
    messages = Settle();
    EXPECT_EQ((std::vector<int32_t>{282, 16, 14}), IdsAfter(messages, 0));
    EXPECT_EQ(Ints({4321}), messages[0].content);
}

TEST_F(Registrations, ChoicesOfAWindowAreKeptOnePerBoardAndSentAgainAfterItsRegistration)
{
    COBSDKWnd window(0x50), stranger(0x51);
    core->AttachHWND(window, false);
    EXPECT_EQ(0, core->SendGestures(window, static_cast<OBSDK_GESTURE_EVENT_FLAG>(4), 1));
    EXPECT_EQ(0, core->SendGestures(window, static_cast<OBSDK_GESTURE_EVENT_FLAG>(5), 1));
    EXPECT_EQ(0, core->SendGestures(window, static_cast<OBSDK_GESTURE_EVENT_FLAG>(6), 300));
    EXPECT_EQ(0, core->SendMouseEvents(window, OBSDK_MOUSE_EVENTS_AND_XY, 300));
    // A window never attached: sent, not kept.
    EXPECT_EQ(0, core->SendMouseEvents(stranger, OBSDK_MOUSE_EVENTS_ON, -1));
    EXPECT_EQ(1, core->SetWindowLevelForWnd(window, 2));
    EXPECT_EQ(0, core->SetWindowLevelForWnd(stranger, 2));
    auto messages = Settle();
    ASSERT_EQ((std::vector<int32_t>{14, 295, 295, 295, 21, 21}), IdsAfter(messages, 0));
    // Gestures carry the board as it is; mouse events its low 8 bits.
    EXPECT_EQ(Ints({0x50, 6, 300}), messages[3].content);
    EXPECT_EQ(Ints({0x50, 2, 44}), messages[4].content);
    EXPECT_EQ(Ints({0x51, 1, -1}), messages[5].content);

    Clear();
    Replay();
    messages = Settle();
    ASSERT_EQ((std::vector<int32_t>{16, 14, 295, 295, 21}), IdsAfter(messages, 0));
    EXPECT_EQ(Ints({0x50, 5, 1}), messages[2].content);
    EXPECT_EQ(Ints({0x50, 6, 300}), messages[3].content);
    EXPECT_EQ(Ints({0x50, 2, 44}), messages[4].content);
}

TEST_F(Registrations, AnAttachedOrientationWindowIsSentAgainInsteadOfTheWindows)
{
    COBSDKWnd window(0x60), orientation(0x61);
    core->AttachHWND(window, false);
    core->DetachWnd(window);
    EXPECT_EQ(0, core->AttachOrient(orientation, true));
    EXPECT_EQ(orientation, core->GetPrimaryWindow());
    core->AttachHWND(window, false);
    Clear();
    Replay();
    auto messages = Settle();
    EXPECT_EQ((std::vector<int32_t>{16, 98}), IdsAfter(messages, 0));
    EXPECT_EQ(Ints({0x61}), messages[1].content);

    // Detached, the orientation window is still known, but the windows are
    // sent again instead.
    Clear();
    EXPECT_EQ(0, core->DetachOrient(orientation));
    EXPECT_TRUE(core->GetPrimaryWindow().IsEmpty());
    EXPECT_EQ(0, core->AllowFocusForSDKContacts(window, true));
    Replay();
    messages = Settle();
    EXPECT_EQ((std::vector<int32_t>{99, 300, 16, 14}), IdsAfter(messages, 0));
    EXPECT_TRUE(messages[0].content.empty());
    EXPECT_EQ(Ints({0x60, 1}), messages[1].content);
}

TEST_F(Registrations, TheAttachedWindowsTheServiceKnowsComeAsABlockOfIds)
{
    const CVariableData two = CVariableData::Make(CVariableData::MemoryBuffer{"\x00\x00\x00\x0A\x00\x00\x00\x0B", 8});
    service.SetAnswer(209, ListOf(two));
    COBSDKWnd* windows = nullptr;
    int count = 0;
    ASSERT_EQ(0, core->GetAttachedWndList(&windows, count));
    ASSERT_EQ(2, count);
    EXPECT_EQ(0xAu, windows[0].GetWindow());
    EXPECT_EQ(0xBu, windows[1].GetWindow());

    const CVariableData none = CVariableData::Make(CVariableData::MemoryBuffer{nullptr, 0});
    service.SetAnswer(209, ListOf(none));
    COBSDKWnd* kept = windows;
    EXPECT_EQ(0, core->GetAttachedWndList(&windows, count));
    EXPECT_EQ(kept, windows);
    EXPECT_EQ(2, count);

    service.SetAnswer(209, {});
    EXPECT_EQ(-1, core->GetAttachedWndList(&windows, count));
    RequestTimeout quick(100);
    service.SetAnswering(FakeBoardService::Answering::Silent);
    EXPECT_EQ(-2, core->GetAttachedWndList(&windows, count));
    EXPECT_EQ(2, count);
    service.SetAnswering(FakeBoardService::Answering::Normally);
}

TEST(WindowRegistrations, WithoutAServiceTheRegistrationsAreKeptAndTheOrientationIsRefused)
{
    COBSDKInternal core(2);
    COBSDKWnd window(0x70);
    EXPECT_EQ(0, core.AttachHWND(window, false));
    EXPECT_EQ(0, core.AttachProcess(1, false));
    EXPECT_EQ(-3, core.AttachOrient(window, true));
    EXPECT_EQ(-3, core.DetachOrient(window));
    EXPECT_EQ(-3, core.AllowFocusForSDKContacts(window, true));
    COBSDKWnd* windows = nullptr;
    int count = 0;
    EXPECT_EQ(-3, core.GetAttachedWndList(&windows, count));
    int id = 0;
    EXPECT_EQ(-4, core.WindowMoved(window));
    EXPECT_EQ(-4, core.WindowHasFocus(window, true));
    EXPECT_EQ(-4, core.WindowLevel(window, 1));
    EXPECT_EQ(-4, core.GetMyAppId(id));
    EXPECT_TRUE(core.RemoveWndFromList(window));
    EXPECT_FALSE(core.RemoveWndFromList(window));
    EXPECT_TRUE(core.RemoveProcessIDFromList(1));
    EXPECT_FALSE(core.RemoveProcessIDFromList(1));
}
