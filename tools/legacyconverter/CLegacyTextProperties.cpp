/*
 * Turns the flat list of positioned text runs in an old text element into paragraphs, lines and
 * runs, then writes that tree out as nested tspans. LoadLegacyXML fetches the runs and passes one
 * shared list to paragraph after paragraph. Each paragraph takes runs until one ends it and
 * returns the index where the next begins. Runs are parsed, measured and placed during loading, so
 * loading must come before GenerateSVG, which only prints stored values. Loading can also add runs
 * to the source XML. Each level owns the level below and deletes it in its destructor.
 */
#include "CLegacyTextProperties.h"

#include "SDBitmap.h"
#include "SDCharacterRange.h"
#include "SDFont.h"
#include "SDFontFamily.h"
#include "SDGraphicsContext.h"
#include "SDRegion.h"
#include "SDStringFormat.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"
#include "xmlgetfromnode.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>

namespace {

const wchar_t kBullet = 0x00B7;
// Trailing spaces count in a run's width.
const int kMeasureTrailingSpaces = 0x0800;

CAtlStringA Text(const TiXmlElement* element, const char* name)
{
    // The result code is dropped, so callers cannot tell a missing attribute from an empty one;
    // the comparisons in FromXML treat both as "not set".
    CAtlStringA value;
    CXMLElementReader::GetTextAttributeFromNode(element, name, value);
    return value;
}

bool EndsWith(const CAtlString& text, const wchar_t* tail)
{
    const int n = static_cast<int>(wcslen(tail));
    return text.GetLength() >= n && text.Right(n) == tail;
}

// A drawing context on a small bitmap of its own; the bitmap outlives the
// context's painter.
struct BitmapContext
{
    explicit BitmapContext(int size)
        : bitmap(new SDBitmap(size, size)), context(SDGraphicsContext::FromImage(bitmap))
    {
        if (context)
            context->SetTextRenderingHint(SDTextRenderingHintAntiAlias);
    }
    // Members are initialised in the order they are declared and the context is made from the
    // bitmap, so the bitmap has to stay first.
    boost::shared_ptr<SDImage> bitmap;
    boost::shared_ptr<SDGraphicsContext> context;
};

eSDStringFormatFlags MeasuringFlags()
{
    // Without the extra flag, a run such as "one " would measure as wide as "one", and the run
    // after it would be placed over the space.
    SDStringFormat plain(SDSFTypeGenericDefault);
    return static_cast<eSDStringFormatFlags>(plain.GetFormatFlags() | kMeasureTrailingSpaces);
}

template <class T>
void DeleteAll(CAtlArray<T*>& items)
{
    for (size_t i = 0; i < items.GetCount(); ++i)
        delete items[i];
    items.RemoveAll();
}

} // namespace

// ---------------------------------------------------------------------------
// One run

HRESULT CLegacyTSpan::FromXML(TiXmlElement* element)
{
    // Expects a fresh span: the style flags below are set but not cleared, so a second call would
    // keep the styles of the first.
    CXMLElementReader::GetFloatAttributeFromNode(element, "x", &m_fX);
    CXMLElementReader::GetFloatAttributeFromNode(element, "y", &m_fY);
    CXMLElementReader::GetFloatAttributeFromNode(element, "textLength", &m_fTextLength);
    CXMLElementReader::GetTextAttributeFromNodeW(element, "font-family", m_font.m_strFamily);
    // strtod stops at the first character that is not part of a number, so "12pt" reads as 12;
    // text without a leading number gives 0.
    const char* size = element ? element->Attribute("font-size") : nullptr;
    m_font.m_fReadSize = size ? static_cast<float>(std::strtod(size, nullptr)) : 0.0f;
    m_font.m_fBaseSize = m_font.m_fReadSize;
    float original = 0;
    // The attribute marks a raised or lowered run. With font-size 8 and supersuboriginalfont 12,
    // the reduced size becomes 8 and the base size 12; without it the reduced size stays 0 and the
    // base size equals the size read.
    if (SUCCEEDED(CXMLElementReader::GetFloatAttributeFromNode(element, "supersuboriginalfont", &original))) {
        m_font.m_fReducedSize = m_font.m_fReadSize;
        m_font.m_fBaseSize = original;
    }
    float shift = 0;
    CXMLElementReader::GetFloatAttributeFromNode(element, "baseline-shift", &shift);
    if (shift > 0)
        m_font.m_bSuperscript = true;
    else if (shift < 0)
        m_font.m_bSubscript = true;
    // Stored with the sign turned; GenerateSVG turns it back, so a shift of 5 is kept as -5 and
    // written as 5.
    m_font.m_fShift = -shift;
    if (Text(element, "text-decoration").CompareNoCase("underline") == 0)
        m_font.m_bUnderline = true;
    if (Text(element, "font-weight").CompareNoCase("bold") == 0)
        m_font.m_bBold = true;
    if (Text(element, "font-style").CompareNoCase("italic") == 0)
        m_font.m_bItalic = true;
    CXMLElementReader::GetColorAttributeFromNode(element, "fill", &m_font.m_crColor);
    CAtlStringA content;
    if (SUCCEEDED(CXMLElementReader::GetElementValue(element, content)))
        m_strText = MakeWideStringFromUTF8String(content);
    m_font.m_cleared = 0;
    return S_OK;
}

// True for an empty text as well, so a run that follows an empty one is also given its own
// position in GenerateSVG.
bool CLegacyTSpan::IsAllTabs() const
{
    for (int i = 0; i < m_strText.GetLength(); ++i)
        if (m_strText[i] != L'\t')
            return false;
    return true;
}

bool CLegacyTSpan::IsBulletChar() const
{
    return (m_strText.GetLength() == 1 && m_strText[0] == kBullet) ||
           (m_strText.GetLength() == 2 && m_strText[0] == kBullet && m_strText[1] == L' ');
}

int CLegacyTSpan::CalculateFontStyle() const
{
    return (m_font.m_bBold ? SDFontStyleBold : 0) | (m_font.m_bItalic ? SDFontStyleItalic : 0) |
           (m_font.m_bUnderline ? SDFontStyleUnderline : 0);
}

float CLegacyTSpan::LegacyMeasureWidth(float x)
{
    // Each measurement has a context of its own: nothing is kept between runs.
    BitmapContext drawing(10);
    const boost::shared_ptr<SDGraphicsContext>& context = drawing.context;
    // A reduced size of 0 means an ordinary run. Raised and lowered runs are measured at the size
    // they are shown in, not at their base size.
    const float size = m_font.m_fReducedSize != 0 ? m_font.m_fReducedSize : m_font.m_fBaseSize;
    SDFont font(m_font.m_strFamily, size, static_cast<eSDFontStyle>(CalculateFontStyle()), SDUnitPoint);
    SDStringFormat format(MeasuringFlags());
    RectF box(0, 0, 0, 0);
    // Without a context the box keeps its zero width, and the next run then starts at the same x.
    if (context)
        context->MeasureString(m_strText, m_strText.GetLength(), &font, PointF(0, 0), &format, &box);
    // Replaces the textLength read from the file, so the output carries the width measured here.
    m_fTextLength = box.Width;
    m_fX = x;
    return box.Width;
}

float CLegacyTSpan::FindAscent() const
{
    // Takes the base size even for raised or lowered runs, unlike LegacyMeasureWidth.
    const float size = m_font.m_fBaseSize;
    const eSDFontStyle style = static_cast<eSDFontStyle>(CalculateFontStyle());
    SDFont font(m_font.m_strFamily, size, style, SDUnitPoint);
    SDFontFamily family;
    font.GetFamily(&family);
    const float lineHeight = font.GetHeight(96.0f);
    const uint16_t cellAscent = static_cast<uint16_t>(family.GetCellAscent(style));
    SDStringFormat format(MeasuringFlags());
    // One range over the whole text makes the region below cover the complete run. The layout
    // rectangle is far larger than a run needs, so that the text is not wrapped.
    const SDCharacterRange range(0, m_strText.GetLength());
    format.SetMeasurableCharacterRanges(1, &range);
    BitmapContext drawing(5);
    const boost::shared_ptr<SDGraphicsContext>& context = drawing.context;
    SDRegion region;
    RectF bounds(0, 0, 0, 0);
    if (context &&
        SUCCEEDED(context->MeasureCharacterRanges(m_strText, m_strText.GetLength(), &font,
                                                  RectF(0, 0, 50000, 50000), &format, 1, &region)))
        region.GetBounds(&bounds, context);
    return cellAscent / 96.0f * size / 96.0f + (bounds.Height - lineHeight);
}

void CLegacyTSpan::GenerateSVG(IORVELXMLWriter* writer, const CLegacyTSpan* previous) const
{
    writer->startElement("tspan");
    // Later runs of a line carry no position and follow on from the run before. After tabs or a
    // bullet the position is written again, because the place of the next run does not follow from
    // the text before it.
    if (!previous || previous->IsAllTabs() || previous->IsBulletChar()) {
        writer->WriteFloatAttribute("x", m_fX);
        writer->WriteFloatAttribute("y", m_fY);
    }
    writer->WriteFloatAttribute("textLength", m_fTextLength);
    writer->WriteTextAttributeW("font-family", m_font.m_strFamily.GetString());
    // Writes the three attributes that FromXML needs to restore both sizes and the shift.
    if (m_font.m_bSuperscript || m_font.m_bSubscript) {
        writer->WriteFloatAttribute("supersuboriginalfont", m_font.m_fBaseSize);
        writer->WriteFloatAttribute("baseline-shift", -m_font.m_fShift);
        writer->WriteFloatAttribute("font-size", m_font.m_fReducedSize);
    } else {
        writer->WriteFloatAttribute("font-size", m_font.m_fBaseSize);
    }
    if (m_font.m_bBold)
        writer->WriteTextAttribute("font-weight", "bold");
    if (m_font.m_bItalic)
        writer->WriteTextAttribute("font-style", "italic");
    if (m_font.m_bUnderline)
        writer->WriteTextAttribute("text-decoration", "underline");
    writer->WriteColorAttribute("fill", m_font.m_crColor);
    if (IsBulletChar())
        // The bullet itself is drawn by the paragraph.
        writer->WriteEscapedElementContents(m_strText.GetLength() == 1 ? "" : " ");
    else
        writer->WriteEscapedElementContents(MakeUTF8StringFromUnicodeString(m_strText).GetString());
    writer->endElement("tspan");
}

// ---------------------------------------------------------------------------
// One line

CLegacySpanLines::~CLegacySpanLines()
{
    DeleteAll(m_spans);
}

void CLegacySpanLines::GenerateSVG(IORVELXMLWriter* writer) const
{
    writer->startElement("tspan");
    for (size_t i = 0; i < m_spans.GetCount(); ++i)
        m_spans[i]->GenerateSVG(writer, i == 0 ? nullptr : m_spans[i - 1]);
    writer->endElement("tspan");
}

float CLegacySpanLines::CalculateLegacyYAdjustment() const
{
    float adjustment = 0;
    // Starting from 0, the largest ascent of the line wins; negative values and an empty line give
    // 0.
    for (size_t i = 0; i < m_spans.GetCount(); ++i)
        adjustment = std::max(adjustment, m_spans[i]->FindAscent());
    return adjustment;
}

float CLegacySpanLines::GetControlHeight() const
{
    float height = 0;
    // Allows half the font size below each baseline: a run at y 40 with base size 24 reaches down
    // to 52.
    for (size_t i = 0; i < m_spans.GetCount(); ++i)
        height = std::max(height, m_spans[i]->m_fY + 0.5f * m_spans[i]->m_font.m_fBaseSize);
    return height;
}

// ---------------------------------------------------------------------------
// One paragraph

CLegacyParagraph::~CLegacyParagraph()
{
    DeleteAll(m_lines);
}

int CLegacyParagraph::CreateFromLegacyXML(int start, CAtlArray<TiXmlElement*>& runs,
                                          float* controlHeight, float* width)
{
    // The line belongs to this method until it is added to m_lines, which happens on each way out,
    // even if the line is empty.
    CLegacySpanLines* line = new CLegacySpanLines;
    float x = 0;
    float lastY = 0;
    bool first = true;
    for (int i = start; i < static_cast<int>(runs.GetCount()); ++i) {
        TiXmlElement* element = runs[i];
        CLegacyTSpan* span = new CLegacyTSpan;
        span->FromXML(element);
        // Only the first run of the paragraph and the first run of a later line take x from the
        // file. Others start where the measured run before them ended: a run at 10 that measures
        // 40 puts the next one at 50, whatever its own x says.
        if (first)
            x = span->m_fX;
        // Once a run has marked the paragraph as a bullet, later runs cannot take that back. Where
        // para-bullet is present it decides, even against a bullet character.
        if (!m_bBullet) {
            if (const char* bullet = element->Attribute("para-bullet"))
                m_bBullet = CAtlStringA(bullet).CompareNoCase("true") == 0;
            else
                m_bBullet = span->IsBulletChar();
        }
        // Compared exactly, including case. Other styles leave the justification as it is, so the
        // last run with one of these two values decides.
        if (const char* style = element->Attribute("style")) {
            if (CAtlStringA(style) == "text-anchor:middle")
                m_justification = 2;
            else if (CAtlStringA(style) == "text-anchor:end")
                m_justification = 1;
        }
        *controlHeight = span->m_fY;
        // The index counts in the whole list and the last y starts at 0 in
        // every paragraph, so a later paragraph whose first run lies below
        // the top begins with an empty line, as old lessons read.
        if (i != 0 && span->m_fY > lastY) {
            m_lines.Add(line);
            line = new CLegacySpanLines;
            x = span->m_fX;
        }
        bool ends = false;
        // A class attribute ends the paragraph whether or not the text has a line break. A break
        // found here stands for an extra blank paragraph, whereas in a run without a class it only
        // marks the end.
        if (element->Attribute("class")) {
            ends = true;
            if (EndsWith(span->m_strText, L"\r\n")) {
                span->m_strText = span->m_strText.Left(span->m_strText.GetLength() - 2);
                // The line break becomes a run of its own, one line lower,
                // which then forms an empty paragraph.
                TiXmlElement inserted("tspan");
                inserted.SetDoubleAttribute("x", span->m_fX);
                inserted.SetDoubleAttribute("y", span->m_fY + span->m_font.m_fBaseSize);
                inserted.SetAttribute("font-family",
                                      MakeUTF8StringFromUnicodeString(span->m_font.m_strFamily).GetString());
                inserted.SetDoubleAttribute("font-size", span->m_font.m_fReadSize);
                inserted.InsertEndChild(TiXmlText("\r\n"));
                TiXmlNode* parent = element->Parent();
                // The tree stores a copy of the local element, so the list must receive the
                // returned pointer, not the address of the local. The copy has no class, so
                // reading it takes the other branch and inserts nothing further.
                TiXmlNode* added = parent ? parent->InsertAfterChild(element, inserted) : nullptr;
                if (added && added->ToElement())
                    runs.InsertAt(i + 1, added->ToElement());
            }
        } else {
            // The longer ending is tested first; the other way round, "\r\n" would lose its "\n"
            // and leave a stray "\r" in the text.
            if (EndsWith(span->m_strText, L"\r\n")) {
                span->m_strText = span->m_strText.Left(span->m_strText.GetLength() - 2);
                ends = true;
            }
            if (EndsWith(span->m_strText, L"\n")) {
                span->m_strText = span->m_strText.Left(span->m_strText.GetLength() - 1);
                ends = true;
            }
        }
        // Measured only after the line break is cut off, so that the break adds nothing to the
        // width. The sum is the run's right edge, and width keeps the furthest edge of the
        // paragraph.
        x += span->LegacyMeasureWidth(x);
        *width = std::max(*width, x);
        line->AddLegacySpan(span);
        if (ends) {
            m_lines.Add(line);
            return i + 1;
        }
        // A run at the same or a smaller y than the one before it stays on the line.
        lastY = span->m_fY;
        first = false;
    }
    m_lines.Add(line);
    // The runs are used up; a value beyond the count ends the loop in LoadLegacyXML.
    return static_cast<int>(runs.GetCount()) + 1;
}

void CLegacyParagraph::GenerateSVG(IORVELXMLWriter* writer) const
{
    // The order matches the numbers of m_justification; values outside 0 to 3 are written as
    // "left".
    static const char* const kJustification[] = {"left", "right", "center", "full"};
    writer->startElement("tspan");
    writer->WriteTextAttribute("justification", m_justification >= 0 && m_justification <= 3
                                                    ? kJustification[m_justification]
                                                    : "left");
    writer->WriteBOOLAttribute("bullet", m_bBullet);
    for (size_t i = 0; i < m_lines.GetCount(); ++i)
        m_lines[i]->GenerateSVG(writer);
    writer->endElement("tspan");
}

float CLegacyParagraph::CalculateLegacyYAdjustment() const
{
    return m_lines.IsEmpty() ? 0.0f : m_lines[0]->CalculateLegacyYAdjustment();
}

float CLegacyParagraph::GetControlHeight() const
{
    // The last line stands for the whole paragraph, since a new line is begun only by a run that
    // lies lower than the one before.
    return m_lines.IsEmpty() ? 0.0f : m_lines[m_lines.GetCount() - 1]->GetControlHeight();
}

// ---------------------------------------------------------------------------
// The text element

CLegacyTextProperties::~CLegacyTextProperties()
{
    DeleteAll(m_paragraphs);
}

HRESULT CLegacyTextProperties::LoadLegacyXML(TiXmlElement* text, float* yAdjustment)
{
    // The stored width is a lower limit: with nativewidth 200 and a furthest right edge of 250 the
    // result is 252, with an edge of 150 it stays 200.
    m_fControlWidth = 0;
    CXMLElementReader::GetFloatAttributeFromNode(text, "nativewidth", &m_fControlWidth);
    CAtlArray<TiXmlElement*> runs;
    const HRESULT hr = CXMLElementReader::GetNamedChildNodes(text, runs, "/tspan");
    if (FAILED(hr))
        return hr;
    // From here on at least one paragraph will exist, which the access to m_paragraphs[0] below
    // relies on.
    if (runs.IsEmpty())
        return E_FAIL;
    // The length is read on every pass: a paragraph may insert runs.
    for (int index = 0; index < static_cast<int>(runs.GetCount());) {
        CLegacyParagraph* paragraph = new CLegacyParagraph;
        float width = 0;
        // Each call uses up at least one run, so the loop ends even when the list grows. The
        // height is overwritten run by run and finally holds the y of the last run.
        index = paragraph->CreateFromLegacyXML(index, runs, &m_fControlHeight, &width);
        m_fControlWidth = std::max(m_fControlWidth, width + 2);
        m_paragraphs.Add(paragraph);
    }
    // Room below the last baseline: a last run at y 120 gives a height of 150.
    m_fControlHeight += 30;
    // The first paragraph starts at index 0, where no empty line is put in front, so its first
    // line holds real text to measure.
    if (yAdjustment)
        *yAdjustment = m_paragraphs[0]->CalculateLegacyYAdjustment();
    return S_OK;
}

HRESULT CLegacyTextProperties::GenerateSVG(IORVELXMLWriter* writer) const
{
    // These attributes belong to the element the caller opened, so they have to be written before
    // the first paragraph opens a child.
    writer->WriteFloatAttribute("editwidth", m_fControlWidth);
    writer->WriteFloatAttribute("editheight", m_fControlHeight);
    writer->WriteBOOLAttribute("forcewidth", m_bForceWidth);
    for (size_t i = 0; i < m_paragraphs.GetCount(); ++i)
        m_paragraphs[i]->GenerateSVG(writer);
    return S_OK;
}
