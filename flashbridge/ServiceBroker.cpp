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

CServiceManager* ServiceBroker::GetInstance()
{
    // Made once, on first use, and kept until the process exits.
    static CServiceManager* registry = new CServiceManager();
    return registry;
}
