#include <gtest/gtest.h>

#include <string>

#include <QBrush>
#include <QPen>

#include "AnnotationPen.h"
#include "ICachableAnnotation.h"
#include "InkTestSupport.h"
#include "PenInk.h"
#include "SDBrush.h"
#include "SDGraphicsContext.h"
#include "SDImage.h"
#include "SDMatrix.h"
#include "SDPen.h"
#include "SDTextureBrush.h"

namespace {

// Reaches the ink's objects and cached state.
class CTestPenInk : public CPenInk
{
public:
    CTestPenInk() = default;
    CTestPenInk(CPenInk* source, float width) : CPenInk(source, width) {}
    CAnnotationArray& Objects() { return m_aAnnotations; }
    boost::shared_ptr<SDImage> Tile() const { return m_spTileImage; }
    float InkSize() const { return m_fInkSize; }
    int TiledSize() const { return m_iTiledSize; }
    SDBrush* Brush() const { return m_pBrush; }
};

const char kRedModel[] =
    "<g class=\"penink\" inkstyle=\"1\" order=\"0\"><polyline fill=\"none\" points=\"0,0 10,10 \" stroke=\"#ff0000\" "
    "stroke-width=\"%d\"/></g>";

class PenInks : public testing::Test
{
protected:
    void SetUp() override
    {
        UsePrivateSettings();
        EnsureGuiApplication();
        CoAnnotationPen::Register();
    }
    void TearDown() override { CAnnotationFactory::UnregisterKind(ANNOTATION_PEN); }

    // An ink read from its element; the test owns the one reference.
    static CTestPenInk* Load(const CAtlStringA& xml, HRESULT expected = S_OK)
    {
        CParsedXML parsed(xml);
        EXPECT_TRUE(parsed.ok()) << xml.GetString();
        CTestPenInk* ink = new CTestPenInk();
        EXPECT_EQ(expected, ink->LoadFromXML(parsed.Root()));
        return ink;
    }

    static CAtlStringA Model(int width)
    {
        CAtlStringA xml;
        xml.Format(kRedModel, width);
        return xml;
    }

    static CAtlStringA Save(CPenInk* ink, XSAVE mode, int order, CAtlArray<PointF>* points, int width,
                            HRESULT expected = S_OK)
    {
        CComPtr<IORVELXMLWriter> writer;
        IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
        EXPECT_EQ(expected, ink->SaveToXML(mode, writer, order, points, width));
        return writer->get_output();
    }
};

} // namespace

TEST_F(PenInks, SolidInkPenFollowsItsModelLine)
{
    struct Case {
        int modelWidth;
        float strokeWidth;
        float expected;
    } cases[] = {{-5, 12, 7}, {-15, 12, 0}, {4, 3, 7}};
    for (const Case& c : cases) {
        CTestPenInk* ink = Load(Model(c.modelWidth));
        ASSERT_EQ(1u, ink->Objects().GetCount());
        SDPen* pen = ink->GetPen(c.strokeWidth);
        ASSERT_NE(nullptr, pen);
        EXPECT_FLOAT_EQ(c.expected, pen->GetWidth()) << c.modelWidth;
        // A pen that exists is handed out whatever width is asked for.
        EXPECT_EQ(pen, ink->GetPen(c.strokeWidth + 10));
        ink->Release();
    }

    CTestPenInk* ink = Load(Model(0));
    ink->GetAnnotation()->PutProperty(CLongProp(PROPID_TRANSPARENCY, 128));
    ink->UpdatePen(5, false);
    const Color colour = ink->GetPen(5)->GetColor();
    EXPECT_EQ(128, colour.GetA());
    EXPECT_EQ(255, colour.GetR());
    EXPECT_EQ(0, colour.GetG());
    EXPECT_EQ(0, colour.GetB());
    ink->Release();

    // Without objects a line ink has no pen; stamps never have one.
    CTestPenInk* empty = Load("<g class=\"penink\" inkstyle=\"1\"/>");
    EXPECT_EQ(nullptr, empty->GetPen(5));
    empty->Release();
    CTestPenInk* stamps = Load("<g class=\"penink\" inkstyle=\"3\"><g class=\"imageink\" anno_num=\"0\">"
                               "<polyline points=\"0,0 5,5 \" stroke-width=\"1\"/></g></g>");
    EXPECT_EQ(nullptr, stamps->GetPen(5));
    stamps->Release();
}

TEST_F(PenInks, PatternInkTilesItsPicture)
{
    struct Case {
        const char* tiled;
        unsigned side;
    } cases[] = {{" tiled_size=\"30\"", 30}, {"", 20}};
    for (const Case& c : cases) {
        CAtlStringA xml;
        xml.Format("<g class=\"penink\" inkstyle=\"2\"%s><polyline points=\"0,0 30,30 \" stroke-width=\"2\"/></g>",
                   c.tiled);
        CTestPenInk* ink = Load(xml);
        SDPen* pen = ink->GetPen(10);
        ASSERT_NE(nullptr, pen);
        EXPECT_FLOAT_EQ(7, pen->GetWidth());
        ASSERT_NE(nullptr, pen->GetBrush());
        EXPECT_EQ(SDBrushTypeTextureFill, pen->GetBrush()->GetBrushType());
        ASSERT_TRUE(ink->Tile());
        EXPECT_EQ(c.side, ink->Tile()->GetWidth());
        EXPECT_EQ(c.side, ink->Tile()->GetHeight());

        // The tile is rendered once; a new width reuses it.
        boost::shared_ptr<SDImage> tile = ink->Tile();
        ink->UpdatePen(20, false);
        EXPECT_EQ(tile, ink->Tile());
        EXPECT_FLOAT_EQ(17, ink->GetPen(20)->GetWidth());

        // Drawing shifts the tiles of the pen's brush; ResetTransform undoes
        // the shift on the ink's brush and sets that brush into the pen again.
        SDPen* drawn = ink->GetPen(20);
        SDBrush* shifted = drawn->GetBrush();
        shifted->TranslateTransform(5, 7);
        drawn->SetBrush(shifted);
        ink->Brush()->TranslateTransform(2, 3);
        ASSERT_FALSE(drawn->GetRawPen()->brush().transform().isIdentity());
        ink->ResetTransform();
        EXPECT_TRUE(ink->Brush()->GetRawBrush()->transform().isIdentity());
        EXPECT_TRUE(drawn->GetRawPen()->brush().transform().isIdentity());
        ink->Release();
    }
}

TEST_F(PenInks, RefreshRenewsPicturesAndKeepsThePen)
{
    CTestPenInk* ink = Load(Model(2));
    CComPtr<CStampProbe> probe;
    probe.Attach(new CStampProbe());
    ink->Objects().Add(CComPtr<IAnnotation4Base>(probe.p));
    SDPen* pen = ink->GetPen(6);
    ink->UpdatePen(30, true);
    EXPECT_EQ(1, probe->cacheUpdates);
    EXPECT_EQ(pen, ink->GetPen(30));
    EXPECT_FLOAT_EQ(8, pen->GetWidth());
    ink->Release();
}

TEST_F(PenInks, CopiesHaveTheirOwnObjects)
{
    CTestPenInk* source = Load("<g class=\"penink\" inkstyle=\"1\" tiled_size=\"12\"><polyline points=\"0,0 9,9 \" "
                               "stroke=\"#00ff00\" stroke-width=\"1\"/></g>");
    source->SizeInk(0, 40);
    CTestPenInk copy(source, 9);
    ASSERT_EQ(1u, copy.Objects().GetCount());
    EXPECT_NE(source->GetAnnotation().p, copy.GetAnnotation().p);
    EXPECT_EQ(PENINK_SOLID, copy.GetInkStyle());
    EXPECT_FLOAT_EQ(40, copy.InkSize());
    EXPECT_EQ(12, copy.TiledSize());
    ASSERT_NE(nullptr, copy.GetPen(1));
    EXPECT_FLOAT_EQ(10, copy.GetPen(1)->GetWidth());

    copy.GetAnnotation()->PutProperty(CColorProp(PROPID_LINECOLOR, 0x000000FF));
    CColorProp colour(PROPID_LINECOLOR);
    source->GetAnnotation()->GetProperty(&colour);
    EXPECT_EQ(0x0000FF00u, colour.m_value);
    source->Release();

    CTestPenInk fresh(nullptr, 5);
    EXPECT_EQ(0u, fresh.Objects().GetCount());
    EXPECT_EQ(PENINK_SOLID, fresh.GetInkStyle());
}

TEST_F(PenInks, NormalFormRoundTrip)
{
    CTestPenInk* stamps = Load("<g class=\"penink\" inkstyle=\"3\" tiled_size=\"8\">"
                               "<g class=\"imageink\" anno_num=\"5\"><polyline points=\"0,0 5,5 \" stroke-width=\"1\"/></g>"
                               "<g class=\"imageink\"><polyline points=\"1,1 6,6 \" stroke-width=\"2\"/></g></g>");
    ASSERT_EQ(2u, stamps->Objects().GetCount());
    CParsedXML saved(Save(stamps, XSAVE_NORMAL, 4, nullptr, 10));
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ((std::vector<std::string>{"class", "inkstyle", "order", "tiled_size"}), saved.Names());
    EXPECT_STREQ("4", saved.Attr("order"));
    int group = 0;
    for (TiXmlElement* child = saved.Root()->FirstChildElement(); child; child = child->NextSiblingElement(), ++group) {
        EXPECT_STREQ("imageink", child->Attribute("class"));
        EXPECT_EQ(std::to_string(group), child->Attribute("anno_num"));
        ASSERT_NE(nullptr, child->FirstChildElement("polyline"));
    }
    EXPECT_EQ(2, group);

    CTestPenInk* again = new CTestPenInk();
    EXPECT_EQ(S_OK, again->LoadFromXML(saved.Root()));
    EXPECT_EQ(2u, again->Objects().GetCount());
    EXPECT_EQ(8, again->TiledSize());
    again->Release();
    stamps->Release();

    // Line inks hold their objects directly; no tiled_size when 0.
    CTestPenInk* solid = Load(Model(2));
    CParsedXML line(Save(solid, XSAVE_NORMAL, 0, nullptr, 3));
    EXPECT_FALSE(line.Has("tiled_size"));
    ASSERT_NE(nullptr, line.Root()->FirstChildElement("polyline"));
    solid->Release();
}

TEST_F(PenInks, LoadFailures)
{
    CTestPenInk ink;
    EXPECT_EQ(E_INVALIDARG, ink.LoadFromXML(nullptr));
    delete Load("<g class=\"penink\"/>", E_INVALIDARG);
    delete Load("<g class=\"penink\" inkstyle=\"\"/>", E_FAIL);
}

TEST_F(PenInks, PlainSvgForms)
{
    CAtlArray<PointF> points;
    points.Add(PointF(100, 50));
    points.Add(PointF(120, 50));

    // Stamps: one definition and a use per point, centred on the point.
    CTestPenInk* stamps = Load("<g class=\"penink\" inkstyle=\"3\"><g class=\"imageink\" anno_num=\"0\">"
                               "<polyline points=\"0,0 5,5 \" stroke-width=\"1\"/></g></g>");
    CParsedXML first(Save(stamps, XSAVE_SVGEXPORT, 7, &points, 21), true);
    ASSERT_TRUE(first.ok());
    TiXmlElement* defs = first.Root()->FirstChildElement("defs");
    ASSERT_NE(nullptr, defs);
    EXPECT_STREQ("SDImage7_0", defs->FirstChildElement("g")->Attribute("id"));
    EXPECT_STREQ("group", defs->FirstChildElement("g")->Attribute("class"));
    TiXmlElement* use = first.Root()->FirstChildElement("use");
    ASSERT_NE(nullptr, use);
    EXPECT_STREQ("#SDImage7_0", use->Attribute("xlink:href"));
    EXPECT_STREQ("translate(89.50,39.50)", use->Attribute("transform"));
    EXPECT_STREQ("translate(109.50,39.50)", use->NextSiblingElement("use")->Attribute("transform"));
    // The ink counts its own definitions.
    CParsedXML second(Save(stamps, XSAVE_SVGEXPORT, 8, &points, 21), true);
    EXPECT_STREQ("SDImage8_1", second.Root()->FirstChildElement("defs")->FirstChildElement("g")->Attribute("id"));
    stamps->Release();

    // Pattern: a pattern definition and a polyline painted with it.
    struct Case {
        int width;
        const char* strokeWidth;
    } widths[] = {{4, "1"}, {5, "2"}, {21, "18"}};
    for (const Case& c : widths) {
        CTestPenInk* pattern =
            Load("<g class=\"penink\" inkstyle=\"2\"><polyline points=\"0,0 9,9 \" stroke-width=\"1\"/></g>");
        CParsedXML svg(Save(pattern, XSAVE_SVGEXPORT, 2, &points, c.width), true);
        TiXmlElement* definition = svg.Root()->FirstChildElement("defs")->FirstChildElement("pattern");
        ASSERT_NE(nullptr, definition);
        EXPECT_STREQ("SDImage2_0", definition->Attribute("id"));
        EXPECT_STREQ("userSpaceOnUse", definition->Attribute("patternUnits"));
        EXPECT_STREQ("20", definition->Attribute("width"));
        TiXmlElement* line = svg.Root()->FirstChildElement("polyline");
        ASSERT_NE(nullptr, line);
        EXPECT_STREQ("url(#SDImage2_0)", line->Attribute("stroke"));
        EXPECT_STREQ(c.strokeWidth, line->Attribute("stroke-width")) << c.width;
        EXPECT_STREQ("100.000000,50.000000 120.000000,50.000000 ", line->Attribute("points"));
        pattern->Release();
    }

    // Solid: the model line along the stroke, as wide as both together.
    CTestPenInk* solid = Load(Model(2));
    CParsedXML line(Save(solid, XSAVE_SVGEXPORT, 0, &points, 6), true);
    TiXmlElement* polyline = line.Root()->FirstChildElement("polyline");
    ASSERT_NE(nullptr, polyline);
    EXPECT_STREQ("8", polyline->Attribute("stroke-width"));
    EXPECT_STREQ("100.000000,50.000000 120.000000,50.000000 ", polyline->Attribute("points"));
    CAtlArray<PointF> one;
    one.Add(PointF(1, 1));
    EXPECT_TRUE(Save(solid, XSAVE_SVGEXPORT, 0, &one, 6).IsEmpty());
    solid->Release();
}

TEST_F(PenInks, StampsAreCentredAndClipped)
{
    CTestPenInk ink;
    CComPtr<CStampProbe> probe;
    probe.Attach(new CStampProbe());
    ink.Objects().Add(CComPtr<IAnnotation4Base>(probe.p));
    ink.SizeInk(0, 10);
    RectF box;
    probe->get_RawPosition(&box);
    EXPECT_FLOAT_EQ(10, box.Width);
    EXPECT_FLOAT_EQ(10, box.Height);
    ink.SizeInk(1, 99);  // no such object
    EXPECT_FLOAT_EQ(10, ink.InkSize());

    CRecordingDevice device;
    SDGraphicsContextPtr gc(new SDGraphicsContext(&device));
    gc->SetClip(RectF(0, 0, 100, 100));
    ink.DrawAnnoAt(0, 50, 40, 3.0f, gc, false);
    ink.DrawAnnoAt(0, 105, 40, 1.0f, gc, false);   // within the clip grown by the stamp
    ink.DrawAnnoAt(0, 111, 40, 1.0f, gc, false);   // beyond it
    ink.DrawAnnoAt(1, 50, 40, 1.0f, gc, false);    // no such object
    ASSERT_EQ(2u, probe->drawnAt.size());
    EXPECT_FLOAT_EQ(45, probe->drawnAt[0].X);
    EXPECT_FLOAT_EQ(35, probe->drawnAt[0].Y);
    EXPECT_FLOAT_EQ(100, probe->drawnAt[1].X);
    // The context is translated back.
    boost::shared_ptr<SDMatrix> matrix(new SDMatrix());
    gc->GetTransform(matrix);
    float m[6] = {};
    matrix->GetElements(m, 6);
    EXPECT_FLOAT_EQ(0, m[4]);
    EXPECT_FLOAT_EQ(0, m[5]);
}
