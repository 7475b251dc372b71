/*
 * Checks desktop detection, theme and icon lookup and program starting against a made-up desktop
 * in a temporary folder. Small shell scripts stand in for the desktop's command-line tools: their
 * folder goes first on PATH, and session variables decide which desktop the code believes it is
 * on. Answers then come from what those scripts print and from icon and table files the test has
 * written. The icon map and the MIME table path are static state in DesktopInfo, so they are reset
 * around each test. A log written by the scripts tells whether a tool was asked.
 */
#include "AppTestEnvironment.h"
#include "DesktopInfo.h"
#include "OrvelDragDetect.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileIconProvider>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QTimer>

namespace {

// Fixture that owns the fake desktop. It changes the process environment and DesktopInfo's
// statics, so its tests must not run in parallel within one process.
class DesktopInfoTest : public ::testing::Test
{
protected:
    // The folder is wiped here rather than in TearDown, so a run that broke off cannot leave
    // scripts or icons behind for the next test.
    void SetUp() override
    {
        QDir(root).removeRecursively();
        QDir().mkpath(bin);
        QDir().mkpath(icons);
        savedPath = qgetenv("PATH");
        // Put in front of the old PATH, not in its place: a script made here hides an installed
        // tool of the same name, and other programs are still found.
        qputenv("PATH", bin.toLocal8Bit() + ":" + savedPath);
        // The tests may themselves be run from a KDE or GNOME session; without this
        // OtherDesktopsHaveNoTheme would see that session.
        qunsetenv("KDE_FULL_SESSION");
        qunsetenv("GNOME_DESKTOP_SESSION_ID");
        DesktopInfo::setMimeTablePathForTesting(root + "/mime.types");
        DesktopInfo::m_IconMap.clear();
    }

    // The session variables are removed, not restored, so a value set before the tests is gone
    // afterwards. PATH does get its old value back.
    void TearDown() override
    {
        qputenv("PATH", savedPath);
        qunsetenv("KDE_FULL_SESSION");
        qunsetenv("GNOME_DESKTOP_SESSION_ID");
        DesktopInfo::setMimeTablePathForTesting("/etc/mime.types");
        DesktopInfo::m_IconMap.clear();
    }

    // The folder must exist already. An existing file is replaced, and closing happens when the
    // function returns, so a script is complete before it is run. A failed assertion ends only
    // this helper, not the calling test.
    void write(const QString& path, const QByteArray& text)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // A desktop command that notes it ran and prints output.
    void makeCommand(const QString& name, const QString& output)
    {
        // The output is used as the format of the shell's printf, so the two characters backslash
        // and n become a line end. A percent sign or a single quote in it would change the script.
        write(bin + "/" + name, QString("#!/bin/sh\necho %1 >> '%2/ran'\nprintf '%3'\n").arg(name, root, output).toUtf8());
        QFile(bin + "/" + name).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A log that does not exist reads as empty, so removing the file is enough to start counting
    // afresh.
    QString ran() const
    {
        QFile file(root + "/ran");
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // A GNOME desktop whose theme "Tango" keeps its icons in icons.
    void useGnome()
    {
        qputenv("GNOME_DESKTOP_SESSION_ID", "this-is-deprecated");
        // The theme line stands between two others, so the parser has to find it by its key and
        // stop at the line's end to get just Tango.
        makeCommand("gconftool-2", "/desktop/gnome/interface:\\n  icon_theme = Tango\\n  gtk_theme = Clearlooks\\n");
        // Both tools report the same data folder, so it does not matter to the tests which of them
        // is asked.
        makeCommand("pkg-config", data + "\\n");
        makeCommand("gnome-config", data + "\\n");
    }

    // The format is given as PNG whatever the name says, so X.svg in these tests holds PNG data.
    void makeIcon(const QString& name, QRgb colour)
    {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(icons + "/" + name, "PNG"));
    }

    // Icons are told apart by colour: each test icon is one flat colour, so a single pixel near
    // the middle identifies it.
    static QRgb colourOf(const QIcon& icon) { return icon.pixmap(16, 16).toImage().pixel(8, 8); }
    // The generic file icon depends on the platform, so its colour is asked for at run time
    // instead of being written down.
    static QRgb genericColour() { return colourOf(QFileIconProvider().icon(QFileIconProvider::File)); }

    // The order of these members matters: bin and data are built from root, and icons from data,
    // in the order of declaration.
    const QString root = AppTestEnvironment::root() + "/desktop";
    const QString bin = root + "/bin";
    const QString data = root + "/share";
    const QString icons = data + "/icons/Tango/16x16/mimetypes";
    QByteArray savedPath;
};

} // namespace

TEST_F(DesktopInfoTest, MimeTypeOfAnExtension)
{
    // A hit gives the text before the tab of the matching line. Longer extensions match anywhere
    // in a line and in either case, so xlb finds XLB; the one-letter c skips the text/x-c line,
    // where it follows a tab, and takes text/x-csrc, where it has a blank on both sides.
    write(root + "/mime.types",
          "# the table\n"
          "application/pdf\tpdf\n"
          "text/x-c\tc cc\n"
          "text/x-csrc\tcpp c h\n"
          "image/x-xcf\txcf x\n"
          "application/x-notab xyz\n"
          "application/vnd.ms-excel\txls XLB\n");
    struct Case
    {
        const char* extension;
        const char* mimeType;
    } cases[] = {
        {"pdf", "application/pdf"},
        {"PDF", "application/pdf"},
        {"c", "text/x-csrc"},   // stands between blanks only there
        {"x", ""},              // after a tab or at the line's end: no match
        {"xlb", "application/vnd.ms-excel"},
        {"excel", "application/vnd.ms-excel"},  // found inside the type's name
        {"xyz", ""},            // the line has no tab
        {"none", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QString(c.mimeType), DesktopInfo::parseMimeTypes(c.extension)) << c.extension;

    // A table that cannot be opened gives an empty type, the same answer as an unknown extension.
    DesktopInfo::setMimeTablePathForTesting(root + "/missing.types");
    EXPECT_EQ(QString(), DesktopInfo::parseMimeTypes("pdf"));
}

TEST_F(DesktopInfoTest, IconFileNameFromAFolderListing)
{
    // The cases follow the order of preference: the type with its slash turned into a dash and the
    // gnome-mime- prefix, the same without the prefix, source_ plus the extension, then the bare
    // extension. Only image types go on to image and then empty. Matching ignores case and the
    // answer is in lower case, so Image.PNG is returned as image.png.
    struct Case
    {
        QStringList files;
        const char* mimeType;
        const char* extension;
        const char* chosen;
    } cases[] = {
        {{}, "application/pdf", "pdf", ""},
        {{"gnome-mime-application-pdf.png", "application-pdf.png"}, "application/pdf", "pdf", "gnome-mime-application-pdf.png"},
        {{"application-pdf.svg"}, "application/pdf", "pdf", "application-pdf.svg"},
        {{"source_cpp.png"}, "", "cpp", "source_cpp.png"},
        {{"odt.png"}, "", "odt", "odt.png"},
        {{"Image.PNG", "empty.png"}, "image/x-tga", "tga", "image.png"},
        {{"EMPTY.png"}, "image/x-tga", "tga", "empty.png"},
        {{"image.png"}, "text/plain", "txt", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QString(c.chosen), DesktopInfo::findIfFileExists(c.files, c.mimeType, c.extension)) << c.extension;
}

TEST_F(DesktopInfoTest, IconsOfTheGnomeTheme)
{
    useGnome();
    write(root + "/mime.types", "application/pdf\tpdf\nimage/x-tga\ttga\ntext/plain\ttxt\n");
    makeIcon("gnome-mime-application-pdf.png", qRgb(255, 0, 0));
    makeIcon("x.png", qRgb(0, 255, 0));
    makeIcon("X.svg", qRgb(0, 0, 255));
    makeIcon("empty.png", qRgb(0, 0, 128));

    EXPECT_EQ("Tango", DesktopInfo::getCurrentTheme());
    EXPECT_EQ(icons, DesktopInfo::getThemeFolder("Tango"));
    // An unknown theme falls back to the gnome folder, although no such folder was made here.
    EXPECT_EQ(data + "/icons/gnome/16x16/mimetypes", DesktopInfo::getThemeFolder("Missing"));
    const QMap<QString, QString> map = DesktopInfo::getIconsMapforTheme("Tango");
    // Loading a theme also stores the result in the static map. Its keys are file names without
    // the suffix; the check below accepts the shared key in either case.
    EXPECT_EQ(map, DesktopInfo::m_IconMap);
    // x.png and X.svg share a key; the later in case-blind order wins.
    EXPECT_EQ("X.svg", map.value("X", map.value("x")));

    EXPECT_EQ(qRgb(255, 0, 0), colourOf(DesktopInfo::getIcon("pdf")));
    // There is no icon for tga and no image.png, so this image type ends at empty.png, the dark
    // blue one.
    EXPECT_EQ(qRgb(0, 0, 128), colourOf(DesktopInfo::getIcon("tga")));
    EXPECT_EQ(qRgb(255, 0, 0), colourOf(DesktopInfo::getIconForMime("pdf")));

    // A non-image extension without an icon asks the desktop nothing.
    QFile::remove(root + "/ran");
    EXPECT_EQ(genericColour(), colourOf(DesktopInfo::getIcon("txt")));
    EXPECT_EQ(QString(), ran());
}

TEST_F(DesktopInfoTest, ImageFallbacksAndTheGenericIcon)
{
    useGnome();
    write(root + "/mime.types", "image/x-tga\ttga\n");
    makeIcon("image.png", qRgb(10, 20, 30));
    makeIcon("empty.png", qRgb(0, 0, 128));
    // The map is loaded by hand after the icons are written; the second load below makes it forget
    // the two files removed in between.
    DesktopInfo::getIconsMapforTheme("Tango");
    EXPECT_EQ(qRgb(10, 20, 30), colourOf(DesktopInfo::getIcon("tga")));
    QFile::remove(icons + "/image.png");
    QFile::remove(icons + "/empty.png");
    DesktopInfo::getIconsMapforTheme("Tango");
    EXPECT_EQ(genericColour(), colourOf(DesktopInfo::getIcon("tga")));
    EXPECT_EQ(genericColour(), colourOf(DesktopInfo::getIconForMime("tga")));
}

TEST_F(DesktopInfoTest, GnomeThemeFromALaterToolVersion)
{
    qputenv("GNOME_DESKTOP_SESSION_ID", "1");
    // Only version 3 of the tool is made here, so the search has to go past version 2. The value
    // ends at the first blank: "Humanity extra" gives Humanity.
    makeCommand("gconftool-3", "/desktop/gnome/interface:\\n icon_theme = Humanity extra\\n");
    EXPECT_EQ("Humanity", DesktopInfo::getCurrentTheme());
    QFile::remove(bin + "/gconftool-3");
    // This tool runs but prints no icon_theme line, which gives an empty theme.
    makeCommand("gconftool-4", "/desktop/gnome/peripherals:\\n");
    EXPECT_EQ(QString(), DesktopInfo::getCurrentTheme());
}

TEST_F(DesktopInfoTest, KdeThemeFromTheIconsPartOfKdeglobals)
{
    qputenv("KDE_FULL_SESSION", "true");
    QDir().mkpath(root + "/kde");
    // The tool prints a colon-separated list. Its first folder does not exist, so kdeglobals has
    // to be found through the second, whose closing slash must not be doubled in the result.
    makeCommand("kde-config", "/somewhere/else:" + root + "/kde/\\n");
    // A theme key counts only after the [Icons] heading, so Early and Before are passed over. Case
    // is ignored, and ICONTHEME is accepted as well as theme.
    struct Case
    {
        const char* globals;
        const char* theme;
    } cases[] = {
        {"[General]\nTheme=Early\n[Icons]\ntheme=Oxygen\n", "Oxygen"},
        {"[Icons]\nSize=16\nICONTHEME=Crystal\n", "Crystal"},
        {"Theme=Before\n[Icons]\nSize=16\n", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        write(root + "/kde/kdeglobals", c.globals);
        EXPECT_EQ(QString(c.theme), DesktopInfo::getCurrentTheme()) << c.globals;
    }
    // On KDE the folder is default.kde; the theme name passed in does not appear in it.
    EXPECT_EQ(root + "/kde/default.kde/16x16/mimetypes", DesktopInfo::getThemeFolder("Oxygen"));
}

TEST_F(DesktopInfoTest, OtherDesktopsHaveNoTheme)
{
    EXPECT_EQ(QString(), DesktopInfo::getCurrentTheme());
    EXPECT_EQ(QString(), DesktopInfo::getThemeFolder("Tango"));
    EXPECT_TRUE(DesktopInfo::getIconsMapforTheme("Tango").isEmpty());
    EXPECT_EQ(genericColour(), colourOf(DesktopInfo::getIconForMime("pdf")));
}

TEST_F(DesktopInfoTest, StartedProcessesFreeThemselves)
{
    // An empty program name starts nothing and gives null instead of a process.
    EXPECT_EQ(nullptr, DesktopInfo::runProgram(QString(), QStringList()));

    // Each argument is written with a bar after it, so a path split at its blanks would show up as
    // several pieces.
    write(bin + "/xdg-open", QString("#!/bin/sh\nprintf '%s|' \"$@\" > '%1/opened'\n").arg(root).toUtf8());
    QFile(bin + "/xdg-open").setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Waits for a process object to be deleted. Its end and its deletion arrive as events, so an
    // event loop must run; the ten-second timer keeps a process that is never freed from hanging
    // the test. The pointer must not be null on entry.
    auto waitForDeletion = [](QPointer<QProcess> process) {
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(process.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
        limit.start(10000);
        loop.exec();
        return process.isNull();
    };

    // The path is one argument however it looks: no shell reads it.
    QPointer<QProcess> opener = DesktopInfo::runFile("/tmp/a b; touch x.pdf");
    ASSERT_TRUE(opener);
    EXPECT_TRUE(waitForDeletion(opener));
    QFile opened(root + "/opened");
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    EXPECT_EQ("/tmp/a b; touch x.pdf|", opened.readAll());

    // A program that fails to start never sends Qt's finished signal, so the object has to be
    // freed on this path too.
    QPointer<QProcess> missing = DesktopInfo::runProgram(root + "/no-such-program", QStringList());
    ASSERT_TRUE(missing);
    EXPECT_TRUE(waitForDeletion(missing));
}

TEST(OrvelDragDetectTest, NoDisplayNoDrag)
{
    // The tests run offscreen: there is no X queue to watch.
    EXPECT_FALSE(OrvelDragDetect(QPoint(10, 10)));
}
