// The channel's tests keep their port records in a private settings folder
// (shared with the endpoints they start as programs of their own), and
// discovery stays on 127.0.0.1 without sending anything. The programs they
// start read the main program's discovery setting there: a loopback port
// that this process holds, so that what they publish reaches no other
// program and none answers them.
#include "IPCTestEnvironment.h"

#include "ConnectionTestSupport.h"
#include "DiscoverySetting.h"
#include "ServerDiscovery.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

QTemporaryDir* tree = nullptr;
ConnectionTest::UdpPeer* heldDiscoveryPort = nullptr;

class IPCEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        tree = new QTemporaryDir;
        const QString root = tree->path();
        QDir().mkpath(root + "/home");
        QDir().mkpath(root + "/config");
        setenv("HOME", (root + "/home").toLocal8Bit().constData(), 1);
        setenv("XDG_CONFIG_HOME", (root + "/config").toLocal8Bit().constData(), 1);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, root + "/config");
        CServerDiscovery::SetDiscoveryAddress("127.0.0.1", 0);
        heldDiscoveryPort = new ConnectionTest::UdpPeer;
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Orvel Technologies", "Orvel Folioset")
            .setValue(CDiscoverySetting::KEY, QString("127.0.0.1:%1").arg(heldDiscoveryPort->port));
    }
    void TearDown() override
    {
        delete heldDiscoveryPort;
        heldDiscoveryPort = nullptr;
        delete tree;
        tree = nullptr;
    }
};

::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new IPCEnvironment);

} // namespace

void IPCTestEnvironment::ClearPortRecords()
{
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "Orvel Technologies", "IPCServerPort").clear();
}

bool IPCTestEnvironment::HasPortRecord(const unsigned char* handshake)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Orvel Technologies", "IPCServerPort");
    settings.beginGroup("libAppCommunicator");
    return settings.contains(QString::fromLatin1(reinterpret_cast<const char*>(handshake), 15));
}
