/*
 * Checks how a panel view manages its children, hands mouse and drag input to them, and draws
 * itself and them. A fixture builds the panel from markup under a top view, with a controller that
 * records the commands fired by triggers, so most input tests send events and compare one ordered
 * list. Input goes to the child under the pointer first, in that child's own coordinates, and the
 * panel acts on what is left over. The panel also remembers a hover child and a drag target
 * between calls, so the order of events in a test matters. Drawing tests render into a small
 * canvas and sample pixels.
 */
#include "OvlViewTestSupport.h"

#include "OvlDndDropEvent.h"
#include "OvlPanelModel.h"
#include "OvlPanelSkins.h"
#include "OvlPanelView.h"
#include "OvlSeparatorModel.h"
#include "OvlSeparatorView.h"

#include "SDGraphicsPath.h"

#include <QGuiApplication>
#include <QPalette>

#include <gmock/gmock.h>

using namespace ovl_view_test;
using ::testing::ElementsAre;

namespace {

// A child that records the drag-and-drop calls it gets, in its own terms.
class DragRecordingView : public OvlWidgetView
{
public:
    // The coordinates are recorded as they arrive, which shows whether the panel has moved them
    // into the child's space. The base class is not called, so no trigger of the child fires.
    void OnDragEnter(float x, float y, const boost::shared_ptr<OvlObjectModel>&) override
    {
        calls.push_back(name + " enter " + text(PointF(x, y)));
    }
    void OnDragMove(float x, float y, const boost::shared_ptr<OvlObjectModel>&) override
    {
        calls.push_back(name + " move " + text(PointF(x, y)));
    }
    void OnDragLeave() override { calls.push_back(name + " leave"); }
    void OnDrop(float x, float y, const boost::shared_ptr<OvlObjectModel>&) override
    {
        calls.push_back(name + " drop " + text(PointF(x, y)));
    }
    // This overload gets the event object, and its position is read from there instead of from
    // arguments.
    void OnDrop(const boost::shared_ptr<OvlDndDropEvent>& event) override
    {
        calls.push_back(name + " drop event " + text(PointF(event->GetX(), event->GetY())));
    }
    // Accepting the event is how a child ends the round, so the flag decides whether later
    // children and the panel get their turn.
    void OnDndFinish(const boost::shared_ptr<OvlEvent>& event) override
    {
        calls.push_back(name + " finish");
        if (accepts)
            event->Accept();
    }

    std::string name;
    bool accepts = false;
    // A reference, so all children of a test write into one list and the order between them can be
    // compared. The list has to exist for as long as calls can arrive.
    std::vector<std::string>& calls;

    DragRecordingView(const std::string& name, std::vector<std::string>& calls) : name(name), calls(calls) {}
};

// A panel of image children placed by the model; the panel's own mouse
// triggers name it. Leaf elements do not read triggers, so the children get
// theirs in code (wire).
const char* const kTwoOverlapping =
    "<Panel id='p' fWidth='100' fHeight='50'>"
    "<Trigger type='mouse.down' target='app' command='p.down'/>"
    "<Trigger type='mouse.up' target='app' command='p.up'/>"
    "<Trigger type='mouse.move' target='app' command='p.move'/>"
    "<Image id='a' source='#red' fX='0' fY='0' fWidth='30' fHeight='30'>"
    "</Image>"
    "<Image id='b' source='#blue' fX='20' fY='0' fWidth='30' fHeight='30'>"
    "</Image>"
    "</Panel>";

// The pictures are registered before the panel is built, since building it also makes the child
// views from the model. The top view is declared first and so is destroyed last, after the fixture
// has released the panel that has it as parent.
struct PanelFixture {
    explicit PanelFixture(const char* xml = kTwoOverlapping) : controller(new RecordingController)
    {
        controller->images["red"] = solidImage(Qt::red);
        controller->images["blue"] = solidImage(Qt::blue);
        panel = bind<OvlPanelView>(model<OvlPanelModel>(xml), controller, &top);
    }
    // The search goes into nested panels and returns an empty pointer for an unknown id, so
    // callers that use the result directly have to name an existing child.
    boost::shared_ptr<OvlWidgetView> child(const char* id) const { return panel->GetSubViewWithId(CAtlString(id)); }
    // Mouse triggers for the application named "<id>.<what>".
    void wire(const char* id) const
    {
        const boost::shared_ptr<OvlWidgetModel> made = child(id)->GetWidgetModel();
        // With "a" this gives the commands "a.down", "a.up", "a.enter", "a.exit" and "a.move".
        // They go into the shared model, so the existing view uses them without being built again.
        const std::pair<TriggerType, const char*> kinds[] = {{TRIGGER_MOUSE_DOWN, "down"},
                                                             {TRIGGER_MOUSE_UP, "up"},
                                                             {TRIGGER_MOUSE_ENTER, "enter"},
                                                             {TRIGGER_MOUSE_EXIT, "exit"},
                                                             {TRIGGER_MOUSE_MOVE, "move"}};
        for (const auto& kind : kinds)
            made->AddTrigger(kind.first, L"app", CAtlString((std::string(id) + "." + kind.second).c_str()));
    }
    // Views without an id, such as plain separators, show up as empty strings, so the list also
    // tells their positions.
    std::vector<std::string> ids() const
    {
        std::vector<std::string> result;
        for (const boost::shared_ptr<OvlWidgetView>& view : *panel->WidgetViews())
            result.push_back(narrow(view->GetId()));
        return result;
    }

    TopView top{200, 200};
    boost::shared_ptr<RecordingController> controller;
    boost::shared_ptr<OvlPanelView> panel;
};

// Packs the colour as alpha, red, green, blue and forces full alpha, whatever the colour's own
// alpha is. Pure red becomes 0xFFFF0000.
uint32_t opaque(QColor colour)
{
    return 0xFF000000u | (uint32_t(colour.red()) << 16) | (uint32_t(colour.green()) << 8) | uint32_t(colour.blue());
}

} // namespace

// The menu gets no child view, so two views come from three model children. The preferred size
// spans the children's outer edges and does not start at the origin: 5 to 50 gives 45 across, and
// 2 to 32 gives 30 down.
TEST(OvlPanelViewBuilding, ChildrenComeFromTheModelAndSizeTheUnsizedPanel)
{
    PanelFixture fixture("<Panel id='p'><Image id='a' source='#red' fX='5' fY='7' fWidth='10' fHeight='10'/>"
                         "<Menu id='m'/>"
                         "<Image id='b' source='#red' fX='40' fY='2' fWidth='10' fHeight='30'/></Panel>");
    EXPECT_THAT(fixture.ids(), ElementsAre("a", "b"));
    for (const boost::shared_ptr<OvlWidgetView>& child : *fixture.panel->WidgetViews())
        EXPECT_EQ(child->Parent(), fixture.panel.get());
    EXPECT_EQ(text(fixture.panel->GetPreferredSize()), "45x30");
    EXPECT_EQ(fixture.panel->GetWidth(), 45.0f);
    EXPECT_EQ(fixture.panel->GetHeight(), 30.0f);
    // Width and height are decided separately: the model's width now wins, while the height still
    // comes from the children.
    fixture.panel->GetWidgetModel()->SetWidth(80);
    EXPECT_EQ(fixture.panel->GetWidth(), 80.0f);
    EXPECT_EQ(fixture.panel->GetHeight(), 30.0f);

    PanelFixture empty("<Panel/>");
    EXPECT_EQ(text(empty.panel->GetPreferredSize()), "0x0");
    // A view that was never bound has no model to ask, so it has to answer with zero width and the
    // default of allowing duplicates.
    OvlPanelView unbound;
    EXPECT_EQ(unbound.GetWidth(), 0.0f);
    EXPECT_TRUE(unbound.AllowsDuplicateSubViews());
}

// When a child is added whose id is already present, the old view is removed first and the new one
// goes in afterwards. Separators are exempt, so both remain although they share an empty id. Only
// views are replaced, which is why the model still counts four widgets.
TEST(OvlPanelViewChildren, DuplicateIdsAreReplacedUnlessTheyAreSeparatorsOrAllowed)
{
    PanelFixture fixture("<Panel AllowsDuplicate='false'><Image id='x' source='#red' fWidth='1' fHeight='1'/>"
                         "<Separator/><Image id='x' source='#blue' fWidth='2' fHeight='2'/><Separator/></Panel>");
    // The later one stays; the model keeps both.
    ASSERT_EQ(fixture.ids(), (std::vector<std::string>{"", "x", ""}));
    EXPECT_EQ((*fixture.panel->WidgetViews())[1]->GetWidth(), 2.0f);
    EXPECT_EQ(fixture.panel->GetPanelModel()->Widgets()->size(), 4u);

    // Adding a view that is already a child moves it to the end.
    boost::shared_ptr<OvlWidgetView> x = fixture.child("x");
    // The view is its own duplicate here: it is removed from the middle and then appended.
    fixture.panel->AddSubView(x);
    EXPECT_THAT(fixture.ids(), ElementsAre("", "", "x"));

    // Inserting behind a removed duplicate lands one place earlier; past the
    // end appends.
    boost::shared_ptr<OvlWidgetView> other =
        bind<OvlWidgetView>(boost::shared_ptr<OvlWidgetModel>(model<OvlWidgetModel>("<Image id='x' source='#red'/>")),
                            fixture.controller);
    // Index 1 puts the separator between the two others and moves the later children back by one.
    // Its id is new, so nothing is removed.
    fixture.panel->InsertSubView(1, bind<OvlSeparatorView>(model<OvlSeparatorModel>("<Separator id='s'/>"),
                                                          fixture.controller));
    ASSERT_THAT(fixture.ids(), ElementsAre("", "s", "", "x"));
    boost::shared_ptr<OvlWidgetView> replacement = OvlWidgetView::CreateOvlView(
        model<OvlWidgetModel>("<Image id='x' source='#blue'/>"), fixture.controller, nullptr);
    // The old "x" at 3 is removed before the insertion, leaving three children, so the requested 4
    // becomes 3, which is the end of the list.
    fixture.panel->InsertSubView(4, replacement);
    EXPECT_THAT(fixture.ids(), ElementsAre("", "s", "", "x"));
    EXPECT_EQ((*fixture.panel->WidgetViews())[3], replacement);
    EXPECT_EQ(replacement->Parent(), fixture.panel.get());
    // Here the duplicate stands at 3, behind the requested index 2, so its removal shifts nothing
    // and the index is used as given.
    fixture.panel->InsertSubView(2, x);
    EXPECT_THAT(fixture.ids(), ElementsAre("", "s", "x", ""));
    // "x" stands at 2, before the index 3: the new one takes its place.
    fixture.panel->InsertSubView(3, other);
    EXPECT_THAT(fixture.ids(), ElementsAre("", "s", "x", ""));
    EXPECT_EQ((*fixture.panel->WidgetViews())[2], other);
    fixture.panel->InsertSubView(99, x);
    EXPECT_THAT(fixture.ids(), ElementsAre("", "s", "", "x"));
    EXPECT_EQ(fixture.panel->WidgetViews()->back(), x);

    // Empty views are ignored; a panel that allows duplicates keeps both.
    fixture.panel->AddSubView(boost::shared_ptr<OvlWidgetView>());
    EXPECT_EQ(fixture.panel->WidgetViews()->size(), 4u);
    fixture.panel->SetAllowsDuplicateSubViews(true);
    // With the rule off not even the same view is taken out first, so one object now stands in the
    // list twice.
    fixture.panel->AddSubView(x);
    EXPECT_THAT(fixture.ids(), ElementsAre("", "s", "", "x", "x"));
}

TEST(OvlPanelViewChildren, TheDuplicateRuleEndsWhenARemovalIsRefused)
{
    // A panel kind that keeps its children: the rule must not look for the
    // same duplicate for ever.
    class KeepingPanelView : public OvlPanelView
    {
    public:
        using OvlPanelView::RemoveSubView;
        // Overriding one overload hides the others of that name, which the using declaration above
        // brings back. The method counts the requests and refuses each, so the old child stays
        // where it is.
        bool RemoveSubView(const boost::shared_ptr<OvlWidgetView>&, bool) override
        {
            ++refusals;
            return false;
        }
        int refusals = 0;
    };
    boost::shared_ptr<RecordingController> controller(new RecordingController);
    KeepingPanelView panel;
    panel.Initialize(model<OvlPanelModel>("<Panel AllowsDuplicate='false'><Image id='x' source='#r'/></Panel>"),
                     controller, nullptr);
    panel.AddSubView(OvlWidgetView::CreateOvlView(model<OvlWidgetModel>("<Image id='x' source='#r'/>"), controller,
                                                  nullptr));
    // One refusal means the rule asked once and then gave up. The new view is added all the same,
    // so two children now share the id.
    EXPECT_EQ(panel.refusals, 1);
    EXPECT_EQ(panel.WidgetViews()->size(), 2u);
}

// The second argument decides whether the model loses the widget too. Taking out "a" with false
// leaves the model at two, and removing it again returns false because it is no longer a child.
// The parent pointer is not cleared, so a set parent does not prove that a view is still in the
// panel.
TEST(OvlPanelViewChildren, RemovingAChildKeepsItsParentAndCanRemoveItFromTheModel)
{
    PanelFixture fixture;
    boost::shared_ptr<OvlWidgetView> a = fixture.child("a");
    boost::shared_ptr<OvlWidgetView> b = fixture.child("b");
    EXPECT_TRUE(fixture.panel->RemoveSubView(a, false));
    EXPECT_FALSE(fixture.panel->RemoveSubView(a, false));
    EXPECT_EQ(a->Parent(), fixture.panel.get());
    EXPECT_EQ(fixture.panel->GetPanelModel()->Widgets()->size(), 2u);
    // The overload for a plain pointer does the same job. With true the model drops from two
    // widgets to one: that of "a" stays in it although its view is gone.
    EXPECT_TRUE(fixture.panel->RemoveSubView(b.get(), true));
    EXPECT_EQ(fixture.panel->GetPanelModel()->Widgets()->size(), 1u);
    EXPECT_TRUE(fixture.panel->WidgetViews()->empty());
}

// The inner panel has no size of its own and takes 5 x 5 from its child, so it covers 40 to 45 and
// the point 42,2 hits it. Two views share the id "deep", and the search enters the inner panel
// before it reaches the later sibling. Ids are compared with regard to case.
TEST(OvlPanelViewChildren, FindingByPointSkipsDisabledChildrenAndByIdGoesDepthFirst)
{
    PanelFixture fixture("<Panel><Image id='a' source='#red' fWidth='30' fHeight='30'/>"
                         "<Panel id='inner' fX='40'><Image id='deep' source='#red' fWidth='5' fHeight='5'/></Panel>"
                         "<Image id='deep' source='#red' fX='60' fWidth='5' fHeight='5'/></Panel>");
    EXPECT_EQ(fixture.panel->GetSubViewAt(10, 10), fixture.child("a"));
    // A disabled child is passed over as if it were not there, so the same point now finds
    // nothing.
    fixture.child("a")->SetEnabled(false);
    EXPECT_FALSE(fixture.panel->GetSubViewAt(10, 10));
    EXPECT_EQ(narrow(fixture.panel->GetSubViewAt(42, 2)->GetId()), "inner");
    // The nested one comes first, being inside an earlier child.
    EXPECT_EQ(fixture.child("deep")->Parent(), fixture.child("inner").get());
    EXPECT_FALSE(fixture.panel->GetSubViewWithId(L"Deep"));
}

// Child "a" covers 0 to 30 and "b" covers 20 to 50. The point 25 lies in both and goes to "a", the
// lower index, although "b" is drawn over it. At 45 only "b" is hit, and at 80 no child is, so the
// panel's own trigger fires. A press that a child has handled does not fire the panel's trigger as
// well.
TEST(OvlPanelViewMouse, TheLowerIndexWinsAndThePanelFiresOnlyWhatItsChildLeft)
{
    PanelFixture fixture;
    fixture.wire("a");
    fixture.wire("b");
    fixture.panel->OnMouseDown(mouse(25, 10, OVL_MOUSE_BUTTON_LEFT));
    fixture.panel->OnMouseDown(mouse(45, 10, OVL_MOUSE_BUTTON_LEFT));
    fixture.panel->OnMouseDown(mouse(80, 10, OVL_MOUSE_BUTTON_LEFT));
    EXPECT_THAT(fixture.controller->commands(), ElementsAre("a.down", "b.down", "p.down"));

    // The child sees the point in its own coordinates; the panel gets it back.
    boost::shared_ptr<OvlMouseEvent> event = mouse(45, 10, OVL_MOUSE_BUTTON_LEFT);
    // The check runs while the child's trigger is being handled, when the event holds 45 - 20 =
    // 25. The same event object is used throughout, so the panel has to restore 45 before it
    // returns, or its caller would go on with the child's coordinates.
    fixture.controller->onTrigger = [&] {
        EXPECT_EQ(text(PointF(event->GetX(), event->GetY())), "25,10");
    };
    fixture.panel->OnMouseDown(event);
    fixture.controller->onTrigger = nullptr;
    EXPECT_EQ(text(PointF(event->GetX(), event->GetY())), "45,10");

    // A disabled panel ignores input.
    fixture.controller->received.clear();
    // Switching the model off is enough for the view to ignore the press at 80, which fired
    // "p.down" before. An empty event pointer is given as well and fires nothing.
    fixture.panel->GetWidgetModel()->SetEnabled(false);
    fixture.panel->OnMouseDown(mouse(80, 10, OVL_MOUSE_BUTTON_LEFT));
    fixture.panel->OnMouseDown(boost::shared_ptr<OvlMouseEvent>());
    EXPECT_TRUE(fixture.controller->received.empty());
}

// The first move over "a" sends it an enter and no move; its move command comes with the next
// event. Three moves give three "p.move" commands, so the child's enter or move does not hold back
// the panel's own. The release at 45 goes to "b" although the press was on "a", because a press
// does not bind later events to its child.
TEST(OvlPanelViewMouse, NoCaptureAndHoverMovesOnlyFromTheNextEvent)
{
    PanelFixture fixture;
    fixture.wire("a");
    fixture.wire("b");
    fixture.panel->OnMouseDown(mouse(5, 5, OVL_MOUSE_BUTTON_LEFT));
    fixture.panel->OnMouseMove(mouse(5, 5, OVL_MOUSE_BUTTON_LEFT));
    fixture.panel->OnMouseMove(mouse(6, 5, OVL_MOUSE_BUTTON_LEFT));
    fixture.panel->OnMouseMove(mouse(45, 5, OVL_MOUSE_BUTTON_LEFT));
    fixture.panel->OnMouseUp(mouse(45, 5, OVL_MOUSE_BUTTON_LEFT));
    EXPECT_THAT(fixture.controller->commands(),
                ElementsAre("a.down", "a.enter", "p.move", "a.move", "p.move", "a.exit", "b.enter", "p.move",
                            "b.up"));
    EXPECT_EQ(fixture.panel->GetHoverChild(), fixture.child("b"));
    EXPECT_TRUE(fixture.child("b")->HasHoverFocus());
    EXPECT_FALSE(fixture.child("a")->HasHoverFocus());

    fixture.controller->received.clear();
    // The point lies outside the panel, so the exit goes to the remembered hover child and not to
    // a child found by position.
    fixture.panel->OnMouseExit(mouse(150, 5));
    EXPECT_THAT(fixture.controller->commands(), ElementsAre("b.exit"));
    EXPECT_FALSE(fixture.panel->GetHoverChild());
}

// The hover child is dropped on a removal even when another child was removed. No exit is sent for
// it, so "a" receives two enters in a row, and code that pairs enters with exits must allow for
// that.
TEST(OvlPanelViewMouse, RemovingAnyChildClearsTheHoverChildSoTheNextMoveEntersAgain)
{
    PanelFixture fixture("<Panel>"
                         "<Image id='a' source='#red' fWidth='30' fHeight='30'/>"
                         "<Image id='c' source='#red' fX='60' fWidth='30' fHeight='30'/></Panel>");
    fixture.wire("a");
    fixture.panel->OnMouseMove(mouse(5, 5));
    ASSERT_EQ(fixture.panel->GetHoverChild(), fixture.child("a"));
    fixture.panel->RemoveSubView(fixture.child("c"), false);
    EXPECT_FALSE(fixture.panel->GetHoverChild());
    fixture.panel->OnMouseMove(mouse(6, 5));
    EXPECT_THAT(fixture.controller->commands(), ElementsAre("a.enter", "a.enter"));
}

// Entering the panel at 5,5 also enters the child there, and leaving goes to that child although
// 500 is far outside. In both directions the child's command comes before the panel's, and the
// panel still fires its own after the child has fired.
TEST(OvlPanelViewMouse, EnterPicksTheChildAndThePanelFiresItsOwnEnterWhenUnaccepted)
{
    PanelFixture fixture("<Panel fWidth='100' fHeight='40'>"
                         "<Trigger type='mouse.enter' target='app' command='p.enter'/>"
                         "<Trigger type='mouse.exit' target='app' command='p.exit'/>"
                         "<Image id='a' source='#red' fWidth='30' fHeight='30'/></Panel>");
    fixture.wire("a");
    fixture.panel->OnMouseEnter(mouse(5, 5));
    fixture.panel->OnMouseExit(mouse(500, 5));
    EXPECT_THAT(fixture.controller->commands(), ElementsAre("a.enter", "p.enter", "a.exit", "p.exit"));
    EXPECT_FALSE(fixture.panel->HasHoverFocus());
}

// The child has two triggers for the same release, one addressed to the panel's id and one to the
// application. With the panel enabled both reach the controller. With it disabled the one
// addressed to the panel is dropped, while the one for the application still arrives.
TEST(OvlPanelViewTriggers, ADisabledPanelDropsWhatClimbsThroughItOrIsAddressedToIt)
{
    PanelFixture fixture("<Panel id='p'><Image id='a' source='#red' fWidth='30' fHeight='30'/></Panel>");
    fixture.child("a")->GetWidgetModel()->AddTrigger(TRIGGER_MOUSE_UP, L"p", L"to.panel");
    fixture.child("a")->GetWidgetModel()->AddTrigger(TRIGGER_MOUSE_UP, L"app", L"to.app");
    fixture.child("a")->OnMouseUp(mouse(1, 1));
    EXPECT_THAT(fixture.controller->commands(), ElementsAre("to.panel", "to.app"));
    fixture.controller->received.clear();
    fixture.panel->GetWidgetModel()->SetEnabled(false);
    // The child's model is switched on explicitly, so that the outcome depends on the panel's
    // state and not on a disabled child that fires nothing.
    fixture.panel->GetPanelModel()->Widgets()->front()->SetEnabled(true);
    fixture.child("a")->OnMouseUp(mouse(1, 1));
    EXPECT_THAT(fixture.controller->commands(), ElementsAre("to.app"));
}

// The children lie at 0,10 and 50,10 and are 20 x 20, so the point 55,12 is 5,2 inside "b". The
// panel keeps the current target between calls, compares it with the child under the pointer on
// each move, and sends leave and enter when the two differ.
TEST(OvlPanelViewDragAndDrop, TheChildUnderThePointerIsTheTargetInItsOwnCoordinates)
{
    PanelFixture fixture("<Panel fWidth='100' fHeight='50'>"
                         "<Trigger type='dnd.drop' target='app' command='p.drop'/>"
                         "<Trigger type='dnd.exit' target='app' command='p.exit'/></Panel>");
    std::vector<std::string> calls;
    // Each view gets a model with its id and rectangle before it is added, because the panel finds
    // the drag target by position. All of them share the one list of calls.
    auto add = [&](const char* id, float x) {
        boost::shared_ptr<DragRecordingView> view(new DragRecordingView(id, calls));
        boost::shared_ptr<OvlWidgetModel> made(new OvlWidgetModel);
        made->SetId(CAtlString(id));
        made->SetRect(x, 10, 20, 20);
        view->Initialize(made, fixture.controller, nullptr);
        fixture.panel->AddSubView(view);
        return view;
    };
    add("a", 0);
    boost::shared_ptr<DragRecordingView> b = add("b", 50);
    boost::shared_ptr<OvlObjectModel> dragged(new OvlWidgetModel);

    fixture.panel->OnDragEnter(5, 15, dragged);
    fixture.panel->OnDragMove(5, 15, dragged);
    fixture.panel->OnDragMove(6, 15, dragged);
    // The point 40 lies between the children, so "a" gets a leave and nobody an enter. The next
    // move reaches "b" with an enter followed at once by a move at the same point. The drop then
    // goes to the target without a leave, and the target is cleared.
    fixture.panel->OnDragMove(40, 15, dragged);
    fixture.panel->OnDragMove(55, 12, dragged);
    fixture.panel->OnDrop(56, 13, dragged);
    EXPECT_THAT(calls, ElementsAre("a enter 5,5", "a move 5,5", "a move 6,5", "a leave", "b enter 5,2",
                                   "b move 5,2", "b drop 6,3"));
    EXPECT_FALSE(fixture.panel->GetDragTarget());

    calls.clear();
    fixture.panel->OnDragMove(55, 12, dragged);
    // The event overload hands the event on unchanged, so the child sees the panel's coordinates
    // 57,14 here and not 7,4. The move before it is needed to make "b" the target again.
    fixture.panel->OnDrop(boost::make_shared<OvlDndDropEvent>(57, 14, dragged));
    EXPECT_THAT(calls, ElementsAre("b enter 5,2", "b move 5,2", "b drop event 57,14"));

    // Leaving tells the target, then every child, then fires the panel's own exit.
    calls.clear();
    fixture.panel->OnDragMove(55, 12, dragged);
    calls.clear();
    fixture.panel->OnDragLeave();
    // The target is told twice, once as the target and once with all the others, so a child has to
    // put up with a leave that follows a leave. The recorded commands were not cleared before, so
    // the single "p.exit" also shows that the drops above did not fire "p.drop".
    EXPECT_THAT(calls, ElementsAre("b leave", "a leave", "b leave"));
    EXPECT_THAT(fixture.controller->commands(), ElementsAre("p.exit"));

    // Disabled: nothing at all.
    calls.clear();
    fixture.panel->GetWidgetModel()->SetEnabled(false);
    fixture.panel->OnDragMove(55, 12, dragged);
    fixture.panel->OnDrop(55, 12, dragged);
    fixture.panel->OnDragLeave();
    EXPECT_TRUE(calls.empty());
    (void)b;
}

// Children are asked in order until one accepts. With false, true, false the third is not called
// and the panel stays silent. With no children, or none that accept, the panel's own trigger fires
// once.
TEST(OvlPanelViewDragAndDrop, FinishStopsAtTheFirstChildThatAcceptsElseThePanelFiresOnce)
{
    struct Case {
        std::vector<bool> accepts;
        std::vector<std::string> calls;
        int panelFinishes;
    };
    const Case cases[] = {
        {{}, {}, 1},
        {{false, false}, {"0 finish", "1 finish"}, 1},
        {{true, false}, {"0 finish"}, 0},
        {{false, true, false}, {"0 finish", "1 finish"}, 0},
    };
    for (const Case& c : cases) {
        PanelFixture fixture("<Panel><Trigger type='dnd.finish' target='app' command='p.finish'/></Panel>");
        std::vector<std::string> calls;
        for (size_t i = 0; i < c.accepts.size(); ++i) {
            boost::shared_ptr<DragRecordingView> view(new DragRecordingView(std::to_string(i), calls));
            view->accepts = c.accepts[i];
            fixture.panel->AddSubView(view);
        }
        fixture.panel->OnDndFinish(boost::make_shared<OvlEvent>());
        EXPECT_EQ(calls, c.calls) << c.accepts.size();
        EXPECT_EQ(int(fixture.controller->received.size()), c.panelFinishes) << c.accepts.size();
    }
    // An event that was accepted before it arrives fires nothing, and neither does an empty
    // pointer.
    PanelFixture fixture("<Panel><Trigger type='dnd.finish' target='app' command='p.finish'/></Panel>");
    boost::shared_ptr<OvlEvent> accepted(new OvlEvent);
    accepted->Accept();
    fixture.panel->OnDndFinish(accepted);
    fixture.panel->OnDndFinish(boost::shared_ptr<OvlEvent>());
    EXPECT_TRUE(fixture.controller->received.empty());
}

// The window colour is read from the running palette, so the expected values hold under any
// desktop theme. An empty style and "flat" both give that plain colour, while "test" adds a darker
// border, which is seen at the corner pixel.
TEST(OvlPanelViewDrawing, BackgroundsFollowTheStyle)
{
    const uint32_t window = opaque(QGuiApplication::palette().color(QPalette::Active, QPalette::Window));
    struct Case {
        const char* style;
        uint32_t centre;
        uint32_t corner;
    };
    const Case cases[] = {
        {"empty", 0x00000000, 0x00000000},
        {"plain", CLR_WHITE, CLR_WHITE},
        {"", window, window},
        {"flat", window, window},
        {"test", window, 0xFF545454},
    };
    for (const Case& c : cases) {
        std::string xml = std::string("<Panel fWidth='40' fHeight='20' style='") + c.style + "'/>";
        PanelFixture fixture(xml.c_str());
        // The canvas is larger than the 40 x 20 panel, so the pixel at 45,10 lies outside and has
        // to stay transparent.
        Canvas canvas(60, 40);
        const RectF area(0, 0, 40, 20);
        fixture.panel->RenderInto(canvas.context(), &area);
        EXPECT_TRUE(sameColour(canvas.pixel(20, 10), c.centre)) << c.style << " " << describe(canvas.pixel(20, 10));
        EXPECT_TRUE(sameColour(canvas.pixel(0, 0), c.corner)) << c.style << " " << describe(canvas.pixel(0, 0));
        EXPECT_EQ(canvas.pixel(45, 10).alpha(), 0) << c.style;
    }
}

// A height of 101 gives rows 0 to 100, so half-way is row 50 and three quarters is row 75. Colours
// are sampled one row inside each end, where the gradient has already moved a little, hence the
// tolerance of 6.
TEST(OvlPanelViewDrawing, GradientAndRoundPanelBackgroundsRunFromTopToBottom)
{
    struct Case {
        const char* style;
        uint32_t top;
        uint32_t bottom;
        uint32_t edge; // left edge half-way down
    };
    const Case cases[] = {
        {"linear.gradient", CLR_WHITE, 0xFFC8CDD2, 0},
        {"ardeno.scratchpad", CLR_ARDENO_LIGHT, CLR_ARDENO_SHADOW, 0},
        {"folioset.panel.round", 0xFFF5F5F5, 0xFFEBEBEB, 0xFF828282},
    };
    for (const Case& c : cases) {
        std::string xml = std::string("<Panel fWidth='40' fHeight='101' style='") + c.style + "'/>";
        PanelFixture fixture(xml.c_str());
        Canvas canvas(40, 101);
        const RectF area(0, 0, 40, 101);
        fixture.panel->RenderInto(canvas.context(), &area);
        EXPECT_TRUE(sameColour(canvas.pixel(20, 1), c.top, 6)) << c.style << describe(canvas.pixel(20, 1));
        EXPECT_TRUE(sameColour(canvas.pixel(20, 99), c.bottom, 6)) << c.style << describe(canvas.pixel(20, 99));
        // Zero means that the style has no edge to check.
        if (c.edge) {
            EXPECT_TRUE(sameColour(canvas.pixel(0, 50), c.edge, 30)) << c.style << describe(canvas.pixel(0, 50));
        }
    }
    // The round panel's darkest band sits at three quarters of the height.
    PanelFixture round("<Panel fWidth='40' fHeight='101' style='folioset.panel.round'/>");
    Canvas canvas(40, 101);
    const RectF area(0, 0, 40, 101);
    round.panel->RenderInto(canvas.context(), &area);
    // The gradient does not simply run from top to bottom here: it gets darker down to row 75 and
    // is lighter again at the bottom.
    EXPECT_TRUE(sameColour(canvas.pixel(20, 75), 0xFFD2D2D2, 4)) << describe(canvas.pixel(20, 75));
}

// The style chooses both the rounded side and the direction of the gradient. The toolbar is
// rounded on the right and shaded from left to right; the right-hand tab is rounded on the left
// and shaded from top to bottom; the ribbon is rounded on the right with the vertical shading.
TEST(OvlPanelViewDrawing, FloatingPanelsRoundOneSideAndLeaveSmoothingOn)
{
    struct Case {
        const char* style;
        bool roundedRight;
        bool horizontal;
    };
    for (const Case& c : {Case{"ardeno.floating.toolbar", true, true}, Case{"ardeno.floating.tab.right", false, false},
                          Case{"ardeno.floating.ribbon", true, false}}) {
        std::string xml = std::string("<Panel fWidth='60' fHeight='40' style='") + c.style + "'/>";
        PanelFixture fixture(xml.c_str());
        Canvas canvas(60, 40);
        const RectF area(0, 0, 60, 40);
        fixture.panel->RenderInto(canvas.context(), &area);
        // In a width of 60 the columns 1 and 58 lie just inside the two sides. The rounded corner
        // leaves its pixel transparent, while the square one shows the border colour.
        const int roundX = c.roundedRight ? 58 : 1;
        const int squareX = c.roundedRight ? 1 : 58;
        EXPECT_EQ(canvas.pixel(roundX, 1).alpha(), 0) << c.style;
        EXPECT_TRUE(sameColour(canvas.pixel(squareX, 1), CLR_ARDENO_FT_BORDER, 40))
            << c.style << describe(canvas.pixel(squareX, 1));
        // Light at the start of the gradient, darker towards its end.
        const QColor start = c.horizontal ? canvas.pixel(6, 20) : canvas.pixel(30, 4);
        const QColor end = c.horizontal ? canvas.pixel(53, 20) : canvas.pixel(30, 35);
        EXPECT_TRUE(sameColour(start, CLR_ARDENO_LIGHT, 20)) << c.style << describe(start);
        EXPECT_TRUE(sameColour(end, CLR_ARDENO_SHADOW, 20)) << c.style << describe(end);
    }
    Canvas canvas(60, 40);
    // Smoothing is off before the call and at high quality after it, so drawing a floating panel
    // changes the context for whatever is drawn next.
    canvas.context()->SetSmoothingMode(SDSmoothingModeNone);
    RenderArdenoFTPanel(canvas.context(), RectF(0, 0, 60, 40), STYLE_ARDENO_FLOATING_TAB);
    EXPECT_EQ(canvas.context()->GetSmoothingMode(), SDSmoothingModeHighQuality);

    Canvas other(60, 40);
    other.context()->SetSmoothingMode(SDSmoothingModeNone);
    // A style that is not one of the floating ones returns without drawing and leaves the
    // smoothing mode alone.
    RenderArdenoFTPanel(other.context(), RectF(0, 0, 60, 40), STYLE_PLAIN_PANEL);
    EXPECT_EQ(other.context()->GetSmoothingMode(), SDSmoothingModeNone);
    EXPECT_EQ(other.coverage(), 0);
}

// Only the size of the rectangle counts: a position of 7,9 still gives an outline that starts at
// 1,0. The left form is 59 wide and the right form 60, both from the same 61 x 41 rectangle. A
// direction without such a form leaves the path empty.
TEST(OvlPanelViewDrawing, OutlineOfTheFloatingPanels)
{
    SDGraphicsPath left;
    GetArdenoFTPath(left, RectF(7, 9, 61, 41), 10, OVL_DIRECTION_LEFT);
    EXPECT_EQ(text(left.GetBounds()), "1,0 59x40");
    SDGraphicsPath right;
    GetArdenoFTPath(right, RectF(0, 0, 61, 41), 10, OVL_DIRECTION_RIGHT);
    EXPECT_EQ(text(right.GetBounds()), "1,0 60x40");
    SDGraphicsPath none;
    GetArdenoFTPath(none, RectF(0, 0, 61, 41), 10, OVL_DIRECTION_UP);
    EXPECT_EQ(text(none.GetBounds()), "0,0 0x0");
    SDGraphicsPath ignored;
    GetArdenoFTPath(ignored, RectF(0, 0, 61, 41), 99.0f, 10);
    EXPECT_EQ(text(ignored.GetBounds()), text(left.GetBounds()));
}

TEST(OvlPanelViewDrawing, ChildrenAreClippedDrawnInOrderAndSkippedWhenInvisible)
{
    PanelFixture fixture("<Panel fWidth='40' fHeight='20' style='empty'>"
                         "<Image id='a' source='#red' fX='0' fY='0' fWidth='30' fHeight='20'/>"
                         "<Image id='b' source='#blue' fX='20' fY='0' fWidth='30' fHeight='20'/>"
                         "<Image id='c' source='#blue' fX='0' fY='0' fWidth='5' fHeight='5' bVisible='false'/>"
                         "</Panel>");
    // The panel's location is set and the canvas is moved by the same 10,10. Drawing must not add
    // the location again, or everything would appear at 20,20.
    fixture.panel->SetViewLocation(10, 10);
    Canvas canvas(80, 40);
    // Drawn as a host would: in the panel's own coordinates.
    canvas.context()->TranslateTransform(10, 10);
    const RectF area(0, 0, 40, 20);
    fixture.panel->RenderInto(canvas.context(), &area);
    // Canvas points are 10 more than panel points. Canvas 35 is panel 25, where the children
    // overlap and the later blue one lies on top. Canvas 52 is panel 42, which "b" would reach
    // with its right edge at 50 if it were not cut off at 40.
    EXPECT_TRUE(sameColour(canvas.pixel(12, 15), 0xFFFF0000)) << describe(canvas.pixel(12, 15));
    EXPECT_TRUE(sameColour(canvas.pixel(35, 15), 0xFF0000FF)) << describe(canvas.pixel(35, 15));
    EXPECT_TRUE(sameColour(canvas.pixel(45, 15), 0xFF0000FF)) << describe(canvas.pixel(45, 15));
    EXPECT_EQ(canvas.pixel(52, 15).alpha(), 0) << "clipped at the panel's right edge";
    EXPECT_TRUE(sameColour(canvas.pixel(12, 12), 0xFFFF0000)) << "the invisible child is skipped";
    EXPECT_EQ(canvas.pixel(5, 5).alpha(), 0);

    // An area that misses the panel draws nothing.
    Canvas missed(80, 40);
    const RectF away(100, 100, 5, 5);
    fixture.panel->RenderInto(missed.context(), &away);
    // An empty context pointer is accepted and draws nothing.
    fixture.panel->RenderInto(boost::shared_ptr<SDGraphicsContext>(), &area);
    EXPECT_EQ(missed.coverage(), 0);
}

// The two lines lie half a unit on either side of the middle and stop 5 short of both ends. For
// 100 x 4 the middle is 2, which gives 1.5 and 2.5, running from 5 to 95. The longer side decides
// the direction, and a square counts as upright, as 30 x 30 shows.
TEST(OvlPanelViewDrawing, SeparatorsDrawADarkAndALightLine)
{
    struct Case {
        float width, height;
        std::string dark, light;
    };
    const Case cases[] = {
        {100, 4, "5,1.5-95,1.5", "5,2.5-95,2.5"},
        {4, 100, "1.5,5-1.5,95", "2.5,5-2.5,95"},
        {30, 30, "14.5,5-14.5,25", "15.5,5-15.5,25"},
    };
    for (const Case& c : cases) {
        boost::shared_ptr<OvlSeparatorModel> made(new OvlSeparatorModel);
        made->SetSize(c.width, c.height);
        boost::shared_ptr<OvlSeparatorView> separator =
            bind<OvlSeparatorView>(made, boost::make_shared<RecordingController>());
        EXPECT_EQ(separator->GetSeparatorModel(), made);
        // This context records each line with its colour and end points, so the exact half
        // positions can be compared without looking at pixels.
        boost::shared_ptr<LineRecordingContext> context(new LineRecordingContext);
        const RectF area(0, 0, 200, 200);
        separator->RenderInto(context, &area);
        ASSERT_EQ(context->lines.size(), 2u);
        EXPECT_EQ(context->lines[0].colour, 0xFF3F3F3Fu);
        EXPECT_EQ(text(context->lines[0].from) + "-" + text(context->lines[0].to), c.dark);
        EXPECT_EQ(context->lines[1].colour, 0xFFDFDFDFu);
        EXPECT_EQ(text(context->lines[1].from) + "-" + text(context->lines[1].to), c.light);

        const RectF away(300, 300, 5, 5);
        // The area misses the separator, so the count has to stay at the two lines from before.
        separator->RenderInto(context, &away);
        EXPECT_EQ(context->lines.size(), 2u);
    }
}

// Activity covers two things at once, being visible and being enabled, and the enabled state is
// passed down to the children as well.
TEST(OvlPanelViewActivity, SetActiveShowsAndEnablesOrHidesAndDisablesAndPanMovesChildren)
{
    PanelFixture fixture;
    fixture.panel->SetViewLocation(5, 6);
    fixture.panel->SetActive(false);
    EXPECT_FALSE(fixture.panel->GetWidgetModel()->IsVisible());
    EXPECT_FALSE(fixture.panel->IsEnabled());
    EXPECT_FALSE(fixture.child("a")->IsEnabled());
    // Hiding asks for no redraw through the top view, whereas showing the panel again asks for
    // exactly one.
    EXPECT_TRUE(fixture.top.invalidated.empty());
    fixture.panel->SetActive(true);
    EXPECT_TRUE(fixture.panel->GetWidgetModel()->IsVisible());
    EXPECT_TRUE(fixture.child("a")->IsEnabled());
    ASSERT_EQ(fixture.top.invalidated.size(), 1u);

    // Offsets add up: 3 + 1 = 4 and -2 + 1 = -1. The child's view location moves from 20,0 to
    // 24,-1 while its model keeps 20, so panning changes nothing that would be stored.
    fixture.panel->PanSubViews(3, -2);
    fixture.panel->PanSubViews(1, 1);
    EXPECT_EQ(text(fixture.panel->GetPanOffset()), "4,-1");
    EXPECT_EQ(text(fixture.child("b")->GetViewLocation()), "24,-1");
    EXPECT_EQ(fixture.child("b")->GetModelX(), 20.0f);
}
