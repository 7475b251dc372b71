// The text record of a compound-file page: style, face and the text split
// into the lines of a multi-line edit box, written as an SVG-shaped "text"
// element with one "tspan" per paragraph.
#pragma once

#include "AtlString.h"
#include "CAnnotationBaseData.h"
#include "CStringArray.h"

class CAnnotationTextData : public CAnnotationBaseData
{
public:
    using CAnnotationBaseData::CAnnotationBaseData;
    HRESULT LoadAnnotation(IStream* stream) override;
    HRESULT SaveToXML(IORVELXMLWriter* writer) override;
    // CR LF ends a line; CR CR LF marks a soft break, kept as a CR at the
    // end of the line.
    void PutFullFormatedText(CAtlString text);
    static void get_Size(tagPOINT pair, long* size);

    bool m_italic = false;
    bool m_bold = false;
    CAtlString m_face = CAtlString(L"Times New Roman");
    unsigned char m_charSet = 0;
    tagPOINT m_sizePair = {0, 0};
    CStringArray m_lines;
    long m_fontSize = 24;
};
