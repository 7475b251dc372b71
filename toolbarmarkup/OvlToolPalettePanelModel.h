// A palette of tools: a flow panel whose children are rows (flow panels
// flowing down), each filled up to a number of tools. Documents hold the
// tools only; the rows are rebuilt when they are read.
#pragma once

#include "OvlFlowPanelModel.h"

#include <cstdint>

class OvlToolPalettePanelModel : public OvlFlowPanelModel
{
public:
    static const CAtlStringA ELEMENT_NAME;
    static const char* const ITEMS_PER_ROW_ATTR_NAME;
    static const uint32_t ITEMS_PER_ROW_DEFAULT_VALUE;
    static const float SPACING_DEFAULT_VALUE;

    OvlToolPalettePanelModel();
    ~OvlToolPalettePanelModel() override;

    void SaveAttributesToXmlElement(const boost::shared_ptr<TiXmlElement>& element) const override;
    void LoadAttributesFromXmlElement(const TiXmlElement* element, bool& ok) override;
    // The tools of every row, row after row.
    void SaveChildrenToXmlElement(const boost::shared_ptr<TiXmlElement>& element) const override;
    void LoadChildrenFromXmlElement(const TiXmlElement* element, bool& ok) override;
    CAtlStringA GetXmlElementName() const override;
    float GetDefaultSpacing() const override;

    // Into the last row, or a new one when that is full.
    virtual void AddTool(const boost::shared_ptr<OvlWidgetModel>& tool);
    virtual void SetItemsPerRow(uint32_t itemsPerRow);
    uint32_t GetItemsPerRow() const;

    boost::shared_ptr<OvlFlowPanelModel> AddNewRow();

private:
    uint32_t m_itemsPerRow;
};
