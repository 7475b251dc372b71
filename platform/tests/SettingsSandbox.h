// Test support: points both QSettings scopes at a private temporary folder
// and sets the application's names, restoring the names afterwards. The
// machine-wide settings file is there, empty, as an installation leaves it,
// unless asked otherwise.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

class SettingsSandbox
{
public:
    explicit SettingsSandbox(const QString& organisation = QStringLiteral("Orvel Technologies"),
                             const QString& application = QStringLiteral("Orvel Folioset"), bool machineFile = true)
        : m_savedOrganisation(QCoreApplication::organizationName()),
          m_savedApplication(QCoreApplication::applicationName())
    {
        QDir().mkpath(UserDir());
        QDir().mkpath(SystemDir());
        PointAt(UserDir(), SystemDir());
        QCoreApplication::setOrganizationName(organisation);
        QCoreApplication::setApplicationName(application);
        if (machineFile)
            MakeMachineFile();
    }

    ~SettingsSandbox()
    {
        QCoreApplication::setOrganizationName(m_savedOrganisation);
        QCoreApplication::setApplicationName(m_savedApplication);
        // Later settings objects must never reach the machine's real files.
        static QTemporaryDir idle;
        PointAt(idle.path() + QStringLiteral("/user"), idle.path() + QStringLiteral("/system"));
    }

    QString Root() const { return m_dir.path(); }
    QString UserDir() const { return m_dir.path() + QStringLiteral("/user"); }
    QString SystemDir() const { return m_dir.path() + QStringLiteral("/system"); }

    // The empty machine-wide file of the application's names.
    static void MakeMachineFile()
    {
        QString organisation = QCoreApplication::organizationName();
        if (organisation.isEmpty() || organisation == QLatin1String("orveltech"))
            organisation = QStringLiteral("Orvel Technologies");
        const QString application = QCoreApplication::applicationName();
        const QString file = QSettings(QSettings::NativeFormat, QSettings::SystemScope, organisation,
                                       application.isEmpty() ? QString() : application)
                                 .fileName();
        QDir().mkpath(QFileInfo(file).path());
        QFile(file).open(QIODevice::Append);
    }

    static void PointAt(const QString& user, const QString& system)
    {
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        {
            QSettings::setPath(format, QSettings::UserScope, user);
            QSettings::setPath(format, QSettings::SystemScope, system);
        }
    }

private:
    QTemporaryDir m_dir;
    QString m_savedOrganisation;
    QString m_savedApplication;
};
