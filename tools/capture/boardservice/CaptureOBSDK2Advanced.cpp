#include "CaptureOBSDK2Advanced.h"

#include "CaptureFacadeCore.h"
#include "CaptureOBSDKInternal.h"

namespace capture
{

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

} // namespace capture
