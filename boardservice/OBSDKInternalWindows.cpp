// The windows and processes a core registers with the board service: each
// is recorded first and sent second, so that an application may register
// before the service is found and every connection made by discovery sends
// it all again.
#include "OBSDKInternal.h"

#include "ConnectedObjectIntf.h"
#include "EmptyMessage.h"
#include "IntMessage.h"
#include "OBSDKMessageIds.h"
#include "VariableData.h"
#include "VariableDataMessages.h"
#include "VariableIntMessage.h"

namespace {

// The choice for the board, replaced, or a new one at the end.
void Record(std::vector<CRegWnd::Choice>& choices, int32_t flag, int board)
{
    for (CRegWnd::Choice& choice : choices) {
        if (choice.board == board) {
            choice.flag = flag;
            return;
        }
    }
    choices.push_back(CRegWnd::Choice{flag, board});
}

} // namespace

void COBSDKInternal::Transmit(MessageIntf* message)
{
    if (m_clientObject)
        m_clientObject->TransmitMessage(message);
}

int COBSDKInternal::AttachHWND(COBSDKWnd& window, bool flag)
{
    CheckForFirstUpdate();
    uint32_t none = 0;
    m_primaryWindow.compare_exchange_strong(none, window.GetWindow());
    if (window.IsEmpty())
        return OBSDK_RESULT_OK;
    AddWndToList(window, flag);
    SendRegisterProjectedWindow(window, flag);
    return OBSDK_RESULT_OK;
}

int COBSDKInternal::DetachWnd(COBSDKWnd& window)
{
    uint32_t primary = window.GetWindow();
    m_primaryWindow.compare_exchange_strong(primary, 0);
    if (window.IsEmpty())
        return OBSDK_RESULT_OK;
    RemoveWndFromList(window);
    SendDeregisterWindow(window);
    return OBSDK_RESULT_OK;
}

void COBSDKInternal::AddWndToList(COBSDKWnd& window, bool flag)
{
    CCriticalSectionProtectScope scope(&m_registrationLock);
    CRegWnd registered;
    registered.window = window;
    registered.flag = flag;
    m_registeredWindows.push_back(registered);
}

bool COBSDKInternal::RemoveWndFromList(COBSDKWnd& window)
{
    CCriticalSectionProtectScope scope(&m_registrationLock);
    for (auto it = m_registeredWindows.begin(); it != m_registeredWindows.end(); ++it) {
        if (it->window == window) {
            m_registeredWindows.erase(it);
            return true;
        }
    }
    return false;
}

int COBSDKInternal::AttachProcess(unsigned long processId, bool flag)
{
    AddProcessIDToList(processId, flag);
    AttachProcessInternal(processId, flag);
    return OBSDK_RESULT_OK;
}

void COBSDKInternal::AttachProcessInternal(unsigned long processId, bool flag)
{
    CheckForFirstUpdate();
    SendRegisterProcess(processId, flag);
}

int COBSDKInternal::DetachProcess(unsigned long processId, bool clearPrimary)
{
    if (clearPrimary)
        m_primaryWindow = 0;
    if (processId == 0)
        return OBSDK_RESULT_OK;
    SendDeregisterProcess(processId);
    RemoveProcessIDFromList(processId);
    return OBSDK_RESULT_OK;
}

void COBSDKInternal::AddProcessIDToList(unsigned long processId, bool flag)
{
    CCriticalSectionProtectScope scope(&m_registrationLock);
    m_processes.push_back(ProcessEntry{processId, flag});
}

bool COBSDKInternal::RemoveProcessIDFromList(unsigned long processId)
{
    CCriticalSectionProtectScope scope(&m_registrationLock);
    for (auto it = m_processes.begin(); it != m_processes.end(); ++it) {
        if (it->processId == processId) {
            m_processes.erase(it);
            return true;
        }
    }
    return false;
}

int COBSDKInternal::AttachOrient(COBSDKWnd& window, bool flag)
{
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    CheckForFirstUpdate();
    m_orientFlag = flag;
    m_orientWindow = window;
    m_orientAttached = true;
    if (flag) {
        uint32_t none = 0;
        m_primaryWindow.compare_exchange_strong(none, window.GetWindow());
    }
    CSmartPointer<MessageIntf> message;
    CVariableIntMessage::Create(&message, OBSDK_MSG_ATTACH_ORIENT, 1, static_cast<int>(window.GetWindow()));
    Transmit(message);
    return OBSDK_RESULT_OK;
}

int COBSDKInternal::DetachOrient(COBSDKWnd& window)
{
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    m_orientAttached = false;
    uint32_t primary = window.GetWindow();
    m_primaryWindow.compare_exchange_strong(primary, 0);
    CSmartPointer<MessageIntf> message;
    CEmptyMessage::Create(&message, OBSDK_MSG_DETACH_ORIENT);
    Transmit(message);
    return OBSDK_RESULT_OK;
}

int COBSDKInternal::AllowFocusForSDKContacts(COBSDKWnd& window, bool allow)
{
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    CSmartPointer<MessageIntf> message;
    CVariableIntMessage::Create(&message, OBSDK_MSG_ALLOW_FOCUS_FOR_SDK_CONTACTS, 2,
                                static_cast<int>(window.GetWindow()), allow ? 1 : 0);
    Transmit(message);
    return OBSDK_RESULT_OK;
}

int COBSDKInternal::GetAttachedWndList(COBSDKWnd** windows, int& count)
{
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    CSmartPointer<MessageIntf> request;
    CEmptyRequestMessage::Create(&request, OBSDK_MSG_GET_ATTACHED_WND_LIST,
                                 OBSDKResponseId(OBSDK_MSG_GET_ATTACHED_WND_LIST));
    CSmartPointer<CVariableDataResponseMessage> response;
    CVariableDataResponseMessage::Create(&response, OBSDKResponseId(OBSDK_MSG_GET_ATTACHED_WND_LIST), 0, nullptr);
    const int result = Ask(request, response);
    if (result != OBSDK_RESULT_OK)
        return result;
    char* block = nullptr;
    int32_t length = 0;
    if (!response->GetVariableData()->GetData(CVariableData::MemoryBufferOut{&block, &length})) {
        delete[] block;
        return OBSDK_RESULT_FAILED;
    }
    const int found = block ? length / 4 : 0;
    if (found > 0) {
        m_attachedWindows.reset(new COBSDKWnd[static_cast<size_t>(found)]);
        const auto* bytes = reinterpret_cast<const unsigned char*>(block);
        for (int index = 0; index < found; ++index) {
            const unsigned char* id = bytes + 4 * index;
            m_attachedWindows[static_cast<size_t>(index)].SetWindow(
                (uint32_t(id[0]) << 24) | (uint32_t(id[1]) << 16) | (uint32_t(id[2]) << 8) | uint32_t(id[3]));
        }
        m_attachedWindowCount = found;
        if (windows)
            *windows = m_attachedWindows.get();
        count = found;
    }
    delete[] block;
    return OBSDK_RESULT_OK;
}

int COBSDKInternal::WindowMoved(COBSDKWnd&)
{
    return OBSDK_RESULT_NOT_AVAILABLE;
}

int COBSDKInternal::WindowHasFocus(COBSDKWnd&, bool)
{
    return OBSDK_RESULT_NOT_AVAILABLE;
}

int COBSDKInternal::WindowLevel(COBSDKWnd&, int)
{
    return OBSDK_RESULT_NOT_AVAILABLE;
}

int COBSDKInternal::GetMyAppId(int&)
{
    return OBSDK_RESULT_NOT_AVAILABLE;
}

// --- Registration messages ------------------------------------------------------

void COBSDKInternal::SendRegisterProcess(unsigned long processId, bool flag)
{
    const CVariableData data = CVariableData::Make(static_cast<uint32_t>(processId), flag);
    CSmartPointer<MessageIntf> message;
    CVariableDataAsyncMessage::Create(&message, OBSDK_MSG_REGISTER_PROCESS, &data);
    Transmit(message);
}

void COBSDKInternal::SendDeregisterProcess(unsigned long processId)
{
    CSmartPointer<MessageIntf> message;
    CIntMessage::Create(&message, OBSDK_MSG_DEREGISTER_PROCESS, static_cast<int>(processId));
    Transmit(message);
}

void COBSDKInternal::SendRegisterProjectedWindow(COBSDKWnd& window, bool flag)
{
    const CVariableData data = CVariableData::Make(window.GetWindow(), flag);
    CSmartPointer<MessageIntf> message;
    CVariableDataAsyncMessage::Create(&message, OBSDK_MSG_REGISTER_PROJECTED_WINDOW, &data);
    Transmit(message);
}

void COBSDKInternal::SendDeregisterWindow(COBSDKWnd& window)
{
    CSmartPointer<MessageIntf> message;
    CIntMessage::Create(&message, OBSDK_MSG_DEREGISTER_WINDOW, static_cast<int>(window.GetWindow()));
    Transmit(message);
}

int COBSDKInternal::SendMouseEventsInternal(COBSDKWnd& window, OBSDK_MOUSE_EVENT_FLAG flag, int board)
{
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    CSmartPointer<MessageIntf> message;
    C3IntMessage::Create(&message, OBSDK_MSG_MOUSE_EVENTS, static_cast<int>(window.GetWindow()), flag,
                         board == -1 ? -1 : (board & 0xFF));
    Transmit(message);
    return OBSDK_RESULT_OK;
}

int COBSDKInternal::SendGesturesInternal(COBSDKWnd& window, OBSDK_GESTURE_EVENT_FLAG flag, int board)
{
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    CSmartPointer<MessageIntf> message;
    CVariableIntMessage::Create(&message, OBSDK_MSG_GESTURES, 3, static_cast<int>(window.GetWindow()),
                                static_cast<int>(flag), board);
    Transmit(message);
    return OBSDK_RESULT_OK;
}

int COBSDKInternal::SendMouseEvents(COBSDKWnd& window, OBSDK_MOUSE_EVENT_FLAG flag, int board)
{
    SetSendMouseEventsForWnd(window, flag, board);
    return SendMouseEventsInternal(window, flag, board);
}

int COBSDKInternal::SendGestures(COBSDKWnd& window, OBSDK_GESTURE_EVENT_FLAG flag, int board)
{
    SetSendGesturesForWnd(window, flag, board);
    return SendGesturesInternal(window, flag, board);
}

int COBSDKInternal::SetSendMouseEventsForWnd(COBSDKWnd& window, OBSDK_MOUSE_EVENT_FLAG flag, int board)
{
    CCriticalSectionProtectScope scope(&m_registrationLock);
    for (CRegWnd& registered : m_registeredWindows) {
        if (registered.window == window) {
            Record(registered.mouseSettings, flag, board);
            return 1;
        }
    }
    return 0;
}

int COBSDKInternal::SetSendGesturesForWnd(COBSDKWnd& window, OBSDK_GESTURE_EVENT_FLAG flag, int board)
{
    CCriticalSectionProtectScope scope(&m_registrationLock);
    for (CRegWnd& registered : m_registeredWindows) {
        if (registered.window == window) {
            Record(registered.gestureSettings, flag, board);
            break;
        }
    }
    return 1;
}

int COBSDKInternal::SetWindowLevelForWnd(COBSDKWnd& window, int level)
{
    CCriticalSectionProtectScope scope(&m_registrationLock);
    for (CRegWnd& registered : m_registeredWindows) {
        if (registered.window == window) {
            registered.level = level;
            return 1;
        }
    }
    return 0;
}

int COBSDKInternal::SendToolChanges(int type)
{
    m_toolChangeType = type;
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    CSmartPointer<MessageIntf> message;
    CIntMessage::Create(&message, OBSDK_MSG_TOOL_CHANGES, type);
    Transmit(message);
    return OBSDK_RESULT_OK;
}
