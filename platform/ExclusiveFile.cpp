#include "ExclusiveFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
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

COrvelFilePath WriteExclusiveFile(const COrvelDirectoryPath& folder, const char* prefix, const char* extension,
                                  const BYTE* bytes, size_t length)
{
    COrvelFilePath made;
    const int descriptor = CreateExclusiveFile(folder, prefix, extension, made);
    if (descriptor < 0)
        return COrvelFilePath();
    bool written = true;
    size_t done = 0;
    while (written && done < length) {
        const ssize_t step = ::write(descriptor, bytes + done, length - done);
        if (step > 0)
            done += static_cast<size_t>(step);
        else if (step < 0 && errno == EINTR)
            continue;
        else
            written = false;
    }
    if (::close(descriptor) != 0)
        written = false;
    if (!written) {
        ::unlink(MakeUTF8StringFromUnicodeString(made.GetFilePathString()).GetString());
        return COrvelFilePath();
    }
    return made;
}
