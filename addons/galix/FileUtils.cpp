#include "FileUtils.h"

#include "FileManipulator.h"
#include "utf8utils.h"

#include <functional>

namespace v1_0_0 {
namespace Galix {

namespace {

// Every name: a name pattern of "*.*" would pass over names without a dot.
const wchar_t kAllNames[] = L"*";

std::string Utf8(const CAtlString& text)
{
    const CAtlStringA utf8 = MakeUTF8StringFromUnicodeString(text);
    return std::string(utf8.GetString(), static_cast<size_t>(utf8.GetLength()));
}

CAtlString Wide(const json::jobject& value)
{
    return MakeWideStringFromUTF8String(CAtlStringA(value.stringValue().c_str()));
}

RouteStatus NotSpecified(const wchar_t* key)
{
    return RouteStatus(400, CAtlString(L"\"") + key + L"\" not specified");
}

RouteStatus Done(RouteData& data, bool succeeded)
{
    data.result["Result"] = json::jobject(succeeded ? 200 : 500);
    return RouteStatus(200, CAtlString());
}

// The folder of the body's "Path" listed into the result's member `key`.
RouteStatus ListFolder(RouteData& data, const char* key,
                       const std::function<void(const COrvelDirectoryPath&, json::jobject&)>& list)
{
    const json::jobject& body = data.body;
    if (!body["Path"])
        return NotSpecified(L"Path");
    const COrvelDirectoryPath folder = COrvelDirectoryPath::CreateDirectoryPath(Wide(body["Path"]));
    if (!folder.DirectoryExists())
        return RouteStatus(404, CAtlString(L"Directory not found"));
    json::jobject entries = json::parse("[]");
    list(folder, entries);
    data.result[key] = entries;
    data.result["Result"] = json::jobject(200);
    return RouteStatus(200, CAtlString());
}

} // namespace

FileUtils::FileUtils(const boost::shared_ptr<CAPIServer>& server) : CAPIHandler(server)
{
    const unsigned long flags = kRouteRestrictedAccess | kRouteJson;
    internalRoute(Tallix::Methods::POST, Tallix::StringBuffer("/FileUtils/GetSpecialDirectory"),
                  &FileUtils::GetSpecialDirectory, flags);
    internalRoute(Tallix::Methods::POST, Tallix::StringBuffer("/FileUtils/ListDirectories"),
                  &FileUtils::ListDirectories, flags);
    internalRoute(Tallix::Methods::POST, Tallix::StringBuffer("/FileUtils/ListFiles"), &FileUtils::ListFiles, flags);
    internalRoute(Tallix::Methods::POST, Tallix::StringBuffer("/FileUtils/FileExists"), &FileUtils::FileExists, flags);
}

bool FileUtils::canRoute()
{
    return true;
}

Tallix::StringBuffer FileUtils::Path()
{
    return Tallix::StringBuffer("/FileUtils/.*");
}

int FileUtils::SpecialDirectoryId(const std::string& name)
{
    static const struct {
        const char* name;
        int id;
    } kLocations[] = {{"APPDATA", 26},
                      {"BITBUCKET", 10},
                      {"COMMON_APPDATA", 35},
                      {"COMMON_DESKTOPDIRECTORY", 25},
                      {"DESKTOPDIRECTORY", 16},
                      {"LOCAL_APPDATA", 28},
                      {"MYDOCUMENTS", 12},
                      {"PERSONAL", 5},
                      {"PROGRAM_FILES", 38}};
    for (const auto& location : kLocations)
        if (name == location.name)
            return location.id;
    return 0;
}

void FileUtils::BuildFileFromFilePath(const COrvelFilePath& path, json::jobject& entry)
{
    entry["Path"] = json::jobject(Utf8(path.GetFilePathString()));
    entry["Name"] = json::jobject(Utf8(path.GetFileName()));
    const DWORD size = path.GetFileSize();
    entry["Size"] = json::jobject(size == 0xFFFFFFFF ? -1 : static_cast<int>(size));
    const char* when = path.FileExists() ? path.GetLastModificationTime() : nullptr;
    entry["MTime"] = json::jobject(std::string(when ? when : ""));
}

void FileUtils::BuildDirFromDirectoryPath(const COrvelDirectoryPath& path, json::jobject& entry)
{
    entry["Path"] = json::jobject(Utf8(path.GetDirectoryPathString()));
    entry["Name"] = json::jobject(Utf8(path.GetLastDirectoryName()));
}

RouteStatus FileUtils::GetSpecialDirectory(const json::jobject&, RouteData& data)
{
    const json::jobject& body = data.body;
    if (!body["PathId"])
        return NotSpecified(L"PathId");
    const int id = SpecialDirectoryId(body["PathId"].stringValue());
    COrvelDirectoryPath folder;
    if (id != 0)
        folder = CFileManipulator::GetSpecialDirectory(id, CAtlString());
    if (folder.IsEmptyPath())
        folder = CFileManipulator::GetSpecialDirectory(0, CAtlString());
    data.result["Path"] = json::jobject(Utf8(folder.GetDirectoryPathString()));
    data.result["Result"] = json::jobject(200);
    return RouteStatus(200, CAtlString());
}

RouteStatus FileUtils::ListDirectories(const json::jobject&, RouteData& data)
{
    return ListFolder(data, "Directories", [](const COrvelDirectoryPath& folder, json::jobject& list) {
        COrvelDirectoryPathArray folders;
        folder.ListSubDirectories(CAtlString(kAllNames), folders, false);
        for (size_t i = 0; i < folders.GetCount(); ++i) {
            json::jobject entry;
            BuildDirFromDirectoryPath(folders[i], entry);
            list.push(entry);
        }
    });
}

RouteStatus FileUtils::ListFiles(const json::jobject&, RouteData& data)
{
    return ListFolder(data, "Files", [](const COrvelDirectoryPath& folder, json::jobject& list) {
        COrvelFilePathArray files;
        folder.FindFilesInDirectory(CAtlString(kAllNames), files);
        for (size_t i = 0; i < files.GetCount(); ++i) {
            json::jobject entry;
            BuildFileFromFilePath(files[i], entry);
            list.push(entry);
        }
    });
}

RouteStatus FileUtils::FileExists(const json::jobject&, RouteData& data)
{
    const json::jobject& body = data.body;
    if (!body["Path"])
        return NotSpecified(L"Path");
    data.result["Result"] = json::jobject(COrvelFilePath(Wide(body["Path"])).FileExists());
    return RouteStatus(200, CAtlString());
}

RouteStatus FileUtils::DeleteFile(const json::jobject&, RouteData& data)
{
    const json::jobject& body = data.body;
    if (!body["Path"])
        return NotSpecified(L"Path");
    const COrvelFilePath file(Wide(body["Path"]));
    if (!file.FileExists())
        return RouteStatus(404, CAtlString(L"File not found"));
    return Done(data, CFileManipulator::DeleteFile(file));
}

RouteStatus FileUtils::CopyFile(const json::jobject&, RouteData& data)
{
    const json::jobject& body = data.body;
    if (!body["FromPath"])
        return NotSpecified(L"FromPath");
    if (!body["ToPath"])
        return NotSpecified(L"ToPath");
    const COrvelFilePath source(Wide(body["FromPath"]));
    if (!source.FileExists())
        return RouteStatus(404, CAtlString(L"Source file not found"));
    const COrvelFilePath target(Wide(body["ToPath"]));
    if (target.IsDirectory()) {
        const COrvelDirectoryPath folder = COrvelDirectoryPath::CreateDirectoryPath(target.GetFilePathString());
        if (!folder.DirectoryExists())
            return RouteStatus(404, CAtlString(L"Target directory not found"));
        return Done(data, CFileManipulator::CopyFileTo(source, folder, false));
    }
    return Done(data, CFileManipulator::CopyFileTo(source, target, false));
}

} // namespace Galix
} // namespace v1_0_0
