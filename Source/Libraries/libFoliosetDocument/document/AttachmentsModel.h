// The ordered list of a document's attachment ids over the attachments
// folder. Deleting takes an id off the list; the attachment itself stays
// known so that it can be restored.
#pragma once

#include "AttachmentFileManager.h"
#include "IAttachmentsModel.h"

class IFoliosetDocument;

class CAttachmentsModel : public IAttachmentsModel
{
public:
    // The document, when there is one, hears every change of the list.
    explicit CAttachmentsModel(const COrvelDirectoryPath& workingFolder, IFoliosetDocument* document = nullptr);

    void GetAttachmentIDs(CAtlArray<tagATTACHMENT_ID>& ids) override;
    HRESULT GetAttachmentInfo(tagATTACHMENT_ID id, boost::shared_ptr<IPublicAttachmentInfo>* info) override;
    CComPtr<IStream> GetFileStream(tagATTACHMENT_ID id) override;
    tagATTACHMENT_ID FindFile(const CAtlString& name, ATTACHMENT_TYPE kind) override;
    tagATTACHMENT_ID FindFile(const CAtlString& name) override;
    bool HasOnlyShortcutAttachments() override;
    size_t GetNumberOfAttachments() override;
    CAtlString GetAttachmentsFolder() override;

    // Kind 0 copies the file at pathOrAddress, kind 1 makes a shortcut to it,
    // kind 2 a link to the address; the id, or empty on failure.
    tagATTACHMENT_ID Add(ATTACHMENT_TYPE kind, const CAtlString& name, const CAtlString& pathOrAddress);
    // Empty when the file does not exist.
    tagATTACHMENT_ID AddFileFromManifest(const COrvelFilePath& file, const CAtlString& name);
    HRESULT RestoreAttachmentID(tagATTACHMENT_ID id);
    // Takes the first entry equal to the id (exact case) off the list;
    // E_INVALIDARG when the list does not hold it.
    HRESULT DeleteAttachment(tagATTACHMENT_ID id);
    // The id of a listed copy of that file name holding the same bytes.
    tagATTACHMENT_ID AlreadyHaveIdenticalFile(const COrvelFilePath& path);

private:
    tagATTACHMENT_ID Find(const CAtlString& name, const ATTACHMENT_TYPE* kind);
    // The id joins the list, which the manifest lists.
    void List(const tagATTACHMENT_ID& id);
    void Changed();

    boost::shared_ptr<CAttachmentFileManager> m_pFileManager;
    CAtlArray<tagATTACHMENT_ID> m_AttachmentIds;
    IFoliosetDocument* m_pDocument;
};
