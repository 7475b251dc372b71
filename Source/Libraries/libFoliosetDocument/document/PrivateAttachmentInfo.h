// One attachment: its kind, display name, reference and its own file in
// the attachments folder (the copy, a ".lnk" or a ".url" file).
#pragma once

#include "DocumentTypes.h"
#include "IPublicAttachmentInfo.h"
#include "orvelfileutils.h"

class CPrivateAttachmentInfo : public IPublicAttachmentInfo
{
public:
    CPrivateAttachmentInfo(ATTACHMENT_TYPE kind, const CAtlString& name, const COrvelFilePath& file);

    ATTACHMENT_TYPE GetAttachmentType() override { return m_Type; }
    CAtlString GetDisplayName() override { return m_strDisplayName; }
    CAtlString GetHREF() override { return m_strHref; }
    DWORD GetSize() override { return m_nSize; }
    int32_t GetIcon() override { return m_nIcon; }
    CAtlString GetRawFilePath() override { return m_RawFilePath.GetFilePathString(); }
    HRESULT SaveToXML(IORVELXMLWriter* writer, XSAVE mode) override;
    CComPtr<IStream> GetStream() override;

    // "attachments/" and the name of the attachment's own file.
    tagATTACHMENT_ID GetAttachmentID() const;
    // Icons are not shown on this platform.
    void SetupIcon(const COrvelFilePath&, bool) {}

    void InitializeFileAttachment(const CAtlString& name, const COrvelFilePath& file);
    void InitializeShortcutAttachment(const CAtlString& name, const COrvelFilePath& file);
    void InitializeURLAttachment(const CAtlString& name, const COrvelFilePath& file);

    static HRESULT SaveAttachmentItemToXML(IORVELXMLWriter* writer, ATTACHMENT_TYPE kind, const CAtlString& href,
                                           const CAtlString& displayName, const COrvelFilePath& rawFile,
                                           XSAVE mode);

private:
    ATTACHMENT_TYPE m_Type;
    CAtlString m_strDisplayName;
    CAtlString m_strHref;
    DWORD m_nSize;
    int32_t m_nIcon;
    COrvelFilePath m_RawFilePath;
};
