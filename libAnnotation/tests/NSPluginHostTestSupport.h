// For tests of plug-in windows and containers: a Qt application, a fresh
// plug-in host for each test (so that each finds the stand-in player of
// its own temporary home), a container side that records what a window
// tells it, and waiting for the player's log.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <ostream>
#include <string>
#include <vector>

#include "FakeFlashPlayerTestSupport.h"
#include "IFlashParent.h"
#include "NSPluginHostCtrl.h"

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << '{';
    for (const QString& text : list)
        *out << " \"" << text.toStdString() << '"';
    *out << " }";
}

inline void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "annotation_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
}

// Lets go of the host whatever its users, unloading its plug-in.
inline void ResetPluginHost()
{
    while (NSPluginHostCtrl::pInstance) {
        NSPluginHostCtrl::pInstanceCount = 0;
        NSPluginHostCtrl* host = NSPluginHostCtrl::pInstance;
        host->UnloadPlugin();
        delete host;
    }
    NSPluginHostCtrl::pInstanceCount = 0;
}

class CRecordingFlashParent : public IFlashParent
{
public:
    void InvalidateFlash(tagRECT& rect) override
    {
        calls.push_back("InvalidateFlash " + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
                        std::to_string(rect.right) + "," + std::to_string(rect.bottom));
    }
    HRESULT FSCommandHandler(CAtlStringA const& command, CAtlStringA const& arguments) override
    {
        calls.push_back(std::string("FSCommand ") + command.GetString() + " " + arguments.GetString());
        return 0;
    }
    int GetEnhancedFlashID() override { return 7; }
    void InitializeEnhancedFlash() override { calls.push_back("InitializeEnhancedFlash"); }
    void blockFlashListeners() override {}
    void unblockFlashListeners() override {}
    bool isTransparent() override { return transparent; }
    HRESULT SetVariable(int, CAtlString, CAtlString) override { return 0; }

    std::vector<std::string> calls;
    bool transparent = false;
};

// The log's lines that begin with prefix.
inline QStringList LinesStartingWith(const QStringList& log, const QString& prefix)
{
    QStringList lines;
    for (const QString& line : log)
        if (line.startsWith(prefix))
            lines << line;
    return lines;
}

// Runs the event loop until a line of the log begins with prefix; false
// when none did within the time.
inline bool WaitForLogLine(const ScopedFakeFlashHome& home, const QString& prefix, int milliseconds = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!LinesStartingWith(home.Log(), prefix).isEmpty())
            return true;
    }
    return false;
}

// Runs the event loop for a while.
inline void RunEvents(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}
