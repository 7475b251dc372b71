/*
 * Drives pen strokes and fills of the capture tool and checks which points a stroke keeps and
 * which pixels a fill leaves behind. Strokes go through button down, a run of moves and button up,
 * with a shared averaging switch deciding whether the finished stroke is thinned out. Tests that
 * read layout elements use the fixture, which registers the capture kinds before the test and puts
 * the built-in ones back after it. The brush tests skip the objects and paint with a configured
 * brush directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "AnnotationKinds.h"
#include "AnnotationPen.h"
#include "AnnotationShape.h"
#include "AnnotationTestSupport.h"
#include "BrushProperties.h"
#include "CaptureAnnotationInkbased.h"
#include "CaptureAnnotationKinds.h"
#include "CaptureBrushConfigure.h"
#include "CaptureXMLAnnotationHelper.h"
#include "InkTestSupport.h"
#include "SDBrush.h"
#include "SDGraphicsContext.h"

namespace {

// A pen of the capture tool whose switch and points a test can reach.
class CTestPen : public capture::CInkStroke<CoAnnotationPen>
{
public:
    CTestPen() : capture::CInkStroke<CoAnnotationPen>(nullptr) {}
    // Hands out a reference, so a test can both read and assign the switch. The switch is static:
    // it belongs to no single pen and keeps its value from one test to the next.
    static int& Averaging() { return m_iAvgPoint; }
    const CAtlArray<tagPenPointF>& Points() const { return m_aPoints; }
};

// Draws a stroke along a straight line with one bend, and back to the
// averaging switch as it was.
void DrawStroke(CTestPen& pen, int averaging)
{
    // Kept because the switch outlives this pen; without putting it back, a later test would
    // depend on the order in which tests run.
    const int before = CTestPen::Averaging();
    CTestPen::Averaging() = averaging;
    // Gives the first point, (0, 0). With nine moves across, nine moves down and the button up,
    // the stroke is made of 1 + 9 + 9 + 1 = 20 points.
    pen.OnCreateButtonDown(SDGraphicsContextPtr(), 0.0f, 0.0f, 0, 1.0f);
    tagRECT invalid;
    for (int i = 1; i < 10; ++i)
        pen.OnCreateMouseMove(SDGraphicsContextPtr(), 10.0f * i, 0.0f, 0, 1.0f, &invalid);
    // The second leg starts from (90, 0), the last point of the first leg, so that point is the
    // bend. The moves end at (90, 90) and the button up adds (90, 100).
    for (int i = 1; i < 10; ++i)
        pen.OnCreateMouseMove(SDGraphicsContextPtr(), 90.0f, 10.0f * i, 0, 1.0f, &invalid);
    pen.OnCreateButtonUp(SDGraphicsContextPtr(), 90.0f, 100.0f, 1.0f);
    // Put back only after the button up, so the whole stroke, its finishing included, sees the
    // asked value.
    CTestPen::Averaging() = before;
}

// The pixel a brush paints over white.
QColor Painted(SDBrush* brush)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(image.rect(), *brush->GetRawBrush());
    // Ends the painting before the image is read.
    painter.end();
    return image.pixelColor(4, 4);
}

// A small picture of one colour, as a texture fill's file.
QString WritePicture(const QTemporaryDir& folder, QColor colour)
{
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(colour);
    const QString file = folder.path() + "/fill.png";
    // An empty name tells the caller that saving failed. The folder deletes its files when it is
    // destroyed, so the caller must keep it alive for as long as the picture is needed.
    return picture.save(file, "PNG") ? file : QString();
}

// The capture tool's kinds, as its program registers them, for one test.
class CaptureKindsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGuiApplication();
        UsePrivateSettings();
        // A fatal failure here makes the test framework skip the test body, so no test runs
        // against the wrong kinds.
        ASSERT_TRUE(capture::RegisterCaptureAnnotationKinds());
    }
    // The registration is shared by the whole program, so the built-in kinds are put back for the
    // tests that follow.
    void TearDown() override { RegisterBuiltInAnnotationKinds(); }

    static CComPtr<IAnnotation4Base> Read(const char* xml)
    {
        CComPtr<IAnnotation4Base> object;
        // A failure is recorded but does not stop the test, and the object may then be null.
        // Callers therefore assert on the result before using it.
        EXPECT_EQ(S_OK, capture::CXMLAnnotationHelper::CreateAnnotationFromXMLText(xml, nullptr, &object)) << xml;
        return object;
    }
};

} // namespace

// A pen tool of the layout file draws its sample stroke as the tool button
// does: the finished stroke keeps points it was drawn through, thinned out,
// never the main program's smoothed ones. A highlighter is read as one: of
// its kind, and see-through where a pen of its colour would be opaque.
TEST_F(CaptureKindsTest, APenOrHighlighterToolKeepsItsDrawnPointsThinnedOut)
{
    const int before = CTestPen::Averaging();
    // Thinning has to be on before the stroke is drawn; the value found before is put back at the
    // end of the test.
    CTestPen::Averaging() = 1;
    const struct {
        const char* tool;
        ANNOTATION_TYPE type;
        QColor colour;
        bool seeThrough;
    } cases[] = {
        {"<polyline points=\"0,0 5,5 \" stroke=\"#ff0000\" stroke-width=\"2\"/>", ANNOTATION_PEN, QColor(255, 0, 0),
         false},
        {"<polyline hilighter=\"1\" points=\"0,0 5,5 \" stroke=\"#ffff00\" stroke-width=\"9\"/>", ANNOTATION_HILIGHTER,
         QColor(255, 255, 0), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        CComPtr<IAnnotation4Base> stroke = Read(c.tool);
        ASSERT_TRUE(stroke);
        EXPECT_EQ(c.type, stroke->GetAnnotationType());
        // Lists the points fed in: (0, 0), nine across to (90, 0) and ten down to (90, 100), 20 in
        // all. The kept points are compared with this list.
        std::vector<PointF> drawn{PointF(0, 0)};
        for (int i = 1; i < 10; ++i)
            drawn.push_back(PointF(10.0f * i, 0));
        for (int i = 1; i <= 10; ++i)
            drawn.push_back(PointF(90, 10.0f * i));
        tagRECT invalid;
        // The first point goes in as the button down, the last as the button up and those between
        // as moves, the same order as in DrawStroke.
        stroke->OnCreateButtonDown(SDGraphicsContextPtr(), drawn.front().X, drawn.front().Y, 0, 1.0f);
        for (size_t i = 1; i + 1 < drawn.size(); ++i)
            stroke->OnCreateMouseMove(SDGraphicsContextPtr(), drawn[i].X, drawn[i].Y, 0, 1.0f, &invalid);
        stroke->OnCreateButtonUp(SDGraphicsContextPtr(), drawn.back().X, drawn.back().Y, 1.0f);

        auto* ink = dynamic_cast<CAnnotationInkbased*>(stroke.p);
        ASSERT_NE(nullptr, ink);
        CAtlArray<tagPenPointF> points;
        ASSERT_EQ(S_OK, ink->GetAnnotationAsVectorList(false, points, true));
        // Three points are the least that can hold both ends and the bend. Fewer than the 20 drawn
        // shows that thinning took place.
        ASSERT_GE(points.GetCount(), 3u);
        EXPECT_LT(points.GetCount(), drawn.size());
        bool bend = false;
        std::string undrawn;
        for (size_t i = 0; i < points.GetCount(); ++i) {
            // Exact comparison works because a kept point is one of the drawn ones, in whole steps
            // of ten. A smoothed point would fall between them and be listed, so one failure names
            // all of the strays.
            const PointF at(points[i].x, points[i].y);
            if (std::none_of(drawn.begin(), drawn.end(), [at](PointF p) { return p.X == at.X && p.Y == at.Y; }))
                undrawn += std::to_string(at.X) + "," + std::to_string(at.Y) + " ";
            // The list marks its last point as the stroke's end.
            EXPECT_EQ(i + 1 < points.GetCount(), points[i].bConnected) << i;
            bend = bend || (at.X == 90.0f && at.Y == 0.0f);
        }
        EXPECT_EQ("", undrawn) << "points the stroke was never drawn through";
        EXPECT_TRUE(bend);

        // On blue, across its upright part: a highlighter lets the blue
        // through, a pen covers it with its own colour.
        QImage image(120, 120, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::blue);
        {
            // The inner block lets the context go before the image is read.
            SDGraphicsContextPtr context(new SDGraphicsContext(&image));
            ASSERT_EQ(S_OK, stroke->DrawAnnotation(context, static_cast<tagRECT*>(nullptr), false, 1.0f));
        }
        // The upright leg runs at x = 90 from y = 0 to 100, so (90, 50) lies in the middle of the
        // line and away from its ends.
        const QColor pixel = image.pixelColor(90, 50);
        if (c.seeThrough) {
            EXPECT_NE(c.colour, pixel) << pixel.name().toStdString();
            // Opaque yellow has no blue, so blue above 60 must come from the background. The blue
            // background has no red, so red above 60 shows that the highlighter painted at all.
            EXPECT_GT(pixel.blue(), 60) << pixel.name().toStdString();
            EXPECT_GT(pixel.red(), 60) << pixel.name().toStdString();
        } else {
            EXPECT_EQ(c.colour, pixel) << pixel.name().toStdString();
        }
    }
    CTestPen::Averaging() = before;
}

// A see-through shape with a texture fill paints its picture opaque; a
// solid fill at the same alpha lets half of the white through.
TEST_F(CaptureKindsTest, ASeeThroughShapePaintsItsTextureOpaqueAndItsSolidFillSeeThrough)
{
    QTemporaryDir folder;
    const QString file = WritePicture(folder, QColor(0, 255, 0));
    ASSERT_FALSE(file.isEmpty());
    struct Case {
        const char* what;
        int kind;
        bool opaque;
    } cases[] = {
        {"texture", SDBrushTypeTextureFill, true},
        {"solid", SDBrushTypeSolidColor, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CComPtr<IAnnotation4Base> shape = Read("<rect x=\"10\" y=\"10\" width=\"40\" height=\"40\" "
                                               "fill=\"#0000FF\" stroke=\"#000000\" stroke-width=\"1\"/>");
        ASSERT_TRUE(shape);
        // Half of the 255 range. Over white, the solid blue fill then leaves red and green at
        // about 255 - 128 = 127.
        ASSERT_EQ(S_OK, shape->PutProperty(CLongProp(PROPID_TRANSPARENCY, 128)));
        // This is the main program's configuration, not the one in the capture namespace that the
        // brush tests below use.
        SDBrushConfigure fill;
        fill.m_eBrushType = eSDBrushType(c.kind);
        // The components run alpha, red, green, blue. Colour and picture are both filled in for
        // each case, so only the brush type decides which one is painted.
        fill.m_SolidBrush.m_Color = Color(255, 0, 0, 255); // opaque blue
        fill.m_TextureBrush.m_strPath = CAtlString(file.toStdWString().c_str());
        fill.m_TextureBrush.Flush();
        ASSERT_EQ(S_OK, shape->PutProperty(CBrushProperties(PROPID_SHAPE_BRUSH, fill)));

        QImage image(60, 60, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            SDGraphicsContextPtr context(new SDGraphicsContext(&image));
            ASSERT_EQ(S_OK, shape->DrawAnnotation(context, static_cast<tagRECT*>(nullptr), false, 1.0f));
        }
        // The shape covers 10 to 50 both ways, so (30, 30) is its centre, well clear of the black
        // outline.
        const QColor pixel = image.pixelColor(30, 30);
        if (c.opaque) {
            EXPECT_EQ(QColor(0, 255, 0), pixel);
        } else {
            // Half blue over white.
            EXPECT_NEAR(127, pixel.red(), 4);
            EXPECT_NEAR(127, pixel.green(), 4);
            // Blue is full in the fill and in the white alike, so mixing them at any alpha leaves
            // it at 255.
            EXPECT_EQ(255, pixel.blue());
        }
    }
}

// Draws the same 20 points twice, with the switch off and then on, so a difference in the count
// can only come from the switch.
TEST(CaptureStrokeTest, AveragingDecidesWhetherTheFinishedStrokeIsThinnedOut)
{
    CTestPen kept;
    DrawStroke(kept, 0);
    EXPECT_EQ(20u, kept.Points().GetCount());

    CTestPen reduced;
    DrawStroke(reduced, 1);
    const CAtlArray<tagPenPointF>& points = reduced.Points();
    // Guards the indexing below: on an empty array, the count minus one would wrap round to a huge
    // index.
    ASSERT_GE(points.GetCount(), 2u);
    EXPECT_LT(points.GetCount(), 20u);
    // This is the pen's own array, where the last point is connected too, unlike the list that
    // GetAnnotationAsVectorList gives.
    for (size_t i = 0; i < points.GetCount(); ++i)
        EXPECT_TRUE(points[i].bConnected) << i;
    // The ends and the bend survive.
    EXPECT_FLOAT_EQ(0.0f, points[0].x);
    // The y of 100 comes from the button up alone, so the release point must be stored and must
    // survive the thinning.
    EXPECT_FLOAT_EQ(100.0f, points[points.GetCount() - 1].y);
    bool bend = false;
    for (size_t i = 0; i < points.GetCount(); ++i)
        bend = bend || (points[i].x == 90.0f && points[i].y == 0.0f);
    EXPECT_TRUE(bend);
}

// With no first or last point to hold on to, the reduction must still report success and add
// nothing.
TEST(CaptureStrokeTest, AStrokeWithoutPointsIsLeftAlone)
{
    CAtlArray<tagPenPointF> none;
    EXPECT_EQ(S_OK, capture::CAnnotationInkbased::CollinearPointReduction(none));
    EXPECT_TRUE(none.IsEmpty());
}

TEST(CaptureBrushTest, AlphaReachesEveryKindButTextures)
{
    EnsureGuiApplication();
    QTemporaryDir folder;
    const QString file = WritePicture(folder, QColor(0, 0, 255));
    ASSERT_FALSE(file.isEmpty());

    struct Case {
        const char* what;
        int kind;
        bool opaque;
    } cases[] = {
        {"solid", SDBrushTypeSolidColor, false},
        {"texture", SDBrushTypeTextureFill, true},
        {"gradient", SDBrushTypeLinearGradient, false},
    };
    for (const Case& c : cases) {
        capture::SDBrushConfigure fill;
        // An arbitrary number, set so that the check on GetID shows it was carried over into the
        // brush.
        fill.m_nID = 77;
        fill.m_eBrushType = eSDBrushType(c.kind);
        fill.m_SolidBrush.m_Color = Color(255, 0, 0, 255);
        fill.m_LinearGradientBrush.m_Color1 = Color(255, 0, 0, 255);
        fill.m_LinearGradientBrush.m_Color2 = Color(255, 0, 0, 255);
        // The box covers the whole 8 by 8 test image, and both gradient colours are equal, so the
        // expected colour does not depend on where the pixel is taken.
        fill.m_LinearGradientBrush.m_BoundingBox = RectF(0, 0, 8, 8);
        fill.m_TextureBrush.m_strPath = CAtlString(file.toStdWString().c_str());
        fill.m_TextureBrush.Flush();
        // GetBrush returns a plain pointer that the caller has to delete. The first argument is
        // the alpha, here about one half.
        std::unique_ptr<SDBrush> brush(fill.GetBrush(128, false));
        ASSERT_TRUE(brush) << c.what;
        EXPECT_EQ(77, brush->GetID()) << c.what;
        const QColor pixel = Painted(brush.get());
        if (c.opaque) {
            EXPECT_EQ(QColor(0, 0, 255), pixel) << c.what;
        } else {
            // Half blue over white: red and green half way.
            EXPECT_NEAR(127, pixel.red(), 3) << c.what;
            EXPECT_EQ(255, pixel.blue()) << c.what;
        }
    }
}

TEST(CaptureBrushTest, TransparentAndHatchFillsMakeBrushesUnknownKindsNone)
{
    capture::SDBrushConfigure fill;
    fill.m_nID = 5;
    // The kinds are given as numbers and cast, which lets the same configuration be tried with
    // values outside the known kinds further down.
    for (int kind : {3, 4}) {
        fill.m_eBrushType = eSDBrushType(kind);
        std::unique_ptr<SDBrush> brush(fill.GetBrush(200, false));
        ASSERT_TRUE(brush) << kind;
        EXPECT_EQ(5, brush->GetID()) << kind;
    }
    for (int kind : {-1, 5, 6}) {
        fill.m_eBrushType = eSDBrushType(kind);
        // No brush is made for these kinds, so there is nothing to delete and callers of GetBrush
        // must expect null.
        EXPECT_EQ(nullptr, fill.GetBrush(200, false)) << kind;
    }
}
