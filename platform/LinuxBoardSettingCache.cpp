// Per-product language choice read from the Dudorivo Vevir tool's settings.
#include "LinuxBoardSettingCache.h"

#include "LinuxLanguageTools.h"

#include <QSettings>
#include <QString>

namespace
{

const wchar_t kSettingsPrefix[] = L"Software\\Orvel Technologies\\Dudorivo Vevir\\";

// The other products of the suite whose choices the tool keeps.
const wchar_t* const kOtherProducts[] = {
    L"Orvel Board", L"Telmaro", L"FoliosetTools", L"Tallix", L"Screen Snapper",
    L"Screen Beam", L"ScreenCurtain", L"Magnifier", L"Pointer",
};

// Reads the stored text as hexadecimal, so "040C" gives 1036. A missing value, or text that is not
// a hexadecimal number, gives 0, which the refresh below takes as "no choice stored".
DWORD ReadHexLanguage(const QSettings& settings, const QString& name)
{
    bool ok = false;
    const uint value = settings.value(name, 0).toString().toUInt(&ok, 16);
    return ok ? value : 0;
}

} // namespace

// Only the latest instance is remembered: asking for one product, then a second, then the first
// again builds three caches. An empty text therefore means the product asked for last, or the
// constructor's default when the very first call is empty.
CORVELLanguageSettingsCache* CORVELLanguageSettingsCache::GetInstance(CAtlString product)
{
    static CORVELLanguageSettingsCache* instance = new CORVELLanguageSettingsCache(product);
    if (product.IsEmpty() || product.Compare(instance->m_productKey) == 0)
        return instance;
    // Earlier instances stay alive: callers may still hold them.
    instance = new CORVELLanguageSettingsCache(product);
    return instance;
}

CORVELLanguageSettingsCache::CORVELLanguageSettingsCache(const CAtlString& product)
{
    // The product key must be set before the refresh, which uses it as the settings group to read.
    InitApplicationSettings(product.IsEmpty() ? CAtlString(L"Folioset") : product);
    RefreshCurrentUILanguageCache();
}

void CORVELLanguageSettingsCache::InitApplicationSettings(const CAtlString& product)
{
    m_productKey = product;
    m_products.RemoveAll();
    // When the product is also one of the others, the loop below writes the same path under the
    // same key again, so the map keeps one entry for it.
    m_products.SetAt(product, CAtlString(kSettingsPrefix) + product);
    for (const wchar_t* other : kOtherProducts)
        m_products.SetAt(CAtlString(other), CAtlString(kSettingsPrefix) + other);
}

// Reads the stored choices anew. The getters return these cached ids, so a changed setting shows
// only after another call.
void CORVELLanguageSettingsCache::RefreshCurrentUILanguageCache()
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Orvel Technologies"),
                       QStringLiteral("Dudorivo Vevir"));
    settings.beginGroup(m_productKey);
    m_uiLangID = ReadHexLanguage(settings, QStringLiteral("LanguageID"));
    // The system lookup falls back on a default id of its own, so the interface language is not 0
    // after this. The handwriting id has no such fallback and stays 0 when none is stored.
    if (m_uiLangID == 0)
        m_uiLangID = CLanguageTools::GetSystemLanguageID();
    m_recoLangID = ReadHexLanguage(settings, QStringLiteral("HandwritingId"));
}

DWORD CORVELLanguageSettingsCache::GetCurrentRecoLanguageID()
{
    return m_recoLangID;
}

bool CORVELLanguageSettingsCache::IsUIRightToLeft() const
{
    return m_bRightToLeft;
}

bool CORVELLanguageSettingsCache::IsCJKLanguage() const
{
    return m_bCJK;
}

DWORD CORVELLanguageSettingsCache::GetCurrentUserLanguageID()
{
    return m_uiLangID;
}

// Looks the id up in languages.xml on each call. An id without an entry comes back as its
// hexadecimal text, for example "040C" for 1036.
CAtlString CORVELLanguageSettingsCache::GetCurrentUserLanguageLocaleCode()
{
    return CLanguageTools::GetLocaleName(m_uiLangID);
}

CAtlString CORVELLanguageSettingsCache::GetCurrentUserLanguageLocaleID4ICU() const
{
    return CLanguageTools::GetLocaleID4ICU(m_uiLangID);
}
