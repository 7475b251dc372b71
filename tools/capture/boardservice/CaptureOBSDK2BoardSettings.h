// The capture tool's board-settings facade of the board service: the
// shared facade on a base facade's core, with the volume, mute and
// calligraphic-ink operations. Each forwards to the capture core; on a
// core that is not one they answer -3 and send nothing.
#pragma once

#include "CaptureOBSDKTypes.h"
#include "OBSDK2.h"
#include "OBSDK2BoardSettings.h"

namespace capture
{

class COBSDKInternal;

class COBSDK2BoardSettings : public ::COBSDK2BoardSettings
{
public:
    explicit COBSDK2BoardSettings(COBSDK2* base);

    int OBSDKSetMute(int board, _OBSDK_MUTE_DEVICE device, bool mute);
    int OBSDKSetVolume(int board, _OBSDK_VOLUME_DEVICE device, float volume);
    int OBSDKSendVolumeMuteEvents(bool on);
    int OBSDKSetCalligraphicInkDefault(bool on);
    int OBSDKGetCalligraphicInkDefault(bool& on);

private:
    COBSDKInternal* m_captureCore;
};

} // namespace capture
