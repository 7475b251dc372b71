// The advanced version-3 facade: on the core of a version-3 facade, which
// it borrows (destroy it first), with lists of advanced event handlers.
#pragma once

#include "OBSDK2Advanced.h"
#include "OBSDKTypes.h"
#include "OBSDKWndList.h"

class COBSDK3;
class COBSDK3AdvancedEventHandler;
class COBSDKInternal;

class COBSDK3Advanced
{
public:
    explicit COBSDK3Advanced(COBSDK3& base);
    virtual ~COBSDK3Advanced();
    COBSDK3Advanced(const COBSDK3Advanced&) = delete;
    COBSDK3Advanced& operator=(const COBSDK3Advanced&) = delete;

    int AddEventHandler(COBSDK3AdvancedEventHandler* handler);
    int RemoveEventHandler(COBSDK3AdvancedEventHandler* handler);
    bool OBSDKIsConnected();
    // The list is emptied first, also when the question fails.
    int OBSDKGetAttachedWndList(COBSDKWndList& list);
    int OBSDKGetBoardModelNumber(int board, unsigned char& model);
    int OBSDKGetBoardStatus(int board);
    int OBSDKGetBoardDisplayRectangle(int board, int& x, int& y, int& width, int& height);
    // Not available here: -4.
    int OBSDKGetMyAppId(int& id);
    int OBSDKGetWindowWithFocusEx(COBSDKWnd& window);
    int OBSDKGetMouseState(OBSDK_MOUSE_STATE& state);
    int OBSDKGetPenTrayToolType(int board, OBSDK_PEN_TRAY_TOOL& tool);
    int OBSDKRegisterProjectedWindowByNameA(const char* name, bool flag);
    int OBSDKRegisterProjectedWindowByNameW(const wchar_t* name, bool flag);
    // As the advanced version-2 facade.
    int OBSDKGetBoardCapabilities(int board, OBSDK_BOARD_CAPABILITIES kind);
    int OBSDKAllowFocusForSDKContacts(COBSDKWnd& window, bool allow);
    int OBSDKCaptureContacts(int board, OBSDK_CAPTURE_FLAG flag);
    int OBSDKSendGestures(COBSDKWnd& window, OBSDK_GESTURE_EVENT_FLAG flag, int board);
    int OBSDKSendMultiPointContacts(bool on);
    int OBSDKSendXMLAnnoA(unsigned int value, const char* xml);
    int OBSDKSendXMLAnnoW(unsigned int value, const wchar_t* xml);
    int OBSDKSetMouseState(OBSDK_MOUSE_STATE state);
    int OBSDKRegisterDataMonitor();
    int OBSDKSetBoardToolXMLExA(int board, const char* xml);
    int OBSDKSetBoardToolXMLExW(int board, const wchar_t* xml);
    int OBSDKSetMultiPointerMode(int board, bool on);
    int OBSDKGetMultiPointerMode(int board);
    int OBSDKKestroStartTrackerMode(int board);
    int OBSDKKestroStopTrackerMode(int board);

private:
    COBSDKInternal* m_core;
    // The operations both advanced facades share, on the same core.
    COBSDK2Advanced m_common;
};
