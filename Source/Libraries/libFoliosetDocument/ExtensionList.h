// Whether a file extension (as the caller has cased it) is one of a list;
// the document services choose a file's route by such lists.
#pragma once

#include <initializer_list>

#include "AtlString.h"

inline bool IsOneOfExtensions(const CAtlString& extension, std::initializer_list<const wchar_t*> list)
{
    for (const wchar_t* item : list)
        if (extension == item)
            return true;
    return false;
}
