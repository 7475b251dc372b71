#include "GalleryInstalledManifest.h"

HRESULT CGalleryInstalledManifest::Open(const COrvelFilePath& path)
{
    m_state = 0;
    m_filePath = path;
    m_result = E_FAIL;
    m_identifier.Empty();
    m_identifierFound = false;
    m_version.Empty();
    m_versionFound = false;
    ORVELSax::ReadXmlFile(path, this);
    return m_result;
}

int CGalleryInstalledManifest::startElement(const ORVELSaxString&, const ORVELSaxString&,
                                            const ORVELSaxString& qName, const ORVELSaxAttributes& attributes,
                                            const ORVELSaxString& text, uint32_t, uint32_t)
{
    switch (m_state) {
    case 0:
        if (qName == "manifest")
            m_state = 1;
        break;
    case 1:
        if (qName == "orvelgallery:stringversions" || qName == "metadata")
            m_state = 2;
        break;
    case 2:
        if (qName == "lom:string")
            m_stringVersions.SetAt(attributes.GetValue(ORVELSaxString("language")).value(), text.value());
        else if (qName == "lom:lom")
            m_state = 3;
        break;
    case 3:
        if (qName == "lom:general")
            m_state = 4;
        else if (qName == "lom:lifeCycle")
            m_state = 6;
        break;
    case 4:
        if (qName == "lom:identifier")
            m_state = 5;
        break;
    case 5:
        if (qName == "lom:entry") {
            m_identifier = text.value();
            m_identifierFound = true;
            if (m_versionFound) {
                m_result = S_OK;
                return 1;
            }
        }
        break;
    case 6:
        if (qName == "lom:version")
            m_state = 7;
        break;
    case 7:
        if (qName == "lom:string") {
            m_version = text.value();
            m_versionFound = true;
            if (m_identifierFound) {
                m_result = S_OK;
                return 1;
            }
        }
        break;
    default:
        break;
    }
    return 0;
}

int CGalleryInstalledManifest::endElement(const ORVELSaxString&, const ORVELSaxString&, const ORVELSaxString& qName,
                                          uint32_t, uint32_t)
{
    if (qName == "lom:lom") {
        m_result = E_FAIL;
        return 1;
    }
    if (m_state == 2 && qName == "orvelgallery:stringversions")
        m_state = 1;
    else if (m_state == 5 && qName == "lom:identifier")
        m_state = 4;
    else if (m_state == 4 && qName == "lom:general")
        m_state = 3;
    else if (m_state == 7 && qName == "lom:version")
        m_state = 6;
    else if (m_state == 6 && qName == "lom:lifeCycle")
        m_state = 3;
    return 0;
}

void CGalleryInstalledManifest::Clone(const CGalleryInstalledManifest& other)
{
    m_filePath = other.m_filePath;
    m_identifier = other.m_identifier;
    m_identifierFound = other.m_identifierFound;
    m_version = other.m_version;
    m_versionFound = other.m_versionFound;
    m_result = other.m_result;
    m_state = other.m_state;
    m_stringVersions.RemoveAll();
    for (POSITION pos = other.m_stringVersions.GetStartPosition(); pos;) {
        const auto* pair = other.m_stringVersions.GetNext(pos);
        m_stringVersions.SetAt(pair->m_key, pair->m_value);
    }
}

HRESULT CGalleryInstalledManifestMap::Open(const COrvelDirectoryPath& folder)
{
    COrvelFilePathArray files;
    folder.FindFilesInDirectory(L"imsmanifest*.xml", files);
    for (size_t i = 0; i < files.GetCount(); ++i) {
        CGalleryInstalledManifest record;
        if (SUCCEEDED(record.Open(files[i])))
            SetAt(record.GetIdentifier(), record);
    }
    return S_OK;
}

const CGalleryInstalledManifest* CGalleryInstalledManifestMap::operator[](const CAtlString& identifier) const
{
    const CPair* pair = Lookup(identifier);
    return pair ? &pair->m_value : nullptr;
}
