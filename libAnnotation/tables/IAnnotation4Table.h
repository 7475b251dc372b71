// The interface that table objects answer (UUID_IAnnotation4Table).
#pragma once

#include <cstdint>

#include "AnnotationTypes.h"
#include "AtlContainers.h"
#include "AtlString.h"
#include "ComPtr.h"
#include "SDTypes.h"
#include "WinTypes.h"

class CAnnProp;
class CAnnotationArray;
class IAnnotation4Base;
class IAppWindowInformation;
class IAnnotation4List;

// One cell a drop changed: the undo of the drop puts the previous content
// back. text: a text object was dropped and the cell's text re-flowed, so
// the table's layout changed.
struct CTableDropUndo {
    int32_t cell;
    ANNOTATION_ID previous;
    ANNOTATION_ID dropped;
    bool text;
};

// Whether cells are shown or covered by a shade.
enum tagTABLE_SHOW_STATE : int32_t {
    TABLE_SHOW_NONE = 0,   // no cell selected
    TABLE_SHOW_ALL = 1,    // every (selected) cell shown
    TABLE_SHOW_HIDDEN = 2, // every (selected) cell hidden, or no cells
    TABLE_SHOW_MIXED = 3
};

// Playback commands for the Flash content of cells.
enum eFlashCmd : int32_t {
    FLASHCMD_PLAY = 2,
    FLASHCMD_REWIND = 3,
    FLASHCMD_STEPFORWARD = 4,
    FLASHCMD_STEPBACK = 5,
    FLASHCMD_LOOP = 6
};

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

    // Layout changes on the cells named; the page does not look at the results.
    virtual HRESULT MergeCells(const CAtlArray<int>& /*cells*/) { return E_NOTIMPL; }
    virtual HRESULT SplitCell(int /*cell*/, int /*first*/, int /*second*/) { return E_NOTIMPL; }
    virtual HRESULT InsertRow(const CAtlArray<int>& /*cells*/) { return E_NOTIMPL; }
    virtual HRESULT InsertColumn(const CAtlArray<int>& /*cells*/) { return E_NOTIMPL; }
    virtual HRESULT DeleteRow(const CAtlArray<int>& /*cells*/) { return E_NOTIMPL; }
    virtual HRESULT DeleteColumn(const CAtlArray<int>& /*cells*/) { return E_NOTIMPL; }
    virtual HRESULT RemoveCells(const CAtlArray<int>& /*cells*/) { return E_NOTIMPL; }
    virtual HRESULT MakeAllCellsSameSize() { return E_NOTIMPL; }
    virtual HRESULT MakeAllCellsSameHeight() { return E_NOTIMPL; }
    virtual HRESULT MakeAllCellsSameWidth() { return E_NOTIMPL; }
    virtual bool IsAllCellsSameHeight() const { return true; }
    // The listed cells fill a rectangle of the grid; they tile one whole row
    // (column) from border to border.
    virtual bool IsRectangular(const CAtlArray<int>& /*cells*/) { return false; }
    virtual bool IsRow(const CAtlArray<int>& /*cells*/) { return false; }
    virtual bool IsColumn(const CAtlArray<int>& /*cells*/) { return false; }
    virtual bool IsAllCellsSameWidth() const { return true; }
    // Page points: the separator under the first moves to the second.
    virtual void MoveSeperator(PointF /*from*/, PointF /*to*/) {}
    virtual int GetCellCount() const { return 0; }
    // Distinct row (column) lines of the grid less one; -1 without any.
    virtual int GetRawRows() const { return -1; }
    virtual int GetRawColumns() const { return -1; }
    // One slot of the grid of distinct lines; a failure outside it.
    virtual HRESULT GetGridBoundingBox(int /*row*/, int /*column*/, float& x, float& y, float& width, float& height) const
    {
        x = y = width = height = 0.0f;
        return E_NOTIMPL;
    }
    // The type code of the cell's content; -1 for an empty cell or none.
    virtual int GetCellContentType(int /*cell*/) const { return -1; }
    // Cells are numbered row by row. The cell's content, without a reference
    // added (the caller takes one to keep it); false, and nothing written,
    // for an empty cell or an index outside the table.
    virtual bool GetCellContent(int /*index*/, IAnnotation4Base** /*content*/) const { return false; }
    // The cell's box in page units.
    virtual HRESULT GetCellBoundingBox(int /*index*/, float& x, float& y, float& width, float& height) const
    {
        x = y = width = height = 0.0f;
        return E_NOTIMPL;
    }

    // A copy of the whole layout (cells, separators, fills), holding one
    // reference for the caller; null when the table cannot make one.
    virtual IUnknown* GetTableSnapshot() { return nullptr; }
    virtual void RestoreTableSnapshot(IUnknown* /*snapshot*/) {}

    // Puts the object (null: nothing) into the cell; the id the cell held, -1.
    virtual ANNOTATION_ID SetCellContent(int /*cell*/, IAnnotation4Base* /*object*/) { return -1; }
    // Fills the cell with the solid colour (0x00BBGGRR); the colour it had,
    // the colour given when the index names no cell.
    virtual ULONG SetCellFillColor(int /*cell*/, ULONG colour) { return colour; }
    // Puts the objects into the cell under the point, appending its index
    // to cells and one record per changed cell; tables are not taken.
    virtual void DropAnnotations(PointF /*point*/, CAnnotationArray& /*objects*/, CAtlArray<CTableDropUndo>& /*records*/,
                                 CAtlArray<int>* /*cells*/)
    {
    }
    // The objects held by the selected cells.
    virtual void GetSelectedAnnotationIDs(CAtlArray<ANNOTATION_ID>& /*ids*/) {}
    // One property over the selected cells' objects (see the selection's reader).
    virtual HRESULT GetSelectedItemsProperty(CAnnProp* /*value*/) { return E_NOTIMPL; }

    // Shading: false covers every cell (or every selected cell) with a shade.
    virtual void SetShow(bool /*show*/) {}
    virtual void SetSelCellsShow(bool /*show*/) {}
    virtual void QueryShowState(tagTABLE_SHOW_STATE& state) const { state = TABLE_SHOW_HIDDEN; }
    virtual bool QuerySelCellsShowState(tagTABLE_SHOW_STATE& state) const
    {
        state = TABLE_SHOW_NONE;
        return true;
    }
    // The state of the Flash content of the shown selected cells.
    virtual bool QuerySelectedCellsFlashContentState(bool& /*playing*/, bool& /*paused*/, bool& /*looping*/) const
    {
        return false;
    }
    virtual void IssueFlashCommand(eFlashCmd /*command*/) {}
    // Attaches the players in the cells to the window the page is shown in.
    virtual void HookUpControls(IAppWindowInformation* /*window*/) {}

    // --- Cell selection, separators and links, as the table layer uses them ---
    // A new table made of the selected cells, holding one reference for the
    // caller; null (and a failure) when no cell is selected.
    virtual HRESULT CloneSelectedAsTable(IAnnotation4Base** clone)
    {
        if (clone)
            *clone = nullptr;
        return E_NOTIMPL;
    }
    // The table's cells form one rectangular block.
    virtual bool IsCellUnited() { return true; }
    virtual bool IsAllCellSelected() { return false; }
    // The point lies on a selected cell.
    virtual bool IsPointOnSelection(PointF /*point*/) { return false; }
    // The cells of the block spanned by the two page points; a failure when
    // the table cannot tell.
    virtual HRESULT GetCells(PointF /*from*/, PointF /*to*/, CAtlArray<int>& /*cells*/) { return E_NOTIMPL; }
    // The separator segment under the point and the segment along which it
    // may be moved.
    virtual HRESULT GetSeperatorLimits(PointF /*point*/, PointF& /*start*/, PointF& /*end*/, PointF& /*limitStart*/,
                                       PointF& /*limitEnd*/)
    {
        return E_NOTIMPL;
    }
    // The cell's hyperlink and sound file (either may be empty) and the id
    // of the object that carries them.
    virtual HRESULT QueryCellLink(int /*cell*/, CAtlString& /*link*/, CAtlString& /*file*/, ANNOTATION_ID& id) const
    {
        id = -1;
        return E_NOTIMPL;
    }
    // Moves the selected cell; false when there is nowhere to go.
    virtual bool MoveNext() { return false; }
    virtual bool MovePrev() { return false; }
    virtual bool MoveUp() { return false; }
    virtual bool MoveDown() { return false; }
    // What the layout commands would allow on the cells.
    virtual bool CanMergeCells(const CAtlArray<int>& /*cells*/) const { return false; }
    virtual bool CanSplitCells(const CAtlArray<int>& /*cells*/) const { return false; }
    virtual bool CanInsertRow(const CAtlArray<int>& /*cells*/) const { return false; }
    virtual bool CanInsertColumn(const CAtlArray<int>& /*cells*/) const { return false; }
    virtual bool CanDeleteRow(const CAtlArray<int>& /*cells*/) const { return false; }
    virtual bool CanDeleteColumn(const CAtlArray<int>& /*cells*/) const { return false; }
    virtual bool CanRemoveCells(const CAtlArray<int>& /*cells*/) const { return false; }
    // Marks the cell under the point as the drop target; true when the mark
    // moved, so the table needs repainting.
    virtual bool ShowDropFeedback(PointF /*point*/) { return false; }
    virtual void HideDropFeedback() {}

    // --- A table just recognized from a drawing --------------------------------
    // Fits the table to its content.
    virtual void SelfAdjust() {}
    // The cell that holds the page point; -1 when none does.
    virtual int FindCell(PointF /*point*/) const { return -1; }
    // Puts the objects into the cell, as DropAnnotations does for a point.
    virtual void DropAnnotationsAt(int /*cell*/, CAnnotationArray& /*objects*/, CAtlArray<CTableDropUndo>& /*records*/,
                                   CAtlArray<int>* /*cells*/)
    {
    }
};
