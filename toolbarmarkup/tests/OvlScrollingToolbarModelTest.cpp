/*
 * Checks the scrolling toolbar model as a composite: a back button, an inner toolbar and a forward
 * button, with the tools held by the inner toolbar. Direction and added widgets go in through the
 * outer model, and the tests read them back from the parts. Saving flattens this structure into
 * one element, so the round trip has to rebuild the buttons and their triggers from the id and
 * direction alone. The two local helpers make tools with an id and turn a button's triggers into
 * one comparable string.
 */
#include "OvlTestSupport.h"

#include "OvlButtonModel.h"
#include "OvlScrollButtonModel.h"
#include "OvlScrollingToolbarModel.h"
#include "OvlToolbarModel.h"

using namespace ovl_test;

namespace {

// Returned as the base pointer type, so the result can go straight into AddWidget and be compared
// with what GetWidgetWithId finds.
boost::shared_ptr<OvlWidgetModel> tool(const wchar_t* id)
{
    boost::shared_ptr<OvlWidgetModel> made(new OvlButtonModel());
    made->SetId(CAtlString(id));
    return made;
}

// Joins the triggers in list order as "target:command;", so one string comparison covers number,
// order and content. A button without triggers gives an empty string. A trigger of another type
// fails the test but is still added to the text.
std::string clickCommands(const OvlWidgetModel& button)
{
    std::string all;
    for (const boost::shared_ptr<OvlTrigger>& trigger : *button.Triggers()) {
        EXPECT_EQ(trigger->GetType(), TRIGGER_BUTTON_CLICK);
        all += narrow(trigger->GetTarget()) + ":" + narrow(trigger->GetCommand()) + ";";
    }
    return all;
}

} // namespace

TEST(OvlScrollingToolbarModel, IsMadeOfTwoScrollButtonsAroundAToolbar)
{
    OvlScrollingToolbarModel bar;
    // Fatal on a wrong count, because the lines below index the list up to 2.
    ASSERT_EQ(bar.Widgets()->size(), 3u);
    EXPECT_EQ((*bar.Widgets())[0], bar.GetButton1());
    EXPECT_EQ((*bar.Widgets())[1], bar.GetToolbar());
    EXPECT_EQ((*bar.Widgets())[2], bar.GetButton2());
    EXPECT_EQ(bar.GetDirection(), OVL_DIRECTION_RIGHT);
    EXPECT_EQ(bar.GetToolbar()->GetDirection(), OVL_DIRECTION_RIGHT);
    EXPECT_EQ(bar.GetButton1()->GetDirection(), OVL_DIRECTION_LEFT);
    EXPECT_EQ(narrow(bar.GetButton1()->GetStyle()), "toolbar.overflow.left");
    EXPECT_EQ(bar.GetButton2()->GetDirection(), OVL_DIRECTION_RIGHT);
    EXPECT_EQ(narrow(bar.GetButton2()->GetStyle()), "toolbar.overflow");
    EXPECT_EQ(narrow(bar.GetToolbar()->GetStyle()), "empty");
    EXPECT_FALSE(bar.IsClosable());
    // Without an id there is nothing for the scroll commands to be addressed to, and the default
    // model has no triggers. The constructor with an id, used below, sets one on each button.
    EXPECT_TRUE(bar.GetButton1()->Triggers()->empty());

    OvlScrollingToolbarModel named(CAtlString(L"ctx.pen"));
    EXPECT_EQ(narrow(named.GetId()), "ctx.pen");
    EXPECT_EQ(clickCommands(*named.GetButton1()), "ctx.pen:scroll back;");
    EXPECT_EQ(clickCommands(*named.GetButton2()), "ctx.pen:scroll forward;");
    // The id belongs to the outer model, and the inner toolbar stays without one. The search test
    // further down relies on this too.
    EXPECT_TRUE(named.GetToolbar()->GetId().IsEmpty());
}

TEST(OvlScrollingToolbarModel, DirectionTurnsTheButtons)
{
    struct Case {
        DirectionType direction;
        DirectionType back;
    } const cases[] = {
        {OVL_DIRECTION_DOWN, OVL_DIRECTION_UP},
        {OVL_DIRECTION_UP, OVL_DIRECTION_DOWN},
        {OVL_DIRECTION_LEFT, OVL_DIRECTION_RIGHT},
        {OVL_DIRECTION_RIGHT, OVL_DIRECTION_LEFT},
    };
    for (const Case& c : cases) {
        OvlScrollingToolbarModel bar;
        bar.SetDirection(c.direction);
        EXPECT_EQ(bar.GetDirection(), c.direction);
        EXPECT_EQ(bar.GetToolbar()->GetDirection(), c.direction);
        EXPECT_EQ(bar.GetButton1()->GetDirection(), c.back);
        EXPECT_EQ(bar.GetButton2()->GetDirection(), c.direction);
    }
    // A value without an opposite leaves the back button alone.
    OvlScrollingToolbarModel bar;
    // Down is set first so that the back button holds up, which differs from its initial left. A
    // reset to the default would therefore show, as would a change to the unknown value.
    bar.SetDirection(OVL_DIRECTION_DOWN);
    bar.SetDirection(static_cast<DirectionType>(7));
    EXPECT_EQ(bar.GetButton1()->GetDirection(), OVL_DIRECTION_UP);
}

TEST(OvlScrollingToolbarModel, SavesOnlyItsToolsAndReadsThemBackIntoTheToolbar)
{
    OvlScrollingToolbarModel bar(CAtlString(L"ctx"));
    bar.SetDirection(OVL_DIRECTION_DOWN);
    bar.SetClosable(true);
    bar.AddWidget(tool(L"thin"));
    bar.AddWidget(tool(L"thick"));
    // The trigger is put on the inner toolbar, yet it is written as a direct child of the
    // ScrollingToolbar element, ahead of the tools.
    bar.GetToolbar()->AddTrigger(TRIGGER_DND_DROP, CAtlString(L"ctx"), CAtlString(L"drop"));
    // AddWidget hands both tools to the inner toolbar, so the outer list keeps its three parts.
    EXPECT_EQ(bar.Widgets()->size(), 3u);
    EXPECT_EQ(bar.GetToolbar()->Widgets()->size(), 2u);

    const std::string written = compact(bar);
    EXPECT_EQ(written, "<ScrollingToolbar id=\"ctx\" direction=\"down\" bCloseButton=\"true\">"
                       "<Trigger type=\"dnd.drop\" target=\"ctx\" command=\"drop\" />"
                       "<Button id=\"thin\" /><Button id=\"thick\" /></ScrollingToolbar>");

    auto back = roundTrip<OvlScrollingToolbarModel>(bar);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetDirection(), OVL_DIRECTION_DOWN);
    EXPECT_EQ(back->GetButton1()->GetDirection(), OVL_DIRECTION_UP);
    EXPECT_TRUE(back->IsClosable());
    EXPECT_EQ(back->GetToolbar()->Widgets()->size(), 2u);
    EXPECT_EQ(back->GetToolbar()->Triggers()->size(), 1u);
    // On reading, the trigger returns to the inner toolbar and not to the outer model, which is
    // why the second save can equal the first.
    EXPECT_TRUE(back->Triggers()->empty());
    // The scroll buttons do not appear in the saved text. Their triggers are made again from the
    // id "ctx" that was read.
    EXPECT_EQ(clickCommands(*back->GetButton1()), "ctx:scroll back;");
    EXPECT_EQ(clickCommands(*back->GetButton2()), "ctx:scroll forward;");
    EXPECT_EQ(compact(*back), written);
}

TEST(OvlScrollingToolbarModel, SearchesItsPartsAndTheTools)
{
    OvlScrollingToolbarModel bar(CAtlString(L"ctx"));
    auto thin = tool(L"thin");
    bar.AddWidget(thin);
    // The search goes down into the inner toolbar and returns the same object that was added, not
    // a copy.
    EXPECT_EQ(bar.GetWidgetWithId(CAtlString(L"thin")), thin);
    // The parts have no id, so the empty id finds the first of them.
    EXPECT_EQ(bar.GetWidgetWithId(CAtlString()), bar.GetButton1());
    // Removing acts on the parts, not on the tools.
    bar.RemoveSubWidget(thin);
    EXPECT_EQ(bar.GetToolbar()->Widgets()->size(), 1u);
    // The second "thin" is a different object with the same id, so the refusal cannot rest on
    // comparing pointers. The rule is set on the inner toolbar, and AddWidget on the outer model
    // has to respect it.
    bar.GetToolbar()->SetAllowsDuplicateWidgets(false);
    bar.AddWidget(tool(L"thin"));
    EXPECT_EQ(bar.GetToolbar()->Widgets()->size(), 1u);
}
