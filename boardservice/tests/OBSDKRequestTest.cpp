#include "BoardServiceTestSupport.h"
#include "FakeBoardService.h"
#include "OBSDKInternal.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

using namespace BoardServiceTest;

namespace {

using Call = std::function<int(COBSDKInternal&, std::string&)>;

// One blocking request: what goes out, a good answer, and the outputs (as
// text) after it, when nothing was asked, and when no answer or a bad one
// came.
struct Row {
    const char* name;
    int32_t id;
    std::vector<char> request;
    std::vector<char> answer;
    bool checksConnection;
    Call call;
    std::string answered;
    std::string untouched;
    // Outputs set before asking show here; empty means untouched.
    std::string timedOut = "";
    std::string malformed = "";
    int answeredResult = 0;
};

template <typename... Values> std::string Join(const Values&... values)
{
    std::ostringstream text;
    bool first = true;
    ((text << (first ? "" : " ") << values, first = false), ...);
    return text.str();
}

std::string Shown(const COBSDKStringT<wchar_t>& text)
{
    if (!text.GetString())
        return "(none)";
    std::string narrow;
    for (const wchar_t* c = text.GetString(); *c; ++c)
        narrow += char(*c);
    return narrow;
}

std::string Shown(const COBSDKStringT<char>& text)
{
    return text.GetString() ? text.GetString() : "(none)";
}

template <typename Char> void Old(COBSDKStringT<Char>& text);
template <> void Old(COBSDKStringT<wchar_t>& text)
{
    text.SetString(L"old");
}
template <> void Old(COBSDKStringT<char>& text)
{
    text.SetString("old");
}

// An operation that fills a text holder, which holds "old" before.
template <typename Char> Call TextCall(std::function<int(COBSDKInternal&, COBSDKStringT<Char>&)> operation)
{
    return [operation](COBSDKInternal& core, std::string& out) {
        COBSDKStringT<Char> text;
        Old(text);
        const int result = operation(core, text);
        out = Shown(text);
        return result;
    };
}

std::vector<Row> Rows()
{
    using W = COBSDKStringT<wchar_t>;
    using A = COBSDKStringT<char>;
    const std::vector<char> none;
    return {
        {"GetSoftwareVersion", 6, none, Ints({1, 2, 3, 4}), true,
         [](COBSDKInternal& core, std::string& out) {
             int a = -9, b = -9, c = -9, d = -9;
             const int result = core.GetSoftwareVersion(&a, &b, &c, &d);
             out = Join(a, b, c, d);
             return result;
         },
         "1 2 3 4", "-9 -9 -9 -9", "0 0 0 0"},
        {"SendRegisterProjectedWindowByNameW", 18, ListOf(CVariableData::Make(L"Board", true)),
         ListOf(CVariableData::Make(true)), true,
         [](COBSDKInternal& core, std::string&) { return core.SendRegisterProjectedWindowByNameW(L"Board", true); }, "",
         ""},
        {"SendRegisterProjectedWindowByNameA", 18, ListOf(CVariableData::Make("Board", false)),
         ListOf(CVariableData::Make(true)), true,
         [](COBSDKInternal& core, std::string&) { return core.SendRegisterProjectedWindowByNameA("Board", false); }, "",
         ""},
        {"GetCurrentBoard", 22, none, Ints({7}), true,
         [](COBSDKInternal& core, std::string& out) {
             int board = -9;
             const int result = core.GetCurrentBoard(board);
             out = Join(board);
             return result;
         },
         "7", "-9"},
        {"GetMouseState", 94, none, Ints({3}), true,
         [](COBSDKInternal& core, std::string& out) {
             OBSDK_MOUSE_STATE state = static_cast<OBSDK_MOUSE_STATE>(-9);
             const int result = core.GetMouseState(state);
             out = Join(int(state));
             return result;
         },
         "3", "-9"},
        {"GetKestroSystemType", 119, ListOf(CVariableData::Make(5)), ListOf(CVariableData::Make(2)), true,
         [](COBSDKInternal& core, std::string& out) {
             int type = -9;
             const int result = core.GetKestroSystemType(5, type);
             out = Join(type);
             return result;
         },
         "2", "-9"},
        {"GetPenTrayToolType", 145, Ints({5}), Ints({4}), true,
         [](COBSDKInternal& core, std::string& out) {
             OBSDK_PEN_TRAY_TOOL tool = static_cast<OBSDK_PEN_TRAY_TOOL>(-9);
             const int result = core.GetPenTrayToolType(5, tool);
             out = Join(int(tool));
             return result;
         },
         "4", "-9"},
        {"GetPenTrayToolXMLW", 149, Ints({5, 2}), Text("<pen/>"), true,
         TextCall<wchar_t>([](COBSDKInternal& core, W& text) {
             return core.GetPenTrayToolXMLW(5, static_cast<OBSDK_PEN_TRAY_TOOL>(2), text);
         }),
         "<pen/>", "old"},
        {"GetPenTrayToolXMLA", 149, Ints({5, 2}), Text("<pen/>"), true,
         TextCall<char>([](COBSDKInternal& core, A& text) {
             return core.GetPenTrayToolXMLA(5, static_cast<OBSDK_PEN_TRAY_TOOL>(2), text);
         }),
         "<pen/>", "old"},
        {"GetPenTrayButtonAction", 152, Ints({5, 1, 1}), Ints({6}), true,
         [](COBSDKInternal& core, std::string& out) {
             OBSDK_BUTTON_ACTION action = static_cast<OBSDK_BUTTON_ACTION>(-9);
             const int result = core.GetPenTrayButtonAction(5, 1, true, action);
             out = Join(int(action));
             return result;
         },
         "6", "-9", "0"},
        {"GetBrezzaSettings", 154, none, Ints({1, 0}), true,
         [](COBSDKInternal& core, std::string& out) {
             bool first = false, second = false;
             const int result = core.GetBrezzaSettings(&first, &second);
             out = Join(first, second);
             return result;
         },
         "1 0", "0 0", "0 1", "0 0"},
        {"GetBrezzaBoardNameW", 156, none, Text("Brezza"), true,
         TextCall<wchar_t>([](COBSDKInternal& core, W& text) { return core.GetBrezzaBoardNameW(text); }), "Brezza",
         "old"},
        {"GetBrezzaBoardNameA", 156, none, Text("Brezza"), true,
         TextCall<char>([](COBSDKInternal& core, A& text) { return core.GetBrezzaBoardNameA(text); }), "Brezza", "old"},
        {"GetHardwarePopupsOn", 168, Ints({5}), Ints({0}), true,
         [](COBSDKInternal& core, std::string& out) {
             bool on = true;
             const int result = core.GetHardwarePopupsOn(5, on);
             out = Join(on);
             return result;
         },
         "0", "1"},
        {"GetTouchHoldOn", 172, Ints({5}), Ints({2}), true,
         [](COBSDKInternal& core, std::string& out) {
             bool on = false;
             const int result = core.GetTouchHoldOn(5, on);
             out = Join(on);
             return result;
         },
         "1", "0"},
        {"GetTarnelPenAction", 176, Ints({5}), Ints({9}), true,
         [](COBSDKInternal& core, std::string& out) {
             OBSDK_TARNEL_PEN_ACTION action = static_cast<OBSDK_TARNEL_PEN_ACTION>(-9);
             const int result = core.GetTarnelPenAction(5, action);
             out = Join(int(action));
             return result;
         },
         "9", "-9"},
        {"GetTarnelRoomControlBtnAppW", 179, Ints({5}), Text("app"), true,
         TextCall<wchar_t>([](COBSDKInternal& core, W& text) { return core.GetTarnelRoomControlBtnAppW(5, text); }),
         "app", "old"},
        {"GetTarnelRoomControlBtnAppA", 179, Ints({5}), Text("app"), true,
         TextCall<char>([](COBSDKInternal& core, A& text) { return core.GetTarnelRoomControlBtnAppA(5, text); }), "app",
         "old"},
        {"GetPenFingerMode", 181, Ints({5}), Ints({1}), true,
         [](COBSDKInternal& core, std::string& out) {
             int mode = -9;
             const int result = core.GetPenFingerMode(5, mode);
             out = Join(mode);
             return result;
         },
         "1", "-9"},
        {"GetPDASetting", 184, none, Ints({-1}), true,
         [](COBSDKInternal& core, std::string& out) {
             bool on = true;
             const int result = core.GetPDASetting(on);
             out = Join(on);
             return result;
         },
         "0", "1"},
        {"GetOrientDisplayRowsColumns", 191, none, Ints({3, 4}), true,
         [](COBSDKInternal& core, std::string& out) {
             int rows = -9, columns = -9;
             const int result = core.GetOrientDisplayRowsColumns(rows, columns);
             out = Join(rows, columns);
             return result;
         },
         "3 4", "-9 -9"},
        {"GetBoardIsAuto", 193, Ints({5}), Ints({1}), true,
         [](COBSDKInternal& core, std::string& out) {
             bool automatic = false;
             const int result = core.GetBoardIsAuto(5, automatic);
             out = Join(automatic);
             return result;
         },
         "1", "0"},
        {"GetBoardFirmwareVersion", 195, Ints({5}), Ints({0x12345}), true,
         [](COBSDKInternal& core, std::string& out) {
             unsigned short version = 0xBEEF;
             const int result = core.GetBoardFirmwareVersion(5, version);
             out = Join(version);
             return result;
         },
         "9029", "48879"},
        {"GetBoardIsUSB", 197, Ints({5}), Ints({0}), true,
         [](COBSDKInternal& core, std::string& out) {
             bool usb = true;
             const int result = core.GetBoardIsUSB(5, usb);
             out = Join(usb);
             return result;
         },
         "0", "1"},
        {"GetBoardUSBDongleVersion", 199, Ints({5}), Ints({-1}), true,
         [](COBSDKInternal& core, std::string& out) {
             unsigned short version = 0xBEEF;
             const int result = core.GetBoardUSBDongleVersion(5, version);
             out = Join(version);
             return result;
         },
         "65535", "48879"},
        {"GetBoardUSBProductID", 201, Ints({5}), Ints({0x10001}), true,
         [](COBSDKInternal& core, std::string& out) {
             unsigned short product = 0xBEEF;
             const int result = core.GetBoardUSBProductID(5, product);
             out = Join(product);
             return result;
         },
         "1", "48879"},
        {"GetBoardFriendlyPortNameW", 203, Ints({5}), Text("COM3"), true,
         TextCall<wchar_t>([](COBSDKInternal& core, W& text) { return core.GetBoardFriendlyPortNameW(5, text); }),
         "COM3", "old"},
        {"GetBoardFriendlyPortNameA", 203, Ints({5}), Text("COM3"), true,
         TextCall<char>([](COBSDKInternal& core, A& text) { return core.GetBoardFriendlyPortNameA(5, text); }), "COM3",
         "old"},
        {"AddBoardOnComPortW", 205, Text("COM4"), Ints({2}), true,
         [](COBSDKInternal& core, std::string& out) {
             int board = -9;
             const int result = core.AddBoardOnComPortW(L"COM4", board);
             out = Join(board);
             return result;
         },
         "2", "-9"},
        {"AddBoardOnComPortA", 205, Text("COM4"), Ints({2}), true,
         [](COBSDKInternal& core, std::string& out) {
             int board = -9;
             const int result = core.AddBoardOnComPortA("COM4", board);
             out = Join(board);
             return result;
         },
         "2", "-9"},
        {"SendXMLAnnoW", 207, ListOf(CVariableData::Make(7, L"<a/>")), Ints({5}), false,
         [](COBSDKInternal& core, std::string&) { return core.SendXMLAnnoW(7, L"<a/>"); }, "", "", "", "", 5},
        {"SendXMLAnnoA", 207, ListOf(CVariableData::Make(7, L"<a/>")), Ints({5}), false,
         [](COBSDKInternal& core, std::string&) { return core.SendXMLAnnoA(7, "<a/>"); }, "", "", "", "", 5},
        {"GetBoardStripDimensionsW", 213, ListOf(CVariableData::Make(5, L"top")),
         ListOf(CVariableData::Make(1, 2, 3, 4, 5)), true,
         [](COBSDKInternal& core, std::string& out) {
             int d[5] = {-9, -9, -9, -9, -9};
             const int result = core.GetBoardStripDimensionsW(5, L"top", d[0], d[1], d[2], d[3], d[4]);
             out = Join(d[0], d[1], d[2], d[3], d[4]);
             return result;
         },
         "1 2 3 4 5", "-9 -9 -9 -9 -9"},
        {"GetBoardStripDimensionsA", 213, ListOf(CVariableData::Make(5, L"top")),
         ListOf(CVariableData::Make(1, 2, 3, 4, 5)), true,
         [](COBSDKInternal& core, std::string& out) {
             int d[5] = {-9, -9, -9, -9, -9};
             const int result = core.GetBoardStripDimensionsA(5, "top", d[0], d[1], d[2], d[3], d[4]);
             out = Join(d[0], d[1], d[2], d[3], d[4]);
             return result;
         },
         "1 2 3 4 5", "-9 -9 -9 -9 -9"},
        {"GetBoardStripButtonTypeW", 215, ListOf(CVariableData::Make(5, L"top", 2)),
         ListOf(CVariableData::Make(L"toggle")), true, TextCall<wchar_t>([](COBSDKInternal& core, W& text) {
             return core.GetBoardStripButtonTypeW(5, L"top", 2, text);
         }),
         "toggle", "old"},
        {"GetBoardStripButtonTypeA", 215, ListOf(CVariableData::Make(5, L"top", 2)),
         ListOf(CVariableData::Make(L"toggle")), true,
         TextCall<char>([](COBSDKInternal& core, A& text) { return core.GetBoardStripButtonTypeA(5, "top", 2, text); }),
         "toggle", "old"},
        {"GetBoardIsTiledModeOn", 217, Ints({5}), Ints({0}), false,
         [](COBSDKInternal& core, std::string& out) {
             bool on = true;
             const int result = core.GetBoardIsTiledModeOn(5, on);
             out = Join(on);
             return result;
         },
         "0", "1"},
        {"GetBoardOrientAllow80Point", 224, Ints({5}), Ints({1}), true,
         [](COBSDKInternal& core, std::string& out) {
             bool allowed = false;
             const int result = core.GetBoardOrientAllow80Point(5, allowed);
             out = Join(allowed);
             return result;
         },
         "1", "0"},
        {"GetBoardIntSetting", 230, Ints({3, 5}), Ints({-2}), true,
         [](COBSDKInternal& core, std::string& out) {
             unsigned int value = 7;
             const int result = core.GetBoardIntSetting(static_cast<_OBSDK_BOARD_INT_SETTING>(3), 5, value);
             out = Join(value);
             return result;
         },
         "4294967294", "7"},
        {"GetLogFilePathW", 232, none, Text("/var/log/board"), true,
         TextCall<wchar_t>([](COBSDKInternal& core, W& text) { return core.GetLogFilePathW(text); }), "/var/log/board",
         "old"},
        {"GetLogFilePathA", 232, none, Text("/var/log/board"), true,
         TextCall<char>([](COBSDKInternal& core, A& text) { return core.GetLogFilePathA(text); }), "/var/log/board",
         "old"},
        {"GetTraceFlags", 235, none, Ints({0x30}), true,
         [](COBSDKInternal& core, std::string& out) {
             unsigned int flags = 9;
             const int result = core.GetTraceFlags(flags);
             out = Join(flags);
             return result;
         },
         "48", "9", "1"},
        {"FendraGetValue", 239, Ints({2, 5}), Ints({8}), true,
         [](COBSDKInternal& core, std::string& out) {
             int value = -9;
             const int result = core.FendraGetValue(static_cast<_OBSDK_FENDRA_GET_TYPE>(2), 5, value);
             out = Join(value);
             return result;
         },
         "8", "-9"},
        {"GetEnableUsageMonitor", 247, none, Ints({1}), true,
         [](COBSDKInternal& core, std::string& out) {
             int value = -9;
             const int result = core.GetEnableUsageMonitor(value);
             out = Join(value);
             return result;
         },
         "1", "-9"},
        {"GetUsageMonitorFileNameW", 250, none, Text("usage.csv"), true,
         TextCall<wchar_t>([](COBSDKInternal& core, W& text) { return core.GetUsageMonitorFileNameW(text); }),
         "usage.csv", "old"},
        {"GetUsageMonitorFileNameA", 250, none, Text("usage.csv"), true,
         TextCall<char>([](COBSDKInternal& core, A& text) { return core.GetUsageMonitorFileNameA(text); }), "usage.csv",
         "old"},
        {"GetBoardStripButtonPropertiesW", 254, ListOf(CVariableData::Make(5, L"top", 2)),
         ListOf(CVariableData::Make(L"props")), true, TextCall<wchar_t>([](COBSDKInternal& core, W& text) {
             return core.GetBoardStripButtonPropertiesW(5, L"top", 2, text);
         }),
         "props", "old"},
        {"GetBoardStripButtonPropertiesA", 254, ListOf(CVariableData::Make(5, L"top", 2)),
         ListOf(CVariableData::Make(L"props")), true, TextCall<char>([](COBSDKInternal& core, A& text) {
             return core.GetBoardStripButtonPropertiesA(5, "top", 2, text);
         }),
         "props", "old"},
        {"CreateRemoteBoard", 262, none, Ints({3}), true,
         [](COBSDKInternal& core, std::string& out) {
             unsigned int board = 77;
             const int result = core.CreateRemoteBoard(board);
             out = Join(board);
             return result;
         },
         "3", "77"},
        {"GetUsageMetric", 265, Ints({4}), ListOf(CVariableData::Make(2.5)), true,
         [](COBSDKInternal& core, std::string& out) {
             double value = -1.5;
             const int result = core.GetUsageMetric(static_cast<_OBSDK_USAGE_METRIC>(4), value);
             out = Join(value);
             return result;
         },
         "2.5", "-1.5"},
        {"GetBoardDevicePathW", 267, Ints({5}), Text("/dev/board"), true,
         TextCall<wchar_t>([](COBSDKInternal& core, W& text) { return core.GetBoardDevicePathW(5, text); }),
         "/dev/board", "old"},
        {"GetBoardDevicePathA", 267, Ints({5}), Text("/dev/board"), true,
         TextCall<char>([](COBSDKInternal& core, A& text) { return core.GetBoardDevicePathA(5, text); }), "/dev/board",
         "old"},
        {"GetBoardSerialNumberW", 270, Ints({5}), Text("SN1"), true,
         TextCall<wchar_t>([](COBSDKInternal& core, W& text) { return core.GetBoardSerialNumberW(5, text); }), "SN1",
         "old"},
        {"GetBoardSerialNumberA", 270, Ints({5}), Text("SN1"), true,
         TextCall<char>([](COBSDKInternal& core, A& text) { return core.GetBoardSerialNumberA(5, text); }), "SN1",
         "old"},
        {"GetBoardTiledModeTileCount", 274, Ints({5}), Ints({4}), true,
         [](COBSDKInternal& core, std::string& out) {
             int count = -9;
             const int result = core.GetBoardTiledModeTileCount(5, count);
             out = Join(count);
             return result;
         },
         "4", "-9"},
        {"GetBoardTiledModeTileRect", 276, Ints({5, 1}), Ints({1, 2, 3, 4}), true,
         [](COBSDKInternal& core, std::string& out) {
             int r[4] = {-9, -9, -9, -9};
             const int result = core.GetBoardTiledModeTileRect(5, 1, r[0], r[1], r[2], r[3]);
             out = Join(r[0], r[1], r[2], r[3]);
             return result;
         },
         "1 2 3 4", "-9 -9 -9 -9"},
        {"GetBoardDoubleSetting", 286, ListOf(CVariableData::Make(2, 5)), ListOf(CVariableData::Make(0.25)), true,
         [](COBSDKInternal& core, std::string& out) {
             double value = -1.5;
             const int result = core.GetBoardDoubleSetting(static_cast<_OBSDK_GET_BOARD_DOUBLE_SETTING>(2), 5, value);
             out = Join(value);
             return result;
         },
         "0.25", "-1.5"},
        {"GetBoardCalibrationRectangle", 293, Ints({5}), Ints({9, 8, 7, 6}), true,
         [](COBSDKInternal& core, std::string& out) {
             int r[4] = {-9, -9, -9, -9};
             const int result = core.GetBoardCalibrationRectangle(5, r[0], r[1], r[2], r[3]);
             out = Join(r[0], r[1], r[2], r[3]);
             return result;
         },
         "9 8 7 6", "-9 -9 -9 -9"},
    };
}

std::string TimedOut(const Row& row)
{
    return row.timedOut.empty() ? row.untouched : row.timedOut;
}

std::string Malformed(const Row& row)
{
    return row.malformed.empty() ? TimedOut(row) : row.malformed;
}

// A core connected to a fake that answers every request of the table.
class Requests : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const Row& row : rows)
            service.SetAnswer(row.id, row.answer);
        core.reset(new COBSDKInternal(2));
        ASSERT_TRUE(core->IsConnected());
        ASSERT_TRUE(service.WaitForRegistrations(1, kWait));
    }
    void TearDown() override { core.reset(); }

    const std::vector<Row> rows = Rows();
    FakeBoardService service;
    std::unique_ptr<COBSDKInternal> core;
};

} // namespace

TEST_F(Requests, AnAnsweredRequestSendsItsArgumentsAndGivesTheAnswer)
{
    for (const Row& row : rows) {
        service.ClearMessages();
        std::string out;
        EXPECT_EQ(row.answeredResult, row.call(*core, out)) << row.name;
        EXPECT_EQ(row.answered, out) << row.name;
        const auto sent = service.Messages();
        ASSERT_EQ(1u, sent.size()) << row.name;
        EXPECT_EQ(row.id, sent[0].id) << row.name;
        EXPECT_EQ(2, sent[0].type) << row.name;
        EXPECT_EQ(row.request, sent[0].content) << row.name;
    }
}

TEST_F(Requests, WithoutAnAnswerOrWithAnAnswerOfAnotherIdEachGivesNoAnswer)
{
    RequestTimeout quick(100);
    for (auto answering : {FakeBoardService::Answering::Silent, FakeBoardService::Answering::WrongIds}) {
        service.SetAnswering(answering);
        for (const Row& row : rows) {
            std::string out;
            EXPECT_EQ(-2, row.call(*core, out)) << row.name;
            EXPECT_EQ(TimedOut(row), out) << row.name;
        }
    }
    // The core's flush as it goes is answered again.
    service.SetAnswering(FakeBoardService::Answering::Normally);
}

TEST_F(Requests, AnAnswerThatDoesNotReadFailsAndLeavesTheOutputs)
{
    for (const Row& row : rows) {
        service.SetAnswer(row.id, {});
        std::string out;
        EXPECT_EQ(-1, row.call(*core, out)) << row.name;
        EXPECT_EQ(Malformed(row), out) << row.name;
    }
}

TEST(RequestsWithoutAService, ThoseThatCheckTheConnectionRefuseAndTheOthersGetNoAnswerAtOnce)
{
    COBSDKInternal core(2);
    ASSERT_FALSE(core.IsConnected());
    for (const Row& row : Rows()) {
        std::string out;
        EXPECT_EQ(row.checksConnection ? -3 : -2, row.call(core, out)) << row.name;
        EXPECT_EQ(row.checksConnection ? row.untouched : TimedOut(row), out) << row.name;
    }
    // The requests without a result return at once too.
    core.SendFlushMessage();
    core.SendRequestBoardStatusUpdate();
}

TEST_F(Requests, SpecialAnswersOfSomeRequests)
{
    // The service refuses to make a board.
    service.SetAnswer(262, Ints({-1}));
    unsigned int board = 77;
    EXPECT_EQ(-1, core->CreateRemoteBoard(board));
    EXPECT_EQ(77u, board);

    // A list without the value: the metric reads 0, the setting stays.
    service.SetAnswer(265, ListOf(CVariableData()));
    double metric = -1.5;
    EXPECT_EQ(0, core->GetUsageMetric(static_cast<_OBSDK_USAGE_METRIC>(1), metric));
    EXPECT_EQ(0.0, metric);
    service.SetAnswer(286, ListOf(CVariableData()));
    double setting = -1.5;
    EXPECT_EQ(0, core->GetBoardDoubleSetting(static_cast<_OBSDK_GET_BOARD_DOUBLE_SETTING>(1), 1, setting));
    EXPECT_EQ(-1.5, setting);
    service.SetAnswer(119, ListOf(CVariableData::Make(L"not a number")));
    int type = -9;
    EXPECT_EQ(-1, core->GetKestroSystemType(1, type));
    EXPECT_EQ(-9, type);

    // An answer without text empties the wide holder; the narrow one keeps
    // its text, as nothing converted.
    service.SetAnswer(232, Text(""));
    COBSDKStringT<wchar_t> wide;
    wide.SetString(L"old");
    EXPECT_EQ(0, core->GetLogFilePathW(wide));
    EXPECT_EQ(nullptr, wide.GetString());
    COBSDKStringT<char> narrow;
    narrow.SetString("old");
    EXPECT_EQ(0, core->GetLogFilePathA(narrow));
    EXPECT_STREQ("old", narrow.GetString());
}

TEST_F(Requests, ANarrowTextThatDoesNotConvertFailsWithoutSendingAnything)
{
    service.ClearMessages();
    const char* invalid = "\xff\xfe";
    int board = -9;
    EXPECT_EQ(-1, core->AddBoardOnComPortA(invalid, board));
    EXPECT_EQ(-1, core->AddBoardOnComPortA(nullptr, board));
    EXPECT_EQ(-1, core->SendXMLAnnoA(1, invalid));
    int d = -9;
    EXPECT_EQ(-1, core->GetBoardStripDimensionsA(1, invalid, d, d, d, d, d));
    COBSDKStringT<char> text;
    EXPECT_EQ(-1, core->GetBoardStripButtonTypeA(1, invalid, 1, text));
    EXPECT_EQ(-1, core->GetBoardStripButtonPropertiesA(1, invalid, 1, text));
    EXPECT_EQ(-9, board);
    EXPECT_EQ(-9, d);
    // A marker: nothing went out before it.
    core->SendToolChanges(0);
    const auto sent = service.WaitForMessagesOfId(27, 1, kWait);
    EXPECT_EQ(1u, service.Messages().size());
}
