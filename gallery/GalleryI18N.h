// A language pack ("i18n.xml", plain or inside a zip): for one language, the
// titles and keywords of a collection's objects and each manifest's string
// version. Read and applied to installed manifests while collections are
// installed; it can also be collected from manifests and written.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "AtlString.h"
#include "ORVELSax.h"
#include "WinTypes.h"

class COrvelFilePath;
class CGalleryActivity;
class CGalleryManifest;
class CGalleryMetadata;

class CGalleryI18N : public ORVELSaxContentHandler
{
public:
    struct ItemMetadata {
        CAtlString identifier;
        CAtlString title;
        CAtlArray<CAtlString> keywords;
    };
    struct ManifestMetadata {
        CAtlString identifier;
        CAtlString languageStringVersion;
        CAtlArray<boost::shared_ptr<ItemMetadata>> items;
    };

    CGalleryI18N() = default;
    ~CGalleryI18N() override = default;

    const CAtlString& GetLanguage() const { return m_language; }
    void SetLanguage(const CAtlString& language) { m_language = language; }
    const CAtlArray<boost::shared_ptr<ManifestMetadata>>& GetManifests() const { return m_manifests; }

    // ".xml" or ".zip" (case aside); E_FAIL for other extensions and for a
    // zip without the entry "i18n.xml". What was read before a reading
    // failure is kept.
    HRESULT Read(const COrvelFilePath& file);
    int startElement(const ORVELSaxString& namespaceURI, const ORVELSaxString& localName,
                     const ORVELSaxString& qName, const ORVELSaxAttributes& attributes, const ORVELSaxString& text,
                     uint32_t position, uint32_t length) override;

    // Applies the pack to the manifest: S_OK when applied, S_FALSE when the
    // pack does not name it (identifiers compared exactly).
    HRESULT Update(CGalleryManifest* manifest) const;
    HRESULT Update(CGalleryActivity* activity, const ManifestMetadata& entry) const;
    HRESULT Update(CGalleryMetadata* metadata, const ManifestMetadata& entry) const;

    // Collects the manifest's texts in exactly the pack's language.
    HRESULT Add(CGalleryManifest* manifest);
    HRESULT Add(CGalleryActivity* activity, ManifestMetadata& entry);
    HRESULT Add(CGalleryMetadata* metadata, ManifestMetadata& entry);

    // ".xml" as a file, ".zip" as its entry "i18n.xml"; E_FAIL otherwise.
    HRESULT Write(const COrvelFilePath& file) const;

private:
    HRESULT WriteXml(const COrvelFilePath& file) const;

    CAtlArray<boost::shared_ptr<ManifestMetadata>> m_manifests;
    boost::shared_ptr<ManifestMetadata> m_currentManifest;
    boost::shared_ptr<ItemMetadata> m_currentItem;
    CAtlString m_language;
};
