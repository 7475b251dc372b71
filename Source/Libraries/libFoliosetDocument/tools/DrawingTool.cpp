/*
 * Turns annotation objects into tool XML and back, compares tool XML element by element and moves
 * settings in and out of typed property records. Derived tools supply CreateToolPrototype;
 * StorePrototype keeps its result in m_prototype, while StoreXmlFromPrototype keeps only the XML
 * of a passing one. Both conversions go through ObjectXML and ObjectFromXML, which hold a numeric
 * locale guard while they work. The ToolProperty functions at the end report a record of the wrong
 * class instead of converting it, except that line caps and dash styles also accept a plain
 * number.
 */
#include "DrawingTool.h"

#include <boost/shared_ptr.hpp>
#include <cstring>
#include <tinyxml.h>

#include "ITempFileManager.h"
#include "ScopedCNumericLocale.h"
#include "XMLHelper.h"
#include "utf8utils.h"
#include "xmlannotation.h"
#include "xmlgetfromnode.h"

// Both are empty pointers, so they compare equal to each other and to any other empty tool
// pointer.
const boost::shared_ptr<CDrawingTool> NULL_DRAWING_TOOL;
const boost::shared_ptr<CDrawingTool> NO_TOOL;

CDrawingTool::CDrawingTool() {}

CDrawingTool::~CDrawingTool() {}

CAtlStringA CDrawingTool::GetName() const
{
    return m_name;
}

void CDrawingTool::SetName(const CAtlStringA& name)
{
    m_name = name;
}

TOOL CDrawingTool::GetCurrentToolType() const
{
    return TOOL_SELECTION;
}

void CDrawingTool::UpdateFromPrototype(IAnnotation4Base* object)
{
    // Emptied first, so a null object leaves the tool without XML instead of with that of the
    // previous object.
    m_toolXML.Empty();
    if (object != nullptr)
        m_toolXML = ObjectXML(object);
}

CSize CDrawingTool::GetMenuItemSize()
{
    return CSize(100, 40);
}

CAtlStringA CDrawingTool::GetToolXML()
{
    return m_toolXML;
}

// Calls a virtual method. From a constructor the version of the class under construction runs, so
// the fields it reads must be set before this call. An empty result also replaces an earlier
// prototype.
void CDrawingTool::StorePrototype()
{
    m_prototype = CreateToolPrototype(boost::shared_ptr<ITempFileManager>());
}

CAtlStringA CDrawingTool::StoreXmlFromPrototype()
{
    CComPtr<IAnnotation4Base> prototype = CreateToolPrototype(boost::shared_ptr<ITempFileManager>());
    // When no object can be made, the former tool XML stays and is answered.
    if (prototype)
        m_toolXML = ObjectXML(prototype);
    return m_toolXML;
}

// The stored prototype is not carried over here; a kind that needs one builds it in the
// constructor of its copy, as CFancyPenTool does.
void CDrawingTool::CopyBaseTo(CDrawingTool& copy) const
{
    copy.m_toolXML = m_toolXML;
    copy.SetName(GetName());
}

CAtlStringA CDrawingTool::ObjectXML(IAnnotation4Base* object)
{
    CAtlStringA xml;
    if (object == nullptr)
        return xml;
    // The guard lives until the return and so covers the whole generation; the null case has left
    // before it is set up.
    CScopedCNumericLocale numbers;
    CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(object, xml, XSAVE(0));
    return xml;
}

CComPtr<IAnnotation4Base> CDrawingTool::ObjectFromXML(const CAtlStringA& xml, ITempFileManager* folder)
{
    CComPtr<IAnnotation4Base> object;
    if (xml.IsEmpty())
        return object;
    CScopedCNumericLocale numbers;
    IAnnotation4Base* made = nullptr;
    // A success code alone is not enough, since the out pointer may still be null. Attach takes
    // over the reference that the call handed out, without adding another.
    if (SUCCEEDED(CXMLAnnotationHelper::CreateAnnotationFromXMLText(xml.GetString(), folder, &made, false)) &&
        made != nullptr)
        object.Attach(made);
    return object;
}

// ---------------------------------------------------------------------------
// XML comparisons

bool CDrawingTool::isException(const CAtlString& name, const CAtlArray<CAtlString>& exceptions)
{
    // Exact comparison, case included; an empty list excludes nothing.
    for (size_t i = 0; i < exceptions.GetCount(); ++i) {
        if (name == exceptions[i])
            return true;
    }
    return false;
}

bool CDrawingTool::HaveSameAttributeValue(TiXmlElement* own, TiXmlElement* other, const char* name)
{
    if (own == nullptr || other == nullptr || name == nullptr)
        return false;
    if (std::strcmp(own->Value(), other->Value()) != 0)
        return false;
    const char* mine = own->Attribute(name);
    const char* theirs = other->Attribute(name);
    // A missing or empty value does not count as equal, so two elements that both lack the
    // attribute answer false.
    if (mine == nullptr || theirs == nullptr || *mine == '\0' || *theirs == '\0')
        return false;
    // Values are compared as text: "3" and "3.0" differ.
    return std::strcmp(mine, theirs) == 0;
}

namespace {

// Passes over a whole run of excluded siblings, not just one, and answers null when none is left.
// Element names are widened from UTF-8 because the exception list holds wide strings.
TiXmlElement* SkipExceptions(TiXmlElement* element, const CAtlArray<CAtlString>& exceptions)
{
    while (element != nullptr &&
           CDrawingTool::isException(MakeWideStringFromUTF8String(CAtlStringA(element->Value())), exceptions))
        element = element->NextSiblingElement();
    return element;
}

} // namespace

// Walks both sibling lists in step, so the order of elements matters. Excluded names are skipped
// on each side separately: with "points" excluded, the lists points, path and path line up at
// path.
bool CDrawingTool::IsSameXmlElement(TiXmlElement* own, TiXmlElement* other,
                                    const CAtlArray<CAtlString>& exceptions)
{
    // Siblings are walked in a loop and children by recursion, so a long
    // list of elements does not deepen the stack.
    for (;;) {
        own = SkipExceptions(own, exceptions);
        other = SkipExceptions(other, exceptions);
        // Reaching the end of either list ends the walk with success, so elements left over on the
        // other side make no difference, and a null argument compares as the same.
        if (other == nullptr || own == nullptr)
            return true;
        if (std::strcmp(own->Value(), other->Value()) != 0)
            return false;
        // Only the other side's attributes are looked at.
        for (const TiXmlAttribute* attribute = other->FirstAttribute(); attribute != nullptr;
             attribute = attribute->Next()) {
            // The same list excludes attributes as well as elements.
            if (isException(MakeWideStringFromUTF8String(CAtlStringA(attribute->Name())), exceptions))
                continue;
            const char* mine = own->Attribute(attribute->Name());
            // An attribute that is missing or empty on the own side is a difference, even if the
            // other side's value is empty too.
            if (mine == nullptr || *mine == '\0' || std::strcmp(mine, attribute->Value()) != 0)
                return false;
        }
        // Must come before the step to the next siblings, which replaces both pointers. Only child
        // elements are followed, so text between tags is not compared.
        if (!IsSameXmlElement(own->FirstChildElement(), other->FirstChildElement(), exceptions))
            return false;
        own = own->NextSiblingElement();
        other = other->NextSiblingElement();
    }
}

bool CDrawingTool::AddNewAttributeToXMLNode(CAtlStringA& xml, const CAtlStringA& elementName,
                                            const CAtlStringA& attributeName, const CAtlString& value)
{
    if (attributeName.IsEmpty() || value.IsEmpty() || elementName.IsEmpty())
        return false;
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument);
    TiXmlHelper::InitializeTiXmlDocumentFromText(document, xml.GetString());
    const CAtlStringA utf8Value = MakeUTF8StringFromUnicodeString(value);
    bool matched = false;
    CAtlStringA result;
    // Only top-level elements are visited; a nested element of the same name keeps its attributes.
    for (TiXmlElement* element = document->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        CAtlStringA name;
        // An element whose name or text cannot be read is left out of the rebuilt text.
        if (FAILED(CXMLElementReader::GetNodeName(element, name)))
            continue;
        if (name == elementName) {
            // Replaces the value if the attribute already exists.
            element->SetAttribute(attributeName.GetString(), utf8Value.GetString());
            matched = true;
        }
        CAtlStringA text;
        if (FAILED(CXMLElementReader::GetNodeXML(element, text)))
            continue;
        result += text;
    }
    // Written back even without a match, so a false answer at this point can still come with a
    // rebuilt text.
    xml = result;
    return matched;
}

// ---------------------------------------------------------------------------
// Property records

namespace ToolProperty {

// Leaves the value alone when the record is of another class, so a tool's setting survives a put
// of the wrong kind.
template <class Record, class Value>
bool TakeAs(const CAnnProp& property, Value& value)
{
    const Record* record = PropAs<Record>(property);
    if (record == nullptr)
        return false;
    value = static_cast<Value>(record->m_value);
    return true;
}

// The counterpart of TakeAs: a record of another class is left unwritten and answered with
// E_INVALIDARG.
template <class Record, class Value>
HRESULT GiveAs(CAnnProp* property, Value value)
{
    Record* record = PropAs<Record>(property);
    if (record == nullptr)
        return E_INVALIDARG;
    record->m_value = value;
    return S_OK;
}

bool TakeColor(const CAnnProp& property, COLORREF& value)
{
    return TakeAs<CColorProp>(property, value);
}

bool TakeLong(const CAnnProp& property, LONG& value)
{
    return TakeAs<CLongProp>(property, value);
}

bool TakeBool(const CAnnProp& property, bool& value)
{
    return TakeAs<CBoolProp>(property, value);
}

// The cap's own record class is tried first, then a plain number: a long record holding 2 gives
// the cap whose value is 2. If neither fits, the value stays.
bool TakeLineCap(const CAnnProp& property, eSDLineCap& value)
{
    if (TakeAs<CLineCapProp>(property, value))
        return true;
    LONG number = 0;
    if (!TakeLong(property, number))
        return false;
    value = static_cast<eSDLineCap>(number);
    return true;
}

bool TakeDashStyle(const CAnnProp& property, eSDDashStyle& value)
{
    if (TakeAs<CDashStyleProp>(property, value))
        return true;
    LONG number = 0;
    if (!TakeLong(property, number))
        return false;
    value = static_cast<eSDDashStyle>(number);
    return true;
}

HRESULT GiveColor(CAnnProp* property, COLORREF value)
{
    return GiveAs<CColorProp>(property, value);
}

HRESULT GiveLong(CAnnProp* property, LONG value)
{
    return GiveAs<CLongProp>(property, value);
}

HRESULT GiveBool(CAnnProp* property, bool value)
{
    return GiveAs<CBoolProp>(property, value);
}

// A failed first attempt has written nothing, so the second can try the same record as a number;
// E_INVALIDARG comes back only when both classes fail.
HRESULT GiveLineCap(CAnnProp* property, eSDLineCap value)
{
    if (SUCCEEDED(GiveAs<CLineCapProp>(property, value)))
        return S_OK;
    return GiveAs<CLongProp>(property, static_cast<LONG>(value));
}

HRESULT GiveDashStyle(CAnnProp* property, eSDDashStyle value)
{
    if (SUCCEEDED(GiveAs<CDashStyleProp>(property, value)))
        return S_OK;
    return GiveAs<CLongProp>(property, static_cast<LONG>(value));
}

} // namespace ToolProperty
