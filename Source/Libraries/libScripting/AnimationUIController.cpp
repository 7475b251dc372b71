#include "AnimationUIController.h"

void AnimationUIController::SetOptionsForAnimation(const CAtlString& kind, const std::vector<CAtlString>& options)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_options[kind] = options;
}

void AnimationUIController::GetAvailableOptionsForAnimation(CAtlString kind, CAtlArray<CAtlString>& options)
{
    std::lock_guard<std::mutex> hold(m_lock);
    const auto found = m_options.find(kind);
    if (found == m_options.end())
        return;
    for (const CAtlString& option : found->second)
        options.Add(option);
}

namespace Scripting {

AnimationUIController* GetAnimationUIController()
{
    static AnimationUIController controller;
    return &controller;
}

} // namespace Scripting
