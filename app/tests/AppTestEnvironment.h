// The shared set-up of this program's tests (see AppTestEnvironment.cpp).
#pragma once

#include "OVCommandArgs.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

#include <memory>

class CMainWindow;

namespace AppTestEnvironment {

QString root();
// The install folder that the application information answers with.
QString installFolder();
// Stands for the user's temporary folder "/tmp/<login>/".
QString userTemporaryFolder();
// Empties the program's, the organisation's and the language settings.
void clearSettings();
// What a main window of its own needs: empty settings, a stopped add-on
// server with no settings, and no network proxy.
void resetForNewWindow();
// The command line of a start without the welcome program.
OVCommandArgs quietStartArguments();
// A new user's main window of that size with every built-in object kind,
// started quietly, shown and made active; false when it did not become
// active.
bool showQuietWindow(std::unique_ptr<CMainWindow>& window, const QSize& size = QSize(1280, 994));
// Points the last-input records at this process's own shared blocks, as
// every test starts; a test that named blocks of its own calls it after.
void usePrivatePointerRecords();

} // namespace AppTestEnvironment

// Collects Qt warnings while it lives.
class WarningCatcher
{
public:
    WarningCatcher();
    ~WarningCatcher();
    QStringList messages;

private:
    static void handler(QtMsgType type, const QMessageLogContext&, const QString& text);
    static WarningCatcher* s_current;
    QtMessageHandler m_previous;
};
