// The process-wide registry in which bridge components are entered under the
// GUIDs of the interfaces they implement, and from which any part of the
// program fetches them. It holds plain pointers and owns nothing: components
// leave it when they are destroyed, as process-wide objects end in no set
// order.
#pragma once

#include "AtlContainers.h"
#include "IGeneric.h"

class IServiceBroker {
public:
    virtual ~IServiceBroker() = default;
    virtual IGeneric* getComponent(CAtlString const& guid);
    virtual int registerComponent(IGeneric* component) = 0;
};

class CServiceBroker : public IServiceBroker {
public:
    IGeneric* getComponent(CAtlString const& guid) override;
    // Enters the component under every GUID of its list but the null one; a
    // later registration of a GUID replaces the earlier one. Returns 0.
    int registerComponent(IGeneric* component) override;
    // Removes every entry that refers to the component; entries that a later
    // registration gave to another component stay.
    void unregisterComponent(IGeneric* component);

private:
    CAtlMap<CAtlString, IGeneric*> m_components;
};

class CServiceManager : public CServiceBroker {};

class ServiceBroker {
public:
    static CServiceManager* GetInstance();
};
