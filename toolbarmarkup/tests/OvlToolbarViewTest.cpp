/*
 * Exercises the toolbar views on models built from short XML strings and checks which children
 * stay visible, where the drop bar appears and how far the content pans. ToolbarFixture supplies a
 * controller that records the triggers it receives and a top view that records those climbing past
 * the toolbar, so a test can tell the two routes apart. SetSize runs the layout that moves
 * children to and from the overflow list, so checks on that list come after it. The scrolling
 * toolbar tests send mouse events to the outer view and read the effect from its inner toolbar.
 */
#include "OvlViewTestSupport.h"

#include "OvlButtonModel.h"
#include "OvlButtonView.h"
#include "OvlCloseButtonView.h"
#include "OvlCommonStrings.h"
#include "OvlDndDropEvent.h"
#include "OvlImageModel.h"
#include "OvlScrollButtonView.h"
#include "OvlScrollingToolbarModel.h"
#include "OvlScrollingToolbarView.h"
#include "OvlToolbarModel.h"
#include "OvlToolbarView.h"

#include <gmock/gmock.h>

using namespace ovl_view_test;
using ::testing::ElementsAre;

namespace {

// Stands for the host: keeps the triggers that climb to it.
class RecordingTop : public TopView
{
public:
    using TopView::TopView;
    // Keeps just the command text, in order of arrival, and does not forward to the base class.
    // The climb ends here.
    void PassTrigger(OvlWidgetView*, const boost::shared_ptr<OvlTrigger>& trigger,
                     const boost::shared_ptr<OvlEvent>&) override
    {
        commands.push_back(narrow(trigger->GetCommand()));
    }
    std::vector<std::string> commands;
};

// The views are given the address of top, so the fixture has to outlive them. Each test declares
// it before its views, which makes it the last to be destroyed.
struct ToolbarFixture {
    boost::shared_ptr<RecordingController> controller{new RecordingController};
    RecordingTop top{500.0f, 500.0f};

    boost::shared_ptr<OvlToolbarView> toolbar(const std::string& xml)
    {
        return bind<OvlToolbarView>(model<OvlToolbarModel>(xml.c_str()), controller, &top);
    }
    // Goes through the view factory instead of bind, so the parts are created the way
    // CreateOvlView does it. The result is null if the factory returns nothing or another kind of
    // view, hence the checks on it in the tests.
    boost::shared_ptr<OvlScrollingToolbarView> scrolling(const std::string& xml)
    {
        return boost::dynamic_pointer_cast<OvlScrollingToolbarView>(
            OvlWidgetView::CreateOvlView(model<OvlScrollingToolbarModel>(xml.c_str()), controller, &top));
    }
};

// Buttons of the given widths and one height, with ids a, b, c, ...
std::string buttons(std::initializer_list<int> widths, int height)
{
    // The ids run on from 'a' in the order of the widths: {40, 30} with height 20 gives a as 40x20
    // and b as 30x20.
    std::string xml;
    char id = 'a';
    for (int width : widths)
        xml += QString("<Button id='%1' fWidth='%2' fHeight='%3'/>").arg(id++).arg(width).arg(height).toStdString();
    return xml;
}

// Lists the views in panel order, which includes a generated overflow button. A null child becomes
// "-", so it shows up in the comparison and does not crash the test.
std::vector<std::string> ids(OvlPanelView& panel)
{
    std::vector<std::string> result;
    for (const auto& child : *panel.WidgetViews())
        result.push_back(child ? narrow(child->GetId()) : std::string("-"));
    return result;
}

// Takes a bare list such as the overflow list and keeps its order. Unlike the panel version it
// dereferences each entry without a null check.
std::vector<std::string> ids(const OvlWidgetViewList& views)
{
    std::vector<std::string> result;
    for (const auto& view : views)
        result.push_back(narrow(view->GetId()));
    return result;
}

} // namespace

TEST(OvlToolbarViewOverflow, ChildrenThatDoNotFitGoBehindAnOverflowButtonAppendedLast)
{
    ToolbarFixture fixture;
    auto view = fixture.toolbar("<Toolbar id='bar' fHeight='20'>" + buttons({40, 40, 40}, 20) + "</Toolbar>");
    // The children end at 40, 80 and 120. With 100 available c goes, and the overflow button takes
    // its place at 80. It is 10 wide, half the height of 20, and so ends at 90.
    view->SetSize(100, 20);
    // Only the third ends past the width; one pass takes nothing more.
    EXPECT_THAT(ids(*view), ElementsAre("a", "b", "overflow button"));
    EXPECT_THAT(ids(*view->GetOverflowList()), ElementsAre("c"));
    const auto button = view->GetOverflowButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(text(button->GetViewRect()), "80,0 10x20");
    EXPECT_EQ(narrow(button->GetStyle()), "toolbar.overflow");
    const auto trigger = button->GetButtonModel()->Triggers()->front();
    EXPECT_EQ(trigger->GetType(), TRIGGER_BUTTON_CLICK);
    EXPECT_EQ(narrow(trigger->GetTarget()), "bar");
    EXPECT_EQ(narrow(trigger->GetCommand()), "open overflow menu");

    // Its click reaches the controller from the toolbar, the event used.
    button->OnMouseDown(mouse(2, 2, OVL_MOUSE_BUTTON_LEFT));
    // Kept in a variable so that its accepted flag can be read after the call.
    const auto release = mouse(2, 2, OVL_MOUSE_BUTTON_LEFT);
    button->OnMouseUp(release);
    ASSERT_EQ(fixture.controller->received.size(), 1u);
    EXPECT_EQ(fixture.controller->received[0].command, "open overflow menu");
    // The sender is the toolbar and not the button that was clicked: the trigger is addressed to
    // "bar", which passes it on under its own name.
    EXPECT_EQ(fixture.controller->received[0].sender, view.get());
    EXPECT_TRUE(release->IsAccepted());
}

TEST(OvlToolbarViewOverflow, AChildComesBackOnlyWhenStrictlyShortOfTheOverflowButtonsEnd)
{
    ToolbarFixture fixture;
    auto view = fixture.toolbar("<Toolbar fHeight='40'>" + buttons({40, 40, 30}, 40) + "</Toolbar>");
    // The children would end at 110, so c leaves and the button covers 80 to 100.
    view->SetSize(100, 40);
    ASSERT_THAT(ids(*view->GetOverflowList()), ElementsAre("c"));
    ASSERT_EQ(text(view->GetOverflowButton()->GetViewRect()), "80,0 20x40");
    // The width needed is counted from the end of the overflow button: 100 + 30 = 130, and an
    // equal width is not enough. At 131 c returns, even though without the button the three
    // children would need just 110.
    view->SetSize(130, 40);
    EXPECT_THAT(ids(*view->GetOverflowList()), ElementsAre("c"));
    view->SetSize(131, 40);
    EXPECT_TRUE(view->GetOverflowList()->empty());
    // With the list empty the button is removed as well, and c starts at 80, where the button
    // stood.
    EXPECT_FALSE(view->GetOverflowButton());
    EXPECT_THAT(ids(*view), ElementsAre("a", "b", "c"));
    EXPECT_EQ(view->WidgetViews()->back()->GetViewX(), 80.0f);
}

TEST(OvlToolbarViewOverflow, TakingOutAndPuttingBackKeepTheToolbarOrder)
{
    ToolbarFixture fixture;
    auto view = fixture.toolbar("<Toolbar direction='down' fWidth='20'>" + buttons({20, 20, 20, 20}, 20) +
                                "</Toolbar>");
    // The ends lie at 20, 40, 60 and 80, so c and d do not fit in 50. They are taken from the end
    // backwards, which puts d before c in the overflow list. The button fills 40 to 50.
    view->SetSize(20, 50);
    // An end equal to the room left is taken out too.
    EXPECT_THAT(ids(*view->GetOverflowList()), ElementsAre("d", "c"));
    EXPECT_THAT(ids(*view), ElementsAre("a", "b", "overflow button"));
    // In a vertical toolbar the button turns with it: it spans the full width of 20 and is half as
    // much high.
    EXPECT_EQ(text(view->GetOverflowButton()->GetSize()), "20x10");
    // Both children return in a single layout. The overflow list has to be emptied from its back,
    // since otherwise d would come before c.
    view->SetSize(20, 200);
    EXPECT_THAT(ids(*view), ElementsAre("a", "b", "c", "d"));
}

TEST(OvlToolbarViewOverflow, DisablingWithFalseSuppressesItAndTrueAllowsItAgain)
{
    ToolbarFixture fixture;
    auto view = fixture.toolbar("<Toolbar fHeight='20'>" + buttons({40, 40, 40}, 20) + "</Toolbar>");
    // The argument works against the name: false switches overflow off. With a width of 50 just
    // the first child fits, yet all three stay in the panel.
    view->DisableOverflow(false);
    view->SetSize(50, 20);
    EXPECT_TRUE(view->GetOverflowList()->empty());
    EXPECT_EQ(view->WidgetViews()->size(), 3u);
    view->DisableOverflow(true);
    // The size is set again before the check, so the test does not ask whether DisableOverflow by
    // itself moves any children.
    view->SetSize(50, 20);
    EXPECT_FALSE(view->GetOverflowList()->empty());
}

TEST(OvlToolbarViewDrop, TheFeedbackIndexFollowsTheMiddlesOfTheChildren)
{
    ToolbarFixture fixture;
    // With the spacing the children cover 0 to 30 and 40 to 70, so their middles are 15 and 55. A
    // position exactly on a middle still counts as before that child, and anything past the last
    // middle gives 2, the place after the end.
    auto view = fixture.toolbar("<Toolbar fSpacing='10' fHeight='20'>" + buttons({30, 30}, 20) + "</Toolbar>");
    const struct {
        float x;
        int32_t index;
    } cases[] = {{0, 0}, {15, 0}, {15.5f, 1}, {55, 1}, {55.5f, 2}, {500, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(view->GetDragFeedbackIndex(c.x, 0), c.index) << c.x;
    // The bar is as wide as the spacing and begins 5.5 before the insertion point: 40 - 5.5 = 34.5
    // at the second child. Index 2 has no child, so the end of the last one is used, 70 - 5.5 =
    // 64.5. A negative index gives an empty rectangle.
    EXPECT_EQ(text(view->GetDragFeedbackRect(1)), "34.5,0 10x20");
    EXPECT_EQ(text(view->GetDragFeedbackRect(2)), "64.5,0 10x20");
    EXPECT_EQ(text(view->GetDragFeedbackRect(-1)), "0,0 0x0");

    // With no children the index is 0 at any position, and the bar sits at the start of the
    // toolbar, turned to lie across the vertical direction.
    auto empty = fixture.toolbar("<Toolbar direction='down' fWidth='30' fHeight='20'/>");
    EXPECT_EQ(empty->GetDragFeedbackIndex(0, 100), 0);
    EXPECT_EQ(text(empty->GetDragFeedbackRect(0)), "0,-5.5 30x10");
}

TEST(OvlToolbarViewDrop, WhileOverflowingTheFeedbackNeverPointsPastTheOverflowButton)
{
    ToolbarFixture fixture;
    auto view = fixture.toolbar("<Toolbar fHeight='20'>" + buttons({40, 40, 40}, 20) + "</Toolbar>");
    view->SetSize(100, 20);
    ASSERT_EQ(view->WidgetViews()->size(), 3u);
    // The overflow button covers 80 to 90, so 99 is past its middle and would give 3. The index is
    // held at 2, which keeps a dropped tool in front of the button.
    EXPECT_EQ(view->GetDragFeedbackIndex(99, 0), 2);
}

TEST(OvlToolbarViewDrop, DragMovesShowTheBarAndLeavingOrDroppingClearsIt)
{
    ToolbarFixture fixture;
    auto view = fixture.toolbar("<Toolbar style='empty' fSpacing='10' fWidth='100' fHeight='20'>" + buttons({30, 30}, 20) +
                                "</Toolbar>");
    // Building the view may already have invalidated areas. Clearing them lets the counts below
    // start at zero.
    fixture.top.invalidated.clear();
    // Entering stores no index; the first move does. At 20 the position is past the first middle,
    // 15, and before the second, 55, so that index is 1.
    view->OnDragEnter(20, 5, boost::shared_ptr<OvlObjectModel>());
    EXPECT_EQ(view->GetStoredDragFeedbackIndex(), OvlToolbarView::NO_DRAG_FEEDBACK);
    view->OnDragMove(20, 5, boost::shared_ptr<OvlObjectModel>());
    EXPECT_EQ(view->GetStoredDragFeedbackIndex(), 1);
    ASSERT_EQ(fixture.top.invalidated.size(), 1u);
    EXPECT_EQ(text(fixture.top.invalidated[0]), "34.5,0 10x20");
    // 25 still gives index 1, and an unchanged index must not cause another repaint.
    view->OnDragMove(25, 5, boost::shared_ptr<OvlObjectModel>());
    EXPECT_EQ(fixture.top.invalidated.size(), 1u);

    Canvas canvas(100, 20);
    RectF all(0, 0, 100, 20);
    view->RenderInto(canvas.context(), &all);
    // The bar reaches from 34.5 to 44.5, so x = 39 is well inside it and clear of its edges. The
    // tolerance leaves room for rounding when the colour is blended.
    EXPECT_TRUE(sameColour(canvas.pixel(39, 10), 0x7F0000FF, 3)) << describe(canvas.pixel(39, 10));

    view->OnDragLeave();
    EXPECT_EQ(view->GetStoredDragFeedbackIndex(), OvlToolbarView::NO_DRAG_FEEDBACK);
    // Sets an index again after the leave, so that the drop has something to clear.
    view->OnDragMove(80, 5, boost::shared_ptr<OvlObjectModel>());
    view->OnDrop(boost::make_shared<OvlDndDropEvent>(80, 5, boost::shared_ptr<OvlObjectModel>()));
    EXPECT_EQ(view->GetStoredDragFeedbackIndex(), OvlToolbarView::NO_DRAG_FEEDBACK);
}

TEST(OvlToolbarViewDrop, OnlyButtonModelsAreInsertedAtTheIndex)
{
    ToolbarFixture fixture;
    auto view = fixture.toolbar("<Toolbar fWidth='300' fHeight='20'>" + buttons({30, 30}, 20) + "</Toolbar>");
    boost::shared_ptr<OvlButtonModel> dropped(new OvlButtonModel);
    dropped->SetId(L"new");
    dropped->SetSize(30, 20);
    // Neither an image model nor a null pointer is inserted, and the ids stay as they were.
    view->InsertModelAt(1, boost::shared_ptr<OvlObjectModel>(new OvlImageModel));
    view->InsertModelAt(1, boost::shared_ptr<OvlObjectModel>());
    EXPECT_THAT(ids(*view), ElementsAre("a", "b"));
    // This overload takes a position and finds the index itself. The middles are 15 and 45, so 40
    // falls between them and gives 1.
    view->InsertModelAt(40.0f, 0.0f, dropped);
    EXPECT_THAT(ids(*view), ElementsAre("a", "new", "b"));
    std::vector<std::string> models;
    // The model's list has to follow the views in the same order, or saving the toolbar would lose
    // the drop or misplace it.
    for (const auto& child : *view->GetToolbarModel()->Widgets())
        models.push_back(narrow(child->GetId()));
    EXPECT_THAT(models, ElementsAre("a", "new", "b"));
    EXPECT_TRUE(boost::dynamic_pointer_cast<OvlButtonView>((*view->WidgetViews())[1]));
    // The insertion also lays the children out again: b moves from 30 to 60 behind the new button.
    EXPECT_EQ((*view->WidgetViews())[2]->GetViewX(), 60.0f);
}

TEST(OvlToolbarViewTriggers, DragAndDropTriggersEndAtTheToolbarOthersClimbOn)
{
    ToolbarFixture fixture;
    auto view = fixture.toolbar("<Toolbar fHeight='20'>" + buttons({30}, 20) + "</Toolbar>");
    auto trigger = [](TriggerType type, const char* command) {
        boost::shared_ptr<OvlTrigger> made(new OvlTrigger);
        made->Initialize(type, L"NativeWindow", CAtlString(command));
        return made;
    };
    OvlWidgetView* sender = view->WidgetViews()->front().get();
    // The three drag and drop types stop at the toolbar. The mouse enter trigger comes last, so
    // finding it alone in the list shows that the earlier ones were held back and that the climb
    // itself works.
    view->PassTrigger(sender, trigger(TRIGGER_MOUSE_DRAG, "start dnd"), nullptr);
    view->PassTrigger(sender, trigger(TRIGGER_DND_DRAG, "drag"), nullptr);
    view->PassTrigger(sender, trigger(TRIGGER_DND_DROP, "drop"), nullptr);
    view->PassTrigger(sender, trigger(TRIGGER_MOUSE_ENTER, "tooltip start"), nullptr);
    EXPECT_THAT(fixture.top.commands, ElementsAre("tooltip start"));
    // "remove tool" addressed to the toolbar ends there.
    view->OnInternalTrigger(sender, trigger(TRIGGER_BUTTON_CLICK, "remove tool"), nullptr);
    EXPECT_TRUE(fixture.controller->received.empty());
}

TEST(OvlToolbarViewPanning, HorizontalPansStopAtTheStartAndTheEndOfTheContent)
{
    ToolbarFixture fixture;
    auto view = fixture.toolbar("<Toolbar fHeight='20'>" + buttons({40, 40, 40}, 20) + "</Toolbar>");
    // Overflow has to be off. Otherwise c would go behind the button and there would be no hidden
    // content to pan to.
    view->DisableOverflow(false);
    view->SetSize(100, 20);
    // Reads the position anew on each call, since every pan changes it.
    auto first = [&] { return view->WidgetViews()->front()->GetViewX(); };
    const struct {
        float dx;
        // The content is 120 wide in a view of 100, so the offset stays between -20 and 0. From 0,
        // a step of -32 stops at -20. A step of 32 from there would reach 12 and stops at 0, and
        // -5 fits and is applied in full.
        float firstAfter;
    } steps[] = {{32, 0}, {-32, -20}, {-32, -20}, {32, 0}, {-5, -5}, {32, 0}};
    for (const auto& step : steps) {
        view->PanSubViews(step.dx, 0);
        EXPECT_EQ(first(), step.firstAfter) << step.dx;
    }
    // Widening a panned toolbar pulls its content back by the gap.
    view->PanSubViews(-32, 0);
    view->SetSize(110, 20);
    EXPECT_EQ(first(), -10.0f);
    EXPECT_EQ(view->GetPanOffset().X, -10.0f);
}

TEST(OvlScrollingToolbarView, ScrollButtonsPanTheInnerToolbarAndEnableThemselves)
{
    ToolbarFixture fixture;
    auto view = fixture.scrolling("<ScrollingToolbar id='ctx' fHeight='32'>" + buttons({40, 40, 40, 40, 40}, 32) +
                                  "</ScrollingToolbar>");
    ASSERT_TRUE(view && view->HasParts());
    // The inner toolbar must not move its children into an overflow list, because here the scroll
    // buttons give access to what does not fit.
    EXPECT_TRUE(view->GetToolbar()->IsOverflowSuppressed());
    EXPECT_FALSE(view->GetCloseButton());
    // Each scroll button is 16 wide, half the height. That leaves 120 - 32 = 88 for the toolbar
    // and puts the forward button at 104. The preferred width is that of all five tools plus both
    // buttons, 200 + 32 = 232.
    view->SetSize(120, 32);
    EXPECT_EQ(text(view->GetToolbar()->GetViewRect()), "16,0 88x32");
    EXPECT_EQ(view->GetScrollForwardButton()->GetViewX(), 104.0f);
    EXPECT_FALSE(view->GetScrollBackButton()->IsEnabled());
    EXPECT_TRUE(view->GetScrollForwardButton()->IsEnabled());
    EXPECT_EQ(text(view->GetPreferredSize()), "232x32");

    // A back click on an unpanned toolbar changes nothing.
    view->OnMouseDown(mouse(5, 10, OVL_MOUSE_BUTTON_LEFT));
    view->OnMouseUp(mouse(5, 10, OVL_MOUSE_BUTTON_LEFT));
    EXPECT_EQ(view->GetToolbar()->GetPanOffset().X, 0.0f);
    // 110 lies on the forward button, which covers 104 to 120. One click pans by 32, well within
    // the 200 - 88 = 112 of hidden content, and the back button becomes usable.
    view->OnMouseDown(mouse(110, 10, OVL_MOUSE_BUTTON_LEFT));
    view->OnMouseUp(mouse(110, 10, OVL_MOUSE_BUTTON_LEFT));
    EXPECT_EQ(view->GetToolbar()->GetPanOffset().X, -32.0f);
    EXPECT_TRUE(view->GetScrollBackButton()->IsEnabled());
    view->OnMouseDown(mouse(5, 10, OVL_MOUSE_BUTTON_LEFT));
    view->OnMouseUp(mouse(5, 10, OVL_MOUSE_BUTTON_LEFT));
    // One back click undoes one forward click exactly, and at offset 0 the back button is disabled
    // again.
    EXPECT_EQ(view->GetToolbar()->GetPanOffset().X, 0.0f);
    EXPECT_FALSE(view->GetScrollBackButton()->IsEnabled());
    // Scrolling is handled within the view, so the application hears nothing of these clicks.
    EXPECT_TRUE(fixture.controller->received.empty());
}

TEST(OvlScrollingToolbarView, AClosableToolbarEndsWithACloseButtonThatAsksTheApplication)
{
    ToolbarFixture fixture;
    auto view = fixture.scrolling("<ScrollingToolbar id='ctx' bCloseButton='true' fHeight='32'>" +
                                  buttons({40}, 32) + "</ScrollingToolbar>");
    ASSERT_TRUE(view && view->GetCloseButton());
    EXPECT_TRUE(view->IsClosable());
    EXPECT_EQ(view->WidgetViews()->back(), view->GetCloseButton());
    view->SetSize(200, 32);
    // The close button is a square of 32 at the end. The toolbar gets 200 - 16 - 16 - 32 = 136,
    // all the remaining width, although its one tool needs just 40.
    EXPECT_EQ(text(view->GetToolbar()->GetViewRect()), "16,0 136x32");
    EXPECT_EQ(text(view->GetCloseButton()->GetViewRect()), "168,0 32x32");
    view->OnMouseDown(mouse(180, 10, OVL_MOUSE_BUTTON_LEFT));
    view->OnMouseUp(mouse(180, 10, OVL_MOUSE_BUTTON_LEFT));
    // In contrast to the scroll commands this one does reach the controller: the view asks for the
    // closing and leaves it to the application.
    EXPECT_THAT(fixture.controller->commands(), ElementsAre("close toolbar"));
}

TEST(OvlScrollingToolbarView, PartsSurviveAnEditedNoDuplicatesRuleAndMissingPartsBuildNothing)
{
    ToolbarFixture fixture;
    // The two scroll buttons share the empty id, so a rule against duplicates on the outer model
    // could refuse one of them. All four parts have to be there nonetheless: both buttons, the
    // toolbar and the close button.
    auto refusing = model<OvlScrollingToolbarModel>(
        "<ScrollingToolbar id='ctx' AllowsDuplicate='false' bCloseButton='true'><Button id='a'/></ScrollingToolbar>");
    auto view = boost::dynamic_pointer_cast<OvlScrollingToolbarView>(
        OvlWidgetView::CreateOvlView(refusing, fixture.controller, &fixture.top));
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->HasParts());
    EXPECT_EQ(view->WidgetViews()->size(), 4u);
    // The rule still reads false afterwards, so building the view leaves the document's setting in
    // place.
    EXPECT_FALSE(refusing->AllowsDuplicateWidgets());
    view->SetSize(100, 32);

    auto broken = model<OvlScrollingToolbarModel>("<ScrollingToolbar id='ctx'/>");
    // Takes the back button out of the model's list, which leaves two of the three parts.
    broken->Widgets()->erase(broken->Widgets()->begin());
    EXPECT_FALSE(OvlWidgetView::CreateOvlView(broken, fixture.controller, &fixture.top));
    // The factory returns null for such a model, so the view is bound directly. Layout and size
    // queries then have to cope with absent parts, and the preferred size is 0x0.
    auto partless = bind<OvlScrollingToolbarView>(broken, fixture.controller, &fixture.top);
    partless->SetSize(100, 32);
    EXPECT_EQ(text(partless->GetPreferredSize()), "0x0");
}
