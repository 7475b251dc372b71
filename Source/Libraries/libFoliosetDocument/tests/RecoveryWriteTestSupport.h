// Lets a recovery writer's timed write come, as the window's event loop does.
#pragma once

#include "CrashRecovery.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

// Runs the event loop until the writer has no write due (bounded, so that a
// writer that never writes fails the test instead of hanging it).
inline void RunPendingWrite(CCrashRecovery& writer)
{
    QElapsedTimer waited;
    waited.start();
    while (writer.HasPendingWrite() && waited.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
}
