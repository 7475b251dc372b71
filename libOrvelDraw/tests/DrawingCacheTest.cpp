#include <QImage>
#include <QPainter>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include "SDDrawingCache.h"
#include "SDGraphicsContext.h"
#include "SDSolidBrush.h"
#include "TestApp.h"

namespace {

QRgb const kWhite = 0xFFFFFFFFu;

// A target painted like a page: white, then the cache laid on, under an
// optional clip and with a translation (a scrolled view).
class DrawingCacheTest : public ::testing::Test
{
protected:
    DrawingCacheTest() : screen(120, 120, QImage::Format_ARGB32_Premultiplied)
    {
        EnsureGuiApplication();
        screen.fill(kWhite);
    }

    bool Repaint(QPointF shift = QPointF(), QRectF clip = QRectF(), qreal opacity = 1.0)
    {
        boost::shared_ptr<QPainter> painter(new QPainter(&screen));
        painter->setOpacity(opacity);
        painter->translate(shift);
        if (!clip.isEmpty()) {
            painter->setClipRect(clip);
            painter->fillRect(clip, Qt::white);
        }
        SDGraphicsContext target(painter);
        return cache.Paint(target, [] { return RectF(0, 0, 100, 100); },
                           [this](const boost::shared_ptr<SDGraphicsContext>& context) {
                               ++draws;
                               SDSolidBrush brush(colour);
                               context->FillRectangle(&brush, RectF(0, 0, 100, 100));
                           });
    }

    QImage screen;
    SDDrawingCache cache;
    Color colour{0xFF0000FFu};
    int draws = 0;
};

TEST_F(DrawingCacheTest, OnlyTheMarkedAreaIsDrawnAgainUntilTheViewMoves)
{
    ASSERT_TRUE(Repaint());
    EXPECT_EQ(cache.GetFullRedrawCount(), 1);
    EXPECT_EQ(screen.pixel(50, 50), 0xFF0000FFu);
    EXPECT_EQ(screen.pixel(110, 110), kWhite);

    // The drawing changes everywhere, but only the marked area is drawn
    // again: the rest of the picture is what was kept.
    colour = Color(0xFF00FF00u);
    cache.MarkChanged(RectF(10, 10, 10, 10));
    ASSERT_TRUE(Repaint(QPointF(), QRectF(0, 0, 120, 120)));
    EXPECT_EQ(cache.GetFullRedrawCount(), 1);
    EXPECT_EQ(screen.pixel(15, 15), 0xFF00FF00u);
    EXPECT_EQ(screen.pixel(50, 50), 0xFF0000FFu);
    EXPECT_EQ(screen.pixel(110, 110), kWhite);

    // A repaint with nothing marked lays on the same picture.
    ASSERT_TRUE(Repaint(QPointF(), QRectF(0, 0, 120, 120)));
    EXPECT_EQ(screen.pixel(15, 15), 0xFF00FF00u);
    EXPECT_EQ(screen.pixel(50, 50), 0xFF0000FFu);

    // Scrolled, the whole picture is drawn afresh where it now lies.
    ASSERT_TRUE(Repaint(QPointF(5, 5), QRectF(-5, -5, 120, 120)));
    EXPECT_EQ(cache.GetFullRedrawCount(), 2);
    EXPECT_EQ(screen.pixel(55, 55), 0xFF00FF00u);
    EXPECT_EQ(screen.pixel(2, 2), kWhite);
}

TEST_F(DrawingCacheTest, ARepaintTouchesOnlyItsClipAndAResetDrawsEverythingAgain)
{
    ASSERT_TRUE(Repaint(QPointF(), QRectF(0, 0, 120, 120)));
    colour = Color(0xFF00FF00u);
    cache.Reset();
    ASSERT_TRUE(Repaint(QPointF(), QRectF(40, 40, 20, 20)));
    EXPECT_EQ(cache.GetFullRedrawCount(), 2);
    EXPECT_EQ(screen.pixel(50, 50), 0xFF00FF00u);
    EXPECT_EQ(screen.pixel(20, 20), 0xFF0000FFu);  // outside the clip: left alone
    ASSERT_TRUE(Repaint(QPointF(), QRectF(0, 0, 120, 120)));
    EXPECT_EQ(screen.pixel(20, 20), 0xFF00FF00u);
}

TEST_F(DrawingCacheTest, OverlappingChangedAreasOfATranslucentDrawingAreNotBlendedTwice)
{
    colour = Color(0x800000FFu);
    ASSERT_TRUE(Repaint());
    const QRgb once = screen.pixel(50, 50);
    ASSERT_NE(once, kWhite);
    cache.MarkChanged(RectF(10, 10, 20, 20));
    cache.MarkChanged(RectF(20, 20, 20, 20));
    ASSERT_TRUE(Repaint(QPointF(), QRectF(0, 0, 120, 120)));
    EXPECT_EQ(screen.pixel(15, 15), once);
    EXPECT_EQ(screen.pixel(25, 25), once);
    EXPECT_EQ(screen.pixel(50, 50), once);
}

TEST_F(DrawingCacheTest, ATranslucentTargetIsLeftToTheCallerUntouched)
{
    EXPECT_FALSE(Repaint(QPointF(), QRectF(), 0.5));
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(screen.pixel(50, 50), kWhite);
    // Released, the cache makes its picture anew on the next repaint.
    cache.Release();
    EXPECT_TRUE(Repaint());
    EXPECT_EQ(screen.pixel(50, 50), 0xFF0000FFu);
}

long ResidentBytes()
{
    long pages = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

// A full-screen view: its picture is megabytes, the stroke a small corner.
TEST(DrawingCachePictureTest, APictureTakesMemoryOnlyWhereItIsDrawn)
{
    EnsureGuiApplication();
    QImage screen(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    screen.fill(kWhite);
    const long picture = 1920L * 1080 * 4;
    // The allocator serves blocks this size from its heap, whose free end,
    // never written, spans one: as in a program that has freed pictures.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    void* volatile block = std::malloc(size_t(picture) + 65536);
    std::free(block);

    SDDrawingCache cache;
    const long before = ResidentBytes();
    boost::shared_ptr<QPainter> painter(new QPainter(&screen));
    SDGraphicsContext target(painter);
    const bool painted = cache.Paint(target, [] { return RectF(0, 0, 40, 40); },
                                     [](const boost::shared_ptr<SDGraphicsContext>& context) {
                                         SDSolidBrush brush(Color(0xFF0000FFu));
                                         context->FillRectangle(&brush, RectF(0, 0, 40, 40));
                                     });
    const long grown = ResidentBytes() - before;
    mallopt(M_MMAP_THRESHOLD, 128 << 10);
    mallopt(M_TRIM_THRESHOLD, 128 << 10);
    ASSERT_TRUE(painted);
    painter->end();
    EXPECT_EQ(screen.pixel(20, 20), 0xFF0000FFu);
    EXPECT_EQ(screen.pixel(100, 100), kWhite);
    EXPECT_LT(grown, picture / 4) << "the picture took " << grown << " bytes of " << picture;
}

} // namespace
