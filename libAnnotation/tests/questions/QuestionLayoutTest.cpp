/*
 * Checks the geometry of a question page and the operations on its objects: filtering and sorting
 * them, finding texts, switching choices between single and multiple selection, aligning to a
 * margin, and measuring or drawing at a new width. Two kinds of object feed the calls. Light parts
 * from NewPart stand for objects without children and record the properties put on them, while
 * TwoTexts builds real questions whose child 0 is the label and child 1 the text. Tests that need
 * positions, text or drawing use the real ones, and the light parts then serve as the case with no
 * children.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "AnnProp.h"
#include "QuestionTestSupport.h"
#include "QuestionUtilities.h"
#include "SDGraphicsContext.h"
#include "annotationquestion.h"

namespace {

const PROPERTYID kPlainText = 27;
const PROPERTYID kModel = 25;
// The ids expected in a part's record of property writes when its selection mode has to change.
const PROPERTYID kMakeMultipleSelection = 119;
const PROPERTYID kMakeSingleAnswer = 120;
// A boolean property: false makes a question read right to left, and so align to the right margin.
const PROPERTYID kDirection = 122;

// Builds a childless part whose label is in its XML, where the filters and lookups read it. The
// value is given as UTF-8 bytes.
CComPtr<IAnnotation4Base> Choice(ANNOTATION_TYPE type, int label, const char* value = "")
{
    CAtlStringA xml;
    xml.Format("<choicetext label='%i'/>", label);
    return NewPart(type, xml.GetString(), value);
}

// Keeps the array's order, so a comparison checks the sorting as well as the contents.
std::vector<int> LabelsOf(const CAnnotationArray& objects)
{
    std::vector<int> labels;
    for (size_t i = 0; i < objects.GetCount(); ++i)
        labels.push_back(CQuestionUtilities::GetRawChoiceLabel(objects[i]));
    return labels;
}

// Stores the types as plain ints, to be compared with a braced list in one go.
std::vector<int> TypesOf(const CAnnotationArray& objects)
{
    std::vector<int> types;
    for (size_t i = 0; i < objects.GetCount(); ++i)
        types.push_back(objects[i]->GetAnnotationType());
    return types;
}

// Counts the pixels that differ from opaque white. The image must be filled with white beforehand,
// since a transparent pixel would count as ink.
int Inked(const QImage& image)
{
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += image.pixel(x, y) != qRgb(255, 255, 255);
    return inked;
}

class QuestionLayoutTest : public QuestionTest
{
protected:
    // A question or choice of two texts.
    static CComPtr<IAnnotation4Base> TwoTexts(ANNOTATION_TYPE type, const wchar_t* number, const wchar_t* text,
                                              int labelWidth = 40)
    {
        // CreateNewChoice is called through the class pointer, while the smart pointer below keeps
        // the object alive and is what the caller gets.
        CoAnnotationQuestion* question = new CoAnnotationQuestion(type, nullptr);
        CComPtr<IAnnotation4Base> held = Hold(static_cast<IAnnotation4Base*>(question));
        // EXPECT rather than ASSERT, because ASSERT returns without a value and would not compile
        // in a function that returns one.
        EXPECT_EQ(question->CreateNewChoice(number, &CQuestionUtilities::fiChoice, labelWidth, text,
                                            &CQuestionUtilities::fiChoice, 600, ""),
                  S_OK);
        return held;
    }
};

} // namespace

TEST_F(QuestionLayoutTest, TheLayoutOfAQuestionPage)
{
    EXPECT_FLOAT_EQ(CQuestionUtilities::TOP_MARGIN, 30);
    EXPECT_FLOAT_EQ(CQuestionUtilities::LEFT_MARGIN, 30);
    EXPECT_FLOAT_EQ(CQuestionUtilities::CHOICE_INDENT, 26);
    EXPECT_FLOAT_EQ(CQuestionUtilities::QUESTION_TO_CHOICE_SPACING, 20);
    EXPECT_FLOAT_EQ(CQuestionUtilities::CHOICE_TO_CHOICE_SPACING, 2);
    EXPECT_FLOAT_EQ(CQuestionUtilities::QUESTION_WIDTH, 740);
    EXPECT_FLOAT_EQ(CQuestionUtilities::CHOICE_WIDTH, 644);
    EXPECT_FLOAT_EQ(CQuestionUtilities::DistanceBetweenLeftAndRight, 20);

    // Questions and the two short-answer boxes start at the left margin of 30. The other types
    // listed, plain text included, are indented by CHOICE_INDENT as well: 30 + 26 = 56.
    const struct {
        ANNOTATION_TYPE type;
        float margin;
    } cases[] = {
        {ANNOTATION_QUESTION, 30},       {ANNOTATION_SHORTANSWER_NUMERIC, 30}, {ANNOTATION_SHORTANSWER, 30},
        {ANNOTATION_MULTIPLECHOICE, 56}, {ANNOTATION_CHOICE, 56},              {ANNOTATION_JUNIORQUESTIONCHOICE, 56},
        {ANNOTATION_QUESTIONCHOICE, 56}, {ANNOTATION_TEXT, 56},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(CQuestionUtilities::GetQuestionAnnotationMargin(c.type), c.margin) << c.type;
}

TEST_F(QuestionLayoutTest, APagesObjectsFilterToAnswerBoxesOrToChoicesInLabelOrder)
{
    // The choices are added in the order 3, 1, 2, 4 and mixed with other objects, so the result
    // can come out right only if it is both filtered and sorted.
    CAnnotationArray page;
    page.Add(NewPart(ANNOTATION_QUESTION, "<questiontext format='choice'/>"));
    page.Add(Choice(ANNOTATION_MULTIPLECHOICE, 3));
    page.Add(NewPart(ANNOTATION_SHORTANSWER, ""));
    page.Add(Choice(ANNOTATION_CHOICE, 1));
    page.Add(NewPart(ANNOTATION_SHAPE, ""));
    page.Add(Choice(ANNOTATION_JUNIORQUESTIONCHOICE, 2));
    page.Add(NewPart(ANNOTATION_SHORTANSWER_NUMERIC, ""));
    page.Add(Choice(ANNOTATION_QUESTIONCHOICE, 4));
    // Has a label like the choices but is not one of their types, so the sorted list must leave it
    // out.
    page.Add(Choice(ANNOTATION_MATCHING, 0));

    // The filters change the array they are given, so each works on a copy and the page stays
    // whole for the next.
    CAnnotationArray boxes;
    boxes.Append(page);
    CQuestionUtilities::FilterAnnotationArrayToNumericOrShortAnswerTextBox(boxes);
    // Answer boxes stay in page order; they have no label to sort by.
    EXPECT_EQ(TypesOf(boxes), (std::vector<int>{ANNOTATION_SHORTANSWER, ANNOTATION_SHORTANSWER_NUMERIC}));

    CAnnotationArray choices;
    choices.Append(page);
    CQuestionUtilities::FilterAnnotationArrayToSortedChoices(choices);
    EXPECT_EQ(LabelsOf(choices), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(TypesOf(choices), (std::vector<int>{ANNOTATION_CHOICE, ANNOTATION_JUNIORQUESTIONCHOICE,
                                                  ANNOTATION_MULTIPLECHOICE, ANNOTATION_QUESTIONCHOICE}));

    CAnnotationArray none;
    none.Add(NewPart(ANNOTATION_QUESTION, ""));
    none.Add(NewPart(ANNOTATION_SHAPE, ""));
    CQuestionUtilities::FilterAnnotationArrayToSortedChoices(none);
    // With no choice on the page the array ends up empty rather than untouched.
    EXPECT_EQ(none.GetCount(), 0u);
}

TEST_F(QuestionLayoutTest, AChoiceIsFoundByItsNumber)
{
    CAnnotationArray page;
    page.Add(Choice(ANNOTATION_MULTIPLECHOICE, 1, "first"));
    page.Add(NewPart(ANNOTATION_QUESTION, "<questiontext label='2'/>", "question"));
    page.Add(Choice(ANNOTATION_MULTIPLECHOICE, 2, "caf\xc3\xa9"));
    page.Add(Choice(ANNOTATION_CHOICE, 1, "later"));
    // Compared as wide text to show that the two bytes c3 a9 are decoded as one é. The text comes
    // from the choice, not from the question that also has label 2.
    EXPECT_EQ(CQuestionUtilities::GetChoiceValueFromRawLabel(page, 2), CAtlString(L"caf\u00e9"));
    // Two choices have label 1, and the later one wins.
    EXPECT_EQ(Utf8(CQuestionUtilities::GetChoiceValueFromRawLabel(page, 1)), "later");
    EXPECT_EQ(Utf8(CQuestionUtilities::GetChoiceValueFromRawLabel(page, 7)), "");
}

TEST_F(QuestionLayoutTest, TheTextsOfTheChoicesAreCollectedInOrder)
{
    CAnnotationArray choices;
    choices.Add(TwoTexts(ANNOTATION_QUESTIONCHOICE, L"A", L"Red"));
    choices.Add(TwoTexts(ANNOTATION_QUESTIONCHOICE, L"B", L"Blue"));
    CAtlArray<CAtlString> texts;
    // An entry already in the output shows that the texts are appended and the array is not
    // cleared first.
    texts.Add(L"before");
    EXPECT_EQ(CQuestionUtilities::GetTextFromChoices(choices, texts), S_OK);
    ASSERT_EQ(texts.GetCount(), 3u);
    EXPECT_EQ(Utf8(texts[1]), "Red");
    EXPECT_EQ(Utf8(texts[2]), "Blue");

    // A choice without a text child adds nothing and is reported.
    CAnnotationArray broken;
    broken.Add(Choice(ANNOTATION_MULTIPLECHOICE, 1));
    broken.Add(TwoTexts(ANNOTATION_QUESTIONCHOICE, L"B", L"Green"));
    CAtlArray<CAtlString> some;
    // The failure does not stop the collecting: the first choice has no text, yet "Green" from the
    // second still arrives. An error result therefore does not mean an empty array.
    EXPECT_EQ(CQuestionUtilities::GetTextFromChoices(broken, some), E_INVALIDARG);
    ASSERT_EQ(some.GetCount(), 1u);
    EXPECT_EQ(Utf8(some[0]), "Green");
}

TEST_F(QuestionLayoutTest, ChoicesFollowTheQuestionBetweenSingleAndMultipleSelection)
{
    // Each row gives the questions on the page, then the ids expected on the multiple-choice
    // object and on the single-choice one. An object is written to just when it is of the wrong
    // kind: "selection" converts the first, "choice" the second. With several questions the last
    // one decides, but one whose XML cannot be read is passed over, so the earlier "selection"
    // still holds. Formats are case-sensitive.
    const struct {
        std::vector<const char*> questions;
        std::vector<PROPERTYID> onMultiple;
        std::vector<PROPERTYID> onSingle;
    } cases[] = {
        {{"<questiontext format='selection'/>"}, {kMakeMultipleSelection}, {}},
        {{"<questiontext format='choice'/>"}, {}, {kMakeSingleAnswer}},
        {{"<questiontext format='Selection'/>"}, {}, {}},
        {{"<questiontext format='numeric'/>"}, {}, {}},
        {{}, {}, {}},
        {{"<questiontext format='choice'/>", "<questiontext format='selection'/>"}, {kMakeMultipleSelection}, {}},
        {{"<questiontext format='selection'/>", "<questiontext format="}, {kMakeMultipleSelection}, {}},
    };
    for (const auto& c : cases) {
        CAnnotationArray page;
        for (const char* xml : c.questions)
            page.Add(NewPart(ANNOTATION_QUESTION, xml));
        // New parts for every case, because the record of writes would otherwise carry over from
        // the one before.
        CComPtr<IAnnotation4Base> multiple = Choice(ANNOTATION_MULTIPLECHOICE, 1);
        CComPtr<IAnnotation4Base> single = Choice(ANNOTATION_CHOICE, 2);
        CComPtr<IAnnotation4Base> junior = Choice(ANNOTATION_JUNIORQUESTIONCHOICE, 3);
        page.Add(multiple);
        page.Add(single);
        page.Add(junior);
        CQuestionUtilities::ChangeQuestionChoicesToMatchFormat(page);
        // Calling back() on an empty vector is undefined, so the row without questions needs its
        // own name.
        const std::string which = c.questions.empty() ? "none" : c.questions.back();
        EXPECT_EQ(AsPart(multiple)->put, c.onMultiple) << which;
        EXPECT_EQ(AsPart(single)->put, c.onSingle) << which;
        // Junior choices are left alone whatever the format.
        EXPECT_TRUE(AsPart(junior)->put.empty()) << which;
    }
}

TEST_F(QuestionLayoutTest, QuestionsAlignToTheMarginOfTheirDirection)
{
    CComPtr<IAnnotation4Base> question = TwoTexts(ANNOTATION_QUESTION, L"1", L"Where?");
    // Moves the question off the margin first, so that the alignment has something to correct.
    question->OffsetBoundingRect(100, 50);
    float left = 0, top = 0, right = 0, bottom = 0;
    question->get_RawPosition(&left, &top, &right, &bottom);
    // Kept to show that aligning moves the question without resizing it.
    const float width = right - left;

    ASSERT_EQ(CQuestionUtilities::AlignWholeQuestionAnnotation(question, true, 30, 1024), S_OK);
    question->get_RawPosition(&left, &top, &right, &bottom);
    EXPECT_FLOAT_EQ(left, 30);
    EXPECT_FLOAT_EQ(right - left, width);
    EXPECT_FALSE(CQuestionUtilities::IfQuestionAnnotationPositionChanged(question, 30, 1024));

    question->PutProperty(CBoolProp(kDirection, false));
    // Changing the direction does not move anything by itself: the question still sits at the left
    // margin, which is now the wrong one, until it is aligned again.
    EXPECT_TRUE(CQuestionUtilities::IfQuestionAnnotationPositionChanged(question, 30, 1024));
    ASSERT_EQ(CQuestionUtilities::AlignWholeQuestionAnnotation(question, false, 30, 1024), S_OK);
    question->get_RawPosition(&left, &top, &right, &bottom);
    // The right edge lies one margin in from the page width: 1024 - 30 = 994.
    EXPECT_FLOAT_EQ(right, 994);
    EXPECT_FALSE(CQuestionUtilities::IfQuestionAnnotationPositionChanged(question, 30, 1024));
    // Small offsets are tolerated. 0.4 goes unnoticed, and the further 0.2 brings the distance
    // from the margin to 0.6, which is reported; the distance counts, not the size of the last
    // move.
    question->OffsetBoundingRect(0.4f, 0);
    EXPECT_FALSE(CQuestionUtilities::IfQuestionAnnotationPositionChanged(question, 30, 1024));
    question->OffsetBoundingRect(0.2f, 0);
    EXPECT_TRUE(CQuestionUtilities::IfQuestionAnnotationPositionChanged(question, 30, 1024));
    // Its children went with it.
    question->get_RawPosition(&left, &top, &right, &bottom);
    const RectF number = CQuestionUtilities::GetLabelRect(question);
    // Read right to left, the label sits at the right end of the question, 4 units inside its
    // edge.
    EXPECT_NEAR(number.X + number.Width, right - 4, 0.01f);

    CQuestionUtilities::AlignRight(question, 50, 800);
    question->get_RawPosition(&left, &top, &right, &bottom);
    // AlignRight takes the margin and then the page width: 800 - 50 = 750.
    EXPECT_FLOAT_EQ(right, 750);

    EXPECT_EQ(CQuestionUtilities::AlignWholeQuestionAnnotation(nullptr, true, 30, 1024), E_INVALIDARG);
    EXPECT_FALSE(CQuestionUtilities::IfQuestionAnnotationPositionChanged(nullptr, 30, 1024));
}

TEST_F(QuestionLayoutTest, ObjectsWithoutADirectionReadLeftToRight)
{
    EXPECT_TRUE(CQuestionUtilities::GetQuestionAnnotationLanguageDirection(NewPart(ANNOTATION_SHAPE, "")));
    // Left to right is the answer for null as well as for an object without the property.
    EXPECT_TRUE(CQuestionUtilities::GetQuestionAnnotationLanguageDirection(nullptr));
    CComPtr<IAnnotation4Base> question = TwoTexts(ANNOTATION_QUESTION, L"1", L"Q");
    EXPECT_TRUE(CQuestionUtilities::GetQuestionAnnotationLanguageDirection(question));
    question->PutProperty(CBoolProp(kDirection, false));
    EXPECT_FALSE(CQuestionUtilities::GetQuestionAnnotationLanguageDirection(question));
}

TEST_F(QuestionLayoutTest, TheLabelAndTheTextOfAQuestion)
{
    CComPtr<IAnnotation4Base> question = TwoTexts(ANNOTATION_QUESTION, L"7", L"Seven?");
    CComPtr<IAnnotation4List> list = CComQIPtr<IAnnotation4List, &UUID_IAnnotation4List>(question.p);
    RectF number;
    // The label's rectangle is read straight from child 0, to compare with what GetLabelRect
    // finds.
    list->GetSubAnnotationByIndex(0)->get_RawPosition(&number);
    const RectF label = CQuestionUtilities::GetLabelRect(question);
    EXPECT_TRUE(RectFIs(label, number.X, number.Y, number.Width, number.Height));
    EXPECT_GT(label.Width, 0);

    CTextPropertiesPtr labelText(kModel, nullptr);
    ASSERT_EQ(CQuestionUtilities::GetFormattedLabel(question, &labelText), S_OK);
    // The call hands over a text object that the caller must delete, so it goes into a unique_ptr
    // before any check can leave the test.
    std::unique_ptr<CTextProperties> ownLabel(labelText.m_value);
    ASSERT_TRUE(!!ownLabel);
    EXPECT_EQ(Utf8(ownLabel->GetPlainText()), "7");
    CTextPropertiesPtr text(kModel, nullptr);
    ASSERT_EQ(CQuestionUtilities::GetFormattedText(question, &text), S_OK);
    std::unique_ptr<CTextProperties> ownText(text.m_value);
    ASSERT_TRUE(!!ownText);
    EXPECT_EQ(Utf8(ownText->GetPlainText()), "Seven?");
    EXPECT_EQ(Utf8(CQuestionUtilities::GetChildText(question, 1)), "Seven?");

    // Objects without children answer empty.
    CComPtr<IAnnotation4Base> plain = NewPart(ANNOTATION_MULTIPLECHOICE, "");
    EXPECT_TRUE(RectFIs(CQuestionUtilities::GetLabelRect(plain), 0, 0, 0, 0));
    EXPECT_TRUE(RectFIs(CQuestionUtilities::GetLabelRect(nullptr), 0, 0, 0, 0));
    CTextPropertiesPtr none(kModel, nullptr);
    EXPECT_EQ(CQuestionUtilities::GetFormattedLabel(plain, &none), E_INVALIDARG);
    EXPECT_EQ(CQuestionUtilities::GetFormattedText(nullptr, &none), E_INVALIDARG);
    // Neither failed call set the pointer, so there is nothing to delete here.
    EXPECT_EQ(none.m_value, nullptr);
    EXPECT_EQ(Utf8(CQuestionUtilities::GetChildText(plain, 0)), "");
}

TEST_F(QuestionLayoutTest, DrawingAtANewWidthMeasuresWithoutAContextAndDrawsWithOne)
{
    const wchar_t* text = L"How many of the planets of the solar system are larger than the earth, and which?";
    CComPtr<IAnnotation4Base> question = TwoTexts(ANNOTATION_QUESTION, L"1", text);
    // An empty context means measuring only. The result is the height, which grows as the width
    // shrinks because the text wraps into more lines.
    const float narrow = CQuestionUtilities::DrawToNewWidth(boost::shared_ptr<SDGraphicsContext>(), question, 250);
    const float wide = CQuestionUtilities::DrawToNewWidth(boost::shared_ptr<SDGraphicsContext>(), question, 1500);
    EXPECT_GT(wide, 0);
    EXPECT_GT(narrow, wide);

    // The label's width is taken off the width the text gets.
    CComPtr<IAnnotation4Base> wideLabel = TwoTexts(ANNOTATION_QUESTION, L"Question one:", text, 200);
    // Both are laid out at 400 with the same text, but a label of 200 leaves less room for it than
    // one of 40, so the text wraps more and stands taller.
    EXPECT_GT(CQuestionUtilities::DrawToNewWidth(boost::shared_ptr<SDGraphicsContext>(), wideLabel, 400),
              CQuestionUtilities::DrawToNewWidth(boost::shared_ptr<SDGraphicsContext>(), question, 400));

    QImage image(600, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The block lets go of the context before the pixels are counted.
        boost::shared_ptr<SDGraphicsContext> gc(new SDGraphicsContext(&image));
        // Drawing must return the height that measuring gave, or space reserved from a measurement
        // would not fit.
        EXPECT_FLOAT_EQ(CQuestionUtilities::DrawToNewWidth(gc, question, 250), narrow);
    }
    EXPECT_GT(Inked(image), 0);

    QImage untouched(100, 100, QImage::Format_ARGB32_Premultiplied);
    untouched.fill(Qt::white);
    {
        boost::shared_ptr<SDGraphicsContext> gc(new SDGraphicsContext(&untouched));
        // Even with a context, an object without children and a null one give height 0 and leave
        // the image white.
        EXPECT_FLOAT_EQ(CQuestionUtilities::DrawToNewWidth(gc, NewPart(ANNOTATION_QUESTION, ""), 250), 0);
        EXPECT_FLOAT_EQ(CQuestionUtilities::DrawToNewWidth(gc, nullptr, 250), 0);
    }
    EXPECT_EQ(Inked(untouched), 0);
}
