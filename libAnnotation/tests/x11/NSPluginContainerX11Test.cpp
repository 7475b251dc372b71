// Needs a real X display (run under xvfb-run): the plug-in container draws
// its movie with the movie's own background as the see-through colour.
#include "NSPluginContainer.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QX11Info>
#include <boost/make_shared.hpp>
#include <memory>

#include "EnhancedFlashTestSupport.h"
#include "FlashMovieTestSupport.h"
#include "NSPluginHostTestSupport.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"

namespace {

class NSPluginContainerX11Test : public ::testing::Test
{
protected:
    // The suite needs the application object before any test asks QX11Info for the platform, so it
    // is created once ahead of the first SetUp.
    static void SetUpTestSuite() { EnsureApplication(); }
    void SetUp() override
    {
        ASSERT_TRUE(QX11Info::isPlatformX11());
        // The plug-in host is reset before the fake player is installed and again in TearDown, so
        // that one test's host state does not reach the next.
        ResetPluginHost();
        bridgefake::FakeBridge().RegisterAll();
        home.Install("player");
    }
    void TearDown() override { ResetPluginHost(); }

    ScopedFakeFlashHome home;
    QTemporaryDir movies;
    CTestFlashObject flash;
};

TEST_F(NSPluginContainerX11Test, ARedBackgroundIsWhatATransparentMovieLeavesOut)
{
    // The stand-in paints a red square at the top left of its picture.
    COrvelFilePath movie(CAtlString(flashtest::WriteSwf(movies.filePath("red.swf"), 120, 80, 0xFF0000)));
    // The container holds a pointer to this object. The test flips the flag again further down
    // without rebuilding the container, so the answer has to follow the flag's current value.
    flash.transparent = true;
    CNSPluginHostFlashContainer container(&flash);
    CSize stage(0, 0);
    ASSERT_TRUE(container.HookupFlashControl(movie, stage, nullptr, RectF(0, 0, 120, 80)));
    ASSERT_TRUE(container.ResizeInternalFlashControlToScreenPixels(CSize(120, 80)));

    boost::shared_ptr<SDBitmap> target = boost::make_shared<SDBitmap>(120, 80);
    {
        // The inner block lets go of the graphics context before the bitmap is read back.
        boost::shared_ptr<SDGraphicsContext> gc = boost::make_shared<SDGraphicsContext>(target);
        container.DrawBitmapIntoGraphics(gc, RectF(0, 0, 120, 80), RectF(), 255, false);
    }
    const QImage drawn = target->GetRawImage()->toImage().convertToFormat(QImage::Format_ARGB32);
    // Pixel (3,3) lies in the red square, which equals the 0xFF0000 background given to WriteSwf,
    // so it stays clear. Pixel (60,40) has another colour and is copied.
    EXPECT_EQ(0, qAlpha(drawn.pixel(3, 3)));
    EXPECT_EQ(qRgb(0x33, 0x66, 0x99), drawn.pixel(60, 40));
    EXPECT_TRUE(container.IsPixelTransparent(PointF(3, 3)));
    EXPECT_FALSE(container.IsPixelTransparent(PointF(60, 40)));

    flash.transparent = false;
    EXPECT_FALSE(container.IsPixelTransparent(PointF(3, 3))) << "an opaque movie is hit everywhere";
    // The snapshot has no colour left out, so the red corner comes back as plain red.
    const QImage snapshot =
        container.GetFlashSnapshotAsSDBitmapPtr(true)->GetRawImage()->toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qRgb(0xFF, 0, 0), snapshot.pixel(3, 3));
}

} // namespace
