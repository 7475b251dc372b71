// The capture program's controller: it owns the toolbar window, the
// overlays of the current capture and the display picker, takes capture
// requests from the toolbar, the command line and the window-message
// channel, runs each capture up to a finished picture and hands that to
// the main program.
#pragma once

#include "BaseController.h"
#include "IPCServer.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>

#include <atomic>

class CCaptureToolWnd;
class CDisplayPickerDlg;
class CDisplayView;

class CCaptureController : public QObject, public CBaseController, public IIPCServerInterface
{
    Q_OBJECT

public:
    // Capture kinds.
    enum
    {
        AREA_CAPTURE = 1,
        FREEHAND_CAPTURE = 2,
        FULL_SCREEN_CAPTURE = 3,
        WINDOW_CAPTURE = 4
    };
    // Run modes.
    enum
    {
        TOOLBAR_MODE = 0,
        COMMAND_LINE_MODE = 5,
        CHANNEL_MODE = 6
    };

    CCaptureController();
    ~CCaptureController() override;

    // Makes the process's board-service core the capture tool's own client;
    // called before the first controller connects.
    static void UseCaptureBoardClient();

    // The capture kind of a command-line option, 0 for none; case-sensitive
    // except for the two spellings of the freehand option.
    static int KindOfOption(const QString& option);
    // The channel message that asks a running instance for that kind; 0 for none.
    static unsigned int MessageOfKind(int kind);
    // The layout file under the user's configuration folder.
    static QString LayoutFilePath();

    // The object XML of the picture file: one "image" element, in UTF-8;
    // empty when no writer can be made.
    static CAtlStringA ImageElementXML(const QString& pictureFile, QSize size);

    void ShowWnd(bool show);
    void OnCommandButton(CCommandButton* button) override;
    // On the channel's thread: records the request and hands it over.
    void OnIPCMessageReceived(unsigned int message) override;
    using IIPCServerInterface::OnIPCMessageReceived;

    QImage GetEntireDesktopImage();
    void RemoveAllDisplayViews();
    void OnAboutBox();
    void PopulateString();

    CCaptureToolWnd* ToolWindow() const { return m_toolWindow; }
    const QList<CDisplayView*>& DisplayViews() const { return m_displayViews; }
    int Mode() const { return m_mode; }
    const QImage& Picture() const { return m_picture; }
    CDisplayPickerDlg* DisplayPicker() const { return m_displayPicker; }
    int SelectedDisplay() const { return m_selectedDisplay; }
    int DisplayCount() const { return m_displayCount; }
    bool FloatingToolsHidden() const { return m_floatingToolsHidden; }
    // The two files of the last hand-over (empty when none was written).
    QString LastPicturePath() const { return m_lastPicturePath; }
    QString LastGalleryItemPath() const { return m_lastGalleryItemPath; }

signals:
    void Capture(int kind);

public slots:
    void DoFullScreenSnapper();
    void OnCapture(int kind);
    void finishedAreaCapture(QImage picture);
    void finishedAreaCapture(int display);
    void outputCaptureToFolioset();
    void setMode(int mode) { m_mode = mode; }
    bool IsCommandMode() { return m_mode == COMMAND_LINE_MODE; }
    void returnControl();
    // The user cancelled (Escape, right button, the picker closed): control
    // returns; a command-line run, which then gets no capture, ends.
    void OnCaptureCancelled();
    virtual bool isFoliosetRunning();
    void OnCancelDisplayPicker();
    void OnDisplayPickerResult(int index);
    void OnDisplayPickerResult();
    void NotifyFolioset();
    void SaveIsCaptureToNewPage(bool on);
    bool LoadIsCaptureToNewPage();

protected:
    // Whether the main program's executable is in its install folder.
    virtual bool isFoliosetInstalled();
    // Starts the main program so that it pastes the capture at start-up.
    virtual void startFoliosetToPaste();

private:
    void showOverlay(CDisplayView* view);
    // Writes the picture, its gallery item and the clipboard entry; false
    // when a file could not be written (nothing is then put on the clipboard).
    bool handOverFiles();
    // Ends a command-line run that will get no answer from the main program.
    void endCommandLineRun();

    CCaptureToolWnd* m_toolWindow = nullptr;
    QList<CDisplayView*> m_displayViews;
    std::atomic<int> m_mode{TOOLBAR_MODE};
    QImage m_picture;
    CDisplayPickerDlg* m_displayPicker = nullptr;
    bool m_floatingToolsHidden = false;
    int m_displayCount = 0;
    int m_selectedDisplay = -1;
    QString m_lastPicturePath;
    QString m_lastGalleryItemPath;
};
