#include "FoliosetTempFolderHandler.h"

#include "FileServerHelper.h"

#include "utf8utils.h"

namespace v1_0_0 {
namespace Galix {

FoliosetTempFolderHandler::FoliosetTempFolderHandler(const boost::shared_ptr<CAPIServer>& server)
    : CAPIHandler(server)
{
    internalRoute(Tallix::Methods::GET, Tallix::StringBuffer("/foliosettemp/[filename]"),
                  &FoliosetTempFolderHandler::ServeFile, kRouteRestrictedAccess | kRouteRaw);
}

bool FoliosetTempFolderHandler::canRoute()
{
    return true;
}

Tallix::StringBuffer FoliosetTempFolderHandler::Path()
{
    return Tallix::StringBuffer("/foliosettemp/.*");
}

RouteStatus FoliosetTempFolderHandler::ServeFile(const json::jobject& parameters, RouteData& data)
{
    const CAtlString name = MakeWideStringFromUTF8String(CAtlStringA(parameters["filename"].stringValue().c_str()));
    // "." and ".." name folders, which are not served.
    const COrvelFilePath path = COrvelDirectoryPath::GetTempFileDirectoryPath().CreateFilePath(name);
    if (name.IsEmpty() || !path.FileExists() || path.IsDirectory())
        return RouteStatus(500, CAtlString(L"File Not Found"));
    boost::shared_ptr<Tallix::Message> message = data.getRawMessage();
    if (message)
        CFileServerHelper::ReadFileIntoMessage(message, path);
    return RouteStatus(200, CAtlString());
}

} // namespace Galix
} // namespace v1_0_0
