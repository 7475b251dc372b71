// Library side of the bridge's message domain: the movies' event objects
// hear the host's texts here and pass on the movies' texts.
#pragma once

#include "IGeneric.h"

#include <boost/function.hpp>

extern const wchar_t* const MESSAGE_LIB_GUID;

// The root of a movie's text to the host and of the host's text to a movie.
extern const char* const MSG_ONSENDFLASHMESSAGE;
extern const char* const MSG_ONSENDHOSTMESSAGE;

class IMessageLibComponent : public virtual IGenericBase {
public:
    virtual int addonSendHostMessageListener(boost::function<void(int, CAtlString const)> listener) = 0;
    virtual void removeonSendHostMessageListener(int id) = 0;
    virtual void blockonSendHostMessage(int id) = 0;
    virtual void unblockonSendHostMessage(int id) = 0;
    virtual void onSendFlashMessage(int playerId, CAtlString text) = 0;
    ~IMessageLibComponent() override = default;
};
