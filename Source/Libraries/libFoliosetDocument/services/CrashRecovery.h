// The crash-recovery writer of a document: keeps the document's working
// folder a whole, current copy of the document while the user works (page
// files when a page is added or left and a moment after every change, the
// manifest with metadata.xml and preview.png, the response metadata and the
// assessment step when they changed), so that the folder can be reopened
// after a crash and is what a save zips. The text of a very full page is
// made a slice at a time between turns of the event loop, so that its
// writes never hold the window for long.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "ICrashRecovery.h"
#include "RecoveryFileWriter.h"
#include "RecoveryFolderClaim.h"
#include "RecoveryPreview.h"
#include "RecoveryWriteSchedule.h"
#include "SlicedPageText.h"

class CFoliosetDocument;
class CFoliosetNotifier;
class TiXmlDocument;
class QTimer;
class INotePageModel;

class CCrashRecovery : public ICrashRecovery
{
public:
    // A page of at least this many objects has the text of its timed write
    // made a slice at a time, each slice about kSliceMs of the thread: input
    // that comes meanwhile waits that long at most.
    static const unsigned kSlicedFromObjects = 1000;
    static const int kSliceMs = 4;
    // A slice made while a timed write waits for the text, near its time.
    static const int kHurriedSliceMs = 32;
    // The slices wait while the teacher draws, until her input has been
    // quiet that long, but a write waits so long at most.
    static const int kSliceAfterInputMs = 50;
    static const int kSlicesWaitAtMostMs = 1000;
    // The preview of such a page as the first waits until her input has
    // been quiet this long.
    static const int kPreviewAfterInputMs = 2000;

    // How the writer treats its folder. An owned folder is kept current from
    // the document's events, claimed for this program while the writer lives
    // and emptied when it goes. A borrowed folder is the caller's: pages and
    // files are written there only when asked, and nothing is removed.
    enum class FolderUse { Owned, Borrowed };

    CCrashRecovery(CFoliosetDocument* document, const COrvelDirectoryPath& folder,
                   FolderUse use = FolderUse::Owned);
    ~CCrashRecovery() override;
    CCrashRecovery(const CCrashRecovery&) = delete;
    CCrashRecovery& operator=(const CCrashRecovery&) = delete;
    // Takes over the claim its folder was made with, for an owned folder.
    void AdoptClaim(CRecoveryFolderClaim& claim);

    // The folder's file of the page; empty for an id that is not a page file
    // name ("page" and digits, ".svg"), so that an id read from a file never
    // names a path outside the folder.
    COrvelFilePath GetNameOfPageFile(PAGE_ID page) override;
    PAGE_ID SuggestUniquePageID() override;
    // Deletes the folder with its contents; true when it is gone.
    bool removeCrashRecoveryFolder() override;

    // The page when it changed since it was last written; 0x80070057
    // without a document.
    HRESULT WriteRecoveryPage(PAGE_ID page) override;
    // The page in any case, before a save; compress asks for the pictures
    // as the saved file refers to them.
    HRESULT WriteRecoveryPageWhenSave(PAGE_ID page, bool compress) override;
    // Writes "page<n>.tmp" and renames it over the page file, so that the
    // page file is always a whole page; a failure keeps the old page file
    // and the page's unsaved-changes flag.
    HRESULT WriteOutPage(PAGE_ID page, bool compress);
    // The manifest when the document marked it changed, the response
    // metadata and the assessment step when theirs changed. A part that
    // fails keeps its flag, to be tried again.
    HRESULT WriteOutDocumentFiles() override;
    HRESULT WriteOutFileManifest();
    HRESULT WritePageCopy(PAGE_ID page, bool compress, const COrvelFilePath& file) override;
    HRESULT WriteDocumentFilesInto(const COrvelDirectoryPath& folder) override;
    HRESULT WriteOutFileMetadataRdf();
    HRESULT WriteOutFileAssessmentXml();

    void OnCurrentPageChanged(PAGE_ID previous, PAGE_ID next);
    void OnPageAdded(PAGE_ID page, unsigned index);
    void OnAttachmentAdded(tagATTACHMENT_ID attachment);
    void OnAttachmentDeleted(tagATTACHMENT_ID attachment);
    HRESULT OnAttachmentsChanged();

    // Writes what changed since the last write: the changed pages (the
    // current one among them) when dirty, then the document's files. Run a
    // moment after the changes; writing still being grouped stays grouped.
    void WritePendingChanges();
    // A write is due, or a page file of the last one is still on its way
    // to the disk, or its preview still drawn in slices.
    bool HasPendingWrite() const;
    // A page's text is being made a slice at a time.
    bool IsSlicingPageText() const { return m_pSliced != nullptr; }
    // The folder holds what the lesson's file holds (saved, opened or new):
    // not worth offering after a crash until a change is written.
    void MarkSaved() override;
    void SetOpenTextEdit(IOpenTextEdit* edit) override;
    void OpenTextEditEnded(IOpenTextEdit* edit) override;
    void NoteOpenTextChanged(const PAGE_ID& page) override;
    void NoteAnswersTaken() override;
    void NoteLessonListingChanged() override;
    // The page changed, as it told where the change was made: its file is
    // written a moment later.
    void NotePageChanged(const PAGE_ID& page);
    void SaveStarted() override;
    void SaveEnded() override;

private:
    // Of the longest time a change waits for its write, what is kept for
    // its way to the writer and for its file's way to the disk.
    static const int kChangeReachesWriterMs = 800;

    // The timed write: page files go to the disk on the file writer's
    // thread where there is one.
    void WriteTimedChanges();
    void WriteChanges(bool background);
    HRESULT WritePageFile(PAGE_ID page, bool compress, bool finishWriting, bool background = false);
    // The page's text made now, its file written on the file writer's
    // thread; a failure found there marks the page changed again.
    HRESULT WritePageInBackground(const PAGE_ID& page, INotePageModel& model, INotePageController& controller,
                                  const COrvelFilePath& target);
    // Every page file given to the file writer is on disk and its answer
    // taken in (a page text still being sliced made at once): before
    // anything writes or reads the folder's files.
    void FinishBackgroundWrites();
    // Gives the page's text to the file writer's thread, the page written
    // as it is now.
    void HandOverPageText(const PAGE_ID& page, INotePageModel& model, INotePageController& controller,
                          const COrvelFilePath& target, std::string text);
    // Makes the next slice of the page text under way, and hands it over
    // once whole (now, when `atOnce`).
    void WriteNextSlice(bool atOnce);
    // The page's timed writes make its text a slice at a time.
    bool WritesInSlices(const PAGE_ID& page) const;
    void FinishSlicedText();
    // A timed write for what a write left behind (the manifest, a preview
    // put off) in that long, or sooner when one is due sooner.
    void FollowUpIn(qint64 ms);
    // How long what a write put off (the preview, the manifest) waits yet:
    // for the page files on their way and for the teacher's input to rest
    // a while.
    qint64 PreviewWaitMs() const;
    // A change the page does not note: text made earlier is not used.
    void DistrustSlicedText(const PAGE_ID& page);
    // The answers of a timed write are all in: the folder's state is told.
    void BackgroundWriteEnded();
    // The page's file written whole at target (through a ".tmp" beside it).
    HRESULT WritePageXml(INotePageModel& model, bool compress, const COrvelFilePath& target);
    // The manifest, marked changed by the pages' writes alone, waits for
    // the teacher's pause: the lesson holds a page so full that listing the
    // files its objects use would hold the window, and her input has not
    // rested. What it lists besides the files (pages, groups, themes,
    // attachments) is written at once.
    bool ManifestWaitsForPause() const;
    // The response metadata, the assessment step and, unless it waits, the
    // manifest, each when its flag says it changed.
    HRESULT WriteDocumentFiles(bool manifestWaits);
    // The manifest and metadata.xml into folder (the preview too when it is
    // this writer's own folder); a copy leaves the saved mark alone.
    HRESULT WriteManifestFiles(const COrvelDirectoryPath& folder, bool copy);
    // Tells the teacher once, through the document, when the folder stops
    // following her work (failure: the first failed write's answer, S_OK
    // when every write went); again after it followed once more.
    void NoteFolderFollowed(HRESULT failure);
    // Writing the page's file took that long: its next writes take as long,
    // which the schedule allows for while the page is shown.
    void NoteWriteTook(const PAGE_ID& page, qint64 ms);
    // The page file with the open edit's text when the edit is on the page.
    HRESULT WritePageWithOpenText(const PAGE_ID& page, bool background);
    // A change to the page (empty: the current page); lesson is set for a
    // change of what the manifest lists (order, groups, themes, names).
    void NoteChange(const PAGE_ID& page, bool lesson);
    // The page's file no longer holds the page: its flag is set.
    void NotePageBehind(const PAGE_ID& page);
    // Whether the page's file is behind the page: a command marked it, or
    // the page changed (by whatever route) since this writer wrote it.
    bool IsBehind(const PAGE_ID& page, INotePageModel& model, INotePageController& controller) const;
    // The page as it is now is in its file.
    void NoteWritten(const PAGE_ID& page, INotePageModel& model, INotePageController& controller);
    // Answers were taken in or cleared: the gradebook is written with the
    // next write.
    void NoteGradebookChange();
    void WatchChanges(CFoliosetNotifier& notifier);
    // True while a save packs the folder: the write is then made when the
    // save ends.
    bool WaitsForSave();
    // Drops the saved mark once the folder holds a change the file lacks.
    void ForgetSavedMark();
    // The file's bytes before a write while the folder is marked saved;
    // ForgetSavedMarkIfChanged drops the mark only when the write changed
    // them.
    std::optional<std::string> BytesWhileMarked(const COrvelFilePath& file) const;
    void ForgetSavedMarkIfChanged(const std::optional<std::string>& before, const COrvelFilePath& file);
    void ClaimFolder();
    // "metadata.xml" in folder from the document's package metadata; 0x8000FFFF when
    // it could not be written (the old file stays).
    HRESULT WriteOutMetadataXml(const boost::shared_ptr<TiXmlDocument>& metadata, const COrvelDirectoryPath& folder);

    int m_nCurrentPageListener = -1;
    int m_nPageAddedListener = -1;
    int m_nAttachmentAddedListener = -1;
    int m_nAttachmentDeletedListener = -1;
    COrvelDirectoryPath m_Folder;
    CFoliosetDocument* m_pDoc;
    CFoliosetNotifier* m_pNotifier = nullptr;
    FolderUse m_Use;
    CRecoveryFolderClaim m_Claim;
    CRecoveryPreview m_Preview;
    // Take the preview's listeners off the notifier.
    std::vector<std::function<void()>> m_PreviewListeners;
    // Take the change listeners off the notifier.
    std::vector<std::function<void()>> m_ChangeListeners;
    std::set<std::wstring> m_ChangedPages;
    // How long the last write of each page's file held the thread.
    std::map<std::wstring, qint64> m_PageWriteMs;
    // The revision of each page (PageChanges.h) its file was last written at.
    std::map<std::wstring, uint64_t> m_WrittenRevisions;
    bool m_bLessonChanged = false;
    bool m_bSavedMark = false;
    bool m_bChangedSinceMark = false;
    std::unique_ptr<CRecoveryWriteSchedule> m_pSchedule;
    IOpenTextEdit* m_pOpenTextEdit = nullptr;
    bool m_bBehindTold = false;
    bool m_bSaveUnderWay = false;
    bool m_bWriteAfterSave = false;
    // The preview lags the first page: it was put off during steady work.
    bool m_bPreviewBehind = false;
    // The preview put off is of a first page so full that drawing it would
    // hold the window: it follows once the teacher's input rests, where a
    // quick one follows the write a quiet while later.
    bool m_bPreviewWaitsForPause = false;
    // The manifest waits for the teacher's pause: a page's write marked it
    // changed, and writing it over a very full page would hold the window.
    bool m_bManifestBehind = false;
    // Made on the first timed write that can use it.
    std::unique_ptr<CRecoveryFileWriter> m_pFileWriter;
    // The first failure of the timed write whose page files are on their way.
    HRESULT m_BackgroundFailure = S_OK;
    int m_nBackgroundFiles = 0;
    QElapsedTimer m_TimedWrite;
    // The page whose text is being made a slice at a time (counted among
    // the files on their way), and a timed write that came meanwhile.
    struct SlicedWrite {
        PAGE_ID page;
        std::unique_ptr<CSlicedPageText> text;
        QElapsedTimer began;
        // The first page shown after an open: the first slice waits a
        // quiet while from the first turn of the event loop.
        bool waitsForTheShow = false;
    };
    std::unique_ptr<SlicedWrite> m_pSliced;
    // The text the last sliced write handed over: the next one of its page
    // takes from it what did not change.
    std::unique_ptr<SlicedWrite> m_pLastSliced;
    bool m_bWriteAfterSlices = false;
    // Since the timed write came that waits for the slices, and how long
    // they go on as they are before they grow.
    QElapsedTimer m_SlicesHurry;
    qint64 m_nSlicesHurryMs = 0;
    std::unique_ptr<QTimer> m_pSliceTimer;
    std::unique_ptr<QTimer> m_pFollowUp;
};
