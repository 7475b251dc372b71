#include "SocketIO.h"

#include <sys/socket.h>
#include <sys/types.h>

#include <cerrno>

bool SocketReadFully(int socket, char* data, size_t length)
{
    while (length > 0) {
        const ssize_t got = recv(socket, data, length, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        data += got;
        length -= size_t(got);
    }
    return true;
}

bool SocketWriteFully(int socket, const char* data, size_t length)
{
    while (length > 0) {
        const ssize_t sent = send(socket, data, length, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        data += sent;
        length -= size_t(sent);
    }
    return true;
}
