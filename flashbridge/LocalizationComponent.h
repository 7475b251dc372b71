// The localisation domain's component: the page hears the movies' language
// requests and the Flash objects announce the language on its host face;
// the movies' event objects use its library face. Both reach the same
// delegates, which its event manager owns.
#pragma once

#include "DelegatesLink.h"
#include "ILocalizationHostComponent.h"
#include "ILocalizationLibComponent.h"
#include "LocalizationDelegates.h"

class CLocalizationComponent : public ILocalizationHostComponent,
                               public ILocalizationLibComponent,
                               public CDelegatesLink<CLocalizationDelegates> {
public:
    CLocalizationComponent();
    // Leaves the registry, so nothing reaches a component that is gone.
    ~CLocalizationComponent() override;

    void OnSubscribe(int playerId, CAtlString name) override;
    int addOnSubscribeListener(boost::function<void(int, CAtlString const)> listener) override;
    void removeOnSubscribeListener(int id) override;
    void blockOnSubscribe(int id) override;
    void unblockOnSubscribe(int id) override;
    void OnLanguageChanged(int playerId, CAtlString locale) override;
    int addOnGetCurrentLanguageListener(boost::function<void(int)> listener) override;
    void removeOnGetCurrentLanguageListener(int id) override;
    void blockOnGetCurrentLanguage(int id) override;
    void unblockOnGetCurrentLanguage(int id) override;

    int addOnLanguageChangedListener(boost::function<void(int, CAtlString const)> listener) override;
    void removeOnLanguageChangedListener(int id) override;
    void blockOnLanguageChanged(int id) override;
    void unblockOnLanguageChanged(int id) override;
    void OnGetCurrentLanguage(int playerId) override;
};
