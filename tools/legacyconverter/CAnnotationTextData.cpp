#include "CAnnotationTextData.h"

#include "CException.h"
#include "CSerializer.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"

#include <vector>

void CAnnotationTextData::get_Size(tagPOINT pair, long* size)
{
    if (pair.x == pair.y)
        *size = pair.x;
    else
        *size = static_cast<long>((pair.x + pair.y) * 0.5 + 0.5);
}

HRESULT CAnnotationTextData::LoadAnnotation(IStream* stream)
{
    LoadAnnotationBase(stream);
    try {
        fsk::CIStreamSerializer serializer(stream);
        m_colour = serializer.GetDWord();
        m_bold = serializer.GetByte() != 0;
        m_italic = serializer.GetByte() != 0;
        serializer.GetString(m_face);
        m_charSet = serializer.GetByte();
        serializer.GetWord();
        CAtlString text;
        serializer.GetString(text);
        PutFullFormatedText(text);
        m_sizePair = serializer.GetPoint();
        get_Size(m_sizePair, &m_fontSize);
        return S_OK;
    } catch (CException* exception) {
        return TakeExceptionCode(exception);
    }
}

void CAnnotationTextData::PutFullFormatedText(CAtlString text)
{
    m_lines.RemoveAll();
    for (;;) {
        const int separatorAt = text.FindOneOf(L"\r\n");
        if (separatorAt < 0)
            break;
        CAtlString line = text.Left(separatorAt);
        if (text.GetLength() > 1) {
            const wchar_t separator = text.GetAt(separatorAt);
            text = text.Mid(separatorAt + 1);
            if (separator == L'\r' && !text.IsEmpty()) {
                if (text.GetAt(0) == L'\n') {
                    text = text.Mid(1);
                } else if (text.GetAt(0) == L'\r') {
                    text = text.Mid(1);
                    if (!text.IsEmpty() && text.GetAt(0) == L'\n') {
                        text = text.Mid(1);
                        line += L'\r';
                    }
                }
            }
        } else {
            text.Empty();
        }
        m_lines.Add(line);
    }
    if (!text.IsEmpty())
        m_lines.Add(text);
}

namespace {

// Lines into paragraphs: a soft break joins the next line, an empty line
// adds an LF to the paragraph being built.
std::vector<CAtlString> Paragraphs(const CStringArray& lines)
{
    std::vector<CAtlString> paragraphs;
    CAtlString accumulator;
    bool open = false;
    for (int i = 0; i < lines.GetSize(); ++i) {
        const CAtlString& line = lines.GetAt(i);
        if (line.IsEmpty()) {
            accumulator += L'\n';
            continue;
        }
        if (open) {
            paragraphs.push_back(accumulator);
            accumulator.Empty();
        }
        accumulator += line;
        while (!accumulator.IsEmpty() &&
               accumulator.GetAt(accumulator.GetLength() - 1) == L'\r' &&
               i + 1 < lines.GetSize())
            accumulator += lines.GetAt(++i);
        open = true;
    }
    paragraphs.push_back(accumulator);
    return paragraphs;
}

} // namespace

HRESULT CAnnotationTextData::SaveToXML(IORVELXMLWriter* writer)
{
    writer->startElement("text");
    CAtlStringA transform;
    transform.Format("translate(%.0f,%.0f)", static_cast<double>(m_left),
                     static_cast<double>(m_top));
    transform.AppendFormat(" rotate(%.0f,%.0f,%.0f)", 0.0, static_cast<double>(m_width * 0.5f),
                           static_cast<double>(m_height * 0.5f));
    writer->WriteTextAttribute("transform", transform);
    writer->WriteTextAttribute("xml:space", "preserve");
    writer->WriteFloatAttribute("width", m_width);
    writer->WriteFloatAttribute("height", m_height);

    // A stored size below 1 would be no size at all.
    CAtlStringA size;
    size.Format("%ldpt", m_fontSize < 1 ? 1L : m_fontSize);
    CAtlStringA colour;
    colour.Format("#%2.2X%2.2X%2.2X", m_colour & 0xFF, (m_colour >> 8) & 0xFF,
                  (m_colour >> 16) & 0xFF);
    const std::vector<CAtlString> paragraphs = Paragraphs(m_lines);
    for (std::size_t k = 0; k < paragraphs.size(); ++k) {
        if (paragraphs[k].IsEmpty())
            continue;
        writer->startElement("tspan");
        writer->WriteTextAttribute("x", "0");
        writer->WriteLongAttribute("y", static_cast<LONG>(28 * (k + 1)));
        if (k + 1 < paragraphs.size())
            writer->WriteTextAttribute("class", "hardbreak");
        writer->WriteTextAttributeW("font-family", m_face);
        writer->WriteTextAttribute("font-size", size);
        writer->WriteTextAttribute("fill", colour);
        if (m_bold)
            writer->WriteTextAttribute("font-weight", "bold");
        if (m_italic)
            writer->WriteTextAttribute("font-style", "italic");
        writer->WriteElementValue(MakeUTF8StringFromUnicodeString(paragraphs[k]));
        writer->endElement("tspan");
    }
    writer->endElement("text");
    return S_OK;
}
