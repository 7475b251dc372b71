// Results tables read from a gradebook and its response graph, and the
// "results.xml" export.
#include <string>
#include <vector>

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include "AssessmentVocabulary.h"
#include "DataControllerHelper.h"
#include "DocumentTestSupport.h"
#include "GradebookTestSupport.h"
#include "QuestionAttributes.h"
#include "StudentRecord.h"
#include "TallixUtils.h"
#include "namespaces.h"
#include "orvelfileutils.h"
#include "suitefeatures.h"
#include "tags.h"
#include "xmlhelpers.h"
#include "xpath.h"

namespace {

typedef DataControllerHelper H;
typedef Tallix::RDF::Node::Types Types;
typedef boost::shared_ptr<Tallix::RDF::Graph> GraphPtr;

// Views the library's 16-bit text as char16_t so it can be joined with u"" literals. The text must
// end in a zero unit.
std::u16string U(const unsigned short* text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text));
}

Tallix::StringBuffer S(const char16_t* text)
{
    return Tallix::StringBuffer(Tallix::U16(text));
}

// Turns the array into a plain vector, so that one comparison checks both length and order and a
// failure prints the contents.
std::vector<std::string> List(const CAtlArray<CAtlString>& list)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < list.GetCount(); ++i)
        out.push_back(Narrow(list[i]));
    return out;
}

// Must stay above the XML texts that use it: strings at namespace scope are built in the order
// they are defined, and a later one would be added while still unbuilt.
const std::u16string kNamespaces = u" xmlns:t='" + U(Tallix::Namespaces::Uri::Tallix) + u"' xmlns:vCard='" +
                                   U(Tallix::Namespaces::Uri::vCard) + u"'";

// Builds choices urn:test:c1 to urn:test:cN. A choice holds just its resource id; its value, such
// as v3 for c3, comes from the graph the fixture fills, so both numberings must agree.
std::u16string Choices(int count)
{
    std::u16string choices;
    for (int i = 1; i <= count; ++i)
        choices += u"<t:choice t:resourceid='urn:test:c" + QString::number(i).toStdU16String() + u"'/>";
    return choices;
}

// Four questions: a choice question, one marked unsupported, a decimal
// question and one never scanned.
const std::u16string kAssessment =
    u"<t:gradebook" + kNamespaces +
    u"><t:assessment xml:id='a1' t:resourceid='urn:test:assessment'><t:presentations>"
    u"<t:presentation t:resourceid='urn:test:q1'><t:content><![CDATA[Pick <b>one</b> a]]]]><![CDATA[>b]]></t:content>"
    u"</t:presentation></t:presentations><t:questions>"
    u"<t:question xml:id='q1' t:resourceid='urn:test:q1' t:points='1' t:supported=''>" +
    Choices(3) +
    u"</t:question><t:question xml:id='q2' t:resourceid='urn:test:q2' t:supported='false'/>"
    u"<t:question xml:id='q3' t:resourceid='urn:test:q3' t:points='1.5' t:supported=''/>"
    u"<t:question xml:id='q4' t:resourceid='urn:test:q4'/></t:questions></t:assessment>"
    u"<t:assessment xml:id='a2'/><t:assessment xml:id='a3'/></t:gradebook>";

// Ann answers twice under one id, Al is absent, Cy skips the decimal question.
const std::u16string kSubmissions =
    u"<t:submissions" + kNamespaces +
    u"><t:submission t:studentid='s1' t:number='7' vCard:Given='Ann' vCard:Family='Lee' "
    u"t:assessmentflags='teacherflag'><t:response t:questionid='q1' t:correct='false'>v3</t:response>"
    u"<t:response t:questionid='q3' t:correct='true'>2.5</t:response></t:submission>"
    u"<t:submission t:studentid='s2' t:absent='true' vCard:Given='Al'>"
    u"<t:response t:questionid='q1'>v1</t:response></t:submission>"
    u"<t:submission t:studentid='s3' t:number='9' vCard:Given='Cy' t:assessmentflags='teacherflag disconnectedflag'>"
    u"<t:response t:questionid='q1' t:correct='true'>v1</t:response></t:submission>"
    u"<t:submission t:studentid='s1' vCard:Given='Dup'><t:response t:questionid='q1'>v2</t:response>"
    u"<t:response t:questionid='q3'>9</t:response></t:submission></t:submissions>";

class CResultsRdf : public CFakeRdf
{
public:
    boost::shared_ptr<Tallix::RDF::Graph> GetRdfGraph() override { return graph; }
    GraphPtr graph;
};

// Joins a gradebook source and a graph source to the basic test document, which lets the export
// read both from memory.
class CExportDocument : public CTestDocument
{
public:
    boost::shared_ptr<IFoliosetAssessmentXml> GetXml() override { return xml; }
    boost::shared_ptr<IFoliosetRdf> GetRdf() override { return results; }
    boost::shared_ptr<CGradebookXml> xml{new CGradebookXml()};
    boost::shared_ptr<CResultsRdf> results{new CResultsRdf()};
};

// An element as one line: name, attributes in order, text, then children.
std::string Tree(const TiXmlElement* element, int depth = 0)
{
    // Two spaces per level show the nesting, so one string comparison covers structure, attribute
    // order and text.
    std::string line(static_cast<size_t>(depth) * 2, ' ');
    line += element->Value();
    for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next())
        line += std::string(" ") + a->Name() + "=" + a->Value();
    // Text nodes are gathered over all children first, so text split into several nodes reads as
    // one, and its place between child elements is not kept.
    std::string text;
    for (const TiXmlNode* node = element->FirstChild(); node; node = node->NextSibling())
        if (node->ToText())
            text += node->Value();
    if (!text.empty())
        line += " [" + text + "]";
    line += "\n";
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        line += Tree(child, depth + 1);
    return line;
}

class TallixResultsTest : public ::testing::Test
{
protected:
    TallixResultsTest()
    {
        // Done before the graph is created and the XML parsed, which the rest of this constructor
        // does.
        EnsureDocumentTestEnvironment();
        graph.reset(new Tallix::RDF::Graph());
        Literal(u"urn:test:q1", RDF_PREDICATE_QUESTIONFORMAT, QF_CHOICE);
        Literal(u"urn:test:q1", RDF_PREDICATE_QUESTIONCHOICELABELSTYLE, CL_ALPHA);
        Literal(u"urn:test:q1", RDF_PREDICATE_QUESTIONNOTE, S(u"Think"));
        // Two answers with different points: v2 with 0 and v1 with 1. The key is therefore v1,
        // although v2 was added first.
        Answer(u"urn:test:q1", u"0", RDF_PREDICATE_QUESTIONCHOICEVALUE, u"v2");
        Answer(u"urn:test:q1", u"1", RDF_PREDICATE_QUESTIONCHOICEVALUE, u"v1");
        // Twelve values although q1 has three choices, because other tests build questions with
        // twelve and look their values up in this same graph.
        for (int i = 1; i <= 12; ++i) {
            const std::u16string n = QString::number(i).toStdU16String();
            Literal((u"urn:test:c" + n).c_str(), RDF_PREDICATE_QUESTIONCHOICEVALUE, S((u"v" + n).c_str()));
        }
        Literal(u"urn:test:q3", RDF_PREDICATE_QUESTIONFORMAT, QF_DECIMAL);
        Answer(u"urn:test:q3", u"1", RDF_PREDICATE_QUESTIONMINVALUE, u"2.5");
        gradebook = GradebookDoc(kAssessment);
        submissions = GradebookDoc(kSubmissions);
    }

    // Adds one statement about a URI subject. Adding to the graph before a call under test is how
    // a test changes the questions it sees.
    void Literal(const char16_t* subject, const Tallix::StringBuffer& predicate, const Tallix::StringBuffer& value)
    {
        graph->Add(H::Triples{H::makeLiteralTriple(H::makeNode(S(subject), Types::Uri), predicate, value)});
    }
    // An answer is a node of its own, linked from the question and carrying points and a value.
    // Passing null leaves that statement out, which differs from points of "0".
    void Answer(const char16_t* question, const char16_t* points, const Tallix::StringBuffer& predicate,
                const char16_t* value)
    {
        // A fresh blank id for each call keeps several answers to one question apart; with a
        // shared id their points and values would mix on one node.
        const H::NodePtr answer = H::makeNode(Tallix::NewId(Tallix::U16(u"blank.")), Types::Blank);
        graph->Add(H::Triples{H::makeTriple(H::makeNode(S(question), Types::Uri), RDF_PREDICATE_QUESTIONANSWER, answer)});
        if (points)
            graph->Add(H::Triples{H::makeLiteralTriple(answer, RDF_PREDICATE_QUESTIONPOINTS, S(points))});
        if (value)
            graph->Add(H::Triples{H::makeLiteralTriple(answer, predicate, S(value))});
    }

    // The first child of the gradebook, which is assessment a1 with the four questions.
    xercesc::DOMElement* Assessment() const
    {
        return Tallix::XmlNodeHelpers::FirstChildElement(Tallix::XmlSchema::DocumentElement(gradebook));
    }
    xercesc::DOMElement* Question(const char16_t* id) const
    {
        // The id goes in as an XPath variable, so it needs no quoting inside the expression. The
        // search starts at assessment a1.
        const Tallix::XPathVariables variables(Tallix::U16(u"ID"), Tallix::U16(id));
        const Tallix::XPathExpression found(Assessment(), Tallix::U16(u"./t:questions/t:question[@xml:id = $ID]"),
                                            variables, Tallix::Namespaces::Defaults);
        return found;
    }
    xercesc::DOMElement* Submissions() const { return Tallix::XmlSchema::DocumentElement(submissions); }

    std::string ExportTree(bool formatNumbers)
    {
        CExportDocument document;
        // The fixture's own graph, not a copy, so statements a test adds before calling this turn
        // up in the export.
        document.results->graph = graph;
        document.xml->gradebook = gradebook;
        document.xml->submissions[L"submissions.a1"] = submissions;
        // Without a submission a block is left out.
        document.xml->submissions[L"submissions.a2"] = GradebookDoc(u"<t:submissions" + kNamespaces + u"/>");
        // The folder is deleted with this object at the end of the function, so the file has to be
        // loaded and turned into text before returning.
        QTemporaryDir folder;
        // The document lives on the stack, so the shared pointer gets a deleter that does nothing;
        // the usual one would delete an object that was not made with new.
        const boost::shared_ptr<IFoliosetDocument> shared(&document, [](IFoliosetDocument*) {});
        CTallixUtils::MakeResultsForExport(COrvelDirectoryPath(CAtlString(folder.path())), shared, 0, formatNumbers);
        TiXmlDocument xml;
        const QByteArray path = QDir(folder.path()).filePath("results.xml").toUtf8();
        EXPECT_TRUE(xml.LoadFile(path.constData(), TIXML_ENCODING_UTF8));
        // If loading failed there may be no root element; an empty string then makes the caller's
        // comparison fail instead of crashing here.
        return xml.RootElement() ? Tree(xml.RootElement()) : std::string();
    }

    GraphPtr graph;
    boost::shared_ptr<Tallix::XmlDocument> gradebook;
    boost::shared_ptr<Tallix::XmlDocument> submissions;
};

} // namespace

TEST_F(TallixResultsTest, TheTableHoldsSupportedQuestionsAndOneAnswerPerQuestionForEachPresentStudent)
{
    CAtlArray<boost::shared_ptr<tagSTUDENT>> students;
    CAtlArray<boost::shared_ptr<CQuestionAttributes>> questions;
    CAtlArray<CAtlString> numbers;
    CTallixUtils::MakeResultsTable(Assessment(), graph, Submissions(), students, questions, numbers, CAtlString());

    // q2 and q4 are left out and the numbers close up: q3, third in the XML, becomes question 2.
    EXPECT_EQ(List(numbers), std::vector<std::string>({"1", "2"}));
    ASSERT_EQ(questions.GetCount(), 2u);
    const CQuestionAttributes& choice = *questions[0];
    EXPECT_EQ(std::string(choice.format), "choice");
    EXPECT_EQ(std::string(choice.labelstyle), "upper-alpha");
    // The answer with the highest points.
    EXPECT_EQ(Narrow(choice.correct), "1");
    EXPECT_EQ(std::string(choice.points), "1");
    EXPECT_EQ(Narrow(choice.explanation), "Think");
    // A CDATA section cannot hold its own end mark, so the source splits it over two sections.
    // Both are joined again and the markup inside stays as text.
    EXPECT_EQ(Narrow(choice.content), "Pick <b>one</b> a]]>b");
    EXPECT_EQ(std::string(questions[1]->format), "decimal");
    // A decimal question takes its key from the minimum value in the graph, not from a choice
    // value.
    EXPECT_EQ(Narrow(questions[1]->correct), "2.5");

    // Absent Al has no row; the second submission under s1 adds none either.
    ASSERT_EQ(students.GetCount(), 2u);
    const tagSTUDENT& ann = *students[0];
    EXPECT_EQ(Narrow(ann.id), "s1");
    EXPECT_EQ(Narrow(ann.name), "Ann Lee");
    EXPECT_EQ(Narrow(ann.number), "7");
    EXPECT_TRUE(ann.flag);
    // v3 is the third choice, so the raw answer is 3 and the shown one C; the decimal answer
    // passes through unchanged. The later submission under s1, with v2 and 9, has not replaced or
    // extended these.
    EXPECT_EQ(List(ann.fullAnswers), std::vector<std::string>({"C", "2.5"}));
    EXPECT_EQ(List(ann.rawAnswers), std::vector<std::string>({"3", "2.5"}));
    // These hold the text of the correct attribute from the response.
    EXPECT_EQ(List(ann.furtherTexts), std::vector<std::string>({"false", "true"}));
    const tagSTUDENT& cy = *students[1];
    // Only a given name: it keeps the separating space; a list of flags is no flag.
    EXPECT_EQ(Narrow(cy.name), "Cy ");
    EXPECT_FALSE(cy.flag);
    // Cy gave no answer to the decimal question. An empty entry takes its place, so that index 1
    // means the same question for each student.
    EXPECT_EQ(List(cy.fullAnswers), std::vector<std::string>({"A", ""}));
    EXPECT_EQ(List(cy.rawAnswers), std::vector<std::string>({"1", ""}));
    EXPECT_EQ(List(cy.furtherTexts), std::vector<std::string>({"true", ""}));
}

TEST_F(TallixResultsTest, OneStudentsTableAndAnUnknownStudent)
{
    const struct {
        const wchar_t* student;
        const char* id;
        std::vector<std::string> raw;
    } cases[] = {
        {L"s3", "s3", {"1", ""}},
        // A student without a submission: one empty row without answers.
        {L"zz", "", {}},
        // Absent: no row at all.
        {L"s2", nullptr, {}},
    };
    for (const auto& c : cases) {
        CAtlArray<boost::shared_ptr<tagSTUDENT>> students;
        CAtlArray<boost::shared_ptr<CQuestionAttributes>> questions;
        CAtlArray<CAtlString> numbers;
        CTallixUtils::MakeResultsTable(Assessment(), graph, Submissions(), students, questions, numbers, c.student);
        // The questions are filled in whichever student is asked for, even when no row results.
        EXPECT_EQ(questions.GetCount(), 2u);
        ASSERT_EQ(students.GetCount(), c.id ? 1u : 0u) << Narrow(c.student);
        // Without a row there is nothing at index 0 to look at, so the remaining checks are
        // skipped for the absent student.
        if (!c.id)
            continue;
        EXPECT_EQ(Narrow(students[0]->id), c.id);
        EXPECT_EQ(List(students[0]->rawAnswers), c.raw);
    }
}

TEST_F(TallixResultsTest, SingleQuestionTablesTakeAnyQuestionAndSkipAnUnknownOne)
{
    // The columns give the expected numbers of questions, student rows and answers in the first
    // row. Nobody answered q2, yet its row has one answer, the empty placeholder. The unknown
    // question still gives both present students a row, but adds no answer to it.
    const struct {
        const wchar_t* question;
        const wchar_t* student;
        size_t questions;
        size_t rows;
        size_t answersOfFirst;
    } cases[] = {
        // Marked unsupported, yet asked for by its resource.
        {L"urn:test:q2", L"", 1, 2, 1},
        {L"urn:test:q1", L"s3", 1, 1, 1},
        // Nothing to look up: no attributes, no answers.
        {L"urn:test:none", L"", 0, 2, 0},
    };
    for (const auto& c : cases) {
        CAtlArray<boost::shared_ptr<tagSTUDENT>> students;
        CAtlArray<boost::shared_ptr<CQuestionAttributes>> questions;
        CTallixUtils::MakeSingleStudentResultsTable(Assessment(), graph, Submissions(), students, questions,
                                                    c.question, c.student);
        EXPECT_EQ(questions.GetCount(), c.questions) << Narrow(c.question);
        ASSERT_EQ(students.GetCount(), c.rows) << Narrow(c.question);
        EXPECT_EQ(students[0]->rawAnswers.GetCount(), c.answersOfFirst) << Narrow(c.question);
        // The answer lists grow together; were one shorter, its entries would belong to the wrong
        // questions.
        EXPECT_EQ(students[0]->fullAnswers.GetCount(), students[0]->furtherTexts.GetCount());
    }
}

TEST_F(TallixResultsTest, AnswersAreJudgedByTheQuestionsFormatAndLabelStyle)
{
    // Raw answers are choice positions and the display follows the label style: under yes-no, v1
    // is Yes while v3 gives No. A lower-alpha style has a raw answer but no display. Selection
    // sorts, so v3 v1 becomes 1 3, while ordering and matching keep the given order and repeats.
    // An unknown value or an unhandled format leaves both texts empty.
    const struct {
        const char* format;
        const char* labelStyle;
        const char16_t* answer;
        const char* raw;
        const char* display;
    } cases[] = {
        {"choice", "upper-alpha", u"v3", "3", "C"},
        {"choice", "true-false", u"v1", "1", "True"},
        {"choice", "true-false", u"v2", "2", "False"},
        {"choice", "yes-no", u"v1", "1", "Yes"},
        {"choice", "yes-no", u"v3", "3", "No"},
        {"choice", "lower-alpha", u"v3", "3", ""},
        {"choice", "upper-alpha", u"nothing", "", ""},
        {"selection", "", u"v3 v1", "1 3", "A,C"},
        {"ordering", "", u"v2 v2", "2 2", "B,B"},
        {"ordering", "", u"v3 v1 v2", "3 1 2", "C,A,B"},
        {"matching", "", u"v2 v3 v1", "2 3 1", "B,C,A"},
        {"short-answer", "", u"Cat & dog", "Cat & dog", "Cat & dog"},
        {"fraction", "", u"1/2", "1/2", "1/2"},
        {"text", "", u"anything", "", ""},
    };
    for (const auto& c : cases) {
        // The answer is escaped before it goes into the XML, otherwise the ampersand in "Cat &
        // dog" would make it malformed.
        const boost::shared_ptr<Tallix::XmlDocument> submission =
            GradebookDoc(u"<t:submission" + kNamespaces +
                         u" t:studentid='x'><t:response t:questionid='q1' t:correct='m'>" +
                         QString::fromUtf16(c.answer).toHtmlEscaped().toStdU16String() +
                         u"</t:response></t:submission>");
        CAtlArray<boost::shared_ptr<tagSTUDENT>> students;
        // The row has to exist with its id beforehand: the responses are added to the student
        // whose id matches the last argument.
        students.Add(boost::shared_ptr<tagSTUDENT>(new tagSTUDENT()));
        students[0]->id = L"x";
        // The format is set by hand, so the choice format that the graph states for q1 plays no
        // part. q1 serves for its three choices.
        CQuestionAttributes attributes;
        attributes.format = c.format;
        attributes.labelstyle = c.labelStyle;
        GetStudentsResponses(Tallix::XmlSchema::DocumentElement(submission), attributes, Question(u"q1"), graph,
                             students, S(u"x"));
        // Even an answer that gives no text adds one entry, and the entry must exist before index
        // 0 is read below.
        ASSERT_EQ(students[0]->rawAnswers.GetCount(), 1u) << c.format;
        EXPECT_EQ(Narrow(students[0]->rawAnswers[0]), c.raw) << c.format << " " << c.labelStyle;
        EXPECT_EQ(Narrow(students[0]->fullAnswers[0]), c.display) << c.format << " " << c.labelStyle;
        EXPECT_EQ(Narrow(students[0]->furtherTexts[0]), "m");
    }
}

TEST_F(TallixResultsTest, ChoiceValuesBecomePositionsSortedAsText)
{
    // Needs more than nine choices, since text order and number order differ from 10 on.
    const boost::shared_ptr<Tallix::XmlDocument> twelve =
        GradebookDoc(u"<t:question" + kNamespaces + u">" + Choices(12) + u"</t:question>");
    xercesc::DOMElement* question = Tallix::XmlSchema::DocumentElement(twelve);
    // Positions are sorted as text, so 2 and 10 come out as "10 2". Unknown values and the gap
    // left by a double space are dropped.
    const struct {
        const char16_t* values;
        const char16_t* positions;
    } cases[] = {
        {u"v3 v1", u"1 3"},
        {u"v2 v10", u"10 2"},
        {u"v2  unknown", u"2"},
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(TranslateChoicevalueForMultipleChoice(question, graph, S(c.values)) == S(c.positions))
            << Narrow(S(c.values).CreateCAtlString());
    EXPECT_TRUE(TranslateChoicevalueForSingleChoice(question, graph, S(u"v12")) == S(u"12"));
    // A single choice reports an unknown value as -1, unlike the list form above, which leaves it
    // out. There are twelve choices, so v13 matches none; a missing question gives the same
    // result.
    EXPECT_TRUE(TranslateChoicevalueForSingleChoice(question, graph, S(u"v13")) == S(u"-1"));
    EXPECT_TRUE(TranslateChoicevalueForSingleChoice(nullptr, graph, S(u"v1")) == S(u"-1"));
}

TEST_F(TallixResultsTest, OrderingAnswersAndTheirKeyKeepTheStudentsOrder)
{
    // Twelve choices, so that a text sort would put 10 before 2.
    Literal(u"urn:test:o", RDF_PREDICATE_QUESTIONFORMAT, QF_ORDERING);
    // The key is deliberately neither in number order nor in text order: sorted as text, its
    // positions would read "1 10 2".
    Answer(u"urn:test:o", u"1", RDF_PREDICATE_QUESTIONCHOICEVALUE, u"v10 v2 v1");
    const boost::shared_ptr<Tallix::XmlDocument> xml = GradebookDoc(
        u"<t:question" + kNamespaces + u" xml:id='o' t:resourceid='urn:test:o'>" + Choices(12) + u"</t:question>");
    xercesc::DOMElement* question = Tallix::XmlSchema::DocumentElement(xml);
    CQuestionAttributes attributes;
    // Reads format and key from the graph. The same attributes go into the response call below, so
    // the ordering format found here decides how the student's answer is treated.
    GetQuestionAttribute(question, nullptr, graph, attributes);
    EXPECT_EQ(Narrow(attributes.correct), "10 2 1");
    const boost::shared_ptr<Tallix::XmlDocument> submission =
        GradebookDoc(u"<t:submission" + kNamespaces +
                     u" t:studentid='x'><t:response t:questionid='o'>v2 v10 v1</t:response></t:submission>");
    CAtlArray<boost::shared_ptr<tagSTUDENT>> students;
    students.Add(boost::shared_ptr<tagSTUDENT>(new tagSTUDENT()));
    students[0]->id = L"x";
    GetStudentsResponses(Tallix::XmlSchema::DocumentElement(submission), attributes, question, graph, students,
                         S(u"x"));
    ASSERT_EQ(students[0]->rawAnswers.GetCount(), 1u);
    EXPECT_EQ(Narrow(students[0]->rawAnswers[0]), "2 10 1");
    // Position 10 is the letter J, so letters are taken from the whole number and not digit by
    // digit.
    EXPECT_EQ(Narrow(students[0]->fullAnswers[0]), "B,J,A");
}

TEST_F(TallixResultsTest, CorrectAnswersFollowThePointsOfEachAnswer)
{
    // An answer without points counts for neither rule; one without a value
    // not for the single choice.
    Answer(u"urn:test:m", u"2", RDF_PREDICATE_QUESTIONCHOICEVALUE, nullptr);
    // For this question the answer with 2 points has no value and v3 has no points, which leaves
    // this one as the best for a single choice.
    Answer(u"urn:test:m", u"1", RDF_PREDICATE_QUESTIONCHOICEVALUE, u"v1 v2");
    Answer(u"urn:test:m", nullptr, RDF_PREDICATE_QUESTIONCHOICEVALUE, u"v3");
    Answer(u"urn:test:n", nullptr, RDF_PREDICATE_QUESTIONCHOICEVALUE, u"v3");
    // Zero points are still points: this answer counts for the multiple choice, while v3 without
    // points does not.
    Answer(u"urn:test:n", u"0", RDF_PREDICATE_QUESTIONCHOICEVALUE, u"v1");
    Answer(u"urn:test:s", u"-1", RDF_PREDICATE_QUESTIONCHOICEVALUE, u"v1");
    const boost::shared_ptr<Tallix::XmlDocument> xml = GradebookDoc(
        u"<t:questions" + kNamespaces + u"><t:question t:resourceid='urn:test:m'/><t:question "
                                        u"t:resourceid='urn:test:n'/><t:question t:resourceid='urn:test:s'/>"
                                        u"<t:question/></t:questions>");
    // The four elements are reached by stepping through siblings, so these steps must follow the
    // order of the questions in the XML above. The last has no resource id.
    xercesc::DOMElement* m = Tallix::XmlNodeHelpers::FirstChildElement(Tallix::XmlSchema::DocumentElement(xml));
    xercesc::DOMElement* n = Tallix::XmlNodeHelpers::NextElement(m);
    xercesc::DOMElement* single = Tallix::XmlNodeHelpers::NextElement(n);
    xercesc::DOMElement* none = Tallix::XmlNodeHelpers::NextElement(single);
    // The value comes back as stored, not yet translated into positions.
    EXPECT_TRUE(RetrieveCorrectAnswerForSingleChoice(m, graph) == S(u"v1 v2"));
    EXPECT_TRUE(RetrieveCorrectAnswerForMultipleChoice(n, graph) == S(u"v1"));
    // Points of -1 never win.
    EXPECT_TRUE(RetrieveCorrectAnswerForSingleChoice(single, graph) == Tallix::StringBuffer());
    // A question without a resource matches nothing, not every subject.
    EXPECT_TRUE(RetrieveCorrectAnswerForSingleChoice(none, graph) == Tallix::StringBuffer());
    EXPECT_TRUE(FindCorrectShortAnswer(none, graph) == Tallix::StringBuffer());
    // Text and math answers take their value whatever the points.
    Answer(u"urn:test:m", u"-5", RDF_PREDICATE_QUESTIONEXACTMATCHES, u"Paris");
    Answer(u"urn:test:m", nullptr, RDF_PREDICATE_QUESTIONEQUATION, u"x^2");
    // This question now has choice, text and equation answers side by side. Each lookup reads its
    // own predicate, so the others do not disturb it, and -5 points do not rule the text out.
    EXPECT_TRUE(FindCorrectShortAnswer(m, graph) == S(u"Paris"));
    EXPECT_TRUE(FindCorrectMathAnswer(m, graph) == S(u"x^2"));
    // q3 comes from the fixture's gradebook and takes its value from the answer added in the
    // constructor.
    EXPECT_TRUE(FindCorrectDecimal(Question(u"q3"), graph) == S(u"2.5"));
}

TEST_F(TallixResultsTest, TheExportWritesEachAssessmentWithSubmissionsAndItsAnswerKey)
{
    const std::string plain = ExportTree(false);
    // One block is written: a2 has an empty submissions element and a3 has none. The graph holds
    // no title here, so the block gets the general name. Cy's name is followed by two spaces, its
    // own trailing one and the separator, and the second key answer has no text because q3 has no
    // presentation.
    EXPECT_EQ(plain, "tallixexport\n"
                     "  resultsblock name=Instant Question\n"
                     "    student id=s1 name=Ann Lee number=7 assessmentflags=1\n"
                     "      response number=1 answer=C rawanswer=3 correct=false\n"
                     "      response number=2 answer=2.5 rawanswer=2.5 correct=true\n"
                     "    student id=s3 name=Cy  number=9 assessmentflags=0\n"
                     "      response number=1 answer=A rawanswer=1 correct=true\n"
                     "      response number=2 answer= rawanswer= correct=\n"
                     "    answerkey\n"
                     "      answer number=1 format=choice rawanswer=1 answer=A points=1 [Pick <b>one</b> a]]>b]\n"
                     "      answer number=2 format=decimal rawanswer=2.5 answer=2.5 points=1.5\n");

    // With the response devices' decimal comma, numbers of numeric questions
    // and the points are written with it; choices stay as they are.
    Tallix::SuiteFeatures::UpdateQTLanguage(1036);
    // Has to run while the changed language is in force, as the separator is taken when the file
    // is written.
    const std::string comma = ExportTree(true);
    // The language is set through a static call and not on the document, so it would carry over
    // into later tests if it were not put back.
    Tallix::SuiteFeatures::UpdateQTLanguage(1033);
    EXPECT_NE(comma.find("response number=2 answer=2,5 rawanswer=2,5 correct=true"), std::string::npos) << comma;
    EXPECT_NE(comma.find("response number=1 answer=C rawanswer=3 correct=false"), std::string::npos) << comma;
    // In the answer key the raw answer keeps its point while the shown answer and the points get
    // the comma. In a student's response both texts get it.
    EXPECT_NE(comma.find("format=decimal rawanswer=2.5 answer=2,5 points=1,5"), std::string::npos) << comma;
    // The space after the points matters: it makes sure that the value is exactly 1 and not the
    // start of a longer number.
    EXPECT_NE(comma.find("format=choice rawanswer=1 answer=A points=1 "), std::string::npos) << comma;
}

TEST_F(TallixResultsTest, TheExportNamesABlockByTheAssessmentsTitle)
{
    // Added before the export, which reads the same graph. The subject is the resource id of
    // assessment a1.
    Literal(u"urn:test:assessment", RDF_PREDICATE_ASSESSMENTTITLE, S(u"Fractions & \"more\""));
    const std::string tree = ExportTree(false);
    // The tree is built from the parsed file, so finding the plain ampersand and quotes shows that
    // they were escaped in the file. The line break right after the name shows that nothing was
    // cut off or added.
    EXPECT_NE(tree.find("resultsblock name=Fractions & \"more\"\n"), std::string::npos) << tree;
}

TEST(TallixResultsExport, ADocumentWithoutAssessmentsGivesAnEmptyExport)
{
    // This test has no fixture, so it prepares the environment itself.
    EnsureDocumentTestEnvironment();
    CExportDocument document;
    QTemporaryDir folder;
    // As in ExportTree, the document is on the stack and the deleter must leave it alone.
    const boost::shared_ptr<IFoliosetDocument> shared(&document, [](IFoliosetDocument*) {});
    CTallixUtils::MakeResultsForExport(COrvelDirectoryPath(CAtlString(folder.path())), shared, 0, false);
    QFile file(QDir(folder.path()).filePath("results.xml"));
    // Reading makes no sense if the export wrote no file, so the test stops here in that case.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compares the bytes of the file instead of a parsed tree: an empty export is a single closed
    // element, without an XML declaration or a final line break.
    EXPECT_EQ(file.readAll().toStdString(), "<tallixexport/>");
}
