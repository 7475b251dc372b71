// The main program's application information: its names, install folders,
// compiled-in images, icons and cursors, translation folder, a few file
// dialog settings, the board drivers' preferences, the capture tool's
// place and what the media encoders can convert. One per process.
#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>

class OVAppInfo
{
public:
    static OVAppInfo* applicationInfo();

    static QString applicationName();
    static QString applicationVersion();
    static QString buildDate();
    static QString buildVersion();

    QString applicationPath();
    QString applicationToolsPath();
    QString applicationPluginsPath();
    QString applicationDocumentationPath();
    QString applicationResourcesPath();
    QString applicationLibraryPath();
    QString libraryPath();
    static QString desktopPath();
    static QString homePath();

    // ":/resources/<folder>/<name>" for images and sounds, ":/documentation/
    // <folder>/<name>" for pages; empty when the program holds no such file.
    static QString pathForResource(const QString& name, const QString& folder);
    template <typename T>
    static T getResource(const QString& name);

    QStringList localizations();
    static QString& applicationLanguagePath(const QString& product);
    QString currentLocale();

    static QStringList getRecentDirectoryList();
    static QString getLastBrowsedDirectory();
    static void updateLastBrowsedDirectory(const QString& directory);
    QString browserPath();
    void setBrowserPath(const QString& command);

    QVariant getBoardPreference(const QString& keyPath, const QString& valueName, const QVariant& defaultValue);
    QString orvelboardInstallLocation();
    bool shouldLaunchWelcomeCenter();

    static bool isRunningUnderGnome();
    static bool isRunningUnderKDE();
    static bool userHasRootPrivileges();

    bool canLaunchScreenSnapper();
    QString getScreenSnapperPath() const { return screenSnapperPath; }

    bool DoesConverterSupportCodec(const QString& program, long codec);
    void UpdateVideoCapabilities();
    void UpdateSoundCapabilities();
    uint32_t GetVideoCapabilities() const { return videoCapabilities; }
    uint32_t GetSoundCapabilities() const { return soundCapabilities; }

    void SetAllowedToCalligraphicInk(bool allowed) { allowedToCalligraphicInk = allowed; }
    bool IsAllowedToCalligraphicInk() const { return allowedToCalligraphicInk; }
    void SetCalligraphicSettings() {}

    // Test hooks: the install folder in place of the running program's, the
    // encoder probes' time limits, whether the user counts as root (1 or 0;
    // -1 asks the system again), and the cached folders forgotten.
    static void setApplicationPathForTesting(const QString& path);
    static void setProbeTimeoutForTesting(int milliseconds);
    static void setRootPrivilegesForTesting(int root);
    static void resetCachesForTesting();

    bool inThemeMode;
    bool inGroupView;

    static const QString ApplicationName;
    static const QString OrganizationName;
    static const QString DefaultOrganizationName;
    static const QString DomainName;

private:
    OVAppInfo();
    OVAppInfo(const OVAppInfo&) = delete;
    OVAppInfo& operator=(const OVAppInfo&) = delete;

    QString screenSnapperPath;
    QString videoEncoderPath;
    QString soundEncoderPath;
    uint32_t videoCapabilities;
    uint32_t soundCapabilities;
    bool allowedToCalligraphicInk = false;

    static QString ApplicationPath;
    static QString DesktopPath;
    static QString HomePath;
    static OVAppInfo* appInfo;
};

template <>
QIcon OVAppInfo::getResource<QIcon>(const QString& name);
template <>
QPixmap OVAppInfo::getResource<QPixmap>(const QString& name);
template <>
QCursor OVAppInfo::getResource<QCursor>(const QString& name);
