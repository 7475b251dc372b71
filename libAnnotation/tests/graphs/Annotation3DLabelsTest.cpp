/*
 * Checks how CoAnnotation3D places labels, reads them from XML, hands them to the 3D engine and
 * writes them back, with a fake standing in for the engine. The two plain tests need no engine;
 * the others use a fixture that attaches the object pool, stores one picture and lets Drawn load
 * and draw a model. The order matters: until that draw the labels are only text kept by the model,
 * and afterwards they are nodes of pool.last. A node's renderer is normally a CLabel holding the
 * content object, so the tests go from node to renderer to content.
 */
#include <gtest/gtest.h>

#include "Annotation3D.h"
#include "AnnotationArray.h"
#include "AnnotationKinds.h"
#include "FontInfoProp.h"
#include "MediaObjectTestSupport.h"
#include "Object3DFakes.h"

using namespace mediafakes;

namespace {

// The content is 100 by 40, so a centre keeps 50 plus a margin of 20 from the sides and 20 plus 20
// from the top. (10, -50) therefore moves to (70, 40), and 790 moves back to 730, which fits a
// page 800 wide. Nothing limits the bottom: 5000 comes back unchanged.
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
        // AdjustLabelCenter changes the point in place, so it gets a copy and the input stays
        // available for the failure message.
        PointF centre = c.in;
        CoAnnotation3D::AdjustLabelCenter(content, centre);
        EXPECT_EQ(centre.X, c.out.X) << c.in.X << "," << c.in.Y;
        EXPECT_EQ(centre.Y, c.out.Y) << c.in.X << "," << c.in.Y;
    }
}

// A model that never loaded a file has no engine object, yet these calls must still answer: with
// null, zero, -1 or an empty hit. The index goes in as 3, so the -1 can only have been written by
// StartEditingLabel.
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

// Two labels on a model at (10, 20): one pinned to the geometry and hidden,
// one free; each shows a picture of the working folder.
std::string LabelledModel(const std::string& labels)
{
    // The image has a position but no xlink:href. Its x and y are the offset added to stored label
    // coordinates, so a stored anchor_x of 5 becomes 15 in the engine.
    return "<g><object3d><collada xlink:href=\"collada/t/m.dae\"/></object3d>"
           "<image x=\"10\" y=\"20\" width=\"300\" height=\"200\"/>" + labels + "</g>";
}

// The first label carries the five indices, the point and the coordinates that make up a hit
// record. The second has none of them and no show attribute, so it covers the defaults.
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
        AttachObject3DFactoryToAnnotation3D(&pool);
        folder.Put("images/l.png", PictureBytes(4, 3, qRgb(0, 0, 255)));
    }
    // The body runs before the members are destroyed, so the factory pointer is cleared while the
    // pool still exists and no later test finds a dangling one.
    ~Annotation3DLabelRoundTripTest() override { AttachObject3DFactoryToAnnotation3D(nullptr); }

    // Read and drawn once, which hands the labels to the engine.
    CComPtr<CoAnnotation3D> Drawn(const std::string& text)
    {
        CComPtr<CoAnnotation3D> model = LoadModel3D(&folder, text);
        // Drawing an object that is not loaded would only render it and fail, so the fake is
        // marked as loaded first. The draw then requests the full model, and from there on
        // pool.last is that second object, not the one made by the load.
        pool.last->loaded = true;
        EXPECT_EQ(model->DrawAnnotation3D(SDGraphicsContextPtr(), RectF(), 1.0f), S_OK);
        return model;
    }

    CPictureWorkingFolder folder;
    CFakeObject3DPool pool;
    // No test passes this on: drawing finds the context by itself, so it has to exist for as long
    // as a test draws.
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
    // Numbers are written with six decimals, and the coordinates keep a space after the comma that
    // the point does not have.
    EXPECT_EQ(Attribute(pinned, "hit_point"), "1.500000,2.500000,3.500000");
    EXPECT_EQ(Attribute(pinned, "barycentric_coordinates"), "0.250000, 0.500000");
    // The free label has no hit record, so no point may be written for it; Attribute answers this
    // text for an absent attribute.
    EXPECT_EQ(Attribute(pinned->NextSiblingElement("label"), "hit_point"), "<missing>");

    TiXmlPrinter printer;
    saved->Accept(&printer);
    // The second model is parsed from the printed text alone, so whatever its labels hold must
    // have gone through the file.
    CComPtr<CoAnnotation3D> second = Drawn(printer.CStr());
    ASSERT_EQ(second->GetLabelCount(), 2);
    struct Expected { float ax, ay, cx, cy; bool pinned, show; };
    // Stored positions are relative to the image at (10, 20): anchor (5, 6) becomes (15, 26) and
    // centre (100, 110) becomes (110, 130). If saving did not take the offset off again, the
    // second read would add it twice and give (25, 46) for the first anchor.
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
        if (expected[i].pinned) {
            EXPECT_EQ(hit.faceIndex, 5);
            EXPECT_EQ(hit.z, 3.5f);
            EXPECT_EQ(hit.v, 0.5f);
        }
        CLabel* label = dynamic_cast<CLabel*>(node->GetRenderer());
        ASSERT_TRUE(label && label->GetContent()) << i;
        // Property 37 of the content gives the path of its picture, which must still be the stored
        // one and not that of a new copy.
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
        // Counted after the load, so only copies made by GetProperty would show. The directory is
        // compared as well, since a file could appear there without passing through the counter.
        const int copies = folder.copies;
        const QStringList before = QDir(folder.PathOf("images")).entryList(QDir::Files);
        CAtlArray<CAtlString> files;
        CStringArrayProp list(PROPERTYID(161), &files);
        model->GetProperty(&list);
        EXPECT_EQ(folder.copies, copies) << c.listed;
        EXPECT_EQ(QDir(folder.PathOf("images")).entryList(QDir::Files), before) << c.listed;
        ASSERT_EQ(files.GetCount(), c.listed ? 1u : 0u);
        if (c.listed) {
            EXPECT_TRUE(ToQ(files[0]).endsWith("images/l.png")) << ToQ(files[0]).toStdString();
        }
        // Listing must not use up the label text, because the first draw still has to make the
        // labels from it.
        EXPECT_FALSE(model->LabelText().IsEmpty());
    }
}

// One label with the given attributes and a picture of the working folder.
std::string OneLabel(const std::string& attributes)
{
    return "<labels><label " + attributes +
           "><image xlink:href=\"images/l.png\" x=\"0\" y=\"0\" width=\"40\" height=\"30\"/></label></labels>";
}

const char kFiveIndices[] = "node_index=\"1\" ct_index=\"2\" mesh_index=\"3\" mp_index=\"4\" face_index=\"5\" ";

// The engine gets a record of where the anchor lies on the geometry only when
// all five indices read and the point and coordinates given are complete.
TEST_F(Annotation3DLabelRoundTripTest, AHitRecordIsHandedOverOnlyWhenComplete)
{
    const std::string five = kFiveIndices;
    // One bad part drops the whole record, not just that part: an empty ct_index, a point of two
    // values or a single coordinate is enough. z and v are compared only where a record is
    // expected; in the case with indices alone they must be zero.
    struct Case { std::string attributes; bool record; float z, v; };
    const Case cases[] = {
        {five + "hit_point=\"1.5,2.5,3.5\" barycentric_coordinates=\"0.25, 0.5\"", true, 3.5f, 0.5f},
        {five + "hit_point=\"1.5,2.5,3.5\" barycentric_coordinates=\"0.25,0.5\"", true, 3.5f, 0.5f},
        // Point and coordinates absent: the indices alone still make a record.
        {five, true, 0, 0},
        {"node_index=\"1\" ct_index=\"2\" mesh_index=\"3\" mp_index=\"4\"", false, 0, 0},
        {"node_index=\"1\" hit_point=\"1,2,3\" barycentric_coordinates=\"0.25, 0.5\"", false, 0, 0},
        {"node_index=\"1\" ct_index=\"\" mesh_index=\"3\" mp_index=\"4\" face_index=\"5\"", false, 0, 0},
        {five + "hit_point=\"1.5,2.5\" barycentric_coordinates=\"0.25, 0.5\"", false, 0, 0},
        {five + "hit_point=\"1.5,2.5,3.5\" barycentric_coordinates=\"0.25\"", false, 0, 0},
    };
    for (const Case& c : cases) {
        CComPtr<CoAnnotation3D> model = Drawn(LabelledModel(OneLabel(c.attributes)));
        ASSERT_EQ(model->GetLabelCount(), 1) << c.attributes;
        IObject3D::LabelHitInfo hit;
        ASSERT_EQ(model->GetLabel(0)->GetHitInfo(hit), c.record) << c.attributes;
        if (!c.record)
            continue;
        EXPECT_EQ(hit.nodeIndex, 1) << c.attributes;
        EXPECT_EQ(hit.mpIndex, 4) << c.attributes;
        EXPECT_EQ(hit.faceIndex, 5) << c.attributes;
        EXPECT_EQ(hit.z, c.z) << c.attributes;
        EXPECT_EQ(hit.v, c.v) << c.attributes;
    }
}

TEST_F(Annotation3DLabelRoundTripTest, ReadLabelsAreShownUnlessTheFileSaysZero)
{
    struct Case { std::string attributes; bool show; };
    // Only a zero hides the label; a missing attribute and the value 3 both show it. The flag is
    // read from the engine's node, so it must also have survived the hand-over at the draw.
    for (const Case& c : {Case{"show=\"0\"", false}, Case{"", true}, Case{"show=\"1\"", true}, Case{"show=\"3\"", true}}) {
        CComPtr<CoAnnotation3D> model = Drawn(LabelledModel(OneLabel(c.attributes)));
        ASSERT_EQ(model->GetLabelCount(), 1) << c.attributes;
        EXPECT_EQ(model->GetLabel(0)->GetShow(), c.show) << c.attributes;
    }
}

TEST_F(Annotation3DLabelRoundTripTest, ALabelWithoutContentElementIsSkipped)
{
    // OneLabel returns a whole labels element, and substr(8) cuts off its opening tag of 8
    // characters so that both labels stand in one element. The first label has no child and gives
    // no node. The remaining one is recognised by its anchor: 2 plus the image's x of 10 is 12.
    CComPtr<CoAnnotation3D> model =
        Drawn(LabelledModel("<labels><label anchor_x=\"1\"/>" + OneLabel("anchor_x=\"2\"").substr(8)));
    ASSERT_EQ(model->GetLabelCount(), 1);
    float x = 0, y = 0;
    model->GetLabel(0)->GetAnchor(x, y);
    EXPECT_EQ(x, 12);
}

// A fresh content object of 100 by 40 carrying the given identity.
CComPtr<IAnnotation4Base> Content(ITempFileManager* folder, long id)
{
    // The fixed size makes the smallest centre known, (70, 40), and the identity is what
    // SetLabelContent answers once this content is replaced.
    CComPtr<IAnnotation4Base> content;
    content.Attach(new CFakeAnnotation(folder));
    content->put_RawPosition(0, 0, 100, 40, true);
    CLongProp identity(PROPID_ANNOTATIONID, id);
    content->PutProperty(identity);
    return content;
}

TEST_F(Annotation3DLabelRoundTripTest, ReplacingAContentKeepsTheLabelShowsItAndAnswersTheOldIdentity)
{
    // The label starts hidden, so its being shown later proves that the replacement turned it on.
    CComPtr<CoAnnotation3D> model = Drawn(LabelledModel(OneLabel("show=\"0\"")));
    ASSERT_EQ(model->GetLabelCount(), 1);
    CFakeLabelNode* node = static_cast<CFakeLabelNode*>(model->GetLabel(0));
    CLabel* label = dynamic_cast<CLabel*>(node->GetRenderer());
    ASSERT_TRUE(label && label->GetContent());
    // The content read from the file gets an identity of its own so that the answers can be told
    // apart. The three replacements answer what stood there before: 42, then 7, then -1 for a
    // label that is already empty.
    CLongProp identity(PROPID_ANNOTATIONID, 42);
    ASSERT_EQ(label->GetContent()->PutProperty(identity), S_OK);

    CComPtr<IAnnotation4Base> replacement = Content(&folder, 7);
    EXPECT_EQ(model->SetLabelContent(0, replacement), 42);
    EXPECT_EQ(model->GetLabelCount(), 1);
    // Node and CLabel must be the same objects as before. Only the content inside is exchanged, so
    // the engine's pointer to its renderer stays valid, and the node's change count rises by one
    // to signal the new picture.
    EXPECT_EQ(model->GetLabel(0), node);
    EXPECT_EQ(node->GetRenderer(), label);
    EXPECT_EQ(label->GetContent(), replacement);
    EXPECT_TRUE(node->GetShow());
    EXPECT_EQ(node->changes, 1);

    // The interface's form takes the object first; an empty holder leaves
    // the label without content.
    EXPECT_EQ(model->SetLabelContent(nullptr, 0), 7);
    EXPECT_FALSE(label->GetContent());
    EXPECT_EQ(node->changes, 2);
    CComPtr<IAnnotation4Base> none;
    EXPECT_EQ(model->SetLabelContent(0, none), -1);
    EXPECT_EQ(model->GetLabelCount(), 1);
}

// Where there is no label of the page's own at the index, the content
// becomes a new label anchored at the origin, its box kept on the page.
TEST_F(Annotation3DLabelRoundTripTest, ReplacingWhereNoLabelOfOursStandsAddsOne)
{
    // Declared first: the engine's node still points at it while it goes.
    struct CForeignRenderer : IFSRenderer
    {
        unsigned char* GetRenderingResult(float, int&, int&, unsigned int&, unsigned int&) override { return nullptr; }
        unsigned char* GetCloseButtonImage(int&, int&, unsigned int&, unsigned int&) override { return nullptr; }
    } foreign;
    CComPtr<CoAnnotation3D> model = Drawn(LabelledModel(""));
    pool.last->AddLabel(&foreign, 1, 1, 1, 1, nullptr);
    ASSERT_EQ(model->GetLabelCount(), 1);
    // Index 0 is the foreign node, whose renderer is no CLabel, and index 5 lies past the end. In
    // both cases a node is appended, so the count goes from 1 to 2 to 3 and the new node is found
    // at the old count. The answer is -1, as no content was replaced.
    for (int index : {0, 5}) {
        const int before = model->GetLabelCount();
        CComPtr<IAnnotation4Base> content = Content(&folder, 9);
        EXPECT_EQ(model->SetLabelContent(index, content), -1) << index;
        ASSERT_EQ(model->GetLabelCount(), before + 1) << index;
        CFakeLabelNode* added = static_cast<CFakeLabelNode*>(model->GetLabel(before));
        EXPECT_EQ(added->ax, 0) << index;
        EXPECT_EQ(added->ay, 0) << index;
        // The anchor stays at the origin, but a box of 100 by 40 does not fit there, so the centre
        // ends at 50 + 20 and 20 + 20.
        EXPECT_EQ(added->cx, 70) << index;
        EXPECT_EQ(added->cy, 40) << index;
        EXPECT_FALSE(added->hasHit) << index;
        CLabel* label = dynamic_cast<CLabel*>(added->GetRenderer());
        ASSERT_TRUE(label) << index;
        EXPECT_EQ(label->GetContent(), content) << index;
    }
    // The foreign node keeps its renderer even though index 0 was asked for.
    EXPECT_EQ(pool.last->nodes[0]->GetRenderer(), &foreign);
}

TEST_F(Annotation3DLabelRoundTripTest, LabelHitsScaleOnlyTheObjectsOwnTest)
{
    CComPtr<CoAnnotation3D> model = Drawn(LabelledModel(OneLabel("")));
    CFakeObject3D* engine = pool.last;
    struct Case { int code; bool label; bool editable; };
    // Codes 4, 8 and 16 count as label hits, 2 and 0 do not. Code 8 is a hit that does not open
    // the label for editing, so being hit and being editable are checked apart.
    for (const Case& c : {Case{4, true, true}, Case{8, true, false}, Case{16, true, true}, Case{2, false, false},
                          Case{0, false, false}}) {
        engine->labelCode = c.code;
        engine->labelIndex = 0;
        EXPECT_EQ(model->HitTestLabels(PointF(10, 20), 2.0f, 0).IsNothing(), !c.label) << c.code;
        // HitTestLabels multiplies the point by its scale of 2, so (10, 20) reaches the engine as
        // (20, 40). The two calls below take no scale and must pass the point on unchanged.
        EXPECT_EQ(engine->lastLabelX, 20) << c.code;
        EXPECT_EQ(engine->lastLabelY, 40) << c.code;

        int index = -1;
        EXPECT_EQ(model->OnHitTestLabel(10, 20, index), c.code);
        EXPECT_EQ(index, 0) << c.code;
        EXPECT_EQ(engine->lastLabelX, 10) << c.code;

        // OnHitTestLabel has just set this to 0. Without the reset, a hit that cannot be edited
        // would seem to answer an index.
        index = -1;
        CComPtr<IAnnotation4Base> edited = model->StartEditingLabel(index, PointF(10, 20));
        EXPECT_EQ(engine->lastLabelY, 20) << c.code;
        EXPECT_EQ(bool(edited), c.editable) << c.code;
        EXPECT_EQ(index, c.editable ? 0 : -1) << c.code;
    }
}

TEST_F(Annotation3DLabelRoundTripTest, TheDefaultLabelIsLabelInTimesNewRoman20AboveTheAnchor)
{
    CComPtr<CoAnnotation3D> model = Drawn(LabelledModel(""));
    model->AddLabel(PointF(400, 500));
    ASSERT_EQ(model->GetLabelCount(), 1);
    CFakeLabelNode* node = static_cast<CFakeLabelNode*>(model->GetLabel(0));
    EXPECT_EQ(node->ax, 400);
    EXPECT_EQ(node->ay, 500);
    ASSERT_TRUE(model->IsTextAnnotationLabel(0));
    CComPtr<IAnnotation4Base> text = dynamic_cast<CLabel*>(node->GetRenderer())->GetContent();
    TiXmlPrinter printer;
    Saved(text, XSAVE_NORMAL)->Accept(&printer);
    EXPECT_NE(std::string(printer.CStr()).find(">Label<"), std::string::npos) << printer.CStr();
    // 150 above the anchor, then kept on the page for the text's size.
    PointF centre(400, 350);
    // The size of the text depends on the fonts at hand, so the expected centre is computed with
    // AdjustLabelCenter instead of being written as fixed numbers.
    CoAnnotation3D::AdjustLabelCenter(text, centre);
    EXPECT_EQ(node->cx, centre.X);
    EXPECT_EQ(node->cy, centre.Y);

    CFontInfoProp font(PROPERTYID(28));
    // The font is asked of the model but answered for the selected label, so the fake engine needs
    // a selection before the query.
    pool.last->selected = 0;
    ASSERT_EQ(model->GetProperty(&font), S_OK);
    EXPECT_EQ(font.m_value.m_strFace, CAtlString(L"Times New Roman"));
    EXPECT_EQ(font.m_value.m_fSize, 20.0f);
}

TEST_F(Annotation3DLabelRoundTripTest, AddingObjectsAsLabelsSkipsModels)
{
    CComPtr<CoAnnotation3D> model = Drawn(LabelledModel(""));
    CComPtr<IAnnotation4Base> text = Content(&folder, 1);
    CComPtr<CoAnnotation3D> other;
    other.Attach(new CoAnnotation3D(&folder));
    CAnnotationArray objects;
    objects.Add(text);
    objects.Add(CComPtr<IAnnotation4Base>(other.p));
    // Two objects go in and one label comes out: the plain content is taken, while the other
    // CoAnnotation3D is passed over without an error.
    model->AddLabels(objects, PointF(300, 300));
    ASSERT_EQ(model->GetLabelCount(), 1);
    EXPECT_EQ(dynamic_cast<CLabel*>(model->GetLabel(0)->GetRenderer())->GetContent(), text);
}

} // namespace
