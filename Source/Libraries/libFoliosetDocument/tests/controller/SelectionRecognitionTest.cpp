// What the recognition commands ask of a selection.
#include <gtest/gtest.h>

#include "NotePageSelection.h"
#include "PageEditingTestSupport.h"

namespace {

class SelectionRecognitionTest : public PageEditingTest
{
protected:
    CNotePageSelection& Selection()
    {
        return *boost::dynamic_pointer_cast<CNotePageSelection>(controller->GetAllUsersPageSelection());
    }
    // This adds to the selection and replaces nothing, so selecting the shape after the ink leaves
    // both selected.
    void Select(ANNOTATION_ID id) { Selection().AddSelection(model->FindInMasterList(id), -1); }
};

// One object that isn't ink is enough to turn recognition off, even with ink selected beside it.
TEST_F(SelectionRecognitionTest, HandwritingRecognitionTakesOnlyUnlockedInk)
{
    // Nothing selected: recognition is offered.
    EXPECT_TRUE(Selection().CanRecognize());
    EXPECT_TRUE(Selection().CanRecognizeMathInk());
    const ANNOTATION_ID ink = Place(RectF(0, 0, 10, 10), ANNOTATION_PEN);
    Select(ink);
    EXPECT_TRUE(Selection().CanRecognize());
    EXPECT_TRUE(Selection().CanRecognizeMathInk());

    const ANNOTATION_ID shape = Place(RectF(20, 0, 10, 10), ANNOTATION_SHAPE);
    Select(shape);
    EXPECT_FALSE(Selection().CanRecognize());
    EXPECT_FALSE(Selection().CanRecognizeMathInk());

    // With the shape removed, the unlocked ink alone would be accepted again, as shown above, so
    // the lock written next is what makes CanRecognize false.
    Selection().RemoveSelection(shape, -1);
    model->FindInMasterList(ink)->PutProperty(CLongProp(5, 30));
    EXPECT_FALSE(Selection().CanRecognize());
}

// RecognizeMathInk still returns S_OK here, so its result doesn't show that anything was
// recognised.
TEST_F(SelectionRecognitionTest, GraphAndMathCommandsStayOff)
{
    Select(Place());
    EXPECT_FALSE(Selection().CanGenerateTable());
    EXPECT_FALSE(Selection().CanGenerateGraph());
    EXPECT_FALSE(Selection().CanDoMathAction(1));
    EXPECT_EQ(Selection().RecognizeMathInk(true), S_OK);
    EXPECT_FALSE(Selection().CanRecognizeTable());
}

} // namespace
