/*
 * Repaints an image in two steps at a zoom of 1.5, has the pixels kept after each, then lays them
 * onto a white image and counts those that lost their colour.
 */
#include <QImage>
#include <QPainter>

#include <boost/shared_ptr.hpp>
#include <gtest/gtest.h>

#include "SDGraphicsContext.h"
#include "SDKeptPixels.h"
#include "TestApp.h"

namespace {

// Opaque, so the premultiplied format stores it unchanged and pixels can be compared exactly.
const QRgb kPainted = 0xFFC02020u;
const qreal kZoom = 1.5;

// A page at a zoom whose repaints end inside device pixels: each is cleared
// a little beyond, as the view clears, and painted under its clip.
class KeptPixelsTest : public ::testing::Test
{
protected:
    KeptPixelsTest() : screen(100, 100, QImage::Format_ARGB32_Premultiplied)
    {
        EnsureGuiApplication();
        screen.fill(Qt::white);
    }

    static boost::shared_ptr<QPainter> Scaled(QImage& image)
    {
        boost::shared_ptr<QPainter> painter(new QPainter(&image));
        painter->scale(kZoom, kZoom);
        return painter;
    }
    void Repaint(const RectF& area)
    {
        boost::shared_ptr<QPainter> painter = Scaled(screen);
        const QRectF logical(area.X, area.Y, area.Width, area.Height);
        painter->save();
        // The clearing rectangle is already in device pixels; without the reset it would be scaled
        // twice.
        painter->resetTransform();
        painter->fillRect(QTransform::fromScale(kZoom, kZoom).mapRect(logical).toAlignedRect(), Qt::black);
        painter->restore();
        painter->setClipRect(logical);
        painter->fillRect(logical, QColor::fromRgba(kPainted));
        SDGraphicsContext target(painter);
        // Keep comes last, once the area is painted, with the scale and clip still set.
        kept.Keep(target, area);
    }

    QImage screen;
    SDKeptPixels kept;
};

TEST_F(KeptPixelsTest, AnAreaRepaintedThatEndsInsidePixelsLeavesThePixelsItCutsAsTheyWereKept)
{
    Repaint(RectF(0, 0, 60, 60));
    // The edges fall at 15.45 and 45.45 device pixels, so black is laid over pixels 15 to 45,
    // including those the clip cuts.
    Repaint(RectF(10.3f, 10.3f, 20.0f, 20.0f));
    QImage laid(screen.size(), QImage::Format_ARGB32_Premultiplied);
    laid.fill(Qt::white);
    SDGraphicsContext target(Scaled(laid));
    ASSERT_TRUE(kept.Lay(target, RectF(0, 0, 60, 60)));
    int wrong = 0;
    // 60 units at 1.5 make 90 device pixels.
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 90; ++x)
            wrong += laid.pixel(x, y) != kPainted ? 1 : 0;
    EXPECT_EQ(wrong, 0);
}

} // namespace
