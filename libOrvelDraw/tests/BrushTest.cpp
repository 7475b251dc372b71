/*
 * Checks the brushes in two ways: by painting a small white image and counting pixels of a colour,
 * and by inspecting the Qt brush or gradient inside. Painted does the first for any brush, always
 * filling from the image's origin so that pattern and tile positions can be compared between
 * calls. The gradient tests cast the raw brush's gradient to its concrete Qt type, which is valid
 * only while the brush still holds that kind of gradient. WarningCatcher collects Qt's messages
 * where a constructor is expected to complain.
 */
#include <QBrush>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QStringList>

#include <gtest/gtest.h>

#include "SDGraphicsPath.h"
#include "SDHatchBrush.h"
#include "SDImage.h"
#include "SDLinearGradientBrush.h"
#include "SDPathGradientBrush.h"
#include "PixelCount.h"
#include "SDSolidBrush.h"
#include "SDTextureBrush.h"
#include "TestApp.h"

namespace {

QRgb const kWhite = qRgb(255, 255, 255);
// Opaque blue and opaque yellow share no colour channel, so either one showing up in a result
// cannot be mistaken for the other.
Color const kFore(0xFF0000FF);
Color const kBack(0xFFFFFF00);

// What a brush paints over a white 16 by 16 square.
QImage Painted(SDBrush const& brush, int size = 16)
{
    // RGB32 pixels read back with alpha 0xFF, which lets them be compared directly with qRgb
    // values.
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(kWhite);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, size, size), *brush.GetRawBrush());
    return image;
}

// Qt warnings said while the guard lives.
class WarningCatcher
{
public:
    // The message list is shared, so a new catcher empties it, even if another is still alive.
    // Catchers have to end in reverse order of creation to put the handlers back correctly.
    WarningCatcher() { s_messages.clear(); m_previous = qInstallMessageHandler(&Catch); }
    ~WarningCatcher() { qInstallMessageHandler(m_previous); }
    QStringList const& Messages() const { return s_messages; }

private:
    // Static because Qt takes a plain function pointer and passes no object along; that is also
    // why the list it appends to is static.
    static void Catch(QtMsgType, QMessageLogContext const&, QString const& text)
    {
        s_messages << text;
    }
    static QStringList s_messages;
    QtMessageHandler m_previous;
};

QStringList WarningCatcher::s_messages;

class BrushTest : public ::testing::Test
{
protected:
    // Runs before each test body, as the framework builds a fixture per test. The QPixmap objects
    // used below need a GUI application.
    BrushTest() { EnsureGuiApplication(); }
};

// Runs the same calls through the base class on the five kinds of brush. Only the solid brush
// accepts a new colour, and only the texture brush really takes a translation.
TEST_F(BrushTest, TypesIdsAndFixedAnswers)
{
    SDSolidBrush solid(kFore);
    SDHatchBrush hatch(SDHatchStyleCross, kFore, kBack);
    SDLinearGradientBrush linear(PointF(0, 0), PointF(10, 0), kFore, kBack);
    SDGraphicsPath circle;
    circle.AddEllipse(0, 0, 10, 10);
    SDPathGradientBrush radial(&circle);
    SDTextureBrush texture(boost::shared_ptr<SDImage>(new SDImage(QPixmap(4, 4))),
                           SDWrapModeTile);
    // The bare 1 is the value of S_FALSE: SUCCEEDED() treats it as success, so a caller has to
    // compare with S_OK to learn that nothing was moved.
    struct Case {
        SDBrush* brush;
        eSDBrushType type;
        HRESULT setColor;
        HRESULT translate;
    } const cases[] = {
        {&solid, SDBrushTypeSolidColor, S_OK, 1},
        {&hatch, SDBrushTypeHatchFill, E_FAIL, 1},
        {&linear, SDBrushTypeLinearGradient, E_FAIL, 1},
        {&radial, SDBrushTypePathGradient, E_FAIL, 1},
        {&texture, SDBrushTypeTextureFill, E_FAIL, S_OK},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(c.brush->GetBrushType(), c.type);
        // An ID is -1 until one is set.
        EXPECT_EQ(c.brush->GetID(), -1);
        c.brush->SetID(42);
        EXPECT_EQ(c.brush->GetID(), 42);
        EXPECT_EQ(c.brush->SetColor(Color(0xFF00FF00)), c.setColor) << c.type;
        EXPECT_EQ(c.brush->TranslateTransform(3, 4), c.translate) << c.type;
        EXPECT_NE(c.brush->GetRawBrush(), nullptr);
    }
    EXPECT_EQ(texture.ResetTransform(), S_OK);
    // Null arrays are accepted together with a count of 0.
    EXPECT_EQ(linear.SetBlend(nullptr, nullptr, 0), S_OK);
}

// The filled area is 16 by 16, so a count of 256 means that the whole square has the colour.
TEST_F(BrushTest, OnlyTheSolidBrushChangesColour)
{
    SDSolidBrush solid(kFore);
    EXPECT_EQ(CountPixels(Painted(solid), qRgb(0, 0, 255)), 256);
    solid.SetColor(Color(0xFF00FF00));
    EXPECT_EQ(CountPixels(Painted(solid), qRgb(0, 255, 0)), 256);

    // This style fills solidly, so one count is enough to show that the refused SetColor left the
    // old fore colour in place.
    SDHatchBrush hatch(SDHatchStyleTotal, kFore, kBack);
    hatch.SetColor(Color(0xFF00FF00));
    EXPECT_EQ(CountPixels(Painted(hatch), qRgb(0, 0, 255)), 256);
}

TEST_F(BrushTest, RawBrushCanBeReplaced)
{
    SDSolidBrush solid(kFore);
    solid.SetRawBrush(QBrush(Qt::red));
    EXPECT_EQ(CountPixels(Painted(solid), qRgb(255, 0, 0)), 256);
    // A hatch brush built from a Qt brush takes over its look unchanged, here a solid red without
    // any pattern.
    SDHatchBrush copy(*solid.GetRawBrush());
    EXPECT_EQ(CountPixels(Painted(copy), qRgb(255, 0, 0)), 256);
}

TEST_F(BrushTest, HatchStylesPaintTheirPatternInTheForeColourOnly)
{
    // 53 is solid, above 53 nothing; the back colour never shows.
    EXPECT_EQ(CountPixels(Painted(SDHatchBrush(eSDHatchStyle(53), kFore, kBack)), qRgb(0, 0, 255)),
              256);
    // The style is accepted, but the white ground stays untouched.
    EXPECT_EQ(CountPixels(Painted(SDHatchBrush(eSDHatchStyle(60), kFore, kBack)), kWhite), 256);
    // Pixels between the lines keep the white that was there. A yellow one would mean that the
    // back colour had been painted.
    QImage const cross = Painted(SDHatchBrush(SDHatchStyleCross, kFore, kBack));
    EXPECT_GT(CountPixels(cross, qRgb(0, 0, 255)), 0);
    EXPECT_GT(CountPixels(cross, kWhite), 0);
    EXPECT_EQ(CountPixels(cross, qRgb(255, 255, 0)), 0);
    // Neighbouring densities share one pattern.
    EXPECT_EQ(Painted(SDHatchBrush(eSDHatchStyle(7), kFore, kBack)),
              Painted(SDHatchBrush(eSDHatchStyle(6), kFore, kBack)));
    // Styles without a Qt counterpart of their own fall back to the diagonal cross that style 5
    // uses.
    EXPECT_EQ(Painted(SDHatchBrush(eSDHatchStyle(5), kFore, kBack)),
              Painted(SDHatchBrush(eSDHatchStyle(40), kFore, kBack)));
    EXPECT_NE(Painted(SDHatchBrush(eSDHatchStyle(8), kFore, kBack)),
              Painted(SDHatchBrush(eSDHatchStyle(6), kFore, kBack)));
}

// Many styles collapse onto few Qt patterns. `compatible` is the style that stands for the group
// and `index` is its place in the list of pickable patterns: style 9 is represented by 8, which is
// entry 6 of that list. Above 53 the compatible style is still 53, but the index is -1 and nothing
// is painted, so the compatible style alone does not tell whether a style is valid.
TEST_F(BrushTest, HatchStylesMapToTheFourteenPickablePatterns)
{
    struct Case {
        int style;
        int compatible;
        int index;
        Qt::BrushStyle pattern;
    } const cases[] = {
        {0, 0, 0, Qt::HorPattern},         {1, 1, 1, Qt::VerPattern},
        {2, 2, 2, Qt::FDiagPattern},       {3, 3, 3, Qt::BDiagPattern},
        {4, 4, 4, Qt::CrossPattern},       {5, 18, 12, Qt::DiagCrossPattern},
        {6, 6, 5, Qt::Dense7Pattern},      {7, 6, 5, Qt::Dense7Pattern},
        {8, 8, 6, Qt::Dense6Pattern},      {9, 8, 6, Qt::Dense6Pattern},
        {10, 10, 7, Qt::Dense5Pattern},    {11, 10, 7, Qt::Dense5Pattern},
        {12, 12, 8, Qt::Dense4Pattern},    {13, 12, 8, Qt::Dense4Pattern},
        {14, 14, 9, Qt::Dense3Pattern},    {15, 14, 9, Qt::Dense3Pattern},
        {16, 16, 10, Qt::Dense2Pattern},   {17, 17, 11, Qt::Dense1Pattern},
        {18, 18, 12, Qt::DiagCrossPattern}, {30, 18, 12, Qt::DiagCrossPattern},
        {52, 18, 12, Qt::DiagCrossPattern}, {53, 53, 13, Qt::SolidPattern},
        {54, 53, -1, Qt::NoBrush},         {60, 53, -1, Qt::NoBrush},
    };
    for (Case const& c : cases) {
        eSDHatchStyle const style = eSDHatchStyle(c.style);
        EXPECT_EQ(SDHatchBrush::GetCompatibleStyle(style), c.compatible) << c.style;
        EXPECT_EQ(SDHatchBrush::GetCompatibleStyleIndex(style), c.index) << c.style;
        EXPECT_EQ(SDHatchBrush(style, kFore, kBack).GetRawBrush()->style(), c.pattern) << c.style;
    }
    EXPECT_EQ(SDHatchBrush::GetSupportPatterns(), 14);
    // The representatives in picking order. They are not consecutive, so an index must go through
    // GetStyle and cannot be cast to a style.
    int const order[] = {0, 1, 2, 3, 4, 6, 8, 10, 12, 14, 16, 17, 18, 53};
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(SDHatchBrush::GetStyle(i), order[i]);
        // Index to style and back must return the same index, which keeps the two lookups in step.
        EXPECT_EQ(SDHatchBrush::GetCompatibleStyleIndex(SDHatchBrush::GetStyle(i)), i);
    }
    // An index outside 0 to 13, on either side, gives the solid style.
    EXPECT_EQ(SDHatchBrush::GetStyle(14), 53);
    EXPECT_EQ(SDHatchBrush::GetStyle(-1), 53);
}

TEST_F(BrushTest, LinearGradientRunsAcrossTheRectangleByMode)
{
    // The rectangle starts at (10, 20) and measures 100 by 50, so its far corner is (110, 70).
    // Mode 3 starts at the top right, and the unknown mode 9 behaves like the forward diagonal,
    // mode 2.
    struct Case {
        int mode;
        QPointF start, end;
    } const cases[] = {
        {0, QPointF(10, 20), QPointF(110, 20)},  {1, QPointF(10, 20), QPointF(10, 70)},
        {2, QPointF(10, 20), QPointF(110, 70)},  {3, QPointF(110, 20), QPointF(10, 70)},
        {9, QPointF(10, 20), QPointF(110, 70)},
    };
    for (Case const& c : cases) {
        RectF rect(10, 20, 100, 50);
        SDLinearGradientBrush brush(rect, kFore, kBack, eSDLinearGradientMode(c.mode));
        QLinearGradient const* gradient =
            static_cast<QLinearGradient const*>(brush.GetRawBrush()->gradient());
        // Stops the test for a brush without a gradient, since the pointer is used right below.
        // The pointer belongs to the brush and must not be kept beyond it.
        ASSERT_NE(gradient, nullptr);
        EXPECT_EQ(gradient->start(), c.start) << c.mode;
        EXPECT_EQ(gradient->finalStop(), c.end) << c.mode;
        // Pad continues the end colours beyond the rectangle instead of repeating the gradient.
        EXPECT_EQ(gradient->spread(), QGradient::PadSpread);
        ASSERT_EQ(gradient->stops().size(), 2);
        EXPECT_EQ(gradient->stops()[0], QGradientStop(0, QColor(0, 0, 255)));
        EXPECT_EQ(gradient->stops()[1], QGradientStop(1, QColor(255, 255, 0)));
    }
}

TEST_F(BrushTest, PathGradientFitsACircleAndWarnsForOtherPaths)
{
    // Pointed at a new gradient in each half of the test; the first brush, and its gradient with
    // it, ends with the inner block.
    QRadialGradient const* gradient = nullptr;
    {
        // Lives only in this block, so its handler is removed before the second catcher installs
        // its own.
        WarningCatcher warnings;
        SDGraphicsPath circle;
        circle.AddEllipse(10, 10, 20, 20);
        SDPathGradientBrush brush(&circle);
        gradient = static_cast<QRadialGradient const*>(brush.GetRawBrush()->gradient());
        // The circle's box runs from 10 to 30 on both axes, which puts the centre at 20 with a
        // radius of 10.
        EXPECT_EQ(gradient->center(), QPointF(20, 20));
        EXPECT_EQ(gradient->focalPoint(), QPointF(20, 20));
        EXPECT_EQ(gradient->radius(), 10);
        EXPECT_TRUE(warnings.Messages().isEmpty());
    }
    WarningCatcher warnings;
    SDGraphicsPath box;
    box.AddRectangle(RectF(0, 0, 40, 20));
    SDPathGradientBrush brush(&box);
    gradient = static_cast<QRadialGradient const*>(brush.GetRawBrush()->gradient());
    // The box is 40 by 20: its centre is (20, 10), and the radius of 10 is half the shorter side.
    EXPECT_EQ(gradient->center(), QPointF(20, 10));
    EXPECT_EQ(gradient->radius(), 10);
    // Exactly one warning is expected, and the check stops the test because the message is read by
    // index next.
    ASSERT_EQ(warnings.Messages().size(), 1);
    QString const message = warnings.Messages()[0];
    EXPECT_TRUE(message.startsWith("[")) << message.toStdString();
    // Only the file name and the colon after it are compared, so the line number in the message
    // may change freely.
    EXPECT_TRUE(message.contains("SDPathGradientBrush.cpp:"));
    EXPECT_TRUE(message.endsWith("] SDPathGradientBrush::SDPathGradientBrush: invalid path "
                                 "parameter; will construct with default circular gradient"))
        << message.toStdString();
}

// Positions count from the rim inwards, while Qt's stops count from the centre outwards, so
// position p becomes stop 1 - p. Red at 0 therefore ends up at stop 1 and blue at 1 ends up at
// stop 0.
TEST_F(BrushTest, InterpolationColoursCountFromTheRimAndCentreMovesBothPoints)
{
    SDGraphicsPath circle;
    circle.AddEllipse(0, 0, 20, 20);
    SDPathGradientBrush brush(&circle);
    Color const colours[] = {Color(0xFFFF0000), Color(0xFF0000FF), Color(0xFF00FF00),
                             Color(0xFF000000), Color(0xFFFFFFFF)};
    float const positions[] = {0.0f, 1.0f, 0.5f, 0.25f, 0.75f};
    // Fetches the gradient anew on each use, so that no pointer from before a setter call is read
    // afterwards.
    auto radial = [&] {
        return static_cast<QRadialGradient const*>(brush.GetRawBrush()->gradient());
    };
    EXPECT_EQ(brush.SetInterpolationColors(colours, positions, 2), S_OK);
    QGradientStops const stops = radial()->stops();
    ASSERT_EQ(stops.size(), 2);
    EXPECT_EQ(stops[0], QGradientStop(0, QColor(0, 0, 255)));
    EXPECT_EQ(stops[1], QGradientStop(1, QColor(255, 0, 0)));

    // The five positions are 0, 1, 0.5, 0.25 and 0.75, which is not an ascending order. The call
    // is refused and the earlier stops stay as they were.
    EXPECT_EQ(brush.SetInterpolationColors(colours, positions, 5), E_INVALIDARG);
    EXPECT_EQ(radial()->stops(), stops);

    // Centre and focal point move together, which keeps the gradient concentric; radius and stops
    // are left alone.
    EXPECT_EQ(brush.SetCenterPoint(PointF(5, 6)), S_OK);
    EXPECT_EQ(radial()->center(), QPointF(5, 6));
    EXPECT_EQ(radial()->focalPoint(), QPointF(5, 6));
    EXPECT_EQ(radial()->radius(), 10);
    EXPECT_EQ(radial()->stops(), stops);

    // With no colours Qt's own stops apply.
    EXPECT_EQ(brush.SetInterpolationColors(colours, positions, 0), S_OK);
    EXPECT_EQ(radial()->stops(), QRadialGradient().stops());
    // Resetting the colours does not undo the earlier move of the centre.
    EXPECT_EQ(radial()->center(), QPointF(5, 6));
}

// After the replacement the raw brush is plain red and holds no radial gradient. Both setters must
// report failure and leave the replacement as it is.
TEST_F(BrushTest, PathGradientWhoseRawBrushWasReplacedRefusesGradientChanges)
{
    SDGraphicsPath circle;
    circle.AddEllipse(0, 0, 20, 20);
    SDPathGradientBrush brush(&circle);
    brush.SetRawBrush(QBrush(Qt::red));
    Color const colours[] = {Color(0xFFFF0000), Color(0xFF0000FF)};
    float const positions[] = {0.0f, 1.0f};
    EXPECT_EQ(brush.SetCenterPoint(PointF(5, 6)), E_FAIL);
    EXPECT_EQ(brush.SetInterpolationColors(colours, positions, 2), E_FAIL);
    EXPECT_EQ(brush.GetRawBrush()->style(), Qt::SolidPattern);
    EXPECT_EQ(brush.GetRawBrush()->color(), QColor(Qt::red));
}

TEST_F(BrushTest, TextureIsMirroredOrTurnedOnceByTheWrapMode)
{
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(kWhite);
    // The marker sits off both centre lines, so each mirroring moves it to a different pixel: in a
    // picture of 10 pixels, x = 1 becomes 8 and y = 2 becomes 7.
    picture.setPixel(1, 2, qRgb(255, 0, 0));
    boost::shared_ptr<SDImage> image(new SDImage(QPixmap::fromImage(picture)));
    // Mode 4, which is Clamp, and the unnamed mode 7 are both expected to tile the picture
    // unmirrored, just like mode 0.
    struct Case {
        int mode;
        QPoint marker;
    } const cases[] = {{0, QPoint(1, 2)}, {1, QPoint(8, 2)}, {2, QPoint(1, 7)},
                       {3, QPoint(8, 7)}, {4, QPoint(1, 2)}, {7, QPoint(1, 2)}};
    for (Case const& c : cases) {
        SDTextureBrush brush(image, eSDWrapMode(c.mode));
        // 20 by 20 pixels hold two tiles each way, hence four markers in total.
        QImage const painted = Painted(brush, 20);
        // Every tile shows the same picture.
        EXPECT_EQ(painted.pixel(c.marker) | 0xFF000000u, qRgb(255, 0, 0)) << c.mode;
        // The marker one tile further along both axes is at the same place within its tile, so the
        // mirroring does not alternate from tile to tile.
        EXPECT_EQ(painted.pixel(c.marker + QPoint(10, 10)) | 0xFF000000u, qRgb(255, 0, 0));
        EXPECT_EQ(CountPixels(painted, qRgb(255, 0, 0)), 4) << c.mode;
    }
    // A brush made without an image paints nothing and leaves the square white.
    SDTextureBrush nothing(NULL_SDImagePtr, SDWrapModeTile);
    EXPECT_EQ(CountPixels(Painted(nothing), kWhite), 256);
}

TEST_F(BrushTest, TextureTranslationMovesWhereTheTilesStart)
{
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(kWhite);
    picture.setPixel(1, 2, qRgb(255, 0, 0));
    SDTextureBrush brush(boost::shared_ptr<SDImage>(new SDImage(QPixmap::fromImage(picture))),
                         SDWrapModeTile);
    QRgb const red = qRgb(255, 0, 0);
    // Looks for the marker at p and one tile further along both axes, and then counts four in all,
    // which rules out stray or missing tiles.
    auto markerAt = [&](QPoint p) {
        QImage const painted = Painted(brush, 20);
        return painted.pixel(p) == red && painted.pixel(p + QPoint(10, 10)) == red &&
               CountPixels(painted, red) == 4;
    };
    EXPECT_TRUE(markerAt(QPoint(1, 2)));
    EXPECT_EQ(brush.TranslateTransform(3, 4), S_OK);
    // The marker moves from (1, 2) by (3, 4) to (4, 6).
    EXPECT_TRUE(markerAt(QPoint(4, 6)));
    // Shifts add up.
    brush.TranslateTransform(1, -1);
    // The second shift adds to the first: (4, 6) plus (1, -1) is (5, 5). A replaced shift would
    // have given (2, 1).
    EXPECT_TRUE(markerAt(QPoint(5, 5)));
    EXPECT_EQ(brush.ResetTransform(), S_OK);
    EXPECT_TRUE(markerAt(QPoint(1, 2)));

    // A copy made from the Qt brush (as a pen hands its brush back) keeps the shift.
    brush.TranslateTransform(2, 0);
    SDTextureBrush copy(*brush.GetRawBrush());
    QImage const painted = Painted(copy, 20);
    // The shift was reset before, so only (2, 0) applies and the marker moves from (1, 2) to (3,
    // 2).
    EXPECT_EQ(painted.pixel(3, 2), red);
}

} // namespace
