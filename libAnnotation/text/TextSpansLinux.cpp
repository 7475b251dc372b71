/*
 * Carries a laid-out text model into and out of a Qt text editor, and draws it. Reading descends
 * from text to paragraphs, lines and single characters; the paragraph and line levels return the
 * position where the next read starts, or -1 when no text is left. Writing descends the same way
 * but inserts at the editor's own cursor, which must therefore stay at the end of what was sent.
 * The helpers at the end combine both: fill an off-screen editor, set its wrapping, read a new
 * model. Reading and drawing share one convention, x at the ink's start and y on the baseline, and
 * must change together.
 */
#include "TextSpansLinux.h"

#include "IAnnotation4Base.h"
#include "AnnProp.h"
#include "InlineResourceTextDocument.h"
#include "AnnotationFactory.h"
#include "FontInfoProp.h"
#include "IAnnotation4Base.h"
#include "SDFont.h"
#include "SDFontFamily.h"
#include "SDGraphicsContext.h"
#include "SDMatrix.h"
#include "SDSolidBrush.h"
#include "SDStringFormat.h"
#include "TextSpans.h"
#include "TextTabStops.h"
#include "utf8utils.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTextList>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>

// A change of packing or of the character width used for the face name would alter this size and
// stop the build here. CreateCharFormat2Font also reports the size in cbSize.
static_assert(sizeof(CHARFORMAT2W) == 180, "the record keeps its Windows layout");

namespace {

// Reading, drawing and PenEnd all measure with these flags. The stored width is later divided by a
// newly measured one, so measuring tabs or trailing spaces differently in one place would stretch
// the text.
const int kTextFlags = Qt::TextExpandTabs | Qt::TextIncludeTrailingSpaces;
// The number under which an annotation stores its text model; PutModel writes it and AppendText
// reads it, so both must use the same one.
const int kPropertyModel = 25;
const int kPropertyFont = 28;

// A parentless editor that is never shown (except to force its layout). It
// lays out outside HTML, so it loads no resource the HTML only names.
std::unique_ptr<QTextEdit> NewOffscreenEditor()
{
    std::unique_ptr<QTextEdit> editor(new QTextEdit);
    CInlineResourceTextDocument::InstallOn(editor.get());
    CTextTabStops::ApplyTo(editor.get(), 1.0);
    return editor;
}

// A COLORREF keeps red in its low byte, Qt's value keeps it in bits 16 to 23, so the outer bytes
// change places: 0x00102030 becomes 0xFF302010. The result is opaque except for the all-ones
// value, which becomes fully transparent.
QColor ColorFromColorRef(COLORREF colour)
{
    if (colour == 0xFFFFFFFFu)
        return QColor(0, 0, 0, 0);
    return QColor::fromRgba(0xFF000000u | ((colour & 0xFF) << 16) | (colour & 0xFF00) |
                            ((colour >> 16) & 0xFF));
}

// The reverse of ColorFromColorRef for opaque colours. A COLORREF built here has no alpha, so
// transparency does not survive the round trip.
COLORREF ColorRefFromColor(const QColor& colour)
{
    return COLORREF(colour.red()) | (COLORREF(colour.green()) << 8) |
           (COLORREF(colour.blue()) << 16);
}

// The editor's plain text: one line feed for each paragraph separator.
QString PlainText(QTextEdit* editor)
{
    // Separators are replaced one for one, so an index into this string is also a document
    // position. The reading code depends on that when it looks up characters.
    return editor->document()->toPlainText();
}

// Lays the editor out completely before it is read: moved far off screen,
// shown and hidden again.
void ForceLayout(QTextEdit* editor)
{
    // The old position is remembered because AdjustBaselines later reads the editor's geometry,
    // which the caller may have set on purpose.
    QPoint where = editor->pos();
    editor->move(INT_MIN, INT_MIN);
    editor->show();
    editor->hide();
    editor->move(where);
}

// The wrap width is fixed in pixels, so line breaks do not depend on how much of the editor its
// frame or scroll bars take up.
void WrapAt(QTextEdit* editor, int width)
{
    editor->setLineWrapMode(QTextEdit::FixedPixelWidth);
    editor->setLineWrapColumnOrWidth(width);
}

// The character format of the fragment holding the position; for a
// paragraph separator, that of the paragraph's last fragment.
QTextCharFormat FormatAt(QTextDocument* document, int position)
{
    // An empty paragraph has no fragments, so the search starts from the block's own character
    // format; that is the format SetParagraphFormat sets through setBlockCharFormat.
    QTextBlock block = document->findBlock(position);
    QTextCharFormat last = block.charFormat();
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        if (fragment.contains(position))
            return fragment.charFormat();
        last = fragment.charFormat();
    }
    return last;
}

// The whole-document position of a cursor rectangle, whatever the scrolling.
QRect DocumentCursorRect(QTextEdit* editor, int position)
{
    // cursorRect answers in viewport coordinates. Without the scroll offsets added below, runs in
    // a text taller than the editor would get positions that depend on where it is scrolled.
    QTextCursor cursor(editor->document());
    cursor.setPosition(position);
    QRect r = editor->cursorRect(cursor);
    r.translate(editor->horizontalScrollBar()->value(), editor->verticalScrollBar()->value());
    return r;
}

// The readers count a weight above 62 as bold, so 75 comes back as bold and 0 as not bold.
int FontWeight(bool bold)
{
    return bold ? 75 : 0;
}

// textCursor returns a copy, so the moved cursor is put back to keep the editor's insertion point
// behind the new text. Successive runs rely on this to follow one another.
void InsertRun(QTextEdit* editor, const CAtlString& text, const QTextCharFormat& format)
{
    QTextCursor cursor = editor->textCursor();
    cursor.insertText(QString(text), format);
    editor->setTextCursor(cursor);
}

// The model read from an editor at zoom 1 and trimmed.
CTextProperties* ReadTrimmedModel(QTextEdit* editor)
{
    // The caller owns the returned model; the SetText, AppendText and HTML paths pass it on to
    // PutModel, which deletes it.
    CTextProperties* model = new CTextProperties;
    model->CreateFromRichEditControl(HandleFromEditor(editor), 1.0f);
    model->TrimControlWidth();
    return model;
}

// Takes over the model and deletes it whether or not the object accepted it, so a caller must not
// touch the pointer afterwards.
HRESULT PutModel(IAnnotation4Base* object, CTextProperties* model)
{
    CTextPropertiesPtr property(kPropertyModel, model);
    HRESULT hr = object->PutProperty(property);
    delete model;
    return hr;
}

} // namespace

// ---------------------------------------------------------------------------
// Helpers of the text unit

float TwipsToPixels(int twips)
{
    // An inch is 1440 twips and 96 pixels here, which makes 15 twips to the pixel: 240 twips give
    // 16 pixels, and PixelsToTwips turns 16 back into 240.
    return static_cast<float>(twips) * 96.0f / 1440.0f;
}

float PixelsToTwips(int pixels)
{
    return static_cast<float>(pixels) * 1440.0f / 96.0f;
}

// Covers the Hebrew and Arabic blocks, 0x0590 up to and including 0x06FF; whatever lies outside
// counts as left-to-right. A zero character, used for an empty run, is therefore left-to-right
// too.
bool IsRTLCharacter(wchar_t c)
{
    return c >= 0x0590 && c < 0x0700;
}

// Besides line feed and carriage return, the vertical tab (0x0B) and the form feed (0x0C) end a
// line.
bool IsLineEndChar(char c)
{
    return c == '\n' || c == '\r' || c == 0x0B || c == 0x0C;
}

// Builds a complete record: the mask marks size, colour, face, charset, bold, italic and underline
// as meaningful, so a flag passed as false switches its effect off instead of leaving it alone.
// The height is stored as given, without a unit conversion.
CHARFORMAT2W CreateCharFormat2Font(bool bold, bool italic, bool underline, int height,
                                   const char* face, unsigned char charset, DWORD colour)
{
    CHARFORMAT2W format;
    std::memset(&format, 0, sizeof(format));
    format.cbSize = sizeof(format);
    format.dwMask = CFM_SIZE | CFM_COLOR | CFM_FACE | CFM_CHARSET | CFM_BOLD | CFM_ITALIC |
                    CFM_UNDERLINE;
    format.dwEffects = (bold ? 1u : 0u) | (italic ? 2u : 0u) | (underline ? 4u : 0u);
    format.yHeight = height;
    format.crTextColor = colour;
    format.bCharSet = charset;
    CAtlString wide = MakeWideStringFromUTF8String(CAtlStringA(face != nullptr ? face : ""));
    // One element is left for the terminator, which the memset has already written. A longer face
    // name is cut, and a null face gives an empty name.
    int length = std::min(wide.GetLength(), LF_FACESIZE - 1);
    for (int i = 0; i < length; ++i)
        format.szFaceName[i] = wide[i];
    return format;
}

// ---------------------------------------------------------------------------
// Font conversion

QTextCharFormat CFontInfo::MakeCF2() const
{
    // Sets the properties whatever m_dwValidFields says, so the result replaces the formatting it
    // is applied to. A caller that wants to change some attributes and keep others has to consult
    // the mask itself, as Reformat does.
    QTextCharFormat format;
    format.setProperty(QTextFormat::FontPointSize, static_cast<double>(m_fSize));
    format.setProperty(QTextFormat::FontItalic, m_bItalic);
    format.setProperty(QTextFormat::TextUnderlineStyle, m_bUnderline ? 1 : 0);
    format.setProperty(QTextFormat::FontStrikeOut, m_bStrikeOut);
    int alignment = 0;
    if (m_bSuperscript)
        alignment = QTextCharFormat::AlignSuperScript;
    // Tested after superscript on purpose of order: when both flags are set, subscript overwrites
    // it, since the format holds a single alignment.
    if (m_bSubscript)
        alignment = QTextCharFormat::AlignSubScript;
    format.setProperty(QTextFormat::TextVerticalAlignment, alignment);
    format.setProperty(QTextFormat::FontWeight, FontWeight(m_bBold));
    format.setProperty(QTextFormat::ForegroundBrush, QBrush(ColorFromColorRef(m_crColor)));
    format.setProperty(QTextFormat::FontFamily, QString(m_strFace));
    return format;
}

void CFontInfo::FromCF2(const QTextCharFormat* format)
{
    if (format == nullptr)
        return;
    // These are the bits of FONTINFO_ALL_VALID without CFM_CHARSET, because the editor's format
    // carries no charset; m_byCharSet keeps its value. The bits are added, so one that was already
    // set stays set.
    m_dwValidFields |= 0xE003000Fu;
    // Properties are read from the format alone, without the document's default font. One that is
    // absent comes back empty, false or zero; a format without a point size, for example, gives
    // m_fSize 0.
    m_strFace = CAtlString(format->stringProperty(QTextFormat::FontFamily));
    m_bItalic = format->boolProperty(QTextFormat::FontItalic);
    m_bUnderline = format->fontUnderline();
    m_bStrikeOut = format->boolProperty(QTextFormat::FontStrikeOut);
    m_bBold = format->intProperty(QTextFormat::FontWeight) > 62;
    m_crColor = ColorRefFromColor(format->foreground().color());
    m_fSize = static_cast<float>(format->doubleProperty(QTextFormat::FontPointSize));
    int alignment = format->intProperty(QTextFormat::TextVerticalAlignment);
    m_bSubscript = alignment == 2;
    m_bSuperscript = alignment == 1;
}

// ---------------------------------------------------------------------------
// Reading a model from an editor

void CTSpan::CreateFromRichEditControl(HWND__* handle, int position, float zoom)
{
    // Reads the single character at the position; CSpanLines merges neighbours into longer runs
    // afterwards. At the end of the document the text stays as it was, but position and font are
    // still filled in. The zoom divides coordinates and sizes and must not be zero, which
    // CTextProperties checks before it starts.
    QTextEdit* editor = EditorFromHandle(handle);
    QTextDocument* document = editor->document();
    m_iEditPos = position;
    QString plain = PlainText(editor);
    if (position >= 0 && position < plain.size())
        m_strText = CAtlString(QString(plain.at(position)));

    QRect r = DocumentCursorRect(editor, position);
    m_fX = static_cast<float>(r.left()) / zoom;
    // QRect::bottom is the last row inside the rectangle, so one is added to reach its lower edge:
    // a rectangle of height 20 starting at 0 has its bottom at 19 and its edge at 20.
    m_fY = static_cast<float>(r.bottom() + 1) / zoom;

    QTextCharFormat format = FormatAt(document, position);
    // Whatever the fragment's format leaves open is taken from the document's default font, so the
    // run ends up with a full description.
    QFont font = format.font().resolve(document->defaultFont());
    double pointSize = font.pointSizeF() / zoom;
    QFont scaled = font;
    // A font sized in pixels reports a point size of -1, which setPointSizeF does not accept. The
    // metrics then come from the unscaled font.
    if (pointSize > 0)
        scaled.setPointSizeF(pointSize);
    QFontMetricsF metrics(scaled);
    // The cursor marks the pen position, while a run's x is where the ink begins, so the glyph's
    // left bearing is added. Render subtracts it again through LeadingBearing.
    if (!m_strText.IsEmpty())
        m_fX += static_cast<float>(metrics.leftBearing(QString(m_strText).at(0)));
    // Climbs from the lower edge of the line to the baseline: with an edge at 20, a descent of 4
    // and no leading, y becomes 16.
    m_fY -= static_cast<float>(metrics.leading() + metrics.descent());

    CFontInfo& f = m_FontInfo;
    f.m_fSize = static_cast<float>(pointSize);
    f.m_bItalic = font.style() != QFont::StyleNormal;
    f.m_bUnderline = font.underline();
    f.m_bStrikeOut = font.strikeOut();
    int alignment = format.intProperty(QTextFormat::TextVerticalAlignment);
    f.m_bSuperscript = (alignment & 1) != 0;
    f.m_bSubscript = (alignment & 2) != 0;
    f.m_bBold = font.weight() > 62;
    f.m_byCharSet = 0;
    f.m_byReserved = 0;
    // The family named in the format is preferred to the resolved font's, so the model keeps the
    // name as it was written into the editor.
    f.m_strFace = CAtlString(format.hasProperty(QTextFormat::FontFamily)
                                 ? format.stringProperty(QTextFormat::FontFamily)
                                 : font.family());
    QColor colour = format.hasProperty(QTextFormat::ForegroundBrush)
                        ? format.foreground().color()
                        : QColor(Qt::black);
    f.m_crColor = ColorRefFromColor(colour);
    f.m_dwValidFields = FONTINFO_ALL_VALID;

    if (f.m_bSuperscript || f.m_bSubscript) {
        // Raised and lowered text gets two thirds of the full size, so 12 points give 8. The shift
        // comes from the full-size font's extent and y grows downwards: an extent of 18 moves
        // superscript by -9 and subscript by 3.
        float size = 2.0f * static_cast<float>(scaled.pointSize()) / 3.0f;
        f.m_fSuperSubEditSize = size;
        f.m_fSuperSubSize = size;
        float extent = static_cast<float>(metrics.ascent() + metrics.descent());
        f.m_fBaselineShift = f.m_bSuperscript ? -extent / 2 : extent / 6;
    }
}

int CSpanLines::FindLineExtent(HWND__* handle, int position)
{
    // Returns the position just after the line that holds the given one, or -1 when the position
    // lies outside the text. For "ab", a separator and "cd", position 0 gives 2 plus 1 for the
    // separator, so 3; position 3 gives 5; position 5 equals the text's length and gives -1.
    QTextEdit* editor = EditorFromHandle(handle);
    QTextDocument* document = editor->document();
    if (position < 0 || position >= PlainText(editor).size())
        return -1;
    QTextBlock block = document->findBlock(position);
    if (!block.isValid())
        return -1;
    document->documentLayout()->blockBoundingRect(block); // lays the block out
    QTextLayout* layout = block.layout();
    if (layout == nullptr)
        return -1;
    QTextLine line = layout->lineForTextPosition(position - block.position());
    if (!line.isValid())
        return -1;
    int end = block.position() + line.textStart() + line.textLength();
    // The toolkit leaves the paragraph separator out of a paragraph's last
    // line; it belongs to that line, so that the line ends the paragraph.
    if (line.lineNumber() == layout->lineCount() - 1 && block.next().isValid())
        end += 1;
    // The result has to lie beyond the position, because the paragraph reader continues from it;
    // returning the same value would make it read the same line forever.
    if (position == end)
        return position + 1;
    return end;
}

// Gives each run its measured width, then puts the whole line on its lowest baseline: runs at 16
// and 20 both end at 20. Superscripts and subscripts keep their offset, since it is stored apart
// in m_fBaselineShift. The widths are measured at the size the run is drawn at, which Render needs
// for its stretching.
void CSpanLines::AdjustBaselines(HWND__* handle)
{
    QTextEdit* editor = EditorFromHandle(handle);
    QRectF area(editor->geometry());
    float baseline = 0;
    for (size_t i = 0; i < m_arrSpans.GetCount(); ++i) {
        CTSpan* span = m_arrSpans[i];
        SDFont font(span->m_FontInfo.m_strFace, span->GetDrawSize(), span->CalculateFontStyle(),
                    SDUnitPoint);
        QFontMetricsF metrics(*font.GetRawFont());
        span->m_fWidth = static_cast<float>(
            metrics.boundingRect(area, kTextFlags, QString(span->m_strText)).width());
        if (i == 0 || span->m_fY > baseline)
            baseline = span->m_fY;
    }
    for (size_t i = 0; i < m_arrSpans.GetCount(); ++i)
        m_arrSpans[i]->m_fY = baseline;
}

int CSpanLines::CreateFromRichEditControl(HWND__* handle, int position, bool& paragraphEnded,
                                          float zoom)
{
    // Reads one line character by character and joins neighbours into runs. It returns where the
    // next line starts, or -1 without adding a run when no line begins here. paragraphEnded
    // becomes true when the line closes with a line feed, which tells the paragraph to stop.
    paragraphEnded = false;
    int end = FindLineExtent(handle, position);
    if (end == -1)
        return -1;
    QString plain = PlainText(EditorFromHandle(handle));

    CTSpan* current = new CTSpan;
    current->CreateFromRichEditControl(handle, position, zoom);
    current->m_fWidth = 0;
    for (int p = position + 1; p < end; ++p) {
        CTSpan* next = new CTSpan;
        next->CreateFromRichEditControl(handle, p, zoom);
        // The closing line feed is noted but not stored. In "ab" plus a separator the end is 3, so
        // position 1 is merged into the run and position 2 sets paragraphEnded.
        if (p == end - 1 && next->m_strText == L"\n") {
            paragraphEnded = true;
            delete next;
            continue;
        }
        wchar_t before = p - 1 < plain.size() ? CAtlString(QString(plain.at(p - 1)))[0] : 0;
        wchar_t mine = next->m_strText.IsEmpty() ? 0 : next->m_strText[0];
        // Text of different directions stays in separate runs even in the same font, because
        // LeadingBearing picks the leftmost glyph from the direction of a run's first character.
        if (IsRTLCharacter(before) == IsRTLCharacter(mine) && current->CanCombineSpans(next)) {
            current->m_strText += next->m_strText;
            // Right-to-left text runs leftwards.
            current->m_fX = std::min(current->m_fX, next->m_fX);
            delete next;
        } else {
            size_t count = m_arrSpans.GetCount();
            m_arrSpans.Add(current);
            // A count that has not grown means the array did not take the pointer, which would
            // then have no owner. The same check follows the other Add calls of the reading code.
            if (m_arrSpans.GetCount() == count)
                delete current;
            current = next;
        }
    }
    // An empty paragraph consists of its separator alone, so the loop above never ran. The run
    // stays in the line without text, keeping the position and the font of the empty line.
    if (current->m_strText == L"\n") {
        paragraphEnded = true;
        current->m_strText.Empty();
    }
    size_t count = m_arrSpans.GetCount();
    m_arrSpans.Add(current);
    if (m_arrSpans.GetCount() == count)
        delete current;
    // Must come after the last run has been added, since the common baseline depends on all of
    // them.
    AdjustBaselines(handle);
    return end;
}

// Either output pointer may be null when the caller does not need that value. An alignment that is
// not right, centred or justified is reported as left.
void CalculateParagraphFormat(HWND__* handle, int position,
                                     LINEJUSTIFICATION* justification, bool* bullet)
{
    QTextEdit* editor = EditorFromHandle(handle);
    QTextBlock block = editor->document()->findBlock(position);
    Qt::Alignment alignment =
        block.blockFormat().alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
    LINEJUSTIFICATION j = LINEJUSTIFICATION_LEFT;
    if (alignment == Qt::AlignRight)
        j = LINEJUSTIFICATION_RIGHT;
    else if (alignment == Qt::AlignHCenter)
        j = LINEJUSTIFICATION_CENTER;
    else if (alignment == Qt::AlignJustify)
        j = LINEJUSTIFICATION_FULL;
    if (justification != nullptr)
        *justification = j;
    QTextCursor cursor(editor->document());
    // characterCount includes the final separator, so the last valid cursor position is one less:
    // a document holding "abc" counts 4 and allows positions up to 3.
    cursor.setPosition(std::min(position, editor->document()->characterCount() - 1));
    if (bullet != nullptr)
        *bullet = cursor.currentList() != nullptr;
}

namespace {

void InsertLinesOwnBullet(CSpanLines& line, LINEJUSTIFICATION justification, bool vertical)
{
    line.InsertBulletAtStart(justification, vertical);
}

// One setting shared by all paragraphs. SetBulletInserter replaces null with the default, so the
// call in CParagraph::CreateFromRichEditControl needs no null check.
CParagraph::BulletInserter g_bulletInserter = InsertLinesOwnBullet;

} // namespace

int CParagraph::CreateFromRichEditControl(HWND__* handle, int position, float zoom)
{
    // Adds lines until one reports the end of the paragraph, and returns the position after the
    // last of them. Justification and bullet are read first because both belong to the block that
    // holds the starting position.
    CalculateParagraphFormat(handle, position, &m_eJustification, &m_bBullet);
    int at = position;
    bool ended = false;
    while (!ended) {
        CSpanLines* line = new CSpanLines;
        int next = line->CreateFromRichEditControl(handle, at, ended, zoom);
        // With no line read yet, the text is used up, and -1 tells CTextProperties to stop. After
        // at least one line this is just the last paragraph, which has no separator to end it, and
        // what was read is kept.
        if (next == -1) {
            delete line;
            if (m_arrLines.IsEmpty())
                return -1;
            break;
        }
        size_t count = m_arrLines.GetCount();
        m_arrLines.Add(line);
        if (m_arrLines.GetCount() == count)
            delete line;
        at = next;
    }
    // The editor draws a list's marker without having a character for it, so the model adds a run
    // of its own. Writing the model back skips that run and creates a list instead.
    if (m_bBullet && !m_arrLines.IsEmpty())
        g_bulletInserter(*m_arrLines[0], m_eJustification, false);
    return at;
}

void CParagraph::SetBulletInserter(BulletInserter inserter)
{
    g_bulletInserter = inserter != nullptr ? inserter : InsertLinesOwnBullet;
}

HRESULT CTextProperties::CreateFromRichEditControl(HWND__* handle, float zoom)
{
    QTextEdit* editor = EditorFromHandle(handle);
    // Zero would be divided by below and for each character, so it is refused before anything is
    // read.
    if (editor == nullptr || zoom == 0)
        return E_INVALIDARG;
    // The frame on both sides does not belong to the text area: an editor 300 wide with a frame of
    // 1, read at zoom 2, gives an edit width of 149.
    m_fEditWidth = static_cast<float>(editor->width() - 2 * editor->frameWidth()) / zoom;
    int position = 0;
    for (;;) {
        // Paragraphs are appended to those already in the model, so callers start from a new one.
        // An empty editor yields -1 at once and leaves the model without paragraphs, a case
        // SetText handles separately.
        CParagraph* paragraph = new CParagraph;
        int next = paragraph->CreateFromRichEditControl(handle, position, zoom);
        if (next == -1) {
            delete paragraph;
            break;
        }
        size_t count = m_arrParagraphs.GetCount();
        m_arrParagraphs.Add(paragraph);
        if (m_arrParagraphs.GetCount() == count)
            delete paragraph;
        position = next;
    }
    // These steps work on the finished paragraphs and therefore wait until the loop has ended.
    TrimControlWidth();
    CalculateControlHeight();
    GenerateCachedFontInfo();
    return S_OK;
}

// ---------------------------------------------------------------------------
// Writing a model into an editor

int CTSpan::AddToEditControl(HWND__* handle, int position, const CFontInfo*, float zoom) const
{
    // The run's own font decides the format; the font parameter is ignored. The text goes in at
    // the editor's cursor, and the position serves only to count how far the caller has got.
    QTextCharFormat format = m_FontInfo.MakeCF2();
    double size = static_cast<double>(m_FontInfo.m_fSize) * zoom;
    // A size that is zero or negative after scaling is replaced by 10 points, since the editor
    // needs a positive size to lay text out.
    format.setProperty(QTextFormat::FontPointSize, size > 0 ? size : 10.0);
    InsertRun(EditorFromHandle(handle), m_strText, format);
    return position + m_strText.GetLength();
}

int CSpanLines::AddToEditControl(HWND__* handle, int position, const CFontInfo* font,
                                 float zoom) const
{
    // Bullets come back as the editor's own list bullets.
    for (size_t i = 0; i < m_arrSpans.GetCount(); ++i) {
        if (!m_arrSpans[i]->IsBulletChar())
            position = m_arrSpans[i]->AddToEditControl(handle, position, font, zoom);
    }
    return position;
}

void SetParagraphFormat(HWND__* handle, int start, int end,
                               LINEJUSTIFICATION justification, bool bullet)
{
    // Works with two cursors. The range from start to end takes the alignment, while the list and
    // the block's character format are set through the editor's own cursor, which must still stand
    // in the paragraph just written.
    QTextEdit* editor = EditorFromHandle(handle);
    QTextDocument* document = editor->document();
    // Positions beyond this one are rejected by setPosition, so both ends of the range are limited
    // to it.
    int last = document->characterCount() - 1;
    QTextCursor range(document);
    range.setPosition(std::min(start, last));
    range.setPosition(std::min(end, last), QTextCursor::KeepAnchor);
    QTextBlockFormat block;
    bool known = true;
    switch (justification) {
    case LINEJUSTIFICATION_LEFT: block.setAlignment(Qt::AlignLeft); break;
    case LINEJUSTIFICATION_RIGHT: block.setAlignment(Qt::AlignRight); break;
    case LINEJUSTIFICATION_CENTER: block.setAlignment(Qt::AlignHCenter); break;
    case LINEJUSTIFICATION_FULL: block.setAlignment(Qt::AlignJustify); break;
    default: known = false; break;
    }
    // A justification outside the enumeration leaves the alignment as it is. Merging touches the
    // alignment alone and keeps the block's other settings.
    if (known)
        range.mergeBlockFormat(block);
    range.clearSelection();

    QTextCursor first(document);
    // A cursor reports the format of the character before it, so start + 1 gives that of the
    // paragraph's first character.
    first.setPosition(std::min(start + 1, last));
    QTextCursor cursor = editor->textCursor();
    cursor.setBlockCharFormat(first.charFormat());
    if (bullet) {
        cursor.createList(QTextListFormat::ListDisc);
    } else if (QTextList* list = cursor.currentList()) {
        // A new paragraph takes over the list of the one before it; a
        // paragraph without bullet must leave it again.
        list->remove(cursor.block());
        QTextBlockFormat plain = cursor.blockFormat();
        // Leaving a list hands its indent on to the block; without this reset the paragraph would
        // stay shifted to the right as if it still had a bullet.
        plain.setIndent(0);
        plain.setObjectIndex(-1);
        cursor.setBlockFormat(plain);
    }
    editor->setTextCursor(cursor);
}

int CParagraph::AddToEditControl(HWND__* handle, int position, bool addLineBreak,
                                 const CFontInfo* font, float zoom) const
{
    int start = position;
    // The lines are written one after another with no break between them. Wrapped lines thus
    // become one paragraph again, which the editor can break anew at another width.
    for (size_t i = 0; i < m_arrLines.GetCount(); ++i)
        position = m_arrLines[i]->AddToEditControl(handle, position, font, zoom);
    // The format is set before the line break is inserted. Afterwards the editor's cursor would
    // stand in the next paragraph, and the bullet would go there.
    SetParagraphFormat(handle, start, position, m_eJustification, m_bBullet);
    QTextEdit* editor = EditorFromHandle(handle);
    if (addLineBreak)
        InsertRun(editor, L"\n", editor->textCursor().charFormat());
    // The cursor knows about the break just inserted, which the counted position leaves out. The
    // next paragraph starts its formatting range from this value.
    return editor->textCursor().position();
}

HRESULT CTextProperties::SendToRichEditControl(HWND__* handle, const CFontInfo* font, float zoom,
                                               int) const
{
    if (handle == nullptr)
        return E_INVALIDARG;
    // Counting starts at 0, so the editor is expected to be empty; otherwise the ranges used for
    // the alignment would fall on older text.
    int position = 0;
    for (size_t i = 0; i < m_arrParagraphs.GetCount(); ++i) {
        // The break goes between paragraphs only. One after the last would leave an extra empty
        // paragraph in the editor.
        bool lineBreak = i + 1 < m_arrParagraphs.GetCount();
        position = m_arrParagraphs[i]->AddToEditControl(handle, position, lineBreak, font, zoom);
    }
    return S_OK;
}

// ---------------------------------------------------------------------------
// Drawing

void CTSpan::Render(const boost::shared_ptr<SDGraphicsContext>& gc, const RectF& clip, long alpha,
                    float threshold, bool) const
{
    // Draws the run on its baseline, stretched to its stored width, or as a plain bar when it is
    // too small. A run of nothing but tabs has no ink to draw.
    if (!gc || IsAllTabs())
        return;
    const float size = m_FontInfo.m_fSize;
    // The run's box for this test reaches from one font size above the baseline down to it: size
    // 12 at y 100 covers 88 to 100. A run that merely touches the clip's edge is left out.
    if (!(clip.X + clip.Width > m_fX && clip.Y + clip.Height > m_fY - size &&
          clip.X < m_fX + m_fWidth && clip.Y < m_fY))
        return;

    // Both the move and the stretch below change the shared context, so its transform is put back
    // at the end for the next run.
    boost::shared_ptr<SDMatrix> saved(new SDMatrix);
    gc->GetTransform(saved);
    const COLORREF c = m_FontInfo.m_crColor;
    const uint32_t rgb = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);

    // The bar is drawn at half the opacity, so an alpha of 255 becomes 127. It stands on the
    // baseline and is three quarters of the size high: 9 for a size of 12.
    if (threshold > size) {
        // Too small to read at this scale: a bar where the text would be.
        uint32_t half = static_cast<uint32_t>(alpha & 0xFF) / 2;
        SDSolidBrush bar(Color((half << 24) | rgb));
        gc->FillRectangle(&bar, RectF(m_fX, m_fY - 0.75f * size, m_fWidth, 0.75f * size));
    } else {
        SDFont font(m_FontInfo.m_strFace, GetDrawSize(), CalculateFontStyle(), SDUnitPoint);
        SDStringFormat format(static_cast<eSDStringFormatFlags>(0x800));
        QFontMetricsF metrics(*font.GetRawFont());
        double natural =
            metrics.boundingRect(QRectF(clip.X, clip.Y, clip.Width, clip.Height), kTextFlags,
                                 QString(m_strText))
                .width();
        // Moving the origin to x before scaling keeps the run's left edge in place while the text
        // stretches. Neither step affects y, which stays in the coordinates of the whole text. A
        // run laid out at 120 whose natural width is 100 is scaled by 1.2.
        gc->TranslateTransform(m_fX, 0);
        // The text fills exactly the width it was laid out to.
        if (m_fWidth != 0 && natural > 0)
            gc->ScaleTransform(m_fWidth / static_cast<float>(natural), 1);
        SDFontFamily family;
        font.GetFamily(&family);
        // The baseline minus the ascent gives the top of the text: y 100 with an ascent of 11
        // starts at 89, and a superscript shift of -9 raises that to 80.
        uint16_t ascent = static_cast<uint16_t>(family.GetCellAscent(CalculateFontStyle()));
        SDSolidBrush brush(Color((static_cast<uint32_t>(alpha & 0xFF) << 24) | rgb));
        // x is where the ink begins, as the editor showed it; the toolkit
        // puts the ink one bearing after the pen, so the pen stands before x.
        const float pen = -LeadingBearing();
        gc->DrawString(m_strText, m_strText.GetLength(), &font,
                       PointF(pen, m_fY - ascent + m_FontInfo.m_fBaselineShift), &format, &brush);
    }
    gc->SetTransform(saved);
}

float CTSpan::LeadingBearing() const
{
    const QString text(m_strText);
    if (text.isEmpty())
        return 0;
    // Right-to-left text runs leftwards: its last character stands leftmost.
    const QChar leftmost =
        IsRTLCharacter(text.at(0).unicode()) ? text.at(text.size() - 1) : text.at(0);
    // The font is built exactly as Render builds it; another size or style would have a different
    // bearing and move the ink away from x.
    SDFont font(m_FontInfo.m_strFace, GetDrawSize(), CalculateFontStyle(), SDUnitPoint);
    return static_cast<float>(QFontMetricsF(*font.GetRawFont()).leftBearing(leftmost));
}

float CTSpan::PenEnd() const
{
    const float start = m_fX - LeadingBearing();
    const QString text(m_strText);
    if (text.isEmpty())
        return start + m_fWidth;
    SDFont font(m_FontInfo.m_strFace, GetDrawSize(), CalculateFontStyle(), SDUnitPoint);
    QFontMetricsF metrics(*font.GetRawFont());
    const double advance = metrics.horizontalAdvance(text);
    // Measured as drawing measures it; the width may hold a glyph's overhang.
    const double natural =
        metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), kTextFlags, text).width();
    // Render leaves such a run unstretched, so the pen moves by the plain advance.
    if (m_fWidth == 0 || natural <= 0)
        return start + static_cast<float>(advance);
    // The advance is stretched by the same factor as the ink. With x 10, a bearing of 1, a width
    // of 150, an advance of 96 and a natural width of 100, the pen ends at 9 + 144 = 153.
    return start + static_cast<float>(m_fWidth * advance / natural);
}

void CSpanLines::Render(const boost::shared_ptr<SDGraphicsContext>& gc, const RectF& clip, float,
                        float limitHeight, long alpha, float threshold, bool vertical) const
{
    for (size_t i = 0; i < m_arrSpans.GetCount(); ++i) {
        const CTSpan* span = m_arrSpans[i];
        // A baseline exactly on the limit already counts as outside. Runs read from an editor
        // share one baseline, so for them the test drops the whole line or none of it.
        if (span->m_fY >= limitHeight)
            break;
        span->Render(gc, clip, alpha, threshold, vertical);
    }
}

void CParagraph::Render(const boost::shared_ptr<SDGraphicsContext>& gc, const RectF& clip,
                        float limitWidth, float limitHeight, long alpha, float threshold,
                        bool vertical) const
{
    // The height limit is applied inside each line, so the loop itself goes through all of them.
    for (size_t i = 0; i < m_arrLines.GetCount(); ++i)
        m_arrLines[i]->Render(gc, clip, limitWidth, limitHeight, alpha, threshold, vertical);
}

void CTextProperties::Render(const boost::shared_ptr<SDGraphicsContext>& gc, const RectF& clip,
                             float limitWidth, float limitHeight, long alpha,
                             float threshold) const
{
    for (size_t i = 0; i < m_arrParagraphs.GetCount(); ++i)
        m_arrParagraphs[i]->Render(gc, clip, limitWidth, limitHeight, alpha, threshold,
                                   m_bVertical);
}

// ---------------------------------------------------------------------------
// Off-screen layout helpers

CComPtr<IAnnotation4Base> CTextHelper::CreateTextAnnotation(const CAtlString& text,
                                                            const CFontInfo* font,
                                                            ITempFileManager* manager, int width,
                                                            int height, bool wrap)
{
    // The result is a null pointer when no object could be created; no text is laid out in that
    // case.
    CComPtr<IAnnotation4Base> object = CreateAnnotationObject(ANNOTATION_TEXT, manager);
    if (object)
        SetText(object, text, font, width, height, wrap);
    return object;
}

HRESULT CTextHelper::SetText(IAnnotation4Base* object, const CAtlString& text,
                             const CFontInfo* font, int width, int height, bool wrap)
{
    if (object == nullptr)
        return E_POINTER;
    CFontInfo none;
    const CFontInfo& f = font != nullptr ? *font : none;
    // The text is laid out twice in effect: first measured in one piece to find a fitting editor
    // width, then broken into lines by the editor at that width. The model is read from the second
    // layout.
    std::unique_ptr<QTextEdit> editor = NewOffscreenEditor();

    CTSpan run;
    run.m_strText = text;
    run.m_FontInfo = f;
    run.AddToEditControl(HandleFromEditor(editor.get()), 0, &f, 1.0f);

    // A width of 0 stands for 800. These are upper limits: boundedTo can make the editor smaller
    // than it started but not larger.
    QSize most(width != 0 ? width : 800, height);
    editor->setMaximumSize(most);
    editor->resize(editor->size().boundedTo(most));

    SDFont measureFont(f.m_strFace, run.GetDrawSize(), run.CalculateFontStyle(), SDUnitPoint);
    QFontMetrics metrics(*measureFont.GetRawFont());
    // Measured with the editor's own tab stops, which lay the text out.
    int measured = metrics
                       .boundingRect(QRect(QPoint(0, 0), editor->size()), kTextFlags, QString(text),
                                     CTextTabStops::kDistance)
                       .width();
    // The editor ends up 8 pixels wider than the measured text but no wider than before. In an
    // editor of 200, a text measuring 100 gives 108, while one measuring 300 stays at 200 and, if
    // wrapping is on, breaks into lines.
    editor->resize(std::min(measured + 8, editor->width()), editor->height());
    if (wrap)
        WrapAt(editor.get(), editor->width());
    else
        editor->setLineWrapMode(QTextEdit::NoWrap);

    CTextProperties* model = ReadTrimmedModel(editor.get());
    editor.reset();
    // An empty text has no runs to tell its font: it keeps the one it was
    // made in.
    if (model != nullptr && model->m_arrParagraphs.IsEmpty())
        model->m_CachedFontInfo = f;
    return PutModel(object, model);
}

HRESULT CTextHelper::SetTextToFont(IAnnotation4Base* object, const CFontInfo* font, int width,
                                   int height)
{
    if (font == nullptr)
        return E_POINTER;
    // Shows the font's own description set in that font, as a sample of it.
    return SetText(object, font->GetFontString(), font, width, height, true);
}

HRESULT CTextHelper::SetTextToFont(IAnnotation4Base* object, int width, int height)
{
    if (object == nullptr)
        return E_POINTER;
    // Takes the font from the object's font property and passes it on, so the sample reflects what
    // the object currently uses.
    CFontInfoProp property(kPropertyFont);
    object->GetProperty(&property);
    return SetTextToFont(object, &property.m_value, width, height);
}

HRESULT CTextHelper::AppendText(IAnnotation4Base* object, const CAtlString& text,
                                const CFontInfo* font, float width)
{
    if (object == nullptr)
        return E_POINTER;
    float layoutWidth = 800;
    // Widths of 0 and -1 mean that none was given, which selects 800. Otherwise a tenth is added
    // as long as the result stays below 800: 600 becomes 660, but 750 would give 825 and so stays
    // 750.
    if (width != -1 && width != 0)
        layoutWidth = 1.1f * width < 800 ? 1.1f * width : width;
    int editorWidth = static_cast<int>(layoutWidth);

    std::unique_ptr<QTextEdit> editor = NewOffscreenEditor();
    editor->setGeometry(0, 0, editorWidth, 1600);
    WrapAt(editor.get(), editorWidth);
    HWND__* handle = HandleFromEditor(editor.get());

    CTextPropertiesPtr current(kPropertyModel, nullptr);
    object->GetProperty(&current);
    // The model handed out by the property is owned here from now on and freed on return. An
    // object without a model simply starts with an empty editor.
    std::unique_ptr<CTextProperties> model(current.m_value);
    if (model)
        model->SendToRichEditControl(handle, font, 1.0f, 0);

    CFontInfo none;
    CTSpan run;
    // An empty text is appended as one space, so a run in the requested font exists even then.
    run.m_strText = text.IsEmpty() ? CAtlString(L" ") : text;
    run.m_FontInfo = font != nullptr ? *font : none;
    // The 0 does not mean the start of the document. The run goes in at the editor's cursor, which
    // stands behind the model just sent, and the returned count is not needed.
    run.AddToEditControl(handle, 0, font, 1.0f);

    CTextProperties* result = ReadTrimmedModel(editor.get());
    editor.reset();
    PutModel(object, result);
    return S_OK;
}

CComPtr<IAnnotation4Base> CTextHelper::CreateTextAnnotationFromRTF(const CAtlString& html,
                                                                   int width,
                                                                   ITempFileManager* manager)
{
    if (width == 0)
        width = 800;
    std::unique_ptr<QTextEdit> editor = NewOffscreenEditor();
    editor->setGeometry(0, 0, width, 400);
    // The string is parsed as HTML, and the editor's own document decides which formatting
    // survives into the model.
    editor->document()->setHtml(QString(html));
    WrapAt(editor.get(), width);
    CTextProperties* model = ReadTrimmedModel(editor.get());
    editor.reset();

    CComPtr<IAnnotation4Base> object = CreateAnnotationObject(ANNOTATION_TEXT, manager);
    if (!object) {
        // PutModel is not reached on this path, so the model has to be freed here.
        delete model;
        return object;
    }
    PutModel(object, model);
    return object;
}

CTextProperties* CTextHelper::Rewrap(const CTextProperties* model, float width, bool)
{
    if (model == nullptr)
        return nullptr;
    // The caller owns the returned model, and the one passed in is left unchanged. The width is
    // rounded, not cut, so 199.6 wraps at 200.
    int editorWidth = static_cast<int>(std::lround(width));
    std::unique_ptr<QTextEdit> editor = NewOffscreenEditor();
    editor->setGeometry(0, 0, editorWidth, 400);
    HWND__* handle = HandleFromEditor(editor.get());
    model->SendToRichEditControl(handle, nullptr, 1.0f, 0);
    WrapAt(editor.get(), editorWidth);

    CTextProperties* result = new CTextProperties;
    // Set before the editor is read, because reading ends with trimming the width and computing
    // the height.
    result->SetControlWidthForNewEditObject(width);
    result->CreateFromRichEditControl(handle, 1.0f);
    return result;
}

CTextProperties* CTextHelper::RewrapToWidth(const CTextProperties* model, float width)
{
    if (model == nullptr)
        return nullptr;
    std::unique_ptr<QTextEdit> editor = NewOffscreenEditor();
    // The edit width is the editor's less its frame.
    const int editorWidth = static_cast<int>(std::lround(width)) + 2 * editor->frameWidth();
    editor->setGeometry(0, 0, editorWidth, 1600);
    HWND__* handle = HandleFromEditor(editor.get());
    model->SendToRichEditControl(handle, nullptr, 1.0f, 0);
    WrapAt(editor.get(), editorWidth);

    CTextProperties* result = new CTextProperties;
    result->CreateFromRichEditControl(handle, 1.0f);
    return result;
}

CTextProperties* CTextHelper::Rewrap(const CTextProperties* model, const CRect& rect, float zoom)
{
    if (model == nullptr)
        return nullptr;
    std::unique_ptr<QTextEdit> editor = NewOffscreenEditor();
    editor->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    HWND__* handle = HandleFromEditor(editor.get());
    model->SendToRichEditControl(handle, nullptr, 1.0f, 0);
    WrapAt(editor.get(), rect.right - rect.left);
    ForceLayout(editor.get());

    CTextProperties* result = new CTextProperties;
    // The model was sent at scale 1 and is read divided by the zoom, so a zoom of 2 halves the
    // positions and font sizes. A zoom of 0 is refused by the reader and leaves the result empty.
    result->CreateFromRichEditControl(handle, zoom);
    return result;
}

CTextProperties* CTextHelper::Reformat(const CTextProperties* model, const CFontInfo* font)
{
    if (model == nullptr)
        return nullptr;
    bool important = model->WidthIsImportant();
    int width = static_cast<int>(model->m_fEditWidth);
    // Text whose lines do not depend on the width gets at least 800 pixels, so that a larger font
    // does not force breaks into it. The surplus is trimmed off at the end.
    if (!important)
        width = std::max(width, 800);
    int height = std::max(static_cast<int>(model->m_fEditHeight), 5000);

    std::unique_ptr<QTextEdit> editor = NewOffscreenEditor();
    editor->setGeometry(0, 0, width, height);
    HWND__* handle = HandleFromEditor(editor.get());
    model->SendToRichEditControl(handle, nullptr, 1.0f, 0);
    WrapAt(editor.get(), width);

    if (font != nullptr) {
        QTextCursor all(editor->document());
        all.select(QTextCursor::Document);
        QTextCharFormat change;
        // Only the attributes marked valid go into the change. Merging it leaves the others as
        // they are in each run, so a colour change, for instance, keeps mixed sizes and bold
        // words.
        DWORD valid = font->m_dwValidFields;
        if (valid & CFM_COLOR)
            change.setForeground(QBrush(ColorFromColorRef(font->m_crColor)));
        if (valid & (CFM_FACE | CFM_CHARSET))
            change.setFontFamily(QString(font->m_strFace));
        if (valid & CFM_SIZE)
            change.setProperty(QTextFormat::FontPointSize, static_cast<double>(font->m_fSize));
        if (valid & CFM_BOLD)
            change.setFontWeight(font->m_bBold ? 75 : 50);
        if (valid & CFM_UNDERLINE)
            change.setFontUnderline(font->m_bUnderline);
        if (valid & CFM_ITALIC)
            change.setFontItalic(font->m_bItalic);
        all.mergeCharFormat(change);
        editor->setTextCursor(all);
    }
    ForceLayout(editor.get());

    CTextProperties* result = new CTextProperties;
    result->CreateFromRichEditControl(handle, 1.0f);
    // Reading has taken off the frame and trimmed the width, so the layout width is put back. A
    // text with an important width of 300 thus keeps exactly 300, while the others are trimmed
    // once more from here.
    result->m_fEditWidth = static_cast<float>(width);
    if (!important)
        result->TrimControlWidth();
    return result;
}

bool CTextHelper::AreTspansOverlapping(const CTextProperties* model)
{
    if (model == nullptr)
        return false;
    const float tiny = 1.1920929e-7f;
    // The union of the boxes accepted so far, across lines and paragraphs. Each new box is tested
    // against this union and not against single runs, so a box lying in a gap between earlier ones
    // also counts as overlapping.
    RectF total;
    for (size_t p = 0; p < model->m_arrParagraphs.GetCount(); ++p) {
        const CParagraph* paragraph = model->m_arrParagraphs[p];
        for (size_t l = 0; l < paragraph->m_arrLines.GetCount(); ++l) {
            const CSpanLines* line = paragraph->m_arrLines[l];
            // Both limits start afresh on each line and from values that never skip its first run.
            int smallest = INT_MAX;
            int previousEnd = INT_MIN;
            for (size_t s = 0; s < line->m_arrSpans.GetCount(); ++s) {
                const CTSpan* span = line->m_arrSpans[s];
                if (span->m_strText.IsEmpty() || span->m_iEditPos < 0)
                    continue;
                int at = span->m_iEditPos;
                // Runs merged backwards over one another (right-to-left
                // text) are not counted twice.
                bool skip = at >= smallest && at < previousEnd;
                // Updated even for a skipped run, so the next one is compared with its direct
                // predecessor. After a run at 5 of length 3, one at 6 is skipped because it lies
                // between 5 and 8, while one at 3 is counted.
                smallest = std::min(smallest, at);
                previousEnd = at + span->m_strText.GetLength();
                if (skip)
                    continue;
                RectF box(span->m_fX, span->m_fY - span->m_FontInfo.m_fSize, span->m_fWidth,
                          span->m_FontInfo.m_fSize);
                bool totalEmpty = total.Width <= tiny || total.Height <= tiny;
                // The comparisons are strict, so runs that share an edge, one ending at x 50 and
                // the next starting there, do not overlap. An empty union is passed over, as it
                // has no area to meet.
                if (!totalEmpty && box.X < total.X + total.Width && total.X < box.X + box.Width &&
                    box.Y < total.Y + total.Height && total.Y < box.Y + box.Height)
                    return true;
                if (totalEmpty) {
                    total = box;
                } else {
                    float left = std::min(total.X, box.X);
                    float top = std::min(total.Y, box.Y);
                    float right = std::max(total.X + total.Width, box.X + box.Width);
                    float bottom = std::max(total.Y + total.Height, box.Y + box.Height);
                    total = RectF(left, top, right - left, bottom - top);
                }
            }
        }
    }
    return false;
}

RectF CTextHelper::BoundingRectToEditRect(const RectF& bounds, const RectF& layout)
{
    // The layout rectangle holds fractions of the bounds. Bounds at (100, 50) sized 200 by 100
    // with a layout of (0.1, 0.2, 0.8, 0.5) give an edit rectangle at (120, 70) sized 160 by 50.
    return RectF(bounds.X + bounds.Width * layout.X, bounds.Y + bounds.Height * layout.Y,
                 bounds.Width * layout.Width, bounds.Height * layout.Height);
}

RectF CTextHelper::EditRectToBoundingRect(const RectF& edit, const RectF& layout)
{
    // Undoes BoundingRectToEditRect, finding the full size first because the offsets are fractions
    // of it: 160 / 0.8 = 200 and 50 / 0.5 = 100, then 120 - 20 = 100 and 70 - 20 = 50. The
    // layout's width and height must not be zero.
    float width = edit.Width / layout.Width;
    float height = edit.Height / layout.Height;
    return RectF(edit.X - width * layout.X, edit.Y - height * layout.Y, width, height);
}
