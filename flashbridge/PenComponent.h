// The pen domain's component: the Flash containers raise pen events and the
// Flash objects hear the movies' answers on its host face; the movies' event
// objects listen on its library face. Both reach the same delegates, which
// its event manager owns.
#pragma once

#include "IPenHostComponent.h"
#include "IPenLibComponent.h"
#include "PenDelegates.h"

class CPenComponent : public IPenHostComponent, public IPenLibComponent {
public:
    CPenComponent();
    // Leaves the registry, so nothing reaches a component that is gone.
    ~CPenComponent() override;

    // Set by the owner before the component is registered.
    void SetDelegates(CPenDelegates* delegates) { m_delegates = delegates; }

    void OnPenDown(int playerId, float x, float y, float z, CRGBColour colour, int thickness,
                   CBoardIDData ids) override;
    void OnPenMove(int playerId, float x, float y, float z, CBoardIDData ids) override;
    void OnPenUp(int playerId, float x, float y, float z, CBoardIDData ids) override;
    void OnSubscribe(int playerId, CAtlString eventName) override;
    void OnUnsubscribe(int playerId, CAtlString eventName) override;
    void EventConsumed(int playerId, bool consumed) override;
    void OnSmoothInk(int playerId, bool smooth) override;

    int addOnPenDownListener(PenDownListener listener) override;
    void removeOnPenDownListener(int id) override;
    void blockOnPenDown(int id) override;
    void unblockOnPenDown(int id) override;
    int addOnPenMoveListener(PenPointListener listener) override;
    void removeOnPenMoveListener(int id) override;
    void blockOnPenMove(int id) override;
    void unblockOnPenMove(int id) override;
    int addOnPenUpListener(PenPointListener listener) override;
    void removeOnPenUpListener(int id) override;
    void blockOnPenUp(int id) override;
    void unblockOnPenUp(int id) override;
    int addOnSubscribeListener(SubscriptionListener listener) override;
    void removeOnSubscribeListener(int id) override;
    void blockOnSubscribe(int id) override;
    void unblockOnSubscribe(int id) override;
    int addOnUnsubscribeListener(SubscriptionListener listener) override;
    void removeOnUnsubscribeListener(int id) override;
    void blockOnUnsubscribe(int id) override;
    void unblockOnUnsubscribe(int id) override;
    int addEventConsumedListener(FlagListener listener) override;
    void removeEventConsumedListener(int id) override;
    void blockEventConsumed(int id) override;
    void unblockEventConsumed(int id) override;
    int addOnSmoothInkListener(FlagListener listener) override;
    void removeOnSmoothInkListener(int id) override;
    void blockOnSmoothInk(int id) override;
    void unblockOnSmoothInk(int id) override;

private:
    CPenDelegates* m_delegates = nullptr;
};
