/*
 * Checks the passage of styled text between a Qt editor and a model made of paragraphs, lines and
 * runs. The fixture's tests fill an editor by inserting runs or sending a model, then read a new
 * model back and compare text, fonts and positions. Reading depends on the editor's layout, so the
 * wrap width has to be set before the model is read. The later tests need no editor: they cover
 * font conversion, unit and character helpers, rectangle mapping, overlap detection and hit
 * testing.
 */
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>

#include <cstddef>
#include <memory>
#include <string>

#include "SDFont.h"
#include "TextSpans.h"
#include "TextSpansLinux.h"
#include "TextTestSupport.h"

namespace {

const wchar_t kBullet = 0x00B7;

class TextEditorBinding : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureWidgetApplication();
        // A QTextEdit can only be built once the application object exists, hence the order of
        // these two steps.
        editor.reset(new QTextEdit);
        editor->setGeometry(0, 0, 600, 400);
        editor->setLineWrapMode(QTextEdit::FixedPixelWidth);
        // In fixed pixel mode this number is a width in pixels, not columns. It makes line breaks
        // independent of the viewport, which a scroll bar could narrow.
        editor->setLineWrapColumnOrWidth(600);
    }

    HWND__* Handle() { return HandleFromEditor(editor.get()); }

    // Inserts text in one font at the editor's cursor.
    void Insert(const wchar_t* text, const CFontInfo& font)
    {
        // The run is only a carrier for text and font and dies at the end of the call. Successive
        // calls put their text one after another.
        CTSpan run;
        run.m_strText = text;
        run.m_FontInfo = font;
        run.AddToEditControl(Handle(), 0, &font, 1.0f);
    }

    std::unique_ptr<CTextProperties> Read(float zoom = 1.0f)
    {
        std::unique_ptr<CTextProperties> model(new CTextProperties);
        // A non-fatal check is used because the fatal ASSERT macros cannot appear in a function
        // that returns a value.
        EXPECT_EQ(model->CreateFromRichEditControl(Handle(), zoom), S_OK);
        return model;
    }

    // Works out a run's width separately from the model, with the font the run itself would draw
    // in. The flags matter: without them a tab would not be expanded and trailing spaces would not
    // count, so runs such as a lone tab would measure differently.
    static float MeasuredWidth(const CTSpan* span, const QRectF& area)
    {
        SDFont font(span->m_FontInfo.m_strFace, span->GetDrawSize(), span->CalculateFontStyle(),
                    SDUnitPoint);
        QFontMetricsF metrics(*font.GetRawFont());
        return float(metrics
                         .boundingRect(area, Qt::TextExpandTabs | Qt::TextIncludeTrailingSpaces,
                                       QString(span->m_strText))
                         .width());
    }

    std::unique_ptr<QTextEdit> editor;
    // The three flags are bold, italic and underline, in that order, followed by the colour.
    CFontInfo sans{L"Liberation Sans", 0, 24, false, false, false, 0x000000};
};

std::string Narrow(const CAtlString& text)
{
    return QString(text).toStdString();
}

} // namespace

TEST_F(TextEditorBinding, OneWordIsOneParagraphLineAndRun)
{
    Insert(L"Hello", sans);
    std::unique_ptr<CTextProperties> model = Read();
    ASSERT_EQ(model->m_arrParagraphs.GetCount(), 1u);
    ASSERT_EQ(model->m_arrParagraphs[0]->GetLineCount(), 1);
    const CSpanLines* line = model->m_arrParagraphs[0]->m_arrLines[0];
    ASSERT_EQ(line->m_arrSpans.GetCount(), 1u);
    const CTSpan* run = line->m_arrSpans[0];
    EXPECT_EQ(Narrow(run->m_strText), "Hello");
    EXPECT_EQ(run->m_iEditPos, 0);
    EXPECT_EQ(Narrow(run->m_FontInfo.m_strFace), "Liberation Sans");
    EXPECT_FLOAT_EQ(run->m_FontInfo.m_fSize, 24.0f);
    EXPECT_EQ(run->m_FontInfo.m_dwValidFields, 0xE803000Fu);
    EXPECT_FLOAT_EQ(run->m_fWidth, MeasuredWidth(run, QRectF(editor->geometry())));
    // A single left-aligned line is trimmed to its run plus the point size.
    EXPECT_FLOAT_EQ(model->m_fEditWidth, run->m_fWidth + 24);
    EXPECT_FLOAT_EQ(model->m_fEditHeight, run->m_fY + 12);
    EXPECT_GT(run->m_fY, 0.0f);
    EXPECT_EQ(Narrow(model->m_CachedFontInfo.m_strFace), "Liberation Sans");
}

TEST_F(TextEditorBinding, ParagraphsAndAnEmptyParagraphBetweenThem)
{
    Insert(L"First\n\nThird", sans);
    std::unique_ptr<CTextProperties> model = Read();
    ASSERT_EQ(model->m_arrParagraphs.GetCount(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(model->m_arrParagraphs[i]->GetLineCount(), 1) << i;
    const CSpanLines* empty = model->m_arrParagraphs[1]->m_arrLines[0];
    // An empty paragraph still has one line with one run whose text is empty, so taking the first
    // run of its line is valid and gives it a position.
    ASSERT_EQ(empty->m_arrSpans.GetCount(), 1u);
    EXPECT_TRUE(empty->m_arrSpans[0]->m_strText.IsEmpty());
    EXPECT_EQ(Narrow(model->GetPlainText()), "First\n\nThird");
    // Paragraphs go down the page.
    float y0 = model->m_arrParagraphs[0]->m_arrLines[0]->m_arrSpans[0]->m_fY;
    float y2 = model->m_arrParagraphs[2]->m_arrLines[0]->m_arrSpans[0]->m_fY;
    EXPECT_GT(y2, y0);
    EXPECT_FLOAT_EQ(model->m_fEditHeight, y2 + 12);
}

TEST_F(TextEditorBinding, WrappedParagraphKeepsItsLinesAndTheirWords)
{
    // Replaces the 600 pixels from SetUp, so that six short words at 24 points no longer fit on
    // one line.
    editor->setLineWrapColumnOrWidth(150);
    Insert(L"one two three four five six", sans);
    std::unique_ptr<CTextProperties> model = Read();
    ASSERT_EQ(model->m_arrParagraphs.GetCount(), 1u);
    const CParagraph* p = model->m_arrParagraphs[0];
    EXPECT_GT(p->GetLineCount(), 1);
    // Wrapping adds no newline and loses no space: the text of the lines joined together equals
    // what was inserted.
    EXPECT_EQ(Narrow(p->GetPlainText()), "one two three four five six");
    for (int i = 1; i < p->GetLineCount(); ++i)
        EXPECT_GT(p->m_arrLines[i]->m_arrSpans[0]->m_fY, p->m_arrLines[i - 1]->m_arrSpans[0]->m_fY);
    EXPECT_TRUE(model->WidthIsImportant());
}

TEST_F(TextEditorBinding, RunsSplitAtFontTabAndDirectionChanges)
{
    CFontInfo bold = sans;
    bold.m_bBold = true;
    Insert(L"ab", sans);
    Insert(L"cd", bold);
    Insert(L"ef\tgh", sans);
    Insert(L"x\u05D0\u05D1y", sans);
    std::unique_ptr<CTextProperties> model = Read();
    const CSpanLines* line = model->m_arrParagraphs[0]->m_arrLines[0];
    // Four insertions give seven runs. The tab is cut out as a run of its own, "gh" and the
    // following "x" merge because font and direction match, and the two Hebrew letters separate
    // "x" from "y".
    const char* expected[] = {"ab", "cd", "ef", "\t", "ghx", "\u05D0\u05D1", "y"};
    // This must stop the test on a mismatch, since the loop below uses the run index on the
    // expected array too.
    ASSERT_EQ(line->m_arrSpans.GetCount(), sizeof(expected) / sizeof(expected[0]));
    for (size_t i = 0; i < line->m_arrSpans.GetCount(); ++i) {
        const CTSpan* run = line->m_arrSpans[i];
        EXPECT_EQ(Narrow(run->m_strText), expected[i]) << i;
        // One baseline for the whole line, widths as measured.
        EXPECT_EQ(run->m_fY, line->m_arrSpans[0]->m_fY) << i;
        EXPECT_FLOAT_EQ(run->m_fWidth, MeasuredWidth(run, QRectF(editor->geometry()))) << i;
    }
    EXPECT_TRUE(line->m_arrSpans[1]->m_FontInfo.m_bBold);
    // "ab", "cd" and "ef" take positions 0 to 5, so the tab is at 6.
    EXPECT_EQ(line->m_arrSpans[3]->m_iEditPos, 6);
    // The Hebrew run starts at its leftmost character.
    EXPECT_LT(line->m_arrSpans[5]->m_fX, line->m_arrSpans[6]->m_fX);
}

TEST_F(TextEditorBinding, SendAndReadKeepsFontsAndJustification)
{
    CTextProperties source;
    const LINEJUSTIFICATION kinds[] = {LINEJUSTIFICATION_LEFT, LINEJUSTIFICATION_RIGHT,
                                       LINEJUSTIFICATION_CENTER, LINEJUSTIFICATION_FULL};
    for (LINEJUSTIFICATION j : kinds) {
        CParagraph* p = new CParagraph;
        p->m_eJustification = j;
        CSpanLines* line = new CSpanLines;
        CTSpan* a = new CTSpan;
        a->m_strText = L"Red";
        // Colours keep red in the lowest byte, so 0x0000FF is red and 0x00FF00 in the next run is
        // green.
        a->m_FontInfo = CFontInfo(L"Liberation Serif", 0, 18, false, true, true, 0x0000FF);
        CTSpan* b = new CTSpan;
        b->m_strText = L"Bold";
        b->m_FontInfo = CFontInfo(L"Liberation Sans", 0, 12, true, false, false, 0x00FF00);
        line->m_arrSpans.Add(a);
        line->m_arrSpans.Add(b);
        p->m_arrLines.Add(line);
        source.m_arrParagraphs.Add(p);
    }
    EXPECT_EQ(source.SendToRichEditControl(Handle(), nullptr, 1.0f, 0), S_OK);
    // Four paragraphs make exactly four blocks: sending leaves no empty block before or after
    // them.
    EXPECT_EQ(editor->document()->blockCount(), 4);

    std::unique_ptr<CTextProperties> model = Read();
    ASSERT_EQ(model->m_arrParagraphs.GetCount(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const CParagraph* p = model->m_arrParagraphs[i];
        EXPECT_EQ(p->m_eJustification, kinds[i]) << i;
        // Two fonts in a paragraph must come back as two runs; the references below would be out
        // of range with fewer.
        ASSERT_EQ(p->m_arrLines[0]->m_arrSpans.GetCount(), 2u);
        const CFontInfo& a = p->m_arrLines[0]->m_arrSpans[0]->m_FontInfo;
        const CFontInfo& b = p->m_arrLines[0]->m_arrSpans[1]->m_FontInfo;
        EXPECT_EQ(Narrow(a.m_strFace), "Liberation Serif");
        EXPECT_FLOAT_EQ(a.m_fSize, 18);
        EXPECT_TRUE(a.m_bItalic && a.m_bUnderline && !a.m_bBold);
        EXPECT_EQ(a.m_crColor, 0x0000FFu);
        EXPECT_TRUE(b.m_bBold && !b.m_bItalic);
        EXPECT_EQ(b.m_crColor, 0x00FF00u);
    }
    // Right-aligned text sits to the right of left-aligned text.
    EXPECT_GT(model->m_arrParagraphs[1]->m_arrLines[0]->GetLeft(),
              model->m_arrParagraphs[0]->m_arrLines[0]->GetLeft() + 100);
}

TEST_F(TextEditorBinding, BulletsTravelAsListsAndStayWithTheirParagraph)
{
    CTextProperties source;
    // The plain paragraph comes last to show that the list ends and does not spread to what
    // follows.
    const bool bullets[] = {true, true, false};
    for (bool bullet : bullets) {
        CParagraph* p = new CParagraph;
        p->m_bBullet = bullet;
        CSpanLines* line = new CSpanLines;
        CTSpan* run = new CTSpan;
        run->m_strText = L"item";
        run->m_FontInfo = sans;
        line->m_arrSpans.Add(run);
        p->m_arrLines.Add(line);
        source.m_arrParagraphs.Add(p);
    }
    source.SendToRichEditControl(Handle(), nullptr, 1.0f, 0);
    std::unique_ptr<CTextProperties> first = Read();
    ASSERT_EQ(first->m_arrParagraphs.GetCount(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const CParagraph* p = first->m_arrParagraphs[i];
        EXPECT_EQ(p->m_bBullet, bullets[i]) << i;
        // The runs sent held only "item". For a bulleted paragraph, reading puts an extra run with
        // the bullet character in front, so the text moves to index 1.
        EXPECT_EQ(p->m_arrLines[0]->m_arrSpans[0]->IsBulletChar(), bullets[i]) << i;
    }
    const CTSpan* bullet = first->m_arrParagraphs[0]->m_arrLines[0]->m_arrSpans[0];
    EXPECT_EQ(Narrow(bullet->m_FontInfo.m_strFace), "Symbol");
    EXPECT_EQ(bullet->m_fX, 0.0f);
    EXPECT_FLOAT_EQ(first->m_arrParagraphs[0]->m_arrLines[0]->m_arrSpans[1]->m_fX, 48.0f);
    // The third paragraph has no bullet run, so its plain text is the bare word.
    EXPECT_EQ(Narrow(first->m_arrParagraphs[2]->GetPlainText()), "item");

    // Sent again: the bullet becomes the editor's list bullet, not a character.
    QTextEdit second;
    // This model now holds bullet runs as well as the bullet flag. If the runs were sent as
    // ordinary text, each item would show a character next to the list's own marker.
    first->SendToRichEditControl(HandleFromEditor(&second), nullptr, 1.0f, 0);
    EXPECT_EQ(second.document()->toPlainText().indexOf(QChar(kBullet)), -1);
    QTextBlock block = second.document()->begin();
    EXPECT_NE(block.textList(), nullptr);
    EXPECT_NE(block.next().textList(), nullptr);
    // The third block belongs to no list, so the plain paragraph stayed outside on the second trip
    // as well.
    EXPECT_EQ(block.next().next().textList(), nullptr);
}

TEST_F(TextEditorBinding, ZoomScalesPositionsAndSizesDown)
{
    CFontInfo big = sans;
    big.m_fSize = 48;
    Insert(L"Zoom", big);
    std::unique_ptr<CTextProperties> one = Read(1.0f);
    // Both models come from the same unchanged editor, so any difference is due to the zoom: 48
    // points read at zoom 2 become 24.
    std::unique_ptr<CTextProperties> two = Read(2.0f);
    EXPECT_FLOAT_EQ(two->m_arrParagraphs[0]->m_arrLines[0]->m_arrSpans[0]->m_FontInfo.m_fSize,
                    24.0f);
    const CTSpan* a = one->m_arrParagraphs[0]->m_arrLines[0]->m_arrSpans[0];
    const CTSpan* b = two->m_arrParagraphs[0]->m_arrLines[0]->m_arrSpans[0];
    EXPECT_NEAR(b->m_fX, a->m_fX / 2, 1.0f);
    EXPECT_NEAR(b->m_fY, a->m_fY / 2, 1.0f);
}

TEST_F(TextEditorBinding, SuperscriptAndSubscriptShiftTheirBaselines)
{
    CFontInfo up = sans;
    up.m_bSuperscript = true;
    CFontInfo down = sans;
    down.m_bSubscript = true;
    Insert(L"x", sans);
    Insert(L"2", up);
    Insert(L"i", down);
    std::unique_ptr<CTextProperties> model = Read();
    const CSpanLines* line = model->m_arrParagraphs[0]->m_arrLines[0];
    ASSERT_EQ(line->m_arrSpans.GetCount(), 3u);
    const CFontInfo& u = line->m_arrSpans[1]->m_FontInfo;
    const CFontInfo& d = line->m_arrSpans[2]->m_FontInfo;
    EXPECT_TRUE(u.m_bSuperscript && !u.m_bSubscript);
    EXPECT_TRUE(d.m_bSubscript && !d.m_bSuperscript);
    // A raised run is drawn at two thirds of its nominal size: 24 * 2 / 3 = 16.
    EXPECT_FLOAT_EQ(u.m_fSuperSubSize, 16.0f);
    EXPECT_FLOAT_EQ(u.m_fSuperSubEditSize, 16.0f);
    QFont font("Liberation Sans");
    // The shifts are measured from the full 24 point font, not from the reduced 16 point one.
    font.setPointSizeF(24);
    QFontMetricsF metrics(font);
    float extent = float(metrics.ascent() + metrics.descent());
    // Y grows downwards, so the negative shift raises the superscript by half the font's extent,
    // while the subscript drops by a sixth of it.
    EXPECT_FLOAT_EQ(u.m_fBaselineShift, -extent / 2);
    EXPECT_FLOAT_EQ(d.m_fBaselineShift, extent / 6);
}

TEST_F(TextEditorBinding, LineExtentsFollowTheEditorLayout)
{
    // The positions are: "ab" at 0 and 1, its separator at 2, the empty paragraph's separator at
    // 3, "cd" at 4 and 5. The result is the position just past the line that contains the one
    // asked for.
    Insert(L"ab\n\ncd", sans);
    EXPECT_EQ(CSpanLines::FindLineExtent(Handle(), 0), 3); // with its separator
    EXPECT_EQ(CSpanLines::FindLineExtent(Handle(), 3), 4); // empty paragraph
    EXPECT_EQ(CSpanLines::FindLineExtent(Handle(), 4), 6); // last paragraph
    // Position 6 is the end of the text and starts no further line, so it gives -1, as a negative
    // position does.
    EXPECT_EQ(CSpanLines::FindLineExtent(Handle(), 6), -1);
    EXPECT_EQ(CSpanLines::FindLineExtent(Handle(), -1), -1);
}

TEST_F(TextEditorBinding, EmptyEditorGivesAModelWithoutParagraphs)
{
    std::unique_ptr<CTextProperties> model = Read();
    // A Qt document without text still has one block, but it is not reported as a paragraph. An
    // empty paragraph between others, by contrast, is kept.
    EXPECT_EQ(model->m_arrParagraphs.GetCount(), 0u);
    EXPECT_EQ(model->m_fEditHeight, 0.0f);
}

TEST(TextFontConversion, CharFormatFromFontAndBack)
{
    EnsureWidgetApplication();
    // Three different colour bytes make a swapped order visible: the low byte 0x11 must come out
    // as red, giving 0xFF112233 with full alpha.
    CFontInfo font(L"Liberation Mono", 0, 13.5f, false, true, true, 0x00332211);
    font.m_bStrikeOut = true;
    font.m_bSuperscript = true;
    // Both flags are set on purpose: the format has one vertical alignment, so only one of them
    // can survive the trip.
    font.m_bSubscript = true;
    QTextCharFormat format = font.MakeCF2();
    EXPECT_EQ(format.intProperty(8195), 0); // not 50
    EXPECT_DOUBLE_EQ(format.doubleProperty(8193), 13.5);
    EXPECT_TRUE(format.boolProperty(8196));
    EXPECT_EQ(format.intProperty(8227), 1);
    EXPECT_TRUE(format.boolProperty(8199));
    EXPECT_EQ(format.intProperty(8225), 2); // subscript wins
    EXPECT_EQ(format.stringProperty(8192), QString("Liberation Mono"));
    EXPECT_EQ(format.brushProperty(2081).color().rgba(), 0xFF112233u);

    CFontInfo back;
    back.FromCF2(&format);
    // A run read from an editor reports 0xE803000F; this mask lacks the bit 0x08000000.
    EXPECT_EQ(back.m_dwValidFields, 0xE003000Fu);
    EXPECT_FALSE(back.m_bBold);
    EXPECT_TRUE(back.m_bItalic && back.m_bUnderline && back.m_bStrikeOut);
    EXPECT_TRUE(back.m_bSubscript);
    EXPECT_FALSE(back.m_bSuperscript);
    EXPECT_EQ(back.m_crColor, 0x00332211u);
    EXPECT_FLOAT_EQ(back.m_fSize, 13.5f);
    EXPECT_EQ(Narrow(back.m_strFace), "Liberation Mono");

    font.m_bBold = true;
    // A colour with all bits set is not treated as white: the brush comes out fully transparent.
    font.m_crColor = 0xFFFFFFFF;
    format = font.MakeCF2();
    EXPECT_EQ(format.intProperty(8195), 75);
    EXPECT_EQ(format.brushProperty(2081).color().alpha(), 0);
    // The same object is filled a second time, so the bold flag left false by the first call has
    // to be overwritten.
    back.FromCF2(&format);
    EXPECT_TRUE(back.m_bBold);
}

TEST(TextUnitHelpers, ConversionsAndCharacterClasses)
{
    // Fifteen twips make one pixel: 1440 / 15 = 96.
    EXPECT_FLOAT_EQ(TwipsToPixels(1440), 96.0f);
    EXPECT_FLOAT_EQ(TwipsToPixels(15), 1.0f);
    EXPECT_FLOAT_EQ(PixelsToTwips(96), 1440.0f);
    // The right-to-left range runs from 0x0590 to 0x06FF with both ends included; the values just
    // outside are tested too.
    EXPECT_FALSE(IsRTLCharacter(0x058F));
    EXPECT_TRUE(IsRTLCharacter(0x0590));
    EXPECT_TRUE(IsRTLCharacter(0x06FF));
    EXPECT_FALSE(IsRTLCharacter(0x0700));
    EXPECT_FALSE(IsRTLCharacter(L'a'));
    for (char c : {'\n', '\r', '\x0B', '\x0C'})
        EXPECT_TRUE(IsLineEndChar(c));
    EXPECT_FALSE(IsLineEndChar('\t'));
    EXPECT_FALSE(IsLineEndChar(' '));
}

TEST(TextUnitHelpers, CharFormatRecordKeepsItsLayout)
{
    EXPECT_EQ(sizeof(CHARFORMAT2W), 180u);
    EXPECT_EQ(offsetof(CHARFORMAT2W, szFaceName), 28u);
    // The face name takes bytes 28 to 155: 32 characters of four bytes each, as wchar_t is four
    // bytes wide on Linux.
    EXPECT_EQ(offsetof(CHARFORMAT2W, wWeight), 156u);
    CHARFORMAT2W f = CreateCharFormat2Font(true, false, true, 240, "Arial", 2, 0x00123456);
    EXPECT_EQ(f.cbSize, 180u);
    EXPECT_EQ(f.dwMask, 0xE8000007u);
    // The first flag sets bit 1 and the third sets bit 4, which makes 5; the second flag is off,
    // so bit 2 stays clear.
    EXPECT_EQ(f.dwEffects, 5u);
    EXPECT_EQ(f.yHeight, 240);
    EXPECT_EQ(f.yOffset, 0);
    EXPECT_EQ(f.crTextColor, 0x00123456u);
    EXPECT_EQ(f.bCharSet, 2);
    EXPECT_EQ(std::wstring(f.szFaceName), L"Arial");
    EXPECT_EQ(f.wWeight, 0);

    std::string longFace(100, 'x');
    f = CreateCharFormat2Font(false, false, false, 0, longFace.c_str(), 0, 0);
    // The field holds 32 characters, so a longer name is cut to 31 and the last place keeps the
    // terminator.
    EXPECT_EQ(std::wstring(f.szFaceName).size(), 31u);
    f = CreateCharFormat2Font(false, false, false, 0, nullptr, 0, 0);
    EXPECT_EQ(f.szFaceName[0], 0);
}

TEST(TextUnitHelpers, EditAndBoundingRectanglesAreInverse)
{
    // The layout is given as fractions of the bounding box. X is 100 + 0.1 * 400 = 140 and the
    // width is 0.5 * 400 = 200. Going back, the width must be recovered first, 200 / 0.5 = 400,
    // because the offset is a fraction of it: 140 - 0.1 * 400 = 100.
    RectF layout(0.1f, 0.2f, 0.5f, 0.25f);
    RectF bounds(100, 50, 400, 200);
    RectF edit = CTextHelper::BoundingRectToEditRect(bounds, layout);
    EXPECT_FLOAT_EQ(edit.X, 140);
    EXPECT_FLOAT_EQ(edit.Y, 90);
    EXPECT_FLOAT_EQ(edit.Width, 200);
    EXPECT_FLOAT_EQ(edit.Height, 50);
    RectF back = CTextHelper::EditRectToBoundingRect(edit, layout);
    EXPECT_FLOAT_EQ(back.X, 100);
    EXPECT_FLOAT_EQ(back.Y, 50);
    EXPECT_FLOAT_EQ(back.Width, 400);
    EXPECT_FLOAT_EQ(back.Height, 200);
}

TEST(TextUnitHelpers, OverlappingRunsAreFound)
{
    auto run = [](const wchar_t* text, float x, float y, float width, int position) {
        CTSpan* s = new CTSpan;
        s->m_strText = text;
        s->m_fX = x;
        s->m_fY = y;
        s->m_fWidth = width;
        s->m_FontInfo.m_fSize = 10;
        s->m_iEditPos = position;
        return s;
    };
    CTextProperties model;
    CParagraph* p = new CParagraph;
    CSpanLines* line = new CSpanLines;
    // This run covers x from 0 to 20 and the next begins at 20, so they share an edge but no area.
    line->m_arrSpans.Add(run(L"ab", 0, 20, 20, 0));
    line->m_arrSpans.Add(run(L"cd", 20, 20, 20, 2)); // touching is not overlapping
    p->m_arrLines.Add(line);
    model.m_arrParagraphs.Add(p);
    EXPECT_FALSE(CTextHelper::AreTspansOverlapping(&model));

    CSpanLines* below = new CSpanLines;
    below->m_arrSpans.Add(run(L"ef", 0, 40, 20, 4));
    // This run and the next lie exactly on top of "ab", so counting either of them would make the
    // check below fail.
    below->m_arrSpans.Add(run(L"", 0, 20, 20, 6));  // no text: left out
    below->m_arrSpans.Add(run(L"gh", 0, 20, 20, -1)); // no position: left out
    p->m_arrLines.Add(below);
    EXPECT_FALSE(CTextHelper::AreTspansOverlapping(&model));

    below->m_arrSpans.Add(run(L"ij", 30, 45, 20, 8));
    EXPECT_TRUE(CTextHelper::AreTspansOverlapping(&model));
    EXPECT_FALSE(CTextHelper::AreTspansOverlapping(nullptr));
}

TEST(TextHitSpans, CachedRectanglesDecideWhenAnyIsSet)
{
    // The model is built up one level at a time, because the answer changes with what exists. With
    // no paragraph or no line there is nothing to hit. Once a line exists but no rectangle is
    // cached, the answer is the same as for a hit.
    CTextProperties model;
    EXPECT_TRUE(model.HitTestAgainstSpans(PointF(1, 1)).IsNothing());
    CParagraph* p = new CParagraph;
    model.m_arrParagraphs.Add(p);
    EXPECT_TRUE(model.HitTestAgainstSpans(PointF(1, 1)).IsNothing());
    CSpanLines* line = new CSpanLines;
    p->m_arrLines.Add(line);
    EXPECT_EQ(model.HitTestAgainstSpans(PointF(1, 1)).Bits(), 2u); // no runs
    CTSpan* a = new CTSpan;
    line->m_arrSpans.Add(a);
    EXPECT_EQ(model.HitTestAgainstSpans(PointF(1, 1)).Bits(), 2u); // no rectangle set
    a->m_rcfCache = RectF(10, 10, 20, 20);
    // The rectangle spans x from 10 to 30. Its top left corner counts as inside, while x = 30 on
    // the right edge counts as outside.
    EXPECT_EQ(model.HitTestAgainstSpans(PointF(10, 10)).Bits(), 2u);
    EXPECT_TRUE(model.HitTestAgainstSpans(PointF(30, 15)).IsNothing());
    // A rectangle of zero width still counts as set, because its height is 20. It therefore
    // decides the answer, and it contains no point.
    a->m_rcfCache = RectF(10, 10, 0, 20);
    EXPECT_TRUE(model.HitTestAgainstSpans(PointF(10, 10)).IsNothing());
}
