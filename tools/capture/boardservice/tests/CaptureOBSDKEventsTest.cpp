// The capture tool's additional incoming messages, dispatched by a core
// without a service to version-2 and version-3 handlers that log each call.
#include "CameraTargetListsMessage.h"
#include "CaptureOBSDKEventHandlers.h"
#include "CaptureOBSDKInternal.h"

#include "BoardServiceTestSupport.h"
#include "IntMessage.h"
#include "VariableDataMessages.h"
#include "VariableIntMessage.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace BoardServiceTest;
using namespace BoardServiceTest::Wire;

// Default stream formatting drops trailing zeros, so 0.75f gives 0.75 and 1.0f would give 1. The
// expected calls below are written in that form.
std::string Real(float value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

// Implements both version-2 handler interfaces in one object and turns each event into a line such
// as v2.Mute(1,2,1). The log is shared with Recorder3, so its order also shows which version was
// called first.
class Recorder2 : public capture::COBSDK2AdvancedEventHandler, public capture::COBSDK2BoardSettingsEventHandler
{
public:
    explicit Recorder2(Calls& log, const std::string& tag = "v2") : log(log), tag(tag) {}
    void Add(const std::string& call) { log.push_back(tag + "." + call); }

    // Each list opens with a semicolon and each target gets its own brackets, so an empty list
    // still shows. A filled list followed by an empty one ends in "];)".
    void OnKestroTrackerDataEx(int board, int count, COBSDKCameraTargetList* lists) override
    {
        std::string text = "TrackerEx(" + Join({board, count});
        for (int list = 0; list < count; ++list) {
            text += ";";
            for (int index = 0; index < lists[list].GetCount(); ++index) {
                COBSDKCameraTarget target;
                lists[list].GetAt(index, target);
                text += "[" + Join({target.First()}) + "," + Real(target.Second()) + "," + Real(target.Third()) + "," +
                        Join({target.Fourth()}) + "]";
            }
        }
        Add(text + ")");
    }
    // Shared by the three gesture events, so they differ only in the name they log. Window and
    // type are logged as plain integers: window 0x1234 appears as 4660.
    void Gesture(const char* name, int board, COBSDKWnd& window, OBSDK_GESTURE_TYPE type, int a, int b, float x,
                 float y, int c, int d, int e, int f)
    {
        Add(std::string(name) + "(" + Join({board, window.GetWindow(), type, a, b}) + "," + Real(x) + "," + Real(y) + "," +
            Join({c, d, e, f}) + ")");
    }
    void OnGestureDownEx(int board, COBSDKWnd& w, OBSDK_GESTURE_TYPE t, int a, int b, float x, float y, int c, int d,
                         int e, int f) override
    {
        Gesture("DownEx", board, w, t, a, b, x, y, c, d, e, f);
    }
    void OnGestureMoveEx(int board, COBSDKWnd& w, OBSDK_GESTURE_TYPE t, int a, int b, float x, float y, int c, int d,
                         int e, int f) override
    {
        Gesture("MoveEx", board, w, t, a, b, x, y, c, d, e, f);
    }
    void OnGestureUpEx(int board, COBSDKWnd& w, OBSDK_GESTURE_TYPE t, int a, int b, float x, float y, int c, int d,
                       int e, int f) override
    {
        Gesture("UpEx", board, w, t, a, b, x, y, c, d, e, f);
    }
    void OnProximityStateChange(int board, OBSDK_PROXIMITY_STATE state) override
    {
        Add("Proximity(" + Join({board, state}) + ")");
    }
    void OnWindowState(_OBSDK_WINDOW_STATE state, COBSDKWnd window, _OBSDK_WND_FLAGS flags, int value) override
    {
        Add("WindowState(" + Join({state, window.GetWindow(), flags, value}) + ")");
    }
    void OnKestroCalibrationError(int board, _OBSDK_CALIBRATION_ERROR error) override
    {
        Add("CalibrationError(" + Join({board, error}) + ")");
    }
    void OnVolume(int board, _OBSDK_VOLUME_DEVICE device, float volume) override
    {
        Add("Volume(" + Join({board, device}) + "," + Real(volume) + ")");
    }
    void OnMute(int board, _OBSDK_MUTE_DEVICE device, bool mute) override
    {
        Add("Mute(" + Join({board, device, mute}) + ")");
    }

    // Held by reference, so the log must outlive the recorder. The fixture declares it ahead of
    // both recorders for that reason.
    Calls& log;
    std::string tag;
};

// Logs only mute and proximity, the two events that the tests expect at version 2 and version 3
// alike.
class Recorder3 : public capture::COBSDK3AdvancedEventHandler, public capture::COBSDK3BoardSettingsEventHandler
{
public:
    explicit Recorder3(Calls& log) : log(log) {}
    void OnMute(int board, _OBSDK_MUTE_DEVICE device, bool mute) override
    {
        log.push_back("v3.Mute(" + Join({board, device, mute}) + ")");
    }
    void OnProximityStateChange(int board, OBSDK_PROXIMITY_STATE state) override
    {
        log.push_back("v3.Proximity(" + Join({board, state}) + ")");
    }
    Calls& log;
};

// An async message of that id whose content is the given bytes.
CSmartPointer<MessageBufferIntf> RawMessage(int32_t id, const std::vector<char>& content)
{
    // The id and the type byte form the header. Putting the bytes together by hand lets a test
    // send counts that disagree with the data behind them.
    std::vector<char> bytes = Ints({id});
    bytes.push_back(char(CMessageConstants::MESSAGE_TYPE_ASYNC));
    bytes.insert(bytes.end(), content.begin(), content.end());
    CSmartPointer<MessageBufferIntf> buffer;
    // The buffer is created with its size but no data, then filled through its internal pointer.
    // The size must therefore cover header and content.
    CMessageBuffer::Create(&buffer, static_cast<uint32_t>(bytes.size()), nullptr);
    char* target = nullptr;
    buffer->GetInternalBuffer(&target, nullptr);
    std::copy(bytes.begin(), bytes.end(), target);
    return buffer;
}

std::vector<char> BytesOf(MessageBufferIntf* buffer)
{
    char* bytes = nullptr;
    uint32_t size = 0;
    buffer->GetInternalBuffer(&bytes, &size);
    return std::vector<char>(bytes, bytes + size);
}

// The state comes first and selects down (0), move (1) or up (2). The other values all differ from
// their neighbours, so two swapped arguments would show in the log.
CSmartPointer<MessageBufferIntf> Gesture(int32_t state)
{
    return DataMessage(325, CVariableData::Make(state, int32_t(4), int32_t(0x1234), int32_t(2), int32_t(5),
                                                int32_t(6), 1.5f, 2.5f, int32_t(7), int32_t(8), int32_t(9),
                                                int32_t(10)));
}

// The message is built by a function when its case runs. Empty calls mean that no handler of
// either version may be reached.
struct EventCase
{
    const char* name;
    std::function<CSmartPointer<MessageBufferIntf>()> message;
    Calls calls;
};

class CaptureEvents : public ::testing::Test
{
protected:
    CaptureEvents() : core(2), v2(log), v3(log)
    {
        core.SetOBSDK2AdvancedEventHandler(&v2);
        core.SetOBSDK2BoardSettingsEventHandler(&v2);
        core.AddOBSDK3AdvancedEventHandler(&v3);
        core.AddOBSDK3BoardSettingsEventHandler(&v3);
    }
    // Clearing the log first limits the result to this one message. The log is returned by value,
    // so the next delivery does not change a result already taken.
    Calls Deliver(MessageBufferIntf* buffer)
    {
        log.clear();
        core.QueueData(buffer);
        core.ProcessData(-1);
        return log;
    }

    // Declared before the core, so it is in place before the core is constructed and until after
    // the core is destroyed.
    LoopbackDiscovery discovery;
    capture::COBSDKInternal core;
    Calls log;
    Recorder2 v2;
    Recorder3 v3;
};

} // namespace

TEST(CaptureEventTable, HoldsIdsUpTo337WithSevenMoreHandlers)
{
    LoopbackDiscovery discovery;
    ::COBSDKInternal plain(2);
    capture::COBSDKInternal core(2);
    // A length of 317 means ids 0 to 316, so all seven ids checked below lie past the plain table
    // and need the longer one.
    EXPECT_EQ(317, plain.GetJumpTableLength());
    EXPECT_EQ(338, core.GetJumpTableLength());
    int handlers = 0;
    for (int id = 0; id < core.GetJumpTableLength(); ++id)
        if (core.GetJumpTableEntry(id))
            ++handlers;
    EXPECT_EQ(83, handlers);
    for (int id : {317, 318, 324, 325, 332, 336, 337})
        EXPECT_NE(nullptr, core.GetJumpTableEntry(id)) << id;
    // 319, 320 and 333 lie inside the table but have no handler; 338 is the first id past its end
    // and must give null rather than read beyond it.
    for (int id : {319, 320, 333, 338})
        EXPECT_EQ(nullptr, core.GetJumpTableEntry(id)) << id;
}

TEST_F(CaptureEvents, EachAdditionalMessageReachesItsEvent)
{
    // Messages made with IntsMessage carry a count before their values: 332 sends 4, then state 2,
    // window 0x5566 (21862), flags 8 and value -1. For 337 any non-zero last value means muted, so
    // 5 is logged as 1.
    const std::vector<EventCase> cases = {
        {"317", [] { return TwoInts(317, 1, 9); }, {"v2.CalibrationError(1,9)"}},
        {"324", [] { return TwoInts(324, 3, 1); }, {"v2.Proximity(3,1)", "v3.Proximity(3,1)"}},
        {"332", [] { return IntsMessage(332, 4, 2, 0x5566, 8, -1); }, {"v2.WindowState(2,21862,8,-1)"}},
        {"336", [] { return DataMessage(336, CVariableData::Make(int32_t(2), int32_t(1), 0.75f)); },
         {"v2.Volume(2,1,0.75)"}},
        {"337 on", [] { return IntsMessage(337, 3, 1, 2, 5); }, {"v2.Mute(1,2,1)", "v3.Mute(1,2,1)"}},
        {"337 off", [] { return IntsMessage(337, 3, 1, 2, 0); }, {"v2.Mute(1,2,0)", "v3.Mute(1,2,0)"}},
        {"325 down", [] { return Gesture(0); }, {"v2.DownEx(4,4660,2,5,6,1.5,2.5,7,8,9,10)"}},
        {"325 move", [] { return Gesture(1); }, {"v2.MoveEx(4,4660,2,5,6,1.5,2.5,7,8,9,10)"}},
        {"325 up", [] { return Gesture(2); }, {"v2.UpEx(4,4660,2,5,6,1.5,2.5,7,8,9,10)"}},
        {"325 other state", [] { return Gesture(3); }, {}},
        {"325 short", [] { return DataMessage(325, CVariableData::Make(int32_t(0), int32_t(4))); }, {}},
        {"317 short", [] { return RawMessage(317, Ints({1})); }, {}},
        {"338", [] { return IntsMessage(338, 3, 1, 2, 5); }, {}},
        {"319 empty entry", [] { return TwoInts(319, 1, 2); }, {}},
    };
    for (const EventCase& c : cases) {
        EXPECT_EQ(c.calls, Deliver(c.message())) << c.name;
        // A message that reaches no handler must still leave the queue, or it would be counted
        // again in the next case.
        EXPECT_EQ(0, core.QueuedMessageCount()) << c.name;
    }
}

TEST_F(CaptureEvents, CameraTargetListsReachTheHandlerWhole)
{
    COBSDKCameraTargetList first;
    COBSDKCameraTarget a(1, 0.5f, 0.25f, 2), b(3, 1.5f, 2.5f, 4);
    first.Add(a);
    first.Add(b);
    COBSDKCameraTargetList empty;
    CSmartPointer<MessageIntf> message;
    CCameraTargetListsMessage::Create(&message, 318, 7, {first, empty});
    EXPECT_EQ(Calls{"v2.TrackerEx(7,2;[1,0.5,0.25,2][3,1.5,2.5,4];)"}, Deliver(BufferOf(message)));

    // The wire form: board, number of lists, then each count and its targets.
    const CSmartPointer<MessageBufferIntf> expected = RawMessage(
        318, Concat({Ints({7, 2, 2, 1, 0x3F000000, 0x3E800000, 2, 3, 0x3FC00000, 0x40200000, 4, 0})}));
    // Floats travel as their 32-bit patterns: 0x3F000000 is 0.5, 0x3E800000 is 0.25, 0x3FC00000 is
    // 1.5 and 0x40200000 is 2.5. The final 0 is the target count of the empty list.
    EXPECT_EQ(BytesOf(expected), BytesOf(BufferOf(message)));
}

TEST_F(CaptureEvents, CountsThatTheBytesCannotHoldDropTheMessage)
{
    const std::vector<char> target = Ints({1, 0x3F000000, 0x3E800000, 2});
    // Negative counts are read as 0 and the event still comes, while counts that are too large
    // suppress it altogether. With two lists announced and one present, not even the complete
    // first list is delivered. 0x10000000 targets of 16 bytes make 2^32 bytes, which wraps to 0 in
    // 32 bits, so a size check that multiplies in 32 bits would miss this case.
    const struct {
        const char* name;
        std::vector<char> content;
        Calls calls;
    } cases[] = {
        {"whole", Concat({Ints({7, 1, 1}), target}), {"v2.TrackerEx(7,1;[1,0.5,0.25,2])"}},
        {"negative list count", Ints({7, -3}), {"v2.TrackerEx(7,0)"}},
        {"negative target count", Ints({7, 1, -1}), {"v2.TrackerEx(7,1;)"}},
        {"lists beyond the bytes", Ints({7, 0x7FFFFFFF, 0}), {}},
        {"targets beyond the bytes", Concat({Ints({7, 1, 2}), target}), {}},
        {"huge target count", Ints({7, 1, 0x10000000}), {}},
        {"second list missing", Concat({Ints({7, 2, 1}), target}), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.calls, Deliver(RawMessage(318, c.content))) << c.name;
}

TEST(CaptureCameraTargetList, CopiesItsTargetsAndAnswersOnlyForItsIndexes)
{
    COBSDKCameraTargetList list;
    COBSDKCameraTarget first(1, 0.5f, 0.25f, 2);
    list.Add(first);
    // Taken between the two additions, so the copy must stay at one target while the list grows to
    // two. The assignment below is tested the same way: the list then gets a third target and the
    // copy keeps two.
    COBSDKCameraTargetList copy(list);
    COBSDKCameraTarget second(3, 1.5f, 2.5f, 4);
    list.Add(second);
    EXPECT_EQ(2, list.GetCount());
    EXPECT_EQ(1, copy.GetCount());
    copy = list;
    list.Add(first);
    EXPECT_EQ(2, copy.GetCount());

    // The nines mark the target as untouched: a failed GetAt must leave them. With two targets,
    // index 2 is the first one out of range.
    COBSDKCameraTarget out(9, 9.0f, 9.0f, 9);
    for (int index : {-1, 2, 100})
        EXPECT_FALSE(copy.GetAt(index, out)) << index;
    EXPECT_EQ(9, out.First());
    ASSERT_TRUE(copy.GetAt(1, out));
    EXPECT_EQ(3, out.First());
    EXPECT_EQ(2.5f, out.Third());
    EXPECT_EQ(4, out.Fourth());
}
