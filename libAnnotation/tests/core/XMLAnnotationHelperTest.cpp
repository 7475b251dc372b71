/*
 * Checks how XML elements become annotation objects and how objects and their attributes are
 * written back. Reading chooses a kind from the tag and its attributes, builds the object through
 * the registered kind and then loads it. When that fails, the outcome depends on whether a
 * CKeptContentScope is alive: without one the call fails, with one the element is kept and can be
 * written back as it was read. The later tests cover the helpers for markers, dashes, points,
 * boxes and transforms, and the link tags written around exported objects.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <tinyxml.h>

#include "AnnotationArray.h"
#include "AnnotationKeptElement.h"
#include "AnnotationTestSupport.h"
#include "FillTestSupport.h"
#include "brushconfig.h"
#include "brushhelper.h"
#include "XMLHelper.h"
#include "xmlannotation.h"

namespace {

// Parses a text once and owns the resulting tree. Elements obtained from Root belong to that tree,
// so the Document has to outlive them.
class Document
{
public:
    explicit Document(const char* text) : m_document(new TiXmlDocument())
    {
        m_ok = SUCCEEDED(TiXmlHelper::InitializeTiXmlDocumentFromText(m_document, text));
    }
    bool ok() const { return m_ok; }
    TiXmlElement* Root() const { return m_document->RootElement(); }

private:
    boost::shared_ptr<TiXmlDocument> m_document;
    bool m_ok;
};

class XMLHelperTest : public ::testing::Test
{
protected:
    // The type made from one element's text, or the failure.
    HRESULT Make(const char* xml, int* type, bool infoOnly = false)
    {
        Document document(xml);
        EXPECT_TRUE(document.ok()) << xml;
        // The address 1 is a marker that is never dereferenced. It shows whether a failed call
        // touched the output: E_FAIL has to clear it to null, while another failure such as
        // E_INVALIDARG has to leave it as it was.
        IAnnotation4Base* object = reinterpret_cast<IAnnotation4Base*>(0x1);
        HRESULT hr = CXMLAnnotationHelper::CreateAnnotationFromXMLNode(document.Root(), &manager, &object, false,
                                                                       infoOnly);
        *type = -1;
        if (SUCCEEDED(hr)) {
            *type = object->GetAnnotationType();
            // Read before Release, which may destroy the object. An object that is not one of the
            // fakes counts as 0.
            lastInfoParses = AsFake(object) ? AsFake(object)->infoParses : 0;
            object->Release();
        } else {
            EXPECT_EQ(object, hr == E_FAIL ? nullptr : reinterpret_cast<IAnnotation4Base*>(0x1)) << xml;
        }
        return hr;
    }

    CFakeKindRegistration kinds;
    CFakeTempFileManager manager;
    int lastInfoParses = 0;
};

// Runs the given function against a writer that collects into a string and returns the result. The
// writer is released on return, so the function must not hold on to the bare pointer.
CAtlStringA Written(const std::function<void(IORVELXMLWriter*)>& write)
{
    CComPtr<IORVELXMLWriter> writer;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    write(writer);
    return writer->get_output();
}

} // namespace

TEST_F(XMLHelperTest, ElementTableChoosesTheKind)
{
    // The rows pin down uneven letter-case rules. The value CURVE is accepted but the tag Path is
    // not; FlashPanel works in both spellings while Flash fails. For g elements, ANIMATEDGIF and
    // Question are accepted in other cases, GROUP fails, an unknown class gives 5 and a g without
    // any class is refused.
    struct Case {
        const char* xml;
        HRESULT result;
        int type;
    } cases[] = {
        {"<path lineType=\"CURVE\"/>", S_OK, 36},
        {"<path/>", S_OK, 3},
        {"<path lineType=\"straight\"/>", S_OK, 3},
        {"<Path lineType=\"curve\"/>", E_INVALIDARG, -1},
        {"<polygon/>", S_OK, 3},
        {"<rect/>", S_OK, 3},
        {"<ellipse/>", S_OK, 3},
        {"<arc/>", S_OK, 3},
        {"<downloadimage/>", S_OK, 16},
        {"<learningobject/>", S_OK, 17},
        {"<documentscanner/>", S_OK, 18},
        {"<line/>", S_OK, 4},
        {"<polyline hilighter=\"1\"/>", S_OK, 9},
        {"<polyline hilighter=\"0\" class=\"CalligraphicInk\"/>", S_OK, 2},
        {"<polyline class=\"calligraphicink\"/>", S_OK, 40},
        {"<polyline/>", S_OK, 2},
        {"<text/>", S_OK, 1},
        {"<image class=\"table\" object-type=\"flash\"/>", S_OK, 6},
        {"<flash/>", S_OK, 8},
        {"<Flash/>", E_INVALIDARG, -1},
        {"<video/>", S_OK, 11},
        {"<FlashPanel/>", S_OK, 12},
        {"<flashpanel/>", S_OK, 12},
        {"<g class=\"metafile\"/>", S_OK, 7},
        {"<g class=\"ANIMATEDGIF\"/>", S_OK, 6},
        {"<g class=\"textshape\"/>", S_OK, 1},
        {"<g class=\"fancypen\"/>", S_OK, 10},
        {"<g class=\"shortanswernumeric\"/>", S_OK, 26},
        {"<g class=\"shortanswer\"/>", S_OK, 27},
        {"<g class=\"questionchoice\"/>", S_OK, 21},
        {"<g class=\"juniorquestionchoice\"/>", S_OK, 28},
        {"<g class=\"Question\"/>", S_OK, 14},
        {"<g class=\"table\"/>", S_OK, 15},
        {"<g class=\"url\"/>", S_OK, 41},
        {"<g class=\"html\"/>", S_OK, 42},
        {"<g class=\"group\"><rect/></g>", S_OK, 5},
        {"<g class=\"GROUP\"/>", E_INVALIDARG, -1},
        {"<g class=\"something\"/>", S_OK, 5},
        {"<g/>", E_INVALIDARG, -1},
        {"<protractor/>", S_OK, 32},
        {"<geodreieck/>", S_OK, 38},
        {"<ruler/>", S_OK, 33},
        {"<compass/>", S_OK, 34},
        {"<circle/>", E_INVALIDARG, -1},
    };
    for (const Case& c : cases) {
        int type = -1;
        // Make leaves the type at -1 when the call fails, which is why the failing rows expect
        // that value.
        EXPECT_EQ(Make(c.xml, &type), c.result) << c.xml;
        EXPECT_EQ(type, c.type) << c.xml;
    }
}

TEST_F(XMLHelperTest, AKindThatIsNotRegisteredFailsCleanly)
{
    // No CKeptContentScope is alive here, so the missing kind surfaces as E_FAIL, and Make also
    // checks that the output was cleared.
    CAnnotationFactory::UnregisterKind(ANNOTATION_PEN);
    int type = 0;
    EXPECT_EQ(Make("<polyline/>", &type), E_FAIL);
}

namespace {

// The object's element as written equals the element it was read from.
void ExpectWrittenAsRead(IAnnotation4Base* object, const char* read)
{
    CAtlStringA text;
    ASSERT_EQ(CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(object, text, XSAVE_NORMAL), S_OK);
    // Both texts are parsed and then printed by the same printer. Differences in layout between
    // the two therefore do not count, while tags, attributes and their order, and content do.
    Document original(read), written(text.GetString());
    ASSERT_TRUE(written.ok()) << Str(text);
    TiXmlPrinter a, b;
    original.Root()->Accept(&a);
    written.Root()->Accept(&b);
    EXPECT_EQ(std::string(b.CStr()), std::string(a.CStr()));
}

} // namespace

TEST_F(XMLHelperTest, AKindThatIsNotRegisteredIsKeptAsReadWithTheFilesItNamesWhileReadingPages)
{
    CAnnotationFactory::UnregisterKind(ANNOTATION_PEN);
    // From here to the end of the test the missing kind no longer makes the call fail; the element
    // itself becomes the object.
    CKeptContentScope keeping;
    int type = -1;
    EXPECT_EQ(Make("<polyline/>", &type), S_OK);
    EXPECT_EQ(type, ANNOTATION_NONE) << "kept content is no kind this program builds";

    CAnnotationFactory::UnregisterKind(ANNOTATION_FLASH);
    const char* const page =
        "<flash x=\"1\" note=\"a &amp; b &lt;c&gt; &quot;d&quot;\" xlink:href=\"flash/movie.swf\">"
        "<param src=\"images/poster.png\" token=\"../escape.txt\"/>"
        "<param href=\"/etc/passwd\" file=\"http://example.invalid/x\" cachedfile=\"sounds/./s.mp3\"/>"
        "<caption>Fish &amp; chips</caption></flash>";
    CComPtr<IAnnotation4Base> object;
    ASSERT_EQ(CXMLAnnotationHelper::CreateAnnotationFromXMLText(page, &manager, &object, false), S_OK);
    // The static_casts below check nothing at run time, so the test has to stop here if the object
    // is of another class.
    ASSERT_TRUE(CoAnnotationKeptElement::IsKeptElement(object));
    // The object reports no kind of its own as its type, yet remembers which kind the element
    // would have been.
    EXPECT_EQ(static_cast<CoAnnotationKeptElement*>(object.p)->GetKeptKind(), ANNOTATION_FLASH);

    // Written back as read (a clone goes through the same text).
    ExpectWrittenAsRead(object, page);

    // Only names inside the lesson count as its files.
    const CAtlArray<CAtlString>& files = static_cast<CoAnnotationKeptElement*>(object.p)->GetNamedFiles();
    // Six attributes name something, and two of them count. The path climbing out with "..", the
    // absolute path, the web address and the path with a "." step are left out. The two that
    // remain come in the order in which they appear in the text.
    ASSERT_EQ(files.GetCount(), 2u);
    EXPECT_EQ(files[0], CAtlString(L"flash/movie.swf"));
    EXPECT_EQ(files[1], CAtlString(L"images/poster.png"));
}

TEST_F(XMLHelperTest, AnObjectThatFailsToLoadIsReleased)
{
    // The replacement kind builds its object normally and fails only on loading. The element is
    // thus recognised and an object exists, which is the case where forgetting a release would
    // leak.
    CAnnotationFactory::RegisterKind(ANNOTATION_SHAPE, [](ITempFileManager* manager) -> IAnnotation4Base* {
        CFakeAnnotation* object = new CFakeAnnotation(manager);
        object->failLoad = true;
        return object;
    });
    // Objects may be alive already, so the test compares with this starting number and not with
    // zero.
    int live = CFakeAnnotation::LiveCount();
    int type = 0;
    EXPECT_EQ(Make("<rect/>", &type), E_FAIL);
    EXPECT_EQ(CFakeAnnotation::LiveCount(), live);
}

TEST_F(XMLHelperTest, AnObjectThatFailsToLoadWhileReadingPagesIsKeptAsRead)
{
    CAnnotationFactory::RegisterKind(ANNOTATION_SHAPE, [](ITempFileManager* manager) -> IAnnotation4Base* {
        CFakeAnnotation* object = new CFakeAnnotation(manager);
        object->failLoad = true;
        return object;
    });
    const int live = CFakeAnnotation::LiveCount();
    // The only difference from the previous test: with this scope alive, the failed load ends in a
    // kept element and S_OK.
    CKeptContentScope keeping;
    const char* const page = "<rect x=\"1\" xlink:href=\"images/broken.png\"><title>kept</title></rect>";
    CComPtr<IAnnotation4Base> object;
    ASSERT_EQ(CXMLAnnotationHelper::CreateAnnotationFromXMLText(page, &manager, &object, false), S_OK);
    ASSERT_TRUE(CoAnnotationKeptElement::IsKeptElement(object));
    EXPECT_EQ(static_cast<CoAnnotationKeptElement*>(object.p)->GetKeptKind(), ANNOTATION_SHAPE);
    // The kept element is not a CFakeAnnotation and does not raise this count, so an unchanged
    // number means that the failed object is gone.
    EXPECT_EQ(CFakeAnnotation::LiveCount(), live) << "the object that failed is released";
    ExpectWrittenAsRead(object, page);
}

TEST_F(XMLHelperTest, InfoOnlyParsesInsteadOfLoading)
{
    int type = 0;
    // With the flag set, the object is asked once for its information. The second call loads it
    // the normal way and must not parse for information at all.
    ASSERT_EQ(Make("<rect/>", &type, true), S_OK);
    EXPECT_EQ(lastInfoParses, 1);
    ASSERT_EQ(Make("<rect/>", &type, false), S_OK);
    EXPECT_EQ(lastInfoParses, 0);
}

TEST_F(XMLHelperTest, DefinitionsGiveTheFirstObjectAmongTheirSiblings)
{
    // Reading starts at the defs element, passes over the unknown element and stops at the text.
    // The rect after it is never returned.
    Document document("<svg><defs class=\"st_brush\"/><nothing/><text/><rect/></svg>");
    CComPtr<IAnnotation4Base> object;
    EXPECT_EQ(CXMLAnnotationHelper::CreateAnnotationFromXMLNode(document.Root()->FirstChildElement("defs"), &manager,
                                                                &object, false, false),
              S_OK);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetAnnotationType(), ANNOTATION_TEXT);

    // No sibling here makes an object, so the search runs out and reports E_INVALIDARG with the
    // output still empty.
    Document lonely("<svg><defs/><nothing/></svg>");
    CComPtr<IAnnotation4Base> none;
    EXPECT_EQ(CXMLAnnotationHelper::CreateAnnotationFromXMLNode(lonely.Root()->FirstChildElement("defs"), &manager,
                                                                &none, false, false),
              E_INVALIDARG);
    EXPECT_FALSE(none);
}

// Fills defined beside an object find their pictures in the working folder
// the object is read for, whatever folder the fill registry had before (none,
// in a new lesson or after a page read from the clipboard).
TEST_F(XMLHelperTest, FillDefinitionsFindTheirPicturesInTheFolderTheObjectIsReadFor)
{
    FakeTempFileManager folder;
    WritePng(folder.ImagesDir() + "/pic.png", 6, 6);
    const std::string defs =
        "<defs><pattern class='st_texture' id='7'><image xlink:href='images/pic.png'/></pattern></defs>";
    // The same text is read in two ways: as the children of the svg element, and starting from the
    // defs element with its siblings. Both have to register the fill.
    for (bool inGroup : {false, true}) {
        SCOPED_TRACE(inGroup ? "inside a group" : "beside the object");
        SDBrushHelper::BeginDocument();
        // Each pass starts with no folder attached to the fill registry, so the picture can be
        // found only through the folder handed to the read call.
        SDBrushHelper::AttachTempFileManager(nullptr);
        Document document(("<svg>" + defs + "<text/></svg>").c_str());
        ASSERT_TRUE(document.ok());
        if (inGroup) {
            CAnnotationArray children;
            ASSERT_EQ(CXMLAnnotationHelper::LoadSubAnnotationsFromNode(children, document.Root(), &folder), S_OK);
        } else {
            CComPtr<IAnnotation4Base> object;
            ASSERT_EQ(CXMLAnnotationHelper::CreateAnnotationFromXMLNode(document.Root()->FirstChildElement("defs"),
                                                                        &folder, &object, false, false),
                      S_OK);
        }
        SDBrushConfigure fill;
        ASSERT_TRUE(SDBrushHelper::QueryBrush(L"7", fill));
        // The definition holds a path relative to the working folder; the fill has to hold the
        // full path which that folder gives for the same token.
        EXPECT_EQ(QString(fill.m_TextureBrush.m_strPath).toStdString(),
                  QString(folder.GetPathNameForToken(L"images/pic.png").GetFilePathString()).toStdString());
        EXPECT_TRUE(fill.m_TextureBrush.GetImage());
    }
    SDBrushHelper::EndDocument();
}

TEST_F(XMLHelperTest, ObjectsFromTextAndBackToText)
{
    CComPtr<IAnnotation4Base> object;
    ASSERT_EQ(CXMLAnnotationHelper::CreateAnnotationFromXMLText("<line comment=\"hi\"/>", &manager, &object, false),
              S_OK);
    EXPECT_EQ(object->GetAnnotationType(), ANNOTATION_STRAIGHTLINE);
    // The smart pointer should hold the only reference. A count of 2 would mean that reading kept
    // one, and the object would never be freed.
    EXPECT_EQ(AsFake(object)->RefCount(), 1u);

    CAtlStringA text("kept");
    ASSERT_EQ(CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(object, text, XSAVE_NORMAL), S_OK);
    // The fake writes itself as a rect whatever its kind, so a line goes in and a rect comes out.
    // What matters is that the comment survives and that no XML declaration is put in front.
    EXPECT_NE(Str(text).find("<rect "), std::string::npos);
    EXPECT_NE(Str(text).find("comment=\"hi\""), std::string::npos);
    EXPECT_EQ(Str(text).find("<?xml"), std::string::npos);

    CComPtr<IAnnotation4Base> broken;
    // The tag is never closed, so the text cannot be parsed. The result is E_INVALIDARG and the
    // output stays null.
    EXPECT_EQ(CXMLAnnotationHelper::CreateAnnotationFromXMLText("<line", &manager, &broken, false), E_INVALIDARG);
    EXPECT_FALSE(broken);

    // Two failures follow, a null object and an object that cannot be saved. Both must leave the
    // caller's text as it was, so a half-written element never replaces it.
    text = "kept";
    EXPECT_EQ(CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(nullptr, text, XSAVE_NORMAL), E_INVALIDARG);
    AsFake(object)->failSave = true;
    EXPECT_EQ(CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(object, text, XSAVE_NORMAL), E_FAIL);
    EXPECT_EQ(Str(text), "kept");
}

TEST_F(XMLHelperTest, ChildrenBecomeObjectsAndExportedLinksAttachToThePreviousOne)
{
    Document document("<g class=\"group\">"
                      "<a xlink:href=\"page://9\"/>"
                      "<rect/><a xlink:href=\"page://2\"/>"
                      "<circle/><defs/>"
                      "<line/><a xlink:href=\"\"/>"
                      "</g>");
    CAnnotationArray objects;
    ASSERT_EQ(CXMLAnnotationHelper::LoadSubAnnotationsFromNode(objects, document.Root(), &manager), S_OK);
    ASSERT_EQ(objects.GetCount(), 2u);
    EXPECT_EQ(objects[0]->GetAnnotationType(), ANNOTATION_SHAPE);
    EXPECT_EQ(Str(AsFake(objects[0])->Link()), "page://2");
    EXPECT_EQ(objects[1]->GetAnnotationType(), ANNOTATION_STRAIGHTLINE);
    EXPECT_TRUE(AsFake(objects[1])->Link().IsEmpty());
    EXPECT_EQ(AsFake(objects[0])->RefCount(), 1u) << "the array holds the only reference";

    // A link element without xlink:href is an error, unlike the empty link above. The rect read
    // before it stays in the array, so a caller can receive objects together with a failure.
    Document badLink("<g class=\"group\"><rect/><a href=\"x\"/></g>");
    CAnnotationArray more;
    EXPECT_EQ(CXMLAnnotationHelper::LoadSubAnnotationsFromNode(more, badLink.Root(), &manager), E_INVALIDARG);
    EXPECT_EQ(more.GetCount(), 1u);

    CAnnotationArray none;
    EXPECT_EQ(CXMLAnnotationHelper::LoadSubAnnotationsFromNode(none, nullptr, &manager), E_INVALIDARG);
}

// ---------------------------------------------------------------------------

TEST(XMLAttributeHelpers, MarkerCountersCountPerKind)
{
    // The counters live as long as the process, so other tests may have moved them. Each call
    // returns the current number and advances it, which is why only distances from this first
    // value are checked.
    int start = CXMLAnnotationHelper::MarkerCounter("marker-start", SDLineCapArrowAnchor);
    EXPECT_EQ(CXMLAnnotationHelper::MarkerCounter("marker-start", SDLineCapArrowAnchor), start + 1);
    int end = CXMLAnnotationHelper::MarkerCounter("marker-end", SDLineCapArrowAnchor);
    EXPECT_EQ(CXMLAnnotationHelper::MarkerCounter("marker-end", SDLineCapArrowAnchor), end + 1);
    // A marker or line cap without a counter gives 0 and moves nothing: the next number for
    // marker-start is start + 2, directly after the two already taken.
    EXPECT_EQ(CXMLAnnotationHelper::MarkerCounter("marker-mid", SDLineCapArrowAnchor), 0);
    EXPECT_EQ(CXMLAnnotationHelper::MarkerCounter("marker-start", SDLineCapRound), 0);
    EXPECT_EQ(CXMLAnnotationHelper::MarkerCounter("marker-start", SDLineCapArrowAnchor), start + 2);

    CAtlStringA id("kept");
    CAtlStringA text = Written([&](IORVELXMLWriter* writer) {
        writer->startElement("line");
        CXMLAnnotationHelper::WriteMarkerAttribute(writer, "marker-start", SDLineCapArrowAnchor, id);
        writer->endElement("line");
    });
    CAtlStringA expected;
    // The three earlier calls used up start, start + 1 and start + 2, so the written marker gets
    // start + 3. The name also replaces what the caller had in id.
    expected.Format("ArrowStart%d", start + 3);
    EXPECT_EQ(Str(id), Str(expected));
    EXPECT_NE(Str(text).find("marker-start=\"url(#" + Str(expected) + ")\""), std::string::npos);

    int square = CXMLAnnotationHelper::MarkerCounter("marker-end", SDLineCapSquareAnchor);
    id = "Square";
    // Without a writer no number may be used up. If this call took one, the next would be square +
    // 2.
    CXMLAnnotationHelper::WriteMarkerAttribute(nullptr, "marker-end", SDLineCapSquareAnchor, id);
    EXPECT_EQ(CXMLAnnotationHelper::MarkerCounter("marker-end", SDLineCapSquareAnchor), square + 1);

    id = "Mine";
    text = Written([&](IORVELXMLWriter* writer) {
        writer->startElement("line");
        // A flat cap makes no name of its own, so the caller's id is kept and written as given.
        CXMLAnnotationHelper::WriteMarkerAttribute(writer, "marker-end", SDLineCapFlat, id);
        writer->endElement("line");
    });
    EXPECT_EQ(Str(id), "Mine");
    EXPECT_NE(Str(text).find("marker-end=\"url(#Mine)\""), std::string::npos);
}

TEST(XMLAttributeHelpers, DashPatternsAreWrittenAndRecognised)
{
    // Lengths scale with the line width: a dash is three widths, a dot and a gap one each. At
    // width 2, dash-dot gives 6,2,2,2. A solid line still writes the attribute, with an empty
    // value.
    struct {
        eSDDashStyle style;
        int width;
        const char* text;
    } writes[] = {{SDDashStyleDash, 2, "6,2"},
                  {SDDashStyleDot, 3, "3,3"},
                  {SDDashStyleDashDot, 2, "6,2,2,2"},
                  {SDDashStyleDashDotDot, 1, "3,1,1,1,1,1"},
                  {SDDashStyleSolid, 2, ""}};
    for (const auto& w : writes) {
        CAtlStringA text = Written([&](IORVELXMLWriter* writer) {
            writer->startElement("line");
            CXMLAnnotationHelper::WriteDashStyleAttribute(writer, "stroke-dasharray", w.style, w.width);
            writer->endElement("line");
        });
        EXPECT_NE(Str(text).find(std::string("stroke-dasharray=\"") + w.text + "\""), std::string::npos)
            << Str(text);
    }

    // No line width is given when reading, so the style must come from the numbers themselves. The
    // patterns 2,2 and 6,2 have equally many parts, and only their lengths tell a dot from a dash.
    // An unknown or empty pattern gives E_FAIL, a missing attribute E_INVALIDARG.
    struct {
        const char* xml;
        HRESULT result;
        eSDDashStyle style;
    } reads[] = {{"<line d=\"6,2,2,2\"/>", S_OK, SDDashStyleDashDot},
                 {"<line d=\"2,2\"/>", S_OK, SDDashStyleDot},
                 {"<line d=\"6,2\"/>", S_OK, SDDashStyleDash},
                 {"<line d=\"3,1,1,1,1,1\"/>", S_OK, SDDashStyleDashDotDot},
                 {"<line d=\"1,2,3\"/>", E_FAIL, SDDashStyleSolid},
                 {"<line d=\"\"/>", E_FAIL, SDDashStyleSolid},
                 {"<line/>", E_INVALIDARG, SDDashStyleSolid}};
    for (const auto& r : reads) {
        Document document(r.xml);
        eSDDashStyle style = SDDashStyleSolid;
        EXPECT_EQ(CXMLAnnotationHelper::GetDashStyleAttributeFromElement(document.Root(), "d", &style), r.result)
            << r.xml;
        EXPECT_EQ(style, r.style) << r.xml;
    }
}

TEST(XMLAttributeHelpers, LineCapsComeFromMarkerReferences)
{
    // The start of the marker name decides and the number after it does not matter: Arrow,
    // ArrowStart0 and ArrowEnd2 all give 20. Letter case counts, so square1 fails although Square3
    // is accepted.
    struct {
        const char* value;
        HRESULT result;
        int cap;
    } cases[] = {{"url(#Square3)", S_OK, 17},    {"url(#Circle12)", S_OK, 18},  {"url(#ArrowStart0)", S_OK, 20},
                 {"url(#ArrowEnd2)", S_OK, 20},  {"url(#Arrow)", S_OK, 20},     {"url(#Diamond5)", S_OK, 19},
                 {"url(#square1)", E_FAIL, -1},  {"url(#", E_FAIL, -1},         {"", E_FAIL, -1}};
    for (const auto& c : cases) {
        TiXmlElement element("line");
        element.SetAttribute("marker-end", c.value);
        // No row expects -1 on success, so finding it after a failure shows that the output was
        // not written.
        eSDLineCap cap = static_cast<eSDLineCap>(-1);
        EXPECT_EQ(CXMLAnnotationHelper::GetLineCapFromNode(&element, "marker-end", &cap), c.result) << c.value;
        EXPECT_EQ(int(cap), c.cap) << c.value;
    }
    TiXmlElement bare("line");
    eSDLineCap cap = SDLineCapFlat;
    // A missing attribute is told apart from an empty one, which gives E_FAIL in the table above.
    EXPECT_EQ(CXMLAnnotationHelper::GetLineCapFromNode(&bare, "marker-end", &cap), E_INVALIDARG);
}

TEST(XMLAttributeHelpers, PointListsSkipPiecesWithoutAComma)
{
    Document document("<polygon points=\"1,2 3.5,4  5,-6 junk 7\"/>");
    CAtlArray<PointF> points;
    // This old point has to disappear. The list is replaced and not extended, so the count below
    // is 3 and not 4.
    points.Add(PointF(99, 99));
    ASSERT_EQ(CXMLAnnotationHelper::GetPointsAttributeFromNode(document.Root(), points), S_OK);
    ASSERT_EQ(points.GetCount(), 3u);
    EXPECT_EQ(points[0].X, 1.0f);
    EXPECT_EQ(points[1].X, 3.5f);
    EXPECT_EQ(points[1].Y, 4.0f);
    EXPECT_EQ(points[2].Y, -6.0f);

    Document missing("<polygon/>");
    EXPECT_EQ(CXMLAnnotationHelper::GetPointsAttributeFromNode(missing.Root(), points), E_INVALIDARG);
    // A missing attribute leaves the caller's earlier points in place.
    EXPECT_EQ(points.GetCount(), 3u);

    // Each side of the comma is read as a number on its own: empty sides
    // are 0, and what follows a number within its side is left out.
    Document odd("<polygon points=\"&#9;1.5,2e1 ,3 4, 0x10,-.5 1,2,3\"/>");
    ASSERT_EQ(CXMLAnnotationHelper::GetPointsAttributeFromNode(odd.Root(), points), S_OK);
    // The tab and the spaces separate five pieces. "1.5,2e1" gives (1.5, 20), ",3" gives (0, 3)
    // and "4," gives (4, 0). In "0x10,-.5" the first side is read as hexadecimal 16, and "1,2,3"
    // stops after (1, 2).
    const PointF expected[] = {{1.5f, 20.0f}, {0.0f, 3.0f}, {4.0f, 0.0f}, {16.0f, -0.5f}, {1.0f, 2.0f}};
    ASSERT_EQ(points.GetCount(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(points[i].X, expected[i].X) << i;
        EXPECT_EQ(points[i].Y, expected[i].Y) << i;
    }
}

TEST(XMLAttributeHelpers, BoundingBoxNeedsAllFourValues)
{
    Document full("<image x=\"1.5\" y=\"2\" width=\"10\" height=\"20\"/>");
    float x = 0, y = 0, right = 0, bottom = 0;
    EXPECT_TRUE(CXMLAnnotationHelper::LoadBoundingBoxFromXML(full.Root(), x, y, right, bottom));
    EXPECT_EQ(x, 1.5f);
    // The last two outputs are edges and not sizes: 1.5 + 10 = 11.5 to the right and 2 + 20 = 22
    // at the bottom.
    EXPECT_EQ(right, 11.5f);
    EXPECT_EQ(bottom, 22.0f);

    Document partial("<image x=\"1\" y=\"2\" width=\"10\"/>");
    // Only the height is absent, and that is enough to refuse the whole box. A null element is
    // refused in the same way.
    EXPECT_FALSE(CXMLAnnotationHelper::LoadBoundingBoxFromXML(partial.Root(), x, y, right, bottom));
    EXPECT_FALSE(CXMLAnnotationHelper::LoadBoundingBoxFromXML(nullptr, x, y, right, bottom));
}

TEST(XMLAttributeHelpers, TransformGivesAngleAndFlips)
{
    // The first number of rotate is the angle. A scale of -1 in the first place means a horizontal
    // flip, in the second a vertical one. The rotation centre and the translate part are not
    // reported.
    struct {
        const char* xml;
        HRESULT result;
        float angle;
        bool horizontal;
        bool vertical;
    } cases[] = {
        {"<g transform=\"rotate(15.00,10.00,10.00)scale(-1,1)translate(-20,0)\"/>", S_OK, 15.0f, true, false},
        {"<g transform=\"scale(1,-1)\"/>", S_OK, 0.0f, false, true},
        {"<g transform=\"rotate(-90.50,0,0)\"/>", S_OK, -90.5f, false, false},
        {"<g transform=\"\"/>", E_FAIL, 0.0f, false, false},
        {"<g/>", E_INVALIDARG, 0.0f, false, false},
    };
    for (const auto& c : cases) {
        Document document(c.xml);
        // All three outputs start with values that the failing rows do not expect. An empty or
        // missing transform therefore has to reset them to 0 and false, even though the call
        // reports a failure.
        float angle = 7.0f;
        bool horizontal = true;
        bool vertical = true;
        EXPECT_EQ(CXMLAnnotationHelper::GetTransformAttributeFromNode(document.Root(), "transform", &angle,
                                                                      &horizontal, &vertical),
                  c.result)
            << c.xml;
        EXPECT_EQ(angle, c.angle) << c.xml;
        EXPECT_EQ(horizontal, c.horizontal) << c.xml;
        EXPECT_EQ(vertical, c.vertical) << c.xml;
    }
}

// ---------------------------------------------------------------------------

TEST(ExportLinkTags, IconModeWritesALinkedIconAfterTheObject)
{
    EnsureGuiApplication();
    CAtlStringA text = Written([](IORVELXMLWriter* writer) {
        // The start and end calls get the same arguments, since the end has to choose the same
        // form as the start did. Nothing is written between them, so the linked icon is the root
        // of this text.
        CXMLAnnotationHelper::CreateAnnotationLinkTagStart(writer, L"http://example.org", 5, 6, 14.5f, 14.5f, true,
                                                           boost::shared_ptr<IAnnotationResource>(), 0);
        CXMLAnnotationHelper::CreateAnnotationLinkTagEnd(writer, L"http://example.org", 5, 6, 14.5f, 14.5f, true,
                                                         boost::shared_ptr<IAnnotationResource>(), 0);
    });
    Document document(text.GetString());
    ASSERT_TRUE(document.ok()) << Str(text);
    TiXmlElement* link = document.Root();
    EXPECT_STREQ(link->Value(), "a");
    EXPECT_STREQ(link->Attribute("xlink:href"), "http://example.org");
    TiXmlElement* image = link->FirstChildElement("image");
    ASSERT_NE(image, nullptr);
    EXPECT_STREQ(image->Attribute("x"), "5.00");
    EXPECT_STREQ(image->Attribute("height"), "14.50");
    const char* href = image->Attribute("xlink:href");
    ASSERT_TRUE(HasBase64Prefix(href));
    // Qt can read GIF only where its image plug-in is present, so the size of the icon is checked
    // conditionally. The prefix check above applies in either case.
    if (QImageReader::supportedImageFormats().contains("gif")) {
        // Skips the 13 characters of the prefix just checked, so that only the encoded picture is
        // decoded.
        QImage icon = QImage::fromData(QByteArray::fromBase64(QByteArray(href + 13)), "GIF");
        EXPECT_EQ(icon.width(), 18);
        EXPECT_EQ(icon.height(), 18);
    }
}

TEST(ExportLinkTags, WrapperFormsByLinkKind)
{
    boost::shared_ptr<CFakeAnnotationResource> resource(new CFakeAnnotationResource());
    // Writes a rect between the start and end tags without icon mode. The resource is captured by
    // reference, so the changes made to it further down affect later calls.
    auto wrapper = [&](const wchar_t* link) {
        return Str(Written([&](IORVELXMLWriter* writer) {
            CXMLAnnotationHelper::CreateAnnotationLinkTagStart(writer, link, 0, 0, 14.5f, 14.5f, false, resource, 1);
            writer->startElement("rect");
            writer->endElement("rect");
            CXMLAnnotationHelper::CreateAnnotationLinkTagEnd(writer, link, 0, 0, 14.5f, 14.5f, false, resource, 1);
        }));
    };
    // A link into the attachments folder is cut down to the bare file name, while the absolute
    // file link in the next line keeps its path and loses only the scheme.
    EXPECT_EQ(wrapper(L"file://attachments/notes.pdf"), "<a xlink:href=\"notes.pdf\"><rect/></a>");
    EXPECT_EQ(wrapper(L"file:///home/a.pdf"), "<a xlink:href=\"/home/a.pdf\"><rect/></a>");
    EXPECT_EQ(wrapper(L"previousPage();"), "<a onclick=\"onPagePrev(evt)\"><rect/></a>");
    EXPECT_EQ(wrapper(L"nextPage();"), "<a onclick=\"onPageNext(evt)\"><rect/></a>");
    EXPECT_EQ(wrapper(L"firstPage();"), "<a onclick=\"displayPageWithUpdate(evt,7)\"><rect/></a>");
    // An unknown link opens no tag, so the end call has to recognise the same case and close none.
    // Otherwise the output would hold an unmatched end tag.
    EXPECT_EQ(wrapper(L"unknown"), "<rect/>");
    // Page links depend on the resource. When it cannot resolve the page, or when there is no
    // resource at all as in the last check, the object is written without a link and is not lost.
    resource->resolves = false;
    EXPECT_EQ(wrapper(L"page://3"), "<rect/>");
    resource.reset();
    EXPECT_EQ(wrapper(L"lastPage();"), "<rect/>");
}
