// Whole-buffer reads and writes on a connected socket, shared by the client
// core and the loopback service used in tests.
#pragma once

#include <cstddef>

// Reads exactly `length` bytes; false when the peer closed or an error came.
bool SocketReadFully(int socket, char* data, size_t length);
// Writes all `length` bytes without raising SIGPIPE; false on any failure.
bool SocketWriteFully(int socket, const char* data, size_t length);
