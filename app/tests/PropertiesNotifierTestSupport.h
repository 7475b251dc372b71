// A properties-tab notifier for tests that does nothing; fakes derive from
// it and answer what their test watches.
#pragma once

#include "IPropertiesChangeNotifier.h"

class CNullPropertiesNotifier : public IPropertiesChangeNotifier
{
public:
    void OnPropertyChanged(CAnnProp const&, bool, boost::shared_ptr<CPropertiesTab>) override {}
    void OnRunRubyScript(char const*) override {}
    void GetAvailableAnimations(CAtlArray<CAtlString>&) override {}
    void GetAvailableOptionsForAnimation(CAtlString, CAtlArray<CAtlString>&) override {}
    CAnnProp* PropertyForAnimation(CAtlString) override { return nullptr; }
    CLongProp* PropertyForOption(CAtlString, CAtlString) override { return nullptr; }
    void OnSaveToolSettings() override {}
    void SetPropertiesTab(boost::shared_ptr<CPropertiesTab>&) override {}
};
