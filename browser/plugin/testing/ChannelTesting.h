// What the tests of the channel and of the renderer share: bytes written as
// hex, fresh local server names, and bounded waits.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QLocalSocket;

namespace ChannelTesting {

// "00000004 0000001A" as bytes; spaces are for reading only.
QByteArray hex(const char* text);
// A local server name no other test process uses.
QString uniqueServerName(const char* stem);
// Serves this thread's events until the condition holds; false when the
// time ran out first.
bool waitFor(const std::function<bool()>& condition, int milliseconds = 10000);
// Reads from a socket, blocking, until it has count bytes or the time ran
// out; what arrived by then.
QByteArray readBytes(QLocalSocket* socket, int count, int milliseconds = 10000);

} // namespace ChannelTesting
