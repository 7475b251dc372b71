#include "CaptureOBSDK2Advanced.h"

#include "CaptureOBSDKInternal.h"

namespace capture
{

namespace
{

COBSDKInternal* CaptureCoreOf(COBSDK2* base)
{
    return base ? dynamic_cast<COBSDKInternal*>(base->GetOBSDKInternal()) : nullptr;
}

template <class Call> int OnCore(COBSDKInternal* core, Call call)
{
    return core ? call(*core) : OBSDK_RESULT_NOT_CONNECTED;
}

} // namespace

COBSDK2Advanced::COBSDK2Advanced(COBSDK2* base) : ::COBSDK2Advanced(base), m_captureCore(CaptureCoreOf(base))
{
}

int COBSDK2Advanced::OBSDKSetApplicationSetting(_OBSDK_APP_SETTING setting, int value)
{
    return OnCore(m_captureCore, [&](COBSDKInternal& core) { return core.SetApplicationSetting(setting, value); });
}

int COBSDK2Advanced::OBSDKGetMyAppId()
{
    int id = 0;
    if (OnCore(m_captureCore, [&](COBSDKInternal& core) { return core.GetMyAppId(id); }) != OBSDK_RESULT_OK)
        return 0;
    return id;
}

int COBSDK2Advanced::OBSDKGetAttachedWndListEx(_OBSDK_WND_LIST_EX** windows, int& count)
{
    return OnCore(m_captureCore, [&](COBSDKInternal& core) { return core.GetAttachedWndListEx2(windows, count); });
}

int COBSDK2Advanced::OBSDKStartProximityData(int board)
{
    return OnCore(m_captureCore, [&](COBSDKInternal& core) { return core.BoardStartProximityData(board); });
}

int COBSDK2Advanced::OBSDKStopProximityData(int board)
{
    return OnCore(m_captureCore, [&](COBSDKInternal& core) { return core.BoardStopProximityData(board); });
}

COBSDK2BoardSettings::COBSDK2BoardSettings(COBSDK2* base)
    : ::COBSDK2BoardSettings(base), m_captureCore(CaptureCoreOf(base))
{
}

int COBSDK2BoardSettings::OBSDKSetMute(int board, _OBSDK_MUTE_DEVICE device, bool mute)
{
    return OnCore(m_captureCore, [&](COBSDKInternal& core) { return core.SetMute(board, device, mute); });
}

int COBSDK2BoardSettings::OBSDKSetVolume(int board, _OBSDK_VOLUME_DEVICE device, float volume)
{
    return OnCore(m_captureCore, [&](COBSDKInternal& core) { return core.SetVolume(board, device, volume); });
}

int COBSDK2BoardSettings::OBSDKSendVolumeMuteEvents(bool on)
{
    return OnCore(m_captureCore, [&](COBSDKInternal& core) { return core.SendVolumeMuteEvents(on); });
}

int COBSDK2BoardSettings::OBSDKSetCalligraphicInkDefault(bool on)
{
    return OnCore(m_captureCore, [&](COBSDKInternal& core) { return core.SetCalligraphicInkDefault(on); });
}

int COBSDK2BoardSettings::OBSDKGetCalligraphicInkDefault(bool& on)
{
    return OnCore(m_captureCore, [&](COBSDKInternal& core) { return core.GetCalligraphicInkDefault(on); });
}

} // namespace capture
