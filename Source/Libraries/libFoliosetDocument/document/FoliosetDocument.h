// The open lesson document: owns its collaborators (notifier, undo
// history, page and group lists, view state, working folder, attachments,
// crash-recovery writer, file lock), keeps its identity, dirty and
// auto-export state, saves itself into its container and forwards user
// requests to its parent.
#pragma once

#include <functional>
#include <map>
#include <string>

#include <boost/enable_shared_from_this.hpp>
#include <boost/function.hpp>
#include <set>
#include <string>
#include <vector>

#include "AutoExportData.h"
#include "FoliosetNotifier.h"
#include "IDocumentMessageBoxes.h"
#include "IFoliosetDocument.h"
#include "UndoRedoManager.h"

class CAttachmentsController;
class CAttachmentsModel;
class CDocumentUIState;
class CFoliosetRdf;
class CRecoveryFolderClaim;
class CSaveStaging;
class IAssessmentManager;
class CPageListController;
class IDataController;
class IFoliosetAssessmentXml;
class CPageListModel;
class CTempFileManager;
class CTemplateInfo;
class ICrashRecovery;
class IOpenTextEdit;
class IORVELXMLWriter;
class ITempFileManagerEx;
class IFileLock;
class TiXmlDocument;
struct _PREVIEW_GENERATION_INFO;

class CFoliosetDocument : public IFoliosetDocument, public boost::enable_shared_from_this<CFoliosetDocument>
{
public:
    // Makes the page list controller of a new document in place of the
    // document's own one, while a factory is set.
    typedef boost::function<boost::shared_ptr<IPageListController>(CFoliosetDocument*,
                                                                    const boost::shared_ptr<CPageListModel>&)>
        PageListControllerFactory;
    static void SetPageListControllerFactory(const PageListControllerFactory& factory);
    // The same for the theme controller.
    typedef boost::function<boost::shared_ptr<IFoliosetThemeController>(IFoliosetDocument*)> ThemeControllerFactory;
    static void SetThemeControllerFactory(const ThemeControllerFactory& factory);
    // Called with each archive a save has written, before it is read back:
    // tests damage it there.
    typedef boost::function<void(const COrvelFilePath&)> WrittenArchiveHook;
    static void SetWrittenArchiveHook(const WrittenArchiveHook& hook);

    // A document over a folder that the caller keeps (nothing is created
    // or removed there); for the services of pages that need no files.
    explicit CFoliosetDocument(const COrvelDirectoryPath& workingDirectory = COrvelDirectoryPath());
    // Over the given working folder, which is not created; destroying the
    // document removes it.
    CFoliosetDocument(const COrvelDirectoryPath& workingFolder, const COrvelDirectoryPath& extraFolder,
                      const CAtlString& name, IDocumentParent* parent, const COrvelFilePath& videoPlayer,
                      const COrvelFilePath& videoPlayerSkin, int zoom);
    // Over a new working folder "Folioset", "Folioset1" ... below the
    // crash-recovery base folder; destroying the document removes it.
    CFoliosetDocument(const CAtlString& name, IDocumentParent* parent, const COrvelDirectoryPath& extraFolder,
                      const COrvelFilePath& videoPlayer, const COrvelFilePath& videoPlayerSkin, int zoom);
    ~CFoliosetDocument() override;

    CFoliosetDocument(const CFoliosetDocument&) = delete;
    CFoliosetDocument& operator=(const CFoliosetDocument&) = delete;

    CFoliosetNotifier* GetNotifier() override;
    ANNOTATION_ID GetNextUniqueObjectID() override;
    boost::shared_ptr<IPageListController> GetPageListController() override;
    boost::shared_ptr<IPageListModel> GetPageListModel() override;
    // The document's own page list controller; empty while a stand-in is used.
    boost::shared_ptr<CPageListController> GetRawPageListController();
    // The first object with that id in the pages' master lists, in page
    // order; null when no page holds it.
    CComPtr<IAnnotation4Base> FindAnnotation(ANNOTATION_ID object);
    // The assessment XML, made with the document over its assessment store;
    // another one may be put in its place.
    boost::shared_ptr<IFoliosetAssessmentXml> GetXml() override { return m_pAssessmentXml; }
    void SetXml(const boost::shared_ptr<IFoliosetAssessmentXml>& xml) { m_pAssessmentXml = xml; }
    // The document's assessment store (its gradebook and response graphs).
    boost::shared_ptr<IDataController> GetAssessmentStore() { return m_pAssessmentStore; }
    boost::shared_ptr<IAssessmentManager> GetAssessmentManager() { return m_pAssessmentManager; }
    boost::shared_ptr<IGroupListModel> GetGroupListModel() override;
    boost::shared_ptr<IGroupListController> GetGroupListController() override;
    tagGROUPID GetNextUniqueGroupID() override;
    boost::shared_ptr<IFoliosetThemeController> GetThemeController() override;
    boost::shared_ptr<IFoliosetRdf> GetRdf() override;
    ITempFileManager* GetTempFileManager() override;
    PAGE_ID GetNextUniquePageID() override;
    COrvelFilePath GetNameOfPageFile(const PAGE_ID& page) override;
    // The values of the page's question parts from the graph of a copied
    // page (newIdentity without mainGraph) or from the main graph.
    void loadChoiceValues(const boost::shared_ptr<INotePageModel>& page, bool newIdentity, bool mainGraph) override;

    bool isOpenedOldFolioset() override;
    void setOpenedOldFolioset(bool opened) override;
    void SetNeedsUserName(bool needs) override;
    bool GetNeedsUserName() override;
    bool LoadedFSK() override;
    XSAVE GetShouldSaveFormat() override;
    void SetShouldSaveFormat(XSAVE format) override;
    void SetThemeDesignMode(bool on) override;
    bool GetThemeDesignMode() override;
    void SetFSTallixManager(ITallixFSManager* manager) override;
    ITallixFSManager* GetFSTallixManager() override;
    COrvelDirectoryPath GetWorkingDirectory() override;
    COrvelFilePath GetSuggestedSaveAsName() override;
    void SetSuggestedSaveAsName(const COrvelFilePath& name) override;
    COrvelFilePath GetOrignalFileName() override;
    void SetOrignalFileName(COrvelFilePath name) override;

    void clearMapAssessmentId() override;
    AssessmentToPageMap GetAssessmentToPageMap() override;
    void updateMapAssessmentId(const unsigned short* pageGuid, const unsigned short* assessmentGuid) override;
    PAGE_ID getPageID(const unsigned short* guid) override;
    CAtlString getAssessmentGuid(PAGE_ID page) override;

    // --- The document object ----------------------------------------------
    void SetDocumentParent(IDocumentParent* parent) override;
    boost::shared_ptr<IDocumentUIState> GetDocUIState() override;
    CUndoRedoManager* GetUndoRedoManager() override;
    void CancelCommand(CMD_CANCEL_REASON reason) override;
    CAtlString GetDocumentId() override;
    boost::shared_ptr<IAttachmentsModel> GetAttachmentsModel() override;
    boost::shared_ptr<IAttachmentsController> GetAttachmentsController() override;
    HRESULT InitializeNewEmptyFolioset() override;
    // Makes the attachments and the working-folder manager; once per
    // document, before pages are added.
    HRESULT Initialize();
    bool IsDirty() override;
    void SetDirty(bool dirty) override;
    bool IsManifestDirty() override;
    void SetManifestDirty(bool dirty) override;
    bool IsRecoveredFile() override;
    bool IsAccessReadOnly() override;
    bool HasFileBeenSaved() override;
    COrvelFilePath GetFileName() override;
    CAtlString GetFoliosetName() override;
    CAtlString GetDisplayableFoliosetName() override;
    void SetNewFileName(const COrvelFilePath& path) override;
    bool IsAutoExportDirty() override;
    void ClearAutoExportDirty() override;
    void ResetAutoExportToDirty();
    int SetAutoExportType(AEXP_TYPE type) override;
    AEXP_TYPE GetAutoExportType() override;
    int SetAutoExportTime(int minutes) override;
    int GetAutoExportTime() override;
    long GetAutoExportImageWidth() override;
    void SetAutoExportImageWidth(long width) override;
    COrvelFilePath GetAutoExportPath() override;
    void SetAutoExportPath(const COrvelFilePath& path) override;
    HRESULT WriteOutPage(const PAGE_ID& page, bool unused) override;
    // Writes every page into the working folder; all are tried, the last
    // failure is returned.
    HRESULT WriteAllRecoveryPages(bool mode);
    HRESULT BackupInvalidDocWithNew(const COrvelFilePath& file, COrvelFilePath& backup, bool ask) override;
    boost::shared_ptr<TiXmlDocument>* GetMetadataXml();
    // The parent's current page; empty without a parent.
    PAGE_ID GetCurrentPage();
    void SetCurrentPage(PAGE_ID page);
    void OnPageSizeChanged();

    // --- Saving -----------------------------------------------------------
    enum FilterType { FilterNormal = 0, FilterExport = 1 };
    HRESULT SaveToFoliosetFile(const COrvelFilePath& path, ILoadSaveProgressNotify* notify, bool trimUndo,
                               bool keepLock) override;
    HRESULT SaveToFoliosetFileExportFormat(const COrvelFilePath& path, ILoadSaveProgressNotify* notify) override;
    HRESULT SaveCopyToFoliosetFile(const COrvelFilePath& path) override;
    bool FileInUse() override;
    void ReleaseWriteLockOnFile() override;
    bool CreateWriteLockOnFile(const COrvelFilePath& path) override;
    bool IsFileLockedElsewhere(const COrvelFilePath& path) const override;
    bool HasOwnFileChanged() const override;
    // What a save answers when the file under the document's name has
    // changed on disk since the document locked it.
    static const HRESULT kOwnFileChanged;
    HRESULT ChooseGivenOrStoredFilename(const COrvelFilePath& given, COrvelFilePath& chosen) const;
    // Whether the path names the file this document was opened from or last saved to.
    bool IsCurrentFile(const COrvelFilePath& path) const;
    HRESULT TestFileLock(const COrvelFilePath& path) const;
    // Whether the document locked its own file under this name, and another
    // file now stands there.
    bool LockedOwnFileReplaced(const COrvelFilePath& path) const;
    HRESULT SaveToFoliosetFileWorker(const COrvelFilePath& path, ILoadSaveProgressNotify* notify, bool trimUndo,
                                     bool keepLock, bool lockTarget);
    // The file of the document's save format written at temp, once more
    // when a file of the working folder changed while it was packed.
    HRESULT WriteSaveFile(const COrvelFilePath& temp, const COrvelFilePath& target, ILoadSaveProgressNotify* notify,
                          bool keepLock);
    // Ends the save's time that BeginTheOnlySave began: what waited for it
    // is written now.
    void EndSaving();
    // The save has taken the document as it is now: a change from here on
    // is not in the file it writes.
    void NoteSaveTookPages();
    // The document changed: counted against the save that runs, or the
    // last one.
    void NoteChangeForSave();
    HRESULT Save95ZipFile(const COrvelFilePath& zipPath, const COrvelFilePath& target,
                          ILoadSaveProgressNotify* notify, bool keepLock);
    HRESULT Save95ZipFileExportFormat(const COrvelFilePath& path, ILoadSaveProgressNotify* notify);
    HRESULT Save95ZipFileWorker(const COrvelFilePath& zipPath, const COrvelFilePath& target,
                                ILoadSaveProgressNotify* notify, FilterType filter, bool keepLock);
    HRESULT Zip95FileCollectionSaver(const COrvelFilePath& zipPath, ILoadSaveProgressNotify* notify,
                                     CAtlArray<COrvelFilePath>& files, unsigned progressUnits,
                                     CAtlArray<COrvelDirectoryPath>& flashFolders,
                                     CAtlArray<COrvelDirectoryPath>& resourceFolders, CAtlArray<PAGE_ID>& pages);
    // Every page into the working folder, or beside the target when that
    // folder's disk has no room; all are tried, the last failure returned.
    HRESULT WritePagesForSave(ICrashRecovery& writer, bool mode);
    // write(file) for a file of the working folder, tried again beside the
    // target when that folder's disk has no room.
    HRESULT WriteForSave(const COrvelFilePath& file, const std::function<HRESULT(const COrvelFilePath&)>& write);
    // The document's themes into an emptied folder; false on any failure.
    bool WriteThemesInto(const COrvelDirectoryPath& themes);
    // A failed save's cause, when it failed with result for a full disk and
    // none is known.
    void NoteFailureCause(HRESULT result, const COrvelDirectoryPath& targetFolder);
    HRESULT Save90File(const COrvelFilePath& path, ILoadSaveProgressNotify* notify);
    HRESULT Save8xFile(const COrvelFilePath& path, ILoadSaveProgressNotify* notify);
    // Why the last save failed, as far as the teacher can act on it.
    enum class SaveFailure {
        None,          // it did not fail, or for no cause told apart here
        NoRoom,        // a disk it wrote to was full
        NotChecked,    // the written file did not read back whole
        SourceChanged  // a file of the working folder changed while it was packed, twice
    };
    SaveFailure LastSaveFailure() const { return m_eLastSaveFailure; }
    // What a save answers while another save of the document is under way
    // (one started from inside the first one's progress).
    static const HRESULT kSaveUnderWay;
    // A save is under way: the writers into the working folder wait for
    // its end (see ICrashRecovery::SaveStarted).
    bool IsSaving() const { return m_bSaving; }
    // The document changed after the last save took its pages (a timer or
    // an add-on at work during the save, or as its progress closed): the
    // file written lacks that change, so the document is still to be saved.
    bool ChangedSinceLastSaveTookItsPages() const { return m_bChangedSinceSaveTook; }
    // The crash-recovery writer could not bring the working folder up to
    // date, the first failed write answering failure: the parent tells the
    // teacher, and whether the disk is full.
    void ReportRecoveryCopyBehind(const COrvelDirectoryPath& folder, HRESULT failure);
    // The files (names inside the lesson) that the last save had to leave out
    // and that nobody has been told of yet; each is given once only.
    std::vector<CAtlString> TakeUnreportedLeftOutFiles();
    // Removes the complete copies that saves of this lesson, killed before
    // their last step, left beside it, and the archives they were building;
    // called once the lesson is known whole.
    static void RemoveSaveLeftovers(const COrvelFilePath& lesson);

    // --- Opening (FoliosetDocumentOpen.cpp) ---------------------------------
    // Fills a fresh document from a container, or from another format
    // through the parent's converter; an empty path starts a new document.
    HRESULT OpenFile(const COrvelFilePath& path, ILoadSaveProgressNotify* notify, bool checkInUse);
    HRESULT Load95ZipFile(const COrvelFilePath& path, ILoadSaveProgressNotify* notify);
    HRESULT ConvertFileAndLoad(const COrvelFilePath& path, ILoadSaveProgressNotify* notify);
    // Builds the document from an unpacked folder; a record, when given,
    // names the pages, groups and themes in place of the manifest.
    HRESULT ProcessUnzippedFolder(const COrvelDirectoryPath& folder, ILoadSaveProgressNotify* notify,
                                  _PREVIEW_GENERATION_INFO* info);
    // Pages of the last open whose files could not be read and now stand as
    // empty replacements, so that the window can say so.
    size_t GetUnreadablePageCount() const { return m_UnreadablePages.size(); }
    const std::vector<PAGE_ID>& GetUnreadablePages() const { return m_UnreadablePages; }
    // Why a page could not be read: its file is damaged or missing, its
    // strokes have more points than a page (or a stroke) may have, it is past
    // another of the limits a page may reach (size, nesting), or its entry
    // names a file outside the lesson (which is never read).
    enum class PageReadFailure { Damaged, Missing, TooManyPoints, TooLarge, OutsideTheLesson };
    static bool IsPastTheLimits(PageReadFailure cause)
    {
        return cause == PageReadFailure::TooManyPoints || cause == PageReadFailure::TooLarge;
    }
    // Per page of GetUnreadablePages, in the same order.
    const std::vector<PageReadFailure>& GetUnreadablePageCauses() const { return m_UnreadableCauses; }
    // The last open left out what the file holds (pages past the most a
    // lesson opens with, pages past the limits a page may reach; their
    // files stay in the working folder as they were): the lesson is
    // read-only under that file's name and is never saved over that file,
    // which would lose them.
    bool IsOpenedInPart() const { return m_bOpenedInPart; }
    bool WouldLoseLeftOutContent(const COrvelFilePath& target) const;
    // A save over the file a lesson opened in part was read from.
    static const HRESULT kOpenedInPart;
    // OpenFile's answers for a lesson file that cannot be opened, by why:
    // it does not unpack (cut short, damaged), it would unpack to more than
    // an archive may, or it unpacks to no lesson (no list of pages, no page).
    static constexpr HRESULT kDamagedContainer = static_cast<HRESULT>(0x80030109L);
    static constexpr HRESULT kContainerTooLarge = static_cast<HRESULT>(0x80030111L);
    static constexpr HRESULT kNoLessonInContainer = static_cast<HRESULT>(0x800300FBL);
    // And for a file that is none to open: a folder, a pipe or a device
    // (it is never opened); one the user may not read; and a lesson whose
    // contents the working folder could not take (no room, no right to
    // write). GetOpenSystemError tells the errno behind the last two.
    static constexpr HRESULT kNotALessonFile = static_cast<HRESULT>(0x80030112L);
    static constexpr HRESULT kLessonUnreadable = static_cast<HRESULT>(0x8003001EL);
    static constexpr HRESULT kWorkingFolderNotWritable = static_cast<HRESULT>(0x80030113L);
    int GetOpenSystemError() const { return m_OpenSystemError; }
    // The most pages a lesson opens with; the pages its manifest names
    // beyond them are left out (each unreadable page costs a write).
    static constexpr size_t kMostPages = 5000;
    void SetMostPages(size_t most) { m_MostPages = most; }
    size_t GetMostPages() const { return m_MostPages; }
    size_t GetPagesLeftOutPastTheLimit() const { return m_PagesPastTheLimit; }
    // A page the last open did not read for the limits a page may reach:
    // its file in the working folder stands for it as it is, and no writer
    // puts the empty page shown in its place over that file.
    bool IsPageKeptAsStored(const PAGE_ID& page) const { return m_PagesKeptAsStored.count(page.GetString()) > 0; }
    // The pages past the most a lesson opens with whose files the working
    // folder holds, in the manifest's order: every writer carries them, so
    // that no write of the folder or save cuts the lesson short.
    const std::vector<PAGE_ID>& GetPagesLeftOut() const { return m_PagesLeftOut; }
    bool IsPageLeftOut(const PAGE_ID& page) const { return m_PagesLeftOutNames.count(page.GetString()) > 0; }
    // The lesson's response data (metadata.rdf) was there but could not be
    // read: it opened as a lesson without it, its pages describing themselves.
    bool IsResponseDataUnreadable() const { return m_bResponseDataUnreadable; }
    // The container held some file twice with different contents (a damaged
    // file): the last open read the first of each.
    bool HoldsConflictingEntries() const { return m_bConflictingEntries; }
    // The manifest's file-source text of the last load.
    CAtlString GetFileSource() const { return m_FileSource; }

    // --- Crash recovery (FoliosetDocumentRecovery.cpp) ----------------------
    void SetRecovered(bool recovered);
    // The working folder holds what the lesson's file holds (just saved or
    // opened, or a new lesson): a crash now leaves nothing to offer.
    void MarkWorkingFolderSaved();
    // The working folder says whether this is a copy opened while another
    // program holds the file: after a crash of both, the other's work is
    // offered first.
    void NoteFileInUseInWorkingFolder();
    // A page refused an object: it holds as many stroke points as a page may.
    void NotePageFull();
    // Told once per page kept as stored, at each refusal for want of room.
    void PageChangeRefused(const PAGE_ID& page, HRESULT why) override;
    void LessonListingChanged() override;
    // How many changes the pages have refused so far (each told).
    unsigned RefusalsTold() const { return m_nRefusalsTold; }
    // Of those, how many no later try can lift: the page is kept as stored.
    unsigned LastingRefusalsTold() const { return m_nLastingRefusalsTold; }
    // Students' answers came into the assessment store: they are outside
    // the undo history, so the gradebook is marked changed here, the
    // recovery copy takes them a moment later and the lesson counts as
    // changed until it is saved.
    void OnAnswersTaken();
    // Writes now what the recovery writer would write a moment after the
    // last changes; true when a write was due.
    bool WritePendingRecoveryChanges();
    // A text edit open on a page: the page is written with the editor's text
    // until the edit ends, a moment after each change to it. The edit stays
    // the caller's.
    void OpenTextEditStarted(IOpenTextEdit* edit);
    void OpenTextEditEnded(IOpenTextEdit* edit);
    void NoteOpenTextChanged(const PAGE_ID& page);
    bool cleanRecoveryFolder();
    CAtlString GetCrashRecoveryBinderDocId();
    void SaveBinderDocId(CAtlString id);

    // --- Links and the parent's messages (FoliosetDocumentLinks.cpp) --------
    // 1 when the link was not followed and the user was told, else 0.
    int ActivateLink(const CAtlString& link, bool& answeredYes);
    HRESULT OpenFSFileLink(const CAtlString& target);
    HRESULT HandleQVKFileDrop(const COrvelFilePath& file);
    HRESULT HandleQVIFileDrop(const CAtlArray<COrvelFilePath>& files);
    int MessageBoxLostData();
    int MessageBoxFileInUse();
    int MessageBoxCantOpenDroppedFile(const CAtlString& file, long code);
    int MessageBoxCantOpenWebLink(const CAtlString& link);
    int MessageBoxCantOpenFileLink();
    int MessageBoxCantOpenPageLink();

    // --- Response questions (FoliosetDocumentResponses.cpp) -----------------
    // Marks each question object supported or not and names, one per line,
    // the device families that the unsupported ones need.
    CAtlString ScanUnsupportedQuestions();
    CAtlString ScanUnsupportedQuestions(const CAtlArray<PAGE_ID>& pages);
    bool HasUnsupportedQuestions();
    // Sets "tallix:supported" on every question of the assessment XML.
    void MarkAssessmentQuestions(IFoliosetRdf& rdf);
    // The nearest quiz title page at or before the page in its group.
    PAGE_ID isTitleFoundInFront(PAGE_ID page);
    void loadChoiceValues();
    CComPtr<IAnnotation4Base> AnnotationForGUID(CAtlString guid);
    HRESULT MoveAnnotationsToProtectedLayer();
    // The page's objects whose GUID no other page holds.
    void GetUniqueQuestionAnnotationsForPage(CAtlArray<CComPtr<IAnnotation4Base>>& result,
                                             const boost::shared_ptr<INotePageModel>& page);
    void NotifyAnnotationGuidChange(CComPtr<IAnnotation4Base>& oldObject, CComPtr<IAnnotation4Base>& newObject);
    // Rebuilds every question the current devices can run only after a
    // conversion, then the assessment XML; renumbers the questions.
    virtual void ConvertResponseQuestions();
    // Rebuilds the page's question as a new question object in the current
    // format; E_FAIL, with the old question left as it was, when it cannot.
    virtual HRESULT RecreateQuestion(const PAGE_ID& page);
    // Builds and appends the assessment of each page, once per assessment,
    // and records every page's assessment.
    void RebuildAssessments(const CAtlArray<PAGE_ID>& pages);

    // --- Response results and assessment data (FoliosetDocumentResults.cpp)
    // Caches, per assessment, the students and question attributes of its
    // submissions.
    void PopulateResults();
    // Puts the submissions kept in the gradebook back into its submissions
    // map, where the results are read from; an entry already there stays.
    void RestoreRecordedSubmissions();
    void GetPrepopulatedResults(const CAtlString& assessment, CAtlArray<boost::shared_ptr<tagSTUDENT>>& students,
                                CAtlArray<boost::shared_ptr<CQuestionAttributes>>& questions) override;
    // Rebuilds the assessment XML of an older document from its pages with
    // results panels and translates their results; true when one was built.
    bool ReGenAssessmentXml(const COrvelDirectoryPath& folder, ILoadSaveProgressNotify* progress);
    bool HasQuestionRelatedAnnotation(CAtlArray<ANNOTATION_ID>& objects, PAGE_ID page) override;
    // Removes the response triples of the page's objects that no other page
    // holds.
    void DeletePageRdf(const boost::shared_ptr<INotePageModel>& page) override;
    // Takes the language as the document's current one and has the current
    // page's selection told again.
    void ResetCurrentLanguage(const CAtlString& language);
    CAtlString GetCurrentLanguage() const { return m_CurrentLanguage; }

    // --- Pages and groups -------------------------------------------------
    PAGE_ID InsertNewPageAfterCurrent(tagGROUPID& group) override;
    PAGE_ID InsertNewPageBeforeCurrent(tagGROUPID& group) override;
    PAGE_ID InsertNewPageAfterCurrent(int& position, const tagGROUPID& group) override;
    virtual PAGE_ID InsertNewPageBeforeCurrent(int position, const tagGROUPID& group);
    void InsertNewGroupAfterCurrent(const CAtlString& title, PAGE_ID& page, tagGROUPID& group,
                                    bool renameWhenFirst) override;
    PAGE_ID InsertNewGroupAndPageAfterCurrent(const CAtlString& title, PAGE_ID& page, tagGROUPID& group,
                                              bool addPage, bool splitGroup, bool renameGroup,
                                              bool atGroupStart) override;
    PAGE_ID InsertNewGroupAndPageAtEnd(const CAtlString& title, tagGROUPID& group) override;
    void MovePageGroup(const tagGROUPID& fromGroup, int first, int end, const tagGROUPID& toGroup,
                       unsigned int position) override;
    // Appends each page's file path; the number of pages given.
    size_t GetPageFileNames(CAtlArray<COrvelFilePath>& paths, const CAtlArray<PAGE_ID>& pages) const;
    boost::shared_ptr<INotePageModel> getPageModelPtr(const unsigned short* guid);

    // --- Download placeholders ----------------------------------------------
    bool IsActiveDownloadInDocument() override;
    void ClearDownloadAnnotations(bool remove) override;
    int FindDownloadAnnotations(LONG downloadId, CAtlArray<CComPtr<IAnnotation4Base>>& placeholders,
                                CAtlArray<PAGE_ID>& pages) override;
    void CleanUpDownloadAnnotations(LONG downloadId) override;
    void UpdateDownloadAnnotations(LONG downloadId, int progress) override;
    int ReplaceDownloadAnnotations(LONG downloadId, bool keepDownloadProperties,
                                   const CComPtr<IAnnotation4Base>& replacement,
                                   CAtlArray<ANNOTATION_ID>& replaced) override;
    bool HasCompressibleImages() override;
    void DisconnectAnnotations();
    void PopulateAnnotionListFromGroupAnnotation(CComPtr<IAnnotation4Base>& group,
                                                 CAtlArray<CComPtr<IAnnotation4Base>>& objects) const;

    // The attachments' messages, shown by the parent; without a parent each
    // answers 6. The parent is not owned.
    void SetMessageBoxParent(IDocumentMessageBoxes* parent);
    virtual int MessageBoxAttachmentFailed();
    virtual int MessageBoxAttachmentNameTooLong();
    virtual int MessageBoxAttachBadShortcut();
    virtual int MessageBoxAttachEXE(const CAtlString& name);
    virtual int MessageBoxDuplicateAttachment(const CAtlString& name, bool several);

protected:
    // The load of ProcessUnzippedFolder; a preview reads pages, groups and
    // themes only and drops pages that cannot be read.
    HRESULT LoadFolder(const COrvelDirectoryPath& folder, ILoadSaveProgressNotify* notify,
                       _PREVIEW_GENERATION_INFO* info, bool preview);
    // The writer that keeps the working folder current.
    virtual boost::shared_ptr<ICrashRecovery> GetCrashRecovery();
    // The working folder's services for the save; null before Initialize.
    virtual ITempFileManagerEx* GetTempFileManagerEx();

private:
    // SetNewFileName without touching the working folder's mark.
    void TakeFileName(const COrvelFilePath& path);
    // The page's objects whose GUID no other page holds; only its question
    // parts when `questionPartsOnly` is set.
    void CollectUniqueObjects(CAtlArray<CComPtr<IAnnotation4Base>>& result,
                              const boost::shared_ptr<INotePageModel>& page, bool questionPartsOnly);
    static bool HasResponseTriples(IAnnotation4Base* object);
    // Whether any object of the page entered it as a question part.
    static bool HoldsQuestionParts(INotePageModel& page);
    // ownsFolder: the working folder is the document's, kept current by its
    // crash-recovery writer and removed with the document; claim, when
    // given, is the one it was made with, which the writer takes over.
    void CommonConstruct(const COrvelDirectoryPath& workingFolder, const COrvelDirectoryPath& extraFolder,
                         const CAtlString& name, IDocumentParent* parent, const COrvelFilePath& videoPlayer,
                         const COrvelFilePath& videoPlayerSkin, int zoom, bool ownsFolder, CRecoveryFolderClaim* claim = nullptr);
    // write(page) for every page of the list, in order; all are tried, the
    // last failure is returned (E_UNEXPECTED for a page without an id).
    HRESULT WriteEveryPage(const std::function<HRESULT(const PAGE_ID&)>& write);
    // Marks the save's time for the working folder's writers and the
    // change check, unless another save is under way: then the save of
    // path is refused, noted as such, and false returned.
    bool BeginTheOnlySave(const COrvelFilePath& path);
    // Loading steps of ProcessUnzippedFolder (FoliosetDocumentOpen.cpp).
    struct CFolderLoad;
    // Why the page's file did not read; a prefetched one is read again by
    // its own reader to learn it.
    PageReadFailure CauseOfFailedRead(const CFolderLoad& load, const PAGE_ID& name, const COrvelFilePath& file,
                                      CTemplateInfo& form, bool prefetched);
    // Each page entry that leaves the lesson gets a free page name of its
    // own, in the page list and in its groups, so that it stands as an
    // empty page the teacher is told about.
    void StandInForEntriesOutside(CFolderLoad& load);
    HRESULT LoadPagesAndGroups(CFolderLoad& load, ILoadSaveProgressNotify* notify);
    void MakeIdentifiersUnique(bool withResponseData);
    void RenewStaleQuestionPages();
    HRESULT ReadPageKinds(CFolderLoad& load, ILoadSaveProgressNotify* notify, bool withResponseData);
    // An older file's title page made anew as a quiz cover page from the
    // cover page template; one inside a group starts a group of its own.
    void RenewOldTitlePage(const PAGE_ID& page, const boost::shared_ptr<INotePageModel>& model);
    bool PageFileReads(const CFolderLoad& load, const PAGE_ID& name);
    void LoadDocumentFiles(const COrvelDirectoryPath& folder, CFolderLoad& load);
    HRESULT WriteLegacyXml(IORVELXMLWriter* writer, XSAVE mode, ILoadSaveProgressNotify* notify);
    // Replaces the target by the finished zip in one rename.
    HRESULT ReplaceTargetWith(const COrvelFilePath& zip, const COrvelFilePath& target);
    // The display index after an assessment's last page: the greatest of its
    // indexes in the page list, its group and the document, plus one.
    long long IndexAfter(const PAGE_ID& page);

    CFoliosetNotifier m_Notifier;
    CUndoRedoManager m_UndoRedoManager;
    boost::shared_ptr<IDataController> m_pAssessmentStore;
    // Over the same store as the gradebook.
    boost::shared_ptr<IAssessmentManager> m_pAssessmentManager;
    boost::shared_ptr<CFoliosetRdf> m_pRdf;
    boost::shared_ptr<IFoliosetAssessmentXml> m_pAssessmentXml;
    CAutoExportData m_AutoExportData;
    ANNOTATION_ID m_nNextObjectID;
    int m_nNextGroupID;
    boost::shared_ptr<CPageListModel> m_pPageListModel;
    boost::shared_ptr<IPageListController> m_pPageListController;
    boost::shared_ptr<IGroupListModel> m_pGroupListModel;
    boost::shared_ptr<IGroupListController> m_pGroupListController;
    boost::shared_ptr<ICrashRecovery> m_pCrashRecovery;
    boost::shared_ptr<CDocumentUIState> m_pDocUIState;
    boost::shared_ptr<TiXmlDocument> m_pMetadataXml;
    boost::shared_ptr<IFoliosetThemeController> m_pThemeController;
    boost::shared_ptr<CAttachmentsModel> m_pAttachmentsModel;
    boost::shared_ptr<CAttachmentsController> m_pAttachmentsController;
    boost::shared_ptr<CTempFileManager> m_pTempFileManager;
    boost::shared_ptr<IFileLock> m_pFileLock;
    // The path m_pFileLock was opened on.
    COrvelFilePath m_LockedFile;
    IDocumentParent* m_pParent = nullptr;

    bool m_bOpenedOldFolioset;
    bool m_bNeedsUserName;
    bool m_bLoadedFSK;
    std::vector<PAGE_ID> m_UnreadablePages;
    std::vector<PageReadFailure> m_UnreadableCauses;
    // While a container's folder loads: why its entries that did not unpack
    // were refused, by stored name.
    std::map<std::wstring, PageReadFailure> m_EntriesNotUnpacked;
    size_t m_PagesPastTheLimit = 0;
    std::set<std::wstring> m_PagesKeptAsStored;
    // Pages kept as stored whose refusal of a change the user was told of.
    std::set<std::wstring> m_PagesToldKeptAsStored;
    unsigned m_nRefusalsTold = 0;
    unsigned m_nLastingRefusalsTold = 0;
    std::vector<PAGE_ID> m_PagesLeftOut;
    std::set<std::wstring> m_PagesLeftOutNames;
    bool m_bOpenedInPart = false;
    COrvelFilePath m_OpenedInPartFrom;
    bool m_bResponseDataUnreadable = false;
    bool m_bConflictingEntries = false;
    int m_OpenSystemError = 0;
    size_t m_MostPages = kMostPages;
    XSAVE m_eSaveFormat;
    bool m_bThemeDesignMode;
    ITallixFSManager* m_pFSTallixManager;
    COrvelDirectoryPath m_WorkingDirectory;
    COrvelDirectoryPath m_ExtraFolder;
    COrvelFilePath m_VideoPlayer;
    COrvelFilePath m_VideoPlayerSkin;
    COrvelFilePath m_SuggestedSaveAsName;
    COrvelFilePath m_OriginalFileName;
    COrvelFilePath m_CurrentFileName;
    CAtlString m_DocumentName;
    CAtlString m_DocumentId;
    CAtlString m_FileSource;
    AssessmentToPageMap m_AssessmentToPage;
    // Per assessment "xml:id": its students and question attributes.
    std::map<Tallix::StringBuffer, boost::shared_ptr<CAtlArray<boost::shared_ptr<tagSTUDENT>>>> m_StudentResults;
    std::map<Tallix::StringBuffer, boost::shared_ptr<CAtlArray<boost::shared_ptr<CQuestionAttributes>>>>
        m_QuestionResults;
    CAtlString m_CurrentLanguage;
    IDocumentMessageBoxes* m_pMessageBoxParent = nullptr;
    bool m_bDirty = false;
    bool m_bManifestDirty = false;
    bool m_bRecovered = false;
    bool m_bSaved = false;
    std::vector<CAtlString> m_LeftOutFiles;
    std::vector<CAtlString> m_ReportedLeftOutFiles;
    SaveFailure m_eLastSaveFailure = SaveFailure::None;
    bool m_bSaving = false;
    bool m_bChangedSinceSaveTook = false;
    // A lesson is being read from a folder: what its manifest lists is
    // what the folder holds, no change of it.
    bool m_bReadingFolder = false;
    // While a save runs, where it puts what the working folder has no room for.
    CSaveStaging* m_pSaveStaging = nullptr;
    bool m_bReadOnly = false;
    // The file was held by another program when it was opened.
    bool m_bFileInUse = false;
    bool m_bOwnsWorkingFolder = false;
    long m_nAutoExportMark = -1;
    // The store's count of answers taken in when the lesson was last read
    // or saved, and when it was last exported on its own.
    unsigned long m_nSavedAnswers = 0;
    unsigned long m_nAutoExportAnswers = 0;
    unsigned long AnswersTakenCount() const;
};

// A new document over a new working folder; not yet initialised (call
// InitializeNewEmptyFolioset or open a file next).
boost::shared_ptr<CFoliosetDocument> CreateFoliosetDocument(const CAtlString& name, IDocumentParent* parent,
                                                            const COrvelDirectoryPath& extraFolder,
                                                            const COrvelFilePath& videoPlayer,
                                                            const COrvelFilePath& videoPlayerSkin, int zoom);
// The same over a given working folder.
boost::shared_ptr<CFoliosetDocument> CreateFoliosetDocument(const COrvelDirectoryPath& workingFolder,
                                                            const COrvelDirectoryPath& extraFolder,
                                                            const CAtlString& name, IDocumentParent* parent,
                                                            const COrvelFilePath& videoPlayer,
                                                            const COrvelFilePath& videoPlayerSkin, int zoom);

// Places the quiz cover page template (the gallery item the working folder
// keeps) on the cover page at position of group, or at the current page's
// position when position is negative. Bound as a call without arguments by
// the page list controller when it makes a cover page.
void SetupTitlePageTemplateLibFoliosetDocumentImpl(IFoliosetDocument* document, int position, tagGROUPID group);
