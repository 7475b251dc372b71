// What the plug-in's tests share: the log that the scripted renderer
// (tools/PageRenderer beside the test program) writes, recording stand-ins
// for the object's redraw target and the view's window information, and
// dialogs answered from a timer.
#pragma once

#include "IAppWindowInformation.h"
#include "IOVRequestRedraw.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace PluginTesting {

// The renderer's log for one test: every renderer the test starts writes
// to it (each line begins with the renderer's process id).
class RendererLog
{
public:
    RendererLog();
    ~RendererLog();

    QStringList lines() const;
    // The lines without their process ids.
    QStringList events() const;
    bool contains(const QString& event) const { return events().contains(event); }
    // Serves events until the line is there; false when it did not come.
    bool waitFor(const QString& event, int milliseconds = 10000) const;
    // The index of the first line equal to event, or -1.
    int indexOf(const QString& event) const { return events().indexOf(event); }
    int count(const QString& event) const { return events().count(event); }
    // Lets a few frames travel, for checks that something did not come.
    static void settle(int milliseconds = 300);

private:
    QTemporaryDir m_folder;
    QString m_path;
};

class RecordingRedraw : public IOVRequestRedraw
{
public:
    void RequestRedraw() override { ++whole; }
    void RequestRedraw(RectF const& area) override { areas.push_back(area); }

    int whole = 0;
    std::vector<RectF> areas;
};

// Screen points are the document's shifted by an origin; every other call
// is recorded in the order it came.
class RecordingWindowInformation : public IAppWindowInformation
{
public:
    struct ImageCall
    {
        std::string path;
        std::string link;
        bool fileExisted = false;
        QSize size;
    };

    PointF ConvertFromDocumentToScreenCoordinates(PointF point) override
    {
        return PointF(point.X + screenOffset.X, point.Y + screenOffset.Y);
    }
    float GetRenderZoom() override { return zoom; }
    void StartDragAndDrop() override { calls.push_back("StartDragAndDrop"); }
    void CreateTextAnnotation(const std::string& text, const std::string& font, float size,
                              const std::string& link) override;
    void CreateImageAnnotation(const std::string& file, const std::string& link) override;
    void CreateTextAnnotationForLinks(const std::vector<std::string>& links) override;
    std::string GetTranslatedString(const std::string& text) override { return translate(text); }
    QWidget* GetParentWindow() override { return nullptr; }
    float GetRawZoom() override { return zoom; }
    CRect ConvertDocumentRectToDeviceRect(CRect rect) override { return rect; }
    PointF ConvertFromDocumentToDeviceCoordinates(PointF point) override { return point; }

    PointF screenOffset;
    float zoom = 1;
    std::function<std::string(const std::string&)> translate = [](const std::string& text) { return text; };
    std::vector<std::string> calls;
    std::vector<ImageCall> images;
};

// Runs action on the first modal dialog (or pop-up) that shows, from a
// timer, while a handler waits on it; once.
class WhenShown
{
public:
    enum Kind
    {
        ModalDialog,
        Popup
    };
    WhenShown(Kind kind, std::function<void(QWidget*)> action);
    ~WhenShown();
    bool happened() const { return m_happened; }

private:
    struct State;
    State* m_state;
    bool& m_happened;
};

// How often the signal has been emitted since this call.
template <class Sender, class Signal>
std::shared_ptr<int> countEmissions(Sender* sender, Signal signal)
{
    auto count = std::make_shared<int>(0);
    QObject::connect(sender, signal, [count] { ++*count; });
    return count;
}

// Clicks the button of that standard kind in a message box.
void clickButton(QWidget* messageBox, int standardButton);

} // namespace PluginTesting
