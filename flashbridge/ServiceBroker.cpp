#include "ServiceBroker.h"

#include <vector>

IGeneric* IServiceBroker::getComponent(CAtlString const&)
{
    return nullptr;
}

IGeneric* CServiceBroker::getComponent(CAtlString const& guid)
{
    IGeneric* component = nullptr;
    if (!m_components.Lookup(guid, component))
        return nullptr;
    return component;
}

int CServiceBroker::registerComponent(IGeneric* component)
{
    if (!component)
        return 0;
    std::vector<CGUIDHolder> holders(static_cast<size_t>(component->countSupportedInterfaces()));
    int count = 0;
    component->getGUIDs(count, holders.data());
    for (int i = 0; i < count; ++i) {
        const CAtlString& guid = holders[static_cast<size_t>(i)].GetGUID();
        if (guid == NULL_COMPONENT_GUID)
            continue;
        m_components.RemoveKey(guid);
        m_components.SetAt(guid, component);
    }
    return 0;
}

void CServiceBroker::unregisterComponent(IGeneric* component)
{
    // Removing may rehash the map, so the keys are gathered first.
    std::vector<CAtlString> keys;
    POSITION position = m_components.GetStartPosition();
    while (position) {
        const CAtlMap<CAtlString, IGeneric*>::CPair* entry = m_components.GetNext(position);
        if (entry->m_value == component)
            keys.push_back(entry->m_key);
    }
    for (const CAtlString& key : keys)
        m_components.RemoveKey(key);
}

CServiceManager* ServiceBroker::GetInstance()
{
    // Made once, on first use, and kept until the process exits.
    static CServiceManager* registry = new CServiceManager();
    return registry;
}
