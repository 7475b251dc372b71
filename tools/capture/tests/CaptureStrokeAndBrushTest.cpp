#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "AnnotationPen.h"
#include "AnnotationTestSupport.h"
#include "CaptureAnnotationInkbased.h"
#include "CaptureBrushConfigure.h"
#include "SDBrush.h"

namespace {

// A pen of the capture tool whose switch and points a test can reach.
class CTestPen : public capture::CInkStroke<CoAnnotationPen>
{
public:
    CTestPen() : capture::CInkStroke<CoAnnotationPen>(nullptr) {}
    static int& Averaging() { return m_iAvgPoint; }
    const CAtlArray<tagPenPointF>& Points() const { return m_aPoints; }
};

// Draws a stroke along a straight line with one bend, and back to the
// averaging switch as it was.
void DrawStroke(CTestPen& pen, int averaging)
{
    const int before = CTestPen::Averaging();
    CTestPen::Averaging() = averaging;
    pen.OnCreateButtonDown(SDGraphicsContextPtr(), 0.0f, 0.0f, 0, 1.0f);
    tagRECT invalid;
    for (int i = 1; i < 10; ++i)
        pen.OnCreateMouseMove(SDGraphicsContextPtr(), 10.0f * i, 0.0f, 0, 1.0f, &invalid);
    for (int i = 1; i < 10; ++i)
        pen.OnCreateMouseMove(SDGraphicsContextPtr(), 90.0f, 10.0f * i, 0, 1.0f, &invalid);
    pen.OnCreateButtonUp(SDGraphicsContextPtr(), 90.0f, 100.0f, 1.0f);
    CTestPen::Averaging() = before;
}

// The pixel a brush paints over white.
QColor Painted(SDBrush* brush)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(image.rect(), *brush->GetRawBrush());
    painter.end();
    return image.pixelColor(4, 4);
}

} // namespace

TEST(CaptureStrokeTest, AveragingDecidesWhetherTheFinishedStrokeIsThinnedOut)
{
    CTestPen kept;
    DrawStroke(kept, 0);
    EXPECT_EQ(20u, kept.Points().GetCount());

    CTestPen reduced;
    DrawStroke(reduced, 1);
    const CAtlArray<tagPenPointF>& points = reduced.Points();
    ASSERT_GE(points.GetCount(), 2u);
    EXPECT_LT(points.GetCount(), 20u);
    for (size_t i = 0; i < points.GetCount(); ++i)
        EXPECT_TRUE(points[i].bConnected) << i;
    // The ends and the bend survive.
    EXPECT_FLOAT_EQ(0.0f, points[0].x);
    EXPECT_FLOAT_EQ(100.0f, points[points.GetCount() - 1].y);
    bool bend = false;
    for (size_t i = 0; i < points.GetCount(); ++i)
        bend = bend || (points[i].x == 90.0f && points[i].y == 0.0f);
    EXPECT_TRUE(bend);
}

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
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(QColor(0, 0, 255));
    const QString file = folder.path() + "/fill.png";
    ASSERT_TRUE(picture.save(file, "PNG"));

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
        fill.m_nID = 77;
        fill.m_eBrushType = eSDBrushType(c.kind);
        fill.m_SolidBrush.m_Color = Color(255, 0, 0, 255);
        fill.m_LinearGradientBrush.m_Color1 = Color(255, 0, 0, 255);
        fill.m_LinearGradientBrush.m_Color2 = Color(255, 0, 0, 255);
        fill.m_LinearGradientBrush.m_BoundingBox = RectF(0, 0, 8, 8);
        fill.m_TextureBrush.m_strPath = CAtlString(file.toStdWString().c_str());
        fill.m_TextureBrush.Flush();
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
    for (int kind : {3, 4}) {
        fill.m_eBrushType = eSDBrushType(kind);
        std::unique_ptr<SDBrush> brush(fill.GetBrush(200, false));
        ASSERT_TRUE(brush) << kind;
        EXPECT_EQ(5, brush->GetID()) << kind;
    }
    for (int kind : {-1, 5, 6}) {
        fill.m_eBrushType = eSDBrushType(kind);
        EXPECT_EQ(nullptr, fill.GetBrush(200, false)) << kind;
    }
}
