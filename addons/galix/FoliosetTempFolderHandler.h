// The add-on API's "/foliosettemp/[filename]": a restricted add-on reads
// back a file that lies directly in the program's temporary-files folder,
// such as what the HTTP proxy downloaded for it.
#pragma once

#include "APIHandler.h"

namespace v1_0_0 {
namespace Galix {

class FoliosetTempFolderHandler : public CAPIHandler
{
public:
    explicit FoliosetTempFolderHandler(const boost::shared_ptr<CAPIServer>& server);
    bool canRoute() override;
    Tallix::StringBuffer Path() override;
    static RouteStatus ServeFile(const json::jobject& parameters, RouteData& data);
};

} // namespace Galix
} // namespace v1_0_0
