// A selection set of one page: the objects chosen for the next command.
#pragma once

#include "DocumentTypes.h"
#include "AtlContainers.h"
#include "ComPtr.h"
#include "IAnnotation4Base.h"
#include "IAnnotation4Table.h"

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

    // Used by the undo history. The neutral answers stand until the page
    // selection implements them.
    // Appends the selected objects' ids.
    virtual void GetSelection(CAtlArray<ANNOTATION_ID>& /*ids*/) {}
    // The table whose cells are selected (null for none) and those cells.
    virtual void GetTableSelection(CComPtr<IAnnotation4Table>& /*table*/, CAtlArray<int>& /*cells*/) {}
    virtual void SetTableSelection(const CComPtr<IAnnotation4Table>& /*table*/, const CAtlArray<int>& /*cells*/) {}
    // Opens a new selection set and gives its id; closes it again.
    virtual SELECTION_ID MarqueeSelectBegin() { return -1; }
    virtual void MarqueeSelectEnd(SELECTION_ID) {}
    // Empties the set; answers whether it held anything.
    virtual bool UnselectAll(bool /*unused*/ = true) { return false; }
    virtual void AddSelection(const CAtlArray<ANNOTATION_ID>& /*ids*/, SELECTION_ID, bool /*flag*/) {}
};
