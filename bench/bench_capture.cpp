// A whole 1920 x 1080 screen captured into the open document, in the two
// programs that share the work: here the capture tool's grab of the X
// screen and its hand-over (the picture, its gallery item and the clipboard
// entry), against the bare read of the same screen with XGetImage, the floor
// of any capture; then bench_capture_paste, started from here with the
// handed-over gallery item, times the main window's paste of it.
// Runs on an X display of 1920 x 1080 (scripts/bench.sh starts one).
#include "BenchHarness.h"

#include "CaptureController.h"
#include "ScreenGrab.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QSettings>
#include <QUrl>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// The capture controller as the program has it, told that the main program
// is not installed: the hand-over stops at the clipboard.
class BenchCaptureController : public CCaptureController
{
public:
    // The two files of the last hand-over: each round makes new ones.
    void RemoveLastFiles()
    {
        if (!LastPicturePath().isEmpty())
            QFile::remove(LastPicturePath());
        if (!LastGalleryItemPath().isEmpty())
            QFile::remove(LastGalleryItemPath());
    }

protected:
    bool isFoliosetInstalled() override { return false; }
    void startFoliosetToPaste() override {}
};

} // namespace

int main(int argc, char** argv)
{
    const int rounds = Bench::Rounds(argc, argv, 9);
    const QString scratch = argc > 2 ? argv[2] : "/tmp/folioset-bench-capture";
    QDir(scratch).removeRecursively();
    for (const char* folder : {"/home", "/config", "/tmp"})
        QDir().mkpath(scratch + folder);
    setenv("HOME", (scratch + "/home").toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", (scratch + "/config").toLocal8Bit().constData(), 1);
    setenv("TMPDIR", (scratch + "/tmp").toLocal8Bit().constData(), 1);
    // The grab reads the real screen.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    QApplication application(argc, argv);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, scratch + "/config");

    const QRect screen = GetAllDisplayGeometry();
    Bench::Verify(screen.size() == QSize(1920, 1080), "the screen is 1920 x 1080, not " +
                                                          std::to_string(screen.width()) + " x " +
                                                          std::to_string(screen.height()));
    if (Bench::Failed())
        return Bench::Finish();

    BenchCaptureController capture;
    capture.ShowWnd(false);
    Display* x = XOpenDisplay(nullptr);
    const std::string name = "1920 x 1080 screen capture: grab and hand-over (ref: XGetImage of the screen)";
    Bench::Goal(name, "with the paste below, under 200 ms");
    int handed = 0;
    Bench::CompareTimed(
        name, rounds,
        [&] {
            capture.RemoveLastFiles();
            QImage picture;
            const double seconds = Bench::Seconds([&] {
                GrabScreen(picture, -2, -2, -2, -2, -2);
                capture.finishedAreaCapture(picture);
            });
            const QMimeData* entry = QApplication::clipboard()->mimeData();
            if (picture.size() == QSize(1920, 1080) && entry && entry->urls().size() == 1 &&
                QFile::exists(capture.LastGalleryItemPath()))
                ++handed;
            return seconds;
        },
        [&] {
            return Bench::Seconds([&] {
                XImage* image = XGetImage(x, DefaultRootWindow(x), 0, 0, 1920, 1080, AllPlanes, ZPixmap);
                Bench::Check(image && image->width == 1920, "XGetImage read the screen");
                if (image)
                    XDestroyImage(image);
            });
        });
    XCloseDisplay(x);
    Bench::Check(handed == rounds, "every grab was handed over (" + std::to_string(handed) + " of " +
                                       std::to_string(rounds) + ")");
    if (Bench::Failed())
        return Bench::Finish();

    // The main program's half, on the last capture's gallery item.
    const QString item = scratch + "/capture.galleryitem";
    QFile::copy(capture.LastGalleryItemPath(), item);
    QProcess paste;
    paste.setProcessChannelMode(QProcess::ForwardedChannels);
    paste.start(BENCH_CAPTURE_PASTE, {QString::number(rounds), scratch + "/paste", item});
    Bench::Verify(paste.waitForFinished(600000) && paste.exitCode() == 0, "the paste benchmark ran");
    capture.RemoveLastFiles();
    return Bench::Finish();
}
