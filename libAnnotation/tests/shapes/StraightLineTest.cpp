/*
 * Drives a straight-line annotation through building, dragging, hit testing, reshaping, saving,
 * loading and drawing. The state checked throughout is a start point, an end point and a code from
 * 1 to 4 for the direction between them; mirroring, turning and dragging move the points, and the
 * code has to follow. LineFrom prepares a line with known points, while NewLine gives a bare one
 * for mouse calls, which come in the order button down, move, button up. Order matters for handles
 * too: the hit test picks the end that a later PositionHandle moves. Drawing is checked through
 * the calls a canvas records.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ShapeTestSupport.h"
#include "annotationstraightline.h"
#include "xmlannotation.h"

namespace {

// Holds one counted reference and releases it when the variable goes out of scope, so the tests
// below never release a line by hand.
typedef CComPtr<CoAnnotationStraightLine> LinePtr;

// Without xml the line starts bare and gets its points from a later call. With xml the caller
// passes result to learn how the load ended, since the return value alone does not carry the error
// code.
LinePtr NewLine(const char* xml = nullptr, HRESULT* result = nullptr)
{
    return MakeObject<CoAnnotationStraightLine>(xml, result);
}

LinePtr LineFrom(PointF start, PointF end)
{
    // The points go in first and the direction code is worked out last, because it is derived from
    // where the end lies relative to the start.
    LinePtr line = NewLine();
    CAtlArray<PointF> points;
    points.Add(start);
    points.Add(end);
    // EXPECT and not ASSERT: a fatal gtest assertion returns without a value, which does not
    // compile in a function that returns a LinePtr.
    EXPECT_EQ(line->InitializeAnnotationFromVectorList(points), S_OK);
    line->CalculateStraightLineEndProperty();
    return line;
}

// The end point a drag from (100, 100) towards the direction gives; the
// direction is measured clockwise from straight up.
PointF DragEnd(float degrees, bool shift, float length = 100.0f)
{
    // Screen y grows downwards, so the cosine is subtracted: 0 degrees gives (100, 0), straight
    // up, and 90 degrees gives (200, 100), to the right. The line itself needs no points, as the
    // fixed point is passed in.
    const float radians = degrees * 3.14159265f / 180.0f;
    LinePtr line = NewLine();
    return line->FindNearestAngleAndReturnPoint(shift, PointF(100.0f, 100.0f),
                                                100.0f + length * std::sin(radians),
                                                100.0f - length * std::cos(radians));
}

} // namespace

TEST(StraightLine, IsRegisteredAsTypeFourAndReadFromLineElements)
{
    // Registration has to come before the XML call, which names no class: the element name alone
    // must lead to the line kind.
    ASSERT_TRUE(CoAnnotationStraightLine::RegisterWithFactory());
    CComPtr<IAnnotation4Base> loaded;
    ASSERT_EQ(CXMLAnnotationHelper::CreateAnnotationFromXMLText(
                  "<line x1=\"10\" y1=\"20\" x2=\"110\" y2=\"20\" stroke-width=\"3\"/>", nullptr, &loaded, false),
              S_OK);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetAnnotationType(), ANNOTATION_STRAIGHTLINE);
    // The width is 110 - 10 = 100. Equal y values give a height of 0, so the box follows the bare
    // points and is not padded by the stroke.
    ExpectNear(BoxOf(loaded), 10.0f, 20.0f, 100.0f, 0.0f);
    // The factory outlives the test, so the registration made at the top is taken back here and
    // later tests do not find it.
    CAnnotationFactory::UnregisterKind(ANNOTATION_STRAIGHTLINE);
}

// The code can be read as 1, plus 1 if the end is left of the start, plus 2 if it is above. So
// (50, 50) seen from (100, 100) gives 1 + 1 + 2 = 4. Equal coordinates count as right and as down,
// which is why straight left is 2 and straight down is 1. A NaN compares false with everything and
// therefore lands on the right-hand side too.
TEST(StraightLine, EndPropertyFollowsTheDirectionOfTheEndPoint)
{
    const struct {
        PointF end;
        int property;
    } cases[] = {
        {PointF(150, 150), 1}, {PointF(50, 150), 2}, {PointF(150, 50), 3}, {PointF(50, 50), 4},
        {PointF(100, 150), 1}, // straight down
        {PointF(100, 50), 3},  // straight up
        {PointF(50, 100), 2},  // straight left
        {PointF(std::nanf(""), 100), 1},
    };
    for (const auto& c : cases) {
        LinePtr line = LineFrom(PointF(100, 100), c.end);
        // LineFrom has already computed the code once; computing it again must give the same
        // answer, and the next check reads the stored copy through the property.
        EXPECT_EQ(line->CalculateStraightLineEndProperty(), c.property) << c.end.X << "," << c.end.Y;
        EXPECT_EQ(GetLong(line, PROPID_LINEENDPROPERTY), c.property);
    }
}

TEST(StraightLine, ClickStampsALineOfSizeFifteen)
{
    LinePtr line = NewLine();
    // The graphics context is an empty pointer throughout the mouse tests: they look at the
    // resulting geometry, not at drawing.
    line->OnCreateButtonDown(SDGraphicsContextPtr(), 100.0f, 100.0f, 0, 1.0f);
    line->OnCreateButtonUp(SDGraphicsContextPtr(), 100.0f, 100.0f, 1.0f);
    ExpectNear(line->GetPoint(true, false), 100.0f, 100.0f);
    // Down and up at the same spot would leave a line of no length, so the end is placed 15 to the
    // right and 15 below the start.
    ExpectNear(line->GetPoint(false, false), 115.0f, 115.0f);

    // A small quick drag keeps its proportions with the longer side 15.
    LinePtr small = NewLine();
    small->OnCreateButtonDown(SDGraphicsContextPtr(), 100.0f, 100.0f, 0, 1.0f);
    // Left unset because the move call fills it. It must be passed all the same, since a null
    // pointer makes the move fail, as the drag test shows.
    tagRECT invalid;
    small->OnCreateMouseMove(SDGraphicsContextPtr(), 103.0f, 101.0f, 0, 1.0f, &invalid);
    small->OnCreateButtonUp(SDGraphicsContextPtr(), 103.0f, 101.0f, 1.0f);
    // The drag covers 3 by 1. The longer side is brought to 15, a factor of 5, so the shorter one
    // becomes 5 and the end lands on (115, 105).
    ExpectNear(BoxOf(small), 100.0f, 100.0f, 15.0f, 5.0f);
    ExpectNear(small->GetPoint(false, false), 115.0f, 105.0f);
}

TEST(StraightLine, DragMovesTheEndAndReportsTheAreaToRepaint)
{
    LinePtr line = NewLine();
    line->OnCreateButtonDown(SDGraphicsContextPtr(), 100.0f, 100.0f, 0, 1.0f);
    // A missing output rectangle is refused before anything moves. The end is still at (101, 101),
    // the place one unit right and down that button down gave it.
    EXPECT_EQ(line->OnCreateMouseMove(SDGraphicsContextPtr(), 150.0f, 130.0f, 0, 1.0f, nullptr), E_INVALIDARG);
    ExpectNear(line->GetPoint(false, false), 101.0f, 101.0f);

    tagRECT invalid;
    ASSERT_EQ(line->OnCreateMouseMove(SDGraphicsContextPtr(), 150.0f, 130.0f, 0, 1.0f, &invalid), S_OK);
    // The repaint area is the box from (100, 100) to (150, 130) widened by 18 on every side,
    // giving 82, 82, 168 and 148. A smaller margin would fail here even though the points
    // themselves are right.
    EXPECT_EQ(invalid.left, 100 - 18);
    EXPECT_EQ(invalid.top, 100 - 18);
    EXPECT_EQ(invalid.right, 150 + 18);
    EXPECT_EQ(invalid.bottom, 130 + 18);
    ExpectNear(BoxOf(line), 100.0f, 100.0f, 50.0f, 30.0f);
    // The direction code is already up to date during the drag, before the button is released.
    EXPECT_EQ(line->GetEndProperty(), 1);

    // Shift at the last move snaps the release to 45-degree steps.
    line->OnCreateMouseMove(SDGraphicsContextPtr(), 140.0f, 60.0f, 4, 1.0f, &invalid);
    // Button up takes no key state, so the snapping relies on what the last move remembered. The
    // offset (40, -40) is already an exact diagonal, so snapping leaves the point where it is, and
    // at this length the line is not resized to 15 either.
    line->OnCreateButtonUp(SDGraphicsContextPtr(), 140.0f, 60.0f, 1.0f);
    ExpectNear(line->GetPoint(false, false), 140.0f, 60.0f);
    // The end is now right of and above the start, so the code has changed from 1 to 3.
    EXPECT_EQ(line->GetEndProperty(), 3);
}

TEST(StraightLine, FreeEndSnapsToTheAxesAndWithShiftToDiagonals)
{
    const struct {
        float degrees;
        bool shift;
        const char* expect; // "v" vertical, "h" horizontal, "free", "diag"
    } cases[] = {
        {2.0f, false, "v"},    {3.5f, false, "free"},  {359.0f, false, "v"},  {88.5f, false, "h"},
        {92.9f, false, "h"},   {93.5f, false, "free"}, {180.5f, false, "v"},  {269.0f, false, "h"},
        {22.0f, true, "v"},    {23.5f, true, "diag"},  {67.0f, true, "diag"}, {68.5f, true, "h"},
        {200.0f, true, "v"},   {224.0f, true, "diag"},
    };
    for (const auto& c : cases) {
        // Repeats the formula of DragEnd to get the pointer position, so that x and y are what an
        // unsnapped end must equal.
        const float radians = c.degrees * 3.14159265f / 180.0f;
        const float x = 100.0f + 100.0f * std::sin(radians);
        const float y = 100.0f - 100.0f * std::cos(radians);
        PointF end = DragEnd(c.degrees, c.shift);
        // Made a std::string so that the comparisons below look at the text and not at the
        // addresses of the literals.
        const std::string kind = c.expect;
        // Snapping to an axis replaces one coordinate with that of the fixed point and keeps the
        // pointer's other one; the length is not preserved.
        if (kind == "v") {
            EXPECT_FLOAT_EQ(end.X, 100.0f) << c.degrees;
            EXPECT_FLOAT_EQ(end.Y, y) << c.degrees;
        } else if (kind == "h") {
            EXPECT_FLOAT_EQ(end.X, x) << c.degrees;
            EXPECT_FLOAT_EQ(end.Y, 100.0f) << c.degrees;
        } else if (kind == "free") {
            EXPECT_FLOAT_EQ(end.X, x) << c.degrees;
            EXPECT_FLOAT_EQ(end.Y, y) << c.degrees;
        } else {
            // Equal distances across and along, half the sum of both.
            const float h = (std::fabs(x - 100.0f) + std::fabs(y - 100.0f)) / 2.0f;
            // At 23.5 degrees the pointer is about 39.9 across and 91.7 up, so both distances
            // become about 65.8. The tolerance is wider than in the axis cases because the value
            // goes through more rounding.
            EXPECT_NEAR(std::fabs(end.X - 100.0f), h, 1e-3f) << c.degrees;
            EXPECT_NEAR(std::fabs(end.Y - 100.0f), h, 1e-3f) << c.degrees;
            // On the side the pointer is.
            EXPECT_EQ(end.X > 100.0f, x > 100.0f) << c.degrees;
            EXPECT_EQ(end.Y > 100.0f, y > 100.0f) << c.degrees;
        }
    }
    // Zero distance leaves the end on the fixed point.
    LinePtr line = NewLine();
    // With no distance there is no angle to measure, so shift is set here to take the snapping
    // path with nothing to snap.
    ExpectNear(line->FindNearestAngleAndReturnPoint(true, PointF(5, 6), 5.0f, 6.0f), 5.0f, 6.0f);
}

TEST(StraightLine, EndHandlesPickTheEndUnderThePointerUnlessLocked)
{
    LinePtr line = LineFrom(PointF(100, 100), PointF(200, 100));
    // The pointer need not be exactly on the end: 2 units off in both directions still counts.
    // Besides its result, the call records which end was hit, and IsDraggingStart reads that
    // record.
    EXPECT_EQ(line->HitTestResizeHandles(PointF(102, 98), 1.0f, 16).Bits(), 16u);
    EXPECT_TRUE(line->IsDraggingStart());
    EXPECT_EQ(line->HitTestResizeHandles(PointF(197, 103), 1.0f, 16).Bits(), 16u);
    EXPECT_FALSE(line->IsDraggingStart());
    EXPECT_EQ(line->HitTestResizeHandles(PointF(150, 100), 1.0f, 16).Bits(), HITTEST_NOTHING);
    // The mask must ask for handles.
    EXPECT_EQ(line->HitTestResizeHandles(PointF(102, 98), 1.0f, 2).Bits(), HITTEST_NOTHING);

    // In bits, 20 is 16 + 4, 28 adds 8 and 30 adds 2 as well. The line is reused, so each value
    // replaces the one before, and the point tried is one that hit the start handle above.
    for (LONG lock : {20, 28, 30}) {
        line->PutProperty(CLongProp(PROPID_LOCKFLAGS, lock));
        EXPECT_EQ(line->HitTestResizeHandles(PointF(102, 98), 1.0f, 16).Bits(), HITTEST_NOTHING) << lock;
    }

    // A line of no length: the end point is the one taken.
    LinePtr dot = LineFrom(PointF(50, 50), PointF(50, 50));
    // Both handles cover (51, 51) here. Taking the end lets the user pull a line out of a dot in
    // the same way as it was first drawn.
    EXPECT_EQ(dot->HitTestResizeHandles(PointF(51, 51), 1.0f, 16).Bits(), 16u);
    EXPECT_FALSE(dot->IsDraggingStart());
}

TEST(StraightLine, HandleDragMovesOneEndWithSnapping)
{
    LinePtr line = LineFrom(PointF(100, 100), PointF(200, 100));
    // Needed before PositionHandle, which receives only the handle kind 16 and not which end is
    // meant; this hit makes it the start.
    line->HitTestResizeHandles(PointF(100, 100), 1.0f, 16);
    // Begins at a value other than 0 so that the check below proves the call wrote the angle.
    float angle = 5.0f;
    PointF moved;
    ASSERT_EQ(line->PositionHandle(HITTEST(16), 1.0f, 150, 10, false, &angle, &moved), S_OK);
    EXPECT_FLOAT_EQ(angle, 0.0f);
    ExpectNear(moved, 150.0f, 10.0f);
    // Seen from the fixed end (200, 100), the pointer is 50 left and 90 up, about 29 degrees off
    // the vertical. That is too far to snap, so the start goes exactly to (150, 10).
    ExpectNear(line->GetPoint(true, false), 150.0f, 10.0f);
    ExpectNear(BoxOf(line), 150.0f, 10.0f, 50.0f, 90.0f);
    EXPECT_EQ(line->GetEndProperty(), 1);

    // Two degrees off the vertical above the end point snaps to it.
    line->PositionHandle(HITTEST(16), 1.0f, 203, 10, false, nullptr, nullptr);
    // An offset of 3 across and 90 up is about 1.9 degrees, so x is pulled to 200 while y stays
    // 10. The call also shows that both output pointers may be null.
    ExpectNear(line->GetPoint(true, false), 200.0f, 10.0f);

    // The rotation handle changes nothing.
    line->PositionHandle(HITTEST(32), 1.0f, 0, 0, false, nullptr, nullptr);
    // The pointer was at (0, 0), far from the start, so any movement would show up here.
    ExpectNear(line->GetPoint(true, false), 200.0f, 10.0f);
}

TEST(StraightLine, MirroringSwapsThePointsAndTwiceRestoresThem)
{
    LinePtr line = LineFrom(PointF(10, 20), PointF(110, 70));
    ASSERT_EQ(line->PutProperty(CBoolProp(PROPID_FLIPHORIZONTAL, true)), S_OK);
    // The mirror axis is the middle of the box. The box spans 10 to 110 across, so x = 10 becomes
    // 110 and the other way round, while both y values stay.
    ExpectNear(line->GetPoint(true, false), 110.0f, 20.0f);
    ExpectNear(line->GetPoint(false, false), 10.0f, 70.0f);
    EXPECT_EQ(line->GetEndProperty(), 2);
    CBoolProp flag(PROPID_FLIPHORIZONTAL);
    line->GetProperty(&flag);
    EXPECT_TRUE(flag.m_value);

    // The points swap for either value.
    line->PutProperty(CBoolProp(PROPID_FLIPVERTICAL, false));
    // The value put was false, yet y went from 20 to 70. The act of putting the property mirrors;
    // the points carry the result, not the flag.
    ExpectNear(line->GetPoint(true, false), 110.0f, 70.0f);
    EXPECT_EQ(line->GetEndProperty(), 4);
    line->PutProperty(CBoolProp(PROPID_FLIPVERTICAL, true));
    // Second horizontal and second vertical mirroring. Two of the same kind cancel out, so the
    // original points and code 1 come back.
    line->PutProperty(CBoolProp(PROPID_FLIPHORIZONTAL, false));
    ExpectNear(line->GetPoint(true, false), 10.0f, 20.0f);
    ExpectNear(line->GetPoint(false, false), 110.0f, 70.0f);
    EXPECT_EQ(line->GetEndProperty(), 1);

    // A mirrored line keeps its direction when moved and stretched.
    line->PutProperty(CBoolProp(PROPID_FLIPHORIZONTAL, true));
    line->OffsetBoundingRect(5.0f, 5.0f);
    ExpectNear(line->GetPoint(true, false), 115.0f, 25.0f);
    // Stretching to a new box must keep each point in its corner: the start stays at the top right
    // and the end at the bottom left, although the box itself says nothing about direction.
    line->put_RawPosition(0.0f, 0.0f, 200.0f, 100.0f, true);
    ExpectNear(line->GetPoint(true, false), 200.0f, 0.0f);
    ExpectNear(line->GetPoint(false, false), 0.0f, 100.0f);
}

// The reverse of the calculation tested above: here the code is written and the points are moved
// into the matching corners of the unchanged 40 by 30 box. Code 3, for example, puts the start at
// the bottom left and the end at the top right.
TEST(StraightLine, EndPropertyLaysThePointsIntoTheBox)
{
    LinePtr line = LineFrom(PointF(0, 0), PointF(40, 30));
    const struct {
        LONG value;
        PointF start, end;
    } cases[] = {{1, PointF(0, 0), PointF(40, 30)},
                 {2, PointF(40, 0), PointF(0, 30)},
                 {3, PointF(0, 30), PointF(40, 0)},
                 {4, PointF(40, 30), PointF(0, 0)}};
    for (const auto& c : cases) {
        ASSERT_EQ(line->PutProperty(CLongProp(PROPID_LINEENDPROPERTY, c.value)), S_OK);
        ExpectNear(line->GetPoint(true, false), c.start.X, c.start.Y);
        ExpectNear(line->GetPoint(false, false), c.end.X, c.end.Y);
    }
    // A value outside 1 to 4 is answered with E_NOTIMPL. The property still reads 7 afterwards,
    // but the points stay where code 4 put them.
    EXPECT_EQ(line->PutProperty(CLongProp(PROPID_LINEENDPROPERTY, 7)), E_NOTIMPL);
    EXPECT_EQ(GetLong(line, PROPID_LINEENDPROPERTY), 7);
    ExpectNear(line->GetPoint(true, false), 40.0f, 30.0f);
}

TEST(StraightLine, RotationTurnsThePointsAndLeavesNoAngle)
{
    LinePtr line = LineFrom(PointF(0, 50), PointF(100, 50));
    line->put_Rotation(90.0f, nullptr);
    // With a null pivot the turn goes round the middle, here (50, 50). Positive angles run
    // clockwise on screen, so the left end moves to the top.
    ExpectNear(line->GetPoint(true, false), 50.0f, 0.0f);
    ExpectNear(line->GetPoint(false, false), 50.0f, 100.0f);
    // The turn is worked into the points, so no angle remains; keeping one as well would turn the
    // line twice when it is drawn.
    EXPECT_FLOAT_EQ(line->get_Rotation(), 0.0f);
    ExpectNear(BoxOf(line), 50.0f, 0.0f, 0.0f, 100.0f);

    PointF pivot(0.0f, 0.0f);
    line->put_Rotation(-90.0f, &pivot);
    // The start was at (50, 0). A quarter turn anticlockwise about the origin takes it to (0,
    // -50), so a given pivot replaces the middle.
    ExpectNear(line->GetPoint(true, false), 0.0f, -50.0f);
    // The "leave alone" value turns nothing.
    line->put_Rotation(100000000.0f, nullptr);
    ExpectNear(line->GetPoint(true, false), 0.0f, -50.0f);
}

TEST(StraightLine, SavedAsALineElementAndReadBack)
{
    LinePtr line = LineFrom(PointF(10, 20), PointF(110, 20));
    // Windows colour values keep red in the low byte, so 0x000000FF is red and must come out as
    // #ff0000.
    line->PutProperty(CColorProp(PROPID_LINECOLOR, 0x000000FF));
    CAtlStringA text = WriteToString(line, XSAVE_NORMAL);
    CParsedXML xml(text);
    ASSERT_TRUE(xml.ok());
    EXPECT_STREQ(xml.Root()->Value(), "line");
    std::vector<std::string> names = xml.Names();
    // Fatal, because the loop below indexes the first seven names. More attributes may follow;
    // only the order of these seven is fixed.
    ASSERT_GE(names.size(), 7u);
    const char* expected[] = {"x1", "y1", "x2", "y2", "stroke-linecap", "stroke", "stroke-width"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(names[size_t(i)], expected[i]);
    EXPECT_STREQ(xml.Attr("x1"), "10.00");
    EXPECT_STREQ(xml.Attr("x2"), "110.00");
    EXPECT_STREQ(xml.Attr("stroke-linecap"), "round");
    EXPECT_STREQ(xml.Attr("stroke"), "#ff0000");

    // Starts as a failure so that S_OK can only come from the load itself.
    HRESULT hr = E_FAIL;
    LinePtr copy = NewLine(text.GetString(), &hr);
    ASSERT_EQ(hr, S_OK);
    ExpectNear(copy->GetPoint(true, false), 10.0f, 20.0f);
    ExpectNear(copy->GetPoint(false, false), 110.0f, 20.0f);
    EXPECT_EQ(copy->GetEndProperty(), 1);

    line->PutProperty(CLongProp(PROPID_DASHSTYLE, SDDashStyleDot));
    CParsedXML dashed(WriteToString(line, XSAVE_NORMAL));
    // In SVG the cap is applied to every dash, so round caps would lengthen the dots and eat into
    // the gaps; a dotted line is therefore written with flat ends.
    EXPECT_STREQ(dashed.Attr("stroke-linecap"), "butt");
}

TEST(StraightLine, MissingCoordinateFailsTheLoad)
{
    // A coordinate that is absent and one that is present but empty fail with different codes. A
    // missing stroke width is no error.
    const struct {
        const char* xml;
        HRESULT result;
    } cases[] = {{"<line x1=\"1\" y1=\"2\" x2=\"3\" stroke-width=\"3\"/>", E_INVALIDARG},
                 {"<line x1=\"1\" y1=\"\" x2=\"3\" y2=\"4\" stroke-width=\"3\"/>", E_FAIL},
                 {"<line x1=\"1\" y1=\"2\" x2=\"3\" y2=\"4\"/>", S_OK}};
    for (const auto& c : cases) {
        HRESULT hr = S_OK;
        NewLine(c.xml, &hr);
        EXPECT_EQ(hr, c.result) << c.xml;
    }
}

TEST(StraightLine, ArrowsAndIconsGrowTheRepaintArea)
{
    LinePtr plain = LineFrom(PointF(100, 200), PointF(300, 200));
    LinePtr round = LineFrom(PointF(100, 200), PointF(300, 200));
    round->PutProperty(CLongProp(PROPID_LINEENDTYPE, SDLineCapRoundAnchor));
    LinePtr arrow = LineFrom(PointF(100, 200), PointF(300, 200));
    arrow->PutProperty(CLongProp(PROPID_LINEENDTYPE, SDLineCapArrowAnchor));
    LinePtr linked = LineFrom(PointF(100, 200), PointF(300, 200));
    linked->PutProperty(CLongProp(PROPID_LINEENDTYPE, SDLineCapArrowAnchor));
    linked->PutProperty(CStringProp(PROPID_LINK, L"http://example.com"));

    CRect base = plain->get_RedrawRect(false, 1.0f);
    // A circle end takes the base's area but with its wider pen reach.
    CRect circled = round->get_RedrawRect(false, 1.0f);
    EXPECT_LE(circled.left, base.left);
    CRect pointed = arrow->get_RedrawRect(false, 1.0f);
    CRect withLink = linked->get_RedrawRect(false, 1.0f);
    // An arrow grows the box by the stroke width (3); a link by 18.
    EXPECT_EQ(pointed.left - withLink.left, 15);
    EXPECT_EQ(withLink.right - pointed.right, 15);
    EXPECT_EQ(pointed.top - withLink.top, 15);
    EXPECT_EQ(withLink.bottom - pointed.bottom, 15);
    EXPECT_EQ(circled.left - pointed.left, 3);
    // The box is left as it was.
    ExpectNear(BoxOf(linked), 100.0f, 200.0f, 200.0f, 0.0f);
}

TEST(StraightLine, IconsSitOnTheMiddleOfTheLine)
{
    LinePtr line = LineFrom(PointF(100, 100), PointF(200, 100));
    // With neither icon present the context button has the middle of the line, (150, 100), to
    // itself.
    ExpectNear(line->GetContextButtonLocation(2.0f), 150.0f, 100.0f);
    CAtlString out;
    EXPECT_EQ(line->HitTestSoundButton(~0ULL, PointF(150, 100), 1.0f, out).Bits(), HITTEST_NOTHING);

    line->PutProperty(CStringProp(PROPID_SOUND, L"bell.wav"));
    line->PutProperty(CStringProp(PROPID_LINK, L"http://example.com"));
    // At scale 2 the sound icon is a square of 9 centred on the middle: 150 - 4.5 = 145.5. The
    // link icon sits directly to its left, ending at 136.5 + 9 = 145.5, and the context button
    // moves 8 to the right.
    ExpectNear(line->GetSoundLocation(2.0f), 145.5f, 95.5f, 9.0f, 9.0f);
    ExpectNear(line->GetLinkLocation(2.0f), 136.5f, 95.5f, 9.0f, 9.0f);
    ExpectNear(line->GetContextButtonLocation(2.0f), 158.0f, 100.0f);

    EXPECT_EQ(line->HitTestSoundButton(~0ULL, PointF(150, 100), 2.0f, out).Bits(), 256u);
    EXPECT_EQ(Str(out), "bell.wav");
    // Half-open squares: the right edge is outside.
    EXPECT_EQ(line->HitTestSoundButton(~0ULL, PointF(154.5f, 100), 2.0f, out).Bits(), HITTEST_NOTHING);
    // x = 140 lies between 136.5 and 145.5, so only the link icon is under the pointer. The string
    // argument returns the stored target.
    EXPECT_EQ(line->HitTestShortcutButton(~0ULL, PointF(140, 100), 2.0f, out).Bits(), 128u);
    EXPECT_EQ(Str(out), "http://example.com");

    // Launched by the whole object, neither icon is shown or hit.
    line->PutProperty(CLongProp(PROPID_SOUNDLAUNCH, 1));
    line->PutProperty(CLongProp(PROPID_LINKLAUNCH, 1));
    EXPECT_EQ(line->HitTestSoundButton(~0ULL, PointF(150, 100), 2.0f, out).Bits(), HITTEST_NOTHING);
    EXPECT_EQ(line->HitTestShortcutButton(~0ULL, PointF(145, 100), 2.0f, out).Bits(), HITTEST_NOTHING);
    // Hidden icons take up no room, so the context button returns to the middle.
    ExpectNear(line->GetContextButtonLocation(2.0f), 150.0f, 100.0f);
    // A line cannot be disguised.
    EXPECT_EQ(line->HitTestMagicHatButton(PointF(150, 100), 2.0f).Bits(), HITTEST_NOTHING);
}

TEST(StraightLine, BodyHitsABandAtLeastFifteenWide)
{
    LinePtr line = LineFrom(PointF(0, 0), PointF(100, 100));
    // The distance is measured square to the line: (50, 55) is 5 / 1.414, about 3.5 away, within
    // half of 15. (50, 65) is about 10.6 away and misses, until a thickness of 40 widens the reach
    // to 20.
    EXPECT_EQ(line->HitTestBody(PointF(50, 55), 1.0f, 2).Bits(), 2u);
    EXPECT_EQ(line->HitTestBody(PointF(50, 65), 1.0f, 2).Bits(), HITTEST_NOTHING);
    line->PutProperty(CLongProp(PROPID_LINETHICKNESS, 40));
    EXPECT_EQ(line->HitTestBody(PointF(50, 65), 1.0f, 2).Bits(), 2u);
}

TEST(StraightLine, PenReachAndVectorList)
{
    LinePtr line = LineFrom(PointF(10, 10), PointF(60, 30));
    // Half the stroke width of 3. A square end raises the reach to 6, twice the width, and the
    // value is derived, so putting it is refused.
    EXPECT_FLOAT_EQ(GetFloat(line, PROPID_PENINFLATION), 1.5f);
    line->PutProperty(CLongProp(PROPID_LINESTARTTYPE, SDLineCapSquareAnchor));
    EXPECT_FLOAT_EQ(GetFloat(line, PROPID_PENINFLATION), 6.0f);
    EXPECT_EQ(line->PutProperty(CFloatProp(PROPID_PENINFLATION, 2.0f)), E_NOTIMPL);

    CAtlArray<tagPenPointF> points;
    ASSERT_EQ(line->GetAnnotationAsVectorList(false, points, false), S_OK);
    ASSERT_EQ(points.GetCount(), 2u);
    EXPECT_FLOAT_EQ(points[0].x, 10.0f);
    // The flag tells whether a point is joined to the next one, so the last point has it cleared.
    EXPECT_TRUE(points[0].bConnected);
    EXPECT_FLOAT_EQ(points[1].y, 30.0f);
    EXPECT_FALSE(points[1].bConnected);
    EXPECT_EQ(points[1].sReserved, -1);

    CAtlArray<PointF> one;
    one.Add(PointF(1, 1));
    // Two points are the least a line can be built from. The failed call must leave the earlier
    // points in place.
    EXPECT_EQ(line->InitializeAnnotationFromVectorList(one), E_FAIL);
    ExpectNear(line->GetPoint(true, false), 10.0f, 10.0f);
}

TEST(StraightLine, DrawsTheSegmentTheStartMarkAndTheHandles)
{
    LinePtr line = LineFrom(PointF(10, 20), PointF(110, 20));
    line->PutProperty(CColorProp(PROPID_LINECOLOR, 0x0000FF00));
    line->PutProperty(CLongProp(PROPID_TRANSPARENCY, 128));
    line->PutProperty(CBoolProp(PROPID_MARKSTART, true));
    ShapeCanvas canvas;
    ASSERT_EQ(line->DrawAnnotation(canvas.context, RectF(0, 0, 400, 400), true, 1.0f), S_OK);
    std::vector<ShapeCall> lines = canvas.Rec().Of("line");
    ASSERT_EQ(lines.size(), 1u);
    ExpectNear(lines[0].a, 10.0f, 20.0f);
    ExpectNear(lines[0].b, 110.0f, 20.0f);
    // The transparency 128 becomes the alpha byte 0x80 in front of the green line colour.
    EXPECT_EQ(lines[0].color, 0x8000FF00u);
    EXPECT_FLOAT_EQ(lines[0].width, 15.0f);
    std::vector<ShapeCall> dots = canvas.Rec().Of("fillellipse");
    ASSERT_EQ(dots.size(), 1u);
    // The start mark is 8 across and centred on the start: 10 - 4 = 6 and 20 - 4 = 16. Its red is
    // opaque, so the line's transparency does not reach it.
    ExpectNear(dots[0].rect, 6.0f, 16.0f, 8.0f, 8.0f);
    EXPECT_EQ(dots[0].color, 0xFFFF0000u);

    ShapeCanvas handles;
    line->DrawAnnotationSelectionStuff(handles.context, 2.0f, 16, false, Color(0));
    std::vector<ShapeCall> rings = handles.Rec().Of("ellipse");
    ASSERT_EQ(rings.size(), 2u);
    // The second ring belongs to the end point: 110 - 3.5 = 106.5 and 20 - 3.5 = 16.5 at scale 2.
    ExpectNear(rings[1].rect, 106.5f, 16.5f, 7.0f, 7.0f);
    EXPECT_EQ(rings[1].color, 0xFF000000u);
    ShapeCanvas none;
    line->DrawAnnotationSelectionStuff(none.context, 2.0f, 0, false, Color(0));
    EXPECT_TRUE(none.Rec().calls.empty());
    // The context-menu button sits on the middle of the line.
    ShapeCanvas button;
    line->DrawAnnotationSelectionStuff(button.context, 1.0f, 64, false, Color(0));
    EXPECT_FALSE(button.Rec().calls.empty());
    EXPECT_TRUE(button.Rec().Of("ellipse").empty());
    // Starts empty and grows to the smallest rectangle around the painted pixels. The middle of
    // the line, (60, 20), has to fall inside it.
    QRect painted;
    for (int y = 0; y < button.image.height(); ++y)
        for (int x = 0; x < button.image.width(); ++x)
            if (qAlpha(button.image.pixel(x, y)) != 0)
                painted |= QRect(x, y, 1, 1);
    EXPECT_TRUE(painted.contains(QPoint(60, 20))) << painted.x() << "," << painted.y() << " " << painted.width();

    ShapeCanvas glow;
    line->DrawAnnotationHighlight(glow.context, 1.0f);
    std::vector<ShapeCall> passes = glow.Rec().Of("line");
    // The glow is laid down from wide and faint to narrow and stronger: width 10 with alpha 0x1E
    // first, width 4 with alpha 0x46 last.
    ASSERT_EQ(passes.size(), 3u);
    EXPECT_FLOAT_EQ(passes[0].width, 10.0f);
    EXPECT_EQ(passes[0].color, 0x1E0000FFu);
    EXPECT_FLOAT_EQ(passes[2].width, 4.0f);
    EXPECT_EQ(passes[2].color, 0x460000FFu);
}

TEST(StraightLine, PenEndsFollowTheLineEndsInDrawingAndHighlight)
{
    // In start and end, -1 means that the property is not put at all. That case and an explicit
    // NoAnchor must both draw round ends.
    const struct {
        LONG start, end;
        eSDLineCap drawnStart, drawnEnd;
    } cases[] = {
        {-1, -1, SDLineCapRound, SDLineCapRound},
        {SDLineCapSquareAnchor, SDLineCapArrowAnchor, SDLineCapSquareAnchor, SDLineCapArrowAnchor},
        {SDLineCapNoAnchor, SDLineCapDiamondAnchor, SDLineCapRound, SDLineCapDiamondAnchor},
        {SDLineCapRoundAnchor, SDLineCapNoAnchor, SDLineCapRoundAnchor, SDLineCapRound},
    };
    for (const auto& c : cases) {
        LinePtr line = LineFrom(PointF(10, 20), PointF(110, 60));
        if (c.start >= 0)
            line->PutProperty(CLongProp(PROPID_LINESTARTTYPE, c.start));
        if (c.end >= 0)
            line->PutProperty(CLongProp(PROPID_LINEENDTYPE, c.end));
        ShapeCanvas canvas;
        line->DrawAnnotation(canvas.context, RectF(0, 0, 400, 400), true, 1.0f);
        line->DrawAnnotationHighlight(canvas.context, 1.0f);
        std::vector<ShapeCall> lines = canvas.Rec().Of("line");
        // One line from the drawing and three from the highlight, recorded on the same canvas, so
        // a cap that differs in either one is noticed.
        ASSERT_EQ(lines.size(), 4u) << c.start << " " << c.end;
        for (const ShapeCall& drawn : lines) {
            EXPECT_EQ(drawn.startCap, c.drawnStart) << c.start << " " << c.end;
            EXPECT_EQ(drawn.endCap, c.drawnEnd) << c.start << " " << c.end;
        }
    }
}
