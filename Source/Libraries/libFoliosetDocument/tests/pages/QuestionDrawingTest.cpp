/*
 * Checks what a page makes of a question placed on it: its XML, its measured and painted text, the
 * result lines for students' answers, the table filled from a response panel, and the numbers and
 * icon on thumbnails. The fixture shares one page among its helpers, which place question objects
 * on it or build student rows by hand for MakeResultLines. Text results are turned into standard
 * strings so that failures print readably. Drawing tests paint on a white image, release the
 * context and then count or measure the pixels that changed.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QImage>

#include "DocumentTestSupport.h"
#include "NotePageModel.h"
#include "QuestionAttributes.h"
#include "QuestionTestObjects.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"
#include "SDSolidBrush.h"
#include "StudentRecord.h"
#include "UTFUtils.h"

namespace {

// Passes the length along instead of relying on a terminator, and returns UTF-8, so results
// compare with plain literals.
std::string S(const CAtlString& text)
{
    return QString::fromWCharArray(text.GetString(), text.GetLength()).toStdString();
}

std::vector<std::string> Lines(const CAtlArray<CAtlString>& lines)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < lines.GetCount(); ++i)
        out.push_back(S(lines[i]));
    return out;
}

class QuestionDrawingTest : public ::testing::Test
{
protected:
    QuestionDrawingTest() { EnsureDocumentTestEnvironment(); }

    // Takes over the raw pointer's first reference, registers the object with the page and puts it
    // on top of the foreground. Callers may drop the result, as the page keeps the object, or hold
    // it to go on changing it, as the panel test does.
    template <class T> CComPtr<T> Place(T* object)
    {
        CComPtr<T> held;
        held.Attach(object);
        const ANNOTATION_ID id = page.AddToMasterList(held.p, true);
        EXPECT_EQ(page.AddToForeground(id, CNotePageModel::kOnTop), S_OK);
        return held;
    }

    // Every choice gets the same L"A", so what tells them apart is the label in their description.
    // The ampersand in the question's text is there to be escaped in the XML.
    void PlaceQuestion(const char* description, std::vector<std::pair<const char*, const wchar_t*>> choices)
    {
        Place(new CQuestionObject(ANNOTATION_QUESTION, description, L"1", L"What & why?"));
        for (const auto& choice : choices)
            Place(new CQuestionObject(ANNOTATION_QUESTIONCHOICE, choice.first, L"A", choice.second));
    }

    // A row for a single question: each array gets exactly one entry, which is why ResultLines
    // asks for index 0. The further text can carry a verdict such as "wrong".
    static boost::shared_ptr<tagSTUDENT> Student(const wchar_t* id, const wchar_t* raw, const wchar_t* full,
                                                 const wchar_t* further = L"")
    {
        boost::shared_ptr<tagSTUDENT> row(new tagSTUDENT());
        row->id = id;
        row->rawAnswers.Add(raw);
        row->fullAnswers.Add(full);
        row->furtherTexts.Add(further);
        return row;
    }

    // Returns the correct-answer lines first and the students' answer lines second. The question
    // is passed in, so nothing needs to be placed on the page.
    std::pair<std::vector<std::string>, std::vector<std::string>>
    ResultLines(const CQuestionAttributes& question, const std::vector<boost::shared_ptr<tagSTUDENT>>& rows,
                bool classView)
    {
        CAtlArray<boost::shared_ptr<tagSTUDENT>> students;
        for (const auto& row : rows)
            students.Add(row);
        CAtlArray<CAtlString> correct, answers;
        page.MakeResultLines(students, question, 0, classView, correct, answers);
        return {Lines(correct), Lines(answers)};
    }

    CTestDocument document;
    CNotePageModel page{&document, L"page0.svg", L"Page 1"};
};

TEST_F(QuestionDrawingTest, TheQuestionXmlDescribesTheQuestionAndItsChoicesInLabelOrder)
{
    // The choice labelled 2 is placed first, so the XML below comes out right only if choices are
    // ordered by label and not by placement.
    PlaceQuestion("<q format='choice' labelstyle='upper' correct='2' mathgradingoption='m'/>",
                  {{"<c label='2'/>", L"Two"}, {"<c label='1'/>", L"One \"1\""}});
    CAtlStringA xml;
    ASSERT_EQ(page.GetQuestionXML(xml), S_OK);
    EXPECT_EQ(std::string(xml.GetString()),
              "<question id=\"page0.svg\" format=\"choice\" label=\"1\" labelstyle=\"upper\" choices=\"2\" "
              "plaintext=\"What &amp; why?\" correct=\"2\" mathgradingoption=\"m\">"
              "<choice label=\"1\" plaintext=\"One &quot;1&quot;\"/><choice label=\"2\" plaintext=\"Two\"/>"
              "</question>");
}

TEST_F(QuestionDrawingTest, InvalidQuestionsGiveNoXml)
{
    // A choice question with one choice is refused as E_UNEXPECTED, and one whose correct answers
    // name a choice 4 out of two as E_INVALIDARG. A numeric question needs no choices, so its 12
    // is not checked against any.
    const struct {
        const char* question;
        std::vector<std::pair<const char*, const wchar_t*>> choices;
        HRESULT result;
    } cases[] = {
        {"<q format='choice' correct='1'/>", {{"<c label='1'/>", L"One"}}, E_UNEXPECTED},
        {"<q format='choice' correct='1 4'/>", {{"<c label='1'/>", L"One"}, {"<c label='2'/>", L"Two"}},
         E_INVALIDARG},
        {"<q format='numeric' correct='12'/>", {}, S_OK},
    };
    for (const auto& c : cases) {
        // The page is shared by the cases, so the last case's question has to go before the next
        // is placed.
        page.EmptyModel();
        PlaceQuestion(c.question, c.choices);
        // Starts with known text to show that a failing call leaves the caller's string alone.
        CAtlStringA xml("unchanged");
        EXPECT_EQ(page.GetQuestionXML(xml), c.result) << c.question;
        // The valid case also shows that a label style the question does not give is left out, not
        // written as an empty attribute.
        if (c.result != S_OK)
            EXPECT_EQ(std::string(xml.GetString()), "unchanged");
        else
            EXPECT_EQ(std::string(xml.GetString()).find("labelstyle"), std::string::npos);
    }
}

TEST_F(QuestionDrawingTest, TheQuestionTextMeasuresTheSameWithOrWithoutAContext)
{
    PlaceQuestion("<q format='choice' correct='2'/>", {{"<c label='1'/>", L"One"}, {"<c label='2'/>", L"Two"}});
    // With an empty context the text is measured and nothing is painted. The height has to equal
    // that of a real drawing, or space reserved from it would not fit.
    const float measured = page.DrawPageAsQuestionText(boost::shared_ptr<SDGraphicsContext>(), 10, 10, 300, 72);
    EXPECT_GT(measured, 0.0f);
    QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    boost::shared_ptr<SDGraphicsContext> context(new SDGraphicsContext(&image));
    EXPECT_FLOAT_EQ(page.DrawQuestionTextInternal(context, 10, 10, 300, 72, "2", "1"), measured);
    // Releases the context so that its painting is finished before the pixels are read.
    context.reset();
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += image.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(inked, 0);
}

TEST_F(QuestionDrawingTest, OneStudentsResultLines)
{
    CQuestionAttributes question;
    question.format = "choice";
    question.correct = L"2";
    // Right: the correct-answer lines give way to "Correct!".
    EXPECT_EQ(ResultLines(question, {Student(L"a", L"2", L"B")}, false),
              (std::make_pair(std::vector<std::string>{"Correct!"}, std::vector<std::string>{"Your answer: B"})));
    // The results builder's verdict wins over the comparison; the correct
    // choice is shown by its label.
    EXPECT_EQ(ResultLines(question, {Student(L"a", L"2", L"B", L"wrong")}, false).first,
              (std::vector<std::string>{"Correct answer: B"}));
    // An empty raw answer counts as a skipped question, not as a wrong answer.
    EXPECT_EQ(ResultLines(question, {Student(L"a", L"", L"")}, false).second,
              (std::vector<std::string>{"You skipped this question"}));
    // Two students in a one-student view: no answer lines.
    EXPECT_TRUE(ResultLines(question, {Student(L"a", L"1", L"A"), Student(L"b", L"2", L"B")}, false).second.empty());

    CQuestionAttributes shortAnswer;
    shortAnswer.format = "short-answer";
    // Several accepted answers are parted by line breaks. They are listed under a heading of their
    // own and sorted, so cat comes before dog, and they show without any student rows.
    shortAnswer.correct = L"dog\ncat";
    EXPECT_EQ(ResultLines(shortAnswer, {}, false).first,
              (std::vector<std::string>{"Correct answer:", "cat", "dog"}));
}

TEST_F(QuestionDrawingTest, TheClassViewListsTheFirstTenBinsShorteningLongLabels)
{
    CQuestionAttributes numeric;
    numeric.format = "numeric";
    std::vector<boost::shared_ptr<tagSTUDENT>> rows;
    // Eleven bins: none is merged, and they come in numeric order.
    for (int i = 1; i <= 11; ++i) {
        const std::wstring answer = std::to_wstring(i);
        rows.push_back(Student(answer.c_str(), answer.c_str(), answer.c_str()));
    }
    // Ten of the eleven bins are listed, so 11 is dropped. Sorted as text, 10 would come second;
    // here it is last, after 9.
    const std::vector<std::string> lines = ResultLines(numeric, rows, true).second;
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines.front(), "1 = 1\n");
    EXPECT_EQ(lines.back(), "10 = 1\n");

    // Short answers sort by count after the first ten were shortened: a long
    // answer from the eleventh place keeps its whole label. The ten correct
    // answers are the first bins, so the other answer is the eleventh.
    CQuestionAttributes words;
    words.format = "short-answer";
    // At 25 letters this label is long enough to be shortened. The result expected below is its
    // first 19 letters, its last letter and three dots.
    words.correct = L"abcdefghijklmnopqrstuvwxy";
    rows.clear();
    rows.push_back(Student(L"s0", L"abcdefghijklmnopqrstuvwxy", L""));
    for (int i = 1; i <= 9; ++i) {
        const std::wstring answer = L"w" + std::to_wstring(i);
        // Adds w1 to w9 to the accepted answers, which makes ten bins with the long one, and gives
        // each a single student.
        words.correct += (L"\n" + answer).c_str();
        rows.push_back(Student(answer.c_str(), answer.c_str(), L""));
    }
    // Three students share this answer, so its count of 3 beats the ones and moves the eleventh
    // bin to the front.
    for (int i = 0; i < 3; ++i)
        rows.push_back(Student((L"t" + std::to_wstring(i)).c_str(), L"the eleventh long answer here", L""));
    const std::vector<std::string> sorted = ResultLines(words, rows, true).second;
    // Eleven bins were made and ten lines come back, so one of the bins with a single answer falls
    // off the end.
    ASSERT_EQ(sorted.size(), 10u);
    EXPECT_EQ(sorted[0], "the eleventh long answer here = 3\n");
    EXPECT_NE(std::find(sorted.begin(), sorted.end(), "abcdefghijklmnopqrsy... = 1\n"), sorted.end());
}

TEST_F(QuestionDrawingTest, ThePanelsResultsFillTheTablePageByPage)
{
    Place(new CQuestionObject(ANNOTATION_QUESTION, "<q format='choice' correct='1'/>", L"1", L"Q"));
    CComPtr<CResponsePanel> panel = Place(new CResponsePanel());
    // The first response carries an id and the second just a number, so the second student's id
    // has to be made from it: 7 becomes s7.
    panel->data = L"<r><bin label='1'><response id='a' rawanswer='1' fullanswer='A'/></bin>"
                  L"<bin label='2'><response number='7' rawanswer='2' fullanswer='B'/></bin></r>";
    CAtlArray<boost::shared_ptr<tagSTUDENT>> students;
    CAtlArray<boost::shared_ptr<CQuestionAttributes>> questions;
    // The 1 passed here is the index at which student a's raw answer is found below. The question
    // list, in contrast, gains a single entry at index 0.
    page.AddPageToResultsTable(CAtlString(), students, questions, 1, 2);
    ASSERT_EQ(students.GetCount(), 2u);
    EXPECT_EQ(S(students[1]->id), "s7");
    EXPECT_EQ(S(students[0]->rawAnswers[1]), "1");
    ASSERT_EQ(questions.GetCount(), 1u);
    EXPECT_EQ(S(questions[0]->correct), "1");
}

// Compares whole pixels, alpha included, so the image must have been filled with opaque white
// first. Both edges of the area are counted.
int InkedIn(const QImage& image, const QRect& area)
{
    int inked = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            inked += image.pixel(x, y) != qRgb(255, 255, 255);
    return inked;
}

TEST_F(QuestionDrawingTest, AQuestionThumbnailShowsItsNumberOnlyWhenGivenOneAndItsIconBottomRight)
{
    EXPECT_TRUE(page.SetPageHeight(600));
    page.SynchronizeThumbnailBitmap();
    boost::shared_ptr<SDBitmap> icon(new SDBitmap(10, 10));
    {
        // The inner block ends this context before the icon is used, so the red is fully painted
        // by then.
        boost::shared_ptr<SDGraphicsContext> paint(new SDGraphicsContext(boost::shared_ptr<SDImage>(icon)));
        SDSolidBrush red(Color(0xFFFF0000u));
        paint->FillRectangle(&red, 0, 0, 10, 10);
    }
    // Zero stands for no number: the box must then stay blank, while the icon shows in both cases.
    for (unsigned number : {0u, 7u}) {
        QImage image(120, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        boost::shared_ptr<SDGraphicsContext> context(new SDGraphicsContext(&image));
        const CRect r = page.Draw80x60ThumbnailQuestion(context, CRect(10, 10, 110, 80), Color(0xFF000000u), false,
                                                        99, number, icon);
        context.reset();
        EXPECT_EQ(r, CRect(17, 12, 95, 70));
        // Five pixels in from the bottom right corner, which is inside the 10 x 10 icon.
        EXPECT_EQ(image.pixel(r.right - 5, r.bottom - 5), qRgb(255, 0, 0)) << number;
        // The number box at the bottom left of the white thumbnail.
        const int ink = InkedIn(image, QRect(r.left + 3, r.bottom - 18, 20, 16));
        if (number == 0)
            EXPECT_EQ(ink, 0);
        else
            EXPECT_GT(ink, 0);
    }
}

} // namespace

namespace {

// Takes the darker half of the grey scale as ink, so the faint pixels of smoothed edges do not
// widen the digit.
bool Dark(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

// The white rows of the box above and below the dark ink of the label's
// last digit (the rightmost quarter of its ink, clear of a "Q"'s tail).
std::pair<int, int> MarginsAroundLastDigit(const QImage& image, const QRect& box)
{
    // Columns are scanned from left to right, so the first dark pixel sets the left edge and the
    // last one found sets the right.
    int left = -1;
    int right = -1;
    for (int x = box.left(); x <= box.right(); ++x)
        for (int y = box.top(); y <= box.bottom(); ++y)
            if (Dark(image, x, y)) {
                if (left < 0)
                    left = x;
                right = x;
            }
    // A box without ink gives -1 twice, which the caller's check for a margin of at least 0
    // reports as no number drawn.
    if (left < 0)
        return {-1, -1};
    // With ink from column 20 to 35, a quarter is 15 / 4 = 3, so columns 32 to 35 are searched.
    // Column 35 is known to hold a dark pixel, so both rows are sure to be set.
    int first = -1;
    int last = -1;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = right - (right - left) / 4; x <= right; ++x)
            if (Dark(image, x, y)) {
                if (first < 0)
                    first = y;
                last = y;
            }
    // Counts the rows outside the ink. In a box of rows 12 to 31 with ink from 17 to 26, that is 5
    // above and 5 below.
    return {first - box.top(), box.bottom() - last};
}

} // namespace

// The page number at the top of a thumbnail and a question's "Q" number at
// its bottom stand in the middle of their 20-unit boxes.
TEST_F(QuestionDrawingTest, ThumbnailNumbersStandInTheMiddleOfTheirBoxes)
{
    EXPECT_TRUE(page.SetPageHeight(600));
    page.SynchronizeThumbnailBitmap();
    for (const bool question : {false, true}) {
        SCOPED_TRACE(question ? "Q number" : "page number");
        QImage image(120, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        boost::shared_ptr<SDGraphicsContext> context(new SDGraphicsContext(&image));
        const CRect cell(10, 10, 110, 80);
        const CRect r = question ? page.Draw80x60ThumbnailQuestion(context, cell, Color(0xFF000000u), false, 0, 8,
                                                                   boost::shared_ptr<SDBitmap>())
                                 : page.Draw80x60Thumbnail(context, cell, 0ul, 0ul, false, CRect(), 8, false,
                                                           boost::shared_ptr<SDBitmap>());
        context.reset();
        // The page number's box hangs from the thumbnail's top edge and the question's stands on
        // its bottom edge, both 20 rows tall.
        const int top = question ? r.bottom - 20 : r.top;
        const std::pair<int, int> margins = MarginsAroundLastDigit(image, QRect(r.left + 3, top, 30, 20));
        ASSERT_GE(margins.first, 0) << "no number drawn";
        // Moving the digit by one row changes the difference by two, so the number may stand at
        // most one row off the middle.
        EXPECT_LE(std::abs(margins.first - margins.second), 2) << margins.first << " above, " << margins.second
                                                               << " below";
    }
}
