// The capture tool's additional incoming messages: each is read into its
// class, then handed to the version-2 handler of its group and to every
// version-3 handler, when they have the additional events. A message that
// does not read is dropped.
#include "CaptureOBSDKInternal.h"

#include "CameraTargetListsMessage.h"
#include "CaptureOBSDKEventHandlers.h"
#include "IntMessage.h"
#include "VariableData.h"
#include "VariableDataMessages.h"
#include "VariableIntMessage.h"

namespace capture
{

template <class Call> void COBSDKInternal::ToAdvancedEx(Call call)
{
    if (auto* handler = dynamic_cast<CAdvancedEventsEx*>(GetOBSDK2AdvancedEventHandler()))
        call(*handler);
    for (::COBSDK3AdvancedEventHandler* registered : GetOBSDK3AdvancedEventHandlers())
        if (auto* handler = dynamic_cast<CAdvancedEventsEx*>(registered))
            call(*handler);
}

template <class Call> void COBSDKInternal::ToBoardSettingsEx(Call call)
{
    if (auto* handler = dynamic_cast<CBoardSettingsEventsEx*>(GetOBSDK2BoardSettingsEventHandler()))
        call(*handler);
    for (::COBSDK3BoardSettingsEventHandler* registered : GetOBSDK3BoardSettingsEventHandlers())
        if (auto* handler = dynamic_cast<CBoardSettingsEventsEx*>(registered))
            call(*handler);
}

namespace
{

// The two ints of a message of that id; false when it does not read.
bool ReadTwoInts(int messageId, MessageBufferIntf* message, int& first, int& second)
{
    CSmartPointer<C2IntMessage> decoded;
    C2IntMessage::Create(&decoded, messageId, 0, 0);
    if (!decoded->Deserialize(message))
        return false;
    decoded->Get2IntData(&first, &second);
    return true;
}

// The count ints of a variable-int message of that id.
bool ReadInts(int messageId, MessageBufferIntf* message, int count, std::vector<int32_t>& values)
{
    CSmartPointer<CVariableIntMessage> decoded;
    CVariableIntMessage::Create(&decoded, messageId, count);
    if (!decoded->Deserialize(message))
        return false;
    values = decoded->Values();
    return static_cast<int>(values.size()) == count;
}

bool ReadData(int messageId, MessageBufferIntf* message, CSmartPointer<CVariableDataAsyncMessage>& decoded)
{
    CVariableDataAsyncMessage::Create(&decoded, messageId, nullptr);
    return decoded->Deserialize(message);
}

} // namespace

int COBSDKInternal::ProcessKestroCalibrateError(int messageId, MessageBufferIntf* message)
{
    int board = 0, error = 0;
    if (messageId != OBSDK_MSG_KESTRO_CALIBRATION_ERROR || !ReadTwoInts(messageId, message, board, error))
        return 0;
    ToBoardSettingsEx([&](CBoardSettingsEventsEx& handler) {
        handler.OnKestroCalibrationError(board, static_cast<_OBSDK_CALIBRATION_ERROR>(error));
    });
    return 0;
}

int COBSDKInternal::ProcessKestroTrackerDataEx(int messageId, MessageBufferIntf* message)
{
    if (messageId != OBSDK_MSG_KESTRO_TRACKER_DATA_EX)
        return 0;
    CSmartPointer<CCameraTargetListsMessage> decoded;
    CCameraTargetListsMessage::Create(&decoded, messageId);
    if (!decoded->Deserialize(message))
        return 0;
    // The handlers see a copy that lives for the call only.
    std::vector<COBSDKCameraTargetList> lists = decoded->GetLists();
    const int board = decoded->GetBoard();
    const int count = static_cast<int>(lists.size());
    ToAdvancedEx([&](CAdvancedEventsEx& handler) {
        handler.OnKestroTrackerDataEx(board, count, lists.empty() ? nullptr : lists.data());
    });
    return 0;
}

int COBSDKInternal::ProcessProximityStateChange(int messageId, MessageBufferIntf* message)
{
    int board = 0, state = 0;
    if (messageId != OBSDK_MSG_PROXIMITY_STATE || !ReadTwoInts(messageId, message, board, state))
        return 0;
    ToAdvancedEx([&](CAdvancedEventsEx& handler) {
        handler.OnProximityStateChange(board, static_cast<OBSDK_PROXIMITY_STATE>(state));
    });
    return 0;
}

int COBSDKInternal::ProcessSendGestureExEvent(int messageId, MessageBufferIntf* message)
{
    CSmartPointer<CVariableDataAsyncMessage> decoded;
    if (messageId != OBSDK_MSG_GESTURE_EX || !ReadData(messageId, message, decoded))
        return 0;
    int32_t state = 0, board = 0, type = 0, a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
    uint32_t handle = 0;
    float x = 0, y = 0;
    if (!decoded->GetVariableData()->GetData(&state, &board, &handle, &type, &a, &b, &x, &y, &c, &d, &e, &f))
        return 0;
    using Operation = void (CAdvancedEventsEx::*)(int, COBSDKWnd&, OBSDK_GESTURE_TYPE, int, int, float, float, int,
                                                  int, int, int);
    static const Operation operations[] = {&CAdvancedEventsEx::OnGestureDownEx, &CAdvancedEventsEx::OnGestureMoveEx,
                                           &CAdvancedEventsEx::OnGestureUpEx};
    // Any other state is consumed without a call.
    if (state < 0 || state > 2)
        return 0;
    COBSDKWnd window(handle);
    const auto gesture = static_cast<OBSDK_GESTURE_TYPE>(type);
    ToAdvancedEx([&](CAdvancedEventsEx& handler) {
        (handler.*operations[state])(board, window, gesture, a, b, x, y, c, d, e, f);
    });
    return 0;
}

int COBSDKInternal::ProcessSendWindowState(int messageId, MessageBufferIntf* message)
{
    std::vector<int32_t> values;
    if (messageId != OBSDK_MSG_WINDOW_STATE || !ReadInts(messageId, message, 4, values))
        return 0;
    const COBSDKWnd window(static_cast<uint32_t>(values[1]));
    ToAdvancedEx([&](CAdvancedEventsEx& handler) {
        handler.OnWindowState(static_cast<_OBSDK_WINDOW_STATE>(values[0]), window,
                              static_cast<_OBSDK_WND_FLAGS>(values[2]), values[3]);
    });
    return 0;
}

int COBSDKInternal::ProcessOnVolume(int messageId, MessageBufferIntf* message)
{
    CSmartPointer<CVariableDataAsyncMessage> decoded;
    if (messageId != OBSDK_MSG_VOLUME || !ReadData(messageId, message, decoded))
        return 0;
    int32_t board = 0, device = 0;
    float volume = 0;
    if (!decoded->GetVariableData()->GetData(&board, &device, &volume))
        return 0;
    ToBoardSettingsEx([&](CBoardSettingsEventsEx& handler) {
        handler.OnVolume(board, static_cast<_OBSDK_VOLUME_DEVICE>(device), volume);
    });
    return 0;
}

int COBSDKInternal::ProcessOnMute(int messageId, MessageBufferIntf* message)
{
    std::vector<int32_t> values;
    if (messageId != OBSDK_MSG_MUTE || !ReadInts(messageId, message, 3, values))
        return 0;
    ToBoardSettingsEx([&](CBoardSettingsEventsEx& handler) {
        handler.OnMute(values[0], static_cast<_OBSDK_MUTE_DEVICE>(values[1]), values[2] != 0);
    });
    return 0;
}

} // namespace capture
