/*
 * Pins the text form of triggers, the two points a mouse event keeps and what a bare controller
 * answers. Type names are checked against the enum values in both directions, then as XML
 * attributes that are loaded and written back, and last inside a button that owns its triggers. A
 * trigger can report a failed load and still hold and write what it read.
 */
#include "OvlTestSupport.h"

#include "OvlButtonModel.h"
#include "OvlCommonStrings.h"
#include "OvlController.h"
#include "OvlDndDropEvent.h"
#include "OvlMouseEvent.h"
#include "OvlTrigger.h"

using namespace ovl_test;

TEST(OvlTrigger, TypeStrings)
{
    // The order matters, because the loop casts the index to TriggerType: "mouse.up" sits at index
    // 9, so its enumerator must be 9. A type inserted in the middle shifts those after it, and the
    // loop bound has to follow the length of the list.
    const char* const names[] = {
        "button.click", "mouse.click", "mouse.click.left", "mouse.click.right", "mouse.down",
        "mouse.drag",   "mouse.enter", "mouse.exit",       "mouse.move",        "mouse.up",
        "dnd.drag",     "dnd.drop",    "dnd.finish",       "dnd.exit",
    };
    for (int i = 0; i < 14; ++i) {
        const TriggerType type = static_cast<TriggerType>(i);
        EXPECT_EQ(narrow(OvlTrigger::TypeToString(type)), names[i]);
        EXPECT_EQ(OvlTrigger::StringToType(CAtlString(names[i])), type) << names[i];
    }
    EXPECT_EQ(narrow(OvlTrigger::TypeToString(TRIGGER_UNKNOWN)), "unknown");
    EXPECT_EQ(narrow(OvlTrigger::TypeToString(static_cast<TriggerType>(15))), "unknown");
    EXPECT_EQ(narrow(OvlTrigger::TypeToString(static_cast<TriggerType>(-1))), "unknown");
    // A name matches only whole and in its exact case. "unknown" gives TRIGGER_UNKNOWN as well, so
    // an unknown type stays unknown when it is written and read again.
    for (const wchar_t* other : {L"unknown", L"Mouse.Up", L"mouse.up ", L"", L"mouse"})
        EXPECT_EQ(OvlTrigger::StringToType(CAtlString(other)), TRIGGER_UNKNOWN);
    EXPECT_EQ(narrow(OvlTrigger::DND_FINISH_STRING), "dnd.finish");
    EXPECT_EQ(narrow(OvlTrigger::DND_EXIT_STRING), "dnd.exit");
}

TEST(OvlTrigger, ReadsAndWritesItsThreeAttributes)
{
    struct Case {
        const char* xml;
        bool ok;
        TriggerType type;
        const char* written;
    } const cases[] = {
        {"<Trigger type='mouse.up' target='app' command='close'/>", true, TRIGGER_MOUSE_UP,
         "<Trigger type=\"mouse.up\" target=\"app\" command=\"close\" />"},
        // A type in other letter case is unknown, yet the load is ok.
        {"<Trigger type='Mouse.Up' target='app' command='close'/>", true, TRIGGER_UNKNOWN,
         "<Trigger type=\"unknown\" target=\"app\" command=\"close\" />"},
        {"<Trigger type='dnd.drop' target='bar'/>", false, TRIGGER_DND_DROP,
         "<Trigger type=\"dnd.drop\" target=\"bar\" command=\"\" />"},
        {"<Trigger target='' command=''/>", false, TRIGGER_UNKNOWN,
         "<Trigger type=\"unknown\" target=\"\" command=\"\" />"},
    };
    // A missing command makes the load fail, but what was present is kept: the third case still
    // answers TRIGGER_DND_DROP and "bar". In the second case the spelling "Mouse.Up" is lost, as
    // it is written back as "unknown".
    for (const Case& c : cases) {
        OvlTrigger trigger;
        EXPECT_EQ(initialize(trigger, c.xml), c.ok) << c.xml;
        EXPECT_EQ(trigger.GetType(), c.type) << c.xml;
        EXPECT_EQ(compact(trigger), c.written) << c.xml;
    }
}

TEST(OvlTrigger, ComparesTargetAndCommandExactly)
{
    OvlTrigger trigger;
    trigger.Initialize(TRIGGER_BUTTON_CLICK, CAtlString(L"app"), OvlCommand::csDialogClose);
    EXPECT_TRUE(trigger.CompareCommand(CAtlString(L"close")));
    EXPECT_FALSE(trigger.CompareCommand(CAtlString(L"Close")));
    EXPECT_TRUE(trigger.CompareTarget(CAtlString(L"app")));
    EXPECT_FALSE(trigger.CompareTarget(CAtlString(L"App")));
    EXPECT_EQ(narrow(trigger.GetTypeString()), "button.click");
    trigger.SetType(CAtlString(L"mouse.exit"));
    EXPECT_EQ(trigger.GetType(), TRIGGER_MOUSE_EXIT);
    EXPECT_FALSE(trigger.IsPrivate());
}

TEST(OvlTrigger, ATriggerWithoutCommandStillReachesItsWidget)
{
    // The first trigger lacks its command, which alone counts as a failed load, yet the button
    // keeps it and in document order.
    auto button = modelFrom<OvlButtonModel>(
        "<Button><Trigger type='mouse.up' target='app'/><Trigger type='mouse.up' target='app' "
        "command='second'/></Button>");
    ASSERT_TRUE(button);
    ASSERT_EQ(button->Triggers()->size(), 2u);
    EXPECT_EQ(narrow((*button->Triggers())[0]->GetCommand()), "");
    EXPECT_EQ(narrow((*button->Triggers())[1]->GetCommand()), "second");
}

TEST(OvlMouseEvent, KeepsWhereItWasMadeWhileItMoves)
{
    OvlMouseEvent event(10.0f, 20.0f, OVL_MOUSE_BUTTON_RIGHT);
    // Only the current point moves: 10 - 4 + 1 = 7 and 20 + 5 = 25. PointPtr gives the live point,
    // so writing through it counts as a move too.
    event.Translate(-4.0f, 5.0f);
    event.PointPtr()->X += 1.0f;
    EXPECT_FLOAT_EQ(event.GetX(), 7.0f);
    EXPECT_FLOAT_EQ(event.GetY(), 25.0f);
    EXPECT_FLOAT_EQ(event.GetOriginalX(), 10.0f);
    EXPECT_FLOAT_EQ(event.GetOriginalY(), 20.0f);
    EXPECT_EQ(event.GetButtonHeld(), OVL_MOUSE_BUTTON_RIGHT);
    EXPECT_FALSE(event.IsAccepted());
    event.Accept();
    event.Accept();
    EXPECT_TRUE(event.IsAccepted());

    OvlMouseEvent plain;
    EXPECT_FLOAT_EQ(plain.GetX(), 0.0f);
    EXPECT_EQ(plain.GetButtonHeld(), OVL_MOUSE_BUTTON_NONE);
}

TEST(OvlController, BaseAnswersNothing)
{
    struct Controller : OvlController {
        CAtlString GetStringForAlias(const CAtlString& text) override { return text; }
    } controller;
    boost::shared_ptr<OvlTrigger> trigger(new OvlTrigger());
    // The base handler has to cope with a null sender and an empty event.
    controller.OnTrigger(nullptr, trigger, boost::shared_ptr<OvlEvent>());
    EXPECT_TRUE(controller.GetApplicationPath().IsEmpty());
    EXPECT_FALSE(controller.GetImageResource(CAtlString(L"pen")));
    EXPECT_EQ(narrow(controller.GetStringForAlias(CAtlString(L"Done"))), "Done");
}
