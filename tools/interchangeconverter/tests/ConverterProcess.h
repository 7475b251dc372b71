// Runs a converter program as the main program does, for tests that check
// its command line, messages and exit status.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct ConverterRun
{
    int exitCode = -1;
    QByteArray output;
    bool finished = false;
};

// Runs the program as the main program does, without a display.
inline ConverterRun RunProgram(const QString& program, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ConverterRun run;
    run.finished = process.waitForFinished(30000);
    if (!run.finished)
        process.kill();
    run.exitCode = process.exitCode();
    run.output = process.readAllStandardOutput();
    return run;
}
