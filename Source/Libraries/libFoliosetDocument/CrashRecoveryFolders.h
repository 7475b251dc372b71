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

// Lists the subfolders of base named "Folioset*" that hold "imsmanifest.xml"
// and more than one ".svg" file; every other such folder is removed from
// disk and not listed.
void FindCrashRecoveryFolders(const COrvelDirectoryPath& base, CAtlArray<COrvelDirectoryPath>& list);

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
