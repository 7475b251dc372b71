// The recovery folder's preview of the first page: put off while the teacher
// writes on, it follows a quiet second after the write on a lesson whose
// drawing is quick, whatever her hand does; only a very full first page's
// waits for her pause. A save draws it, however recently she drew.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QThread>

#include "AnnotationFactory.h"
#include "AnnotationPen.h"
#include "ArchiveEntryTestSupport.h"
#include "DocumentFixtures.h"
#include "IDocumentUIState.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "RecoveryWriteTestSupport.h"
#include "TextSpans.h"
#include "TextSpansLinux.h"

namespace preview_follows_the_lesson {

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A short pen stroke at the place, off the strokes DrawStrokeOn draws.
HRESULT DrawAt(INotePageController& controller, float x, float y)
{
    CComPtr<CoAnnotationPen> pen;
    pen.Attach(new CoAnnotationPen(nullptr));
    CAtlArray<PointF> points;
    points.Add(PointF(x, y));
    points.Add(PointF(x + 120, y + 40));
    pen->InitializeAnnotationFromVectorList(points);
    return controller.AddToForeground(controller.AddToMasterList(pen, true), 0xFFFFFFFFu, nullptr, POINTER_ID(0));
}

// A pen stroke whose drawing takes a while, as each stroke of a very full
// page takes its share of the whole. Counted as the preview draws them;
// the one drawn at `penDownAt` brings the teacher's pen down on the board,
// her next stroke coming while the preview is drawn.
struct DrawingWatch {
    int drawn = 0;
    int penDownAt = -1;
    QObject* board = nullptr;
};
DrawingWatch watch;

class CSlowPen : public CoAnnotationPen
{
public:
    CSlowPen() : CoAnnotationPen(nullptr) {}
    using CoAnnotationPen::DrawAnnotation;
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF area, bool flag, float scale) override
    {
        QThread::usleep(50);
        if (++watch.drawn == watch.penDownAt && watch.board) {
            QCoreApplication::postEvent(watch.board, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5),
                                                                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
            QCoreApplication::postEvent(watch.board, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(9, 5),
                                                                     Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        }
        return CoAnnotationPen::DrawAnnotation(gc, area, flag, scale);
    }
};

class PreviewFollowsTheLessonTest : public TempRootFixture
{
protected:
    PreviewFollowsTheLessonTest() : document(new CWatchedDocument())
    {
        EXPECT_EQ(document->InitializeNewEmptyFolioset(), S_OK);
        page = document->GetPageListModel()->GetIDFromIndex(0);
        document->GetDocUIState()->SetCurrentPage(page, true, false);
        controller = document->GetPageListController()->GetPageController(page);
    }

    QString Preview() const
    {
        return QString::fromStdWString(document->GetWorkingDirectory().GetDirectoryPathString().GetString()) +
               "/preview.png";
    }
    // The first page as a preview of it draws it now.
    QByteArray Drawn()
    {
        const QString drawn = root.path() + "/drawn.png";
        EXPECT_EQ(document->GetPageListModel()->GetPageModel(page)->SaveToImage(COrvelFilePath(W(drawn)), 200, 200,
                                                                               true),
                  S_OK);
        return Contents(drawn);
    }
    int Strokes()
    {
        return Contents(QString::fromStdWString(document->GetNameOfPageFile(page).GetFilePathString().GetString()))
            .count("<polyline");
    }
    // A very full first page of slow strokes, on lines of 40.
    void FillWithSlowStrokes()
    {
        for (int i = 0; i < int(CCrashRecovery::kSlicedFromObjects); ++i) {
            CComPtr<CSlowPen> pen;
            pen.Attach(new CSlowPen());
            CAtlArray<PointF> points;
            points.Add(PointF(10.0f + float(i % 40) * 19.0f, 300.0f + float(i / 40) * 10.0f));
            points.Add(PointF(20.0f + float(i % 40) * 19.0f, 305.0f + float(i / 40) * 10.0f));
            pen->InitializeAnnotationFromVectorList(points);
            ASSERT_EQ(controller->AddToForeground(controller->AddToMasterList(pen, true), 0xFFFFFFFFu, nullptr,
                                                  POINTER_ID(0)),
                      S_OK);
        }
    }
    // Events turn until the preview is the first page as it is, for 20 s at
    // most.
    void WaitUntilThePreviewIsThePage()
    {
        QElapsedTimer waited;
        waited.start();
        while (Contents(Preview()) != Drawn() && waited.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    // Events turn until the preview is no longer `before`, for 20 s at most.
    void WaitUntilThePreviewChanges(const QByteArray& before)
    {
        QElapsedTimer waited;
        waited.start();
        while (Contents(Preview()) == before && waited.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(5);
        }
    }
    // The teacher draws a stroke and rests until the preview's first slices
    // are drawn, few of the page's strokes among them; `watch` counts from
    // the stroke on.
    void DrawAndWaitForTheFirstSlices()
    {
        ASSERT_EQ(DrawAt(*controller, 400, 100), S_OK);
        watch = DrawingWatch{};
        QElapsedTimer waited;
        waited.start();
        while (watch.drawn == 0 && waited.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
        ASSERT_GT(watch.drawn, 0) << "the preview's slices began";
        ASSERT_LT(watch.drawn, int(CCrashRecovery::kSlicedFromObjects) / 2);
    }

    boost::shared_ptr<CWatchedDocument> document;
    PAGE_ID page;
    boost::shared_ptr<INotePageController> controller;
};

// Strokes drawn one after the other are written by the latest time, the
// preview put off; the teacher then stops drawing but her hand goes on
// moving over the board. The preview of a one-page lesson follows the
// write, the page as it is in it.
TEST_F(PreviewFollowsTheLessonTest, APreviewPutOffOnAQuickPageFollowsThoughTheTeachersHandMoves)
{
    RunPendingWrite(document->Writer());
    const QByteArray before = Contents(Preview());
    ASSERT_FALSE(before.isEmpty());
    int drawn = 0;
    ASSERT_TRUE(RunWhileTheTeacherMoves([&] {
        if (Strokes() > 0)
            return true;
        // A stroke every 200 ms, well within the quiet second.
        static QElapsedTimer stroke;
        if (!stroke.isValid() || stroke.elapsed() >= 200) {
            EXPECT_EQ(DrawAt(*controller, 20.0f + 10.0f * float(drawn % 50), 300.0f + float(drawn / 50)), S_OK);
            ++drawn;
            stroke.start();
        }
        return false;
    })) << "steady drawing is written by the latest time";
    ASSERT_TRUE(Contents(Preview()) == before) << "the preview is put off while she draws on";

    EXPECT_TRUE(RunWhileTheTeacherMoves([&] { return Contents(Preview()) != before; }))
        << "the preview follows while her hand moves";
    EXPECT_TRUE(Contents(Preview()) == Drawn()) << "the page as it is";
    EXPECT_TRUE(RunWhileTheTeacherMoves([&] { return !document->Writer().HasPendingWrite(); }));
}

// A lesson whose first page holds so many objects that its timed writes put
// the preview off until the teacher pauses: she draws a stroke and saves at
// once. The saved lesson's preview shows the stroke.
TEST_F(PreviewFollowsTheLessonTest, ASaveRightAfterAStrokeOnAVeryFullFirstPageDrawsItsPreview)
{
    for (unsigned i = 0; i < CCrashRecovery::kSlicedFromObjects; ++i)
        ASSERT_EQ(DrawStrokeOn(*controller), S_OK);
    RunPendingWrite(document->Writer());
    const QByteArray before = Drawn();
    ASSERT_TRUE(Contents(Preview()) == before);

    // Her pen on the board a moment, the stroke, and Save clicked at once.
    RunWhileTheTeacherMoves([] { return false; }, 300);
    ASSERT_EQ(DrawAt(*controller, 400, 600), S_OK);
    const QString lesson = root.path() + "/saved.folioset";
    ASSERT_EQ(document->SaveToFoliosetFile(W(lesson), nullptr, true, false), S_OK);
    const QByteArray preview = EntryOf(lesson, L"preview.png");
    EXPECT_TRUE(preview != before) << "the preview of the page before the stroke";
    EXPECT_TRUE(preview == Drawn()) << "the first page as it was saved";
}

// A very full first page under its title, the teacher resting after a
// stroke: its preview, drawn a slice at a time, is the page as a drawing at
// once shows it, the strokes after the title as they look after it.
TEST_F(PreviewFollowsTheLessonTest, AVeryFullFirstPagesPreviewUnderATitleIsThePageAsItIs)
{
    CComPtr<IAnnotation4Base> title = CreateAnnotationObject(ANNOTATION_TEXT, nullptr);
    ASSERT_TRUE(title);
    CFontInfo font(L"Arial", 0, 20, false, false, false, 0);
    ASSERT_TRUE(SUCCEEDED(CTextHelper::SetText(title, CAtlString(L"Fractions"), &font, 800, 600, true)));
    title->put_RawPosition(RectF(20, 20, 200, 40));
    ASSERT_EQ(controller->AddToForeground(controller->AddToMasterList(title, true), 0xFFFFFFFFu, nullptr,
                                          POINTER_ID(0)),
              S_OK);
    for (unsigned i = 0; i < CCrashRecovery::kSlicedFromObjects; ++i)
        ASSERT_EQ(DrawAt(*controller, 10.0f + float(i % 40) * 19.0f, 300.0f + float(i / 40) * 10.0f), S_OK);
    RunPendingWrite(document->Writer());
    const QByteArray before = Contents(Preview());

    ASSERT_EQ(DrawAt(*controller, 400, 100), S_OK);
    WaitUntilThePreviewChanges(before);
    ASSERT_TRUE(Contents(Preview()) != before) << "the preview follows her rest";
    EXPECT_TRUE(Contents(Preview()) == Drawn()) << "the page as it is";
}

// Where her pen comes down: how many strokes the preview had drawn when the
// program took her press.
class CBoard : public QObject
{
public:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress && takenAt < 0)
            takenAt = watch.drawn;
        return QObject::event(event);
    }
    int takenAt = -1;
};

// A very full first page, the teacher resting after a stroke: its preview is
// drawn, and her pen comes down on the board while it is. Her press is taken
// before the rest of the page is drawn, the preview waits while she draws,
// and once she rests it is the page as it is.
TEST_F(PreviewFollowsTheLessonTest, TheTeachersPenDownWhileAVeryFullFirstPagesPreviewIsDrawnIsTakenBeforeTheRest)
{
    const int strokes = int(CCrashRecovery::kSlicedFromObjects);
    ASSERT_NO_FATAL_FAILURE(FillWithSlowStrokes());
    RunPendingWrite(document->Writer());
    const QByteArray before = Contents(Preview());

    // Watching the input from before her stroke on.
    InputActivity::instance();
    CBoard board;
    watch = DrawingWatch{0, 100, &board};
    ASSERT_EQ(DrawAt(*controller, 400, 100), S_OK);
    WaitUntilThePreviewChanges(before);
    // Her press, if it still waits, is taken now.
    QCoreApplication::processEvents();
    const int drawnWhenDown = watch.penDownAt;
    watch = DrawingWatch{};
    ASSERT_TRUE(Contents(Preview()) != before) << "the preview follows her rest";
    ASSERT_GE(board.takenAt, drawnWhenDown) << "her pen came down while the preview was drawn";
    EXPECT_LT(board.takenAt - drawnWhenDown, strokes / 2)
        << "her press waited while " << board.takenAt - drawnWhenDown << " more strokes of " << strokes
        << " were drawn";
    EXPECT_TRUE(Contents(Preview()) == Drawn()) << "the page as it is";
}

// A very full first page, the teacher resting after a stroke, and the
// preview's slices under way when her pen comes down on the board and stays
// there: no slice is drawn from the moment her press is taken until she
// lifts the pen, and then the slices go on to the page as it is.
TEST_F(PreviewFollowsTheLessonTest, NoSliceOfAVeryFullFirstPagesPreviewIsDrawnWhileTheTeachersPenIsDown)
{
    const int strokes = int(CCrashRecovery::kSlicedFromObjects);
    ASSERT_NO_FATAL_FAILURE(FillWithSlowStrokes());
    RunPendingWrite(document->Writer());
    WaitUntilThePreviewIsThePage();
    const QByteArray before = Contents(Preview());
    ASSERT_TRUE(before == Drawn()) << "the preview of the lesson as opened";

    InputActivity::instance();
    CBoard board;
    ASSERT_NO_FATAL_FAILURE(DrawAndWaitForTheFirstSlices());
    // Her pen comes down and stays, the slices having time for the whole
    // page many times over.
    QCoreApplication::postEvent(&board, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 500) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    const int takenAt = board.takenAt;
    const int drawnWhileDown = watch.drawn;
    const bool writtenWhileDown = Contents(Preview()) != before;
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(9, 5), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&board, &release);
    ASSERT_GE(takenAt, 0) << "her press was not taken";
    EXPECT_EQ(drawnWhileDown, takenAt) << "strokes of " << strokes << " drawn while her pen was down";
    EXPECT_FALSE(writtenWhileDown) << "the preview was written while her pen was down";

    WaitUntilThePreviewChanges(before);
    watch = DrawingWatch{};
    EXPECT_TRUE(Contents(Preview()) == Drawn()) << "once she lifts her pen, the page as it is";
}

// A very full first page, the teacher resting after a stroke, and the
// preview's slices under way when she turns to the next page. The turn
// leaves the rest to the slices, and the preview is then the first page as
// it is.
TEST_F(PreviewFollowsTheLessonTest, TurningThePageWhileAVeryFullFirstPagesPreviewIsDrawnLeavesTheRestToItsSlices)
{
    const int strokes = int(CCrashRecovery::kSlicedFromObjects);
    ASSERT_NO_FATAL_FAILURE(FillWithSlowStrokes());
    const PAGE_ID next = document->GetPageListController()->AddPageWithGroup(
        document->GetGroupListModel()->GetGroupFromIndex(0), 1, false);
    ASSERT_FALSE(next.IsEmpty());
    RunPendingWrite(document->Writer());
    WaitUntilThePreviewIsThePage();
    const QByteArray before = Contents(Preview());
    ASSERT_TRUE(before == Drawn()) << "the preview of the lesson as opened";

    ASSERT_NO_FATAL_FAILURE(DrawAndWaitForTheFirstSlices());
    const int drawnBefore = watch.drawn;
    document->GetDocUIState()->SetCurrentPage(next, true, false);
    const int drawnByTheTurn = watch.drawn - drawnBefore;
    watch = DrawingWatch{};
    EXPECT_LT(drawnByTheTurn, strokes / 4) << "the turn drew " << drawnByTheTurn << " strokes of " << strokes;
    WaitUntilThePreviewChanges(before);
    EXPECT_TRUE(Contents(Preview()) == Drawn()) << "the first page as it is";
}

// The preview of a very full first page drawn in slices after a stroke:
// while they are under way a write is still due, as it is while the page's
// own file is on its way, and once none is the preview is the page as it is.
TEST_F(PreviewFollowsTheLessonTest, APreviewDrawnInSlicesIsAWriteDueUntilItsLastSlice)
{
    ASSERT_NO_FATAL_FAILURE(FillWithSlowStrokes());
    RunPendingWrite(document->Writer());
    WaitUntilThePreviewIsThePage();
    ASSERT_TRUE(Contents(Preview()) == Drawn()) << "the preview of the lesson as opened";

    ASSERT_NO_FATAL_FAILURE(DrawAndWaitForTheFirstSlices());
    watch = DrawingWatch{};
    EXPECT_TRUE(document->Writer().HasPendingWrite()) << "the preview still due";
    RunPendingWrite(document->Writer());
    EXPECT_TRUE(Contents(Preview()) == Drawn()) << "no write due, the first page as it is";
}

// The preview's slices under way when the document's recovery folder is
// removed, and the folder's name then taken by another lesson's folder: the
// preview is not written into it.
TEST_F(PreviewFollowsTheLessonTest, APreviewUnderWayWhenTheFolderIsRemovedIsNotWrittenIntoAFolderOfTheSameName)
{
    ASSERT_NO_FATAL_FAILURE(FillWithSlowStrokes());
    RunPendingWrite(document->Writer());
    WaitUntilThePreviewIsThePage();

    ASSERT_NO_FATAL_FAILURE(DrawAndWaitForTheFirstSlices());
    ASSERT_TRUE(document->cleanRecoveryFolder());
    const QString folder = QFileInfo(Preview()).path();
    ASSERT_FALSE(QFileInfo::exists(folder));
    ASSERT_TRUE(QDir().mkpath(folder)) << "another lesson's folder, under the name now free";
    // Time for the rest of the slices many times over.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    watch = DrawingWatch{};
    EXPECT_FALSE(QFileInfo::exists(Preview())) << "the preview was written into the other lesson's folder";
}

} // namespace preview_follows_the_lesson
