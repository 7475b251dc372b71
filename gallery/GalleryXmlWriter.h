// The gallery's XML documents written as one sequence of writer calls:
// after the first failing call no more are made and that failure is kept,
// so a document that could not be written whole is never taken for one.
#pragma once

#include <functional>

#include "WinTypes.h"
#include "createorvelxmlwriter.h"

class CGalleryXmlWriter
{
public:
    explicit CGalleryXmlWriter(IORVELXMLWriter* writer) : m_writer(writer) {}

    HRESULT Result() const { return FAILED(m_result) ? m_result : S_OK; }
    IORVELXMLWriter* Writer() const { return m_writer; }

    void Header() { Call([&] { return m_writer->OutputXMLHeader(); }); }
    void Start(const char* name) { Call([&] { return m_writer->startElement(name); }); }
    void End(const char* name) { Call([&] { return m_writer->endElement(name); }); }
    void Attribute(const char* name, const char* value)
    {
        Call([&] { return m_writer->WriteTextAttribute(name, value); });
    }
    void Text(const char* text) { Call([&] { return m_writer->WriteEscapedElementContents(text); }); }
    void Element(const char* name, const char* text)
    {
        Call([&] { return m_writer->WriteEscapedSimpleTextElement(name, text); });
    }
    // Any other step that writes through the writer, such as a record
    // writing its own element.
    void Call(const std::function<HRESULT()>& step)
    {
        if (SUCCEEDED(m_result))
            m_result = step();
    }

    // A "lom:string" of a langstring.
    void String(const char* language, const char* text)
    {
        Start("lom:string");
        Attribute("language", language);
        Text(text);
        End("lom:string");
    }
    // An element holding one "lom:string".
    void LangString(const char* name, const char* language, const char* text)
    {
        Start(name);
        String(language, text);
        End(name);
    }
    // A LOM vocabulary value: its source and the term.
    void Vocabulary(const char* name, const char* value)
    {
        Start(name);
        Element("lom:source", "LOMv1.0");
        Element("lom:value", value);
        End(name);
    }

private:
    IORVELXMLWriter* m_writer;
    HRESULT m_result = S_OK;
};
