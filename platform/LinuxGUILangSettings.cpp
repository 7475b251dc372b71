// The interface language from Qt's system locale.
#include "LinuxGUILangSettings.h"

#include <QLocale>

CLinuxGUILangSettings* CLinuxGUILangSettings::m_pTheOneandOnlyInstance = nullptr;

// Creates the instance on the first call and keeps it for the life of the process. The null check
// takes no lock, so the first call must not race with another.
CLinuxGUILangSettings* CLinuxGUILangSettings::GetInstance()
{
    if (!m_pTheOneandOnlyInstance)
        m_pTheOneandOnlyInstance = new CLinuxGUILangSettings();
    return m_pTheOneandOnlyInstance;
}

CLinuxGUILangSettings::CLinuxGUILangSettings()
{
    RefreshCurrentUILanguageCache();
}

// The country matters only where a case tests it: French in Canada gives 3084, French in any other
// country 1036. Languages without a case, Japanese for one, get the same 1033 as English outside
// the countries tested.
DWORD CLinuxGUILangSettings::LanguageIDForLocale(const QLocale& locale)
{
    const QLocale::Country country = locale.country();
    switch (locale.language())
    {
    case QLocale::English:
        if (country == QLocale::Australia || country == QLocale::UnitedKingdom)
            return 2057;
        if (country == QLocale::Canada)
            return 4105;
        return 1033;
    case QLocale::French:
        return country == QLocale::Canada ? 3084 : 1036;
    case QLocale::German:
        return country == QLocale::Switzerland ? 2055 : 1031;
    case QLocale::Spanish:
        return country == QLocale::Mexico ? 2058 : 3082;
    default:
        return 1033;
    }
}

void CLinuxGUILangSettings::RefreshCurrentUILanguageCache()
{
    const QLocale system = QLocale::system();
    // The system locale never turns the layout around: the installed
    // translator's language does that.
    m_bRightToLeft = false;
    m_bCJK = false;
    // The locale's own name is kept beside the mapped id, so the two can differ: a ja_JP system
    // has the code "ja_JP" but the id 1033.
    m_localeCode = system.name();
    m_langID = LanguageIDForLocale(system);
}

bool CLinuxGUILangSettings::IsUIRightToLeft() const
{
    return m_bRightToLeft;
}

bool CLinuxGUILangSettings::IsCJKLanguage() const
{
    return m_bCJK;
}

DWORD CLinuxGUILangSettings::GetCurrentUserLanguageID()
{
    return m_langID;
}

CAtlString CLinuxGUILangSettings::GetCurrentUserLanguageLocaleCode()
{
    return m_localeCode;
}

CAtlString CLinuxGUILangSettings::GetCurrentUserLanguageLocaleID4ICU() const
{
    // The cast is needed because the interface declares the other getter non-const. That getter
    // only returns m_localeCode, so nothing is modified.
    return const_cast<CLinuxGUILangSettings*>(this)->GetCurrentUserLanguageLocaleCode();
}
