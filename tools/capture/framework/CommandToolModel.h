// A command button, or with ToolID 199 an application button that runs
// the program at its path.
#pragma once

#include "ToolModel.h"

class CCommandToolModel : public CToolModel
{
public:
    static const int APPLICATION_TOOL_ID = 199;

    CCommandToolModel(int size, int toolId, CAtlString content);
    CCommandToolModel(int size, int toolId, CAtlString content, CAtlString path);
    CCommandToolModel(int size, int toolId, CAtlString content, CAtlString path, CAtlString iconPath);

    static CCommandToolModel* BuildModelFromNode(TiXmlElement* element);

    void SetApplicationPath(CAtlString path) { applicationPath = path; }
    void SetIconPath(CAtlString path) { iconPath = path; }

    void AddPropertiesToXML(CAtlString* out) override;
    void GetBlockDesc(CAtlString* out) override { *out = L"CommandTool"; }
    void Print() override {}

    int ToolID;
    CAtlString content;
    CAtlString applicationPath;
    CAtlString iconPath;
};
