// The discovery setting: which values are taken, and that every program of
// the suite reads it from the main program's settings.
#include "DiscoverySetting.h"

#include "ServerDiscovery.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSettings>

#include <string>

TEST(DiscoverySetting, OnlyLoopbackAddressesAndMulticastGroupsWithAPortAreTaken)
{
    struct Case {
        const char* value;
        bool taken;
        const char* address;
        quint16 port;
    } cases[] = {
        {"127.0.0.1:41000", true, "127.0.0.1", 41000},
        {"127.0.0.2:1", true, "127.0.0.2", 1},
        {"225.1.2.34:35000", true, "225.1.2.34", 35000},
        {"127.0.0.1:65535", true, "127.0.0.1", 65535},  // the highest port
        {"225.1.2.34:65535", true, "225.1.2.34", 65535},
        {"192.168.1.10:35000", false, "", 0},  // would send queries off the machine
        {"0.0.0.0:35000", false, "", 0},
        {"localhost:35000", false, "", 0},      // names are not looked up
        {"127.0.0.1", false, "", 0},
        {"127.0.0.1:", false, "", 0},
        {"127.0.0.1:0", false, "", 0},
        {"127.0.0.1:65536", false, "", 0},
        {"127.0.0.1:-5", false, "", 0},
        {"127.1:35000", false, "", 0},          // not in the dotted form the sockets read
        {"127.000.0.1:35000", false, "", 0},
        {":35000", false, "", 0},
        {"", false, "", 0},
    };
    for (const Case& c : cases) {
        QByteArray address("unchanged");
        quint16 port = 7;
        EXPECT_EQ(c.taken, CDiscoverySetting::Read(QString::fromLatin1(c.value), &address, &port)) << c.value;
        EXPECT_EQ(c.taken ? QByteArray(c.address) : QByteArray("unchanged"), address) << c.value;
        EXPECT_EQ(c.taken ? c.port : 7, port) << c.value;
    }
}

namespace {

// The main program's settings file in the test's settings folder, and the
// discovery the channel's tests run with, given back at the end.
class DiscoverySettingUse : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_application = QCoreApplication::applicationName();
        m_organisation = QCoreApplication::organizationName();
        m_value = QSettings(QSettings::NativeFormat, QSettings::UserScope, "Orvel Technologies", "Orvel Folioset")
                      .value(CDiscoverySetting::KEY)
                      .toString()
                      .toLatin1();
    }
    void TearDown() override
    {
        SetMainProgramValue(m_value.isEmpty() ? nullptr : m_value.constData());
        QCoreApplication::setApplicationName(m_application);
        QCoreApplication::setOrganizationName(m_organisation);
        CServerDiscovery::SetDiscoveryAddress("127.0.0.1", 0);
    }
    // Null removes the key.
    static void SetMainProgramValue(const char* value)
    {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Orvel Technologies", "Orvel Folioset");
        if (value)
            settings.setValue(CDiscoverySetting::KEY, QString::fromLatin1(value));
        else
            settings.remove(CDiscoverySetting::KEY);
    }

    QString m_application;
    QString m_organisation;
    // What the programs the other tests start read.
    QByteArray m_value;
};

} // namespace

TEST_F(DiscoverySettingUse, EveryProgramOfTheSuiteTakesTheMainProgramsSetting)
{
    struct Case {
        const char* value;  // null: no setting
        const char* address;
        unsigned short port;
    } cases[] = {
        {"127.0.0.1:41234", "127.0.0.1", 41234},
        {"225.1.2.34:41235", "225.1.2.34", 41235},
        {"127.0.0.1:65535", "127.0.0.1", 65535},  // the highest port
        {"192.168.1.10:35000", "127.0.0.1", 0},  // refused: what was there stays
        {nullptr, "127.0.0.1", 0},
    };
    // The companion programs run under names of their own; the main program
    // under its own.
    for (const char* program : {"ScreenSnapper", "pointer", "Orvel Folioset"}) {
        for (const Case& c : cases) {
            QCoreApplication::setOrganizationName("Orvel Technologies");
            QCoreApplication::setApplicationName(program);
            SetMainProgramValue(c.value);
            CServerDiscovery::SetDiscoveryAddress("127.0.0.1", 0);
            CDiscoverySetting::Use();
            const std::string what = std::string(program) + " " + (c.value ? c.value : "unset");
            EXPECT_EQ(c.address, CServerDiscovery::GetDiscoveryAddress()) << what;
            EXPECT_EQ(c.port, CServerDiscovery::GetDiscoveryPort()) << what;
        }
    }
}
