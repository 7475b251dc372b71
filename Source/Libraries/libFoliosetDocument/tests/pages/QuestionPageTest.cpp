/*
 * Checks how a page gathers its question, choices and short-answer boxes, how it keeps the left
 * ordering list, and how label strings are split and matched. The page tests put stub objects on a
 * real page model through the fixture's helper, which registers each object first and then lays it
 * on top of the foreground. Placement order is therefore part of the test data, and later checks
 * refer to objects by the ids collected on the way. The label tests at the end call free functions
 * and need no page.
 */
#include <gtest/gtest.h>

#include "AnnotationArray.h"
#include "DocumentTestSupport.h"
#include "NotePageModel.h"

namespace {

// A page object that answers the description, column and support reads.
class CQuestionPart : public CPageObject
{
public:
    CQuestionPart(ANNOTATION_TYPE type, const char* description, LONG column = 0)
        : CPageObject(type), m_description(description), m_column(column)
    {
    }
    // A read succeeds only when both the property's class and its id match. Everything else ends
    // in E_FAIL without asking the base class, so the page sees such a property as unreadable.
    HRESULT GetProperty(CAnnProp* property) override
    {
        if (CStringAProp* text = PropAs<CStringAProp>(property)) {
            if (property->GetPropertyID() == 76) {
                text->SetValue(m_description);
                return S_OK;
            }
        }
        if (CPositionProp* column = PropAs<CPositionProp>(property)) {
            if (property->GetPropertyID() == 99) {
                column->SetValue(m_column);
                return S_OK;
            }
        }
        if (CBoolProp* supported = PropAs<CBoolProp>(property)) {
            // While the flag is off this read fails instead of answering true. The tests rely on
            // the page treating that failure as supported.
            if (property->GetPropertyID() == 150 && unsupported) {
                supported->SetValue(false);
                return S_OK;
            }
        }
        return E_FAIL;
    }
    bool unsupported = false;

private:
    CAtlStringA m_description;
    LONG m_column;
};

class QuestionPageTest : public ::testing::Test
{
protected:
    QuestionPageTest() { EnsureDocumentTestEnvironment(); }

    CComPtr<CQuestionPart> Place(ANNOTATION_TYPE type, const char* description = "<q/>", LONG column = 0)
    {
        CComPtr<CQuestionPart> object;
        // Attach adopts the new object's reference without adding one; an assignment would add a
        // second that nobody releases.
        object.Attach(new CQuestionPart(type, description, column));
        const ANNOTATION_ID id = page.AddToMasterList(object.p, true);
        // EXPECT is used because ASSERT macros return without a value, which does not compile in a
        // function that returns a pointer.
        EXPECT_EQ(page.AddToForeground(id, CNotePageModel::kOnTop), S_OK);
        ids.push_back(id);
        return object;
    }

    CTestDocument document;
    // The page is built with the document's address, so the document must stay declared above it:
    // it is then constructed first and destroyed last.
    CNotePageModel page{&document, L"page0.svg", L"Page 1"};
    std::vector<ANNOTATION_ID> ids;
};

TEST_F(QuestionPageTest, ANewPageIsOrdinaryAndKindsAreReported)
{
    EXPECT_FALSE(page.HasQuestion());
    EXPECT_FALSE(page.HasQuestionCoverPage());
    page.GetTallixPageAttr()->m_nKind = CTallixPageAttr::QuestionPage;
    EXPECT_TRUE(page.HasQuestion());
    page.GetTallixPageAttr()->m_nKind = CTallixPageAttr::QuizCoverPage;
    EXPECT_TRUE(page.HasQuestionCoverPage());
    // The pointer starts out non-null so that the last check proves the failing call clears it.
    CComPtr<IAnnotation4Base> block = AsBase(MakeObject(ANNOTATION_TEXT).p);
    EXPECT_EQ(page.GetQuestionTitleBlock(block), E_FAIL);
    EXPECT_FALSE(block);
}

TEST_F(QuestionPageTest, ChoicesComeBackByLabelAndTheLaterQuestionWins)
{
    CComPtr<CQuestionPart> first = Place(ANNOTATION_QUESTION);
    // Labels are placed as 3, 1, 2, 2 and come back as 1, 2, 2, 3. The two equal labels keep their
    // placement order, even with a short-answer box between them.
    CComPtr<CQuestionPart> three = Place(ANNOTATION_CHOICE, "<c label=\"3\"/>");
    CComPtr<CQuestionPart> one = Place(ANNOTATION_CHOICE, "<c label=\"1\"/>");
    CComPtr<CQuestionPart> twoA = Place(ANNOTATION_CHOICE, "<c label=\"2\"/>");
    CComPtr<CQuestionPart> box = Place(ANNOTATION_SHORTANSWER);
    CComPtr<CQuestionPart> twoB = Place(ANNOTATION_CHOICE, "<c label=\"2\"/>");
    CComPtr<CQuestionPart> second = Place(ANNOTATION_QUESTION);
    Place(ANNOTATION_SHAPE);

    CComPtr<IAnnotation4Base> question;
    CAnnotationArray choices;
    CAnnotationArray boxes;
    // The array already holds one entry, so a count of 2 with the box at index 1 shows that found
    // boxes are appended and earlier content is kept.
    boxes.Add(AsBase(MakeObject(ANNOTATION_TEXT).p));
    ASSERT_TRUE(page.GetQuestionParts(question, choices, boxes));
    EXPECT_EQ(question, AsBase(second.p));
    ASSERT_EQ(choices.GetCount(), 4u);
    EXPECT_EQ(choices[0], AsBase(one.p));
    EXPECT_EQ(choices[1], AsBase(twoA.p));
    EXPECT_EQ(choices[2], AsBase(twoB.p));
    EXPECT_EQ(choices[3], AsBase(three.p));
    ASSERT_EQ(boxes.GetCount(), 2u);
    EXPECT_EQ(boxes[1], AsBase(box.p));
    // With two questions on the page this call returns the first one placed, while
    // GetQuestionParts above returned the second.
    EXPECT_EQ(page.GetQuestionAnnotation(), AsBase(first.p));
    EXPECT_TRUE(page.IsQuestionSupported());
    first->unsupported = true;
    EXPECT_FALSE(page.IsQuestionSupported());
}

TEST_F(QuestionPageTest, APageWithoutQuestionHasNoPartsAndIsSupported)
{
    Place(ANNOTATION_CHOICE, "<c label=\"1\"/>");
    CComPtr<IAnnotation4Base> question;
    CAnnotationArray choices;
    EXPECT_FALSE(page.GetQuestionParts(question, choices));
    // The choice is collected although the call returns false, so a filled list does not mean that
    // a question was found.
    EXPECT_EQ(choices.GetCount(), 1u);
    EXPECT_TRUE(page.IsQuestionSupported());
    EXPECT_TRUE(page.GetQuestionDisplayName().IsEmpty());
    EXPECT_FALSE(page.IsSimpleTextQuestion());
}

TEST_F(QuestionPageTest, OnlyLeftColumnOrderingItemsJoinTheAnswerOrder)
{
    Place(ANNOTATION_ORDERING, "<o/>", 2);
    Place(ANNOTATION_ORDERING, "<o/>", 1);
    Place(ANNOTATION_ORDERING, "<o/>", 1);
    Place(ANNOTATION_SHAPE);
    // An item in column 2 is accepted with S_OK but not listed, so the return value alone does not
    // tell whether it joined.
    EXPECT_EQ(page.AddToLeftOrdering(ids[0], 0xFFFFFFFFu), S_OK);
    EXPECT_EQ(page.GetLeftOrdering().GetCount(), 0u);
    EXPECT_EQ(page.AddToLeftOrdering(ids[1], 0xFFFFFFFFu), S_OK);
    // Index 0 inserts in front: the list goes from ids[1] to ids[2], ids[1].
    EXPECT_EQ(page.AddToLeftOrdering(ids[2], 0), S_OK);
    ASSERT_EQ(page.GetLeftOrdering().GetCount(), 2u);
    EXPECT_EQ(page.GetLeftOrdering()[0], ids[2]);
    EXPECT_EQ(page.GetLeftOrdering()[1], ids[1]);
    // Unlike the column 2 item, an object that is no ordering item and an id the page does not
    // know are both errors.
    EXPECT_EQ(page.AddToLeftOrdering(ids[3], 0), E_FAIL);
    EXPECT_EQ(page.AddToLeftOrdering(9999, 0), E_FAIL);
}

// Copies the labels into standard types so that a whole list can be compared in one check.
std::vector<std::wstring> Labels(const CAtlString& text)
{
    CAtlArray<CAtlString> out;
    ExtractLabels(text, out);
    std::vector<std::wstring> labels;
    for (size_t i = 0; i < out.GetCount(); ++i)
        labels.push_back(out[i].GetString());
    return labels;
}

TEST(QuestionLabels, LabelsAreSplitAtEachSpace)
{
    // Each space ends a label: the double space yields an empty label between A and B, and the
    // trailing one yields an empty label at the end.
    EXPECT_EQ(Labels(L"A  B "), (std::vector<std::wstring>{L"A", L"", L"B", L""}));
    EXPECT_TRUE(Labels(L"").empty());
    EXPECT_EQ(Labels(L"1 2"), (std::vector<std::wstring>{L"1", L"2"}));
}

TEST(QuestionLabels, AnswersExistWhenEveryCorrectLabelIsAChoice)
{
    // The choices are 1 2 3. "1 4" fails because 4 is not among them, and an empty answer has no
    // label that could be missing. The numeric and fraction rows pass although 9 and x are no
    // choices, so labels are matched only for the choice format here.
    struct Case {
        const wchar_t* format;
        const wchar_t* correct;
        bool exists;
    } cases[] = {
        {L"choice", L"1 3", true}, {L"choice", L"1 4", false}, {L"choice", L"", true},
        {L"numeric", L"9", true},  {L"fraction", L"x", true},  {L"choice", L"a", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DoAnswersExist(c.format, c.correct, L"1 2 3"), c.exists) << c.correct;
}

TEST(QuestionLabels, TokensSkipRunsOfDelimitersAndNoTokenGivesOneEmpty)
{
    CAtlArray<CAtlString> out;
    tokenizeAtlString(L",,", L",", out);
    ASSERT_EQ(out.GetCount(), 1u);
    EXPECT_TRUE(out[0].IsEmpty());
    // Emptying the array keeps the first call's token out of the next count, whether or not the
    // function clears its output.
    out.RemoveAll();
    tokenizeAtlString(L"a,,b", L",", out);
    ASSERT_EQ(out.GetCount(), 2u);
    EXPECT_EQ(out[0], CAtlString(L"a"));
    EXPECT_EQ(out[1], CAtlString(L"b"));
}

} // namespace
