// A table model drawn into a bitmap: fills, contents cut at their cells,
// hidden-cell marks, the selection overlay, drop feedback and grid lines.
#include "TableTestSupport.h"

namespace {

const uint32_t kGrey = 0xFFA4A4A4u;

int Red(uint32_t argb) { return int((argb >> 16) & 0xFF); }
int Green(uint32_t argb) { return int((argb >> 8) & 0xFF); }
int Blue(uint32_t argb) { return int(argb & 0xFF); }

// A table of 2 x 2 cells of 100 x 100 at (10, 10), so that the grid's outer
// lines lie inside the picture.
struct CGrid {
    explicit CGrid(ITempFileManager* manager = nullptr) : table(manager, 200, 200, 2, 2)
    {
        table.OffsetAllParts(10, 10);
    }
    CTableData table;
};

void FillCell(CTableData& table, int index, COLORREF colour)
{
    CBasicCellProperty format = *table.GetCell(index)->GetProperty();
    format.SetSolidFillBackground(colour);
    table.GetCell(index)->SetCellProperty(format);
}

using TableDrawing = TableTest;

} // namespace

TEST(TableDrawingGrid, FillsAndGridLines)
{
    CGrid grid;
    FillCell(grid.table, 1, 0x0000FF);
    CTablePicture picture(grid.table, 230, 230);
    EXPECT_EQ(picture.At(60, 60), 0xFFFFFFFFu) << "opaque white cell";
    EXPECT_EQ(picture.At(160, 60), 0xFFFF0000u) << "red cell";
    // Black lines of width 3 on every separator.
    EXPECT_EQ(picture.At(110, 60), 0xFF000000u);
    EXPECT_EQ(picture.At(60, 110), 0xFF000000u);
    EXPECT_EQ(picture.At(10, 160), 0xFF000000u);
    EXPECT_EQ(picture.At(160, 210), 0xFF000000u);
    EXPECT_EQ(CTablePicture::Alpha(picture.At(220, 60)), 0) << "outside the table";
}

TEST(TableDrawingGrid, HalfTransparencyHalvesTheGridLines)
{
    CGrid grid;
    CTablePicture opaque(grid.table, 230, 230);
    grid.table.PutProperty(CLongProp(PROPID_TRANSPARENCY, 128), false);
    CTablePicture half(grid.table, 230, 230);
    // Just outside the left edge only the line is drawn.
    EXPECT_EQ(opaque.At(9, 160), 0xFF000000u);
    EXPECT_NEAR(CTablePicture::Alpha(half.At(9, 160)), 128, 2);
    EXPECT_NEAR(CTablePicture::Alpha(half.At(160, 210)), 128, 2);
    EXPECT_EQ(half.At(9, 160) & 0x00FFFFFFu, 0u);
    // The cells take the same transparency.
    EXPECT_NEAR(CTablePicture::Alpha(half.At(60, 60)), 128, 2);
}

TEST(TableDrawingGrid, EmptyTablesDrawNothing)
{
    CTableData empty(nullptr, 200, 200, 0, 2);
    CTablePicture picture(empty, 50, 50);
    for (int x : {0, 10, 49})
        EXPECT_EQ(picture.At(x, x), 0u);
}

TEST(TableDrawingGrid, HiddenCellsShowGreyAndABallUnderTheSelection)
{
    CGrid grid;
    FillCell(grid.table, 0, 0x0000FF);
    grid.table.GetCell(0)->SetShow(false);
    grid.table.GetCell(3)->SetShow(false);
    grid.table.GetCell(3)->SetSelected(true);
    CTablePicture picture(grid.table, 230, 230, false, 2.0f);
    // Grey around a ball of 20 across, dark at one corner and light at the other.
    EXPECT_EQ(picture.At(30, 30), kGrey);
    const uint32_t dark = picture.At(55, 55), light = picture.At(65, 65);
    EXPECT_LT(Red(dark), Red(light));
    EXPECT_NE(dark, kGrey);
    EXPECT_EQ(picture.At(75, 60), kGrey) << "the ball is 20 across at zoom 2";

    // The selected hidden cell: the same under a faint blue.
    const uint32_t over = picture.At(130, 130);
    EXPECT_LT(Red(over), 0xA4);
    EXPECT_GT(Blue(over), Red(over));
    const uint32_t ball = picture.At(155, 155);
    EXPECT_NE(ball, over);
    EXPECT_GT(Blue(ball), Red(ball));
}

TEST(TableDrawingGrid, DropFeedbackOutlinesItsCellOnly)
{
    CGrid grid;
    {
        CTablePicture picture(grid.table, 230, 230);
        EXPECT_EQ(picture.At(123, 60), 0xFFFFFFFFu);
    }
    ASSERT_TRUE(grid.table.ShowDropFeedback(PointF(150, 50)));
    CTablePicture picture(grid.table, 230, 230);
    // The frame runs 2 inside the cell, 3 wide.
    EXPECT_EQ(picture.At(113, 60), 0xFF0000FFu);
    EXPECT_EQ(picture.At(160, 13), 0xFF0000FFu);
    EXPECT_EQ(picture.At(150, 60), 0xFFFFFFFFu);
    EXPECT_EQ(picture.At(60, 13), 0xFFFFFFFFu) << "no frame in the other cells";
}

TEST(TableDrawingGrid, TheFlagLeavesGridLinesWithoutTheirEnds)
{
    CGrid grid;
    grid.table.PutProperty(CLineCapProp(19, SDLineCapArrowAnchor), false);
    grid.table.PutProperty(CLongProp(PROPID_LINETHICKNESS, 4), false);
    CTablePicture withEnds(grid.table, 230, 230, false);
    CTablePicture plain(grid.table, 230, 230, true);
    // Past the end of the top line the arrow head shows; a plain end has none.
    int capped = 0, bare = 0;
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 30; ++y) {
            capped += CTablePicture::Alpha(withEnds.At(x, y)) > 0 ? 1 : 0;
            bare += CTablePicture::Alpha(plain.At(x, y)) > 0 ? 1 : 0;
        }
    }
    EXPECT_GT(capped, bare);
    EXPECT_EQ(bare, 0);
}

TEST_F(TableDrawing, ContentsAreCutAtTheirCellAndHiddenOnesNotDrawn)
{
    CGrid grid(Manager());
    CComPtr<IAnnotation4Base> shape = Shape(RectF(0, 0, 10, 10), 0x00FF00);
    grid.table.GetCell(0)->SetContent(shape);
    grid.table.AdjustCellContent();
    // Reaching over the cell's right edge into its neighbour.
    shape->put_RawPosition(RectF(30, 30, 150, 60));
    CComPtr<IAnnotation4Base> hidden = Shape(RectF(0, 0, 10, 10), 0xFF0000);
    grid.table.GetCell(3)->SetContent(hidden);
    grid.table.GetCell(3)->SetShow(false);
    grid.table.AdjustCellContent();

    CTablePicture picture(grid.table, 230, 230);
    EXPECT_EQ(picture.At(80, 60), 0xFF00FF00u) << "inside its cell";
    EXPECT_EQ(picture.At(150, 60), 0xFFFFFFFFu) << "cut at the cell";
    EXPECT_EQ(picture.At(130, 130), kGrey) << "hidden content not drawn";
    EXPECT_EQ(Blue(picture.At(160, 130)), 0xA4);
}

TEST_F(TableDrawing, TransparentCellsDrawTheirContentsSeeThrough)
{
    CGrid grid(Manager());
    grid.table.GetCell(0)->SetContent(Shape(RectF(0, 0, 10, 10), 0x00FF00));
    grid.table.PutProperty(CLongProp(PROPID_TRANSPARENCY, 100), false);
    grid.table.AdjustCellContent();
    CTablePicture picture(grid.table, 230, 230);
    const uint32_t shown = picture.At(60, 60);
    EXPECT_GT(Green(shown), Red(shown));
    EXPECT_LT(CTablePicture::Alpha(shown), 255);
}
