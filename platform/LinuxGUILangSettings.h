// The interface language as the operating system's locale gives it; the
// source that layout code consults for right-to-left decisions.
#pragma once

#include "IGUILang.h"

class QLocale;

class CLinuxGUILangSettings : public IGUILang
{
public:
    static CLinuxGUILangSettings* GetInstance();

    // The language id of a locale's language and country.
    static DWORD LanguageIDForLocale(const QLocale& locale);

    bool IsUIRightToLeft() const override;
    void RefreshCurrentUILanguageCache() override;
    bool IsCJKLanguage() const override;
    DWORD GetCurrentUserLanguageID() override;
    CAtlString GetCurrentUserLanguageLocaleCode() override;
    CAtlString GetCurrentUserLanguageLocaleID4ICU() const override;

private:
    CLinuxGUILangSettings();

    bool m_bRightToLeft = false;
    DWORD m_langID = 0;
    bool m_bCJK = false;
    CAtlString m_localeCode;

    static CLinuxGUILangSettings* m_pTheOneandOnlyInstance;
};
