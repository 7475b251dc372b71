/*
 * Places attachments as files in an "attachments" folder under the working folder and keeps a
 * record of each under its id. A copied file, a shortcut and a URL file follow the same path:
 * choose a file name, number it if it is taken, create the file, then store the record. A file
 * from a manifest is recorded where it lies. A failed add returns a default-constructed id and
 * stores nothing.
 */
#include "AttachmentFileManager.h"

#include "DirectoryManipulator.h"
#include "FileManipulator.h"

namespace {

// A name that stays a single entry of the folder.
CAtlString BareName(const CAtlString& name)
{
    // ReverseFind gives -1 without a slash, so Mid starts at 0 and keeps the whole name. "a/b.txt"
    // becomes "b.txt", and "a/" becomes empty, which AddFile refuses.
    CAtlString bare = name.Mid(name.ReverseFind(L'/') + 1);
    if (bare == L"." || bare == L"..")
        bare.Empty();
    return bare;
}

} // namespace

CAttachmentFileManager::CAttachmentFileManager(const COrvelDirectoryPath& workingFolder)
    : m_AttachmentsFolder(workingFolder), m_nNameCounter(1)
{
    m_AttachmentsFolder.AddDirectoryToPath(L"attachments");
    CDirectoryManipulator::CreateDirectory(m_AttachmentsFolder);
}

// The folder goes with the working folder, removed by the document's file
// manager alone: by the time this dies the document may have given the
// working folder's name up to another program.
CAttachmentFileManager::~CAttachmentFileManager() = default;

COrvelFilePath CAttachmentFileManager::FreeNumberedPath(const CAtlString& stem, const CAtlString& tail)
{
    // Trying one number only would overwrite another attachment's file.
    CAtlString name;
    COrvelFilePath path;
    // The counter moves on only past numbers that are taken: with stem "News", tail ".url" and
    // counter 2, "News(2).url" is tried first, then "News(3).url". The path is not reserved, so
    // the caller must create the file before asking for another.
    for (int n = m_nNameCounter;; n = ++m_nNameCounter) {
        name.Format(L"%s(%i)%s", stem.GetString(), n, tail.GetString());
        path = m_AttachmentsFolder.CreateFilePath(name);
        if (!path.FileExists())
            return path;
    }
}

// Called once the file is in place. The id comes from the new record itself, and the map shares
// ownership of that record with whoever GetAt hands it to.
tagATTACHMENT_ID CAttachmentFileManager::Store(ATTACHMENT_TYPE kind, const CAtlString& name,
                                               const COrvelFilePath& file)
{
    boost::shared_ptr<CPrivateAttachmentInfo> info(new CPrivateAttachmentInfo(kind, name, file));
    tagATTACHMENT_ID id = info->GetAttachmentID();
    m_Attachments.SetAt(id, info);
    return id;
}

tagATTACHMENT_ID CAttachmentFileManager::AddFile(const CAtlString& name, const COrvelFilePath& source)
{
    const CAtlString fileName = BareName(name);
    if (fileName.IsEmpty())
        return tagATTACHMENT_ID();
    COrvelFilePath target = m_AttachmentsFolder.CreateFilePath(fileName);
    ++m_nNameCounter;
    // On a clash the numbered name is built from the source file's name, not from the name passed
    // in. The record still keeps the passed name in full.
    if (target.FileExists())
        target = FreeNumberedPath(source.GetBaseFileName(), source.GetFileExtension());
    if (!CFileManipulator::CopyFileTo(source, target, false))
        return tagATTACHMENT_ID();
    return Store(ATTACHMENT_FILE, name, target);
}

tagATTACHMENT_ID CAttachmentFileManager::AddShortCut(const CAtlString& name, const COrvelFilePath& target)
{
    ++m_nNameCounter;
    // The target's extension stays in front of ".lnk", so "a.doc" and "a.txt" get different links.
    COrvelFilePath link = m_AttachmentsFolder.CreateFilePath(target.GetFileName() + L".lnk");
    if (link.FileExists())
        link = FreeNumberedPath(target.GetBaseFileName(), target.GetFileExtension() + L".lnk");
    if (FAILED(CFileManipulator::CreateShortcut(link, target)))
        return tagATTACHMENT_ID();
    return Store(ATTACHMENT_SHORTCUT, name, link);
}

tagATTACHMENT_ID CAttachmentFileManager::AddUrl(const CAtlString& name, const CAtlString& address)
{
    ++m_nNameCounter;
    // The name may hold characters a file name cannot, so only the file gets the legal form; the
    // record keeps the name as given.
    const CAtlString legal = COrvelFilePath::MakeNameLegal(name);
    COrvelFilePath file = m_AttachmentsFolder.CreateFilePath(legal + L".url");
    if (file.FileExists())
        file = FreeNumberedPath(legal, L".url");
    if (FAILED(CFileManipulator::CreateURLShortcut(address, file)))
        return tagATTACHMENT_ID();
    return Store(ATTACHMENT_URL, name, file);
}

// Nothing is copied or checked and the counter stays as it is; the caller answers for the file
// being there.
tagATTACHMENT_ID CAttachmentFileManager::AddFileFromManifest(const COrvelFilePath& file, const CAtlString& name)
{
    return Store(ATTACHMENT_FILE, name, file);
}

// Walks the entries one by one so that ids differing only in letter case match. An unknown id
// gives an empty pointer, which callers must test for.
boost::shared_ptr<CPrivateAttachmentInfo> CAttachmentFileManager::GetAt(const tagATTACHMENT_ID& id) const
{
    POSITION position = m_Attachments.GetStartPosition();
    while (position) {
        const auto* pair = m_Attachments.GetNext(position);
        if (pair->m_key.CompareNoCase(id) == 0)
            return pair->m_value;
    }
    return boost::shared_ptr<CPrivateAttachmentInfo>();
}
