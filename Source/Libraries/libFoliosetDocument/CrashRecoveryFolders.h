// The working folders that documents of an earlier run left behind, and
// reopening one of them as a document.
#pragma once

#include "AtlContainers.h"
#include "AtlString.h"
#include "orvelfileutils.h"

#include <boost/shared_ptr.hpp>

#include <functional>

class IDocumentParent;
class IFoliosetDocument;

// Appends the subfolders of base named "Folioset*" (in name order) that hold
// "imsmanifest.xml" and at least one ".svg" page file, and deletes every
// other such folder. A folder that a running program claims (the working
// folder of a living document) is neither listed nor touched; a link in a
// folder's place is removed itself, never followed.
void FindCrashRecoveryFolders(const COrvelDirectoryPath& base, CAtlArray<COrvelDirectoryPath>& list);

// Deletes every file and sub-folder inside the folder, depth first, without
// following links (a link goes itself); the folder stays. True when it is
// empty afterwards.
bool EmptyRecoveryFolder(const COrvelDirectoryPath& folder);

// A document over the unpacked recovery folder, marked as recovered; null
// when none could be made. The last three paths go to the document's
// constructor.
boost::shared_ptr<IFoliosetDocument> OpenCrashRecoveryDocument(const COrvelDirectoryPath& folder,
                                                               const CAtlString& name, IDocumentParent* parent,
                                                               const COrvelDirectoryPath& extraFolder,
                                                               const COrvelFilePath& videoPlayer,
                                                               const COrvelFilePath& videoPlayerSkin);

// The opener is LoadCrashRecoveryDocument until another is set; with an
// empty one no recovery folder can be opened and OpenCrashRecoveryDocument
// gives null.
typedef std::function<boost::shared_ptr<IFoliosetDocument>(
    const COrvelDirectoryPath&, const CAtlString&, IDocumentParent*, const COrvelDirectoryPath&,
    const COrvelFilePath&, const COrvelFilePath&)>
    CrashRecoveryDocumentOpener;
void SetCrashRecoveryDocumentOpener(CrashRecoveryDocumentOpener opener);
