// The translated interface texts of the current language: English source
// text to translation and back.
#pragma once

#include "AtlString.h"

class IOrvelResourceManager
{
public:
    virtual ~IOrvelResourceManager() {}
    virtual CAtlString GetTranslatedString(const char* text, const char* comment) = 0;
    virtual CAtlString GetTranslatedString(const CAtlString& text, const char* comment) = 0;
    virtual CAtlString GetTranslatedDate(const char* date) = 0;
    virtual CAtlString GetUnTranslatedString(CAtlString text) = 0;

    // Replaces "&quot;", "&lt;" and "&gt;" by the characters they stand
    // for; true when anything was replaced.
    static bool StandardString(CAtlString& text);
    static bool StandardString(wchar_t* buffer);
};
