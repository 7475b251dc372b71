// The object animations the Ruby factory offers, with their option names, as
// the properties tab and the add-on API list them, and ready-made property
// records for a chosen animation and option.
#pragma once

#include "AtlContainers.h"
#include "AtlString.h"
#include "IAnnotation4Base.h"

#include <map>
#include <mutex>
#include <vector>

class CAnnProp;

class AnimationUIController
{
public:
    virtual ~AnimationUIController() = default;

    // Reads the names and options from the Ruby factory; the host calls it
    // once, after the API script has loaded.
    void LoadAnimations();
    // Sets one animation's options directly (for callers without the
    // interpreter).
    void SetOptionsForAnimation(const CAtlString& kind, const std::vector<CAtlString>& options);

    // The readers below first call what SetBeforeAnimationListsRead set, so
    // that an interpreter waiting for its first use loads the lists.
    // `out` becomes a copy of the animation names.
    void GetAvailableAnimations(CAtlArray<CAtlString>& out);
    // Appends the option names of the animation to `out`.
    void GetAvailableOptionsForAnimation(CAtlString kind, CAtlArray<CAtlString>& options);
    // New records the caller owns: the animation's name (id 65), and the
    // 1-based place of the option among the animation's (id 68; 0 when it is
    // not one of them).
    CAnnProp* PropertyForAnimation(CAtlString name);
    CAnnProp* PropertyForOption(CAtlString animation, CAtlString option);
    // Kept for the callers that ask; the properties set the animation.
    void SetAnimationForAnnotation(CComPtr<IAnnotation4Base> annotation, CAtlString name);
    void SetOptionForAnnotation(CComPtr<IAnnotation4Base> annotation, CAtlString option);

private:
    std::mutex m_lock;
    CAtlArray<CAtlString> m_animations;
    std::map<CAtlString, std::vector<CAtlString>> m_options;
};

namespace Scripting {

// The process-wide controller, made on first use.
AnimationUIController* GetAnimationUIController();
// Called, from any thread, before each read of the lists: the host whose
// interpreter waits for its first use starts it there. Null for none.
void SetBeforeAnimationListsRead(void (*load)());

// What the Ruby factory answers; `out` is left alone when the interpreter or
// the factory cannot answer.
void get_available_animations(CAtlArray<CAtlString>& out);
void get_available_options_for_animation(const CAtlString& name, CAtlArray<CAtlString>& out);

} // namespace Scripting
