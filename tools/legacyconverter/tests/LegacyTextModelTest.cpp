// The old text model: runs grouped into paragraphs and lines, placed by
// their measured widths, and written as nested current runs. Widths come
// from the installed font's metrics, so the tests assert relations between
// them and never pixel values.
#include "CLegacyTextProperties.h"
#include "LessonConversionSupport.h"
#include "XMLHelper.h"
#include "createorvelxmlwriter.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char kFont[] = "font-family=\"Liberation Sans\" font-size=\"20\"";

struct Model
{
    boost::shared_ptr<TiXmlDocument> source{new TiXmlDocument()};
    CLegacyTextProperties text;
    HRESULT result = E_UNEXPECTED;
    float yAdjustment = -1;
    TiXmlDocument written;
    std::string output;

    explicit Model(const std::string& xml)
    {
        lessontest::EnsureGuiApplication();
        // Parsed as the converter parses each text element: white space kept.
        TiXmlHelper::InitializeTiXmlDocumentFromText(source, xml.c_str());
        result = text.LoadLegacyXML(source->RootElement(), &yAdjustment);
        CComPtr<IORVELXMLWriter> writer;
        IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
        writer->startElement("text");
        text.GenerateSVG(writer);
        writer->endElement("text");
        output = writer->get_output().GetString();
        written.Parse(output.c_str());
    }
    // The written paragraphs, lines and runs.
    std::vector<const TiXmlElement*> Paragraphs() const
    {
        std::vector<const TiXmlElement*> out;
        for (const TiXmlElement* p = written.RootElement()->FirstChildElement("tspan"); p;
             p = p->NextSiblingElement("tspan"))
            out.push_back(p);
        return out;
    }
};

std::vector<const TiXmlElement*> Children(const TiXmlElement* element)
{
    std::vector<const TiXmlElement*> out;
    for (const TiXmlElement* c = element->FirstChildElement(); c; c = c->NextSiblingElement())
        out.push_back(c);
    return out;
}

std::string OldRun(const char* attributes, const char* text)
{
    return std::string("<tspan ") + kFont + " " + attributes + ">" + text + "</tspan>";
}

} // namespace

TEST(LegacyTextModel, OneRunIsMeasuredAndSizesTheBox)
{
    Model m("<text nativewidth=\"50\">" + OldRun("x=\"10\" y=\"40\"", "Hello") + "</text>");
    ASSERT_EQ(S_OK, m.result);
    ASSERT_EQ(1u, m.text.m_paragraphs.GetCount());
    ASSERT_EQ(1u, m.text.m_paragraphs[0]->m_lines.GetCount());
    const CLegacyTSpan* run = m.text.m_paragraphs[0]->m_lines[0]->m_spans[0];
    EXPECT_FLOAT_EQ(10, run->m_fX);
    EXPECT_GT(run->m_fTextLength, 0);
    EXPECT_FLOAT_EQ(std::max(50.0f, 10 + run->m_fTextLength + 2), m.text.GetControlWidth());
    EXPECT_FLOAT_EQ(70, m.text.GetControlHeight());
    EXPECT_GE(m.yAdjustment, 0);
    EXPECT_FLOAT_EQ(std::max(0.0f, run->FindAscent()), m.yAdjustment);
    EXPECT_STREQ("left", m.Paragraphs()[0]->Attribute("justification"));

    // A wider text makes the box wider than its native width.
    Model wide("<text nativewidth=\"5\">" + OldRun("x=\"10\" y=\"40\"", "Hello") + "</text>");
    const float w = wide.text.m_paragraphs[0]->m_lines[0]->m_spans[0]->m_fTextLength;
    EXPECT_FLOAT_EQ(10 + w + 2, wide.text.GetControlWidth());
}

TEST(LegacyTextModel, RunsOfOneLineFollowEachOther)
{
    Model m("<text>" + OldRun("x=\"10\" y=\"40\"", "Hello ") + OldRun("x=\"300\" y=\"40\"", "world") +
            OldRun("x=\"0\" y=\"30\"", "up") + "</text>");
    ASSERT_EQ(S_OK, m.result);
    ASSERT_EQ(1u, m.text.m_paragraphs.GetCount());
    ASSERT_EQ(1u, m.text.m_paragraphs[0]->m_lines.GetCount());
    const CAtlArray<CLegacyTSpan*>& spans = m.text.m_paragraphs[0]->m_lines[0]->m_spans;
    ASSERT_EQ(3u, spans.GetCount());
    EXPECT_FLOAT_EQ(10 + spans[0]->m_fTextLength, spans[1]->m_fX);
    // A run at a smaller y stays on the line too.
    EXPECT_FLOAT_EQ(spans[1]->m_fX + spans[1]->m_fTextLength, spans[2]->m_fX);
    const auto runs = Children(Children(m.Paragraphs()[0])[0]);
    ASSERT_EQ(3u, runs.size());
    EXPECT_NE(nullptr, runs[0]->Attribute("x"));
    EXPECT_EQ(nullptr, runs[1]->Attribute("x"));
    EXPECT_EQ(nullptr, runs[1]->Attribute("y"));
    EXPECT_NE(nullptr, runs[1]->Attribute("textLength"));
}

TEST(LegacyTextModel, BulletAndTabRunsPlaceTheRunAfterThem)
{
    for (const char* lead : {"\xC2\xB7 ", "\xC2\xB7", "\t\t"}) {
        SCOPED_TRACE(lead);
        Model m("<text>" + OldRun("x=\"10\" y=\"40\"", lead) + OldRun("x=\"40\" y=\"40\"", "word") + "</text>");
        ASSERT_EQ(S_OK, m.result);
        const bool bullet = lead[0] != '\t';
        EXPECT_EQ(bullet, m.text.m_paragraphs[0]->m_bBullet);
        EXPECT_STREQ(bullet ? "1" : "0", m.Paragraphs()[0]->Attribute("bullet"));
        const auto runs = Children(Children(m.Paragraphs()[0])[0]);
        ASSERT_EQ(2u, runs.size());
        EXPECT_NE(nullptr, runs[1]->Attribute("x"));
        EXPECT_NE(nullptr, runs[1]->Attribute("y"));
        // The bullet itself is drawn by the paragraph: one space stands for
        // the bullet and its space.
        const std::string raw = m.output;
        if (bullet) {
            EXPECT_NE(std::string::npos, raw.find(lead[2] == ' ' ? "> </tspan>" : "></tspan>")) << raw;
        }
        EXPECT_EQ(std::string::npos, raw.find("\xC2\xB7"));
    }
    // "para-bullet" decides where it is given.
    Model off("<text>" + OldRun("x=\"10\" y=\"40\" para-bullet=\"False\"", "\xC2\xB7 ") + "</text>");
    EXPECT_FALSE(off.text.m_paragraphs[0]->m_bBullet);
    Model on("<text>" + OldRun("x=\"10\" y=\"40\" para-bullet=\"TRUE\"", "word") + "</text>");
    EXPECT_TRUE(on.text.m_paragraphs[0]->m_bBullet);
}

TEST(LegacyTextModel, SuperscriptIsMeasuredAtItsReducedSize)
{
    Model super("<text><tspan x=\"0\" y=\"40\" font-family=\"Liberation Sans\" font-size=\"8\" "
                "supersuboriginalfont=\"12\" baseline-shift=\"4\">x2</tspan></text>");
    Model small("<text><tspan x=\"0\" y=\"40\" font-family=\"Liberation Sans\" font-size=\"8\">x2</tspan></text>");
    Model large("<text><tspan x=\"0\" y=\"40\" font-family=\"Liberation Sans\" font-size=\"12\">x2</tspan></text>");
    const auto width = [](const Model& m) { return m.text.m_paragraphs[0]->m_lines[0]->m_spans[0]->m_fTextLength; };
    EXPECT_FLOAT_EQ(width(small), width(super));
    EXPECT_LT(width(small), width(large));
    EXPECT_TRUE(super.text.m_paragraphs[0]->m_lines[0]->m_spans[0]->m_font.m_bSuperscript);
    const TiXmlElement* run = Children(Children(super.Paragraphs()[0])[0])[0];
    EXPECT_STREQ("12.00", run->Attribute("supersuboriginalfont"));
    EXPECT_STREQ("4.00", run->Attribute("baseline-shift"));
    EXPECT_STREQ("8.00", run->Attribute("font-size"));
}

TEST(LegacyTextModel, ParagraphEndsAndTheirEmptyLines)
{
    struct Case
    {
        std::string runs;
        // Per paragraph, the number of runs on each of its lines.
        std::vector<std::vector<size_t>> shape;
    };
    const std::vector<Case> cases = {
        // A classed run's line break becomes a run of its own, one base
        // size lower, forming an empty paragraph; later paragraphs whose
        // first run lies below the top begin with an empty line.
        {OldRun("x=\"10\" y=\"40\" class=\"p\"", "Word&#13;&#10;") + OldRun("x=\"10\" y=\"90\"", "Next"),
         {{1}, {0, 1}, {0, 1}}},
        {OldRun("x=\"10\" y=\"40\"", "Word&#13;&#10;") + OldRun("x=\"10\" y=\"70\"", "Next"), {{1}, {0, 1}}},
        {OldRun("x=\"10\" y=\"40\"", "Word\n") + OldRun("x=\"10\" y=\"70\"", "Next"), {{1}, {0, 1}}},
        {OldRun("x=\"10\" y=\"40\"", "Word") + OldRun("x=\"10\" y=\"70\"", "Next"), {{1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runs);
        Model m("<text>" + c.runs + "</text>");
        ASSERT_EQ(S_OK, m.result);
        std::vector<std::vector<size_t>> shape;
        for (size_t p = 0; p < m.text.m_paragraphs.GetCount(); ++p) {
            shape.emplace_back();
            for (size_t l = 0; l < m.text.m_paragraphs[p]->m_lines.GetCount(); ++l)
                shape.back().push_back(m.text.m_paragraphs[p]->m_lines[l]->m_spans.GetCount());
        }
        EXPECT_EQ(c.shape, shape);
        // The line break is never written as text.
        const CLegacyTSpan* firstRun = m.text.m_paragraphs[0]->m_lines[0]->m_spans[0];
        EXPECT_EQ(CAtlString(L"Word"), firstRun->m_strText);
        // The written form has the same structure.
        const auto paragraphs = m.Paragraphs();
        ASSERT_EQ(c.shape.size(), paragraphs.size());
        for (size_t p = 0; p < paragraphs.size(); ++p)
            EXPECT_EQ(c.shape[p].size(), Children(paragraphs[p]).size());
    }
    // The inserted run sits one base size below the classed one, and the
    // box's height follows the last run read.
    Model m("<text>" + OldRun("x=\"10\" y=\"40\" class=\"p\"", "Word&#13;&#10;") + OldRun("x=\"10\" y=\"90\"", "Next") +
            "</text>");
    EXPECT_FLOAT_EQ(60, m.text.m_paragraphs[1]->m_lines[1]->m_spans[0]->m_fY);
    EXPECT_FLOAT_EQ(90 + 30, m.text.GetControlHeight());
}

TEST(LegacyTextModel, StylesJustificationAndFailures)
{
    Model m("<text>" +
            OldRun("x=\"0\" y=\"40\" font-weight=\"BOLD\" font-style=\"Italic\" text-decoration=\"underline\" "
                "fill=\"#ff0000\" style=\"text-anchor:end\"",
                "a &amp; b") +
            "</text>");
    const CLegacyTSpan* run = m.text.m_paragraphs[0]->m_lines[0]->m_spans[0];
    EXPECT_EQ(1 | 2 | 4, run->CalculateFontStyle());
    EXPECT_EQ(0x000000FFu, run->m_font.m_crColor);
    EXPECT_EQ(1, m.text.m_paragraphs[0]->m_justification);
    EXPECT_STREQ("right", m.Paragraphs()[0]->Attribute("justification"));
    const TiXmlElement* written = Children(Children(m.Paragraphs()[0])[0])[0];
    EXPECT_STREQ("bold", written->Attribute("font-weight"));
    EXPECT_STREQ("italic", written->Attribute("font-style"));
    EXPECT_STREQ("underline", written->Attribute("text-decoration"));
    EXPECT_STREQ("a & b", written->GetText());

    Model centred("<text>" + OldRun("x=\"0\" y=\"40\" style=\"text-anchor:middle\"", "c") + "</text>");
    EXPECT_STREQ("center", centred.Paragraphs()[0]->Attribute("justification"));

    // Runs without a size are measured at the font's smallest size.
    Model sizeless("<text><tspan x=\"0\" y=\"40\" font-family=\"Liberation Sans\">abc</tspan></text>");
    EXPECT_EQ(S_OK, sizeless.result);
    EXPECT_FLOAT_EQ(0, sizeless.text.m_paragraphs[0]->m_lines[0]->m_spans[0]->m_font.m_fBaseSize);

    Model empty("<text nativewidth=\"50\"><other/></text>");
    EXPECT_EQ(E_FAIL, empty.result);
    EXPECT_EQ(0u, empty.text.m_paragraphs.GetCount());
}
