#include "OvlToolPalettePanelModel.h"

#include "XMLHelper.h"

#include <tinyxml.h>

const CAtlStringA OvlToolPalettePanelModel::ELEMENT_NAME("ToolPalettePanel");
const char* const OvlToolPalettePanelModel::ITEMS_PER_ROW_ATTR_NAME = "iItemsPerRow";
const uint32_t OvlToolPalettePanelModel::ITEMS_PER_ROW_DEFAULT_VALUE = 6;
const float OvlToolPalettePanelModel::SPACING_DEFAULT_VALUE = 10.0f;

OvlToolPalettePanelModel::OvlToolPalettePanelModel() : m_itemsPerRow(ITEMS_PER_ROW_DEFAULT_VALUE)
{
    SetDirection(OVL_DIRECTION_RIGHT);
    SetSpacing(SPACING_DEFAULT_VALUE);
}

OvlToolPalettePanelModel::~OvlToolPalettePanelModel() = default;

void OvlToolPalettePanelModel::SaveAttributesToXmlElement(
    const boost::shared_ptr<TiXmlElement>& element) const
{
    OvlFlowPanelModel::SaveAttributesToXmlElement(element);
    TiXmlHelper::SaveAttributeToXmlElementIfNotDefault(element, ITEMS_PER_ROW_ATTR_NAME,
                                                       unsigned(GetItemsPerRow()),
                                                       unsigned(ITEMS_PER_ROW_DEFAULT_VALUE));
}

void OvlToolPalettePanelModel::LoadAttributesFromXmlElement(const TiXmlElement* element, bool& ok)
{
    OvlFlowPanelModel::LoadAttributesFromXmlElement(element, ok);
    SetItemsPerRow(uint32_t(TiXmlHelper::LoadIntAttributeFromXmlElementWithDefault(
        element, ITEMS_PER_ROW_ATTR_NAME, int(ITEMS_PER_ROW_DEFAULT_VALUE))));
}

void OvlToolPalettePanelModel::SaveChildrenToXmlElement(
    const boost::shared_ptr<TiXmlElement>& element) const
{
    for (const boost::shared_ptr<OvlWidgetModel>& child : *Widgets()) {
        boost::shared_ptr<OvlFlowPanelModel> row =
            boost::dynamic_pointer_cast<OvlFlowPanelModel>(child);
        if (row)
            row->SaveChildrenToXmlElement(element);
    }
}

void OvlToolPalettePanelModel::LoadChildrenFromXmlElement(const TiXmlElement* element, bool&)
{
    SetWidgets(boost::shared_ptr<OvlWidgetList>(new OvlWidgetList()));
    if (!element)
        return;
    // Whatever is not a widget (triggers, unknown names) is dropped.
    for (const TiXmlElement* child = element->FirstChildElement(); child;
         child = child->NextSiblingElement())
        AddTool(boost::dynamic_pointer_cast<OvlWidgetModel>(CreateOvlObject(child)));
}

CAtlStringA OvlToolPalettePanelModel::GetXmlElementName() const
{
    return ELEMENT_NAME;
}

float OvlToolPalettePanelModel::GetDefaultSpacing() const
{
    return SPACING_DEFAULT_VALUE;
}

void OvlToolPalettePanelModel::AddTool(const boost::shared_ptr<OvlWidgetModel>& tool)
{
    if (Widgets()->empty())
        AddNewRow();
    boost::shared_ptr<OvlWidgetModel> last = Widgets()->back();
    if (!last)
        last = AddNewRow();
    boost::shared_ptr<OvlFlowPanelModel> row = boost::dynamic_pointer_cast<OvlFlowPanelModel>(last);
    if (!row)
        return;
    if (row->Widgets()->size() >= GetItemsPerRow())
        row = AddNewRow();
    row->AddWidget(tool);
}

void OvlToolPalettePanelModel::SetItemsPerRow(uint32_t itemsPerRow)
{
    m_itemsPerRow = itemsPerRow;
}

uint32_t OvlToolPalettePanelModel::GetItemsPerRow() const
{
    return m_itemsPerRow;
}

boost::shared_ptr<OvlFlowPanelModel> OvlToolPalettePanelModel::AddNewRow()
{
    boost::shared_ptr<OvlFlowPanelModel> row(new OvlFlowPanelModel());
    row->SetDirection(OVL_DIRECTION_DOWN);
    row->SetSpacing(GetSpacing());
    row->SetAlign(OVL_ALIGN_CENTER);
    // Straight into the list: rows are not subject to the duplicate rule.
    Widgets()->push_back(row);
    return row;
}
