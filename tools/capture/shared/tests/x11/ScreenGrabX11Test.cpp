// The screen grab on real X servers: each suite runs on a server of its own
// (see CMakeLists.txt) with one screen, two screens joined by Xinerama, or
// a 16-bit or 8-bit screen, whose root is painted with known colours.
#include "ScreenGrab.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{

QGuiApplication* EnsureGuiApplication()
{
    if (!QCoreApplication::instance())
    {
        static int argc = 1;
        static char name[] = "capture_shared_x11_tests";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "xcb");
        new QGuiApplication(argc, argv);
    }
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance());
}

// A connection of the test's own that paints on the server.
class Painter
{
public:
    Painter() : m_display(XOpenDisplay(nullptr)) {}
    ~Painter()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    Display* get() const { return m_display; }

    void PaintRoot(unsigned long pixel)
    {
        const Window root = DefaultRootWindow(m_display);
        XSetWindowBackground(m_display, root, pixel);
        XClearWindow(m_display, root);
        XSync(m_display, False);
    }

    // A cell of the default colour map with that colour.
    bool AllocatePixel(unsigned short red, unsigned short green, unsigned short blue, unsigned long& pixel)
    {
        XColor colour{};
        colour.red = red;
        colour.green = green;
        colour.blue = blue;
        if (!XAllocColor(m_display, DefaultColormap(m_display, DefaultScreen(m_display)), &colour))
            return false;
        pixel = colour.pixel;
        return true;
    }

    // A window that no manager moves, filled with the pixel.
    void PaintRect(const QRect& rect, unsigned long pixel)
    {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = pixel;
        const Window window = XCreateWindow(m_display, DefaultRootWindow(m_display), rect.x(), rect.y(),
                                            unsigned(rect.width()), unsigned(rect.height()), 0, CopyFromParent,
                                            InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel,
                                            &attributes);
        XMapRaised(m_display, window);
        XClearWindow(m_display, window);
        XSync(m_display, False);
    }

private:
    Display* m_display;
};

QRgb At(const QImage& picture, int x, int y) { return picture.pixel(x, y) | 0xff000000u; }

} // namespace

TEST(OneScreen, TheWholeScreenARegionAndRegionsPastTheEdge)
{
    ASSERT_TRUE(EnsureGuiApplication());
    Painter painter;
    ASSERT_TRUE(painter.get());
    painter.PaintRoot(0x123456);
    painter.PaintRect(QRect(100, 200, 50, 40), 0xff0000);

    QImage picture;
    ASSERT_TRUE(GrabScreen(picture, -2, -2, -2, -2, -2));
    EXPECT_EQ(QSize(1280, 1024), picture.size());
    EXPECT_EQ(qRgb(0x12, 0x34, 0x56), At(picture, 5, 5));
    EXPECT_EQ(qRgb(0xff, 0, 0), At(picture, 120, 220));

    ASSERT_TRUE(GrabScreen(picture, 0, 100, 200, 50, 40));
    EXPECT_EQ(QSize(50, 40), picture.size());
    EXPECT_EQ(qRgb(0xff, 0, 0), At(picture, 0, 0));
    EXPECT_EQ(qRgb(0xff, 0, 0), At(picture, 49, 39));

    // Cut at the right and bottom edges.
    ASSERT_TRUE(GrabScreen(picture, 0, 1270, 1000, 50, 50));
    EXPECT_EQ(QSize(10, 24), picture.size());

    // Wholly off the root: no picture, and the process goes on.
    EXPECT_FALSE(GrabScreen(picture, 0, 5000, 5000, 10, 10));
    EXPECT_TRUE(picture.isNull());
    EXPECT_FALSE(GrabScreen(picture, 1, -2, -2, -2, -2));
    EXPECT_TRUE(picture.isNull());

    ASSERT_TRUE(GrabScreen(picture, -1, -2, -2, -2, -2));
    EXPECT_EQ(QSize(1280, 1024), picture.size());
    EXPECT_EQ(qRgb(0x12, 0x34, 0x56), At(picture, 1000, 900));
    EXPECT_EQ(QRect(0, 0, 1280, 1024), GetAllDisplayGeometry());
}

// The virtual server stacks its Xinerama heads at 0, 0, so the second
// display shows the top-left of the same root; all displays together put
// the second one right of the first.
TEST(TwoScreens, EachDisplayAndAllDisplaysTogether)
{
    ASSERT_TRUE(EnsureGuiApplication());
    ASSERT_EQ(2, QGuiApplication::screens().size());
    ASSERT_EQ(QRect(0, 0, 1280, 1024), QGuiApplication::screens()[1]->geometry());
    Painter painter;
    ASSERT_TRUE(painter.get());
    painter.PaintRoot(0x00ff00);
    painter.PaintRect(QRect(100, 100, 50, 50), 0x0000ff);
    EXPECT_EQ(QRect(0, 0, 3200, 1080), GetAllDisplayGeometry());

    QImage picture;
    ASSERT_TRUE(GrabScreen(picture, 1, -2, -2, -2, -2));
    EXPECT_EQ(QSize(1280, 1024), picture.size());
    EXPECT_EQ(qRgb(0, 0, 0xff), At(picture, 120, 120));
    EXPECT_EQ(qRgb(0, 0xff, 0), At(picture, 1279, 1023));

    ASSERT_TRUE(GrabScreen(picture, 0, -2, -2, -2, -2));
    EXPECT_EQ(QSize(1920, 1080), picture.size());
    EXPECT_EQ(qRgb(0, 0xff, 0), At(picture, 1919, 1079));

    ASSERT_TRUE(GrabScreen(picture, -1, -2, -2, -2, -2));
    EXPECT_EQ(QSize(3200, 1080), picture.size());
    EXPECT_EQ(qRgb(0, 0, 0xff), At(picture, 120, 120));
    EXPECT_EQ(qRgb(0, 0xff, 0), At(picture, 1919, 500));
    EXPECT_EQ(qRgb(0, 0, 0xff), At(picture, 1920 + 120, 120));
    EXPECT_EQ(qRgb(0, 0xff, 0), At(picture, 3199, 1023));
    // Below the smaller display nothing is read.
    EXPECT_EQ(0, qAlpha(picture.pixel(2500, 1050)));

    // The default display with a size given is cut to the whole desktop,
    // which here reaches past the root: the server refuses the read, and
    // that is no picture, not the end of the process.
    EXPECT_FALSE(GrabScreen(picture, 0, 1900, 0, 500, 20));
    EXPECT_TRUE(picture.isNull());
    ASSERT_TRUE(GrabScreen(picture, 0, 1800, 0, 100, 20));
    EXPECT_EQ(QSize(100, 20), picture.size());
}

TEST(Depth16, FiveSixFiveBitsWidenWithoutFillingTheLowBits)
{
    ASSERT_TRUE(EnsureGuiApplication());
    Painter painter;
    ASSERT_TRUE(painter.get());
    ASSERT_EQ(16, DefaultDepth(painter.get(), DefaultScreen(painter.get())));
    painter.PaintRoot(0xffff);
    painter.PaintRect(QRect(10, 10, 20, 20), 0xf800);

    QImage picture;
    ASSERT_TRUE(GrabScreen(picture, -2, -2, -2, -2, -2));
    EXPECT_EQ(qRgb(248, 252, 248), At(picture, 100, 100));
    EXPECT_EQ(qRgb(248, 0, 0), At(picture, 15, 15));
}

TEST(Depth8, PixelsAreLookedUpInTheDefaultColourMap)
{
    ASSERT_TRUE(EnsureGuiApplication());
    Painter painter;
    ASSERT_TRUE(painter.get());
    ASSERT_EQ(8, DefaultDepth(painter.get(), DefaultScreen(painter.get())));
    unsigned long pixel = 0;
    ASSERT_TRUE(painter.AllocatePixel(0x8000, 0x4000, 0xffff, pixel));
    painter.PaintRoot(pixel);

    QImage picture;
    ASSERT_TRUE(GrabScreen(picture, -2, -2, -2, -2, -2));
    EXPECT_EQ(QImage::Format_Indexed8, picture.format());
    EXPECT_EQ(qRgb(0x80, 0x40, 0xff), At(picture, 50, 50));
}

TEST(Depth8TwoScreens, TheSecondDisplayUsesTheSharedColourMap)
{
    ASSERT_TRUE(EnsureGuiApplication());
    ASSERT_EQ(2, QGuiApplication::screens().size());
    Painter painter;
    ASSERT_TRUE(painter.get());
    unsigned long pixel = 0;
    ASSERT_TRUE(painter.AllocatePixel(0x2000, 0xa000, 0x6000, pixel));
    painter.PaintRoot(pixel);

    QImage picture;
    ASSERT_TRUE(GrabScreen(picture, 1, -2, -2, -2, -2));
    EXPECT_EQ(QSize(320, 240), picture.size());
    EXPECT_EQ(qRgb(0x20, 0xa0, 0x60), At(picture, 10, 10));
}
