// A gradient with translucent stops keeps its transparency in a PDF: it goes
// in as a picture with an alpha channel, while an opaque one stays a vector
// shading.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include <boost/shared_ptr.hpp>

#include "SDGraphicsContext.h"
#include "SDGraphicsPath.h"
#include "SDPathGradientBrush.h"
#include "TestApp.h"

namespace {

// The PDF of one disc filled with a radial gradient of the colours.
QByteArray DiscPdf(const Color (&colours)[2], bool asPath)
{
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&bytes);
        boost::shared_ptr<QPainter> painter(new QPainter(&writer));
        {
            SDGraphicsContext gc(painter);
            SDGraphicsPath disc;
            disc.AddEllipse(0.0f, 0.0f, 400.0f, 400.0f);
            SDPathGradientBrush fill(&disc);
            const float stops[] = {0.0f, 1.0f};
            fill.SetInterpolationColors(colours, stops, 2);
            fill.SetCenterPoint(PointF(200.0f, 200.0f));
            if (asPath)
                gc.FillPath(&fill, &disc);
            else
                gc.FillPie(&fill, RectF(0.0f, 0.0f, 400.0f, 400.0f), 180.0f, 180.0f);
        }
        painter->end();
    }
    return bytes.data();
}

TEST(TranslucentGradientPdf, TranslucentStopsGoInAsAPictureWithAlphaOpaqueOnesStayShadings)
{
    EnsureGuiApplication();
    const Color translucent[2] = {Color(0x40C0C0FF), Color(0x200000FF)};
    const Color opaque[2] = {Color(0xFFC0C0FF), Color(0xFF0000FF)};
    for (bool asPath : {false, true}) {
        const QByteArray seeThrough = DiscPdf(translucent, asPath);
        EXPECT_TRUE(seeThrough.contains("/Subtype /Image")) << asPath;
        EXPECT_TRUE(seeThrough.contains("/SMask")) << asPath;
        EXPECT_FALSE(seeThrough.contains("/ShadingType")) << asPath;
        const QByteArray solid = DiscPdf(opaque, asPath);
        EXPECT_TRUE(solid.contains("/ShadingType")) << asPath;
        EXPECT_FALSE(solid.contains("/Subtype /Image")) << asPath;
    }
}

} // namespace
