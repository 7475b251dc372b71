#include "MainWindow.h"

#include "AppController.h"
#include "ConvertUtils.h"
#include "DesktopInfo.h"
#include "DocumentUIStateNotifiers.h"
#include "OVProgressDialog.h"
#include "ProgramWindowWatch.h"
#include "AddonApplication.h"
#include "FSSDKServer.h"
#include "FSSDKSettings.h"
#include "FoliosetThemeMode.h"
#include "HeldWindowInput.h"
#include "QtBrowserFactory.h"
#include "annotationhelper.h"
#include "FoliosetSettings.h"
#include "GalleryItemFileHelper.h"
#include "IDocumentUIState.h"
#include "InstanceFile.h"
#include "MainToolBar.h"
#include "OVAppInfo.h"
#include "OVCommandArgs.h"
#include "OVGalleryTabWidget.h"
#include "OVGroupView.h"
#include "OVPageSorterListView.h"
#include "GalleryObject.h"
#include "OVSidePageDockWidget.h"
#include "OrvelFeatureEnabler.h"
#include "PropertiesTabView.h"
#include "TabBar.h"
#include "ToolManager.h"
#include "WhiteBoardView.h"
#include "WhiteBoardViewCommands.h"
#include "WhiteBoardViewServices.h"
#include "BoardServiceFacades.h"
#include "FoliosetRichEditCtrl.h"

#include "AtlContainers.h"
#include "DirectoryManipulator.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopWidget>
#include <QDir>
#include <QProgressDialog>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>

namespace {

// The client software version written into gallery item metadata.
const CAtlStringA csBuildNumber("Orvel Folioset Linux Version 1.0.0.0");

// When the scripting engine starts for a window that is never drawn.
const int kLatestScriptStartMs = 1000;

// Whether this user asked for add-ons and widgets without a valid
// signature to load. Off unless set on this machine.
bool extensionDeveloperModeRequested()
{
    QSettings settings;
    return settings.value(FoliosetSettings::ExtensionDeveloperModeKey).toString() == QLatin1String("true");
}

} // namespace

CMainWindow* CMainWindow::s_instance = nullptr;
std::mutex CMainWindow::s_documentMutex;

CMainWindow* CMainWindow::instance()
{
    return s_instance;
}

CMainWindow::CMainWindow(QWidget* parent, const OVCommandArgs& args)
    : QMainWindow(parent, Qt::WindowFlags())
    , m_args(args)
{
    const bool developerMode = extensionDeveloperModeRequested();
    COrvelFeatureEnabler::Instance()->SetEnabled(L"extensionDeveloperMode", developerMode, boost::any(0));
    COrvelFeatureEnabler::Instance()->SetEnabled(L"browser", true, boost::any(0));

    CGalleryItemFileHelper::SetClientSoftwareVersionInfo(csBuildNumber);

    // Nothing is loaded until the first web view asks for a browser.
    m_pBrowserFactory.reset(new CQtBrowserFactory);
    CAnnotationManipulator::SetBrowserFactory(m_pBrowserFactory);

    m_pWindowWatch = new ProgramWindowWatch(this);
    connect(m_pWindowWatch, &ProgramWindowWatch::userTurnedAway, this, &CMainWindow::clearToolAssignmentsOnLostUser);

    m_pAppController = new CAppController;
    connect(m_pAppController, &CAppController::onMarkerScreenSnapper, this, &CMainWindow::SlotMarkerScreenSnapper);

    {
        std::lock_guard<std::mutex> guard(s_documentMutex);
        s_instance = this;
    }

    setWindowTitle(tr("Untitled * - %1").arg(OVAppInfo::applicationName()));
    setWindowIcon(OVAppInfo::getResource<QIcon>(QStringLiteral("folioseticon.png")));

    const bool otherInstanceRunning = IsOtherInstanceRunning();
    if (!otherInstanceRunning) {
        deleteInstanceFile();
        RemoveOldFoliosetAndMarkerTempFiles();
    }
    addPid();
    createTemporaryDirectory();

    m_bSmallScreen = isCurrentScreenResolution800By600();
    m_bToolbarMoved = false;
    m_bFullScreen = false;
    m_pCustomizeToolbarDialog = nullptr;

    m_pSplitter = new QSplitter(this);
    m_pSplitter->setObjectName(QStringLiteral("mainSplitter"));
    m_pSplitter->setChildrenCollapsible(false);

    m_pSideDock = new OVSidePageDockWidget(this);
    m_pSideDock->setObjectName(QStringLiteral("sidedock"));
    // An opened lesson shows its page before the page sorter's thumbnails.
    m_pSideDock->pageSorter()->setDrawsNewDocumentInTurns(true);

    SetUpScrollArea();
    // The add-on server's daemon comes up while the rest of the window is
    // built, once the view its requests are handed to exists.
    CAddonApplication::Install();
    FSSDK::Server::BeginStart();

    m_pSplitter->addWidget(m_pCentralStack);
    m_pSplitter->addWidget(m_pSideDock);
    // A change of the window's width goes to the page, the side dock keeps
    // its panel's width: leaving full screen gives the window back as it was.
    m_pSplitter->setStretchFactor(m_pSplitter->indexOf(m_pCentralStack), 1);
    setCentralWidget(m_pSplitter);

    // Every zoom set on the current document, the window's own or a pinch on
    // the page, reaches the view this way.
    m_pZoomNotifier.reset(new CZoomChangedNotifier([this](int zoom) { emit DocumentZoomChanged(zoom); }));
    m_pFullScreenNotifier.reset(new CFullScreenChangedNotifier);
    m_pUsersNotifier.reset(new CNumberOfUsersChangedNotifier);
    m_pTransparentBackgroundNotifier.reset(new CTransparentBackgroundChangedNotifier);

    createActions();
    createMenus();
    createFillToolButton();
    createToolBar();
    // The view's part in the commands, as far as the view answers them.
    auto* commands = new CWhiteBoardViewCommands(static_cast<CWhiteBoardView*>(m_pView));
    setDocumentCommandsView(commands);

    makeConnections();
    connectWindowCommands();

    loadSettings();

    // Started above; the wait for it to listen ends here.
    FSSDK::Server::FinishStart();
    if (developerMode)
        FSSDK::Settings::SetSetting(L"ExtensionDeveloperMode", L"true");

    if (!otherInstanceRunning) {
        CAtlArray<COrvelDirectoryPath> folders;
        FindCrashRecoveryFolders(folders);
        if (folders.GetCount() > 0 && FAILED(CrashRecoverInitialDocument(folders[0])))
            folders.RemoveAll();
    }

    if (!m_pCurrentDocument)
        InitFoliosetDocument();
    QTimer::singleShot(kLatestScriptStartMs, this, &CMainWindow::startDeferredScripts);

    m_pAutoExportTimer = new QTimer(this);
    m_pLinkDisplayTimer = new QTimer(this);

    if (!m_args.fileToOpen().isEmpty())
        m_pStartInput.reset(new HeldWindowInput(this));
    QTimer::singleShot(0, this, &CMainWindow::performDelayedStartupActions);

    applyGuideSettingsToDocument();

    setMinimumHeight(448);

    // The title follows the document whenever the event loop runs out of
    // work, so that an untouched program is never woken for it.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &CMainWindow::UpdateCurrentFileWhenChanged);

    OVGalleryTabWidget* tabs = m_pSideDock->getTabWidget();
    m_pSideTabStrip = new TabBar(tabs, m_pSideDock->hasExtraTab());
    m_pSideTabStrip->setIconSize(tabs->tabBar()->iconSize());
    m_pSideTabStrip->show();
    m_pSideTabStrip->setTabBarIndex(tabs->tabBar()->currentIndex());
    tabs->setCurrentTabBar(m_pSideTabStrip);
    connect(m_pSideTabStrip, &TabBar::displayTabWidget, this, &CMainWindow::slotTabChanged);
    connect(this, &CMainWindow::MoveSideDockWidget, m_pSideTabStrip, &TabBar::slotMoveSideDockWidget);

    m_pSideDock->setMinimumWidth(m_pSideTabStrip->width());
    // Queued: the panel tells while it lays itself out.
    connect(m_pSideDock->propertiesTabView(), &PropertiesTabView::shownWidthChanged, this,
            &CMainWindow::slotFollowPropertiesWidth, Qt::QueuedConnection);
    // Only the current panel's widgets are shown, as after every change of
    // tab, so that the others' widths do not hold the dock wide.
    slotTabChanged(tabs->tabBar()->currentIndex());

    m_bClearToolAssignments = true;
}

CMainWindow::~CMainWindow()
{
    // An empty path would name the working folder of the process.
    if (!m_tempDirectory.GetDirectoryPathString().IsEmpty())
        CDirectoryManipulator::RemoveDirectoryAndContents(m_tempDirectory);
    delete m_pThemeController;
    m_pThemeController = nullptr;
    delete m_pMainToolBar;
    m_pMainToolBar = nullptr;
    delete m_pAppController;
    m_pAppController = nullptr;
    delete m_pCustomizeToolbarDialog;
    m_pCustomizeToolbarDialog = nullptr;
    m_tabWidths.clear();
    m_pFileLock.reset();
    // The window's listeners go with it even when the document outlives it.
    unsubscribeFromNotifier();
    IFoliosetDocumentPtr last;
    {
        std::lock_guard<std::mutex> guard(s_documentMutex);
        last.swap(m_pCurrentDocument);
    }
    // Another thread's reference may outlive the window; ours goes now.
    last.reset();
    // Callers asking for the window after this must get none.
    std::lock_guard<std::mutex> guard(s_documentMutex);
    if (s_instance == this)
        s_instance = nullptr;
}

void CMainWindow::SetUpScrollArea()
{
    // The in-place text editors of the view take board input through a
    // version-3 client of their own.
    CFoliosetRichEditCtrl::setBoardFacadeFactory([] {
        return std::unique_ptr<IBoardServiceFacades>(new CBoardServiceFacades(CBoardServiceFacades::Kind::Editor));
    });
    CWhiteBoardView* view = new CWhiteBoardView(this, std::make_shared<CWhiteBoardViewServices>());
    m_pView = view;
    m_pView->setObjectName(QStringLiteral("whiteboardView"));
    m_pView->setBackgroundRole(QPalette::Mid);
    m_pView->setFocusPolicy(Qt::StrongFocus);
    connect(this, &CMainWindow::CurrentPageChanged, view, &CWhiteBoardView::SlotCurrentPageChanged);
    connect(this, &CMainWindow::CurrentDocumentChanged, view, &CWhiteBoardView::SlotCurrentDocumentChanged);
    // After the view has bound the document, so that its page is built.
    connect(this, &CMainWindow::CurrentDocumentChanged, this, &CMainWindow::followCurrentPage);

    m_pCentralStack = new QStackedWidget(this);
    m_pCentralStack->addWidget(m_pView);
    m_pCentralStack->setCurrentWidget(m_pView);

    m_pGroupView = new OVGroupView(this);
    connect(this, &CMainWindow::CurrentDocumentChanged, m_pGroupView, &OVGroupView::onDocumentChanged);
    m_pCentralStack->addWidget(m_pGroupView);
    connect(m_pGroupView, &OVGroupView::closeView, this, &CMainWindow::showEditGroupView);

    connect(this, &CMainWindow::CurrentDocumentChanged, m_pSideDock, &OVSidePageDockWidget::SlotCurrentDocumentChanged);
    // What the gallery pane asks of the page.
    connect(m_pSideDock, &OVSidePageDockWidget::insertMimeDataFromClipBoardRequest, view,
            &CWhiteBoardView::SlotAddClipBoardDataToPage);
    connect(m_pSideDock, &OVSidePageDockWidget::insertFoliosetFiles, view,
            [view](const QStringList& files) { view->insertFiles(files); });
    connect(m_pSideDock, &OVSidePageDockWidget::notifyUseTheme, view, &CWhiteBoardView::SlotUseTheme);
    connect(m_pSideDock, &OVSidePageDockWidget::notifyEditTheme, view, &CWhiteBoardView::SlotEditTheme);
    connect(m_pSideDock, &OVSidePageDockWidget::notifyUseToCreateNewTheme, view,
            &CWhiteBoardView::SlotUseToCreateNewTheme);
    connect(m_pSideDock, &OVSidePageDockWidget::notifyCreateNewTheme, view, &CWhiteBoardView::SlotOnCreateNewTheme);
    connect(m_pSideDock, &OVSidePageDockWidget::setDropOnSelf, view, &CWhiteBoardView::SlotSetDropOnSelf);
    // A page name being typed in the sorter is ended before a new page comes.
    connect(view, &CWhiteBoardView::finishRenamingPage, m_pSideDock, &OVSidePageDockWidget::finishRenamingPage);

    m_pThemeController = new FoliosetThemeController;
}

void CMainWindow::makeConnections()
{
    connect(m_pSideDock->getTabWidget(), &QTabWidget::currentChanged, this, &CMainWindow::slotTabChanged);
    connect(m_pSplitter, &QSplitter::splitterMoved, this, &CMainWindow::slotResizedDock);
    connect(this, &CMainWindow::onPageListChanged, m_pSideDock, &OVSidePageDockWidget::onPageListChanged);
    connect(this, &CMainWindow::CurrentDocumentChanged, m_pSideDock, &OVSidePageDockWidget::currentDocumentChanged);
    connect(m_pSideDock, &OVSidePageDockWidget::showEditGroupView, this, &CMainWindow::showEditGroupView);
    connect(this, &CMainWindow::CurrentPageChanged, m_pSideDock, &OVSidePageDockWidget::pageChanged);
    connect(m_pSideDock, &OVSidePageDockWidget::moveSideDockWidget, this, &CMainWindow::slotMoveSideDockWidget);
    connect(m_pSideDock, &OVSidePageDockWidget::autoHideSideTab, this, QOverload<int>::of(&CMainWindow::autoHideSignal));
    connect(this, QOverload<bool>::of(&CMainWindow::autoHideSignal), m_pSideDock, &OVSidePageDockWidget::autoHideSlot);
    if (m_pMainToolBar)
        connect(m_pMainToolBar, &MainToolBar::toolbarMoved, this, &CMainWindow::slotToolbarMoved);
}

void CMainWindow::InitFoliosetDocument()
{
    IFoliosetDocumentPtr document = OpenFoliosetDocument(COrvelFilePath(L""));
    if (document)
        SetCurrentFoliosetDocument(document);
    else
        // No lesson could be had (the teacher was told why): the title names
        // none, where "Untitled *" would show one with unsaved changes.
        setWindowTitle(OVAppInfo::applicationName());
    updatePageZoomByRatio(m_nZoomRatio);
    InitializeRuby();
}

void CMainWindow::applyGuideSettingsToDocument()
{
    // Neither crash recovery nor a new empty document may have given one.
    if (!m_pCurrentDocument || !m_pCurrentDocument->GetDocUIState())
        return;
    const auto state = m_pCurrentDocument->GetDocUIState();
    state->SetShowCenterVertGuide(m_bShowCenterVertGuide);
    state->SetShowCenterHorzGuide(m_bShowCenterHorzGuide);
    state->SetSnap(m_bSnap);
    state->SetShowGuides(m_bShowGuides);
    state->SetGuideColor(ConvertUtils::convertQColorToRGB(m_guideColor));
}

void CMainWindow::performDelayedStartupActions()
{
    QSettings settings;
    m_bAutoHideSideDock = settings.value(FoliosetSettings::AutoHideSideTabKey, false).toBool();
    if (m_pAutoHideSideBarAction)
        m_pAutoHideSideBarAction->setChecked(m_bAutoHideSideDock);
    if (!m_bAutoHideSideDock)
        autoHideSideTab(0);

    const QString file = m_args.fileToOpen();
    if (!file.isEmpty())
        OpenDocument(file);
    m_pStartInput.reset();

    if (m_args.isScreenSnapper())
        SlotMarkerScreenSnapper(0);

    if (m_args.showWelcomeCenter() && OVAppInfo::applicationInfo()->shouldLaunchWelcomeCenter()) {
        QDir folder(OVAppInfo::applicationInfo()->applicationPath());
        folder.cdUp();
        DesktopInfo::runProgram(folder.path() + "/Welcome", QStringList());
    }

    if (m_args.openFileDialog() && m_pOpenAction)
        m_pOpenAction->activate(QAction::Trigger);
    if (m_args.openToolbarCustomizeDialog() && m_pCustomizeToolbarAction)
        m_pCustomizeToolbarAction->activate(QAction::Trigger);

    m_pView->setFocus(Qt::OtherFocusReason);
}

void CMainWindow::releaseDocumentLock()
{
    if (m_pCurrentDocument && !m_pCurrentDocument->GetFileName().IsEmptyPath() && m_pFileLock)
        m_pFileLock->Close();
}

void CMainWindow::closeEvent(QCloseEvent* event)
{
    if (m_pReading) {
        // Pages are being read (the progress lets this event in): the reading
        // stops at its next page and the close comes once it has returned.
        m_pReading->cancel();
        m_bCloseAfterReading = true;
        event->ignore();
        return;
    }
    if (m_bSaving) {
        m_bCloseAfterSaving = true;
        event->ignore();
        return;
    }
    if (IsFullScreen()) {
        // Leaving full-screen mode is all a close does there.
        if (m_pFullScreenAction && m_pFullScreenAction->isChecked())
            m_pFullScreenAction->trigger();
        event->ignore();
        return;
    }
    if (saveDocBeforeExit() == -1) {
        event->ignore();
        return;
    }
    releaseDocumentLock();
    ClearToolAssignmentForInput(1);
    ClearToolAssignmentForInput(4);
    ClearToolAssignmentForInput(0);
    saveSettings();
    delete m_pCustomizeToolbarDialog;
    m_pCustomizeToolbarDialog = nullptr;
    event->accept();
}

void CMainWindow::SlotBeforeQuit()
{
    if (m_bSaving) {
        m_bQuitAfterSaving = true;
        return;
    }
    if (saveDocBeforeExit() == -1)
        return;
    releaseDocumentLock();
    ClearToolAssignmentForInput(1);
    ClearToolAssignmentForInput(4);
    ClearToolAssignmentForInput(0);
    // Exit ends the tools with the window: the process-wide tool manager is
    // let go here (a close from the window's frame keeps it).
    if (pGlobalToolManager_G) {
        pGlobalToolManager_G->SetObservers(nullptr);
        pGlobalToolManager_G.reset();
    }
    saveSettings();
    delete m_pCustomizeToolbarDialog;
    m_pCustomizeToolbarDialog = nullptr;
    QCoreApplication::quit();
}

bool CMainWindow::isCurrentScreenResolution800By600() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    const QSize size = screen->size();
    return size.width() < 1024 || size.height() < 768;
}
