// The one top-level window of the main program: the side dock and the
// central stack (whiteboard view and page-group editor) in a splitter, the
// main toolbar, the current document, the saved window settings and the
// start-up work that waits for the running event loop.
#pragma once

#include "AtlContainers.h"
#include "WinTypes.h"
#include "ContextMenuSettings.h"
#include "FoliosetAppTypes.h"
#include "IDocumentParent.h"
#include "IDocumentUIState.h"
#include "IFileLock.h"
#include "OVCommandArgs.h"
#include "orvelfileutils.h"
#include "DocumentTypes.h"
#include "ToolTypes.h"

#include <QColor>
#include <QMainWindow>
#include <QPointer>
#include <QVector>

#include <functional>
#include <memory>

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <mutex>
#include <vector>

class CAppController;
class CQtBrowserFactory;
class FoliosetThemeController;
class IORVELInkRecognizer;
class OVProgressDialog;
class QKeyEvent;
class BoardNote;
class CFoliosetDocument;
class CInstanceFile;
class IDocumentCommandsView;
class INotePageController;
class INotePageModel;
class MainToolBar;
class OVGroupView;
class OVSidePageDockWidget;
class DragableWidgetAction;
class OVTableMenu;
class HeldWindowInput;
class ProgramWindowWatch;
class OVFillToolButton;
class QAction;
class QActionGroup;
class QContextMenuEvent;
class QMenu;
class QMessageBox;
class QMoveEvent;
class QPrintDialog;
class QPrinter;
class QResizeEvent;
class RubyController;
class FullScreenToolWidget;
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

    // True when a document is current and its view state is in full screen.
    bool IsFullScreen() const;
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
    // The fill action's toolbar button, with its colour menu.
    OVFillToolButton* fillToolButton() const { return m_pFillToolButton; }
    // Shows the fill tool's own colour on the fill button, as it starts.
    void showFillToolColourOnButton();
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
    // The recovery folders to open, the one written last first, once the
    // user agreed; after a No, none, and only the first is given up.
    void FindCrashRecoveryFolders(CAtlArray<COrvelDirectoryPath>& folders);
    // lessons: how many the last run left; the question says that the others
    // wait for the next start.
    int MessageBoxCrashRecovery(int lessons = 1);
    HRESULT CrashRecoverInitialDocument(const COrvelDirectoryPath& folder);
    // The recovery itself; asFound holds the folder's files as they were
    // before it was opened.
    HRESULT openRecoveredDocument(const COrvelDirectoryPath& folder, const COrvelDirectoryPath& asFound);
    void DeleteCrashRecoveryFolders();
    // The folders of the housekeeping: scratch below the user's temporary
    // folder, the documents' working folders below the user's state folder.
    static COrvelDirectoryPath userTemporaryFolder();
    static COrvelDirectoryPath applicationTemporaryFolder();
    static COrvelDirectoryPath stateFolder();
    static COrvelDirectoryPath crashRecoveryBaseFolder();
    // Tests keep the housekeeping inside folders of their own.
    static void setUserTemporaryFolderForTesting(const COrvelDirectoryPath& folder);
    static void setStateFolderForTesting(const COrvelDirectoryPath& folder);
    CAppController* appController() const { return m_pAppController; }

    bool isCurrentScreenResolution800By600() const;
    void ClearToolAssignmentForInput(int inputKind);
    void InitializeRuby();
    // The scripting engine's first start waits until the window has been
    // drawn (or, for a window never shown, a moment): it is the largest part
    // of a start-up and the first page does not need it.
    void startDeferredScripts();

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
    int MessageBoxRecoveryCopyBehind(bool noRoom) override;
    int MessageBoxPageFull() override;
    int MessageBoxStrokeTooLong() override;
    int MessageBoxPageKeptAsStored(const PAGE_ID& page) override;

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
    // around long operations. Enabling them again gives the keyboard focus
    // back to the widget that had it before (the view when that one is gone).
    // Nested: an operation inside another gives the widgets back only with
    // the outer one.
    void updateReceiveMouseEvents(bool enable);
    // The whiteboard view's part in the document commands; none until the
    // view registers, and the window never owns it.
    // The view's tool menus and signals are hooked up here (see
    // MainWindowActions.cpp).
    void setDocumentCommandsView(IDocumentCommandsView* view);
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
    bool ConfirmOpenLink(const CAtlString& target) override;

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
    // The progress of the document being read, while one is: a close then
    // stops the reading and follows it.
    OVProgressDialog* m_pReading = nullptr;
    bool m_bCloseAfterReading = false;
    // While a save runs its progress lets a close in: the close waits for
    // the save, so the lesson is neither asked about nor written twice.
    bool writeWithProgress(const COrvelFilePath& path);
    // The notes that the page is full, and that a stroke is longer than one
    // may be: each waits for the event loop, and shows again for every
    // stroke refused without stopping the board.
    void showRefusedStrokeNote(BoardNote*& note, const QString& text);
    BoardNote* m_pPageFullNote = nullptr;
    BoardNote* m_pStrokeTooLongNote = nullptr;
    BoardNote* makeBoardNote(const QString& text);
    // The window's own messages keep the teacher's tools while they show.
    ProgramWindowWatch* m_pWindowWatch = nullptr;
    // The note that a page kept as its file holds it takes no change, with
    // the cause the open gave it; told once per page, without stopping the
    // board either.
    void showPageKeptAsStoredNote(const PAGE_ID& page);
    bool m_bSaving = false;
    bool m_bCloseAfterSaving = false;
    bool m_bQuitAfterSaving = false;
    // An automatic export came due during a save; it is made once the save is done.
    bool m_bAutoExportAfterSaving = false;
    // Where the keyboard focus was when the widgets were disabled: disabling
    // the focused one takes the focus away and enabling it does not bring
    // the focus back.
    QPointer<QWidget> m_focusBeforeBusy;
    int m_busyDepth = 0;
    void restoreFocusAfterBusy();
    // The input of the window's first moments when a lesson is named at the
    // start: it is meant for that lesson, and reaches it once it shows.
    std::unique_ptr<HeldWindowInput> m_pStartInput;
    // Why the file at path did not open, told from the document's answer.
    void showOpenFailure(HRESULT result, const COrvelFilePath& path, CFoliosetDocument& document);
    // The file name could not be opened, for the folder it is unpacked into
    // refused a write with the errno.
    static QString workingFolderFailure(const QString& name, const QString& folder, int error);
    // Why no new lesson could be had: its working folder could not be made
    // (the errno of the first folder that could not be), or no cause is known.
    static QString newLessonFailure(int error);
    void renewFileLock(const COrvelFilePath& path);
    void subscribeToNotifier();
    void unsubscribeFromNotifier();
    void OnCurrentPageChanged(PAGE_ID from, PAGE_ID to);
    void OnPageListChanged(PAGE_ID page, unsigned int index);
    void OnPageDeleted(tagGROUPID group, PAGE_ID page, unsigned int index);
    void OnPagesReordered(PAGE_ID page, tagGROUPID from, unsigned int fromIndex, tagGROUPID to, unsigned int toIndex);
    void UndoCommandFinished();
    void OnInvalidateThumbnail(PAGE_ID page);
    // In full screen the tool widget's title counts the page shown among the
    // pages; pages added, deleted or moved change it as a page change does.
    void retitleFullScreenToolWidget();
    bool confirmOverwrite(const QString& path);
    // Ends the text edit open in the view, if any.
    void finishEditing();
    // The teacher changed the text edit open in the view: the lesson has
    // changes the edit's end puts on its page.
    bool openEditChanged();
    // The title marks the lesson as changed.
    bool shownChanged();
    // The message for a failed save to path, by what went wrong.
    QString saveFailureText(const COrvelFilePath& path);
    // "page 3" or "pages 2, 5": the places of the pages, as the page
    // sorter shows them.
    QString pagePlaces(CFoliosetDocument& document, const std::vector<PAGE_ID>& pages);
    // A line per cause of the pages the last open could not read, naming
    // the pages it applies to.
    QString unreadablePageCauses(CFoliosetDocument& document);
    // The same cause for one page; empty when the last open read the page.
    QString unreadablePageCause(CFoliosetDocument& document, const PAGE_ID& page);
    // What a lesson opened in part means for saving it.
    QString openedInPartNote();
    // Whether a save may replace the file at the path: not while another
    // program holds it, and only after asking when the lesson's own file
    // was changed on disk by another program. Says why when not.
    bool mayReplaceFile(const COrvelFilePath& path);
    void showFileInUse(const COrvelFilePath& path);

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

    // ---- Main window commands: actions, menus and their states, main
    // toolbar, context menus, full screen (MainWindowActions.cpp,
    // MainWindowMenus.cpp, MainWindowMenuState.cpp, MainWindowToolBar.cpp,
    // MainWindowContextMenus.cpp, MainWindowFullScreen.cpp) -------------
public:
    void CreateZoomActions();
    // The display name of an undo record type; empty for a type without.
    static QString getUndoRedoString(tagUNDOREDOTYPE type);
    QMenu* TextMenu() const;
    QActionGroup* toolActionGroup() const { return m_pToolGroup; }
    QActionGroup* zoomActionGroup() const { return m_pZoomGroup; }
    QMenu* zoomMenu() const { return m_pZoomMenu; }
    // The window's actions by the main toolbar's button identifiers.
    const CAtlMap<CAtlString, QObject*>& toolbarObjectMap() const { return m_toolbarObjects; }
    QWidget* customizeToolbarDialog() const { return m_pCustomizeToolbarDialog; }
    QAction* getFullScreenAction() const;
    FullScreenToolWidget* fullScreenToolWidget() const { return m_pFullScreenToolWidget; }
    bool IsAutoHideOn() const { return m_bAutoHideSideDock; }
    bool IsAutoHideContextualToolbarOn() const { return m_bAutoHideContextualToolbar; }
    void flipDockedState() { m_dockedState = m_dockedState == DockedLeft ? DockedRight : DockedLeft; }
    void hideSideDock();
    void hideWidgetsInTabExcept(int exception);
    int shownTabWidth() const;
    void showWidgetsInTab(int index);
    void displayTabWidget(int iIndex);
    void changeToolbarButtonStyle(Qt::ToolButtonStyle style);
    void showFullScreenToolBar();
    // Moves the properties panel into its floating window in full screen
    // and back into the side dock outside it.
    void showFullScreenPropertiesWindow();
    void deleteToolbarCustomizeDialog();

public slots:
    void RefreshMenuActions();
    void slotOnUndo();
    void slotOnRedo();
    void SlotAboutToShowEditMenu();
    void SlotClipboardChanged();
    void SlotAboutToShowFormatMenu();
    void SlotToolBarItemSelected(QAction* action);
    void SlotEnableSetToolBarItems(QAction* action);
    void SlotUpdateMenuForBoardTool(TOOL tool);
    void SlotUpdateCustomMenuItems(TOOL tool, int selectedItem);
    void slotToolBarContextMenu(const QPoint& pos);
    // The fill button's colour becomes the fill tool's colour, and the fill
    // tool the current tool.
    void slotFillColorSelected(const QColor& color);
    void showToolbarCustomizeDialog();
    void slotToolbarCustomizeDialogFinished(int result);
    void toolbarIconOnly();
    void toolbarTextOnly();
    void toolbarIconAndText();
    void SlotPopulateSelectionContextMenu(QMenu& menu, CONTEXT_MENU_SETTINGS* settings);
    void SlotPopulateBackgroundContextMenu(QMenu& menu);
    void SlotPopulateUnlockContextMenu(QMenu& menu, bool isTable);
    void SlotPopulateInfiniteClonerContextMenu(QMenu& menu);
    void SlotContextMenuTriggered(QAction* act);
    void slotSetAutoHide(bool bCheck);
    void autoHideSignal(int iState);
    void SlotSwitchToPageSorter();
    void SlotSwitchToGallery();
    void SlotSwitchToAttachments();
    void SlotSwitchToProperties();
    void slotSetAutoHideContextualToolbar(bool bAutohide);
    void slotMoveToolbar();
    void SlotSetFullScreen(bool on);
    void setFullScreenTimeout();
    void slotMoreButtons();
    void moreButtonsTimeout();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // An action whose trigger runs a command of the view, when there is one.
    QAction* makeViewAction(const QString& text, void (IDocumentCommandsView::*command)());
    DragableWidgetAction* makeToolAction(const QString& icon, const QString& text, const QString& tip,
                                         const QString& shortcut, TOOL kind);
    void connectView(void (IDocumentCommandsView::*command)(), QAction* action);
    void attachToolMenus();
    void connectViewSignals(QObject* view);
    void createEditMenu();
    void createViewMenu();
    void createInsertMenu();
    void createFormatMenu();
    void createDrawMenu();
    QAction* toolActionFor(TOOL tool, bool forCustomMenu) const;
    void disableLockingAndOrder();
    void fillToolbarObjectMap();

    QMenu* m_pFileMenu = nullptr;
    QMenu* m_pEditMenu = nullptr;
    QMenu* m_pViewMenu = nullptr;
    QMenu* m_pInsertMenu = nullptr;
    QMenu* m_pFormatMenu = nullptr;
    QMenu* m_pDrawMenu = nullptr;
    QMenu* m_pHelpMenu = nullptr;
    QMenu* m_pZoomMenu = nullptr;
    QActionGroup* m_pZoomGroup = nullptr;
    QActionGroup* m_pToolGroup = nullptr;
    OVTableMenu* m_pTableMenu = nullptr;
    CAtlMap<CAtlString, QObject*> m_toolbarObjects;
    // Actions of 18.114's table; tool actions are DragableWidgetActions.
    QAction* m_pPrintAction = nullptr;
    QAction* m_pClearPageAction = nullptr;
    QAction* m_pClearInkAction = nullptr;
    QAction* m_pClonePageAction = nullptr;
    QAction* m_pAlignmentAction = nullptr;
    QAction* m_pPasteAction = nullptr;
    QAction* m_pUndoAction = nullptr;
    QAction* m_pRedoAction = nullptr;
    QAction* m_pDeleteToolbarAction = nullptr;
    QAction* m_pPrevPageAction = nullptr;
    QAction* m_pNextPageAction = nullptr;
    QAction* m_pBlankPageAction = nullptr;
    QAction* m_pScreenShadeAction = nullptr;
    QAction* m_pFullScreenAction = nullptr;
    QAction* m_pScreenSnapperAction = nullptr;
    DragableWidgetAction* m_pSelectAction = nullptr;
    DragableWidgetAction* m_pPenAction = nullptr;
    DragableWidgetAction* m_pCalligraphicAction = nullptr;
    DragableWidgetAction* m_pPolygonAction = nullptr;
    DragableWidgetAction* m_pMagicPenAction = nullptr;
    DragableWidgetAction* m_pCreativePenAction = nullptr;
    DragableWidgetAction* m_pShapeRecognitionAction = nullptr;
    DragableWidgetAction* m_pEraserAction = nullptr;
    DragableWidgetAction* m_pLineAction = nullptr;
    DragableWidgetAction* m_pMeasurementAction = nullptr;
    DragableWidgetAction* m_pFillAction = nullptr;
    DragableWidgetAction* m_pShapesAction = nullptr;
    DragableWidgetAction* m_pTextAction = nullptr;
    DragableWidgetAction* m_pTableAction = nullptr;
    QAction* m_pMoveToolbarAction = nullptr;
    QAction* m_pKeyboardAction = nullptr;
    QAction* m_pToolbarOptionsAction = nullptr;
    QAction* m_pZoomAction = nullptr;
    // Menu-only actions that later code uses.
    QAction* m_pSaveGalleryItemAction = nullptr;
    QAction* m_pTimedSaveAction = nullptr;
    QAction* m_pExportAction = nullptr;
    QAction* m_pRecognizeTableAction = nullptr;
    QAction* m_pRecognizeShapeAction = nullptr;
    QAction* m_pCloneAction = nullptr;
    QAction* m_pCutAction = nullptr;
    QAction* m_pCopyAction = nullptr;
    QAction* m_pDeleteMenuAction = nullptr;
    QAction* m_pEditTextAction = nullptr;
    QAction* m_pSelectAllAction = nullptr;
    QAction* m_pSelectAllLockedAction = nullptr;
    QAction* m_pSpellingAction = nullptr;
    QAction* m_pDeletePageAction = nullptr;
    QAction* m_pPropertiesTabAction = nullptr;
    QAction* m_pShowAllLinksAction = nullptr;
    QAction* m_pLinkAction = nullptr;
    QAction* m_pSoundAction = nullptr;
    QAction* m_pBoldAction = nullptr;
    QAction* m_pItalicAction = nullptr;
    QAction* m_pUnderlineAction = nullptr;
    QAction* m_pSetItemPropertiesAction = nullptr;
    QAction* m_pPictureTransparencyAction = nullptr;
    QAction* m_pLockingAction = nullptr;
    QAction* m_pUnlockAction = nullptr;
    QAction* m_pLockInPlaceAction = nullptr;
    QAction* m_pAllowMoveAction = nullptr;
    QAction* m_pAllowMoveRotateAction = nullptr;
    QAction* m_pInfiniteClonerAction = nullptr;
    QAction* m_pCreateThemeAction = nullptr;
    QAction* m_pUsePageThemeAction = nullptr;
    QAction* m_pSetBackgroundAction = nullptr;
    QAction* m_pPropertiesAction = nullptr;
    QAction* m_pGroupAction = nullptr;
    QAction* m_pUngroupAction = nullptr;
    QAction* m_pFlipAction = nullptr;
    QAction* m_pFlipHorzAction = nullptr;
    QAction* m_pFlipVertAction = nullptr;
    QAction* m_pOrderAction = nullptr;
    QAction* m_pBringFrontAction = nullptr;
    QAction* m_pSendBackAction = nullptr;
    QAction* m_pBringForwardAction = nullptr;
    QAction* m_pSendBackwardAction = nullptr;
    // The latest popup's own entries; they go with their popup.
    QPointer<QAction> m_pRemoveThemeAction;
    QPointer<QAction> m_pRemoveTableShadeAction;
    QPointer<QAction> m_pAddTableShadeAction;
    QPointer<QAction> m_pAdjustSizeAction;
    // Full screen.
    bool m_bFullScreenRequested = false;
    FullScreenToolWidget* m_pFullScreenToolWidget = nullptr;
    QAction* m_pToolMenuButton = nullptr;
    // The properties panel's place in the dock while it floats.
    bool m_bPropertiesPanelMoved = false;
    QRect m_propertiesPanelGeometry;
    QPointer<QWidget> m_pPropertiesPanelParent;
    // The view state's observers, one of each kind, given to every
    // document that becomes current.
    std::unique_ptr<IZoomChangedNotifier> m_pZoomNotifier;
    std::unique_ptr<IFullScreenChangedNotifier> m_pFullScreenNotifier;
    std::unique_ptr<INumberOfUsersChangedNotifier> m_pUsersNotifier;
    std::unique_ptr<ITransparentBackgroundChangedNotifier> m_pTransparentBackgroundNotifier;
    // ---- end of main window commands ------------------------------------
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
    // The properties panel needs another width for what it shows now: the
    // splitter stops there, and a dock narrower than that widens to it.
    void slotFollowPropertiesWidth();
    void slotResizedDock(int pos, int index);
    void slotMoveSideDockWidget();
    void slotToolbarMoved();
    void showEditGroupView();
    void autoHideSideTab(int state);
    void UpdateCurrentFile();
    // UpdateCurrentFile when what the title and the recent files show of the
    // current document differs from their last update.
    void UpdateCurrentFileWhenChanged();
    void SlotMarkerScreenSnapper(int value);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createToolBar();
    void createFillToolButton();
    void makeConnections();
    void applyGuideSettingsToDocument();
    void releaseDocumentLock();

    CInstanceFile& instanceFile();
    // A box of the document's notices with one Ok button; answers 1.
    int showDocumentMessage(int icon, const QString& text);
    // Says once which files the last save had to leave out of the lesson.
    void reportLeftOutFiles();

    // A copy: callers may pass a temporary, and the delayed start-up reads it later.
    const OVCommandArgs m_args;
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
    OVFillToolButton* m_pFillToolButton = nullptr;
    QWidget* m_pCustomizeToolbarDialog = nullptr;

    QAction* m_pOpenAction = nullptr;
    QAction* m_pCustomizeToolbarAction = nullptr;
    QAction* m_pAutoHideSideBarAction = nullptr;
    QAction* m_pAutoHideContextualToolbarAction = nullptr;

    QTimer* m_pAutoExportTimer = nullptr;
    QTimer* m_pLinkDisplayTimer = nullptr;
    // What the last UpdateCurrentFile showed of the current document.
    QString m_shownFileState;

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
    bool m_bScriptsWaitForWindow = true;
    // Where the window was before it covered the screen itself (no window manager).
    // The window's own rectangle before full screen, given back after the
    // saved settings: their position counts a window manager's frame, which
    // a window just leaving full screen does not have yet.
    QRect m_geometryBeforeFullScreen;
    QRect m_geometryBeforeOwnFullScreen;
    bool m_bClearToolAssignments = false;

    // --- The whiteboard view's page changes --------------------------------
    // Announces the document's current page once the view has bound it.
    void followCurrentPage(const IFoliosetDocumentPtr& document);
    // --- End of the view's block --------------------------------------------

    static CMainWindow* s_instance;
    // Guards s_instance and m_pCurrentDocument against readers on other
    // threads; the GUI thread changes both only under it.
    static std::mutex s_documentMutex;

    // ---- Window commands: tool assignments, links, inserts, captures,
    // recognition, alignment, keys, dialogs and companion programs
    // (MainWindowCommands.cpp, MainWindowRecognition.cpp); theme mode
    // (FoliosetThemeMode.cpp); the browser plug-in factory --------------
public slots:
    // Stops clearing tool assignments for 2500 ms.
    void PauseClearToolAssignments();

public:
    // True when the show-all-links command is enabled for the current page.
    bool hasLinksOnPage();
    void OnShowAllLinks();
    void stopShowAllLinksTimer();
    QTimer* linksTimer() const { return m_pLinkDisplayTimer; }
    QAction* showAllLinksAction() const { return m_pShowAllLinksAction; }
    QAction* showLinksAutoAction() const { return m_pShowLinksAutoAction; }
    // The "Recognize Languages" menu; the caller owns it.
    QMenu* GetHWRChooseMenu(QWidget* parent);
    QAction* recognitionAction(int index) const { return index >= 0 && index < kMostRecognitionLanguages ? m_recLangActions[index] : nullptr; }
    FoliosetThemeController* getThemeController() const { return m_pThemeController; }
    IDocumentCommandsView* documentCommandsView() const { return m_pDocumentCommandsView; }
    void CommitPendingEditsBeforeSave();
    void ApplicationShowAlertBox(char* text);
    void ApplicationAddMenuItem(char* menu, char* item);
    // The browser factory registered with the object library.
    CQtBrowserFactory* browserFactory() const { return m_pBrowserFactory.get(); }

    // At most this many recognition languages are offered.
    enum { kMostRecognitionLanguages = 26 };
    // The recognition languages offered, filled once for the process.
    static CAtlArray<DWORD> m_recLangList;
    // How recognisers are made; tests put a fake engine's in place.
    typedef std::function<IORVELInkRecognizer*(unsigned long)> InkRecognizerMaker;
    static void setInkRecognizerMakerForTesting(InkRecognizerMaker maker);

public slots:
    void SlotResumeClearToolAssignments();
    void SlotShowAllLinks();
    void SlotShowAllLinksTimer();
    void SlotShowAllLinksAuto(bool bCheck);
    void SlotInInsertGalleryItems();
    void SlotInInsertFlashItems();
    void SlotInInsertVideoItems();
    void SlotOnInsertImageFiles();
    void SlotInsertSound();
    void SlotSavePageAsGalleryItem();
    void slotHWRChoose();
    void SlotOnRecognizeAll();
    void SlotAlignment();
    void slotRemoveTheme();
    void SlotTextEditingFinished();
    void slotAllowedToCalligraphicInk(bool allowed);
    void slotShowPreferences();
    void SlotAboutBox();
    void showInstallFlashDialog();
    void slotLaunchHelp();
    void slotKeyboard();
    void slotWelcomeCenter();
    void SlotRunLanguageSetup();

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void clearToolAssignmentsOnLostUser();
    // Asks for files to insert; the chosen files, none when cancelled.
    QStringList chooseFilesToInsert(const QString& title, const QString& folder, unsigned type);
    void insertContentFiles(const QString& title, unsigned type);
    void connectWindowCommands();

    // The tick count when the current link display began.
    uint32_t m_linksStartTime = 0;
    bool m_bLinksTimerConnected = false;
    QAction* m_pShowLinksAutoAction = nullptr;
    QAction* m_pPreferencesAction = nullptr;
    QAction* m_pHelpAction = nullptr;
    QAction* m_pAboutAction = nullptr;
    QAction* m_pLanguageSetupAction = nullptr;
    QAction* m_pInsertPictureAction = nullptr;
    QAction* m_pInsertFlashAction = nullptr;
    QAction* m_pInsertVideoAction = nullptr;
    QAction* m_pInsertGalleryItemAction = nullptr;
    QAction* m_recLangActions[kMostRecognitionLanguages] = {};
    QActionGroup* m_pRecLangGroup = nullptr;
    FoliosetThemeController* m_pThemeController = nullptr;
    boost::shared_ptr<CQtBrowserFactory> m_pBrowserFactory;
    // ---- end of window commands ---------------------------------------------

    // ---- Document output: printing, export, timed save and automatic
    // export (MainWindowPrint.cpp, MainWindowExport.cpp,
    // MainWindowTimedSave.cpp) ------------------------------------------------
public:
    // Writes the current document to a PDF file, one landscape A4 sheet per
    // page; 0x80004005 when the file cannot be written.
    HRESULT exportFoliosetToPDF(QString path);
    // One automatic export of the current document by its stored settings.
    void AutoExport();
    QTimer* autoExportTimer() const { return m_pAutoExportTimer; }
    // Runs the print dialog in place of its exec(); tests answer it.
    typedef std::function<int(QPrintDialog&)> PrintDialogRunner;
    static void setPrintDialogRunnerForTesting(PrintDialogRunner runner);

public slots:
    void SlotPrintDocument();
    void SlotOnFileExportPDF();
    void SlotOnFileExportWeb();
    void SlotOnFileExportImage();
    void SlotOnFileExportCFF();
    void SlotTimedSave();
    void doAutoExport();
    void SlotAutoExportTimer();

private:
    void printSheets(QPrinter& printer, const CAtlArray<PAGE_ID>& pages, int perSheet);
    // The target file of an export of one file type; empty when cancelled.
    QString askExportTarget(unsigned fileType);
    // The eight texts of the web-page export, in their order.
    CAtlArray<CAtlString> webExportTexts() const;
    HRESULT exportWebPage(const COrvelFilePath& target);
    // Whether the user keeps the timed save of a document just opened.
    void confirmStoredAutoExport(IFoliosetDocument& document);
    // Half a second after a change of page, for the export on page change.
    void scheduleAutoExportAfterPageChange();
    // A copy of the current document; its own file keeps its lock.
    HRESULT saveDocumentCopy(const COrvelFilePath& path);
    // The document the auto-export timer was started for.
    boost::weak_ptr<IFoliosetDocument> m_autoExportDocument;
    // ---- end of document output --------------------------------------------
};
