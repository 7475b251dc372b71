// The tool entries of the tool menus, drawn with real prototype objects and
// sampled: the stroke-width dot, the sample drawn and the width restored,
// the shape left at the origin, and right-to-left mirroring.
#include "AnnotationGUIHelper.h"

#include <QImage>
#include <gtest/gtest.h>

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "AnnotationKinds.h"
#include "AnnotationShape.h"
#include "DrawingTool.h"
#include "IAnnotation4Base.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"
#include "TextSpans.h"
#include "MenuItemTestSupport.h"
#include "layoutmanager.h"

namespace {

// A COLORREF holds red in its low byte, while the sampled pixels are ARGB, so this colour reads
// back as 0xFFFF0000.
const COLORREF kRed = 0x0000FF;

// Needs more than half opacity, so antialiased fringes do not count as ink and the edge positions
// in the tests stay stable.
bool Inked(const boost::shared_ptr<SDBitmap>& bitmap, int x, int y)
{
    return (Pixel(bitmap, x, y) >> 24) > 128;
}

// Inked pixels in the columns [left, right).
int InkIn(const boost::shared_ptr<SDBitmap>& bitmap, int left, int right, int top = 0, int bottom = -1)
{
    // A negative bottom stands for the full height; otherwise rows run from top up to but not
    // including bottom.
    if (bottom < 0)
        bottom = static_cast<int>(bitmap->GetHeight());
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            count += Inked(bitmap, x, y) ? 1 : 0;
    return count;
}

// Builds a red object of the given kind and line width. If the kind cannot be created the null is
// returned as it is, for the caller to assert on.
CComPtr<IAnnotation4Base> Stroke(ANNOTATION_TYPE kind, LONG width)
{
    CComPtr<IAnnotation4Base> object = CreateAnnotationObject(kind, nullptr);
    if (object) {
        object->PutProperty(CLongProp(PROPID_LINETHICKNESS, width));
        object->PutProperty(CColorProp(PROPID_LINECOLOR, kRed));
    }
    return object;
}

LONG WidthOf(IAnnotation4Base* object)
{
    // Starts at 0, which none of the tests use as a width, so a property that was not read shows
    // up as a mismatch.
    CLongProp width(PROPID_LINETHICKNESS, 0);
    object->GetProperty(&width);
    return width.m_value;
}

// Registers the built-in kinds before the test body creates any object, and puts the global
// language pointer back afterwards, whatever the test set it to.
class ToolPreviewTest : public ::testing::Test
{
protected:
    ToolPreviewTest() : saved(CBasicLayoutManager::m_pGUILang) { RegisterBuiltInAnnotationKinds(); }
    ~ToolPreviewTest() override { CBasicLayoutManager::m_pGUILang = saved; }
    void RightToLeft() { CBasicLayoutManager::m_pGUILang = &rightToLeft; }

    IGUILang* saved;
    CRightToLeft rightToLeft;
    // The positions in these tests follow from this size: the dot's column spans x 122 to 150,
    // centred on (136, 20), and the sample lies to its left.
    const CRect item{0, 0, 160, 40};
};

TEST_F(ToolPreviewTest, APenShowsItsRealWidthInTheDotAndASampleThreeWide)
{
    CComPtr<IAnnotation4Base> pen = Stroke(ANNOTATION_PEN, 15);
    ASSERT_TRUE(pen);
    boost::shared_ptr<SDBitmap> bitmap =
        CAnnotationGUIHelper::DrawPenMenuItem(pen, boost::shared_ptr<SDImage>(), item, DMI_UNCHECKED, DMI_UNSELECTED);
    ASSERT_TRUE(bitmap);
    // Drawing uses the caller's own object, with a temporary width of 3 for the sample, so the
    // original 15 must be back when the call returns.
    EXPECT_EQ(15, WidthOf(pen)) << "the width is restored after the sample";
    // The dot: diameter 15 centred in the column (122, 0, 28, 40), so at
    // (136, 20).
    EXPECT_TRUE(Inked(bitmap, 136, 20));
    // A radius of 7.5 around (136, 20) covers x 128.5 to 143.5 and y 12.5 to 27.5. So 130 and row
    // 14 are inside, while 126 and row 9 are outside.
    EXPECT_TRUE(Inked(bitmap, 130, 20));
    EXPECT_TRUE(Inked(bitmap, 136, 14));
    EXPECT_FALSE(Inked(bitmap, 126, 20));
    EXPECT_FALSE(Inked(bitmap, 136, 9));
    EXPECT_EQ(0xFFFF0000u, Pixel(bitmap, 136, 20)) << "opaque red";
    // The sample runs left of the icon column, 3 wide: no column of it is
    // inked more than a few pixels deep.
    EXPECT_GT(InkIn(bitmap, 10, 110), 100);
    for (int x = 20; x < 100; x += 10) {
        int depth = 0;
        for (int y = 0; y < 40; ++y)
            depth += Inked(bitmap, x, y) ? 1 : 0;
        // The limit is above 3 because a column cuts a sloping stroke at an angle and meets more
        // pixels than its width.
        EXPECT_LE(depth, 8) << x;
    }
    EXPECT_EQ(0, InkIn(bitmap, 0, 4)) << "no check mark, no background";
    // The dot's column ends at 150, so the right margin must be clear.
    EXPECT_EQ(0, InkIn(bitmap, 152, 160));
}

TEST_F(ToolPreviewTest, OnlyPensAndHighlightersGetAFilledDot)
{
    struct Case {
        ANNOTATION_TYPE kind;
        bool filledDot;
    };
    // All three go through the same drawing call, so the difference in the dot comes from the
    // object's kind and not from the menu entry chosen.
    const Case cases[] = {{ANNOTATION_PEN, true}, {ANNOTATION_HILIGHTER, true}, {ANNOTATION_CALLIGRAPHIC, false}};
    for (const Case& c : cases) {
        CComPtr<IAnnotation4Base> object = Stroke(c.kind, 11);
        ASSERT_TRUE(object) << c.kind;
        boost::shared_ptr<SDBitmap> bitmap = CAnnotationGUIHelper::DrawCalligraphicMenuItem(
            object, boost::shared_ptr<SDImage>(), item, DMI_CHECKED, DMI_SELECTED);
        // Samples the centre, where a filled dot has ink and the calligraphic pen's mark has none.
        EXPECT_EQ(c.filledDot, Inked(bitmap, 136, 20)) << c.kind;
        EXPECT_EQ(11, WidthOf(object)) << c.kind;
    }
}

TEST_F(ToolPreviewTest, ACreativePensDotIsOutlined)
{
    CComPtr<IAnnotation4Base> pen = Stroke(ANNOTATION_FANCYPEN, 15);
    ASSERT_TRUE(pen);
    QImage surface(60, 40, QImage::Format_ARGB32_Premultiplied);
    surface.fill(Qt::transparent);
    boost::shared_ptr<SDGraphicsContext> context(new SDGraphicsContext(&surface));
    // Drawn directly into a rectangle the size of the dot's column but at the origin, so the
    // positions below are relative to that column.
    CAnnotationGUIHelper::DrawThicknessInfo(context, RectF(0, 0, 28, 40), pen);
    // Diameter 15 from (6.5, 12.5): the ring crosses x 6 and y 12, the
    // middle (14, 20) stays clear.
    EXPECT_EQ(0, qAlpha(surface.pixel(14, 20)));
    EXPECT_GT(qAlpha(surface.pixel(6, 20)), 0);
    EXPECT_GT(qAlpha(surface.pixel(13, 12)), 0);
    // Column 4 is more than two pixels outside the ring's left edge at 6.5.
    EXPECT_EQ(0, qAlpha(surface.pixel(4, 20)));
}

TEST_F(ToolPreviewTest, TheWavySampleStartsAtTheBottomAndFillsTheRectangle)
{
    CComPtr<IAnnotation4Base> pen = Stroke(ANNOTATION_PEN, 1);
    // The rectangle is 100 wide and 40 high. The wave should span its full height, but its points
    // stop at x = 10 + 96 = 106, short of the right edge at 110, which is why the right side is
    // compared with 106.
    CAnnotationGUIHelper::MakeWavySampleAnnotation(CRect(10, 20, 110, 60), pen);
    float left = 0, top = 0, right = 0, bottom = 0;
    pen->get_RawPosition(&left, &top, &right, &bottom);
    EXPECT_NEAR(10, left, 1.0f);
    EXPECT_NEAR(106, right, 1.5f) << "the last point is at t = 96";
    EXPECT_NEAR(20, top, 1.5f);
    EXPECT_NEAR(60, bottom, 1.5f);

    CComPtr<IAnnotation4Base> untouched = Stroke(ANNOTATION_PEN, 1);
    // Left and right are both 10, so there is no width to step through; the object must keep an
    // empty point list.
    CAnnotationGUIHelper::MakeWavySampleAnnotation(CRect(10, 20, 10, 60), untouched);
    CAtlArray<tagPenPointF> points;
    untouched->GetAnnotationAsVectorList(false, points, false);
    EXPECT_EQ(0u, points.GetCount()) << "an empty width makes no wave";
}

TEST_F(ToolPreviewTest, ItemsOtherThanTextAreMirroredRightToLeft)
{
    CComPtr<IAnnotation4Base> pen = Stroke(ANNOTATION_PEN, 15);
    CComPtr<IAnnotation4Base> line = Stroke(ANNOTATION_STRAIGHTLINE, 15);
    // Switched after the objects are made and before the items are drawn, since the direction
    // matters to the drawing.
    RightToLeft();
    boost::shared_ptr<SDBitmap> penItem =
        CAnnotationGUIHelper::DrawPenMenuItem(pen, boost::shared_ptr<SDImage>(), item, DMI_UNCHECKED, DMI_UNSELECTED);
    boost::shared_ptr<SDBitmap> lineItem =
        CAnnotationGUIHelper::DrawStraightLineMenuItem(line, item, DMI_UNCHECKED, DMI_UNSELECTED);
    // The dot at 160 - 136; the sample's free left end now at the right.
    for (const auto& bitmap : {penItem, lineItem}) {
        // An exact mirror of column 136 in a width of 160 is 159 - 136 = 23; the dot is 15 wide,
        // so 24 is well inside it as well.
        EXPECT_TRUE(Inked(bitmap, 160 - 136, 20));
        EXPECT_EQ(0, InkIn(bitmap, 156, 160));
        EXPECT_GT(InkIn(bitmap, 60, 150), 0);
    }

    CFontInfo font(CAtlString(L"Sans"), 0, 20, false, false, false, 0);
    font.m_crColor = 0;
    const CRect wide(0, 0, 200, 40);
    boost::shared_ptr<SDBitmap> mirrored =
        CAnnotationGUIHelper::DrawTextMenuItem(&font, wide, DMI_UNCHECKED, DMI_UNSELECTED, CAtlString(L"Ab"), 255);
    // Goes back to the saved language in the middle of the test, to draw the same text unmirrored
    // for comparison. The fixture's destructor sets the same pointer again, which changes nothing.
    CBasicLayoutManager::m_pGUILang = saved;
    boost::shared_ptr<SDBitmap> plain =
        CAnnotationGUIHelper::DrawTextMenuItem(&font, wide, DMI_UNCHECKED, DMI_UNSELECTED, CAtlString(L"Ab"), 255);
    // Mirrored text would have its ink in columns 100 to 199, so equal ink in the left half shows
    // that the text stayed where it was.
    const int left = InkIn(plain, 0, 100);
    EXPECT_GT(left, 0);
    EXPECT_EQ(0, InkIn(plain, 100, 200)) << "a short sample stays at the left";
    EXPECT_EQ(left, InkIn(mirrored, 0, 100)) << "the text item is never mirrored";
}

TEST_F(ToolPreviewTest, LinesShowTheDotAndASampleAndARestoredWidth)
{
    struct Case {
        bool curved;
        int startRow;
    };
    // The straight sample is level at y 20 from x 6 to x 112; the curve
    // starts at (6, 30) and ends at x 112 (its arc is the object's own).
    const Case cases[] = {{false, 20}, {true, 30}};
    // The width of 12 is used for the dot and must survive the drawing of the sample. The start
    // row gives the window: rows 17 to 23 for the straight line, 27 to 33 for the curve.
    for (const Case& c : cases) {
        CComPtr<IAnnotation4Base> line = Stroke(c.curved ? ANNOTATION_CURVELINE : ANNOTATION_STRAIGHTLINE, 12);
        ASSERT_TRUE(line);
        boost::shared_ptr<SDBitmap> bitmap =
            c.curved ? CAnnotationGUIHelper::DrawCurvedLineMenuItem(line, item, DMI_UNCHECKED, DMI_UNSELECTED)
                     : CAnnotationGUIHelper::DrawStraightLineMenuItem(line, item, DMI_UNCHECKED, DMI_UNSELECTED);
        EXPECT_EQ(12, WidthOf(line)) << c.curved;
        EXPECT_TRUE(Inked(bitmap, 136, 20)) << c.curved;
        // Near the start, ink only close to its row; nothing between the
        // sample's end and the dot column.
        EXPECT_GT(InkIn(bitmap, 6, 10, c.startRow - 3, c.startRow + 4), 0) << c.curved;
        // Columns 6 and 7 must be clear well above the start: rows 0 to 9 for the straight line
        // and 0 to 19 for the curve.
        EXPECT_EQ(0, InkIn(bitmap, 6, 8, 0, c.startRow - 10)) << c.curved;
        EXPECT_EQ(0, InkIn(bitmap, 0, 4)) << c.curved;
        EXPECT_GT(InkIn(bitmap, 100, 112), 0) << c.curved;
        // The sample ends at 112 and a dot of 12 around 136 begins at 130, so columns 116 to 123
        // lie in the gap.
        EXPECT_EQ(0, InkIn(bitmap, 116, 124)) << c.curved;
    }
    // No object: a blank item.
    boost::shared_ptr<SDBitmap> blank =
        CAnnotationGUIHelper::DrawStraightLineMenuItem(nullptr, item, DMI_CHECKED, DMI_SELECTED);
    // Checked and selected are passed, yet no tick or background may appear without an object.
    EXPECT_EQ(0, InkIn(blank, 0, 160));
    EXPECT_EQ(0, InkIn(CAnnotationGUIHelper::DrawShapeMenuItem(nullptr, item, DMI_CHECKED, DMI_SELECTED), 0, 160));
}

TEST_F(ToolPreviewTest, AShapeIsFittedLeftOfTheCheckColumnAndLeftAtTheOrigin)
{
    // A 40 by 40 square that starts at (100, 50), away from the origin, so that a move to the
    // origin can be seen.
    CComPtr<IAnnotation4Base> square = CDrawingTool::ObjectFromXML(
        CAtlStringA("<path fill-rule=\"evenodd\" d=\"M100.00 50.00 L140.00 50.00 L140.00 90.00 L100.00 90.00 \" "
                    "fill=\"#ff0000\" stroke=\"#ff0000\" stroke-width=\"1\" shapename=\"3\"/>"),
        nullptr);
    ASSERT_TRUE(square);
    boost::shared_ptr<SDBitmap> bitmap =
        CAnnotationGUIHelper::DrawShapeMenuItem(square, item, DMI_UNCHECKED, DMI_UNSELECTED);
    // The starting values differ from the expected ones, so the checks fail if the call writes
    // nothing.
    float left = 1, top = 1, right = 0, bottom = 0;
    square->get_RawPosition(&left, &top, &right, &bottom);
    EXPECT_FLOAT_EQ(0, left);
    EXPECT_FLOAT_EQ(0, top);
    // The object keeps its own width of 40, although the menu shows it 30 pixels wide.
    EXPECT_NEAR(40, right - left, 0.5f);
    // Starts as false, so a true result has to come from the object.
    CBoolProp centre(PROPID_SHAPE_SHOWCENTRE, false);
    square->GetProperty(&centre);
    EXPECT_TRUE(centre.m_value);
    // Narrowed to (5, 5, 133, 35): a 30-pixel square centred there, at
    // x 54 to 84.
    EXPECT_TRUE(Inked(bitmap, 69, 20));
    EXPECT_TRUE(Inked(bitmap, 56, 8));
    EXPECT_FALSE(Inked(bitmap, 50, 20));
    EXPECT_FALSE(Inked(bitmap, 88, 20));
    // A shape has no stroke-width dot, so everything from the check column to the right edge stays
    // clear.
    EXPECT_EQ(0, InkIn(bitmap, 133, 160));
}

} // namespace
