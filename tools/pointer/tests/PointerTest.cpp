// One pointer window, driven by synthetic mouse events.
#include "Pointer.h"
#include "TestApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

namespace
{

class PointerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    void send(CPointer& pointer, QEvent::Type type, QPoint local, Qt::MouseButton button,
              Qt::MouseButtons held = Qt::NoButton)
    {
        QMouseEvent event(type, local, pointer.mapToGlobal(local), button, held, Qt::NoModifier);
        QApplication::sendEvent(&pointer, &event);
    }
    void press(CPointer& p, QPoint local, Qt::MouseButton b = Qt::LeftButton)
    {
        send(p, QEvent::MouseButtonPress, local, b, b);
    }
    void release(CPointer& p, QPoint local, Qt::MouseButton b = Qt::LeftButton)
    {
        send(p, QEvent::MouseButtonRelease, local, b);
    }
    // A move to a global point.
    void moveTo(CPointer& p, QPoint global)
    {
        QMouseEvent event(QEvent::MouseMove, p.mapFromGlobal(global), global, Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&p, &event);
    }
};

TEST_F(PointerTest, TailRectangleOfEachDirectionIncludesItsEdges)
{
    CPointer pointer(255, 0, 0, 100, 100);
    EXPECT_EQ(QPoint(100, 100), pointer.pos());
    EXPECT_EQ(QSize(48, 48), pointer.size());
    EXPECT_TRUE(pointer.isVisible());
    struct Case
    {
        QPoint point;
        bool tail;
    };
    const Case cases[] = {{{0, 13}, true}, {{28, 32}, true}, {{14, 20}, true},  {{29, 20}, false},
                          {{10, 12}, false}, {{10, 33}, false}, {{40, 23}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.tail, pointer.IsDragPointer(c.point)) << c.point.x() << "," << c.point.y();
}

TEST_F(PointerTest, PressOnTheTailMovesWithoutTurning)
{
    CPointer pointer(255, 0, 0, 100, 100);
    press(pointer, {10, 20});
    EXPECT_FALSE(pointer.IsTurnIndicatorShown());
    const QPoint start = pointer.mapToGlobal(QPoint(10, 20));
    moveTo(pointer, start);
    moveTo(pointer, start + QPoint(-30, 0));
    moveTo(pointer, start + QPoint(-30, 40));
    EXPECT_EQ(CPointer::Right, pointer.CurrentDirection());
    EXPECT_EQ(QPoint(70, 140), pointer.pos());
    EXPECT_FALSE(pointer.IsTurnIndicatorShown());
}

TEST_F(PointerTest, PressOnTheHeadTurnsOnStraightStepsOnly)
{
    CPointer pointer(255, 0, 0, 100, 100);
    press(pointer, {40, 23});
    EXPECT_TRUE(pointer.IsTurnIndicatorShown());
    const QPoint start = pointer.mapToGlobal(QPoint(40, 23));
    struct Step
    {
        QPoint by;
        CPointer::Direction after;
    };
    const Step steps[] = {
        {{0, 0}, CPointer::Right},  // the first step only takes the position
        {{-1, 0}, CPointer::Left},  {{-2, 0}, CPointer::Left}, {{-3, 5}, CPointer::Left}, // diagonal keeps
        {{-3, 2}, CPointer::Up},    {{-3, 9}, CPointer::Down}, {{4, 9}, CPointer::Right},
    };
    for (const Step& step : steps)
    {
        moveTo(pointer, start + step.by);
        EXPECT_EQ(step.after, pointer.CurrentDirection()) << step.by.x() << "," << step.by.y();
        EXPECT_EQ(start + step.by - QPoint(40, 23), pointer.pos());
    }
    release(pointer, {40, 23});
    EXPECT_FALSE(pointer.IsTurnIndicatorShown());
    EXPECT_TRUE(pointer.isVisible());
}

TEST_F(PointerTest, RightClickAndDoubleClickHide)
{
    CPointer pointer(255, 0, 0, 100, 100);
    int hidden = 0;
    QObject::connect(&pointer, &CPointer::SignalHidden, [&hidden] { ++hidden; });
    press(pointer, {40, 23}, Qt::RightButton);
    EXPECT_TRUE(pointer.isVisible());
    EXPECT_EQ(0, hidden);
    // A right press does not hold the pointer: moves do nothing.
    moveTo(pointer, QPoint(500, 500));
    EXPECT_EQ(QPoint(100, 100), pointer.pos());
    release(pointer, {40, 23}, Qt::RightButton);
    EXPECT_FALSE(pointer.isVisible());
    EXPECT_EQ(1, hidden);

    pointer.show();
    send(pointer, QEvent::MouseButtonDblClick, {40, 23}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(pointer.isVisible());
    EXPECT_EQ(2, hidden);
}

TEST_F(PointerTest, ColourShowsThroughTheArrowAndTheShapeFollowsTheDirection)
{
    CPointer coloured(153, 0, 0, 100, 100);
    const QImage image = coloured.grab().toImage();
    // Inside the arrow, away from its edge: the colour; the mask keeps the
    // window to the arrow's outline.
    EXPECT_EQ(QColor(153, 0, 0), image.pixelColor(12, 25));
    EXPECT_TRUE(coloured.mask().contains(QPoint(12, 25)));
    EXPECT_FALSE(coloured.mask().contains(QPoint(47, 47)));
    EXPECT_EQ(QRegion(coloured.MaskPolygon(CPointer::Right), Qt::OddEvenFill), coloured.mask());

    CPointer plain;
    const QImage arrowOnly = plain.grab().toImage();
    EXPECT_NE(QColor(153, 0, 0), arrowOnly.pixelColor(12, 25));
    EXPECT_NE(QColor(Qt::white), arrowOnly.pixelColor(12, 25));
}

} // namespace
