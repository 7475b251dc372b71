// Typed readers over TinyXML elements, the counterparts of the XML writer:
// names, text, number, boolean, colour and Base64 attributes, lists, child
// lookups by name and by path, and the XML text of an element.
#pragma once

#include "WinTypes.h"
#include "AtlString.h"
#include "AtlContainers.h"

class TiXmlAttribute;
class TiXmlElement;

// The number at the start of text as the readers take it: text that is no
// number, or a number no float holds (not a number, infinite, beyond the
// float range), is 0, so that no object reads a coordinate it cannot draw.
float FiniteFloatFromText(const char* text);
// The same for the text from begin up to end, which need not be terminated.
float FiniteFloatFromRange(const char* begin, const char* end);

// Appends the element's attributes in document order.
HRESULT GetNodeAttributes(const TiXmlElement* element, CAtlArray<const TiXmlAttribute*>& attributes);

// What a reader's caller says it reads, for diagnostics. It only points at
// the text: reading an attribute allocates nothing for it.
class XMLReadDescription
{
public:
    XMLReadDescription() = default;
    XMLReadDescription(const wchar_t* text) : m_text(text) {}
    XMLReadDescription(const CAtlString& text) : m_text(text.GetString()) {}
    XMLReadDescription(const char* text) : m_narrow(text) {}
    CAtlString Text() const
    {
        return m_text != nullptr ? CAtlString(m_text) : CAtlString(m_narrow != nullptr ? m_narrow : "");
    }

private:
    const wchar_t* m_text = nullptr;
    const char* m_narrow = nullptr;
};

// All static. The trailing description names the caller for diagnostics.
class CXMLElementReader
{
public:
    static HRESULT GetNodeName(const TiXmlElement* element, CAtlStringA& name);
    static HRESULT GetElementValue(const TiXmlElement* element, CAtlStringA& text);
    static HRESULT GetDataElementValue(const TiXmlElement* element, CAtlStringA& text);
    static HRESULT GetElementValueW(const TiXmlElement* element, CAtlString& text);

    static TiXmlElement* GetNamedChildNode(const TiXmlElement* element, const char* name);
    static TiXmlElement* GetFirstNonEmptyChild(const TiXmlElement* element);
    static HRESULT GetChildNodes(const TiXmlElement* element, CAtlArray<TiXmlElement*>& children);
    // path is a chain of names each after a '/', as in "/devices/device".
    static HRESULT GetNamedChildNodes(const TiXmlElement* element,
                                      CAtlArray<TiXmlElement*>& found, const char* path);
    static HRESULT GetNodeXML(const TiXmlElement* element, CAtlStringA& text);

    static HRESULT GetTextAttributeFromNode(const TiXmlElement* element, const char* name,
                                            CAtlStringA& value,
                                            XMLReadDescription description = XMLReadDescription());
    static HRESULT GetTextAttributeFromNodeW(const TiXmlElement* element, const char* name,
                                             CAtlString& value,
                                             XMLReadDescription description = XMLReadDescription());
    static HRESULT GetLongAttributeFromNode(const TiXmlElement* element, const char* name,
                                            long* value,
                                            XMLReadDescription description = XMLReadDescription());
    static HRESULT GetLongAttributeFromNode(const TiXmlElement* element, const char* name,
                                            LONG* value,
                                            XMLReadDescription description = XMLReadDescription());
    static HRESULT GetBOOLAttributeFromNode(const TiXmlElement* element, const char* name,
                                            bool* value,
                                            XMLReadDescription description = XMLReadDescription());
    static HRESULT GetFloatAttributeFromNode(const TiXmlElement* element, const char* name,
                                             float* value,
                                             XMLReadDescription description = XMLReadDescription());
    // "#rrggbb" to 0x00BBGGRR; "none" to 0xFFFFFFFF.
    static HRESULT GetColorAttributeFromNode(const TiXmlElement* element, const char* name,
                                             unsigned long* value,
                                             XMLReadDescription description = XMLReadDescription());
    static HRESULT GetColorAttributeFromNode(const TiXmlElement* element, const char* name,
                                             DWORD* value,
                                             XMLReadDescription description = XMLReadDescription());
    // The Base64 text of a "data:;base64," attribute, still encoded.
    static HRESULT GetBase64AttributeFromNode(const TiXmlElement* element, const char* name,
                                              CAtlStringA& text,
                                              XMLReadDescription description = XMLReadDescription());
    static HRESULT GetBase64FlashDataFromNode(const TiXmlElement* element, const char* name,
                                              CAtlStringA& text,
                                              XMLReadDescription description = XMLReadDescription());
    static HRESULT GetCommaSeperatedArrayAttribute(const TiXmlElement* element, const char* name,
                                                   CAtlArray<CAtlStringA>& values,
                                                   XMLReadDescription description = XMLReadDescription());
};
