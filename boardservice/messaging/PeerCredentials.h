// Who is at the other end of a loopback TCP connection: the owner of the
// peer's socket, as the kernel's table of TCP sockets lists it. Lets a
// server refuse, and a client avoid, programs of other users.
#pragma once

#include <netinet/in.h>
#include <sys/types.h>

#include <string>

class CPeerCredentials
{
public:
    CPeerCredentials() = delete;

    // True when the peer's socket belongs to this process's effective user;
    // false when it does not or cannot be found.
    static bool IsPeerSameUser(int descriptor);
    static bool GetPeerOwner(int descriptor, uid_t* owner);
    // The owner of the socket bound to local and connected to remote in a
    // table laid out as /proc/net/tcp.
    static bool FindSocketOwner(const std::string& table, const sockaddr_in& local, const sockaddr_in& remote,
                                uid_t* owner);
};
