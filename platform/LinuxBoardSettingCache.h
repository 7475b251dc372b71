// The interface and handwriting languages that the Dudorivo Vevir tool
// stores per product, falling back on the system's language.
#pragma once

#include "AtlContainers.h"
#include "IGUILang.h"

class CORVELLanguageSettingsCache : public IGUILang
{
public:
    // The process-wide cache; an empty text or the current product key gives
    // the current one, any other product key a new cache for that product.
    static CORVELLanguageSettingsCache* GetInstance(CAtlString product);

    explicit CORVELLanguageSettingsCache(const CAtlString& product);

    DWORD GetCurrentRecoLanguageID();
    void InitApplicationSettings(const CAtlString& product);
    CAtlString GetProductKey() const { return m_productKey; }

    bool IsUIRightToLeft() const override;
    void RefreshCurrentUILanguageCache() override;
    bool IsCJKLanguage() const override;
    DWORD GetCurrentUserLanguageID() override;
    CAtlString GetCurrentUserLanguageLocaleCode() override;
    CAtlString GetCurrentUserLanguageLocaleID4ICU() const override;

private:
    CAtlMap<CAtlString, CAtlString> m_products;  // product key -> settings path
    CAtlString m_productKey;
    DWORD m_uiLangID = 0;
    DWORD m_recoLangID = 0;
    bool m_bRightToLeft = false;
    bool m_bCJK = false;
};
