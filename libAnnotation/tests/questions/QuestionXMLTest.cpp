/*
 * Checks CQuestionUtilities through its public calls, mostly by writing question XML from seven
 * values and reading it back into a CQuestionAttributes. The reader takes an annotation and not a
 * string, so each test first wraps its XML in a part made by NewPart. Writing is judged twice, by
 * the raw characters between the quotes and by what the reader makes of them, so a slip in
 * escaping on either side shows. The remaining tests pin fixed results: choice labels, correctness
 * marks, default looks and fonts.
 */
#include <gtest/gtest.h>

#include <string>

#include <boost/make_shared.hpp>

#include "AnnProp.h"
#include "QuestionAttributes.h"
#include "QuestionTestSupport.h"
#include "QuestionUtilities.h"

namespace {

// Drops the reader's return value, so XML that cannot be read shows only as fields left at what
// the constructor gave them. Tests that need the result call GetQuestionAttributes themselves.
boost::shared_ptr<CQuestionAttributes> AttributesOf(const char* xml)
{
    boost::shared_ptr<CQuestionAttributes> attributes = boost::make_shared<CQuestionAttributes>();
    CQuestionUtilities::GetQuestionAttributes(NewPart(ANNOTATION_QUESTION, xml), attributes);
    return attributes;
}

// The value text written between the quotes of an attribute.
std::string RawAttribute(const std::string& xml, const std::string& name)
{
    // The leading space ties the match to a whole attribute name, and the single quote to the
    // style MakeQuestionXML writes. An attribute in double quotes counts as missing.
    const std::string opening = " " + name + "='";
    const size_t start = xml.find(opening);
    // A marker instead of an empty text keeps an absent attribute apart from one written as ''.
    if (start == std::string::npos)
        return "<missing>";
    const size_t first = start + opening.size();
    // The value ends at the next single quote, which holds only while apostrophes inside values
    // are written as &apos;. For " format='a&amp;b'" the opening is 9 characters long, so the copy
    // starts at start + 9 and yields a&amp;b. A raw apostrophe would cut the value short and fail
    // the comparison.
    return xml.substr(first, xml.find('\'', first) - first);
}

class QuestionXMLTest : public QuestionTest
{
};

} // namespace

TEST_F(QuestionXMLTest, TheAttributesAreReadFromTheFirstElement)
{
    // The inner x element has a format of its own, so the check on format fails if the reader
    // looks at nested elements or lets a later value win.
    boost::shared_ptr<CQuestionAttributes> a = AttributesOf(
        "<questiontext format='selection' labelstyle='upper-alpha' correct='1 3' points='2.5' "
        "tags='t&amp;u' explanation='caf\xc3\xa9 &lt;b&gt;' mathgradingoption='exact'><x format='no'/>"
        "</questiontext>");
    EXPECT_EQ(std::string(a->format.GetString()), "selection");
    EXPECT_EQ(std::string(a->labelstyle.GetString()), "upper-alpha");
    EXPECT_EQ(Utf8(a->correct), "1 3");
    EXPECT_EQ(std::string(a->points.GetString()), "2.5");
    EXPECT_EQ(Utf8(a->tags), "t&u");
    // Compared as wide text: the two UTF-8 bytes c3 a9 must arrive as the single character U+00E9,
    // and the entities as plain angle brackets.
    EXPECT_EQ(a->explanation, CAtlString(L"caf\u00e9 <b>"));
    EXPECT_EQ(Utf8(a->mathgradingoption), "exact");
}

TEST_F(QuestionXMLTest, MissingAttributesAndUnreadableXmlLeaveTheFieldsAsTheyWere)
{
    // An attribute that is present but empty overwrites its field, while an absent one leaves it:
    // the second row clears correct and keeps format. The third row names a format inside an
    // unclosed tag, and still nothing of it may reach the object.
    const struct {
        const char* xml;
        bool read;
        const char* format;
        const char* correct;
    } cases[] = {
        {"<questiontext format='numeric'/>", true, "numeric", "kept"},
        {"<questiontext correct=''/>", true, "kept", ""},
        {"<questiontext format='choice'", false, "kept", "kept"},
        {"", false, "kept", "kept"},
        {"no xml at all", false, "kept", "kept"},
    };
    for (const auto& c : cases) {
        boost::shared_ptr<CQuestionAttributes> a = boost::make_shared<CQuestionAttributes>();
        // Seeded with a marker, so that a field left alone can be told from one that was cleared.
        a->format = "kept";
        a->correct = L"kept";
        a->tags = L"kept";
        EXPECT_EQ(CQuestionUtilities::GetQuestionAttributes(NewPart(ANNOTATION_QUESTION, c.xml), a), c.read)
            << c.xml;
        EXPECT_EQ(std::string(a->format.GetString()), c.format) << c.xml;
        EXPECT_EQ(Utf8(a->correct), c.correct) << c.xml;
        // No row names tags, so the marker must survive in every one of them.
        EXPECT_EQ(Utf8(a->tags), "kept") << c.xml;
    }
    boost::shared_ptr<CQuestionAttributes> a = boost::make_shared<CQuestionAttributes>();
    EXPECT_FALSE(CQuestionUtilities::GetQuestionAttributes(nullptr, a));
}

TEST_F(QuestionXMLTest, EveryValueOfTheQuestionXmlIsEscaped)
{
    // Text that already looks escaped is escaped again: &amp; becomes &amp;amp;, and reading gives
    // back the five characters given instead of a lone ampersand. Line feeds and UTF-8 bytes are
    // written unchanged.
    const struct {
        const char* given;
        const char* written;
    } cases[] = {
        {"", ""},
        {"plain 1 3", "plain 1 3"},
        {"a&b", "a&amp;b"},
        {"&amp;", "&amp;amp;"},
        {"it's", "it&apos;s"},
        {"\"q\"", "&quot;q&quot;"},
        {"<3>", "&lt;3&gt;"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {"two\nlines", "two\nlines"},
    };
    for (const auto& c : cases) {
        // The same text goes into all seven parameters, so one that skips escaping is reported by
        // name in the loop below. GetString points into a temporary that dies with this statement,
        // hence the copy into a std::string.
        const std::string xml =
            CQuestionUtilities::MakeQuestionXML(c.given, c.given, c.given, c.given, c.given, c.given,
                                                CAtlString(CAtlStringA(c.given)))
                .GetString();
        for (const char* name :
             {"format", "labelstyle", "correct", "points", "tags", "explanation", "mathgradingoption"})
            EXPECT_EQ(RawAttribute(xml, name), c.written) << name << " of " << c.given;

        // Read back, every field is the text given.
        boost::shared_ptr<CQuestionAttributes> a = AttributesOf(xml.c_str());
        const std::string given = c.given;
        EXPECT_EQ(std::string(a->format.GetString()), given);
        EXPECT_EQ(std::string(a->labelstyle.GetString()), given);
        EXPECT_EQ(Utf8(a->correct), given);
        EXPECT_EQ(std::string(a->points.GetString()), given);
        EXPECT_EQ(Utf8(a->tags), given);
        EXPECT_EQ(Utf8(a->explanation), given);
        EXPECT_EQ(Utf8(a->mathgradingoption), given);
    }
}

TEST_F(QuestionXMLTest, BytesThatAreNoUtf8CannotBreakTheQuestionXml)
{
    // In UTF-8 the byte ef announces two more bytes. Copied as it is, it could swallow the closing
    // quote when the text is decoded, and the tag would no longer parse. The stray byte has to go
    // and the "yes" before it has to stay.
    const CAtlStringA broken("yes\xef");
    const CAtlStringA xml = CQuestionUtilities::MakeQuestionXML(broken, broken, broken, broken, broken, broken,
                                                                CAtlString(L"m"));
    boost::shared_ptr<CQuestionAttributes> a = boost::make_shared<CQuestionAttributes>();
    // Fatal, because the field checks below mean nothing when the XML could not be read.
    ASSERT_TRUE(CQuestionUtilities::GetQuestionAttributes(NewPart(ANNOTATION_QUESTION, xml.GetString()), a))
        << xml.GetString();
    EXPECT_EQ(std::string(a->format.GetString()), "yes");
    EXPECT_EQ(std::string(a->points.GetString()), "yes");
    EXPECT_EQ(Utf8(a->correct), "yes");
    // This attribute is written last, after the six broken ones, so its value shows that the text
    // behind them is still intact.
    EXPECT_EQ(Utf8(a->mathgradingoption), "m");
}

TEST_F(QuestionXMLTest, TheQuestionXmlKeepsItsPatternForPlainValues)
{
    // The whole string is compared, which fixes the attribute order, the single quotes and that
    // empty values are still written. RawAttribute relies on the same pattern of a space, the name
    // and a quote.
    EXPECT_EQ(std::string(CQuestionUtilities::MakeQuestionXML("choice", "upper-alpha", "2", "1", "", "", CAtlString())
                              .GetString()),
              "<questiontext format='choice' labelstyle='upper-alpha' correct='2' points='1' tags='' explanation='' "
              "mathgradingoption=''/>");
}

TEST_F(QuestionXMLTest, RelabellingAChoiceLeavesTheChoiceAlone)
{
    CComPtr<IAnnotation4Base> choice = NewPart(ANNOTATION_MULTIPLECHOICE, "<choicetext label='1' extra='x'/>");
    // The new label is only in the returned text. The part passed in must keep its own XML to the
    // letter, label 1 included.
    const CAtlStringA relabelled = CQuestionUtilities::MakeRawChoiceLabel(choice, 3, "choice");
    EXPECT_EQ(std::string(AsPart(choice)->xml.GetString()), "<choicetext label='1' extra='x'/>");

    // The returned text is put on a second part to be read: the label went from 1 to 3, and the
    // format comes from the third argument, as the source had none.
    CComPtr<IAnnotation4Base> copy = NewPart(ANNOTATION_MULTIPLECHOICE, relabelled.GetString());
    EXPECT_EQ(CQuestionUtilities::GetRawChoiceLabel(copy), 3);
    boost::shared_ptr<CQuestionAttributes> a = boost::make_shared<CQuestionAttributes>();
    ASSERT_TRUE(CQuestionUtilities::GetQuestionAttributes(copy, a));
    EXPECT_EQ(std::string(a->format.GetString()), "choice");
    EXPECT_EQ(std::string(relabelled.GetString()).find("<choicetext "), 0u);
    // The source had extra in single quotes and the result has it in double quotes, so foreign
    // attributes survive in content but not in spelling.
    EXPECT_NE(std::string(relabelled.GetString()).find("extra=\"x\""), std::string::npos);

    // A choice without question XML gets a new choice element.
    CComPtr<IAnnotation4Base> bare = NewPart(ANNOTATION_MULTIPLECHOICE, "");
    CComPtr<IAnnotation4Base> made =
        NewPart(ANNOTATION_MULTIPLECHOICE, CQuestionUtilities::MakeRawChoiceLabel(bare, 2, "selection").GetString());
    EXPECT_EQ(CQuestionUtilities::GetRawChoiceLabel(made), 2);
    EXPECT_EQ(std::string(CQuestionUtilities::MakeRawChoiceLabel(bare, 2, "selection").GetString()).find("<choicetext"),
              0u);
}

TEST_F(QuestionXMLTest, TheRawLabelIsTheLabelAttribute)
{
    // Leading digits count and the rest is ignored, so 12abc gives 12. A missing label, an empty
    // one, an unclosed tag and no XML at all give 0, so a caller cannot tell these cases apart by
    // the result.
    const struct {
        const char* xml;
        int label;
    } cases[] = {
        {"<choicetext label='4'/>", 4},
        {"<choicetext label='1981'/>", 1981},
        {"<choicetext label='12abc'/>", 12},
        {"<choicetext/>", 0},
        {"<choicetext label=''/>", 0},
        {"<choicetext label='2'", 0},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CQuestionUtilities::GetRawChoiceLabel(NewPart(ANNOTATION_MULTIPLECHOICE, c.xml)), c.label) << c.xml;
    EXPECT_EQ(CQuestionUtilities::GetRawChoiceLabel(nullptr), 0);
}

TEST_F(QuestionXMLTest, CorrectnessMarksAreATickACrossAndAnArrow)
{
    // The first two kinds share one annotation type, so in this table the line colour is what
    // tells them apart.
    const struct {
        E_CORRECTNESS kind;
        ANNOTATION_TYPE type;
        ULONG colour;
    } cases[] = {
        {CORRECTNESS_CORRECT, ANNOTATION_SHAPE, 0x0032cd32},
        {CORRECTNESS_WRONG, ANNOTATION_SHAPE, 0x000000ff},
        {CORRECTNESS_ARROW, ANNOTATION_STRAIGHTLINE, 0x00e38922},
    };
    for (const auto& c : cases) {
        CComPtr<IAnnotation4Base> mark = CQuestionUtilities::CreateCorrectnessAnnotation(c.kind);
        ASSERT_TRUE(!!mark) << c.kind;
        EXPECT_EQ(mark->GetAnnotationType(), c.type) << c.kind;
        // The property object carries the id in and the value out: GetProperty looks up
        // PROPID_LINECOLOR and fills m_value.
        CColorProp colour(PROPID_LINECOLOR);
        EXPECT_EQ(mark->GetProperty(&colour), S_OK);
        EXPECT_EQ(colour.m_value, c.colour) << c.kind;
    }
    EXPECT_TRUE(!CQuestionUtilities::CreateCorrectnessAnnotation(CORRECTNESS_INVALID));
    // A number outside the enumeration gives no object, just as CORRECTNESS_INVALID does, and not
    // some default mark.
    EXPECT_TRUE(!CQuestionUtilities::CreateCorrectnessAnnotation(E_CORRECTNESS(-1)));
}

TEST_F(QuestionXMLTest, DefaultLooksOfAnswerBoxesAndPlaceholders)
{
    const CShortAnswerAttributes box = CQuestionUtilities::GetDefaultShortAnswerAttribute();
    EXPECT_EQ(std::string(box.placeholderText.GetString()), "Students type their answers here");
    EXPECT_EQ(box.colour, 0xFF808080u);
    EXPECT_EQ(std::string(box.fontFace.GetString()), "Arial");
    EXPECT_EQ(box.fontSize, 16);

    const struct {
        int kind;
        const char* text;
    } cases[] = {
        {0, "Content is still being downloaded."},
        {1, "Unable to connect to the class. Some content wasn't downloaded for this page."},
        {2, "Some content wasn't downloaded for this page."},
        {7, ""},
        {-1, ""},
    };
    for (const auto& c : cases) {
        // The kind is cast from an int so that values without a text, 7 and -1, can be tried too.
        // They get an empty text but the same identifier, value and font as the others.
        const DownloadingPlaceHolderAttributes look =
            CQuestionUtilities::GetDefaultDownloadingPlaceHolderAttributes(DownloadingPlaceHolderType(c.kind));
        EXPECT_EQ(Utf8(look.text), c.text) << c.kind;
        EXPECT_EQ(Utf8(look.identifier), "hardcoded.BNLAD7CF2FRK7DGGRKQ0OHSB0");
        EXPECT_EQ(look.value, 255);
        EXPECT_EQ(Utf8(look.fontFace), "Arial");
        EXPECT_EQ(look.fontSize, 18);
    }
}

TEST_F(QuestionXMLTest, FixedFontsAndTheFormatDescriptionsQuotes)
{
    const struct {
        // Held by reference, so the table looks at the shared font objects themselves and not at
        // copies.
        const CFontInfo& font;
        float size;
        bool bold;
        COLORREF colour;
    } cases[] = {
        {CQuestionUtilities::fiChoice, 24, false, 0x00000000},
        {CQuestionUtilities::fiOrderingLeft, 24, true, 0x00FF8409},
        {CQuestionUtilities::fiHeader, 28, true, 0x00000000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8(c.font.m_strFace), "Arial");
        EXPECT_EQ(c.font.m_byCharSet, 1);
        EXPECT_FLOAT_EQ(c.font.m_fSize, c.size);
        EXPECT_EQ(c.font.m_bBold, c.bold);
        EXPECT_EQ(c.font.m_crColor, c.colour);
    }
    const std::wstring format = CQuestionUtilities::XMLDescriptionFormat;
    // The literal is split after \x91 because a hex escape takes in every hex digit that follows:
    // joined up, the c of "choice" would become part of the character code. No split is needed
    // before "trueorfalse", as t is no hex digit.
    EXPECT_NE(format.find(L"e.g. \x91" L"choice\x92, \x92trueorfalse\x92"), std::wstring::npos);
}
