// The properties tab's hand-made layout: group buttons, the selected
// group's container, the Save Tool Properties button and its votes, and the
// container's stacking and scrolling of its editors.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "PropertiesNotifierTestSupport.h"
#include "OVGalleryTabWidget.h"
#include "OVSidePageDockWidget.h"
#include "PropertiesTabImpl.h"
#include "PropertiesTabView.h"

namespace {

// Counts the requests to save the tool's settings.
class CSaveCounter : public CNullPropertiesNotifier
{
public:
    void OnSaveToolSettings() override { ++saves; }

    int saves = 0;
};

class PropertiesTabViewTest : public ::testing::Test
{
protected:
    // Shown, as in the side dock: only shown containers are hidden again.
    void SetUp() override
    {
        view->resize(250, 400);
        view->show();
    }

    // The container is created without a parent, and addPropertyGroup makes it a child of the
    // view. The returned pointer is therefore not for the caller to delete while the group is
    // registered.
    PropertiesTabItemView* group(const QString& title)
    {
        auto* container = new PropertiesTabItemView(nullptr);
        view->addPropertyGroup(title, container);
        return container;
    }
    // An index out of range gives a null pointer instead of an assertion in the list.
    QPushButton* button(int index) { return view->groupButtons().value(index, nullptr); }

    // Held by pointer so that a test can destroy the view early and see what goes with it.
    std::unique_ptr<PropertiesTabView> view{new PropertiesTabView(nullptr)};
};

TEST_F(PropertiesTabViewTest, TheFirstGroupIsSelectedHighlightedAndFillsTheTabBelowItsButton)
{
    EXPECT_EQ(QSize(250, 400), view->sizeHint());
    PropertiesTabItemView* fill = group(QStringLiteral("Fill Effects"));
    EXPECT_EQ(QStringLiteral("Fill Effects"), view->selectedPropertyGroup());
    ASSERT_EQ(1, view->groupButtons().size());
    EXPECT_EQ(QRect(0, 0, 250, 25), button(0)->geometry());
    EXPECT_EQ(QFont::Bold, button(0)->font().weight());
    EXPECT_EQ(view->palette().color(QPalette::Highlight), button(0)->palette().color(QPalette::Button));
    // The button can be reached with the Tab key, but a mouse click does not move the keyboard
    // focus to it.
    EXPECT_EQ(Qt::TabFocus, button(0)->focusPolicy());
    // The container starts 5 below the 25 high button and ends 1 short of the bottom: 400 - 30 - 1
    // = 369.
    EXPECT_EQ(QRect(0, 30, 250, 369), fill->geometry());
    EXPECT_FALSE(fill->isHidden());
    EXPECT_EQ(view.get(), fill->parentWidget());
    EXPECT_TRUE(view->saveToolSettingsButton()->isHidden());
}

TEST_F(PropertiesTabViewTest, ButtonsStackAndOnlyTheSelectedGroupIsShown)
{
    PropertiesTabItemView* fill = group(QStringLiteral("Fill Effects"));
    PropertiesTabItemView* line = group(QStringLiteral("Line Style"));
    PropertiesTabItemView* text = group(QStringLiteral("Text Style"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(25 * i, button(i)->y()) << i;
    // Three buttons of 25 and the gap of 5 give 80. The container sits below all the buttons, not
    // directly under its own.
    EXPECT_EQ(80, fill->y());
    EXPECT_TRUE(line->isHidden());
    EXPECT_TRUE(text->isHidden());
    EXPECT_EQ(QFont::Normal, button(1)->font().weight());

    // The third and any later button select their own group, also after
    // an earlier one is gone.
    group(QStringLiteral("Object Animation"));
    button(3)->click();
    EXPECT_EQ(QStringLiteral("Object Animation"), view->selectedPropertyGroup());
    button(2)->click();
    EXPECT_EQ(QStringLiteral("Text Style"), view->selectedPropertyGroup());
    EXPECT_FALSE(text->isHidden());
    EXPECT_TRUE(fill->isHidden());
    // The remaining buttons move up one index. Each must still select the group named on it, which
    // would fail if a button remembered its old position.
    view->removePropertyGroup(QStringLiteral("Fill Effects"));
    for (int i = 0; i < 3; ++i) {
        button(i)->click();
        EXPECT_EQ(button(i)->text(), view->selectedPropertyGroup()) << i;
    }
    // Removing a group does not delete its container. Deleting a child by hand is fine in Qt,
    // since it takes itself off its parent's list and is not deleted a second time.
    delete fill;
}

// The tab asks for the width that shows the shown group's editors whole:
// an editor's controls placed by hand, an editor of a fixed width; and
// tells whenever that width changes, with the group or within it.
TEST_F(PropertiesTabViewTest, TheTabAsksForTheWidthOfTheShownGroupsEditors)
{
    PropertiesTabItemView* narrow = group(QStringLiteral("Text Style"));
    // An editor without a fixed width or children of its own does not ask for more room, so this
    // group stays at the minimum of 250.
    new QWidget(narrow);
    PropertiesTabItemView* wide = group(QStringLiteral("Object Animation"));
    auto* box = new QWidget(wide);
    box->setGeometry(0, 0, 250, 100);
    auto* combo = new QWidget(box);
    // The control reaches to 170 + 100 = 270, beyond the 250 of its box. The extent of the
    // children counts, so with margins of 10 on both sides the tab asks for 290.
    combo->setGeometry(170, 20, 100, 26);
    auto* fixed = new QWidget(wide);
    fixed->setFixedSize(250, 60);
    QSignalSpy changed(view.get(), &PropertiesTabView::shownWidthChanged);

    EXPECT_EQ(250, view->sizeHint().width()) << "never narrower than before";
    view->setSelectedPropertyGroup(QStringLiteral("Object Animation"));
    EXPECT_EQ(10 + 170 + 100 + 10, view->sizeHint().width()) << "the control placed by hand";
    EXPECT_EQ(1, changed.count());
    combo->hide();
    // Hiding a control inside an editor is noticed at the container's next layout. After that the
    // fixed editor decides: 10 + 250 + 10 = 270.
    wide->doLayout();
    EXPECT_EQ(10 + 250 + 10, view->sizeHint().width()) << "the editor of a fixed width";
    EXPECT_EQ(2, changed.count());
    view->setSelectedPropertyGroup(QStringLiteral("Text Style"));
    EXPECT_EQ(250, view->sizeHint().width());
    // The widths went 250, 290, 270 and 250, one signal for each change.
    EXPECT_EQ(3, changed.count());
}

TEST_F(PropertiesTabViewTest, AGroupUnderAKnownTitleReplacesTheContainerWithoutASecondButton)
{
    PropertiesTabItemView* first = group(QStringLiteral("Fill Effects"));
    PropertiesTabItemView* second = group(QStringLiteral("Fill Effects"));
    EXPECT_EQ(1, view->groupButtons().size());
    EXPECT_EQ(1, view->numberOfPropertyGroups());
    // The title is the key, so the second container takes over the entry and the existing button
    // now shows it.
    EXPECT_EQ(second, view->propertyGroups().value(QStringLiteral("Fill Effects")));
    EXPECT_NE(first, view->propertyGroups().value(QStringLiteral("Fill Effects")));
    EXPECT_FALSE(second->isHidden());
    EXPECT_EQ(QRect(0, 30, 250, 369), second->geometry());
}

TEST_F(PropertiesTabViewTest, RemovingTheSelectedGroupSelectsTheFirstRemainingOne)
{
    PropertiesTabItemView* fill = group(QStringLiteral("Fill Effects"));
    group(QStringLiteral("Line Style"));
    group(QStringLiteral("Text Style"));
    view->setSelectedPropertyGroup(QStringLiteral("Text Style"));
    // Selection falls back to the first group, Fill Effects, and not to the neighbour Line Style.
    view->removePropertyGroup(QStringLiteral("Text Style"));
    EXPECT_EQ(QStringLiteral("Fill Effects"), view->selectedPropertyGroup());
    EXPECT_EQ(2, view->groupButtons().size());
    view->removePropertyGroup(QStringLiteral("No Such Group"));
    EXPECT_EQ(2, view->groupButtons().size());

    // A QPointer turns null when its object is deleted, which tells a container that was merely
    // hidden from one that was destroyed.
    QPointer<PropertiesTabItemView> kept(fill);
    view->removeAllPropertyGroups();
    EXPECT_TRUE(view->groupButtons().isEmpty());
    EXPECT_EQ(0, view->numberOfPropertyGroups());
    EXPECT_TRUE(view->selectedPropertyGroup().isEmpty());
    ASSERT_FALSE(kept.isNull());
    EXPECT_TRUE(kept->isHidden());
    // Registered containers are the view's children and go with it.
    view.reset();
    EXPECT_TRUE(kept.isNull());
}

TEST_F(PropertiesTabViewTest, SelectingTheSameTitleDoesNotLayOutAndAnUnknownOneLaysOutKeepingTheSelection)
{
    PropertiesTabItemView* fill = group(QStringLiteral("Fill Effects"));
    group(QStringLiteral("Line Style"));
    // An impossible rectangle serves as a marker. As long as it survives, no layout has run.
    fill->setGeometry(1, 2, 3, 4);
    view->setSelectedPropertyGroup(QStringLiteral("Fill Effects"));
    EXPECT_EQ(QRect(1, 2, 3, 4), fill->geometry());
    // Titles are case-sensitive, so this one counts as unknown. It keeps the selection but does
    // lay out: two buttons and the gap give 55, and 400 - 55 - 1 = 344.
    view->setSelectedPropertyGroup(QStringLiteral("fill effects"));
    EXPECT_EQ(QStringLiteral("Fill Effects"), view->selectedPropertyGroup());
    EXPECT_EQ(QRect(0, 55, 250, 344), fill->geometry());
}

TEST_F(PropertiesTabViewTest, ASelectedTitleWithoutItsButtonShowsTheLastGroupUnhighlighted)
{
    group(QStringLiteral("Fill Effects"));
    PropertiesTabItemView* line = group(QStringLiteral("Line Style"));
    // Layout is held off while the odd state is built, since a null container is registered for a
    // moment.
    view->setSuppressLayout(true);
    view->removeAllPropertyGroups();
    // The entry exists just long enough for the title to be accepted as selected. Clearing the map
    // then leaves a selected title that has neither a button nor a container.
    view->propertyGroups().insert(QStringLiteral("Hidden"), nullptr);
    view->setSelectedPropertyGroup(QStringLiteral("Hidden"));
    view->propertyGroups().clear();
    view->setSuppressLayout(false);
    group(QStringLiteral("Fill Effects"));
    // The container survived removeAllPropertyGroups and is registered again. Neither title
    // matches the selected one, so the last group is shown and no button is highlighted.
    view->addPropertyGroup(QStringLiteral("Line Style"), line);
    EXPECT_EQ(QStringLiteral("Hidden"), view->selectedPropertyGroup());
    EXPECT_FALSE(line->isHidden());
    EXPECT_EQ(QFont::Normal, button(0)->font().weight());
    EXPECT_EQ(QFont::Normal, button(1)->font().weight());
}

TEST_F(PropertiesTabViewTest, SaveToolPropertiesSitsCentredBelowAShorterGroup)
{
    PropertiesTabItemView* fill = group(QStringLiteral("Fill Effects"));
    QPushButton* save = view->saveToolSettingsButton();
    save->resize(120, 30);
    view->setSaveToolSettingsVisible(true);
    // The visible button takes 43 from the container's height, leaving 326.
    EXPECT_EQ(QRect(0, 30, 250, 369 - 43), fill->geometry());
    // The button keeps its width of 120 and is centred in 249. It starts 9 below the container, at
    // 365, and its height becomes 400 - 365 - 1 = 34, whatever it was before.
    EXPECT_EQ(QRect((249 - 120) / 2, 30 + 326 + 9, 120, 34), save->geometry());
    EXPECT_EQ(400 - 35, save->y());
    EXPECT_FALSE(save->isHidden());
    // Making the button visible does not enable it. That takes a vote from a property.
    EXPECT_FALSE(save->isEnabled());
    view->setSaveToolSettingsVisible(false);
    EXPECT_TRUE(save->isHidden());
    EXPECT_EQ(369, fill->height());
}

TEST_F(PropertiesTabViewTest, SetupWidensTheButtonAboutItsCentre)
{
    QPushButton* save = view->saveToolSettingsButton();
    const QString text = QStringLiteral("Save Tool Properties");
    const int t = QFontMetrics(save->font()).horizontalAdvance(text);
    // The target is the text width t plus 10, but the width changes by an even amount so that the
    // centre can stay put. From t + 5 the missing 5 becomes 4, giving t + 9, and from t + 1 the
    // missing 9 becomes 8, again t + 9. A button that is too wide shrinks, from t + 20 to t + 10.
    const struct {
        int width;
        int widened;
    } cases[] = {{t + 5, t + 9}, {t + 10, t + 10}, {t, t + 10}, {t + 20, t + 10}, {t + 1, t + 9}};
    for (const auto& c : cases) {
        save->setGeometry(100, 7, c.width, 30);
        // Twice the centre, which keeps the sum in whole numbers for odd widths too.
        const int centre = 100 * 2 + c.width;
        view->Setup(text);
        EXPECT_EQ(c.widened, save->width()) << c.width - t;
        EXPECT_EQ(centre, save->x() * 2 + save->width()) << c.width - t;
        EXPECT_EQ(30, save->height());
    }
    EXPECT_EQ(text, save->text());
}

TEST_F(PropertiesTabViewTest, EachPropertyVotesForSavingUntilItsOwnNextChangeOrAReset)
{
    group(QStringLiteral("Fill Effects"));
    view->setSaveToolSettingsVisible(true);
    QPushButton* save = view->saveToolSettingsButton();

    view->setSaveToolSettingsEnabled(true, 5);
    EXPECT_TRUE(save->isEnabled());
    view->setSaveToolSettingsEnabled(false, 5);
    EXPECT_FALSE(save->isEnabled());

    view->setSaveToolSettingsEnabled(true, 5);
    view->setSaveToolSettingsEnabled(true, 6);
    // Property 5 withdraws its own vote only. Property 6 still asks for saving, so the button
    // stays enabled.
    view->setSaveToolSettingsEnabled(false, 5);
    EXPECT_TRUE(view->isSaveToolSettingsEnabled());
    EXPECT_TRUE(save->isEnabled());

    // A reset only counts at the next layout.
    view->setSaveToolSettingsEnabled(true, 0);
    EXPECT_TRUE(view->isSaveToolSettingsEnabled());
    // Id 0 stands for no single property: passing false with it drops all votes. The button shows
    // the result after doLayout, not at once.
    view->setSaveToolSettingsEnabled(false, 0);
    EXPECT_TRUE(save->isEnabled());
    view->doLayout();
    EXPECT_FALSE(save->isEnabled());
}

TEST_F(PropertiesTabViewTest, PressingSaveAsksTheNotifierWhenThereIsOne)
{
    group(QStringLiteral("Fill Effects"));
    view->setSaveToolSettingsVisible(true);
    // A disabled button ignores click(), so one vote is needed before either press can have an
    // effect.
    view->setSaveToolSettingsEnabled(true, 3);
    QPushButton* save = view->saveToolSettingsButton();
    // No notifier is set yet, so this press must pass without effect. The count of 1 at the end
    // belongs to the second press alone.
    save->click();
    auto* counter = new CSaveCounter();
    // The shared pointer owns the counter. The raw pointer is kept for reading the count and is
    // valid while notifier lives.
    boost::shared_ptr<IPropertiesChangeNotifier> notifier(counter);
    view->SetChangeNotifier(notifier);
    save->click();
    EXPECT_EQ(1, counter->saves);
}

TEST_F(PropertiesTabViewTest, SuppressedLayoutChangesNothingUntilLaidOutAgain)
{
    view->setSuppressLayout(true);
    PropertiesTabItemView* fill = group(QStringLiteral("Fill Effects"));
    EXPECT_TRUE(fill->isHidden());
    // Lifting the suppression does not catch up on the missed layout. The caller has to ask for
    // it, as the next step does.
    view->setSuppressLayout(false);
    EXPECT_TRUE(fill->isHidden());
    view->doLayout();
    EXPECT_FALSE(fill->isHidden());
}

// --- The group container -------------------------------------------------------------

class PropertiesTabItemViewTest : public ::testing::Test
{
protected:
    // The y given here decides an editor's place in the stack. A layout replaces x, y and width
    // and keeps the height.
    QWidget* editor(int y, int height)
    {
        auto* made = new QWidget(&container);
        made->setGeometry(0, y, 100, height);
        return made;
    }

    PropertiesTabItemView container{nullptr};
};

TEST_F(PropertiesTabItemViewTest, StacksVisibleEditorsTopToBottomWithMargins)
{
    // The lower editor is created first, so the result shows that order follows the y position and
    // not the order of creation.
    QWidget* lower = editor(50, 40);
    QWidget* upper = editor(20, 30);
    QWidget* hidden = editor(0, 500);
    hidden->hide();
    container.resize(200, 300);
    container.doLayout();
    // Margins of 10 go above, between and below the editors: 10 + 30 + 10 + 40 + 10 = 100. The
    // hidden editor's 500 does not count. Each editor is 200 - 2 * 10 = 180 wide.
    EXPECT_EQ(100, container.contentHeight());
    EXPECT_EQ(QRect(10, 10, 180, 30), upper->geometry());
    EXPECT_EQ(QRect(10, 50, 180, 40), lower->geometry());
    EXPECT_FALSE(container.scrollButtonsShown());
    EXPECT_TRUE(container.scrollUpButton()->isHidden());
}

TEST_F(PropertiesTabItemViewTest, ScrollsWhatDoesNotFitAndStopsScrollingOnceItFits)
{
    QWidget* upper = editor(0, 30);
    QWidget* lower = editor(40, 40);
    // The content needs 100 and only 90 is there, so the buttons appear and the scroll range is
    // 10.
    container.resize(200, 90);
    container.doLayout();
    EXPECT_TRUE(container.scrollButtonsShown());
    EXPECT_EQ(QRect(175, 5, 20, 20), container.scrollUpButton()->geometry());
    // Each button is 20 square and 5 from the edges: 200 - 20 - 5 = 175 across and 90 - 20 - 5 =
    // 65 down.
    EXPECT_EQ(QRect(175, 65, 20, 20), container.scrollDownButton()->geometry());
    EXPECT_FALSE(container.scrollDownButton()->isHidden());

    // A press without a release is sent, so scrolling has to react to the press itself.
    QTest::mousePress(container.scrollDownButton(), Qt::LeftButton);
    // The offset is zero or negative and stops at 90 - 100 = -10. That moves the upper editor from
    // 10 to 0, and further presses stay within both ends.
    EXPECT_EQ(-10, container.scrollOffset());
    EXPECT_EQ(0, upper->y());
    container.scrollDownPressed();
    EXPECT_EQ(-10, container.scrollOffset());
    container.scrollUpPressed();
    EXPECT_EQ(0, container.scrollOffset());
    container.scrollUpPressed();
    EXPECT_EQ(0, container.scrollOffset());

    // Scrolled down again on purpose, so the layout has an offset to undo once the content shrinks
    // to 10 + 30 + 10 = 50 and fits. Otherwise the upper editor would stay shifted with no button
    // to bring it back.
    container.scrollDownPressed();
    lower->hide();
    container.doLayout();
    EXPECT_EQ(50, container.contentHeight());
    EXPECT_FALSE(container.scrollButtonsShown());
    EXPECT_TRUE(container.scrollDownButton()->isHidden());
    EXPECT_EQ(0, container.scrollOffset());
    EXPECT_EQ(10, upper->y());
}

TEST_F(PropertiesTabItemViewTest, ScrollsByTheIncrementAtMost)
{
    // The content is 10 + 400 + 10 = 420 in a height of 100, so the offset can go to -320. Two
    // steps of 150 reach -300 and the third is cut to the remaining 20. Going up takes a full step
    // again, from -320 to -170.
    editor(0, 400);
    container.setScrollIncrement(150);
    container.resize(200, 100);
    container.doLayout();
    container.scrollDownPressed();
    EXPECT_EQ(-150, container.scrollOffset());
    container.scrollDownPressed();
    EXPECT_EQ(-300, container.scrollOffset());
    container.scrollDownPressed();
    EXPECT_EQ(-320, container.scrollOffset());
    container.scrollUpPressed();
    EXPECT_EQ(-170, container.scrollOffset());
}

TEST_F(PropertiesTabItemViewTest, PaintsAFaintPanel)
{
    container.resize(100, 60);
    // grab() renders the widget without its being shown. There are no editors in it, so the middle
    // pixel is the container's own background, which must be darker than white but still light.
    const QImage image = container.grab().toImage();
    const QRgb middle = image.pixel(50, 30);
    EXPECT_LT(qGray(middle), 255);
    EXPECT_GT(qGray(middle), 200);
}

} // namespace

namespace {

TEST(SideDockPropertiesTabTest, ThePropertiesPageHoldsTheTabThatThePropertiesWindowKnows)
{
    QWidget window;
    auto* dock = new OVSidePageDockWidget(&window);
    PropertiesTabView* tab = dock->propertiesTabView();
    ASSERT_NE(nullptr, tab);
    EXPECT_EQ(QStringLiteral("propertiesTabView"), tab->objectName());
    // The tab is looked up by position, so inserting a page before index 3 would break this check.
    EXPECT_EQ(dock->getTabWidget()->widget(3), tab->parentWidget());
    ASSERT_NE(nullptr, dock->propertiesTabWindow());
    // Both routes have to lead to the same instance. A second tab would receive changes that the
    // dock never shows.
    EXPECT_EQ(tab, dock->propertiesTabWindow()->propertiesTabView());
}

} // namespace
