// What the board service tells a core unasked: pen samples, tools, pen-tray
// buttons, board status, XML texts, contacts, gestures and the advanced
// tracker events. Each handler decodes its message into stack values and
// tells the version-2 handler of its kind first, then every version-3
// handler in the order they were added.
#include "OBSDKInternal.h"

#include "BoardSettingsMessage.h"
#include "BufMessage.h"
#include "IntMessage.h"
#include "MulitPointContactMessage.h"
#include "OBSDKEventDelivery.h"
#include "OBSDK2.h"
#include "OBSDK2Advanced.h"
#include "OBSDK3.h"
#include "OBSDK3AdvancedEventHandler.h"
#include "OBSDK3DiagEventHandler.h"
#include "OBSDKMessageIds.h"
#include "StringMessage.h"
#include "StringUtils.h"
#include "VariableData.h"
#include "VariableDataMessages.h"
#include "VariableIntMessage.h"

#include <vector>

namespace {

enum EventId : int32_t
{
    kOnXY = 10,
    kOnTool = 11,
    kOnButton = 12,
    kOnXYNonProjected = 13,
    kBoardSettingsChange = 15,
    kOnXMLAnnot = 20,
    kToolChangeXML = 25,
    kTrackerData = 57,
    kRawWidthHeight = 58,
    kAspectDelta = 59,
    kOnXYRaw = 93,
    kOnXYToWnd = 118,
    kMultiPointerMode = 129,
    kMouseStateChange = 160,
    kRawData = 162,
    kMultiPointContact = 285,
    kGestureEvent = 296,
    kCameraPositions = 298,
    kBoardCapabilities = 302,
};

enum XYState
{
    kDown = 1,
    kMove = 2,
    kUp = 3,
    kHover = 4,
};

// A pen sample of five ints (x, y, z, pointer id, state).
struct Sample
{
    int x = 0;
    int y = 0;
    int z = 0;
    int pointerId = 0;
    int state = 0;
};

bool DecodeSample(int32_t id, MessageBufferIntf* buffer, Sample& sample)
{
    CSmartPointer<CVariableIntMessage> message;
    CVariableIntMessage::Create(&message, id, 5);
    return message->Deserialize(buffer) &&
           message->GetVariableIntData(5, &sample.x, &sample.y, &sample.z, &sample.pointerId, &sample.state);
}

// The operation of the four (down, move, up, hover) that the state names,
// or -1; hover only where the event has one.
int StateIndex(int state, bool withHover)
{
    if (state >= kDown && state <= kUp)
        return state - kDown;
    return state == kHover && withHover ? 3 : -1;
}

template <class Handler, class Operation, typename... Extra>
void DeliverSample(Handler* handler, const Sample& sample, bool withHover, const Operation (&operations)[4],
                   Extra&... extra)
{
    const int index = StateIndex(sample.state, withHover);
    if (handler && index >= 0)
        (handler->*operations[index])(extra..., sample.x, sample.y, sample.z, sample.pointerId);
}

using SampleOperation2 = void (COBSDK2EventHandler::*)(int, int, int, int);
const SampleOperation2 kProjected2[4] = {&COBSDK2EventHandler::OnXYDown, &COBSDK2EventHandler::OnXYMove,
                                         &COBSDK2EventHandler::OnXYUp, &COBSDK2EventHandler::OnXYHover};
const SampleOperation2 kNonProjected2[4] = {
    &COBSDK2EventHandler::OnXYNonProjectedDown, &COBSDK2EventHandler::OnXYNonProjectedMove,
    &COBSDK2EventHandler::OnXYNonProjectedUp, &COBSDK2EventHandler::OnXYNonProjectedHover};
using WindowSampleOperation3 = void (COBSDK3EventHandler::*)(COBSDKWnd&, int, int, int, int);
const WindowSampleOperation3 kProjected3[4] = {&COBSDK3EventHandler::OnXYDown, &COBSDK3EventHandler::OnXYMove,
                                               &COBSDK3EventHandler::OnXYUp, &COBSDK3EventHandler::OnXYHover};
using SampleOperation3 = void (COBSDK3EventHandler::*)(int, int, int, int);
const SampleOperation3 kNonProjected3[4] = {
    &COBSDK3EventHandler::OnXYNonProjectedDown, &COBSDK3EventHandler::OnXYNonProjectedMove,
    &COBSDK3EventHandler::OnXYNonProjectedUp, &COBSDK3EventHandler::OnXYNonProjectedHover};
using RawOperation2 = void (COBSDK2AdvancedEventHandler::*)(int, int, int, int);
const RawOperation2 kRaw2[4] = {&COBSDK2AdvancedEventHandler::OnXYDownRaw, &COBSDK2AdvancedEventHandler::OnXYMoveRaw,
                                &COBSDK2AdvancedEventHandler::OnXYUpRaw, &COBSDK2AdvancedEventHandler::OnXYHoverRaw};
using RawOperation3 = void (COBSDK3AdvancedEventHandler::*)(int, int, int, int);
const RawOperation3 kRaw3[4] = {&COBSDK3AdvancedEventHandler::OnXYDownRaw, &COBSDK3AdvancedEventHandler::OnXYMoveRaw,
                                &COBSDK3AdvancedEventHandler::OnXYUpRaw, &COBSDK3AdvancedEventHandler::OnXYHoverRaw};

// The tool operation of a handler by tool type; other types name none.
template <class Handler> void DeliverTool(Handler* handler, int type, int board)
{
    if (!handler)
        return;
    static void (Handler::*const operations[])(int) = {&Handler::OnNoTool, &Handler::OnPen,
                                                        &Handler::OnEraser, &Handler::OnRectangle,
                                                        &Handler::OnLine,   &Handler::OnCircle};
    if (type >= 0 && type < static_cast<int>(sizeof operations / sizeof operations[0]))
        (handler->*operations[type])(board);
}

// Two bits of the packed tracker byte, as 0 to 3.
int TwoBits(int packed, int index)
{
    return (packed >> (2 * index)) & 3;
}

} // namespace

COBSDKInternal::MessageHandler COBSDKInternal::GetJumpTableEntry(int messageId) const
{
    if (messageId < 0 || messageId >= m_jumpTableLength)
        return nullptr;
    return m_jumpTable[messageId];
}

// --- Pen samples ------------------------------------------------------------------

int COBSDKInternal::ProcessOnXY(int messageId, MessageBufferIntf* message)
{
    Sample sample;
    if (messageId != kOnXY || !DecodeSample(messageId, message, sample))
        return 0;
    // Converted with the primary window, whatever the sample's target.
    GetPrimaryWindow().ScreenToClient(sample.x, sample.y);
    DeliverSample(m_obsdk2EventHandler.load(), sample, false, kProjected2);
    return 0;
}

int COBSDKInternal::ProcessOnXYNonProj(int messageId, MessageBufferIntf* message)
{
    Sample sample;
    if (messageId != kOnXYNonProjected || !DecodeSample(messageId, message, sample))
        return 0;
    DeliverSample(m_obsdk2EventHandler.load(), sample, true, kNonProjected2);
    for (COBSDK3EventHandler* handler : m_obsdk3EventHandlers)
        DeliverSample(handler, sample, true, kNonProjected3);
    return 0;
}

int COBSDKInternal::ProcessOnXYRaw(int messageId, MessageBufferIntf* message)
{
    Sample sample;
    if (messageId != kOnXYRaw || !DecodeSample(messageId, message, sample))
        return 0;
    DeliverSample(m_obsdk2AdvancedEventHandler.load(), sample, true, kRaw2);
    for (COBSDK3AdvancedEventHandler* handler : m_obsdk3AdvancedEventHandlers)
        DeliverSample(handler, sample, true, kRaw3);
    return 0;
}

bool COBSDKInternal::GetOnXYToWndMessageData(MessageBufferIntf* message, int& x, int& y, int& z, int& pointerId,
                                             int& state, COBSDKWnd& window)
{
    CSmartPointer<CVariableIntMessage> decoded;
    CVariableIntMessage::Create(&decoded, kOnXYToWnd, 6);
    int values[6] = {};
    if (!decoded->Deserialize(message) ||
        !decoded->GetVariableIntData(6, &values[0], &values[1], &values[2], &values[3], &values[4], &values[5]))
        return false;
    x = values[0];
    y = values[1];
    z = values[2];
    pointerId = values[3];
    state = values[4];
    // Window handles are 32-bit on the wire.
    window.SetWindow(static_cast<uint32_t>(values[5]));
    return true;
}

int COBSDKInternal::ProcessOnXYToWnd(int messageId, MessageBufferIntf* message)
{
    Sample sample;
    if (messageId != kOnXYToWnd || !GetOnXYToWndMessageData(message, sample.x, sample.y, sample.z, sample.pointerId,
                                                            sample.state, m_xyDestination))
        return 0;
    m_xyDestination.ScreenToClient(sample.x, sample.y);
    DeliverSample(m_obsdk2EventHandler.load(), sample, true, kProjected2);
    for (COBSDK3EventHandler* handler : m_obsdk3EventHandlers)
        DeliverSample(handler, sample, true, kProjected3, m_xyDestination);
    // The addressed window is known only while its sample is delivered.
    m_xyDestination = COBSDKWnd();
    return 0;
}

// --- Tools, buttons and status --------------------------------------------------

int COBSDKInternal::ProcessOnTool(int messageId, MessageBufferIntf* message)
{
    if (messageId != kOnTool)
        return 0;
    CSmartPointer<CToolMessage> decoded;
    CToolMessage::Create(&decoded, messageId, 0, 0, 0, 0.0f, 0, 0.0f, 0);
    if (!decoded->Deserialize(message))
        return 0;
    int board = 0;
    int type = 0;
    unsigned long colour = 0;
    unsigned long fillColour = 0;
    float opacity = 0;
    float fillOpacity = 0;
    int width = 0;
    decoded->GetToolData(&board, &type, &colour, &opacity, &fillColour, &fillOpacity, &width);
    const tagOBSDK_TOOL received{board,
                                 type,
                                 width,
                                 static_cast<int32_t>(colour),
                                 static_cast<int32_t>(fillColour),
                                 opacity,
                                 fillOpacity};
    bool found = false;
    for (tagOBSDK_TOOL& tool : m_tools) {
        if (tool.boardNumber == board) {
            tool = received;
            found = true;
        }
    }
    if (!found)
        m_tools.push_back(received);
    DeliverTool(m_obsdk2EventHandler.load(), type, board);
    for (COBSDK3EventHandler* handler : m_obsdk3EventHandlers)
        DeliverTool(handler, type, board);
    return 0;
}

int COBSDKInternal::ProcessOnButton(int messageId, MessageBufferIntf* message)
{
    if (messageId != kOnButton)
        return 0;
    CSmartPointer<C2IntMessage> decoded;
    C2IntMessage::Create(&decoded, messageId, 0, 0);
    if (!decoded->Deserialize(message))
        return 0;
    int board = 0;
    int action = 0;
    decoded->Get2IntData(&board, &action);
    // Actions 1 to 4 are the board's own buttons, 5 to 8 the mouse and
    // keyboard buttons; every action is also a pen-tray button.
    static void (COBSDK2EventHandler::*const boardButtons[])(int) = {
        &COBSDK2EventHandler::OnPrint, &COBSDK2EventHandler::OnNext, &COBSDK2EventHandler::OnPrevious,
        &COBSDK2EventHandler::OnClear};
    static void (COBSDK2AdvancedEventHandler::*const mouseButtons[])(int) = {
        &COBSDK2AdvancedEventHandler::OnRightMouse, &COBSDK2AdvancedEventHandler::OnMiddleMouse,
        &COBSDK2AdvancedEventHandler::OnFloatMouse, &COBSDK2AdvancedEventHandler::OnKeyboard};
    if (COBSDK2EventHandler* handler = m_obsdk2EventHandler)
        if (action >= 1 && action <= 4)
            (handler->*boardButtons[action - 1])(board);
    if (COBSDK2AdvancedEventHandler* handler = m_obsdk2AdvancedEventHandler) {
        if (action >= 5 && action <= 8)
            (handler->*mouseButtons[action - 5])(board);
        handler->OnPenTrayButton(static_cast<OBSDK_BUTTON_ACTION>(action), board);
    }
    for (COBSDK3EventHandler* handler : m_obsdk3EventHandlers)
        handler->OnPenTrayButton(static_cast<OBSDK_BUTTON_ACTION>(action), board);
    return 0;
}

int COBSDKInternal::ProcessBoardSettingsChange(int messageId, MessageBufferIntf* message)
{
    if (messageId != kBoardSettingsChange)
        return 0;
    // The service has spoken, whether or not its list reads.
    m_firstUpdateDone = true;
    CSmartPointer<CBoardSettingsMessage> decoded;
    CBoardSettingsMessage::Create(&decoded, messageId, nullptr);
    if (!decoded->Deserialize(message))
        return 0;
    {
        CCriticalSectionProtectScope scope(&m_boardSettingsLock);
        m_boardSettings = decoded->GetData();
    }
    NotifyBoardStatusChange();
    return 0;
}

// --- XML texts ------------------------------------------------------------------

int COBSDKInternal::ProcessOnXMLAnnot(int messageId, MessageBufferIntf* message)
{
    if (messageId != kOnXMLAnnot)
        return 0;
    CSmartPointer<CStringMessage> decoded;
    CStringMessage::CreateW(&decoded, messageId, nullptr);
    if (!decoded->Deserialize(message))
        return 0;
    wchar_t* wide = const_cast<wchar_t*>(decoded->GetStringW());
    ToAll(m_obsdk2EventHandler.load(), m_obsdk3EventHandlers, [&](auto* handler) { handler->OnXMLAnnotW(wide); });
    char* narrow = const_cast<char*>(decoded->GetStringA());
    ToAll(m_obsdk2EventHandler.load(), m_obsdk3EventHandlers, [&](auto* handler) { handler->OnXMLAnnotA(narrow); });
    return 0;
}

int COBSDKInternal::ProcessToolChangeXML(int messageId, MessageBufferIntf* message)
{
    if (messageId != kToolChangeXML)
        return 0;
    CSmartPointer<C1i1StringMessage> decoded;
    C1i1StringMessage::CreateW(&decoded, messageId, 0, nullptr);
    if (!decoded->Deserialize(message))
        return 0;
    const int board = decoded->GetInt1();
    wchar_t* wide = const_cast<wchar_t*>(decoded->GetStringW());
    AddToolXMLW(board, wide);
    ToAll(m_obsdk2EventHandler.load(), m_obsdk3EventHandlers,
          [&](auto* handler) { handler->OnXMLToolChangeW(board, wide); });
    char* narrow = const_cast<char*>(decoded->GetStringA());
    ToAll(m_obsdk2EventHandler.load(), m_obsdk3EventHandlers,
          [&](auto* handler) { handler->OnXMLToolChangeA(board, narrow); });
    return 0;
}

const wchar_t* COBSDKInternal::GetXMLToolW(int board)
{
    const int key = board & 0xFF;
    for (ToolXML& entry : m_toolXML)
        if (entry.board == key && entry.xml)
            return entry.xml.get();
    AddToolXMLW(key, L"<no_tool />");
    for (ToolXML& entry : m_toolXML)
        if (entry.board == key && entry.xml)
            return entry.xml.get();
    return nullptr;
}

const char* COBSDKInternal::GetXMLToolA(int board)
{
    m_toolXMLNarrow.reset();
    char* narrow = nullptr;
    UnicodeToMultiByte(GetXMLToolW(board), &narrow);
    m_toolXMLNarrow.reset(narrow);
    return narrow;
}

void COBSDKInternal::SendTool(tagOBSDK_TOOL* tool)
{
    if (!tool)
        return;
    for (tagOBSDK_TOOL& recorded : m_tools)
        if (recorded.boardNumber == tool->boardNumber)
            recorded = *tool;
    CSmartPointer<MessageIntf> message;
    CToolMessage::Create(&message, OBSDK_MSG_TOOL, tool->boardNumber, tool->toolType,
                         static_cast<uint32_t>(tool->colour), tool->opacity, static_cast<uint32_t>(tool->fillColour),
                         tool->fillOpacity, tool->width);
    Transmit(message);
}

// --- Contacts and gestures ------------------------------------------------------

int COBSDKInternal::ProcessMultiPointContact(int messageId, MessageBufferIntf* message)
{
    if (messageId != kMultiPointContact)
        return 0;
    CSmartPointer<CMulitPointContactMessage> decoded;
    CMulitPointContactMessage::Create(&decoded, messageId, COBSDKContactList());
    if (!decoded->Deserialize(message))
        return 0;
    COBSDKContactList contacts;
    decoded->GetMulitPointContact(contacts);
    contacts.ConvertXYFromScreenToWindow();
    ToAll(m_obsdk2AdvancedEventHandler.load(), m_obsdk3AdvancedEventHandlers,
          [&](auto* handler) { handler->OnMultiPointContact(contacts); });
    return 0;
}

int COBSDKInternal::ProcessSendGestureEvent(int messageId, MessageBufferIntf* message)
{
    if (messageId != kGestureEvent)
        return 0;
    CSmartPointer<CVariableDataAsyncMessage> decoded;
    CVariableDataAsyncMessage::Create(&decoded, messageId, nullptr);
    if (!decoded->Deserialize(message))
        return 0;
    int32_t phase = 0;
    int32_t board = 0;
    uint32_t handle = 0;
    int32_t type = 0;
    int32_t first = 0;
    int32_t second = 0;
    float firstReal = 0;
    float secondReal = 0;
    // A list that does not read whole is no gesture: delivering its zeros
    // would put a gesture down that never happened.
    if (!decoded->GetVariableData()->GetData(&phase, &board, &handle, &type, &first, &second, &firstReal,
                                             &secondReal))
        return 0;
    COBSDKWnd window(handle);
    using Operation = void (COBSDK2AdvancedEventHandler::*)(int, COBSDKWnd&, OBSDK_GESTURE_TYPE, int, int, float,
                                                            float);
    using Operation3 = void (COBSDK3AdvancedEventHandler::*)(int, COBSDKWnd&, OBSDK_GESTURE_TYPE, int, int, float,
                                                             float);
    static const Operation operations[] = {&COBSDK2AdvancedEventHandler::OnGestureDown,
                                           &COBSDK2AdvancedEventHandler::OnGestureMove,
                                           &COBSDK2AdvancedEventHandler::OnGestureUp};
    static const Operation3 operations3[] = {&COBSDK3AdvancedEventHandler::OnGestureDown,
                                             &COBSDK3AdvancedEventHandler::OnGestureMove,
                                             &COBSDK3AdvancedEventHandler::OnGestureUp};
    if (phase < 0 || phase > 2)
        return 0;
    const auto gesture = static_cast<OBSDK_GESTURE_TYPE>(type);
    if (COBSDK2AdvancedEventHandler* handler = m_obsdk2AdvancedEventHandler)
        (handler->*operations[phase])(board, window, gesture, first, second, firstReal, secondReal);
    for (COBSDK3AdvancedEventHandler* handler : m_obsdk3AdvancedEventHandlers)
        (handler->*operations3[phase])(board, window, gesture, first, second, firstReal, secondReal);
    return 0;
}

// --- Advanced events ------------------------------------------------------------

int COBSDKInternal::ProcessKestroTrackerData(int messageId, MessageBufferIntf* message)
{
    if (messageId != kTrackerData)
        return 0;
    CSmartPointer<CVariableIntMessage> decoded;
    CVariableIntMessage::Create(&decoded, messageId, 4);
    int first = 0;
    int packed = 0;
    int high = 0;
    int low = 0;
    if (!decoded->Deserialize(message) || !decoded->GetVariableIntData(4, &first, &packed, &high, &low))
        return 0;
    if (COBSDK2AdvancedEventHandler* handler = m_obsdk2AdvancedEventHandler)
        handler->OnKestroTrackerData(first, static_cast<unsigned char>(packed), static_cast<unsigned char>(high),
                                     static_cast<unsigned char>(low));
    const int joined = (high & 0xFF) * 256 + (low & 0xFF);
    for (COBSDK3AdvancedEventHandler* handler : m_obsdk3AdvancedEventHandlers)
        handler->OnKestroTrackerData(first, TwoBits(packed, 0), TwoBits(packed, 1), TwoBits(packed, 2),
                                     TwoBits(packed, 3), joined);
    return 0;
}

int COBSDKInternal::ProcessKestroRawWidthHeight(int messageId, MessageBufferIntf* message)
{
    if (messageId != kRawWidthHeight)
        return 0;
    CSmartPointer<C3IntMessage> decoded;
    C3IntMessage::Create(&decoded, messageId, 0, 0, 0);
    if (!decoded->Deserialize(message))
        return 0;
    int a = 0;
    int b = 0;
    int c = 0;
    decoded->Get3IntData(&a, &b, &c);
    ToAll(m_obsdk2AdvancedEventHandler.load(), m_obsdk3AdvancedEventHandlers,
          [&](auto* handler) { handler->OnKestroRawWidthHeight(a, b, c); });
    return 0;
}

int COBSDKInternal::ProcessKestroAspectDelta(int messageId, MessageBufferIntf* message)
{
    if (messageId != kAspectDelta)
        return 0;
    CSmartPointer<C5DMessage> decoded;
    C5DMessage::Create(&decoded, messageId, 0, 0, 0, 0, 0);
    if (!decoded->Deserialize(message))
        return 0;
    double d[5] = {};
    decoded->Get5DData(&d[0], &d[1], &d[2], &d[3], &d[4]);
    ToAll(m_obsdk2AdvancedEventHandler.load(), m_obsdk3AdvancedEventHandlers,
          [&](auto* handler) { handler->OnKestroAspectRatioAndDeltaAngles(d[0], d[1], d[2], d[3], d[4]); });
    return 0;
}

int COBSDKInternal::ProcessKestroCameraPositions(int messageId, MessageBufferIntf* message)
{
    if (messageId != kCameraPositions)
        return 0;
    CSmartPointer<CVariableDataAsyncMessage> decoded;
    CVariableDataAsyncMessage::Create(&decoded, messageId, nullptr);
    if (!decoded->Deserialize(message))
        return 0;
    int32_t camera = 0;
    float f[4] = {};
    // Values that do not read stay 0: the positions are passed on as they come.
    decoded->GetVariableData()->GetData(&camera, &f[0], &f[1], &f[2], &f[3]);
    ToAll(m_obsdk2AdvancedEventHandler.load(), m_obsdk3AdvancedEventHandlers,
          [&](auto* handler) { handler->OnKestroCameraPositions(camera, f[0], f[1], f[2], f[3]); });
    return 0;
}

int COBSDKInternal::ProcessKestroMultiPointerMode(int messageId, MessageBufferIntf* message)
{
    if (messageId != kMultiPointerMode)
        return 0;
    CSmartPointer<C2IntMessage> decoded;
    C2IntMessage::Create(&decoded, messageId, 0, 0);
    if (!decoded->Deserialize(message))
        return 0;
    int board = 0;
    int mode = 0;
    decoded->Get2IntData(&board, &mode);
    ToAll(m_obsdk2AdvancedEventHandler.load(), m_obsdk3AdvancedEventHandlers,
          [&](auto* handler) { handler->OnKestroMultiPointerMode(board, mode != 0); });
    return 0;
}

int COBSDKInternal::ProcessMouseStateChange(int messageId, MessageBufferIntf* message)
{
    if (messageId != kMouseStateChange)
        return 0;
    CSmartPointer<CIntMessage> decoded;
    CIntMessage::Create(&decoded, messageId, 0);
    if (!decoded->Deserialize(message))
        return 0;
    const auto state = static_cast<OBSDK_MOUSE_STATE>(decoded->GetInt());
    ToAll(m_obsdk2AdvancedEventHandler.load(), m_obsdk3AdvancedEventHandlers,
          [&](auto* handler) { handler->OnMouseStateChange(state); });
    return 0;
}

int COBSDKInternal::ProcessOnBoardCapabilities(int messageId, MessageBufferIntf* message)
{
    if (messageId != kBoardCapabilities)
        return 0;
    CSmartPointer<CVariableIntMessage> decoded;
    CVariableIntMessage::Create(&decoded, messageId, 3);
    int board = 0;
    int capability = 0;
    int value = 0;
    if (!decoded->Deserialize(message) || !decoded->GetVariableIntData(3, &board, &capability, &value))
        return 0;
    const auto kind = static_cast<OBSDK_BOARD_CAPABILITIES>(capability);
    ToAll(m_obsdk2AdvancedEventHandler.load(), m_obsdk3AdvancedEventHandlers,
          [&](auto* handler) { handler->OnBoardCapabilities(board, kind, value); });
    return 0;
}

int COBSDKInternal::ProcessRawDataMessage(int messageId, MessageBufferIntf* message)
{
    if (messageId != kRawData)
        return 0;
    CSmartPointer<C2IBufMessage> decoded;
    C2IBufMessage::Create(&decoded, messageId, 0, 0, nullptr, 0);
    if (!decoded->Deserialize(message))
        return 0;
    int board = 0;
    int second = 0;
    int length = 0;
    decoded->Get2IBufData(&board, &second, nullptr, &length);
    std::vector<unsigned char> bytes(static_cast<size_t>(length > 0 ? length : 0));
    if (!bytes.empty())
        decoded->Get2IBufData(nullptr, nullptr, bytes.data(), &length);
    unsigned char* data = bytes.empty() ? nullptr : bytes.data();
    ToAll(m_obsdk2AdvancedEventHandler.load(), m_obsdk3DiagEventHandlers,
          [&](auto* handler) { handler->OnRawDataFromController(board, second, data, length); });
    return 0;
}
