#include "ExclusiveFile.h"

#include <fcntl.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "utf8utils.h"

int CreateExclusiveFile(const COrvelDirectoryPath& folder, const char* prefix, const char* extension,
                        COrvelFilePath& made)
{
    if (folder.IsEmptyPath())
        return -1;
    const std::string tail(extension ? extension : "");
    std::string pattern(MakeUTF8StringFromUnicodeString(folder.GetDirectoryPathString()).GetString());
    pattern += "/";
    pattern += prefix ? prefix : "";
    pattern += "XXXXXX" + tail;
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int descriptor = ::mkostemps(name.data(), static_cast<int>(tail.size()), O_CLOEXEC);
    if (descriptor >= 0)
        made = COrvelFilePath(MakeWideStringFromUTF8String(CAtlStringA(name.data())));
    return descriptor;
}

