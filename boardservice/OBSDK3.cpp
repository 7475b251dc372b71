#include "OBSDK3.h"

#include "OBSDKInternal.h"

COBSDK3EventHandler::~COBSDK3EventHandler() = default;

COBSDK3MessageReceivedEventHandler::~COBSDK3MessageReceivedEventHandler() = default;

COBSDK3::COBSDK3() : m_core(new COBSDKInternal(2))
{
}

COBSDK3::~COBSDK3()
{
    delete m_core;
    m_core = nullptr;
}

int COBSDK3::AddEventHandler(COBSDK3EventHandler* handler)
{
    return m_core->AddOBSDK3EventHandler(handler);
}

int COBSDK3::RemoveEventHandler(COBSDK3EventHandler* handler)
{
    return m_core->RemoveOBSDK3EventHandler(handler);
}

int COBSDK3::SetMessageReceivedEventHandler(COBSDK3MessageReceivedEventHandler* handler)
{
    return m_core->SetOBSDK3MessageReceivedEventHandler(handler);
}

int COBSDK3::OBSDKAttach(COBSDKWnd& window, bool flag)
{
    return m_core->AttachHWND(window, flag);
}

int COBSDK3::OBSDKDetach(COBSDKWnd& window)
{
    return m_core->DetachWnd(window);
}

int COBSDK3::OBSDKAttachProcess(unsigned long processId, bool flag)
{
    return m_core->AttachProcess(processId, flag);
}

int COBSDK3::OBSDKDetachProcess(unsigned long processId)
{
    return m_core->DetachProcess(processId, false);
}

int COBSDK3::OBSDKSendMouseEvents(COBSDKWnd& window, OBSDK_MOUSE_EVENT_FLAG flag, int board)
{
    return m_core->SendMouseEvents(window, flag, board);
}

int COBSDK3::OBSDKProcessData(int count)
{
    return m_core->ProcessData(count);
}

int COBSDK3::OBSDKWindowMoved(COBSDKWnd& window)
{
    return m_core->WindowMoved(window);
}

int COBSDK3::OBSDKWindowHasFocus(COBSDKWnd& window, bool focus)
{
    return m_core->WindowHasFocus(window, focus);
}

int COBSDK3::OBSDKWindowLevel(COBSDKWnd& window, int level)
{
    return m_core->WindowLevel(window, level);
}

int COBSDK3::OBSDKGetBoardCount(int& count)
{
    count = m_core->GetBoardCount();
    return OBSDK_RESULT_OK;
}

int COBSDK3::OBSDKGetConnectedBoardCount(int& count)
{
    count = m_core->GetConnectedBoardCount();
    return OBSDK_RESULT_OK;
}

int COBSDK3::OBSDKIsABoardConnected(bool& connected)
{
    connected = m_core->GetConnectedBoardCount() > 0;
    return OBSDK_RESULT_OK;
}

int COBSDK3::OBSDKIsBoardProjected(int board, bool& projected)
{
    projected = m_core->IsBoardProjected(board);
    return OBSDK_RESULT_OK;
}

int COBSDK3::OBSDKGetCurrentTool()
{
    return m_core->GetCurrentTool();
}

int COBSDK3::OBSDKGetCurrentBoard(int& board)
{
    return m_core->GetCurrentBoard(board);
}

int COBSDK3::OBSDKGetSoftwareVersion(int& major, int& minor, int& build, int& revision)
{
    return m_core->GetSoftwareVersion(&major, &minor, &build, &revision);
}

int COBSDK3::OBSDKSendToolChanges(OBSDK_TOOL_CHANGE_TYPE type)
{
    return m_core->SendToolChanges(type);
}

int COBSDK3::OBSDKSendToolChangesForAllBoards(OBSDK_TOOL_DETAIL detail)
{
    return m_core->SendToolChangesForAllBoards(detail);
}

int COBSDK3::OBSDKGetXMLToolA(int board, COBSDKStringT<char>& text)
{
    text.SetString(m_core->GetXMLToolA(board));
    return OBSDK_RESULT_OK;
}

int COBSDK3::OBSDKGetXMLToolW(int board, COBSDKStringT<wchar_t>& text)
{
    text.SetString(m_core->GetXMLToolW(board));
    return OBSDK_RESULT_OK;
}

int COBSDK3::OBSDKGetToolType(int board)
{
    return m_core->FindOBSDKTool(board).toolType;
}

int COBSDK3::OBSDKGetToolWidth(int board)
{
    return m_core->FindOBSDKTool(board).width;
}

int COBSDK3::OBSDKGetToolColor(int board)
{
    return m_core->FindOBSDKTool(board).colour;
}

int COBSDK3::OBSDKGetToolFillColor(int board)
{
    return m_core->FindOBSDKTool(board).fillColour;
}

float COBSDK3::OBSDKGetToolOpacity(int board)
{
    return m_core->FindOBSDKTool(board).opacity;
}

float COBSDK3::OBSDKGetToolFillOpacity(int board)
{
    return m_core->FindOBSDKTool(board).fillOpacity;
}
