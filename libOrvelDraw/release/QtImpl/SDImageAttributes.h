// The attribute object that image drawing takes in GDI+'s shape. It carries
// nothing: images draw the same with or without it, and every setter refuses.
#pragma once

#include "SDTypes.h"

class SDColorMatrix;

class SDImageAttributes
{
public:
    SDImageAttributes() {}
    virtual ~SDImageAttributes();

    virtual HRESULT SetColorKey(Color const& low, Color const& high, eSDColorAdjustType type);
    virtual HRESULT SetColorMatrix(SDColorMatrix const* matrix);
    virtual HRESULT SetWrapMode(eSDWrapMode const& mode);
};
