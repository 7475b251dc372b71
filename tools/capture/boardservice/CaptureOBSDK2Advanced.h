// The capture tool's advanced facade of the board service: the shared
// facade on a base facade's core, with the operations that only the
// capture tool's client has. Each forwards to the capture core; on a core
// that is not one they answer -3 and send nothing.
#pragma once

#include "CaptureOBSDKTypes.h"
#include "OBSDK2.h"
#include "OBSDK2Advanced.h"

namespace capture
{

class COBSDKInternal;

class COBSDK2Advanced : public ::COBSDK2Advanced
{
public:
    explicit COBSDK2Advanced(COBSDK2* base);

    int OBSDKSetApplicationSetting(_OBSDK_APP_SETTING setting, int value);
    // The service's id of this application; 0 when the request fails.
    int OBSDKGetMyAppId();
    // The windows with their two values each.
    int OBSDKGetAttachedWndListEx(_OBSDK_WND_LIST_EX** windows, int& count);
    int OBSDKStartProximityData(int board);
    int OBSDKStopProximityData(int board);

private:
    COBSDKInternal* m_captureCore;
};

} // namespace capture
