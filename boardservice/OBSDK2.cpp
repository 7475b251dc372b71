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
