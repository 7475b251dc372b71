/*
 * Draws small hand-built text models through SDGraphicsContext into a recording device and checks
 * what reached its paint engine, either texts with their transforms or plain rectangles. Each test
 * closes the inner block that holds the graphics context before it reads the device's records.
 * Expected widths and ascents are measured from the same font at run time, so they do not depend
 * on the metrics of one installed font.
 */
#include <gtest/gtest.h>

#include <QFontMetricsF>

#include <boost/shared_ptr.hpp>

#include "SDFont.h"
#include "SDGraphicsContext.h"
#include "TextRecordingDevice.h"
#include "TextSpans.h"
#include "TextTestSupport.h"

namespace {

CTSpan* MakeRun(const wchar_t* text, float x, float y, float width, float size, COLORREF colour)
{
    CTSpan* s = new CTSpan;
    s->m_strText = text;
    s->m_fX = x;
    s->m_fY = y;
    s->m_fWidth = width;
    s->m_FontInfo = CFontInfo(L"Liberation Sans", 0, size, false, false, false, colour);
    return s;
}

CTextProperties* OneLine(std::initializer_list<CTSpan*> runs)
{
    CTextProperties* model = new CTextProperties;
    CParagraph* p = new CParagraph;
    CSpanLines* line = new CSpanLines;
    for (CTSpan* r : runs)
        line->m_arrSpans.Add(r);
    p->m_arrLines.Add(line);
    model->m_arrParagraphs.Add(p);
    return model;
}

// Qt's own width for the text before any stretching, with tabs expanded and trailing spaces
// counted. A laid-out width divided by it is the horizontal scale to expect: 80 over a natural 64
// would give 1.25.
double NaturalWidth(const wchar_t* text, float size)
{
    SDFont font(L"Liberation Sans", size, SDFontStyleRegular, SDUnitPoint);
    QFontMetricsF metrics(*font.GetRawFont());
    return metrics
        .boundingRect(QRectF(0, 0, 1000, 1000), Qt::TextExpandTabs | Qt::TextIncludeTrailingSpaces,
                      QString::fromWCharArray(text))
        .width();
}

} // namespace

TEST(TextRender, RunFillsItsLaidOutWidthOnItsBaseline)
{
    EnsureWidgetApplication();
    TextRecordingDevice device;
    std::unique_ptr<CTextProperties> model(OneLine({MakeRun(L"Hello", 20, 50, 80, 24, 0x0000FF)}));
    {
        boost::shared_ptr<SDGraphicsContext> gc(new SDGraphicsContext(&device));
        model->Render(gc, RectF(0, 0, 1000, 1000), 800, 1000, 128, 0);
    }
    ASSERT_EQ(device.engine.texts.size(), 1u);
    const RecordedText& t = device.engine.texts[0];
    EXPECT_EQ(t.text, QString("Hello"));
    EXPECT_EQ(t.colour.rgba(), qRgba(255, 0, 0, 128));
    // Translated to the run's x and stretched to its laid-out width.
    EXPECT_NEAR(t.transform.dx(), 20.0, 1e-3);
    EXPECT_NEAR(t.transform.m11(), 80.0 / NaturalWidth(L"Hello", 24), 1e-4);
    EXPECT_NEAR(t.transform.m22(), 1.0, 1e-6);
    // The text's cell top is the baseline less the family's ascent.
    SDFont font(L"Liberation Sans", 24, SDFontStyleRegular, SDUnitPoint);
    QFontMetrics metrics(*font.GetRawFont());
    // The two ascents nearly cancel, so the text is expected close to the baseline of 50; the
    // tolerance takes up the rounding in the whole-number metrics.
    EXPECT_NEAR(t.position.y(), 50.0 - metrics.ascent() + QFontMetricsF(*font.GetRawFont()).ascent(),
                1.0);
    EXPECT_TRUE(device.engine.rectangles.empty());
}

TEST(TextRender, TabsOutsideTheClipAndBelowTheLimitAreSkipped)
{
    EnsureWidgetApplication();
    TextRecordingDevice device;
    // Each run left out has one reason of its own: the tab is only white space, "far" starts at
    // 500 beyond the clip's 200, and "low" sits at 120, inside the clip but past the limit of 100.
    std::unique_ptr<CTextProperties> model(
        OneLine({MakeRun(L"a", 0, 50, 10, 12, 0), MakeRun(L"\t", 10, 50, 40, 12, 0),
                 MakeRun(L"b", 50, 50, 10, 12, 0), MakeRun(L"far", 500, 50, 30, 12, 0)}));
    CParagraph* second = new CParagraph;
    CSpanLines* low = new CSpanLines;
    low->m_arrSpans.Add(MakeRun(L"low", 0, 120, 30, 12, 0));
    second->m_arrLines.Add(low);
    model->m_arrParagraphs.Add(second);
    {
        boost::shared_ptr<SDGraphicsContext> gc(new SDGraphicsContext(&device));
        model->Render(gc, RectF(0, 0, 200, 1000), 800, 100, 255, 0);
    }
    std::vector<QString> drawn;
    for (const RecordedText& t : device.engine.texts)
        drawn.push_back(t.text);
    EXPECT_EQ(drawn, (std::vector<QString>{"a", "b"}));
}

TEST(TextRender, SmallTextIsABarAtHalfAlpha)
{
    EnsureWidgetApplication();
    TextRecordingDevice device;
    std::unique_ptr<CTextProperties> model(OneLine({MakeRun(L"tiny", 10, 40, 60, 8, 0x00FF00)}));
    {
        boost::shared_ptr<SDGraphicsContext> gc(new SDGraphicsContext(&device));
        // The last argument, 9, is above the run's 8 points, which turns the glyphs into a bar;
        // the other tests pass 0 and get text.
        model->Render(gc, RectF(0, 0, 1000, 1000), 800, 1000, 201, 9);
    }
    EXPECT_TRUE(device.engine.texts.empty());
    ASSERT_EQ(device.engine.rectangles.size(), 1u);
    const RecordedRect& bar = device.engine.rectangles[0];
    // The bar stands on the baseline, from 34 to 40, over the run's laid-out width.
    EXPECT_EQ(bar.rect, QRectF(10, 40 - 6, 60, 6));
    // 201 is odd on purpose of the check: half of it, in whole numbers, is 100.
    EXPECT_EQ(bar.colour.alpha(), 100);
    EXPECT_EQ(bar.colour.green(), 255);
}
