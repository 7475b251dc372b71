// A raw TCP peer for the HTTP stack's tests: reads with bounded waits, so
// that a test never hangs on a connection that stays silent.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace TallixTest {

// A plain blocking socket connected to 127.0.0.1:port; reads give up
// after 30 s instead of waiting for ever.
inline int RawConnect(int port)
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(s);
        return -1;
    }
    timeval limit = {30, 0};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    return s;
}

// Reads until `end` has arrived (the text up to and with it is returned and
// the rest kept in `rest`), the peer closes or `seconds` pass.
inline std::string ReadUntil(int socket, const std::string& end, double seconds = 10, std::string* rest = nullptr)
{
    std::string got = rest ? *rest : std::string();
    if (rest)
        rest->clear();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        const size_t at = end.empty() ? std::string::npos : got.find(end);
        if (at != std::string::npos) {
            if (rest)
                *rest = got.substr(at + end.size());
            return got.substr(0, at + end.size());
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return got;
        pollfd wait = {socket, POLLIN, 0};
        if (poll(&wait, 1, static_cast<int>(left.count())) <= 0)
            return got;
        char buffer[4096];
        const ssize_t n = recv(socket, buffer, sizeof buffer, 0);
        if (n <= 0)
            return got;
        got.append(buffer, static_cast<size_t>(n));
    }
}

// Reads until `got` holds `count` bytes, the peer closes or `seconds`
// pass without a byte.
inline void ReadBytes(int socket, std::string& got, size_t count, double seconds = 10)
{
    while (got.size() < count) {
        pollfd wait = {socket, POLLIN, 0};
        if (poll(&wait, 1, static_cast<int>(seconds * 1000)) <= 0)
            return;
        char buffer[65536];
        const ssize_t n = recv(socket, buffer, std::min(sizeof buffer, count - got.size()), 0);
        if (n <= 0)
            return;
        got.append(buffer, static_cast<size_t>(n));
    }
}

// Everything until the peer closes (or `seconds` pass).
inline std::string ReadToEnd(int socket, double seconds = 10)
{
    return ReadUntil(socket, std::string(), seconds);
}

// True when the peer closes its end (or resets it) within `seconds`;
// bytes before the close are skipped.
inline bool ClosesWithin(int socket, double seconds = 10)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd wait = {socket, POLLIN, 0};
        if (poll(&wait, 1, static_cast<int>(left.count())) <= 0)
            return false;
        char buffer[4096];
        if (recv(socket, buffer, sizeof buffer, 0) <= 0)
            return true;
    }
}

inline bool SendText(int socket, const std::string& text)
{
    size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = send(socket, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

} // namespace TallixTest
