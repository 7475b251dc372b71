/*
 * Takes one text from the user's settings, checks that it names a local IPv4 address and a port,
 * and passes it on to server discovery. Use fetches the text, Read splits and checks it with
 * IsLocalAddress, and only an accepted pair reaches CServerDiscovery.
 */
#include "DiscoverySetting.h"

#include "ServerDiscovery.h"

#include <QSettings>
#include <QVariant>

#include <arpa/inet.h>
#include <netinet/in.h>

const char CDiscoverySetting::KEY[] = "BoardServiceDiscovery";

namespace {

// The main program's settings, whichever program reads them.
const char kOrganisation[] = "Orvel Technologies";
const char kApplication[] = "Orvel Folioset";

// A loopback address or a multicast group, written exactly as the sockets
// read it back.
bool IsLocalAddress(const QByteArray& host)
{
    in_addr parsed{};
    if (inet_pton(AF_INET, host.constData(), &parsed) != 1)
        return false;
    char written[INET_ADDRSTRLEN] = {};
    if (!inet_ntop(AF_INET, &parsed, written, sizeof written) || host != written)
        return false;
    const uint32_t value = ntohl(parsed.s_addr);
    return (value >> 24) == IN_LOOPBACKNET || IN_MULTICAST(value);
}

} // namespace

bool CDiscoverySetting::Read(const QString& value, QByteArray* address, quint16* port)
{
    const int colon = value.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    bool numeric = false;
    const uint number = value.mid(colon + 1).toUInt(&numeric);
    if (!numeric || number == 0 || number > 65535)
        return false;
    const QString host = value.left(colon);
    const QByteArray latin = host.toLatin1();
    // Characters outside Latin-1 do not survive the conversion, so comparing back refuses them
    // before the address is parsed.
    if (QString::fromLatin1(latin) != host || !IsLocalAddress(latin))
        return false;
    *address = latin;
    *port = static_cast<quint16>(number);
    return true;
}

void CDiscoverySetting::Use()
{
    const QVariant value =
        QSettings(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, kApplication).value(KEY);
    if (!value.isValid())
        return;
    QByteArray address;
    quint16 port = 0;
    if (!Read(value.toString(), &address, &port)) {
        qWarning("The board service discovery setting \"%s\" is not a loopback or multicast ADDRESS:PORT; "
                 "the usual discovery is used.",
                 qPrintable(value.toString()));
        return;
    }
    CServerDiscovery::SetDiscoveryAddress(address.constData(), port);
}
