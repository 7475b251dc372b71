// A page's objects by GUID (the GUID map of its model), which tells the
// document's object index every GUID it gains or loses.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "AtlString.h"
#include "DocumentTypes.h"

class CObjectGuidIndex;
class INotePageModel;

class CPageGuidMap
{
public:
    typedef CAtlMap<CAtlString, ANNOTATION_ID> Map;
    typedef Map::CPair CPair;

    CPageGuidMap() = default;
    ~CPageGuidMap();
    CPageGuidMap(const CPageGuidMap&) = delete;
    CPageGuidMap& operator=(const CPageGuidMap&) = delete;

    // From now on the index hears of the GUIDs of `page`, those already
    // held first; a null index hears nothing.
    void Report(const boost::shared_ptr<CObjectGuidIndex>& index, INotePageModel* page);

    bool Lookup(const CAtlString& guid, ANNOTATION_ID& id) const { return m_Map.Lookup(guid, id); }
    void SetAt(const CAtlString& guid, ANNOTATION_ID id);
    bool RemoveKey(const CAtlString& guid);
    void RemoveAll();
    // Replaces every entry by those of `from`.
    void Assign(const Map& from);
    const Map& Entries() const { return m_Map; }

private:
    void ForgetAll();

    Map m_Map;
    boost::shared_ptr<CObjectGuidIndex> m_pIndex;
    INotePageModel* m_pPage = nullptr;
};
