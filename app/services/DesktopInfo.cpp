/*
 * Opens files and web addresses through xdg-open and finds icons for file extensions in the KDE or
 * GNOME icon theme. An icon lookup goes from the extension to a MIME type in the system's table,
 * then to candidate icon names, then to a file in the theme's folder or its fallback. getIcon
 * searches m_IconMap and so needs an earlier getIconsMapforTheme, while getIconForMime lists the
 * folders itself on each call. Theme names and folders come from desktop tools whose output is
 * awaited, so these calls can block. The processes handed to callers delete themselves.
 */
#include "DesktopInfo.h"

#include "OVAppInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>
#include <QWidget>
#include <QX11Info>

// X last: its macros clash with Qt names.
#include <X11/Xlib.h>

// Maps icon base names to file names, as getIconsMapforTheme last found them. While it is empty,
// getIcon can only give the generic icon.
QMap<QString, QString> DesktopInfo::m_IconMap;

namespace {

// Returned by reference so that setMimeTablePathForTesting can replace the path.
QString& mimeTablePath()
{
    static QString path = QStringLiteral("/etc/mime.types");
    return path;
}

// The limit holds for each wait separately: starting, finishing and ending after a kill. The
// calling thread is blocked meanwhile.
const int kCommandWaitMs = 30000;

// The command's output up to its first NUL byte; empty when it is missing
// or does not finish in time.
QString runCommand(const QString& command)
{
    // The words go straight to the program without a shell, so quotes work but pipes and variables
    // do not.
    QStringList words = QProcess::splitCommand(command);
    if (words.isEmpty())
        return QString();
    QProcess process;
    process.start(words.takeFirst(), words, QIODevice::ReadOnly);
    if (!process.waitForStarted(kCommandWaitMs))
        return QString();
    if (!process.waitForFinished(kCommandWaitMs)) {
        process.kill();
        // Waits for the killed process to end, so that the QProcess is not destroyed while it
        // still runs.
        process.waitForFinished(kCommandWaitMs);
        return QString();
    }
    QByteArray output = process.readAllStandardOutput();
    const int nul = output.indexOf('\0');
    if (nul >= 0)
        output.truncate(nul);
    return QString::fromLocal8Bit(output);
}

// The part after the last ':', trimmed.
QString lastPathOf(const QString& output)
{
    // Of a list such as "/home/u/icons/:/usr/share/icons/" this keeps "/usr/share/icons/"; output
    // without a colon is kept whole.
    const int colon = output.lastIndexOf(QLatin1Char(':'));
    return (colon >= 0 ? output.mid(colon + 1) : output).trimmed();
}

QIcon genericFileIcon()
{
    return QFileIconProvider().icon(QFileIconProvider::File);
}

// Both paths stay empty when neither KDE nor GNOME is running, and the callers test for that.
struct ThemeFolders
{
    QString theme;
    QString fallback;
};

// The theme's MIME-type icon folder and the desktop's fallback folder.
ThemeFolders themeFolders(const QString& theme, bool gnomeConfig)
{
    ThemeFolders folders;
    if (OVAppInfo::isRunningUnderKDE()) {
        const QString base = lastPathOf(runCommand(QStringLiteral("kde-config --path icon")));
        // No separator is put between base and theme, so the tool's path has to end in a slash.
        folders.theme = base + theme + "/16x16" + "/mimetypes";
        folders.fallback = base + "default.kde" + "/16x16" + "/mimetypes";
    } else if (OVAppInfo::isRunningUnderGnome()) {
        const QString data = lastPathOf(runCommand(gnomeConfig ? QStringLiteral("gnome-config --datadir")
                                                               : QStringLiteral("pkg-config --variable=datadir gnome-doc-utils")));
        folders.theme = data + "/icons/" + theme + "/16x16" + "/mimetypes";
        folders.fallback = data + "/icons/" + "gnome" + "/16x16" + "/mimetypes";
    }
    return folders;
}

QStringList listing(const QString& folder)
{
    // The order by name matters: findIfFileExists returns the first match in this list.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name | QDir::IgnoreCase);
}

QString baseName(const QString& file)
{
    // Only the last suffix goes, so "x.tar.png" becomes "x.tar".
    const int dot = file.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? file.left(dot) : file;
}

// The icon base names to try for a MIME type and extension, in order.
QStringList candidateNames(const QString& mimeType, const QString& extension)
{
    QString mimeName = mimeType;
    mimeName.replace(QLatin1Char('/'), QLatin1Char('-'));
    QStringList names;
    // For text/plain and txt the names are text-plain, gnome-mime-text-plain, source_txt and txt.
    // An unknown MIME type adds no first name, as an empty one would match files whose base name
    // is empty.
    if (!mimeType.isEmpty())
        names << mimeName;
    names << "gnome-mime-" + mimeName << "source_" + extension << extension;
    return names;
}

QString kdeTheme()
{
    QString path = lastPathOf(runCommand(QStringLiteral("kde-config --path config")));
    QFile file(path + "kdeglobals");
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&file);
    bool inIcons = false;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.contains(QLatin1String("[Icons]")))
            inIcons = true;
        // Theme lines ahead of the [Icons] heading are passed over, since they belong to other
        // sections.
        if (inIcons && line.contains(QLatin1String("Theme="), Qt::CaseInsensitive))
            return line.mid(line.lastIndexOf(QLatin1Char('=')) + 1);
    }
    return QString();
}

QString gnomeTheme()
{
    // gconftool-2 to -4: the versions GNOME has shipped.
    QString output;
    // The first version that prints anything wins; a tool that is not installed gives empty output
    // and the loop goes on.
    for (int digit = 2; digit <= 4 && output.isEmpty(); ++digit) {
        output = runCommand(QStringLiteral("gconftool-%1 -R /desktop/gnome").arg(digit));
        if (output.contains(QLatin1String("command not found")))
            output.clear();
    }
    output = output.trimmed();
    const int part = output.indexOf(QLatin1String("/desktop/gnome/interface:"));
    if (part < 0)
        return QString();
    // The search for the key starts at the interface section, so that an icon_theme under an
    // earlier path is not taken.
    output = output.mid(part);
    const int key = output.indexOf(QLatin1String("icon_theme"));
    if (key < 0)
        return QString();
    // Skips the 10 letters of "icon_theme" and the 3 of " = ", so "icon_theme = gnome" leaves
    // "gnome". The value ends at the next blank; a line end still attached to it is trimmed by
    // getCurrentTheme.
    output = output.mid(key + 13);
    const int blank = output.indexOf(QLatin1Char(' '));
    return blank >= 0 ? output.left(blank) : output;
}

} // namespace

QProcess* DesktopInfo::runFile(const QString& path)
{
    QStringList words = QStringLiteral("xdg-open").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString program = words.value(0);
    QStringList arguments;
    if (words.size() > 1)
        arguments << words.at(1);
    // The path is an argument of its own, so blanks in it need no quoting.
    arguments << path;
    return runProgram(program, arguments);
}

// Reports a failure through the callback, which may be empty, at most once. The returned process
// deletes itself when it ends or cannot start, so a caller must neither delete it nor keep the
// bare pointer.
QProcess* DesktopInfo::openWebAddress(const QString& address, OpenerFailure failed)
{
    auto* opener = new QProcess;
    QObject::connect(opener, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), opener,
                     [opener, failed](int code, QProcess::ExitStatus status) {
                         // The opener answers 3 when it finds no program for web pages.
                         if ((status != QProcess::NormalExit || code != 0) && failed)
                             failed(code == 3 ? QCoreApplication::translate("DesktopInfo", "no web browser was found.")
                                              : QCoreApplication::translate("DesktopInfo",
                                                                            "the web browser reported an error."));
                         opener->deleteLater();
                     });
    // A program that never started emits no finished.
    QObject::connect(opener, &QProcess::errorOccurred, opener, [opener, failed](QProcess::ProcessError error) {
        // A crash is reported here too, but finished follows it and deals with it; handling both
        // would call the callback twice.
        if (error != QProcess::FailedToStart)
            return;
        if (failed)
            failed(QCoreApplication::translate("DesktopInfo",
                                               "the program that opens web pages (xdg-open) is missing."));
        opener->deleteLater();
    });
    // Started only after both connections are made, because a failure to start can be signalled
    // during this call.
    opener->start(QStringLiteral("xdg-open"), QStringList() << address, QIODevice::ReadWrite);
    return opener;
}

// Gives null for an empty program name. Otherwise the process has no parent and frees itself
// through deleteLater, which waits for the event loop, so the pointer is still valid on return
// even when the start fails at once.
QProcess* DesktopInfo::runProgram(const QString& program, const QStringList& arguments)
{
    if (program.isEmpty())
        return nullptr;
    QProcess* process = new QProcess;
    QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process,
                     &QObject::deleteLater);
    // A program that never started emits no finished.
    QObject::connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            process->deleteLater();
    });
    process->start(program, arguments, QIODevice::ReadWrite);
    return process;
}

QString DesktopInfo::getCurrentTheme()
{
    QString theme;
    if (OVAppInfo::isRunningUnderKDE())
        theme = kdeTheme();
    else if (OVAppInfo::isRunningUnderGnome())
        theme = gnomeTheme();
    return theme.trimmed();
}

QString DesktopInfo::getThemeFolder(const QString& theme)
{
    const ThemeFolders folders = themeFolders(theme, false);
    if (folders.theme.isEmpty() && folders.fallback.isEmpty())
        return QString();
    // The fallback is returned without a check that it exists; getIcon tests the finished path
    // instead.
    return QFileInfo(folders.theme).isDir() ? folders.theme : folders.fallback;
}

QMap<QString, QString> DesktopInfo::getIconsMapforTheme(const QString& theme)
{
    const ThemeFolders folders = themeFolders(theme, false);
    QStringList entries;
    if (OVAppInfo::isRunningUnderKDE()) {
        if (QFileInfo(folders.theme).isDir())
            entries = listing(folders.theme);
        else if (QFileInfo(folders.fallback).isDir())
            entries = listing(folders.fallback);
    } else if (OVAppInfo::isRunningUnderGnome()) {
        if (QFileInfo(folders.theme).isDir())
            entries = listing(folders.theme);
        // Under GNOME an existing but empty theme folder also leads to the fallback; under KDE the
        // fallback serves only when the theme folder is missing.
        if (entries.isEmpty() && QFileInfo(folders.fallback).isDir())
            entries = listing(folders.fallback);
    }
    QMap<QString, QString> icons;
    // Of files that share a base name the later one in the listing replaces the earlier: x.png and
    // x.svg leave x.svg.
    for (const QString& entry : entries)
        icons.insert(baseName(entry), entry);
    m_IconMap = icons;
    return icons;
}

QString DesktopInfo::parseMimeTypes(const QString& extension)
{
    QFile table(mimeTablePath());
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    // A single letter must stand alone, or it is found inside every word.
    const QString wanted = extension.size() == 1 ? " " + extension + " " : extension;
    QTextStream in(&table);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        // The first line containing the text decides, in any letter case. For "txt", a line with
        // "text/plain", a tab and "txt" gives "text/plain"; a missing table or no match gives an
        // empty type.
        if (!line.contains(wanted, Qt::CaseInsensitive))
            continue;
        const int tab = line.indexOf(QLatin1Char('\t'));
        return tab >= 0 ? line.left(tab) : QString();
    }
    return QString();
}

QIcon DesktopInfo::getIcon(const QString& extension)
{
    const QString mimeType = parseMimeTypes(extension);
    QString file;
    // The order of the candidates decides here, so the name made from the MIME type comes before
    // the bare extension.
    for (const QString& name : candidateNames(mimeType, extension)) {
        if (m_IconMap.contains(name)) {
            file = m_IconMap.value(name);
            break;
        }
    }
    if (file.isEmpty()) {
        if (!mimeType.contains(QLatin1String("image")))
            return genericFileIcon();
        if (m_IconMap.contains(QStringLiteral("image")))
            file = QStringLiteral("image.png");
        else if (m_IconMap.contains(QStringLiteral("empty")))
            file = QStringLiteral("empty.png");
        else
            return genericFileIcon();
    }
    // The map holds bare file names and the folder is worked out anew, so after a change of theme
    // the file may not be there; hence the check below.
    const QString path = getThemeFolder(getCurrentTheme()) + "/" + file;
    return QFile::exists(path) ? QIcon(path) : genericFileIcon();
}

QString DesktopInfo::findIfFileExists(const QStringList& files, const QString& mimeType, const QString& extension)
{
    if (files.isEmpty())
        return QString();
    const QStringList names = candidateNames(mimeType, extension);
    // Here the order of the files decides, not that of the candidates: the first file bearing one
    // of the names is returned.
    for (const QString& file : files)
        if (names.contains(baseName(file)))
            return file;
    if (mimeType.contains(QLatin1String("image"))) {
        for (const QString& wanted : {QStringLiteral("image.png"), QStringLiteral("empty.png")})
            if (files.contains(wanted, Qt::CaseInsensitive))
                return wanted;
    }
    return QString();
}

QIcon DesktopInfo::getIconForMime(const QString& extension)
{
    const QString theme = getCurrentTheme();
    const QString mimeType = parseMimeTypes(extension);
    const ThemeFolders folders = themeFolders(theme, true);
    // The theme's folder comes first, so the fallback is searched only when the theme has no match
    // or its folder is missing or empty.
    for (const QString& folder : {folders.theme, folders.fallback}) {
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            continue;
        const QStringList entries = listing(folder);
        if (entries.isEmpty())
            continue;
        const QString name = findIfFileExists(entries, mimeType, extension);
        if (!name.isEmpty())
            return QIcon(folder + "/" + name);
    }
    return genericFileIcon();
}

void DesktopInfo::setWindowTitle(QWidget& window, const QString& title)
{
    window.setWindowTitle(title);
    // Qt sends the title's current name (_NET_WM_NAME) at once but the older
    // one (WM_NAME, which older window managers, task lists and tools read)
    // through Xlib, whose requests wait for the next one of Qt's own: a title
    // changed after the window's last paint would stay unseen there.
    if (QX11Info::isPlatformX11() && QX11Info::display())
        XFlush(QX11Info::display());
}

void DesktopInfo::setMimeTablePathForTesting(const QString& path)
{
    // Takes effect at the next parseMimeTypes, which opens the table afresh on each call.
    mimeTablePath() = path;
}
