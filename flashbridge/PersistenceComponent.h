// The persistence domain's component: the Flash containers hand movies their
// saved state and hear the states they report on its host face; the movies'
// event objects use its library face. Both reach the same delegates, which
// its event manager owns.
#pragma once

#include "IPersistenceHostComponent.h"
#include "IPersistenceLibComponent.h"
#include "PersistenceDelegates.h"

class CPersistenceComponent : public IPersistenceHostComponent, public IPersistenceLibComponent {
public:
    CPersistenceComponent();
    // Leaves the registry, so nothing reaches a component that is gone.
    ~CPersistenceComponent() override;

    // Set by the owner before the component is registered.
    void SetDelegates(CPersistenceDelegates* delegates) { m_delegates = delegates; }

    void SetState(int playerId, CAtlString state, CAtlString resources) override;
    void OnRestoreInitial(int playerId) override;
    void OnWriteState(int playerId) override;
    void OnSetState(int playerId, CAtlString state, CAtlString resources) override;

    int addOnSetStateListener(boost::function<void(int, CAtlString, CAtlString)> listener) override;
    void removeOnSetStateListener(int id) override;
    void blockOnSetState(int id) override;
    void unblockOnSetState(int id) override;
    int addSetStateListener(boost::function<void(int, CAtlString, CAtlString)> listener) override;
    void removeSetStateListener(int id) override;
    void blockSetState(int id) override;
    void unblockSetState(int id) override;
    int addOnRestoreInitialListener(boost::function<void(int)> listener) override;
    void removeOnRestoreInitialListener(int id) override;
    void blockOnRestoreInitial(int id) override;
    void unblockOnRestoreInitial(int id) override;
    int addOnWriteStateListener(boost::function<void(int)> listener) override;
    void removeOnWriteStateListener(int id) override;
    void blockOnWriteState(int id) override;
    void unblockOnWriteState(int id) override;

private:
    CPersistenceDelegates* m_delegates = nullptr;
};
