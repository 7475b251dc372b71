#include "OBSDK2.h"

#include "OBSDKInternal.h"

COBSDK2EventHandler::~COBSDK2EventHandler() = default;

void COBSDK2EventHandler::OnXYDown(int, int, int, int) {}

void COBSDK2EventHandler::OnXYMove(int, int, int, int) {}

void COBSDK2EventHandler::OnXYUp(int, int, int, int) {}

void COBSDK2EventHandler::OnXYHover(int, int, int, int) {}

void COBSDK2EventHandler::OnXYNonProjectedDown(int, int, int, int) {}

void COBSDK2EventHandler::OnXYNonProjectedMove(int, int, int, int) {}

void COBSDK2EventHandler::OnXYNonProjectedUp(int, int, int, int) {}

void COBSDK2EventHandler::OnXYNonProjectedHover(int, int, int, int) {}

void COBSDK2EventHandler::OnXMLAnnotW(wchar_t*) {}

void COBSDK2EventHandler::OnXMLAnnotA(char*) {}

void COBSDK2EventHandler::OnNoTool(int) {}

void COBSDK2EventHandler::OnPen(int) {}

void COBSDK2EventHandler::OnEraser(int) {}

void COBSDK2EventHandler::OnRectangle(int) {}

void COBSDK2EventHandler::OnLine(int) {}

void COBSDK2EventHandler::OnCircle(int) {}

void COBSDK2EventHandler::OnStamp(int) {}

void COBSDK2EventHandler::OnXMLToolChangeW(int, wchar_t*) {}

void COBSDK2EventHandler::OnXMLToolChangeA(int, char*) {}

void COBSDK2EventHandler::OnPrint(int) {}

void COBSDK2EventHandler::OnNext(int) {}

void COBSDK2EventHandler::OnPrevious(int) {}

void COBSDK2EventHandler::OnClear(int) {}

void COBSDK2EventHandler::OnOBSDKBoardStatusChange() {}

bool COBSDK2EventHandler::OnOBSDK2MessageReceived()
{
    return false;
}

COBSDK2::COBSDK2(bool ownCore)
    : m_core(ownCore ? new COBSDKInternal(2) : COBSDKInternal::CreateSingleInstance(2)), m_ownCore(ownCore)
{
}

COBSDK2::~COBSDK2()
{
    if (m_ownCore)
        delete m_core;
    else
        COBSDKInternal::ReleaseSingleInstance();
}

void COBSDK2::SetEventHandler(COBSDK2EventHandler* handler)
{
    m_core->SetOBSDK2EventHandler(handler);
}

int COBSDK2::OBSDKSendXMLToolChanges(bool on)
{
    return m_core->SendToolChanges(on ? 1 : 0);
}

int COBSDK2::OBSDKAttach(COBSDKWnd& window, bool flag)
{
    return m_core->AttachHWND(window, flag);
}

int COBSDK2::OBSDKSendMouseEvents(COBSDKWnd& window, OBSDK_MOUSE_EVENT_FLAG flag, int board)
{
    return m_core->SendMouseEvents(window, flag, board);
}

int COBSDK2::OBSDKDetachWnd(COBSDKWnd& window)
{
    return m_core->DetachWnd(window);
}

int COBSDK2::OBSDKProcessData()
{
    return m_core->ProcessData(-1);
}

int COBSDK2::OBSDKAttachProcess(unsigned long processId, bool flag)
{
    return m_core->AttachProcess(processId, flag);
}

int COBSDK2::OBSDKDetachProcess(unsigned long processId, bool clearPrimary)
{
    return m_core->DetachProcess(processId, clearPrimary);
}

COBSDKWnd COBSDK2::OBSDKGetXYDestinationWnd()
{
    return m_core->GetXYDestinationWnd();
}

int COBSDK2::OBSDKGetBoardCount()
{
    return m_core->GetBoardCount();
}

int COBSDK2::OBSDKGetConnectedBoardCount()
{
    return m_core->GetConnectedBoardCount();
}

bool COBSDK2::OBSDKIsABoardConnected()
{
    return m_core->GetConnectedBoardCount() > 0;
}

bool COBSDK2::OBSDKIsBoardProjected(int board)
{
    return m_core->IsBoardProjected(board & 0xFF);
}

int COBSDK2::OBSDKGetCurrentTool()
{
    return m_core->GetCurrentTool();
}

int COBSDK2::OBSDKSendToolChanges(OBSDK_TOOL_CHANGE_TYPE type)
{
    return m_core->SendToolChanges(type);
}

int COBSDK2::OBSDKSendToolChangesForAllBoards(OBSDK_TOOL_DETAIL detail)
{
    return m_core->SendToolChangesForAllBoards(detail);
}

int COBSDK2::OBSDKGetCurrentBoard()
{
    int board = 0;
    m_core->GetCurrentBoard(board);
    return board;
}

bool COBSDK2::OBSDKGetSoftwareVersion(int* major, int* minor, int* build, int* revision)
{
    return m_core->GetSoftwareVersion(major, minor, build, revision) == OBSDK_RESULT_OK;
}

const char* COBSDK2::OBSDKGetXMLToolA(int board)
{
    return m_core->GetXMLToolA(board);
}

const wchar_t* COBSDK2::OBSDKGetXMLToolW(int board)
{
    return m_core->GetXMLToolW(board);
}

int COBSDK2::OBSDKGetToolType(int board)
{
    return m_core->FindOBSDKTool(board).toolType;
}

int COBSDK2::OBSDKGetToolWidth(int board)
{
    return m_core->FindOBSDKTool(board).width;
}

int COBSDK2::OBSDKGetToolColor(int board)
{
    return m_core->FindOBSDKTool(board).colour;
}

int COBSDK2::OBSDKGetToolFillColor(int board)
{
    return m_core->FindOBSDKTool(board).fillColour;
}

float COBSDK2::OBSDKGetToolOpacity(int board)
{
    return m_core->FindOBSDKTool(board).opacity;
}

float COBSDK2::OBSDKGetToolFillOpacity(int board)
{
    return m_core->FindOBSDKTool(board).fillOpacity;
}
