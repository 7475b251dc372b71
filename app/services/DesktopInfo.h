// The main program's dealings with the desktop around it: opening files
// with the desktop's opener, starting programs without waiting, the icon
// theme and its small MIME-type icons, the MIME type of an extension, and
// a window's title as the desktop reads it.
#pragma once

#include <QIcon>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class QProcess;
class QWidget;

class DesktopInfo
{
public:
    // Both start without waiting; the process frees itself once the program
    // has ended or failed to start.
    static QProcess* runFile(const QString& path);
    // Why the desktop's opener did not show a web address, in the words
    // the user is told: it is not on the machine, it found no web browser,
    // or the browser reported an error.
    using OpenerFailure = std::function<void(const QString& reason)>;
    // Opens the web address with "xdg-open" without waiting, as runFile
    // does; failed hears of the opener's failure once it is known.
    static QProcess* openWebAddress(const QString& address, OpenerFailure failed);
    // Null for an empty program path.
    static QProcess* runProgram(const QString& program, const QStringList& arguments);

    static QString getCurrentTheme();
    static QString getThemeFolder(const QString& theme);
    static QMap<QString, QString> getIconsMapforTheme(const QString& theme);
    static QString parseMimeTypes(const QString& extension);
    static QIcon getIcon(const QString& extension);
    static QString findIfFileExists(const QStringList& files, const QString& mimeType, const QString& extension);
    static QIcon getIconForMime(const QString& extension);

    // Sets the window's title and hands it to the window system at once,
    // under both the names it has there, whatever the window draws next.
    static void setWindowTitle(QWidget& window, const QString& title);

    // Icon base name (file name up to its last '.') to icon file name.
    static QMap<QString, QString> m_IconMap;

    // Tests read their own MIME table.
    static void setMimeTablePathForTesting(const QString& path);
};
