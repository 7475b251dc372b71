// The column toolbar: tools laid out in columns of one big or two small
// buttons, groups of columns rounded at their ends, and the moves between
// columns that the main toolbar makes while the user rearranges tools.
#include <gtest/gtest.h>

#include "ButtonColumn.h"
#include "DadaruToolbar.h"
#include "DragableToolButton.h"
#include "DragableWidgetAction.h"

#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QMenu>
#include <QPointer>

#include <memory>
#include <sstream>

namespace {

using namespace ToolbarBookEnd;
using namespace ToolbarButtonCorner;

// The toolbar's columns as "<style>[<texts of the real buttons>]".
QString describe(const DadaruToolbar& toolbar)
{
    QStringList columns;
    for (ButtonColumn* column : toolbar.columns()) {
        QList<DragableToolButton*> buttons;
        column->buttons(buttons);
        QStringList texts;
        for (DragableToolButton* button : buttons)
            texts << button->defaultAction()->text();
        columns << QString("%1[%2]").arg(column->bookEndStyle()).arg(texts.join(","));
    }
    return columns.join(" ");
}

// The column widgets in the order the toolbar shows them.
QList<ButtonColumn*> shownColumns(const DadaruToolbar& toolbar)
{
    QList<ButtonColumn*> columns;
    for (int i = 0; i < toolbar.layout()->count(); ++i)
        if (auto* column = qobject_cast<ButtonColumn*>(toolbar.layout()->itemAt(i)->widget()))
            columns << column;
    return columns;
}

class RecordingToolbar : public DadaruToolbar
{
public:
    RecordingToolbar() : DadaruToolbar(nullptr) {}
    void slotStartButtonMove(QWidget* button) override { moved << button; }
    QList<QWidget*> moved;
};

class DadaruToolbarTest : public ::testing::Test
{
protected:
    QAction* action(const QString& text)
    {
        actions.emplace_back(new QAction(text, nullptr));
        return actions.back().get();
    }
    DragableToolButton* button(const QString& text) const
    {
        for (const auto& held : actions)
            if (held->text() == text)
                return qobject_cast<DragableToolButton*>(toolbar.widgetForAction(held.get(), true));
        return nullptr;
    }

    // Declared first: the actions outlive the toolbar's buttons.
    std::vector<std::unique_ptr<QAction>> actions;
    RecordingToolbar toolbar;
};

} // namespace

TEST_F(DadaruToolbarTest, ToolsFillColumnsOfTwoAndGroupEndsAreStyled)
{
    toolbar.addAction(action("a"), false);
    EXPECT_EQ("3[a]", describe(toolbar));
    toolbar.addAction(action("b"), false);
    EXPECT_EQ("3[a,b]", describe(toolbar));
    ButtonColumn* first = toolbar.columns().at(0);
    EXPECT_EQ(2, first->layout()->count()) << "no blank once two real buttons share the column";
    toolbar.addAction(action("c"), false);
    EXPECT_EQ("0[a,b] 2[c]", describe(toolbar));
    toolbar.addAction(action("d"), false);
    EXPECT_EQ("0[a,b] 2[c,d]", describe(toolbar));
    toolbar.addAction(action("e"), true);
    EXPECT_EQ("0[a,b] 1[c,d] 2[e]", describe(toolbar));
    toolbar.addAction(action("f"), false);
    EXPECT_EQ("0[a,b] 1[c,d] 1[e] 2[f]", describe(toolbar));

    // The buttons draw the pieces of their column's place.
    EXPECT_EQ(TOP_FIRST, button("a")->drawingCorner());
    EXPECT_EQ(BOTTOM_FIRST, button("b")->drawingCorner());
    EXPECT_EQ(TOP_INNER, button("c")->drawingCorner());
    EXPECT_EQ(BOTTOM_INNER, button("d")->drawingCorner());
    EXPECT_EQ(TOP_INNER, button("e")->drawingCorner());
    EXPECT_EQ(TOP_LAST, button("f")->drawingCorner());
    EXPECT_TRUE(button("e")->isBigButton());
    EXPECT_EQ(QSize(46, 58), button("e")->minimumSize());
    EXPECT_EQ(QSize(32, 29), button("a")->maximumSize());
    EXPECT_EQ(shownColumns(toolbar), toolbar.columns());
}

TEST_F(DadaruToolbarTest, ToolAfterSeparatorStartsItsOwnGroup)
{
    toolbar.addAction(action("a"), false);
    toolbar.addSeparator();
    // The first column still has a free slot; the separator comes first.
    toolbar.addAction(action("b"), false);
    toolbar.addAction(action("c"), false);
    EXPECT_EQ("3[a] 3[b,c]", describe(toolbar));
    ASSERT_EQ(1, toolbar.separators().size());
    QWidget* separator = toolbar.separators().firstKey();
    EXPECT_EQ("separator", separator->windowIconText());
    EXPECT_EQ(DadaruToolbar::SEPARATOR_WIDTH, separator->minimumWidth());
    EXPECT_EQ(QSizePolicy::Minimum, separator->sizePolicy().horizontalPolicy());
    QAction* stretching = toolbar.insertSeparator(nullptr, true);
    EXPECT_EQ(QSizePolicy::Expanding, toolbar.separators().key(stretching)->sizePolicy().horizontalPolicy());
}

TEST_F(DadaruToolbarTest, ColumnKeepsItsShapeWithBlanks)
{
    ButtonColumn column(nullptr);
    EXPECT_EQ(ToolbarBookEnd::NONE, column.bookEndStyle());
    EXPECT_TRUE(column.isEmpty());
    EXPECT_FALSE(column.isFull());
    EXPECT_FALSE(column.addButtonAction(nullptr, false));

    // One small button: a small blank below it; neither full nor empty.
    QAction* a = action("a");
    ASSERT_TRUE(column.addButtonAction(a, false));
    ASSERT_EQ(2, column.layout()->count());
    DragableToolButton* blank = column.buttonAtIndex(1);
    ASSERT_TRUE(blank);
    EXPECT_FALSE(blank->defaultAction());
    EXPECT_FALSE(blank->isBigButton());
    EXPECT_FALSE(column.isFull());
    EXPECT_FALSE(column.isEmpty());
    EXPECT_EQ(1, column.realItemsCount());
    EXPECT_TRUE(column.isButtonIndexOpen(1));
    EXPECT_FALSE(column.isButtonIndexOpen(0));
    EXPECT_FALSE(column.isButtonIndexOpen(2));
    EXPECT_EQ(a, column.getAnyButtonAction());

    // A big button only goes into a column that holds nothing.
    EXPECT_FALSE(column.addButtonAction(action("big"), true));
    ButtonColumn blanks(nullptr);
    blanks.populateWithBlankButtons(QSize(46, 58));
    EXPECT_EQ(2, blanks.layout()->count());
    EXPECT_FALSE(blanks.buttonAtIndex(0)->isBigButton()) << "blanks are small whatever size is asked";
    EXPECT_TRUE(blanks.isEmpty());
    EXPECT_FALSE(blanks.addButtonAction(action("big"), true));
    blanks.removeBlankButtons();
    EXPECT_EQ(0, blanks.layout()->count());
    EXPECT_TRUE(blanks.addButtonAction(action("big"), true));
    EXPECT_EQ(1, blanks.layout()->count());

    // One big button: every slot is open to a small button, which shrinks it.
    EXPECT_TRUE(blanks.isFull());
    EXPECT_TRUE(blanks.isBigButtonOccupied());
    EXPECT_TRUE(blanks.isButtonIndexOpen(0));
    EXPECT_TRUE(blanks.isButtonIndexOpen(1));
}

TEST_F(DadaruToolbarTest, ColumnTakesExistingButtonsIntoOpenSlots)
{
    // Into an empty column, at the bottom: a blank keeps the top.
    ButtonColumn column(nullptr);
    column.setBookEndStyle(SINGLE);
    auto* lower = new DragableToolButton(nullptr);
    lower->setDefaultAction(action("lower"));
    lower->setBigButton(false);
    ASSERT_TRUE(column.insertButton(lower, 1));
    EXPECT_EQ(lower, column.buttonAtIndex(1));
    EXPECT_FALSE(column.buttonAtIndex(0)->defaultAction());
    EXPECT_EQ(BOTTOM_ONLY, lower->drawingCorner());
    EXPECT_EQ(&column, lower->parentWidget());

    // Into the blank's place on top.
    auto* upper = new DragableToolButton(nullptr);
    upper->setDefaultAction(action("upper"));
    upper->setBigButton(false);
    ASSERT_TRUE(column.insertButton(upper, 0));
    EXPECT_EQ(upper, column.buttonAtIndex(0));
    EXPECT_EQ(lower, column.buttonAtIndex(1));
    EXPECT_EQ(2, column.layout()->count());
    EXPECT_EQ(1, column.getButtonIndex(lower));
    EXPECT_EQ(-1, column.getButtonIndex(nullptr));

    // A big button never joins real ones; nor does a null one.
    auto* big = new DragableToolButton(&column);
    big->setDefaultAction(action("big"));
    big->setBigButton(true);
    EXPECT_FALSE(column.insertButton(big, 0));
    EXPECT_FALSE(column.insertButton(nullptr, 0));

    // Evicting leaves a blank of the same shape and corner; the button
    // lives on.
    DragableToolButton* evicted = column.evictButton(upper);
    EXPECT_EQ(upper, evicted);
    DragableToolButton* blank = column.buttonAtIndex(0);
    ASSERT_TRUE(blank);
    EXPECT_FALSE(blank->defaultAction());
    EXPECT_EQ(TOP_ONLY, blank->drawingCorner());
    EXPECT_EQ(upper->minimumSize(), blank->minimumSize());
    EXPECT_EQ(1, column.realItemsCount());
    EXPECT_EQ(nullptr, column.evictButton(upper)) << "no longer held";
    EXPECT_EQ(nullptr, column.evictButton(7));
    delete upper;

    // A small button next to a big one shrinks it; its blank goes to the
    // side the new button does not take.
    ButtonColumn shrinking(nullptr);
    ASSERT_TRUE(shrinking.addButtonAction(action("wide"), true));
    DragableToolButton* wide = shrinking.buttonAtIndex(0);
    auto* narrow = new DragableToolButton(nullptr);
    narrow->setDefaultAction(action("narrow"));
    narrow->setBigButton(false);
    ASSERT_TRUE(shrinking.insertButton(narrow, 0));
    EXPECT_EQ(narrow, shrinking.buttonAtIndex(0));
    EXPECT_EQ(wide, shrinking.buttonAtIndex(1));
    EXPECT_FALSE(wide->isBigButton());
    EXPECT_EQ(2, shrinking.layout()->count());
}

TEST_F(DadaruToolbarTest, RemovingToolsRestylesTheNeighbourOfAVanishedColumn)
{
    toolbar.addAction(action("a"), true);
    toolbar.addAction(action("b"), false);
    EXPECT_EQ("0[a] 2[b]", describe(toolbar));
    QAction* a = actions.front().get();
    toolbar.removeAction(a);
    EXPECT_EQ("3[b]", describe(toolbar));
    EXPECT_EQ(nullptr, toolbar.widgetForAction(a, true));
    EXPECT_EQ(shownColumns(toolbar), toolbar.columns());

    // A column that keeps a tool stays; its blank takes the removed place.
    toolbar.addAction(action("c"), false);
    toolbar.addAction(action("d"), false);
    EXPECT_EQ("0[b,c] 2[d]", describe(toolbar));
    toolbar.removeAction(actions.at(1).get());
    EXPECT_EQ("0[c] 2[d]", describe(toolbar));
    EXPECT_FALSE(toolbar.columns().at(0)->buttonAtIndex(0)->defaultAction());

    // The right end goes: its left neighbour is alone again.
    toolbar.removeAction(actions.at(3).get());
    EXPECT_EQ("3[c]", describe(toolbar));
    // An action no column holds changes nothing.
    QAction stranger("stranger", nullptr);
    toolbar.removeAction(&stranger);
    EXPECT_EQ("3[c]", describe(toolbar));
    EXPECT_EQ(1, shownColumns(toolbar).size());
}

TEST_F(DadaruToolbarTest, InsertingTakesTheSlotOfTheDropAndMakesColumnsWhereNeeded)
{
    toolbar.addAction(action("a"), false);
    QAction* separator = toolbar.addSeparator();
    toolbar.addAction(action("b"), false);
    toolbar.addAction(action("c"), false);
    toolbar.addAction(action("d"), false);
    EXPECT_EQ("3[a] 0[b,c] 2[d]", describe(toolbar));

    // Into the free slot of a column: the lower one for a drop below the
    // middle.
    toolbar.setWasDnDFromTop(false);
    toolbar.insertAction(actions.at(0).get(), action("e"), false);
    EXPECT_EQ("3[a,e] 0[b,c] 2[d]", describe(toolbar));
    EXPECT_EQ(1, toolbar.columns().at(0)->getButtonIndex(button("e")));

    // A full column gets a new column in front of it; the flag is reset.
    toolbar.setWasDnDFromTop(true);
    toolbar.insertAction(actions.at(1).get(), action("f"), false);
    EXPECT_EQ("3[a,e] 0[f] 1[b,c] 2[d]", describe(toolbar));
    toolbar.setWasDnDFromTop(false);
    toolbar.insertAction(actions.at(0).get(), action("g"), true);
    EXPECT_EQ("0[g] 2[a,e] 0[f] 1[b,c] 2[d]", describe(toolbar));
    EXPECT_TRUE(toolbar.wasDnDFromTop());
    EXPECT_EQ(shownColumns(toolbar), toolbar.columns());

    // In front of a separator: a new column, the list in toolbar order and
    // every group styled again.
    toolbar.insertAction(separator, action("h"), false);
    EXPECT_EQ("0[g] 1[a,e] 2[h] 0[f] 1[b,c] 2[d]", describe(toolbar));
    EXPECT_EQ(shownColumns(toolbar), toolbar.columns());

    // Before a column's own action: in front of that column.
    toolbar.insertAction(toolbar.columnAction(toolbar.columns().at(0)), action("i"), false);
    EXPECT_EQ("0[i] 1[g] 1[a,e] 2[h] 0[f] 1[b,c] 2[d]", describe(toolbar));
    // Before nothing known: appended.
    toolbar.insertAction(nullptr, action("j"), false);
    EXPECT_EQ("0[i] 1[g] 1[a,e] 2[h] 0[f] 1[b,c] 2[d,j]", describe(toolbar));
    EXPECT_EQ(shownColumns(toolbar), toolbar.columns());
}

TEST_F(DadaruToolbarTest, BigButtonsGrowInPlaceOrMoveToANewColumn)
{
    toolbar.addAction(action("a"), false);
    toolbar.addAction(action("b"), false);
    toolbar.addAction(action("c"), false);
    EXPECT_EQ("0[a,b] 2[c]", describe(toolbar));

    // A lone small button grows where it is; its blank goes.
    toolbar.convertToBigButton(button("c"));
    EXPECT_EQ("0[a,b] 2[c]", describe(toolbar));
    EXPECT_TRUE(button("c")->isBigButton());
    EXPECT_EQ(1, toolbar.columns().at(1)->layout()->count());

    // A button sharing its column moves into a new big column in front.
    DragableToolButton* b = button("b");
    toolbar.convertToBigButton(b);
    EXPECT_EQ("0[b] 1[a] 2[c]", describe(toolbar));
    EXPECT_EQ(b, button("b")) << "the same button moved";
    EXPECT_TRUE(b->isBigButton());
    EXPECT_EQ(TOP_FIRST, b->drawingCorner());
    EXPECT_EQ(shownColumns(toolbar), toolbar.columns());
    toolbar.convertToBigButton(nullptr);
    EXPECT_EQ("0[b] 1[a] 2[c]", describe(toolbar));

    // Swapping neighbours keeps each place's style.
    toolbar.swapColumns(button("c"), toolbar.columns().at(1));
    EXPECT_EQ("0[b] 1[c] 2[a]", describe(toolbar));
    EXPECT_EQ(shownColumns(toolbar), toolbar.columns());
    EXPECT_EQ(TOP_INNER, button("c")->drawingCorner());
}

TEST_F(DadaruToolbarTest, NeighboursAndPointLookups)
{
    toolbar.addAction(action("a"), false);
    toolbar.addAction(action("b"), false);
    toolbar.addAction(action("c"), false);
    toolbar.addSeparator();
    toolbar.addAction(action("d"), true);
    ButtonColumn* first = toolbar.columns().at(0);
    ButtonColumn* second = toolbar.columns().at(1);
    ButtonColumn* third = toolbar.columns().at(2);

    ButtonColumn* marker = third;
    ButtonColumn* left = marker;
    ButtonColumn* right = nullptr;
    EXPECT_EQ(first, toolbar.neighbors(button("a"), left, right));
    EXPECT_EQ(marker, left) << "nothing before the first column";
    EXPECT_EQ(second, right);
    left = right = nullptr;
    EXPECT_EQ(third, toolbar.neighbors(button("d"), left, right));
    EXPECT_EQ(second, left);
    EXPECT_EQ(nullptr, right);

    QWidget* separator = toolbar.separators().firstKey();
    EXPECT_EQ(second, toolbar.getLeftNeighbor(separator));
    EXPECT_EQ(third, toolbar.getRightNeighbor(separator));
    EXPECT_EQ(nullptr, toolbar.getLeftNeighbor(first));
    EXPECT_EQ(nullptr, toolbar.getRightNeighbor(third));
    EXPECT_EQ(nullptr, toolbar.getLeftNeighbor(button("a")));
    EXPECT_EQ(first, toolbar.columnForButton(button("b")));
    EXPECT_EQ(nullptr, toolbar.columnForButton(nullptr));

    toolbar.resize(400, 70);
    toolbar.show();
    toolbar.layout()->activate();
    QApplication::processEvents();
    auto at = [this](QWidget* widget, QPoint local) {
        return widget->mapTo(&toolbar, local);
    };
    const QPoint onB = at(button("b"), QPoint(5, 5));
    EXPECT_EQ(button("b"), toolbar.buttonAt(onB.x(), onB.y()));
    EXPECT_EQ(first, toolbar.columnAt(onB.x(), onB.y()));
    const QPoint onSeparator = at(separator, QPoint(2, 5));
    EXPECT_EQ(separator, toolbar.buttonAt(onSeparator.x(), onSeparator.y()));
    EXPECT_EQ(nullptr, toolbar.columnAt(onSeparator.x(), onSeparator.y()));
    // The blank under c belongs to the column but is no tool of it.
    const QPoint onBlank = at(second->buttonAtIndex(1), QPoint(5, 5));
    EXPECT_FALSE(qobject_cast<DragableToolButton*>(toolbar.buttonAt(onBlank.x(), onBlank.y()))->defaultAction());
}

TEST_F(DadaruToolbarTest, SyncColumnsPutsTheListInToolbarOrderAndStylesEveryGroup)
{
    toolbar.addAction(action("a"), true);
    toolbar.addAction(action("b"), true);
    toolbar.addAction(action("c"), true);
    toolbar.addSeparator();
    toolbar.addAction(action("d"), true);
    ButtonColumn* c = toolbar.columns().at(2);
    ButtonColumn* d = toolbar.columns().at(3);
    // The main toolbar moves columns on the toolbar itself, then syncs.
    toolbar.QWidget::insertAction(toolbar.columnAction(toolbar.columns().at(0)), toolbar.columnAction(d));
    toolbar.QWidget::insertAction(toolbar.columnAction(toolbar.columns().at(0)), toolbar.columnAction(c));
    toolbar.syncColumns();
    EXPECT_EQ(shownColumns(toolbar), toolbar.columns());
    EXPECT_EQ("0[d] 1[c] 1[a] 2[b]", describe(toolbar));
}

TEST_F(DadaruToolbarTest, ClearForgetsColumnsAndSeparators)
{
    toolbar.addAction(action("a"), false);
    toolbar.addSeparator();
    toolbar.addAction(action("b"), false);
    QPointer<QWidget> separator = toolbar.separators().firstKey();
    QPointer<ButtonColumn> column = toolbar.columns().first();
    toolbar.clear();
    EXPECT_TRUE(toolbar.columns().isEmpty());
    EXPECT_TRUE(toolbar.separators().isEmpty()) << "drop handling must not find a separator that is gone";
    EXPECT_TRUE(toolbar.actions().isEmpty());
    EXPECT_FALSE(column);
    EXPECT_FALSE(separator);
    EXPECT_EQ(nullptr, toolbar.widgetForAction(actions.front().get(), true));

    // A fresh start after clearing.
    toolbar.addAction(action("c"), false);
    EXPECT_EQ("3[c]", describe(toolbar));
}

TEST_F(DadaruToolbarTest, ButtonsTakeTheActionsMenuSettingsAndReportMovesLater)
{
    DragableWidgetAction pens("pens", nullptr);
    QMenu menu;
    pens.setMenu(&menu);
    pens.setPopupMode(QToolButton::MenuButtonPopup);
    DragableWidgetAction quiet("quiet", nullptr);
    quiet.setShowsMenuInToolbar(false);
    toolbar.addAction(&pens, false);
    toolbar.addAction(action("plain"), false);
    toolbar.addAction(&quiet, false);
    auto* shown = qobject_cast<DragableToolButton*>(toolbar.widgetForAction(&pens, true));
    ASSERT_TRUE(shown);
    EXPECT_EQ(QToolButton::MenuButtonPopup, shown->popupMode());
    EXPECT_TRUE(shown->showsMenu());
    EXPECT_FALSE(qobject_cast<DragableToolButton*>(toolbar.widgetForAction(&quiet, true))->showsMenu());
    EXPECT_EQ(QToolButton::DelayedPopup, button("plain")->popupMode());

    // The move reaches the toolbar through the event loop.
    emit shown->startButtonMove(shown);
    EXPECT_TRUE(toolbar.moved.isEmpty());
    QApplication::processEvents();
    ASSERT_EQ(1, toolbar.moved.size());
    EXPECT_EQ(shown, toolbar.moved.first());

    // A tool taken off the toolbar no longer reports; its button is gone.
    QPointer<DragableToolButton> gone = shown;
    toolbar.removeAction(&pens);
    EXPECT_FALSE(gone);
    toolbar.removeAction(&quiet);
    toolbar.removeAction(actions.front().get());
    EXPECT_TRUE(toolbar.columns().isEmpty());
}

TEST_F(DadaruToolbarTest, ColumnDescribesItsRealButtons)
{
    ButtonColumn column(nullptr);
    column.setBookEndStyle(LEFT_END);
    column.addButtonAction(action("Pen"), false);
    column.buttonAtIndex(0)->setWindowIconText("pen");
    std::ostringstream text;
    text << column;
    EXPECT_EQ("ButtonColumn (0): 0:[pen]", text.str());

    QString debugText;
    QDebug(&debugText) << column;
    EXPECT_EQ("ButtonColumn (0): 0:[\"Pen\"]", debugText.trimmed());
}
