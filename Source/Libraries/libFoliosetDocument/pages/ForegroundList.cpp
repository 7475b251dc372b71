#include "ForegroundList.h"

#include <unordered_set>

void CForegroundList::Add(ANNOTATION_ID id)
{
    m_Ids.Add(id);
    m_Reach.Entered(id);
}

void CForegroundList::InsertAt(size_t index, ANNOTATION_ID id)
{
    m_Ids.InsertAt(index, id);
    m_Reach.Entered(id);
}

void CForegroundList::RemoveAt(size_t index)
{
    const ANNOTATION_ID id = m_Ids[index];
    m_Ids.RemoveAt(index);
    m_Reach.Left(id);
}

void CForegroundList::RemoveAll()
{
    m_Ids.RemoveAll();
    m_Reach.Clear();
}

void CForegroundList::Copy(const CAtlArray<ANNOTATION_ID>& ids)
{
    // What the two lists share at either end stays; only the stretch between
    // can hold objects that come or go. An order given back after a change
    // differs from the page in a few places, however long the page.
    const size_t was = m_Ids.GetCount(), now = ids.GetCount();
    size_t head = 0;
    while (head < was && head < now && m_Ids[head] == ids[head])
        ++head;
    size_t tail = 0;
    while (tail < was - head && tail < now - head && m_Ids[was - 1 - tail] == ids[now - 1 - tail])
        ++tail;
    std::unordered_set<ANNOTATION_ID> leaving(m_Ids.GetData() + head, m_Ids.GetData() + was - tail);
    for (size_t i = head; i < now - tail; ++i)
        if (leaving.erase(ids[i]) == 0)
            m_Reach.Entered(ids[i]);
    for (ANNOTATION_ID id : leaving)
        m_Reach.Left(id);
    m_Ids.Copy(ids);
}
