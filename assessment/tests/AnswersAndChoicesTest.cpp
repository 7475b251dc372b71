// A question's answer node (points and correct answer by format) and the
// resources of its choice objects, and the way back from a correct-answer
// value to the choice objects that carry it.
#include "AssessmentManager.h"
#include "AssessmentVocabulary.h"
#include "QuestionDataController.h"

#include "AssessmentTestSupport.h"

namespace {

using namespace AssessmentTest;
typedef Tallix::RDF::Node::Types Types;

// The helpers go through GetBlankNode with both flags false, so they see only the main graph.
// Values are compared as multisets: a value left behind twice, or beside its replacement, makes a
// comparison fail where a plain set would hide it.
class AnswersAndChoicesTest : public GraphStoreTest
{
protected:
    boost::shared_ptr<QuestionDataController> questions() const { return store_->getQuestionDataController(); }

    // ASSERT_TRUE needs a void function and leaves only this helper when it fails; the calling
    // case carries on, so a page that could not be added shows up as later failures too. Both
    // flags are false, which puts the question and its answer node in the main graph. The points
    // text lands on the answer node even when it is empty.
    void AddQuestion(const char16_t* page, const char16_t* kind, const char16_t* points = u"1")
    {
        ASSERT_TRUE(questions()->addQuestion(S(page), S(points), S(u""), S(u""), S(kind), S(u"formal"),
                                             S(u"upper-alpha"), false, false));
    }

    // The literals the page's answer node carries under one local name.
    std::multiset<std::string> AnswerValues(const char16_t* page, const char* localName)
    {
        std::multiset<std::string> values;
        const QuestionDataController::NodePtr answer = questions()->GetBlankNode(S(page), false, false);
        // A page without an answer node yields the empty set, the same result as a node that lacks
        // this literal. Cases that must tell the two apart ask GetBlankNode themselves.
        if (!answer)
            return values;
        Tallix::RDF::Graph::Triples found;
        // The null object leaves the value open, and the Literal type keeps nodes of other kinds
        // out of the result.
        main()->FindTriples(found, answer->Value, Types::Blank, S(kTallix + localName), nullptr, Types::Literal);
        for (const auto& triple : found)
            values.insert(Utf8(triple->ObjectNode->Value));
        return values;
    }

    // Drops the answer node's statements under one local name.
    void Clear(const char16_t* page, const char* localName)
    {
        // Call this only for a page already added as a question, since the node is used without a
        // null test.
        const QuestionDataController::NodePtr answer = questions()->GetBlankNode(S(page), false, false);
        // The triple without an object is a pattern: it matches the statement whatever its value,
        // so the caller need not know what was stored. For page4.svg it drops the points \"2\"
        // while the node itself stays linked to the page.
        Tallix::RDF::Graph::Triples pattern{Tallix::RDF::Graph::TriplePtr(new Tallix::RDF::Triple(
            QuestionDataController::NodePtr(new Tallix::RDF::Node(answer->Value, Types::Blank)),
            QuestionDataController::NodePtr(new Tallix::RDF::Node(S(kTallix + localName), Types::Uri)),
            QuestionDataController::NodePtr()))};
        main()->Remove(pattern);
    }
};

// Looks at the node that the other answer methods start from. Its value is generated, so only the
// form can be checked and not the exact text.
TEST_F(AnswersAndChoicesTest, TheAnswerNodeIsTheBlankNodeOfTheAnswerLinkInTheChosenGraph)
{
    AddQuestion(u"page2.svg", u"choice");
    const QuestionDataController::NodePtr answer = questions()->GetBlankNode(S(u"page2.svg"), false, false);
    ASSERT_TRUE(answer);
    EXPECT_EQ(Types::Blank, answer->Type);
    EXPECT_EQ(0u, Utf8(answer->Value).find("blank."));
    // The id is the 6 characters of \"blank.\" followed by 25 more, 31 in all.
    EXPECT_EQ(6u + 25u, Utf8(answer->Value).size());
    // There is no falling back to the main graph: with either flag set, a page linked only there
    // has no node, just like a page that was never added.
    EXPECT_EQ(NULL_NodePtr, questions()->GetBlankNode(S(u"page2.svg"), true, false));
    EXPECT_EQ(NULL_NodePtr, questions()->GetBlankNode(S(u"page2.svg"), false, true));
    EXPECT_EQ(NULL_NodePtr, questions()->GetBlankNode(S(u"page9.svg"), false, false));

    // Each question has its own answer node.
    AddQuestion(u"page3.svg", u"choice");
    EXPECT_NE(Utf8(answer->Value), Utf8(questions()->GetBlankNode(S(u"page3.svg"), false, false)->Value));
}

// Shows which literal getAnswerValue reads for a given format. A numeric question with only a
// maximum of 7 reads as 7; when both bounds are stored the minimum is returned, as the numeric
// update case shows with 3 and 4.
TEST_F(AnswersAndChoicesTest, TheCorrectAnswerIsReadAsTheFormatKeepsIt)
{
    const struct {
        const char16_t* kind;
        const char* localName; // nullptr: nothing stored
        const char16_t* value;
        // The text \"default\" is the fallback passed to getAnswerValue, so seeing it means that
        // no literal was found for the format. An empty text means that a blank one was found.
        const char* expected;
    } cases[] = {
        {u"choice", "choicevalue", u"B", "B"},
        {u"selection", "choicevalue", u"A C", "A C"},
        {u"yesorno", "choicevalue", u"1", "1"},
        {u"numeric", "minimumvalue", u"2.5", "2.5"},
        {u"numeric", "maximumvalue", u"7", "7"},
        {u"fraction", "maximumvalue", u"1/2", "1/2"},
        {u"short-answer", "exactmatches", u"half", "half"},
        {u"math", "equation", u"x/2", "x/2"},
        {u"choice", nullptr, u"", "default"},
        {u"numeric", nullptr, u"", "default"},
        // The format decides where the answer is looked for.
        {u"short-answer", "choicevalue", u"B", "default"},
        {u"math", "exactmatches", u"half", "default"},
        {u"choice", "choicevalue", u"", ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A page of its own for each row keeps the rows from finding one another's answers. The
        // counter gives \"pa\" for the first row and \"pm\" for the thirteenth; \"pa\" is used
        // again after the loop.
        const std::u16string page = u"p" + std::u16string(1, static_cast<char16_t>(u'a' + n++));
        AddQuestion(page.c_str(), c.kind);
        if (c.localName) {
            ASSERT_TRUE(questions()->addAnswer(S(page.c_str()), S(c.localName), S(c.value), false, false));
        }
        EXPECT_EQ(c.expected, Utf8(questions()->getAnswerValue(S(page.c_str()), S(u"default"))))
            << Utf8(S(c.kind)) << " " << (c.localName ? c.localName : "-");
        // A question counts as an opinion question when its format finds no answer or a blank one.
        // The short-answer row that holds only choicevalue B is therefore an opinion question,
        // although a literal is stored.
        EXPECT_EQ(std::string(c.expected) == "default" || std::string(c.expected).empty(),
                  questions()->isOpinionQuestion(S(page.c_str())));
    }
    EXPECT_EQ("default", Utf8(questions()->getAnswerValue(S(u"page9.svg"), S(u"default"))));
    // Page \"pa\" still had its answer B until here. Without a main graph the result is the empty
    // text and not the caller's default, unlike the unknown page just above.
    store_->setRdfGraph(GraphPtr());
    EXPECT_EQ("", Utf8(questions()->getAnswerValue(S(u"pa"), S(u"default"))));
}

// The adders do not check the question's format: this numeric question takes text, equation and
// choice answers as well. They append, so A and B both stay; replacing a value is the job of the
// update methods.
TEST_F(AnswersAndChoicesTest, TheTypedAddersWriteTheirPredicatesAndKeepEarlierValues)
{
    AddQuestion(u"page2.svg", u"numeric");
    ASSERT_TRUE(questions()->addNumericOrFractionAnswer(S(u"page2.svg"), S(u"1"), S(u"3"), false, false));
    ASSERT_TRUE(questions()->addTextAnswer(S(u"page2.svg"), S(u"t"), false, false));
    ASSERT_TRUE(questions()->addMathAnswer(S(u"page2.svg"), S(u"e"), false, false));
    ASSERT_TRUE(questions()->addChoiceAnswer(S(u"page2.svg"), S(u"A"), false, false));
    ASSERT_TRUE(questions()->addChoiceAnswer(S(u"page2.svg"), S(u"B"), false, false));
    // The blank node is written as _:b whatever its generated id, which lets the statements be
    // compared as fixed text. The points \"1\" come from AddQuestion's default.
    EXPECT_EQ((std::multiset<std::string>{
                  "_:b <tallix:points> \"1\"", "_:b <tallix:minimumvalue> \"1\"", "_:b <tallix:maximumvalue> \"3\"",
                  "_:b <tallix:exactmatches> \"t\"", "_:b <tallix:equation> \"e\"", "_:b <tallix:choicevalue> \"A\"",
                  "_:b <tallix:choicevalue> \"B\""}),
              TypedStatementsOf(main(), "_:b"));
}

TEST_F(AnswersAndChoicesTest, AnAnswerNeedsAnAnswerNodeInTheChosenGraph)
{
    // A page that was never added as a question, and one that is only in
    // the main graph while the temp graph is asked for.
    AddQuestion(u"page2.svg", u"numeric");
    // Comparing the whole graph, and not just the page, also catches a stray answer node created
    // by a call that reports false.
    const std::multiset<std::string> before = TypedStatements(main());
    EXPECT_FALSE(questions()->addAnswer(S(u"page9.svg"), S(u"choicevalue"), S(u"B"), false, false));
    EXPECT_FALSE(questions()->addChoiceAnswer(S(u"page9.svg"), S(u"B"), false, false));
    EXPECT_FALSE(questions()->addNumericOrFractionAnswer(S(u"page2.svg"), S(u"1"), S(u"2"), true, false));
    EXPECT_FALSE(questions()->addTextAnswer(S(u"page2.svg"), S(u"t"), false, true));
    EXPECT_EQ(before, TypedStatements(main()));
    EXPECT_TRUE(TypedStatements(temp()).empty());

    // Starts false so that the check further down shows that a failed update leaves the caller's
    // flag alone.
    bool wasEmpty = false;
    EXPECT_FALSE(questions()->updateChoiceAnswer(S(u"page9.svg"), S(u"B"), false, wasEmpty));
    EXPECT_FALSE(questions()->updateNumericOrFractionAnswer(S(u"page9.svg"), S(u"1"), S(u"2"), wasEmpty));
    EXPECT_FALSE(questions()->updatePoints(S(u"page9.svg"), S(u"5")));
    EXPECT_FALSE(questions()->deleteAnswer(S(u"page9.svg")));
    EXPECT_FALSE(wasEmpty);
    EXPECT_EQ(before, TypedStatements(main()));

    // The answer of a pasted question goes to the temp graph beside it.
    ASSERT_TRUE(questions()->addQuestion(S(u"page4.svg"), S(u"1"), S(u""), S(u""), S(u"choice"), S(u""), S(u""),
                                         true, false));
    // This works because the link to the answer node was written to the temp graph by the
    // addQuestion call before it; the adder looks for the node in the same graph it is told to
    // write to.
    EXPECT_TRUE(questions()->addChoiceAnswer(S(u"page4.svg"), S(u"C"), true, false));
    EXPECT_EQ(1u, TypedStatements(temp()).count("_:b <tallix:choicevalue> \"C\""));
}

// wasEmpty tells the caller that a blank answer was replaced; it is only
// ever set, never cleared.
TEST_F(AnswersAndChoicesTest, UpdatesReplaceTheAnswerAndReportABlankOldValue)
{
    // Rows with no old value and with a blank old value differ on purpose: both end with \"new\",
    // but only the blank one reports true. The rows that start with true check that neither a
    // missing nor a filled old value resets the flag, so a caller can pass one flag through
    // several updates.
    const struct {
        const char* localName;
        const char16_t* old; // nullptr: no old value
        bool wasEmptyBefore;
        bool wasEmptyAfter;
    } cases[] = {
        {"choicevalue", nullptr, false, false}, {"choicevalue", nullptr, true, true},
        {"choicevalue", u"", false, true},      {"choicevalue", u"A", false, false},
        {"choicevalue", u"A", true, true},      {"exactmatches", u"", false, true},
        {"exactmatches", nullptr, false, false}, {"exactmatches", u"x", false, false},
        {"equation", u"", false, true},         {"equation", u"y=1", false, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::u16string page = u"q" + std::u16string(1, static_cast<char16_t>(u'a' + n++));
        const Tallix::StringBuffer id = S(page.c_str());
        AddQuestion(page.c_str(), u"choice");
        if (c.old) {
            ASSERT_TRUE(questions()->addAnswer(id, S(c.localName), S(c.old), false, false));
        }
        bool wasEmpty = c.wasEmptyBefore;
        const std::string name = c.localName;
        // The false handed to updateChoiceAnswer means that the given text is stored; with true a
        // blank would be stored in its place. The other two updates have no such argument.
        const bool done = name == "choicevalue"    ? questions()->updateChoiceAnswer(id, S(u"new"), false, wasEmpty)
                          : name == "exactmatches" ? questions()->updateTextAnswer(id, S(u"new"), wasEmpty)
                                                   : questions()->updateMathAnswer(id, S(u"new"), wasEmpty);
        EXPECT_TRUE(done);
        EXPECT_EQ(c.wasEmptyAfter, wasEmpty) << name << " " << (c.old ? Utf8(S(c.old)) : "-");
        // Exactly one value must be left, whether the update replaced an old one or wrote the
        // first.
        EXPECT_EQ(std::multiset<std::string>{"new"}, AnswerValues(page.c_str(), c.localName)) << name;
    }
}

// Clearing stores one blank choicevalue and does not simply remove the old ones. The default
// therefore no longer applies on reading, and the next update can tell that the answer was blank.
TEST_F(AnswersAndChoicesTest, ClearingTheChoiceAnswerMakesAnOpinionQuestion)
{
    AddQuestion(u"page2.svg", u"choice");
    ASSERT_TRUE(questions()->addChoiceAnswer(S(u"page2.svg"), S(u"A"), false, false));
    ASSERT_TRUE(questions()->addChoiceAnswer(S(u"page2.svg"), S(u"B"), false, false));
    bool wasEmpty = false;
    // The true flag makes the call ignore C. Both earlier values, A and B, give way to the single
    // blank one.
    ASSERT_TRUE(questions()->updateChoiceAnswer(S(u"page2.svg"), S(u"C"), true, wasEmpty));
    EXPECT_EQ(std::multiset<std::string>{""}, AnswerValues(u"page2.svg", "choicevalue"));
    EXPECT_EQ("", Utf8(questions()->getAnswerValue(S(u"page2.svg"), S(u"default"))));
    EXPECT_TRUE(questions()->isOpinionQuestion(S(u"page2.svg")));
    // The values replaced were A and B, so nothing blank is reported yet. The next update finds
    // the blank left by this one and sets the flag.
    EXPECT_FALSE(wasEmpty);
    ASSERT_TRUE(questions()->updateChoiceAnswer(S(u"page2.svg"), S(u"C"), false, wasEmpty));
    EXPECT_TRUE(wasEmpty);
    EXPECT_EQ("C", Utf8(questions()->getAnswerValue(S(u"page2.svg"), S(u"default"))));
}

TEST_F(AnswersAndChoicesTest, TheNumericUpdateReplacesBothBoundsAndLooksAtTheOldMaximum)
{
    // Only the old maximum decides the report: bounds \"\" and 2 give false, 1 and \"\" give true.
    // The null row adds no bounds at all; the update then writes both and reports false.
    const struct {
        const char16_t* oldMinimum;
        const char16_t* oldMaximum;
        bool wasEmpty;
    } cases[] = {{u"1", u"2", false}, {u"", u"2", false}, {u"1", u"", true}, {nullptr, nullptr, false}};
    int n = 0;
    for (const auto& c : cases) {
        const std::u16string page = u"n" + std::u16string(1, static_cast<char16_t>(u'a' + n++));
        const Tallix::StringBuffer id = S(page.c_str());
        AddQuestion(page.c_str(), u"fraction");
        if (c.oldMinimum) {
            ASSERT_TRUE(questions()->addNumericOrFractionAnswer(id, S(c.oldMinimum), S(c.oldMaximum), false, false));
        }
        bool wasEmpty = false;
        ASSERT_TRUE(questions()->updateNumericOrFractionAnswer(id, S(u"3"), S(u"4"), wasEmpty));
        EXPECT_EQ(c.wasEmpty, wasEmpty) << n;
        EXPECT_EQ(std::multiset<std::string>{"3"}, AnswerValues(page.c_str(), "minimumvalue"));
        EXPECT_EQ(std::multiset<std::string>{"4"}, AnswerValues(page.c_str(), "maximumvalue"));
        EXPECT_EQ("3", Utf8(questions()->getAnswerValue(id, S(u""))));
    }
}

// Three situations are kept apart. Stored points win even when blank, so page3.svg reads as empty
// in spite of the default 9. A node without points gives the default as it is, even an empty one.
// Without a node the default is used if it has text, else \"1\".
TEST_F(AnswersAndChoicesTest, PointsComeFromTheAnswerNodeOrTheDefaultOrOne)
{
    AddQuestion(u"page2.svg", u"choice", u"4");
    AddQuestion(u"page3.svg", u"choice", u"");
    AddQuestion(u"page4.svg", u"choice", u"2");
    // Leaves page4.svg with an answer node but no points, which adding a question with blank
    // points would not do.
    Clear(u"page4.svg", "points");
    const struct {
        const char16_t* page;
        const char16_t* defaultPoints;
        const char* expected;
    } cases[] = {
        {u"page2.svg", u"", "4"}, {u"page2.svg", u"9", "4"}, {u"page3.svg", u"9", ""},
        {u"page4.svg", u"9", "9"}, {u"page4.svg", u"", ""},  {u"page9.svg", u"", "1"},
        {u"page9.svg", u"9", "9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Utf8(questions()->getPoints(S(c.page), S(c.defaultPoints))))
            << Utf8(S(c.page)) << " " << Utf8(S(c.defaultPoints));

    // Gives page2.svg a second points value beside its 4, so that the update to 6 has to remove
    // both 4 and 5 to leave one.
    ASSERT_TRUE(questions()->addAnswer(S(u"page2.svg"), S(u"points"), S(u"5"), false, false));
    ASSERT_TRUE(questions()->updatePoints(S(u"page2.svg"), S(u"6")));
    EXPECT_EQ(std::multiset<std::string>{"6"}, AnswerValues(u"page2.svg", "points"));
    // Unlike a choice object's value, points that are missing are created by an update, provided
    // the answer node exists.
    ASSERT_TRUE(questions()->updatePoints(S(u"page4.svg"), S(u"7")));
    EXPECT_EQ("7", Utf8(questions()->getPoints(S(u"page4.svg"), S(u""))));

    // Without a main graph reading behaves as for a page without an answer node: \"1\", or the
    // default when it has text. Updating fails.
    store_->setRdfGraph(GraphPtr());
    EXPECT_EQ("1", Utf8(questions()->getPoints(S(u"page2.svg"), S(u""))));
    EXPECT_EQ("9", Utf8(questions()->getPoints(S(u"page2.svg"), S(u"9"))));
    EXPECT_FALSE(questions()->updatePoints(S(u"page2.svg"), S(u"8")));
}

// The method's name speaks of the answer, but the page stops being a question altogether. A caller
// that wants to keep the question and only blank its answer uses the clearing flag of
// updateChoiceAnswer.
TEST_F(AnswersAndChoicesTest, DeletingTheAnswerTakesTheQuestionsTriplesWithIt)
{
    AddQuestion(u"page2.svg", u"short-answer");
    ASSERT_TRUE(questions()->addTextAnswer(S(u"page2.svg"), S(u"half"), false, false));
    AddQuestion(u"page3.svg", u"choice");
    // Holds only the statements whose subject is page 3 itself; its answer node is a separate
    // subject and is counted by the + 1 below.
    const std::multiset<std::string> other = TypedStatementsOf(main(), "urn:folioset:page3.svg");

    EXPECT_TRUE(questions()->deleteAnswer(S(u"page2.svg")));
    EXPECT_TRUE(TypedStatementsOf(main(), "urn:folioset:page2.svg").empty());
    EXPECT_FALSE(questions()->isQuestionPage(S(u"page2.svg"), false));
    // Page 3 and its answer node's points are all that is left.
    EXPECT_EQ(other, TypedStatementsOf(main(), "urn:folioset:page3.svg"));
    EXPECT_EQ(other.size() + 1, TypedStatements(main()).size());
    // The second call finds no answer node any more and reports false, so deleting twice changes
    // nothing.
    EXPECT_FALSE(questions()->deleteAnswer(S(u"page2.svg")));
}

// A choice object is a resource of its own, apart from any question's answer node: no question is
// added here, and the adds still succeed. A blank value writes no choicevalue statement, which is
// why annotation.c2 has two statements and annotation.c1 three.
TEST_F(AnswersAndChoicesTest, ChoiceResourcesCarryTypeRoleAndValue)
{
    ASSERT_TRUE(questions()->addChoiceValue(S(u"annotation.c1"), S(u"#choice"), S(u"A"), false, false));
    ASSERT_TRUE(questions()->addChoiceValue(S(u"annotation.c2"), S(u"#input"), S(u""), false, false));
    EXPECT_EQ((std::multiset<std::string>{
                  "<urn:folioset:annotation.c1> <rdf:type> <doc:Annotation>",
                  "<urn:folioset:annotation.c1> <tallix:assessmentrole> \"tallix:assessmentrole#choice\"",
                  "<urn:folioset:annotation.c1> <tallix:choicevalue> \"A\"",
                  "<urn:folioset:annotation.c2> <rdf:type> <doc:Annotation>",
                  "<urn:folioset:annotation.c2> <tallix:assessmentrole> \"tallix:assessmentrole#input\""}),
              TypedStatements(main()));

    bool notFound = false;
    EXPECT_EQ("A", Utf8(questions()->getChoiceValue(S(u"annotation.c1"), &notFound, false)));
    EXPECT_FALSE(notFound);
    EXPECT_EQ("", Utf8(questions()->getChoiceValue(S(u"annotation.c2"), &notFound, false)));
    EXPECT_TRUE(notFound);
    // The flag is reset so that the next check shows the call setting it again. With the last
    // argument true the main graph is not consulted, and the value A that it holds is not found.
    notFound = false;
    EXPECT_EQ("", Utf8(questions()->getChoiceValue(S(u"annotation.c1"), &notFound, true)));
    EXPECT_TRUE(notFound);
    // A full URN and the bare id name the same resource, and the flag pointer may be null when the
    // caller does not care.
    EXPECT_EQ("A", Utf8(questions()->getChoiceValue(S(u"urn:folioset:annotation.c1"), nullptr, false)));

    // A choice without a value gets none by an update.
    EXPECT_FALSE(questions()->updateChoiceValue(S(u"annotation.c2"), S(u"B")));
    EXPECT_TRUE(questions()->updateChoiceValue(S(u"annotation.c1"), S(u"Z")));
    EXPECT_EQ((std::multiset<std::string>{
                  "<urn:folioset:annotation.c2> <rdf:type> <doc:Annotation>",
                  "<urn:folioset:annotation.c2> <tallix:assessmentrole> \"tallix:assessmentrole#input\""}),
              TypedStatementsOf(main(), "urn:folioset:annotation.c2"));
    EXPECT_EQ("Z", Utf8(questions()->getChoiceValue(S(u"annotation.c1"), nullptr, false)));

    EXPECT_TRUE(questions()->deleteChoice(S(u"annotation.c1")));
    EXPECT_TRUE(TypedStatementsOf(main(), "urn:folioset:annotation.c1").empty());
    // What is left is the type and the role of annotation.c2.
    EXPECT_EQ(2u, TypedStatements(main()).size());

    // The same statements stay reachable as the keep-a-copy graph while the main graph is taken
    // away. Deleting and updating must then fail, since they work on the main graph only.
    store_->setKeepACopyRdfGraph(main());
    store_->setRdfGraph(GraphPtr());
    EXPECT_FALSE(questions()->deleteChoice(S(u"annotation.c2")));
    EXPECT_FALSE(questions()->updateChoiceValue(S(u"annotation.c2"), S(u"B")));
    EXPECT_FALSE(questions()->addChoiceValue(S(u"annotation.c3"), S(u"#choice"), S(u"C"), false, true));
    EXPECT_EQ("", Utf8(questions()->getChoiceValue(S(u"annotation.c2"), &notFound, true)));
}

// One value can stand at several objects, but only annotations in the document's own form come
// back. The values at urn:other:annotation.c3, annotation.sub.c4 and page5.svg match A or B and
// are still left out, as is the answer node.
TEST_F(AnswersAndChoicesTest, ACorrectAnswerLeadsBackToItsChoiceObjects)
{
    AddQuestion(u"page2.svg", u"selection");
    // The answer node's own value is no choice object.
    ASSERT_TRUE(questions()->addChoiceAnswer(S(u"page2.svg"), S(u"B"), false, false));
    for (const auto& choice : {std::make_pair(u"annotation.c1", u"A"), std::make_pair(u"annotation.c2", u"B"),
                               std::make_pair(u"urn:other:annotation.c3", u"A"),
                               std::make_pair(u"annotation.sub.c4", u"B"), std::make_pair(u"page5.svg", u"A")})
        ASSERT_TRUE(questions()->addChoiceValue(S(choice.first), S(u"#choice"), S(choice.second), false, false));

    // The value text is split at spaces and its parts are looked up one by one: surrounding blanks
    // do not matter, and \"A A\" lists annotation.c1 twice. \"B A\" gives annotation.c1 before
    // annotation.c2, so the list does not follow the order of the values. With isObjectGuid set,
    // the text itself is the id and is returned without being looked up; an empty text gives an
    // empty list.
    const struct {
        const char16_t* value;
        bool isObjectGuid;
        std::vector<std::string> ids;
    } cases[] = {
        {u"B A", false, {"annotation.c1", "annotation.c2"}},
        {u"  A  ", false, {"annotation.c1"}},
        {u"A A", false, {"annotation.c1", "annotation.c1"}},
        {u"C", false, {}},
        {u"", false, {}},
        {u"annotation.x9", true, {"annotation.x9"}},
        {u"", true, {}},
    };
    for (const auto& c : cases) {
        const Tallix::StringList ids = questions()->fromChoiceValueToAnnotationList(S(c.value), c.isObjectGuid);
        std::vector<std::string> read;
        for (int i = 0; i < ids.Count; ++i)
            read.push_back(Utf8(Tallix::StringBuffer(ids[i])));
        EXPECT_EQ(c.ids, read) << Utf8(S(c.value));
    }

    // The manager asks the same controller.
    AssessmentManager manager;
    manager.SetRdfGraph(main());
    const Tallix::StringBuffer value = S(u"B A");
    // The pointer refers to the buffer held by value, which has to stay alive until the call is
    // done. A pointer taken from a temporary would dangle.
    const unsigned short* text = value;
    EXPECT_EQ(2, manager.fromChoiceValueToAnnotationList(text, false).Count);
}

} // namespace
