// The event handler of the board service's advanced version-3 events: as
// the version-2 one, with the tracker data unpacked, and without mouse
// buttons, pen-tray buttons and raw controller data. Every callback has an
// empty default.
#pragma once

#include "OBSDKContactList.h"
#include "OBSDKTypes.h"

class COBSDK3AdvancedEventHandler
{
public:
    virtual ~COBSDK3AdvancedEventHandler();

    // (first, the packed byte's bit pairs 0-1, 2-3, 4-5 and 6-7, the 16-bit
    // value of the two data bytes)
    virtual void OnKestroTrackerData(int, int, int, int, int, int) {}
    virtual void OnKestroRawWidthHeight(int, int, int) {}
    virtual void OnKestroAspectRatioAndDeltaAngles(double, double, double, double, double) {}
    virtual void OnKestroCameraPositions(int, float, float, float, float) {}
    virtual void OnXYDownRaw(int, int, int, int) {}
    virtual void OnXYMoveRaw(int, int, int, int) {}
    virtual void OnXYUpRaw(int, int, int, int) {}
    virtual void OnXYHoverRaw(int, int, int, int) {}
    virtual void OnKestroMultiPointerMode(int, bool) {}
    virtual void OnMouseStateChange(OBSDK_MOUSE_STATE) {}
    virtual void OnMultiPointContact(COBSDKContactList&) {}
    virtual void OnGestureDown(int, COBSDKWnd&, OBSDK_GESTURE_TYPE, int, int, float, float) {}
    virtual void OnGestureMove(int, COBSDKWnd&, OBSDK_GESTURE_TYPE, int, int, float, float) {}
    virtual void OnGestureUp(int, COBSDKWnd&, OBSDK_GESTURE_TYPE, int, int, float, float) {}
    virtual void OnBoardCapabilities(int, OBSDK_BOARD_CAPABILITIES, int) {}
};
