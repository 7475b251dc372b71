// The laid-out rich-text model of text objects: a tree of paragraphs, lines
// and runs that already carry their positions, widths and fonts, with its SVG,
// HTML and plain-text forms. CFontInfo is the font description of the suite.
#pragma once

#include "AnnotationTypes.h"
#include "AtlContainers.h"
#include "AtlGeometry.h"
#include "AtlString.h"
#include "SDTypes.h"
#include "WinTypes.h"

#include <boost/shared_ptr.hpp>

class IORVELXMLWriter;
class QTextCharFormat;
class SDGraphicsContext;
class TiXmlElement;
struct HWND__;

// Valid-field bits of CFontInfo, the bit values of the rich-edit
// character-format mask.
#ifndef CFM_BOLD
#define CFM_BOLD 0x00000001u
#define CFM_ITALIC 0x00000002u
#define CFM_UNDERLINE 0x00000004u
#define CFM_STRIKEOUT 0x00000008u
#define CFM_SUBSCRIPT 0x00010000u
#define CFM_SUPERSCRIPT 0x00020000u
#define CFM_CHARSET 0x08000000u
#define CFM_FACE 0x20000000u
#define CFM_COLOR 0x40000000u
#define CFM_SIZE 0x80000000u
#endif

// Every attribute of a font is meaningful.
static const DWORD FONTINFO_ALL_VALID = 0xE803000Fu;

enum LINEJUSTIFICATION : int {
    LINEJUSTIFICATION_LEFT = 0,
    LINEJUSTIFICATION_RIGHT = 1,
    LINEJUSTIFICATION_CENTER = 2,
    LINEJUSTIFICATION_FULL = 3
};

// A font: face, size, colour, effects and the mask of meaningful fields.
class CFontInfo
{
public:
    CFontInfo();
    // Fills the given members, all flags valid; everything else 0.
    CFontInfo(const CAtlString& face, BYTE charset, float pointSize, bool bold, bool italic,
              bool underline, COLORREF colour);
    CFontInfo(const CFontInfo& other);
    CFontInfo& operator=(const CFontInfo& other);

    void CopyFrom(const CFontInfo& other);
    void ResetValidFields(bool all);

    // Equality for merging runs: sizes within 0.01; flags, charset and the
    // other floats are not compared.
    bool IsEqual(const CFontInfo* other) const;
    // Keeps only the valid flags on which both fonts agree.
    void Combine(const CFontInfo& other);
    // The colour, or 0xFFFFFFFE when it is not valid.
    COLORREF GetFontColor() const;
    // "Face - size" as shown in font pickers.
    CAtlString GetFontString() const;

    // Conversion to and from the text editor's character formats.
    QTextCharFormat MakeCF2() const;
    void FromCF2(const QTextCharFormat* format);

    DWORD m_dwValidFields;
    float m_fSuperSubEditSize;
    float m_fSuperSubSize;
    float m_fReserved;
    float m_fBaselineShift;
    float m_fSize;
    CAtlString m_strFace;
    COLORREF m_crColor;
    bool m_bBold;
    bool m_bItalic;
    bool m_bUnderline;
    bool m_bStrikeOut;
    BYTE m_byCharSet;
    BYTE m_byReserved;
    bool m_bSubscript;
    bool m_bSuperscript;
};

// Exact equality of every member; the floats compare as "neither is less nor
// greater", so a NaN matches any value.
bool operator==(const CFontInfo& a, const CFontInfo& b);
bool operator!=(const CFontInfo& a, const CFontInfo& b);

// The font as attributes in pixels (text runs, table cells): face, the
// super- and subscript size and shift, size, weight, style, decoration and
// the colour as "fill".
void WriteFontAttributes(IORVELXMLWriter* writer, const CFontInfo& font);
// Reads them back but the colour, whose default differs between readers;
// the style flags are only ever set, never cleared.
void ReadFontAttributes(const TiXmlElement* element, CFontInfo& font);

// One run: a stretch of one line's text in one font at a laid-out position.
class CTSpan
{
public:
    CTSpan();

    CTSpan* Clone() const;
    bool IsBulletChar() const;
    bool IsAllTabs() const;
    // Whether the next one-character run may be merged into this run.
    bool CanCombineSpans(const CTSpan* next) const;
    void ResetBasicFontInfo(const CFontInfo* font);
    void SetColorForPrinting(COLORREF colour);

    HRESULT GenerateSVG(IORVELXMLWriter* writer, const CTSpan* previous, bool forcePosition,
                        bool vertical) const;
    HRESULT FromXML(TiXmlElement* element, bool vertical);

    bool IsHit(PointF point, float scale, bool vertical);
    void UpdateFontMetrics();
    // Style bits of SDFont: 1 bold, 2 italic, 4 underline.
    eSDFontStyle CalculateFontStyle() const;
    // The size the run is measured and drawn at.
    float GetDrawSize() const;
    // How far right of its pen position the run's ink begins: the left side
    // bearing of its leftmost glyph in the font it is drawn with. A run's x
    // is where its ink begins.
    float LeadingBearing() const;
    // Where the pen stands once the run is drawn: its text is stretched to
    // its laid-out width, and the pen's advance with it.
    float PenEnd() const;
    bool HasCachedRect() const;
    void ClearCachedRect();

    // Editor binding and drawing.
    void CreateFromRichEditControl(HWND__* editor, int position, float zoom);
    int AddToEditControl(HWND__* editor, int position, const CFontInfo* font, float zoom) const;
    void Render(const boost::shared_ptr<SDGraphicsContext>& gc, const RectF& clip, long alpha,
                float threshold, bool vertical) const;

    float m_fX;
    float m_fY;
    CFontInfo m_FontInfo;
    DWORD m_dwReserved;
    CAtlString m_strText;
    int32_t m_iEditPos;
    float m_fWidth;
    float m_fHeight;
    RectF m_rcfCache;
    float m_fAscent;
    float m_fNegDescent;
    bool m_bMetricsValid;

    static const wchar_t* const XMLdescriptionX;
    static const wchar_t* const XMLdescriptionY;
    static const wchar_t* const XMLdescriptionSpanHeight;
    static const wchar_t* const XMLdescriptionFontInfo;
    static const wchar_t* const XMLdescriptionFontSize;
    static const wchar_t* const XMLdescriptionSuperSub;
    static const wchar_t* const XMLdescriptionBaselineShift;
    static const wchar_t* const XMLdescriptionDecoration;
    static const wchar_t* const XMLdescriptionBold;
    static const wchar_t* const XMLdescriptionStyle;
    static const wchar_t* const XMLdescriptionColor;
};

// One laid-out line: its runs in reading order.
class CSpanLines
{
public:
    CSpanLines();
    ~CSpanLines();
    CSpanLines(const CSpanLines&) = delete;
    CSpanLines& operator=(const CSpanLines&) = delete;

    CSpanLines* Clone() const;
    CAtlString GetPlainText() const;
    CAtlString GetHTMLText(bool bulletParagraph) const;
    HRESULT GenerateSVG(IORVELXMLWriter* writer, bool vertical) const;
    HRESULT FromXML(TiXmlElement* element, bool vertical);
    CFontInfo GetFontInfo() const;
    void ResetBasicFontInfo(const CFontInfo* font);
    void SetColorForPrinting(COLORREF colour);
    void ShiftTop(float distance);
    void ShiftLeft(float distance);
    float GetLeft() const;
    // A bullet run before the line's runs, unless the first run is one;
    // nothing for a line without runs.
    void InsertBulletAtStart(LINEJUSTIFICATION justification, bool vertical);
    // The same, even before a bullet already there.
    void InsertBullet(LINEJUSTIFICATION justification, bool vertical);
    bool HasOutOfOrderSpans() const;
    bool IsHit(PointF point, float scale, bool vertical) const;
    // 2 (the body) inside a run's cached hit rectangle, 1 (nothing) outside
    // all of them; 2 when no run has one.
    HITTEST HitTestAgainstSpans(PointF point) const;
    float GetTrimWidth(bool vertical) const;
    float GetControlHeight(bool vertical) const;

    // Editor binding and drawing.
    int CreateFromRichEditControl(HWND__* editor, int position, bool& paragraphEnded, float zoom);
    int AddToEditControl(HWND__* editor, int position, const CFontInfo* font, float zoom) const;
    static int FindLineExtent(HWND__* editor, int position);
    void AdjustBaselines(HWND__* editor);
    void Render(const boost::shared_ptr<SDGraphicsContext>& gc, const RectF& clip,
                float limitWidth, float limitHeight, long alpha, float threshold,
                bool vertical) const;

    CAtlArray<CTSpan*> m_arrSpans;
};

// One paragraph: its lines top to bottom, justification and bullet.
class CParagraph
{
public:
    CParagraph();
    ~CParagraph();
    CParagraph(const CParagraph&) = delete;
    CParagraph& operator=(const CParagraph&) = delete;

    int GetLineCount() const;
    bool WidthIsImportant(bool rightJustifiedText) const;
    CParagraph* Clone() const;
    CAtlString GetPlainText() const;
    CAtlString GetHTMLText() const;
    HRESULT GenerateSVG(IORVELXMLWriter* writer, bool vertical) const;
    HRESULT FromXML(TiXmlElement* element, bool vertical);
    CFontInfo GetFontInfo() const;
    void ResetBasicFontInfo(const CFontInfo* font);
    void SetColorForPrinting(COLORREF colour);
    void ShiftTop(float distance);
    void ShiftLeft(float distance);
    bool IsHit(PointF point, float scale, bool vertical) const;
    HITTEST HitTestAgainstSpans(PointF point) const;
    float GetTrimWidth(bool rightJustifiedText, bool vertical) const;
    float GetControlHeight(bool vertical) const;

    // Editor binding and drawing.
    int CreateFromRichEditControl(HWND__* editor, int position, float zoom);
    // How the first line of a bulleted paragraph read back from the editor
    // gets its bullet: the line's own InsertBulletAtStart unless a tool
    // registers its own rules (null restores the line's own).
    typedef void (*BulletInserter)(CSpanLines& line, LINEJUSTIFICATION justification, bool vertical);
    static void SetBulletInserter(BulletInserter inserter);
    int AddToEditControl(HWND__* editor, int position, bool addLineBreak, const CFontInfo* font,
                         float zoom) const;
    void Render(const boost::shared_ptr<SDGraphicsContext>& gc, const RectF& clip,
                float limitWidth, float limitHeight, long alpha, float threshold,
                bool vertical) const;

    CAtlArray<CSpanLines*> m_arrLines;
    LINEJUSTIFICATION m_eJustification;
    bool m_bBullet;

    static const wchar_t* const XMLdescriptionJustify;
    static const wchar_t* const XMLdescriptionBullet;
};

// The whole text of one text object.
class CTextProperties
{
public:
    CTextProperties();
    ~CTextProperties();
    CTextProperties(const CTextProperties&) = delete;
    CTextProperties& operator=(const CTextProperties&) = delete;

    CTextProperties* Clone() const;
    CAtlString GetPlainText() const;
    CAtlString GetHTMLText() const;
    // Adds the model's attributes and paragraphs to the open text element.
    HRESULT GenerateSVG(IORVELXMLWriter* writer) const;
    HRESULT LoadFromSVG(TiXmlElement* element);
    void GenerateCachedFontInfo();

    float GetControlWidth() const;
    float GetControlHeight() const;
    // Fixes the edit width of a text box being dragged out.
    void SetControlWidthForNewEditObject(float width);
    // The edit size, with the width forced.
    void SetControlWidthHeight(float width, float height);
    // A rectangle and a width kept for the capture tool's text: copied by
    // Clone, empty in a new or newly laid-out model, neither saved nor read.
    void SetUserDefineRect(const CRect& rect) { m_userDefineRect = rect; }
    CRect GetUserDefineRect() const { return m_userDefineRect; }
    void SetFinalizedTextWidth(int width) { m_iFinalizedTextWidth = width; }
    int GetFinalizedTextWidth() const { return m_iFinalizedTextWidth; }
    void SetAlignment(bool leftToRight);
    void SetJustification(LINEJUSTIFICATION justification);
    bool IsRightJustified() const;
    // False when the text is only single-line paragraphs, all aligned the
    // same way: such text may be laid out wide and trimmed afterwards.
    bool WidthIsImportant() const;
    void TrimControlWidth();
    void CalculateControlHeight();
    int GetTotalLineCount() const;
    void ResetBasicFontInfo(const CFontInfo* font);
    void SetColorForPrinting(COLORREF colour);
    bool IsHit(PointF point, float scale) const;
    HITTEST HitTestAgainstSpans(PointF point) const;

    // Editor binding and drawing.
    HRESULT CreateFromRichEditControl(HWND__* editor, float zoom);
    HRESULT SendToRichEditControl(HWND__* editor, const CFontInfo* font, float zoom,
                                  int unused) const;
    void Render(const boost::shared_ptr<SDGraphicsContext>& gc, const RectF& clip,
                float limitWidth, float limitHeight, long alpha, float threshold) const;

    CAtlArray<CParagraph*> m_arrParagraphs;
    float m_fEditWidth;
    float m_fEditHeight;
    bool m_bForceWidth;
    CFontInfo m_CachedFontInfo;
    bool m_bKeepScaling;
    bool m_bVertical;

    static const wchar_t* const XMLdescriptionEditHeight;
    static const wchar_t* const XMLdescriptionEditWidth;
    static const wchar_t* const XMLdescriptionTextDirection;
    static const wchar_t* const XMLdescriptionForceWidth;

private:
    CRect m_userDefineRect = CRect(0, 0, 0, 0);
    int m_iFinalizedTextWidth = 0;
};
