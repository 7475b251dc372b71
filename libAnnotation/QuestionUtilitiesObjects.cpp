// Making the objects of a question through the installed maker, and the
// display labels and placement they are given.
#include "QuestionUtilities.h"

#include "AnnProp.h"
#include "IAnnotation4Base.h"
#include "IQuestionObjectMaker.h"

namespace {

boost::shared_ptr<IQuestionObjectMaker>& Maker()
{
    static boost::shared_ptr<IQuestionObjectMaker> maker;
    return maker;
}

} // namespace

const float CQuestionUtilities::TOP_MARGIN = 30.0f;
const float CQuestionUtilities::CHOICE_INDENT = 26.0f;
const float CQuestionUtilities::QUESTION_TO_CHOICE_SPACING = 20.0f;
const float CQuestionUtilities::CHOICE_TO_CHOICE_SPACING = 2.0f;
const float CQuestionUtilities::QUESTION_WIDTH = 740.0f;
const float CQuestionUtilities::CHOICE_WIDTH = 644.0f;
const float CQuestionUtilities::DistanceBetweenLeftAndRight = 20.0f;

void CQuestionUtilities::SetObjectMaker(const boost::shared_ptr<IQuestionObjectMaker>& maker)
{
    Maker() = maker;
}

CComPtr<IAnnotation4Base> CQuestionUtilities::CreateQuestionAnnotation(const SQuestionObjectSpec& outline,
                                                                       const CFontInfo& font, ITempFileManager* files)
{
    return Maker() ? Maker()->CreateQuestionAnnotation(outline, font, files) : CComPtr<IAnnotation4Base>();
}

CComPtr<IAnnotation4Base> CQuestionUtilities::CreateQuestionChoiceAnnotation(int number, const CAtlString& displayLabel,
                                                                             const CAtlString& body,
                                                                             const CAtlStringA& format,
                                                                             const CFontInfo& font,
                                                                             ITempFileManager* files, bool junior)
{
    if (!Maker())
        return CComPtr<IAnnotation4Base>();
    return Maker()->CreateQuestionChoiceAnnotation(number, displayLabel, body, format, font, files, junior);
}

CComPtr<IAnnotation4Base> CQuestionUtilities::CreateQuestionShortQuestionAnnotation(bool numeric)
{
    return Maker() ? Maker()->CreateQuestionShortQuestionAnnotation(numeric) : CComPtr<IAnnotation4Base>();
}

CAtlString CQuestionUtilities::MapLabelToDisplay(int number, const CAtlStringA& labelstyle)
{
    if (labelstyle == "true/false" || labelstyle == "true-false")
        return number == 1 ? CAtlString(L"True") : CAtlString(L"False");
    if (labelstyle == "yes/no" || labelstyle == "yes-no")
        return number == 1 ? CAtlString(L"Yes") : CAtlString(L"No");
    if (number < 1 || number > 10)
        return CAtlString(L"<invalid>");
    const wchar_t letter[2] = {wchar_t(L'A' + number - 1), 0};
    return CAtlString(letter);
}

void CQuestionUtilities::AlignRight(IAnnotation4Base* object, float margin, float width)
{
    if (object == nullptr)
        return;
    RectF r;
    object->get_RawPosition(&r);
    r.X = width - margin - r.Width;
    object->put_RawPosition(r);
}

CComPtr<IAnnotation4Base> CQuestionUtilities::CreateLeftOrderingQuestionChoiceAnnotation(const CAtlString& displayLabel,
                                                                                         int number)
{
    if (!Maker())
        return CComPtr<IAnnotation4Base>();
    return Maker()->CreateLeftOrderingQuestionChoiceAnnotation(displayLabel, number);
}

void CQuestionUtilities::AlignWholeQuestionAnnotation(IAnnotation4Base* object, bool toLeft, float margin, float width)
{
    if (object == nullptr)
        return;
    if (!toLeft) {
        AlignRight(object, margin, width);
        return;
    }
    RectF r;
    object->get_RawPosition(&r);
    r.X = margin;
    object->put_RawPosition(r);
}

bool CQuestionUtilities::GetQuestionAnnotationLanguageDirection(IAnnotation4Base* object)
{
    CBoolProp leftToRight(122, true);
    if (object == nullptr || FAILED(object->GetProperty(&leftToRight)))
        return true;
    return leftToRight.m_value;
}

float CQuestionUtilities::GetQuestionAnnotationMargin(ANNOTATION_TYPE type)
{
    const int kind = int(type);
    return kind == 14 || kind == 26 || kind == 27 ? 30.0f : 56.0f;
}

CAtlStringA CQuestionUtilities::MakeRawChoiceLabel(IAnnotation4Base*, int number, const CAtlStringA&)
{
    CAtlStringA text;
    text.Format("<choicetext label='%i'/>", number);
    return text;
}

CAtlString CQuestionUtilities::MapBodyToDisplay(int, const CAtlStringA&, const CAtlString& text)
{
    return text;
}
