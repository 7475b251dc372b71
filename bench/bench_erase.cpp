// One pass of the eraser through a row of handwriting, as the eraser layer
// makes it (a circle and the swept quadrilateral per move, then the
// clean-up in one undo record), and its undo and redo, on a page of 90,000
// five-point strokes against a page of the 10 strokes the pass meets; and,
// once, the first pass on each page, in which the page learns where its
// strokes lie. The strokes stand as the full-page stroke benchmark lays its
// page out; the pass cuts the same 9 of them on both pages. What it costs
// should be what the erased strokes cost, not what the page holds.
#include "BenchHarness.h"
#include "LibraryProcess.h"
#include "SquiggleStrokes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "AutoUndoCommand.h"
#include "FoliosetDocument.h"
#include "INotePageModel.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "NotePageController.h"
#include "UndoRedoManager.h"

namespace {

const int kBigPage = 90000;
const int kSmallPage = 10;
const tagUNDOREDOTYPE kErasing = tagUNDOREDOTYPE(18);
// The pass: along the top row of strokes, 20 moves of 3 units.
const float kPassY = 302.0f, kPassFrom = 12.0f, kStep = 3.0f, kRadius = 2.0f;
const int kMoves = 20;

struct Lesson {
    boost::shared_ptr<CFoliosetDocument> document;
    boost::shared_ptr<INotePageModel> model;
    CNotePageController* controller = nullptr;
    CAtlArray<ANNOTATION_ID> untouched;
};

bool Make(Bench::LibraryProcess& process, int strokes, Lesson& lesson)
{
    lesson.document = process.NewDocument();
    if (!lesson.document || FAILED(lesson.document->InitializeNewEmptyFolioset()))
        return false;
    const PAGE_ID page = lesson.document->GetPageListModel()->GetIDFromIndex(0);
    lesson.model = lesson.document->GetPageListModel()->GetPageModel(page);
    lesson.controller =
        dynamic_cast<CNotePageController*>(lesson.document->GetPageListController()->GetPageController(page).get());
    if (!lesson.model || !lesson.controller)
        return false;
    ITempFileManager* manager = lesson.document->GetTempFileManager();
    for (int s = 0; s < strokes; ++s) {
        CComPtr<IAnnotation4Base> stroke = Bench::Squiggle(manager, s);
        if (!stroke || FAILED(lesson.model->AddToForeground(lesson.model->AddToMasterList(stroke, true), 0xFFFFFFFFu)))
            return false;
    }
    lesson.model->GetAnnotationIDArray(lesson.untouched);
    return lesson.untouched.GetCount() == size_t(strokes);
}

bool Same(const CAtlArray<ANNOTATION_ID>& a, const CAtlArray<ANNOTATION_ID>& b)
{
    return a.GetCount() == b.GetCount() && std::equal(a.GetData(), a.GetData() + a.GetCount(), b.GetData());
}

// The eraser's corners swept from one point to the next, as the eraser
// layer finds them for a horizontal move.
void Swept(PointF from, PointF to, PointF* corners)
{
    corners[0] = PointF(from.X, from.Y - kRadius);
    corners[1] = PointF(to.X, to.Y - kRadius);
    corners[2] = PointF(to.X, to.Y + kRadius);
    corners[3] = PointF(from.X, from.Y + kRadius);
}

double Pass(Lesson& lesson)
{
    return Bench::Seconds([&] {
        PointF from(kPassFrom, kPassY);
        lesson.controller->DoEraseCircleInForegroundList(from, kRadius);
        for (int m = 1; m <= kMoves; ++m) {
            const PointF to(kPassFrom + kStep * m, kPassY);
            PointF corners[4];
            Swept(from, to, corners);
            lesson.controller->DoErasePolygonInForegroundList(corners);
            lesson.controller->DoEraseCircleInForegroundList(to, kRadius);
            from = to;
        }
        CAutoUndoCommand command(lesson.document.get(), kErasing, POINTER_ID(-1), 0);
        lesson.controller->CleanupEraserMess(1.0f);
    });
}

// One round: the pass, its undo and its redo timed; the page then given
// back untouched for the next round. The objects the pass left are counted.
struct Round {
    double pass, undo, redo;
    size_t left;
    bool restored;
};

Round Run(Lesson& lesson)
{
    CUndoRedoManager& undo = *lesson.document->GetUndoRedoManager();
    Round round;
    round.pass = Pass(lesson);
    round.left = lesson.model->GetForegroundAnnotationCount();
    round.undo = Bench::Seconds([&] { undo.Undo(); });
    CAtlArray<ANNOTATION_ID> back;
    lesson.model->GetAnnotationIDArray(back);
    round.restored = Same(back, lesson.untouched);
    round.redo = Bench::Seconds([&] { undo.Redo(); });
    round.restored = round.restored && lesson.model->GetForegroundAnnotationCount() == round.left;
    undo.Undo();
    return round;
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = Bench::Rounds(argc, argv, 9);
    const QString scratch = QString::fromLocal8Bit(argc > 2 ? argv[2] : "/tmp") + "/erase";
    Bench::LibraryProcess process(argc, argv, scratch);
    Lesson big, small;
    if (!Make(process, kBigPage, big) || !Make(process, kSmallPage, small)) {
        Bench::Verify(false, "the document library makes the two pages");
        return Bench::Finish();
    }
    const std::string first = "first eraser pass on each page, which measures its strokes";
    const std::string pass = "eraser pass through 9 of 90,000 strokes, against a page of 10";
    const std::string undone = "undo of that pass, against the page of 10";
    const std::string redone = "redo of that pass, against the page of 10";
    Bench::Goal(first, "< 100 ms");
    for (const std::string* name : {&pass, &undone, &redone})
        Bench::Goal(*name, "< 2x, < 100 ms");
    if (!Bench::Selected("eraser pass"))
        return Bench::Finish();
    // The page learns where its strokes lie when the eraser first touches it.
    const Round firstBig = Run(big), firstSmall = Run(small);
    Bench::Row(first, Bench::Samples::One(firstBig.pass * 1e3), Bench::Samples::One(firstSmall.pass * 1e3), "ms");
    Bench::Samples ours[3], reference[3];
    bool right = firstBig.restored && firstSmall.restored;
    // What the pass leaves beyond the strokes the page held, on each page.
    long grown[2] = {0, 0};
    const auto record = [&](Lesson& lesson, Bench::Samples* into, int strokes, long& growth) {
        const Round round = Run(lesson);
        into[0].values.push_back(round.pass * 1e3);
        into[1].values.push_back(round.undo * 1e3);
        into[2].values.push_back(round.redo * 1e3);
        growth = long(round.left) - strokes;
        right = right && round.restored && growth != 0;
    };
    for (int r = 0; r < rounds; ++r) {
        if (r % 2 == 0) {
            record(big, ours, kBigPage, grown[0]);
            record(small, reference, kSmallPage, grown[1]);
        } else {
            record(small, reference, kSmallPage, grown[1]);
            record(big, ours, kBigPage, grown[0]);
        }
    }
    Bench::Row(pass, ours[0], reference[0], "ms");
    Bench::Row(undone, ours[1], reference[1], "ms");
    Bench::Row(redone, ours[2], reference[2], "ms");
    Bench::Verify(right && grown[0] == grown[1],
                  "the pass cuts the strokes alike on both pages, and undo and redo give each page back");
    return Bench::Finish();
}
