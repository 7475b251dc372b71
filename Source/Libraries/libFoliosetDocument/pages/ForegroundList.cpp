#include "ForegroundList.h"

int CForegroundList::IndexOf(ANNOTATION_ID id) const
{
    const auto found = m_Places.find(id);
    if (found == m_Places.end())
        return -1;
    CPlace& place = found->second;
    const size_t count = m_Ids.GetCount();
    if (place.count == 1 && count > 0) {
        // Looked for outwards from where it last stood.
        const size_t from = place.near < count ? place.near : count - 1;
        for (size_t step = 0; step <= from || from + step < count; ++step) {
            if (step <= from && m_Ids[from - step] == id)
                return static_cast<int>(place.near = from - step);
            if (step > 0 && from + step < count && m_Ids[from + step] == id)
                return static_cast<int>(place.near = from + step);
        }
        return -1;
    }
    for (size_t i = 0; i < count; ++i)
        if (m_Ids[i] == id)
            return static_cast<int>(i);
    return -1;
}

void CForegroundList::Came(ANNOTATION_ID id, size_t index)
{
    CPlace& place = m_Places[id];
    if (place.count++ == 0)
        m_Reach.Entered(id);
    place.near = index;
}

void CForegroundList::Went(ANNOTATION_ID id)
{
    const auto found = m_Places.find(id);
    if (found == m_Places.end() || --found->second.count > 0)
        return;
    m_Places.erase(found);
    m_Reach.Left(id);
}

void CForegroundList::Add(ANNOTATION_ID id)
{
    const size_t index = m_Ids.GetCount();
    m_Ids.Add(id);
    // A list that could not grow holds nothing new.
    if (m_Ids.GetCount() > index)
        Came(id, index);
}

void CForegroundList::InsertAt(size_t index, ANNOTATION_ID id)
{
    const size_t count = m_Ids.GetCount();
    m_Ids.InsertAt(index, id);
    if (m_Ids.GetCount() > count)
        Came(id, index);
}

void CForegroundList::RemoveAt(size_t index)
{
    const ANNOTATION_ID id = m_Ids[index];
    m_Ids.RemoveAt(index);
    Went(id);
}

void CForegroundList::RemoveAll()
{
    m_Ids.RemoveAll();
    m_Places.clear();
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
    CAtlArray<ANNOTATION_ID> leaving;
    for (size_t i = head; i < was - tail; ++i)
        leaving.Add(m_Ids[i]);
    m_Ids.Copy(ids);
    if (m_Ids.GetCount() != now) {
        // The list could not take them all: counted again as it stands.
        m_Places.clear();
        m_Reach.Clear();
        for (size_t i = 0; i < m_Ids.GetCount(); ++i)
            Came(m_Ids[i], i);
        return;
    }
    // Counted in before out: an object in both stretches never leaves.
    for (size_t i = head; i < now - tail; ++i)
        Came(ids[i], i);
    for (size_t i = 0; i < leaving.GetCount(); ++i)
        Went(leaving[i]);
}
