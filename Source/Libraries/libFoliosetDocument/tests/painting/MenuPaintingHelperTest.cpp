/*
 * Draws menu parts, a drop shadow and outlined text onto transparent pixels, then samples alpha or
 * colour at positions worked out from the layout. Some helpers draw through a graphics context,
 * for which a test makes a Surface; others return a bitmap, read through the free Painted
 * function. Reading direction comes from a global language pointer that the fixture saves and puts
 * back, so a test can switch to right-to-left without affecting the next one. Tests that do not
 * depend on the language use plain TEST.
 */
#include "DrawTextHelper.h"
#include "MenuPaintingHelper.h"
#include "RectangleDropShadow.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <gtest/gtest.h>

#include "SDBitmap.h"
#include "SDFont.h"
#include "SDGraphicsContext.h"
#include "SDStringFormat.h"
#include "layoutmanager.h"

namespace {

class CRightToLeft : public CGenericGUILang
{
public:
    bool IsUIRightToLeft() const override { return true; }
};

// A transparent surface that the helpers draw into and the test samples.
struct Surface {
    // The image constructor leaves the pixels uninitialised, so the fill has to come before
    // anything is drawn or counted.
    Surface(int width, int height) : image(width, height, QImage::Format_ARGB32)
    {
        image.fill(Qt::transparent);
        // The context keeps drawing into this object's own image, so a Surface is used where it
        // was built and not copied.
        context.reset(new SDGraphicsContext(&image));
    }
    // Any alpha above zero counts, so a faint antialiased edge is painted too.
    bool Painted(int x, int y) const { return qAlpha(image.pixel(x, y)) > 0; }
    int Count() const
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += Painted(x, y) ? 1 : 0;
        return count;
    }
    // Declared before the context so that it is destroyed after it; the context refers to this
    // image.
    QImage image;
    boost::shared_ptr<SDGraphicsContext> context;
};

// A null bitmap or a failed read gives false, the same as a clear pixel. An expectation of false
// therefore proves nothing about the bitmap itself, which is why tests also assert it or expect
// some pixel to be painted.
bool Painted(const boost::shared_ptr<SDBitmap>& bitmap, int x, int y)
{
    Color colour;
    return bitmap && SUCCEEDED(bitmap->GetPixel(x, y, &colour)) && (colour.GetValue() >> 24) > 0;
}

// Keeps the global language pointer as it was before the test. The replacement language is a
// member, and the destructor body runs before members are destroyed, so the global does not
// outlive the object it points to.
class MenuPaintingTest : public ::testing::Test
{
protected:
    MenuPaintingTest() : saved(CBasicLayoutManager::m_pGUILang) {}
    ~MenuPaintingTest() override { CBasicLayoutManager::m_pGUILang = saved; }
    void RightToLeft() { CBasicLayoutManager::m_pGUILang = &rightToLeft; }

    IGUILang* saved;
    CRightToLeft rightToLeft;
};

TEST_F(MenuPaintingTest, ACheckMarkIsAThreePixelTickDrawnOnlyWhenChecked)
{
    // A fresh surface for each state keeps a stray stroke from one state out of the other's count.
    for (int state : {0, 2}) {
        Surface surface(17, 22);
        CMenuPaintingHelper::DrawCheckmarkWithColor(surface.context, CRect(0, 0, 17, 22),
                                                    static_cast<DMICHECK>(state), Color(0xFF000000u));
        EXPECT_EQ(0, surface.Count()) << state;
    }
    Surface surface(17, 22);
    CMenuPaintingHelper::DrawCheckmarkWithColor(surface.context, CRect(0, 0, 17, 22), DMI_CHECKED,
                                                Color(0xFF000000u));
    // The three strokes start at (4, 12), (4, 13) and (4, 14).
    EXPECT_TRUE(surface.Painted(4, 12));
    EXPECT_TRUE(surface.Painted(4, 13));
    EXPECT_TRUE(surface.Painted(4, 14));
    // Two rows above the first stroke and two below the last, which bounds the tick's thickness at
    // its left end.
    EXPECT_FALSE(surface.Painted(4, 10));
    EXPECT_FALSE(surface.Painted(4, 16));
    // The long arm rises to the right of the centre.
    EXPECT_TRUE(surface.Painted(11, 9));
    EXPECT_FALSE(surface.Painted(5, 9));
}

TEST_F(MenuPaintingTest, ACheckMarkIsMirroredForRightToLeftLanguages)
{
    RightToLeft();
    Surface surface(17, 22);
    CMenuPaintingHelper::DrawCheckmarkWithColor(surface.context, CRect(0, 0, 17, 22), DMI_CHECKED,
                                                Color(0xFF000000u));
    // In a width of 17, column x moves to 16 - x: the tick's start at 4 goes to 12 and the long
    // arm's point at 11 goes to 5. Column 11 on row 9, painted in the unmirrored tick, must now be
    // clear.
    EXPECT_TRUE(surface.Painted(12, 12));
    EXPECT_TRUE(surface.Painted(5, 9));
    EXPECT_FALSE(surface.Painted(11, 9));
}

TEST_F(MenuPaintingTest, DashSamplesShowTheirStyleAndKeepTheSmoothingMode)
{
    const CRect item(0, 0, 120, 20);
    Surface solid(120, 20), dotted(120, 20);
    // Set beforehand so that a helper that changes the mode for its own drawing and does not put
    // it back is noticed below.
    solid.context->SetSmoothingMode(SDSmoothingModeNone);
    CMenuPaintingHelper::DrawDashStyleItem(solid.context, item, SDDashStyleSolid);
    CMenuPaintingHelper::DrawDashStyleItem(false, dotted.context, item, SDDashStyleDot, false, false, false, false);
    EXPECT_EQ(SDSmoothingModeNone, solid.context->GetSmoothingMode());
    int solidRow = 0, dottedRow = 0;
    // Columns 20 to 109 are 90 samples on the middle row of a 20-high item. A solid line must fill
    // all 90, while a dotted one must show both marks and gaps, hence a count strictly between 10
    // and 80.
    for (int x = 20; x < 110; ++x) {
        solidRow += solid.Painted(x, 10) ? 1 : 0;
        dottedRow += dotted.Painted(x, 10) ? 1 : 0;
    }
    EXPECT_EQ(90, solidRow);
    EXPECT_GT(dottedRow, 10);
    EXPECT_LT(dottedRow, 80);
    // The line stops eight short of the right edge.
    EXPECT_FALSE(solid.Painted(115, 10));

    // Checked: a tick in the left column; the buffered form draws the same.
    boost::shared_ptr<SDBitmap> checked = CMenuPaintingHelper::DrawDashStyleItem(item, SDDashStyleSolid, false, true,
                                                                               false, false);
    EXPECT_TRUE(Painted(checked, 4, 12));
    // The item is again 120 by 20 but placed at (10, 10), so the buffer has to land at the
    // rectangle's origin: the tick at (4, 12) appears at (14, 22), and the line's row 10 appears
    // at row 20.
    Surface buffered(140, 40);
    CMenuPaintingHelper::DrawDashStyleItem(true, buffered.context, CRect(10, 10, 130, 30), SDDashStyleSolid, false,
                                           true, false, false);
    EXPECT_TRUE(buffered.Painted(14, 22));
    EXPECT_TRUE(buffered.Painted(60, 20));
}

TEST_F(MenuPaintingTest, ALineCapSampleShowsAnArrowOnlyAtTheEndThatHasOne)
{
    boost::shared_ptr<SDBitmap> sample = CMenuPaintingHelper::DrawLineCap(CRect(0, 0, 120, 30), SDLineCapArrowAnchor,
                                                                        SDLineCapNoAnchor, false, false, false, false);
    ASSERT_TRUE(sample);
    // Counts painted pixels in one column, so an arrow head shows as a taller column than the bare
    // line.
    auto columnHeight = [&](int x) {
        int painted = 0;
        for (int y = 0; y < 30; ++y)
            painted += Painted(sample, x, y) ? 1 : 0;
        return painted;
    };
    // The tallest column near each end is compared, because the exact column where the arrow head
    // is widest does not matter. The left must beat the right by at least 3 pixels, and the right
    // must still be 3 deep, so the line reaches that end.
    int left = 0, right = 0;
    for (int x = 12; x < 30; ++x)
        left = std::max(left, columnHeight(x));
    for (int x = 90; x < 108; ++x)
        right = std::max(right, columnHeight(x));
    EXPECT_GT(left, right + 2);
    EXPECT_GE(right, 3);
    EXPECT_FALSE(Painted(sample, 4, 12));
}

TEST_F(MenuPaintingTest, AnEraserItemIsItsPictureAtTheLeftMirroredForRightToLeft)
{
    boost::shared_ptr<SDBitmap> picture(new SDBitmap(10, 6));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x)
            picture->SetPixel(x, y, Color(0xFF0000FFu));
    // The rectangle starts at (40, 40), yet the bitmap is sampled from zero: it takes the size 50
    // by 20 and not the position. Checked and selected are passed to show that neither state adds
    // any ink.
    boost::shared_ptr<SDBitmap> item = CMenuPaintingHelper::DrawEraserMenuItem(picture, CRect(40, 40, 90, 60),
                                                                             DMI_CHECKED, DMI_SELECTED);
    ASSERT_TRUE(item);
    EXPECT_EQ(50u, item->GetWidth());
    // Top at 20 / 2 - 6 / 2 = 7; no check mark or background.
    EXPECT_TRUE(Painted(item, 0, 7));
    EXPECT_TRUE(Painted(item, 9, 12));
    EXPECT_FALSE(Painted(item, 0, 6));
    EXPECT_FALSE(Painted(item, 10, 9));
    EXPECT_FALSE(Painted(item, 30, 9));

    // Without a picture the item stays clear, even where the picture's left edge would have been.
    EXPECT_FALSE(Painted(CMenuPaintingHelper::DrawEraserMenuItem(boost::shared_ptr<SDBitmap>(), CRect(0, 0, 50, 20),
                                                                 DMI_CHECKED, DMI_SELECTED),
                         0, 9));

    RightToLeft();
    boost::shared_ptr<SDBitmap> mirrored =
        CMenuPaintingHelper::DrawEraserMenuItem(picture, CRect(0, 0, 50, 20), DMI_UNCHECKED, DMI_UNSELECTED);
    // The picture's column 0 moves to 49 in a width of 50; row 9 lies within its rows 7 to 12.
    EXPECT_TRUE(Painted(mirrored, 49, 9));
    EXPECT_FALSE(Painted(mirrored, 0, 9));
}

// A selected item's text takes the highlighted-text system colour, which the
// platform answers as 0 (black) whatever the palette; an item not selected
// takes the menu text colour.
TEST_F(MenuPaintingTest, CustomTextIsBlackWhenSelectedAndInTheMenuTextColourOtherwise)
{
    // The palette belongs to the whole application, so the current one is kept and put back after
    // the loop.
    const QPalette before = QApplication::palette();
    QPalette palette = before;
    // Two distinct colours tell the sources apart: blue pixels mean the text colour was used, and
    // red ones would mean the palette's highlighted text was.
    palette.setColor(QPalette::Text, QColor(0, 0, 255));
    palette.setColor(QPalette::HighlightedText, QColor(255, 0, 0));
    QApplication::setPalette(palette);
    struct {
        DMISEL selection;
        bool blue;
    } cases[] = {{DMI_SELECTED, false}, {DMI_UNSELECTED, true}};
    for (const auto& c : cases) {
        boost::shared_ptr<SDBitmap> item = CMenuPaintingHelper::DrawCustomizeText(
            CRect(0, 0, 200, 30), c.selection, CAtlString(L"WWWW"), CAtlString(L"DejaVu Sans"), 14);
        ASSERT_TRUE(item);
        int reddish = 0, bluish = 0, black = 0, leftOfText = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 200; ++x) {
                Color colour;
                item->GetPixel(x, y, &colour);
                const uint32_t v = colour.GetValue();
                // Mostly transparent pixels are antialiased edges whose colour says little, so
                // they are left out of all the counts.
                if ((v >> 24) < 128)
                    continue;
                // The first 22 columns must stay free of text in both states.
                leftOfText += x < 22 ? 1 : 0;
                const int r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
                reddish += r > b ? 1 : 0;
                bluish += b > r ? 1 : 0;
                black += r < 64 && g < 64 && b < 64 ? 1 : 0;
            }
        EXPECT_GT(c.blue ? bluish : black, 10) << c.selection;
        EXPECT_EQ(0, reddish) << c.selection;
        if (!c.blue) {
            EXPECT_EQ(0, bluish) << c.selection;
        }
        EXPECT_EQ(0, leftOfText);
    }
    QApplication::setPalette(before);
}

TEST_F(MenuPaintingTest, StatelessPartsPaintNothing)
{
    Surface surface(40, 20);
    // These calls share one surface, so the single count further down covers all of them.
    // Selection alone paints nothing; the last call shows that a check mark is what brings ink.
    CMenuPaintingHelper::DrawBackground(surface.context, CRect(0, 0, 40, 20), DMI_SELECTED, true);
    EXPECT_EQ(0u, CMenuPaintingHelper::DrawLineBackground(surface.context, CRect(0, 0, 40, 20), true, true, true,
                                                          true));
    EXPECT_EQ(CSize(0, 0), CMenuPaintingHelper::GetCustomizeTextMenuItemSize(L"text", L"Arial", 12));
    CMenuPaintingHelper::BoilerPlateMenuDraw(surface.context, CRect(0, 0, 17, 20), DMI_UNCHECKED, DMI_SELECTED,
                                             true);
    EXPECT_EQ(0, surface.Count());
    CMenuPaintingHelper::BoilerPlateMenuDraw(surface.context, CRect(0, 0, 17, 20), DMI_CHECKED, DMI_SELECTED, true);
    EXPECT_GT(surface.Count(), 0);
}

TEST(DropShadow, ASizeBelowOneDrawsNothing)
{
    Surface surface(60, 60);
    // A size of 0.9 is just under the limit, with an opaque colour and a real rectangle, so the
    // size is what stops the drawing.
    RectangleDropShadow(surface.context, RectF(20, 20, 20, 20), Color(0xFF000000u), 0.9f, 128);
    EXPECT_EQ(0, surface.Count());
}

TEST(OutlinedText, TheFillSitsInsideAOnePixelHaloOfTheOutlineColour)
{
    // The same letter is drawn twice: with a fully transparent outline, to learn which pixels the
    // fill covers, and with a white one, to see what the outline adds.
    Surface plain(120, 50), outlined(120, 50);
    SDFont font(CAtlString(L"DejaVu Sans"), 20.0f, SDFontStyleBold, SDUnitPixel);
    SDStringFormat format(SDSFTypeGenericDefault);
    const RectF box(10, 10, 100, 30);
    DrawTextHelper::DrawOutlinedText(plain.context, &font, &format, Color(0x00000000u), Color(0xFF0000FFu), L"I",
                                     box);
    DrawTextHelper::DrawWhiteOutlinedText(outlined.context, &font, &format, Color(0xFF0000FFu), L"I", box);
    int halo = 0;
    // The border is left out so that the neighbour lookup at x - 1 to x + 1 and y - 1 to y + 1
    // stays inside the 120 by 50 image.
    for (int y = 1; y < 49; ++y)
        for (int x = 1; x < 119; ++x) {
            const int coverage = qAlpha(plain.image.pixel(x, y));
            if (coverage == 255) {
                // Fully covered pixels stay the fill colour.
                EXPECT_EQ(plain.image.pixel(x, y), outlined.image.pixel(x, y)) << x << "," << y;
                continue;
            }
            // Partly covered pixels blend fill and halo, so neither rule can be applied to them.
            if (coverage > 0)
                continue;
            const QRgb there = outlined.image.pixel(x, y);
            // High red and green single out white, since the blue fill has neither.
            if (qAlpha(there) > 200 && qRed(there) > 200 && qGreen(there) > 200) {
                ++halo;
                // Every halo pixel lies next to the text.
                bool near = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        near = near || qAlpha(plain.image.pixel(x + dx, y + dy)) > 0;
                EXPECT_TRUE(near) << x << "," << y;
            }
        }
    // Without this the loop would also pass if no halo had been drawn at all.
    EXPECT_GT(halo, 20);
}

} // namespace
