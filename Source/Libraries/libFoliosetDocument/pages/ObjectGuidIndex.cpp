/*
 * Counts, under a hash of the GUID, how often a page has reported an object, so that a single
 * look-up names the pages worth searching. Each Add needs a matching Remove with the same GUID and
 * page, or the page stays a candidate.
 */
#include "ObjectGuidIndex.h"

#include <algorithm>
#include <functional>
#include <string_view>

size_t CObjectGuidIndex::HashOf(const CAtlString& guid)
{
    return std::hash<std::wstring_view>()(std::wstring_view(guid.GetString(), size_t(guid.GetLength())));
}

void CObjectGuidIndex::Add(const CAtlString& guid, INotePageModel* page)
{
    // Two GUIDs with the same hash share this list: a page adding both has one holding with count
    // 2.
    std::vector<Holding>& holdings = m_Holdings[HashOf(guid)];
    for (Holding& holding : holdings)
        if (holding.page == page) {
            ++holding.count;
            return;
        }
    holdings.push_back(Holding{page, 1});
}

void CObjectGuidIndex::Remove(const CAtlString& guid, INotePageModel* page)
{
    const auto found = m_Holdings.find(HashOf(guid));
    if (found == m_Holdings.end())
        return;
    std::vector<Holding>& holdings = found->second;
    const auto holding =
        std::find_if(holdings.begin(), holdings.end(), [page](const Holding& h) { return h.page == page; });
    if (holding == holdings.end())
        return;
    if (--holding->count == 0)
        holdings.erase(holding);
    // Otherwise hashes no page uses any more would pile up.
    if (holdings.empty())
        m_Holdings.erase(found);
}

void CObjectGuidIndex::CandidatesFor(const CAtlString& guid, std::vector<INotePageModel*>& pages) const
{
    pages.clear();
    const auto found = m_Holdings.find(HashOf(guid));
    if (found == m_Holdings.end())
        return;
    for (const Holding& holding : found->second)
        pages.push_back(holding.page);
}
