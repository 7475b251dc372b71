// The lesson document as the rest of the program sees it: its notifier, the
// services its pages use, and its small state values.
#pragma once

#include <map>

#include <boost/shared_ptr.hpp>

#include "AnnotationTypes.h"
#include "AtlContainers.h"
#include "AutoExportData.h"
#include "ComPtr.h"
#include "DocumentTypes.h"
#include "orvelfileutils.h"
#include "stringbuffer.h"

class CFoliosetNotifier;
class CUndoRedoManager;
class IAnnotation4Base;
class IAttachmentsController;
class IAttachmentsModel;
class IDocumentParent;
class IDocumentUIState;
class ILoadSaveProgressNotify;
class CQuestionAttributes;
class IFoliosetAssessmentXml;
class IFoliosetRdf;
struct tagSTUDENT;
class IGroupListController;
class IGroupListModel;
class IFoliosetThemeController;
class INotePageModel;
class IPageListController;
class IPageListModel;
class ITallixFSManager;
class ITempFileManager;

// Page GUID to the GUID of the assessment holding the page, in UTF-16
// code-unit order.
typedef std::map<Tallix::StringBuffer, Tallix::StringBuffer> AssessmentToPageMap;

class IFoliosetDocument
{
public:
    virtual ~IFoliosetDocument() {}

    // --- Services used by the pages ---------------------------------------

    // The document's notifier; never null, lives as long as the document.
    virtual CFoliosetNotifier* GetNotifier() = 0;
    // A page refused a change (no room for more strokes, or a page kept as
    // its file holds it): the user is told why.
    virtual void PageChangeRefused(const PAGE_ID& /*page*/, HRESULT /*why*/) {}
    // What the lesson's manifest lists besides the files changed: the pages
    // and their order, a group (its title, pages or theme), a page's theme,
    // an attachment. Told by the model that holds it, where the change is
    // made, whichever route made it.
    virtual void LessonListingChanged() {}
    // The object counter's value; the counter then goes up by one.
    virtual ANNOTATION_ID GetNextUniqueObjectID() = 0;
    virtual boost::shared_ptr<IPageListController> GetPageListController() = 0;
    virtual boost::shared_ptr<IPageListModel> GetPageListModel() = 0;
    virtual boost::shared_ptr<IGroupListModel> GetGroupListModel() = 0;
    virtual boost::shared_ptr<IGroupListController> GetGroupListController() = 0;
    // "group%i" from a counter that starts at 0 with the document.
    virtual tagGROUPID GetNextUniqueGroupID() = 0;
    virtual boost::shared_ptr<IFoliosetThemeController> GetThemeController() = 0;
    virtual boost::shared_ptr<IFoliosetRdf> GetRdf() = 0;
    // The working folder of the open document.
    virtual ITempFileManager* GetTempFileManager() = 0;
    // The first "page%i.svg" (i below 100000) whose file the working folder
    // does not hold; empty when all are taken.
    virtual PAGE_ID GetNextUniquePageID() = 0;
    // The path of the page's file in the working folder.
    virtual COrvelFilePath GetNameOfPageFile(const PAGE_ID& page) = 0;
    // Loads the response-choice values of a page's question objects from the
    // main metadata graph, or from the graph of copied content for a page
    // with a new identity when mainGraph is false.
    virtual void loadChoiceValues(const boost::shared_ptr<INotePageModel>& page, bool newIdentity,
                                  bool mainGraph) = 0;
    // Removes the page's response triples from the metadata graph, but not
    // those of objects whose GUID another page still holds (a copied
    // question keeps its choices).
    virtual void DeletePageRdf(const boost::shared_ptr<INotePageModel>& page) = 0;

    // --- State flags ------------------------------------------------------

    virtual bool isOpenedOldFolioset() = 0;
    virtual void setOpenedOldFolioset(bool opened) = 0;
    virtual void SetNeedsUserName(bool needs) = 0;
    virtual bool GetNeedsUserName() = 0;
    virtual bool LoadedFSK() = 0;
    virtual XSAVE GetShouldSaveFormat() = 0;
    virtual void SetShouldSaveFormat(XSAVE format) = 0;
    virtual void SetThemeDesignMode(bool on) = 0;
    virtual bool GetThemeDesignMode() = 0;
    // Not owned; null means no response system.
    virtual void SetFSTallixManager(ITallixFSManager* manager) = 0;
    virtual ITallixFSManager* GetFSTallixManager() = 0;
    virtual COrvelDirectoryPath GetWorkingDirectory() = 0;
    virtual COrvelFilePath GetSuggestedSaveAsName() = 0;
    virtual void SetSuggestedSaveAsName(const COrvelFilePath& name) = 0;
    virtual COrvelFilePath GetOrignalFileName() = 0;
    virtual void SetOrignalFileName(COrvelFilePath name) = 0;

    // --- Assessment-to-page map -------------------------------------------

    virtual void clearMapAssessmentId() = 0;
    // An independent copy.
    virtual AssessmentToPageMap GetAssessmentToPageMap() = 0;
    // Records the assessment a page belongs to, keyed by the page's GUID;
    // an existing entry gets the new assessment.
    virtual void updateMapAssessmentId(const unsigned short* pageGuid, const unsigned short* assessmentGuid) = 0;
    // The first page in document order whose GUID is this one (exact case;
    // a null pointer is the empty GUID); empty when no page carries it.
    virtual PAGE_ID getPageID(const unsigned short* guid) = 0;
    // The assessment of a page: with an empty map the graph's current one;
    // otherwise the entry of the title page in front of the page (else of
    // the page's own GUID), an entry made empty when missing.
    virtual CAtlString getAssessmentGuid(PAGE_ID page) = 0;
    // The assessment XML; none until the response system's data is read.
    virtual boost::shared_ptr<IFoliosetAssessmentXml> GetXml() { return {}; }
    // Appends the result rows and question attributes prepared for an
    // assessment; nothing until they are prepared.
    virtual void GetPrepopulatedResults(const CAtlString& /*assessment*/,
                                        CAtlArray<boost::shared_ptr<tagSTUDENT>>& /*students*/,
                                        CAtlArray<boost::shared_ptr<CQuestionAttributes>>& /*questions*/)
    {
    }

    // --- The document object ----------------------------------------------

    // Not owned; null leaves the document without a user interface.
    virtual void SetDocumentParent(IDocumentParent* parent) = 0;
    virtual boost::shared_ptr<IDocumentUIState> GetDocUIState() = 0;
    // The undo manager, a member of the document.
    virtual CUndoRedoManager* GetUndoRedoManager() = 0;
    // Whether one of the objects on the page is the page's question or a
    // part that the question lists.
    virtual bool HasQuestionRelatedAnnotation(CAtlArray<ANNOTATION_ID>& /*objects*/, PAGE_ID /*page*/)
    {
        return false;
    }
    virtual void CancelCommand(CMD_CANCEL_REASON reason) = 0;
    // "foliosetDocument." and a unique id, fixed for the document object.
    virtual CAtlString GetDocumentId() = 0;
    virtual boost::shared_ptr<IAttachmentsModel> GetAttachmentsModel() = 0;
    virtual boost::shared_ptr<IAttachmentsController> GetAttachmentsController() = 0;
    // Initialises the document with one group "Group1" and one page.
    virtual HRESULT InitializeNewEmptyFolioset() = 0;

    // Changed since the last save: the flag set and the undo history off
    // its clean mark.
    virtual bool IsDirty() = 0;
    // Sets the dirty and the manifest-dirty flag both.
    virtual void SetDirty(bool dirty) = 0;
    virtual bool IsManifestDirty() = 0;
    virtual void SetManifestDirty(bool dirty) = 0;
    virtual bool IsRecoveredFile() = 0;
    virtual bool IsAccessReadOnly() = 0;
    virtual bool HasFileBeenSaved() = 0;

    // The file the document was opened from or last saved to.
    virtual COrvelFilePath GetFileName() = 0;
    // The base name of the suggested save-as name, else the document name.
    virtual CAtlString GetFoliosetName() = 0;
    virtual CAtlString GetDisplayableFoliosetName() = 0;
    virtual void SetNewFileName(const COrvelFilePath& path) = 0;

    virtual bool IsAutoExportDirty() = 0;
    virtual void ClearAutoExportDirty() = 0;
    virtual int SetAutoExportType(AEXP_TYPE type) = 0;
    virtual AEXP_TYPE GetAutoExportType() = 0;
    virtual int SetAutoExportTime(int minutes) = 0;
    virtual int GetAutoExportTime() = 0;
    virtual long GetAutoExportImageWidth() = 0;
    virtual void SetAutoExportImageWidth(long width) = 0;
    virtual COrvelFilePath GetAutoExportPath() = 0;
    virtual void SetAutoExportPath(const COrvelFilePath& path) = 0;

    // Writes the page into the working folder, then what changed of the
    // document files.
    virtual HRESULT WriteOutPage(const PAGE_ID& page, bool unused) = 0;
    virtual HRESULT BackupInvalidDocWithNew(const COrvelFilePath& file, COrvelFilePath& backup, bool ask) = 0;

    // --- Saving -----------------------------------------------------------

    // Saves to path (the current file name when empty). trimUndo keeps the
    // 20 newest undo records; keepLock leaves the file lock alone.
    virtual HRESULT SaveToFoliosetFile(const COrvelFilePath& path, ILoadSaveProgressNotify* notify, bool trimUndo,
                                       bool keepLock) = 0;
    virtual HRESULT SaveToFoliosetFileExportFormat(const COrvelFilePath& path, ILoadSaveProgressNotify* notify) = 0;
    // Writes the lesson as it stands to a file of its own (a copy handed on
    // elsewhere): the document keeps its lock and counts as recovered or not
    // as before.
    virtual HRESULT SaveCopyToFoliosetFile(const COrvelFilePath& path) = 0;
    // True while the document holds a lock object on its file.
    virtual bool FileInUse() = 0;
    virtual void ReleaseWriteLockOnFile() = 0;
    virtual bool CreateWriteLockOnFile(const COrvelFilePath& path) = 0;
    // Whether another holder has the existing file at the path locked, so
    // that no save may replace it. The document's own lock is no other.
    virtual bool IsFileLockedElsewhere(const COrvelFilePath& path) const = 0;
    // Whether the file under the document's name is no longer the one it
    // locked when it opened or last saved it: another file was put in its
    // place, or it was written over. Saving there then fails until the
    // document takes the file on disk as its own (CreateWriteLockOnFile).
    virtual bool HasOwnFileChanged() const = 0;

    // --- Pages and groups -------------------------------------------------

    virtual PAGE_ID InsertNewPageAfterCurrent(tagGROUPID& group) = 0;
    virtual PAGE_ID InsertNewPageBeforeCurrent(tagGROUPID& group) = 0;
    virtual PAGE_ID InsertNewPageAfterCurrent(int& position, const tagGROUPID& group) = 0;
    virtual void InsertNewGroupAfterCurrent(const CAtlString& title, PAGE_ID& page, tagGROUPID& group,
                                            bool renameWhenFirst) = 0;
    virtual PAGE_ID InsertNewGroupAndPageAfterCurrent(const CAtlString& title, PAGE_ID& page, tagGROUPID& group,
                                                      bool addPage, bool splitGroup, bool renameGroup,
                                                      bool atGroupStart) = 0;
    virtual PAGE_ID InsertNewGroupAndPageAtEnd(const CAtlString& title, tagGROUPID& group) = 0;
    // Moves the pages at first .. end-1 of one group into another, from the
    // position on (0xFFFFFFFF appends).
    virtual void MovePageGroup(const tagGROUPID& fromGroup, int first, int end, const tagGROUPID& toGroup,
                               unsigned int position) = 0;

    // --- Download placeholders ----------------------------------------------

    virtual bool IsActiveDownloadInDocument() = 0;
    virtual void ClearDownloadAnnotations(bool remove) = 0;
    virtual int FindDownloadAnnotations(LONG downloadId, CAtlArray<CComPtr<IAnnotation4Base>>& placeholders,
                                        CAtlArray<PAGE_ID>& pages) = 0;
    virtual void CleanUpDownloadAnnotations(LONG downloadId) = 0;
    virtual void UpdateDownloadAnnotations(LONG downloadId, int progress) = 0;
    // Puts the download's object in the place of each of its placeholders;
    // the number replaced. A page without room keeps its placeholder.
    virtual int ReplaceDownloadAnnotations(LONG downloadId, bool keepDownloadProperties,
                                           const CComPtr<IAnnotation4Base>& replacement,
                                           CAtlArray<ANNOTATION_ID>& replaced) = 0;
    virtual bool HasCompressibleImages() = 0;
};
