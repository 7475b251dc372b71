#include <gtest/gtest.h>

#include "AnnProp.h"
#include "AnnotationListTestSupport.h"
#include "annotationhelper.h"

namespace {

// A question object that answers its question XML (property 76).
class CQuestionAnnotation : public CFakeAnnotation
{
public:
    explicit CQuestionAnnotation(const char* xml, bool answers = true)
        : CFakeAnnotation(nullptr, ANNOTATION_QUESTIONCHOICE), m_xml(xml), m_answers(answers)
    {
    }
    HRESULT GetProperty(CAnnProp* property) override
    {
        if (property->m_propertyID == PROPID_QUESTIONXML) {
            if (!m_answers)
                return E_NOTIMPL;
            static_cast<CStringAProp*>(property)->m_value = m_xml;
            return S_OK;
        }
        return CFakeAnnotation::GetProperty(property);
    }

private:
    CAtlStringA m_xml;
    bool m_answers;
};

struct QuestionStyleCase {
    const char* xml;
    bool yesNo;
    bool trueFalse;
};

} // namespace

TEST(QuestionStyle, FormatAndLabelStyleDecideIgnoringCase)
{
    const QuestionStyleCase cases[] = {
        {"<question format='CHOICE' labelstyle='Yes/No'/>", true, false},
        {"<question format='yesorno'/>", true, false},
        {"<question format='YesOrNo' labelstyle='true/false'/>", true, false},
        {"<question format='choice' labelstyle='true/false'><choice/></question>", false, true},
        {"<question format='TrueOrFalse'/>", false, true},
        {"<question format='choice' labelstyle='a/b'/>", false, false},
        {"<question labelstyle='yes/no'/>", false, false},
        {"<question format='text' labelstyle='yes/no'/>", false, false},
        {"<?xml version='1.0'?><q format='choice' labelstyle='yes/no'><x format='trueorfalse'/></q>", true, false},
        {"", false, false},
        {"<question format='yesorno'", false, false},
    };
    for (const QuestionStyleCase& c : cases) {
        CComPtr<IAnnotation4Base> question = Hold(new CQuestionAnnotation(c.xml));
        EXPECT_EQ(CAnnotationManipulator::IsYesNoQuestion(question), c.yesNo) << c.xml;
        EXPECT_EQ(CAnnotationManipulator::IsTrueFalseQuestion(question), c.trueFalse) << c.xml;
    }
    CComPtr<IAnnotation4Base> silent = Hold(new CQuestionAnnotation("<q format='yesorno'/>", false));
    EXPECT_FALSE(CAnnotationManipulator::IsYesNoQuestion(silent));
    CComPtr<IAnnotation4Base> plain = NewBox(0, 0, 1, 1);
    EXPECT_FALSE(CAnnotationManipulator::IsTrueFalseQuestion(plain));
    EXPECT_FALSE(CAnnotationManipulator::IsYesNoQuestion(nullptr));
    EXPECT_FALSE(CAnnotationManipulator::IsTrueFalseQuestion(nullptr));
}

namespace {

struct MathContentCase {
    const wchar_t* mathML;
    bool visible;
};

const wchar_t kEmptyMathTypeA[] =
    L"MathType@MTEF@5@5@+=feaakuWunfKuubItVrxzI92BRbstHrhAGuezPrxAV5gaamXvP5wqSXMqHnxAJn0BKvguHDwzZbqefqvATv2CG4uz"
    L"3bIuV1wyUbqedmvETj2BSbqee0evGueE0jxyaibaieYlf9irVeeu0dXdh9vqqj=hEeeu0xXdbba9frFj0=OqFfea0dXdd9vqaq=JfrVkFHe9p"
    L"gea0dXdar=Jb9hs0dXdbPYxe9vr0=vr0=vqpWqaaeaabiGaciaacaqaceaabaqaamaaaOqaaiabloW6ecaa@3BCE@";
const wchar_t kEmptyMathTypeB[] =
    L"MathType@MTEF@5@5@+=feaakuWunfKuubItVrxzI92BRbstHrhAGuezPrxAV5gaamXvP5wqSXMqHnxAJn0BKvguHDwzZbqefqvATv2CG4uz"
    L"3bIuV1wyUbqedmvETj2BSbqee0evGueE0jxyaibaieYlf9irVeeu0dXdh9vqqj=hEeeu0xXdbba9frFj0=OqFfea0dXdd9vqaq=JfrVkFHe9p"
    L"gea0dXdar=Jb9hs0dXdbPYxe9vr0=vr0=vqpWqaaeaabiGaciaacaqaceaabaqaamaaaOqaaiablsW6fcaa@3BD0@";

CAtlString Semantics(const wchar_t* annotation)
{
    CAtlString text(L"<math><semantics><annotation encoding='MathType-MTEF'>");
    text += annotation;
    text += L"</annotation></semantics></math>";
    return text;
}

} // namespace

TEST(MathMLContent, TokenTextsCountOnlyOneLevelBelowAChild)
{
    const MathContentCase cases[] = {
        // A bare token under the root is not looked into.
        {L"<math><mi>x</mi></math>", false},
        {L"<math><mrow><mi>x</mi></mrow></math>", true},
        {L"<math><mrow><mo>+</mo></mrow></math>", true},
        {L"<math><mrow><mn>3</mn></mrow></math>", true},
        // Deeper nesting is found by the recursive step.
        {L"<math><mstyle><mrow><mrow><mi>y</mi></mrow></mrow></mstyle></math>", true},
        // Blank and invisible token texts.
        {L"<math><mrow><mi> </mi><mo>\u2000</mo></mrow></math>", false},
        {L"<math><mrow><mo>\u00A0</mo></mrow></math>", true},
        {L"<math><mrow><mi>\u2001</mi></mrow></math>", false},
        {L"<math><mrow><mi>\u2002</mi></mrow></math>", true},
        {L"<math><mrow><mi>\u0460</mi></mrow></math>", false},
        {L"<math><mrow><mi>\u045F</mi></mrow></math>", true},
        {L"<math><mrow><mi>\uE900</mi></mrow></math>", true},
        {L"<math><mrow><mi>\uFFFE</mi></mrow></math>", false},
        {L"<math><mrow><mi></mi></mrow></math>", false},
        // Only the first token element of each name is read.
        {L"<math><mrow><mi> </mi><mi>z</mi></mrow></math>", false},
        // Layout schemata count as content even when empty.
        {L"<math><msqrt/></math>", true},
        {L"<math><mroot/></math>", true},
        {L"<math><mfrac/></math>", true},
        {L"<math><menclose/></math>", true},
        {L"<math><mrow><MSQRT/></mrow></math>", false},  // names are case-sensitive
        {L"<math/>", false},
    };
    for (const MathContentCase& c : cases)
        EXPECT_EQ(CAnnotationManipulator::HasMSBInMathMLPString(CAtlString(c.mathML)), c.visible)
            << Str(CAtlString(c.mathML));
}

TEST(MathMLContent, SemanticsElements)
{
    EXPECT_TRUE(CAnnotationManipulator::HasMSBInMathMLPString(Semantics(kEmptyMathTypeA)));
    EXPECT_TRUE(CAnnotationManipulator::HasMSBInMathMLPString(Semantics(kEmptyMathTypeB)));
    // Another annotation text and no other child: the element's own text,
    // which is empty here.
    EXPECT_FALSE(CAnnotationManipulator::HasMSBInMathMLPString(Semantics(L"MathType@MTEF@other")));
    // The element's own text, blanks trimmed.
    EXPECT_TRUE(CAnnotationManipulator::HasMSBInMathMLPString(CAtlString(L"<math><semantics> a </semantics></math>")));
    EXPECT_FALSE(CAnnotationManipulator::HasMSBInMathMLPString(CAtlString(L"<math><semantics>   </semantics></math>")));
    // A non-annotation child decides; the element's own text is then ignored.
    EXPECT_FALSE(CAnnotationManipulator::HasMSBInMathMLPString(
        CAtlString(L"<math><semantics>a<mstyle/></semantics></math>")));
    EXPECT_TRUE(CAnnotationManipulator::HasMSBInMathMLPString(
        CAtlString(L"<math><semantics><mstyle><mrow><mi>q</mi></mrow></mstyle></semantics></math>")));
}

TEST(MathMLContent, UnparsableTextIsContentUnlessEmpty)
{
    EXPECT_FALSE(CAnnotationManipulator::HasMSBInMathMLPString(CAtlString()));
    EXPECT_TRUE(CAnnotationManipulator::HasMSBInMathMLPString(CAtlString(L"   ")));
    EXPECT_TRUE(CAnnotationManipulator::HasMSBInMathMLPString(CAtlString(L"<math><mi>x</math>")));
    EXPECT_TRUE(CAnnotationManipulator::HasMSBInMathMLPString(CAtlString(L"x + 1")));
    EXPECT_FALSE(CAnnotationManipulator::HasMSBInMathMLPStringNode(nullptr));
}
