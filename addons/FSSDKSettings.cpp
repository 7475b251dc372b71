#include "FSSDKSettings.h"

#include <map>
#include <mutex>

namespace FSSDK {

namespace {

struct NameLess {
    bool operator()(const CAtlString& a, const CAtlString& b) const { return a < b; }
};

// The server's threads read settings while the GUI thread may write them.
std::mutex& settingsLock()
{
    static std::mutex lock;
    return lock;
}

std::map<CAtlString, CAtlString, NameLess>& settings()
{
    static std::map<CAtlString, CAtlString, NameLess> values;
    return values;
}

} // namespace

void Settings::SetSetting(CAtlString name, CAtlString value)
{
    std::lock_guard<std::mutex> hold(settingsLock());
    settings()[name] = value;
}

CAtlString Settings::GetSetting(const CAtlString& name)
{
    std::lock_guard<std::mutex> hold(settingsLock());
    auto found = settings().find(name);
    return found == settings().end() ? CAtlString() : found->second;
}

bool Settings::HasSetting(const CAtlString& name)
{
    std::lock_guard<std::mutex> hold(settingsLock());
    return settings().count(name) != 0;
}

bool Settings::GetBoolSetting(const CAtlString& name)
{
    return GetSetting(name) == L"true";
}

void Settings::ClearForTesting()
{
    std::lock_guard<std::mutex> hold(settingsLock());
    settings().clear();
}

} // namespace FSSDK
