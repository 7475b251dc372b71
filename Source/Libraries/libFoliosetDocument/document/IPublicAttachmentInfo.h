// One attachment of a document as the rest of the program sees it.
#pragma once

#include "AnnotationTypes.h"
#include "AtlString.h"
#include "ComPtr.h"
#include "WinTypes.h"

class IORVELXMLWriter;
class IStream;

// The kind of an attachment.
enum ATTACHMENT_TYPE : int32_t {
    ATTACHMENT_FILE = 0,     // a copy of a file, kept in the document
    ATTACHMENT_SHORTCUT = 1, // a shortcut to a file elsewhere
    ATTACHMENT_URL = 2,      // a web link
};

class IPublicAttachmentInfo
{
public:
    virtual ~IPublicAttachmentInfo() {}

    virtual ATTACHMENT_TYPE GetAttachmentType() = 0;
    virtual CAtlString GetDisplayName() = 0;
    // Copy: the copy's full path; shortcut: the target; link: the address.
    virtual CAtlString GetHREF() = 0;
    virtual DWORD GetSize() = 0;
    virtual int32_t GetIcon() = 0;
    // The attachment's own file in the attachments folder.
    virtual CAtlString GetRawFilePath() = 0;
    // One "att" element of the older single-file document formats.
    virtual HRESULT SaveToXML(IORVELXMLWriter* writer, XSAVE mode) = 0;
    // A readable stream on the attachment's own file; null when it cannot
    // be opened.
    virtual CComPtr<IStream> GetStream() = 0;
};
