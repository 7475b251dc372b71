// The event handler of the board service's advanced version-2 events:
// multi-point contacts, gestures, raw and tracker data. Every callback has
// an empty default; handlers override what they need.
#pragma once

#include "OBSDKContactList.h"

class COBSDK2AdvancedEventHandler
{
public:
    virtual ~COBSDK2AdvancedEventHandler();

    virtual void OnKestroTrackerData(int board, int pointerId, int x, int y);
    virtual void OnKestroRawWidthHeight(int board, int width, int height);
    virtual void OnKestroAspectRatioAndDeltaAngles(int board, float ratio, float first, float second);
    virtual void OnKestroCameraPositions(int board, int camera, int x, int y);
    virtual void OnXYDownRaw(int x, int y, int z, int pointerId);
    virtual void OnXYMoveRaw(int x, int y, int z, int pointerId);
    virtual void OnXYUpRaw(int x, int y, int z, int pointerId);
    virtual void OnXYHoverRaw(int x, int y, int z, int pointerId);
    virtual void OnRightMouse(int pointerId);
    virtual void OnMiddleMouse(int pointerId);
    virtual void OnFloatMouse(int pointerId);
    virtual void OnKeyboard(int pointerId);
    virtual void OnPenTrayButton(int board, int button, int state);
    virtual void OnKestroMultiPointerMode(int board, bool on);
    virtual void OnMouseStateChange(int board, int state);
    virtual void OnRawDataFromController(int board, const char* data, int length);
    virtual void OnMultiPointContact(COBSDKContactList& contacts);
    virtual void OnGestureDown(int board, int gesture);
    virtual void OnGestureMove(int board, int gesture);
    virtual void OnGestureUp(int board, int gesture);
    virtual void OnBoardCapabilities(int board, int capability, int value);
};
