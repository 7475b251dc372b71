// What the application's platform services offer the page and its layers:
// everything the object library may ask for, and the cursor the page set.
#pragma once

#include "IAnnotationResource.h"

class IPlatformServices : public IAnnotationResource
{
public:
    // The page does not track the cursor it set: both answer the forbidden
    // cursor's value.
    virtual PFCURSOR GetCursor() { return 3; }
    virtual PFCURSOR GetLastCursor() { return 3; }
};
