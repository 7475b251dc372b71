/*
 * Checks how markup text becomes a model object and how a model becomes text again. The factory
 * parses the text, looks the root element's name up without regard to case and returns a loaded
 * model, or an empty pointer when there is no usable element. The parser's white space mode is
 * shared by the whole process, so the tests that change it put it back for those that follow. The
 * last test takes a button's text through a drop event, which uses the same path in both
 * directions.
 */
#include "OvlTestSupport.h"

#include "OvlButtonModel.h"
#include "OvlCheckboxModel.h"
#include "OvlDndDropEvent.h"
#include "OvlDocumentModel.h"
#include "OvlScrollingToolbarModel.h"
#include "OvlTextModel.h"
#include "OvlToggleButtonModel.h"
#include "OvlToolbarCustomizationDialogModel.h"
#include "OvlTrigger.h"

#include "XMLHelper.h"

#include <typeinfo>

using namespace ovl_test;

namespace {

// The expected name has the model's own spelling, so "<TOGGLEBUTTON/>" in the markup has to report
// "ToggleButton".
struct ElementCase {
    const char* xml;
    const char* elementName; // what the made model reports
};

} // namespace

TEST(OvlObjectModelFactory, MakesTheModelOfEveryNameInAnyCase)
{
    const ElementCase cases[] = {
        {"<Trigger type='mouse.up' target='a' command='b'/>", "Trigger"},
        {"<image source='x'/>", "Image"},
        {"<TOGGLEBUTTON/>", "ToggleButton"},
        {"<button/>", "Button"},
        {"<BUTTON/>", "Button"},
        {"<Button/>", "Button"},
        {"<annotation/>", "Annotation"},
        {"<TEXT/>", "Text"},
        {"<separator/>", "Separator"},
        {"<window/>", "Window"},
        {"<toolbar/>", "Toolbar"},
        {"<scrollingtoolbar/>", "ScrollingToolbar"},
        {"<ovldocument version='1'/>", "OVLDocument"},
        {"<panel/>", "Panel"},
        {"<flowpanel/>", "FlowPanel"},
        {"<buttongroup/>", "ButtonGroup"},
        {"<state nextState=''/>", "State"},
        {"<stategroup start=''/>", "StateGroup"},
        {"<menu/>", "Menu"},
        {"<toolpalettepanel/>", "ToolPalettePanel"},
        {"<toolbarcustomizationdialog/>", "ToolbarCustomizationDialog"},
        {"<dialog/>", "Dialog"},
        {"<CheckBox/>", "Checkbox"},
    };
    for (const ElementCase& c : cases) {
        boost::shared_ptr<OvlObjectModel> model = OvlObjectModel::CreateOvlObject(CAtlStringA(c.xml));
        ASSERT_TRUE(model) << c.xml;
        EXPECT_EQ(narrow(model->GetXmlElementName()), c.elementName) << c.xml;
    }
    // A toggle button is not taken for a plain button, nor a check box for either.
    EXPECT_TRUE(modelFrom<OvlToggleButtonModel>("<togglebutton/>"));
    EXPECT_TRUE(modelFrom<OvlCheckboxModel>("<checkbox/>"));
}

// Names are compared whole, so "Buttons" does not pass for "Button". The cast on the null pointer
// selects the overload that takes a parsed element, which also returns an empty pointer.
TEST(OvlObjectModelFactory, SkipsNamesOutsideTheTable)
{
    for (const char* xml : {"<Widget id='a'/>", "<ScrollButton/>", "<Buttons/>", "<Triggers/>"})
        EXPECT_FALSE(OvlObjectModel::CreateOvlObject(CAtlStringA(xml))) << xml;
    EXPECT_FALSE(OvlObjectModel::CreateOvlObject(static_cast<const TiXmlElement*>(nullptr)));
}

// An unclosed or cut-off element counts as no element, so no half-filled model comes out.
TEST(OvlObjectModelFactory, TextWithoutAnElementGivesNothing)
{
    for (const char* text : {"", "not xml at all", "<!-- only a comment -->", "<Button>", "<Button/"})
        EXPECT_FALSE(OvlObjectModel::CreateOvlObject(CAtlStringA(text))) << text;
}

TEST(OvlObjectModelFactory, ANestedFaultStaysWithTheNestedModel)
{
    // The trigger has no command: its own load is not ok, yet the factory
    // still hands out the panel with the trigger in it.
    auto panel = modelFrom<OvlPanelModel>("<Panel><Trigger type='mouse.up' target='t'/></Panel>");
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->Triggers()->size(), 1u);
    EXPECT_EQ(narrow(panel->Triggers()->front()->GetCommand()), "");
}

// Both settings are tried because a parser that simply left the mode at one fixed value would pass
// with the other missing.
TEST(OvlObjectModelFactory, ParsingTextLeavesTheWhiteSpaceModeAsItWas)
{
    for (bool condensed : {true, false}) {
        TiXmlBase::SetCondenseWhiteSpace(condensed);
        EXPECT_TRUE(modelFrom<OvlButtonModel>("<Button><Text>  two   spaces </Text></Button>"));
        EXPECT_EQ(TiXmlBase::IsWhiteSpaceCondensed(), condensed);
    }
    // The flag is static, so the loop's last value, false, would carry over into later tests.
    TiXmlBase::SetCondenseWhiteSpace(true);
}

TEST(OvlObjectModelFactory, TextFromTextKeepsItsWhiteSpace)
{
    // Condensing is switched on first, so the spaces can survive only if the factory turns it off
    // while parsing. Otherwise the text would shrink to "two spaces".
    TiXmlBase::SetCondenseWhiteSpace(true);
    auto button = modelFrom<OvlButtonModel>("<Button><Text>  two   spaces </Text></Button>");
    ASSERT_TRUE(button);
    auto text = boost::dynamic_pointer_cast<OvlTextModel>(button->Widgets()->front());
    ASSERT_TRUE(text);
    EXPECT_EQ(narrow(text->GetText()), "  two   spaces ");
}

// Floats are written with six decimals and a point, so 0.1 becomes "0.100000". The drop event
// parses the text back into a button with its id and trigger. It reports no held button when none
// was passed, and text without an element gives an empty drop source.
TEST(OvlObjectModel, ElementTextIsWhatDragsCarry)
{
    CNumericLocale locale;
    OvlButtonModel button;
    button.SetId(CAtlString(L"pen"));
    button.SetX(0.1f);
    button.AddTrigger(TRIGGER_MOUSE_UP, CAtlString(L"app"), CAtlString(L"pick"));
    const CAtlStringA text = button.GetXmlElementString();
    EXPECT_EQ(narrow(text), "<Button id=\"pen\" fX=\"0.100000\">"
                            "<Trigger type=\"mouse.up\" target=\"app\" command=\"pick\"/></Button>");

    OvlDndDropEvent drop(3.0f, 4.0f, text);
    auto dropped = boost::dynamic_pointer_cast<OvlButtonModel>(drop.DropSourcePtr());
    ASSERT_TRUE(dropped);
    EXPECT_EQ(narrow(dropped->GetId()), "pen");
    EXPECT_EQ(dropped->Triggers()->size(), 1u);
    EXPECT_EQ(drop.GetButtonHeld(), OVL_MOUSE_BUTTON_NONE);
    EXPECT_FALSE(OvlDndDropEvent(0.0f, 0.0f, CAtlStringA("no xml")).DropSourcePtr());
}
