// The event handler of the board service's advanced version-2 events:
// tracker and camera data, raw pen samples, mouse buttons and pen-tray
// buttons, multi-point contacts, gestures and board capabilities. Every
// callback has an empty default; handlers override what they need.
#pragma once

#include "OBSDKContactList.h"
#include "OBSDKTypes.h"

class COBSDK2AdvancedEventHandler
{
public:
    virtual ~COBSDK2AdvancedEventHandler();

    virtual void OnKestroTrackerData(int, unsigned char, unsigned char, unsigned char) {}
    virtual void OnKestroRawWidthHeight(int, int, int) {}
    virtual void OnKestroAspectRatioAndDeltaAngles(double, double, double, double, double) {}
    virtual void OnKestroCameraPositions(int, float, float, float, float) {}
    virtual void OnXYDownRaw(int, int, int, int) {}
    virtual void OnXYMoveRaw(int, int, int, int) {}
    virtual void OnXYUpRaw(int, int, int, int) {}
    virtual void OnXYHoverRaw(int, int, int, int) {}
    virtual void OnRightMouse(int) {}
    virtual void OnMiddleMouse(int) {}
    virtual void OnFloatMouse(int) {}
    virtual void OnKeyboard(int) {}
    virtual void OnPenTrayButton(OBSDK_BUTTON_ACTION, int) {}
    virtual void OnKestroMultiPointerMode(int, bool) {}
    virtual void OnMouseStateChange(OBSDK_MOUSE_STATE) {}
    // The bytes are valid during the call only.
    virtual void OnRawDataFromController(int, int, unsigned char*, int) {}
    // The list is valid during the call only.
    virtual void OnMultiPointContact(COBSDKContactList&) {}
    // (board, window, type, two ints and two reals of the gesture)
    virtual void OnGestureDown(int, COBSDKWnd&, OBSDK_GESTURE_TYPE, int, int, float, float) {}
    virtual void OnGestureMove(int, COBSDKWnd&, OBSDK_GESTURE_TYPE, int, int, float, float) {}
    virtual void OnGestureUp(int, COBSDKWnd&, OBSDK_GESTURE_TYPE, int, int, float, float) {}
    virtual void OnBoardCapabilities(int, OBSDK_BOARD_CAPABILITIES, int) {}
};

class COBSDK2;
class COBSDKInternal;

// The advanced version-2 facade: on a base facade's core (borrowed: destroy
// it before the base), or with no base on the shared core, which it holds a
// reference on.
class COBSDK2Advanced
{
public:
    explicit COBSDK2Advanced(COBSDK2* base = nullptr);
    virtual ~COBSDK2Advanced();
    COBSDK2Advanced(const COBSDK2Advanced&) = delete;
    COBSDK2Advanced& operator=(const COBSDK2Advanced&) = delete;

    void SetEventHandler(COBSDK2AdvancedEventHandler* handler);
    bool OBSDKIsConnected();
    int OBSDKProcessData(int count);
    // Waits for the service to take what was sent. Always 0.
    int OBSDKFlush();
    int OBSDKGetBoardStatus(int board);
    bool OBSDKIsBoardTarnel(int board);
    bool OBSDKIsBoardKestro(int board);
    int OBSDKGetBoardCapabilities(int board, OBSDK_BOARD_CAPABILITIES kind);
    int OBSDKAllowFocusForSDKContacts(COBSDKWnd& window, bool allow);
    int OBSDKCaptureContacts(int board, OBSDK_CAPTURE_FLAG flag);
    int OBSDKSendGestures(COBSDKWnd& window, OBSDK_GESTURE_EVENT_FLAG flag, int board);
    int OBSDKSendMultiPointContacts(bool on);
    // The number of windows the service knows; the array is the core's.
    int OBSDKGetAttachedWndList(COBSDKWnd** windows);
    // 0 without sending when not connected.
    int OBSDKSendXMLAnnoW(unsigned int value, const wchar_t* xml);
    int OBSDKSendXMLAnnoA(unsigned int value, const char* xml);
    int OBSDKSetMouseState(OBSDK_MOUSE_STATE state);
    // The state; 0 when the service does not answer.
    OBSDK_MOUSE_STATE OBSDKGetMouseState();
    int OBSDKRegisterDataMonitor();
    OBSDK_PEN_TRAY_TOOL OBSDKGetPenTrayToolType(int board);
    bool OBSDKRegisterProjectedWindowByNameA(const char* name, bool flag);
    bool OBSDKRegisterProjectedWindowByNameW(const wchar_t* name, bool flag);
    int OBSDKSetBoardToolXMLA(int board, const char* xml);
    int OBSDKSetBoardToolXMLW(int board, const wchar_t* xml);
    // For board 0.
    int OBSDKSetToolXMLA(const char* xml);
    int OBSDKSetToolXMLW(const wchar_t* xml);
    // Board 0 goes as all boards.
    int OBSDKSetBoardToolXMLExA(int board, const char* xml);
    int OBSDKSetBoardToolXMLExW(int board, const wchar_t* xml);
    int OBSDKSetMultiPointerMode(int board, bool on);
    int OBSDKGetMultiPointerMode(int board);
    int OBSDKKestroStartTrackerMode(int board);
    int OBSDKKestroStopTrackerMode(int board);

private:
    friend class COBSDK3Advanced;
    struct BorrowedCore {};
    // On a core that another facade owns.
    COBSDK2Advanced(BorrowedCore, COBSDKInternal* core) : m_core(core), m_holdsReference(false) {}

    COBSDKInternal* m_core;
    bool m_holdsReference;
};
