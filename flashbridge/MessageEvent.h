// A movie's registration for the message domain: it passes the movie's
// free texts on to the host and sets the host's texts for its own player
// into the movie as XML.
#pragma once

#include "IFlashEvent.h"

class CMessageEvent : public IFlashEvent {
public:
    CMessageEvent(const int& playerId, const CAtlString& object, const CAtlString& variable,
                  const CAtlString& version);

    void init(const int& playerId, const CAtlString& object, const CAtlString& variable, const CAtlString& version);
    void addListeners();

    void onEvent(const int& playerId, const CAtlString& command, const CAtlString& arguments);
    void onSendHostMessage(const int& playerId, const CAtlString& text);

private:
    using IFlashEvent::onEvent;
};
