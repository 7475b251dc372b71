// A button that shows an on-screen pointer of one of the table's colours.
#pragma once

#include "ToolModel.h"

class CPointerToolModel : public CToolModel
{
public:
    CPointerToolModel(int size, int toolId, long pointerNum, CAtlString content);

    static CPointerToolModel* BuildModelFromNode(TiXmlElement* element);

    void AddPropertiesToXML(CAtlString* out) override;
    void GetBlockDesc(CAtlString* out) override { *out = L"PointerTool"; }
    void Print() override {}

    int ToolID;
    long PointerNum;
    CAtlString content;
};
