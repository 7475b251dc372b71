// The companion widget of a plug-in window. It is never shown: it lends the
// instance the application's X display, visual, colour map, depth and a
// window handle, owns the pixmap the plug-in paints into, builds the X
// events the plug-in is fed, and runs the stream timer, the delayed
// variable and the queue of commands from the movie.
#pragma once

#include <QImage>
#include <QList>
#include <QWidget>

#include "AtlString.h"
#include "NPAPITypes.h"
#include "SDTypes.h"

class NSPluginHostWnd;
struct NSPluginStreamRequest;

class NSPluginHostWndImpl : public QWidget
{
    Q_OBJECT

public:
    explicit NSPluginHostWndImpl(NSPluginHostWnd* owner);
    ~NSPluginHostWndImpl() override;

    // Builds the window record for rect's size (its position is not passed),
    // makes a new pixmap when the size changed, hands the record to the
    // plug-in and asks it to paint. The window's SetWindow answer.
    NPError SizeToFitPluginInstance(RectF rect);
    // A GraphicsExpose event over the whole pixmap; false without a pixmap.
    bool RequestPaint();
    // The pixmap's pixels; a null image without a pixmap or display.
    QImage CopyPixmap() const;
    // The pixel's colour with red in the lowest byte; false outside.
    bool PixelAt(int x, int y, unsigned long& colour) const;
    // Sends the X event for a Windows input message; false when the message
    // has none or the plug-in did not take it.
    bool SendInputEvent(unsigned int message, unsigned int wParam, int x, int y);

    void* XDisplay() const { return m_setWindow.display; }
    unsigned long XPixmap() const { return m_pixmap; }
    int PixmapWidth() const { return m_pixmapWidth; }
    int PixmapHeight() const { return m_pixmapHeight; }
    void SetTransparencyColour(unsigned long colour) { m_transparencyColour = colour; }
    unsigned long TransparencyColour() const { return m_transparencyColour; }

    // --- Streams, variables and commands ----------------------------------------
    void AddRequest(NSPluginStreamRequest* request);
    void StartStreamRequestTimer();
    bool InitSetVariableDelayTimer(int playerId, CAtlString const& name, CAtlString const& value);
    // True once a value has been held back in this window.
    bool HasHeldVariable() const { return m_held; }
    void QueueFSCommand(CAtlStringA const& command, CAtlStringA const& arguments);
    int QueuedFSCommands() const { return m_commands.size(); }

    // Forgets the window: nothing pending reaches it any more.
    void Detach() { m_owner = nullptr; }

signals:
    void FSCommand();

public slots:
    void timeOutStreamRequestTimer();
    void timeOutSetVariableDelayTimer();
    void DelayedFSCommand();
    void DelayedFSCommand(CAtlStringA command, CAtlStringA arguments);

private:
    void FreePixmap();

    NSPluginHostWnd* m_owner;
    NPWindow m_window;
    NPSetWindowCallbackStruct m_setWindow;
    unsigned long m_pixmap;
    int m_pixmapWidth;
    int m_pixmapHeight;
    unsigned long m_rootWindow;
    unsigned long m_transparencyColour;
    QList<NSPluginStreamRequest*> m_pending;
    bool m_serving;
    QList<CAtlStringA> m_commands;
    QList<CAtlStringA> m_arguments;
    // Set once for good: only a window's first state restore waits.
    bool m_held;
    int m_delayedId;
    CAtlString m_delayedName;
    CAtlString m_delayedValue;
};
