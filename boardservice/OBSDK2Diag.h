// The version-2 facade of the service's diagnostics: trace and report files,
// usage monitoring, hardware parameters, raw input and device firmware. On a
// base facade's core (borrowed: destroy it before the base), or with no base
// on the shared core, which it holds a reference on.
#pragma once

#include "OBSDKStringT.h"
#include "OBSDKTypes.h"

class COBSDK2;
class COBSDKInternal;
class COBSDK2DiagEventHandler;

class COBSDK2Diag
{
public:
    explicit COBSDK2Diag(COBSDK2* base = nullptr);
    virtual ~COBSDK2Diag();
    COBSDK2Diag(const COBSDK2Diag&) = delete;
    COBSDK2Diag& operator=(const COBSDK2Diag&) = delete;

    void SetEventHandler(COBSDK2DiagEventHandler* handler);
    int OBSDKSetBoardModelNumber(int board, unsigned char model);
    int OBSDKRequestRawData(int board, int value, bool flag);
    int OBSDKGetUsageMetric(_OBSDK_USAGE_METRIC metric, double& value);
    int OBSDKSetToolModeSwitchThreshold(int first, int second, int third);
    int OBSDKQueryHardwareParameter(int board, _OBSDK_QUERY_HARDWARE_PARAMETER parameter);
    int OBSDKSetIntHardwareParameter(int board, _OBSDK_INT_WRITABLE_HARDWARE_PARAMETER parameter, unsigned int value);
    int OBSDKGetIntHardwareParameter(int board, _OBSDK_INT_HARDWARE_PARAMETER parameter);
    int OBSDKSetHardwareParameter(int board, _OBSDK_WRITABLE_HARDWARE_PARAMETER parameter, double value);
    int OBSDKGetHardwareParameter(int board, _OBSDK_HARDWARE_PARAMETER parameter);
    int OBSDKSendUsageMonitorCommand(_OBSDK_USAGE_MONITOR_COMMAND command);
    int OBSDKGetUsageMonitorFileNameA(COBSDKStringT<char>& name);
    int OBSDKGetUsageMonitorFileNameW(COBSDKStringT<wchar_t>& name);
    int OBSDKSetUsageMonitorFileNameA(const char* name);
    int OBSDKSetUsageMonitorFileNameW(const wchar_t* name);
    int OBSDKGetEnableUsageMonitor();
    int OBSDKSetEnableUsageMonitor(int value);
    int OBSDKFendraGetValue(_OBSDK_FENDRA_GET_TYPE type, int board);
    int OBSDKFendraSetValue(_OBSDK_FENDRA_SET_TYPE type, int board, int value);
    int OBSDKFendraQueryValue(_OBSDK_FENDRA_QUERY_TYPE type, int board);
    int OBSDKSetTraceFlags(unsigned int flags);
    unsigned int OBSDKGetTraceFlags();
    int OBSDKClearLogFile();
    int OBSDKGetLogFilePathA(COBSDKStringT<char>& path);
    int OBSDKGetLogFilePathW(COBSDKStringT<wchar_t>& path);
    int OBSDKPrepareReportFileA(const char* path);
    int OBSDKPrepareReportFileW(const wchar_t* path);
    int OBSDKDeviceStartFlashApp(int first, int second);
    int OBSDKDeviceCheckUpgrade(int first, int second);
    void OBSDKFendraQueryPresence(int board);
    int OBSDKFendraStopFlashApp(int board);
    int OBSDKFendraStartFlashApp(int board);
    int OBSDKFendraCheckUpgrade(int board);
    int OBSendRawInputSP2(int board, const unsigned char* data, int length, bool last);
    int OBSendRawInput(int board, unsigned char b1, unsigned char b2, unsigned char b3, unsigned char b4, int code);
    int OBSDKCheckForFWUpdates(int board, int value);
    int OBKestroSendRawCmd(int board, unsigned char b1, unsigned char b2, unsigned char b3, unsigned char b4);
    int OBFendraGetFwChecksums(int board);
    int OBFendraGetFwVersions(int board, int value);
    int OBKestroGetFwChecksums(int board, KESTRO_TARGET target);
    int OBKestroRequestNumberAliveCameras(int board);
    int OBKestroGetFwUpgradeInfo(int board);
    int OBKestroGetFwVersions(int board, KESTRO_TARGET target);
    int OBKestroGetCamSerialNum(int board, KESTRO_TARGET target);
    int OBKestroGetCalibrationData(int board);
    int OBGetCameraSettings(int board);
    int OBKestroCameraViewDone(int board);
    int OBKestroCameraView(int board, KESTRO_TARGET target);
    int OBKestroFWFlashA(int board, KESTRO_TARGET target, KESTRO_FW_SECTOR sector, bool flag, const char* file);
    int OBKestroFWFlashW(int board, KESTRO_TARGET target, KESTRO_FW_SECTOR sector, bool flag, const wchar_t* file);
    int OBKestroLaunchedFlashWizard(int board);
    int OBKestroStopFlashWizard(int board);
    int OBKestroStartFlashWizard(int board);
    int OBKestroStopFlashApp(int board);
    int OBKestroStartFlashApp(int board);

private:
    COBSDKInternal* m_core;
    bool m_holdsReference;
};
