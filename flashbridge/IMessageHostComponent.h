// Host side of the bridge's message domain: free-form texts between the
// program and a movie.
#pragma once

#include "IGeneric.h"

#include <boost/function.hpp>

extern const wchar_t* const MESSAGE_HOST_GUID;
extern const wchar_t* const MESSAGE_LIB_GUID;

class IMessageHostComponent : public virtual IGenericBase {
public:
    virtual void onSendHostMessage(int playerId, CAtlString text) = 0;
    virtual int addonSendFlashMessageListener(boost::function<void(int, CAtlString const)> listener) = 0;
    virtual void removeonSendFlashMessageListener(int id) = 0;
    virtual void blockonSendFlashMessage(int id) = 0;
    virtual void unblockonSendFlashMessage(int id) = 0;
    ~IMessageHostComponent() override = default;
};
