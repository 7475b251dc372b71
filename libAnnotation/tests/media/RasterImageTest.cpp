/*
 * Loads raster picture annotations from XML text, then checks what the object answers, draws and
 * writes back. The cases run from reading the image reference, through saving, properties and file
 * copies, to timed animation and pre-scaled drawing. The base fixture supplies a working folder
 * that maps tokens to files, a place for files outside it, and a view of the temporary files left
 * behind. Objects come from the Load helper or are built directly when one method is under test. A
 * picture must be put into the folder before the element naming it is loaded.
 */
#include <gtest/gtest.h>

#include <boost/weak_ptr.hpp>

#include "AnnotationRasterImage.h"
#include "Annotationcollection.h"
#include "MediaObjectTestSupport.h"

namespace {

// These property ids are written as plain numbers, while others below use the library's PROPID
// names. They have to change together with the ids the picture class answers to, or the property
// checks ask for something else.
const PROPERTYID kAnimated = 36;
const PROPERTYID kFileToken = 37;
const PROPERTYID kFilePath = 38;
const PROPERTYID kImageKind = 59;
const PROPERTYID kPixelWidth = 79;
const PROPERTYID kPixelHeight = 80;

// The same two colours as the first and second frame of ThreeFrameGif, so a painted pixel tells
// which frame was drawn.
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);

typedef std::vector<std::pair<std::string, std::string>> Attributes;

// Gives the concrete class behind an interface pointer, or null if the object is of another class.
// No reference is added, so the result is valid only while the caller's own pointer keeps the
// object alive.
CoAnnotationRasterImage* AsPicture(IAnnotation4Base* object)
{
    return dynamic_cast<CoAnnotationRasterImage*>(object);
}

// Builds an image element that covers x 10 to 50 and y 20 to 50, which is why the drawing tests
// probe pixel (25,35). The attributes in more are appended, not merged: passing another x would
// give the element two of them. Tests that need a different place call ElementText themselves.
std::string ImageElement(const std::string& href, Attributes more = Attributes())
{
    Attributes attributes = {{"x", "10"}, {"y", "20"}, {"width", "40"}, {"height", "30"}};
    // An empty reference leaves the attribute out altogether instead of writing an empty one.
    if (!href.empty())
        attributes.emplace_back("xlink:href", href);
    attributes.insert(attributes.end(), more.begin(), more.end());
    return ElementText("image", attributes);
}

class RasterImageTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so this runs before every one. The
    // application object has to exist before any QPixmap is made, and Load can create a picture
    // from an image element only once the class is registered.
    RasterImageTest()
    {
        EnsureGuiApplication();
        CoAnnotationRasterImage::RegisterWithFactory();
    }

    // A picture of the working folder under the token, loaded.
    CComPtr<IAnnotation4Base> Placed(const QString& token, const QByteArray& bytes, Attributes more = Attributes())
    {
        // The file goes in first because loading looks the token up in the folder. The result
        // starts as a failure, so S_OK has to come from the load itself. A failed load is recorded
        // without ending the test, as GoogleTest's ASSERT macros cannot be used in a function that
        // returns a value; callers therefore check the returned pointer.
        folder.Put(token, bytes);
        HRESULT hr = E_FAIL;
        CComPtr<IAnnotation4Base> object = Load(ImageElement(token.toStdString(), more), &folder, false, &hr);
        EXPECT_EQ(hr, S_OK) << token.toStdString();
        return object;
    }

    // Members are destroyed in reverse order, so the temporary file scope outlives the folder and
    // the outside files.
    CTempFilesScope temporary;
    CPictureWorkingFolder folder;
    COutsideFiles outside;
};

// ---------------------------------------------------------------------------
// Reading the reference

TEST_F(RasterImageTest, WorkingFolderTokensAreTakenAsTheyAreAndOthersInTheFolderAreRefused)
{
    // The folder name is matched in any case; the file is looked up as
    // written.
    for (const char* token : {"images/a.png", "Images/a.png", "IMAGES/a.png"})
        folder.Put(token, PictureBytes(4, 3, kRed));
    // The accepted rows differ in the case of the folder name alone. The refused rows hold a
    // parent step, a subfolder, a backslash, or no file name after the folder. Even
    // images/../images/a.png is refused, although it would lead back to a file that exists.
    struct Case {
        const char* href;
        bool loads;
    } const cases[] = {
        {"images/a.png", true},
        {"Images/a.png", true},
        {"IMAGES/a.png", true},
        {"images/../images/a.png", false},
        {"images/../../etc/passwd", false},
        {"images/sub/a.png", false},
        {"images\\a.png", false},
        {"images/..", false},
        {"images/", false},
        {"images", false},
    };
    // The result starts as success, so a refused reference passes only if the load sets a failure
    // code.
    for (const Case& c : cases) {
        HRESULT hr = S_OK;
        CComPtr<IAnnotation4Base> object = Load(ImageElement(c.href), &folder, false, &hr);
        EXPECT_EQ(SUCCEEDED(hr), c.loads) << c.href;
        if (c.loads) {
            // The token comes back exactly as written, with the case of its folder name kept.
            EXPECT_EQ(TextProperty(object, kFileToken), c.href);
        }
    }
    // A token is never copied in: the file is already there.
    EXPECT_EQ(folder.copies, 0);
}

// The token has an acceptable form here, so checking its text is not enough. The load must also
// compare the path the folder returns with the folder itself.
TEST_F(RasterImageTest, ATokenThatResolvesOutsideTheWorkingFolderIsRefused)
{
    // A working folder whose token maps to a file elsewhere.
    class CLeakyFolder : public CPictureWorkingFolder
    {
    public:
        // One token is sent elsewhere and the others resolve as usual, which leaves the location
        // of the file as the reason for the refusal.
        COrvelFilePath GetPathNameForToken(const CAtlString& token) override
        {
            return token == L"images/away.png" ? away : CPictureWorkingFolder::GetPathNameForToken(token);
        }
        COrvelFilePath away;
    } leaky;
    // A real, decodable picture is written there, so the load cannot fail merely because the file
    // is missing or broken.
    leaky.away = COrvelFilePath(FromQ(outside.Write("away.png", PictureBytes(2, 2, kRed))));
    HRESULT hr = S_OK;
    EXPECT_FALSE(Load(ImageElement("images/away.png"), &leaky, false, &hr));
    EXPECT_EQ(hr, E_FAIL);
}

// The same local path is loaded three ways: with a folder but without the builder flag it fails,
// without a folder it gives an object that has no file, and with both it is copied in. Both
// attributes that can carry a path go through all three.
TEST_F(RasterImageTest, ALocalPathIsCopiedInOnlyForTheProgramsOwnBuilders)
{
    const QString path = outside.Write("holiday.png", PictureBytes(5, 5, kRed));
    for (const char* attribute : {"xlink:href", "cachedfile"}) {
        const std::string text = ElementText(
            "image", {{"x", "0"}, {"y", "0"}, {"width", "5"}, {"height", "5"}, {attribute, path.toStdString()},
                      {"comment", "../../outside/evil"}});
        // A page file, paste or add-on that names a local file gets nothing.
        HRESULT hr = S_OK;
        // The third argument of Load marks the caller as one of the program's own builders.
        // Without it the local path must fail before anything reaches the folder, hence the check
        // on the copy count.
        EXPECT_FALSE(Load(text, &folder, false, &hr)) << attribute;
        EXPECT_EQ(hr, E_FAIL) << attribute;
        EXPECT_EQ(folder.copies, 0) << attribute;
        CComPtr<IAnnotation4Base> loose = Load(text, nullptr, false);
        ASSERT_TRUE(loose) << attribute;
        // The object exists but holds no file, so it refuses its path. The temporary file check
        // then shows that the local file was not copied there either.
        TextProperty(loose, kFilePath, &hr);
        EXPECT_EQ(hr, E_NOTIMPL) << attribute;
        EXPECT_TRUE(temporary.Files().isEmpty()) << attribute;

        CComPtr<IAnnotation4Base> object = Load(text, &folder, true, &hr);
        ASSERT_EQ(hr, S_OK) << attribute;
        // The comment names the copy, but only as a bare file name.
        EXPECT_EQ(TextProperty(object, kFileToken), "images/evil.png") << attribute;
        // The comment ../../outside/evil is cut down to its last part, evil, before the folder
        // sees it as a name hint. The extension comes from the source file, which gives
        // images/evil.png.
        EXPECT_EQ(folder.hints.back(), "evil") << attribute;
        EXPECT_EQ(FileBytes(folder.PathOf("images/evil.png")), FileBytes(path)) << attribute;
        // The counter is set back because the next attribute again expects no copies after its
        // refused load.
        folder.copies = 0;
    }
}

// Loading a group as a builder must not extend that permission to its children. Of the two
// children, the one with a local path is dropped and the one with a folder token is kept, so the
// count is 1 and nothing is copied.
TEST_F(RasterImageTest, TheChildrenOfAGroupLoadedByABuilderAreNotTrusted)
{
    // The fixture registers just the picture class, so the group class has to be added before a g
    // element can load.
    CoAnnotationCollection::RegisterWithFactory();
    const QString path = outside.Write("inner.png", PictureBytes(3, 3, kRed));
    const std::string group = "<g class=\"group\">" + ImageElement(path.toStdString()) +
                              ImageElement("images/kept.png") + "</g>";
    folder.Put("images/kept.png", PictureBytes(3, 3, kRed));
    CComPtr<IAnnotation4Base> loaded = Load(group, &folder, true);
    ASSERT_TRUE(loaded);
    CComQIPtr<IAnnotation4List, &UUID_IAnnotation4List> list(loaded.p);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetCount(), 1u);
    EXPECT_EQ(folder.copies, 0);
    // The flag is read through a static call and outlives a single load, so it must be off again
    // afterwards or the next load would inherit it.
    EXPECT_FALSE(CXMLAnnotationHelper::IsTrustedLoad());
}

// The embedded bytes pass through a temporary file on their way into the working folder. The
// folder must end up with the identical bytes, and the temporary file must be gone once the load
// returns.
TEST_F(RasterImageTest, EmbeddedDataIsBroughtInAndItsScratchFileRemoved)
{
    const QByteArray png = PictureBytes(6, 4, kRed);
    CComPtr<IAnnotation4Base> object = Load(ImageElement(DataReference(png)), &folder);
    ASSERT_TRUE(object);
    const std::string token = TextProperty(object, kFileToken);
    // A reverse search limited to position 0 tests for a prefix: it gives 0 when the token starts
    // with images/ and npos otherwise.
    EXPECT_EQ(token.rfind("images/", 0), 0u) << token;
    EXPECT_EQ(QString::fromStdString(token).right(4), ".png");
    EXPECT_EQ(FileBytes(folder.PathOf(QString::fromStdString(token))), png);
    EXPECT_TRUE(temporary.Files().isEmpty()) << temporary.Files().join(",").toStdString();

    CLongProp width(kPixelWidth), height(kPixelHeight);
    EXPECT_EQ(object->GetProperty(&width), S_OK);
    EXPECT_EQ(object->GetProperty(&height), S_OK);
    EXPECT_EQ(width.m_value, 6);
    EXPECT_EQ(height.m_value, 4);
}

// With no folder to take the file, the object owns a temporary copy for as long as it lives. The
// inner block ends that life by releasing the last reference, and the checks after it look for the
// file's removal. The path is kept in a variable outside the block for that purpose.
TEST_F(RasterImageTest, WithoutAWorkingFolderTheObjectKeepsAndLaterDeletesItsOwnCopy)
{
    const QByteArray png = PictureBytes(7, 3, kRed);
    QString copy;
    {
        CComPtr<IAnnotation4Base> object = Load(ImageElement(DataReference(png)), nullptr);
        ASSERT_TRUE(object);
        copy = QString::fromStdString(TextProperty(object, kFilePath));
        EXPECT_EQ(FileBytes(copy), png);
        EXPECT_EQ(temporary.Files().size(), 1) << "only the own copy stays";
        CLongProp kind(kImageKind);
        object->GetProperty(&kind);
        EXPECT_EQ(kind.m_value, CoAnnotationRasterImage::IMAGE_PNG_OR_BMP);
        // Without a working folder there is no pixel size to give.
        CLongProp width(kPixelWidth);
        EXPECT_EQ(object->GetProperty(&width), E_NOTIMPL);
        // The whole file goes back into the element.
        EXPECT_EQ(Attribute(Saved(object, XSAVE_NORMAL)->RootElement(), "xlink:href"), DataReference(png));
    }
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_TRUE(temporary.Files().isEmpty());
}

// A missing file and one that cannot be decoded give the same error. Two good files in a row then
// show that the object owns at most one copy: the second call must delete the first file, not just
// forget its path.
TEST_F(RasterImageTest, TheOwnCopyAnswersMissingAndUndecodableFiles)
{
    CoAnnotationRasterImage picture(nullptr);
    EXPECT_EQ(picture.HandleImageInternallySinceNoTempFileManager(COrvelFilePath(FromQ(outside.Path() + "/none.png"))),
              E_INVALIDARG);
    const QString broken = outside.Write("broken.png", "not a picture");
    EXPECT_EQ(picture.HandleImageInternallySinceNoTempFileManager(COrvelFilePath(FromQ(broken))), E_INVALIDARG);
    const QString first = outside.Write("one.png", PictureBytes(2, 2, kRed));
    const QString second = outside.Write("two.png", PictureBytes(3, 3, kRed));
    EXPECT_EQ(picture.HandleImageInternallySinceNoTempFileManager(COrvelFilePath(FromQ(first))), S_OK);
    EXPECT_EQ(picture.HandleImageInternallySinceNoTempFileManager(COrvelFilePath(FromQ(second))), S_OK);
    // The second copy replaced the first rather than leaving it behind.
    EXPECT_EQ(temporary.Files().size(), 1);
    EXPECT_EQ(FileBytes(ToQ(picture.GetPathToTempFile())), FileBytes(second));
}

// LoadFromXML is called directly to see the reader's own result code. A missing height gives
// E_INVALIDARG, while a y that is present but empty gives E_FAIL, as does data that is not base64.
// None of these may leave a temporary file behind.
TEST_F(RasterImageTest, BrokenPositionsAndDataEndTheLoadWithTheReadersError)
{
    struct Case {
        std::string text;
        HRESULT result;
    } const cases[] = {
        {ElementText("image", {{"x", "1"}, {"y", "1"}, {"width", "1"}}), E_INVALIDARG},
        {ElementText("image", {{"x", "1"}, {"y", ""}, {"width", "1"}, {"height", "1"}}), E_FAIL},
        {ImageElement("data:;base64,@@@@"), E_FAIL},
    };
    for (const Case& c : cases) {
        CoAnnotationRasterImage picture(&folder);
        TiXmlDocument document;
        document.Parse(c.text.c_str());
        EXPECT_EQ(picture.LoadFromXML(document.RootElement()), c.result) << c.text;
    }
    EXPECT_TRUE(temporary.Files().isEmpty());
}

// One object goes through all rows, so the order of the table matters. The last two paths are
// refused and must leave the kind as it was, which is TIFF because of the row before them. None of
// these files exist: the kind is taken from the extension alone, in any letter case.
TEST_F(RasterImageTest, TheKindFollowsTheExtensionAndAnUnknownOneKeepsIt)
{
    struct Case {
        const wchar_t* path;
        HRESULT result;
        LONG kind;
    } const cases[] = {
        {L"/p/a.PNG", S_OK, CoAnnotationRasterImage::IMAGE_PNG_OR_BMP},
        {L"/p/a.bmp", S_OK, CoAnnotationRasterImage::IMAGE_PNG_OR_BMP},
        {L"/p/a.Dib", S_OK, CoAnnotationRasterImage::IMAGE_PNG_OR_BMP},
        {L"/p/a.jpeg", S_OK, CoAnnotationRasterImage::IMAGE_JPEG},
        {L"/p/a.JPG", S_OK, CoAnnotationRasterImage::IMAGE_JPEG},
        {L"/p/a.gif", S_OK, CoAnnotationRasterImage::IMAGE_GIF},
        {L"/p/a.tif", S_OK, CoAnnotationRasterImage::IMAGE_TIFF},
        {L"/p/a.TIFF", S_OK, CoAnnotationRasterImage::IMAGE_TIFF},
        {L"/p/a.svg", E_INVALIDARG, CoAnnotationRasterImage::IMAGE_TIFF},
        {L"data:;base64,iVBORw0KGgo", E_INVALIDARG, CoAnnotationRasterImage::IMAGE_TIFF},
    };
    CoAnnotationRasterImage picture(nullptr);
    for (const Case& c : cases) {
        EXPECT_EQ(picture.RoughlyCheckImageType(COrvelFilePath(c.path)), c.result) << ToQ(c.path).toStdString();
        EXPECT_EQ(picture.GetImageKind(), c.kind) << ToQ(c.path).toStdString();
    }
}

// ---------------------------------------------------------------------------
// Writing the element

TEST_F(RasterImageTest, TheReferenceFollowsTheSaveModeAndTheWorkingFolder)
{
    const QByteArray png = PictureBytes(4, 4, kRed);
    CComPtr<IAnnotation4Base> object = Placed("images/photo.png", png);
    ASSERT_TRUE(object);
    struct Case {
        XSAVE mode;
        bool compressible;
        std::string href;
    } const cases[] = {
        {XSAVE_NORMAL, false, "images/photo.png"},
        {XSAVE_CACHEDFILE, false, "images/photo.png"},
        {XSAVE_GALLERY, false, "images/photo.png"},
        {XSAVE_RECOVERY, false, "images/photo.png"},
        {XSAVE_RECOVERY, true, "images/photo.jpg"},
        {XSAVE_NORMAL, true, "images/photo.png"},
        {XSAVE_LEGACY_9, false, DataReference(png)},
        {XSAVE_SVGEXPORT, false, DataReference(png)},
    };
    for (const Case& c : cases) {
        // The folder's answer is changed between saves without reloading the object, so the
        // reference has to be worked out anew at each save.
        folder.compressible = c.compressible;
        HRESULT hr = E_FAIL;
        std::unique_ptr<TiXmlDocument> saved = Saved(object, c.mode, &hr);
        EXPECT_EQ(hr, S_OK);
        const TiXmlElement* image = saved->RootElement();
        ASSERT_TRUE(image) << c.mode;
        EXPECT_EQ(std::string(image->Value()), "image") << c.mode;
        EXPECT_EQ(Attribute(image, "xlink:href"), c.href) << c.mode;
        EXPECT_EQ(Attribute(image, "xmlns:xlink"), "http://www.w3.org/1999/xlink");
        // Positions are written with two decimals, so the 10 that was read comes back as 10.00.
        EXPECT_EQ(Attribute(image, "x"), "10.00");
        EXPECT_EQ(Attribute(image, "height"), "30.00");
        EXPECT_EQ(image->FirstChildElement(), nullptr) << c.mode;
    }
}

// Takes a picture through load, save and load again. The position, the token and the snap hint
// have to survive, whereas the fixed ratio is checked on the first object because the saved text
// does not carry it.
TEST_F(RasterImageTest, ASavedPictureReadsBackWithItsPlaceAndFile)
{
    CComPtr<IAnnotation4Base> object =
        Placed("images/photo.png", PictureBytes(4, 4, kRed), {{"snaptohint", "grid"}, {"fixedratio", "1"}});
    ASSERT_TRUE(object);
    std::unique_ptr<TiXmlDocument> saved = Saved(object, XSAVE_NORMAL);
    const std::string text = [&] {
        TiXmlPrinter printer;
        saved->Accept(&printer);
        return std::string(printer.CStr());
    }();
    // Equal first and last positions mean that the attribute is not written twice.
    EXPECT_EQ(text.find("snaptohint"), text.rfind("snaptohint")) << text;
    CComPtr<IAnnotation4Base> again = Load(text, &folder);
    ASSERT_TRUE(again);
    float left = 0, top = 0, right = 0, bottom = 0;
    again->get_RawPosition(&left, &top, &right, &bottom);
    // The raw position is given as edges, so the size is worked out from them: 50 - 10 is 40 wide
    // and 50 - 20 is 30 high.
    EXPECT_EQ(RectText(RectF(left, top, right - left, bottom - top)), "(10,20,40,30)");
    EXPECT_EQ(TextProperty(again, kFileToken), "images/photo.png");
    // The fixed ratio is read, never written.
    CBoolProp fixed(PROPID_RESIZE);
    object->GetProperty(&fixed);
    EXPECT_TRUE(fixed.m_value);
    EXPECT_EQ(text.find("fixedratio"), std::string::npos) << text;
}

// In an SVG export the frames become set elements that replace the picture's reference in turn.
// Each one begins when the one before it ends, and the first also begins at the end of the last,
// which makes the animation loop. The image element itself has no reference, because the pictures
// are all in the sets.
TEST_F(RasterImageTest, AnAnimatedGifExportsItsFramesAsAChainOfSets)
{
    CComPtr<IAnnotation4Base> object = Placed("images/anim.gif", ThreeFrameGif());
    ASSERT_TRUE(object);
    EXPECT_EQ(AsPicture(object)->GetImageKind(), CoAnnotationRasterImage::IMAGE_ANIMATED_GIF);

    std::unique_ptr<TiXmlDocument> saved = Saved(object, XSAVE_SVGEXPORT);
    const TiXmlElement* image = saved->RootElement();
    ASSERT_TRUE(image);
    EXPECT_EQ(Attribute(image, "xlink:href"), "");
    struct Expected {
        const char* id;
        const char* begin;
        QRgb colour;
    } const expected[] = {{"set0", "0;set2.end", qRgb(255, 0, 0)},
                          {"set1", "set0.end", qRgb(0, 255, 0)},
                          {"set2", "set1.end", qRgb(0, 0, 255)}};
    const TiXmlElement* set = image->FirstChildElement();
    for (const Expected& e : expected) {
        ASSERT_TRUE(set) << e.id;
        EXPECT_EQ(std::string(set->Value()), "set");
        EXPECT_EQ(Attribute(set, "attributeName"), "xlink:href");
        EXPECT_EQ(Attribute(set, "id"), e.id);
        EXPECT_EQ(Attribute(set, "begin"), e.begin);
        EXPECT_EQ(Attribute(set, "dur"), "100ms");
        // Each frame is embedded as a picture of its own colour.
        const std::string to = Attribute(set, "to");
        ASSERT_EQ(to.rfind("data:;base64,", 0), 0u) << e.id;
        // The prefix data:;base64, is 13 characters long, so the encoded bytes start at index 13.
        const QImage frame =
            QImage::fromData(QByteArray::fromBase64(QByteArray::fromStdString(to.substr(13))));
        ASSERT_FALSE(frame.isNull()) << e.id;
        // The alpha bits are forced on because qRgb gives opaque values; this way the colour alone
        // is compared.
        EXPECT_EQ(frame.pixel(0, 0) | 0xFF000000u, e.colour) << e.id;
        set = set->NextSiblingElement();
    }
    // After three expected sets there must be no fourth.
    EXPECT_EQ(set, nullptr);
    EXPECT_TRUE(temporary.Files().isEmpty()) << temporary.Files().join(",").toStdString();

    // Any other mode refers to the file once.
    std::unique_ptr<TiXmlDocument> page = Saved(object, XSAVE_NORMAL);
    EXPECT_EQ(Attribute(page->RootElement(), "xlink:href"), "images/anim.gif");
    EXPECT_EQ(page->RootElement()->FirstChildElement(), nullptr);
}

// The failure happens after the image element has been opened. The writer must still close it, or
// the document around it would be left malformed, so the error code and a readable root element
// are both checked.
TEST_F(RasterImageTest, AnAnimationWithoutItsImageFailsTheExportButClosesTheElement)
{
    CComPtr<IAnnotation4Base> object = Placed("images/anim.gif", ThreeFrameGif());
    ASSERT_TRUE(object);
    // Removing the file and emptying the folder's images leaves nothing that could still supply
    // the frames.
    QFile::remove(folder.PathOf("images/anim.gif"));
    folder.images.clear();
    HRESULT hr = S_OK;
    std::unique_ptr<TiXmlDocument> saved = Saved(object, XSAVE_SVGEXPORT, &hr);
    EXPECT_EQ(hr, E_UNEXPECTED);
    ASSERT_TRUE(saved->RootElement());
    EXPECT_EQ(std::string(saved->RootElement()->Value()), "image");
}

// ---------------------------------------------------------------------------
// Properties and the file copy

TEST_F(RasterImageTest, AnAnimatedGifRefusesOpacityAndAnswersItsKind)
{
    CComPtr<IAnnotation4Base> still = Placed("images/still.png", PictureBytes(2, 2, kRed));
    CComPtr<IAnnotation4Base> moving = Placed("images/anim.gif", ThreeFrameGif());
    ASSERT_TRUE(still && moving);
    EXPECT_EQ(still->PutProperty(CLongProp(PROPID_TRANSPARENCY, 128)), S_OK);
    EXPECT_EQ(moving->PutProperty(CLongProp(PROPID_TRANSPARENCY, 128)), E_NOTIMPL);
    CLongProp opacity(PROPID_TRANSPARENCY);
    EXPECT_EQ(moving->GetProperty(&opacity), E_NOTIMPL);
    CBoolProp animated(kAnimated);
    EXPECT_EQ(moving->GetProperty(&animated), S_OK);
    EXPECT_TRUE(animated.m_value);
    EXPECT_EQ(still->GetProperty(&animated), S_OK);
    EXPECT_FALSE(animated.m_value);
    for (PROPERTYID refused : {PROPID_LINECOLOR, PROPID_FILLCOLOR}) {
        CColorProp colour(refused);
        EXPECT_EQ(still->GetProperty(&colour), E_NOTIMPL);
        EXPECT_EQ(still->PutProperty(CColorProp(refused, 0)), E_NOTIMPL);
    }
    // The path can be read but not set, so a caller cannot point the object at another file. The
    // next check shows that the refused call left the old path in place.
    EXPECT_EQ(still->PutProperty(CStringProp(kFilePath, L"/etc/passwd")), E_NOTIMPL);
    EXPECT_EQ(TextProperty(still, kFilePath), folder.PathOf("images/still.png").toStdString());
}

// An object that was constructed but not loaded has a working folder and still no file, so all
// file-based properties are refused instead of answering with empty values.
TEST_F(RasterImageTest, AnObjectWithoutAFileRefusesItsTokenPathAndSize)
{
    CoAnnotationRasterImage picture(&folder);
    HRESULT hr = S_OK;
    TextProperty(&picture, kFileToken, &hr);
    EXPECT_EQ(hr, E_NOTIMPL);
    TextProperty(&picture, kFilePath, &hr);
    EXPECT_EQ(hr, E_NOTIMPL);
    CLongProp height(kPixelHeight);
    EXPECT_EQ(picture.GetProperty(&height), E_NOTIMPL);
}

// The copy must be a separate file with the same bytes and extension. Two failures have different
// codes: E_FAIL when the object's file has disappeared, and E_UNEXPECTED when the object had no
// file in the first place.
TEST_F(RasterImageTest, ACopyOfTheFileIsMadeOrItsFailureAnswered)
{
    const QByteArray png = PictureBytes(3, 2, kRed);
    CComPtr<IAnnotation4Base> object = Placed("images/photo.png", png);
    ASSERT_TRUE(object);
    CComPtr<IFileBasedAnnotation> file;
    ASSERT_EQ(object->QueryInterface(UUID_IFileBasedAnnotation, reinterpret_cast<void**>(&file.p)), S_OK);
    COrvelFilePath copy;
    EXPECT_EQ(file->CreateCopyOfTempFile(&copy), S_OK);
    EXPECT_EQ(copy.GetFileExtension(), CAtlString(L".png"));
    EXPECT_NE(ToQ(copy.GetFilePathString()), folder.PathOf("images/photo.png"));
    EXPECT_EQ(FileBytes(ToQ(copy.GetFilePathString())), png);

    // The file went away: the caller must not go on with a copy never made.
    QFile::remove(folder.PathOf("images/photo.png"));
    COrvelFilePath none;
    EXPECT_EQ(file->CreateCopyOfTempFile(&none), E_FAIL);

    CoAnnotationRasterImage loose(nullptr);
    EXPECT_EQ(loose.CreateCopyOfTempFile(&none), E_UNEXPECTED);
}

// The pointer received must be the one for the requested base class, since a class with several
// interfaces has a different address for each. On refusal the pointer must be set to null, and
// here it still holds the earlier address, so a call that leaves it alone would be noticed.
TEST_F(RasterImageTest, ThePictureAnswersItsTwoInterfacesAndNoOthers)
{
    CComPtr<IAnnotation4Base> object = Placed("images/photo.png", PictureBytes(2, 2, kRed));
    ASSERT_TRUE(object);
    void* found = nullptr;
    EXPECT_EQ(object->QueryInterface(UUID_IAnnotation4ActiveContent, &found), S_OK);
    EXPECT_EQ(found, static_cast<IAnnotation4ActiveContent*>(AsPicture(object)));
    // QueryInterface hands over a reference, and a raw pointer does not give it back by itself.
    static_cast<IAnnotation4ActiveContent*>(found)->Release();
    EXPECT_EQ(object->QueryInterface(UUID_IAnnotation4List, &found), E_NOINTERFACE);
    EXPECT_EQ(found, nullptr);
}

// ---------------------------------------------------------------------------
// Animation

class RasterImageAnimationTest : public RasterImageTest
{
protected:
    // Loads the three-frame picture and sets its id to 42, the number the page records with each
    // redraw request.
    void SetUp() override
    {
        object = Placed("images/anim.gif", ThreeFrameGif());
        ASSERT_TRUE(object);
        picture = AsPicture(object);
        object->PutProperty(CLongProp(PROPID_ANNOTATIONID, 42));
    }

    CComPtr<IAnnotation4Base> object;
    // A second view of the object held above, without a reference of its own.
    CoAnnotationRasterImage* picture = nullptr;
    CCountingPage page;
};

// Registering a page starts the timer. The ticks are called by hand, so the test does not wait for
// real delays. Starting at frame 0 with three frames, four ticks show 1, 2, 0 and 1, and each tick
// asks for one redraw under id 42.
TEST_F(RasterImageAnimationTest, EachTickShowsTheNextFrameAndAsksThePageToRedraw)
{
    EXPECT_EQ(picture->GetFrameDelayCount(), 3u);
    EXPECT_FALSE(picture->IsTimerRunning());
    picture->RegisterAppRequest(&page);
    EXPECT_TRUE(picture->IsTimerRunning());
    const LONG frames[] = {1, 2, 0, 1};
    for (LONG frame : frames) {
        picture->OnTimer();
        EXPECT_EQ(picture->GetCurrentFrame(), frame);
        EXPECT_TRUE(picture->IsTimerRunning());
    }
    EXPECT_EQ(page.ids, std::vector<unsigned long>(4, 42ul));
}

// The page leaves from inside the redraw call that a tick makes. The tick must notice this when
// the call returns and not start the timer again. The frame had already moved to 1 by then, and a
// late tick neither moves it nor asks for a redraw.
TEST_F(RasterImageAnimationTest, APageThatLetsGoStopsTheTimer)
{
    picture->RegisterAppRequest(&page);
    page.leaveDuringRedraw = picture;
    picture->OnTimer();
    EXPECT_EQ(page.ids.size(), 1u);
    EXPECT_FALSE(picture->IsTimerRunning());
    // A tick that still arrives changes nothing.
    picture->OnTimer();
    EXPECT_EQ(picture->GetCurrentFrame(), 1);
    EXPECT_EQ(page.ids.size(), 1u);

    // The same page can register again because it was let go before. Going out of scope must then
    // stop the timer and the redraw requests as well.
    picture->RegisterAppRequest(&page);
    picture->GoingOutOfScope();
    EXPECT_FALSE(picture->IsTimerRunning());
    picture->OnTimer();
    EXPECT_EQ(page.ids.size(), 1u);
}

// The timer is cancelled by hand first, so a restart would be visible. Registering the same page
// again leaves it stopped, while a different page starts it and takes over the redraw requests.
TEST_F(RasterImageAnimationTest, TheSamePageAgainDoesNotRestartTheTimerAnotherDoes)
{
    picture->RegisterAppRequest(&page);
    picture->CancelAnimatedGIFTimer();
    picture->RegisterAppRequest(&page);
    EXPECT_FALSE(picture->IsTimerRunning());
    CCountingPage other;
    picture->RegisterAppRequest(&other);
    EXPECT_TRUE(picture->IsTimerRunning());
    picture->OnTimer();
    EXPECT_TRUE(page.ids.empty());
    EXPECT_EQ(other.ids.size(), 1u);
}

TEST_F(RasterImageAnimationTest, TheCurrentFrameIsDrawnOpaqueWhateverTheOpacity)
{
    // An opacity read from the page file does not apply to animations.
    CComPtr<IAnnotation4Base> faded = Placed("images/anim.gif", ThreeFrameGif(), {{"opacity", "0.5"}});
    ASSERT_TRUE(faded);
    AsPicture(faded)->RegisterAppRequest(&page);
    AsPicture(faded)->OnTimer();
    MediaCanvas canvas;
    // One tick has moved the picture from the red frame to the green one. Painting twice must give
    // green both times, since painting does not advance the animation.
    for (int paint = 0; paint < 2; ++paint) {
        EXPECT_EQ(faded->DrawAnnotation(canvas.context, RectF(0, 0, 400, 400), false, 1.0f), S_OK);
        EXPECT_EQ(canvas.Pixel(25, 35), kGreen) << "paint " << paint;
    }
}

// The picture is recognised as animated, yet it has no frame delays without a working folder. With
// a delay count of 0, registering a page starts no timer and the red first frame is drawn.
TEST_F(RasterImageTest, AGifWithoutAWorkingFolderShowsItsFirstFrameAndNeverPlays)
{
    CComPtr<IAnnotation4Base> object = Load(ImageElement(DataReference(ThreeFrameGif())), nullptr);
    ASSERT_TRUE(object);
    CoAnnotationRasterImage* picture = AsPicture(object);
    EXPECT_EQ(picture->GetImageKind(), CoAnnotationRasterImage::IMAGE_ANIMATED_GIF);
    EXPECT_EQ(picture->GetFrameDelayCount(), 0u);
    CCountingPage page;
    picture->RegisterAppRequest(&page);
    EXPECT_FALSE(picture->IsTimerRunning());
    MediaCanvas canvas;
    EXPECT_EQ(object->DrawAnnotation(canvas.context, RectF(0, 0, 400, 400), false, 1.0f), S_OK);
    EXPECT_EQ(canvas.Pixel(25, 35), kRed);
}

// ---------------------------------------------------------------------------
// Drawing

TEST_F(RasterImageTest, OpacityDrawsThePictureTranslucent)
{
    CComPtr<IAnnotation4Base> object = Placed("images/photo.png", PictureBytes(4, 4, kRed));
    ASSERT_TRUE(object);
    ASSERT_EQ(object->PutProperty(CLongProp(PROPID_TRANSPARENCY, 128)), S_OK);
    MediaCanvas canvas;
    EXPECT_EQ(object->DrawAnnotation(canvas.context, RectF(0, 0, 400, 400), false, 1.0f), S_OK);
    EXPECT_NEAR(qAlpha(canvas.Pixel(25, 35)), 128, 2);

    ASSERT_EQ(object->PutProperty(CLongProp(PROPID_TRANSPARENCY, 255)), S_OK);
    // A new canvas is needed because the recorder is expected to hold exactly one image.
    MediaCanvas opaque;
    object->DrawAnnotation(opaque.context, RectF(0, 0, 400, 400), false, 1.0f);
    EXPECT_EQ(opaque.Pixel(25, 35), kRed);
    ASSERT_EQ(opaque.Rec().Media("image").size(), 1u);
    EXPECT_EQ(RectText(opaque.Rec().Media("image")[0].rect), "(10,20,40,30)");
}

// Goes from a missing context, through a clip that misses the object, to a picture whose file is
// gone. The object ends at x 50 and y 50 and the clip starts at 300, so an ordinary paint succeeds
// without drawing. The thumbnail paint ignores the clip and draws 80 by 60 pixels, twice the
// object's 40 by 30.
TEST_F(RasterImageTest, ThumbnailsClipsAndMissingPicturesDrawAsTheyShould)
{
    CComPtr<IAnnotation4Base> object = Placed("images/photo.png", PictureBytes(400, 300, kRed));
    ASSERT_TRUE(object);
    MediaCanvas canvas;
    EXPECT_EQ(object->DrawAnnotation(SDGraphicsContextPtr(), RectF(0, 0, 400, 400), false, 1.0f), E_INVALIDARG);
    // A clip far from the object draws nothing, unless for a thumbnail.
    EXPECT_EQ(object->DrawAnnotation(canvas.context, RectF(300, 300, 50, 50), false, 1.0f), S_OK);
    EXPECT_TRUE(canvas.Rec().media.empty());
    EXPECT_EQ(object->DrawAnnotation(canvas.context, RectF(300, 300, 50, 50), true, 1.0f), S_OK);
    ASSERT_EQ(canvas.Rec().Media("image").size(), 1u);
    EXPECT_EQ(canvas.Rec().Media("image")[0].pixels, QSize(80, 60));

    QFile::remove(folder.PathOf("images/photo.png"));
    folder.images.clear();
    // A paint that fails must still restore the canvas transform, or whatever is drawn next would
    // be misplaced.
    const QTransform before = canvas.Rec().Transform();
    EXPECT_EQ(object->DrawAnnotation(canvas.context, RectF(0, 0, 400, 400), false, 1.0f), E_UNEXPECTED);
    EXPECT_EQ(object->DrawAnnotation(canvas.context, RectF(0, 0, 400, 400), true, 1.0f), E_UNEXPECTED);
    EXPECT_EQ(canvas.Rec().Transform(), before);
}

// Covers when a smaller bitmap is made and how large it is. A 2000 by 1000 source shown at 1000 by
// 500 gets a bitmap of just that size, while at 400 by 200 it gets double, 800 by 400. Scaling by
// 0.75 and 0.8 returns the source. Scaling by 0.6 and 0.4 does not, and doubling then gives 2400
// by 800, wider than the source.
TEST_F(RasterImageTest, LargePicturesShownMuchSmallerAreDrawnFromAPreScaledBitmap)
{
    // The last two rows sit on either side of the size limit: 1500 by 1000 is 1,500,000 pixels and
    // returns the source, 1500 by 1001 is 1,501,500 and gets a bitmap. Its height of 500.5 is cut
    // to 500.
    struct Case {
        QSize picture;
        RectF destination;
        QSize drawn;
    } const cases[] = {
        {QSize(2000, 1000), RectF(0, 0, 1000, 500), QSize(1000, 500)},
        {QSize(2000, 1000), RectF(0, 0, 400, 200), QSize(800, 400)},
        {QSize(2000, 1000), RectF(0, 0, 1500, 800), QSize(2000, 1000)},
        {QSize(2000, 1000), RectF(0, 0, 1200, 400), QSize(2400, 800)},
        // Exactly at the limit the source is drawn; one row more is cached.
        {QSize(1500, 1000), RectF(0, 0, 750, 500), QSize(1500, 1000)},
        {QSize(1500, 1001), RectF(0, 0, 750, 500.5f), QSize(750, 500)},
    };
    for (const Case& c : cases) {
        CoAnnotationRasterImage picture(nullptr);
        QPixmap pixels(c.picture);
        pixels.fill(Qt::red);
        boost::shared_ptr<SDImage> source(new SDImage(pixels));
        boost::shared_ptr<SDImage> drawn = picture.GetPreScaledImage(source, c.destination);
        ASSERT_TRUE(drawn);
        EXPECT_EQ(QSize(int(drawn->GetWidth()), int(drawn->GetHeight())), c.drawn)
            << c.picture.width() << "x" << c.picture.height() << " into " << c.destination.Width;
        // Compares the pointers, not just the sizes: the source itself must come back when no
        // scaling is due, and a different image otherwise.
        EXPECT_EQ(drawn == source, c.drawn == c.picture);
    }
}

// The kept bitmap belongs to the whole destination, position included. Moving by 5 makes a new
// bitmap although the size is still 1000 by 500, and that one then replaces the old as the kept
// one.
TEST_F(RasterImageTest, ThePreScaledBitmapIsKeptUntilTheDestinationMoves)
{
    CoAnnotationRasterImage picture(nullptr);
    QPixmap pixels(2000, 1000);
    pixels.fill(Qt::red);
    boost::shared_ptr<SDImage> source(new SDImage(pixels));
    boost::shared_ptr<SDImage> first = picture.GetPreScaledImage(source, RectF(0, 0, 1000, 500));
    EXPECT_EQ(picture.GetPreScaledImage(source, RectF(0, 0, 1000, 500)), first);
    boost::shared_ptr<SDImage> moved = picture.GetPreScaledImage(source, RectF(5, 0, 1000, 500));
    // The first bitmap is still held here, so its address cannot be reused and the comparison is
    // reliable.
    EXPECT_NE(moved, first);
    EXPECT_EQ(moved->GetWidth(), 1000u);
    EXPECT_EQ(picture.GetPreScaledImage(source, RectF(5, 0, 1000, 500)), moved);
    // A destination of no size has no ratio: the source is drawn.
    EXPECT_EQ(picture.GetPreScaledImage(source, RectF(0, 0, 0, 500)), source);
}

TEST_F(RasterImageTest, APageThatLetsGoOfThePictureLetsGoOfItsPreScaledBitmap)
{
    CoAnnotationRasterImage picture(nullptr);
    QPixmap pixels(2000, 1000);
    pixels.fill(Qt::red);
    boost::shared_ptr<SDImage> source(new SDImage(pixels));
    // A weak pointer does not keep the bitmap alive. Once this statement ends, the picture is its
    // only owner, so expiry shows exactly when the picture lets go.
    boost::weak_ptr<SDImage> first = picture.GetPreScaledImage(source, RectF(0, 0, 1000, 500));
    ASSERT_FALSE(first.expired());
    // Pages out of view keep no bitmaps; shown again, the bitmap is made anew.
    picture.RegisterAppRequest(nullptr);
    EXPECT_TRUE(first.expired());
    boost::shared_ptr<SDImage> again = picture.GetPreScaledImage(source, RectF(0, 0, 1000, 500));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetWidth(), 1000u);
}

// Follows the pre-scaling through a real paint. The 2000 by 1000 picture is shown at 200 by 100,
// and the recorder must see a bitmap of 400 by 200, twice the destination, instead of the full
// source.
TEST_F(RasterImageTest, APagePaintDrawsALargePictureFromTheCache)
{
    folder.Put("images/big.png", PictureBytes(2000, 1000, kRed));
    CComPtr<IAnnotation4Base> object = Load(
        ElementText("image", {{"x", "0"}, {"y", "0"}, {"width", "200"}, {"height", "100"},
                              {"xlink:href", "images/big.png"}}),
        &folder);
    ASSERT_TRUE(object);
    MediaCanvas canvas;
    EXPECT_EQ(object->DrawAnnotation(canvas.context, RectF(0, 0, 400, 400), false, 1.0f), S_OK);
    ASSERT_EQ(canvas.Rec().Media("image").size(), 1u);
    EXPECT_EQ(canvas.Rec().Media("image")[0].pixels, QSize(400, 200));
    EXPECT_EQ(canvas.Pixel(100, 50), kRed);
}

} // namespace
