// The version-2 facade of the board tests: raw controller data and test
// commands. On a base facade's core or, with no base, on the shared core.
#pragma once

#include "OBSDKStringT.h"
#include "OBSDKTypes.h"

class COBSDK2;
class COBSDKInternal;
class COBSDK2TestEventHandler;

class COBSDK2Test
{
public:
    explicit COBSDK2Test(COBSDK2* base = nullptr);
    virtual ~COBSDK2Test();
    COBSDK2Test(const COBSDK2Test&) = delete;
    COBSDK2Test& operator=(const COBSDK2Test&) = delete;

    void SetEventHandler(COBSDK2TestEventHandler* handler);
    int OBSDKSendRawDataToController(int board, int value, unsigned char* data, int size);
    int OBSDKBoardTestCommand(int first, int second, int third);

private:
    COBSDKInternal* m_core;
    bool m_holdsReference;
};
