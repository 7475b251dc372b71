#include "IGeneric.h"

const wchar_t* const NULL_COMPONENT_GUID = L"{00000000-0000-0000-0000-000000000000}";

IGeneric* IGenericBase::queryInterface(CAtlString guid)
{
    for (const CGUIDHolder& holder : m_supported) {
        if (holder.GetGUID().CompareNoCase(guid) == 0) {
            ++m_useCount;
            return this;
        }
    }
    return nullptr;
}

IGeneric* IGenericBase::destroyInterface(CAtlString)
{
    --m_useCount;
    return this;
}

void IGenericBase::getGUIDs(int& count, CGUIDHolder* out)
{
    count = static_cast<int>(m_supported.size());
    for (int i = 0; i < count; ++i)
        out[i] = m_supported[static_cast<size_t>(i)];
}

void IGenericBase::registerGUID()
{
    m_supported.emplace_back(CAtlString(L"igeneric"), CAtlString(NULL_COMPONENT_GUID));
    m_currentGUID = NULL_COMPONENT_GUID;
    m_useCount = 0;
}

int IGenericBase::countSupportedInterfaces()
{
    return static_cast<int>(m_supported.size());
}

void IGenericBase::AddSupportedInterface(const CAtlString& interfaceName, const CAtlString& guid)
{
    m_supported.emplace_back(interfaceName, guid);
}

void IGenericBase::AddGenericInterface()
{
    AddSupportedInterface(CAtlString(L"IGeneric"), CAtlString(NULL_COMPONENT_GUID));
}
