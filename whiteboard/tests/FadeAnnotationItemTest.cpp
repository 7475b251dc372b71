/*
 * Steps a fade item by hand and reads the transparency back after chosen steps, once through the
 * item's getter and once from the stroke itself. The first test pins the shape of the fade curve,
 * the second that overshooting its end still leaves the stroke at zero.
 */
#include <gtest/gtest.h>

#include "AnnProp.h"
#include "CreationLayerTestSupport.h"
#include "FadeAnnotationItem.h"

namespace {

int TransparencyOf(IAnnotation4Base* object)
{
    CLongProp transparency(PROPID_TRANSPARENCY);
    object->GetProperty(&transparency);
    return transparency.m_value;
}

TEST(FadeAnnotationItem, WaitsNinetyFourStepsThenEasesDownToNothingOverTheDuration)
{
    CComPtr<IAnnotation4Base> stroke = CFakeRuler::MakeInk();
    stroke->PutProperty(CLongProp(PROPID_TRANSPARENCY, 200));
    FadeAnnotationItem item(stroke, 6.0f, 4.0f);
    for (int i = 0; i < 94; ++i)
        item.FadeAnnotation(1.0);
    EXPECT_EQ(item.GetTransparency(), 200);

    item.FadeAnnotation(1.0);  // a quarter of the way: eased in, an eighth gone
    EXPECT_EQ(item.GetTransparency(), 175);
    item.FadeAnnotation(1.0);  // halfway
    EXPECT_EQ(item.GetTransparency(), 100);
    // Three quarters through, the curve mirrors its start: an eighth of 200 is left, which is 25.
    item.FadeAnnotation(1.0);
    EXPECT_EQ(item.GetTransparency(), 25);
    item.FadeAnnotation(1.0);
    EXPECT_EQ(item.GetTransparency(), 0);
    EXPECT_TRUE(item.GetAnnotation() == stroke);
}

TEST(FadeAnnotationItem, ALateTickPastTheEndDoesNotBringTheStrokeBack)
{
    // Each value is longer than the whole 4.0 fade, so one tick jumps from the wait straight past
    // the end.
    for (double late : {4.5, 6.0, 7.0}) {
        CComPtr<IAnnotation4Base> stroke = CFakeRuler::MakeInk();
        stroke->PutProperty(CLongProp(PROPID_TRANSPARENCY, 255));
        FadeAnnotationItem item(stroke, 6.0f, 4.0f);
        for (int i = 0; i < 94; ++i)
            item.FadeAnnotation(0.033);
        item.FadeAnnotation(late);
        EXPECT_EQ(TransparencyOf(stroke), 0) << late;
    }
}

} // namespace
