// The triples of a question page: how they are written, which objects are
// literals, URIs or blank nodes, and how they read back as words.
#include "AssessmentVocabulary.h"
#include "QuestionDataController.h"
#include "TitlePageDataController.h"

#include "AssessmentTestSupport.h"

#include <algorithm>

namespace {

using namespace AssessmentTest;
// The kind of a node is part of what a search matches, so the tests state it next to the text of
// the object.
typedef Tallix::RDF::Node::Types Types;

// The controller is given the short id page2.svg, while the graph holds the page under this URN.
// Expected statements and direct graph calls therefore need the long form.
const std::string kPage = "urn:folioset:page2.svg";

// Works on the store and graphs of the base fixture. Controller and serialize graph are asked from
// the store at the moment of use, so a test may replace or reset a graph midway and still talk to
// what the store holds then.
class QuestionDataTest : public GraphStoreTest
{
protected:
    boost::shared_ptr<QuestionDataController> questions() const { return store_->getQuestionDataController(); }
    GraphPtr serialize() const { return store_->getSerializeGraph(); }

    // Fills in what most tests do not vary: points 1, no tags, no note, formal grading. Both
    // closing flags are false, which sends the page to the main graph; a test about the other
    // graphs has to call addQuestion itself.
    bool Add(const char16_t* kind, const char16_t* labelStyle, const char16_t* page = u"page2.svg")
    {
        return questions()->addQuestion(S(page), S(u"1"), S(u""), S(u""), S(kind), S(u"formal"), S(labelStyle),
                                        false, false);
    }

    // Adds a literal statement about the page, as another writer could have.
    void Put(const Tallix::StringBuffer& predicate, const Tallix::StringBuffer& value, const GraphPtr& graph)
    {
        // The object is made a literal on purpose, because that is how the controller writes these
        // values and how CountLiteral looks them up in the tests below.
        Tallix::RDF::Graph::Triples one{Tallix::RDF::Graph::TriplePtr(
            new Tallix::RDF::Triple(S(kPage), predicate, value, Types::Literal))};
        // Add reports how many triples it took in. ASSERT_EQ is allowed here because Put returns
        // void, but a failure leaves Put alone and the calling test runs on.
        ASSERT_EQ(1, graph->Add(one));
    }

    // The kind applies to the object; the page itself is matched as a URI. Passing Types::Uri asks
    // whether the same text was stored as a link instead of a literal.
    int CountLiteral(const Tallix::StringBuffer& predicate, const Tallix::StringBuffer& value, Types::Enumeration kind)
    {
        Tallix::RDF::Graph::Triples found;
        return main()->FindTriples(found, S(kPage), Types::Uri, predicate, value, kind);
    }
};

TEST_F(QuestionDataTest, AQuestionPageIsWrittenWithItsAnswerNodeAndLiterals)
{
    // The tag text is split at semicolons, trimmed and cleared of blank parts: "b ; a;;" gives b
    // and a. The label style is passed as well, but a math question gets no statement for it.
    ASSERT_TRUE(questions()->addQuestion(S(u"page2.svg"), S(u"3"), S(u"b ; a;;"), S(u"because"), S(u"math"),
                                         S(u"exact"), S(u"upper-alpha"), false, false));
    // A multiset ignores the order in which the graph yields statements but still counts doubles,
    // so one statement too many fails as surely as a missing one. Points hang on the blank answer
    // node, not on the page.
    const std::multiset<std::string> expected{
        "<" + kPage + "> <rdf:type> <doc:Page>",
        "<" + kPage + "> <tallix:answer> _:b",
        "_:b <tallix:points> \"3\"",
        "<" + kPage + "> <tallix:tag> \"a\"",
        "<" + kPage + "> <tallix:tag> \"b\"",
        "<" + kPage + "> <tallix:note> \"because\"",
        "<" + kPage + "> <tallix:assessmentrole> \"tallix:assessmentrole#question\"",
        "<" + kPage + "> <tallix:questionformat> \"tallix:questionformat#math\"",
        "<" + kPage + "> <tallix:mathgradingoption> \"tallix:mathgradingoption#exact\"",
    };
    // The whole graph is compared, not just the page, so the points statement of the answer node
    // is covered too.
    EXPECT_EQ(expected, TypedStatements(main()));
    EXPECT_TRUE(TypedStatements(temp()).empty());
    // Values look like URIs but are literals: found only as literals.
    EXPECT_EQ(1, CountLiteral(RDF_PREDICATE_ASSESSMENTROLE, AR_QUESTION, Types::Literal));
    // If the writer ever stored this value as a URI, a search for a literal would miss it although
    // the text is the same.
    EXPECT_EQ(0, CountLiteral(RDF_PREDICATE_ASSESSMENTROLE, AR_QUESTION, Types::Uri));
    // Reading cuts off everything up to the hash sign: "tallix:questionformat#math" comes back as
    // math.
    EXPECT_EQ("math", Utf8(questions()->getQuestionFormat(S(u"page2.svg"))));
    EXPECT_EQ("exact", Utf8(questions()->getMathGradingOption(S(u"page2.svg"))));
    EXPECT_TRUE(questions()->isMathQuestion(S(u"page2.svg")));
}

TEST_F(QuestionDataTest, EmptyTagsWriteNoTagButEmptyPointsAndNoteAreWritten)
{
    // " ; " splits into two blank parts and both are dropped, so no tag statement is written for
    // them.
    ASSERT_TRUE(questions()->addQuestion(S(u"page2.svg"), S(u""), S(u" ; "), S(u""), S(u"choice"), S(u""),
                                         S(u"upper-alpha"), false, false));
    const std::multiset<std::string> statements = TypedStatements(main());
    EXPECT_EQ(0u, statements.count("<" + kPage + "> <tallix:tag> \"\""));
    EXPECT_EQ(1u, statements.count("_:b <tallix:points> \"\""));
    EXPECT_EQ(1u, statements.count("<" + kPage + "> <tallix:note> \"\""));
    // The seven are the type, the link to the answer node, the points on that node, the note, the
    // role, the format and the label style. A choice question given no grading option has no
    // grading statement.
    EXPECT_EQ(7u, statements.size());
    EXPECT_EQ(0, questions()->getTag(S(u"page2.svg")).Count);
}

// word -> stored -> word, for every format and label style the document writes.
TEST_F(QuestionDataTest, FormatAndLabelStyleWordsReadBack)
{
    // Yes/no and true/false questions are stored as plain choice; the label style tells them apart
    // when the format is read. Matching is stored but has no reading word and comes back as
    // unsupported. Words are compared with their case: "Choice" and "Yes/No" are stored as given,
    // without the turn into yes-no, and the format then reads as unsupported.
    const struct {
        const char16_t* kind;
        const char16_t* labelStyle;
        const char* storedFormat;
        const char* storedLabelStyle; // nullptr: no label-style statement
        const char* format;
        const char* readLabelStyle;
        // Decimal and fraction questions both count as numeric. Formats of the choice family, and
        // those read as unsupported, set none of the three flags.
        bool numeric, shortAnswer, math;
    } cases[] = {
        {u"choice", u"upper-alpha", "#choice", "#upper-alpha", "choice", "upper-alpha", false, false, false},
        {u"yesorno", u"yes/no", "#choice", "#yes-no", "yes-no", "yes-no", false, false, false},
        {u"trueorfalse", u"true/false", "#choice", "#true-false", "true-false", "true-false", false, false, false},
        {u"choice", u"", "#choice", "#", "choice", "", false, false, false},
        {u"selection", u"upper-alpha", "#selection", "#upper-alpha", "selection", "upper-alpha", false, false, false},
        {u"numeric", u"upper-alpha", "#decimal", nullptr, "decimal", "", true, false, false},
        {u"fraction", u"upper-alpha", "#fraction", nullptr, "fraction", "", true, false, false},
        {u"short-answer", u"upper-alpha", "#short-answer", nullptr, "short-answer", "", false, true, false},
        {u"math", u"upper-alpha", "#math", nullptr, "math", "", false, false, true},
        {u"matching", u"upper-alpha", "#matching", "#upper-alpha", "unsupported", "upper-alpha", false, false, false},
        {u"Choice", u"Yes/No", "#Choice", "#Yes/No", "unsupported", "Yes/No", false, false, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Gives the rows pages of their own, from pagea.svg to pagek.svg, so statements of an
        // earlier row cannot satisfy a later one.
        const std::u16string page = u"page" + std::u16string(1, static_cast<char16_t>(u'a' + n++)) + u".svg";
        const Tallix::StringBuffer id = S(page.c_str());
        ASSERT_TRUE(Add(c.kind, c.labelStyle, page.c_str()));
        // Limited to the page as subject. The points of its answer node are not in this set.
        const std::multiset<std::string> statements = TypedStatementsOf(main(), "urn:folioset:" + Utf8(id));
        const std::string subject = "<urn:folioset:" + Utf8(id) + "> ";
        EXPECT_EQ(1u, statements.count(subject + "<tallix:questionformat> \"tallix:questionformat" +
                                       c.storedFormat + "\""))
            << Utf8(S(c.kind));
        const std::string labelLine = subject + "<tallix:choicelabelstyle> \"tallix:choicelabelstyle" +
                                      (c.storedLabelStyle ? c.storedLabelStyle : "") + "\"";
        EXPECT_EQ(c.storedLabelStyle ? 1u : 0u, statements.count(labelLine)) << Utf8(S(c.kind));
        EXPECT_EQ(c.format, Utf8(questions()->getQuestionFormat(id))) << Utf8(S(c.kind));
        // A label style that was never written and one stored as a bare "#" both read as the empty
        // word, so this reader cannot tell the two cases apart.
        EXPECT_EQ(c.readLabelStyle, Utf8(questions()->getLabelStyle(id))) << Utf8(S(c.kind));
        EXPECT_EQ(c.numeric, questions()->isNumericQuestion(id)) << Utf8(S(c.kind));
        EXPECT_EQ(c.shortAnswer, questions()->isShortAnswerQuestion(id)) << Utf8(S(c.kind));
        EXPECT_EQ(c.math, questions()->isMathQuestion(id)) << Utf8(S(c.kind));
        EXPECT_TRUE(questions()->isQuestionPage(id, false));
    }
}

// Reading a stored choice needs the label style to decide between choice, yes-no and true-false.
// With no such statement the answer is empty, unlike a stored bare "#", which reads as choice.
TEST_F(QuestionDataTest, AChoiceFormatWithoutLabelStyleReadsEmpty)
{
    // A numeric question is the way to get a page that has no label-style statement.
    ASSERT_TRUE(Add(u"numeric", u""));
    // Changes the format alone, so the page is now a choice that still lacks a label style. This
    // call takes the vocabulary constant, where updateQuestion takes the word.
    ASSERT_TRUE(questions()->updateQuestionFormat(S(u"page2.svg"), QF_CHOICE));
    EXPECT_EQ("", Utf8(questions()->getQuestionFormat(S(u"page2.svg"))));
    // A page that is not in the graph gives the same empty word, so an empty result does not prove
    // that the page is missing.
    EXPECT_EQ("", Utf8(questions()->getQuestionFormat(S(u"page9.svg"))));
}

TEST_F(QuestionDataTest, UpdatingTheQuestionReplacesFormatAndLabelStyleForEveryFormat)
{
    ASSERT_TRUE(Add(u"choice", u"upper-alpha"));
    // Goes through the same wording as addQuestion: yes/no is stored as yes-no, and numeric in the
    // next update as decimal.
    ASSERT_TRUE(questions()->updateQuestion(S(u"page2.svg"), S(u"fraction"), S(u"yes/no")));
    EXPECT_EQ("fraction", Utf8(questions()->getQuestionFormat(S(u"page2.svg"))));
    // Written although a fraction question gets none when it is added.
    EXPECT_EQ("yes-no", Utf8(questions()->getLabelStyle(S(u"page2.svg"))));
    ASSERT_TRUE(questions()->updateQuestion(S(u"page2.svg"), S(u"numeric"), S(u"true/false")));
    EXPECT_EQ("decimal", Utf8(questions()->getQuestionFormat(S(u"page2.svg"))));
    const std::multiset<std::string> statements = TypedStatementsOf(main(), kPage);
    // Two updates have followed the first write. A single format statement shows that the old one
    // is taken out before the new one goes in; otherwise three would have piled up.
    EXPECT_EQ(1, std::count_if(statements.begin(), statements.end(), [](const std::string& line) {
                  return line.find("<tallix:questionformat>") != std::string::npos;
              }));
    // Looks for the newest value in full, since the earlier upper-alpha and yes-no must have given
    // way to true-false.
    EXPECT_EQ(1, std::count_if(statements.begin(), statements.end(), [](const std::string& line) {
                  return line.find("<tallix:choicelabelstyle> \"tallix:choicelabelstyle#true-false\"") !=
                         std::string::npos;
              }));
    ASSERT_TRUE(questions()->updateQuestionFormat(S(u"page2.svg"), QF_MATH));
    EXPECT_EQ("math", Utf8(questions()->getQuestionFormat(S(u"page2.svg"))));
}

TEST_F(QuestionDataTest, TagsAreReplacedAndReportWhetherAnythingChanged)
{
    // Taking away the last tag counts as a change, while blank text on a page without tags does
    // not. In the last row b goes, a stays, and the double space inside "c  d" shrinks to one,
    // giving the tag "c d".
    const struct {
        const char16_t* before;
        const char16_t* after;
        bool changed;
        std::set<std::string> tags;
    } cases[] = {
        {u"", u"", false, {}},
        {u"", u" ;; ", false, {}},
        {u"old", u"", true, {}},
        {u"", u"x; y", true, {"x", "y"}},
        {u"b;a", u"c  d;a", true, {"a", "c d"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A fresh id for each row, tags0 to tags4, keeps the tags of one row out of the next.
        const Tallix::StringBuffer id = S("tags" + std::to_string(n++));
        ASSERT_TRUE(questions()->addQuestion(id, S(u"1"), S(c.before), S(u""), S(u"choice"), S(u""), S(u""), false,
                                             false));
        // The result tells whether the tags changed, not whether the call succeeded: false is the
        // right answer when there was nothing before and nothing after.
        EXPECT_EQ(c.changed, questions()->updateTag(id, S(c.after))) << Utf8(S(c.after));
        const Tallix::StringList tags = questions()->getTag(id);
        // Collected in a set because the order in which the graph returns tags is not part of the
        // rule.
        std::set<std::string> read;
        for (int i = 0; i < tags.Count; ++i)
            read.insert(Utf8(Tallix::StringBuffer(tags[i])));
        EXPECT_EQ(c.tags, read) << Utf8(S(c.after));
    }
}

TEST_F(QuestionDataTest, NotesJoinAndTheExplanationIsTheFirst)
{
    ASSERT_TRUE(questions()->addQuestion(S(u"page2.svg"), S(u"1"), S(u""), S(u"x"), S(u"choice"), S(u""), S(u""),
                                         false, false));
    // addQuestion writes a single note, so the second one is put straight into the graph.
    Put(RDF_PREDICATE_QUESTIONNOTE, S(u"y"), main());
    const std::string note = Utf8(questions()->getNote(S(u"page2.svg")));
    const std::string explanation = Utf8(questions()->getExplanation(S(u"page2.svg")));
    // The graph promises no order between the two notes, so both ways of joining them are
    // accepted. There is no separator between them.
    EXPECT_TRUE(note == "xy" || note == "yx") << note;
    // Whatever order the graph chose, the explanation is the note that getNote puts first. Both
    // readers have to walk the statements in the same order for this to hold.
    EXPECT_EQ(note.substr(0, 1), explanation);

    // One update replaces both notes. If it removed just one, the text read back would still
    // contain x or y.
    ASSERT_TRUE(questions()->updateNote(S(u"page2.svg"), S(u"z")));
    EXPECT_EQ("z", Utf8(questions()->getNote(S(u"page2.svg"))));
    EXPECT_EQ("z", Utf8(questions()->getExplanation(S(u"page2.svg"))));
    EXPECT_EQ("", Utf8(questions()->getNote(S(u"page9.svg"))));
}

TEST_F(QuestionDataTest, OnlyTheThreeMathGradingOptionsAreTaken)
{
    ASSERT_TRUE(Add(u"math", u""));
    // The rows build on one another, so their order matters. The first replaces the formal that
    // Add wrote by content; the three refused ones must then still read content, which shows that
    // a refusal leaves the old option in place. Case and a trailing space are enough for a
    // refusal.
    const struct {
        const char16_t* option;
        bool taken;
        const char* reads;
    } cases[] = {
        {u"content", true, "content"}, {u"Formal", false, "content"}, {u"formal ", false, "content"},
        {u"", false, "content"},       {u"exact", true, "exact"},     {u"formal", true, "formal"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.taken, questions()->updateMathGradingOption(S(u"page2.svg"), S(c.option))) << Utf8(S(c.option));
        EXPECT_EQ(c.reads, Utf8(questions()->getMathGradingOption(S(u"page2.svg")))) << Utf8(S(c.option));
    }
    // Formal was written, replaced and written again. One statement at the end means that nothing
    // was left over; MGO_EMPTY serves as the prefix in front of the option.
    EXPECT_EQ(1, CountLiteral(RDF_PREDICATE_QUESTIONMATHGRADING, MGO_EMPTY + S(u"formal"), Types::Literal));
}

TEST_F(QuestionDataTest, ConfigurationsReadBackInEachReadersWords)
{
    // Either stored configuration is read by both readers, each answering with its own word. The
    // bare prefix reads as empty, and a different ending, or the right one in another case, reads
    // as unsupported.
    const struct {
        Tallix::StringBuffer stored;
        const char* kivo;
        const char* mervo;
    } cases[] = {
        {QCONFIG_KIVO, "ResponseKivo", "MervoEdition"},
        {QCONFIG_MERVO, "ResponseKivo", "MervoEdition"},
        {QCONFIG_EMPTY, "", ""},
        {QCONFIG_EMPTY + S(u"Other"), "unsupported", "unsupported"},
        {QCONFIG_EMPTY + S(u"responsekivo"), "unsupported", "unsupported"},
        {S(u""), "unsupported", "unsupported"},
    };
    for (const auto& c : cases) {
        // The page must hold one configuration at a time. With the value of the row before still
        // there, the readers could answer from that one.
        main()->Remove(S(kPage));
        Put(RDF_PREDICATE_QUESTIONCONFIGURATION, c.stored, main());
        EXPECT_EQ(c.kivo, Utf8(questions()->getKivoConfiguration(S(u"page2.svg"), false))) << Utf8(c.stored);
        EXPECT_EQ(c.mervo, Utf8(questions()->getMervoConfiguration(S(u"page2.svg"), false))) << Utf8(c.stored);
        // Nothing in the keep-a-copy graph, which is missing.
        EXPECT_EQ("", Utf8(questions()->getKivoConfiguration(S(u"page2.svg"), true)));
    }
    main()->Remove(S(kPage));
    // No statement gives an empty word, not unsupported, which is kept for a stored value the
    // reader does not know.
    EXPECT_EQ("", Utf8(questions()->getKivoConfiguration(S(u"page2.svg"), false)));
}

TEST_F(QuestionDataTest, WrittenConfigurationsAddToTheChosenGraphAndTheFirstCounts)
{
    // With the first flag true the standard value is stored and the text is ignored; with false
    // the text is stored behind the prefix, as Other is in the next call.
    ASSERT_TRUE(questions()->writeKivoConfiguration(S(u"page2.svg"), true, S(u"ignored"), false, false));
    ASSERT_TRUE(questions()->writeMervoConfiguration(S(u"page2.svg"), false, S(u"Other"), false, false));
    EXPECT_EQ((std::multiset<std::string>{
                  "<" + kPage + "> <tallix:questionconfiguration> \"tallix:questionconfiguration#ResponseKivo\"",
                  "<" + kPage + "> <tallix:questionconfiguration> \"tallix:questionconfiguration#Other\""}),
              TypedStatements(main()));
    // The second write did not replace the first, and the graph decides which of the two is met
    // first, so either reading is right.
    const std::string read = Utf8(questions()->getKivoConfiguration(S(u"page2.svg"), false));
    EXPECT_TRUE(read == "ResponseKivo" || read == "unsupported") << read;

    // Both names write the one stored value.
    ASSERT_TRUE(questions()->writeMervoConfiguration(S(u"page3.svg"), true, S(u""), true, false));
    ASSERT_TRUE(questions()->writeKivoConfiguration(S(u"page3.svg"), false, S(u""), true, false));
    EXPECT_EQ((std::multiset<std::string>{
                  "<urn:folioset:page3.svg> <tallix:questionconfiguration> \"tallix:questionconfiguration#ResponseKivo\"",
                  "<urn:folioset:page3.svg> <tallix:questionconfiguration> \"tallix:questionconfiguration#\""}),
              TypedStatements(temp()));

    // Up to here the temp graph holds nothing but page 3. Once that page is removed below, the
    // kept graph has no configuration at all, while the main graph has one for page 2.
    store_->setKeepACopyRdfGraph(temp());
    main()->Remove(S(kPage));
    Put(RDF_PREDICATE_QUESTIONCONFIGURATION, QCONFIG_KIVO, main());
    store_->getKeepACopyRdfGraph()->Remove(S(u"urn:folioset:page3.svg"));
    EXPECT_EQ("ResponseKivo", Utf8(questions()->getKivoConfiguration(S(u"page2.svg"), false)));
    // The flag picks the kept graph for good: finding nothing there, the reader does not fall back
    // to the main graph, which would answer ResponseKivo.
    EXPECT_EQ("", Utf8(questions()->getKivoConfiguration(S(u"page2.svg"), true)));
}

TEST_F(QuestionDataTest, WritesGoToTheSerializeThenTheTempThenTheMainGraph)
{
    // The serialize graph has to be created first; without it a write that asks for it fails, as
    // the end of this test shows.
    store_->initializeSerializeGraph();
    const GraphPtr graphs[] = {main(), temp(), serialize()};
    // When both flags are set the serialize graph wins, and the page goes to that one graph, not
    // to two.
    const struct {
        bool toTemp, toSerialize;
        int expected; // index into graphs
    } cases[] = {{false, false, 0}, {true, false, 1}, {false, true, 2}, {true, true, 2}};
    for (const auto& c : cases) {
        // Clears the page everywhere, so the counts below belong to the current row.
        for (const GraphPtr& graph : graphs)
            graph->Remove(S(kPage));
        ASSERT_TRUE(questions()->addQuestion(S(u"page2.svg"), S(u"1"), S(u"t"), S(u""), S(u"choice"), S(u""),
                                             S(u"upper-alpha"), c.toTemp, c.toSerialize));
        ASSERT_TRUE(questions()->writeKivoConfiguration(S(u"page2.svg"), true, S(u""), c.toTemp, c.toSerialize));
        // Eight statements have the page as subject: type, answer link, tag, note, role, format,
        // label style and configuration. The points belong to the answer node and are not counted.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(i == c.expected ? 8u : 0u, TypedStatementsOf(graphs[i], kPage).size())
                << c.toTemp << c.toSerialize << i;
    }
    store_->resetSerializeGraph();
    // The temp graph was asked for too, yet it does not step in for the missing serialize graph.
    // The write is refused and nothing reaches the temp graph.
    EXPECT_FALSE(questions()->addQuestion(S(u"page5.svg"), S(u"1"), S(u""), S(u""), S(u"choice"), S(u""), S(u""),
                                          true, true));
    EXPECT_FALSE(questions()->writeKivoConfiguration(S(u"page5.svg"), true, S(u""), false, true));
    EXPECT_TRUE(TypedStatementsOf(temp(), "urn:folioset:page5.svg").empty());
}

TEST_F(QuestionDataTest, DeletingAPageRemovesItsTriplesAndThoseOfItsAnswerNodes)
{
    ASSERT_TRUE(Add(u"choice", u"upper-alpha"));
    ASSERT_TRUE(questions()->addChoiceAnswer(S(u"page2.svg"), S(u"B"), false, false));
    ASSERT_TRUE(Add(u"numeric", u"", u"page3.svg"));
    // Taken before the deletion, as the measure of what must survive it.
    const std::multiset<std::string> other = TypedStatementsOf(main(), "urn:folioset:page3.svg");

    EXPECT_TRUE(questions()->deleteQuestionOrTitle(S(u"page2.svg")));
    // One more than the statements of page 3, because the points of its answer node have that node
    // as subject. A leftover from the answer node of page 2 would raise the number.
    EXPECT_FALSE(questions()->isQuestionPage(S(u"page2.svg"), false));
    // Only page 3 and its answer node are left.
    EXPECT_EQ(other.size() + 1, TypedStatements(main()).size());
    EXPECT_EQ(other, TypedStatementsOf(main(), "urn:folioset:page3.svg"));
    // The second deletion finds no answer node any more and so reports false.
    EXPECT_FALSE(questions()->deleteQuestionOrTitle(S(u"page2.svg")));

    // A title page has no answer node: its triples go, the answer is false.
    ASSERT_TRUE(store_->getTitlePageDataController()->addTitlePage(S(u"page1.svg"), S(u"T"), S(u""), S(u""), S(u""),
                                                                   FB_NEVER, DC_NEVER, CAFB_NEVER, S(u"true"), false,
                                                                   false, false));
    EXPECT_FALSE(questions()->deleteQuestionOrTitle(S(u"urn:folioset:page1.svg")));
    EXPECT_EQ(other, TypedStatementsOf(main(), "urn:folioset:page3.svg"));
    EXPECT_EQ(other.size() + 1, TypedStatements(main()).size());
}

TEST_F(QuestionDataTest, QuestionPagesAreFoundInTheMainOrTheKeptGraphByIdOrUrn)
{
    ASSERT_TRUE(Add(u"choice", u"upper-alpha"));
    EXPECT_TRUE(questions()->isQuestionPage(S(u"page2.svg"), false));
    EXPECT_TRUE(questions()->isQuestionPage(S(kPage), false));
    EXPECT_FALSE(questions()->isQuestionPage(S(u"page3.svg"), false));
    EXPECT_FALSE(questions()->isQuestionPage(S(u"page2.svg"), true));
    // The filled graph must become the kept one before the main graph is replaced; after the next
    // line main() would hand over the empty one.
    store_->setKeepACopyRdfGraph(main());
    store_->setRdfGraph(GraphPtr(new Tallix::RDF::Graph()));
    EXPECT_TRUE(questions()->isQuestionPage(S(u"page2.svg"), true));
    EXPECT_FALSE(questions()->isQuestionPage(S(u"page2.svg"), false));
    // A title page is not a question page.
    ASSERT_TRUE(store_->getTitlePageDataController()->addTitlePage(S(u"page1.svg"), S(u""), S(u""), S(u""), S(u""),
                                                                   FB_NEVER, DC_NEVER, CAFB_NEVER, S(u"true"), false,
                                                                   false, false));
    EXPECT_FALSE(questions()->isQuestionPage(S(u"page1.svg"), false));
}

// Without a main graph (a metadata file that could not be read leaves one,
// but a caller may set none) nothing is written and nothing is claimed.
TEST_F(QuestionDataTest, WithoutAMainGraphChangesFailAndReadsAreEmpty)
{
    // The temp graph stays in place. The check at the end shows that no write is diverted to it
    // when the main graph is missing.
    store_->setRdfGraph(GraphPtr());
    const Tallix::StringBuffer page = S(u"page2.svg");
    EXPECT_FALSE(questions()->addQuestion(page, S(u"1"), S(u""), S(u""), S(u"choice"), S(u""), S(u""), false, false));
    EXPECT_FALSE(questions()->updateQuestion(page, S(u"choice"), S(u"yes/no")));
    EXPECT_FALSE(questions()->updateQuestionFormat(page, QF_CHOICE));
    EXPECT_FALSE(questions()->deleteQuestionOrTitle(page));
    EXPECT_FALSE(questions()->updateTag(page, S(u"a")));
    EXPECT_FALSE(questions()->updateNote(page, S(u"n")));
    EXPECT_FALSE(questions()->updateMathGradingOption(page, S(u"formal")));
    EXPECT_FALSE(questions()->writeKivoConfiguration(page, true, S(u""), false, false));
    EXPECT_FALSE(questions()->isQuestionPage(page, false));
    EXPECT_EQ("", Utf8(questions()->getQuestionFormat(page)));
    EXPECT_EQ("", Utf8(questions()->getLabelStyle(page)));
    EXPECT_EQ("", Utf8(questions()->getNote(page)));
    EXPECT_EQ(0, questions()->getTag(page).Count);
    EXPECT_TRUE(TypedStatements(temp()).empty());
}

TEST_F(QuestionDataTest, TheQuestionGuidComesFromTheSingleAssessmentDocument)
{
    // The first question names its page in tallix:resource, the second in tallix:resourceid. The
    // lookup goes by the former, so page 3 has no guid although a question mentions it.
    const XmlDocumentPtr single = Parse(
        "<tallix:assessment xmlns:tallix='" + kTallix + "'><tallix:questions>"
        "<tallix:question xml:id='question.7' tallix:resource='" + kPage + "'/>"
        "<tallix:question xml:id='question.8' tallix:resourceid='urn:folioset:page3.svg'/>"
        "</tallix:questions></tallix:assessment>");
    EXPECT_EQ("", Utf8(questions()->getQuestionGuid(S(u"page2.svg"))));
    // Document and root element are handed to the store separately, and the test sets both before
    // it expects a guid.
    store_->setXmlDocument(single);
    store_->setAssessmentElement(Tallix::XmlSchema::DocumentElement(single));
    EXPECT_EQ("question.7", Utf8(questions()->getQuestionGuid(S(u"page2.svg"))));
    EXPECT_EQ("question.7", Utf8(questions()->getQuestionGuid(S(kPage))));
    EXPECT_EQ("", Utf8(questions()->getQuestionGuid(S(u"page3.svg"))));
}

} // namespace
