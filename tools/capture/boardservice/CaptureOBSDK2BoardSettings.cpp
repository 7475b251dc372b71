#include "CaptureOBSDK2BoardSettings.h"

#include "CaptureFacadeCore.h"
#include "CaptureOBSDKInternal.h"

namespace capture
{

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
