// Objects whose picture changes by itself (web pages) offer
// IThumbnailRedrawAdvisor (UUID_IThumbnailRedrawAdvisor); their page hands
// them an IThumbnailRedrawAdvise sink through which they ask for a new page
// thumbnail, and takes it back before it lets them go.
#pragma once

#include "ComPtr.h"

class IThumbnailRedrawAdvise
{
public:
    virtual ~IThumbnailRedrawAdvise() {}
    virtual void RequestThumbnailRedraw() = 0;
};

class IThumbnailRedrawAdvisor : public IUnknown
{
public:
    virtual void SetThumbnailRedrawAdvise(IThumbnailRedrawAdvise* advise) = 0;
    virtual void UnsetThumbnailRedrawAdvise() = 0;
};
