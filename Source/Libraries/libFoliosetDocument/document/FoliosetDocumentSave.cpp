// Saving the document: its container written through a temporary file
// under the process-wide file-access lock, and the older XML forms.
#include "FoliosetDocument.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "AtomicFileReplace.h"
#include "AttachmentsController.h"
#include "AttachmentsModel.h"
#include "ComPtr.h"
#include "CompressImageCommand.h"
#include "DirectoryManipulator.h"
#include "FileAccessMutex.h"
#include "FoliosetRdf.h"
#include "FileManipulator.h"
#include "GlobalFileSaveErrorInfo.h"
#include "ICrashRecovery.h"
#include "IFileLock.h"
#include "IFoliosetAssessmentXml.h"
#include "IFoliosetThemeController.h"
#include "ILoadSaveProgressNotify.h"
#include "IPageListModel.h"
#include "ITempFileManager.h"
#include "PageListModel.h"
#include "ParallelFor.h"
#include "SaveStaging.h"
#include "WinBase.h"
#include "IDocumentParent.h"
#include "ZipArchive.h"
#include "createorvelxmlwriter.h"
#include "ziphelper.h"

namespace {

const HRESULT kAccessDenied = static_cast<HRESULT>(0x80070005L);
const long kNoFilesInRepository = 4306;
const char* const kSaveSiblingSuffix = ".~fsksav"; // the copy a save puts beside the lesson
const char* const kSaveBuildSuffix = ".~fsksav-build"; // the archive a save builds beside the lesson

#define NOTE_SAVE_ERROR(result, text) CGlobalFileSaveErrorInfo::noteErrorOccurred(__FILE__, __LINE__, result, text)

// Deletes the file when the save ends, whichever way it ends.
class CRemoveOnExit
{
public:
    explicit CRemoveOnExit(const COrvelFilePath& file) : m_File(file) {}
    ~CRemoveOnExit()
    {
        if (!m_File.IsEmptyPath())
            ::unlink(m_File.GetFilePathStringA_UTF8().GetString());
    }

private:
    COrvelFilePath m_File;
};

// Inside the folder and not a link that could lead out of it.
bool IsInsideFolder(const COrvelFilePath& file, const COrvelDirectoryPath& folder)
{
    struct stat info;
    if (::lstat(file.GetFilePathStringA_UTF8().GetString(), &info) == 0 && S_ISLNK(info.st_mode))
        return false;
    if (file.IsDirectory())
        return COrvelDirectoryPath(file.GetFilePathString()).IsSubdirectoryOf(folder);
    return file.GetDirectoryPath().IsSubdirectoryOf(folder);
}

// Copies the whole file into an open one; false on any failure.
bool CopyInto(const COrvelFilePath& from, FILE* to)
{
    FILE* in = std::fopen(from.GetFilePathStringA_UTF8().GetString(), "rb");
    if (!in)
        return false;
    char buffer[65536];
    bool ok = true;
    size_t got;
    while (ok && (got = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        ok = std::fwrite(buffer, 1, got, to) == got;
    ok = ok && !std::ferror(in);
    std::fclose(in);
    return ok;
}

const unsigned kReadBackThreads = 4;
// A smaller archive reads back in less time than threads take to start.
const long long kFewestBytesForReadBackThreads = 64 << 10;

CFoliosetDocument::WrittenArchiveHook& WrittenArchiveHookHolder()
{
    static CFoliosetDocument::WrittenArchiveHook hook;
    return hook;
}

// Reads the given entries of the archive at path back, on a few
// threads, each with an archive object of its own (the first thread uses
// check): reading back a large lesson took a good part of its save. Which
// entries could not be read, in the order given.
std::vector<bool> ReadBackEntries(const std::string& path, CZipArchive& check, const std::vector<WORD>& entries)
{
    std::vector<char> unreadable(entries.size(), 0);
    std::atomic<size_t> next{0};
    struct stat info;
    const bool small = ::stat(path.c_str(), &info) == 0 && info.st_size < kFewestBytesForReadBackThreads;
    const unsigned threads = small ? 1 : kReadBackThreads;
    ParallelFor(threads, threads, [&](size_t slot) {
        CZipArchive own;
        CZipArchive* archive = &check;
        if (slot > 0) {
            try {
                own.Open(path, CZipArchive::zipOpenReadOnly);
                archive = &own;
            } catch (...) {
                return; // the other threads take this one's share
            }
        }
        // Each entry streams through a small buffer: a check holds no entry
        // whole, and the ceilings that guard against a foreign archive's
        // bombs do not turn down the lesson's own well-packing files.
        for (size_t k = next++; k < entries.size(); k = next++) {
            if (!archive->TestFile(entries[k], 65536))
                unreadable[k] = 1;
        }
    });
    return std::vector<bool>(unreadable.begin(), unreadable.end());
}

// The files of the folders pages take their objects' files from that a
// page not read may name (its pictures, sounds and the like, which no page
// read lists): every one the lesson brought goes with it, as it came. What
// the save packs already, a file or a whole folder, is not packed twice.
void AddFilesPagesNotReadMayName(const COrvelDirectoryPath& working, CAtlArray<COrvelFilePath>& files,
                                 const CAtlArray<COrvelDirectoryPath>& flashFolders,
                                 const CAtlArray<COrvelDirectoryPath>& resourceFolders)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::path(working.GetDirectoryPathStringA().GetString()).lexically_normal();
    const auto below = [&root](const std::string& path) {
        return fs::path(path).lexically_normal().lexically_relative(root).generic_string();
    };
    std::set<std::string> packed;
    std::vector<std::string> packedFolders;
    for (size_t i = 0; i < files.GetCount(); ++i) {
        const std::string name = below(files[i].GetFilePathStringA_UTF8().GetString());
        if (files[i].IsDirectory())
            packedFolders.push_back(name + "/");
        else
            packed.insert(name);
    }
    for (const CAtlArray<COrvelDirectoryPath>* folders : {&flashFolders, &resourceFolders})
        for (size_t i = 0; i < folders->GetCount(); ++i)
            packedFolders.push_back(below((*folders)[i].GetDirectoryPathStringA().GetString()) + "/");
    std::error_code error;
    for (fs::directory_iterator top(root, error), end; !error && top != end; top.increment(error)) {
        static const std::set<std::string> kObjectFolders = {"images", "videos", "sounds",    "flash",
                                                             "html",   "collada", "annotationmetadata"};
        if (!top->is_directory(error) || top->is_symlink(error) ||
            !kObjectFolders.count(top->path().filename().string()))
            continue;
        std::error_code unread;
        for (fs::recursive_directory_iterator file(top->path(), unread), last; !unread && file != last;
             file.increment(unread)) {
            std::error_code kind;
            if (!file->is_regular_file(kind) || file->is_symlink(kind))
                continue;
            const std::string name = below(file->path().string());
            const bool inPackedFolder = std::any_of(packedFolders.begin(), packedFolders.end(),
                                                    [&name](const std::string& f) { return name.rfind(f, 0) == 0; });
            if (inPackedFolder || !packed.insert(name).second)
                continue;
            files.Add(working.CreateFilePath(CAtlString(QString::fromStdString(name))));
        }
    }
}

} // namespace

HRESULT CFoliosetDocument::ChooseGivenOrStoredFilename(const COrvelFilePath& given, COrvelFilePath& chosen) const
{
    chosen = given.IsEmptyPath() ? m_CurrentFileName : given;
    return chosen.IsEmptyPath() ? E_INVALIDARG : S_OK;
}

bool CFoliosetDocument::IsCurrentFile(const COrvelFilePath& path) const
{
    return path.GetFilePathString().CompareNoCase(m_CurrentFileName.GetFilePathString()) == 0;
}

// ERROR_FILE_INVALID: the file was altered outside so that the one opened
// is no longer valid.
const HRESULT CFoliosetDocument::kOwnFileChanged = static_cast<HRESULT>(0x800703EEL);

HRESULT CFoliosetDocument::TestFileLock(const COrvelFilePath& path) const
{
    // Any file a save would replace is asked, not only the document's own:
    // a Save As onto a lesson another program has open must not go through.
    if (!path.FileExists())
        return S_OK;
    const bool ownFile = IsCurrentFile(path);
    if (ownFile && !path.CanFileBeWrittenTo())
        return kAccessDenied;
    // Our own lock lets our own save through, as long as the lesson's file
    // there is still the one we locked, as we locked it.
    if (m_pFileLock && m_pFileLock->LocksFileAt(path))
        return ownFile && m_pFileLock->WrittenSinceLocked() ? kOwnFileChanged : S_OK;
    if (!ownFile)
        return IsFileLockedByAnother(path) ? kAccessDenied : S_OK;
    boost::shared_ptr<IFileLock> probe = CreateFileLock();
    const bool opened = probe->Open(path, 0);
    probe->Close();
    if (!opened)
        return kAccessDenied;
    return LockedOwnFileReplaced(path) ? kOwnFileChanged : S_OK;
}

bool CFoliosetDocument::LockedOwnFileReplaced(const COrvelFilePath& path) const
{
    return m_pFileLock && m_pFileLock->IsOpen() && IsCurrentFile(path) && IsCurrentFile(m_LockedFile) &&
           !m_pFileLock->LocksFileAt(path);
}

bool CFoliosetDocument::IsFileLockedElsewhere(const COrvelFilePath& path) const
{
    // A lock of this kind belongs to its descriptor: asking would meet our own.
    if (m_pFileLock && m_pFileLock->LocksFileAt(path))
        return false;
    return IsFileLockedByAnother(path);
}

bool CFoliosetDocument::HasOwnFileChanged() const
{
    if (m_CurrentFileName.IsEmptyPath() || !m_CurrentFileName.FileExists())
        return false;
    if (m_pFileLock && m_pFileLock->LocksFileAt(m_CurrentFileName))
        return m_pFileLock->WrittenSinceLocked();
    return LockedOwnFileReplaced(m_CurrentFileName);
}

bool CFoliosetDocument::FileInUse()
{
    return static_cast<bool>(m_pFileLock);
}

void CFoliosetDocument::ReleaseWriteLockOnFile()
{
    if (!m_pFileLock)
        return;
    m_pFileLock->Close();
    m_pFileLock.reset();
    m_LockedFile = COrvelFilePath();
}

bool CFoliosetDocument::CreateWriteLockOnFile(const COrvelFilePath& path)
{
    if (m_bRecovered)
        return true;
    ReleaseWriteLockOnFile();
    m_pFileLock = CreateFileLock();
    m_LockedFile = path;
    return m_pFileLock->Open(path, 0);
}

HRESULT CFoliosetDocument::SaveToFoliosetFile(const COrvelFilePath& path, ILoadSaveProgressNotify* notify,
                                              bool trimUndo, bool keepLock)
{
    return SaveToFoliosetFileWorker(path, notify, trimUndo, keepLock, true);
}

HRESULT CFoliosetDocument::SaveCopyToFoliosetFile(const COrvelFilePath& path)
{
    // Writing a copy does not make a recovered document saved.
    const bool recovered = m_bRecovered;
    const HRESULT result = SaveToFoliosetFileWorker(path, nullptr, false, false, false);
    m_bRecovered = recovered;
    return result;
}

// ERROR_BUSY.
const HRESULT CFoliosetDocument::kSaveUnderWay = static_cast<HRESULT>(0x800700AAL);
// ERROR_WRITE_PROTECT.
const HRESULT CFoliosetDocument::kOpenedInPart = static_cast<HRESULT>(0x80070013L);

bool CFoliosetDocument::BeginTheOnlySave(const COrvelFilePath& path)
{
    // A save started from inside another one's progress (a timed copy, a
    // command let in) would write the working folder under the first.
    if (m_bSaving) {
        NOTE_SAVE_ERROR(kSaveUnderWay, CAtlString(L"Another save of the document is under way: ") +
                                           path.GetFilePathString());
        return false;
    }
    m_bSaving = true;
    // A save that stops before it writes must not report the cause of the
    // one before.
    m_eLastSaveFailure = SaveFailure::None;
    m_bChangedSinceSaveTook = false;
    if (boost::shared_ptr<ICrashRecovery> writer = GetCrashRecovery())
        writer->SaveStarted();
    return true;
}

void CFoliosetDocument::EndSaving()
{
    m_bSaving = false;
    // What waited for the save goes into the working folder now: a kill
    // right after the save loses nothing done during it.
    if (boost::shared_ptr<ICrashRecovery> writer = GetCrashRecovery())
        writer->SaveEnded();
}

namespace {

// The time of one save, from its first step to its last.
class CSavingTime
{
public:
    explicit CSavingTime(std::function<void()> end) : m_End(std::move(end)) {}
    ~CSavingTime() { m_End(); }
    CSavingTime(const CSavingTime&) = delete;
    CSavingTime& operator=(const CSavingTime&) = delete;

private:
    std::function<void()> m_End;
};

// Where this process builds the archive for target, in target's folder:
// target + "." + pid + "." + N, so that one a killed save left behind is
// found and removed as the other leftovers are, and never taken for a
// complete copy. Empty when the folder is gone.
COrvelFilePath BuildPathBeside(const COrvelFilePath& target)
{
    if (!target.GetDirectoryPath().DirectoryExists())
        return COrvelFilePath();
    const CAtlString stem = target.GetFilePathString() + L"." + CAtlString(std::to_string(::getpid()).c_str()) + L".";
    for (unsigned n = 0;; ++n) {
        const COrvelFilePath candidate(stem + CAtlString(std::to_string(n).c_str()) + CAtlString(kSaveBuildSuffix));
        struct stat info;
        if (::lstat(candidate.GetFilePathStringA_UTF8().GetString(), &info) != 0)
            return candidate;
    }
}

} // namespace

HRESULT CFoliosetDocument::SaveToFoliosetFileWorker(const COrvelFilePath& path, ILoadSaveProgressNotify* notify,
                                                    bool trimUndo, bool keepLock, bool lockTarget)
{
    if (!BeginTheOnlySave(path))
        return kSaveUnderWay;
    CSavingTime saving([this] { EndSaving(); });
    COrvelFilePath target;
    HRESULT result = ChooseGivenOrStoredFilename(path, target);
    if (FAILED(result))
        return result;
    if (WouldLoseLeftOutContent(target)) {
        NOTE_SAVE_ERROR(kOpenedInPart, CAtlString(L"The lesson was opened in part from the target: ") +
                                           target.GetFilePathString());
        return kOpenedInPart;
    }
    result = TestFileLock(target);
    if (FAILED(result))
        return result;

    // The file is built beside the target, on the disk that has to hold it
    // anyway: the working folder's disk may have no room for a copy.
    const COrvelDirectoryPath targetFolder = target.GetDirectoryPath();
    const COrvelFilePath temp = BuildPathBeside(target);
    CRemoveOnExit removeTemp(temp);
    if (temp.IsEmptyPath()) {
        NOTE_SAVE_ERROR(E_FAIL, CAtlString(L"The folder of the file is gone: ") + target.GetFilePathString());
        return E_FAIL;
    }
    result = WriteSaveFile(temp, target, notify, keepLock);
    // Any answer but 0 (1 included: the working folder was gone) leaves
    // the target as it was.
    if (result != S_OK) {
        NoteFailureCause(result, targetFolder);
        return FAILED(result) ? result : E_FAIL;
    }

    // Replacing our own file gives its lock up for the moment and takes it
    // again on the file now there (the old one when the replacement failed).
    // A Save As moves the lock only once the new file is in place: after a
    // failure the teacher's own file keeps it and the failed target holds none.
    // A copy written elsewhere leaves the lock where it is.
    const bool ownFile = IsCurrentFile(target);
    const bool moveLock = !keepLock && (ownFile || lockTarget);
    if (moveLock && ownFile)
        ReleaseWriteLockOnFile();
    result = ReplaceTargetWith(temp, target);
    if (SUCCEEDED(result) && m_eSaveFormat == XSAVE_NORMAL)
        m_bRecovered = false;
    if (moveLock && (ownFile || SUCCEEDED(result)))
        CreateWriteLockOnFile(target);
    if (FAILED(result)) {
        NoteFailureCause(result, targetFolder);
        return result;
    }
    RemoveSaveLeftovers(target);
    if (trimUndo)
        m_UndoRedoManager.EmptyUndoRedoHistory(20);
    m_bSaved = true;
    return S_OK;
}

void CFoliosetDocument::NoteSaveTookPages()
{
    m_bChangedSinceSaveTook = false;
}

void CFoliosetDocument::NoteChangeForSave()
{
    // A save that writes its pages while events come in (the older forms)
    // may or may not have taken a change made meanwhile: it counts as not.
    // Each save starts the count again.
    m_bChangedSinceSaveTook = true;
}

HRESULT CFoliosetDocument::WriteSaveFile(const COrvelFilePath& temp, const COrvelFilePath& target,
                                         ILoadSaveProgressNotify* notify, bool keepLock)
{
    for (int attempt = 0;; ++attempt) {
        HRESULT result = E_UNEXPECTED;
        switch (m_eSaveFormat) {
        case XSAVE_NORMAL:
            result = Save95ZipFile(temp, target, notify, keepLock);
            break;
        case XSAVE_LEGACY_9:
            result = Save90File(temp, notify);
            break;
        case XSAVE_LEGACY_8:
            result = Save8xFile(temp, notify);
            break;
        default:
            break;
        }
        // A file of the working folder changed while it was packed, by
        // something that does not wait for saves: once more, every page
        // written afresh; a second time the save fails and says why.
        if (result == S_OK || m_eLastSaveFailure != SaveFailure::SourceChanged || attempt > 0)
            return result;
        m_eLastSaveFailure = SaveFailure::None;
    }
}

void CFoliosetDocument::NoteFailureCause(HRESULT result, const COrvelDirectoryPath& targetFolder)
{
    if (m_eLastSaveFailure != SaveFailure::None)
        return;
    if (CSaveStaging::FoundNoRoom(result, targetFolder))
        m_eLastSaveFailure = SaveFailure::NoRoom;
}

void CFoliosetDocument::SetWrittenArchiveHook(const WrittenArchiveHook& hook)
{
    WrittenArchiveHookHolder() = hook;
}

void CFoliosetDocument::RemoveSaveLeftovers(const COrvelFilePath& lesson)
{
    const std::string path = lesson.GetFilePathStringA_UTF8().GetString();
    for (const char* suffix : {kSaveSiblingSuffix, kSaveBuildSuffix})
        for (const std::string& leftover : AtomicFileReplace::Leftovers(path, suffix))
            ::unlink(leftover.c_str());
    // The ZIP layer writes the archive in a temporary file beside it, which
    // a kill during the write leaves behind.
    for (const std::string& leftover : AtomicFileReplace::BuildingLeftovers(path, kSaveBuildSuffix))
        ::unlink(leftover.c_str());
}

HRESULT CFoliosetDocument::ReplaceTargetWith(const COrvelFilePath& zip, const COrvelFilePath& target)
{
    // The finished file is put beside the target first and renamed over it
    // in one step: the target is never gone, and a failure on the way
    // leaves it whole. It is moved there when both are on one file system
    // (copying a large lesson took a good part of the save), else copied.
    AtomicFileReplace::Options options;
    options.mode = 0644;
    options.siblingSuffix = kSaveSiblingSuffix;
    const std::string targetPath = target.GetFilePathStringA_UTF8().GetString();
    AtomicFileReplace::Result outcome = AtomicFileReplace::Result::WriteFailed;
    if (!AtomicFileReplace::MoveIn(zip.GetFilePathStringA_UTF8().GetString(), targetPath, outcome, options)) {
        const auto copy = [&zip](FILE* file) { return CopyInto(zip, file); };
        outcome = AtomicFileReplace::ReplaceWith(targetPath, copy, options);
    }
    switch (outcome) {
    case AtomicFileReplace::Result::Done:
        return S_OK;
    case AtomicFileReplace::Result::WriteFailed:
        if (IsNoRoomResult(WriteErrorAsHRESULT(errno)))
            m_eLastSaveFailure = SaveFailure::NoRoom;
        NOTE_SAVE_ERROR(kAccessDenied, CAtlString(L"Failed to write beside the target: ") + target.GetFilePathString());
        return kAccessDenied;
    case AtomicFileReplace::Result::RenameFailed:
        break;
    }
    NOTE_SAVE_ERROR(E_FAIL, CAtlString(L"Failed to replace the target: ") + target.GetFilePathString());
    return E_FAIL;
}

HRESULT CFoliosetDocument::SaveToFoliosetFileExportFormat(const COrvelFilePath& path, ILoadSaveProgressNotify* notify)
{
    if (!BeginTheOnlySave(path))
        return kSaveUnderWay;
    CSavingTime saving([this] { EndSaving(); });
    HRESULT result = TestFileLock(path);
    if (FAILED(result))
        return result;
    result = Save95ZipFileExportFormat(path, notify);
    if (result != S_OK && m_eLastSaveFailure == SaveFailure::SourceChanged) {
        m_eLastSaveFailure = SaveFailure::None;
        result = Save95ZipFileExportFormat(path, notify);
    }
    if (result != S_OK)
        return FAILED(result) ? result : E_FAIL;
    m_bRecovered = false;
    ReleaseWriteLockOnFile();
    return S_OK;
}

HRESULT CFoliosetDocument::Save95ZipFile(const COrvelFilePath& zipPath, const COrvelFilePath& target,
                                         ILoadSaveProgressNotify* notify, bool keepLock)
{
    return Save95ZipFileWorker(zipPath, target, notify, FilterNormal, keepLock);
}

HRESULT CFoliosetDocument::Save95ZipFileExportFormat(const COrvelFilePath& path, ILoadSaveProgressNotify* notify)
{
    return Save95ZipFileWorker(path, path, notify, FilterExport, false);
}

HRESULT CFoliosetDocument::WritePagesForSave(ICrashRecovery& writer, bool mode)
{
    return WriteEveryPage([this, &writer, mode](const PAGE_ID& page) {
        HRESULT written = writer.WriteRecoveryPageWhenSave(page, mode);
        if (FAILED(written) && m_pSaveStaging && CSaveStaging::FoundNoRoom(written, m_WorkingDirectory)) {
            const COrvelFilePath copy = m_pSaveStaging->StagedPathOf(writer.GetNameOfPageFile(page));
            if (!copy.IsEmptyPath())
                written = writer.WritePageCopy(page, mode, copy);
        }
        return written;
    });
}

HRESULT CFoliosetDocument::WriteForSave(const COrvelFilePath& file, const std::function<HRESULT(const COrvelFilePath&)>& write)
{
    HRESULT result = write(file);
    if (FAILED(result) && result != E_NOTIMPL && m_pSaveStaging &&
        CSaveStaging::FoundNoRoom(result, m_WorkingDirectory)) {
        const COrvelFilePath copy = m_pSaveStaging->StagedPathOf(file);
        if (!copy.IsEmptyPath())
            result = write(copy);
    }
    return result;
}

HRESULT CFoliosetDocument::Save95ZipFileWorker(const COrvelFilePath& zipPath, const COrvelFilePath& target,
                                               ILoadSaveProgressNotify* notify, FilterType, bool keepLock)
{
    ITempFileManagerEx* manager = GetTempFileManagerEx();
    boost::shared_ptr<ICrashRecovery> writer = GetCrashRecovery();
    if (!manager || !writer)
        return E_UNEXPECTED;
    // What the working folder's disk has no room for goes beside the target.
    CSaveStaging staging(m_WorkingDirectory, target);
    struct StagingDuringSave {
        CFoliosetDocument& document;
        ~StagingDuringSave() { document.m_pSaveStaging = nullptr; }
    } during{*this};
    m_pSaveStaging = &staging;

    HRESULT result = WritePagesForSave(*writer, keepLock);
    if (FAILED(result))
        return result;
    result = writer->WriteOutDocumentFiles();
    if (FAILED(result) && CSaveStaging::FoundNoRoom(result, m_WorkingDirectory) && !staging.Folder().IsEmptyPath())
        result = writer->WriteDocumentFilesInto(staging.Folder());
    if (FAILED(result))
        return result;

    // The recovered flag stays until the lesson is written in full: a
    // failed save leaves it recovered, to be saved under a name asked for.
    const COrvelFilePath settings = m_WorkingDirectory.CreateFilePath(L"settings.xml");
    result = WriteForSave(settings, [this](const COrvelFilePath& file) { return m_AutoExportData.SaveToFile(file); });
    if (FAILED(result)) {
        NOTE_SAVE_ERROR(result, CAtlString(L"Failed to write settings: ") + settings.GetFilePathString());
        return result;
    }

    CAtlArray<COrvelFilePath> files;
    CAtlArray<COrvelDirectoryPath> flashFolders, resourceFolders;
    boost::shared_ptr<IPageListModel> pageList = GetPageListModel();
    manager->CalculateUsedFiles(pageList, files, flashFolders, resourceFolders);
    files.Add(settings);
    files.Add(m_WorkingDirectory.CreateFilePath(L"imsmanifest.xml"));
    files.Add(m_WorkingDirectory.CreateFilePath(L"metadata.xml"));
    const COrvelFilePath preview = m_WorkingDirectory.CreateFilePath(L"preview.png");
    if (preview.FileExists())
        files.Add(preview);
    // The response graph goes in as it stands; the recovery copy's dirty
    // flag is the crash-recovery writer's alone.
    const COrvelFilePath responseData = m_WorkingDirectory.CreateFilePath(L"metadata.rdf");
    const auto writeRdf = [this](const COrvelFilePath& file) {
        return m_pRdf->serializeRdfToFile(file.GetFilePathString()) ? S_OK : E_FAIL;
    };
    if (m_pRdf && FAILED(WriteForSave(responseData, writeRdf))) {
        NOTE_SAVE_ERROR(E_FAIL, CAtlString(L"Failed to write the response data: ") + responseData.GetFilePathString());
        return E_FAIL;
    }
    // The answers taken in class are in the store only: they go into the
    // working folder to be packed with the lesson.
    const COrvelFilePath gradebook = m_WorkingDirectory.CreateFilePath(L"assessment.xml");
    boost::shared_ptr<IFoliosetAssessmentXml> xml = GetXml();
    const HRESULT written =
        xml ? WriteForSave(gradebook,
                           [&xml](const COrvelFilePath& file) { return xml->serializeXmlToFile(file.GetFilePathString()); })
            : S_OK;
    if (FAILED(written) && written != E_NOTIMPL) {
        NOTE_SAVE_ERROR(written, CAtlString(L"Failed to write the gradebook: ") + gradebook.GetFilePathString());
        return written;
    }
    static const wchar_t* const kOptional[] = {L"assessment.xml", L"submission.xml", L"metadata.rdf"};
    for (const wchar_t* name : kOptional) {
        const COrvelFilePath file = m_WorkingDirectory.CreateFilePath(name);
        if (file.FileExists() || staging.Replace(file).FileExists())
            files.Add(file);
    }

    CAtlArray<PAGE_ID> pages;
    if (pageList)
        pageList->GetPageIDs(pages);
    unsigned progressUnits = static_cast<unsigned>(GetPageFileNames(files, pages));
    // The pages the lesson opened without go in as their files hold them,
    // with what they may name.
    for (const PAGE_ID& page : m_PagesLeftOut)
        files.Add(m_WorkingDirectory.CreateFilePath(page));
    if (!m_PagesLeftOut.empty() || !m_PagesKeptAsStored.empty())
        AddFilesPagesNotReadMayName(m_WorkingDirectory, files, flashFolders, resourceFolders);

    // What the pages name comes from the file: only the document's own
    // files may go into the container, each as this save wrote it.
    CAtlArray<COrvelFilePath> inside;
    for (size_t i = 0; i < files.GetCount(); ++i) {
        if (IsInsideFolder(files[i], m_WorkingDirectory))
            inside.Add(staging.Replace(files[i]));
        else
            NOTE_SAVE_ERROR(E_ACCESSDENIED,
                            CAtlString(L"Left out a file outside the document: ") + files[i].GetFilePathString());
    }
    files.RemoveAll();
    files.Append(inside);
    for (CAtlArray<COrvelDirectoryPath>* folders : {&flashFolders, &resourceFolders}) {
        CAtlArray<COrvelDirectoryPath> kept;
        for (size_t i = 0; i < folders->GetCount(); ++i) {
            if ((*folders)[i].IsSubdirectoryOf(m_WorkingDirectory))
                kept.Add((*folders)[i]);
        }
        folders->RemoveAll();
        folders->Append(kept);
    }

    if (keepLock) {
        CAnnotationPtrArray objects;
        objects.Add(CComPtr<IAnnotation4Base>());
        OrvelCompressImage::CCompressImageCommand::CompressAllImages(files, objects);
    }

    if (m_pAttachmentsModel) {
        CAtlArray<tagATTACHMENT_ID> ids;
        m_pAttachmentsModel->GetAttachmentIDs(ids);
        for (size_t i = 0; i < ids.GetCount(); ++i) {
            boost::shared_ptr<IPublicAttachmentInfo> info;
            if (FAILED(m_pAttachmentsModel->GetAttachmentInfo(ids[i], &info)) || !info ||
                info->GetAttachmentType() != 0)
                continue;
            const COrvelFilePath file(info->GetHREF());
            if (IsInsideFolder(file, m_WorkingDirectory))
                files.Add(file);
            else
                NOTE_SAVE_ERROR(E_ACCESSDENIED,
                                CAtlString(L"Left out an attachment outside the document: ") + file.GetFilePathString());
        }
        progressUnits += static_cast<unsigned>(ids.GetCount());
    }

    NoteSaveTookPages();
    return Zip95FileCollectionSaver(zipPath, notify, files, progressUnits, flashFolders, resourceFolders, pages);
}

HRESULT CFoliosetDocument::Zip95FileCollectionSaver(const COrvelFilePath& zipPath, ILoadSaveProgressNotify* notify,
                                                    CAtlArray<COrvelFilePath>& files, unsigned progressUnits,
                                                    CAtlArray<COrvelDirectoryPath>& flashFolders,
                                                    CAtlArray<COrvelDirectoryPath>& resourceFolders,
                                                    CAtlArray<PAGE_ID>& pages)
{
    const CAtlString zipText = zipPath.GetFilePathString();
    if (!zipPath.GetDirectoryPath().DirectoryExists()) {
        NOTE_SAVE_ERROR(S_FALSE, CAtlString(L"Folder of repository is gone: ") + zipText);
        return S_FALSE;
    }

    CZipArchive archive;
    {
        std::lock_guard<std::mutex> guard(fileAccess_mutex);
        try {
            archive.Open(zipPath.GetFilePathStringA_UTF8().GetString(), CZipArchive::zipCreate);
        } catch (const CZipException&) {
            NOTE_SAVE_ERROR(E_FAIL, CAtlString(L"Failed to create repository: ") + zipText);
            return E_FAIL;
        }
    }
    const std::string root = m_WorkingDirectory.GetDirectoryPathStringA().GetString();
    archive.SetRootPath(root);

    // A file or folder that cannot be added (named by a page but missing, or
    // left out of the opened lesson for damage) is recorded and left out:
    // the rest of the lesson is still saved. Only a failure to write the
    // archive itself fails the save.
    bool failed = false;
    m_LeftOutFiles.clear();
    const std::wstring rootWide = m_WorkingDirectory.GetDirectoryPathString().GetString();
    auto leaveOut = [&](const CAtlString& path) {
        std::wstring name = path.GetString();
        if (name.compare(0, rootWide.size(), rootWide) == 0)
            name.erase(0, rootWide.size());
        while (!name.empty() && name.front() == L'/')
            name.erase(0, 1);
        m_LeftOutFiles.push_back(CAtlString(name.c_str()));
    };
    const size_t total = files.GetCount() + flashFolders.GetCount() + resourceFolders.GetCount();
    const float step = total > 0 ? static_cast<float>(progressUnits) / static_cast<float>(total) : 0.0f;
    float accumulated = 0.0f;
    const unsigned pageCount = static_cast<unsigned>(pages.GetCount());
    // The progress after one more entry; a negative answer stops the save.
    auto advance = [&]() -> int {
        accumulated += step;
        const unsigned n = static_cast<unsigned>(accumulated + 0.5f);
        if (!notify)
            return 0;
        return n < pageCount ? notify->OnPageFinished(n) : notify->OnAttachmentFinished(n - pageCount);
    };
    auto addFolder = [&](const COrvelDirectoryPath& folder, const wchar_t* what, size_t index) {
        std::lock_guard<std::mutex> guard(fileAccess_mutex);
        archive.SetRootPath(root);
        if (!CZipHelper::AddFolderToZip(archive, folder)) {
            CAtlString text;
            text.Format(L"%s%s to repository: %s (%u)", what, folder.GetDirectoryPathString().GetString(),
                        zipText.GetString(), static_cast<unsigned>(index));
            NOTE_SAVE_ERROR(E_FAIL, text);
            leaveOut(folder.GetDirectoryPathString());
        }
    };

    for (size_t i = 0; i < files.GetCount(); ++i) {
        const COrvelFilePath& file = files[i];
        if (file.IsDirectory()) {
            addFolder(COrvelDirectoryPath(file.GetFilePathString()), L"Failed to add folder: ", i);
        } else {
            // An image keeps its folder and name, also when a reduced copy
            // lying elsewhere stands in for it.
            std::string entryRoot = root;
            if (m_pSaveStaging && m_pSaveStaging->Holds(file)) {
                entryRoot = m_pSaveStaging->Folder().GetDirectoryPathStringA().GetString();
            } else if (OrvelCompressImage::CCompressImageCommand::IsCompressibleImageType(file) &&
                file.GetBaseFileName() != L"preview") {
                COrvelDirectoryPath parent = file.GetDirectoryPath();
                parent.RemoveLastSubdirectoryFromPath();
                entryRoot = parent.GetDirectoryPathStringA().GetString();
            }
            std::lock_guard<std::mutex> guard(fileAccess_mutex);
            archive.SetRootPath(entryRoot);
            try {
                archive.AddNewFile(file.GetFilePathStringA_UTF8().GetString(), std::wstring(), 6);
            } catch (const CZipException&) {
                CAtlString text;
                text.Format(L"Failed to add file: %s to repository: %s (%u)", file.GetFilePathString().GetString(),
                            zipText.GetString(), static_cast<unsigned>(i));
                NOTE_SAVE_ERROR(E_FAIL, text);
                leaveOut(file.GetFilePathString());
            }
        }
        const int answer = advance();
        if (answer < 0)
            return answer;
    }
    for (size_t i = 0; i < flashFolders.GetCount(); ++i) {
        addFolder(flashFolders[i], L"Failed to add flash folder: ", i);
        const int answer = advance();
        if (answer < 0)
            return answer;
    }
    for (size_t i = 0; i < resourceFolders.GetCount(); ++i) {
        addFolder(resourceFolders[i], L"Failed to add 3D file folder: ", i);
        const int answer = advance();
        if (answer < 0)
            return answer;
    }

    COrvelDirectoryPath themes = m_WorkingDirectory;
    themes.AddDirectoryToPath(L"themes");
    std::string themesRoot = root;
    if (!WriteThemesInto(themes) && m_pSaveStaging && CSaveStaging::HasNoRoom(m_WorkingDirectory) &&
        !m_pSaveStaging->Folder().IsEmptyPath()) {
        themes = m_pSaveStaging->Folder();
        themes.AddDirectoryToPath(L"themes");
        if (!WriteThemesInto(themes))
            failed = true;
        themesRoot = m_pSaveStaging->Folder().GetDirectoryPathStringA().GetString();
    }

    std::lock_guard<std::mutex> guard(fileAccess_mutex);
    archive.SetRootPath(themesRoot);
    if (!CZipHelper::AddFolderToZip(archive, themes)) {
        NOTE_SAVE_ERROR(E_FAIL, CAtlString(L"Failed to add theme folder: ") + themes.GetDirectoryPathString() +
                                    L" to repository: " + zipText);
        failed = true;
    }
    if (failed) {
        archive.Close(true);
        return E_FAIL;
    }
    try {
        archive.Close();
    } catch (const CZipException& error) {
        if (error.GetErrorCode() == CZipException::sourceChanged) {
            // The entry would hold the file cut short or another one.
            NOTE_SAVE_ERROR(E_FAIL, CAtlString(L"A file changed while the repository was written: ") +
                                        CAtlString(error.what()) + L" (" + zipText + L")");
            m_eLastSaveFailure = SaveFailure::SourceChanged;
            return E_FAIL;
        }
        NOTE_SAVE_ERROR(E_FAIL, CAtlString(L"Failed to write repository: ") + zipText);
        // The write's own error tells a full disk: the part it wrote is gone
        // again, and with it the lack of room it found.
        const HRESULT cause = error.GetSystemError() != 0 ? WriteErrorAsHRESULT(error.GetSystemError()) : E_FAIL;
        if (CSaveStaging::FoundNoRoom(cause, zipPath.GetDirectoryPath()))
            m_eLastSaveFailure = SaveFailure::NoRoom;
        return E_FAIL;
    }

    if (WrittenArchiveHookHolder())
        WrittenArchiveHookHolder()(zipPath);
    // The written archive must open and read back whole, entry by entry.
    try {
        const std::string written = zipPath.GetFilePathStringA_UTF8().GetString();
        CZipArchive check;
        check.Open(written, CZipArchive::zipOpenReadOnly);
        std::vector<WORD> plain;
        for (WORD i = 0; i < check.GetCount(); ++i) {
            if (!check.IsDirectory(i))
                plain.push_back(i);
        }
        const std::vector<bool> unreadable = ReadBackEntries(written, check, plain);
        for (size_t k = 0; k < plain.size(); ++k) {
            if (!unreadable[k])
                continue;
            CAtlString text;
            text.Format(L"Repository testFile returned false. File index: %u", static_cast<unsigned>(plain[k]));
            NOTE_SAVE_ERROR(E_FAIL, text);
            failed = true;
        }
        check.Close();
        if (plain.empty()) {
            NOTE_SAVE_ERROR(kNoFilesInRepository, CAtlString(L"Repository: ") + zipText + L" contains no files.");
            failed = true;
        }
    } catch (const CZipException&) {
        NOTE_SAVE_ERROR(E_FAIL, CAtlString(L"Failed to open created repository: ") + zipText);
        failed = true;
    }
    if (failed)
        m_eLastSaveFailure = SaveFailure::NotChecked;
    return failed ? E_FAIL : S_OK;
}

HRESULT CFoliosetDocument::Save90File(const COrvelFilePath& path, ILoadSaveProgressNotify* notify)
{
    IORVELXMLWriter* raw = nullptr;
    HRESULT result = IORVELXMLWriter::CreateORVELXMLWriter(&raw, path);
    if (FAILED(result) || !raw)
        return FAILED(result) ? result : E_FAIL;
    CComPtr<IORVELXMLWriter> writer;
    writer.Attach(raw);
    return WriteLegacyXml(writer, XSAVE_LEGACY_9, notify);
}

HRESULT CFoliosetDocument::Save8xFile(const COrvelFilePath& path, ILoadSaveProgressNotify* notify)
{
    IORVELXMLWriter* raw = nullptr;
    HRESULT result = IORVELXMLWriter::CreateORVELXMLWriter(&raw, path);
    if (FAILED(result) || !raw)
        return FAILED(result) ? result : E_FAIL;
    CComPtr<IORVELXMLWriter> writer;
    writer.Attach(raw);
    return WriteLegacyXml(writer, XSAVE_LEGACY_8, notify);
}

HRESULT CFoliosetDocument::WriteLegacyXml(IORVELXMLWriter* writer, XSAVE mode, ILoadSaveProgressNotify* notify)
{
    HRESULT result = writer->OutputXMLHeader();
    if (FAILED(result))
        return result;
    writer->startElement("qvk");
    writer->WriteTextAttribute("xmlns", "http://www.orvel.example/folioset/qvk");
    writer->WriteTextAttribute("xmlns:svg", "http://www.w3.org/2000/svg");
    writer->WriteTextAttribute("xmlns:xlink", "http://www.w3.org/1999/xlink");
    writer->startElement("FileSource");
    writer->WriteElementContents("Orvel Folioset Linux Version 1.0.92.0");
    writer->endElement("FileSource");
    writer->startElement("Whiteboard");
    if (m_pPageListModel) {
        result = m_pPageListModel->SaveToXML(writer, PAGE_ID(), mode, notify);
        if (FAILED(result))
            return result;
    }
    writer->endElement("Whiteboard");
    if (m_pAttachmentsController) {
        result = m_pAttachmentsController->SaveToXML(writer, mode);
        if (FAILED(result))
            return result;
    }
    writer->endElement("qvk");
    // A file that did not reach the disk whole is no save.
    return writer->Close();
}

std::vector<CAtlString> CFoliosetDocument::TakeUnreportedLeftOutFiles()
{
    std::vector<CAtlString> fresh;
    for (const CAtlString& name : m_LeftOutFiles) {
        if (std::find(m_ReportedLeftOutFiles.begin(), m_ReportedLeftOutFiles.end(), name) !=
            m_ReportedLeftOutFiles.end())
            continue;
        m_ReportedLeftOutFiles.push_back(name);
        fresh.push_back(name);
    }
    return fresh;
}

bool CFoliosetDocument::WriteThemesInto(const COrvelDirectoryPath& themes)
{
    // The themes are written afresh at every save.
    if (themes.DirectoryExists())
        CDirectoryManipulator::RemoveDirectoryAndContents(themes);
    if (!CDirectoryManipulator::CreateDirectory(themes))
        return false;
    boost::shared_ptr<IFoliosetThemeController> themeController = GetThemeController();
    return !themeController || SUCCEEDED(themeController->SaveThemes(themes));
}

void CFoliosetDocument::ReportRecoveryCopyBehind(const COrvelDirectoryPath& folder, HRESULT failure)
{
    if (m_pParent)
        m_pParent->MessageBoxRecoveryCopyBehind(CSaveStaging::FoundNoRoom(failure, folder));
}
