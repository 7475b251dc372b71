// The scripting domain's component, registered so that movies' scripting
// commands are taken; its messages reach the delegates its event manager
// owns.
#pragma once

#include "DelegatesLink.h"
#include "IScriptingComponent.h"
#include "ScriptingDelegates.h"

class CScriptingComponent : public IScriptingComponent, public CDelegatesLink<CScriptingDelegates> {
public:
    CScriptingComponent();
    // Leaves the registry, so nothing reaches a component that is gone.
    ~CScriptingComponent() override;

    void Evaluate(CAtlString script) override;
    int addEvaluateListener(ScriptListener listener) override;
    void removeEvaluateListener(int id) override;
    void blockEvaluate(int id) override;
    void unblockEvaluate(int id) override;
    void LoadScript(CAtlString script) override;
    int addLoadScriptListener(ScriptListener listener) override;
    void removeLoadScriptListener(int id) override;
    void blockLoadScript(int id) override;
    void unblockLoadScript(int id) override;
};
