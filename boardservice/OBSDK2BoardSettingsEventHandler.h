// The event handler of the board service's version-2 board-settings
// events: calibration, camera, acetate, battery, mute and notification
// reports. Every callback has an empty default.
#pragma once

#include "OBSDKTypes.h"

class COBSDK2BoardSettingsEventHandler
{
public:
    virtual ~COBSDK2BoardSettingsEventHandler();

    virtual void OnKestroCalibrateGotoNextPt(int) {}
    virtual void OnCalibrateTargetColorChange(int, int) {}
    virtual void OnOBSDKCameraEnumerationState(int) {}
    virtual void OnOBSDK3CameraSupportMode(int, bool) {}
    virtual void OnNWCalibrationStarted(int) {}
    virtual void OnNWCalibrationCanceled(int) {}
    virtual void OnNWCalibrationFinished(int) {}
    virtual void OnNWCalibrationStatus(int, int, int) {}
    virtual void OnNWCalibrationPointQuery(int, int, int, float, float) {}
    virtual void OnBringUpAcetate(bool, int) {}
    virtual void OnBringUpAcetateOnBoardOrTile(bool, int, int) {}
    virtual void OnErrorLogChanged() {}
    virtual void OnUpdateBatteryStatus(int, int) {}
    virtual void OnUpdateStylusTipStatus(int, int) {}
    virtual void OnRightClickBubble(int, int) {}
    virtual void OnUpdateSpearStatus(int, int) {}
    virtual void OnWendraMute(int, bool) {}
    virtual void OnBoardMute(int, bool) {}
    virtual void OnPenTrayExists(int, bool) {}
    virtual void OnBubbleNotification(int, _OBSDK_BUBBLE_NOTIFICATION_TYPE, int, int) {}
    virtual void OnQuillonBatteryStatus(int, int, int) {}
};
