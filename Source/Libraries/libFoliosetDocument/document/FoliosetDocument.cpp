/*
 * Holds one open lesson together: it creates the models and controllers for pages, groups and
 * themes, the recovery writer and the assessment store, and hands them out to the rest of the
 * program. The constructors differ in where the working folder comes from and whether the document
 * owns it; all of them end in CommonConstruct. Initialize must follow, as it makes the attachments
 * controller and the file manager. Changes are tracked in two ways, by a flag checked against the
 * undo history and by a count of answers taken, because answers do not pass through undo. The
 * destructor takes the parts down in a fixed order.
 */
#include "FoliosetDocument.h"
#include "ToolManager.h"
#include "NotePageController.h"

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "AttachmentsController.h"
#include "AttachmentsModel.h"
#include "CompressImageCommand.h"
#include "CrashRecovery.h"
#include "DataController.h"
#include "DirectoryManipulator.h"
#include "DocumentUIState.h"
#include "AssessmentManagerFactory.h"
#include "FoliosetAssessmentXml.h"
#include "FoliosetRdf.h"
#include "FoliosetThemeController.h"
#include "GalleryItemFileHelper.h"
#include "GroupListController.h"
#include "IDocumentParent.h"
#include "IFileLock.h"
#include "IFoliosetRdf.h"
#include "IPageListController.h"
#include "TempFileManager.h"
#include "AtlTime.h"
#include "brushhelper.h"
#include "genguid.h"
#include "GroupListModel.h"
#include "PageListController.h"
#include "PageListModel.h"

namespace {

// Returned by reference so that the setter below and CommonConstruct work on the same object.
// Being a local static, it exists from its first use, whatever the order in which other statics
// are set up.
CFoliosetDocument::PageListControllerFactory& PageListControllerMaker()
{
    static CFoliosetDocument::PageListControllerFactory maker;
    return maker;
}

CFoliosetDocument::ThemeControllerFactory& ThemeControllerMaker()
{
    static CFoliosetDocument::ThemeControllerFactory maker;
    return maker;
}

// Takes the response data that pages imported from other files bring into
// the document's metadata graph and assessment XML.
class CDocumentImportedResponseData : public IImportedResponseData
{
public:
    // The pointer does not keep the document alive. Initialize gives this object to the document's
    // own file manager, which the document's destructor releases.
    explicit CDocumentImportedResponseData(CFoliosetDocument* document) : m_pDocument(document) {}

    void keepACopyOfThisRdf(const COrvelFilePath& rdf, bool merge) override
    {
        // Without a graph the data is dropped silently; the same holds for the assessment XML in
        // the methods below.
        if (boost::shared_ptr<IFoliosetRdf> graph = m_pDocument->GetRdf())
            graph->keepACopyOfThisRdf(rdf.GetFilePathString(), merge);
    }
    void add(const COrvelFilePath& rdf) override
    {
        if (boost::shared_ptr<IFoliosetRdf> graph = m_pDocument->GetRdf())
            graph->add(rdf.GetFilePathString());
    }
    void keepACopyOfThisAssessment(const boost::shared_ptr<Tallix::XmlDocument>& assessment) override
    {
        if (boost::shared_ptr<IFoliosetAssessmentXml> xml = m_pDocument->GetXml())
            xml->keepACopyOfThisAssessment(assessment);
    }
    void appendAssessment(const boost::shared_ptr<Tallix::XmlDocument>& assessment) override
    {
        if (boost::shared_ptr<IFoliosetAssessmentXml> xml = m_pDocument->GetXml())
            xml->appendAssessment(m_pDocument, assessment, true, false);
    }

private:
    CFoliosetDocument* m_pDocument;
};

} // namespace

// Applies to documents constructed afterwards, since each asks for the factory once during its
// construction. An empty factory brings back the built-in controller.
void CFoliosetDocument::SetPageListControllerFactory(const PageListControllerFactory& factory)
{
    PageListControllerMaker() = factory;
}

void CFoliosetDocument::SetThemeControllerFactory(const ThemeControllerFactory& factory)
{
    ThemeControllerMaker() = factory;
}

// Works in a folder that belongs to someone else: with ownsFolder false the destructor does not
// remove it itself, and the recovery writer is told that it is borrowed. The document has no name,
// parent or video player.
CFoliosetDocument::CFoliosetDocument(const COrvelDirectoryPath& workingDirectory)
    : m_UndoRedoManager(this),
      m_nNextObjectID(0),
      m_nNextGroupID(0),
      m_bOpenedOldFolioset(false),
      m_bNeedsUserName(false),
      m_bLoadedFSK(false),
      m_eSaveFormat(XSAVE_NORMAL),
      m_bThemeDesignMode(false),
      m_pFSTallixManager(nullptr)
{
    CommonConstruct(workingDirectory, COrvelDirectoryPath(), CAtlString(), nullptr, COrvelFilePath(),
                    COrvelFilePath(), -1, false);
}

// Takes over an existing folder. With ownsFolder true the folder goes when the document does, so a
// caller that still needs its content must pass a copy.
CFoliosetDocument::CFoliosetDocument(const COrvelDirectoryPath& workingFolder, const COrvelDirectoryPath& extraFolder,
                                     const CAtlString& name, IDocumentParent* parent,
                                     const COrvelFilePath& videoPlayer, const COrvelFilePath& videoPlayerSkin,
                                     int zoom)
    : m_UndoRedoManager(this),
      m_nNextObjectID(0),
      m_nNextGroupID(0),
      m_bOpenedOldFolioset(false),
      m_bNeedsUserName(false),
      m_bLoadedFSK(false),
      m_eSaveFormat(XSAVE_NORMAL),
      m_bThemeDesignMode(false),
      m_pFSTallixManager(nullptr)
{
    CommonConstruct(workingFolder, extraFolder, name, parent, videoPlayer, videoPlayerSkin, zoom, true);
}

CFoliosetDocument::CFoliosetDocument(const CAtlString& name, IDocumentParent* parent,
                                     const COrvelDirectoryPath& extraFolder, const COrvelFilePath& videoPlayer,
                                     const COrvelFilePath& videoPlayerSkin, int zoom)
    : m_UndoRedoManager(this),
      m_nNextObjectID(0),
      m_nNextGroupID(0),
      m_bOpenedOldFolioset(false),
      m_bNeedsUserName(false),
      m_bLoadedFSK(false),
      m_eSaveFormat(XSAVE_NORMAL),
      m_bThemeDesignMode(false),
      m_pFSTallixManager(nullptr)
{
    // Held from the moment it exists: another program's start-up clean-up
    // takes an unclaimed folder without a lesson for a crashed one's.
    CRecoveryFolderClaim claim;
    // The claim is a local object at first; CommonConstruct hands it to the recovery writer, which
    // keeps it after this constructor has returned.
    const COrvelDirectoryPath folder = claim.ClaimNewFolder(GetCrashRecoveryBasePath(), L"Folioset");
    if (folder.IsEmptyPath())
        throw std::system_error(errno, std::generic_category(), "cannot create the document's working folder");
    // When a constructor throws, the destructor does not run, so the new folder has to be removed
    // here. The recovery writer goes first, so that nothing still works in the folder while it is
    // emptied.
    try {
        CommonConstruct(folder, extraFolder, name, parent, videoPlayer, videoPlayerSkin, zoom, true, &claim);
    } catch (...) {
        m_pCrashRecovery.reset();
        CDirectoryManipulator::RemoveDirectoryAndContents(folder);
        throw;
    }
}

// Shared by all constructors. The order follows the dependencies: each model exists before the
// controller that takes it, and the assessment store before the graph and the XML that are built
// on it. The parts receive the document while it is still being built, so they cannot count on
// members set further down.
void CFoliosetDocument::CommonConstruct(const COrvelDirectoryPath& workingFolder,
                                        const COrvelDirectoryPath& extraFolder, const CAtlString& name,
                                        IDocumentParent* parent, const COrvelFilePath& videoPlayer,
                                        const COrvelFilePath& videoPlayerSkin, int zoom, bool ownsFolder, CRecoveryFolderClaim* claim)
{
    m_bOwnsWorkingFolder = ownsFolder;
    m_DocumentName = name;
    m_WorkingDirectory = workingFolder;
    m_VideoPlayer = videoPlayer;
    m_VideoPlayerSkin = videoPlayerSkin;
    m_ExtraFolder = extraFolder;
    m_nNextObjectID = 0;
    m_nNextGroupID = 0;
    m_bRecovered = false;
    SetDocumentParent(parent);

    m_pPageListModel.reset(new CPageListModel(this));
    // The page list model makes the controllers of single pages through this function, which
    // leaves the choice of the controller class to the document.
    m_pPageListModel->SetControllerFactory(
        [](IFoliosetDocument* document, const boost::shared_ptr<CNotePageModel>& model) {
            return boost::shared_ptr<INotePageController>(new CNotePageController(document, model));
        });
    // A factory set by the caller stands in for the document's own controller.
    if (PageListControllerMaker())
        m_pPageListController = PageListControllerMaker()(this, m_pPageListModel);
    else
        m_pPageListController.reset(new CPageListController(this, m_pPageListModel));
    // The local pointer keeps the concrete type, which the controller's constructor is given,
    // while the member is handed out as IGroupListModel.
    boost::shared_ptr<CGroupListModel> groups(new CGroupListModel(this));
    m_pGroupListModel = groups;
    m_pGroupListController.reset(new CGroupListController(this, groups));
    // The plain pointer is kept for the call of AdoptClaim below; ownership passes to
    // m_pCrashRecovery at once, so an exception after that leaks nothing.
    CCrashRecovery* recovery = new CCrashRecovery(
        this, workingFolder, ownsFolder ? CCrashRecovery::FolderUse::Owned : CCrashRecovery::FolderUse::Borrowed);
    m_pCrashRecovery.reset(recovery);
    // Only a document that created its own new folder has a claim to pass on; the other
    // constructors leave this null.
    if (claim)
        recovery->AdoptClaim(*claim);
    // One store lies behind the manager, the graph and the XML, so that all of them see the same
    // assessments and answers.
    m_pAssessmentStore.reset(new DataController());
    m_pAssessmentManager = AssessmentManagerFactory::createAssessmentManager(m_pAssessmentStore);
    m_pRdf.reset(new CFoliosetRdf(&m_Notifier, m_pAssessmentManager));
    m_pAssessmentXml.reset(new CFoliosetAssessmentXml(m_pAssessmentStore));
    // The listener captures the bare document pointer, which is why the destructor has to unset
    // it. It is set after the writer and the XML exist, as OnAnswersTaken notifies both.
    m_pAssessmentStore->setAnswersListener([this] { OnAnswersTaken(); });

    // No undo count equals -1, so a new document counts as not yet exported.
    m_nAutoExportMark = -1;
    m_bDirty = false;
    m_bReadOnly = false;
    m_bSaved = false;
    m_eSaveFormat = XSAVE_NORMAL;

    m_pDocUIState.reset(new CDocumentUIState(this, zoom));
    m_pMetadataXml = CGalleryItemFileHelper::NewFoliosetMetadataXml();
    // As with the page list, a factory set by the caller takes precedence.
    if (ThemeControllerMaker())
        m_pThemeController = ThemeControllerMaker()(this);
    else
        m_pThemeController.reset(new CFoliosetThemeController(this));
    m_DocumentId = GenUUID::NewId(L"foliosetDocument.");
}

CFoliosetDocument::~CFoliosetDocument()
{
    // The store can outlive the document in the hands of its callers.
    if (m_pAssessmentStore)
        m_pAssessmentStore->setAnswersListener(nullptr);
    // The writer's listeners go before the pages they would write.
    m_pCrashRecovery.reset();
    ReleaseWriteLockOnFile();
    m_pAttachmentsController.reset();
    m_pPageListController.reset();
    m_pPageListModel.reset();
    // The file manager takes the working folder away with it. Once gone,
    // the name is free: another program may already have made its own
    // lesson's folder under it, which a second removal would empty.
    const bool filesRemoveFolder = m_pTempFileManager != nullptr;
    m_pTempFileManager.reset();
    if (m_bOwnsWorkingFolder && !filesRemoveFolder && !m_WorkingDirectory.IsEmptyPath())
        CDirectoryManipulator::RemoveDirectoryAndContents(m_WorkingDirectory);
    m_UndoRedoManager.EmptyUndoRedoHistory(0);
    m_pThemeController.reset();
    // Only a document with its own working folder started a brush table.
    if (m_bOwnsWorkingFolder) {
        SDBrushHelper::EndDocument();
        OrvelCompressImage::CCompressImageCommand::DeleteTempImageFolder();
    }
}

// Creates a new folder for the lesson and throws std::system_error when that fails. The result is
// not initialized: Initialize or InitializeNewEmptyFolioset comes next.
boost::shared_ptr<CFoliosetDocument> CreateFoliosetDocument(const CAtlString& name, IDocumentParent* parent,
                                                            const COrvelDirectoryPath& extraFolder,
                                                            const COrvelFilePath& videoPlayer,
                                                            const COrvelFilePath& videoPlayerSkin, int zoom)
{
    return boost::shared_ptr<CFoliosetDocument>(
        new CFoliosetDocument(name, parent, extraFolder, videoPlayer, videoPlayerSkin, zoom));
}

// The folder given here becomes the document's own and is removed with it. Initialize is left to
// the caller here as well.
boost::shared_ptr<CFoliosetDocument> CreateFoliosetDocument(const COrvelDirectoryPath& workingFolder,
                                                            const COrvelDirectoryPath& extraFolder,
                                                            const CAtlString& name, IDocumentParent* parent,
                                                            const COrvelFilePath& videoPlayer,
                                                            const COrvelFilePath& videoPlayerSkin, int zoom)
{
    return boost::shared_ptr<CFoliosetDocument>(
        new CFoliosetDocument(workingFolder, extraFolder, name, parent, videoPlayer, videoPlayerSkin, zoom));
}

CFoliosetNotifier* CFoliosetDocument::GetNotifier()
{
    return &m_Notifier;
}

// Ids count up from 0 and are not given out again while the document lives.
ANNOTATION_ID CFoliosetDocument::GetNextUniqueObjectID()
{
    return m_nNextObjectID++;
}

boost::shared_ptr<IPageListController> CFoliosetDocument::GetPageListController()
{
    return m_pPageListController;
}

boost::shared_ptr<IPageListModel> CFoliosetDocument::GetPageListModel()
{
    return m_pPageListModel;
}

boost::shared_ptr<IGroupListModel> CFoliosetDocument::GetGroupListModel()
{
    return m_pGroupListModel;
}

boost::shared_ptr<IGroupListController> CFoliosetDocument::GetGroupListController()
{
    return m_pGroupListController;
}

// Gives "group0", "group1" and so on. The counter starts at 0 for each document, so the ids are
// unique only within one.
tagGROUPID CFoliosetDocument::GetNextUniqueGroupID()
{
    tagGROUPID group;
    group.Format(L"group%i", m_nNextGroupID++);
    return group;
}

boost::shared_ptr<IFoliosetThemeController> CFoliosetDocument::GetThemeController()
{
    return m_pThemeController;
}

boost::shared_ptr<IFoliosetRdf> CFoliosetDocument::GetRdf()
{
    return m_pRdf;
}

ITempFileManager* CFoliosetDocument::GetTempFileManager()
{
    return GetTempFileManagerEx();
}

// Null until Initialize has made the manager. The document keeps ownership, so the pointer must
// not be used after the document is gone.
ITempFileManagerEx* CFoliosetDocument::GetTempFileManagerEx()
{
    return m_pTempFileManager.get();
}

boost::shared_ptr<ICrashRecovery> CFoliosetDocument::GetCrashRecovery()
{
    return m_pCrashRecovery;
}

// The recovery writer chooses page ids, as it also maps them to file names. Without a writer the
// id is empty, and callers must treat that as a failure.
PAGE_ID CFoliosetDocument::GetNextUniquePageID()
{
    boost::shared_ptr<ICrashRecovery> writer = GetCrashRecovery();
    return writer ? writer->SuggestUniquePageID() : PAGE_ID();
}

// Without a writer the id itself serves as the file name in the working folder.
COrvelFilePath CFoliosetDocument::GetNameOfPageFile(const PAGE_ID& page)
{
    boost::shared_ptr<ICrashRecovery> writer = GetCrashRecovery();
    return writer ? writer->GetNameOfPageFile(page) : m_WorkingDirectory.CreateFilePath(page);
}


bool CFoliosetDocument::isOpenedOldFolioset()
{
    return m_bOpenedOldFolioset;
}

void CFoliosetDocument::setOpenedOldFolioset(bool opened)
{
    m_bOpenedOldFolioset = opened;
}

void CFoliosetDocument::SetNeedsUserName(bool needs)
{
    m_bNeedsUserName = needs;
}

bool CFoliosetDocument::GetNeedsUserName()
{
    return m_bNeedsUserName;
}

bool CFoliosetDocument::LoadedFSK()
{
    return m_bLoadedFSK;
}

XSAVE CFoliosetDocument::GetShouldSaveFormat()
{
    return m_eSaveFormat;
}

void CFoliosetDocument::SetShouldSaveFormat(XSAVE format)
{
    m_eSaveFormat = format;
}

void CFoliosetDocument::SetThemeDesignMode(bool on)
{
    m_bThemeDesignMode = on;
}

bool CFoliosetDocument::GetThemeDesignMode()
{
    return m_bThemeDesignMode;
}

// Kept as a plain pointer and not deleted by the document, so the manager must outlive its use
// here.
void CFoliosetDocument::SetFSTallixManager(ITallixFSManager* manager)
{
    m_pFSTallixManager = manager;
}

ITallixFSManager* CFoliosetDocument::GetFSTallixManager()
{
    return m_pFSTallixManager;
}

COrvelDirectoryPath CFoliosetDocument::GetWorkingDirectory()
{
    return m_WorkingDirectory;
}

COrvelFilePath CFoliosetDocument::GetSuggestedSaveAsName()
{
    return m_SuggestedSaveAsName;
}

void CFoliosetDocument::SetSuggestedSaveAsName(const COrvelFilePath& name)
{
    m_SuggestedSaveAsName = name;
}

COrvelFilePath CFoliosetDocument::GetOrignalFileName()
{
    return m_OriginalFileName;
}

void CFoliosetDocument::SetOrignalFileName(COrvelFilePath name)
{
    m_OriginalFileName = name;
}

void CFoliosetDocument::clearMapAssessmentId()
{
    m_AssessmentToPage.clear();
}

// Returns a copy; changes to it do not reach the document, which is changed through
// updateMapAssessmentId.
AssessmentToPageMap CFoliosetDocument::GetAssessmentToPageMap()
{
    return m_AssessmentToPage;
}

// The page's GUID is the key, so a second call for the same page replaces its assessment.
void CFoliosetDocument::updateMapAssessmentId(const unsigned short* pageGuid, const unsigned short* assessmentGuid)
{
    m_AssessmentToPage[Tallix::StringBuffer(pageGuid)] = Tallix::StringBuffer(assessmentGuid);
}

// With an empty map the document has a single assessment and the graph supplies its GUID.
// Otherwise the title page in front of the given page stands for it, and the map is searched by
// that page's GUID; a page without a title in front stands for itself. A page the model does not
// know gives an empty string.
CAtlString CFoliosetDocument::getAssessmentGuid(PAGE_ID page)
{
    if (m_AssessmentToPage.empty()) {
        boost::shared_ptr<IFoliosetRdf> rdf = GetRdf();
        return rdf ? rdf->getAssessmentGuid() : CAtlString();
    }
    const PAGE_ID title = isTitleFoundInFront(page);
    boost::shared_ptr<IPageListModel> pages = GetPageListModel();
    boost::shared_ptr<INotePageModel> model =
        pages ? pages->GetPageModel(title.IsEmpty() ? page : title) : boost::shared_ptr<INotePageModel>();
    if (!model)
        return CAtlString();
    return m_AssessmentToPage[Tallix::StringBuffer(model->getPageGuid())].CreateCAtlString();
}

// The same parent serves for the messages. It may be null: the methods that ask the parent for the
// current page check for that.
void CFoliosetDocument::SetDocumentParent(IDocumentParent* parent)
{
    m_pParent = parent;
    m_pMessageBoxParent = parent;
}

boost::shared_ptr<IDocumentUIState> CFoliosetDocument::GetDocUIState()
{
    return m_pDocUIState;
}

CUndoRedoManager* CFoliosetDocument::GetUndoRedoManager()
{
    return &m_UndoRedoManager;
}

void CFoliosetDocument::CancelCommand(CMD_CANCEL_REASON reason)
{
    m_UndoRedoManager.CancelCommand(reason);
}

CAtlString CFoliosetDocument::GetDocumentId()
{
    return m_DocumentId;
}

boost::shared_ptr<IAttachmentsModel> CFoliosetDocument::GetAttachmentsModel()
{
    return m_pAttachmentsModel;
}

boost::shared_ptr<IAttachmentsController> CFoliosetDocument::GetAttachmentsController()
{
    return m_pAttachmentsController;
}

// Makes the parts that work on files in the working folder; until then GetTempFileManager returns
// null. The attachments controller comes first because the file manager is built with it.
HRESULT CFoliosetDocument::Initialize()
{
    // Seeds the generator behind rand, which is shared by the whole process, so every further
    // document seeds it again.
    srand(static_cast<unsigned>(GetTickCount()));
    m_pAttachmentsController.reset(new CAttachmentsController(this, m_WorkingDirectory, m_pAttachmentsModel));
    m_pTempFileManager.reset(new CTempFileManager(this, m_pAttachmentsController, m_WorkingDirectory, m_VideoPlayer,
                                                  m_VideoPlayerSkin, m_ExtraFolder));
    // All three are checked before anything uses them. On failure the members stay as they are and
    // the destructor clears them.
    if (!m_pAttachmentsController || !m_pAttachmentsModel || !m_pTempFileManager)
        return E_FAIL;
    // From here on, response data of imported pages reaches this document's graph and assessment
    // XML.
    m_pTempFileManager->SetImportedResponseData(
        boost::shared_ptr<IImportedResponseData>(new CDocumentImportedResponseData(this)));
    SDBrushHelper::BeginDocument();
    // The pictures of the shape tools' fills, kept beside the toolbox file,
    // go into the first lesson after a start; the tools then fill from there.
    if (pGlobalToolManager_G)
        pGlobalToolManager_G->CopyTextureImageTo(m_pTempFileManager->GetImagesDirectoryPath());
    return S_OK;
}

// Gives the lesson its first group and a first page in it. The group must come first, as the page
// is added under its id. If a step fails, the document keeps what was made so far, and the caller
// should drop it.
HRESULT CFoliosetDocument::InitializeNewEmptyFolioset()
{
    const HRESULT result = Initialize();
    if (FAILED(result))
        return result;
    boost::shared_ptr<IGroupListController> groups = GetGroupListController();
    boost::shared_ptr<IPageListController> pages = GetPageListController();
    if (!groups || !pages)
        return E_FAIL;
    const tagGROUPID group = groups->AddGroup(L"Group1", 0xFFFFFFFFu);
    // An empty id would be handed on as a page: the new document has none.
    if (pages->AddPageWithGroup(group, 0, true).IsEmpty())
        return E_FAIL;
    m_bReadOnly = false;
    // Emptied after the group and the page were added, so that undo cannot take away the page the
    // lesson starts with.
    m_UndoRedoManager.EmptyUndoRedoHistory(0);
    return S_OK;
}

// There are two separate reasons for a save. The flag counts only while the undo history is away
// from its clean mark, so undoing every change since then makes the lesson clean again. Answers
// lie outside that history and are compared by number: with 3 saved and 4 taken the document is
// dirty even when the flag is false.
bool CFoliosetDocument::IsDirty()
{
    return (m_bDirty && !m_UndoRedoManager.IsAtCleanMark()) || AnswersTakenCount() != m_nSavedAnswers;
}

unsigned long CFoliosetDocument::AnswersTakenCount() const
{
    return m_pAssessmentStore ? m_pAssessmentStore->getAnswersTakenCount() : 0;
}

// Called by the store through the listener. It leaves m_bDirty alone, since IsDirty notices
// answers by their count, but marks the XML as changed and tells the recovery writer, so that the
// answers can be written out.
void CFoliosetDocument::OnAnswersTaken()
{
    NoteChangeForSave();
    if (m_pAssessmentXml)
        m_pAssessmentXml->setDirty();
    if (m_pCrashRecovery)
        m_pCrashRecovery->NoteAnswersTaken();
}

// Sets the manifest's flag along with the document's, whereas SetManifestDirty touches only its
// own. Clearing does not reset the comparison of answers, so IsDirty can still be true after
// SetDirty(false).
void CFoliosetDocument::SetDirty(bool dirty)
{
    m_bDirty = dirty;
    m_bManifestDirty = dirty;
    if (dirty)
        NoteChangeForSave();
}

bool CFoliosetDocument::IsManifestDirty()
{
    return m_bManifestDirty;
}

void CFoliosetDocument::SetManifestDirty(bool dirty)
{
    m_bManifestDirty = dirty;
}

bool CFoliosetDocument::IsRecoveredFile()
{
    return m_bRecovered;
}

bool CFoliosetDocument::IsAccessReadOnly()
{
    return m_bReadOnly;
}

bool CFoliosetDocument::HasFileBeenSaved()
{
    return m_bSaved;
}

COrvelFilePath CFoliosetDocument::GetFileName()
{
    return m_CurrentFileName;
}

// The suggested name for saving wins over the name given at construction, which is used only while
// no suggestion is set.
CAtlString CFoliosetDocument::GetFoliosetName()
{
    if (m_SuggestedSaveAsName.IsEmptyPath())
        return m_DocumentName;
    return m_SuggestedSaveAsName.GetBaseFileName();
}

CAtlString CFoliosetDocument::GetDisplayableFoliosetName()
{
    return GetFoliosetName();
}

// TakeFileName changes only the members; this one also has the file in use noted in the working
// folder. The name must be taken first so that the note is about the new file.
void CFoliosetDocument::SetNewFileName(const COrvelFilePath& path)
{
    TakeFileName(path);
    NoteFileInUseInWorkingFolder();
}

void CFoliosetDocument::TakeFileName(const COrvelFilePath& path)
{
    // A copy opened while another program holds the file stays read-only
    // under that file's name; another name is a file of its own.
    if (m_CurrentFileName.GetFilePathString() != path.GetFilePathString())
        m_bFileInUse = false;
    m_CurrentFileName = path;
    const CAtlString extension = m_CurrentFileName.GetFileExtension();
    // Lessons of these two kinds are saved under the normal extension: lesson.qvr is kept as
    // lesson.qvk. The rename comes before the two steps below, so the suggested name and the
    // read-only test refer to the new file and not to the one opened.
    if (extension == L".qvr" || extension == L".fsk")
        m_CurrentFileName.RenameFileExtension(L".qvk");
    m_SuggestedSaveAsName = COrvelFilePath(m_CurrentFileName.GetFileName());
    // Any one of three reasons makes the document read-only: the file cannot be written, another
    // program has it in use, or saving to it would lose content that was left out.
    m_bReadOnly = !m_CurrentFileName.CanFileBeWrittenTo() || m_bFileInUse || WouldLoseLeftOutContent(m_CurrentFileName);
}

// Any difference from the state at the last export counts, in either direction: with the mark at
// 5, both a new command (6) and an undo (4) make it dirty. Answers are compared apart from that,
// as they do not change the undo count.
bool CFoliosetDocument::IsAutoExportDirty()
{
    return m_nAutoExportMark != static_cast<long>(m_UndoRedoManager.GetUndoCount()) ||
           m_nAutoExportAnswers != AnswersTakenCount();
}

// To be called once an export has succeeded. Both marks are taken together, or the next check
// would report the old answers as new.
void CFoliosetDocument::ClearAutoExportDirty()
{
    m_nAutoExportMark = static_cast<long>(m_UndoRedoManager.GetUndoCount());
    m_nAutoExportAnswers = AnswersTakenCount();
}

void CFoliosetDocument::ResetAutoExportToDirty()
{
    m_nAutoExportMark = -1;
}

// A new type makes the last export outdated, so the mark is reset and the next check reports the
// document as dirty, even with no change to its pages.
int CFoliosetDocument::SetAutoExportType(AEXP_TYPE type)
{
    m_nAutoExportMark = -1;
    return m_AutoExportData.SetAutoExportType(type);
}

AEXP_TYPE CFoliosetDocument::GetAutoExportType()
{
    return m_AutoExportData.m_AutoExportType;
}

// Resets the mark as a change of type does; the width and the path are set without that.
int CFoliosetDocument::SetAutoExportTime(int minutes)
{
    m_nAutoExportMark = -1;
    return m_AutoExportData.SetAutoExportTime(minutes);
}

int CFoliosetDocument::GetAutoExportTime()
{
    return m_AutoExportData.m_nAutoExportTime;
}

long CFoliosetDocument::GetAutoExportImageWidth()
{
    return m_AutoExportData.m_nAutoExportImageWidth;
}

void CFoliosetDocument::SetAutoExportImageWidth(long width)
{
    m_AutoExportData.m_nAutoExportImageWidth = width;
}

COrvelFilePath CFoliosetDocument::GetAutoExportPath()
{
    return m_AutoExportData.GetWritableAutoExportPath();
}

void CFoliosetDocument::SetAutoExportPath(const COrvelFilePath& path)
{
    m_AutoExportData.SetAutoExportPath(path);
}

// Writes the page first and the document's files after it, so that these are brought up to date
// with the page already in place.
HRESULT CFoliosetDocument::WriteOutPage(const PAGE_ID& page, bool)
{
    boost::shared_ptr<ICrashRecovery> writer = GetCrashRecovery();
    if (!writer)
        return E_UNEXPECTED;
    writer->WriteRecoveryPage(page);
    // While a save packs the folder the page waits, with the document's
    // files, for the save's end.
    if (IsSaving())
        return S_OK;
    return writer->WriteOutDocumentFiles();
}

HRESULT CFoliosetDocument::WriteAllRecoveryPages(bool mode)
{
    boost::shared_ptr<ICrashRecovery> writer = GetCrashRecovery();
    // The lambda refers to this local pointer, which is sound because WriteEveryPage calls it only
    // before it returns.
    if (!writer)
        return E_UNEXPECTED;
    return WriteEveryPage(
        [&writer, mode](const PAGE_ID& page) { return writer->WriteRecoveryPageWhenSave(page, mode); });
}

// Goes on after a failure, so that one bad page does not keep the others from being written. The
// result is that of the last failure: S_OK, E_FAIL, S_OK gives E_FAIL. An index without a page id
// counts as a failure too. The number of pages is read once, so the function passed in must not
// add or remove pages.
HRESULT CFoliosetDocument::WriteEveryPage(const std::function<HRESULT(const PAGE_ID&)>& write)
{
    boost::shared_ptr<IPageListModel> pages = GetPageListModel();
    if (!pages)
        return E_UNEXPECTED;
    HRESULT result = S_OK;
    const unsigned count = pages->GetNumberOfPages();
    for (unsigned i = 0; i < count; ++i) {
        const PAGE_ID page = pages->GetIDFromIndex(i);
        if (page.IsEmpty()) {
            result = E_UNEXPECTED;
            continue;
        }
        const HRESULT written = write(page);
        if (FAILED(written))
            result = written;
    }
    return result;
}

HRESULT CFoliosetDocument::BackupInvalidDocWithNew(const COrvelFilePath&, COrvelFilePath&, bool)
{
    return E_NOTIMPL;
}

// Returns the address of the member itself, so a caller can put another XML document in its place.
// The address is valid only as long as the document lives.
boost::shared_ptr<TiXmlDocument>* CFoliosetDocument::GetMetadataXml()
{
    return &m_pMetadataXml;
}

// The parent, not the document, knows the page being shown. Without a parent the id is empty, and
// SetCurrentPage does nothing.
PAGE_ID CFoliosetDocument::GetCurrentPage()
{
    return m_pParent ? m_pParent->GetCurrentPage() : PAGE_ID();
}

void CFoliosetDocument::SetCurrentPage(PAGE_ID page)
{
    if (m_pParent)
        m_pParent->SetCurrentPage(page);
}

void CFoliosetDocument::OnPageSizeChanged()
{
    if (m_pParent)
        m_pParent->OnPageSizeChanged();
}
