// The capture tool's gallery-item package files: the manifest it writes for
// a captured object, and its reader of such a manifest. The package holds
// no 3D-object or web-content resources.
#pragma once

#include "GalleryItemFileHelper.h"

namespace capture {

class CGalleryItemFileHelper
{
public:
    // Copies the object's images, sounds and attachments into the
    // "images", "sounds" and "attachments" folders of the package folder,
    // and the folder of a Flash or video object (not of one inside a
    // group) below it, appending what it copies to the lists; a name
    // already in the package keeps its first file. Object XML names these
    // files, so only regular files inside the temporary-file folder or the
    // documents' working folders travel, and a movie's folder only when it
    // is a folder of its own there; others are neither copied nor listed.
    // E_FAIL for a Flash or video object without its movie interface;
    // S_OK otherwise, also for a null object.
    static HRESULT ExtractDependentFilesToFolder(IAnnotation4Base* object, const COrvelDirectoryPath& folder,
                                                 COrvelFilePathArray& images, COrvelFilePathArray& sounds,
                                                 COrvelFilePathArray& flashFiles, COrvelFilePathArray& videoFiles,
                                                 COrvelFilePathArray& attachments);
    // Saves the object as a gallery item file: its page file, preview and
    // "metadata.xml" as the main program writes them, its dependent files
    // and the manifest naming their copies in the forms above.
    // E_INVALIDARG for a null object; a failure when a step fails.
    static HRESULT SaveAnnotationToGalleryItemFile(IAnnotation4Base* object, const COrvelFilePath& file);
    // Relative references are made against the folder of the first page.
    // False when the file cannot be created, when there is no page, or
    // when a group identifier has no title or file list (or an attachment
    // no description): nothing is written then.
    static bool WriteManifestXml(const COrvelFilePath& manifest, const COrvelFilePathArray& pages,
                                 const COrvelFilePathArray& images, const COrvelFilePathArray& sounds,
                                 const CStringList& attachmentLinks, const CStringList& attachmentDescriptions,
                                 const COrvelFilePathArray& flashFiles, const COrvelFilePathArray& videoFiles,
                                 const COrvelFilePathArray& objectSideFiles, const COrvelFilePathArray& brushFiles,
                                 const CStringToStringMap& dependencies, const CStringToStringMap& themes,
                                 const CStringList& groupIds, const CStringList& groupTitles,
                                 const CFilePathArrayList& groupFiles);
    // Outputs are appended to. Group resources are found by their
    // identifier, in whatever order they come; their file lists and
    // dependencies follow the order of the groups, then the page list's
    // dependency. False when the file cannot be read or parsed or has no
    // root element.
    static bool ParseManifestXml(const COrvelFilePath& manifest, CStringList& pages, CStringList& attachmentLinks,
                                 CStringList& attachmentDescriptions, CStringList& groupTitles,
                                 CStringListList& groupFiles, CStringList& dependencies, CStringToStringMap& themes);
};

} // namespace capture
