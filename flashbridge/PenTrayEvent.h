// A movie's registration for the pen-tray domain: it turns the movie's
// subscription commands into listeners on the pen-tray component and each
// subscribed tool change of its own player into XML set into the movie.
#pragma once

#include "BoardIDData.h"
#include "IFlashEvent.h"
#include "RGBColour.h"

class CPenTrayEvent : public IFlashEvent {
public:
    CPenTrayEvent(const int& playerId, const CAtlString& object, const CAtlString& variable,
                  const CAtlString& version);

    void init(const int& playerId, const CAtlString& object, const CAtlString& variable, const CAtlString& version);
    void addListeners();

    void onEvent(const int& playerId, const CAtlString& command, const CAtlString& arguments);
    void OnSubscribe(const int& playerId, const CAtlString& eventName);
    void OnUnsubscribe(const int& playerId, const CAtlString& eventName);

    void onPenSelect(const int& playerId, const CRGBColour& stroke, const int& thickness, const CRGBColour& fill,
                     const int& opacity, const CBoardIDData& ids);
    void onNoTool(const int& playerId, const CBoardIDData& ids);
    void onEraser(const int& playerId, const CBoardIDData& ids);

    // The ids of the tool listeners held; NO_LISTENER when unsubscribed.
    int GetPenSelectListener() const { return m_penSelectListener; }
    int GetEraserListener() const { return m_eraserListener; }
    int GetNoToolListener() const { return m_noToolListener; }

private:
    using IFlashEvent::onEvent;

    void SendTool(const char* message, const CBoardIDData& ids);

    int m_penSelectListener = NO_LISTENER;
    int m_eraserListener = NO_LISTENER;
    int m_noToolListener = NO_LISTENER;
};
