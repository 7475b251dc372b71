// The package description a manifest writes: an IMS content package whose
// organizations are the gallery's organizations, whose items are its
// folders and files, and whose resources name the files' content, each
// object carrying its LOM metadata. Elements are numbered "id1", "id2", ...
// in document order; a file item names its resource by that number.
#include "GalleryManifest.h"

#include "GalleryActivity.h"
#include "GalleryFile.h"
#include "GalleryLanguageStringCollection.h"
#include "GalleryMetadata.h"
#include "GalleryOrganization.h"
#include "GalleryXmlWriter.h"
#include "PackageNamespaces.h"
#include "utf8utils.h"

#include <cstdio>
#include <unordered_map>

namespace {

// The text that stands for an empty value: U+FEFF in UTF-8.
const char kEmptyMarker[] = "\xEF\xBB\xBF";

// One counter has to serve the whole document: manifest, organizations, items and resources share
// a single series, and a second counter would repeat identifiers.
class Counter
{
public:
    // The next number, "id%d".
    CAtlStringA Next(uint32_t* number = nullptr)
    {
        // Raised before use, so a new counter begins at id1.
        ++m_value;
        if (number)
            *number = m_value;
        return Format(m_value);
    }
    static CAtlStringA Format(uint32_t value)
    {
        // "id", up to ten digits of a 32-bit number and the closing zero take at most 13 bytes.
        char text[16];
        std::snprintf(text, sizeof text, "id%u", value);
        return CAtlStringA(text);
    }

private:
    uint32_t m_value = 0;
};

// Filled while the items are written and read while the resources are. The key is the address of
// the file object, which the map does not own, so the objects must stay alive and in place between
// the two passes.
typedef std::unordered_map<const CGalleryFile*, uint32_t> ResourceNumbers;

CAtlStringA TextOrMarker(const wchar_t* text)
{
    return CGallery::IsEmptyString(text) ? CAtlStringA(kEmptyMarker) : CGallery::ConvertUTF8(text);
}

// Paths are written as they are: a content file is found by its bytes.
CAtlStringA PathText(const wchar_t* path)
{
    return MakeUTF8StringFromUnicodeString(CAtlString(path ? path : L""));
}

void SaveAsXml_WriteGalleryTitle(CGalleryXmlWriter& w, const CGalleryObject* object)
{
    w.Element("title", TextOrMarker(object->GetTitle()));
}

// The element is written even for an object without metadata and is then empty. The metadata
// writes to the same underlying writer, so its elements land between the two tags.
void WriteMetadata(CGalleryXmlWriter& w, const CGalleryObject* object)
{
    w.Start("metadata");
    if (const CGalleryMetadata* metadata = object->GetMetadata())
        w.Call([&] { return metadata->Write(w.Writer(), true); });
    w.End("metadata");
}

// Writes one level of activities as nested items and fixes the numbering by its order: the
// activity, its sub-activities, then its files. If an activity gets id3 and holds one childless
// sub-activity and one file, the sub-activity gets id4, the file's item id5 and the file's
// resource id6. A null collection writes nothing.
void SaveAsXml_WriteGalleryActivities(Counter& counter, ResourceNumbers& numbers, CGalleryXmlWriter& w,
                                      const CGalleryActivityCollection* activities)
{
    for (uint32_t i = 0; activities && i < activities->GetCount(); ++i) {
        const CGalleryActivity* activity = activities->GetAt(i);
        w.Start("item");
        w.Attribute("identifier", counter.Next());
        SaveAsXml_WriteGalleryTitle(w, activity);
        if (activity->GetActivities() && activity->GetActivities()->GetCount() > 0)
            SaveAsXml_WriteGalleryActivities(counter, numbers, w, activity->GetActivities());
        for (CGalleryFileEnumerator walk = CGalleryFileCollection::GetEnumerator(activity->GetFiles());
             walk.MoveNext();) {
            const CGalleryFile* file = walk.GetCurrent();
            w.Start("item");
            w.Attribute("identifier", counter.Next());
            uint32_t resource = 0;
            // The resource's number is drawn here, long before the resource is written, because
            // the item has to refer to it now. It is kept in the map so that the second pass can
            // write the same identifier.
            const CAtlStringA reference = counter.Next(&resource);
            numbers[file] = resource;
            w.Attribute("identifierref", reference);
            SaveAsXml_WriteGalleryTitle(w, file);
            WriteMetadata(w, file);
            w.End("item");
        }
        WriteMetadata(w, activity);
        w.End("item");
    }
}

// Second pass over the same tree, writing a flat list of resources instead of nested items. It
// draws no numbers of its own, so it must run after the items of all organizations are written and
// with the tree unchanged.
void SaveAsXml_WriteGalleryFiles(ResourceNumbers& numbers, CGalleryXmlWriter& w,
                                 const CGalleryActivityCollection* activities)
{
    for (uint32_t i = 0; activities && i < activities->GetCount(); ++i) {
        const CGalleryActivity* activity = activities->GetAt(i);
        SaveAsXml_WriteGalleryFiles(numbers, w, activity->GetActivities());
        for (CGalleryFileEnumerator walk = CGalleryFileCollection::GetEnumerator(activity->GetFiles());
             walk.MoveNext();) {
            const CGalleryFile* file = walk.GetCurrent();
            const CAtlStringA href = PathText(file->GetHref());
            w.Start("resource");
            // Relies on the first pass having entered this file: the lookup would add an unknown
            // address with the value 0 and give "id0".
            w.Attribute("identifier", Counter::Format(numbers[file]));
            w.Attribute("type", "webcontent");
            w.Attribute("adlcp:scormType", "asset");
            w.Attribute("href", href);
            w.Start("file");
            w.Attribute("href", href);
            w.End("file");
            w.End("resource");
        }
    }
}

} // namespace

// Writes the document from top to bottom in one go, numbering as it proceeds. Single writes are
// not checked here; the outcome is taken once from the writer wrapper at the end.
HRESULT CGalleryManifest::WriteXmlDocument(IORVELXMLWriter* writer) const
{
    if (!writer)
        return E_INVALIDARG;
    CGalleryXmlWriter w(writer);
    Counter counter;
    w.Header();
    w.Start("manifest");
    w.Attribute("identifier", counter.Next());
    w.Attribute("version", "2006-01");
    w.Attribute("orvelgallery:filesource", csBuildNumber);
    w.Attribute("xmlns", PackageNamespaces::kImsContentPackaging);
    w.Attribute("xmlns:adlcp", PackageNamespaces::kAdlContentPackaging);
    w.Attribute("xmlns:lom", PackageNamespaces::kLom);
    w.Attribute("xmlns:orvelgallery", CGalleryMetadata::GalleryNamespace);

    if (m_pStringVersions && m_pStringVersions->GetCount() > 0) {
        w.Start("orvelgallery:stringversions");
        for (uint32_t i = 0; i < m_pStringVersions->GetCount(); ++i)
            w.String(CGallery::ConvertUTF8(m_pStringVersions->GetLanguageAt(i)),
                     TextOrMarker(m_pStringVersions->GetStringAt(i)));
        w.End("orvelgallery:stringversions");
    }

    w.Start("metadata");
    w.Element("schema", "ADL SCORM");
    w.Element("schemaversion", "CAM 1.3");
    if (m_pMetadata)
        w.Call([&] { return m_pMetadata->Write(writer, true); });
    w.End("metadata");

    // The argument is only a starting number of buckets; the map grows beyond it when there are
    // more files.
    ResourceNumbers numbers(257);
    const uint32_t organizations = m_pOrganizations ? m_pOrganizations->GetCount() : 0;
    w.Start("organizations");
    // Drawn before the loop because the "default" attribute must name the first organization
    // before that element is written. The loop reuses it for index 0 and draws a new number from
    // index 1 on. With the manifest at id1, the first organization is id2.
    CAtlStringA identifier = counter.Next();
    w.Attribute("default", identifier);
    for (uint32_t i = 0; i < organizations; ++i) {
        const CGalleryOrganization* organization = m_pOrganizations->GetAt(i);
        if (i > 0)
            identifier = counter.Next();
        w.Start("organization");
        w.Attribute("identifier", identifier);
        w.Attribute("orvelgallery:readonly", organization->GetReadOnly() ? "true" : "false");
        SaveAsXml_WriteGalleryTitle(w, organization);
        SaveAsXml_WriteGalleryActivities(counter, numbers, w, organization->GetActivities());
        WriteMetadata(w, organization);
        w.End("organization");
    }
    w.End("organizations");

    w.Start("resources");
    // The count is 0 when there is no organization collection, so the pointer is not followed
    // then.
    for (uint32_t i = 0; i < organizations; ++i)
        SaveAsXml_WriteGalleryFiles(numbers, w, m_pOrganizations->GetAt(i)->GetActivities());
    w.End("resources");
    w.End("manifest");
    return w.Result();
}
