// Library side of the bridge's localisation domain: the movies' event
// objects pass on subscriptions and language requests here and hear the
// language changes.
#pragma once

#include "IGeneric.h"

#include <boost/function.hpp>

extern const wchar_t* const LOCALIZATION_LIB_GUID;

// The event a movie subscribes to and the root of its message.
extern const char* const LOCALIZATION_LANGUAGE_CHANGED;

class ILocalizationLibComponent : public virtual IGenericBase {
public:
    virtual void OnSubscribe(int playerId, CAtlString name) = 0;
    virtual int addOnSubscribeListener(boost::function<void(int, CAtlString const)> listener) = 0;
    virtual void removeOnSubscribeListener(int id) = 0;
    virtual void blockOnSubscribe(int id) = 0;
    virtual void unblockOnSubscribe(int id) = 0;
    virtual int addOnLanguageChangedListener(boost::function<void(int, CAtlString const)> listener) = 0;
    virtual void removeOnLanguageChangedListener(int id) = 0;
    virtual void blockOnLanguageChanged(int id) = 0;
    virtual void unblockOnLanguageChanged(int id) = 0;
    virtual void OnGetCurrentLanguage(int playerId) = 0;
    ~ILocalizationLibComponent() override = default;
};
