// What the properties tab asks of the application: every changed value,
// the Ruby commands of the recorder and the animation preview, the lists
// of animations, the request to save the tool's settings and the choice of
// an image for an image fill. The application implements it once.
#pragma once

#include <boost/shared_ptr.hpp>

#include "IAnnotation4Base.h"
#include "AnnProp.h"
#include "AtlContainers.h"
#include "AtlString.h"
#include "SDTypes.h"

class CPropertiesTab;
class SDBrushConfigure;

class IPropertiesChangeNotifier
{
public:
    virtual ~IPropertiesChangeNotifier() {}

    // The value belongs to the caller: keep a clone, never the reference.
    virtual void OnPropertyChanged(CAnnProp const& property, bool apply, boost::shared_ptr<CPropertiesTab> tab) = 0;
    virtual void OnRunRubyScript(char const* script) = 0;
    // Untranslated names, in the scripting host's order; may be empty.
    virtual void GetAvailableAnimations(CAtlArray<CAtlString>& names) = 0;
    virtual void GetAvailableOptionsForAnimation(CAtlString animation, CAtlArray<CAtlString>& options) = 0;
    // New values (property 65, and 68 with the option's 1-based position
    // or 0); the caller deletes them.
    virtual CAnnProp* PropertyForAnimation(CAtlString animation) = 0;
    virtual CLongProp* PropertyForOption(CAtlString animation, CAtlString option) = 0;
    virtual void OnSaveToolSettings() = 0;
    // Asks the user for what the fill of that kind needs (an image file);
    // false when the user gave nothing usable. This version agrees and
    // leaves the fill alone.
    virtual bool OnQueryBrush(eSDBrushType /*type*/, SDBrushConfigure& /*brush*/) { return true; }
    virtual void SetPropertiesTab(boost::shared_ptr<CPropertiesTab>& tab) = 0;
};
