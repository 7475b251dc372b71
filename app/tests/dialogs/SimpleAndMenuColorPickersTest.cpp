// The two colour pickers of the pop-up menus: what a grid click, "More..."
// (answered through the colour dialog's test runner) and "No Fill" choose
// and report, that a choice hides the menu, and how the menu picker's grid
// layout follows the switch between one grid and two.
#include <gtest/gtest.h>

#include "ColorDialogRunner.h"
#include "ColorPickerTestSupport.h"
#include "OVColorMenu.h"
#include "OVMenuColorPicker.h"
#include "OVSimpleColorMenu.h"
#include "OVSimpleColorPicker.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>

namespace {

// Answers the colour dialog with a fixed colour (invalid: cancelled) and
// notes the colours it was opened with.
class ColorDialogAnswer
{
public:
    // The runner is shared by all pickers and answers at once without opening a dialog. It
    // captures this, so the object must stay at its address and live through the clicks it is to
    // answer.
    explicit ColorDialogAnswer(const QColor& answer)
    {
        ColorDialogRunner::setForTesting([this, answer](const QColor& initial, QWidget*) {
            opened << initial;
            return answer;
        });
    }
    // Puts the default runner back, so that no later click calls into a destroyed object.
    ~ColorDialogAnswer() { ColorDialogRunner::setForTesting(ColorDialogRunner::Runner()); }
    QList<QColor> opened;
};

QToolButton* toolButton(QWidget* widget, const char* name)
{
    auto* button = widget->findChild<QToolButton*>(QLatin1String(name));
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value. A missing button is reported by name, and null is still returned.
    EXPECT_NE(nullptr, button) << name;
    return button;
}

// The colour of cell 16 in the simple grid and in the outline grid, so it belongs with the
// clickCell(..., 16) calls below: changing one means changing the other.
const QColor kRed(255, 0, 0);
const QColor kNotInGrid(1, 2, 3);

// --- Simple picker ----------------------------------------------------------

TEST(SimpleColorPickerTest, AGridClickChoosesAndHidesTheMenu)
{
    OVSimpleColorMenu menu(nullptr);
    OVSimpleColorPicker* picker = menu.colorPicker();
    EXPECT_FALSE(picker->getColor().isValid()) << "nothing chosen yet";
    // The menu must be open before the click; otherwise the last check, that it is hidden, would
    // hold without the picker doing anything.
    menu.popup(QPoint(0, 0));
    ASSERT_TRUE(menu.isVisible());
    colorpicker::clickCell(picker->grid(), 16);
    EXPECT_EQ(kRed, picker->getColor());
    EXPECT_EQ(kRed, menu.getSelectedColor());
    EXPECT_FALSE(menu.isVisible());
}

TEST(SimpleColorPickerTest, AColourOutsideTheGridSelectsNoCellAndStartsTheColourDialog)
{
    ColorDialogAnswer answer(QColor(10, 20, 30));
    OVSimpleColorMenu menu(nullptr);
    OVSimpleColorPicker* picker = menu.colorPicker();
    // A preset marks its cell but does not count as a choice: getColor() stays invalid until a
    // cell or the colour dialog gives a colour.
    menu.setColor(kRed);
    EXPECT_EQ(kRed, colorpicker::selectedColor(picker->grid()));
    EXPECT_FALSE(picker->getColor().isValid()) << "a preset is no choice";
    menu.setColor(kNotInGrid);
    EXPECT_FALSE(colorpicker::selectedColor(picker->grid()).isValid());

    menu.popup(QPoint(0, 0));
    toolButton(picker, "SimpleColorPickerToolButton")->click();
    ASSERT_EQ(1, answer.opened.size());
    // The colour dialog opens with the preset although no cell shows it, so the picker keeps that
    // colour apart from the grid's selection.
    EXPECT_EQ(kNotInGrid, answer.opened.at(0));
    EXPECT_EQ(QColor(10, 20, 30), picker->getColor());
    EXPECT_TRUE(menu.isVisible()) << "the colour dialog's answer does not hide the menu";
    // Closed by hand, since the popup is still open and would otherwise stay up until the menu is
    // destroyed.
    menu.hide();
}

TEST(SimpleColorPickerTest, MoreAcceptedClearsTheGridAndCancelledChangesNothing)
{
    OVSimpleColorMenu menu(nullptr);
    OVSimpleColorPicker* picker = menu.colorPicker();
    colorpicker::clickCell(picker->grid(), 16);
    {
        // The braces matter: with round brackets the line would declare a function. The block ends
        // this runner before the next is set; a later destructor would take the newer runner away.
        ColorDialogAnswer cancelled{QColor()};
        toolButton(picker, "SimpleColorPickerToolButton")->click();
        EXPECT_EQ(1, cancelled.opened.size());
    }
    EXPECT_EQ(kRed, picker->getColor());
    EXPECT_EQ(kRed, colorpicker::selectedColor(picker->grid()));

    ColorDialogAnswer accepted(kNotInGrid);
    toolButton(picker, "SimpleColorPickerToolButton")->click();
    EXPECT_EQ(kNotInGrid, picker->getColor());
    EXPECT_FALSE(colorpicker::selectedColor(picker->grid()).isValid());
}

TEST(SimpleColorPickerTest, TheFormAndItsBlueMore)
{
    OVSimpleColorMenu menu(nullptr);
    OVSimpleColorPicker* picker = menu.colorPicker();
    QToolButton* more = toolButton(picker, "SimpleColorPickerToolButton");
    EXPECT_EQ(QStringLiteral("More..."), more->text());
    EXPECT_TRUE(more->autoRaise());
    EXPECT_EQ(QColor(Qt::blue), more->palette().color(QPalette::Active, QPalette::ButtonText));
    EXPECT_EQ(picker->grid(), picker->findChild<QWidget*>(QStringLiteral("ColorPicker")));
    EXPECT_TRUE(picker->grid()->selectionFollowsMouse());
    EXPECT_EQ(picker->minimumSize(), picker->maximumSize()) << "fixed to its size hint";
}

// --- Menu picker ------------------------------------------------------------

struct Reported {
    // Records what the picker reports, one list for each signal. The connected lambdas hold this
    // object's address, so it must not be copied or moved and has to outlive the reports.
    explicit Reported(OVMenuColorPicker& picker)
    {
        QObject::connect(&picker, &OVMenuColorPicker::outlineColorChanged, [this](const QColor& c) { outline << c; });
        QObject::connect(&picker, &OVMenuColorPicker::fillColorChanged, [this](const QColor& c) { fill << c; });
    }
    QList<QColor> outline;
    QList<QColor> fill;
};

TEST(MenuColorPickerTest, MoreReportsItsGridsColourAndStartsWithWhite)
{
    OVColorMenu menu(nullptr);
    auto* picker = new OVMenuColorPicker(&menu);
    menu.addColorPicker(picker);
    Reported reported(*picker);
    // The presets come after Reported is connected, and its lists are still empty below, so
    // setting a colour from outside sends no signal.
    picker->setOutlineColor(kRed);
    picker->setFillColor(kRed, false);
    {
        ColorDialogAnswer cancelled{QColor()};
        toolButton(picker, "ShapeOutlineToolButton")->click();
        toolButton(picker, "ShapeFillToolButton")->click();
        // One opening for each of the two buttons, so the empty lists below come from cancelling
        // and not from clicks that did nothing.
        EXPECT_EQ(2, cancelled.opened.size());
    }
    EXPECT_TRUE(reported.outline.isEmpty() && reported.fill.isEmpty()) << "cancelled: nothing";
    EXPECT_EQ(kRed, colorpicker::selectedColor(picker->outlineGrid()));
    EXPECT_EQ(kRed, colorpicker::selectedColor(picker->fillGrid()));

    ColorDialogAnswer answer(kNotInGrid);
    toolButton(picker, "ShapeOutlineToolButton")->click();
    EXPECT_EQ(QList<QColor>{kNotInGrid}, reported.outline);
    EXPECT_TRUE(reported.fill.isEmpty());
    EXPECT_FALSE(colorpicker::selectedColor(picker->outlineGrid()).isValid());
    // The outline answer clears the outline grid's mark alone; the fill grid keeps its red until
    // its own button is answered.
    EXPECT_EQ(kRed, colorpicker::selectedColor(picker->fillGrid()));

    toolButton(picker, "ShapeFillToolButton")->click();
    EXPECT_EQ(QList<QColor>{kNotInGrid}, reported.fill);
    EXPECT_FALSE(colorpicker::selectedColor(picker->fillGrid()).isValid());
    ASSERT_EQ(2, answer.opened.size());
    // White is the start even though both grids were preset to red, unlike the simple picker,
    // which opens with the preset.
    EXPECT_EQ(QColor(Qt::white), answer.opened.at(0));
    EXPECT_EQ(QColor(Qt::white), answer.opened.at(1));
}

TEST(MenuColorPickerTest, NoFillSendsTransparentBlackAndHidesTheMenu)
{
    OVColorMenu menu(nullptr);
    auto* picker = new OVMenuColorPicker(&menu);
    menu.addColorPicker(picker);
    Reported reported(*picker);
    picker->setFillColor(kRed, false);
    menu.popup(QPoint(0, 0));
    ASSERT_TRUE(menu.isVisible());
    picker->noFillButton()->click();
    ASSERT_EQ(1, reported.fill.size());
    const QColor none = reported.fill.at(0);
    EXPECT_EQ(0, none.red());
    EXPECT_EQ(0, none.green());
    EXPECT_EQ(0, none.blue());
    // Alpha 0 is what tells "No Fill" from an opaque black fill, whose red, green and blue are
    // zero as well.
    EXPECT_EQ(0, none.alpha());
    EXPECT_FALSE(colorpicker::selectedColor(picker->fillGrid()).isValid());
    // click() releases the button by itself, so the down state found afterwards is one the picker
    // sets to show that no fill is chosen.
    EXPECT_TRUE(picker->noFillButton()->isDown());
    EXPECT_FALSE(menu.isVisible());

    // An outline grid click hides it too.
    menu.popup(QPoint(0, 0));
    colorpicker::clickCell(picker->outlineGrid(), 16);
    EXPECT_EQ(QList<QColor>{kRed}, reported.outline);
    EXPECT_FALSE(menu.isVisible());
}

TEST(MenuColorPickerTest, NoFillPressedStaysThroughAFillColourSetFromOutside)
{
    OVMenuColorPicker picker(nullptr);
    picker.setFillColor(kRed, false);
    // Follow the button from here: true presses it and clears the grid; red with false marks the
    // red cell but leaves it down; the invalid colour at the end, also with false, lets it up.
    picker.setFillColor(QColor(0, 0, 0, 0), true);
    EXPECT_FALSE(colorpicker::selectedColor(picker.fillGrid()).isValid());
    EXPECT_TRUE(picker.noFillButton()->isDown());
    picker.setFillColor(kRed, false);
    EXPECT_EQ(kRed, colorpicker::selectedColor(picker.fillGrid()));
    EXPECT_TRUE(picker.noFillButton()->isDown());
    // A colour not in the grid selects no cell.
    picker.setFillColor(kNotInGrid, false);
    EXPECT_FALSE(colorpicker::selectedColor(picker.fillGrid()).isValid());
    picker.setFillColor(QColor(), false);
    EXPECT_FALSE(picker.noFillButton()->isDown());
}

// Where the layout has the spacer beside "No Fill", and how often.
int spacersAt(QGridLayout* layout, int row, int column)
{
    // Counted and not just looked for, so that a spacer put back twice shows as 2. Only an item's
    // top left cell is compared, and spacerItem() is null for widgets.
    int found = 0;
    for (int i = 0; i < layout->count(); ++i) {
        int r, c, rs, cs;
        layout->getItemPosition(i, &r, &c, &rs, &cs);
        if (layout->itemAt(i)->spacerItem() && r == row && c == column)
            ++found;
    }
    return found;
}

struct LayoutState {
    bool labelShown;
    int outlineRow;
    int spacers;
    bool fillShown;
};

LayoutState stateOf(OVMenuColorPicker& picker)
{
    auto* layout = picker.findChild<QGridLayout*>(QStringLiteral("gridLayout"));
    auto* label = picker.findChild<QLabel*>(QStringLiteral("label_2_2_2_2"));
    // If the grid is not in the layout, indexOf() gives -1 and getItemPosition() writes nothing.
    // The row then stays -1, which no test expects, and the span of 0 fails the check below.
    int r = -1, c, rs, cs = 0;
    const int index = layout->indexOf(picker.outlineGrid());
    layout->getItemPosition(index, &r, &c, &rs, &cs);
    EXPECT_EQ(2, cs) << "the outline grid spans two columns";
    const bool labelInLayout = layout->indexOf(label) >= 0;
    // The label must leave the layout when it is hidden and return when it is shown. isHidden() is
    // used because the picker itself is never shown here, and isVisible() would be false for every
    // child.
    EXPECT_EQ(labelInLayout, !label->isHidden());
    return {!label->isHidden(), r, spacersAt(layout, 2, 4), !picker.fillGrid()->isHidden()};
}

TEST(MenuColorPickerTest, SwitchingGridsBackAndForthRestoresTheLayoutOnce)
{
    OVMenuColorPicker picker(nullptr);
    const QSize both = picker.size();
    LayoutState state = stateOf(picker);
    EXPECT_TRUE(state.labelShown);
    EXPECT_EQ(1, state.outlineRow);
    EXPECT_EQ(1, state.spacers);
    EXPECT_TRUE(state.fillShown);
    EXPECT_FALSE(picker.singleColorPicker());

    // The same call is made twice on purpose: repeating it must change nothing. The first argument
    // asks for one grid, the second for the label to go, which moves the outline grid from row 1
    // to row 0.
    for (int i = 0; i < 2; ++i) {
        picker.displaySingleColorPicker(true, true);
        state = stateOf(picker);
        EXPECT_TRUE(picker.singleColorPicker());
        EXPECT_FALSE(state.labelShown);
        EXPECT_EQ(0, state.outlineRow);
        EXPECT_EQ(0, state.spacers);
        EXPECT_FALSE(state.fillShown);
        for (const char* name : {"ShapeFillToolButton", "FillColorLabel", "ShapeNoFillPushButton", "SeparatorLine"})
            EXPECT_TRUE(picker.findChild<QWidget*>(QLatin1String(name))->isHidden()) << name;
        EXPECT_LT(picker.width(), both.width());
        EXPECT_EQ(picker.minimumSize(), picker.maximumSize());
    }
    // The second round asks for two grids when they are already there; it must not add another
    // spacer or change the size.
    for (int i = 0; i < 2; ++i) {
        picker.displaySingleColorPicker(false, false);
        state = stateOf(picker);
        EXPECT_FALSE(picker.singleColorPicker());
        EXPECT_TRUE(state.labelShown);
        EXPECT_EQ(1, state.outlineRow);
        EXPECT_EQ(1, state.spacers) << "the spacer is back in its cell, once";
        EXPECT_TRUE(state.fillShown);
        EXPECT_EQ(both, picker.size());
    }
    // And once more to a single grid: the spacer leaves again.
    picker.displaySingleColorPicker(true, false);
    state = stateOf(picker);
    EXPECT_EQ(0, state.spacers);
    EXPECT_TRUE(state.labelShown) << "the label stays when not asked to go";
    // With the label kept, the outline grid stays in row 1 instead of moving up to row 0; the
    // spacer goes either way.
    EXPECT_EQ(1, state.outlineRow);
}

TEST(MenuColorPickerTest, TwoPickersKeepTheirLayoutsApart)
{
    OVMenuColorPicker first(nullptr);
    OVMenuColorPicker second(nullptr);
    first.displaySingleColorPicker(true, true);
    EXPECT_EQ(1, stateOf(second).spacers);
    // The second picker already shows both grids, so this call must neither add a spacer nor take
    // over the one removed from the first. The interleaved calls below would show any layout state
    // shared between pickers.
    second.displaySingleColorPicker(false, false);
    EXPECT_EQ(1, stateOf(second).spacers);
    EXPECT_EQ(0, stateOf(first).spacers);
    second.displaySingleColorPicker(true, true);
    first.displaySingleColorPicker(false, false);
    EXPECT_EQ(1, stateOf(first).spacers);
    EXPECT_EQ(0, stateOf(second).spacers);
    second.displaySingleColorPicker(false, false);
    EXPECT_EQ(1, stateOf(second).spacers);
    EXPECT_EQ(first.size(), second.size());
}

TEST(MenuColorPickerTest, TheFormsTexts)
{
    OVMenuColorPicker picker(nullptr);
    auto* outlineLabel = picker.findChild<QLabel*>(QStringLiteral("label_2_2_2_2"));
    auto* fillLabel = picker.findChild<QLabel*>(QStringLiteral("FillColorLabel"));
    // The label's text carries its font name besides the words, so parts of it are matched and not
    // the whole.
    EXPECT_TRUE(outlineLabel->text().contains(QStringLiteral("Outline Color")));
    EXPECT_TRUE(outlineLabel->text().contains(QStringLiteral("Sans Serif")));
    EXPECT_TRUE(fillLabel->text().contains(QStringLiteral("Fill Color")));
    EXPECT_EQ(QStringLiteral("No Fill"), picker.noFillButton()->text());
    EXPECT_TRUE(picker.noFillButton()->isFlat());
    for (const char* name : {"ShapeOutlineToolButton", "ShapeFillToolButton"}) {
        EXPECT_EQ(QStringLiteral("More..."), toolButton(&picker, name)->text());
        EXPECT_EQ(QColor(Qt::blue), toolButton(&picker, name)->palette().color(QPalette::Inactive, QPalette::ButtonText));
    }
    EXPECT_TRUE(picker.outlineGrid()->selectionFollowsMouse());
    EXPECT_TRUE(picker.fillGrid()->selectionFollowsMouse());
}

} // namespace
