// A button that switches the board's mouse state (tools 107 to 109).
#pragma once

#include "ToolModel.h"

class CStateToolModel : public CToolModel
{
public:
    CStateToolModel(int size, int toolId, CAtlString content);

    static CStateToolModel* BuildModelFromNode(TiXmlElement* element);

    void AddPropertiesToXML(CAtlString* out) override;
    void GetBlockDesc(CAtlString* out) override { *out = L"StateTool"; }
    void Print() override {}

    int ToolID;
    CAtlString content;
};
