// Installs a stand-in Flash player under a temporary home folder for the
// scope (HOME points there), and reads the calls the player recorded.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdlib>

class ScopedFakeFlashHome
{
public:
    ScopedFakeFlashHome() : m_oldHome(qgetenv("HOME"))
    {
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("FAKE_FLASH_LOG", LogPath().toUtf8());
    }
    ~ScopedFakeFlashHome()
    {
        qputenv("HOME", m_oldHome);
        qunsetenv("FAKE_FLASH_LOG");
    }

    // variant: "player", "failing", "nonew" or "noinit"; folder below home.
    QString Install(const char* variant, const QString& folder = ".mozilla/plugins")
    {
        QDir(m_home.path()).mkpath(folder);
        QString target = m_home.filePath(folder + "/libflashplayer.so");
        QFile::remove(target);
        QFile::copy(QString(FAKE_FLASH_DIR) + "/" + variant + "/libflashplayer.so", target);
        return target;
    }
    QString InstallBytes(const QByteArray& bytes, const QString& folder = ".mozilla/plugins")
    {
        QDir(m_home.path()).mkpath(folder);
        QString target = m_home.filePath(folder + "/libflashplayer.so");
        QFile file(target);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return target;
    }

    QString LogPath() const { return m_home.filePath("player.log"); }
    QStringList Log() const
    {
        QFile file(LogPath());
        if (!file.open(QIODevice::ReadOnly))
            return QStringList();
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    QString Home() const { return m_home.path(); }

private:
    QTemporaryDir m_home;
    QByteArray m_oldHome;
};
