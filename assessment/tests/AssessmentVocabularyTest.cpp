/*
 * Checks the URI texts that the assessment vocabulary defines, character by character, as saved
 * data depends on their exact spelling. Two tables pair each constant with its expected text, one
 * for predicates and one for the values that go with them, and a loop compares each pair. The
 * remaining tests cover two names that share one object, the type URIs and the two URN prefixes.
 * The tests share only constant texts and two small helpers, so they can run in any order.
 */
#include "AssessmentVocabulary.h"

#include "namespaces.h"

#include "TallixTestText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using TallixTest::Utf8;

// Written out here and not read from the vocabulary, so a changed namespace there makes the
// comparisons fail.
const std::string kTallix = "http://schemas.orvel.com/tallix/";
const std::string kDublinCore = "http://purl.org/dc/elements/1.1/";

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::string& text, const std::string& suffix)
{
    // The size is tested first: with a suffix longer than the text the subtraction would wrap
    // round to a huge position, and compare would throw std::out_of_range.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The stored format: every text exactly, not only its shape.
TEST(AssessmentVocabularyTest, PredicatesAreTheNamespaceFollowedByTheirLocalName)
{
    struct Case {
        const Tallix::StringBuffer& constant;
        std::string expected;
    };
    // The constant's name does not always give the local name: the type is stored as
    // assessmenttypetitle, and title and subject are in the Dublin Core namespace and not in
    // tallix.
    const Case cases[] = {
        {RDF_PREDICATE_ASSESSMENTROLE, kTallix + "assessmentrole"},
        {RDF_PREDICATE_ASSESSMENTTITLE, kDublinCore + "title"},
        {RDF_PREDICATE_ASSESSMENTTOPIC, kTallix + "topic"},
        {RDF_PREDICATE_ASSESSMENTTYPE, kTallix + "assessmenttypetitle"},
        {RDF_PREDICATE_ASSESSMENTTIMELIMIT, kTallix + "timelimit"},
        {RDF_PREDICATE_ASSESSMENTSUBJECT, kDublinCore + "subject"},
        {RDF_PREDICATE_ASSESSMENTREMEMBERNAMES, kTallix + "remembernames"},
        {RDF_PREDICATE_ASSESSMENTFEEDBACK, kTallix + "feedback"},
        {RDF_PREDICATE_ASSESSMENTDISPLAYAVERAGE, kTallix + "displayaverage"},
        {RDF_PREDICATE_ASSESSMENTDISPLAYCORRECT, kTallix + "displaycorrect"},
        {RDF_PREDICATE_QUESTIONCHOICEVALUE, kTallix + "choicevalue"},
        {RDF_PREDICATE_QUESTIONCHOICELABELSTYLE, kTallix + "choicelabelstyle"},
        {RDF_PREDICATE_QUESTIONMATHGRADING, kTallix + "mathgradingoption"},
        {RDF_PREDICATE_QUESTIONMINVALUE, kTallix + "minimumvalue"},
        {RDF_PREDICATE_QUESTIONMAXVALUE, kTallix + "maximumvalue"},
        {RDF_PREDICATE_QUESTIONEXACTMATCHES, kTallix + "exactmatches"},
        {RDF_PREDICATE_QUESTIONEQUATION, kTallix + "equation"},
        {RDF_PREDICATE_QUESTIONFORMAT, kTallix + "questionformat"},
        {RDF_PREDICATE_QUESTIONPOINTS, kTallix + "points"},
        {RDF_PREDICATE_QUESTIONNOTE, kTallix + "note"},
        {RDF_PREDICATE_QUESTIONTAG, kTallix + "tag"},
        {RDF_PREDICATE_QUESTIONANSWER, kTallix + "answer"},
        {RDF_PREDICATE_QUESTIONCONFIGURATION, kTallix + "questionconfiguration"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Utf8(c.constant));
    // The same namespace text as the runtime's, read after start-up.
    EXPECT_EQ(kTallix, Utf8(Tallix::StringBuffer(Tallix::Namespaces::Uri::Tallix)));
}

TEST(AssessmentVocabularyTest, ValuesExtendTheirPredicatesWithTheStoredSpellings)
{
    const std::string format = kTallix + "questionformat#";
    const std::string label = kTallix + "choicelabelstyle#";
    const std::string feedback = kTallix + "feedback#";
    const std::string role = kTallix + "assessmentrole#";
    struct Case {
        const Tallix::StringBuffer& constant;
        std::string expected;
    };
    // A value is usually its predicate, a # and a spelling: the fraction format is
    // questionformat#fraction. The EMPTY constants stop after the #, so they are not empty texts.
    // The DC and CAFB values break the pattern, with correctAnswerFeedback and
    // classAverageFeedback in place of the predicate names displaycorrect and displayaverage.
    const Case cases[] = {
        {QF_EMPTY, format},
        {QF_CHOICE, format + "choice"},
        {QF_SELECTION, format + "selection"},
        {QF_FRACTION, format + "fraction"},
        {QF_DECIMAL, format + "decimal"},
        {QF_TEXT, format + "short-answer"},
        {QF_MATH, format + "math"},
        {CL_EMPTY, label},
        {CL_ALPHA, label + "upper-alpha"},
        {CL_YESNO, label + "yes-no"},
        {CL_TRUEFALSE, label + "true-false"},
        {DC_SHOW, kTallix + "correctAnswerFeedback#show"},
        {DC_NEVER, kTallix + "correctAnswerFeedback#never"},
        {CAFB_NEVER, kTallix + "classAverageFeedback#never"},
        {CAFB_SHOW, kTallix + "classAverageFeedback#show"},
        {FB_AFTERASSESSMENT, feedback + "show-after-assessment-deactivated"},
        {FB_NEVER, feedback + "never"},
        {FB_AFTERSTUDENT, feedback + "show-after-student-submission"},
        {FB_AFTERRESPONSE, feedback + "show-after-response-submission"},
        {FB_NEVERANDNOSAVE, feedback + "never-and-prevent-saving"},
        {AR_QUESTION, role + "question"},
        {AR_FRONTMATTER, role + "frontmatter"},
        {AR_ASSESSMENT, role + "assessment"},
        {QCONFIG_EMPTY, kTallix + "questionconfiguration#"},
        {MGO_EMPTY, kTallix + "mathgradingoption#"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Utf8(c.constant));
}

TEST(AssessmentVocabularyTest, BothConfigurationNamesStandForTheOneStoredValue)
{
    EXPECT_EQ(kTallix + "questionconfiguration#ResponseKivo", Utf8(QCONFIG_KIVO));
    // Comparing addresses asks for more than equal text: both names must refer to one object, so
    // they cannot drift apart.
    EXPECT_EQ(&QCONFIG_KIVO, &QCONFIG_MERVO);
}

// Saved documents carry these: the only objects the store writes as URIs.
TEST(AssessmentVocabularyTest, TypesAreFullUrisInTheirNamespaces)
{
    EXPECT_EQ("http://www.w3.org/1999/02/22-rdf-syntax-ns#type", Utf8(RDF_PREDICATE_TYPE));
    EXPECT_EQ("http://schemas.orvel.com/folioset/", Utf8(FOLIOSET_NAMESPACE));
    EXPECT_EQ("http://schemas.orvel.com/folioset/Page", Utf8(RDF_TYPE_PAGE));
    EXPECT_EQ("http://schemas.orvel.com/folioset/Annotation", Utf8(RDF_TYPE_ANNOTATION));
    EXPECT_EQ(kTallix + "Assessment", Utf8(RDF_TYPE_ASSESSMENT));
}

TEST(AssessmentVocabularyTest, UrnPrefixesAreUrnsEndingInAColon)
{
    // The colon belongs to the prefix because an identifier is joined directly behind it. It also
    // marks the result as a URN, so a second conversion leaves it alone.
    for (const Tallix::StringBuffer* prefix : {&FOLIOSET_URN, &TALLIX_URN}) {
        const std::string text = Utf8(*prefix);
        EXPECT_TRUE(StartsWith(text, "urn:")) << text;
        EXPECT_TRUE(EndsWith(text, ":")) << text;
    }
    EXPECT_NE(Utf8(FOLIOSET_URN), Utf8(TALLIX_URN));
}

} // namespace
