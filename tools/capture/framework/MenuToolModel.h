// A menu button and its entries.
#pragma once

#include "ToolModel.h"

#include "AtlContainers.h"

class CMenuItemModel;

class CMenuToolModel : public CToolModel
{
public:
    // Takes the array and its entries.
    CMenuToolModel(int size, bool hasButton, CAtlArray<CMenuItemModel*>* items);
    ~CMenuToolModel() override;

    // Always a model for an element.
    static CMenuToolModel* BuildModelFromNode(TiXmlElement* element);

    void AddPropertiesToXML(CAtlString* out) override;
    void GetBlockDesc(CAtlString* out) override { *out = L"MenuTool"; }
    void AddItemsToXML(CAtlString* out) override;
    void Print() override;

    CAtlArray<CMenuItemModel*>* items;
    bool HasButton;
};
