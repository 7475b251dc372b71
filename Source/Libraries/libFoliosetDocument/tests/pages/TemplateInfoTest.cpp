/*
 * Checks how CTemplateInfo turns a page into SVG text and back, and what it makes of odd, damaged
 * or outdated files. Most tests set fields on the fixture's form, write it to a string in one of
 * the save modes, and either compare that text exactly or parse it into a second page and compare
 * the fields. Others feed in handwritten SVG, or real files in a temporary folder, plain,
 * compressed or parsed ahead by CPageFilePrefetch. The brush id counter, the annotation kind
 * registry and the list of save errors belong to the process, not to a test, so tests that depend
 * on them set them first or put them back.
 */
#include <climits>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include "AnnotationFactory.h"
#include "AnnotationKinds.h"
#include "DecompressedFileWrapper.h"
#include "DocumentTestSupport.h"
#include "PageObjectProperties.h"
#include "GlobalFileSaveErrorInfo.h"
#include "PageFilePrefetch.h"
#include "TiXmlCondenseWhiteSpaceScope.h"
#include "IAnnotation4List.h"
#include "ITempFileManager.h"
#include "../../../../libAnnotation/tests/TempFileManagerStub.h"
#include "TemplateInfo.h"
#include "brushhelper.h"
#include "createorvelxmlwriter.h"
#include "xmlannotation.h"

namespace {

// A working folder that answers the reader's folder questions.
class CFakeWorkingFolder : public CTempFileManagerStub
{
public:
    COrvelFilePath GetPathNameForToken(const CAtlString&) override { return COrvelFilePath(); }
    COrvelFilePath CreateAbsoluteFilePathFromToken(const CAtlString&) override { return COrvelFilePath(); }
    // Copying into the working set fails here, and the path questions above and below get empty
    // paths, so page texts in these tests must not rely on files from the working folder.
    HRESULT CopyFileToWorkingSet(const COrvelFilePath&, const CAtlString&, CAtlString&) override { return E_FAIL; }
    COrvelDirectoryPath GetImagesDirectoryPath() override { return COrvelDirectoryPath(); }
    void setHadRdf(bool had) override { metadata = had; }
    bool isFromCompactGalleryItem() override { return compact; }

    // Set through setHadRdf while a page file is read; the file test uses it to see whether a
    // metadata.rdf beside the page was noticed.
    bool metadata = false;
    // Answer to isFromCompactGalleryItem. It starts false for each test because the fixture is
    // built anew, and turning it on switches off the short-answer upgrade.
    bool compact = false;
};

// An object whose write fails after it opened its element.
class CFailingObject : public CPageObject
{
public:
    CFailingObject() : CPageObject(ANNOTATION_SHAPE) {}
    HRESULT SaveToXML(XSAVE, IORVELXMLWriter* writer, long) override
    {
        // The element is opened and left open, so the failure reaches the page writer in the
        // middle of an object rather than before anything was written.
        writer->startElement("broken");
        return E_FAIL;
    }
};

// Must match the written text byte for byte, since tests look for it at position 0 together with
// the svg element that follows without a line break.
const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";

// A rectangle shape read from its element.
CComPtr<IAnnotation4Base> Shape(float left, float top, float right, float bottom)
{
    char text[256];
    // SVG wants a size where the caller gives edges: Shape(10, 20, 110, 70) becomes x 10, y 20,
    // width 100, height 50. %g drops trailing zeros and keeps six significant digits, so 100.7f is
    // written as 100.7.
    std::snprintf(text, sizeof text, "<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" stroke=\"#000000\" "
                  "stroke-width=\"2\"/>", left, top, right - left, bottom - top);
    CComPtr<IAnnotation4Base> shape;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
    // function that returns one. After a failure the test goes on with whatever pointer came back.
    EXPECT_EQ(S_OK, CXMLAnnotationHelper::CreateAnnotationFromXMLText(text, nullptr, &shape, false));
    return shape;
}

// Left, top, width and height, as text for readable failures.
std::string RawOf(IAnnotation4Base* object)
{
    float left = 0, top = 0, right = 0, bottom = 0;
    // The object answers with edges, which are turned back into a size so that the text lines up
    // with Box: edges 10, 20, 110, 70 give "10 20 100 50".
    object->get_RawPosition(&left, &top, &right, &bottom);
    char text[128];
    std::snprintf(text, sizeof text, "%g %g %g %g", left, top, right - left, bottom - top);
    return text;
}

// Expected counterpart of RawOf. Both must use the same format string, as the two texts are
// compared as they are.
std::string Box(float x, float y, float width, float height)
{
    char text[128];
    std::snprintf(text, sizeof text, "%g %g %g %g", x, y, width, height);
    return text;
}

// Counts the places where part starts. The search goes on one character after the last hit, so
// overlapping hits count too: "aa" is found twice in "aaa".
size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Fixture of all tests here. GoogleTest builds a new one for each test, so changes to form or
// folder do not carry over to the next.
class PageFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The environment has to stand before the first page is built, which is why form is
        // created here and not in its declaration.
        EnsureDocumentTestEnvironment();
        form.reset(new CTemplateInfo(&folder));
    }

    // Writes the page to a string. The HRESULT is handed out when asked for and otherwise dropped,
    // so a test that cares about a failed write must pass result.
    std::string Write(CTemplateInfo& page, XSAVE mode, HRESULT* result = nullptr)
    {
        CComPtr<IORVELXMLWriter> writer;
        IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
        // The 3 is the page number. It shows in the export, whose svg element carries id="page3".
        const HRESULT written = page.WritePageToXML(writer, mode, 3);
        if (result != nullptr)
            *result = written;
        return writer->get_output().GetString();
    }

    // Reads text into a new page, so a value found there came from the text or is a default, never
    // left over from form. The folder is the same one, so its flags apply here too.
    boost::shared_ptr<CTemplateInfo> Read(const std::string& text)
    {
        boost::shared_ptr<CTemplateInfo> page(new CTemplateInfo(&folder));
        TiXmlDocument document;
        document.Parse(text.c_str());
        EXPECT_TRUE(document.RootElement() != nullptr) << text;
        EXPECT_EQ(S_OK, page->ReadPageFromXML(document.RootElement(), false, false));
        return page;
    }

    // Goes through the text, not through a copy of the object: what the chosen mode does not write
    // is missing from the result.
    boost::shared_ptr<CTemplateInfo> RoundTrip(XSAVE mode = XSAVE_NORMAL) { return Read(Write(*form, mode)); }

    // Declared before form on purpose. Members are destroyed in reverse order, so the folder
    // outlives the page that was given a pointer to it.
    CFakeWorkingFolder folder;
    boost::shared_ptr<CTemplateInfo> form;
};

}  // namespace

TEST_F(PageFileTest, AnEmptyPageIsTheDeclarationAndASizedSvgInTheModesThatWriteIt)
{
    // A height of 0 counts as not set: the expected text below has 600, the same height a file
    // without one is read with.
    form->m_nPageHeight = 0;
    const struct {
        XSAVE mode;
        bool declaration;
    } cases[] = {{XSAVE_NORMAL, true}, {XSAVE_LEGACY_9, false}, {XSAVE_LEGACY_8, false},
                 {XSAVE_GALLERY, false}, {XSAVE_RECOVERY, true}, {XSAVE_CACHEDFILE, true}};
    for (const auto& c : cases) {
        // The element closes itself, which shows that a blank page gets no title, background
        // rectangle, definitions or empty groups in these modes.
        EXPECT_EQ(std::string(c.declaration ? kDeclaration : "") + "<svg width=\"800\" height=\"600\"/>",
                  Write(*form, c.mode))
            << c.mode;
    }
}

TEST_F(PageFileTest, PageValuesComeBackFromTheFile)
{
    form->m_nPageHeight = 900;
    form->m_strPageGuid = L"page.ABC";
    form->m_nShadeType = 15;
    // Lies inside the 800 by 900 page, so the clamping of the curtain on reading leaves it
    // unchanged.
    form->m_rcScreenCurtain = CRect(10, 20, 700, 880);
    // The title has characters that XML must escape and letters outside ASCII, so both the
    // escaping and the encoding have to survive the trip.
    form->m_strTitle = L"Fractions <1> & \u00e9t\u00e9";
    // The script holds "]]>", which would end a CDATA section early, besides a line break and a
    // bare "<". It must come back unchanged, white space included.
    form->m_strPageScript = L"puts 'a]]>b'\n x < y";
    form->m_pMixedRealityHotspots.reset(new CMixedRealityHotspot());
    form->m_pMixedRealityHotspots->SetEnable(true);
    form->m_pMixedRealityHotspots->AddHotspot(1, 2, 3);
    form->m_Annotations.Add(Shape(10, 20, 110, 70));

    const std::string text = Write(*form, XSAVE_NORMAL);
    // Position 0 fixes the order of the attributes as well as their values, and that the hotspots
    // come as the first child.
    EXPECT_EQ(0u, text.find(std::string(kDeclaration) + "<svg width=\"800\" height=\"900\" xml:id=\"page.ABC\" "
                                                          "shadetype=\"15\" shadeleft=\"10\" shadetop=\"20\" "
                                                          "shaderight=\"700\" shadebottom=\"880\"><mixedreality_hotspot"))
        << text;
    // The script has a line break of its own, so the search starts behind it: the writer itself
    // must add none after the script.
    EXPECT_EQ(std::string::npos, text.find('\n', text.find("</script>")));

    boost::shared_ptr<CTemplateInfo> back = Read(text);
    EXPECT_EQ(900, back->m_nPageHeight);
    EXPECT_EQ("page.ABC", Narrow(back->m_strPageGuid));
    EXPECT_EQ(15u, back->m_nShadeType);
    EXPECT_TRUE(back->m_rcScreenCurtain == form->m_rcScreenCurtain);
    EXPECT_TRUE(form->m_strTitle == back->m_strTitle) << Narrow(back->m_strTitle);
    EXPECT_EQ("puts 'a]]>b'\n x < y", Narrow(back->m_strPageScript));
    ASSERT_TRUE(back->m_pMixedRealityHotspots != nullptr);
    EXPECT_EQ(1, back->m_pMixedRealityHotspots->GetHotspotNumber());
    ASSERT_EQ(1u, back->m_Annotations.GetCount());
    EXPECT_EQ(Box(10, 20, 100, 50), RawOf(back->m_Annotations[0]));

    // A disabled list is not written.
    form->m_pMixedRealityHotspots->SetEnable(false);
    // The one hotspot is still in the list at this point; switching the list off is enough to keep
    // it out of the file.
    EXPECT_EQ(std::string::npos, Write(*form, XSAVE_NORMAL).find("mixedreality_hotspot"));
}

TEST_F(PageFileTest, SizesAndShadesReadWithinTheirLimits)
{
    const struct {
        // Attributes put into an svg element of width 800, so that no scaling mixes into the
        // results.
        const char* attributes;
        // Expected height. 150 is too small and gives the default 600, not the nearest allowed
        // height, while 200 is accepted; a height that is too large is cut to kMaxPageHeight
        // instead.
        int height;
        ULONG shade;
        // Expected curtain. Without a shadetype its edges are ignored. With one they are clamped
        // to the page: left -20 becomes 0, right 900 becomes 800 and bottom 701 becomes 700, the
        // page's height. An edge that is not a number reads as 0.
        CRect rect;
    } cases[] = {
        {"height=\"150\"", 600, 0, CRect(0, 0, 0, 0)},
        {"height=\"200\"", 200, 0, CRect(0, 0, 0, 0)},
        {"", 600, 0, CRect(0, 0, 0, 0)},
        {"height=\"99999999\"", CTemplateInfo::kMaxPageHeight, 0, CRect(0, 0, 0, 0)},
        {"height=\"700\" shadeleft=\"5\" shadetop=\"5\"", 700, 0, CRect(0, 0, 0, 0)},
        {"height=\"700\" shadetype=\"2\" shadeleft=\"-20\" shaderight=\"900\" shadetop=\"30\" shadebottom=\"701\"",
         700, 2, CRect(0, 30, 800, 700)},
        {"height=\"700\" shadetype=\"3\" shadetop=\"abc\"", 700, 3, CRect(0, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        boost::shared_ptr<CTemplateInfo> page = Read(std::string("<svg width=\"800\" ") + c.attributes + "/>");
        EXPECT_EQ(c.height, page->m_nPageHeight) << c.attributes;
        EXPECT_EQ(c.shade, page->m_nShadeType) << c.attributes;
        EXPECT_TRUE(page->m_rcScreenCurtain == c.rect) << c.attributes;
    }
}

TEST_F(PageFileTest, AWiderFileScalesTheObjectsAndIsWrittenBackAt800)
{
    form->m_Annotations.Add(Shape(100, 200, 300, 400));
    std::string text = Write(*form, XSAVE_GALLERY);
    // The first match is the svg element's own width, ahead of any object, and 11 is the length of
    // width="800". The object's numbers stay as they were, so the file now claims to be twice as
    // wide.
    text.replace(text.find("width=\"800\""), 11, "width=\"1600\"");
    boost::shared_ptr<CTemplateInfo> back = Read(text);
    ASSERT_EQ(1u, back->m_Annotations.GetCount());
    // The factor is 800 / 1600 = 0.5 and applies to position and size alike: left 100 and top 200
    // become 50 and 100, and the 200 by 200 size becomes 100 by 100.
    EXPECT_EQ(Box(50, 100, 100, 100), RawOf(back->m_Annotations[0]));
    // The scaling is done once, on reading. If the old width were written back, the next read
    // would halve the objects again.
    EXPECT_EQ(0u, Write(*back, XSAVE_GALLERY).find("<svg width=\"800\""));
}

TEST_F(PageFileTest, SolidAndTransparentBackgrounds)
{
    // "none" is a white fill, and white is not written back.
    boost::shared_ptr<CTemplateInfo> white = Read("<svg><rect fill=\"none\" st_id=\"4\"/></svg>");
    EXPECT_EQ(0, static_cast<int>(white->m_BackgroundBrush.m_eBrushType));
    // The value is ARGB, so this is white at full opacity although the file said "none".
    EXPECT_EQ(0xFFFFFFFFu, white->m_BackgroundBrush.m_SolidBrush.m_Color.GetValue());
    EXPECT_EQ(std::string::npos, Write(*white, XSAVE_GALLERY).find("<rect"));

    // An unregistered style id gives a white fill with a new id.
    const int before = SDBrushHelper::m_IDCounter;
    boost::shared_ptr<CTemplateInfo> unknown = Read("<svg><rect style=\"fill:url(#777)\"/></svg>");
    EXPECT_EQ(0xFFFFFFFFu, unknown->m_BackgroundBrush.m_SolidBrush.m_Color.GetValue());
    // Checked against the counter noted before the read, because its value depends on the tests
    // that ran earlier in the process.
    EXPECT_EQ(before + 1, unknown->m_BackgroundBrush.m_nID);

    // A transparent fill writes the plain colour, which reads back as a
    // solid fill while the plain colour stays white.
    form->m_BackgroundBrush.m_eBrushType = SDBrushConfigure::BrushTypeTransparent;
    form->m_BackgroundBrush.m_nID = 12;
    // Green is the middle byte whether red or blue comes first, so this reads as #00ff00 in either
    // byte order.
    form->m_crBackgroundColor = 0x00FF00;
    const std::string text = Write(*form, XSAVE_GALLERY);
    EXPECT_NE(std::string::npos,
              text.find("<rect x=\"0\" y=\"0\" width=\"100%\" height=\"100%\" fill=\"#00ff00\" st_id=\"12\"/>"))
        << text;
    boost::shared_ptr<CTemplateInfo> back = Read(text);
    EXPECT_EQ(0, static_cast<int>(back->m_BackgroundBrush.m_eBrushType));
    EXPECT_EQ(0xFF00FF00u, back->m_BackgroundBrush.m_SolidBrush.m_Color.GetValue());
    EXPECT_EQ(12, back->m_BackgroundBrush.m_nID);
    EXPECT_EQ(0xFFFFFFu, back->m_crBackgroundColor);
}

TEST_F(PageFileTest, FillIdsStayInTheCountersRange)
{
    // A fill without an id writes none, so nothing reads back as 4294967295.
    form->m_BackgroundBrush.m_SolidBrush.m_Color = Color(0xFF112233u);
    // As an unsigned 32-bit number, -1 is the 4294967295 that must not reach the file.
    form->m_BackgroundBrush.m_nID = -1;
    const std::string text = Write(*form, XSAVE_GALLERY);
    // The element ends right after the fill, which shows that no st_id was written.
    EXPECT_NE(std::string::npos, text.find("fill=\"#112233\"/>")) << text;

    // An id above the counter's range is ignored; a smaller one raises it.
    SDBrushHelper::m_IDCounter = 40;
    boost::shared_ptr<CTemplateInfo> huge = Read("<svg><rect fill=\"#000000\" st_id=\"4294967295\"/></svg>");
    // The id from the file is dropped and the next one from the counter is taken, 40 + 1. Adopting
    // the huge id would have left the counter with no room to go on.
    EXPECT_EQ(41, huge->m_BackgroundBrush.m_nID);
    EXPECT_EQ(41, SDBrushHelper::m_IDCounter);
    boost::shared_ptr<CTemplateInfo> raised = Read("<svg><rect fill=\"#000000\" st_id=\"90\"/></svg>");
    // 90 is above the counter's 41, so the fill keeps its id and the counter moves up to it. Ids
    // given out later then start at 91 and cannot repeat one from the file.
    EXPECT_EQ(90, raised->m_BackgroundBrush.m_nID);
    EXPECT_EQ(90, SDBrushHelper::m_IDCounter);
}

TEST_F(PageFileTest, AGradientBackgroundWritesItsDefinitionOnceBeforeTheRectangle)
{
    form->m_BackgroundBrush.m_eBrushType = SDBrushTypeLinearGradient;
    form->m_BackgroundBrush.m_LinearGradientBrush.m_Color1 = Color(0xFFFF0000u);
    form->m_BackgroundBrush.m_LinearGradientBrush.m_Color2 = Color(0xFF0000FFu);
    // The id ties the two parts together: the rectangle refers to the gradient as url(#31), and
    // reading has to find the definition under that number.
    form->m_BackgroundBrush.m_nID = 31;
    const std::string text = Write(*form, XSAVE_NORMAL);
    // The definition must appear once even though the page writer passes through several parts of
    // the page that could ask for the brush.
    EXPECT_EQ(1u, Count(text, "class=\"st_brush\""));
    EXPECT_LT(text.find("st_brush"), text.find("<rect x=\"0\" y=\"0\" width=\"100%\" height=\"100%\" "
                                               "style=\"fill:url(#31)\"/>"))
        << text;
    boost::shared_ptr<CTemplateInfo> back = Read(text);
    EXPECT_EQ(SDBrushTypeLinearGradient, back->m_BackgroundBrush.m_eBrushType);
    EXPECT_EQ(0xFFFF0000u, back->m_BackgroundBrush.m_LinearGradientBrush.m_Color1.GetValue());
}

TEST_F(PageFileTest, PatternsAreNamedByModeAndReadBackIntoTheirSlots)
{
    // The height 100.7 is cut to 100, not rounded to 101. That 100 is both the height of the top
    // rectangle and the y at which the repeating pattern begins.
    form->m_pProtectedNonRepeatingPattern = Shape(0, 0, 800, 100.7f);
    form->m_pProtectedRepeatingPattern = Shape(0, 0, 100, 50);
    const std::string legacy = Write(*form, XSAVE_LEGACY_8);
    EXPECT_NE(std::string::npos, legacy.find("<pattern id=\"MainPattern\" patternUnits=\"userSpaceOnUse\" x=\"0\" "
                                             "y=\"100\" width=\"100\" height=\"50\">"))
        << legacy;
    EXPECT_NE(std::string::npos, legacy.find("</defs><rect fill=\"url(#TopLeftPattern)\" stroke=\"none\" x=\"0\" "
                                             "y=\"0\" width=\"800\" height=\"100\"/><rect fill=\"url(#MainPattern)\" "
                                             "stroke=\"none\" x=\"0\" y=\"100\" width=\"100\" height=\"100%\"/></g>"))
        << legacy;
    const std::string current = Write(*form, XSAVE_NORMAL);
    EXPECT_NE(std::string::npos, current.find("id=\"RepeatingPattern\""));
    std::string lower = current;
    // Changes the first occurrence, the id in the definitions, and leaves the
    // url(#RepeatingPattern) after it alone. 16 is the length of the name. The page must still
    // load, so the id is matched without regard to case.
    lower.replace(lower.find("RepeatingPattern"), 16, "repeatingpattern");

    for (const std::string& text : {legacy, current, lower}) {
        boost::shared_ptr<CTemplateInfo> back = Read(text);
        ASSERT_TRUE(back->m_pProtectedNonRepeatingPattern != nullptr);
        ASSERT_TRUE(back->m_pProtectedRepeatingPattern != nullptr);
        // A pattern read from a file is a list holding its objects, unlike the bare shape that
        // form was given, so the shape has to be taken out of the list before its box is compared.
        CComQIPtr<IAnnotation4List, &UUID_IAnnotation4List> pattern(back->m_pProtectedRepeatingPattern);
        ASSERT_TRUE(pattern != nullptr);
        ASSERT_EQ(1u, pattern->GetCount());
        EXPECT_EQ(Box(0, 0, 100, 50), RawOf(pattern->GetSubAnnotationByIndex(0)));
        // Pattern objects must not turn up among the page's own objects as well, or they would be
        // drawn and saved twice.
        EXPECT_EQ(0u, back->m_Annotations.GetCount());
    }
}

// Extents that no int holds (a file's pattern may stand anywhere) lay out
// as patterns without extent, never as whatever the conversion yields.
TEST_F(PageFileTest, PatternsBeyondTheIntegerRangeLayOutWithoutExtent)
{
    const struct {
        // The values go wrong in different ways: 3e9 is above the largest int, 2147483647; the
        // polyline from -3e38 to 3e38 spans 6e38, which is more than a float can hold; and nan is
        // not a number at all.
        const char* shape;
        const char* height; // of the non-repeating pattern's rectangle
    } cases[] = {
        {"<rect x=\"0\" y=\"0\" width=\"3e9\" height=\"4e9\"/>", "0"},
        {"<rect x=\"-3e38\" y=\"-3e38\" width=\"3e38\" height=\"3e38\"/>", "0"},
        {"<polyline points=\"0,0 3e9,4e9\"/>", "0"},
        {"<polyline points=\"-3e38,-3e38 3e38,3e38\"/>", "0"},
        {"<ellipse cx=\"0\" cy=\"0\" rx=\"3e9\" ry=\"3e9\"/>", "0"},
        {"<line x1=\"0\" y1=\"0\" x2=\"3e9\" y2=\"nan\"/>", "1"},
    };
    for (const auto& c : cases) {
        // The same shape fills both slots, so one text checks the extent of the non-repeating
        // pattern as well as the place and width of the repeating one.
        boost::shared_ptr<CTemplateInfo> page =
            Read(std::string("<svg><g class=\"protected\"><defs><pattern id=\"TopLeftPattern\">") + c.shape +
                 "</pattern><pattern id=\"RepeatingPattern\">" + c.shape + "</pattern></defs></g></svg>");
        const std::string text = Write(*page, XSAVE_NORMAL);
        EXPECT_NE(std::string::npos,
                  text.find(std::string("</defs><rect fill=\"url(#TopLeftPattern)\" stroke=\"none\" x=\"0\" "
                                        "y=\"0\" width=\"0\" height=\"") +
                            c.height +
                            "\"/><rect fill=\"url(#RepeatingPattern)\" stroke=\"none\" x=\"0\" y=\"0\" "
                            "width=\"0\" height=\"100%\"/></g>"))
            << c.shape << "\n" << text;
    }
}

TEST_F(PageFileTest, PatternIdsOutsideTheListAndGroupsAsPatterns)
{
    const std::string shape = "<rect x=\"1\" y=\"2\" width=\"30\" height=\"40\"/>";
    boost::shared_ptr<CTemplateInfo> top = Read("<svg><g class=\"protected\"><defs><pattern id=\"TopPattern\">" + shape +
                                                "</pattern><pattern id=\"LeftPattern\">" + shape +
                                                "</pattern></defs></g></svg>");
    // The two slots are filled independently: TopPattern is not taken for the non-repeating slot,
    // yet LeftPattern beside it still lands in the repeating one.
    EXPECT_TRUE(top->m_pProtectedNonRepeatingPattern == nullptr);
    EXPECT_TRUE(top->m_pProtectedRepeatingPattern != nullptr);

    boost::shared_ptr<CTemplateInfo> odd = Read("<svg><g class=\"protected\"><defs><pattern id=\"TopLeftPattern\">" +
                                                shape + "</pattern><pattern id=\"Other\">" + shape +
                                                "</pattern></defs></g></svg>");
    // TopLeftPattern is a known id, but the unlisted "Other" after it leaves both slots empty.
    EXPECT_TRUE(odd->m_pProtectedNonRepeatingPattern == nullptr);
    EXPECT_TRUE(odd->m_pProtectedRepeatingPattern == nullptr);

    // A group as a pattern is flattened into the pattern's own group.
    CComPtr<IAnnotation4List> group = CreateCollectionObject(nullptr);
    group->InsertAnnotation(Shape(0, 0, 10, 10), -1);
    group->InsertAnnotation(Shape(20, 0, 30, 10), -1);
    CComQIPtr<IAnnotation4Base, &UUID_IAnnotation4Base> groupBase(group);
    form->m_pProtectedNonRepeatingPattern = groupBase.p;
    boost::shared_ptr<CTemplateInfo> back = RoundTrip();
    CComQIPtr<IAnnotation4List, &UUID_IAnnotation4List> pattern(back->m_pProtectedNonRepeatingPattern);
    ASSERT_TRUE(pattern != nullptr);
    // Two shapes, not one group: had the group been kept as it was, the count would be 1.
    ASSERT_EQ(2u, pattern->GetCount());
    EXPECT_EQ(ANNOTATION_SHAPE, pattern->GetSubAnnotationByIndex(0)->GetAnnotationType());
}

TEST_F(PageFileTest, ALinkMarkerNamesTheLinkOfTheObjectBeforeIt)
{
    const std::string shape = "<rect x=\"1\" y=\"2\" width=\"30\" height=\"40\"/>";
    boost::shared_ptr<CTemplateInfo> page =
        Read("<svg><g class=\"foreground\"><a xlink:href=\"page9.svg\"/>" + shape + shape +
             "<a xlink:href=\"http://example.com/\"/><DEFS/></g></svg>");
    // Neither the markers nor the upper-case DEFS become objects; what remains are the two shapes.
    ASSERT_EQ(2u, page->m_Annotations.GetCount());
    // The first marker has no object before it, so its page9.svg is dropped and does not slip on
    // to the shape that follows.
    EXPECT_EQ("", Narrow(PageObjects::StringOf(page->m_Annotations[0], PROPID_LINK)));
    EXPECT_EQ("http://example.com/", Narrow(PageObjects::StringOf(page->m_Annotations[1], PROPID_LINK)));
}

TEST_F(PageFileTest, OldShortAnswerQuestionsGetTheirAnswerBox)
{
    // The registered kind makes a box of 300 by 20, so that the test can tell the size given on
    // creation from the one the upgrade sets.
    CAnnotationFactory::RegisterKind(ANNOTATION_SHORTANSWER, [](ITempFileManager*) -> IAnnotation4Base* {
        return new CPageObject(ANNOTATION_SHORTANSWER, RectF(0, 0, 300, 20));
    });
    const std::string question =
        "<g class=\"question\"><votemetadata><questiontext format=\"short-answer\"/></votemetadata></g>";
    const std::string shape = "<rect x=\"10\" y=\"20\" width=\"30\" height=\"100\"/>";

    boost::shared_ptr<CTemplateInfo> old = Read("<svg><g class=\"foreground\">" + shape + question + "</g></svg>");
    ASSERT_EQ(2u, old->m_Annotations.GetCount());
    EXPECT_EQ(ANNOTATION_SHORTANSWER, old->m_Annotations[1]->GetAnnotationType());
    // The top, 120, is the bottom edge of the shape before the question, 20 + 100. Width and
    // height differ from the 300 by 20 the box was made with, so the upgrade lays it out anew.
    EXPECT_EQ(Box(30, 120, 270, 37), RawOf(old->m_Annotations[1]));

    // An answer box after the question stops the walk: a later old question
    // is left as it is.
    boost::shared_ptr<CTemplateInfo> current = Read("<svg><g class=\"foreground\">" + shape + question +
                                                    "<g class=\"shortanswer\"/>" + question + "</g></svg>");
    // The shape and the answer box from the file. An upgrade of the second question would have
    // made it three.
    ASSERT_EQ(2u, current->m_Annotations.GetCount());
    EXPECT_EQ("10 20 30 100", RawOf(current->m_Annotations[0]));

    // Only "foreground" groups are upgraded, and never a compact gallery item.
    EXPECT_EQ(1u, Read("<svg><g class=\"other\">" + shape + question + "</g></svg>")->m_Annotations.GetCount());
    // The pages read below ask the same folder, so this takes effect at once for the text that was
    // upgraded further up.
    folder.compact = true;
    EXPECT_EQ(1u, Read("<svg><g class=\"foreground\">" + shape + question + "</g></svg>")->m_Annotations.GetCount());
    // The registry outlives the test, so the kind is taken out again before other tests read
    // pages.
    CAnnotationFactory::UnregisterKind(ANNOTATION_SHORTANSWER);
}

// A question that gives its description, and a choice that notes the
// properties put on it.
class CDescribedQuestion : public CPageObject
{
public:
    explicit CDescribedQuestion(const char* format) : CPageObject(ANNOTATION_QUESTION), m_format(format) {}
    HRESULT GetProperty(CAnnProp* property) override
    {
        // The cast below relies on the id: a property with PROPID_QUESTIONXML has to be a
        // CStringAProp. Null and other ids go on to the base class.
        if (property && property->m_propertyID == PROPID_QUESTIONXML) {
            static_cast<CStringAProp*>(property)->m_value =
                CAtlStringA("<questiontext format=\"") + m_format + "\"/>";
            return S_OK;
        }
        return CPageObject::GetProperty(property);
    }

private:
    // Borrowed, not copied: the text must live as long as the question. The test passes string
    // literals.
    const char* m_format;
};

// Tells the test which properties the page reader puts on a choice, by writing their ids into a
// list the test owns.
class CNotedChoice : public CPageObject
{
public:
    explicit CNotedChoice(std::vector<int>* put) : CPageObject(ANNOTATION_MULTIPLECHOICE), m_put(put) {}
    HRESULT StoreProperty(const CAnnProp& property) override
    {
        // Noted before it is passed on, so the id is recorded even if the base class refuses the
        // property.
        m_put->push_back(int(property.m_propertyID));
        return CPageObject::StoreProperty(property);
    }

private:
    // Not owned. The list has to outlive the choice, and so the test declares it ahead of the page
    // that holds the choice.
    std::vector<int>* m_put;
};

// A page read brings its question's choices in line with the question's
// format: choices of a question that takes several answers become boxes to
// tick (property 119), whatever look they were stored with.
TEST_F(PageFileTest, ChoicesAreMadeToMatchTheirQuestionsFormatWhenThePageIsRead)
{
    const struct {
        const char* format;
        // Ids expected in the order they are put. For "numeric" the list is empty: choices that
        // need no change must not be touched at all.
        std::vector<int> put;
    } cases[] = {{"selection", {119}}, {"numeric", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const char* format = c.format;
        std::vector<int> put;
        CAnnotationFactory::RegisterKind(ANNOTATION_QUESTION, [format](ITempFileManager*) -> IAnnotation4Base* {
            return new CDescribedQuestion(format);
        });
        // Captures put by reference, and put lives for one turn of the loop. The factory must
        // therefore be replaced before the turn ends, or a later read would write into a dead
        // list.
        CAnnotationFactory::RegisterKind(ANNOTATION_MULTIPLECHOICE, [&put](ITempFileManager*) -> IAnnotation4Base* {
            return new CNotedChoice(&put);
        });
        boost::shared_ptr<CTemplateInfo> page =
            Read("<svg><g class=\"foreground\"><g class=\"question\"/><g class=\"questionchoice\"/></g></svg>");
        // The real kinds again, for the tests that follow in this process.
        RegisterBuiltInAnnotationKinds();
        // Checked after the built-in kinds are back, since a failing ASSERT leaves the test at
        // once and would otherwise leave these factories registered.
        ASSERT_EQ(2u, page->m_Annotations.GetCount());
        EXPECT_EQ(c.put, put);
    }
}

TEST_F(PageFileTest, TheExportTilesTheRepeatingPatternAndShowsThePagePicture)
{
    form->m_strPageGuid = L"page.G";
    form->m_pProtectedRepeatingPattern = Shape(0, 0, 100, 50);
    form->m_Annotations.Add(Shape(1, 1, 5, 5));
    const std::string text = Write(*form, XSAVE_SVGEXPORT);
    EXPECT_EQ(0u, text.find("<svg width=\"800\" height=\"600\" xml:id=\"page.G\" id=\"page3\" x=\"130\" y=\"90\" "
                            "preserveAspectRatio=\"xMinYMin meet\" viewBox=\"0 0 800 600\">"))
        << text;
    // The export spells the pattern out as tiles instead of referring to a definition.
    EXPECT_EQ(std::string::npos, text.find("<defs"));
    // A 100 by 50 tile fits 800 / 100 = 8 times across the page and 600 / 50 = 12 times down it,
    // which makes 96 paths.
    EXPECT_EQ(8u * 12u, Count(text, "<path ")) << text;
    EXPECT_EQ(1u, Count(text, "<rect "));
    // The last tile, column 7 and row 11 counted from 0, starts at 7 * 100 = 700 and 11 * 50 =
    // 550.
    EXPECT_NE(std::string::npos, text.find("d=\"M700.00 550.00 L800.00 550.00"));
    // The foreground group holds a picture named after the page's guid in place of the objects, so
    // the shape added above is not written there.
    EXPECT_NE(std::string::npos,
              text.find("<g class=\"foreground\"><image width=\"100%\" height=\"100%\" xlink:href=\"page.G.png\"/></g>"));
    // Drawing the tiles must leave the pattern where it was; otherwise a save after an export
    // would store it displaced.
    EXPECT_EQ(Box(0, 0, 100, 50), RawOf(form->m_pProtectedRepeatingPattern));
}

TEST_F(PageFileTest, AFailedObjectWriteReachesTheCallerAndTheSaveErrors)
{
    // The list is shared by the process, so it is emptied first; the single entry expected below
    // then belongs to this write.
    CGlobalFileSaveErrorInfo::Clear();
    CComPtr<CFailingObject> broken;
    // Attach takes over the reference the new object starts with. Assigning the pointer would add
    // another one and the object would never be freed.
    broken.Attach(new CFailingObject());
    form->m_Annotations.Add(Shape(0, 0, 5, 5));
    form->m_Annotations.Add(AsBase(broken));
    HRESULT result = S_OK;
    Write(*form, XSAVE_NORMAL, &result);
    EXPECT_EQ(E_FAIL, result);
    const std::vector<CGlobalFileSaveErrorInfo::Entry> errors = CGlobalFileSaveErrorInfo::GetErrors();
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ(E_FAIL, errors[0].result);
    EXPECT_EQ(CAtlString(L"WritePageAnnotationsToXML failed in WritePageToXML"), errors[0].text);
    EXPECT_FALSE(SDBrushHelper::IsBrushSaved(0));
}

TEST_F(PageFileTest, PageFilesPlainOrCompressedAndTheirFailures)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const COrvelDirectoryPath folderPath(CAtlString(dir.path().toStdWString().c_str()));
    const COrvelFilePath plain = folderPath.CreateFilePath(L"page0.svg");
    const COrvelFilePath packed = folderPath.CreateFilePath(L"page1.svg");
    const std::string text = std::string(kDeclaration) + "<svg width=\"800\" height=\"640\"><title>T</title></svg>";
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before it is read.
    std::ofstream(plain.GetFilePathStringA_UTF8().GetString()) << text;
    ASSERT_EQ(0, compressBytesToFile(reinterpret_cast<const unsigned char*>(text.data()),
                                     static_cast<unsigned long>(text.size()), packed, 9));
    // Both names end in .svg, so the reader has to tell a compressed file by its content.
    for (const COrvelFilePath& path : {plain, packed}) {
        CTemplateInfo page(&folder);
        EXPECT_EQ(S_OK, page.ReadPageFromSVGFile(path, false));
        EXPECT_EQ(640, page.m_nPageHeight);
        EXPECT_EQ(CAtlString(L"T"), page.m_strTitle);
    }
    // The folder has no metadata.rdf yet. The file is written just below, and the last check
    // expects the flag to be set.
    EXPECT_FALSE(folder.metadata);

    std::ofstream(folderPath.CreateFilePath(L"metadata.rdf").GetFilePathStringA_UTF8().GetString()) << "<rdf/>";
    const COrvelFilePath empty = folderPath.CreateFilePath(L"page2.svg");
    // Nothing is written; opening the stream is what creates the empty file.
    std::ofstream(empty.GetFilePathStringA_UTF8().GetString()).flush();
    const COrvelFilePath broken = folderPath.CreateFilePath(L"page3.svg");
    std::ofstream(broken.GetFilePathStringA_UTF8().GetString()) << "<svg><title>";
    // The same page takes all the failing reads and then a good one, which shows that a failure
    // neither changes its values nor spoils it for later use.
    CTemplateInfo page(&folder);
    EXPECT_EQ(E_FAIL, page.ReadPageFromSVGFile(folderPath.CreateFilePath(L"missing.svg"), false));
    EXPECT_EQ(E_FAIL, page.ReadPageFromSVGFile(empty, false));
    EXPECT_TRUE(FAILED(page.ReadPageFromSVGFile(broken, false)));
    EXPECT_EQ(600, page.m_nPageHeight);
    EXPECT_TRUE(page.m_strTitle.IsEmpty());
    EXPECT_EQ(S_OK, page.ReadPageFromSVGFile(plain, false));
    EXPECT_TRUE(folder.metadata);
}

// Page files parsed ahead on other threads read as the files themselves
// do; the kinds the prefetch leaves to the reader come back empty.
TEST_F(PageFileTest, PrefetchedPageFilesReadAsTheFilesDo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const COrvelDirectoryPath folderPath(CAtlString(dir.path().toStdWString().c_str()));
    // The height of 700 differs from the default 600, so a page whose height was not read stands
    // out.
    auto page = [](const char* title) {
        return std::string(kDeclaration) + "<svg width=\"800\" height=\"700\"><title>" + title + "</title></svg>";
    };
    const std::string packedText = page("packed");
    struct Case {
        const wchar_t* name;
        std::string text; // written as it is, but for "packed" and "missing"
        // Whether Take hands out a document. True does not mean the file is good: broken.svg and
        // rootless.svg are handed out and then refused by the reader, with the same result as from
        // the file.
        bool prefetched;
        HRESULT result;
        const wchar_t* title;
    } cases[] = {
        {L"plain.svg", page("plain"), true, S_OK, L"plain"},
        // White space is kept, also when condensing was on before.
        {L"spaces.svg", page(" two  spaces "), true, S_OK, L" two  spaces "},
        {L"packed.svg", "", false, S_OK, L"packed"},
        {L"blank.svg", " " + page("blank"), false, S_OK, L"blank"},
        {L"empty.svg", "", false, E_FAIL, L""},
        {L"missing.svg", "", false, E_FAIL, L""},
        {L"broken.svg", "<svg><title>", true, E_INVALIDARG, L""},
        {L"rootless.svg", "<!-- nothing -->", true, E_FAIL, L""},
        // The text ends at its first zero byte.
        {L"zero.svg", page("zero") + std::string(1, '\0') + "<junk", true, S_OK, L"zero"},
    };
    std::vector<std::string> files;
    // The files must be on disk before the prefetch is built, as it may start reading them right
    // away.
    for (const Case& c : cases) {
        const COrvelFilePath path = folderPath.CreateFilePath(c.name);
        files.push_back(path.GetFilePathStringA_UTF8().GetString());
        if (std::wstring(c.name) == L"packed.svg")
            ASSERT_EQ(0, compressBytesToFile(reinterpret_cast<const unsigned char*>(packedText.data()),
                                             static_cast<unsigned long>(packedText.size()), path, 9));
        else if (std::wstring(c.name) != L"missing.svg")
            std::ofstream(files.back(), std::ios::binary) << c.text;
    }
    // Condensing is switched on beforehand to show that neither way of reading depends on the
    // setting; with it in force, " two  spaces " would lose its spaces.
    TiXmlCondenseWhiteSpaceScope condensing(true);
    CPageFilePrefetch prefetch(files);
    for (size_t i = 0; i < files.size(); ++i) {
        const Case& c = cases[i];
        const COrvelFilePath path = folderPath.CreateFilePath(c.name);
        const boost::shared_ptr<TiXmlDocument> parsed = prefetch.Take(i);
        // A null here is no failure. It tells the caller to read the file itself, which the lines
        // below do for all cases.
        EXPECT_EQ(c.prefetched, parsed != nullptr) << files[i];
        CTemplateInfo fromFile(&folder);
        EXPECT_EQ(c.result, fromFile.ReadPageFromSVGFile(path, false)) << files[i];
        EXPECT_EQ(CAtlString(c.title), fromFile.m_strTitle) << files[i];
        if (!parsed)
            continue;
        CTemplateInfo prefetched(&folder);
        // Has to match the direct read in result, title and height, so that callers can use either
        // way without telling them apart.
        EXPECT_EQ(c.result, prefetched.ReadPageFromParsedSVGFile(path, *parsed, false)) << files[i];
        EXPECT_EQ(CAtlString(c.title), prefetched.m_strTitle) << files[i];
        EXPECT_EQ(fromFile.m_nPageHeight, prefetched.m_nPageHeight) << files[i];
    }
    // An index one past the last file gives null rather than waiting for a document that will
    // never come.
    EXPECT_EQ(nullptr, prefetch.Take(files.size()));
}

// Many more files than the prefetch keeps ahead come in their order, also
// with the documents handed back to be freed; a prefetch left before its
// end stops its threads. The pages are large enough together to be parsed
// on threads.
TEST_F(PageFileTest, PrefetchKeepsTheOrderOfManyFilesAndStopsWhenLeft)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<std::string> files;
    // A comment of 4007 characters in each file, so 60 files come to about 240,000 characters
    // without changing what is read from them.
    const std::string padding = "<!--" + std::string(4000, 'x') + "-->";
    for (int i = 0; i < 60; ++i) {
        files.push_back(dir.path().toStdString() + "/page" + std::to_string(i) + ".svg");
        std::ofstream(files.back()) << "<svg>" << padding << "<title>" << i << "</title></svg>";
    }
    {
        CPageFilePrefetch prefetch(files);
        for (size_t i = 0; i < files.size(); ++i) {
            boost::shared_ptr<TiXmlDocument> parsed = prefetch.Take(i);
            ASSERT_TRUE(parsed != nullptr) << i;
            const TiXmlElement* title = parsed->RootElement()->FirstChildElement("title");
            ASSERT_TRUE(title != nullptr) << i;
            // The title is the file's own number, so a document delivered out of turn shows at
            // once. The check comes before Recycle because the text belongs to the document.
            EXPECT_EQ(std::to_string(i), title->GetText()) << i;
            // Files 0, 3, 6 and so on are kept and freed here, the others are handed back, so both
            // ways are mixed within one run. Recycle also clears the caller's pointer, which the
            // next check relies on.
            if (i % 3 != 0)
                prefetch.Recycle(parsed);
            EXPECT_EQ(i % 3 != 0, parsed == nullptr) << i;
        }
    }
    // Starts at file 3 without taking 0 to 2 and is destroyed with most files untaken. If its
    // threads did not stop, the test would hang or they would outlive the list of files.
    CPageFilePrefetch left(files);
    EXPECT_TRUE(left.Take(3) != nullptr);
}

namespace {

// Global because a Qt message handler is a plain function pointer and cannot carry the test's own
// variables.
QStringList g_warnings;

// Takes messages of any type, so an unexpected debug line would also count towards the single
// message the test allows.
void CatchWarning(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_warnings << text;
}

} // namespace

// A page file that is not sound XML is refused, read directly or parsed
// ahead, with the parser's reason and where it stopped.
TEST_F(PageFileTest, APageThatIsNotSoundXmlIsRefusedWithTheReason)
{
    TiXmlCondenseWhiteSpaceScope keep;
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/page0.svg";
    std::ofstream(path, std::ios::binary) << kDeclaration << "\n<svg width=\"800\"><g class=\"foreground\"></svg>";
    // The first turn reads the file directly, the second has it parsed ahead; both must give the
    // same result and the same message.
    for (int ahead = 0; ahead < 2; ++ahead) {
        g_warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(&CatchWarning);
        CTemplateInfo page(&folder);
        const COrvelFilePath file{CAtlString(path.c_str())};
        // Parsed while the handler is in place, so a message given during the parsing itself would
        // be counted too.
        boost::shared_ptr<TiXmlDocument> parsed = ahead ? CPageFilePrefetch::Prepare(path) : nullptr;
        const HRESULT read = ahead ? page.ReadPageFromParsedSVGFile(file, *parsed, false)
                                   : page.ReadPageFromSVGFile(file, false);
        // Put back before the checks, as a failing ASSERT would leave the test with the handler
        // still installed.
        qInstallMessageHandler(previous);
        EXPECT_EQ(E_INVALIDARG, read) << ahead;
        // Exactly one message: parsing ahead and then reading must not report the same fault
        // twice.
        ASSERT_EQ(1, g_warnings.size()) << ahead;
        EXPECT_TRUE(g_warnings[0].contains("page0.svg: it is not sound XML: Error reading end tag. (line 2, column"))
            << g_warnings[0].toStdString();
    }
}
