/*
 * A page element is cloned on load, and the clone is walked at once to collect the lesson files
 * its attributes name, then again at each save to write it through the XML writer. Drawing
 * succeeds without painting. CKeptContentScope shares no state with these objects: it raises a
 * per-thread flag and puts back the earlier value when it ends.
 */
#include "AnnotationKeptElement.h"

#include <cstring>

#include <tinyxml.h>

#include "createorvelxmlwriter.h"
#include "utf8utils.h"

namespace {

thread_local bool t_keepingContent = false;

// Attributes through which page content names a file of the lesson.
bool NamesFile(const char* attribute)
{
    static const char* const kNames[] = {"xlink:href", "href", "src", "cachedfile", "token", "file"};
    for (const char* name : kNames) {
        if (std::strcmp(attribute, name) == 0)
            return true;
    }
    return false;
}

// A name inside the working folder: relative, no "..", no scheme or data.
bool IsLessonFile(const CAtlString& value)
{
    // The colon test covers schemes, data values and drive letters. The empty test comes first
    // because value[0] is read right after it.
    if (value.IsEmpty() || value[0] == L'/' || value[0] == L'#' || value.Find(L':') >= 0 ||
        value.Find(L'\\') >= 0)
        return false;
    // The added slashes let one search find a dot segment at the start, middle or end: "../a.png"
    // becomes "/../a.png/" and is refused, while "a..b.png" passes.
    const CAtlString wrapped = CAtlString(L"/") + value + L"/";
    return wrapped.Find(L"/../") < 0 && wrapped.Find(L"/./") < 0;
}

HRESULT WriteElement(const TiXmlElement* element, IORVELXMLWriter* writer)
{
    HRESULT hr = writer->startElement(element->Value());
    if (FAILED(hr))
        return hr;
    // Attributes go out before any child, while the start tag can still take them.
    for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next()) {
        hr = writer->WriteTextAttribute(attribute->Name(), attribute->Value());
        if (FAILED(hr))
            return hr;
    }
    for (const TiXmlNode* child = element->FirstChild(); child; child = child->NextSibling()) {
        if (const TiXmlElement* inner = child->ToElement())
            hr = WriteElement(inner, writer);
        else if (const TiXmlText* text = child->ToText())
            hr = writer->WriteEscapedElementContents(text->Value());
        if (FAILED(hr))
            return hr;
    }
    return writer->endElement(element->Value());
}

} // namespace

CoAnnotationKeptElement::CoAnnotationKeptElement(ANNOTATION_TYPE kind, ITempFileManager* manager)
    : CAnnotationBase(manager), m_kind(kind)
{
}

CoAnnotationKeptElement::~CoAnnotationKeptElement() = default;

HRESULT CoAnnotationKeptElement::LoadFromXML(TiXmlElement* element)
{
    if (element == nullptr)
        return E_INVALIDARG;
    // The copy belongs to this object, so the caller may free its document after the load.
    m_element.reset(static_cast<TiXmlElement*>(element->Clone()));
    if (!m_element)
        return E_OUTOFMEMORY;
    // A second load starts a new list instead of adding to the old one.
    m_files.RemoveAll();
    NoteNamedFiles(m_element.get());
    return S_OK;
}

void CoAnnotationKeptElement::NoteNamedFiles(const TiXmlElement* element)
{
    for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next()) {
        if (!NamesFile(attribute->Name()))
            continue;
        const CAtlString value = MakeWideStringFromUTF8String(CAtlStringA(attribute->Value()));
        if (IsLessonFile(value))
            m_files.Add(value);
    }
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        NoteNamedFiles(child);
}

HRESULT CoAnnotationKeptElement::SaveToXML(XSAVE, IORVELXMLWriter* writer, long)
{
    if (writer == nullptr)
        return E_INVALIDARG;
    // An object that was never loaded writes nothing and still reports success.
    if (!m_element)
        return S_OK;
    return WriteElement(m_element.get(), writer);
}

HRESULT CoAnnotationKeptElement::DrawAnnotation(const SDGraphicsContextPtr&, RectF, bool, float)
{
    return S_OK;
}

ANNOTATION_TYPE CoAnnotationKeptElement::GetAnnotationType()
{
    return ANNOTATION_NONE;
}

bool CoAnnotationKeptElement::IsKeptElement(IAnnotation4Base* object)
{
    // The cast of a null pointer is null, so null counts as not kept.
    return dynamic_cast<CoAnnotationKeptElement*>(object) != nullptr;
}

CKeptContentScope::CKeptContentScope() : m_saved(t_keepingContent)
{
    t_keepingContent = true;
}

CKeptContentScope::~CKeptContentScope()
{
    // Restoring instead of clearing lets scopes nest: when an inner one ends, the outer one is
    // still active.
    t_keepingContent = m_saved;
}

bool CKeptContentScope::IsActive()
{
    return t_keepingContent;
}
