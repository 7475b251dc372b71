// A page's master list: every object entered into the page, by id, with
// the number that entered as each kind, so that the page tells at once
// that it holds no object of a kind. Listed objects tell the list's place
// listener when they move, and the list names those that cannot.
#pragma once

#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "AnnotationTypes.h"
#include "AtlContainers.h"
#include "ComPtr.h"

class IAnnotation4Base;
class IAnnotationChangeListener;

class CPageMasterList
{
public:
    typedef CAtlMap<ULONG, CComPtr<IAnnotation4Base>> Map;
    typedef Map::CPair CPair;

    CPageMasterList() = default;
    ~CPageMasterList();
    CPageMasterList(const CPageMasterList&) = delete;
    CPageMasterList& operator=(const CPageMasterList&) = delete;

    bool Lookup(ULONG id, CComPtr<IAnnotation4Base>& object) const { return m_Map.Lookup(id, object); }
    void SetAt(ULONG id, const CComPtr<IAnnotation4Base>& object);
    // Puts `object` in place of the entry at `pos`.
    void SetValueAt(POSITION pos, const CComPtr<IAnnotation4Base>& object);
    void RemoveAll();
    // Replaces every entry by those of `from`.
    void Assign(const Map& from);

    POSITION GetStartPosition() const { return m_Map.GetStartPosition(); }
    const CPair* GetNext(POSITION& pos) const { return m_Map.GetNext(pos); }
    IAnnotation4Base* GetNextValue(POSITION& pos) const { return m_Map.GetNext(pos)->m_value; }
    const Map& Entries() const { return m_Map; }

    // Whether an object that entered as that kind is still listed.
    bool HoldsKind(ANNOTATION_TYPE kind) const;
    // Told whenever a listed object is put in another's place, by whatever
    // route: the id and the object now there.
    void SetReplacedListener(std::function<void(ANNOTATION_ID, IAnnotation4Base*)> listener)
    {
        m_OnReplaced = std::move(listener);
    }

    // Told by every listed object that tells of its moves; set before any
    // object is listed.
    void SetChangeListener(IAnnotationChangeListener* listener) { m_pListener = listener; }
    // The ids of listed objects whose place follows other objects, so that
    // their moves are not told.
    const std::unordered_set<ULONG>& PlacesNotTold() const { return m_NotTold; }

private:
    void Enter(ULONG id, IAnnotation4Base* object);
    // `object`, listed at `id` until now, left that entry.
    void Leave(ULONG id, IAnnotation4Base* object);
    void Replaced(ULONG id, IAnnotation4Base* old, IAnnotation4Base* now);
    void StopListening(IAnnotation4Base* object) const;

    Map m_Map;
    // The kind each listed object had when it entered: an object may change
    // its kind while listed.
    std::unordered_map<ULONG, int> m_Entered;
    std::unordered_map<int, unsigned> m_KindCounts;
    IAnnotationChangeListener* m_pListener = nullptr;
    std::unordered_set<ULONG> m_NotTold;
    std::function<void(ANNOTATION_ID, IAnnotation4Base*)> m_OnReplaced;
};
