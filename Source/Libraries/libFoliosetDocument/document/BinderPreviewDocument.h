// A light document that shows a crash-recovery folder as a preview: pages,
// groups and themes only, read from a copy of the folder so that the
// folder stays for a later recovery.
#pragma once

#include "FoliosetDocument.h"
#include "PreviewGenerationInfo.h"

class CBinderPreviewDocument : public CFoliosetDocument
{
public:
    CBinderPreviewDocument(const COrvelDirectoryPath& workingFolder, const COrvelDirectoryPath& extraFolder,
                           const CAtlString& name, IDocumentParent* parent, const COrvelFilePath& videoPlayer,
                           const COrvelFilePath& videoPlayerSkin, int zoom);
    ~CBinderPreviewDocument() override;

    // Without a record the manifest (or the folder's page files) decides.
    HRESULT ProcessUnzippedFolder(const COrvelDirectoryPath& folder, ILoadSaveProgressNotify* notify,
                                  _PREVIEW_GENERATION_INFO* info);
    HRESULT OriginalProcessUnzippedFolder(const COrvelDirectoryPath& folder, ILoadSaveProgressNotify* notify);

    void SetPreview(bool preview) { m_bPreview = preview; }
    bool IsPreview() const { return m_bPreview; }

private:
    bool m_bPreview;
};

// A document over the recovery folder, loaded in place; a folder that loads
// only in part still gives a document.
boost::shared_ptr<CFoliosetDocument> LoadCrashRecoveryDocument(const COrvelDirectoryPath& recoveryFolder,
                                                               const CAtlString& name, IDocumentParent* parent,
                                                               const COrvelDirectoryPath& extraFolder,
                                                               const COrvelFilePath& videoPlayer,
                                                               const COrvelFilePath& videoPlayerSkin);
// A preview of the folder as the record describes it. The preview works in
// a copy of the folder, which it removes when it goes.
boost::shared_ptr<CBinderPreviewDocument> OpenCrashRecoveryBinderPreviewDocument(const COrvelFilePath& ignoredPath,
                                                                                 const COrvelDirectoryPath& folder,
                                                                                 IDocumentParent* parent,
                                                                                 _PREVIEW_GENERATION_INFO& info);
// The same, not loaded.
boost::shared_ptr<CBinderPreviewDocument> OpenCrashRecoveryBinderPreviewDocument(const COrvelFilePath& ignoredPath,
                                                                                 const COrvelDirectoryPath& folder,
                                                                                 IDocumentParent* parent);
