// The paint index follows writing into a group object by object: a stroke
// joining the group, the group taking its first stroke's place and its
// renewal leave the index answering what a fresh measuring answers, without
// every object of the page measured again.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ForegroundPaintTestSupport.h"

namespace {

typedef ForegroundPaintTest PaintIndexTest;

// What a fresh measuring of the page answers for the area.
std::vector<unsigned> FreshAnswer(INotePageModel& model, const RectF& area)
{
    CForegroundPaintIndex fresh;
    std::vector<unsigned> indexes;
    fresh.ObjectsIn(model, 1.0f, area, indexes);
    return indexes;
}

} // namespace

TEST_F(PaintIndexTest, WritingIntoOneGroupPastItsRenewalsLeavesThePageMeasuredOnce)
{
    for (int i = 0; i < 40; ++i)
        Add(Ink(10.0f + 40.0f * float(i % 10), 120.0f + 20.0f * float(i / 10)));
    CForegroundPaintIndex index;
    const RectF everything(0, 0, 440, 240);
    std::vector<unsigned> indexes;
    index.ObjectsIn(*model, 1.0f, everything, indexes);
    repaints.clear();
    // Three lines of ten, each stroke near the last: one group, renewed at
    // its tenth, twentieth and thirtieth strokes.
    for (int i = 0; i < 30; ++i) {
        Now() += 300;
        const ANNOTATION_ID id =
            controller->AddToMasterList(Ink(10.0f + 30.0f * float(i % 10), 10.0f + 14.0f * float(i / 10), 24.0f), true);
        ASSERT_EQ(controller->AddGroupableWritingToPage(id, POINTER_ID(0)), S_OK);
        for (const CRect& asked : repaints)
            index.NoteRefresh(*model, asked);
        repaints.clear();
        const std::string when = "after stroke " + std::to_string(i + 1);
        for (const RectF& area : {everything, RectF(20, 10, 60, 30), RectF(250, 30, 50, 20)}) {
            index.ObjectsIn(*model, 1.0f, area, indexes);
            EXPECT_EQ(indexes, FreshAnswer(*model, area)) << when;
        }
        index.NotePainted();
    }
    ASSERT_EQ(model->GetForegroundAnnotationCount(), 41u) << "the strokes written are one group";
    EXPECT_EQ(index.Measures(), 1u);
}

// Taken off the top, an object leaves nothing of itself in the index; one
// taken off from beneath others has the page measured again.
TEST_F(PaintIndexTest, AnObjectTakenOffIsNoLongerAnswered)
{
    const struct {
        const char* what;
        bool top;
        unsigned measures;
    } cases[] = {{"the topmost", true, 1u}, {"one beneath others", false, 2u}};
    for (const auto& c : cases) {
        while (model->GetForegroundAnnotationCount() > 0)
            controller->RemoveFromForeground(IdOf(model->GetForegroundAnnotationByIndex(0)), -1);
        std::vector<ANNOTATION_ID> ids;
        for (int i = 0; i < 6; ++i)
            ids.push_back(Add(Ink(20.0f + 10.0f * float(i), 40.0f)));
        CForegroundPaintIndex index;
        const RectF area(0, 0, 200, 100);
        std::vector<unsigned> indexes;
        index.ObjectsIn(*model, 1.0f, area, indexes);
        ASSERT_EQ(indexes.size(), 6u) << c.what;
        repaints.clear();
        controller->RemoveFromForeground(c.top ? ids.back() : ids[2], -1);
        for (const CRect& asked : repaints)
            index.NoteRefresh(*model, asked);
        index.ObjectsIn(*model, 1.0f, area, indexes);
        EXPECT_EQ(indexes, FreshAnswer(*model, area)) << c.what;
        EXPECT_EQ(index.Measures(), c.measures) << c.what;
    }
}
