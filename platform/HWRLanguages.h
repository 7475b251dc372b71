// The handwriting-recognition languages listed in the engine's
// hwrlanguages.xml, with their resource files and install state.
#pragma once

#include "AtlContainers.h"
#include "AtlString.h"
#include "WinTypes.h"

#include <boost/shared_ptr.hpp>

class TiXmlDocument;
class TiXmlElement;

class CHWRLanguages
{
public:
    struct ITEM
    {
        DWORD id = 0;
        CAtlString Code;
        CAtlString EnglishName;
        CAtlString NativeName;
        CAtlString Lingo;
        CAtlString AlphabetKnowledgeRes;
        CAtlString CharacterSetResource;
        CAtlString LinguisticKnowledgeRes;
        CAtlString SubsetKnowledgeRes;
        CAtlString LinguisticFreeRes;
        CAtlString InstallPackage;
        CAtlString version;
        bool installed = false;   // its resources folder exists
        bool showToUser = false;  // offered in the recognition language list
    };

    CHWRLanguages();

    // Reads <folder>/hwrlanguages.xml; false when it cannot be read.
    bool ReadLanguagesXml(const CAtlString& folder);
    bool IsValid() const;

    // Collapses "//" to "/" in one left-to-right pass.
    static void StandardPath(CAtlString& text);
    // Applies StandardPath after a "://" found at index 3 or later.
    static void StandardUrl(CAtlString& text);

    CAtlString m_xmlVersion;
    CAtlString m_engineVersion;
    CAtlString m_characterSetRes;
    CAtlMap<DWORD, ITEM> m_languages;
    CAtlString m_installFolder;

protected:
    void GetInstallInfo(ITEM& item);
    // Parses a file; TinyXML's process-wide white-space setting is left as
    // it was. False without a root element.
    static bool LoadXmlFile(const CAtlString& path, const boost::shared_ptr<TiXmlDocument>& document);
    static CAtlString TextAttribute(const TiXmlElement* element, const char* name);
};
