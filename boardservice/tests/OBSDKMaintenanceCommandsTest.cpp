// The diagnostics, firmware and device-maintenance commands as the service
// receives them, and what they answer without a service.
#include "BoardServiceTestSupport.h"
#include "FakeBoardService.h"
#include "OBSDKInternal.h"
#include "VariableData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace BoardServiceTest;

namespace {

std::vector<char> Bytes(std::initializer_list<unsigned char> values)
{
    std::vector<char> bytes;
    for (unsigned char value : values)
        bytes.push_back(static_cast<char>(value));
    return bytes;
}

struct Command {
    const char* name;
    std::function<int(COBSDKInternal&)> send;
    int32_t id;
    std::vector<char> content;
};

template <class E> E As(int value)
{
    return static_cast<E>(value);
}

// A connected core; each command's message is the next one the service gets.
class MaintenanceCommands : public ::testing::Test
{
protected:
    MaintenanceCommands()
    {
        core = std::make_unique<COBSDKInternal>(2);
        core->GetBoardCount();
        service.WaitForMessages(2, kWait);
        service.ClearMessages();
    }
    std::vector<FakeBoardService::Message> Run(const std::function<int(COBSDKInternal&)>& send, int& result)
    {
        service.ClearMessages();
        result = send(*core);
        return service.WaitForMessages(1, kWait);
    }

    FakeBoardService service;
    std::unique_ptr<COBSDKInternal> core;
};

const _OBSDK_FPOINT kPoints[6] = {{1.5f, 2.5f}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, -12.25f}};
const _OBSDK_SENSOR_COLUMNS kColumns[2] = {{0.5f, 1}, {2, 3}};

} // namespace

TEST_F(MaintenanceCommands, EachSendsItsMessageWithItsValuesInOrder)
{
    unsigned char raw[3] = {0x00, 0xFF, 0x7F};
    const std::vector<Command> commands = {
        // Trace, report and usage monitoring.
        {"trace flags", [](COBSDKInternal& c) { return c.SetTraceFlags(0x80000001u); }, 234, Ints({int32_t(0x80000001u)})},
        {"clear log", [](COBSDKInternal& c) { return c.ClearLogFile(); }, 241, {}},
        {"report file", [](COBSDKInternal& c) { return c.PrepareReportFileW(L"/tmp/r.txt"); }, 187, Text("/tmp/r.txt")},
        {"report file, narrow", [](COBSDKInternal& c) { return c.PrepareReportFileA("r.txt"); }, 187, Text("r.txt")},
        {"usage monitor on", [](COBSDKInternal& c) { return c.SetEnableUsageMonitor(1); }, 246, Ints({1})},
        {"usage file", [](COBSDKInternal& c) { return c.SetUsageMonitorFileNameW(L"u.log"); }, 249, Text("u.log")},
        {"usage file, narrow", [](COBSDKInternal& c) { return c.SetUsageMonitorFileNameA("u.log"); }, 249,
         Text("u.log")},
        {"usage command",
         [](COBSDKInternal& c) { return c.SendUsageMonitorCommand(As<_OBSDK_USAGE_MONITOR_COMMAND>(3)); }, 252,
         Ints({3})},
        // Hardware parameters, tests and raw data.
        {"query parameter",
         [](COBSDKInternal& c) { return c.QueryHardwareParameter(1, As<_OBSDK_QUERY_HARDWARE_PARAMETER>(7)); }, 299,
         Ints({1, 7})},
        {"get parameter",
         [](COBSDKInternal& c) { return c.GetHardwareParameter(2, As<_OBSDK_HARDWARE_PARAMETER>(8)); }, 264,
         Ints({2, 8})},
        {"set parameter",
         [](COBSDKInternal& c) {
             return c.SetHardwareParameter(2, As<_OBSDK_WRITABLE_HARDWARE_PARAMETER>(9), -0.25);
         },
         281, ListOf(CVariableData::Make(int32_t(2), int32_t(9), -0.25))},
        {"get int parameter",
         [](COBSDKInternal& c) { return c.GetIntHardwareParameter(3, As<_OBSDK_INT_HARDWARE_PARAMETER>(4)); }, 315,
         Ints({3, 4})},
        {"set int parameter",
         [](COBSDKInternal& c) {
             return c.SetIntHardwareParameter(3, As<_OBSDK_INT_WRITABLE_HARDWARE_PARAMETER>(4), 0xFFFFFFFEu);
         },
         316, Ints({3, 4, -2})},
        {"test command", [](COBSDKInternal& c) { return c.BoardTestCommand(5, -6, 7); }, 143, Ints({5, -6, 7})},
        {"DIP switches", [](COBSDKInternal& c) { return c.ReportDIPSwitches(2); }, 109, Ints({2})},
        {"PnP enumeration", [](COBSDKInternal& c) { return c.DoPnPEnumeration(2); }, 108, Ints({2})},
        {"raw data to controller", [&](COBSDKInternal& c) { return c.SendRawDataToController(1, 9, raw, 3); }, 162,
         Concat({Ints({1, 9, 3}), Bytes({0x00, 0xFF, 0x7F}), Ints({3})})},
        {"raw data to controller, none", [](COBSDKInternal& c) { return c.SendRawDataToController(1, 9, nullptr, 4); },
         162, Ints({1, 9, 0, 0})},
        {"request raw data", [](COBSDKInternal& c) { return c.RequestRawData(1, 2, true); }, 291, Ints({1, 2, 1})},
        // Calibration and Quillon data.
        {"start calibration", [](COBSDKInternal& c) { return c.StartNWCalibration(4); }, 305, Ints({4})},
        {"cancel calibration", [](COBSDKInternal& c) { return c.CancelNWCalibration(4); }, 306, Ints({4})},
        {"calibration status", [](COBSDKInternal& c) { return c.QueryNWCalibrationStatus(4); }, 307, Ints({4})},
        {"calibration points", [](COBSDKInternal& c) { return c.QueryNWCalibrationPoints(4); }, 308, Ints({4})},
        {"Quillon points 2 x 3",
         [](COBSDKInternal& c) { return c.SetBoardQuillonCalibrationPoints(1, 2, 3, kPoints); }, 290,
         Floats({1, 2, 3, 1.5f, 2.5f, 3, 4, 5, 6, 7, 8, 9, 10, 11, -12.25f})},
        {"Quillon points, none",
         [](COBSDKInternal& c) { return c.SetBoardQuillonCalibrationPoints(1, 0, 5, nullptr); }, 290,
         Floats({1, 0, 5})},
        {"Quillon registration 1 x 2",
         [](COBSDKInternal& c) { return c.SetBoardQuillonCameraRegistrationVector(2, 7, 1, 2, kColumns); }, 289,
         Floats({2, 7, 1, 2, 0.5f, 1, 2, 3})},
        {"Quillon battery", [](COBSDKInternal& c) { return c.GetQuillonBatteryStatus(3); }, 278, Ints({3})},
        // Kestro cameras.
        {"tracker start", [](COBSDKInternal& c) { return c.KestroStartTrackerMode(1); }, 55, Ints({1})},
        {"tracker stop", [](COBSDKInternal& c) { return c.KestroStopTrackerMode(1); }, 56, Ints({1})},
        {"camera view", [](COBSDKInternal& c) { return c.KestroCameraView(1, As<KESTRO_TARGET>(2)); }, 68,
         Ints({1, 2})},
        {"camera view done", [](COBSDKInternal& c) { return c.KestroCameraViewDone(1); }, 70, Ints({1})},
        {"camera settings", [](COBSDKInternal& c) { return c.KestroGetCameraSettings(1); }, 71, Ints({1})},
        {"raw camera command", [](COBSDKInternal& c) { return c.KestroSendRawCmd(1, 0xFF, 2, 3, 4); }, 78,
         Ints({1, 255, 2, 3, 4})},
        {"camera serial", [](COBSDKInternal& c) { return c.KestroGetCamSerialNum(1, As<KESTRO_TARGET>(3)); }, 80,
         Ints({1, 3})},
        {"firmware versions", [](COBSDKInternal& c) { return c.KestroGetFwVersions(1, As<KESTRO_TARGET>(3)); }, 82,
         Ints({1, 3})},
        {"firmware checksums", [](COBSDKInternal& c) { return c.KestroGetFwChecksums(1, As<KESTRO_TARGET>(3)); }, 84,
         Ints({1, 3})},
        {"upgrade info", [](COBSDKInternal& c) { return c.KestroGetFwUpgradeInfo(1); }, 86, Ints({1})},
        {"firmware updates", [](COBSDKInternal& c) { return c.CheckForFWUpdates(1, 5); }, 97, Ints({1, 5})},
        {"camera raw data", [](COBSDKInternal& c) { return c.RequestCameraRawData(1); }, 100, Ints({1})},
        {"camera raw data stop", [](COBSDKInternal& c) { return c.StopCameraRawData(1); }, 101, Ints({1})},
        {"calibration back one", [](COBSDKInternal& c) { return c.GoBackOnePointInCameraCalibration(1); }, 102,
         Ints({1})},
        {"camera enumeration", [](COBSDKInternal& c) { return c.BeginCameraEnumeration(1, 6); }, 106, Ints({1, 6})},
        {"camera support mode", [](COBSDKInternal& c) { return c.SetKestro3CameraSupportMode(1, true); }, 110,
         Ints({1, 1})},
        {"camera support question", [](COBSDKInternal& c) { return c.GetKestro3CameraSupportMode(1); }, 111,
         Ints({1})},
        {"alive cameras", [](COBSDKInternal& c) { return c.KestroRequestNumberAliveCameras(1); }, 121, Ints({1})},
        {"system type", [](COBSDKInternal& c) { return c.SetKestroSystemType(1, 2); }, 122, Ints({1, 2})},
        {"calibration data", [](COBSDKInternal& c) { return c.KestroGetCalibrationData(1); }, 125, Ints({1})},
        // Kestro firmware.
        {"flash",
         [](COBSDKInternal& c) {
             return c.KestroFWFlashW(1, As<KESTRO_TARGET>(2), As<KESTRO_FW_SECTOR>(3), true, L"fw.bin");
         },
         60, Concat({Ints({1, 2, 3}), Bytes({1}), Text("fw.bin")})},
        {"flash, narrow",
         [](COBSDKInternal& c) {
             return c.KestroFWFlashA(1, As<KESTRO_TARGET>(2), As<KESTRO_FW_SECTOR>(3), false, "fw.bin");
         },
         60, Concat({Ints({1, 2, 3}), Bytes({0}), Text("fw.bin")})},
        {"flash wizard start", [](COBSDKInternal& c) { return c.KestroStartFlashWizard(2); }, 64, Ints({2})},
        {"flash wizard stop", [](COBSDKInternal& c) { return c.KestroStopFlashWizard(2); }, 65, Ints({2})},
        {"flash wizard launched", [](COBSDKInternal& c) { return c.KestroLaunchedFlashWizard(2); }, 105, Ints({2})},
        {"flash app start", [](COBSDKInternal& c) { return c.KestroStartFlashApp(2); }, 124, Ints({2})},
        {"flash app stop", [](COBSDKInternal& c) { return c.KestroStopFlashApp(2); }, 127, Ints({2})},
        // Fendra device and other devices.
        {"Fendra presence",
         [](COBSDKInternal& c) {
             c.FendraQueryPresence(3);
             return 0;
         },
         131, Ints({3})},
        {"Fendra upgrade check", [](COBSDKInternal& c) { return c.FendraCheckUpgrade(3); }, 132, Ints({3})},
        {"Fendra flash start", [](COBSDKInternal& c) { return c.FendraStartFlashApp(3); }, 133, Ints({3})},
        {"Fendra flash stop", [](COBSDKInternal& c) { return c.FendraStopFlashApp(3); }, 134, Ints({3})},
        {"Fendra versions", [](COBSDKInternal& c) { return c.FendraGetFwVersions(3, 1); }, 88, Ints({3, 1})},
        {"Fendra checksums", [](COBSDKInternal& c) { return c.FendraGetFwChecksums(3); }, 90, Ints({3})},
        {"Fendra query", [](COBSDKInternal& c) { return c.FendraQueryValue(As<_OBSDK_FENDRA_QUERY_TYPE>(5), 3); },
         237, Ints({5, 3})},
        {"Fendra set", [](COBSDKInternal& c) { return c.FendraSetValue(As<_OBSDK_FENDRA_SET_TYPE>(5), 3, -9); }, 238,
         Ints({5, 3, -9})},
        {"device upgrade check", [](COBSDKInternal& c) { return c.DeviceCheckUpgrade(4, 5); }, 138, Ints({4, 5})},
        {"device flash start", [](COBSDKInternal& c) { return c.DeviceStartFlashApp(4, 5); }, 139, Ints({4, 5})},
    };
    for (const Command& command : commands) {
        int result = 99;
        const auto messages = Run(command.send, result);
        EXPECT_EQ(0, result) << command.name;
        ASSERT_EQ(1u, messages.size()) << command.name;
        EXPECT_EQ(command.id, messages[0].id) << command.name;
        EXPECT_EQ(command.content, messages[0].content) << command.name;
    }
}

TEST_F(MaintenanceCommands, QuillonGridsThatCannotBeBuiltAreRefusedAndNothingIsSent)
{
    struct Case {
        const char* name;
        std::function<int(COBSDKInternal&)> send;
    };
    const std::vector<Case> cases = {
        {"negative product", [](COBSDKInternal& c) { return c.SetBoardQuillonCalibrationPoints(1, -2, 3, kPoints); }},
        {"both negative, though the product is not",
         [](COBSDKInternal& c) { return c.SetBoardQuillonCalibrationPoints(1, -1, -1, kPoints); }},
        {"points missing", [](COBSDKInternal& c) { return c.SetBoardQuillonCalibrationPoints(1, 1, 1, nullptr); }},
        {"too large for a message",
         [](COBSDKInternal& c) { return c.SetBoardQuillonCalibrationPoints(1, 65536, 65536, kPoints); }},
        {"registration negative",
         [](COBSDKInternal& c) { return c.SetBoardQuillonCameraRegistrationVector(1, 0, 2, -1, kColumns); }},
        {"registration missing",
         [](COBSDKInternal& c) { return c.SetBoardQuillonCameraRegistrationVector(1, 0, 1, 2, nullptr); }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(-6, c.send(*core)) << c.name;
    // A marker after them arrives first.
    EXPECT_EQ(0, core->ClearLogFile());
    const auto messages = service.WaitForMessages(1, kWait);
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ(241, messages[0].id);
}

TEST(MaintenanceCommandsUnconnected, AnswerNotConnectedAndSendNothing)
{
    FakeBoardService service(false);
    COBSDKInternal core(2);
    ASSERT_FALSE(core.IsConnected());
    EXPECT_EQ(-3, core.KestroFWFlashW(1, As<KESTRO_TARGET>(0), As<KESTRO_FW_SECTOR>(0), true, L"fw.bin"));
    EXPECT_EQ(-3, core.SetBoardQuillonCalibrationPoints(1, 2, 3, kPoints));
    // Checked before the counts.
    EXPECT_EQ(-3, core.SetBoardQuillonCameraRegistrationVector(1, 0, -1, 2, nullptr));
    EXPECT_EQ(-3, core.SetTraceFlags(1));
    EXPECT_EQ(-3, core.FendraSetValue(As<_OBSDK_FENDRA_SET_TYPE>(1), 1, 1));
    // Handed on anyway; the unconnected connection drops it.
    core.FendraQueryPresence(1);
    COBSDKWnd window(0x53);
    core.AttachHWND(window, false);

    ASSERT_TRUE(service.Start());
    ASSERT_TRUE(service.WaitForRegistrations(1, kWait));
    ASSERT_TRUE(WaitUntil([&] { return core.QueuedMessageCount() == 1; }));

    core.ProcessData(-1);
    const auto messages = service.WaitForMessages(2, kWait);
    for (const FakeBoardService::Message& message : messages) {
        EXPECT_NE(60, message.id);
        EXPECT_NE(131, message.id);
        EXPECT_NE(290, message.id);
    }
}
