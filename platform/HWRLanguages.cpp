// Reading hwrlanguages.xml.
#include "HWRLanguages.h"

#include "LinuxLanguageTools.h"
#include "XMLHelper.h"
#include "orvelfileutils.h"

#include "TiXmlCondenseWhiteSpaceScope.h"

#include <tinyxml.h>

#include <cstdio>

CHWRLanguages::CHWRLanguages() : m_languages(26)
{
}

bool CHWRLanguages::LoadXmlFile(const CAtlString& path, const boost::shared_ptr<TiXmlDocument>& document)
{
    // Has to stay alive until the parse below is over, because TinyXML looks at this global
    // setting while it parses.
    TiXmlCondenseWhiteSpaceScope condense(false);
    // Requiring a root element here lets both XML readers use RootElement() without a null test.
    return SUCCEEDED(TiXmlHelper::InitializeTiXmlDocumentFromFile(document, COrvelFilePath(path)))
           && document->RootElement() != nullptr;
}

CAtlString CHWRLanguages::TextAttribute(const TiXmlElement* element, const char* name)
{
    return TiXmlHelper::LoadStringAttributeFromXmlElementWithDefault(element, name, CAtlString());
}

bool CHWRLanguages::ReadLanguagesXml(const CAtlString& folder)
{
    // Emptied before loading, so after a failed read no languages of an earlier read remain.
    m_languages.RemoveAll();
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
    if (!LoadXmlFile(folder + L"/hwrlanguages.xml", document))
        return false;

    const TiXmlElement* root = document->RootElement();
    m_xmlVersion = TextAttribute(root, "xmlVersion");
    m_engineVersion = TextAttribute(root, "engineVersion");
    m_characterSetRes = TextAttribute(root, "CharacterSetRes");

    for (const TiXmlElement* entry = root->FirstChildElement(); entry; entry = entry->NextSiblingElement())
    {
        // The id is hexadecimal without needing a prefix: "40c" becomes 1036, the key under which
        // the entry is stored.
        const char* idText = entry->Attribute("ID");
        unsigned int id = 0;
        if (!idText || sscanf(idText, "%x", &id) != 1)
            continue;  // an entry without a readable id serves nobody
        ITEM item;
        item.id = id;
        item.Code = TextAttribute(entry, "Code");
        item.EnglishName = TextAttribute(entry, "EnglishName");
        item.NativeName = TextAttribute(entry, "NativeName");
        item.Lingo = TextAttribute(entry, "Lingo");
        item.AlphabetKnowledgeRes = TextAttribute(entry, "AlphabetKnowledgeRes");
        item.CharacterSetResource = TextAttribute(entry, "CharacterSetResource");
        item.LinguisticKnowledgeRes = TextAttribute(entry, "LinguisticKnowledgeRes");
        item.SubsetKnowledgeRes = TextAttribute(entry, "SubsetKnowledgeRes");
        item.LinguisticFreeRes = TextAttribute(entry, "LinguisticFreeRes");
        item.InstallPackage = TextAttribute(entry, "InstallPackage");
        item.version = TextAttribute(entry, "version");
        // A repeated id replaces the earlier entry. Each entry starts with showToUser false, so
        // after a reload CalculateShow2User has to run again.
        m_languages.SetAt(item.id, item);
    }

    // Runs once the table is complete and updates the entries in place. The folders tested lie
    // under m_installFolder, not under the folder argument, so that member must be set beforehand.
    for (POSITION position = m_languages.GetStartPosition(); position;)
        GetInstallInfo(m_languages.GetNextValue(position));
    return true;
}

void CHWRLanguages::GetInstallInfo(ITEM& item)
{
    // The code names a folder only when it is one plain token.
    if (!CLanguageTools::IsPlainLocaleCode(item.Code))
    {
        item.installed = false;
        return;
    }
    // An install folder that ends in a slash gives "//" here, which StandardPath folds into one.
    CAtlString folder = m_installFolder + L"/resources/" + item.Code;
    StandardPath(folder);
    item.installed = COrvelFilePath(folder).IsDirectory();
}

bool CHWRLanguages::IsValid() const
{
    // Says only that the table was read with its main attributes and at least one language; none
    // of them needs to be installed.
    return !m_xmlVersion.IsEmpty() && !m_characterSetRes.IsEmpty() && !m_languages.IsEmpty();
}

void CHWRLanguages::StandardPath(CAtlString& text)
{
    // Each pair is folded once and the result is not scanned again: "a//b" becomes "a/b", but
    // "a///b" becomes "a//b", as the third slash starts afresh.
    CAtlString result;
    const int length = text.GetLength();
    for (int i = 0; i < length; ++i)
    {
        result += text[i];
        if (text[i] == L'/' && i + 1 < length && text[i + 1] == L'/')
            ++i;  // the pair becomes one slash; scanning goes on after it
    }
    text = result;
}

void CHWRLanguages::StandardUrl(CAtlString& text)
{
    const int scheme = text.Find(L"://");
    if (scheme < 3)
        return;
    CAtlString rest = text.Mid(scheme + 3);
    StandardPath(rest);
    text = text.Left(scheme + 3) + rest;
}
