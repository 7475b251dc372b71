/*
 * Checks AddQuestion, which merges the responses of one question's XML into a list of student
 * rows, and CNotePageModel::sortResults, which orders answer bins. The first two tests pass one
 * list through several calls, so later expectations build on rows made earlier.
 */
#include <gtest/gtest.h>

#include <tinyxml.h>

#include "NotePageModel.h"
#include "StudentRecord.h"

namespace {

typedef CAtlArray<boost::shared_ptr<tagSTUDENT>> Students;

TEST(ResultsTable, ResponsesWithoutIdsGetRowsOfTheirOwnAndNumbersShareARow)
{
    Students students;
    // The last two arguments are the question's index and the number of answers a row holds, so 0
    // and 2 give rows with two places, the first filled. The response numbered 99 is not in a bin
    // and gets no row.
    AddQuestion(L"", students,
                L"<results><bin><response plaintext='Ann' rawanswer='1'/><response rawanswer='2'/></bin>"
                L"<bin><response number='12' team='red' plaintext='Bo' rawanswer='3' fullanswer='C'/></bin>"
                L"<other><response number='99'/></other></results>",
                0, 2);
    ASSERT_EQ(students.GetCount(), 3u);
    EXPECT_NE(students[0]->id, students[1]->id);
    EXPECT_EQ(students[0]->id.Left(2), CAtlString(L"s_"));
    EXPECT_EQ(students[0]->name, CAtlString(L"Ann"));
    EXPECT_EQ(students[2]->id, CAtlString(L"s12"));
    EXPECT_EQ(students[2]->team, CAtlString(L"red"));
    ASSERT_EQ(students[2]->rawAnswers.GetCount(), 2u);
    EXPECT_EQ(students[2]->fullAnswers[0], CAtlString(L"C"));

    // Number 12 stands for the id s12, so this finds the existing row, fills its second place and
    // leaves the 3 in the first.
    AddQuestion(L"", students, L"<r><bin><response number='12' rawanswer='4'/></bin></r>", 1, 2);
    ASSERT_EQ(students.GetCount(), 3u);
    EXPECT_EQ(students[2]->rawAnswers[0], CAtlString(L"3"));
    EXPECT_EQ(students[2]->rawAnswers[1], CAtlString(L"4"));
}

TEST(ResultsTable, AStudentFilterIgnoresCaseAndBadInputAddsNothing)
{
    Students students;
    AddQuestion(L"S7", students, L"<r><bin><response id='s7' rawanswer='1'/><response id='s8'/></bin></r>", 0, 1);
    ASSERT_EQ(students.GetCount(), 1u);
    EXPECT_EQ(students[0]->id, CAtlString(L"s7"));

    // The unclosed XML must leave the existing row alone.
    AddQuestion(L"", students, L"<r><bin>", 0, 1);
    EXPECT_EQ(students.GetCount(), 1u);

    // An index past the row's answers is dropped rather than written.
    AddQuestion(L"", students, L"<r><bin><response id='s7' rawanswer='x'/><response id='s9'/></bin></r>", 5, 1);
    ASSERT_EQ(students.GetCount(), 2u);
    EXPECT_EQ(students[0]->rawAnswers.GetCount(), 1u);
    EXPECT_EQ(students[0]->rawAnswers[0], CAtlString(L"1"));
    // The new student s9 still gets a row, with its one place.
    EXPECT_EQ(students[1]->rawAnswers.GetCount(), 1u);
}

TEST(ResultsTable, BinsSortByLabelOrByCountThenLabel)
{
    const struct {
        CNotePageModel::SortMethod method;
        const wchar_t* expected;
    } cases[] = {{CNotePageModel::SortByCount, L"CAB"}, {CNotePageModel::SortByLabel, L"ABC"}};
    for (const auto& c : cases) {
        CAtlArray<CNotePageModel::ResponseStats> stats;
        // A and B tie at 3, so sorting by count puts C first and lets the labels decide the rest:
        // CAB.
        const std::pair<const wchar_t*, uint32_t> bins[] = {{L"B", 3}, {L"A", 3}, {L"C", 5}};
        for (const auto& bin : bins) {
            CNotePageModel::ResponseStats s;
            s.label = bin.first;
            s.count = bin.second;
            stats.Add(s);
        }
        CNotePageModel::sortResults(stats, c.method);
        CAtlString order;
        for (size_t i = 0; i < stats.GetCount(); ++i)
            order += stats[i].label;
        EXPECT_EQ(order, CAtlString(c.expected));
    }
    // An empty list must be accepted; returning at all is the check.
    CAtlArray<CNotePageModel::ResponseStats> none;
    CNotePageModel::sortResults(none, CNotePageModel::SortByCount);
}

} // namespace
