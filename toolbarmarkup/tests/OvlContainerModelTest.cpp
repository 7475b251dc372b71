/*
 * Checks how container models load, change, search and write their children, from the plain panel
 * through flow, toolbar and palette panels to windows, menus and separators. Models are parsed
 * from XML or built in code, and the outcome is compared as a short string of child ids or as
 * compact XML. Writing a model, reading it back and writing it again shows that nothing in that
 * text is lost. Several tests change one panel step by step, so the order of their statements
 * matters.
 */
#include "OvlTestSupport.h"

#include "OvlButtonModel.h"
#include "OvlFlowPanelModel.h"
#include "OvlMenuModel.h"
#include "OvlPanelModel.h"
#include "OvlSeparatorModel.h"
#include "OvlToolPalettePanelModel.h"
#include "OvlToolbarModel.h"
#include "OvlWindowModel.h"

using namespace ovl_test;

namespace {

// A button serves as the ordinary child. Calls with the same id give different objects, which lets
// the tests tell a match by id from a match by identity.
boost::shared_ptr<OvlWidgetModel> widget(const wchar_t* id)
{
    boost::shared_ptr<OvlWidgetModel> made(new OvlButtonModel());
    made->SetId(CAtlString(id));
    return made;
}

// The children's ids, a separator shown as "|".
std::string ids(const OvlPanelModel& panel)
{
    std::string all;
    // An explicit flag is needed because an empty id leaves the string empty after the first
    // child. Children with the ids "" and "a" must give ",a"; testing the string for emptiness
    // would give "a".
    bool first = true;
    for (const boost::shared_ptr<OvlWidgetModel>& child : *panel.Widgets()) {
        if (!first)
            all += ",";
        first = false;
        all += boost::dynamic_pointer_cast<OvlSeparatorModel>(child) ? "|" : narrow(child->GetId());
    }
    return all;
}

// A null entry in the list stands for a separator. Duplicates are forbidden after the children are
// in, so a panel can start with repeated ids that a later AddWidget would have removed.
boost::shared_ptr<OvlPanelModel> uniquePanel(std::initializer_list<const wchar_t*> children)
{
    boost::shared_ptr<OvlPanelModel> panel(new OvlPanelModel());
    for (const wchar_t* id : children)
        panel->AddWidget(id ? widget(id) : boost::shared_ptr<OvlWidgetModel>(new OvlSeparatorModel()));
    panel->SetAllowsDuplicateWidgets(false);
    return panel;
}

} // namespace

TEST(OvlPanelModel, LoadingKeepsDuplicatesAndAddingRemovesThem)
{
    auto panel = modelFrom<OvlPanelModel>(
        "<Panel AllowsDuplicate='false'><Button id='a'/><Button id='a'/><Button id='b'/></Panel>");
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->AllowsDuplicateWidgets());
    // Loading does not apply the rule, even though the attribute forbids duplicates.
    EXPECT_EQ(ids(*panel), "a,a,b");
    auto third = widget(L"a");
    panel->AddWidget(third);
    // Adding the third "a" removes both earlier ones and then appends it: a,a,b becomes b and then
    // b,a. The next check proves that the survivor is the new object.
    EXPECT_EQ(ids(*panel), "b,a");
    EXPECT_EQ(panel->Widgets()->back(), third);
    EXPECT_EQ(attribute(*panel->GetXmlElement(), "AllowsDuplicate"), "false");

    // Adding a child again moves it to the end.
    panel->AddWidget(panel->Widgets()->front());
    // The front child was b. It is taken out as a match for its own id and appended again, so b,a
    // turns into a,b.
    EXPECT_EQ(ids(*panel), "a,b");
}

TEST(OvlPanelModel, InsertingKeepsTheIndexInStepWithRemovals)
{
    // The starting order is A, B, X, C. Inserting X at 3 removes the old X, leaving A, B, C, and
    // lowers the index to 2, which gives A, B, X, C. Index 99 is past the end and therefore
    // appends, as does 4, the exact size of the list.
    struct Case {
        uint32_t index;
        const wchar_t* id;
        const char* result;
    } const cases[] = {
        {3, L"X", "A,B,X,C"}, // X removed in front of the index, so it lands before C
        {1, L"C", "A,C,B,X"}, // the removed child was behind the index
        {99, L"B", "A,X,C,B"},
        {0, L"new", "new,A,B,X,C"},
        {4, L"new", "A,B,X,C,new"},
    };
    for (const Case& c : cases) {
        // A fresh panel for each case, since an insertion changes the order the next case relies
        // on.
        auto panel = uniquePanel({L"A", L"B", L"X", L"C"});
        panel->InsertWidget(c.index, widget(c.id));
        EXPECT_EQ(ids(*panel), c.result) << c.index;
    }
    // Where duplicates are allowed nothing is removed.
    auto open = uniquePanel({L"A", L"B"});
    open->SetAllowsDuplicateWidgets(true);
    open->InsertWidget(1, widget(L"A"));
    // The new A lands at index 1, and the old one stays in front of it.
    EXPECT_EQ(ids(*open), "A,A,B");
}

TEST(OvlPanelModel, EmptyIdsMatchEachOtherButSeparatorsRemoveNothing)
{
    auto panel = uniquePanel({L"", L"a", nullptr, L"", nullptr});
    // Five children: an empty id, a, a separator, another empty id and a separator. An empty id
    // shows as nothing between two commas.
    EXPECT_EQ(ids(*panel), ",a,|,,|");
    panel->AddWidget(boost::shared_ptr<OvlWidgetModel>(new OvlSeparatorModel()));
    // The new separator is appended and the existing ones stay, so a panel that forbids duplicates
    // can still hold several separators.
    EXPECT_EQ(ids(*panel), ",a,|,,|,|");
    // Separators have no id either, so they go too.
    panel->AddWidget(widget(L""));
    // A widget with an empty id matches the two empty ids and the three separators. That leaves a,
    // and the new widget follows it as an empty entry.
    EXPECT_EQ(ids(*panel), "a,");
}

TEST(OvlPanelModel, RemovesOnlyDirectChildrenThatAreTheSameObject)
{
    auto inner = uniquePanel({L"deep"});
    auto panel = uniquePanel({L"a"});
    panel->AddWidget(inner);
    // This widget has the id of an existing child but is another object, so nothing is removed.
    panel->RemoveSubWidget(widget(L"a"));
    // This is the very object held by the inner panel, but removal does not descend into nested
    // panels.
    panel->RemoveSubWidget(inner->Widgets()->front());
    // The inner panel has no id and shows as the empty entry after the comma.
    EXPECT_EQ(ids(*panel), "a,");
    panel->RemoveSubWidget(inner);
    EXPECT_EQ(ids(*panel), "a");
    panel->AddWidget(boost::shared_ptr<OvlWidgetModel>());
    // Adding a null pointer is ignored, so the list does not gain an empty slot that later loops
    // would dereference.
    EXPECT_EQ(panel->Widgets()->size(), 1u);
}

TEST(OvlPanelModel, FindsDirectChildrenFirstThenEarlierBranches)
{
    auto first = uniquePanel({L"x", L"y"});
    first->SetId(CAtlString(L"first"));
    auto second = uniquePanel({L"y", L"z"});
    second->SetId(CAtlString(L"second"));
    auto nested = uniquePanel({L"z"});
    // Puts a z two levels down in the first branch, ahead of the z in the second branch and the
    // direct one added last.
    first->AddWidget(nested);

    OvlPanelModel panel;
    panel.AddWidget(first);
    panel.AddWidget(second);
    auto directZ = widget(L"z");
    panel.AddWidget(directZ);

    // The direct child wins although it was added after both branches that also hold a z. A plain
    // depth-first search would have returned the nested one.
    EXPECT_EQ(panel.GetWidgetWithId(CAtlString(L"z")), directZ);
    // Both branches hold a y, and the earlier branch decides. It is at index 1 there, behind x.
    EXPECT_EQ(panel.GetWidgetWithId(CAtlString(L"y")), first->Widgets()->at(1));
    // A container can itself be the result of a search, not just the widgets inside it.
    EXPECT_EQ(panel.GetWidgetWithId(CAtlString(L"second")), second);
    // The comparison respects case, so Y does not find y.
    EXPECT_FALSE(panel.GetWidgetWithId(CAtlString(L"Y")));
    EXPECT_FALSE(panel.GetWidgetWithId(CAtlString(L"none")));

    // A menu is not a panel: its items are not found from outside.
    boost::shared_ptr<OvlMenuModel> menu(new OvlMenuModel());
    menu->ContentPanelModel()->AddWidget(widget(L"item"));
    panel.AddWidget(menu);
    EXPECT_FALSE(panel.GetWidgetWithId(CAtlString(L"item")));
}

TEST(OvlPanelModel, LoadingSortsWidgetsAndTriggersAndReportsTheRest)
{
    OvlPanelModel panel;
    // Keeps the list from before loading, to show below that loading installs a new list and does
    // not empty the old one. Code that holds on to a list across a load goes on seeing the old
    // children.
    boost::shared_ptr<OvlWidgetList> before = panel.Widgets();
    before->push_back(widget(L"old"));
    // The result is false because of elements the panel does not take, yet loading goes on past
    // them: the toolbar at the very end still arrives. A false result therefore does not mean that
    // the panel is unchanged.
    EXPECT_FALSE(initialize(panel, "<Panel><Button id='a'/><Trigger type='mouse.up' target='t' "
                                   "command='c'/><Unknown/><Widget/><OVLDocument version='1'/>"
                                   "<Toolbar id='b'/></Panel>"));
    EXPECT_EQ(ids(panel), "a,b");
    EXPECT_EQ(panel.Triggers()->size(), 1u);
    // A list handed out before keeps the old children.
    EXPECT_EQ(before->size(), 1u);
    EXPECT_NE(before, panel.Widgets());

    // Comments and loose text are skipped without counting as a failure. The second load replaces
    // a and b and does not add to them.
    EXPECT_TRUE(initialize(panel, "<Panel><!-- note -->text<Button id='c'/></Panel>"));
    EXPECT_EQ(ids(panel), "c");
}

TEST(OvlPanelModel, SavesTriggersThenChildren)
{
    auto panel = uniquePanel({L"a", nullptr});
    panel->AddTrigger(TRIGGER_DND_DROP, CAtlString(L"p"), CAtlString(L"drop"));
    // The trigger was added after the children but is written before them. The separator's own
    // drag trigger does not appear in the text.
    EXPECT_EQ(compact(*panel), "<Panel AllowsDuplicate=\"false\">"
                               "<Trigger type=\"dnd.drop\" target=\"p\" command=\"drop\" />"
                               "<Button id=\"a\" />"
                               "<Separator label=\"Separator\" tooltip=\"Separator\" /></Panel>");
    auto back = roundTrip<OvlPanelModel>(*panel);
    ASSERT_TRUE(back);
    // Compares the written forms, since the two panels hold different objects.
    EXPECT_EQ(compact(*back), compact(*panel));
}

TEST(OvlPanelModel, EnablingReachesEveryDescendant)
{
    auto inner = uniquePanel({L"deep"});
    auto panel = uniquePanel({L"a"});
    panel->AddWidget(inner);
    panel->SetEnabled(false);
    EXPECT_FALSE(panel->IsEnabled());
    EXPECT_FALSE(inner->IsEnabled());
    // The call was made on the outer panel, so it has to pass through the inner one to reach this
    // button.
    EXPECT_FALSE(inner->Widgets()->front()->IsEnabled());
    EXPECT_FALSE(panel->Widgets()->front()->IsEnabled());
    // The flag is not stored.
    EXPECT_EQ(compact(*inner), "<Panel AllowsDuplicate=\"false\"><Button id=\"deep\" /></Panel>");
}

TEST(OvlFlowPanelModel, ReadsDirectionAndAlignmentWordsInAnyCase)
{
    // Words are matched without regard to case. An unknown or empty direction falls back to right
    // and an unknown alignment to none, and neither makes loading fail.
    struct Case {
        const char* xml;
        DirectionType direction;
        FlowPanelAlign align;
    } const cases[] = {
        {"<FlowPanel/>", OVL_DIRECTION_RIGHT, OVL_ALIGN_NONE},
        {"<FlowPanel direction='Down' align='CENTER'/>", OVL_DIRECTION_DOWN, OVL_ALIGN_CENTER},
        {"<FlowPanel direction='UP' align='Left'/>", OVL_DIRECTION_UP, OVL_ALIGN_LEFT},
        {"<FlowPanel direction='left' align='right'/>", OVL_DIRECTION_LEFT, OVL_ALIGN_RIGHT},
        {"<FlowPanel direction='sideways' align='top'/>", OVL_DIRECTION_RIGHT, OVL_ALIGN_TOP},
        {"<FlowPanel direction='' align='Bottom'/>", OVL_DIRECTION_RIGHT, OVL_ALIGN_BOTTOM},
        {"<FlowPanel align='middle'/>", OVL_DIRECTION_RIGHT, OVL_ALIGN_NONE},
    };
    for (const Case& c : cases) {
        auto panel = modelFrom<OvlFlowPanelModel>(c.xml);
        ASSERT_TRUE(panel) << c.xml;
        EXPECT_EQ(panel->GetDirection(), c.direction) << c.xml;
        EXPECT_EQ(panel->GetAlign(), c.align) << c.xml;
    }
}

TEST(OvlFlowPanelModel, WritesItsOwnAttributesOnlyAwayFromTheDefaults)
{
    // Declared first so that it lives through all the number formatting below, whose expected text
    // has a decimal point and six places.
    CNumericLocale locale;
    OvlFlowPanelModel panel;
    EXPECT_EQ(compact(panel), "<FlowPanel />");

    // Each setter moves one property off its default, because a property at its default is not
    // written and would go unchecked.
    panel.SetDirection(OVL_DIRECTION_UP);
    panel.SetStretchHorizontal(true);
    panel.SetStretchVertical(true);
    panel.SetMargin(2.5f);
    panel.SetSpacing(4.0f);
    panel.SetAlign(OVL_ALIGN_BOTTOM);
    const std::string written = compact(panel);
    EXPECT_EQ(written, "<FlowPanel direction=\"up\" bStretchHorizontal=\"true\" "
                       "bStretchVertical=\"true\" fMargin=\"2.500000\" fSpacing=\"4.000000\" "
                       "align=\"bottom\" />");
    auto back = roundTrip<OvlFlowPanelModel>(panel);
    ASSERT_TRUE(back);
    EXPECT_EQ(compact(*back), written);

    // Values outside the words are written as the default ones.
    panel.SetDirection(static_cast<DirectionType>(9));
    panel.SetAlign(static_cast<FlowPanelAlign>(9));
    // The written element simply lacks the attribute, so reading it back gives right and none and
    // not the stray value 9.
    EXPECT_EQ(attribute(*panel.GetXmlElement(), "direction"), "<missing>");
    EXPECT_EQ(attribute(*panel.GetXmlElement(), "align"), "<missing>");
    // Text that is not a number reads as 0.
    EXPECT_EQ(modelFrom<OvlFlowPanelModel>("<FlowPanel fMargin='wide'/>")->GetMargin(), 0.0f);
}

TEST(OvlToolbarModel, IsAFlowPanelUnderItsOwnName)
{
    // The element name is accepted in lower case here, and writing brings back the form with a
    // capital.
    auto bar = modelFrom<OvlToolbarModel>("<toolbar id='t' direction='down'><Button id='a'/></toolbar>");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->GetDirection(), OVL_DIRECTION_DOWN);
    EXPECT_EQ(compact(*bar), "<Toolbar id=\"t\" direction=\"down\"><Button id=\"a\" /></Toolbar>");
}

TEST(OvlToolPalettePanelModel, FillsRowsUpToTheNumberPerRow)
{
    // Five tools at two per row give 2,2,1. With 0 per row, the first row opens and already counts
    // as full, so it stays empty and the three tools get a row each: 0,1,1,1. Without the
    // attribute the limit is 6, so seven tools give 6,1.
    struct Case {
        const char* xml;
        const char* rows; // tools per row
    } const cases[] = {
        {"<ToolPalettePanel iItemsPerRow='2'><Button/><Button/><Button/><Button/><Button/>"
         "</ToolPalettePanel>",
         "2,2,1"},
        {"<ToolPalettePanel iItemsPerRow='0'><Button/><Button/><Button/></ToolPalettePanel>",
         "0,1,1,1"},
        {"<ToolPalettePanel><Button/><Button/><Button/><Button/><Button/><Button/><Button/>"
         "</ToolPalettePanel>",
         "6,1"},
        // Anything that is not a widget still opens the first row.
        {"<ToolPalettePanel><Trigger type='mouse.up' target='t' command='c'/></ToolPalettePanel>",
         "0"},
        {"<ToolPalettePanel/>", ""},
    };
    for (const Case& c : cases) {
        auto palette = modelFrom<OvlToolPalettePanelModel>(c.xml);
        ASSERT_TRUE(palette) << c.xml;
        std::string rows;
        for (const boost::shared_ptr<OvlWidgetModel>& child : *palette->Widgets()) {
            auto row = boost::dynamic_pointer_cast<OvlFlowPanelModel>(child);
            ASSERT_TRUE(row);
            // The rows take their fixed direction and alignment from the palette's code, as the
            // XML in these cases names neither.
            EXPECT_EQ(row->GetDirection(), OVL_DIRECTION_DOWN);
            EXPECT_EQ(row->GetAlign(), OVL_ALIGN_CENTER);
            EXPECT_FLOAT_EQ(row->GetSpacing(), palette->GetSpacing());
            // Testing for an empty string is enough here, as each row adds at least one digit,
            // unlike the ids joined further up.
            rows += (rows.empty() ? "" : ",") + std::to_string(row->Widgets()->size());
        }
        EXPECT_EQ(rows, c.rows) << c.xml;
        // Holds for the case with a Trigger element too: it opens a row but is not kept as a
        // trigger of the palette.
        EXPECT_TRUE(palette->Triggers()->empty());
    }
}

TEST(OvlToolPalettePanelModel, WritesToolsRowAfterRowAndSpacingOnlyAwayFromTen)
{
    CNumericLocale locale;
    OvlToolPalettePanelModel palette;
    EXPECT_FLOAT_EQ(palette.GetSpacing(), 10.0f);
    EXPECT_EQ(compact(palette), "<ToolPalettePanel />");
    palette.SetItemsPerRow(2);
    for (const wchar_t* id : {L"a", L"b", L"c"})
        palette.AddTool(widget(id));
    // Two tools fill the first row and the third opens a second one, so the palette has two
    // children for its three tools.
    EXPECT_EQ(palette.Widgets()->size(), 2u);
    // The rows themselves do not appear in the text. Tools are written flat and in order, and
    // loading divides them up again by the number per row.
    EXPECT_EQ(compact(palette), "<ToolPalettePanel iItemsPerRow=\"2\"><Button id=\"a\" />"
                                "<Button id=\"b\" /><Button id=\"c\" /></ToolPalettePanel>");
    palette.SetSpacing(0.0f);
    // Zero has to be written out because a missing attribute reads as 10, not as 0.
    EXPECT_EQ(attribute(*palette.GetXmlElement(), "fSpacing"), "0.000000");

    auto missing = modelFrom<OvlToolPalettePanelModel>("<ToolPalettePanel/>");
    EXPECT_FLOAT_EQ(missing->GetSpacing(), 10.0f);
    EXPECT_EQ(modelFrom<OvlToolPalettePanelModel>("<ToolPalettePanel fSpacing='3'/>")->GetSpacing(),
              3.0f);
}

TEST(OvlToolPalettePanelModel, AToolIsNotAddedAfterALastChildThatIsNoRow)
{
    OvlToolPalettePanelModel palette;
    // Goes straight into the child list, past AddTool, to produce a last child that is not a flow
    // panel.
    palette.Widgets()->push_back(widget(L"not a row"));
    palette.AddTool(widget(L"t"));
    // The tool is dropped: it neither joins the last child nor opens a row of its own.
    EXPECT_EQ(palette.Widgets()->size(), 1u);
}

TEST(OvlWindowModel, FlagsAreWrittenOnlyAwayFromTheirDefaults)
{
    OvlWindowModel window;
    EXPECT_EQ(compact(window), "<Window />");
    EXPECT_TRUE(window.CanClose());
    EXPECT_TRUE(window.CanMaximize());
    EXPECT_TRUE(window.CanMinimize());

    // Mixes upper and lower case in the values. The word "no" is neither true nor false, so the
    // minimise flag keeps its default of true.
    auto read = modelFrom<OvlWindowModel>("<Window bNoWindow='TRUE' bTopMost='true' "
                                          "bCloseButton='false' bMaximizeButton='False' "
                                          "bMinimizeButton='no'/>");
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->IsFrameLess());
    EXPECT_TRUE(read->IsTopmost());
    EXPECT_FALSE(read->CanClose());
    EXPECT_FALSE(read->CanMaximize());
    EXPECT_TRUE(read->CanMinimize());
    // This flag is missing from the text expected next, so it does not survive writing and
    // reading. The minimise attribute is left out because it still has its default.
    read->SetUtilityWindow(true);
    EXPECT_EQ(compact(*read), "<Window bNoWindow=\"true\" bTopMost=\"true\" bCloseButton=\"false\" "
                              "bMaximizeButton=\"false\" />");
}

TEST(OvlMenuModel, ItsAttributesServeTheContentToo)
{
    CNumericLocale locale;
    // One element feeds two models: the menu reads its widget attributes, and the content panel
    // reads the same element as a flow panel.
    auto menu = modelFrom<OvlMenuModel>("<Menu id='m' fX='10' fWidth='80' fMargin='3'>"
                                        "<Trigger type='mouse.up' target='t' command='c'/>"
                                        "<Button id='item'/></Menu>");
    ASSERT_TRUE(menu);
    auto content = menu->ContentPanelModel();
    // With no direction in the XML the content takes the flow panel's default, right. A menu built
    // in code starts with down, as the last check shows, so loading does not keep that starting
    // value.
    EXPECT_EQ(content->GetDirection(), OVL_DIRECTION_RIGHT);
    EXPECT_EQ(narrow(content->GetId()), "m");
    EXPECT_FLOAT_EQ(content->GetWidth(), 80.0f);
    EXPECT_FLOAT_EQ(content->GetMargin(), 3.0f);
    // The x of 10 stays with the menu and the content is put back to 0; otherwise the offset would
    // count twice for anything that adds up the two positions.
    EXPECT_FLOAT_EQ(content->GetX(), 0.0f);
    EXPECT_FLOAT_EQ(menu->GetX(), 10.0f);
    EXPECT_TRUE(menu->Triggers()->empty());
    // The trigger goes to the content and not to the menu, whose own list stays empty.
    EXPECT_EQ(content->Triggers()->size(), 1u);

    // Only the menu's widget attributes are written, the content's items as children.
    EXPECT_EQ(compact(*menu), "<Menu id=\"m\" fX=\"10.000000\" fWidth=\"80.000000\">"
                              "<Trigger type=\"mouse.up\" target=\"t\" command=\"c\" />"
                              "<Button id=\"item\" /></Menu>");
    EXPECT_EQ(modelFrom<OvlMenuModel>("<Menu direction='down'/>")->ContentPanelModel()->GetDirection(),
              OVL_DIRECTION_DOWN);
    EXPECT_EQ(OvlMenuModel().ContentPanelModel()->GetDirection(), OVL_DIRECTION_DOWN);
}

TEST(OvlSeparatorModel, CarriesItsDragTriggerWithoutWritingIt)
{
    OvlSeparatorModel separator;
    EXPECT_EQ(narrow(separator.GetLabel()), "Separator");
    // The constructor adds the drag trigger, so it is there before anything is loaded.
    ASSERT_EQ(separator.Triggers()->size(), 1u);
    auto drag = separator.Triggers()->front();
    EXPECT_EQ(drag->GetType(), TRIGGER_MOUSE_DRAG);
    EXPECT_EQ(narrow(drag->GetTarget()), "NativeWindow");
    EXPECT_EQ(narrow(drag->GetCommand()), "start dnd");

    // The tooltip is the label's, as for every widget without one of its own.
    EXPECT_EQ(compact(separator), "<Separator label=\"Separator\" tooltip=\"Separator\" />");
    auto back = modelFrom<OvlSeparatorModel>(
        "<Separator><Trigger type='mouse.up' target='t' command='c'/></Separator>");
    ASSERT_TRUE(back);
    // The count stays at one although the element brings a trigger of its own.
    EXPECT_EQ(back->Triggers()->size(), 1u);
    // The text carries no trigger, so the one found after reading comes from constructing the new
    // separator.
    EXPECT_EQ(roundTrip<OvlSeparatorModel>(separator)->Triggers()->size(), 1u);
}
