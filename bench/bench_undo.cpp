// Whole-page steps and their undo and redo through the document library, on
// a page of 90,000 five-point strokes with a ruler on it, against a page of
// 10 strokes and the ruler: Clear Ink (which takes every stroke off, so its
// figures are per stroke), and "bring to front" of one stroke and a group
// of two, each with its undo and redo. Undo and redo should cost what the
// step touched: Clear Ink's the same per stroke on both pages, the others
// no walk of the page for each object they put back.
#include "BenchHarness.h"
#include "LibraryProcess.h"
#include "SquiggleStrokes.h"

#include <algorithm>
#include <functional>
#include <string>

#include "AutoUndoCommand.h"
#include "FoliosetDocument.h"
#include "INotePageModel.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "NotePageController.h"
#include "NotePageModel.h"
#include "UndoRedoManager.h"

namespace {

const int kBigPage = 90000;
const int kSmallPage = 10;
const tagUNDOREDOTYPE kOrderUndo = tagUNDOREDOTYPE(24);
const tagUNDOREDOTYPE kGroupUndo = tagUNDOREDOTYPE(27);

struct Lesson {
    boost::shared_ptr<CFoliosetDocument> document;
    boost::shared_ptr<INotePageModel> model;
    CNotePageController* controller = nullptr;
    int strokes = 0;
    // The page as it was made, bottom first, the ruler on top.
    CAtlArray<ANNOTATION_ID> untouched;
};

bool Make(Bench::LibraryProcess& process, int strokes, Lesson& lesson)
{
    lesson.strokes = strokes;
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
        if (!stroke || FAILED(lesson.model->AddToForeground(lesson.model->AddToMasterList(stroke, true),
                                                            CNotePageModel::kAtToolBoundary)))
            return false;
    }
    CComPtr<IAnnotation4Base> ruler = CreateAnnotationObject(ANNOTATION_RULER, manager);
    if (!ruler ||
        FAILED(lesson.model->AddToForeground(lesson.model->AddToMasterList(ruler, true), CNotePageModel::kOnTop)))
        return false;
    lesson.model->GetAnnotationIDArray(lesson.untouched);
    return lesson.untouched.GetCount() == size_t(strokes) + 1;
}

bool Same(const CAtlArray<ANNOTATION_ID>& a, const CAtlArray<ANNOTATION_ID>& b)
{
    return a.GetCount() == b.GetCount() && std::equal(a.GetData(), a.GetData() + a.GetCount(), b.GetData());
}

// The page reads as it was made, the ruler alone above the tool boundary.
bool Untouched(Lesson& lesson)
{
    CAtlArray<ANNOTATION_ID> now;
    lesson.model->GetAnnotationIDArray(now);
    CNotePageModel* model = dynamic_cast<CNotePageModel*>(lesson.model.get());
    if (!model || !Same(now, lesson.untouched))
        return false;
    // Taken off and put back, the ruler would go on top again: it stands
    // above the boundary.
    CAtlArray<ANNOTATION_ID> ruler;
    ruler.Add(now[now.GetCount() - 1]);
    return model->PlacesToComeBackTo(ruler).front() == CNotePageModel::kOnTop;
}

// One step, then its undo and its redo, each timed; the step undone again
// afterwards, untimed, so that the next round finds the page as it was.
struct Round {
    double step = 0, undo = 0, redo = 0;
    bool right = false;
};

Round Run(Lesson& lesson, const std::function<void()>& step, const std::function<bool()>& done)
{
    CUndoRedoManager& undo = *lesson.document->GetUndoRedoManager();
    Round round;
    round.step = Bench::Seconds(step);
    bool right = done();
    round.undo = Bench::Seconds([&] { undo.Undo(); });
    right = right && Untouched(lesson);
    round.redo = Bench::Seconds([&] { undo.Redo(); });
    right = right && done();
    undo.Undo();
    round.right = right && Untouched(lesson) && undo.CanRedo();
    undo.EmptyUndoRedoHistory(0);
    return round;
}

Round ClearInk(Lesson& lesson)
{
    return Run(
        lesson, [&] { lesson.controller->ClearInk(); },
        [&] { return lesson.model->GetForegroundAnnotationCount() == 1; });
}

// The page's bottom stroke brought to the front, under the ruler.
Round BringToFront(Lesson& lesson)
{
    const ANNOTATION_ID bottom = lesson.untouched[0];
    return Run(
        lesson,
        [&] {
            CAutoUndoCommand command(lesson.document.get(), kOrderUndo, POINTER_ID(-1), 0);
            CAtlArray<ANNOTATION_ID> ids;
            ids.Add(bottom);
            lesson.controller->DoMoveToFront(ids);
        },
        [&] {
            const int count = int(lesson.model->GetForegroundAnnotationCount());
            return lesson.model->GetForegroundAnnotationIndex(bottom) == count - 2;
        });
}

// The two bottom strokes grouped.
Round Group(Lesson& lesson)
{
    return Run(
        lesson,
        [&] {
            CAutoUndoCommand command(lesson.document.get(), kGroupUndo, POINTER_ID(-1), 0);
            CAtlArray<ANNOTATION_ID> ids, left;
            ids.Add(lesson.untouched[0]);
            ids.Add(lesson.untouched[1]);
            ANNOTATION_ID group = -1;
            static_cast<void>(lesson.controller->DoGroup(ids, left, POINTER_ID(-1), group));
        },
        [&] { return int(lesson.model->GetForegroundAnnotationCount()) == lesson.strokes; });
}

struct Timings {
    Bench::Samples step, undo, redo;
};

void Record(const Round& round, Timings& into, double scale)
{
    into.step.values.push_back(round.step * scale);
    into.undo.values.push_back(round.undo * scale);
    into.redo.values.push_back(round.redo * scale);
}

std::string Seconds(const Bench::Samples& ms)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3g s", ms.Median() / 1e3);
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = Bench::Rounds(argc, argv, 5);
    const QString scratch = QString::fromLocal8Bit(argc > 2 ? argv[2] : "/tmp") + "/undo";
    Bench::LibraryProcess process(argc, argv, scratch);
    Lesson big, small;
    if (!Make(process, kBigPage, big) || !Make(process, kSmallPage, small)) {
        Bench::Verify(false, "the document library makes the two pages");
        return Bench::Finish();
    }
    const struct Step {
        // The step, and its figures' row.
        const char* what;
        const char* name;
        Round (*run)(Lesson&);
        // Clear Ink takes every stroke: its figures are per stroke (us).
        bool perStroke;
    } steps[] = {
        {"Clear Ink", "Clear Ink of 90,000 strokes, per stroke, against a page of 10", ClearInk, true},
        {"bring to front", "bring to front of one of 90,000 strokes, against a page of 10", BringToFront, false},
        {"a group", "group of two of 90,000 strokes, against a page of 10", Group, false},
    };
    for (const Step& step : steps) {
        const std::string name = step.name;
        if (!Bench::Selected(name))
            continue;
        Timings ours, reference;
        bool right = true;
        const auto scale = [&](const Lesson& lesson) {
            return step.perStroke ? 1e6 / lesson.strokes : 1e3;
        };
        for (int r = 0; r < rounds; ++r) {
            Lesson* order[2] = {&big, &small};
            if (r % 2 == 1)
                std::swap(order[0], order[1]);
            for (Lesson* lesson : order) {
                const Round round = step.run(*lesson);
                right = right && round.right;
                Record(round, lesson == &big ? ours : reference, scale(*lesson));
            }
        }
        const char* unit = step.perStroke ? "us" : "ms";
        const std::string what = step.what;
        const std::string per = std::string(step.perStroke ? ", per stroke" : "") + ", against the page of 10";
        const std::string undoRow = "undo of " + what + per;
        const std::string redoRow = "redo of " + what + per;
        Bench::Goal(name, step.perStroke ? "< 2x per stroke" : "< 100 ms");
        Bench::Goal(undoRow, step.perStroke ? "< 2x per stroke" : "< 100 ms");
        Bench::Goal(redoRow, step.perStroke ? "< 2x per stroke" : "< 100 ms");
        Bench::Row(name, ours.step, reference.step, unit);
        Bench::Row(undoRow, ours.undo, reference.undo, unit);
        Bench::Row(redoRow, ours.redo, reference.redo, unit);
        if (step.perStroke) {
            const auto whole = [](const Bench::Samples& perStroke) {
                Bench::Samples ms;
                for (double us : perStroke.values)
                    ms.values.push_back(us * kBigPage / 1e3);
                return Seconds(ms);
            };
            Bench::Note("Clear Ink on the 90,000-stroke page, whole (median): " + whole(ours.step) + ", its undo " +
                        whole(ours.undo) + ", its redo " + whole(ours.redo));
        }
        Bench::Verify(right, what + ": the step, its undo and its redo give each page back as it was, the ruler "
                                    "above the tool boundary");
    }
    return Bench::Finish();
}
