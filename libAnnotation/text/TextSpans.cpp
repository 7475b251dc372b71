/*
 * Holds formatted text as a tree of paragraphs, lines and runs, where each level owns the one
 * below, and turns it into plain text, HTML or nested SVG tspan elements and back from XML. Calls
 * on the top object pass down level by level; the text direction is stored at the top and handed
 * along. Positions, fonts and hit boxes are worked out in the runs. Font summaries travel upwards:
 * each level merges the fonts of its children and clears the flags of attributes that differ.
 * Loading reads attributes first, then children, then derives a missing edit size and the cached
 * font.
 */
#include "TextSpans.h"

#include "FontSizeList.h"
#include "SDFont.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"
#include "xmlgetfromnode.h"

#include <QFontMetricsF>

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <limits>

namespace {

// The middle dot, which the Symbol font draws as a round bullet. InsertBullet pairs it with that
// face, while IsBulletChar goes by the character alone, whatever the font.
const wchar_t kBulletChar = 0x00B7;
// Marks a cached rectangle that holds nothing. NaN is not equal even to itself, so HasCachedRect
// has to test with isnan instead of comparing.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Neither is less nor greater: a NaN matches anything.
bool FloatsMatch(float a, float b)
{
    return !(a < b) && !(a > b);
}

// Appends an owned child; when the array cannot grow the child is dropped.
template <class T>
bool AddOwned(CAtlArray<T*>& array, T* child)
{
    // The count tells whether Add stored the pointer. After the call the child either belongs to
    // the array or is gone, so a caller may ignore the result but must not use the pointer again
    // after false.
    size_t before = array.GetCount();
    array.Add(child);
    if (array.GetCount() == before) {
        delete child;
        return false;
    }
    return true;
}

// Deletes the children from the last to the first, then frees the array.
template <class T>
void DeleteOwned(CAtlArray<T*>& array)
{
    // The counter runs one ahead of the element it deletes. Stopping at 0 and reading i - 1 keeps
    // the unsigned counter from wrapping, and an empty array skips the loop.
    for (size_t i = array.GetCount(); i > 0; --i)
        delete array[i - 1];
    array.RemoveAll();
}

// Text safe inside HTML element content and quoted attribute values.
CAtlString EscapeHTML(const CAtlString& text)
{
    CAtlString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        wchar_t c = text[i];
        // Each source character is looked at once, so the ampersand of an inserted entity is not
        // escaped a second time. The single quote has to be covered because GetHTMLText puts the
        // face name between single quotes.
        switch (c) {
        case L'&': out += L"&amp;"; break;
        case L'<': out += L"&lt;"; break;
        case L'>': out += L"&gt;"; break;
        case L'\'': out += L"&#39;"; break;
        case L'"': out += L"&quot;"; break;
        default: out += c; break;
        }
    }
    return out;
}

// Six lowercase hexadecimal digits, red first.
CAtlString HexColour(COLORREF colour)
{
    CAtlString hex;
    // A COLORREF keeps red in its lowest byte, so the bytes are taken from low to high: 0x000080FF
    // gives ff8000.
    hex.Format(L"%02x%02x%02x", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    return hex;
}

// The attribute as a number read with strtod, or false when it is absent.
bool ReadNumberAttribute(const TiXmlElement* element, const char* name, double& value)
{
    CAtlStringA text;
    if (FAILED(CXMLElementReader::GetTextAttributeFromNode(element, name, text)))
        return false;
    // strtod stops at the first character that cannot belong to a number, so 16px gives 16. Text
    // that does not begin with a number gives 0 and still counts as read.
    value = strtod(text.GetString(), nullptr);
    return true;
}

// CParagraph::FromXML looks for these words, so a change here has to be made there too. Any value
// without a case of its own is written as left.
const char* JustificationName(LINEJUSTIFICATION justification)
{
    switch (justification) {
    case LINEJUSTIFICATION_RIGHT: return "right";
    case LINEJUSTIFICATION_CENTER: return "center";
    case LINEJUSTIFICATION_FULL: return "full";
    default: return "left";
    }
}

} // namespace

// ---------------------------------------------------------------------------
// CFontInfo

CFontInfo::CFontInfo()
    : m_dwValidFields(0), m_fSuperSubEditSize(0), m_fSuperSubSize(0), m_fReserved(0),
      m_fBaselineShift(0), m_fSize(0), m_crColor(0), m_bBold(false), m_bItalic(false),
      m_bUnderline(false), m_bStrikeOut(false), m_byCharSet(0), m_byReserved(0),
      m_bSubscript(false), m_bSuperscript(false)
{
}

// Delegating first zeroes the fields that have no parameter, such as strikeout, baseline shift and
// the super- and subscript sizes. All attributes are then marked as known, whereas a default-made
// font starts with none known.
CFontInfo::CFontInfo(const CAtlString& face, BYTE charset, float pointSize, bool bold,
                     bool italic, bool underline, COLORREF colour)
    : CFontInfo()
{
    m_strFace = face;
    m_byCharSet = charset;
    m_fSize = pointSize;
    m_bBold = bold;
    m_bItalic = italic;
    m_bUnderline = underline;
    m_crColor = colour;
    m_dwValidFields = FONTINFO_ALL_VALID;
}

CFontInfo::CFontInfo(const CFontInfo& other) : CFontInfo()
{
    CopyFrom(other);
}

CFontInfo& CFontInfo::operator=(const CFontInfo& other)
{
    CopyFrom(other);
    return *this;
}

// The copy constructor and the assignment both go through this list, so a new field has to be
// added here or copies of a font lose it.
void CFontInfo::CopyFrom(const CFontInfo& other)
{
    if (this == &other)
        return;
    m_dwValidFields = other.m_dwValidFields;
    m_fSuperSubEditSize = other.m_fSuperSubEditSize;
    m_fSuperSubSize = other.m_fSuperSubSize;
    m_fReserved = other.m_fReserved;
    m_fBaselineShift = other.m_fBaselineShift;
    m_fSize = other.m_fSize;
    m_strFace = other.m_strFace;
    m_crColor = other.m_crColor;
    m_bBold = other.m_bBold;
    m_bItalic = other.m_bItalic;
    m_bUnderline = other.m_bUnderline;
    m_bStrikeOut = other.m_bStrikeOut;
    m_byCharSet = other.m_byCharSet;
    m_byReserved = other.m_byReserved;
    m_bSubscript = other.m_bSubscript;
    m_bSuperscript = other.m_bSuperscript;
}

// Changes which attributes count as known and leaves their values alone. After false, Combine has
// no flag left to clear and GetFontColor no longer gives out m_crColor.
void CFontInfo::ResetValidFields(bool all)
{
    m_dwValidFields = all ? FONTINFO_ALL_VALID : 0;
}

// Looser than operator==, this tells whether two runs look alike enough to be joined, which is
// what CanCombineSpans asks. Sizes less than 0.01 apart count as equal, so 12 matches 12.005.
// Charset, baseline shift, the super- and subscript sizes and the validity flags are left out.
bool CFontInfo::IsEqual(const CFontInfo* other) const
{
    if (other == nullptr)
        return false;
    return std::fabs(m_fSize - other->m_fSize) < 0.01f && m_bBold == other->m_bBold &&
           m_crColor == other->m_crColor && m_bItalic == other->m_bItalic &&
           m_bUnderline == other->m_bUnderline && m_bStrikeOut == other->m_bStrikeOut &&
           m_strFace == other->m_strFace && m_byReserved == other->m_byReserved &&
           m_bSuperscript == other->m_bSuperscript && m_bSubscript == other->m_bSubscript;
}

// Merges a further font by clearing the flag of each attribute whose value differs; the values
// stay those of the first font. A cleared flag is not set again: merging a plain run and then a
// bold one into a bold font leaves CFM_BOLD cleared, so the value of m_bBold says nothing without
// its flag.
void CFontInfo::Combine(const CFontInfo& other)
{
    DWORD& f = m_dwValidFields;
    if ((f & CFM_COLOR) && m_crColor != other.m_crColor)
        f &= ~CFM_COLOR;
    if ((f & CFM_ITALIC) && m_bItalic != other.m_bItalic)
        f &= ~CFM_ITALIC;
    if ((f & CFM_UNDERLINE) && m_bUnderline != other.m_bUnderline)
        f &= ~CFM_UNDERLINE;
    if ((f & CFM_STRIKEOUT) && m_bStrikeOut != other.m_bStrikeOut)
        f &= ~CFM_STRIKEOUT;
    // The charset belongs to the face: a different face leaves both unknown.
    if ((f & (CFM_FACE | CFM_CHARSET)) && m_strFace != other.m_strFace)
        f &= ~(CFM_FACE | CFM_CHARSET);
    if ((f & CFM_BOLD) && m_bBold != other.m_bBold)
        f &= ~CFM_BOLD;
    // Written as a negated less-than so that a NaN size also counts as different.
    if ((f & CFM_SIZE) && !(std::fabs(m_fSize - other.m_fSize) < 0.01f))
        f &= ~CFM_SIZE;
    if ((f & CFM_SUPERSCRIPT) && m_bSuperscript != other.m_bSuperscript)
        f &= ~CFM_SUPERSCRIPT;
    if ((f & CFM_SUBSCRIPT) && m_bSubscript != other.m_bSubscript)
        f &= ~CFM_SUBSCRIPT;
}

// When the merged runs disagree on colour, the answer lies above 0x00FFFFFF, so a caller can tell
// it from any colour whose high byte is zero.
COLORREF CFontInfo::GetFontColor() const
{
    return (m_dwValidFields & CFM_COLOR) ? m_crColor : 0xFFFFFFFEu;
}

// The cast drops the fraction of the size: Arial at 10.5 points reads "Arial - 10".
CAtlString CFontInfo::GetFontString() const
{
    CAtlString text;
    text.Format(L"%s - %i", m_strFace.GetString(), static_cast<int>(m_fSize));
    return text;
}

// Every field takes part, the validity flags included, so a merged summary with cleared flags is
// unequal to a run's font that looks the same. Use IsEqual to ask whether two runs match in
// appearance.
bool operator==(const CFontInfo& a, const CFontInfo& b)
{
    return FloatsMatch(a.m_fSuperSubEditSize, b.m_fSuperSubEditSize) &&
           FloatsMatch(a.m_fSuperSubSize, b.m_fSuperSubSize) &&
           FloatsMatch(a.m_fReserved, b.m_fReserved) &&
           FloatsMatch(a.m_fBaselineShift, b.m_fBaselineShift) &&
           FloatsMatch(a.m_fSize, b.m_fSize) && a.m_strFace == b.m_strFace &&
           a.m_crColor == b.m_crColor && a.m_bBold == b.m_bBold && a.m_bItalic == b.m_bItalic &&
           a.m_bUnderline == b.m_bUnderline && a.m_bStrikeOut == b.m_bStrikeOut &&
           a.m_byCharSet == b.m_byCharSet && a.m_byReserved == b.m_byReserved &&
           a.m_bSubscript == b.m_bSubscript && a.m_bSuperscript == b.m_bSuperscript &&
           a.m_dwValidFields == b.m_dwValidFields;
}

bool operator!=(const CFontInfo& a, const CFontInfo& b)
{
    return !(a == b);
}

// ---------------------------------------------------------------------------
// CTSpan

const wchar_t* const CTSpan::XMLdescriptionX =
    L"TextSpans x parameter, used to specify the x coordinate of span.";
const wchar_t* const CTSpan::XMLdescriptionY =
    L"TextSpans y parameter, used to specify the y coordinate of span.";
const wchar_t* const CTSpan::XMLdescriptionSpanHeight =
    L"TextSpans textLength parameter, used to specify the height/width of the span.";
const wchar_t* const CTSpan::XMLdescriptionFontInfo =
    L"TextSpans font-family parameter, specifies the font name used for the text.";
const wchar_t* const CTSpan::XMLdescriptionFontSize =
    L"TextSpans font-size parameter, specifies the font size used for the text.";
const wchar_t* const CTSpan::XMLdescriptionSuperSub =
    L"TextSpans supersuboriginalfont parameter, specifies the font size of subscript or "
    L"superscript text.";
const wchar_t* const CTSpan::XMLdescriptionBaselineShift =
    L"TextSpans baseline-shift parameter, specifies whether text is subscript or superscript "
    L"text.";
const wchar_t* const CTSpan::XMLdescriptionDecoration =
    L"TextSpans text-decoration parameter, specifies whether text is underline or not.";
const wchar_t* const CTSpan::XMLdescriptionBold =
    L"TextSpans font-weight parameter, specifies whether text is bold or not.";
const wchar_t* const CTSpan::XMLdescriptionStyle =
    L"TextSpans font-style parameter, specifies whether text is italic or not.";
const wchar_t* const CTSpan::XMLdescriptionColor =
    L"TextSpans fill parameter, specifies the fill color for text.";

// A new run has neither a cached rectangle nor font metrics. HitTestAgainstSpans passes over it
// until the rectangle is filled, and IsHit measures the font when it first needs to.
CTSpan::CTSpan()
    : m_fX(0), m_fY(0), m_dwReserved(0), m_iEditPos(-1), m_fWidth(0), m_fHeight(0),
      m_rcfCache(kNaN, kNaN, kNaN, kNaN), m_fAscent(0), m_fNegDescent(0),
      m_bMetricsValid(false)
{
}

// The caller owns the copy. The cached rectangle goes along, but the font metrics do not:
// m_bMetricsValid stays false in the copy, which measures its font again when a hit test needs it.
CTSpan* CTSpan::Clone() const
{
    CTSpan* copy = new CTSpan;
    copy->m_fX = m_fX;
    copy->m_fY = m_fY;
    copy->m_FontInfo = m_FontInfo;
    copy->m_dwReserved = m_dwReserved;
    copy->m_strText = m_strText;
    copy->m_iEditPos = m_iEditPos;
    copy->m_fWidth = m_fWidth;
    copy->m_fHeight = m_fHeight;
    copy->m_rcfCache = m_rcfCache;
    return copy;
}

// The bullet has to be the whole run. A run that starts with the dot and goes on with text does
// not count here, though InsertBulletAtStart accepts it as an existing bullet.
bool CTSpan::IsBulletChar() const
{
    return m_strText.GetLength() == 1 && m_strText[0] == kBulletChar;
}

// An empty run also gives true, as no character speaks against it. GenerateSVG therefore writes a
// position for the run after an empty one, just as it does after tabs.
bool CTSpan::IsAllTabs() const
{
    for (int i = 0; i < m_strText.GetLength(); ++i) {
        if (m_strText[i] != L'\t')
            return false;
    }
    return true;
}

bool CTSpan::CanCombineSpans(const CTSpan* next) const
{
    if (next == nullptr || !m_FontInfo.IsEqual(&next->m_FontInfo))
        return false;
    // Tabs stay in runs of their own: they are skipped when drawing.
    if (IsAllTabs())
        return next->IsAllTabs();
    // One tab anywhere in the next run keeps it apart. "ab" may take "cd" but neither a lone tab
    // nor a tab followed by "cd".
    return next->m_strText.Find(L'\t') < 0;
}

// Underline, strikeout, super- and subscript, their sizes and the baseline shift are not touched,
// so an underlined run stays underlined when it gets a new face or size. The validity flags are
// taken over from the given font.
void CTSpan::ResetBasicFontInfo(const CFontInfo* font)
{
    if (font == nullptr)
        return;
    m_FontInfo.m_strFace = font->m_strFace;
    m_FontInfo.m_byCharSet = font->m_byCharSet;
    m_FontInfo.m_fSize = font->m_fSize;
    m_FontInfo.m_bBold = font->m_bBold;
    m_FontInfo.m_bItalic = font->m_bItalic;
    m_FontInfo.m_crColor = font->m_crColor;
    m_FontInfo.m_dwValidFields = font->m_dwValidFields;
    m_FontInfo.m_byReserved = font->m_byReserved;
}

// Replaces pure white and leaves every other colour as it is, even the near-white 0x00FEFEFE. The
// new colour is stored in the run, so a caller who still needs the old one has to work on a Clone.
void CTSpan::SetColorForPrinting(COLORREF colour)
{
    if (m_FontInfo.m_crColor == 0x00FFFFFFu)
        m_FontInfo.m_crColor = colour;
}

void WriteFontAttributes(IORVELXMLWriter* writer, const CFontInfo& font)
{
    if (writer == nullptr)
        return;
    writer->WriteTextAttributeW("font-family", font.m_strFace.GetString());
    bool superOrSub = font.m_bSuperscript || font.m_bSubscript;
    if (superOrSub) {
        // Super- and subscript runs carry two sizes. This attribute keeps the full size and
        // font-size below the reduced one: a 12 point run drawn at 8 points writes 16 here and
        // about 10.67 there.
        writer->WriteFloatAttribute("supersuboriginalfont", font.m_fSize * 96.0f / 72.0f);
        // The field counts downwards and the attribute upwards, so the sign turns: a superscript
        // held as -4 is written as 4. ReadFontAttributes turns it back.
        writer->WriteFloatAttribute("baseline-shift", -font.m_fBaselineShift);
    }
    const float pixelsPerPoint = 4.0f / 3.0f;
    float size = superOrSub ? font.m_fSuperSubSize : font.m_fSize;
    writer->WriteFloatAttribute("font-size", size * pixelsPerPoint);
    if (font.m_bBold)
        writer->WriteTextAttribute("font-weight", "bold");
    if (font.m_bItalic)
        writer->WriteTextAttribute("font-style", "italic");
    if (font.m_bUnderline)
        writer->WriteTextAttribute("text-decoration", "underline");
    writer->WriteColorAttribute("fill", font.m_crColor);
}

// The style flags are switched on here but not off, so the font passed in must still have them
// clear, as that of a newly made run does. The fill colour is left to the caller.
void ReadFontAttributes(const TiXmlElement* element, CFontInfo& font)
{
    CXMLElementReader::GetTextAttributeFromNodeW(element, "font-family", font.m_strFace,
                                                 CTSpan::XMLdescriptionFontInfo);

    double pixels = 0;
    // 16 pixels become 12 points. When the attribute is absent, pixels stays 0 and
    // adjustFontHeight turns that into 8, the smallest standard size.
    ReadNumberAttribute(element, "font-size", pixels);
    float size = adjustFontHeight(static_cast<float>(pixels * 72.0 / 96.0));
    font.m_fSize = size;

    double original = 0;
    // With this attribute present, the size read above was the reduced one, so it moves to
    // m_fSuperSubSize and the original takes its place. The original is not snapped to a standard
    // size: 20 pixels give 15 points, while the same value in font-size gives 14.
    if (ReadNumberAttribute(element, "supersuboriginalfont", original)) {
        font.m_fSuperSubSize = size;
        font.m_fSize = static_cast<float>(original * 72.0 / 96.0);
    }

    double shift = 0;
    ReadNumberAttribute(element, "baseline-shift", shift);
    // The sign alone decides between raised and lowered text. Zero sets neither flag, and so does
    // a word in place of a number, because it is read as 0.
    if (shift > 0)
        font.m_bSuperscript = true;
    else if (shift < 0)
        font.m_bSubscript = true;
    font.m_fBaselineShift = static_cast<float>(-shift);

    CAtlStringA text;
    if (SUCCEEDED(CXMLElementReader::GetTextAttributeFromNode(element, "text-decoration", text,
                                                              CTSpan::XMLdescriptionDecoration)) &&
        text.CompareNoCase("underline") == 0)
        font.m_bUnderline = true;
    if (SUCCEEDED(CXMLElementReader::GetTextAttributeFromNode(element, "font-weight", text,
                                                              CTSpan::XMLdescriptionBold)) &&
        text.CompareNoCase("bold") == 0)
        font.m_bBold = true;
    if (SUCCEEDED(CXMLElementReader::GetTextAttributeFromNode(element, "font-style", text,
                                                              CTSpan::XMLdescriptionStyle)) &&
        text.CompareNoCase("italic") == 0)
        font.m_bItalic = true;
}

HRESULT CTSpan::GenerateSVG(IORVELXMLWriter* writer, const CTSpan* previous, bool forcePosition,
                            bool vertical) const
{
    if (writer == nullptr)
        return E_POINTER;
    writer->startElement("tspan");
    // The first run of a line has nothing to continue, so it needs a position, and so does a run
    // after tabs or a bullet. Elsewhere x and y are left out, and CSpanLines::FromXML works them
    // out from the run before.
    if (forcePosition || previous == nullptr || previous->IsAllTabs() ||
        previous->IsBulletChar()) {
        writer->WriteFloatAttribute("x", m_fX);
        writer->WriteFloatAttribute("y", m_fY);
    }
    // One attribute serves both directions, holding the height in vertical text and the width
    // otherwise. FromXML has to be given the same direction, or the length ends up in the wrong
    // field.
    writer->WriteFloatAttribute("textLength", vertical ? m_fHeight : m_fWidth);
    WriteFontAttributes(writer, m_FontInfo);
    const CAtlStringA text = MakeUTF8StringFromUnicodeString(m_strText);
    // Readers drop character data of white space alone, tabs included; in a
    // section it stays text.
    if (!text.IsEmpty() && std::strspn(text.GetString(), " \t\n\r\v\f") == size_t(text.GetLength()))
        writer->WriteCDATAElement(text.GetString());
    else
        writer->WriteEscapedElementContents(text.GetString());
    return writer->endElement("tspan");
}

// The results of the attribute reads are not checked and the answer is S_OK, so a run that lacks
// an attribute does not stop the loading of its line.
HRESULT CTSpan::FromXML(TiXmlElement* element, bool vertical)
{
    CXMLElementReader::GetFloatAttributeFromNode(element, "x", &m_fX, XMLdescriptionX);
    CXMLElementReader::GetFloatAttributeFromNode(element, "y", &m_fY, XMLdescriptionY);
    // The position has just been read anew, so a rectangle kept from before no longer belongs to
    // this run.
    ClearCachedRect();
    CXMLElementReader::GetFloatAttributeFromNode(element, "textLength",
                                                 vertical ? &m_fHeight : &m_fWidth,
                                                 XMLdescriptionSpanHeight);
    ReadFontAttributes(element, m_FontInfo);
    m_FontInfo.m_fReserved = 0;

    DWORD colour = 0;
    CXMLElementReader::GetColorAttributeFromNode(element, "fill", &colour, XMLdescriptionColor);
    m_FontInfo.m_crColor = colour;

    if (element != nullptr) {
        // Text is taken from the first child alone. TinyXML uses the same node class for plain
        // text and CDATA sections, so white space that GenerateSVG put into a section is found
        // here as well. An element without text leaves m_strText as it was.
        const TiXmlNode* child = element->FirstChild();
        if (child != nullptr && child->ToText() != nullptr)
            m_strText = MakeWideStringFromUTF8String(CAtlStringA(child->Value()));
    }
    m_FontInfo.m_dwValidFields = FONTINFO_ALL_VALID;
    return S_OK;
}

// A super- or subscript size of 0 stands for ordinary text. With a size of 12 and a reduced size
// of 8, the answer is 8.
float CTSpan::GetDrawSize() const
{
    return m_FontInfo.m_fSuperSubSize != 0 ? m_FontInfo.m_fSuperSubSize : m_FontInfo.m_fSize;
}

eSDFontStyle CTSpan::CalculateFontStyle() const
{
    int style = SDFontStyleRegular;
    if (m_FontInfo.m_bBold)
        style |= SDFontStyleBold;
    if (m_FontInfo.m_bItalic)
        style |= SDFontStyleItalic;
    if (m_FontInfo.m_bUnderline)
        style |= SDFontStyleUnderline;
    return static_cast<eSDFontStyle>(style);
}

void CTSpan::UpdateFontMetrics()
{
    // Measured at the drawn size, so a superscript gets the ascent and descent of its smaller
    // font.
    SDFont font(m_FontInfo.m_strFace, GetDrawSize(), CalculateFontStyle(), SDUnitPoint);
    QFontMetricsF metrics(*font.GetRawFont());
    m_fAscent = static_cast<float>(metrics.ascent());
    // Kept with its sign turned, so that adding it to the ascent takes the descent off: an ascent
    // of 11 and a descent of 3 add up to 8.
    m_fNegDescent = static_cast<float>(-metrics.descent());
    m_bMetricsValid = true;
}

// A single NaN among the four values is enough for the rectangle to count as missing.
bool CTSpan::HasCachedRect() const
{
    return !std::isnan(m_rcfCache.X) && !std::isnan(m_rcfCache.Y) &&
           !std::isnan(m_rcfCache.Width) && !std::isnan(m_rcfCache.Height);
}

void CTSpan::ClearCachedRect()
{
    m_rcfCache = RectF(kNaN, kNaN, kNaN, kNaN);
}

bool CTSpan::IsHit(PointF point, float scale, bool vertical)
{
    // A run that is empty or holds nothing but white space cannot be hit. The search ends at the
    // first visible character.
    bool visible = false;
    for (int i = 0; i < m_strText.GetLength() && !visible; ++i)
        visible = !std::iswspace(static_cast<wint_t>(m_strText[i]));
    if (!visible)
        return false;

    RectF r;
    if (vertical) {
        // In vertical text a run fills a column as wide as its font size and reaches down from its
        // position by m_fHeight. No font metrics are needed for that.
        r = RectF(m_fX, m_fY, m_FontInfo.m_fSize, m_fHeight);
    } else {
        if (!m_bMetricsValid)
            UpdateFontMetrics();
        // The hit box ends above the descent: the descent is taken off, not added.
        float top = m_fY - m_fAscent;
        float height = m_fAscent + m_fNegDescent;
        const CFontInfo& f = m_FontInfo;
        if (f.m_bSuperscript) {
            // Space by which the raised text stands out above the full-size text. A size of 12, a
            // reduced size of 8 and a shift of -6 give 8 + 6 - 12 = 2. The top moves up by the
            // same 2, so the lower edge stays in place.
            float grow = f.m_fSuperSubSize - f.m_fBaselineShift - f.m_fSize;
            if (grow > 0) {
                height += grow;
                top -= grow;
            }
        } else if (f.m_bSubscript) {
            // The counterpart for lowered text, where the shift is positive: 6 + 8 - 12 = 2. The
            // box grows downwards, so the top does not move.
            float grow = f.m_fBaselineShift + f.m_fSuperSubSize - f.m_fSize;
            if (grow > 0)
                height += grow;
        }
        r = RectF(m_fX, top, m_fWidth, height);
    }
    // The point is expected in scaled coordinates. Adding the margin after scaling keeps it at 5
    // units at any zoom: a run at x 20 that is 10 wide covers 40 to 60 at scale 2 and is hit from
    // 35 up to, but not including, 65.
    r = RectF(r.X * scale, r.Y * scale, r.Width * scale, r.Height * scale);
    const float margin = 5.0f;
    return point.X >= r.X - margin && point.X < r.X + r.Width + margin &&
           point.Y >= r.Y - margin && point.Y < r.Y + r.Height + margin;
}

// ---------------------------------------------------------------------------
// CSpanLines

CSpanLines::CSpanLines() {}

CSpanLines::~CSpanLines()
{
    DeleteOwned(m_arrSpans);
}

// Copies the runs as well, and the caller owns the result. A run that the new array cannot take is
// dropped by AddOwned, in which case the copy is shorter than the source.
CSpanLines* CSpanLines::Clone() const
{
    CSpanLines* copy = new CSpanLines;
    for (size_t i = 0; i < m_arrSpans.GetCount(); ++i)
        AddOwned(copy->m_arrSpans, m_arrSpans[i]->Clone());
    return copy;
}

CAtlString CSpanLines::GetPlainText() const
{
    CAtlString text;
    for (size_t i = 0; i < m_arrSpans.GetCount(); ++i)
        text += m_arrSpans[i]->m_strText;
    return text;
}

CAtlString CSpanLines::GetHTMLText(bool bulletParagraph) const
{
    CAtlString html;
    for (size_t i = 0; i < m_arrSpans.GetCount(); ++i) {
        const CTSpan* span = m_arrSpans[i];
        const CFontInfo& f = span->m_FontInfo;
        bool bullet = bulletParagraph && i == 0;
        CAtlString colour = HexColour(f.m_crColor);
        // The bullet run gets Georgia in place of its own face, a size larger by 1 and an extra
        // bold element. The face of other runs is escaped because it stands inside a quoted
        // attribute.
        if (bullet)
            html.AppendFormat(L"<font size='%f' face='Georgia' color = '#%s'><b>",
                              static_cast<double>(f.m_fSize + 1), colour.GetString());
        else
            html.AppendFormat(L"<font size='%f' face='%s' color = '#%s'>",
                              static_cast<double>(f.m_fSize),
                              EscapeHTML(f.m_strFace).GetString(), colour.GetString());
        if (f.m_bBold)
            html += L"<b>";
        if (f.m_bItalic)
            html += L"<i>";
        if (f.m_bUnderline)
            html += L"<u>";
        html += EscapeHTML(span->m_strText);
        // The elements are closed in the reverse order of their opening, with the bullet's own
        // bold last, so that they nest properly.
        if (f.m_bUnderline)
            html += L"</u>";
        if (f.m_bItalic)
            html += L"</i>";
        if (f.m_bBold)
            html += L"</b>";
        if (bullet)
            html += L"</b>";
        html += L"</font>";
    }
    return html;
}

HRESULT CSpanLines::GenerateSVG(IORVELXMLWriter* writer, bool vertical) const
{
    if (writer == nullptr)
        return E_POINTER;
    writer->startElement("tspan");
    // If a run starts left of the one before it, its place cannot be rebuilt by appending run
    // after run. One such run makes all the runs of the line write their positions.
    bool outOfOrder = HasOutOfOrderSpans();
    const CTSpan* previous = nullptr;
    for (size_t i = 0; i < m_arrSpans.GetCount(); ++i) {
        m_arrSpans[i]->GenerateSVG(writer, previous, outOfOrder, vertical);
        previous = m_arrSpans[i];
    }
    return writer->endElement("tspan");
}

HRESULT CSpanLines::FromXML(TiXmlElement* element, bool vertical)
{
    CAtlArray<TiXmlElement*> children;
    HRESULT hr = CXMLElementReader::GetNamedChildNodes(element, children, "/tspan");
    if (FAILED(hr))
        return hr;
    for (size_t i = 0; i < children.GetCount(); ++i) {
        CTSpan* span = new CTSpan;
        hr = span->FromXML(children[i], vertical);
        if (FAILED(hr)) {
            delete span;
            return hr;
        }
        // A run stored without a position continues the run before it.
        size_t count = m_arrSpans.GetCount();
        // A new run starts at 0, 0, so two zeros stand for a missing position. In vertical text a
        // run after one at y 10 with height 30 is placed at y 40, in the same column.
        if (count > 0 && span->m_fX == 0 && span->m_fY == 0) {
            const CTSpan* before = m_arrSpans[count - 1];
            if (vertical) {
                span->m_fX = before->m_fX;
                span->m_fY = before->m_fY + before->m_fHeight;
            } else {
                // Its ink begins one bearing after the pen leaves the run
                // before.
                span->m_fX = before->PenEnd() + span->LeadingBearing();
                span->m_fY = before->m_fY;
            }
        }
        AddOwned(m_arrSpans, span);
    }
    return S_OK;
}

// Bullets are skipped because their Symbol face would clear the face flag of the whole line. The
// first remaining run is copied rather than merged: a fresh CFontInfo has no flag set, and merging
// cannot set one. A line with no other runs returns that fresh font.
CFontInfo CSpanLines::GetFontInfo() const
{
    CFontInfo font;
    bool first = true;
    for (size_t i = 0; i < m_arrSpans.GetCount(); ++i) {
        const CTSpan* span = m_arrSpans[i];
        if (span->IsBulletChar())
            continue;
        if (first) {
            font = span->m_FontInfo;
            first = false;
        } else {
            font.Combine(span->m_FontInfo);
        }
    }
    return font;
}

void CSpanLines::ResetBasicFontInfo(const CFontInfo* font)
{
    for (size_t i = 0; i < m_arrSpans.GetCount(); ++i)
        m_arrSpans[i]->ResetBasicFontInfo(font);
}

void CSpanLines::SetColorForPrinting(COLORREF colour)
{
    for (size_t i = 0; i < m_arrSpans.GetCount(); ++i)
        m_arrSpans[i]->SetColorForPrinting(colour);
}

// A run that would land at 0 or above keeps its place: a distance of 20 moves a run from 50 to 30
// but leaves one at 15 where it is. Runs near the top can therefore change their distance to the
// others.
void CSpanLines::ShiftTop(float distance)
{
    for (size_t i = 0; i < m_arrSpans.GetCount(); ++i) {
        CTSpan* span = m_arrSpans[i];
        float y = span->m_fY - distance;
        if (y > 0)
            span->m_fY = y;
        span->ClearCachedRect();
    }
}

// Follows the rule of ShiftTop along the x axis: a run that would reach 0 or less is not moved.
void CSpanLines::ShiftLeft(float distance)
{
    for (size_t i = 0; i < m_arrSpans.GetCount(); ++i) {
        CTSpan* span = m_arrSpans[i];
        float x = span->m_fX - distance;
        if (x > 0)
            span->m_fX = x;
    }
}

// Gives the start of the first run in storage order, which need not be the leftmost one when
// HasOutOfOrderSpans is true.
float CSpanLines::GetLeft() const
{
    return m_arrSpans.IsEmpty() ? 0.0f : m_arrSpans[0]->m_fX;
}

// Guards against a second bullet by looking at the first character of the first run. A line
// without runs stays without a bullet, since there is nothing to take position and colour from.
void CSpanLines::InsertBulletAtStart(LINEJUSTIFICATION justification, bool vertical)
{
    if (m_arrSpans.IsEmpty())
        return;
    const CTSpan* first = m_arrSpans[0];
    if (first->m_strText.GetLength() > 0 && first->m_strText[0] == kBulletChar)
        return;
    InsertBullet(justification, vertical);
}

void CSpanLines::InsertBullet(LINEJUSTIFICATION justification, bool vertical)
{
    if (m_arrSpans.IsEmpty())
        return;
    CTSpan* first = m_arrSpans[0];

    // The largest font size in the line sets the size of the bullet and its distance from the
    // text.
    float size = 0;
    for (size_t i = 0; i < m_arrSpans.GetCount(); ++i)
        size = std::max(size, m_arrSpans[i]->m_FontInfo.m_fSize);

    CTSpan* bullet = new CTSpan;
    bullet->m_strText = CAtlString(kBulletChar);
    bullet->m_FontInfo =
        CFontInfo(L"Symbol", 0, size, false, false, false, first->m_FontInfo.m_crColor);

    // Here the text stays where it is and the bullet goes one size before it: with size 12 and the
    // first run at x 100, the bullet stands at 88 and is 6 wide. The position may become negative
    // when the text starts close to the edge.
    if (justification == LINEJUSTIFICATION_RIGHT || justification == LINEJUSTIFICATION_CENTER) {
        if (vertical) {
            bullet->m_fY = first->m_fY - size;
            bullet->m_fX = first->m_fX;
            bullet->m_fHeight = size / 2;
        } else {
            bullet->m_fX = first->m_fX - size;
            bullet->m_fY = first->m_fY;
            bullet->m_fWidth = size / 2;
        }
    } else if (vertical) {
        // In vertical text the bullet goes to the start of the column, in line with the first run.
        bullet->m_fY = 0;
        bullet->m_fX = first->m_fX;
        bullet->m_fHeight = size / 2;
    } else {
        // Left-aligned text makes room for the bullet: the text starts at 2 sizes.
        float move = -(first->m_fX - 2 * size);
        // At size 12 the text has to start at 24. A first run at 4 moves all runs right by 20, and
        // one at 30 moves them left by 6, so the gaps between the runs are kept. Fully justified
        // text takes this branch too.
        if (move != 0) {
            for (size_t i = 0; i < m_arrSpans.GetCount(); ++i)
                m_arrSpans[i]->m_fX += move;
        }
        bullet->m_fX = 0;
        bullet->m_fY = first->m_fY;
        bullet->m_fWidth = size / 2;
    }

    // The array owns the bullet once the count has grown; otherwise it is deleted here, following
    // the same rule as AddOwned.
    size_t before = m_arrSpans.GetCount();
    m_arrSpans.InsertAt(0, bullet);
    if (m_arrSpans.GetCount() == before)
        delete bullet;
}

// Compares x alone, and equal values count as in order. The runs of a vertical column, which share
// their x, are therefore not reported.
bool CSpanLines::HasOutOfOrderSpans() const
{
    for (size_t i = 1; i < m_arrSpans.GetCount(); ++i) {
        if (m_arrSpans[i]->m_fX < m_arrSpans[i - 1]->m_fX)
            return true;
    }
    return false;
}

// The line is const, but the runs behind its pointers are not: a run may measure its font and
// store the metrics during this call.
bool CSpanLines::IsHit(PointF point, float scale, bool vertical) const
{
    for (size_t i = 0; i < m_arrSpans.GetCount(); ++i) {
        if (m_arrSpans[i]->IsHit(point, scale, vertical))
            return true;
    }
    return false;
}

// Works from the cached rectangles, while IsHit builds boxes of its own. As long as no run has a
// rectangle, the whole area counts as body. A rectangle without width or height cannot be hit, yet
// it shows that the line was measured, so the answer can then be nothing.
HITTEST CSpanLines::HitTestAgainstSpans(PointF point) const
{
    if (m_arrSpans.IsEmpty())
        return HITTEST(HITTEST_BODY);
    bool anyRect = false;
    for (size_t i = 0; i < m_arrSpans.GetCount(); ++i) {
        const CTSpan* span = m_arrSpans[i];
        if (!span->HasCachedRect())
            continue;
        anyRect = true;
        const RectF& r = span->m_rcfCache;
        if (r.Width > 0 && r.Height > 0 && point.X >= r.X && point.X < r.X + r.Width &&
            point.Y >= r.Y && point.Y < r.Y + r.Height)
            return HITTEST(HITTEST_BODY);
    }
    return HITTEST(anyRect ? HITTEST_NOTHING : HITTEST_BODY);
}

// The value -1 tells TrimControlWidth that there is nothing to measure. In vertical text the width
// of the line is that of its largest font size.
float CSpanLines::GetTrimWidth(bool vertical) const
{
    if (m_arrSpans.IsEmpty())
        return -1;
    if (vertical) {
        float largest = -10000;
        for (size_t i = 0; i < m_arrSpans.GetCount(); ++i)
            largest = std::max(largest, m_arrSpans[i]->m_FontInfo.m_fSize);
        return largest;
    }
    // The point size is slack after the last run.
    float right = 0;
    float left = 10000;
    for (size_t i = 0; i < m_arrSpans.GetCount(); ++i) {
        const CTSpan* s = m_arrSpans[i];
        // A run at x 10 that is 50 wide at size 12 reaches 72. If it is the only one, the line
        // measures 62, since the space left of the first character does not count.
        right = std::max(right, s->m_fX + s->m_fWidth + s->m_FontInfo.m_fSize);
        left = std::min(left, s->m_fX);
    }
    return right - left;
}

float CSpanLines::GetControlHeight(bool vertical) const
{
    if (vertical) {
        // An empty column returns a value far below any real height, which the maximum in
        // CParagraph::GetControlHeight then discards.
        if (m_arrSpans.IsEmpty())
            return -10000;
        float bottom = -10000;
        float top = 10000;
        for (size_t i = 0; i < m_arrSpans.GetCount(); ++i) {
            const CTSpan* s = m_arrSpans[i];
            bottom = std::max(bottom, s->m_fY + s->m_fHeight + s->m_FontInfo.m_fSize);
            top = std::min(top, s->m_fY);
        }
        return bottom - top;
    }
    // Half the font size is added below the baseline as room for descending letters: a baseline at
    // 40 with size 12 gives 46. The value counts from y 0 and not from the top of this line.
    float bottom = 0;
    for (size_t i = 0; i < m_arrSpans.GetCount(); ++i) {
        const CTSpan* s = m_arrSpans[i];
        bottom = std::max(bottom, s->m_fY + 0.5f * s->m_FontInfo.m_fSize);
    }
    return bottom;
}

// ---------------------------------------------------------------------------
// CParagraph

const wchar_t* const CParagraph::XMLdescriptionJustify =
    L"TextSpans justification parameter, specifies the justification of the paragraph.";
const wchar_t* const CParagraph::XMLdescriptionBullet =
    L"TextSpans bullet parameter, specifies the bulleting of the text.";

CParagraph::CParagraph() : m_eJustification(LINEJUSTIFICATION_LEFT), m_bBullet(false) {}

CParagraph::~CParagraph()
{
    DeleteOwned(m_arrLines);
}

int CParagraph::GetLineCount() const
{
    return static_cast<int>(m_arrLines.GetCount());
}

// The width matters once text is spread over several lines, or when its alignment differs from the
// expected one. A single left-aligned line stays in place when the box gets narrower on the right,
// but a centred one depends on both edges.
bool CParagraph::WidthIsImportant(bool rightJustifiedText) const
{
    LINEJUSTIFICATION expected =
        rightJustifiedText ? LINEJUSTIFICATION_RIGHT : LINEJUSTIFICATION_LEFT;
    return GetLineCount() > 1 || m_eJustification != expected;
}

CParagraph* CParagraph::Clone() const
{
    CParagraph* copy = new CParagraph;
    copy->m_eJustification = m_eJustification;
    copy->m_bBullet = m_bBullet;
    for (size_t i = 0; i < m_arrLines.GetCount(); ++i)
        AddOwned(copy->m_arrLines, m_arrLines[i]->Clone());
    return copy;
}

// The lines are joined with nothing between them, since they are pieces of one paragraph. Line
// breaks are put between paragraphs by CTextProperties::GetPlainText.
CAtlString CParagraph::GetPlainText() const
{
    CAtlString text;
    for (size_t i = 0; i < m_arrLines.GetCount(); ++i)
        text += m_arrLines[i]->GetPlainText();
    return text;
}

CAtlString CParagraph::GetHTMLText() const
{
    // A paragraph without lines leaves no trace in the HTML, although the plain text still has a
    // line break for it.
    if (m_arrLines.IsEmpty())
        return CAtlString();
    CAtlString html;
    switch (m_eJustification) {
    case LINEJUSTIFICATION_RIGHT: html = L"<p align='right'>"; break;
    case LINEJUSTIFICATION_CENTER: html = L"<p align='center'>"; break;
    case LINEJUSTIFICATION_FULL: html = L"<p align='justify'>"; break;
    default: html = L"<p align='left'>"; break;
    }
    for (size_t i = 0; i < m_arrLines.GetCount(); ++i)
        html += m_arrLines[i]->GetHTMLText(m_bBullet);
    html += L"</p>";
    return html;
}

HRESULT CParagraph::GenerateSVG(IORVELXMLWriter* writer, bool vertical) const
{
    if (writer == nullptr)
        return E_POINTER;
    // Paragraph, line and run are written as the same element, so depth alone tells them apart.
    // Each FromXML reads exactly one level, and adding or leaving out a level here would make the
    // loader take lines for runs.
    writer->startElement("tspan");
    writer->WriteTextAttribute("justification", JustificationName(m_eJustification));
    writer->WriteBOOLAttribute("bullet", m_bBullet);
    for (size_t i = 0; i < m_arrLines.GetCount(); ++i)
        m_arrLines[i]->GenerateSVG(writer, vertical);
    return writer->endElement("tspan");
}

HRESULT CParagraph::FromXML(TiXmlElement* element, bool vertical)
{
    CAtlStringA justification;
    if (SUCCEEDED(CXMLElementReader::GetTextAttributeFromNode(element, "justification",
                                                              justification,
                                                              XMLdescriptionJustify))) {
        // Case is ignored. Left and unknown words have no branch and leave the justification at
        // the value it already has.
        if (justification.CompareNoCase("right") == 0)
            m_eJustification = LINEJUSTIFICATION_RIGHT;
        else if (justification.CompareNoCase("center") == 0)
            m_eJustification = LINEJUSTIFICATION_CENTER;
        else if (justification.CompareNoCase("full") == 0)
            m_eJustification = LINEJUSTIFICATION_FULL;
    }
    CXMLElementReader::GetBOOLAttributeFromNode(element, "bullet", &m_bBullet,
                                                XMLdescriptionBullet);

    CAtlArray<TiXmlElement*> children;
    HRESULT hr = CXMLElementReader::GetNamedChildNodes(element, children, "/tspan");
    if (FAILED(hr))
        return hr;
    for (size_t i = 0; i < children.GetCount(); ++i) {
        CSpanLines* line = new CSpanLines;
        hr = line->FromXML(children[i], vertical);
        // The failed line is deleted here because no array owns it yet. Lines read before it stay
        // with the paragraph, which LoadFromSVG deletes when it gets the failure.
        if (FAILED(hr)) {
            delete line;
            return hr;
        }
        AddOwned(m_arrLines, line);
    }
    return S_OK;
}

// The first line's summary is copied with its flags, and the later ones can only clear some of
// them. A paragraph without lines returns a font with nothing marked as known.
CFontInfo CParagraph::GetFontInfo() const
{
    CFontInfo font;
    for (size_t i = 0; i < m_arrLines.GetCount(); ++i) {
        if (i == 0)
            font = m_arrLines[i]->GetFontInfo();
        else
            font.Combine(m_arrLines[i]->GetFontInfo());
    }
    return font;
}

void CParagraph::ResetBasicFontInfo(const CFontInfo* font)
{
    for (size_t i = 0; i < m_arrLines.GetCount(); ++i)
        m_arrLines[i]->ResetBasicFontInfo(font);
}

void CParagraph::SetColorForPrinting(COLORREF colour)
{
    for (size_t i = 0; i < m_arrLines.GetCount(); ++i)
        m_arrLines[i]->SetColorForPrinting(colour);
}

void CParagraph::ShiftTop(float distance)
{
    for (size_t i = 0; i < m_arrLines.GetCount(); ++i)
        m_arrLines[i]->ShiftTop(distance);
}

void CParagraph::ShiftLeft(float distance)
{
    for (size_t i = 0; i < m_arrLines.GetCount(); ++i)
        m_arrLines[i]->ShiftLeft(distance);
}

bool CParagraph::IsHit(PointF point, float scale, bool vertical) const
{
    for (size_t i = 0; i < m_arrLines.GetCount(); ++i) {
        if (m_arrLines[i]->IsHit(point, scale, vertical))
            return true;
    }
    return false;
}

// The first line that does not answer nothing ends the search, and a line that has not been
// measured answers body. A paragraph without lines gives nothing, unlike a line without runs.
HITTEST CParagraph::HitTestAgainstSpans(PointF point) const
{
    for (size_t i = 0; i < m_arrLines.GetCount(); ++i) {
        HITTEST hit = m_arrLines[i]->HitTestAgainstSpans(point);
        if (!hit.IsNothing())
            return hit;
    }
    return HITTEST(HITTEST_NOTHING);
}

float CParagraph::GetTrimWidth(bool rightJustifiedText, bool vertical) const
{
    LINEJUSTIFICATION expected =
        rightJustifiedText ? LINEJUSTIFICATION_RIGHT : LINEJUSTIFICATION_LEFT;
    // The value -1 means that this paragraph cannot be narrowed. Several lines were wrapped to the
    // present width, and another justification places the text by that width.
    if (GetLineCount() != 1 || m_eJustification != expected)
        return -1;
    const CSpanLines* first = m_arrLines[0];
    if (vertical) {
        const CSpanLines* last = m_arrLines[m_arrLines.GetCount() - 1];
        return first->GetLeft() + first->GetTrimWidth(true) - last->GetLeft();
    }
    return first->GetTrimWidth(false);
}

float CParagraph::GetControlHeight(bool vertical) const
{
    if (m_arrLines.IsEmpty())
        return 0;
    // Horizontal lines measure from y 0 down, so the last one alone gives the height of the
    // paragraph. Columns stand side by side, so there the longest one counts.
    if (!vertical)
        return m_arrLines[m_arrLines.GetCount() - 1]->GetControlHeight(false);
    float largest = 0;
    for (size_t i = 0; i < m_arrLines.GetCount(); ++i)
        largest = std::max(largest, m_arrLines[i]->GetControlHeight(true));
    return largest;
}

// ---------------------------------------------------------------------------
// CTextProperties

const wchar_t* const CTextProperties::XMLdescriptionEditHeight =
    L"editheight parameter, specifies the edit height to adjust the text paragraph by top "
    L"shift.";
const wchar_t* const CTextProperties::XMLdescriptionEditWidth =
    L"editwidth parameter, specifies the edit width to adjust the text paragraph by left shift.";
const wchar_t* const CTextProperties::XMLdescriptionTextDirection =
    L"textdirection parameter, specifies the direction of text whether it is vertical(true "
    L"value) or horizontal(false value).";
const wchar_t* const CTextProperties::XMLdescriptionForceWidth =
    L"forcewidth parameter, gives boolian value which determines width is important or not. "
    L"Since width doesn't matter if we have a series of single lines. Then we can edit at a "
    L"bigger width and reduce it when we are done editing. If we are in a right to left system "
    L"then all the lines have to be right justified for width to matter.";

CTextProperties::CTextProperties()
    : m_fEditWidth(800), m_fEditHeight(0), m_bForceWidth(false), m_bKeepScaling(false),
      m_bVertical(false)
{
}

CTextProperties::~CTextProperties()
{
    DeleteOwned(m_arrParagraphs);
}

// Paragraphs, lines and runs are all made anew, so changes to the copy, such as
// SetColorForPrinting, do not reach the original. The caller owns the copy.
CTextProperties* CTextProperties::Clone() const
{
    CTextProperties* copy = new CTextProperties;
    copy->m_bForceWidth = m_bForceWidth;
    copy->m_fEditWidth = m_fEditWidth;
    copy->m_fEditHeight = m_fEditHeight;
    copy->m_CachedFontInfo = m_CachedFontInfo;
    copy->m_bKeepScaling = m_bKeepScaling;
    copy->m_bVertical = m_bVertical;
    copy->m_userDefineRect = m_userDefineRect;
    copy->m_iFinalizedTextWidth = m_iFinalizedTextWidth;
    for (size_t i = 0; i < m_arrParagraphs.GetCount(); ++i)
        AddOwned(copy->m_arrParagraphs, m_arrParagraphs[i]->Clone());
    return copy;
}

CAtlString CTextProperties::GetPlainText() const
{
    CAtlString text;
    for (size_t i = 0; i < m_arrParagraphs.GetCount(); ++i) {
        // The break goes between paragraphs and not after the last one: three paragraphs give two
        // breaks.
        if (i > 0)
            text += L"\n";
        text += m_arrParagraphs[i]->GetPlainText();
    }
    return text;
}

CAtlString CTextProperties::GetHTMLText() const
{
    CAtlString html;
    for (size_t i = 0; i < m_arrParagraphs.GetCount(); ++i)
        html += m_arrParagraphs[i]->GetHTMLText();
    return html;
}

// Starts no element of its own, so the caller must have opened one that can still take attributes.
// These have to come before the paragraphs, which are written as child elements.
HRESULT CTextProperties::GenerateSVG(IORVELXMLWriter* writer) const
{
    if (writer == nullptr)
        return E_POINTER;
    writer->WriteFloatAttribute("editwidth", m_fEditWidth);
    writer->WriteFloatAttribute("editheight", m_fEditHeight);
    writer->WriteBOOLAttribute("forcewidth", m_bForceWidth);
    writer->WriteBOOLAttribute("textdirection", m_bVertical);
    HRESULT result = S_OK;
    for (size_t i = 0; i < m_arrParagraphs.GetCount(); ++i) {
        HRESULT hr = m_arrParagraphs[i]->GenerateSVG(writer, m_bVertical);
        // A failing paragraph does not stop the ones after it. The first failure is kept and
        // returned at the end.
        if (FAILED(hr) && SUCCEEDED(result))
            result = hr;
    }
    return result;
}

HRESULT CTextProperties::LoadFromSVG(TiXmlElement* element)
{
    CXMLElementReader::GetFloatAttributeFromNode(element, "editheight", &m_fEditHeight,
                                                 XMLdescriptionEditHeight);
    CXMLElementReader::GetBOOLAttributeFromNode(element, "forcewidth", &m_bForceWidth,
                                                XMLdescriptionForceWidth);
    // Has to be read before the paragraphs, whose runs need the direction to know whether
    // textLength is a width or a height.
    CXMLElementReader::GetBOOLAttributeFromNode(element, "textdirection", &m_bVertical,
                                                XMLdescriptionTextDirection);
    // The one attribute here whose failure ends the load, and it does so before any paragraph is
    // read.
    HRESULT hr = CXMLElementReader::GetFloatAttributeFromNode(element, "editwidth", &m_fEditWidth,
                                                              XMLdescriptionEditWidth);
    if (FAILED(hr))
        return hr;

    CAtlArray<TiXmlElement*> children;
    hr = CXMLElementReader::GetNamedChildNodes(element, children, "/tspan");
    if (FAILED(hr))
        return hr;
    // New paragraphs are added behind those already held, so this belongs on an object that is
    // still empty.
    for (size_t i = 0; i < children.GetCount(); ++i) {
        CParagraph* paragraph = new CParagraph;
        hr = paragraph->FromXML(children[i], m_bVertical);
        // The failed paragraph goes together with the lines it had read. Paragraphs loaded before
        // it remain in this object, so after a failure the text may be incomplete.
        if (FAILED(hr)) {
            delete paragraph;
            return hr;
        }
        AddOwned(m_arrParagraphs, paragraph);
    }

    // A 0 stands for a size that was not stored. The width goes back to 800 first, because
    // TrimControlWidth can make it smaller but not larger.
    if (m_fEditWidth == 0 || m_fEditHeight == 0) {
        m_fEditWidth = 800;
        TrimControlWidth();
        CalculateControlHeight();
    }
    // Comes last because it merges the fonts of the runs that have just been loaded.
    GenerateCachedFontInfo();
    return S_OK;
}

// The result is a snapshot: ResetBasicFontInfo and SetColorForPrinting change the runs without
// renewing it. When there are no paragraphs the former value stays.
void CTextProperties::GenerateCachedFontInfo()
{
    if (m_arrParagraphs.IsEmpty())
        return;
    CFontInfo font = m_arrParagraphs[0]->GetFontInfo();
    for (size_t i = 1; i < m_arrParagraphs.GetCount(); ++i)
        font.Combine(m_arrParagraphs[i]->GetFontInfo());
    m_CachedFontInfo = font;
}

float CTextProperties::GetControlWidth() const
{
    return m_fEditWidth;
}

float CTextProperties::GetControlHeight() const
{
    return m_fEditHeight;
}

// A width of practically 0 means that none was chosen, so the present width stays and may still be
// trimmed. Any other width is marked as forced and is then kept by TrimControlWidth.
void CTextProperties::SetControlWidthForNewEditObject(float width)
{
    if (std::fabs(width) < 0.0001f)
        return;
    m_fEditWidth = width;
    m_bForceWidth = true;
}

void CTextProperties::SetControlWidthHeight(float width, float height)
{
    m_fEditWidth = width;
    m_fEditHeight = height;
    // From here on WidthIsImportant answers true, so TrimControlWidth leaves the width alone.
    // CalculateControlHeight still replaces the height of horizontal text.
    m_bForceWidth = true;
}

void CTextProperties::SetAlignment(bool leftToRight)
{
    SetJustification(leftToRight ? LINEJUSTIFICATION_LEFT : LINEJUSTIFICATION_RIGHT);
}

void CTextProperties::SetJustification(LINEJUSTIFICATION justification)
{
    for (size_t i = 0; i < m_arrParagraphs.GetCount(); ++i)
        m_arrParagraphs[i]->m_eJustification = justification;
}

// Without paragraphs the answer is true, as none speaks against it. WidthIsImportant returns
// before asking in that case.
bool CTextProperties::IsRightJustified() const
{
    for (size_t i = 0; i < m_arrParagraphs.GetCount(); ++i) {
        if (m_arrParagraphs[i]->m_eJustification != LINEJUSTIFICATION_RIGHT)
            return false;
    }
    return true;
}

bool CTextProperties::WidthIsImportant() const
{
    if (m_bForceWidth)
        return true;
    if (m_arrParagraphs.IsEmpty())
        return false;
    // Right is the expected side when all paragraphs are right-justified, otherwise left. One
    // right-justified paragraph among left ones therefore makes the width matter, because it needs
    // the right edge to stay in place.
    bool right = IsRightJustified();
    for (size_t i = 0; i < m_arrParagraphs.GetCount(); ++i) {
        if (m_arrParagraphs[i]->WidthIsImportant(right))
            return true;
    }
    return false;
}

void CTextProperties::TrimControlWidth()
{
    if (WidthIsImportant() || m_bVertical)
        return;
    bool right = IsRightJustified();
    // The least width a trimmed text gets, which is also the result when there are no paragraphs.
    float width = 10;
    for (size_t i = 0; i < m_arrParagraphs.GetCount(); ++i) {
        float w = m_arrParagraphs[i]->GetTrimWidth(right, false);
        // Paragraphs with several lines or another justification were ruled out above, so this
        // stands for one without lines or a line without runs. Nothing has been changed up to this
        // point, so the old width stays whole.
        if (w == -1)
            return;
        width = std::max(width, w);
    }
    if (m_fEditWidth > width) {
        // The text has to follow its right edge: when the width goes from 800 to 200, the runs
        // move left by 600. Left-aligned text keeps its positions. The shift must come before the
        // new width is stored, as it is worked out from the old one.
        if (right) {
            for (size_t i = 0; i < m_arrParagraphs.GetCount(); ++i)
                m_arrParagraphs[i]->ShiftLeft(m_fEditWidth - width);
        }
        m_fEditWidth = width;
    }
}

void CTextProperties::CalculateControlHeight()
{
    if (m_arrParagraphs.IsEmpty()) {
        m_fEditHeight = 0;
        return;
    }
    if (!m_bVertical) {
        // Positions count from the top of the whole text, so the last paragraph's lower end is the
        // height of all of it.
        m_fEditHeight = m_arrParagraphs[m_arrParagraphs.GetCount() - 1]->GetControlHeight(false);
        return;
    }
    // A forced width, several columns in a paragraph or an unexpected justification keep the
    // height as it is.
    if (WidthIsImportant())
        return;
    float height = 0;
    for (size_t i = 0; i < m_arrParagraphs.GetCount(); ++i) {
        float h = m_arrParagraphs[i]->GetControlHeight(true);
        if (h == -1)
            return;
        height = std::max(height, h);
    }
    if (m_fEditHeight > height) {
        // The step of TrimControlWidth turned to the y axis: lowering the height from 500 to 300
        // moves the runs of right-justified text up by 200.
        if (IsRightJustified()) {
            for (size_t i = 0; i < m_arrParagraphs.GetCount(); ++i)
                m_arrParagraphs[i]->ShiftTop(m_fEditHeight - height);
        }
        m_fEditHeight = height;
    }
}

// Counts the stored lines, so a paragraph without lines adds nothing.
int CTextProperties::GetTotalLineCount() const
{
    int count = 0;
    for (size_t i = 0; i < m_arrParagraphs.GetCount(); ++i)
        count += m_arrParagraphs[i]->GetLineCount();
    return count;
}

void CTextProperties::ResetBasicFontInfo(const CFontInfo* font)
{
    for (size_t i = 0; i < m_arrParagraphs.GetCount(); ++i)
        m_arrParagraphs[i]->ResetBasicFontInfo(font);
}

void CTextProperties::SetColorForPrinting(COLORREF colour)
{
    for (size_t i = 0; i < m_arrParagraphs.GetCount(); ++i)
        m_arrParagraphs[i]->SetColorForPrinting(colour);
}

// Goes by the runs and not by the edit box, so a point in an empty part of the box misses. The
// point is in scaled coordinates: at scale 2 a run at x 50 is looked for at 100.
bool CTextProperties::IsHit(PointF point, float scale) const
{
    for (size_t i = 0; i < m_arrParagraphs.GetCount(); ++i) {
        if (m_arrParagraphs[i]->IsHit(point, scale, m_bVertical))
            return true;
    }
    return false;
}

// Paragraphs are asked in order, and the first answer other than nothing is returned. Text without
// paragraphs cannot be hit.
HITTEST CTextProperties::HitTestAgainstSpans(PointF point) const
{
    for (size_t i = 0; i < m_arrParagraphs.GetCount(); ++i) {
        HITTEST hit = m_arrParagraphs[i]->HitTestAgainstSpans(point);
        if (!hit.IsNothing())
            return hit;
    }
    return HITTEST(HITTEST_NOTHING);
}
