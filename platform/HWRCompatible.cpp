// Reading hwrcompatibility.xml and choosing recognition languages.
#include "HWRCompatible.h"

#include <tinyxml.h>

#include <cstdio>

namespace
{

const DWORD kEnglishUS = 1033;

// Keeps the low ten bits, the primary part of a language id, so regional variants compare equal:
// 1033 (0x409) and 2057 (0x809) both give 9.
DWORD Primary(DWORD id)
{
    return id & 0x3FF;
}

// Reads hexadecimal text, so "409" gives 1033. On a missing or unreadable attribute value is left
// untouched, and callers must test the result.
bool HexAttribute(const TiXmlElement* element, const char* name, DWORD& value)
{
    const char* text = element->Attribute(name);
    unsigned int parsed = 0;
    if (!text || sscanf(text, "%x", &parsed) != 1)
        return false;
    value = parsed;
    return true;
}

} // namespace

CHWRCompatible::CHWRCompatible(const CAtlString& installFolder) : m_compatibility(1)
{
    // Stored first because GetInstallInfo builds its folders from it later. Only the compatibility
    // table is filled here; the language table stays empty until ReadLanguagesXml is called.
    m_installFolder = installFolder;
    ReadCompatibleXml(installFolder);
}

bool CHWRCompatible::ReadCompatibleXml(const CAtlString& folder)
{
    m_compatibility.RemoveAll();
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
    if (!LoadXmlFile(folder + L"/hwrcompatibility.xml", document))
        return false;

    const TiXmlElement* root = document->RootElement();
    m_compatibleXmlVersion = TextAttribute(root, "xmlVersion");
    m_version = TextAttribute(root, "version");
    m_url = TextAttribute(root, "URL");
    m_linuxCompatibleList = TextAttribute(root, "LinuxCompatibleList");

    for (const TiXmlElement* entry = root->FirstChildElement(); entry; entry = entry->NextSiblingElement())
    {
        ITEM item;
        if (!HexAttribute(entry, "ID", item.id))
            continue;
        item.Code = TextAttribute(entry, "Code");
        item.EnglishName = TextAttribute(entry, "EnglishName");
        item.NativeName = TextAttribute(entry, "NativeName");
        // An entry without a readable Compatibility stands for itself. If an id occurs twice, the
        // later entry replaces the earlier one.
        if (!HexAttribute(entry, "Compatibility", item.Compatibility))
            item.Compatibility = item.id;
        m_compatibility.SetAt(item.id, item);
    }
    return true;
}

bool CHWRCompatible::IsValid() const
{
    return !m_version.IsEmpty() && !m_url.IsEmpty() && !m_compatibility.IsEmpty();
}

bool CHWRCompatible::FindItem(DWORD id, CHWRLanguages::ITEM*& item)
{
    // The pointer leads into the table itself, so callers can change the entry through it, but it
    // must not be kept across a new ReadLanguagesXml, which empties the table.
    auto* pair = m_languages.Lookup(id);
    item = pair ? &pair->m_value : nullptr;
    return item != nullptr;
}

bool CHWRCompatible::FindCompatibleItem(DWORD id, ITEM& item) const
{
    return m_compatibility.Lookup(id, item);
}

bool CHWRCompatible::Find(DWORD id, DWORD& found)
{
    CHWRLanguages::ITEM* language = nullptr;
    if (FindItem(id, language))
    {
        found = id;
        return true;
    }
    ITEM compatible;
    // Only one step is followed: if 2057 names 1033, then 1033 must itself be in the language
    // table, and its own compatibility entry is not consulted.
    if (FindCompatibleItem(id, compatible) && FindItem(compatible.Compatibility, language))
    {
        found = language->id;
        return true;
    }
    found = kEnglishUS;
    return false;
}

void CHWRCompatible::CalculateShow2User(const CAtlArray<DWORD>& ids, bool byPrimary)
{
    for (size_t i = 0; i < ids.GetCount(); ++i)
    {
        const DWORD id = ids[i];
        if (byPrimary)
        {
            ITEM compatible;
            // Maps the id through its compatibility entry before reducing it, so an id can mark
            // languages of another primary group. Without an entry, 1036 gives 12 and marks each
            // installed language whose primary part is 12.
            const DWORD primary = FindCompatibleItem(id, compatible) ? Primary(compatible.Compatibility) : Primary(id);
            for (POSITION position = m_languages.GetStartPosition(); position;)
            {
                CHWRLanguages::ITEM& language = m_languages.GetNextValue(position);
                if (language.installed && Primary(language.id) == primary)
                    language.showToUser = true;
            }
        }
        else
        {
            DWORD found = 0;
            CHWRLanguages::ITEM* language = nullptr;
            // Find also succeeds for a listed language that is not installed, hence the extra
            // test. When it fails, the 1033 it hands back is not marked.
            if (Find(id, found) && FindItem(found, language) && language->installed)
                language->showToUser = true;
        }
    }
}
