// Host side of the bridge's pen domain: the Flash containers raise the pen
// events of strokes on a movie here; the Flash objects hear the movie's
// subscriptions, its consumed answers and its smoothing requests.
#pragma once

#include "IGeneric.h"

#include <boost/function.hpp>

#include "BoardIDData.h"
#include "RGBColour.h"

extern const wchar_t* const PEN_HOST_GUID;
extern const wchar_t* const PEN_LIB_GUID;

class IPenHostComponent : public virtual IGenericBase {
public:
    // x and y in the movie's own coordinates; z is the pressure.
    virtual void OnPenDown(int playerId, float x, float y, float z, CRGBColour colour, int thickness,
                           CBoardIDData ids) = 0;
    virtual void OnPenMove(int playerId, float x, float y, float z, CBoardIDData ids) = 0;
    virtual void OnPenUp(int playerId, float x, float y, float z, CBoardIDData ids) = 0;
    virtual void OnSubscribe(int playerId, CAtlString eventName) = 0;
    virtual int addOnSubscribeListener(boost::function<void(int, CAtlString const)> listener) = 0;
    virtual void removeOnSubscribeListener(int id) = 0;
    virtual void blockOnSubscribe(int id) = 0;
    virtual void unblockOnSubscribe(int id) = 0;
    virtual void OnUnsubscribe(int playerId, CAtlString eventName) = 0;
    virtual int addOnUnsubscribeListener(boost::function<void(int, CAtlString const)> listener) = 0;
    virtual void removeOnUnsubscribeListener(int id) = 0;
    virtual void blockOnUnsubscribe(int id) = 0;
    virtual void unblockOnUnsubscribe(int id) = 0;
    virtual int addEventConsumedListener(boost::function<void(int, bool)> listener) = 0;
    virtual void removeEventConsumedListener(int id) = 0;
    virtual void blockEventConsumed(int id) = 0;
    virtual void unblockEventConsumed(int id) = 0;
    virtual int addOnSmoothInkListener(boost::function<void(int, bool)> listener) = 0;
    virtual void removeOnSmoothInkListener(int id) = 0;
    virtual void blockOnSmoothInk(int id) = 0;
    virtual void unblockOnSmoothInk(int id) = 0;
    ~IPenHostComponent() override = default;
};
