#include <gtest/gtest.h>

#include <QPixmap>

#include "Annotation3D.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"
#include "MediaObjectTestSupport.h"
#include "Object3DFakes.h"

using namespace mediafakes;

namespace {

const char kTurnedModel[] =
    "<g><object3d><collada object_transformation3d=\"rotate(2,0,0,0,2,0,0,0,2)\" "
    "xlink:href=\"collada/t/m.dae\"/></object3d>"
    "<image xlink:href=\"images/snap.png\" x=\"10\" y=\"20\" width=\"300\" height=\"200\"/>"
    "<labels><label anchor_x=\"1\" anchor_y=\"1\" center_x=\"100\" center_y=\"100\"/></labels></g>";

// A working folder whose staging area lies inside it.
class CStagingWorkingFolder : public CPictureWorkingFolder
{
public:
    CAtlString GetStagingAreaPath() const override { return FromQ(Root() + "/staging"); }
};

// A working folder whose thumbnails are of another colour than its pictures,
// so that a drawing shows which of the two it was given.
class CBlueThumbnailFolder : public CStagingWorkingFolder
{
public:
    boost::shared_ptr<SDImage> GetThumbnail(const CAtlString& token) override
    {
        if (!GetImage(token))
            return boost::shared_ptr<SDImage>();
        QPixmap blue(8, 8);
        blue.fill(Qt::blue);
        return boost::shared_ptr<SDImage>(new SDImage(blue));
    }
};

class Annotation3DDrawingTest : public ::testing::Test
{
protected:
    Annotation3DDrawingTest()
    {
        EnsureGuiApplication();
        AttachObject3DFactoryToAnnotation3D(&pool);
    }
    ~Annotation3DDrawingTest() override { AttachObject3DFactoryToAnnotation3D(nullptr); }

    HRESULT Draw(CoAnnotation3D* model) { return model->DrawAnnotation3D(SDGraphicsContextPtr(), RectF(), 1.0f); }

    // Read, and drawn once the engine has finished the deferred object.
    CComPtr<CoAnnotation3D> Drawn(const std::string& text)
    {
        CComPtr<CoAnnotation3D> model = LoadModel3D(&folder, text);
        if (pool.last)
            pool.last->loaded = true;
        EXPECT_EQ(Draw(model), S_OK);
        return model;
    }

    CStagingWorkingFolder folder;
    CFakeObject3DPool pool;
    CFakeGPURenderContext context;
};

TEST_F(Annotation3DDrawingTest, TheReadObjectStaysUntilTheEngineGivesAUsableFullModel)
{
    struct Case { bool refuse; bool invalid; };
    for (const Case& c : {Case{true, false}, Case{false, true}}) {
        pool.refuse = pool.invalid = false;
        CComPtr<CoAnnotation3D> model = LoadModel3D(&folder, kTurnedModel);
        CFakeObject3D* deferred = pool.last;
        ASSERT_TRUE(deferred);
        // Until the engine has the deferred object it is only rendered.
        EXPECT_EQ(Draw(model), E_FAIL);
        EXPECT_EQ(context.rendered.back(), deferred);
        deferred->loaded = true;
        pool.refuse = c.refuse;
        pool.invalid = c.invalid;
        EXPECT_EQ(Draw(model), E_FAIL) << c.refuse;
        EXPECT_EQ(model->GetObject3D().get(), deferred) << c.refuse;
        EXPECT_FALSE(model->LabelText().IsEmpty()) << c.refuse;
        std::unique_ptr<TiXmlDocument> saved = Saved(model, XSAVE_NORMAL);
        const TiXmlElement* collada =
            saved->RootElement()->FirstChildElement("object3d")->FirstChildElement("collada");
        EXPECT_EQ(Attribute(collada, "object_transformation3d").substr(0, 16), "rotate(2.000000,") << c.refuse;
        EXPECT_EQ(ToQ(model->SnapshotToken()).toStdString(), "images/snap.png");
    }
}

TEST_F(Annotation3DDrawingTest, TheFullModelTakesTheTurnAndTheLabelsOfTheReadOne)
{
    CComPtr<CoAnnotation3D> model = Drawn(kTurnedModel);
    ASSERT_EQ(pool.requests.size(), 2u);
    CFakeObject3D* full = pool.last;
    EXPECT_EQ(model->GetObject3D().get(), full);
    EXPECT_EQ(full->matrix[0], 2);
    EXPECT_EQ(full->matrix[8], 2);
    EXPECT_EQ(context.rendered.back(), full);
    // The label element has no content, so no label is made, but the raw
    // text is spent on the engine.
    EXPECT_TRUE(model->LabelText().IsEmpty());
    EXPECT_EQ(model->GetLabelCount(), 0);
    // The rectangle read from the file survives the engine's first bounds.
    RectF rect;
    model->get_RawPosition(&rect);
    EXPECT_EQ(rect.X, 10);
    EXPECT_EQ(rect.Width, 300);
}

TEST_F(Annotation3DDrawingTest, ABlockedContextDrawsNothing)
{
    context.blocked = true;
    CComPtr<CoAnnotation3D> model = LoadModel3D(&folder, kTurnedModel);
    pool.last->loaded = true;
    EXPECT_EQ(Draw(model), E_FAIL);
    EXPECT_TRUE(context.rendered.empty());
    EXPECT_EQ(pool.requests.size(), 1u);
}

// A snapshot that cannot be written keeps the token of the file the working
// folder has; one that can be written replaces it with a file that exists.
TEST_F(Annotation3DDrawingTest, ASnapshotThatCannotBeWrittenKeepsThePreviousOne)
{
    struct Case { bool writable; bool keeps; };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        CComPtr<CoAnnotation3D> model = Drawn(kTurnedModel);
        QPixmap pixels(4, 3);
        pixels.fill(Qt::red);
        context.snapshot.reset(c.writable ? new SDImage(pixels) : new SDImage());
        CStringProp turn(PROPERTYID(167), L"0,1,0,1,0,0,0,0,1");
        ASSERT_EQ(model->PutProperty(turn), S_OK);
        EXPECT_EQ(Draw(model), S_OK);
        // The written document must outlive the element read from it.
        std::unique_ptr<TiXmlDocument> saved = Saved(model, XSAVE_NORMAL);
        const TiXmlElement* image = saved->RootElement()->FirstChildElement("image");
        const std::string token = Attribute(image, "xlink:href");
        EXPECT_EQ(token == "images/snap.png", c.keeps) << token;
        if (!c.keeps) {
            EXPECT_TRUE(QFileInfo::exists(folder.PathOf(QString::fromStdString(token)))) << token;
        }
    }
}

// Without an engine to draw the model, the stored snapshot stands for it: the
// full picture on the page, the working folder's thumbnail in thumbnails.
TEST_F(Annotation3DDrawingTest, TheStoredSnapshotDrawsThePictureOnThePageAndTheThumbnailInThumbnails)
{
    AttachObject3DFactoryToAnnotation3D(nullptr);
    CBlueThumbnailFolder thumbnails;
    thumbnails.Put("images/snap.png", PictureBytes(30, 20, qRgb(255, 0, 0)));
    CComPtr<CoAnnotation3D> model = LoadModel3D(&thumbnails, kTurnedModel);
    for (bool thumbnail : {false, true}) {
        boost::shared_ptr<SDBitmap> bitmap(new SDBitmap(400, 300));
        boost::shared_ptr<SDImage> image = bitmap;
        SDGraphicsContextPtr gc = SDGraphicsContext::FromImage(image);
        EXPECT_EQ(model->DrawAnnotation(gc, RectF(), thumbnail, 1.0f), S_OK) << thumbnail;
        // The middle of the object's rectangle (10, 20, 300 by 200).
        Color colour;
        bitmap->GetPixel(160, 120, &colour);
        EXPECT_EQ(colour.GetValue(), thumbnail ? 0xFF0000FFu : 0xFFFF0000u) << thumbnail;
    }
}

TEST_F(Annotation3DDrawingTest, ATurnIsTakenOnlyAsNineValuesOnAnEngineObject)
{
    CComPtr<CoAnnotation3D> model = Drawn(kTurnedModel);
    CFakeObject3D* full = pool.last;
    struct Case { const wchar_t* value; HRESULT result; float first; };
    for (const Case& c : {Case{L"1,2", E_FAIL, 2}, Case{L"x", E_FAIL, 2}, Case{L"5,0,0,0,5,0,0,0,5", S_OK, 5}}) {
        CStringProp turn(PROPERTYID(167), c.value);
        EXPECT_EQ(model->PutProperty(turn), c.result);
        EXPECT_EQ(full->matrix[0], c.first);
    }
    CComPtr<CoAnnotation3D> fresh;
    fresh.Attach(new CoAnnotation3D(&folder));
    EXPECT_EQ(fresh->PutProperty(CStringProp(PROPERTYID(167), L"5,0,0,0,5,0,0,0,5")), E_FAIL);
}

} // namespace
