// A table's look through property values: border properties for the whole
// table, fill and font properties for the selected shown cells or for the
// default format and every shown cell, and the bulk values of all formats
// and all show flags.
#include "BrushProperties.h"
#include "FontInfoProp.h"
#include "TableBasicProperties.h"
#include "TableCellTextProp.h"
#include "TableShadeProp.h"
#include "TableTestSupport.h"

namespace {

// The colour object holds 0xAARRGGBB, while colour properties carry 0x00BBGGRR. Red put as
// 0x0000FF is therefore read here as 0xFF0000. The mask drops the alpha, which the tests check
// separately.
uint32_t SolidOf(const CTableCell& cell)
{
    return cell.GetFillBrush().m_SolidBrush.m_Color.GetValue() & 0x00FFFFFFu;
}

// The same reading for the table's default cell format, which can differ from the format of any
// one cell.
uint32_t DefaultSolid(const CTableData& table)
{
    return table.GetTableProperty().GetCellProperty().GetBkBrush().m_SolidBrush.m_Color.GetValue() & 0x00FFFFFFu;
}

using TableFormatProperties = TableTest;

} // namespace

TEST(TableBorderProperties, BorderValuesGoToTheTableAndEveryCell)
{
    CTableData table(nullptr, 300, 100, 2, 2);
    CBasicLineProperty own;
    own.SetLineThickness(1);
    // Cell 2 starts with a border of its own, so the loop below also shows that a table-wide value
    // replaces it.
    table.GetCell(2)->SetOutLineProperty(own);

    EXPECT_EQ(table.PutProperty(CLongProp(PROPID_LINETHICKNESS, 6), false), S_OK);
    EXPECT_EQ(table.PutProperty(CColorProp(PROPID_LINECOLOR, 0x0000FF), false), S_OK);
    EXPECT_EQ(table.PutProperty(CDashStyleProp(21, SDDashStyleDot), false), S_OK);
    // The cap is put under id 20 and read back below under id 19; both reach the same value.
    EXPECT_EQ(table.PutProperty(CLineCapProp(20, SDLineCapRoundAnchor), false), S_OK);
    for (unsigned i = 0; i < table.GetCellCount(); ++i) {
        const CBasicLineProperty& line = table.GetCell(int(i))->GetOutLineProperty();
        EXPECT_EQ(line.GetLineThickness(), 6) << i;
        // Border colours come back as the number that was put, without the swap of red and blue
        // seen in SolidOf.
        EXPECT_EQ(line.GetColor(), 0x0000FFu) << i;
        EXPECT_EQ(line.GetDashStyle(), SDDashStyleDot) << i;
        EXPECT_EQ(line.GetLineCap(), SDLineCapRoundAnchor) << i;
    }
    CLongProp width(PROPID_LINETHICKNESS);
    CColorProp colour(PROPID_LINECOLOR);
    CLineCapProp cap(19);
    CDashStyleProp dash(21);
    // The element type is spelled out because pointers to four different classes would give a
    // plain braced list no common type.
    for (CAnnProp* value : std::initializer_list<CAnnProp*>{&width, &colour, &cap, &dash})
        EXPECT_EQ(table.GetProperty(value), S_OK);
    EXPECT_EQ(width.m_value, 6);
    EXPECT_EQ(colour.m_value, 0x0000FFu);
    EXPECT_EQ(cap.m_value, SDLineCapRoundAnchor);
    EXPECT_EQ(dash.m_value, SDDashStyleDot);
}

TEST(TableFillProperties, ASelectionChangesOnlyItsShownCells)
{
    CTableData table(nullptr, 300, 100, 2, 2);
    table.GetCell(1)->SetSelected(true);
    table.GetCell(2)->SetSelected(true);
    // Cell 2 is selected but hidden, so of the two selected cells only cell 1 may take the fill.
    table.GetCell(2)->SetShow(false);
    const uint32_t defaultBefore = DefaultSolid(table);

    EXPECT_EQ(table.PutProperty(CColorProp(PROPID_FILLCOLOR, 0x0000FF), false), S_OK);
    EXPECT_EQ(SolidOf(*table.GetCell(1)), 0xFF0000u);
    EXPECT_EQ(SolidOf(*table.GetCell(2)), 0xFFFFFFu);
    EXPECT_EQ(SolidOf(*table.GetCell(0)), 0xFFFFFFu);
    EXPECT_EQ(DefaultSolid(table), defaultBefore);

    CColorProp read(PROPID_FILLCOLOR);
    EXPECT_EQ(table.GetProperty(&read), S_OK);
    // The read follows the selection: it gives the red of cell 1, although the default never
    // changed.
    EXPECT_EQ(read.m_value, 0x0000FFu);
}

TEST(TableFillProperties, WithoutSelectionTheDefaultAndAllShownCellsChange)
{
    CTableData table(nullptr, 300, 100, 2, 2);
    table.GetCell(3)->SetShow(false);
    // Green has the same number in both byte orders, so the same value is expected below.
    EXPECT_EQ(table.PutProperty(CColorProp(PROPID_FILLCOLOR, 0x00FF00), false), S_OK);
    EXPECT_EQ(DefaultSolid(table), 0x00FF00u);
    for (int i : {0, 1, 2})
        EXPECT_EQ(SolidOf(*table.GetCell(i)), 0x00FF00u) << i;
    // A hidden cell is passed over without a selection too, and stays white.
    EXPECT_EQ(SolidOf(*table.GetCell(3)), 0xFFFFFFu);
}

TEST(TableFillProperties, FillColourReadsByKindWhiteAsNoColour)
{
    struct Case {
        const char* name;
        eSDBrushType kind;
        uint32_t argb;
        // The alpha of the whole brush, kept apart from the alpha inside the colour above.
        unsigned char alpha;
        HRESULT result;
        // What the read leaves in the value; 0x12345678 is the preset, which a refused read must
        // not touch. White reads as 0xFFFFFFFF when the colour's own alpha is full, even if the
        // brush alpha is 64, but as plain 0x00FFFFFF when the colour's alpha is 0x40. Blue shows
        // the change of byte order.
        ULONG colour;
    } cases[] = {
        {"opaque white", SDBrushTypeSolidColor, 0xFFFFFFFF, 255, S_OK, 0xFFFFFFFF},
        {"white at low alpha", SDBrushTypeSolidColor, 0x40FFFFFF, 64, S_OK, 0x00FFFFFF},
        {"white colour, cell see-through", SDBrushTypeSolidColor, 0xFFFFFFFF, 64, S_OK, 0xFFFFFFFF},
        {"blue", SDBrushTypeSolidColor, 0xFF0000FF, 255, S_OK, 0x00FF0000},
        {"no paint", SDBrushConfigure::BrushTypeTransparent, 0xFF0000FF, 255, S_OK, 0xFFFFFFFF},
        {"gradient", SDBrushTypeLinearGradient, 0xFF0000FF, 255, E_NOTIMPL, 0x12345678},
        {"hatch", SDBrushTypeHatchFill, 0xFF0000FF, 255, E_NOTIMPL, 0x12345678},
    };
    for (const Case& c : cases) {
        CTableData table(nullptr, 300, 100, 1, 1);
        // This is a copy: the cell changes only when the format is put back with SetCellProperty.
        CBasicCellProperty format = *table.GetCell(0)->GetProperty();
        SDBrushConfigure fill = format.GetBkBrush();
        fill.m_eBrushType = c.kind;
        fill.m_SolidBrush.m_Color = Color(c.argb);
        fill.m_Alpha = c.alpha;
        format.SetBkBrush(fill);
        table.GetCell(0)->SetCellProperty(format);
        // With the cell selected, the read takes this cell's fill and not the default one.
        table.GetCell(0)->SetSelected(true);
        CColorProp read(PROPID_FILLCOLOR, 0x12345678);
        EXPECT_EQ(table.GetProperty(&read), c.result) << c.name;
        EXPECT_EQ(read.m_value, c.colour) << c.name;
    }
}

TEST(TableFillProperties, TransparencyIsClampedAndReadBack)
{
    struct Case {
        // The range is 0 to 255, so 300 is stored as 255 and -5 as 0.
        LONG put;
        LONG stored;
    } cases[] = {{300, 255}, {-5, 0}, {128, 128}};
    for (const Case& c : cases) {
        CTableData table(nullptr, 300, 100, 1, 2);
        EXPECT_EQ(table.PutProperty(CLongProp(PROPID_TRANSPARENCY, c.put), false), S_OK);
        // Nothing is selected, so the default format and the cells must both hold the clamped
        // value.
        EXPECT_EQ(table.GetTableProperty().GetTransparency(), c.stored) << c.put;
        EXPECT_EQ(table.GetCell(1)->GetProperty()->GetTransparency(), c.stored) << c.put;
        CLongProp read(PROPID_TRANSPARENCY);
        table.GetProperty(&read);
        EXPECT_EQ(read.m_value, c.stored) << c.put;
    }
}

TEST_F(TableFormatProperties, TransparencyReachesTheContents)
{
    CTableData table(Manager(), 300, 100, 1, 2);
    table.GetCell(0)->SetContent(Shape(RectF(0, 0, 10, 10)));
    // The content takes the value although the flag is false; fonts, tested below, need the flag
    // for that.
    table.PutProperty(CLongProp(PROPID_TRANSPARENCY, 70), false);
    CLongProp opacity(PROPID_TRANSPARENCY);
    table.GetCell(0)->GetContent()->GetProperty(&opacity);
    EXPECT_EQ(opacity.m_value, 70);
}

TEST(TableFillProperties, AWholeFillKeepsEachCellsTransparency)
{
    CTableData table(nullptr, 300, 100, 1, 2);
    CBasicCellProperty format = *table.GetCell(0)->GetProperty();
    // The cell has 100 while the texture below brings 255, so the result shows which of the two
    // wins.
    format.SetTransparency(100);
    table.GetCell(0)->SetCellProperty(format);
    table.GetCell(0)->SetSelected(true);

    SDBrushConfigure texture;
    texture.m_eBrushType = SDBrushTypeTextureFill;
    texture.m_Alpha = 255;
    texture.ResetID();
    EXPECT_EQ(table.PutProperty(CBrushProperties(81, texture), false), S_OK);
    const SDBrushConfigure fill = table.GetCell(0)->GetFillBrush();
    EXPECT_EQ(fill.m_eBrushType, SDBrushTypeTextureFill);
    // The kind of brush comes from the new fill, the alpha from the cell.
    EXPECT_EQ(fill.m_Alpha, 100);
    EXPECT_EQ(table.GetCell(1)->GetFillBrush().m_eBrushType, SDBrushTypeSolidColor);

    CBrushProperties read(81);
    EXPECT_EQ(table.GetProperty(&read), S_OK);
    EXPECT_EQ(read.m_value.m_eBrushType, SDBrushTypeTextureFill);

    // Without a selection the default keeps its own transparency too.
    table.UnselectAll();
    // Without a selection this sets the default to 50. The texture put next carries 255 and must
    // leave that 50 alone.
    table.PutProperty(CLongProp(PROPID_TRANSPARENCY, 50), false);
    table.PutProperty(CBrushProperties(81, texture), false);
    EXPECT_EQ(table.GetTableProperty().GetTransparency(), 50);
    EXPECT_EQ(table.GetTableProperty().GetCellProperty().GetBkBrush().m_eBrushType, SDBrushTypeTextureFill);
}

TEST_F(TableFormatProperties, FontsReachTextContentsOnlyWithTheFlag)
{
    CTableData table(Manager(), 400, 100, 1, 2);
    table.GetCell(0)->SetContent(Text(L"Hello", 12.0f));
    CFontInfo big(L"Liberation Mono", 0, 36.0f, true, false, false, 0);

    // With the flag false the size 36 goes into the cell's format and the default only; the text
    // inside keeps its own font.
    table.PutProperty(CFontInfoProp(28, big), false);
    EXPECT_EQ(table.GetCell(0)->GetProperty()->GetFont().m_fSize, 36.0f);
    EXPECT_EQ(table.GetTableProperty().GetCellProperty().GetFont().m_fSize, 36.0f);
    CFontInfoProp shown(28);
    table.GetCell(0)->GetContent()->GetProperty(&shown);
    EXPECT_NE(shown.m_value.m_fSize, 36.0f);

    // The same value again, now with the flag, reaches the text as well.
    table.PutProperty(CFontInfoProp(28, big), true);
    table.GetCell(0)->GetContent()->GetProperty(&shown);
    EXPECT_EQ(shown.m_value.m_fSize, 36.0f);

    CFontInfoProp read(28);
    EXPECT_EQ(table.GetProperty(&read), S_OK);
    EXPECT_EQ(read.m_value.m_strFace, CAtlString(L"Liberation Mono"));
}

TEST(TableFormatValues, AllFormatsRoundTripThroughOneValue)
{
    CTableData table(nullptr, 300, 100, 2, 2);
    // One red cell among white ones makes the formats differ, so a restore that mixed up the cells
    // would show.
    table.GetCell(1)->SetSelected(true);
    table.PutProperty(CColorProp(PROPID_FILLCOLOR, 0x0000FF), false);
    CTableBasicProperties before;
    EXPECT_EQ(table.GetProperty(&before), S_OK);
    ASSERT_EQ(before.m_cellProperties.size(), 4u);

    // With the selection gone, the next two puts reach all four cells and the default.
    table.UnselectAll();
    table.PutProperty(CColorProp(PROPID_FILLCOLOR, 0x00FF00), false);
    table.PutProperty(CLongProp(PROPID_TRANSPARENCY, 10), false);
    CTableBasicProperties changed;
    table.GetProperty(&changed);
    EXPECT_FALSE(changed.IsEqual(before));

    EXPECT_EQ(table.PutProperty(before, false), S_OK);
    CTableBasicProperties after;
    table.GetProperty(&after);
    EXPECT_TRUE(after.IsEqual(before));
    EXPECT_EQ(SolidOf(*table.GetCell(1)), 0xFF0000u);
    EXPECT_EQ(SolidOf(*table.GetCell(0)), 0xFFFFFFu);

    // A shorter list changes the first cells only.
    CTableBasicProperties shorter;
    shorter.CopyFrom(changed);
    // Only the green format of cell 0 is left in the list. Cell 1 lies beyond its end and keeps
    // the red just restored.
    shorter.m_cellProperties.resize(1);
    table.PutProperty(shorter, false);
    EXPECT_EQ(SolidOf(*table.GetCell(0)), 0x00FF00u);
    EXPECT_EQ(SolidOf(*table.GetCell(1)), 0xFF0000u);
}

TEST(TableFormatValues, OneCellsFormatByIndex)
{
    CTableData table(nullptr, 300, 100, 1, 2);
    CTableCellProperties cell(84, nullptr, 1);
    EXPECT_EQ(table.GetProperty(&cell), S_OK);
    // The value points at the cell's own format and not at a copy.
    EXPECT_EQ(cell.m_pCell, table.GetCell(1)->GetProperty());
    CTableCellProperties outside(84, nullptr, 5);
    EXPECT_EQ(table.GetProperty(&outside), S_OK);
    // An index past the end still reports S_OK; only the null pointer tells that there is no such
    // cell.
    EXPECT_EQ(outside.m_pCell, nullptr);

    CBasicCellProperty red;
    red.SetSolidFillBackground(0x0000FF);
    EXPECT_EQ(table.PutProperty(CTableCellProperties(84, &red, 0), false), S_OK);
    EXPECT_EQ(SolidOf(*table.GetCell(0)), 0xFF0000u);
    table.GetCell(1)->SetShow(false);
    // A hidden cell is left white and the call still succeeds, as does the one with index 7 below.
    // The result does not tell whether anything changed.
    EXPECT_EQ(table.PutProperty(CTableCellProperties(84, &red, 1), false), S_OK);
    EXPECT_EQ(SolidOf(*table.GetCell(1)), 0xFFFFFFu);
    EXPECT_EQ(table.PutProperty(CTableCellProperties(84, &red, 7), false), S_OK);
}

TEST_F(TableFormatProperties, TexturePathsTextFlagsAndShowBits)
{
    CTableData table(Manager(), 300, 100, 1, 3);
    CAtlArray<CAtlString> paths;
    // The property works on the caller's array through a pointer, so each successful read below
    // lands in `paths`.
    CStringArrayProp list(86, &paths);
    EXPECT_EQ(table.GetProperty(&list), E_NOTIMPL);

    SDBrushConfigure texture;
    texture.m_eBrushType = SDBrushTypeTextureFill;
    texture.m_TextureBrush.m_strPath = L"/tmp/pattern.png";
    texture.ResetID();
    // Nothing is selected, so the default and all three cells get this texture, and no cell
    // differs from the default.
    table.PutProperty(CBrushProperties(81, texture), false);
    EXPECT_EQ(table.GetProperty(&list), E_NOTIMPL) << "all cells use the default fill";
    CStringProp path(82);
    EXPECT_EQ(table.GetProperty(&path), S_OK);
    EXPECT_EQ(path.m_value, CAtlString(L"/tmp/pattern.png"));

    texture.m_TextureBrush.m_strPath = L"/tmp/own.png";
    texture.ResetID();
    table.GetCell(2)->SetSelected(true);
    table.PutProperty(CBrushProperties(81, texture), false);
    // Cell 2 now has a texture of its own. The list names just that one and leaves out the path
    // shared with the default.
    EXPECT_EQ(table.GetProperty(&list), S_OK);
    ASSERT_EQ(paths.GetCount(), 1u);
    EXPECT_EQ(paths[0], CAtlString(L"/tmp/own.png"));
    // A null value is accepted and reported as success.
    EXPECT_EQ(table.GetProperty(nullptr), S_OK);

    CTableData plain(Manager(), 300, 100, 1, 2);
    EXPECT_EQ(plain.GetProperty(&path), E_NOTIMPL);
    CStringProp file(38);
    // Reading id 38 gives E_FAIL, unlike the E_NOTIMPL for putting it and for the unknown id 999.
    EXPECT_EQ(plain.GetProperty(&file), E_FAIL);
    EXPECT_EQ(plain.PutProperty(file, false), E_NOTIMPL);
    CLongProp unknown(999);
    EXPECT_EQ(plain.GetProperty(&unknown), E_NOTIMPL);
    EXPECT_EQ(plain.PutProperty(unknown, false), E_NOTIMPL);

    plain.GetCell(1)->SetContent(Text(L"text"));
    CTableCellTextProp text(87, 1);
    EXPECT_EQ(plain.GetProperty(&text), S_OK);
    EXPECT_TRUE(text.m_bText);
    CTableCellTextProp other(87, 0);
    // Preset to true, so the read has to write false for a cell without text and not merely leave
    // the value alone.
    other.m_bText = true;
    plain.GetProperty(&other);
    EXPECT_FALSE(other.m_bText);
    CTableCellTextProp outside(87, 9);
    EXPECT_EQ(plain.GetProperty(&outside), S_OK);

    CTableShadeProp shade;
    // Four flags go in for a table of two cells; the read must replace them with exactly one per
    // cell.
    shade.m_shown = {false, false, false, false};
    plain.GetCell(0)->SetShow(false);
    EXPECT_EQ(plain.GetProperty(&shade), S_OK);
    EXPECT_EQ(shade.m_shown, (std::vector<bool>{false, true}));
    CTableShadeProp reveal;
    // One flag for two cells: it shows cell 0 again, and cell 1, beyond the end of the list, stays
    // as it is.
    reveal.m_shown = {true};
    EXPECT_EQ(plain.PutProperty(reveal, false), S_OK);
    EXPECT_TRUE(plain.GetCell(0)->GetShow());
    EXPECT_TRUE(plain.GetCell(1)->GetShow());
}
