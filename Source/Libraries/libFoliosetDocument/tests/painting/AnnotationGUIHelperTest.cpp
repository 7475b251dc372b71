/*
 * Checks menu item drawings by reading single pixels of the finished bitmap or image. The fixture
 * turns the palette's text colour into a pure green, so counting green pixels tells where the tick
 * is. The palette and the layout language are global, so the fixture saves both and puts them
 * back.
 */
#include "AnnotationGUIHelper.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <gtest/gtest.h>

#include "SDBitmap.h"
#include "SDGraphicsContext.h"
#include "MenuItemTestSupport.h"
#include "layoutmanager.h"

namespace {

// Pixels of the menu-text green (premultiplied, so any alpha) in the
// columns from left to right.
int GreenIn(const boost::shared_ptr<SDBitmap>& bitmap, int left, int right)
{
    // The left column is included and the right one is not.
    int count = 0;
    for (int y = 0; y < static_cast<int>(bitmap->GetHeight()); ++y)
        for (int x = left; x < right; ++x) {
            const uint32_t v = Pixel(bitmap, x, y);
            // Pixels are 0xAARRGGBB. Red and blue must both be zero, so the yellow disc, which has
            // red in it, is not counted.
            count += (v >> 24) > 0 && ((v >> 8) & 0xFF) > 0 && (v & 0xFF) == 0 && ((v >> 16) & 0xFF) == 0 ? 1 : 0;
        }
    return count;
}

TEST(ToolPreviewItems, ValueItemsHaveFixedSizes)
{
    // Both heights are the line width plus 12: 10 gives 22 and 1 gives 13.
    EXPECT_EQ(CSize(120, 22), CAnnotationGUIHelper::MeasureLineWidthMenuItem(10));
    EXPECT_EQ(CSize(120, 13), CAnnotationGUIHelper::MeasureLineWidthMenuItem(1));
    EXPECT_EQ(CSize(85, 63), CAnnotationGUIHelper::MeasureTransparencyMenuItem());
    EXPECT_EQ(0.0f, CAnnotationGUIHelper::GetAdditionMenuPadding());
}

class TransparencyItemTest : public ::testing::Test
{
protected:
    TransparencyItemTest() : saved(CBasicLayoutManager::m_pGUILang), palette(QApplication::palette())
    {
        QPalette text = palette;
        // Changes a copy; the saved palette keeps the old colour for the destructor.
        text.setColor(QPalette::Text, QColor(0, 200, 0));
        QApplication::setPalette(text);
    }
    ~TransparencyItemTest() override
    {
        // Runs even when an ASSERT has ended the test early.
        CBasicLayoutManager::m_pGUILang = saved;
        QApplication::setPalette(palette);
    }

    IGUILang* saved;
    QPalette palette;
    // The global language pointer may point at this member, so it has to be restored before the
    // fixture's members go.
    CRightToLeft rightToLeft;
};

TEST_F(TransparencyItemTest, ThreeDiscsShowTheAlphaAndTheCheckMarkTheMenuTextColour)
{
    const CRect item(0, 0, 85, 63);
    boost::shared_ptr<SDBitmap> plain = CAnnotationGUIHelper::DrawTransparencyMenuItem(
        item, 130, false, false, boost::shared_ptr<SDBitmap>());
    ASSERT_TRUE(plain);
    // The blue disc's centre (58, 36) lies outside the other two.
    const uint32_t blue = Pixel(plain, 70, 40);
    EXPECT_EQ(130u, blue >> 24);
    // Premultiplied: all of the alpha is blue.
    EXPECT_EQ(130u, blue & 0xFF);
    // The yellow disc at the top, over the red one.
    const uint32_t yellow = Pixel(plain, 50, 8);
    EXPECT_EQ(130u, yellow >> 24);
    EXPECT_EQ(0u, blue & 0x00FF0000u);
    // A point in the tick's columns, which stay transparent without a check mark.
    EXPECT_EQ(0u, Pixel(plain, 11, 33) >> 24);

    boost::shared_ptr<SDBitmap> checked = CAnnotationGUIHelper::DrawTransparencyMenuItem(
        item, 130, true, false, boost::shared_ptr<SDBitmap>());
    // The tick in (0, 0, 22, 63) starts at (7, 32).
    EXPECT_GT(Pixel(checked, 7, 32) >> 24, 0u);
    EXPECT_GT(GreenIn(checked, 0, 22), 10);
    // The discs add no green of their own, so the count above is the tick alone.
    EXPECT_EQ(0, GreenIn(plain, 0, 85));
}

TEST_F(TransparencyItemTest, APictureReplacesTheDiscsAndTheItemIsMirroredRightToLeft)
{
    boost::shared_ptr<SDBitmap> picture(new SDBitmap(20, 10));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            picture->SetPixel(x, y, Color(0xFFFF0000u));
    boost::shared_ptr<SDBitmap> item =
        CAnnotationGUIHelper::DrawTransparencyMenuItem(CRect(0, 0, 85, 63), 130, false, false, picture);
    // At (85 - 20 - 10, 10).
    EXPECT_EQ(0xFFFF0000u, Pixel(item, 55, 10));
    // One column left of the picture, so its edge is exactly at 55.
    EXPECT_EQ(0u, Pixel(item, 54, 10) >> 24);
    // The blue disc would cover this point.
    EXPECT_EQ(0u, Pixel(item, 70, 40) >> 24);

    CBasicLayoutManager::m_pGUILang = &rightToLeft;
    boost::shared_ptr<SDBitmap> mirrored =
        CAnnotationGUIHelper::DrawTransparencyMenuItem(CRect(0, 0, 85, 63), 130, true, false, picture);
    // Column x moves to 84 - x: the picture's columns 55 to 74 become 10 to 29.
    EXPECT_EQ(0xFFFF0000u, Pixel(mirrored, 29, 10));
    EXPECT_EQ(0u, Pixel(mirrored, 55, 10) >> 24);
    // The check mark moves to the right edge.
    EXPECT_GT(GreenIn(mirrored, 63, 85), 10);
    // The tick's 22 columns now start at 85 - 22 = 63.
    EXPECT_EQ(0, GreenIn(mirrored, 0, 63));
}

TEST(ToolPreviewItems, ALineWidthItemDrawsABlackLineOfTheWidth)
{
    QImage surface(120, 22, QImage::Format_ARGB32);
    surface.fill(Qt::transparent);
    boost::shared_ptr<SDGraphicsContext> context(new SDGraphicsContext(&surface));
    // Smoothing is off beforehand, and the item must leave the mode as it found it.
    context->SetSmoothingMode(SDSmoothingModeNone);
    CAnnotationGUIHelper::DrawLineWidthMenuItem(context, CRect(0, 0, 120, 22), 10, false, false, false, false);
    EXPECT_EQ(SDSmoothingModeNone, context->GetSmoothingMode());
    int column = 0;
    // Counts the opaque rows in the middle column; a width of 10 may come out one row more or
    // less.
    for (int y = 0; y < 22; ++y)
        column += qAlpha(surface.pixel(60, y)) > 128 ? 1 : 0;
    EXPECT_GE(column, 9);
    EXPECT_LE(column, 11);
    EXPECT_EQ(qRgba(0, 0, 0, 255), surface.pixel(60, 11));
    // A thin line leaves room to see the tick, drawn only when asked for.
    for (bool checked : {false, true}) {
        // The surface is reused, so a tick from an earlier pass must not remain.
        surface.fill(Qt::transparent);
        CAnnotationGUIHelper::DrawLineWidthMenuItem(context, CRect(0, 0, 120, 22), 1, checked, false, false, false);
        EXPECT_EQ(checked, qAlpha(surface.pixel(4, 14)) > 0);
        EXPECT_EQ(checked, qAlpha(surface.pixel(12, 8)) > 0);
    }
}

} // namespace
