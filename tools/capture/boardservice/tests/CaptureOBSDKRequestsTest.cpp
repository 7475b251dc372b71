// The capture tool's additional requests, their renewal on re-registration
// and the attached-window answers, against the fake service on loopback.
#include "CaptureOBSDK2Advanced.h"
#include "CaptureOBSDK2BoardSettings.h"
#include "CaptureOBSDKInternal.h"
#include "IntArrayResponseMessage.h"

#include "BoardServiceTestSupport.h"
#include "FakeBoardService.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using namespace BoardServiceTest;

// A core connected to a fake service that has taken its registration.
class CaptureRequests : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The service member already exists at this point, and the next check relies on the
        // constructor having connected by the time it returns.
        core.reset(new capture::COBSDKInternal(2));
        ASSERT_TRUE(core->IsConnected());
        ASSERT_TRUE(service.WaitForRegistrations(1, kWait));
        // The replay after the connection is done before the test's requests.
        ASSERT_TRUE(WaitUntil([&] { return core->QueuedMessageCount() == 0; }));
        // The result is deliberately not checked: this only gives messages that trail the
        // registration up to 200 ms to arrive, so that clearing removes them and a test counts
        // just its own.
        service.WaitForMessages(2, std::chrono::milliseconds(200));
        service.ClearMessages();
    }
    void TearDown() override { core.reset(); }

    // Waits for the first message of the id and expects no second one. If none came, an empty
    // message is returned, so the caller's comparison fails instead of indexing an empty vector.
    FakeBoardService::Message Only(int32_t id)
    {
        const auto messages = service.WaitForMessagesOfId(id, 1, kWait);
        EXPECT_EQ(1u, messages.size()) << id;
        return messages.empty() ? FakeBoardService::Message{} : messages[0];
    }

    FakeBoardService service;
    std::unique_ptr<capture::COBSDKInternal> core;
};

} // namespace

TEST_F(CaptureRequests, OneWayRequestsAndTheirPayloads)
{
    // Flags travel as the ints 1 and 0. Volume is the one request here with a float, and its
    // expected content is built from variable data instead of plain ints.
    const struct {
        const char* name;
        std::function<int(capture::COBSDKInternal&)> call;
        int32_t id;
        std::vector<char> content;
    } cases[] = {
        {"proximity on", [](capture::COBSDKInternal& c) { return c.BoardStartProximityData(3); }, 322, Ints({3})},
        {"proximity off", [](capture::COBSDKInternal& c) { return c.BoardStopProximityData(4); }, 323, Ints({4})},
        {"ink default", [](capture::COBSDKInternal& c) { return c.SetCalligraphicInkDefault(true); }, 328, Ints({1})},
        {"setting", [](capture::COBSDKInternal& c) { return c.SetApplicationSetting(_OBSDK_APP_SETTING(5), -2); }, 329,
         Ints({5, -2})},
        {"volume events", [](capture::COBSDKInternal& c) { return c.SendVolumeMuteEvents(false); }, 333, Ints({0})},
        {"mute", [](capture::COBSDKInternal& c) { return c.SetMute(1, _OBSDK_MUTE_DEVICE(2), true); }, 335,
         Ints({1, 2, 1})},
        {"volume", [](capture::COBSDKInternal& c) { return c.SetVolume(1, _OBSDK_VOLUME_DEVICE(2), 0.5f); }, 334,
         ListOf(CVariableData::Make(int32_t(1), int32_t(2), 0.5f))},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty record, because Only expects exactly one message of its
        // id.
        service.ClearMessages();
        EXPECT_EQ(0, c.call(*core)) << c.name;
        const FakeBoardService::Message sent = Only(c.id);
        EXPECT_EQ(c.content, sent.content) << c.name;
    }
}

TEST_F(CaptureRequests, BlockingRequestsGiveTheirAnswers)
{
    service.SetAnswer(259, Ints({42}));
    service.SetAnswer(326, Ints({1}));
    int id = -1;
    EXPECT_EQ(0, core->GetMyAppId(id));
    EXPECT_EQ(42, id);
    bool on = false;
    EXPECT_EQ(0, core->GetCalligraphicInkDefault(on));
    EXPECT_TRUE(on);
    service.SetAnswer(326, Ints({0}));
    EXPECT_EQ(0, core->GetCalligraphicInkDefault(on));
    EXPECT_FALSE(on);

    // A short timeout keeps the silent case quick. It is static and so outlives this test, which
    // is why it is set back below; the checks in between are EXPECTs, which do not leave the test
    // when they fail.
    capture::COBSDKInternal::SetRequestTimeout(100);
    service.SetAnswering(FakeBoardService::Answering::Silent);
    id = 7;
    on = true;
    // -2 reports that no answer came in time. The outputs must keep the 7 and the true set just
    // before, so a caller's defaults survive a timeout.
    EXPECT_EQ(-2, core->GetMyAppId(id));
    EXPECT_EQ(-2, core->GetCalligraphicInkDefault(on));
    EXPECT_EQ(7, id);
    EXPECT_TRUE(on);
    capture::COBSDKInternal::SetRequestTimeout(capture::COBSDKInternal::REQUEST_TIMEOUT_IN_MILLIS);
    service.SetAnswering(FakeBoardService::Answering::Normally);
}

TEST_F(CaptureRequests, AttachedWindowsComeInTriplesOrPairs)
{
    _OBSDK_WND_LIST_EX* windows = nullptr;
    int count = -1;
    // Seven values: two whole triples, the last value ignored.
    service.SetAnswer(330, Ints({7, 11, 1, 2, 22, 3, 4, 99}));
    // The leading 7 counts the values after it: 11, 1, 2 make the first window, 22, 3, 4 the
    // second, and 7 / 3 gives the count of 2.
    EXPECT_EQ(0, core->GetAttachedWndListEx2(&windows, count));
    ASSERT_EQ(2, count);
    ASSERT_NE(nullptr, windows);
    EXPECT_EQ(11u, windows[0].window.GetWindow());
    EXPECT_EQ(1, windows[0].value1);
    EXPECT_EQ(2, windows[0].value2);
    EXPECT_EQ(22u, windows[1].window.GetWindow());
    EXPECT_EQ(4, windows[1].value2);

    // Pairs have no second value: it is 0, not left over.
    service.SetAnswer(320, Ints({4, 33, 5, 44, 6}));
    // Here four values make two pairs, 33 with 5 and 44 with 6.
    EXPECT_EQ(0, core->GetAttachedWndListEx(&windows, count));
    ASSERT_EQ(2, count);
    EXPECT_EQ(33u, windows[0].window.GetWindow());
    EXPECT_EQ(5, windows[0].value1);
    EXPECT_EQ(0, windows[0].value2);
    EXPECT_EQ(0, windows[1].value2);

    // Too few values: no windows.
    service.SetAnswer(330, Ints({2, 1, 2}));
    // Two values do not fill one triple, yet the request itself succeeds: the result is 0, with a
    // count of 0 and a null list that replace the earlier outputs.
    EXPECT_EQ(0, core->GetAttachedWndListEx2(&windows, count));
    EXPECT_EQ(0, count);
    EXPECT_EQ(nullptr, windows);

    // A count the answer cannot hold: the answer does not read, and the
    // outputs stay.
    service.SetAnswer(330, Ints({0x40000000, 1, 2, 3}));
    // The fixture's own address serves as a recognisable marker that is compared but never
    // dereferenced. Together with the 9 it shows whether the failing call wrote to its outputs.
    windows = reinterpret_cast<_OBSDK_WND_LIST_EX*>(this);
    count = 9;
    // An answer that arrives but cannot be read gives -1, which keeps it apart from the -2 of a
    // timeout and the -3 of a missing connection.
    EXPECT_EQ(-1, core->GetAttachedWndListEx2(&windows, count));
    EXPECT_EQ(9, count);
    EXPECT_EQ(reinterpret_cast<_OBSDK_WND_LIST_EX*>(this), windows);
}

TEST_F(CaptureRequests, FacadesForwardToTheCaptureCore)
{
    service.SetAnswer(259, Ints({42}));
    service.SetAnswer(330, Ints({3, 11, 1, 2}));
    service.SetAnswer(326, Ints({3}));
    // The plain core comes back however the block ends.
    struct PlainCoreAfterwards {
        // Runs also when a failing ASSERT returns from the test early; otherwise later tests would
        // go on getting capture cores from the factory.
        ~PlainCoreAfterwards() { ::COBSDKInternal::SetSingleInstanceFactory(nullptr); }
    };
    {
        // Declared first and so destroyed last, after the facades and the base that use the
        // capture core.
        PlainCoreAfterwards restore;
        // Has to come before the first COBSDK2, whose core is then expected to be a capture core.
        capture::COBSDKInternal::InstallAsSingleInstance();
        COBSDK2 base;
        ASSERT_NE(nullptr, dynamic_cast<capture::COBSDKInternal*>(base.GetOBSDKInternal()));
        ASSERT_TRUE(WaitUntil([&] { return base.GetOBSDKInternal()->IsConnected(); }));
        capture::COBSDK2Advanced advanced(&base);
        capture::COBSDK2BoardSettings settings(&base);
        // This facade method returns the id itself instead of a result code, so 42 is the answer
        // and not an error.
        EXPECT_EQ(42, advanced.OBSDKGetMyAppId());
        _OBSDK_WND_LIST_EX* windows = nullptr;
        int count = 0;
        EXPECT_EQ(0, advanced.OBSDKGetAttachedWndListEx(&windows, count));
        EXPECT_EQ(1, count);
        bool on = false;
        EXPECT_EQ(0, settings.OBSDKGetCalligraphicInkDefault(on));
        // The service answered 3, so any non-zero value counts as on.
        EXPECT_TRUE(on);
        service.ClearMessages();
        EXPECT_EQ(0, advanced.OBSDKStartProximityData(2));
        EXPECT_EQ(0, advanced.OBSDKStopProximityData(2));
        EXPECT_EQ(0, advanced.OBSDKSetApplicationSetting(_OBSDK_APP_SETTING(2), 8));
        EXPECT_EQ(0, settings.OBSDKSetMute(1, _OBSDK_MUTE_DEVICE(0), false));
        EXPECT_EQ(0, settings.OBSDKSetVolume(1, _OBSDK_VOLUME_DEVICE(0), 1.0f));
        EXPECT_EQ(0, settings.OBSDKSendVolumeMuteEvents(true));
        EXPECT_EQ(0, settings.OBSDKSetCalligraphicInkDefault(false));
        const auto sent = service.WaitForMessages(7, kWait);
        // The ids must arrive in the order of the calls above, where mute (335) comes before
        // volume (334).
        EXPECT_EQ((std::vector<int32_t>{322, 323, 329, 335, 334, 333, 328}), FakeBoardService::IdsOf(sent));
    }

    // On a plain core the additions send nothing.
    COBSDK2 plain;
    ASSERT_EQ(nullptr, dynamic_cast<capture::COBSDKInternal*>(plain.GetOBSDKInternal()));
    capture::COBSDK2Advanced advanced(&plain);
    // A plain core gives the same -3 as a missing connection. OBSDKGetMyAppId has no result code
    // to give, so its failure shows as id 0.
    EXPECT_EQ(-3, advanced.OBSDKStartProximityData(1));
    EXPECT_EQ(0, advanced.OBSDKGetMyAppId());
}

TEST(CaptureRequestsUnconnected, SettingsAndSubscriptionAreRememberedAndRenewed)
{
    // The service stays stopped until Start below, so the requests up to there find no connection.
    FakeBoardService service(false);
    capture::COBSDKInternal core(2);
    ASSERT_FALSE(core.IsConnected());
    // -3 says that nothing was sent, but the value is remembered all the same. Setting 1 is set
    // before setting 0 on purpose: the renewal must follow the setting numbers, not the order of
    // the calls.
    EXPECT_EQ(-3, core.SetApplicationSetting(_OBSDK_APP_SETTING(1), 7));
    EXPECT_EQ(-3, core.SetApplicationSetting(_OBSDK_APP_SETTING(0), 4));
    // Outside 0 to 2: sent when connected, never remembered.
    EXPECT_EQ(-3, core.SetApplicationSetting(_OBSDK_APP_SETTING(3), 9));
    EXPECT_EQ(-3, core.SetApplicationSetting(_OBSDK_APP_SETTING(-1), 9));
    EXPECT_EQ(-3, core.SendVolumeMuteEvents(true));
    EXPECT_EQ(-3, core.SetMute(1, _OBSDK_MUTE_DEVICE(0), true));
    int value = 0;
    EXPECT_TRUE(core.GetCachedApplicationSetting(1, value));
    EXPECT_EQ(7, value);
    EXPECT_FALSE(core.GetCachedApplicationSetting(3, value));
    EXPECT_FALSE(core.GetCachedApplicationSetting(-1, value));
    // Setting 2 is within the remembered range but was never set, so it has no value to give.
    EXPECT_FALSE(core.GetCachedApplicationSetting(2, value));
    EXPECT_TRUE(core.WantsVolumeMuteEvents());
    EXPECT_EQ(-3, core.GetMyAppId(value));
    bool on = false;
    EXPECT_EQ(-3, core.GetCalligraphicInkDefault(on));

    ASSERT_TRUE(service.Start());
    ASSERT_TRUE(service.WaitForRegistrations(1, kWait));
    ASSERT_TRUE(WaitUntil([&] { return core.IsConnected(); }));
    // Without an event handler the renewal is sent at once: the settings in
    // their order right after the contact subscription, the subscription last.
    const auto messages = service.WaitForMessagesOfId(333, 1, kWait);
    ASSERT_EQ(1u, messages.size());
    // Taken only after 333 has arrived. As that is the last message of the renewal, the settings
    // sent before it are already in the record.
    const auto all = service.Messages();
    std::vector<int32_t> renewal;
    for (const auto& message : all)
        if (message.id == 329 || message.id == 333)
            renewal.push_back(message.id);
    EXPECT_EQ((std::vector<int32_t>{329, 329, 333}), renewal);
    EXPECT_EQ(333, all.back().id);
    const auto settings = service.WaitForMessagesOfId(329, 2, kWait);
    ASSERT_EQ(2u, settings.size());
    // Setting 0 with its 4 comes first although it was set second.
    EXPECT_EQ(Ints({0, 4}), settings[0].content);
    EXPECT_EQ(Ints({1, 7}), settings[1].content);
    EXPECT_EQ(Ints({1}), messages[0].content);

    // Every later re-registration renews them again.
    service.ClearMessages();
    QueueReregistration(core);
    // Handles the queued re-registration on the test's own thread; the record was cleared before,
    // so the messages counted below come from this second renewal.
    core.ProcessData(-1);
    EXPECT_EQ(2u, service.WaitForMessagesOfId(329, 2, kWait).size());
    EXPECT_EQ(1u, service.WaitForMessagesOfId(333, 1, kWait).size());
}

TEST(CaptureIntArrayResponse, CopiesOutOnlyIntoRoomForAllValues)
{
    const int values[] = {4, 5, 6};
    CSmartPointer<CIntArrayResponseMessage> message;
    CIntArrayResponseMessage::Create(&message, 321, 9, values, 3);
    EXPECT_EQ(3, message->GetSize());
    int out[3] = {0, 0, 0};
    // Room for two of three values copies nothing at all, not the first two, so the first element
    // stays 0.
    message->GetIntArray(out, 2);
    EXPECT_EQ(0, out[0]);
    // A null destination is ignored even though the capacity would be enough.
    message->GetIntArray(nullptr, 3);
    message->GetIntArray(out, 3);
    EXPECT_EQ(6, out[2]);

    // Read back from its wire form, replacing what it held.
    CSmartPointer<MessageBufferIntf> buffer;
    message->Serialize(&buffer);
    CSmartPointer<CIntArrayResponseMessage> read;
    const int old[] = {1};
    // Starts with one old value, so the comparison below would fail if reading appended to the
    // array instead of replacing it.
    CIntArrayResponseMessage::Create(&read, 321, 0, old, 1);
    ASSERT_TRUE(read->Deserialize(buffer));
    EXPECT_EQ((std::vector<int32_t>{4, 5, 6}), read->Values());
    CSmartPointer<CIntArrayResponseMessage> empty;
    // The pointer is valid here, but a count of 0 alone keeps the message empty.
    CIntArrayResponseMessage::Create(&empty, 321, 0, values, 0);
    EXPECT_EQ(0, empty->GetSize());
}
