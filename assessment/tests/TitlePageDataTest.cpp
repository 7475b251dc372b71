// Title pages with their settings, the document's one current assessment
// made from a title page, and assessments kept from another lesson file.
#include "AssessmentVocabulary.h"
#include "QuestionDataController.h"
#include "TitlePageDataController.h"

#include "AssessmentTestSupport.h"

#include <algorithm>

namespace {

using namespace AssessmentTest;
typedef Tallix::RDF::Node::Types Types;
typedef TitlePageDataController::String String;

// Full subject of page1.svg in the graphs. The tests mostly pass the controller the bare id and
// look up the result under this prefixed form.
const std::string kTitle = "urn:folioset:page1.svg";

// Adds shorthands for writing a standard title page, planting a single statement and reading back
// the values of one predicate. The checks look into the graphs directly, so they do not depend on
// the controller's own getters.
class TitlePageDataTest : public GraphStoreTest
{
protected:
    boost::shared_ptr<TitlePageDataController> titles() const { return store_->getTitlePageDataController(); }

    // The four texts are title, subject, topic and assessment type, in that order, each different
    // so that a mix-up shows in the results. The two flags choose the target graph, and the result
    // is false when that graph is missing.
    bool AddTitlePage(const char16_t* page, bool toTemp = false, bool toSerialize = false)
    {
        return titles()->addTitlePage(S(page), S(u"Fractions"), S(u"Maths"), S(u"Halves"), S(u"Quiz"), FB_NEVER,
                                      DC_SHOW, CAFB_SHOW, S(u"false"), true, toTemp, toSerialize);
    }

    // Writes a literal straight into a graph, past the controller. This is how the tests build
    // states such as two values for one setting, or a statement that the controller did not write
    // itself.
    void Put(const GraphPtr& graph, const std::string& subject, const Tallix::StringBuffer& predicate,
             const Tallix::StringBuffer& value)
    {
        Tallix::RDF::Graph::Triples one{
            Tallix::RDF::Graph::TriplePtr(new Tallix::RDF::Triple(S(subject), predicate, value, Types::Literal))};
        // A fatal failure in a helper leaves only the helper, not the calling test, so the test
        // goes on after it.
        ASSERT_EQ(1, graph->Add(one));
    }

    // Returns a multiset because the order of statements does not matter but repeats do: a value
    // stored twice would be seen twice. The null object matches any value, and the literal type
    // leaves out objects stored as resources.
    std::multiset<std::string> ValuesOf(const GraphPtr& graph, const std::string& subject, const std::string& local)
    {
        std::multiset<std::string> values;
        Tallix::RDF::Graph::Triples found;
        graph->FindTriples(found, S(subject), Types::Uri, S(local), nullptr, Types::Literal);
        for (const auto& triple : found)
            values.insert(Utf8(triple->ObjectNode->Value));
        return values;
    }
};

TEST_F(TitlePageDataTest, ATitlePageIsWrittenWithItsTenStatements)
{
    // Only the page type is a resource, shown in angle brackets. The feedback and role values look
    // like URIs but are literals, shown in quotes. A time limit is not among the ten; it comes
    // only with its own updater.
    ASSERT_TRUE(AddTitlePage(u"page1.svg"));
    const std::string s = "<" + kTitle + "> ";
    EXPECT_EQ((std::multiset<std::string>{
                  s + "<rdf:type> <doc:Page>",
                  s + "<tallix:feedback> \"tallix:feedback#never\"",
                  s + "<tallix:displayaverage> \"tallix:classAverageFeedback#show\"",
                  s + "<tallix:displaycorrect> \"tallix:correctAnswerFeedback#show\"",
                  s + "<tallix:remembernames> \"false\"",
                  s + "<dc:title> \"Fractions\"",
                  s + "<dc:subject> \"Maths\"",
                  s + "<tallix:assessmenttypetitle> \"Quiz\"",
                  s + "<tallix:topic> \"Halves\"",
                  s + "<tallix:assessmentrole> \"tallix:assessmentrole#frontmatter\""}),
              TypedStatements(main()));
    EXPECT_TRUE(titles()->isTitlePage(S(u"page1.svg"), false));

    // Empty values are written as they are, and nothing is removed first.
    ASSERT_TRUE(titles()->addTitlePage(S(u"page1.svg"), S(u""), S(u""), S(u""), S(u""), S(u""), S(u""), S(u""),
                                       S(u""), false, false, false));
    // The type and role statements are there already and stay once.
    EXPECT_EQ(18u, TypedStatements(main()).size());
    // The old title stays beside the new one, so calling addTitlePage again is no way to change a
    // setting; the updaters replace values.
    EXPECT_EQ((std::multiset<std::string>{"", "Fractions"}), ValuesOf(main(), kTitle, Utf8(RDF_PREDICATE_ASSESSMENTTITLE)));
}

TEST_F(TitlePageDataTest, TitlePagesGoToTheSerializeThenTheTempThenTheMainGraph)
{
    store_->initializeSerializeGraph();
    // The order matters: the index of each graph is what the expected column refers to, 0 for
    // main, 1 for temp and 2 for serialize.
    const GraphPtr graphs[] = {main(), temp(), store_->getSerializeGraph()};
    const struct {
        bool toTemp, toSerialize;
        int expected;
    } cases[] = {{false, false, 0}, {true, false, 1}, {false, true, 2}, {true, true, 2}};
    for (const auto& c : cases) {
        // Clears the page from all three graphs before each row. Otherwise statements from an
        // earlier row would still be counted, and the zeros expected for the other two graphs
        // would fail.
        for (const GraphPtr& graph : graphs)
            graph->Remove(S(kTitle));
        ASSERT_TRUE(AddTitlePage(u"page1.svg", c.toTemp, c.toSerialize));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(i == c.expected ? 10u : 0u, TypedStatements(graphs[i]).size()) << c.toTemp << c.toSerialize;
    }
    store_->resetSerializeGraph();
    // Both flags are set but the serialize graph is gone. The call is refused and does not fall
    // back to the temp graph. The page id is new, so a statement about it could only come from
    // this call.
    EXPECT_FALSE(AddTitlePage(u"page7.svg", true, true));
    EXPECT_TRUE(TypedStatementsOf(temp(), "urn:folioset:page7.svg").empty());
}

TEST_F(TitlePageDataTest, GettersGiveTheFirstValueTheDefaultOrEmptyWithoutAGraph)
{
    ASSERT_TRUE(AddTitlePage(u"page1.svg"));
    // Set separately because addTitlePage writes no time limit, and without one the time limit
    // getter would return the default.
    ASSERT_TRUE(titles()->updateAssessmentTimeLimit(S(u"page1.svg"), S(u"600")));
    // The nine getters share this signature, so one table can run the same checks on each of them.
    typedef String (TitlePageDataController::*Getter)(const String&, const String&, const bool&);
    const struct {
        Getter get;
        Tallix::StringBuffer value;
    } cases[] = {
        {&TitlePageDataController::getAssessmentTitle, S(u"Fractions")},
        {&TitlePageDataController::getAssessmentSubject, S(u"Maths")},
        {&TitlePageDataController::getAssessmentTopic, S(u"Halves")},
        {&TitlePageDataController::getAssessmentType, S(u"Quiz")},
        {&TitlePageDataController::getAssessmentTimeLimit, S(u"600")},
        {&TitlePageDataController::getRememberNames, S(u"false")},
        {&TitlePageDataController::getAssessmentFeedback, FB_NEVER},
        {&TitlePageDataController::getAssessmentDisplayCorrect, DC_SHOW},
        {&TitlePageDataController::getAssessmentDisplayAverage, CAFB_SHOW},
    };
    // titles() returns its shared pointer by value, so this reference outlives the statement only
    // because the store holds the controller as well. The member pointer calls below need an
    // object, not a shared pointer.
    TitlePageDataController& controller = *titles();
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8(c.value), Utf8((controller.*c.get)(S(u"page1.svg"), S(u"dflt"), false)));
        // The getters take the full subject as well as the bare id and find the same value, unlike
        // isTitlePage, which accepts only the bare id.
        EXPECT_EQ(Utf8(c.value), Utf8((controller.*c.get)(S(kTitle), S(u"dflt"), false)));
        // The graph is there but has no statement about page2.svg, which is the case the default
        // is meant for.
        EXPECT_EQ("dflt", Utf8((controller.*c.get)(S(u"page2.svg"), S(u"dflt"), false)));
        // No keep-a-copy graph: empty, not the default.
        EXPECT_EQ("", Utf8((controller.*c.get)(S(u"page1.svg"), S(u"dflt"), true)));
    }
    // A kept graph that exists but is empty gives the default, so callers can tell it from a kept
    // graph that is not set.
    store_->setKeepACopyRdfGraph(GraphPtr(new Tallix::RDF::Graph()));
    EXPECT_EQ("dflt", Utf8(titles()->getAssessmentTitle(S(u"page1.svg"), S(u"dflt"), true)));
    // The same graph now also serves as the kept one, which shows that the last argument alone
    // decides where a getter reads.
    store_->setKeepACopyRdfGraph(main());
    EXPECT_EQ("Quiz", Utf8(titles()->getAssessmentType(S(u"page1.svg"), S(u"dflt"), true)));
    // A missing main graph is treated like a missing kept graph: the caller's default is not used.
    store_->setRdfGraph(GraphPtr());
    EXPECT_EQ("", Utf8(titles()->getAssessmentTitle(S(u"page1.svg"), S(u"dflt"), false)));
}

TEST_F(TitlePageDataTest, UpdatersReplaceEveryValueOfTheirSetting)
{
    ASSERT_TRUE(AddTitlePage(u"page1.svg"));
    // A second title planted beside the first, as the controller's updaters would not leave it.
    // The title row below must remove both.
    Put(main(), kTitle, RDF_PREDICATE_ASSESSMENTTITLE, S(u"Second title"));
    const std::string first = Utf8(titles()->getAssessmentTitle(S(u"page1.svg"), S(u""), false));
    // With two values stored, the getter may return either one, as a graph promises no order. The
    // check accepts both.
    EXPECT_TRUE(first == "Fractions" || first == "Second title") << first;

    // Seven of the nine settings are in the table. The two display settings are written to the
    // temp graph as well and have their own test below.
    typedef bool (TitlePageDataController::*Updater)(const String&, const String&);
    const struct {
        Updater update;
        Tallix::StringBuffer predicate;
        Tallix::StringBuffer value;
    } cases[] = {
        {&TitlePageDataController::updateAssessmentTitle, RDF_PREDICATE_ASSESSMENTTITLE, S(u"New")},
        {&TitlePageDataController::updateAssessmentSubject, RDF_PREDICATE_ASSESSMENTSUBJECT, S(u"")},
        {&TitlePageDataController::updateAssessmentTopic, RDF_PREDICATE_ASSESSMENTTOPIC, S(u"Thirds")},
        {&TitlePageDataController::updateAssessmentType, RDF_PREDICATE_ASSESSMENTTYPE, S(u"Test")},
        {&TitlePageDataController::updateAssessmentTimeLimit, RDF_PREDICATE_ASSESSMENTTIMELIMIT, S(u"90")},
        {&TitlePageDataController::updateRememberNames, RDF_PREDICATE_ASSESSMENTREMEMBERNAMES, S(u"true")},
        {&TitlePageDataController::updateAssessmentFeedback, RDF_PREDICATE_ASSESSMENTFEEDBACK, FB_AFTERSTUDENT},
    };
    TitlePageDataController& controller = *titles();
    for (const auto& c : cases) {
        EXPECT_TRUE((controller.*c.update)(S(u"page1.svg"), c.value)) << Utf8(c.predicate);
        // Comparing with a set of one proves that old values are gone, not just that the new one
        // is present. For the time limit, which had no value before, it also shows that an updater
        // adds a missing setting.
        EXPECT_EQ(std::multiset<std::string>{Utf8(c.value)}, ValuesOf(main(), kTitle, Utf8(c.predicate)));
    }
    // The title page's other statements are still there: ten and the time limit.
    EXPECT_EQ(11u, TypedStatementsOf(main(), kTitle).size());
    // These seven updaters write to the main graph alone.
    EXPECT_TRUE(TypedStatements(temp()).empty());

    // Without a main graph every updater reports failure, and none of them uses the temp graph in
    // its place.
    store_->setRdfGraph(GraphPtr());
    for (const auto& c : cases)
        EXPECT_FALSE((controller.*c.update)(S(u"page1.svg"), c.value)) << Utf8(c.predicate);
    EXPECT_FALSE(titles()->updateAssessmentDisplayCorrectAnswer(S(u"page1.svg"), DC_NEVER));
    EXPECT_FALSE(titles()->updateAssessmentAverageFeedback(S(u"page1.svg"), CAFB_NEVER));
    // The display updaters do write to the temp graph in other cases, so this shows that they give
    // up before touching it when the main graph is missing.
    EXPECT_TRUE(TypedStatements(temp()).empty());
}

TEST_F(TitlePageDataTest, UpdatersTakeOnlyTheValuesOfTheirSetting)
{
    ASSERT_TRUE(AddTitlePage(u"page1.svg"));
    // A snapshot of all statements, so that a refused update which removed the old value before
    // checking the new one would be noticed.
    const std::multiset<std::string> before = TypedStatements(main());
    // These three wrappers keep the page id as an argument because the id is checked too: the text
    // "null" is refused as an id even when the value is valid.
    const auto feedback = [this](const char16_t* id, const Tallix::StringBuffer& value) {
        return titles()->updateAssessmentFeedback(S(id), value);
    };
    const auto correct = [this](const char16_t* id, const Tallix::StringBuffer& value) {
        return titles()->updateAssessmentDisplayCorrectAnswer(S(id), value);
    };
    const auto average = [this](const char16_t* id, const Tallix::StringBuffer& value) {
        return titles()->updateAssessmentAverageFeedback(S(id), value);
    };
    // Refused: nothing changes.
    EXPECT_FALSE(feedback(u"null", FB_NEVER));
    // The value must match in full: a bare fragment, the last word alone or a trailing space is
    // not enough. DC_NEVER also ends in "#never" but belongs to another setting, so it is refused
    // here.
    EXPECT_FALSE(feedback(u"page1.svg", S(u"#never")));
    EXPECT_FALSE(feedback(u"page1.svg", S(u"never")));
    EXPECT_FALSE(feedback(u"page1.svg", DC_NEVER));
    EXPECT_FALSE(feedback(u"page1.svg", FB_NEVER + S(u" ")));
    EXPECT_FALSE(correct(u"page1.svg", CAFB_NEVER));
    EXPECT_FALSE(correct(u"page1.svg", S(u"show")));
    EXPECT_FALSE(average(u"page1.svg", DC_SHOW));
    EXPECT_FALSE(average(u"page1.svg", S(u"")));
    // A null value is refused in the same way as an unknown one.
    EXPECT_FALSE(titles()->updateAssessmentAverageFeedback(S(u"page1.svg"), nullptr));
    EXPECT_EQ(before, TypedStatements(main()));
    EXPECT_TRUE(TypedStatements(temp()).empty());

    // Taken: every value of the sets.
    for (const Tallix::StringBuffer* value :
         {&FB_AFTERASSESSMENT, &FB_NEVER, &FB_AFTERSTUDENT, &FB_AFTERRESPONSE, &FB_NEVERANDNOSAVE}) {
        // Reading back after each step shows that the new value took the place of the one from the
        // step before; with leftovers, the getter could return an older value.
        EXPECT_TRUE(feedback(u"page1.svg", *value));
        EXPECT_EQ(Utf8(*value), Utf8(titles()->getAssessmentFeedback(S(u"page1.svg"), S(u""), false)));
    }
    for (const Tallix::StringBuffer* value : {&DC_NEVER, &DC_SHOW})
        EXPECT_TRUE(correct(u"page1.svg", *value));
    for (const Tallix::StringBuffer* value : {&CAFB_NEVER, &CAFB_SHOW})
        EXPECT_TRUE(average(u"page1.svg", *value));
}

// Two old values (another writer's, or a merged copy's): every old one goes,
// in both graphs, so that a read can no longer give the stale one.
TEST_F(TitlePageDataTest, DisplaySettingsAreReplacedWholeInTheMainAndTheTempGraph)
{
    // The new value in each row equals the first old one. An updater that stops when it finds the
    // wanted value already there would leave the second old value behind and fail.
    const struct {
        Tallix::StringBuffer predicate, old1, old2, value;
    } cases[] = {
        {RDF_PREDICATE_ASSESSMENTDISPLAYCORRECT, DC_NEVER, DC_SHOW, DC_NEVER},
        {RDF_PREDICATE_ASSESSMENTDISPLAYAVERAGE, CAFB_SHOW, CAFB_NEVER, CAFB_SHOW},
    };
    for (const auto& c : cases) {
        // No title page is written in this test: the updaters work on whatever statements the
        // subject has, whether or not it is a page.
        for (const GraphPtr& graph : {main(), temp()}) {
            Put(graph, kTitle, c.predicate, c.old1);
            Put(graph, kTitle, c.predicate, c.old2);
        }
        // The two updaters differ only in name and accepted values, so the predicate of the row
        // decides which one to call.
        const bool done = c.predicate == RDF_PREDICATE_ASSESSMENTDISPLAYCORRECT
                              ? titles()->updateAssessmentDisplayCorrectAnswer(S(u"page1.svg"), c.value)
                              : titles()->updateAssessmentAverageFeedback(S(u"page1.svg"), c.value);
        EXPECT_TRUE(done);
        for (const GraphPtr& graph : {main(), temp()})
            EXPECT_EQ(std::multiset<std::string>{Utf8(c.value)}, ValuesOf(graph, kTitle, Utf8(c.predicate)));
    }
    // With one value left in the main graph, the getter's answer no longer depends on the order of
    // statements.
    EXPECT_EQ(Utf8(DC_NEVER), Utf8(titles()->getAssessmentDisplayCorrect(S(u"page1.svg"), S(u""), false)));
    EXPECT_EQ(Utf8(CAFB_SHOW), Utf8(titles()->getAssessmentDisplayAverage(S(u"page1.svg"), S(u""), false)));

    // Setting the value a page has leaves one statement in each graph.
    ASSERT_TRUE(titles()->updateAssessmentDisplayCorrectAnswer(S(u"page1.svg"), DC_NEVER));
    // Two statements per graph: one for the correct answer display and one for the average
    // display.
    for (const GraphPtr& graph : {main(), temp()})
        EXPECT_EQ(2u, TypedStatementsOf(graph, kTitle).size());

    // Without a temp graph the main graph is still kept.
    store_->setTempRdfGraph(GraphPtr());
    // The temp graph is optional here and the call still succeeds, whereas addAssessment fails
    // without it.
    EXPECT_TRUE(titles()->updateAssessmentAverageFeedback(S(u"page1.svg"), CAFB_NEVER));
    EXPECT_EQ(std::multiset<std::string>{Utf8(CAFB_NEVER)},
              ValuesOf(main(), kTitle, Utf8(RDF_PREDICATE_ASSESSMENTDISPLAYAVERAGE)));
}

TEST_F(TitlePageDataTest, TitlePagesAreFoundByBareIdInTheMainOrTheKeptGraph)
{
    ASSERT_TRUE(AddTitlePage(u"page1.svg"));
    // A question page gives the main graph a page that has statements but is no title page, so
    // having statements at all is not enough to pass.
    ASSERT_TRUE(store_->getQuestionDataController()->addQuestion(S(u"page2.svg"), S(u"1"), S(u""), S(u""),
                                                                 S(u"choice"), S(u""), S(u""), false, false));
    EXPECT_TRUE(titles()->isTitlePage(S(u"page1.svg"), false));
    EXPECT_FALSE(titles()->isTitlePage(S(u"page2.svg"), false));
    // The prefix is put in front whatever the id holds.
    EXPECT_FALSE(titles()->isTitlePage(S(kTitle), false));
    // No kept graph is set yet, so the answer is false even though the main graph has the page.
    EXPECT_FALSE(titles()->isTitlePage(S(u"page1.svg"), true));
    // The graphs change roles: what was main becomes the kept one and main is empty. Both answers
    // turn round, which shows that neither lookup falls back to the other graph.
    store_->setKeepACopyRdfGraph(main());
    store_->setRdfGraph(GraphPtr());
    EXPECT_TRUE(titles()->isTitlePage(S(u"page1.svg"), true));
    EXPECT_FALSE(titles()->isTitlePage(S(u"page1.svg"), false));
}

TEST_F(TitlePageDataTest, AnAssessmentIsDescribedFromItsTitlePageInBothGraphs)
{
    ASSERT_TRUE(AddTitlePage(u"page1.svg"));
    // The time limit is on the title page so that its absence from the assessment below means
    // something.
    ASSERT_TRUE(titles()->updateAssessmentTimeLimit(S(u"page1.svg"), S(u"600")));
    ASSERT_TRUE(titles()->addAssessment(S(u"assessment.A1"), S(u"page1.svg")));
    const std::string s = "<urn:tallix:assessment.A1> ";
    // Nine statements: the type and role are the assessment's own and seven settings come from the
    // title page. The page's remaining two, the time limit and the remember-names setting, are not
    // carried over.
    const std::multiset<std::string> expected{
        s + "<rdf:type> <tallix:Assessment>",
        s + "<tallix:assessmenttypetitle> \"Quiz\"",
        s + "<dc:title> \"Fractions\"",
        s + "<tallix:feedback> \"tallix:feedback#never\"",
        s + "<tallix:displaycorrect> \"tallix:correctAnswerFeedback#show\"",
        s + "<tallix:displayaverage> \"tallix:classAverageFeedback#show\"",
        s + "<dc:subject> \"Maths\"",
        s + "<tallix:topic> \"Halves\"",
        s + "<tallix:assessmentrole> \"tallix:assessmentrole#assessment\""};
    // Both graphs must hold the same full description, as later code may read either one.
    EXPECT_EQ(expected, TypedStatementsOf(main(), "urn:tallix:assessment.A1"));
    EXPECT_EQ(expected, TypedStatementsOf(temp(), "urn:tallix:assessment.A1"));
    // The title page itself is unchanged and not copied to the temp graph.
    EXPECT_EQ(11u, TypedStatementsOf(main(), kTitle).size());
    EXPECT_TRUE(TypedStatementsOf(temp(), kTitle).empty());
    // The type is a resource, so a type query finds the assessment.
    Tallix::RDF::Graph::Triples found;
    EXPECT_EQ(1, main()->FindTriples(found, nullptr, Types::Uri, RDF_PREDICATE_TYPE, RDF_TYPE_ASSESSMENT, Types::Uri));
}

TEST_F(TitlePageDataTest, AnEmptyTitlePageGivesTheDefaultSettings)
{
    // Nothing was ever written about page9.svg, yet the call succeeds. The three feedback settings
    // get default values, while title, subject, topic and assessment type are left out instead of
    // being written without content.
    ASSERT_TRUE(titles()->addAssessment(S(u"assessment.A1"), S(u"page9.svg")));
    const std::string s = "<urn:tallix:assessment.A1> ";
    EXPECT_EQ((std::multiset<std::string>{s + "<rdf:type> <tallix:Assessment>",
                                          s + "<tallix:feedback> \"tallix:feedback#show-after-assessment-deactivated\"",
                                          s + "<tallix:displaycorrect> \"tallix:correctAnswerFeedback#never\"",
                                          s + "<tallix:displayaverage> \"tallix:classAverageFeedback#never\"",
                                          s + "<tallix:assessmentrole> \"tallix:assessmentrole#assessment\""}),
              TypedStatements(main()));
}

TEST_F(TitlePageDataTest, ASecondAssessmentReplacesTheFirst)
{
    ASSERT_TRUE(AddTitlePage(u"page1.svg"));
    ASSERT_TRUE(titles()->addAssessment(S(u"assessment.A1"), S(u"page1.svg")));
    // A caller's time limit on the assessment itself is not the assessment's own.
    Put(main(), "urn:tallix:assessment.A1", RDF_PREDICATE_ASSESSMENTTIMELIMIT, S(u"60"));
    // Adding A2 first clears A1, so that there is one current assessment. Only the statements that
    // addAssessment writes itself are removed, which is why the planted time limit survives.
    ASSERT_TRUE(titles()->addAssessment(S(u"assessment.A2"), S(u"page1.svg")));
    EXPECT_EQ((std::multiset<std::string>{"<urn:tallix:assessment.A1> <tallix:timelimit> \"60\""}),
              TypedStatementsOf(main(), "urn:tallix:assessment.A1"));
    // The time limit was planted in the main graph alone, so nothing about A1 may remain here.
    EXPECT_TRUE(TypedStatementsOf(temp(), "urn:tallix:assessment.A1").empty());
    EXPECT_EQ(9u, TypedStatementsOf(main(), "urn:tallix:assessment.A2").size());
    EXPECT_EQ(9u, TypedStatementsOf(temp(), "urn:tallix:assessment.A2").size());
    // The title page shares predicates such as title and feedback with the assessment. The
    // clearing must therefore go by subject as well; going by predicate alone would strip the
    // page.
    EXPECT_EQ(10u, TypedStatementsOf(main(), kTitle).size());
    EXPECT_TRUE(titles()->isTitlePage(S(u"page1.svg"), false));
}

TEST_F(TitlePageDataTest, AnAssessmentNeedsTheMainAndTheTempGraph)
{
    ASSERT_TRUE(AddTitlePage(u"page1.svg"));
    ASSERT_TRUE(titles()->addAssessment(S(u"assessment.A1"), S(u"page1.svg")));
    const std::multiset<std::string> before = TypedStatements(main());
    // Holds the temp graph while the store has none, so that it can be put back for the second
    // half and inspected at the end.
    const GraphPtr kept = temp();
    store_->setTempRdfGraph(GraphPtr());
    EXPECT_FALSE(titles()->addAssessment(S(u"assessment.A2"), S(u"page1.svg")));
    // The refusal has to come before A1 is cleared. Otherwise a failed call would leave the main
    // graph with no assessment at all.
    EXPECT_EQ(before, TypedStatements(main()));
    store_->setTempRdfGraph(kept);
    const GraphPtr keptMain = main();
    store_->setRdfGraph(GraphPtr());
    EXPECT_FALSE(titles()->addAssessment(S(u"assessment.A2"), S(u"page1.svg")));
    // The nine statements are those of A1. With the main graph missing, the call must not have
    // changed the temp graph either.
    EXPECT_EQ(9u, TypedStatements(kept).size());
    EXPECT_EQ(before, TypedStatements(keptMain));
}

TEST_F(TitlePageDataTest, OnlyStatementsAboutAssessmentsAreKeptByTheFilter)
{
    Tallix::RDF::Graph::Triples triples;
    // All five triples have the same predicate and value, so the filter can judge only by subject.
    // What counts is "assessment." with its dot: "urn:x:assessment.2" passes despite another
    // prefix, while "urn:tallix:assessment" does not.
    for (const char16_t* subject : {u"urn:tallix:assessment.1", u"urn:folioset:page1.svg", u"urn:x:assessment.2",
                                    u"urn:tallix:assessment", u"urn:folioset:annotation.c1"})
        triples.push_back(Tallix::RDF::Graph::TriplePtr(
            new Tallix::RDF::Triple(S(subject), RDF_PREDICATE_ASSESSMENTTITLE, S(u"t"), Types::Literal)));
    titles()->getOnlyAssessmentTriples(triples);
    // The list is filtered in place, and the checks below also rely on the remaining triples
    // keeping their order.
    ASSERT_EQ(2u, triples.size());
    EXPECT_EQ("urn:tallix:assessment.1", Utf8(triples[0]->SubjectNode->Value));
    EXPECT_EQ("urn:x:assessment.2", Utf8(triples[1]->SubjectNode->Value));
}

// The copy keeps each object's kind: a type copied as a literal would no
// longer match the type queries.
TEST_F(TitlePageDataTest, KeptAssessmentsAreCopiedUnderNewIds)
{
    // One subject to copy and two to leave alone: "assessmentX1" lacks the dot after the word, and
    // page1.svg is a page. The two feedback values check that a predicate with several values is
    // copied whole.
    const GraphPtr kept = GraphOf(
        "<rdf:Description rdf:about='urn:tallix:assessment.OLD1'>"
        "<rdf:type rdf:resource='" + kTallix + "Assessment'/><dc:title>Kept</dc:title>"
        "<tallix:feedback>" + Utf8(FB_NEVER) + "</tallix:feedback>"
        "<tallix:feedback>" + Utf8(FB_AFTERSTUDENT) + "</tallix:feedback></rdf:Description>"
        "<rdf:Description rdf:about='urn:tallix:assessmentX1'><tallix:feedback>x</tallix:feedback></rdf:Description>"
        "<rdf:Description rdf:about='urn:folioset:page1.svg'><tallix:feedback>y</tallix:feedback></rdf:Description>");
    store_->setKeepACopyRdfGraph(kept);
    const std::multiset<std::string> keptBefore = TypedStatements(kept);
    ASSERT_TRUE(AddTitlePage(u"page1.svg"));
    ASSERT_TRUE(titles()->addAssessment(S(u"assessment.A1"), S(u"page1.svg")));
    // Taken after the current assessment is in place, so the size check near the end counts only
    // what the copying adds.
    const std::multiset<std::string> mainBefore = TypedStatements(main());

    Tallix::StringList oldIds, newIds;
    // An entry put in beforehand shows that replaceAssessment appends to the lists and does not
    // clear them. It also shifts the positions: oldIds[1] belongs to newIds[0].
    oldIds.Add(S(u"earlier"));
    titles()->replaceAssessment(oldIds, newIds);
    ASSERT_EQ(2, oldIds.Count);
    ASSERT_EQ(1, newIds.Count);
    // The lists carry ids without the "urn:tallix:" prefix, so the prefix has to be put back
    // before a subject is looked up in a graph.
    EXPECT_EQ("assessment.OLD1", Utf8(Tallix::StringBuffer(oldIds[1])));
    const std::string newId = Utf8(Tallix::StringBuffer(newIds[0]));
    EXPECT_EQ(0u, newId.find("assessment."));
    // "assessment." has 11 characters and the generated part 25, so a new id is 36 characters
    // long.
    EXPECT_EQ(11u + 25u, newId.size());

    const std::string s = "<urn:tallix:" + newId + "> ";
    EXPECT_EQ((std::multiset<std::string>{s + "<rdf:type> <tallix:Assessment>", s + "<dc:title> \"Kept\"",
                                          s + "<tallix:feedback> \"tallix:feedback#never\"",
                                          s + "<tallix:feedback> \"tallix:feedback#show-after-student-submission\""}),
              TypedStatementsOf(main(), "urn:tallix:" + newId));
    Tallix::RDF::Graph::Triples found;
    // The two matches are the current assessment A1 and the copy. Had the type been copied as a
    // literal, only A1 would be found.
    EXPECT_EQ(2, main()->FindTriples(found, nullptr, Types::Uri, RDF_PREDICATE_TYPE, RDF_TYPE_ASSESSMENT, Types::Uri));
    // Nothing else changes: the current assessment stays, the copy is as it was.
    EXPECT_EQ(mainBefore.size() + 4, TypedStatements(main()).size());
    // The kept graph is only read: the old assessment stays there under its old id.
    EXPECT_EQ(keptBefore, TypedStatements(kept));
}

TEST_F(TitlePageDataTest, WithoutAKeptGraphNothingIsCopied)
{
    // Both calls below use the same two lists, so the zero counts at the end cover both cases:
    // first no kept graph, then a kept graph with no main graph to copy into.
    Tallix::StringList oldIds, newIds;
    titles()->replaceAssessment(oldIds, newIds);
    store_->setKeepACopyRdfGraph(GraphOf("<rdf:Description rdf:about='urn:tallix:assessment.K'>"
                                         "<tallix:feedback>f</tallix:feedback></rdf:Description>"));
    // The kept graph now does hold an assessment. Its id must not be listed, since a caller would
    // take a listed id for one that was copied.
    store_->setRdfGraph(GraphPtr());
    titles()->replaceAssessment(oldIds, newIds);
    EXPECT_EQ(0, oldIds.Count);
    EXPECT_EQ(0, newIds.Count);
    // The temp graph does not stand in for the missing main graph as a target.
    EXPECT_TRUE(TypedStatements(temp()).empty());
}

} // namespace
