/*
 * Checks the customization dialog model, which wraps a tool palette in generated content: an
 * instruction text above the palette and a row with a closing button below it. The generated
 * widgets depend on the dialog's id and are left out when saving, so a saved dialog holds just the
 * palette and an optional custom panel. Loading builds the content at once, while tools added in
 * code need a call to RepackModel first. The tree helper prints the nesting as text, so that one
 * string shows the whole structure.
 */
#include "OvlTestSupport.h"

#include "OvlButtonModel.h"
#include "OvlFlowPanelModel.h"
#include "OvlTextModel.h"
#include "OvlToolPalettePanelModel.h"
#include "OvlToolbarCustomizationDialogModel.h"

using namespace ovl_test;

namespace {

// Has no id and ends with a trigger, so that the tests can see the default id being used and the
// trigger being dropped.
const char* const kPaletteOnly = "<ToolbarCustomizationDialog><ToolPalettePanel iItemsPerRow='2'>"
                                 "<Button id='pen'/><Button id='eraser'/></ToolPalettePanel>"
                                 "<Trigger type='mouse.up' target='t' command='c'/>"
                                 "</ToolbarCustomizationDialog>";

// "kind(id)[children]" for the generated tree below the dialog.
std::string tree(const OvlWidgetModel& widget)
{
    // Starts with the element name and adds the id in brackets only if there is one. A button
    // without an id therefore prints as plain "Button".
    std::string out = narrow(widget.GetXmlElementName());
    if (!widget.GetId().IsEmpty())
        out += "(" + narrow(widget.GetId()) + ")";
    const OvlPanelModel* panel = dynamic_cast<const OvlPanelModel*>(&widget);
    // The palette is printed as a leaf, so its pen and eraser do not appear in the expected
    // strings. A widget that is not a panel gives a null cast and is a leaf as well, and an empty
    // panel gets no square brackets.
    if (panel && !dynamic_cast<const OvlToolPalettePanelModel*>(panel) && !panel->Widgets()->empty()) {
        out += "[";
        // The separator goes before each child but the first, so two children print as "[A B]".
        for (size_t i = 0; i < panel->Widgets()->size(); ++i)
            out += (i ? " " : "") + tree(*(*panel->Widgets())[i]);
        out += "]";
    }
    return out;
}

} // namespace

TEST(OvlToolbarCustomizationDialogModel, GeneratesItsContentAroundThePalette)
{
    auto dialog = modelFrom<OvlToolbarCustomizationDialogModel>(kPaletteOnly);
    ASSERT_TRUE(dialog);
    // The text gives no id, so this is the default. The ids of the generated panels below are
    // built from it with a suffix.
    EXPECT_EQ(narrow(dialog->GetId()), "ovl.dialog");
    EXPECT_EQ(tree(*dialog), "ToolbarCustomizationDialog(ovl.dialog)[FlowPanel(ovl.dialog.contentpanel)"
                             "[Text ToolPalettePanel FlowPanel(ovl.dialog.custom row)[Button[Text]]]]");
    auto content = boost::dynamic_pointer_cast<OvlFlowPanelModel>(dialog->Widgets()->front());
    ASSERT_TRUE(content);
    EXPECT_EQ(content->GetDirection(), OVL_DIRECTION_DOWN);
    EXPECT_FLOAT_EQ(content->GetMargin(), 20.0f);
    EXPECT_FLOAT_EQ(content->GetSpacing(), 32.0f);
    auto instruction = boost::dynamic_pointer_cast<OvlTextModel>(content->Widgets()->front());
    ASSERT_TRUE(instruction);
    EXPECT_EQ(narrow(instruction->GetText()),
              "Add or remove items by dragging them to or from the toolbar");

    auto row = boost::dynamic_pointer_cast<OvlPanelModel>(content->Widgets()->back());
    auto done = boost::dynamic_pointer_cast<OvlButtonModel>(row->Widgets()->back());
    ASSERT_TRUE(done);
    EXPECT_EQ(narrow(done->GetStyle()), "quenda");
    EXPECT_FLOAT_EQ(done->GetX(), 0.999f);
    EXPECT_FLOAT_EQ(done->GetWidth(), 5.0f);
    EXPECT_FLOAT_EQ(done->GetHeight(), 22.0f);
    // Fatal on a wrong count, since front() on an empty list would be undefined.
    ASSERT_EQ(done->Triggers()->size(), 1u);
    // The button targets the dialog by its id, so the trigger has to follow whatever id the dialog
    // carries.
    EXPECT_EQ(narrow(done->Triggers()->front()->GetTarget()), "ovl.dialog");
    EXPECT_EQ(narrow(done->Triggers()->front()->GetCommand()), "close");
    // The dialog's own triggers are not read.
    EXPECT_TRUE(dialog->Triggers()->empty());
}

TEST(OvlToolbarCustomizationDialogModel, WritesOnlyThePaletteAndTheCustomPanel)
{
    auto dialog = modelFrom<OvlToolbarCustomizationDialogModel>(kPaletteOnly);
    ASSERT_TRUE(dialog);
    const std::string written = compact(*dialog);
    // The default id is not written, although GetId returns it. Neither the generated panels, the
    // text, the closing button nor the trigger from the source appear.
    EXPECT_EQ(written, "<ToolbarCustomizationDialog><ToolPalettePanel iItemsPerRow=\"2\">"
                       "<Button id=\"pen\" /><Button id=\"eraser\" /></ToolPalettePanel>"
                       "</ToolbarCustomizationDialog>");
    auto again = roundTrip<OvlToolbarCustomizationDialogModel>(*dialog);
    ASSERT_TRUE(again);
    // Equal trees show that the generated part can be rebuilt from the palette alone, and equal
    // text shows that a second save adds nothing.
    EXPECT_EQ(tree(*again), tree(*dialog));
    EXPECT_EQ(compact(*again), written);

    // An id from the document replaces the default prefix and is written again. The extra panel
    // lands in the generated row, before the closing button, but is saved as a direct child of the
    // dialog after the palette.
    auto withPanel = modelFrom<OvlToolbarCustomizationDialogModel>(
        "<ToolbarCustomizationDialog id='custom'><ToolPalettePanel/><Panel id='extra'/>"
        "</ToolbarCustomizationDialog>");
    ASSERT_TRUE(withPanel);
    EXPECT_EQ(tree(*withPanel), "ToolbarCustomizationDialog(custom)[FlowPanel(custom.contentpanel)"
                                "[Text ToolPalettePanel FlowPanel(custom.custom row)"
                                "[Panel(extra) Button[Text]]]]");
    EXPECT_EQ(compact(*withPanel), "<ToolbarCustomizationDialog id=\"custom\"><ToolPalettePanel />"
                                   "<Panel id=\"extra\" /></ToolbarCustomizationDialog>");
}

TEST(OvlToolbarCustomizationDialogModel, WithoutAPaletteFirstNothingIsGenerated)
{
    OvlToolbarCustomizationDialogModel dialog;
    // The palette has to be the first child. Here one exists in second place and loading still
    // fails, leaving neither palette nor content behind.
    EXPECT_FALSE(initialize(dialog, "<ToolbarCustomizationDialog><Panel/><ToolPalettePanel/>"
                                    "</ToolbarCustomizationDialog>"));
    EXPECT_FALSE(dialog.GetToolPaletteModel());
    EXPECT_TRUE(dialog.Widgets()->empty());
    EXPECT_FALSE(initialize(dialog, "<ToolbarCustomizationDialog/>"));

    // A second child that is not a panel is left out.
    EXPECT_TRUE(initialize(dialog, "<ToolbarCustomizationDialog><ToolPalettePanel/>"
                                   "<Text>no panel</Text></ToolbarCustomizationDialog>"));
    EXPECT_EQ(tree(dialog), "ToolbarCustomizationDialog(ovl.dialog)[FlowPanel(ovl.dialog.contentpanel)"
                            "[Text ToolPalettePanel FlowPanel(ovl.dialog.custom row)[Button[Text]]]]");
}

TEST(OvlToolbarCustomizationDialogModel, ToolsAddedInCodeWaitForARepack)
{
    OvlToolbarCustomizationDialogModel dialog;
    // Set before the first AddTool, because the palette made there takes its id from the dialog:
    // "custom" gives "custom.toolpalette".
    dialog.SetId(CAtlString(L"custom"));
    boost::shared_ptr<OvlWidgetModel> pen(new OvlButtonModel());
    dialog.AddTool(pen);
    // AddTool creates the palette when there is none. The palette is reachable through its getter
    // at this point, but the dialog's widget list stays empty until RepackModel builds the content
    // around it.
    ASSERT_TRUE(dialog.GetToolPaletteModel());
    EXPECT_EQ(narrow(dialog.GetToolPaletteModel()->GetId()), "custom.toolpalette");
    EXPECT_TRUE(dialog.Widgets()->empty());
    dialog.RepackModel();
    ASSERT_EQ(dialog.Widgets()->size(), 1u);
    auto content = boost::dynamic_pointer_cast<OvlFlowPanelModel>(dialog.Widgets()->front());
    ASSERT_TRUE(content);
    auto row = boost::dynamic_pointer_cast<OvlPanelModel>(content->Widgets()->back());
    ASSERT_TRUE(row);
    EXPECT_EQ(narrow(row->GetId()), "custom.custom row");
    // Counts "custom" as 6, the dot as 1 and "custom row" as 10, so the joined id holds no further
    // character.
    EXPECT_EQ(row->GetId().GetLength(), 17);
}
