#include "AppTestEnvironment.h"
#include "WhiteBoardViewDocument.h"

#include "AnnotationKinds.h"
#include "ConvertUtils.h"
#include "GroupHelper.h"
#include "INotePageController.h"
#include "IPageListController.h"
#include "ITempFileManager.h"
#include "OVPageSorterListView.h"
#include "OVPageSorterModel.h"
#include "PageSorterAction.h"
#include "PageSorterTestSupport.h"
#include "SDBitmap.h"
#include "TempFileManager.h"
#include "brushconfig.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>

#include <functional>
#include <memory>

namespace {

// A list that shows a few rows of a long document: rows are drawn as they
// come into view, and a page's thumbnail is rendered again only once the
// page has changed.
class PageSorterOnDemandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTestEnvironment::clearSettings();
        RegisterBuiltInAnnotationKinds();
        list.reset(new OVPageSorterListView(nullptr));
        list->setViewMode(QListView::IconMode);
        list->setFlow(QListView::TopToBottom);
        list->setSpacing(5);
        list->resize(120, 200);
        list->show();
    }

    void open(int pages)
    {
        document = NewDocument(pages);
        ASSERT_TRUE(document);
        emit list->currentDocumentChanged(document);
        QApplication::processEvents();
    }

    // A new document whose pages each have a picture of their own colour as
    // background; the pictures are left undecoded. Null on failure.
    CTempFileManager* openWithPictures(int pages, const QString& stem, const std::function<QColor(int)>& colourOf)
    {
        document = NewDocument(pages);
        if (!document)
            return nullptr;
        CTempFileManager* files = dynamic_cast<CTempFileManager*>(document->GetTempFileManager());
        if (!files)
            return nullptr;
        const QString staging = ConvertUtils::ConvertCAtlStringToQString(files->GetStagingAreaPath());
        QDir().mkpath(staging);
        for (int p = 0; p < pages; ++p) {
            const QString file = staging + QString("/%1%2.png").arg(stem).arg(p);
            QImage picture(64, 48, QImage::Format_RGB32);
            picture.fill(colourOf(p));
            SDBrushConfigure brush;
            if (!picture.save(file, "PNG") ||
                files->CreateBrushOnFileInStagingArea(COrvelFilePath(CAtlString(file)), brush) != S_OK)
                return nullptr;
            EXPECT_EQ(document->GetPageListController()->GetPageController(pageAt(p))->SetBackgroundBrush(brush), S_OK);
        }
        return files;
    }

    OVPageSorterModel* rows() { return list->sorterModel(); }
    QModelIndex row(int r) { return rows()->index(r, 0); }
    PAGE_ID pageAt(int r) { return CGroupHelper::GetIDFromIndex(document.get(), tagGROUPID(), unsigned(r)); }
    QImage shown(int r) { return row(r).data(Qt::DecorationRole).value<QPixmap>().toImage(); }
    bool drawn(int r) { return !rows()->isPlaceholder(row(r)); }

    int drawnRows()
    {
        int count = 0;
        for (int r = 0; r < rows()->rowCount(); ++r)
            count += drawn(r) ? 1 : 0;
        return count;
    }

    void scrollTo(int r)
    {
        list->scrollTo(row(r), QAbstractItemView::PositionAtCenter);
        QApplication::processEvents();
    }

    std::unique_ptr<OVPageSorterListView> list;
    IFoliosetDocumentPtr document;
};

TEST_F(PageSorterOnDemandTest, RowsOutOfViewShowThePlaceholderUntilScrolledIn)
{
    open(50);
    ASSERT_EQ(50, rows()->rowCount());
    EXPECT_TRUE(drawn(0));
    EXPECT_FALSE(drawn(49));
    const int first = drawnRows();
    EXPECT_GT(first, 1);
    EXPECT_LT(first, 12) << "only the rows in view and a small margin are drawn";
    EXPECT_EQ(first, list->thumbnailsRendered());
    for (int r = 0; r < 50; ++r) {
        if (!drawn(r)) {
            EXPECT_FALSE(list->isNearView(row(r))) << r;
        }
    }
    // The placeholder is plain and has a drawn row's size.
    EXPECT_EQ(shown(0).size(), shown(49).size());
    EXPECT_NE(shown(0), shown(49));

    scrollTo(49);
    EXPECT_TRUE(drawn(49));
    EXPECT_EQ(shown(49), list->drawPage(row(49)).toImage());
    EXPECT_FALSE(drawn(25)) << "rows passed over by a jump are not drawn";
    EXPECT_TRUE(drawn(0)) << "a drawn row keeps its picture";
    EXPECT_LT(list->thumbnailsRendered(), 2 * first + 2);
}

TEST_F(PageSorterOnDemandTest, APageSlowToRenderGetsItsNewThumbnailOnceItsChangesPause)
{
    // Every page counts as slow here: whatever its size, the first render
    // takes at least no time at all.
    struct SlowFromNothing {
        SlowFromNothing() { OVPageSorterListView::setSlowThumbnailMs(0); }
        ~SlowFromNothing() { OVPageSorterListView::setSlowThumbnailMs(OVPageSorterListView::DefaultSlowThumbnailMs); }
    } slow;
    open(3);
    const int before = list->thumbnailsRendered();
    const QImage plain = shown(1);
    // The rows wait while a button is held too: no press of an earlier test
    // counts as held here.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &release);

    // Steady work on the page: its row waits, and is rendered once when it
    // stops, not once per change.
    for (int change = 0; change < 3; ++change) {
        PlaceOnPage(document.get(), pageAt(1), MakeInkStroke());
        list->slotPageUpdated(pageAt(1));
        EXPECT_EQ(plain, shown(1)) << "change " << change;
    }
    QElapsedTimer waited;
    waited.start();
    while (shown(1) == plain && waited.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_NE(plain, shown(1));
    EXPECT_EQ(before + 1, list->thumbnailsRendered());
}

// A slow page's thumbnail is drawn a slice at a time once its changes
// pause; a change meanwhile drops the slices drawn, so that the row never
// takes a thumbnail of the page as it was before that change, and its row
// waits for the next pause.
TEST_F(PageSorterOnDemandTest, AChangeWhileASlowPagesThumbnailIsDrawnInSlicesWaitsForTheNextPause)
{
    struct SlowFromNothing {
        SlowFromNothing() { OVPageSorterListView::setSlowThumbnailMs(0); }
        ~SlowFromNothing() { OVPageSorterListView::setSlowThumbnailMs(OVPageSorterListView::DefaultSlowThumbnailMs); }
    } slow;
    open(3);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &release);
    boost::shared_ptr<CNotePageModel> page =
        boost::dynamic_pointer_cast<CNotePageModel>(rows()->notePageModelForIndex(row(1)));
    ASSERT_TRUE(page);
    // Enough strokes that drawing them takes many slices.
    for (int s = 0; s < 20000; ++s) {
        CComPtr<IAnnotation4Base> stroke = MakeInkStroke();
        stroke->put_RawPosition(RectF(float(s % 700), float(20 + s / 700 * 10), 60, 4));
        ASSERT_EQ(page->AddToForeground(page->AddToMasterList(stroke, true), CNotePageModel::kOnTop), S_OK);
    }
    const int before = list->thumbnailsRendered();
    list->slotPageUpdated(pageAt(1));
    QElapsedTimer waited;
    waited.start();
    while (!list->isSlicingThumbnail() && list->thumbnailsRendered() == before && waited.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 1);
    ASSERT_TRUE(list->isSlicingThumbnail()) << "the row is drawn in slices";
    ASSERT_EQ(before, list->thumbnailsRendered());

    PlaceOnPage(document.get(), pageAt(1), MakeInkStroke());
    list->slotPageUpdated(pageAt(1));
    EXPECT_FALSE(list->isSlicingThumbnail());
    // Less than the pause: the row waits for it.
    waited.restart();
    while (waited.elapsed() < OVPageSorterListView::SlowThumbnailPauseMs / 4)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(before, list->thumbnailsRendered());
    waited.restart();
    while (list->thumbnailsRendered() == before && waited.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(before + 1, list->thumbnailsRendered());
    // The thumbnail the row took shows the page as it is.
    const QImage taken = page->GetThumbnail()->GetRawImage()->toImage();
    page->SynchronizeThumbnailBitmap();
    EXPECT_EQ(taken, page->GetThumbnail()->GetRawImage()->toImage());
}

// The list's renders timed by a clock of the test's: each render takes the
// time set. Renders are timed one at a time, by a reading before and one
// after, so the readings alternate between a render's start and its end.
class FakeRenderClock
{
public:
    FakeRenderClock()
    {
        OVPageSorterListView::setRenderClock([this] {
            if (m_readings++ % 2 == 1)
                m_now += renderMs;
            return m_now;
        });
    }
    ~FakeRenderClock() { OVPageSorterListView::setRenderClock(OVPageSorterListView::RenderClock()); }
    FakeRenderClock(const FakeRenderClock&) = delete;
    FakeRenderClock& operator=(const FakeRenderClock&) = delete;

    qint64 renderMs = 0;

private:
    qint64 m_now = 0;
    int m_readings = 0;
};

// A render of a frame (16 ms) or longer makes a page slow: its row waits
// for its changes to pause. A page rendered in less is drawn at each change.
TEST_F(PageSorterOnDemandTest, APageIsSlowOnceItsThumbnailTakesAFrameToRender)
{
    FakeRenderClock clock;
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &release);
    struct Case {
        qint64 renderMs;
        bool waits;
    } cases[] = {{15, false}, {16, true}, {17, true}};
    for (const Case& c : cases) {
        clock.renderMs = c.renderMs;
        open(3);
        ASSERT_TRUE(drawn(1));
        const int before = list->thumbnailsRendered();
        const QImage plain = shown(1);
        PlaceOnPage(document.get(), pageAt(1), MakeInkStroke());
        list->slotPageUpdated(pageAt(1));
        EXPECT_EQ(c.waits ? before : before + 1, list->thumbnailsRendered()) << c.renderMs << " ms";
        EXPECT_EQ(c.waits, plain == shown(1)) << c.renderMs << " ms";
    }
}

// The pause grows with the slowest page changed, and comes back to its
// least once the waiting rows are drawn: one very slow page does not hold
// every later slow page back as long.
TEST_F(PageSorterOnDemandTest, ThePauseComesBackToItsLeastOnceTheWaitingRowsAreDrawn)
{
    const int least = OVPageSorterListView::SlowThumbnailPauseMs;
    const int times = OVPageSorterListView::SlowThumbnailPauseTimes;
    FakeRenderClock clock;
    clock.renderMs = 20;
    open(3);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &release);
    // The pause a change of the page waits for, once its row is drawn.
    auto changeAndWait = [this](int page) {
        const int before = list->thumbnailsRendered();
        PlaceOnPage(document.get(), pageAt(page), MakeInkStroke());
        list->slotPageUpdated(pageAt(page));
        EXPECT_EQ(before, list->thumbnailsRendered()) << "page " << page << " is slow";
        const int pause = list->slowPagePauseMs();
        QElapsedTimer waited;
        waited.start();
        while (list->thumbnailsRendered() == before && waited.elapsed() < 20000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(before + 1, list->thumbnailsRendered()) << "page " << page << "'s row was never drawn";
        return pause;
    };
    // The first page's next render is very slow.
    clock.renderMs = 200;
    EXPECT_EQ(least, changeAndWait(0));
    EXPECT_EQ(times * 200, changeAndWait(0));
    EXPECT_EQ(least, list->slowPagePauseMs());
    // A page only just slow waits the least again.
    EXPECT_EQ(least, changeAndWait(1));
}

TEST_F(PageSorterOnDemandTest, APageChangeRendersOnlyThatPagesThumbnail)
{
    open(50);
    const int before = list->thumbnailsRendered();

    // Rebuilt rows reuse the thumbnails of unchanged pages.
    emit list->onPageListChanged();
    EXPECT_EQ(before, list->thumbnailsRendered());
    EXPECT_TRUE(drawn(0));
    EXPECT_TRUE(drawn(1));

    // A page inserted in view is the only one rendered.
    list->pageCommands()->insertBlankPage(pageAt(0));
    emit list->onPageListChanged();
    ASSERT_EQ(51, rows()->rowCount());
    EXPECT_EQ(before + 1, list->thumbnailsRendered());

    // Ink on the second page reaches its row, and only that page is rendered.
    const QImage second = shown(1);
    const QImage third = shown(2);
    PlaceOnPage(document.get(), pageAt(1), MakeInkStroke());
    list->slotPageUpdated(pageAt(1));
    EXPECT_EQ(before + 2, list->thumbnailsRendered());
    EXPECT_NE(second, shown(1));
    EXPECT_EQ(third, shown(2));

    // A page changed out of view waits for its row to be shown.
    scrollTo(40);
    scrollTo(0);
    const int scrolled = list->thumbnailsRendered();
    ASSERT_TRUE(drawn(40));
    const QImage plain = shown(40);
    PlaceOnPage(document.get(), pageAt(40), MakeInkStroke());
    list->slotPageUpdated(pageAt(40));
    EXPECT_EQ(scrolled, list->thumbnailsRendered());
    EXPECT_FALSE(drawn(40));
    scrollTo(40);
    EXPECT_EQ(scrolled + 1, list->thumbnailsRendered());
    EXPECT_NE(plain, shown(40));
}

TEST_F(PageSorterOnDemandTest, PicturesDecodedForOtherPagesThumbnailsAreLetGo)
{
    CTempFileManager* files = openWithPictures(50, "picture", [](int p) { return QColor(0, 200, p); });
    ASSERT_TRUE(files);
    files->FlushImagesNotUsedOnPage(boost::shared_ptr<INotePageModel>());
    ASSERT_EQ(0u, files->GetLoadedImageCount());

    emit list->currentDocumentChanged(document);
    QApplication::processEvents();
    ASSERT_GT(drawnRows(), 1);
    // The thumbnails show the pictures.
    const QRgb middle = shown(1).pixel(38, 50);
    EXPECT_GT(qGreen(middle), 150);
    EXPECT_LT(qRed(middle), 60);
    // Only the current page keeps its picture decoded.
    EXPECT_EQ(1u, files->GetLoadedImageCount());

    for (int r = 10; r < 50; r += 10)
        scrollTo(r);
    scrollTo(49);
    EXPECT_TRUE(drawn(49));
    EXPECT_EQ(1u, files->GetLoadedImageCount());

    // A changed page far from the current one lets its picture go as well.
    list->slotPageUpdated(pageAt(49));
    EXPECT_TRUE(drawn(49));
    EXPECT_EQ(1u, files->GetLoadedImageCount());
}

TEST_F(PageSorterOnDemandTest, EachRowShowsItsOwnPagesPicture)
{
    // Pictures differing page by page: the rows drawn together each show
    // their own page's, on opening and when scrolled to.
    auto colourOf = [](int p) { return QColor(8 * p, 250 - 8 * p, 100); };
    CTempFileManager* files = openWithPictures(30, "own", colourOf);
    ASSERT_TRUE(files);
    files->FlushImagesNotUsedOnPage(boost::shared_ptr<INotePageModel>());

    emit list->currentDocumentChanged(document);
    QApplication::processEvents();
    ASSERT_GT(drawnRows(), 2);
    scrollTo(29);
    ASSERT_GT(drawnRows(), 5);
    int checked = 0;
    for (int r = 0; r < 30; ++r) {
        if (!drawn(r))
            continue;
        const QRgb middle = shown(r).pixel(38, 50);
        EXPECT_NEAR(qRed(middle), colourOf(r).red(), 2) << r;
        EXPECT_NEAR(qGreen(middle), colourOf(r).green(), 2) << r;
        ++checked;
    }
    EXPECT_EQ(drawnRows(), checked);
    EXPECT_EQ(1u, files->GetLoadedImageCount());
}

TEST_F(PageSorterOnDemandTest, ANewDocumentDrawnInTurnsEndsAsOneDrawnAtOnce)
{
    // Pictures differing page by page, so that a row showing another
    // page's thumbnail or picture is seen.
    CTempFileManager* files = openWithPictures(30, "turn", [](int p) { return QColor(8 * p, 250 - 8 * p, 40); });
    ASSERT_TRUE(files);
    PlaceOnPage(document.get(), pageAt(1), MakeInkStroke());
    files->FlushImagesNotUsedOnPage(boost::shared_ptr<INotePageModel>());

    // The same document drawn at once by a list of the same size.
    OVPageSorterListView atOnce(nullptr);
    atOnce.setViewMode(QListView::IconMode);
    atOnce.setFlow(QListView::TopToBottom);
    atOnce.setSpacing(5);
    atOnce.resize(120, 200);
    atOnce.show();
    emit atOnce.currentDocumentChanged(document);
    QApplication::processEvents();
    OVPageSorterModel* expected = atOnce.sorterModel();
    ASSERT_GT(atOnce.thumbnailsRendered(), 2);

    list->setDrawsNewDocumentInTurns(true);
    emit list->currentDocumentChanged(document);
    ASSERT_EQ(30, rows()->rowCount());
    EXPECT_EQ(0, drawnRows()) << "nothing is drawn before the event loop runs";
    QApplication::processEvents();
    EXPECT_LT(drawnRows(), atOnce.thumbnailsRendered()) << "rows come in over several turns";
    // Rows may wait for input given just before to be quiet.
    QElapsedTimer waited;
    waited.start();
    for (int turn = 0; waited.elapsed() < 20000 && drawnRows() < atOnce.thumbnailsRendered(); ++turn) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        // Between turns no other page's picture is held.
        EXPECT_LE(files->GetLoadedImageCount(), 1u) << turn;
    }

    EXPECT_EQ(atOnce.thumbnailsRendered(), list->thumbnailsRendered());
    for (int r = 0; r < 30; ++r) {
        EXPECT_EQ(expected->isPlaceholder(expected->index(r, 0)), !drawn(r)) << r;
        EXPECT_EQ(expected->index(r, 0).data(Qt::DecorationRole).value<QPixmap>().toImage(), shown(r)) << r;
        EXPECT_EQ(expected->index(r, 0).data(Qt::EditRole), row(r).data(Qt::EditRole)) << r;
    }
    // Once every row is in, only the current page keeps its picture decoded.
    EXPECT_EQ(1u, files->GetLoadedImageCount());

    // The next document is drawn in turns as well; a page list change is not.
    const int before = list->thumbnailsRendered();
    emit list->onPageListChanged();
    EXPECT_EQ(before, list->thumbnailsRendered());
    EXPECT_TRUE(drawn(0));
    emit list->currentDocumentChanged(NewDocument(5));
    EXPECT_EQ(0, drawnRows());
    for (int turn = 0; turn < 100 && drawnRows() < 3; ++turn)
        QApplication::processEvents();
    EXPECT_TRUE(drawn(0));
    EXPECT_TRUE(drawn(1));
}

// The rows drawn in turns after an open (all but the current page's) wait
// while a button is held and until the input is quiet, so that the first stroke after an open is not
// held up by thumbnails; then they all come.
TEST_F(PageSorterOnDemandTest, RowsDrawnInTurnsWaitWhileTheTeacherDraws)
{
    QWidget board;
    board.resize(200, 200);
    board.show();
    auto mouse = [&board](QEvent::Type type, int x, Qt::MouseButtons buttons) {
        const QPoint at(x, 50);
        QMouseEvent event(type, at, board.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&board, &event);
    };
    list->setDrawsNewDocumentInTurns(true);
    document = NewDocument(30);
    ASSERT_TRUE(document);
    emit list->currentDocumentChanged(document);
    ASSERT_EQ(0, drawnRows()) << "nothing is drawn before the event loop runs";
    mouse(QEvent::MouseButtonPress, 10, Qt::LeftButton);
    for (int turn = 0; turn < 20; ++turn) {
        mouse(QEvent::MouseMove, 10 + turn, Qt::LeftButton);
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        EXPECT_LE(drawnRows(), 1) << "only the current page's row, turn " << turn;
    }
    mouse(QEvent::MouseButtonRelease, 30, Qt::NoButton);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 20000 && drawnRows() < 2)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_GE(drawnRows(), 2);
}

} // namespace
