/*
 * Measures and draws text through SDGraphicsContext onto a QImage, then checks the returned codes,
 * the measured rectangles, the painter's state and the pixels. The fixture keeps its own hold on
 * the painter it gives to the context, so a test can set or read pens, brushes and fonts around a
 * call. Drawn text is judged either by the bounds of its ink or by comparing the whole image with
 * one painted by Qt directly. Two tests stand outside the fixture: one for the null object, and
 * one that repeats the same drawing on images of several resolutions.
 */
#include <functional>
#include <string>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "SDFont.h"
#include "SDGraphicsContext.h"
#include "SDRegion.h"
#include "SDSolidBrush.h"
#include "SDStringFormat.h"
#include "SDStringTrimmer.h"
#include "TestApp.h"

namespace {

// A white image with a painter shared by the context, so the test can read
// the painter's state and the pixels while painting goes on.
class TextContextTest : public ::testing::Test
{
protected:
    TextContextTest()
        : image(300, 200, QImage::Format_ARGB32),
          font(L"Arial", 12, SDFontStyleRegular, SDUnitPoint),
          format(eSDStringFormatFlags(0))
    {
        // The application has to exist before any text is painted or measured, and the image is
        // filled before a painter opens on it. The context comes last because it takes the
        // painter.
        EnsureGuiApplication();
        image.fill(Qt::white);
        painter.reset(new QPainter(&image));
        context.reset(new SDGraphicsContext(painter));
    }

    // Passing the image makes the metrics use its resolution, so a point size turns into the same
    // pixels here as in the painter.
    QFontMetricsF Metrics() const { return QFontMetricsF(*font.GetRawFont(), &image); }

    // The smallest rectangle holding every pixel that is not white.
    static QRect InkBounds(QImage const& picture)
    {
        // Starts as a null rectangle, and uniting a null rectangle with a pixel gives just that
        // pixel. A picture without ink therefore returns an empty rectangle, which tests must rule
        // out before trusting the edges. Alpha is forced to opaque in the comparison, so only the
        // colour decides what counts as ink.
        QRect bounds;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if ((picture.pixel(x, y) | 0xFF000000u) != 0xFFFFFFFFu)
                    bounds |= QRect(x, y, 1, 1);
        return bounds;
    }

    QRect Ink() const { return InkBounds(image); }

    // What Qt paints for the text laid out in the rectangle, on a fresh image.
    QImage Expected(QString const& text, QRectF const& rect, QTextOption const& option) const
    {
        QImage expected(image.size(), image.format());
        expected.fill(Qt::white);
        QPainter p(&expected);
        // The result is compared pixel for pixel, so smoothing and the like must match the painter
        // under test.
        p.setRenderHints(painter->renderHints());
        p.setFont(*font.GetRawFont());
        // Qt paints text with the pen, while the context is given a brush; callers must use an
        // opaque red brush for the two images to agree.
        p.setPen(QColor(Qt::red));
        p.drawText(rect, text, option);
        return expected;
    }

    // Members are destroyed in reverse order, so the context and the painter go before the image
    // they paint on. Keep the image declared first.
    QImage image;
    boost::shared_ptr<QPainter> painter;
    boost::shared_ptr<SDGraphicsContext> context;
    SDFont font;
    SDStringFormat format;
};

} // namespace

TEST_F(TextContextTest, MeasureAtAPointReportsThePointAndTheTextSize)
{
    // No layout rectangle is given in this form, so the position must come back unchanged and the
    // size must be that of the text itself.
    RectF out;
    // The length argument is not used: the whole string counts.
    EXPECT_EQ(context->MeasureString(L"Hello world", 2, &font, PointF(17.5f, -3), &out), S_OK);
    EXPECT_FLOAT_EQ(out.X, 17.5f);
    EXPECT_FLOAT_EQ(out.Y, -3.0f);
    EXPECT_NEAR(out.Width, Metrics().horizontalAdvance("Hello world"), 1.0);
    EXPECT_NEAR(out.Height, Metrics().height(), 1.0);
    // Measuring leaves the font set.
    EXPECT_EQ(painter->font().family(), QString("Arial"));
    EXPECT_DOUBLE_EQ(painter->font().pointSizeF(), 12.0);

    RectF twoLines;
    // The line feed starts a second line: the height doubles, while the width falls to that of the
    // wider word.
    context->MeasureString(L"Hello\nworld", -1, &font, PointF(0, 0), &twoLines);
    EXPECT_NEAR(twoLines.Height, 2 * out.Height, 2.0);
    EXPECT_LT(twoLines.Width, out.Width);
}

// Drawing text leaves the painter without a pen; a measurement made after it
// (the next caption, title or label) must still see the text.
TEST_F(TextContextTest, MeasuringAfterDrawingTextGivesTheSameSize)
{
    SDSolidBrush const red(Color(0xFFFF0000u));
    // The point (3, 4) is used for both measurements, so all four fields can be compared directly.
    RectF before, after;
    ASSERT_EQ(context->MeasureString(L"Hello world", -1, &font, PointF(3, 4), &before), S_OK);
    // Without this check, two empty measurements would agree and the test would prove nothing.
    ASSERT_GT(before.Width, 0.0f);
    context->DrawString(L"Hello world", -1, &font, PointF(0, 0), &red);
    // Confirms the state this test depends on. If drawing left a pen behind, the second
    // measurement would not exercise the case.
    ASSERT_EQ(painter->pen().style(), Qt::NoPen);
    ASSERT_EQ(context->MeasureString(L"Hello world", -1, &font, PointF(3, 4), &after), S_OK);
    EXPECT_FLOAT_EQ(after.X, 3.0f);
    EXPECT_FLOAT_EQ(after.Y, 4.0f);
    EXPECT_FLOAT_EQ(after.Width, before.Width);
    EXPECT_FLOAT_EQ(after.Height, before.Height);
}

TEST_F(TextContextTest, MeasureAtAPointWithAFormatUsesItsOption)
{
    // With no wrapping the long text stays on one line however wide the image.
    QString const longText = QString("word ").repeated(40);
    CAtlString const text(longText.toStdWString().c_str());
    RectF wrapped, unwrapped;
    EXPECT_EQ(context->MeasureString(text, 0, &font, PointF(4, 5), &format, &wrapped), S_OK);
    SDStringFormat noWrap(SDStringFormatFlagsNoWrap);
    EXPECT_EQ(context->MeasureString(text, 0, &font, PointF(4, 5), &noWrap, &unwrapped), S_OK);
    EXPECT_FLOAT_EQ(wrapped.X, 4.0f);
    EXPECT_FLOAT_EQ(wrapped.Y, 5.0f);
    // With wrapping allowed, the image's width limits the line although the caller gave only a
    // point.
    EXPECT_LE(wrapped.Width, image.width());
    EXPECT_GT(wrapped.Height, 2 * Metrics().height());
    // The text ends in a space, which the expected width leaves out; the wider tolerance of 8
    // allows for it and for rounding over a long line.
    EXPECT_NEAR(unwrapped.Width, Metrics().horizontalAdvance(longText.trimmed()), 8.0);
    EXPECT_NEAR(unwrapped.Height, Metrics().height(), 1.0);
}

TEST_F(TextContextTest, MeasureInARectangleIncludesThePosition)
{
    RectF const rect(50, 40, 200, 100);
    RectF left, centred;
    EXPECT_EQ(context->MeasureString(L"abc", 3, &font, rect, &format, &left), S_OK);
    EXPECT_FLOAT_EQ(left.X, 50.0f);
    EXPECT_FLOAT_EQ(left.Y, 40.0f);

    // Centring in a rectangle at (50, 40) of 200 by 100 puts the middle of the text at 50 + 100 =
    // 150 and 40 + 50 = 90. The size must not change with the alignment, only the position.
    SDStringFormat centre(SDSFTypeGenericDefault);
    centre.SetAlignment(SDStringAlignmentCenter);
    centre.SetLineAlignment(SDStringAlignmentCenter);
    EXPECT_EQ(context->MeasureString(L"abc", 3, &font, rect, &centre, &centred), S_OK);
    EXPECT_NEAR(centred.X + centred.Width / 2, 150.0, 1.0);
    EXPECT_NEAR(centred.Y + centred.Height / 2, 90.0, 1.0);
    EXPECT_NEAR(centred.Width, left.Width, 0.01);
}

TEST_F(TextContextTest, MeasuringRefusesMissingFontOrFormat)
{
    // Filled with distinct values beforehand, so that the check after the refused calls shows that
    // the output was left alone.
    RectF out(1, 2, 3, 4);
    RectF const rect(0, 0, 100, 100);
    EXPECT_EQ(context->MeasureString(L"x", 1, nullptr, PointF(), &out), E_INVALIDARG);
    EXPECT_EQ(context->MeasureString(L"x", 1, nullptr, PointF(), &format, &out), E_INVALIDARG);
    EXPECT_EQ(context->MeasureString(L"x", 1, &font, PointF(), nullptr, &out), E_INVALIDARG);
    EXPECT_EQ(context->MeasureString(L"x", 1, nullptr, rect, &format, &out), E_INVALIDARG);
    EXPECT_EQ(context->MeasureString(L"x", 1, &font, rect, nullptr, &out), E_INVALIDARG);
    EXPECT_FLOAT_EQ(out.Width, 3.0f);

    // Only the return codes are checked here: a missing font is refused, and the same call with a
    // font succeeds.
    SDRegion regions[2];
    EXPECT_EQ(context->MeasureCharacterRanges(L"x", 1, nullptr, rect, &format, 2, regions),
              E_INVALIDARG);
    EXPECT_EQ(context->MeasureCharacterRanges(L"x", 1, &font, rect, &format, 2, regions), S_OK);
}

TEST_F(TextContextTest, DrawingAtAPointPutsTheTopLeftCornerThereWithTheBrush)
{
    // A conspicuous pen and brush are set first, to show that the text takes its colour from the
    // brush passed in and not from the painter's state.
    painter->setPen(QPen(Qt::blue, 3, Qt::DashLine));
    painter->setBrush(Qt::green);
    SDSolidBrush const red(Color(0xFFFF0000u));
    EXPECT_EQ(context->DrawString(L"Hxg", 1, &font, PointF(40, 30), &red), S_OK);
    QRect const ink = Ink();
    ASSERT_FALSE(ink.isEmpty());
    // The point is the top of the line, not the baseline: with the baseline at 30 the capital
    // would stand above it and this would fail.
    EXPECT_GE(ink.top(), 30);
    EXPECT_LE(ink.bottom(), 30 + Metrics().height());
    // The capital reaches up near the ascent line.
    EXPECT_LE(ink.top(), 30 + Metrics().ascent() - Metrics().capHeight() + 2);
    EXPECT_NEAR(ink.left(), 40, 2);
    EXPECT_LE(ink.right(), 40 + Metrics().horizontalAdvance("Hxg") + 1);
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        for (int x = ink.left(); x <= ink.right(); ++x) {
            // Red blended over white lowers green and blue by the same amount, as in (255, 128,
            // 128). Any blue or green from the painter's earlier pen or brush would make the two
            // differ.
            QColor const c = image.pixelColor(x, y);
            EXPECT_TRUE(c.blue() == c.green()) << x << "," << y; // red over white only
        }
    // The pen and brush set at the start are not restored; a caller that needs them after drawing
    // text has to set them again.
    EXPECT_EQ(painter->brush().style(), Qt::NoBrush);
    EXPECT_EQ(painter->pen().style(), Qt::NoPen);
}

TEST_F(TextContextTest, DrawingAtAPointWithAFormatAlignsAroundThePoint)
{
    SDSolidBrush const red(Color(0xFFFF0000u));
    // Whole-pixel metrics for the image's resolution, as the bands below are given in whole
    // pixels.
    int const h = QFontMetrics(*font.GetRawFont(), &image).height();
    // With h = 20 and the point at y = 100, the expected bands are 120 to 140 for alignment 0, 100
    // to 120 for 2 and 110 to 131 for 1. Horizontally, the text starts at x = 150, ends there or
    // is centred on it.
    struct Case {
        int align, lineAlign;
        int left, right;  // expected ink edges, -1 when not checked
        int top, bottom;  // the band the ink must lie in
    } const cases[] = {
        {0, 0, 150, -1, 100 + h, 100 + 2 * h},
        {2, 2, -1, 150, 100, 100 + h},
        {1, 1, -1, -1, 100 + h / 2, 100 + h + h / 2 + 1},
    };
    for (Case const& c : cases) {
        image.fill(Qt::white);
        // Hides the fixture's format on purpose of scope: each row starts from a new one, so no
        // alignment carries over from the row before.
        SDStringFormat format(SDSFTypeGenericDefault);
        format.SetAlignment(eSDStringAlignment(c.align));
        format.SetLineAlignment(eSDStringAlignment(c.lineAlign));
        EXPECT_EQ(context->DrawString(L"Hello", 5, &font, PointF(150, 100), &format, &red), S_OK);
        QRect const ink = Ink();
        ASSERT_FALSE(ink.isEmpty()) << c.align;
        if (c.left >= 0) {
            EXPECT_NEAR(ink.left(), c.left, 2) << c.align;
        }
        if (c.right >= 0) {
            EXPECT_NEAR(ink.right(), c.right, 2) << c.align;
        }
        // Neither edge is known in advance for centred text, so the midpoint of the ink is checked
        // instead.
        if (c.align == 1) {
            EXPECT_NEAR((ink.left() + ink.right()) / 2.0, 150, 2);
        }
        EXPECT_GE(ink.top(), c.top) << c.align;
        EXPECT_LE(ink.bottom(), c.bottom) << c.align;
    }
}

TEST_F(TextContextTest, DrawingInARectangleShortensOnlyWithAnEllipsisTrimming)
{
    SDSolidBrush const red(Color(0xFFFF0000u));
    QString const text = QStringLiteral("Shortened text that runs on past the edge");
    CAtlString const atlText(text.toStdWString().c_str());
    // Half the text's width and one line of height, so the text cannot fit and the trimming value
    // alone decides whether it is shortened.
    qreal const width = Metrics().horizontalAdvance(text) / 2.0;
    RectF const rect(10, 10, float(width), float(Metrics().height()));
    // Built from the float rectangle and not from the qreal width, so the expected image uses the
    // same rounded numbers as the call under test.
    QRectF const box(rect.X, rect.Y, rect.Width, rect.Height);
    struct Case {
        int trimming;
        bool shortened;
    } const cases[] = {{3, true}, {4, true}, {2, false}, {0, false}};
    for (Case const& c : cases) {
        image.fill(Qt::white);
        SDStringFormat format(eSDStringFormatFlags(0));
        format.SetTrimming(eSDStringTrimming(c.trimming));
        EXPECT_EQ(context->DrawString(atlText, 3, &font, rect, &format, &red), S_OK);
        QTextOption const& option = *format.GetRawSF();
        // The expected string comes from the trimmer itself, given the format's own trimming and
        // wrap mode. This test therefore checks that drawing uses the trimmer with these inputs;
        // the trimmer's own rules are tested separately.
        QString const shown = SDStringTrimmer::Shorten(
            text, QFontMetrics(*font.GetRawFont(), &image), box, format.GetTrimming(),
            option.wrapMode());
        // Ties the table to the trimmer's answer: 3 and 4 shorten, 2 and 0 leave the text whole.
        EXPECT_EQ(shown != text, c.shortened) << c.trimming;
        EXPECT_EQ(image, Expected(shown, box, option)) << c.trimming;
        // Qt cuts what it draws at the rectangle.
        EXPECT_TRUE(box.toAlignedRect().adjusted(-1, -1, 1, 1).contains(Ink())) << c.trimming;
    }

    // Without a width nothing is shortened.
    image.fill(Qt::white);
    SDStringFormat format(eSDStringFormatFlags(0));
    format.SetTrimming(SDStringTrimmingEllipsisCharacter);
    // The trimming asks for an ellipsis, but at zero width the full text must still reach Qt,
    // which then lays it out in the flat rectangle.
    RectF const flat(10, 10, 0, 40);
    EXPECT_EQ(context->DrawString(atlText, 0, &font, flat, &format, &red), S_OK);
    EXPECT_EQ(image, Expected(text, QRectF(10, 10, 0, 40), *format.GetRawSF()));
}

TEST_F(TextContextTest, DrawingRefusesMissingArgumentsAndUnsupportedFormsFail)
{
    SDSolidBrush const red(Color(0xFFFF0000u));
    RectF const rect(0, 0, 100, 50);
    // Every form is tried with one argument missing at a time, so each refusal can be traced to
    // that argument.
    EXPECT_EQ(context->DrawString(L"x", 1, nullptr, PointF(), &red), E_INVALIDARG);
    EXPECT_EQ(context->DrawString(L"x", 1, &font, PointF(), nullptr), E_INVALIDARG);
    EXPECT_EQ(context->DrawString(L"x", 1, &font, PointF(), nullptr, &red), E_INVALIDARG);
    EXPECT_EQ(context->DrawString(L"x", 1, nullptr, PointF(), &format, &red), E_INVALIDARG);
    EXPECT_EQ(context->DrawString(L"x", 1, &font, PointF(), &format, nullptr), E_INVALIDARG);
    EXPECT_EQ(context->DrawString(L"x", 1, &font, rect, nullptr, &red), E_INVALIDARG);
    EXPECT_EQ(context->DrawString(L"x", 1, nullptr, rect, &format, &red), E_INVALIDARG);
    EXPECT_EQ(context->DrawString(L"x", 1, &font, rect, &format, nullptr), E_INVALIDARG);

    // These calls have all their arguments and still return E_FAIL, which sets an unsupported form
    // apart from the E_INVALIDARG of a missing argument.
    EXPECT_EQ(context->DrawString(L"x", 1, &font, rect, &red, 0), E_FAIL);
    EXPECT_EQ(context->DrawString(L"x", 1, &font, rect, &format, &red, 0), E_FAIL);
    unsigned int const glyphs[] = {1, 2};
    PointF const positions[] = {PointF(1, 1), PointF(9, 1)};
    EXPECT_EQ(context->DrawGlyphs(glyphs, 2, positions, font, red, nullptr, false), E_FAIL);
    RectF box(1, 2, 3, 4);
    EXPECT_EQ(context->GetStringBoundingBox(L"x", &font, 0, 0, &box), E_FAIL);
    EXPECT_FLOAT_EQ(box.Width, 3.0f);
    // One image serves all the calls above, so a single look at the end shows that none of them
    // left a mark.
    EXPECT_TRUE(Ink().isEmpty());
}

TEST(TextNullObject, MeasuringDoesNothing)
{
    EnsureGuiApplication();
    boost::shared_ptr<SDGraphicsContext> nil = SDGraphicsContext::GetNullObject();
    SDFont font(L"Arial", 12, SDFontStyleRegular, SDUnitPoint);
    SDStringFormat format(SDSFTypeGenericDefault);
    // Keeps its starting values through the whole test: the null object reports success without
    // writing a result, so callers must not read one from it.
    RectF out(1, 2, 3, 4);
    EXPECT_EQ(nil->MeasureString(L"abc", 3, &font, PointF(), &out), S_OK);
    EXPECT_EQ(nil->MeasureString(L"abc", 3, &font, PointF(), &format, &out), S_OK);
    EXPECT_EQ(nil->MeasureString(L"abc", 3, &font, RectF(0, 0, 9, 9), &format, &out), S_OK);
    EXPECT_EQ(nil->MeasureCharacterRanges(L"abc", 3, nullptr, RectF(), &format, 0, nullptr),
              S_OK);
    EXPECT_FLOAT_EQ(out.X, 1.0f);
    EXPECT_FLOAT_EQ(out.Height, 4.0f);

    SDSolidBrush const red(Color(0xFFFF0000u));
    EXPECT_EQ(nil->DrawString(L"abc", 3, &font, PointF(), &red), S_OK);
    EXPECT_EQ(nil->DrawString(L"abc", 3, &font, PointF(), &format, &red), S_OK);
    // Font and brush are both null here and the call still succeeds, unlike on a real context,
    // which answers E_INVALIDARG.
    EXPECT_EQ(nil->DrawString(L"abc", 3, nullptr, RectF(0, 0, 9, 9), &format, nullptr), S_OK);
    // The unsupported forms fail on the null object too, as they do on a real context.
    EXPECT_EQ(nil->DrawString(L"abc", 3, &font, RectF(), &red, 0), E_FAIL);
    EXPECT_EQ(nil->GetStringBoundingBox(L"abc", &font, 0, 0, &out), E_FAIL);
}

// A page drawn onto a PDF, a printer or an image of another resolution must
// show its text as large, against the shapes beside it, as on the screen:
// the text's size in the context's units does not follow the device's
// resolution. Each row is one way of drawing, on images of 72, 150 and 300
// dots per inch, measured against an image at the screen's resolution.
TEST(TextOnDevices, TextKeepsItsSizeInTheContextsUnitsWhateverTheResolution)
{
    EnsureGuiApplication();
    SDFont const font(L"Arial", 20, SDFontStyleRegular, SDUnitPoint);
    SDSolidBrush const red(Color(0xFFFF0000u));
    SDStringFormat const near(eSDStringFormatFlags(0));
    CAtlString const text(L"Resolution keeps");
    struct Case
    {
        // Names the row in failure messages.
        char const* how;
        std::function<void(SDGraphicsContext&)> draw;
    };
    // The lambdas hold references to the text, font, brush and format above, which must therefore
    // be declared before this table and outlive it.
    Case const cases[] = {
        {"at a point", [&](SDGraphicsContext& gc) { gc.DrawString(text, -1, &font, PointF(10, 10), &red); }},
        {"at a point with a format",
         [&](SDGraphicsContext& gc) { gc.DrawString(text, -1, &font, PointF(10, 10), &near, &red); }},
        {"in a rectangle",
         [&](SDGraphicsContext& gc) { gc.DrawString(text, -1, &font, RectF(10, 10, 380, 80), &near, &red); }},
    };
    // The ink and the measured size of the text, drawn on an image of that
    // resolution (0: the screen's).
    auto drawOn = [&](Case const& c, int dpi, QRect& ink, RectF& measured) {
        QImage image(400, 100, QImage::Format_ARGB32);
        if (dpi) {
            // Qt stores the resolution in dots per metre and an inch is 0.0254 m, so 300 dots per
            // inch become 11811 after rounding. It is set before the painter opens, so the painter
            // and context see it from the start.
            image.setDotsPerMeterX(qRound(dpi / 0.0254));
            image.setDotsPerMeterY(qRound(dpi / 0.0254));
        }
        image.fill(Qt::white);
        boost::shared_ptr<QPainter> painter(new QPainter(&image));
        {
            // The inner block destroys the context before the painter is ended, so nothing still
            // uses the painter by then.
            SDGraphicsContext gc(painter);
            gc.MeasureString(text, -1, &font, PointF(0, 0), &measured);
            c.draw(gc);
        }
        // Painting is finished before the pixels are read.
        painter->end();
        // The union below only ever grows, so ink passed in by the caller must be cleared first.
        ink = QRect();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) | 0xFF000000u) != 0xFFFFFFFFu)
                    ink |= QRect(x, y, 1, 1);
    };
    for (Case const& c : cases) {
        QRect screenInk;
        RectF screenSize;
        drawOn(c, 0, screenInk, screenSize);
        // Guards the comparisons that follow: if nothing were drawn on any image, the empty bounds
        // would match each other.
        ASSERT_GT(screenInk.width(), 100) << c.how;
        ASSERT_GT(screenSize.Width, 100.0f) << c.how;
        for (int dpi : {72, 150, 300}) {
            SCOPED_TRACE(std::string(c.how) + " at " + std::to_string(dpi) + " dpi");
            QRect ink;
            RectF measured;
            drawOn(c, dpi, ink, measured);
            EXPECT_NEAR(ink.left(), screenInk.left(), 1);
            // Text following the device would miss this by far: 20 points are about 27 pixels at
            // 96 dots per inch but 83 at 300. The small tolerance is for rounding of glyph edges.
            EXPECT_NEAR(ink.width(), screenInk.width(), 2);
            EXPECT_NEAR(ink.height(), screenInk.height(), 2);
            EXPECT_NEAR(measured.Width, screenSize.Width, 1.0f);
            EXPECT_NEAR(measured.Height, screenSize.Height, 1.0f);
        }
    }
}
