// New unique identifiers for documents, pages, objects and decorators:
// a caller's prefix followed by 25 base32hex characters of a fresh UUID.
#pragma once

#include "AtlString.h"

class GenUUID
{
public:
    static CAtlString NewId(const CAtlString& prefix);
};
