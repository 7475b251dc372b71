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

// The file in a working folder that says the folder holds nothing its
// lesson's file does not (the lesson was saved, opened or made new and not
// changed since): such a folder is not worth offering after a crash.
extern const wchar_t kUnchangedMarkName[];
// The file in a working folder that says its lesson was open read-only (a
// second program's copy of a lesson another one writes, or a lesson opened
// only in part): its work is offered after the work of the programs that
// could save theirs.
extern const wchar_t kReadOnlyCopyMarkName[];

// Appends the subfolders of base named "Folioset*" that hold
// "imsmanifest.xml" and at least one ".svg" page file and no unchanged
// mark, the one written last first (by the newest file directly in it),
// those of read-only copies after all others, and deletes every other such
// folder. A folder that a running program claims (the working
// folder of a living document) is neither listed nor touched; a link in a
// folder's place is removed itself, never followed.
void FindCrashRecoveryFolders(const COrvelDirectoryPath& base, CAtlArray<COrvelDirectoryPath>& list);

// Moves the documents' folders that an earlier version left below "from"
// (a folder no longer scanned) into "to", each under a free "Folioset*"
// name, so that the next scan offers them once. A folder a running program
// claims stays where it is.
void MoveRecoveryFolders(const COrvelDirectoryPath& from, const COrvelDirectoryPath& to);

// Deletes every file and sub-folder inside the folder, depth first, without
// following links (a link goes itself); the folder stays. True when it is
// empty afterwards.
bool EmptyRecoveryFolder(const COrvelDirectoryPath& folder);

// Copies the plain files directly in the folder (the page files, the
// manifest and the metadata; not the object folders, not links) into the
// target folder, which is made. True when every one was copied.
bool CopyRecoveryFiles(const COrvelDirectoryPath& folder, const COrvelDirectoryPath& target);

// Takes the folder out of the start-up scan, so that a document that cannot
// be recovered is neither offered again at every start nor deleted: it is
// moved (or, with keepOriginal, copied) into "FoliosetCrashRecovery set
// aside" beside the base folder, under a free name. When asFound is given,
// its files (a CopyRecoveryFiles copy made before the folder was opened)
// replace the plain files of the set-aside folder, as opening rewrites
// them. Answers the folder it has there; empty when it could not be set
// aside.
COrvelDirectoryPath SetAsideRecoveryFolder(const COrvelDirectoryPath& folder, bool keepOriginal,
                                           const COrvelDirectoryPath& asFound = COrvelDirectoryPath());

// A document over the unpacked recovery folder, marked as recovered; null
// when none could be made. A folder whose lesson could not be read at all
// is left as it was, for the caller to set aside. The last three paths go to the document's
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
