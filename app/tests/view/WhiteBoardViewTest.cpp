/*
 * Tests the whiteboard view first against fake services and fake pages, and towards the end inside
 * a real main window. The fixture's bind() keeps the order the view depends on: the document
 * change comes first, and the page change after it has the services build a page. Tests then send
 * Qt events or call slots, and read the outcome from the page's records, the services' log or the
 * document's state. Painting tests show the view first, and queued work needs a turn of the event
 * loop before it can be checked. The thread tests hand work from a worker to the GUI thread, which
 * has to keep processing events while the worker waits.
 */
#include "AppTestEnvironment.h"
#include "WhiteBoardViewDocument.h"
#include "WhiteBoardViewTestSupport.h"

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "IAnnotation4Base.h"
#include "INotePageController.h"
#include "NotePageModel.h"
#include "AnnotationKinds.h"
#include "AppWindowInformation.h"
#include "CommandEnabler.h"
#include "FSSDKServer.h"
#include "FSSDKSettings.h"
#include "FoliosetDocument.h"
#include "FoliosetNotifier.h"
#include "GestureLayer.h"
#include "IDocumentParent.h"
#include "IDocumentUIState.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "MainWindow.h"
#include "OVCommandArgs.h"
#include "PerformOnMainThreadData.h"
#include "PlatformSpecificServicesForLibraries.h"
#include "PreparedGraphicsContext.h"
#include "SDGraphicsContext.h"
#include "SDSolidBrush.h"
#include "ToolManager.h"
#include "WhiteBoardView.h"
#include "WhiteboardPage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNetworkProxy>
#include <QScreen>
#include <QScrollBar>
#include <QThread>
#include <QElapsedTimer>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include <sys/resource.h>

namespace {

// The window's picture as the screen holds it.
QImage onScreen(QWidget& widget)
{
    // Takes the pixels from the screen, not from a new painting of the widget as QWidget::grab()
    // would. Leftovers of an earlier paint are therefore in the picture, and the window has to be
    // shown.
    return QGuiApplication::primaryScreen()->grabWindow(widget.window()->winId()).toImage();
}

// How many pixels two pictures of one size differ in; -1 for other sizes.
int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    // RGB32 has no alpha, so pictures that differ in nothing but the alpha channel count as equal.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column)
            count += x.pixel(column, row) != y.pixel(column, row);
    return count;
}

// Lets queued calls reach the GUI thread.
void RunEventLoopOnce()
{
    // The zero timer ends the loop after one round. Work that posts further work needs several
    // calls, which is why some tests call this three times.
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
}

class WhiteBoardViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes before the view is made, so that settings left by an earlier test do not reach its
        // constructor.
        AppTestEnvironment::clearSettings();
        RegisterBuiltInAnnotationKinds();
        services = std::make_shared<CFakeViewServices>();
        view.reset(new CWhiteBoardView(nullptr, services));
        view->resize(400, 300);
    }

    // Binds a document of that many pages and shows its current page.
    void bind(int pages = 1)
    {
        document = NewDocument(pages);
        ASSERT_TRUE(document);
        // The order matters: a page is built for the document bound at that time, and the document
        // change by itself builds none.
        view->SlotCurrentDocumentChanged(document);
        view->SlotCurrentPageChanged();
        ASSERT_TRUE(services->lastPage());
    }

    IDocumentUIState* state() { return document->GetDocUIState().get(); }
    // Valid after bind() alone, and it means the newest page: after a page change the same call
    // answers another object, so a test that needs the old one keeps its pointer.
    CFakeViewPage& page() { return *services->lastPage(); }

    // As in Qt, button is the one that changed and buttons are those down after the event. A
    // release therefore passes Qt::NoButton for buttons, and a move passes it for button.
    void mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint at,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The scroll area takes its mouse through its viewport.
        QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), button, buttons, modifiers);
        QApplication::sendEvent(view->viewport(), &event);
    }

    // Sends the press to the view itself, not to its viewport; no release follows.
    void key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString())
    {
        QKeyEvent event(QEvent::KeyPress, code, modifiers, text);
        QApplication::sendEvent(view.get(), &event);
    }

    // Members are destroyed in reverse order: the document reference goes first, then the view,
    // then the services that the view was built on.
    std::shared_ptr<CFakeViewServices> services;
    std::unique_ptr<CWhiteBoardView> view;
    IFoliosetDocumentPtr document;
};

// --- Construction and binding -------------------------------------------------------

TEST_F(WhiteBoardViewTest, ConstructionMakesTheProcessWideServicesAndNoPage)
{
    EXPECT_EQ(view.get(), CWhiteBoardView::instance());
    EXPECT_FALSE(view->currentPage());
    EXPECT_FALSE(view->currentContext()->m_pDocument);
    ASSERT_TRUE(pGlobalToolManager_G);
    EXPECT_EQ(pGlobalToolManager_G.get(), view->toolManager());
    EXPECT_TRUE(pPlatformSpecific_G);
    EXPECT_TRUE(view->testAttribute(Qt::WA_MouseTracking));
    EXPECT_TRUE(view->acceptDrops());
    EXPECT_EQ(std::vector<std::string>{"scripts"}, services->log);
    // Destroying the view has to clear the process-wide instance, or later callers would get a
    // dangling pointer.
    view.reset();
    EXPECT_EQ(nullptr, CWhiteBoardView::instance());
}

TEST_F(WhiteBoardViewTest, BindingADocumentWaitsForThePageChangeToBuildThePage)
{
    document = NewDocument(1);
    view->SlotCurrentDocumentChanged(document);
    EXPECT_EQ(document, view->currentContext()->m_pDocument);
    EXPECT_EQ(1, view->contextCount());
    EXPECT_FALSE(view->currentPage());
    // The view has several base classes, so its address as an interface may differ from its own.
    // The cast gives the pointer that the document's state is expected to hold.
    EXPECT_EQ(view.get(), static_cast<IPerformOnMainThread*>(view.get()));
    EXPECT_EQ(static_cast<IPerformOnMainThread*>(view.get()), state()->GetPerformOnMainThread());

    view->SlotCurrentPageChanged();
    ASSERT_EQ(1u, services->pages.size());
    CFakeViewPage& built = page();
    EXPECT_EQ(view->currentPage().get(), &built);
    EXPECT_EQ(1, built.initializations);
    EXPECT_TRUE(built.appWindow);
    // The page gets its surroundings from the view as it is built: its parent, the platform
    // services, the tool manager, and the model and controller of the current page.
    EXPECT_EQ(static_cast<IPageParent*>(view.get()), built.pageParent);
    EXPECT_EQ(pPlatformSpecific_G, built.platformServices);
    EXPECT_EQ(pGlobalToolManager_G, built.toolManager);
    EXPECT_FALSE(built.layerFlag);
    const PAGE_ID current = state()->GetCurrentPage();
    EXPECT_EQ(document->GetPageListModel()->GetPageModel(current), built.pageModel);
    EXPECT_EQ(document->GetPageListController()->GetPageController(current), built.pageController);
    ASSERT_EQ(1u, built.resizes.size());
    // The first size told to the page is that of the view itself, and it is told without the view
    // ever being shown.
    EXPECT_EQ(std::make_pair(view->width(), view->height()), built.resizes[0]);
    EXPECT_EQ(CAtlString(L"Not enough memory to draw the current page. Restart the application and try again."),
              services->lastStrings.outOfMemory);
    EXPECT_EQ(CAtlString(L"Extend Page"), services->lastStrings.extendPage);
}

TEST_F(WhiteBoardViewTest, ABoundDocumentsEventsReachTheViewUntilTheNextDocument)
{
    std::vector<long> progress;
    int complete = 0;
    QObject::connect(view.get(), &CWhiteBoardView::fileDownloadProgress,
                     [&progress](long tag, int) { progress.push_back(tag); });
    QObject::connect(view.get(), &CWhiteBoardView::fileDownloadComplete, [&complete](long, void*) { ++complete; });
    IFoliosetDocumentPtr first = NewDocument(1);
    view->SlotCurrentDocumentChanged(first);
    // The event is raised on the document's notifier and must come out as a signal of the view.
    first->GetNotifier()->FileDownloadProgress(7, 50);
    first->GetNotifier()->FileDownloadComplete(0, nullptr);
    EXPECT_EQ(1u, progress.size());
    EXPECT_EQ(1, complete);

    IFoliosetDocumentPtr second = NewDocument(1);
    view->SlotCurrentDocumentChanged(second);
    EXPECT_EQ(1, view->contextCount());
    // The first document is still alive and still raises events, so the unchanged count shows that
    // the view has stopped listening to it. The second document's tag 8 then has to arrive.
    first->GetNotifier()->FileDownloadProgress(7, 60);
    EXPECT_EQ(1u, progress.size());
    second->GetNotifier()->FileDownloadProgress(8, 10);
    EXPECT_EQ((std::vector<long>{7, 8}), progress);
}

TEST_F(WhiteBoardViewTest, EachPageChangeReplacesThePageAfterTellingTheOldOne)
{
    bind(2);
    // Holds the page past the change, since the view drops its own reference and the records are
    // read afterwards.
    boost::shared_ptr<CFakeViewPage> first = services->lastPage();
    EXPECT_TRUE(first->recalculations.empty());
    view->SlotNextPage();
    view->SlotCurrentPageChanged();
    ASSERT_EQ(2u, services->pages.size());
    EXPECT_EQ(std::vector<bool>{true}, first->recalculations);
    EXPECT_EQ(view->currentPage(), services->lastPage());

    // A new document's first page: the old page goes unannounced.
    boost::shared_ptr<CFakeViewPage> second = services->lastPage();
    bind(1);
    EXPECT_TRUE(second->recalculations.empty());
}

TEST_F(WhiteBoardViewTest, APageChangeDuringAPressWaitsForThePressToEnd)
{
    bind(2);
    // The hook runs in the middle of the press. Replacing the page at once would take it away
    // while its own onLeftDown is still running, so the change is marked as pending and the second
    // page appears after the press returns.
    page().onLeftDown = [this]() {
        state()->ViewNextPage();
        view->SlotCurrentPageChanged();
        EXPECT_TRUE(view->IsPageChangePending());
        EXPECT_EQ(1u, services->pages.size());
    };
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(10, 10));
    EXPECT_FALSE(view->IsPageChangePending());
    EXPECT_EQ(2u, services->pages.size());
}

TEST_F(WhiteBoardViewTest, NavigationStopsAtTheEndsAndDoesNothingInThemeDesignMode)
{
    bind(3);
    const PAGE_ID first = state()->GetCurrentPage();
    // On the first page the previous page is the page itself, and on the last page the next one
    // is, so callers get a valid id at both ends.
    EXPECT_EQ(first, view->GetPreviousPage());
    const PAGE_ID second = view->GetNextPage();
    EXPECT_NE(first, second);
    view->SlotLastPage();
    const PAGE_ID last = state()->GetCurrentPage();
    EXPECT_EQ(last, view->GetNextPage());
    EXPECT_NE(last, view->GetPreviousPage());

    // The view stands on the last page here, so each of the three calls would visibly move it if
    // the mode were ignored. Asking for the current page goes on working.
    services->themeMode = true;
    view->SlotFirstPage();
    view->SlotPreviousPage();
    view->SlotSetCurrentPage(first);
    EXPECT_EQ(last, state()->GetCurrentPage());
    EXPECT_EQ(last, view->SlotGetCurrentPage());
    services->themeMode = false;
    view->SlotSetCurrentPage(second);
    EXPECT_EQ(second, view->SlotGetCurrentPage());
}

TEST_F(WhiteBoardViewTest, PageChangeLockOnlyCounts)
{
    // The calls nest: two locks and one unlock leave a count of 1, and each lock needs its own
    // unlock.
    view->LockWhiteboardChangePage();
    view->LockWhiteboardChangePage();
    view->UnlockWhiteboardChangePage();
    EXPECT_EQ(1, view->PageChangeLockCount());
    view->UnlockWhiteboardChangePage();
    EXPECT_EQ(0, view->PageChangeLockCount());
}

// --- Coordinates, scroll bars, painting ----------------------------------------------

TEST_F(WhiteBoardViewTest, ConversionsRoundAndTruncateAsDocumented)
{
    EXPECT_EQ(1.0L, view->GetRawZoomForCurrentPage());
    // Set before bind(), so that the page made there starts with it; later changes go to
    // page().zoom.
    services->pageZoom = 2.0f;
    bind(1);
    // Sizes are rounded, with halves away from zero: 3 / 2 is 1.5 and becomes 2, and -1.5 becomes
    // -2.
    EXPECT_EQ(CSize(2, -2), view->ConvertDeviceSizeToDocumentSize(CSize(3, -3)));
    EXPECT_EQ(CSize(6, -6), view->ConvertDocumentSizeToDeviceSize(CSize(3, -3)));
    page().zoom = 1.5f;
    state()->SetVisiblePartOfDocument(CRect(10, 20, 810, 620));
    // Going to the device the result is cut off towards zero: (13 - 10) * 1.5 is 4.5 and becomes
    // 4, and (17 - 20) * 1.5 is -4.5 and becomes -4.
    EXPECT_EQ(CPoint(4, -4), view->ConvertFromDocumentToDeviceCoordinates(CPoint(13, 17)));
    // The way back rounds: 10 + 4 / 1.5 is 12.67 and becomes 13, and 20 - 4 / 1.5 is 17.33 and
    // becomes 17. With these numbers the point returns to where it started.
    EXPECT_EQ(CPoint(13, 17), view->ConvertFromDeviceToDocumentCoordinates(CPoint(4, -4)));
    state()->SetVisiblePartOfDocument(CRect(-40, -10, 760, 590));
    // A left edge of -40 is answered as 0, whereas the top edge of -10 is kept.
    EXPECT_EQ(CPoint(0, -10), view->GetVisibleOrigin());
}

TEST_F(WhiteBoardViewTest, ScrollBarsFollowThePageAndPageStepsMove200Units)
{
    bind(1);
    view->OnPageCallbackSetScrollbarsEtc(CRect(0, 0, 800, 600), CRect(0, 0, 800, 600), true);
    // The visible part covers the whole page, and yet both bars get a range of 1 and not 0. In
    // full screen the same call gives the vertical bar 0, as the end of the test shows.
    EXPECT_EQ(1, view->verticalScrollBar()->maximum());
    EXPECT_EQ(1, view->horizontalScrollBar()->maximum());
    view->OnPageCallbackSetScrollbarsEtc(CRect(0, 0, 800, 2000), CRect(0, 100, 700, 700), false);
    // The range is the page's height less the visible height, 2000 - 600, and the page step is the
    // visible height of 600.
    EXPECT_EQ(1400, view->verticalScrollBar()->maximum());
    EXPECT_EQ(600, view->verticalScrollBar()->pageStep());
    EXPECT_EQ(100, view->verticalScrollBar()->value());
    // 700 of 800 units are visible here, but with false as the last argument the horizontal bar
    // gets no range.
    EXPECT_EQ(0, view->horizontalScrollBar()->maximum());

    state()->SetVisiblePartOfDocument(CRect(0, 100, 700, 700));
    // Moves from 100 to 300, a step of 200, although the bar's own page step is 600. The
    // document's visible part has to follow the bar.
    view->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(300, view->verticalScrollBar()->value());
    EXPECT_EQ(300, state()->GetVisiblePartOfDocument().top);

    state()->SetFullScreen(true, false);
    view->OnPageCallbackSetScrollbarsEtc(CRect(0, 0, 800, 600), CRect(0, 0, 800, 600), true);
    EXPECT_EQ(0, view->verticalScrollBar()->maximum());
}

TEST_F(WhiteBoardViewTest, PaintingDrawsThePageAndTheOverlayOnlyWhenVisible)
{
    bind(1);
    view->show();
    EXPECT_EQ(1, std::count(services->log.begin(), services->log.end(), "attach"));
    // repaint() paints before it returns, so the records can be read on the next line without an
    // event loop.
    view->viewport()->repaint();
    ASSERT_FALSE(page().drawn.empty());
    EXPECT_FALSE(view->IsViewportModified());
    EXPECT_EQ(0, page().overlays);

    page().overlayVisible = true;
    view->SetViewportModified();
    view->viewport()->repaint();
    EXPECT_EQ(1, page().overlays);

    // An animated overlay reuses the page image unless something changed.
    page().overlayAnimated = true;
    // The count taken here must not change: the frame draws the overlay once more over the page
    // image already made, without asking the page to draw again.
    const size_t drawn = page().drawn.size();
    view->drawOverlay();
    EXPECT_EQ(drawn, page().drawn.size());
    EXPECT_EQ(2, page().overlays);
    ASSERT_EQ(1u, page().fadeTimes.size());
}

// An idle page lets the frame timer stop, so that the program sleeps; a
// fade keeps it going, and any paint starts it again.
TEST_F(WhiteBoardViewTest, TheFrameTimerStopsWhenNothingMovesAndAPaintRestartsIt)
{
    bind(1);
    view->show();
    view->viewport()->repaint();
    ASSERT_TRUE(view->isOverlayTimerRunning());

    // Fading ink alone keeps the timer going, even with no overlay shown.
    page().inkFading = true;
    view->drawOverlay();
    EXPECT_TRUE(view->isOverlayTimerRunning());

    page().inkFading = false;
    view->drawOverlay();
    EXPECT_FALSE(view->isOverlayTimerRunning());
    // Both frames told the page their time, including the one that found nothing moving and
    // stopped the timer.
    EXPECT_EQ(2u, page().fadeTimes.size());

    view->viewport()->repaint();
    EXPECT_TRUE(view->isOverlayTimerRunning());

    // An animated overlay repaints on every tick, and so keeps it running.
    page().overlayAnimated = true;
    view->drawOverlay();
    EXPECT_TRUE(view->isOverlayTimerRunning());
}

// The layers are told the time since the previous frame, not the clock's:
// fading ink and animations step by it. A frame after a pause of the timer
// does not carry the pause.
TEST_F(WhiteBoardViewTest, EachFrameTellsTheTimeSinceThePreviousFrame)
{
    bind(1);
    view->show();
    view->viewport()->repaint();
    page().inkFading = true;
    // A frame's time is bounded by what the test measures around it, not by
    // a guess of how long a loaded machine takes.
    QElapsedTimer between;
    between.start();
    view->drawOverlay();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    view->drawOverlay();
    // The second frame's time cannot exceed what passed since before the first, plus 5 ms of
    // margin. The sleep of 20 ms keeps that time above zero.
    const double most = between.nsecsElapsed() / 1e9 + 0.005;
    ASSERT_EQ(2u, page().fadeTimes.size());
    EXPECT_GE(page().fadeTimes[0], 0.0);
    EXPECT_GT(page().fadeTimes[1], 0.0);
    EXPECT_LE(page().fadeTimes[1], most);

    page().inkFading = false;
    view->drawOverlay();
    ASSERT_FALSE(view->isOverlayTimerRunning());
    // The timer stands still during this pause. A time that counted it would be at least 0.3 s and
    // so exceed the limit, which is measured from the waking paint on.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    QElapsedTimer sinceWake;
    sinceWake.start();
    view->viewport()->repaint();
    ASSERT_TRUE(view->isOverlayTimerRunning());
    page().inkFading = true;
    view->drawOverlay();
    EXPECT_LE(page().fadeTimes.back(), sinceWake.nsecsElapsed() / 1e9 + 0.005) << "the pause came with the frame";
}

// The overlay's animations step once by each frame's time: a paint that no
// frame asked for (an expose, ink drawn) moves them by nothing.
TEST_F(WhiteBoardViewTest, AFramesTimeStepsTheOverlayOnce)
{
    bind(1);
    view->show();
    page().overlayVisible = true;
    page().overlayAnimated = true;
    view->drawOverlay();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Drops the record of the first frame, so that the list holds the next frame at 0 and the
    // plain repaint at 1.
    page().overlayTimes.clear();
    view->drawOverlay();
    view->viewport()->repaint();
    ASSERT_EQ(2u, page().overlayTimes.size());
    EXPECT_GT(page().overlayTimes[0], 0.0);
    EXPECT_EQ(0.0, page().overlayTimes[1]) << "the frame's step came again";
}

// Ink shown while drawing near the page's right edge, beside the page, must
// go with the next repaint of that area: the window then shows what a fresh
// paint of the page shows. The page here covers the left 300 pixels.
TEST_F(WhiteBoardViewTest, ARepaintLeavesNoInkBesideThePageAfterTheStrokeEnds)
{
    struct Case {
        const char* name;
        bool onOverlay;
    };
    const Case cases[] = {{"ink on the overlay", true}, {"ink on the composed page", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bind(1);
        view->show();
        RunEventLoopOnce();
        // White covers x 0 to 300, which leaves a strip beside the page in the view of width 400.
        page().onDrawPage = [](const boost::shared_ptr<SDGraphicsContext>& context, CRect) {
            SDSolidBrush white(Color(0xFFFFFFFFu));
            context->FillRectangle(&white, 0, 0, 300, 6000);
        };
        const bool onOverlay = c.onOverlay;
        page().onDrawOverlay = [onOverlay](const boost::shared_ptr<SDGraphicsContext>& composed,
                                           const boost::shared_ptr<SDGraphicsContext>& overlay) {
            SDSolidBrush red(Color(0xFFFF0000u));
            (onOverlay ? overlay : composed)->FillRectangle(&red, 280, 100, 60, 20);
        };
        page().overlayVisible = true;
        // The page was painted before the hooks were set, so it has to be drawn anew for them to
        // show.
        view->SetViewportModified();
        view->viewport()->repaint();

        // The stroke ends: its area is repainted without an overlay.
        page().overlayVisible = false;
        page().onDrawOverlay = nullptr;
        // The area covers the ink, x 280 to 340 and y 100 to 120, with 10 units to spare on each
        // side. Of the ink 20 units lie on the page and 40 beside it, so clearing the page's part
        // alone would leave a trace.
        document->GetNotifier()->RefreshScreen(state()->GetCurrentPage(), CRect(270, 90, 350, 130));
        view->viewport()->repaint();
        // Taken before the resizing below, which paints everything afresh and would wipe out any
        // trace.
        const QImage shown = onScreen(*view);
        ASSERT_FALSE(shown.isNull());

        // A fresh paint: new images, the whole page drawn again.
        const QSize size = view->size();
        view->resize(size + QSize(30, 0));
        view->viewport()->repaint();
        view->resize(size);
        view->viewport()->repaint();
        EXPECT_EQ(0, differingPixels(onScreen(*view), shown));
        // Hidden so that the next case starts with a show() of its own.
        view->hide();
    }
}

TEST_F(WhiteBoardViewTest, ARedrawRequestMarksTheViewportModified)
{
    bind(1);
    view->show();
    view->viewport()->repaint();
    EXPECT_FALSE(view->IsViewportModified());
    document->GetNotifier()->RefreshScreen(state()->GetCurrentPage(), CRect(0, 0, 800, 6000));
    EXPECT_TRUE(view->IsViewportModified());
}

TEST_F(WhiteBoardViewTest, CloseButtonImagesAndPageParentAnswers)
{
    // One image serves all calls for the circular button, whereas each call for the curtain's
    // button makes a new one.
    EXPECT_EQ(view->GetCircularCloseButtonImage(), view->GetCircularCloseButtonImage());
    EXPECT_NE(view->GetScreenCurtainCloseButtonImage(), view->GetScreenCurtainCloseButtonImage());
    IPageParent* parent = view.get();
    EXPECT_EQ(0.0f, parent->GetDualViewScrollbarValue(1));
    EXPECT_EQ(0, parent->InvokeShapeDivisionDialog());
    EXPECT_EQ(0, parent->FinishAnyEquationEditing());
    EXPECT_FALSE(parent->IsInDualPageMode());
    PreparedGraphicsContext prepared;
    parent->prepareGraphicsContext(prepared);
    // Without a page the record stays empty, so callers have to check the context before drawing.
    // With a page both the context and the restore step are filled in.
    EXPECT_FALSE(prepared.context);
    bind(1);
    parent->prepareGraphicsContext(prepared);
    EXPECT_TRUE(prepared.context);
    EXPECT_TRUE(prepared.restore);
}

// --- Mouse, wheel, keys ------------------------------------------------------------------

TEST_F(WhiteBoardViewTest, PressMoveReleaseReachThePageWithTheirFlags)
{
    bind(1);
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(20, 30), Qt::ShiftModifier);
    EXPECT_EQ(OBSDK_CONTACT_DOWN, pGlobalToolManager_G->GetPointerContactState(0));
    EXPECT_EQ(QPoint(20, 30), view->pastePoint());
    // A left press ends the links shown, so their marks leave the page.
    EXPECT_EQ(1, page().linkClears);
    mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(25, 35), Qt::ControlModifier);
    // The press had set the paste point to (20, 30); the first move with the button held puts it
    // back to (0, 0).
    EXPECT_EQ(QPoint(0, 0), view->pastePoint());
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(26, 36));
    EXPECT_EQ(OBSDK_CONTACT_UP, pGlobalToolManager_G->GetPointerContactState(0));
    ASSERT_EQ((std::vector<std::string>{"down", "move", "up"}), page().callNames());
    // The flags add up: 1 for the left button, 4 for Shift, 8 for Control, so the press gives 5
    // and the move 9. The release still carries 1 although no button is down any more.
    EXPECT_EQ(5u, page().calls[0].flags);
    EXPECT_EQ(9u, page().calls[1].flags);
    EXPECT_EQ(1u, page().calls[2].flags);
    EXPECT_EQ(26.0f, page().calls[2].x);

    mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, QPoint(5, 5));
    EXPECT_EQ("right", page().calls.back().name);
    EXPECT_EQ(2u, page().calls.back().flags);
    EXPECT_EQ(1, page().linkClears) << "a right press leaves the links shown";
    EXPECT_TRUE(view->buttonsDown().Find(0)->down);
}

TEST_F(WhiteBoardViewTest, TwoButtonCombinationsAreIgnored)
{
    bind(1);
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton | Qt::RightButton, QPoint(1, 1));
    mouse(QEvent::MouseButtonPress, Qt::MiddleButton, Qt::LeftButton | Qt::MiddleButton, QPoint(1, 1));
    mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton | Qt::RightButton, QPoint(1, 1));
    EXPECT_TRUE(page().calls.empty());
    // No button state may be left behind either, or a later move would look like a drag.
    EXPECT_FALSE(view->buttonsDown().Find(0));
}

TEST_F(WhiteBoardViewTest, ADoubleClickThePageRefusesIsAPressWhoseReleaseReachesThePage)
{
    bind(1);
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(10, 10));
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(10, 10));
    mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, QPoint(10, 10));
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(10, 10));
    // The refused double click is followed by a press of its own, so the page sees matching pairs
    // of down and up and can start a stroke with the second click.
    EXPECT_EQ((std::vector<std::string>{"down", "up", "double", "down", "up"}), page().callNames());
    EXPECT_EQ(1u, page().calls[3].flags);

    // A double click the page takes is no press.
    page().calls.clear();
    page().doubleClickAnswer = S_OK;
    mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, QPoint(10, 10));
    EXPECT_EQ((std::vector<std::string>{"double"}), page().callNames());
}

TEST_F(WhiteBoardViewTest, ReleasesBeyondTheViewportAreKeptOnThePage)
{
    bind(1);
    state()->SetVisiblePartOfDocument(CRect(0, 0, 400, 300));
    const int w = view->viewport()->width();
    const int h = view->viewport()->height();
    struct Case {
        QPoint at;
        QPoint expected;
    } cases[] = {
        {QPoint(10, h + 50), QPoint(10, h)},
        {QPoint(10, -20), QPoint(10, 0)},
        {QPoint(w + 30, 10), QPoint(w, 10)},
        {QPoint(-30, 10), QPoint(0, 10)},
        {QPoint(10, 10), QPoint(10, 10)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, view->controlDrawingBeyondPage(c.at)) << c.at.x() << "," << c.at.y();

    // Right of the page's right edge inside the viewport: document x 800.
    page().zoom = 0.25f;
    // At zoom 0.25 the page's 800 units take 200 pixels. A point at 250 is inside the viewport but
    // beside the page, and is brought back to 200.
    EXPECT_EQ(QPoint(200, 10), view->controlDrawingBeyondPage(QPoint(250, 10)));
}

TEST_F(WhiteBoardViewTest, TheWheelReachesThePageWithItsDelta)
{
    bind(1);
    // The fourth point is the angle delta; the pixel delta before it is empty. The page is to get
    // the -120 unchanged, together with the position.
    QWheelEvent wheel(QPointF(12, 34), view->viewport()->mapToGlobal(QPoint(12, 34)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheel);
    ASSERT_EQ(1u, page().calls.size());
    EXPECT_EQ("wheel -120", page().calls[0].name);
    EXPECT_EQ(12.0f, page().calls[0].x);
}

TEST_F(WhiteBoardViewTest, KeysTurnPagesAndTypeOnThePage)
{
    bind(3);
    const PAGE_ID first = state()->GetCurrentPage();
    key(Qt::Key_PageDown);
    EXPECT_NE(first, state()->GetCurrentPage());
    key(Qt::Key_PageUp);
    EXPECT_EQ(first, state()->GetCurrentPage());
    // With Control and Shift and nothing selected: no page turn.
    key(Qt::Key_PageUp, Qt::ControlModifier | Qt::ShiftModifier);
    key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(first, state()->GetCurrentPage());

    // The click leaves its position with the view, and the typed character is then delivered
    // there: x is 40 in the check below.
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(40, 50));
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(40, 50));
    page().calls.clear();
    key(Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    ASSERT_EQ(1u, page().calls.size());
    EXPECT_EQ("char", page().calls[0].name);
    // For a character the flags field of the record holds its code.
    EXPECT_EQ(unsigned('b'), page().calls[0].flags);
    EXPECT_EQ(40.0f, page().calls[0].x);
    // Control keeps the text from the page.
    key(Qt::Key_B, Qt::ControlModifier, QStringLiteral("\x02"));
    EXPECT_EQ(1u, page().calls.size());
}

TEST_F(WhiteBoardViewTest, AnInteractiveObjectWithFocusTakesTheKeyFirst)
{
    bind(1);
    page().interactiveFocus = true;
    page().keyDownAnswer = S_OK;
    key(Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    // S_OK means that the object has used the key, so no character follows. With E_NOTIMPL the
    // same key goes on to the page as a character.
    EXPECT_EQ((std::vector<std::string>{"key " + std::to_string(Qt::Key_B)}), page().callNames());

    page().calls.clear();
    page().keyDownAnswer = E_NOTIMPL;
    key(Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    EXPECT_EQ((std::vector<std::string>{"key " + std::to_string(Qt::Key_B), "char"}), page().callNames());
}

TEST_F(WhiteBoardViewTest, EscapeAndAltReturnLeaveFullScreenOnlyInFullScreen)
{
    bind(1);
    int finished = 0;
    QObject::connect(view.get(), &CWhiteBoardView::fullScreenFinished, [&finished]() { ++finished; });
    // Outside full screen this combination is an ordinary key, and its text reaches the page as a
    // character.
    key(Qt::Key_Return, Qt::AltModifier, QStringLiteral("\r"));
    EXPECT_EQ(0, finished);
    EXPECT_EQ((std::vector<std::string>{"char"}), page().callNames());
    key(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    EXPECT_EQ(0, finished);
    // Escape ends in-place text editing and types nothing.
    EXPECT_EQ((std::vector<std::string>{"char", "finish text"}), page().callNames());

    state()->SetFullScreen(true, false);
    key(Qt::Key_Escape);
    key(Qt::Key_Return, Qt::AltModifier);
    // Each of the two keys ends full screen once. The state is not changed by the test in between,
    // so the second key still finds it on.
    EXPECT_EQ(2, finished);
}

// Only the selection's frames show whether the view has the keys: a note or
// the window taking them repaints the frames and nothing more of the page,
// which on a full page would hold the window a long while each time.
TEST_F(WhiteBoardViewTest, TakingOrLosingTheKeysRepaintsOnlyTheSelectionsFrames)
{
    bind(1);
    view->show();
    // What the first show paints has been painted.
    for (int i = 0; i < 3; ++i)
        RunEventLoopOnce();
    // Clears the page's record, sends one focus change and returns the areas drawn because of it.
    // The loop runs three times so that repaints which were merely queued are counted too.
    auto focus = [&](QEvent::Type type) {
        page().drawn.clear();
        QFocusEvent event(type, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(view.get(), &event);
        for (int i = 0; i < 3; ++i)
            RunEventLoopOnce();
        return page().drawn;
    };
    EXPECT_TRUE(focus(QEvent::FocusOut).empty()) << "nothing selected, yet the page was repainted";
    EXPECT_TRUE(focus(QEvent::FocusIn).empty()) << "nothing selected, yet the page was repainted";

    auto controller = document->GetPageListController()->GetPageController(state()->GetCurrentPage());
    ASSERT_TRUE(controller);
    CComPtr<IAnnotation4Base> object;
    // Attach() takes over the reference that comes with the new object and adds none of its own.
    object.Attach(CAnnotationFactory::Make(ANNOTATION_SHAPE, document->GetTempFileManager()));
    ASSERT_TRUE(object);
    object->put_RawPosition(RectF(40, 40, 60, 30));
    const ANNOTATION_ID id = controller->AddToMasterList(object, true);
    ASSERT_EQ(S_OK, controller->AddToForeground(id, CNotePageModel::kAtToolBoundary, nullptr, POINTER_ID(-1)));
    controller->GetAllUsersPageSelection()->AddSelection(object.p, SELECTION_ID(-1));
    CRect frame = object->get_RedrawRect(true, 1.0f);
    // Ten units of tolerance round the area the object itself gives for a redraw with its
    // selection.
    frame.InflateRect(10, 10);
    for (const QEvent::Type type : {QEvent::FocusOut, QEvent::FocusIn}) {
        const std::vector<CRect> drawn = focus(type);
        EXPECT_FALSE(drawn.empty()) << "the selection's frame was not repainted";
        for (const CRect& rect : drawn) {
            CRect outside;
            // The union equals the frame exactly when the drawn area lies within it; a single unit
            // outside would make the union larger.
            outside.UnionRect(&rect, &frame);
            EXPECT_TRUE(outside == frame) << "repainted " << rect.left << "," << rect.top << " to " << rect.right
                                          << "," << rect.bottom << ", beyond the frame";
        }
    }
}

// The page looks the same whether the view takes input or not: the window
// turning busy (a lesson read) and back paints none of it again, which on a
// full page would hold the window as long as the page's first paint.
TEST_F(WhiteBoardViewTest, TurningBusyAndBackRepaintsNoneOfThePage)
{
    bind(1);
    view->show();
    for (int i = 0; i < 3; ++i)
        RunEventLoopOnce();
    // The view starts enabled, so false has to come first for both passes to be real changes.
    for (const bool enabled : {false, true}) {
        page().drawn.clear();
        view->setEnabled(enabled);
        for (int i = 0; i < 3; ++i)
            RunEventLoopOnce();
        EXPECT_EQ(enabled, view->isEnabled());
        EXPECT_TRUE(page().drawn.empty()) << (enabled ? "enabled" : "disabled") << ", the page was repainted";
    }
    // A repaint asked for still paints it.
    view->viewport()->update();
    for (int i = 0; i < 3; ++i)
        RunEventLoopOnce();
    EXPECT_FALSE(page().drawn.empty());
}

TEST_F(WhiteBoardViewTest, LosingFocusHidesTheContextualToolbar)
{
    // The toolbar is marked as showing beforehand, so the check cannot pass on its starting value.
    services->contextualShowing = true;
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(view.get(), &out);
    EXPECT_FALSE(services->contextualShowing);
}

// --- Perform on the main thread ------------------------------------------------------

class CountingTarget : public IPerformOnMainThreadTarget
{
public:
    // Adds one to the shared counter for as long as the object lives, which lets a test see when
    // the last reference has gone.
    explicit CountingTarget(std::atomic<int>& alive) : m_alive(alive) { ++m_alive; }
    ~CountingTarget() override { --m_alive; }

private:
    // Atomic because a target may be made on a worker and destroyed on the GUI thread.
    std::atomic<int>& m_alive;
};

TEST_F(WhiteBoardViewTest, OnTheGuiThreadAWaitingRequestRunsAtOnceAndANoWaitRequestLater)
{
    int runs = 0;
    int queued = 0;
    QObject::connect(view.get(), &CWhiteBoardView::performFunction, [&queued](PerformOnMainThreadData*) { ++queued; });
    // Already on the GUI thread, the call runs the function directly. Queueing it and waiting
    // would block the very thread that has to run it, so the signal must not be raised.
    view->performOnMainThread([&runs]() { ++runs; }, IPerformOnMainThread::WaitUntilDone, nullptr);
    EXPECT_EQ(1, runs);
    EXPECT_EQ(0, queued);

    view->performOnMainThread([&runs]() { ++runs; }, IPerformOnMainThread::DontWaitUntilDone, nullptr);
    // Still 1: the request waits for the event loop, so the caller can finish its own work first.
    EXPECT_EQ(1, runs);
    RunEventLoopOnce();
    EXPECT_EQ(2, runs);
}

TEST_F(WhiteBoardViewTest, WorkerRequestsRunOnTheGuiThreadKeepingTheirTargetAlive)
{
    std::atomic<int> alive(0);
    std::atomic<bool> waitingReturned(false);
    QThread* ranOn = nullptr;
    QThread* waitedOn = nullptr;
    QThread* worker = QThread::create([&]() {
        boost::shared_ptr<IPerformOnMainThreadTarget> target(new CountingTarget(alive));
        view->performOnMainThread([&]() { ranOn = QThread::currentThread(); },
                                  IPerformOnMainThread::DontWaitUntilDone, target);
        // The worker gives up its reference, and from here on the queued request alone keeps the
        // target alive.
        target.reset();
        view->performOnMainThread([&]() { waitedOn = QThread::currentThread(); },
                                  IPerformOnMainThread::WaitUntilDone, nullptr);
        // The function must have run by the time the waiting call returns, so the thread it noted
        // is already set here.
        waitingReturned = waitedOn != nullptr;
    });
    worker->start();
    // The worker's first request returns at once; its target lives on in
    // the queued record until the GUI thread runs it.
    while (!worker->isFinished()) {
        // The GUI thread has to process events while the worker runs. Just waiting for the worker
        // would never end, since the worker itself waits for a function that runs here.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        worker->wait(1);
    }
    worker->wait();
    delete worker;
    EXPECT_EQ(QThread::currentThread(), ranOn);
    EXPECT_EQ(QThread::currentThread(), waitedOn);
    EXPECT_TRUE(waitingReturned);
    EXPECT_EQ(0, alive.load());
}

TEST_F(WhiteBoardViewTest, AViewThatGoesReleasesAWorkerWaitingForWorkThatNeverRan)
{
    std::atomic<bool> posted(false);
    std::atomic<bool> ran(false);
    std::atomic<bool> returned(false);
    CWhiteBoardView* shown = view.get();
    // The direct connection runs this on the worker as the signal is raised, so the test learns of
    // the request without any event being processed on the GUI thread.
    QObject::connect(
        shown, &CWhiteBoardView::performFunctionWithWait, shown, [&posted](PerformOnMainThreadData*) { posted = true; },
        Qt::DirectConnection);
    QThread* worker = QThread::create([&]() {
        shown->performOnMainThread([&ran]() { ran = true; }, IPerformOnMainThread::WaitUntilDone, nullptr);
        returned = true;
    });
    worker->start();
    // Spins without an event loop on purpose: processing events here would run the request and
    // spoil the case.
    while (!posted)
        QThread::yieldCurrentThread();
    // The request is queued and never runs: its view goes first.
    view.reset();
    // Bounded only so that a worker left waiting fails instead of hanging.
    const bool ended = worker->wait(60000);
    ASSERT_TRUE(ended);
    delete worker;
    EXPECT_TRUE(returned);
    EXPECT_FALSE(ran);
}

// How often the calling thread went to sleep of its own accord.
long VoluntarySwitches()
{
    // RUSAGE_THREAD limits the numbers to the calling thread, so sleeps of the worker are not
    // counted.
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

TEST_F(WhiteBoardViewTest, TheGuiThreadStaysAwakeBetweenWaitedRequestsThatComeBackToBack)
{
    // Longer than any pause of a loaded machine between two requests.
    view->SetHandOverLingerLimit(std::chrono::seconds(30));
    const int requests = 100;
    std::atomic<int> ran(0);
    std::atomic<bool> done(false);
    CWhiteBoardView* shown = view.get();
    QThread* worker = QThread::create([&]() {
        for (int i = 0; i < requests; ++i) {
            shown->performOnMainThread([&ran]() { ++ran; }, IPerformOnMainThread::WaitUntilDone, nullptr);
            // The caller's own work between two requests: enough for a
            // thread that does not wait to be asleep by the next one.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // Does not wait, and as the last request it also wakes the GUI loop, which could otherwise
        // sleep on in WaitForMoreEvents with nothing left to come.
        shown->performOnMainThread([&done]() { done = true; }, IPerformOnMainThread::DontWaitUntilDone, nullptr);
    });
    worker->start();
    // The first request finds the thread asleep, as any that comes alone.
    while (ran.load() == 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Counting starts after the first request, since the sleep before it is expected.
    const long before = VoluntarySwitches();
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const long slept = VoluntarySwitches() - before;
    worker->wait();
    delete worker;
    EXPECT_EQ(requests, ran.load());
    // A thread that slept before each request would come near 100 switches. Fewer than 25 are
    // asked for, which leaves room for some that have other causes.
    EXPECT_LT(slept, requests / 4);
}

TEST_F(WhiteBoardViewTest, AQueuedRecordHoldsItsTargetUntilItRuns)
{
    std::atomic<int> alive(0);
    {
        boost::shared_ptr<IPerformOnMainThreadTarget> target(new CountingTarget(alive));
        view->performOnMainThread([]() {}, IPerformOnMainThread::DontWaitUntilDone, target);
    }
    // The block has ended and with it the test's own reference, so the one target still alive is
    // held by the queued request.
    EXPECT_EQ(1, alive.load());
    RunEventLoopOnce();
    EXPECT_EQ(0, alive.load());
}

// --- Window information ------------------------------------------------------------------

TEST_F(WhiteBoardViewTest, WindowInformationAnswersZoomStringsAndDragsItsObjects)
{
    bind(1);
    CAppWindowInformation& info = static_cast<CAppWindowInformation&>(*page().appWindow);
    // With no translation for the text the answer is the text itself.
    EXPECT_EQ("Seite", info.GetTranslatedString("Seite"));
    EXPECT_EQ(view->viewport(), info.GetParentWindow());
    page().zoom = 2.0f;
    EXPECT_EQ(2.0f, info.GetRenderZoom());

    info.CreateTextAnnotationForLinks({"http://a.example/", "http://b.example/"});
    info.CreateTextAnnotation("Hello", "Arial", 12.0f, "");
    info.StartDragAndDrop();
    info.StartDragAndDrop();
    // Two links and one text make three objects for the first drag. The drag empties the list, so
    // the second one carries none.
    EXPECT_EQ((std::vector<int>{3, 0}), page().dragged);
}

TEST(WhiteBoardViewWindowInformation, RenderZoomIsOneBeforeAnyPage)
{
    AppTestEnvironment::clearSettings();
    auto services = std::make_shared<CFakeViewServices>();
    CWhiteBoardView view(nullptr, services);
    CAppWindowInformation info(view.viewport(), &view);
    EXPECT_EQ(1.0f, info.GetRenderZoom());
    // There is neither a page nor an object to drag, and the call has to return all the same.
    info.StartDragAndDrop();
    // The probe of X stops on a platform without X.
    view.Initialize();
}

// --- In the main window ------------------------------------------------------------------

// A main window as a start without the welcome program opens it, on
// settings cleared.
static std::unique_ptr<CMainWindow> OpenMainWindow()
{
    // Settings, server state and proxy are reset before the window is made, because its
    // constructor already runs the program's start and would pick up what an earlier test left
    // behind.
    AppTestEnvironment::clearSettings();
    FSSDK::Settings::ClearForTesting();
    FSSDK::Server::ResetForTesting();
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    return std::unique_ptr<CMainWindow>(new CMainWindow(nullptr, AppTestEnvironment::quietStartArguments()));
}

TEST(WhiteBoardViewInMainWindow, TheStartDocumentsPageIsShownAndFollowsPageChanges)
{
    std::unique_ptr<CMainWindow> window = OpenMainWindow();
    CWhiteBoardView* view = qobject_cast<CWhiteBoardView*>(window->whiteboardView());
    ASSERT_TRUE(view);
    EXPECT_EQ(view, CWhiteBoardView::instance());
    EXPECT_EQ(window->currentDocument(), view->currentContext()->m_pDocument);
    boost::shared_ptr<IWhiteboardPage3> first = view->currentPage();
    ASSERT_TRUE(first);
    // In the main window the page is the real class and not the tests' fake one.
    EXPECT_TRUE(boost::dynamic_pointer_cast<CWhiteboardPage>(first));

    IFoliosetDocumentPtr document = window->currentDocument();
    const PAGE_ID added = document->GetPageListController()->AddPageWithGroup(tagGROUPID(), 1, false);
    // No slot of the view is called here: the change has to travel from the document's state to
    // the view through the connections of the running window.
    document->GetDocUIState()->SetCurrentPage(added, true, false);
    EXPECT_NE(first, view->currentPage());
    EXPECT_TRUE(view->currentPage());
}

// The gesture layer in the chain of the view's page.
boost::shared_ptr<CGestureLayer> gestureLayerOf(CWhiteBoardView& view)
{
    // Answers an empty pointer when the view has no page, when the page is not the real class, or
    // when no layer in the chain is a gesture layer; callers have to check it.
    boost::shared_ptr<IWhiteboardPage3> page = view.currentPage();
    boost::shared_ptr<CWhiteboardPage> surface = boost::dynamic_pointer_cast<CWhiteboardPage>(page);
    if (!surface)
        return {};
    // Walks from the top layer downwards and returns the first match.
    for (boost::shared_ptr<CPageLayer> layer = surface->GetTopPageLayer(); layer; layer = layer->GetNextLayer())
        if (boost::shared_ptr<CGestureLayer> gestures = boost::dynamic_pointer_cast<CGestureLayer>(layer))
            return gestures;
    return {};
}

TEST(WhiteBoardViewInMainWindow, ASwipeToTheNextPageShowsTheNewPagesNumberAboveTheSwipe)
{
    RegisterBuiltInAnnotationKinds();
    std::unique_ptr<CMainWindow> window = OpenMainWindow();
    CWhiteBoardView* view = qobject_cast<CWhiteBoardView*>(window->whiteboardView());
    ASSERT_TRUE(view);
    view->resize(900, 700);
    IFoliosetDocumentPtr document = window->currentDocument();
    // The second of three pages shows its number; the last would say so.
    document->GetPageListController()->AddPageWithGroup(tagGROUPID(), 1, false);
    document->GetPageListController()->AddPageWithGroup(tagGROUPID(), 2, false);
    boost::shared_ptr<IDocumentUIState> state = document->GetDocUIState();
    state->SetGlobalZoomRatio(150);

    // The point is in window pixels, while the indicator's position is read in document units; the
    // checks below convert between them.
    state->OnSwipeViewNextPage(PointF(200, 200));
    QCoreApplication::processEvents();
    EXPECT_EQ(1, state->GetCurrentPageIndex());
    boost::shared_ptr<CGestureLayer> gestures = gestureLayerOf(*view);
    ASSERT_TRUE(gestures);
    ASSERT_TRUE(gestures->HasSwipeIndicator());
    // The page index counts from 0 and the number shown from 1, so index 1 reads "2".
    EXPECT_EQ(CAtlString(L"2"), gestures->GetSwipeIndicatorText());
    // Centred over the swipe point of the window, its lower edge on it.
    const float zoom = view->currentPage()->GetRawZoom();
    const CRect visible = state->GetVisiblePartOfDocument();
    RectF r;
    gestures->GetSwipeIndicatorObject()->get_RawPosition(&r);
    // A pixel distance becomes document units when divided by the zoom: at a zoom of 2 the 200
    // pixels would be 100 units from the visible edge. Half a unit of difference is allowed for
    // rounding.
    EXPECT_NEAR(visible.left + 200 / zoom, r.X + r.Width / 2, 0.5);
    EXPECT_NEAR(visible.top + 200 / zoom, r.Y + r.Height, 0.5);
}

} // namespace

TEST_F(WhiteBoardViewTest, EachDocumentGetsItsCommandStatesWhoseChangesRefreshTheMenus)
{
    // The command states belong to a document, so there are none before the first one is bound and
    // callers have to expect null.
    EXPECT_EQ(nullptr, view->getCommandEnabler());
    bind(2);
    CCommandEnabler* first = view->getCommandEnabler();
    ASSERT_NE(nullptr, first);
    // Previous page (8) on the first of two pages.
    EXPECT_EQ(ENABLE_DISABLED, first->EnableCommand(8));

    // Cleared so that a refresh found below can come only from the page change that follows.
    services->log.clear();
    state()->SetCurrentPage(document->GetPageListModel()->GetIDFromIndex(1), true, false);
    EXPECT_EQ(ENABLE_ENABLED, first->EnableCommand(8));
    EXPECT_NE(std::find(services->log.begin(), services->log.end(), "refresh menus"), services->log.end());

    // A new document's states replace the old ones, which hear nothing more.
    IFoliosetDocumentPtr old = document;
    document = NewDocument(1);
    view->SlotCurrentDocumentChanged(document);
    ASSERT_NE(nullptr, view->getCommandEnabler());
    EXPECT_EQ(ENABLE_DISABLED, view->getCommandEnabler()->EnableCommand(8));
    services->log.clear();
    // The old document stood on its second page, so this is a real change of page that a listener
    // still attached would report.
    old->GetDocUIState()->SetCurrentPage(old->GetPageListModel()->GetIDFromIndex(0), true, false);
    EXPECT_EQ(std::find(services->log.begin(), services->log.end(), "refresh menus"), services->log.end());
}
