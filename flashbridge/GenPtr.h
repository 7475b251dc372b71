// A reference to a bridge component's interface by GUID: looked up in the
// registry anew on every use, null when the component is absent or does not
// implement the interface.
#pragma once

#include "ServiceBroker.h"

template <class I>
class CGenPtr {
public:
    CGenPtr() = default;
    explicit CGenPtr(const CAtlString& guid)
    {
        QueryInterface(guid);
    }

    // Keeps the GUID only when a component is registered under it.
    bool QueryInterface(const CAtlString& guid)
    {
        if (!ServiceBroker::GetInstance()->getComponent(guid))
            return false;
        m_guid = guid;
        return true;
    }

    I* operator->() const
    {
        if (m_guid.IsEmpty())
            return nullptr;
        IGeneric* component = ServiceBroker::GetInstance()->getComponent(m_guid);
        if (!component)
            return nullptr;
        IGeneric* face = component->queryInterface(m_guid);
        if (!face)
            return nullptr;
        return dynamic_cast<I*>(face);
    }

    I* get() const { return operator->(); }
    const CAtlString& GetGUID() const { return m_guid; }

private:
    CAtlString m_guid;
};

// The registered component's face behind a GUID, null when there is none.
template <class I>
I* FindComponent(const wchar_t* guid)
{
    CGenPtr<I> component;
    if (!component.QueryInterface(CAtlString(guid)))
        return nullptr;
    return component.operator->();
}
