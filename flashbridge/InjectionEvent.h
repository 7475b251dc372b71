// A movie's registration for the injection domain: it turns the movie's
// injection commands into raises on the injection component. Nothing goes
// back to the movie.
#pragma once

#include "IFlashEvent.h"

class CInjectionEvent : public IFlashEvent {
public:
    CInjectionEvent(const int& playerId, const CAtlString& object, const CAtlString& variable,
                    const CAtlString& version);

    void init(const int& playerId, const CAtlString& object, const CAtlString& variable, const CAtlString& version);
    void addListeners();

    void onEvent(const int& playerId, const CAtlString& command, const CAtlString& arguments);

private:
    using IFlashEvent::onEvent;
};
