// The event handler of the board service's version-3 board test reports.
#pragma once

class COBSDK3TestEventHandler
{
public:
    virtual ~COBSDK3TestEventHandler();

    virtual void OnBoardTest(int, int) {}
};
