// The injection domain's component: the page hears the movies' injections
// on its host face; the movies' event objects raise them on its library
// face. Both reach the same delegates, which its event manager owns.
#pragma once

#include "DelegatesLink.h"
#include "IInjectionHostComponent.h"
#include "IInjectionLibComponent.h"
#include "InjectionDelegates.h"

class CInjectionComponent : public IInjectionHostComponent,
                            public IInjectionLibComponent,
                            public CDelegatesLink<CInjectionDelegates> {
public:
    CInjectionComponent();
    // Leaves the registry, so nothing reaches a component that is gone.
    ~CInjectionComponent() override;

    void InjectText(int playerId, int x, int y, CAtlString text) override;
    void InjectXML(int playerId, int x, int y, CAtlString type, CAtlString xml) override;
    void InjectScreenSnapper(int playerId, int x, int y, tagRECT area) override;

    int addInjectTextListener(boost::function<void(int, int, int, CAtlString const)> listener) override;
    void removeInjectTextListener(int id) override;
    void blockInjectText(int id) override;
    void unblockInjectText(int id) override;
    int addInjectXMLListener(boost::function<void(int, int, int, CAtlString const, CAtlString const)> listener) override;
    void removeInjectXMLListener(int id) override;
    void blockInjectXML(int id) override;
    void unblockInjectXML(int id) override;
    int addInjectScreenSnapperListener(boost::function<void(int, int, int, tagRECT)> listener) override;
    void removeInjectScreenSnapperListener(int id) override;
    void blockInjectScreenSnapper(int id) override;
    void unblockInjectScreenSnapper(int id) override;
};
