// One interface that a bridge component supports: its GUID in registry form
// and its interface name.
#pragma once

#include "AtlString.h"

class CGUIDHolder {
public:
    CGUIDHolder() = default;
    CGUIDHolder(const CAtlString& interfaceName, const CAtlString& guid)
        : m_guid(guid), m_name(interfaceName) {}

    const CAtlString& GetGUID() const { return m_guid; }
    const CAtlString& GetName() const { return m_name; }

private:
    CAtlString m_guid;
    CAtlString m_name;
};
