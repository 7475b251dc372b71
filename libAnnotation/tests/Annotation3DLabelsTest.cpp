/*
 * Checks the labels of a 3D annotation with fake engine objects and a fake working folder. The
 * first two tests need no engine object: they cover label placement and the answers of an empty
 * model. The fixture's tests load a model from XML text and look at labels in two states: Drawn
 * also draws the model once, which moves the labels into the engine, while LoadModel3D alone
 * leaves them as stored text.
 */
#include <gtest/gtest.h>

#include "Annotation3D.h"
#include "AnnotationKinds.h"
#include "MediaObjectTestSupport.h"
#include "Object3DFakes.h"

using namespace mediafakes;

namespace {

// The content is 100 by 40, so its centre must keep half of that plus 20 from an edge: x 10
// becomes 50 + 20 = 70 and y -50 becomes 20 + 20 = 40. On the right, 790 becomes 730, which is 70
// short of 800. The last case, y 5000, stays as it is because the bottom sets no limit.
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
        // AdjustLabelCenter changes the point in place, so each case works on a copy.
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
    // Starting at 3 lets the -1 below prove that the failed call reset the index.
    int index = 3;
    EXPECT_FALSE(model->StartEditingLabel(index, PointF(1, 1)));
    EXPECT_EQ(index, -1);
    EXPECT_EQ(model->GetLabelCount(), 0);
    EXPECT_EQ(model->GetSelectedLabelType(), -1);
    EXPECT_EQ(model->SetLabelContent(nullptr, 0), -1);
    // The last argument has all its bits set, so an empty mask cannot be the reason that nothing
    // is hit.
    EXPECT_TRUE(model->HitTestLabels(PointF(1, 1), 2.0f, ~0ULL).IsNothing());
}

// Two labels on a model at (10, 20): one pinned to the geometry and hidden,
// one free; each shows a picture of the working folder.
std::string LabelledModel(const std::string& labels)
{
    return "<g><object3d><collada xlink:href=\"collada/t/m.dae\"/></object3d>"
           "<image x=\"10\" y=\"20\" width=\"300\" height=\"200\"/>" + labels + "</g>";
}

// The second label has neither hit attributes nor show, so it covers the defaults: not pinned, and
// shown.
const char kTwoLabels[] =
    "<labels><label anchor_x=\"5\" anchor_y=\"6\" center_x=\"100\" center_y=\"110\" node_index=\"1\" "
    "ct_index=\"2\" mesh_index=\"3\" mp_index=\"4\" face_index=\"5\" hit_point=\"1.5,2.5,3.5\" "
    "barycentric_coordinates=\"0.25, 0.5\" show=\"0\">"
    "<image xlink:href=\"images/l.png\" x=\"0\" y=\"0\" width=\"40\" height=\"30\"/></label>"
    "<label anchor_x=\"7\" anchor_y=\"8\" center_x=\"200\" center_y=\"210\">"
    "<image xlink:href=\"images/l.png\" x=\"0\" y=\"0\" width=\"40\" height=\"30\"/></label></labels>";

class Annotation3DLabelRoundTripTest : public ::testing::Test
{
protected:
    Annotation3DLabelRoundTripTest()
    {
        EnsureGuiApplication();
        // Label contents are made by kind, as the program does.
        RegisterBuiltInAnnotationKinds();
        // Must come before a test loads its model, since the engine objects are taken from this
        // pool.
        AttachObject3DFactoryToAnnotation3D(&pool);
        folder.Put("images/l.png", PictureBytes(4, 3, qRgb(0, 0, 255)));
    }
    // The pool is a member and dies right after this body, so the factory must be detached first
    // or it would be left pointing at a dead object.
    ~Annotation3DLabelRoundTripTest() override { AttachObject3DFactoryToAnnotation3D(nullptr); }

    // Read and drawn once, which hands the labels to the engine.
    CComPtr<CoAnnotation3D> Drawn(const std::string& text)
    {
        CComPtr<CoAnnotation3D> model = LoadModel3D(&folder, text);
        // The engine object exists only after the load above, and it has to count as loaded before
        // the draw for the labels to reach it.
        pool.last->loaded = true;
        EXPECT_EQ(model->DrawAnnotation3D(SDGraphicsContextPtr(), RectF(), 1.0f), S_OK);
        return model;
    }

    CPictureWorkingFolder folder;
    CFakeObject3DPool pool;
    CFakeGPURenderContext context;
};

// A pinned, hidden label and a free one keep their places, pin and picture
// through a write and a second read.
TEST_F(Annotation3DLabelRoundTripTest, LabelsComeBackFromTheEngineAsTheyWereStored)
{
    CComPtr<CoAnnotation3D> first = Drawn(LabelledModel(kTwoLabels));
    ASSERT_EQ(first->GetLabelCount(), 2);
    std::unique_ptr<TiXmlDocument> saved = Saved(first, XSAVE_NORMAL);
    const TiXmlElement* pinned = saved->RootElement()->FirstChildElement("labels")->FirstChildElement("label");
    ASSERT_TRUE(pinned);
    // The text must match exactly: six decimals, with a bare comma in the hit point but a comma
    // and a space in the barycentric pair.
    EXPECT_EQ(Attribute(pinned, "hit_point"), "1.500000,2.500000,3.500000");
    EXPECT_EQ(Attribute(pinned, "barycentric_coordinates"), "0.250000, 0.500000");
    EXPECT_EQ(Attribute(pinned->NextSiblingElement("label"), "hit_point"), "<missing>");

    // The second model is read from what the first one wrote, so an error in either writing or
    // reading shows up below.
    TiXmlPrinter printer;
    saved->Accept(&printer);
    CComPtr<CoAnnotation3D> second = Drawn(printer.CStr());
    ASSERT_EQ(second->GetLabelCount(), 2);
    struct Expected { float ax, ay, cx, cy; bool pinned, show; };
    // Places are stored relative to the model at (10, 20) and reported on the page: anchor (5, 6)
    // becomes (15, 26) and centre (100, 110) becomes (110, 130). Equal numbers after the second
    // read show that the write took the offset off again; otherwise it would be added twice.
    const Expected expected[] = {{15, 26, 110, 130, true, false}, {17, 28, 210, 230, false, true}};
    for (int i = 0; i < 2; ++i) {
        I3DLabelNode* node = second->GetLabel(i);
        ASSERT_TRUE(node);
        float ax = 0, ay = 0, cx = 0, cy = 0;
        node->GetAnchor(ax, ay);
        node->GetCenter(cx, cy);
        EXPECT_EQ(ax, expected[i].ax) << i;
        EXPECT_EQ(ay, expected[i].ay) << i;
        EXPECT_EQ(cx, expected[i].cx) << i;
        EXPECT_EQ(cy, expected[i].cy) << i;
        EXPECT_EQ(node->GetShow(), expected[i].show) << i;
        IObject3D::LabelHitInfo hit;
        ASSERT_EQ(node->GetHitInfo(hit), expected[i].pinned) << i;
        // The hit values are compared only for the pinned label; for the free one GetHitInfo must
        // return false.
        if (expected[i].pinned) {
            EXPECT_EQ(hit.faceIndex, 5);
            EXPECT_EQ(hit.z, 3.5f);
            EXPECT_EQ(hit.v, 0.5f);
        }
        // The cast gives null when the renderer is of another type, which the next check turns
        // into a failure instead of a crash.
        CLabel* label = dynamic_cast<CLabel*>(node->GetRenderer());
        ASSERT_TRUE(label && label->GetContent()) << i;
        EXPECT_EQ(TextProperty(label->GetContent(), PROPERTYID(37)), "images/l.png") << i;
    }
}

TEST_F(Annotation3DLabelRoundTripTest, ListingTheFilesOfUndrawnLabelsCopiesNothing)
{
    // An embedded picture names no file of the working folder; a picture of
    // the folder is listed by its path.
    struct Case { std::string href; bool listed; };
    for (const Case& c : {Case{DataReference(PictureBytes(4, 3, qRgb(255, 0, 0))), false},
                          Case{"images/l.png", true}}) {
        const std::string labels = "<labels><label><image xlink:href=\"" + c.href +
                                   "\" x=\"0\" y=\"0\" width=\"4\" height=\"3\"/></label></labels>";
        CComPtr<CoAnnotation3D> model = LoadModel3D(&folder, LabelledModel(labels));
        ASSERT_FALSE(model->LabelText().IsEmpty());
        // Taken before the query: the copy counter and the folder listing must both be unchanged
        // after it, so a file added by other means than a counted copy is noticed too.
        const int copies = folder.copies;
        const QStringList before = QDir(folder.PathOf("images")).entryList(QDir::Files);
        CAtlArray<CAtlString> files;
        // The property holds the address of the array, so the answer is read from files after the
        // call.
        CStringArrayProp list(PROPERTYID(161), &files);
        model->GetProperty(&list);
        EXPECT_EQ(folder.copies, copies) << c.listed;
        EXPECT_EQ(QDir(folder.PathOf("images")).entryList(QDir::Files), before) << c.listed;
        // This check ends the test on a wrong count, so files[0] below is not read from an empty
        // array.
        ASSERT_EQ(files.GetCount(), c.listed ? 1u : 0u);
        if (c.listed)
            EXPECT_TRUE(ToQ(files[0]).endsWith("images/l.png")) << ToQ(files[0]).toStdString();
        // The stored text is still there, so listing the files did not use up the labels.
        EXPECT_FALSE(model->LabelText().IsEmpty());
    }
}

} // namespace
