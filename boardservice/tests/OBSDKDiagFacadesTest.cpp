// The diagnostics, test and maintenance operations of the facades: what they
// send to the service and what they answer without one.
#include "BoardServiceTestSupport.h"
#include "FakeBoardService.h"
#include "OBSDK2.h"
#include "OBSDK2Advanced.h"
#include "OBSDK2BoardSettings.h"
#include "OBSDK2Diag.h"
#include "OBSDK2Test.h"
#include "OBSDK3.h"
#include "OBSDK3Advanced.h"
#include "OBSDKInternal.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace BoardServiceTest;

namespace {

template <class E> E As(int value)
{
    return static_cast<E>(value);
}

struct Forward {
    const char* name;
    std::function<int()> call;
    int32_t id;
    std::vector<char> content;
};

} // namespace

TEST(DiagFacades, WithoutAServiceEveryOperationAnswersNotConnectedAndValuesAreZero)
{
    COBSDK2 version2(true);
    COBSDK2Diag diag(&version2);
    COBSDK2Test test(&version2);
    COBSDK2BoardSettings settings(&version2);
    COBSDK2Advanced advanced(&version2);
    ASSERT_FALSE(version2.Core()->IsConnected());
    const std::vector<std::pair<const char*, std::function<int()>>> calls = {
        {"camera settings", [&] { return diag.OBGetCameraSettings(1); }},
        {"flash, narrow",
         [&] { return diag.OBKestroFWFlashA(1, As<KESTRO_TARGET>(0), As<KESTRO_FW_SECTOR>(0), true, "f"); }},
        {"trace flags", [&] { return diag.OBSDKSetTraceFlags(3); }},
        {"report file", [&] { return diag.OBSDKPrepareReportFileA("r.txt"); }},
        {"Fendra set", [&] { return diag.OBSDKFendraSetValue(As<_OBSDK_FENDRA_SET_TYPE>(1), 1, 2); }},
        {"raw input", [&] { return diag.OBSendRawInputSP2(1, nullptr, 0, true); }},
        {"test command", [&] { return test.OBSDKBoardTestCommand(1, 2, 3); }},
        {"raw data", [&] { return test.OBSDKSendRawDataToController(1, 2, nullptr, 0); }},
        {"calibration", [&] { return settings.OBSDKStartNWCalibration(1); }},
        {"Quillon points", [&] { return settings.OBSDKSetBoardQuillonCalibrationPoints(1, -1, 2, nullptr); }},
        {"tracker", [&] { return advanced.OBSDKKestroStartTrackerMode(1); }},
    };
    for (const auto& call : calls)
        EXPECT_EQ(-3, call.second()) << call.first;
    EXPECT_EQ(0u, diag.OBSDKGetTraceFlags());
    EXPECT_EQ(0, diag.OBSDKGetEnableUsageMonitor());
    EXPECT_EQ(0, diag.OBSDKFendraGetValue(As<_OBSDK_FENDRA_GET_TYPE>(1), 1));
    // Handed on without a check, and harmless.
    diag.OBSDKFendraQueryPresence(1);
}

TEST(DiagFacades, EachForwardsToTheCommandOfItsName)
{
    FakeBoardService service;
    COBSDK2 version2(true);
    COBSDK2Diag diag(&version2);
    COBSDK2Test test(&version2);
    COBSDK2BoardSettings settings(&version2);
    COBSDK2Advanced advanced(&version2);
    COBSDK3 version3;
    COBSDK3Advanced advanced3(version3);
    ASSERT_TRUE(WaitUntil([&] { return version2.Core()->IsConnected(); }));
    // Only the version-2 core is watched; the other has a connection of its own.
    version2.Core()->GetBoardCount();
    ASSERT_TRUE(WaitUntil([&] { return !service.Messages().empty(); }));

    const _OBSDK_FPOINT point = {0.5f, 2};
    const std::vector<Forward> forwards = {
        {"camera settings", [&] { return diag.OBGetCameraSettings(2); }, 71, Ints({2})},
        {"camera view", [&] { return diag.OBKestroCameraView(2, As<KESTRO_TARGET>(1)); }, 68, Ints({2, 1})},
        {"Fendra query", [&] { return diag.OBSDKFendraQueryValue(As<_OBSDK_FENDRA_QUERY_TYPE>(4), 2); }, 237,
         Ints({4, 2})},
        {"int parameter",
         [&] { return diag.OBSDKSetIntHardwareParameter(2, As<_OBSDK_INT_WRITABLE_HARDWARE_PARAMETER>(3), 7); }, 316,
         Ints({2, 3, 7})},
        {"test command", [&] { return test.OBSDKBoardTestCommand(1, 2, 3); }, 143, Ints({1, 2, 3})},
        {"camera enumeration", [&] { return settings.OBSDKBeginCameraEnumeration(2, 1); }, 106, Ints({2, 1})},
        {"cancel calibration", [&] { return settings.OBSDKCancelNWCalibration(2); }, 306, Ints({2})},
        {"PnP", [&] { return settings.OBSDKDoPnPEnumeration(2); }, 108, Ints({2})},
        {"support mode question", [&] { return settings.OBSDKGetKestro3CameraSupportMode(2); }, 111, Ints({2})},
        {"Quillon battery", [&] { return settings.OBSDKGetQuillonBatteryStatus(2); }, 278, Ints({2})},
        {"back one point", [&] { return settings.OBSDKGoBackOnePointInCameraCalibration(2); }, 102, Ints({2})},
        {"calibration points", [&] { return settings.OBSDKQueryNWCalibrationPoints(2); }, 308, Ints({2})},
        {"calibration status", [&] { return settings.OBSDKQueryNWCalibrationStatus(2); }, 307, Ints({2})},
        {"DIP switches", [&] { return settings.OBSDKReportDIPSwitches(2); }, 109, Ints({2})},
        {"camera raw data", [&] { return settings.OBSDKRequestCameraRawData(2); }, 100, Ints({2})},
        {"Quillon points", [&] { return settings.OBSDKSetBoardQuillonCalibrationPoints(2, 1, 1, &point); }, 290,
         Floats({2, 1, 1, 0.5f, 2})},
        {"support mode", [&] { return settings.OBSDKSetKestro3CameraSupportMode(2, true); }, 110, Ints({2, 1})},
        {"system type", [&] { return settings.OBSDKSetKestroSystemType(2, 5); }, 122, Ints({2, 5})},
        {"start calibration", [&] { return settings.OBSDKStartNWCalibration(2); }, 305, Ints({2})},
        {"stop camera raw data", [&] { return settings.OBSDKStopCameraRawData(2); }, 101, Ints({2})},
        {"tracker start", [&] { return advanced.OBSDKKestroStartTrackerMode(2); }, 55, Ints({2})},
        {"tracker stop", [&] { return advanced.OBSDKKestroStopTrackerMode(2); }, 56, Ints({2})},
    };
    for (const Forward& forward : forwards) {
        service.ClearMessages();
        EXPECT_EQ(0, forward.call()) << forward.name;
        const auto messages = service.WaitForMessages(1, kWait);
        ASSERT_EQ(1u, messages.size()) << forward.name;
        EXPECT_EQ(forward.id, messages[0].id) << forward.name;
        EXPECT_EQ(forward.content, messages[0].content) << forward.name;
    }
    // The version-3 advanced facade sends on its own core's connection.
    ASSERT_TRUE(WaitUntil([&] { return version3.GetOBSDKInternal()->IsConnected(); }));
    service.ClearMessages();
    EXPECT_EQ(0, advanced3.OBSDKKestroStopTrackerMode(4));
    EXPECT_TRUE(WaitUntil([&] {
        for (const FakeBoardService::Message& message : service.Messages())
            if (message.id == 56 && message.content == Ints({4}))
                return true;
        return false;
    }));
}
