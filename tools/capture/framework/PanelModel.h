// One panel of the tool window: a row or a column of levels of tools.
#pragma once

#include "XMLItemBase.h"

#include "AtlContainers.h"

class CPanelLevelModel;

enum DIRECTION { ROW = 0, COLUMN = 1 };

class CPanelModel : public CXMLItemBase
{
public:
    CPanelModel(DIRECTION direction, int x, int y, CAtlStringA name);
    ~CPanelModel() override;

    static CPanelModel* BuildModelFromNode(TiXmlElement* element, DIRECTION direction, bool swap);
    // Every child element becomes a level; always true.
    bool BuildItemModelsFromNode(TiXmlElement* element, bool swap) override;
    void AddPanelLevel(CPanelLevelModel* level);

    void AddPropertiesToXML(CAtlString* out) override;
    void GetBlockDesc(CAtlString* out) override;
    void AddItemsToXML(CAtlString* out) override;
    void Print() override;

    CAtlArray<CPanelLevelModel*>* levels;
    DIRECTION direction;
    int x, y;
    CAtlString name;
};
