// The package manifest "imsmanifest.xml": writer and reader.
#include "GalleryItemFileHelper.h"
#include "ManifestReading.h"

#include <boost/shared_ptr.hpp>
#include <tinyxml.h>

#include "ComPtr.h"
#include "PackageNamespaces.h"
#include "XMLHelper.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"

namespace {

const wchar_t kAllGroup[] = L"All Group";

CAtlStringA Utf8(const CAtlString& text)
{
    return MakeUTF8StringFromUnicodeString(text);
}

CAtlString Wide(const char* utf8)
{
    return utf8 ? MakeWideStringFromUTF8String(CAtlStringA(utf8)) : CAtlString();
}

// The file path with the base folder and the one separator after it cut
// off: its last (file length - base length - 1) characters.
CAtlString RelativeReference(const COrvelFilePath& file, const COrvelDirectoryPath& base)
{
    const CAtlString path = file.GetFilePathString();
    const int count = path.GetLength() - base.GetDirectoryPathString().GetLength() - 1;
    if (count < 0)
        return path;
    return path.Right(count);
}

void WriteFileElement(IORVELXMLWriter* writer, const CAtlString& reference)
{
    writer->startElement("file");
    writer->WriteTextAttribute("href", Utf8(reference));
    writer->endElement("file");
}

// A resource with only an identifier, listing the files.
void WriteFileListResource(IORVELXMLWriter* writer, const char* identifier, const COrvelFilePathArray& files,
                           const COrvelDirectoryPath& base)
{
    writer->startElement("resource");
    writer->WriteTextAttribute("identifier", identifier);
    for (size_t i = 0; i < files.GetCount(); ++i)
        WriteFileElement(writer, RelativeReference(files[i], base));
    writer->endElement("resource");
}

void WriteAssetAttributes(IORVELXMLWriter* writer, const CAtlString& href)
{
    writer->WriteTextAttribute("href", Utf8(href));
    writer->WriteTextAttribute("type", "webcontent");
    writer->WriteTextAttribute("adlcp:scormType", "asset");
}

void WriteDependency(IORVELXMLWriter* writer, const CAtlString& theme)
{
    writer->startElement("dependency");
    writer->WriteTextAttributeW("identifierref", theme);
    writer->endElement("dependency");
}

void WriteHeaderAndOrganizations(IORVELXMLWriter* writer, const CStringList& groupIds,
                                 const CStringList& groupTitles)
{
    writer->OutputXMLHeader();
    writer->startElement("manifest");
    writer->WriteTextAttribute("identifier", "id1");
    writer->WriteTextAttribute("version", "2006-01");
    const CAtlStringA software = CGalleryItemFileHelper::GetClientSoftwareVersionInfo();
    if (!software.IsEmpty())
        writer->WriteTextAttribute("orvelfolioset:filesource", software);
    writer->WriteTextAttribute("xmlns", PackageNamespaces::kImsContentPackaging);
    writer->WriteTextAttribute("xmlns:adlcp", PackageNamespaces::kAdlContentPackaging);
    writer->WriteTextAttribute("xmlns:orvelfolioset", PackageNamespaces::kFoliosetDocument);
    writer->WriteTextAttribute("xmlns:orvelgallery", PackageNamespaces::kFoliosetGallery);

    writer->startElement("metadata");
    writer->WriteEscapedSimpleTextElement("schema", "ADL SCORM");
    writer->WriteEscapedSimpleTextElement("schemaversion", "CAM 1.3");
    writer->WriteEscapedSimpleTextElement("adlcp:location", "metadata.xml");
    writer->endElement("metadata");

    writer->startElement("organizations");
    writer->startElement("organization");
    writer->WriteTextAttribute("id", "pagegroups");
    for (size_t i = 0; i < groupIds.GetCount(); ++i) {
        CAtlStringA reference;
        reference.Format("%s_pages", Utf8(groupIds[i]).GetString());
        writer->startElement("item");
        writer->WriteTextAttribute("id", Utf8(groupIds[i]));
        writer->WriteTextAttribute("identifierref", reference);
        writer->WriteEscapedSimpleTextElement("title", Utf8(groupTitles[i]));
        writer->endElement("item");
    }
    writer->endElement("organization");
    writer->endElement("organizations");
}

void WriteGroupResources(IORVELXMLWriter* writer, const COrvelDirectoryPath& base,
                         const CStringToStringMap& groupThemes, const CStringToStringMap& pageThemes,
                         const CStringList& groupIds, const CFilePathArrayList& groupPages)
{
    for (size_t i = 0; i < groupIds.GetCount(); ++i) {
        CAtlStringA identifier;
        identifier.Format("%s_pages", Utf8(groupIds[i]).GetString());
        const boost::shared_ptr<COrvelFilePathArray>& pages = groupPages[i];
        const bool hasPages = pages && pages->GetCount() > 0;

        writer->startElement("resource");
        writer->WriteTextAttribute("identifier", identifier);
        WriteAssetAttributes(writer, hasPages ? RelativeReference((*pages)[0], base) : CAtlString());
        for (size_t p = 0; hasPages && p < pages->GetCount(); ++p) {
            writer->startElement("file");
            writer->WriteTextAttribute("href", Utf8(RelativeReference((*pages)[p], base)));
            CAtlString theme;
            if (pageThemes.Lookup((*pages)[p].GetFileName(), theme))
                writer->WriteTextAttributeW("orvelfolioset:theme", theme);
            writer->endElement("file");
        }
        CAtlString theme;
        if (groupThemes.Lookup(groupIds[i], theme))
            WriteDependency(writer, theme);
        writer->endElement("resource");
    }
}

void WritePagesResource(IORVELXMLWriter* writer, const COrvelDirectoryPath& base, const COrvelFilePathArray& pages,
                        const CStringToStringMap& groupThemes)
{
    writer->startElement("resource");
    writer->WriteTextAttribute("identifier", "pages");
    WriteAssetAttributes(writer, RelativeReference(pages[0], base));
    for (size_t i = 0; i < pages.GetCount(); ++i)
        WriteFileElement(writer, RelativeReference(pages[i], base));
    CAtlString theme;
    if (!groupThemes.IsEmpty() && groupThemes.Lookup(CAtlString(kAllGroup), theme))
        WriteDependency(writer, theme);
    writer->endElement("resource");
}

void WriteAttachmentsResource(IORVELXMLWriter* writer, const CStringList& references,
                              const CStringList& descriptions)
{
    writer->startElement("resource");
    writer->WriteTextAttribute("identifier", "attachments");
    for (size_t i = 0; i < references.GetCount(); ++i) {
        writer->startElement("file");
        writer->WriteTextAttributeW("href", references[i]);
        writer->WriteTextAttributeW("orvelfolioset:description", descriptions[i]);
        writer->endElement("file");
    }
    writer->endElement("resource");
}

// Every file below the web-content folders, named against the folder two
// levels above the first of them.
void WriteHtmlResource(IORVELXMLWriter* writer, const COrvelFilePathArray& htmlFolders)
{
    COrvelDirectoryPath base(htmlFolders[0].GetFilePathString());
    base.RemoveLastSubdirectoryFromPath();
    base.RemoveLastSubdirectoryFromPath();

    writer->startElement("resource");
    writer->WriteTextAttribute("identifier", "html");
    for (size_t i = 0; i < htmlFolders.GetCount(); ++i) {
        const COrvelDirectoryPath top(htmlFolders[i].GetFilePathString());
        COrvelDirectoryPathArray folders;
        folders.Add(top);
        top.ListSubDirectories(L"*", folders, true);
        for (size_t f = 0; f < folders.GetCount(); ++f) {
            COrvelFilePathArray files;
            folders[f].FindFilesInDirectory(L"*", files);
            for (size_t n = 0; n < files.GetCount(); ++n)
                if (!files[n].IsDirectory())
                    WriteFileElement(writer, RelativeReference(files[n], base));
        }
    }
    writer->endElement("resource");
}

// One resource per theme, distinct without regard to case, first one wins.
void WriteThemeResources(IORVELXMLWriter* writer, const CStringToStringMap& groupThemes)
{
    CStringList written;
    POSITION position = groupThemes.GetStartPosition();
    while (position) {
        const CAtlString theme = groupThemes.GetNextValue(position);
        bool seen = false;
        for (size_t i = 0; i < written.GetCount() && !seen; ++i)
            seen = written[i].CompareNoCase(theme) == 0;
        if (seen)
            continue;
        written.Add(theme);

        const CAtlString href = L"themes\\" + theme + L"\\theme.galleryitem";
        writer->startElement("resource");
        writer->WriteTextAttributeW("identifier", theme);
        writer->WriteTextAttributeW("href", href);
        writer->WriteTextAttribute("type", "webcontent");
        writer->WriteTextAttribute("adlcp:scormType", "asset");
        writer->startElement("file");
        writer->WriteTextAttributeW("href", href);
        writer->endElement("file");
        writer->endElement("resource");
    }
}

} // namespace

CAtlString ManifestAttribute(const TiXmlElement* element, const char* name)
{
    return Wide(element->Attribute(name));
}

CAtlString ManifestDependencyOf(const TiXmlElement* resource)
{
    const TiXmlElement* dependency = resource->FirstChildElement("dependency");
    return dependency ? ManifestAttribute(dependency, "identifierref") : CAtlString();
}

void ReadManifestPageGroups(const TiXmlElement* root, CStringList& groupReferences, CStringList& groupTitles)
{
    const TiXmlElement* organizations = root->FirstChildElement("organizations");
    if (!organizations)
        return;
    for (const TiXmlElement* organization = organizations->FirstChildElement(); organization;
         organization = organization->NextSiblingElement()) {
        if (ManifestAttribute(organization, "id").CompareNoCase(L"pagegroups") != 0)
            continue;
        for (const TiXmlElement* item = organization->FirstChildElement(); item;
             item = item->NextSiblingElement()) {
            groupReferences.Add(ManifestAttribute(item, "identifierref"));
            const TiXmlElement* title = item->FirstChildElement("title");
            groupTitles.Add(title ? Wide(title->GetText()) : CAtlString());
        }
    }
}

bool CGalleryItemFileHelper::WriteManifestXml(
    const COrvelFilePath& manifest, const COrvelFilePathArray& pages, const COrvelFilePathArray& images,
    const COrvelFilePathArray& sounds, const CStringList& attachmentRefs, const CStringList& attachmentDescriptions,
    const COrvelFilePathArray& flashFiles, const COrvelFilePathArray& videoFiles,
    const COrvelFilePathArray& metadataFiles, const COrvelFilePathArray& brushFiles,
    const COrvelFilePathArray& files3D, const COrvelFilePathArray& htmlFolders,
    const CStringToStringMap& groupThemes, const CStringToStringMap& pageThemes, const CStringList& groupIds,
    const CStringList& groupTitles, const CFilePathArrayList& groupPages)
{
    // Every caller has at least one page, from which the base folder comes.
    if (pages.GetCount() == 0)
        return false;
    IORVELXMLWriter* raw = nullptr;
    if (FAILED(IORVELXMLWriter::CreateORVELXMLWriter(&raw, manifest)) || !raw)
        return false;
    CComPtr<IORVELXMLWriter> writer;
    writer.Attach(raw);

    const COrvelDirectoryPath base = pages[0].GetDirectoryPath();
    WriteHeaderAndOrganizations(writer, groupIds, groupTitles);

    writer->startElement("resources");
    WriteGroupResources(writer, base, groupThemes, pageThemes, groupIds, groupPages);
    WritePagesResource(writer, base, pages, groupThemes);
    WriteFileListResource(writer, "images", images, base);
    WriteFileListResource(writer, "sounds", sounds, base);
    WriteAttachmentsResource(writer, attachmentRefs, attachmentDescriptions);
    WriteFileListResource(writer, "flash", flashFiles, base);
    if (files3D.GetCount() > 0)
        WriteFileListResource(writer, "3D files", files3D, base);
    if (htmlFolders.GetCount() > 0)
        WriteHtmlResource(writer, htmlFolders);
    WriteFileListResource(writer, "videos", videoFiles, base);
    WriteFileListResource(writer, "annotationmetadata", metadataFiles, base);
    WriteFileListResource(writer, "brush", brushFiles, base);
    if (!groupThemes.IsEmpty())
        WriteThemeResources(writer, groupThemes);
    writer->endElement("resources");
    writer->endElement("manifest");

    // The writer keeps its first failure; closing reports it.
    return SUCCEEDED(writer->Close());
}

bool CGalleryItemFileHelper::ParseManifestXml(const COrvelFilePath& manifest, CStringList& pages,
                                              CStringList& attachmentRefs, CStringList& attachmentDescriptions,
                                              CStringList& groupTitles, CStringListList& groupPages,
                                              CStringList& themes, CStringToStringMap& pageThemes,
                                              CAtlString& fileSource)
{
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
    if (FAILED(TiXmlHelper::InitializeTiXmlDocumentFromFile(document, manifest)))
        return false;
    const TiXmlElement* root = document->FirstChildElement();
    if (!root)
        return false;

    const CAtlString source = ManifestAttribute(root, "orvelfolioset:filesource");
    if (!source.IsEmpty())
        fileSource = source;

    CStringList groupReferences;
    ReadManifestPageGroups(root, groupReferences, groupTitles);

    const TiXmlElement* resources = root->FirstChildElement("resources");
    size_t nextGroup = 0;
    for (const TiXmlElement* resource = resources ? resources->FirstChildElement() : nullptr; resource;
         resource = resource->NextSiblingElement()) {
        const CAtlString identifier = ManifestAttribute(resource, "identifier");
        if (nextGroup < groupReferences.GetCount() && groupReferences[nextGroup] == identifier) {
            boost::shared_ptr<CStringList> list(new CStringList());
            for (const TiXmlElement* child = resource->FirstChildElement(); child;
                 child = child->NextSiblingElement()) {
                const char* href = child->Attribute("href");
                if (!href)
                    continue;
                list->Add(Wide(href));
                if (const char* theme = child->Attribute("orvelfolioset:theme"))
                    pageThemes.SetAt(Wide(href), Wide(theme));
            }
            groupPages.Add(list);
            ++nextGroup;
            themes.Add(ManifestDependencyOf(resource));
        } else if (identifier.CompareNoCase(L"pages") == 0) {
            for (const TiXmlElement* child = resource->FirstChildElement(); child;
                 child = child->NextSiblingElement()) {
                // A dependency carries no href, so it is never taken for a page.
                if (const char* href = child->Attribute("href"))
                    pages.Add(Wide(href));
            }
            themes.Add(ManifestDependencyOf(resource));
        } else if (identifier.CompareNoCase(L"attachments") == 0) {
            for (const TiXmlElement* child = resource->FirstChildElement(); child;
                 child = child->NextSiblingElement()) {
                attachmentRefs.Add(ManifestAttribute(child, "href"));
                attachmentDescriptions.Add(ManifestAttribute(child, "orvelfolioset:description"));
            }
        }
    }
    return true;
}
