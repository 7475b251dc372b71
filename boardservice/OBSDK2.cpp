#include "OBSDK2.h"

#include "OBSDKInternal.h"

COBSDK2EventHandler::~COBSDK2EventHandler() = default;

void COBSDK2EventHandler::OnXYDown(int, int, int, int) {}

void COBSDK2EventHandler::OnXYMove(int, int, int, int) {}

void COBSDK2EventHandler::OnXYUp(int, int, int, int) {}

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

int COBSDK2::OBSDKProcessData()
{
    return m_core->ProcessData(-1);
}
