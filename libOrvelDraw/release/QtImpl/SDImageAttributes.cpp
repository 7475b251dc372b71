/*
 * Refuses each setting with E_FAIL and stores nothing; only SetColorMatrix looks at its argument,
 * answering a null matrix with E_INVALIDARG.
 */
#include "SDImageAttributes.h"

SDImageAttributes::~SDImageAttributes()
{
}

HRESULT SDImageAttributes::SetColorKey(Color const&, Color const&, eSDColorAdjustType)
{
    return E_FAIL;
}

HRESULT SDImageAttributes::SetColorMatrix(SDColorMatrix const* matrix)
{
    if (!matrix)
        return E_INVALIDARG;
    return E_FAIL;
}

HRESULT SDImageAttributes::SetWrapMode(eSDWrapMode const&)
{
    return E_FAIL;
}
