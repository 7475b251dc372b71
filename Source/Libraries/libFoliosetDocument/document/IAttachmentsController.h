// The user's operations on a document's attachments.
#pragma once

#include "AtlContainers.h"
#include "DocumentTypes.h"
#include "orvelfileutils.h"

class IAttachmentsController
{
public:
    virtual ~IAttachmentsController() {}

    // Adds each path as a copy, or as a shortcut; answers the number of paths.
    virtual int AddThesePaths(CAtlArray<COrvelFilePath>& paths, bool asShortcuts) = 0;
    // Adds a copy of the file; the id, or empty when nothing was added.
    virtual tagATTACHMENT_ID AddThisPath(const COrvelFilePath& path, bool alwaysCopy) = 0;
    virtual tagATTACHMENT_ID AddURL(const CAtlString& name, const CAtlString& address) = 0;
    // Keeps the file aside so that the attachment can be restored.
    virtual HRESULT DeleteAttachment(tagATTACHMENT_ID id) = 0;
    virtual void RestoreAttachmentID(tagATTACHMENT_ID id) = 0;
};
