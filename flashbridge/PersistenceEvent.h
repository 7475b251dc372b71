// A movie's registration for the persistence domain: it turns the movie's
// state reports into OnSetState on the persistence component and the host's
// requests (take this state, reset, report your state) into XML set into the
// movie.
#pragma once

#include "IFlashEvent.h"

class CPersistenceEvent : public IFlashEvent {
public:
    CPersistenceEvent() = default;
    CPersistenceEvent(const int& playerId, const CAtlString& object, const CAtlString& variable,
                      const CAtlString& version);

    void init(const int& playerId, const CAtlString& object, const CAtlString& variable, const CAtlString& version);
    void addListeners();

    void onEvent(const int& playerId, const CAtlString& command, const CAtlString& arguments);
    void OnSetState(const int& playerId, const CAtlString& state, const CAtlString& resources);
    void RestoreInitial(const int& playerId);
    void OnWriteState(const int& playerId);

    // The "resource" children of a state report, written again as resource
    // elements; those whose file lies outside the object's own folder are
    // left out, for the host deletes and stores by that list.
    static CAtlString GetResourceXML(CAtlString arguments);
    // Whether a resource's xlink:href names a file below the object's folder:
    // relative, without "..", a scheme, a drive or a backslash.
    static bool IsSafeResourcePath(const CAtlStringA& href);

private:
    using IFlashEvent::onEvent;

    void Store(const int& playerId, const CAtlString& object, const CAtlString& variable, const CAtlString& version);
    void SendEmpty(const int& playerId, const char* message);

    int m_setStateListener = 0;
    int m_restoreInitialListener = 0;
    int m_writeStateListener = 0;
};
