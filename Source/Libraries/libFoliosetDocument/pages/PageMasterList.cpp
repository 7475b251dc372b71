#include "PageMasterList.h"

#include "IAnnotation4Base.h"

void CPageMasterList::SetAt(ULONG id, const CComPtr<IAnnotation4Base>& object)
{
    if (m_Map.SetAt(id, object) == nullptr)
        return;
    Leave(id);
    Enter(id, object);
}

void CPageMasterList::SetValueAt(POSITION pos, const CComPtr<IAnnotation4Base>& object)
{
    const ULONG id = m_Map.GetKeyAt(pos);
    m_Map.SetValueAt(pos, object);
    Leave(id);
    Enter(id, object);
}

void CPageMasterList::RemoveAll()
{
    m_Map.RemoveAll();
    m_Entered.clear();
    m_KindCounts.clear();
}

void CPageMasterList::Assign(const Map& from)
{
    RemoveAll();
    POSITION pos = from.GetStartPosition();
    while (pos != nullptr) {
        const CPair* pair = from.GetNext(pos);
        SetAt(pair->m_key, pair->m_value);
    }
}

bool CPageMasterList::HoldsKind(ANNOTATION_TYPE kind) const
{
    const auto found = m_KindCounts.find(int(kind));
    return found != m_KindCounts.end() && found->second > 0;
}

void CPageMasterList::Enter(ULONG id, IAnnotation4Base* object)
{
    const int kind = object != nullptr ? int(object->GetAnnotationType()) : -1;
    m_Entered[id] = kind;
    ++m_KindCounts[kind];
}

void CPageMasterList::Leave(ULONG id)
{
    const auto entered = m_Entered.find(id);
    if (entered == m_Entered.end())
        return;
    const auto count = m_KindCounts.find(entered->second);
    if (count != m_KindCounts.end() && --count->second == 0)
        m_KindCounts.erase(count);
    m_Entered.erase(entered);
}
