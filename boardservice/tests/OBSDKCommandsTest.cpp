// The one-way commands as the service receives them, what they answer
// without a service, and the ones a new connection repeats.
#include "BoardServiceTestSupport.h"
#include "FakeBoardService.h"
#include "OBSDKInternal.h"
#include "VariableData.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace BoardServiceTest;

namespace {

std::vector<int32_t> IdsOf(const std::vector<FakeBoardService::Message>& messages, int client = 0)
{
    return FakeBoardService::IdsOf(messages, client);
}

struct Command {
    const char* name;
    std::function<int(COBSDKInternal&)> send;
    int result;
    int32_t id;
    std::vector<char> content;
};

// A connected core; each command's message is the next one the service gets.
class Commands : public ::testing::Test
{
protected:
    Commands()
    {
        core = std::make_unique<COBSDKInternal>(2);
        // The registration and the board question come first.
        core->GetBoardCount();
        service.WaitForMessages(2, kWait);
        service.ClearMessages();
    }
    std::vector<FakeBoardService::Message> Run(const std::function<int(COBSDKInternal&)>& send, int& result,
                                               size_t count)
    {
        service.ClearMessages();
        result = send(*core);
        return service.WaitForMessages(count, kWait);
    }

    FakeBoardService service;
    std::unique_ptr<COBSDKInternal> core;
};

} // namespace

TEST_F(Commands, EachSendsItsMessageWithItsValuesInOrder)
{
    const std::vector<Command> commands = {
        {"tool XML", [](COBSDKInternal& c) { return c.SendToolXMLW(0, L"<pen/>"); }, 0, 25,
         Concat({Ints({0}), Text("<pen/>")})},
        {"tool XML, narrow", [](COBSDKInternal& c) { return c.SendToolXMLA(3, "<pen/>"); }, 0, 25,
         Concat({Ints({3}), Text("<pen/>")})},
        {"tool XML for all boards", [](COBSDKInternal& c) { return c.SendToolXMLExW(0, L"<x/>"); }, 0, 25,
         Concat({Ints({-1}), Text("<x/>")})},
        {"tool XML for one board", [](COBSDKInternal& c) { return c.SendToolXMLExA(2, "<x/>"); }, 0, 25,
         Concat({Ints({2}), Text("<x/>")})},
        {"tool changes", [](COBSDKInternal& c) { return c.SendToolChanges(1); }, 0, 27, Ints({1})},
        {"tool changes for all boards",
         [](COBSDKInternal& c) { return c.SendToolChangesForAllBoards(static_cast<OBSDK_TOOL_DETAIL>(3)); }, 0, 304,
         Ints({3})},
        {"current tool", [](COBSDKInternal& c) { return c.GetCurrentTool(); }, 0, 24, {}},
        {"pen tray tool XML",
         [](COBSDKInternal& c) { return c.SetPenTrayToolXMLA(1, static_cast<OBSDK_PEN_TRAY_TOOL>(2), "<t/>"); }, 0,
         148, Concat({Ints({1, 2}), Text("<t/>")})},
        {"pen tray button",
         [](COBSDKInternal& c) { return c.SetPenTrayButtonAction(1, 2, true, OBSDK_BUTTON_NEXT); }, 0, 151,
         Ints({1, 2, 1, 2})},
        {"threshold", [](COBSDKInternal& c) { return c.SetToolModeSwitchThreshold(4, 5, 6); }, 0, 273,
         Ints({4, 5, 6})},
        {"pen finger mode", [](COBSDKInternal& c) { return c.PenFingerMode(1, 2); }, 0, 174, Ints({1, 2})},
        {"stylus tip", [](COBSDKInternal& c) { return c.StylusTipConfigChange(1, 9); }, 0, 165, Ints({1, 9})},
        {"stylus tip state", [](COBSDKInternal& c) { return c.GetStylusTipStateUpdate(2); }, 0, 166, Ints({2})},
        {"spear state", [](COBSDKInternal& c) { return c.GetSpearStateUpdate(2); }, 0, 227, Ints({2})},
        {"battery state", [](COBSDKInternal& c) { return c.GetBatteryStateUpdate(2); }, 0, 164, Ints({2})},
        {"marker application", [](COBSDKInternal& c) { return c.SetMarkerApp(true); }, 0, 144, Ints({1})},
        {"mouse state", [](COBSDKInternal& c) { return c.SetMouseState(static_cast<OBSDK_MOUSE_STATE>(2)); }, 0, 96,
         Ints({2})},
        {"contacts", [](COBSDKInternal& c) { return c.SendMultiPointContacts(true); }, 0, 284, Ints({1})},
        {"multi-pointer mode", [](COBSDKInternal& c) { return c.SetMultiPointerMode(3, true); }, 0, 161,
         Ints({3, 1})},
        {"multi-pointer question", [](COBSDKInternal& c) { return c.GetMultiPointerMode(3); }, 0, 130, Ints({3})},
        {"capabilities",
         [](COBSDKInternal& c) { return c.GetBoardCapabilities(3, static_cast<OBSDK_BOARD_CAPABILITIES>(7)); }, 0,
         301, Ints({3, 7})},
        {"capture contacts",
         [](COBSDKInternal& c) { return c.CaptureContacts(1, static_cast<OBSDK_CAPTURE_FLAG>(2), 0xFFFFFFFFu); }, 0,
         297, Ints({1, 2, -1})},
        {"data monitor", [](COBSDKInternal& c) { return c.SendRegisterDataMonitor(); }, 0, 92, {}},
        {"popups", [](COBSDKInternal& c) { return c.SetHardwarePopupsOn(1, true); }, 0, 170, Ints({1, 1})},
        {"touch hold", [](COBSDKInternal& c) { return c.SetTouchHoldOn(1, false); }, 0, 171, Ints({1, 0})},
        {"raw input", [](COBSDKInternal& c) { return c.SendRawInput(1, 2, 3, 4, 255, 6); }, 0, 128,
         Ints({1, 2, 3, 4, 255, 6})},
        {"int setting",
         [](COBSDKInternal& c) { return c.SetBoardIntSetting(static_cast<_OBSDK_BOARD_INT_SETTING>(5), 1, 9); }, 0,
         229, Ints({5, 1, 9})},
        {"double setting",
         [](COBSDKInternal& c) {
             return c.SetBoardDoubleSetting(static_cast<_OBSDK_SET_BOARD_DOUBLE_SETTING>(2), 1, 0.5);
         },
         0, 288, ListOf(CVariableData::Make(int32_t(2), int32_t(1), 0.5))},
        {"tiled mode", [](COBSDKInternal& c) { return c.SetBoardIsTiledModeOn(1, true); }, 0, 219, Ints({1, 1})},
        {"tiled record", [](COBSDKInternal& c) { return c.NewTiledModeRecord(1, 4); }, 0, 220, Ints({1, 4})},
        {"80 points", [](COBSDKInternal& c) { return c.SetBoardOrientAllow80Point(1, true); }, 0, 223,
         Ints({1, 1})},
        {"rows and columns", [](COBSDKInternal& c) { return c.SetOrientDisplayRowsColumns(3, 4); }, 0, 103,
         Ints({3, 4})},
        {"calibration rectangle", [](COBSDKInternal& c) { return c.SetBoardCalibrationRectangle(1, 2, 3, 4, 5); },
         0, 292, Ints({1, 2, 3, 4, 5})},
        {"projector", [](COBSDKInternal& c) { return c.SetProjectorState(1, static_cast<_OBSDK_PROJECTOR_STATE>(2)); },
         0, 280, Ints({1, 2})},
        {"PDA", [](COBSDKInternal& c) { return c.SetPDASetting(true); }, 0, 186, Ints({1})},
        {"strip dimensions", [](COBSDKInternal& c) { return c.SetBoardStripDimensionsA(1, "top", 2, 3, 4, 5, 6); },
         0, 211,
         ListOf(CVariableData::Make(int32_t(1), L"top", int32_t(2), int32_t(3), int32_t(4), int32_t(5), int32_t(6)))},
        {"strip button type", [](COBSDKInternal& c) { return c.SetBoardStripButtonTypeA(1, "top", 2, "pen"); }, 0,
         212, ListOf(CVariableData::Make(int32_t(1), L"top", int32_t(2), L"pen"))},
        {"strip button properties",
         [](COBSDKInternal& c) { return c.SetBoardStripButtonPropertiesA(1, "top", 2, "red"); }, 0, 253,
         ListOf(CVariableData::Make(int32_t(1), L"top", int32_t(2), L"red"))},
        {"pen action answers no answer once sent",
         [](COBSDKInternal& c) { return c.SetTarnelPenAction(1, static_cast<OBSDK_TARNEL_PEN_ACTION>(3)); }, -2,
         175, Ints({1, 3})},
        {"room control application", [](COBSDKInternal& c) { return c.SetTarnelRoomControlBtnAppW(1, L"app"); }, 0,
         178, Concat({Ints({1}), Text("app")})},
        {"brezza settings", [](COBSDKInternal& c) { return c.SetBrezzaSettings(true, false); }, 0, 158,
         Ints({1, 0})},
        {"brezza name", [](COBSDKInternal& c) { return c.SetBrezzaBoardNameA("Room 4"); }, 0, 159, Text("Room 4")},
    };
    for (const Command& command : commands) {
        int result = 99;
        const auto messages = Run(command.send, result, 1);
        EXPECT_EQ(command.result, result) << command.name;
        ASSERT_EQ(1u, messages.size()) << command.name;
        EXPECT_EQ(command.id, messages[0].id) << command.name;
        EXPECT_EQ(command.content, messages[0].content) << command.name;
    }
}

TEST_F(Commands, RawInputGoesFourBytesAtATimeAndClosesByWhatIsLeft)
{
    const unsigned char data[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    struct Case {
        int length;
        bool last;
        std::vector<int32_t> codes;
    };
    const std::vector<Case> cases = {
        {9, false, {6, 6, 3}}, {8, false, {6, 6, 2}}, {0, false, {2}}, {7, true, {6, 5, 1}}, {2, false, {4}}};
    for (const Case& c : cases) {
        int result = 99;
        const auto messages =
            Run([&](COBSDKInternal& core) { return core.SendRawInputSP2(4, data, c.length, c.last); }, result,
                c.codes.size());
        EXPECT_EQ(0, result);
        std::vector<int32_t> codes;
        for (const FakeBoardService::Message& message : messages)
            codes.push_back(message.Int32At(20));
        EXPECT_EQ(c.codes, codes) << c.length;
    }
    // Three bytes left: the fourth goes as 0.
    int result = 0;
    const auto messages = Run([&](COBSDKInternal& core) { return core.SendRawInputSP2(4, data, 3, false); }, result, 1);
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ(Ints({4, 1, 2, 3, 0, 5}), messages[0].content);
}

TEST_F(Commands, MissingTextsAreRefusedAndNothingIsSent)
{
    EXPECT_EQ(-6, core->SetPenTrayToolXMLW(1, static_cast<OBSDK_PEN_TRAY_TOOL>(0), nullptr));
    EXPECT_EQ(-6, core->SetPenTrayToolXMLA(1, static_cast<OBSDK_PEN_TRAY_TOOL>(0), nullptr));
    EXPECT_EQ(-1, core->SetBoardStripDimensionsA(1, nullptr, 0, 0, 0, 0, 0));
    EXPECT_EQ(-1, core->SetBoardStripButtonTypeA(1, "top", 0, nullptr));
    EXPECT_EQ(-1, core->SetBoardStripButtonPropertiesA(1, nullptr, 0, "x"));
    // A marker after them arrives first.
    EXPECT_EQ(0, core->GetCurrentTool());
    const auto messages = service.WaitForMessages(1, kWait);
    EXPECT_EQ(std::vector<int32_t>{24}, IdsOf(messages));
}

TEST(CommandsUnconnected, AnswerNotConnectedButTheRecordedOnesAreKept)
{
    FakeBoardService service(false);
    COBSDKInternal core(2);
    ASSERT_FALSE(core.IsConnected());
    EXPECT_EQ(-3, core.SendToolXMLW(1, L"<pen/>"));
    EXPECT_EQ(-3, core.SetPenTrayToolXMLW(1, static_cast<OBSDK_PEN_TRAY_TOOL>(0), nullptr));
    EXPECT_EQ(-3, core.SendRawInputSP2(1, nullptr, 0, true));
    EXPECT_EQ(-3, core.SetTarnelPenAction(1, static_cast<OBSDK_TARNEL_PEN_ACTION>(0)));
    EXPECT_EQ(-3, core.SendToolChanges(2));
    EXPECT_EQ(-3, core.SendMultiPointContacts(true));
    EXPECT_EQ(-3, core.SetMarkerApp(true));
    EXPECT_EQ(-3, core.SendRegisterDataMonitor());
    COBSDKWnd window(0x51);
    core.AttachHWND(window, true);
    core.AttachProcess(99, false);

    ASSERT_TRUE(service.Start());
    ASSERT_TRUE(service.WaitForRegistrations(1, kWait));
    ASSERT_TRUE(WaitUntil([&] { return core.QueuedMessageCount() == 1; }));
    core.ProcessData(-1);
    // Boards, tool changes, contacts, then under the registrations the
    // marker application before the windows, the processes, the monitor.
    const auto messages = service.WaitForMessages(8, kWait);
    EXPECT_EQ((std::vector<int32_t>{1, 16, 27, 284, 144, 14, 283, 92}), IdsOf(messages));
    ASSERT_EQ(8u, messages.size());
    EXPECT_EQ(Ints({2}), messages[2].content);
}

TEST(CommandsReplay, AServiceThatRestartsGetsTheRecordedCommandsAgainInOrder)
{
    FakeBoardService service;
    COBSDKInternal core(2);
    ASSERT_TRUE(core.IsConnected());
    COBSDKWnd window(0x52);
    core.AttachHWND(window, false);
    core.SendToolChanges(1);
    core.SendMultiPointContacts(true);
    core.SendRegisterDataMonitor();
    // Switched off again: not repeated.
    core.SetMarkerApp(true);
    core.SetMarkerApp(false);
    ASSERT_EQ(8u, service.WaitForMessages(8, kWait).size());

    ASSERT_TRUE(service.Restart());
    ASSERT_TRUE(service.WaitForRegistrations(2, kWait));
    ASSERT_TRUE(WaitUntil([&] { return core.QueuedMessageCount() == 1; }));
    core.ProcessData(-1);
    EXPECT_TRUE(WaitUntil([&] { return IdsOf(service.Messages(), 2).size() >= 6; }));
    EXPECT_EQ((std::vector<int32_t>{1, 16, 27, 284, 14, 92}), IdsOf(service.Messages(), 2));
}
