// Objects that keep a rendered picture of their content answer this, so
// that a change made elsewhere (a pen's look) can make them render again.
#pragma once

class ICachableAnnotation
{
public:
    virtual ~ICachableAnnotation() {}
    // Drops the cached picture; the next drawing renders again.
    virtual void UpdateCache() = 0;
};
