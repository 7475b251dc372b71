// A selection set of one page: the objects chosen for the next command.
#pragma once

#include <boost/shared_ptr.hpp>

#include "DocumentTypes.h"
#include "AtlContainers.h"
#include "ComPtr.h"
#include "IAnnotation4Base.h"
#include "IAnnotation4Table.h"

class CAnnProp;
class ITableRecognizer;

class INotePageSelection
{
public:
    virtual ~INotePageSelection() {}

    virtual bool IsSelected(ANNOTATION_ID id) = 0;
    // Takes the object out of the set that holds it (-1 accepts any set).
    virtual HRESULT RemoveSelection(ANNOTATION_ID id, SELECTION_ID selection) = 0;
    // Selects the object by its id (property 7); -1 is the set's own.
    virtual HRESULT AddSelection(IAnnotation4Base* object, SELECTION_ID selection) = 0;
    // Deletes the selected objects from the page, as one undo step;
    // negative when nothing was deleted.
    virtual HRESULT DoDelete() { return E_NOTIMPL; }
    // Tells the listeners again what the set holds.
    virtual void SendSelectionNotification() {}
    // Every unlocked top-level object of the page; true when the selection
    // changed.
    virtual bool SelectAll() { return false; }
    // Nothing selected: commands then address the page background.
    virtual void SelectBackground() {}

    // Used by the undo history. The neutral answers stand until the page
    // selection implements them.
    // Appends the selected objects' ids.
    virtual void GetSelection(CAtlArray<ANNOTATION_ID>& /*ids*/) {}
    // The table whose cells are selected (null for none) and those cells.
    virtual void GetTableSelection(CComPtr<IAnnotation4Table>& /*table*/, CAtlArray<int>& /*cells*/) {}
    virtual void SetTableSelection(const CComPtr<IAnnotation4Table>& /*table*/, const CAtlArray<int>& /*cells*/) {}
    // The same, copying the cells only when asked.
    virtual CComPtr<IAnnotation4Table> GetTableSelection(CAtlArray<int>* cells)
    {
        CComPtr<IAnnotation4Table> table;
        CAtlArray<int> selected;
        GetTableSelection(table, selected);
        if (cells != nullptr)
            cells->Copy(selected);
        return table;
    }
    // One cell; a negative cell selects the table without cells.
    virtual void SetTableSelection(IAnnotation4Table* /*table*/, int /*cell*/) {}
    // Takes the selected cells again from the table.
    virtual void ResetTableSection() {}
    // The commands on the selected cells; each does nothing without them.
    virtual void MergeTableCells() {}
    virtual void SplitTableCell(int /*rows*/, int /*columns*/) {}
    virtual void InsertTableRow() {}
    virtual void InsertTableColumn() {}
    virtual void DeleteTableRow() {}
    virtual void DeleteTableColumn() {}
    virtual void RemoveTableCells() {}
    virtual void MakeAllCellsSameSize() {}
    virtual void MakeAllCellsSameHeight() {}
    virtual void MakeAllCellsSameWidth() {}
    virtual void SetTableCellColor(unsigned long /*colour*/) {}
    virtual void SetTableSelCellsShow(bool /*show*/) {}
    virtual void IssueFlashCommand(eFlashCmd /*command*/) {}
    // Opens a new selection set and gives its id; closes it again.
    virtual SELECTION_ID MarqueeSelectBegin() { return -1; }
    virtual void MarqueeSelectEnd(SELECTION_ID) {}
    // Empties the set; answers whether it held anything.
    virtual bool UnselectAll(bool /*unused*/ = true) { return false; }
    virtual void AddSelection(const CAtlArray<ANNOTATION_ID>& /*ids*/, SELECTION_ID, bool /*flag*/) {}

    // --- What the command states ask of the selection ----------------------
    // Neutral answers (nothing selected, nothing allowed) stand until the
    // page selection implements a query.
    virtual unsigned GetCount() { return 0; }
    // The selected object at the index, in selection order; -1 when none.
    virtual ANNOTATION_ID GetIDAt(unsigned /*index*/) { return -1; }
    // Selection notifications are held back while a page is changed quietly.
    virtual void SetSelectionNotificationsEnabled(bool /*enabled*/) {}
    virtual bool ShouldSendSelectionNotifications() const { return true; }
    virtual bool IsTableSelection() const { return false; }
    // A selected object's lock flags share a bit with the mask (or equal it
    // when exact).
    virtual bool IsLockedSelection(int /*mask*/, bool /*exact*/) { return false; }
    virtual bool IsClonerSelection() { return false; }
    virtual void GetSelectedAnnotationTypes(CAtlArray<ANNOTATION_TYPE>& /*types*/) {}
    // E_NOTIMPL when the property is not supported.
    virtual HRESULT GetSelectedItemsProperty(CAnnProp* /*property*/) { return E_NOTIMPL; }
    virtual bool CanDeleteQuestionParts() { return true; }
    virtual bool CanDuplicateQuestionParts() { return true; }
    virtual bool HasFlashOrVideoAnnotations() { return false; }
    virtual bool HasLearningObjectAnns() { return false; }
    virtual bool HasDownloadAnns() { return false; }
    virtual bool HasMathToolAnnotation() { return false; }
    virtual bool Has3DAnnotation() { return false; }
    virtual bool IsOnlyNoPropertyAnns() { return false; }
    virtual bool IsPolygonShapeSelected(int /*index*/) { return false; }
    virtual bool CanGroup() { return false; }
    virtual bool CanUngroup() { return false; }
    virtual bool CanMoveToFront() { return false; }
    virtual bool CanMoveToBack() { return false; }
    virtual bool CanMoveForward() { return false; }
    virtual bool CanMoveBackward() { return false; }
    virtual bool CanRecognize() { return false; }
    virtual bool CanRecognizeTable() { return false; }
    virtual bool CanRecognizeContent2GraphTable() { return false; }
    virtual bool CanRecognizeMathInk() { return false; }
    virtual bool CanGenerateTable() { return false; }
    virtual bool CanGenerateGraph() { return false; }
    virtual bool CanConnect() { return false; }
    virtual bool CanDisconnect() { return false; }
    virtual bool CanDoMathAction(int /*action*/) { return false; }
    virtual bool CanDoDeveloperAction(const CAtlString& /*name*/) { return false; }

    // --- Recognition and generation commands ----------------------------------
    // The axis DoReflectShape would mirror about.
    enum Axis : int32_t { HorizontalAxis = 0, VerticalAxis = 1 };
    // Puts a table recognized from the selected drawing on the page with the
    // objects written in its cells; true when it was placed.
    virtual bool DoPlaceRecognizedTable(CComPtr<IAnnotation4Base>& /*table*/,
                                        boost::shared_ptr<ITableRecognizer>& /*recognizer*/)
    {
        return false;
    }
    virtual HRESULT DoGraphTableContentRecognition() { return E_FAIL; }
    virtual void DoGenerateTable() {}
    virtual void DoGenerateGraph() {}
    virtual HRESULT RecognizeMathInk(bool /*flag*/) { return S_OK; }
    virtual void PerformMathAction(int /*action*/) {}
    virtual void DoReflectShape(Axis /*axis*/) {}

    // Used by the whiteboard page: the selected object by index and the zoom kept
    // with the selection.
    // Empty when out of range.
    virtual CComPtr<IAnnotation4Base> GetAt(unsigned /*index*/) { return CComPtr<IAnnotation4Base>(); }
    virtual void SetCurrentZoom(float /*zoom*/) {}
    virtual float GetCurrentZoom() { return 1.0f; }
    // The ids of the selected objects that hold text; empty until the page
    // selection answers.
    virtual void GetSelectedTextAnnotations(CAtlArray<ANNOTATION_ID>& ids) { ids.RemoveAll(); }
};
