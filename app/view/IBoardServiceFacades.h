// The board service as the whiteboard view uses it: the version-2 and
// version-3 client facades, their advanced forms and the board settings,
// behind one interface so that the view can be given the real client or a
// fake that feeds contacts and records tool XML. A facade the program does
// not have answers false from its Has...() and neutral values elsewhere.
#pragma once

#include "OBSDKContact.h"

class COBSDK2AdvancedEventHandler;
class COBSDK2EventHandler;
class COBSDK3EventHandler;
class COBSDK3MessageReceivedEventHandler;

class IBoardServiceFacades
{
public:
    virtual ~IBoardServiceFacades() {}

    // Which facades exist.
    virtual bool HasVersion2() const = 0;
    virtual bool HasVersion2Advanced() const = 0;
    virtual bool HasVersion3() const = 0;
    virtual bool HasVersion3Advanced() const = 0;

    // Registers the receivers of the board events of every facade; nulls
    // deregister. The view is all four.
    virtual void SetEventHandlers(COBSDK2EventHandler* version2, COBSDK2AdvancedEventHandler* advanced,
                                  COBSDK3EventHandler* version3, COBSDK3MessageReceivedEventHandler* messages) = 0;
    // Attaches the window so that board events are delivered for it.
    virtual void OBSDKAttach(COBSDKWnd& window) = 0;
    // Takes the attached window back from every core it went to, before
    // the window is destroyed.
    virtual void OBSDKDetachWnd(COBSDKWnd& window) { (void)window; }
    // How board contacts on the attached window become mouse events (flag)
    // for the pointer (-1 every pointer); -1 when the facade cannot.
    virtual int OBSDKSendMouseEvents(COBSDKWnd& window, int flag, int pointer)
    {
        (void)window; (void)flag; (void)pointer;
        return -1;
    }

    // Version 2.
    virtual int OBSDKGetBoardNumberFromPointerID(int pointerId) = 0;
    virtual bool OBSDKIsABoardConnected() = 0;
    virtual int OBSDKGetBoardCount() = 0;
    virtual int OBSDKProcessData() = 0;
    // Version 3: up to count queued messages, -1 all.
    virtual int OBSDKProcessData3(int count) = 0;

    // Version-2 advanced.
    virtual int OBSDKGetBoardStatus(int board) = 0;
    // Asks; the answer would come through OnBoardCapabilities.
    virtual int OBSDKGetBoardCapabilities(int board, int capability) = 0;
    virtual int OBSDKSendGestures(COBSDKWnd& window, int flag, int board) = 0;
    virtual int OBSDKSetBoardToolXMLW(int board, const wchar_t* xml) = 0;

    // Version-3 advanced: 0 on success.
    virtual int OBSDKSetBoardToolXMLExW(int board, const wchar_t* xml) = 0;

    // Board settings.
    virtual int OBSDKGetBoardModelNumber(int board) = 0;
    virtual int OBSDKGetBoardIntSetting(int setting, int board) = 0;
    virtual int OBSDKGetBoardDisplayRectangle(int board, int* a, int* b, int* c, int* d) = 0;
    virtual int OBSDKGetBoardDoubleClickZoneSize(int board) = 0;
};
