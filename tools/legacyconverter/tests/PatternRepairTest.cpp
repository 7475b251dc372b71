// Background pattern repair: the invisible full-height rectangle and the
// main pattern's lines drawn out across the page.
#include "CPatternUtility.h"
#include "LessonConversionSupport.h"
#include "XMLHelper.h"
#include "createorvelxmlwriter.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Only records a failed parse and still returns the document, so a test goes on with whatever tree
// was built.
boost::shared_ptr<TiXmlDocument> Parse(const std::string& text)
{
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
    EXPECT_TRUE(SUCCEEDED(TiXmlHelper::InitializeTiXmlDocumentFromText(document, text.c_str())));
    return document;
}

// The pattern as written by the repair, parsed again.
boost::shared_ptr<TiXmlDocument> Repair(const std::string& pattern)
{
    lessontest::EnsureObjectLibrary();
    CComPtr<IORVELXMLWriter> writer;
    EXPECT_TRUE(SUCCEEDED(IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer)));
    // The result is read from the writer's text and parsed afresh, so the tests see what would be
    // stored, not the tree that was handed in.
    EXPECT_EQ(S_OK, CPatternUtility::CheckPattern(Parse(pattern), writer));
    return Parse(writer->get_output().GetString());
}

// Needs a document with a root element. The pointer belongs to the document, so the caller must
// keep the document alive while using it; the result is null when the root has no direct "g"
// child.
const TiXmlElement* Group(const boost::shared_ptr<TiXmlDocument>& document)
{
    return document->FirstChildElement()->FirstChildElement("g");
}

// Gives the x1 and x2 texts in document order, direct children only. Every line must carry both
// attributes, because a missing one yields a null pointer that cannot become a string.
std::vector<std::pair<std::string, std::string>> LineSpans(const TiXmlElement* group)
{
    std::vector<std::pair<std::string, std::string>> spans;
    for (const TiXmlElement* child = group->FirstChildElement("line"); child;
         child = child->NextSiblingElement("line"))
        spans.emplace_back(child->Attribute("x1"), child->Attribute("x2"));
    return spans;
}

// Comparing as numbers keeps the test free of how the writer formats them; text that is no number
// makes stod throw.
double Number(const std::string& text)
{
    return std::stod(text);
}

} // namespace

TEST(PatternRepair, ShortGroupGetsInvisibleRectOfTheTileHeight)
{
    struct Case
    {
        const char* groupHeight;
        bool gainsRect;
    };
    // The tile is 40 high. A group of 30 falls short and gains the rectangle, while 39 is near
    // enough to 40 to be left alone.
    for (const Case& c : {Case{"30", true}, Case{"39", false}, Case{"40", false}}) {
        SCOPED_TRACE(c.groupHeight);
        const std::string pattern = std::string("<pattern id=\"p\" width=\"50\" height=\"40\">"
                                                "<g class=\"group\"><rect x=\"0\" y=\"0\" width=\"20\" height=\"") +
                                    c.groupHeight + "\"/></g></pattern>";
        const auto repaired = Repair(pattern);
        const TiXmlElement* group = Group(repaired);
        ASSERT_NE(nullptr, group);
        // The first rectangle is the pattern's own, so a second one after it can only come from
        // the repair.
        const TiXmlElement* added = group->FirstChildElement("rect")->NextSiblingElement("rect");
        ASSERT_EQ(c.gainsRect, added != nullptr);
        if (!added)
            continue;
        EXPECT_STREQ("0", added->Attribute("x"));
        EXPECT_STREQ("0", added->Attribute("y"));
        EXPECT_STREQ("fill:none;fill-opacity:0.0;", added->Attribute("style"));
        // The added rectangle has the full tile height of 40, not the missing 10. With no width
        // and no fill it draws nothing.
        EXPECT_STREQ("40", added->Attribute("height"));
        EXPECT_STREQ("0", added->Attribute("width"));
    }
}

TEST(PatternRepair, PatternsWithoutHeightOrGroupAreWrittenUnchanged)
{
    // The first pattern has no height, the second has no "g"; either gap is enough to stop the
    // repair.
    for (const char* pattern :
         {"<pattern id=\"p\" width=\"50\"><g><rect x=\"0\" y=\"0\" width=\"5\" height=\"5\"/></g></pattern>",
          "<pattern id=\"p\" width=\"50\" height=\"40\"><rect x=\"0\" y=\"0\" width=\"5\" height=\"5\"/></pattern>"}) {
        SCOPED_TRACE(pattern);
        std::string before, after;
        // The temporary document lives until the end of the full statement, so the raw element
        // pointer stays valid during the call.
        lessontest::CanonicalTree(Parse(pattern)->FirstChildElement(), before);
        lessontest::CanonicalTree(Repair(pattern)->FirstChildElement(), after);
        EXPECT_EQ(before, after);
    }
}

TEST(PatternRepair, MainPatternLinesAreRepeatedAcrossThePage)
{
    struct Case
    {
        const char* id;
        const char* width;
        const char* x1;
        const char* x2;
        std::vector<std::pair<double, double>> copies;
    };
    // Copies are one pattern width apart: x 10 with width 100 gives 110, 210 and so on to 710.
    // Fractions are dropped, so 20.4 + 300 becomes 320. A width of 1 gives no copies, and neither
    // does another id; the id matches in both spellings.
    const std::vector<Case> cases = {
        {"mainpattern", "100", "10", "10",
         {{110, 110}, {210, 210}, {310, 310}, {410, 410}, {510, 510}, {610, 610}, {710, 710}}},
        {"MainPattern", "300", "0", "20.4", {{300, 320}, {600, 620}}},
        {"MainPattern", "1", "0", "20", {}},
        {"OtherPattern", "100", "10", "10", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.width);
        const std::string pattern = std::string("<pattern id=\"") + c.id + "\" width=\"" + c.width +
                                    "\" height=\"600\"><g><line x1=\"" + c.x1 + "\" x2=\"" + c.x2 +
                                    "\" y1=\"0\" y2=\"600\"/><rect x=\"0\" y=\"0\" width=\"5\" "
                                    "height=\"600\"/></g></pattern>";
        const auto repaired = Repair(pattern);
        const TiXmlElement* group = Group(repaired);
        const auto spans = LineSpans(group);
        // Entry 0 is the original line, hence one more span than copies and the i + 1 below. The
        // assertion must stop the test here, or the loop could index past the end.
        ASSERT_EQ(c.copies.size() + 1, spans.size());
        for (size_t i = 0; i < c.copies.size(); ++i) {
            EXPECT_DOUBLE_EQ(c.copies[i].first, Number(spans[i + 1].first));
            EXPECT_DOUBLE_EQ(c.copies[i].second, Number(spans[i + 1].second));
        }
        // Rectangles carry no x1 and x2 and are never copied.
        int rects = 0;
        // The rectangle is as high as the tile, 600, so the height repair adds none either and the
        // count stays at 1.
        for (const TiXmlElement* r = group->FirstChildElement("rect"); r; r = r->NextSiblingElement("rect"))
            ++rects;
        EXPECT_EQ(1, rects);
    }
}
