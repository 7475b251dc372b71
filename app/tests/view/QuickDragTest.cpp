// Drags queued in one burst, as a busy classroom computer delivers them: the
// press, the moves and the release are posted to the view before the window
// takes any of them. Whatever is dragged ends where the pointer let go.
#include "../QuickDragTestSupport.h"
#include "UndoRedoManager.h"

#include <QMouseEvent>

namespace {

void PostBurst(CWhiteBoardView& view, const std::vector<QPoint>& path)
{
    QWidget* viewport = view.viewport();
    auto post = [viewport](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QCoreApplication::postEvent(viewport, new QMouseEvent(type, at, viewport->mapToGlobal(at), button, held,
                                                              Qt::NoModifier));
    };
    post(QEvent::MouseButtonPress, path.front(), Qt::LeftButton, Qt::LeftButton);
    for (size_t i = 1; i < path.size(); ++i)
        post(QEvent::MouseMove, path[i], Qt::NoButton, Qt::LeftButton);
    post(QEvent::MouseButtonRelease, path.back(), Qt::LeftButton, Qt::NoButton);
}

class QuickDragTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown.window.get()));
        ASSERT_TRUE(shown.view().currentPage());
    }
    QuickDragWindow shown;
};

} // namespace

// A square lands where the pointer let go, whether the drag is a few long
// jumps, a single flick or an object selected first; the first drags after
// the window opened too, and every one of a row.
TEST_F(QuickDragTest, ASquareDraggedInOneBurstLandsWhereThePointerLetGo)
{
    struct Case
    {
        const char* what;
        QPoint jump;
        int jumps;
        bool selectedFirst;
    };
    const Case cases[] = {
        {"three jumps of 126 px", QPoint(126, 0), 3, false},
        {"three jumps back", QPoint(-126, 0), 3, false},
        {"a flick of one jump", QPoint(200, 60), 1, false},
        {"a flick back", QPoint(-200, -60), 1, false},
        {"three jumps, selected first", QPoint(100, 40), 3, true},
        {"two jumps back, selected first", QPoint(-150, -60), 2, true},
    };
    CComPtr<IAnnotation4Base> square = shown.placeSquare(60, 60);
    std::vector<PointF> starts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PointF before = QuickDragWindow::topLeft(square);
        starts.push_back(before);
        const QPoint grip = shown.viewPoint(before.X + 75, before.Y + 75);
        if (c.selectedFirst) {
            // Apart from the press below, which is then no second click.
            PostBurst(shown.view(), {grip - QPoint(20, 20)});
            ASSERT_TRUE(shown.waitFor([&] { return shown.selectedCount() == 1; }));
        }
        PostBurst(shown.view(), QuickDragWindow::jumps(grip, c.jump, c.jumps));
        const PointF expected(before.X + shown.pageUnits(c.jump.x() * c.jumps),
                              before.Y + shown.pageUnits(c.jump.y() * c.jumps));
        auto landed = [&] {
            const PointF now = QuickDragWindow::topLeft(square);
            return std::abs(now.X - expected.X) <= 1.5f && std::abs(now.Y - expected.Y) <= 1.5f;
        };
        EXPECT_TRUE(shown.waitFor(landed));
        const PointF after = QuickDragWindow::topLeft(square);
        EXPECT_NEAR(expected.X, after.X, 1.5f);
        EXPECT_NEAR(expected.Y, after.Y, 1.5f);
    }
    // Each drag ended before the next began: each is a step of its own
    // to undo, back to where it started.
    CUndoRedoManager* undo = shown.view().currentContext()->m_pDocument->GetUndoRedoManager();
    for (auto start = starts.rbegin(); start != starts.rend(); ++start) {
        ASSERT_TRUE(undo->CanUndo());
        undo->Undo();
        EXPECT_NEAR(start->X, QuickDragWindow::topLeft(square).X, 1.5f);
        EXPECT_NEAR(start->Y, QuickDragWindow::topLeft(square).Y, 1.5f);
    }
}

// Two squares taken together by a frame drawn around them, both in bursts:
// the one dragged takes the other with it, and both land where the pointer
// let go.
TEST_F(QuickDragTest, ASelectionDraggedInOneBurstLandsWhereThePointerLetGo)
{
    CComPtr<IAnnotation4Base> first = shown.placeSquare(60, 60, 100);
    CComPtr<IAnnotation4Base> second = shown.placeSquare(200, 100, 100);
    PostBurst(shown.view(), QuickDragWindow::jumps(shown.viewPoint(40, 40), QPoint(120, 70), 3));
    ASSERT_TRUE(shown.waitFor([&] { return shown.selectedCount() == 2; }))
        << shown.selectedCount() << " selected by the frame";

    const PointF before[] = {QuickDragWindow::topLeft(first), QuickDragWindow::topLeft(second)};
    const QPoint by(110, 50);
    PostBurst(shown.view(), QuickDragWindow::jumps(shown.viewPoint(110, 110), by, 3));
    const PointF moved(shown.pageUnits(by.x() * 3), shown.pageUnits(by.y() * 3));
    auto landed = [&](IAnnotation4Base* square, PointF from) {
        const PointF now = QuickDragWindow::topLeft(square);
        return std::abs(now.X - from.X - moved.X) <= 1.5f && std::abs(now.Y - from.Y - moved.Y) <= 1.5f;
    };
    EXPECT_TRUE(shown.waitFor([&] { return landed(first, before[0]) && landed(second, before[1]); }));
    for (int i = 0; i < 2; ++i) {
        const PointF now = QuickDragWindow::topLeft(i == 0 ? first : second);
        EXPECT_NEAR(before[i].X + moved.X, now.X, 1.5f) << "square " << i;
        EXPECT_NEAR(before[i].Y + moved.Y, now.Y, 1.5f) << "square " << i;
    }
}

// A pen stroke drawn in one burst reaches from where the pen went down to
// where it was let go.
TEST_F(QuickDragTest, APenStrokeDrawnInOneBurstEndsWhereThePointerLetGo)
{
    QAction* pen = shown.toolAction("Pen");
    ASSERT_TRUE(pen);
    pen->trigger();
    const QPoint from = shown.viewPoint(100, 300);
    PostBurst(shown.view(), QuickDragWindow::jumps(from, QPoint(126, 20), 3));
    ASSERT_TRUE(shown.waitFor([&] { return shown.objectsOfType(ANNOTATION_PEN).size() == 1; }))
        << "no stroke on the page";
    RectF bounds;
    shown.objectsOfType(ANNOTATION_PEN)[0]->get_RawPosition(&bounds);
    const float endX = 100 + shown.pageUnits(126 * 3);
    const float endY = 300 + shown.pageUnits(20 * 3);
    // The stroke's ends lie inside its bounds by half its width at most.
    EXPECT_NEAR(100, bounds.X, 6.0f);
    EXPECT_NEAR(300, bounds.Y, 6.0f);
    EXPECT_NEAR(endX, bounds.X + bounds.Width, 6.0f);
    EXPECT_NEAR(endY, bounds.Y + bounds.Height, 6.0f);
}

// A ruler taken by its body in a burst lands where the pointer let go.
TEST_F(QuickDragTest, ARulerDraggedInOneBurstLandsWhereThePointerLetGo)
{
    shown.view().SlotInsertRuler();
    ASSERT_EQ(1u, shown.objectsOfType(ANNOTATION_RULER).size());
    CComPtr<IAnnotation4Base> ruler = shown.objectsOfType(ANNOTATION_RULER)[0];
    RectF rect;
    ruler->get_RawPosition(&rect);
    const PointF before(rect.X, rect.Y);
    const QPoint by(40, 90);
    PostBurst(shown.view(), QuickDragWindow::jumps(shown.viewPoint(rect.X + rect.Width / 3, rect.Y + rect.Height / 2),
                                                   by, 3));
    const PointF expected(before.X + shown.pageUnits(by.x() * 3), before.Y + shown.pageUnits(by.y() * 3));
    EXPECT_TRUE(shown.waitFor([&] {
        const PointF now = QuickDragWindow::topLeft(ruler);
        return std::abs(now.X - expected.X) <= 1.5f && std::abs(now.Y - expected.Y) <= 1.5f;
    }));
    const PointF after = QuickDragWindow::topLeft(ruler);
    EXPECT_NEAR(expected.X, after.X, 1.5f);
    EXPECT_NEAR(expected.Y, after.Y, 1.5f);
}
