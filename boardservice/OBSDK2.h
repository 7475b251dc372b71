// The version-2 board service client as the application sees it: a facade
// over a client core (its own private one, or the process-wide shared one),
// the event handler base whose callbacks the core calls, and the mapping
// from pointer ids to board numbers.
#pragma once

#include "OBSDKContact.h"
#include "OBSDKTypes.h"

class COBSDKInternal;

// Every callback has an empty default; handlers override what they need.
class COBSDK2EventHandler
{
public:
    virtual ~COBSDK2EventHandler();

    // Pen down at window coordinates for a pointer of a board.
    virtual void OnXYDown(int x, int y, int z, int pointerId);
    virtual void OnXYMove(int x, int y, int z, int pointerId);
    virtual void OnXYUp(int x, int y, int z, int pointerId);
    virtual void OnXYHover(int x, int y, int z, int pointerId);
    // The same for contacts outside the projected area.
    virtual void OnXYNonProjectedDown(int x, int y, int z, int pointerId);
    virtual void OnXYNonProjectedMove(int x, int y, int z, int pointerId);
    virtual void OnXYNonProjectedUp(int x, int y, int z, int pointerId);
    virtual void OnXYNonProjectedHover(int x, int y, int z, int pointerId);
    // Annotation XML, wide and 8-bit.
    virtual void OnXMLAnnotW(wchar_t* xml);
    virtual void OnXMLAnnotA(char* xml);
    // The tool picked from the pen tray of a board.
    virtual void OnNoTool(int board);
    virtual void OnPen(int board);
    virtual void OnEraser(int board);
    virtual void OnRectangle(int board);
    virtual void OnLine(int board);
    virtual void OnCircle(int board);
    virtual void OnStamp(int board);
    virtual void OnXMLToolChangeW(int board, wchar_t* xml);
    virtual void OnXMLToolChangeA(int board, char* xml);
    // The board's buttons.
    virtual void OnPrint(int board);
    virtual void OnNext(int board);
    virtual void OnPrevious(int board);
    virtual void OnClear(int board);
    virtual void OnOBSDKBoardStatusChange();
    // Called on the messaging thread when a service message has been queued.
    // True: the handler has the messages processed later (OBSDKProcessData);
    // false: the core processes them at once, on the messaging thread.
    virtual bool OnOBSDK2MessageReceived();
};

class COBSDK2
{
public:
    // True: a private core with a connection of its own; false: a reference
    // on the process-wide shared core.
    explicit COBSDK2(bool ownCore = false);
    virtual ~COBSDK2();
    COBSDK2(const COBSDK2&) = delete;
    COBSDK2& operator=(const COBSDK2&) = delete;

    void SetEventHandler(COBSDK2EventHandler* handler);
    // Remembered and sent again after every new connection; -3 when not
    // connected, else 0.
    int OBSDKSendXMLToolChanges(bool on);
    // The first window attached becomes the main window; a window with a
    // handle is registered with the service. Always 0.
    int OBSDKAttach(COBSDKWnd& window, bool flag);
    // board -1 for all boards, any other value is reduced to its low 8 bits;
    // -3 when not connected, else 0.
    int OBSDKSendMouseEvents(COBSDKWnd& window, OBSDK_MOUSE_EVENT_FLAG flag, int board);
    // Removes one registration of the window and deregisters it with the
    // service; an empty record is ignored. Always 0.
    int OBSDKDetachWnd(COBSDKWnd& window);
    // Processes every queued service message on the calling thread.
    int OBSDKProcessData();

    // The board a pointer belongs to: the low 8 bits of its id.
    int OBSDKGetBoardNumberFromPointerID(int pointerId) const { return pointerId & 0xFF; }

    COBSDKInternal* Core() const { return m_core; }
    COBSDKInternal* GetOBSDKInternal() const { return m_core; }

    // Recorded and sent again after every new connection. Always 0.
    int OBSDKAttachProcess(unsigned long processId, bool flag);
    int OBSDKDetachProcess(unsigned long processId, bool clearPrimary);
    // The window of the addressed sample being delivered, else empty.
    COBSDKWnd OBSDKGetXYDestinationWnd();
    // From the copy of the boards (unconnected: none, every board projected).
    int OBSDKGetBoardCount();
    int OBSDKGetConnectedBoardCount();
    bool OBSDKIsABoardConnected();
    bool OBSDKIsBoardProjected(int board);
    // -3 when not connected.
    int OBSDKGetCurrentTool();
    int OBSDKSendToolChanges(OBSDK_TOOL_CHANGE_TYPE type);
    int OBSDKSendToolChangesForAllBoards(OBSDK_TOOL_DETAIL detail);
    // The board number; 0 when the service does not answer.
    int OBSDKGetCurrentBoard();
    // True when the service answered.
    bool OBSDKGetSoftwareVersion(int* major, int* minor, int* build, int* revision);
    // The core's text, valid until the board's tool text changes.
    const char* OBSDKGetXMLToolA(int board);
    const wchar_t* OBSDKGetXMLToolW(int board);
    // The board's last tool, or the default tool.
    int OBSDKGetToolType(int board);
    int OBSDKGetToolWidth(int board);
    int OBSDKGetToolColor(int board);
    int OBSDKGetToolFillColor(int board);
    float OBSDKGetToolOpacity(int board);
    float OBSDKGetToolFillOpacity(int board);

private:
    COBSDKInternal* m_core;
    bool m_ownCore;
};
