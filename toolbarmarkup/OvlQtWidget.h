// The Qt widget that hosts an Ovl view tree: turns Qt mouse, paint, resize
// and drag-and-drop events into calls on the root view, repaints what the
// views invalidate, starts a drag when a view asks for one, and registers
// its window with the board service when first shown.
#pragma once

#include "IOvlNativeWindow.h"

#include "OBSDK2.h"

#include <QWidget>

#include <functional>

class QMimeData;

class OvlQtWidget : public QWidget, public IOvlNativeWindow, public COBSDK2EventHandler
{
    Q_OBJECT

public:
    // The drag format: one element's XML text as UTF-8.
    static const char* const OVL_MIME_TYPE;

    // Makes the board client of each new host; the default gives a private
    // core. A factory that answers null leaves hosts without a board.
    typedef std::function<COBSDK2*()> BoardClientFactory;
    static void SetBoardClientFactory(const BoardClientFactory& factory);

    explicit OvlQtWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~OvlQtWidget() override;

    using IOvlNativeWindow::Initialize;

    // Replaces the root view; sets no parent and no size.
    void Initialize(const boost::shared_ptr<OvlWidgetView>& rootView) override;
    // Repaints at once the integer rectangle that covers the given one.
    void Invalidate(const RectF& rect) override;
    // Starts drags; a drop trigger inserts into the toolbar that fired it.
    void OnInternalTrigger(OvlWidgetView* sender, const boost::shared_ptr<OvlTrigger>& trigger,
                           const boost::shared_ptr<OvlEvent>& event) override;
    // Board pen-down reports for this window are ignored.
    void OnXYDown(int x, int y, int z, int pointerId) override;
    // Messaging thread: only signals the GUI thread.
    bool OnOBSDK2MessageReceived() override;

    boost::shared_ptr<OvlWidgetView> GetRootView() const;
    COBSDK2* GetBoardClient() const;
    bool IsAttachPending() const;

signals:
    void OBSDKProcessDataSignal();

public slots:
    void OBSDKProcessDataSlot();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // Runs the drag until it is over; the result is not used.
    virtual void ExecDrag(QMimeData* data);

private:
    void RegisterWithBoard();

    boost::shared_ptr<OvlWidgetView> m_rootView;
    COBSDK2* m_boardClient;
    bool m_attachPending;
    // The window id the board service was given, 0 before.
    unsigned long m_attachedWindow = 0;
};
