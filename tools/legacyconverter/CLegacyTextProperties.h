// The text of old lesson pages as it was stored: every run a "tspan" of its
// own with an absolute position and a complete font, paragraphs marked only
// by a "class" or a trailing line break. This model groups the runs into
// paragraphs and lines, measures them with the drawing library to place
// them and size the box, and writes them out as nested current runs.
#pragma once

#include "AtlContainers.h"
#include "AtlString.h"
#include "WinTypes.h"

class IORVELXMLWriter;
class TiXmlElement;

// The font of one run.
struct CLegacyFontInfo
{
    int32_t m_reserved1 = 0;
    int32_t m_reserved2 = 0;
    // The display size of a superscript or subscript run, else 0.
    float m_fReducedSize = 0;
    int32_t m_cleared = 0;
    float m_fShift = 0;
    float m_fReadSize = 0;
    float m_fBaseSize = 0;
    CAtlString m_strFamily;
    DWORD m_crColor = 0;
    bool m_bBold = false;
    bool m_bItalic = false;
    bool m_bUnderline = false;
    bool m_bUnused[3] = {false, false, false};
    bool m_bSubscript = false;
    bool m_bSuperscript = false;
};

class CLegacyTSpan
{
public:
    HRESULT FromXML(TiXmlElement* element);
    // previous is the run before this one in its line, null for the first.
    void GenerateSVG(IORVELXMLWriter* writer, const CLegacyTSpan* previous) const;
    // Measures the run starting at x, keeps the width and x, and gives the
    // width.
    float LegacyMeasureWidth(float x);
    float FindAscent() const;
    bool IsAllTabs() const;
    bool IsBulletChar() const;
    int CalculateFontStyle() const;

    float m_fX = 0;
    float m_fY = 0;
    CLegacyFontInfo m_font;
    CAtlString m_strText;
    int32_t m_unused = 0;
    float m_fTextLength = 0;
};

class CLegacySpanLines
{
public:
    ~CLegacySpanLines();
    void AddLegacySpan(CLegacyTSpan* span) { m_spans.Add(span); }
    void GenerateSVG(IORVELXMLWriter* writer) const;
    float CalculateLegacyYAdjustment() const;
    float GetControlHeight() const;

    CAtlArray<CLegacyTSpan*> m_spans;
};

class CLegacyParagraph
{
public:
    ~CLegacyParagraph();
    // Reads runs from start into this paragraph; the list may grow. Gives
    // the index at which the next paragraph starts.
    int CreateFromLegacyXML(int start, CAtlArray<TiXmlElement*>& runs, float* controlHeight,
                            float* width);
    void GenerateSVG(IORVELXMLWriter* writer) const;
    float CalculateLegacyYAdjustment() const;
    float GetControlHeight() const;

    CAtlArray<CLegacySpanLines*> m_lines;
    // 0 left, 1 right, 2 center, 3 full.
    int32_t m_justification = 0;
    bool m_bBullet = false;
};

class CLegacyTextProperties
{
public:
    ~CLegacyTextProperties();
    // Builds the model from an old "text" element; yAdjustment gets how far
    // the first line's baseline lies below the top.
    HRESULT LoadLegacyXML(TiXmlElement* text, float* yAdjustment);
    // Into the element the caller opened; always S_OK.
    HRESULT GenerateSVG(IORVELXMLWriter* writer) const;
    float GetControlWidth() const { return m_fControlWidth; }
    float GetControlHeight() const { return m_fControlHeight; }

    CAtlArray<CLegacyParagraph*> m_paragraphs;
    float m_fControlWidth = 0;
    float m_fControlHeight = 0;
    bool m_bForceWidth = false;
    CLegacyFontInfo m_defaultFont;
};
