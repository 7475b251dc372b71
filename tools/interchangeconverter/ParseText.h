// The text side of the interchange importer: the reader of one text element
// with the stack of fonts of its runs, and the colour reader that the text
// and shape readers share.
#pragma once

#include "AtlContainers.h"
#include "AtlString.h"
#include "SDTypes.h"
#include "TextSpans.h"
#include "WinTypes.h"

// A colour text of the format to a COLORREF (red in the low byte): "none"
// exactly is -1; "rgb(r,g,b)" in any case, "#rrggbb", or a colour name in
// any case; light grey for anything else.
COLORREF ColorRefFromString(const CAtlStringA& text);

// One svg:text or svg:textarea: its place, id and justification, and the
// font each run of its text is written in (the top of the stack).
class CParseText
{
public:
    CParseText(float scaleX, float scaleY, COLORREF colour, float rotation, PointF centre);
    ~CParseText();
    CParseText(const CParseText&) = delete;
    CParseText& operator=(const CParseText&) = delete;

    // Reads the element's attributes and makes its font the top one.
    void ParseText(CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values);
    // A run: the top font changed by the run's attributes becomes the top.
    void CreateNewTSpan(CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values);
    // Drops the top run font; the element's own font stays.
    void EndTSpan();
    CFontInfo* GetFontInfo();

    float GetX() const { return m_x; }
    float GetY() const { return m_y; }
    float GetWidth() const { return m_width; }
    float GetHeight() const { return m_height; }
    float GetRotation() const { return m_rotation; }
    PointF GetCenterPoint() const { return m_centre; }
    LINEJUSTIFICATION GetJustification() const { return m_justification; }
    const CAtlStringA& GetAnnID() const { return m_id; }

private:
    bool ReadJustification(const CAtlStringA& name, const CAtlStringA& value);

    float m_fontSize = 16.0f;
    float m_x = 0;
    float m_y = 0;
    float m_width = -1;
    float m_height = 0;
    float m_scaleX;
    float m_scaleY;
    float m_rotation;
    PointF m_centre;
    COLORREF m_colour;
    CAtlStringA m_face = "Arial";
    CAtlStringA m_id;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    CFontInfo* m_baseFont;
    CAtlList<CFontInfo*> m_runFonts;
    LINEJUSTIFICATION m_justification = LINEJUSTIFICATION_LEFT;
};
