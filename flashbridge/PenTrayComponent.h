// The pen-tray domain's component: the Flash containers announce tool
// changes on its host face, the movies' event objects listen on its library
// face; both reach the same delegates, which its event manager owns.
#pragma once

#include "IPenTrayHostComponent.h"
#include "IPenTrayLibComponent.h"
#include "PenTrayDelegates.h"

class CPenTrayComponent : public IPenTrayHostComponent, public IPenTrayLibComponent {
public:
    CPenTrayComponent();
    // Leaves the registry, so nothing reaches a component that is gone.
    ~CPenTrayComponent() override;

    // Set by the owner before the component is registered.
    void SetDelegates(CPenTrayDelegates* delegates) { m_delegates = delegates; }

    void OnPenSelect(int playerId, CRGBColour stroke, int thickness, CRGBColour fill, int opacity,
                     CBoardIDData ids) override;
    void OnNoTool(int playerId, CBoardIDData ids) override;
    void OnEraser(int playerId, CBoardIDData ids) override;

    int addOnPenSelectListener(PenSelectListener listener) override;
    void removeOnPenSelectListener(int id) override;
    void blockOnPenSelect(int id) override;
    void unblockOnPenSelect(int id) override;
    int addOnNoToolListener(ToolListener listener) override;
    void removeOnNoToolListener(int id) override;
    void blockOnNoTool(int id) override;
    void unblockOnNoTool(int id) override;
    int addOnEraserListener(ToolListener listener) override;
    void removeOnEraserListener(int id) override;
    void blockOnEraser(int id) override;
    void unblockOnEraser(int id) override;

    void OnSubscribe(int playerId, CAtlString eventName) override;
    int addOnSubscribeListener(SubscriptionListener listener) override;
    void removeOnSubscribeListener(int id) override;
    void blockOnSubscribe(int id) override;
    void unblockOnSubscribe(int id) override;
    void OnUnsubscribe(int playerId, CAtlString eventName) override;
    int addOnUnsubscribeListener(SubscriptionListener listener) override;
    void removeOnUnsubscribeListener(int id) override;
    void blockOnUnsubscribe(int id) override;
    void unblockOnUnsubscribe(int id) override;

private:
    CPenTrayDelegates* m_delegates = nullptr;
};
