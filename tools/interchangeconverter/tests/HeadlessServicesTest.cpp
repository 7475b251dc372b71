// The resource provider the converters install: cheap answers, one cached
// Flash placeholder, fresh blank bitmaps.
#include "CMockPlatformSpecificServicesForLibraries.h"

#include "SDImage.h"

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Checks the resource provider's answers when its folder holds a Flash placeholder, holds none, or
// is not named at all. Tests that handle pictures first make sure a QGuiApplication exists; it is
// created once and left alive for the tests that follow. Comparing shared pointers tells a cached
// bitmap, which gives the same pointer again, from a fresh one.
void EnsureGuiApplication()
{
    // QGuiApplication keeps referring to argc and argv for as long as it lives, so they are static
    // and outlast this call.
    static int argc = 1;
    static char name[] = "interchangeconverter_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QGuiApplication(argc, argv);
}

} // namespace

TEST(HeadlessServices, FlashPlaceholderIsLoadedOnceFromTheResourceFolder)
{
    EnsureGuiApplication();
    QTemporaryDir dir;
    // An odd size, unlike the 100 by 100 and 1 by 1 blanks, proves that the picture came from the
    // file.
    QImage picture(7, 5, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(dir.filePath("flash.PNG"), "PNG"));
    CMockPlatformSpecificServicesForLibraries services(dir.path());
    const boost::shared_ptr<SDImage> first = services.GetFlashBitmap();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetWidth(), 7u);
    EXPECT_EQ(first->GetHeight(), 5u);
    EXPECT_EQ(services.GetFlashBitmap(), first);
    // The interface's own answer for the other Flash placeholder.
    EXPECT_EQ(services.GetTallixFlashBitmap(), first);
}

TEST(HeadlessServices, MissingPlaceholderGivesABlankBitmap)
{
    EnsureGuiApplication();
    QTemporaryDir dir;
    // Two ways for the placeholder to be missing: a real folder without the file, and no folder
    // given.
    for (const QString& folder : {dir.path(), QString()}) {
        CMockPlatformSpecificServicesForLibraries services(folder);
        const boost::shared_ptr<SDImage> bitmap = services.GetFlashBitmap();
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(bitmap->GetWidth(), 100u);
        EXPECT_EQ(bitmap->GetHeight(), 100u);
    }
}

TEST(HeadlessServices, PictureRequestsGiveFreshTinyBitmapsOrNothing)
{
    EnsureGuiApplication();
    CMockPlatformSpecificServicesForLibraries services(QString{});
    typedef std::function<boost::shared_ptr<SDImage>()> Getter;
    // Each getter is wrapped so that one loop can call it twice and compare the results.
    const std::pair<const char*, Getter> tiny[] = {
        {"no preview", [&] { return services.GetNoPreviewAvailableImage(); }},
        {"learning object", [&] { return services.GetLearningObjectImage(); }},
        {"scanner", [&] { return services.GetScannerGraphic(CAtlString(L"x")); }},
        {"confirm", [&] { return services.GetConfirmImage(); }},
        {"cancel", [&] { return services.GetCancelImage(); }},
        {"flip", [&] { return services.GetFlipImage(); }},
        {"graph", [&] { return services.GetGraphGraphic(CAtlString(L"x")); }},
        {"junior", [&] { return services.GetTallixJuniorGraphic(CAtlString(L"x")); }},
    };
    for (const auto& row : tiny) {
        SCOPED_TRACE(row.first);
        const boost::shared_ptr<SDImage> a = row.second();
        const boost::shared_ptr<SDImage> b = row.second();
        ASSERT_TRUE(a && b);
        EXPECT_NE(a, b);
        EXPECT_EQ(a->GetWidth(), 1u);
        EXPECT_EQ(a->GetHeight(), 1u);
    }
    // These two give no bitmap at all, so callers must be ready for a null pointer.
    EXPECT_FALSE(services.GetImage(CAtlString(L"browserBack")));
    EXPECT_FALSE(services.GetNoFlashImage());
}

TEST(HeadlessServices, PageLinksNeverResolve)
{
    CMockPlatformSpecificServicesForLibraries services(QString{});
    int page = 42;
    // S_FALSE passes a SUCCEEDED test, so a caller has to compare the result itself. The 42 shows
    // that the page number is left untouched.
    EXPECT_EQ(services.GetPageNumFromHyperlink(CAtlString(L"#page3"), 1, page), S_FALSE);
    EXPECT_EQ(page, 42);
}
