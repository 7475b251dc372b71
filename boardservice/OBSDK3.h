// The event handlers of the board service's version-3 client: pen events
// of the attached windows, unprojected samples, annotation and tool XML,
// tools, pen-tray buttons and status changes; and the notice that service
// messages wait to be processed. Every callback but the notice has an empty
// default; handlers override what they need.
#pragma once

#include "OBSDKWnd.h"
#include "OBSDKStringT.h"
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

class COBSDKInternal;

// The version-3 facade: a core of its own, with its own connection, and
// lists of event handlers.
class COBSDK3
{
public:
    COBSDK3();
    virtual ~COBSDK3();
    COBSDK3(const COBSDK3&) = delete;
    COBSDK3& operator=(const COBSDK3&) = delete;

    int AddEventHandler(COBSDK3EventHandler* handler);
    int RemoveEventHandler(COBSDK3EventHandler* handler);
    int SetMessageReceivedEventHandler(COBSDK3MessageReceivedEventHandler* handler);
    // Recorded and sent again after every new connection. Always 0.
    int OBSDKAttach(COBSDKWnd& window, bool flag);
    int OBSDKDetach(COBSDKWnd& window);
    int OBSDKAttachProcess(unsigned long processId, bool flag);
    int OBSDKDetachProcess(unsigned long processId);
    int OBSDKSendMouseEvents(COBSDKWnd& window, OBSDK_MOUSE_EVENT_FLAG flag, int board);
    // Up to count queued messages, -1 all; answers how many are left.
    int OBSDKProcessData(int count);
    // Not available here: -4.
    int OBSDKWindowMoved(COBSDKWnd& window);
    int OBSDKWindowHasFocus(COBSDKWnd& window, bool focus);
    int OBSDKWindowLevel(COBSDKWnd& window, int level);
    int OBSDKGetBoardNumberFromPointerID(int pointerId) const { return pointerId & 0xFF; }
    // From the copy of the boards; always 0.
    int OBSDKGetBoardCount(int& count);
    int OBSDKGetConnectedBoardCount(int& count);
    int OBSDKIsABoardConnected(bool& connected);
    int OBSDKIsBoardProjected(int board, bool& projected);
    int OBSDKGetCurrentTool();
    int OBSDKGetCurrentBoard(int& board);
    int OBSDKGetSoftwareVersion(int& major, int& minor, int& build, int& revision);
    int OBSDKSendToolChanges(OBSDK_TOOL_CHANGE_TYPE type);
    int OBSDKSendToolChangesForAllBoards(OBSDK_TOOL_DETAIL detail);
    // A copy of the board's tool text; always 0.
    int OBSDKGetXMLToolA(int board, COBSDKStringT<char>& text);
    int OBSDKGetXMLToolW(int board, COBSDKStringT<wchar_t>& text);
    int OBSDKGetToolType(int board);
    int OBSDKGetToolWidth(int board);
    int OBSDKGetToolColor(int board);
    int OBSDKGetToolFillColor(int board);
    float OBSDKGetToolOpacity(int board);
    float OBSDKGetToolFillOpacity(int board);

    COBSDKInternal* GetOBSDKInternal() const { return m_core; }

private:
    COBSDKInternal* m_core;
};
