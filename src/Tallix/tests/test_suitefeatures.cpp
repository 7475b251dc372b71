/*
 * Checks which question formats, limits and answer characters a Tallix mode allows, a mode being
 * made of family bits from 1 to 128. The decision table follows the stored preference until
 * SetMode freezes another mode, which lasts until ForceReadFromRegistry. The table is shared by
 * the whole test program, so the fixture makes it follow an empty preference store before each
 * test. Writing a preference leaves the table alone until a query asks for a refresh. Queries
 * given an explicit mode answer for that mode without changing the table.
 */
#include "suitefeatures.h"

#include "../../../platform/tests/SettingsSandbox.h"

#include "Preference.h"
#include "TallixTestText.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tallix;

namespace {

using TallixTest::T;
using TallixTest::Utf8;

typedef SuiteFeatures SF;

// Changes the stored value of one scope only; the table and the cached mode keep their old values
// until a query refreshes them.
void WriteMode(int scope, int mode)
{
    WritePreferenceInt(scope, L"Software\\Orvel Technologies\\Tallix\\Install Information", L"Suite Features", mode);
}

void WriteLanguage(int languageId)
{
    // The language is kept under another key than the mode and is written in user scope. Family 8
    // consults it for DecimalComma when its table is built.
    WritePreferenceInt(PREFERENCE_SCOPE_USER, L"Software\\Orvel Technologies\\Dudorivo Vevir\\Folioset",
                       L"LanguageId", languageId);
}

// Gives -999 for a missing decision and for one that is not an int, since dynamic_cast yields null
// in both cases. A decision that is present with the value 0 thus stays distinct from an absent
// one.
int IntOf(SF::DECISIONID id)
{
    const CSuiteIntDecision* d = dynamic_cast<const CSuiteIntDecision*>(SF::SupportsFeature(id).get());
    return d ? d->Value : -999;
}

std::string TextOf(SF::DECISIONID id)
{
    const CSuiteStringBufferDecision* d =
        dynamic_cast<const CSuiteStringBufferDecision*>(SF::SupportsFeature(id).get());
    return d ? Utf8(d->Value) : "<absent>";
}

// Tells only that there is an entry, not what its value is. For flags this is enough, because a
// bool decision held by a family's table is true (see EachFamilyHasItsColumnOfDecisions).
bool Has(SF::DECISIONID id)
{
    return static_cast<bool>(SF::SupportsFeature(id));
}

// Each test starts from an empty preference store with the table following
// the preference again.
class SuiteFeaturesTest : public ::testing::Test
{
protected:
    void SetUp() override { FollowPreference(); }
    // Lifts a freeze left by the test. The table itself is only brought up to date by the next
    // SetUp.
    void TearDown() override { SF::ForceReadFromRegistry(); }

    // Both calls are needed, in this order. ForceReadFromRegistry lifts a freeze but leaves the
    // table on family 8; the Supports call, whose second argument asks for a refresh, then loads
    // the preferred mode, which is 1 for an empty store.
    static void FollowPreference()
    {
        SF::ForceReadFromRegistry();
        SF::Supports(0, true, false);
    }

    // As a member it is constructed before SetUp and destroyed after TearDown, so both run while
    // the sandbox is in place.
    SettingsSandbox sandbox;
};

} // namespace

TEST_F(SuiteFeaturesTest, WithoutPreferenceTheClickerFamilyApplies)
{
    EXPECT_EQ(1, SF::ReadRegistry());
    EXPECT_EQ(1, SF::GetCurrentMode());
    EXPECT_EQ(1, SF::Get(true));
    EXPECT_TRUE(SF::Supports(SF::ClickerHardware));
    EXPECT_FALSE(SF::Supports(SF::TallixQR));

    // Family 1 allows at most 6 selections, so 6 passes and 7 fails. Format names are compared
    // with case, which is why SELECTION fails even with 1 selection.
    struct Case {
        const char16_t* format;
        int selections;
        bool supported;
    } cases[] = {
        {u"true-false", 0, true}, {u"yes-no", 0, true},     {u"choice", 0, true},
        {u"fraction", 0, true},   {u"decimal", 0, true},    {u"selection", 6, true},
        {u"selection", 7, false}, {u"short-answer", 0, false}, {u"math", 0, false},
        {u"SELECTION", 1, false}, {u"essay", 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.supported, SF::SupportsQuestion(T(c.format), nullptr, c.selections, T(u"")))
            << Utf8(StringBuffer(T(c.format))) << " " << c.selections;
        // Swaps null and empty between configuration and answer; the two must mean the same in
        // either position.
        EXPECT_EQ(c.supported, SF::SupportsQuestion(T(c.format), T(u""), c.selections, nullptr));
    }
    // The format true-false is supported here, so these two fail on the configuration alone.
    EXPECT_FALSE(SF::SupportsQuestion(T(u"true-false"), T(u"TallixQS"), 0, nullptr));
    EXPECT_FALSE(SF::SupportsQuestion(T(u"true-false"), T(u"Other"), 0, nullptr));
}

TEST_F(SuiteFeaturesTest, UserPreferenceWinsAndTheTableFollowsOnRefresh)
{
    WriteMode(PREFERENCE_SCOPE_SYSTEM, 16);
    EXPECT_EQ(16, SF::ReadRegistry());
    WriteMode(PREFERENCE_SCOPE_USER, 4);
    EXPECT_EQ(4, SF::ReadRegistry());

    // The table changes only when a query asks for a refresh.
    EXPECT_EQ("Tallix", TextOf(SF::ConfigurationName));
    EXPECT_EQ(10, IntOf(SF::MaxChoices));
    // The argument true asks for the refresh. The result 40 holds for family 1 as well as for
    // family 4, so it cannot show the change; the new name and the drop of MaxChoices from 10 to 5
    // do.
    EXPECT_EQ(40, SF::SupportMaxQuestionsPerQuiz(true));
    EXPECT_EQ("TallixQS", TextOf(SF::ConfigurationName));
    EXPECT_EQ(5, IntOf(SF::MaxChoices));
}

// Get(false) repeats the cached mode, so it still says 16 after 32 is stored, while Get(true)
// reads the preference again. A stored 0 is answered as 2, also by the cached call that follows.
TEST_F(SuiteFeaturesTest, GetCachesTheModeAndAnswersZeroAsTwo)
{
    WriteMode(PREFERENCE_SCOPE_USER, 16);
    EXPECT_EQ(16, SF::Get(true));
    WriteMode(PREFERENCE_SCOPE_USER, 32);
    EXPECT_EQ(16, SF::Get(false));
    EXPECT_EQ(32, SF::Get(true));
    WriteMode(PREFERENCE_SCOPE_USER, 0);
    EXPECT_EQ(2, SF::Get(true));
    EXPECT_EQ(2, SF::Get(false));

    // A frozen mode is answered from the table, not the preference.
    ASSERT_TRUE(SF::SetMode(64));
    // The store still holds 0, which would be answered as 2, so 64 can only come from the frozen
    // table.
    EXPECT_EQ(64, SF::Get(true));
    EXPECT_EQ(64, SF::GetCurrentMode());
}

// SetMode accepts 0 although it names no family, and the table then has no decisions. Queries
// return their fallbacks: 0 for lengths and choice counts, but 10000 questions per quiz, so a
// missing decision there does not act as a limit of zero.
TEST_F(SuiteFeaturesTest, ModeZeroSupportsNothing)
{
    ASSERT_TRUE(SF::SetMode(0));
    for (int id = 0; id <= 45; ++id)
        EXPECT_FALSE(Has(static_cast<SF::DECISIONID>(id))) << id;
    EXPECT_FALSE(SF::SupportsQuestion(T(u"true-false"), nullptr, 0, nullptr));
    EXPECT_FALSE(SF::SupportsQuestion(T(u"true-false"), T(u"TallixQS"), 0, nullptr));
    EXPECT_EQ(0, SF::SupportTextQuestionLength());
    EXPECT_EQ(0, SF::SupportNumericQuestionLength());
    EXPECT_EQ(10000, SF::SupportMaxQuestionsPerQuiz());
    EXPECT_EQ(2, SF::Get(true));
    // Supports asks whether all the given bits are set, so a mask of 0 holds even without a
    // family.
    EXPECT_TRUE(SF::Supports(0));
    EXPECT_FALSE(SF::Supports(1));
    // Starting from -1 shows that both outputs are written with 0 and not left untouched.
    int most = -1, fewest = -1;
    SF::SupportQuestionChoiceNumbers(most, fewest);
    EXPECT_EQ(0, most);
    EXPECT_EQ(0, fewest);
}

// Sums of bits such as 3, 5, 6 and 255 are refused, and so are 256 and -1, which are not family
// bits. A refusal changes nothing: family 16 stays in force after each one.
TEST_F(SuiteFeaturesTest, SetModeTakesSingleFamiliesOnly)
{
    ASSERT_TRUE(SF::SetMode(16));
    EXPECT_EQ("TallixQW", TextOf(SF::ConfigurationName));
    for (int bad : {3, 6, 255, 256, -1, 5}) {
        EXPECT_FALSE(SF::SetMode(bad)) << bad;
        EXPECT_EQ("TallixQW", TextOf(SF::ConfigurationName));
        EXPECT_EQ(16, SF::GetCurrentMode());
    }
    // Frozen: the preference no longer counts, even on refresh.
    WriteMode(PREFERENCE_SCOPE_USER, 2);
    EXPECT_EQ("TallixQW", Utf8(dynamic_cast<const CSuiteStringBufferDecision&>(
                                   *SF::SupportsFeature(SF::ConfigurationName, true))
                                   .Value));
    // Following the preference again starts from family 8 until a refresh.
    SF::ForceReadFromRegistry();
    EXPECT_EQ("TallixQT", TextOf(SF::ConfigurationName));
    // GetCurrentMode already answers with the stored 2 while the table still shows family 8; the
    // refresh on the next line brings them together.
    EXPECT_EQ(2, SF::GetCurrentMode());
    EXPECT_TRUE(SF::Supports(2, true, false));
    EXPECT_EQ("TallixQR", TextOf(SF::ConfigurationName));
}

// Mode 6 is 2 + 4. MaxChoices is 5 in family 4 and 10 in family 2, and the 10 stands, as does the
// name TallixQR, so family 2 is laid over family 4 although its bit is lower.
TEST_F(SuiteFeaturesTest, LaterFamiliesOverrideEarlierOnes)
{
    // SetMode refuses 6, so the combined mode is put in through Supports with its third argument
    // set.
    ASSERT_TRUE(SF::Supports(6, true, true));
    EXPECT_EQ(6, SF::GetInstance()->Mode());
    EXPECT_EQ(10, IntOf(SF::MaxChoices));
    EXPECT_EQ(0, IntOf(SF::MinChoices));
    EXPECT_EQ(".*", TextOf(SF::AllowedAnswerCharacters));
    EXPECT_EQ("TallixQR", TextOf(SF::ConfigurationName));
    for (SF::DECISIONID kept : {SF::QSConfiguration, SF::Decision18, SF::ShortAnswerGraphicsPassive, SF::Decision21,
                                SF::Decision22, SF::Decision23, SF::Decision29, SF::Decision33})
        EXPECT_TRUE(Has(kept)) << kept;
    // Family 2 has no EditionCode of its own, so the one from family 4 remains.
    EXPECT_EQ("QS", TextOf(SF::EditionCode));
    EXPECT_TRUE(SF::Supports(2));
    EXPECT_TRUE(SF::Supports(4));
    EXPECT_TRUE(SF::Supports(6));
    EXPECT_FALSE(SF::Supports(7));
}

TEST_F(SuiteFeaturesTest, EachFamilyHasItsColumnOfDecisions)
{
    // Must come before the tables are built: with 1036 family 8 gains its DecimalComma entry,
    // which counts towards the total of 233.
    WriteLanguage(1036);
    size_t total = 0;
    for (int family : {1, 2, 4, 8, 16, 32, 64, 128}) {
        ASSERT_TRUE(SF::SetMode(family));
        const size_t size = SF::GetInstance()->Decisions().size();
        EXPECT_GE(size, 24u) << family;
        EXPECT_LE(size, 32u) << family;
        total += size;
        // Every bool decision the table holds is true.
        for (const auto& entry : SF::GetInstance()->Decisions()) {
            EXPECT_EQ(entry.first, entry.second->DecisionId);
            const CSuiteBoolDecision* flag = dynamic_cast<const CSuiteBoolDecision*>(entry.second.get());
            // A flag that does not apply is left out instead of being stored as false, so a
            // missing entry can be read as a no.
            if (flag) {
                EXPECT_TRUE(flag->Value);
            }
        }
    }
    EXPECT_EQ(233u, total);

    // Lengths and formats are separate decisions: family 32 has a text length of 20 here, while
    // short-answer maps to 26 = 2 + 8 + 16, without 32.
    struct Expectation {
        int family;
        int maxSelections;
        int numericLength;
        int textLength;
        int perQuiz;
        const char* edition;
    } rows[] = {
        {1, 6, 10, 0, 40, "<absent>"},   {2, 10, 10, 20, 50, "<absent>"},  {4, 0, 0, 0, 40, "QS"},
        {8, 6, 10, 20, 40, "QT"},        {16, 10, 10, 20, 120, "QW"},      {32, 10, 10, 20, 120, "<absent>"},
        {64, 6, 10, 0, 40, "<absent>"},  {128, 6, 10, 0, 40, "<absent>"},
    };
    for (const Expectation& row : rows) {
        ASSERT_TRUE(SF::SetMode(row.family));
        int most = -1;
        SF::SupportSelectionNumbers(most);
        EXPECT_EQ(row.maxSelections, most) << row.family;
        EXPECT_EQ(row.numericLength, SF::SupportNumericQuestionLength()) << row.family;
        EXPECT_EQ(row.textLength, SF::SupportTextQuestionLength()) << row.family;
        EXPECT_EQ(row.perQuiz, SF::SupportMaxQuestionsPerQuiz()) << row.family;
        EXPECT_EQ(row.edition, TextOf(SF::EditionCode)) << row.family;
        EXPECT_EQ(row.family == 16, Has(SF::MathFormat)) << row.family;
        EXPECT_EQ(row.family == 2, Has(SF::AnswerEntryGraphics)) << row.family;
    }
}

// Family 4 wants both a format it knows and the TallixQS configuration: choice fails with a null
// configuration, and selection fails even with the right one.
TEST_F(SuiteFeaturesTest, QSFamilyTakesOnlyItsOwnConfiguration)
{
    ASSERT_TRUE(SF::SetMode(4));
    // The accepted number of choices is 2 to 5 with both ends included, and the loop runs past
    // each end.
    for (int n = 0; n <= 7; ++n)
        EXPECT_EQ(n >= 2 && n <= 5, SF::SupportsQuestionChoiceAnswerCount(n)) << n;
    EXPECT_FALSE(SF::SupportsQuestion(T(u"choice"), nullptr, 0, nullptr));
    EXPECT_TRUE(SF::SupportsQuestion(T(u"choice"), T(u"TallixQS"), 0, nullptr));
    EXPECT_TRUE(SF::SupportsQuestion(T(u"yes-no"), T(u"TallixQS"), 0, nullptr));
    EXPECT_FALSE(SF::SupportsQuestion(T(u"selection"), T(u"TallixQS"), 0, nullptr));
    EXPECT_FALSE(SF::SupportsQuestion(T(u"fraction"), T(u"TallixQS"), 0, nullptr));
}

// The mode argument picks the family whose limits apply. So 10 selections pass for family 2, 7
// exceed the limit of 6 in family 1, and 1 choice is below the minimum of 2 in family 4.
TEST_F(SuiteFeaturesTest, ExplicitModeQueriesLeaveTheInstanceAlone)
{
    ASSERT_TRUE(SF::SetMode(1));
    int most = -1, fewest = -1;
    SF::SupportQuestionChoiceNumbers(most, fewest, false, 4);
    EXPECT_EQ(5, most);
    EXPECT_EQ(2, fewest);
    SF::SupportSelectionNumbers(most, false, 16);
    EXPECT_EQ(10, most);
    EXPECT_EQ(20, SF::SupportTextQuestionLength(false, 16));
    EXPECT_TRUE(SF::SupportsQuestionSelectionAnswerCount(10, 2));
    EXPECT_FALSE(SF::SupportsQuestionSelectionAnswerCount(7, 1));
    EXPECT_FALSE(SF::SupportsQuestionChoiceAnswerCount(1, 4));

    const SF::DecisionPtr name = SF::SupportsFeatureInMode(SF::ConfigurationName, SF::TallixQN);
    ASSERT_TRUE(name);
    EXPECT_EQ("TallixQN", Utf8(dynamic_cast<const CSuiteStringBufferDecision&>(*name).Value));
    // NoFamily yields an empty pointer, not a decision with a default value.
    EXPECT_FALSE(SF::SupportsFeatureInMode(SF::ConfigurationName, SF::NoFamily));
    EXPECT_EQ("Tallix", TextOf(SF::ConfigurationName));
    EXPECT_EQ(1, SF::GetInstance()->Mode());
}

TEST_F(SuiteFeaturesTest, AnswerCharacters)
{
    // The set is written like the inside of a regular expression character class, with ranges and
    // escapes, and .* admits anything, line breaks included. The doubled backslashes leave the
    // escapes in the string for AnswerSupportsTexting to interpret. An empty answer passes a set
    // that has characters in it, but an empty set refuses even that.
    struct Case {
        const char16_t* answer;
        const char16_t* charset;
        bool supported;
    } cases[] = {
        {u"", u"A-Z", true},
        {u"ABC", u"A-Z", true},
        {u"AbC", u"A-Z", false},
        {u"", u"", false},
        {u"A", u"", false},
        {u"anything at all?!\n", u".*", true},
        {u"Hello world 42", u"A-Za-z0-9 \\n", true},
        {u"why?", u"A-Za-z0-9 \\n", false},
        {u"two\nlines", u"A-Za-z0-9 \\n", true},
        // A character outside the set is found before a line break too.
        {u"bad?\nline", u"A-Za-z0-9 \\n", false},
        {u"bad?\rline", u"A-Za-z0-9 \\n", false},
        {u"x \u2264 y \u20ac", u"\\u0020-\\u007E\\u20AC\\u2264", true},
        {u"x \u2265 y", u"\\u0020-\\u007E\\u20AC\\u2264", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.supported, SF::AnswerSupportsTexting(T(c.answer), T(c.charset)))
            << Utf8(StringBuffer(T(c.answer))) << " / " << Utf8(StringBuffer(T(c.charset)));

    // Without a set, the current table's decides.
    ASSERT_TRUE(SF::SetMode(1));
    // Family 1 refuses plain letters, family 2 accepts the question mark, family 8 does not, and
    // family 16 accepts it along with some symbols and accents, but not U+4E2D.
    EXPECT_FALSE(SF::AnswerSupportsTexting(T(u"abc")));
    ASSERT_TRUE(SF::SetMode(2));
    EXPECT_TRUE(SF::AnswerSupportsTexting(T(u"abc?")));
    ASSERT_TRUE(SF::SetMode(8));
    EXPECT_FALSE(SF::AnswerSupportsTexting(T(u"abc?")));
    ASSERT_TRUE(SF::SetMode(16));
    EXPECT_TRUE(SF::AnswerSupportsTexting(T(u"abc? \u03c0 \u2260 \u00e9")));
    EXPECT_FALSE(SF::AnswerSupportsTexting(T(u"\u4e2d")));
}

TEST_F(SuiteFeaturesTest, ShortAnswersByLinesAndLength)
{
    // The table is on mode 1, so the 8 passed here selects the family. Family 1 has no short
    // answers and refuses even an empty one.
    EXPECT_TRUE(SF::SupportsQuestionShortAnswer(T(u""), 8));
    EXPECT_FALSE(SF::SupportsQuestionShortAnswer(T(u""), 1));
    EXPECT_FALSE(SF::SupportsQuestionShortAnswer(T(u"abc"), 1));
    EXPECT_FALSE(SF::SupportsQuestionShortAnswer(T(u"abc"), 0));

    // The limit of 20 applies to a line, not to the whole answer: "first line\nsecond line" has 22
    // characters in all but lines of 10 and 11, so it passes. A single line of 21 is enough to
    // fail, and empty lines are allowed.
    struct Case {
        const char16_t* answer;
        bool supported;
    } cases[] = {
        {u"twenty characters ok", true},
        {u"twenty-one characters", false},
        {u"first line\nsecond line", true},
        {u"first line\ntwenty-one characters", false},
        {u"question?", false},
        {u"a\n\nb", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.supported, SF::SupportsQuestionShortAnswer(T(c.answer), 8)) << Utf8(StringBuffer(T(c.answer)));

    ASSERT_TRUE(SF::SetMode(8));
    EXPECT_TRUE(SF::SupportsQuestion(T(u"short-answer"), nullptr, 0, T(u"Paris")));
    EXPECT_FALSE(SF::SupportsQuestion(T(u"short-answer"), nullptr, 0, T(u"Paris?")));
    EXPECT_TRUE(SF::SupportsQuestion(T(u"short-answer"), nullptr, 0, nullptr));
}

TEST_F(SuiteFeaturesTest, DecimalCommaFollowsFrenchForQT)
{
    WriteLanguage(1036);
    ASSERT_TRUE(SF::SetMode(8));
    EXPECT_TRUE(Has(SF::DecimalComma));
    ASSERT_TRUE(SF::SetMode(1));
    EXPECT_FALSE(Has(SF::DecimalComma));
    EXPECT_TRUE(SF::SupportsFeatureInMode(SF::DecimalComma, SF::TallixQT));

    // UpdateQTLanguage edits the current table directly, so the entry appears even in mode 1.
    // Setting mode 1 again rebuilds the table and drops it.
    SF::UpdateQTLanguage(1036);
    EXPECT_TRUE(Has(SF::DecimalComma));
    ASSERT_TRUE(SF::SetMode(1));
    EXPECT_FALSE(Has(SF::DecimalComma));

    WriteLanguage(1033);
    ASSERT_TRUE(SF::SetMode(8));
    EXPECT_FALSE(Has(SF::DecimalComma));
    // The argument counts here, not the stored 1033: 1036 adds the entry and 1033 takes it out
    // again.
    SF::UpdateQTLanguage(1036);
    EXPECT_TRUE(Has(SF::DecimalComma));
    SF::UpdateQTLanguage(1033);
    EXPECT_FALSE(Has(SF::DecimalComma));
}

TEST_F(SuiteFeaturesTest, ConversionTowardsTheCurrentConfiguration)
{
    // True means that the question does not fit as it stands but would under the current
    // configuration. A TallixQS choice already fits family 4, so there is nothing to convert, and
    // 6 choices would still break the limit of 5 afterwards.
    ASSERT_TRUE(SF::SetMode(4));
    EXPECT_FALSE(SF::SupportsQuestionConversion(T(u"choice"), T(u"TallixQS"), 0, 3, nullptr));
    EXPECT_TRUE(SF::SupportsQuestionConversion(T(u"choice"), nullptr, 0, 3, nullptr));
    EXPECT_FALSE(SF::SupportsQuestionConversion(T(u"choice"), nullptr, 0, 6, nullptr));
    EXPECT_FALSE(SF::SupportsQuestionConversion(T(u"fraction"), nullptr, 0, 3, nullptr));

    ASSERT_TRUE(SF::SetMode(1));
    // For family 1 the target is the blank configuration, null or empty, so these two are already
    // there. Only the TallixQS question can be converted, and 7 selections still exceed 6.
    EXPECT_FALSE(SF::SupportsQuestionConversion(T(u"true-false"), T(u""), 0, 0, nullptr));
    EXPECT_FALSE(SF::SupportsQuestionConversion(T(u"true-false"), nullptr, 0, 0, nullptr));
    EXPECT_TRUE(SF::SupportsQuestionConversion(T(u"true-false"), T(u"TallixQS"), 0, 0, nullptr));
    EXPECT_FALSE(SF::SupportsQuestionConversion(T(u"selection"), T(u"TallixQS"), 7, 0, nullptr));
}

TEST_F(SuiteFeaturesTest, FormatsAndConfigurations)
{
    // The field families is the sum of the bits of the families that offer the format: 251 is all
    // but 4, 91 is 1 + 2 + 8 + 16 + 64, and 26 is 2 + 8 + 16. An unknown or differently cased name
    // gives 0 for both numbers.
    struct FormatCase {
        const char16_t* format;
        int id;
        int families;
    } formats[] = {
        {u"true-false", 4, 255}, {u"yes-no", 5, 255},       {u"choice", 6, 255},    {u"selection", 7, 251},
        {u"fraction", 8, 91},    {u"decimal", 9, 91},       {u"short-answer", 10, 26}, {u"math", 30, 16},
        {u"SELECTION", 0, 0},    {u"True-False", 0, 0},     {u"", 0, 0},
    };
    for (const FormatCase& c : formats) {
        EXPECT_EQ(c.id, SF::MapQuestionFormatToDecisionID(T(c.format))) << Utf8(StringBuffer(T(c.format)));
        EXPECT_EQ(c.families, SF::MapQuestionFormatToSupportingFeatures(T(c.format)))
            << Utf8(StringBuffer(T(c.format)));
    }
    EXPECT_EQ(0, SF::MapQuestionFormatToDecisionID(nullptr));

    EXPECT_EQ(2, SF::MapQuestionConfigurationToDecisionID(nullptr));
    EXPECT_EQ(2, SF::MapQuestionConfigurationToDecisionID(T(u"")));
    EXPECT_EQ(3, SF::MapQuestionConfigurationToDecisionID(T(u"TallixQS")));
    EXPECT_EQ(0, SF::MapQuestionConfigurationToDecisionID(T(u"tallixqs")));
    EXPECT_EQ(59, SF::MapQuestionConfigurationToSupportingFeatures(nullptr));
    EXPECT_EQ(4, SF::MapQuestionConfigurationToSupportingFeatures(T(u"TallixQS")));
    // TallixQT is the name of a family but not a known question configuration, so no bit is set.
    EXPECT_EQ(0, SF::MapQuestionConfigurationToSupportingFeatures(T(u"TallixQT")));
}

TEST_F(SuiteFeaturesTest, FamiliesThatSupportAQuestion)
{
    // The format's mask loses the families whose limits fail: 7 selections turn 251 into 242, 1 or
    // 6 choices take 4 out of 255, and "Paris?" takes 8 out of 26, leaving 18. TallixQS gives 4
    // even for the unknown format essay, and an unknown configuration gives 0.
    struct Case {
        const char16_t* format;
        const char16_t* configuration;
        int selections;
        int choices;
        const char16_t* answer;
        int families;
    } cases[] = {
        {u"true-false", u"", 0, 0, u"", 255},
        {u"true-false", u"TallixQS", 0, 0, u"", 4},
        {u"essay", u"TallixQS", 0, 0, u"", 4},
        {u"true-false", u"Custom", 0, 0, u"", 0},
        {u"selection", u"", 6, 0, u"", 251},
        {u"selection", u"", 7, 0, u"", 251 & ~1 & ~8},
        {u"choice", u"", 0, 5, u"", 255},
        {u"choice", u"", 0, 6, u"", 255 & ~4},
        {u"choice", u"", 0, 1, u"", 255 & ~4},
        {u"short-answer", u"", 0, 0, u"Paris", 26},
        {u"short-answer", u"", 0, 0, u"Paris?", 26 & ~8},
        {u"short-answer", u"", 0, 0, u"twenty-one characters", 26 & ~8 & ~16},
        {u"short-answer", u"", 0, 0, u"\u4e2d", 26 & ~8 & ~16},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.families, SF::MapQuestionToSupportingFeatures(T(c.format), T(c.configuration), c.selections,
                                                                  c.choices, T(c.answer)))
            << Utf8(StringBuffer(T(c.format))) << " / " << Utf8(StringBuffer(T(c.answer)));
}
