// The one-way commands of a core for the service's diagnostic and
// maintenance side: trace and report files, usage monitoring, hardware
// parameters and tests, calibration, cameras and device firmware. What the
// service answers comes later as an event that is not tied to the command.
#include "OBSDKInternal.h"

#include "BufMessage.h"
#include "EmptyMessage.h"
#include "FloatArrayMessage.h"
#include "IntMessage.h"
#include "OBSDKMessageIds.h"
#include "StringMessage.h"
#include "VariableData.h"
#include "VariableDataMessages.h"
#include "VariableIntMessage.h"

#include <limits>
#include <vector>

namespace {

// The number of entries of a countA x countB grid, or -1 when a count is
// negative (two negative counts would pass for a grid) or the grid is too
// large for a message.
long long GridEntries(int countA, int countB)
{
    if (countA < 0 || countB < 0)
        return -1;
    const long long entries = static_cast<long long>(countA) * countB;
    // Each entry takes two floats and the array length travels as 32 bits.
    if (entries > (std::numeric_limits<int32_t>::max() - 8) / 2)
        return -1;
    return entries;
}

} // namespace

// --- Trace, report and usage monitoring -------------------------------------------

int COBSDKInternal::SetTraceFlags(unsigned int flags)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CIntMessage::Create(out, OBSDK_MSG_SET_TRACE_FLAGS, static_cast<int>(flags));
    });
}

int COBSDKInternal::ClearLogFile()
{
    return SendCommand([](CSmartPointer<MessageIntf>* out) { CEmptyMessage::Create(out, OBSDK_MSG_CLEAR_LOG_FILE); });
}

int COBSDKInternal::PrepareReportFileW(const wchar_t* path)
{
    return SendCommand(
        [&](CSmartPointer<MessageIntf>* out) { CStringMessage::CreateW(out, OBSDK_MSG_PREPARE_REPORT_FILE, path); });
}

int COBSDKInternal::PrepareReportFileA(const char* path)
{
    return SendCommand(
        [&](CSmartPointer<MessageIntf>* out) { CStringMessage::CreateA(out, OBSDK_MSG_PREPARE_REPORT_FILE, path); });
}

int COBSDKInternal::SetEnableUsageMonitor(int value)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CIntMessage::Create(out, OBSDK_MSG_SET_ENABLE_USAGE_MONITOR, value);
    });
}

int COBSDKInternal::SetUsageMonitorFileNameW(const wchar_t* name)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CStringMessage::CreateW(out, OBSDK_MSG_SET_USAGE_MONITOR_FILE_NAME, name);
    });
}

int COBSDKInternal::SetUsageMonitorFileNameA(const char* name)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CStringMessage::CreateA(out, OBSDK_MSG_SET_USAGE_MONITOR_FILE_NAME, name);
    });
}

int COBSDKInternal::SendUsageMonitorCommand(_OBSDK_USAGE_MONITOR_COMMAND command)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CIntMessage::Create(out, OBSDK_MSG_SEND_USAGE_MONITOR_COMMAND, command);
    });
}

// --- Hardware parameters, tests and raw data ---------------------------------------

int COBSDKInternal::QueryHardwareParameter(int board, _OBSDK_QUERY_HARDWARE_PARAMETER parameter)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CVariableIntMessage::Create(out, OBSDK_MSG_QUERY_HARDWARE_PARAMETER, 2, board, parameter);
    });
}

int COBSDKInternal::GetHardwareParameter(int board, _OBSDK_HARDWARE_PARAMETER parameter)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CVariableIntMessage::Create(out, OBSDK_MSG_GET_HARDWARE_PARAMETER, 2, board, parameter);
    });
}

int COBSDKInternal::SetHardwareParameter(int board, _OBSDK_WRITABLE_HARDWARE_PARAMETER parameter, double value)
{
    const CVariableData data =
        CVariableData::Make(static_cast<int32_t>(board), static_cast<int32_t>(parameter), value);
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CVariableDataAsyncMessage::Create(out, OBSDK_MSG_SET_HARDWARE_PARAMETER, &data);
    });
}

int COBSDKInternal::GetIntHardwareParameter(int board, _OBSDK_INT_HARDWARE_PARAMETER parameter)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CVariableIntMessage::Create(out, OBSDK_MSG_GET_INT_HARDWARE_PARAMETER, 2, board, parameter);
    });
}

int COBSDKInternal::SetIntHardwareParameter(int board, _OBSDK_INT_WRITABLE_HARDWARE_PARAMETER parameter,
                                            unsigned int value)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CVariableIntMessage::Create(out, OBSDK_MSG_SET_INT_HARDWARE_PARAMETER, 3, board, parameter,
                                    static_cast<int>(value));
    });
}

int COBSDKInternal::BoardTestCommand(int first, int second, int third)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        C3IntMessage::Create(out, OBSDK_MSG_BOARD_TEST_COMMAND, first, second, third);
    });
}

int COBSDKInternal::ReportDIPSwitches(int board)
{
    return SendCommand(
        [&](CSmartPointer<MessageIntf>* out) { CIntMessage::Create(out, OBSDK_MSG_REPORT_DIP_SWITCHES, board); });
}

int COBSDKInternal::DoPnPEnumeration(int board)
{
    return SendCommand(
        [&](CSmartPointer<MessageIntf>* out) { CIntMessage::Create(out, OBSDK_MSG_DO_PNP_ENUMERATION, board); });
}

int COBSDKInternal::SendRawDataToController(int board, int value, unsigned char* data, int size)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        C2IBufMessage::Create(out, OBSDK_MSG_SEND_RAW_DATA_TO_CONTROLLER, board, value, data, size);
    });
}

int COBSDKInternal::RequestRawData(int board, int value, bool flag)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CVariableIntMessage::Create(out, OBSDK_MSG_REQUEST_RAW_DATA, 3, board, value, flag ? 1 : 0);
    });
}

// --- Calibration and Quillon data -------------------------------------------------

int COBSDKInternal::StartNWCalibration(int board)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CVariableIntMessage::Create(out, OBSDK_MSG_START_NW_CALIBRATION, 1, board);
    });
}

int COBSDKInternal::CancelNWCalibration(int board)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CVariableIntMessage::Create(out, OBSDK_MSG_CANCEL_NW_CALIBRATION, 1, board);
    });
}

int COBSDKInternal::QueryNWCalibrationStatus(int board)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CVariableIntMessage::Create(out, OBSDK_MSG_QUERY_NW_CALIBRATION_STATUS, 1, board);
    });
}

int COBSDKInternal::QueryNWCalibrationPoints(int board)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CVariableIntMessage::Create(out, OBSDK_MSG_QUERY_NW_CALIBRATION_POINTS, 1, board);
    });
}

int COBSDKInternal::SetBoardQuillonCalibrationPoints(int board, int countA, int countB, const _OBSDK_FPOINT* points)
{
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    const long long entries = GridEntries(countA, countB);
    if (entries < 0 || (entries > 0 && !points))
        return OBSDK_RESULT_BAD_ARGUMENT;
    std::vector<float> values = {static_cast<float>(board), static_cast<float>(countA), static_cast<float>(countB)};
    values.reserve(values.size() + 2 * static_cast<size_t>(entries));
    for (long long index = 0; index < entries; ++index) {
        values.push_back(points[index].x);
        values.push_back(points[index].y);
    }
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CFloatArrayMessage::Create(out, OBSDK_MSG_SET_BOARD_QUILLON_CALIBRATION_POINTS, values.data(),
                                   static_cast<int>(values.size()));
    });
}

int COBSDKInternal::SetBoardQuillonCameraRegistrationVector(int board, int value, int countA, int countB,
                                                            const _OBSDK_SENSOR_COLUMNS* columns)
{
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    const long long entries = GridEntries(countA, countB);
    if (entries < 0 || (entries > 0 && !columns))
        return OBSDK_RESULT_BAD_ARGUMENT;
    std::vector<float> values = {static_cast<float>(board), static_cast<float>(value), static_cast<float>(countA),
                                 static_cast<float>(countB)};
    values.reserve(values.size() + 2 * static_cast<size_t>(entries));
    for (long long index = 0; index < entries; ++index) {
        values.push_back(columns[index].first);
        values.push_back(columns[index].second);
    }
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CFloatArrayMessage::Create(out, OBSDK_MSG_SET_BOARD_QUILLON_CAMERA_REGISTRATION_VECTOR, values.data(),
                                   static_cast<int>(values.size()));
    });
}

int COBSDKInternal::GetQuillonBatteryStatus(int board)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CIntMessage::Create(out, OBSDK_MSG_GET_QUILLON_BATTERY_STATUS, board);
    });
}

// --- Kestro cameras ---------------------------------------------------------------

int COBSDKInternal::KestroStartTrackerMode(int board)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CLongMessage::Create(out, OBSDK_MSG_KESTRO_START_TRACKER_MODE, board);
    });
}

int COBSDKInternal::KestroStopTrackerMode(int board)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CLongMessage::Create(out, OBSDK_MSG_KESTRO_STOP_TRACKER_MODE, board);
    });
}

int COBSDKInternal::KestroCameraView(int board, KESTRO_TARGET target)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        C2IntMessage::Create(out, OBSDK_MSG_KESTRO_CAMERA_VIEW, board, target);
    });
}

int COBSDKInternal::KestroCameraViewDone(int board)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CLongMessage::Create(out, OBSDK_MSG_KESTRO_CAMERA_VIEW_DONE, board);
    });
}

int COBSDKInternal::KestroGetCameraSettings(int board)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CIntMessage::Create(out, OBSDK_MSG_KESTRO_GET_CAMERA_SETTINGS, board);
    });
}

int COBSDKInternal::KestroSendRawCmd(int board, unsigned char b1, unsigned char b2, unsigned char b3,
                                     unsigned char b4)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CVariableIntMessage::Create(out, OBSDK_MSG_KESTRO_SEND_RAW_CMD, 5, board, b1, b2, b3, b4);
    });
}

int COBSDKInternal::KestroGetCamSerialNum(int board, KESTRO_TARGET target)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        C2IntMessage::Create(out, OBSDK_MSG_KESTRO_GET_CAM_SERIAL_NUM, board, target);
    });
}

int COBSDKInternal::KestroGetFwVersions(int board, KESTRO_TARGET target)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        C2IntMessage::Create(out, OBSDK_MSG_KESTRO_GET_FW_VERSIONS, board, target);
    });
}

int COBSDKInternal::KestroGetFwChecksums(int board, KESTRO_TARGET target)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        C2IntMessage::Create(out, OBSDK_MSG_KESTRO_GET_FW_CHECKSUMS, board, target);
    });
}

int COBSDKInternal::KestroGetFwUpgradeInfo(int board)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CIntMessage::Create(out, OBSDK_MSG_KESTRO_GET_FW_UPGRADE_INFO, board);
    });
}

int COBSDKInternal::CheckForFWUpdates(int board, int value)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        C2IntMessage::Create(out, OBSDK_MSG_CHECK_FOR_FW_UPDATES, board, value);
    });
}

int COBSDKInternal::RequestCameraRawData(int board)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CIntMessage::Create(out, OBSDK_MSG_REQUEST_CAMERA_RAW_DATA, board);
    });
}

int COBSDKInternal::StopCameraRawData(int board)
{
    return SendCommand(
        [&](CSmartPointer<MessageIntf>* out) { CIntMessage::Create(out, OBSDK_MSG_STOP_CAMERA_RAW_DATA, board); });
}

int COBSDKInternal::GoBackOnePointInCameraCalibration(int board)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CIntMessage::Create(out, OBSDK_MSG_GO_BACK_ONE_POINT_IN_CAMERA_CALIBRATION, board);
    });
}

int COBSDKInternal::BeginCameraEnumeration(int board, int value)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        C2IntMessage::Create(out, OBSDK_MSG_BEGIN_CAMERA_ENUMERATION, board, value);
    });
}

int COBSDKInternal::SetKestro3CameraSupportMode(int board, bool on)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        C2IntMessage::Create(out, OBSDK_MSG_SET_KESTRO3_CAMERA_SUPPORT_MODE, board, on ? 1 : 0);
    });
}

int COBSDKInternal::GetKestro3CameraSupportMode(int board)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CIntMessage::Create(out, OBSDK_MSG_GET_KESTRO3_CAMERA_SUPPORT_MODE, board);
    });
}

int COBSDKInternal::KestroRequestNumberAliveCameras(int board)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CIntMessage::Create(out, OBSDK_MSG_KESTRO_REQUEST_NUMBER_ALIVE_CAMERAS, board);
    });
}

int COBSDKInternal::SetKestroSystemType(int board, int type)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        C2IntMessage::Create(out, OBSDK_MSG_SET_KESTRO_SYSTEM_TYPE, board, type);
    });
}

int COBSDKInternal::KestroGetCalibrationData(int board)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CIntMessage::Create(out, OBSDK_MSG_KESTRO_GET_CALIBRATION_DATA, board);
    });
}

// --- Kestro firmware --------------------------------------------------------------

int COBSDKInternal::KestroFWFlashW(int board, KESTRO_TARGET target, KESTRO_FW_SECTOR sector, bool flag,
                                   const wchar_t* file)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        C2i1bStringMessage::CreateW(out, OBSDK_MSG_KESTRO_FW_FLASH, board, target, sector, flag, file);
    });
}

int COBSDKInternal::KestroFWFlashA(int board, KESTRO_TARGET target, KESTRO_FW_SECTOR sector, bool flag,
                                   const char* file)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        C2i1bStringMessage::CreateA(out, OBSDK_MSG_KESTRO_FW_FLASH, board, target, sector, flag, file);
    });
}

int COBSDKInternal::KestroStartFlashWizard(int board)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CLongMessage::Create(out, OBSDK_MSG_KESTRO_START_FLASH_WIZARD, board);
    });
}

int COBSDKInternal::KestroStopFlashWizard(int board)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CLongMessage::Create(out, OBSDK_MSG_KESTRO_STOP_FLASH_WIZARD, board);
    });
}

int COBSDKInternal::KestroLaunchedFlashWizard(int board)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CLongMessage::Create(out, OBSDK_MSG_KESTRO_LAUNCHED_FLASH_WIZARD, board);
    });
}

int COBSDKInternal::KestroStartFlashApp(int board)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CLongMessage::Create(out, OBSDK_MSG_KESTRO_START_FLASH_APP, board);
    });
}

int COBSDKInternal::KestroStopFlashApp(int board)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CLongMessage::Create(out, OBSDK_MSG_KESTRO_STOP_FLASH_APP, board);
    });
}

// --- Fendra device and other devices ----------------------------------------------

void COBSDKInternal::FendraQueryPresence(int board)
{
    // Not checked for a connection: an unconnected connection drops it.
    CSmartPointer<MessageIntf> message;
    CLongMessage::Create(&message, OBSDK_MSG_FENDRA_QUERY_PRESENCE, board);
    Transmit(message);
}

int COBSDKInternal::FendraCheckUpgrade(int board)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CLongMessage::Create(out, OBSDK_MSG_FENDRA_CHECK_UPGRADE, board);
    });
}

int COBSDKInternal::FendraStartFlashApp(int board)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CLongMessage::Create(out, OBSDK_MSG_FENDRA_START_FLASH_APP, board);
    });
}

int COBSDKInternal::FendraStopFlashApp(int board)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CLongMessage::Create(out, OBSDK_MSG_FENDRA_STOP_FLASH_APP, board);
    });
}

int COBSDKInternal::FendraGetFwVersions(int board, int value)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        C2IntMessage::Create(out, OBSDK_MSG_FENDRA_GET_FW_VERSIONS, board, value);
    });
}

int COBSDKInternal::FendraGetFwChecksums(int board)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CIntMessage::Create(out, OBSDK_MSG_FENDRA_GET_FW_CHECKSUMS, board);
    });
}

int COBSDKInternal::FendraQueryValue(_OBSDK_FENDRA_QUERY_TYPE type, int board)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        C2IntMessage::Create(out, OBSDK_MSG_FENDRA_QUERY_VALUE, type, board);
    });
}

int COBSDKInternal::FendraSetValue(_OBSDK_FENDRA_SET_TYPE type, int board, int value)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        C3IntMessage::Create(out, OBSDK_MSG_FENDRA_SET_VALUE, type, board, value);
    });
}

int COBSDKInternal::DeviceCheckUpgrade(int first, int second)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        C2IntMessage::Create(out, OBSDK_MSG_DEVICE_CHECK_UPGRADE, first, second);
    });
}

int COBSDKInternal::DeviceStartFlashApp(int first, int second)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        C2IntMessage::Create(out, OBSDK_MSG_DEVICE_START_FLASH_APP, first, second);
    });
}
