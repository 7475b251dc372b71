// The page's coordinate and zoom services, the part of the layers' host
// that the gesture objects also see. Its operations join with the page's
// zoom and coordinate part.
#pragma once

class IWhiteboardPageUtilities
{
public:
    virtual ~IWhiteboardPageUtilities() {}
};
