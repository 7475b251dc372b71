// A key of a group of which one is down at a time; its tint is always -1.
#pragma once

#include "ToolModel.h"

class CRadioKeyToolModel : public CToolModel
{
public:
    CRadioKeyToolModel(int size, CAtlString content, unsigned int id);

    static CRadioKeyToolModel* BuildModelFromNode(TiXmlElement* element);

    void GetBlockDesc(CAtlString* out) override { *out = L"RadioKeyTool"; }
    void AddItemsToXML(CAtlString* out) override { out->Append(ContentToXML(content)); }
    void Print() override {}

    CAtlString content;
    unsigned int ID;
};
