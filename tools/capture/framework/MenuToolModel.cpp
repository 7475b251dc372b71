/*
 * Reads a menu tool from its layout element, holds its entries and writes them back as XML. The
 * building step fills a new array and hands it to the model, whose destructor frees the entries
 * and then the array.
 */
#include "MenuToolModel.h"

#include "LayoutReading.h"
#include "MenuItemModel.h"

#include <tinyxml.h>

// A null array is replaced by an empty one, so the other methods use items without testing it.
CMenuToolModel::CMenuToolModel(int size, bool hasButton, CAtlArray<CMenuItemModel*>* entries)
    : CToolModel(TOOL_MENU, size, 0), items(entries ? entries : new CAtlArray<CMenuItemModel*>),
      HasButton(hasButton)
{
}

CMenuToolModel::~CMenuToolModel()
{
    for (size_t i = 0; i < items->GetCount(); ++i)
        delete (*items)[i];
    delete items;
}

CMenuToolModel* CMenuToolModel::BuildModelFromNode(TiXmlElement* element)
{
    if (!element)
        return nullptr;
    using namespace layoutreading;
    CAtlArray<CMenuItemModel*>* items = new CAtlArray<CMenuItemModel*>;
    // A child that yields no entry is skipped and the reading goes on with the next one.
    for (TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        if (CMenuItemModel* item = CMenuItemModel::BuildModelFromNode(child))
            items->Add(item);
    return new CMenuToolModel(ReadInt(element, "Size", 0), ReadBool(element, "HasButton", true), items);
}

void CMenuToolModel::AddPropertiesToXML(CAtlString* out)
{
    CToolModel::AddPropertiesToXML(out);
    AppendAttribute(out, L"HasButton", HasButton ? 1L : 0L);
}

void CMenuToolModel::AddItemsToXML(CAtlString* out)
{
    // The line break is written even when the menu has no entries.
    out->Append(L"\n");
    for (size_t i = 0; i < items->GetCount(); ++i)
        if ((*items)[i])
            (*items)[i]->ConvertToXML(out);
}

void CMenuToolModel::Print()
{
    for (size_t i = 0; i < items->GetCount(); ++i)
        if ((*items)[i])
            (*items)[i]->Print();
}
