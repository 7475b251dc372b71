// For the Flash player host's tests: a temporary home folder holding the
// stand-in player where the host looks first, which writes what the host
// calls into a log there. HOME points here while it lives.
#pragma once

#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class CapturePlayerHome : public QTemporaryDir
{
public:
    CapturePlayerHome() : m_oldHome(qgetenv("HOME"))
    {
        qputenv("HOME", path().toUtf8());
        QDir().mkpath(path() + "/.mozilla/plugins");
        QFile::copy(CAPTURE_FAKE_FLASH, path() + "/.mozilla/plugins/libflashplayer.so");
        qputenv("FAKE_FLASH_LOG", LogPath().toUtf8());
    }
    ~CapturePlayerHome()
    {
        qputenv("HOME", m_oldHome);
        qunsetenv("FAKE_FLASH_LOG");
    }

    QString LogPath() const { return path() + "/calls.log"; }
    void ClearLog() const { QFile::remove(LogPath()); }
    // The log's lines that begin with prefix, in order.
    std::vector<std::string> Calls(const char* prefix) const
    {
        std::vector<std::string> lines;
        QFile file(LogPath());
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        for (const QByteArray& line : file.readAll().split('\n'))
            if (line.startsWith(prefix))
                lines.push_back(line.toStdString());
        return lines;
    }

private:
    QByteArray m_oldHome;
};
