// The event handler of the board service's version-3 board-settings
// events: those of version 2 without the acetate report that names no tile
// and the older mute report. Every callback has an empty default.
#pragma once

#include "OBSDKTypes.h"

class COBSDK3BoardSettingsEventHandler
{
public:
    virtual ~COBSDK3BoardSettingsEventHandler();

    virtual void OnKestroCalibrateGotoNextPt(int) {}
    virtual void OnCalibrateTargetColorChange(int, int) {}
    virtual void OnOBSDKCameraEnumerationState(int) {}
    virtual void OnOBSDK3CameraSupportMode(int, bool) {}
    virtual void OnNWCalibrationStarted(int) {}
    virtual void OnNWCalibrationCanceled(int) {}
    virtual void OnNWCalibrationFinished(int) {}
    virtual void OnNWCalibrationStatus(int, int, int) {}
    virtual void OnNWCalibrationPointQuery(int, int, int, float, float) {}
    virtual void OnBringUpAcetateOnBoardOrTile(bool, int, int) {}
    virtual void OnErrorLogChanged() {}
    virtual void OnUpdateBatteryStatus(int, int) {}
    virtual void OnUpdateStylusTipStatus(int, int) {}
    virtual void OnRightClickBubble(int, int) {}
    virtual void OnUpdateSpearStatus(int, int) {}
    virtual void OnBoardMute(int, bool) {}
    virtual void OnPenTrayExists(int, bool) {}
    virtual void OnBubbleNotification(int, _OBSDK_BUBBLE_NOTIFICATION_TYPE, int, int) {}
    virtual void OnQuillonBatteryStatus(int, int, int) {}
};
