/*
 * Lets the tests observe the scripted renderer and the view, and answer windows that block them.
 * The renderer writes to a file whose path it inherits through the environment, so a log must
 * exist before the renderer starts; queries read that file afresh. Calls to the view become lines
 * of text that can be compared whole. Dialogs and lists are handled from a timer, set up before
 * the window opens.
 */
#include "PluginTestSupport.h"

#include "ChannelTesting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

#include <cstdlib>

namespace PluginTesting {

RendererLog::RendererLog() : m_path(m_folder.filePath("renderer.log"))
{
    setenv("WEBHOST_FAKE_RENDERER_LOG", m_path.toLocal8Bit().constData(), 1);
}

RendererLog::~RendererLog()
{
    unsetenv("WEBHOST_FAKE_RENDERER_LOG");
}

QStringList RendererLog::lines() const
{
    QFile file(m_path);
    // There may be no file before the renderer's first line; that counts as an empty log.
    if (!file.open(QIODevice::ReadOnly))
        return QStringList();
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

QStringList RendererLog::events() const
{
    // The first word of a line is dropped: "x connected" becomes "connected".
    QStringList events;
    for (const QString& line : lines())
        events.append(line.section(' ', 1));
    return events;
}

bool RendererLog::waitFor(const QString& event, int milliseconds) const
{
    return ChannelTesting::waitFor([&] { return contains(event); }, milliseconds);
}

void RendererLog::settle(int milliseconds)
{
    // The condition never holds, so the whole time passes.
    ChannelTesting::waitFor([] { return false; }, milliseconds);
}

void RecordingWindowInformation::CreateTextAnnotation(const std::string& text, const std::string& font, float size,
                                                      const std::string& link)
{
    // The size is kept in tenths and cut, so 12.5 is written as 125 and 9.75 as 97.
    calls.push_back("CreateTextAnnotation '" + text + "' '" + font + "' " + std::to_string(int(size * 10)) + " '" +
                    link + "'");
}

void RecordingWindowInformation::CreateImageAnnotation(const std::string& file, const std::string& link)
{
    ImageCall call;
    call.path = file;
    call.link = link;
    const QString path = QString::fromStdString(file);
    // File and picture are examined during the call, because the folder is removed once the view
    // has its copy.
    call.fileExisted = QFileInfo(path).isFile();
    call.size = QImage(path).size();
    images.push_back(call);
    // The path differs from drag to drag, so it is kept in images and left out of the comparable
    // line.
    calls.push_back("CreateImageAnnotation '" + link + "'");
}

void RecordingWindowInformation::CreateTextAnnotationForLinks(const std::vector<std::string>& links)
{
    std::string line = "CreateTextAnnotationForLinks";
    for (const std::string& link : links)
        line += " " + link;
    calls.push_back(line);
}

struct WhenShown::State
{
    QTimer timer;
    bool happened = false;
};

WhenShown::WhenShown(Kind kind, std::function<void(QWidget*)> action)
    : m_state(new State), m_happened(m_state->happened)
{
    State* state = m_state;
    state->timer.setInterval(20);
    QObject::connect(&state->timer, &QTimer::timeout, [state, kind, action] {
        QWidget* shown = kind == ModalDialog ? QApplication::activeModalWidget() : QApplication::activePopupWidget();
        if (!shown || !shown->isVisible())
            return;
        // Stopped before the action, which may run events itself and would otherwise be entered
        // again.
        state->timer.stop();
        state->happened = true;
        action(shown);
    });
    state->timer.start();
}

WhenShown::~WhenShown()
{
    // Takes the timer along, so a window shown later is left alone.
    delete m_state;
}

void clickButton(QWidget* messageBox, int standardButton)
{
    auto* box = qobject_cast<QMessageBox*>(messageBox);
    // Another kind of window, or a box without this button, is left open.
    if (box && box->button(QMessageBox::StandardButton(standardButton)))
        box->button(QMessageBox::StandardButton(standardButton))->click();
}

} // namespace PluginTesting
