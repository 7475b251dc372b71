// An empty place between buttons.
#pragma once

#include "ToolModel.h"

class CSpaceModel : public CToolModel
{
public:
    CSpaceModel(int size, CAtlString content, unsigned int id);

    static CSpaceModel* BuildModelFromNode(TiXmlElement* element);

    void GetBlockDesc(CAtlString* out) override { *out = L"Space"; }
    void AddItemsToXML(CAtlString* out) override { out->Append(ContentToXML(content)); }
    void Print() override {}

    CAtlString content;
    unsigned int ID;
};
