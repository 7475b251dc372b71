/*
 * Drives button, toggle, check box, close, scroll and state group views through binding, mouse
 * input, layout and painting, and checks what can be seen from outside. A ButtonFixture supplies
 * the controller that records fired commands and the top view that records invalidations. Views
 * come from XML text or from a model built in code; they are then fed mouse events or painted into
 * an off-screen canvas. Paint tests compare two rendered images or probe single pixels, so they
 * need no stored reference pictures.
 */
#include "OvlViewTestSupport.h"

#include "IOvlNativeWindow.h"
#include "OvlButtonModel.h"
#include "OvlButtonSkins.h"
#include "OvlButtonView.h"
#include "OvlCheckboxModel.h"
#include "OvlCheckboxView.h"
#include "OvlCloseButtonView.h"
#include "OvlCommonStrings.h"
#include "OvlImageView.h"
#include "OvlScrollButtonModel.h"
#include "OvlScrollButtonView.h"
#include "OvlStateGroupModel.h"
#include "OvlStateGroupView.h"
#include "OvlStateView.h"
#include "OvlTextView.h"
#include "OvlToggleButtonModel.h"
#include "OvlToggleButtonView.h"

#include "UnixWinEmul.h"

#include <gmock/gmock.h>

using namespace ovl_view_test;
using ::testing::ElementsAre;

namespace {

// A button with two click triggers and one of each release trigger.
const char* const kButton = "<Button id='go' label='Go' fWidth='40' fHeight='20'>"
                            "<Trigger type='button.click' target='app' command='click.one'/>"
                            "<Trigger type='button.click' target='app' command='click.two'/>"
                            "<Trigger type='mouse.down' target='app' command='down'/>"
                            "<Trigger type='mouse.click' target='app' command='click'/>"
                            "<Trigger type='mouse.click.right' target='app' command='click.right'/>"
                            "<Trigger type='mouse.up' target='app' command='up'/>"
                            "</Button>";

// Views are bound to the address of top, so a fixture has to be declared before the views made
// from it and outlive them. The controller is shared by all views of one fixture, so their
// commands end up in one record.
struct ButtonFixture {
    boost::shared_ptr<RecordingController> controller{new RecordingController};
    TopView top{200.0f, 200.0f};

    // Parses the XML into a Model, then binds a new View of it to the shared controller with top
    // as its parent. The caller names both types because neither can be deduced from the text.
    template <class View, class Model>
    boost::shared_ptr<View> make(const char* xml)
    {
        return bind<View>(model<Model>(xml), controller, &top);
    }
    boost::shared_ptr<OvlButtonView> button(const char* xml = kButton)
    {
        return make<OvlButtonView, OvlButtonModel>(xml);
    }
};

// Press and release land on the same point with no exit or enter in between. The default point (5,
// 5) lies inside a view of 20 by 20, the smallest one clicked here that has a stated size.
void click(OvlWidgetView& view, OVL_MOUSE_BUTTON button, float x = 5.0f, float y = 5.0f)
{
    view.OnMouseDown(mouse(x, y, button));
    view.OnMouseUp(mouse(x, y, button));
}

// The bounds of the pixels of one colour.
QRect boundsOf(const QImage& image, QColor colour)
{
    // Starts as a null rectangle, which a union ignores, so the first match sets the bounds.
    // Matches at (2, 6) and (6, 10) give left 2, top 6, right 6, bottom 10, with right and bottom
    // inclusive. Without a match the result stays empty, and callers have to rule that out before
    // they compare.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (sameColour(QColor::fromRgba(image.pixel(x, y)), colour.rgba()))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// The area is what the view is told to repaint and is independent of the canvas size, so a test
// can pass one that misses the view. A new canvas for each call keeps earlier painting out of the
// result.
QImage paint(OvlWidgetView& view, int width, int height, RectF area)
{
    Canvas canvas(width, height);
    view.RenderInto(canvas.context(), &area);
    return canvas.image();
}

} // namespace

TEST(OvlButtonViewBinding, ANamedButtonGetsALabelAndTheTooltipPairAtEveryBinding)
{
    ButtonFixture fixture;
    boost::shared_ptr<OvlButtonModel> made = model<OvlButtonModel>(kButton);
    // Counted after loading but before binding, so the checks below depend on what binding appends
    // and not on how many triggers the XML holds.
    const size_t before = made->Triggers()->size();
    auto view = bind<OvlButtonView>(made, fixture.controller, &fixture.top);
    ASSERT_TRUE(view->GetLabelView());
    EXPECT_EQ(narrow(view->GetLabelView()->GetShownText()), "Go");
    // The label is not a child until the label mode shows it.
    EXPECT_TRUE(view->WidgetViews()->empty());
    // The pair goes behind the loaded triggers, enter first, which is why the next lines can index
    // it from the old count.
    ASSERT_EQ(made->Triggers()->size(), before + 2);
    const auto enter = (*made->Triggers())[before];
    const auto exit = (*made->Triggers())[before + 1];
    EXPECT_EQ(enter->GetType(), TRIGGER_MOUSE_ENTER);
    EXPECT_EQ(narrow(enter->GetTarget()), "NativeWindow");
    EXPECT_EQ(narrow(enter->GetCommand()), narrow(OvlCommand::csTooltipStart));
    EXPECT_EQ(exit->GetType(), TRIGGER_MOUSE_EXIT);
    EXPECT_EQ(narrow(exit->GetCommand()), narrow(OvlCommand::csTooltipCancel));
    EXPECT_TRUE(enter->IsPrivate() && exit->IsPrivate());
    // Private: never written.
    EXPECT_EQ(narrow(made->GetXmlElementString()).find("tooltip start"), std::string::npos);

    // Binding does not look for a pair that is already there: a second view of the same model
    // appends two more, giving four above the starting count. Code that rebinds a model must
    // expect its trigger list to grow.
    bind<OvlButtonView>(made, fixture.controller, &fixture.top);
    EXPECT_EQ(made->Triggers()->size(), before + 4);
}

TEST(OvlButtonViewBinding, AButtonWithoutIdGetsNoLabelSoTheLabelModeChangesNothing)
{
    ButtonFixture fixture;
    auto view = fixture.button("<Button fWidth='30' fHeight='20'/>");
    // The missing id holds back both the label and the tooltip pair, so the trigger list of this
    // button stays empty after binding.
    EXPECT_FALSE(view->GetLabelView());
    EXPECT_TRUE(view->GetButtonModel()->Triggers()->empty());
    view->SetViewMode(OVL_BUTTON_VIEW_MODE_LABEL);
    EXPECT_TRUE(view->WidgetViews()->empty());
    // With no label to add, label mode leaves the height at the 20 from the XML.
    EXPECT_EQ(view->GetHeight(), 20.0f);
}

TEST(OvlButtonViewMouse, ALeftClickFiresEveryClickTriggerInOrderAndTheBaseReleaseTriggersDoNotRun)
{
    ButtonFixture fixture;
    auto view = fixture.button();
    view->OnMouseDown(mouse(5, 5, OVL_MOUSE_BUTTON_LEFT));
    EXPECT_TRUE(view->IsDown());
    view->OnMouseUp(mouse(5, 5, OVL_MOUSE_BUTTON_LEFT));
    EXPECT_FALSE(view->IsDown());
    // The press runs the mouse.down trigger. The release then runs the two button.click triggers
    // in document order in place of mouse.click and mouse.up, which the XML also declares but
    // which are absent here.
    EXPECT_THAT(fixture.controller->commands(), ElementsAre("down", "click.one", "click.two"));
}

TEST(OvlButtonViewMouse, ARightReleaseFiresTheBaseTriggersButNoClick)
{
    ButtonFixture fixture;
    auto view = fixture.button();
    click(*view, OVL_MOUSE_BUTTON_RIGHT);
    EXPECT_FALSE(view->IsDown());
    // The right button takes the other path: the release runs mouse.click, mouse.click.right and
    // mouse.up, and neither button.click trigger. The mouse.down trigger does not depend on which
    // button was pressed.
    EXPECT_THAT(fixture.controller->commands(), ElementsAre("down", "click", "click.right", "up"));
}

TEST(OvlButtonViewMouse, ADisabledButtonIgnoresPressAndReleaseCompletely)
{
    ButtonFixture fixture;
    auto view = fixture.button();
    // The flag is set on the model after binding, and the view has to honour it at the next event.
    // Even the mouse.down trigger stays silent, unlike in the case where just clicks are disabled.
    view->GetButtonModel()->SetEnabled(false);
    click(*view, OVL_MOUSE_BUTTON_LEFT);
    EXPECT_FALSE(view->IsDown());
    EXPECT_TRUE(fixture.controller->received.empty());
}

TEST(OvlButtonViewMouse, WithClicksDisabledThereIsNoPressedLookAndNoClickButTheBaseTriggersFire)
{
    ButtonFixture fixture;
    auto view = fixture.button();
    view->EnableClick(false);
    view->OnMouseDown(mouse(5, 5, OVL_MOUSE_BUTTON_LEFT));
    EXPECT_FALSE(view->IsDown());
    // Entering with the left button held would normally press the button again, so this path has
    // to respect the disabled click as well.
    view->OnMouseEnter(mouse(5, 5, OVL_MOUSE_BUTTON_LEFT));
    EXPECT_FALSE(view->IsDown());
    view->OnMouseUp(mouse(5, 5, OVL_MOUSE_BUTTON_LEFT));
    // With clicks off, a left release falls back to the base triggers. The command click.right is
    // missing because the left button was used.
    EXPECT_THAT(fixture.controller->commands(), ElementsAre("down", "click", "up"));
}

TEST(OvlButtonViewMouse, LeavingWithTheButtonHeldLiftsItAndComingBackPressesItAgain)
{
    ButtonFixture fixture;
    auto view = fixture.button();
    view->OnMouseDown(mouse(5, 5, OVL_MOUSE_BUTTON_LEFT));
    // The button carried by the event tells the view that it is still held. The point (50, 5) lies
    // outside the 40 wide button.
    view->OnMouseExit(mouse(50, 5, OVL_MOUSE_BUTTON_LEFT));
    EXPECT_FALSE(view->IsDown());
    view->OnMouseEnter(mouse(5, 5, OVL_MOUSE_BUTTON_LEFT));
    EXPECT_TRUE(view->IsDown());
    // Moving over it without a button changes nothing.
    view->OnMouseExit(mouse(50, 5, OVL_MOUSE_BUTTON_NONE));
    // The last exit carried no button, so the pressed state survives it and the release that
    // follows still counts as a click.
    EXPECT_TRUE(view->IsDown());
    view->OnMouseUp(mouse(5, 5, OVL_MOUSE_BUTTON_LEFT));
    EXPECT_FALSE(view->IsDown());
    // The exits and the enter add nothing to the record, although binding gave this named button
    // tooltip triggers for both. Lifting and pressing again does not repeat the down command
    // either.
    EXPECT_THAT(fixture.controller->commands(), ElementsAre("down", "click.one", "click.two"));
}

TEST(OvlButtonViewMouse, AToggleHasFlippedWhenItsClickReachesTheControllerAndSetCheckedFiresNothing)
{
    ButtonFixture fixture;
    auto view = fixture.make<OvlToggleButtonView, OvlToggleButtonModel>(
        "<ToggleButton id='t' fWidth='20' fHeight='20'>"
        "<Trigger type='button.click' target='app' command='toggled'/></ToggleButton>");
    std::vector<bool> seen;
    // Runs while the trigger is being delivered, so it captures the state a command handler would
    // see. It holds references to view and seen, both of which live to the end of the test.
    fixture.controller->onTrigger = [&] { seen.push_back(view->GetToggleButtonModel()->IsChecked()); };
    click(*view, OVL_MOUSE_BUTTON_LEFT);
    click(*view, OVL_MOUSE_BUTTON_LEFT);
    // The toggle starts unchecked. The first click flips it to true before the controller hears of
    // it, the second back to false; firing before the flip would give false, true.
    EXPECT_THAT(seen, ElementsAre(true, false));
    // A right release does not toggle.
    click(*view, OVL_MOUSE_BUTTON_RIGHT);
    EXPECT_FALSE(view->GetToggleButtonModel()->IsChecked());

    // Drops what the three clicks recorded, so the counts below belong to SetChecked alone.
    fixture.controller->received.clear();
    fixture.top.invalidated.clear();
    view->SetChecked(true);
    EXPECT_TRUE(view->GetToggleButtonModel()->IsChecked());
    EXPECT_EQ(fixture.top.invalidated.size(), 1u);
    view->SetChecked(true);
    // Setting the value it already has asks for no repaint, so the count stays at one.
    EXPECT_EQ(fixture.top.invalidated.size(), 1u);
    EXPECT_TRUE(fixture.controller->received.empty());
}

TEST(OvlButtonViewMouse, ACheckboxToggledOnlyByTheLeftButtonLosesItsPressedLookEitherWay)
{
    ButtonFixture fixture;
    auto view = fixture.make<OvlCheckboxView, OvlCheckboxModel>(
        "<Checkbox id='c' label='Grid' fWidth='60' fHeight='20'>"
        "<Trigger type='button.click' target='app' command='checked'/>"
        "<Trigger type='mouse.up' target='app' command='up'/></Checkbox>");
    const auto model = view->GetCheckboxModel();
    // Sets the pressed look directly on the model, so the right release is tested alone, without a
    // press event that might change the state first.
    model->SetDown(true);
    view->OnMouseUp(mouse(5, 5, OVL_MOUSE_BUTTON_RIGHT));
    EXPECT_FALSE(model->IsChecked());
    EXPECT_FALSE(model->IsDown());
    // Not even the mouse.up trigger ran, whereas a plain button runs its release triggers on a
    // right release.
    EXPECT_TRUE(fixture.controller->received.empty());

    click(*view, OVL_MOUSE_BUTTON_LEFT);
    EXPECT_TRUE(model->IsChecked());
    EXPECT_FALSE(model->IsDown());
    // Only the click trigger: a check box runs no release triggers.
    EXPECT_THAT(fixture.controller->commands(), ElementsAre("checked"));
}

TEST(OvlButtonViewLayout, ContentIsCentredAndAWideTextWidensTheButton)
{
    ButtonFixture fixture;
    fixture.controller->images["pic"] = solidImage(Qt::red, 4, 4);
    auto view = fixture.button("<Button fWidth='40' fHeight='30'><Image source='#pic'/></Button>");
    ASSERT_EQ(view->WidgetViews()->size(), 1u);
    // An image of width 0 takes the button's size.
    const auto image = view->WidgetViews()->front();
    EXPECT_EQ(text(image->GetViewRect()), "0,0 40x30");

    auto small = fixture.button("<Button fWidth='40' fHeight='30'><Image source='#pic' fWidth='10' "
                                "fHeight='6'/></Button>");
    // Half of the space left over on each axis: (40 - 10) / 2 = 15 and (30 - 6) / 2 = 12.
    EXPECT_EQ(text(small->WidgetViews()->front()->GetViewRect()), "15,12 10x6");

    auto labelled = fixture.button("<Button fWidth='10' fHeight='30'><Text>A rather long text</Text></Button>");
    const auto label = labelled->WidgetViews()->front();
    // The text is wider than the requested 10, so the button grows to the text width plus 32.
    // Centring then leaves 16 on each side, which is the x checked next. The text width depends on
    // the font, so the test reads it from the label and does not spell it out.
    EXPECT_EQ(labelled->GetWidth(), label->GetWidth() + 32.0f);
    EXPECT_FLOAT_EQ(label->GetViewX(), 16.0f);
}

TEST(OvlButtonViewLayout, TheLabelModeAddsTheLabelOnceAndOtherModesStopCountingIt)
{
    ButtonFixture fixture;
    auto view = fixture.button("<Button id='pen' label='A very long label' fWidth='20' fHeight='20'/>");
    const auto label = view->GetLabelView();
    ASSERT_TRUE(label);
    view->SetViewMode(OVL_BUTTON_VIEW_MODE_LABEL);
    // Repeating the mode must not add the label a second time or count its height twice.
    view->SetViewMode(OVL_BUTTON_VIEW_MODE_LABEL);
    ASSERT_EQ(view->WidgetViews()->size(), 1u);
    EXPECT_EQ(view->GetHeight(), 20.0f + label->GetHeight());
    // A precondition for the width check: a label of 20 or less would not have to widen the
    // button. The width depends on the font, so the test stops here if the text turns out too
    // narrow.
    ASSERT_GT(label->GetWidth(), 20.0f);
    // The label gets one unit on each side. A label 60 wide would make the button 62 wide and sit
    // at x = (62 - 60) / 2 = 1.
    EXPECT_EQ(view->GetWidth(), label->GetWidth() + 2.0f);
    // One unit above the bottom of the original 20 high button, so the label overlaps that area by
    // one.
    EXPECT_FLOAT_EQ(label->GetViewY(), 19.0f);
    EXPECT_FLOAT_EQ(label->GetViewX(), (view->GetWidth() - label->GetWidth()) * 0.5f);

    // Mode 1 leaves the label among the children but takes its height out of the button again.
    // Content mode, set afterwards, also removes the child, so the number of children alone does
    // not tell whether the label counts.
    view->SetViewMode(eOvlButtonViewMode(1));
    EXPECT_EQ(view->WidgetViews()->size(), 1u);
    EXPECT_EQ(view->GetHeight(), 20.0f);
    view->SetViewMode(OVL_BUTTON_VIEW_MODE_CONTENT);
    EXPECT_TRUE(view->WidgetViews()->empty());
}

TEST(OvlButtonViewPainting, APressedButtonDrawsItsContentOneUnitRightAndDown)
{
    ButtonFixture fixture;
    fixture.controller->images["pic"] = solidImage(Qt::red, 4, 4);
    // The plain style draws nothing for a button that is up, so the red pixels come from the image
    // alone.
    auto view = fixture.button("<Button style='plain' fWidth='20' fHeight='20'>"
                               "<Image source='#pic' fWidth='4' fHeight='4'/></Button>");
    const RectF all(0, 0, 20, 20);
    const QRect up = boundsOf(paint(*view, 20, 20, all), Qt::red);
    view->SetDown(true);
    const QRect down = boundsOf(paint(*view, 20, 20, all), Qt::red);
    // Without this check two empty rectangles could hide an image that was never drawn.
    ASSERT_FALSE(up.isEmpty());
    // The 4 by 4 image is centred at (20 - 4) / 2 = 8, so it covers 8 to 11 on both axes when up
    // and 9 to 12 when pressed.
    EXPECT_EQ(down, up.translated(1, 1));
}

TEST(OvlButtonViewPainting, StylesPickTheirSkinsAndUnknownStylesPaintAsFlat)
{
    ButtonFixture fixture;
    const RectF all(0, 0, 30, 20);
    // Builds a new view for each picture, so no pressed state carries over from one style to the
    // next.
    auto painted = [&](const char* style, bool down) {
        auto view = fixture.button(
            QString("<Button style='%1' fWidth='30' fHeight='20'/>").arg(style).toUtf8().constData());
        view->SetDown(down);
        return paint(*view, 30, 20, all);
    };
    // "test" and "old" are the same skin.
    EXPECT_EQ(painted("test", false), painted("old", false));
    EXPECT_EQ(painted("test", true), painted("old", true));
    EXPECT_NE(painted("test", false), painted("test", true));
    // Flat draws nothing for a button that is up, and so do unknown styles.
    Canvas blank(30, 20);
    EXPECT_EQ(painted("flat", false), blank.image());
    EXPECT_EQ(painted("plain", false), blank.image());
    EXPECT_EQ(painted("plain", true), painted("flat", true));
    EXPECT_EQ(painted("", true), painted("flat", true));
    EXPECT_NE(painted("flat", true), blank.image());
    // A pressed flat face is the palette's dark colour.
    const QImage flat = painted("flat", true);
    // A Windows colour value keeps red in its lowest byte while Qt expects blue there, so it has
    // to be converted before the comparison. The pixel (10, 10) lies well inside the 30 by 20
    // face, away from its edges.
    EXPECT_TRUE(sameColour(QColor::fromRgba(flat.pixel(10, 10)), ColorRefToArgb(GetSysColor(16))))
        << describe(QColor::fromRgba(flat.pixel(10, 10)));
    // Skins that draw even when up.
    for (const char* style : {"quenda", "folioset.button.context", "ardeno.scratchpad", "checkbox"})
        EXPECT_NE(painted(style, false), blank.image()) << style;
}

TEST(OvlButtonViewPainting, TheCollapseButtonShowsItsBackgroundOnlyWhenHoveredAndPressed)
{
    const RectF rect(0, 0, 30, 24);
    auto painted = [&](DirectionType direction, uint32_t state) {
        // Calls the skin function directly with its state bits, so no view or model takes part in
        // this test.
        Canvas canvas(30, 24);
        RenderArdenoCollapseButton(canvas.context(), &rect, rect, direction, state);
        return canvas.image();
    };
    const uint32_t hot = OVL_BUTTON_STATE_HOVER, down = OVL_BUTTON_STATE_DOWN;
    // The corner lies outside the chevrons: only the background reaches it.
    auto corner = [](const QImage& image) { return qAlpha(image.pixel(2, 12)); };
    EXPECT_EQ(corner(painted(OVL_DIRECTION_LEFT, hot)), 0);
    EXPECT_EQ(corner(painted(OVL_DIRECTION_LEFT, down)), 0);
    // Hover alone and pressed alone both leave the corner fully transparent; the background needs
    // the two bits together.
    EXPECT_GT(corner(painted(OVL_DIRECTION_LEFT, hot | down)), 0);
    Canvas blank(30, 24);
    EXPECT_NE(painted(OVL_DIRECTION_LEFT, 0), blank.image());
    EXPECT_NE(painted(OVL_DIRECTION_RIGHT, 0), painted(OVL_DIRECTION_LEFT, 0));
    // Without a state bit, up draws nothing at all, while left and right draw chevrons that differ
    // from each other.
    EXPECT_EQ(painted(OVL_DIRECTION_UP, 0), blank.image());
}

TEST(OvlButtonViewPainting, TheCloseButtonPaintsItsCrossEvenOutsideTheArea)
{
    ButtonFixture fixture;
    boost::shared_ptr<OvlButtonModel> made(new OvlButtonModel);
    made->SetSize(32, 32);
    auto view = bind<OvlCloseButtonView>(made, fixture.controller, &fixture.top);
    // The area starts at (100, 100) and misses the 32 by 32 view, yet the cross is drawn: this
    // view does not skip painting on account of the area.
    const QImage image = paint(*view, 32, 32, RectF(100, 100, 5, 5));
    // The cross's middle, dark while enabled and up.
    EXPECT_TRUE(sameColour(QColor::fromRgba(image.pixel(16, 16)), 0xFF3F3F3F))
        << describe(QColor::fromRgba(image.pixel(16, 16)));
    view->SetDown(true);
    const QImage pressed = paint(*view, 32, 32, RectF(0, 0, 32, 32));
    EXPECT_TRUE(sameColour(QColor::fromRgba(pressed.pixel(16, 16)), 0xFFC8C8C8));
}

TEST(OvlButtonViewPainting, ARightScrollArrowOfTwentyFillsItsTriangleTwoInFromTheLeft)
{
    ButtonFixture fixture;
    boost::shared_ptr<OvlScrollButtonModel> made(new OvlScrollButtonModel);
    made->SetDirection(OVL_DIRECTION_RIGHT);
    made->SetSize(20, 20);
    auto view = bind<OvlScrollButtonView>(made, fixture.controller, &fixture.top);
    // The area covers a single unit in the corner, so the arrow, which starts two units in, is
    // painted in spite of it.
    const QImage image = paint(*view, 20, 20, RectF(0, 0, 1, 1));
    // The triangle (2, 6), (2, 14), (6, 10).
    const QRect bounds = boundsOf(image, QColor::fromRgba(0xFF3F3F3F));
    // The limits are inequalities because smoothed edge pixels may not match the exact colour,
    // which makes the matched region smaller than the triangle. If nothing matched, left would be
    // 0 and this check would fail, so an empty picture cannot pass.
    EXPECT_GE(bounds.left(), 2);
    EXPECT_LE(bounds.right(), 6);
    EXPECT_GE(bounds.top(), 6);
    EXPECT_LE(bounds.bottom(), 14);
    // At x = 3 the triangle spans y from 7 to 13, so (3, 10) lies inside it. The tolerance of 40
    // allows for blending near the left edge.
    EXPECT_TRUE(sameColour(QColor::fromRgba(image.pixel(3, 10)), 0xFF3F3F3F, 40));
    // Disabled: the light arrow.
    view->SetEnabled(false);
    const QImage disabled = paint(*view, 20, 20, RectF(0, 0, 1, 1));
    EXPECT_TRUE(sameColour(QColor::fromRgba(disabled.pixel(3, 10)), 0xFFC8C8C8, 40));
}

TEST(OvlStateGroupView, StatesFollowTheirSuccessorsAndAMissingSuccessorKeepsTheState)
{
    ButtonFixture fixture;
    auto group = fixture.make<OvlStateGroupView, OvlStateGroupModel>(
        "<StateGroup start='a' fWidth='20' fHeight='20'>"
        "<State id='a' nextState='b'><Button fWidth='20' fHeight='20'>"
        "<Trigger type='button.click' target='app' command='in.a'/></Button></State>"
        "<State id='b' nextState='nowhere'><Button fWidth='20' fHeight='20'>"
        "<Trigger type='button.click' target='app' command='in.b'/></Button></State>"
        "</StateGroup>");
    // The start attribute picks the first state by id during binding. The test stops here if there
    // is none, since the next line dereferences it.
    ASSERT_TRUE(group->GetCurrentState());
    EXPECT_EQ(narrow(group->GetCurrentState()->GetId()), "a");
    click(*group, OVL_MOUSE_BUTTON_LEFT);
    EXPECT_EQ(narrow(group->GetCurrentState()->GetId()), "b");
    click(*group, OVL_MOUSE_BUTTON_LEFT);
    // State b names a successor that no state has as its id, so the group stays in b and does not
    // end up without a state. The button in b still fires its command.
    EXPECT_EQ(narrow(group->GetCurrentState()->GetId()), "b");
    // The release reached the state it arrived in, after the switch.
    EXPECT_THAT(fixture.controller->commands(), ElementsAre("in.a", "in.b"));
    // An unknown id and a null state are both refused with false; the id of an existing state is
    // accepted with true.
    EXPECT_FALSE(group->SetState(L"nowhere"));
    EXPECT_FALSE(group->SetState(boost::shared_ptr<OvlStateView>()));
    EXPECT_TRUE(group->SetState(L"a"));
}

TEST(OvlStateGroupView, OnlyStateViewsAreKeptAndWithoutAStateNothingHappens)
{
    ButtonFixture fixture;
    auto group = fixture.make<OvlStateGroupView, OvlStateGroupModel>(
        "<StateGroup start='missing'><Button fWidth='20' fHeight='20'/></StateGroup>");
    // The button stands directly in the group and not inside a State, so it is not kept as a
    // child.
    EXPECT_TRUE(group->WidgetViews()->empty());
    EXPECT_FALSE(group->GetCurrentState());
    // With no current state, the press and release have nowhere to go and must simply return.
    // Painting the children below has to cope with the same null state and leaves the canvas
    // untouched.
    click(*group, OVL_MOUSE_BUTTON_LEFT);
    Canvas canvas(10, 10);
    RectF area(0, 0, 10, 10);
    group->RenderChildrenInto(canvas.context(), &area);
    EXPECT_EQ(canvas.coverage(), 0);
}
