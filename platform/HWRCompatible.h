// The recognition language that serves each interface language, from the
// engine's hwrcompatibility.xml, on top of the recognition language table.
#pragma once

#include "HWRLanguages.h"

class CHWRCompatible : public CHWRLanguages
{
public:
    struct ITEM
    {
        DWORD id = 0;
        CAtlString Code;
        CAtlString EnglishName;
        CAtlString NativeName;
        DWORD Compatibility = 0;
    };

    explicit CHWRCompatible(const CAtlString& installFolder);

    // Reads <folder>/hwrcompatibility.xml; false when it cannot be read.
    bool ReadCompatibleXml(const CAtlString& folder);
    bool IsValid() const;
    bool IsLanguageTableValid() const { return CHWRLanguages::IsValid(); }

    // The recognition language for id: itself when listed, else the one its
    // compatibility entry names; 1033 and false when neither is listed.
    bool Find(DWORD id, DWORD& found);
    bool FindItem(DWORD id, CHWRLanguages::ITEM*& item);
    bool FindCompatibleItem(DWORD id, ITEM& item) const;

    // Marks languages to offer; flags are only ever set.
    void CalculateShow2User(const CAtlArray<DWORD>& ids, bool byPrimary);

    CAtlString m_compatibleXmlVersion;
    CAtlString m_version;
    CAtlString m_linuxCompatibleList;
    CAtlString m_url;
    CAtlMap<DWORD, ITEM> m_compatibility;
};
