#include "OBSDK2Diag.h"

#include "OBSDK2.h"
#include "OBSDKInternal.h"

COBSDK2Diag::COBSDK2Diag(COBSDK2* base)
    : m_core(base ? base->Core() : COBSDKInternal::CreateSingleInstance(2)), m_holdsReference(base == nullptr)
{
}

COBSDK2Diag::~COBSDK2Diag()
{
    if (m_holdsReference)
        COBSDKInternal::ReleaseSingleInstance();
    m_core = nullptr;
}

void COBSDK2Diag::SetEventHandler(COBSDK2DiagEventHandler* handler)
{
    m_core->SetOBSDK2DiagEventHandler(handler);
}

int COBSDK2Diag::OBSDKSetBoardModelNumber(int board, unsigned char model)
{
    return m_core->SetBoardModelNumber(board, model);
}

int COBSDK2Diag::OBSDKRequestRawData(int board, int value, bool flag)
{
    return m_core->RequestRawData(board, value, flag);
}

int COBSDK2Diag::OBSDKGetUsageMetric(_OBSDK_USAGE_METRIC metric, double& value)
{
    return m_core->GetUsageMetric(metric, value);
}

int COBSDK2Diag::OBSDKSetToolModeSwitchThreshold(int first, int second, int third)
{
    return m_core->SetToolModeSwitchThreshold(first, second, third);
}

int COBSDK2Diag::OBSDKQueryHardwareParameter(int board, _OBSDK_QUERY_HARDWARE_PARAMETER parameter)
{
    return m_core->QueryHardwareParameter(board, parameter);
}

int COBSDK2Diag::OBSDKSetIntHardwareParameter(int board, _OBSDK_INT_WRITABLE_HARDWARE_PARAMETER parameter, unsigned int value)
{
    return m_core->SetIntHardwareParameter(board, parameter, value);
}

int COBSDK2Diag::OBSDKGetIntHardwareParameter(int board, _OBSDK_INT_HARDWARE_PARAMETER parameter)
{
    return m_core->GetIntHardwareParameter(board, parameter);
}

int COBSDK2Diag::OBSDKSetHardwareParameter(int board, _OBSDK_WRITABLE_HARDWARE_PARAMETER parameter, double value)
{
    return m_core->SetHardwareParameter(board, parameter, value);
}

int COBSDK2Diag::OBSDKGetHardwareParameter(int board, _OBSDK_HARDWARE_PARAMETER parameter)
{
    return m_core->GetHardwareParameter(board, parameter);
}

int COBSDK2Diag::OBSDKSendUsageMonitorCommand(_OBSDK_USAGE_MONITOR_COMMAND command)
{
    return m_core->SendUsageMonitorCommand(command);
}

int COBSDK2Diag::OBSDKGetUsageMonitorFileNameA(COBSDKStringT<char>& name)
{
    return m_core->GetUsageMonitorFileNameA(name);
}

int COBSDK2Diag::OBSDKGetUsageMonitorFileNameW(COBSDKStringT<wchar_t>& name)
{
    return m_core->GetUsageMonitorFileNameW(name);
}

int COBSDK2Diag::OBSDKSetUsageMonitorFileNameA(const char* name)
{
    return m_core->SetUsageMonitorFileNameA(name);
}

int COBSDK2Diag::OBSDKSetUsageMonitorFileNameW(const wchar_t* name)
{
    return m_core->SetUsageMonitorFileNameW(name);
}

int COBSDK2Diag::OBSDKGetEnableUsageMonitor()
{
    int value = 0;
    // What the core left, whatever its result.
    m_core->GetEnableUsageMonitor(value);
    return value;
}

int COBSDK2Diag::OBSDKSetEnableUsageMonitor(int value)
{
    return m_core->SetEnableUsageMonitor(value);
}

int COBSDK2Diag::OBSDKFendraGetValue(_OBSDK_FENDRA_GET_TYPE type, int board)
{
    int value = 0;
    // What the core left, whatever its result.
    m_core->FendraGetValue(type, board, value);
    return value;
}

int COBSDK2Diag::OBSDKFendraSetValue(_OBSDK_FENDRA_SET_TYPE type, int board, int value)
{
    return m_core->FendraSetValue(type, board, value);
}

int COBSDK2Diag::OBSDKFendraQueryValue(_OBSDK_FENDRA_QUERY_TYPE type, int board)
{
    return m_core->FendraQueryValue(type, board);
}

int COBSDK2Diag::OBSDKSetTraceFlags(unsigned int flags)
{
    return m_core->SetTraceFlags(flags);
}

unsigned int COBSDK2Diag::OBSDKGetTraceFlags()
{
    unsigned int value = 0;
    // What the core left, whatever its result.
    m_core->GetTraceFlags(value);
    return value;
}

int COBSDK2Diag::OBSDKClearLogFile()
{
    return m_core->ClearLogFile();
}

int COBSDK2Diag::OBSDKGetLogFilePathA(COBSDKStringT<char>& path)
{
    return m_core->GetLogFilePathA(path);
}

int COBSDK2Diag::OBSDKGetLogFilePathW(COBSDKStringT<wchar_t>& path)
{
    return m_core->GetLogFilePathW(path);
}

int COBSDK2Diag::OBSDKPrepareReportFileA(const char* path)
{
    return m_core->PrepareReportFileA(path);
}

int COBSDK2Diag::OBSDKPrepareReportFileW(const wchar_t* path)
{
    return m_core->PrepareReportFileW(path);
}

int COBSDK2Diag::OBSDKDeviceStartFlashApp(int first, int second)
{
    return m_core->DeviceStartFlashApp(first, second);
}

int COBSDK2Diag::OBSDKDeviceCheckUpgrade(int first, int second)
{
    return m_core->DeviceCheckUpgrade(first, second);
}

void COBSDK2Diag::OBSDKFendraQueryPresence(int board)
{
    m_core->FendraQueryPresence(board);
}

int COBSDK2Diag::OBSDKFendraStopFlashApp(int board)
{
    return m_core->FendraStopFlashApp(board);
}

int COBSDK2Diag::OBSDKFendraStartFlashApp(int board)
{
    return m_core->FendraStartFlashApp(board);
}

int COBSDK2Diag::OBSDKFendraCheckUpgrade(int board)
{
    return m_core->FendraCheckUpgrade(board);
}

int COBSDK2Diag::OBSendRawInputSP2(int board, const unsigned char* data, int length, bool last)
{
    return m_core->SendRawInputSP2(board, data, length, last);
}

int COBSDK2Diag::OBSendRawInput(int board, unsigned char b1, unsigned char b2, unsigned char b3, unsigned char b4, int code)
{
    return m_core->SendRawInput(board, b1, b2, b3, b4, code);
}

int COBSDK2Diag::OBSDKCheckForFWUpdates(int board, int value)
{
    return m_core->CheckForFWUpdates(board, value);
}

int COBSDK2Diag::OBKestroSendRawCmd(int board, unsigned char b1, unsigned char b2, unsigned char b3, unsigned char b4)
{
    return m_core->KestroSendRawCmd(board, b1, b2, b3, b4);
}

int COBSDK2Diag::OBFendraGetFwChecksums(int board)
{
    return m_core->FendraGetFwChecksums(board);
}

int COBSDK2Diag::OBFendraGetFwVersions(int board, int value)
{
    return m_core->FendraGetFwVersions(board, value);
}

int COBSDK2Diag::OBKestroGetFwChecksums(int board, KESTRO_TARGET target)
{
    return m_core->KestroGetFwChecksums(board, target);
}

int COBSDK2Diag::OBKestroRequestNumberAliveCameras(int board)
{
    return m_core->KestroRequestNumberAliveCameras(board);
}

int COBSDK2Diag::OBKestroGetFwUpgradeInfo(int board)
{
    return m_core->KestroGetFwUpgradeInfo(board);
}

int COBSDK2Diag::OBKestroGetFwVersions(int board, KESTRO_TARGET target)
{
    return m_core->KestroGetFwVersions(board, target);
}

int COBSDK2Diag::OBKestroGetCamSerialNum(int board, KESTRO_TARGET target)
{
    return m_core->KestroGetCamSerialNum(board, target);
}

int COBSDK2Diag::OBKestroGetCalibrationData(int board)
{
    return m_core->KestroGetCalibrationData(board);
}

int COBSDK2Diag::OBGetCameraSettings(int board)
{
    return m_core->KestroGetCameraSettings(board);
}

int COBSDK2Diag::OBKestroCameraViewDone(int board)
{
    return m_core->KestroCameraViewDone(board);
}

int COBSDK2Diag::OBKestroCameraView(int board, KESTRO_TARGET target)
{
    return m_core->KestroCameraView(board, target);
}

int COBSDK2Diag::OBKestroFWFlashA(int board, KESTRO_TARGET target, KESTRO_FW_SECTOR sector, bool flag, const char* file)
{
    return m_core->KestroFWFlashA(board, target, sector, flag, file);
}

int COBSDK2Diag::OBKestroFWFlashW(int board, KESTRO_TARGET target, KESTRO_FW_SECTOR sector, bool flag, const wchar_t* file)
{
    return m_core->KestroFWFlashW(board, target, sector, flag, file);
}

int COBSDK2Diag::OBKestroLaunchedFlashWizard(int board)
{
    return m_core->KestroLaunchedFlashWizard(board);
}

int COBSDK2Diag::OBKestroStopFlashWizard(int board)
{
    return m_core->KestroStopFlashWizard(board);
}

int COBSDK2Diag::OBKestroStartFlashWizard(int board)
{
    return m_core->KestroStartFlashWizard(board);
}

int COBSDK2Diag::OBKestroStopFlashApp(int board)
{
    return m_core->KestroStopFlashApp(board);
}

int COBSDK2Diag::OBKestroStartFlashApp(int board)
{
    return m_core->KestroStartFlashApp(board);
}
