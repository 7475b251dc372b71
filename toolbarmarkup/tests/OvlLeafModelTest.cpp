/*
 * Checks the models of single elements: what their markup loads, which defaults they leave out
 * when written, and which values live in memory only. Most tests load a model from text or set it
 * in code, then compare its compact markup with an exact string, so attribute order and omitted
 * defaults are part of the expectation. Some models are also written and read back to show what
 * survives the trip. A load that reports failure can still leave a usable model behind, and
 * several tests inspect that state.
 */
#include "OvlTestSupport.h"

#include "OvlAnnotationModel.h"
#include "OvlButtonGroupModel.h"
#include "OvlButtonModel.h"
#include "OvlCheckboxModel.h"
#include "OvlFlowPanelModel.h"
#include "OvlImageModel.h"
#include "OvlScrollButtonModel.h"
#include "OvlStateGroupModel.h"
#include "OvlStateModel.h"
#include "OvlTextModel.h"
#include "OvlToggleButtonModel.h"
#include "OvlWidgetStyle.h"

using namespace ovl_test;

namespace {

// The three models inside a check box: a flow panel holding a toggle button for the box and a text
// for the label. They are shared with the check box, so a later change to it can be seen through
// them.
struct CheckboxParts {
    boost::shared_ptr<OvlFlowPanelModel> content;
    boost::shared_ptr<OvlToggleButtonModel> box;
    boost::shared_ptr<OvlTextModel> text;
};

// The parts the constructor built, found through the children.
CheckboxParts partsOf(const OvlCheckboxModel& checkbox)
{
    // The function returns a value, so it can use EXPECT but not ASSERT, which needs a void
    // function. A wrong structure therefore leaves null parts behind, and callers assert on the
    // box before they use any of them.
    CheckboxParts parts;
    EXPECT_EQ(checkbox.Widgets()->size(), 1u);
    parts.content = boost::dynamic_pointer_cast<OvlFlowPanelModel>(checkbox.Widgets()->front());
    if (parts.content && parts.content->Widgets()->size() == 2) {
        parts.box = boost::dynamic_pointer_cast<OvlToggleButtonModel>((*parts.content->Widgets())[0]);
        parts.text = boost::dynamic_pointer_cast<OvlTextModel>((*parts.content->Widgets())[1]);
    }
    EXPECT_TRUE(parts.box && parts.text);
    return parts;
}

} // namespace

// Pressed state and view type belong to the running button, so setting both still writes an empty
// element. The image inside writes its source and flip even when flip is at its default of 0.
TEST(OvlButtonModel, PressedStateAndViewTypeAreNotStored)
{
    OvlButtonModel button;
    button.SetDown(true);
    button.SetViewType(BUTTON_VIEW_CHECKBOX);
    EXPECT_TRUE(button.IsDown());
    EXPECT_EQ(compact(button), "<Button />");
    auto back = modelFrom<OvlButtonModel>("<Button id='b' AllowsDuplicate='false'><Image source='#pen'/></Button>");
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->IsDown());
    EXPECT_EQ(back->GetViewType(), BUTTON_VIEW_BUTTON);
    EXPECT_FALSE(back->AllowsDuplicateWidgets());
    EXPECT_EQ(compact(*back), "<Button AllowsDuplicate=\"false\" id=\"b\">"
                              "<Image source=\"#pen\" flip=\"0\" /></Button>");
}

// The comparison ignores case but accepts no other spelling, so "1" and "yes" load as unchecked.
// Unchecked is the default and is left out when written, so one toggle of a new model makes the
// attribute appear.
TEST(OvlToggleButtonModel, CheckedReadsTrueOnlyFromTrue)
{
    struct Case {
        const char* xml;
        bool checked;
    } const cases[] = {
        {"<ToggleButton bChecked='TRUE'/>", true},
        {"<ToggleButton bChecked='true'/>", true},
        {"<ToggleButton bChecked='yes'/>", false},
        {"<ToggleButton bChecked='1'/>", false},
        {"<ToggleButton bChecked='false'/>", false},
        {"<ToggleButton/>", false},
    };
    for (const Case& c : cases) {
        auto toggle = modelFrom<OvlToggleButtonModel>(c.xml);
        ASSERT_TRUE(toggle) << c.xml;
        EXPECT_EQ(toggle->IsChecked(), c.checked) << c.xml;
    }
    OvlToggleButtonModel toggle;
    EXPECT_EQ(compact(toggle), "<ToggleButton />");
    toggle.Toggle();
    EXPECT_EQ(compact(toggle), "<ToggleButton bChecked=\"true\" />");
}

// A Y of 0.5 is a fraction rather than an offset of half a unit: the horizontal flow layout
// centres such a child across the panel. That lines up the 15 x 15 box with a text of another
// height.
TEST(OvlCheckboxModel, ConstructorBuildsTheBoxAndTheText)
{
    OvlCheckboxModel checkbox;
    EXPECT_EQ(checkbox.GetViewType(), BUTTON_VIEW_CHECKBOX);
    CheckboxParts parts = partsOf(checkbox);
    ASSERT_TRUE(parts.box);
    EXPECT_EQ(narrow(parts.content->GetId()), "content");
    EXPECT_FLOAT_EQ(parts.content->GetMargin(), 1.0f);
    EXPECT_FLOAT_EQ(parts.content->GetSpacing(), 1.0f);
    EXPECT_EQ(narrow(parts.box->GetStyle()), "checkbox");
    EXPECT_FLOAT_EQ(parts.box->GetWidth(), 15.0f);
    EXPECT_FLOAT_EQ(parts.box->GetHeight(), 15.0f);
    EXPECT_FLOAT_EQ(parts.box->GetY(), 0.5f);
    EXPECT_FLOAT_EQ(parts.text->GetY(), 0.5f);
}

// The check box keeps its own state and copies it to the inner toggle button, so both have to
// agree after each call. The call through the base class shows that the copying does not depend on
// the static type.
TEST(OvlCheckboxModel, StatesGoToTheBoxAndTheLabelToTheText)
{
    OvlCheckboxModel checkbox;
    CheckboxParts parts = partsOf(checkbox);
    ASSERT_TRUE(parts.box);
    checkbox.Toggle();
    EXPECT_TRUE(checkbox.IsChecked());
    EXPECT_TRUE(parts.box->IsChecked());
    checkbox.Toggle();
    EXPECT_FALSE(parts.box->IsChecked());

    checkbox.SetDown(true);
    EXPECT_TRUE(checkbox.IsDown());
    EXPECT_TRUE(parts.box->IsDown());
    // Through the button's interface too, as button views call it.
    static_cast<OvlButtonModel&>(checkbox).SetDown(false);
    EXPECT_FALSE(parts.box->IsDown());

    checkbox.SetLabel(CAtlString(L"Gr\u00f6\u00dfe"));
    // The literal is split before the last letter because a hexadecimal escape takes in as many
    // hex digits as follow, and "e" is one of them.
    EXPECT_EQ(narrow(parts.text->GetText()), "Gr\xc3\xb6\xc3\x9f" "e");
}

// The parts are fetched before loading and read afterwards, so loading has to fill the existing
// parts and not replace them. The label also becomes the tooltip, and the inner parts are not
// written out as children.
TEST(OvlCheckboxModel, LoadingPassesCheckedAndLabelOn)
{
    OvlCheckboxModel checkbox;
    CheckboxParts parts = partsOf(checkbox);
    ASSERT_TRUE(parts.box);
    EXPECT_TRUE(initialize(checkbox, "<Checkbox label='Auto hide' bChecked='true'/>"));
    EXPECT_TRUE(parts.box->IsChecked());
    EXPECT_EQ(narrow(parts.text->GetText()), "Auto hide");
    EXPECT_EQ(compact(checkbox),
              "<Checkbox label=\"Auto hide\" tooltip=\"Auto hide\" bChecked=\"true\" />");
}

// The group takes the flow panel's attributes and children but has to be written under its own
// element name, or reading it back would give another type.
TEST(OvlButtonGroupModel, IsAFlowPanelUnderItsOwnName)
{
    auto group = modelFrom<OvlButtonGroupModel>(
        "<ButtonGroup direction='down' fSpacing='2'><ToggleButton id='a'/></ButtonGroup>");
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetDirection(), OVL_DIRECTION_DOWN);
    auto back = roundTrip<OvlButtonGroupModel>(*group);
    ASSERT_TRUE(back);
    EXPECT_EQ(compact(*back), compact(*group));
    EXPECT_EQ(back->Widgets()->size(), 1u);
}

// The button reports the element name "Button", so its markup name does not tell it from a plain
// button. Left is the starting direction, 16 wide and 32 high.
TEST(OvlScrollButtonModel, SizeAndLookFollowTheDirection)
{
    OvlScrollButtonModel button;
    EXPECT_EQ(button.GetDirection(), OVL_DIRECTION_LEFT);
    EXPECT_FLOAT_EQ(button.GetWidth(), 16.0f);
    EXPECT_FLOAT_EQ(button.GetHeight(), 32.0f);
    EXPECT_EQ(narrow(button.GetStyle()), "toolbar.overflow.left");
    EXPECT_EQ(narrow(button.GetXmlElementName()), "Button");

    struct Case {
        DirectionType direction;
        float width;
        float height;
        const char* style;
    } const cases[] = {
        {OVL_DIRECTION_DOWN, 32, 16, "toolbar.overflow.left"}, // keeps the previous look
        {OVL_DIRECTION_RIGHT, 16, 32, "toolbar.overflow"},
        {OVL_DIRECTION_UP, 32, 16, "toolbar.overflow"},
        {OVL_DIRECTION_LEFT, 16, 32, "toolbar.overflow.left"},
        {static_cast<DirectionType>(0), 16, 32, "toolbar.overflow.left"},
    };
    // One button goes through all the rows, so their order matters. Up and down swap the size to
    // 32 x 16 but leave the style alone: down comes after left and keeps the left look, up comes
    // after right and keeps the right one. Zero gets the 16 x 32 size and keeps the style too.
    for (const Case& c : cases) {
        button.SetDirection(c.direction);
        EXPECT_EQ(button.GetDirection(), c.direction);
        EXPECT_FLOAT_EQ(button.GetWidth(), c.width) << c.direction;
        EXPECT_FLOAT_EQ(button.GetHeight(), c.height) << c.direction;
        EXPECT_EQ(narrow(button.GetStyle()), c.style) << c.direction;
    }
}

// A missing source makes loading report failure, yet the id is kept and the empty source is still
// written. The second load uses the same model, and the id "i" is gone from the markup afterwards,
// so loading does not merge with earlier values.
TEST(OvlImageModel, SourceAndFlipAreAlwaysWritten)
{
    OvlImageModel image;
    EXPECT_FALSE(initialize(image, "<Image id='i'><Trigger type='mouse.up' target='t' "
                                   "command='c'/></Image>"));
    EXPECT_TRUE(image.GetSource().IsEmpty());
    EXPECT_TRUE(image.Triggers()->empty());
    EXPECT_EQ(compact(image), "<Image id=\"i\" source=\"\" flip=\"0\" />");

    EXPECT_TRUE(initialize(image, "<Image source='#pen.\u00e9' flip='2'/>"));
    EXPECT_EQ(narrow(image.GetSource()), "#pen.\xc3\xa9");
    EXPECT_EQ(image.GetFlip(), 2);

    // Triggers added in code are written, though not read back.
    image.AddTrigger(TRIGGER_MOUSE_DOWN, CAtlString(L"t"), CAtlString(L"c"));
    EXPECT_EQ(compact(image), "<Image source=\"#pen.\xc3\xa9\" flip=\"2\">"
                              "<Trigger type=\"mouse.down\" target=\"t\" command=\"c\" /></Image>");
}

// Entities are decoded on loading and encoded again on writing, so the text in memory holds a bare
// ampersand. The attributes come out in the order id, font, size, colour.
TEST(OvlTextModel, TextNodeAndFontAttributes)
{
    auto text = modelFrom<OvlTextModel>("<Text id='t' font='Arial' iSize='14' color='#FF0000'>"
                                        "Fish &amp; chips</Text>");
    ASSERT_TRUE(text);
    EXPECT_EQ(narrow(text->GetText()), "Fish & chips");
    EXPECT_EQ(narrow(text->GetFont()), "Arial");
    EXPECT_EQ(text->GetFontSize(), 14);
    EXPECT_EQ(narrow(text->GetColor()), "#FF0000");
    EXPECT_EQ(narrow(text->GetXmlElementString()),
              "<Text id=\"t\" font=\"Arial\" iSize=\"14\" color=\"#FF0000\">Fish &amp; chips</Text>");

    // The defaults, in any case, are not written; an empty text still gives both tags.
    OvlTextModel plain;
    plain.SetFont(CAtlString(L"TAHOMA"));
    plain.SetColor(CAtlString(L"#000000"));
    EXPECT_EQ(narrow(plain.GetXmlElementString()), "<Text></Text>");
}

// The first child node decides: with an element in front, the later "after" is not picked up and
// the text stays empty. Unlike an image, a text also leaves out triggers added in code.
TEST(OvlTextModel, OnlyALeadingTextNodeIsTheText)
{
    auto text = modelFrom<OvlTextModel>("<Text><b>bold</b>after</Text>");
    ASSERT_TRUE(text);
    EXPECT_EQ(narrow(text->GetText()), "");
    // Triggers are neither read nor written; bold and the like are never stored.
    auto styled = modelFrom<OvlTextModel>("<Text bBold='true' bItalic='true' bUnderline='true'>"
                                          "x<Trigger type='mouse.up' target='t' command='c'/></Text>");
    ASSERT_TRUE(styled);
    EXPECT_FALSE(styled->IsBold());
    EXPECT_FALSE(styled->IsItalic());
    EXPECT_FALSE(styled->IsUnderline());
    EXPECT_TRUE(styled->Triggers()->empty());
    styled->AddTrigger(TRIGGER_MOUSE_UP, CAtlString(L"t"), CAtlString(L"c"));
    EXPECT_EQ(compact(*styled), "<Text>x</Text>");
}

// The child elements are joined into one string with the white space between them dropped, so
// several top-level elements are allowed. The round trip has to give the same string exactly,
// since the text is all the model holds of the object.
TEST(OvlAnnotationModel, KeepsTheObjectXmlAsText)
{
    auto annotation = modelFrom<OvlAnnotationModel>(
        "<Annotation id='a'>\n  <ink width=\"3\">\n    <pt x=\"1\"/>\n  </ink>\n"
        "  <text>Hi</text>\n</Annotation>");
    ASSERT_TRUE(annotation);
    EXPECT_EQ(narrow(annotation->GetAnnotationXml()),
              "<ink width=\"3\"><pt x=\"1\" /></ink><text>Hi</text>");
    EXPECT_EQ(compact(*annotation),
              "<Annotation id=\"a\"><ink width=\"3\"><pt x=\"1\" /></ink><text>Hi</text></Annotation>");
    auto back = roundTrip<OvlAnnotationModel>(*annotation);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetAnnotationXml().Compare(annotation->GetAnnotationXml()), 0);
}

// Triggers are written as elements ahead of the object. Reading takes the whole content as object
// text, so a trigger comes back as part of that text and the trigger list is empty.
TEST(OvlAnnotationModel, TriggersTravelInsideTheObjectXml)
{
    OvlAnnotationModel annotation;
    annotation.SetAnnotation("<shape/>");
    annotation.AddTrigger(TRIGGER_MOUSE_UP, CAtlString(L"t"), CAtlString(L"c"));
    EXPECT_EQ(compact(annotation), "<Annotation><Trigger type=\"mouse.up\" target=\"t\" command=\"c\" />"
                                   "<shape /></Annotation>");
    auto back = roundTrip<OvlAnnotationModel>(annotation);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->Triggers()->empty());
    EXPECT_EQ(narrow(back->GetAnnotationXml()),
              "<Trigger type=\"mouse.up\" target=\"t\" command=\"c\" /><shape />");

    // Broken object XML adds nothing, but the triggers are still written.
    annotation.SetAnnotation("<shape>");
    EXPECT_EQ(compact(annotation), "<Annotation><Trigger type=\"mouse.up\" target=\"t\" command=\"c\" />"
                                   "</Annotation>");
}

// Without the required attribute loading reports failure, but the id and the child image are in
// place and the attribute is written empty. The group is then loaded a second time with valid
// markup, which shows that a failed load does not spoil the model for later use.
TEST(OvlStateModel, NextStateAndStartAreRequiredAndAlwaysWritten)
{
    OvlStateModel state;
    EXPECT_FALSE(initialize(state, "<State id='s1'><Image source='a'/></State>"));
    EXPECT_TRUE(state.GetNextStateId().IsEmpty());
    EXPECT_EQ(compact(state), "<State id=\"s1\" nextState=\"\"><Image source=\"a\" flip=\"0\" /></State>");

    OvlStateGroupModel group;
    EXPECT_FALSE(initialize(group, "<StateGroup/>"));
    EXPECT_EQ(compact(group), "<StateGroup start=\"\" />");

    EXPECT_TRUE(initialize(group, "<StateGroup start='on'><State id='on' nextState='off'/>"
                                  "<State id='off' nextState='on'/></StateGroup>"));
    EXPECT_EQ(narrow(group.GetStart()), "on");
    ASSERT_EQ(group.Widgets()->size(), 2u);
    auto off = boost::dynamic_pointer_cast<OvlStateModel>(group.GetWidgetWithId(CAtlString(L"off")));
    ASSERT_TRUE(off);
    EXPECT_EQ(narrow(off->GetNextStateId()), "on");

    boost::shared_ptr<OvlStateModel> extra(new OvlStateModel());
    group.AddState(extra);
    EXPECT_EQ(group.Widgets()->back(), extra);
}
