// A stroke's points written in place, outside what the page weighs: the
// eraser's cut while it moves, the stroke put back as it was when its pieces
// are refused, a script's points put as many as before. The page notes each
// write where the stroke takes it, so the recovery folder follows, and a
// timed write of a very full page never carries over the text of a stroke
// as the eraser had left it for a moment.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AnnProp.h"
#include "AnnotationInkBased.h"
#include "AnnotationPen.h"
#include "AutoUndoCommand.h"
#include "DocumentFixtures.h"
#include "FoliosetNotifier.h"
#include "IDocumentUIState.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IPageListModel.h"
#include "NotePageController.h"
#include "NotePageModel.h"
#include "PageChanges.h"
#include "PageShapeCheck.h"
#include "RecoveryWriteTestSupport.h"
#include "SDRegion.h"

namespace point_writes_reach_the_folder {

const tagUNDOREDOTYPE kErasing = tagUNDOREDOTYPE(18);
const int kManyStrokes = 20000;

// A pen stroke through the points.
CComPtr<IAnnotation4Base> Pen(const std::vector<PointF>& points)
{
    CComPtr<CoAnnotationPen> pen;
    pen.Attach(new CoAnnotationPen(nullptr));
    CAtlArray<PointF> list;
    for (const PointF& point : points)
        list.Add(point);
    pen->InitializeAnnotationFromVectorList(list);
    return CComPtr<IAnnotation4Base>(pen.p);
}

// The two-point stroke the eraser cuts.
CComPtr<IAnnotation4Base> Line()
{
    return Pen({PointF(100, 900), PointF(500, 900)});
}

bool NotedAsPoints(INotePageModel& model, uint64_t since, ANNOTATION_ID id)
{
    bool noted = false;
    model.Changes().Since(since, [&](const CPageChanges::Change& change) {
        noted = noted || (change.id == id && change.kind == CPageChanges::Kind::Points);
    });
    return noted;
}

class PointWritesReachTheFolderTest : public TempRootFixture
{
public:
    PointWritesReachTheFolderTest() : document(new CWatchedDocument())
    {
        EXPECT_EQ(document->InitializeNewEmptyFolioset(), S_OK);
        page = document->GetPageListModel()->GetIDFromIndex(0);
        document->GetDocUIState()->SetCurrentPage(page, true, false);
        controller = boost::dynamic_pointer_cast<CNotePageController>(
            document->GetRawPageListController()->GetPageController(page));
        model = document->GetPageListModel()->GetPageModel(page);
    }

    ANNOTATION_ID Place(const CComPtr<IAnnotation4Base>& object)
    {
        const ANNOTATION_ID id = controller->AddToMasterList(object, true);
        EXPECT_EQ(controller->AddToForeground(id, 0xFFFFFFFFu, nullptr, POINTER_ID(0)), S_OK);
        return id;
    }
    CAnnotationInkbased& Ink(ANNOTATION_ID id)
    {
        return dynamic_cast<CAnnotationInkbased&>(*model->FindInMasterList(id).p);
    }
    // The stroke as it was before the eraser touched it, as the end of an
    // erase whose pieces the page refused leaves it.
    void PutBack(ANNOTATION_ID id)
    {
        bool restored = false;
        CAnnotationArray pieces;
        ASSERT_EQ(Ink(id).RestoreFromErasing(&restored, pieces), S_OK);
        ASSERT_TRUE(restored);
    }

    QByteArray PageFile()
    {
        QFile file(QString::fromWCharArray(document->Writer().GetNameOfPageFile(page).GetFilePathString()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
    std::string Points(ANNOTATION_ID id)
    {
        CAtlArray<tagPenPointF> points;
        model->FindInMasterList(id)->GetAnnotationAsVectorList(false, points, true);
        std::string text;
        for (size_t i = 0; i < points.GetCount(); ++i)
            text += std::to_string(int(points[i].x)) + (points[i].bConnected ? "-" : " ");
        return text;
    }

    boost::shared_ptr<CWatchedDocument> document;
    PAGE_ID page;
    boost::shared_ptr<CNotePageController> controller;
    boost::shared_ptr<INotePageModel> model;
};

// Each write of the stroke's points in place: the page notes the stroke's
// points, the folder is behind with a write due, and the write takes it.
TEST_F(PointWritesReachTheFolderTest, EveryWriteOfAStrokesPointsIsNotedAndWritten)
{
    const ANNOTATION_ID line = Place(Line());
    RunPendingWrite(document->Writer());
    typedef PointWritesReachTheFolderTest T;
    const struct {
        const char* write;
        std::function<void(T&, ANNOTATION_ID)> make;
    } cases[] = {
        {"the round eraser's cut",
         [](T& t, ANNOTATION_ID) { t.controller->DoEraseCircleInForegroundList(PointF(300, 900), 4); }},
        {"the stroke put back", [](T& t, ANNOTATION_ID id) { t.PutBack(id); }},
        {"the four-cornered eraser's cut",
         [](T& t, ANNOTATION_ID) {
             const PointF corners[4] = {PointF(200, 890), PointF(200, 910), PointF(220, 910), PointF(220, 890)};
             t.controller->DoErasePolygonInForegroundList(corners);
         }},
        {"the stroke put back again", [](T& t, ANNOTATION_ID id) { t.PutBack(id); }},
        {"the region eraser's cut",
         [](T& t, ANNOTATION_ID) {
             SDRegion region(RectF(400, 880, 150, 40));
             t.controller->DoEraseRegionInForegroundList(region);
         }},
        {"the stroke put back once more", [](T& t, ANNOTATION_ID id) { t.PutBack(id); }},
        {"as many points as before, put as a script puts them",
         [](T& t, ANNOTATION_ID id) {
             CAtlArray<PointF> points;
             points.Add(PointF(120, 900));
             points.Add(PointF(480, 900));
             ASSERT_EQ(t.model->FindInMasterList(id)->InitializeAnnotationFromVectorList(points), S_OK);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.write);
        // The folder follows the page before the write, whatever came before.
        controller->SetDirty(true);
        ASSERT_EQ(document->Writer().WriteRecoveryPage(page), S_OK);
        ASSERT_FALSE(document->Writer().HasPendingWrite());
        ASSERT_TRUE(PageFile() == PageText(*model));
        const std::string before = Points(line);
        const uint64_t revision = model->Changes().Revision();
        c.make(*this, line);
        ASSERT_NE(Points(line), before) << "the write changed the stroke";
        EXPECT_TRUE(NotedAsPoints(*model, revision, line)) << "the page noted the stroke's points";
        EXPECT_TRUE(document->Writer().HasPendingWrite()) << "the folder is behind and no write is due";
        RunPendingWrite(document->Writer());
        EXPECT_TRUE(PageFile() == PageText(*model)) << "the write did not take it";
    }
}

// A write while the eraser moves, before the gesture ends: the stroke's cut
// is not yet what the page holds (its pieces are still to be weighed, and
// the page counts the stroke's points as they were), so the folder's file
// holds the stroke whole. On a page at its limit the cut's extra points
// would leave a file that never reads again.
TEST_F(PointWritesReachTheFolderTest, AWriteWhileTheEraserMovesHoldsTheStrokeAsThePageCountsIt)
{
    const ANNOTATION_ID line = Place(Line());
    typedef PointWritesReachTheFolderTest T;
    const struct {
        const char* eraser;
        std::function<void(T&)> cut;
    } erasers[] = {
        {"round", [](T& t) { t.controller->DoEraseCircleInForegroundList(PointF(300, 900), 4); }},
        {"four-cornered",
         [](T& t) {
             const PointF corners[4] = {PointF(200, 890), PointF(200, 910), PointF(220, 910), PointF(220, 890)};
             t.controller->DoErasePolygonInForegroundList(corners);
         }},
        {"region",
         [](T& t) {
             SDRegion region(RectF(400, 880, 150, 40));
             t.controller->DoEraseRegionInForegroundList(region);
         }},
    };
    for (const auto& e : erasers) {
        SCOPED_TRACE(e.eraser);
        const std::string whole = Points(line);
        e.cut(*this);
        ASSERT_NE(Points(line), whole) << "the eraser cut the stroke";
        controller->SetDirty(true);
        ASSERT_EQ(document->Writer().WriteRecoveryPage(page), S_OK);
        const QByteArray file = PageFile();
        EXPECT_TRUE(file.contains("points=\"100.000000,900.000000 500.000000,900.000000 \""))
            << file.mid(file.lastIndexOf("<polyline"), 200).toStdString();
        PutBack(line);
    }
}

// The page's count of a stroke the eraser is cutting, before the gesture
// ends, is the stroke whole as its file holds it: counted afresh it is no
// less, and the stroke taken off the page meanwhile gives back what it came
// on with, so the count never falls below what the page's file holds.
TEST_F(PointWritesReachTheFolderTest, AStrokeTheEraserIsCuttingCountsAsItsPageFileHoldsIt)
{
    typedef PointWritesReachTheFolderTest T;
    const struct {
        const char* eraser;
        std::function<void(T&)> cut;
    } erasers[] = {
        {"round", [](T& t) { t.controller->DoEraseCircleInForegroundList(PointF(300, 900), 4); }},
        {"four-cornered",
         [](T& t) {
             const PointF corners[4] = {PointF(200, 890), PointF(200, 910), PointF(220, 910), PointF(220, 890)};
             t.controller->DoErasePolygonInForegroundList(corners);
         }},
    };
    for (const auto& e : erasers) {
        SCOPED_TRACE(e.eraser);
        model->EmptyModel();
        Place(Pen({PointF(100, 100), PointF(200, 100), PointF(300, 100)}));
        const ANNOTATION_ID line = Place(Line());
        ASSERT_EQ(CPagePointBudget::StrokePointsOn(*model), 5u);
        e.cut(*this);
        ASSERT_GT(Ink(line).GetNumberOfPoints(), 2) << "the cut adds points";
        EXPECT_EQ(CPagePointBudget::StrokePointsOn(*model), 5u);
        controller->RemoveFromForeground(line, POINTER_ID(0));
        EXPECT_EQ(dynamic_cast<CNotePageModel&>(*model).PointBudget().Counted(), 3u) << "counted off as cut";
        PutBack(line);
    }
}

// A page at exactly as many points as a page may hold, of more objects than
// its timed writes make at once. The eraser goes through a two-point stroke
// while such a write makes the page's text; its pieces would add two points
// and are refused, and the stroke stands whole again. The next timed write,
// begun from the text of the last one, writes the stroke whole: the page
// file is the page, and reads again.
TEST_F(PointWritesReachTheFolderTest, AStrokePutBackAfterARefusedEraseIsWrittenWholeOnAFullPage)
{
    const size_t kMost = PageShapeLimits().mostPointsPerPage;
    const size_t kLongest = PageShapeLimits().mostPointsPerStroke;
    size_t held = 0;
    ANNOTATION_ID moved = -1;
    // Enough small strokes for the text to take many slices.
    for (int i = 0; i < kManyStrokes; ++i, held += 2)
        moved = Place(Pen({PointF(10 + float(i % 100) * 9, 10 + float(i / 100) * 4),
                           PointF(14 + float(i % 100) * 9, 13 + float(i / 100) * 4)}));
    while (held + 2 < kMost) {
        const size_t count = std::min(kLongest, kMost - 2 - held);
        std::vector<PointF> points;
        for (size_t i = 0; i < count; ++i)
            points.push_back(PointF(20 + float(i % 700), 500 + float(i % 2)));
        Place(Pen(points));
        held += count;
    }
    // The stroke the eraser cuts is the last to be made into text.
    const ANNOTATION_ID line = Place(Line());
    RunPendingWrite(document->Writer());
    ASSERT_TRUE(PageFile() == PageText(*model));

    // A colour put straight on a stroke and announced, which the page does
    // not note: its timed write makes the whole text again.
    CColorProp before(PROPID_LINECOLOR, 0), after(PROPID_LINECOLOR, 0x0000FFu);
    CComPtr<IAnnotation4Base> coloured = model->FindInMasterList(moved);
    coloured->GetProperty(&before);
    ASSERT_EQ(coloured->PutProperty(after), S_OK);
    document->GetNotifier()->PropertyChanged(page, moved, &before, &after, POINTER_ID(0));
    QElapsedTimer waited;
    waited.start();
    while (!document->Writer().IsSlicingPageText() && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(document->Writer().IsSlicingPageText()) << "the page's text is made a slice at a time";
    const std::string whole = Points(line);
    controller->DoEraseCircleInForegroundList(PointF(300, 900), 4);
    ASSERT_NE(Points(line), whole) << "the eraser cut the stroke";
    ASSERT_TRUE(document->Writer().IsSlicingPageText()) << "before its text was made";
    while (document->Writer().IsSlicingPageText() && waited.elapsed() < 40000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    {
        CAutoUndoCommand command(document.get(), kErasing, POINTER_ID(-1), 0);
        controller->CleanupEraserMess(1.0f);
    }
    ASSERT_TRUE(model->IsInForegroundList(line)) << "the pieces are refused";
    ASSERT_EQ(Points(line), whole) << "the stroke stands whole again";

    RunPendingWrite(document->Writer());
    const QByteArray file = PageFile();
    EXPECT_TRUE(file == PageText(*model)) << "the page file holds the stroke as the page holds it";
    EXPECT_TRUE(file.contains("points=\"100.000000,900.000000 500.000000,900.000000 \""))
        << file.mid(file.lastIndexOf("<polyline"), 200).toStdString();
    EXPECT_EQ(CheckPageShape(file.constData(), size_t(file.size())), "") << "the page file reads again";
}

} // namespace point_writes_reach_the_folder
