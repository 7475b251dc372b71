// Where the suite's programs run server discovery: the "BoardServiceDiscovery"
// key of the main program's settings, read by the main program and by the
// companion programs alike, so that all programs of one user (a test's, for
// one) look for and publish their servers at the same place.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class CDiscoverySetting
{
public:
    CDiscoverySetting() = delete;

    // The key, in the general group of the main program's settings file.
    static const char KEY[];

    // "ADDRESS:PORT" of a loopback address or a multicast group, in dotted
    // form, port 1 to 65535: the search never leaves the machine. False for
    // anything else, leaving address and port alone.
    static bool Read(const QString& value, QByteArray* address, quint16* port);

    // Before any board client or channel endpoint exists, since they take
    // the discovery address when they make their sockets: the setting is
    // used when it is valid; unset, or refused with a warning, the usual
    // multicast group stays.
    static void Use();
};
