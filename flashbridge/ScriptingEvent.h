// A movie's registration for the scripting domain: it hands the movie's
// "execute" scripts to the script service to evaluate (they wait while the
// view holds its script lock) and runs its "loadscript" scripts at once.
// Nothing goes back to the movie.
#pragma once

#include "IFlashEvent.h"

class CScriptingEvent : public IFlashEvent {
public:
    CScriptingEvent(const int& playerId, const CAtlString& object, const CAtlString& variable,
                    const CAtlString& version);

    void init(const int& playerId, const CAtlString& object, const CAtlString& variable, const CAtlString& version);
    void addListeners();

    void onEvent(const int& playerId, const CAtlString& command, const CAtlString& arguments);

private:
    using IFlashEvent::onEvent;
};
