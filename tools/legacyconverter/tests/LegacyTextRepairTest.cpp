// Old text elements rebuilt into current text objects: copied when they are
// current already, placed where they stood, and rewrapped in their box.
#include "LegacyTextRepair.h"
#include "IAnnotation4Base.h"
#include "LessonConversionSupport.h"
#include "XMLHelper.h"
#include "createorvelxmlwriter.h"
#include "xmlannotation.h"

#include <QTemporaryDir>

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct Repaired
{
    HRESULT result = E_UNEXPECTED;
    std::string xml;
    CComPtr<IAnnotation4Base> object;
    RectF bounds;
};

Repaired Repair(const std::string& text)
{
    lessontest::EnsureObjectLibrary();
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
    EXPECT_EQ(S_OK, TiXmlHelper::InitializeTiXmlDocumentFromText(document, text.c_str()));
    CComPtr<IORVELXMLWriter> writer;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    Repaired out;
    out.result = FixBroken9XText(document, writer);
    out.xml = writer->get_output().GetString();
    if (!out.xml.empty() &&
        SUCCEEDED(CXMLAnnotationHelper::CreateAnnotationFromXMLText(out.xml.c_str(), nullptr,
                                                                    &out.object, false)) &&
        out.object)
        out.object->get_RawPosition(&out.bounds);
    return out;
}

std::string OldRun(const char* attributes, const char* text)
{
    return std::string("<tspan font-family=\"Liberation Sans\" font-size=\"20\" ") + attributes + ">" +
           text + "</tspan>";
}

// The number of lines of the text's first paragraph.
size_t LinesOf(const std::string& xml)
{
    TiXmlDocument document;
    document.Parse(xml.c_str());
    const TiXmlElement* paragraph = document.RootElement() ? document.RootElement()->FirstChildElement("tspan") : nullptr;
    size_t lines = 0;
    for (const TiXmlElement* line = paragraph ? paragraph->FirstChildElement("tspan") : nullptr; line;
         line = line->NextSiblingElement("tspan"))
        ++lines;
    return lines;
}

const char kBox[] = "transform=\"translate(100,50) rotate(0,60,20) scale(1,1)\" width=\"120\" height=\"40\"";

} // namespace

TEST(LegacyTextRepair, CurrentTextIsCopiedUnchanged)
{
    const std::string text = "<text editwidth=\"80\" locked=\"1\" transform=\"translate(3,4)\" odd=\"x\">"
                             "<tspan justification=\"left\"><tspan><tspan x=\"1\">a</tspan></tspan></tspan></text>";
    const Repaired r = Repair(text);
    EXPECT_EQ(S_OK, r.result);
    TiXmlDocument before, after;
    before.Parse(text.c_str());
    after.Parse(r.xml.c_str());
    std::string a, b;
    lessontest::CanonicalTree(before.RootElement(), a);
    lessontest::CanonicalTree(after.RootElement(), b);
    EXPECT_EQ(a, b);
}

TEST(LegacyTextRepair, OldTextBecomesATextObjectWhereItStood)
{
    const Repaired r = Repair(std::string("<text ") + kBox + " nativewidth=\"120\" locked=\"1\" shortcut=\"k\">" +
                              OldRun("x=\"0\" y=\"20\"", "Hello world") + "</text>");
    ASSERT_EQ(S_OK, r.result);
    ASSERT_TRUE(r.object);
    EXPECT_FLOAT_EQ(100, r.bounds.X);
    EXPECT_FLOAT_EQ(50, r.bounds.Y);
    EXPECT_GT(r.bounds.Width, 0);
    TiXmlDocument written;
    written.Parse(r.xml.c_str());
    const TiXmlElement* text = written.RootElement();
    ASSERT_NE(nullptr, text);
    EXPECT_STREQ("text", text->Value());
    EXPECT_NE(nullptr, text->Attribute("editwidth"));
    EXPECT_EQ(nullptr, text->Attribute("nativewidth"));
    // Paragraph, line and run nest as the current format has them.
    const TiXmlElement* run = text->FirstChildElement("tspan")->FirstChildElement("tspan")->FirstChildElement("tspan");
    ASSERT_NE(nullptr, run);
    EXPECT_STREQ("Hello world", run->GetText());
}

TEST(LegacyTextRepair, MissingTransformAndNativeWidthKeepTheirStartValues)
{
    struct Case
    {
        const char* attributes;
        const char* scale;
    };
    // A native width of 0 is taken as unscaled rather than infinite.
    for (const Case& c : {Case{"", "scale(1.000,1.000)"}, Case{"nativewidth=\"0\" width=\"120\"", "scale(1.000,1.000)"},
                          Case{"nativewidth=\"60\" width=\"120\"", "scale(2.000,2.000)"}}) {
        SCOPED_TRACE(c.attributes);
        const Repaired r = Repair(std::string("<text ") + c.attributes + ">" +
                                  OldRun("x=\"0\" y=\"20\"", "Hello") + "</text>");
        ASSERT_EQ(S_OK, r.result);
        EXPECT_NE(std::string::npos, r.xml.find(c.scale)) << r.xml;
        EXPECT_EQ(std::string::npos, r.xml.find("inf")) << r.xml;
        EXPECT_EQ(std::string::npos, r.xml.find("nan")) << r.xml;
        // The translation starts at (-1, -1).
        EXPECT_FLOAT_EQ(-1, r.bounds.X);
    }
}

TEST(LegacyTextRepair, RotationMovesTheCornerOnlyForARealAngle)
{
    const auto at = [](const char* angle) {
        return Repair(std::string("<text transform=\"translate(100,50) rotate(") + angle +
                      ",60,100) scale(1,1)\" width=\"120\" height=\"200\" nativewidth=\"120\">" +
                      OldRun("x=\"0\" y=\"20\"", "Hello") + "</text>")
            .bounds;
    };
    EXPECT_FLOAT_EQ(100, at("0.00005").X);
    const RectF turned = at("30");
    EXPECT_GT(std::fabs(turned.X - 100) + std::fabs(turned.Y - 50), 3.0f);
}

TEST(LegacyTextRepair, RightJustifiedTextKeepsItsRightEdge)
{
    const auto place = [](const char* style) {
        return Repair(std::string("<text ") + kBox + " nativewidth=\"120\">" +
                      OldRun((std::string("x=\"0\" y=\"20\" ") + style).c_str(), "Hello") + "</text>")
            .bounds;
    };
    const RectF left = place("");
    const RectF right = place("style=\"text-anchor:end\"");
    EXPECT_FLOAT_EQ(100, left.X);
    // The box was widened by the rewrap margin, which the right-justified
    // text keeps on its left.
    EXPECT_GT(right.X, left.X + 20);
}

TEST(LegacyTextRepair, GrowingTextIsRewrappedOnceInAWiderBox)
{
    lessontest::EnsureObjectLibrary();
    const auto rewrap = [](const char* words, float height) {
        CComPtr<IORVELXMLWriter> writer;
        IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
        CAtlStringA text;
        text.Format("<text transform=\"translate(0,0)\" editwidth=\"60.00\" editheight=\"%.2f\" forcewidth=\"0\">"
                    "<tspan justification=\"left\" bullet=\"0\"><tspan><tspan x=\"0\" y=\"20\" "
                    "font-family=\"Liberation Sans\" font-size=\"20\" fill=\"#000000\">%s</tspan></tspan></tspan></text>",
                    height, words);
        writer->WriteElementContents(text.GetString());
        CAtlStringA result;
        EXPECT_EQ(S_OK, FixTextAlignment(writer, result, 1.0f));
        return LinesOf(result.GetString());
    };
    // The same words rewrapped in the same box: a text whose old height
    // they outgrow gets a wider box and so fewer lines; one that had room
    // keeps the box widened by the margin only.
    const char* words = "many words that wrap over several lines of this box";
    const size_t grown = rewrap(words, 30);
    const size_t roomy = rewrap(words, 2000);
    EXPECT_GT(roomy, 1u);
    EXPECT_LT(grown, roomy);
}

TEST(LegacyTextRepair, TextWithoutRunsWritesNothing)
{
    const Repaired r = Repair(std::string("<text ") + kBox + "><other/></text>");
    EXPECT_EQ(E_FAIL, r.result);
    EXPECT_TRUE(r.xml.empty());
}

TEST(LegacyTextRepair, OldLessonTextsAreRebuiltOnThePage)
{
    QTemporaryDir dir;
    const QString root = dir.filePath("doc");
    const lessontest::Conversion run = lessontest::ConvertLesson(
        QByteArray("<?xml version=\"1.0\"?><qvk><Whiteboard><svg><g><text ") + kBox + " nativewidth=\"120\">" +
            OldRun("x=\"0\" y=\"20\"", "Old words").c_str() + "</text></g></svg></Whiteboard></qvk>",
        root);
    ASSERT_EQ(S_OK, run.result);
    const std::string page = lessontest::TreeOf(lessontest::Page(root, 0));
    EXPECT_NE(std::string::npos, page.find("editwidth=")) << page;
    EXPECT_NE(std::string::npos, page.find("text:Old words;")) << page;
    EXPECT_EQ(std::string::npos, page.find("nativewidth")) << page;
}
