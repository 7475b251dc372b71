// The views draw text and read the palette, which need the widget
// application, and build page objects through the object factory: both are
// set up once, before any test of this program runs. Preferences that page
// objects read go to a private folder; board discovery stays on 127.0.0.1.
#include <gtest/gtest.h>

#include "AnnotationKinds.h"
#include "ServerDiscovery.h"

#include <QApplication>
#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <clocale>

namespace {

class ViewEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "toolbarmarkup_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QApplication(argc, argv);
        static QTemporaryDir folder;
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
            QSettings::setPath(format, QSettings::UserScope, folder.path() + "/user");
            QSettings::setPath(format, QSettings::SystemScope, folder.path() + "/system");
        }
        // Page objects write their numbers with "%f".
        setlocale(LC_NUMERIC, "C");
        RegisterBuiltInAnnotationKinds();
        // Hosts have board clients, which look for the board service: on
        // 127.0.0.1 only, sending nothing unless a test's fake service
        // gives discovery a port.
        CServerDiscovery::SetDiscoveryAddress("127.0.0.1", 0);
    }
};

::testing::Environment* const viewEnvironment = ::testing::AddGlobalTestEnvironment(new ViewEnvironment);

} // namespace
