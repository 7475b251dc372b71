/*
 * Pins how widget views bind to a model, route triggers, answer input, map geometry and are chosen
 * by the factory. An input call on a view walks the trigger list of its model and passes on each
 * trigger of a fitting type; the target then decides whether it goes straight to the controller or
 * climbs from parent to parent. RecordingController shows what arrived and from which sender,
 * while a TopView above the root swallows what climbs too far. Much of the routing is proved by
 * putting a disabled panel or such a host in the way. A view must be bound before use, with both a
 * model and a controller.
 */
#include "OvlViewTestSupport.h"

#include "OvlAnnotationModel.h"
#include "OvlAnnotationView.h"
#include "OvlButtonModel.h"
#include "OvlCheckboxModel.h"
#include "OvlDialogModel.h"
#include "OvlDndDropEvent.h"
#include "OvlFlowPanelModel.h"
#include "OvlFlowPanelView.h"
#include "OvlImageModel.h"
#include "OvlImageView.h"
#include "OvlMenuModel.h"
#include "OvlPanelModel.h"
#include "OvlPanelView.h"
#include "OvlScrollButtonModel.h"
#include "OvlSeparatorModel.h"
#include "OvlSeparatorView.h"
#include "OvlTextModel.h"
#include "OvlTextView.h"
#include "OvlToggleButtonModel.h"
#include "OvlToolPalettePanelModel.h"
#include "OvlToolbarModel.h"
#include "OvlWindowModel.h"

#include "SDMatrix.h"

#include <gmock/gmock.h>

#include <typeinfo>

using namespace ovl_view_test;
using ::testing::ElementsAre;

namespace {

// Made without XML, so it sits at 0,0, is enabled and has no triggers until a test adds them.
boost::shared_ptr<OvlWidgetModel> widget(const char* id, float width = 10, float height = 10)
{
    boost::shared_ptr<OvlWidgetModel> made(new OvlWidgetModel);
    made->SetId(id);
    made->SetSize(width, height);
    return made;
}

// Builds the base class directly instead of asking the factory, so the tests see plain widget
// behaviour. The view is returned even when binding was refused; GetWidgetModel() is then empty.
boost::shared_ptr<OvlWidgetView> bindWidget(const boost::shared_ptr<OvlWidgetModel>& model,
                                            const boost::shared_ptr<OvlController>& controller,
                                            OvlWidgetView* parent = nullptr)
{
    boost::shared_ptr<OvlWidgetView> view(new OvlWidgetView);
    view->Initialize(model, controller, parent);
    return view;
}

// A root panel "root" holding a panel "middle" holding a widget "leaf";
// the root has no parent, so it is the top of the chain.
struct Chain {
    Chain()
        : controller(new RecordingController),
          root(bind<OvlPanelView>(model<OvlPanelModel>("<Panel id='root'><Panel id='middle'><Image id='leaf' "
                                                       "source='#x' fWidth='5' fHeight='5'/></Panel></Panel>"),
                                  controller))
    {
        // Binding the root also built the views of the nested models, so they are looked up here
        // and not made. The search goes deeper than the direct children, as "leaf" lies two levels
        // down.
        middle = boost::dynamic_pointer_cast<OvlPanelView>(root->GetSubViewWithId(L"middle"));
        leaf = root->GetSubViewWithId(L"leaf");
    }
    // Fires a trigger of the leaf with the given target.
    void fire(const char* target)
    {
        // Cleared first, so that each call fires exactly one trigger however often it is used on
        // the same chain.
        leaf->GetWidgetModel()->Triggers()->clear();
        leaf->GetWidgetModel()->AddTrigger(TRIGGER_MOUSE_DOWN, CAtlString(target), L"go");
        leaf->OnMouseDown(mouse(1, 1));
    }

    // Has to stay declared before root: members are initialised in declaration order, and the
    // initialiser of root uses the controller.
    boost::shared_ptr<RecordingController> controller;
    boost::shared_ptr<OvlPanelView> root;
    boost::shared_ptr<OvlPanelView> middle;
    boost::shared_ptr<OvlWidgetView> leaf;
};

} // namespace

TEST(OvlWidgetViewBinding, RefusedWithoutControllerOrModelAndThenAnswersNeutrally)
{
    boost::shared_ptr<OvlWidgetModel> model = widget("w", 30, 20);
    model->SetPosition(4, 6);
    TopView parent;

    // Without a controller the view takes neither the model nor the parent, although both were
    // given. Every getter then has to answer without a model: empty id, disabled, size and
    // position 0.
    boost::shared_ptr<OvlWidgetView> unbound = bindWidget(model, boost::shared_ptr<OvlController>(), &parent);
    EXPECT_FALSE(unbound->GetWidgetModel());
    EXPECT_EQ(unbound->Parent(), nullptr);
    EXPECT_TRUE(unbound->GetId().IsEmpty());
    EXPECT_FALSE(unbound->IsEnabled());
    EXPECT_EQ(unbound->GetWidth(), 0.0f);
    EXPECT_EQ(unbound->GetViewX(), 0.0f);
    // The refused model must not change through this view, so its width stays 30.
    unbound->SetSize(1, 1);
    EXPECT_EQ(model->GetWidth(), 30.0f);

    boost::shared_ptr<OvlController> controller(new RecordingController);
    EXPECT_FALSE(bindWidget(boost::shared_ptr<OvlWidgetModel>(), controller)->GetWidgetModel());

    boost::shared_ptr<OvlWidgetView> bound = bindWidget(model, controller, &parent);
    EXPECT_EQ(bound->GetWidgetModel(), model);
    EXPECT_EQ(bound->Parent(), &parent);
    EXPECT_EQ(narrow(bound->GetId()), "w");
    EXPECT_EQ(bound->GetViewX(), 4.0f);
    EXPECT_EQ(bound->GetViewY(), 6.0f);
    EXPECT_EQ(text(bound->GetModelRect()), "4,6 30x20");
}

TEST(OvlWidgetViewRouting, TargetsReachTheControllerTheirIdOrTheTopOfTheChain)
{
    struct Case {
        const char* target;
        bool reachesController;
    };
    // In a chain whose root has no parent, everything ends at a controller;
    // the interesting part is by which way, seen from a disabled middle panel.
    const Case cases[] = {
        {"com.example", true}, // straight from the firing view: a disabled ancestor cannot stop it
        {"app", true},
        {"App", false},        // not an application target: climbs and is dropped by the disabled panel
        {"apple", false},
        {"", false},
        {"root", false},
    };
    for (const Case& c : cases) {
        Chain chain;
        // This tells the two ways apart. "app" skips the climb and is recorded once. "root" names
        // an enabled view, but the climb meets the disabled middle panel first and ends there, so
        // nothing is recorded.
        chain.middle->GetWidgetModel()->SetEnabled(false);
        chain.fire(c.target);
        EXPECT_EQ(chain.controller->received.size(), c.reachesController ? 1u : 0u) << c.target;
    }
}

TEST(OvlWidgetViewRouting, UnmatchedTargetsClimbToTheRootsControllerButAHostDropsThem)
{
    for (const char* target : {"App", "apple", "nobody", ""}) {
        Chain chain;
        chain.fire(target);
        ASSERT_EQ(chain.controller->received.size(), 1u) << target;
        // The root's controller receives the trigger, but the sender is still the view that fired
        // it.
        EXPECT_EQ(chain.controller->received[0].sender, chain.leaf.get()) << target;
    }
    for (const char* target : {"App", "nobody"}) {
        Chain chain;
        TopView host;
        // Now the root has a parent, so it passes an unmatched trigger on to the host, which has
        // no controller to give it to.
        chain.root->SetParent(&host);
        chain.fire(target);
        EXPECT_TRUE(chain.controller->received.empty()) << target;
    }
}

TEST(OvlWidgetViewRouting, ComTargetWinsOverAnAncestorWithThatIdAndIdsAreHandledWhereTheyMatch)
{
    // An ancestor named like the target is passed over: "com." goes first.
    Chain named;
    named.middle->GetWidgetModel()->SetId(L"com.middle");
    // Disabling the panel makes the outcome tell: had the trigger climbed to the view with the
    // matching id, it would have been dropped and the count would be 0.
    named.middle->GetWidgetModel()->SetEnabled(false);
    named.fire("com.middle");
    EXPECT_EQ(named.controller->received.size(), 1u);

    // The leaf's own id: its OnInternalTrigger hands it to the controller,
    // even when the tree is hosted.
    Chain own;
    TopView host;
    own.root->SetParent(&host);
    own.fire("leaf");
    ASSERT_EQ(own.controller->received.size(), 1u);
    EXPECT_EQ(own.controller->received[0].sender, own.leaf.get());

    // An ancestor's id climbs to that ancestor; the sender stays the leaf.
    Chain ancestor;
    // A trigger that climbed past the root would be lost in the host, so the one record shows that
    // the root itself handled its id.
    ancestor.root->SetParent(&host);
    ancestor.fire("root");
    ASSERT_EQ(ancestor.controller->received.size(), 1u);
    EXPECT_EQ(ancestor.controller->received[0].sender, ancestor.leaf.get());

    // An empty trigger is not routed.
    ancestor.leaf->PassTrigger(ancestor.leaf.get(), boost::shared_ptr<OvlTrigger>(), boost::shared_ptr<OvlEvent>());
    EXPECT_EQ(ancestor.controller->received.size(), 1u);
}

TEST(OvlWidgetViewInput, MouseEntryPointsFireTheirTriggerTypesInListOrder)
{
    boost::shared_ptr<OvlWidgetModel> model = widget("w");
    // The list order differs from the enum order, and firing follows the list: "mouse.up" comes
    // before "mouse.click.right", and "mouse.drag" before "mouse.move". Each command repeats its
    // type name, so commands() reads as the types fired. TRIGGER_BUTTON_CLICK and TRIGGER_DND_DRAG
    // are there to show that no mouse entry point fires them.
    for (TriggerType type : {TRIGGER_MOUSE_UP, TRIGGER_MOUSE_CLICK_LEFT, TRIGGER_MOUSE_CLICK_RIGHT, TRIGGER_MOUSE_CLICK,
                             TRIGGER_MOUSE_DRAG, TRIGGER_MOUSE_MOVE, TRIGGER_MOUSE_DOWN, TRIGGER_BUTTON_CLICK,
                             TRIGGER_DND_DRAG, TRIGGER_MOUSE_ENTER, TRIGGER_MOUSE_EXIT})
        model->AddTrigger(type, L"app", OvlTrigger::TypeToString(type));
    boost::shared_ptr<RecordingController> controller(new RecordingController);
    boost::shared_ptr<OvlWidgetView> view = bindWidget(model, controller);

    struct Case {
        void (OvlWidgetView::*entry)(const boost::shared_ptr<OvlMouseEvent>&);
        OVL_MOUSE_BUTTON button;
        std::vector<std::string> fired;
        bool accepted;
    };
    // Releasing any of the three buttons fires the general click, but just left and right have a
    // click type of their own, so the middle button gives two triggers. A move with a button held
    // is a drag and a move at once. Enter and exit leave the event unaccepted even though their
    // triggers fired.
    const Case cases[] = {
        {&OvlWidgetView::OnMouseUp, OVL_MOUSE_BUTTON_RIGHT, {"mouse.up", "mouse.click.right", "mouse.click"}, true},
        {&OvlWidgetView::OnMouseUp, OVL_MOUSE_BUTTON_LEFT, {"mouse.up", "mouse.click.left", "mouse.click"}, true},
        {&OvlWidgetView::OnMouseUp, OVL_MOUSE_BUTTON_MIDDLE, {"mouse.up", "mouse.click"}, true},
        {&OvlWidgetView::OnMouseMove, OVL_MOUSE_BUTTON_NONE, {"mouse.move"}, true},
        {&OvlWidgetView::OnMouseMove, OVL_MOUSE_BUTTON_LEFT, {"mouse.drag", "mouse.move"}, true},
        {&OvlWidgetView::OnMouseDown, OVL_MOUSE_BUTTON_LEFT, {"mouse.down"}, true},
        {&OvlWidgetView::OnMouseEnter, OVL_MOUSE_BUTTON_NONE, {"mouse.enter"}, false},
        {&OvlWidgetView::OnMouseExit, OVL_MOUSE_BUTTON_NONE, {"mouse.exit"}, false},
    };
    for (const Case& c : cases) {
        controller->received.clear();
        boost::shared_ptr<OvlMouseEvent> event = mouse(1, 1, c.button);
        ((*view).*c.entry)(event);
        EXPECT_EQ(controller->commands(), c.fired) << c.fired.front();
        EXPECT_EQ(event->IsAccepted(), c.accepted) << c.fired.front();
        // The pointers are compared, so each handler gets the very object passed to the entry
        // point. What one handler changes in it is seen by the next one and by the caller.
        for (const ReceivedTrigger& received : controller->received)
            EXPECT_EQ(received.event, event);
    }
}

TEST(OvlWidgetViewInput, HoverFollowsEnterAndExitAndNothingFiresWithoutControllerOrEvent)
{
    boost::shared_ptr<OvlWidgetModel> model = widget("w");
    model->AddTrigger(TRIGGER_MOUSE_DOWN, L"app", L"down");
    boost::shared_ptr<RecordingController> controller(new RecordingController);
    boost::shared_ptr<OvlWidgetView> view = bindWidget(model, controller);
    view->OnMouseEnter(mouse(1, 1));
    EXPECT_TRUE(view->HasHoverFocus());
    view->OnMouseExit(mouse(20, 1));
    EXPECT_FALSE(view->HasHoverFocus());
    // An empty event stops the call before the trigger list is used; otherwise "down" would have
    // been recorded.
    view->OnMouseDown(boost::shared_ptr<OvlMouseEvent>());
    EXPECT_TRUE(controller->received.empty());

    // Binding is refused, so this view has no triggers to walk, and the event comes back
    // unaccepted.
    boost::shared_ptr<OvlWidgetView> orphan = bindWidget(model, boost::shared_ptr<OvlController>());
    boost::shared_ptr<OvlMouseEvent> event = mouse(1, 1);
    orphan->OnMouseDown(event);
    EXPECT_FALSE(event->IsAccepted());
}

TEST(OvlWidgetViewInput, TheTriggerWalkSeesTriggersAddedByAHandler)
{
    boost::shared_ptr<OvlWidgetModel> model = widget("w");
    model->AddTrigger(TRIGGER_MOUSE_DOWN, L"app", L"first");
    boost::shared_ptr<RecordingController> controller(new RecordingController);
    boost::shared_ptr<OvlWidgetView> view = bindWidget(model, controller);
    // The record is stored before onTrigger runs, so the size is 1 during the first call only.
    // Without that condition each call would add another trigger and the walk would not end.
    controller->onTrigger = [&] {
        if (controller->received.size() == 1)
            model->AddTrigger(TRIGGER_MOUSE_DOWN, L"app", L"added");
    };
    view->OnMouseDown(mouse(1, 1));
    // A walk that fixed its length at the start would miss "added", so the list has to be looked
    // at afresh on each step.
    EXPECT_THAT(controller->commands(), ElementsAre("first", "added"));

    // A handler that empties the list ends the walk.
    controller->received.clear();
    model->AddTrigger(TRIGGER_MOUSE_DOWN, L"app", L"third");
    // The list now holds "first", "added" and "third". It is emptied while "first" is being
    // handled, so the walk must notice that its next position no longer exists.
    controller->onTrigger = [&] { model->Triggers()->clear(); };
    view->OnMouseDown(mouse(1, 1));
    EXPECT_THAT(controller->commands(), ElementsAre("first"));
}

TEST(OvlWidgetViewInput, DragAndDropEntryPointsFireTheirTriggersUnaccepted)
{
    boost::shared_ptr<OvlWidgetModel> model = widget("w");
    model->AddTrigger(TRIGGER_DND_DROP, L"app", L"drop");
    model->AddTrigger(TRIGGER_DND_EXIT, L"app", L"exit");
    model->AddTrigger(TRIGGER_DND_FINISH, L"app", L"finish");
    model->AddTrigger(TRIGGER_DND_DRAG, L"app", L"drag");
    boost::shared_ptr<RecordingController> controller(new RecordingController);
    boost::shared_ptr<OvlWidgetView> view = bindWidget(model, controller);

    view->OnDragEnter(1, 1, model);
    view->OnDragMove(2, 2, model);
    // Entering and moving fire nothing, although a TRIGGER_DND_DRAG trigger is in the list.
    EXPECT_TRUE(controller->received.empty());

    view->OnDrop(3, 4, model);
    ASSERT_EQ(controller->commands(), std::vector<std::string>{"drop"});
    // The overload with coordinates makes the event itself: a mouse event at the drop point with
    // the left button held. The record keeps the base type, hence the cast.
    auto dropped = boost::dynamic_pointer_cast<OvlMouseEvent>(controller->received[0].event);
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->GetX(), 3.0f);
    EXPECT_EQ(dropped->GetY(), 4.0f);
    EXPECT_EQ(dropped->GetButtonHeld(), OVL_MOUSE_BUTTON_LEFT);
    EXPECT_FALSE(dropped->IsAccepted());

    controller->received.clear();
    boost::shared_ptr<OvlDndDropEvent> drop(new OvlDndDropEvent(5, 6, model));
    view->OnDrop(drop);
    view->OnDragLeave();
    boost::shared_ptr<OvlEvent> finish(new OvlEvent);
    view->OnDndFinish(finish);
    EXPECT_THAT(controller->commands(), ElementsAre("drop", "exit", "finish"));
    // This overload hands on the event it was given instead of making one.
    EXPECT_EQ(controller->received[0].event, drop);
    // Leaving has no event, so a handler of TRIGGER_DND_EXIT must expect an empty pointer.
    EXPECT_FALSE(controller->received[1].event);
    EXPECT_FALSE(finish->IsAccepted());
}

TEST(OvlWidgetViewGeometry, HitTestsIncludeTheTopLeftEdgeOnly)
{
    boost::shared_ptr<OvlWidgetView> view = bindWidget(widget("w", 20, 10), boost::make_shared<RecordingController>());
    // A point hits when 0 <= x < 20 and 0 <= y < 10, so two widgets placed side by side never both
    // claim the shared edge.
    EXPECT_TRUE(view->IsHit(0, 0));
    EXPECT_TRUE(view->IsHit(19.9f, 9.9f));
    EXPECT_FALSE(view->IsHit(20, 0));
    EXPECT_FALSE(view->IsHit(0, 10));
    EXPECT_FALSE(view->IsHit(-0.1f, 5));

    // The first two rectangles share just an edge with the widget, which is no overlap. The third
    // covers a corner of 0.5 by 0.5 and hits. The flat one lies wholly inside but has no width, so
    // it does not.
    const RectF touchingRight(20, 0, 5, 5);
    const RectF touchingBottom(0, 10, 5, 5);
    const RectF overlapping(19.5f, 9.5f, 5, 5);
    const RectF flat(5, 5, 0, 5);
    EXPECT_FALSE(view->HitTestWidgetAgainstRectangle(&touchingRight));
    EXPECT_FALSE(view->HitTestWidgetAgainstRectangle(&touchingBottom));
    EXPECT_TRUE(view->HitTestWidgetAgainstRectangle(&overlapping));
    EXPECT_FALSE(view->HitTestWidgetAgainstRectangle(&flat));
    EXPECT_FALSE(view->HitTestWidgetAgainstRectangle(nullptr));
}

TEST(OvlWidgetViewGeometry, RepaintRequestsAndPointsAreMappedIntoTheParent)
{
    TopView top;
    boost::shared_ptr<OvlWidgetModel> outerModel = widget("outer", 100, 100);
    outerModel->SetPosition(100, 200);
    boost::shared_ptr<OvlWidgetView> outer = bindWidget(outerModel, boost::make_shared<RecordingController>(), &top);
    boost::shared_ptr<OvlWidgetModel> innerModel = widget("inner", 50, 50);
    innerModel->SetPosition(10, 20);
    boost::shared_ptr<OvlWidgetView> inner = bindWidget(innerModel, boost::make_shared<RecordingController>(),
                                                        outer.get());

    // Each level adds its own position on the way up: 2 + 10 + 100 = 112 and 3 + 20 + 200 = 223.
    inner->Invalidate(RectF(2, 3, 5, 5));
    ASSERT_EQ(top.invalidated.size(), 1u);
    EXPECT_EQ(text(top.invalidated[0]), "112,223 5x5");

    float x = 1, y = 1;
    // The coordinates are changed in place by the same sums: 1 + 10 + 100 = 111 and 1 + 20 + 200 =
    // 221.
    inner->GetScreenCoordinates(x, y);
    EXPECT_EQ(x, 111.0f);
    EXPECT_EQ(y, 221.0f);

    // Neither request may reach the top: a zero width is empty, and a height of 1e-8 is small
    // enough to count as empty too.
    inner->Invalidate(RectF(2, 3, 0, 5));
    inner->Invalidate(RectF(2, 3, 5, 1e-8f));
    EXPECT_EQ(top.invalidated.size(), 1u);

    // Moving again translates by the difference; a scale stretches the size.
    inner->SetViewLocation(30, 40);
    inner->SetScale(2, 2);
    // The new location replaces the old one: 2 + 30 + 100 = 132 and 3 + 40 + 200 = 243. The scale
    // doubles the size from 5 to 10 but leaves the offset 2,3 inside the view as it is.
    inner->Invalidate(RectF(2, 3, 5, 5));
    ASSERT_EQ(top.invalidated.size(), 2u);
    EXPECT_EQ(text(top.invalidated[1]), "132,243 10x10");
    PointF back(50, 60);
    // The inverse takes off the location and then the scale: (50 - 30) / 2 = 10 and (60 - 40) / 2
    // = 10. The point is overwritten in place.
    inner->ViewTransformInvert()->TransformPoints(&back, 1);
    EXPECT_EQ(text(back), "10,10");

    // SetEnabled repaints only on a change.
    inner->SetEnabled(true);
    EXPECT_EQ(top.invalidated.size(), 2u);
    inner->SetEnabled(false);
    EXPECT_EQ(top.invalidated.size(), 3u);
    // The view keeps no separate state here: its setter writes through to the model.
    EXPECT_FALSE(innerModel->IsEnabled());
}

TEST(OvlWidgetViewGeometry, ParentWithIdIsTheNearestAncestorNeverTheViewItself)
{
    Chain chain;
    // The ids change after the views were bound, which works because the lookup reads them from
    // the models. All three views are now called "leaf", so a search that began at the view itself
    // would return the wrong one.
    chain.middle->GetWidgetModel()->SetId(L"leaf");
    chain.root->GetWidgetModel()->SetId(L"leaf");
    EXPECT_EQ(chain.leaf->GetParentWithId(L"leaf"), chain.middle.get());
    EXPECT_EQ(chain.middle->GetParentWithId(L"leaf"), chain.root.get());
    EXPECT_EQ(chain.leaf->GetParentWithId(L"Leaf"), nullptr);
    EXPECT_EQ(chain.root->GetParentWithId(L"leaf"), nullptr);
}

TEST(OvlWidgetViewFactory, EachModelClassGetsItsViewClassMostSpecificFirst)
{
    boost::shared_ptr<OvlController> controller(new RecordingController);
    struct Case {
        const char* xml;
        // Keeping the address is fine, as type_info objects live until the program ends.
        const std::type_info* view; // null: no view
    };
    const Case cases[] = {
        {"<Panel/>", &typeid(OvlPanelView)},
        {"<Window/>", &typeid(OvlPanelView)},
        {"<FlowPanel/>", &typeid(OvlFlowPanelView)},
        {"<ToolPalettePanel/>", &typeid(OvlFlowPanelView)},
        {"<Separator/>", &typeid(OvlSeparatorView)},
        {"<Image source='#none'/>", &typeid(OvlImageView)},
        {"<Text>a</Text>", &typeid(OvlTextView)},
        {"<Annotation/>", &typeid(OvlAnnotationView)},
        {"<Menu/>", nullptr},
        // Views of their own come with the button, toolbar and window views;
        // until then they must not fall back to a plainer view.
        {"<Checkbox/>", nullptr},
        {"<ToggleButton/>", nullptr},
        {"<Button/>", nullptr},
        {"<State/>", nullptr},
        {"<StateGroup/>", nullptr},
        {"<ButtonGroup/>", nullptr},
        {"<Toolbar/>", nullptr},
        {"<ScrollingToolbar/>", nullptr},
        {"<Dialog/>", nullptr},
        {"<ToolbarCustomizationDialog/>", nullptr},
    };
    for (const Case& c : cases) {
        boost::shared_ptr<OvlWidgetModel> made = model<OvlWidgetModel>(c.xml);
        boost::shared_ptr<OvlWidgetView> view = OvlWidgetView::CreateOvlView(made, controller, nullptr);
        // For these models the factory must return an empty pointer, and callers have to check for
        // it before using the view.
        if (!c.view) {
            EXPECT_FALSE(view) << c.xml;
            continue;
        }
        ASSERT_TRUE(view) << c.xml;
        // typeid on the dereferenced view gives its exact dynamic class. A dynamic cast would also
        // accept a view derived from the expected one and so hide a wrong choice.
        EXPECT_EQ(typeid(*view), *c.view) << c.xml;
        // The factory binds the view as well as making it, so no separate Initialize is needed.
        EXPECT_EQ(view->GetWidgetModel(), made) << c.xml;
    }
    // Scroll buttons are made by scrolling toolbars, not read from documents.
    EXPECT_FALSE(OvlWidgetView::CreateOvlView(boost::make_shared<OvlScrollButtonModel>(), controller, nullptr));
    EXPECT_FALSE(OvlWidgetView::CreateOvlView(boost::shared_ptr<OvlWidgetModel>(), controller, nullptr));
}
