#include "CaptureGalleryItemFileHelper.h"

#include <boost/shared_ptr.hpp>
#include <tinyxml.h>
#include <vector>

#include "XMLHelper.h"
#include "utf8utils.h"

namespace capture {

namespace {

CAtlString AttributeOf(const TiXmlElement* element, const char* name)
{
    const char* value = element->Attribute(name);
    return value ? MakeWideStringFromUTF8String(CAtlStringA(value)) : CAtlString();
}

CAtlString DependencyOf(const TiXmlElement* resource)
{
    const TiXmlElement* dependency = resource->FirstChildElement("dependency");
    return dependency ? AttributeOf(dependency, "identifierref") : CAtlString();
}

void ReadGroupItems(const TiXmlElement* root, CStringList& groupReferences, CStringList& groupTitles)
{
    const TiXmlElement* organizations = root->FirstChildElement("organizations");
    if (!organizations)
        return;
    for (const TiXmlElement* organization = organizations->FirstChildElement(); organization;
         organization = organization->NextSiblingElement()) {
        if (AttributeOf(organization, "id").CompareNoCase(L"pagegroups") != 0)
            continue;
        for (const TiXmlElement* item = organization->FirstChildElement(); item;
             item = item->NextSiblingElement()) {
            groupReferences.Add(AttributeOf(item, "identifierref"));
            const TiXmlElement* title = item->FirstChildElement("title");
            const char* text = title ? title->GetText() : nullptr;
            groupTitles.Add(text ? MakeWideStringFromUTF8String(CAtlStringA(text)) : CAtlString());
        }
    }
}

// The files of a group resource; themes are keyed by the file reference.
boost::shared_ptr<CStringList> ReadGroupFiles(const TiXmlElement* resource, CStringToStringMap& themes)
{
    boost::shared_ptr<CStringList> files(new CStringList());
    for (const TiXmlElement* child = resource->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const char* href = child->Attribute("href");
        if (!href)
            continue;
        const CAtlString reference = MakeWideStringFromUTF8String(CAtlStringA(href));
        files->Add(reference);
        if (child->Attribute("orvelfolioset:theme"))
            themes.SetAt(reference, AttributeOf(child, "orvelfolioset:theme"));
    }
    return files;
}

} // namespace

bool CGalleryItemFileHelper::WriteManifestXml(
    const COrvelFilePath& manifest, const COrvelFilePathArray& pages, const COrvelFilePathArray& images,
    const COrvelFilePathArray& sounds, const CStringList& attachmentLinks, const CStringList& attachmentDescriptions,
    const COrvelFilePathArray& flashFiles, const COrvelFilePathArray& videoFiles,
    const COrvelFilePathArray& objectSideFiles, const COrvelFilePathArray& brushFiles,
    const CStringToStringMap& dependencies, const CStringToStringMap& themes, const CStringList& groupIds,
    const CStringList& groupTitles, const CFilePathArrayList& groupFiles)
{
    // Lists indexed together must be long enough: a short one would read
    // past its end and take the capture tool down.
    if (pages.GetCount() == 0 || groupTitles.GetCount() < groupIds.GetCount() ||
        groupFiles.GetCount() < groupIds.GetCount() || attachmentDescriptions.GetCount() < attachmentLinks.GetCount())
        return false;
    // The captured package carries no 3D-object or web-content files, so
    // those resources are left out.
    const COrvelFilePathArray none;
    return ::CGalleryItemFileHelper::WriteManifestXml(manifest, pages, images, sounds, attachmentLinks,
                                                      attachmentDescriptions, flashFiles, videoFiles,
                                                      objectSideFiles, brushFiles, none, none, dependencies,
                                                      themes, groupIds, groupTitles, groupFiles);
}

bool CGalleryItemFileHelper::ParseManifestXml(const COrvelFilePath& manifest, CStringList& pages,
                                              CStringList& attachmentLinks, CStringList& attachmentDescriptions,
                                              CStringList& groupTitles, CStringListList& groupFiles,
                                              CStringList& dependencies, CStringToStringMap& themes)
{
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
    if (FAILED(TiXmlHelper::InitializeTiXmlDocumentFromFile(document, manifest)))
        return false;
    const TiXmlElement* root = document->FirstChildElement();
    if (!root)
        return false;

    CStringList groupReferences;
    ReadGroupItems(root, groupReferences, groupTitles);

    // Found by identifier, so a group resource out of turn keeps its files.
    std::vector<boost::shared_ptr<CStringList>> foundFiles(groupReferences.GetCount());
    std::vector<CAtlString> foundDependencies(groupReferences.GetCount());
    CStringList pageDependencies;
    const TiXmlElement* resources = root->FirstChildElement("resources");
    for (const TiXmlElement* resource = resources ? resources->FirstChildElement() : nullptr; resource;
         resource = resource->NextSiblingElement()) {
        const CAtlString identifier = AttributeOf(resource, "identifier");
        size_t group = 0;
        while (group < groupReferences.GetCount() &&
               (foundFiles[group] || groupReferences[group].Compare(identifier) != 0))
            ++group;
        if (group < groupReferences.GetCount()) {
            foundFiles[group] = ReadGroupFiles(resource, themes);
            foundDependencies[group] = DependencyOf(resource);
        } else if (identifier.CompareNoCase(L"pages") == 0) {
            for (const TiXmlElement* child = resource->FirstChildElement(); child;
                 child = child->NextSiblingElement()) {
                if (child->Attribute("href"))
                    pages.Add(AttributeOf(child, "href"));
            }
            pageDependencies.Add(DependencyOf(resource));
        } else if (identifier.CompareNoCase(L"attachments") == 0) {
            for (const TiXmlElement* child = resource->FirstChildElement(); child;
                 child = child->NextSiblingElement()) {
                attachmentLinks.Add(AttributeOf(child, "href"));
                attachmentDescriptions.Add(AttributeOf(child, "orvelfolioset:description"));
            }
        }
    }
    for (size_t group = 0; group < foundFiles.size(); ++group) {
        if (!foundFiles[group])
            continue;
        groupFiles.Add(foundFiles[group]);
        dependencies.Add(foundDependencies[group]);
    }
    for (size_t i = 0; i < pageDependencies.GetCount(); ++i)
        dependencies.Add(pageDependencies[i]);
    return true;
}

} // namespace capture
