/*
 * Drives pen and highlighter strokes through saving, loading, drawing and cutting into pieces, and
 * compares the XML text or the recorded paint calls with worked-out values. The fixture registers
 * both kinds in the global annotation factory around each test, because loading from XML and
 * making pieces go through it. Make builds a stroke from points and then sets width and colour; a
 * test changes further properties before it saves or draws. Drawing goes into a Canvas, whose
 * device records polylines and fills instead of pixels, so widths, alphas, caps and clips can be
 * checked one by one. Growing strokes are fed by the mouse handlers or point by point, finished
 * ones from a list.
 */
#include <cmath>
#include <cstdio>
#include <vector>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "AnnotationHilighter.h"
#include "AnnotationPen.h"
#include "InkTestSupport.h"
#include "SDGraphicsContext.h"
#include "xmlannotation.h"

namespace {

// Differs from the plain context only in what it answers to IsTransparent, so a difference between
// drawings on the two comes from the stroke choosing another pen, not from another way of
// painting.
class CTransparentContext : public SDGraphicsContext
{
public:
    explicit CTransparentContext(QPaintDevice* device) : SDGraphicsContext(device) {}
    bool IsTransparent() const override { return true; }
};

// A context over the recording device.
struct Canvas {
    // The context is made in the body, not in an initializer list, so that EnsureGuiApplication
    // runs before it is set up on the device.
    explicit Canvas(bool transparent = false)
    {
        EnsureGuiApplication();
        gc.reset(transparent ? new CTransparentContext(&device) : new SDGraphicsContext(&device));
    }
    // Returns copies in the order in which the device recorded them, so for a pen with a halo
    // index 0 is the halo and the last entry is the main line. The copies stay valid when more is
    // drawn afterwards.
    std::vector<CDrawnItem> Lines()
    {
        std::vector<CDrawnItem> lines;
        for (const CDrawnItem& item : device.Items())
            if (item.kind == CDrawnItem::POLYLINE)
                lines.push_back(item);
        return lines;
    }
    // Everything but polylines: caps, dots.
    size_t Fills()
    {
        size_t fills = 0;
        for (const CDrawnItem& item : device.Items())
            if (item.kind != CDrawnItem::POLYLINE)
                ++fills;
        return fills;
    }

    // Must stay declared before gc: members are destroyed in reverse order, so the canvas drops
    // its context, which was given a pointer to this device, while the device still exists.
    CRecordingDevice device;
    SDGraphicsContextPtr gc;
};

// The registry is shared by the whole test program, so what SetUp registers is taken out again in
// TearDown. One test unregisters the pen itself, so removing a kind that is already gone has to be
// harmless.
class PenKinds : public testing::Test
{
protected:
    void SetUp() override
    {
        UsePrivateSettings();
        CoAnnotationPen::Register();
        CoAnnotationHilighter::Register();
    }
    void TearDown() override
    {
        CAnnotationFactory::UnregisterKind(ANNOTATION_PEN);
        CAnnotationFactory::UnregisterKind(ANNOTATION_HILIGHTER);
    }

    // The points go in first and the look second. With the default arguments this gives a red
    // stroke 3 wide, since a COLORREF keeps red in its low byte.
    template <class Kind>
    CComPtr<Kind> Make(const std::vector<PointF>& points, int width = 3, ULONG colour = 0x000000FF)
    {
        CComPtr<Kind> object;
        // Attach takes over the reference the new object starts with. A plain assignment would add
        // a second one that nobody releases.
        object.Attach(new Kind(nullptr));
        CAtlArray<PointF> list;
        for (const PointF& p : points)
            list.Add(p);
        object->InitializeAnnotationFromVectorList(list);
        object->PutProperty(CLongProp(PROPID_LINETHICKNESS, width));
        object->PutProperty(CColorProp(PROPID_LINECOLOR, colour));
        return object;
    }
};

// RectF takes a position and a size, so this reaches from -1000 to 4000 both ways and covers the
// strokes drawn here. Drawing with it therefore tests the look of a stroke and not the test
// against the area.
const RectF kEverywhere(-1000, -1000, 5000, 5000);

} // namespace

TEST_F(PenKinds, PenWritesItsPointsRoundJoinsAndThenTheStrokeAttributes)
{
    CComPtr<CoAnnotationPen> pen = Make<CoAnnotationPen>({PointF(1, 2), PointF(3.5f, 4), PointF(10, 20)});
    CParsedXML xml(WriteToString(pen, XSAVE_NORMAL));
    ASSERT_TRUE(xml.ok());
    EXPECT_STREQ(xml.Root()->Value(), "polyline");
    // Each pair is followed by a space, the last one too, and the comparison is exact, so dropping
    // the trailing space would fail here.
    EXPECT_STREQ(xml.Attr("points"), "1.000000,2.000000 3.500000,4.000000 10.000000,20.000000 ");
    std::vector<std::string> names = xml.Names();
    ASSERT_GE(names.size(), 6u);
    // Only the order of the first six attributes is fixed; more may follow them. The highlighter
    // test below expects its own mark between the line join and the stroke.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 6),
              (std::vector<std::string>{"fill", "points", "stroke-linecap", "stroke-linejoin", "stroke",
                                        "stroke-width"}));
    EXPECT_STREQ(xml.Attr("fill"), "none");
    EXPECT_STREQ(xml.Attr("stroke-linecap"), "round");
    EXPECT_FALSE(xml.Has("hilighter"));

    // Any dash would not do for the last check: a dot is written as 3,3. A dashed pen loses both
    // round attributes, the cap and the join.
    pen->PutProperty(CDashStyleProp(PROPID_DASHSTYLE, SDDashStyleDot));
    CParsedXML dashed(WriteToString(pen, XSAVE_NORMAL));
    EXPECT_FALSE(dashed.Has("stroke-linecap"));
    EXPECT_FALSE(dashed.Has("stroke-linejoin"));
    EXPECT_STREQ(dashed.Attr("stroke-dasharray"), "3,3");
}

// The normal format has to keep the single point as a polyline, so that it is read back as a
// stroke; the export turns it into a shape that shows a dot.
TEST_F(PenKinds, OnePointStrokeIsAnEllipseOnlyInExport)
{
    CComPtr<CoAnnotationPen> pen = Make<CoAnnotationPen>({PointF(10, 20)}, 4);
    CParsedXML normal(WriteToString(pen, XSAVE_NORMAL));
    EXPECT_STREQ(normal.Root()->Value(), "polyline");
    EXPECT_STREQ(normal.Attr("points"), "10.000000,20.000000 ");

    CParsedXML exported(WriteToString(pen, XSAVE_SVGEXPORT));
    ASSERT_TRUE(exported.ok());
    EXPECT_STREQ(exported.Root()->Value(), "ellipse");
    // Box (10, 20, 1, 1) grown by 2 on each side: 5 x 5 from (8, 18).
    EXPECT_STREQ(exported.Attr("cx"), "10.50");
    EXPECT_STREQ(exported.Attr("cy"), "20.50");
    EXPECT_STREQ(exported.Attr("rx"), "2.50");
    EXPECT_STREQ(exported.Attr("ry"), "2.50");
    // The dot is filled with the line colour: 0x000000FF has its red in the low byte and comes out
    // as #ff0000.
    EXPECT_STREQ(exported.Attr("fill"), "#ff0000");
    EXPECT_STREQ(exported.Attr("stroke-width"), "4");
    EXPECT_FALSE(exported.Has("points"));
}

TEST_F(PenKinds, PenExportWritesMarkersAfterThePolyline)
{
    CComPtr<CoAnnotationPen> pen = Make<CoAnnotationPen>({PointF(0, 0), PointF(50, 0)});
    pen->PutProperty(CLineCapProp(PROPID_LINEENDTYPE, SDLineCapDiamondAnchor));
    // With the second argument true the polyline is looked up as a child of the root. The export
    // puts the marker beside the polyline, so the text has two elements at its top level.
    CParsedXML xml(WriteToString(pen, XSAVE_SVGEXPORT), true);
    ASSERT_TRUE(xml.ok());
    TiXmlElement* polyline = xml.Root()->FirstChildElement("polyline");
    ASSERT_NE(polyline, nullptr);
    TiXmlElement* marker = polyline->NextSiblingElement("marker");
    ASSERT_NE(marker, nullptr);
    // The id is read from the marker and compared with the reference, so the test holds whatever
    // form the id takes, as long as the two agree.
    EXPECT_EQ("url(#" + std::string(marker->Attribute("id")) + ")", std::string(polyline->Attribute("marker-end")));
}

TEST_F(PenKinds, HighlighterAlwaysMarksItselfAndNeverWritesLineEnds)
{
    CComPtr<CoAnnotationHilighter> hilighter = Make<CoAnnotationHilighter>({PointF(0, 0), PointF(40, 5)}, 20);
    // A refused property must leave no trace in the text, so the refusals come first and the saved
    // attributes are checked afterwards in both formats.
    EXPECT_EQ(hilighter->PutProperty(CLineCapProp(PROPID_LINESTARTTYPE, SDLineCapArrowAnchor)), E_NOTIMPL);
    EXPECT_EQ(hilighter->PutProperty(CDashStyleProp(PROPID_DASHSTYLE, SDDashStyleDash)), E_NOTIMPL);
    for (XSAVE mode : {XSAVE_NORMAL, XSAVE_SVGEXPORT}) {
        CAtlStringA text = WriteToString(hilighter, mode);
        CParsedXML xml(text);
        ASSERT_TRUE(xml.ok()) << text.GetString();
        std::vector<std::string> names = xml.Names();
        ASSERT_GE(names.size(), 6u);
        EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 6),
                  (std::vector<std::string>{"fill", "points", "stroke-linecap", "stroke-linejoin", "hilighter",
                                            "stroke"}));
        EXPECT_STREQ(xml.Attr("hilighter"), "1");
        EXPECT_FALSE(xml.Has("marker-start"));
        EXPECT_FALSE(xml.Has("stroke-dasharray"));
        EXPECT_STREQ(xml.Attr("opacity"), "0.50");
        // A marker would be an element of its own, which the attribute checks above cannot see, so
        // the raw text is searched.
        EXPECT_EQ(std::string(text.GetString()).find("<marker"), std::string::npos);
    }
}

TEST_F(PenKinds, HighlighterRefusesAlphaLineEndsAndDash)
{
    CComPtr<CoAnnotationHilighter> hilighter = Make<CoAnnotationHilighter>({PointF(0, 0)});
    // Reading and writing are refused alike. A long is used for each id, so the refusal is tied to
    // the id rather than to a fitting property class.
    for (PROPERTYID id : std::vector<PROPERTYID>{PROPID_TRANSPARENCY, PROPID_LINESTARTTYPE, PROPID_LINEENDTYPE, PROPID_DASHSTYLE}) {
        HRESULT hr = S_OK;
        GetLong(hilighter, id, &hr);
        EXPECT_EQ(hr, E_NOTIMPL) << id;
        EXPECT_EQ(hilighter->PutProperty(CLongProp(id, 1)), E_NOTIMPL) << id;
    }
    // A property the highlighter does have, read through the same helper, shows that the refusals
    // above belong to the ids and not to the helper or the object.
    EXPECT_EQ(GetLong(hilighter, PROPID_LINETHICKNESS), 3);
    // The pen answers the same codes.
    CComPtr<CoAnnotationPen> pen = Make<CoAnnotationPen>({PointF(0, 0)});
    EXPECT_EQ(GetLong(pen, PROPID_TRANSPARENCY), 255);
}

TEST_F(PenKinds, FactoryAndXMLLoaderMakeBothKinds)
{
    CComPtr<IAnnotation4Base> pen = CreateAnnotationObject(ANNOTATION_PEN, nullptr);
    ASSERT_TRUE(pen);
    EXPECT_EQ(pen->GetAnnotationType(), ANNOTATION_PEN);

    CComPtr<CoAnnotationHilighter> hilighter = Make<CoAnnotationHilighter>({PointF(0, 0), PointF(40, 5)}, 20);
    CAtlStringA text;
    ASSERT_EQ(CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(hilighter, text, XSAVE_NORMAL), S_OK);
    CComPtr<IAnnotation4Base> copy;
    ASSERT_EQ(CXMLAnnotationHelper::CreateAnnotationFromXMLText(text.GetString(), nullptr, &copy, false), S_OK);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetAnnotationType(), ANNOTATION_HILIGHTER);
    EXPECT_EQ(GetLong(copy, PROPID_LINETHICKNESS), 20);

    // The three colour bytes 12, 34 and 56 all differ, so a round trip that swapped red and blue
    // would be noticed.
    CComPtr<CoAnnotationPen> original = Make<CoAnnotationPen>({PointF(0, 0), PointF(4, 9)}, 6, 0x00123456);
    original->PutProperty(CLineCapProp(PROPID_LINESTARTTYPE, SDLineCapRoundAnchor));
    ASSERT_EQ(CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(original, text, XSAVE_NORMAL), S_OK);
    CComPtr<IAnnotation4Base> penCopy;
    ASSERT_EQ(CXMLAnnotationHelper::CreateAnnotationFromXMLText(text.GetString(), nullptr, &penCopy, false), S_OK);
    ASSERT_TRUE(penCopy);
    EXPECT_EQ(penCopy->GetAnnotationType(), ANNOTATION_PEN);
    EXPECT_EQ(GetLong(penCopy, PROPID_LINESTARTTYPE), SDLineCapRoundAnchor);
    CColorProp colour(PROPID_LINECOLOR);
    penCopy->GetProperty(&colour);
    EXPECT_EQ(colour.m_value, 0x00123456u);
}

// The points are written exactly as "%.6f" writes them, whatever the value:
// halves that round, tiny negatives, large, huge and infinite coordinates.
TEST_F(PenKinds, PointsAreWrittenAsSixDecimalsForAnyValue)
{
    // Exact halves of the sixth decimal (1/128 and the like) round to even;
    // the largest values below 2^23, denormals and odd ones round too.
    const float values[] = {0.0f, -0.0f, 1.0000005f, -0.0000004f, 2.5e-7f, 123456.789f, -98765.4321f,
                            16777216.0f, 3.0e30f, -3.4e38f, 0.1f, 1.0f / 3.0f, 1.0f / 128, 3.0f / 128,
                            -5.0f / 128, 1000.0f + 1.0f / 128, 8388607.5f, 8388608.0f, -4194303.75f,
                            1e-45f, -1.2e-38f, 5e-7f, 4.9999997e-7f, 0.9999995f, 999999.9999f};
    std::vector<PointF> sweep;
    unsigned seed = 12345;
    for (int i = 0; i < 3000; ++i) {
        // Unsigned arithmetic wraps modulo 2 to the 32nd by definition, and the seed is fixed, so
        // every run tests the same values.
        seed = seed * 1103515245u + 12345u;
        // The remainder is 0 to 39, so the exponent runs from -24 to 15. The x values below reach
        // from 0 to about 3.35 million, that is 99999 * 32768 / 977.
        const float scale = std::ldexp(1.0f, int(seed >> 8) % 40 - 24);
        // Odd multiples of 1/128 end in a 5 at the seventh decimal, which makes them exact halves:
        // 1/128 is 0.0078125 and gives 0.007812, 3/128 is 0.0234375 and gives 0.023438.
        sweep.push_back(PointF(float(seed % 100000) * scale / 977.0f, -float(i) / 128.0f));
    }
    std::vector<std::vector<PointF>> strokes;
    // Each value is used as an x and as a y, and with both signs, so both halves of a pair and the
    // sign are covered.
    for (float x : values)
        strokes.push_back({PointF(x, -x), PointF(1, x)});
    strokes.push_back(sweep);
    for (const std::vector<PointF>& points : strokes) {
        const float x = points[0].X;
        CComPtr<CoAnnotationPen> pen = Make<CoAnnotationPen>(points);
        std::string expected;
        // The expected text is built from the points the stroke holds, not from the input. This
        // tests the writing alone, whatever the stroke did to the points when it took them in.
        for (int i = 0; i < pen->GetNumberOfPoints(); ++i) {
            const PointF point = pen->GetPoint(i, false, false);
            // The longest number here is -3.4e38 with a sign, 39 digits, a point and six decimals,
            // 47 characters, so a pair with its comma and space needs 96 and is not cut short.
            char pair[1024];
            std::snprintf(pair, sizeof pair, "%.6f,%.6f ", double(point.X), double(point.Y));
            expected += pair;
        }
        CParsedXML xml(WriteToString(pen, XSAVE_NORMAL));
        ASSERT_TRUE(xml.ok());
        EXPECT_EQ(std::string(xml.Attr("points")), expected) << x;
    }
}

// Numbers no float holds read as 0, so a stroke read from a file is always
// written again with numbers; a width the page makes too large for an int
// is written at the largest.
TEST_F(PenKinds, StrokesWithNumbersNoFloatHoldsAreWrittenWithNumbers)
{
    // Three ways to a number that cannot be written: an exponent far out of range, the words nan
    // and inf, and a product that overflows, since 4 * 3e38 is above the largest float of about
    // 3.4e38.
    const char* const texts[] = {
        "<polyline fill=\"none\" points=\"-1e3920,2 5,5\"/>",
        "<polyline fill=\"none\" points=\"nan,2 5,inf\"/>",
        "<polyline fill=\"none\" points=\"0,0 5,5\" stroke-width=\"4\" OrigWidth=\"4\" "
        "thicknessMultiplier=\"3e38\"/>",
    };
    for (const char* text : texts) {
        CComPtr<IAnnotation4Base> pen;
        ASSERT_EQ(CXMLAnnotationHelper::CreateAnnotationFromXMLText(text, nullptr, &pen, false), S_OK) << text;
        ASSERT_TRUE(pen);
        CAtlStringA written;
        ASSERT_EQ(CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(pen, written, XSAVE_NORMAL), S_OK);
        const std::string out = written.GetString();
        EXPECT_EQ(out.find("nan"), std::string::npos) << out;
        EXPECT_EQ(out.find("inf"), std::string::npos) << out;
        // A width that overflowed on its way to an int would typically show up as a negative
        // number, so a minus sign right after the quote is what to look for.
        EXPECT_EQ(out.find("stroke-width=\"-"), std::string::npos) << out;
    }
}

TEST_F(PenKinds, OpaqueSolidPenDrawsAHaloUnderAThinnerMainLine)
{
    struct {
        const char* name;
        LONG alpha;
        eSDDashStyle dash;
        bool flag;
        int width;
        std::vector<std::pair<float, int>> lines; // width and alpha of each polyline in order
    } cases[] = {
        {"opaque solid", 255, SDDashStyleSolid, false, 4, {{5.0f, 128}, {3.0f, 255}}},
        {"translucent", 200, SDDashStyleSolid, false, 4, {{4.0f, 200}}},
        {"dashed", 255, SDDashStyleDash, false, 4, {{4.0f, 255}}},
        {"flag", 255, SDDashStyleSolid, true, 2, {{13.0f, 255}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<CoAnnotationPen> pen = Make<CoAnnotationPen>({PointF(10, 10), PointF(60, 10), PointF(60, 60)}, c.width);
        pen->PutProperty(CLongProp(PROPID_TRANSPARENCY, c.alpha));
        pen->PutProperty(CDashStyleProp(PROPID_DASHSTYLE, c.dash));
        Canvas canvas;
        EXPECT_EQ(pen->DrawAnnotation(canvas.gc, kEverywhere, c.flag, 1.0f), S_OK);
        std::vector<CDrawnItem> lines = canvas.Lines();
        ASSERT_EQ(lines.size(), c.lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_FLOAT_EQ(float(lines[i].pen.widthF()), c.lines[i].first) << i;
            EXPECT_EQ(lines[i].pen.color().alpha(), c.lines[i].second) << i;
            EXPECT_EQ(lines[i].pen.color().red(), 255) << i;
            // Three points in one polyline mean that the stroke is painted in one go. Painted
            // segment by segment, a translucent pen would blend twice at the corners.
            EXPECT_EQ(lines[i].points.size(), 3u);
        }
        EXPECT_EQ(lines.back().pen.style() == Qt::SolidLine, c.dash == SDDashStyleSolid);
    }
}

TEST_F(PenKinds, PenOutsideTheAreaDrawsOnlyWhenForced)
{
    CComPtr<CoAnnotationPen> pen = Make<CoAnnotationPen>({PointF(10, 10), PointF(60, 10)});
    Canvas canvas;
    // The stroke ends at x = 60, far from an area that starts at 300, so nothing may be recorded.
    // That empty result lets the same canvas serve for the forced drawing after it.
    pen->DrawAnnotation(canvas.gc, RectF(300, 300, 50, 50), false, 1.0f);
    EXPECT_TRUE(canvas.device.Items().empty());
    pen->DrawAnnotation(canvas.gc, RectF(300, 300, 50, 50), true, 1.0f);
    // One line and not two: the flag that forces the drawing also leaves out the halo, as in the
    // flag case of the test above.
    EXPECT_EQ(canvas.Lines().size(), 1u);
    pen->SetVisibility(false);
    Canvas hidden;
    pen->DrawAnnotation(hidden.gc, kEverywhere, false, 1.0f);
    EXPECT_TRUE(hidden.device.Items().empty());
}

TEST_F(PenKinds, OnePointPenIsAFilledDot)
{
    CComPtr<CoAnnotationPen> pen = Make<CoAnnotationPen>({PointF(10, 20)}, 4);
    Canvas canvas;
    pen->DrawAnnotation(canvas.gc, kEverywhere, false, 1.0f);
    ASSERT_EQ(canvas.device.Items().size(), 1u);
    const CDrawnItem& dot = canvas.device.Items()[0];
    EXPECT_EQ(dot.kind, CDrawnItem::ELLIPSE);
    // The box of the single point, (10, 20, 1, 1), grows by half the width 4 on each side, giving
    // the same 5 x 5 dot as the export.
    EXPECT_EQ(dot.rect, QRectF(8, 18, 5, 5));
    EXPECT_EQ(dot.brush.color().red(), 255);
}

TEST_F(PenKinds, ArrowEndShowsOnlyOnceTheStrokeIsFinished)
{
    CComPtr<CoAnnotationPen> pen;
    pen.Attach(new CoAnnotationPen(nullptr));
    pen->PutProperty(CLineCapProp(PROPID_LINEENDTYPE, SDLineCapArrowAnchor));
    // The handlers are given a null context throughout: the stroke only collects points here, and
    // drawing happens separately on a canvas.
    pen->OnCreateButtonDown(SDGraphicsContextPtr(), 0, 0, 0, 1.0f);
    CRect invalid;
    for (int i = 1; i < 6; ++i)
        pen->OnCreateMouseMove(SDGraphicsContextPtr(), 20.0f * i, 5.0f * i, 0, 1.0f, &invalid);
    Canvas growing;
    pen->DrawAnnotation(growing.gc, kEverywhere, false, 1.0f);
    EXPECT_EQ(growing.Fills(), 0u);
    // Lifting the button is what finishes the stroke. The point (120, 30) is the sixth step on the
    // line of the five moves, so the direction at the end does not change.
    pen->OnCreateButtonUp(SDGraphicsContextPtr(), 120, 30, 1.0f);
    Canvas finished;
    pen->DrawAnnotation(finished.gc, kEverywhere, false, 1.0f);
    EXPECT_EQ(finished.Fills(), 1u);
    // The halo and the main line are the two polylines, so the arrow head has to be the single
    // fill counted above.
    EXPECT_EQ(finished.Lines().size(), 2u);
}

TEST_F(PenKinds, GrowingPenDrawsItsNewestSegmentTwice)
{
    CComPtr<CoAnnotationPen> pen = Make<CoAnnotationPen>({PointF(5, 5)}, 4);
    Canvas dot;
    pen->IntermediateDraw(dot.gc, 2.0f);
    std::vector<CDrawnItem> lines = dot.Lines();
    ASSERT_EQ(lines.size(), 2u);
    // The halo and main line differ from the width by one unit divided by the scale: at scale 2,
    // width 4 gives 4 + 0.5 and 4 - 0.5.
    EXPECT_FLOAT_EQ(float(lines[0].pen.widthF()), 4.5f);
    EXPECT_EQ(lines[0].pen.color().alpha(), 128);
    EXPECT_EQ(lines[0].pen.capStyle(), Qt::FlatCap);
    EXPECT_FLOAT_EQ(float(lines[1].pen.widthF()), 3.5f);
    EXPECT_EQ(lines[1].pen.capStyle(), Qt::RoundCap);
    EXPECT_NEAR(lines[1].points[1].x() - lines[1].points[0].x(), 0.001, 1e-4);

    pen->InternalReallyAddPoint(PointF(25, 5));
    pen->InternalReallyAddPoint(PointF(25, 45));
    Canvas segment;
    pen->IntermediateDraw(segment.gc, 0.0f);
    lines = segment.Lines();
    ASSERT_EQ(lines.size(), 2u);
    // A scale of 0 cannot be divided by; the result is 4 + 1 = 5, the same as at scale 1.
    EXPECT_FLOAT_EQ(float(lines[0].pen.widthF()), 5.0f);
    // Only the segment between the last two points is drawn. The first one, from (5, 5) to (25,
    // 5), is not repeated.
    EXPECT_EQ(lines[1].points[0], QPointF(25, 5));
    EXPECT_EQ(lines[1].points[1], QPointF(25, 45));

    Canvas none;
    pen->IntermediateDraw(SDGraphicsContextPtr(), 1.0f);
    EXPECT_TRUE(none.device.Items().empty());
}

TEST_F(PenKinds, HighlighterChoosesItsPenByContextAndFlag)
{
    CComPtr<CoAnnotationHilighter> hilighter =
        Make<CoAnnotationHilighter>({PointF(10, 10), PointF(60, 10), PointF(60, 60)}, 20);
    // Halving the 50 x 50 box scales the pen by 0.5. That tells the two widths apart: 20 means the
    // plain width was used, 10 the scaled one.
    hilighter->put_RawPosition(RectF(10, 10, 25, 25));

    Canvas plain;
    hilighter->DrawAnnotation(plain.gc, kEverywhere, false, 1.0f);
    ASSERT_EQ(plain.Lines().size(), 1u);
    EXPECT_FLOAT_EQ(float(plain.Lines()[0].pen.widthF()), 20.0f);
    // 0.35 * 255 is 89.25, plus 0.5 is 89.75, and the cast cuts it to 89.
    EXPECT_EQ(plain.Lines()[0].pen.color().alpha(), int(0.35f * 255 + 0.5f));

    Canvas forced;
    // The area misses the stroke, so a line appears only because of the flag. The flag picks alpha
    // 150 but keeps the plain width, whereas a transparent context picks the same alpha with the
    // scaled width.
    hilighter->DrawAnnotation(forced.gc, RectF(500, 500, 1, 1), true, 1.0f);
    ASSERT_EQ(forced.Lines().size(), 1u);
    EXPECT_EQ(forced.Lines()[0].pen.color().alpha(), 150);
    EXPECT_FLOAT_EQ(float(forced.Lines()[0].pen.widthF()), 20.0f);

    Canvas transparent(true);
    hilighter->DrawAnnotation(transparent.gc, kEverywhere, false, 1.0f);
    ASSERT_EQ(transparent.Lines().size(), 1u);
    EXPECT_EQ(transparent.Lines()[0].pen.color().alpha(), 150);
    EXPECT_FLOAT_EQ(float(transparent.Lines()[0].pen.widthF()), 10.0f);

    Canvas nonRop(false);
    // This setting brings the stronger alpha on a context that is not transparent, so the choice
    // does not hang on the kind of context alone.
    nonRop.gc->SetUseNonROP2Highlighter(true);
    hilighter->DrawAnnotation(nonRop.gc, kEverywhere, false, 1.0f);
    EXPECT_EQ(nonRop.Lines()[0].pen.color().alpha(), 150);
}

TEST_F(PenKinds, GrowingHighlighterRepaintsTheStrokeUnderAClipAroundTheNewestSegment)
{
    CComPtr<CoAnnotationHilighter> hilighter =
        Make<CoAnnotationHilighter>({PointF(10, 10), PointF(60, 10), PointF(60, 60)}, 10);
    Canvas canvas;
    hilighter->IntermediateDraw(canvas.gc, 1.0f);
    std::vector<CDrawnItem> lines = canvas.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points.back(), QPointF(60, 60));
    EXPECT_FLOAT_EQ(float(lines[0].pen.widthF()), 10.0f);
    EXPECT_TRUE(lines[0].clipped);
    // The newest segment runs from (60, 10) to (60, 60) and is grown by the full width 10 on each
    // side: x from 50 to 70 and y from 0 to 70. A clip that was too tight would cut off the round
    // ends.
    EXPECT_EQ(lines[0].clip.boundingRect(), QRect(50, 0, 20, 70));

    // A single point shows only on a transparent surface.
    CComPtr<CoAnnotationHilighter> dot = Make<CoAnnotationHilighter>({PointF(10, 10)}, 10);
    Canvas opaque;
    dot->IntermediateDraw(opaque.gc, 1.0f);
    EXPECT_TRUE(opaque.device.Items().empty());
    Canvas transparent(true);
    dot->IntermediateDraw(transparent.gc, 1.0f);
    ASSERT_EQ(transparent.Lines().size(), 1u);
    EXPECT_EQ(transparent.Lines()[0].pen.color().alpha(), 150);
}

TEST_F(PenKinds, HighlighterSelectionGrowsByHalfItsPlainWidth)
{
    CComPtr<CoAnnotationHilighter> hilighter = Make<CoAnnotationHilighter>({PointF(0, 0), PointF(100, 100)}, 20);
    hilighter->put_RawPosition(RectF(0, 0, 50, 50));
    // The call changes the box in place, so each case starts with a fresh one.
    RectF box(0, 0, 50, 50);
    hilighter->AdjustBoundingRectToSelectionRect(box, 1.0f);
    // Half the plain width 20 is 10, and this stroke gets 5 more, which equals half its scaled
    // width of 10. Both sides grow alike: 50 + 2 * 15 = 80. The single point below gets the 10
    // alone.
    EXPECT_FLOAT_EQ(box.X, -15.0f);
    EXPECT_FLOAT_EQ(box.Width, 80.0f);

    CComPtr<CoAnnotationHilighter> dot = Make<CoAnnotationHilighter>({PointF(0, 0)}, 20);
    RectF small(0, 0, 1, 1);
    dot->AdjustBoundingRectToSelectionRect(small, 1.0f);
    EXPECT_FLOAT_EQ(small.X, -10.0f);
}

TEST_F(PenKinds, PiecesCarryTheLookAndOnlyTheirOwnLineEnds)
{
    CComPtr<CoAnnotationPen> pen = Make<CoAnnotationPen>({PointF(0, 0), PointF(100, 50)}, 4, 0x00AABBCC);
    pen->PutProperty(CLongProp(PROPID_TRANSPARENCY, 90));
    pen->PutProperty(CDashStyleProp(PROPID_DASHSTYLE, SDDashStyleDashDot));
    pen->PutProperty(CLineCapProp(PROPID_LINESTARTTYPE, SDLineCapArrowAnchor));
    pen->PutProperty(CLineCapProp(PROPID_LINEENDTYPE, SDLineCapSquareAnchor));
    // Shrinking 100 x 50 to 50 x 50 leaves a width multiplier of 0.5, which the pieces have to
    // take over.
    pen->put_RawPosition(RectF(0, 0, 50, 50));

    CAtlArray<PointF> points;
    points.Add(PointF(0, 0));
    points.Add(PointF(20, 10));
    // The two flags say whether the piece holds the start and the end of the stroke. An end made
    // by a cut gets no anchor, or each piece would show an arrow of its own.
    CComPtr<IAnnotation4Base> first = pen->CreateMatchingSegment(points, true, false);
    CComPtr<IAnnotation4Base> last = pen->CreateMatchingSegment(points, false, true);
    ASSERT_TRUE(first && last);
    EXPECT_EQ(first->GetAnnotationType(), ANNOTATION_PEN);
    EXPECT_EQ(GetLong(first, PROPID_LINESTARTTYPE), SDLineCapArrowAnchor);
    EXPECT_EQ(GetLong(first, PROPID_LINEENDTYPE), SDLineCapNoAnchor);
    EXPECT_EQ(GetLong(last, PROPID_LINESTARTTYPE), SDLineCapNoAnchor);
    EXPECT_EQ(GetLong(last, PROPID_LINEENDTYPE), SDLineCapSquareAnchor);
    EXPECT_EQ(GetLong(first, PROPID_TRANSPARENCY), 90);
    EXPECT_EQ(GetLong(first, PROPID_DASHSTYLE), SDDashStyleDashDot);
    EXPECT_EQ(GetLong(first, PROPID_LINETHICKNESS), 4);
    // The multiplier comes from the stroke and not from the new points. Without it a piece would
    // be drawn 4 wide instead of 4 * 0.5 = 2 and would stand out from the stroke it was cut from.
    EXPECT_FLOAT_EQ(GetFloat(first, PROPID_WIDTHMULTIPLIER), 0.5f);
    EXPECT_FLOAT_EQ(dynamic_cast<CAnnotationInkbased*>(first.p)->GetAdjustedPenWidth(), 2.0f);

    CComPtr<CoAnnotationHilighter> hilighter = Make<CoAnnotationHilighter>({PointF(0, 0), PointF(10, 10)}, 18);
    CComPtr<IAnnotation4Base> piece = hilighter->CreateMatchingSegment(points, true, true);
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->GetAnnotationType(), ANNOTATION_HILIGHTER);
    EXPECT_EQ(GetLong(piece, PROPID_LINETHICKNESS), 18);

    // Without a registered kind there is no piece.
    CAnnotationFactory::UnregisterKind(ANNOTATION_PEN);
    EXPECT_FALSE(pen->CreateMatchingSegment(points, true, true));
}

TEST_F(PenKinds, MirroredStrokesAreWrittenAsPicturesInOlderFormats)
{
    EnsureGuiApplication();
    CComPtr<CoAnnotationPen> pen = Make<CoAnnotationPen>({PointF(0, 0), PointF(40, 30)});
    pen->PutProperty(CBoolProp(PROPID_FLIPHORIZONTAL, true));
    CParsedXML legacy(WriteToString(pen, XSAVE_LEGACY_9));
    ASSERT_TRUE(legacy.ok());
    EXPECT_STREQ(legacy.Root()->Value(), "image");
    // The parsed document is a temporary that lives until the comparison is done, so the name it
    // hands out is still valid there.
    EXPECT_STREQ(CParsedXML(WriteToString(pen, XSAVE_NORMAL)).Root()->Value(), "polyline");

    CComPtr<CoAnnotationHilighter> hilighter = Make<CoAnnotationHilighter>({PointF(0, 0), PointF(40, 30)});
    hilighter->PutProperty(CBoolProp(PROPID_FLIPVERTICAL, true));
    EXPECT_STREQ(CParsedXML(WriteToString(hilighter, XSAVE_LEGACY_8)).Root()->Value(), "image");
}

// The picture goes through a temporary file: where none can be written the
// save fails and writes nothing, rather than an image without its picture.
TEST_F(PenKinds, AMirroredStrokeWhosePictureCannotBeWrittenFailsAndWritesNothing)
{
    EnsureGuiApplication();
    CComPtr<CoAnnotationPen> pen = Make<CoAnnotationPen>({PointF(0, 0), PointF(40, 30)});
    pen->PutProperty(CBoolProp(PROPID_FLIPHORIZONTAL, true));
    QTemporaryDir folder;
    // An empty plain file is enough: no folder can be made below it, whatever rights the tests run
    // with, whereas a write-protected folder might still accept files from a privileged user.
    QFile plain(folder.path() + "/plain");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    struct Case {
        const char* what;
        QString temporary;
        HRESULT expected;
    } cases[] = {
        {"a folder that holds files", folder.path() + "/temp", S_OK},
        {"a folder inside a plain file", folder.path() + "/plain/temp", E_FAIL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir().mkpath(folder.path() + "/temp");
        // The path is set for the whole process, so it is put back right after the save and before
        // the results are checked; otherwise later saves would go through this folder, which is
        // deleted at the end of the test.
        COrvelDirectoryPath::SetTempFileDirectoryPath(COrvelDirectoryPath(CAtlString(c.temporary)));
        CComPtr<IORVELXMLWriter> writer;
        IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
        const HRESULT result = pen->SaveToXML(XSAVE_LEGACY_9, writer, 0);
        COrvelDirectoryPath::SetTempFileDirectoryPath(COrvelDirectoryPath());
        EXPECT_EQ(c.expected, result);
        // Branches on what the case expects and not on the result, so a save that wrongly succeeds
        // still has its output compared with the empty text.
        if (FAILED(c.expected))
            EXPECT_STREQ("", writer->get_output().GetString());
        else
            EXPECT_STREQ("image", CParsedXML(writer->get_output()).Root()->Value());
    }
}
