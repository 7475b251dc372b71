// A page's foreground: the ids of its objects, bottom first, and beside
// them where the eraser can reach each one (CEraseReachIndex), told here of
// every object that comes on or goes off, whichever write of the list it is.
#pragma once

#include "AtlContainers.h"
#include "DocumentTypes.h"
#include "EraseReachIndex.h"

class CForegroundList
{
public:
    size_t GetCount() const { return m_Ids.GetCount(); }
    bool IsEmpty() const { return m_Ids.IsEmpty(); }
    const ANNOTATION_ID& operator[](size_t index) const { return m_Ids[index]; }
    const ANNOTATION_ID* GetData() const { return m_Ids.GetData(); }
    operator const CAtlArray<ANNOTATION_ID>&() const { return m_Ids; }

    void Add(ANNOTATION_ID id);
    void InsertAt(size_t index, ANNOTATION_ID id);
    void RemoveAt(size_t index);
    void RemoveAll();
    // The list becomes `ids`; only what came on and went off is told.
    void Copy(const CAtlArray<ANNOTATION_ID>& ids);

    CEraseReachIndex& Reach() { return m_Reach; }

private:
    CAtlArray<ANNOTATION_ID> m_Ids;
    CEraseReachIndex m_Reach;
};
