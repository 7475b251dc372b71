#include "OBSDK2Test.h"

#include "OBSDK2.h"
#include "OBSDKInternal.h"

COBSDK2Test::COBSDK2Test(COBSDK2* base)
    : m_core(base ? base->Core() : COBSDKInternal::CreateSingleInstance(2)), m_holdsReference(base == nullptr)
{
}

COBSDK2Test::~COBSDK2Test()
{
    if (m_holdsReference)
        COBSDKInternal::ReleaseSingleInstance();
    m_core = nullptr;
}

void COBSDK2Test::SetEventHandler(COBSDK2TestEventHandler* handler)
{
    m_core->SetOBSDK2TestEventHandler(handler);
}

int COBSDK2Test::OBSDKSendRawDataToController(int board, int value, unsigned char* data, int size)
{
    return m_core->SendRawDataToController(board, value, data, size);
}

int COBSDK2Test::OBSDKBoardTestCommand(int first, int second, int third)
{
    return m_core->BoardTestCommand(first, second, third);
}
