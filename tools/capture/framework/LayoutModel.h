// The root of a toolbar layout: its captions and panels, read from the
// layout document and written back to it.
#pragma once

#include "XMLItemBase.h"

#include "AtlContainers.h"

class CCaptionModel;
class CPanelLevelModel;
class CPanelModel;
class CToolModel;
class COrvelFilePath;

class CLayoutModel : public CXMLItemBase
{
public:
    // The namespace the root element declares.
    static const wchar_t* const XMLNS;
    // The most tools AddTool lets into one level.
    static const size_t MAX_TOOLS_PER_LEVEL = 12;

    CLayoutModel();
    ~CLayoutModel() override;

    // Null when the file cannot be read or parsed or holds no element.
    static CLayoutModel* BuildModelFromFile(COrvelFilePath path, bool swap);
    static CLayoutModel* BuildModelFromNode(TiXmlElement* root, bool swap);
    // False when it stopped at a child of another kind.
    bool BuildItemModelsFromNode(TiXmlElement* root, bool swap) override;

    // Null when empty.
    CAtlArray<CPanelModel*>* GetPanels();
    CAtlArray<CCaptionModel*>* GetCaptions();
    void AddPanel(CPanelModel* panel);
    void AddCaption(CCaptionModel* caption);
    // Null without panels or for a null panel entry; an index past the end
    // raises the array's range exception.
    CPanelLevelModel* GetPanelLevelModel(int panel, int level);
    // Takes the tool; a refused tool is deleted. Position -1 stands for the
    // place of the level's last tool, or the end of an empty level.
    bool AddTool(CToolModel* tool, int panel, int level, int position);

    void AddPropertiesToXML(CAtlString* out) override;
    void GetBlockDesc(CAtlString* out) override;
    void AddItemsToXML(CAtlString* out) override;
    void Print() override;

    CAtlArray<CPanelModel*> panels;
    CAtlArray<CCaptionModel*> captions;
    CAtlString name;
    bool EditBar;
    int opacity;
    CAtlString version;
};
