// The recovery folder's preview of the first page: put off while the teacher
// writes on, it follows a quiet second after the write on a lesson whose
// drawing is quick, whatever her hand does; only a very full first page's
// waits for her pause. A save draws it, however recently she drew.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include "AnnotationPen.h"
#include "ArchiveEntryTestSupport.h"
#include "DocumentFixtures.h"
#include "IDocumentUIState.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "RecoveryWriteTestSupport.h"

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

} // namespace preview_follows_the_lesson
