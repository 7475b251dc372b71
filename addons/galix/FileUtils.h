// The add-on API's "/FileUtils/" routes: the folder behind a named special
// location, the sub-folders and files of a folder, and whether a path
// exists. Paths travel as UTF-8 text.
#pragma once

#include "APIHandler.h"

namespace v1_0_0 {
namespace Galix {

class FileUtils : public CAPIHandler
{
public:
    explicit FileUtils(const boost::shared_ptr<CAPIServer>& server);
    bool canRoute() override;
    Tallix::StringBuffer Path() override;

    static RouteStatus GetSpecialDirectory(const json::jobject& parameters, RouteData& data);
    static RouteStatus ListDirectories(const json::jobject& parameters, RouteData& data);
    static RouteStatus ListFiles(const json::jobject& parameters, RouteData& data);
    static RouteStatus FileExists(const json::jobject& parameters, RouteData& data);
    // No route reaches these two.
    static RouteStatus DeleteFile(const json::jobject& parameters, RouteData& data);
    static RouteStatus CopyFile(const json::jobject& parameters, RouteData& data);

    // The folder identifier of a special location's name; 0 for any other.
    static int SpecialDirectoryId(const std::string& name);
    static void BuildFileFromFilePath(const COrvelFilePath& path, json::jobject& entry);
    static void BuildDirFromDirectoryPath(const COrvelDirectoryPath& path, json::jobject& entry);
};

} // namespace Galix
} // namespace v1_0_0
