/*
 * Loads flash and video elements from XML, saves them again and checks what survives the round
 * trip. The fixture sets up a working folder with a real movie file, because loading measures the
 * stage from it. Loaded parses a text into a new object, Saved gives back the written element as a
 * parsed document, and several tests feed the output to Loaded once more. The remaining tests
 * cover which references count as inside the folder and which resource files are deleted when the
 * movie stores new data.
 */
#include <memory>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include "AnnotationTestSupport.h"
#include "FlashMovieTestSupport.h"
#include "FlashObjectTestSupport.h"
#include "MediaObjectTestSupport.h"
#include "createorvelxmlwriter.h"

using namespace flashobject;

namespace {

// The mode that writes the full element. Modes 2 and 4 ask for the static form, tested further
// down.
const XSAVE kNormalSave = XSAVE(0);

RectF Box(IAnnotation4Base* object)
{
    RectF box;
    object->get_RawPosition(&box);
    return box;
}

class FlashObjectXMLTest : public ::testing::Test
{
protected:
    FlashObjectXMLTest() : log(std::make_shared<std::vector<std::string>>())
    {
        EnsureGuiApplication();
        // The folders have to exist before the movie can be written into them.
        QDir(folder.Root()).mkpath("flash/resources");
        // The stage of 320 x 240 differs from the default of 64 x 64 and from the boxes used in
        // the elements, so a test can tell where a size came from.
        flashtest::WriteSwf(folder.PathOf("flash/movie.swf"), 320, 240);
    }

    CComPtr<CTestedFlash> NewFlash(ANNOTATION_TYPE type = ANNOTATION_FLASH)
    {
        CComPtr<CTestedFlash> object;
        // The object gets the address of the fixture's working folder, against which movie
        // references are resolved. The tests keep their objects in local variables, so these are
        // gone before the folder is.
        object.Attach(new CTestedFlash(log, type, &folder));
        return object;
    }
    // Loads the element text into a new object.
    CComPtr<CTestedFlash> Loaded(const std::string& text, HRESULT* result = nullptr,
                                 ANNOTATION_TYPE type = ANNOTATION_FLASH)
    {
        // The document ends with this function, so whatever the tests read from the object later
        // must have been copied out of it during the load.
        TiXmlDocument document;
        document.Parse(text.c_str());
        CComPtr<CTestedFlash> object = NewFlash(type);
        const HRESULT hr = object->LoadFromXML(document.RootElement());
        if (result != nullptr)
            *result = hr;
        // The object is returned after a failed load too, so tests can check what state the
        // failure left behind.
        return object;
    }
    // Ends with a slash, so a file name can be appended directly.
    std::string Resources() { return folder.Root().toStdString() + "/flash/resources/"; }
    std::string Text(const CAtlString& text) { return ToQ(text).toStdString(); }

    mediafakes::CPictureWorkingFolder folder;
    std::shared_ptr<std::vector<std::string>> log;
};

// Two bases are in use: the movie's reference starts at the working folder, while resources, Help
// and About start at the movie's own folder. So resources/one.png means flash/resources/one.png.
// The state text sits in a CDATA section because it contains markup characters.
const char kMovieElement[] = "<flash xmlns:xlink=\"http://www.w3.org/1999/xlink\" x=\"10\" y=\"20\" width=\"300\" "
                             "height=\"200\" xlink:href=\"flash/movie.swf\">"
                             "<persistence><![CDATA[level=3 <b>]]>"
                             "<resource id=\"p1\" type=\"image\" xlink:href=\"resources/one.png\"/>"
                             "<resource id=\"p2\" type=\"sound\" xlink:href=\"resources/two.mp3\"/>"
                             "</persistence>"
                             "<Help xlink:href=\"help/index.html\"/><About xlink:href=\"about.html\"/></flash>";

} // namespace

TEST_F(FlashObjectXMLTest, AMovieElementLoadsItsBoxMovieStateAndResources)
{
    HRESULT hr = E_FAIL;
    CComPtr<CTestedFlash> object = Loaded(kMovieElement, &hr);
    EXPECT_EQ(hr, S_OK);
    ASSERT_NE(object->container, nullptr); // made before anything is read
    EXPECT_EQ(RectText(Box(object)), RectText(RectF(10, 20, 300, 200)));
    EXPECT_EQ(Text(object->GetMovieToken()), "flash/movie.swf");
    EXPECT_EQ(Text(object->GetMoviePath().GetFilePathString()), folder.PathOf("flash/movie.swf").toStdString());
    // Measured from the movie file; the element's width and height of 300 x 200 set just the box
    // on the page.
    EXPECT_EQ(object->GetMovieSize().cx, 320);
    EXPECT_EQ(object->GetMovieSize().cy, 240);
    EXPECT_EQ(Text(object->GetPersistenceState()), "level=3 <b>");
    // Stops the test here if the list is shorter, because entry 1 is read below.
    ASSERT_EQ(object->GetResources().Count(), 2u);
    EXPECT_EQ(Text(object->GetResources().IdAt(1)), "p2");
    EXPECT_EQ(Text(object->GetResources().TypeAt(1)), "sound");
    // Written capitalised, so read capitalised too.
    EXPECT_EQ(std::string(object->GetHelpReference().GetString()), "help/index.html");
    EXPECT_EQ(std::string(object->GetAboutReference().GetString()), "about.html");
    EXPECT_TRUE(object->HaveSavedData());
}

TEST_F(FlashObjectXMLTest, SavingWritesTheElementAndReloadsUnchanged)
{
    CComPtr<CTestedFlash> object = Loaded(kMovieElement);
    // Marks the object dirty, so the check after saving proves that a successful save clears the
    // flag.
    object->PutProperty(CBoolProp(47, true));
    HRESULT hr = E_FAIL;
    std::unique_ptr<TiXmlDocument> saved = Saved(object, kNormalSave, &hr);
    EXPECT_EQ(hr, S_OK);
    EXPECT_FALSE(object->IsDirty());
    const TiXmlElement* flash = saved->RootElement();
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(std::string(flash->Value()), "flash");
    // The loaded element has no id, so this one was added on the way out.
    EXPECT_EQ(Attribute(flash, "id"), "movie");
    EXPECT_EQ(Attribute(flash, "xlink:href"), "flash/movie.swf");
    EXPECT_EQ(Attribute(flash, "xmlns:xlink"), "http://www.w3.org/1999/xlink");
    // "<missing>" is the answer for an attribute that isn't there. A movie is written without a
    // type; a video has one.
    EXPECT_EQ(Attribute(flash, "type"), "<missing>");
    const TiXmlElement* persistence = flash->FirstChildElement("persistence");
    // Each step is asserted before the next, since the chain below would otherwise go through a
    // null pointer.
    ASSERT_NE(persistence, nullptr);
    ASSERT_NE(persistence->FirstChild(), nullptr);
    ASSERT_NE(persistence->FirstChild()->ToText(), nullptr);
    EXPECT_TRUE(persistence->FirstChild()->ToText()->CDATA());
    const TiXmlElement* resource = persistence->FirstChildElement("resource");
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(Attribute(resource, "xlink:href"), "resources/one.png");
    EXPECT_NE(flash->FirstChildElement("Help"), nullptr);
    EXPECT_NE(flash->FirstChildElement("About"), nullptr);

    // Printing and parsing again checks the text as a file would hold it, including its escaping,
    // not merely the tree in memory.
    TiXmlPrinter printer;
    saved->Accept(&printer);
    CComPtr<CTestedFlash> again = Loaded(printer.CStr());
    EXPECT_EQ(Text(again->GetPersistenceState()), "level=3 <b>");
    EXPECT_EQ(again->GetResources().Count(), 2u);
    EXPECT_EQ(std::string(again->GetHelpReference().GetString()), "help/index.html");
    EXPECT_EQ(std::string(again->GetAboutReference().GetString()), "about.html");
}

// Either a state or a resource is enough for the child to be written. With a resource alone the
// first child is an element, so ToText gives null and no CDATA section is expected, rather than an
// empty one.
TEST_F(FlashObjectXMLTest, ThePersistenceChildIsWrittenOnlyWithContent)
{
    struct {
        const char* state;
        bool resource;
        bool persistence;
        bool cdata;
    } cases[] = {{"", false, false, false}, {"", true, true, false}, {"s", false, true, true}};
    for (const auto& c : cases) {
        CComPtr<CTestedFlash> object = Loaded("<flash x=\"0\" y=\"0\" width=\"10\" height=\"10\" "
                                              "xlink:href=\"flash/movie.swf\"/>");
        object->SetState(CAtlString(c.state));
        CFlashResource resources;
        // The path names a file that the test never creates; listing and saving a resource here
        // doesn't depend on it.
        if (c.resource)
            resources.Add(L"a", COrvelFilePath(L"/x/resources/a.png"), L"image");
        object->SetResources(resources);
        std::unique_ptr<TiXmlDocument> saved = Saved(object, kNormalSave);
        const TiXmlElement* persistence = saved->RootElement()->FirstChildElement("persistence");
        EXPECT_EQ(persistence != nullptr, c.persistence) << c.state << c.resource;
        if (persistence != nullptr) {
            const TiXmlText* text = persistence->FirstChild() ? persistence->FirstChild()->ToText() : nullptr;
            EXPECT_EQ(text != nullptr && text->CDATA(), c.cdata);
        }
        EXPECT_EQ(saved->RootElement()->FirstChildElement("Help"), nullptr);
    }
}

// Saved without loading anything first, so an object with no movie still writes its element.
TEST_F(FlashObjectXMLTest, AVideoIsWrittenWithItsType)
{
    CComPtr<CTestedFlash> object = NewFlash(ANNOTATION_VIDEO);
    std::unique_ptr<TiXmlDocument> saved = Saved(object, kNormalSave);
    ASSERT_NE(saved->RootElement(), nullptr);
    EXPECT_EQ(std::string(saved->RootElement()->Value()), "video");
    EXPECT_EQ(Attribute(saved->RootElement(), "type"), "video/x-flv");
}

// A missing x is reported as a bad argument, while a movie that is absent or referred to outside
// the working folder is a plain failure. In each case the container already exists, so a failed
// object can still be placed and forwarded to.
TEST_F(FlashObjectXMLTest, BadElementsEndTheLoadWithTheReadersError)
{
    struct {
        const char* text;
        HRESULT expected;
    } cases[] = {
        {"<flash y=\"0\" width=\"10\" height=\"10\" xlink:href=\"flash/movie.swf\"/>", E_INVALIDARG},
        {"<flash x=\"0\" y=\"0\" width=\"10\" height=\"10\" xlink:href=\"flash/gone.swf\"/>", E_FAIL},
        {"<flash x=\"0\" y=\"0\" width=\"10\" height=\"10\" xlink:href=\"../movie.swf\"/>", E_FAIL},
        {"<flash x=\"0\" y=\"0\" width=\"10\" height=\"10\" xlink:href=\"/etc/movie.swf\"/>", E_FAIL},
    };
    for (const auto& c : cases) {
        HRESULT hr = S_OK;
        CComPtr<CTestedFlash> object = Loaded(c.text, &hr);
        EXPECT_EQ(hr, c.expected) << c.text;
        EXPECT_NE(object->container, nullptr) << c.text;
        // No file was measured: the stage keeps its default size.
        EXPECT_EQ(CSize(64, 64), object->GetMovieSize()) << c.text;
    }
    // A reference out of the working folder never becomes the movie.
    CComPtr<CTestedFlash> object =
        Loaded("<flash x=\"0\" y=\"0\" width=\"10\" height=\"10\" xlink:href=\"../flash/movie.swf\"/>");
    EXPECT_TRUE(object->GetMoviePath().IsEmptyPath());
}

// What a movie may name in its folder: a colon is a drive or a scheme only in
// the first segment; beyond it, part of a file's name.
TEST(FlashReferences, OnlyNamesThatStayInTheFolderAreContained)
{
    // "flash/1/Unit 2: Fractions.swf" passes because its colon is in the third segment; "movie:x"
    // fails because it is in the first. "flash/../../x" goes one folder down and two up, which
    // ends above the start. Absolute paths, backslashes and an empty text are refused as well.
    const struct {
        const wchar_t* reference;
        bool contained;
    } cases[] = {
        {L"flash/1/Unit 2: Fractions.swf", true}, {L"videos/a:b.flv", true},   {L"resources/x.png", true},
        {L"C:/movie.swf", false},                 {L"file:/etc/passwd", false}, {L"http://example.org/a", false},
        {L"movie:x", false},                      {L"../movie.swf", false},     {L"flash/../../x", false},
        {L"/etc/movie.swf", false},               {L"flash\\movie.swf", false}, {L"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CFlashResource::IsContainedReference(CAtlString(c.reference)), c.contained)
            << CAtlStringA(c.reference).GetString();
}

// A width of 0 and a height of 0.5 both count as no size. The box then takes the default 64 x 64
// and keeps its corner, although the movie file measures 320 x 240.
TEST_F(FlashObjectXMLTest, AStageWithoutSizeGetsABoxBesideItsCorner)
{
    CComPtr<CTestedFlash> object =
        Loaded("<flash x=\"100\" y=\"200\" width=\"0\" height=\"0.5\" xlink:href=\"flash/movie.swf\"/>");
    EXPECT_EQ(RectText(Box(object)), RectText(RectF(100, 200, 64, 64)));
}

// Reading replaces what the list held, so "old" goes. Element names match regardless of case, and
// a repeated id overwrites the earlier entry: "a" ends up as the sound two.mp3. The entries that
// climb out of the folder, start at the root or carry no attributes are skipped without an error.
TEST_F(FlashObjectXMLTest, ResourceListsReadRepeatsAsOneAndSkipEscapingReferences)
{
    TiXmlDocument document;
    document.Parse("<p><resource id=\"a\" type=\"image\" xlink:href=\"resources/one.png\"/>"
                   "<other id=\"x\"/>"
                   "<RESOURCE id=\"a\" type=\"sound\" xlink:href=\"resources/two.mp3\"/>"
                   "<resource id=\"b\" xlink:href=\"resources/../../secret.txt\"/>"
                   "<resource id=\"c\" xlink:href=\"/etc/passwd\"/>"
                   "<resource/></p>");
    CFlashResource resources;
    resources.Add(L"old", COrvelFilePath(L"/old"), L"old");
    // Takes the first child and goes on through its siblings; the folder passed in becomes the
    // base of the stored paths.
    resources.FromXML(document.RootElement()->FirstChildElement(), COrvelDirectoryPath(L"/doc/flash"));
    ASSERT_EQ(resources.Count(), 1u);
    EXPECT_EQ(Text(resources.IdAt(0)), "a");
    EXPECT_EQ(Text(resources.TypeAt(0)), "sound");
    EXPECT_EQ(Text(resources.PathAt(0).GetFilePathString()), "/doc/flash/resources/two.mp3");
}

// Switching persistence on is a side effect that happens even when the answer is false. The state
// output is emptied in that case, so a caller never keeps an old text.
TEST_F(FlashObjectXMLTest, RestoreDataAnswersFalseWithoutStateButEnablesPersistence)
{
    CComPtr<CTestedFlash> object = NewFlash();
    object->SetPersistence(false);
    CAtlString state(L"stale"), resources;
    EXPECT_FALSE(object->GetRestoreData(state, resources));
    EXPECT_TRUE(state.IsEmpty());
    EXPECT_TRUE(object->IsPersistenceEnabled());

    CComPtr<CTestedFlash> loaded = Loaded(kMovieElement);
    EXPECT_TRUE(loaded->GetRestoreData(state, resources));
    EXPECT_EQ(Text(state), "level=3 <b>");
    // The resources are handed over as XML text, the same that GetResourceXML gives, with relative
    // references.
    EXPECT_EQ(Text(resources), Text(loaded->GetResourceXML()));
    EXPECT_NE(Text(resources).find("xlink:href=\"resources/two.mp3\""), std::string::npos);
}

TEST_F(FlashObjectXMLTest, StoringDataDeletesOnlyFilesTheMovieNoLongerLists)
{
    // The element loaded below lists the first two files; stale.png is in the folder without ever
    // being listed.
    for (const char* name : {"one.png", "two.mp3", "stale.png"})
        flashtest::WriteFile(QString::fromStdString(Resources() + name), "x");
    CComPtr<CTestedFlash> object = Loaded(kMovieElement);

    // Text that does not parse deletes nothing and keeps the list.
    EXPECT_EQ(object->StorePersistanceData(L"new", L"<resource id=\"p1\""), 1);
    EXPECT_EQ(Text(object->GetPersistenceState()), "new");
    EXPECT_EQ(object->GetResources().Count(), 2u);
    for (const char* name : {"one.png", "two.mp3", "stale.png"})
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(Resources() + name))) << name;

    EXPECT_EQ(object->StorePersistanceData(L"newer",
                                           L"<resource id=\"p1\" type=\"image\" xlink:href=\"resources/one.png\"/>"),
              1);
    EXPECT_EQ(object->GetResources().Count(), 1u);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(Resources() + "one.png")));
    // two.mp3 goes because the new list no longer names it. stale.png was never named at all, so
    // the clean-up goes by what is in the folder and not by comparing the old list with the new.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Resources() + "two.mp3")));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Resources() + "stale.png")));
    // The movie itself sits beside the resource folder and stays.
    EXPECT_TRUE(QFileInfo::exists(folder.PathOf("flash/movie.swf")));
}

// S_OK with an empty output is a valid outcome in these modes, so a caller must not take success
// as proof that an element was written.
TEST_F(FlashObjectXMLTest, TheStaticFormWithoutAPictureWritesNothing)
{
    CComPtr<CTestedFlash> object = Loaded(kMovieElement);
    for (XSAVE mode : {XSAVE(2), XSAVE(4)}) {
        CComPtr<IORVELXMLWriter> writer;
        IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
        EXPECT_EQ(object->SaveToXML(mode, writer, 0), S_OK);
        EXPECT_TRUE(writer->get_output().IsEmpty());
    }
}

TEST_F(FlashObjectXMLTest, AStateWithMarkupAndASectionEndSurvivesSaving)
{
    CComPtr<CTestedFlash> object = Loaded(kMovieElement);
    // A CDATA section ends at the first "]]>", so this text can't be put into a single one as it
    // stands. Saving has to get around that, and loading has to give back the same text.
    const CAtlString state(L"x < y ]]> &z");
    object->SetState(state);
    CComPtr<IORVELXMLWriter> writer;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    ASSERT_EQ(object->SaveToXML(kNormalSave, writer, 0), S_OK);
    CComPtr<CTestedFlash> again = Loaded(writer->get_output().GetString());
    EXPECT_EQ(Text(again->GetPersistenceState()), Text(state));
    // The resources follow the state inside the same element, so finding both shows that the
    // section end in the text didn't cut the element short.
    EXPECT_EQ(again->GetResources().Count(), 2u);
}
