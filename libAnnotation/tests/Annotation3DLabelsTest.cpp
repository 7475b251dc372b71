#include <gtest/gtest.h>

#include "Annotation3D.h"
#include "MediaObjectTestSupport.h"
#include "Object3DFakes.h"

using namespace mediafakes;

namespace {

TEST(Annotation3DLabelsTest, LabelBoxesStayInsideThePageTopAndSides)
{
    EnsureGuiApplication();
    CFakeTempFileManager folder;
    CComPtr<CFakeAnnotation> content;
    content.Attach(new CFakeAnnotation(&folder));
    content->put_RawPosition(0, 0, 100, 40, true);
    struct Case { PointF in; PointF out; };
    for (const Case& c : {Case{PointF(10, -50), PointF(70, 40)}, Case{PointF(790, 350), PointF(730, 350)},
                          Case{PointF(400, 5000), PointF(400, 5000)}}) {
        PointF centre = c.in;
        CoAnnotation3D::AdjustLabelCenter(content, centre);
        EXPECT_EQ(centre.X, c.out.X) << c.in.X << "," << c.in.Y;
        EXPECT_EQ(centre.Y, c.out.Y) << c.in.X << "," << c.in.Y;
    }
}

TEST(Annotation3DLabelsTest, WithoutAnEngineObjectLabelOperationsAnswerNeutrally)
{
    CFakeTempFileManager folder;
    CComPtr<CoAnnotation3D> model;
    model.Attach(new CoAnnotation3D(&folder));
    int index = 3;
    EXPECT_FALSE(model->StartEditingLabel(index, PointF(1, 1)));
    EXPECT_EQ(index, -1);
    EXPECT_EQ(model->GetLabelCount(), 0);
    EXPECT_EQ(model->GetSelectedLabelType(), -1);
    EXPECT_EQ(model->SetLabelContent(nullptr, 0), -1);
    EXPECT_TRUE(model->HitTestLabels(PointF(1, 1), 2.0f, ~0ULL).IsNothing());
}

} // namespace
