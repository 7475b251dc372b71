// A page's foreground: the ids of its objects, bottom first. Beside the list
// it keeps, told here of every write of it, where each id stands (so that an
// id is found without walking the list) and where the eraser can reach each
// object (CEraseReachIndex).
#pragma once

#include <unordered_map>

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

    // Whether the id stands in the list.
    bool Holds(ANNOTATION_ID id) const { return m_Places.count(id) != 0; }
    // Where the id first stands; -1 when it does not.
    int IndexOf(ANNOTATION_ID id) const;

    void Add(ANNOTATION_ID id);
    void InsertAt(size_t index, ANNOTATION_ID id);
    void RemoveAt(size_t index);
    void RemoveAll();
    // The list becomes `ids`; only what came on and went off is told.
    void Copy(const CAtlArray<ANNOTATION_ID>& ids);

    CEraseReachIndex& Reach() { return m_Reach; }

private:
    // How often an id stands in the list (once, unless a page was written
    // wrongly), and where it stood when last seen: the list shifts under it
    // as others come and go around it, a few places at a time.
    struct CPlace {
        unsigned count = 0;
        size_t near = 0;
    };
    void Came(ANNOTATION_ID id, size_t index);
    void Went(ANNOTATION_ID id);

    CAtlArray<ANNOTATION_ID> m_Ids;
    mutable std::unordered_map<ANNOTATION_ID, CPlace> m_Places;
    CEraseReachIndex m_Reach;
};
