// The attachments folder of a document's working folder and every
// attachment ever made in it, by id. It writes the attachments' own files:
// copies, ".lnk" shortcuts and ".url" links. The folder goes with the
// working folder.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "PrivateAttachmentInfo.h"

class CAttachmentFileManager
{
public:
    explicit CAttachmentFileManager(const COrvelDirectoryPath& workingFolder);
    virtual ~CAttachmentFileManager();

    CAttachmentFileManager(const CAttachmentFileManager&) = delete;
    CAttachmentFileManager& operator=(const CAttachmentFileManager&) = delete;

    // Each answers the new attachment's id, or an empty id on failure.
    tagATTACHMENT_ID AddFile(const CAtlString& name, const COrvelFilePath& source);
    tagATTACHMENT_ID AddShortCut(const CAtlString& name, const COrvelFilePath& target);
    tagATTACHMENT_ID AddUrl(const CAtlString& name, const CAtlString& address);
    // Records a copy that already lies in the folder.
    tagATTACHMENT_ID AddFileFromManifest(const COrvelFilePath& file, const CAtlString& name);

    // Ids are compared without regard to case; null when unknown.
    boost::shared_ptr<CPrivateAttachmentInfo> GetAt(const tagATTACHMENT_ID& id) const;
    const COrvelDirectoryPath& GetAttachmentsFolder() const { return m_AttachmentsFolder; }

private:
    tagATTACHMENT_ID Store(ATTACHMENT_TYPE kind, const CAtlString& name, const COrvelFilePath& file);
    // The first free name of "<stem>(n)<tail>" from the raised counter on.
    COrvelFilePath FreeNumberedPath(const CAtlString& stem, const CAtlString& tail);

    CAtlMap<CAtlString, boost::shared_ptr<CPrivateAttachmentInfo>> m_Attachments;
    COrvelDirectoryPath m_AttachmentsFolder;
    int m_nNameCounter;
};
