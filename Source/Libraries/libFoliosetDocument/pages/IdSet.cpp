/*
 * Finds an id either in a row of flags over one range, fixed when the set is sized, or in a hash
 * set taking whatever falls outside it; reading and inserting choose between them by the same
 * range test.
 */
#include "IdSet.h"

#include <algorithm>

CIdSet::CIdSet(const ANNOTATION_ID* first, const ANNOTATION_ID* last)
{
    Size(first, last);
    for (const ANNOTATION_ID* id = first; id != last; ++id)
        Insert(*id);
}

CIdSet CIdSet::RoomFor(const CAtlArray<ANNOTATION_ID>& ids)
{
    CIdSet set;
    set.Size(ids.GetData(), ids.GetData() + ids.GetCount());
    return set;
}

void CIdSet::Size(const ANNOTATION_ID* first, const ANNOTATION_ID* last)
{
    if (first == last)
        return;
    const auto range = std::minmax_element(first, last);
    // Subtracted in 64 bits so that far-apart ids cannot overflow. Ids 10, 12 and 500 span 491,
    // under the limit of 4 * 3 + 4096 = 4108, so they get flags.
    const int64_t span = static_cast<int64_t>(*range.second) - *range.first + 1;
    // Flags while the range is not much wider than the ids in it.
    if (span <= 4 * static_cast<int64_t>(last - first) + 4096) {
        m_nFirst = *range.first;
        m_Flags.assign(static_cast<size_t>(span), 0);
    }
}

bool CIdSet::Contains(ANNOTATION_ID id) const
{
    if (InRange(id))
        return m_Flags[static_cast<size_t>(id - m_nFirst)] != 0;
    return m_Others.count(id) != 0;
}

bool CIdSet::Insert(ANNOTATION_ID id)
{
    if (!InRange(id))
        return m_Others.insert(id).second;
    uint8_t& flag = m_Flags[static_cast<size_t>(id - m_nFirst)];
    const bool fresh = flag == 0;
    flag = 1;
    return fresh;
}
