// What the service's reports on board settings, device diagnostics and board
// tests become: handler calls of the right kind, in order, with the values
// narrowed where the handlers take bytes or flags.
#include "BoardServiceTestSupport.h"
#include "BoardSettingsMessage.h"
#include "BufMessage.h"
#include "EmptyMessage.h"
#include "IntMessage.h"
#include "MessageBuffer.h"
#include "OBSDK2BoardSettingsEventHandler.h"
#include "OBSDK2DiagEventHandler.h"
#include "OBSDK2TestEventHandler.h"
#include "OBSDK3BoardSettingsEventHandler.h"
#include "OBSDK3DiagEventHandler.h"
#include "OBSDK3TestEventHandler.h"
#include "OBSDKInternal.h"
#include "StringMessage.h"
#include "VariableData.h"
#include "VariableDataMessages.h"
#include "VariableIntMessage.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace BoardServiceTest;

namespace {


// The calls the rows below reach, for either version's interfaces.
template <class Settings, class Diag, class Test> class Recorder : public Settings, public Diag, public Test
{
public:
    Recorder(Calls& log, std::string tag) : log(log), tag(std::move(tag)) {}
    void Add(const std::string& name, std::initializer_list<long long> values)
    {
        log.push_back(tag + "." + name + "(" + Join(values) + ")");
    }

    void OnKestroCalibrateGotoNextPt(int a) override { Add("NextPt", {a}); }
    void OnCalibrateTargetColorChange(int a, int b) override { Add("TargetColor", {a, b}); }
    void OnOBSDK3CameraSupportMode(int a, bool on) override { Add("SupportMode", {a, on}); }
    void OnNWCalibrationStatus(int a, int b, int c) override { Add("NWStatus", {a, b, c}); }
    void OnErrorLogChanged() override { Add("ErrorLog", {}); }
    void OnUpdateBatteryStatus(int a, int b) override { Add("Battery", {a, b}); }
    void OnRightClickBubble(int a, int b) override { Add("RightClick", {a, b}); }
    void OnPenTrayExists(int a, bool exists) override { Add("PenTray", {a, exists}); }
    void OnBubbleNotification(int a, _OBSDK_BUBBLE_NOTIFICATION_TYPE type, int b, int c) override
    {
        Add("Bubble", {a, type, b, c});
    }
    void OnQuillonBatteryStatus(int a, int b, int c) override { Add("Quillon", {a, b, c}); }

    void OnKestroFWFlashResult(bool ok) override { Add("FlashResult", {ok}); }
    void OnRowDelay(int a, int b, int c) override { Add("RowDelay", {a, b, c}); }
    void OnAtodGain(int a, unsigned char b, unsigned char c, unsigned char d) override { Add("Gain", {a, b, c, d}); }
    void OnKestroFWVersions(int a, int b, unsigned char c, int d, int e) override
    {
        Add("KVersions", {a, b, c, d, e});
    }
    void OnKestroFWUpgradeInfo(int a, unsigned char b, int c, int d) override { Add("Upgrade", {a, b, c, d}); }
    void OnFendraFWChecksums(int a, unsigned char b, int c) override { Add("FChecksums", {a, b, c}); }
    void OnFendraFlashPercentage(int percent) override { Add("FPercent", {percent}); }
    void OnDeviceCheckUpgrade(int a, int b) override { Add("DeviceUpgrade", {a, b}); }

    void OnBoardTest(int a, int b) override { Add("Test", {a, b}); }

    void OnBringUpAcetateOnBoardOrTile(bool flag, int board, int tile) override
    {
        Add("AcetateOnTile", {flag, board, tile});
    }
    void OnBoardMute(int board, bool mute) override { Add("Mute", {board, mute}); }
    void OnNWCalibrationPointQuery(int a, int b, int c, float f1, float f2) override
    {
        Add("PointQuery", {a, b, c, static_cast<long long>(f1 * 4), static_cast<long long>(f2 * 4)});
    }
    void OnGetHardwareParameter(int board, int parameter, double value) override
    {
        Add("Parameter", {board, parameter, static_cast<long long>(value * 4)});
    }
    void OnGetIntHardwareParameter(int board, int parameter, int value) override
    {
        Add("IntParameter", {board, parameter, value});
    }
    void OnKestroViewData(unsigned char* bytes, int length, unsigned char c1, unsigned char c2) override
    {
        Add("View", {length, length > 0 ? bytes[length - 1] : -1, c1, c2});
    }
    void OnKestroFWFlashWizardFileNameW(wchar_t* text) override { AddText("FileW", {}, Narrow(text)); }
    void OnKestroFWFlashWizardFileNameA(char* text) override { AddText("FileA", {}, text ? text : "null"); }
    void OnKestroSerialNumsW(int first, int second, wchar_t* text, int size) override
    {
        AddText("SerialW", {first, second, size}, Narrow(text));
    }
    void OnKestroSerialNumsA(int first, int second, char* text, int size) override
    {
        AddText("SerialA", {first, second, size}, text);
    }
    void OnDeviceHardwareVersionA(int first, int second, char* text) override
    {
        AddText("HardwareA", {first, second}, text);
    }
    void OnDeviceHardwareVersionW(int first, int second, wchar_t* text) override
    {
        AddText("HardwareW", {first, second}, Narrow(text));
    }
    void OnFirmwareChecksumsW(int a, int b, unsigned char c, wchar_t* text) override
    {
        AddText("ChecksumsW", {a, b, c}, Narrow(text));
    }
    void OnFirmwareChecksumsA(int a, int b, unsigned char c, char* text) override
    {
        AddText("ChecksumsA", {a, b, c}, text);
    }
    static std::string Narrow(const wchar_t* text)
    {
        std::string narrow;
        for (; text && *text; ++text)
            narrow.push_back(static_cast<char>(*text));
        return text ? narrow : "null";
    }
    void AddText(const std::string& name, std::initializer_list<long long> values, const std::string& text)
    {
        log.push_back(tag + "." + name + "(" + Join(values) + (values.size() ? "," : "") + text + ")");
    }
    void OnKestroCalibrationData(unsigned char* bytes, int length) override
    {
        Add("CalibrationData", {length, length > 0 ? bytes[0] : -1});
    }

    Calls& log;
    std::string tag;
};

class Recorder2 : public Recorder<COBSDK2BoardSettingsEventHandler, COBSDK2DiagEventHandler, COBSDK2TestEventHandler>
{
public:
    using Recorder::Recorder;
    void OnBringUpAcetate(bool flag, int board) override { Add("Acetate", {flag, board}); }
    void OnWendraMute(int board, bool mute) override { Add("WendraMute", {board, mute}); }
    void OnDeviceHardwareVersion(int first, char* text, int length) override
    {
        AddText("Hardware", {first, length}, text);
    }
};
using Recorder3 = Recorder<COBSDK3BoardSettingsEventHandler, COBSDK3DiagEventHandler, COBSDK3TestEventHandler>;

CSmartPointer<MessageBufferIntf> BufferOf(MessageIntf* message)
{
    CSmartPointer<MessageBufferIntf> buffer;
    message->Serialize(&buffer);
    return buffer;
}

using Make = std::function<void(CSmartPointer<MessageIntf>*)>;

struct EventCase {
    const char* name;
    Make make;
    Calls calls;
};

template <typename... Ints> Make VariableInts(int32_t id, int count, Ints... values)
{
    return [=](CSmartPointer<MessageIntf>* out) { CVariableIntMessage::Create(out, id, count, values...); };
}

Make OneInt(int32_t id, int value)
{
    return [=](CSmartPointer<MessageIntf>* out) { CIntMessage::Create(out, id, value); };
}

Make TwoInts(int32_t id, int first, int second)
{
    return [=](CSmartPointer<MessageIntf>* out) { C2IntMessage::Create(out, id, first, second); };
}

Make ThreeInts(int32_t id, int first, int second, int third)
{
    return [=](CSmartPointer<MessageIntf>* out) { C3IntMessage::Create(out, id, first, second, third); };
}

// A core without a service with a version-2 handler of every kind and two
// version-3 handlers of every kind.
class DeviceEvents : public ::testing::Test
{
protected:
    DeviceEvents() : core(2), v2(log, "v2"), first(log, "v3a"), second(log, "v3b")
    {
        core.SetOBSDK2BoardSettingsEventHandler(&v2);
        core.SetOBSDK2DiagEventHandler(&v2);
        core.SetOBSDK2TestEventHandler(&v2);
        for (Recorder3* handler : {&first, &second}) {
            core.AddOBSDK3BoardSettingsEventHandler(handler);
            core.AddOBSDK3DiagEventHandler(handler);
            core.AddOBSDK3TestEventHandler(handler);
        }
    }
    Calls Deliver(const Make& make)
    {
        CSmartPointer<MessageIntf> message;
        make(&message);
        log.clear();
        core.QueueData(BufferOf(message));
        core.ProcessData(-1);
        return log;
    }

    COBSDKInternal core;
    Calls log;
    Recorder2 v2;
    Recorder3 first;
    Recorder3 second;
};

Calls ToEach(const std::string& call)
{
    return {"v2." + call, "v3a." + call, "v3b." + call};
}

} // namespace

TEST_F(DeviceEvents, EachReportReachesTheHandlersOfItsKindWithItsValues)
{
    const std::vector<EventCase> cases = {
        {"next calibration point", OneInt(104, 5), ToEach("NextPt(5)")},
        {"target colour", TwoInts(314, 1, 0xFF00), ToEach("TargetColor(1,65280)")},
        {"camera support mode is a flag", TwoInts(112, 2, 7), ToEach("SupportMode(2,1)")},
        {"calibration status", VariableInts(312, 3, 1, 2, 3), ToEach("NWStatus(1,2,3)")},
        {"error log", [](CSmartPointer<MessageIntf>* out) { CEmptyMessage::Create(out, 79); }, ToEach("ErrorLog()")},
        {"battery", TwoInts(163, 1, 80), ToEach("Battery(1,80)")},
        {"right click bubble", VariableInts(183, 2, 4, 5), ToEach("RightClick(4,5)")},
        {"pen tray gone", VariableInts(261, 2, 1, 0), ToEach("PenTray(1,0)")},
        {"bubble", VariableInts(269, 4, 1, 2, 3, 4), ToEach("Bubble(1,2,3,4)")},
        {"Quillon battery", VariableInts(279, 3, 1, 50, 0), ToEach("Quillon(1,50,0)")},
        {"flash result",
         [](CSmartPointer<MessageIntf>* out) { CBooleanMessage::Create(out, 63, true); }, ToEach("FlashResult(1)")},
        {"row delay", ThreeInts(72, 1, -2, 3), ToEach("RowDelay(1,-2,3)")},
        {"gain keeps the low bytes", VariableInts(76, 4, 1, 0x1FF, 0x80, -1), ToEach("Gain(1,255,128,255)")},
        {"Kestro versions, third a byte", VariableInts(83, 5, 1, 2, 0x1FF, 4, 5), ToEach("KVersions(1,2,255,4,5)")},
        {"upgrade info, second a byte", VariableInts(87, 4, 1, 0x102, 3, 4), ToEach("Upgrade(1,2,3,4)")},
        {"Fendra checksums", ThreeInts(91, 1, 0x2AB, 3), ToEach("FChecksums(1,171,3)")},
        {"Fendra flash percentage", OneInt(135, 40), ToEach("FPercent(40)")},
        {"device upgrade", TwoInts(138, 6, 7), ToEach("DeviceUpgrade(6,7)")},
        {"board test", TwoInts(143, 8, 9), ToEach("Test(8,9)")},
        // Reports that do not read deliver nothing.
        {"too few ints", VariableInts(269, 3, 1, 2, 3), {}},
        {"nothing where an int should be", [](CSmartPointer<MessageIntf>* out) { CEmptyMessage::Create(out, 135); },
         {}},
    };
    for (const EventCase& event : cases)
        EXPECT_EQ(event.calls, Deliver(event.make)) << event.name;
}

TEST_F(DeviceEvents, AKindWithoutHandlersIsANoOp)
{
    core.SetOBSDK2DiagEventHandler(nullptr);
    EXPECT_EQ((Calls{"v3a.RowDelay(1,2,3)", "v3b.RowDelay(1,2,3)"}), Deliver(ThreeInts(72, 1, 2, 3)));
    core.SetOBSDK2TestEventHandler(nullptr);
    core.RemoveOBSDK3TestEventHandler(&first);
    core.RemoveOBSDK3TestEventHandler(&second);
    EXPECT_EQ(Calls{}, Deliver(TwoInts(143, 1, 2)));
}

TEST_F(DeviceEvents, PackedLookedUpListedAndBlockReportsReachTheirHandlers)
{
    const unsigned char bytes[3] = {7, 8, 9};
    const std::vector<EventCase> cases = {
        {"acetate board and tile",
         [](CSmartPointer<MessageIntf>* out) { C1i1bMessage::Create(out, 117, 0x0302, true); },
         {"v2.Acetate(1,2)", "v2.AcetateOnTile(1,2,3)", "v3a.AcetateOnTile(1,2,3)", "v3b.AcetateOnTile(1,2,3)"}},
        {"mute of a board the service does not know", VariableInts(256, 2, 4, 1), ToEach("Mute(4,1)")},
        {"calibration point",
         [](CSmartPointer<MessageIntf>* out) {
             const CVariableData data = CVariableData::Make(int32_t(1), int32_t(2), int32_t(3), 0.5f, 1.25f);
             CVariableDataAsyncMessage::Create(out, 313, &data);
         },
         ToEach("PointQuery(1,2,3,2,5)")},
        {"hardware parameter",
         [](CSmartPointer<MessageIntf>* out) {
             const CVariableData data = CVariableData::Make(int32_t(2), int32_t(5), 2.5);
             CVariableDataAsyncMessage::Create(out, 264, &data);
         },
         ToEach("Parameter(2,5,10)")},
        {"hardware parameter whose value is no double",
         [](CSmartPointer<MessageIntf>* out) {
             const CVariableData data = CVariableData::Make(int32_t(2), int32_t(5), int32_t(9));
             CVariableDataAsyncMessage::Create(out, 264, &data);
         },
         ToEach("Parameter(2,5,0)")},
        {"int hardware parameter",
         [](CSmartPointer<MessageIntf>* out) {
             const CVariableData data = CVariableData::Make(int32_t(2), int32_t(5), int32_t(-7));
             CVariableDataAsyncMessage::Create(out, 315, &data);
         },
         ToEach("IntParameter(2,5,-7)")},
        {"camera view",
         [&](CSmartPointer<MessageIntf>* out) { CBuf2UCMessage::Create(out, 69, bytes, 3, 0xAA, 0xBB); },
         ToEach("View(3,9,170,187)")},
        {"camera view, empty",
         [](CSmartPointer<MessageIntf>* out) { CBuf2UCMessage::Create(out, 69, nullptr, 0, 1, 2); },
         ToEach("View(0,-1,0,0)")},
        {"calibration data",
         [&](CSmartPointer<MessageIntf>* out) { CBuf2UCMessage::Create(out, 126, bytes, 3, 1, 2); },
         ToEach("CalibrationData(3,7)")},
    };
    for (const EventCase& event : cases)
        EXPECT_EQ(event.calls, Deliver(event.make)) << event.name;
}

TEST_F(DeviceEvents, TextReportsGoWideThenNarrowCutToTheirBuffers)
{
    const std::string serial(40, 'S');
    const std::vector<EventCase> cases = {
        {"wizard file name",
         [](CSmartPointer<MessageIntf>* out) { CStringMessage::CreateW(out, 113, L"fw.bin"); },
         {"v2.FileW(fw.bin)", "v3a.FileW(fw.bin)", "v3b.FileW(fw.bin)", "v2.FileA(fw.bin)", "v3a.FileA(fw.bin)",
          "v3b.FileA(fw.bin)"}},
        {"serial numbers swap the two ints and cut the text to 29",
         [&](CSmartPointer<MessageIntf>* out) { C2i1bStringMessage::CreateA(out, 81, 1, 2, 3, true, serial.c_str()); },
         {"v2.SerialW(2,1,120," + serial.substr(0, 29) + ")", "v3a.SerialW(2,1,120," + serial.substr(0, 29) + ")",
          "v3b.SerialW(2,1,120," + serial.substr(0, 29) + ")", "v2.SerialA(2,1,30," + serial.substr(0, 29) + ")",
          "v3a.SerialA(2,1,30," + serial.substr(0, 29) + ")", "v3b.SerialA(2,1,30," + serial.substr(0, 29) + ")"}},
        {"hardware version three times to version 2, twice to each version 3",
         [](CSmartPointer<MessageIntf>* out) { C2i1bStringMessage::CreateW(out, 147, 5, 6, 7, false, L"rev C"); },
         {"v2.Hardware(5,5,rev C)", "v2.HardwareA(6,5,rev C)", "v2.HardwareW(6,5,rev C)", "v3a.HardwareA(6,5,rev C)",
          "v3b.HardwareA(6,5,rev C)", "v3a.HardwareW(6,5,rev C)", "v3b.HardwareW(6,5,rev C)"}},
        {"checksums with a text",
         [](CSmartPointer<MessageIntf>* out) {
             const CVariableData data = CVariableData::Make(int32_t(1), int32_t(2), int32_t(0x1AB), L"ab12");
             CVariableDataAsyncMessage::Create(out, 303, &data);
         },
         {"v2.ChecksumsW(1,2,171,ab12)", "v3a.ChecksumsW(1,2,171,ab12)", "v3b.ChecksumsW(1,2,171,ab12)",
          "v2.ChecksumsA(1,2,171,ab12)", "v3a.ChecksumsA(1,2,171,ab12)", "v3b.ChecksumsA(1,2,171,ab12)"}},
        {"checksums without a text",
         [](CSmartPointer<MessageIntf>* out) {
             const CVariableData data = CVariableData::Make(int32_t(1), int32_t(2), int32_t(3), int32_t(4));
             CVariableDataAsyncMessage::Create(out, 303, &data);
         },
         {}},
    };
    for (const EventCase& event : cases)
        EXPECT_EQ(event.calls, Deliver(event.make)) << event.name;
}

TEST_F(DeviceEvents, AMuteOfAWendraBoardGoesFirstAsWendraToVersionTwoOnly)
{
    tagOBSDK_BOARD_SETTINGS record{};
    record.boardNumber = 3;
    record.modelNumber = 70;
    const OBSDKBoardSettingsList boards = {record};
    Deliver([&](CSmartPointer<MessageIntf>* out) { CBoardSettingsMessage::Create(out, 15, &boards); });
    EXPECT_EQ((Calls{"v2.WendraMute(3,1)", "v2.Mute(3,1)", "v3a.Mute(3,1)", "v3b.Mute(3,1)"}),
              Deliver(VariableInts(256, 2, 3, 1)));
    // Another board of the list is no Wendra board.
    EXPECT_EQ(ToEach("Mute(4,0)"), Deliver(VariableInts(256, 2, 4, 0)));
}
