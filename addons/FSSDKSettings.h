// Named texts that steer the add-on server, such as whether add-ons and
// widgets without a valid signature may load ("ExtensionDeveloperMode").
#pragma once

#include "AtlString.h"

namespace FSSDK {

class Settings
{
public:
    // Stores or replaces the named setting.
    static void SetSetting(CAtlString name, CAtlString value);
    // The stored text; empty for a name never set.
    static CAtlString GetSetting(const CAtlString& name);
    static bool HasSetting(const CAtlString& name);
    // True only when the name is set to exactly "true".
    static bool GetBoolSetting(const CAtlString& name);
    static void ClearForTesting();
};

} // namespace FSSDK
