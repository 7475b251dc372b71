// The screen grab's steps that need no X server: the union of displays,
// the cut of the region, and the conversion of hand-made X images.
#include "ScreenGrab.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QScreen>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

using screengrab::ClampRegion;
using screengrab::ConvertXImage;
using screengrab::UniteDisplayRects;

// An X image over our own pixel buffer, with Xlib's pixel functions set
// up; never passed to XDestroyImage, which would free the buffer.
struct HandMadeXImage
{
    // The layout fields and masks must be set before XInitImage, which checks them and installs
    // the pixel functions that suit them; it returns 0 when they do not fit together.
    HandMadeXImage(int width, int height, int bitsPerPixel)
    {
        // Zeroes the fields that are not set below, such as the x offset.
        std::memset(&image, 0, sizeof image);
        image.width = width;
        image.height = height;
        image.format = ZPixmap;
        image.byte_order = LSBFirst;
        image.bitmap_unit = 32;
        image.bitmap_bit_order = LSBFirst;
        image.bitmap_pad = 32;
        // A 32-bit pixel carries 24 bits of colour; for the other sizes depth and pixel size are
        // equal.
        image.depth = bitsPerPixel == 32 ? 24 : bitsPerPixel;
        image.bits_per_pixel = bitsPerPixel;
        // Rows padded beyond their pixels, so a reader that ignores the
        // row stride shows.
        image.bytes_per_line = (width * bitsPerPixel / 8 + 3) / 4 * 4 + 8;
        if (bitsPerPixel == 16)
        {
            image.red_mask = 0xf800;
            image.green_mask = 0x07e0;
            image.blue_mask = 0x001f;
        }
        else
        {
            image.red_mask = 0xff0000;
            image.green_mask = 0x00ff00;
            image.blue_mask = 0x0000ff;
        }
        // The filler is not zero, so padding read as pixels gives wrong colours instead of black.
        // For 3 by 2 pixels at 16 bits a row has 6 bytes of pixels, rounded up to 8 and padded to
        // 16, and the buffer holds 32.
        buffer.assign(size_t(image.bytes_per_line) * size_t(height), char(0x5a));
        image.data = buffer.data();
        EXPECT_NE(XInitImage(&image), 0);
    }
    void Put(int x, int y, unsigned long pixel) { XPutPixel(&image, x, y, pixel); }

    // image.data points into buffer, so buffer must not be resized, and a copy of this struct
    // would still write into the pixels of the first.
    XImage image;
    std::vector<char> buffer;
};

TEST(ScreenGrabUnion, DisplaysAreUnitedAsTheirBoundingBoxOrSideBySideWhenAtOneCorner)
{
    struct Case
    {
        const char* what;
        QVector<QRect> displays;
        QRect expected;
    };
    // The display above and left runs from (-1024, -768) to the far corner of the first, so the
    // width is 1024 + 800 and the height 768 + 600. In the row of three, the third screen goes
    // right of where the second was put (100), not of where it was reported (0), which makes 300
    // wide and not 200.
    const Case cases[] = {
        {"one display is its own rectangle", {QRect(0, 0, 1280, 1024)}, QRect(0, 0, 1280, 1024)},
        {"a display right of another", {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)},
         QRect(0, 0, 3200, 1080)},
        {"a display above and left", {QRect(0, 0, 800, 600), QRect(-1024, -768, 1024, 768)},
         QRect(-1024, -768, 1824, 1368)},
        {"separate screens each at 0, 0 stand side by side",
         {QRect(0, 0, 1280, 1024), QRect(0, 0, 800, 600)}, QRect(0, 0, 2080, 1024)},
        {"three screens at 0, 0 in a row",
         {QRect(0, 0, 100, 50), QRect(0, 0, 100, 50), QRect(0, 0, 100, 50)},
         QRect(0, 0, 300, 50)},
        {"no displays", {}, QRect()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UniteDisplayRects(c.displays), c.expected) << c.what;
}

TEST(ScreenGrabRegion, DefaultsTakeTheAreaAndTheRegionIsCutToIt)
{
    // The area does not start at x = 0, so a mix-up of desktop coordinates and coordinates within
    // the display shows. Its right edge is 1920 + 1280 = 3200.
    const QRect second(1920, 0, 1280, 1024);
    struct Case
    {
        const char* what;
        int x, y, width, height;
        QRect expected;
    };
    // A left edge before the area moves to 1920 but the width stays 100; it is not reduced by the
    // part that lay outside. A corner past the area stops at the far edge, (3200, 1024), with size
    // 0. The default width is the full 1280, of which 3200 - 3100 = 100 remain from x = 3100.
    const Case cases[] = {
        {"all defaults give the whole display", -2, -2, -2, -2, second},
        {"a width past the right edge is cut there", 3000, 10, 500, 100, QRect(3000, 10, 200, 100)},
        {"a height past the bottom edge is cut there", 2000, 1000, 10, 100, QRect(2000, 1000, 10, 24)},
        {"a left edge before the display starts at its edge", 0, 0, 100, 100, QRect(1920, 0, 100, 100)},
        {"a corner beyond the display reads nothing", 5000, 5000, 10, 10, QRect(3200, 1024, 0, 0)},
        {"a negative size reads nothing", 2000, 10, -5, -1, QRect(2000, 10, 0, 0)},
        {"default width from a given left edge runs past and is cut", 3100, -2, -2, 1,
         QRect(3100, 0, 100, 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampRegion(second, c.x, c.y, c.width, c.height), c.expected) << c.what;
}

TEST(ScreenGrabConversion, SixteenBitPixelsSpreadIntoOpaqueRgb)
{
    HandMadeXImage x(3, 2, 16);
    x.Put(0, 0, 0xffff);
    x.Put(1, 0, 0xf800);
    x.Put(2, 0, 0x07e0);
    x.Put(0, 1, 0x001f);
    x.Put(1, 1, 0x0000);
    // Red and blue are 16 of 31 and green is 32 of 63; shifted left by 3 and by 2 they all become
    // 128.
    x.Put(2, 1, 0x8410); // the top bit of each component
    QImage picture;
    Convert16bppTo32bpp(&x.image, picture);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(3, 2));
    EXPECT_EQ(picture.format(), QImage::Format_RGB32);
    // Full components give 31 * 8 = 248 and 63 * 4 = 252, not 255, because the low bits stay 0.
    EXPECT_EQ(picture.pixel(0, 0), qRgb(248, 252, 248));
    EXPECT_EQ(picture.pixel(1, 0), qRgb(248, 0, 0));
    EXPECT_EQ(picture.pixel(2, 0), qRgb(0, 252, 0));
    EXPECT_EQ(picture.pixel(0, 1), qRgb(0, 0, 248));
    EXPECT_EQ(picture.pixel(1, 1), qRgb(0, 0, 0));
    EXPECT_EQ(picture.pixel(2, 1), qRgb(128, 128, 128));
}

TEST(ScreenGrabConversion, ThirtyTwoBitWordsArePixelsRowByRowDespitePadding)
{
    HandMadeXImage x(2, 3, 32);
    // Each pixel has its own value, so swapped rows or a wrong stride cannot pass; the last one,
    // row 2 and column 1, is 0x00102030 + 33 = 0x00102051.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 2; ++column)
            x.Put(column, row, 0x00102030u + unsigned(row * 16 + column));
    QImage picture;
    // The 32-bit path works without a connection, hence the null display.
    ConvertXImage(nullptr, 0, &x.image, picture);
    ASSERT_EQ(picture.size(), QSize(2, 3));
    EXPECT_EQ(picture.format(), QImage::Format_RGB32);
    // The top byte goes in as 0 and is expected as 0xff, since pixel() reports an RGB32 picture as
    // opaque.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 2; ++column)
            EXPECT_EQ(picture.pixel(column, row), 0xff102030u + unsigned(row * 16 + column))
                << column << "," << row;
}

TEST(ScreenGrabConversion, OtherPixelSizesAndMissingImagesGiveNoPicture)
{
    // Not null, and of another size than the X images, so that "left alone", "made null" and
    // "converted" can be told apart.
    const QImage earlier(4, 4, QImage::Format_RGB32);
    HandMadeXImage threeBytes(2, 2, 24);
    QImage picture = earlier;
    ConvertXImage(nullptr, 0, &threeBytes.image, picture);
    EXPECT_EQ(picture.size(), earlier.size()) << "a 24-bit read leaves the picture as it was";

    picture = earlier;
    Convert16bppTo32bpp(nullptr, picture);
    EXPECT_TRUE(picture.isNull());

    // The 8-bit table needs a connection; without one there is no picture.
    HandMadeXImage indexed(2, 2, 8);
    // Set again before each call, or a null left by the previous one would hide a call that did
    // nothing.
    picture = earlier;
    Set8bppColorTable(nullptr, 0, &indexed.image, picture);
    EXPECT_TRUE(picture.isNull());
    picture = earlier;
    ConvertXImage(nullptr, 0, &indexed.image, picture);
    EXPECT_TRUE(picture.isNull());
}

TEST(ScreenGrab, WithoutAnXDisplayThePictureIsNullAndTheGrabFails)
{
    // qgetenv gives an empty value both for an empty and for an unset variable, so whether it was
    // set is kept separately and an unset one stays unset.
    const QByteArray saved = qgetenv("DISPLAY");
    const bool hadDisplay = qEnvironmentVariableIsSet("DISPLAY");
    qunsetenv("DISPLAY");
    // Starts as a real picture, so the null at the end must come from the grab.
    QImage picture(8, 8, QImage::Format_RGB32);
    const bool grabbed = GrabScreen(picture, -2, -2, -2, -2, -2);
    const bool grabbedAll = GrabScreen(picture, -1, -2, -2, -2, -2);
    if (hadDisplay)
        qputenv("DISPLAY", saved);
    EXPECT_FALSE(grabbed);
    EXPECT_FALSE(grabbedAll);
    EXPECT_TRUE(picture.isNull()) << "no earlier picture is handed back as a grab";
}

TEST(ScreenGrab, AllDisplayGeometryIsTheToolkitsDisplayWhenThereIsOne)
{
    // QGuiApplication keeps references to argc and argv, so they are declared before the
    // application and outlive it.
    int argc = 1;
    char name[] = "capture_shared_tests";
    char* argv[] = {name, nullptr};
    QGuiApplication* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    std::unique_ptr<QGuiApplication> own;
    // Only one application object may exist in a process; one left by another test is used again.
    if (!app)
    {
        own = std::make_unique<QGuiApplication>(argc, argv);
        app = own.get();
    }
    // The comparison below holds only for a single screen, so the test stops here on a platform
    // with more.
    ASSERT_EQ(QGuiApplication::screens().size(), 1);
    EXPECT_EQ(GetAllDisplayGeometry(), QGuiApplication::screens().first()->geometry());
    EXPECT_FALSE(GetAllDisplayGeometry().isEmpty());
}

} // namespace
