// One row or column of tools inside a panel, with its button size.
#pragma once

#include "XMLItemBase.h"

#include "AtlContainers.h"

class CToolModel;

class CPanelLevelModel : public CXMLItemBase
{
public:
    explicit CPanelLevelModel(int size);
    ~CPanelLevelModel() override;

    static CPanelLevelModel* BuildModelFromNode(TiXmlElement* element);
    // False when it stopped at an element that made no tool.
    bool BuildItemModelsFromNode(TiXmlElement* element, bool swap = false) override;
    void AddTool(CToolModel* tool);

    void AddPropertiesToXML(CAtlString* out) override;
    void GetBlockDesc(CAtlString* out) override;
    void AddItemsToXML(CAtlString* out) override;
    void Print() override;

    // The model of one tool element, or null for a name no tool kind has.
    static CToolModel* BuildToolFromNode(TiXmlElement* element);

    CAtlArray<CToolModel*> tools;
    int Size;
};
