// The choice style of question objects and the visible-content test of
// MathML text.
#include "annotationhelper.h"

#include <tinyxml.h>

#include "AnnProp.h"
#include "XMLHelper.h"
#include "utf8utils.h"
#include "xmlgetfromnode.h"

namespace {

// The annotation texts that MathType leaves in an otherwise empty equation.
const char kMathTypeEmptyA[] =
    "MathType@MTEF@5@5@+=feaakuWunfKuubItVrxzI92BRbstHrhAGuezPrxAV5gaamXvP5wqSXMqHnxAJn0BKvguHDwzZbqefqvATv2CG4uz3"
    "bIuV1wyUbqedmvETj2BSbqee0evGueE0jxyaibaieYlf9irVeeu0dXdh9vqqj=hEeeu0xXdbba9frFj0=OqFfea0dXdd9vqaq=JfrVkFHe9pg"
    "ea0dXdar=Jb9hs0dXdbPYxe9vr0=vr0=vqpWqaaeaabiGaciaacaqaceaabaqaamaaaOqaaiabloW6ecaa@3BCE@";
// SemanticsHasContent compares both texts whole and case-sensitively, so a change to a single
// character here ends the match.
const char kMathTypeEmptyB[] =
    "MathType@MTEF@5@5@+=feaakuWunfKuubItVrxzI92BRbstHrhAGuezPrxAV5gaamXvP5wqSXMqHnxAJn0BKvguHDwzZbqefqvATv2CG4uz3"
    "bIuV1wyUbqedmvETj2BSbqee0evGueE0jxyaibaieYlf9irVeeu0dXdh9vqqj=hEeeu0xXdbba9frFj0=OqFfea0dXdd9vqaq=JfrVkFHe9pg"
    "ea0dXdar=Jb9hs0dXdbPYxe9vr0=vr0=vqpWqaaeaabiGaciaacaqaceaabaqaamaaaOqaaiablsW6fcaa@3BD0@";

// One character is enough: the loop stops at the first that IsMTSymbol accepts, and empty text
// gives false.
bool HasVisibleContent(const CAtlString& text)
{
    for (int i = 0; i < text.GetLength(); ++i) {
        if (IsMTSymbol(static_cast<uint32_t>(text[i])))
            return true;
    }
    return false;
}

CAtlString ElementText(const TiXmlElement* element)
{
    CAtlString text;
    CXMLElementReader::GetElementValueW(element, text);
    return text;
}

// The "format" and "labelstyle" of the first element of the question XML;
// both stay empty when the XML is missing or does not parse.
void ReadQuestionStyle(IAnnotation4Base* object, CAtlStringA& format, CAtlStringA& labelStyle)
{
    // Both early returns leave the two strings as they came in. IsStyle passes empty ones, which
    // match no style name, so a question without readable XML has neither style.
    CStringAProp questionXML(PROPID_QUESTIONXML);
    object->GetProperty(&questionXML);
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
    if (FAILED(TiXmlHelper::InitializeTiXmlDocumentFromText(document, questionXML.m_value)))
        return;
    const TiXmlElement* root = document->RootElement();
    if (root == nullptr)
        return;
    CXMLElementReader::GetTextAttributeFromNode(root, "format", format);
    CXMLElementReader::GetTextAttributeFromNode(root, "labelstyle", labelStyle);
}

// A style can be spelled in two ways, case ignored: format "choice" with labelstyle "Yes/No" makes
// IsYesNoQuestion true, and so does format "yesorno" with whatever labelstyle.
bool IsStyle(IAnnotation4Base* object, const char* choiceLabel, const char* ownFormat)
{
    // A null object is no question of any style.
    if (object == nullptr)
        return false;
    CAtlStringA format, labelStyle;
    ReadQuestionStyle(object, format, labelStyle);
    return (format.CompareNoCase("choice") == 0 && labelStyle.CompareNoCase(choiceLabel) == 0) ||
           format.CompareNoCase(ownFormat) == 0;
}

// The "semantics" element: a MathType annotation of an empty equation
// counts as content, as does any other child with content; with no other
// child the element's own text decides.
bool SemanticsHasContent(TiXmlElement* semantics)
{
    // Set by a child that is no annotation and was found empty; the element's own text then has no
    // say in the result.
    bool hadOtherChild = false;
    CAtlArray<TiXmlElement*> children;
    if (SUCCEEDED(CXMLElementReader::GetChildNodes(semantics, children))) {
        for (size_t i = 0; i < children.GetCount(); ++i) {
            CAtlStringA name;
            if (FAILED(CXMLElementReader::GetNodeName(children[i], name)))
                continue;
            if (name.Compare("annotation") == 0) {
                CAtlStringA text;
                CXMLElementReader::GetElementValue(children[i], text);
                if (text.Compare(kMathTypeEmptyA) == 0 || text.Compare(kMathTypeEmptyB) == 0)
                    return true;
                continue;
            }
            // This calls back into the tree walk that called this function. Each round goes at
            // least one level deeper, so the recursion ends at the leaves.
            if (CAnnotationManipulator::HasMSBInMathMLPStringNode(children[i]))
                return true;
            hadOtherChild = true;
        }
    }
    if (hadOtherChild)
        return false;
    CAtlString own = ElementText(semantics);
    // Only spaces are trimmed, so a text of two spaces is empty while a tab left in the text
    // counts as content.
    own.TrimLeft(L' ');
    own.TrimRight(L' ');
    return !own.IsEmpty();
}

} // namespace

bool CAnnotationManipulator::IsYesNoQuestion(IAnnotation4Base* object)
{
    return IsStyle(object, "yes/no", "yesorno");
}

bool CAnnotationManipulator::IsTrueFalseQuestion(IAnnotation4Base* object)
{
    return IsStyle(object, "true/false", "trueorfalse");
}

bool CAnnotationManipulator::HasMSBInMathMLPString(const CAtlString& mathML)
{
    // Text that does not parse counts as content unless it is empty, so a false answer means
    // either empty text or XML in which the walk found nothing.
    CAtlStringA text = MakeUTF8StringFromUnicodeString(mathML);
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
    if (FAILED(TiXmlHelper::InitializeTiXmlDocumentFromText(document, text)))
        return !text.IsEmpty();
    // A document without an element has a null root, which the walk answers with false.
    return HasMSBInMathMLPStringNode(document->RootElement());
}

// Depth-first search that stops at the first sign of content. For each child it tests the tokens
// right beneath that child, then the child's own name, and then goes into the child.
bool CAnnotationManipulator::HasMSBInMathMLPStringNode(TiXmlElement* element)
{
    if (element == nullptr)
        return false;
    CAtlArray<TiXmlElement*> children;
    if (FAILED(CXMLElementReader::GetChildNodes(element, children)))
        return false;

    static const char* const kTokenNames[] = {"mo", "mn", "mi", "mrow"};
    for (size_t i = 0; i < children.GetCount(); ++i) {
        TiXmlElement* child = children[i];
        for (const char* tokenName : kTokenNames) {
            TiXmlElement* token = CXMLElementReader::GetNamedChildNode(child, tokenName);
            if (token != nullptr && HasVisibleContent(ElementText(token)))
                return true;
        }

        CAtlStringA name;
        if (SUCCEEDED(CXMLElementReader::GetNodeName(child, name))) {
            // These count by their presence alone: an mfrac with empty parts is content although
            // it holds no character.
            if (name.Compare("msqrt") == 0 || name.Compare("mroot") == 0 || name.Compare("mfrac") == 0 ||
                name.Compare("menclose") == 0)
                return true;
            // A false answer here does not end the search; the walk below still goes into the
            // semantics element.
            if (name.Compare("semantics") == 0 && SemanticsHasContent(child))
                return true;
        }

        if (HasMSBInMathMLPStringNode(child))
            return true;
    }
    return false;
}
