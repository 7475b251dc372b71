#include "LayoutModel.h"

#include "CaptionModel.h"
#include "LayoutReading.h"
#include "PanelLevelModel.h"
#include "PanelModel.h"
#include "ToolModel.h"

#include "XMLHelper.h"
#include "orvelfileutils.h"

#include <boost/make_shared.hpp>
#include <tinyxml.h>

const wchar_t* const CLayoutModel::XMLNS = L"http://schemas.microsoft.com/2003/xaml";

CLayoutModel::CLayoutModel() : EditBar(false), opacity(255), version(L"1.0") {}

CLayoutModel::~CLayoutModel()
{
    for (size_t i = 0; i < panels.GetCount(); ++i)
        delete panels[i];
    for (size_t i = 0; i < captions.GetCount(); ++i)
        delete captions[i];
}

CLayoutModel* CLayoutModel::BuildModelFromFile(COrvelFilePath path, bool swap)
{
    boost::shared_ptr<TiXmlDocument> document = boost::make_shared<TiXmlDocument>();
    if (FAILED(TiXmlHelper::InitializeTiXmlDocumentFromFile(document, path)))
        return nullptr;
    TiXmlElement* root = document->FirstChildElement();
    if (!root)
        return nullptr;
    return BuildModelFromNode(root, swap);
}

CLayoutModel* CLayoutModel::BuildModelFromNode(TiXmlElement* root, bool swap)
{
    if (!root)
        return nullptr;
    using namespace layoutreading;
    CLayoutModel* layout = new CLayoutModel;
    layout->name = ReadText(root, "name", CAtlString());
    layout->EditBar = ReadBool(root, "EditBar", true);
    layout->opacity = ReadInt(root, "opacity", 255);
    layout->version = ReadText(root, "version", layout->version);
    layout->BuildItemModelsFromNode(root, swap);
    return layout;
}

bool CLayoutModel::BuildItemModelsFromNode(TiXmlElement* root, bool swap)
{
    using layoutreading::IsNamed;
    for (TiXmlElement* child = root ? root->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement()) {
        if (IsNamed(child, "Caption")) {
            AddCaption(CCaptionModel::BuildModelFromNode(child, swap));
        } else if (IsNamed(child, "RowPanel") || IsNamed(child, "ColumnPanel")) {
            bool column = IsNamed(child, "ColumnPanel") != swap;
            AddPanel(CPanelModel::BuildModelFromNode(child, column ? COLUMN : ROW, swap));
        } else {
            return false;
        }
    }
    return true;
}

CAtlArray<CPanelModel*>* CLayoutModel::GetPanels()
{
    return panels.GetCount() ? &panels : nullptr;
}

CAtlArray<CCaptionModel*>* CLayoutModel::GetCaptions()
{
    return captions.GetCount() ? &captions : nullptr;
}

void CLayoutModel::AddPanel(CPanelModel* panel)
{
    panels.Add(panel);
}

void CLayoutModel::AddCaption(CCaptionModel* caption)
{
    captions.Add(caption);
}

CPanelLevelModel* CLayoutModel::GetPanelLevelModel(int panel, int level)
{
    if (panels.GetCount() == 0)
        return nullptr;
    CPanelModel* model = panels.GetAt(static_cast<size_t>(panel));
    if (!model)
        return nullptr;
    return model->levels->GetAt(static_cast<size_t>(level));
}

bool CLayoutModel::AddTool(CToolModel* tool, int panel, int level, int position)
{
    if (!tool)
        return false;
    CPanelLevelModel* target = GetPanelLevelModel(panel, level);
    size_t count = target ? target->tools.GetCount() : 0;
    if (position == -1)
        position = count ? static_cast<int>(count) - 1 : 0;
    // A place past the end would leave empty entries in the level.
    if (!target || count >= MAX_TOOLS_PER_LEVEL || position < 0 || static_cast<size_t>(position) > count) {
        delete tool;
        return false;
    }
    if (static_cast<size_t>(position) == count)
        target->tools.Add(tool);
    else
        target->tools.InsertAt(static_cast<size_t>(position), tool);
    return true;
}

void CLayoutModel::AddPropertiesToXML(CAtlString* out)
{
    const wchar_t* line = L"\n\t";
    AppendAttribute(out, L"name", name, line);
    AppendAttribute(out, L"EditBar", EditBar ? 1L : 0L, line);
    AppendAttribute(out, L"opacity", opacity, line);
    AppendAttribute(out, L"xmlns", CAtlString(XMLNS), line);
    AppendAttribute(out, L"version", version, line);
}

void CLayoutModel::GetBlockDesc(CAtlString* out)
{
    *out = L"Canvas";
}

void CLayoutModel::AddItemsToXML(CAtlString* out)
{
    if (panels.GetCount())
        out->Append(L"\n");
    for (size_t i = 0; i < captions.GetCount(); ++i)
        if (captions[i])
            captions[i]->ConvertToXML(out);
    for (size_t i = 0; i < panels.GetCount(); ++i)
        if (panels[i])
            panels[i]->ConvertToXML(out);
}

void CLayoutModel::Print()
{
    for (size_t i = 0; i < panels.GetCount(); ++i)
        if (panels[i])
            panels[i]->Print();
}
