// The theme view's room for the contextual toolbar, its name and buttons and
// the whiteboard widget it wraps; the use-theme dialog's form and scopes.
#include "FoliosetThemeView.h"
#include "OVUseThemeDialog.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <string>
#include <vector>

namespace {

// One doLayout call and what the view looks like after it.
struct Step {
    bool showing;
    bool atBottom;
    QRect geometry;
    // What isAdjustedForToolbar returns: true while the view has given up its strip.
    bool adjusted;
    // What isAdjustedForToolbar writes to its argument. It follows the latest call's atBottom,
    // even when no toolbar is showing.
    bool reportedAtBottom;
};

// The steps run in order on one view, so each starts from the geometry and flags that the one
// before it left.
struct LayoutCase {
    const char* name;
    std::vector<Step> steps;
};

// The full area without a toolbar. Taking the 36-pixel strip leaves a height of 600 - 36 = 564.
const QRect kStart(0, 0, 800, 600);

class ThemeViewTest : public ::testing::Test
{
protected:
    // The frame owns the view and deletes it, so the fixture holds a plain pointer. The frame must
    // stay declared before the view, since members are initialised in that order and the view
    // needs a constructed parent.
    ThemeViewTest() : view(new FoliosetThemeView(&frame))
    {
        frame.resize(1000, 800);
        view->setGeometry(kStart);
    }

    QWidget frame;
    FoliosetThemeView* view;
};

TEST_F(ThemeViewTest, BeforeTheFirstLayoutNothingIsAdjustedAndTheArgumentIsKept)
{
    // Both starting values are tried, because with one alone a call that wrote that very value
    // would go unnoticed.
    for (bool sentinel : {false, true}) {
        bool atBottom = sentinel;
        EXPECT_FALSE(view->isAdjustedForToolbar(atBottom));
        EXPECT_EQ(sentinel, atBottom);
    }
}

TEST_F(ThemeViewTest, TheStripOf36PixelsFollowsTheToolbar)
{
    // Room at the top moves y from 0 to 36, room at the bottom leaves y at 0, and both give height
    // 564. In the fourth case the strip was taken at the top and the toolbar then hides with
    // atBottom true: the view must still return to y = 0 and height 600, so the side comes from
    // the earlier call and not from the new argument.
    const std::vector<LayoutCase> cases = {
        {"room at the top, then at the bottom, then given back",
         {{true, false, QRect(0, 36, 800, 564), true, false},
          {true, true, QRect(0, 0, 800, 564), true, true},
          {false, true, kStart, false, true}}},
        {"no toolbar moves nothing; a later one takes the bottom",
         {{false, false, kStart, false, false},
          {false, true, kStart, false, true},
          {true, true, QRect(0, 0, 800, 564), true, true}}},
        {"the same flags again change nothing",
         {{true, true, QRect(0, 0, 800, 564), true, true},
          {true, true, QRect(0, 0, 800, 564), true, true},
          {true, false, QRect(0, 36, 800, 564), true, false},
          {false, false, kStart, false, false}}},
        {"the room goes back on the side it was taken",
         {{false, false, kStart, false, false},
          {true, false, QRect(0, 36, 800, 564), true, false},
          {false, true, kStart, false, true}}},
        {"showing at once on a new side takes it there",
         {{false, false, kStart, false, false},
          {true, true, QRect(0, 0, 800, 564), true, true},
          {false, false, kStart, false, false}}},
    };
    for (const LayoutCase& c : cases) {
        // A new view for each case, as doLayout depends on what earlier calls did.
        FoliosetThemeView fresh(&frame);
        fresh.setGeometry(kStart);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            fresh.doLayout(step.showing, step.atBottom);
            const std::string where = std::string(c.name) + ", step " + std::to_string(i + 1);
            EXPECT_EQ(step.geometry, fresh.geometry()) << where;
            // Preset to the opposite of the expected answer, so the check fails if the call leaves
            // the argument unwritten.
            bool atBottom = !step.reportedAtBottom;
            EXPECT_EQ(step.adjusted, fresh.isAdjustedForToolbar(atBottom)) << where;
            EXPECT_EQ(step.reportedAtBottom, atBottom) << where;
        }
    }
}

TEST_F(ThemeViewTest, TheLayoutWorksFromTheGeometryTheViewHasNow)
{
    view->doLayout(true, false);
    EXPECT_EQ(QRect(0, 36, 800, 564), view->geometry());
    // The host lays the view out anew (a bigger window).
    view->setGeometry(QRect(0, 36, 900, 664));
    view->doLayout(false, false);
    // The strip is given back to the present geometry: y goes from 36 to 0 and height from 664 to
    // 700, while the new width of 900 stays. Restoring a remembered rectangle would bring back 800
    // by 600.
    EXPECT_EQ(QRect(0, 0, 900, 700), view->geometry());
}

TEST_F(ThemeViewTest, SaveEmitsTheNameAsTypedAndCancelOnlyCancels)
{
    QSignalSpy saved(view, &FoliosetThemeView::OnSavedClicked);
    QSignalSpy cancelled(view, &FoliosetThemeView::OnCancelClicked);
    // An empty name and one with outer spaces are emitted unchanged, so the view neither refuses
    // nor trims a name.
    for (QString name : {QStringLiteral("Custom"), QString(), QStringLiteral("  sea  ")}) {
        view->SetThemeName(name);
        view->form().pushBtnSave->click();
        ASSERT_FALSE(saved.isEmpty());
        // takeLast also removes the record, which leaves the spy empty for the next pass and lets
        // the count of 1 further down stand for the typed name alone.
        EXPECT_EQ(name, saved.takeLast().at(0).toString());
    }
    view->form().editThemeName->clear();
    QTest::keyClicks(view->form().editThemeName, QStringLiteral("My theme "));
    view->form().pushBtnSave->click();
    ASSERT_EQ(1, saved.count());
    EXPECT_EQ(QStringLiteral("My theme "), saved.takeFirst().at(0).toString());

    view->form().pushBtnCancel->click();
    EXPECT_EQ(1, cancelled.count());
    // The spy was emptied just above, so anything in it now would have come from the Cancel click.
    EXPECT_TRUE(saved.isEmpty());
}

TEST_F(ThemeViewTest, TheWhiteboardTakesThePlaceholdersPlaceAndGivesItBack)
{
    frame.show();
    const Ui_widgetThemeView& ui = view->form();
    ASSERT_EQ(ui.widgetPagePlaceHolder, ui.hboxLayout1->itemAt(0)->widget());
    EXPECT_EQ(nullptr, view->whiteboardWidget());

    QWidget board;
    // Hidden on purpose, so that the later isHidden() check proves that inserting the board also
    // shows it.
    board.hide();
    view->InsertWhiteboardWidget(&board);
    EXPECT_EQ(&board, view->whiteboardWidget());
    EXPECT_EQ(view, board.parentWidget());
    EXPECT_FALSE(board.isHidden());
    // Still one item: the board replaced the placeholder in the layout and was not put beside it.
    EXPECT_EQ(1, ui.hboxLayout1->count());
    EXPECT_TRUE(ui.widgetPagePlaceHolder->isHidden());
    // focusWidget() tells which child last asked for the focus inside the view, so the check does
    // not need the window to be active.
    EXPECT_EQ(ui.editThemeName, view->focusWidget());

    view->RemoveWhiteboardWidget();
    EXPECT_EQ(nullptr, view->whiteboardWidget());
    ASSERT_EQ(1, ui.hboxLayout1->count());
    EXPECT_EQ(ui.widgetPagePlaceHolder, ui.hboxLayout1->itemAt(0)->widget());
    EXPECT_FALSE(ui.widgetPagePlaceHolder->isHidden());
    // Left where it is for its next place to take.
    EXPECT_EQ(view, board.parentWidget());
    EXPECT_FALSE(board.isHidden());
    // Removal took the board out of the layout but left it a child of the view. Detaching it here
    // means the second removal runs with no board in the view at all.
    board.setParent(nullptr);

    // Again, with nothing inserted: the placeholder stays.
    view->RemoveWhiteboardWidget();
    ASSERT_EQ(1, ui.hboxLayout1->count());
    EXPECT_EQ(ui.widgetPagePlaceHolder, ui.hboxLayout1->itemAt(0)->widget());
}

TEST_F(ThemeViewTest, TheFormNamesItsWidgets)
{
    const Ui_widgetThemeView& ui = view->form();
    EXPECT_EQ(QStringLiteral("widgetThemeView"), view->objectName());
    EXPECT_EQ(QSize(667, 443), view->minimumSize());
    EXPECT_EQ(QStringLiteral("Theme name:"), ui.labelThemeName->text());
    EXPECT_EQ(Qt::NoContextMenu, ui.editThemeName->contextMenuPolicy());
    EXPECT_EQ(QSize(400, 64), ui.widgetPagePlaceHolder->minimumSize());
    EXPECT_EQ(QStringLiteral("Save"), ui.pushBtnSave->text());
    EXPECT_EQ(QStringLiteral("Cancel"), ui.pushBtnCancel->text());
    EXPECT_EQ(ui.pushBtnSave, view->saveButton());
    EXPECT_EQ(ui.pushBtnCancel, view->cancelButton());
}

TEST(UseThemeDialogTest, TheScopeIsTheCheckedChoiceOnceAccepted)
{
    struct Case {
        const char* name;
        // Otherwise the number passed to choice(), which matches the scope expected in the next
        // field.
        int choose; // 0: leave the form as built
        int scope;
    } cases[] = {
        {"untouched", 0, 3},
        {"current group", 2, 2},
        {"current page", 1, 1},
        {"all pages again", 3, 3},
    };
    for (const Case& c : cases) {
        OVUseThemeDialog dialog(nullptr);
        // 0 stands for no scope. It must hold before the choice, after the choice and after
        // Cancel; only OK turns the checked button into 1, 2 or 3.
        EXPECT_EQ(0, dialog.getThemeScope()) << c.name;
        if (c.choose)
            dialog.choice(c.choose)->setChecked(true);
        EXPECT_EQ(0, dialog.getThemeScope()) << c.name << ": nothing before OK";
        // The dialog is never run with exec(); clicking the button is enough to set its result.
        dialog.form().buttonBox->button(QDialogButtonBox::Ok)->click();
        EXPECT_EQ(QDialog::Accepted, dialog.result()) << c.name;
        EXPECT_EQ(c.scope, dialog.getThemeScope()) << c.name;
    }
}

TEST(UseThemeDialogTest, CancelLeavesNoScope)
{
    OVUseThemeDialog dialog(nullptr);
    // Checking a choice first shows that Cancel discards it, and that the 0 below does not come
    // from an empty form.
    dialog.choice(1)->setChecked(true);
    dialog.form().buttonBox->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(QDialog::Rejected, dialog.result());
    EXPECT_EQ(0, dialog.getThemeScope());
}

TEST(UseThemeDialogTest, TheFormPlacesItsWidgetsInOneColumn)
{
    OVUseThemeDialog dialog(nullptr);
    const Ui_UseThemeDialog& ui = dialog.form();
    EXPECT_EQ(QStringLiteral("UseThemeDialog"), dialog.objectName());
    EXPECT_EQ(QStringLiteral("Insert Theme"), dialog.windowTitle());
    EXPECT_EQ(Qt::ApplicationModal, dialog.windowModality());
    EXPECT_EQ(QSize(416, 189), dialog.size());
    EXPECT_EQ(QSize(385, 185), dialog.minimumSize());
    EXPECT_TRUE(dialog.isSizeGripEnabled());
    // Each row begins 6 pixels below the end of the one above: 9 + 45 + 6 = 60, 60 + 22 + 6 = 88,
    // then 116 and 144. All share the left edge 9 and the width 397.
    struct Row {
        QWidget* widget;
        int y, height;
        QString text;
    } rows[] = {
        {ui.label, 9, 45, QStringLiteral("Please choose one of the following options and define theme's scope.")},
        {ui.radiobtnOnAllGroups, 60, 22, QStringLiteral("Insert theme on all pages")},
        {ui.radiobtnOnCurrentGroup, 88, 22, QStringLiteral("Insert theme on all pages of current group")},
        {ui.radiobtnCurrentPage, 116, 22, QStringLiteral("Insert theme on current page only")},
        {ui.buttonBox, 144, 32, QString()},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(QRect(9, row.y, 397, row.height), row.widget->geometry()) << row.widget->objectName().toStdString();
        // The casts choose the text check by widget type. The button box is neither a label nor a
        // radio button, so only its geometry is compared and its empty text goes unused.
        if (auto* label = qobject_cast<QLabel*>(row.widget)) {
            EXPECT_EQ(row.text, label->text());
        }
        if (auto* radio = qobject_cast<QRadioButton*>(row.widget)) {
            EXPECT_EQ(row.text, radio->text());
        }
    }
    EXPECT_TRUE(ui.radiobtnOnAllGroups->isChecked());
    EXPECT_EQ(ui.radiobtnOnAllGroups, dialog.choice(3));
    EXPECT_EQ(ui.radiobtnOnCurrentGroup, dialog.choice(2));
    EXPECT_EQ(ui.radiobtnCurrentPage, dialog.choice(1));
    // No button stands for 0, the value that getThemeScope uses for no scope.
    EXPECT_EQ(nullptr, dialog.choice(0));
    // Tab order: the three choices, then the buttons.
    EXPECT_EQ(ui.radiobtnOnCurrentGroup, ui.radiobtnOnAllGroups->nextInFocusChain());
    EXPECT_EQ(ui.radiobtnCurrentPage, ui.radiobtnOnCurrentGroup->nextInFocusChain());
    // The focus chain may list the button box itself or a widget inside it right after the last
    // choice, and both keep the wanted order.
    EXPECT_TRUE(ui.buttonBox->isAncestorOf(ui.radiobtnCurrentPage->nextInFocusChain()) ||
                ui.buttonBox == ui.radiobtnCurrentPage->nextInFocusChain());
}

} // namespace
