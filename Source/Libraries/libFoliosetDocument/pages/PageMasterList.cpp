/*
 * Keeps the id map and its derived records in step: each write changes the map first, then runs
 * Leave for the old object, Enter for the new one and Replaced last. The callback therefore sees
 * finished counts. Emptying the list calls no callback.
 */
#include "PageMasterList.h"

#include "IAnnotation4Base.h"
#include "PageObjectProperties.h"

CPageMasterList::~CPageMasterList()
{
    RemoveAll();
}

void CPageMasterList::SetAt(ULONG id, const CComPtr<IAnnotation4Base>& object)
{
    // Holds a reference, so the old object outlives its map entry until Leave and Replaced are
    // done.
    CComPtr<IAnnotation4Base> old;
    m_Map.Lookup(id, old);
    if (m_Map.SetAt(id, object) == nullptr)
        return;
    // Leave must come before Enter, since it erases the records under this id that Enter writes.
    Leave(id, old);
    Enter(id, object);
    Replaced(id, old, object);
}

void CPageMasterList::SetValueAt(POSITION pos, const CComPtr<IAnnotation4Base>& object)
{
    const ULONG id = m_Map.GetKeyAt(pos);
    CComPtr<IAnnotation4Base> old = m_Map.GetValueAt(pos);
    m_Map.SetValueAt(pos, object);
    Leave(id, old);
    Enter(id, object);
    Replaced(id, old, object);
}

void CPageMasterList::Replaced(ULONG id, IAnnotation4Base* old, IAnnotation4Base* now)
{
    // Putting the same object back, or filling an empty entry, is not told.
    if (old != nullptr && old != now && m_OnReplaced)
        m_OnReplaced(ANNOTATION_ID(id), now);
}

void CPageMasterList::RemoveAll()
{
    POSITION pos = m_Map.GetStartPosition();
    while (pos != nullptr)
        StopListening(m_Map.GetNext(pos)->m_value);
    m_Map.RemoveAll();
    m_Entered.clear();
    m_KindCounts.clear();
    m_NotTold.clear();
}

void CPageMasterList::Assign(const Map& from)
{
    // `from` must not be this list's own Entries(), which this empties.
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
    // A null object counts as kind -1.
    const int kind = object != nullptr ? int(object->GetAnnotationType()) : -1;
    m_Entered[id] = kind;
    ++m_KindCounts[kind];
    if (object == nullptr || m_pListener == nullptr)
        return;
    object->SetChangeListener(m_pListener);
    if (!object->TellsPlaceChanges())
        m_NotTold.insert(id);
}

void CPageMasterList::Leave(ULONG id, IAnnotation4Base* object)
{
    m_NotTold.erase(id);
    // An object swapped with another is listed again under its new id.
    CComPtr<IAnnotation4Base> still;
    if (object != nullptr && !(m_Map.Lookup(ULONG(PageObjects::IdOf(object)), still) && still == object))
        StopListening(object);
    const auto entered = m_Entered.find(id);
    if (entered == m_Entered.end())
        return;
    // Uses the recorded kind: an object entered as 3 that now answers 5 still lowers the count of
    // 3.
    const auto count = m_KindCounts.find(entered->second);
    if (count != m_KindCounts.end() && --count->second == 0)
        m_KindCounts.erase(count);
    m_Entered.erase(entered);
}

void CPageMasterList::StopListening(IAnnotation4Base* object) const
{
    // A listener set by someone else stays.
    if (object != nullptr && m_pListener != nullptr && object->GetChangeListener() == m_pListener)
        object->SetChangeListener(nullptr);
}
