/*
 * Checks how fonts, font families, string formats and character ranges map onto QFont,
 * QFontMetrics and QTextOption. Most tests set a value through the wrapper, then compare the raw
 * Qt object and the wrapper's getter. The alignment getters work their answer out from the Qt
 * flags and can report another value than the one set. Alignment setters add flags to those
 * already there, so a result depends on how the format was made and on earlier calls.
 */
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "SDCharacterRange.h"
#include "SDFont.h"
#include "SDFontFamily.h"
#include "SDGraphicsContext.h"
#include "SDStringFormat.h"
#include "TestApp.h"

namespace {

// QFont and QFontMetrics need the GUI application object, so the constructor sees to it before a
// test body builds its first font.
class FontTest : public ::testing::Test
{
protected:
    FontTest() { EnsureGuiApplication(); }
};

// A Qt alignment holds horizontal and vertical flags in one value; these masks pick out one
// direction for comparison.
Qt::Alignment const kHorizontal = Qt::AlignHorizontal_Mask;
Qt::Alignment const kVertical = Qt::AlignVertical_Mask;

} // namespace

TEST_F(FontTest, StyleBitsSetWeightItalicUnderlineAndStrikeOut)
{
    // The style is a set of bits: 1 bold, 2 italic, 4 underline, 8 strike out. So 5 is bold and
    // underlined, and 15 is all four.
    struct Case {
        int style;
        bool bold, italic, underline, strikeOut;
    } const cases[] = {
        {0, false, false, false, false}, {1, true, false, false, false},
        {2, false, true, false, false},  {5, true, false, true, false},
        {8, false, false, false, true},  {15, true, true, true, true},
    };
    for (Case const& c : cases) {
        SDFont font(L"Arial", 12, eSDFontStyle(c.style), SDUnitPixel);
        QFont const& q = *font.GetRawFont();
        EXPECT_EQ(q.weight() == QFont::Bold, c.bold) << c.style;
        EXPECT_EQ(q.italic(), c.italic) << c.style;
        EXPECT_EQ(q.underline(), c.underline) << c.style;
        EXPECT_EQ(q.strikeOut(), c.strikeOut) << c.style;
        EXPECT_EQ(q.family(), QString("Arial"));
    }
}

TEST_F(FontTest, SizeIsAlwaysPointsAndNearZeroBecomesOne)
{
    // The unit has no effect on the size: 14.5 stays 14.5 points for each value in this range,
    // with no conversion.
    for (int unit = SDUnitWorld; unit <= SDUnitMillimeter; ++unit) {
        SDFont font(L"Arial", 14.5f, SDFontStyleRegular, eSDUnit(unit));
        EXPECT_DOUBLE_EQ(font.GetRawFont()->pointSizeF(), 14.5) << unit;
    }
    // Qt wants a point size above zero, so a size this close to zero, on either side, is replaced
    // by 1.
    SDFont tiny(L"Arial", 0.00005f, SDFontStyleRegular, SDUnitPoint);
    EXPECT_DOUBLE_EQ(tiny.GetRawFont()->pointSizeF(), 1.0);
    SDFont negativeTiny(L"Arial", -0.00005f, SDFontStyleRegular, SDUnitPoint);
    EXPECT_DOUBLE_EQ(negativeTiny.GetRawFont()->pointSizeF(), 1.0);
}

TEST_F(FontTest, HeightIsTheLineHeightOfThisFontOrOfThePaintersFont)
{
    SDFont small(L"Arial", 8, SDFontStyleRegular, SDUnitPoint);
    SDFont large(L"Times New Roman", 40, SDFontStyleRegular, SDUnitPoint);
    // The 300 given here does not scale the result, which is the plain metrics height of the font.
    EXPECT_FLOAT_EQ(small.GetHeight(300.0f), float(QFontMetrics(*small.GetRawFont()).height()));

    QImage image(10, 10, QImage::Format_ARGB32);
    boost::shared_ptr<QPainter> painter(new QPainter(&image));
    boost::shared_ptr<SDGraphicsContext const> context(new SDGraphicsContext(painter));
    // Set on the painter after the context was made. The context reads the painter's font at the
    // time of the call, so the 40 point font decides the height and not the 8 point one being
    // asked.
    painter->setFont(*large.GetRawFont());
    float const expected = float(painter->fontMetrics().height());
    EXPECT_FLOAT_EQ(small.GetHeight(context), expected);
    EXPECT_GT(small.GetHeight(context), small.GetHeight(96.0f));
    // An empty context pointer gives zero instead of a crash.
    EXPECT_FLOAT_EQ(small.GetHeight(boost::shared_ptr<SDGraphicsContext const>()), 0.0f);
}

TEST_F(FontTest, FamilyMetricsFollowTheFontGivenToInit)
{
    SDFont font(L"Arial", 20, SDFontStyleBold, SDUnitPoint);
    SDFontFamily family;
    // Until a font is given there is no record, and the metrics read as zero.
    EXPECT_EQ(family.GetRawFontFamily(), nullptr);
    EXPECT_EQ(family.GetCellAscent(SDFontStyleRegular), 0);

    EXPECT_EQ(font.GetFamily(&family), S_OK);
    ASSERT_NE(family.GetRawFontFamily(), nullptr);
    // The record holds the font's address, not a copy, so that pointer is good only while the font
    // lives.
    EXPECT_EQ(family.GetRawFontFamily()->font, &font);
    QFontMetrics const metrics(*font.GetRawFont());
    // The style asked for makes no difference: the numbers are those of the bold font the family
    // was filled from.
    for (int style : {0, 1, 2, 8}) {
        EXPECT_EQ(family.GetCellAscent(eSDFontStyle(style)), metrics.ascent());
        EXPECT_EQ(family.GetCellDescent(eSDFontStyle(style)), metrics.descent());
        EXPECT_EQ(family.GetLineSpacing(eSDFontStyle(style)), metrics.lineSpacing());
    }

    SDFont other(L"Arial", 60, SDFontStyleRegular, SDUnitPoint);
    // A second Init reuses the record, so a pointer taken earlier stays valid but now describes
    // the other font.
    SDFontFamilyCell* cell = family.GetRawFontFamily();
    family.Init(&other);
    EXPECT_EQ(family.GetRawFontFamily(), cell);
    EXPECT_EQ(family.GetCellAscent(SDFontStyleRegular),
              QFontMetrics(*other.GetRawFont()).ascent());
    EXPECT_EQ(font.GetFamily(nullptr), E_INVALIDARG);
}

TEST(StringFormat, MadeFromFlagsStartsLeftAlignedWithWordWrap)
{
    SDStringFormat format(eSDStringFormatFlags(0));
    QTextOption const& o = *format.GetRawSF();
    EXPECT_EQ(o.alignment() & kHorizontal, Qt::AlignLeft);
    EXPECT_EQ(o.wrapMode(), QTextOption::WordWrap);
    EXPECT_EQ(format.GetAlignment(), SDStringAlignmentNear);
    EXPECT_EQ(format.GetTrimming(), SDStringTrimmingNone);
    EXPECT_EQ(int(format.GetFormatFlags()), 0);
    EXPECT_EQ(format.GetMeasurableCharacterRangeCount(), 0);
}

TEST(StringFormat, MadeFromATypeHasNoAlignmentFlagAtAll)
{
    SDStringFormat format(SDSFTypeGenericTypographic);
    EXPECT_EQ(format.GetRawSF()->alignment(), Qt::Alignment());
    EXPECT_EQ(int(format.GetFormatFlags()), 0);
    // Neither left nor right, neither top nor centre.
    EXPECT_EQ(format.GetAlignment(), SDStringAlignmentCenter);
    // With no flags set the vertical reading falls back to far, while the horizontal one falls
    // back to centre.
    EXPECT_EQ(format.GetLineAlignment(), SDStringAlignmentFar);
}

TEST(StringFormat, AlignmentFlagsAccumulateAndAreReadInOrderOfPrecedence)
{
    SDStringFormat format(eSDStringFormatFlags(0));
    EXPECT_EQ(format.SetAlignment(SDStringAlignmentCenter), S_OK);
    // The left flag from construction stays beside the new centre flag. Left is looked at first,
    // so the format still reports near.
    EXPECT_EQ(format.GetRawSF()->alignment() & kHorizontal, Qt::AlignLeft | Qt::AlignHCenter);
    EXPECT_EQ(format.GetAlignment(), SDStringAlignmentNear);

    // The set value goes to the setter unchecked. 7 is outside the enumeration and is handled like
    // near.
    struct Case {
        int set;
        Qt::Alignment added;
        eSDStringAlignment reported;
    } const cases[] = {
        {0, Qt::AlignLeft, SDStringAlignmentNear},
        {1, Qt::AlignHCenter, SDStringAlignmentCenter},
        {2, Qt::AlignRight, SDStringAlignmentFar},
        {7, Qt::AlignLeft, SDStringAlignmentNear},
    };
    for (Case const& c : cases) {
        // A format made from a type starts with no alignment flags, so the flag added by the
        // setter stands alone and can be compared whole.
        SDStringFormat f(SDSFTypeGenericDefault);
        f.SetAlignment(eSDStringAlignment(c.set));
        EXPECT_EQ(f.GetRawSF()->alignment(), c.added) << c.set;
        EXPECT_EQ(f.GetAlignment(), c.reported) << c.set;
    }
}

TEST(StringFormat, NearAndFarSwapForRightToLeftText)
{
    SDStringFormat nearFormat(SDStringFormatFlagsDirectionRightToLeft);
    EXPECT_EQ(nearFormat.GetRawSF()->textDirection(), Qt::RightToLeft);
    // Takes away the left flag that construction from flags leaves behind; otherwise it would
    // decide the reading below.
    nearFormat.GetRawSF()->setAlignment(Qt::Alignment());
    nearFormat.SetAlignment(SDStringAlignmentNear);
    EXPECT_EQ(nearFormat.GetRawSF()->alignment(), Qt::AlignRight);
    EXPECT_EQ(nearFormat.GetAlignment(), SDStringAlignmentNear);

    SDStringFormat farFormat(SDStringFormatFlagsDirectionRightToLeft);
    farFormat.GetRawSF()->setAlignment(Qt::Alignment());
    farFormat.SetAlignment(SDStringAlignmentFar);
    EXPECT_EQ(farFormat.GetRawSF()->alignment(), Qt::AlignLeft);
    EXPECT_EQ(farFormat.GetAlignment(), SDStringAlignmentFar);

    // Made from flags the left flag is already there: it reads as far.
    SDStringFormat preset(SDStringFormatFlagsDirectionRightToLeft);
    // Near adds the right flag, but left is still set and is looked at first. In right-to-left
    // text left means far.
    preset.SetAlignment(SDStringAlignmentNear);
    EXPECT_EQ(preset.GetAlignment(), SDStringAlignmentFar);
}

TEST(StringFormat, LineAlignmentAddsVerticalFlags)
{
    struct Case {
        int set;
        Qt::Alignment added;
        eSDStringAlignment reported;
    } const cases[] = {
        {0, Qt::AlignTop, SDStringAlignmentNear},
        {1, Qt::AlignVCenter, SDStringAlignmentCenter},
        {2, Qt::AlignBottom, SDStringAlignmentFar},
        {-3, Qt::AlignTop, SDStringAlignmentNear},
    };
    for (Case const& c : cases) {
        SDStringFormat f(SDSFTypeGenericDefault);
        // Success is reported even for -3, which is outside the enumeration and is taken as near.
        EXPECT_EQ(f.SetLineAlignment(eSDStringAlignment(c.set)), S_OK);
        EXPECT_EQ(f.GetRawSF()->alignment() & kVertical, c.added) << c.set;
        EXPECT_EQ(f.GetLineAlignment(), c.reported) << c.set;
    }
    SDStringFormat both(SDSFTypeGenericDefault);
    both.SetLineAlignment(SDStringAlignmentFar);
    // Bottom and centre are now both set, and centre wins. Adding top below makes it near, so the
    // order of precedence is top, centre, then far.
    both.SetLineAlignment(SDStringAlignmentCenter);
    EXPECT_EQ(both.GetLineAlignment(), SDStringAlignmentCenter);
    both.SetLineAlignment(SDStringAlignmentNear);
    EXPECT_EQ(both.GetLineAlignment(), SDStringAlignmentNear);
}

TEST(StringFormat, FormatFlagsActOnlyForTheirExactValues)
{
    // The flags are compared as a whole number, not bit by bit. 0x1001 contains both 0x1 and
    // 0x1000 but equals neither, so wrap mode and direction keep their defaults, though the value
    // is still stored.
    struct Case {
        int flags;
        QTextOption::WrapMode wrap;
        Qt::LayoutDirection direction;
    } const cases[] = {
        {0x1, QTextOption::WordWrap, Qt::RightToLeft},
        {0x1000, QTextOption::NoWrap, Qt::LayoutDirectionAuto},
        {0x2000, QTextOption::WrapAtWordBoundaryOrAnywhere, Qt::LayoutDirectionAuto},
        {0x1001, QTextOption::WordWrap, Qt::LayoutDirectionAuto},
        {0x3000, QTextOption::WordWrap, Qt::LayoutDirectionAuto},
    };
    for (Case const& c : cases) {
        // A new format for each case, so no wrap mode or direction is carried over from the row
        // before.
        SDStringFormat f(SDSFTypeGenericDefault);
        EXPECT_EQ(f.SetFormatFlags(eSDStringFormatFlags(c.flags)), S_OK);
        EXPECT_EQ(int(f.GetFormatFlags()), c.flags);
        EXPECT_EQ(f.GetRawSF()->wrapMode(), c.wrap) << c.flags;
        EXPECT_EQ(f.GetRawSF()->textDirection(), c.direction) << c.flags;
    }
}

TEST(StringFormat, TrimmingChoosesTheWrapMode)
{
    struct Case {
        int trimming;
        QTextOption::WrapMode wrap;
    } const cases[] = {
        {0, QTextOption::NoWrap},    {1, QTextOption::WrapAnywhere},
        {2, QTextOption::WordWrap},  {3, QTextOption::WrapAnywhere},
        {4, QTextOption::WordWrap},  {5, QTextOption::WordWrap},
        {6, QTextOption::NoWrap}, // unchanged from the case before it
    };
    // One format runs through all rows, so each known value must overwrite the wrap mode the
    // previous row left.
    SDStringFormat f(SDStringFormatFlagsNoWrap);
    f.SetTrimming(SDStringTrimmingNone);
    for (Case const& c : cases) {
        // Row 5 leaves WordWrap. None is set first to bring back NoWrap, and the unknown value 6
        // then leaves that mode alone while still being stored.
        if (c.trimming == 6)
            f.SetTrimming(SDStringTrimmingNone);
        EXPECT_EQ(f.SetTrimming(eSDStringTrimming(c.trimming)), S_OK);
        EXPECT_EQ(int(f.GetTrimming()), c.trimming);
        EXPECT_EQ(f.GetRawSF()->wrapMode(), c.wrap) << c.trimming;
    }
}

TEST(StringFormat, TabStopsRoundTripThroughThePointerArray)
{
    SDStringFormat f(SDSFTypeGenericDefault);
    float first = -5;
    int count = 99;
    EXPECT_EQ(f.GetTabStops(&first, &count, nullptr), S_OK);
    // The count leaves out the first stop, so a format with no stops reports 0 - 1 = -1. No array
    // is needed then.
    EXPECT_EQ(count, -1);
    EXPECT_FLOAT_EQ(first, -5); // nothing else written

    float const stops[] = {20, 35};
    EXPECT_EQ(f.SetTabStops(10, 2, nullptr), E_INVALIDARG);
    // The first stop is passed apart, and the count covers only the array: 10 plus two more makes
    // three stops.
    EXPECT_EQ(f.SetTabStops(10, 2, stops), S_OK);
    EXPECT_EQ(f.GetRawSF()->tabArray(), (QList<qreal>{10, 20, 35}));

    float second = 0, third = 0;
    // The getter takes an array of pointers, one for each stop after the first, so it must have at
    // least as many valid entries as the count reported.
    float* outs[] = {&second, &third};
    EXPECT_EQ(f.GetTabStops(&first, &count, outs), S_OK);
    EXPECT_EQ(count, 2);
    EXPECT_FLOAT_EQ(first, 10);
    EXPECT_FLOAT_EQ(second, 20);
    EXPECT_FLOAT_EQ(third, 35);
    EXPECT_EQ(f.GetTabStops(&first, nullptr, outs), E_INVALIDARG);
}

TEST(StringFormat, MeasurableRangesAreCopiedAndCounted)
{
    SDStringFormat f(SDSFTypeGenericDefault);
    SDCharacterRange ranges[] = {SDCharacterRange(0, 3), SDCharacterRange(5, 2)};
    // A negative count is refused before anything is stored.
    EXPECT_EQ(f.SetMeasurableCharacterRanges(-1, ranges), E_INVALIDARG);
    EXPECT_EQ(f.GetMeasurableCharacterRangeCount(), 0);
    EXPECT_EQ(f.SetMeasurableCharacterRanges(2, ranges), S_OK);
    EXPECT_EQ(f.GetMeasurableCharacterRangeCount(), 2);
    // A count of zero clears the list, and the array may then be null.
    EXPECT_EQ(f.SetMeasurableCharacterRanges(0, nullptr), S_OK);
    EXPECT_EQ(f.GetMeasurableCharacterRangeCount(), 0);
}

TEST(CharacterRange, AssignmentCopiesOrDropsTheRecord)
{
    SDCharacterRange empty;
    // A default range has no record at all, so callers must expect null here.
    EXPECT_EQ(empty.GetRawCR(), nullptr);

    SDCharacterRange a(4, 7);
    ASSERT_NE(a.GetRawCR(), nullptr);
    SDCharacterRange b;
    b = a;
    ASSERT_NE(b.GetRawCR(), nullptr);
    // The copy has a record of its own, so the two ranges do not share storage.
    EXPECT_NE(b.GetRawCR(), a.GetRawCR());
    EXPECT_EQ(b.GetRawCR()->First, 4);
    EXPECT_EQ(b.GetRawCR()->Length, 7);

    SDCharacterRange copy(a);
    EXPECT_EQ(copy.GetRawCR()->Length, 7);

    // Assigning an empty range drops the record the target had.
    b = empty;
    EXPECT_EQ(b.GetRawCR(), nullptr);
    // Self-assignment of a range without a record must neither read through the null nor create
    // one.
    b = b;
    EXPECT_EQ(b.GetRawCR(), nullptr);
}
