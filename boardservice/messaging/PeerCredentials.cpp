#include "PeerCredentials.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

const char kTcpTable[] = "/proc/net/tcp";

// "0100007F:1F90": the address as the kernel prints its 32 bits, then the
// port in host order.
bool SameEndpoint(const std::string& field, const sockaddr_in& endpoint)
{
    unsigned address = 0;
    unsigned port = 0;
    char rest = 0;
    if (sscanf(field.c_str(), "%8X:%4X%c", &address, &port, &rest) != 2)
        return false;
    return address == endpoint.sin_addr.s_addr && port == ntohs(endpoint.sin_port);
}

} // namespace

bool CPeerCredentials::FindSocketOwner(const std::string& table, const sockaddr_in& local, const sockaddr_in& remote,
                                       uid_t* owner)
{
    std::istringstream lines(table);
    std::string line;
    std::getline(lines, line);  // the heading
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string slot, localField, remoteField, state, queues, timer, retransmits;
        long long uid = -1;
        if (!(fields >> slot >> localField >> remoteField >> state >> queues >> timer >> retransmits >> uid))
            continue;
        if (uid < 0 || !SameEndpoint(localField, local) || !SameEndpoint(remoteField, remote))
            continue;
        *owner = static_cast<uid_t>(uid);
        return true;
    }
    return false;
}

bool CPeerCredentials::GetPeerOwner(int descriptor, uid_t* owner)
{
    sockaddr_in ours{};
    sockaddr_in theirs{};
    socklen_t size = sizeof ours;
    if (getsockname(descriptor, reinterpret_cast<sockaddr*>(&ours), &size) != 0 || ours.sin_family != AF_INET)
        return false;
    size = sizeof theirs;
    if (getpeername(descriptor, reinterpret_cast<sockaddr*>(&theirs), &size) != 0 || theirs.sin_family != AF_INET)
        return false;
    std::ifstream file(kTcpTable);
    if (!file)
        return false;
    std::ostringstream table;
    table << file.rdbuf();
    // The peer's socket is the one bound where ours is connected.
    return FindSocketOwner(table.str(), theirs, ours, owner);
}

bool CPeerCredentials::IsPeerSameUser(int descriptor)
{
    uid_t owner = 0;
    return GetPeerOwner(descriptor, &owner) && owner == geteuid();
}
