// The add-on API's settings of the environment: the languages the program
// works in, a user id, and the transparent colour of the calling widget's
// own object.
#pragma once

#include "APIHandler.h"

namespace v1_0_0 {

class Settings : public CAPIHandler
{
public:
    explicit Settings(const boost::shared_ptr<CAPIServer>& server);
    bool canRoute() override;
    Tallix::StringBuffer Path() override;

    RouteStatus getLocales(const json::jobject& params, RouteData& data);
    // Spelled as the API has always named it.
    RouteStatus setTansparentColor(const json::jobject& params, RouteData& data);
    RouteStatus uid(const json::jobject& params, RouteData& data);

    // Red in the lowest byte; each component keeps its low 8 bits.
    static unsigned long ColourReference(int red, int green, int blue);
};

} // namespace v1_0_0
