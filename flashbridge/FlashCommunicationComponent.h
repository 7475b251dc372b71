// The registry's one channel between the Flash containers and the bridge:
// FSCommand and SetVariable raise the controller's delegates, and the
// listener operations forward to them.
#pragma once

#include "FlashCommunicationDelegates.h"
#include "IFlashCommunicationComponent.h"

class CFlashCommunicationComponent : public IFlashCommunicationComponent {
public:
    CFlashCommunicationComponent();
    // Leaves the registry, so nothing reaches a component that is gone.
    ~CFlashCommunicationComponent() override;

    // Set by the owner before the component is registered.
    void SetDelegates(CFlashCommunicationDelegates* delegates) { m_delegates = delegates; }

    void FSCommand(int playerId, CAtlString command, CAtlString arguments) override;
    int addFSCommandListener(boost::function<void(int, CAtlString const, CAtlString const)> listener) override;
    void removeFSCommandListener(int id) override;
    void blockFSCommand(int id) override;
    void unblockFSCommand(int id) override;
    void SetVariable(int playerId, CAtlString target, CAtlString value) override;
    int addSetVariableListener(boost::function<void(int, CAtlString const, CAtlString const)> listener) override;
    void removeSetVariableListener(int id) override;
    void blockSetVariable(int id) override;
    void unblockSetVariable(int id) override;

private:
    CFlashCommunicationDelegates* m_delegates = nullptr;
};
