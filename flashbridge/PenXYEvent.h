// A movie's registration for the pen domain: it turns the movie's commands
// into subscriptions and answers on the pen component, and each subscribed
// pen event of its own player into XML set into the movie.
#pragma once

#include "BoardIDData.h"
#include "IFlashEvent.h"
#include "RGBColour.h"

class CPenXYEvent : public IFlashEvent {
public:
    CPenXYEvent(const int& playerId, const CAtlString& object, const CAtlString& variable, const CAtlString& version);

    void init(const int& playerId, const CAtlString& object, const CAtlString& variable, const CAtlString& version);
    void addListeners();

    void onEvent(const int& playerId, const CAtlString& command, const CAtlString& arguments);
    void OnSubscribe(const int& playerId, const CAtlString& eventName);
    void OnUnsubscribe(const int& playerId, const CAtlString& eventName);

    void OnXYDown(const int& playerId, const float& x, const float& y, const float& z, const CRGBColour& colour,
                  const int& thickness, const CBoardIDData& ids);
    void OnXYMove(const int& playerId, const float& x, const float& y, const float& z, const CBoardIDData& ids);
    void OnXYUp(const int& playerId, const float& x, const float& y, const float& z, const CBoardIDData& ids);

    // Writes the event from the field map and the coordinates and sends it.
    void CreateXYEvent(const CAtlStringA& eventName, const float& x, const float& y, const float& z,
                       const CBoardIDData& ids);

    // The ids of the pen listeners held; NO_LISTENER when unsubscribed.
    int GetPenDownListener() const { return m_penDownListener; }
    int GetPenMoveListener() const { return m_penMoveListener; }
    int GetPenUpListener() const { return m_penUpListener; }

private:
    using IFlashEvent::onEvent;

    int m_penDownListener = NO_LISTENER;
    int m_penMoveListener = NO_LISTENER;
    int m_penUpListener = NO_LISTENER;
};
