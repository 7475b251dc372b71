/*
 * Tests the drawing tools as holders of settings, tool XML and, for some kinds, a prototype
 * object, and checks how these stay in step. PutProperty changes a setting,
 * CreateXmlForToolChanges builds a report from the present state, which some kinds also store, and
 * GetToolXML returns the stored text. IsSameTool compares two tools from the point of view of the
 * one it is called on, so several tests ask in both directions. Further tests cover attribute
 * handling in the XML, independent copies and painting of menu entries.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstring>

#include "AnnotationFactory.h"
#include "BrushProperties.h"
#include "CalligraphicTool.h"
#include "ConnectorTool.h"
#include "CurvelineTool.h"
#include "EquationTool.h"
#include "EraserTool.h"
#include "FancyPenTool.h"
#include "FillTool.h"
#include "FontInfoProp.h"
#include "HilighterTool.h"
#include "IrregularPolygonTool.h"
#include "MeasurementTool.h"
#include "PenTool.h"
#include "PresentationTool.h"
#include "RegularPolygonTool.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"
#include "SelectionTool.h"
#include "ShapeRecognitionTool.h"
#include "ShapeTool.h"
#include "TextTool.h"
#include "ToolTestSupport.h"
#include "layoutmanager.h"

namespace {

const eSDLineCap kNoAnchor = SDLineCapNoAnchor;
const eSDLineCap kArrow = SDLineCapArrowAnchor;

// Transparency, fading, caps and dash style are fixed, so two pens made here can differ only in
// colour and width.
boost::shared_ptr<CPenTool> MakePen(COLORREF colour, LONG width)
{
    return boost::shared_ptr<CPenTool>(new CPenTool(colour, width, 255, 6, false, kNoAnchor, kNoAnchor,
                                                    SDDashStyleSolid, boost::shared_ptr<SDImage>()));
}

CComPtr<IAnnotation4Base> ShapeFromXML(const char* xml)
{
    return CDrawingTool::ObjectFromXML(CAtlStringA(xml), nullptr);
}

// The square and the triangle share fill, stroke, width and even shapename, so only the d outline
// tells them apart.
const char kSquare[] = "<path fill-rule=\"evenodd\" d=\"M0.00 0.00 L10.00 0.00 L10.00 10.00 L0.00 10.00 \" "
                       "fill=\"none\" stroke=\"#000000\" stroke-width=\"3\" shapename=\"3\"/>";
const char kTriangle[] = "<path fill-rule=\"evenodd\" d=\"M0.00 0.00 L10.00 10.00 L0.00 10.00 \" "
                         "fill=\"none\" stroke=\"#000000\" stroke-width=\"3\" shapename=\"3\"/>";

// A tool of any kind answering fixed XML, for the comparisons of others.
class CXmlOnlyTool : public CSelectionTool
{
public:
    // Writes the text straight into the stored tool XML, so a comparison that reads the other
    // side's XML sees exactly this string.
    explicit CXmlOnlyTool(const char* xml) { m_toolXML = xml; }
};

} // namespace

TEST(PenTool, PrototypeCarriesEverySettingAndReadsBack)
{
    // Fading, transparency, caps and dash style all differ from what MakePen uses, so a setting
    // lost on the way through the prototype would not be hidden by a common value.
    CPenTool pen(0x00123456u, 7, 200, 9, true, SDLineCapRoundAnchor, kArrow, SDDashStyleDot,
                 boost::shared_ptr<SDImage>());
    CComPtr<IAnnotation4Base> stroke = pen.CreateToolPrototype(boost::shared_ptr<ITempFileManager>());
    ASSERT_TRUE(stroke);
    EXPECT_EQ(ANNOTATION_PEN, stroke->GetAnnotationType());

    // A pen made from that stroke holds the same settings and is the same tool.
    CPenTool copy(stroke, boost::shared_ptr<SDImage>());
    // Asked in both directions because sameness is not symmetric for every pair of tools.
    EXPECT_TRUE(copy.IsSameTool(&pen));
    EXPECT_TRUE(pen.IsSameTool(&copy));
    // In these reads the last argument differs from the expected value, so a property that is not
    // held cannot pass by falling back to it.
    EXPECT_EQ(0x00123456u, ToolProperty::ReadColor(&copy, PROPID_LINECOLOR, 0));
    EXPECT_EQ(9, ToolProperty::ReadLong(&copy, TOOLPROP_FADETIME, 0));
    EXPECT_TRUE(ToolProperty::ReadBool(&copy, TOOLPROP_FADEENABLE, false));
    EXPECT_EQ(kArrow, ToolProperty::ReadLineCap(&copy, TOOLPROP_LINEEND, 0));
    // Made from an object, the tool XML is that object's XML.
    EXPECT_NE(-1, copy.GetToolXML().Find("<polyline"));
    EXPECT_TRUE(copy.GetPrototype() != nullptr);
}

TEST(PenTool, PutPropertyChangesOnlyTheSetting)
{
    boost::shared_ptr<CPenTool> pen = MakePen(0, 3);
    const CAtlStringA report = pen->CreateXmlForToolChanges();
    // The width changes at once but the stored XML does not: report still equals GetToolXML()
    // until CreateXmlForToolChanges runs again.
    pen->PutProperty(CLongProp(PROPID_LINETHICKNESS, 12));
    pen->PutProperty(CLongProp(TOOLPROP_FONT, 1)); // not held: ignored
    EXPECT_EQ(12, ToolProperty::ReadLong(pen.get(), PROPID_LINETHICKNESS, 0));
    EXPECT_EQ(report, pen->GetToolXML());
    // The report brings the tool XML up to date.
    EXPECT_NE(report, pen->CreateXmlForToolChanges());
    CFontInfoProp font(TOOLPROP_FONT);
    // Writing a property the pen does not hold passes silently, while reading it reports
    // E_NOTIMPL.
    EXPECT_EQ(E_NOTIMPL, pen->GetProperty(&font));
}

TEST(DrawingTool, SamenessReadsMissingNumbersAsProbes)
{
    boost::shared_ptr<CPenTool> pen = MakePen(0x000000FFu, 5);
    CHilighterTool marker(0x000000FFu, 5, boost::shared_ptr<SDImage>());
    // The highlighter holds no transparency, caps or dash style: the pen's
    // 255 is compared with the probe 1.
    EXPECT_FALSE(pen->IsSameTool(&marker));
    // The highlighter asks only about settings it holds itself, and colour and width agree, so the
    // same pair that fails the other way round matches here.
    EXPECT_TRUE(marker.IsSameTool(pen.get()));
    // This pen's own transparency 1, caps 255 and dash style 5 equal the probes used for missing
    // answers, so a highlighter that lacks all of them still counts as the same tool.
    CPenTool probeLike(0x000000FFu, 5, 1, 0, false, static_cast<eSDLineCap>(255), static_cast<eSDLineCap>(255),
                       static_cast<eSDDashStyle>(5), boost::shared_ptr<SDImage>());
    EXPECT_TRUE(probeLike.IsSameTool(&marker));

    // Fill tools compare fill colour and transparency; a pen holds no fill
    // colour, so the fill tool compares its colour with -2.
    CFillTool grey(0x00C0C0C0u, 255, CAtlStringA());
    CFillTool alsoGrey(0x00C0C0C0u, 255, CAtlStringA());
    EXPECT_TRUE(grey.IsSameTool(&alsoGrey));
    EXPECT_FALSE(grey.IsSameTool(pen.get()));
    // As a 32-bit value 0xFFFFFFFE is -2, the probe for a missing fill colour, and both
    // transparencies are 255, so the pen passes as the same fill tool.
    CFillTool noColour(0xFFFFFFFEu, 255, CAtlStringA());
    EXPECT_TRUE(noColour.IsSameTool(pen.get()));

    CSelectionTool selection;
    EXPECT_TRUE(selection.IsSameTool(&selection));
    // A different class, but derived from the selection tool, and that is enough for a match; the
    // pen is not.
    CXmlOnlyTool anySelection("");
    EXPECT_TRUE(selection.IsSameTool(&anySelection));
    EXPECT_FALSE(selection.IsSameTool(pen.get()));

    // These two kinds never match here, not even against themselves, so a caller cannot use
    // IsSameTool to find the current one again.
    CEquationTool equation{CAtlStringA()};
    CMeasurementTool ruler(0, CAtlStringA());
    EXPECT_FALSE(equation.IsSameTool(&equation));
    EXPECT_FALSE(ruler.IsSameTool(&ruler));
}

// The walk takes each attribute of the other side and looks it up on its own side. That makes it
// one-way: {a, b} against {a} matches, {a} against {a, b} does not.
TEST(DrawingTool, ElementWalkComparesTheOtherSidesAttributesOnly)
{
    // The names work for attributes and for elements alike: the first case differs only in a
    // points attribute, and a later one has a whole points element in front of the match.
    CAtlArray<CAtlString> exceptions;
    exceptions.Add(CAtlString(L"points"));
    exceptions.Add(CAtlString(L"xml:id"));
    struct Case {
        const char* own;
        const char* other;
        bool same;
    } cases[] = {
        {"<g a=\"1\"><p points=\"1\"/></g>", "<g a=\"1\"><p points=\"2\"/></g>", true},
        {"<g a=\"1\" b=\"2\"/>", "<g a=\"1\"/>", true},  // own-only attributes ignored
        {"<g a=\"1\"/>", "<g a=\"1\" b=\"2\"/>", false}, // the other's extra attribute
        {"<g a=\"1\"><p c=\"1\"/></g>", "<g a=\"1\"><p c=\"2\"/></g>", false},
        {"<g a=\"\"/>", "<g a=\"\"/>", false},           // empty values never match
        {"<g/><h/>", "<g/>", true},                      // trailing elements ignored
        {"<g/>", "<h/>", false},
        {"<points/><g/>", "<g/>", true},                 // excepted element names skipped
        {"not xml", "<g a=\"1\"/>", true},               // nothing to walk
    };
    for (const Case& c : cases) {
        // The element pointers passed below point into these documents, so both must stay alive
        // during the comparison.
        boost::shared_ptr<TiXmlDocument> own = ParseToolXML(c.own);
        boost::shared_ptr<TiXmlDocument> other = ParseToolXML(c.other);
        EXPECT_EQ(c.same, CDrawingTool::IsSameXmlElement(own->FirstChildElement(), other->FirstChildElement(),
                                                         exceptions))
            << c.own << " / " << c.other;
    }
}

TEST(DrawingTool, AddNewAttributeKeepsTopLevelElementsOnly)
{
    // One string holds the different cases: path 1 has no tooltype and gains one, path 2 is nested
    // in a g and stays as it is, path 3 has "x" and it is replaced. The blank between the elements
    // is lost because the text is written anew.
    CAtlStringA xml("<path d=\"1\"/> <g><path d=\"2\"/></g><path d=\"3\" tooltype=\"x\"/>");
    EXPECT_TRUE(CDrawingTool::AddNewAttributeToXMLNode(xml, "path", "tooltype", CAtlString(L"regular")));
    EXPECT_STREQ("<path d=\"1\" tooltype=\"regular\"/><g><path d=\"2\"/></g><path d=\"3\" tooltype=\"regular\"/>",
                 xml.GetString());

    CAtlStringA untouched("<path d=\"1\"/>");
    // An empty value and an empty element name are both refused, and the text is left as it was.
    // The last call below fails for another reason: no line element exists.
    EXPECT_FALSE(CDrawingTool::AddNewAttributeToXMLNode(untouched, "path", "tooltype", CAtlString()));
    EXPECT_FALSE(CDrawingTool::AddNewAttributeToXMLNode(untouched, "", "tooltype", CAtlString(L"x")));
    EXPECT_STREQ("<path d=\"1\"/>", untouched.GetString());
    EXPECT_FALSE(CDrawingTool::AddNewAttributeToXMLNode(untouched, "line", "tooltype", CAtlString(L"x")));
}

TEST(FancyPenTool, SameLookDespiteStrokeDetails)
{
    const char kPen[] = "<g class=\"fancypen\" pentype=\"1\" stroke-width=\"12\"><g class=\"penink\" inkstyle=\"1\" "
                        "order=\"1\"><polyline fill=\"none\" points=\"0.0,0.0 100.0,100.0\" stroke=\"#0000ff\" "
                        "stroke-width=\"0\"/></g></g>";
    // The width given here wins over the XML: the prototype reports 21, not the stroke-width of 12
    // in the text.
    CFancyPenTool pen{CAtlStringA(kPen), 21, 255, boost::shared_ptr<SDImage>()};
    ASSERT_TRUE(pen.GetPrototype() != nullptr);
    EXPECT_EQ(21, ToolProperty::ReadLong(pen.GetPrototype(), PROPID_LINETHICKNESS, 0));

    // The other's XML as a stroke of that pen would carry it.
    CAtlStringA stroke = pen.GetPenXML();
    CXmlOnlyTool sameLook(stroke.GetString());
    EXPECT_TRUE(pen.IsSameTool(&sameLook));

    CAtlStringA recoloured = stroke;
    // Only the ink colour changes, so the failed match comes from that one attribute.
    recoloured.Replace("#0000ff", "#ff0000");
    CXmlOnlyTool otherLook(recoloured.GetString());
    EXPECT_FALSE(pen.IsSameTool(&otherLook));
    // Without any element there is no look to compare, and the pen answers false. The selection
    // tool above accepts the same empty XML.
    CXmlOnlyTool noXml("");
    EXPECT_FALSE(pen.IsSameTool(&noXml));
}

TEST(ShapeTool, OutlinesCompareByPathOrCircleName)
{
    CShapeTool square(ShapeFromXML(kSquare));
    ASSERT_TRUE(square.GetPrototype() != nullptr);
    CShapeTool again(ShapeFromXML(kSquare));
    CShapeTool triangle(ShapeFromXML(kTriangle));
    EXPECT_TRUE(square.IsSameTool(&again));
    EXPECT_FALSE(square.IsSameTool(&triangle));

    // An ellipse element has no d outline. This one and the next differ in ry, 5 against 8, and in
    // shapename, 0 against 2.
    const char kCircle[] = "<ellipse cx=\"5\" cy=\"5\" rx=\"5\" ry=\"5\" fill=\"none\" stroke=\"#000000\" "
                           "stroke-width=\"3\" shapename=\"0\"/>";
    const char kEllipse[] = "<ellipse cx=\"5\" cy=\"5\" rx=\"5\" ry=\"8\" fill=\"none\" stroke=\"#000000\" "
                            "stroke-width=\"3\" shapename=\"2\"/>";
    CShapeTool circle(ShapeFromXML(kCircle));
    CShapeTool ellipse(ShapeFromXML(kEllipse));
    EXPECT_FALSE(circle.IsSameTool(&ellipse));
    EXPECT_TRUE(circle.IsSameTool(&circle));

    // Another line colour or fill is another tool.
    triangle.PutProperty(CColorProp(PROPID_LINECOLOR, 0x000000FFu));
    EXPECT_FALSE(again.IsSameTool(&triangle));
    SDBrushConfigure red;
    red.m_eBrushType = static_cast<eSDBrushType>(0);
    red.m_SolidBrush.m_Color = Color(0xFFFF0000u);
    // This tool still has the square's outline and line settings, so the solid red brush alone
    // makes the two differ.
    again.PutProperty(CBrushProperties(TOOLPROP_BRUSH, red));
    EXPECT_FALSE(square.IsSameTool(&again));
}

TEST(ShapeTool, BrushWithSameSettingsButOtherIdentityGetsItsOwn)
{
    CShapeTool square(ShapeFromXML(kSquare));
    SDBrushConfigure fill = square.GetBrush();
    const int before = fill.m_nID;
    // The settings stay equal and only the identity changes. The tool then takes neither the old
    // number nor the one offered but a number of its own, so callers must read the identity back
    // after setting a brush.
    fill.m_nID = before + 1000;
    square.PutProperty(CBrushProperties(TOOLPROP_BRUSH, fill));
    EXPECT_NE(before, square.GetBrush().m_nID);
    EXPECT_NE(before + 1000, square.GetBrush().m_nID);

    const int now = square.GetBrush().m_nID;
    // Handing the tool its own brush back, identity included, leaves the number alone.
    square.PutProperty(CBrushProperties(TOOLPROP_BRUSH, square.GetBrush()));
    EXPECT_EQ(now, square.GetBrush().m_nID);
}

TEST(DrawingTool, ReportsOfTheKindsWithoutObjects)
{
    // The report replaces the "old" text in the stored XML as well, as the second check shows.
    CEraserTool eraser(boost::shared_ptr<SDBitmap>(), 50, CAtlStringA("old"));
    EXPECT_STREQ("<eraser_tool stroke-width=\"50\"/>", eraser.CreateXmlForToolChanges().GetString());
    EXPECT_STREQ("<eraser_tool stroke-width=\"50\"/>", eraser.GetToolXML().GetString());

    CEquationTool equation{CAtlStringA()};
    EXPECT_STREQ("<equation/>", equation.CreateXmlForToolChanges().GetString());
    CSelectionTool selection;
    EXPECT_STREQ("<no_tool />", selection.CreateXmlForToolChanges().GetString());

    // No prototype for kind 3: the report is the tool XML as it was.
    CMeasurementTool other(3, CAtlStringA("<kept/>"));
    EXPECT_FALSE(other.CreateToolPrototype(boost::shared_ptr<ITempFileManager>()));
    EXPECT_STREQ("<kept/>", other.CreateXmlForToolChanges().GetString());
    // A null prototype clears the stored XML, so the "<kept/>" that the report returned a moment
    // ago is gone.
    other.UpdateFromPrototype(nullptr);
    EXPECT_TRUE(other.GetToolXML().IsEmpty());
}

TEST(FillTool, ReportsDescribeTheBrush)
{
    SDBrushConfigure none;
    none.m_eBrushType = SDBrushConfigure::BrushTypeTransparent;
    none.m_nID = 7;
    // The opacity in the report is the tool's 128 and st_id is the brush's m_nID. A transparent
    // brush gives fill "none" and no solid_fill attribute.
    CFillTool clear(0xFFFFFFFFu, 128, none, CAtlStringA());
    EXPECT_STREQ("<fill_tool fill=\"none\" opacity=\"128\" st_id=\"7\" type=\"eSDNoBrush\"/>",
                 clear.CreateXmlForToolChanges().GetString());

    SDBrushConfigure solid;
    solid.m_eBrushType = static_cast<eSDBrushType>(0);
    solid.m_SolidBrush.m_Color = Color(0x80102030u); // alpha dropped, red first
    solid.m_nID = 3;
    // Two colour layouts meet in one report. The tool's 0x000000FF is a COLORREF with red in the
    // low byte and becomes #ff0000; the brush's 0x80102030 has alpha on top and becomes #102030.
    CFillTool painted(0x000000FFu, 255, solid, CAtlStringA());
    EXPECT_STREQ("<fill_tool fill=\"#ff0000\" opacity=\"255\" st_id=\"3\" type=\"eSDSolidBrush\" "
                 "solid_fill=\"#102030\"/>",
                 painted.CreateXmlForToolChanges().GetString());

    // Made from empty XML alone, the tool starts with a linear gradient from #c0c0c0 to #808080
    // between offsets 0 and 1.
    CFillTool standard{CAtlStringA()};
    const CAtlStringA gradient = standard.CreateXmlForToolChanges();
    EXPECT_NE(-1, gradient.Find("type=\"eSDLinearGradientBrush\" offset1=\"0.00\" offset2=\"1.00\""));
    EXPECT_NE(-1, gradient.Find("color1=\"#c0c0c0\" color2=\"#808080\""));
    // Only a texture fill answers the picture path.
    CStringProp path(TOOLPROP_TEXTUREPATH);
    EXPECT_EQ(E_NOTIMPL, standard.GetProperty(&path));
    // A new brush takes the tool's transparency.
    standard.PutProperty(CLongProp(PROPID_TRANSPARENCY, 90));
    standard.PutProperty(CBrushProperties(TOOLPROP_BRUSH, solid));
    EXPECT_EQ(90, standard.GetBrush().m_Alpha);
}

TEST(PolygonTools, ReportCarriesTheKindOnlyOnTheCopyReturned)
{
    CRegularPolygonTool regular(0, 3, 0xFFFFFFFFu, 255,
                                CAtlStringA("<path fill-rule=\"evenodd\" d=\"M10.00 0.00 L18.66 15.00 L1.34 15.00 z\" "
                                            "shapename=\"9\" fill=\"none\" stroke=\"#000000\" stroke-width=\"3\"/>"),
                                SDDashStyleSolid);
    ASSERT_TRUE(regular.GetPrototype() != nullptr);
    EXPECT_EQ(4, static_cast<int>(regular.GetBrush().GetActiveBrushType()));
    // The tooltype mark is on the returned text only; the stored XML keeps its path element
    // without it. Code that needs the mark must use the return value.
    const CAtlStringA report = regular.CreateXmlForToolChanges();
    EXPECT_NE(-1, report.Find("tooltype=\"regular\""));
    EXPECT_EQ(-1, regular.GetToolXML().Find("tooltype"));
    EXPECT_NE(-1, regular.GetToolXML().Find("<path"));

    CIrregularPolygonTool irregular(0, 3, 0x0000FFFFu, 255, CAtlStringA(kTriangle), SDDashStyleSolid);
    // The COLORREF 0x0000FFFF has red and green at full and blue at 0. With opaque alpha on top
    // and red placed first it becomes 0xFFFFFF00.
    EXPECT_EQ(0xFFFFFF00u, irregular.GetBrush().m_SolidBrush.m_Color.GetValue());
    EXPECT_NE(-1, irregular.CreateXmlForToolChanges().Find("tooltype=\"irregular\""));
    EXPECT_EQ(TOOL_IRREGULARPOLYGON, irregular.CreateCopy()->GetCurrentToolType());
}

TEST(DrawingTool, MarkedReportsOfPresentationAndRecognitionPens)
{
    CPenTool pen(0x00FF0000u, 3, 255, 6, true, kNoAnchor, kNoAnchor, SDDashStyleSolid, boost::shared_ptr<SDImage>());
    CPresentationTool presentation(pen.GetPrototype());
    // The return value is dropped on purpose of the check: the magicpen mark is looked for in the
    // stored XML, unlike the polygon mark, which is only in the returned text.
    presentation.CreateXmlForToolChanges();
    EXPECT_NE(-1, presentation.GetToolXML().Find("magicpen=\"1\""));

    // The dash style given here overrides the solid one of the pen whose prototype is passed in.
    CShapeRecognitionTool recognition(pen.GetPrototype(), boost::shared_ptr<SDImage>(), SDDashStyleDot);
    EXPECT_EQ(SDDashStyleDot, ToolProperty::ReadDashStyle(&recognition, TOOLPROP_DASHSTYLE, 0));
    EXPECT_NE(-1, recognition.CreateXmlForToolChanges().Find("shaperecognition=\"1\""));

    // The curved line reports without storing.
    CCurvelineTool curve(0, 3, 255, SDDashStyleSolid, kNoAnchor, kArrow);
    const CAtlStringA report = curve.CreateXmlForToolChanges();
    EXPECT_EQ(0, report.Find("<"));
    EXPECT_TRUE(curve.GetToolXML().IsEmpty());
}

TEST(TextTool, FontDecidesSamenessAndRightToLeftPrototype)
{
    CFontInfo arial(CAtlString(L"Arial"), 0, 16, false, false, false, 0);
    CTextTool text(arial, 255, CAtlStringA());
    // A text tool made from a font holds no prototype at first; CreateToolPrototype below builds
    // and returns one on request.
    EXPECT_TRUE(text.GetPrototype() == nullptr);
    CTextTool same(arial, 255, CAtlStringA());
    EXPECT_TRUE(text.IsSameTool(&same));

    CFontInfo bigger = arial;
    bigger.m_fSize = 24;
    CTextTool biggerText(bigger, 255, CAtlStringA());
    EXPECT_FALSE(text.IsSameTool(&biggerText));
    CFontInfo notANumber = arial;
    // NaN compares unequal even to itself, so a tool with this font size is not the same tool as
    // itself.
    notANumber.m_fSize = std::nan("");
    CTextTool odd(notANumber, 255, CAtlStringA());
    EXPECT_FALSE(odd.IsSameTool(&odd));

    // Colour goes into the font.
    text.PutProperty(CColorProp(PROPID_LINECOLOR, 0x00FF0000u));
    EXPECT_EQ(0x00FF0000u, text.GetFont().m_crColor);
    // Only the colour inside the font has changed, and that alone ends the match with a tool built
    // from the same font.
    EXPECT_FALSE(text.IsSameTool(&same));

    CComPtr<IAnnotation4Base> normal = same.CreateToolPrototype(boost::shared_ptr<ITempFileManager>());
    ASSERT_TRUE(normal);
    EXPECT_EQ(ANNOTATION_TEXT, normal->GetAnnotationType());
    EXPECT_EQ(255, ToolProperty::ReadLong(normal.p, PROPID_TRANSPARENCY, 0));

    struct RightToLeft : CGenericGUILang {
        bool IsUIRightToLeft() const override { return true; }
    } rightToLeft;
    // The language pointer is global, so it is swapped only around the one call that reads it. It
    // is restored before the assertion below, since a failing ASSERT_TRUE returns at once and
    // would leave the pointer on a dead local object.
    IGUILang* saved = CBasicLayoutManager::m_pGUILang;
    CBasicLayoutManager::m_pGUILang = &rightToLeft;
    CComPtr<IAnnotation4Base> mirrored = same.CreateToolPrototype(boost::shared_ptr<ITempFileManager>());
    CBasicLayoutManager::m_pGUILang = saved;
    ASSERT_TRUE(mirrored);
    EXPECT_FALSE(ToolProperty::ReadBool(mirrored.p, TOOLPROP_LANGUAGEDIRECTION, true));
}

TEST(DrawingTool, CopiesAreIndependentButEqual)
{
    boost::shared_ptr<CPenTool> pen = MakePen(0x000000FFu, 4);
    pen->SetName("red");
    // Brings the stored XML up to date before copying, so the comparison of both XML texts works
    // on a real report.
    pen->CreateXmlForToolChanges();
    boost::shared_ptr<CPenTool> copy = pen->CreateCopy();
    EXPECT_TRUE(copy->IsSameTool(pen.get()));
    EXPECT_EQ(pen->GetToolXML(), copy->GetToolXML());
    EXPECT_STREQ("red", copy->GetName().GetString());
    // The copy has a prototype object of its own. That is why setting its width to 9 leaves the
    // original at 4.
    EXPECT_NE(pen->GetPrototype(), copy->GetPrototype());
    copy->PutProperty(CLongProp(PROPID_LINETHICKNESS, 9));
    EXPECT_EQ(4, ToolProperty::ReadLong(pen.get(), PROPID_LINETHICKNESS, 0));

    CConnectorTool line(0, 3, 255, SDDashStyleDash, kNoAnchor, kArrow);
    EXPECT_TRUE(line.CreateCopy()->IsSameTool(&line));
}

TEST(DrawingTool, MenuEntriesPaintInsideTheirCell)
{
    QImage surface(400, 200, QImage::Format_ARGB32);
    // A transparent start lets the loop below treat every pixel with non-zero alpha as painted.
    surface.fill(Qt::transparent);
    // The context draws into surface, which is declared first and so outlives it.
    boost::shared_ptr<SDGraphicsContext> context(new SDGraphicsContext(&surface));

    boost::shared_ptr<SDBitmap> picture(new SDBitmap(30, 20));
    // The eraser entry is its picture alone: give it something to show.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            picture->SetPixel(x, y, Color(0xFF808080u));
    CEraserTool eraser(picture, 20, CAtlStringA());
    // The entry is larger than its 30 by 20 picture: 20 wider and 10 taller.
    EXPECT_EQ(50, eraser.GetMenuItemSize().cx);
    EXPECT_EQ(30, eraser.GetMenuItemSize().cy);

    boost::shared_ptr<CPenTool> pen = MakePen(0, 3);
    CShapeTool square(ShapeFromXML(kSquare));
    CTextTool text(CFontInfo(CAtlString(L"Arial"), 0, 36, false, false, false, 0), 255, CAtlStringA());
    CDrawingTool* tools[] = {pen.get(), &square, &text, &eraser};
    for (CDrawingTool* tool : tools) {
        const CSize size = tool->GetMenuItemSize();
        // The cell starts away from the corner, so painting that ignores the cell's position or
        // spills to the left or above lands on the surface and is counted.
        const CRect cell(20, 30, 20 + size.cx, 30 + size.cy);
        // Each tool gets a cleared surface; otherwise pixels of the tool before it, whose cell has
        // another size, could count as outside.
        surface.fill(Qt::transparent);
        tool->DrawItem(context, cell, true, true);
        int inside = 0, outside = 0;
        for (int y = 0; y < surface.height(); ++y)
            for (int x = 0; x < surface.width(); ++x) {
                if (qAlpha(surface.pixel(x, y)) == 0)
                    continue;
                // Leaves one pixel of slack on every side, for instance for blurred edges: right
                // and bottom normally lie just past a rectangle, yet they count as inside. The
                // eraser's cell runs from 20 to 70 across, so x from 19 to 70 is accepted.
                const bool in = x >= cell.left - 1 && x <= cell.right && y >= cell.top - 1 && y <= cell.bottom;
                (in ? inside : outside)++;
            }
        // Without this check a tool that paints nothing would pass, since it has no pixels outside
        // either.
        EXPECT_GT(inside, 0) << tool->GetCurrentToolType();
        EXPECT_EQ(0, outside) << tool->GetCurrentToolType();
    }
    EXPECT_EQ(CSize(251, 55), text.GetMenuItemSize());
    // The size does not depend on a usable pen: it is asked of a tool made from empty XML.
    EXPECT_EQ(CSize(122, 41), CFancyPenTool(CAtlStringA(), 3, 255, boost::shared_ptr<SDImage>()).GetMenuItemSize());
}
