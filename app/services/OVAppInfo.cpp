#include "OVAppInfo.h"

#include "BuildInfo.h"
#include "LinuxBoardSettingCache.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QRegExp>
#include <QSettings>

#include <unistd.h>

// Resources compiled into this library; registered before the first lookup.
static void initAppResources()
{
    static bool done = false;
    if (!done) {
        Q_INIT_RESOURCE(folioset);
        Q_INIT_RESOURCE(folioset_pictures);
        done = true;
    }
}

namespace {

const char* const kRecentDirectoryListKey = "MainWindow/RecentDirectoryList";
const char* const kLastBrowsedDirKey = "MainWindow/LastBrowsedDirectory";
const char* const kBrowserPathKey = "BrowserPath";

const uint32_t kVideoCapabilities = 0xfc00000;
const uint32_t kSoundCapabilities = 0x70000;

int probeTimeout = 30000;
// -1: ask the system; 0 or 1: the answer a test has fixed.
int rootOverride = -1;
QString languagePath;

// Entries of the folder not beginning with ".", followed into subfolders.
QStringList findFilesInSubDirectories(const QDir& dir, bool fullPaths, bool listFolders)
{
    QStringList found;
    const QStringList entries = dir.entryList().filter(QRegExp("^[^\\.][^\\.]?.*$"));
    for (const QString& entry : entries) {
        const QFileInfo info(dir.path() + "/" + entry);
        if (info.isFile() && !listFolders) {
            found.append(info.absoluteFilePath());
            continue;
        }
        QDir sub(dir);
        sub.setPath(info.absoluteFilePath());
        if (listFolders)
            found.append(fullPaths ? info.absoluteFilePath() : entry);
        found += findFilesInSubDirectories(sub, true, false);
    }
    return found;
}

} // namespace

const QString OVAppInfo::ApplicationName = QStringLiteral("Orvel Folioset");
const QString OVAppInfo::OrganizationName = QStringLiteral("Orvel Technologies");
const QString OVAppInfo::DefaultOrganizationName = QStringLiteral("Orvel Technologies");
const QString OVAppInfo::DomainName = QStringLiteral("orveltech.com");

QString OVAppInfo::ApplicationPath;
QString OVAppInfo::DesktopPath;
QString OVAppInfo::HomePath;
OVAppInfo* OVAppInfo::appInfo = nullptr;

OVAppInfo* OVAppInfo::applicationInfo()
{
    if (!appInfo)
        appInfo = new OVAppInfo;
    return appInfo;
}

OVAppInfo::OVAppInfo()
    : screenSnapperPath()
    , videoEncoderPath()
    , soundEncoderPath()
{
    QCoreApplication::setOrganizationName(OrganizationName);
    QCoreApplication::setOrganizationDomain(DomainName);
    QCoreApplication::setApplicationName(ApplicationName);
    inThemeMode = false;
    inGroupView = false;
    videoEncoderPath = QLatin1String("");
    soundEncoderPath = QLatin1String("");
    videoCapabilities = 0;
    soundCapabilities = 0;
    UpdateVideoCapabilities();
    UpdateSoundCapabilities();
}

QString OVAppInfo::applicationName()
{
    return ApplicationName;
}

QString OVAppInfo::applicationVersion()
{
    return QString::fromLatin1(::applicationVersion());
}

QString OVAppInfo::buildDate()
{
    return QString::fromLatin1(::buildDate());
}

QString OVAppInfo::buildVersion()
{
    QString id = QString::fromLatin1(::buildVersion());
    id.remove(QStringLiteral("[:"));
    id.remove(QStringLiteral(":]"));
    return id;
}

QString OVAppInfo::applicationPath()
{
    if (ApplicationPath.isEmpty()) {
        QFileInfo info(QStringLiteral("/proc/self/exe"));
        info = QFileInfo(info.symLinkTarget());
        ApplicationPath = info.canonicalPath();
    }
    return ApplicationPath;
}

QString OVAppInfo::applicationToolsPath()
{
    return applicationPath() + "/tools";
}

QString OVAppInfo::applicationPluginsPath()
{
    return applicationPath() + "/plugins";
}

QString OVAppInfo::applicationDocumentationPath()
{
    return applicationPath() + "/documentation";
}

QString OVAppInfo::applicationResourcesPath()
{
    return applicationPath() + "/resources";
}

QString OVAppInfo::applicationLibraryPath()
{
    return applicationPath() + "/supportlibs";
}

QString OVAppInfo::libraryPath()
{
    return QLatin1String("");
}

QString OVAppInfo::desktopPath()
{
    if (DesktopPath.isEmpty())
        DesktopPath = QString::fromLocal8Bit(qgetenv("HOME")) + "/Desktop";
    return DesktopPath;
}

QString OVAppInfo::homePath()
{
    if (HomePath.isEmpty())
        HomePath = QString::fromLocal8Bit(qgetenv("HOME"));
    return HomePath;
}

QString OVAppInfo::pathForResource(const QString& name, const QString& folder)
{
    initAppResources();
    const QString suffix = QFileInfo(name).completeSuffix();
    QString candidate = QStringLiteral(":/");
    if (QImageReader::supportedImageFormats().contains(suffix.toLatin1()) || suffix == QLatin1String("wav"))
        candidate += "resources/" + folder + "/" + name;
    else if (suffix == QLatin1String("html"))
        candidate += "documentation/" + folder + "/" + name;
    else
        return QString();
    return QFile::exists(candidate) ? candidate : QString();
}

template <>
QIcon OVAppInfo::getResource<QIcon>(const QString& name)
{
    const QString path = pathForResource(name, QString());
    return path.isEmpty() ? QIcon() : QIcon(path);
}

template <>
QPixmap OVAppInfo::getResource<QPixmap>(const QString& name)
{
    const QString path = pathForResource(name, QString());
    return path.isEmpty() ? QPixmap() : QPixmap(path);
}

template <>
QCursor OVAppInfo::getResource<QCursor>(const QString& name)
{
    return QCursor(getResource<QPixmap>(name), -1, -1);
}

QStringList OVAppInfo::localizations()
{
    QDir dir(applicationDocumentationPath());
    dir.setFilter(QDir::Dirs);
    dir.setNameFilters(QStringList() << QStringLiteral("*.lproj"));
    QStringList codes = findFilesInSubDirectories(dir, false, true);
    dir.setPath(applicationResourcesPath());
    codes += findFilesInSubDirectories(dir, false, true);
    codes.sort();
    codes.removeDuplicates();
    codes.replaceInStrings(QStringLiteral(".lproj"), QString());
    return codes;
}

QString& OVAppInfo::applicationLanguagePath(const QString& product)
{
    if (!languagePath.isEmpty())
        return languagePath;
    QSettings setup(QSettings::SystemScope, DefaultOrganizationName, QStringLiteral("Dudorivo Vevir"));
    setup.beginGroup(product);
    languagePath = setup.value(QStringLiteral("LanguagesFolder")).toString();
    const QString first = setup.value(QStringLiteral("LanguagesFolder1")).toString();
    const QString second = setup.value(QStringLiteral("LanguagesFolder2")).toString();
    if (languagePath.isEmpty())
        languagePath = first.isEmpty() ? second : first;
    setup.endGroup();
    if (!QDir(languagePath).exists()) {
        if (QDir(first).exists())
            languagePath = first;
        else if (QDir(second).exists())
            languagePath = second;
    }
    // No folder recorded at all: the installation's own language folder,
    // when it has one.
    if (languagePath.isEmpty()) {
        const QString own = applicationInfo()->applicationResourcesPath() + "/Languages/";
        if (QDir(own).exists())
            languagePath = own;
    }
    return languagePath;
}

QString OVAppInfo::currentLocale()
{
    CORVELLanguageSettingsCache* cache = CORVELLanguageSettingsCache::GetInstance(CAtlString());
    return cache ? QString(cache->GetCurrentUserLanguageLocaleCode()) : QString();
}

QStringList OVAppInfo::getRecentDirectoryList()
{
    QSettings settings;
    if (!settings.contains(kRecentDirectoryListKey))
        return QStringList() << QDir::homePath();
    return settings.value(kRecentDirectoryListKey).toStringList();
}

QString OVAppInfo::getLastBrowsedDirectory()
{
    QSettings settings;
    return settings.value(kLastBrowsedDirKey, QDir::homePath()).toString();
}

void OVAppInfo::updateLastBrowsedDirectory(const QString& directory)
{
    QSettings settings;
    QStringList recent = settings.value(kRecentDirectoryListKey).toStringList();
    settings.setValue(kLastBrowsedDirKey, directory);
    recent.removeAll(directory);
    recent.prepend(directory);
    if (recent.size() > 5)
        recent.removeLast();
    settings.setValue(kRecentDirectoryListKey, recent);
}

QString OVAppInfo::browserPath()
{
    QSettings settings;
    const QString stored = settings.value(kBrowserPathKey).toString();
    if (!stored.isEmpty())
        return stored;
    const QString fromEnvironment = QString::fromLocal8Bit(qgetenv("BROWSER"));
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;

    QString found;
    if (QFile::exists(QStringLiteral("/usr/bin/sensible-browser"))) {
        found = QStringLiteral("/usr/bin/sensible-browser");
    } else if (isRunningUnderKDE()) {
        found = QStringLiteral("kfmclient exec");
    } else {
        const QStringList entries = QString::fromLocal8Bit(qgetenv("PATH")).split(QLatin1Char(':'));
        for (const QString& entry : entries) {
            const QString candidate = entry + "/" + "firefox";
            if (QFile::exists(candidate)) {
                found = candidate;
                break;
            }
        }
    }
    settings.setValue(kBrowserPathKey, found);
    return found;
}

void OVAppInfo::setBrowserPath(const QString& command)
{
    QSettings settings;
    settings.setValue(kBrowserPathKey, command);
}

QVariant OVAppInfo::getBoardPreference(const QString& keyPath, const QString& valueName, const QVariant& defaultValue)
{
    QSettings organisation(DefaultOrganizationName, QString());
    QStringList parts = keyPath.split(QLatin1Char('\\'));
    parts.append(valueName);
    return organisation.value(parts.join(QLatin1Char('/')), defaultValue);
}

QString OVAppInfo::orvelboardInstallLocation()
{
    return getBoardPreference(QStringLiteral("Software\\Orvel Technologies\\Orvel Board Drivers\\Install Information"),
                              QStringLiteral("Drivers Directory"), QVariant())
        .toString();
}

bool OVAppInfo::shouldLaunchWelcomeCenter()
{
    return getBoardPreference(QStringLiteral("Software\\Orvel Technologies\\Folioset Software"),
                              QStringLiteral("StartWelcomeCenterOnStart"), 1)
               .toInt()
        > 0;
}

bool OVAppInfo::isRunningUnderGnome()
{
    return !qgetenv("GNOME_DESKTOP_SESSION_ID").isEmpty();
}

bool OVAppInfo::isRunningUnderKDE()
{
    return !qgetenv("KDE_FULL_SESSION").isEmpty();
}

bool OVAppInfo::userHasRootPrivileges()
{
    if (rootOverride >= 0)
        return rootOverride != 0;
    return getuid() == 0;
}

bool OVAppInfo::canLaunchScreenSnapper()
{
    if (screenSnapperPath.isNull()) {
        screenSnapperPath = QLatin1String("");
        QString candidate = applicationToolsPath() + "/Screen Snapper";
        if (!QFile::exists(candidate))
            candidate = applicationPath() + "/../Screen Snapper";
        if (QFile::exists(candidate))
            screenSnapperPath = candidate;
    }
    return !screenSnapperPath.isEmpty() && !inThemeMode;
}

bool OVAppInfo::DoesConverterSupportCodec(const QString& program, long codec)
{
    QProcess probe;
    probe.start(program, QStringList() << QStringLiteral("-c") << QString::number(codec), QIODevice::ReadWrite);
    if (!probe.waitForStarted(probeTimeout))
        return false;
    if (!probe.waitForFinished(probeTimeout)) {
        // A probe that hangs must not outlive start-up.
        probe.kill();
        probe.waitForFinished(-1);
        return false;
    }
    return probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

void OVAppInfo::UpdateVideoCapabilities()
{
    videoEncoderPath = applicationToolsPath() + "/" + "videoencoder";
    videoCapabilities =
        QFile::exists(videoEncoderPath) && DoesConverterSupportCodec(videoEncoderPath, 0) ? kVideoCapabilities : 0;
}

void OVAppInfo::UpdateSoundCapabilities()
{
    soundEncoderPath = applicationToolsPath() + "/" + "soundencoder";
    soundCapabilities =
        QFile::exists(soundEncoderPath) && DoesConverterSupportCodec(soundEncoderPath, 0) ? kSoundCapabilities : 0;
}

void OVAppInfo::setApplicationPathForTesting(const QString& path)
{
    ApplicationPath = path;
}

void OVAppInfo::setProbeTimeoutForTesting(int milliseconds)
{
    probeTimeout = milliseconds;
}

void OVAppInfo::setRootPrivilegesForTesting(int root)
{
    rootOverride = root < 0 ? -1 : (root != 0 ? 1 : 0);
}

void OVAppInfo::resetCachesForTesting()
{
    ApplicationPath.clear();
    DesktopPath.clear();
    HomePath.clear();
    languagePath.clear();
    if (appInfo)
        appInfo->screenSnapperPath = QString();
}
