// The debug-message domain's component: host listeners hear the movies'
// trace, warning and alert texts on its host face; the debug event raises
// them on its library face. Unlike the other domains it refuses listener
// ids it never handed out, by throwing.
#pragma once

#include "DebugMessageDelegates.h"
#include "DelegatesLink.h"
#include "IDebugMessageHostComponent.h"
#include "IDebugMessageLibComponent.h"

class CDebugMessageComponent : public IDebugMessageHostComponent,
                               public IDebugMessageLibComponent,
                               public CDelegatesLink<CDebugMessageDelegates> {
public:
    CDebugMessageComponent();
    // Leaves the registry, so nothing reaches a component that is gone.
    ~CDebugMessageComponent() override;

    int addOnAlertMessageListener(TextListener listener) override;
    void removeOnAlertMessageListener(int id) override;
    void blockOnAlertMessage(int id) override;
    void unblockOnAlertMessage(int id) override;
    int addOnTraceMessageListener(TextListener listener) override;
    void removeOnTraceMessageListener(int id) override;
    void blockOnTraceMessage(int id) override;
    void unblockOnTraceMessage(int id) override;
    int addOnWarnMessageListener(TextListener listener) override;
    void removeOnWarnMessageListener(int id) override;
    void blockOnWarnMessage(int id) override;
    void unblockOnWarnMessage(int id) override;

    void OnAlertMessage(int playerId, CAtlString text) override;
    void OnTraceMessage(int playerId, CAtlString text) override;
    void OnWarnMessage(int playerId, CAtlString text) override;

private:
    // Throws std::exception unless the delegate handed out the id.
    template <class Delegate>
    void CheckID(Delegate CDebugMessageDelegates::*message, int id) const;
};
