/*
 * Loads, saves and draws CoAnnotationDownloadImage, the placeholder that shows a spinner or
 * picture above a progress bar. Most tests build an element's text, load it through Made or
 * LoadFromXML, and look at the saved element or at the calls a BrowserCanvas recorded. Pictures
 * are files in the fixture's working folder, which outlives the objects made in a test. Progress
 * takes another way: CAnnotationManipulator stores it for an object between
 * InitializeDownloadProperties and ClearDownloadProperties, and the placeholder reads it when it
 * draws.
 */
#include <gtest/gtest.h>

#include "AnnotationDownloadImage.h"
#include "AnnotationKinds.h"
#include "BrowserTestSupport.h"
#include "annotationhelper.h"

namespace {

// The platform's no-preview picture, or none.
class CNoPreviewPicture : public IAnnotationResource
{
public:
    // Empty until a test sets a picture.
    boost::shared_ptr<SDImage> GetNoPreviewAvailableImage() override { return picture; }
    boost::shared_ptr<SDImage> picture;
};

class DownloadImageObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes first because the tests build pixmaps, which Qt allows only once the GUI
        // application exists. The kinds must be registered before Load can turn an element's name
        // into an object.
        EnsureGuiApplication();
        RegisterBuiltInAnnotationKinds();
    }
    // The global resources outlive a test, so a picture set in one would otherwise show up in the
    // next.
    void TearDown() override { pAnnotationResource_G.reset(); }

    // The trusted flag decides whether a plain file path is accepted as the reference; data and
    // folder tokens do not need it.
    CComPtr<IAnnotation4Base> Made(const std::string& href, bool trusted = true, HRESULT* result = nullptr)
    {
        return Load(ElementText("downloadimage", {{"x", "10"}, {"y", "20"}, {"width", "200"}, {"height", "100"},
                                                  {"xlink:href", href}}),
                    &folder, trusted, result);
    }
    static CoAnnotationDownloadImage* Placeholder(IAnnotation4Base* object)
    {
        // Null if the loader made an object of another kind.
        return dynamic_cast<CoAnnotationDownloadImage*>(object);
    }

    CBrowserWorkingFolder folder;
};

TEST_F(DownloadImageObjectTest, APlaceholderWithoutPictureWritesAnEmptyReferenceAndReadsBackTheSame)
{
    CComPtr<IAnnotation4Base> object =
        CAnnotationManipulator::CreateDownloadAnnotation(&folder, 10, 20, 200, 100, CAtlString());
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetAnnotationType(), ANNOTATION_DOWNLOADIMAGE);
    EXPECT_FALSE(Placeholder(object)->HasPicture());
    object->PutProperty(CStringAProp(PROPID_SNAPHINT, CAtlStringA("grid")));
    const std::string text = Str(WriteToString(object, XSAVE(0)));
    std::unique_ptr<TiXmlDocument> saved = Saved(object, XSAVE(0));
    TiXmlElement* element = saved->RootElement();
    ASSERT_NE(element, nullptr) << text;
    EXPECT_STREQ(element->Value(), "downloadimage");
    // The attribute is written even when empty, because the loader refuses an element that has no
    // reference at all.
    EXPECT_EQ(Attribute(element, "xlink:href"), "");
    EXPECT_EQ(Attribute(element, "xmlns:xlink"), "http://www.w3.org/1999/xlink");
    EXPECT_EQ(Attribute(element, "width"), "200.00");
    // The first and the last occurrence are the same one, so the hint is not written a second
    // time.
    EXPECT_EQ(text.find("snaptohint"), text.rfind("snaptohint")) << "the snap hint once: " << text;

    CComPtr<IAnnotation4Base> back = Load(text, &folder);
    ASSERT_TRUE(back);
    EXPECT_FALSE(Placeholder(back)->HasPicture());
}

TEST_F(DownloadImageObjectTest, PicturesComeInAsDataTokensOrBuilderPathsAndGoOutAsTokens)
{
    COutsideFiles outside;
    const QString path = outside.Write("preview.png", PictureBytes(6, 4, qRgb(0, 0, 255)));
    folder.Put("IMAGES/known.png", PictureBytes(6, 4, qRgb(0, 255, 0)));
    struct Case {
        const char* name;
        std::string href;
        bool trusted;
        bool picture;
        // Left empty where no fixed name is expected; then just the images/ prefix and the file
        // behind it are checked.
        std::string saved;
    } cases[] = {
        {"data", DataReference(PictureBytes(6, 4, qRgb(255, 0, 0))), false, true, ""},
        {"token in capitals", "IMAGES/known.png", false, true, "images/known.png"},
        {"builder's path", path.toStdString(), true, true, "images/temp.png"},
        {"page file's path", path.toStdString(), false, false, ""},
        {"token leaving the folder", "images/../../etc/passwd", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HRESULT hr = E_FAIL;
        CComPtr<IAnnotation4Base> object = Made(c.href, c.trusted, &hr);
        // A refused reference is not a load error: the placeholder is made all the same, just
        // without a picture, and saves an empty reference.
        ASSERT_EQ(hr, S_OK);
        EXPECT_EQ(Placeholder(object)->HasPicture(), c.picture);
        std::unique_ptr<TiXmlDocument> saved = Saved(object, XSAVE(0));
        const std::string href = Attribute(saved->RootElement(), "xlink:href");
        if (!c.picture) {
            EXPECT_EQ(href, "");
            continue;
        }
        if (!c.saved.empty()) {
            EXPECT_EQ(href, c.saved);
        }
        // The file of the reference is in the working folder's images.
        EXPECT_EQ(href.compare(0, 7, "images/"), 0) << href;
        // Both spellings of the folder are tried, because the test itself stored a file under
        // IMAGES and a file system may tell the two apart.
        EXPECT_TRUE(QFileInfo::exists(folder.PathOf("images/" + QFileInfo(QString::fromStdString(href)).fileName())) ||
                    QFileInfo::exists(folder.PathOf("IMAGES/" + QFileInfo(QString::fromStdString(href)).fileName())))
            << href;
    }
}

TEST_F(DownloadImageObjectTest, LoadErrorsAreTheReaders)
{
    struct Case {
        const char* name;
        std::string text;
        HRESULT code;
    } cases[] = {
        {"no height", "<downloadimage x=\"1\" y=\"2\" width=\"3\" xlink:href=\"\" />", E_INVALIDARG},
        {"empty x", "<downloadimage x=\"\" y=\"2\" width=\"3\" height=\"4\" xlink:href=\"\" />", E_FAIL},
        {"no reference", "<downloadimage x=\"1\" y=\"2\" width=\"3\" height=\"4\" />", E_FAIL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IAnnotation4Base> object;
        // Attach takes over the reference the new object starts with; a plain assignment would add
        // a second one and leak the object.
        object.Attach(new CoAnnotationDownloadImage(&folder));
        TiXmlDocument document;
        document.Parse(c.text.c_str());
        EXPECT_EQ(object->LoadFromXML(document.RootElement()), c.code);
    }
}

TEST_F(DownloadImageObjectTest, ItOffersNoColoursNoOpacityAndNeverGroups)
{
    CComPtr<IAnnotation4Base> object;
    object.Attach(new CoAnnotationDownloadImage(&folder));
    // Asks for grouping first, so the false below shows that the object overrides the request and
    // not just a default.
    object->PutProperty(CBoolProp(PROPID_GROUPABLE, true));
    CBoolProp groupable(PROPID_GROUPABLE, true);
    EXPECT_EQ(object->GetProperty(&groupable), S_OK);
    EXPECT_FALSE(groupable.m_value);
    for (PROPERTYID id : {PROPID_LINECOLOR, PROPID_FILLCOLOR}) {
        CColorProp colour(id);
        EXPECT_EQ(object->GetProperty(&colour), E_NOTIMPL);
    }
    CLongProp opacity(PROPID_TRANSPARENCY);
    EXPECT_EQ(object->GetProperty(&opacity), E_NOTIMPL);
    // Ids that the placeholder does not refuse still get an answer, so the E_NOTIMPL above is
    // specific to colours and opacity.
    CLongProp id(PROPID_ANNOTATIONID);
    EXPECT_EQ(object->GetProperty(&id), S_OK);
}

TEST_F(DownloadImageObjectTest, ThePageTurnsTheSpinnerWithOneTimerUntilItLetsGo)
{
    CComPtr<IAnnotation4Base> object;
    object.Attach(new CoAnnotationDownloadImage(&folder));
    CoAnnotationDownloadImage* placeholder = Placeholder(object);
    CCountingPage page;
    placeholder->RegisterAppRequest(&page);
    // The second registration must not double anything: one tick still asks for one redraw.
    placeholder->RegisterAppRequest(&page);
    EXPECT_TRUE(placeholder->IsRedrawTimerRunning());
    placeholder->OnTimer();
    EXPECT_EQ(page.ids.size(), 1u);
    EXPECT_TRUE(placeholder->IsRedrawTimerRunning());

    // A page that lets go during its redraw stops the ticking.
    page.leaveDuringRedraw = placeholder;
    placeholder->OnTimer();
    EXPECT_EQ(page.ids.size(), 2u);
    EXPECT_FALSE(placeholder->IsRedrawTimerRunning());

    placeholder->RegisterAppRequest(&page);
    // Stops the timer and forgets the page, so even a late tick reaches nobody.
    object->GoingOutOfScope();
    EXPECT_FALSE(placeholder->IsRedrawTimerRunning());
    placeholder->OnTimer();
    EXPECT_EQ(page.ids.size(), 2u) << "no repaint after it went";
}

TEST_F(DownloadImageObjectTest, TheBarShowsTheProgressOverTheBoxOrThePicture)
{
    CComPtr<IAnnotation4Base> object;
    object.Attach(new CoAnnotationDownloadImage(&folder));
    object->put_RawPosition(0, 0, 200, 100, false);
    CoAnnotationDownloadImage* placeholder = Placeholder(object);
    TiXmlDocument document;
    document.Parse("<downloadimage x=\"0\" y=\"0\" width=\"200\" height=\"100\" xlink:href=\"\" />");
    placeholder->LoadFromXML(document.RootElement());

    {
        // No platform picture: the box, and no progress display.
        BrowserCanvas canvas;
        // With neither a picture nor download properties there is no bar to draw; the gradient box
        // is still painted before the failure is returned.
        EXPECT_EQ(object->DrawAnnotation(canvas.context, RectF(0, 0, 500, 500), false, 1.0f), E_FAIL);
        const auto fills = canvas.Rec().Of("fillrect");
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].gradientStart, 0x40808080u);
        EXPECT_EQ(fills[0].gradientEnd, 0x40C8C8C8u);
    }
    CAnnotationManipulator::InitializeDownloadProperties(object, 881, nullptr, true);
    CNoPreviewPicture* resources = new CNoPreviewPicture();
    // The picture is set before the global pointer takes ownership of the resources; TearDown
    // frees them.
    resources->picture.reset(new SDImage(Solid(10, 10, qRgb(9, 9, 9))));
    pAnnotationResource_G.reset(resources);
    struct Case {
        int progress;
        // The filled part in units of the bar's 150: 150 * 50 / 100 = 75, which leaves a rest from
        // 31 + 75 = 106, again 75 wide.
        float done;
    } cases[] = {{0, 0.0f}, {50, 75.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        CAnnotationManipulator::SetDownloadProgress(object, c.progress);
        ASSERT_EQ(placeholder->GetDownloadProgress(), c.progress);
        BrowserCanvas canvas;
        EXPECT_EQ(object->DrawAnnotation(canvas.context, RectF(0, 0, 500, 500), false, 1.0f), S_OK);
        const auto images = canvas.Rec().Media("image");
        ASSERT_EQ(images.size(), 1u);
        // s = min(160, 60) = 60, left 70, top (100 - 60 - 20) / 2 = 10.
        EXPECT_EQ(RectText(images[0].rect), "(70,10,60,60)");
        // The bar: left 0 + 20 + 10 + 1, top 80, 150 wide, 10 high.
        const auto outlines = canvas.Rec().Of("rect");
        // The bar's outline is the second one; with a picture in place it is the only one.
        ASSERT_EQ(outlines.size(), 2u);
        EXPECT_EQ(RectText(outlines[1].rect), "(31,80,150,10)");
        std::vector<std::string> fills;
        // The start colour picks the bar's parts out of the other fills, and the end colour tells
        // the done part from the rest.
        for (const auto& fill : canvas.Rec().Of("fillrect"))
            if (fill.brush == SDBrushTypeLinearGradient && fill.gradientStart == 0x80808080u)
                fills.push_back(RectText(fill.rect) + (fill.gradientEnd == 0x80ADFF2Fu ? " done" : " rest"));
        std::vector<std::string> expected;
        // At 0 percent the done part is left out altogether instead of being drawn with no width.
        if (c.done > 0)
            expected.push_back(RectText(RectF(31, 80, c.done, 10)) + " done");
        expected.push_back(RectText(RectF(31 + c.done, 80, 150 - c.done, 10)) + " rest");
        EXPECT_EQ(fills, expected);
    }

    BrowserCanvas canvas;
    EXPECT_EQ(object->DrawAnnotation(boost::shared_ptr<SDGraphicsContext>(), RectF(0, 0, 500, 500), false, 1.0f),
              E_INVALIDARG);
    // The repaint area begins at 300 while the box ends at 200 by 100, so the draw succeeds
    // without a single call.
    EXPECT_EQ(object->DrawAnnotation(canvas.context, RectF(300, 300, 50, 50), false, 1.0f), S_OK);
    EXPECT_TRUE(canvas.Rec().calls.empty()) << "outside the repaint area";
    // Ends what InitializeDownloadProperties began: first the count goes down, then the properties
    // are cleared.
    CAnnotationManipulator::DecrementDownloadRefCount(object);
    CAnnotationManipulator::ClearDownloadProperties(object);
}

TEST_F(DownloadImageObjectTest, WithAPictureItDrawsAsAPictureUnderTheBar)
{
    folder.Put("images/known.png", PictureBytes(6, 4, qRgb(0, 255, 0)));
    CComPtr<IAnnotation4Base> object = Made("images/known.png");
    ASSERT_TRUE(object);
    BrowserCanvas canvas;
    EXPECT_EQ(object->DrawAnnotation(canvas.context, RectF(0, 0, 500, 500), false, 1.0f), S_OK);
    // The object covers 10 to 210 across and 20 to 120 down, and the bar starts 20 above its lower
    // edge, at 100, so this point shows the picture itself.
    EXPECT_EQ(canvas.Pixel(100, 40), qRgb(0, 255, 0));
    EXPECT_EQ(canvas.Rec().Of("rect").size(), 1u) << "the bar's outline";
}

TEST_F(DownloadImageObjectTest, TheDocumentsProgressReachesTheDrawnPlaceholder)
{
    CComPtr<IAnnotation4Base> object = Made("");
    CAnnotationManipulator::InitializeDownloadProperties(object, 880, nullptr, true);
    // Set through the object alone and read back from the placeholder, which shows that both use
    // the same stored progress.
    CAnnotationManipulator::SetDownloadProgress(object, 63);
    EXPECT_EQ(Placeholder(object)->GetDownloadProgress(), 63);
    CAnnotationManipulator::DecrementDownloadRefCount(object);
    CAnnotationManipulator::ClearDownloadProperties(object);
}

} // namespace
