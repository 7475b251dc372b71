// The message domain's component: host objects send texts to their movies
// and hear the movies' texts on its host face; the movies' event objects use
// its library face. Both reach the same delegates, which its event manager
// owns.
#pragma once

#include "DelegatesLink.h"
#include "IMessageHostComponent.h"
#include "IMessageLibComponent.h"
#include "MessageDelegates.h"

class CMessageComponent : public IMessageHostComponent,
                          public IMessageLibComponent,
                          public CDelegatesLink<CMessageDelegates> {
public:
    CMessageComponent();
    // Leaves the registry, so nothing reaches a component that is gone.
    ~CMessageComponent() override;

    void onSendHostMessage(int playerId, CAtlString text) override;
    int addonSendFlashMessageListener(boost::function<void(int, CAtlString const)> listener) override;
    void removeonSendFlashMessageListener(int id) override;
    void blockonSendFlashMessage(int id) override;
    void unblockonSendFlashMessage(int id) override;

    int addonSendHostMessageListener(boost::function<void(int, CAtlString const)> listener) override;
    void removeonSendHostMessageListener(int id) override;
    void blockonSendHostMessage(int id) override;
    void unblockonSendHostMessage(int id) override;
    void onSendFlashMessage(int playerId, CAtlString text) override;
};
