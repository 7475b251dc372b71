// Test tables: a page object that answers the table interface, and one whose
// cells hold given objects, filling and lending them as a real table does.
#pragma once

#include <vector>

#include "DocumentTestSupport.h"
#include "IAnnotation4List.h"
#include "IAnnotation4Table.h"

class CTestTableObject : public CPageObject, public IAnnotation4Table
{
public:
    CTestTableObject() : CPageObject(ANNOTATION_TABLE) {}

    HRESULT QueryInterface(const _GUID& riid, void** ppvObject) override
    {
        if (riid == UUID_IAnnotation4Table) {
            *ppvObject = static_cast<IAnnotation4Table*>(this);
            AddRef();
            return S_OK;
        }
        return CPageObject::QueryInterface(riid, ppvObject);
    }
    ULONG AddRef() override { return CPageObject::AddRef(); }
    ULONG Release() override { return CPageObject::Release(); }
};

// Its cells hold the objects given, then one empty cell. It fills only a
// list it is handed, and lends its cells' objects without a reference.
class CCellsTable : public CTestTableObject
{
public:
    explicit CCellsTable(std::vector<CComPtr<CPageObject>> cells) : cells(cells) {}

    HRESULT QuerySubAnnotations(IAnnotation4List** list) override
    {
        if (list == nullptr || *list == nullptr)
            return S_OK;
        for (const CComPtr<CPageObject>& cell : cells)
            (*list)->InsertAnnotation(cell.p, -1);
        return S_OK;
    }
    int GetCellCount() const override { return int(cells.size()) + 1; }
    bool GetCellContent(int index, IAnnotation4Base** content) const override
    {
        if (content == nullptr || index < 0 || index >= int(cells.size()))
            return false;
        *content = cells[size_t(index)].p;
        return true;
    }

    std::vector<CComPtr<CPageObject>> cells;
};
