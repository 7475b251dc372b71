// Adding, deleting and restoring a document's attachments with the user's
// questions and the document events; loading them from the package
// manifest and writing them for the older single-file formats.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AttachmentsModel.h"
#include "IAttachmentsController.h"

class CFoliosetDocument;
class IORVELXMLWriter;

// One attachment entry of the package manifest.
struct SaveAttachment {
    CAtlString href;
    CAtlString description;
};

class CAttachmentsController : public IAttachmentsController
{
public:
    // Makes the model and hands it out through modelOut.
    CAttachmentsController(CFoliosetDocument* document, const COrvelDirectoryPath& workingFolder,
                           boost::shared_ptr<CAttachmentsModel>& modelOut);

    int AddThesePaths(CAtlArray<COrvelFilePath>& paths, bool asShortcuts) override;
    tagATTACHMENT_ID AddThisPath(const COrvelFilePath& path, bool alwaysCopy) override;
    tagATTACHMENT_ID AddURL(const CAtlString& name, const CAtlString& address) override;
    HRESULT DeleteAttachment(tagATTACHMENT_ID id) override;
    void RestoreAttachmentID(tagATTACHMENT_ID id) override;

    tagATTACHMENT_ID AddCopyOfFile(const COrvelFilePath& path, bool alwaysCopy);
    tagATTACHMENT_ID AddShortcutToFile(const COrvelFilePath& path);
    // Settles a duplicate of the name and kind with the user; true when the
    // addition may go on.
    bool WarnIfFileExists(const CAtlString& name, ATTACHMENT_TYPE kind);
    // Opening a document: no questions, no events.
    void LoadFromManifest(const COrvelDirectoryPath& attachmentsFolder, CAtlArray<SaveAttachment>& entries);
    // Pages brought in from another document: its shortcuts and links only.
    void MergeLinksOnlyFromManifest(CAtlArray<SaveAttachment>& entries);
    HRESULT SaveToXML(IORVELXMLWriter* writer, XSAVE mode);

private:
    void FireAdded(const tagATTACHMENT_ID& id, POINTER_ID pointer);
    COrvelFilePath PathOf(const CAtlString& relative) const;
    COrvelFilePath BackupOf(const tagATTACHMENT_ID& id, int generation) const;

    boost::shared_ptr<CAttachmentsModel> m_pModel;
    CFoliosetDocument* m_pDoc;
    int m_nFilesLeft;
    bool m_bOverwriteAll;
    bool m_bCancelAll;
    COrvelDirectoryPath m_WorkingFolder;
};
