/*
 * Opens documents from crash recovery folders, either as previews or as full recovered documents.
 * A preview gets a private copy of the folder, because a document empties its working folder as it
 * goes and the recovery data must outlast the preview. LoadCrashRecoveryDocument instead works in
 * the recovery folder itself and so has to move it out of the way when loading fails. Both ways
 * read the content through ProcessUnzippedFolder.
 */
#include "BinderPreviewDocument.h"

#include "CrashRecovery.h"
#include "DirectoryManipulator.h"

#include <cstdio>

CBinderPreviewDocument::CBinderPreviewDocument(const COrvelDirectoryPath& workingFolder,
                                               const COrvelDirectoryPath& extraFolder, const CAtlString& name,
                                               IDocumentParent* parent, const COrvelFilePath& videoPlayer,
                                               const COrvelFilePath& videoPlayerSkin, int zoom)
    : CFoliosetDocument(workingFolder, extraFolder, name, parent, videoPlayer, videoPlayerSkin, zoom),
      m_bPreview(false)
{
}

// Runs before the base class destructor, so the lock and the annotations are let go while the rest
// of the document still exists.
CBinderPreviewDocument::~CBinderPreviewDocument()
{
    ReleaseWriteLockOnFile();
    DisconnectAnnotations();
}

// The generation info selects the preview load; with null this loads like an ordinary document.
// Both ways end in LoadFolder and differ only in the info they pass.
HRESULT CBinderPreviewDocument::ProcessUnzippedFolder(const COrvelDirectoryPath& folder,
                                                      ILoadSaveProgressNotify* notify,
                                                      _PREVIEW_GENERATION_INFO* info)
{
    if (!info)
        return OriginalProcessUnzippedFolder(folder, notify);
    return LoadFolder(folder, notify, info, true);
}

HRESULT CBinderPreviewDocument::OriginalProcessUnzippedFolder(const COrvelDirectoryPath& folder,
                                                              ILoadSaveProgressNotify* notify)
{
    return LoadFolder(folder, notify, nullptr, true);
}

namespace {

// A private copy of the folder beside the recovery folders; empty when it
// cannot be made.
COrvelDirectoryPath CopyForPreview(const COrvelDirectoryPath& folder)
{
    const COrvelDirectoryPath copy = CreateUniqueWorkingFolder(GetCrashRecoveryBasePath(), L"FoliosetPreview");
    if (copy.IsEmptyPath())
        return copy;
    // A copy that fails partway is removed again, so no incomplete folder stays beside the
    // recovery folders. The empty path tells the caller there is nothing to open.
    if (FAILED(CDirectoryManipulator::RecursivelyCopyDirectory(folder, copy, false))) {
        CDirectoryManipulator::RemoveDirectoryAndContents(copy);
        return COrvelDirectoryPath();
    }
    return copy;
}

// Null means the copy could not be made. The new document has the copy as its working folder but
// has not read anything from it yet.
boost::shared_ptr<CBinderPreviewDocument> MakePreview(const COrvelDirectoryPath& folder, IDocumentParent* parent)
{
    const COrvelDirectoryPath copy = CopyForPreview(folder);
    if (copy.IsEmptyPath())
        return boost::shared_ptr<CBinderPreviewDocument>();
    return boost::shared_ptr<CBinderPreviewDocument>(new CBinderPreviewDocument(
        copy, COrvelDirectoryPath(), CAtlString(), parent, COrvelFilePath(), COrvelFilePath(), -1));
}

} // namespace

boost::shared_ptr<CBinderPreviewDocument> OpenCrashRecoveryBinderPreviewDocument(const COrvelFilePath&,
                                                                                 const COrvelDirectoryPath& folder,
                                                                                 IDocumentParent* parent,
                                                                                 _PREVIEW_GENERATION_INFO& info)
{
    // The result is null only when the copy fails. The outcome of the load is not passed on, so a
    // preview that comes back is no proof that its content was read.
    boost::shared_ptr<CBinderPreviewDocument> preview = MakePreview(folder, parent);
    if (!preview)
        return preview;
    // The preview flag is on only while the folder is read. The load gets the document's own
    // working directory, not the folder passed in, so it works on the copy.
    preview->SetPreview(true);
    preview->ProcessUnzippedFolder(preview->GetWorkingDirectory(), nullptr, &info);
    preview->SetPreview(false);
    return preview;
}

// Without generation info nothing is loaded: the caller gets a document over the copied folder and
// has to start the load itself.
boost::shared_ptr<CBinderPreviewDocument> OpenCrashRecoveryBinderPreviewDocument(const COrvelFilePath&,
                                                                                 const COrvelDirectoryPath& folder,
                                                                                 IDocumentParent* parent)
{
    return MakePreview(folder, parent);
}

boost::shared_ptr<CFoliosetDocument> LoadCrashRecoveryDocument(const COrvelDirectoryPath& recoveryFolder,
                                                               const CAtlString& name, IDocumentParent* parent,
                                                               const COrvelDirectoryPath& extraFolder,
                                                               const COrvelFilePath& videoPlayer,
                                                               const COrvelFilePath& videoPlayerSkin)
{
    // The recovery folder becomes the document's working folder, with no copy in between.
    boost::shared_ptr<CFoliosetDocument> document = CreateFoliosetDocument(
        recoveryFolder, extraFolder, name, parent, videoPlayer, videoPlayerSkin, -1);
    if (!document)
        return document;
    if (FAILED(document->ProcessUnzippedFolder(recoveryFolder, nullptr, nullptr))) {
        // The document empties its working folder as it goes; what could not
        // be read is kept for the caller, under a passing name meanwhile.
        CAtlStringA path = recoveryFolder.GetDirectoryPathStringA();
        // The trailing slash must go before the suffix is added: "/r/a/" becomes "/r/a" and then
        // "/r/a.unread". With the slash left on, the new name would lie inside the folder being
        // renamed.
        path.TrimRight("/");
        const CAtlStringA kept = path + ".unread";
        const bool moved = ::rename(path.GetString(), kept.GetString()) == 0;
        // The order matters: the document is destroyed while the folder bears the other name, so
        // its clearing up does not find the unread content. Only then does the folder get its old
        // name back.
        document.reset();
        if (moved)
            ::rename(kept.GetString(), path.GetString());
        // The pointer was reset above, so the caller receives null and still has the recovery
        // folder.
        return document;
    }
    // Set only after a successful load, so a document marked as recovered has had its folder read.
    document->SetRecovered(true);
    return document;
}
