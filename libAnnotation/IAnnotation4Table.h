// The interface that table objects answer (UUID_IAnnotation4Table).
#pragma once

#include "AtlContainers.h"
#include "ComPtr.h"
#include "SDTypes.h"
#include "WinTypes.h"

class IAnnotation4Base;
class IAnnotation4List;

// How a cell shows: 2 is shaded (its content hidden until revealed).
enum tagTABLE_SHOW_STATE : int32_t { TABLE_SHOW_NONE = 0, TABLE_SHOW_SHOWN = 1, TABLE_SHOW_SHADED = 2, TABLE_SHOW_MIXED = 3 };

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

    // --- Cells by point and in-place text editing ----------------------------
    // The cell at the point; -1 when none.
    virtual HRESULT GetCellFromPoint(PointF /*point*/, int* cell)
    {
        if (cell)
            *cell = -1;
        return S_OK;
    }
    // False when no cell lies at the point; otherwise that cell's state.
    virtual bool QueryShowStateAtPoint(PointF /*point*/, tagTABLE_SHOW_STATE& /*state*/) const { return false; }
    // Reveals the shaded cell at the point.
    virtual void SetShowAtPoint(PointF /*point*/) {}
    // The selected cell's content (empty when the cell is empty), its
    // rectangle in page units and its index (-1 when no cell is selected).
    virtual CComPtr<IAnnotation4Base> StartEditingText(RectF* /*cellRect*/, int* cell)
    {
        if (cell)
            *cell = -1;
        return CComPtr<IAnnotation4Base>();
    }
    // Whether the cell holds text, and text that belongs to a shape.
    virtual bool IsTextContent(int /*cell*/) const { return false; }
    virtual bool IsTextInShapeContent(int /*cell*/) const { return false; }
};
