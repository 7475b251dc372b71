#include "XMLItemBase.h"

#include "utf8utils.h"

#include <tinyxml.h>

void CXMLItemBase::Serialize(FILE* file)
{
    if (!file)
        return;
    CAtlString text;
    ConvertToXML(&text);
    // UTF-8 keeps every label intact; the file is read back as UTF-8.
    CAtlStringA bytes = MakeUTF8StringFromUnicodeString(text);
    if (bytes.GetLength() > 0)
        fwrite(bytes.GetString(), 1, static_cast<size_t>(bytes.GetLength()), file);
}

void CXMLItemBase::ConvertToXML(CAtlString* out)
{
    if (!out)
        return;
    CAtlString name;
    GetBlockDesc(&name);
    out->Append(L"<");
    out->Append(name);
    AddPropertiesToXML(out);
    out->Append(L">");
    AddItemsToXML(out);
    out->Append(L"</");
    out->Append(name);
    out->Append(L">\n");
}

void CXMLItemBase::AppendAttribute(CAtlString* out, const wchar_t* name, const CAtlString& value,
                                   const wchar_t* separator)
{
    out->Append(separator);
    out->Append(name);
    out->Append(L"=\"");
    out->Append(EscapeXML(value));
    out->Append(L"\"");
}

void CXMLItemBase::AppendAttribute(CAtlString* out, const wchar_t* name, long value, const wchar_t* separator)
{
    CAtlString number;
    number.Format(L"%ld", value);
    AppendAttribute(out, name, number, separator);
}

CAtlString CXMLItemBase::EscapeXML(const CAtlString& text)
{
    CAtlString escaped;
    for (int i = 0; i < text.GetLength(); ++i) {
        wchar_t ch = text[i];
        switch (ch) {
        case L'&': escaped.Append(L"&amp;"); break;
        case L'<': escaped.Append(L"&lt;"); break;
        case L'>': escaped.Append(L"&gt;"); break;
        case L'"': escaped.Append(L"&quot;"); break;
        case L'\'': escaped.Append(L"&apos;"); break;
        default: escaped.Append(ch); break;
        }
    }
    return escaped;
}

CAtlString CXMLItemBase::ContentToXML(const CAtlString& content)
{
    CAtlString trimmed(content);
    trimmed.Trim();
    if (!trimmed.IsEmpty() && trimmed[0] == L'<') {
        TiXmlDocument document;
        CAtlStringA bytes = MakeUTF8StringFromUnicodeString(content);
        document.Parse(bytes.GetString(), nullptr, TIXML_ENCODING_UTF8);
        if (!document.Error() && document.RootElement())
            return content;
    }
    return EscapeXML(content);
}
