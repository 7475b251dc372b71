// The in-place text editor of a real main window: what is typed stands in
// the editor where the finished text object will draw it, and the editor
// shows its first line whole.
#include "AnnotationKinds.h"
#include "AppTestEnvironment.h"
#include "MainWindow.h"
#include "OVCommandArgs.h"
#include "RectTracker.h"
#include "RichEditWrapper.h"
#include "ToolManager.h"
#include "WhiteBoardView.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

namespace {

void settleWindow()
{
    for (int i = 0; i < 5; ++i) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

// The box of the dark (text-coloured) pixels of an image inside an area.
QRect TextInkBox(const QImage& image, const QRect& area)
{
    QRect box;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() < 110 && c.green() < 110 && c.blue() < 110)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

struct PlacementCase {
    QSize window;
    int points;  // 0: the text tool's own size
};

void PrintTo(const PlacementCase& c, std::ostream* out)
{
    *out << c.window.width() << "x" << c.window.height() << "_at_"
         << (c.points ? std::to_string(c.points) + "pt" : std::string("the_tools_size"));
}

class InPlaceTextPlacementTest : public ::testing::TestWithParam<PlacementCase>
{
};

// A new user's text: a click with the text tool on a page shown across a
// wide or a square screen, maybe a larger size from the text toolbar, a few
// words typed, a click elsewhere. While typing, the first line shows whole in
// the editor; the finished text then stands where it was typed. The finished
// text's box starts at the editor's border height, the editor's text area at
// its frame width; the click lands on a whole page unit, where the editor is
// placed; the words begin with a letter without side bearing, whose pen
// position is its left edge.
TEST_P(InPlaceTextPlacementTest, TypedTextStandsWhereTheFinishedTextDrawsIt)
{
    AppTestEnvironment::resetForNewWindow();
    RegisterBuiltInAnnotationKinds();
    std::unique_ptr<CMainWindow> window(new CMainWindow(nullptr, AppTestEnvironment::quietStartArguments()));
    window->resize(GetParam().window);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    settleWindow();
    auto* view = qobject_cast<CWhiteBoardView*>(window->whiteboardView());
    ASSERT_NE(nullptr, view);
    pGlobalToolManager_G->OnToolSelectedFromMenu(TOOL_TEXT, 0);
    settleWindow();

    const double zoom = double(view->GetRawZoomForCurrentPage());
    const QPoint at(int(std::ceil(120 * zoom)), int(std::ceil(80 * zoom)));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    settleWindow();
    ASSERT_TRUE(view->CurrentlyEditing());
    QTextEdit* editor = view->frameTracker()->getEditCtrl();
    if (GetParam().points)
        view->GetTextEditWrapper()->SetFontSize(GetParam().points);
    QTest::keyClicks(editor, QStringLiteral("Wing glyph"));
    settleWindow();

    EXPECT_EQ(0, editor->verticalScrollBar()->value()) << "the first line is scrolled out of the editor";
    EXPECT_LE(editor->document()->size().height(), editor->viewport()->height());
    const QRect area(editor->viewport()->mapTo(view->viewport(), QPoint(0, 0)), editor->viewport()->size());
    // The caret is no glyph.
    editor->setCursorWidth(0);
    const QRect typed = TextInkBox(view->viewport()->grab().toImage(), area);
    ASSERT_FALSE(typed.isEmpty());
    const int lower = view->frameTracker()->getFrameBorderHeight() - editor->frameWidth();

    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(700, 600));
    settleWindow();
    ASSERT_FALSE(view->CurrentlyEditing());
    const QRect drawn = TextInkBox(view->viewport()->grab().toImage(), area.adjusted(-300, -300, 300, 300));
    ASSERT_FALSE(drawn.isEmpty());
    EXPECT_NEAR(typed.left(), drawn.left(), 2);
    EXPECT_NEAR(typed.top() + lower, drawn.top(), 2);
    EXPECT_NEAR(typed.bottom() + lower, drawn.bottom(), 2);
}

INSTANTIATE_TEST_SUITE_P(Screens, InPlaceTextPlacementTest,
                         ::testing::Values(PlacementCase{QSize(1920, 1050), 0}, PlacementCase{QSize(1920, 1050), 40},
                                           PlacementCase{QSize(1280, 994), 0}, PlacementCase{QSize(1280, 994), 72}));

} // namespace
