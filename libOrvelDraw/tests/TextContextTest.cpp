#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "SDFont.h"
#include "SDGraphicsContext.h"
#include "SDRegion.h"
#include "SDStringFormat.h"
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
        EnsureGuiApplication();
        image.fill(Qt::white);
        painter.reset(new QPainter(&image));
        context.reset(new SDGraphicsContext(painter));
    }

    QFontMetricsF Metrics() const { return QFontMetricsF(*font.GetRawFont(), &image); }

    QImage image;
    boost::shared_ptr<QPainter> painter;
    boost::shared_ptr<SDGraphicsContext> context;
    SDFont font;
    SDStringFormat format;
};

} // namespace

TEST_F(TextContextTest, MeasureAtAPointReportsThePointAndTheTextSize)
{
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
    context->MeasureString(L"Hello\nworld", -1, &font, PointF(0, 0), &twoLines);
    EXPECT_NEAR(twoLines.Height, 2 * out.Height, 2.0);
    EXPECT_LT(twoLines.Width, out.Width);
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
    EXPECT_LE(wrapped.Width, image.width());
    EXPECT_GT(wrapped.Height, 2 * Metrics().height());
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
    RectF out(1, 2, 3, 4);
    RectF const rect(0, 0, 100, 100);
    EXPECT_EQ(context->MeasureString(L"x", 1, nullptr, PointF(), &out), E_INVALIDARG);
    EXPECT_EQ(context->MeasureString(L"x", 1, nullptr, PointF(), &format, &out), E_INVALIDARG);
    EXPECT_EQ(context->MeasureString(L"x", 1, &font, PointF(), nullptr, &out), E_INVALIDARG);
    EXPECT_EQ(context->MeasureString(L"x", 1, nullptr, rect, &format, &out), E_INVALIDARG);
    EXPECT_EQ(context->MeasureString(L"x", 1, &font, rect, nullptr, &out), E_INVALIDARG);
    EXPECT_FLOAT_EQ(out.Width, 3.0f);

    SDRegion regions[2];
    EXPECT_EQ(context->MeasureCharacterRanges(L"x", 1, nullptr, rect, &format, 2, regions),
              E_INVALIDARG);
    EXPECT_EQ(context->MeasureCharacterRanges(L"x", 1, &font, rect, &format, 2, regions), S_OK);
}

TEST(TextNullObject, MeasuringDoesNothing)
{
    EnsureGuiApplication();
    boost::shared_ptr<SDGraphicsContext> nil = SDGraphicsContext::GetNullObject();
    SDFont font(L"Arial", 12, SDFontStyleRegular, SDUnitPoint);
    SDStringFormat format(SDSFTypeGenericDefault);
    RectF out(1, 2, 3, 4);
    EXPECT_EQ(nil->MeasureString(L"abc", 3, &font, PointF(), &out), S_OK);
    EXPECT_EQ(nil->MeasureString(L"abc", 3, &font, PointF(), &format, &out), S_OK);
    EXPECT_EQ(nil->MeasureString(L"abc", 3, &font, RectF(0, 0, 9, 9), &format, &out), S_OK);
    EXPECT_EQ(nil->MeasureCharacterRanges(L"abc", 3, nullptr, RectF(), &format, 0, nullptr),
              S_OK);
    EXPECT_FLOAT_EQ(out.X, 1.0f);
    EXPECT_FLOAT_EQ(out.Height, 4.0f);
}
