// Fills a manifest from its package description as the gallery's XML reader
// goes through it: organizations, folders and files are made as their start
// tags are seen, their LOM metadata filled from the elements the gallery
// writes, and each file's href taken from the resource its item names.
// Elements are known by their qualified names as written. Every structural
// violation stops the read with E_FAIL; what was read before stays.
#pragma once

#include <vector>

#include "AtlString.h"
#include "ORVELSax.h"
#include "WinTypes.h"

class CGalleryActivity;
class CGalleryFile;
class CGalleryLanguageStringCollection;
class CGalleryManifest;
class CGalleryMetadata;
class CGalleryOrganization;
class IGalleryManifestOpenObserver;

class ORVELSaxOpenXmlHandler : public ORVELSaxContentHandler
{
public:
    // manifest is never null; observer may be.
    ORVELSaxOpenXmlHandler(CGalleryManifest* manifest, IGalleryManifestOpenObserver* observer);
    ~ORVELSaxOpenXmlHandler() override;
    ORVELSaxOpenXmlHandler(const ORVELSaxOpenXmlHandler&) = delete;
    ORVELSaxOpenXmlHandler& operator=(const ORVELSaxOpenXmlHandler&) = delete;

    int startElement(const ORVELSaxString& namespaceURI, const ORVELSaxString& localName,
                     const ORVELSaxString& qName, const ORVELSaxAttributes& attributes, const ORVELSaxString& text,
                     uint32_t position, uint32_t length) override;
    int endElement(const ORVELSaxString& namespaceURI, const ORVELSaxString& localName, const ORVELSaxString& qName,
                   uint32_t position, uint32_t length) override;
    // E_FAIL when the document ends inside an organization, an item or a
    // metadata, or with a file whose resource never came: what a cut-off
    // or garbled description gives.
    int endDocument() override;

private:
    HRESULT Start(const ORVELSaxString& qName, const ORVELSaxAttributes& attributes, const ORVELSaxString& text);
    HRESULT StartItem(const ORVELSaxAttributes& attributes);
    HRESULT StartOrganization(const ORVELSaxAttributes& attributes);
    HRESULT End(const ORVELSaxString& qName, bool& reportProgress);
    HRESULT EndItem();
    // The string target becomes a new collection of this handler's own.
    HRESULT TargetNewCollection();
    // Lets go of the string target, deleting it when it is the handler's own.
    void DropTarget();

    CGalleryManifest* m_manifest;
    IGalleryManifestOpenObserver* m_observer;
    CGalleryOrganization* m_organization = nullptr;
    CGalleryActivity* m_activity = nullptr;
    CGalleryFile* m_file = nullptr;
    CGalleryMetadata* m_metadata = nullptr;
    CGalleryLanguageStringCollection* m_target = nullptr;
    // The collection made for a sort override or a version, when that is
    // the target.
    CGalleryLanguageStringCollection* m_ownTarget = nullptr;
    CAtlString m_itemTitle;
    std::vector<CGalleryActivity*> m_activityStack;
    std::vector<CGalleryFile*> m_pendingFiles;
    bool m_inGeneral = false;
    bool m_inIdentifier = false;
    bool m_inRequirement = false;
    bool m_inComposite = false;
    bool m_compositeIsBrowser = false;
    bool m_inType = false;
    bool m_inName = false;
    CAtlString m_compositeName;
};
