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
