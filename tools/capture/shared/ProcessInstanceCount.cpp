// The process list is read from /proc: the command name of each process
// whose effective owner is this user, as "ps xwco command" would list it.
#include "ProcessInstanceCount.h"

#include <QString>

#include <cctype>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{

// Command names are matched by this many leading characters at most.
const size_t kPatternLength = 14;
// What "ps" prints above the names.
const char kHeaderLine[] = "COMMAND";

bool IsProcessFolder(const char* name)
{
    if (!*name)
        return false;
    for (const char* c = name; *c; ++c)
        if (!isdigit(static_cast<unsigned char>(*c)))
            return false;
    return true;
}

// The effective user of the process, from the "Uid:" line of its status.
bool EffectiveUser(const std::string& folder, uid_t& user)
{
    std::ifstream status(folder + "/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.compare(0, 4, "Uid:") != 0)
            continue;
        unsigned long real = 0, effective = 0;
        if (sscanf(line.c_str() + 4, "%lu %lu", &real, &effective) != 2)
            return false;
        user = static_cast<uid_t>(effective);
        return true;
    }
    return false;
}

bool CommandName(const std::string& folder, std::string& name)
{
    std::ifstream comm(folder + "/comm");
    return static_cast<bool>(std::getline(comm, name));
}

} // namespace

int GetProcessInstanceCount(const char* name)
{
    const std::string pattern = std::string(name ? name : "").substr(0, kPatternLength);
    DIR* proc = opendir("/proc");
    if (!proc)
        return 0;

    int count = std::string(kHeaderLine).find(pattern) != std::string::npos ? 1 : 0;
    const uid_t me = geteuid();
    while (dirent* entry = readdir(proc))
    {
        if (!IsProcessFolder(entry->d_name))
            continue;
        const std::string folder = std::string("/proc/") + entry->d_name;
        uid_t owner = 0;
        std::string command;
        // A process that ends while the list is read is simply not counted.
        if (!EffectiveUser(folder, owner) || owner != me || !CommandName(folder, command))
            continue;
        if (command.find(pattern) != std::string::npos)
            ++count;
    }
    closedir(proc);
    return count;
}

int GetProcessInstanceCount(const CAtlString& name)
{
    return GetProcessInstanceCount(QString(name).toLatin1().constData());
}
