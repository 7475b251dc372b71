// The events that report board settings, device diagnostics and board
// tests: calibration steps, battery, stylus and pen-tray states, firmware
// versions and flash progress, camera values and test results. Nothing is
// kept; each goes to the handlers of its kind.
#include "OBSDKInternal.h"

#include "EmptyMessage.h"
#include "BufMessage.h"
#include "IntMessage.h"
#include "OBSDK2BoardSettingsEventHandler.h"
#include "OBSDK2DiagEventHandler.h"
#include "OBSDK2TestEventHandler.h"
#include "OBSDK3BoardSettingsEventHandler.h"
#include "OBSDK3DiagEventHandler.h"
#include "OBSDK3TestEventHandler.h"
#include "OBSDKEventDelivery.h"
#include "StringMessage.h"
#include "StringUtils.h"
#include "VariableData.h"
#include "VariableDataMessages.h"
#include "VariableIntMessage.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

// How an event carries its ints.
enum class Shape { None, Bool, One, Two, Three, Ints };

// Reads count ints of the shape into values (a bool as 0 or 1); false when
// the payload does not decode or holds another number of ints.
bool ReadInts(int messageId, MessageBufferIntf* message, Shape shape, int count, int* values)
{
    switch (shape) {
    case Shape::None: {
        CSmartPointer<CEmptyMessage> decoded;
        CEmptyMessage::Create(&decoded, messageId);
        return decoded->Deserialize(message);
    }
    case Shape::Bool: {
        CSmartPointer<CBooleanMessage> decoded;
        CBooleanMessage::Create(&decoded, messageId, false);
        if (!decoded->Deserialize(message))
            return false;
        values[0] = decoded->GetBoolean() ? 1 : 0;
        return true;
    }
    case Shape::One: {
        CSmartPointer<CIntMessage> decoded;
        CIntMessage::Create(&decoded, messageId, 0);
        if (!decoded->Deserialize(message))
            return false;
        values[0] = decoded->GetInt();
        return true;
    }
    case Shape::Two: {
        CSmartPointer<C2IntMessage> decoded;
        C2IntMessage::Create(&decoded, messageId, 0, 0);
        if (!decoded->Deserialize(message))
            return false;
        decoded->Get2IntData(&values[0], &values[1]);
        return true;
    }
    case Shape::Three: {
        CSmartPointer<C3IntMessage> decoded;
        C3IntMessage::Create(&decoded, messageId, 0, 0, 0);
        if (!decoded->Deserialize(message))
            return false;
        decoded->Get3IntData(&values[0], &values[1], &values[2]);
        return true;
    }
    case Shape::Ints: {
        CSmartPointer<CVariableIntMessage> decoded;
        // The ints travel without their count: the message reads as many as
        // it was made with.
        CVariableIntMessage::Create(&decoded, messageId, count);
        if (!decoded->Deserialize(message) || decoded->GetCount() != count)
            return false;
        for (int index = 0; index < count; ++index)
            values[index] = decoded->Values()[static_cast<size_t>(index)];
        return true;
    }
    }
    return false;
}

// The argument list of a variable-data event; null when it does not decode.
CVariableData* ReadList(int messageId, MessageBufferIntf* message, CSmartPointer<CVariableDataAsyncMessage>& decoded)
{
    CVariableDataAsyncMessage::Create(&decoded, messageId, nullptr);
    if (!decoded->Deserialize(message))
        return nullptr;
    return decoded->GetVariableData();
}

// The bytes of a block event and its two trailing bytes; false when it does
// not decode. A block of length 0 gives no bytes.
bool ReadBlock(int messageId, MessageBufferIntf* message, std::vector<unsigned char>& bytes, unsigned char& first,
               unsigned char& second)
{
    CSmartPointer<CBuf2UCMessage> decoded;
    CBuf2UCMessage::Create(&decoded, messageId, nullptr, 0, 0, 0);
    if (!decoded->Deserialize(message))
        return false;
    int size = 0;
    decoded->GetBuf2UCData(nullptr, &size, nullptr, nullptr);
    bytes.assign(static_cast<size_t>(size > 0 ? size : 0), 0);
    if (size > 0)
        decoded->GetBuf2UCData(bytes.data(), &size, &first, &second);
    else
        first = second = 0;
    return true;
}

} // namespace

// --- Board settings ----------------------------------------------------------

int COBSDKInternal::ProcessKestroCalibrateGotoNextPt(int messageId, MessageBufferIntf* message)
{
    int v[1] = {};
    if (messageId != 104 || !ReadInts(messageId, message, Shape::One, 1, v))
        return 0;
    ToAll(m_obsdk2BoardSettingsEventHandler.load(), m_obsdk3BoardSettingsEventHandlers, [&](auto* handler) { handler->OnKestroCalibrateGotoNextPt(v[0]); });
    return 0;
}

int COBSDKInternal::ProcessCalibrateTargetColorChange(int messageId, MessageBufferIntf* message)
{
    int v[2] = {};
    if (messageId != 314 || !ReadInts(messageId, message, Shape::Two, 2, v))
        return 0;
    ToAll(m_obsdk2BoardSettingsEventHandler.load(), m_obsdk3BoardSettingsEventHandlers, [&](auto* handler) { handler->OnCalibrateTargetColorChange(v[0], v[1]); });
    return 0;
}

int COBSDKInternal::ProcessKestroCameraEnumerationState(int messageId, MessageBufferIntf* message)
{
    int v[1] = {};
    if (messageId != 107 || !ReadInts(messageId, message, Shape::One, 1, v))
        return 0;
    ToAll(m_obsdk2BoardSettingsEventHandler.load(), m_obsdk3BoardSettingsEventHandlers, [&](auto* handler) { handler->OnOBSDKCameraEnumerationState(v[0]); });
    return 0;
}

int COBSDKInternal::ProcessKestro3CameraSupportMode(int messageId, MessageBufferIntf* message)
{
    int v[2] = {};
    if (messageId != 112 || !ReadInts(messageId, message, Shape::Two, 2, v))
        return 0;
    ToAll(m_obsdk2BoardSettingsEventHandler.load(), m_obsdk3BoardSettingsEventHandlers, [&](auto* handler) { handler->OnOBSDK3CameraSupportMode(v[0], v[1] != 0); });
    return 0;
}

int COBSDKInternal::ProcessOnNWCalibrationStarted(int messageId, MessageBufferIntf* message)
{
    int v[1] = {};
    if (messageId != 309 || !ReadInts(messageId, message, Shape::Ints, 1, v))
        return 0;
    ToAll(m_obsdk2BoardSettingsEventHandler.load(), m_obsdk3BoardSettingsEventHandlers, [&](auto* handler) { handler->OnNWCalibrationStarted(v[0]); });
    return 0;
}

int COBSDKInternal::ProcessOnNWCalibrationCanceled(int messageId, MessageBufferIntf* message)
{
    int v[1] = {};
    if (messageId != 310 || !ReadInts(messageId, message, Shape::Ints, 1, v))
        return 0;
    ToAll(m_obsdk2BoardSettingsEventHandler.load(), m_obsdk3BoardSettingsEventHandlers, [&](auto* handler) { handler->OnNWCalibrationCanceled(v[0]); });
    return 0;
}

int COBSDKInternal::ProcessOnNWCalibrationFinished(int messageId, MessageBufferIntf* message)
{
    int v[1] = {};
    if (messageId != 311 || !ReadInts(messageId, message, Shape::Ints, 1, v))
        return 0;
    ToAll(m_obsdk2BoardSettingsEventHandler.load(), m_obsdk3BoardSettingsEventHandlers, [&](auto* handler) { handler->OnNWCalibrationFinished(v[0]); });
    return 0;
}

int COBSDKInternal::ProcessOnNWCalibrationStatus(int messageId, MessageBufferIntf* message)
{
    int v[3] = {};
    if (messageId != 312 || !ReadInts(messageId, message, Shape::Ints, 3, v))
        return 0;
    ToAll(m_obsdk2BoardSettingsEventHandler.load(), m_obsdk3BoardSettingsEventHandlers, [&](auto* handler) { handler->OnNWCalibrationStatus(v[0], v[1], v[2]); });
    return 0;
}

int COBSDKInternal::ProcessErrorLogChanged(int messageId, MessageBufferIntf* message)
{
    int v[1] = {};
    if (messageId != 79 || !ReadInts(messageId, message, Shape::None, 0, v))
        return 0;
    ToAll(m_obsdk2BoardSettingsEventHandler.load(), m_obsdk3BoardSettingsEventHandlers, [&](auto* handler) { handler->OnErrorLogChanged(); });
    return 0;
}

int COBSDKInternal::ProcessBatteryStateUpdate(int messageId, MessageBufferIntf* message)
{
    int v[2] = {};
    if (messageId != 163 || !ReadInts(messageId, message, Shape::Two, 2, v))
        return 0;
    ToAll(m_obsdk2BoardSettingsEventHandler.load(), m_obsdk3BoardSettingsEventHandlers, [&](auto* handler) { handler->OnUpdateBatteryStatus(v[0], v[1]); });
    return 0;
}

int COBSDKInternal::ProcessStylusTipStateUpdate(int messageId, MessageBufferIntf* message)
{
    int v[2] = {};
    if (messageId != 167 || !ReadInts(messageId, message, Shape::Two, 2, v))
        return 0;
    ToAll(m_obsdk2BoardSettingsEventHandler.load(), m_obsdk3BoardSettingsEventHandlers, [&](auto* handler) { handler->OnUpdateStylusTipStatus(v[0], v[1]); });
    return 0;
}

int COBSDKInternal::ProcessRightClickBubble(int messageId, MessageBufferIntf* message)
{
    int v[2] = {};
    if (messageId != 183 || !ReadInts(messageId, message, Shape::Ints, 2, v))
        return 0;
    ToAll(m_obsdk2BoardSettingsEventHandler.load(), m_obsdk3BoardSettingsEventHandlers, [&](auto* handler) { handler->OnRightClickBubble(v[0], v[1]); });
    return 0;
}

int COBSDKInternal::ProcessSpearStateUpdate(int messageId, MessageBufferIntf* message)
{
    int v[2] = {};
    if (messageId != 226 || !ReadInts(messageId, message, Shape::Two, 2, v))
        return 0;
    ToAll(m_obsdk2BoardSettingsEventHandler.load(), m_obsdk3BoardSettingsEventHandlers, [&](auto* handler) { handler->OnUpdateSpearStatus(v[0], v[1]); });
    return 0;
}

int COBSDKInternal::ProcessPenTrayExists(int messageId, MessageBufferIntf* message)
{
    int v[2] = {};
    if (messageId != 261 || !ReadInts(messageId, message, Shape::Ints, 2, v))
        return 0;
    ToAll(m_obsdk2BoardSettingsEventHandler.load(), m_obsdk3BoardSettingsEventHandlers, [&](auto* handler) { handler->OnPenTrayExists(v[0], v[1] != 0); });
    return 0;
}

int COBSDKInternal::ProcessBubbleNotification(int messageId, MessageBufferIntf* message)
{
    int v[4] = {};
    if (messageId != 269 || !ReadInts(messageId, message, Shape::Ints, 4, v))
        return 0;
    ToAll(m_obsdk2BoardSettingsEventHandler.load(), m_obsdk3BoardSettingsEventHandlers, [&](auto* handler) { handler->OnBubbleNotification(v[0], static_cast<_OBSDK_BUBBLE_NOTIFICATION_TYPE>(v[1]), v[2], v[3]); });
    return 0;
}

int COBSDKInternal::ProcessQuillonBatteryStatus(int messageId, MessageBufferIntf* message)
{
    int v[3] = {};
    if (messageId != 279 || !ReadInts(messageId, message, Shape::Ints, 3, v))
        return 0;
    ToAll(m_obsdk2BoardSettingsEventHandler.load(), m_obsdk3BoardSettingsEventHandlers, [&](auto* handler) { handler->OnQuillonBatteryStatus(v[0], v[1], v[2]); });
    return 0;
}

// --- Diagnostics -------------------------------------------------------------

int COBSDKInternal::ProcessKestroFWFlashCompletedPercentage(int messageId, MessageBufferIntf* message)
{
    int v[1] = {};
    if (messageId != 61 || !ReadInts(messageId, message, Shape::One, 1, v))
        return 0;
    ToAll(m_obsdk2DiagEventHandler.load(), m_obsdk3DiagEventHandlers, [&](auto* handler) { handler->OnKestroFWFlashCompletedPercentage(v[0]); });
    return 0;
}

int COBSDKInternal::ProcessKestroFWFlashTotalPercentage(int messageId, MessageBufferIntf* message)
{
    int v[1] = {};
    if (messageId != 62 || !ReadInts(messageId, message, Shape::One, 1, v))
        return 0;
    ToAll(m_obsdk2DiagEventHandler.load(), m_obsdk3DiagEventHandlers, [&](auto* handler) { handler->OnKestroFWFlashTotalPercentage(v[0]); });
    return 0;
}

int COBSDKInternal::ProcessKestroFWFlashResult(int messageId, MessageBufferIntf* message)
{
    int v[1] = {};
    if (messageId != 63 || !ReadInts(messageId, message, Shape::Bool, 1, v))
        return 0;
    ToAll(m_obsdk2DiagEventHandler.load(), m_obsdk3DiagEventHandlers, [&](auto* handler) { handler->OnKestroFWFlashResult(v[0] != 0); });
    return 0;
}

int COBSDKInternal::ProcessKestroAllAliveCams(int messageId, MessageBufferIntf* message)
{
    int v[1] = {};
    if (messageId != 123 || !ReadInts(messageId, message, Shape::Bool, 1, v))
        return 0;
    ToAll(m_obsdk2DiagEventHandler.load(), m_obsdk3DiagEventHandlers, [&](auto* handler) { handler->OnKestroAllAliveCams(v[0] != 0); });
    return 0;
}

int COBSDKInternal::ProcessKestroFWFlashWizardResult(int messageId, MessageBufferIntf* message)
{
    int v[1] = {};
    if (messageId != 67 || !ReadInts(messageId, message, Shape::One, 1, v))
        return 0;
    ToAll(m_obsdk2DiagEventHandler.load(), m_obsdk3DiagEventHandlers, [&](auto* handler) { handler->OnKestroFWFlashWizardResult(v[0]); });
    return 0;
}

int COBSDKInternal::ProcessKestroDeviceTargetSector(int messageId, MessageBufferIntf* message)
{
    int v[3] = {};
    if (messageId != 66 || !ReadInts(messageId, message, Shape::Three, 3, v))
        return 0;
    ToAll(m_obsdk2DiagEventHandler.load(), m_obsdk3DiagEventHandlers, [&](auto* handler) { handler->OnKestroDeviceTargetSector(v[0], v[1], v[2]); });
    return 0;
}

int COBSDKInternal::ProcessRowDelay(int messageId, MessageBufferIntf* message)
{
    int v[3] = {};
    if (messageId != 72 || !ReadInts(messageId, message, Shape::Three, 3, v))
        return 0;
    ToAll(m_obsdk2DiagEventHandler.load(), m_obsdk3DiagEventHandlers, [&](auto* handler) { handler->OnRowDelay(v[0], v[1], v[2]); });
    return 0;
}

int COBSDKInternal::ProcessFrameDelay(int messageId, MessageBufferIntf* message)
{
    int v[3] = {};
    if (messageId != 73 || !ReadInts(messageId, message, Shape::Three, 3, v))
        return 0;
    ToAll(m_obsdk2DiagEventHandler.load(), m_obsdk3DiagEventHandlers, [&](auto* handler) { handler->OnFrameDelay(v[0], v[1], v[2]); });
    return 0;
}

int COBSDKInternal::ProcessStartCol(int messageId, MessageBufferIntf* message)
{
    int v[3] = {};
    if (messageId != 74 || !ReadInts(messageId, message, Shape::Three, 3, v))
        return 0;
    ToAll(m_obsdk2DiagEventHandler.load(), m_obsdk3DiagEventHandlers, [&](auto* handler) { handler->OnStartCol(v[0], v[1], v[2]); });
    return 0;
}

int COBSDKInternal::ProcessStartRow(int messageId, MessageBufferIntf* message)
{
    int v[3] = {};
    if (messageId != 75 || !ReadInts(messageId, message, Shape::Three, 3, v))
        return 0;
    ToAll(m_obsdk2DiagEventHandler.load(), m_obsdk3DiagEventHandlers, [&](auto* handler) { handler->OnStartRow(v[0], v[1], v[2]); });
    return 0;
}

int COBSDKInternal::ProcessAtodGain(int messageId, MessageBufferIntf* message)
{
    int v[4] = {};
    if (messageId != 76 || !ReadInts(messageId, message, Shape::Ints, 4, v))
        return 0;
    ToAll(m_obsdk2DiagEventHandler.load(), m_obsdk3DiagEventHandlers, [&](auto* handler) { handler->OnAtodGain(v[0], static_cast<unsigned char>(v[1]), static_cast<unsigned char>(v[2]), static_cast<unsigned char>(v[3])); });
    return 0;
}

int COBSDKInternal::ProcessIntegration(int messageId, MessageBufferIntf* message)
{
    int v[3] = {};
    if (messageId != 77 || !ReadInts(messageId, message, Shape::Three, 3, v))
        return 0;
    ToAll(m_obsdk2DiagEventHandler.load(), m_obsdk3DiagEventHandlers, [&](auto* handler) { handler->OnIntegration(v[0], v[1], v[2]); });
    return 0;
}

int COBSDKInternal::ProcessKestroFWVersions(int messageId, MessageBufferIntf* message)
{
    int v[5] = {};
    if (messageId != 83 || !ReadInts(messageId, message, Shape::Ints, 5, v))
        return 0;
    ToAll(m_obsdk2DiagEventHandler.load(), m_obsdk3DiagEventHandlers, [&](auto* handler) { handler->OnKestroFWVersions(v[0], v[1], static_cast<unsigned char>(v[2]), v[3], v[4]); });
    return 0;
}

int COBSDKInternal::ProcessKestroFWUpgradeInfo(int messageId, MessageBufferIntf* message)
{
    int v[4] = {};
    if (messageId != 87 || !ReadInts(messageId, message, Shape::Ints, 4, v))
        return 0;
    ToAll(m_obsdk2DiagEventHandler.load(), m_obsdk3DiagEventHandlers, [&](auto* handler) { handler->OnKestroFWUpgradeInfo(v[0], static_cast<unsigned char>(v[1]), v[2], v[3]); });
    return 0;
}

int COBSDKInternal::ProcessKestroFWChecksums(int messageId, MessageBufferIntf* message)
{
    int v[4] = {};
    if (messageId != 85 || !ReadInts(messageId, message, Shape::Ints, 4, v))
        return 0;
    ToAll(m_obsdk2DiagEventHandler.load(), m_obsdk3DiagEventHandlers, [&](auto* handler) { handler->OnKestroFWChecksums(v[0], v[1], static_cast<unsigned char>(v[2]), v[3]); });
    return 0;
}

int COBSDKInternal::ProcessFendraFWVersions(int messageId, MessageBufferIntf* message)
{
    int v[4] = {};
    if (messageId != 89 || !ReadInts(messageId, message, Shape::Ints, 4, v))
        return 0;
    ToAll(m_obsdk2DiagEventHandler.load(), m_obsdk3DiagEventHandlers, [&](auto* handler) { handler->OnFendraFWVersions(v[0], static_cast<unsigned char>(v[1]), v[2], v[3]); });
    return 0;
}

int COBSDKInternal::ProcessFendraFWChecksums(int messageId, MessageBufferIntf* message)
{
    int v[3] = {};
    if (messageId != 91 || !ReadInts(messageId, message, Shape::Three, 3, v))
        return 0;
    ToAll(m_obsdk2DiagEventHandler.load(), m_obsdk3DiagEventHandlers, [&](auto* handler) { handler->OnFendraFWChecksums(v[0], static_cast<unsigned char>(v[1]), v[2]); });
    return 0;
}

int COBSDKInternal::ProcessFendraPresent(int messageId, MessageBufferIntf* message)
{
    int v[1] = {};
    if (messageId != 131 || !ReadInts(messageId, message, Shape::One, 1, v))
        return 0;
    ToAll(m_obsdk2DiagEventHandler.load(), m_obsdk3DiagEventHandlers, [&](auto* handler) { handler->OnFendraPresent(v[0]); });
    return 0;
}

int COBSDKInternal::ProcessFendraCheckUpgrade(int messageId, MessageBufferIntf* message)
{
    int v[1] = {};
    if (messageId != 132 || !ReadInts(messageId, message, Shape::One, 1, v))
        return 0;
    ToAll(m_obsdk2DiagEventHandler.load(), m_obsdk3DiagEventHandlers, [&](auto* handler) { handler->OnFendraCheckUpgrade(v[0]); });
    return 0;
}

int COBSDKInternal::ProcessFendraFlashPecntage(int messageId, MessageBufferIntf* message)
{
    int v[1] = {};
    if (messageId != 135 || !ReadInts(messageId, message, Shape::One, 1, v))
        return 0;
    ToAll(m_obsdk2DiagEventHandler.load(), m_obsdk3DiagEventHandlers, [&](auto* handler) { handler->OnFendraFlashPercentage(v[0]); });
    return 0;
}

int COBSDKInternal::ProcessFendraFlashStep(int messageId, MessageBufferIntf* message)
{
    int v[1] = {};
    if (messageId != 136 || !ReadInts(messageId, message, Shape::One, 1, v))
        return 0;
    ToAll(m_obsdk2DiagEventHandler.load(), m_obsdk3DiagEventHandlers, [&](auto* handler) { handler->OnFendraFlashStep(v[0]); });
    return 0;
}

int COBSDKInternal::ProcessFendraFlashError(int messageId, MessageBufferIntf* message)
{
    int v[1] = {};
    if (messageId != 137 || !ReadInts(messageId, message, Shape::One, 1, v))
        return 0;
    ToAll(m_obsdk2DiagEventHandler.load(), m_obsdk3DiagEventHandlers, [&](auto* handler) { handler->OnFendraFlashError(v[0]); });
    return 0;
}

int COBSDKInternal::ProcessFendraButtonEvent(int messageId, MessageBufferIntf* message)
{
    int v[1] = {};
    if (messageId != 243 || !ReadInts(messageId, message, Shape::One, 1, v))
        return 0;
    ToAll(m_obsdk2DiagEventHandler.load(), m_obsdk3DiagEventHandlers, [&](auto* handler) { handler->OnFendraButtonEvent(v[0]); });
    return 0;
}

int COBSDKInternal::ProcessFendraQueryResult(int messageId, MessageBufferIntf* message)
{
    int v[3] = {};
    if (messageId != 272 || !ReadInts(messageId, message, Shape::Ints, 3, v))
        return 0;
    ToAll(m_obsdk2DiagEventHandler.load(), m_obsdk3DiagEventHandlers, [&](auto* handler) { handler->OnFendraQueryResult(v[0], v[1], v[2]); });
    return 0;
}

int COBSDKInternal::ProcessDeviceCheckUpgrade(int messageId, MessageBufferIntf* message)
{
    int v[2] = {};
    if (messageId != 138 || !ReadInts(messageId, message, Shape::Two, 2, v))
        return 0;
    ToAll(m_obsdk2DiagEventHandler.load(), m_obsdk3DiagEventHandlers, [&](auto* handler) { handler->OnDeviceCheckUpgrade(v[0], v[1]); });
    return 0;
}

int COBSDKInternal::ProcessDeviceFlashPecntage(int messageId, MessageBufferIntf* message)
{
    int v[1] = {};
    if (messageId != 140 || !ReadInts(messageId, message, Shape::One, 1, v))
        return 0;
    ToAll(m_obsdk2DiagEventHandler.load(), m_obsdk3DiagEventHandlers, [&](auto* handler) { handler->OnDeviceFlashPercentage(v[0]); });
    return 0;
}

int COBSDKInternal::ProcessDeviceFlashStep(int messageId, MessageBufferIntf* message)
{
    int v[1] = {};
    if (messageId != 141 || !ReadInts(messageId, message, Shape::One, 1, v))
        return 0;
    ToAll(m_obsdk2DiagEventHandler.load(), m_obsdk3DiagEventHandlers, [&](auto* handler) { handler->OnDeviceFlashStep(v[0]); });
    return 0;
}

int COBSDKInternal::ProcessDeviceFlashError(int messageId, MessageBufferIntf* message)
{
    int v[1] = {};
    if (messageId != 142 || !ReadInts(messageId, message, Shape::One, 1, v))
        return 0;
    ToAll(m_obsdk2DiagEventHandler.load(), m_obsdk3DiagEventHandlers, [&](auto* handler) { handler->OnDeviceFlashError(v[0]); });
    return 0;
}

// --- Board tests -------------------------------------------------------------

int COBSDKInternal::ProcessBoardTest(int messageId, MessageBufferIntf* message)
{
    int v[2] = {};
    if (messageId != 143 || !ReadInts(messageId, message, Shape::Two, 2, v))
        return 0;
    ToAll(m_obsdk2TestEventHandler.load(), m_obsdk3TestEventHandlers, [&](auto* handler) { handler->OnBoardTest(v[0], v[1]); });
    return 0;
}

// --- Board settings with packed or looked-up values ---------------------------------

int COBSDKInternal::ProcessBringUpAcetate(int messageId, MessageBufferIntf* message)
{
    if (messageId != 117)
        return 0;
    CSmartPointer<C1i1bMessage> decoded;
    C1i1bMessage::Create(&decoded, messageId, 0, false);
    if (!decoded->Deserialize(message))
        return 0;
    int packed = 0;
    bool flag = false;
    decoded->Get1i1bData(&packed, &flag);
    const int board = packed & 0xFF;
    const int tile = (packed >> 8) & 0xFF;
    if (COBSDK2BoardSettingsEventHandler* handler = m_obsdk2BoardSettingsEventHandler) {
        handler->OnBringUpAcetate(flag, board);
        handler->OnBringUpAcetateOnBoardOrTile(flag, board, tile);
    }
    for (COBSDK3BoardSettingsEventHandler* handler : m_obsdk3BoardSettingsEventHandlers)
        handler->OnBringUpAcetateOnBoardOrTile(flag, board, tile);
    return 0;
}

int COBSDKInternal::ProcessBoardMute(int messageId, MessageBufferIntf* message)
{
    int v[2] = {};
    if (messageId != 256 || !ReadInts(messageId, message, Shape::Ints, 2, v))
        return 0;
    const int board = v[0];
    const bool mute = v[1] != 0;
    if (COBSDK2BoardSettingsEventHandler* handler = m_obsdk2BoardSettingsEventHandler) {
        const int model = FindOBSDKBoardSettings(board).modelNumber;
        if (model == 64 || model == 70)
            handler->OnWendraMute(board, mute);
        handler->OnBoardMute(board, mute);
    }
    for (COBSDK3BoardSettingsEventHandler* handler : m_obsdk3BoardSettingsEventHandlers)
        handler->OnBoardMute(board, mute);
    return 0;
}

// --- Variable-data reports: arguments that do not read go as 0 --------------------

int COBSDKInternal::ProcessOnNWCalibrationPointQuery(int messageId, MessageBufferIntf* message)
{
    CSmartPointer<CVariableDataAsyncMessage> decoded;
    CVariableData* list = messageId == 313 ? ReadList(messageId, message, decoded) : nullptr;
    if (!list)
        return 0;
    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;
    float first = 0;
    float second = 0;
    list->GetData(&a, &b, &c, &first, &second);
    ToAll(m_obsdk2BoardSettingsEventHandler.load(), m_obsdk3BoardSettingsEventHandlers,
          [&](auto* handler) { handler->OnNWCalibrationPointQuery(a, b, c, first, second); });
    return 0;
}

int COBSDKInternal::ProcessGetHardwareParameter(int messageId, MessageBufferIntf* message)
{
    CSmartPointer<CVariableDataAsyncMessage> decoded;
    CVariableData* list = messageId == 264 ? ReadList(messageId, message, decoded) : nullptr;
    if (!list)
        return 0;
    int32_t board = 0;
    int32_t parameter = 0;
    double value = 0;
    list->GetData(&board, &parameter, &value);
    ToAll(m_obsdk2DiagEventHandler.load(), m_obsdk3DiagEventHandlers,
          [&](auto* handler) { handler->OnGetHardwareParameter(board, parameter, value); });
    return 0;
}

int COBSDKInternal::ProcessGetIntHardwareParameter(int messageId, MessageBufferIntf* message)
{
    CSmartPointer<CVariableDataAsyncMessage> decoded;
    CVariableData* list = messageId == 315 ? ReadList(messageId, message, decoded) : nullptr;
    if (!list)
        return 0;
    int32_t board = 0;
    int32_t parameter = 0;
    int32_t value = 0;
    list->GetData(&board, &parameter, &value);
    ToAll(m_obsdk2DiagEventHandler.load(), m_obsdk3DiagEventHandlers,
          [&](auto* handler) { handler->OnGetIntHardwareParameter(board, parameter, value); });
    return 0;
}

// --- Byte blocks --------------------------------------------------------------------

int COBSDKInternal::ProcessKestroViewData(int messageId, MessageBufferIntf* message)
{
    std::vector<unsigned char> bytes;
    unsigned char first = 0;
    unsigned char second = 0;
    if (messageId != 69 || !ReadBlock(messageId, message, bytes, first, second))
        return 0;
    const int length = static_cast<int>(bytes.size());
    ToAll(m_obsdk2DiagEventHandler.load(), m_obsdk3DiagEventHandlers,
          [&](auto* handler) { handler->OnKestroViewData(bytes.data(), length, first, second); });
    return 0;
}

int COBSDKInternal::ProcessKestroCalibrationData(int messageId, MessageBufferIntf* message)
{
    std::vector<unsigned char> bytes;
    unsigned char first = 0;
    unsigned char second = 0;
    if (messageId != 126 || !ReadBlock(messageId, message, bytes, first, second))
        return 0;
    const int length = static_cast<int>(bytes.size());
    ToAll(m_obsdk2DiagEventHandler.load(), m_obsdk3DiagEventHandlers,
          [&](auto* handler) { handler->OnKestroCalibrationData(bytes.data(), length); });
    return 0;
}

// --- Texts: a wide pass, then a narrow pass ---------------------------------------

int COBSDKInternal::ProcessKestroFWFlashWizardFileName(int messageId, MessageBufferIntf* message)
{
    if (messageId != 113)
        return 0;
    CSmartPointer<CStringMessage> decoded;
    CStringMessage::CreateW(&decoded, messageId, nullptr);
    if (!decoded->Deserialize(message))
        return 0;
    wchar_t* wide = const_cast<wchar_t*>(decoded->GetStringW());
    ToAll(m_obsdk2DiagEventHandler.load(), m_obsdk3DiagEventHandlers,
          [&](auto* handler) { handler->OnKestroFWFlashWizardFileNameW(wide); });
    char* narrow = const_cast<char*>(decoded->GetStringA());
    ToAll(m_obsdk2DiagEventHandler.load(), m_obsdk3DiagEventHandlers,
          [&](auto* handler) { handler->OnKestroFWFlashWizardFileNameA(narrow); });
    return 0;
}

int COBSDKInternal::ProcessKestroSerialNums(int messageId, MessageBufferIntf* message)
{
    if (messageId != 81)
        return 0;
    CSmartPointer<C2i1bStringMessage> decoded;
    C2i1bStringMessage::CreateW(&decoded, messageId, 0, 0, 0, false, nullptr);
    if (!decoded->Deserialize(message))
        return 0;
    int a = 0;
    int b = 0;
    int c = 0;
    bool flag = false;
    wchar_t wide[30] = {};
    decoded->Get2i1bStringDataW(&a, &b, &c, &flag, wide, 30);
    // The handlers take the two numbers the other way round.
    ToAll(m_obsdk2DiagEventHandler.load(), m_obsdk3DiagEventHandlers,
          [&](auto* handler) { handler->OnKestroSerialNumsW(b, a, wide, static_cast<int>(sizeof wide)); });
    char narrow[30] = {};
    decoded->Get2i1bStringDataA(&a, &b, &c, &flag, narrow, 30);
    ToAll(m_obsdk2DiagEventHandler.load(), m_obsdk3DiagEventHandlers,
          [&](auto* handler) { handler->OnKestroSerialNumsA(b, a, narrow, static_cast<int>(sizeof narrow)); });
    return 0;
}

int COBSDKInternal::ProcessDeviceHardwareVerson(int messageId, MessageBufferIntf* message)
{
    if (messageId != 147)
        return 0;
    CSmartPointer<C2i1bStringMessage> decoded;
    C2i1bStringMessage::CreateW(&decoded, messageId, 0, 0, 0, false, nullptr);
    if (!decoded->Deserialize(message))
        return 0;
    int a = 0;
    int b = 0;
    int c = 0;
    bool flag = false;
    wchar_t wide[64] = {};
    decoded->Get2i1bStringDataW(&a, &b, &c, &flag, wide, 64);
    char* converted = nullptr;
    UnicodeToMultiByte(wide, &converted);
    std::unique_ptr<char[]> owned(converted);
    char empty[1] = {};
    char* narrow = converted ? converted : empty;
    if (COBSDK2DiagEventHandler* handler = m_obsdk2DiagEventHandler) {
        handler->OnDeviceHardwareVersion(a, narrow, static_cast<int>(std::strlen(narrow)));
        handler->OnDeviceHardwareVersionA(b, a, narrow);
        handler->OnDeviceHardwareVersionW(b, a, wide);
    }
    for (COBSDK3DiagEventHandler* handler : m_obsdk3DiagEventHandlers)
        handler->OnDeviceHardwareVersionA(b, a, narrow);
    for (COBSDK3DiagEventHandler* handler : m_obsdk3DiagEventHandlers)
        handler->OnDeviceHardwareVersionW(b, a, wide);
    return 0;
}

int COBSDKInternal::ProcessFirmwareChecksums(int messageId, MessageBufferIntf* message)
{
    CSmartPointer<CVariableDataAsyncMessage> decoded;
    CVariableData* list = messageId == 303 ? ReadList(messageId, message, decoded) : nullptr;
    if (!list || list->GetNumberOfArguments() != 4)
        return 0;
    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;
    wchar_t* wide = nullptr;
    list->GetData(&a, &b, &c, &wide);
    std::unique_ptr<wchar_t[]> ownedWide(wide);
    const auto byte = static_cast<unsigned char>(c);
    if (wide)
        ToAll(m_obsdk2DiagEventHandler.load(), m_obsdk3DiagEventHandlers,
              [&](auto* handler) { handler->OnFirmwareChecksumsW(a, b, byte, wide); });
    char* narrow = nullptr;
    list->GetData(&a, &b, &c, &narrow);
    std::unique_ptr<char[]> ownedNarrow(narrow);
    if (narrow)
        ToAll(m_obsdk2DiagEventHandler.load(), m_obsdk3DiagEventHandlers,
              [&](auto* handler) { handler->OnFirmwareChecksumsA(a, b, byte, narrow); });
    return 0;
}
