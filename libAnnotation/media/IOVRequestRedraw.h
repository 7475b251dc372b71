// How a browser delegate asks the web-page object that shows its page for
// repaints: of the whole object, or of a rectangle of the page area (in
// page-area coordinates).
#pragma once

#include "SDTypes.h"

class IOVRequestRedraw
{
public:
    virtual void RequestRedraw() = 0;
    virtual void RequestRedraw(RectF const& area) = 0;
    virtual ~IOVRequestRedraw() {}
};
