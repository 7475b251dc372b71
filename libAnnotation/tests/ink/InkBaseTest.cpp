/*
 * Tests ink strokes from the arrival of their points, by pointer calls, XML or packed arrays, to
 * hit tests, redraw areas and saved text. A stroke keeps its points as they were added, along with
 * a virtual box around them; resizing changes the box on the page, and the ratio between the two
 * boxes scales both points and pen width. Strokes drawn with the pointer pass through a filter
 * chain that depends on a preference read once per process. The case with averaging off therefore
 * runs in a process of its own.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "InkTestSupport.h"
#include "Preference.h"
#include "SDGraphicsContext.h"

namespace {

CComPtr<CTestInk> LoadInk(const char* xml)
{
    CComPtr<CTestInk> ink = NewInk();
    CParsedXML parsed((CAtlStringA(xml)));
    // The text is printed if it does not parse, so that a mistake in a test's XML is not taken for
    // a loading error.
    EXPECT_TRUE(parsed.ok()) << xml;
    EXPECT_EQ(ink->LoadFromXML(parsed.Root()), S_OK);
    return ink;
}

void ExpectRect(const RectF& actual, float x, float y, float width, float height)
{
    EXPECT_FLOAT_EQ(actual.X, x);
    EXPECT_FLOAT_EQ(actual.Y, y);
    EXPECT_FLOAT_EQ(actual.Width, width);
    EXPECT_FLOAT_EQ(actual.Height, height);
}

// Draws a stroke through the points with the pointer calls.
void Draw(CTestInk* ink, const std::vector<PointF>& points, const SDGraphicsContextPtr& gc = SDGraphicsContextPtr())
{
    // The first point is the button press, the last the release, and those between are moves. The
    // list must not be empty, because front() and back() need an element; with a single point,
    // press and release fall on the same place.
    ink->OnCreateButtonDown(gc, points.front().X, points.front().Y, 0, 1.0f);
    CRect invalid;
    for (size_t i = 1; i + 1 < points.size(); ++i)
        ink->OnCreateMouseMove(gc, points[i].X, points[i].Y, 0, 1.0f, &invalid);
    ink->OnCreateButtonUp(gc, points.back().X, points.back().Y, 1.0f);
}

} // namespace

TEST(InkBase, FirstPointGivesAUnitBoxAndRepeatsAreNotAdded)
{
    CComPtr<CTestInk> ink = NewInk();
    // A stroke without points does not count as deleted, while one with a single point, which has
    // no segment either, does.
    EXPECT_FALSE(ink->AreAllLineSegmentsDeleted());
    EXPECT_TRUE(ink->InternalReallyAddPoint(PointF(5, 7)));
    ExpectRect(ink->Bounds(), 5, 7, 1, 1);
    ExpectRect(ink->Virtual(), 5, 7, 1, 1);
    EXPECT_FALSE(ink->InternalReallyAddPoint(PointF(5, 7)));
    EXPECT_EQ(ink->GetNumberOfPoints(), 1);
    EXPECT_TRUE(ink->AreAllLineSegmentsDeleted());

    CComPtr<CTestInk> line = NewInk({PointF(0, 0), PointF(10, 0)});
    // The first point gives a 1 x 1 box. The second stretches the width to reach x = 10 but adds
    // nothing vertically, so the height stays 1.
    ExpectRect(line->Bounds(), 0, 0, 10, 1);
    // Only a repeat of the last point is dropped.
    CComPtr<CTestInk> back = NewInk({PointF(0, 0), PointF(10, 0), PointF(0, 0)});
    EXPECT_EQ(back->GetNumberOfPoints(), 3);
}

TEST(InkBase, AddedPointsMoveASetAnimationPositionOnly)
{
    CComPtr<CTestInk> ink = NewInk({PointF(10, 10)});
    ink->InternalReallyAddPoint(PointF(4, 20));
    EXPECT_EQ(ink->AnimationOrigin().X, ANNOTATION_UNSET_POSITION);
    // Only X is set. The next point moves both the left and the top edge, yet only X follows, to
    // -3; the unset Y keeps its marker value.
    ink->SetAnimationOrigin(10, ANNOTATION_UNSET_POSITION);
    ink->InternalReallyAddPoint(PointF(-3, -6));
    EXPECT_FLOAT_EQ(ink->AnimationOrigin().X, -3);
    EXPECT_EQ(ink->AnimationOrigin().Y, ANNOTATION_UNSET_POSITION);
}

TEST(InkBase, StoredPointsMapOntoAResizedBox)
{
    CComPtr<CTestInk> ink = NewInk({PointF(0, 0), PointF(100, 50)});
    // The stored box of 100 x 50 is shown as 50 x 100 at (200, 100), which gives factors of 0.5
    // and 2. The stored point (100, 50) lands at 200 + 100 * 0.5 = 250 and 100 + 50 * 2 = 200.
    ink->put_RawPosition(RectF(200, 100, 50, 100));
    PointF page = ink->GetPoint(1, false, false);
    EXPECT_FLOAT_EQ(page.X, 250);
    EXPECT_FLOAT_EQ(page.Y, 200);
    PointF stored = ink->GetPoint(1, false, true);
    EXPECT_FLOAT_EQ(stored.X, 100);
    PointF back = PointF(225, 150);
    // The way back: (225 - 200) / 0.5 = 50 and (150 - 100) / 2 = 25.
    ink->MoveToVirtualRect(back);
    EXPECT_FLOAT_EQ(back.X, 50);
    EXPECT_FLOAT_EQ(back.Y, 25);
    EXPECT_FLOAT_EQ(ink->GetMinRatio(), 0.5f);
    // An index equal to the count is refused, as is a negative one.
    EXPECT_THROW(ink->GetPoint(2, false, false), std::exception);
    EXPECT_THROW(ink->GetPoint(-1, false, false), std::exception);
}

TEST(InkBase, TransformedPointsAreMirroredThenRotatedAboutTheCentre)
{
    CComPtr<CTestInk> ink = NewInk({PointF(0, 0), PointF(100, 100)});
    // Mirroring about the centre (50, 50) takes (0, 0) to (100, 0), and the quarter turn then
    // takes that to (100, 100). Turning first and mirroring afterwards would end at (0, 0), so the
    // result depends on the order.
    ink->SetFlips(true, false);
    PointF mirrored = ink->GetPoint(0, true, false);
    EXPECT_NEAR(mirrored.X, 100, 1e-4);
    EXPECT_NEAR(mirrored.Y, 0, 1e-4);
    ink->SetRotation(90);
    PointF turned = ink->GetPoint(0, true, false);
    EXPECT_NEAR(turned.X, 100, 1e-3);
    EXPECT_NEAR(turned.Y, 100, 1e-3);
    // Below the rotation threshold nothing turns.
    ink->SetFlips(false, false);
    ink->SetRotation(0.00005f);
    EXPECT_FLOAT_EQ(ink->GetPoint(1, true, false).X, 100);
}

TEST(InkBase, WidthScalesWithTheSmallerFactorAndIsSavedAsDrawn)
{
    CComPtr<CTestInk> ink = NewInk({PointF(0, 0), PointF(100, 50)});
    ink->PutProperty(CLongProp(PROPID_LINETHICKNESS, 4));
    // The factors are 50 / 100 = 0.5 across and 50 / 50 = 1 down. The pen takes the smaller one: 4
    // * 0.5 = 2.
    ink->put_RawPosition(RectF(0, 0, 50, 50));
    EXPECT_FLOAT_EQ(ink->GetAdjustedPenWidth(), 2.0f);
    EXPECT_FLOAT_EQ(GetFloat(ink, PROPID_WIDTHMULTIPLIER), 0.5f);

    CAtlStringA text = WriteToString(ink, XSAVE_NORMAL);
    CParsedXML xml(text);
    EXPECT_STREQ(xml.Attr("OrigWidth"), "4");
    EXPECT_STREQ(xml.Attr("thicknessMultiplier"), "0.50");
    EXPECT_STREQ(xml.Attr("stroke-width"), "2");
    std::vector<std::string> names = xml.Names();
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(names[1], "OrigWidth");
    EXPECT_EQ(names[2], "thicknessMultiplier");
    // The file gets the drawn width of 2, but saving must leave the stroke's own width at 4.
    EXPECT_EQ(ink->Width(), 4);

    CComPtr<CTestInk> copy = LoadInk(text.GetString());
    EXPECT_EQ(copy->Width(), 4);
    EXPECT_FLOAT_EQ(copy->Multiplier(), 0.5f);
    // The copy's two boxes are equal, so its geometry alone would give a width of 4. It is the
    // multiplier read from the file that keeps the pen at 2.
    EXPECT_FLOAT_EQ(copy->GetAdjustedPenWidth(), 2.0f);
    // Points are written on the page, so the copy is unscaled.
    ExpectRect(copy->Bounds(), 0, 0, 50, 50);
    ExpectRect(copy->Virtual(), 0, 0, 50, 50);

    // Unscaled strokes write neither extra attribute.
    CParsedXML plain(WriteToString(NewInk({PointF(0, 0), PointF(9, 9)}), XSAVE_NORMAL));
    EXPECT_FALSE(plain.Has("OrigWidth"));
    EXPECT_FALSE(plain.Has("thicknessMultiplier"));
}

TEST(InkBase, ThinDrawnWidthIsWrittenAsOne)
{
    CComPtr<CTestInk> ink = NewInk({PointF(0, 0), PointF(100, 100)});
    ink->PutProperty(CLongProp(PROPID_LINETHICKNESS, 1));
    // The drawn width would be 1 * 0.3 = 0.3, which must not be written as 0.
    ink->put_RawPosition(RectF(0, 0, 30, 30));
    EXPECT_STREQ(CParsedXML(WriteToString(ink, XSAVE_NORMAL)).Attr("stroke-width"), "1");
    EXPECT_EQ(ink->Width(), 1);
}

TEST(InkBase, WidthMultiplierIsReadFromTheOriginalWidth)
{
    // Without a stored multiplier it is worked out as stroke-width over OrigWidth, 8 / 4 = 2. A
    // stored value of zero or less gives 1, not the quotient 3 / 4. An original width of 0 also
    // gives 1, as there is nothing to divide by, and without OrigWidth the stroke-width itself
    // becomes the width.
    struct {
        const char* xml;
        int width;
        float multiplier;
    } cases[] = {
        {"<polyline points=\"0,0 10,10 \" OrigWidth=\"4\" stroke-width=\"8\"/>", 4, 2.0f},
        {"<polyline points=\"0,0 10,10 \" OrigWidth=\"4\" thicknessMultiplier=\"0.75\" stroke-width=\"3\"/>", 4, 0.75f},
        {"<polyline points=\"0,0 10,10 \" OrigWidth=\"4\" thicknessMultiplier=\"0\" stroke-width=\"3\"/>", 4, 1.0f},
        {"<polyline points=\"0,0 10,10 \" OrigWidth=\"4\" thicknessMultiplier=\"-2\" stroke-width=\"3\"/>", 4, 1.0f},
        {"<polyline points=\"0,0 10,10 \" OrigWidth=\"0\" stroke-width=\"3\"/>", 0, 1.0f},
        {"<polyline points=\"0,0 10,10 \" stroke-width=\"5\"/>", 5, 1.0f},
    };
    for (const auto& c : cases) {
        CComPtr<CTestInk> ink = LoadInk(c.xml);
        EXPECT_EQ(ink->Width(), c.width) << c.xml;
        EXPECT_FLOAT_EQ(ink->Multiplier(), c.multiplier) << c.xml;
    }
}

TEST(InkBase, PointsAreReadWithoutStrokeAttributesAndToleratesLooseBlanks)
{
    CComPtr<CTestInk> ink = LoadInk("<polyline points=\"  1,2  3,4 junk 5.5,-6 7,7\" stroke=\"#ff0000\"/>");
    // The word between the pairs is skipped and does not end the reading. ASSERT is used because
    // the lines below index into these points.
    ASSERT_EQ(ink->GetNumberOfPoints(), 4);
    EXPECT_FLOAT_EQ(ink->Raw(2).x, 5.5f);
    EXPECT_FLOAT_EQ(ink->Raw(2).y, -6.0f);
    EXPECT_TRUE(ink->Raw(3).bConnected);
    EXPECT_EQ(ink->Raw(3).sReserved, -1);
    // X runs from 1 to 7 and Y from -6 to 7, hence 6 x 13.
    ExpectRect(ink->Bounds(), 1, -6, 6, 13);
    // Without stroke-width the stroke attributes are not read.
    EXPECT_EQ(GetLong(ink, PROPID_LINETHICKNESS), 3);

    // A missing points attribute is no error: loading succeeds and the stroke is simply empty.
    CComPtr<CTestInk> empty = LoadInk("<polyline stroke-width=\"2\"/>");
    EXPECT_EQ(empty->GetNumberOfPoints(), 0);
    ExpectRect(empty->Bounds(), 0, 0, 0, 0);
    EXPECT_TRUE(empty->get_RedrawRect(false, 1.0f).IsRectNull());
}

TEST(InkBase, InkSerializedPointsGiveTheirOwnBox)
{
    CComPtr<CTestInk> ink = NewInk();
    EXPECT_EQ(ink->LoadFromISF(nullptr, 0, 0, 30.0f, 0), E_FAIL);
    // Six values make three x, y pairs. The last pair repeats the one before and is still kept,
    // unlike a point added through InternalReallyAddPoint. All values are negative, so a box that
    // wrongly started from the origin would show up.
    long packets[] = {-50, -40, -20, -10, -20, -10};
    EXPECT_EQ(ink->LoadFromISF(packets, 3, 0x00FF00, 60.0f, 55), S_OK);
    EXPECT_EQ(ink->GetNumberOfPoints(), 3);
    ExpectRect(ink->Bounds(), -50, -40, 30, 30);
    EXPECT_EQ(ink->Width(), 2);
    // The 55 passed in comes back as 255 - 55 = 200.
    EXPECT_EQ(GetLong(ink, PROPID_TRANSPARENCY), 200);
}

TEST(InkBase, VectorListMarksOnlyTheLastRecordAsNotConnected)
{
    CComPtr<CTestInk> ink = NewInk({PointF(0, 0), PointF(10, 0), PointF(10, 10)});
    CAtlArray<tagPenPointF> list;
    // An entry already in the list shows that points are appended: 1 + 3 = 4, with the stroke's
    // own points from index 1.
    list.Add(tagPenPointF{-1, -1, true, 0});
    EXPECT_EQ(ink->GetAnnotationAsVectorList(false, list, false), S_OK);
    ASSERT_EQ(list.GetCount(), 4u);
    EXPECT_TRUE(list[1].bConnected);
    EXPECT_TRUE(list[2].bConnected);
    EXPECT_FALSE(list[3].bConnected);
    EXPECT_EQ(list[3].sReserved, -1);
    EXPECT_FLOAT_EQ(list[3].y, 10);

    CAtlArray<tagPenPointF> none;
    NewInk()->GetAnnotationAsVectorList(true, none, false);
    EXPECT_TRUE(none.IsEmpty());
}

TEST(InkBase, DrawnPointsAreTheFilterChainsOutput)
{
    std::vector<PointF> input = {PointF(0, 0), PointF(9, 0), PointF(18, 3), PointF(30, 20), PointF(31, 40)};
    CComPtr<CTestInk> ink = NewInk();
    // The expected points below come from the averaging filter, so the test means nothing with
    // averaging off.
    ASSERT_NE(CTestInk::Averaging(), 0);
    Draw(ink, input);

    // The same filters are run by hand. Their order matters, since the second one works on the
    // output of the first.
    CPointFilterChain chain;
    chain.AppendFilter(boost::shared_ptr<IPointFilter>(new CMovingExpAverageFilter()));
    chain.AppendFilter(boost::shared_ptr<IPointFilter>(new CCollinearFilter()));
    std::vector<PointF> expected = {input[0]};
    chain.StartFilter(input[0].X, input[0].Y);
    for (size_t i = 1; i < input.size(); ++i) {
        // Without this, points from earlier steps would be collected again.
        chain.ClearOutputBuffer();
        if (i + 1 < input.size())
            chain.MoveFilter(input[i].X, input[i].Y);
        else
            chain.EndFilter(input[i].X, input[i].Y);
        // A stroke drops a point that repeats its last one, so the expected list has to do the
        // same.
        for (const PointF& p : chain.GetOutputBuffer())
            if (!(p.X == expected.back().X && p.Y == expected.back().Y))
                expected.push_back(p);
    }
    ASSERT_EQ(ink->GetNumberOfPoints(), int(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(ink->Raw(int(i)).x, expected[i].X) << i;
        EXPECT_FLOAT_EQ(ink->Raw(int(i)).y, expected[i].Y) << i;
    }
    // The chain yields more points than it was given, which also rules out that the raw input was
    // stored.
    EXPECT_GT(ink->GetNumberOfPoints(), int(input.size()));
    EXPECT_FALSE(ink->Creating());
}

TEST(InkBase, OnlyButtonDownAndUpDrawTheGrowingEnd)
{
    SDGraphicsContextPtr gc = SDGraphicsContext::GetNullObject();
    CComPtr<CTestInk> ink = NewInk();
    ink->PutProperty(CLineCapProp(PROPID_LINEENDTYPE, SDLineCapArrowAnchor));
    ink->OnCreateButtonDown(gc, 0, 0, 0, 1.0f);
    EXPECT_EQ(ink->intermediateDraws, 1);
    EXPECT_TRUE(ink->Creating());
    CRect invalid;
    ink->OnCreateMouseMove(gc, 40, 0, 0, 1.0f, &invalid);
    ink->OnCreateMouseMove(gc, 80, 10, 0, 1.0f, &invalid);
    EXPECT_EQ(ink->intermediateDraws, 1);
    int before = ink->GetNumberOfPoints();
    ink->OnCreateButtonUp(gc, 120, 30, 1.0f);
    // The release draws once for each point it adds. The check after this one makes sure that it
    // added at least one.
    EXPECT_EQ(ink->intermediateDraws, 1 + ink->GetNumberOfPoints() - before);
    EXPECT_GT(ink->intermediateDraws, 1);
    EXPECT_EQ(ink->EndKind(), SDLineCapArrowAnchor);

    // The rectangle for the area to redraw is required on a move; null is refused.
    EXPECT_EQ(ink->OnCreateMouseMove(gc, 1, 1, 0, 1.0f, nullptr), E_INVALIDARG);
}

TEST(InkBase, MovesReportTheLastFourPointsGrownByThePenMargin)
{
    // At the same width of 3, an arrow at the start raises the margin from 5 to 18.
    struct {
        eSDLineCap start;
        int grow;
    } cases[] = {{SDLineCapNoAnchor, 5}, {SDLineCapArrowAnchor, 18}};
    for (const auto& c : cases) {
        CComPtr<CTestInk> ink = NewInk();
        ink->PutProperty(CLongProp(PROPID_LINETHICKNESS, 3));
        ink->PutProperty(CLineCapProp(PROPID_LINESTARTTYPE, c.start));
        ink->OnCreateButtonDown(SDGraphicsContextPtr(), 0, 0, 0, 1.0f);
        CRect invalid;
        // The square bends the path, so that enough points are left for the window of four. Only
        // the rectangle from the last move is compared.
        for (int i = 1; i <= 9; ++i)
            ink->OnCreateMouseMove(SDGraphicsContextPtr(), 10.0f * i, float(i * i), 0, 1.0f, &invalid);
        int count = ink->GetNumberOfPoints();
        ASSERT_GE(count, 4);
        int left = 100000, top = 100000, right = -100000, bottom = -100000;
        // Coordinates are cut to whole numbers before the smallest and largest are taken, and the
        // margin is added afterwards.
        for (int i = count - 4; i < count; ++i) {
            left = std::min(left, int(ink->Raw(i).x));
            top = std::min(top, int(ink->Raw(i).y));
            right = std::max(right, int(ink->Raw(i).x));
            bottom = std::max(bottom, int(ink->Raw(i).y));
        }
        EXPECT_EQ(invalid, CRect(left - c.grow, top - c.grow, right + c.grow, bottom + c.grow));
    }
}

TEST(InkBase, OnePointStrokeIsADotWithoutDashOrLineEnds)
{
    CComPtr<CTestInk> ink = NewInk();
    // A dash style and line ends that a dot cannot show; finishing the stroke with one point has
    // to reset them.
    ink->PutProperty(CLongProp(PROPID_DASHSTYLE, SDDashStyleDash));
    ink->PutProperty(CLineCapProp(PROPID_LINESTARTTYPE, SDLineCapArrowAnchor));
    ink->PutProperty(CLineCapProp(PROPID_LINEENDTYPE, SDLineCapSquareAnchor));
    ink->OnCreateButtonDown(SDGraphicsContextPtr(), 20, 20, 0, 1.0f);
    ink->OnCreateButtonUp(SDGraphicsContextPtr(), 20, 20, 1.0f);
    ASSERT_EQ(ink->GetNumberOfPoints(), 1);
    EXPECT_EQ(ink->Dash(), SDDashStyleSolid);
    EXPECT_EQ(ink->StartKind(), SDLineCapNoAnchor);
    EXPECT_EQ(ink->EndKind(), SDLineCapNoAnchor);

    SizeF minimum = ink->GetMinimumSize();
    EXPECT_FLOAT_EQ(minimum.Width, 0.1f);
    RectF box(0, 0, 8, 3);
    // A dot's box is made square on its shorter side, so 8 x 3 becomes 3 x 3.
    ink->ValidateBoundingRect(box);
    ExpectRect(box, 0, 0, 3, 3);

    // Width 3: the dot's box grows by 1.5 on each side: a 4 x 4 box about
    // the centre (20.5, 20.5).
    EXPECT_EQ(ink->HitTestBody(PointF(20.5f, 20.5f), 1.0f, 0).Bits(), 0x2u);
    // The area is the circle inside that box, with radius 2. This point lies 1.7 away on both
    // axes, about 2.4 in all, and misses although it is inside the box; the next lies 1.9 to the
    // side and hits.
    EXPECT_EQ(ink->HitTestBody(PointF(22.2f, 22.2f), 1.0f, 0).Bits(), 0x1u);
    EXPECT_EQ(ink->HitTestBody(PointF(22.4f, 20.5f), 1.0f, 0).Bits(), 0x2u);

    CComPtr<CTestInk> line = NewInk({PointF(0, 0), PointF(10, 10)});
    // From two points on, the minimum size is 5 instead of 0.1 and the box may take any
    // proportions.
    EXPECT_FLOAT_EQ(line->GetMinimumSize().Width, 5.0f);
    RectF unchanged(0, 0, 8, 3);
    line->ValidateBoundingRect(unchanged);
    EXPECT_FLOAT_EQ(unchanged.Width, 8);
}

TEST(InkBase, SegmentsAreHitWithinTheirBand)
{
    CComPtr<CTestInk> ink = NewInk({PointF(0, 0), PointF(100, 0), PointF(100, 100)});
    EXPECT_EQ(ink->HitTestBody(PointF(50, 6), 1.0f, 0).Bits(), 0x2u);
    EXPECT_EQ(ink->HitTestBody(PointF(95, 60), 1.0f, 0).Bits(), 0x2u);
    // Inside the stroke's box but far from both segments, so the box alone does not make a hit.
    EXPECT_EQ(ink->HitTestBody(PointF(30, 60), 1.0f, 0).Bits(), 0x1u);
    // In line with the first segment but well beyond its end, so the distance is not measured to
    // an endless line.
    EXPECT_EQ(ink->HitTestBody(PointF(-40, 0), 1.0f, 0).Bits(), 0x1u);

    // Wide strokes use half their width as the band.
    ink->PutProperty(CLongProp(PROPID_LINETHICKNESS, 60));
    // Half of 60 is a band of 30, which reaches 15 to each side of the segment: 14 hits and 16
    // misses.
    EXPECT_EQ(ink->HitTestBody(PointF(50, 14), 1.0f, 0).Bits(), 0x2u);
    EXPECT_EQ(ink->HitTestBody(PointF(50, 13), 1.0f, 0).Bits(), 0x2u);
    EXPECT_EQ(ink->HitTestBody(PointF(50, 16), 1.0f, 0).Bits(), 0x1u);
}

TEST(InkBase, SelectionRectangleGrowsByPenAndMarginAndShrinksBack)
{
    CComPtr<CTestInk> ink = NewInk({PointF(0, 0), PointF(100, 50)});
    ink->PutProperty(CLongProp(PROPID_LINETHICKNESS, 4));
    EXPECT_FLOAT_EQ(ink->GetPenInflation(), 2.0f);
    EXPECT_FLOAT_EQ(GetFloat(ink, PROPID_PENINFLATION), 2.0f);
    RectF box = ink->Bounds();
    ink->AdjustBoundingRectToSelectionRect(box, 1.0f);
    // The pen adds 2 and the margin 5, so each side moves out by 7: 100 + 14 = 114 and 50 + 14 =
    // 64.
    ExpectRect(box, -7, -7, 114, 64);

    ink->PutProperty(CLineCapProp(PROPID_LINEENDTYPE, SDLineCapArrowAnchor));
    // The arrow raises the inflation from half the width to twice the width.
    EXPECT_FLOAT_EQ(ink->GetPenInflation(), 8.0f);

    // Back from a selection rectangle: the inset is the smaller side's.
    RectF selection(0, 0, 200, 100);
    ink->AdjustSelectionRectToBoundingRect(selection, 1.0f);
    // The 16 is the inflation of 8 on both sides, and 100 and 50 are the stroke's present size.
    // Here a is about 13.79 and b about 12.12, so the inset is 12.12 + 5 = 17.12 and the box ends
    // at about 165.76 x 65.76, with its corner still at the origin.
    const float a = 0.5f * 16 * 200 / (100 + 16);
    const float b = 0.5f * 16 * 100 / (50 + 16);
    const float inset = std::min(a, b) + 5;
    ExpectRect(selection, 0, 0, 200 - 2 * inset, 100 - 2 * inset);

    // The inflation follows from width and line ends, so it can be read but not set. The
    // multiplier can be set: 4 * 2 = 8.
    EXPECT_EQ(ink->PutProperty(CFloatProp(PROPID_PENINFLATION, 3.0f)), E_NOTIMPL);
    EXPECT_EQ(ink->PutProperty(CFloatProp(PROPID_WIDTHMULTIPLIER, 2.0f)), S_OK);
    EXPECT_FLOAT_EQ(ink->GetAdjustedPenWidth(), 8.0f);
}

TEST(InkBase, EmptyStrokeHasNoRedrawArea)
{
    CComPtr<CTestInk> ink = NewInk();
    EXPECT_TRUE(ink->get_RedrawRect(true, 1.0f).IsRectNull());
    // An empty stroke answers as the base does.
    EXPECT_EQ(ink->HitTestBody(PointF(0, 0), 1.0f, 0x2).Bits(),
              ink->CAnnotationLinebased::HitTestBody(PointF(0, 0), 1.0f, 0x2).Bits());
    EXPECT_EQ(ink->HitTestBody(PointF(0, 0), 1.0f, 0x1).Bits(), 0x1u);
    CComPtr<CTestInk> stroke = NewInk({PointF(10, 10), PointF(20, 30)});
    EXPECT_FALSE(stroke->get_RedrawRect(false, 1.0f).IsRectEmpty());
}

// With averaging switched off before the first ink object, strokes of every
// object keep their raw points; the process exits 0 when they do.
void DrawWithAveragingOff()
{
    // This has to come before the preference is written, so that the value goes to the private
    // settings.
    UsePrivateSettings();
    WritePreferenceInt(PREFERENCE_SCOPE_USER,
                       CAtlString(L"Software\\Orvel Technologies\\Orvel Board Drivers\\Orvel Folioset"),
                       CAtlString(L"PointAvg"), 0);
    std::vector<PointF> input = {PointF(0, 0), PointF(9, 0), PointF(18, 3), PointF(30, 20)};
    bool raw = true;
    // The second object checks that the value read for the first one still holds.
    for (int n = 0; n < 2; ++n) {
        CComPtr<CTestInk> ink = NewInk();
        Draw(ink, input);
        // Four points with the second still at x = 9 mean that no filter changed the input.
        raw = raw && CTestInk::Averaging() == 0 && ink->GetNumberOfPoints() == 4 && ink->Raw(1).x == 9.0f;
    }
    // The parent process sees only the exit code, so the outcome is gathered in one flag instead
    // of being checked with EXPECT.
    std::exit(raw ? 0 : 1);
}

// The averaging preference is read once per process, so this runs in a
// process of its own.
TEST(InkBaseDeathTest, PointAveragingOffTakesRawPointsForEveryObject)
{
    // In this style the child starts the test program afresh. A plain fork would inherit a
    // preference value that an earlier test had already caused to be read.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(DrawWithAveragingOff(), testing::ExitedWithCode(0), "");
}
