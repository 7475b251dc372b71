/*
 * Turns one level element of a layout into a list of tool models and writes that list back as XML.
 * Each child element goes through BuildToolFromNode, which picks the model class by the element's
 * name, and the result joins the list in document order. The level owns its tools from AddTool on
 * and deletes them with itself.
 */
#include "PanelLevelModel.h"

#include "CommandToolModel.h"
#include "DrawToolModel.h"
#include "KeyToolModel.h"
#include "LayoutReading.h"
#include "MenuToolModel.h"
#include "PointerToolModel.h"
#include "RadioKeyToolModel.h"
#include "SpaceModel.h"
#include "StateToolModel.h"

#include <tinyxml.h>

CPanelLevelModel::CPanelLevelModel(int size) : Size(size) {}

CPanelLevelModel::~CPanelLevelModel()
{
    for (size_t i = 0; i < tools.GetCount(); ++i)
        delete tools[i];
}

CPanelLevelModel* CPanelLevelModel::BuildModelFromNode(TiXmlElement* element)
{
    if (!element)
        return nullptr;
    CPanelLevelModel* level = new CPanelLevelModel(layoutreading::ReadInt(element, "Size", 0));
    // The result is ignored on purpose of keeping a level that was read in part: it holds the
    // tools found before the reading stopped.
    level->BuildItemModelsFromNode(element);
    return level;
}

// A new kind of tool needs a branch here; without one its element counts as unknown and ends the
// reading of the level.
CToolModel* CPanelLevelModel::BuildToolFromNode(TiXmlElement* element)
{
    using layoutreading::IsNamed;
    if (IsNamed(element, "KeyTool"))
        return CKeyToolModel::BuildModelFromNode(element);
    if (IsNamed(element, "RadioKeyTool"))
        return CRadioKeyToolModel::BuildModelFromNode(element);
    if (IsNamed(element, "PointerTool"))
        return CPointerToolModel::BuildModelFromNode(element);
    if (IsNamed(element, "CommandTool"))
        return CCommandToolModel::BuildModelFromNode(element);
    if (IsNamed(element, "StateTool"))
        return CStateToolModel::BuildModelFromNode(element);
    if (IsNamed(element, "DrawTool"))
        return CDrawToolModel::BuildModelFromNode(element);
    if (IsNamed(element, "Space"))
        return CSpaceModel::BuildModelFromNode(element);
    if (IsNamed(element, "MenuTool"))
        return CMenuToolModel::BuildModelFromNode(element);
    // "Calligrapher" and any unknown name have no tool kind.
    return nullptr;
}

bool CPanelLevelModel::BuildItemModelsFromNode(TiXmlElement* element, bool)
{
    if (!element)
        return false;
    for (TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        CToolModel* tool = BuildToolFromNode(child);
        // A null tool stops the loop instead of being skipped. With the children KeyTool,
        // Calligrapher, MenuTool the level ends up with the KeyTool at most. A known name whose
        // builder returns null stops it as well.
        if (!tool)
            return false;
        AddTool(tool);
    }
    return true;
}

void CPanelLevelModel::AddTool(CToolModel* tool)
{
    tools.Add(tool);
}

void CPanelLevelModel::AddPropertiesToXML(CAtlString* out)
{
    AppendAttribute(out, L"Size", Size);
}

void CPanelLevelModel::GetBlockDesc(CAtlString* out)
{
    *out = L"FlowPanel";
}

void CPanelLevelModel::AddItemsToXML(CAtlString* out)
{
    // An empty level adds nothing, not even the line break.
    if (tools.GetCount() == 0)
        return;
    out->Append(L"\n");
    for (size_t i = 0; i < tools.GetCount(); ++i)
        if (tools[i])
            tools[i]->ConvertToXML(out);
}

void CPanelLevelModel::Print()
{
    for (size_t i = 0; i < tools.GetCount(); ++i)
        if (tools[i])
            tools[i]->Print();
}
