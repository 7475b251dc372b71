// The grid of standard colours: what it shows selected, what a click with
// the mouse reports, and how it paints the selected cell.
#include <gtest/gtest.h>

#include "ColorPickerTestSupport.h"
#include "OVColorPicker.h"

#include <QImage>
#include <QStyle>

using colorpicker::clickCell;
using colorpicker::sendButton;

namespace {

// Keeps each colour that colorChanged sends, in order, so a test can check both how often the grid
// reported and what. The connection names no receiver object and captures this, so it lasts as
// long as the grid: declare a Picked after its grid, and don't copy it.
struct Picked {
    explicit Picked(OVColorPicker& grid)
    {
        QObject::connect(&grid, &OVColorPicker::colorChanged, [this](const QColor& c) { colours << c; });
    }
    QList<QColor> colours;
};

} // namespace

TEST(OVColorPickerTest, ANewGridHasBlackSelectedAndAFixedSize)
{
    OVColorPicker grid(nullptr, false);
    EXPECT_EQ(0, grid.currentColorIndex());
    EXPECT_EQ(QColor(0, 0, 0), grid.currentColor());
    // 176 by 110 is 8 columns by 5 rows of 22-pixel cells, so valid indexes run from 0 to 39.
    EXPECT_EQ(QSize(176, 110), grid.sizeHint());
    EXPECT_EQ(grid.sizeHint(), grid.minimumSize());
    EXPECT_EQ(grid.sizeHint(), grid.maximumSize());
    EXPECT_FALSE(grid.selectionFollowsMouse());
    grid.setSelectionFollowsMouse(true);
    EXPECT_TRUE(grid.property("followsMouse").toBool());
}

TEST(OVColorPickerTest, TheTableRunsRowByRowAndIsWhiteOutsideIt)
{
    struct Case {
        int index;
        QRgb rgb;
    };
    // An index is row * 8 + column: 9 is row 1, column 1. Cell 39 is white in its own right, while
    // 40 and -1 are white because they lie outside the table.
    const Case cases[] = {{0, 0x000000}, {1, 0xA52A00}, {7, 0x282828}, {8, 0x8B0000},  {9, 0xFF6820},
                          {16, 0xFF0000}, {29, 0xC0FFFF}, {37, 0x68838B}, {39, 0xFFFFFF}, {40, 0xFFFFFF},
                          {-1, 0xFFFFFF}};
    for (const Case& c : cases) {
        const QColor colour = OVColorPicker::standardColor(c.index);
        // qRgb sets alpha to 0xFF, so the comparison also requires the colour to be opaque.
        EXPECT_EQ(qRgb(qRed(c.rgb), qGreen(c.rgb), qBlue(c.rgb)), colour.rgba()) << c.index;
    }
}

TEST(OVColorPickerTest, SettersSelectWithoutReporting)
{
    OVColorPicker grid(nullptr, false);
    Picked picked(grid);

    grid.setCurrentColor(13);
    EXPECT_EQ(13, grid.currentColorIndex());
    EXPECT_EQ(QColor(0, 0, 255), grid.currentColor());
    for (int outside : {40, -1}) {
        grid.setCurrentColor(outside);
        // An index outside the table is not kept as given: 40 and -1 both end up as -9, which has
        // no colour of its own and so reads as white.
        EXPECT_EQ(-9, grid.currentColorIndex()) << outside;
        EXPECT_EQ(QColor(255, 255, 255), grid.currentColor());
    }
    // Pure red whatever its alpha byte holds: row 2, column 0.
    for (unsigned int red : {0xFFFF0000u, 0x00FF0000u, 0x7FFF0000u}) {
        // Clears the selection first, so that index 16 can't be left over from the round before.
        grid.setCurrentColor(-1);
        grid.setSelectedColor(red);
        EXPECT_EQ(16, grid.currentColorIndex()) << std::hex << red;
    }
    // This colour is not in the table. No nearest cell is taken, and the earlier selection of 16
    // is dropped.
    grid.setSelectedColor(0x00123456u);
    EXPECT_EQ(-9, grid.currentColorIndex());
    EXPECT_TRUE(picked.colours.isEmpty());
}

TEST(OVColorPickerTest, ALeftClickReportsTheCellOnceAndOtherButtonsNothing)
{
    OVColorPicker grid(nullptr, false);
    Picked picked(grid);
    clickCell(&grid, 9, Qt::RightButton);
    EXPECT_TRUE(picked.colours.isEmpty());
    EXPECT_EQ(0, grid.currentColorIndex());

    clickCell(&grid, 9);
    ASSERT_EQ(1, picked.colours.size());
    EXPECT_EQ(QColor(0xFF, 0x68, 0x20), picked.colours.at(0));
    EXPECT_EQ(9, grid.currentColorIndex());
}

TEST(OVColorPickerTest, AReleaseOutsideTheGridStillReports)
{
    // The index comes from the release point without clamping. 200 / 22 is column 9 in row 0,
    // giving 9, the cell that is really row 1, column 1. 300 / 22 is row 13, giving 104, which is
    // kept as the index, whereas setCurrentColor would turn it into -9.
    struct Case {
        QPoint release;
        int index;
        QColor colour;
    };
    // Column 9 of row 0 is index 9; far below the grid lies no colour.
    const Case cases[] = {{QPoint(200, 5), 9, QColor(0xFF, 0x68, 0x20)},
                          {QPoint(5, 300), 13 * 8, QColor(255, 255, 255)}};
    for (const Case& c : cases) {
        OVColorPicker grid(nullptr, false);
        Picked picked(grid);
        sendButton(&grid, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
        sendButton(&grid, QEvent::MouseButtonRelease, c.release, Qt::LeftButton);
        ASSERT_EQ(1, picked.colours.size()) << c.index;
        EXPECT_EQ(c.index, grid.currentColorIndex());
        EXPECT_EQ(c.colour, picked.colours.at(0));
    }
}

TEST(OVColorPickerTest, ADragMovesTheSelectionWithThePointer)
{
    OVColorPicker grid(nullptr, false);
    Picked picked(grid);
    sendButton(&grid, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    // The point is 4 pixels inside column 3 of row 1, so 1 * 8 + 3 = 11. A move event has no
    // button of its own; the held left button is passed in the buttons state.
    QMouseEvent move(QEvent::MouseMove, QPoint(3 * 22 + 4, 22 + 4), grid.mapToGlobal(QPoint(3 * 22 + 4, 22 + 4)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&grid, &move);
    EXPECT_EQ(11, grid.currentColorIndex());
    EXPECT_TRUE(picked.colours.isEmpty()) << "only the release reports";
}

TEST(OVColorPickerTest, TheSelectedCellStandsOnTheHighlightWithALargerSquare)
{
    OVColorPicker grid(nullptr, false);
    grid.setCurrentColor(9);
    QImage image(grid.size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is cleared before the grid paints on it.
    image.fill(Qt::transparent);
    grid.render(&image);

    const QColor highlight = grid.palette().color(QPalette::Highlight);
    const int fw = grid.style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    // The frame width depends on the style, so the offsets are derived from it. With a width of 1,
    // m is 2: a plain cell's colour starts m + fw = 3 pixels in, the selected one's 2 pixels in.
    const int m = fw + 1;
    // Cell 9 is at (22, 22); cell 8 beside it is plain.
    EXPECT_EQ(highlight, image.pixelColor(22, 22));
    EXPECT_NE(highlight, image.pixelColor(0, 22));
    const QColor selected(0xFF, 0x68, 0x20);
    EXPECT_EQ(selected, image.pixelColor(22 + m - 1 + fw, 22 + m - 1 + fw)) << "square one pixel larger";
    // The same inset measured from the right edge, whose last pixel is 21, at half height.
    EXPECT_EQ(selected, image.pixelColor(22 + 21 - (m - 1 + fw), 22 + 11));
    EXPECT_EQ(QColor(0x8B, 0, 0), image.pixelColor(m + fw, 22 + m + fw));
    EXPECT_NE(QColor(0x8B, 0, 0), image.pixelColor(m + fw - 1, 22 + 11)) << "plain square stops at its inset";
}
