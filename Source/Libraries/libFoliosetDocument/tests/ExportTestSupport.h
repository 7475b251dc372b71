// Attachment lists for the export tests: named entries whose content, when
// given, is read from a file.
#pragma once

#include <string>
#include <vector>

#include "IAttachmentsModel.h"
#include "StreamFactory.h"
#include "orvelfileutils.h"

// An entry made from fixed values: its link and raw path are empty, and SaveToXML writes nothing
// yet reports success. Only the size and the stream depend on the content file.
class CNamedAttachment : public IPublicAttachmentInfo
{
public:
    CNamedAttachment(ATTACHMENT_TYPE kind, const CAtlString& name, const COrvelFilePath& content)
        : m_kind(kind), m_name(name), m_content(content)
    {
    }
    ATTACHMENT_TYPE GetAttachmentType() override { return m_kind; }
    CAtlString GetDisplayName() override { return m_name; }
    CAtlString GetHREF() override { return CAtlString(); }
    // The file is asked anew on each call, so the size follows later changes to it. An entry
    // without content reports 0 and no file is looked at.
    DWORD GetSize() override { return m_content.IsEmptyPath() ? 0 : m_content.GetFileSize(); }
    int32_t GetIcon() override { return 0; }
    CAtlString GetRawFilePath() override { return CAtlString(); }
    HRESULT SaveToXML(IORVELXMLWriter*, XSAVE) override { return S_OK; }
    CComPtr<IStream> GetStream() override { return CStreamFactory::CreateReadableStreamOnFile(m_content); }

private:
    ATTACHMENT_TYPE m_kind;
    CAtlString m_name;
    COrvelFilePath m_content;
};

class CListedAttachments : public IAttachmentsModel
{
public:
    // Leaving out content gives an empty path, which makes a named entry of size 0.
    void Add(ATTACHMENT_TYPE kind, const CAtlString& name, const COrvelFilePath& content = COrvelFilePath())
    {
        m_items.push_back(boost::shared_ptr<IPublicAttachmentInfo>(new CNamedAttachment(kind, name, content)));
    }
    void GetAttachmentIDs(CAtlArray<tagATTACHMENT_ID>& ids) override
    {
        // An id is the entry's position written in decimal, so three entries get "0", "1" and "2".
        // GetAttachmentInfo and GetFileStream turn that text back into the index.
        for (size_t i = 0; i < m_items.size(); ++i)
            ids.Add(CAtlString(std::to_wstring(i).c_str()));
    }
    // Text that is no number makes stoul throw, and a position past the end makes at() throw, so
    // an unknown id never comes back as a failed HRESULT.
    HRESULT GetAttachmentInfo(tagATTACHMENT_ID id, boost::shared_ptr<IPublicAttachmentInfo>* info) override
    {
        *info = m_items.at(std::stoul(std::wstring(id.GetString())));
        return S_OK;
    }
    CComPtr<IStream> GetFileStream(tagATTACHMENT_ID id) override
    {
        return m_items.at(std::stoul(std::wstring(id.GetString())))->GetStream();
    }
    tagATTACHMENT_ID FindFile(const CAtlString&, ATTACHMENT_TYPE) override { return tagATTACHMENT_ID(); }
    tagATTACHMENT_ID FindFile(const CAtlString&) override { return tagATTACHMENT_ID(); }
    bool HasOnlyShortcutAttachments() override { return false; }
    size_t GetNumberOfAttachments() override { return m_items.size(); }
    CAtlString GetAttachmentsFolder() override { return CAtlString(); }

private:
    // Entries are only appended, which keeps ids already handed out valid.
    std::vector<boost::shared_ptr<IPublicAttachmentInfo>> m_items;
};
