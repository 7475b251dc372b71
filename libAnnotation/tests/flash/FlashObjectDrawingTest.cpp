#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <QFile>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

#include "AnnotationTestSupport.h"
#include "FlashObjectTestSupport.h"
#include "GeometryTestSupport.h"
#include "IAnnotationResource.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"
#include "utf8utils.h"

using namespace flashobject;

namespace {


// Hands out a red placeholder picture for movies.
class CPlaceholderResource : public CRecordingResource
{
public:
    boost::shared_ptr<SDImage> GetFlashBitmap() override { return SolidBitmap(Qt::red); }
    static boost::shared_ptr<SDBitmap> SolidBitmap(Qt::GlobalColor colour)
    {
        QPixmap pixmap(20, 20);
        pixmap.fill(colour);
        return boost::shared_ptr<SDBitmap>(new SDBitmap(pixmap));
    }
};

class FlashObjectDrawingTest : public ::testing::Test
{
protected:
    FlashObjectDrawingTest() : log(std::make_shared<std::vector<std::string>>())
    {
        EnsureGuiApplication();
        flash.Attach(new CTestedFlash(log));
        flash->CreateFlashPlugin();
        flash->put_RawPosition(100, 100, 300, 250, true);
        container().calls.clear();
    }

    CLoggingContainer& container() { return *flash->container; }
    int Count(const std::string& call)
    {
        return int(std::count(container().calls.begin(), container().calls.end(), call));
    }

    // Paints into a fresh transparent 1200 x 600 picture and returns it.
    template <class Paint>
    QImage Painted(Paint paint)
    {
        boost::shared_ptr<SDBitmap> canvas(new SDBitmap(1200, 600));
        {
            boost::shared_ptr<SDGraphicsContext> gc = SDGraphicsContext::FromImage(canvas);
            paint(gc);
        }
        return canvas->GetRawImage()->toImage();
    }

    std::shared_ptr<std::vector<std::string>> log;
    CComPtr<CTestedFlash> flash;
};

TEST_F(FlashObjectDrawingTest, TheTitleBarSitsAboveTheMovieAndStopsAtThePageTop)
{
    struct {
        RectF bounds;
        float zoom;
        RectF bar;
        float alternativeTop;
    } cases[] = {
        {RectF(100, 100, 200, 150), 1.0f, RectF(94.5f, 72.0f, 210.0f, 24.0f), 254.0f},
        {RectF(100, 100, 200, 150), 2.0f, RectF(94.75f, 83.5f, 210.0f, 12.0f), 249.5f},
        // The bar would start above the page: it starts at 0.
        {RectF(100, 10, 200, 150), 1.0f, RectF(94.5f, 0.0f, 210.0f, 24.0f), 164.0f},
    };
    for (const auto& c : cases) {
        flash->put_RawPosition(c.bounds);
        const RectF bar = flash->CalculateMoveRect(c.zoom);
        EXPECT_FLOAT_EQ(c.bar.X, bar.X);
        EXPECT_FLOAT_EQ(c.bar.Y, bar.Y);
        EXPECT_FLOAT_EQ(c.bar.Width, bar.Width);
        EXPECT_FLOAT_EQ(c.bar.Height, bar.Height);
        EXPECT_FLOAT_EQ(c.alternativeTop, flash->CalculateAltMoveRect(c.zoom).Y);
    }
}

TEST_F(FlashObjectDrawingTest, ABarBeyondTheRightOfThePageIsOutOfScope)
{
    struct {
        RectF bar;
        bool out;
    } cases[] = {
        {RectF(94.5f, 72, 210, 24), false},
        // Its left corner is still on the page.
        {RectF(700, 72, 210, 24), false},
        {RectF(-50, 72, 210, 24), false},
        {RectF(850, 72, 210, 24), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.out, flash->IsTitlebarOutOfPageScope(c.bar)) << c.bar.X;
}

TEST_F(FlashObjectDrawingTest, DrawingClampsTheSizeAndResizesThePlayerOnlyWhenTheScaleChanges)
{
    flash->put_RawPosition(RectF(10, 10, 0, 3000));
    container().calls.clear();
    Painted([&](const SDGraphicsContextPtr& gc) {
        flash->DrawAnnotation(gc, RectF(0, 0, 1200, 3000), false, 1.0f);
        flash->DrawAnnotation(gc, RectF(0, 0, 1200, 3000), false, 2.0f);
        flash->DrawAnnotation(gc, RectF(0, 0, 1200, 3000), false, 2.0f);
        flash->DrawAnnotation(gc, RectF(0, 0, 1200, 3000), false, -1.0f);
    });
    // Only the change of scale resizes the player to the drawn size (the
    // redraw-area test resizes it to the clamped selection size).
    EXPECT_EQ(4, Count("draw 10,10,1,2400 255"));
    EXPECT_EQ(1, Count("resize 2x4800"));
    RectF kept;
    flash->get_RawPosition(&kept);
    EXPECT_FLOAT_EQ(2400.0f, kept.Height);
    EXPECT_FLOAT_EQ(1.0f, kept.Width);
    EXPECT_FLOAT_EQ(2.0f, flash->GetDrawingScale());

    // A movie that does not scale is resized on every drawing.
    container().calls.clear();
    container().noScale = true;
    Painted([&](const SDGraphicsContextPtr& gc) { flash->DrawAnnotation(gc, RectF(0, 0, 1200, 3000), false, 2.0f); });
    EXPECT_EQ(1, Count("resize 2x4800"));
    EXPECT_EQ(1, Count("draw 10,10,1,2400 255"));
}

TEST_F(FlashObjectDrawingTest, AnObjectOutsideTheClipIsNotDrawn)
{
    Painted([&](const SDGraphicsContextPtr& gc) { flash->DrawAnnotation(gc, RectF(600, 400, 50, 50), false, 1.0f); });
    EXPECT_EQ(0, Count("draw 100,100,200,150 255"));
    Painted([&](const SDGraphicsContextPtr& gc) { flash->DrawAnnotation(gc, RectF(250, 200, 50, 50), false, 1.0f); });
    EXPECT_EQ(1, Count("draw 100,100,200,150 255"));
}

TEST_F(FlashObjectDrawingTest, TheTitleBarIsPaintedOnlyForAnUnlockedObjectWhoseMovieShowsIt)
{
    // A point inside the bar above the movie, and one beside the movie.
    const int barX = 200, barY = 85;
    struct {
        LONG lockFlags;
        bool cloner;
        bool titleBar;
        bool painted;
    } cases[] = {
        {0, false, true, true},
        {2, false, true, false},
        {2, true, true, true},
        {4, false, true, true},
        {0, false, false, false},
    };
    for (const auto& c : cases) {
        flash->SetLockFlags(c.lockFlags, c.cloner);
        flash->SetTitleBar(flash->GetEnhancedFlashID(), c.titleBar);
        const QImage picture = Painted([&](const SDGraphicsContextPtr& gc) {
            flash->DrawAnnotationSelectionStuff(gc, 1.0f, HITTEST_CONTEXT_BUTTON | HITTEST_RESIZE, true,
                                                Color(0xFF000000));
        });
        const QColor colour = picture.pixelColor(barX, barY);
        if (c.painted) {
            // The active gradient: opaque and blue.
            EXPECT_EQ(255, colour.alpha()) << c.lockFlags;
            EXPECT_GT(colour.blue(), colour.red()) << c.lockFlags;
        } else {
            EXPECT_EQ(0, colour.alpha()) << c.lockFlags << " " << c.titleBar;
        }
    }
}

TEST_F(FlashObjectDrawingTest, ABarBeyondThePageIsAlsoDrawnBelowTheMovie)
{
    flash->put_RawPosition(RectF(850, 100, 200, 150));
    const QImage picture = Painted([&](const SDGraphicsContextPtr& gc) {
        flash->DrawAnnotationSelectionStuff(gc, 1.0f, HITTEST_CONTEXT_BUTTON, false, Color(0xFF000000));
    });
    const float below = flash->CalculateAltMoveRect(1.0f).Y;
    EXPECT_EQ(255, picture.pixelColor(950, 85).alpha());
    EXPECT_EQ(255, picture.pixelColor(950, int(below) + 10).alpha());
}

TEST_F(FlashObjectDrawingTest, TheBodyAndBarAnswerHitTests)
{
    const unsigned long long bar = HITTEST_CONTEXT_BUTTON | HITTEST_BODY;
    struct {
        PointF point;
        unsigned long long mask;
        unsigned long long expected;
    } cases[] = {
        {PointF(200, 85), bar, HITTEST_BODY},
        {PointF(200, 85), HITTEST_LINK, HITTEST_NOTHING},
        {PointF(200, 200), HITTEST_LINK, HITTEST_BODY},
        {PointF(200, 200), 0x400 | HITTEST_LINK, 0x400},
        {PointF(200, 200), HITTEST_BODY, HITTEST_NOTHING},
        {PointF(350, 200), HITTEST_LINK, HITTEST_NOTHING},
        // Right and bottom edges are outside.
        {PointF(300, 200), HITTEST_LINK, HITTEST_NOTHING},
        {PointF(100, 100), HITTEST_LINK, HITTEST_BODY},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, flash->HitTestBody(c.point, 1.0f, c.mask).Bits())
            << c.point.X << "," << c.point.Y << " mask " << c.mask;

    // A see-through pixel of a click-through movie lets the click pass.
    flash->SetTransparency(true, true);
    container().transparentPixels = true;
    EXPECT_EQ(HITTEST_NOTHING, flash->HitTestBody(PointF(200, 200), 1.0f, HITTEST_LINK).Bits());
    flash->SetTransparency(true, false);
    EXPECT_EQ(HITTEST_BODY, flash->HitTestBody(PointF(200, 200), 1.0f, HITTEST_LINK).Bits());
}

TEST_F(FlashObjectDrawingTest, ABarBeyondThePageIsHitOnlyBelowTheMovie)
{
    flash->put_RawPosition(RectF(850, 100, 200, 150));
    const unsigned long long bar = HITTEST_CONTEXT_BUTTON | HITTEST_BODY;
    const float below = flash->CalculateAltMoveRect(1.0f).Y;
    EXPECT_EQ(HITTEST_NOTHING, flash->HitTestBody(PointF(950, 85), 1.0f, bar).Bits());
    EXPECT_EQ(HITTEST_BODY, flash->HitTestBody(PointF(950, below + 5), 1.0f, bar).Bits());
}

TEST_F(FlashObjectDrawingTest, WhileSelectedTheBodyMovesUpByTheBarHeight)
{
    flash->SetSelectionAnnounced(true, 24.0f);
    EXPECT_EQ(HITTEST_BODY, flash->HitTestBody(PointF(200, 80), 1.0f, HITTEST_LINK).Bits());
    EXPECT_EQ(HITTEST_NOTHING, flash->HitTestBody(PointF(200, 240), 1.0f, HITTEST_LINK).Bits());
}

TEST_F(FlashObjectDrawingTest, TheContextButtonIsHitAboveItsPlaceByTheBarOffset)
{
    ASSERT_TRUE(flash->IsBigEnoughForRecognition(1.0f));
    const PointF place = flash->GetContextButtonLocation(1.0f);
    const float half = (flash->IsBigEnoughForClickFunnel(1.0f) ? 32.0f : 16.0f) / 2.0f;
    // Just inside the top of the shifted square; outside the unshifted one.
    const PointF nearTop(place.X, place.Y - 5.0f - half + 0.5f);
    EXPECT_EQ(HITTEST_CONTEXT_BUTTON, flash->HitTestContextButton(nearTop, 1.0f).Bits());
    flash->SetLockFlags(2, false);
    EXPECT_EQ(HITTEST_NOTHING, flash->HitTestContextButton(nearTop, 1.0f).Bits());
    EXPECT_EQ(HITTEST_CONTEXT_BUTTON, flash->HitTestContextButton(place, 1.0f).Bits());
    // A movie that hides its title bar has no offset either.
    flash->SetLockFlags(0, false);
    flash->SetTitleBar(flash->GetEnhancedFlashID(), false);
    EXPECT_EQ(HITTEST_NOTHING, flash->HitTestContextButton(nearTop, 1.0f).Bits());
}

TEST_F(FlashObjectDrawingTest, TheResizeHandleIsHitOnlyWithTheBorderShownAndAskedFor)
{
    PointF handle, rotation;
    RectF selection;
    flash->MakeResizeHandles(1.0f, handle, selection, rotation);
    EXPECT_EQ(HITTEST_RESIZE, flash->HitTestResizeHandles(handle, 1.0f, HITTEST_RESIZE).Bits());
    EXPECT_EQ(HITTEST_NOTHING, flash->HitTestResizeHandles(handle, 1.0f, HITTEST_BODY).Bits());
    EXPECT_EQ(HITTEST_NOTHING,
              flash->HitTestResizeHandles(PointF(handle.X + 40, handle.Y), 1.0f, HITTEST_RESIZE).Bits());
    flash->SetShowBorder(flash->GetEnhancedFlashID(), false);
    EXPECT_EQ(HITTEST_NOTHING, flash->HitTestResizeHandles(handle, 1.0f, HITTEST_RESIZE).Bits());
}

TEST_F(FlashObjectDrawingTest, MovingRepaintsThePlayerOnlyWhenThePositionChanges)
{
    CRedrawLog redraws;
    flash->RegisterAppRequest(&redraws);
    flash->SetDrawingScale(2.0f);
    flash->put_RawPosition(100, 100, 300, 250, true);
    EXPECT_TRUE(container().calls.empty());
    EXPECT_TRUE(redraws.ids.empty());
    flash->put_RawPosition(RectF(100, 100, 100, 50));
    EXPECT_EQ(std::vector<std::string>({"invalidate 0,0,200,100"}), container().calls);
    EXPECT_EQ(1u, redraws.ids.size());
    flash->RegisterAppRequest(nullptr);
}

TEST_F(FlashObjectDrawingTest, PaintedAreasAreCollectedUntilTheNextDrawing)
{
    CRedrawLog redraws;
    flash->RegisterAppRequest(&redraws);
    Painted([&](const SDGraphicsContextPtr& gc) { flash->DrawAnnotation(gc, RectF(0, 0, 1200, 600), false, 1.0f); });
    const tagRECT first = {10, 10, 20, 20};
    const tagRECT second = {30, 5, 40, 15};
    flash->AdviseInvalidateRect(&first, false);
    flash->AdviseInvalidateRect(&second, false);
    const RectF joined = flash->GetPendingRepaint();
    EXPECT_FLOAT_EQ(0.0f, joined.X);
    EXPECT_FLOAT_EQ(0.0f, joined.Y);
    EXPECT_FLOAT_EQ(40.0f, joined.Width);
    EXPECT_FLOAT_EQ(20.0f, joined.Height);
    flash->AdviseInvalidateRect(nullptr, false);
    EXPECT_FLOAT_EQ(200.0f, flash->GetPendingRepaint().Width);
    EXPECT_EQ(3u, redraws.ids.size());
    flash->RegisterAppRequest(nullptr);
}

TEST_F(FlashObjectDrawingTest, AVideosFirstGalleryThumbnailIsThePlaceholder)
{
    boost::shared_ptr<IAnnotationResource> saved = pAnnotationResource_G;
    pAnnotationResource_G.reset(new CPlaceholderResource());
    CComPtr<CTestedFlash> video;
    video.Attach(new CTestedFlash(log, ANNOTATION_VIDEO));
    video->CreateFlashPlugin();
    video->put_RawPosition(100, 100, 300, 250, true);
    video->container->snapshot = CPlaceholderResource::SolidBitmap(Qt::green);

    EXPECT_EQ(E_INVALIDARG, video->DrawGalleryThumbnail(SDGraphicsContextPtr()));
    const QColor first = Painted([&](const SDGraphicsContextPtr& gc) { video->DrawGalleryThumbnail(gc); })
                             .pixelColor(200, 170);
    const QColor second = Painted([&](const SDGraphicsContextPtr& gc) { video->DrawGalleryThumbnail(gc); })
                              .pixelColor(200, 170);
    EXPECT_EQ(QColor(Qt::red), first);
    EXPECT_EQ(QColor(Qt::green), second);

    // A movie shows its own picture from the start, the placeholder without one.
    EXPECT_EQ(QColor(Qt::red),
              Painted([&](const SDGraphicsContextPtr& gc) { flash->DrawGalleryThumbnail(gc); }).pixelColor(200, 170));
    EXPECT_TRUE(flash->GetThumbnail() != nullptr);
    pAnnotationResource_G = saved;
}

TEST_F(FlashObjectDrawingTest, ACaptureAtTheMoviesOriginIsAPictureOfTheAreasSize)
{
    COrvelFilePath file;
    EXPECT_EQ(E_FAIL, flash->GetFlashScreenSnapper(RectF(0, 0, 50, 40), file, 1.0f));

    QPixmap movie(200, 150);
    movie.fill(Qt::blue);
    container().snapshot.reset(new SDBitmap(movie));
    flash->SetMovieSize(200, 150);
    ASSERT_EQ(S_OK, flash->GetFlashScreenSnapper(RectF(0, 0, 50, 40), file, 1.0f));
    const QString path = QString::fromStdWString(std::wstring(file.GetFilePathString().GetString()));
    EXPECT_TRUE(path.endsWith(".png"));
    const QImage picture(path);
    EXPECT_EQ(QSize(50, 40), picture.size());
    EXPECT_EQ(QColor(Qt::blue), picture.pixelColor(25, 20));
    QFile::remove(path);
}

} // namespace
