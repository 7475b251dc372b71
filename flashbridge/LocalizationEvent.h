// A movie's registration for the localisation domain: it passes on the
// movie's subscriptions and language requests and, once subscribed, sets
// each language change of its own player into the movie as XML. There is no
// unsubscription.
#pragma once

#include "IFlashEvent.h"

class CLocalizationEvent : public IFlashEvent {
public:
    CLocalizationEvent(const int& playerId, const CAtlString& object, const CAtlString& variable,
                       const CAtlString& version);

    void init(const int& playerId, const CAtlString& object, const CAtlString& variable, const CAtlString& version);
    void addListeners();

    void onEvent(const int& playerId, const CAtlString& command, const CAtlString& arguments);
    void onSubscribe(const int& playerId, const CAtlString& name);
    void onLanguageChanged(const int& playerId, const CAtlString& locale);

private:
    using IFlashEvent::onEvent;
};
