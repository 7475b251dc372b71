#include "CrashRecoveryFolders.h"

#include "BinderPreviewDocument.h"
#include "DirectoryManipulator.h"
#include "IFoliosetDocument.h"

#include <utility>

namespace {

CrashRecoveryDocumentOpener& opener()
{
    static CrashRecoveryDocumentOpener current = &LoadCrashRecoveryDocument;
    return current;
}

bool holdsRecoverableDocument(const COrvelDirectoryPath& folder)
{
    if (!folder.CreateFilePath(L"imsmanifest.xml").FileExists())
        return false;
    COrvelFilePathArray pages;
    folder.FindFilesInDirectory(L"*.svg", pages);
    return pages.GetCount() > 1;
}

} // namespace

void FindCrashRecoveryFolders(const COrvelDirectoryPath& base, CAtlArray<COrvelDirectoryPath>& list)
{
    COrvelDirectoryPathArray found;
    base.ListSubDirectories(L"Folioset*", found, false);
    for (size_t i = 0; i < found.GetCount(); ++i) {
        if (holdsRecoverableDocument(found[i]))
            list.Add(found[i]);
        else
            CDirectoryManipulator::RemoveDirectoryAndContents(found[i]);
    }
}

boost::shared_ptr<IFoliosetDocument> OpenCrashRecoveryDocument(const COrvelDirectoryPath& folder,
                                                               const CAtlString& name, IDocumentParent* parent,
                                                               const COrvelDirectoryPath& extraFolder,
                                                               const COrvelFilePath& videoPlayer,
                                                               const COrvelFilePath& videoPlayerSkin)
{
    const CrashRecoveryDocumentOpener open = opener();
    if (!open)
        return boost::shared_ptr<IFoliosetDocument>();
    return open(folder, name, parent, extraFolder, videoPlayer, videoPlayerSkin);
}

void SetCrashRecoveryDocumentOpener(CrashRecoveryDocumentOpener newOpener)
{
    opener() = std::move(newOpener);
}
