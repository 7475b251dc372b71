// Interface languages known to the suite: the shared languages.xml, lookups
// between language ids, locale codes and names, and the system's language.
#pragma once

#include "AtlString.h"
#include "AtlContainers.h"
#include "WinTypes.h"

// One interface language of languages.xml.
struct LANG_INFO
{
    DWORD langID = 0;
    bool installed = false;  // its marker file <code>.xml exists
    CAtlString name;         // native name
    CAtlString code;         // locale code, also its resource folder name
};

class CLanguageTools
{
public:
    // Where languages.xml is: the override folder, or the install locations
    // kept in the machine-wide preferences; empty when none exists.
    static CAtlString GetMasterLanguagesXMLFile();
    static void OverrideLanguagesXMLPath(const CAtlString& folder);
    static void ResetOverrideLanguagesXMLPath();

    // The wanted attribute of the last entry whose key attribute equals key
    // (ignoring case); the key itself when nothing matches.
    static CAtlString GetAttributeFromLanguagesXML(const CAtlString& key, const CAtlString& keyAttribute,
                                                   const CAtlString& wantedAttribute);
    static CAtlString GetAttributeFromLanguagesXML(DWORD langID, const CAtlString& wantedAttribute);
    // As above, but says whether an entry matched.
    static bool FindAttributeInLanguagesXML(const CAtlString& key, const CAtlString& keyAttribute,
                                            const CAtlString& wantedAttribute, CAtlString& value);

    static CAtlString GetLocaleName(DWORD langID);
    static CAtlString GetLangDescription(DWORD langID, bool native);
    static CAtlString GetLangCode(const CAtlString& code);
    static DWORD GetLangId(const CAtlString& code);
    static DWORD AsciiHexToLangID(const CAtlString& text);
    static CAtlString GetLocaleID4ICU(DWORD langID);
    static DWORD GetSystemLanguageID();

    static void GetORVELLanguageList(const CAtlString& folder, CAtlArray<LANG_INFO>* languages);
    static int GetInstalledLanguages(const CAtlString& folder, CAtlArray<LANG_INFO>* languages);

    // A locale code may name a folder or file only when it is one plain
    // token such as en_US or zh_Hans_CN: no separators, no dots.
    static bool IsPlainLocaleCode(const CAtlString& code);

private:
    static CAtlString& GetOverridePath();
};

// Reads a preference of the Dudorivo Vevir tool's settings instead of the
// running program's own.
CAtlString GetPreferenceStringFromLanguageSetup(int scope, const CAtlString& keyPath,
                                                const CAtlString& valueName,
                                                const CAtlString& defaultValue, unsigned long* status);
