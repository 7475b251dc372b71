#include "BoardServiceTestSupport.h"
#include "FakeBoardService.h"
#include "OBSDK2.h"
#include "OBSDK3.h"
#include "OBSDKInternal.h"

#include "MessagingTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <thread>
#include <string>

using namespace BoardServiceTest;

namespace {

std::vector<int32_t> IdsOf(const std::vector<FakeBoardService::Message>& messages, int client = 0)
{
    return FakeBoardService::IdsOf(messages, client);
}

// Takes the notices and counts the status changes.
class StatusHandler : public COBSDK2EventHandler
{
public:
    bool OnOBSDK2MessageReceived() override { return true; }
    void OnOBSDKBoardStatusChange() override { ++changes; }
    std::atomic<int> changes{0};
};

class Version3StatusHandler : public COBSDK3EventHandler
{
public:
    void OnOBSDKBoardStatusChange() override { ++changes; }
    int changes = 0;
};

std::vector<char> OneBoard(int board, uint8_t model)
{
    tagOBSDK_BOARD_SETTINGS record{};
    record.boardNumber = board;
    record.modelNumber = model;
    record.status = static_cast<OB_BOARD_STATUS>(12);
    return FakeBoardService::BoardSettingsContent({record});
}

} // namespace

TEST(OBSDKInternal, ConnectsToTheServiceThatDiscoveryFindsAndRegistersFirstWithoutAReplay)
{
    FakeBoardService service;
    auto core = std::make_unique<COBSDKInternal>(2);
    ASSERT_TRUE(core->IsConnected());
    // Nothing was registered before this connection: no board question
    // and no registration are sent again.
    EXPECT_EQ(0, core->SendToolChanges(1));
    const auto messages = service.WaitForMessagesOfId(27, 1, kWait);
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ((std::vector<int32_t>{1, 27}), IdsOf(service.Messages()));
    EXPECT_EQ(2, service.Messages()[0].Int32At(0));
    EXPECT_EQ(4u, service.Messages()[0].content.size());

    // Going, the core flushes: it asks and waits for the answer.
    core.reset();
    EXPECT_EQ((std::vector<int32_t>{1, 27, 8}), IdsOf(service.Messages()));
}

TEST(OBSDKInternal, ACoreMadeBeforeTheServiceConnectsWhenItStartsAndSendsWhatWasRegisteredMeanwhile)
{
    FakeBoardService service(false);
    COBSDKInternal core(2);
    EXPECT_FALSE(core.IsConnected());
    COBSDKWnd window(0x0A0B0C0D);
    EXPECT_EQ(0, core.AttachHWND(window, false));
    EXPECT_EQ(-3, core.SendMouseEvents(window, OBSDK_MOUSE_EVENTS_ON, -1));
    EXPECT_EQ(-3, core.SendGestures(window, static_cast<OBSDK_GESTURE_EVENT_FLAG>(4), 2));
    EXPECT_EQ(0, core.AttachProcess(1234, true));
    EXPECT_EQ(-3, core.SendToolChanges(1));

    ASSERT_TRUE(service.Start());
    ASSERT_TRUE(service.WaitForRegistrations(1, kWait));
    ASSERT_TRUE(WaitUntil([&] { return core.IsConnected(); }));
    // The replay waits in the queue for the window's owner.
    ASSERT_TRUE(WaitUntil([&] { return core.QueuedMessageCount() == 1; }));
    EXPECT_EQ(0, core.ProcessData(-1));
    const auto messages = service.WaitForMessages(7, kWait);
    EXPECT_EQ((std::vector<int32_t>{1, 16, 27, 14, 295, 21, 283}), IdsOf(messages));
    ASSERT_EQ(7u, messages.size());
    EXPECT_EQ(0x0A0B0C0D, messages[3].Int32At(9));
    EXPECT_EQ(4, messages[4].Int32At(4));
    EXPECT_EQ(2, messages[4].Int32At(8));
    EXPECT_EQ(1, messages[5].Int32At(4));
    EXPECT_EQ(1234, messages[6].Int32At(9));
}

TEST(OBSDKInternal, AServiceThatRestartsIsFoundAgainAndGetsTheRegistrationsAgain)
{
    FakeBoardService service;
    StatusHandler handler;
    COBSDKInternal core(2);
    core.SetOBSDK2EventHandler(&handler);
    ASSERT_TRUE(core.IsConnected());
    COBSDKWnd window(77);
    core.AttachHWND(window, true);
    EXPECT_EQ(1, handler.changes);
    EXPECT_EQ(4, core.FindOBSDKBoardSettings(1).status);

    service.SetAnswer(16, OneBoard(1, 139));
    ASSERT_TRUE(service.Restart());
    ASSERT_TRUE(service.WaitForRegistrations(2, kWait));
    ASSERT_TRUE(WaitUntil([&] { return core.QueuedMessageCount() == 1; }));
    core.ProcessData(-1);
    // The first connection's last message may have been cut off by the
    // restart: only the second's are looked at.
    EXPECT_TRUE(WaitUntil([&] { return IdsOf(service.Messages(), 2).size() >= 3; }));
    EXPECT_EQ((std::vector<int32_t>{1, 16, 14}), IdsOf(service.Messages(), 2));
    EXPECT_EQ(2, handler.changes);
    // The boards come from the new connection's answer.
    EXPECT_EQ(139, core.FindOBSDKBoardSettings(1).modelNumber);
}

TEST(OBSDKInternal, AFailedConnectionIsTriedAgainAfterAWaitInsteadOfLeavingTheCoreIdle)
{
    MessagingTest::RecordingLogger logger;
    FakeBoardService service;
    unsigned char other[16];
    memcpy(other, COBSDKInternal::OBSDKGUID, sizeof other);
    other[15] ^= 0xFF;
    service.SetHandshake(other);
    COBSDKInternal core(2);
    EXPECT_FALSE(core.IsConnected());
    EXPECT_TRUE(WaitUntil([&] { return !logger.Texts().empty(); }));
    EXPECT_EQ("CConnectionManager::ConnectClientObject: Handshake strings do not match.", logger.Texts()[0]);

    service.SetHandshake(COBSDKInternal::OBSDKGUID);
    ASSERT_TRUE(service.WaitForRegistrations(1, std::chrono::milliseconds(15000)));
    EXPECT_TRUE(WaitUntil([&] { return core.IsConnected(); }));
}

TEST(OBSDKInternal, OnlyAServiceOfRootOrOfThisUserIsTrusted)
{
    struct Case {
        uid_t owner;
        uid_t us;
        bool trusted;
    };
    for (const Case& c : {Case{0, 1000, true}, Case{1000, 1000, true}, Case{1001, 1000, false},
                          Case{65534, 0, false}, Case{0, 0, true}})
        EXPECT_EQ(c.trusted, COBSDKInternal::IsTrustedServiceOwner(c.owner, c.us)) << c.owner << " " << c.us;
}

TEST(OBSDKInternal, AServiceRunByAnotherUserIsRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run a service as another user";
    LoopbackDiscovery discovery;
    const std::string address = "127.0.0.1:" + std::to_string(discovery.port);
    const pid_t child = fork();
    ASSERT_NE(-1, child);
    if (child == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(3);
        execl(FAKE_BOARD_SERVICE, FAKE_BOARD_SERVICE, "--discovery", address.c_str(), static_cast<char*>(nullptr));
        _exit(4);
    }
    // Discovery on a loopback port is answered by whoever holds the port:
    // the service, once it does.
    ASSERT_TRUE(WaitUntil([&] { return DatagramPortTaken(discovery.port); }, 15000));
    {
        MessagingTest::RecordingLogger logger;
        COBSDKInternal core(2);
        EXPECT_FALSE(core.IsConnected());
        const auto texts = logger.Texts();
        EXPECT_NE(texts.end(), std::find_if(texts.begin(), texts.end(), [](const std::string& text) {
                      return text.find("belongs to another user") != std::string::npos;
                  }));
    }
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
}

TEST(OBSDKInternal, ACoreMadeOnTheGuiThreadSearchesInTheBackgroundAndThenSendsItsRegistrations)
{
    static int argc = 1;
    static char name[] = "boardservice_tests";
    static char* argv[] = {name, nullptr};
    auto application = std::make_unique<QCoreApplication>(argc, argv);
    FakeBoardService service;
    {
        COBSDKInternal core(2);
        ASSERT_TRUE(service.WaitForRegistrations(1, kWait));
        // Only a connection made by the search is followed by the replay,
        // which asks for the boards first; with no window and no handler it
        // waits for the GUI thread's event loop.
        EXPECT_TRUE(WaitUntil([&] { return core.QueuedMessageCount() == 1; }));
        EXPECT_TRUE(service.Messages().size() == 1u);
        EXPECT_TRUE(WaitUntil([&] {
            QCoreApplication::processEvents();
            return service.Messages().size() >= 2;
        }));
        EXPECT_EQ((std::vector<int32_t>{1, 16}), IdsOf(service.Messages()));
    }
    application.reset();
}

// Tool changes recorded by the thread that drains the queue.
class ToolThreadHandler : public COBSDK2EventHandler
{
public:
    void OnPen(int) override { thread = std::this_thread::get_id(); }
    std::thread::id thread;
};

TEST(OBSDKInternal, InAProgramWithAGuiThreadMessagesNoOneTakesAreDispatchedThereAndNotAfterTheCoreWent)
{
    static int argc = 1;
    static char name[] = "boardservice_tests";
    static char* argv[] = {name, nullptr};
    auto application = std::make_unique<QCoreApplication>(argc, argv);
    FakeBoardService service;
    ToolThreadHandler handler;
    std::unique_ptr<COBSDKInternal> core;
    // Made off the GUI thread, so that it connects at once and no replay
    // waits in its queue.
    std::thread([&core] { core.reset(new COBSDKInternal(2)); }).join();
    ASSERT_TRUE(core->IsConnected());
    core->SetOBSDK2EventHandler(&handler);
    const std::vector<char> pen = Ints({1, 1, 0, 0x3F800000, 0, 0x3F800000, 1});
    ASSERT_TRUE(service.Send(11, pen));
    ASSERT_TRUE(WaitUntil([&] {
        QCoreApplication::processEvents();
        return handler.thread != std::thread::id();
    }));
    EXPECT_EQ(std::this_thread::get_id(), handler.thread);

    // A drain posted for a core that is gone does nothing.
    ASSERT_TRUE(service.Send(11, pen));
    ASSERT_TRUE(WaitUntil([&] { return core->QueuedMessageCount() == 1; }));
    core.reset();
    QCoreApplication::processEvents();
    application.reset();
}

TEST(OBSDKInternal, ProcessDataTakesAsManyAsAskedAndAnswersHowManyAreLeft)
{
    COBSDKInternal core(2);
    COBSDKWnd window(5);
    core.AttachHWND(window, false);
    for (int id : {30, 31, 32})
        QueueMessage(core, id);
    EXPECT_EQ(0, core.ProcessData(0));
    EXPECT_EQ(3, core.QueuedMessageCount());
    EXPECT_EQ(2, core.ProcessData(1));
    EXPECT_EQ(0, core.ProcessData(5));
    EXPECT_EQ(0, core.QueuedMessageCount());
    QueueMessage(core, 33);
    QueueMessage(core, 34);
    EXPECT_EQ(0, core.ProcessData(-1));
    EXPECT_EQ(0, core.QueuedMessageCount());
}

TEST(OBSDKInternal, MessagesWithoutAHandlerAreTakenAndDroppedAndTheOthersDispatched)
{
    FakeBoardService service;
    COBSDKInternal core(2);
    ASSERT_TRUE(core.IsConnected());
    COBSDKWnd window(5);
    core.AttachHWND(window, false);
    ASSERT_EQ(3u, service.WaitForMessages(3, kWait).size());
    for (int id : {-1, 317, 14})
        QueueMessage(core, id);
    QueueReregistration(core);
    EXPECT_EQ(1, core.ProcessData(3));
    EXPECT_EQ(0, core.ProcessData(1));
    // Only the replay sent anything: the board question and the window.
    const auto messages = service.WaitForMessages(5, kWait);
    EXPECT_EQ((std::vector<int32_t>{1, 16, 14, 16, 14}), IdsOf(messages));
}

TEST(OBSDKInternal, AQueueOfMoreThan4096MessagesIsEmptiedBeforeTheNextOne)
{
    COBSDKInternal core(2);
    COBSDKWnd window(5);
    core.AttachHWND(window, false);
    CSmartPointer<MessageIntf> message;
    CEmptyMessage::Create(&message, 10);
    CSmartPointer<MessageBufferIntf> buffer;
    message->Serialize(&buffer);
    for (int index = 0; index < 4096; ++index)
        core.OnMessageReceived(buffer);
    EXPECT_EQ(4096, core.QueuedMessageCount());
    core.OnMessageReceived(buffer);
    EXPECT_EQ(4097, core.QueuedMessageCount());
    core.OnMessageReceived(buffer);
    EXPECT_EQ(1, core.QueuedMessageCount());
}

TEST(OBSDKInternal, MessagesFromTheServiceWaitForAWindowsOwnerOrAreDispatchedAtOnce)
{
    FakeBoardService service;
    COBSDKInternal core(2);
    ASSERT_TRUE(core.IsConnected());
    // No window: dispatched on the receiving thread.
    ASSERT_TRUE(service.Send(500, {}));
    ASSERT_TRUE(service.Send(501, {}));
    COBSDKWnd window(5);
    core.AttachHWND(window, false);
    // A window but no handler: queued.
    ASSERT_TRUE(service.Send(502, {}));
    EXPECT_TRUE(WaitUntil([&] { return core.QueuedMessageCount() == 1; }));
    EXPECT_EQ(0, core.ProcessData(-1));
}

TEST(OBSDKInternal, TheToolOfABoardWithoutARecordIsTheDefaultTool)
{
    COBSDKInternal core(2);
    for (int board : {0, 3, 257}) {
        const tagOBSDK_TOOL tool = core.FindOBSDKTool(board);
        EXPECT_EQ(board, tool.boardNumber);
        EXPECT_EQ(0, tool.toolType);
        EXPECT_EQ(1, tool.width);
        EXPECT_EQ(0, tool.colour);
        EXPECT_EQ(0, tool.fillColour);
        EXPECT_FLOAT_EQ(1.0f, tool.opacity);
        EXPECT_FLOAT_EQ(0.0f, tool.fillOpacity);
    }
}

TEST(OBSDKInternal, BoardsComeFromTheFirstQuestionAndUnknownBoardsReadAsTheDefaultRecord)
{
    {
        COBSDKInternal unconnected(2);
        const tagOBSDK_BOARD_SETTINGS record = unconnected.FindOBSDKBoardSettings(6);
        EXPECT_EQ(6, record.boardNumber);
        EXPECT_EQ(133, record.modelNumber);
        EXPECT_EQ(4, record.status);
        EXPECT_TRUE(record.isProjected);
        EXPECT_EQ(0, record.displayRect[2]);
    }
    FakeBoardService service;
    service.SetAnswer(16, OneBoard(3, 142));
    StatusHandler version2;
    Version3StatusHandler version3;
    COBSDKInternal core(2);
    core.SetOBSDK2EventHandler(&version2);
    // Added twice: told twice; one remove takes out both.
    core.AddOBSDK3EventHandler(&version3);
    core.AddOBSDK3EventHandler(&version3);
    EXPECT_EQ(142, core.FindOBSDKBoardSettings(3).modelNumber);
    EXPECT_EQ(133, core.FindOBSDKBoardSettings(4).modelNumber);
    EXPECT_EQ(1, version2.changes);
    EXPECT_EQ(2, version3.changes);
    // Asked once: later lookups read the copy.
    EXPECT_EQ(1u, service.WaitForMessagesOfId(16, 1, kWait).size());

    EXPECT_EQ(0, core.RemoveOBSDK3EventHandler(&version3));
    QueueReregistration(core);
    core.ProcessData(-1);
    EXPECT_EQ(2u, service.WaitForMessagesOfId(16, 2, kWait).size());
    EXPECT_EQ(2, version2.changes);
    EXPECT_EQ(2, version3.changes);
}

TEST(OBSDKInternal, TheBoardsAreForgottenWhenTheServiceGoes)
{
    FakeBoardService service;
    service.SetAnswer(16, OneBoard(3, 142));
    COBSDKInternal core(2);
    ASSERT_EQ(142, core.FindOBSDKBoardSettings(3).modelNumber);
    service.Stop();
    EXPECT_TRUE(WaitUntil([&] { return core.FindOBSDKBoardSettings(3).modelNumber == 133; }));
    EXPECT_FALSE(core.IsConnected());
}

TEST(OBSDKInternal, TheSharedCoreAndTheConnectionManagerGoWithTheirLastHolder)
{
    for (bool firstGoesFirst : {true, false}) {
        auto first = std::make_unique<COBSDK2>(false);
        auto second = std::make_unique<COBSDK2>(false);
        ASSERT_EQ(first->Core(), second->Core());
        auto own = std::make_unique<COBSDK2>(true);
        EXPECT_NE(first->Core(), own->Core());
        EXPECT_EQ(2, iCMRefCount_G);
        (firstGoesFirst ? first : second).reset();
        EXPECT_EQ(2, iCMRefCount_G) << "the shared core stays for its other holder";
        (firstGoesFirst ? second : first).reset();
        EXPECT_EQ(1, iCMRefCount_G);
        EXPECT_NE(nullptr, pConnManager_G);
        own.reset();
        EXPECT_EQ(0, iCMRefCount_G);
        EXPECT_EQ(nullptr, pConnManager_G);
    }
}

TEST(OBSDKInternal, ACoreThatGoesWhileConnectedStartsNoSearch)
{
    FakeBoardService service;
    auto core = std::make_unique<COBSDKInternal>(2);
    ASSERT_TRUE(core->IsConnected());
    core.reset();
    EXPECT_FALSE(service.WaitForRegistrations(2, std::chrono::milliseconds(500)));
}
