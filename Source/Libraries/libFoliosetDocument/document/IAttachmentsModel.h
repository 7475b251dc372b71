// The document's attachments, in order of addition, with their queries.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "DocumentTypes.h"
#include "IPublicAttachmentInfo.h"

class IAttachmentsModel
{
public:
    virtual ~IAttachmentsModel() {}

    virtual void GetAttachmentIDs(CAtlArray<tagATTACHMENT_ID>& ids) = 0;
    // S_OK and the attachment, or E_FAIL and null.
    virtual HRESULT GetAttachmentInfo(tagATTACHMENT_ID id, boost::shared_ptr<IPublicAttachmentInfo>* info) = 0;
    virtual CComPtr<IStream> GetFileStream(tagATTACHMENT_ID id) = 0;
    // The first listed attachment of that display name (any case) and kind.
    virtual tagATTACHMENT_ID FindFile(const CAtlString& name, ATTACHMENT_TYPE kind) = 0;
    virtual tagATTACHMENT_ID FindFile(const CAtlString& name) = 0;
    virtual bool HasOnlyShortcutAttachments() = 0;
    virtual size_t GetNumberOfAttachments() = 0;
    virtual CAtlString GetAttachmentsFolder() = 0;
};
