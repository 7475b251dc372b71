// The objects of one question page: answer boxes and choices picked out of a
// page's objects, choices found by number and converted between single and
// multiple selection, and question objects aligned and drawn at a width.
#include "QuestionUtilities.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <boost/make_shared.hpp>
#include <tinyxml.h>

#include "IAnnotation4Base.h"
#include "IAnnotation4List.h"
#include "SDFont.h"
#include "SDGraphicsContext.h"
#include "SDSolidBrush.h"
#include "SDStringFormat.h"
#include "TextSpansLinux.h"
#include "XMLHelper.h"
#include "annotationhelper.h"
#include "utf8utils.h"
#include "xmlgetfromnode.h"

const float CQuestionUtilities::TOP_MARGIN = 30.0f;
const float CQuestionUtilities::LEFT_MARGIN = 30.0f;
const float CQuestionUtilities::CHOICE_INDENT = 26.0f;
const float CQuestionUtilities::QUESTION_TO_CHOICE_SPACING = 20.0f;
const float CQuestionUtilities::CHOICE_TO_CHOICE_SPACING = 2.0f;
const float CQuestionUtilities::QUESTION_WIDTH = 740.0f;
const float CQuestionUtilities::CHOICE_WIDTH = 644.0f;
float CQuestionUtilities::DistanceBetweenLeftAndRight = 20.0f;

namespace {

const PROPERTYID kPropModel = 25;
const PROPERTYID kPropPlainText = 27;
const PROPERTYID kPropValue = 106;
const PROPERTYID kPropMakeMultipleSelection = 119;
const PROPERTYID kPropMakeSingleAnswer = 120;
const PROPERTYID kPropLanguageDirection = 122;
// How far an object may stand from its aligned place and still count as
// aligned.
const float kAlignedTolerance = 0.5f;
const float kLabelSize = 24.0f;
// Question text is laid out and drawn into an area large enough for any page.
const float kTextArea = 2000.0f;
const long kTextAlpha = 128;

// A compound object's child, or null when the object has no child there.
CComPtr<IAnnotation4Base> Child(IAnnotation4Base* object, unsigned index)
{
    CComPtr<IAnnotation4List> list;
    if (object == nullptr ||
        FAILED(object->QueryInterface(UUID_IAnnotation4List, reinterpret_cast<void**>(&list))) || !list ||
        index >= list->GetCount())
        return CComPtr<IAnnotation4Base>();
    return list->GetSubAnnotationByIndex(index);
}

bool compareLessThanChoiceAnnotationsByLabel(IAnnotation4Base* a, IAnnotation4Base* b)
{
    return CQuestionUtilities::GetRawChoiceLabel(a) < CQuestionUtilities::GetRawChoiceLabel(b);
}

template <class Keep>
void KeepOnly(CAnnotationArray& objects, Keep keep)
{
    CAnnotationArray kept;
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        if (objects[i] && keep(objects[i].p))
            kept.Add(objects[i]);
    }
    objects.RemoveAll();
    objects.Append(kept);
}

// The "format" of the object's question XML; false when it has none or it
// does not parse.
bool ReadFormat(IAnnotation4Base* object, CAtlStringA& format)
{
    CStringAProp xml(PROPID_QUESTIONXML);
    if (FAILED(object->GetProperty(&xml)))
        return false;
    boost::shared_ptr<TiXmlDocument> document = boost::make_shared<TiXmlDocument>();
    if (FAILED(TiXmlHelper::InitializeTiXmlDocumentFromText(document, xml.m_value.GetString())))
        return false;
    const TiXmlElement* root = document->FirstChildElement();
    if (root == nullptr)
        return false;
    CAtlStringA value;
    CXMLElementReader::GetTextAttributeFromNode(root, "format", value, CQuestionUtilities::XMLDescriptionFormat);
    format = value;
    return true;
}

void PutOnType(const CAnnotationArray& objects, ANNOTATION_TYPE type, const CAnnProp& property)
{
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        if (objects[i] && objects[i]->GetAnnotationType() == type)
            objects[i]->PutProperty(property);
    }
}

RectF RawRect(IAnnotation4Base* object)
{
    RectF rect(0, 0, 0, 0);
    object->get_RawPosition(&rect);
    return rect;
}

} // namespace

void CQuestionUtilities::FilterAnnotationArrayToNumericOrShortAnswerTextBox(CAnnotationArray& objects)
{
    KeepOnly(objects, [](IAnnotation4Base* object) {
        return CAnnotationManipulator::IsNumericInputAnnotation(object) ||
               CAnnotationManipulator::IsShortAnswerOrNumericInputAnnotation(object);
    });
}

void CQuestionUtilities::FilterAnnotationArrayToSortedChoices(CAnnotationArray& objects)
{
    KeepOnly(objects, [](IAnnotation4Base* object) {
        return CAnnotationManipulator::IsChoiceOrSelectionAnnotation(object);
    });
    std::vector<CComPtr<IAnnotation4Base>> sorted;
    for (size_t i = 0; i < objects.GetCount(); ++i)
        sorted.push_back(objects[i]);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const CComPtr<IAnnotation4Base>& a, const CComPtr<IAnnotation4Base>& b) {
                         return compareLessThanChoiceAnnotationsByLabel(a.p, b.p);
                     });
    objects.RemoveAll();
    for (const CComPtr<IAnnotation4Base>& choice : sorted)
        objects.Add(choice);
}

CAtlString CQuestionUtilities::GetChoiceValueFromRawLabel(const CAnnotationArray& objects, int label)
{
    CAtlString value;
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        IAnnotation4Base* object = objects[i];
        if (!CAnnotationManipulator::IsChoiceOrSelectionAnnotation(object) || GetRawChoiceLabel(object) != label)
            continue;
        CStringAProp text(kPropValue);
        object->GetProperty(&text);
        value = MakeWideStringFromUTF8String(text.m_value);
    }
    return value;
}

HRESULT CQuestionUtilities::GetTextFromChoices(const CAnnotationArray& choices, CAtlArray<CAtlString>& texts)
{
    HRESULT result = S_OK;
    for (size_t i = 0; i < choices.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> text = Child(choices[i], 1);
        if (!text) {
            result = E_INVALIDARG;
            continue;
        }
        CStringProp plain(kPropPlainText);
        text->GetProperty(&plain);
        texts.Add(plain.m_value);
    }
    return result;
}

void CQuestionUtilities::ChangeQuestionChoicesToMatchFormat(const CAnnotationArray& objects)
{
    CAtlStringA format;
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        if (objects[i] && objects[i]->GetAnnotationType() == ANNOTATION_QUESTION)
            ReadFormat(objects[i], format);
    }
    if (format == "selection")
        PutOnType(objects, ANNOTATION_MULTIPLECHOICE, CStringProp(kPropMakeMultipleSelection, CAtlString()));
    else if (format == "choice")
        PutOnType(objects, ANNOTATION_CHOICE, CStringProp(kPropMakeSingleAnswer, CAtlString()));
}

HRESULT CQuestionUtilities::AlignWholeQuestionAnnotation(IAnnotation4Base* object, bool leftToRight, float margin,
                                                         float width)
{
    if (object == nullptr)
        return E_INVALIDARG;
    float left = 0, top = 0, right = 0, bottom = 0;
    object->get_RawPosition(&left, &top, &right, &bottom);
    object->OffsetBoundingRect(leftToRight ? margin - left : (width - margin) - right, 0);
    return S_OK;
}

void CQuestionUtilities::AlignRight(IAnnotation4Base* object, float margin, float width)
{
    AlignWholeQuestionAnnotation(object, false, margin, width);
}

bool CQuestionUtilities::IfQuestionAnnotationPositionChanged(IAnnotation4Base* object, float margin, float width)
{
    if (object == nullptr)
        return false;
    float left = 0, top = 0, right = 0, bottom = 0;
    object->get_RawPosition(&left, &top, &right, &bottom);
    const float distance = GetQuestionAnnotationLanguageDirection(object) ? std::fabs(left - margin)
                                                                          : std::fabs((width - margin) - right);
    return distance > kAlignedTolerance;
}

float CQuestionUtilities::GetQuestionAnnotationMargin(ANNOTATION_TYPE type)
{
    return type == ANNOTATION_QUESTION || type == ANNOTATION_SHORTANSWER_NUMERIC || type == ANNOTATION_SHORTANSWER
               ? 30.0f
               : 56.0f;
}

bool CQuestionUtilities::GetQuestionAnnotationLanguageDirection(IAnnotation4Base* object)
{
    CBoolProp leftToRight(kPropLanguageDirection, true);
    if (object == nullptr || FAILED(object->GetProperty(&leftToRight)))
        return true;
    return leftToRight.m_value;
}

RectF CQuestionUtilities::GetLabelRect(IAnnotation4Base* object)
{
    CComPtr<IAnnotation4Base> label = Child(object, 0);
    return label ? RawRect(label) : RectF(0, 0, 0, 0);
}

HRESULT CQuestionUtilities::GetFormattedLabel(IAnnotation4Base* object, CTextPropertiesPtr* props)
{
    CComPtr<IAnnotation4Base> label = Child(object, 0);
    if (!label || props == nullptr)
        return E_INVALIDARG;
    return label->GetProperty(props);
}

HRESULT CQuestionUtilities::GetFormattedText(IAnnotation4Base* object, CTextPropertiesPtr* props)
{
    CComPtr<IAnnotation4Base> text = Child(object, 1);
    if (!text || props == nullptr)
        return E_INVALIDARG;
    return text->GetProperty(props);
}

float CQuestionUtilities::DrawToNewWidth(const boost::shared_ptr<SDGraphicsContext>& gc, IAnnotation4Base* object,
                                         float width)
{
    CComPtr<IAnnotation4Base> label = Child(object, 0);
    CComPtr<IAnnotation4Base> text = Child(object, 1);
    if (!label || !text)
        return 0;
    const RectF labelRect = RawRect(label);
    const RectF textRect = RawRect(text);
    const float offset = textRect.X - labelRect.X;

    if (gc) {
        gc->TranslateTransform(offset * 0.25f, 5);
        CStringProp number(kPropPlainText);
        label->GetProperty(&number);
        SDFont font(CAtlString(L"Arial"), kLabelSize, SDFontStyleRegular, SDUnitPixel);
        SDSolidBrush ink(Color(0xFF000000u));
        SDStringFormat format(SDSFTypeGenericDefault);
        gc->DrawString(number.m_value, number.m_value.GetLength(), &font, PointF(0, 0), &format, &ink);
        gc->TranslateTransform(-offset * 0.25f, -5);
    }

    // The text object hands out a copy of its model.
    CTextPropertiesPtr model(kPropModel, nullptr);
    GetFormattedText(object, &model);
    std::unique_ptr<CTextProperties> own(model.m_value);
    std::unique_ptr<CTextProperties> laidOut(CTextHelper::Rewrap(own.get(), width - labelRect.Width, false));
    if (!laidOut)
        return 0;
    laidOut->SetColorForPrinting(0);

    if (gc) {
        gc->TranslateTransform(offset, 0);
        laidOut->Render(gc, RectF(0, 0, kTextArea, kTextArea), kTextArea, kTextArea, kTextAlpha, 0);
        gc->TranslateTransform(-offset, 0);
    }
    return laidOut->GetControlHeight();
}

CAtlString CQuestionUtilities::GetChildText(IAnnotation4Base* object, unsigned index)
{
    CComPtr<IAnnotation4Base> child = Child(object, index);
    CStringProp text(kPropPlainText);
    if (!child || FAILED(child->GetProperty(&text)))
        return CAtlString();
    return text.m_value;
}
