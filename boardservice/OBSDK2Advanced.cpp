#include "OBSDK2Advanced.h"

COBSDK2AdvancedEventHandler::~COBSDK2AdvancedEventHandler() = default;

#include "OBSDK2.h"
#include "OBSDKInternal.h"

namespace {

// What the advanced facades ask contact capture for.
const unsigned int kCaptureAll = 0x7FFFFFFF;

} // namespace

COBSDK2Advanced::COBSDK2Advanced(COBSDK2* base)
    : m_core(base ? base->Core() : COBSDKInternal::CreateSingleInstance(2)), m_holdsReference(base == nullptr)
{
}

COBSDK2Advanced::~COBSDK2Advanced()
{
    if (m_holdsReference)
        COBSDKInternal::ReleaseSingleInstance();
    m_core = nullptr;
}

void COBSDK2Advanced::SetEventHandler(COBSDK2AdvancedEventHandler* handler)
{
    m_core->SetOBSDK2AdvancedEventHandler(handler);
}

bool COBSDK2Advanced::OBSDKIsConnected()
{
    return m_core->IsConnected();
}

int COBSDK2Advanced::OBSDKProcessData(int count)
{
    return m_core->ProcessData(count);
}

int COBSDK2Advanced::OBSDKFlush()
{
    if (m_core->IsConnected())
        m_core->SendFlushMessage();
    return OBSDK_RESULT_OK;
}

int COBSDK2Advanced::OBSDKGetBoardStatus(int board)
{
    return m_core->GetBoardStatus(board);
}

bool COBSDK2Advanced::OBSDKIsBoardTarnel(int board)
{
    return m_core->IsBoardTarnel(board);
}

bool COBSDK2Advanced::OBSDKIsBoardKestro(int board)
{
    return m_core->IsBoardKestro(board);
}

int COBSDK2Advanced::OBSDKGetBoardCapabilities(int board, OBSDK_BOARD_CAPABILITIES kind)
{
    return m_core->GetBoardCapabilities(board, kind);
}

int COBSDK2Advanced::OBSDKAllowFocusForSDKContacts(COBSDKWnd& window, bool allow)
{
    return m_core->AllowFocusForSDKContacts(window, allow);
}

int COBSDK2Advanced::OBSDKCaptureContacts(int board, OBSDK_CAPTURE_FLAG flag)
{
    return m_core->CaptureContacts(board, flag, kCaptureAll);
}

int COBSDK2Advanced::OBSDKSendGestures(COBSDKWnd& window, OBSDK_GESTURE_EVENT_FLAG flag, int board)
{
    return m_core->SendGestures(window, flag, board);
}

int COBSDK2Advanced::OBSDKSendMultiPointContacts(bool on)
{
    return m_core->SendMultiPointContacts(on);
}

int COBSDK2Advanced::OBSDKGetAttachedWndList(COBSDKWnd** windows)
{
    int count = 0;
    m_core->GetAttachedWndList(windows, count);
    return count;
}

int COBSDK2Advanced::OBSDKSendXMLAnnoW(unsigned int value, const wchar_t* xml)
{
    if (!m_core->IsConnected())
        return OBSDK_RESULT_OK;
    return m_core->SendXMLAnnoW(value, xml);
}

int COBSDK2Advanced::OBSDKSendXMLAnnoA(unsigned int value, const char* xml)
{
    if (!m_core->IsConnected())
        return OBSDK_RESULT_OK;
    return m_core->SendXMLAnnoA(value, xml);
}

int COBSDK2Advanced::OBSDKSetMouseState(OBSDK_MOUSE_STATE state)
{
    return m_core->SetMouseState(state);
}

OBSDK_MOUSE_STATE COBSDK2Advanced::OBSDKGetMouseState()
{
    OBSDK_MOUSE_STATE state = static_cast<OBSDK_MOUSE_STATE>(0);
    m_core->GetMouseState(state);
    return state;
}

int COBSDK2Advanced::OBSDKRegisterDataMonitor()
{
    return m_core->SendRegisterDataMonitor();
}

OBSDK_PEN_TRAY_TOOL COBSDK2Advanced::OBSDKGetPenTrayToolType(int board)
{
    OBSDK_PEN_TRAY_TOOL tool = static_cast<OBSDK_PEN_TRAY_TOOL>(0);
    m_core->GetPenTrayToolType(board, tool);
    return tool;
}

bool COBSDK2Advanced::OBSDKRegisterProjectedWindowByNameA(const char* name, bool flag)
{
    return m_core->SendRegisterProjectedWindowByNameA(name, flag) == OBSDK_RESULT_OK;
}

bool COBSDK2Advanced::OBSDKRegisterProjectedWindowByNameW(const wchar_t* name, bool flag)
{
    return m_core->SendRegisterProjectedWindowByNameW(name, flag) == OBSDK_RESULT_OK;
}

int COBSDK2Advanced::OBSDKSetBoardToolXMLA(int board, const char* xml)
{
    return m_core->SendToolXMLA(board, xml);
}

int COBSDK2Advanced::OBSDKSetBoardToolXMLW(int board, const wchar_t* xml)
{
    return m_core->SendToolXMLW(board, xml);
}

int COBSDK2Advanced::OBSDKSetToolXMLA(const char* xml)
{
    return m_core->SendToolXMLA(0, xml);
}

int COBSDK2Advanced::OBSDKSetToolXMLW(const wchar_t* xml)
{
    return m_core->SendToolXMLW(0, xml);
}

int COBSDK2Advanced::OBSDKSetBoardToolXMLExA(int board, const char* xml)
{
    return m_core->SendToolXMLExA(board, xml);
}

int COBSDK2Advanced::OBSDKSetBoardToolXMLExW(int board, const wchar_t* xml)
{
    return m_core->SendToolXMLExW(board, xml);
}

int COBSDK2Advanced::OBSDKSetMultiPointerMode(int board, bool on)
{
    return m_core->SetMultiPointerMode(board, on);
}

int COBSDK2Advanced::OBSDKGetMultiPointerMode(int board)
{
    return m_core->GetMultiPointerMode(board);
}

int COBSDK2Advanced::OBSDKKestroStartTrackerMode(int board)
{
    return m_core->KestroStartTrackerMode(board);
}

int COBSDK2Advanced::OBSDKKestroStopTrackerMode(int board)
{
    return m_core->KestroStopTrackerMode(board);
}
