// Registry-style preferences over QSettings.
#include "Preference.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <ctime>
#include <memory>
#include <fcntl.h>
#include <unistd.h>

namespace
{

QString OrganisationName()
{
    QString organisation = QCoreApplication::organizationName();
    if (organisation.isEmpty() || organisation == QLatin1String("orveltech"))
        organisation = QStringLiteral("Orvel Technologies");
    return organisation;
}

QString QtKey(const CAtlString& keyPath, const CAtlString& valueName)
{
    return QString(ConvertSeparators(keyPath)) + QLatin1Char('/') + QString(valueName);
}

// QSettings only writes when it is destroyed or synced; a write must reach
// the file before we answer, and a failed write must not look like success.
unsigned long FlushAndDispose(QSettings* settings)
{
    settings->sync();
    unsigned long result = PREFERENCE_OK;
    switch (settings->status())
    {
    case QSettings::NoError:
        break;
    case QSettings::AccessError:
        result = PREFERENCE_ACCESS_DENIED;
        break;
    case QSettings::FormatError:
        result = PREFERENCE_INVALID_DATA;
        break;
    }
    delete settings;
    return result;
}

// Whether the settings file may be written, or made where it is missing.
// Qt's own question (isWritable) makes the missing folders to find out; this
// makes nothing, so that a program that only reads leaves the machine's
// settings as they were.
bool MayBeWritten(const QString& fileName)
{
    const QFileInfo file(fileName);
    if (file.exists())
        return ::access(QFile::encodeName(fileName).constData(), W_OK) == 0;
    // The nearest folder on the way that is there has to take what is missing.
    QString path = file.absolutePath();
    while (!QFileInfo::exists(path)) {
        const QString up = QFileInfo(path).absolutePath();
        if (up == path)
            return false;
        path = up;
    }
    return QFileInfo(path).isDir() && ::access(QFile::encodeName(path).constData(), W_OK | X_OK) == 0;
}

} // namespace

CAtlString ConvertSeparators(const CAtlString& keyPath)
{
    QString path = keyPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    int first = 0;
    int last = path.size();
    while (first < last && path.at(first) == QLatin1Char('/'))
        ++first;
    while (last > first && path.at(last - 1) == QLatin1Char('/'))
        --last;
    return CAtlString(path.mid(first, last - first));
}

QSettings* CreateQSettingsObject(int scope)
{
    const QString application = QCoreApplication::applicationName();
    const QString organisation = OrganisationName();
    const QString app = application.isEmpty() ? QString() : application;
    if (scope == 0) {
        // The machine-wide settings, wherever they may be written, even
        // before they hold a file: what an administrator sets there reaches
        // every user.
        std::unique_ptr<QSettings> machine(
            new QSettings(QSettings::NativeFormat, QSettings::SystemScope, organisation, app));
        if (MayBeWritten(machine->fileName()))
            return machine.release();
    }
    // The user's file, which reads the machine-wide one where it holds no
    // value of its own.
    return new QSettings(QSettings::NativeFormat, QSettings::UserScope, organisation, app);
}

CAtlString GetPreferenceString(int scope, const CAtlString& keyPath, const CAtlString& valueName,
                               const CAtlString& defaultValue, unsigned long* status,
                               const CAtlString& /*domain*/)
{
    if (status)
        *status = PREFERENCE_OK;
    QSettings* settings = CreateQSettingsObject(scope);
    if (!settings)
        return CAtlString();
    const QString key = QtKey(keyPath, valueName);
    if (!settings->contains(key) && status)
        *status = PREFERENCE_NOT_FOUND;
    CAtlString value(settings->value(key, QString(defaultValue)).toString());
    delete settings;
    return value;
}

int GetPreferenceInt(int scope, const CAtlString& keyPath, const CAtlString& valueName,
                     int defaultValue, unsigned long* status, const CAtlString& /*domain*/)
{
    if (status)
        *status = PREFERENCE_OK;
    QSettings* settings = CreateQSettingsObject(scope);
    if (!settings)
        return defaultValue;
    const QString key = QtKey(keyPath, valueName);
    if (!settings->contains(key) && status)
        *status = PREFERENCE_NOT_FOUND;
    const int value = settings->value(key, defaultValue).toInt();
    delete settings;
    return value;
}

unsigned long WritePreferenceString(int scope, const CAtlString& keyPath, const CAtlString& valueName,
                                    const CAtlString& value, const CAtlString& /*domain*/)
{
    QSettings* settings = CreateQSettingsObject(scope);
    if (!settings)
        return PREFERENCE_NO_SETTINGS;
    settings->setValue(QtKey(keyPath, valueName), QString(value));
    return FlushAndDispose(settings);
}

unsigned long WritePreferenceInt(int scope, const CAtlString& keyPath, const CAtlString& valueName,
                                 int value, const CAtlString& /*domain*/)
{
    QSettings* settings = CreateQSettingsObject(scope);
    if (!settings)
        return PREFERENCE_NO_SETTINGS;
    settings->setValue(QtKey(keyPath, valueName), value);
    return FlushAndDispose(settings);
}

unsigned long DeletePreference(int scope, const CAtlString& keyPath, const CAtlString& valueName,
                               const CAtlString& /*domain*/)
{
    QSettings* settings = CreateQSettingsObject(scope);
    if (!settings)
        return PREFERENCE_NO_SETTINGS;
    settings->remove(QtKey(keyPath, valueName));
    return FlushAndDispose(settings);
}

unsigned long RecursivePreferenceDelete(int scope, const CAtlString& keyPath,
                                        const CAtlString& /*domain*/)
{
    QSettings* settings = CreateQSettingsObject(scope);
    if (!settings)
        return PREFERENCE_NO_SETTINGS;
    settings->remove(QString(ConvertSeparators(keyPath)));
    return FlushAndDispose(settings);
}

unsigned long ListPreferences(int scope, const CAtlString& keyPath, CAtlArray<CAtlString>& names,
                              const CAtlString& /*domain*/)
{
    QSettings* settings = CreateQSettingsObject(scope);
    if (!settings)
        return PREFERENCE_NO_SETTINGS;
    settings->beginGroup(QString(ConvertSeparators(keyPath)));
    for (const QString& group : settings->childGroups())
        names.Add(CAtlString(group));
    for (const QString& key : settings->childKeys())
        names.Add(CAtlString(key));
    delete settings;
    return PREFERENCE_OK;
}

bool CanWriteToDefaultSettingsPath(QSettings* settings, const QString& organisation,
                                   const QString& application)
{
    QString fileName;
    if (settings)
    {
        fileName = settings->fileName();
    }
    else
    {
        fileName = QStringLiteral("/etc/xdg/") + organisation;
        if (!application.isEmpty())
            fileName += QLatin1Char('/') + application + QStringLiteral(".conf");
    }

    const QByteArray nativeName = QFile::encodeName(fileName);
    if (access(nativeName.constData(), R_OK | W_OK) == 0)
        return true;

    // The file may not exist yet: try to create a probe file beside it.
    const int slash = fileName.lastIndexOf(QLatin1Char('/'));
    const QString folder = fileName.left(slash + 1);
    const time_t now = time(nullptr);
    char stamp[64] = {0};
    ctime_r(&now, stamp);
    const QByteArray probe = QFile::encodeName(folder) + QByteArray(stamp);
    const int fd = creat(probe.constData(), 0600);
    if (fd < 0)
        return false;
    close(fd);
    unlink(probe.constData());
    return true;
}
