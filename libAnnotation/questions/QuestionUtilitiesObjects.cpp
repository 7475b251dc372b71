// Making the objects of a question: the header, the choices of every kind,
// the position labels of ordering questions and the answer boxes.
#include "QuestionUtilities.h"

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "FontInfoProp.h"
#include "IAnnotation4Base.h"
#include "IAnnotation4List.h"
#include "IQuestionObjectMaker.h"
#include "JuniorQuestionChoiceDecorator.h"
#include "MatchingDecorator.h"
#include "MultipleChoiceDecorator.h"
#include "OrderingDecorator.h"
#include "ShortAnswerDecorator.h"
#include "TextSpansLinux.h"
#include "annotationquestion.h"
#include "genguid.h"
#include "utf8utils.h"
#include "xmlannotation.h"

namespace {

// The label a wrapped answer carries until the page numbers it.
const int kWrappedLabel = 1981;

boost::shared_ptr<IQuestionObjectMaker>& Maker()
{
    static boost::shared_ptr<IQuestionObjectMaker> maker;
    return maker;
}

CAtlStringA ChoiceText(int label)
{
    CAtlStringA xml;
    xml.Format("<choicetext label='%i'/>", label);
    return xml;
}

// The answer's object interface, taking over the one reference it was made
// with.
template <class Decorator>
CComPtr<IAnnotation4Base> Handed(Decorator* decorator)
{
    CComPtr<IAnnotation4Base> object;
    object.Attach(static_cast<IAnnotation4Base*>(static_cast<CAnnotationBase*>(decorator)));
    return object;
}

RectF RawRect(IAnnotation4Base* object)
{
    RectF rect;
    object->get_RawPosition(&rect);
    return rect;
}

} // namespace

CComPtr<IAnnotation4Base> CQuestionUtilities::CreateQuestionAnnotation(
    const CAtlString& numberText, int labelWidth, const CAtlString& text, int textWidth, const CAtlStringA& format,
    const CAtlStringA& labelStyle, const CAtlStringA& correct, const CAtlStringA& points, const CAtlStringA& tags,
    const CAtlStringA& explanation, const CAtlString& mathGradingOption, const CFontInfo* font, ITempFileManager*)
{
    CoAnnotationQuestion* made = new CoAnnotationQuestion(ANNOTATION_QUESTION, nullptr);
    CComPtr<IAnnotation4Base> question = Handed(made);
    if (font != nullptr)
        question->PutProperty(CFontInfoProp(108, *font));
    const CFontInfo* f = font != nullptr ? font : &fiHeader;
    if (FAILED(made->CreateNewChoice(numberText, f, labelWidth, text, f, textWidth, "")))
        return CComPtr<IAnnotation4Base>();
    question->PutProperty(CStringAProp(
        PROPID_QUESTIONXML, MakeQuestionXML(format, labelStyle, correct, points, tags, explanation, mathGradingOption)));
    return question;
}

CComPtr<IAnnotation4Base> CQuestionUtilities::CreateQuestionChoiceAnnotation(int label, const CAtlString& labelText,
                                                                             const CAtlString& choiceText,
                                                                             const CAtlStringA& format,
                                                                             const CFontInfo* font,
                                                                             ITempFileManager* manager, bool junior)
{
    CMultipleChoiceDecorator* made =
        junior ? new CJuniorQuestionChoiceDecorator(ANNOTATION_JUNIORQUESTIONCHOICE, manager)
               : new CMultipleChoiceDecorator(ANNOTATION_MULTIPLECHOICE, manager);
    CComPtr<IAnnotation4Base> choice = Handed(made);

    CFontInfo labelFont = fiChoice;
    const CFontInfo* textFont = &fiChoice;
    if (font != nullptr) {
        labelFont = *font;
        if (!junior)
            labelFont.m_fSize = fiChoice.m_fSize;
        textFont = font;
    }
    // A junior yes/no or true/false choice shows its own label word.
    const bool wordChoice = format.CompareNoCase("yesorno") == 0 || format.CompareNoCase("trueorfalse") == 0;
    const CAtlString shown = junior && wordChoice ? labelText : choiceText;
    if (FAILED(made->CreateNewChoice(labelText, &labelFont, shown, textFont, format)))
        return CComPtr<IAnnotation4Base>();

    choice->PutProperty(CStringAProp(PROPID_QUESTIONXML, ChoiceText(label)));
    choice->PutProperty(CStringAProp(106, MakeUTF8StringFromUnicodeString(GenUUID::NewId(CAtlString()))));
    return choice;
}

CComPtr<IAnnotation4Base> CQuestionUtilities::CreateQuestionChoiceAnnotation(CComPtr<IAnnotation4Base> object,
                                                                             const CAtlString& text,
                                                                             const CAtlStringA& format,
                                                                             const CFontInfo*, bool)
{
    const SHORTANSWERCREATESTYLE style = object ? SHORTANSWERCREATESTYLE_EXTRACT : SHORTANSWERCREATESTYLE_NEW;
    CComPtr<IAnnotation4Base> answer;
    CQuestionChoiceDecorator* decorator = nullptr;
    if (format.CompareNoCase("choice") == 0 || format.CompareNoCase("selection") == 0) {
        answer = Handed(decorator = new CMultipleChoiceDecorator(object, text, format, nullptr));
    } else if (format.CompareNoCase("numeric") == 0 || format.CompareNoCase("fraction") == 0) {
        answer = Handed(decorator = new CShortAnswerDecorator(object, true, style));
    } else if (format.CompareNoCase("short-answer") == 0) {
        answer = Handed(decorator = new CShortAnswerDecorator(object, false, style));
    } else if (format.CompareNoCase("matching") == 0) {
        // The matching item picks its side itself.
        answer = Handed(decorator = new CMatchingDecorator(object, E_POSITION_LEFT));
    } else if (format.CompareNoCase("ordering") == 0) {
        answer = Handed(decorator = new COrderingDecorator(object, E_POSITION_RIGHT));
    } else {
        return CComPtr<IAnnotation4Base>();
    }
    answer->PutProperty(CStringAProp(PROPID_QUESTIONXML, ChoiceText(kWrappedLabel)));
    decorator->CreateNewChoice(object);
    return answer;
}

CComPtr<IAnnotation4Base> CQuestionUtilities::CreateLeftOrderingQuestionChoiceAnnotation(const CAtlString& text,
                                                                                         int label)
{
    if (Maker())
        return Maker()->CreateLeftOrderingQuestionChoiceAnnotation(text, label);
    CComPtr<IAnnotation4Base> words = CTextHelper::CreateTextAnnotation(text, &fiOrderingLeft, nullptr, 800, 400, true);
    if (!words)
        return CComPtr<IAnnotation4Base>();
    RectF r = RawRect(words);
    r = RectF(r.X - 5, r.Y - 5, r.Width + 10, r.Height + 10);
    const float right = r.X + r.Width, bottom = r.Y + r.Height;
    CAtlStringA xml;
    xml.Format("<g class=\"group\" qvk_transform=\"rotate(0.00,118.25,212.25)\"><path fill-rule=\"evenodd\" "
               "d=\"M%f %f L%f %f L%f %f L%f %f z\" fill=\"#808080\" stroke=\"#808080\" stroke-width=\"3\" "
               "transform=\"rotate(0.00,119.75,213.75)\"/><path fill-rule=\"evenodd\" "
               "d=\"M%f %f L%f %f L%f %f L%f %f z\" fill=\"#ffffff\" stroke=\"#000000\" stroke-width=\"3\" "
               "transform=\"rotate(0.00,116.75,210.75)\"/></g>",
               r.X + 3, r.Y + 3, right + 3, r.Y + 3, right + 3, bottom + 3, r.X + 3, bottom + 3, r.X, r.Y, right, r.Y,
               right, bottom, r.X, bottom);
    IAnnotation4Base* made = nullptr;
    CComPtr<IAnnotation4Base> box;
    if (SUCCEEDED(CXMLAnnotationHelper::CreateAnnotationFromXMLText(xml.GetString(), nullptr, &made, false)) && made)
        box.Attach(made);
    CComPtr<IAnnotation4Base> group = CreateAnnotationObject(ANNOTATION_COLLECTION, nullptr);
    CComPtr<IAnnotation4List> list;
    if (group)
        group->QueryInterface(UUID_IAnnotation4List, reinterpret_cast<void**>(&list));
    if (!box || !list)
        return CComPtr<IAnnotation4Base>();

    // The text centred in the box and moved 10 to the right.
    const RectF t = RawRect(words), b = RawRect(box);
    words->put_RawPosition(b.X + (b.Width - t.Width) / 2 + 10, b.Y + (b.Height - t.Height) / 2,
                           b.X + (b.Width + t.Width) / 2 + 10, b.Y + (b.Height + t.Height) / 2, true);
    list->InsertAnnotation(box, -1);
    list->InsertAnnotation(words, -1);

    CComPtr<IAnnotation4Base> labelObject = Handed(new COrderingDecorator(group, E_POSITION_LEFT));
    labelObject->PutProperty(CStringAProp(PROPID_QUESTIONXML, ChoiceText(label)));
    return labelObject;
}

CComPtr<IAnnotation4Base> CQuestionUtilities::CreateQuestionShortQuestionAnnotation(CComPtr<IAnnotation4Base> object,
                                                                                    bool numeric,
                                                                                    SHORTANSWERCREATESTYLE style)
{
    return Handed(new CShortAnswerDecorator(object, numeric, style));
}

// ---------------------------------------------------------------------------
// The page controller's forms

void CQuestionUtilities::SetObjectMaker(const boost::shared_ptr<IQuestionObjectMaker>& maker)
{
    Maker() = maker;
}

CComPtr<IAnnotation4Base> CQuestionUtilities::CreateQuestionAnnotation(const SQuestionObjectSpec& outline,
                                                                       const CFontInfo& font, ITempFileManager* files)
{
    if (Maker())
        return Maker()->CreateQuestionAnnotation(outline, font, files);
    return CreateQuestionAnnotation(outline.label, outline.labelWidth, outline.text, outline.bodyWidth, outline.format,
                                    outline.labelstyle, MakeUTF8StringFromUnicodeString(outline.correct),
                                    outline.points, MakeUTF8StringFromUnicodeString(outline.tags),
                                    MakeUTF8StringFromUnicodeString(outline.explanation), outline.mathgradingoption,
                                    &font, files);
}

CComPtr<IAnnotation4Base> CQuestionUtilities::CreateQuestionChoiceAnnotation(int number, const CAtlString& displayLabel,
                                                                             const CAtlString& body,
                                                                             const CAtlStringA& format,
                                                                             const CFontInfo& font,
                                                                             ITempFileManager* files, bool junior)
{
    if (Maker())
        return Maker()->CreateQuestionChoiceAnnotation(number, displayLabel, body, format, font, files, junior);
    return CreateQuestionChoiceAnnotation(number, displayLabel, body, format, &font, files, junior);
}

CComPtr<IAnnotation4Base> CQuestionUtilities::CreateQuestionShortQuestionAnnotation(bool numeric)
{
    if (Maker())
        return Maker()->CreateQuestionShortQuestionAnnotation(numeric);
    return CreateQuestionShortQuestionAnnotation(CComPtr<IAnnotation4Base>(), numeric, SHORTANSWERCREATESTYLE_NEW);
}
