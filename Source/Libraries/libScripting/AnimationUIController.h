// The options that each kind of object animation offers, as the scripting
// interface and the add-on API list them. The animation subsystem fills the
// table (SetOptionsForAnimation); kinds it has not named offer none.
#pragma once

#include "AtlContainers.h"
#include "AtlString.h"

#include <map>
#include <mutex>
#include <vector>

class AnimationUIController
{
public:
    void SetOptionsForAnimation(const CAtlString& kind, const std::vector<CAtlString>& options);
    // Appends the option names of the kind to `options`.
    void GetAvailableOptionsForAnimation(CAtlString kind, CAtlArray<CAtlString>& options);

private:
    std::mutex m_lock;
    std::map<CAtlString, std::vector<CAtlString>> m_options;
};

namespace Scripting {

// The process-wide controller, made on first use.
AnimationUIController* GetAnimationUIController();

} // namespace Scripting
