#include "OBSDK3Advanced.h"

#include "OBSDK3.h"
#include "OBSDKInternal.h"

COBSDK3Advanced::COBSDK3Advanced(COBSDK3& base)
    : m_core(base.GetOBSDKInternal()), m_common(COBSDK2Advanced::BorrowedCore{}, base.GetOBSDKInternal())
{
}

COBSDK3Advanced::~COBSDK3Advanced()
{
    m_core = nullptr;
}

int COBSDK3Advanced::AddEventHandler(COBSDK3AdvancedEventHandler* handler)
{
    return m_core->AddOBSDK3AdvancedEventHandler(handler);
}

int COBSDK3Advanced::RemoveEventHandler(COBSDK3AdvancedEventHandler* handler)
{
    return m_core->RemoveOBSDK3AdvancedEventHandler(handler);
}

bool COBSDK3Advanced::OBSDKIsConnected()
{
    return m_core->IsConnected();
}

int COBSDK3Advanced::OBSDKGetAttachedWndList(COBSDKWndList& list)
{
    list.Clear();
    COBSDKWnd* windows = nullptr;
    int count = 0;
    const int result = m_core->GetAttachedWndList(&windows, count);
    if (result == OBSDK_RESULT_OK && windows)
        for (int index = 0; index < count; ++index)
            list.Add(windows[index]);
    return result;
}

int COBSDK3Advanced::OBSDKGetBoardModelNumber(int board, unsigned char& model)
{
    model = m_core->GetBoardModelNumber(board);
    return OBSDK_RESULT_OK;
}

int COBSDK3Advanced::OBSDKGetBoardStatus(int board)
{
    return m_core->GetBoardStatus(board);
}

int COBSDK3Advanced::OBSDKGetBoardDisplayRectangle(int board, int& x, int& y, int& width, int& height)
{
    return m_core->GetBoardDisplayRectangle(board, &x, &y, &width, &height);
}

int COBSDK3Advanced::OBSDKGetMyAppId(int& id)
{
    return m_core->GetMyAppId(id);
}

int COBSDK3Advanced::OBSDKGetWindowWithFocusEx(COBSDKWnd& window)
{
    return m_core->GetWindowWithFocusEx(window);
}

int COBSDK3Advanced::OBSDKGetMouseState(OBSDK_MOUSE_STATE& state)
{
    return m_core->GetMouseState(state);
}

int COBSDK3Advanced::OBSDKGetPenTrayToolType(int board, OBSDK_PEN_TRAY_TOOL& tool)
{
    return m_core->GetPenTrayToolType(board, tool);
}

int COBSDK3Advanced::OBSDKRegisterProjectedWindowByNameA(const char* name, bool flag)
{
    return m_core->SendRegisterProjectedWindowByNameA(name, flag);
}

int COBSDK3Advanced::OBSDKRegisterProjectedWindowByNameW(const wchar_t* name, bool flag)
{
    return m_core->SendRegisterProjectedWindowByNameW(name, flag);
}

int COBSDK3Advanced::OBSDKGetBoardCapabilities(int board, OBSDK_BOARD_CAPABILITIES kind)
{
    return m_common.OBSDKGetBoardCapabilities(board, kind);
}

int COBSDK3Advanced::OBSDKAllowFocusForSDKContacts(COBSDKWnd& window, bool allow)
{
    return m_common.OBSDKAllowFocusForSDKContacts(window, allow);
}

int COBSDK3Advanced::OBSDKCaptureContacts(int board, OBSDK_CAPTURE_FLAG flag)
{
    return m_common.OBSDKCaptureContacts(board, flag);
}

int COBSDK3Advanced::OBSDKSendGestures(COBSDKWnd& window, OBSDK_GESTURE_EVENT_FLAG flag, int board)
{
    return m_common.OBSDKSendGestures(window, flag, board);
}

int COBSDK3Advanced::OBSDKSendMultiPointContacts(bool on)
{
    return m_common.OBSDKSendMultiPointContacts(on);
}

int COBSDK3Advanced::OBSDKSendXMLAnnoA(unsigned int value, const char* xml)
{
    return m_common.OBSDKSendXMLAnnoA(value, xml);
}

int COBSDK3Advanced::OBSDKSendXMLAnnoW(unsigned int value, const wchar_t* xml)
{
    return m_common.OBSDKSendXMLAnnoW(value, xml);
}

int COBSDK3Advanced::OBSDKSetMouseState(OBSDK_MOUSE_STATE state)
{
    return m_common.OBSDKSetMouseState(state);
}

int COBSDK3Advanced::OBSDKRegisterDataMonitor()
{
    return m_common.OBSDKRegisterDataMonitor();
}

int COBSDK3Advanced::OBSDKSetBoardToolXMLExA(int board, const char* xml)
{
    return m_common.OBSDKSetBoardToolXMLExA(board, xml);
}

int COBSDK3Advanced::OBSDKSetBoardToolXMLExW(int board, const wchar_t* xml)
{
    return m_common.OBSDKSetBoardToolXMLExW(board, xml);
}

int COBSDK3Advanced::OBSDKSetMultiPointerMode(int board, bool on)
{
    return m_common.OBSDKSetMultiPointerMode(board, on);
}

int COBSDK3Advanced::OBSDKGetMultiPointerMode(int board)
{
    return m_common.OBSDKGetMultiPointerMode(board);
}

int COBSDK3Advanced::OBSDKKestroStartTrackerMode(int board)
{
    return m_common.OBSDKKestroStartTrackerMode(board);
}

int COBSDK3Advanced::OBSDKKestroStopTrackerMode(int board)
{
    return m_common.OBSDKKestroStopTrackerMode(board);
}
