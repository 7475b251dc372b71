// Identity of every component of the Flash bridge's registry: the interfaces
// (GUID and name) a component supports and the lookup of one of them.
#pragma once

#include "GUIDHolder.h"

#include <vector>

// The GUID that heads every component's list; the registry skips it.
extern const wchar_t* const NULL_COMPONENT_GUID;

class IGeneric {
public:
    virtual ~IGeneric() = default;
    virtual IGeneric* queryInterface(CAtlString guid) = 0;
    virtual IGeneric* destroyInterface(CAtlString guid) = 0;
    virtual void getGUIDs(int& count, CGUIDHolder* out) = 0;
    virtual void registerGUID() = 0;
    virtual int countSupportedInterfaces() = 0;
};

// The shared implementation; component interfaces derive from it virtually so
// that a component with a host and a library face has one list.
class IGenericBase : public IGeneric {
public:
    IGeneric* queryInterface(CAtlString guid) override;
    IGeneric* destroyInterface(CAtlString guid) override;
    void getGUIDs(int& count, CGUIDHolder* out) override;
    void registerGUID() override;
    int countSupportedInterfaces() override;

    int GetUseCount() const { return m_useCount; }

protected:
    // Component constructors append their pairs: "IGeneric" first, then the
    // host interface, then the library interface.
    void AddSupportedInterface(const CAtlString& interfaceName, const CAtlString& guid);
    void AddGenericInterface();

private:
    std::vector<CGUIDHolder> m_supported;
    int32_t m_useCount = 0;
    CAtlString m_currentGUID;
};
