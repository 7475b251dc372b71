/*
 * Feeds short XML fragments to the shape object and checks what it holds, what it answers through
 * its properties and what it writes back. A fragment goes through the loading helpers to a live
 * shape; `Written` saves that shape to text and parses the text again, so attributes are compared
 * as saved, and several tests load that text once more. Fill ids and page definitions live in
 * `SDBrushHelper`, outside the shapes, so tests that depend on them open a document or a save
 * first and close it at the end.
 */
#include <gtest/gtest.h>

#include "AnnotationShape.h"
#include "BrushProperties.h"
#include "ShapeTestSupport.h"
#include "brushhelper.h"
#include "xmlannotation.h"

namespace {

typedef CComPtr<CoAnnotationShape> ShapePtr;

// A square of 72 units (408 - 336 and 134 - 62), already clockwise on the screen, so its points
// keep their order when loaded. It gives no fill, fill id or `slscaler`, which lets tests see what
// the shape supplies by itself.
const char kSquare[] = "<path d=\"M336.00 62.00 L408.00 62.00 L408.00 134.00 L336.00 134.00 z\" "
                       "stroke=\"#000000\" stroke-width=\"3\"/>";

ShapePtr LoadShape(const char* xml, HRESULT* result = nullptr)
{
    return MakeObject<CoAnnotationShape>(xml, result);
}

// `hr` starts as E_FAIL, so a load that never stores a result is reported too. EXPECT_EQ does not
// stop the test: the pointer is returned even after a failed load, with the fragment printed
// beside the failure.
ShapePtr LoadOk(const char* xml)
{
    HRESULT hr = E_FAIL;
    ShapePtr shape = LoadShape(xml, &hr);
    EXPECT_EQ(hr, S_OK) << xml;
    return shape;
}

// The element of the shape; the fill definition, when written, comes first.
struct Written
{
    // Saving happens once, here. Later changes to the object do not show in this instance; a test
    // that wants them has to build another one.
    explicit Written(IAnnotation4Base* object, XSAVE mode = XSAVE_NORMAL)
        : text(WriteToString(object, mode)), xml(text, true)
    {
    }
    // Takes the last child of the root: with a definition and a path below the root, that is the
    // path. Null when the root has no child elements. The element belongs to `xml`, so it must not
    // be used after this object is gone.
    TiXmlElement* Shape() const
    {
        TiXmlElement* last = nullptr;
        for (TiXmlElement* e = xml.Root()->FirstChildElement(); e; e = e->NextSiblingElement())
            last = e;
        return last;
    }
    // Null means that the attribute was not written, or that there is no shape element; tests use
    // this to check that something is left out. The string lives in the parsed document, so on a
    // temporary `Written` it holds only to the end of the full expression.
    const char* Attr(const char* name) const { return Shape() ? Shape()->Attribute(name) : nullptr; }
    // Keeps the order of the document, which the test of the attribute order relies on. Requires a
    // shape element to be present.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const TiXmlAttribute* a = Shape()->FirstAttribute(); a; a = a->Next())
            names.push_back(a->Name());
        return names;
    }
    // Counts direct children of the root only; an element nested inside a definition is not seen.
    int Count(const char* element) const
    {
        int n = 0;
        for (TiXmlElement* e = xml.Root()->FirstChildElement(); e; e = e->NextSiblingElement())
            n += std::string(e->Value()) == element ? 1 : 0;
        return n;
    }

    // Must stay declared before `xml`: members are initialised in order of declaration, and the
    // initialiser of `xml` parses this text.
    CAtlStringA text;
    CParsedXML xml;
};

// Sets only the kind, two colours and the id, leaving the rest at its defaults. Two calls with the
// same id therefore give equal fills, which the tests on shared and repeated fills need.
SDBrushConfigure GradientFill(int id)
{
    SDBrushConfigure fill;
    fill.m_eBrushType = SDBrushTypeLinearGradient;
    fill.m_LinearGradientBrush.m_Color1 = Color(0xFF102030);
    fill.m_LinearGradientBrush.m_Color2 = Color(0xFFFFFFFF);
    fill.m_nID = id;
    return fill;
}

} // namespace

TEST(ShapeObject, IsRegisteredAsTypeThreeForEveryShapeElement)
{
    // Registration has to come first, as the shapes below are made through the helper's factory
    // path and not by naming the class.
    ASSERT_TRUE(CoAnnotationShape::RegisterWithFactory());
    for (const char* xml : {kSquare, "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" stroke-width=\"1\"/>",
                            "<polygon points=\"0,0 10,0 5,8\" stroke-width=\"1\"/>",
                            "<ellipse cx=\"5\" cy=\"5\" rx=\"5\" ry=\"3\" stroke-width=\"1\"/>"}) {
        // Declared inside the loop so that it is empty on each pass: taking the address of a
        // CComPtr that still holds an object asserts in ATL and would leak the reference.
        CComPtr<IAnnotation4Base> made;
        ASSERT_EQ(CXMLAnnotationHelper::CreateAnnotationFromXMLText(xml, nullptr, &made, false), S_OK) << xml;
        EXPECT_EQ(made->GetAnnotationType(), ANNOTATION_SHAPE);
    }
    // The registration is shared by the whole process, so it is taken back for the tests that run
    // afterwards.
    CAnnotationFactory::UnregisterKind(ANNOTATION_SHAPE);
}

TEST(ShapeObject, PathIsWrittenWithItsOutlineFillAndStrokeInOrder)
{
    ShapePtr shape = LoadOk(kSquare);
    Written out(shape);
    ASSERT_TRUE(out.xml.ok());
    EXPECT_STREQ(out.Shape()->Value(), "path");
    const std::vector<std::string> names = out.Names();
    const char* expected[] = {"fill-rule", "slscaler", "d", "shapename", "fill", "st_id", "stroke", "stroke-width"};
    // Guards the indexing below. More attributes may follow the first eight; only the order of
    // these eight is fixed here.
    ASSERT_GE(names.size(), 8u);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(names[i], expected[i]);
    EXPECT_STREQ(out.Attr("fill-rule"), "evenodd");
    EXPECT_STREQ(out.Attr("slscaler"), "0.033333");
    EXPECT_STREQ(out.Attr("d"), "M336.00 62.00 L408.00 62.00 L408.00 134.00 L336.00 134.00 z");
    EXPECT_STREQ(out.Attr("shapename"), "3");
    EXPECT_STREQ(out.Attr("fill"), "none");
    // The square has no `st_id` of its own, so the id is handed out at loading and depends on what
    // ran before. It is compared with the object's id and not with a fixed number.
    EXPECT_EQ(std::to_string(shape->GetFill().m_nID), out.Attr("st_id"));
    EXPECT_EQ(out.Count("defs"), 0);
}

TEST(ShapeObject, OutlinesAreReadClockwiseAndMappedIntoTheBox)
{
    // Counter-clockwise on the screen: read back in reverse.
    ShapePtr triangle = LoadOk("<path d=\"M0.00 0.00 L0.00 100.00 L100.00 100.00 z\" stroke-width=\"1\"/>");
    ASSERT_EQ(triangle->GetPolygonCount(), 1u);
    const CAtlArray<PointF>& points = triangle->GetPolygonPoints(0);
    ASSERT_EQ(points.GetCount(), 3u);
    // The input runs (0,0), (0,100), (100,100); reversed, the last point comes first and (0,0)
    // ends up at index 2.
    ExpectNear(points[0], 100.0f, 100.0f);
    ExpectNear(points[2], 0.0f, 0.0f);
    ExpectNear(BoxOf(triangle), 0.0f, 0.0f, 100.0f, 100.0f);

    // The box is what moves and stretches; the stored points stay.
    triangle->put_RawPosition(10.0f, 20.0f, 210.0f, 70.0f, true);
    // The arguments above are left, top, right and bottom. Stored point 0 is (100,100), the far
    // corner of the old 100 by 100 box, so it maps to 10 + 200 = 210 and 20 + 50 = 70, the far
    // corner of the new one.
    ExpectNear(triangle->GetUnrotatedPolygonPoint(0, 0), 210.0f, 70.0f);
    ExpectNear(triangle->GetPolygonPoints(0)[0], 100.0f, 100.0f);
    // The single outline has points 0 to 2, so point 3 and outline 1 are each the first index past
    // the end. Both must throw rather than read beyond the arrays.
    EXPECT_THROW(triangle->GetUnrotatedPolygonPoint(0, 3), std::exception);
    EXPECT_THROW(triangle->GetUnrotatedPolygonPoint(1, 0), std::exception);

    // Each M starts another outline, even though the first is not closed by a z. On saving, a
    // single z ends the whole string, so the text comes back as it was given.
    ShapePtr two = LoadOk("<path d=\"M0.00 0.00 L10.00 0.00 L5.00 8.00 M20.00 0.00 L30.00 0.00 L25.00 8.00 z\" "
                          "stroke-width=\"1\"/>");
    EXPECT_EQ(two->GetPolygonCount(), 2u);
    Written out(two);
    EXPECT_STREQ(out.Attr("d"),
                 "M0.00 0.00 L10.00 0.00 L5.00 8.00 M20.00 0.00 L30.00 0.00 L25.00 8.00 z");

    // Duplicates and the repeated closing point are dropped.
    ShapePtr repeated =
        LoadOk("<path d=\"M0.00 0.00 L10.00 0.00 L10.00 0.00 L10.00 10.00 L0.00 0.00 z\" stroke-width=\"1\"/>");
    // Five points come in. The second (10,0) and the final (0,0) go, leaving (0,0), (10,0) and
    // (10,10).
    EXPECT_EQ(repeated->GetPolygonPoints(0).GetCount(), 3u);
}

TEST(ShapeObject, PathsWithoutAReadableOutlineFailToLoad)
{
    // The result tells the causes apart: a `d` that is missing, empty or begins without M, an
    // attribute that is absent (`height` for the rect, `sweep-angle` for the arc, `points` for the
    // polygon) and an unknown element give E_INVALIDARG, while the ellipse's `cy`, present but
    // empty, gives E_FAIL.
    const struct {
        const char* xml;
        HRESULT result;
    } cases[] = {
        {"<path d=\"L0.00 0.00 L10.00 0.00 L5.00 8.00 z\" stroke-width=\"1\"/>", E_INVALIDARG},
        {"<path stroke-width=\"1\"/>", E_INVALIDARG},
        {"<path d=\"\" stroke-width=\"1\"/>", E_INVALIDARG},
        {"<rect x=\"0\" y=\"0\" width=\"10\" stroke-width=\"1\"/>", E_INVALIDARG},
        {"<ellipse cx=\"0\" cy=\"\" rx=\"5\" ry=\"5\" stroke-width=\"1\"/>", E_FAIL},
        {"<polygon stroke-width=\"1\"/>", E_INVALIDARG},
        {"<arc start-angle=\"0\" ellipsRectX=\"0\" ellipsRectY=\"0\" ellipsRectWidth=\"10\" "
         "ellipsRectHeight=\"10\" stroke-width=\"1\"/>",
         E_INVALIDARG},
        // An element that names no shape is refused rather than read as an
        // outline form without outlines.
        {"<circle cx=\"0\" cy=\"0\" r=\"5\" stroke-width=\"1\"/>", E_INVALIDARG},
    };
    for (const auto& c : cases) {
        // Starts as S_OK, which no case expects, so a load that leaves the result untouched fails
        // the comparison.
        HRESULT hr = S_OK;
        LoadShape(c.xml, &hr);
        EXPECT_EQ(hr, c.result) << c.xml;
    }
}

TEST(ShapeObject, RectangleReadsFourCornersAndAtLeastOneUnit)
{
    // A width of 0 is raised to 1, so the right-hand corners lie at 10 + 1 = 11; the height stays,
    // giving 20 + 40 = 60. The corners are stored clockwise from the top left, and the form is
    // that of a polygon, not one of its own.
    ShapePtr rect = LoadOk("<rect x=\"10\" y=\"20\" width=\"0\" height=\"40\" slscaler=\"0.5\" stroke-width=\"1\"/>");
    ExpectNear(BoxOf(rect), 10.0f, 20.0f, 1.0f, 40.0f);
    const CAtlArray<PointF>& corners = rect->GetPolygonPoints(0);
    ASSERT_EQ(corners.GetCount(), 4u);
    ExpectNear(corners[0], 10.0f, 20.0f);
    ExpectNear(corners[1], 11.0f, 20.0f);
    ExpectNear(corners[2], 11.0f, 60.0f);
    ExpectNear(corners[3], 10.0f, 60.0f);
    EXPECT_FLOAT_EQ(rect->GetSideLengthScale(), 0.5f);
    EXPECT_EQ(rect->GetShapeForm(), SHAPEFORM_POLYGON);
}

TEST(ShapeObject, EllipseArcAndPieSurviveSavingAndLoading)
{
    ShapePtr ellipse = LoadOk("<ellipse cx=\"50\" cy=\"40\" rx=\"30\" ry=\"20\" stroke-width=\"2\"/>");
    // Centre and radii become a box: 50 - 30 = 20 and 40 - 20 = 20 for the corner, twice the radii
    // for the size. Saving turns it back into centre and radii.
    ExpectNear(BoxOf(ellipse), 20.0f, 20.0f, 60.0f, 40.0f);
    Written ellipseOut(ellipse);
    EXPECT_STREQ(ellipseOut.Shape()->Value(), "ellipse");
    EXPECT_STREQ(ellipseOut.Attr("cx"), "50.00");
    EXPECT_STREQ(ellipseOut.Attr("ry"), "20.00");

    ShapePtr arc = LoadOk("<arc start-angle=\"10.7\" sweep-angle=\"90\" ellipsRectX=\"0\" ellipsRectY=\"0\" "
                          "ellipsRectWidth=\"100\" ellipsRectHeight=\"100\" angleLimitFrom=\"5\" "
                          "shapename=\"4\" stroke-width=\"2\"/>");
    EXPECT_EQ(arc->GetShapeForm(), SHAPEFORM_ARC);
    // An ASSERT, since the pointer is dereferenced in the lines that follow.
    ASSERT_NE(arc->GetPie(), nullptr);
    // The pie data keeps the fraction, while GetStartAngle cuts it off: 10.7 becomes 10. The saved
    // attribute has the whole number, so the fraction does not survive a round trip.
    EXPECT_FLOAT_EQ(arc->GetPie()->m_fStartAngle, 10.7f);
    EXPECT_EQ(arc->GetStartAngle(), 10);
    EXPECT_EQ(arc->GetSweepAngle(), 90);
    // An arc's box is the bounds held in its pie data, so the two have to agree after loading.
    ExpectNear(BoxOf(arc), arc->GetPie()->m_rcBounds.X, arc->GetPie()->m_rcBounds.Y, arc->GetPie()->m_rcBounds.Width,
               arc->GetPie()->m_rcBounds.Height);
    Written arcOut(arc);
    EXPECT_STREQ(arcOut.Shape()->Value(), "arc");
    EXPECT_STREQ(arcOut.Attr("start-angle"), "10.00");
    EXPECT_STREQ(arcOut.Attr("angleLimitFrom"), "5.00");
    // The input gives only the lower limit; the missing upper one is written as 360.
    EXPECT_STREQ(arcOut.Attr("angleLimitTo"), "360.00");
    ShapePtr arcCopy = LoadOk(arcOut.Shape() ? arcOut.text.GetString() : "");
    EXPECT_EQ(arcCopy->GetStartAngle(), 10);

    // A pie is rebuilt from its rectangle and angles whatever its d says.
    ShapePtr pie = LoadOk("<path d=\"M0,0 L1,1 z\" shapename=\"8\" ellipsRectX=\"0\" ellipsRectY=\"0\" "
                          "ellipsRectWidth=\"200\" ellipsRectHeight=\"200\" startAngle=\"0\" sweepAngle=\"90\" "
                          "stroke-width=\"1\"/>");
    EXPECT_EQ(pie->GetShapeForm(), SHAPEFORM_PIE);
    // The 200 by 200 rectangle has its centre at (100,100) and a radius of 100. A sweep from 0 to
    // 90 degrees runs clockwise on the screen from (200,100) to (100,200), so the quarter covers
    // 100 to 200 both ways. The M0,0 L1,1 of the input leaves no trace in the box or in the saved
    // `d`.
    ExpectNear(BoxOf(pie), 100.0f, 100.0f, 100.0f, 100.0f);
    Written pieOut(pie);
    EXPECT_STREQ(pieOut.Attr("d"),
                 "M100.000000,100.000000 L200.000000,100.000000 A100.000000,100.000000 0 0,1 100.000000,200.000000 z");
    EXPECT_STREQ(pieOut.Attr("sweepAngle"), "90.00");
    ShapePtr pieCopy = LoadOk(pieOut.text.GetString());
    ExpectNear(BoxOf(pieCopy), 100.0f, 100.0f, 100.0f, 100.0f);
}

TEST(ShapeObject, FillAttributesChooseTheFill)
{
    ShapePtr solid = LoadOk("<ellipse cx=\"5\" cy=\"5\" rx=\"5\" ry=\"5\" fill=\"#ff8000\" st_id=\"12\" "
                            "stroke-width=\"1\" stroke=\"#000000\"/>");
    EXPECT_EQ(solid->GetFill().m_eBrushType, SDBrushTypeSolidColor);
    EXPECT_EQ(solid->GetFill().m_SolidBrush.m_Color.GetValue(), 0xFFFF8000u);
    EXPECT_EQ(solid->GetFill().m_nID, 12);
    // A COLORREF holds blue, green and red from high to low, the reverse of the ARGB value above:
    // ff8000 turns into 0080FF, with a top byte of zero.
    EXPECT_EQ(solid->GetLegacyFillCOLORREF(), 0x000080FFu);

    // "none" is no fill at full opacity.
    ShapePtr none = LoadOk("<ellipse cx=\"5\" cy=\"5\" rx=\"5\" ry=\"5\" fill=\"none\" opacity=\"0.5\" "
                           "stroke-width=\"1\" stroke=\"#000000\"/>");
    EXPECT_EQ(int(none->GetFill().m_eBrushType), 4);
    // The `opacity` of 0.5 in the fragment is dropped and the transparency property reads fully
    // opaque.
    EXPECT_EQ(GetLong(none, PROPID_TRANSPARENCY), 255);

    // A style naming no known fill gives opaque white.
    ShapePtr unknown = LoadOk("<ellipse cx=\"5\" cy=\"5\" rx=\"5\" ry=\"5\" style=\"fill:url(#999)\" "
                              "stroke-width=\"1\" stroke=\"#000000\"/>");
    EXPECT_EQ(unknown->GetFill().m_eBrushType, SDBrushTypeSolidColor);
    EXPECT_EQ(unknown->GetFill().m_SolidBrush.m_Color.GetValue(), 0xFFFFFFFFu);

    // Without a stroke the outline takes the fill colour and no width.
    ShapePtr bare = LoadOk("<ellipse cx=\"5\" cy=\"5\" rx=\"5\" ry=\"5\" fill=\"#00ff00\"/>");
    CColorProp stroke(PROPID_LINECOLOR);
    ASSERT_EQ(bare->GetProperty(&stroke), S_OK);
    // Pure green sits in the middle byte of both colour orders, so the value looks the same as in
    // the attribute.
    EXPECT_EQ(stroke.m_value, 0x0000FF00u);
    EXPECT_EQ(GetLong(bare, PROPID_LINETHICKNESS), 0);
}

TEST(ShapeObject, StyleReadsTheFillDefinedOnThePage)
{
    // The order matters: the document is opened, the definition is read into it, and only then is
    // the shape loaded, because its style holds nothing but the id and is resolved during loading.
    SDBrushHelper::BeginDocument();
    // The page's definition as the fill itself writes it.
    SDBrushConfigure gradient = GradientFill(31);
    CComPtr<IORVELXMLWriter> writer;
    ASSERT_EQ(IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer), S_OK);
    gradient.GenerateSVG(writer);
    CParsedXML defs(writer->get_output());
    ASSERT_TRUE(defs.ok());
    ASSERT_EQ(SDBrushHelper::LoadFromXML(defs.Root()), S_OK);
    ShapePtr shape = LoadOk("<ellipse cx=\"5\" cy=\"5\" rx=\"5\" ry=\"5\" style=\"fill:url(#31)\" "
                            "stroke-width=\"1\" stroke=\"#000000\"/>");
    EXPECT_EQ(shape->GetFill().m_eBrushType, SDBrushTypeLinearGradient);
    EXPECT_EQ(shape->GetFill().m_nID, 31);
    // A gradient has no single colour to report. The property is refused with E_NOTIMPL and the
    // value reads 0, so callers must look at the result and not take 0 for black.
    EXPECT_EQ(GetLong(shape, PROPID_FILLCOLOR, nullptr), 0);
    HRESULT hr = S_OK;
    GetLong(shape, PROPID_FILLCOLOR, &hr);
    EXPECT_EQ(hr, E_NOTIMPL);
    SDBrushHelper::EndDocument();
}

TEST(ShapeObject, StoredFillIdsRaiseTheCounterWithoutWrappingIt)
{
    SDBrushHelper::BeginDocument();
    LoadOk("<ellipse cx=\"5\" cy=\"5\" rx=\"5\" ry=\"5\" fill=\"#ffffff\" st_id=\"40\" stroke-width=\"1\"/>");
    // An id read from a file lifts the counter to at least that id, so that ids handed out later
    // do not collide with it. The lower 7 below leaves it at 40. The check holds only if the
    // counter was not above 40 before the load.
    EXPECT_EQ(SDBrushHelper::m_IDCounter, 40);
    LoadOk("<ellipse cx=\"5\" cy=\"5\" rx=\"5\" ry=\"5\" fill=\"#ffffff\" st_id=\"7\" stroke-width=\"1\"/>");
    EXPECT_EQ(SDBrushHelper::m_IDCounter, 40);

    // The id of a fill that never had one, written unsigned, and other
    // values beyond the counter's room are renumbered.
    for (const char* id : {"4294967295", "2147483647", "0", "-3", "99999999999999999999"}) {
        CAtlStringA xml;
        xml.Format("<ellipse cx=\"5\" cy=\"5\" rx=\"5\" ry=\"5\" fill=\"#ffffff\" st_id=\"%s\" stroke-width=\"1\"/>",
                   id);
        // Read anew on each pass, since every renumbered fill moves the counter by one: from 40 to
        // 41, then 42, and so on.
        const int before = SDBrushHelper::m_IDCounter;
        ShapePtr shape = LoadOk(xml.GetString());
        EXPECT_EQ(shape->GetFill().m_nID, before + 1) << id;
        EXPECT_EQ(SDBrushHelper::m_IDCounter, before + 1) << id;
    }
    SDBrushHelper::EndDocument();
}

TEST(ShapeObject, GradientFillIsWrittenAsAStyleAfterItsDefinitionOncePerPage)
{
    ShapePtr first = LoadOk(kSquare);
    ShapePtr second = LoadOk(kSquare);
    first->PutProperty(CBrushProperties(PROPID_SHAPE_BRUSH, GradientFill(7)));
    second->PutProperty(CBrushProperties(PROPID_SHAPE_BRUSH, GradientFill(7)));

    // Both saves must lie between begin and end, because that span is what counts as one page. The
    // first shape to be written brings the definition with it; the second has the same id and only
    // refers to it.
    SDBrushHelper::BeginSaveSVG();
    Written a(first);
    Written b(second);
    SDBrushHelper::EndSaveSVG();
    EXPECT_STREQ(a.Attr("style"), "fill:url(#7)");
    // The style already carries the id, so neither a plain `fill` nor `st_id` is written beside
    // it.
    EXPECT_EQ(a.Attr("fill"), nullptr);
    EXPECT_EQ(a.Attr("st_id"), nullptr);
    EXPECT_EQ(a.Count("defs"), 1);
    EXPECT_STREQ(b.Attr("style"), "fill:url(#7)");
    EXPECT_EQ(b.Count("defs"), 0);
}

// A page writes one definition per id, so two different fills under one id would end up sharing
// the first one's colours. Changing the contents therefore costs the fill its id, while an equal
// fill keeps it.
TEST(ShapeObject, PuttingADifferentFillUnderTheSameIdGivesItAFreshId)
{
    ShapePtr shape = LoadOk(kSquare);
    SDBrushConfigure fill = GradientFill(50);
    shape->PutProperty(CBrushProperties(PROPID_SHAPE_BRUSH, fill));
    EXPECT_EQ(shape->GetFill().m_nID, 50);
    // The same setting again changes nothing.
    shape->PutProperty(CBrushProperties(PROPID_SHAPE_BRUSH, fill));
    EXPECT_EQ(shape->GetFill().m_nID, 50);

    fill.m_LinearGradientBrush.m_Color1 = Color(0xFF00FF00);
    // Read before the put, which takes the next id from the counter.
    const int counter = SDBrushHelper::m_IDCounter;
    shape->PutProperty(CBrushProperties(PROPID_SHAPE_BRUSH, fill));
    EXPECT_NE(shape->GetFill().m_nID, 50);
    EXPECT_EQ(shape->GetFill().m_nID, counter + 1);
    EXPECT_EQ(shape->GetFill().m_LinearGradientBrush.m_Color1.GetValue(), 0xFF00FF00u);

    CBrushProperties back(PROPID_SHAPE_BRUSH);
    ASSERT_EQ(shape->GetProperty(&back), S_OK);
    EXPECT_TRUE(back.m_value.IsSame(shape->GetFill()));
}

TEST(ShapeObject, LegacyFillColourFollowsTheFillKindAndAlpha)
{
    ShapePtr shape = LoadOk("<ellipse cx=\"5\" cy=\"5\" rx=\"5\" ry=\"5\" fill=\"#ffffff\" st_id=\"3\" "
                            "stroke-width=\"1\" stroke=\"#000000\"/>");
    EXPECT_EQ(shape->GetLegacyFillCOLORREF(), 0x00FFFFFFu);
    shape->PutProperty(CLongProp(PROPID_TRANSPARENCY, 0));
    // Opaque white at no opacity is no fill.
    EXPECT_EQ(shape->GetLegacyFillCOLORREF(), 0xFFFFFFFFu);
    shape->PutProperty(CLongProp(PROPID_TRANSPARENCY, 128));
    EXPECT_EQ(shape->GetFill().m_Alpha, 128);

    // A new colour gives a new id; the same colour keeps it.
    const int id = shape->GetFill().m_nID;
    shape->PutProperty(CColorProp(PROPID_FILLCOLOR, 0x00FFFFFF));
    EXPECT_EQ(shape->GetFill().m_nID, id);
    // 0x000000FF is red as a COLORREF. The alpha of 128 (0x80) put earlier is kept, which makes
    // the stored ARGB value 0x80FF0000.
    shape->PutProperty(CColorProp(PROPID_FILLCOLOR, 0x000000FF));
    EXPECT_NE(shape->GetFill().m_nID, id);
    EXPECT_EQ(shape->GetFill().m_SolidBrush.m_Color.GetValue(), 0x80FF0000u);
    EXPECT_EQ(shape->GetLegacyFillColor().GetValue(), 0x80FF0000u);

    // The kind changes only through its own property.
    shape->PutProperty(CLongProp(PROPID_SHAPE_BRUSHTYPE, SDBrushTypeHatchFill));
    EXPECT_EQ(shape->GetFill().m_eBrushType, SDBrushTypeHatchFill);
    // A hatch has no legacy colour: the direct getter answers with the no-fill value, while the
    // property refuses with E_NOTIMPL.
    EXPECT_EQ(shape->GetLegacyFillCOLORREF(), 0xFFFFFFFFu);
    HRESULT hr = S_OK;
    GetLong(shape, PROPID_FILLCOLOR, &hr);
    EXPECT_EQ(hr, E_NOTIMPL);
}

TEST(ShapeObject, PropertiesOfTheShape)
{
    ShapePtr shape = LoadOk(kSquare);
    HRESULT hr = S_OK;
    GetLong(shape, PROPID_LINESTARTTYPE, &hr);
    EXPECT_EQ(hr, E_NOTIMPL);
    GetLong(shape, PROPID_LINEENDTYPE, &hr);
    EXPECT_EQ(hr, E_NOTIMPL);
    EXPECT_EQ(GetLong(shape, PROPID_SHAPE_FORM), SHAPEFORM_POLYGON);
    // Form and name can be read but not put. The tool flag is the other way round: putting it
    // succeeds and reading it is refused.
    EXPECT_EQ(shape->PutProperty(CLongProp(PROPID_SHAPE_FORM, 0)), E_NOTIMPL);
    EXPECT_EQ(GetLong(shape, PROPID_SHAPE_NAME), SHAPENAME_POLYGON);
    EXPECT_EQ(shape->PutProperty(CLongProp(PROPID_SHAPE_NAME, 0)), E_NOTIMPL);
    EXPECT_EQ(shape->PutProperty(CLongProp(PROPID_SHAPE_TOOLFLAG, 1)), S_OK);
    GetLong(shape, PROPID_SHAPE_TOOLFLAG, &hr);
    EXPECT_EQ(hr, E_NOTIMPL);
    CStringProp path(PROPID_SHAPE_TEXTUREPATH);
    EXPECT_EQ(shape->GetProperty(&path), E_NOTIMPL);

    const PROPERTYID flags[] = {PROPID_SHAPE_PICFILL, PROPID_SHAPE_SELECTTOGGLED, PROPID_SHAPE_SHOWCENTRE,
                                PROPID_SHAPE_CONSTRAIN, PROPID_SHAPE_OPENOUTLINE};
    for (PROPERTYID id : flags) {
        ASSERT_EQ(shape->PutProperty(CBoolProp(id, true)), S_OK) << id;
        CBoolProp flag(id);
        ASSERT_EQ(shape->GetProperty(&flag), S_OK) << id;
        EXPECT_TRUE(flag.m_value) << id;
    }
    shape->PutProperty(CStringProp(PROPID_SHAPE_DIVISIONLABEL, L"4"));
    CStringProp label(PROPID_SHAPE_DIVISIONLABEL);
    shape->GetProperty(&label);
    EXPECT_EQ(Str(label.m_value), "4");
    // The saved attributes reflect the flags put in the loop above, so the order of these steps
    // matters.
    Written out(shape);
    EXPECT_STREQ(out.Attr("shapeDivisionLabel"), "4");
    EXPECT_STREQ(out.Attr("constrain"), "1");
    EXPECT_STREQ(out.Attr("PicFill"), "1");
    // Flags a copy does not keep are not written.
    ShapePtr copy = LoadOk(out.text.GetString());
    CBoolProp centre(PROPID_SHAPE_SHOWCENTRE);
    copy->GetProperty(&centre);
    EXPECT_FALSE(centre.m_value);
    EXPECT_EQ(Str(copy->GetDivisionLabel()), "4");
}

TEST(ShapeObject, CommittedHatchBecomesThePictureFillOnEverySave)
{
    ShapePtr shape = LoadOk(kSquare);
    // Each put here passes 0, so it is the property's id and not its value that tells the steps
    // apart.
    shape->PutProperty(CLongProp(PROPID_SHAPE_COMMITHATCH, 0));
    shape->PutProperty(CLongProp(PROPID_SHAPE_HATCHON, 0));
    // Building the temporary performs the save. Another one is built after the hatch goes off,
    // which shows that the picture fill is worked out again and does not stick at its first
    // result.
    EXPECT_STREQ(Written(shape).Attr("PicFill"), "1");
    // The hatch goes off: the next save follows it again.
    shape->PutProperty(CLongProp(PROPID_SHAPE_HATCHFROMSELECTTOGGLED, 0));
    EXPECT_EQ(Written(shape).Attr("PicFill"), nullptr);
    CBoolProp pic(PROPID_SHAPE_PICFILL);
    shape->GetProperty(&pic);
    EXPECT_FALSE(pic.m_value);
}

TEST(ShapeObject, DisplayFlagsAreWrittenAndRead)
{
    // Four separate flags, all set together, each written under its own name. The `shapename` of 9
    // is kept as given and not worked out from the three points.
    ShapePtr shape = LoadOk("<path d=\"M0.00 0.00 L10.00 0.00 L5.00 8.00 z\" showVertex=\"1\" showSideLength=\"1\" "
                            "showInteriorAngle=\"1\" showVertexPoint=\"1\" shapename=\"9\" stroke-width=\"1\"/>");
    EXPECT_TRUE(shape->IsVertexDisplayEnabled());
    EXPECT_TRUE(shape->IsSideLengthsDisplayEnabled());
    EXPECT_TRUE(shape->IsInterialAngleDisplayEnabled());
    EXPECT_TRUE(shape->IsVertexPointDisplayEnabled());
    Written out(shape);
    for (const char* name : {"showVertex", "showSideLength", "showInteriorAngle", "showVertexPoint"})
        EXPECT_STREQ(out.Attr(name), "1") << name;
    EXPECT_STREQ(out.Attr("shapename"), "9");
}
