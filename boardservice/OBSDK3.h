// The event handlers of the board service's version-3 client: pen events
// of the attached windows, unprojected samples, annotation and tool XML,
// tools, pen-tray buttons and status changes; and the notice that service
// messages wait to be processed. Every callback but the notice has an empty
// default; handlers override what they need.
#pragma once

#include "OBSDKWnd.h"
#include "OBSDKTypes.h"

class COBSDK3EventHandler
{
public:
    virtual ~COBSDK3EventHandler();

    // Pen events of one attached window, in its coordinates.
    virtual void OnXYDown(COBSDKWnd&, int, int, int, int) {}
    virtual void OnXYMove(COBSDKWnd&, int, int, int, int) {}
    virtual void OnXYUp(COBSDKWnd&, int, int, int, int) {}
    virtual void OnXYHover(COBSDKWnd&, int, int, int, int) {}
    // Samples outside the projected area, unconverted.
    virtual void OnXYNonProjectedDown(int, int, int, int) {}
    virtual void OnXYNonProjectedMove(int, int, int, int) {}
    virtual void OnXYNonProjectedUp(int, int, int, int) {}
    virtual void OnXYNonProjectedHover(int, int, int, int) {}
    // Texts are valid during the call only.
    virtual void OnXMLAnnotW(wchar_t*) {}
    virtual void OnXMLAnnotA(char*) {}
    // The tool picked on a board.
    virtual void OnNoTool(int) {}
    virtual void OnPen(int) {}
    virtual void OnEraser(int) {}
    virtual void OnRectangle(int) {}
    virtual void OnLine(int) {}
    virtual void OnCircle(int) {}
    virtual void OnXMLToolChangeW(int, wchar_t*) {}
    virtual void OnXMLToolChangeA(int, char*) {}
    virtual void OnPenTrayButton(OBSDK_BUTTON_ACTION, int) {}
    virtual void OnOBSDKBoardStatusChange() {}
};

class COBSDK3MessageReceivedEventHandler
{
public:
    virtual ~COBSDK3MessageReceivedEventHandler();

    // Called on the messaging thread when a service message has been
    // queued; the messages wait for OBSDKProcessData.
    virtual void OnMessageReceived() = 0;
};
