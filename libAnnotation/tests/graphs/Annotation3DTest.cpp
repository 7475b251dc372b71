/*
 * Checks how CoAnnotation3D reads its XML group, writes it back and answers input, hit tests and
 * properties. The fixture starts without an engine: a test that needs one attaches the pool before
 * loading, because the engine object is made during the load, and the destructor detaches it
 * again. Loaded parses a text and returns the model with its result code. With the pool attached,
 * pool.last then shows what reached the engine and lets a test set what the engine answers;
 * without it, tests look at the model's tokens and the saved document.
 */
#include <gtest/gtest.h>

#include <tinyxml.h>

#include "Annotation3D.h"
#include "MediaObjectTestSupport.h"
#include "Object3DFakes.h"

using namespace mediafakes;

namespace {

// The dot in the folder name a.b shows that the object token is a whole path part. The replaces
// value matches the image's xml:id, so the two have to come back equal, and extra is an attribute
// the reader does not know.
const char kModelGroup[] =
    "<g class=\"group\"><object3d><collada replaces=\"ab\" "
    "object_transformation3d=\"rotate(1,2,3,4,5,6,7,8,9)\" xlink:href=\"collada/a.b/model.dae\"/></object3d>"
    "<image xml:id=\"ab\" xlink:href=\"images/snap.png\" x=\"10\" y=\"20\" width=\"300\" height=\"200\"/>"
    "<labels><label anchor_x=\"1.00\" extra=\"kept\"><text/></label></labels></g>";

class Annotation3DTest : public ::testing::Test
{
protected:
    Annotation3DTest() { EnsureGuiApplication(); }
    ~Annotation3DTest() override { AttachObject3DFactoryToAnnotation3D(nullptr); }

    CComPtr<CoAnnotation3D> Loaded(const std::string& text, HRESULT* result = nullptr)
    {
        // The document ends with this method, so whatever a test later saves must come from what
        // the model kept for itself.
        TiXmlDocument document;
        document.Parse(text.c_str());
        CComPtr<CoAnnotation3D> model;
        model.Attach(new CoAnnotation3D(&folder));
        // The model is returned even when loading fails, so a test can see what a refused load
        // left behind.
        const HRESULT hr = model->LoadFromXML(document.RootElement());
        if (result)
            *result = hr;
        return model;
    }

    static std::string Text(const TiXmlDocument& document)
    {
        TiXmlPrinter printer;
        document.Accept(&printer);
        return printer.CStr();
    }

    CPictureWorkingFolder folder;
    CFakeObject3DPool pool;
};

TEST_F(Annotation3DTest, WithoutAnEngineTheElementIsKeptAndWrittenBack)
{
    HRESULT hr = E_FAIL;
    CComPtr<CoAnnotation3D> model = Loaded(kModelGroup, &hr);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(ToQ(model->ModelToken()).toStdString(), "collada/a.b/model.dae");
    EXPECT_EQ(ToQ(model->ObjectToken()).toStdString(), "a.b");
    std::unique_ptr<TiXmlDocument> saved = Saved(model, XSAVE_NORMAL, &hr);
    ASSERT_EQ(hr, S_OK);
    const TiXmlElement* collada = saved->RootElement()->FirstChildElement("object3d")->FirstChildElement("collada");
    EXPECT_EQ(Attribute(collada, "replaces"), "ab");
    // The numbers are formatted anew, with six decimals here and two for the width, so a text
    // comparison with the input would fail. The labels differ: they are kept as read.
    EXPECT_EQ(Attribute(collada, "object_transformation3d"),
              "rotate(1.000000,2.000000,3.000000,4.000000,5.000000,6.000000,7.000000,8.000000,9.000000)");
    const TiXmlElement* image = saved->RootElement()->FirstChildElement("image");
    EXPECT_EQ(Attribute(image, "xml:id"), "ab");
    EXPECT_EQ(Attribute(image, "xlink:href"), "images/snap.png");
    EXPECT_EQ(Attribute(image, "width"), "300.00");
    // The labels come back as they were read, attributes unknown here included.
    const TiXmlElement* label = image->NextSiblingElement("labels")->FirstChildElement("label");
    EXPECT_EQ(Attribute(label, "extra"), "kept");
}

TEST_F(Annotation3DTest, AFreshObjectSavesNothingAndDrawsNothingIn3D)
{
    CComPtr<CoAnnotation3D> model;
    model.Attach(new CoAnnotation3D(&folder));
    // The code starts as the opposite of the expected one, so a call that never sets it cannot
    // pass.
    HRESULT hr = S_OK;
    Saved(model, XSAVE_NORMAL, &hr);
    EXPECT_EQ(hr, E_FAIL);
    EXPECT_EQ(model->DrawAnnotation3D(SDGraphicsContextPtr(), RectF(0, 0, 1, 1), 1.0f), E_FAIL);
    CAtlString text;
    EXPECT_TRUE(model->HitTestAnnotationAgainstPoint(PointF(1, 1), 1.0f, ~0ULL, text).IsNothing());
}

TEST_F(Annotation3DTest, TokensThatLeaveTheWorkingFolderAreRefused)
{
    // The fourth path would still end inside the folder, as m.dae, yet it is refused: a parent
    // step is not allowed even when it does no harm. The last literal is split because d, a and e
    // are hexadecimal digits and would otherwise be read as part of the escape.
    for (const char* href : {"/etc/passwd", "collada/../../x.dae", "collada\\a\\m.dae", "collada/a/../../m.dae",
                             "collada/a/m.\x15\x15" "dae"}) {
        HRESULT hr = S_OK;
        std::string text = std::string("<g><object3d><collada xlink:href=\"") + href + "\"/></object3d></g>";
        CComPtr<CoAnnotation3D> model = Loaded(text, &hr);
        EXPECT_EQ(hr, E_INVALIDARG) << href;
        EXPECT_TRUE(model->ModelToken().IsEmpty()) << href;
    }
    // For the picture only the token is checked: it stays empty, so the path is never used as a
    // snapshot.
    CComPtr<CoAnnotation3D> model = Loaded(
        "<g><image xlink:href=\"../outside.png\" x=\"0\" y=\"0\" width=\"1\" height=\"1\"/></g>");
    EXPECT_TRUE(model->SnapshotToken().IsEmpty());
}

TEST_F(Annotation3DTest, TheTransformationIsReadOnlyWhenWellFormed)
{
    AttachObject3DFactoryToAnnotation3D(&pool);
    // Nine values are needed. With ten, the first nine are taken, so matrix[8] is 3 and the 7 is
    // ignored. With three or four, nothing is taken: the 5 does not reach matrix[0], the diagonal
    // stays 1 and the load still succeeds.
    struct Case { const char* value; float first; float last; };
    for (const Case& c : {Case{"rotate(1,0,0,0,1,0,0,0,1)", 1, 1}, Case{"rotate(2,0,0,0,1,0,0,0,3,7)", 2, 3},
                          Case{"rotate(5,0,0", 1, 1}, Case{"rotate(5,0,0,0)", 1, 1}}) {
        std::string text = std::string("<g><object3d><collada object_transformation3d=\"") + c.value +
                           "\" xlink:href=\"collada/t/m.dae\"/></object3d></g>";
        HRESULT hr = E_FAIL;
        CComPtr<CoAnnotation3D> model = Loaded(text, &hr);
        ASSERT_EQ(hr, S_OK) << c.value;
        ASSERT_TRUE(pool.last);
        EXPECT_EQ(pool.last->matrix[0], c.first) << c.value;
        EXPECT_EQ(pool.last->matrix[8], c.last) << c.value;
    }
}

TEST_F(Annotation3DTest, AModelTheEngineRefusesFailsTheLoad)
{
    AttachObject3DFactoryToAnnotation3D(&pool);
    // Set before the load, since that is when the engine is asked. A refused model fails the whole
    // load, unlike an incomplete transformation, which is merely ignored.
    pool.refuse = true;
    HRESULT hr = S_OK;
    Loaded("<g><object3d><collada xlink:href=\"collada/t/m.dae\"/></object3d></g>", &hr);
    EXPECT_EQ(hr, E_FAIL);
}

TEST_F(Annotation3DTest, AnImportWhoseFilesCannotBeRegisteredAnswersTheFailure)
{
    AttachObject3DFactoryToAnnotation3D(&pool);
    pool.folders = {CAtlString(L"")};
    pool.files = {CAtlString(L"m.dae")};
    CComPtr<CoAnnotation3D> model;
    model.Attach(new CoAnnotation3D(&folder));
    CStringProp import(PROPERTYID(159), FromQ(folder.Root() + "/source.dae"));
    // Without a model path the folder system is made under the GUID; the
    // stub working folder refuses to register, and the failure is answered.
    EXPECT_EQ(model->PutProperty(import), E_NOTIMPL);
    // The failure does not take the new token back; the model keeps it after the import has
    // failed.
    EXPECT_FALSE(model->ObjectToken().IsEmpty());
}

TEST_F(Annotation3DTest, ClicksToggleTheRingButMovesAndScalesDoNot)
{
    AttachObject3DFactoryToAnnotation3D(&pool);
    CComPtr<CoAnnotation3D> model = Loaded(
        "<g><object3d><collada xlink:href=\"collada/t/m.dae\"/></object3d>"
        "<image x=\"0\" y=\"0\" width=\"200\" height=\"200\"/></g>");
    bool redraw = false;
    model->On2DInput(IAnnotation3D::InputDown, PointF(5, 5), redraw);
    model->On2DInput(IAnnotation3D::InputUp, PointF(5, 5), redraw);
    EXPECT_TRUE(redraw);
    EXPECT_TRUE(model->IsRingShown());
    model->On2DInput(IAnnotation3D::InputDown, PointF(5, 5), redraw);
    // The object moves by 3 between press and release, as in a drag, so the release must not count
    // as a click and the ring stays shown.
    model->OffsetBoundingRect(3, 3);
    model->On2DInput(IAnnotation3D::InputUp, PointF(8, 8), redraw);
    EXPECT_TRUE(model->IsRingShown());
    CComPtr<IAnnotation4Base> none;
    // Press and release are at the same point again, which alone would hide the ring. The scaling
    // begun before them is what stops the toggle.
    model->OnScaleHandleBegin(PointF(0, 0), 1, none);
    model->On2DInput(IAnnotation3D::InputDown, PointF(5, 5), redraw);
    model->On2DInput(IAnnotation3D::InputUp, PointF(5, 5), redraw);
    EXPECT_TRUE(model->IsRingShown());
}

// A click on a model that launches a link or a sound from its whole area
// answers the link or the sound, with its text, also where the model's own
// geometry is asked (flag 0x800000000).
TEST_F(Annotation3DTest, AModelThatLaunchesALinkOrASoundAnswersIt)
{
    AttachObject3DFactoryToAnnotation3D(&pool);
    folder.Put("sounds/bell.mp3", "ID3");
    const struct {
        const char* what;
        bool link;
        unsigned long long flags;
    } cases[] = {{"link", true, 0x2}, {"link, geometry asked", true, 0x2 | 0x800000000ULL},
                 {"sound", false, 0x2}, {"sound, geometry asked", false, 0x2 | 0x800000000ULL}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CComPtr<CoAnnotation3D> model = Loaded(
            "<g><object3d><collada xlink:href=\"collada/t/m.dae\"/></object3d>"
            "<image x=\"0\" y=\"0\" width=\"300\" height=\"200\"/></g>");
        ASSERT_TRUE(pool.last);
        pool.last->loaded = true;
        // The fake reports a hit on the geometry itself, so the link or sound has to win over the
        // engine's answer. The point asked, (150, 100), is the middle of the 300 by 200 rectangle.
        pool.last->modelHit = 2;
        if (c.link) {
            model->PutProperty(CStringProp(PROPID_LINK, L"http://example.org"));
            model->PutProperty(CLongProp(PROPID_LINKLAUNCH, 1));
        } else {
            model->PutProperty(CStringProp(PROPID_SOUND, L"sounds/bell.mp3"));
            model->PutProperty(CLongProp(PROPID_SOUNDLAUNCH, 1));
        }
        CAtlString text;
        const HITTEST hit = model->HitTestAnnotationAgainstPoint(PointF(150, 100), 1.0f, c.flags, text);
        // A link is answered as 0x80 with its address unchanged, a sound as 0x100 with the full
        // path of the file in the working folder, not the stored relative one.
        EXPECT_EQ(hit.low, c.link ? 0x80u : 0x100u);
        EXPECT_EQ(QString(text).toStdString(),
                  c.link ? std::string("http://example.org") : folder.PathOf("sounds/bell.mp3").toStdString());
    }
}

TEST_F(Annotation3DTest, SmallObjectsGetTheSmallHandles)
{
    AttachObject3DFactoryToAnnotation3D(&pool);
    // At scale 1 a square of 20 gets radius 5 and a third handle 12 wide, one of 200 gets 12 and
    // 34. The switch lies somewhere between; these cases do not fix where.
    struct Case { float size; bool small; float radius; };
    for (const Case& c : {Case{20, true, 5}, Case{200, false, 12}}) {
        CComPtr<CoAnnotation3D> model;
        model.Attach(new CoAnnotation3D(&folder));
        model->put_RawPosition(0, 0, c.size, c.size, true);
        RectF handles[3];
        PointF centre;
        float radius = 0;
        ASSERT_TRUE(model->MakeRotationHandles(handles, centre, radius, 1.0f));
        EXPECT_EQ(model->IsSmallHandles(), c.small) << c.size;
        EXPECT_EQ(radius, c.radius) << c.size;
        EXPECT_EQ(handles[2].Width, c.small ? 12 : 34) << c.size;
    }
}

TEST_F(Annotation3DTest, GestureTurnsAreDegreesOutsideAndRadiansToTheEngine)
{
    AttachObject3DFactoryToAnnotation3D(&pool);
    CComPtr<CoAnnotation3D> model =
        Loaded("<g><object3d><collada xlink:href=\"collada/t/m.dae\"/></object3d></g>");
    // 90 degrees must reach the engine as half of pi, about 1.5708. The way back is compared more
    // loosely, as the value has been converted twice.
    model->put_GestureZAxisRotation(90);
    EXPECT_NEAR(pool.last->axisAngle, 3.141592653589793 / 2, 1e-6);
    EXPECT_NEAR(model->get_GestureZAxisRotation(), 90, 1e-4);
}

TEST_F(Annotation3DTest, PropertyTokensAnswerNotImplementedWhenEmpty)
{
    CComPtr<CoAnnotation3D> model;
    model.Attach(new CoAnnotation3D(&folder));
    // An empty token is answered with a failure code, not with success and an empty text, so
    // callers can tell that there is nothing to read.
    for (int id : {37, 160}) {
        HRESULT hr = S_OK;
        TextProperty(model, PROPERTYID(id), &hr);
        EXPECT_EQ(hr, E_NOTIMPL) << id;
    }
}

} // namespace
