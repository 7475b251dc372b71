// The interface that table objects answer (UUID_IAnnotation4Table).
#pragma once

#include "AtlContainers.h"
#include "ComPtr.h"
#include "WinTypes.h"

class IAnnotation4Base;
class IAnnotation4List;

class IAnnotation4Table : public IUnknown
{
public:
    // Fills the list with the objects held in the table's cells.
    virtual HRESULT QuerySubAnnotations(IAnnotation4List** list) = 0;

    // The table's own record of selected cells.
    virtual void SelectCells(const CAtlArray<int>& /*cells*/) {}
    virtual void UnselectAll() {}
    virtual void GetAllSelectCellsIndex(CAtlArray<int>& /*cells*/) {}
    virtual int GetSelCount() { return 0; }
    // Puts the second object (may be empty) into the cell holding the first;
    // the cell's index, -1 when no cell holds the first.
    virtual int ReplaceAnnotation(CComPtr<IAnnotation4Base> /*oldObject*/, CComPtr<IAnnotation4Base> /*newObject*/)
    {
        return -1;
    }
    // Passes on to the cells' contents, which release their player controls.
    virtual void UnhookControls() {}
};
