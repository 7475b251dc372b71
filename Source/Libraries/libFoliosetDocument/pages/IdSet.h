// A set of object ids for looking many up at once, as the page's whole
// order is: a row of flags over the ids' range when they lie close
// together, as the document's counter hands them out, else a hash set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "AtlContainers.h"
#include "DocumentTypes.h"

class CIdSet
{
public:
    CIdSet() = default;
    // Holding the ids given, sized for them.
    CIdSet(const ANNOTATION_ID* first, const ANNOTATION_ID* last);
    explicit CIdSet(const CAtlArray<ANNOTATION_ID>& ids) : CIdSet(ids.GetData(), ids.GetData() + ids.GetCount()) {}
    // Empty, sized for the ids given.
    static CIdSet RoomFor(const CAtlArray<ANNOTATION_ID>& ids);

    bool Contains(ANNOTATION_ID id) const;
    // True when the id was not held yet.
    bool Insert(ANNOTATION_ID id);

private:
    void Size(const ANNOTATION_ID* first, const ANNOTATION_ID* last);
    bool InRange(ANNOTATION_ID id) const
    {
        return id >= m_nFirst && static_cast<int64_t>(id) - m_nFirst < static_cast<int64_t>(m_Flags.size());
    }

    ANNOTATION_ID m_nFirst = 0;
    std::vector<uint8_t> m_Flags;
    std::unordered_set<ANNOTATION_ID> m_Others;
};
