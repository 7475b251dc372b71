// The capture tool's additional requests to the board service.
#include "CaptureOBSDKInternal.h"

#include "EmptyMessage.h"
#include "IntArrayResponseMessage.h"
#include "IntMessage.h"
#include "VariableData.h"
#include "VariableDataMessages.h"
#include "VariableIntMessage.h"

namespace capture
{

int COBSDKInternal::SetApplicationSetting(_OBSDK_APP_SETTING setting, int value)
{
    if (setting >= 0 && setting < CACHED_APP_SETTINGS)
    {
        m_appSettings[setting].set = true;
        m_appSettings[setting].value = value;
    }
    return SetApplicationSettingInternal(setting, value);
}

int COBSDKInternal::SetApplicationSettingInternal(_OBSDK_APP_SETTING setting, int value)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CVariableIntMessage::Create(out, OBSDK_MSG_SET_APPLICATION_SETTING, 2, static_cast<int>(setting), value);
    });
}

int COBSDKInternal::BoardStartProximityData(int board)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) { CLongMessage::Create(out, OBSDK_MSG_START_PROXIMITY_DATA, board); });
}

int COBSDKInternal::BoardStopProximityData(int board)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) { CLongMessage::Create(out, OBSDK_MSG_STOP_PROXIMITY_DATA, board); });
}

int COBSDKInternal::SetMute(int board, _OBSDK_MUTE_DEVICE device, bool mute)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CVariableIntMessage::Create(out, OBSDK_MSG_SET_MUTE, 3, board, static_cast<int>(device), mute ? 1 : 0);
    });
}

int COBSDKInternal::SetVolume(int board, _OBSDK_VOLUME_DEVICE device, float volume)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        const CVariableData data = CVariableData::Make(int32_t(board), int32_t(device), volume);
        CVariableDataAsyncMessage::Create(out, OBSDK_MSG_SET_VOLUME, &data);
    });
}

int COBSDKInternal::SendVolumeMuteEvents(bool on)
{
    m_volumeMuteEvents = on;
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CIntMessage::Create(out, OBSDK_MSG_SEND_VOLUME_MUTE_EVENTS, on ? 1 : 0);
    });
}

int COBSDKInternal::SetCalligraphicInkDefault(bool on)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CIntMessage::Create(out, OBSDK_MSG_SET_CALLIGRAPHIC_INK_DEFAULT, on ? 1 : 0);
    });
}

int COBSDKInternal::GetCalligraphicInkDefault(bool& on)
{
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    CSmartPointer<MessageIntf> request;
    CEmptyRequestMessage::Create(&request, OBSDK_MSG_GET_CALLIGRAPHIC_INK_DEFAULT,
                                 OBSDK_MSG_GET_CALLIGRAPHIC_INK_DEFAULT_REPLY);
    CSmartPointer<CVariableIntResponseMessage> response;
    CVariableIntResponseMessage::Create(&response, OBSDK_MSG_GET_CALLIGRAPHIC_INK_DEFAULT_REPLY, 0, 1);
    const int result = Ask(request, response);
    if (result == OBSDK_RESULT_OK)
        on = response->Values()[0] > 0;
    return result;
}

int COBSDKInternal::GetMyAppId(int& id)
{
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    CSmartPointer<MessageIntf> request;
    CEmptyRequestMessage::Create(&request, OBSDK_MSG_GET_MY_APP_ID, OBSDK_MSG_GET_MY_APP_ID_REPLY);
    CSmartPointer<CVariableIntResponseMessage> response;
    CVariableIntResponseMessage::Create(&response, OBSDK_MSG_GET_MY_APP_ID_REPLY, 0, 1);
    const int result = Ask(request, response);
    if (result == OBSDK_RESULT_OK)
        id = response->Values()[0];
    return result;
}

int COBSDKInternal::GetAttachedWndListEx(_OBSDK_WND_LIST_EX** windows, int& count)
{
    return AskAttachedWindows(OBSDK_MSG_GET_ATTACHED_WND_LIST_EX, 2, windows, count);
}

int COBSDKInternal::GetAttachedWndListEx2(_OBSDK_WND_LIST_EX** windows, int& count)
{
    return AskAttachedWindows(OBSDK_MSG_GET_ATTACHED_WND_LIST_EX2, 3, windows, count);
}

int COBSDKInternal::AskAttachedWindows(int32_t requestId, int stride, _OBSDK_WND_LIST_EX** windows, int& count)
{
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    const int32_t replyId = requestId + 1;
    CSmartPointer<MessageIntf> request;
    CEmptyRequestMessage::Create(&request, requestId, replyId);
    CSmartPointer<CIntArrayResponseMessage> response;
    CIntArrayResponseMessage::Create(&response, replyId, 0);
    const int result = Ask(request, response);
    if (result != OBSDK_RESULT_OK)
        return result;

    m_attachedWindowsEx.reset();
    const std::vector<int32_t>& values = response->Values();
    // What is left over after the last whole group is ignored.
    const int entries = static_cast<int>(values.size()) / stride;
    if (entries > 0)
    {
        m_attachedWindowsEx.reset(new _OBSDK_WND_LIST_EX[entries]);
        for (int index = 0; index < entries; ++index)
        {
            _OBSDK_WND_LIST_EX& entry = m_attachedWindowsEx[index];
            const size_t first = static_cast<size_t>(index) * static_cast<size_t>(stride);
            entry.window.SetWindow(static_cast<uint32_t>(values[first]));
            entry.value1 = values[first + 1];
            // The pair form has no second value: it stays 0.
            entry.value2 = stride > 2 ? values[first + 2] : 0;
        }
    }
    if (windows)
        *windows = m_attachedWindowsEx.get();
    count = entries;
    return OBSDK_RESULT_OK;
}

} // namespace capture
