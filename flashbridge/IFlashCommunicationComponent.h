// The bridge's own channel to the movies: every FSCommand of a movie goes in
// here (the bridge registers the movie and dispatches to its domains), and
// every XML message for a movie comes out through the SetVariable
// listeners, which the Flash containers are.
#pragma once

#include "IGeneric.h"

#include <boost/function.hpp>

extern const wchar_t* const FLASH_COMMUNICATION_GUID;

class IFlashCommunicationComponent : public virtual IGenericBase {
public:
    virtual void FSCommand(int playerId, CAtlString command, CAtlString arguments) = 0;
    virtual int addFSCommandListener(boost::function<void(int, CAtlString const, CAtlString const)> listener) = 0;
    virtual void removeFSCommandListener(int id) = 0;
    virtual void blockFSCommand(int id) = 0;
    virtual void unblockFSCommand(int id) = 0;
    // The listeners get (player id, target variable, XML value).
    virtual void SetVariable(int playerId, CAtlString target, CAtlString value) = 0;
    virtual int addSetVariableListener(boost::function<void(int, CAtlString const, CAtlString const)> listener) = 0;
    virtual void removeSetVariableListener(int id) = 0;
    virtual void blockSetVariable(int id) = 0;
    virtual void unblockSetVariable(int id) = 0;
    ~IFlashCommunicationComponent() override = default;
};
