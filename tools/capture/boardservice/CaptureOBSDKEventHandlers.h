// The capture tool's event handlers of the board service: the shared
// handlers of each group, with the events that only the capture tool's
// client delivers. Every operation has an empty default.
#pragma once

#include "CaptureOBSDKTypes.h"
#include "OBSDK2Advanced.h"
#include "OBSDK2BoardSettingsEventHandler.h"
#include "OBSDK3AdvancedEventHandler.h"
#include "OBSDK3BoardSettingsEventHandler.h"
#include "OBSDKCameraTargetList.h"

namespace capture
{

// The additional advanced events, for version 2 and version 3 alike.
class CAdvancedEventsEx
{
public:
    virtual ~CAdvancedEventsEx() = default;
    // (board, number of lists, the first list: valid during the call only)
    virtual void OnKestroTrackerDataEx(int, int, COBSDKCameraTargetList*) {}
    // The gesture operations' arguments and four more values.
    virtual void OnGestureDownEx(int, COBSDKWnd&, OBSDK_GESTURE_TYPE, int, int, float, float, int, int, int, int) {}
    virtual void OnGestureMoveEx(int, COBSDKWnd&, OBSDK_GESTURE_TYPE, int, int, float, float, int, int, int, int) {}
    virtual void OnGestureUpEx(int, COBSDKWnd&, OBSDK_GESTURE_TYPE, int, int, float, float, int, int, int, int) {}
    virtual void OnProximityStateChange(int, OBSDK_PROXIMITY_STATE) {}
    virtual void OnWindowState(_OBSDK_WINDOW_STATE, COBSDKWnd, _OBSDK_WND_FLAGS, int) {}
};

// The additional board-settings events, for version 2 and version 3 alike.
class CBoardSettingsEventsEx
{
public:
    virtual ~CBoardSettingsEventsEx() = default;
    virtual void OnKestroCalibrationError(int, _OBSDK_CALIBRATION_ERROR) {}
    virtual void OnVolume(int, _OBSDK_VOLUME_DEVICE, float) {}
    virtual void OnMute(int, _OBSDK_MUTE_DEVICE, bool) {}
};

class COBSDK2AdvancedEventHandler : public ::COBSDK2AdvancedEventHandler, public CAdvancedEventsEx
{
};

class COBSDK2BoardSettingsEventHandler : public ::COBSDK2BoardSettingsEventHandler, public CBoardSettingsEventsEx
{
};

class COBSDK3AdvancedEventHandler : public ::COBSDK3AdvancedEventHandler, public CAdvancedEventsEx
{
};

class COBSDK3BoardSettingsEventHandler : public ::COBSDK3BoardSettingsEventHandler, public CBoardSettingsEventsEx
{
};

} // namespace capture
