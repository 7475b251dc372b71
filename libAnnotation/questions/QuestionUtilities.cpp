// The question XML of question and choice objects, its parsed attributes,
// the correctness marks and the default looks of answer boxes and download
// placeholders.
#include "QuestionUtilities.h"

#include <QObject>

#include <boost/make_shared.hpp>
#include <tinyxml.h>

#include "IAnnotation4Base.h"
#include "QuestionAttributes.h"
#include "ResourceManagerFactory.h"
#include "XMLHelper.h"
#include "utf8utils.h"
#include "xmlannotation.h"
#include "xmlgetfromnode.h"

namespace {

const COLORREF kBlack = 0x00000000;
const COLORREF kOrderingOrange = 0x00FF8409;

const char kCorrectMark[] =
    "<path fill-rule=\"evenodd\" d=\"M291.25 226.49 L276.43 250.75 L270.50 241.05 L272.03 238.56 L276.43 245.77 "
    "L289.73 224.00 z\" fill=\"#32cd32\" stroke=\"#32cd32\" stroke-width=\"1\" "
    "transform=\"rotate(0.00,280.88,237.38)\"/>";
const char kWrongMark[] =
    "<path fill-rule=\"evenodd\" d=\"M305.00 309.50 L313.50 301.00 L315.00 302.50 L306.50 311.00 L315.00 319.50 "
    "L313.50 321.00 L305.00 312.50 L296.50 321.00 L295.00 319.50 L303.50 311.00 L295.00 302.50 L296.50 301.00 z\" "
    "fill=\"#ff0000\" stroke=\"#ff0000\" stroke-width=\"1\" transform=\"rotate(0.00,305.00,311.00)\"/>";
const char kArrowMark[] =
    "<line x1=\"333.50\" y1=\"186.00\" x2=\"352.50\" y2=\"186.00\" stroke-linecap=\"round\" stroke=\"#2289e3\" "
    "stroke-width=\"3\" marker-end=\"url(#ArrowEnd0)\" transform=\"rotate(0.00,343.00,186.00)\"/>";

// The first element of the object's question XML, parsed into the document;
// null when the object has none or it does not parse.
TiXmlElement* QuestionXMLRoot(IAnnotation4Base* object, const boost::shared_ptr<TiXmlDocument>& document)
{
    // Null is accepted here, so the public methods that take an object can pass theirs on without
    // testing it.
    if (object == nullptr)
        return nullptr;
    CStringAProp xml(PROPID_QUESTIONXML);
    if (FAILED(object->GetProperty(&xml)) || xml.m_value.IsEmpty())
        return nullptr;
    // The returned element belongs to the document, which the caller creates and must keep alive
    // for as long as it uses the element.
    if (FAILED(TiXmlHelper::InitializeTiXmlDocumentFromText(document, xml.m_value.GetString())))
        return nullptr;
    // The element's name is not checked, so question and choice XML are both read through here; a
    // leading declaration or comment is skipped.
    return document->FirstChildElement();
}

// Takes the attribute's bytes as they stand, without conversion, and drops the reader's result, so
// a missing attribute is no error.
void ReadNarrow(const TiXmlElement* root, const char* name, CAtlStringA& field, const wchar_t* description)
{
    CXMLElementReader::GetTextAttributeFromNode(root, name, field, description);
}

void ReadWide(const TiXmlElement* root, const char* name, CAtlString& field, const wchar_t* description)
{
    // Reading goes through a local string because the field is wide and the attribute is UTF-8;
    // the field is assigned only after a successful read and so keeps its earlier value otherwise.
    CAtlStringA text;
    if (SUCCEEDED(CXMLElementReader::GetTextAttributeFromNode(root, name, text, description)))
        field = MakeWideStringFromUTF8String(text);
}

// Copies the text byte by byte with the five XML special characters
// replaced by their entities; an existing entity has its ampersand escaped
// again, so that the text reads back exactly as given.
CAtlStringA escapestring(const CAtlStringA& text)
{
    CAtlStringA escaped;
    // Going byte by byte is sound for UTF-8: every byte of a multi-byte character is 0x80 or above
    // and can't be mistaken for one of the five ASCII characters. As an example, a<b&amp; becomes
    // a&lt;b&amp;amp;.
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '\'': escaped += "&apos;"; break;
        case '"': escaped += "&quot;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        default: escaped += c; break;
        }
    }
    return escaped;
}

// A value as it can stand in the question XML: cut before the first bytes
// that are no UTF-8 (as the readers of wide values cut it), which would
// otherwise run into the quote that closes the value; then the markup
// characters escaped.
CAtlStringA XMLValue(const CAtlStringA& text)
{
    // The round trip through wide text has to come first; it works on the plain value, and
    // escaping afterwards adds only ASCII.
    return escapestring(MakeUTF8StringFromUnicodeString(MakeWideStringFromUTF8String(text)));
}

} // namespace

const CFontInfo CQuestionUtilities::fiChoice(L"Arial", 1, 24.0f, false, false, false, kBlack);
const CFontInfo CQuestionUtilities::fiOrderingLeft(L"Arial", 1, 24.0f, true, false, false, kOrderingOrange);
const CFontInfo CQuestionUtilities::fiHeader(L"Arial", 1, 28.0f, true, false, false, kBlack);

// The typographic quotes are the bytes 0x91 and 0x92 of the text as it has
// always been written.
const wchar_t* const CQuestionUtilities::XMLDescriptionFormat =
    L"format parameter, specifies the format of the Question. e.g. \x91"
    L"choice\x92, \x92trueorfalse\x92, \x92yesorno\x92, \x92selection\x92 etc.";
const wchar_t* const CQuestionUtilities::XMLDescriptionLabelStyle =
    L"labelstyle parameter, used to specify the label style of Question.";
const wchar_t* const CQuestionUtilities::XMLDescriptionCorrect =
    L"correct parameter, used to set the attributes of Question annotation.";
const wchar_t* const CQuestionUtilities::XMLDescriptionPoints =
    L"points parameter, used to set the attributes of Question annotation.";
const wchar_t* const CQuestionUtilities::XMLDescriptionTags =
    L"tags parameter, used to set the attributes of Question annotation.";
const wchar_t* const CQuestionUtilities::XMLDescriptionExplanation =
    L"explanation parameter, used to set the attributes of Question annotation.";
const wchar_t* const CQuestionUtilities::XMLDescriptionMathGradingOption =
    L"mathgradingoption parameter, used to set the attributes of Question annotation.";
const wchar_t* const CQuestionUtilities::XMLDescriptionLabel =
    L"label attribute, used for sequential adding of annotations in an annotation array.";

CComPtr<IAnnotation4Base> CQuestionUtilities::CreateCorrectnessAnnotation(E_CORRECTNESS kind)
{
    const char* snippet = nullptr;
    switch (kind) {
    case CORRECTNESS_CORRECT: snippet = kCorrectMark; break;
    case CORRECTNESS_WRONG: snippet = kWrongMark; break;
    case CORRECTNESS_ARROW: snippet = kArrowMark; break;
    default: return CComPtr<IAnnotation4Base>();
    }
    // The creation result is not examined. The pointer starts out null, so callers should test the
    // returned object, not only the kind they asked for.
    CComPtr<IAnnotation4Base> mark;
    CXMLAnnotationHelper::CreateAnnotationFromXMLText(snippet, nullptr, &mark, false);
    return mark;
}

bool CQuestionUtilities::GetQuestionAttributes(IAnnotation4Base* object,
                                               const boost::shared_ptr<CQuestionAttributes>& out)
{
    // Declared in this scope because root points into it until the last attribute has been read.
    boost::shared_ptr<TiXmlDocument> document = boost::make_shared<TiXmlDocument>();
    const TiXmlElement* root = QuestionXMLRoot(object, document);
    // Both conditions are settled before the first field is written, which is what keeps the
    // record untouched when false is returned.
    if (root == nullptr || !out)
        return false;
    // Format, label style and points stay narrow; the other four values are converted to wide
    // text. A true result means only that an element was found, not that it had any of these
    // attributes.
    ReadNarrow(root, "format", out->format, XMLDescriptionFormat);
    ReadNarrow(root, "labelstyle", out->labelstyle, XMLDescriptionLabelStyle);
    ReadWide(root, "correct", out->correct, XMLDescriptionCorrect);
    ReadNarrow(root, "points", out->points, XMLDescriptionPoints);
    ReadWide(root, "tags", out->tags, XMLDescriptionTags);
    ReadWide(root, "explanation", out->explanation, XMLDescriptionExplanation);
    ReadWide(root, "mathgradingoption", out->mathgradingoption, XMLDescriptionMathGradingOption);
    return true;
}

CAtlStringA CQuestionUtilities::MakeQuestionXML(const CAtlStringA& format, const CAtlStringA& labelStyle,
                                                const CAtlStringA& correct, const CAtlStringA& points,
                                                const CAtlStringA& tags, const CAtlStringA& explanation,
                                                const CAtlString& mathGradingOption)
{
    CAtlStringA xml;
    // Values stand between single quotes, which is why the apostrophe must be among the escaped
    // characters. A percent sign in a value is harmless, since values are arguments and not part
    // of the format. The temporary strings live until the whole call ends, so their pointers stay
    // valid while Format reads them.
    xml.Format("<questiontext format='%s' labelstyle='%s' correct='%s' points='%s' tags='%s' explanation='%s' "
               "mathgradingoption='%s'/>",
               XMLValue(format).GetString(), XMLValue(labelStyle).GetString(), XMLValue(correct).GetString(),
               XMLValue(points).GetString(), XMLValue(tags).GetString(), XMLValue(explanation).GetString(),
               XMLValue(MakeUTF8StringFromUnicodeString(mathGradingOption)).GetString());
    return xml;
}

CAtlStringA CQuestionUtilities::MakeRawChoiceLabel(IAnnotation4Base* choice, int label, const CAtlStringA& format)
{
    boost::shared_ptr<TiXmlDocument> document = boost::make_shared<TiXmlDocument>();
    TiXmlElement* root = QuestionXMLRoot(choice, document);
    // Must stay at function scope: root may point to it until the XML has been written out.
    TiXmlElement fresh("choicetext");
    if (root == nullptr)
        root = &fresh;
    // Only these two attributes are replaced or added; others already on the element are kept.
    // With label 2 stored and 3 passed, the result carries label 3 once. The format needs no
    // XMLValue here, because TinyXML holds attribute values unescaped.
    root->SetAttribute("label", label);
    root->SetAttribute("format", format.GetString());
    CAtlStringA xml;
    CXMLElementReader::GetNodeXML(root, xml);
    return xml;
}

int CQuestionUtilities::GetRawChoiceLabel(IAnnotation4Base* choice)
{
    boost::shared_ptr<TiXmlDocument> document = boost::make_shared<TiXmlDocument>();
    const TiXmlElement* root = QuestionXMLRoot(choice, document);
    // Zero is preset so that an absent element or attribute gives the documented result; a caller
    // can't tell it from a stored label of 0.
    long label = 0;
    if (root != nullptr)
        CXMLElementReader::GetLongAttributeFromNode(root, "label", &label, XMLDescriptionLabel);
    return static_cast<int>(label);
}

CShortAnswerAttributes CQuestionUtilities::GetDefaultShortAnswerAttribute()
{
    CShortAnswerAttributes look;
    // The translation is looked up at each call and stored as UTF-8. The temporary byte array
    // lasts to the end of this statement, long enough for the text to be copied.
    look.placeholderText = QObject::tr("Students type their answers here").toUtf8().constData();
    // Opaque mid grey, with the alpha in the top byte, unlike the COLORREF constants above, whose
    // top byte is zero.
    look.colour = 0xFF808080;
    look.fontFace = "Arial";
    look.fontSize = 16;
    return look;
}

DownloadingPlaceHolderAttributes
CQuestionUtilities::GetDefaultDownloadingPlaceHolderAttributes(DownloadingPlaceHolderType kind)
{
    // Stays null for an unknown kind, which then skips the translation lookup below but still
    // receives the identifier, value and font.
    const char* text = nullptr;
    switch (kind) {
    case DOWNLOADING_PLACEHOLDER_DOWNLOADING: text = "Content is still being downloaded."; break;
    case DOWNLOADING_PLACEHOLDER_UNABLE_TO_CONNECT:
        text = "Unable to connect to the class. Some content wasn't downloaded for this page.";
        break;
    case DOWNLOADING_PLACEHOLDER_PARTLY_DOWNLOADED: text = "Some content wasn't downloaded for this page."; break;
    default: break;
    }
    DownloadingPlaceHolderAttributes look;
    if (text != nullptr)
        look.text = CResourceManagerFactory::GetResourceManager()->GetTranslatedString(text, "Response");
    // The same identifier is given for every kind, so it marks an object as a placeholder but
    // can't tell one kind from another.
    look.identifier = L"hardcoded.BNLAD7CF2FRK7DGGRKQ0OHSB0";
    look.value = 255;
    look.fontFace = L"Arial";
    look.fontSize = 18;
    return look;
}
