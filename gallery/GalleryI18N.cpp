// Reading, applying, collecting and writing language packs.
#include "GalleryI18N.h"

#include "FileManipulator.h"
#include "Gallery.h"
#include "GalleryActivity.h"
#include "GalleryFile.h"
#include "GalleryLanguageStringCollection.h"
#include "GalleryManifest.h"
#include "GalleryMetadata.h"
#include "GalleryOrganization.h"
#include "GalleryXmlWriter.h"
#include "createorvelxmlwriter.h"
#include "ziphelper.h"

#include <boost/make_shared.hpp>

#include <QTemporaryDir>

#include <cstdlib>

namespace {

const wchar_t kEntryName[] = L"i18n.xml";

bool HasExtension(const COrvelFilePath& file, const wchar_t* extension)
{
    // The extension is compared with its dot and without regard to case, so "PACK.ZIP" counts as a
    // zip.
    return file.GetFileExtension().CompareNoCase(extension) == 0;
}

} // namespace

// The extension alone chooses between bare XML and a zip holding the entry. The parser calls
// startElement, which appends to m_manifests without clearing it, so a second Read adds its
// entries after the first while its language replaces the earlier one.
HRESULT CGalleryI18N::Read(const COrvelFilePath& file)
{
    if (HasExtension(file, L".xml"))
        return ORVELSax::ReadXmlFile(file, this);
    if (!HasExtension(file, L".zip"))
        return E_FAIL;
    BYTE* data = nullptr;
    DWORD size = 0;
    if (!CZipHelper::UnzipToMemory(file, kEntryName, data, size))
        return E_FAIL;
    const HRESULT result = ORVELSax::ReadXml(reinterpret_cast<const char*>(data), size, this);
    // The parser reads straight from this buffer, so it is freed only after parsing, on success
    // and failure alike.
    std::free(data);
    return result;
}

// Only element starts are seen, so nesting is tracked by the two current pointers: a title or
// keyword goes to the item started last, and an item to the manifest started last. The answer is 0
// throughout, which lets the parser run to the end.
int CGalleryI18N::startElement(const ORVELSaxString&, const ORVELSaxString&, const ORVELSaxString& qName,
                               const ORVELSaxAttributes& attributes, const ORVELSaxString& text, uint32_t, uint32_t)
{
    if (qName == "i18n2" || qName == "i18n") {
        m_language = attributes.GetValue("language").value();
    } else if (qName == "manifest") {
        m_currentManifest = boost::make_shared<ManifestMetadata>();
        m_currentManifest->identifier = attributes.GetValue("id").value();
        m_currentManifest->languageStringVersion = attributes.GetValue("languagestringversion").value();
        // Added while still empty; the list shares the object, so items that follow show up in it.
        m_manifests.Add(m_currentManifest);
        // Without this, a title placed before the first item of this manifest would overwrite that
        // of the previous manifest's last item.
        m_currentItem.reset();
    } else if (qName == "item") {
        if (!m_currentManifest)
            return 0;
        m_currentItem = boost::make_shared<ItemMetadata>();
        m_currentItem->identifier = attributes.GetValue("id").value();
        m_currentManifest->items.Add(m_currentItem);
    } else if (qName == "title") {
        // A repeated title replaces the earlier one, whereas repeated keywords accumulate.
        if (m_currentItem)
            m_currentItem->title = text.value();
    } else if (qName == "keyword") {
        if (m_currentItem)
            m_currentItem->keywords.Add(text.value());
    }
    return 0;
}

// --- Applying --------------------------------------------------------------

HRESULT CGalleryI18N::Update(CGalleryManifest* manifest) const
{
    if (!manifest)
        return E_INVALIDARG;
    const CAtlString identifier(manifest->GetIdentifier());
    const ManifestMetadata* entry = nullptr;
    // The loop ends at the first match, so of two entries with the same identifier the later one
    // is not used.
    for (size_t i = 0; i < m_manifests.GetCount() && !entry; ++i)
        if (m_manifests[i]->identifier == identifier)
            entry = m_manifests[i].get();
    // S_FALSE tells the caller that the pack has nothing for this manifest, which is then
    // unchanged.
    if (!entry)
        return S_FALSE;
    // The version is replaced before the texts. Nothing is rolled back, so a failure further on
    // leaves the new version and the texts applied so far.
    HRESULT result = manifest->GetStringVersions()->ReplaceString(m_language, entry->languageStringVersion);
    if (FAILED(result))
        return result;
    const CGalleryOrganizationCollection* organizations = manifest->GetOrganizations();
    for (uint32_t i = 0; organizations && i < organizations->GetCount(); ++i) {
        const CGalleryActivityCollection* activities = organizations->GetAt(i)->GetActivities();
        for (uint32_t k = 0; activities && k < activities->GetCount(); ++k) {
            // An S_FALSE from below, for metadata the pack does not mention, passes as success and
            // does not stop the walk.
            result = Update(activities->GetAt(k), *entry);
            if (FAILED(result))
                return result;
        }
    }
    return S_OK;
}

// Walks depth first: the activity's own metadata, its files, then its nested activities by
// recursion. The same entry serves the whole tree, because a pack lists the items of a manifest
// flat, without their nesting.
HRESULT CGalleryI18N::Update(CGalleryActivity* activity, const ManifestMetadata& entry) const
{
    HRESULT result = Update(activity->GetMetadata(), entry);
    if (FAILED(result))
        return result;
    const CGalleryFileCollection* files = activity->GetFiles();
    for (uint32_t i = 0; files && i < files->GetCount(); ++i) {
        result = Update(files->GetAt(i)->GetMetadata(), entry);
        if (FAILED(result))
            return result;
    }
    const CGalleryActivityCollection* activities = activity->GetActivities();
    for (uint32_t i = 0; activities && i < activities->GetCount(); ++i) {
        result = Update(activities->GetAt(i), entry);
        if (FAILED(result))
            return result;
    }
    return S_OK;
}

// Searches the items in order and applies the first with the same identifier. S_FALSE means no
// metadata or no such item.
HRESULT CGalleryI18N::Update(CGalleryMetadata* metadata, const ManifestMetadata& entry) const
{
    if (!metadata)
        return S_FALSE;
    const CAtlString identifier(metadata->GetIdentifier());
    for (size_t i = 0; i < entry.items.GetCount(); ++i) {
        const ItemMetadata& item = *entry.items[i];
        if (item.identifier != identifier)
            continue;
        // An item read without a title passes on an empty one. Keywords are tried only after the
        // title succeeded.
        HRESULT result = metadata->GetTitle()->ReplaceString(m_language, item.title);
        if (SUCCEEDED(result))
            result = metadata->GetKeywords()->ReplaceStrings(m_language, item.keywords);
        return FAILED(result) ? result : S_OK;
    }
    return S_FALSE;
}

// --- Collecting ------------------------------------------------------------

HRESULT CGalleryI18N::Add(CGalleryManifest* manifest)
{
    if (!manifest)
        return E_INVALIDARG;
    // Filled apart from m_manifests and added at the very end, so a failure on the way leaves the
    // pack without a half-collected manifest.
    auto entry = boost::make_shared<ManifestMetadata>();
    // If the manifest has no version string for m_language itself, the version in its metadata is
    // used instead.
    CGalleryLanguageStringEnumerator versions = manifest->GetStringVersions()->GetEnumerator(m_language, GLM_Exact);
    entry->languageStringVersion =
        versions.MoveNext() ? CAtlString(versions.GetCurrentString()) : CAtlString(manifest->GetMetadata()->GetVersion());
    const CGalleryOrganizationCollection* organizations = manifest->GetOrganizations();
    for (uint32_t i = 0; organizations && i < organizations->GetCount(); ++i) {
        const CGalleryActivityCollection* activities = organizations->GetAt(i)->GetActivities();
        for (uint32_t k = 0; activities && k < activities->GetCount(); ++k) {
            const HRESULT result = Add(activities->GetAt(k), *entry);
            if (FAILED(result))
                return result;
        }
    }
    entry->identifier = manifest->GetIdentifier();
    m_manifests.Add(entry);
    return S_OK;
}

// Visits metadata, files and nested activities in the same order as Update, gathering them into
// one flat list. The first failure ends the loops through their conditions.
HRESULT CGalleryI18N::Add(CGalleryActivity* activity, ManifestMetadata& entry)
{
    HRESULT result = Add(activity->GetMetadata(), entry);
    const CGalleryFileCollection* files = activity->GetFiles();
    for (uint32_t i = 0; SUCCEEDED(result) && files && i < files->GetCount(); ++i)
        result = Add(files->GetAt(i)->GetMetadata(), entry);
    const CGalleryActivityCollection* activities = activity->GetActivities();
    for (uint32_t i = 0; SUCCEEDED(result) && activities && i < activities->GetCount(); ++i)
        result = Add(activities->GetAt(i), entry);
    return result;
}

HRESULT CGalleryI18N::Add(CGalleryMetadata* metadata, ManifestMetadata& entry)
{
    if (!metadata)
        return S_OK;
    auto item = boost::make_shared<ItemMetadata>();
    bool found = false;
    CGalleryLanguageStringEnumerator titles = metadata->GetTitle()->GetEnumerator(m_language, GLM_Exact);
    // If the language has several titles, the last one is kept. Even an empty title counts as
    // found.
    while (titles.MoveNext()) {
        item->title = titles.GetCurrentString();
        found = true;
    }
    CGalleryLanguageStringEnumerator keywords = metadata->GetKeywords()->GetEnumerator(m_language, GLM_Exact);
    while (keywords.MoveNext()) {
        // Empty keywords are dropped, and on their own they do not make an item.
        if (CGallery::IsEmptyString(keywords.GetCurrentString()))
            continue;
        item->keywords.Add(keywords.GetCurrentString());
        found = true;
    }
    // Metadata without a text in this language leaves no item, so applying the pack later does not
    // touch it.
    if (found) {
        item->identifier = metadata->GetIdentifier();
        entry.items.Add(item);
    }
    return S_OK;
}

// --- Writing ---------------------------------------------------------------

HRESULT CGalleryI18N::WriteXml(const COrvelFilePath& file) const
{
    IORVELXMLWriter* writer = nullptr;
    HRESULT result = IORVELXMLWriter::CreateORVELXMLWriter(&writer, file);
    if (FAILED(result))
        return result;
    // Covers a creation that reports success yet hands back no writer.
    if (!writer)
        return E_FAIL;
    auto utf8 = [](const CAtlString& value) { return CGallery::ConvertUTF8(value); };
    // The calls below are not checked one by one; the outcome is asked for once, from out.Result()
    // at the end.
    CGalleryXmlWriter out(writer);
    out.Header();
    // Read accepts both "i18n2" and "i18n" as the root, but only this one is written.
    out.Start("i18n2");
    out.Attribute("xmlns", CGalleryMetadata::GalleryNamespace);
    out.Attribute("language", utf8(m_language));
    for (size_t i = 0; i < m_manifests.GetCount(); ++i) {
        const ManifestMetadata& manifest = *m_manifests[i];
        out.Start("manifest");
        out.Attribute("id", utf8(manifest.identifier));
        out.Attribute("languagestringversion", utf8(manifest.languageStringVersion));
        for (size_t k = 0; k < manifest.items.GetCount(); ++k) {
            const ItemMetadata& item = *manifest.items[k];
            out.Start("item");
            out.Attribute("id", utf8(item.identifier));
            // Written even when empty, as for an item collected for its keywords alone.
            out.Element("title", utf8(item.title));
            for (size_t w = 0; w < item.keywords.GetCount(); ++w)
                out.Element("keyword", utf8(item.keywords[w]));
            out.End("item");
        }
        out.End("manifest");
    }
    out.End("i18n2");
    // Closing goes through out as well, so that its failure counts in the result, and it has to
    // come before the writer is released.
    out.Call([&] { return writer->Close(); });
    writer->Release();
    return out.Result();
}

HRESULT CGalleryI18N::Write(const COrvelFilePath& file) const
{
    if (HasExtension(file, L".xml"))
        return WriteXml(file);
    if (!HasExtension(file, L".zip"))
        return E_FAIL;
    // A folder of its own, so that the file (and the zip entry made from
    // its name) is "i18n.xml" whatever else the temporary folder holds.
    QTemporaryDir folder;
    if (!folder.isValid())
        return E_FAIL;
    const COrvelFilePath temporary(CAtlString((folder.path() + QStringLiteral("/i18n.xml")).toStdWString().c_str()));
    HRESULT result = WriteXml(temporary);
    // The XML is finished and closed before the target is touched, so a failure in writing it
    // leaves an existing archive as it was.
    if (SUCCEEDED(result)) {
        // An existing archive has this entry replaced; otherwise a new archive is made from the
        // temporary file.
        const bool done = file.FileExists() ? CZipHelper::ReplaceFileInArchive(file, kEntryName, temporary)
                                            : CZipHelper::ZipFileToFile(temporary, file);
        if (!done)
            result = E_FAIL;
    }
    // Runs after failures too; the folder itself goes when the QTemporaryDir is destroyed at the
    // end of the method.
    CFileManipulator::DeleteFile(temporary);
    return result;
}
