// The on-screen pointer tool; one instance per user, later requests arrive
// over the window-message channel.
#include "PointerTool.h"

#include "DiscoverySetting.h"
#include "ProcessInstanceCount.h"

#include <QApplication>
#include <QFile>

namespace
{

// The kernel's command name of this process, as the process list shows it.
QByteArray OwnCommandName()
{
    QFile comm("/proc/self/comm");
    if (!comm.open(QIODevice::ReadOnly))
        return QByteArray("pointer");
    return comm.readAll().trimmed();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (GetProcessInstanceCount(OwnCommandName().constData()) >= 2)
        return 0;
    // The main program's discovery, before the tool's endpoint exists.
    CDiscoverySetting::Use();
    CPointerTool tool(QApplication::arguments());
    tool.ProcessCommandLineArguments();
    return app.exec();
}
