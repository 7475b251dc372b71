// The view's skeleton: construction, the document it binds, the page
// surface of the current page, navigation and teardown.
#include "WhiteBoardView.h"

#include "CommandEnabler.h"

#include <QCoreApplication>
#include <QIcon>
#include <QScrollBar>
#include <QSettings>
#include <QFileInfo>
#include <QTimer>
#include <QX11Info>


#include "AppWindowInformation.h"
#include "FoliosetNotifier.h"
#include "GestureController.h"
#include "GroupHelper.h"
#include "IBoardServiceFacades.h"
#include "BoardToTool.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageSelection.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "IWhiteBoardViewServices.h"
#include "IWhiteboardPage3.h"
#include "NotePageSelection.h"
#include "OVAppInfo.h"
#include "HandOverLinger.h"
#include "PerformCompletion.h"
#include "PerformOnMainThreadData.h"
#include "IAnnotationResource.h"
#include "PlatformSpecificServicesForLibraries.h"
#include "SDBackingStore.h"
#include "SDBitmap.h"
#include "SDImage.h"
#include "ToolManager.h"
#include "VOInkRecognizer.h"
#include "Painter.h"

// X last: its macros clash with Qt names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xinerama.h>

// Replaced whenever a view is constructed. The annotation resource global shares the same object,
// and every page surface receives it on initialisation.
boost::shared_ptr<CPlatformSpecificServicesForLibraries> pPlatformSpecific_G;

namespace {

// The view last constructed, or null once that one is destroyed; instance() answers it.
CWhiteBoardView* pGlobalWhiteBoardView = nullptr;

// X errors of the board contact path are expected and harmless.
int xgetimageerrhandler(Display*, XErrorEvent*)
{
    // Xlib ignores the value. What matters is that a handler is installed: the default one prints
    // the error and exits the process.
    return 0;
}

// 24 by 24 is an upper bound: QIcon may answer a smaller pixmap but does not enlarge one. The icon
// must not be null.
boost::shared_ptr<SDImage> IconImage(QIcon* icon)
{
    return boost::shared_ptr<SDImage>(new SDImage(icon->pixmap(24, 24, QIcon::Normal, QIcon::Off)));
}

} // namespace

// Builds everything that does not depend on a document; page surfaces come later, from
// SlotCurrentPageChanged. The services are used throughout without a test, so they must not be
// null.
CWhiteBoardView::CWhiteBoardView(QWidget* parent, std::shared_ptr<IWhiteBoardViewServices> services)
    : QScrollArea(parent), m_services(std::move(services))
{
    // Queued connections copy their arguments into an event, which needs the pointer type
    // registered under this name before the first emission.
    qRegisterMetaType<PerformOnMainThreadData*>("PerformOnMainThreadData*");
    m_windowInformation = new CAppWindowInformation(viewport(), this);
    // A context exists from the start, with no document in it. Code elsewhere therefore has to
    // test the document as well as the context.
    m_context.reset(new CFoliosetContext(IFoliosetDocumentPtr()));
    // The handler applies to the whole process, not just to this view's requests.
    XSetErrorHandler(xgetimageerrhandler);

    m_circularCloseImage.reset();
    m_viewport = viewport();
    // Qt no longer clears the viewport before a paint event, so painting has to cover every pixel
    // of the exposed area or old content stays visible.
    m_viewport->setAttribute(Qt::WA_OpaquePaintEvent);
    m_viewport->setAutoFillBackground(false);

    pGlobalWhiteBoardView = this;
    setAcceptDrops(true);
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, &CWhiteBoardView::SlotVScrollBarActionTriggered);

    pPlatformSpecific_G.reset(new CPlatformSpecificServicesForLibraries());
    pAnnotationResource_G = pPlatformSpecific_G;

    OVAppInfo::applicationInfo();
    // The tool settings lie beside the application's own settings file: with settings at
    // /home/u/.config/Org/App.conf, the path becomes /home/u/.config/Org/settings.xml.
    const QString settingsFolder = QFileInfo(QSettings().fileName()).absolutePath();
    const COrvelFilePath toolbox(CAtlString(settingsFolder + QStringLiteral("/settings.xml")));
    CAtlMap<int, CAtlString> toolTexts;
    toolTexts.SetAt(0, CAtlString(L"Blah"));
    const CAtlString toolText(L"blah");

    // Pen, highlighter, presentation, fancy pen, calligraphic, fill, shape
    // recognition.
    for (const char* name : {"Toolbar_Pen.png", "Toolbar_HighlighterPen.png", "Toolbar_Presentation.png",
                             "Toolbar_FancyPen.png", "Toolbar_Calligraphic.png", "Toolbar_Fill.png",
                             "Toolbar_ShapeRecognition.png"})
        m_toolIcons.Add(new QIcon(OVAppInfo::getResource<QIcon>(QString::fromLatin1(name))));
    CDefaultToolSettings::EraserImages erasers;
    for (const char* name :
         {"Toolbar_EraserMenuThinLine.png", "Toolbar_EraserMenuMedLine.png", "Toolbar_EraserMenuThickLine.png"})
        erasers.Add(boost::shared_ptr<SDBitmap>(
            new SDBitmap(CAtlString(OVAppInfo::pathForResource(QString::fromLatin1(name), QString())), false)));
    // The indices follow the order of the file names in the loop above. Adding or moving a name
    // there shifts the images picked here.
    const boost::shared_ptr<SDImage> pen = IconImage(m_toolIcons[0]);
    const boost::shared_ptr<SDImage> highlighter = IconImage(m_toolIcons[1]);
    const boost::shared_ptr<SDImage> presentation = IconImage(m_toolIcons[2]);
    const boost::shared_ptr<SDImage> fancyPen = IconImage(m_toolIcons[3]);
    const boost::shared_ptr<SDImage> calligraphic = IconImage(m_toolIcons[4]);
    const boost::shared_ptr<SDImage> fill = IconImage(m_toolIcons[5]);
    const boost::shared_ptr<SDImage> shapeRecognition = IconImage(m_toolIcons[6]);

    // The argument order differs from the icon order: both fancy pen and calligraphic come before
    // the highlighter. The images share one type, so the compiler would not notice a swap.
    pGlobalToolManager_G.reset(new CToolManager(toolbox, toolTexts, toolText, pen, fancyPen, calligraphic, highlighter,
                                                presentation, erasers, fill, shapeRecognition));
    // A second holder, emptied with the view; the manager lives on.
    pGlobalToolManager = pGlobalToolManager_G;
    // The manager outlives the view, so the destructor has to take this pointer back.
    pGlobalToolManager_G->SetObservers(this);

    // The global language is set first because the recogniser is created from it.
    currentFSRecoLanguageID_G = m_services->RecognitionLanguage();
    pInkRecognizer_G = m_services->CreateInkRecognizer(currentFSRecoLanguageID_G);

    m_overlay = new Painter(m_viewport);
    // The overlay covers the viewport as a child widget; without this attribute it would take the
    // mouse events meant for the page.
    m_overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Starts empty: QRect counts its corners inclusively, so the width is -1 - 0 + 1 = 0, and the
    // height likewise.
    m_overlay->setGeometry(QRect(QPoint(0, 0), QPoint(-1, -1)));
    setAttribute(Qt::WA_MouseTracking);
    // The viewport receives the moves: without tracking there, hovering
    // would never reach the page.
    m_viewport->setMouseTracking(true);
    // Every position the pointer passes reaches the page: left alone, Qt
    // folds the moves that wait while the window is busy into the last one,
    // and quick ink loses its turns.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QCoreApplication::setAttribute(Qt::AA_CompressTabletEvents, false);

    m_hyperlinkTimer = new QTimer(this);
    connect(m_hyperlinkTimer, &QTimer::timeout, this, &CWhiteBoardView::SlotHyperlinkTimer);
    // Download events may come from worker threads: the slots run here.
    connect(this, &CWhiteBoardView::confirmAnnotationDelete, this, &CWhiteBoardView::slotConfirmAnnotationDelete);
    connect(this, &CWhiteBoardView::fileDownloadProgress, this, &CWhiteBoardView::slotFileDownloadProgress);
    connect(this, &CWhiteBoardView::fileDownloadComplete, this, &CWhiteBoardView::slotFileDownloadComplete);
    m_firstShowPending = true;

    horizontalScrollBar()->setCursor(Qt::ArrowCursor);
    verticalScrollBar()->setCursor(Qt::ArrowCursor);
    m_viewportModified = true;

    m_overlayTimer = new QTimer(this);
    connect(m_overlayTimer, &QTimer::timeout, this, &CWhiteBoardView::drawOverlay);
    m_overlayTimer->start(kOverlayFrameMs);

    // Queued even when emitted on this thread: the function runs once control is back in the event
    // loop, never inside the emitting call.
    connect(this, &CWhiteBoardView::performFunction, this, &CWhiteBoardView::slotPerformFunction,
            Qt::QueuedConnection);
    // Queued, not blocking: the caller waits on the record's completion
    // itself, spinning a moment before it sleeps, which spares it a wake-up
    // for the short work most callers hand over.
    m_pendingCompletions = std::make_shared<PendingCompletions>();
    m_handOverLinger = std::make_shared<HandOverLinger>();
    connect(this, &CWhiteBoardView::performFunctionWithWait, this, &CWhiteBoardView::slotPerformFunction,
            Qt::QueuedConnection);

    // The board service: its messages arrive on the client's thread and are
    // handled on this one.
    m_boardFacades = m_services->CreateBoardServiceFacades();
    // The services may answer no facades. The view then works without a tool converter and leaves
    // the version pointers as they were.
    if (m_boardFacades) {
        m_boardFacades->SetEventHandlers(this, this, this, this);
        m_toolConverter = m_services->CreateToolConverter(*m_boardFacades);
        // Both are plain pointers into the facades object and do not keep it alive. Null stands
        // for a feature the service lacks.
        m_boardsInfo.version2 = m_boardFacades->HasVersion2() ? m_boardFacades.get() : nullptr;
        m_boardsInfo.advanced = m_boardFacades->HasVersion2Advanced() ? m_boardFacades.get() : nullptr;
    }
    connect(this, &CWhiteBoardView::OBSDKProcessDataSignal, this, &CWhiteBoardView::OBSDKProcessDataSlot);
    connect(this, &CWhiteBoardView::checkBoards, this, &CWhiteBoardView::SlotCheckForBoards);

    m_services->RegisterScriptServices(*this);

    // Null means that Initialize has not yet found an X display; the two flags below stay false
    // until it does.
    m_display = nullptr;
    m_xTestAvailable = false;
    m_xineramaActive = false;
    m_contactMode = 1;
}

// The order matters throughout: waiting callers are released first, then the sources of callbacks
// are disconnected, then the page goes, and only after it the objects it points to.
CWhiteBoardView::~CWhiteBoardView()
{
    // An edit still open ends when the page goes below, its text kept; the
    // widgets around the view may be going by then, so the end leaves them be.
    m_tearingDown = true;
    // Their records are dropped with the view's queued events.
    if (m_pendingCompletions)
        m_pendingCompletions->FinishAll();
    // The page keeps plain pointers to this view and its window information:
    // it goes first, before the gesture controllers and the rest.
    unhookListeners();
    // The handlers are cleared before the window is detached, so the service no longer holds this
    // view as a receiver when it is asked to let go.
    if (m_boardFacades) {
        m_boardFacades->SetEventHandlers(nullptr, nullptr, nullptr, nullptr);
        // The service forgets the page's window before it goes, by the id it
        // was given: asking a window being torn down for its id would make it
        // native again, up a chain of parents already gone.
        if (m_attachedWindow) {
            COBSDKWnd window(m_attachedWindow);
            m_boardFacades->OBSDKDetachWnd(window);
        }
    }
    if (pGlobalToolManager_G)
        pGlobalToolManager_G->SetObservers(nullptr);
    // Resetting the pointer inside the context makes currentPage() answer empty for any code that
    // still runs during the rest of the teardown.
    if (m_context)
        m_context->m_pWhiteboardPage.reset();
    // The array holds plain pointers and owns the icons, so each is deleted before the array is
    // emptied.
    for (size_t i = 0; i < m_toolIcons.GetCount(); ++i)
        delete m_toolIcons[i];
    m_toolIcons.RemoveAll();
    delete m_windowInformation;
    m_windowInformation = nullptr;
    // The timers are also children of the view. Deleting them here takes them off its child list,
    // so QObject's destructor does not delete them again.
    delete m_hyperlinkTimer;
    m_hyperlinkTimer = nullptr;
    delete m_overlayTimer;
    m_overlayTimer = nullptr;
    delete m_pageImage;
    m_pageImage = nullptr;
    pGlobalToolManager.reset();
    m_gestureControllers.clear();
    m_dragBasket.RemoveAll();
    m_contexts.RemoveAll();
    m_context.reset();
    // A view constructed later may have registered itself already; its entry must survive this
    // one's end.
    if (pGlobalWhiteBoardView == this)
        pGlobalWhiteBoardView = nullptr;
}

CWhiteBoardView* CWhiteBoardView::instance()
{
    return pGlobalWhiteBoardView;
}

// Answers a shared pointer by value: the caller's copy keeps the surface alive even if a page
// change replaces it in the meantime. Empty when no page is shown.
boost::shared_ptr<IWhiteboardPage3> CWhiteBoardView::currentPage() const
{
    return m_context ? m_context->m_pWhiteboardPage : boost::shared_ptr<IWhiteboardPage3>();
}

IToolManager* CWhiteBoardView::toolManager() const
{
    return pGlobalToolManager.get();
}

// Null without a document or when the document has no state, so callers test it before use. A
// non-null answer also proves that m_context and its document are set.
IDocumentUIState* CWhiteBoardView::uiState() const
{
    if (!m_context || !m_context->m_pDocument)
        return nullptr;
    return m_context->m_pDocument->GetDocUIState().get();
}

// --- Document binding ---------------------------------------------------------

void CWhiteBoardView::SlotCurrentDocumentChanged(const IFoliosetDocumentPtr& document)
{
    // The selection belongs to the old document, so it is dropped while m_context still refers to
    // it.
    if (m_context && m_context->m_pDocument)
        UnSelectAnnotations();
    MakeCommandEnabler(document);
    // Tells the next SlotCurrentPageChanged that it is not a page turn within one document; that
    // slot clears it again.
    m_documentChanging = true;
    // Unhooking reads the notifier from m_context and must come before the context is replaced;
    // hooking up must come after, to reach the new document's notifier.
    unhookListeners();
    SetCurrentContext(document);
    hookupListeners();
    if (CToolManager* tools = pGlobalToolManager_G.get())
        tools->PutCurrentTool(tools->GetLastReceivedPointerID(),
                              tools->GetCurrentToolPtrOfInput(tools->GetLastReceivedInputID()), true);
}

// The old enabler leaves the old document's notifier before the new one
// listens.
void CWhiteBoardView::MakeCommandEnabler(const IFoliosetDocumentPtr& document)
{
    // With no new document the function ends here and the view has no enabler.
    m_commandEnabler.reset();
    if (!document)
        return;
    m_commandEnabler.reset(new CCommandEnabler(document, pGlobalToolManager_G, 0));
    m_commandEnabler->SetObservers(this);
    // The document's first page may have been announced before the enabler
    // listened.
    auto state = document->GetDocUIState();
    // A document without state gives an empty id and takes the second branch, which refreshes the
    // commands without announcing a page.
    const PAGE_ID page = state ? state->GetCurrentPage() : PAGE_ID();
    if (!page.IsEmpty())
        m_commandEnabler->OnCurrentPageChanged(PAGE_ID(), page);
    else
        m_commandEnabler->UpdateCommandState();
}

void CWhiteBoardView::OnNotifyCommandEnablerStateChanged()
{
    m_services->RefreshMenuActions();
}

// Makes a fresh context, without a page surface, for the document. A null document is allowed and
// is stored under an empty key.
void CWhiteBoardView::SetCurrentContext(const IFoliosetDocumentPtr& document)
{
    CAtlString key;
    if (document) {
        if (document->GetDocUIState())
            document->GetDocUIState()->SetPerformOnMainThread(this);
        // Only the file name is the key, without its folder. Names cannot collide because the map
        // is emptied before each insertion and holds one context at most.
        key = COrvelFilePath(document->GetFileName()).GetFileName();
    }
    if (m_contexts.GetCount() > 0)
        m_contexts.RemoveAll();
    boost::shared_ptr<CFoliosetContext> context(new CFoliosetContext(document));
    m_contexts.SetAt(key, context);
    // This lets go of the previous context. If nothing else holds it, its page surface is released
    // with it.
    m_context = context;
}

// Does nothing without a document. The listeners capture this view as a plain pointer, so they
// have to be removed before it is destroyed; the stored indices are what unhookListeners needs for
// that.
void CWhiteBoardView::hookupListeners()
{
    if (!m_context || !m_context->m_pDocument)
        return;
    CFoliosetNotifier* notifier = m_context->m_pDocument->GetNotifier();
    // Calls the handler directly, on whichever thread the notifier fires; the two download
    // listeners only emit signals.
    m_redrawIndex = notifier->RefreshScreen.addEventListener(
        [this](PAGE_ID page, tagRECT rect) { OnPageCallbackRefreshScreen(page, rect); }, ListenerPriority::Normal);
    m_downloadCompleteIndex = notifier->FileDownloadComplete.addEventListener(
        [this](long result, void* information) { emit fileDownloadComplete(result, information); },
        ListenerPriority::Normal);
    m_downloadProgressIndex = notifier->FileDownloadProgress.addEventListener(
        [this](long tag, int percent) { emit fileDownloadProgress(tag, percent); }, ListenerPriority::Normal);
}

// The indices stay as they are: a second unhook finds them disconnected.
void CWhiteBoardView::unhookListeners()
{
    // An index of -1 means there is nothing to remove.
    if (m_redrawIndex == -1 || !m_context || !m_context->m_pDocument)
        return;
    CFoliosetNotifier* notifier = m_context->m_pDocument->GetNotifier();
    notifier->RefreshScreen.removeEventListener(m_redrawIndex);
    notifier->FileDownloadComplete.removeEventListener(m_downloadCompleteIndex);
    notifier->FileDownloadProgress.removeEventListener(m_downloadProgressIndex);
}

// Replaces the page surface by one for the state's current page: it refreshes the context's
// controller and model, drops the old surface, then creates and initialises the new one.
void CWhiteBoardView::SlotCurrentPageChanged()
{
    // Blocked changes are only noted. The page id is read from the state when the slot next runs
    // unblocked, so going from page 2 to 3 to 4 while blocked loads page 4 alone.
    if (m_pageChangesBlocked) {
        m_pageChangePending = true;
        return;
    }
    m_pageChangePending = false;
    IDocumentUIState* state = uiState();
    if (!state)
        return;
    const PAGE_ID page = state->GetCurrentPage();
    // A shared copy, so the document stays alive to the end of the slot even if the context is
    // replaced meanwhile.
    const IFoliosetDocumentPtr document = m_context->m_pDocument;
    boost::shared_ptr<IPageListController> pageListController = document->GetPageListController();
    boost::shared_ptr<IPageListModel> pageListModel = document->GetPageListModel();
    m_context->m_pPageController =
        pageListController ? pageListController->GetPageController(page) : boost::shared_ptr<INotePageController>();
    m_context->m_pPageModel = pageListModel ? pageListModel->GetPageModel(page) : boost::shared_ptr<INotePageModel>();

    // On a page turn within one document the outgoing surface recalculates its scroll bars and
    // zoom once more before it is released. After a document change this step is skipped.
    if (m_context->m_pWhiteboardPage && m_context->m_pPageModel && !m_documentChanging) {
        m_context->m_pWhiteboardPage->RecalculateScrollBarsAndZoom(true);
        m_context->m_pWhiteboardPage.reset();
    }
    // Cleared only here: a change that was blocked, or that found no state, leaves the flag set
    // for the next call.
    m_documentChanging = false;

    if (!m_context->m_pPageModel || !m_context->m_pPageController)
        return;
    tagWBStrings strings;
    strings.outOfMemory = m_services->TranslatedString(
        CAtlString(L"Not enough memory to draw the current page. Restart the application and try again."));
    strings.extendPage = m_services->TranslatedString(CAtlString(L"Extend Page"));
    // The old surface goes before the new one is initialised: both would
    // otherwise listen to the same document.
    m_context->m_pWhiteboardPage.reset();
    boost::shared_ptr<IWhiteboardPage3> surface = m_services->CreatePage(strings, document);
    // Stored before Initialize, so a call back into the view during initialisation already finds
    // the new surface through currentPage(). A failed creation leaves the context with no page.
    m_context->m_pWhiteboardPage = surface;
    if (!surface)
        return;
    surface->Initialize(m_windowInformation, pPlatformSpecific_G, this, pGlobalToolManager, m_context->m_pPageModel,
                        m_context->m_pPageController, false);
    // Passes the size of the whole view, scroll bars included, not that of the viewport.
    surface->OnViewWindowResize(width(), height());
    m_viewportModified = true;
    m_viewport->update();
}

// --- Navigation -------------------------------------------------------------------

void CWhiteBoardView::SlotNextPage()
{
    // Page turning is off in theme design mode and needs a document; the other navigation slots
    // begin with the same test.
    if (m_services->IsThemeDesignMode() || !uiState())
        return;
    // The open edit ends while its own page is still current. The state is fetched again
    // afterwards instead of being kept across the call.
    FinishEditing();
    uiState()->ViewNextPage();
}

void CWhiteBoardView::SlotPreviousPage()
{
    if (m_services->IsThemeDesignMode() || !uiState())
        return;
    FinishEditing();
    uiState()->ViewPreviousPage();
}

void CWhiteBoardView::SlotFirstPage()
{
    if (m_services->IsThemeDesignMode() || !uiState())
        return;
    FinishEditing();
    uiState()->ViewFirstPage();
}

void CWhiteBoardView::SlotLastPage()
{
    if (m_services->IsThemeDesignMode() || !uiState())
        return;
    FinishEditing();
    uiState()->ViewLastPage();
}

void CWhiteBoardView::SlotSetCurrentPage(PAGE_ID id)
{
    if (m_services->IsThemeDesignMode() || !uiState())
        return;
    FinishEditing();
    uiState()->SetCurrentPage(id, true, false);
}

// More than a getter: asking for the page ends an open text edit, even when there is no document
// and the answer is an empty id.
PAGE_ID CWhiteBoardView::SlotGetCurrentPage()
{
    FinishEditing();
    return uiState() ? uiState()->GetCurrentPage() : PAGE_ID();
}

void CWhiteBoardView::OnNext(int)
{
    SlotNextPage();
}

void CWhiteBoardView::OnPrevious(int)
{
    SlotPreviousPage();
}

// Answers the id of the following page without going there. On the last page it answers the
// current one, and without a document an empty id.
PAGE_ID CWhiteBoardView::GetNextPage()
{
    if (!uiState())
        return PAGE_ID();
    IFoliosetDocument* document = m_context->m_pDocument.get();
    const PAGE_ID current = uiState()->GetCurrentPage();
    // Already the following page's index, counted from 0. With 5 pages, the page at index 3 gives
    // 4 and a lookup; the last, at index 4, gives 5, which equals the count.
    const unsigned index = CGroupHelper::GetPageDisplayIndex(document, tagGROUPID(), current) + 1;
    boost::shared_ptr<IPageListModel> pages = document->GetPageListModel();
    if (!pages || index == pages->GetNumberOfPages())
        return current;
    return CGroupHelper::GetIDFromIndex(document, tagGROUPID(), index);
}

PAGE_ID CWhiteBoardView::GetPreviousPage()
{
    if (!uiState())
        return PAGE_ID();
    IFoliosetDocument* document = m_context->m_pDocument.get();
    const PAGE_ID current = uiState()->GetCurrentPage();
    // Signed, so that the test and the subtraction below cannot wrap around: index 0 answers the
    // current page, index 3 looks up index 2.
    const int index = static_cast<int>(CGroupHelper::GetPageDisplayIndex(document, tagGROUPID(), current));
    if (index <= 0)
        return current;
    return CGroupHelper::GetIDFromIndex(document, tagGROUPID(), static_cast<unsigned>(index - 1));
}

// --- Page services ---------------------------------------------------------------

void CWhiteBoardView::OnVisiblePartOfDocumentChanged(CRect visible)
{
    // The local shared pointer keeps the surface alive through the call, even if the call leads to
    // a page change.
    if (boost::shared_ptr<IWhiteboardPage3> page = currentPage())
        page->OnVisiblePartOfDocumentChanged(visible);
}

bool CWhiteBoardView::OnOverrideUndo()
{
    boost::shared_ptr<IWhiteboardPage3> page = currentPage();
    // With no page the answer is false, the same as from a page that does not take the undo over.
    return page ? page->OnOverrideUndo() : false;
}

bool CWhiteBoardView::OnOverrideRedo()
{
    boost::shared_ptr<IWhiteboardPage3> page = currentPage();
    return page ? page->OnOverrideRedo() : false;
}

bool CWhiteBoardView::IsInDualPageMode()
{
    return m_context ? m_context->m_bDualPageMode : false;
}

// The result is 0 whatever comes of the start; the service's outcome is not passed on.
HRESULT CWhiteBoardView::InvokeOnScreenKeyboard()
{
    m_services->StartOnScreenKeyboard();
    return 0;
}

// May be called repeatedly: once a display is found, later calls return at once, while a call that
// finds none changes nothing and can be repeated.
void CWhiteBoardView::Initialize()
{
    if (m_display)
        return;
    // On another platform, such as Wayland, there is no X display to ask for. The connection
    // belongs to Qt and must not be closed here.
    Display* display = QX11Info::isPlatformX11() ? QX11Info::display() : nullptr;
    if (!display)
        return;
    m_display = display;
    int event = 0, error = 0, major = 0, minor = 0;
    // The extension calls insist on these output arguments; only the returned yes or no is kept.
    m_xTestAvailable = XTestQueryExtension(display, &event, &error, &major, &minor);
    // The extension can be present yet inactive, so both are asked. If it is missing, the flag
    // keeps the false set by the constructor.
    if (XineramaQueryExtension(display, &event, &error))
        m_xineramaActive = XineramaIsActive(display);
}
