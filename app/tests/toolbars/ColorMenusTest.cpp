// The colour, fill and table-size menus and the buttons that carry them:
// their icons (drawn over the tests' tiny stand-ins of the toolbar
// pictures: a blue 4 x 4 bucket and a green 2 x 2 shadow), the colours they
// report and the sizes they take.
#include <gtest/gtest.h>

#include "ColorPickerTestSupport.h"
#include "MenuRendering.h"
#include "OVColorMenu.h"
#include "OVColorToolButton.h"
#include "OVFillToolButton.h"
#include "OVMenuColorPicker.h"
#include "OVSimpleColorMenu.h"
#include "OVSimpleColorPicker.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {

// Raw QRgb values, compared directly with QImage::pixel(). qRgb() sets alpha to 255, so a match
// also proves that the picture's pixel is opaque.
const QRgb kBucket = qRgb(0, 0, 255);
const QRgb kShadow = qRgb(0, 255, 0);
const QColor kGrey(182, 182, 182);
// The grey's frame: its value times 0.75.
const QColor kGreyFrame(136, 136, 136);

// Goes through fromRgba() because the QColor constructor that takes a QRgb ignores its alpha. With
// that one, the checks for clear pixels would see 255 instead of 0.
QColor at(const QImage& image, int x, int y)
{
    return QColor::fromRgba(image.pixel(x, y));
}

// QIcon::pixmap() may return less than the requested size, and the pixel positions checked by the
// tests hold for 24 x 24 only. The button tests therefore set that icon size before they set a
// colour.
QImage iconImage(const QIcon& icon, QSize size)
{
    return icon.pixmap(size).toImage();
}

} // namespace

// Samples both sides of each border. In a 24-pixel icon the strip takes rows 19 to 23: row 19 and
// column 0 are frame, row 21 is inside, and row 18 is already clear. The bucket picture sits at
// the origin, so (3, 3) is its last pixel and (4, 4) the first one past it.
TEST(MenuRenderingTest, PaintBucketStandsOverAStripOfTheColourAndNoColourIsGrey)
{
    struct Case {
        QColor color;
        QColor strip;
        QColor frame;
    };
    // No colour comes in two forms, a valid QColor with alpha 0 and an invalid QColor(), and both
    // must give the grey strip. For red the frame is 200 * 0.75 = 150.
    const Case cases[] = {
        {QColor(0, 0, 0, 0), kGrey, kGreyFrame},
        {QColor(), kGrey, kGreyFrame},
        {QColor(200, 0, 0), QColor(200, 0, 0), QColor(150, 0, 0)},
    };
    for (const Case& c : cases) {
        const QImage image = MenuRendering::drawPaintBucket(QSize(24, 24), c.color).toImage();
        // The strip runs over the five bottom rows, framed a shade darker.
        EXPECT_EQ(c.strip, at(image, 10, 21)) << c.color.name().toStdString();
        EXPECT_EQ(c.frame, at(image, 10, 19));
        EXPECT_EQ(c.frame, at(image, 0, 21));
        EXPECT_EQ(0, at(image, 10, 18).alpha()) << "above the strip the icon is clear";
        EXPECT_EQ(kBucket, image.pixel(3, 3));
        EXPECT_EQ(0, at(image, 4, 4).alpha());
    }
}

// The squares share columns 8 to 14 and rows 7 to 13. A pixel in that area, such as (9, 12), shows
// which square was drawn last, while pixels outside it look the same in either order.
TEST(MenuRenderingTest, ColourSquaresOverlapOnTheDiagonalWithTheNamedOneInFront)
{
    // For 24 x 24: the fill square runs from (3, 2) to (14, 13), the outline
    // square from (8, 7) to (19, 18).
    const QColor outline(0, 0, 255);
    // The frame is three quarters of the colour, cut to a whole number: 255 * 0.75 = 191.25 gives
    // 191.
    const QColor outlineFrame(0, 0, 191);
    const QColor fill(255, 0, 0);
    const QImage front = MenuRendering::drawColorRects(QSize(24, 24), outline, fill, true).toImage();
    EXPECT_EQ(kShadow, front.pixel(3, 2)) << "the shadow lies on the fill square's corner";
    EXPECT_EQ(kShadow, front.pixel(4, 3));
    // The 2 x 2 shadow covers (3, 2) to (4, 3), so this pixel lies just left of it and the next
    // one just past its lower right corner.
    EXPECT_NE(kShadow, front.pixel(2, 2));
    EXPECT_NE(kShadow, front.pixel(5, 4));
    EXPECT_EQ(fill, at(front, 6, 6));
    EXPECT_EQ(outlineFrame, at(front, 8, 7)) << "the outline square's corner";
    EXPECT_EQ(fill, at(front, 7, 7));
    EXPECT_EQ(outline, at(front, 9, 12)) << "the ring over the fill square";
    EXPECT_EQ(0, at(front, 1, 22).alpha());

    const QImage behind = MenuRendering::drawColorRects(QSize(24, 24), outline, fill, false).toImage();
    EXPECT_EQ(fill, at(behind, 9, 12)) << "the fill square over the ring";
    // Row 18 lies below the fill square, which ends at row 13, so the ring stays visible here even
    // when it is behind.
    EXPECT_EQ(outline, at(behind, 13, 18)) << "the ring outside the fill square";

    // Passes one form of no colour to each square, and both turn grey.
    const QImage none = MenuRendering::drawColorRects(QSize(24, 24), QColor(0, 0, 0, 0), QColor(), true).toImage();
    EXPECT_EQ(kGrey, at(none, 6, 6));
    EXPECT_EQ(kGrey, at(none, 9, 12));
}

TEST(FillToolButtonTest, ColourChangesTheIconOfItsActionAndIsReportedWhenAsked)
{
    QAction fill("Fill", nullptr);
    OVFillToolButton button(nullptr);
    button.setDefaultAction(&fill);
    button.setIconSize(QSize(24, 24));
    EXPECT_EQ(QColor(0, 0, 0, 0), button.color());
    EXPECT_TRUE(button.colorPicker()->singleColorPicker());
    EXPECT_EQ(button.colorMenu(), button.menu());
    QList<QColor> selected;
    // The lambda runs directly inside the emitting call, so the count can be checked right after
    // each update.
    QObject::connect(&button, &OVFillToolButton::fillColorSelected, [&selected](QColor color) { selected << color; });

    button.updateColor(QColor(0, 128, 0), false);
    EXPECT_EQ(0, selected.count());
    // The icon is read from the default action, not from the button: the button puts its picture
    // on the action it shows.
    EXPECT_EQ(QColor(0, 128, 0), at(iconImage(fill.icon(), QSize(24, 24)), 10, 21));
    button.updateColor(QColor(0, 0, 0, 0));
    ASSERT_EQ(1, selected.count());
    EXPECT_EQ(QColor(0, 0, 0, 0), selected.at(0));
    EXPECT_EQ(kGrey, at(iconImage(fill.icon(), QSize(24, 24)), 10, 21));

    // The picker shows the colour as its single colour.
    button.colorPicker()->displaySingleColorPicker(false, false);
    // The picker was just switched to two grids, so the next check proves that this call brings
    // back the single one. The single colour is then found in the outline grid, although this
    // button sets a fill.
    button.setFillColor(QColor(255, 0, 0), true);
    EXPECT_TRUE(button.colorPicker()->singleColorPicker());
    EXPECT_EQ(QColor(255, 0, 0), colorpicker::selectedColor(button.colorPicker()->outlineGrid()));
    EXPECT_EQ(2, selected.count());
    EXPECT_EQ(QColor(255, 0, 0), button.color());
}

TEST(ColorToolButtonTest, OutlineAndFillColoursAreReportedWithTheirKind)
{
    OVColorToolButton button(nullptr);
    EXPECT_EQ(QColor(0, 0, 0, 0), button.outlineColor());
    EXPECT_EQ(QColor(0, 0, 0, 0), button.fillColor());
    QList<QPair<QColor, bool>> selected;
    QObject::connect(&button, &OVColorToolButton::colorSelected,
                     [&selected](QColor color, bool fill) { selected << qMakePair(color, fill); });

    button.updateOutlineColor(QColor(1, 2, 3));
    button.updateFillColor(QColor(4, 5, 6));
    button.updateFillColor(QColor(7, 8, 9), false);
    // Two reports for three updates, because the last one passed false. It still changes the
    // button's colour, as the check of fillColor() below shows.
    ASSERT_EQ(2, selected.count());
    EXPECT_EQ(QColor(1, 2, 3), selected.at(0).first);
    EXPECT_FALSE(selected.at(0).second);
    EXPECT_EQ(QColor(4, 5, 6), selected.at(1).first);
    EXPECT_TRUE(selected.at(1).second);
    EXPECT_EQ(QColor(7, 8, 9), button.fillColor());

    // A colour picked in the menu is the button's.
    colorpicker::clickCell(button.colorPicker()->outlineGrid(), 16);
    ASSERT_EQ(3, selected.count());
    EXPECT_EQ(QColor(255, 0, 0), button.outlineColor());
    EXPECT_FALSE(selected.at(2).second);
}

TEST(ColorToolButtonTest, LineAndFillColoursConfigureThePicker)
{
    OVColorToolButton button(nullptr);
    button.setIconSize(QSize(24, 24));
    QList<QPair<QColor, bool>> selected;
    QObject::connect(&button, &OVColorToolButton::colorSelected,
                     [&selected](QColor color, bool fill) { selected << qMakePair(color, fill); });
    OVMenuColorPicker* picker = button.colorPicker();

    // Both grids: no fill selects nothing and sets "No Fill" as asked.
    button.setLineAndFillColor(QColor(255, 0, 0), QColor(0, 0, 0, 0), false, true, false);
    // This call passes false last and reports nothing. The next one passes true and reports both
    // colours, the fill before the outline.
    EXPECT_EQ(0, selected.count());
    EXPECT_FALSE(picker->singleColorPicker());
    EXPECT_FALSE(colorpicker::selectedColor(picker->fillGrid()).isValid());
    EXPECT_TRUE(picker->noFillButton()->isDown());
    EXPECT_EQ(QColor(255, 0, 0), colorpicker::selectedColor(picker->outlineGrid()));
    button.setLineAndFillColor(QColor(255, 0, 0), QColor(0, 0, 255), false, true, true);
    EXPECT_EQ(QColor(0, 0, 255), colorpicker::selectedColor(picker->fillGrid()));
    // A fill colour set from outside leaves "No Fill" as it was.
    EXPECT_TRUE(picker->noFillButton()->isDown());
    ASSERT_EQ(2, selected.count());
    EXPECT_TRUE(selected.at(0).second) << "the fill colour is reported first";

    // The fill square is in front of the outline ring with both grids; a
    // single colour puts the outline in front.
    EXPECT_EQ(QColor(0, 0, 255), at(iconImage(button.icon(), QSize(24, 24)), 9, 12));
    button.setLineAndFillColor(QColor(255, 0, 0), QColor(0, 0, 255), true, false, false);
    EXPECT_TRUE(picker->singleColorPicker());
    EXPECT_EQ(QColor(255, 0, 0), at(iconImage(button.icon(), QSize(24, 24)), 9, 12));
}

TEST(ColorMenusTest, MenusSizeThemselvesAroundTheirPickers)
{
    OVColorMenu menu(nullptr);
    EXPECT_EQ(nullptr, menu.getColorPicker());
    // The menu is the picker's parent and deletes it, so the test must not. The menu still knows
    // no picker until addColorPicker() is called.
    auto* picker = new OVMenuColorPicker(&menu);
    menu.addColorPicker(picker);
    EXPECT_EQ(picker, menu.getColorPicker());
    // The frame width depends on the style, so it is asked for instead of written as a number. It
    // counts on both sides: a frame of 1 makes the menu 2 pixels wider and higher than its picker.
    const int frame = menu.style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, &menu);
    const QSize both = picker->minimumSize();
    ASSERT_TRUE(both.isValid());
    EXPECT_EQ(both + QSize(2 * frame, 2 * frame), menu.sizeHint());
    EXPECT_EQ(QRect(QPoint(frame, frame), both), picker->geometry());
    // One grid is smaller than two.
    picker->displaySingleColorPicker(true, true);
    // Compared with the size saved before the switch, since the picker's own minimum has changed
    // by now.
    EXPECT_LT(menu.sizeHint().height(), (both + QSize(2 * frame, 2 * frame)).height());

    auto* simple = new OVSimpleColorMenu(nullptr);
    // A QPointer becomes null when its object is destroyed. The last check of this test uses that
    // to show that deleting the menu deletes its picker too.
    QPointer<OVSimpleColorPicker> simplePicker = simple->colorPicker();
    const QSize simpleSize = simplePicker->minimumSize();
    EXPECT_EQ(simpleSize + QSize(2 * frame, 2 * frame), simple->sizeHint());
    simple->setColor(QColor(0, 255, 0));
    // A preset colour is not a choice.
    EXPECT_FALSE(simple->getSelectedColor().isValid());
    colorpicker::clickCell(simplePicker->grid(), 0);
    // Cell 0 is black, so the result comes from the click and not from the green set before.
    EXPECT_EQ(QColor(0, 0, 0), simple->getSelectedColor());
    delete simple;
    EXPECT_FALSE(simplePicker);
}

TEST(ColorMenusTest, PickerSelectsKnownColoursAndClearsForNoColour)
{
    OVMenuColorPicker picker(nullptr);
    QList<QColor> outline;
    QList<QColor> fill;
    QObject::connect(&picker, &OVMenuColorPicker::outlineColorChanged, [&outline](QColor color) { outline << color; });
    QObject::connect(&picker, &OVMenuColorPicker::fillColorChanged, [&fill](QColor color) { fill << color; });
    picker.setOutlineColor(QColor(255, 0, 0));
    EXPECT_EQ(QColor(255, 0, 0), colorpicker::selectedColor(picker.outlineGrid()));
    picker.setOutlineColor(QColor(0, 0, 0, 0));
    EXPECT_FALSE(colorpicker::selectedColor(picker.outlineGrid()).isValid());
    picker.setFillColor(QColor(255, 0, 0), true);
    // Red was set first so that there is a selection to clear. The false leaves "No Fill"
    // released, so an empty grid does not by itself press that button.
    picker.setFillColor(QColor(), false);
    EXPECT_FALSE(colorpicker::selectedColor(picker.fillGrid()).isValid());
    EXPECT_FALSE(picker.noFillButton()->isDown());
    EXPECT_EQ(0, outline.count() + fill.count()) << "setting is no choice";

    picker.noFillButton()->click();
    ASSERT_EQ(1, fill.count());
    // "No Fill" is reported as the valid transparent colour, not as an invalid QColor().
    EXPECT_EQ(QColor(0, 0, 0, 0), fill.at(0));
    colorpicker::clickCell(picker.fillGrid(), 16);
    EXPECT_EQ(QColor(255, 0, 0), fill.at(1));
    // A click on a cell releases "No Fill", unlike a fill colour set by code, which leaves the
    // button as it was.
    EXPECT_FALSE(picker.noFillButton()->isDown());
}

