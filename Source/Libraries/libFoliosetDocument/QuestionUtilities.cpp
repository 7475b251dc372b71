/*
 * Answers questions about question and choice objects from two sources: the XML kept in their
 * description property, and their child objects. DescriptionRoot parses the XML for the attribute
 * and label readers, and Child fetches the children for the text, label rectangle and drawing
 * methods. The methods keep no state between calls, and unreadable input mostly yields a false,
 * zero or empty result.
 */
#include "QuestionUtilities.h"

#include <boost/make_shared.hpp>
#include <tinyxml.h>

#include "AnnProp.h"
#include "IAnnotation4Base.h"
#include "IAnnotation4List.h"
#include "QuestionAttributes.h"
#include "SDBitmap.h"
#include "SDFont.h"
#include "SDGraphicsContext.h"
#include "SDSolidBrush.h"
#include "SDStringFormat.h"
#include "XMLHelper.h"
#include "annotationhelper.h"
#include "utf8utils.h"

namespace {

const PROPERTYID kPlainText = 27;
const PROPERTYID kDescription = 76;
const PROPERTYID kChoiceValue = 106;
const float kTextSize = 24.0f;

// The element returned belongs to xml, so the caller's document must live as long as the element
// is used. Null covers a null object, a failed read, a parse error and a missing root alike.
const TiXmlElement* DescriptionRoot(IAnnotation4Base* object, TiXmlDocument& xml)
{
    CStringAProp description(kDescription);
    if (object == nullptr || FAILED(object->GetProperty(&description)))
        return nullptr;
    xml.Parse(description.GetValue().GetString(), nullptr, TIXML_ENCODING_UTF8);
    return xml.Error() ? nullptr : xml.RootElement();
}

void ReadNarrow(const TiXmlElement* root, const char* name, CAtlStringA& field)
{
    // An attribute that is present but empty still overwrites the field; only a missing one leaves
    // it.
    if (const char* value = root->Attribute(name))
        field = value;
}

void ReadWide(const TiXmlElement* root, const char* name, CAtlString& field)
{
    if (const char* value = root->Attribute(name))
        field = CAtlString(QString::fromUtf8(value));
}

CComPtr<IAnnotation4Base> Child(IAnnotation4Base* object, unsigned index)
{
    CComPtr<IAnnotation4List> list;
    // A null object, one without the list interface and an index past the last child all give a
    // null pointer, so callers need only one test.
    if (object == nullptr ||
        FAILED(object->QueryInterface(UUID_IAnnotation4List, reinterpret_cast<void**>(&list))) || !list ||
        index >= list->GetCount())
        return CComPtr<IAnnotation4Base>();
    return list->GetSubAnnotationByIndex(index);
}

} // namespace

CAtlString CQuestionAttributes::MakeDisplayableAnswer() const
{
    // Only short answers hold several accepted texts separated by '|'; other formats are returned
    // as stored.
    if (format != "short-answer")
        return correct;
    CAtlString lines;
    int position = 0;
    // The last token may come with the end mark already set.
    while (position >= 0) {
        CAtlString token = correct.Tokenize(L"|", position);
        token.Trim();
        // Blank parts are dropped after trimming, so "red| |blue " becomes "red" and "blue" on two
        // lines, without an empty line between them.
        if (token.IsEmpty())
            continue;
        if (!lines.IsEmpty())
            lines += L"\n";
        lines += token;
    }
    return lines;
}

bool CQuestionUtilities::GetQuestionAttributes(IAnnotation4Base* object,
                                               const boost::shared_ptr<CQuestionAttributes>& out)
{
    TiXmlDocument xml;
    const TiXmlElement* root = DescriptionRoot(object, xml);
    if (root == nullptr || !out)
        return false;
    ReadNarrow(root, "format", out->format);
    ReadNarrow(root, "labelstyle", out->labelstyle);
    ReadWide(root, "correct", out->correct);
    ReadNarrow(root, "points", out->points);
    ReadWide(root, "tags", out->tags);
    ReadWide(root, "explanation", out->explanation);
    ReadWide(root, "mathgradingoption", out->mathgradingoption);
    return true;
}

int CQuestionUtilities::GetRawChoiceLabel(IAnnotation4Base* choice)
{
    TiXmlDocument xml;
    const TiXmlElement* root = DescriptionRoot(choice, xml);
    // Stays 0 when the description can't be read or the attribute is missing or not a number.
    int label = 0;
    if (root != nullptr)
        root->QueryIntAttribute("label", &label);
    return label;
}

CAtlString CQuestionUtilities::GetChoiceValueFromRawLabel(CAnnotationArray& objects, int label)
{
    CAtlString value;
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        IAnnotation4Base* object = objects[i];
        // Since an unreadable label counts as 0, searching for 0 also matches choices that have no
        // label.
        if (!CAnnotationManipulator::IsChoiceOrSelectionAnnotation(object) || GetRawChoiceLabel(object) != label)
            continue;
        CStringAProp stored(kChoiceValue);
        // A later match replaces the value even when its read fails, which then leaves an empty
        // string.
        value = SUCCEEDED(object->GetProperty(&stored)) ? MakeWideStringFromUTF8String(stored.GetValue())
                                                        : CAtlString();
    }
    return value;
}

bool CQuestionUtilities::IsChoiceCorrect(int number, const CAtlStringA& list)
{
    // Whole tokens are compared as text: in "1 10", 1 and 10 are found but 0 is not, and "01" does
    // not match 1.
    CAtlStringA wanted;
    wanted.Format("%d", number);
    int position = 0;
    // Tokenize sets the position to -1 once the list is used up, which ends the loop.
    while (position >= 0) {
        const CAtlStringA token = list.Tokenize(" ", position);
        if (!token.IsEmpty() && token == wanted)
            return true;
    }
    return false;
}

bool CQuestionUtilities::IsValidQuestion(IAnnotation4Base* question, const CAnnotationArray& choices)
{
    if (question == nullptr)
        return false;
    boost::shared_ptr<CQuestionAttributes> attributes = boost::make_shared<CQuestionAttributes>();
    // The result is not needed: after a failed read the format keeps its initial value and the
    // test below still runs.
    GetQuestionAttributes(question, attributes);
    const size_t count = choices.GetCount();
    // No lower bound here, so a numeric or fraction question without any choices is valid.
    if (attributes->format == "numeric" || attributes->format == "fraction")
        return count <= 10;
    return count >= 2 && count <= 10;
}

CAtlString CQuestionUtilities::GetFormattedNumberDisplay(const CAtlString& text)
{
    return text;
}

CAtlString CQuestionUtilities::GetChildText(IAnnotation4Base* object, unsigned index)
{
    CComPtr<IAnnotation4Base> child = Child(object, index);
    CStringProp text(kPlainText);
    // A missing child and a failed read both give an empty text, which DrawToNewWidth treats as
    // nothing to draw.
    if (!child || FAILED(child->GetProperty(&text)))
        return CAtlString();
    return text.GetValue();
}

RectF CQuestionUtilities::GetLabelRect(IAnnotation4Base* choice)
{
    CComPtr<IAnnotation4Base> label = Child(choice, 0);
    if (!label || choice == nullptr)
        return RectF();
    RectF outer, inner;
    choice->get_RawPosition(&outer);
    label->get_RawPosition(&inner);
    // Both positions are in the same space, so subtracting the choice's corner makes the label
    // relative: a choice at X 100 with its label at X 112 gives 12. The size is unchanged.
    return RectF(inner.X - outer.X, inner.Y - outer.Y, inner.Width, inner.Height);
}

float CQuestionUtilities::DrawToNewWidth(const boost::shared_ptr<SDGraphicsContext>& context, IAnnotation4Base* object,
                                         float width)
{
    if (object == nullptr || width <= 0)
        return 0;
    CAtlString text = GetChildText(object, 0);
    const CAtlString body = GetChildText(object, 1);
    // The space is added only between two non-empty parts: "A" and "Paris" give "A Paris", while a
    // lone part stays as it is.
    if (!text.IsEmpty() && !body.IsEmpty())
        text += L" ";
    text += body;
    if (text.IsEmpty())
        return 0;
    SDFont font(CAtlString(L"Arial"), kTextSize, SDFontStyleRegular, SDUnitPixel);
    SDStringFormat format(SDSFTypeGenericDefault);
    // Measuring needs a context; a scratch one stands in for a null one.
    // The bitmap must outlive the painter made on it.
    boost::shared_ptr<SDBitmap> scratch;
    boost::shared_ptr<SDGraphicsContext> measure = context;
    if (!measure) {
        scratch.reset(new SDBitmap(10, 10));
        measure.reset(new SDGraphicsContext(boost::shared_ptr<SDImage>(scratch)));
    }
    RectF used;
    // The huge layout height leaves only the width to limit the text, so the height measured is
    // that of all wrapped lines.
    measure->MeasureString(text, text.GetLength(), &font, RectF(0, 0, width, 1.0e9f), &format, &used);
    if (context) {
        SDSolidBrush ink(Color(0xFF000000u));
        // Drawn with the same font, format and width as measured, so the lines break alike and fit
        // the measured height.
        context->DrawString(text, text.GetLength(), &font, RectF(0, 0, width, used.Height), &format, &ink);
    }
    return used.Height;
}
