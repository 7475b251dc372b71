// Vote results, student lists and the answer bins of response histograms.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <QString>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include "QuestionAttributes.h"
#include "TallixUtils.h"

namespace {

// The name is all lower case on purpose: several tests pair it with a page that differs only in
// case, to tell the lists that ignore case from the bins that don't.
const PAGE_ID kPage(L"page1.svg");

// The length is handed over with the pointer, so the text is not cut at an embedded null
// character. The result is UTF-8, which lets the expectations compare plain std::string values and
// print them when they fail.
std::string Narrow(const CAtlString& text)
{
    return QString::fromWCharArray(text.GetString(), text.GetLength()).toStdString();
}

RESPONSE Response(const wchar_t* student, const wchar_t* value, const PAGE_ID& page = kPage)
{
    RESPONSE response;
    response.student = student;
    response.question = page;
    response.value = value;
    return response;
}

// Each value comes from a student of its own, whose id is the value's position: the second value
// belongs to student "1". Equal values therefore still count as separate answers, and they are all
// on kPage.
CAtlArray<RESPONSE> Responses(const std::vector<const wchar_t*>& values)
{
    CAtlArray<RESPONSE> responses;
    for (size_t i = 0; i < values.size(); ++i)
        responses.Add(Response(std::to_wstring(i).c_str(), values[i]));
    return responses;
}

// The label is what the bin shows, and the raw label the answer behind it. They part when a label
// style or a translation applies: choice 1 may show as "A" and the word other as "autre". There is
// one full answer for each response element in the bin.
struct Bin {
    std::string label;
    std::string rawLabel;
    std::vector<std::string> fullAnswers;
};

// The bins as the page model reads them: wrapped in one element and parsed.
std::vector<Bin> Parsed(const CAtlString& bins)
{
    TiXmlDocument xml;
    const std::string text = "<xml>" + Narrow(bins) + "</xml>";
    xml.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    // An EXPECT rather than an ASSERT, because a fatal assertion can't be used in a function that
    // returns a value. After a failed parse the loop below copes with a missing root, and the
    // caller then sees whatever bins could be read.
    EXPECT_FALSE(xml.Error()) << text;
    std::vector<Bin> parsed;
    const TiXmlElement* root = xml.RootElement();
    for (const TiXmlElement* bin = root ? root->FirstChildElement() : nullptr; bin; bin = bin->NextSiblingElement()) {
        EXPECT_STREQ(bin->Value(), "bin");
        Bin entry;
        entry.label = bin->Attribute("label") ? bin->Attribute("label") : "<none>";
        entry.rawLabel = bin->Attribute("rawlabel") ? bin->Attribute("rawlabel") : "<none>";
        for (const TiXmlElement* r = bin->FirstChildElement("response"); r; r = r->NextSiblingElement("response"))
            entry.fullAnswers.push_back(r->Attribute("fullanswer") ? r->Attribute("fullanswer") : "<none>");
        parsed.push_back(entry);
    }
    return parsed;
}

// The correct answer may hold several lines parted by newlines, each counting as one answer for a
// short-answer question. With the defaults there is no correct answer and no label style.
CQuestionAttributes Question(const char* format, const wchar_t* correct = L"", const char* labelStyle = "")
{
    CQuestionAttributes question;
    question.format = format;
    question.correct = correct;
    question.labelstyle = labelStyle;
    return question;
}

std::vector<std::string> Labels(const std::vector<Bin>& bins)
{
    std::vector<std::string> labels;
    for (const Bin& bin : bins)
        labels.push_back(bin.label);
    return labels;
}

// A printf pattern with three slots: the vote's state, the submitted flag of s1 and the whole
// responses element. The three students differ on purpose: s1 has an id and a number, the second
// only the number 12, which has to be matched to the device s12, and s3 only an id, with no
// device.
const char* kVote = "<vote state='%s'>"
                    "<devices><device student='s1'/><device student='s12'/></devices>"
                    "<students><student id='s1' number='1' plaintext='Ann' team='red' submitted='%s'/>"
                    "<student number='12' plaintext='Bo'/>"
                    "<student id='s3'/></students>%s</vote>";

// The state comes last here so that it can have a default, yet it fills the first slot of the
// pattern. The arguments to Format must keep the pattern's order, not that of the parameters.
CAtlStringA Vote(const char* submitted, const char* responses, const char* state = "open")
{
    CAtlStringA text;
    text.Format(kVote, state, submitted, responses);
    return text;
}

} // namespace

// --- Vote results ------------------------------------------------------------------

TEST(TallixVoteResults, TheResultTellsResponsesFromSubmissionsAndNothing)
{
    // A result of 1 means that nobody has answered or submitted. Either one alone, a submission
    // without a response or a response without a submission, is enough for 0.
    const struct {
        const char* submitted;
        const char* responses;
        int result;
    } cases[] = {
        {"false", "", 1},
        {"true", "", 0},
        {"false", "<responses><response student='s1' question='page1.svg' value='2'/></responses>", 0},
        // "True" is not "true".
        {"True", "", 1},
    };
    for (const auto& c : cases) {
        CAtlArray<RESPONSE> responses;
        CAtlArray<CStudentInfo> students;
        CAtlStringA state;
        EXPECT_EQ(CTallixUtils::ParseVoteResults(false, Vote(c.submitted, c.responses), responses, students, false,
                                                 state),
                  c.result)
            << c.submitted << c.responses;
        EXPECT_EQ(std::string(state.GetString()), "open");
    }
}

TEST(TallixVoteResults, UnparsableTextAppendsNothing)
{
    CAtlArray<RESPONSE> responses;
    CAtlArray<CStudentInfo> students;
    CAtlStringA state("old");
    // The expected code is E_INVALIDARG, written as a number and cast because the result is a
    // signed int. The state starts as "old" to show that a failed parse clears it rather than
    // leaving the earlier value.
    EXPECT_EQ(CTallixUtils::ParseVoteResults(false, "<vote><devices>", responses, students, false, state),
              static_cast<int>(0x80070057));
    EXPECT_TRUE(state.IsEmpty());
    EXPECT_EQ(responses.GetCount(), 0u);
    EXPECT_EQ(students.GetCount(), 0u);
}

TEST(TallixVoteResults, StudentsAreFoundByIdOrNumberAndAddedOnce)
{
    CAtlArray<RESPONSE> responses;
    CAtlArray<CStudentInfo> students;
    // s1 answers as device and response; s3 has neither name nor number.
    const CAtlStringA text = Vote("false", "<responses><response student='s1' question='page1.svg' value='1 3'/>"
                                           "<response student='s3' question='page1.svg' value='2'/></responses>");
    EXPECT_EQ(CTallixUtils::ParseVoteResults(false, text, responses, students, false), 0);
    // The two devices give the two students. s3 has answered, but with no device, name or number
    // it is not added to the list, even though its response is kept.
    ASSERT_EQ(students.GetCount(), 2u);
    EXPECT_EQ(Narrow(students[0].id), "s1");
    EXPECT_EQ(Narrow(students[0].team), "red");
    // The student element with number 12 carries no id, so the id s12 must come from the device
    // and the name Bo from the element matched by its number.
    EXPECT_EQ(Narrow(students[1].id), "s12");
    EXPECT_EQ(Narrow(students[1].name), "Bo");
    ASSERT_EQ(responses.GetCount(), 2u);
    EXPECT_EQ(Narrow(responses[0].name), "Ann");
    EXPECT_EQ(Narrow(responses[0].number), "1");
    EXPECT_EQ(Narrow(responses[0].value), "1 3");
    // Recorded all the same, without number and name.
    EXPECT_EQ(Narrow(responses[1].student), "s3");
    EXPECT_TRUE(responses[1].name.IsEmpty());
    EXPECT_TRUE(responses[1].number.IsEmpty());
}

TEST(TallixVoteResults, AnonymousVotesHideNamesAndCanRequireANumber)
{
    const char* responsesText = "<responses><response student='s3' question='page1.svg' value='2'/></responses>";
    // The arrays are made anew in each round, since parsing adds to what they already hold and the
    // counts of the first round would otherwise spill into the second.
    for (bool requireNumber : {false, true}) {
        CAtlArray<RESPONSE> responses;
        CAtlArray<CStudentInfo> students;
        CTallixUtils::ParseVoteResults(true, Vote("false", responsesText), responses, students, requireNumber);
        // s3 has no number: added only when none is required.
        EXPECT_EQ(students.GetCount(), requireNumber ? 2u : 3u) << requireNumber;
        for (size_t i = 0; i < students.GetCount(); ++i) {
            EXPECT_EQ(Narrow(students[i].name), "anonymous");
            EXPECT_EQ(Narrow(students[i].number), "anonymous");
        }
        ASSERT_EQ(responses.GetCount(), 1u);
        EXPECT_EQ(Narrow(responses[0].name), "anonymous");
    }
}

TEST(TallixVoteResults, MissingAndWaitingListsNameWhoHasNotAnsweredOrSubmitted)
{
    CAtlArray<CStudentInfo> students;
    // Ann has submitted but not answered, Bo has done neither, and Cy has answered. Missing looks
    // only at answers and so names Ann and Bo. Waiting also drops those who have submitted, which
    // leaves Bo.
    students.Add(CStudentInfo(L"a", L"1", L"Ann", L"", L"true"));
    students.Add(CStudentInfo(L"b", L"2", L"Bo's", L"", L""));
    students.Add(CStudentInfo(L"c", L"3", L"Cy", L"", L""));
    CAtlArray<RESPONSE> responses;
    // The question's case does not matter to the list; an empty answer is none.
    responses.Add(Response(L"c", L"1", PAGE_ID(L"PAGE1.SVG")));
    responses.Add(Response(L"b", L""));
    CAtlArray<CStudentInfo> missing;
    // The call gives back its finding twice, as XML text and in the missing array. The array is
    // the input of the waiting list below, so this call has to come first.
    const CAtlString list = CTallixUtils::MakeMissingList(kPage, responses, students, false, missing);
    EXPECT_EQ(Narrow(list), "<missing><student id=\"a\" number=\"1\" plaintext=\"Ann\"/>"
                            "<student id=\"b\" number=\"2\" plaintext=\"Bo&apos;s\"/></missing>");
    ASSERT_EQ(missing.GetCount(), 2u);
    EXPECT_EQ(Narrow(CTallixUtils::MakeWaitingOnList(kPage, missing, students)),
              "<waitingOn><student id=\"b\" number=\"2\" plaintext=\"Bo&apos;s\"/></waitingOn>");
}

TEST(TallixVoteResults, SelectionAnswersAreNormalisedOnlyForSelectionPages)
{
    CAtlArray<PAGE_ID> pages;
    pages.Add(kPage);
    pages.Add(PAGE_ID(L"page2.svg"));
    // Pages and attributes run in parallel: the entry at one index describes the page at the same
    // index. Here page1 is a selection and page2 a choice, and the order in which they are added
    // must match.
    CAtlArray<boost::shared_ptr<CQuestionAttributes>> attributes;
    attributes.Add(boost::shared_ptr<CQuestionAttributes>(new CQuestionAttributes(Question("selection"))));
    attributes.Add(boost::shared_ptr<CQuestionAttributes>(new CQuestionAttributes(Question("choice"))));
    CAtlArray<RESPONSE> responses;
    responses.Add(Response(L"a", L"3 1 3"));
    responses.Add(Response(L"b", L"3 1", PAGE_ID(L"page2.svg")));
    CTallixUtils::NormalizeResults(pages, attributes, responses);
    // For a selection the order of picking and repeated picks carry no meaning, so "3 1 3" becomes
    // "1 3" and falls in one bin with other students' "1 3". The choice answer keeps its order.
    EXPECT_EQ(Narrow(responses[0].value), "1 3");
    EXPECT_EQ(Narrow(responses[1].value), "3 1");
}

// --- Answer bins -----------------------------------------------------------------

TEST(TallixAnswerBins, ChoiceBinsCountEveryChoiceAnAnswerNames)
{
    // Choice 1 is named once on this page, choice 2 never and choice 3 twice, as "1 3" counts in
    // two bins. The sizes are thus 1, 0 and 2, and the empty answer adds to none of them.
    CAtlArray<RESPONSE> responses = Responses({L"1 3", L"3", L""});
    responses.Add(Response(L"x", L"1", PAGE_ID(L"PAGE1.svg")));
    const std::vector<Bin> bins =
        Parsed(CTallixUtils::MakeResponseHistogram(kPage, 3, Question("choice", L"", "upper-alpha"), responses));
    // The count of 3 passed in decides the number of bins, so choice 2 has its bin though nobody
    // picked it.
    ASSERT_EQ(bins.size(), 3u);
    EXPECT_EQ(Labels(bins), std::vector<std::string>({"A", "B", "C"}));
    EXPECT_EQ(bins[0].rawLabel, "1");
    // The page differing in case is someone else's question.
    EXPECT_EQ(bins[0].fullAnswers, std::vector<std::string>({"A"}));
    EXPECT_TRUE(bins[1].fullAnswers.empty());
    EXPECT_EQ(bins[2].fullAnswers.size(), 2u);

    // A choice of -1 asks for the bin of those who gave no answer. Only the third response is
    // empty, so the bin holds one entry.
    const std::vector<Bin> unanswered = Parsed(MakeBin(kPage, Question("choice"), -1, responses));
    ASSERT_EQ(unanswered.size(), 1u);
    EXPECT_EQ(unanswered[0].label, "");
    EXPECT_EQ(unanswered[0].rawLabel, "");
    EXPECT_EQ(unanswered[0].fullAnswers, std::vector<std::string>({""}));
}

TEST(TallixAnswerBins, ManyShortAnswersLeaveElevenBinsWithTheSmallestInOther)
{
    std::vector<const wchar_t*> values;
    // Twelve different answers, one more than the eleven bins allowed. Ten keep a bin of their own
    // and the other two, each given once, are merged, so "other" holds 2. Which of the five single
    // answers are merged is left open.
    const std::vector<std::pair<const wchar_t*, int>> counts = {
        {L"a", 5}, {L"b", 4}, {L"c", 3}, {L"d", 3}, {L"e", 2}, {L"f", 2},
        {L"g", 2}, {L"h", 1}, {L"i", 1}, {L"j", 1}, {L"k", 1}, {L"l", 1}};
    for (const auto& entry : counts)
        for (int i = 0; i < entry.second; ++i)
            values.push_back(entry.first);
    const std::vector<Bin> bins =
        Parsed(CTallixUtils::MakeResponseHistogram(kPage, 0, Question("short-answer"), Responses(values)));
    ASSERT_EQ(bins.size(), 11u);
    std::map<std::string, size_t> sizes;
    for (const Bin& bin : bins)
        sizes[bin.label] = bin.fullAnswers.size();
    EXPECT_EQ(sizes["other"], 2u);
    EXPECT_EQ(sizes["a"], 5u);
    size_t total = 0;
    for (const auto& entry : sizes)
        total += entry.second;
    // Merging must not lose or double an answer: the bins together still hold all 26 values.
    EXPECT_EQ(total, values.size());
}

TEST(TallixAnswerBins, ShortAnswerCorrectLinesComeFirstEvenUnanswered)
{
    // The three cases are correct lines with and without answers, a trailing newline, which yields
    // an empty line with a bin of its own, and no correct answer at all. In the last, "Cat", "cat"
    // and " cat" stay three bins, so neither case nor a leading blank is evened out.
    const struct {
        const wchar_t* correct;
        std::vector<const wchar_t*> answers;
        std::vector<std::string> firstLabels;
        size_t binCount;
    } cases[] = {
        {L"cat\ndog", {L"fish", L"dog"}, {"cat", "dog"}, 3},
        {L"cat\n", {}, {"", "cat"}, 2},
        {L"", {L"Cat", L"cat", L" cat"}, {}, 3},
    };
    for (const auto& c : cases) {
        const std::vector<Bin> bins = Parsed(
            CTallixUtils::MakeResponseHistogram(kPage, 0, Question("short-answer", c.correct), Responses(c.answers)));
        ASSERT_EQ(bins.size(), c.binCount) << Narrow(c.correct);
        std::vector<std::string> first = Labels(bins);
        // The bin count was asserted above, so this only ever shortens the list. Sorting follows
        // because the correct lines must lead, but their order among themselves is not fixed.
        first.resize(c.firstLabels.size());
        std::sort(first.begin(), first.end());
        EXPECT_EQ(first, c.firstLabels) << Narrow(c.correct);
    }
}

TEST(TallixAnswerBins, AnAnswerOfOtherSharesTheOtherBinAndItsTranslatedLabel)
{
    // One "other" and eleven pairs make 23 values. Ten pairs keep their own bins, and the eleventh
    // is merged into the bin that the student's "other" already uses: eleven bins, with 1 + 2 = 3
    // answers in the shared one.
    std::vector<const wchar_t*> values = {L"other"};
    const wchar_t* many[] = {L"a", L"b", L"c", L"d", L"e", L"f", L"g", L"h", L"i", L"j", L"k"};
    for (const wchar_t* value : many) {
        values.push_back(value);
        values.push_back(value);
    }
    // The translations are global and outlive this test, so the current word is copied before it
    // is replaced.
    const CAtlString other = g_csOtherString;
    CTallixUtils__SetTranslations(L"anonyme", L"autre", L"Série %i");
    const std::vector<Bin> bins =
        Parsed(CTallixUtils::MakeResponseHistogram(kPage, 0, Question("short-answer"), Responses(values)));
    // Put back before the first check of this test. Were a fatal assertion to return earlier,
    // later tests would meet "autre" where they look for "other".
    CTallixUtils__SetTranslations(L"anonymous", other, L"Question set %i");
    EXPECT_EQ(bins.size(), 11u);
    size_t inOther = 0;
    for (const Bin& bin : bins) {
        EXPECT_NE(bin.label, "other");
        if (bin.rawLabel == "other") {
            EXPECT_EQ(bin.label, "autre");
            inOther = bin.fullAnswers.size();
        }
    }
    // The student's own "other" and one merged pair.
    EXPECT_EQ(inOther, 3u);
}

TEST(TallixAnswerBins, NumericBinsSortByIntegerValueAndKeepExactText)
{
    // A selection is ordered by its leading number and not by its letters: "1 3", "2 12" and "4"
    // sort as 1, 2 and 4 and then show as A,C, B,12 and D. The decimal case shows that a correct
    // answer gets its bin even when nobody answered.
    const struct {
        const char* format;
        const wchar_t* correct;
        std::vector<const wchar_t*> answers;
        std::vector<std::string> labels;
    } cases[] = {
        {"numeric", L"", {L"10", L"9", L"abc"}, {"abc", "9", "10"}},
        // Octal: 010 is 8.
        {"numeric", L"", {L"010", L"9", L"7"}, {"7", "010", "9"}},
        {"decimal", L"3", {}, {"3"}},
        {"selection", L"", {L"4", L"1 3", L"2 12"}, {"A,C", "B,12", "D"}},
    };
    for (const auto& c : cases) {
        const std::vector<Bin> bins = Parsed(
            CTallixUtils::MakeResponseHistogram(kPage, 0, Question(c.format, c.correct), Responses(c.answers)));
        EXPECT_EQ(Labels(bins), c.labels) << c.format;
    }
    // 3 and 3.0 are two answers; their order is the integer value's, equal.
    const std::vector<Bin> bins =
        Parsed(CTallixUtils::MakeResponseHistogram(kPage, 0, Question("fraction"), Responses({L"3", L"3.0", L"3"})));
    ASSERT_EQ(bins.size(), 2u);
    // One bin holds the two answers "3" and the other the single "3.0". Only the sum is checked,
    // because the two sort as equal and either may come first.
    EXPECT_EQ(bins[0].fullAnswers.size() + bins[1].fullAnswers.size(), 3u);
    // A selection answer is shown as letters; an unknown number stays.
    const std::vector<Bin> selection =
        Parsed(CTallixUtils::MakeResponseHistogram(kPage, 0, Question("selection"), Responses({L"11"})));
    ASSERT_EQ(selection.size(), 1u);
    EXPECT_EQ(selection[0].fullAnswers, std::vector<std::string>({"11"}));
}

TEST(TallixAnswerBins, AnswersCannotBreakOrForgeBins)
{
    // Quotes of both kinds and markup in the students' own answers.
    const wchar_t* hostile = L"it's'><bin label='forged' rawlabel='x'>\"&<";
    // Both ways of building bins are tried, the merged one of short answers and the sorted one of
    // numbers. Had the text not been escaped, its quote and bracket would end the attribute and
    // the tag, and a third bin would appear or the parse would fail.
    for (const char* format : {"short-answer", "numeric"}) {
        const std::vector<Bin> bins =
            Parsed(CTallixUtils::MakeResponseHistogram(kPage, 0, Question(format), Responses({hostile, L"2"})));
        ASSERT_EQ(bins.size(), 2u) << format;
        // The flag is needed because the checks in the loop run only for a bin with the right raw
        // label. Without it, the test would pass when no bin carried the text back unchanged.
        bool found = false;
        for (const Bin& bin : bins) {
            if (bin.rawLabel == Narrow(hostile)) {
                found = true;
                EXPECT_EQ(bin.label, Narrow(hostile));
                EXPECT_EQ(bin.fullAnswers, std::vector<std::string>({Narrow(hostile)}));
            }
        }
        EXPECT_TRUE(found) << format;
    }
}

TEST(TallixAnswerBins, NumbersBecomeLettersWithoutARangeCheck)
{
    // Each number is added to the letter before A with no upper limit, so 27 gives the character
    // after Z, "[". A blank at the start still yields a comma, while two blanks in a row yield
    // just one.
    const struct {
        const char16_t* numbers;
        const char16_t* letters;
    } cases[] = {
        {u"1 3", u"A,C"},
        {u" 1", u",A"},
        {u"27", u"["},
        {u"", u""},
        {u"1  2", u"A,B"},
    };
    for (const auto& c : cases) {
        // The buffer starts with text in it to show that the call replaces the contents and does
        // not append, even when the input is empty.
        Tallix::StringBuffer letters(Tallix::U16(u"old"));
        ConvertNumericToAlpha(Tallix::StringBuffer(Tallix::U16(c.numbers)), letters);
        EXPECT_TRUE(letters == Tallix::StringBuffer(Tallix::U16(c.letters)))
            << Narrow(Tallix::StringBuffer(Tallix::U16(c.numbers)).CreateCAtlString()) << " -> "
            << Narrow(letters.CreateCAtlString());
    }
}
