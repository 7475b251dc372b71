// The picture menus of line properties: the line-style menu of four
// columns and the single-column width and transparency menus, whose choices
// name the property and value they set.
#include <gtest/gtest.h>

#include "ConvertUtils.h"
#include "CustomQAction.h"
#include "CustomQMenu.h"
#include "GuiSizes.h"
#include "MenuRendering.h"
#include "OVLineStyleMenu.h"
#include "OVLineStyleMenuItems.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMouseEvent>
#include <QStyle>

namespace {

// A widget that offers the slot the menus hand their choices to.
class ChoiceReceiver : public QWidget
{
    Q_OBJECT
public:
    // Keeps the choices in order of arrival, repeats included, so a test can count deliveries as
    // well as read them; the pointers are borrowed from the menus.
    QList<QAction*> choices;

public slots:
    void SlotToolPropertySettingsChanged(QAction* action) { choices << action; }
};

// Serves both data formats: toStringList turns a plain string into a list of one, so "31" stays
// "31", while the pair "3" and "0" becomes "3:0".
QStringList dataOf(const QList<QAction*>& actions)
{
    QStringList data;
    for (QAction* action : actions)
        data << action->data().toStringList().join(":");
    return data;
}

// Gives every checked index instead of a single one, so that no check at all and two checks at
// once both show in a comparison.
QList<int> checkedIndexes(QWidget* widget)
{
    QList<int> checked;
    for (int i = 0; i < widget->actions().size(); ++i)
        if (widget->actions().at(i)->isChecked())
            checked << i;
    return checked;
}

// Delivers the event at once, not through the event queue. The point is in the widget's own
// coordinates, and held names the buttons still down after the event: left for a press, none for a
// release.
void sendMouse(QWidget* widget, QEvent::Type type, QPoint point, Qt::MouseButtons held)
{
    // A move is not caused by a button; one kept down during a drag shows only in held.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, point, widget->mapToGlobal(point), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

TEST(LineStyleMenusTest, SingleColumnMenusNameKindAndValueInOneString)
{
    ChoiceReceiver receiver;
    CustomQMenu* widths = MenuRendering::createLineWidthMenu(&receiver);
    EXPECT_EQ(&receiver, widths->parent());
    // The first digit is the kind and the rest is the value: "310" is kind 3 with value 10, and
    // "4255" below is kind 4 with value 255.
    EXPECT_EQ((QStringList{"31", "32", "33", "36", "310", "315", "321", "328"}), dataOf(widths->actions()));
    CustomQMenu* alphas = MenuRendering::createTransparencyMenu(&receiver);
    EXPECT_EQ((QStringList{"4255", "4214", "4170", "4130", "489", "451"}), dataOf(alphas->actions()));
    for (QAction* action : widths->actions()) {
        auto* picture = qobject_cast<CustomQAction*>(action);
        ASSERT_TRUE(picture);
        EXPECT_EQ(GuiSizes::LineWidthItemSize, picture->imageSize());
        // Holds only while no two widths share a text, since a lookup by a shared text could not
        // give back both actions.
        EXPECT_EQ(picture, widths->findCustomAction(picture->text()));
    }
    EXPECT_EQ(GuiSizes::TransparencyItemSize, qobject_cast<CustomQAction*>(alphas->actions().at(0))->imageSize());

    // One exclusive choice, handed to the asking widget.
    widths->actions().at(3)->trigger();
    alphas->actions().at(5)->trigger();
    ASSERT_EQ(2, receiver.choices.size());
    EXPECT_EQ("36", receiver.choices.at(0)->data().toString());
    EXPECT_EQ("451", receiver.choices.at(1)->data().toString());
    // Index 3 was checked by the earlier trigger; choosing index 4 has to uncheck it.
    widths->actions().at(4)->trigger();
    EXPECT_EQ(QList<int>{4}, checkedIndexes(widths));

    MenuRendering::updateWidgetActionsChecked(widths, 1, false);
    EXPECT_EQ(QList<int>{1}, checkedIndexes(widths));
    MenuRendering::updateWidgetActionsChecked(widths, widths->actions().size(), false);
    EXPECT_TRUE(checkedIndexes(widths).isEmpty()) << "an index past the actions unchecks all";
    // Index 2 is checked first, so that the empty result after the next call comes from its last
    // argument, which leaves even the named index unchecked.
    MenuRendering::updateWidgetActionsChecked(widths, 2, false);
    MenuRendering::updateWidgetActionsChecked(widths, 2, true);
    EXPECT_TRUE(checkedIndexes(widths).isEmpty());
    // Nothing is checked at this point, so this shows that a negative index is accepted and checks
    // nothing.
    MenuRendering::updateWidgetActionsChecked(widths, -1, false);
    EXPECT_TRUE(checkedIndexes(widths).isEmpty());
}

TEST(LineStyleMenusTest, LineStyleColumnsCarryPropertyAndValuePairs)
{
    OVLineStyleMenuItems items(nullptr);
    // The data is a pair of strings here, property and value, which dataOf joins with a colon.
    // Widths and styles count from 0, so value and index agree; the caps below count from 16, so
    // index 4 carries value 20.
    EXPECT_EQ((QStringList{"3:0", "3:1", "3:2", "3:3", "3:4", "3:5", "3:6", "3:7"}),
              dataOf(items.widthColumn()->actions()));
    EXPECT_EQ((QStringList{"21:0", "21:1", "21:2", "21:3", "21:4"}), dataOf(items.styleColumn()->actions()));
    EXPECT_EQ((QStringList{"19:16", "19:17", "19:18", "19:19", "19:20"}), dataOf(items.startCapColumn()->actions()));
    EXPECT_EQ((QStringList{"20:16", "20:17", "20:18", "20:19", "20:20"}), dataOf(items.endCapColumn()->actions()));
    EXPECT_EQ(QSize(120, 35), qobject_cast<CustomQAction*>(items.widthColumn()->actions().at(0))->imageSize());
    EXPECT_EQ(QSize(80, 30), qobject_cast<CustomQAction*>(items.styleColumn()->actions().at(0))->imageSize());
    EXPECT_EQ(QSize(50, 30), qobject_cast<CustomQAction*>(items.endCapColumn()->actions().at(0))->imageSize());

    // Custom styles and caps have no choice of their own.
    items.setLineThickness(2);
    items.setLineStyle(SDDashStyleDot);
    items.setStartCap(SDLineCapArrowAnchor);
    items.setEndCap(SDLineCapNoAnchor);
    EXPECT_EQ(QList<int>{2}, checkedIndexes(items.widthColumn()));
    EXPECT_EQ(QList<int>{2}, checkedIndexes(items.styleColumn()));
    EXPECT_EQ(QList<int>{4}, checkedIndexes(items.startCapColumn()));
    EXPECT_EQ(QList<int>{0}, checkedIndexes(items.endCapColumn()));
    // A value without an entry has to clear its column rather than leave the former check
    // standing. The end cap is not set again and keeps index 0, which shows that each setter
    // touches its own column alone.
    items.setLineStyle(SDDashStyleCustom);
    items.setStartCap(static_cast<eSDLineCap>(255));
    EXPECT_TRUE(checkedIndexes(items.styleColumn()).isEmpty());
    EXPECT_TRUE(checkedIndexes(items.startCapColumn()).isEmpty());
    EXPECT_EQ(QList<int>{0}, checkedIndexes(items.endCapColumn()));
}

TEST(LineStyleMenusTest, ColumnsStackTheirPicturesAndAnEmptyColumnHasNoSize)
{
    OVLineStyleWidget empty(nullptr);
    // This is Qt's invalid size, the sign that a widget has no preferred size.
    EXPECT_EQ(QSize(-1, -1), empty.sizeHint());

    OVLineStyleWidget column(nullptr);
    QPixmap narrow(30, 10);
    QPixmap wide(50, 20);
    auto* first = new CustomQAction(narrow, &column);
    auto* second = new CustomQAction(wide, &column);
    column.addAction(first);
    column.addAction(second);
    // As wide as the widest picture plus the check column; one row less
    // than the pictures are high.
    EXPECT_EQ(QSize(74, 29), column.sizeHint());
    // The check column takes 74 - 50 = 24 of the width. A QRect made from two corners includes
    // both, so the pictures of 10 and 20 rows fill rows 0 to 9 and 10 to 29, without a gap or an
    // overlap.
    EXPECT_EQ(QRect(QPoint(0, 0), QPoint(74, 9)), column.actionGeometry(first));
    EXPECT_EQ(QRect(QPoint(0, 10), QPoint(74, 29)), column.actionGeometry(second));
}

TEST(LineStyleMenusTest, PointerChoosesThePictureUnderTheRelease)
{
    OVLineStyleMenuItems items(nullptr);
    QList<QAction*> triggered;
    QObject::connect(&items, &OVLineStyleMenuItems::triggered, [&triggered](QAction* action) { triggered << action; });
    OVLineStyleWidget* widths = items.widthColumn();
    // The returned size is dropped; the call is there so that the pictures are placed before their
    // rectangles are read, as this widget is not shown.
    widths->sizeHint();
    QAction* thin = widths->actions().at(0);
    QAction* thick = widths->actions().at(5);
    const QPoint onThin = widths->actionGeometry(thin).center();
    const QPoint onThick = widths->actionGeometry(thick).center();

    sendMouse(widths, QEvent::MouseButtonPress, onThin, Qt::LeftButton);
    EXPECT_EQ(thin, widths->activeAction());
    // The drag ends on another picture than it began on, so the test can tell a choice made by the
    // release from one made by the press.
    sendMouse(widths, QEvent::MouseMove, onThick, Qt::LeftButton);
    EXPECT_EQ(thick, widths->activeAction());
    EXPECT_TRUE(triggered.isEmpty());
    sendMouse(widths, QEvent::MouseButtonRelease, onThick, Qt::NoButton);
    ASSERT_EQ(1, triggered.size());
    EXPECT_EQ(thick, triggered.first());
    EXPECT_TRUE(thick->isChecked());

    // Moving over no picture keeps the last one active; leaving clears it.
    sendMouse(widths, QEvent::MouseMove, QPoint(5, 10000), Qt::NoButton);
    // Eight pictures of 35 rows end before row 280, so y 10000 lies far below the last of them.
    EXPECT_EQ(thick, widths->activeAction());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widths, &leave);
    EXPECT_EQ(nullptr, widths->activeAction());
    // A release away from every picture chooses nothing.
    sendMouse(widths, QEvent::MouseButtonRelease, QPoint(5, 10000), Qt::NoButton);
    // Still the one choice from the release on the thick line.
    EXPECT_EQ(1, triggered.size());
}

TEST(LineStyleMenusTest, MenuShowsTheToolsColumnsHandsChoicesOnAndHides)
{
    ChoiceReceiver receiver;
    // The receiver becomes the menu's parent and so deletes it at the end of the test.
    OVLineStyleMenu* menu = MenuRendering::createLineStyleMenu(&receiver);
    ASSERT_TRUE(menu);
    EXPECT_EQ(&receiver, menu->parent());
    OVLineStyleMenuItems* items = menu->items();

    // With both flags true all four columns show; the later call with both false leaves the
    // widths.
    menu->setLineProperties(3, SDDashStyleDashDot, SDLineCapRoundAnchor, SDLineCapArrowAnchor, true, true);
    EXPECT_EQ(QList<int>{3}, checkedIndexes(items->widthColumn()));
    EXPECT_EQ(QList<int>{3}, checkedIndexes(items->styleColumn()));
    EXPECT_EQ(QList<int>{2}, checkedIndexes(items->startCapColumn()));
    EXPECT_EQ(QList<int>{4}, checkedIndexes(items->endCapColumn()));
    const int frame = menu->style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, menu);
    const QSize all = items->sizeHint();
    // The columns fill the menu except for a frame on each side, hence twice the frame in both
    // directions and an origin at (frame, frame).
    EXPECT_EQ(all + QSize(2 * frame, 2 * frame), menu->sizeHint());
    EXPECT_EQ(QRect(QPoint(frame, frame), all), items->geometry());

    // A pen has neither dash styles nor caps: the width column alone.
    menu->setLineProperties(0, SDDashStyleSolid, SDLineCapNoAnchor, SDLineCapNoAnchor, false, false);
    // The menu is not shown yet, so isVisible would be false for every column; isVisibleTo tells
    // which ones would appear with their parent.
    EXPECT_TRUE(items->widthColumn()->isVisibleTo(items));
    EXPECT_FALSE(items->styleColumn()->isVisibleTo(items));
    EXPECT_FALSE(items->startCapColumn()->isVisibleTo(items));
    EXPECT_FALSE(items->endCapColumn()->isVisibleTo(items));
    // The hidden columns must give up their space too, not just their pictures.
    EXPECT_EQ(items->widthColumn()->sizeHint().width(), items->sizeHint().width());
    EXPECT_LT(items->sizeHint().width(), all.width());

    // The menu has to be on screen first, or its hiding after the choice could not be seen.
    menu->show();
    ASSERT_TRUE(menu->isVisible());
    items->styleColumn()->actions().at(1)->trigger();
    ASSERT_EQ(1, receiver.choices.size());
    EXPECT_EQ((QStringList{"21", "1"}), receiver.choices.first()->data().toStringList());
    EXPECT_FALSE(menu->isVisible()) << "the menu hides after every choice";
}

#include "LineStyleMenusTest.moc"
