/*
 * Carries out attachment commands: it checks a path, asks about duplicates and programs, lets the
 * model make the attachment and then tells the document's notifier. An addition runs from
 * AddThesePaths or AddThisPath through WarnIfFileExists, which may delete the attachment being
 * replaced, to the model and last to FireAdded. Deleting turns the attachment's file into a backup
 * that RestoreAttachmentID brings back, so both rely on the same backup names. The paths of one
 * batch share a remaining count and the overwrite-all and cancel-all answers through members.
 * Loading from a manifest goes straight to the model, without questions or events.
 */
#include "AttachmentsController.h"

#include "FileManipulator.h"
#include "FoliosetDocument.h"
#include "IToolManager.h"
#include "createorvelxmlwriter.h"

namespace {

const int kAnswerYes = 6;
const int kAnswerNo = 2;
const int kAnswerCancel = 3;
const int kAnswerYesToAll = 7;
const int kLongestName = 100;

// Without a tool manager this is -1, the same value the direct additions pass to FireAdded.
POINTER_ID LastPointer()
{
    return pGlobalToolManager ? pGlobalToolManager->GetLastReceivedPointerID() : -1;
}

bool StartsWith(const CAtlString& text, const wchar_t* prefix)
{
    const int length = static_cast<int>(wcslen(prefix));
    return text.Left(length) == prefix;
}

} // namespace

// The model is shared: m_pModel and modelOut hold the same object, which lives until the last
// holder lets go. The document is kept as a plain pointer and is not owned here.
CAttachmentsController::CAttachmentsController(CFoliosetDocument* document, const COrvelDirectoryPath& workingFolder,
                                               boost::shared_ptr<CAttachmentsModel>& modelOut)
    : m_pModel(new CAttachmentsModel(workingFolder, document)), m_pDoc(document), m_nFilesLeft(0),
      m_bOverwriteAll(false), m_bCancelAll(false), m_WorkingFolder(workingFolder)
{
    modelOut = m_pModel;
}

void CAttachmentsController::FireAdded(const tagATTACHMENT_ID& id, POINTER_ID pointer)
{
    // Listeners (the undo manager, the attachments tab) act on real ids only.
    if (!id.IsEmpty() && m_pDoc)
        m_pDoc->GetNotifier()->AttachmentAdded(id, pointer);
}

// An id doubles as a path relative to the working folder, which is how deleting and restoring find
// an attachment's file.
COrvelFilePath CAttachmentsController::PathOf(const CAtlString& relative) const
{
    return m_WorkingFolder.CreateFilePath(relative);
}

// Generation 0 is the plain backup and later ones carry a number: for an id "x" the names run
// "x.backup", "x.backup.1", "x.backup.2".
COrvelFilePath CAttachmentsController::BackupOf(const tagATTACHMENT_ID& id, int generation) const
{
    CAtlString name = id + L".backup";
    if (generation > 0)
        name.AppendFormat(L".%i", generation);
    return PathOf(name);
}

// Answers the number of paths given, not the number attached; refused paths count too.
int CAttachmentsController::AddThesePaths(CAtlArray<COrvelFilePath>& paths, bool asShortcuts)
{
    m_nFilesLeft = static_cast<int>(paths.GetCount());
    // A cancel given during one path ends the loop before the next one; what was attached earlier
    // stays.
    for (size_t i = 0; i < paths.GetCount() && !m_bCancelAll; ++i) {
        if (asShortcuts)
            AddShortcutToFile(paths[i]);
        else
            AddCopyOfFile(paths[i], true);
    }
    // The answers must not outlive the batch: overwrite-all would replace duplicates in the next
    // one unasked, and cancel-all would end it before its first path.
    m_nFilesLeft = 0;
    m_bOverwriteAll = false;
    m_bCancelAll = false;
    return static_cast<int>(paths.GetCount());
}

tagATTACHMENT_ID CAttachmentsController::AddThisPath(const COrvelFilePath& path, bool alwaysCopy)
{
    return AddCopyOfFile(path, alwaysCopy);
}

// Names clash only within one kind, so a link and a copy may share a name. When this answers true
// after a clash, the old attachment has already been deleted.
bool CAttachmentsController::WarnIfFileExists(const CAtlString& name, ATTACHMENT_TYPE kind)
{
    // A name that will be refused must not cost the attachment it would
    // have replaced.
    if (name.GetLength() > kLongestName) {
        // A name of exactly 100 characters still passes; 101 is refused.
        m_pDoc->MessageBoxAttachmentNameTooLong();
        return false;
    }
    const tagATTACHMENT_ID existing = m_pModel->FindFile(name, kind);
    if (existing.IsEmpty())
        return true;
    if (!m_bOverwriteAll) {
        // The second argument tells whether more of the batch remains: with three paths it is true
        // for the first and false once the count is down to one.
        switch (m_pDoc->MessageBoxDuplicateAttachment(name, m_nFilesLeft > 1)) {
        case kAnswerNo:
            return false;
        case kAnswerCancel:
            m_bCancelAll = true;
            return false;
        case kAnswerYesToAll:
            m_bOverwriteAll = true;
            break;
        // Any remaining answer, a plain yes included, replaces the old attachment.
        default:
            break;
        }
    }
    // Replacing uses the ordinary deletion, so the old file becomes a backup and listeners hear
    // that it went.
    DeleteAttachment(existing);
    return true;
}

tagATTACHMENT_ID CAttachmentsController::AddCopyOfFile(const COrvelFilePath& path, bool alwaysCopy)
{
    const COrvelDirectoryPath folder(m_pModel->GetAttachmentsFolder());
    // A file already in the attachments folder is not attached again. The message only informs
    // here; its answer is not used.
    if (path.FileExists() && path.GetDirectoryPath().IsEqualPath(folder)) {
        m_pDoc->MessageBoxDuplicateAttachment(path.GetFileName(), false);
        return tagATTACHMENT_ID();
    }
    COrvelFilePath file = path;
    if (!file.FileExists()) {
        // A deleted attachment's file waits under this name.
        file = COrvelFilePath(path.GetFilePathString() + L".backup");
        if (!file.FileExists())
            return tagATTACHMENT_ID();
    }
    // An internet shortcut becomes a link to its address, so alwaysCopy has no bearing on it.
    if (file.IsURLShortCut())
        return AddURL(file.GetFileName(), CFileManipulator::ResolveURLShortcut(file));
    if (!file.FileExists()) {
        m_pDoc->MessageBoxAttachBadShortcut();
        return tagATTACHMENT_ID();
    }
    if (file.IsDirectory())
        return tagATTACHMENT_ID();
    // The checks below look at the target, so a shortcut to a program raises the same question as
    // the program itself.
    if (file.IsShortCut()) {
        file = CFileManipulator::ResolveShortcut(file);
        if (file.IsDirectory())
            return tagATTACHMENT_ID();
    }
    if (file.IsExecutable() || file.IsShortCut()) {
        if (m_pDoc->MessageBoxAttachEXE(file.GetFileName()) != kAnswerYes)
            return tagATTACHMENT_ID();
    }
    // A listed copy with the same name and bytes is reused: its id comes back with no question and
    // no event. Batches pass true and skip this.
    if (!alwaysCopy) {
        tagATTACHMENT_ID same = m_pModel->AlreadyHaveIdenticalFile(file);
        if (!same.IsEmpty())
            return same;
    }
    if (!WarnIfFileExists(file.GetFileName(), ATTACHMENT_FILE))
        return tagATTACHMENT_ID();
    tagATTACHMENT_ID id = m_pModel->Add(ATTACHMENT_FILE, path.GetFileName(), file.GetFilePathString());
    if (id.IsEmpty())
        m_pDoc->MessageBoxAttachmentFailed();
    else
        --m_nFilesLeft;
    FireAdded(id, -1);
    return id;
}

tagATTACHMENT_ID CAttachmentsController::AddShortcutToFile(const COrvelFilePath& path)
{
    // AddCopyOfFile hands internet shortcuts on to AddURL, so this makes a link and no copy.
    if (path.IsURLShortCut())
        return AddCopyOfFile(path, true);
    COrvelFilePath file = path;
    // Resolving first makes the new shortcut point at the real target, not at another shortcut.
    if (file.IsShortCut()) {
        file = CFileManipulator::ResolveShortcut(file);
    } else if (file.IsExecutable()) {
        if (m_pDoc->MessageBoxAttachEXE(file.GetFileName()) != kAnswerYes)
            return tagATTACHMENT_ID();
    }
    if (!file.FileExists()) {
        m_pDoc->MessageBoxAttachBadShortcut();
        return tagATTACHMENT_ID();
    }
    if (!WarnIfFileExists(file.GetFileName(), ATTACHMENT_SHORTCUT))
        return tagATTACHMENT_ID();
    tagATTACHMENT_ID id = m_pModel->Add(ATTACHMENT_SHORTCUT, file.GetFileName(), file.GetFilePathString());
    if (id.IsEmpty())
        m_pDoc->MessageBoxAttachmentFailed();
    --m_nFilesLeft;
    FireAdded(id, -1);
    return id;
}

tagATTACHMENT_ID CAttachmentsController::AddURL(const CAtlString& name, const CAtlString& address)
{
    if (!WarnIfFileExists(name, ATTACHMENT_URL))
        return tagATTACHMENT_ID();
    tagATTACHMENT_ID id = m_pModel->Add(ATTACHMENT_URL, name, address);
    if (id.IsEmpty())
        m_pDoc->MessageBoxAttachmentFailed();
    FireAdded(id, -1);
    return id;
}

// An id that is not on the model's list fails here before a file is touched or an event is sent.
HRESULT CAttachmentsController::DeleteAttachment(tagATTACHMENT_ID id)
{
    HRESULT result = m_pModel->DeleteAttachment(id);
    if (FAILED(result))
        return result;
    // Each deletion keeps its own backup: an older one moves down a
    // generation so that a restore brings back the newest file.
    const COrvelFilePath backup = BackupOf(id, 0);
    if (backup.FileExists()) {
        // Takes the first free number. After three deletions without a restore, "x.backup" holds
        // the newest file, "x.backup.2" the one before and "x.backup.1" the oldest.
        int generation = 1;
        while (BackupOf(id, generation).FileExists())
            ++generation;
        CFileManipulator::MoveFileTo(backup, BackupOf(id, generation));
    }
    const COrvelFilePath file = PathOf(id);
    CFileManipulator::CopyFileTo(file, backup, true);
    // The original goes only when a file stands under the backup name; deleting it regardless
    // would lose the content after a failed copy.
    if (backup.FileExists())
        CFileManipulator::DeleteFile(file);
    if (m_pDoc)
        m_pDoc->GetNotifier()->AttachmentDeleted(id, -1);
    return result;
}

void CAttachmentsController::RestoreAttachmentID(tagATTACHMENT_ID id)
{
    m_pModel->RestoreAttachmentID(id);
    const COrvelFilePath backup = BackupOf(id, 0);
    CFileManipulator::CopyFileTo(backup, PathOf(id), true);
    CFileManipulator::DeleteFile(backup);
    // The numbers are filled without gaps, so the last one found is the newest of the older
    // backups. It becomes the plain backup, and repeated restores undo the deletions in reverse
    // order.
    int newest = 0;
    while (BackupOf(id, newest + 1).FileExists())
        ++newest;
    if (newest > 0)
        CFileManipulator::MoveFileTo(BackupOf(id, newest), backup);
    if (m_pDoc)
        m_pDoc->GetNotifier()->AttachmentAdded(id, LastPointer());
}

void CAttachmentsController::LoadFromManifest(const COrvelDirectoryPath& attachmentsFolder,
                                              CAtlArray<SaveAttachment>& entries)
{
    for (size_t i = 0; i < entries.GetCount(); ++i) {
        const SaveAttachment& entry = entries[i];
        if (StartsWith(entry.href, L"file://")) {
            const COrvelFilePath target(entry.href.Mid(7));
            m_pModel->Add(ATTACHMENT_SHORTCUT, target.GetFileName(), target.GetFilePathString());
        } else if (StartsWith(entry.href, L"attachments/")) {
            // Only a file of the attachments folder itself; a crafted name
            // must not bring another local file into the next save.
            const CAtlString name = entry.href.Mid(12);
            // "attachments/a.txt" leaves "a.txt" and passes; "attachments/../a.txt" leaves
            // "../a.txt" and is skipped, while the entries after it still load.
            if (name.IsEmpty() || name.Find(L'/') >= 0 || name.Find(L'\\') >= 0 || name == L"." || name == L"..")
                continue;
            m_pModel->AddFileFromManifest(attachmentsFolder.CreateFilePath(name), entry.description);
        } else {
            m_pModel->Add(ATTACHMENT_URL, entry.description, entry.href);
        }
    }
}

void CAttachmentsController::MergeLinksOnlyFromManifest(CAtlArray<SaveAttachment>& entries)
{
    for (size_t i = 0; i < entries.GetCount(); ++i) {
        const SaveAttachment& entry = entries[i];
        tagATTACHMENT_ID id;
        if (StartsWith(entry.href, L"attachments/"))
            continue;
        if (StartsWith(entry.href, L"file://")) {
            const COrvelFilePath target(entry.href.Mid(7));
            id = m_pModel->Add(ATTACHMENT_SHORTCUT, target.GetFileName(), target.GetFilePathString());
        } else {
            id = m_pModel->Add(ATTACHMENT_URL, entry.description, entry.href);
        }
        // Unlike loading, a merge announces each new attachment, with the last pointer; a failed
        // one has an empty id and is dropped by FireAdded.
        FireAdded(id, LastPointer());
    }
}

HRESULT CAttachmentsController::SaveToXML(IORVELXMLWriter* writer, XSAVE mode)
{
    writer->startElement("files");
    CAtlArray<tagATTACHMENT_ID> ids;
    m_pModel->GetAttachmentIDs(ids);
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        boost::shared_ptr<IPublicAttachmentInfo> info;
        // An id without info is left out; the surrounding element is written even for an empty
        // list.
        if (SUCCEEDED(m_pModel->GetAttachmentInfo(ids[i], &info)) && info)
            info->SaveToXML(writer, mode);
    }
    writer->endElement("files");
    return S_OK;
}
