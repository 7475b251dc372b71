// A raw TCP peer for the HTTP stack's tests: reads with bounded waits, so
// that a test never hangs on a connection that stays silent.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace TallixTest {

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
