// Library side of the bridge's pen domain: the movies' event objects listen
// here for pen events and pass on the movies' subscriptions and answers.
#pragma once

#include "IGeneric.h"

#include <boost/function.hpp>

#include "BoardIDData.h"
#include "RGBColour.h"

extern const wchar_t* const PEN_LIB_GUID;

// The message names a movie subscribes to and that root its messages.
extern const char* const PEN_DOWN_EVENT;
extern const char* const PEN_MOVE_EVENT;
extern const char* const PEN_UP_EVENT;

class IPenLibComponent : public virtual IGenericBase {
public:
    typedef boost::function<void(int, float, float, float, CRGBColour, int, CBoardIDData)> PenDownListener;
    typedef boost::function<void(int, float, float, float, CBoardIDData)> PenPointListener;
    typedef boost::function<void(int, CAtlString const)> SubscriptionListener;
    typedef boost::function<void(int, bool)> FlagListener;

    virtual int addOnPenDownListener(PenDownListener listener) = 0;
    virtual void removeOnPenDownListener(int id) = 0;
    virtual void blockOnPenDown(int id) = 0;
    virtual void unblockOnPenDown(int id) = 0;
    virtual int addOnPenMoveListener(PenPointListener listener) = 0;
    virtual void removeOnPenMoveListener(int id) = 0;
    virtual void blockOnPenMove(int id) = 0;
    virtual void unblockOnPenMove(int id) = 0;
    virtual int addOnPenUpListener(PenPointListener listener) = 0;
    virtual void removeOnPenUpListener(int id) = 0;
    virtual void blockOnPenUp(int id) = 0;
    virtual void unblockOnPenUp(int id) = 0;
    virtual void OnSubscribe(int playerId, CAtlString eventName) = 0;
    virtual int addOnSubscribeListener(SubscriptionListener listener) = 0;
    virtual void removeOnSubscribeListener(int id) = 0;
    virtual void blockOnSubscribe(int id) = 0;
    virtual void unblockOnSubscribe(int id) = 0;
    virtual void OnUnsubscribe(int playerId, CAtlString eventName) = 0;
    virtual int addOnUnsubscribeListener(SubscriptionListener listener) = 0;
    virtual void removeOnUnsubscribeListener(int id) = 0;
    virtual void blockOnUnsubscribe(int id) = 0;
    virtual void unblockOnUnsubscribe(int id) = 0;
    virtual void EventConsumed(int playerId, bool consumed) = 0;
    virtual void OnSmoothInk(int playerId, bool smooth) = 0;
    ~IPenLibComponent() override = default;
};
