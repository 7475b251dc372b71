/*
 * Holds a question or a question choice as a compound of a number object at index 0 and a text
 * object at index 1; loaded XML may bring a third child. CreateNewChoice or LoadFromXML fills the
 * list, and both finish by recalculating the bounding rectangle. After that, InsertAnnotation
 * swaps the number or the text in place, while the list calls for removing children or inserting
 * several are refused. Property calls are answered from a child, from members kept here or by the
 * base classes. The language direction decides on which side the number stands.
 */
#include "annotationquestion.h"

#include <tinyxml.h>

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "FontInfoProp.h"
#include "TextSpansLinux.h"
#include "createorvelxmlwriter.h"
#include "xmlgetfromnode.h"

namespace {

const PROPERTYID kPropModel = 25;
const PROPERTYID kPropCombined = 28;
const PROPERTYID kPropHasMetafile = 57;
const PROPERTYID kPropChildList = 60;
const PROPERTYID kPropNumberText = 94;
const PROPERTYID kPropQuestionText = 95;
const PROPERTYID kPropValue = 106;
const PROPERTYID kPropLabelWidth = 107;
const PROPERTYID kPropQuestionFont = 108;
const PROPERTYID kPropLanguageDirection = 122;
const PROPERTYID kPropSupported = 150;

// The number and the text keep this gap to the object's edges.
const float kEdgeGap = 4.0f;
// Text objects are laid out in edit boxes this high.
const int kEditHeight = 1000;

// The property routing, the direction switch and InsertAnnotation rely on these indexes, so the
// number has to enter the list before the text.
const unsigned kNumberChild = 0;
const unsigned kTextChild = 1;

} // namespace

const wchar_t* const CoAnnotationQuestion::XMLDescriptionClass =
    L"Specifies the class attribute of 'g' tag; Valid values are 'questionchoice','question' etc..";
const wchar_t* const CoAnnotationQuestion::XMLDescriptionLabelWidth =
    L"Annotation's labelwidth parameter, used to set the offset bounding rect of an annotation.";
const wchar_t* const CoAnnotationQuestion::XMLDescriptionLanguageDirection =
    L"Annotation's language_direction parameter, used to specify the language direction whether it is "
    L"left(true value) or right(false value) aligned.";

CoAnnotationQuestion::CoAnnotationQuestion(ANNOTATION_TYPE type, ITempFileManager* manager)
    : CCompoundAnnotation(manager),
      m_type(type),
      m_bSupported(true),
      m_bLanguageDirection(true),
      m_labelWidth(0),
      m_bHasQuestionFont(false)
{
    m_bGroupable = false;
    m_fSelectionMargin = 0.0f;
}

CoAnnotationQuestion::~CoAnnotationQuestion() = default;

bool CoAnnotationQuestion::RegisterWithFactory()
{
    bool registered = true;
    for (ANNOTATION_TYPE type : {ANNOTATION_QUESTIONCHOICE, ANNOTATION_QUESTION}) {
        // The registration stands left of the && so that the second type is still tried after the
        // first has failed; turned round, a false result would skip the call. The type is captured
        // by value, as the loop variable is gone when the factory makes an object.
        registered = CAnnotationFactory::RegisterKind(type, [type](ITempFileManager* manager) -> IAnnotation4Base* {
                         return new CoAnnotationQuestion(type, manager);
                     }) &&
                     registered;
    }
    return registered;
}

// ---------------------------------------------------------------------------
// Identity

HRESULT CoAnnotationQuestion::QueryInterface(const _GUID& riid, void** ppvObject)
{
    return QueryBaseOrListInterface(riid, static_cast<IAnnotation4List*>(this), ppvObject);
}

ULONG CoAnnotationQuestion::AddRef()
{
    return CAnnotationBase::AddRef();
}

ULONG CoAnnotationQuestion::Release()
{
    return CAnnotationBase::Release();
}

ANNOTATION_TYPE CoAnnotationQuestion::GetAnnotationType()
{
    return m_type;
}

void CoAnnotationQuestion::SetCalculateStraightLineEndPropertyNeeded(bool) {}

HRESULT CoAnnotationQuestion::OnLButtonUp(unsigned, PointF, float)
{
    return S_OK;
}

// ---------------------------------------------------------------------------
// Properties

HRESULT CoAnnotationQuestion::GetProperty(CAnnProp* property)
{
    if (property == nullptr)
        return E_POINTER;
    switch (property->m_propertyID) {
    case PROPID_GROUPABLE:
        return AnswerProp<CBoolProp>(property, false);
    // Ids 25 and 95 go to the text and 94 to the number. The child gets the request with its id
    // unchanged, so it has to know these ids itself. While the list is empty the answer is
    // E_INVALIDARG.
    case kPropModel:
    case kPropQuestionText:
    case kPropNumberText: {
        const unsigned index = property->m_propertyID == kPropNumberText ? kNumberChild : kTextChild;
        if (index >= m_annotations.GetCount() || !m_annotations[index])
            return E_INVALIDARG;
        return m_annotations[index]->GetProperty(property);
    }
    case kPropCombined:
        return GetCombinedProperty(property);
    // The answer is the return code alone: S_FALSE when a metafile is among the children, S_OK
    // when none is. Both pass SUCCEEDED, so a caller has to compare the code itself.
    case kPropHasMetafile:
        for (size_t i = 0; i < m_annotations.GetCount(); ++i) {
            if (m_annotations[i] && m_annotations[i]->GetAnnotationType() == ANNOTATION_METAFILE)
                return S_FALSE;
        }
        return S_OK;
    case kPropChildList:
        // Hands out the address of the live list, not a copy. It is good only as long as this
        // object lives, and changes made through it skip the checks in InsertAnnotation.
        return AnswerProp<CAnnotationArrayPtrProp>(property, &m_annotations);
    case PROPID_QUESTIONXML:
        // An empty question XML counts as not set, unlike property 106 below, which also answers
        // with an empty string.
        if (m_strQuestionXML.IsEmpty())
            return E_NOTIMPL;
        return AnswerProp<CStringAProp>(property, m_strQuestionXML);
    case kPropValue:
        return AnswerProp<CStringAProp>(property, m_strValue);
    case kPropQuestionFont:
        if (!m_bHasQuestionFont)
            return E_NOTIMPL;
        return AnswerProp<CFontInfoProp>(property, m_questionFont);
    case kPropLanguageDirection:
        return AnswerProp<CBoolProp>(property, m_bLanguageDirection);
    case kPropSupported:
        return AnswerProp<CBoolProp>(property, m_bSupported);
    default:
        return CCompoundAnnotation::GetProperty(property);
    }
}

HRESULT CoAnnotationQuestion::StoreProperty(const CAnnProp& property)
{
    switch (property.m_propertyID) {
    case PROPID_TRANSPARENCY:
        // The number keeps its own transparency.
        for (size_t i = kTextChild; i < m_annotations.GetCount(); ++i) {
            if (m_annotations[i])
                m_annotations[i]->PutProperty(property);
        }
        return CAnnotationBase::StoreProperty(property);
    case PROPID_QUESTIONXML:
    case kPropValue: {
        const CStringAProp* text = PropAs<CStringAProp>(property);
        if (text == nullptr)
            return E_INVALIDARG;
        (property.m_propertyID == PROPID_QUESTIONXML ? m_strQuestionXML : m_strValue) = text->m_value;
        return S_OK;
    }
    case kPropLabelWidth: {
        const CLongProp* width = PropAs<CLongProp>(property);
        if (width == nullptr)
            return E_INVALIDARG;
        // Storing the width moves no child; SaveToXML writes it out as labelwidth.
        m_labelWidth = width->m_value;
        return S_OK;
    }
    case kPropQuestionFont: {
        const CFontInfoProp* font = PropAs<CFontInfoProp>(property);
        if (font == nullptr)
            return E_INVALIDARG;
        m_questionFont = font->m_value;
        m_bHasQuestionFont = true;
        return S_OK;
    }
    case kPropLanguageDirection: {
        const CBoolProp* direction = PropAs<CBoolProp>(property);
        if (direction == nullptr)
            return E_INVALIDARG;
        // An equal value is skipped, so a repeated call doesn't push the children back to the
        // edges. The result of the switch isn't checked: without children the flag is still set,
        // and SaveToXML writes it.
        if (direction->m_value != m_bLanguageDirection) {
            SwitchQuestionAnnotationSubPos(direction->m_value);
            m_bLanguageDirection = direction->m_value;
        }
        return S_OK;
    }
    case kPropSupported: {
        const CBoolProp* supported = PropAs<CBoolProp>(property);
        if (supported == nullptr)
            return E_INVALIDARG;
        m_bSupported = supported->m_value;
        return S_OK;
    }
    default:
        // Goes straight to CAnnotationBase, past CCompoundAnnotation, whereas GetProperty falls
        // back on the compound class.
        return CAnnotationBase::StoreProperty(property);
    }
}

// ---------------------------------------------------------------------------
// Building and laying out the children

HRESULT CoAnnotationQuestion::CreateNewChoice(const CAtlString& numberText, const CFontInfo* numberFont,
                                              int labelWidth, const CAtlString& text, const CFontInfo* textFont,
                                              int textWidth, const CAtlStringA&)
{
    // Expects an empty list: the children are appended, so after a second call indexes 0 and 1
    // would still hold the first pair.
    CComPtr<IAnnotation4Base> number =
        CTextHelper::CreateTextAnnotation(numberText, numberFont, nullptr, labelWidth, kEditHeight, true);
    CComPtr<IAnnotation4Base> question = CTextHelper::CreateTextAnnotation(
        text.IsEmpty() ? CAtlString(L" ") : text, textFont, nullptr, textWidth, kEditHeight, true);
    // Tested before anything is added, so a failure leaves the list as it was.
    if (!number || !question)
        return E_FAIL;

    float left = 0, top = 0, right = 0, bottom = 0;
    // The text moves right by the label width to leave room for the number. With a label width of
    // 40, a text from 0 to 300 ends up from 40 to 340, still 300 wide.
    question->get_RawPosition(&left, &top, &right, &bottom);
    question->put_RawPosition(left + labelWidth, top, right + labelWidth, bottom, true);

    m_annotations.Add(number);
    m_annotations.Add(question);
    m_labelWidth = labelWidth;
    RecalculateBoundingRect(true);
    return S_OK;
}

HRESULT CoAnnotationQuestion::SwitchQuestionAnnotationSubPos(bool leftToRight)
{
    if (m_annotations.GetCount() <= kTextChild || !m_annotations[kNumberChild] || !m_annotations[kTextChild])
        return E_INVALIDARG;
    IAnnotation4Base* number = m_annotations[kNumberChild];
    IAnnotation4Base* text = m_annotations[kTextChild];
    float qLeft = 0, qTop = 0, qRight = 0, qBottom = 0;
    float l0 = 0, t0 = 0, r0 = 0, b0 = 0;
    float l1 = 0, t1 = 0, r1 = 0, b1 = 0;
    // All three rectangles are read before a child moves, so both offsets start from the same
    // layout.
    get_RawPosition(&qLeft, &qTop, &qRight, &qBottom);
    number->get_RawPosition(&l0, &t0, &r0, &b0);
    text->get_RawPosition(&l1, &t1, &r1, &b1);
    // Take an object from 0 to 500, a number from 4 to 44 and a text from 60 to 460. Left to
    // right, the number moves by 0 and the text by 36, to end at 496. Right to left, the number
    // moves by 452, to 456 through 496, and the text by -56, to 4 through 404. The vertical offset
    // is 0 in both cases.
    if (leftToRight) {
        number->OffsetBoundingRect(qLeft - l0 + kEdgeGap, 0);
        text->OffsetBoundingRect(qRight - r1 - kEdgeGap, 0);
    } else {
        number->OffsetBoundingRect(qRight - r0 - kEdgeGap, 0);
        text->OffsetBoundingRect(qLeft - l1 + kEdgeGap, 0);
    }
    const CBoolProp direction(kPropLanguageDirection, leftToRight);
    number->PutProperty(direction);
    return text->PutProperty(direction);
}

// ---------------------------------------------------------------------------
// XML

HRESULT CoAnnotationQuestion::SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page)
{
    if (writer == nullptr)
        return E_INVALIDARG;
    if (NeedsLegacySave(mode))
        return SaveLegacyAnnotation(writer);

    WriteStartLinkTagIfNeeded(mode, writer, page);
    writer->startElement("g");
    // Attributes belong to the start tag, so all of them have to be written before votemetadata
    // and the children.
    writer->WriteTextAttribute("class", m_type == ANNOTATION_QUESTION ? "question" : "questionchoice");
    writer->WriteLongAttribute("labelwidth", LONG(m_labelWidth));
    writer->WriteBOOLAttribute("language_direction", m_bLanguageDirection);
    AddAttributes(mode, writer);
    if (!m_strQuestionXML.IsEmpty()) {
        // The question XML is an element of its own: written as it is.
        writer->startElement("votemetadata");
        writer->WriteElementContents(m_strQuestionXML.GetString());
        writer->endElement("votemetadata");
    }
    SaveSubAnnotationsToXML(mode, writer);
    writer->endElement("g");
    WriteEndLinkTagIfNeeded(mode, writer, page);
    return S_OK;
}

HRESULT CoAnnotationQuestion::LoadFromXML(TiXmlElement* element)
{
    CAtlStringA kind;
    HRESULT hr = CXMLElementReader::GetTextAttributeFromNode(element, "class", kind, XMLDescriptionClass);
    if (FAILED(hr))
        return hr;
    // Case is ignored, so Question loads like question, and the type found here replaces the one
    // set by the constructor. A different class is refused before any member has changed.
    if (kind.CompareNoCase("questionchoice") == 0)
        m_type = ANNOTATION_QUESTIONCHOICE;
    else if (kind.CompareNoCase("question") == 0)
        m_type = ANNOTATION_QUESTION;
    else
        return E_INVALIDARG;

    CXMLElementReader::GetLongAttributeFromNode(element, "labelwidth", &m_labelWidth, XMLDescriptionLabelWidth);
    m_bLanguageDirection = true;
    CXMLElementReader::GetBOOLAttributeFromNode(element, "language_direction", &m_bLanguageDirection,
                                                XMLDescriptionLanguageDirection);

    // Takes the first element inside votemetadata, which is where SaveToXML puts the question XML.
    // Without one, m_strQuestionXML keeps its earlier value.
    if (const TiXmlElement* metadata = CXMLElementReader::GetNamedChildNode(element, "votemetadata")) {
        if (const TiXmlElement* questionXML = metadata->FirstChildElement())
            CXMLElementReader::GetNodeXML(questionXML, m_strQuestionXML);
    }

    CCompoundAnnotation::LoadFromXML(element);
    // The count decides whether the load is accepted: a number and a text, or these and one more.
    // On a refusal the type and the attributes have already been set.
    const size_t count = m_annotations.GetCount();
    if (count != 2 && count != 3)
        return E_INVALIDARG;
    return RecalculateBoundingRect(true);
}

// ---------------------------------------------------------------------------
// IAnnotation4List

unsigned CoAnnotationQuestion::GetCount()
{
    return static_cast<unsigned>(m_annotations.GetCount());
}

CComPtr<IAnnotation4Base> CoAnnotationQuestion::GetSubAnnotationByIndex(unsigned index)
{
    if (index >= m_annotations.GetCount())
        return CComPtr<IAnnotation4Base>();
    return m_annotations[index];
}

HRESULT CoAnnotationQuestion::InsertAnnotation(IAnnotation4Base* child, int index)
{
    // Only the number and the text can be replaced, and only where they are.
    if (child == nullptr || index < 0 || index > int(kTextChild) || size_t(index) >= m_annotations.GetCount())
        return E_INVALIDARG;
    // A text needs a number beside it, since its top is taken from there. Just the top edge
    // changes: with the number at Y 100, a child from 120 to 180 is put at 100 to 180, so its
    // height grows from 60 to 80.
    if (index == int(kTextChild)) {
        if (!m_annotations[kNumberChild])
            return E_INVALIDARG;
        if (m_annotations[kTextChild]) {
            float left = 0, top = 0, right = 0, bottom = 0;
            child->get_RawPosition(&left, &top, &right, &bottom);
            const RectF number = m_annotations[kNumberChild]->get_RedrawRectF(true);
            child->put_RawPosition(left, number.Y, right, bottom, true);
        }
    }
    // A new child has to be told the direction here, as StoreProperty passes it on only when the
    // value changes.
    child->PutProperty(CBoolProp(kPropLanguageDirection, m_bLanguageDirection));
    m_annotations[size_t(index)] = child;
    RecalculateBoundingRect(true);
    return S_OK;
}

HRESULT CoAnnotationQuestion::InsertAnnotation2(IAnnotation4Base* child, int index)
{
    return InsertAnnotation(child, index);
}

// An object that isn't a child also gives 0, the same value as the number.
unsigned CoAnnotationQuestion::GetIndexForAnnotation(IAnnotation4Base* child)
{
    for (size_t i = 0; i < m_annotations.GetCount(); ++i) {
        if (m_annotations[i].p == child)
            return static_cast<unsigned>(i);
    }
    return 0;
}

// The other methods count on a number and a text being there, so children can't be taken out;
// RemoveAll refuses as well.
HRESULT CoAnnotationQuestion::RemoveAnnotation(IAnnotation4Base*)
{
    return E_NOTIMPL;
}

HRESULT CoAnnotationQuestion::FindSubAnnWithSnapInfo(CComPtr<IAnnotation4Base>&)
{
    return E_NOTIMPL;
}

HRESULT CoAnnotationQuestion::InsertAnnotations(IAnnotation4List*)
{
    return E_NOTIMPL;
}

HRESULT CoAnnotationQuestion::RemoveAll()
{
    return E_NOTIMPL;
}

CComPtr<IAnnotation4Base> CoAnnotationQuestion::GetSubAnnotationByPoint(PointF point, float zoom,
                                                                        unsigned long long mask, HITTEST* hit,
                                                                        ANNOTATION_TYPE type)
{
    return CCompoundAnnotation::GetSubAnnotationByPoint(point, zoom, mask, hit, type);
}

HRESULT CoAnnotationQuestion::RecalculateBoundingRect(bool follow)
{
    return CCompoundAnnotation::RecalculateBoundingRect(follow);
}

// The answer is no even for the id of one of the children.
bool CoAnnotationQuestion::HasAnnotation(ANNOTATION_ID)
{
    return false;
}
