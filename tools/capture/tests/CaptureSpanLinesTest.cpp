/*
 * Checks how a bullet is put in front of a line of text runs, and how the registered kinds change
 * what happens when one seems to be there already. The first tests build lines by hand from
 * TextRun and call InsertBulletAtStart directly, on the capture line and, for contrast, on the
 * main one. The last test reads a real Qt list paragraph through CTextProperties, once under each
 * registration. Registration is shared state, so it has to precede the read it should affect, and
 * the test ends with the main kinds in place.
 */
#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextEdit>
#include <QTextListFormat>

#include <memory>

#include "AnnotationKinds.h"
#include "CaptureAnnotationKinds.h"
#include "CaptureSpanLines.h"
#include "TextSpansLinux.h"
#include "TextTestSupport.h"

namespace {

// The colour and the Arial face are chosen to be told apart later: a bullet must take over the
// colour but not the face.
CTSpan* TextRun(float x, float y, float size, const wchar_t* text)
{
    auto* run = new CTSpan;
    run->m_fX = x;
    run->m_fY = y;
    run->m_FontInfo = CFontInfo(L"Arial", 0, size, true, false, false, 0x00FF00);
    run->m_strText = text;
    return run;
}

} // namespace

TEST(CaptureSpanLinesTest, BulletPlacementByJustificationAndDirection)
{
    // A bulletWidth or bulletHeight of 0 means that this extent is not checked; the other is 5,
    // half the largest size. Left and full put the bullet at 0 and the text at 20, twice the size,
    // so the runs shift from 50 and 80 to 20 and 50. Right leaves the text alone and sets the
    // bullet one size before it, 50 - 10 = 40. Vertical lines do the same along y, as in 30 - 10 =
    // 20.
    struct Case {
        const char* what;
        LINEJUSTIFICATION justification;
        bool vertical;
        float bulletX, bulletY, bulletWidth, bulletHeight, firstX;
    } cases[] = {
        // Runs at x 50 (size 10) and 80 (size 6), y 30: the largest size is 10.
        {"left, horizontal", LINEJUSTIFICATION_LEFT, false, 0, 30, 5, 0, 20},
        {"full, horizontal", LINEJUSTIFICATION_FULL, false, 0, 30, 5, 0, 20},
        {"right, horizontal", LINEJUSTIFICATION_RIGHT, false, 40, 30, 5, 0, 50},
        {"centre, vertical", LINEJUSTIFICATION_CENTER, true, 50, 20, 0, 5, 50},
        {"left, vertical", LINEJUSTIFICATION_LEFT, true, 50, 0, 0, 5, 50},
    };
    for (const Case& c : cases) {
        capture::CSpanLines line;
        line.m_arrSpans.Add(TextRun(50, 30, 10, L"Hello"));
        line.m_arrSpans.Add(TextRun(80, 30, 6, L"you"));
        line.InsertBulletAtStart(c.justification, c.vertical);
        // The bullet is a run of its own at index 0, which moves the two text runs to 1 and 2.
        ASSERT_EQ(3u, line.m_arrSpans.GetCount()) << c.what;
        const CTSpan* bullet = line.m_arrSpans[0];
        EXPECT_EQ(CAtlString(L"\u00B7"), bullet->m_strText) << c.what;
        EXPECT_EQ(CAtlString(L"Symbol"), bullet->m_FontInfo.m_strFace) << c.what;
        EXPECT_FLOAT_EQ(10.0f, bullet->m_FontInfo.m_fSize) << c.what;
        EXPECT_EQ(COLORREF(0x00FF00), bullet->m_FontInfo.m_crColor) << c.what;
        EXPECT_FLOAT_EQ(c.bulletX, bullet->m_fX) << c.what;
        EXPECT_FLOAT_EQ(c.bulletY, bullet->m_fY) << c.what;
        if (c.bulletWidth != 0) {
            EXPECT_FLOAT_EQ(c.bulletWidth, bullet->m_fWidth) << c.what;
        }
        if (c.bulletHeight != 0) {
            EXPECT_FLOAT_EQ(c.bulletHeight, bullet->m_fHeight) << c.what;
        }
        EXPECT_FLOAT_EQ(c.firstX, line.m_arrSpans[1]->m_fX) << c.what;
        // Every run moves with the first.
        EXPECT_FLOAT_EQ(c.firstX + 30, line.m_arrSpans[2]->m_fX) << c.what;
    }
}

TEST(CaptureSpanLinesTest, ASecondBulletIsAddedAndAnEmptyLineIsLeftAlone)
{
    capture::CSpanLines line;
    line.m_arrSpans.Add(TextRun(50, 30, 10, L"Hello"));
    line.InsertBulletAtStart(LINEJUSTIFICATION_LEFT, false);
    line.InsertBulletAtStart(LINEJUSTIFICATION_LEFT, false);
    // Two bullets and the text: the capture line does not look whether a bullet is already there.
    ASSERT_EQ(3u, line.m_arrSpans.GetCount());
    EXPECT_TRUE(line.m_arrSpans[0]->IsBulletChar());
    EXPECT_TRUE(line.m_arrSpans[1]->IsBulletChar());

    capture::CSpanLines empty;
    empty.InsertBulletAtStart(LINEJUSTIFICATION_RIGHT, false);
    EXPECT_TRUE(empty.m_arrSpans.IsEmpty());
}

TEST(CaptureSpanLinesTest, TheMainLineStillSkipsABulletThatIsThere)
{
    ::CSpanLines line;
    line.m_arrSpans.Add(TextRun(50, 30, 10, L"Hello"));
    line.InsertBulletAtStart(LINEJUSTIFICATION_LEFT, false);
    line.InsertBulletAtStart(LINEJUSTIFICATION_LEFT, false);
    // The same two calls as on the capture line, but one bullet and the text.
    EXPECT_EQ(2u, line.m_arrSpans.GetCount());
}

TEST(CaptureSpanLinesTest, TheCaptureRegistrationReadsEveryListParagraphWithANewBullet)
{
    // A list paragraph whose text itself starts with a middle dot: the main
    // reader takes that for the bullet, the capture reader adds one.
    EnsureWidgetApplication();
    // A widget can be created only once the application object exists, hence the call before it.
    QTextEdit editor;
    editor.setGeometry(0, 0, 600, 400);
    // A fixed wrap width keeps the short item on one line whatever size the widget really gets.
    editor.setLineWrapMode(QTextEdit::FixedPixelWidth);
    editor.setLineWrapColumnOrWidth(600);
    QTextCursor cursor(editor.document());
    cursor.createList(QTextListFormat::ListDisc);
    cursor.insertText(QString(QChar(0x00B7)) + QStringLiteral("item"));
    // Reads the editor into a new model and returns its first line, or null if there is none. The
    // line belongs to the model held by the caller, so it is valid only until the next call resets
    // that model.
    auto firstLine = [&editor](std::unique_ptr<CTextProperties>& model) -> const CSpanLines* {
        model.reset(new CTextProperties);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda has to
        // return a pointer.
        EXPECT_EQ(S_OK, model->CreateFromRichEditControl(HandleFromEditor(&editor), 1.0f));
        if (model->m_arrParagraphs.IsEmpty() || model->m_arrParagraphs[0]->m_arrLines.IsEmpty())
            return nullptr;
        return model->m_arrParagraphs[0]->m_arrLines[0];
    };

    std::unique_ptr<CTextProperties> model;
    capture::RegisterCaptureAnnotationKinds();
    const CSpanLines* line = firstLine(model);
    ASSERT_NE(nullptr, line);
    // The added bullet and the text, which keeps its own leading dot.
    ASSERT_EQ(2u, line->m_arrSpans.GetCount());
    EXPECT_TRUE(line->m_arrSpans[0]->IsBulletChar());
    EXPECT_EQ(CAtlString(L"Symbol"), line->m_arrSpans[0]->m_FontInfo.m_strFace);

    RegisterBuiltInAnnotationKinds();
    // Must be read again: the earlier line went away with its model, and registering alone does
    // not change what was already read.
    line = firstLine(model);
    ASSERT_NE(nullptr, line);
    // One run, the text itself with its dot; no separate bullet was put before it.
    ASSERT_EQ(1u, line->m_arrSpans.GetCount());
    EXPECT_FALSE(line->m_arrSpans[0]->IsBulletChar());
}
