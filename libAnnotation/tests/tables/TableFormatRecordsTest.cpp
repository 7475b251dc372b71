// The format records of tables: line formats with their own cap objects,
// cell formats with their fill ids and XML attributes, the table format,
// and the two property values that carry formats and show flags.
#include <gtest/gtest.h>

#include <string>

#include "BasicTableProperty.h"
#include "SDCustomLineCap.h"
#include "TableBasicProperties.h"
#include "TableShadeProp.h"
#include "TextTestSupport.h"
#include "brushhelper.h"
#include "createorvelxmlwriter.h"

namespace {

// The attributes a record wrote onto an element of its own, parsed back.
class CWritten
{
public:
    // Runs the record's own SavePropertyToXML between startElement and endElement, so its
    // attributes land on one "e" element. Attach takes over the reference that NewStringWriter
    // returns; assigning the raw pointer would add a second one. The text is kept beside the
    // parsed document so that failing checks can print it.
    template <class Record>
    explicit CWritten(const Record& record)
    {
        CComPtr<IORVELXMLWriter> writer;
        writer.Attach(NewStringWriter());
        writer->startElement("e");
        record.SavePropertyToXML(writer);
        writer->endElement("e");
        text = writer->get_output().GetString();
        document = ParseXML(text.c_str());
    }

    // The element belongs to the document, so the pointer is good only while this object lives.
    TiXmlElement* Element() const { return document->RootElement(); }
    bool Has(const char* name) const { return Element()->Attribute(name) != nullptr; }
    // A missing attribute reads as "(absent)", which keeps it apart from one written with an empty
    // value and lets tables of cases expect absence as plain text.
    std::string Attr(const char* name) const
    {
        const char* value = Element()->Attribute(name);
        return value ? value : "(absent)";
    }

    std::string text;
    boost::shared_ptr<TiXmlDocument> document;
};

// The holder owns the parsed document and the returned element points into it. Passing the same
// holder again drops the earlier document, so an element from a previous call must not be used
// after the next one.
TiXmlElement* Element(boost::shared_ptr<TiXmlDocument>& holder, const char* xml)
{
    holder = ParseXML(xml);
    return holder->RootElement();
}

// Takes the fill of a new format, changes kind, colour and alpha, and puts it back. The fill id is
// left alone, so each format built here keeps the id it was constructed with. The colour is in
// ARGB order, unlike the SetColor values, which hold red in the low byte.
CBasicCellProperty WithSolid(uint32_t argb, unsigned char alpha = 255)
{
    CBasicCellProperty format;
    SDBrushConfigure fill = format.GetBkBrush();
    fill.m_eBrushType = SDBrushTypeSolidColor;
    fill.m_SolidBrush.m_Color = Color(argb);
    fill.m_Alpha = alpha;
    format.SetBkBrush(fill);
    return format;
}

} // namespace

// A default line is solid with a butt cap and writes neither marker nor dash attributes. Choosing
// a dash style also changes the written cap to round.
TEST(TableLineFormat, DefaultsAndDashedLinesWriteTheirStrokeAttributes)
{
    CWritten plain{CBasicLineProperty()};
    EXPECT_EQ(plain.Attr("stroke"), "#000000");
    EXPECT_EQ(plain.Attr("stroke-width"), "3");
    EXPECT_EQ(plain.Attr("stroke-linecap"), "butt");
    EXPECT_FALSE(plain.Has("marker-start"));
    EXPECT_FALSE(plain.Has("stroke-dasharray"));

    CBasicLineProperty dashed;
    dashed.SetDashStyle(SDDashStyleDash);
    // Red sits in the low byte here, so 0x0000FF is red and is written as "#ff0000".
    dashed.SetColor(0x0000FF);
    CWritten written(dashed);
    EXPECT_EQ(written.Attr("stroke-linecap"), "round");
    EXPECT_EQ(written.Attr("stroke"), "#ff0000");
    EXPECT_EQ(written.Attr("stroke-dasharray"), "9,3");
}

// Each value set differs from the default, so a field lost on the way out or back would make the
// two lines unequal.
TEST(TableLineFormat, ReadingBackKeepsWidthColourCapAndDash)
{
    CBasicLineProperty line;
    line.SetLineThickness(5);
    line.SetColor(0x123456);
    line.SetDashStyle(SDDashStyleDot);
    line.SetLineCap(SDLineCapArrowAnchor);
    CWritten written(line);
    // The cap kind travels in the marker attribute, so the later comparison would mean little
    // without it.
    ASSERT_TRUE(written.Has("marker-start")) << written.text;

    CBasicLineProperty read;
    read.LoadFromXML(written.Element());
    EXPECT_TRUE(read == line) << written.text;
    EXPECT_TRUE(read.GetCustomeStartCap() && read.GetCustomeEndCap());

    // Without a marker the line has no end kind, whatever it had before.
    boost::shared_ptr<TiXmlDocument> holder;
    // The same object is loaded a second time while it still holds the arrow caps. Loading has to
    // reset the cap kind and drop the cap objects, not merely add what the element names.
    read.LoadFromXML(Element(holder, "<e stroke-width=\"2\" stroke=\"#00ff00\"/>"));
    EXPECT_EQ(read.GetLineCap(), SDLineCapNoAnchor);
    EXPECT_FALSE(read.GetCustomeStartCap());
    EXPECT_EQ(read.GetLineThickness(), 2);
    EXPECT_EQ(read.GetColor(), 0x00FF00u);
}

// Start and end caps are two objects, and a copied line shares neither with its source. Comparing
// pointers shows the separation, while the line's own equality still holds because it does not
// depend on which cap objects are held.
TEST(TableLineFormat, CopiesBuildCapObjectsOfTheirOwn)
{
    CBasicLineProperty arrow;
    arrow.SetLineCap(SDLineCapArrowAnchor);
    ASSERT_TRUE(arrow.GetCustomeStartCap() && arrow.GetCustomeEndCap());
    EXPECT_NE(arrow.GetCustomeStartCap(), arrow.GetCustomeEndCap());

    CBasicLineProperty copy(arrow);
    CBasicLineProperty assigned;
    assigned = arrow;
    // Copy constructor and assignment are separate paths, so both results go through the same
    // checks.
    for (const CBasicLineProperty* other : {&copy, &assigned}) {
        ASSERT_TRUE(other->GetCustomeStartCap() && other->GetCustomeEndCap());
        EXPECT_NE(other->GetCustomeStartCap(), arrow.GetCustomeStartCap());
        EXPECT_NE(other->GetCustomeEndCap(), arrow.GetCustomeEndCap());
        // A new cap object is not enough; it must also have been built for the arrow kind.
        EXPECT_EQ(other->GetCustomeStartCap()->GetRawCap()->kind, SDLineCapArrowAnchor);
        EXPECT_TRUE(*other == arrow);
    }
    CBasicLineProperty plain;
    EXPECT_FALSE(plain.GetCustomeStartCap());
    EXPECT_TRUE(plain != arrow);
}

// Two formats built one after the other get different, rising fill ids, although they look the
// same. The check is relative because the counter is shared by the whole process and other tests
// move it.
TEST(TableCellFormat, DefaultIsOpaqueWhiteTimesWithAFreshFillId)
{
    CBasicCellProperty first, second;
    const SDBrushConfigure fill = first.GetBkBrush();
    EXPECT_EQ(fill.m_eBrushType, SDBrushTypeSolidColor);
    EXPECT_EQ(fill.m_SolidBrush.m_Color.GetValue(), 0xFFFFFFFFu);
    EXPECT_EQ(fill.m_Alpha, 255);
    EXPECT_GT(second.GetBkBrush().m_nID, fill.m_nID);
    EXPECT_TRUE(first.GetFont() == FSDEFAULTFON);
    EXPECT_EQ(FSDEFAULTFON.m_strFace, CAtlString(L"Times New Roman"));
    EXPECT_EQ(FSDEFAULTFON.m_fSize, 20.0f);
}

// A copy or clone starts with an empty font mask, and SetFont then adds the bits of the given font
// to those already there.
TEST(TableCellFormat, CopiesClearTheFontMaskAndSetFontJoinsIt)
{
    CBasicCellProperty format;
    CBasicCellProperty copy(format);
    EXPECT_EQ(copy.GetFont().m_dwValidFields, 0u);
    EXPECT_EQ(copy.GetBkBrush().m_nID, format.GetBkBrush().m_nID);
    // Cell equality counts the font mask, so a fresh copy differs from its source although font
    // and fill are the same. Code that compares cell formats has to compare copies with copies.
    EXPECT_FALSE(copy == format);
    std::unique_ptr<CBasicCellProperty> clone(format.Clone());
    EXPECT_EQ(clone->GetFont().m_dwValidFields, 0u);

    CFontInfo bold = FSDEFAULTFON;
    bold.m_dwValidFields = CFM_BOLD;
    bold.m_bBold = true;
    copy.SetFont(bold);
    CFontInfo italic = FSDEFAULTFON;
    italic.m_dwValidFields = CFM_ITALIC;
    // The mask is joined but the font values are replaced. After bold and then italic the mask
    // holds both bits, yet m_bBold is false, because the second font was not bold.
    copy.SetFont(italic);
    EXPECT_EQ(copy.GetFont().m_dwValidFields, CFM_BOLD | CFM_ITALIC);
    EXPECT_FALSE(copy.GetFont().m_bBold);
}

// The id is kept when the fill is already solid in the requested colour; a different colour or a
// different kind of brush draws a new one.
TEST(TableCellFormat, SolidFillKeepsItsIdOnlyForTheSameColour)
{
    CBasicCellProperty format;
    format.SetTransparency(100);
    format.SetSolidFillBackground(0x0000FF);
    const int red = format.GetBkBrush().m_nID;
    // The transparency set beforehand goes into the colour's alpha byte: 100 is 0x64, and the
    // low-byte red 0x0000FF becomes FF0000 in ARGB order.
    EXPECT_EQ(format.GetBkBrush().m_SolidBrush.m_Color.GetValue(), 0x64FF0000u);
    format.SetSolidFillBackground(0x0000FF);
    EXPECT_EQ(format.GetBkBrush().m_nID, red);
    format.SetSolidFillBackground(0x00FF00);
    EXPECT_NE(format.GetBkBrush().m_nID, red);

    // The copied brush still carries the green solid colour, so only its kind differs from what is
    // asked for next. Comparing the colour alone would wrongly keep the id.
    SDBrushConfigure gradient = format.GetBkBrush();
    gradient.m_eBrushType = SDBrushTypeLinearGradient;
    format.SetBkBrush(gradient);
    const int before = format.GetBkBrush().m_nID;
    format.SetSolidFillBackground(0x00FF00);
    EXPECT_NE(format.GetBkBrush().m_nID, before);
    EXPECT_EQ(format.GetBkBrush().m_eBrushType, SDBrushTypeSolidColor);
}

// An id names one fill setting. Set must therefore notice when an incoming format has the same id
// but another colour, and draw a fresh id instead of letting one id stand for two fills.
TEST(TableCellFormat, SetNeverCarriesAnIdOverToAnotherSetting)
{
    CBasicCellProperty mine = WithSolid(0xFF0000FF);
    // Copying keeps the fill id, and SetBkBrush puts the red fill back under it, which gives two
    // formats with one id and two colours.
    CBasicCellProperty sameIdOtherColour = mine;
    SDBrushConfigure red = sameIdOtherColour.GetBkBrush();
    red.m_SolidBrush.m_Color = Color(0xFFFF0000);
    sameIdOtherColour.SetBkBrush(red);

    const int id = mine.GetBkBrush().m_nID;
    mine.Set(sameIdOtherColour);
    EXPECT_EQ(mine.GetBkBrush().m_SolidBrush.m_Color.GetValue(), 0xFFFF0000u);
    EXPECT_NE(mine.GetBkBrush().m_nID, id);
    EXPECT_GT(SDBrushHelper::m_IDCounter, id);

    CBasicCellProperty other = WithSolid(0xFF00FF00);
    mine.Set(other);
    // With differing ids there is no clash, so the incoming id is taken over as it is.
    EXPECT_EQ(mine.GetBkBrush().m_nID, other.GetBkBrush().m_nID);

    // The same id and setting change nothing.
    const int kept = mine.GetBkBrush().m_nID;
    mine.Set(other);
    EXPECT_EQ(mine.GetBkBrush().m_nID, kept);
}

// Solid and transparent fills are written as st_cellfill with st_id, and opacity is added only
// when alpha is below 255. For example 128 / 255 gives "0.50" and 40 / 255 gives "0.16". White and
// the transparent kind both write "none", but still with their id.
TEST(TableCellFormat, FillAttributesByKindAndTransparency)
{
    struct Case {
        const char* name;
        eSDBrushType kind;
        uint32_t argb;
        unsigned char alpha;
        const char* cellfill;
        const char* opacity;
    } cases[] = {
        {"opaque white", SDBrushTypeSolidColor, 0xFFFFFFFF, 255, "none", "(absent)"},
        {"red", SDBrushTypeSolidColor, 0xFFFF0000, 255, "#ff0000", "(absent)"},
        {"half blue", SDBrushTypeSolidColor, 0xFF0000FF, 128, "#0000ff", "0.50"},
        {"no paint", SDBrushConfigure::BrushTypeTransparent, 0xFF123456, 255, "none", "(absent)"},
        {"unset colour", SDBrushTypeSolidColor, 0xFFFFFFFF, 40, "none", "0.16"},
    };
    for (const Case& c : cases) {
        CBasicCellProperty format = WithSolid(c.argb, c.alpha);
        SDBrushConfigure fill = format.GetBkBrush();
        // The kind is set last because WithSolid always makes a solid brush; the transparent case
        // must ignore the colour it still carries.
        fill.m_eBrushType = c.kind;
        format.SetBkBrush(fill);
        CWritten written(format);
        EXPECT_EQ(written.Attr("st_cellfill"), c.cellfill) << c.name;
        EXPECT_EQ(written.Attr("st_id"), std::to_string(fill.m_nID)) << c.name;
        EXPECT_EQ(written.Attr("opacity"), c.opacity) << c.name;
        EXPECT_FALSE(written.Has("style")) << c.name;
    }

    CBasicCellProperty hatch;
    SDBrushConfigure fill = hatch.GetBkBrush();
    fill.m_eBrushType = SDBrushTypeHatchFill;
    hatch.SetBkBrush(fill);
    CWritten written(hatch);
    // A hatch fill cannot be told by a colour, so it is written as a style that refers to a
    // pattern by the fill id, and the two solid attributes are left out.
    EXPECT_EQ(written.Attr("style"), "fill:url(#" + std::to_string(fill.m_nID) + ")");
    EXPECT_FALSE(written.Has("st_cellfill"));
    EXPECT_FALSE(written.Has("st_id"));
}

// Opacity is written with two decimals, so alpha is not exact after a round trip: 128 / 255 is
// written as "0.50", and 0.50 * 255 = 127.5 is cut to 127. The alpha inside the colour value stays
// 0xFF; only the separate transparency changes.
TEST(TableCellFormat, HalfOpacityReadsBackTruncated)
{
    CBasicCellProperty format = WithSolid(0xFF0000FF, 128);
    CWritten written(format);
    CBasicCellProperty read;
    read.LoadFromXML(written.Element());
    EXPECT_EQ(read.GetTransparency(), 127);
    EXPECT_EQ(read.GetBkBrush().m_SolidBrush.m_Color.GetValue(), 0xFF0000FFu);
    EXPECT_EQ(read.GetBkBrush().m_nID, format.GetBkBrush().m_nID);
}

TEST(TableCellFormat, StoredFillIdsRaiseTheCounterAndBadOnesGetFreshIds)
{
    // The counter is set below the stored id on purpose, so that loading 7 has to raise it.
    // Otherwise a later fresh id could equal one already read from a file.
    SDBrushHelper::m_IDCounter = 3;
    boost::shared_ptr<TiXmlDocument> holder;
    CBasicCellProperty seven;
    seven.LoadBrushFromXML(Element(holder, "<e st_cellfill=\"none\" st_id=\"7\"/>"));
    // The "none" that opaque white is written as reads back as an opaque white solid brush, not as
    // a transparent one.
    EXPECT_EQ(seven.GetBkBrush().m_eBrushType, SDBrushTypeSolidColor);
    EXPECT_EQ(seven.GetBkBrush().m_SolidBrush.m_Color.GetValue(), 0xFFFFFFFFu);
    EXPECT_EQ(seven.GetBkBrush().m_Alpha, 255);
    EXPECT_EQ(seven.GetBkBrush().m_nID, 7);
    EXPECT_GE(SDBrushHelper::m_IDCounter, 7);

    // Id zero, no id, the largest int, no fill at all, and a reference to a pattern the document
    // does not define: each must end with a fresh id above the counter's earlier value.
    for (const char* xml : {"<e st_cellfill=\"#102030\" st_id=\"0\"/>", "<e st_cellfill=\"#102030\"/>",
                            "<e st_cellfill=\"#102030\" st_id=\"2147483647\"/>", "<e/>",
                            "<e style=\"fill:url(#999)\"/>"}) {
        const int before = SDBrushHelper::m_IDCounter;
        CBasicCellProperty format;
        format.LoadBrushFromXML(Element(holder, xml));
        EXPECT_GT(format.GetBkBrush().m_nID, before) << xml;
        // The largest int must not be taken into the counter, since the next increment would
        // overflow. The bound shows that the counter stayed well below it.
        EXPECT_LT(SDBrushHelper::m_IDCounter, 0x7FFF0010) << xml;
    }
}

// Opacity is scaled by 255, cut to a whole number and held to 0..255: 0.5 gives 127, 2 would give
// 510 and is held to 255, and -1 to 0. The value 1e30 does not fit an int, so it has to be limited
// before it is converted.
TEST(TableCellFormat, OpacityOutsideItsRangeIsHeldToTheByte)
{
    boost::shared_ptr<TiXmlDocument> holder;
    struct Case {
        const char* opacity;
        int alpha;
    } cases[] = {{"0.5", 127}, {"2", 255}, {"-1", 0}, {"1e30", 255}, {"0", 0}};
    for (const Case& c : cases) {
        CBasicCellProperty format;
        CAtlStringA xml;
        xml.Format("<e st_cellfill=\"#ff0000\" opacity=\"%s\"/>", c.opacity);
        format.LoadBrushFromXML(Element(holder, xml.GetString()));
        EXPECT_EQ(format.GetTransparency(), c.alpha) << c.opacity;
    }
}

TEST(TableCellFormat, FontsAreStoredInPixelsAndSnappedToListedSizes)
{
    CBasicCellProperty format;
    CFontInfo font(L"Liberation Serif", 0, 20.0f, true, false, true, 0x00FF00);
    format.SetFont(font);
    CWritten written(format);
    // Points become pixels at 96 / 72: 20 * 4 / 3 = 26.67. Going back, 26.67 * 0.75 = 20.0025,
    // which only equals 20 again because the reader snaps to a listed size.
    EXPECT_EQ(written.Attr("font-size"), "26.67");
    EXPECT_EQ(written.Attr("font-family"), "Liberation Serif");
    EXPECT_EQ(written.Attr("font-weight"), "bold");
    EXPECT_EQ(written.Attr("text-decoration"), "underline");
    EXPECT_FALSE(written.Has("font-style"));
    EXPECT_EQ(written.Attr("fill"), "#00ff00");

    CBasicCellProperty read;
    read.LoadFromXML(written.Element());
    const CFontInfo back = read.GetFont();
    EXPECT_EQ(back.m_fSize, 20.0f);
    EXPECT_TRUE(back.m_bBold && back.m_bUnderline && !back.m_bItalic);
    EXPECT_EQ(back.m_crColor, 0x00FF00u);
    EXPECT_EQ(back.m_strFace, CAtlString(L"Liberation Serif"));
}

TEST(TableCellFormat, SubscriptRoundTripsWithItsReducedSizeAndShift)
{
    CFontInfo font(L"Liberation Serif", 0, 24.0f, false, false, false, 0);
    font.m_bSubscript = true;
    font.m_fSuperSubSize = 18.0f;
    font.m_fBaselineShift = 4.0f;
    CBasicCellProperty format;
    format.SetFont(font);
    CWritten written(format);
    // For a subscript, font-size holds the reduced size, 18 * 4 / 3 = 24, and the full size goes
    // to its own attribute, 24 * 4 / 3 = 32. Mixing them up would shrink the text on each save.
    // The shift is written negated and without the pixel factor.
    EXPECT_EQ(written.Attr("font-size"), "24.00");
    EXPECT_EQ(written.Attr("supersuboriginalfont"), "32.00");
    EXPECT_EQ(written.Attr("baseline-shift"), "-4.00");

    CBasicCellProperty read;
    read.LoadFromXML(written.Element());
    EXPECT_TRUE(read.GetFont().m_bSubscript);
    EXPECT_FALSE(read.GetFont().m_bSuperscript);
    EXPECT_EQ(read.GetFont().m_fSuperSubSize, 18.0f);
    EXPECT_EQ(read.GetFont().m_fSize, 24.0f);
    EXPECT_EQ(read.GetFont().m_fBaselineShift, 4.0f);
}

// Table equality leaves the font mask out, unlike cell equality, so a copy equals its source even
// though its mask was cleared.
TEST(TableFormat, CopiesAndEqualityIgnoreTheFontMask)
{
    CBasicTableProperty table;
    CBasicTableProperty copy(table);
    EXPECT_TRUE(copy == table);
    EXPECT_EQ(copy.GetCellProperty().GetFont().m_dwValidFields, 0u);
    copy.SetLineThickness(7);
    EXPECT_TRUE(copy != table);
    // Assigning the source again removes the thickness change, so the next inequality can come
    // only from the transparency.
    copy = table;
    copy.SetTransparency(9);
    EXPECT_EQ(copy.GetTransparency(), 9);
    EXPECT_TRUE(copy != table);

    // Line format first, cell format after it.
    CWritten written(table);
    EXPECT_LT(written.text.find("stroke-width"), written.text.find("st_cellfill"));
    CBasicTableProperty read;
    read.LoadFromXML(written.Element());
    EXPECT_TRUE(read == table) << written.text;
}

// The list value owns its cell formats. Cloning makes new format objects, and equality goes
// through them in order and depends on their contents.
TEST(TableFormatsValue, CopiesCloneEveryCellFormatAndCompareByPosition)
{
    // As a table hands them out: copies, their font masks cleared.
    const CBasicCellProperty red = WithSolid(0xFFFF0000), green = WithSolid(0xFF00FF00);
    CTableBasicProperties formats;
    formats.m_cellProperties.emplace_back(new CBasicCellProperty(red));
    formats.m_cellProperties.emplace_back(new CBasicCellProperty(green));

    std::unique_ptr<CAnnProp> clone(formats.Clone());
    CTableBasicProperties* copy = dynamic_cast<CTableBasicProperties*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_propertyID, PROPID_TABLEBASICPROPERTIES);
    ASSERT_EQ(copy->m_cellProperties.size(), 2u);
    // Different pointers with equal contents show a deep copy; a shared format would let a change
    // in one value reach the other.
    EXPECT_NE(copy->m_cellProperties[0].get(), formats.m_cellProperties[0].get());
    EXPECT_TRUE(copy->IsEqual(formats));
    EXPECT_TRUE(formats.IsEqual(*copy));

    // The same two formats in reversed order are not equal, because the position in the list says
    // which cell a format belongs to.
    std::swap(copy->m_cellProperties[0], copy->m_cellProperties[1]);
    EXPECT_FALSE(copy->IsEqual(formats));
    copy->m_cellProperties.pop_back();
    EXPECT_FALSE(copy->IsEqual(formats));

    CTableBasicProperties taken;
    taken.CopyFrom(formats);
    EXPECT_TRUE(taken.IsEqual(formats));
    taken.SetInvalidValue();
    EXPECT_TRUE(taken.m_cellProperties.empty());

    // A value of another number is neither equal nor taken.
    CTableBasicProperties stranger(84);
    stranger.m_commonProperty = formats.m_commonProperty;
    EXPECT_FALSE(formats.IsEqual(stranger));
    CTableBasicProperties untouched;
    // One format is put in first so that a refused copy can be seen: had the empty list of the
    // stranger been taken, the size would be 0 instead of 1.
    untouched.m_cellProperties.emplace_back(new CBasicCellProperty);
    untouched.CopyFrom(stranger);
    EXPECT_EQ(untouched.m_cellProperties.size(), 1u);
}

TEST(TableShadeValue, BitsCompareAndCopyOnlyBetweenShadeValues)
{
    CTableShadeProp shade;
    shade.m_shown = {true, false, true};
    std::unique_ptr<CAnnProp> clone(shade.Clone());
    EXPECT_TRUE(clone->IsEqual(shade));
    CTableShadeProp other;
    other.m_shown = {true, false, false};
    EXPECT_FALSE(other.IsEqual(shade));
    // The shorter list agrees with the other in its first two flags, so comparing only the common
    // part would call them equal.
    other.m_shown = {true, false};
    EXPECT_FALSE(other.IsEqual(shade));

    CTableShadeProp copy;
    copy.CopyFrom(shade);
    EXPECT_EQ(copy.m_shown, shade.m_shown);
    CTableBasicProperties formats;
    // Copying from a value of another kind empties the flags, whereas the cell format list above
    // keeps what it had. The list was filled just before, so the emptiness comes from this call.
    copy.CopyFrom(formats);
    EXPECT_TRUE(copy.m_shown.empty());
    EXPECT_FALSE(shade.IsEqual(formats));
}
