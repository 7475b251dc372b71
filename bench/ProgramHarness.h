// The program as a benchmark drives it: started as folioset starts (object
// kinds, application information, a main window with the welcome program
// left out), but with its home, settings and temporary folders inside the
// benchmark's scratch folder, message boxes answered and recorded, and
// ways to wait until the whiteboard view has painted a page.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPointer>
#include <QRegion>
#include <QSettings>

#include "AnnotationKinds.h"
#include "DragableToolButton.h"
#include "EnhancedFlash.h"
#include "FoliosetContext.h"
#include "FoliosetSettings.h"
#include "Gallery.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "MainToolBar.h"
#include "MainWindow.h"
#include "OVAppInfo.h"
#include "OVCommandArgs.h"
#include "UnixWinEmul.h"
#include "WhiteBoardView.h"
#include "globals.h"

inline void InitProgramResources()
{
    Q_INIT_RESOURCE(libPropQt);
}

namespace Bench {

// Kilobytes of a field of /proc/self/status ("VmRSS", "VmHWM").
inline long StatusKilobytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, field.size() + 1, field + ":") == 0)
            return std::atol(line.c_str() + field.size() + 1);
    return -1;
}

// Starts the peak resident size again from the present size.
inline bool ResetPeakMemory()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return bool(clear);
}

// Records the paints of a widget: how many, and the area they covered.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~PaintWatch() override
    {
        if (m_widget)
            m_widget->removeEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            last = static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }

    int paints = 0;
    QRegion last;

private:
    QPointer<QWidget> m_widget;
};

// The text as one word of a shell command.
inline QString Quoted(const QString& text)
{
    QString quoted = text;
    quoted.replace("'", "'\\''");
    return "'" + quoted + "'";
}

// The lesson benchmark's 200-page lesson, made by that program (its path is
// the maker) in a process of its own; false when it could not be made.
inline bool MakeLargeLesson(const QString& maker, const QString& lesson, const QString& work)
{
    const int made = std::system(
        (Quoted(maker) + " --make-lesson " + Quoted(lesson) + " " + Quoted(work)).toLocal8Bit().constData());
    QDir(work).removeRecursively();
    return made == 0 && QFileInfo::exists(lesson);
}

class Program
{
public:
    // `scratch` holds the program's home, settings and temporary folders.
    Program(int& argc, char** argv, const QString& scratch) : m_scratch(scratch)
    {
        QDir().mkpath(scratch + "/home");
        QDir().mkpath(scratch + "/config");
        QDir().mkpath(scratch + "/usertmp");
        setenv("HOME", (scratch + "/home").toLocal8Bit().constData(), 1);
        setenv("XDG_CONFIG_HOME", (scratch + "/config").toLocal8Bit().constData(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        new Tallix::Globals;
        m_app.reset(new QApplication(argc, argv));
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
            QSettings::setPath(format, QSettings::UserScope, scratch + "/config");
            QSettings::setPath(format, QSettings::SystemScope, scratch + "/system");
        }
        InitProgramResources();
        OVAppInfo::applicationInfo();
        // Offscreen, every window shown (the contextual toolbar among them)
        // takes the activation from the main window, which then gives the
        // mouse the selection tool back as if the teacher had left the
        // program; the benchmarks keep the tool they chose.
        QSettings().setValue(FoliosetSettings::ClearToolsOnLostFocus, false);
        setlocale(LC_NUMERIC, "C");
        EnhancedFlash::Initialize();
        RegisterBuiltInAnnotationKinds();
        // The run's instance file and temporary folders stay in the scratch
        // folder, away from a folioset that runs beside the benchmark.
        CMainWindow::setUserTemporaryFolderForTesting(
            COrvelDirectoryPath(CAtlString((scratch + "/usertmp").toStdWString().c_str())));
        // A message box would wait for a user: it is recorded and closed.
        SetAfxMessageBoxHook([this](QMessageBox& box) {
            messages.append(box.text());
            std::printf("NOTE\tmessage box: %s\n", box.text().toLocal8Bit().constData());
        });
    }

    ~Program()
    {
        // The watch leaves the view's viewport before the window takes it.
        m_watch.reset();
        m_window.reset();
        EnhancedFlash::Shutdown();
        // As the program does on its way out: the side dock started it.
        CGallery::Uninitialize();
    }

    // Opens the main window at that size and waits for its first page.
    bool Start(int width, int height)
    {
        char name[] = "folioset";
        char quiet[] = "--nowelcomecenter";
        char* argv[] = {name, quiet, nullptr};
        m_window.reset(new CMainWindow(nullptr, OVCommandArgs(2, argv)));
        m_window->resize(width, height);
        m_window->show();
        m_watch.reset(new PaintWatch(View()->viewport()));
        return WaitForPage(PAGE_ID(), 30000);
    }

    CMainWindow& Window() { return *m_window; }
    // The main toolbar's pen command; null when the toolbar has none.
    QAction* PenAction()
    {
        // The toolbar's buttons stand in its columns.
        for (DragableToolButton* button : Window().mainToolBar()->findChildren<DragableToolButton*>())
            if (button->defaultAction() && button->defaultAction()->text() == "Pen")
                return button->defaultAction();
        return nullptr;
    }
    // Undoes the last change through the window's own Undo command (its
    // menus made current first); false when the window has none.
    bool Undo()
    {
        Window().RefreshMenuActions();
        QAction* undo = nullptr;
        for (QAction* action : Window().findChildren<QAction*>())
            if (action->shortcut() == QKeySequence(QStringLiteral("Ctrl+Z")))
                undo = action;
        if (undo)
            undo->trigger();
        QApplication::processEvents();
        return undo != nullptr;
    }
    CWhiteBoardView* View() { return static_cast<CWhiteBoardView*>(m_window->whiteboardView()); }
    PaintWatch& Watch() { return *m_watch; }

    PAGE_ID CurrentPage()
    {
        IFoliosetDocumentPtr document = m_window->currentDocument();
        return document && document->GetDocUIState() ? document->GetDocUIState()->GetCurrentPage() : PAGE_ID();
    }

    // Runs the event loop until the view shows `page` (any page when
    // empty) of the current document and has painted since the call, or
    // since the paint count `since` when one is given (an open may paint
    // the page before it returns).
    bool WaitForPage(const PAGE_ID& page, int milliseconds, int since = -1)
    {
        const int before = since >= 0 ? since : m_watch->paints;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < milliseconds) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            const boost::shared_ptr<CFoliosetContext>& context = View()->currentContext();
            const bool showing = context && context->m_pDocument == m_window->currentDocument() &&
                                 context->m_pWhiteboardPage && context->m_pPageModel &&
                                 (page.IsEmpty() || context->m_pPageModel->GetUniquePageID() == page);
            if (showing && m_watch->paints > before)
                return true;
        }
        return false;
    }

    // The action of the window with that text (menus and toolbars).
    QAction* Action(const QString& text)
    {
        for (QAction* action : m_window->findChildren<QAction*>())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    QStringList messages;

private:
    QString m_scratch;
    std::unique_ptr<QApplication> m_app;
    std::unique_ptr<CMainWindow> m_window;
    std::unique_ptr<PaintWatch> m_watch;
};

} // namespace Bench
