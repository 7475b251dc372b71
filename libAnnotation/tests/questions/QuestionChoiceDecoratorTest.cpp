// The answer base: what it passes on to the wrapped object, the properties it
// answers itself and the correctness feedback it shows beside the answer.
#include "QuestionTestSupport.h"

#include <QImage>

#include "AnnProp.h"
#include "SDGraphicsContext.h"
#include "QuestionChoiceDecorator.h"

namespace {

// The smallest concrete answer: the base with an identity, counting its
// re-layouts.
class CTestDecorator : public CQuestionChoiceDecorator
{
public:
    // The base gets a null pointer and the wrapped object is set afterwards. The methods that pass
    // calls on go through this member, so it must be set before the first of them is used.
    explicit CTestDecorator(CComPtr<IAnnotation4Base> decorated) : CQuestionChoiceDecorator(nullptr)
    {
        m_decoratedAnnotation = decorated;
    }

    // Answers the marker interface itself and leaves the others to the base, handing it the list
    // side to return. A successful answer carries a reference that the caller has to release.
    HRESULT QueryInterface(const _GUID& riid, void** ppvObject) override
    {
        if (riid == UUID_IAnnotationQuestionChoice) {
            *ppvObject = static_cast<IAnnotationQuestionChoice*>(this);
            AddRef();
            return S_OK;
        }
        return QueryBaseOrListInterface(riid, static_cast<IAnnotation4List*>(this), ppvObject);
    }
    // The decorator is reached through several interfaces, and both calls lead to the one count in
    // CAnnotationBase.
    ULONG AddRef() override { return CAnnotationBase::AddRef(); }
    ULONG Release() override { return CAnnotationBase::Release(); }

    // Notes the direction and lays nothing out, so the size of switches is the number of times the
    // base asked for a new layout.
    void SwitchQuestionChoiceAnnotationSubPos(bool leftToRight) override { switches.push_back(leftToRight); }

    void SetFeedbackPosition(E_POSITION position) { m_feedbackPosition = position; }
    // Goes straight into the base's array, because inserting through the list interface fails for
    // this class.
    void AddChild(const CComPtr<IAnnotation4Base>& child) { m_annotations.Add(child); }
    IAnnotation4Base* Feedback() { return m_feedbackGroup; }

    std::vector<bool> switches;
};

RectF Raw(IAnnotation4Base* object)
{
    RectF rect;
    object->get_RawPosition(&rect);
    return rect;
}

// Null goes in and comes out, so a missing feedback group can be passed directly. The callers
// check the result before they use it.
CComPtr<IAnnotation4List> ListOf(IAnnotation4Base* object)
{
    CComPtr<IAnnotation4List> list;
    if (object != nullptr)
        object->QueryInterface(UUID_IAnnotation4List, reinterpret_cast<void**>(&list));
    return list;
}

class QuestionChoiceDecoratorTest : public QuestionTest
{
protected:
    void SetUp() override
    {
        QuestionTest::SetUp();
        // The edges give an answer 200 wide and 40 high, from (100, 50) to (300, 90); the expected
        // numbers below start from these. The body is made first because the decorator wraps it.
        body = NewBox(100, 50, 300, 90, ANNOTATION_TEXT);
        decorator.Attach(new CTestDecorator(body));
    }

    HRESULT Mark(E_CORRECTNESS kind, const wchar_t* text, E_POSITION position)
    {
        // The side has to be set first, since putting the correctness builds the feedback and
        // places it at once.
        decorator->SetFeedbackPosition(position);
        CCorrectnessProp correctness;
        correctness.m_correctness = kind;
        correctness.m_text = text;
        return decorator->PutProperty(correctness);
    }

    // Shared with the decorator, so a test can read from the body directly what was passed on to
    // it.
    CComPtr<IAnnotation4Base> body;
    CComPtr<CTestDecorator> decorator;
};

} // namespace

TEST_F(QuestionChoiceDecoratorTest, StartsUngroupableWithoutMarginAndPassesTheObjectInterfaceOn)
{
    CBoolProp groupable(PROPID_GROUPABLE);
    // The qualified call skips the decorator's own GetProperty and asks for the value kept in the
    // base class.
    ASSERT_EQ(S_OK, decorator->CAnnotationBase::GetProperty(&groupable));
    EXPECT_FALSE(groupable.m_value);

    float left = 0, top = 0, right = 0, bottom = 0;
    decorator->get_RawPosition(&left, &top, &right, &bottom);
    EXPECT_FLOAT_EQ(100, left);
    EXPECT_FLOAT_EQ(90, bottom);
    EXPECT_EQ(ANNOTATION_TEXT, decorator->GetAnnotationType());

    decorator->put_RawPosition(10, 20, 110, 60, true);
    const RectF moved = Raw(body);
    EXPECT_FLOAT_EQ(10, moved.X);
    EXPECT_FLOAT_EQ(100, moved.Width);

    // A null clip draws the whole page area.
    EXPECT_EQ(S_OK, decorator->DrawAnnotation(SDGraphicsContextPtr(), static_cast<tagRECT*>(nullptr), false, 1.0f));
    // The cast on the null pointer above picks the overload that takes a tagRECT. The context is
    // null as well, so what counts is that the body was asked to draw and with which rectangle.
    EXPECT_EQ(1, AsBox(body)->draws);
    EXPECT_FLOAT_EQ(0, AsBox(body)->lastDrawRect.X);
    EXPECT_FLOAT_EQ(10000, AsBox(body)->lastDrawRect.Width);
    EXPECT_FLOAT_EQ(10000, AsBox(body)->lastDrawRect.Height);
    // These are edges, which the body gets as a position and a size: 25 - 5 = 20 wide and 46 - 6 =
    // 40 high.
    tagRECT clip = {5, 6, 25, 46};
    decorator->DrawAnnotation(SDGraphicsContextPtr(), &clip, false, 1.0f);
    EXPECT_FLOAT_EQ(20, AsBox(body)->lastDrawRect.Width);
    EXPECT_FLOAT_EQ(40, AsBox(body)->lastDrawRect.Height);

    EXPECT_EQ(0, decorator->OnLButtonUp(0, PointF(1, 1), 1.0f));
    EXPECT_TRUE(!decorator->CreateNewChoice(body));
}

TEST_F(QuestionChoiceDecoratorTest, OwnPropertiesAndTheDirectionSwitch)
{
    CStringAProp xml(PROPID_QUESTIONXML);
    // Before anything has been put, the question XML is reported as E_NOTIMPL and not as an empty
    // string, so a caller has to be ready for a failure.
    EXPECT_EQ(E_NOTIMPL, decorator->GetProperty(&xml));
    EXPECT_EQ(S_OK, decorator->PutProperty(CStringAProp(PROPID_QUESTIONXML, "<choicetext label='1'/>")));
    ASSERT_EQ(S_OK, decorator->GetProperty(&xml));
    EXPECT_STREQ("<choicetext label='1'/>", xml.m_value.GetString());

    EXPECT_EQ(S_OK, decorator->PutProperty(CLongProp(107, 42)));
    CLongProp width(107);
    ASSERT_EQ(S_OK, decorator->GetProperty(&width));
    EXPECT_EQ(42, width.m_value);

    EXPECT_EQ(S_OK, decorator->PutProperty(CStringProp(PROPID_GUID, L"annotation.own")));
    CStringProp id(PROPID_GUID);
    ASSERT_EQ(S_OK, decorator->GetProperty(&id));
    EXPECT_EQ(CAtlString(L"annotation.own"), id.m_value);

    // The same direction again is no change and lays nothing out.
    EXPECT_EQ(S_OK, decorator->PutProperty(CBoolProp(122, true)));
    EXPECT_TRUE(decorator->switches.empty());
    EXPECT_EQ(S_OK, decorator->PutProperty(CBoolProp(122, false)));
    EXPECT_EQ(S_OK, decorator->PutProperty(CBoolProp(122, false)));
    // Two puts of false gave one layout, because the second found the direction already set. The
    // put of true before them gave none, so an answer starts left to right.
    ASSERT_EQ(1u, decorator->switches.size());
    EXPECT_FALSE(decorator->switches[0]);
    CBoolProp direction(122);
    ASSERT_EQ(S_OK, decorator->GetProperty(&direction));
    EXPECT_FALSE(direction.m_value);

    // 121 is handed on whatever the object answers.
    EXPECT_EQ(S_OK, decorator->PutProperty(CLongProp(121, 1)));
}

TEST_F(QuestionChoiceDecoratorTest, TransparencySparesTheFirstChild)
{
    CComPtr<IAnnotation4Base> label = NewBox(0, 0, 10, 10);
    CComPtr<IAnnotation4Base> second = NewBox(0, 0, 10, 10);
    decorator->AddChild(label);
    decorator->AddChild(second);
    // Child 0 is the label and is passed over. The value goes to the children after it and is also
    // kept by the decorator itself, which is read below through the base class.
    EXPECT_EQ(S_OK, decorator->PutProperty(CLongProp(PROPID_TRANSPARENCY, 100)));
    CLongProp labelAlpha(PROPID_TRANSPARENCY), secondAlpha(PROPID_TRANSPARENCY), ownAlpha(PROPID_TRANSPARENCY);
    label->GetProperty(&labelAlpha);
    second->GetProperty(&secondAlpha);
    decorator->CAnnotationBase::GetProperty(&ownAlpha);
    EXPECT_NE(100, labelAlpha.m_value);
    EXPECT_EQ(100, secondAlpha.m_value);
    EXPECT_EQ(100, ownAlpha.m_value);
}

TEST_F(QuestionChoiceDecoratorTest, TheListSideOfTheBaseIsEmpty)
{
    // The child is really in the array, yet the list methods below report nothing. A class with
    // children of its own has to override them, as the multiple choice does.
    decorator->AddChild(NewBox(0, 0, 10, 10));
    CComPtr<IAnnotation4List> list = ListOf(decorator);
    ASSERT_TRUE(list);
    EXPECT_EQ(0u, list->GetCount());
    EXPECT_TRUE(!list->GetSubAnnotationByIndex(0));
    // An object that is not in the list also gives 0, so this answer does not mean that it was
    // found at the first place.
    EXPECT_EQ(0u, list->GetIndexForAnnotation(body));
    EXPECT_FALSE(list->HasAnnotation(1));
    EXPECT_EQ(E_FAIL, list->InsertAnnotation(body, 0));
    EXPECT_EQ(E_FAIL, list->InsertAnnotation2(body, 0));
    EXPECT_EQ(E_FAIL, list->RemoveAnnotation(body));
    EXPECT_EQ(E_FAIL, list->RemoveAll());
    EXPECT_EQ(E_FAIL, list->RecalculateBoundingRect(true));
    EXPECT_TRUE(!list->GetSubAnnotationByPoint(PointF(1, 1), 1.0f, 0, nullptr, ANNOTATION_NONE));

    IAnnotationQuestionChoice* marker = nullptr;
    ASSERT_EQ(S_OK, decorator->QueryInterface(UUID_IAnnotationQuestionChoice, reinterpret_cast<void**>(&marker)));
    marker->Release();
}

TEST_F(QuestionChoiceDecoratorTest, FeedbackGroupsHoldTheFrameAndWhatTheMarkingHas)
{
    // The frame comes first in every group. A mark follows for correct and wrong but not for
    // invalid, and a text follows if there is one. With a text and no mark, the text is therefore
    // at index 1 and not at 2.
    struct Case {
        E_CORRECTNESS kind;
        const wchar_t* text;
        std::vector<ANNOTATION_TYPE> parts;
    } cases[] = {
        {CORRECTNESS_CORRECT, L"", {ANNOTATION_SHAPE, ANNOTATION_SHAPE}},
        {CORRECTNESS_WRONG, L"Because", {ANNOTATION_SHAPE, ANNOTATION_SHAPE, ANNOTATION_TEXT}},
        {CORRECTNESS_INVALID, L"Because", {ANNOTATION_SHAPE, ANNOTATION_TEXT}},
        {CORRECTNESS_INVALID, L"", {ANNOTATION_SHAPE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CBoolProp has(103);
        // One decorator goes through all the cases, so each marking has to replace the group of
        // the one before. Left-over parts would show in the count below.
        ASSERT_EQ(S_OK, Mark(c.kind, c.text, E_POSITION_NONE));
        ASSERT_EQ(S_OK, decorator->GetProperty(&has));
        EXPECT_TRUE(has.m_value);
        CComPtr<IAnnotation4List> group = ListOf(decorator->Feedback());
        ASSERT_TRUE(group);
        ASSERT_EQ(c.parts.size(), group->GetCount());
        for (unsigned i = 0; i < c.parts.size(); ++i)
            EXPECT_EQ(c.parts[i], group->GetSubAnnotationByIndex(i)->GetAnnotationType()) << i;

        // The frame does not show: white, see-through.
        CComPtr<IAnnotation4Base> frame = group->GetSubAnnotationByIndex(0);
        CLongProp alpha(PROPID_TRANSPARENCY);
        ASSERT_EQ(S_OK, frame->GetProperty(&alpha));
        EXPECT_EQ(63, alpha.m_value);
    }
    // No feedback yet: the flag is false.
    CComPtr<CTestDecorator> fresh;
    fresh.Attach(new CTestDecorator(NewBox(0, 0, 10, 10)));
    CBoolProp none(103);
    ASSERT_EQ(S_OK, fresh->GetProperty(&none));
    EXPECT_FALSE(none.m_value);
}

TEST_F(QuestionChoiceDecoratorTest, MarksStandBesideTheAnswerAndWidenIt)
{
    // Right: the mark 5 right of the answer on the row 5.5 below its top.
    ASSERT_EQ(S_OK, Mark(CORRECTNESS_CORRECT, L"", E_POSITION_RIGHT));
    CComPtr<IAnnotation4List> group = ListOf(decorator->Feedback());
    ASSERT_TRUE(group);
    RectF mark;
    group->GetSubAnnotationByIndex(1)->get_RawPosition(&mark);
    // The answer's right edge is 300, and 5 more gives 305. Its top of 50 and the 5.5 give 55.5.
    // The frame starts 2 outside at both the left and the top, at 98 and 53.5, and ends with the
    // mark.
    EXPECT_NEAR(305, mark.X, 0.01);
    EXPECT_NEAR(55.5, mark.Y, 0.01);
    EXPECT_NEAR(20, mark.Height, 0.01);
    RectF frame;
    group->GetSubAnnotationByIndex(0)->get_RawPosition(&frame);
    EXPECT_NEAR(98, frame.X, 0.6);
    EXPECT_NEAR(53.5, frame.Y, 0.6);
    EXPECT_NEAR(305 + mark.Width, frame.X + frame.Width, 0.6);
    RectF groupRect;
    decorator->Feedback()->get_RawPosition(&groupRect);
    // The answer grows right by the group's width and the gap.
    RectF own = Raw(body);
    EXPECT_NEAR(100, own.X, 0.01);
    EXPECT_NEAR(200 + groupRect.Width + 5, own.Width, 0.01);

    // Set again: replaced, and widened once more from the new bounds.
    const float before = own.Width;
    // The first widening is not taken back. The second marking starts from the answer as it is
    // now, so its width grows by another group and another gap of 5.
    ASSERT_EQ(S_OK, Mark(CORRECTNESS_WRONG, L"", E_POSITION_RIGHT));
    decorator->Feedback()->get_RawPosition(&groupRect);
    own = Raw(body);
    EXPECT_NEAR(before + groupRect.Width + 5, own.Width, 0.01);
}

TEST_F(QuestionChoiceDecoratorTest, MarksOnTheLeftTouchTheAnswersLeftEdge)
{
    ASSERT_EQ(S_OK, Mark(CORRECTNESS_CORRECT, L"Because", E_POSITION_LEFT));
    CComPtr<IAnnotation4List> group = ListOf(decorator->Feedback());
    ASSERT_TRUE(group);
    RectF mark;
    group->GetSubAnnotationByIndex(1)->get_RawPosition(&mark);
    // On this side there is no gap: the mark ends at 100, where the answer began before it was
    // widened. The text stands further left, before the mark.
    EXPECT_NEAR(100, mark.X + mark.Width, 0.01);
    EXPECT_NEAR(55.5, mark.Y, 0.01);
    RectF text;
    group->GetSubAnnotationByIndex(2)->get_RawPosition(&text);
    EXPECT_LE(text.X + text.Width, mark.X + 0.01);
    RectF groupRect;
    decorator->Feedback()->get_RawPosition(&groupRect);
    const RectF own = Raw(body);
    // The left edge moves out by the group's width and 5 while the right edge stays at 300, so the
    // answer grows to the left without moving its content's far side.
    EXPECT_NEAR(100 - groupRect.Width - 5, own.X, 0.01);
    EXPECT_NEAR(300, own.X + own.Width, 0.01);
}

TEST_F(QuestionChoiceDecoratorTest, TheFeedbackIsDrawnFirstAndMovesWithTheAnswer)
{
    ASSERT_EQ(S_OK, Mark(CORRECTNESS_CORRECT, L"", E_POSITION_RIGHT));
    RectF before;
    decorator->Feedback()->get_RawPosition(&before);
    const RectF bodyBefore = Raw(body);
    // One call on the decorator has to move both the answer and its feedback by the same amount,
    // or the mark would be left behind when the answer is dragged.
    decorator->OffsetBoundingRect(10, 20);
    RectF after;
    decorator->Feedback()->get_RawPosition(&after);
    EXPECT_NEAR(before.X + 10, after.X, 0.01);
    EXPECT_NEAR(before.Y + 20, after.Y, 0.01);
    EXPECT_NEAR(bodyBefore.X + 10, Raw(body).X, 0.01);

    QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
    // The image starts fully transparent, so any pixel with some alpha was drawn by the call
    // below. The search stops at the first one it finds.
    image.fill(0);
    SDGraphicsContextPtr gc(new SDGraphicsContext(&image));
    EXPECT_EQ(S_OK, decorator->DrawAnnotation(gc, RectF(0, 0, 400, 400), false, 1.0f));
    EXPECT_EQ(1, AsBox(body)->draws);
    // The tick of the group reached the image.
    bool inked = false;
    for (int y = 0; y < image.height() && !inked; ++y)
        for (int x = 0; x < image.width() && !inked; ++x)
            inked = qAlpha(image.pixel(x, y)) != 0;
    EXPECT_TRUE(inked);
}
