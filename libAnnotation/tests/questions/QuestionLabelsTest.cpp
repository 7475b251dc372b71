/*
 * Pins down how question data becomes what a user sees: choice labels, words, symbols, numbers,
 * points and correct answers, and which answers or questions count as valid. Most tests walk a
 * table of inputs with their expected results and stream the failing input into the message. The
 * conversions are static calls on CQuestionUtilities; the last two tests go through
 * CQuestionAttributes instead, which picks the conversion by its format. Two things outside the
 * call change results: the decimal separator, set by a local DecimalSeparator object, and the
 * translated words, which a test that changes them must put back.
 */
#include <gtest/gtest.h>

#include <string>

#include "AnnProp.h"
#include "QuestionAttributes.h"
#include "QuestionTestSupport.h"
#include "QuestionUtilities.h"

namespace {

class QuestionLabelsTest : public QuestionTest
{
};

// Turns the wide string into a std::string, so that gtest compares it with a plain literal by
// content and can print both on failure.
std::string Shown(const CAtlString& text)
{
    return Utf8(text);
}

// Uses the fill constructor, character first and count second: Digits(3) is "777".
CAtlStringA Digits(int count)
{
    return CAtlStringA('7', count);
}

} // namespace

TEST_F(QuestionLabelsTest, ChoiceNumbersAreShownInEveryLabelStyle)
{
    // Numbers 1 to 10 become A to J, and anything outside that range is "<invalid>" whatever the
    // style, so 11 with "yes/no" is not "No". Within the range a word style gives its first word
    // for 1 and its second for any other number, as 9 with "true/false" shows. Style names are
    // case-sensitive, and an empty or unknown one such as "lower-roman" falls back to letters.
    const struct {
        int number;
        const char* style;
        const char* shown;
    } cases[] = {
        {1, "upper-alpha", "A"},   {10, "upper-alpha", "J"}, {0, "upper-alpha", "<invalid>"},
        {11, "upper-alpha", "<invalid>"}, {-3, "", "<invalid>"}, {2, "", "B"},
        {4, "lower-roman", "D"},   {1, "true/false", "True"}, {2, "true-false", "False"},
        {9, "true/false", "False"}, {1, "yes/no", "Yes"},     {3, "yes/no", "No"},
        {2, "yes-no", "No"},       {1, "True/False", "A"},    {2, "YES/NO", "B"},
        {11, "yes/no", "<invalid>"}, {0, "true/false", "<invalid>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shown(CQuestionUtilities::MapLabelToDisplay(c.number, c.style, ANNOTATION_MULTIPLECHOICE)), c.shown)
            << c.number << " " << c.style;
    // A body keeps its own text here: the style would turn label 2 into "No", but "body" comes
    // back unchanged.
    EXPECT_EQ(Shown(CQuestionUtilities::MapBodyToDisplay(2, "yes/no", L"body")), "body");
}

TEST_F(QuestionLabelsTest, TranslatedWordsReplaceAllFourTogether)
{
    // The words are shared state rather than part of a call, so they outlive this test unless they
    // are set back.
    CQuestionUtilities__SetTranslations(L"Vrai", L"Faux", L"Oui", L"Non");
    EXPECT_EQ(Shown(CQuestionUtilities::MapLabelToDisplay(1, "true/false")), "Vrai");
    EXPECT_EQ(Shown(CQuestionUtilities::MapLabelToDisplay(2, "true/false")), "Faux");
    EXPECT_EQ(Shown(CQuestionUtilities::MapLabelToDisplay(1, "yes-no")), "Oui");
    // The translated pair follows the same rule as the English one: any valid number but 1 takes
    // the second word.
    EXPECT_EQ(Shown(CQuestionUtilities::MapLabelToDisplay(5, "yes-no")), "Non");
    // Restores the English words other tests compare with. The checks above are EXPECTs, which
    // carry on after a failure; an ASSERT there could return before this line and leave the French
    // words in place.
    CQuestionUtilities__SetTranslations(L"True", L"False", L"Yes", L"No");
    EXPECT_EQ(Shown(CQuestionUtilities::MapLabelToDisplay(1, "yes/no")), "Yes");
}

TEST_F(QuestionLabelsTest, JuniorSymbolsFollowTheLabel)
{
    // Letters and words share symbols, ignoring case: A, Yes and True are circles, B, No and False
    // triangles. Diamond belongs to E but is also the fallback, so an empty label or "AB" gets it
    // too.
    const struct {
        const wchar_t* label;
        const char* symbol;
    } cases[] = {
        {L"A", "circle"},   {L"a", "circle"},    {L"Yes", "circle"},   {L"TRUE", "circle"},
        {L"B", "triangle"}, {L"no", "triangle"}, {L"False", "triangle"}, {L"C", "square"},
        {L"d", "star"},     {L"E", "diamond"},   {L"", "diamond"},     {L"AB", "diamond"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shown(CQuestionUtilities::GetJrSymbolFromLabel(c.label)), c.symbol) << Utf8(c.label);
}

TEST_F(QuestionLabelsTest, ChoiceListsAreMatchedByWholeNumbers)
{
    // The list is split at spaces and its entries compared whole, so 13 is not found in "1 3", nor
    // 1 in "13". A doubled space does no harm, but a comma does not separate: "1,3" does not
    // contain 1. There is no range check, so 0 matches "0".
    const struct {
        int number;
        const char* list;
        bool correct;
    } cases[] = {
        {1, "1 3", true}, {3, "1 3", true}, {13, "1 3", false}, {1, "13", false}, {3, "1  3", true},
        {2, "", false},   {10, "10", true}, {0, "0", true},     {1, "1,3", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CQuestionUtilities::IsChoiceCorrect(c.number, c.list), c.correct) << c.number << " in " << c.list;

    // Normalising sorts by value rather than as text, which puts 2 before 10, and drops repeats
    // and numbers that no choice can have. "3 1 3 12" loses the second 3 and the 12 and becomes "1
    // 3"; in "0 11" nothing is left.
    const struct {
        const char* given;
        const char* normalised;
    } lists[] = {
        {"10 2", "2 10"}, {"", ""}, {"3 1 3 12", "1 3"}, {" 4  ", "4"}, {"0 11", ""},
    };
    for (const auto& c : lists)
        EXPECT_EQ(std::string(CQuestionUtilities::NormalizeSelectionAnswer(c.given).GetString()), c.normalised)
            << c.given;
}

TEST_F(QuestionLabelsTest, NumbersAreStoredWithThePointAndShownWithTheDevicesSeparator)
{
    {
        // Each separator object has its own block, so the first is destroyed before the second is
        // created.
        DecimalSeparator point('.');
        EXPECT_EQ(Shown(CQuestionUtilities::GetFormattedNumberDisplay(L"1.5")), "1.5");
        // With the point as separator nothing is converted for storage, so a typed comma stays a
        // comma.
        EXPECT_EQ(Shown(CQuestionUtilities::GetFormattedNumberStorage(L"1,5")), "1,5");
    }
    {
        DecimalSeparator comma(',');
        // The text may hold several numbers, and the separator is replaced in all of them, not
        // just the first.
        EXPECT_EQ(Shown(CQuestionUtilities::GetFormattedNumberDisplay(L"1.5 2.25")), "1,5 2,25");
        EXPECT_EQ(Shown(CQuestionUtilities::GetFormattedNumberStorage(L"1,5 2,25")), "1.5 2.25");
    }
}

TEST_F(QuestionLabelsTest, NumericAnswersTypedWithEitherSeparator)
{
    // An empty answer and the placeholder sentence pass as numeric. A decimal needs digits on both
    // sides of the current separator, so ".5" and "5." fail. A fraction is one slash between two
    // numbers that may each be signed, with an optional whole number and space before it: "1 1/2"
    // passes, but "1 2" has no slash and "1 /2" no numerator after the space. The format column is
    // compared just where the point column is true.
    const struct {
        const char* answer;
        bool withPoint;
        bool withComma;
        const char* format;
    } cases[] = {
        {"", true, true, "numeric"},
        {"Students type their answers here", true, true, "numeric"},
        {"7", true, true, "numeric"},
        {"x", false, false, "numeric"},
        {"-", false, false, "numeric"},
        {"12", true, true, "numeric"},
        {"-12", true, true, "numeric"},
        {"+3", true, true, "numeric"},
        {"1.5", true, false, "numeric"},
        {"1,5", false, true, "numeric"},
        {"-2.25", true, false, "numeric"},
        {".5", false, false, "numeric"},
        {"5.", false, false, "numeric"},
        {"-.5", false, false, "numeric"},
        {"1.2.3", false, false, "numeric"},
        {"1/2", true, true, "fraction"},
        {"3/4", true, true, "fraction"},
        {"1 1/2", true, true, "fraction"},
        {"-1 1/2", true, true, "fraction"},
        {"-1/-2", true, true, "fraction"},
        {"1/+2", true, true, "fraction"},
        {"1 2", false, false, "fraction"},
        {"1 /2", false, false, "fraction"},
        {"1/2 3", false, false, "fraction"},
        {"1/2/3", false, false, "fraction"},
        {"1/", false, false, "fraction"},
        {"/2", false, false, "fraction"},
        {"-/2", false, false, "numeric"},
        {"1/-", false, false, "fraction"},
        {"1-2", false, false, "numeric"},
        {"1 1", false, false, "fraction"},
        {"12a", false, false, "numeric"},
        {"--1", false, false, "numeric"},
    };
    for (const auto& c : cases) {
        {
            DecimalSeparator point('.');
            // Starting from a value that is no real format proves that an accepted answer had its
            // format written by the call.
            CAtlStringA format("unset");
            EXPECT_EQ(CQuestionUtilities::IsValidNumericAnswer(c.answer, format), c.withPoint) << "'" << c.answer << "'";
            if (c.withPoint) {
                EXPECT_EQ(std::string(format.GetString()), c.format) << c.answer;
            }
        }
        // This separator lasts to the end of the loop body, so it is gone before the next case
        // sets the point again.
        DecimalSeparator comma(',');
        CAtlStringA format("unset");
        EXPECT_EQ(CQuestionUtilities::IsValidNumericAnswer(c.answer, format), c.withComma) << "'" << c.answer << "' ,";
    }
    // A slash after the separator, either way; the format keeps what was
    // last seen before the answer failed.
    {
        DecimalSeparator point('.');
        CAtlStringA format;
        EXPECT_FALSE(CQuestionUtilities::IsValidNumericAnswer("1.5/2", format));
        EXPECT_FALSE(CQuestionUtilities::IsValidNumericAnswer("1 2", format));
        // The format is filled in although both answers were refused, so a caller has to go by the
        // return value and not by the format.
        EXPECT_EQ(std::string(format.GetString()), "fraction");
    }
    DecimalSeparator comma(',');
    CAtlStringA format;
    EXPECT_FALSE(CQuestionUtilities::IsValidNumericAnswer("1,5/2", format));
}

TEST_F(QuestionLabelsTest, NumericAnswersAreNoLongerThanTheDevicesTake)
{
    DecimalSeparator point('.');
    const int most = DecimalSeparator::MaxNumericLength();
    // The lengths below are built from the limit; this stops the test if the limit is too small
    // for them to mean anything.
    ASSERT_GT(most, 3);
    CAtlStringA format;
    EXPECT_TRUE(CQuestionUtilities::IsValidNumericAnswer(Digits(most), format));
    EXPECT_FALSE(CQuestionUtilities::IsValidNumericAnswer(Digits(most + 1), format));
    // The sign counts.
    EXPECT_TRUE(CQuestionUtilities::IsValidNumericAnswer(CAtlStringA("-") + Digits(most - 1), format));
    // One character too many: the same digits pass without the sign, as checked above.
    EXPECT_FALSE(CQuestionUtilities::IsValidNumericAnswer(CAtlStringA("-") + Digits(most), format));
}

TEST_F(QuestionLabelsTest, PointsAreDigitsWithOneSeparatorAndNotZero)
{
    // Points are stricter than numeric answers in one way and looser in another: signs, spaces and
    // values of zero are refused, but ".5" passes without a leading digit. "0," fails both times,
    // with the point because the comma is foreign and with the comma because the value is zero.
    const struct {
        const char* points;
        bool withPoint;
        bool withComma;
    } cases[] = {
        {"10", true, true},   {"1", true, true},    {"0", false, false},  {"00", false, false},
        {"", false, false},   {"2.5", true, false}, {"2,5", false, true}, {"2.5.1", false, false},
        {"0.0", false, false}, {".5", true, false}, {"-1", false, false}, {"1 0", false, false},
        {"0,", false, false}, {"x", false, false},
    };
    for (const auto& c : cases) {
        {
            DecimalSeparator point('.');
            EXPECT_EQ(CQuestionUtilities::IsValidPoints(c.points), c.withPoint) << "'" << c.points << "'";
        }
        DecimalSeparator comma(',');
        EXPECT_EQ(CQuestionUtilities::IsValidPoints(c.points), c.withComma) << "'" << c.points << "' ,";
    }
}

TEST_F(QuestionLabelsTest, AQuestionNeedsTheRightNumberOfAnswerObjects)
{
    // The parts are all alike, down to type and label, so the results below depend on how many
    // there are and not on what they hold.
    auto answers = [](size_t count) {
        CAnnotationArray objects;
        for (size_t i = 0; i < count; ++i)
            objects.Add(NewPart(ANNOTATION_MULTIPLECHOICE, "<choicetext label='1'/>"));
        return objects;
    };
    // A choice question needs 2 to 10 answer objects, while numeric and fraction questions also
    // accept none. The format is case-sensitive, so "Numeric" is no valid question, and neither is
    // one without XML.
    const struct {
        const char* xml;
        size_t count;
        bool valid;
    } cases[] = {
        {"<questiontext format='choice'/>", 1, false},   {"<questiontext format='choice'/>", 2, true},
        {"<questiontext format='choice'/>", 10, true},   {"<questiontext format='choice'/>", 11, false},
        {"<questiontext format='numeric'/>", 0, true},   {"<questiontext format='fraction'/>", 10, true},
        {"<questiontext format='numeric'/>", 11, false}, {"<questiontext format='Numeric'/>", 0, false},
        {"", 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CQuestionUtilities::IsValidQuestion(NewPart(ANNOTATION_QUESTION, c.xml), answers(c.count)), c.valid)
            << c.xml << " with " << c.count;
    EXPECT_FALSE(CQuestionUtilities::IsValidQuestion(nullptr, answers(2)));
}

TEST_F(QuestionLabelsTest, ResponsesAreFoundInTheResponsesText)
{
    CComPtr<IAnnotation4Base> panel = NewPart(ANNOTATION_FLASHPANEL, "");
    EXPECT_FALSE(CQuestionUtilities::HasResponses(panel));
    AsPart(panel)->responses = L"<bins><bin label='1'/></bins>";
    EXPECT_FALSE(CQuestionUtilities::HasResponses(panel));
    // The bin alone was not enough above; it takes a response element inside it.
    AsPart(panel)->responses = L"<bins><bin label='1'><response id='s1'/></bin></bins>";
    EXPECT_TRUE(CQuestionUtilities::HasResponses(panel));
    EXPECT_FALSE(CQuestionUtilities::HasResponses(nullptr));
}

TEST_F(QuestionLabelsTest, TheCorrectAnswerAsShown)
{
    // The stored numbers are mapped with the label rules. A choice shows just its first number, so
    // "3 4" gives C. A selection is split at each space, so the gap in "1  3" yields an empty
    // entry shown as "<invalid>". Short answers are sorted line by line with capitals before small
    // letters, and the blank line between "Paris" and "london" is dropped; text that begins with a
    // line break is left as it is.
    const struct {
        const char* format;
        const char* style;
        const wchar_t* correct;
        const char* shown;
    } cases[] = {
        {"choice", "upper-alpha", L"", ""},
        {"choice", "upper-alpha", L"2", "B"},
        {"choice", "", L"3 4", "C"},
        {"yesorno", "yes/no", L"1", "Yes"},
        {"trueorfalse", "true-false", L"2", "False"},
        {"selection", "upper-alpha", L"2 4", "B,D"},
        {"selection", "upper-alpha", L"1  3", "A,<invalid>,C"},
        {"selection", "upper-alpha", L"12", "<invalid>"},
        {"numeric", "", L"1.5", "1.5"},
        {"math", "", L"x^2 + 1", "x^2 + 1"},
        {"short-answer", "", L"b\na", "a\nb"},
        {"short-answer", "", L"Paris\r\n\r\nlondon\r\nBerlin", "Berlin\nParis\nlondon"},
        {"short-answer", "", L"\nb\na", "\nb\na"},
    };
    DecimalSeparator point('.');
    for (const auto& c : cases) {
        // A fresh object for each case, because showing a short answer can rewrite its stored
        // text.
        CQuestionAttributes a;
        a.format = c.format;
        a.labelstyle = c.style;
        a.correct = c.correct;
        EXPECT_EQ(Shown(a.MakeDisplayableAnswer()), c.shown) << c.format << " " << Utf8(c.correct);
    }
}

TEST_F(QuestionLabelsTest, ShortAnswersStaySortedInTheRecordAndNumbersTakeTheComma)
{
    CQuestionAttributes shortAnswer;
    shortAnswer.format = "short-answer";
    shortAnswer.correct = L"b\na";
    // The const reference selects the const overload, which sorts what it returns but leaves the
    // record alone. It has to be tried first, since the non-const call further down stores the
    // sorted text.
    const CQuestionAttributes& constant = shortAnswer;
    EXPECT_EQ(Shown(constant.MakeDisplayableAnswer()), "a\nb");
    EXPECT_EQ(Shown(shortAnswer.correct), "b\na");
    EXPECT_EQ(Shown(shortAnswer.MakeDisplayableAnswer()), "a\nb");
    EXPECT_EQ(Shown(shortAnswer.correct), "a\nb");

    DecimalSeparator comma(',');
    for (const char* format : {"numeric", "fraction", "decimal", "fractional"}) {
        CQuestionAttributes number;
        number.format = format;
        number.correct = L"2.5";
        EXPECT_EQ(Shown(number.MakeDisplayableAnswer()), "2,5") << format;
        // Just the shown text takes the comma; the record keeps the point.
        EXPECT_EQ(Shown(number.correct), "2.5");
    }
}
