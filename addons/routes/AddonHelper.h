// The JSON description of a loaded add-on, as the add-on routes answer it.
#pragma once

#include "AtlString.h"
#include "json.h"

#include <boost/shared_ptr.hpp>

class CAddonHandler;

namespace v1_0_0 {

class AddonHelper
{
public:
    AddonHelper() {}
    ~AddonHelper() {}

    // Undefined without a handler or for an id that names no loaded add-on.
    json::jobject getJSONForAddon(CAtlString const& id, boost::shared_ptr<CAddonHandler> handler);
};

} // namespace v1_0_0
