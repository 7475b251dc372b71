/*
 * Reads a panel and its levels from a layout element and writes them back as XML. The caller
 * supplies the direction, which is kept in the model and decides the element name on output. The
 * panel owns its levels and the array that holds them.
 */
#include "PanelModel.h"

#include "LayoutReading.h"
#include "PanelLevelModel.h"
#include "utf8utils.h"

#include <tinyxml.h>

// The array is made here and kept until the destructor, so the methods use levels without a null
// test.
CPanelModel::CPanelModel(DIRECTION panelDirection, int panelX, int panelY, CAtlStringA panelName)
    : levels(new CAtlArray<CPanelLevelModel*>), direction(panelDirection), x(panelX), y(panelY),
      name(MakeWideStringFromUTF8String(panelName))
{
}

CPanelModel::~CPanelModel()
{
    for (size_t i = 0; i < levels->GetCount(); ++i)
        delete (*levels)[i];
    delete levels;
}

CPanelModel* CPanelModel::BuildModelFromNode(TiXmlElement* element, DIRECTION direction, bool swap)
{
    if (!element)
        return nullptr;
    using namespace layoutreading;
    int x = ReadInt(element, "x", 0);
    int y = ReadInt(element, "y", 0);
    // With swap set, an element with x = 10 and y = 40 gives a panel at x = 40, y = 10. The
    // swapped values are the ones written out later.
    if (swap)
        std::swap(x, y);
    CPanelModel* panel =
        new CPanelModel(direction, x, y, MakeUTF8StringFromUnicodeString(ReadText(element, "name", CAtlString())));
    panel->BuildItemModelsFromNode(element, swap);
    return panel;
}

bool CPanelModel::BuildItemModelsFromNode(TiXmlElement* element, bool)
{
    // A null element gives an empty loop. The child's name is not looked at, so any element
    // becomes a level.
    for (TiXmlElement* child = element ? element->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement())
        AddPanelLevel(CPanelLevelModel::BuildModelFromNode(child));
    return true;
}

void CPanelModel::AddPanelLevel(CPanelLevelModel* level)
{
    levels->Add(level);
}

void CPanelModel::AddPropertiesToXML(CAtlString* out)
{
    AppendAttribute(out, L"x", x);
    AppendAttribute(out, L"y", y);
    AppendAttribute(out, L"name", name);
}

void CPanelModel::GetBlockDesc(CAtlString* out)
{
    *out = direction == COLUMN ? L"ColumnPanel" : L"RowPanel";
}

void CPanelModel::AddItemsToXML(CAtlString* out)
{
    // A panel without levels writes no line break either.
    if (levels->GetCount() == 0)
        return;
    out->Append(L"\n");
    for (size_t i = 0; i < levels->GetCount(); ++i)
        if ((*levels)[i])
            (*levels)[i]->ConvertToXML(out);
}

void CPanelModel::Print()
{
    if (direction != ROW && direction != COLUMN)
        return;
    for (size_t i = 0; i < levels->GetCount(); ++i)
        if ((*levels)[i])
            (*levels)[i]->Print();
}
