/*
 * Drives the view's shape and table recognition on strokes placed on a page and checks what
 * becomes of the objects, the selection and the undo count. A test builds pen strokes, places them
 * through the fixture, selects them by id and then calls one slot, which works on that selection.
 * For tables a scripted recogniser must sit in the services before the slot is called: its table
 * is the answer prepared for the view, and its line list shows afterwards what the view fed to it.
 * With no recogniser the selection is expected to stay, while a recogniser that finds no table
 * still leaves it empty.
 */
#include "WhiteBoardViewContentSupport.h"

#include "FoliosetNotifier.h"
#include "IAnnotation4List.h"
#include "../../libAnnotation/tests/InkRecognizerTestSupport.h"

namespace {

class WhiteBoardViewRecognitionTest : public ContentViewTest
{
protected:
    // A pen stroke from one point to another in ten steps.
    CComPtr<IAnnotation4Base> penLine(PointF from, PointF to)
    {
        CComPtr<IAnnotation4Base> stroke = CreateAnnotationObject(ANNOTATION_PEN, document->GetTempFileManager());
        CAtlArray<PointF> list;
        // Both ends are included, so ten steps give eleven points: from (100, 100) to (102, 300)
        // the point at i = 5 is (101, 200).
        for (int i = 0; i <= 10; ++i)
            list.Add(PointF(from.X + (to.X - from.X) * float(i) / 10, from.Y + (to.Y - from.Y) * float(i) / 10));
        stroke->InitializeAnnotationFromVectorList(list);
        return stroke;
    }

    // Changes the object handed in and returns the same one, so that a call can be wrapped round
    // penLine() inside place() or InsertAnnotation().
    CComPtr<IAnnotation4Base> coloured(CComPtr<IAnnotation4Base> object, ULONG colour)
    {
        object->PutProperty(CColorProp(1, colour));
        return object;
    }
};

// --- Shapes -------------------------------------------------------------------------------

TEST_F(WhiteBoardViewRecognitionTest, RecognisedStrokeIsReplacedInItsStackingPlaceAndAtLeastFifteenWide)
{
    // The points span 2 units across and 200 down. Only the width falls short of the minimum, so
    // the shape is expected to be widened to 15 while its height stays that of the stroke.
    const ANNOTATION_ID stroke = place(penLine(PointF(100, 100), PointF(102, 300)));
    // A second object above the stroke makes the stacking visible: the shape has to turn up at
    // index 0, with this one still at index 1.
    const ANNOTATION_ID above = placeLine();
    // Read before the recognition, because the stroke has left the foreground afterwards.
    RectF strokeAt = position(stroke);
    select({stroke});

    view->SlotOnShapeRecognition();

    const std::vector<ANNOTATION_ID> after = foreground();
    ASSERT_EQ(2u, after.size());
    EXPECT_EQ(above, after[1]);
    EXPECT_NE(stroke, after[0]);
    // The stroke may stay in the master list as long as it has no place in the foreground. The
    // index is asked for only when the master list still finds the object.
    EXPECT_FALSE(model->FindInMasterList(stroke) && model->GetForegroundAnnotationIndex(stroke) >= 0);
    const RectF shapeAt = position(after[0]);
    EXPECT_FLOAT_EQ(strokeAt.X, shapeAt.X);
    EXPECT_FLOAT_EQ(15.0f, shapeAt.Width);
    EXPECT_FLOAT_EQ(strokeAt.Y, shapeAt.Y);
    EXPECT_FLOAT_EQ(strokeAt.Height, shapeAt.Height);
    EXPECT_TRUE(selected().empty());
}

// A stroke recognised under a ruler gives a shape under it: the next line
// drawn lands between the two.
TEST_F(WhiteBoardViewRecognitionTest, AShapeRecognisedUnderARulerStaysUnderIt)
{
    const ANNOTATION_ID below = placeLine();
    const ANNOTATION_ID stroke = place(penLine(PointF(100, 100), PointF(102, 300)));
    // The ruler goes in with kOnTop and so ends the list: below at 0, the stroke at 1, the ruler
    // at 2. The shape must then appear at index 1.
    const ANNOTATION_ID ruler = controller->AddToMasterList(make(ANNOTATION_RULER, RectF(0, 400, 400, 60)), true);
    ASSERT_EQ(S_OK, controller->AddToForeground(ruler, CNotePageModel::kOnTop, nullptr, POINTER_ID(-1)));
    select({stroke});

    view->SlotOnShapeRecognition();

    const std::vector<ANNOTATION_ID> after = foreground();
    ASSERT_EQ(3u, after.size());
    EXPECT_NE(stroke, after[1]);
    const ANNOTATION_ID next = placeLine();
    EXPECT_EQ(std::vector<ANNOTATION_ID>({below, after[1], next, ruler}), foreground());
}

// The line keeps its id, so it was neither replaced nor removed, yet the selection is emptied. The
// second call relies on that and runs with nothing selected.
TEST_F(WhiteBoardViewRecognitionTest, ObjectsThatAreNoPenInkStayAndTheSelectionEmpties)
{
    const ANNOTATION_ID line = placeLine();
    select({line});
    view->SlotOnShapeRecognition();
    EXPECT_EQ(std::vector<ANNOTATION_ID>({line}), foreground());
    EXPECT_TRUE(selected().empty());

    // Nothing selected: nothing happens.
    view->SlotOnShapeRecognition();
    EXPECT_EQ(std::vector<ANNOTATION_ID>({line}), foreground());
}

// --- Tables ---------------------------------------------------------------------------------

TEST_F(WhiteBoardViewRecognitionTest, WithoutARecogniserTableRecognitionChangesNothing)
{
    const ANNOTATION_ID line = place(penLine(PointF(100, 100), PointF(300, 100)));
    select({line});
    // Taken after the stroke is placed, so that the comparison covers the slot call alone.
    const unsigned undos = undo()->GetUndoCount();
    view->SlotOnTableRecognition();
    EXPECT_EQ(std::vector<ANNOTATION_ID>({line}), selected());
    EXPECT_EQ(undos, undo()->GetUndoCount());
}

TEST_F(WhiteBoardViewRecognitionTest, LinesAndGroupMembersFeedTheRecogniserAndTheTableTakesTheirStyle)
{
    services->recognizer.reset(new CScriptedRecognizer());
    // The recogniser hands this object out as the table it found, so the test can later read from
    // it the colour the view gave it.
    services->recognizer->table = make(ANNOTATION_TABLE, RectF(100, 100, 200, 200));
    ASSERT_TRUE(services->recognizer->table);

    // The first line in selection order gives its colour.
    const ANNOTATION_ID top = place(coloured(penLine(PointF(100, 100), PointF(300, 100)), 0x000000FFu));
    // Each outline colour differs, so a table coloured after the wrong line would show: top is
    // first in the selection and its 0x000000FF is expected, not the 0x00FF0000 here or the
    // 0x0000FF00 inside the group.
    const ANNOTATION_ID bottom = place(coloured(penLine(PointF(100, 300), PointF(300, 300)), 0x00FF0000u));
    CComPtr<IAnnotation4List> group = CreateCollectionObject(document->GetTempFileManager());
    group->InsertAnnotation(coloured(penLine(PointF(100, 100), PointF(100, 300)), 0x0000FF00u), -1);
    group->InsertAnnotation(penLine(PointF(300, 100), PointF(300, 300)), -1);
    // place() takes the base interface, so the group is queried for it. Its two strokes then reach
    // the selection as one object.
    CComPtr<IAnnotation4Base> groupObject = PageObjects::Query<IAnnotation4Base>(group, UUID_IAnnotation4Base);
    const ANNOTATION_ID sides = place(groupObject);
    // A text is no outline.
    const ANNOTATION_ID other = place(make(ANNOTATION_TEXT, RectF(150, 150, 40, 20)));
    select({top, bottom, sides, other});
    std::vector<int> commands;
    // Added after all objects are placed, so the list holds just the commands the slot starts. The
    // expected list of one entry also shows that the whole recognition is a single command.
    document->GetNotifier()->CommandStarting.addEventListener(
        [&](tagUNDOREDOTYPE type) { commands.push_back(int(type)); }, ListenerPriority::Normal);

    view->SlotOnTableRecognition();

    // Top, bottom and the two strokes inside the group make four; the text adds none.
    EXPECT_EQ(4u, services->recognizer->lines.size());
    CColorProp colour(1);
    ASSERT_TRUE(SUCCEEDED(services->recognizer->table->GetProperty(&colour)));
    EXPECT_EQ(0x000000FFu, colour.m_value);
    EXPECT_EQ(std::vector<int>({28}), commands);
    EXPECT_TRUE(selected().empty());
}

TEST_F(WhiteBoardViewRecognitionTest, HandwritingAndGroupMembersThatCannotBeOutlinesAreLeftOut)
{
    // Ink below y 350 reads as a word, other ink as a rule.
    CCannedInkRecognizer reader;
    reader.writingLine = 350;
    reader.words = {CAtlString(L"cow")};
    // The scope is given a pointer to the reader, so the reader is declared first and is destroyed
    // after the scope.
    CInkRecognizerScope scope(&reader);
    services->recognizer.reset(new CScriptedRecognizer());
    services->recognizer->table = make(ANNOTATION_TABLE, RectF(100, 100, 200, 200));

    // A nearly level scribble would pass for a rule, but it reads as a word.
    const ANNOTATION_ID word = place(penLine(PointF(100, 400), PointF(300, 404)));
    const ANNOTATION_ID top = place(penLine(PointF(100, 100), PointF(300, 100)));
    const ANNOTATION_ID bottom = place(penLine(PointF(100, 300), PointF(300, 300)));
    CComPtr<IAnnotation4List> group = CreateCollectionObject(document->GetTempFileManager());
    group->InsertAnnotation(penLine(PointF(100, 100), PointF(100, 300)), -1);
    group->InsertAnnotation(penLine(PointF(300, 100), PointF(300, 300)), -1);
    // A diagonal is no outline of a table.
    group->InsertAnnotation(penLine(PointF(100, 100), PointF(300, 300)), -1);
    const ANNOTATION_ID sides = place(PageObjects::Query<IAnnotation4Base>(group, UUID_IAnnotation4Base));
    // Four ids stand for six strokes: the word, two level rules and three group members. Without
    // the word and the diagonal, four lines are left for the recogniser.
    select({word, top, bottom, sides});

    view->SlotOnTableRecognition();

    // Shows that the ink reader was really asked, so the word was not left out for some reason
    // unrelated to reading.
    EXPECT_GT(reader.sessions, 0);
    EXPECT_EQ(4u, services->recognizer->lines.size());
    EXPECT_TRUE(selected().empty());
}

TEST_F(WhiteBoardViewRecognitionTest, NoTableFoundChangesNoObjectButEmptiesTheSelection)
{
    // No table is set on this recogniser, so it has none to give. The line is still fed to it,
    // which tells this case from the one without a recogniser.
    services->recognizer.reset(new CScriptedRecognizer());
    const ANNOTATION_ID line = place(penLine(PointF(100, 100), PointF(300, 100)));
    select({line});
    const unsigned undos = undo()->GetUndoCount();
    view->SlotOnTableRecognition();
    EXPECT_EQ(1u, services->recognizer->lines.size());
    EXPECT_EQ(std::vector<ANNOTATION_ID>({line}), foreground());
    EXPECT_EQ(undos, undo()->GetUndoCount());
    EXPECT_TRUE(selected().empty());
}

} // namespace
