/*
 * Keeps the named flags in one map inside a shared instance, which SetEnabled fills and both
 * IsEnabled overloads search without adding to it.
 */
#include "OrvelFeatureEnabler.h"

namespace {

boost::shared_ptr<COrvelFeatureEnabler> g_instance;

} // namespace

COrvelFeatureEnabler::~COrvelFeatureEnabler() = default;

boost::shared_ptr<COrvelFeatureEnabler> COrvelFeatureEnabler::Instance()
{
    if (!g_instance)
        g_instance.reset(new COrvelFeatureEnabler);
    return g_instance;
}

bool COrvelFeatureEnabler::IsEnabled(const CAtlString& name, boost::any& value) const
{
    auto flag = m_flags.find(name);
    if (flag == m_flags.end())
        return false;
    // A flag that is switched off still hands over its value.
    value = flag->second.value;
    return flag->second.enabled;
}

bool COrvelFeatureEnabler::IsEnabled(const CAtlString& name) const
{
    auto flag = m_flags.find(name);
    return flag != m_flags.end() && flag->second.enabled;
}

void COrvelFeatureEnabler::SetEnabled(const CAtlString& name, bool enabled, const boost::any& value)
{
    // Makes the entry if the name is new.
    Flag& flag = m_flags[name];
    flag.enabled = enabled;
    flag.value = value;
}
