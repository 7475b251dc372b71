#include "StringManager.h"

bool CStringManager::BinarySearch(int id, int& position) const
{
    int low = 0;
    int high = static_cast<int>(m_tokens.GetCount()) - 1;
    while (high >= low) {
        int middle = (low + high) / 2;
        int found = m_tokens[static_cast<size_t>(middle)].id;
        if (found < id) {
            low = middle + 1;
        } else if (found > id) {
            high = middle - 1;
        } else {
            position = middle;
            return true;
        }
    }
    position = low;
    return false;
}

CAtlString CStringManager::GetString(int id) const
{
    int position = 0;
    if (!BinarySearch(id, position))
        return CAtlString();
    return m_tokens[static_cast<size_t>(position)].text;
}

void CStringManager::AddString(int id, CAtlString text)
{
    int position = 0;
    if (BinarySearch(id, position)) {
        m_tokens[static_cast<size_t>(position)].text = text;
        return;
    }
    CStringToken token{id, text};
    if (static_cast<size_t>(position) >= m_tokens.GetCount())
        m_tokens.Add(token);
    else
        m_tokens.InsertAt(static_cast<size_t>(position), token);
}
