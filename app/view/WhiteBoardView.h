// The central widget of the main window: shows the current page of the open
// document through a whiteboard page surface, rebuilt at every page change,
// paints it through the page's backing store and overlay, and hands it the
// mouse, wheel and keys. One view per process (instance()).
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include <QPixmap>
#include <QPoint>
#include <QScrollArea>

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "AnnotationArray.h"
#include "AtlContainers.h"
#include "AtlGeometry.h"
#include "AtlString.h"
#include "ButtonsDownStatus.h"
#include "Contact.h"
#include "FoliosetAppTypes.h"
#include "FoliosetContext.h"
#include "IAnnotationDownloadHelper.h"
#include "ICommandUiDelegate.h"
#include "ICommandEnablerStateChangedNotifier.h"
#include "ICurrentToolChangedNotifier.h"
#include "IDocumentUIState.h"
#include "IPageParent.h"
#include "OBSDK2.h"
#include "OBSDK2Advanced.h"
#include "OBSDK3.h"
#include "SDTypes.h"

class CAppWindowInformation;
class CDocumentGalleryDownload;
struct tagCONTEXT_MENU_SETTINGS;
typedef tagCONTEXT_MENU_SETTINGS CONTEXT_MENU_SETTINGS;
class CGalleryObject;
class QDrag;
class CBoardToTool;
class CCommandEnabler;
class CNotePageSelection;
class QTextEdit;
class IBoardServiceFacades;
class QAction;
class QMenu;
struct CreatedToolInfo_t;
class CPlatformSpecificServicesForLibraries;
class CRectTracker;
class CRichEditWrapper;
class CTextToolWidget;
class CAnnProp;
class CToolManager;
class IWhiteBoardViewServices;
enum class ViewThemeRequest;
class IWhiteboardPage3;
class IToolManager;
class SDBackingStore;
class SDImage;
class QMimeData;
class QMimeDataAdaptor;
class QTimer;
struct PerformOnMainThreadData;
class PendingCompletions;
class HandOverLinger;

// The one view's platform services and tool manager, made by its constructor
// and kept until the process ends.
extern boost::shared_ptr<CPlatformSpecificServicesForLibraries> pPlatformSpecific_G;

class INotePageController;
class INotePageSelection;

// The selection of the pointer that sent the last mouse event while it
// holds objects, else the all-users selection: what the view's edit
// commands and keys act on.
boost::shared_ptr<INotePageSelection> GetSelectionPtrForSender(const boost::shared_ptr<INotePageController>& controller);

// Counts holders of the view's page changes; the count holds nothing back.
class IWhiteboardChangePageLock
{
public:
    virtual void LockWhiteboardChangePage() = 0;
    virtual void UnlockWhiteboardChangePage() = 0;
};

// What the board survey knows: the two facades it asks, the input mode of
// each usable board (board number to mode) and the boards' answers to
// capability 0.
struct CheckForBoardsInfo {
    IBoardServiceFacades* version2 = nullptr;
    IBoardServiceFacades* advanced = nullptr;
    std::map<int, int> acceptableInputModes;
    std::map<int, int> capabilities;
};

// One tool change being handled by OnNotifyCurrentToolChanged.
struct COnNotifyCurrentToolChanged {
    TOOL tool;
    POINTER_ID pointer;
};

class CWhiteBoardView : public QScrollArea,
                        public IPageParent,
                        public IVisiblePartOfDocumentChangedNotifier,
                        public ICurrentToolChangedNotifier,
                        public COBSDK2EventHandler,
                        public COBSDK2AdvancedEventHandler,
                        public COBSDK3MessageReceivedEventHandler,
                        public COBSDK3EventHandler,
                        public IWhiteboardChangePageLock,
                        public ICommandEnablerStateChangedNotifier,
                        public IAnnotationDownloadHelper,
                        public ICommandUiDelegate
{
    Q_OBJECT
public:
    // The view keeps the services for its life.
    CWhiteBoardView(QWidget* parent, std::shared_ptr<IWhiteBoardViewServices> services);
    ~CWhiteBoardView() override;

    // The one view; null before it is made and after it is gone.
    static CWhiteBoardView* instance();

    // --- Document and page binding ---------------------------------------
    boost::shared_ptr<IWhiteboardPage3> currentPage() const;
    const boost::shared_ptr<CFoliosetContext>& currentContext() const { return m_context; }
    int contextCount() const { return static_cast<int>(m_contexts.GetCount()); }
    // The current document's command states; null before the first document.
    CCommandEnabler* getCommandEnabler() const { return m_commandEnabler.get(); }
    // The command states changed: the main window's menus read them again.
    void OnNotifyCommandEnablerStateChanged() override;
    void SetCurrentContext(const IFoliosetDocumentPtr& document);
    void hookupListeners();
    void unhookListeners();
    PAGE_ID GetNextPage();
    PAGE_ID GetPreviousPage();
    void OnNext(int board) override;
    void OnPrevious(int board) override;
    bool OnOverrideUndo();
    bool OnOverrideRedo();
    // Probes the X display for the board contact path: XTest, and whether
    // Xinerama is active. Without an X display it stops.
    void Initialize();
    bool HasXDisplay() const { return m_display != nullptr; }
    bool IsXTestAvailable() const { return m_xTestAvailable; }
    void RedrawPage(tagRECT) {}
    bool IsPageChangePending() const { return m_pageChangePending; }
    int PageChangeLockCount() const { return m_pageChangeLockCount; }
    IToolManager* toolManager() const;

    // IWhiteboardChangePageLock
    void LockWhiteboardChangePage() override { ++m_pageChangeLockCount; }
    void UnlockWhiteboardChangePage() override { --m_pageChangeLockCount; }
    // IVisiblePartOfDocumentChangedNotifier
    void OnVisiblePartOfDocumentChanged(CRect visible) override;
    // ICurrentToolChangedNotifier (WhiteBoardViewTools.cpp): the program's
    // tool changes, reported to the board service.
    void OnNotifyCurrentToolChanged(TOOL tool, POINTER_ID pointer) override;
    bool sendToolChangeToOBSDK(POINTER_ID pointer, INPUT_ID input, const CAtlStringA& toolXml, bool flag) override;

    // --- Painting, coordinates, scrolling ---------------------------------
    long double GetRawZoomForCurrentPage() const;
    CSize ConvertDocumentSizeToDeviceSize(CSize size) const;
    CSize ConvertDeviceSizeToDocumentSize(CSize size) const;
    CPoint ConvertFromDeviceToDocumentCoordinates(CPoint point) const;
    PointF ConvertFromDeviceToDocumentCoordinates(PointF point) const;
    CPoint ConvertFromDocumentToDeviceCoordinates(CPoint point) const;
    PointF ConvertFromDocumentToDeviceCoordinates(PointF point) const;
    CPoint ConvertFromDocumentToWindowCoordinates(PointF point) const;
    CRect ConvertDocumentRectToDeviceRect(CRect rect) const;
    PointF ConvertFromWindowToActiveDocumentCoordinates(const PointF& point) const;
    PointF ConvertFromActiveDocumentToWindowCoordinates(const PointF& point);
    CPoint GetVisibleOrigin() const;
    bool IsFullScreen() const;
    void raiseOverlay();
    void lowerOverlay();
    void SetViewportModified() { m_viewportModified = true; }
    bool IsViewportModified() const { return m_viewportModified; }
    void OnPageCallbackRefreshScreen(PAGE_ID page, tagRECT rect);
    QWidget* overlayWidget() const { return m_overlay; }

    // --- Input --------------------------------------------------------------
    void setCursorForPage();
    bool DoubleSelectionCheck(CPoint point);
    QPoint controlDrawingBeyondPage(QPoint point);
    CPoint getVisibleMousePos();
    bool IsInDualWriteMode() const { return false; }
    const CButtonsDownStatus& buttonsDown() const { return m_buttonsDown; }
    QPoint pastePoint() const { return m_pastePoint; }
    // Null while no text is edited in place.
    CRectTracker* frameTracker() const { return m_tracker; }

    // --- IPageParent -----------------------------------------------------------
    std::shared_ptr<IGestureController> GetGestureController(int board) override;
    void OnPageCallbackSetScrollbarsEtc(tagRECT page, tagRECT visible, bool horizontal) override;
    bool HasFocus() override;
    boost::shared_ptr<SDImage> GetCircularCloseButtonImage() override;
    boost::shared_ptr<SDImage> GetScreenCurtainCloseButtonImage() override;
    bool prepareGraphicsContext(PreparedGraphicsContext& out) override;
    bool IsInDualPageMode() override;
    HRESULT InvokeOnScreenKeyboard() override;
    // --- In-place text editing (WhiteBoardViewText.cpp) -----------------------
    // A new editor service over the object, with its frame tracker and
    // formatting toolbar; the caller gets the service's one reference. Empty
    // for an empty object.
    CComPtr<IRichEditWrapper> StartEditingText(CComPtr<IAnnotation4Base>& object) override;
    // Asks the current page to end its text editing.
    virtual void FinishEditing();
    bool CurrentlyEditing() const { return m_tracker != nullptr; }
    // Text typed or formatted in the open edit since it opened, or its box
    // moved or resized.
    bool OpenEditChangedText() const { return m_tracker != nullptr && m_openEditChanged; }
    // The teacher changed the open edit: its end writes it back, and the
    // lesson counts as changed meanwhile.
    void NoteOpenEditChanged();
    // The service while a text is edited, else null; no reference added.
    CRichEditWrapper* GetTextEditWrapper() const { return m_textEditWrapper; }
    CTextToolWidget* textToolWidget() const { return m_textToolWidget; }
    // Schedules the deletion of the toolbar window and forgets it.
    void DeleteTextToolBar();
    // Unchecks every custom text tool of the main window's Text menu.
    void DeselectCustomTextTool();
    HRESULT GetFillItemProperties(CAnnProp* property);
    HRESULT SetFillItemProperties(const CAnnProp& property);
    // Unselects all objects before the document is saved or exported.
    void CommitPendingEditsBeforeSave();
    // A player of the sound file for the page's sound manager
    // (WhiteBoardViewSound.cpp).
    boost::shared_ptr<ISoundPlayer> CreateSoundPlayer(const COrvelFilePath& sound) override;
    // IPerformOnMainThread: work on the GUI thread. A request that does not
    // wait always runs later, from the event loop, even when made on the GUI
    // thread; a waiting request runs at once there and holds other threads
    // until it has run.
    void performOnMainThread(const boost::function<void()>& work, WaitUntilDoneFlag wait,
                             const boost::shared_ptr<IPerformOnMainThreadTarget>& target) override;
    // How long this thread stays awake for a next waited request at most.
    void SetHandOverLingerLimit(std::chrono::microseconds limit);

signals:
    void performFunction(PerformOnMainThreadData* record);
    void performFunctionWithWait(PerformOnMainThreadData* record);
    // Declared for the main window; the view does not emit it.
    void updateCustomMenuItems(TOOL tool, int item);
    void refreshCurrentToolSettings();
    // Declared for the main window; the view does not emit it.
    void openDocument(QString file);
    // Declared for the main window; the view does not emit it.
    void TextEditingStarted();
    void TextEditingFinished();
    void fullScreenFinished();
    void OBSDKProcessDataSignal();
    void printDocument();
    void updateMenuForBoardTool(TOOL tool);
    void finishRenamingPage(int index);
    void setScreenCurtainCheckbox(bool on);
    void confirmAnnotationDelete(ANNOTATION_ID id);
    void fileDownloadComplete(long result, void* information);
    void fileDownloadProgress(long tag, int percent);
    void checkBoards();

public:
    // Starts the overlay's frame timer again if an idle page stopped it.
    void wakeOverlayTimer();
    bool isOverlayTimerRunning() const;
    static constexpr int kOverlayFrameMs = 33;

public slots:
    void SlotCurrentPageChanged();
    void SlotCurrentDocumentChanged(const IFoliosetDocumentPtr& document);
    void SlotVScrollBarActionTriggered(int action);
    void SlotPreviousPage();
    void SlotNextPage();
    void SlotFirstPage();
    void SlotLastPage();
    void SlotSetCurrentPage(PAGE_ID id);
    PAGE_ID SlotGetCurrentPage();
    void drawOverlay();
    void slotPerformFunction(PerformOnMainThreadData* record);

    // --- In-place text editing and format commands (WhiteBoardViewText.cpp) ----
    void SlotOnFinishedEditingText();
    void slotOnEditText();
    void SlotOnTextToolBarClosed();
    void SlotOnTextReachPageEdge();
    void SlotTextEditSelectionChanged();
    void SlotOnFormatBold();
    void SlotOnFormatItalic();
    void SlotOnFormatUnderline();
    // The property from the edited text, the selected objects or the
    // current tool; E_NOTIMPL for objects locked above level 29.
    HRESULT CheckProperty(CAnnProp* property);
    // To the selected objects, or else to the mouse's current tool.
    void ApplyProperty(const CAnnProp& property);

    // --- Edit commands on the selection (WhiteBoardViewEdit.cpp) ---------------
    virtual void SlotOnSelectAll();
    virtual void SlotOnSelectAllLocked();
    virtual void SlotOnCopy();
    virtual void SlotOnCut();
    virtual void SlotOnClone();
    virtual void SlotClonePage();
    virtual void SlotOnPaste();
    virtual void SlotAddClipBoardDataToPage();
    virtual void SlotOnClearPage();
    virtual void SlotOnClearInk();
    virtual void SlotOnDelete();
    virtual void SlotOnGroup();
    virtual void SlotOnUngroup();
    virtual void SlotOnLockInPlace();
    virtual void SlotOnLockAllowMove();
    virtual void SlotOnLockAllowMoveAndRotate();
    virtual void SlotOnUnlock();
    virtual void SlotOnInfiniteCloner();
    virtual void SlotOnMirrorHorizontal();
    virtual void SlotOnMirrorVertical();
    virtual void SlotOnOrderBringAnnotationToFront();
    virtual void SlotOnOrderSendAnnotationToBack();
    virtual void SlotOnOrderBringForward();
    virtual void SlotOnOrderSendBackward();
    virtual void SlotOnBackgroundColorChanged();
    virtual void SlotDisplayPropertiesTab();
    virtual void slotOpenExternalBrowser();
    virtual void slotShowChrome();
    virtual void SlotDocumentZoomChanged(int zoom);
    virtual void slotLaunchHelp();
    virtual void SlotSetDropOnSelf();

    // --- Board service (WhiteBoardViewBoard.cpp) --------------------------------
    void OBSDKProcessDataSlot();
    void SlotCheckForBoards();

    // --- Tools (WhiteBoardViewTools.cpp, WhiteBoardViewToolMenus.cpp) -----------
    void SlotSetSelectionTool();
    void SlotSetPresentationTool();
    void SlotSetFillTool();
    void SlotToolTriggered(bool checked);
    void SlotToolTriggered();
    void SlotCustomMenuItemSelected(QAction* entry);
    void SlotUpdateCustomMenuItems(TOOL kind, int checked, const QMenu* menu);

public:
    // --- Edit commands: helpers and page services (WhiteBoardViewEdit.cpp) -----
    int InsertThemeFromQMimeData(const QMimeData* data);
    virtual void addMimeDataToCurrentPage(const QMimeData* data);
    // Unselects every object of the current page.
    virtual void UnSelectAnnotations();
    bool AreSelectedAnnotations();
    // Whether objects or table cells are selected.
    virtual bool AreThereAnnotationsSelected() const;
    bool IsFlashAnnotationSelected() const;
    void selectAddedAnnotations(CAtlArray<ANNOTATION_ID>& ids);
    HRESULT InvokePropertiesDialog(CAnnotationArray& objects) override;
    // 1 when a colour was chosen (then in chosen), 0 when the menu closed
    // without a choice.
    HRESULT PromptForAColor(bool flag, unsigned long initial, unsigned long& chosen) override;
    // The page's view of the drop-on-self flag: always false, and inert.
    bool GetDropOnSelf() const override { return false; }
    void SetDropOnSelf(bool) override {}
    // The view's own flag, handed to the next drop.
    bool dropOnSelf() const { return m_dropOnSelf; }
    void ExpandPage(int, bool) {}
    void ActivateSound(CAtlString&) {}
    void OnPrint(int board) override;
    void OnClear(int board) override;

    // --- Board service: pen and touch (WhiteBoardViewBoard.cpp) ----------------
    // Pens reach the view through the version-2 forms; the version-3
    // handler's window-bound forms keep their empty defaults.
    using COBSDK3EventHandler::OnXYDown;
    using COBSDK3EventHandler::OnXYMove;
    using COBSDK3EventHandler::OnXYUp;
    void OnXYDown(int x, int y, int z, int pointer) override;
    void OnXYMove(int x, int y, int z, int pointer) override;
    void OnXYUp(int x, int y, int z, int pointer) override;
    void OnXYNonProjectedDown(int x, int y, int z, int pointer) override;
    void OnXYNonProjectedMove(int x, int y, int z, int pointer) override;
    void OnXYNonProjectedUp(int x, int y, int z, int pointer) override;
    void OnMultiPointContact(COBSDKContactList& contacts) override;
    void OnOBSDKBoardStatusChange() override;
    bool OnOBSDK2MessageReceived() override;
    void OnMessageReceived() override;
    int HandleContactDown(const WhiteboardPage::Contact& contact);
    int HandleContactUp(const WhiteboardPage::Contact& contact);
    void SetShouldSendMouseEvents(POINTER_ID pointer, bool on, const char* reason);
    bool ShouldSendMouseEvents(POINTER_ID pointer) const;
    void CheckForBoards();
    bool IsOrvelBoardAttached();
    void GetActiveBoardIds(std::set<int>& boards);
    int GetActiveBoardDoubleClickZone() override;
    unsigned GetDoubleClickTime() override;
    const CheckForBoardsInfo& boardSurvey() const { return m_boardsInfo; }
    IBoardServiceFacades* boardFacades() const { return m_boardFacades.get(); }
    bool HadFirstContact() const { return m_hadContact; }

    // --- Board service: tools (WhiteBoardViewTools.cpp) -------------------------
    void OnXMLToolChangeW(int pointer, wchar_t* xml) override;
    void OnXMLToolChangeW(int pointer, const wchar_t* xml, bool flag);
    void performXMLToolChangeForMouse(const CAtlString& xml);
    void ResetToolStateOnContactUp(POINTER_ID pointer);

    // --- Custom tool menus (WhiteBoardViewToolMenus.cpp) -------------------------
    void AddCustomMenuToAction(TOOL kind, QAction* action);

    // --- Inserts, drops, table menus, recognition, links, downloads, themes,
    // scripts and screen tools (WhiteBoardViewInsert.cpp, WhiteBoardViewDragDrop.cpp,
    // WhiteBoardViewTableMenus.cpp, WhiteBoardViewRecognition.cpp,
    // WhiteBoardViewLinks.cpp, WhiteBoardViewDownloads.cpp) ----------------------
signals:
    // The main window fills each context menu before it is shown.
    void populateSelectionContextMenu(QMenu& menu, CONTEXT_MENU_SETTINGS* settings);
    void populateInfiniteClonerContextMenu(QMenu& menu);
    void populateBackgroundContextMenu(QMenu& menu);
    void populateUnlockContextMenu(QMenu& menu, bool flag);

public slots:
    void SlotInsertRuler();
    void SlotInsertProtractor();
    void SlotInsertGeodreieck();
    void SlotInsertCompass();
    void SlotInsertBrowser();
    void SlotInsertBlankPage();
    void SlotInsertTable(int rows, int columns);
    void SlotTableCellMerge();
    void SlotTableDeleteRow();
    void SlotTableInsertRow();
    void SlotTableDeleteColumn();
    void SlotTableInsertColumn();
    void SlotTableCellSplit21();
    void SlotTableCellSplit22();
    void SlotTableCellSplit12();
    void SlotTableCellSplit13();
    void SlotTableCellSplit33();
    void SlotTableCellSplit31();
    void SlotTableCellProperty();
    void SlotTableCellShow();
    void SlotTableCellHide();
    void SlotTableCellRemove();
    void SlotSetTableSameHeight();
    void SlotSetTableSameWidth();
    void SlotSetTableSameSize();
    void SlotAddTableShade();
    void SlotRemoveTableShade();
    void SlotOnShapeRecognition();
    void SlotOnTableRecognition();
    void SlotInsertLink();
    void SlotHyperlinkTimer();
    void slotFileDownloadProgress(long tag, int percent);
    void slotFileDownloadComplete(long result, void* information);
    void slotConfirmAnnotationDelete(ANNOTATION_ID id);
    void SlotUseTheme(COrvelFilePath path);
    void SlotEditTheme(CGalleryObject* item);
    void SlotUseToCreateNewTheme(COrvelFilePath path);
    void SlotOnCreateNewTheme();
    void SlotOnUsePagetoCreateTheme();
    void SlotSetScreenCurtain(bool on);
    void SlotLaunchScreenSnapper();

public:
    void insertSound();
    // Always true; the converter reports its own failures.
    bool insertFiles(const QStringList& paths);
    void OnInsertImageFiles(QStringList* paths);
    void PlaceAnnotationInPageCenter(CComPtr<IAnnotation4Base>& object);
    HRESULT PlaceMathToolsInPage(CComPtr<IAnnotation4Base>& object);
    HRESULT ShowTableMenu(tagPOINT point, const stTABLE_CONTEXTMENUSETTING& settings) override;
    HRESULT ShowContextMenu(tagCONTEXT_MENU_SETTINGS* settings, tagPOINT point, ANNOTATION_TYPE type,
                            SELECTION_ID selection) override;
    HRESULT ShowClonerMenu(tagPOINT point) override;
    HRESULT ShowBackgroundContextMenu(tagPOINT point) override;
    HRESULT ShowUnlockMenu(tagPOINT point, bool flag) override;
    // The actions of the last table menu, in their fixed order; empty before.
    const CAtlArray<QAction*>& tableMenuActions() const { return m_tableMenuActions; }
    HRESULT PutLinkProperties(const CAtlString& link, const CAtlString& text, int area);
    // Opens the link at the next turn of the event loop.
    HRESULT ActivateHyperlink(CAtlString& link) override;
    HRESULT ActivateHyperlinkOnTimer(const CAtlString& link) override;
    const CAtlString& pendingHyperlink() const { return m_pendingHyperlink; }
    QTimer* hyperlinkTimer() const { return m_hyperlinkTimer; }
    HRESULT OnShowAllLinks(unsigned long start);
    HRESULT AnimateLinks();
    HRESULT StopAnimateLinks();
    HRESULT ShowThemeInformationDialog() override;
    // IAnnotationDownloadHelper
    void ConfirmAnnotationDelete(ANNOTATION_ID id) override;
    void PerformAnnotationDelete(CComPtr<IAnnotation4Base> placeholder) override;
    bool ConfirmDownloadCancellation(CComPtr<IAnnotation4Base> placeholder) override;
    bool HandleRedoDownload(CComPtr<IAnnotation4Base> placeholder) override;
    bool ConfirmDownloadCancellationForPage(CComPtr<IAnnotation4Base> placeholder) override;
    // The script service's lock: scripts wait while mouse or pen input
    // holds it.
    void LockScriptExecution();
    void UnlockScriptExecution();
    void OnExecuteScript(CAtlString script);
    void ExecuteScripts();
    int scriptLockCount() const { return m_scriptLock; }
    size_t queuedScriptCount() const { return m_queuedScripts.GetCount(); }
    // Drags between the page and the desktop.
    DRAGANDDROPACTION InvokeDragAndDrop(CAnnotationArray& objects, POINTER_ID pointer) override;
    bool CanInitiateDragAndDrop(POINTER_ID pointer, CPoint point) override;
    bool PageWantsDragForPointer(PAGE_ID page, POINTER_ID pointer, CPoint point,
                                 CAtlArray<ANNOTATION_ID>* ids) override;
    bool InOSDrag() const { return m_desktopDragActive; }
    void SetInOSDrag(bool on, const char* reason);
    bool dragFlag() const { return m_dragFlag; }
    const CAtlString& dragText() const { return m_dragText; }

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    // Runs the outward drag and answers how it ended.
    virtual Qt::DropAction runDrag(QDrag* drag);
    // Where the dragged data comes from: a widget of this program, or null.
    virtual QObject* dragSource(const QDropEvent* e) const;
    // The menus' modal run at a global point; the chosen action's slot has
    // run when it returns.
    virtual void execMenu(QMenu* menu, const QPoint& global);

public:

protected:
    // Qt events.
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    // Repaints what shows whether the view has the keys: the selection's
    // frames.
    void updateSelectionFrames();
    void enterEvent(QEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void showEvent(QShowEvent* e) override;
    // Enabled again: the board's contacts that waited meanwhile are taken.
    // Enabled or not, the page is not painted again.
    void changeEvent(QEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

    // The edit control of the text edited in place; null while none is.
    virtual QTextEdit* editedTextControl() const;

private:
    friend class CAppWindowInformation;

    IDocumentUIState* uiState() const;
    // Opens the link in the current document now.
    void OpenHyperlink(const CAtlString& link);
    // Opens, in turn, the links the page asked for.
    void OpenAskedLinks();
    boost::shared_ptr<CNotePageSelection> allUsersSelection() const;
    void lockSelection(LONG level);
    void orderUndoably(const std::function<void()>& move);
    QPoint boardPointToDevice(int x, int y) const;
    void warpX11Pointer(const QPoint& global, bool onAppScreen);
    void sendX11ButtonRelease(const QPoint& global);
    void clickForTouchDown(const QPoint& global);
    void MakeCommandEnabler(const IFoliosetDocumentPtr& document);
    CRect visiblePart() const;
    void makeImages(int width, int height);
    bool isLocked(bool exact);
    unsigned keyFlags(Qt::KeyboardModifiers modifiers) const;
    void runKeyTable(QKeyEvent* e, unsigned native, bool& stop);
    // Hands a theme command to the theme controller; nothing before the first document.
    void requestTheme(ViewThemeRequest request, const COrvelFilePath& path, CGalleryObject* item);

    std::shared_ptr<IWhiteBoardViewServices> m_services;
    boost::shared_ptr<SDBackingStore> m_compositionStore;
    boost::shared_ptr<SDBackingStore> m_overlayStore;
    double m_overlayTickTime = 0.0;
    CAtlMap<CAtlString, boost::shared_ptr<CFoliosetContext>> m_contexts;
    boost::shared_ptr<CFoliosetContext> m_context;
    // After the context: it leaves the document's notifier before the
    // document can go.
    std::unique_ptr<CCommandEnabler> m_commandEnabler;
    CAppWindowInformation* m_windowInformation = nullptr;
    QPoint m_pastePoint;
    CRectTracker* m_tracker = nullptr;
    // Plain pointers: the text editing layer holds the service, the view
    // owns the toolbar window while a text is edited.
    CRichEditWrapper* m_textEditWrapper = nullptr;
    CTextToolWidget* m_textToolWidget = nullptr;
    bool m_openEditChanged = false;
    // Set by the destructor: the widgets around the view may be going too,
    // so an edit that ends then leaves them alone.
    bool m_tearingDown = false;
    QWidget* m_overlay = nullptr;
    CPoint m_doubleSelectionPoint;
    QTimer* m_hyperlinkTimer = nullptr;
    QTimer* m_overlayTimer = nullptr;
    // Waiting requests of other threads not yet run; finished when the view
    // goes, as their queued records then never run.
    std::shared_ptr<PendingCompletions> m_pendingCompletions;
    // Keeps this thread awake between waited requests that come back to back.
    std::shared_ptr<HandOverLinger> m_handOverLinger;
    bool m_pageChangePending = false;
    bool m_pageChangesBlocked = false;
    bool m_documentChanging = false;
    int m_pageChangeLockCount = 0;
    bool m_firstShowPending = true;
    // The viewport's window id the board service was given, 0 before.
    unsigned long m_attachedWindow = 0;
    // Set while the scroll bars take the page's values: their moves then
    // are no scrolling.
    bool m_settingScrollBars = false;
    CButtonsDownStatus m_buttonsDown;
    QWidget* m_viewport = nullptr;
    bool m_viewportModified = true;
    QPixmap* m_pageImage = nullptr;
    int m_redrawIndex = -1;
    int m_downloadProgressIndex = -1;
    int m_downloadCompleteIndex = -1;
    CAtlMap<POINTER_ID, CPoint> m_contactPositions;
    boost::shared_ptr<SDImage> m_circularCloseImage;
    bool m_desktopDragActive = false;
    std::map<int, std::shared_ptr<IGestureController>> m_gestureControllers;
    // Objects made for a drag by the window information.
    CAnnotationArray m_dragBasket;
    CAtlArray<QIcon*> m_toolIcons;
    void* m_display = nullptr;
    bool m_xTestAvailable = false;
    bool m_xineramaActive = false;
    int m_contactMode = 1;

    // Edit commands.
    bool m_dropOnSelf = false;
    // Board service.
    std::shared_ptr<IBoardServiceFacades> m_boardFacades;
    // The board client has messages that came while the view was disabled.
    bool m_boardDataWaiting = false;
    boost::shared_ptr<CBoardToTool> m_toolConverter;
    CheckForBoardsInfo m_boardsInfo;
    std::set<POINTER_ID> m_mouseEventPointers;
    bool m_hadContact = false;
    std::deque<COnNotifyCurrentToolChanged> m_pendingToolChanges;
    // Inserts, drops, table menus, links, downloads and scripts.
    bool insertFilesReportingIds(const QStringList& paths, CAtlArray<ANNOTATION_ID>& ids);
    // Tells the teacher when files to insert could not be taken into the
    // lesson (setup: the converter's answer to taking them in).
    void tellFilesLeftOut(const QMimeDataAdaptor& adaptor, HRESULT setup);
    void insertSoundFile();
    CAtlString soundIntoWorkingSet(const CAtlString& file, const CAtlString& oldToken);
    void tableAction(CMD_TABLE code);
    void showPopulatedMenu(tagPOINT point, const std::function<void(QMenu&)>& populate);
    void hideFlashBitmaps();
    bool dropCopy(const QMimeData* data, const CPoint& at);
    void downloadSucceeded(CDocumentGalleryDownload& download);
    void showDraggedDownload(CDocumentGalleryDownload& download);
    void firePageUpdated();
    CAtlArray<QAction*> m_tableMenuActions;
    CAtlString m_pendingHyperlink;
    // The links asked for and not yet opened, each with the document that
    // asked; whether their opening is posted, or under way.
    struct LinkToOpen {
        boost::weak_ptr<IFoliosetDocument> document;
        CAtlString link;
    };
    std::deque<LinkToOpen> m_linksToOpen;
    bool m_linksPosted = false;
    bool m_openingLinks = false;
    int m_scriptLock = 0;
    CAtlList<CAtlString> m_queuedScripts;
    FSK_DRAG_TYPE m_dragType = FSK_DRAG_TYPE(0);
    CAtlString m_dragText;
    bool m_dragFlag = false;
    CPoint m_dragStartPoint;
};
