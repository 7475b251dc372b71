// The main toolbar's draggable buttons and their actions: dragging instead
// of clicking while customising, the column pieces they draw, and the button
// settings the action hands on.
#include <gtest/gtest.h>

#include "DragableToolButton.h"
#include "DragableWidgetAction.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolBar>

namespace {

// A 20 x 20 icon of one colour, to find where the button draws it.
QIcon solidIcon(QColor colour)
{
    QPixmap pixmap(20, 20);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

QImage render(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Passing DrawChildren alone leaves out DrawWindowBackground, which the default flags include.
    // With the background painted, the open corners of rounded pieces would no longer have alpha
    // 0.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The top-left corner of the area in the colour, (-1, -1) when absent.
QPoint firstPixel(const QImage& image, QRgb colour)
{
    // Rows are scanned from the top and each from the left, so for a solid rectangle the first
    // match is its top-left corner.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                return QPoint(x, y);
    return QPoint(-1, -1);
}

void send(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    // Qt move events name no button of their own; what is held down travels in the separate
    // buttons argument.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, held, Qt::NoModifier);
    // sendEvent delivers before it returns, so a test can check the outcome on its next line.
    QApplication::sendEvent(&widget, &event);
}

// Counts a signal's emissions, keeping the last button it named.
struct MoveCounter {
    // The lambda captures this and the connection has no context object, so the counter must stay
    // at its address for as long as the button may emit.
    explicit MoveCounter(DragableToolButton& button)
    {
        QObject::connect(&button, &DragableToolButton::startButtonMove, [this](QWidget* moved) {
            ++count;
            last = moved;
        });
    }
    int count = 0;
    QWidget* last = nullptr;
};

void click(QWidget& widget)
{
    send(widget, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    // The left button is already up when a release is reported, so no button is passed as held.
    send(widget, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::NoButton);
}

// Starts each test with a small, unchecked inner piece carrying a solid red icon, whose position
// can be found by colour.
class DragableToolButtonTest : public ::testing::Test
{
protected:
    DragableToolButtonTest() : action(solidIcon(Qt::red), "Pen", nullptr), button(nullptr)
    {
        action.setCheckable(false);
        button.setDefaultAction(&action);
        button.setDrawingCorner(ToolbarButtonCorner::TOP_INNER);
        button.setBigButton(false);
    }

    // Declared before the button, so it is constructed first and destroyed last; the button's
    // default action stays valid for the button's whole life.
    DragableWidgetAction action;
    DragableToolButton button;
};

} // namespace

TEST_F(DragableToolButtonTest, DraggableButtonDragsInsteadOfClicking)
{
    int clicked = 0;
    QObject::connect(&action, &QAction::triggered, [&clicked] { ++clicked; });
    MoveCounter moves(button);
    // Without data on the button or its action no drag would start, and the move counts below
    // would stay 0.
    button.setData(QString("<Button/>"));

    click(button);
    EXPECT_EQ(1, clicked) << "an ordinary button clicks";

    button.setDragable(true);
    click(button);
    EXPECT_EQ(1, clicked) << "a draggable button never clicks";

    // The distance is an application setting, so it is read and not assumed. With 10, a press at x
    // 2 and a move to 11 covers 9 pixels and does nothing, while a move to 12 covers 10 and starts
    // the drag: the limit itself counts.
    const int distance = QApplication::startDragDistance();
    send(button, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton);
    send(button, QEvent::MouseMove, QPoint(2 + distance - 1, 2), Qt::LeftButton);
    EXPECT_EQ(0, moves.count) << "less than the start-drag distance";
    send(button, QEvent::MouseMove, QPoint(2 + distance, 2), Qt::LeftButton);
    ASSERT_EQ(1, moves.count);
    EXPECT_EQ(&button, moves.last);

    // Disabled buttons can still be dragged while customising.
    button.setEnabled(false);
    // A new press sets a new starting point. QWidget normally drops mouse events while disabled,
    // so the button has to handle them before that for the second drag to be counted.
    send(button, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton);
    send(button, QEvent::MouseMove, QPoint(2 + distance, 2), Qt::LeftButton);
    EXPECT_EQ(2, moves.count);
}

TEST_F(DragableToolButtonTest, DataFallsBackToTheActionAndWithoutAnyNoDragStarts)
{
    EXPECT_FALSE(button.data().isValid());
    // The action's data serves as a fallback and is hidden once the button has data of its own.
    action.setData(QString("from the action"));
    EXPECT_EQ("from the action", button.data().toString());
    button.setData(QString("own"));
    EXPECT_EQ("own", button.data().toString());

    // Has neither an action nor data. The move below covers 29 pixels, well over Qt's default
    // start distance, so the missing data is what holds the drag back.
    DragableToolButton bare(nullptr);
    bare.setDragable(true);
    MoveCounter moves(bare);
    send(bare, QEvent::MouseButtonPress, QPoint(1, 1), Qt::LeftButton);
    send(bare, QEvent::MouseMove, QPoint(30, 1), Qt::LeftButton);
    EXPECT_EQ(0, moves.count);
}

TEST_F(DragableToolButtonTest, IconSitsInTheMiddleAndMovesWhilePressed)
{
    const QRgb red = QColor(Qt::red).rgb();
    EXPECT_EQ(QSize(32, 29), button.size());
    // Centring the 20 x 20 icon in 32 x 29 gives (32 - 20) / 2 = 6 and (29 - 20) / 2 = 4, rounded
    // down.
    EXPECT_EQ(QPoint(6, 4), firstPixel(render(button), red));
    button.setDown(true);
    // Pressing shifts the icon by 2 pixels right and down.
    EXPECT_EQ(QPoint(8, 6), firstPixel(render(button), red));
    button.setDown(false);

    button.setBigButton(true);
    EXPECT_EQ(QSize(46, 58), button.size());
    EXPECT_EQ(QSize(46, 58), button.maximumSize());
    // In the big button the same sum gives (46 - 20) / 2 = 13 and (58 - 20) / 2 = 19.
    EXPECT_EQ(QPoint(13, 19), firstPixel(render(button), red));
    button.setDown(true);
    EXPECT_EQ(QPoint(15, 21), firstPixel(render(button), red));
    button.setDown(false);

    // Disabled: half opacity; disabled but draggable: drawn enabled.
    button.setEnabled(false);
    const QImage faded = render(button);
    // Blending changes the icon's colour, so the exact red is found nowhere and the search reports
    // (-1, -1).
    EXPECT_EQ(QPoint(-1, -1), firstPixel(faded, red));
    button.setDragable(true);
    EXPECT_EQ(QPoint(13, 19), firstPixel(render(button), red));
}

TEST_F(DragableToolButtonTest, CheckedButtonsAreBlueUnlessDraggable)
{
    // Must come before setChecked, which QAction ignores while the action is not checkable. The
    // fixture switched this off.
    action.setCheckable(true);
    action.setChecked(true);
    ASSERT_TRUE(button.isChecked());
    const QImage checked = render(button);
    // The closed outline of a checked inner piece runs along the top.
    EXPECT_EQ(QColor(43, 114, 212).rgb(), checked.pixel(15, 0));
    // Row 2 lies below the outline and above the icon, which starts at row 4, so the pixel shows
    // the fill alone.
    const QColor fill = checked.pixelColor(15, 2);
    // The margin of 40 separates a real blue from a grey whose channels differ slightly.
    EXPECT_GT(fill.blue(), fill.red() + 40) << "blue gradient";

    button.setDown(true);
    const QColor pressed = render(button).pixelColor(15, 2);
    EXPECT_GT(pressed.blue(), pressed.red() + 40) << "still blue while pressed";
    button.setDown(false);

    button.setDragable(true);
    const QImage customising = render(button);
    EXPECT_EQ(QColor(128, 128, 128).rgb(), customising.pixel(15, 0));
    // Equal red and blue mean that the tint is gone, although the action is still checked.
    EXPECT_EQ(customising.pixelColor(15, 2).red(), customising.pixelColor(15, 2).blue());
}

TEST_F(DragableToolButtonTest, RoundedPiecesLeaveTheirCornersOpen)
{
    // An open corner is a top pixel left fully transparent. BOTTOM_ONLY appears twice because size
    // matters: a small button is the lower half of its column and has square top corners, while a
    // big one fills the column and is rounded at the top.
    const struct {
        ToolbarButtonCorner::Corner corner;
        bool big;
        bool topLeftOpen;
        bool topRightOpen;
    } cases[] = {
        {ToolbarButtonCorner::TOP_FIRST, false, true, false},
        {ToolbarButtonCorner::TOP_LAST, false, false, true},
        {ToolbarButtonCorner::TOP_ONLY, false, true, true},
        {ToolbarButtonCorner::BOTTOM_ONLY, false, false, false},
        {ToolbarButtonCorner::TOP_FIRST, true, true, false},
        {ToolbarButtonCorner::BOTTOM_ONLY, true, true, true},
        {ToolbarButtonCorner::TOP_INNER, true, false, false},
    };
    for (const auto& entry : cases) {
        // The size is set before rendering and before the width is read, as both depend on it.
        button.setBigButton(entry.big);
        button.setDrawingCorner(entry.corner);
        const QImage image = render(button);
        // Index of the last pixel column: 31 for a small button, 45 for a big one.
        const int W = button.width() - 1;
        EXPECT_EQ(entry.topLeftOpen, qAlpha(image.pixel(0, 0)) == 0) << entry.corner << " big " << entry.big;
        EXPECT_EQ(entry.topRightOpen, qAlpha(image.pixel(W, 0)) == 0) << entry.corner << " big " << entry.big;
    }
}

TEST_F(DragableToolButtonTest, RectangleRelativeToAnAncestor)
{
    QWidget top;
    QWidget middle(&top);
    middle.move(10, 20);
    DragableToolButton inner(&middle);
    inner.move(3, 4);
    inner.setBigButton(false);
    // The offsets of the parents in between add up: 10 + 3 = 13 and 20 + 4 = 24.
    EXPECT_EQ(QRect(13, 24, 32, 29), inner.getRectRelativeTo(&top));
    EXPECT_EQ(QRect(3, 4, 32, 29), inner.getRectRelativeTo(&middle));
    // With no ancestor to measure from, the rectangle starts at the button's own origin.
    EXPECT_EQ(QRect(0, 0, 32, 29), inner.getRectRelativeTo(nullptr));
}

TEST(DragableWidgetActionTest, ShowingTheMenuAgainRestoresThePopupMode)
{
    DragableWidgetAction action("Pens", nullptr);
    EXPECT_FALSE(action.isDragable());
    EXPECT_TRUE(action.autoRaise());
    EXPECT_TRUE(action.showsMenuInToolbar());
    EXPECT_EQ(QToolButton::DelayedPopup, action.popupMode());

    QMenu menu;
    action.setMenu(&menu);
    // Set before a button exists, so the check on the toolbar's button shows that a new one
    // receives the mode on creation.
    action.setPopupMode(QToolButton::MenuButtonPopup);
    QToolBar toolbar;
    toolbar.addAction(&action);
    auto* button = qobject_cast<DragableToolButton*>(toolbar.widgetForAction(&action));
    ASSERT_TRUE(button);
    EXPECT_EQ(QToolButton::MenuButtonPopup, button->popupMode());

    action.setShowsMenuInToolbar(false);
    // Hiding the menu makes the action report DelayedPopup, yet the earlier mode must be
    // remembered for showing it again.
    EXPECT_EQ(QToolButton::DelayedPopup, action.popupMode());
    EXPECT_FALSE(button->showsMenu());
    action.setShowsMenuInToolbar(true);
    EXPECT_EQ(QToolButton::MenuButtonPopup, action.popupMode());
    EXPECT_TRUE(button->showsMenu());
    action.setPopupMode(QToolButton::InstantPopup);
    // The menu is already shown, so this call must not bring back the remembered MenuButtonPopup
    // over the newer InstantPopup.
    action.setShowsMenuInToolbar(true);
    EXPECT_EQ(QToolButton::InstantPopup, action.popupMode()) << "no change when already shown";

    action.setDragable(true);
    // The button was made before this setting changed, so the action has to pass changes on to
    // existing buttons.
    EXPECT_TRUE(button->isDragable());
}

TEST(DragableWidgetActionTest, DefaultWidgetTakesTheActionsSettings)
{
    DragableWidgetAction action("Fill", nullptr);
    // These settings are made before the widget is attached, to show that setDefaultWidget hands
    // over the current state and not just later changes.
    action.setCheckable(true);
    action.setData(QString("<Button id=\"fill\"/>"));
    action.setDragable(true);
    action.setAutoRaise(false);
    // Created without a parent on the heap because QWidgetAction takes ownership of its default
    // widget and deletes it.
    auto* fill = new DragableToolButton(nullptr);
    action.setDefaultWidget(fill);
    EXPECT_EQ(&action, fill->defaultAction());
    EXPECT_TRUE(fill->isDragable());
    EXPECT_FALSE(fill->autoRaise());
    EXPECT_EQ("<Button id=\"fill\"/>", fill->data().toString());

    action.setChecked(true);
    EXPECT_TRUE(fill->isChecked());
    // Changes made after attaching must reach the widget too, replacing the data it was given at
    // first.
    action.setData(QString("other"));
    EXPECT_EQ("other", fill->data().toString());

    // A toolbar shows the default widget; nothing new is made for it, nor
    // for a parent that is no toolbar.
    QToolBar toolbar;
    toolbar.addAction(&action);
    EXPECT_EQ(fill, toolbar.widgetForAction(&action));
    DragableWidgetAction plain("Plain", nullptr);
    QWidget notToolbar;
    // The null result tells the caller that no widget was created for this parent.
    EXPECT_EQ(nullptr, plain.requestWidget(&notToolbar));
}
