// The platform services lent to the libraries: named images, cursors and
// the answers that are fixed on this platform.
#include "AppTestEnvironment.h"
#include "IAnnotationResource.h"
#include "MainWindow.h"
#include "PlatformSpecificServicesForLibraries.h"
#include "SDGraphicsContext.h"
#include "SDImage.h"
#include "WhiteBoardView.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Names are case sensitive: "browserReload" finds a picture and "browserreload" does not, however
// often it is asked for. Both counts are exact, so a change in what the first call loads shows up
// here.
TEST(PlatformSpecificServices, NamedImagesAreCachedOnceAndUnknownNamesStayNull)
{
    CPlatformSpecificServicesForLibraries services;
    // A new object holds nothing yet: the pictures are loaded by the first lookup, not by the
    // constructor.
    EXPECT_EQ(0u, services.imageCacheCount());

    // The first call fills the cache, whatever it asks for.
    EXPECT_FALSE(services.GetImage(CAtlString(L"browserreload")));
    EXPECT_EQ(12u, services.imageCacheCount());
    const boost::shared_ptr<SDImage> reload = services.GetImage(CAtlString(L"browserReload"));
    // Without this stop two null results would compare equal below. That comparison is of
    // pointers, so it proves one shared image and not merely two that look alike.
    ASSERT_TRUE(reload);
    EXPECT_EQ(reload, services.GetImage(CAtlString(L"browserReload")));
    EXPECT_FALSE(services.GetImage(CAtlString(L"browserreload")));
    EXPECT_FALSE(services.GetImage(CAtlString(L"nothing")));
    // The four lookups since the count of 12 may add one entry between them and no more.
    EXPECT_EQ(13u, services.imageCacheCount());
}

TEST(PlatformSpecificServices, FixedAnswers)
{
    CPlatformSpecificServicesForLibraries services;
    // The 17 only has to survive: a call that fails must leave the caller's number alone.
    int number = 17;
    EXPECT_EQ(E_FAIL, services.GetPageNumFromHyperlink(CAtlString(L"page2.svg"), 0, number));
    EXPECT_EQ(17, number);
    // 9 differs from the 3 expected next, which shows that the getters do not report the cursor
    // last set.
    services.SetCursor(9);
    EXPECT_EQ(3, services.GetCursor());
    EXPECT_EQ(3, services.GetLastCursor());
    EXPECT_TRUE(services.GetTallixFlashBitmap());
    EXPECT_TRUE(services.GetFlashBitmap());
    // Both results are alive during the comparison, so different addresses mean that each call
    // makes its own picture, unlike the named images, which are shared.
    EXPECT_NE(services.GetFlashBitmap(), services.GetFlashBitmap());
    EXPECT_TRUE(services.GetNoFlashImage());
    EXPECT_TRUE(services.GetLearningObjectImage());
    for (const boost::shared_ptr<SDImage>& none :
         {services.GetNoPreviewAvailableImage(), services.GetConfirmImage(), services.GetCancelImage(),
          services.GetFlipImage(), services.GetScannerGraphic(CAtlString(L"a")),
          services.GetGraphGraphic(CAtlString(L"a")), services.GetTallixJuniorGraphic(CAtlString(L"a"))})
        EXPECT_FALSE(none);
}

TEST(PlatformSpecificServices, IconsDrawIntoTheRectangle)
{
    CPlatformSpecificServicesForLibraries services;
    // The lambdas hold services by reference, so it has to be declared before this table and
    // outlive it.
    const struct {
        const char* name;
        std::function<void(const boost::shared_ptr<SDGraphicsContext>&, RectF)> draw;
    } icons[] = {
        {"link", [&](const boost::shared_ptr<SDGraphicsContext>& gc, RectF r) { services.DrawLinkIcon(gc, r); }},
        {"page link", [&](const boost::shared_ptr<SDGraphicsContext>& gc, RectF r) { services.DrawPageLinkIcon(gc, r); }},
        {"file link", [&](const boost::shared_ptr<SDGraphicsContext>& gc, RectF r) { services.DrawFileLinkIcon(gc, r); }},
        {"sound", [&](const boost::shared_ptr<SDGraphicsContext>& gc, RectF r) { services.DrawSoundIcon(gc, r); }},
        {"lock", [&](const boost::shared_ptr<SDGraphicsContext>& gc, RectF r) { services.DrawLockIcon(gc, r); }},
        {"cloner", [&](const boost::shared_ptr<SDGraphicsContext>& gc, RectF r) { services.DrawClonerIcon(gc, r); }},
        {"activation", [&](const boost::shared_ptr<SDGraphicsContext>& gc, RectF r) { services.DrawActivationIcon(gc, r); }},
        {"information", [&](const boost::shared_ptr<SDGraphicsContext>& gc, RectF r) { services.DrawInformationIcon(gc, r); }},
    };
    // Covers pixels 20 to 37 both ways in a picture of 60 by 60, which leaves a margin on each
    // side where stray drawing can be counted.
    const QRect inside(20, 20, 18, 18);
    for (const auto& icon : icons) {
        SCOPED_TRACE(icon.name);
        QImage target(60, 60, QImage::Format_ARGB32);
        target.fill(Qt::white);
        {
            // The inner block destroys the context before the pixels are read and while target
            // still exists, for the context was given target's address.
            boost::shared_ptr<SDGraphicsContext> gc(new SDGraphicsContext(&target));
            icon.draw(gc, RectF(inside.x(), inside.y(), inside.width(), inside.height()));
        }
        int changedInside = 0;
        int changedOutside = 0;
        // Any pixel that is no longer pure white counts as drawn, so white parts of an icon go
        // unnoticed.
        for (int y = 0; y < target.height(); ++y)
            for (int x = 0; x < target.width(); ++x)
                if (target.pixel(x, y) != qRgb(255, 255, 255))
                    ++(inside.contains(x, y) ? changedInside : changedOutside);
        EXPECT_GT(changedInside, 0) << "the icon was drawn";
        EXPECT_EQ(changedOutside, 0) << "nothing beyond its rectangle";
    }
    // Nothing to draw without a context either.
    services.DrawSoundIcon(boost::shared_ptr<SDGraphicsContext>(), RectF(0, 0, 1, 1));
}

TEST(PlatformSpecificServices, CursorTable)
{
    CPlatformSpecificServicesForLibraries services;
    // A number without a cursor of its own must still give a usable one, and that includes the
    // negative -1.
    for (PFCURSOR arrow : {0, 18, 19, 22, -1})
        EXPECT_EQ(Qt::ArrowCursor, services.cursorFor(arrow).shape()) << arrow;
    EXPECT_EQ(Qt::ForbiddenCursor, services.cursorFor(3).shape());
    EXPECT_EQ(Qt::PointingHandCursor, services.cursorFor(4).shape());
    EXPECT_EQ(Qt::SizeFDiagCursor, services.cursorFor(15).shape());
    EXPECT_EQ(Qt::BlankCursor, services.cursorFor(17).shape());
}

TEST(PlatformSpecificServices, CursorsGoToTheMainWindowsViewAndNowhereWithoutAWindow)
{
    AppTestEnvironment::resetForNewWindow();
    CPlatformSpecificServicesForLibraries services;
    // With no window there is no view to change, yet the call must report success.
    EXPECT_EQ(S_OK, services.SetCursor(4));

    std::unique_ptr<CMainWindow> window(new CMainWindow(nullptr, AppTestEnvironment::quietStartArguments()));
    QWidget* view = window->getWhiteBoardView();
    ASSERT_NE(nullptr, view);
    // This object was made before the window and never handed it, so the services have to find the
    // window themselves at each call.
    services.SetCursor(15);
    EXPECT_EQ(Qt::SizeFDiagCursor, view->cursor().shape());
    services.SetCursor(17);
    EXPECT_EQ(Qt::BlankCursor, view->cursor().shape());
    // The view publishes its services to the object library as well.
    EXPECT_EQ(boost::static_pointer_cast<IAnnotationResource>(pPlatformSpecific_G), pAnnotationResource_G);
    // From here on view points to a destroyed widget and must not be used. The call that follows
    // must notice that the window has gone.
    window.reset();
    EXPECT_EQ(S_OK, services.SetCursor(4));
}

} // namespace

TEST(PlatformSpecificServices, JuniorSymbolsAreDistinctOpaqueShapes)
{
    // Junior answers save these pictures as files, so an empty one would
    // make every such answer fail.
    CPlatformSpecificServicesForLibraries services;
    // Keeps the earlier pictures so that each new one is compared with all of them: 0+1+2+3+4 = 10
    // comparisons for the five names.
    std::vector<QImage> pictures;
    for (const wchar_t* name : {L"circle", L"triangle", L"square", L"star", L"diamond"}) {
        boost::shared_ptr<SDImage> picture = services.GetTallixJuniorGraphic(CAtlString(name));
        ASSERT_TRUE(picture) << name;
        ASSERT_TRUE(picture->GetRawImage()) << name;
        const QImage image = picture->GetRawImage()->toImage();
        EXPECT_EQ(48, image.width());
        EXPECT_EQ(48, image.height());
        // A point just below the middle has to lie inside every shape, and the corner outside each
        // of them, so even the square needs a transparent margin.
        EXPECT_EQ(255, qAlpha(image.pixel(24, 26))) << name;
        EXPECT_EQ(0, qAlpha(image.pixel(0, 0))) << name;
        for (const QImage& other : pictures)
            EXPECT_NE(other, image) << name;
        pictures.push_back(image);
    }
    EXPECT_FALSE(services.GetTallixJuniorGraphic(CAtlString(L"hexagon")));
}
