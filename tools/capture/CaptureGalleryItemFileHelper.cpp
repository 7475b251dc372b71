/*
 * Checks the lists for a package manifest before handing them to the main library's writer, and
 * reads such a manifest back into flat lists. Reading takes two steps: the page groups give
 * references and titles, then each resource is matched to a group, the page list or the
 * attachments. Group results wait in slots indexed like the groups and are appended at the end.
 */
#include "CaptureGalleryItemFileHelper.h"

#include <boost/shared_ptr.hpp>
#include <tinyxml.h>
#include <vector>

#include "ManifestReading.h"
#include "XMLHelper.h"
#include "utf8utils.h"

namespace capture {

namespace {

// The files of a group resource; themes are keyed by the file reference.
boost::shared_ptr<CStringList> ReadGroupFiles(const TiXmlElement* resource, CStringToStringMap& themes)
{
    boost::shared_ptr<CStringList> files(new CStringList());
    for (const TiXmlElement* child = resource->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const char* href = child->Attribute("href");
        if (!href)
            continue;
        // One converted string serves as list entry and map key, so a theme can be looked up with
        // the file's own entry.
        const CAtlString reference = MakeWideStringFromUTF8String(CAtlStringA(href));
        files->Add(reference);
        if (child->Attribute("orvelfolioset:theme"))
            themes.SetAt(reference, ManifestAttribute(child, "orvelfolioset:theme"));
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
    // Nothing has been added to an output up to this check, so a false result leaves the caller's
    // lists as they were.
    if (!root)
        return false;

    CStringList groupReferences;
    ReadManifestPageGroups(root, groupReferences, groupTitles);

    // Found by identifier, so a group resource out of turn keeps its files.
    std::vector<boost::shared_ptr<CStringList>> foundFiles(groupReferences.GetCount());
    std::vector<CAtlString> foundDependencies(groupReferences.GetCount());
    CStringList pageDependencies;
    const TiXmlElement* resources = root->FirstChildElement("resources");
    // A manifest without a "resources" element skips the loop and still counts as read.
    for (const TiXmlElement* resource = resources ? resources->FirstChildElement() : nullptr; resource;
         resource = resource->NextSiblingElement()) {
        const CAtlString identifier = ManifestAttribute(resource, "identifier");
        size_t group = 0;
        // A filled slot is passed over, so groups sharing a reference take the matching resources
        // in turn: with two groups "g1", the first such resource goes to slot 0, the second to
        // slot 1, and a third matches no group.
        while (group < groupReferences.GetCount() &&
               (foundFiles[group] || groupReferences[group].Compare(identifier) != 0))
            ++group;
        // Groups are tried first and by exact case, so a group whose reference is "pages" takes
        // that resource before the page branch, which ignores case.
        if (group < groupReferences.GetCount()) {
            // Even a resource without files yields a non-null list, which is what marks the slot
            // as taken.
            foundFiles[group] = ReadGroupFiles(resource, themes);
            foundDependencies[group] = ManifestDependencyOf(resource);
        } else if (identifier.CompareNoCase(L"pages") == 0) {
            for (const TiXmlElement* child = resource->FirstChildElement(); child;
                 child = child->NextSiblingElement()) {
                if (child->Attribute("href"))
                    pages.Add(ManifestAttribute(child, "href"));
            }
            // Held back because the groups' dependencies must come first in the output.
            pageDependencies.Add(ManifestDependencyOf(resource));
        } else if (identifier.CompareNoCase(L"attachments") == 0) {
            for (const TiXmlElement* child = resource->FirstChildElement(); child;
                 child = child->NextSiblingElement()) {
                // Both lists grow by one for each child, so the links and descriptions added here
                // stay in step.
                attachmentLinks.Add(ManifestAttribute(child, "href"));
                attachmentDescriptions.Add(ManifestAttribute(child, "orvelfolioset:description"));
            }
        }
    }
    // With groups A and B and resources in the order B, pages, A, the dependencies come out as A,
    // B, pages. A group without a resource adds to neither list, which keeps the entries for
    // groupFiles and dependencies paired.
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
