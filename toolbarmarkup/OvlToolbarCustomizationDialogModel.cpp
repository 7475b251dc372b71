#include "OvlToolbarCustomizationDialogModel.h"

#include "OvlButtonModel.h"
#include "OvlCommonStrings.h"
#include "OvlFlowPanelModel.h"
#include "OvlTextModel.h"
#include "OvlToolPalettePanelModel.h"
#include "OvlWidgetStyle.h"

#include <tinyxml.h>

const CAtlStringA OvlToolbarCustomizationDialogModel::ELEMENT_NAME("ToolbarCustomizationDialog");
const CAtlString OvlToolbarCustomizationDialogModel::ID_DEFAULT_VALUE(L"ovl.dialog");
const CAtlString OvlToolbarCustomizationDialogModel::csContentPanelId(L".contentpanel");
const CAtlString OvlToolbarCustomizationDialogModel::csCustomRowId(L".custom row");
const CAtlString OvlToolbarCustomizationDialogModel::csToolPaletteId(L".toolpalette");

namespace {

const char* const kInstruction = "Add or remove items by dragging them to or from the toolbar";
const char* const kDone = "Done";
const float kContentMargin = 20.0f;
const float kContentSpacing = 32.0f;
// Just under 1, as the generated layout always had it.
const float kDoneX = 0.999f;
const float kDoneWidth = 5.0f;
const float kDoneHeight = 22.0f;

} // namespace

OvlToolbarCustomizationDialogModel::OvlToolbarCustomizationDialogModel() = default;

OvlToolbarCustomizationDialogModel::~OvlToolbarCustomizationDialogModel() = default;

void OvlToolbarCustomizationDialogModel::SaveChildrenToXmlElement(
    const boost::shared_ptr<TiXmlElement>& element) const
{
    if (!element)
        return;
    if (m_toolPalette)
        element->InsertEndChild(*m_toolPalette->GetXmlElement());
    if (m_customPanel)
        element->InsertEndChild(*m_customPanel->GetXmlElement());
}

void OvlToolbarCustomizationDialogModel::LoadChildrenFromXmlElement(const TiXmlElement* element,
                                                                    bool& ok)
{
    const TiXmlElement* first = element ? element->FirstChildElement() : nullptr;
    boost::shared_ptr<OvlToolPalettePanelModel> palette =
        boost::dynamic_pointer_cast<OvlToolPalettePanelModel>(CreateOvlObject(first));
    if (!palette) {
        ok = false;
        return;
    }
    SetToolPalette(palette);
    if (const TiXmlElement* second = first->NextSiblingElement())
        SetCustomPanel(boost::dynamic_pointer_cast<OvlPanelModel>(CreateOvlObject(second)));
    RepackModel();
}

CAtlStringA OvlToolbarCustomizationDialogModel::GetXmlElementName() const
{
    return ELEMENT_NAME;
}

CAtlString OvlToolbarCustomizationDialogModel::GetDefaultId() const
{
    return ID_DEFAULT_VALUE;
}

boost::shared_ptr<OvlToolPalettePanelModel>
OvlToolbarCustomizationDialogModel::GetToolPaletteModel() const
{
    return m_toolPalette;
}

void OvlToolbarCustomizationDialogModel::AddTool(const boost::shared_ptr<OvlWidgetModel>& tool)
{
    if (!m_toolPalette) {
        m_toolPalette.reset(new OvlToolPalettePanelModel());
        m_toolPalette->SetId(GetId() + csToolPaletteId);
    }
    m_toolPalette->AddTool(tool);
}

void OvlToolbarCustomizationDialogModel::SetToolPalette(
    const boost::shared_ptr<OvlToolPalettePanelModel>& palette)
{
    m_toolPalette = palette;
    RepackModel();
}

void OvlToolbarCustomizationDialogModel::SetCustomPanel(
    const boost::shared_ptr<OvlPanelModel>& panel)
{
    m_customPanel = panel;
    RepackModel();
}

void OvlToolbarCustomizationDialogModel::InitContentModel()
{
    SetWidgets(boost::shared_ptr<OvlWidgetList>(new OvlWidgetList()));
    m_contentPanel.reset(new OvlFlowPanelModel());
    m_contentPanel->SetId(GetId() + csContentPanelId);
    m_contentPanel->SetDirection(OVL_DIRECTION_DOWN);
    m_contentPanel->SetMargin(kContentMargin);
    m_contentPanel->SetSpacing(kContentSpacing);
}

void OvlToolbarCustomizationDialogModel::RepackModel()
{
    InitContentModel();

    m_instruction.reset(new OvlTextModel());
    m_instruction->SetText(CAtlStringA(kInstruction));
    m_contentPanel->AddWidget(m_instruction);
    if (m_toolPalette)
        m_contentPanel->AddWidget(m_toolPalette);

    m_customRow.reset(new OvlFlowPanelModel());
    m_customRow->SetId(GetId() + csCustomRowId);
    if (m_customPanel)
        m_customRow->AddWidget(m_customPanel);

    boost::shared_ptr<OvlButtonModel> done(new OvlButtonModel());
    done->SetStyle(OvlWidgetStyle::GetStyle(STYLE_QUENDA));
    done->SetX(kDoneX);
    done->SetWidth(kDoneWidth);
    done->SetHeight(kDoneHeight);
    done->AddTrigger(TRIGGER_BUTTON_CLICK, GetId(), OvlCommand::csDialogClose);
    boost::shared_ptr<OvlTextModel> doneText(new OvlTextModel());
    doneText->SetText(CAtlStringA(kDone));
    done->AddWidget(doneText);
    m_customRow->AddWidget(done);

    m_contentPanel->AddWidget(m_customRow);
    AddWidget(m_contentPanel);
}
