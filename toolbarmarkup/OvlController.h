// What a view tree needs of the application: it receives the triggers
// addressed to the application and supplies images and display texts.
#pragma once

#include "AtlString.h"

#include <boost/shared_ptr.hpp>

class OvlEvent;
class OvlTrigger;
class OvlWidgetView;
class SDImage;

class OvlController
{
public:
    virtual ~OvlController();

    // The event may be empty. Does nothing here.
    virtual void OnTrigger(OvlWidgetView* source, const boost::shared_ptr<OvlTrigger>& trigger,
                           const boost::shared_ptr<OvlEvent>& event);
    // Empty text here.
    virtual CAtlString GetApplicationPath();
    // The picture named after the "#" of an image source; empty here.
    virtual boost::shared_ptr<SDImage> GetImageResource(const CAtlString& name);
    // The text shown for a text written in a document.
    virtual CAtlString GetStringForAlias(const CAtlString& text) = 0;
};
