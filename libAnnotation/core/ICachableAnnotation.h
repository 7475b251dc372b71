// Objects that draw from a cached picture of themselves (picture groups)
// and can be told to render it again.
#pragma once

class ICachableAnnotation
{
public:
    virtual ~ICachableAnnotation() {}
    virtual void UpdateCache() = 0;
};
