#include "UserFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>

#include "utf8utils.h"

namespace {

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return home;
    const passwd* user = ::getpwuid(::getuid());
    return user && user->pw_dir ? user->pw_dir : "/";
}

// A relative value is ignored, as the rules ask: it would name a folder
// that moves with the working folder.
COrvelDirectoryPath Chosen(const char* variable, const char* fallbackBelowHome)
{
    const char* value = std::getenv(variable);
    std::string folder = value && value[0] == '/' ? std::string(value) : HomeFolder() + "/" + fallbackBelowHome;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return COrvelDirectoryPath(MakeWideStringFromUTF8String(CAtlStringA(folder.c_str())));
}

} // namespace

COrvelDirectoryPath CUserFolders::DataHome()
{
    return Chosen("XDG_DATA_HOME", ".local/share");
}

COrvelDirectoryPath CUserFolders::StateHome()
{
    return Chosen("XDG_STATE_HOME", ".local/state");
}
