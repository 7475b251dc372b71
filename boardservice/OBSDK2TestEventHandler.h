// The event handler of the board service's version-2 board test reports.
#pragma once

class COBSDK2TestEventHandler
{
public:
    virtual ~COBSDK2TestEventHandler();

    virtual void OnBoardTest(int, int) {}
};
