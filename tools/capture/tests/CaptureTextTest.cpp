/*
 * Checks how a text object of the capture tool fits its box, its font and a surrounding shape
 * together. A test class opens up the protected state and borrows a laid-out model from a text
 * made by the table test support, so the expected sizes are worked out from that model and not
 * written down as numbers. Most tests then set a box or a position and compare the box with the
 * model's edit size, since outside a shape the height follows from the width.
 */
#include <memory>

#include "CaptureAnnotationText.h"
#include "FontInfoProp.h"
#include "TableTestSupport.h"
#include "TextSpansLinux.h"

namespace {

const PROPERTYID kTextModel = 25;

class CTestText : public capture::CoAnnotationText
{
public:
    CTestText() : capture::CoAnnotationText(nullptr) {}
    // The model of a text laid out by the library's own helper.
    void TakeModelOf(IAnnotation4Base* text)
    {
        CTextPropertiesPtr held(kTextModel, nullptr);
        ASSERT_EQ(S_OK, text->GetProperty(&held));
        ASSERT_NE(nullptr, held.m_value);
        // The model is passed on and not deleted here, unlike in a caller that only looks at it.
        ReplaceModel(held.m_value);
    }
    // Returns the live model, not a copy, so a test that writes through the pointer changes the
    // text itself.
    CTextProperties* Model() { return m_pTextProperties; }
    // Sets the rectangle directly, without the height rule that put_RawPosition applies.
    void SetBox(RectF box) { SetBoundingRect(box); }
    RectF Box() const { return m_boundingRect; }
    void SetCreating(bool creating) { m_bCreating = creating; }
    // The layout width is a share of the box: 0.5 lays the text out in half of the width.
    void SetShape(IAnnotation4Base* shape, float layoutWidth)
    {
        m_spShape = shape;
        m_fLayoutWidth = layoutWidth;
    }
};

class CaptureTextTest : public TableTest
{
protected:
    CComPtr<CTestText> NewText()
    {
        CComPtr<CTestText> text;
        text.Attach(new CTestText());
        text->TakeModelOf(Text(L"Some words of a text"));
        return text;
    }
};

} // namespace

TEST_F(CaptureTextTest, HitOnlyInsideItsRectangle)
{
    CComPtr<CTestText> text = NewText();
    text->SetBox(RectF(10, 10, 100, 50));
    // The rectangle runs from 10 to 110 across and from 10 to 60 down. Its left and top edges
    // count as inside and its right edge does not: 109.9 hits, 110 misses.
    struct Case {
        PointF point;
        capture::HITTEST code;
    } cases[] = {
        {PointF(10, 10), capture::HITTEST_BODY},   {PointF(109.9f, 59.9f), capture::HITTEST_BODY},
        {PointF(60, 58), capture::HITTEST_BODY},   {PointF(110, 30), capture::HITTEST_NOTHING},
        {PointF(111, 30), capture::HITTEST_NOTHING}, {PointF(50, 9.9f), capture::HITTEST_NOTHING},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.code, text->HitTestBody(c.point, 1.0f, 0x2)) << c.point.X << "," << c.point.Y;
}

TEST_F(CaptureTextTest, WithoutAShapeTheHeightFollowsTheText)
{
    CComPtr<CTestText> text = NewText();
    const float w = text->Model()->m_fEditWidth, h = text->Model()->m_fEditHeight;
    ASSERT_GT(w, 0.0f);
    // The arguments are the left, top, right and bottom edges. The width becomes 2 * w, and the
    // height scales with it to h * 2w / w = 2h, so the bottom of 999 is ignored.
    EXPECT_EQ(S_OK, text->put_RawPosition(5, 6, 5 + 2 * w, 999));
    EXPECT_FLOAT_EQ(5, text->Box().X);
    EXPECT_FLOAT_EQ(6, text->Box().Y);
    EXPECT_FLOAT_EQ(2 * w, text->Box().Width);
    EXPECT_NEAR(2 * h, text->Box().Height, 0.01f);

    // While drawn out, the pointer decides.
    text->SetCreating(true);
    text->put_RawPosition(0, 0, 50, 70);
    EXPECT_FLOAT_EQ(70, text->Box().Height);
    text->SetCreating(false);

    // The height is worked out by dividing by the edit width, so a width of 0 needs its own
    // answer: a height of 0.
    text->Model()->m_fEditWidth = 0.0f;
    text->put_RawPosition(0, 0, 50, 70);
    EXPECT_FLOAT_EQ(0, text->Box().Height);
}

TEST_F(CaptureTextTest, InAShapeTheTextIsLaidOutForTheLayoutShareOfTheWidth)
{
    CComPtr<CTestText> text = NewText();
    CComPtr<CFakeAnnotation> shape;
    shape.Attach(new CFakeAnnotation(nullptr, ANNOTATION_SHAPE));
    // Turned before it is joined to the text, so the rotation checked below can only have come
    // from the shape.
    shape->put_Rotation(30, nullptr);
    text->SetShape(shape, 0.5f);

    EXPECT_EQ(S_OK, text->put_RawPosition(0, 0, 400, 100));
    // Half of the width of 400 is 200, with half a unit allowed for the layout. The box itself
    // keeps the full 400 by 100, and the shape is placed with it.
    EXPECT_LE(text->Model()->m_fEditWidth, 200.5f);
    EXPECT_FLOAT_EQ(400, text->Box().Width);
    EXPECT_FLOAT_EQ(100, text->Box().Height);
    RectF placed;
    shape->get_RawPosition(&placed);
    EXPECT_FLOAT_EQ(400, placed.Width);
    EXPECT_FLOAT_EQ(100, placed.Height);
    EXPECT_FLOAT_EQ(30, text->get_Rotation()) << "the text takes the shape's rotation";

    // Rotation goes both ways: turning the text turns its shape as well, so the two cannot drift
    // apart.
    EXPECT_EQ(S_OK, text->put_Rotation(45));
    EXPECT_FLOAT_EQ(45, shape->get_Rotation());
    EXPECT_FLOAT_EQ(45, text->get_Rotation());
}

TEST_F(CaptureTextTest, FittingTheTextUsesTheGivenFontOrItsOwn)
{
    CComPtr<CTestText> text = NewText();
    const float size = text->Model()->m_CachedFontInfo.m_fSize;
    text->SetBox(RectF(0, 0, text->Model()->m_fEditWidth, text->Model()->m_fEditHeight));
    const RectF before = text->Box();

    // No font: the object's own font property, as if it had been given.
    CComPtr<CTestText> given = NewText();
    given->SetBox(before);
    CFontInfoProp own(28);
    ASSERT_EQ(S_OK, given->GetProperty(&own));
    // The reference case: a second text with the same box is handed its own font explicitly, and
    // passing no font to the first must give the same box.
    given->CalculateAppropriateScaledBoundingRect(&own.m_value);
    text->CalculateAppropriateScaledBoundingRect(nullptr);
    EXPECT_FLOAT_EQ(size, text->Model()->m_CachedFontInfo.m_fSize);
    EXPECT_FLOAT_EQ(given->Box().Width, text->Box().Width);
    EXPECT_FLOAT_EQ(given->Box().Height, text->Box().Height);

    // A copy of the cached font, so doubling its size leaves the model alone until the call
    // applies it.
    CFontInfo larger = text->Model()->m_CachedFontInfo;
    larger.m_fSize = 2 * size;
    text->CalculateAppropriateScaledBoundingRect(&larger);
    EXPECT_FLOAT_EQ(2 * size, text->Model()->m_CachedFontInfo.m_fSize);
    EXPECT_GT(text->Box().Height, before.Height * 1.5f);
}

TEST_F(CaptureTextTest, TheModelKeepsAUserRectangleAndAFinalWidthUntilLaidOutAgain)
{
    CComPtr<CTestText> text = NewText();
    CTextProperties* model = text->Model();
    EXPECT_TRUE(model->GetUserDefineRect().IsRectNull());
    EXPECT_EQ(0, model->GetFinalizedTextWidth());
    model->SetUserDefineRect(CRect(1, 2, 30, 40));
    model->SetFinalizedTextWidth(123);

    // Clone gives a new model that the caller deletes. A plain copy keeps both values, in contrast
    // to a new layout, which drops them.
    std::unique_ptr<CTextProperties> copy(model->Clone());
    EXPECT_EQ(CRect(1, 2, 30, 40), copy->GetUserDefineRect());
    EXPECT_EQ(123, copy->GetFinalizedTextWidth());

    // Laid out again, for a new width or in a new font: both start empty.
    std::unique_ptr<CTextProperties> rewrapped(CTextHelper::Rewrap(model, 150.0f, false));
    std::unique_ptr<CTextProperties> reformatted(CTextHelper::Reformat(model, nullptr));
    for (const CTextProperties* laidOut : {rewrapped.get(), reformatted.get()}) {
        ASSERT_NE(nullptr, laidOut);
        EXPECT_TRUE(laidOut->GetUserDefineRect().IsRectNull());
        EXPECT_EQ(0, laidOut->GetFinalizedTextWidth());
    }
}

TEST_F(CaptureTextTest, TheEditSizeIsSetWithTheWidthForced)
{
    CComPtr<CTestText> text = NewText();
    CTextProperties* model = text->Model();
    // Cleared first, so that finding it set afterwards shows the call did it. A width of 0 is
    // stored as given.
    model->m_bForceWidth = false;
    model->SetControlWidthHeight(0.0f, 55.5f);
    EXPECT_FLOAT_EQ(0.0f, model->m_fEditWidth);
    EXPECT_FLOAT_EQ(55.5f, model->m_fEditHeight);
    EXPECT_TRUE(model->m_bForceWidth);
}

TEST_F(CaptureTextTest, DraggingTheResizeHandleResizesByTheTextsRules)
{
    CComPtr<CTestText> text = NewText();
    const float w = text->Model()->m_fEditWidth, h = text->Model()->m_fEditHeight;
    text->SetBox(RectF(0, 0, w, h));
    float distance = 0;
    // The pointer asks for twice the width but ten times the height. Were the height taken from
    // the pointer, it would be far from the expected one.
    EXPECT_EQ(S_OK, text->PositionHandle(capture::HITTEST_RESIZE, 1.0f, int(2 * w), int(10 * h), false, &distance));
    const RectF now = text->Box();
    // The bound is looser than 2 * w because the pointer position is cut to whole numbers. A new
    // width of 1.9 * w, for instance, must come with a height of 1.9 * h.
    ASSERT_GT(now.Width, 1.5f * w);
    // The height follows the text, not the pointer.
    EXPECT_NEAR(h * now.Width / w, now.Height, 0.01f);
}
