// Progress of a document load or save, told page by page.
#pragma once

class ILoadSaveProgressNotify
{
public:
    virtual ~ILoadSaveProgressNotify() {}
    // The page at that index of the page order is done.
    virtual void OnPageFinished(unsigned index) = 0;
};
