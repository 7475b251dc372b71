// Test support for the capture program: the application object, private
// settings and home folder, a controller whose view of the main program
// the test sets, and mouse and key events for the overlays.
#pragma once

#include "CaptureController.h"
#include "LanguageTestSupport.h"
#include "SettingsSandbox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>

// The home folder (where the layout file lives), the temporary folder
// (where the hand-over writes) and both settings scopes point into a folder
// of the test's own while it lives, so that tests running side by side
// never take each other's files.
class SnapperSandbox
{
public:
    SnapperSandbox()
        : m_savedHome(qgetenv("HOME")), m_savedTemp(qgetenv("TMPDIR")), m_hadTemp(qEnvironmentVariableIsSet("TMPDIR"))
    {
        EnsureApplication();
        // As in the program: only the toolbar's close ends it.
        QApplication::setQuitOnLastWindowClosed(false);
        qputenv("HOME", m_home.path().toLocal8Bit());
        QDir().mkpath(m_home.path() + "/tmp");
        qputenv("TMPDIR", (m_home.path() + "/tmp").toLocal8Bit());
        m_settings = std::make_unique<SettingsSandbox>(QStringLiteral("Orvel Technologies"),
                                                       QStringLiteral("ScreenSnapper"));
    }
    ~SnapperSandbox()
    {
        m_settings.reset();
        qputenv("HOME", m_savedHome);
        if (m_hadTemp)
            qputenv("TMPDIR", m_savedTemp);
        else
            qunsetenv("TMPDIR");
    }
    QString Home() const { return m_home.path(); }
    // Where the settings of the user scope live now.
    QString SettingsUserDir() const { return m_settings->UserDir(); }

private:
    QByteArray m_savedHome;
    QByteArray m_savedTemp;
    bool m_hadTemp;
    QTemporaryDir m_home;
    std::unique_ptr<SettingsSandbox> m_settings;
};

// A controller whose main program is installed and running as the test says;
// starts of the main program are counted, not made. The files of its
// hand-overs are removed with it.
class TestCaptureController : public CCaptureController
{
public:
    ~TestCaptureController() override { RemoveFiles(); }

    // The two files of the last hand-over.
    void RemoveFiles()
    {
        if (!LastPicturePath().isEmpty())
            QFile::remove(LastPicturePath());
        if (!LastGalleryItemPath().isEmpty())
            QFile::remove(LastGalleryItemPath());
    }

    bool isFoliosetRunning() override { return running; }

    bool installed = false;
    bool running = false;
    int starts = 0;

protected:
    bool isFoliosetInstalled() override { return installed; }
    void startFoliosetToPaste() override { ++starts; }
};

inline void SendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
                      Qt::MouseButtons down)
{
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, down, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

// Press at the first point, move through the others, release at the last.
inline void Drag(QWidget& widget, const QVector<QPoint>& points, Qt::MouseButton button = Qt::LeftButton)
{
    SendMouse(widget, QEvent::MouseButtonPress, points.first(), button, button);
    for (int i = 1; i < points.size(); ++i)
        SendMouse(widget, QEvent::MouseMove, points.at(i), Qt::NoButton, button);
    SendMouse(widget, QEvent::MouseButtonRelease, points.last(), button, Qt::NoButton);
}

inline void SendKey(QWidget& widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &press);
}

// Runs the application's event loop with the first step queued; its exit
// code, or 42 when nothing ended it within the wait. The application's
// own loop, because an exit leaves every later inner loop ending at once.
inline int RunEventLoop(int waitMs, std::function<void()> first)
{
    QTimer::singleShot(0, QCoreApplication::instance(), first);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(42); });
    guard.start(waitMs);
    return QCoreApplication::exec();
}
