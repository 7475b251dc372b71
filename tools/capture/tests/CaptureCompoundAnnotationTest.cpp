/*
 * Exercises capture::CCompoundAnnotation laid over CoAnnotationCollection: which child answers for
 * a point, how bounds and resizes carry over to the children, and whether the composite's own
 * button or a child's one answers. The children are fakes with a preset answer that record the
 * points they are asked at, so a result can be traced to one child. Children are added bottom
 * first, and tests that depend on the composite's rectangle call RecalculateBoundingRect after the
 * last child is in. Where a test needs protected state, such as mirroring or a link, CTestGroup
 * opens it up.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AnnotationTestSupport.h"
#include "Annotationcollection.h"
#include "CaptureCompoundAnnotation.h"

namespace {

using Group = capture::CCompoundAnnotation<CoAnnotationCollection>;

// A child that answers one code and notes where it was asked.
class CAnsweringChild : public CFakeAnnotation
{
public:
    // The type matters to the composite's bounds: shapes widen them by a stroke margin, raster
    // images do not. Tests that want exact rectangles therefore pass ANNOTATION_RASTERIMAGE.
    CAnsweringChild(capture::HITTEST code, ANNOTATION_TYPE type = ANNOTATION_SHAPE)
        : CFakeAnnotation(nullptr, type), answer(code)
    {
    }
    ::HITTEST HitTestAnnotationAgainstPoint(PointF point, float, unsigned long long, CAtlString& text) override
    {
        asked.push_back(point);
        // This text marks the answer as a child's, which lets the button tests tell it from the
        // composite's own link text.
        text = L"child";
        // The preset is a capture::HITTEST, a plain number that cases can write as 2 or 0x80,
        // while the override has to return the main program's ::HITTEST.
        return ::HITTEST(answer);
    }
    capture::HITTEST answer;
    std::vector<PointF> asked;
};

CComPtr<Group> NewGroup()
{
    CComPtr<Group> group;
    group.Attach(new Group(nullptr));
    return group;
}

// Adds a child on top of those already there. The returned pointer is not counted: held gives up
// its reference on return, so the child lives as long as the group keeps it.
CAnsweringChild* Add(Group* group, capture::HITTEST code, RectF rect = RectF(0, 0, 10, 10),
                     ANNOTATION_TYPE type = ANNOTATION_SHAPE)
{
    auto* child = new CAnsweringChild(code, type);
    CComPtr<IAnnotation4Base> held;
    held.Attach(child);
    // The call takes edges, not a size: RectF(50, 50, 50, 50) becomes left 50, top 50, right 100,
    // bottom 100.
    child->put_RawPosition(rect.X, rect.Y, rect.X + rect.Width, rect.Y + rect.Height, false);
    // Index -1 appends, and later children lie above earlier ones, so the order of the Add calls
    // is the stacking order from the bottom up.
    group->InsertAnnotation(held, -1);
    return child;
}

void ExpectRect(const RectF& expected, IAnnotation4Base* object)
{
    RectF r;
    object->get_RawPosition(&r);
    EXPECT_FLOAT_EQ(expected.X, r.X);
    EXPECT_FLOAT_EQ(expected.Y, r.Y);
    EXPECT_FLOAT_EQ(expected.Width, r.Width);
    EXPECT_FLOAT_EQ(expected.Height, r.Height);
}

} // namespace

TEST(CaptureCompoundTest, TheChildUnderAPoint)
{
    struct Case {
        const char* what;
        // In the rows 1 is a miss, 2 a body, 8 an inside, 0x10 a handle and 0x80 a link button. An
        // inside counts only when flag 8 is passed, and then as second choice: for {2, 8} the
        // lower child's body is found, although the inside lies above it.
        std::vector<capture::HITTEST> answers; // bottom first
        DWORD flags;
        capture::HITTEST code;
        int found; // index, -1 for none
    } cases[] = {
        {"no children", {}, 0, capture::HITTEST_NOTHING, -1},
        {"the top-most of two bodies", {2, 2}, 0, capture::HITTEST_BODY, 1},
        {"a link button ends the search", {2, 0x80}, 0, capture::HITTEST_LINK, 1},
        {"a body under a miss", {2, 1}, 0, capture::HITTEST_BODY, 0},
        {"two insides with flag 8: the lower one", {8, 8}, 8, capture::HITTEST_INSIDE, 0},
        {"two insides without flag 8", {8, 8}, 0, capture::HITTEST_NOTHING, -1},
        {"a body wins over an inside above it", {2, 8}, 8, capture::HITTEST_BODY, 0},
        {"a handle answer goes on", {0x10}, 0, capture::HITTEST_NOTHING, -1},
    };
    for (const Case& c : cases) {
        CComPtr<Group> group = NewGroup();
        std::vector<CAnsweringChild*> children;
        for (capture::HITTEST answer : c.answers)
            children.push_back(Add(group, answer));
        capture::HITTEST code = 0;
        // Declared inside the loop because CComPtr's address operator expects an empty pointer;
        // one kept from the case before would still hold its child.
        CComPtr<IAnnotation4Base> child;
        CAtlString text;
        EXPECT_EQ(S_OK, group->GetSubAnnotationByPoint(PointF(5, 5), 1.0f, c.flags, &code, &child, text)) << c.what;
        EXPECT_EQ(c.code, code) << c.what;
        if (c.found < 0) {
            EXPECT_FALSE(child) << c.what;
        } else {
            // The branch above has dealt with -1, so the conversion to size_t cannot wrap around.
            EXPECT_EQ(static_cast<IAnnotation4Base*>(children[size_t(c.found)]), child.p) << c.what;
        }
    }
}

TEST(CaptureCompoundTest, ChildrenAreAskedAtWholeNumberPoints)
{
    // Fractions are dropped towards zero, not rounded down: -1.9 becomes -1 and -0.5 becomes 0,
    // where rounding down would give -2 and -1.
    struct Case {
        PointF point, asked;
    } cases[] = {{PointF(10.7f, 3.2f), PointF(10, 3)}, {PointF(-0.5f, -1.9f), PointF(0, -1)}};
    for (const Case& c : cases) {
        CComPtr<Group> group = NewGroup();
        CAnsweringChild* child = Add(group, capture::HITTEST_NOTHING);
        capture::HITTEST code = 0;
        CComPtr<IAnnotation4Base> found;
        group->GetSubAnnotationByPoint(c.point, 1.0f, 0, &code, &found);
        // Stops the test unless the child was asked exactly once, so that asked[0] exists for the
        // checks below.
        ASSERT_EQ(1u, child->asked.size());
        EXPECT_FLOAT_EQ(c.asked.X, child->asked[0].X);
        EXPECT_FLOAT_EQ(c.asked.Y, child->asked[0].Y);
    }
}

TEST(CaptureCompoundTest, AKindIsFoundInsideANestedGroup)
{
    CComPtr<Group> outer = NewGroup();
    Add(outer, capture::HITTEST_BODY, RectF(0, 0, 10, 10), ANNOTATION_SHAPE);
    CComPtr<Group> inner = NewGroup();
    CAnsweringChild* text = Add(inner, capture::HITTEST_BODY, RectF(0, 0, 10, 10), ANNOTATION_TEXT);
    // The inner group gets its rectangle from the text before it goes into the outer one, as the
    // search meets it there as a single child.
    inner->RecalculateBoundingRect();
    outer->InsertAnnotation(static_cast<CoAnnotationCollection*>(inner.p), -1);
    PointF point(4, 4);
    capture::HITTEST code = 0;
    // This overload takes a kind and returns the object found. The answer is the text itself, not
    // the inner group that holds it, and the shape in the outer group does not count although it
    // answers as a body.
    CComPtr<IAnnotation4Base> found = outer->GetSubAnnotationByPoint(point, 1.0f, 0, &code, ANNOTATION_TEXT);
    EXPECT_EQ(static_cast<IAnnotation4Base*>(text), found.p);
    EXPECT_EQ(capture::HITTEST_BODY, code);
    // No child of the kind: empty, the code as it was.
    code = 77;
    EXPECT_FALSE(outer->GetSubAnnotationByPoint(point, 1.0f, 0, &code, ANNOTATION_TABLE));
    EXPECT_EQ(77u, code);
}

TEST(CaptureCompoundTest, BoundsAndResizingFollowTheChildren)
{
    CComPtr<Group> empty = NewGroup();
    empty->RecalculateBoundingRect();
    ExpectRect(RectF(0, 0, 0, 0), static_cast<CoAnnotationCollection*>(empty.p));

    // Unrotated children widen the bounds by half the stroke inflation.
    CComPtr<Group> group = NewGroup();
    Add(group, capture::HITTEST_NOTHING, RectF(0, 0, 10, 10));
    CAnsweringChild* child = Add(group, capture::HITTEST_NOTHING, RectF(50, 50, 50, 50));
    group->RecalculateBoundingRect();
    // The children cover 0 to 100 both ways. Half the inflation is added on each side, so the left
    // edge moves to -half and the width grows to 100 + 2 * half.
    const float half = group->GetLineThicknessInflation() / 2;
    ExpectRect(RectF(-half, -half, 100 + 2 * half, 100 + 2 * half), static_cast<CoAnnotationCollection*>(group.p));

    // Pictures have no strokes to reach beyond their rectangles.
    group = NewGroup();
    Add(group, capture::HITTEST_NOTHING, RectF(0, 0, 10, 10), ANNOTATION_RASTERIMAGE);
    // The first group and its children went away when group was given a new one, so child has to
    // be pointed at the new picture before it is used again.
    child = Add(group, capture::HITTEST_NOTHING, RectF(50, 50, 50, 50), ANNOTATION_RASTERIMAGE);
    group->RecalculateBoundingRect();
    ExpectRect(RectF(0, 0, 100, 100), static_cast<CoAnnotationCollection*>(group.p));

    // From 100 by 100 to 200 by 50 the factors are 2 across and 0.5 down, so the child at (50, 50)
    // with size 50 by 50 moves to (100, 25) and becomes 100 by 25.
    EXPECT_EQ(S_OK, group->put_RawPosition(0, 0, 200, 50));
    ExpectRect(RectF(100, 25, 100, 25), child);
    ExpectRect(RectF(0, 0, 200, 50), static_cast<CoAnnotationCollection*>(group.p));
}

// With an old width of 0 there is no factor to scale by. The child then takes the new left edge,
// 40, and keeps its width of 0, although the composite is asked to reach from 40 to 80.
TEST(CaptureCompoundTest, AZeroWidthCompositeGivesItsChildrenTheNewLeftEdge)
{
    CComPtr<Group> group = NewGroup();
    CAnsweringChild* child = Add(group, capture::HITTEST_NOTHING, RectF(5, 0, 0, 10), ANNOTATION_RASTERIMAGE);
    group->RecalculateBoundingRect();
    group->put_RawPosition(40, 0, 80, 10);
    RectF moved;
    child->get_RawPosition(&moved);
    EXPECT_FLOAT_EQ(40.0f, moved.X);
    EXPECT_FLOAT_EQ(0.0f, moved.Width);
}

namespace {

// Gives the tests a way to the protected flip flag, link fields and button square without going
// through property writes.
class CTestGroup : public Group
{
public:
    CTestGroup() : Group(nullptr) {}
    void FlipAcross() { m_bFlipHorizontal = true; }
    void CornerLink(const wchar_t* link)
    {
        m_strLink = link;
        m_linkLaunch = 0;
    }
    // Uses the same 1.0f that AskButton passes, so the square and the hit test agree on where the
    // button lies.
    RectF Square() { return ButtonSquare(1.0f); }
};

CComPtr<CTestGroup> NewTestGroup()
{
    CComPtr<CTestGroup> group;
    group.Attach(new CTestGroup());
    return group;
}

enum Button { Link, Sound, LearningObject };

// Sets all flag bits, so a button that does not answer is not being held back by a missing flag.
capture::HITTEST AskButton(CTestGroup* group, Button button, PointF point, CAtlString& text)
{
    const DWORD all = 0xFFFFFFFFu;
    switch (button) {
    case Link:
        return group->HitTestShortcutButton(all, point, 1.0f, text);
    case Sound:
        return group->HitTestSoundButton(all, point, 1.0f, text);
    default:
        return group->HitTestLearningObjectButton(all, point, 1.0f, text);
    }
}

} // namespace

TEST(CaptureCompoundTest, AButtonOfAChildUnderThePoint)
{
    struct Case {
        const char* what;
        // Only the code of the button asked for counts, and other answers do not stop the search.
        // For {0x80, 2} and Link the body on top is passed over and the link below it is found,
        // while 0x100, a sound button, gives Link nothing.
        std::vector<capture::HITTEST> answers; // bottom first
        Button button;
        capture::HITTEST code;
    } cases[] = {
        {"a child's link button", {0x80}, Link, capture::HITTEST_LINK},
        {"a body above it does not end the search", {0x80, 2}, Link, capture::HITTEST_LINK},
        {"another button is not this one", {0x100}, Link, capture::HITTEST_NOTHING},
        {"a child's sound button", {2, 0x100}, Sound, capture::HITTEST_SOUND},
        {"a child's learning-object button", {0x8000, 1}, LearningObject, capture::HITTEST_LEARNING_OBJECT},
        {"a body alone", {2}, LearningObject, capture::HITTEST_NOTHING},
        {"no children", {}, Sound, capture::HITTEST_NOTHING},
    };
    for (const Case& c : cases) {
        CComPtr<CTestGroup> group = NewTestGroup();
        for (capture::HITTEST answer : c.answers)
            Add(group, answer, RectF(0, 0, 100, 100));
        group->RecalculateBoundingRect();
        CAtlString text;
        EXPECT_EQ(c.code, AskButton(group, c.button, PointF(40, 40), text)) << c.what;
        if (c.code != capture::HITTEST_NOTHING) {
            // The composite has no link or sound of its own here, so the text has to come through
            // from the child that answered.
            EXPECT_EQ(CAtlString(L"child"), text) << c.what;
        }
    }
}

TEST(CaptureCompoundTest, TheCompositesOwnButtonComesFirst)
{
    CComPtr<CTestGroup> group = NewTestGroup();
    // The child would answer with a link at any point, so the code alone cannot show who replied.
    // The text and the child's empty list of points do.
    CAnsweringChild* child = Add(group, capture::HITTEST_LINK, RectF(0, 0, 100, 100), ANNOTATION_RASTERIMAGE);
    group->RecalculateBoundingRect();
    group->CornerLink(L"http://own.invalid/");
    const RectF square = group->Square();
    CAtlString text;
    EXPECT_EQ(capture::HITTEST_LINK,
              AskButton(group, Link, PointF(square.X + 2, square.Y + square.Height - 2), text));
    EXPECT_EQ(CAtlString(L"http://own.invalid/"), text);
    EXPECT_TRUE(child->asked.empty());
}

TEST(CaptureCompoundTest, AMirroredCompositeAsksItsChildrenAtTheMirroredPoint)
{
    CComPtr<CTestGroup> group = NewTestGroup();
    CAnsweringChild* child = Add(group, capture::HITTEST_SOUND, RectF(0, 0, 100, 100), ANNOTATION_RASTERIMAGE);
    group->RecalculateBoundingRect();
    group->FlipAcross();
    CAtlString text;
    EXPECT_EQ(capture::HITTEST_SOUND, AskButton(group, Sound, PointF(10.5f, 20), text));
    ASSERT_EQ(1u, child->asked.size());
    // Mirrored about the centre (x 50) to 89.5, the fraction then dropped.
    EXPECT_FLOAT_EQ(89.0f, child->asked[0].X);
    // Only the horizontal flip is set, so the y value goes through unmirrored.
    EXPECT_FLOAT_EQ(20.0f, child->asked[0].Y);
}

TEST(CaptureCompoundTest, DraggingTheResizeHandleScalesTheChildren)
{
    CComPtr<Group> group = NewGroup();
    Add(group, capture::HITTEST_NOTHING, RectF(0, 0, 10, 10), ANNOTATION_RASTERIMAGE);
    CAnsweringChild* child = Add(group, capture::HITTEST_NOTHING, RectF(50, 50, 50, 50), ANNOTATION_RASTERIMAGE);
    group->RecalculateBoundingRect();
    float distance = 0;
    EXPECT_EQ(S_OK, group->PositionHandle(capture::HITTEST_RESIZE, 1.0f, 200, 60, false, &distance));
    RectF now;
    static_cast<CoAnnotationCollection*>(group.p)->get_RawPosition(&now);
    // These bounds prove that the composite really changed from 100 by 100. Without them the check
    // below would also pass for a drag that did nothing, since the child lay in the far quarter
    // from the start.
    ASSERT_GT(now.Width, 150.0f);
    ASSERT_LT(now.Height, 80.0f);
    // The child keeps its place in the composite: from the middle to the
    // far corner.
    ExpectRect(RectF(now.X + now.Width / 2, now.Y + now.Height / 2, now.Width / 2, now.Height / 2), child);

    // Other handles are the object base's: the rotate handle turns the
    // composite and leaves the children where they are.
    EXPECT_EQ(S_OK, group->PositionHandle(capture::HITTEST_ROTATE, 1.0f, int(now.X + now.Width + 100),
                                          int(now.Y + now.Height / 2), false, &distance));
    EXPECT_NE(0.0f, static_cast<CoAnnotationCollection*>(group.p)->get_Rotation());
    // The rectangle in now was read before the turn, so this compares the child with where it lay
    // before the rotation.
    ExpectRect(RectF(now.X + now.Width / 2, now.Y + now.Height / 2, now.Width / 2, now.Height / 2), child);
}

TEST(CaptureCompoundTest, AResizeOfACompositeWithoutHeightIsRefused)
{
    CComPtr<Group> group = NewGroup();
    CAnsweringChild* child = Add(group, capture::HITTEST_NOTHING, RectF(0, 20, 100, 0), ANNOTATION_RASTERIMAGE);
    group->RecalculateBoundingRect();
    float distance = 0;
    // The refusal does not show in the result, which is still S_OK. A caller can tell it only from
    // the unchanged rectangles.
    EXPECT_EQ(S_OK, group->PositionHandle(capture::HITTEST_RESIZE, 1.0f, 300, 300, false, &distance));
    ExpectRect(RectF(0, 20, 100, 0), static_cast<CoAnnotationCollection*>(group.p));
    ExpectRect(RectF(0, 20, 100, 0), child);
}
