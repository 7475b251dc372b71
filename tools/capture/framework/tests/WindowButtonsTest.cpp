// The caption's close, minimize and collapse buttons: each click acts once
// on the tool window, and the faces they paint.
#include "CloseButton.h"
#include "CollapseButton.h"
#include "MinimizeButton.h"

#include "BaseController.h"
#include "LanguageTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace
{

// Counts the close requests a window receives.
class CloseCounter : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            ++closes;
        return false;
    }
    int closes = 0;
};

class CollapseRecorder : public CBaseController
{
public:
    void OnCollapseView() override { ++collapses; }
    int collapses = 0;
};

// A tool window with a caption holding the button, as the caption bar
// places it.
struct WindowWithCaption
{
    explicit WindowWithCaption(QPushButton* button)
    {
        new QVBoxLayout(&caption);
        caption.layout()->addWidget(button);
        new QVBoxLayout(&window);
        window.layout()->addWidget(&caption);
        window.installEventFilter(&counter);
        window.show();
    }
    QWidget window;
    QWidget caption;
    CloseCounter counter;
};

QImage Face(QWidget& button)
{
    return button.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool Near(QRgb pixel, QRgb expected, int tolerance = 24)
{
    return std::abs(qRed(pixel) - qRed(expected)) <= tolerance
           && std::abs(qGreen(pixel) - qGreen(expected)) <= tolerance
           && std::abs(qBlue(pixel) - qBlue(expected)) <= tolerance;
}

// The darkest red value around a point, for lines drawn antialiased.
int DarkestAround(const QImage& image, int x, int y)
{
    int darkest = 255;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            darkest = std::min(darkest, qRed(image.pixel(x + dx, y + dy)));
    return darkest;
}

TEST(CloseButton, OneClickClosesTheWindowOnceAndAgainAfterItIsShownAgain)
{
    EnsureApplication();
    auto* button = new CCloseButton(1);
    WindowWithCaption tool(button);
    EXPECT_EQ(button->CaptionSlot(), 1);
    button->click();
    EXPECT_EQ(tool.counter.closes, 1);
    EXPECT_FALSE(tool.window.isVisible());

    tool.window.show();
    button->click();
    EXPECT_EQ(tool.counter.closes, 2);
    EXPECT_FALSE(tool.window.isVisible());
}

TEST(MinimizeButton, OneClickMinimizesTheWindowAndAgainAfterItIsRestored)
{
    EnsureApplication();
    auto* button = new CMinimizeButton(2);
    WindowWithCaption tool(button);
    button->click();
    EXPECT_TRUE(tool.window.windowState() & Qt::WindowMinimized);
    tool.window.setWindowState(Qt::WindowNoState);
    button->click();
    EXPECT_TRUE(tool.window.windowState() & Qt::WindowMinimized);
    EXPECT_EQ(tool.counter.closes, 0);
}

TEST(WindowButtons, WithoutAWindowAboveTheCaptionAClickDoesNothing)
{
    EnsureApplication();
    CCloseButton close(1);
    CMinimizeButton minimize(2);
    close.click();
    minimize.click();
    QWidget caption;
    auto* onCaption = new CCloseButton(1);
    onCaption->setParent(&caption);
    caption.show();
    onCaption->click();
    EXPECT_TRUE(caption.isVisible()) << "the caption itself is not the window";
}

TEST(CloseButton, ShowsARedFaceWithAWhiteCrossDarkerWhilePressedAndMaskedCorners)
{
    EnsureApplication();
    CCloseButton button(1);
    button.resize(13, 13);
    QImage face = Face(button);
    EXPECT_TRUE(Near(face.pixel(6, 3), qRgb(0xcd, 0x5c, 0x5c))) << std::hex << face.pixel(6, 3);
    EXPECT_TRUE(Near(face.pixel(6, 6), qRgb(0xff, 0xff, 0xff))) << "the cross";
    EXPECT_TRUE(Near(face.pixel(4, 4), qRgb(0xff, 0xff, 0xff))) << "the cross";
    EXPECT_TRUE(Near(face.pixel(7, 4), qRgb(0xff, 0xff, 0xff))) << "the other stroke";

    button.setDown(true);
    face = Face(button);
    EXPECT_TRUE(Near(face.pixel(6, 3), qRgb(0x8b, 0x00, 0x00))) << std::hex << face.pixel(6, 3);

    const QRegion mask = button.mask();
    for (const QPoint& corner : {QPoint(0, 0), QPoint(12, 0), QPoint(0, 12), QPoint(12, 12)})
        EXPECT_FALSE(mask.contains(corner)) << corner.x() << "," << corner.y();
    for (const QPoint& kept : {QPoint(1, 0), QPoint(0, 1), QPoint(6, 6), QPoint(11, 12)})
        EXPECT_TRUE(mask.contains(kept)) << kept.x() << "," << kept.y();
}

TEST(MinimizeButton, ShowsAGreyFaceWithABarFourPixelsAboveTheBottom)
{
    EnsureApplication();
    CMinimizeButton button(2);
    button.resize(13, 13);
    QImage face = Face(button);
    EXPECT_TRUE(Near(face.pixel(6, 4), qRgb(0x7d, 0x7d, 0x7d))) << std::hex << face.pixel(6, 4);
    EXPECT_TRUE(Near(face.pixel(5, 8), qRgb(0xff, 0xff, 0xff))) << "the bar";
    EXPECT_TRUE(Near(face.pixel(5, 6), qRgb(0x7d, 0x7d, 0x7d))) << "above the bar";
    EXPECT_FALSE(button.mask().contains(QPoint(12, 12)));

    button.setDown(true);
    face = Face(button);
    EXPECT_TRUE(Near(face.pixel(6, 4), qRgb(0x40, 0x40, 0x50))) << std::hex << face.pixel(6, 4);
}

TEST(CollapseButton, EachClickTurnsTheChevronsAndReachesTheController)
{
    EnsureApplication();
    CollapseRecorder controller;
    CCollapseButton button;
    button.SetBaseController(&controller);
    button.SetOrientation(0);
    button.resize(20, 20);

    // An 18 by 18 disc at (1, 1): expanded, the chevrons point left with
    // tips at x 6 and 10; collapsed, right with tips at 12 and 16.
    QImage face = Face(button);
    EXPECT_LT(DarkestAround(face, 6, 10), 100);
    EXPECT_TRUE(Near(face.pixel(12, 10), qRgb(0xb4, 0xb4, 0xb4))) << std::hex << face.pixel(12, 10);

    button.click();
    EXPECT_TRUE(button.IsCollapsed());
    EXPECT_EQ(controller.collapses, 1);
    face = Face(button);
    EXPECT_LT(DarkestAround(face, 12, 10), 100);
    EXPECT_TRUE(Near(face.pixel(6, 10), qRgb(0xb4, 0xb4, 0xb4))) << std::hex << face.pixel(6, 10);

    button.click();
    EXPECT_FALSE(button.IsCollapsed());
    EXPECT_EQ(controller.collapses, 2);
    EXPECT_EQ(Face(button), [&] {
        CCollapseButton fresh;
        fresh.SetOrientation(0);
        fresh.resize(20, 20);
        return Face(fresh);
    }()) << "two clicks bring the first face back";
}

TEST(CollapseButton, UpAndDownChevronsWhenTheOrientationIsLeftAlone)
{
    EnsureApplication();
    CCollapseButton button;
    button.resize(20, 20);
    EXPECT_EQ(button.Orientation(), 1);
    // Expanded, pointing up: tips at y 6 and 10 on the centre column.
    const QImage face = Face(button);
    EXPECT_LT(DarkestAround(face, 10, 6), 100);
    EXPECT_TRUE(Near(face.pixel(10, 12), qRgb(0xb4, 0xb4, 0xb4))) << std::hex << face.pixel(10, 12);
    EXPECT_TRUE(button.mask().isEmpty()) << "no mask on the disc";
}

} // namespace
