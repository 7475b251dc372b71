// Imported text: the reader of one text element and its stack of run fonts,
// and text elements imported into a saved lesson with their runs.
#include "FontInfoProp.h"
#include "ImportFixture.h"
#include "ParseText.h"

#include <memory>

namespace {

// An element's or run's attributes from "name=value" pairs.
struct Attributes
{
    // Both arrays grow together, so the name and value at one index belong to each other. A name
    // given twice stays as two entries in the order written, which the alignment cases below rely
    // on.
    Attributes(std::initializer_list<std::pair<const char*, const char*>> pairs)
    {
        for (const auto& pair : pairs) {
            names.Add(CAtlStringA(pair.first));
            values.Add(CAtlStringA(pair.second));
        }
    }
    CAtlArray<CAtlStringA> names;
    CAtlArray<CAtlStringA> values;
};

TEST(TextReader, TheElementsFontSizeIsInPointsAndARunsIsTruncated)
{
    const struct {
        float scaleY;
        const char* element;
        const char* run;
        // The element's size becomes size * 0.75 * scaleY and keeps its fraction: 24 at scale 2
        // gives 36, 10.5 at scale 1 gives 7.875. A run's size skips the 0.75 and is cut to a whole
        // number after scaling: 24.9 * 2 = 49.8 gives 49, where cutting first would give 48. A
        // size that is not a number counts as 0.
        float base, inRun;
    } cases[] = {
        {1, "24", "24", 18, 24}, {2, "24", "24.9", 36, 49}, {1, "x", "12.7", 0, 12}, {1, "10.5", "abc", 7.875f, 0},
    };
    for (const auto& c : cases) {
        CParseText reader(1, c.scaleY, 0, 0, PointF());
        Attributes element{{"font-size", c.element}};
        reader.ParseText(element.names, element.values);
        EXPECT_FLOAT_EQ(reader.GetFontInfo()->m_fSize, c.base) << c.element;
        Attributes run{{"font-size", c.run}};
        reader.CreateNewTSpan(run.names, run.values);
        EXPECT_FLOAT_EQ(reader.GetFontInfo()->m_fSize, c.inRun) << c.run;
    }
}

TEST(TextReader, RunsNestAndTheirEndRestoresTheFontBefore)
{
    CParseText reader(1, 1, 0x123456, 0, PointF());
    Attributes element{{"font-family", "Serif"}, {"fill", "#ff0000"}};
    reader.ParseText(element.names, element.values);
    // Kept to be compared by address later: ending the runs must bring back this same object, not
    // an equal copy.
    CFontInfo* base = reader.GetFontInfo();
    EXPECT_EQ(QString(base->m_strFace), QStringLiteral("Serif"));
    // A COLORREF holds blue in its high byte and red in its low one, so #ff0000 reads 0x0000FF
    // here and blue reads 0xFF0000 further down.
    EXPECT_EQ(base->m_crColor, 0x0000FFu);
    Attributes bold{{"font-weight", "bold"}, {"text-decoration", "line-through"}};
    reader.CreateNewTSpan(bold.names, bold.values);
    // This run names no weight, decoration or family, so whatever its font shows of them below was
    // taken over from the run around it.
    Attributes blue{{"fill", "blue"}, {"font-style", "italic"}, {"text-align", "center"}};
    reader.CreateNewTSpan(blue.names, blue.values);
    const CFontInfo* inner = reader.GetFontInfo();
    EXPECT_TRUE(inner->m_bBold && inner->m_bStrikeOut && inner->m_bItalic) << "the inner run starts from the outer";
    EXPECT_EQ(inner->m_crColor, 0xFF0000u);
    EXPECT_EQ(QString(inner->m_strFace), QStringLiteral("Serif"));
    EXPECT_EQ(reader.GetJustification(), LINEJUSTIFICATION_CENTER) << "a run's alignment is the whole text's";
    reader.EndTSpan();
    EXPECT_TRUE(reader.GetFontInfo()->m_bBold);
    EXPECT_FALSE(reader.GetFontInfo()->m_bItalic);
    reader.EndTSpan();
    EXPECT_EQ(reader.GetFontInfo(), base);
    // One end more than there were runs: with just the element's font left, the call must change
    // nothing.
    reader.EndTSpan();
    EXPECT_EQ(reader.GetFontInfo(), base) << "the element's own font stays until the text ends";
}

TEST(TextReader, PlaceAlignmentAndTheInheritedValues)
{
    struct {
        Attributes attributes;
        // Places and widths are rounded to whole numbers (10.5 to 11, 20.4 to 20, 99.5 to 100),
        // and a width of -1 stands for none given. A rotate in the transform replaces the
        // inherited 5, while a bare translate keeps it. An x after the transform replaces the
        // translated x and leaves y alone: translate(3,4) with x 7 gives 7 and 4.
        float x, y, width, rotation;
        // The last alignment the reader accepts wins. It does not accept justify, so a right
        // before it stands.
        LINEJUSTIFICATION justification;
    } cases[] = {
        {{{"x", "10.5"}, {"y", "20.4"}}, 11, 20, -1, 5, LINEJUSTIFICATION_LEFT},
        {{{"transform", "translate(3,4) rotate(30)"}, {"width", "99.5"}}, 3, 4, 100, 30, LINEJUSTIFICATION_LEFT},
        {{{"transform", "translate(3,4)"}, {"x", "7"}}, 7, 4, -1, 5, LINEJUSTIFICATION_LEFT},
        {{{"text-align", "end"}}, 0, 0, -1, 5, LINEJUSTIFICATION_RIGHT},
        {{{"text-align", "right"}, {"text-align", "start"}}, 0, 0, -1, 5, LINEJUSTIFICATION_LEFT},
        {{{"text-align", "right"}, {"text-align", "justify"}}, 0, 0, -1, 5, LINEJUSTIFICATION_RIGHT},
    };
    for (auto& c : cases) {
        // Rotation 5 comes from the group.
        CParseText reader(1, 1, static_cast<COLORREF>(-1), 5, PointF(1, 2));
        reader.ParseText(c.attributes.names, c.attributes.values);
        // The point (1, 2) handed to the reader is not added to the place: the cases without x, y
        // or transform expect 0 and 0.
        EXPECT_FLOAT_EQ(reader.GetX(), c.x);
        EXPECT_FLOAT_EQ(reader.GetY(), c.y);
        EXPECT_FLOAT_EQ(reader.GetWidth(), c.width);
        EXPECT_FLOAT_EQ(reader.GetRotation(), c.rotation);
        EXPECT_EQ(reader.GetJustification(), c.justification);
        EXPECT_EQ(reader.GetFontInfo()->m_crColor, static_cast<COLORREF>(-1)) << "a group without fill";
    }
}

QString PlainText(IAnnotation4Base* object)
{
    // A null object and a failed read give the same empty string as an empty text. A check that
    // words are absent would pass on it, so the tests also check for words that must be present.
    CStringProp text(27);
    return object && SUCCEEDED(object->GetProperty(&text)) ? QString(text.m_value) : QString();
}

using ImportedText = ImportContent;

TEST_F(ImportedText, RunsBreaksAndLinksJoinTheTextAndStrayTextIsDropped)
{
    SavedLesson lesson(Import("stray<svg:a xlink:href=\"http://example.org\">outside</svg:a>"
                              "<svg:text x=\"10\" y=\"20\" font-size=\"24\">Hello <svg:tspan font-weight=\"bold\">"
                              "bold</svg:tspan> after<svg:tbreak/>next <svg:a xlink:href=\"#x\">linked</svg:a>"
                              "<![CDATA[ <raw> ]]></svg:text>after the text"));
    ASSERT_TRUE(lesson.opened);
    // The svg:text alone may become an object. Text directly on the page, or in a link outside a
    // text element, must neither make one nor leak into this one.
    ASSERT_EQ(lesson.Objects(0), 1u);
    CComPtr<IAnnotation4Base> text = lesson.Object(0, 0);
    ASSERT_EQ(text->GetAnnotationType(), ANNOTATION_TEXT);
    const QString plain = PlainText(text);
    // The blank that begins the text after the run is kept.
    EXPECT_TRUE(plain.contains(QStringLiteral("Hello bold after"))) << plain.toStdString();
    // Inside the text the link adds just its label, and the CDATA section keeps its angle brackets
    // as characters, together with the blank it starts with.
    EXPECT_TRUE(plain.contains(QStringLiteral("next linked <raw>"))) << plain.toStdString();
    EXPECT_FALSE(plain.contains(QStringLiteral("stray")) || plain.contains(QStringLiteral("outside")) ||
                 plain.contains(QStringLiteral("after the text")))
        << plain.toStdString();
    EXPECT_FALSE(plain.contains(QStringLiteral("afternext"))) << "the break separates them";
}

TEST_F(ImportedText, TheBreakThatClosesTheLastLineAddsNoEmptyLine)
{
    // As the exporter writes them: every line closed by a break. A break is
    // one line feed of the plain form; two in a row leave an empty line.
    const struct {
        const char* body;
        // Blanks after the closing break are dropped, plain or in a CDATA section, but a tab in a
        // CDATA section is content and makes a line of its own: one, break, tab, break gives
        // "one", a line feed and the tab.
        const char* plain;
    } cases[] = {
        {"<svg:tspan>one</svg:tspan><svg:tbreak/>", "one"},
        {"<svg:tspan>one</svg:tspan><svg:tbreak/><svg:tspan>two</svg:tspan><svg:tbreak/>", "one\ntwo"},
        {"one<svg:tbreak/><svg:tbreak/>three<svg:tbreak/>  ", "one\n\nthree"},
        {"one<svg:tbreak/><![CDATA[\t]]><svg:tbreak/>", "one\n\t"},
        {"one<svg:tbreak/><![CDATA[\t]]><svg:tbreak/>two<svg:tbreak/><![CDATA[ ]]>", "one\n\t\ntwo"},
    };
    for (const auto& c : cases) {
        SavedLesson lesson(Import(QString("<svg:textarea x=\"10\" y=\"20\">") + c.body + "</svg:textarea>"));
        ASSERT_TRUE(lesson.opened) << c.body;
        ASSERT_EQ(lesson.Objects(0), 1u) << c.body;
        QString plain = PlainText(lesson.Object(0, 0));
        // Trims blanks but no line feeds or tabs, so an extra empty line at the end still fails
        // the comparison.
        while (plain.endsWith(' '))
            plain.chop(1);
        EXPECT_EQ(plain.toStdString(), c.plain) << c.body;
    }
}

TEST_F(ImportedText, ATextGivenAWidthWrapsAtThatWidth)
{
    SavedLesson lesson(Import("<svg:textarea x=\"10\" y=\"20\" width=\"300\" font-size=\"26.67\">"
                              "<svg:tspan font-size=\"20\">A text long enough to wrap over the lines of a box "
                              "three hundred wide</svg:tspan></svg:textarea>",
                              0, "<svg:svg viewbox=\"0 0 800 800\">\n"));
    ASSERT_TRUE(lesson.opened);
    ASSERT_EQ(lesson.Objects(0), 1u);
    CTextPropertiesPtr model(25);
    ASSERT_EQ(lesson.Object(0, 0)->GetProperty(&model), S_OK);
    // The text handed out belongs to the caller, so it is owned here and freed however the test
    // ends.
    const std::unique_ptr<CTextProperties> text(model.m_value);
    ASSERT_TRUE(text);
    EXPECT_GT(text->GetTotalLineCount(), 2);
    EXPECT_FLOAT_EQ(text->m_fEditWidth, 300.0f);
    RectF bounds;
    lesson.Object(0, 0)->get_RawPosition(&bounds);
    // The object is as wide as the width it was given, not as its longest wrapped line.
    EXPECT_NEAR(bounds.Width, 300.0f, 0.5f);
}

TEST_F(ImportedText, ASwitchOfTwoTextsGivesOneAndReadingResumesAfterIt)
{
    SavedLesson lesson(Import("<svg:switch><svg:text>first</svg:text><svg:text>second</svg:text></svg:switch>"
                              "<svg:textarea>third</svg:textarea>"));
    ASSERT_TRUE(lesson.opened);
    // One object for the whole switch and one for the text area behind it. A count of 1 would mean
    // that skipping the second choice had swallowed what follows.
    ASSERT_EQ(lesson.Objects(0), 2u);
    EXPECT_TRUE(PlainText(lesson.Object(0, 0)).contains(QStringLiteral("first")));
    EXPECT_FALSE(PlainText(lesson.Object(0, 0)).contains(QStringLiteral("second")));
    EXPECT_TRUE(PlainText(lesson.Object(0, 1)).contains(QStringLiteral("third")));
}

} // namespace
