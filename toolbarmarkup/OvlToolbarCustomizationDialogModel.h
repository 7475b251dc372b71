// The toolbar customisation dialog: documents hold its tool palette and an
// optional panel of the application's; the rest (instruction text, rows and
// the "Done" button) is generated whenever the model repacks.
#pragma once

#include "OvlDialogModel.h"

class OvlFlowPanelModel;
class OvlTextModel;
class OvlToolPalettePanelModel;

class OvlToolbarCustomizationDialogModel : public OvlDialogModel
{
public:
    static const CAtlStringA ELEMENT_NAME;
    static const CAtlString ID_DEFAULT_VALUE;
    static const CAtlString csContentPanelId;
    static const CAtlString csCustomRowId;
    static const CAtlString csToolPaletteId;

    OvlToolbarCustomizationDialogModel();
    ~OvlToolbarCustomizationDialogModel() override;

    // The palette, then the custom panel; nothing generated.
    void SaveChildrenToXmlElement(const boost::shared_ptr<TiXmlElement>& element) const override;
    // The first child must be a tool palette; the next may be a panel.
    void LoadChildrenFromXmlElement(const TiXmlElement* element, bool& ok) override;
    CAtlStringA GetXmlElementName() const override;
    CAtlString GetDefaultId() const override;

    boost::shared_ptr<OvlToolPalettePanelModel> GetToolPaletteModel() const;
    // Does not repack.
    void AddTool(const boost::shared_ptr<OvlWidgetModel>& tool);
    void SetToolPalette(const boost::shared_ptr<OvlToolPalettePanelModel>& palette);
    void SetCustomPanel(const boost::shared_ptr<OvlPanelModel>& panel);
    void RepackModel();
    void InitContentModel();

private:
    boost::shared_ptr<OvlFlowPanelModel> m_contentPanel;
    boost::shared_ptr<OvlToolPalettePanelModel> m_toolPalette;
    boost::shared_ptr<OvlPanelModel> m_customPanel;
    boost::shared_ptr<OvlTextModel> m_instruction;
    boost::shared_ptr<OvlFlowPanelModel> m_customRow;
};
