// Needs a real X display (run under xvfb-run). The main window's title as
// the X server holds it, read over a connection of the test's own as a
// window manager or a task list reads it: the name of today's window
// managers (_NET_WM_NAME) and the older one (WM_NAME) that older window
// managers, task lists and tools read. Both follow the lesson as it is
// changed and saved, also when the title is the last thing the window
// changes, with nothing drawn after it, as when a stroke drawn on a lesson
// just shown is painted before the title takes its mark.
#include "../QuickDragTestSupport.h"

#include "AutoUndoCommand.h"

#include <QEventLoop>
#include <QTimer>

#include <string>

// X last: its macros clash with Qt names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

class TitleReader
{
public:
    TitleReader() : m_display(XOpenDisplay(nullptr)) {}
    ~TitleReader()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    TitleReader(const TitleReader&) = delete;
    TitleReader& operator=(const TitleReader&) = delete;

    bool connected() const { return m_display != nullptr; }

    std::string olderName(Window window)
    {
        char* name = nullptr;
        std::string title;
        if (XFetchName(m_display, window, &name) && name) {
            title = name;
            XFree(name);
        }
        return title;
    }

    std::string name(Window window)
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::string title;
        if (XGetWindowProperty(m_display, window, XInternAtom(m_display, "_NET_WM_NAME", False), 0, 1024, False,
                               XInternAtom(m_display, "UTF8_STRING", False), &type, &format, &count, &after,
                               &data) == Success &&
            data) {
            title.assign(reinterpret_cast<const char*>(data), count);
            XFree(data);
        }
        return title;
    }

private:
    Display* m_display;
};

// Runs the event loop until it has waited with nothing to do: the title
// follows the lesson then.
void letTheEventLoopWait()
{
    QEventLoop loop;
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

TEST(WindowTitleX11Test, TheServerHoldsTheTitleOfALessonChangedOrSavedWithNothingDrawnAfterIt)
{
    QuickDragWindow shown;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown.window.get()));
    TitleReader reader;
    ASSERT_TRUE(reader.connected());
    IFoliosetDocumentPtr document = shown.window->currentDocument();
    ASSERT_TRUE(document);
    {
        // A change the undo history keeps, drawn and let settle.
        CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(1), 0);
        tagGROUPID group;
        document->InsertNewPageAfterCurrent(group);
    }
    ASSERT_TRUE(document->IsDirty());
    for (int i = 0; i < 10; ++i)
        letTheEventLoopWait();
    const Window window = static_cast<Window>(shown.window->winId());

    struct Step
    {
        const char* what;
        bool dirty;
        const char* title;
    };
    // Only the lesson's state changes: nothing on the page is drawn anew.
    const Step steps[] = {
        {"saved", false, "Untitled - Orvel Folioset"},
        {"changed again", true, "Untitled * - Orvel Folioset"},
        {"saved again", false, "Untitled - Orvel Folioset"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        document->SetDirty(step.dirty);
        letTheEventLoopWait();
        ASSERT_EQ(step.title, shown.window->windowTitle().toStdString());
        EXPECT_EQ(step.title, reader.name(window));
        EXPECT_EQ(step.title, reader.olderName(window));
    }
}
