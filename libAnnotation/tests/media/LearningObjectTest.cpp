#include <gtest/gtest.h>

#include "AnnotationLearningObject.h"
#include "MediaFileReference.h"
#include "MediaObjectTestSupport.h"
#include "annotationhelper.h"

namespace {

const PROPERTYID kFileToken = 37;
const PROPERTYID kFilePath = 38;

typedef std::vector<std::pair<std::string, std::string>> Attributes;

CoAnnotationLearningObject* AsLearningObject(IAnnotation4Base* object)
{
    return dynamic_cast<CoAnnotationLearningObject*>(object);
}

std::string LearningObjectElement(Attributes more)
{
    Attributes attributes = {{"x", "50"}, {"y", "60"}, {"width", "100"}, {"height", "100"}};
    attributes.insert(attributes.end(), more.begin(), more.end());
    return ElementText("learningobject", attributes);
}

// Hands out a learning-object picture and records the activation icon.
class CTileResources : public CRecordingResource
{
public:
    CTileResources()
    {
        QPixmap pixels(16, 16);
        pixels.fill(Qt::blue);
        picture.reset(new SDImage(pixels));
    }
    boost::shared_ptr<SDImage> GetLearningObjectImage() override { return picture; }
    void DrawActivationIcon(boost::shared_ptr<SDGraphicsContext>, RectF rect) override { activation.push_back(rect); }

    boost::shared_ptr<SDImage> picture;
    std::vector<RectF> activation;
};

class LearningObjectTest : public ::testing::Test
{
protected:
    LearningObjectTest()
    {
        EnsureGuiApplication();
        CoAnnotationLearningObject::RegisterWithFactory();
    }

    CTempFilesScope temporary;
    CPictureWorkingFolder folder;
    COutsideFiles outside;
};

TEST_F(LearningObjectTest, AnElementWithoutTitleOrFileLoadsAsUnknownWithoutAFile)
{
    HRESULT hr = E_FAIL;
    CComPtr<IAnnotation4Base> object = Load(LearningObjectElement({}), &folder, false, &hr);
    ASSERT_EQ(hr, S_OK);
    EXPECT_EQ(ToQ(AsLearningObject(object)->GetTitle()), "Unknown");
    for (PROPERTYID id : {kFileToken, kFilePath}) {
        TextProperty(object, id, &hr);
        EXPECT_EQ(hr, E_NOTIMPL) << id;
    }
    for (PROPERTYID id : {PROPID_LINECOLOR, PROPID_FILLCOLOR, PROPID_TRANSPARENCY}) {
        CLongProp value(id);
        EXPECT_EQ(object->GetProperty(&value), E_NOTIMPL) << id;
    }
    EXPECT_EQ(object->GetAnnotationType(), ANNOTATION_LEARNINGOBJECT);
}

TEST_F(LearningObjectTest, TokensOfTheFolderAreTakenInAnyCaseAndOthersRefused)
{
    folder.Put("learningobjects/lesson.zip", "PK package");
    struct Case {
        const char* href;
        const char* token;
    } const cases[] = {
        {"learningobjects/lesson.zip", "learningobjects/lesson.zip"},
        {"LearningObjects/lesson.zip", "LearningObjects/lesson.zip"},
        {"LEARNINGOBJECTS/other.zip", "LEARNINGOBJECTS/other.zip"},
        {"learningobjects/../images/x.png", nullptr},
        {"learningobjects/../../../etc/passwd", nullptr},
        {"learningobjects/a\\b.zip", nullptr},
        {"learningobjects/", nullptr},
    };
    for (const Case& c : cases) {
        HRESULT hr = E_FAIL;
        CComPtr<IAnnotation4Base> object =
            Load(LearningObjectElement({{"title", "Fractions"}, {"xlink:href", c.href}}), &folder, false, &hr);
        ASSERT_EQ(hr, S_OK) << c.href;
        const std::string token = TextProperty(object, kFileToken, &hr);
        EXPECT_EQ(hr, c.token ? S_OK : E_NOTIMPL) << c.href;
        if (c.token) {
            EXPECT_EQ(token, c.token);
        }
    }
    EXPECT_EQ(folder.copies, 0);
    CComPtr<IAnnotation4Base> object =
        Load(LearningObjectElement({{"xlink:href", "learningobjects/lesson.zip"}}), &folder);
    EXPECT_EQ(TextProperty(object, kFilePath), folder.PathOf("learningobjects/lesson.zip").toStdString());
}

TEST_F(LearningObjectTest, TheBuilderCopiesItsFileUnderTheTitleAndPageFilesCannot)
{
    const QString package = outside.Write("package.zip", "PK zipped lesson");
    CComPtr<IAnnotation4Base> built = CAnnotationManipulator::CreateLearningObjectAnnotation(
        &folder, CAtlString(L"../../Fractions & more"), FromQ(package), 5, 6, 120, 90);
    ASSERT_TRUE(built);
    // The title names the copy, but only as a bare file name.
    EXPECT_EQ(folder.hints.back(), "Fractions & more");
    const std::string token = TextProperty(built, kFileToken);
    EXPECT_EQ(token, "learningobjects/Fractions & more.zip");
    EXPECT_EQ(FileBytes(folder.PathOf(QString::fromStdString(token))), QByteArray("PK zipped lesson"));
    EXPECT_EQ(ToQ(AsLearningObject(built)->GetTitle()), "../../Fractions & more");

    // The same element from a page file takes nothing from outside.
    folder.copies = 0;
    HRESULT hr = E_FAIL;
    CComPtr<IAnnotation4Base> fromPage = Load(
        LearningObjectElement({{"title", "x"}, {"xlink:href", package.toStdString()}}), &folder, false, &hr);
    ASSERT_EQ(hr, S_OK);
    TextProperty(fromPage, kFileToken, &hr);
    EXPECT_EQ(hr, E_NOTIMPL);
    EXPECT_EQ(folder.copies, 0);
}

TEST_F(LearningObjectTest, WithoutAWorkingFolderTheOwnCopyIsEmbeddedAndGoesWithTheObject)
{
    const QByteArray bytes("PK embedded package");
    QString copy;
    {
        CComPtr<IAnnotation4Base> object =
            Load(LearningObjectElement({{"title", "T"}, {"xlink:href", DataReference(bytes)}}), nullptr);
        ASSERT_TRUE(object);
        copy = ToQ(AsLearningObject(object)->GetPathToTempFile());
        EXPECT_EQ(FileBytes(copy), bytes);
        EXPECT_TRUE(QFileInfo(copy).fileName().startsWith("FSKFileTemp")) << copy.toStdString();
        // The decoded scratch file went; only the own copy is left.
        EXPECT_EQ(temporary.Files(), QStringList(QFileInfo(copy).fileName()));
        std::unique_ptr<TiXmlDocument> saved = Saved(object, XSAVE_NORMAL);
        EXPECT_EQ(Attribute(saved->RootElement(), "xlink:href"), DataReference(bytes));
    }
    EXPECT_FALSE(QFileInfo::exists(copy));
}

TEST_F(LearningObjectTest, ItIsWrittenOnlyInTheFormsThatKeepLearningObjects)
{
    folder.Put("learningobjects/lesson.zip", "PK");
    CComPtr<IAnnotation4Base> object = Load(
        LearningObjectElement({{"title", "Brüche"}, {"xlink:href", "learningobjects/lesson.zip"}}), &folder);
    ASSERT_TRUE(object);
    for (XSAVE mode : {XSAVE_LEGACY_9, XSAVE_LEGACY_8, XSAVE_SVGEXPORT}) {
        CComPtr<IORVELXMLWriter> writer;
        IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
        EXPECT_EQ(object->SaveToXML(mode, writer, 0), S_OK) << mode;
        EXPECT_TRUE(writer->get_output().IsEmpty()) << mode;
    }
    for (XSAVE mode : {XSAVE_NORMAL, XSAVE_GALLERY, XSAVE_RECOVERY}) {
        std::unique_ptr<TiXmlDocument> saved = Saved(object, mode);
        const TiXmlElement* element = saved->RootElement();
        ASSERT_TRUE(element) << mode;
        EXPECT_EQ(std::string(element->Value()), "learningobject");
        EXPECT_EQ(Attribute(element, "title"), "Brüche");
        EXPECT_EQ(Attribute(element, "xlink:href"), "learningobjects/lesson.zip");
        EXPECT_EQ(Attribute(element, "width"), "100.00");
        TiXmlPrinter printer;
        saved->Accept(&printer);
        CComPtr<IAnnotation4Base> again = Load(printer.CStr(), &folder);
        ASSERT_TRUE(again);
        EXPECT_EQ(ToQ(AsLearningObject(again)->GetTitle()), QString::fromUtf8("Brüche"));
        EXPECT_EQ(TextProperty(again, kFileToken), "learningobjects/lesson.zip");
    }
}

TEST_F(LearningObjectTest, MissingOrEmptyPositionsStopTheLoad)
{
    struct Case {
        Attributes attributes;
        HRESULT result;
    } const cases[] = {
        {{{"x", "1"}, {"y", "1"}, {"height", "1"}}, E_INVALIDARG},
        {{{"x", ""}, {"y", "1"}, {"width", "1"}, {"height", "1"}}, E_FAIL},
    };
    for (const Case& c : cases) {
        CoAnnotationLearningObject object(&folder);
        TiXmlDocument document;
        document.Parse(ElementText("learningobject", c.attributes).c_str());
        EXPECT_EQ(object.LoadFromXML(document.RootElement()), c.result);
    }
}

TEST_F(LearningObjectTest, TheBodyIsHitInsideTheBoundsOnly)
{
    CoAnnotationLearningObject object(nullptr);
    object.put_RawPosition(10, 20, 110, 70, false);
    struct Case {
        PointF point;
        bool hit;
    } const cases[] = {
        {PointF(10, 20), true},   {PointF(109.9f, 69.9f), true}, {PointF(110, 40), false},
        {PointF(50, 70), false},  {PointF(9.9f, 40), false},     {PointF(50, 19.9f), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(object.HitTestBody(c.point, 1.0f, 0).Bits(), c.hit ? HITTEST_BODY : HITTEST_NOTHING)
            << c.point.X << "," << c.point.Y;
    RectF selection(10, 20, 100, 50);
    object.AdjustBoundingRectToSelectionRect(selection, 3.0f);
    EXPECT_EQ(RectText(selection), "(5,15,110,60)");
    object.AdjustSelectionRectToBoundingRect(selection, 3.0f);
    EXPECT_EQ(RectText(selection), "(10,20,100,50)");
}

TEST_F(LearningObjectTest, TheTileLaysOutItsIconLabelAndTitle)
{
    boost::shared_ptr<CTileResources> resources(new CTileResources());
    pAnnotationResource_G = resources;
    struct Case {
        const char* title;
        bool wide;
    } const cases[] = {{"Hi", false},
                       {"A title far too long to fit in the label band of such a small tile", true}};
    for (const Case& c : cases) {
        CComPtr<IAnnotation4Base> object = Load(LearningObjectElement({{"title", c.title}}), nullptr);
        ASSERT_TRUE(object);
        MediaCanvas canvas;
        EXPECT_EQ(object->DrawAnnotation(canvas.context, RectF(0, 0, 400, 400), false, 1.0f), S_OK);

        const std::vector<DrawCall> fills = canvas.Rec().Of("fillrect");
        ASSERT_EQ(fills.size(), 2u) << c.title;
        EXPECT_EQ(RectText(fills[0].rect), "(50,60,100,100)");
        EXPECT_EQ(fills[0].gradientStart, 0x40808080u);
        EXPECT_EQ(fills[0].gradientEnd, 0x40C8C8C8u);
        const RectF band = fills[1].rect;
        EXPECT_EQ(band.X, 60.0f);
        EXPECT_EQ(band.Y, 140.0f);
        EXPECT_EQ(band.Width, 80.0f);
        EXPECT_GE(band.Height, 10.0f);
        const std::vector<DrawCall> border = canvas.Rec().Of("rect");
        ASSERT_EQ(border.size(), 1u);
        EXPECT_EQ(border[0].color, 0x80000000u);
        EXPECT_EQ(border[0].width, 2.0f);

        const std::vector<MediaDrawCall> icons = canvas.Rec().Media("image");
        ASSERT_EQ(icons.size(), 1u);
        EXPECT_EQ(RectText(icons[0].rect), "(70,70,60,60)");
        const std::vector<MediaDrawCall> texts = canvas.Rec().Media("text");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, c.title);
        if (c.wide) {
            EXPECT_EQ(texts[0].rect.X, band.X + 1.0f);
            EXPECT_EQ(texts[0].rect.Width, band.Width - 2.0f);
        } else {
            // A short title is centred in the band.
            EXPECT_NEAR(texts[0].rect.X + texts[0].rect.Width * 0.5f, band.X + band.Width * 0.5f, 0.01f);
        }
        EXPECT_EQ(resources->activation.size(), 1u);
        resources->activation.clear();
    }
    pAnnotationResource_G.reset();

    CComPtr<IAnnotation4Base> object = Load(LearningObjectElement({}), nullptr);
    MediaCanvas canvas;
    EXPECT_EQ(object->DrawAnnotation(SDGraphicsContextPtr(), RectF(0, 0, 400, 400), false, 1.0f), E_INVALIDARG);
    EXPECT_EQ(object->DrawAnnotation(canvas.context, RectF(300, 300, 50, 50), false, 1.0f), S_OK);
    EXPECT_TRUE(canvas.Rec().calls.empty());
}

// ---------------------------------------------------------------------------
// The reference rules shared with pictures

TEST(MediaFileReference, FolderTokensAndBareNames)
{
    CMediaFileReference reference(nullptr, L"learningobjects", CMediaFileReference::OwnCopyMaker());
    struct Case {
        const wchar_t* text;
        bool token;
    } const cases[] = {
        {L"learningobjects/a.zip", true}, {L"LearningObjects/a b.zip", true}, {L"learningobjects/a..b.zip", true},
        {L"learningobjects/..", false},   {L"learningobjects/.", false},      {L"learningobjects/a/b.zip", false},
        {L"learningobjects\\a.zip", false}, {L"learningobjectsX/a.zip", false}, {L"learningobject/a.zip", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reference.IsFolderToken(c.text), c.token) << ToQ(c.text).toStdString();

    struct Name {
        const wchar_t* hint;
        const wchar_t* name;
    } const names[] = {{L"Fractions", L"Fractions"}, {L"../../etc/cron.d/job", L"job"},
                       {L"..\\..\\evil", L"evil"},   {L"a/..", L""},
                       {L"/", L""},                 {L"", L""}};
    for (const Name& n : names)
        EXPECT_EQ(ToQ(CMediaFileReference::BareFileName(n.hint)), ToQ(n.name)) << ToQ(n.hint).toStdString();
}

} // namespace
