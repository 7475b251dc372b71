// Progress of a document load or save, told page by page. A negative
// answer asks the caller to stop.
#pragma once

class ILoadSaveProgressNotify
{
public:
    virtual ~ILoadSaveProgressNotify() {}
    // The page at that index of the page order is done.
    virtual int OnPageFinished(unsigned index) = 0;
    virtual int OnPageConverted(unsigned) { return 0; }
    // Moves the bar; a negative answer asks the caller to stop.
    virtual int SetPos(long) { return 0; }
    // The attachment (or other file after the pages) at that index is done.
    virtual int OnAttachmentFinished(unsigned) { return 0; }
    virtual void SetCaptionWhenConvertingPages() {}
};
