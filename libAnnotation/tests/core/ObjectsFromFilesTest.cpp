/*
 * Builds annotation objects from movies, videos, HTML folders, links, sounds and file paths, and
 * checks which element and attributes each creator produces. The fixture registers recording kinds
 * with the factory, so a created object keeps the element it was loaded from and the tests can
 * compare it. Files are first written under a token in the fake manager's working folder, then the
 * creator is called with that token or its path. Factory registrations are shared by the whole
 * process, so tests that swap a kind rely on the fixture to clean up. The last test covers the
 * split helpers and needs no fixture.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "AnnProp.h"
#include "AnnotationText.h"
#include "ServicesTestSupport.h"
#include "annotationhelper.h"

namespace {

typedef CAnnotationManipulator M;

// A text kind whose decorations reach 20 units left of its raw position.
class CDecoratedText : public CRecordingAnnotation
{
public:
    explicit CDecoratedText(ITempFileManager* manager) : CRecordingAnnotation(manager, ANNOTATION_TEXT) {}
    // Only the left edge grows, and only when handles are asked for. A raw box at x 0 then reports
    // a left edge of -20, which is what the creators for links and sounds have to make up for.
    CRect get_RedrawRect(bool withHandles, float) override
    {
        RectF b = Bounds();
        int grow = withHandles ? 20 : 0;
        return CRect(int(b.X) - grow, int(b.Y), int(b.X + b.Width), int(b.Y + b.Height));
    }
};

// Holds the registered kinds and the managers for one test. Text is registered separately from the
// other kinds because it needs the class with decorations.
class ObjectsFromFilesTest : public ::testing::Test
{
protected:
    ObjectsFromFilesTest()
        : kinds({ANNOTATION_FLASH, ANNOTATION_VIDEO, ANNOTATION_FLASHPANEL, ANNOTATION_WIDGET}),
          sharedManager(new CFakeTempFileManager())
    {
        CAnnotationFactory::RegisterKind(ANNOTATION_TEXT, [](ITempFileManager* m) -> IAnnotation4Base* {
            return new CDecoratedText(m);
        });
    }
    // Removes whatever text kind is registered at the end, including the real one that a test may
    // have put in place of the recording one.
    ~ObjectsFromFilesTest() override { CAnnotationFactory::UnregisterKind(ANNOTATION_TEXT); }

    // Writes a file in the working folder under the token.
    void WriteFile(const QString& token, const QByteArray& bytes)
    {
        QString path = manager.PathOf(token);
        // A token such as "one/start.html" names a folder that may not exist yet, and opening the
        // file would fail without it.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // A failed ASSERT leaves only this helper and not the calling test, which then goes on
        // without the file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The QFile closes at the end of the function, so the bytes are on disk before a creator
        // reads them. A second write to the same token replaces the old content.
        file.write(bytes);
    }

    // Takes over the reference that a creator returned through its out pointer. Adding another one
    // here would keep the object alive after the test.
    CComPtr<IAnnotation4Base> Held(IAnnotation4Base* object)
    {
        CComPtr<IAnnotation4Base> held;
        held.Attach(object);
        return held;
    }

    // Expects success and returns the created object, so a test can go straight to its attributes.
    CComPtr<IAnnotation4Base> Html(const char* token)
    {
        IAnnotation4Base* object = nullptr;
        EXPECT_EQ(M::CreateAnnotationForHtmlFile(CAtlString(token), &manager, &object), S_OK);
        return Held(object);
    }

    CRecordingKinds kinds;
    // Two managers, because some creators take a raw pointer and others a boost::shared_ptr. The
    // raw one is also where WriteFile puts its files.
    CFakeTempFileManager manager;
    boost::shared_ptr<CFakeTempFileManager> sharedManager;
};

// An uncompressed Flash movie header whose frame is the size in pixels.
QByteArray FlashMovie(unsigned width, unsigned height)
{
    // Three signature bytes, one version byte and four length bytes come before the frame
    // rectangle. The length is left at zero.
    QByteArray bytes("FWS");
    bytes.append(char(10));
    bytes.append(QByteArray(4, '\0'));
    const unsigned bits = 20;
    // The rectangle holds x from, x to, y from, y to, in twentieths of a pixel. A width of 1600 is
    // stored as 32000, which fits easily in the 20 bits of each value.
    const unsigned values[4] = {0, width * 20, 0, height * 20};
    std::vector<bool> stream;
    // The rectangle begins with a 5-bit field that tells how many bits each of the four values
    // takes.
    for (int i = 4; i >= 0; --i)
        stream.push_back((bits >> i) & 1);
    for (unsigned value : values)
        for (int i = int(bits) - 1; i >= 0; --i)
            stream.push_back((value >> i) & 1);
    // The stream has 5 + 4 * 20 = 85 bits, rounded up to 11 bytes, and the unused bits at the end
    // stay zero.
    QByteArray rect((stream.size() + 7) / 8, '\0');
    // Bits fill each byte from the high end: bit 9 goes to byte 1 with mask 0x80 >> 1 = 0x40.
    for (size_t i = 0; i < stream.size(); ++i)
        if (stream[i])
            rect[int(i / 8)] = char(rect[int(i / 8)] | (0x80 >> (i % 8)));
    bytes.append(rect);
    bytes.append(QByteArray(32, '\0'));
    return bytes;
}

} // namespace

TEST_F(ObjectsFromFilesTest, FlashMoviesWiderThan780AreScaledToWidth800)
{
    // Above 780 the width becomes 800 and the height follows in proportion, with the fraction
    // dropped: 400 * 800 / 781 = 409.7 gives "409". Exactly 780 stays as it is.
    struct Case {
        unsigned width, height;
        const char* expectedWidth;
        const char* expectedHeight;
    } cases[] = {{1600, 1200, "800", "600"}, {780, 500, "780", "500"}, {781, 400, "800", "409"}};
    for (const Case& c : cases) {
        WriteFile("movie.swf", FlashMovie(c.width, c.height));
        IAnnotation4Base* object = nullptr;
        ASSERT_EQ(M::CreateAnnotationForFlashFile(manager.GetPathNameForToken(CAtlString(L"movie.swf")),
                                                  CAtlString(L"movie.swf"), &manager, &object),
                  S_OK);
        CComPtr<IAnnotation4Base> held = Held(object);
        CRecordingAnnotation* made = AsRecording(held);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetAnnotationType(), ANNOTATION_FLASH);
        const AttributeList expected = {{"x", "0"},
                                        {"y", "0"},
                                        {"width", c.expectedWidth},
                                        {"height", c.expectedHeight},
                                        {"xlink:href", "movie.swf"}};
        EXPECT_EQ(made->elementName, "flash");
        // Comparing the whole list also catches an attribute too many or one missing.
        EXPECT_EQ(made->attributes, expected) << c.width << " by " << c.height;
    }
}

TEST_F(ObjectsFromFilesTest, UnreadableMovieGivesAnEmptyBoxAndVideosAre300By225)
{
    WriteFile("broken.swf", QByteArray("no"));
    IAnnotation4Base* object = nullptr;
    // A movie that cannot be opened is no error: the object is still created, with width and
    // height 0.
    ASSERT_EQ(M::CreateAnnotationForFlashFile(COrvelFilePath(CAtlString(L"/nonexistent/m.swf")),
                                              CAtlString(L"m.swf"), &manager, &object),
              S_OK);
    CComPtr<IAnnotation4Base> flash = Held(object);
    EXPECT_EQ(AsRecording(flash)->Attribute("width"), "0");
    EXPECT_EQ(AsRecording(flash)->Attribute("height"), "0");

    // The bytes hold no video at all, so the size of 300 by 225 cannot come from the file.
    WriteFile("clip.flv", QByteArray(4000, 'x'));
    object = nullptr;
    ASSERT_EQ(M::CreateAnnotationForFlashVideo(CAtlString(L"clip.flv"), &manager, &object), S_OK);
    CComPtr<IAnnotation4Base> video = Held(object);
    EXPECT_EQ(AsRecording(video)->elementName, "video");
    EXPECT_EQ(video->GetAnnotationType(), ANNOTATION_VIDEO);
    EXPECT_EQ(AsRecording(video)->Attribute("width"), "300");
    EXPECT_EQ(AsRecording(video)->Attribute("height"), "225");
}

TEST_F(ObjectsFromFilesTest, FileNamesCannotAddAttributesToTheElement)
{
    // Pasted into the element as it stands, the first quote would end the address and onload would
    // become an attribute of its own. The literal "&amp;" must also come back as those five
    // characters, so the name has to be escaped exactly once.
    const CAtlString token(L"media/a\" onload=\"x\" b='<c>&amp;.flv");
    IAnnotation4Base* object = nullptr;
    ASSERT_EQ(M::CreateAnnotationForFlashVideo(token, &manager, &object), S_OK);
    CComPtr<IAnnotation4Base> video = Held(object);
    // The five are x, y, width, height and xlink:href. The HTML element below has class as its
    // sixth.
    EXPECT_EQ(AsRecording(video)->attributes.size(), 5u);
    EXPECT_EQ(AsRecording(video)->Attribute("xlink:href"), Str(token));

    object = nullptr;
    ASSERT_EQ(M::CreateAnnotationForHtmlFile(token, &manager, &object), S_OK);
    CComPtr<IAnnotation4Base> html = Held(object);
    EXPECT_EQ(AsRecording(html)->attributes.size(), 6u);
    EXPECT_EQ(AsRecording(html)->Attribute("xlink:href"), Str(token));
}

TEST_F(ObjectsFromFilesTest, VoteFeedbackIsAFlashPanelWithItsVariable)
{
    IAnnotation4Base* object = nullptr;
    ASSERT_EQ(M::CreateVoteFeedbackAnnotation(boost::shared_ptr<ITempFileManager>(sharedManager), &object), S_OK);
    CComPtr<IAnnotation4Base> panel = Held(object);
    CRecordingAnnotation* made = AsRecording(panel);
    EXPECT_EQ(made->GetAnnotationType(), ANNOTATION_FLASHPANEL);
    const AttributeList expected = {
        {"x", "0"}, {"y", "0"}, {"width", "200"}, {"height", "200"}, {"paneltype", "votefeedback"}};
    EXPECT_EQ(made->attributes, expected);
    // The variable is a child element, so the attribute list above does not show it.
    EXPECT_EQ(made->childCount, 1);

    CAnnotationFactory::UnregisterKind(ANNOTATION_FLASHPANEL);
    // Starts from a non-null value, so the null check below proves that a failed call resets the
    // out pointer.
    object = reinterpret_cast<IAnnotation4Base*>(0x1);
    EXPECT_TRUE(FAILED(M::CreateVoteFeedbackAnnotation(boost::shared_ptr<ITempFileManager>(), &object)));
    EXPECT_EQ(object, nullptr);
}

TEST_F(ObjectsFromFilesTest, HtmlObjectTakesTheViewportOfItsOnlyStartPage)
{
    // The object is 12 larger than the viewport each way: 640 by 480 gives 652 by 492.
    const QByteArray page = "<html><head><meta name=\"orvel-fs-viewport\" content=\"width:640;height:480\">";
    WriteFile("one/start.html", page);
    // Were the hidden file counted, the folder would have two pages and start.html would no longer
    // be the only match.
    WriteFile("one/.hidden.html", "<meta name=\"orvel-fs-viewport\" content=\"width:1;height:1\">");
    CComPtr<IAnnotation4Base> object = Html("one");
    CRecordingAnnotation* made = AsRecording(object);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetAnnotationType(), ANNOTATION_WIDGET);
    const AttributeList expected = {{"class", "html"}, {"x", "0"},        {"y", "0"},
                                    {"width", "652"},  {"height", "492"}, {"xlink:href", "one"}};
    EXPECT_EQ(made->attributes, expected);

    // Two pages match "*.htm*": the only "default.htm*" is read instead.
    WriteFile("two/start.html", page);
    // The sizes stand in the opposite order here, so they must be found by name: width 200 gives
    // 212 and height 100 gives 112.
    WriteFile("two/default.html", "<meta name=\"orvel-fs-viewport\" content=\"height:100;width:200\">");
    object = Html("two");
    EXPECT_EQ(AsRecording(object)->Attribute("width"), "212");
    EXPECT_EQ(AsRecording(object)->Attribute("height"), "112");

    // No page, or an unknown folder: the default size.
    QDir().mkpath(manager.PathOf("three"));
    object = Html("three");
    EXPECT_EQ(AsRecording(object)->Attribute("width"), "312");
    EXPECT_EQ(AsRecording(object)->Attribute("height"), "252");
    object = Html("missing");
    EXPECT_EQ(AsRecording(object)->Attribute("width"), "312");
}

TEST_F(ObjectsFromFilesTest, ViewportValuesAreReadLikeNumbersAndKeptInBounds)
{
    // Leading digits count and the rest is dropped, so "640px" is 640. Text without digits, an
    // empty value or a piece with two colons leaves the default. Numbers are kept within 1 and
    // 10000 before 12 is added, so -50 gives 13 and a huge value 10012. A longer key that ends in
    // "width" counts as width.
    struct Case {
        const char* content;
        const char* width;
        const char* height;
    } cases[] = {
        {"width:640px; height : 480", "652", "492"},
        {"width:abc;height:", "312", "252"},
        {"width:1:2;height", "312", "252"},
        {"width:-50;height:0", "13", "13"},
        {"width:99999999999999999999;height:2147483647", "10012", "10012"},
        {"viewport-width:500", "512", "252"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets its own folder, so that its index.htm is the only page there.
        QString folder = QString("case%1").arg(n++);
        WriteFile(folder + "/index.htm",
                  QByteArray("<meta name=\"orvel-fs-viewport\" content=\"") + c.content + "\">");
        CComPtr<IAnnotation4Base> object = Html(folder.toUtf8().constData());
        EXPECT_EQ(AsRecording(object)->Attribute("width"), c.width) << c.content;
        EXPECT_EQ(AsRecording(object)->Attribute("height"), c.height) << c.content;
    }

    // A marker without its closing quote runs to the end of the page.
    WriteFile("open/index.html", "<meta name=\"orvel-fs-viewport\" content=\"width:400");
    CComPtr<IAnnotation4Base> object = Html("open");
    EXPECT_EQ(AsRecording(object)->Attribute("width"), "412");
}

TEST_F(ObjectsFromFilesTest, LinkAndSoundTextsAreMovedRightOfTheirDecorations)
{
    IAnnotation4Base* object = nullptr;
    ASSERT_EQ(M::CreateTextAnnotationForLink(CAtlString(L"http://example.org/"), CAtlString(L"Example"),
                                             &manager, &object, 0),
              S_OK);
    CComPtr<IAnnotation4Base> link = Held(object);
    CStringProp target(PROPID_LINK);
    EXPECT_EQ(link->GetProperty(&target), S_OK);
    EXPECT_EQ(Str(target.m_value), "http://example.org/");
    RectF before = AsFake(link)->Bounds();
    // The decorations reach 20 left of the box, so moving the box to 20 puts their left edge at 0.
    EXPECT_FLOAT_EQ(before.X, 20.0f);
    EXPECT_FLOAT_EQ(before.Width, 640.0f);

    object = nullptr;
    ASSERT_EQ(M::CreateAnnotationForSound(CAtlString(L"sounds/ding.mp3"), CAtlString(L"Ding"), &manager, &object),
              S_OK);
    CComPtr<IAnnotation4Base> sound = Held(object);
    CStringProp token(PROPID_SOUND);
    // The sound is kept as a property of the text object and holds the token unchanged.
    sound->GetProperty(&token);
    EXPECT_EQ(Str(token.m_value), "sounds/ding.mp3");
    EXPECT_FLOAT_EQ(AsFake(sound)->Bounds().X, 20.0f);

    // Addresses are not moved.
    object = nullptr;
    ASSERT_EQ(M::CreateTextAnnotationForURL(CAtlString(L"https://example.org/a"),
                                            boost::shared_ptr<ITempFileManager>(sharedManager), &object),
              S_OK);
    CComPtr<IAnnotation4Base> url = Held(object);
    // The property object from the link check is used again, and GetProperty replaces its old
    // value.
    url->GetProperty(&target);
    EXPECT_EQ(Str(target.m_value), "https://example.org/a");
    EXPECT_FLOAT_EQ(AsFake(url)->Bounds().X, 0.0f);
}

TEST_F(ObjectsFromFilesTest, FileTextsShowTheNameAndLinkAFileAddressOnce)
{
    // Plain text is read here, so the real text class takes the place of the recording kind. The
    // new registration must come after the old one is removed.
    CAnnotationFactory::UnregisterKind(ANNOTATION_TEXT);
    ASSERT_TRUE(CoAnnotationText::RegisterWithFactory());
    struct Case {
        const wchar_t* path;
        const char* text;
        const char* link;
    } cases[] = {{L"/home/u/doc.pdf", "doc.pdf", "file:///home/u/doc.pdf"},
                 {L"file:///home/u/notes.txt", "notes.txt", "file:///home/u/notes.txt"}};
    for (const Case& c : cases) {
        IAnnotation4Base* object = nullptr;
        ASSERT_EQ(M::CreateTextAnnotationForFile(COrvelFilePath(CAtlString(c.path)), &manager, &object), S_OK);
        CComPtr<IAnnotation4Base> text = Held(object);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->GetAnnotationType(), ANNOTATION_TEXT);
        EXPECT_NE(Str(text->getPlainText()).find(c.text), std::string::npos) << Str(text->getPlainText());
        CStringProp link(PROPID_LINK);
        text->GetProperty(&link);
        EXPECT_EQ(Str(link.m_value), c.link);
    }
}

TEST(SplitText, ReadsPiecesLikeLines)
{
    // A separator ends a piece, as a line break ends a line. So "a,b," has two pieces and no empty
    // third, "," has one empty piece, and empty text has none.
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    } cases[] = {{"a,,b", {"a", "", "b"}},
                 {"a,b,", {"a", "b"}},
                 {"", {}},
                 {",", {""}},
                 {"abc", {"abc"}}};
    for (const Case& c : cases)
        EXPECT_EQ(split(c.text, ','), c.pieces) << c.text;

    std::vector<std::string> out = {"kept"};
    // This overload appends to the vector and keeps what was already in it.
    split("x;y", ';', out);
    EXPECT_EQ(out, (std::vector<std::string>{"kept", "x", "y"}));
}
