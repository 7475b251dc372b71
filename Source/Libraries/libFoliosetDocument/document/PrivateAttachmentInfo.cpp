/*
 * Describes one attachment from its kind, its name and its own file, and writes it as an "att"
 * element. The constructor picks one of three initialisers, which differ in where the reference
 * comes from: the file's own path, a resolved shortcut or a resolved web link. SaveToXML passes
 * the stored fields to a static writer, which can also be called without an object.
 */
#include "PrivateAttachmentInfo.h"

#include <ctime>

#include "FileManipulator.h"
#include "StreamFactory.h"
#include "createorvelxmlwriter.h"

CPrivateAttachmentInfo::CPrivateAttachmentInfo(ATTACHMENT_TYPE kind, const CAtlString& name,
                                               const COrvelFilePath& file)
    : m_Type(kind), m_nSize(0), m_nIcon(0)
{
    switch (kind) {
    case ATTACHMENT_FILE:
        InitializeFileAttachment(name, file);
        break;
    case ATTACHMENT_SHORTCUT:
        InitializeShortcutAttachment(name, file);
        break;
    case ATTACHMENT_URL:
        InitializeURLAttachment(name, file);
        break;
    }
}

void CPrivateAttachmentInfo::InitializeFileAttachment(const CAtlString& name, const COrvelFilePath& file)
{
    m_Type = ATTACHMENT_FILE;
    m_strDisplayName = name;
    m_strHref = file.GetFilePathString();
    m_RawFilePath = file;
    // Only a copied file reports a size; the two link kinds report 0.
    m_nSize = file.GetFileSize();
}

void CPrivateAttachmentInfo::InitializeShortcutAttachment(const CAtlString& name, const COrvelFilePath& file)
{
    m_Type = ATTACHMENT_SHORTCUT;
    m_strDisplayName = name;
    m_RawFilePath = file;
    // The target is read once, here; a later change to the shortcut file does not reach m_strHref.
    m_strHref = CFileManipulator::ResolveShortcut(file).GetFilePathString();
    m_nSize = 0;
}

void CPrivateAttachmentInfo::InitializeURLAttachment(const CAtlString& name, const COrvelFilePath& file)
{
    m_Type = ATTACHMENT_URL;
    m_strDisplayName = name;
    m_RawFilePath = file;
    m_strHref = CFileManipulator::ResolveURLShortcut(file);
    m_nSize = 0;
}

tagATTACHMENT_ID CPrivateAttachmentInfo::GetAttachmentID() const
{
    // Built from the file's name alone, so a file "/tmp/x/a.lnk" gives "attachments/a.lnk".
    return CAtlString(L"attachments/") + m_RawFilePath.GetFileName();
}

CComPtr<IStream> CPrivateAttachmentInfo::GetStream()
{
    return CStreamFactory::CreateReadableStreamOnFile(m_RawFilePath);
}

HRESULT CPrivateAttachmentInfo::SaveToXML(IORVELXMLWriter* writer, XSAVE mode)
{
    return SaveAttachmentItemToXML(writer, m_Type, m_strHref, m_strDisplayName, m_RawFilePath, mode);
}

HRESULT CPrivateAttachmentInfo::SaveAttachmentItemToXML(IORVELXMLWriter* writer, ATTACHMENT_TYPE kind,
                                                        const CAtlString& href, const CAtlString& displayName,
                                                        const COrvelFilePath& rawFile, XSAVE mode)
{
    writer->startElement("att");
    CAtlString name;
    if (kind == ATTACHMENT_SHORTCUT)
        name.Format(L"SHORTCUT:%s", href.GetString());
    else if (kind == ATTACHMENT_URL)
        name.Format(L"URL:%s", href.GetString());
    else
        name = displayName;
    writer->WriteTextAttributeW("Name", name.GetString());
    if (!displayName.IsEmpty())
        writer->WriteTextAttributeW("Description", displayName.GetString());
    if (mode == 2) {
        std::time_t now = std::time(nullptr);
        std::tm local;
        localtime_r(&now, &local);
        char date[64];
        // The local time is written without leading zeros, so five past nine on 3 March 2020 gives
        // "2020-3-3T9:5:0".
        std::snprintf(date, sizeof(date), "%d-%d-%dT%d:%d:%d", local.tm_year + 1900, local.tm_mon + 1,
                      local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
        writer->WriteTextAttribute("date", date);
    }
    // Links carry no content; their reference is already in "Name".
    if (kind == ATTACHMENT_FILE) {
        // Mode 3 writes just the path of the file, so its reader needs that file still in place;
        // the other modes embed the bytes as base64.
        if (mode == 3) {
            writer->WriteTextAttributeW("cachedfile", rawFile.GetFilePathString().GetString());
        } else {
            unsigned char* bytes = nullptr;
            unsigned long count = CFileManipulator::ReadFileIntoBuffer(rawFile, bytes);
            writer->WriteBase64Attribute("data", bytes, static_cast<unsigned>(count));
            // The buffer filled by ReadFileIntoBuffer belongs to this function and is freed once
            // written; deleting a null pointer does nothing.
            delete[] bytes;
        }
    }
    writer->endElement("att");
    return S_OK;
}
