// The install records of a target package as read back: which collection
// (identifier) is installed there with which version, and the map of all
// records of one record folder.
#pragma once

#include "AtlContainers.h"
#include "AtlString.h"
#include "ORVELSax.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

#include <cstdint>

class CGalleryInstalledManifest : public ORVELSaxContentHandler
{
public:
    CGalleryInstalledManifest() = default;
    CGalleryInstalledManifest(const CGalleryInstalledManifest& other) : ORVELSaxContentHandler() { Clone(other); }
    CGalleryInstalledManifest& operator=(const CGalleryInstalledManifest& other)
    {
        if (this != &other)
            Clone(other);
        return *this;
    }

    // S_OK once the package's general identifier and its life-cycle version
    // were both found; E_FAIL otherwise.
    HRESULT Open(const COrvelFilePath& path);

    CAtlString GetIdentifier() const { return m_identifier; }
    CAtlString GetVersion() const { return m_version; }
    COrvelFilePath GetFilePath() const { return m_filePath; }
    // Language code to version text.
    CAtlMap<CAtlString, CAtlString>& GetStringVersions() { return m_stringVersions; }

    int startElement(const ORVELSaxString& namespaceURI, const ORVELSaxString& localName,
                     const ORVELSaxString& qName, const ORVELSaxAttributes& attributes, const ORVELSaxString& text,
                     uint32_t position, uint32_t length) override;
    int endElement(const ORVELSaxString& namespaceURI, const ORVELSaxString& localName,
                   const ORVELSaxString& qName, uint32_t position, uint32_t length) override;

private:
    void Clone(const CGalleryInstalledManifest& other);

    int32_t m_state = -1;
    HRESULT m_result = E_FAIL;
    COrvelFilePath m_filePath;
    CAtlString m_identifier;
    bool m_identifierFound = false;
    CAtlString m_version;
    bool m_versionFound = false;
    CAtlMap<CAtlString, CAtlString> m_stringVersions;
};

// The records of a folder by collection identifier.
class CGalleryInstalledManifestMap : public CAtlMap<CAtlString, CGalleryInstalledManifest>
{
public:
    CGalleryInstalledManifestMap() = default;
    // Reads every "imsmanifest*.xml" of the folder; a later record of the
    // same collection replaces an earlier one, unreadable ones are left
    // out. Always S_OK.
    HRESULT Open(const COrvelDirectoryPath& folder);
    // The record of that collection, or null; no entry is made.
    const CGalleryInstalledManifest* operator[](const CAtlString& identifier) const;
};
