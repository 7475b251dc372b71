// The questions that layout and text code ask about the interface language,
// and a source that answers them with fixed values.
#pragma once

#include "AtlString.h"
#include "WinTypes.h"

class IGUILang
{
public:
    virtual ~IGUILang() {}
    virtual bool IsUIRightToLeft() const = 0;
    virtual void RefreshCurrentUILanguageCache() = 0;
    virtual bool IsCJKLanguage() const = 0;
    virtual DWORD GetCurrentUserLanguageID() = 0;
    virtual CAtlString GetCurrentUserLanguageLocaleCode() = 0;
    virtual CAtlString GetCurrentUserLanguageLocaleID4ICU() const = 0;
};

class CGenericGUILang : public IGUILang
{
public:
    bool IsUIRightToLeft() const override { return false; }
    void RefreshCurrentUILanguageCache() override {}
    bool IsCJKLanguage() const override { return true; }
    DWORD GetCurrentUserLanguageID() override { return 0; }
    CAtlString GetCurrentUserLanguageLocaleCode() override { return CAtlString(L"en_CA"); }
    CAtlString GetCurrentUserLanguageLocaleID4ICU() const override { return CAtlString(L"en_CA"); }
};
