// What the service's unasked messages become: handler calls, in order, and
// the stores of tools, tool texts and boards. Messages are queued on a core
// without a service and drained as the application would.
#include "BoardServiceTestSupport.h"
#include "BoardSettingsMessage.h"
#include "BufMessage.h"
#include "EmptyMessage.h"
#include "IntMessage.h"
#include "MessageBuffer.h"
#include "MulitPointContactMessage.h"
#include "OBSDK2.h"
#include "OBSDK2Advanced.h"
#include "OBSDK3.h"
#include "OBSDK3AdvancedEventHandler.h"
#include "OBSDK3DiagEventHandler.h"
#include "OBSDKInternal.h"
#include "StringMessage.h"
#include "VariableDataMessages.h"
#include "VariableIntMessage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace BoardServiceTest;

namespace {


// Every call of every handler kind goes into one log, named by the
// handler's tag, so the order across handlers shows.
class Recorder2 : public COBSDK2EventHandler, public COBSDK2AdvancedEventHandler
{
public:
    Recorder2(Calls& log, COBSDKInternal* core = nullptr) : log(log), core(core) {}
    void Add(const std::string& call) { log.push_back("v2." + call); }

    void OnXYDown(int x, int y, int z, int p) override { Add("OnXYDown(" + Join({x, y, z, p}) + ")" + Dest()); }
    void OnXYMove(int x, int y, int z, int p) override { Add("OnXYMove(" + Join({x, y, z, p}) + ")"); }
    void OnXYUp(int x, int y, int z, int p) override { Add("OnXYUp(" + Join({x, y, z, p}) + ")"); }
    void OnXYHover(int x, int y, int z, int p) override { Add("OnXYHover(" + Join({x, y, z, p}) + ")"); }
    void OnXYNonProjectedDown(int x, int y, int z, int p) override { Add("NPDown(" + Join({x, y, z, p}) + ")"); }
    void OnXYNonProjectedHover(int x, int y, int z, int p) override { Add("NPHover(" + Join({x, y, z, p}) + ")"); }
    void OnXMLAnnotW(wchar_t* xml) override { Add("AnnotW(" + Narrow(xml) + ")"); }
    void OnXMLAnnotA(char* xml) override { Add(std::string("AnnotA(") + (xml ? xml : "null") + ")"); }
    void OnNoTool(int board) override { Add("OnNoTool(" + Join({board}) + ")"); }
    void OnPen(int board) override { Add("OnPen(" + Join({board}) + ")"); }
    void OnCircle(int board) override { Add("OnCircle(" + Join({board}) + ")"); }
    void OnStamp(int board) override { Add("OnStamp(" + Join({board}) + ")"); }
    void OnXMLToolChangeW(int board, wchar_t* xml) override { Add("ToolW(" + Join({board}) + "," + Narrow(xml) + ")"); }
    void OnXMLToolChangeA(int board, char* xml) override
    {
        Add("ToolA(" + Join({board}) + "," + (xml ? xml : "null") + ")");
    }
    void OnPrint(int board) override { Add("OnPrint(" + Join({board}) + ")"); }
    void OnNext(int board) override { Add("OnNext(" + Join({board}) + ")"); }
    void OnClear(int board) override { Add("OnClear(" + Join({board}) + ")"); }
    void OnOBSDKBoardStatusChange() override { Add("Status"); }

    void OnKestroTrackerData(int a, unsigned char b, unsigned char c, unsigned char d) override
    {
        Add("Tracker(" + Join({a, b, c, d}) + ")");
    }
    void OnKestroRawWidthHeight(int a, int b, int c) override { Add("RawWH(" + Join({a, b, c}) + ")"); }
    void OnKestroAspectRatioAndDeltaAngles(double a, double b, double c, double d, double e) override
    {
        Add("Aspect(" + Join({(long long)a, (long long)b, (long long)c, (long long)d, (long long)e}) + ")");
    }
    void OnKestroCameraPositions(int a, float b, float c, float d, float e) override
    {
        Add("Camera(" + Join({a, (long long)b, (long long)c, (long long)d, (long long)e}) + ")");
    }
    void OnXYDownRaw(int x, int y, int z, int p) override { Add("RawDown(" + Join({x, y, z, p}) + ")"); }
    void OnXYHoverRaw(int x, int y, int z, int p) override { Add("RawHover(" + Join({x, y, z, p}) + ")"); }
    void OnRightMouse(int board) override { Add("OnRightMouse(" + Join({board}) + ")"); }
    void OnKeyboard(int board) override { Add("OnKeyboard(" + Join({board}) + ")"); }
    void OnPenTrayButton(OBSDK_BUTTON_ACTION action, int board) override
    {
        Add("Button(" + Join({action, board}) + ")");
    }
    void OnKestroMultiPointerMode(int board, bool on) override { Add("Multi(" + Join({board, on}) + ")"); }
    void OnMouseStateChange(OBSDK_MOUSE_STATE state) override { Add("Mouse(" + Join({state}) + ")"); }
    void OnRawDataFromController(int board, int second, unsigned char* bytes, int length) override
    {
        Add("RawData(" + Join({board, second, length, bytes ? bytes[length - 1] : -1}) + ")");
    }
    void OnMultiPointContact(COBSDKContactList& contacts) override
    {
        Add("Contacts(" + Join({contacts.GetCount()}) + ")");
    }
    void OnGestureDown(int board, COBSDKWnd& window, OBSDK_GESTURE_TYPE type, int a, int b, float c,
                       float d) override
    {
        Add("GestureDown(" + Join({board, window.GetWindow(), type, a, b, (long long)c, (long long)d}) + ")");
    }
    void OnGestureUp(int board, COBSDKWnd& window, OBSDK_GESTURE_TYPE type, int a, int b, float c, float d) override
    {
        Add("GestureUp(" + Join({board, window.GetWindow(), type, a, b, (long long)c, (long long)d}) + ")");
    }
    void OnBoardCapabilities(int board, OBSDK_BOARD_CAPABILITIES kind, int value) override
    {
        Add("Caps(" + Join({board, kind, value}) + ")");
    }

    static std::string Narrow(const wchar_t* text)
    {
        std::string narrow;
        for (; text && *text; ++text)
            narrow += static_cast<char>(*text);
        return text ? narrow : "null";
    }
    // The addressed window as the handler sees it during the call.
    std::string Dest() const
    {
        return core ? "@" + std::to_string(core->GetXYDestinationWnd().GetWindow()) : "";
    }

    Calls& log;
    COBSDKInternal* core;
};

class Recorder3 : public COBSDK3EventHandler, public COBSDK3AdvancedEventHandler, public COBSDK3DiagEventHandler
{
public:
    Recorder3(Calls& log, std::string tag) : log(log), tag(std::move(tag)) {}
    void Add(const std::string& call) { log.push_back(tag + "." + call); }

    void OnXYDown(COBSDKWnd& w, int x, int y, int z, int p) override
    {
        Add("OnXYDown(" + Join({w.GetWindow(), x, y, z, p}) + ")");
    }
    void OnXYHover(COBSDKWnd& w, int x, int y, int z, int p) override
    {
        Add("OnXYHover(" + Join({w.GetWindow(), x, y, z, p}) + ")");
    }
    void OnXYNonProjectedDown(int x, int y, int z, int p) override { Add("NPDown(" + Join({x, y, z, p}) + ")"); }
    void OnXYNonProjectedHover(int x, int y, int z, int p) override { Add("NPHover(" + Join({x, y, z, p}) + ")"); }
    void OnXMLAnnotW(wchar_t* xml) override { Add("AnnotW(" + Recorder2::Narrow(xml) + ")"); }
    void OnXMLAnnotA(char* xml) override { Add(std::string("AnnotA(") + (xml ? xml : "null") + ")"); }
    void OnPen(int board) override { Add("OnPen(" + Join({board}) + ")"); }
    void OnXMLToolChangeW(int board, wchar_t* xml) override
    {
        Add("ToolW(" + Join({board}) + "," + Recorder2::Narrow(xml) + ")");
    }
    void OnXMLToolChangeA(int board, char* xml) override
    {
        Add("ToolA(" + Join({board}) + "," + (xml ? xml : "null") + ")");
    }
    void OnPenTrayButton(OBSDK_BUTTON_ACTION action, int board) override
    {
        Add("Button(" + Join({action, board}) + ")");
    }
    void OnOBSDKBoardStatusChange() override { Add("Status"); }

    void OnKestroTrackerData(int a, int b, int c, int d, int e, int f) override
    {
        Add("Tracker(" + Join({a, b, c, d, e, f}) + ")");
    }
    void OnXYDownRaw(int x, int y, int z, int p) override { Add("RawDown(" + Join({x, y, z, p}) + ")"); }
    void OnMultiPointContact(COBSDKContactList& contacts) override
    {
        Add("Contacts(" + Join({contacts.GetCount()}) + ")");
    }
    void OnGestureDown(int board, COBSDKWnd& window, OBSDK_GESTURE_TYPE type, int a, int b, float c,
                       float d) override
    {
        Add("GestureDown(" + Join({board, window.GetWindow(), type, a, b, (long long)c, (long long)d}) + ")");
    }
    void OnBoardCapabilities(int board, OBSDK_BOARD_CAPABILITIES kind, int value) override
    {
        Add("Caps(" + Join({board, kind, value}) + ")");
    }
    void OnRawDataFromController(int board, int second, unsigned char* bytes, int length) override
    {
        Add("RawData(" + Join({board, second, length, bytes ? bytes[length - 1] : -1}) + ")");
    }

    Calls& log;
    std::string tag;
};

CSmartPointer<MessageBufferIntf> BufferOf(MessageIntf* message)
{
    CSmartPointer<MessageBufferIntf> buffer;
    message->Serialize(&buffer);
    return buffer;
}

template <typename... Ints> CSmartPointer<MessageBufferIntf> IntsMessage(int32_t id, int count, Ints... values)
{
    CSmartPointer<MessageIntf> message;
    CVariableIntMessage::Create(&message, id, count, values...);
    return BufferOf(message);
}

CSmartPointer<MessageBufferIntf> ToolMessage(int board, int type)
{
    CSmartPointer<MessageIntf> message;
    CToolMessage::Create(&message, 11, board, type, 0x00FF00u, 0.5f, 0x0000FFu, 0.25f, 7);
    return BufferOf(message);
}

CSmartPointer<MessageBufferIntf> TwoInts(int32_t id, int first, int second)
{
    CSmartPointer<MessageIntf> message;
    C2IntMessage::Create(&message, id, first, second);
    return BufferOf(message);
}

CSmartPointer<MessageBufferIntf> DataMessage(int32_t id, const CVariableData& data)
{
    CSmartPointer<MessageIntf> message;
    CVariableDataAsyncMessage::Create(&message, id, &data);
    return BufferOf(message);
}

// A core without a service, with a version-2 handler of both kinds and two
// version-3 handlers, whose log shows every call.
class Events : public ::testing::Test
{
protected:
    Events() : core(2), v2(log, &core), first(log, "v3a"), second(log, "v3b")
    {
        core.SetOBSDK2EventHandler(&v2);
        core.SetOBSDK2AdvancedEventHandler(&v2);
        core.AddOBSDK3EventHandler(&first);
        core.AddOBSDK3EventHandler(&second);
        core.AddOBSDK3AdvancedEventHandler(&first);
        core.AddOBSDK3AdvancedEventHandler(&second);
        core.AddOBSDK3DiagEventHandler(&first);
    }
    Calls Deliver(MessageBufferIntf* buffer)
    {
        log.clear();
        core.QueueData(buffer);
        core.ProcessData(-1);
        return log;
    }

    COBSDKInternal core;
    Calls log;
    Recorder2 v2;
    Recorder3 first;
    Recorder3 second;
};

struct EventCase
{
    const char* name;
    std::function<CSmartPointer<MessageBufferIntf>()> message;
    Calls calls;
};

} // namespace

TEST(EventTable, HoldsTheEventHandlersAtTheirIdsAndNothingElse)
{
    COBSDKInternal core(2);
    EXPECT_EQ(317, core.GetJumpTableLength());
    for (int id : {10, 11, 12, 13, 15, 20, 25, 57, 58, 59, 93, 118, 129, 160, 162, 222, 285, 296, 298, 302})
        EXPECT_NE(nullptr, core.GetJumpTableEntry(id)) << id;
    for (int id : {-1, 0, 1, 14, 16, 21, 317, 400})
        EXPECT_EQ(nullptr, core.GetJumpTableEntry(id)) << id;
}

TEST_F(Events, EachMessageReachesTheHandlersItNamesInOrder)
{
    const std::vector<EventCase> cases = {
        {"pen down, primary window", [] { return IntsMessage(10, 5, 100, 200, 3, 0x0102, 1); },
         {"v2.OnXYDown(100,200,3,258)@0"}},
        {"pen move", [] { return IntsMessage(10, 5, 1, 2, 3, 4, 2); }, {"v2.OnXYMove(1,2,3,4)"}},
        {"pen up", [] { return IntsMessage(10, 5, 1, 2, 3, 4, 3); }, {"v2.OnXYUp(1,2,3,4)"}},
        {"id 10 has no hover", [] { return IntsMessage(10, 5, 1, 2, 3, 4, 4); }, {}},
        {"unknown state", [] { return IntsMessage(10, 5, 1, 2, 3, 4, 9); }, {}},
        {"addressed sample down",
         [] { return IntsMessage(118, 6, 5, 6, 7, 8, 1, 77); },
         {"v2.OnXYDown(5,6,7,8)@77", "v3a.OnXYDown(77,5,6,7,8)", "v3b.OnXYDown(77,5,6,7,8)"}},
        {"addressed hover",
         [] { return IntsMessage(118, 6, 5, 6, 7, 8, 4, 77); },
         {"v2.OnXYHover(5,6,7,8)", "v3a.OnXYHover(77,5,6,7,8)", "v3b.OnXYHover(77,5,6,7,8)"}},
        {"addressed sample of five ints", [] { return IntsMessage(118, 5, 5, 6, 7, 8, 1); }, {}},
        {"not projected",
         [] { return IntsMessage(13, 5, -5, 6, 7, 8, 1); },
         {"v2.NPDown(-5,6,7,8)", "v3a.NPDown(-5,6,7,8)", "v3b.NPDown(-5,6,7,8)"}},
        {"not projected hover",
         [] { return IntsMessage(13, 5, 1, 2, 3, 4, 4); },
         {"v2.NPHover(1,2,3,4)", "v3a.NPHover(1,2,3,4)", "v3b.NPHover(1,2,3,4)"}},
        {"raw", [] { return IntsMessage(93, 5, 1, 2, 3, 4, 1); },
         {"v2.RawDown(1,2,3,4)", "v3a.RawDown(1,2,3,4)", "v3b.RawDown(1,2,3,4)"}},
        {"raw hover", [] { return IntsMessage(93, 5, 1, 2, 3, 4, 4); }, {"v2.RawHover(1,2,3,4)"}},
        {"pen tool", [] { return ToolMessage(2, 1); }, {"v2.OnPen(2)", "v3a.OnPen(2)", "v3b.OnPen(2)"}},
        {"circle tool", [] { return ToolMessage(1, 5); }, {"v2.OnCircle(1)"}},
        {"stamp is stored only", [] { return ToolMessage(1, 6); }, {}},
        {"button next",
         [] { return TwoInts(12, 3, 2); },
         {"v2.OnNext(3)", "v2.Button(2,3)", "v3a.Button(2,3)", "v3b.Button(2,3)"}},
        {"button right mouse",
         [] { return TwoInts(12, 3, 5); },
         {"v2.OnRightMouse(3)", "v2.Button(5,3)", "v3a.Button(5,3)", "v3b.Button(5,3)"}},
        {"button 9 only as a button", [] { return TwoInts(12, 1, 9); },
         {"v2.Button(9,1)", "v3a.Button(9,1)", "v3b.Button(9,1)"}},
        {"annotation, wide pass then narrow pass",
         [] {
             CSmartPointer<MessageIntf> message;
             CStringMessage::CreateW(&message, 20, L"<a/>");
             return BufferOf(message);
         },
         {"v2.AnnotW(<a/>)", "v3a.AnnotW(<a/>)", "v3b.AnnotW(<a/>)", "v2.AnnotA(<a/>)", "v3a.AnnotA(<a/>)",
          "v3b.AnnotA(<a/>)"}},
        {"tracker data", [] { return IntsMessage(57, 4, 7, 0xE4, 0x12, 0x34); },
         {"v2.Tracker(7,228,18,52)", "v3a.Tracker(7,0,1,2,3,4660)", "v3b.Tracker(7,0,1,2,3,4660)"}},
        {"raw width and height",
         [] {
             CSmartPointer<MessageIntf> message;
             C3IntMessage::Create(&message, 58, 640, 480, 2);
             return BufferOf(message);
         },
         {"v2.RawWH(640,480,2)"}},
        {"aspect",
         [] {
             CSmartPointer<MessageIntf> message;
             C5DMessage::Create(&message, 59, 1.0, 2.0, 3.0, 4.0, 5.0);
             return BufferOf(message);
         },
         {"v2.Aspect(1,2,3,4,5)"}},
        {"multi-pointer mode", [] { return TwoInts(129, 4, 7); }, {"v2.Multi(4,1)"}},
        {"mouse state",
         [] {
             CSmartPointer<MessageIntf> message;
             CIntMessage::Create(&message, 160, 3);
             return BufferOf(message);
         },
         {"v2.Mouse(3)"}},
        {"capabilities", [] { return IntsMessage(302, 3, 1, 2, 3); },
         {"v2.Caps(1,2,3)", "v3a.Caps(1,2,3)", "v3b.Caps(1,2,3)"}},
        {"raw data to the advanced and the diagnostics handlers",
         [] {
             const unsigned char bytes[] = {1, 2, 9};
             CSmartPointer<MessageIntf> message;
             C2IBufMessage::Create(&message, 162, 4, 5, bytes, 3);
             return BufferOf(message);
         },
         {"v2.RawData(4,5,3,9)", "v3a.RawData(4,5,3,9)"}},
        {"gesture up",
         [] {
             return DataMessage(296, CVariableData::Make(int32_t(2), int32_t(1), uint32_t(55), int32_t(3),
                                                         int32_t(4), int32_t(5), 6.0f, 7.0f));
         },
         {"v2.GestureUp(1,55,3,4,5,6,7)"}},
        {"gesture down",
         [] {
             return DataMessage(296, CVariableData::Make(int32_t(0), int32_t(1), uint32_t(55), int32_t(3),
                                                         int32_t(4), int32_t(5), 6.0f, 7.0f));
         },
         {"v2.GestureDown(1,55,3,4,5,6,7)", "v3a.GestureDown(1,55,3,4,5,6,7)", "v3b.GestureDown(1,55,3,4,5,6,7)"}},
        {"gesture of an unknown phase",
         [] {
             return DataMessage(296, CVariableData::Make(int32_t(3), int32_t(1), uint32_t(55), int32_t(3),
                                                         int32_t(4), int32_t(5), 6.0f, 7.0f));
         },
         {}},
        {"gesture list too short is dropped",
         [] { return DataMessage(296, CVariableData::Make(int32_t(0), int32_t(1))); }, {}},
        {"gesture list of the wrong types is dropped",
         [] {
             return DataMessage(296, CVariableData::Make(int32_t(0), int32_t(1), uint32_t(55), int32_t(3),
                                                         int32_t(4), int32_t(5), 6.0, 7.0));
         },
         {}},
        {"camera positions",
         [] { return DataMessage(298, CVariableData::Make(int32_t(2), 1.0f, 2.0f, 3.0f, 4.0f)); },
         {"v2.Camera(2,1,2,3,4)"}},
        {"a message of another class under an event id", [] { return TwoInts(11, 1, 1); }, {}},
    };
    for (const EventCase& event : cases)
        EXPECT_EQ(event.calls, Deliver(event.message())) << event.name;
    // After an addressed sample the window is forgotten again.
    EXPECT_TRUE(core.GetXYDestinationWnd().IsEmpty());
}

TEST_F(Events, AHandlerGivenAnotherIdChangesNothing)
{
    core.ProcessOnTool(12, ToolMessage(3, 1));
    core.ProcessToolChangeXML(11, ToolMessage(3, 1));
    core.ProcessOnXYToWnd(10, IntsMessage(118, 6, 1, 2, 3, 4, 1, 77));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(0, core.FindOBSDKTool(3).toolType);
    EXPECT_TRUE(core.GetXYDestinationWnd().IsEmpty());
}

TEST_F(Events, AToolMessageUpdatesTheBoardsRecordInPlaceOrAddsOne)
{
    Deliver(ToolMessage(2, 1));
    Deliver(ToolMessage(3, 6));
    const tagOBSDK_TOOL stored = core.FindOBSDKTool(3);
    EXPECT_EQ(6, stored.toolType);
    EXPECT_EQ(7, stored.width);
    EXPECT_EQ(0x00FF00, stored.colour);
    EXPECT_EQ(0x0000FF, stored.fillColour);
    EXPECT_FLOAT_EQ(0.5f, stored.opacity);
    EXPECT_FLOAT_EQ(0.25f, stored.fillOpacity);
    Deliver(ToolMessage(2, 2));
    EXPECT_EQ(2, core.FindOBSDKTool(2).toolType);
    EXPECT_EQ(6, core.FindOBSDKTool(3).toolType);
}

TEST_F(Events, ToolTextIsDeliveredWideThenNarrowAndRecordedOnce)
{
    CSmartPointer<MessageIntf> message;
    C1i1StringMessage::CreateW(&message, 25, 4, L"<pen w=\"3\"/>");
    const Calls calls = Deliver(BufferOf(message));
    EXPECT_EQ((Calls{"v2.ToolW(4,<pen w=\"3\"/>)", "v3a.ToolW(4,<pen w=\"3\"/>)", "v3b.ToolW(4,<pen w=\"3\"/>)",
                     "v2.ToolA(4,<pen w=\"3\"/>)", "v3a.ToolA(4,<pen w=\"3\"/>)", "v3b.ToolA(4,<pen w=\"3\"/>)"}),
              calls);
    EXPECT_STREQ(L"<pen w=\"3\"/>", core.GetXMLToolW(4));
    Deliver(BufferOf(message));
    EXPECT_STREQ("<pen w=\"3\"/>", core.GetXMLToolA(4));
}

TEST_F(Events, ABoardWithoutToolTextGetsNoToolUnderItsLowByte)
{
    EXPECT_STREQ(L"<no_tool />", core.GetXMLToolW(0x105));
    core.AddToolXMLW(5, L"<pen/>");
    EXPECT_STREQ(L"<pen/>", core.GetXMLToolW(0x105));
    EXPECT_STREQ("<pen/>", core.GetXMLToolA(5));
}

TEST_F(Events, BoardStatusReplacesTheBoardsAndTellsEveryHandler)
{
    tagOBSDK_BOARD_SETTINGS record{};
    record.boardNumber = 3;
    record.modelNumber = 77;
    const OBSDKBoardSettingsList list = {record};
    CSmartPointer<MessageIntf> message;
    CBoardSettingsMessage::Create(&message, 15, &list);
    EXPECT_EQ((Calls{"v2.Status", "v3a.Status", "v3b.Status"}), Deliver(BufferOf(message)));
    EXPECT_EQ(77, core.FindOBSDKBoardSettings(3).modelNumber);
    // A list that does not read changes nothing and tells no one.
    EXPECT_EQ(Calls{}, Deliver(TwoInts(15, 1, 2)));
    EXPECT_EQ(77, core.FindOBSDKBoardSettings(3).modelNumber);
}

TEST_F(Events, ContactsComeAsOneListToTheAdvancedHandlers)
{
    COBSDKContactList contacts;
    for (int index = 0; index < 3; ++index)
        contacts.Add(COBSDKContact(COBSDKWnd(10 + index), OBSDK_CONTACT_MOVE, 0, index, 1.0f * index, 2.0f, 0, 0, 0,
                                   0, 0, 0, 0, 0));
    CSmartPointer<MessageIntf> message;
    CMulitPointContactMessage::Create(&message, 285, contacts);
    EXPECT_EQ((Calls{"v2.Contacts(3)", "v3a.Contacts(3)", "v3b.Contacts(3)"}), Deliver(BufferOf(message)));
}

TEST(EventHandlers, AHandlerAddedTwiceIsCalledTwiceAndARemovedOneNotAtAll)
{
    COBSDKInternal core(2);
    Calls log;
    Recorder3 twice(log, "t");
    Recorder3 gone(log, "g");
    core.AddOBSDK3EventHandler(&twice);
    core.AddOBSDK3EventHandler(&gone);
    core.AddOBSDK3EventHandler(&twice);
    core.RemoveOBSDK3EventHandler(&gone);
    core.QueueData(ToolMessage(1, 1));
    core.ProcessData(-1);
    EXPECT_EQ((Calls{"t.OnPen(1)", "t.OnPen(1)"}), log);
}

TEST(XYToWindow, DecodesSixIntsOrLeavesEveryOutputAlone)
{
    COBSDKInternal core(2);
    int x = -1, y = -1, z = -1, pointer = -1, state = -1;
    COBSDKWnd window(9);
    EXPECT_FALSE(core.GetOnXYToWndMessageData(IntsMessage(10, 6, 1, 2, 3, 4, 5, 6), x, y, z, pointer, state, window));
    EXPECT_EQ(-1, x);
    EXPECT_EQ(9u, window.GetWindow());
    EXPECT_TRUE(
        core.GetOnXYToWndMessageData(IntsMessage(118, 6, 1, 2, 3, 4, 5, -2), x, y, z, pointer, state, window));
    EXPECT_EQ(Join({1, 2, 3, 4, 5}), Join({x, y, z, pointer, state}));
    // Window handles travel as 32 bits.
    EXPECT_EQ(0xFFFFFFFEu, window.GetWindow());
    COBSDKWnd focus(4);
    core.GetWindowWithFocus(focus);
    EXPECT_EQ(4u, focus.GetWindow());
    EXPECT_EQ(-4, core.GetWindowWithFocusEx(focus));
}

TEST_F(Events, ContentsThatDoNotFitTheirIdAreDroppedWithoutHarm)
{
    // Every event id, with contents cut short or of stray bytes: a handler
    // may be told only what decodes, never read past the buffer.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<char>(seed >> 16);
    };
    for (int id : {10, 11, 12, 13, 15, 20, 25, 57, 58, 59, 93, 118, 129, 160, 162, 285, 296, 298, 302}) {
        for (size_t length : {size_t(0), size_t(1), size_t(3), size_t(7), size_t(13), size_t(40)}) {
            CSmartPointer<MessageIntf> probe;
            CEmptyMessage::Create(&probe, id);
            CSmartPointer<MessageBufferIntf> typed;
            probe->Serialize(&typed);
            char* header = nullptr;
            uint32_t headerSize = 0;
            typed->GetInternalBuffer(&header, &headerSize);
            std::vector<char> bytes(header, header + headerSize);
            for (size_t index = 0; index < length; ++index)
                bytes.push_back(next());
            CSmartPointer<MessageBufferIntf> buffer;
            CMessageBuffer::Create(&buffer, static_cast<uint32_t>(bytes.size()), nullptr);
            char* target = nullptr;
            buffer->GetInternalBuffer(&target, nullptr);
            std::copy(bytes.begin(), bytes.end(), target);
            Deliver(buffer);
        }
    }
    // A well-formed message still gets through afterwards.
    EXPECT_EQ((Calls{"v2.OnPen(2)", "v3a.OnPen(2)", "v3b.OnPen(2)"}), Deliver(ToolMessage(2, 1)));
}
