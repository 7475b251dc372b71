// The panel and sub-panel views: the button each tool of a level becomes,
// rows and columns of levels with their stretches and placeholders, the
// tool-view lists the controller reads, and collapsing by panel name.
#include "OrvelToolWindow.h"
#include "PanelView.h"
#include "SubPanelView.h"

#include "BaseController.h"
#include "KeyButton.h"
#include "PanelModel.h"

#include "LanguageTestSupport.h"
#include "LayoutTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>

#include <string>

namespace
{

// Gives null when the widget has no layout or one that is not a box layout, so tests assert the
// result before using it.
QBoxLayout* BoxOf(QWidget* widget) { return qobject_cast<QBoxLayout*>(widget->layout()); }

// The line of tools at an item of a sub-panel's outer layout.
QBoxLayout* LineOf(QBoxLayout* outer, int item)
{
    // itemAt gives null for an index out of range, and layout() gives null for a spacer or a
    // widget. Each of these ends as a null line, which the tests report as a failed assertion
    // instead of crashing.
    QLayoutItem* entry = outer ? outer->itemAt(item) : nullptr;
    return entry ? qobject_cast<QBoxLayout*>(entry->layout()) : nullptr;
}

// One panel view with its controller, built from the panels of a layout.
struct BuiltPanels
{
    explicit BuiltPanels(const std::string& panels)
    {
        // The panels are wrapped in a root element because the model is built from the document's
        // root. If no model comes out, the view is given a null panel list and builds nothing.
        layout = LayoutFromXml(("<Canvas>" + panels + "</Canvas>").c_str());
        view.Create(layout ? layout->GetPanels() : nullptr, &controller);
    }
    CSubPanelView* SubPanel(size_t i) { return view.SubPanels()[i]; }
    ToolViewLists& Lists() { return *view.GetToolViewLists(); }

    // Widgets need the application first.
    bool application = (EnsureApplication(), true);
    // The order of these members matters: they are made from top to bottom and destroyed in
    // reverse, so the view goes first, while the layout and the controller it was created with
    // still exist.
    CBaseController controller;
    std::unique_ptr<CLayoutModel> layout;
    CPanelView view;
};

// Makes command tools numbered upwards from 100: a count of 3 gives 100, 101 and 102, each of size
// 35.
std::string Commands(int count)
{
    std::string tools;
    for (int i = 0; i < count; ++i)
        tools += "<CommandTool Size=\"35\" ToolID=\"" + std::to_string(100 + i) + "\"/>";
    return tools;
}

} // namespace

TEST(SubPanelTools, EachToolBecomesTheButtonOfItsKindAndId)
{
    // For a DrawTool the element name does not settle the class, the number does: 104 becomes an
    // annotation button, 111 a pen, 501 a shape and 502 the plain draw button. A CommandTool
    // likewise gives a help button for 512 and a command button for 100.
    const struct {
        const char* tool;
        const char* widget; // class of the widget made
        bool listed;
    } cases[] = {
        {"<DrawTool Size=\"30\" ToolID=\"104\"/>", "CAnnotToolButton", true},
        {"<DrawTool Size=\"30\" ToolID=\"106\"/>", "CAnnotToolButton", true},
        {"<DrawTool Size=\"30\" ToolID=\"111\"/>", "CPenButton", true},
        {"<DrawTool Size=\"30\" ToolID=\"115\"/>", "CPenButton", true},
        {"<DrawTool Size=\"30\" ToolID=\"327\"/>", "CPenButton", true},
        {"<DrawTool Size=\"30\" ToolID=\"501\"/>", "CShapeButton", true},
        {"<DrawTool Size=\"30\" ToolID=\"505\"/>", "CShapeButton", true},
        {"<DrawTool Size=\"30\" ToolID=\"502\"/>", "CDrawToolButton", true},
        {"<CommandTool Size=\"30\" ToolID=\"512\"/>", "CHelpButton", true},
        {"<CommandTool Size=\"30\" ToolID=\"100\"/>", "CCommandButton", true},
        {"<CommandTool Size=\"30\" ToolID=\"199\" Path=\"/bin/true\"/>", "CCommandButton", true},
        {"<PointerTool Size=\"30\" ToolID=\"212\"/>", "CPointerToolButton", true},
        {"<StateTool Size=\"30\" ToolID=\"108\"/>", "CStateButton", true},
        {"<KeyTool Size=\"30\" VK=\"38\">a</KeyTool>", "CKeyButton", true},
        {"<MenuTool Size=\"30\"/>", "CMenuButton", true},
        {"<RadioKeyTool Size=\"30\">A</RadioKeyTool>", "QPushButton", false},
    };
    for (const auto& c : cases)
    {
        BuiltPanels built(std::string("<RowPanel><FlowPanel Size=\"40\">") + c.tool + "</FlowPanel></RowPanel>");
        ASSERT_EQ(1u, built.view.SubPanels().GetCount()) << c.tool;
        QBoxLayout* line = LineOf(BoxOf(built.SubPanel(0)), 0);
        ASSERT_TRUE(line) << c.tool;
        QWidget* widget = line->itemAt(0)->widget();
        ASSERT_TRUE(widget) << c.tool;
        // className() names the object's own class, so a button of a derived class would not pass
        // for its base, as it would with a cast.
        EXPECT_STREQ(c.widget, widget->metaObject()->className()) << c.tool;
        ASSERT_EQ(1u, built.Lists().GetCount());
        // The level has a list even when its tool is not listed: the radio key leaves that list
        // empty, and its button shows a fixed text instead of the A in the layout.
        EXPECT_EQ(c.listed ? 1u : 0u, built.Lists()[0].GetCount()) << c.tool;
        // The list holds the tool's CToolView side and the line its QWidget side. dynamic_cast
        // crosses from one to the other, so the comparison shows that both are one object.
        if (c.listed)
            EXPECT_EQ(widget, dynamic_cast<QWidget*>(built.Lists()[0][0])) << c.tool;
        else
            EXPECT_EQ(QStringLiteral("hey"), static_cast<QPushButton*>(widget)->text());
    }
}

TEST(SubPanelTools, TheDefaultDrawToolStartsPressedAsTheControllersCurrentAndDefaultTool)
{
    BuiltPanels built("<RowPanel><FlowPanel Size=\"40\"><DrawTool Size=\"30\" ToolID=\"104\"/>"
                      "<DrawTool Size=\"30\" ToolID=\"106\"/></FlowPanel></RowPanel>");
    ASSERT_EQ(2u, built.Lists()[0].GetCount());
    // Tool 106 is second on the level, so its place is 1. With 104 in front of it, a rule that
    // simply pressed the first tool would fail here.
    CToolView* pressed = built.Lists()[0][1];
    EXPECT_EQ(pressed, built.controller.GetCurrentTool());
    EXPECT_EQ(pressed, built.controller.GetDefaultTool());
    // Pressed means the down state of the button, which is separate from being checked.
    EXPECT_TRUE(dynamic_cast<QPushButton*>(pressed)->isDown());
    EXPECT_FALSE(dynamic_cast<QPushButton*>(built.Lists()[0][0])->isDown());
}

TEST(SubPanelTools, AKeyButtonKnowsItsLevelAndASpaceOnlyTakesRoom)
{
    BuiltPanels built("<RowPanel><FlowPanel Size=\"44\"><KeyTool Size=\"30\" VK=\"38\">a</KeyTool>"
                      "<Space Size=\"9\"/><CommandTool Size=\"30\" ToolID=\"100\"/></FlowPanel></RowPanel>");
    QBoxLayout* line = LineOf(BoxOf(built.SubPanel(0)), 0);
    ASSERT_TRUE(line);
    // Key, space, command, stretch.
    ASSERT_EQ(4, line->count());
    auto* key = qobject_cast<CKeyButton*>(line->itemAt(0)->widget());
    ASSERT_TRUE(key);
    // The 44 is the size of the level, passed on to the key, and not the key's own size of 30.
    EXPECT_EQ(44, key->LevelSize());
    ASSERT_TRUE(line->itemAt(1)->spacerItem());
    EXPECT_EQ(9, line->itemAt(1)->sizeHint().width());
    // Spaces and stretches take a place on the line but not in the list, so the two indexes
    // differ: the command is item 2 on the line and entry 1 in the list.
    EXPECT_EQ(2u, built.Lists()[0].GetCount());
}

TEST(SubPanelLayout, ARowPanelStacksRowsOfToolsEachFollowedByAStretch)
{
    BuiltPanels built("<RowPanel><FlowPanel Size=\"35\">" + Commands(3) + "</FlowPanel><FlowPanel Size=\"35\">"
                      + Commands(3) + "</FlowPanel></RowPanel>");
    QBoxLayout* outer = BoxOf(built.SubPanel(0));
    ASSERT_TRUE(outer);
    EXPECT_EQ(QBoxLayout::TopToBottom, outer->direction());
    EXPECT_EQ(0, outer->spacing());
    // Two rows and a stretch after each make four items, which puts the rows at the even places 0
    // and 2.
    ASSERT_EQ(4, outer->count());
    for (int row : {0, 2})
    {
        QBoxLayout* line = LineOf(outer, row);
        ASSERT_TRUE(line) << row;
        EXPECT_EQ(QBoxLayout::LeftToRight, line->direction());
        // Three buttons and the closing stretch.
        ASSERT_EQ(4, line->count());
        EXPECT_TRUE(line->itemAt(3)->spacerItem()) << row;
        EXPECT_TRUE(outer->itemAt(row + 1)->spacerItem()) << row;
    }
    ASSERT_EQ(2u, built.Lists().GetCount());
    EXPECT_EQ(3u, built.Lists()[0].GetCount());
    EXPECT_EQ(3u, built.Lists()[1].GetCount());
}

TEST(SubPanelLayout, AColumnPanelPutsItsLevelsSideBySideAndTheListsRunAcrossPanels)
{
    BuiltPanels built("<RowPanel><FlowPanel Size=\"35\">" + Commands(1) + "</FlowPanel></RowPanel>"
                      "<ColumnPanel><FlowPanel Size=\"35\">" + Commands(2) + "</FlowPanel></ColumnPanel>");
    ASSERT_EQ(2u, built.view.SubPanels().GetCount());
    QBoxLayout* outer = BoxOf(built.SubPanel(1));
    ASSERT_TRUE(outer);
    // Both directions turn for a column panel: its levels run left to right and the tools within a
    // level run top to bottom.
    EXPECT_EQ(QBoxLayout::LeftToRight, outer->direction());
    QBoxLayout* line = LineOf(outer, 0);
    ASSERT_TRUE(line);
    EXPECT_EQ(QBoxLayout::TopToBottom, line->direction());
    EXPECT_EQ(1, built.SubPanel(1)->Index());
    // The lists are numbered through all panels, not per panel: the first panel's only level takes
    // list 0, so level 0 of the second panel is list 1. Code that looks up a list by the level's
    // index within its panel would get the wrong one.
    ASSERT_EQ(2u, built.Lists().GetCount());
    EXPECT_EQ(1u, built.Lists()[0].GetCount());
    EXPECT_EQ(2u, built.Lists()[1].GetCount());
    // The panels themselves stand side by side, also when one of them is a row panel.
    EXPECT_EQ(QBoxLayout::LeftToRight, BoxOf(&built.view)->direction());
}

TEST(SubPanelLayout, OnlyTheFirstPanelsFirstEmptyLevelIsSkippedOthersGetAPlaceholder)
{
    BuiltPanels built("<RowPanel><FlowPanel Size=\"35\"/><FlowPanel Size=\"35\">" + Commands(1)
                      + "</FlowPanel><FlowPanel Size=\"28\"/></RowPanel>"
                        "<RowPanel><FlowPanel Size=\"20\"/></RowPanel>");
    // The skipped level keeps its (empty) list.
    ASSERT_EQ(4u, built.Lists().GetCount());
    EXPECT_EQ(0u, built.Lists()[0].GetCount());
    EXPECT_EQ(1u, built.Lists()[1].GetCount());

    QBoxLayout* first = BoxOf(built.SubPanel(0));
    // Level 1 with its stretch, level 2 with its stretch: nothing of level 0.
    ASSERT_EQ(4, first->count());
    // The item numbers follow from the skipped level: level 1 is item 0, its stretch item 1, and
    // so level 2 is item 2. In the second panel the first level is empty too, yet it gets its
    // placeholder, at item 0.
    const struct {
        QBoxLayout* outer;
        int item;
        int size;
    } placeholders[] = {{first, 2, 28}, {BoxOf(built.SubPanel(1)), 0, 20}};
    for (const auto& p : placeholders)
    {
        QBoxLayout* line = LineOf(p.outer, p.item);
        ASSERT_TRUE(line) << p.size;
        // The placeholder is the second item of its line, not the first, unlike a real tool.
        ASSERT_EQ(2, line->count()) << p.size;
        auto* placeholder = qobject_cast<QPushButton*>(line->itemAt(1)->widget());
        ASSERT_TRUE(placeholder) << p.size;
        EXPECT_TRUE(placeholder->text().isEmpty());
        EXPECT_TRUE(placeholder->isFlat());
        EXPECT_FALSE(placeholder->isEnabled());
        // Equal minimum and maximum sizes fix the placeholder to a square of the level's size, so
        // an empty level keeps its room.
        EXPECT_EQ(QSize(p.size, p.size), placeholder->minimumSize());
        EXPECT_EQ(QSize(p.size, p.size), placeholder->maximumSize());
    }
}

TEST(PanelViewEdges, NullOrEmptyPanelsBuildNothingAndANullControllerKeepsTheOldOne)
{
    EnsureApplication();
    CPanelView view;
    EXPECT_EQ(QStringLiteral("PanelView"), view.objectName());
    view.Create(nullptr, nullptr);
    CAtlArray<CPanelModel*> none;
    // An empty array has to behave like the null list before it: no layout is set and no list is
    // added.
    view.Create(&none, nullptr);
    EXPECT_EQ(nullptr, view.layout());
    EXPECT_EQ(0u, view.GetToolViewLists()->GetCount());
    EXPECT_EQ(0, view.ButtonCount());

    CSubPanelView empty;
    // The index is -1 until Create has given the sub-panel its place.
    EXPECT_EQ(-1, empty.Index());
    EXPECT_FALSE(empty.IsCollapsable());
    ToolViewLists lists;
    empty.Create(nullptr, 0, nullptr, lists);
    // Given a null panel, Create leaves before it makes a layout.
    EXPECT_EQ(nullptr, empty.layout());
}

TEST(PanelViewEdges, RemovingTheButtonsDeletesThemAndKeepsTheLists)
{
    BuiltPanels built("<RowPanel><FlowPanel Size=\"35\">" + Commands(2) + "</FlowPanel></RowPanel>");
    // A QPointer turns null when its widget is destroyed, so the deletion can be checked without
    // touching the freed button.
    QPointer<QWidget> button(dynamic_cast<QWidget*>(built.Lists()[0][0]));
    ASSERT_TRUE(button);
    built.view.RemoveAllButtons();
    // No events are processed in between, so the buttons must be deleted at once and not by
    // deleteLater.
    EXPECT_TRUE(button.isNull());
    // This counts the lists, one for each level, and not the tools in them.
    EXPECT_EQ(1u, built.Lists().GetCount());
}

TEST(PanelViewCollapse, OnlyAPanelNamedExactlyCollapsingIsCollapsable)
{
    // The name is compared with its case and without trimming: a capital letter or a trailing
    // space already makes the panel a permanent one.
    const struct {
        const char* name;
        bool collapsable;
    } cases[] = {{"collapsing", true}, {"Collapsing", false}, {"COLLAPSING", false}, {"collapsing ", false},
                 {"", false}};
    for (const auto& c : cases)
    {
        BuiltPanels built(std::string("<RowPanel name=\"") + c.name + "\"><FlowPanel Size=\"35\">" + Commands(1)
                          + "</FlowPanel></RowPanel>");
        EXPECT_EQ(c.collapsable, built.SubPanel(0)->IsCollapsable()) << "'" << c.name << "'";
    }
}

TEST(PanelViewCollapse, CollapsingHidesTheCollapsingPanelAndTakesItsWidthOffTheWindow)
{
    EnsureApplication();
    CBaseController controller;
    // The sizes are chosen to give plain numbers: four tools of 50 make the first panel 200 wide
    // and two make the second 100. Both are one row high, so hiding the second can change the
    // width alone.
    auto layout = LayoutFromXml(
        "<Canvas><RowPanel name=\"permanent\"><FlowPanel Size=\"50\"><CommandTool Size=\"50\" ToolID=\"100\"/>"
        "<CommandTool Size=\"50\" ToolID=\"101\"/><CommandTool Size=\"50\" ToolID=\"102\"/>"
        "<CommandTool Size=\"50\" ToolID=\"103\"/></FlowPanel></RowPanel>"
        "<RowPanel name=\"collapsing\"><FlowPanel Size=\"50\"><CommandTool Size=\"50\" ToolID=\"104\"/>"
        "<CommandTool Size=\"50\" ToolID=\"105\"/></FlowPanel></RowPanel></Canvas>");
    COrvelToolWindow window(&controller, false);
    window.CreateToolWindow(layout.get());
    window.show();
    // Lets the show and the layout take effect, so that the window size read below is the settled
    // one.
    QApplication::processEvents();
    CPanelView* view = window.PanelView();
    ASSERT_TRUE(view);
    CSubPanelView* kept = view->SubPanels()[0];
    CSubPanelView* collapsing = view->SubPanels()[1];
    // These are assertions because the checks below rest on them: the 100 taken off and added
    // again is the second panel's preferred width.
    ASSERT_EQ(200, kept->sizeHint().width());
    ASSERT_EQ(100, collapsing->sizeHint().width());
    ASSERT_EQ(kept->sizeHint().height(), collapsing->sizeHint().height());

    const QSize before = window.size();
    view->OnCollapseView(true);
    // The minimum size is checked since it is set within the call, while the window's real size
    // may follow with later events.
    EXPECT_EQ(QSize(before.width() - 100, before.height()), window.minimumSize());
    // isHidden() tells whether the panel itself was hidden, whatever the state of its window.
    EXPECT_TRUE(collapsing->isHidden());
    EXPECT_FALSE(kept->isHidden());

    QApplication::processEvents();
    // The size is read again after the events have run, and the expanded width is expected as 100
    // more than this, not as the width from the start.
    const QSize collapsed = window.size();
    view->OnCollapseView(false);
    EXPECT_EQ(QSize(collapsed.width() + 100, collapsed.height()), window.minimumSize());
    EXPECT_FALSE(collapsing->isHidden());
}
