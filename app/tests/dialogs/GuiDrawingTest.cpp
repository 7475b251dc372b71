// The pictures of the line and transparency choices, sampled pixel by pixel.
#include <gtest/gtest.h>

#include "AnnotationKinds.h"
#include "GuiDrawing.h"
#include "SDGraphicsContext.h"

#include <QImage>
#include <QPainter>

namespace {

// Draws the choices into images and reads single pixels back to check where ink lies, how thick it
// is and where the picture stays clear. Probe points keep some distance from the expected edges,
// so smoothing there does not decide a result. The transparency pictures are a list shared by the
// whole program, so the test that changes it does so through a guard that restores the earlier
// list.
bool inked(const QImage& image, int x, int y)
{
    // Alpha runs from 0 to 255, so a smoothed edge pixel counts as ink when it is a little over
    // half covered. Colour plays no part.
    return qAlpha(image.pixel(x, y)) > 128;
}

// Puts the pictures in place for one test and takes them away after it.
struct TransparencyPictures {
    // The current list has to be read before it is replaced, or the destructor would put the
    // test's own pictures back.
    explicit TransparencyPictures(const QList<QPixmap>& pictures)
    {
        GuiDrawing::getTransparencyPixmaps(m_before);
        GuiDrawing::setTransparencyPixmaps(pictures);
    }
    ~TransparencyPictures() { GuiDrawing::setTransparencyPixmaps(m_before); }
    QList<QPixmap> m_before;
};

QPixmap filled(QSize size, QColor colour)
{
    QPixmap pixmap(size);
    pixmap.fill(colour);
    return pixmap;
}

} // namespace

TEST(GuiDrawingTest, ALineExampleIsAVerticalStrokeOfTheWidthThroughTheCellCentre)
{
    RegisterBuiltInAnnotationKinds();
    struct Case {
        int index;
        int width;
    };
    // Each row pairs a choice's index with the stroke width expected for it, so index 4 must draw
    // 10 pixels wide.
    const Case cases[] = {{0, 1}, {4, 10}, {7, 28}};
    for (const Case& c : cases) {
        QImage cell(40, 60, QImage::Format_ARGB32_Premultiplied);
        cell.fill(Qt::transparent);
        {
            // The inner block ends the context's life before the image is read, so painting is
            // finished by then.
            boost::shared_ptr<SDGraphicsContext> context(new SDGraphicsContext(&cell));
            GuiDrawing::renderLineExample(c.index, context, CRect(0, 0, 39, 59));
        }
        // Centre column 19; the stroke runs from y 15 to y 42.
        EXPECT_TRUE(inked(cell, 19, 30)) << c.width;
        EXPECT_EQ(QColor(0, 0, 0), QColor(cell.pixel(19, 30)).toRgb()) << "black";
        EXPECT_TRUE(inked(cell, 19, 16)) << c.width;
        EXPECT_TRUE(inked(cell, 19, 41)) << c.width;
        if (c.width >= 10) {
            // Two pixels either side of the left edge: for width 10 column 16 is inked and 12
            // clear, for width 28 column 7 is inked and 3 clear.
            EXPECT_TRUE(inked(cell, 19 - c.width / 2 + 2, 30)) << c.width;
            EXPECT_FALSE(inked(cell, 19 - c.width / 2 - 2, 30)) << c.width;
        } else {
            // A one pixel stroke has no inside to probe, so a column three to the right must be
            // clear.
            EXPECT_FALSE(inked(cell, 22, 30));
        }
        EXPECT_FALSE(inked(cell, 19, 0)) << "the cell's top stays clear";
        EXPECT_FALSE(inked(cell, 19, 59));
    }
}

TEST(GuiDrawingTest, TransparencyPreviewsShowThePicturesAndNothingWithoutThem)
{
    TransparencyPictures none{QList<QPixmap>()};
    EXPECT_TRUE(GuiDrawing::renderTransparencyItem(QSize(68, 58), 0).isNull());
    QImage cell(20, 20, QImage::Format_ARGB32_Premultiplied);
    cell.fill(Qt::transparent);
    {
        boost::shared_ptr<SDGraphicsContext> context(new SDGraphicsContext(&cell));
        GuiDrawing::renderTransparencyExample(0, context, CRect(0, 0, 20, 20));
    }
    // Drawing without pictures must leave the cell untouched; the same cell is used again further
    // down and relies on being still transparent.
    EXPECT_EQ(0, qAlpha(cell.pixel(10, 10)));

    QPixmap picture = filled(QSize(4, 4), Qt::red);
    // This guard is made while the empty list is in place. Guards end in reverse order, so this
    // one restores the empty list and the first one then restores the original.
    TransparencyPictures some{QList<QPixmap>{filled(QSize(4, 4), Qt::blue), picture}};
    // The list keeps copies: painting the original later changes nothing.
    picture.fill(Qt::green);
    const QImage item = GuiDrawing::renderTransparencyItem(QSize(20, 12), 1).toImage();
    EXPECT_EQ(QSize(20, 12), item.size());
    // The 4 by 4 picture is drawn unscaled with its corner at (5, 5), so it covers 5 to 8 both
    // ways and pixels 4 and 9 stay clear. It is not centred, as that would start it at x 8.
    EXPECT_EQ(0, qAlpha(item.pixel(4, 4)));
    EXPECT_EQ(qRgb(255, 0, 0), item.pixel(5, 5));
    EXPECT_EQ(qRgb(255, 0, 0), item.pixel(8, 8));
    EXPECT_EQ(0, qAlpha(item.pixel(9, 9)));
    // Two pictures allow the indexes 0 and 1; one past the end and a negative one both give a null
    // pixmap.
    EXPECT_TRUE(GuiDrawing::renderTransparencyItem(QSize(20, 12), 2).isNull());
    EXPECT_TRUE(GuiDrawing::renderTransparencyItem(QSize(20, 12), -1).isNull());

    // Scaled into the cell's rectangle.
    {
        boost::shared_ptr<SDGraphicsContext> context(new SDGraphicsContext(&cell));
        GuiDrawing::renderTransparencyExample(0, context, CRect(2, 2, 18, 18));
    }
    // The picture is stretched to the 16 by 16 rectangle from 2 to 18, so 3 and 16 lie inside it
    // and 1 and 19 outside.
    EXPECT_EQ(qRgb(0, 0, 255), cell.pixel(3, 3));
    EXPECT_EQ(qRgb(0, 0, 255), cell.pixel(16, 16));
    EXPECT_EQ(0, qAlpha(cell.pixel(1, 1)));
    EXPECT_EQ(0, qAlpha(cell.pixel(19, 19)));
}

TEST(GuiDrawingTest, LineWidthPicturesStartAThirdOfTheWidthInAndShowNoCheckMark)
{
    const QImage image = GuiDrawing::renderLineWidthItem(QSize(120, 35), 15).toImage();
    // From x 5 + 15 / 3 = 10 to 120 - 5 - 8 = 107 at y 17.5, round ends.
    EXPECT_TRUE(inked(image, 60, 17));
    // A width of 15 around y 17.5 covers 10 to 25, so row 11 is inked and row 3 is clear.
    EXPECT_TRUE(inked(image, 60, 11));
    EXPECT_FALSE(inked(image, 60, 3));
    EXPECT_TRUE(inked(image, 104, 17));
    // The round end adds half the width, 7.5, and reaches about 114.5; at the left it reaches 2.5,
    // so columns 117 and 1 stay clear.
    EXPECT_FALSE(inked(image, 117, 17));
    EXPECT_FALSE(inked(image, 1, 17));
}

TEST(GuiDrawingTest, LineCapPicturesPutTheCapAtTheAskedEnd)
{
    const QSize size(90, 20);
    const QImage start = GuiDrawing::renderLineCap(size, SDLineCapArrowAnchor, true).toImage();
    const QImage end = GuiDrawing::renderLineCap(size, SDLineCapArrowAnchor, false).toImage();
    const QImage plain = GuiDrawing::renderLineCap(size, static_cast<eSDLineCap>(16), true).toImage();
    // Counts the inked pixels in one column, which measures how thick the drawing is there.
    auto inkAcross = [](const QImage& image, int x) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            count += inked(image, x, y) ? 1 : 0;
        return count;
    };
    // The line runs from x 15 to x 75; the arrow is wider than the line
    // near its own end only.
    EXPECT_GT(inkAcross(start, 15), inkAcross(plain, 15));
    // Equal counts at the far end show that the cap was not drawn at both ends.
    EXPECT_EQ(inkAcross(start, 74), inkAcross(plain, 74));
    EXPECT_GT(inkAcross(end, 74), inkAcross(plain, 74));
    EXPECT_EQ(inkAcross(end, 15), inkAcross(plain, 15));
}

TEST(GuiDrawingTest, LineStylePicturesDashTheLineFromTheGivenCorner)
{
    const QImage solid = GuiDrawing::renderLineStyleItem(QSize(100, 20), SDDashStyleSolid).toImage();
    const QImage dotted = GuiDrawing::renderLineStyleItem(QSize(100, 20), SDDashStyleDot).toImage();
    int solidInk = 0, dottedInk = 0;
    for (int x = 0; x < 100; ++x) {
        solidInk += inked(solid, x, 10) ? 1 : 0;
        dottedInk += inked(dotted, x, 10) ? 1 : 0;
    }
    EXPECT_GT(solidInk, 80);
    // If the solid line inks 90 pixels, the dotted one must ink fewer than 67. The lower bound
    // that follows keeps an empty picture from passing as dotted.
    EXPECT_LT(dottedInk, solidInk * 3 / 4);
    EXPECT_GT(dottedInk, 10);
    // From (40, 0): the line starts at x 40 and sits in the middle of the
    // remaining height.
    const QImage shifted = GuiDrawing::renderLineStyleItem(40, 0, QSize(100, 20), SDDashStyleSolid).toImage();
    // Column 30 lies before the start at 40 and column 50 after it, so the pair fails if the
    // offset is ignored.
    EXPECT_FALSE(inked(shifted, 30, 10));
    EXPECT_TRUE(inked(shifted, 50, 10));
}
