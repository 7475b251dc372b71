// The event handlers of the board service's version-3 client: the window
// bound pointer events with tool and status changes, and the notice that
// service messages wait to be processed. Every callback has an empty
// default; handlers override what they need.
#pragma once

#include "OBSDKContact.h"

class COBSDK3EventHandler
{
public:
    virtual ~COBSDK3EventHandler();

    // Pointer events of one attached window.
    virtual void OnXYDown(COBSDKWnd& window, int x, int y, int z, int pointerId);
    virtual void OnXYMove(COBSDKWnd& window, int x, int y, int z, int pointerId);
    virtual void OnXYUp(COBSDKWnd& window, int x, int y, int z, int pointerId);
    virtual void OnXYHover(COBSDKWnd& window, int x, int y, int z, int pointerId);
    // Events of the board as a whole.
    virtual void OnXYNonProjectedDown(int x, int y, int z, int pointerId);
    virtual void OnXYNonProjectedMove(int x, int y, int z, int pointerId);
    virtual void OnXYNonProjectedUp(int x, int y, int z, int pointerId);
    virtual void OnXMLToolChangeW(int pointerId, wchar_t* xml);
    virtual void OnOBSDKBoardStatusChange();
};

class COBSDK3MessageReceivedEventHandler
{
public:
    virtual ~COBSDK3MessageReceivedEventHandler();

    // Called on the messaging thread when a service message has been
    // queued; the messages wait for OBSDKProcessData.
    virtual void OnMessageReceived();
};
