/*
 * Keeps the list of attachment ids that count as present and passes the making of files to the
 * file manager. An attachment is made there first and its id is then listed, which also notifies
 * the document. Deleting only unlists the id, so the manager can still answer for it and a restore
 * needs no more than listing it again. Searches by name walk the list and so pass over deleted
 * attachments, while lookups by id ask the manager directly.
 */
#include "AttachmentsModel.h"

#include <cstring>

#include "FileManipulator.h"
#include "IFoliosetDocument.h"
#include "IStream.h"

namespace {

// Reads both files whole into buffers that are freed here. With a count of zero memcmp is not
// called, since the pointers may still be null then.
bool SameBytes(const COrvelFilePath& a, const COrvelFilePath& b)
{
    unsigned char* left = nullptr;
    unsigned char* right = nullptr;
    unsigned long leftCount = CFileManipulator::ReadFileIntoBuffer(a, left);
    unsigned long rightCount = CFileManipulator::ReadFileIntoBuffer(b, right);
    bool same = leftCount == rightCount && (leftCount == 0 || std::memcmp(left, right, leftCount) == 0);
    delete[] left;
    delete[] right;
    return same;
}

} // namespace

CAttachmentsModel::CAttachmentsModel(const COrvelDirectoryPath& workingFolder, IFoliosetDocument* document)
    : m_pFileManager(new CAttachmentFileManager(workingFolder)), m_pDocument(document)
{
}

// Appends without looking for the id first, so listing one twice gives two entries.
void CAttachmentsModel::List(const tagATTACHMENT_ID& id)
{
    m_AttachmentIds.Add(id);
    Changed();
}

void CAttachmentsModel::Changed()
{
    if (m_pDocument != nullptr)
        m_pDocument->LessonListingChanged();
}

tagATTACHMENT_ID CAttachmentsModel::Add(ATTACHMENT_TYPE kind, const CAtlString& name,
                                        const CAtlString& pathOrAddress)
{
    tagATTACHMENT_ID id;
    switch (kind) {
    case ATTACHMENT_FILE:
        id = m_pFileManager->AddFile(name, COrvelFilePath(pathOrAddress));
        break;
    case ATTACHMENT_SHORTCUT:
        id = m_pFileManager->AddShortCut(name, COrvelFilePath(pathOrAddress));
        break;
    case ATTACHMENT_URL:
        id = m_pFileManager->AddUrl(name, pathOrAddress);
        break;
    default:
        break;
    }
    // A failed addition or an unknown kind leaves the id empty; the list stays as it was and the
    // document is not notified.
    if (!id.IsEmpty())
        List(id);
    return id;
}

tagATTACHMENT_ID CAttachmentsModel::AddFileFromManifest(const COrvelFilePath& file, const CAtlString& name)
{
    if (!file.FileExists())
        return tagATTACHMENT_ID();
    tagATTACHMENT_ID id = m_pFileManager->AddFileFromManifest(file, name);
    List(id);
    return id;
}

// The id goes to the end of the list, not back to its old place: deleting and restoring "a" in "a,
// b" gives "b, a".
HRESULT CAttachmentsModel::RestoreAttachmentID(tagATTACHMENT_ID id)
{
    List(id);
    return S_OK;
}

HRESULT CAttachmentsModel::DeleteAttachment(tagATTACHMENT_ID id)
{
    for (size_t i = 0; i < m_AttachmentIds.GetCount(); ++i) {
        if (m_AttachmentIds[i] == id) {
            // Removal shifts the later entries down, so the loop must not go on with the same
            // index; it returns at once.
            m_AttachmentIds.RemoveAt(i);
            Changed();
            return S_OK;
        }
    }
    return E_INVALIDARG;
}

// The caller gets a copy of the list and may add or delete attachments while walking it.
void CAttachmentsModel::GetAttachmentIDs(CAtlArray<tagATTACHMENT_ID>& ids)
{
    ids.RemoveAll();
    for (size_t i = 0; i < m_AttachmentIds.GetCount(); ++i)
        ids.Add(m_AttachmentIds[i]);
}

// Deleted attachments are found too, because the list is not consulted. The info pointer may be
// null when only the result matters; for an unknown id it is set to an empty pointer.
HRESULT CAttachmentsModel::GetAttachmentInfo(tagATTACHMENT_ID id, boost::shared_ptr<IPublicAttachmentInfo>* info)
{
    boost::shared_ptr<CPrivateAttachmentInfo> found = m_pFileManager->GetAt(id);
    if (info)
        *info = found;
    return found ? S_OK : E_FAIL;
}

CComPtr<IStream> CAttachmentsModel::GetFileStream(tagATTACHMENT_ID id)
{
    boost::shared_ptr<CPrivateAttachmentInfo> found = m_pFileManager->GetAt(id);
    return found ? found->GetStream() : CComPtr<IStream>();
}

// A null kind matches every kind. Names are compared without regard to case, and the earliest
// listed match wins.
tagATTACHMENT_ID CAttachmentsModel::Find(const CAtlString& name, const ATTACHMENT_TYPE* kind)
{
    for (size_t i = 0; i < m_AttachmentIds.GetCount(); ++i) {
        boost::shared_ptr<CPrivateAttachmentInfo> info = m_pFileManager->GetAt(m_AttachmentIds[i]);
        if (info && info->GetDisplayName().CompareNoCase(name) == 0 &&
            (!kind || info->GetAttachmentType() == *kind))
            return m_AttachmentIds[i];
    }
    return tagATTACHMENT_ID();
}

tagATTACHMENT_ID CAttachmentsModel::FindFile(const CAtlString& name, ATTACHMENT_TYPE kind)
{
    return Find(name, &kind);
}

tagATTACHMENT_ID CAttachmentsModel::FindFile(const CAtlString& name)
{
    return Find(name, nullptr);
}

// An empty list answers true. A link counts as something other than a shortcut, so a single one
// makes the answer false.
bool CAttachmentsModel::HasOnlyShortcutAttachments()
{
    for (size_t i = 0; i < m_AttachmentIds.GetCount(); ++i) {
        boost::shared_ptr<CPrivateAttachmentInfo> info = m_pFileManager->GetAt(m_AttachmentIds[i]);
        if (info && info->GetAttachmentType() != ATTACHMENT_SHORTCUT)
            return false;
    }
    return true;
}

size_t CAttachmentsModel::GetNumberOfAttachments()
{
    return m_AttachmentIds.GetCount();
}

CAtlString CAttachmentsModel::GetAttachmentsFolder()
{
    return m_pFileManager->GetAttachmentsFolder().GetDirectoryPathString();
}

tagATTACHMENT_ID CAttachmentsModel::AlreadyHaveIdenticalFile(const COrvelFilePath& path)
{
    tagATTACHMENT_ID id = FindFile(path.GetFileName(), ATTACHMENT_FILE);
    if (id.IsEmpty())
        return id;
    // The info needs no null check: Find answers only ids for which the manager has one.
    boost::shared_ptr<CPrivateAttachmentInfo> info = m_pFileManager->GetAt(id);
    const COrvelFilePath raw(info->GetRawFilePath());
    // The tests run from the size to the full content. Equal checksums do not prove equal files,
    // so the bytes decide.
    if (raw.GetFileSize() == path.GetFileSize() && raw.GetFileChecksum() == path.GetFileChecksum() &&
        SameBytes(raw, path))
        return id;
    return tagATTACHMENT_ID();
}
