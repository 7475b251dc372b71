/*
 * Keeps a page's map from GUID to object id and mirrors its keys into the document's index. Each
 * key held is reported once, and withdrawn when it leaves or the map is destroyed.
 */
#include "PageGuidMap.h"

#include "ObjectGuidIndex.h"

CPageGuidMap::~CPageGuidMap()
{
    ForgetAll();
}

void CPageGuidMap::Report(const boost::shared_ptr<CObjectGuidIndex>& index, INotePageModel* page)
{
    // Must come before the members change, as the old index has to be told with the old page.
    ForgetAll();
    m_pIndex = index;
    m_pPage = page;
    if (!m_pIndex)
        return;
    POSITION pos = m_Map.GetStartPosition();
    while (pos != nullptr)
        m_pIndex->Add(m_Map.GetNext(pos)->m_key, m_pPage);
}

void CPageGuidMap::SetAt(const CAtlString& guid, ANNOTATION_ID id)
{
    const bool known = m_Map.Lookup(guid) != nullptr;
    // A known GUID given another id is not reported again, since its one removal would leave a
    // count behind.
    if (m_Map.SetAt(guid, id) != nullptr && !known && m_pIndex)
        m_pIndex->Add(guid, m_pPage);
}

bool CPageGuidMap::RemoveKey(const CAtlString& guid)
{
    if (!m_Map.RemoveKey(guid))
        return false;
    if (m_pIndex)
        m_pIndex->Remove(guid, m_pPage);
    return true;
}

void CPageGuidMap::RemoveAll()
{
    ForgetAll();
    m_Map.RemoveAll();
}

void CPageGuidMap::Assign(const Map& from)
{
    RemoveAll();
    POSITION pos = from.GetStartPosition();
    while (pos != nullptr) {
        const CPair* pair = from.GetNext(pos);
        SetAt(pair->m_key, pair->m_value);
    }
}

void CPageGuidMap::ForgetAll()
{
    if (!m_pIndex)
        return;
    POSITION pos = m_Map.GetStartPosition();
    while (pos != nullptr)
        m_pIndex->Remove(m_Map.GetNext(pos)->m_key, m_pPage);
}
