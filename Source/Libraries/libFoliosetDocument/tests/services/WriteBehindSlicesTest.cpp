// A stroke drawn while the text of a very full page is still being made a
// slice at a time waits for that text; on a busy machine, where the event
// loop turns slowly and the slices come far apart, it still reaches the
// page file by the latest time a change may wait.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QThread>

#include "DocumentFixtures.h"
#include "IDocumentUIState.h"
#include "INotePageController.h"
#include "IPageListModel.h"
#include "RecoveryWriteSchedule.h"
#include "RecoveryWriteTestSupport.h"

namespace write_behind_slices {

// Enough small strokes for the page's text to take many slices.
const int kManyStrokes = 40000;
// What else the machine does between two turns of the event loop.
const int kBusyTurnMs = 250;

HRESULT DrawSmallStroke(INotePageController& controller, int i)
{
    CComPtr<CoAnnotationPen> pen;
    pen.Attach(new CoAnnotationPen(nullptr));
    CAtlArray<PointF> points;
    points.Add(PointF(10 + float(i % 100) * 9, 10 + float(i / 100) * 4));
    points.Add(PointF(14 + float(i % 100) * 9, 13 + float(i / 100) * 4));
    pen->InitializeAnnotationFromVectorList(points);
    return controller.AddToForeground(controller.AddToMasterList(pen, true), 0xFFFFFFFFu, nullptr, POINTER_ID(0));
}

class WriteBehindSlicesTest : public TempRootFixture
{
public:
    WriteBehindSlicesTest() : document(new CWatchedDocument())
    {
        EXPECT_EQ(document->InitializeNewEmptyFolioset(), S_OK);
        page = document->GetPageListModel()->GetIDFromIndex(0);
        document->GetDocUIState()->SetCurrentPage(page, true, false);
        controller = document->GetPageListController()->GetPageController(page);
    }

    int StrokesInFile() const
    {
        QFile file(QString::fromStdWString(document->Writer().GetNameOfPageFile(page).GetFilePathString().GetString()));
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count("<polyline")) : -1;
    }

    // One turn of a busy machine's event loop, the teacher's hand moving.
    static void BusyTurn()
    {
        QObject target;
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &move);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(kBusyTurnMs);
    }

    boost::shared_ptr<CWatchedDocument> document;
    PAGE_ID page;
    boost::shared_ptr<INotePageController> controller;
};

TEST_F(WriteBehindSlicesTest, AStrokeDrawnWhileTheTextIsSlicedReachesTheFileByTheLatestTime)
{
    InputActivity::instance();
    // Strokes whose timed write makes the page's whole text a slice at a time.
    for (int i = 0; i < kManyStrokes; ++i)
        ASSERT_EQ(DrawSmallStroke(*controller, i), S_OK);
    QElapsedTimer waited;
    waited.start();
    while (!document->Writer().IsSlicingPageText() && waited.elapsed() < 20000)
        BusyTurn();
    ASSERT_TRUE(document->Writer().IsSlicingPageText()) << "the page's text is made a slice at a time";

    // The next stroke comes while the slices go on.
    ASSERT_EQ(DrawSmallStroke(*controller, 1), S_OK);
    const qint64 latest = CRecoveryWriteSchedule::kLatestMs;
    QElapsedTimer drawn;
    drawn.start();
    while (StrokesInFile() != kManyStrokes + 1 && drawn.elapsed() < 2 * latest)
        BusyTurn();
    const qint64 reached = drawn.elapsed();
    EXPECT_EQ(StrokesInFile(), kManyStrokes + 1);
    EXPECT_LE(reached, latest)
        << "the stroke reached the page file " << reached << " ms after it was drawn";
}

} // namespace write_behind_slices
