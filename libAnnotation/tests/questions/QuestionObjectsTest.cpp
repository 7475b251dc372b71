// Making the objects of a question: headers with their question XML, choices
// of every kind with their labels and value strings, answers wrapped around
// existing objects, the position labels of ordering questions and answer
// boxes.
#include "JuniorTestSupport.h"
#include "QuestionTestSupport.h"

#include <sstream>

#include <tinyxml.h>

#include "FontInfoProp.h"
#include "IQuestionObjectMaker.h"
#include "MatchingDecorator.h"
#include "MultipleChoiceDecorator.h"
#include "OrderingDecorator.h"
#include "QuestionAttributes.h"
#include "QuestionUtilities.h"
#include "SDGraphicsContext.h"
#include "ShortAnswerDecorator.h"
#include "TextSpansLinux.h"
#include "xmlannotation.h"

namespace {

RectF Raw(IAnnotation4Base* object)
{
    RectF rect;
    object->get_RawPosition(&rect);
    return rect;
}

std::string Narrow(IAnnotation4Base* object, PROPERTYID id)
{
    CStringAProp value(id);
    return SUCCEEDED(object->GetProperty(&value)) ? value.m_value.GetString() : "<none>";
}

std::string Saved(IAnnotation4Base* object)
{
    CAtlStringA xml;
    EXPECT_EQ(S_OK, CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(object, xml, XSAVE_NORMAL));
    return xml.GetString();
}

// Gives null when loading fails or makes nothing, so callers check the result before using it.
// Attach takes over the reference that came with the new object, without adding another.
CComPtr<IAnnotation4Base> Loaded(const std::string& xml)
{
    IAnnotation4Base* made = nullptr;
    CComPtr<IAnnotation4Base> held;
    if (SUCCEEDED(CXMLAnnotationHelper::CreateAnnotationFromXMLText(xml.c_str(), nullptr, &made, false)) && made)
        held.Attach(made);
    return held;
}

CComPtr<IAnnotation4Base> NewText(const wchar_t* text)
{
    return CTextHelper::CreateTextAnnotation(text, &CQuestionUtilities::fiChoice, nullptr, 800, 400, true);
}

// The side counter of matching items is shared by all tests in the process. It is reset before and
// after each test, so that the first item made starts from the same side whatever ran earlier.
class QuestionObjectsTest : public QuestionTest
{
protected:
    void SetUp() override
    {
        QuestionTest::SetUp();
        CMatchingDecorator::ResetSideCounter();
    }
    void TearDown() override { CMatchingDecorator::ResetSideCounter(); }
};

// Holds the number, text and widths fixed, so that a test names just the values it is about. A
// null font means that none is stored with the question.
CComPtr<IAnnotation4Base> NewQuestion(const CFontInfo* font, const CAtlStringA& correct = "1",
                                      const CAtlStringA& points = "5", const CAtlStringA& tags = "",
                                      const CAtlStringA& explanation = "")
{
    return CQuestionUtilities::CreateQuestionAnnotation(L"1.", 56, L"Which city?", 684, "choice", "upper-alpha",
                                                        correct, points, tags, explanation, L"exact", font, nullptr);
}

TEST_F(QuestionObjectsTest, AQuestionStoresItsValuesEscapedInItsQuestionXml)
{
    CComPtr<IAnnotation4Base> question = NewQuestion(nullptr, "a<b", "5", "x&y", "it's");
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->GetAnnotationType(), ANNOTATION_QUESTION);
    const std::string xml = Narrow(question, PROPID_QUESTIONXML);
    // The attributes stand in single quotes, so an apostrophe has to be escaped along with the
    // angle bracket and the ampersand; left alone, "it's" would end its attribute after "it".
    EXPECT_NE(xml.find("correct='a&lt;b'"), std::string::npos) << xml;
    EXPECT_NE(xml.find("tags='x&amp;y'"), std::string::npos) << xml;
    EXPECT_NE(xml.find("explanation='it&apos;s'"), std::string::npos) << xml;
    EXPECT_NE(xml.find("points='5'"), std::string::npos) << xml;
    EXPECT_NE(xml.find("mathgradingoption='exact'"), std::string::npos) << xml;
    boost::shared_ptr<CQuestionAttributes> read(new CQuestionAttributes());
    ASSERT_TRUE(CQuestionUtilities::GetQuestionAttributes(question, read));
    // Reading gives back the plain values, so code that uses the attributes must not unescape them
    // a second time.
    EXPECT_EQ(Utf8(read->correct), "a<b");
    EXPECT_EQ(Utf8(read->tags), "x&y");
    EXPECT_EQ(Utf8(read->explanation), "it's");
    EXPECT_STREQ(read->format.GetString(), "choice");

    // Points are escaped too, so that they cannot break the element.
    const std::string odd = Narrow(NewQuestion(nullptr, "1", "<5"), PROPID_QUESTIONXML);
    EXPECT_NE(odd.find("points='&lt;5'"), std::string::npos) << odd;
}

TEST_F(QuestionObjectsTest, AQuestionShowsItsNumberAndTextAndKeepsTheFontGiven)
{
    CComPtr<IAnnotation4Base> plain = NewQuestion(nullptr);
    ASSERT_NE(plain, nullptr);
    // Position 0 means that the child's text begins with the expected words; what may follow them
    // is left open.
    EXPECT_EQ(Utf8(CQuestionUtilities::GetChildText(plain, 0)).find("1."), 0u);
    EXPECT_EQ(Utf8(CQuestionUtilities::GetChildText(plain, 1)).find("Which city?"), 0u);
    CFontInfoProp none(108);
    // With no font given the property fails instead of answering the header font that the texts
    // are shown in, so a stored font means that one was chosen.
    EXPECT_TRUE(FAILED(plain->GetProperty(&none)));

    const CFontInfo font(L"Verdana", 1, 10.0f, false, true, false, 0x00FF0000);
    CComPtr<IAnnotation4Base> styled = NewQuestion(&font);
    ASSERT_NE(styled, nullptr);
    CFontInfoProp kept(108);
    ASSERT_EQ(styled->GetProperty(&kept), S_OK);
    EXPECT_EQ(Utf8(kept.m_value.m_strFace), "Verdana");
    EXPECT_FLOAT_EQ(kept.m_value.m_fSize, 10.0f);
    // The texts are in the font given, else in the 28-point header font.
    EXPECT_LT(Raw(styled).Height, Raw(plain).Height);
}

TEST_F(QuestionObjectsTest, ThePageControllersFormMakesTheSameQuestion)
{
    // This form takes its values from one structure. The explanation is not set here, and the
    // question must be made all the same.
    SQuestionObjectSpec outline;
    outline.label = L"2.";
    outline.labelWidth = 56;
    outline.bodyWidth = 684;
    outline.text = L"Name it";
    outline.format = "short-answer";
    outline.labelstyle = "upper-alpha";
    outline.correct = L"caf\u00e9";
    outline.points = "2";
    outline.tags = L"t\u00e9";
    CComPtr<IAnnotation4Base> question =
        CQuestionUtilities::CreateQuestionAnnotation(outline, CQuestionUtilities::fiHeader, nullptr);
    ASSERT_NE(question, nullptr);
    boost::shared_ptr<CQuestionAttributes> read(new CQuestionAttributes());
    ASSERT_TRUE(CQuestionUtilities::GetQuestionAttributes(question, read));
    EXPECT_STREQ(read->format.GetString(), "short-answer");
    // The two bytes are the UTF-8 form of the accented letter U+00E9, so this shows that wide text
    // outside ASCII survives being stored in narrow XML and read back.
    EXPECT_EQ(Utf8(read->correct), "caf\xc3\xa9");
    EXPECT_EQ(Utf8(read->tags), "t\xc3\xa9");

    CComPtr<IAnnotation4Base> box = CQuestionUtilities::CreateQuestionShortQuestionAnnotation(true);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetAnnotationType(), ANNOTATION_SHORTANSWER_NUMERIC);
    // The null first argument means that there is no existing object to use, so a new box is made.
    // The flag picks the kind: true gave the numeric one above, false gives the plain one.
    CComPtr<IAnnotation4Base> textBox = CQuestionUtilities::CreateQuestionShortQuestionAnnotation(
        CComPtr<IAnnotation4Base>(), false, SHORTANSWERCREATESTYLE_NEW);
    ASSERT_NE(textBox, nullptr);
    EXPECT_EQ(textBox->GetAnnotationType(), ANNOTATION_SHORTANSWER);
}

TEST_F(QuestionObjectsTest, ChoicesCarryTheirLabelAndAValueStringOfTheirOwn)
{
    // The number and the letter are separate: 1 goes into the question XML as the label, while "A"
    // is the label shown. The second choice uses 3 and "C" to show that the number is taken from
    // the argument and not counted up.
    CComPtr<IAnnotation4Base> first = CQuestionUtilities::CreateQuestionChoiceAnnotation(
        1, L"A", L"Paris", "choice", static_cast<const CFontInfo*>(nullptr), nullptr, false);
    CComPtr<IAnnotation4Base> second = CQuestionUtilities::CreateQuestionChoiceAnnotation(
        3, L"C", L"Rome", "selection", &CQuestionUtilities::fiHeader, nullptr, false);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetAnnotationType(), ANNOTATION_MULTIPLECHOICE);
    EXPECT_EQ(Narrow(first, PROPID_QUESTIONXML), "<choicetext label='1'/>");
    EXPECT_EQ(Narrow(second, PROPID_QUESTIONXML), "<choicetext label='3'/>");
    const std::string a = Narrow(first, 106), b = Narrow(second, 106);
    EXPECT_FALSE(a.empty());
    EXPECT_NE(a, "<none>");
    EXPECT_NE(a, b);
    EXPECT_EQ(Utf8(CQuestionUtilities::GetChildText(first, 1)).find("Paris"), 0u);
}

// The resource is put into a global pointer before SetUp runs and taken out again after TearDown,
// so tests with other fixtures do not see it. The global and the member share one object, so a
// test can change the member and the code under test sees the change.
struct JuniorObjectsTest : QuestionObjectsTest {
    JuniorObjectsTest() : resource(new CSymbolResource()) { pAnnotationResource_G = resource; }
    ~JuniorObjectsTest() override { pAnnotationResource_G.reset(); }
    boost::shared_ptr<CSymbolResource> resource;
    CSymbolFolder folder;
};

TEST_F(JuniorObjectsTest, AJuniorWordChoiceShowsItsLabelWord)
{
    // The label word is shown only when the choice is a junior one and its format is yes/no or
    // true/false, in any case. The word comes from the label argument, not from the format, so
    // TRUEORFALSE shows "Yes" here as well.
    const struct {
        const char* format;
        bool junior;
        const char* shown;
    } cases[] = {
        {"yesorno", true, "Yes"},      {"YesOrNo", true, "Yes"},   {"TRUEORFALSE", true, "Yes"},
        {"choice", true, "The text"},  {"yesorno", false, "The text"},
    };
    for (const auto& c : cases) {
        CComPtr<IAnnotation4Base> choice = CQuestionUtilities::CreateQuestionChoiceAnnotation(
            1, L"Yes", L"The text", c.format, static_cast<const CFontInfo*>(nullptr), &folder, c.junior);
        ASSERT_NE(choice, nullptr) << c.format << c.junior;
        // The type depends on the junior flag alone; the format plays no part in it.
        EXPECT_EQ(choice->GetAnnotationType(),
                  c.junior ? ANNOTATION_JUNIORQUESTIONCHOICE : ANNOTATION_MULTIPLECHOICE);
        EXPECT_EQ(Utf8(CQuestionUtilities::GetChildText(choice, 1)).find(c.shown), 0u)
            << c.format << " " << c.junior << ": " << Utf8(CQuestionUtilities::GetChildText(choice, 1));
    }
}

TEST_F(JuniorObjectsTest, AChoiceThatCannotBeMadeGivesNothing)
{
    // With the resource set to empty the junior choice cannot be built, and the caller gets a null
    // pointer and not a partly built choice.
    resource->empty = true;
    EXPECT_EQ(CQuestionUtilities::CreateQuestionChoiceAnnotation(1, L"A", L"x", "choice",
                                                                 static_cast<const CFontInfo*>(nullptr), &folder,
                                                                 true)
                  .p,
              nullptr);
}

TEST_F(QuestionObjectsTest, WrappingAnObjectMakesTheAnswerOfTheFormat)
{
    // Format names are matched without regard to case, and two of them, numeric and fraction, lead
    // to the same type.
    const struct {
        const char* format;
        ANNOTATION_TYPE type;
    } cases[] = {
        {"choice", ANNOTATION_MULTIPLECHOICE},   {"Selection", ANNOTATION_TYPE(22)},
        {"numeric", ANNOTATION_SHORTANSWER_NUMERIC}, {"FRACTION", ANNOTATION_SHORTANSWER_NUMERIC},
        {"short-answer", ANNOTATION_SHORTANSWER}, {"matching", ANNOTATION_MATCHING},
        {"ORDERING", ANNOTATION_ORDERING},
    };
    for (const auto& c : cases) {
        CComPtr<IAnnotation4Base> answer =
            CQuestionUtilities::CreateQuestionChoiceAnnotation(NewText(L"Oslo"), L"A", c.format, nullptr, true);
        ASSERT_NE(answer, nullptr) << c.format;
        EXPECT_EQ(answer->GetAnnotationType(), c.type) << c.format;
        // A wrapped object gets the label number 1981 whatever its format is. It does not follow
        // from the "A" passed in.
        EXPECT_EQ(Narrow(answer, PROPID_QUESTIONXML), "<choicetext label='1981'/>") << c.format;
    }
    CComPtr<IAnnotation4Base> ordering =
        CQuestionUtilities::CreateQuestionChoiceAnnotation(NewText(L"Oslo"), L"", "Ordering", nullptr, false);
    // The side starts at 0, so the value checked must have been written by the answer. A wrapped
    // object of an ordering question stands on the right, while the position labels made further
    // down stand on the left.
    CPositionProp side(99, 0);
    ASSERT_EQ(ordering->GetProperty(&side), S_OK);
    EXPECT_EQ(side.m_value, E_POSITION_RIGHT);

    // An unknown format gives null. The object passed in must come through this unharmed, so it is
    // held here and its width is read again afterwards.
    CComPtr<IAnnotation4Base> object = NewBox(0, 0, 100, 30);
    EXPECT_EQ(CQuestionUtilities::CreateQuestionChoiceAnnotation(object, L"A", "essay", nullptr, false).p, nullptr);
    EXPECT_TRUE(AsBox(object)->Bounds().Width == 100);
}

TEST_F(QuestionObjectsTest, WrappedMatchingItemsTakeTheirSidesInTurn)
{
    // The side comes from the shared counter and not from the item, so it depends on how many were
    // made before: the first gets 1, the second 2, the third 1 again. This holds only because
    // SetUp has reset the counter.
    std::vector<LONG> sides;
    for (int i = 0; i < 3; ++i) {
        CComPtr<IAnnotation4Base> item =
            CQuestionUtilities::CreateQuestionChoiceAnnotation(NewText(L"x"), L"", "matching", nullptr, false);
        CPositionProp side(99, 0);
        item->GetProperty(&side);
        sides.push_back(side.m_value);
    }
    EXPECT_EQ(sides, (std::vector<LONG>{1, 2, 1}));
}

TEST_F(QuestionObjectsTest, AWrappedChoiceIsDrawnSavedAndLoadedBack)
{
    CComPtr<IAnnotation4Base> answer =
        CQuestionUtilities::CreateQuestionChoiceAnnotation(NewText(L"Oslo"), L"A", "choice", nullptr, false);
    ASSERT_NE(answer, nullptr);
    CComPtr<IAnnotation4List> parts;
    answer->QueryInterface(UUID_IAnnotation4List, reinterpret_cast<void**>(&parts));
    ASSERT_NE(parts, nullptr);
    // One part more than the number and text of a plain question; the wrapped object's text is
    // still found at index 1, as the last check shows.
    EXPECT_EQ(parts->GetCount(), 3u);

    QImage image(800, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    SDGraphicsContextPtr gc(new SDGraphicsContext(&image));
    EXPECT_EQ(answer->DrawAnnotation(gc, RectF(0, 0, 800, 300), true, 1.0f), S_OK);
    // The context was given a pointer to the image, so it is dropped while the image still exists.
    gc.reset();

    const std::string xml = Saved(answer);
    EXPECT_NE(xml.find("class=\"questionchoice\""), std::string::npos) << xml;
    CComPtr<IAnnotation4Base> loaded = Loaded(xml);
    ASSERT_NE(loaded, nullptr) << xml;
    // The saved class is "questionchoice", yet the object comes back as a multiple choice, so
    // loading through the helper restores the answer around the group and not just the group.
    EXPECT_EQ(loaded->GetAnnotationType(), ANNOTATION_MULTIPLECHOICE);
    EXPECT_EQ(CQuestionUtilities::GetRawChoiceLabel(loaded), 1981);
    EXPECT_EQ(Utf8(CQuestionUtilities::GetChildText(loaded, 1)).find("Oslo"), 0u);
}

TEST_F(QuestionObjectsTest, APositionLabelCentresItsTextOnAShadowedBox)
{
    // The text shown and the label number are independent: "1" is drawn in the box, while 4 goes
    // into the question XML.
    CComPtr<IAnnotation4Base> label = CQuestionUtilities::CreateLeftOrderingQuestionChoiceAnnotation(L"1", 4);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetAnnotationType(), ANNOTATION_ORDERING);
    CPositionProp side(99, 0);
    ASSERT_EQ(label->GetProperty(&side), S_OK);
    EXPECT_EQ(side.m_value, E_POSITION_LEFT);
    EXPECT_EQ(Narrow(label, PROPID_QUESTIONXML), "<choicetext label='4'/>");
    // A label writes nothing of its own.
    CAtlStringA nothing;
    // The result code is left unchecked, since what counts is that no text was written.
    CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(label, nothing, XSAVE_NORMAL);
    EXPECT_TRUE(nothing.IsEmpty()) << nothing.GetString();

    CComPtr<IAnnotation4Base> group;
    // Asking the label for the base interface leads to the collection inside it and not back to
    // the label, which is why the type differs from the one above. This is the way to reach the
    // box and the text.
    ASSERT_EQ(label->QueryInterface(UUID_IAnnotation4Base, reinterpret_cast<void**>(&group)), S_OK);
    EXPECT_EQ(group->GetAnnotationType(), ANNOTATION_COLLECTION);
    CComPtr<IAnnotation4List> parts;
    group->QueryInterface(UUID_IAnnotation4List, reinterpret_cast<void**>(&parts));
    ASSERT_NE(parts, nullptr);
    ASSERT_EQ(parts->GetCount(), 2u);
    CComPtr<IAnnotation4Base> box = parts->GetSubAnnotationByIndex(0), text = parts->GetSubAnnotationByIndex(1);
    EXPECT_EQ(text->GetAnnotationType(), ANNOTATION_TEXT);

    // The elements found below belong to this document, so it has to live until the last attribute
    // was read.
    TiXmlDocument document;
    document.Parse(Saved(box).c_str());
    const TiXmlElement* shadow = document.FirstChildElement("g")->FirstChildElement("path");
    ASSERT_NE(shadow, nullptr);
    const TiXmlElement* face = shadow->NextSiblingElement("path");
    ASSERT_NE(face, nullptr);
    // Each path is four corners written as x and y in turn. For corners (0,0), (50,0), (50,30),
    // (0,30) the width is f[2] - f[0] = 50 and the height f[5] - f[1] = 30, which is how the box
    // is measured below.
    const std::vector<float> s = PathNumbers(shadow), f = PathNumbers(face);
    ASSERT_EQ(s.size(), 8u);
    ASSERT_EQ(f.size(), 8u);
    // The same offset for x and y: the shadow has the size of the face and lies 3 to the right and
    // 3 down.
    for (size_t i = 0; i < 8; ++i)
        EXPECT_NEAR(s[i], f[i] + 3, 0.01) << i;
    EXPECT_STREQ(shadow->Attribute("fill"), "#808080");
    EXPECT_STREQ(face->Attribute("fill"), "#ffffff");
    EXPECT_STREQ(face->Attribute("stroke"), "#000000");

    // The box is the text's first size grown by 5 on every side; the text
    // sits in its middle, 10 to the right.
    const RectF t = Raw(text), b = Raw(box);
    EXPECT_NEAR(f[2] - f[0], t.Width + 10, 0.01);
    EXPECT_NEAR(f[5] - f[1], t.Height + 10, 0.01);
    EXPECT_NEAR(t.X + t.Width / 2, b.X + b.Width / 2 + 10, 0.01);
    EXPECT_NEAR(t.Y + t.Height / 2, b.Y + b.Height / 2, 0.01);
}

} // namespace
