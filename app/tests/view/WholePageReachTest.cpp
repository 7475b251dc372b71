// At the default zoom (page width) in a large window the whole page can be
// reached: the page taller than the view scrolls, by its bar and the wheel.
#include "AppTestEnvironment.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "MainWindow.h"
#include "OVCommandArgs.h"
#include "WhiteBoardView.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QScrollBar>
#include <QTimer>

#include <memory>

namespace {

void settle()
{
    for (int i = 0; i < 5; ++i) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

} // namespace

// The default zoom fits the page's width; in a wide window the page is then
// taller than the view, and its scroll bar reaches the page's bottom.
TEST(WholePageReachTest, AtPageWidthInAWideWindowTheScrollBarReachesThePagesBottom)
{
    AppTestEnvironment::resetForNewWindow();
    std::unique_ptr<CMainWindow> window(new CMainWindow(nullptr, AppTestEnvironment::quietStartArguments()));
    window->resize(1920, 1050);
    window->show();
    settle();
    auto* view = qobject_cast<CWhiteBoardView*>(window->whiteboardView());
    ASSERT_NE(nullptr, view);
    boost::shared_ptr<IDocumentUIState> state = window->currentDocument()->GetDocUIState();
    ASSERT_EQ(-1, state->GetGlobalZoomRatio()) << "the default zoom is the page width";
    const int pageHeight = int(window->GetCurrentPageModel()->GetPageHeight());
    const CRect atStart = state->GetVisiblePartOfDocument();
    ASSERT_EQ(800, atStart.Width());
    ASSERT_LT(atStart.Height(), pageHeight) << "the window shows only the top of the page";

    QScrollBar* bar = view->verticalScrollBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(pageHeight - atStart.Height(), bar->maximum());
    bar->setValue(bar->maximum());
    settle();
    const CRect atEnd = state->GetVisiblePartOfDocument();
    EXPECT_EQ(pageHeight, atEnd.bottom) << "the bottom of the page is not reached";
    EXPECT_EQ(atStart.Height(), atEnd.Height());
}

// Zoomed in, a pinch or a page move sets the visible part: the bars follow
// it, and moving one bar there does not pull the page back to the other
// bar's old place.
TEST(WholePageReachTest, ZoomedInTheBarsFollowTheVisiblePartWithoutMovingIt)
{
    AppTestEnvironment::resetForNewWindow();
    std::unique_ptr<CMainWindow> window(new CMainWindow(nullptr, AppTestEnvironment::quietStartArguments()));
    window->resize(1920, 1050);
    window->show();
    settle();
    auto* view = qobject_cast<CWhiteBoardView*>(window->whiteboardView());
    ASSERT_NE(nullptr, view);
    boost::shared_ptr<IDocumentUIState> state = window->currentDocument()->GetDocUIState();
    state->SetGlobalZoomRatio(400);
    settle();
    CRect moved = state->GetVisiblePartOfDocument();
    ASSERT_LT(moved.Width(), 700) << "at 400 per cent the page is wider than the view";
    moved.OffsetRect(100 - moved.left, 50 - moved.top);
    state->SetVisiblePartOfDocument(moved);
    settle();
    const CRect now = state->GetVisiblePartOfDocument();
    EXPECT_EQ(100, int(now.left));
    EXPECT_EQ(50, int(now.top));
    EXPECT_EQ(100, view->horizontalScrollBar()->value());
    EXPECT_EQ(50, view->verticalScrollBar()->value());
}
