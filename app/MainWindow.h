// The one top-level window of the main program: the side dock and the
// central stack (whiteboard view and page-group editor) in a splitter, the
// main toolbar, the current document, the saved window settings and the
// start-up work that waits for the running event loop.
#pragma once

#include "AtlContainers.h"
#include "FoliosetAppTypes.h"
#include "IDocumentParent.h"
#include "IDocumentUIState.h"
#include "IFileLock.h"
#include "orvelfileutils.h"
#include "DocumentTypes.h"

#include <QColor>
#include <QMainWindow>
#include <QVector>

#include <memory>

#include <boost/weak_ptr.hpp>
#include <mutex>

class CAppController;
class CFoliosetDocument;
class CInstanceFile;
class IDocumentCommandsView;
class INotePageController;
class INotePageModel;
class MainToolBar;
class OVCommandArgs;
class OVGroupView;
class OVSidePageDockWidget;
class QAction;
class RubyController;
class QSplitter;
class QStackedWidget;
class QTimer;
class TabBar;


class CMainWindow : public QMainWindow, public IWhiteboardActivatedObserver, public IDocumentParent
{
    Q_OBJECT
public:
    enum DockedState
    {
        DockedLeft = 0,
        DockedRight = 1
    };

    CMainWindow(QWidget* parent, const OVCommandArgs& args);
    ~CMainWindow() override;

    // The main window while it exists; null before and after.
    static CMainWindow* instance();

    void SetUpScrollArea();
    void InitFoliosetDocument();
    void loadSettings();
    void loadSavedSettings();
    void saveSettings();

    // Side dock placement and width.
    void moveDockedWidget(DockedState state);
    void setDockSize(int size);
    DockedState dockedState() const { return m_dockedState; }
    const QVector<int>& tabWidths() const { return m_tabWidths; }

    bool IsFullScreen() const { return m_bFullScreen; }
    bool isSmallScreen() const { return m_bSmallScreen; }
    bool autoHideSideDock() const { return m_bAutoHideSideDock; }
    bool autoHideContextualToolbar() const { return m_bAutoHideContextualToolbar; }
    bool showGuides() const { return m_bShowGuides; }
    bool snapToGuides() const { return m_bSnap; }
    bool showCenterHorzGuide() const { return m_bShowCenterHorzGuide; }
    bool showCenterVertGuide() const { return m_bShowCenterVertGuide; }
    QColor guideColor() const { return m_guideColor; }
    int zoomRatio() const { return m_nZoomRatio; }
    Qt::ToolBarArea mainToolBarArea() const { return m_mainToolBarArea; }
    bool toolAssignmentClearingEnabled() const { return m_bClearToolAssignments; }

    QSplitter* splitter() const { return m_pSplitter; }
    OVSidePageDockWidget* sideDock() const { return m_pSideDock; }
    TabBar* sideTabStrip() const { return m_pSideTabStrip; }
    QStackedWidget* centralStack() const { return m_pCentralStack; }
    QWidget* whiteboardView() const { return m_pView; }
    OVGroupView* groupView() const { return m_pGroupView; }
    MainToolBar* mainToolBar() const { return m_pMainToolBar; }
    IFoliosetDocumentPtr currentDocument() const;
    // The current document, page model and page controller as plain
    // pointers, for the GUI thread; the window and the page list keep them
    // alive. Null while there is none.
    IFoliosetDocument* GetCurrentDocument() const;
    INotePageModel* GetCurrentPageModel();
    INotePageController* GetCurrentPageController();
    // The whiteboard view's place in the window.
    QWidget* getWhiteBoardView() const { return m_pView; }
    MainToolBar* getMainToolBar() const { return m_pMainToolBar; }
    // The current document for other threads: a counted reference that a
    // document swap cannot free, null without a window or document.
    static IFoliosetDocumentPtr sharedCurrentDocument();
    COrvelDirectoryPath temporaryDirectory() const { return m_tempDirectory; }

    // The current document.
    IFoliosetDocumentPtr OpenFoliosetDocument(const COrvelFilePath& path);
    void SetCurrentFoliosetDocument(IFoliosetDocumentPtr document);
    bool OpenDocument(const QString& file);
    void updatePageZoomByRatio(int ratio);
    void UpdateRecentFileList();
    // -1 when the user cancelled closing.
    int saveDocBeforeExit();

    // Start-up housekeeping: other runs, the run's temporary folder, crash
    // recovery. From IsOtherInstanceRunning to createTemporaryDirectory the
    // instance file stays locked against runs starting at the same time.
    bool IsOtherInstanceRunning();
    void deleteInstanceFile();
    void RemoveOldFoliosetAndMarkerTempFiles();
    void RemoveOldTempFolders();
    void RemoveOldTempFiles(COrvelDirectoryPath folder, CAtlString pattern, int days);
    void addPid();
    void createTemporaryDirectory();
    void FindCrashRecoveryFolders(CAtlArray<COrvelDirectoryPath>& folders);
    int MessageBoxCrashRecovery();
    HRESULT CrashRecoverInitialDocument(const COrvelDirectoryPath& folder);
    void DeleteCrashRecoveryFolders();
    // The folders of the housekeeping, all below the user's temporary
    // folder.
    static COrvelDirectoryPath userTemporaryFolder();
    static COrvelDirectoryPath applicationTemporaryFolder();
    static COrvelDirectoryPath crashRecoveryBaseFolder();
    // Tests keep the housekeeping inside a folder of their own.
    static void setUserTemporaryFolderForTesting(const COrvelDirectoryPath& folder);
    CAppController* appController() const { return m_pAppController; }

    bool isCurrentScreenResolution800By600() const;
    void ClearToolAssignmentForInput(int inputKind);
    void InitializeRuby();

    // IDocumentParent
    PAGE_ID GetCurrentPage() override;
    void SetCurrentPage(PAGE_ID page) override;
    void OnPageSizeChanged() override;
    bool ConvertFile(const COrvelFilePath& from, const COrvelFilePath& to) override;
    int MessageBoxLostData() override;
    int MessageBoxFileInUse() override;
    int MessageBoxAttachmentFailed() override;
    int MessageBoxAttachmentNameTooLong() override;
    int MessageBoxAttachBadShortcut() override;
    int MessageBoxAttachEXE(const CAtlString& name) override;
    int MessageBoxDuplicateAttachment(const CAtlString& name, bool several) override;
    HRESULT HandleQVKFileDrop(const COrvelFilePath& file) override;
    HRESULT HandleQVIFileDrop(const CAtlArray<COrvelFilePath>& files) override;
    int MessageBoxCantOpenDroppedFile(const CAtlString& name, long code) override;
    int MessageBoxCantOpenWebLink(const CAtlString& link) override;
    int MessageBoxCantOpenFileLink() override;
    int MessageBoxCantOpenPageLink() override;

    // IWhiteboardActivatedObserver: the main toolbar's answer.
    bool OnWhiteboardActivated(int x, int y) override;

    // ---- Current document commands and saving --------------------------
    // (MainWindowCurrentDocument.cpp, MainWindowSave.cpp)
    // True when the caller may replace the document: nothing unsaved, the
    // user said No, or the save succeeded.
    bool SaveDocumentIfDirty();
    // True when the file was written; shows its own message when not.
    bool SaveWithProgressDialog(const COrvelFilePath& path);
    // Enables or disables the toolbar, menu bar, view and side dock together
    // around long operations.
    void updateReceiveMouseEvents(bool enable);
    // The whiteboard view's part in the document commands; none until the
    // view registers, and the window never owns it.
    void setDocumentCommandsView(IDocumentCommandsView* view) { m_pDocumentCommandsView = view; }
    IFileLock* fileLock() const { return m_pFileLock.get(); }
    QAction* recentFileAction(int index) const { return m_recentFileActions[index]; }
    QAction* recentFileSeparator() const { return m_pRecentFileSeparator; }
    QAction* saveAction() const { return m_pSaveAction; }
    QAction* saveAsAction() const { return m_pSaveAsAction; }
    QAction* newAction() const { return m_pNewAction; }
    QAction* openAction() const { return m_pOpenAction; }
    QAction* importAction() const { return m_pImportAction; }
    // IDocumentParent: a link target that is an attachment, a file or a web
    // address; 0 when it was opened.
    HRESULT OpenFSFileLink(const CAtlString& link) override;

public slots:
    void SlotNewDocument();
    void SlotOpenDocument();
    void SlotOnFileImport();
    void SlotOpenRecentFile();
    void SlotUpdateZoom(QAction* action);
    bool SlotSaveDocument();
    bool SlotSaveAsDocument();

private:
    void openWithFileDialog(unsigned types, bool allFiles);
    HRESULT readDocument(CFoliosetDocument& document, const COrvelFilePath& path, bool& cancelled);
    void showOpenFailure(HRESULT result, const COrvelFilePath& path);
    void renewFileLock(const COrvelFilePath& path);
    void subscribeToNotifier();
    void unsubscribeFromNotifier();
    void OnCurrentPageChanged(PAGE_ID from, PAGE_ID to);
    void OnPageListChanged(PAGE_ID page, unsigned int index);
    void OnPageDeleted(tagGROUPID group, PAGE_ID page, unsigned int index);
    void OnPagesReordered(PAGE_ID page, tagGROUPID from, unsigned int fromIndex, tagGROUPID to, unsigned int toIndex);
    void UndoCommandFinished();
    void OnInvalidateThumbnail(PAGE_ID page);
    void RefreshMenuActions();
    bool confirmOverwrite(const QString& path);
    void createFileActions();
    void createFileMenu();

    IDocumentCommandsView* m_pDocumentCommandsView = nullptr;
    // Where each of the six notifier subscriptions sits in its event's
    // connection list; the first is -1 while none is made.
    int m_subscriptions[6] = {-1, -1, -1, -1, -1, -1};
    QAction* m_pNewAction = nullptr;
    QAction* m_pSaveAction = nullptr;
    QAction* m_pSaveAsAction = nullptr;
    QAction* m_pImportAction = nullptr;
    QAction* m_pExitAction = nullptr;
    QAction* m_recentFileActions[4] = {nullptr, nullptr, nullptr, nullptr};
    QAction* m_pRecentFileSeparator = nullptr;
    // ---- end of current document commands and saving --------------------
public:

signals:
    void CurrentPageChanged(PAGE_ID from, PAGE_ID to);
    void CurrentDocumentChanged(IFoliosetDocumentPtr document);
    void DocumentZoomChanged(int ratio);
    void pageUpdated(PAGE_ID page);
    void onPageListChanged();
    void autoHideSignal(bool hide);
    void markerScreenSnapper(int value);
    void MoveSideDockWidget(bool left);

public slots:
    void performDelayedStartupActions();
    void SlotBeforeQuit();
    void slotTabChanged(int tabIndex);
    void slotResizedDock(int pos, int index);
    void slotMoveSideDockWidget();
    void slotToolbarMoved();
    void showEditGroupView();
    void autoHideSideTab(int state);
    void UpdateCurrentFile();
    void SlotMarkerScreenSnapper(int value);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createToolBar();
    void makeConnections();
    void applyGuideSettingsToDocument();
    void releaseDocumentLock();

    CInstanceFile& instanceFile();
    // A box of the document's notices with one Ok button; answers 1.
    int showDocumentMessage(int icon, const QString& text);

    const OVCommandArgs& m_args;
    CAppController* m_pAppController = nullptr;
    RubyController* m_pRubyController = nullptr;
    std::unique_ptr<CInstanceFile> m_pInstanceFile;
    COrvelDirectoryPath m_tempDirectory;
    IFoliosetDocumentPtr m_pCurrentDocument;
    boost::shared_ptr<IFileLock> m_pFileLock;

    QSplitter* m_pSplitter = nullptr;
    OVSidePageDockWidget* m_pSideDock = nullptr;
    TabBar* m_pSideTabStrip = nullptr;
    QWidget* m_pView = nullptr;
    QStackedWidget* m_pCentralStack = nullptr;
    OVGroupView* m_pGroupView = nullptr;
    MainToolBar* m_pMainToolBar = nullptr;
    QWidget* m_pCustomizeToolbarDialog = nullptr;

    QAction* m_pOpenAction = nullptr;
    QAction* m_pCustomizeToolbarAction = nullptr;
    QAction* m_pAutoHideSideBarAction = nullptr;
    QAction* m_pAutoHideContextualToolbarAction = nullptr;

    QTimer* m_pAutoExportTimer = nullptr;
    QTimer* m_pLinkDisplayTimer = nullptr;
    QTimer* m_pCurrentFileTimer = nullptr;

    QVector<int> m_tabWidths;
    DockedState m_dockedState = DockedRight;
    Qt::ToolBarArea m_mainToolBarArea = Qt::TopToolBarArea;
    bool m_bShowGuides = false;
    bool m_bSnap = false;
    bool m_bShowCenterHorzGuide = false;
    bool m_bShowCenterVertGuide = false;
    QColor m_guideColor;
    bool m_bAutoHideSideDock = false;
    bool m_bAutoHideContextualToolbar = true;
    int m_nZoomRatio = -1;
    bool m_bSmallScreen = false;
    bool m_bToolbarMoved = false;
    bool m_bFullScreen = false;
    bool m_bClearToolAssignments = false;

    // --- The whiteboard view's page changes --------------------------------
    // Passes the current document's page changes on as CurrentPageChanged,
    // and announces the document's current page once it is bound.
    void followCurrentPage(const IFoliosetDocumentPtr& document);
    void unfollowCurrentPage();
    boost::weak_ptr<IFoliosetDocument> m_pageChangeSource;
    int m_pageChangeListener = -1;
    // --- End of the view's block --------------------------------------------

    static CMainWindow* s_instance;
    // Guards s_instance and m_pCurrentDocument against readers on other
    // threads; the GUI thread changes both only under it.
    static std::mutex s_documentMutex;
};
