// The capture tool's gallery-item package files: the manifest it writes for
// a captured object, and its reader of such a manifest. The package holds
// no 3D-object or web-content resources.
#pragma once

#include "GalleryItemFileHelper.h"

namespace capture {

class CGalleryItemFileHelper
{
public:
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
