/*
 * Checks how a page finds its results: it looks for its own URN in the gradebook XML, picks an
 * assessment that lists it, and asks the document for that assessment's students and questions.
 * The stub document serves canned rows and records which assessment was asked for, so a test can
 * see the choice as well as the outcome. The question's position within the assessment then
 * selects the answer to judge. The URN is read from the live page, so gradebooks are built only
 * after the fixture exists.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DocumentTestSupport.h"
#include "IFoliosetAssessmentXml.h"
#include "NotePageModel.h"
#include "QuestionAttributes.h"
#include "StudentRecord.h"
#include "globals.h"
#include "stringbuffer.h"
#include "xmlschema.h"

namespace {

class CGradebook : public IFoliosetAssessmentXml
{
public:
    boost::shared_ptr<Tallix::XmlDocument> getMultiAssessmentXmlDoc() override { return gradebook; }
    // Hands out the live map, so a submission that a test stores later is seen by the page's next
    // call.
    SubmissionsMap* GetSubmissionsMap() override { return &submissions; }
    // Only records the path and reports success; nothing reaches the disk.
    HRESULT serializeXmlToFile(const CAtlString& path) override
    {
        written.push_back(path.GetString());
        return S_OK;
    }
    std::vector<std::wstring> written;
    // Null until a test assigns a document.
    boost::shared_ptr<Tallix::XmlDocument> gradebook;
    SubmissionsMap submissions;
};

// A document whose assessment XML and prepared results are given.
class CResultsDocument : public CTestDocument
{
public:
    boost::shared_ptr<IFoliosetAssessmentXml> GetXml() override { return xml; }
    void GetPrepopulatedResults(const CAtlString& assessment, CAtlArray<boost::shared_ptr<tagSTUDENT>>& students,
                                CAtlArray<boost::shared_ptr<CQuestionAttributes>>& questions) override
    {
        // Narrowed to std::string so that the record compares directly with the plain literals in
        // the tests.
        asked.push_back(std::string(CAtlStringA(assessment.GetString()).GetString()));
        // Indexing the map creates an empty entry for an unknown assessment, so such a request
        // adds nothing instead of failing. Rows are appended to whatever the caller's array
        // already holds.
        for (const auto& row : rows[assessment.GetString()])
            students.Add(row);
        for (const auto& question : prepared[assessment.GetString()])
            questions.Add(question);
    }
    boost::shared_ptr<CGradebook> xml{new CGradebook()};
    std::map<std::wstring, std::vector<boost::shared_ptr<tagSTUDENT>>> rows;
    std::map<std::wstring, std::vector<boost::shared_ptr<CQuestionAttributes>>> prepared;
    std::vector<std::string> asked;
};

boost::shared_ptr<Tallix::XmlDocument> Doc(const std::u16string& text)
{
    return Tallix::XmlSchema::NewDoc(Tallix::U16(text.c_str()));
}

// Goes through QString because wchar_t is 16 bits wide on some platforms and 32 on others, while
// the XML text is built as UTF-16.
std::u16string U(const CAtlString& text)
{
    return QString::fromWCharArray(text.GetString(), text.GetLength()).toStdU16String();
}

// The two answers belong to the first and second question. Raw and full answers are given the same
// values, so a test gets the same result whichever list is read.
boost::shared_ptr<tagSTUDENT> Row(const wchar_t* id, const wchar_t* first, const wchar_t* second)
{
    boost::shared_ptr<tagSTUDENT> row(new tagSTUDENT());
    row->id = id;
    row->rawAnswers.Add(first);
    row->rawAnswers.Add(second);
    row->fullAnswers.Add(first);
    row->fullAnswers.Add(second);
    return row;
}

boost::shared_ptr<CQuestionAttributes> Correct(const wchar_t* correct)
{
    boost::shared_ptr<CQuestionAttributes> question(new CQuestionAttributes());
    question->format = "choice";
    question->correct = correct;
    return question;
}

class QuestionResultsTest : public ::testing::Test
{
protected:
    QuestionResultsTest()
    {
        EnsureDocumentTestEnvironment();
        urn = U(page.GetPageUrn());
        // The student ids differ between the assessments, so an id found in the results also tells
        // which assessment they came from.
        document.rows[L"early"] = {Row(L"a", L"1", L"2"), Row(L"b", L"1", L"3")};
        document.rows[L"late"] = {Row(L"c", L"4", L"4")};
        document.prepared[L"early"] = {Correct(L"1"), Correct(L"2")};
        document.prepared[L"late"] = {Correct(L"4"), Correct(L"4")};
    }

    // Two assessments holding this page's question second; their start
    // texts as given ("" leaves the attribute out).
    void Gradebook(const std::u16string& firstStart, const std::u16string& secondStart)
    {
        // The ids are fixed while the dates vary: the first start text goes to "late" and the
        // second to "early", whatever order the dates have. The unrelated question in front puts
        // this page's question at index 1.
        auto assessment = [this](const char16_t* id, const std::u16string& start) {
            return u"<t:assessment xml:id='" + std::u16string(id) + u"'><t:submissions" +
                   (start.empty() ? u"" : u" t:started='" + start + u"'") +
                   u"/><t:questions><t:question t:resourceid='other'/><t:question t:resourceid='" + urn +
                   u"'/></t:questions></t:assessment>";
        };
        document.xml->gradebook = Doc(u"<t:gradebook xmlns:t='http://schemas.orvel.com/tallix/'>" +
                                      assessment(u"late", firstStart) + assessment(u"early", secondStart) +
                                      u"</t:gradebook>");
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(document.xml->gradebook);
    }

    // Declared first so that it is constructed before the document and page and destroyed after
    // them.
    Tallix::Globals globals;
    CResultsDocument document;
    CNotePageModel page{&document, L"page0.svg", L"Page 1"};
    std::u16string urn;
};

TEST_F(QuestionResultsTest, TheAssessmentStartedLatestGivesTheTableWhereverItStands)
{
    const struct {
        std::u16string first, second;
        const char* chosen;
    } cases[] = {
        {u"2020-01-01", u"2020-01-02", "early"}, // later start, later in the document
        {u"2020-01-03", u"2020-01-02", "late"},  // later start, earlier in the document
        {u"2020-01-03", u"", "late"},            // only the earlier one has a start
    };
    for (const auto& c : cases) {
        Gradebook(c.first, c.second);
        // The record grows with every request, so it is emptied before each case to let the
        // comparison prove exactly one request.
        document.asked.clear();
        CAtlArray<boost::shared_ptr<tagSTUDENT>> students;
        CAtlArray<boost::shared_ptr<CQuestionAttributes>> questions;
        // A starting value that is no valid position shows that the call really wrote the 1
        // expected below.
        int index = -7;
        page.AddPageToResultsTable(CAtlString(), students, questions, index);
        EXPECT_EQ(document.asked, (std::vector<std::string>{c.chosen})) << c.chosen;
        EXPECT_EQ(index, 1);
        EXPECT_EQ(questions.GetCount(), 2u);
    }
    // One student only, by exact id.
    CAtlArray<boost::shared_ptr<tagSTUDENT>> one;
    CAtlArray<boost::shared_ptr<CQuestionAttributes>> questions;
    int index = -1;
    // Still uses the gradebook of the last case, which selects "late", the only assessment with a
    // student "c". Reordering the cases can break this part.
    page.AddPageToResultsTable(L"c", one, questions, index);
    ASSERT_EQ(one.GetCount(), 1u);
    EXPECT_EQ(one[0]->id, CAtlString(L"c"));
}

TEST_F(QuestionResultsTest, WrongAnswersAreTheFirstStudentsAnswersThatDifferFromTheCorrectOne)
{
    Gradebook(u"2020-01-01", u"2020-01-02"); // "early": question 2 is correct with "2"
    // The page's question has index 1, so the second answers count: "a" gave 2, which is correct,
    // and "b" gave 3, which is wrong.
    EXPECT_FALSE(page.IsWrongAnswer(L"a"));
    EXPECT_TRUE(page.IsWrongAnswer(L"b"));
    // The page's question lies beyond the prepared questions: no wrong answer.
    document.prepared[L"early"] = {Correct(L"1")};
    EXPECT_FALSE(page.IsWrongAnswer(L"b"));
    // No assessment holds the page: no questions at all, which counts as wrong.
    document.xml->gradebook = Doc(u"<t:gradebook xmlns:t='http://schemas.orvel.com/tallix/'/>");
    EXPECT_TRUE(page.IsWrongAnswer(L"b"));
}

TEST_F(QuestionResultsTest, ResultsExistOnlyWithASubmission)
{
    Gradebook(u"2020-01-01", u"2020-01-02");
    EXPECT_FALSE(page.HasResults());
    // Ties the page to "early"; the submissions are then found under "submissions." followed by
    // that id. A gradebook entry alone was not enough above.
    document.updateMapAssessmentId(Tallix::StringBuffer(page.getPageGuid()), Tallix::U16(u"early"));
    document.xml->submissions[L"submissions.early"] = Doc(u"<submissions/>");
    // A submissions document whose root has no child element counts as no results.
    EXPECT_FALSE(page.HasResults());
    // No graphics context is passed, so these checks rest on the returned number alone: zero
    // without results, above zero once a submission exists.
    EXPECT_EQ(page.DrawQuestionMetadata(L"a", boost::shared_ptr<SDGraphicsContext>(), 0, 0, 300, 72, false), 0.0f);
    document.xml->submissions[L"submissions.early"] = Doc(u"<submissions><s/></submissions>");
    EXPECT_TRUE(page.HasResults());
    EXPECT_GT(page.DrawQuestionMetadata(L"a", boost::shared_ptr<SDGraphicsContext>(), 0, 0, 300, 72, false), 0.0f);
    // The submission is still in place here, so the zero below comes from the page kind and not
    // from missing results.
    page.GetTallixPageAttr()->m_nKind = CTallixPageAttr::QuizCoverPage;
    EXPECT_EQ(page.DrawPageAsStudyGuideText(boost::shared_ptr<SDGraphicsContext>(), 0, 0, 300, 72, L"a"), 0.0f);
}

TEST_F(QuestionResultsTest, TheQuestionsObjectIdentifiersComeAfterTheSecondColon)
{
    // Of the four choices two give an identifier. "bad" has no colons and the third choice has no
    // resource id, so both are skipped without leaving an empty entry. Only the first two colons
    // separate, which is why "urn:page:obj:2" yields "obj:2". The assessment has neither an id nor
    // submissions, so this lookup depends on neither.
    document.xml->gradebook = Doc(u"<t:gradebook xmlns:t='http://schemas.orvel.com/tallix/'><t:assessment>"
                                  u"<t:questions><t:question t:resourceid='" + urn +
                                  u"'><t:choice t:resourceid='urn:page:obj-1'/><t:choice t:resourceid='bad'/>"
                                  u"<t:choice/><t:choice t:resourceid='urn:page:obj:2'/></t:question>"
                                  u"</t:questions></t:assessment></t:gradebook>");
    CAtlArray<CAtlString> ids;
    page.GetQuestionAnnotaionGUIDs(ids);
    ASSERT_EQ(ids.GetCount(), 2u);
    EXPECT_EQ(ids[0], CAtlString(L"obj-1"));
    EXPECT_EQ(ids[1], CAtlString(L"obj:2"));
}

} // namespace
